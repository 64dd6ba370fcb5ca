/*
 * Enters a new gate pass for typed items, or finds a stored one by number to reprint or cancel it;
 * ModeForm decides which, and is read while the window is laid out, so it must be set before
 * prepare(). A new pass goes from the boxes and the grid through validationFailure() into one
 * database transaction, then to the print offer. A stored pass comes in through
 * txtGatePassNum_Enter() and loadGatePass(), which keep its number and status in m_found and
 * m_foundStatus. Reprinting and cancelling work from those two and refuse when the number box no
 * longer matches.
 */
#include "maintenance/frmGatePass.h"

#include "foundation/column_limits.h"

#include "controls/dtpicker.h"
#include "controls/gridentry.h"
#include "db/connection.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/openers.h"
#include "maintenance/maintenance_access.h"
#include "maintenance/maintenance_data.h"
#include "server/document_version.h"
#include "maintenance/maintenance_window.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/named.h"
#include "ui/sendkeys.h"
#include "ui/vb.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using controls::GridEntry;

namespace {

// The access check stands before instance(), so a refused user does not cause the window to be
// built. The window is shared: without a ModeForm argument it keeps the value it already has.
openers::Registrar opener(QStringLiteral("frmGatePass"), [](const QVariantMap& args) {
    if (!maintenance::mayOpen(maintenance::kGatePassAccess))
        return;
    frmGatePass& f = frmGatePass::instance();
    if (args.contains(QStringLiteral("ModeForm")))
        f.ModeForm = args.value(QStringLiteral("ModeForm")).toString();
    // ModeForm is in place by now, and prepare() picks the buttons and the state of the number box
    // from it.
    f.prepare();
    if (args.contains(openers::kCaption))
        f.setCaption(args.value(openers::kCaption).toString());
    f.showModeless(openers::mdiArea());
});

const QString kTitle = QStringLiteral("Message");
// These follow the order of the headings in prepareGrid(). Column 0 is the narrow blank one at the
// left and has no name here.
enum { cCode = 1, cName = 2, cQuantity = 3, cRemarks = 4 };

// The day comes from the server date held in gServerDate, not from the workstation's clock.
QDate logonDate() { return vb::CDate(gServerDate); }

// What a line's quantity takes: "1,250" is 1250, "1.5" of a material stays
// 1.5; a negative, letters or more than four decimals are refused, never
// rounded.
ui::NumberRule quantityRule()
{
    // Only the treatment of excess decimals and the noun differ from the general amount rule.
    ui::NumberRule r = ui::amountRule();
    r.excess = db::Currency::Excess::Refuse;
    r.noun = QStringLiteral("a quantity");
    return r;
}

// A typed quantity by its rule; 0 when it is none.
db::Currency quantityOf(const QString& text)
{
    // The 0 for unreadable text looks the same as a typed 0, so validationFailure() asks
    // refusalText() first and tests for 0 afterwards. The save calls this only after that check
    // has passed.
    return ui::readNumber(text, quantityRule()).value.value_or(db::Currency());
}

} // namespace

