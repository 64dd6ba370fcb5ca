#pragma once
// Driving the receiving entry window: opened as the receiving list opens it,
// and a line picked from the posted-order picker.
#include "controls/cpvbutton.h"
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "procurement/orders/frmPOList.h"
#include "procurement/receiving/frmcadetail.h"
#include "support/reopen.h"
#include "support/search_window.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace testsupport {

// The entry window loaded in a mode as the list leaves it, shown.
inline frmcadetail& openReceiving(const QString& action, const QString& number = {})
{
    frmcadetail& f = reopened<frmcadetail>();
    f.action = action;
    f.CANum = number;
    f.ensureLoaded();
    f.show();
    return f;
}

// "P O", then the picker's line of that PO sequence picked (the orders of
// December listed first).
inline void pickOrderLine(frmcadetail& f, const QString& poSequence)
{
    ui::seam::onModal("frmPOList", [poSequence](QWidget* w) {
        auto* p = static_cast<frmPOList*>(w);
        p->DTPicker1->setValue(QDate(2026, 12, 1));
        testsupport::clickAtCentre(p->cpvButton1);
        for (int r = 1; r < p->gridPO->Rows(); ++r)
            if (p->gridPO->TextMatrix(r, frmPOList::cPOSequence) == poSequence) {
                doubleClickRow(p->gridPO, r, frmPOList::cItem);
                return;
            }
        ADD_FAILURE() << "no line " << poSequence.toStdString();
    });
    testsupport::clickAtCentre(f.cmdPO);
}

} // namespace testsupport
