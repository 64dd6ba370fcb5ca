// Saving a receiving report.
#include "procurement/receiving/frmcadetail.h"

#include "ui/msgbox.h"

void frmcadetail::cmdSave_Click() {}