frmGatePass::frmGatePass()
{
    setObjectName(QStringLiteral("frmGatePass"));
    workingValues(m_found, m_foundStatus);
    setCaption(QStringLiteral("Request for Gatepass"));

    // Frame2 has to exist before the boxes below, which are created as its children.
    RA_NAMED(Frame2, QGroupBox, this);
    RA_NAMED(txtGatePassNum, QLineEdit, this);
    RA_NAMED(txtRequisitionerID, QLineEdit, Frame2);
    // The name boxes are read-only and get their text from a pick list or a loaded pass. That is
    // why validationFailure() looks at the requisitioner's and department's names: typing a code
    // alone does not fill them.
    RA_NAMED(txtRequisitioner, QLineEdit, Frame2)->setReadOnly(true);
    RA_NAMED(cmdRequisitioner, QPushButton, Frame2)->setText(QStringLiteral("..."));
    RA_NAMED(txtDepartmentID, QLineEdit, Frame2);
    RA_NAMED(txtDepartment, QLineEdit, Frame2)->setReadOnly(true);
    RA_NAMED(cmdDepartment, QPushButton, Frame2)->setText(QStringLiteral("..."));
    RA_NAMED(txtReturnDeptID, QLineEdit, Frame2);
    RA_NAMED(txtRDepartment, QLineEdit, Frame2)->setReadOnly(true);
    RA_NAMED(cmdRDept, QPushButton, Frame2)->setText(QStringLiteral("..."));
    RA_NAMED(dtRequestDate, controls::DTPicker, Frame2);
    RA_NAMED(dtReturnDate, controls::DTPicker, Frame2);
    auto* g2 = new QGridLayout(Frame2);
    const struct {
        const char* label;
        QWidget *code, *browse, *name;
    } rows[] = { { "Requisitioner:", txtRequisitionerID, cmdRequisitioner, txtRequisitioner },
                 { "Department:", txtDepartmentID, cmdDepartment, txtDepartment },
                 { "Returning Dept:", txtReturnDeptID, cmdRDept, txtRDepartment } };
    // The counter runs on past the loop: the three look-ups take rows 0 to 2, which leaves row 3
    // for the request date and row 4 for the return date.
    int row = 0;
    for (const auto& r : rows) {
        g2->addWidget(new QLabel(QLatin1String(r.label), Frame2), row, 0);
        g2->addWidget(r.code, row, 1);
        g2->addWidget(r.browse, row, 2);
        g2->addWidget(r.name, row++, 3);
        // Qt lets an auto-default button in a dialog answer the Enter key. Here Enter belongs to
        // the code boxes and the grid, so it is switched off for these and for the action buttons
        // below.
        static_cast<QPushButton*>(r.browse)->setAutoDefault(false);
        r.browse->setMaximumWidth(32);
    }
    g2->addWidget(new QLabel(QStringLiteral("Request Date:"), Frame2), row, 0);
    g2->addWidget(dtRequestDate, row++, 1);
    g2->addWidget(new QLabel(QStringLiteral("Return Date:"), Frame2), row, 0);
    g2->addWidget(dtReturnDate, row, 1);
    g2->setColumnStretch(3, 1);
    for (QLineEdit* name : { txtRequisitioner, txtDepartment })
        name->setMinimumWidth(200);

    RA_NAMED(Frame3, QGroupBox, this)->setTitle(QStringLiteral("Item(s) Detail Entry"));
    RA_NAMED(gridGatePass, GridEntry, Frame3);
    (new QVBoxLayout(Frame3))->addWidget(gridGatePass);

    RA_NAMED(fraPosting, QGroupBox, this);
    // The doubled ampersand shows as a single one; alone it would be taken as a shortcut mark.
    RA_NAMED(cmdSave, QPushButton, fraPosting)->setText(QStringLiteral("SAVE && PRINT"));
    (new QHBoxLayout(fraPosting))->addWidget(cmdSave);
    RA_NAMED(fraPostedAction, QGroupBox, this);
    RA_NAMED(cmdReprint, QPushButton, fraPostedAction)->setText(QStringLiteral("REPRINT"));
    RA_NAMED(cmdCancelGatepass, QPushButton, fraPostedAction)->setText(QStringLiteral("CANCEL"));
    auto* pa = new QHBoxLayout(fraPostedAction);
    pa->addWidget(cmdReprint);
    pa->addWidget(cmdCancelGatepass);
    RA_NAMED(cmdCancel, QPushButton, this)->setText(QStringLiteral("CLEAR"));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("CLOSE"));
    for (QPushButton* b : { cmdSave, cmdReprint, cmdCancelGatepass, cmdCancel, cmdClose })
        b->setAutoDefault(false);

    auto* number = new QHBoxLayout;
    number->addWidget(new QLabel(QStringLiteral("Gate Pass No:"), this));
    number->addWidget(txtGatePassNum);
    number->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fraPosting);
    buttons->addWidget(fraPostedAction);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(number);
    layout->addWidget(Frame2);
    layout->addWidget(Frame3, 1);
    layout->addLayout(buttons);
    setMinimumSize(760, 540);
    resize(860, 600);

    ui::EntryBehaviour::install(this, ui::EntryBehaviour::ApostropheToBacktick);
    // These four boxes turn keys into look-ups in eventFilter(); the grid reports its Enter
    // through its own signal instead.
    for (QLineEdit* b : { txtGatePassNum, txtRequisitionerID, txtDepartmentID, txtReturnDeptID })
        b->installEventFilter(this);
    connect(gridGatePass, &GridEntry::EnterKeyDown, this, &frmGatePass::gridGatePass_EnterKeyDown);
    connect(cmdSave, &QPushButton::clicked, this, &frmGatePass::cmdSave_Click);
    connect(cmdReprint, &QPushButton::clicked, this, &frmGatePass::cmdReprint_Click);
    connect(cmdCancelGatepass, &QPushButton::clicked, this, &frmGatePass::cmdCancelGatepass_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGatePass::cmdCancel_Click);
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    connect(cmdRequisitioner, &QPushButton::clicked, this, &frmGatePass::cmdRequisitioner_Click);
    connect(cmdDepartment, &QPushButton::clicked, this, &frmGatePass::cmdDepartment_Click);
    connect(cmdRDept, &QPushButton::clicked, this, &frmGatePass::cmdRDept_Click);
}

