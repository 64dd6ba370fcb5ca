/*
 * Common steps of the requisition entry windows, kept as free functions without state of their
 * own. A window hands in its widgets: layRequisitionerRows places them, putLine copies the entry
 * boxes into a grid row, and the two confirm functions ask before the window saves or removes.
 * They only ask; the saving or removing is left to the caller, on true.
 */
#include "procurement/requisitions/requisition_window.h"

#include "controls/flexgrid.h"
#include "foundation/mod_Global.h"
#include "ui/msgbox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace requisitions {

namespace {
const QString kTitle = QStringLiteral("Message");
}

void layRequisitionerRows(QGridLayout* grid, int row, QLineEdit* requisitionerId, QWidget* requisitionerButton,
                          QLineEdit* requisitioner, QLineEdit* departmentId, QWidget* departmentButton, QLineEdit* department,
                          int nameSpan)
{
    // The labels are made without a parent; the widget that carries the grid layout becomes their
    // parent and deletes them.
    grid->addWidget(new QLabel(QStringLiteral("Requisitioner:")), row, 0);
    grid->addWidget(requisitionerId, row, 1);
    grid->addWidget(requisitionerButton, row, 2);
    grid->addWidget(requisitioner, row, 3, 1, nameSpan);
    grid->addWidget(new QLabel(QStringLiteral("Department:")), row + 1, 0);
    grid->addWidget(departmentId, row + 1, 1);
    grid->addWidget(departmentButton, row + 1, 2);
    grid->addWidget(department, row + 1, 3, 1, nameSpan);
}

void putLine(controls::FlexGrid* grid, int row, int itemColumn, const LineBoxes& boxes, const QString& quantity,
             const QString& unitCost, const QString& mode)
{
    const QString sequence = boxes.sequence->text();
    // The order here is the column order, so inserting a text shifts all those after it. With
    // itemColumn 1 the item goes to column 1, the sequence to 5, the mode to 7 and the unit to 9.
    const QString texts[] = { TrimTrailingNewLines(boxes.item->text()),
                              TrimTrailingNewLines(boxes.specification->toPlainText()),
                              quantity,
                              unitCost,
                              sequence.isEmpty() ? QStringLiteral("0") : sequence,
                              boxes.edited->text() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"),
                              mode,
                              boxes.uomId->text().trimmed(),
                              boxes.uom->text().trimmed() };
    int col = itemColumn;
    for (const QString& t : texts)
        grid->setTextMatrix(row, col++, t);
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
