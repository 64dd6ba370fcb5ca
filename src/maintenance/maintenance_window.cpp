/*
 * Builds, fills and clears the controls that the maintenance and gate-pass windows share, and
 * carries their pick lists, printing and status changes. StatusList holds pointers to the controls
 * of a list window, so makeStatusRanges has to run before resetStatusRanges uses them. The free
 * functions work on whatever grids and boxes the caller hands them and keep no state of their own.
 * Changes to a stored pass go through changeOpenGatePass, whose returned status noLongerOpen can
 * turn into the refusal text. The pick lists, the printing and the status change catch exceptions
 * and show them here.
 */
#include "maintenance/maintenance_window.h"

#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "foundation/clsAssetManager.h"
#include "db/connection.h"
#include "foundation/globals.h"
#include "maintenance/gatepass_print.h"
#include "maintenance/maintenance_data.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/sendkeys.h"
#include "ui/vb.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

namespace maintenance {

// Finds the action by its object name, so `key` must match that name exactly; the result is null
// when the tool bar has no such action.
QAction* StatusList::button(const QString& key) const { return Toolbar1->findChild<QAction*>(key); }

void StatusList::makeStatusRanges(QWidget* checks, QWidget* ranges, const QString& cancelledCaption, const QString& doneCaption)
{
    RA_NAMED(chkCancelled, QCheckBox, checks)->setText(cancelledCaption);
    RA_NAMED(chkDone, QCheckBox, checks)->setText(doneCaption);
    // The frames are made before the pickers and buttons, which take them as their parent.
    RA_NAMED(fraCancelled, QGroupBox, ranges);
    RA_NAMED(fraDone, QGroupBox, ranges);
    RA_NAMED(dtCDate1, controls::DTPicker, fraCancelled);
    RA_NAMED(dtCDate2, controls::DTPicker, fraCancelled);
    RA_NAMED(cmdCancelledSearch, QPushButton, fraCancelled);
    RA_NAMED(dtDDate1, controls::DTPicker, fraDone);
    RA_NAMED(dtDDate2, controls::DTPicker, fraDone);
    RA_NAMED(cmdSearch, QPushButton, fraDone);
    layDateRange(fraCancelled, dtCDate1, dtCDate2, cmdCancelledSearch);
    layDateRange(fraDone, dtDDate1, dtDDate2, cmdSearch);
}

void StatusList::resetStatusRanges()
{
    chkCancelled->setChecked(false);
    chkDone->setChecked(false);
    fraCancelled->hide();
    fraDone->hide();
    // All four pickers get the same day, so each range starts as a single day rather than an open
    // span.
    const QDate today = vb::CDate(gServerDate);
    for (controls::DTPicker* p : { dtCDate1, dtCDate2, dtDDate1, dtDDate2 })
        p->setValue(today);
}

void StatusList::ClearRowMarkers()
{
    // Starts at 1 because row 0 holds the headings.
    for (int r = 1; r < gridMaintenance->Rows(); ++r)
        gridMaintenance->setTextMatrix(r, 0, QString());
}

// The frame must not have a layout yet, because Qt keeps a widget's first layout and refuses a
// second. The order of the addWidget calls is the order on screen.
void layDateRange(QGroupBox* frame, controls::DTPicker* from, controls::DTPicker* to, QPushButton* search)
{
    search->setText(QStringLiteral("Search"));
    // Without this, Enter pressed in a dialog could click Search.
    search->setAutoDefault(false);
    auto* l = new QHBoxLayout(frame);
    l->addWidget(new QLabel(QStringLiteral("From"), frame));
    l->addWidget(from);
    l->addWidget(new QLabel(QStringLiteral("To"), frame));
    l->addWidget(to);
    l->addWidget(search);
}

void layLabelledBoxes(QGroupBox* frame, const QList<std::pair<const char*, QLineEdit*>>& boxes)
{
    auto* g = new QGridLayout(frame);
    int row = 0;
    for (const auto& [label, box] : boxes) {
        box->setMinimumWidth(170);
        g->addWidget(new QLabel(QLatin1String(label), frame), row, 0);
        // The row number rises only after the box is placed, so a label and its box share a row.
        g->addWidget(box, row++, 1);
    }
}

void prepareAssetGrid(controls::FlexGrid* grid, const QString& rows, const QStringList& headings, const QList<double>& widths)
{
    // The old contents go first, then the size is set, because the heading cells must exist before
    // the loop writes them.
    grid->clearRows();
    grid->Clear();
    grid->setCols(int(headings.size()));
    // One row more than asked, for the headings: "3" gives 4 rows.
    grid->setRows(int(vb::Val(rows)) + 1);
    for (int c = 0; c < headings.size(); ++c) {
        grid->setTextMatrix(0, c, headings.at(c));
        // value() gives 0 for a column that has no entry in `widths`, so a shorter list is
        // allowed.
        grid->setColWidth(c, widths.value(c));
    }
}

void insertHandedAsset(controls::FlexGrid* grid, int row, const QStringList& cells)
{
    // Fits the cells to the grid: extra ones are cut off, missing ones become empty. With 4
    // columns, the cells "x", "P1", "Desc" become "", "P1", "Desc", "". The grid needs at least
    // one column, because the first cell is cleared unconditionally.
    QStringList texts = cells.mid(0, grid->Cols());
    while (texts.size() < grid->Cols())
        texts << QString();
    texts[0].clear();
    grid->AddItem(texts.join(QLatin1Char('\t')), row);
}

void showRowInBoxes(const controls::FlexGrid* grid, const QList<std::pair<int, QLineEdit*>>& boxes)
{
    const int r = grid->Row();
    // On the heading row, or with no row, the boxes keep what they show.
    if (r < 1)
        return;
    for (const auto& [col, box] : boxes)
        box->setText(grid->TextMatrix(r, col));
}

void pickRequisitioner(QLineEdit* id, QLineEdit* name)
{
    try {
        clsAssetManager am;
        // A false result means nothing was picked, and both boxes are emptied so that an ID never
        // stays beside another employee's name. If the browse throws, neither box has been touched
        // yet.
        if (am.BrowseEmployee(id->text())) {
            id->setText(am.Code);
            name->setText(am.Description);
            ui::SendKeys(QStringLiteral("{TAB}"));
            return;
        }
        id->clear();
        name->clear();
        ui::MsgBox(QStringLiteral("No requisitioner selected."), ui::vbExclamation, QStringLiteral("Message"));
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, QStringLiteral("Message"));
    }
}