// --- Opening and clearing ----------------------------------------------------

void frmGatePass::prepare()
{
    // A window that is already loaded does not get Form_Load() again, so it is laid out directly.
    // Otherwise loading leads to the same layOut().
    if (isLoaded())
        layOut();
    else
        ensureLoaded();
}

void frmGatePass::Form_Load() { layOut(); }

void frmGatePass::layOut()
{
    CenterForm(this);
    // Clearing comes with the layout: it builds the grid, empties the boxes and sets the number
    // box for the mode, so a window opened again does not show the previous pass.
    cmdCancel_Click();
    const bool isNew = ModeForm == QLatin1String("1");
    fraPosting->setVisible(isNew);
    fraPostedAction->setVisible(!isNew);
    // The CLEAR button goes with new passes only. Its handler still runs in the other mode, called
    // from here and after a cancellation.
    cmdCancel->setVisible(isNew);
}

void frmGatePass::prepareGrid()
{
    GridEntry* g = gridGatePass;
    g->Reset();
    g->setCols(5);
    // Row 0 holds the headings, so two rows mean one empty entry line. The loops over the items
    // start at row 1 for the same reason.
    g->setRows(2);
    // Each bar starts a new column and ^ centres it. Adding a column means changing this text, the
    // count in setCols(), the widths and their loop, and the column numbers together.
    g->setFormatString(QStringLiteral(" |^Item No. |^Decription |^Quantity |^Remarks"));
    // The description comes from the item look-up alone. Were it open to typing, a line could
    // carry a name that does not belong to its code.
    g->setColLock(cName, true);
    for (int c : { cCode, cQuantity, cRemarks })
        g->setColLock(c, false);
    limitCellsToColumns(g, { { cCode, "tbfagatepassdetail", "propNum" } });
    g->setEditable(true);
    // Enter steps to the right by default; gridGatePass_EnterKeyDown() takes over in the item and
    // remarks columns, where a plain step is not enough.
    g->setEnterMode(GridEntry::EnterMovesRight);
    const double widths[] = { 10, 1300, 4000, 800, 2200 };
    for (int c = 0; c < 5; ++c)
        g->setColWidth(c, widths[c]);
    g->setRow(1);
    g->setCol(cCode);
}

void frmGatePass::cmdCancel_Click()
{
    // The grid is built anew rather than emptied, which also takes it back to a single entry line
    // after a long pass.
    prepareGrid();
    dtRequestDate->setValue(logonDate());
    dtReturnDate->setValue(logonDate());
    for (QLineEdit* b : { txtRequisitionerID, txtRequisitioner, txtDepartmentID, txtDepartment, txtReturnDeptID, txtRDepartment })
        b->clear();
    // A look-up locks both frames, so they are opened again here.
    Frame2->setEnabled(true);
    Frame3->setEnabled(true);
    // Forgetting the found pass makes reprint and cancel refuse until another look-up succeeds.
    m_found.clear();
    m_foundStatus.clear();
    if (ModeForm == QLatin1String("1")) {
        // AUTO is only a display text. The real number is returned by saveNewGatePass() when the
        // pass is stored.
        txtGatePassNum->setText(QStringLiteral("AUTO"));
        txtGatePassNum->setEnabled(false);
    } else {
        txtGatePassNum->clear();
        txtGatePassNum->setEnabled(true);
    }
    txtRequisitionerID->setFocus();
}

// --- Keys ------------------------------------------------------------------

