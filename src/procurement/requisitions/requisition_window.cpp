#include "procurement/requisitions/requisition_window.h"

#include "ui/msgbox.h"

#include <QWidget>

namespace requisitions {

namespace {
const QString kTitle = QStringLiteral("Message");
}

bool confirmSave(QWidget* save)
{
    if (ui::MsgBox(QStringLiteral("Do you want to save the request now?"), ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbYes)
        return true;
    ui::MsgBox(QStringLiteral("Request no yet saved."), ui::vbInformation, kTitle);
    save->setFocus();
    return false;
}

bool confirmRemove(const QString& item, QWidget* remove)
{
    if (ui::MsgBox(QStringLiteral("Do you want to remove item ") + item + QStringLiteral("?"), ui::vbQuestion | ui::vbYesNo, kTitle) ==
        ui::vbYes)
        return true;
    remove->setFocus();
    return false;
}

} // namespace requisitions