void pickDepartment(QLineEdit* code, QLineEdit* name, const QString& noneMessage)
{
    try {
        clsAssetManager am;
        // Unlike the employee list, this one is not started from the text in the box.
        if (am.BrowseDepartmentS(QString(), gSetting16Value)) {
            code->setText(am.Code);
            name->setText(am.Description);
            ui::SendKeys(QStringLiteral("{TAB}"));
            return;
        }
        code->clear();
        name->clear();
        ui::MsgBox(noneMessage, ui::vbExclamation, QStringLiteral("Message"));
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, QStringLiteral("Message"));
    }
}

// --- Gate passes ---------------------------------------------------------------

GatePass gatePassFrom(const QLineEdit* requisitionerId, const QLineEdit* departmentId, const controls::DTPicker* requestDate,
                      const controls::DTPicker* returnDate)
{
    // The number stays empty here; saveNewGatePass takes one when it saves.
    GatePass g;
    g.userId = gEmployeeCode.trimmed();
    g.requisitionerId = requisitionerId->text().trimmed();
    g.departmentId = departmentId->text().trimmed();
    g.returnDepartmentId = g.departmentId;
    g.requestDate = requestDate->Value();
    g.returnDate = returnDate->Value();
    return g;
}

void showGatePassHeader(const db::Recordset& rs, QLineEdit* requisitionerId, QLineEdit* requisitioner, QLineEdit* departmentId,
                        QLineEdit* department, controls::DTPicker* requestDate, controls::DTPicker* returnDate)
{
    requisitionerId->setText(rs.field("RequisitionerID").text());
    requisitioner->setText(rs.field("employeename").text());
    departmentId->setText(rs.field("DepartmentID").text());
    department->setText(rs.field("department").text());
    // A date that is missing leaves the picker as it was, so a picker reused for several passes
    // can still show its earlier value.
    if (rs.field("RequestDate").toDate().isValid())
        requestDate->setValue(rs.field("RequestDate").toDate());
    if (rs.field("ReturnDate").toDate().isValid())
        returnDate->setValue(rs.field("ReturnDate").toDate());
}

bool printGatePassShown(const QString& number)
{
    try {
        return printGatePass(number);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, QStringLiteral("Message"));
        // A failure gives the same false as a report that did not load, but its message has
        // already been shown.
        return false;
    }
}

void offerGatePassPrint(const QString& number)
{
    // The pass is already stored at this point, so the outcome of the print is ignored.
    if (ui::MsgBox(QStringLiteral("Data Successfully Saved.\nDo you want to print the Request now?"), ui::vbQuestion | ui::vbYesNo,
                   QStringLiteral("Confirmation")) == ui::vbYes)
        printGatePassShown(number);
}

std::optional<QString> changeOpenGatePass(const QString& number, const std::function<void()>& change,
                                          const std::function<bool(db::Connection&)>& saved)
{
    try {
        db::Transaction t(*gConn);
        // The lock comes with the read, so no other workstation can change the status between this
        // check and the commit. A missing pass counts as cancelled and is refused like one.
        const QString was = lockGatePassStatus(*gConn, number).value_or(kCancelled);
        if (isOpenStatus(was)) {
            // An exception from `change` skips the commit and ends in the handler below.
            change();
            if (saved)
                t.commit(saved);
            else
                t.commit();
        } else {
            // Ends the transaction, and the row lock with it, before the caller can show a
            // refusal.
            t.rollback();
        }
        // The caller must test this with isOpenStatus: "0" means the change was committed, "3"
        // means that nothing was written.
        return was;
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, QStringLiteral("Message"));
        return std::nullopt;
    }
}

QString noLongerOpen(const QString& verb, const QString& status)
{
    // Any status but kFinished gets the cancelled wording, which also covers a missing pass. With
    // "edit" and "3" the text is "You can no longer edit because it was already returned."
    return QStringLiteral("You can no longer ") + verb +
           (status == kFinished ? QStringLiteral(" because it was already returned.") : QStringLiteral(" because it was already cancelled."));
}

} // namespace maintenance