bool frmGatePass::eventFilter(QObject* o, QEvent* e)
{
    // Only key presses matter here; the rest goes straight to the base class. Where a key is used
    // up, true is returned so that the box does not handle it a second time.
    if (e->type() != QEvent::KeyPress)
        return ui::Form::eventFilter(o, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = ui::isEnterKey(k->key());
    if (o == txtGatePassNum && enter) {
        txtGatePassNum_Enter();
        return true;
    }
    if (o == txtRequisitionerID && enter) {
        cmdRequisitioner_Click();
        return true;
    }
    if (o == txtDepartmentID && enter) {
        cmdDepartment_Click();
        return true;
    }
    // Any key opens the returning department's pick list; the focus keys
    // and lone modifiers still move on.
    if (o == txtReturnDeptID && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab && !k->text().isEmpty()) {
        // Tab is excluded by name because it carries a text of its own, while Shift or Ctrl alone
        // has none and fails the text test. The pressed character is swallowed, so it opens the
        // list and does not land in the box.
        cmdRDept_Click();
        return true;
    }
    return ui::Form::eventFilter(o, e);
}

void frmGatePass::gridGatePass_EnterKeyDown(int& KeyCode)
{
    // 13 is the Enter key. KeyCode is passed by reference, and setting it to 0 tells the grid that
    // the key is used up. In the quantity column it is left alone, so the grid makes its ordinary
    // step to the right.
    if (KeyCode != 13)
        return;
    GridEntry* g = gridGatePass;
    const int r = g->Row();
    if (g->Col() == cCode) {
        KeyCode = 0;
        try {
            clsAssetManager am;
            // The typed text is handed to the look-up, and what it returns replaces it. When
            // nothing is chosen, code and description are both emptied, so no typed code stays
            // behind without a name.
            if (!am.BrowseItemCode(g->TextMatrix(r, cCode).trimmed(), gUseInventoryMasters, QString(), false)) {
                g->setTextMatrix(r, cCode, QString());
                g->setTextMatrix(r, cName, QString());
                ui::MsgBox(QStringLiteral("No item selected."), ui::vbExclamation, kTitle);
            } else {
                g->setTextMatrix(r, cCode, am.Code);
                g->setTextMatrix(r, cName, am.Description);
                // An item may stand in the list once. If row 3 receives the code that row 1
                // already has, row 3 is emptied and row 1 stays as it was. The row's own index is
                // skipped, as it would match itself.
                for (int other = 1; other < g->Rows(); ++other) {
                    if (other != r && g->TextMatrix(other, cCode).trimmed() == am.Code.trimmed()) {
                        g->setTextMatrix(r, cCode, QString());
                        g->setTextMatrix(r, cName, QString());
                        ui::MsgBox(QStringLiteral("Item was already in the list."), ui::vbCritical);
                        break;
                    }
                }
            }
        } catch (const std::exception& e) {
            ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
        }
        g->setRow(r);
        // With a code in place the cursor jumps over the locked description to the quantity;
        // without one it stays for another try.
        g->setCol(g->TextMatrix(r, cCode).trimmed().isEmpty() ? cCode : cQuantity);
    } else if (g->Col() == cRemarks) {
        KeyCode = 0;
        // Enter in the remarks of the last line adds a line: with 2 rows and r = 1, the grid grows
        // to 3 and the cursor goes to row 2. From an earlier line nothing is added and the cursor
        // goes to the last line, not the next one.
        if (r == g->Rows() - 1) {
            g->setRows(g->Rows() + 1);
            g->setRow(g->Rows() - 1);
        } else {
            g->setRow(g->Rows() - 1);
        }
        g->setCol(cCode);
    }
}

// --- Save ------------------------------------------------------------------

QString frmGatePass::validationFailure(QWidget*& focus) const
{
    // The first failure found is returned and an empty text means the pass may be saved. focus
    // stays null where no single box is to blame, so the caller must test it before use.
    focus = nullptr;
    if (txtRequisitioner->text().trimmed().isEmpty()) {
        focus = txtRequisitionerID;
        return QStringLiteral("Requisitioner was left blank");
    }
    if (txtDepartment->text().trimmed().isEmpty()) {
        focus = txtDepartmentID;
        return QStringLiteral("Requisitioner's Department was left blank");
    }
    if (txtReturnDeptID->text().trimmed().isEmpty()) {
        focus = txtReturnDeptID;
        return QStringLiteral("Returning Department was left blank");
    }
    // Equal dates pass, so a same-day return is allowed; a cleared form starts with both on the
    // logon date.
    if (dtReturnDate->Value() < dtRequestDate->Value())
        return QStringLiteral("Please Check the Return and the Request Date.");
    // Every row with an item needs its name and a quantity above 0, and
    // there must be at least one.
    bool any = false;
    for (int r = 1; r < gridGatePass->Rows(); ++r) {
        if (gridGatePass->TextMatrix(r, cCode).trimmed().isEmpty())
            continue;
        any = true;
        const QString quantity = gridGatePass->TextMatrix(r, cQuantity);
        if (const QString refused = ui::refusalText(quantity, QStringLiteral("Quantity of line %1").arg(r), quantityRule());
            !refused.isEmpty()) {
            focus = gridGatePass;
            return refused;
        }
        // A quantity that reads well can still be 0, and an item can lack its description; both
        // end here.
        if (gridGatePass->TextMatrix(r, cName).trimmed().isEmpty() || quantityOf(quantity) <= db::Currency())
            return QStringLiteral("One of the Fields is Missing.");
    }
    if (!any)
        return QStringLiteral("One of the Fields is Missing.");
    return {};
}

void frmGatePass::cmdSave_Click()
{
    // The cell still being edited is closed first, because validation and save read the grid's
    // stored texts.
    gridGatePass->endEdit(true);
    QWidget* focus = nullptr;
    const QString failure = validationFailure(focus);
    if (!failure.isEmpty()) {
        ui::MsgBox(failure, ui::vbInformation);
        if (focus)
            focus->setFocus();
        return;
    }
    QString number;
    try {
        maintenance::GatePass g = maintenance::gatePassFrom(txtRequisitionerID, txtDepartmentID, dtRequestDate, dtReturnDate);
        // gatePassFrom() is given no returning department, so it is added here.
        g.returnDepartmentId = txtReturnDeptID->text().trimmed();
        QList<maintenance::GatePassLine> lines;
        for (int r = 1; r < gridGatePass->Rows(); ++r) {
            // This is the same test validationFailure() uses, so the lines stored are exactly the
            // lines that were checked.
            if (gridGatePass->TextMatrix(r, cCode).trimmed().isEmpty())
                continue;
            maintenance::GatePassLine l;
            l.itemCode = TrimTrailingNewLines(gridGatePass->TextMatrix(r, cCode));
            l.quantity = quantityOf(gridGatePass->TextMatrix(r, cQuantity)).toPlainString(); // as read: "1,250" is 1250
            l.remarks = gridGatePass->TextMatrix(r, cRemarks).trimmed();
            lines << l;
        }
        // Pass and lines are written in one transaction. The check handed to commit() captures the
        // number by reference, so it must be assigned before; std::nullopt stands for no earlier
        // version, as the pass is new.
        db::Transaction t(*gConn);
        number = maintenance::saveNewGatePass(*gConn, g, lines);
        t.commit([&number](db::Connection& c) { return docversion::saved(c, docversion::kGatePass, number, std::nullopt); });
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
        return;
    }
    // Printing is offered outside the try block and only after the commit, so trouble with the
    // printer is not reported as a failed save.
    maintenance::offerGatePassPrint(number);
    if (ui::MsgBox(QStringLiteral("Do you want to process another GatePass Request?"), ui::vbQuestion | ui::vbYesNo, kTitle) ==
        ui::vbYes) {
        cmdCancel_Click();
        txtRequisitionerID->setFocus();
    } else {
        Unload();
    }
}

// --- Finding, reprinting and cancelling a stored pass ------------------------

void frmGatePass::txtGatePassNum_Enter()
{
    const QString typed = txtGatePassNum->text().trimmed();
    if (typed.isEmpty())
        return;
    try {
        // Cancelled passes are not found. A miss leaves the grid and m_found as they were, which
        // is why reprint and cancel compare the number box with m_found.
        const std::optional<QString> found = maintenance::findUncancelledGatePass(*gConn, typed);
        if (!found) {
            ui::MsgBox(QStringLiteral("GatePass # ") + txtGatePassNum->text() +
                       QStringLiteral(" was not found in the computer record."),
                       ui::vbInformation);
            return;
        }
        loadGatePass(*found);
        // A stored pass is for viewing only. The number box and the action buttons lie outside
        // these two frames and stay usable.
        Frame2->setEnabled(false);
        Frame3->setEnabled(false);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbOKOnly, QString());
    }
}

