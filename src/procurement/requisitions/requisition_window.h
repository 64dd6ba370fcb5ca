#pragma once
// The questions the requisition entry windows ask alike before they save or
// drop a line.
#include <QString>

class QWidget;

namespace requisitions {

// "Do you want to save the request now?"; on No, "Request no yet saved." and
// the focus back on `save`. True on Yes.
bool confirmSave(QWidget* save);
// "Do you want to remove item <item>?"; on No the focus back on `remove`.
// True on Yes.
bool confirmRemove(const QString& item, QWidget* remove);

} // namespace requisitions