void frmGatePass::loadGatePass(const QString& number)
{
    db::Recordset rs = maintenance::reportGatePass(*gConn, number.trimmed());
    if (rs.recordCount() <= 0)
        return;
    GridEntry* g = gridGatePass;
    // One row more than there are records, for the headings: 3 records give 4 rows, filled from 1
    // to 3.
    g->setRows(rs.recordCount() + 1);
    rs.moveFirst();
    // The records repeat the header fields beside each item, so the first record is enough to fill
    // the boxes.
    maintenance::showGatePassHeader(rs, txtRequisitionerID, txtRequisitioner, txtDepartmentID, txtDepartment, dtRequestDate,
                                    dtReturnDate);
    txtReturnDeptID->setText(rs.field("RDepartmentID").text());
    txtRDepartment->setText(rs.field("ReturnDepartment").text());
    // Number and status are kept from the record, not from the typed text. The status is trimmed
    // because it is later compared with a constant.
    m_found = rs.field("gatePassNum").text();
    m_foundStatus = rs.field("Status").text().trimmed();
    int r = 1;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        g->setRowHeight(r, 300);
        g->setTextMatrix(r, cCode, rs.field("GLCode").text());
        g->setTextMatrix(r, cName, rs.field("item").text());
        g->setTextMatrix(r, cQuantity, rs.field("Quantity").text());
        g->setTextMatrix(r, cRemarks, rs.field("Remarks").text());
        g->setRow(r);
    }
    ui::SendKeys(QStringLiteral("{TAB}"));
}

void frmGatePass::cmdReprint_Click()
{
    // Only the pass the look-up found, not whatever the box holds now.
    if (m_found.isEmpty() || txtGatePassNum->text().trimmed() != m_found) {
        ui::MsgBox(QStringLiteral("No details to print."), ui::vbInformation);
        return;
    }
    maintenance::printGatePassShown(m_found);
}

void frmGatePass::cmdCancelGatepass_Click()
{
    const QString typed = txtGatePassNum->text().trimmed();
    if (typed.isEmpty())
        return;
    if (m_found.isEmpty() || typed != m_found) {
        ui::MsgBox(QStringLiteral("GatePass # ") + txtGatePassNum->text() + QStringLiteral(" was not found in the computer record."),
                   ui::vbInformation);
        return;
    }
    // This uses the status from the look-up and saves the user a pointless question. The status
    // that counts is read again when the change is made below.
    if (m_foundStatus == maintenance::kFinished) {
        ui::MsgBox(QStringLiteral("You can no longer cancel because it was already returned."), ui::vbExclamation, kTitle);
        return;
    }
    ui::MsgBox(QStringLiteral("Once GatePass is cancelled, you can no longer process or edit it."), ui::vbInformation);
    if (ui::MsgBox(QStringLiteral("Are you sure you want to cancel GatePass Number ") + m_found + QStringLiteral("?"),
                   ui::vbExclamation | ui::vbYesNo, kTitle) != ui::vbYes)
        return;
    // The result has three cases: no value ends the action without a success message, a status
    // that is not open means nothing was cancelled here, and an open status means the cancellation
    // went through.
    const std::optional<QString> was =
        maintenance::changeOpenGatePass(
            m_found, [&] { maintenance::setGatePassStatus(*gConn, m_found, maintenance::kCancelled); },
            [&](db::Connection& c) { return maintenance::gatePassInStatus(c, m_found, maintenance::kCancelled); });
    if (!was)
        return;
    if (!maintenance::isOpenStatus(*was)) {
        // Returned or cancelled on another workstation since the look-up.
        ui::MsgBox(maintenance::noLongerOpen(QStringLiteral("cancel"), *was), ui::vbExclamation, kTitle);
        // The window is emptied so that the outdated pass cannot be acted on again without a new
        // look-up.
        cmdCancel_Click();
        return;
    }
    ui::MsgBox(QStringLiteral("GatePass cancelled!"), ui::vbInformation);
    cmdCancel_Click();
}

// --- Pick lists --------------------------------------------------------------

void frmGatePass::cmdRequisitioner_Click() { maintenance::pickRequisitioner(txtRequisitionerID, txtRequisitioner); }

void frmGatePass::cmdDepartment_Click()
{
    maintenance::pickDepartment(txtDepartmentID, txtDepartment, QStringLiteral("No Department selected."));
}

void frmGatePass::cmdRDept_Click()
{
    // The returning department uses the same pick list as the requisitioner's; only the target
    // boxes and the message differ.
    maintenance::pickDepartment(txtReturnDeptID, txtRDepartment, QStringLiteral("No Returning Department selected."));
}
