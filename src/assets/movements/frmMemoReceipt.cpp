/*
 * Lists the lines of receiving reports and lets the user write, replace and print the memorandum
 * receipt of one report and department. The filter boxes drive Load_MemoReceipt, which refills the
 * grid; selectLine copies a double-clicked line into the boxes and loads its stored receipt; a
 * save writes it in a transaction and resets the form. The tag members hold the keys a save uses,
 * apart from the text on screen. Changing the report or department box reloads at once, and a
 * reload that finds rows blanks and disables the entry, so the order of assignments matters.
 */
#include "assets/movements/frmMemoReceipt.h"

#include "ui/numbers.h"
#include "assets/movements/memo_receipt_data.h"
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "foundation/cls_global.h"
#include "foundation/formopen.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "lookups/frmCodeLookUp.h"
#include "lookups/searchkeys.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/sendkeys.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const openers::Registrar opener(QStringLiteral("frmMemoReceipt"), [](const QVariantMap& args) {
    openers::showForm<frmMemoReceipt>(args, false);
});

const QString kTitle = QStringLiteral("Message");

ui::MsgBoxResult say(const QString& text, int style) { return ui::MsgBox(text, style, kTitle); }

QString errorText(const std::exception& e) { return ui::failureText(e); }

// Falls back to the workstation's date when gServerDate does not convert to a valid date, so the
// memo date picker gets a valid one either way.
QDate serverDate()
{
    const QDate d = vb::CDate(gServerDate);
    return d.isValid() ? d : QDate::currentDate();
}

// For names filled in by the look-ups. Returns the box so that the call can wrap its creation.
QLineEdit* locked(QLineEdit* box)
{
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// Headings, widths, alignments and field names are plain arrays read up to this count; one with
// fewer entries would be read past its end.
constexpr int kCols = 12;

} // namespace

frmMemoReceipt::frmMemoReceipt(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmMemoReceipt"));
    RA_NAMED(frameHeader, QFrame, this);
    auto* banner = new QLabel(QStringLiteral("Memorandum Receipt"), frameHeader);
    QFont big = banner->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    banner->setFont(big);
    (new QHBoxLayout(frameHeader))->addWidget(banner);

    RA_NAMED(fraSearchOptions, QGroupBox, this);
    RA_NAMED(txtDepartmentID, QLineEdit, fraSearchOptions);
    RA_NAMED(txtCANum, QLineEdit, fraSearchOptions);
    RA_NAMED(txtMemoNum, QLineEdit, fraSearchOptions);
    locked(RA_NAMED(txtDepartment, QLineEdit, fraSearchOptions));
    RA_NAMED(cmdDepartment, QPushButton, fraSearchOptions)->setText(QStringLiteral("..."));
    cmdDepartment->setFocusPolicy(Qt::NoFocus);

    RA_NAMED(fraEntry, QGroupBox, this);
    RA_NAMED(txtMN, QLineEdit, fraEntry);
    RA_NAMED(txtRecipientID, QLineEdit, fraEntry);
    locked(RA_NAMED(txtRecipient, QLineEdit, fraEntry));
    RA_NAMED(cmdRecipient, QPushButton, fraEntry)->setText(QStringLiteral("..."));
    cmdRecipient->setFocusPolicy(Qt::NoFocus);
    RA_NAMED(txtDesignation, QLineEdit, fraEntry);
    RA_NAMED(dtMemoDate, controls::DTPicker, fraEntry);
    RA_NAMED(txtRemarks, QPlainTextEdit, fraEntry)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtRemarks->setTabChangesFocus(true);

    RA_NAMED(gridMemo, controls::FlexGrid, this);
    RA_NAMED(cmdEdit, QPushButton, this)->setText(QStringLiteral("&EDIT"));
    RA_NAMED(cmdSave, QPushButton, this)->setText(QStringLiteral("&SAVE"));
    RA_NAMED(cmdPrint, QPushButton, this)->setText(QStringLiteral("&PRINT/SAVE"));
    RA_NAMED(cmdCancel, QPushButton, this)->setText(QStringLiteral("CA&NCEL"));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("&CLOSE"));

    auto* root = new QVBoxLayout(this);
    root->addWidget(frameHeader);
    auto* sg = new QGridLayout(fraSearchOptions);
    sg->addWidget(new QLabel(QStringLiteral("Department:")), 0, 0);
    sg->addWidget(txtDepartmentID, 0, 1);
    sg->addWidget(cmdDepartment, 0, 2);
    sg->addWidget(txtDepartment, 0, 3, 1, 3);
    sg->addWidget(new QLabel(QStringLiteral("R.R. Number:")), 1, 0);
    sg->addWidget(txtCANum, 1, 1);
    sg->addWidget(new QLabel(QStringLiteral("Memo  #:")), 1, 3);
    sg->addWidget(txtMemoNum, 1, 4);
    sg->setColumnStretch(3, 1);
    auto* eg = new QGridLayout(fraEntry);
    eg->addWidget(new QLabel(QStringLiteral("Memo  #")), 0, 0);
    eg->addWidget(txtMN, 0, 1);
    eg->addWidget(new QLabel(QStringLiteral("Memo Date")), 0, 3);
    eg->addWidget(dtMemoDate, 0, 4);
    eg->addWidget(new QLabel(QStringLiteral("Recipient")), 1, 0);
    eg->addWidget(txtRecipientID, 1, 1);
    eg->addWidget(cmdRecipient, 1, 2);
    eg->addWidget(txtRecipient, 1, 3, 1, 2);
    eg->addWidget(new QLabel(QStringLiteral("Designation")), 2, 0);
    eg->addWidget(txtDesignation, 2, 1, 1, 4);
    eg->addWidget(new QLabel(QStringLiteral("Remarks")), 3, 0, Qt::AlignTop);
    eg->addWidget(txtRemarks, 3, 1, 1, 4);
    txtRemarks->setFixedHeight(60);
    auto* top = new QHBoxLayout;
    top->addWidget(fraSearchOptions, 1);
    top->addWidget(fraEntry, 1);
    root->addLayout(top);
    root->addWidget(gridMemo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : { cmdEdit, cmdSave, cmdPrint, cmdCancel, cmdClose })
        buttons->addWidget(b);
    root->addLayout(buttons);
    for (QLineEdit* b : { txtDepartmentID, txtCANum, txtMemoNum, txtMN, txtRecipientID })
        b->setMinimumWidth(120);
    for (QPushButton* b : { cmdDepartment, cmdRecipient })
        b->setFixedWidth(30);
    resize(1000, 620);
    setTabOrder(txtDepartmentID, txtCANum);
    setTabOrder(txtCANum, txtMemoNum);
    setTabOrder(txtMemoNum, txtMN);
    setTabOrder(txtMN, txtRecipientID);
    setTabOrder(txtRecipientID, txtDesignation);
    setTabOrder(txtDesignation, dtMemoDate);
    setTabOrder(dtMemoDate, txtRemarks);

    ui::EntryBehaviour::install(this, ui::EntryBehaviour::Highlight);
    // These boxes send their key presses to eventFilter. The remarks box is left out, so Enter
    // there still starts a new line.
    for (QWidget* w : std::initializer_list<QWidget*>{ txtCANum, txtDepartmentID, txtMemoNum, txtMN, txtRecipientID,
                                                       txtRecipient, txtDesignation })
        w->installEventFilter(this);

    // textChanged also fires when code changes the text, so setText and clear on these two boxes
    // can reload too. The memo number box has no such connection and loads on Enter.
    connect(txtCANum, &QLineEdit::textChanged, this, [this] { Load_MemoReceipt(); });
    connect(txtDepartmentID, &QLineEdit::textChanged, this, [this] { Load_MemoReceipt(); });
    connect(cmdDepartment, &QPushButton::clicked, this, [this] { departmentLookUp(); });
    connect(cmdRecipient, &QPushButton::clicked, this, [this] { recipientLookUp(); });
    connect(gridMemo, &controls::FlexGrid::DblClick, this, [this] { selectLine(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(false); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdSave_Click(true); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

// The load runs with blank filters, mode 4. It comes after DisableEntry because finding rows is
// what switches EDIT on; with no rows all four buttons stay off.
void frmMemoReceipt::Form_Load()
{
    CenterForm(this);
    ClearAllFields();
    DisableEntry();
    InitMemoGrid();
    Load_MemoReceipt();
}

// ---------------------------------------------------------------- the list

void frmMemoReceipt::InitMemoGrid()
{
    // Leaves the heading and one blank row. The department code, department name and recipient
    // columns have width 0, but selectLine reads them from columns 8, 9 and 11, so they must stay
    // in place.
    gridMemo->Clear();
    gridMemo->setFixedRows(1);
    gridMemo->setCols(kCols);
    gridMemo->setRows(2);
    static const char* heads[] = { "",      "RR #",     "PO #",       "Item Code",     "Item",       "UOM",
                                   "Quantity", "Unit Value", "Department ID", "Department", "MemoNum", "Recipient" };
    static const int widths[] = { 300, 1000, 1000, 1300, 3000, 800, 800, 1000, 0, 0, 1000, 0 };
    static const int aligns[] = { controls::FlexGrid::flexAlignGeneral,    controls::FlexGrid::flexAlignCenterCenter,
                                  controls::FlexGrid::flexAlignCenterCenter, controls::FlexGrid::flexAlignLeftCenter,
                                  controls::FlexGrid::flexAlignLeftCenter,   controls::FlexGrid::flexAlignLeftCenter,
                                  controls::FlexGrid::flexAlignCenterCenter, controls::FlexGrid::flexAlignRightCenter,
                                  controls::FlexGrid::flexAlignGeneral,      controls::FlexGrid::flexAlignGeneral,
                                  controls::FlexGrid::flexAlignCenterCenter, controls::FlexGrid::flexAlignGeneral };
    for (int c = 0; c < kCols; ++c) {
        gridMemo->setTextMatrix(0, c, QLatin1String(heads[c]));
        gridMemo->setColWidth(c, widths[c]);
        gridMemo->setColAlignment(c, aligns[c]);
    }
    gridMemo->setSelectionMode(controls::FlexGrid::flexSelectionByRow);
    // Every row, the heading's too, is 300 twips high.
    gridMemo->setRowHeight(0, 300);
    // The header's own minimum could otherwise hold rows above the wanted height: 300 twips are
    // only 20 pixels at 96 dots an inch.
    gridMemo->verticalHeader()->setMinimumSectionSize(1);
    gridMemo->verticalHeader()->setDefaultSectionSize(ui::twipsToPixelsY(300));
}

// Turns the three filter boxes into a query mode and replaces the list. Report only gives mode 1,
// department only 2, memo number only 5, report with department 6, all three 3; other mixes, and
// three blanks, stay at 4 with empty filters. Typing a report number and then a department thus
// goes from 1 to 6. A box holding only spaces counts as blank. No rows, or an error, leaves list
// and entry as they were.
void frmMemoReceipt::Load_MemoReceipt()
{
    const QString r = txtCANum->text(), d = txtDepartmentID->text(), m = txtMemoNum->text();
    const bool R = !r.trimmed().isEmpty(), D = !d.trimmed().isEmpty(), M = !m.trimmed().isEmpty();
    QString mode = QStringLiteral("4");
    QString pr, pd, pm;
    if (R && !D && !M) {
        mode = QStringLiteral("1"), pr = r;
    } else if (!R && D && !M) {
        mode = QStringLiteral("2"), pd = d;
    } else if (!R && !D && M) {
        mode = QStringLiteral("5"), pm = m;
    } else if (R && D && M) {
        mode = QStringLiteral("3"), pr = r, pd = d, pm = m;
    } else if (R && D && !M) {
        mode = QStringLiteral("6"), pr = r, pd = d;
    }
    db::Recordset rs;
    try {
        rs = memoreceipt::lines(*gConn, mode, pr, pd, pm);
    } catch (const std::exception& e) {
        say(errorText(e), ui::vbCritical);
        return;
    }
    if (rs.recordCount() == 0)
        return;  // the former list stays
    cmdEdit->setEnabled(true);
    InitMemoGrid();
    ClearEntryFields();
    txtRecipient->clear();
    // The position here is the grid column. Column 0 holds the selection marker and has no field,
    // so the copy starts at 1.
    static const char* fields[] = { nullptr,    "CANum",        "PONum",      "itemCode", "item",    "UnitofMeasure",
                                    "Quantity", "UnitCost",     "DepartmentID", "department", "MemoNum", "RequisitionerID" };
    gridMemo->setRows(rs.recordCount() + 1);
    for (int row = 1; !rs.eof(); rs.moveNext(), ++row) {
        for (int c = 1; c < kCols; ++c) {
            const db::Field f = rs.field(QLatin1String(fields[c]));
            QString text = f.text();
            // The quantity with one decimal, the cost as money, from the stored amounts.
            if (c == 6 && !f.isNull())
                text = ui::moneyText(f.toCurrency(), 1);
            else if (c == 7 && !f.isNull())
                text = ui::moneyText(f.toCurrency(), 2);
            gridMemo->setTextMatrix(row, c, text);
        }
    }
    MemoLoaded.clear();
    DisableEntry();
    // Has to follow DisableEntry, which switches EDIT off with the others. The grid takes no
    // double-click until EDIT is pressed.
    cmdEdit->setEnabled(true);
    cmdSave->setEnabled(false);
    cmdPrint->setEnabled(false);
    cmdCancel->setEnabled(false);
}

void frmMemoReceipt::ClearRowMarkers()
{
    for (int r = 1; r < gridMemo->Rows(); ++r)
        gridMemo->setTextMatrix(r, 0, QString());
}

// ---------------------------------------------------------------- entry

void frmMemoReceipt::ClearAllFields()
{
    // Clearing the report and department boxes can each trigger a reload while later boxes are
    // still filled. With all three filters set, the first clear leaves department and memo number,
    // mode 4, and the second leaves the memo number alone, mode 5. The callers therefore load
    // again once everything is blank.
    for (QLineEdit* b : { txtCANum, txtDepartmentID, txtDepartment, txtMemoNum, txtMN, txtRecipientID, txtRecipient,
                          txtDesignation })
        b->clear();
    txtRemarks->clear();
    // Nothing ties the tags to the text of the boxes; one left behind could let a later save write
    // under an old report or department.
    tagCANum.clear();
    tagDepartmentID.clear();
    tagMemoNum.clear();
    tagMN.clear();
    dtMemoDate->setValue(serverDate());
}

// Keeps the filters and the recipient. tagMN goes with the number box, so no old number is passed
// to a later save.
void frmMemoReceipt::ClearEntryFields()
{
    txtMN->clear();
    tagMN.clear();
    txtDesignation->clear();
    txtRemarks->clear();
    dtMemoDate->setValue(serverDate());
    ClearRowMarkers();
}

void frmMemoReceipt::DisableEntry()
{
    // Locks the grid too, so a line can be double-clicked only after EDIT. The filter boxes stay
    // usable.
    fraEntry->setEnabled(false);
    gridMemo->setEnabled(false);
    for (QPushButton* b : { cmdEdit, cmdSave, cmdPrint, cmdCancel })
        b->setEnabled(false);
}

void frmMemoReceipt::EnableEntry()
{
    fraEntry->setEnabled(true);
    gridMemo->setEnabled(true);
}

// The memo number, its date and the recipient's code do not count as pending; a stored receipt
// loaded into these three boxes does, even unchanged.
bool frmMemoReceipt::IsEntryBlank() const
{
    return txtRecipient->text().trimmed().isEmpty() && txtDesignation->text().trimmed().isEmpty() &&
           txtRemarks->toPlainText().trimmed().isEmpty();
}

void frmMemoReceipt::selectLine()
{
    const int r = gridMemo->Row();
    if (r < 1 || r >= gridMemo->Rows() || gridMemo->TextMatrix(r, 1).isEmpty())
        return;
    // Everything needed is copied out of the grid first, because setting the report or department
    // box below can reload the list and replace the rows being read.
    const QString rr = gridMemo->TextMatrix(r, 1);
    const QString deptId = gridMemo->TextMatrix(r, 8);
    const QString deptName = gridMemo->TextMatrix(r, 9);
    const QString memo = gridMemo->TextMatrix(r, 10);
    const QString recipient = gridMemo->TextMatrix(r, 11);
    QString name;
    try {
        // Looked up before any box changes, so a failure here leaves the form as it was.
        name = GetEmployeeName(recipient);
        // Each box whose text changes reloads the list there and then.
        txtCANum->setText(rr);
        tagCANum = rr;
        txtDepartmentID->setText(deptId);
        tagDepartmentID = deptId;
        txtDepartment->setText(deptName);
        txtMemoNum->setText(memo);
        tagMemoNum = memo;
        // Must come after the report and department boxes: a reload they trigger runs
        // ClearEntryFields, which would blank this number and tagMN. The recipient's name below
        // depends on the same order.
        txtMN->setText(memo);
        tagMN = memo;
        txtRecipientID->setText(recipient);
        txtRecipient->setText(name);
        // Comes last so that the stored receipt wins over the values of the line. If none is
        // stored, it clears the memo number set just above, and the user enters a new one.
        LoadMemoEntry(rr, deptId);
    } catch (const std::exception& e) {
        say(errorText(e), ui::vbCritical);
        return;
    }
    // A reload during the selection switches PRINT off and locks the entry, so PRINT is enabled
    // again here; EDIT then reopens the boxes for changes.
    cmdPrint->setEnabled(true);
    // Marks each line of the chosen report, not just the one clicked. Done at the end because
    // reloads and ClearEntryFields wipe the markers.
    for (int row = 1; row < gridMemo->Rows(); ++row)
        gridMemo->setTextMatrix(row, 0, gridMemo->TextMatrix(row, 1) == rr ? QStringLiteral("-->") : QString());
}

// Errors pass to selectLine, which shows them. An empty recipient or invalid date in the stored
// receipt keeps what the boxes already show.
void frmMemoReceipt::LoadMemoEntry(const QString& rr, const QString& dept)
{
    const memoreceipt::Stored s = memoreceipt::stored(*gConn, rr, dept);
    if (!s.found) {
        ClearEntryFields();
        return;
    }
    if (!s.recipientId.isEmpty()) {
        txtRecipientID->setText(s.recipientId);
        txtRecipient->setText(GetEmployeeName(s.recipientId));
    }
    txtDesignation->setText(s.designation);
    txtRemarks->setPlainText(s.remarks);
    if (s.date.isValid())
        dtMemoDate->setValue(s.date);
    MemoLoaded = QStringLiteral("1");
}

// ---------------------------------------------------------------- look-ups and keys

void frmMemoReceipt::departmentLookUp()
{
    // A code found at once is accepted without showing the listing. Leaving the listing without a
    // choice keeps the typed text and the tag as they were.
    try {
        cls_global& g = gLookup();
        if (g.Department_Found(txtDepartmentID->text().trimmed(), gSetting16Value)) {
            txtDepartment->setText(g.department());
            tagDepartmentID = g.DepartmentID();
            txtDepartmentID->setText(g.DepartmentID());
            // An unchanged code fires no textChanged, and clearing the memo number in enterKey
            // does not reload either, so the list for the department alone needs this call.
            Load_MemoReceipt();
            return;
        }
        frmCodeLookUp& f = frmCodeLookUp::instance();
        f.Object = QStringLiteral("6");
        f.ensureLoaded();
        f.lblFormName->setText(QStringLiteral("Departments Listing"));
        f.Load_Department(txtDepartmentID->text().trimmed());
        f.showModal();
        if (!f.Selected) {
            say(QStringLiteral("No department selected."), ui::vbExclamation);
            txtDepartmentID->setFocus();
            return;
        }
        tagDepartmentID = f.SelectedCode;
        txtDepartmentID->setText(f.SelectedCode);
        txtDepartment->setText(f.SelectedDescription);
        Load_MemoReceipt();
    } catch (const std::exception& e) {
        say(errorText(e), ui::vbCritical);
    }
}

void frmMemoReceipt::recipientLookUp()
{
    try {
        cls_global& g = gLookup();
        if (g.Employee_Found(txtRecipientID->text().trimmed())) {
            txtRecipient->setText(g.Employee());
            txtRecipientID->setText(g.EmployeeID());
            tagRecipientID = g.EmployeeID();
            // The tab key goes to whatever has the focus, and the look-up button takes none, so
            // the focus is put here first; the tab then leads to the designation.
            txtRecipientID->setFocus();
            ui::SendKeys(QStringLiteral("{TAB}"));
            return;
        }
        frmCodeLookUp& f = frmCodeLookUp::instance();
        f.Object = QStringLiteral("5");
        f.ensureLoaded();
        f.lblFormName->setText(QStringLiteral("Recipients Listing "));
        f.Load_Employee(txtRecipientID->text().trimmed());
        f.showModal();
        if (!f.Selected) {
            say(QStringLiteral("No recipient selected."), ui::vbExclamation);
            txtRecipientID->setFocus();
            return;
        }
        txtRecipientID->setText(f.SelectedCode);
        tagRecipientID = f.SelectedCode;
        txtRecipient->setText(f.SelectedDescription);
        txtRecipientID->setFocus();
        ui::SendKeys(QStringLiteral("{TAB}"));
    } catch (const std::exception& e) {
        say(errorText(e), ui::vbCritical);
    }
}

// Enter is handed to enterKey. The three code boxes pass their other keys to typeInUpperCase,
// where true means the key is used up; the two memo number boxes are not among them.
bool frmMemoReceipt::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (ui::isEnterKey(key->key()))
            return enterKey(watched);
        if ((watched == txtCANum || watched == txtDepartmentID || watched == txtRecipientID) &&
            lookups::typeInUpperCase(static_cast<QWidget*>(watched), key))
            return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// Returns true when the key has been dealt with, also after a warning. Report, memo number and
// department are alternative searches: each clears the other two boxes and their tags, so the list
// is filtered by one value.
bool frmMemoReceipt::enterKey(QObject* box)
{
    if (box == txtCANum) {
        if (txtCANum->text().trimmed().isEmpty()) {
            say(QStringLiteral("CA number is left blank."), ui::vbExclamation);
            txtCANum->setFocus();
            return true;
        }
        txtDepartmentID->clear();
        tagDepartmentID.clear();
        txtDepartment->clear();
        txtMemoNum->clear();
        tagMemoNum.clear();
        tagCANum = txtCANum->text().trimmed();
        // The other two boxes are blank by now, so this load uses mode 1; clearing the department
        // may have run one with the memo number still filled.
        Load_MemoReceipt();
    } else if (box == txtMemoNum) {
        if (txtMemoNum->text().trimmed().isEmpty()) {
            say(QStringLiteral("Memo receipt number is left blank."), ui::vbExclamation);
            txtMemoNum->setFocus();
            return true;
        }
        txtDepartmentID->clear();
        tagDepartmentID.clear();
        txtDepartment->clear();
        txtCANum->clear();
        tagCANum.clear();
        tagMemoNum = txtMemoNum->text().trimmed();
        Load_MemoReceipt();
    } else if (box == txtDepartmentID) {
        txtCANum->clear();
        tagCANum.clear();
        txtMemoNum->clear();
        tagMemoNum.clear();
        departmentLookUp();
    } else if (box == txtMN) {
        if (txtMN->text().trimmed().isEmpty()) {
            say(QStringLiteral("Memorandum receipt number is left blank."), ui::vbExclamation);
            txtMN->setFocus();
            return true;
        }
        if (CheckMemoNumber())
            ui::SendKeys(QStringLiteral("{TAB}"));
        else
            txtMN->setFocus();
    } else if (box == txtRecipientID) {
        recipientLookUp();
    } else if (box == txtRecipient || box == txtDesignation) {
        ui::SendKeys(QStringLiteral("{TAB}"));
    } else {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- checks and save

bool frmMemoReceipt::ValidateMemoEntry()
{
    // The memo number is required. Recipient, designation and remarks may stay blank, but each
    // blank one has to be confirmed; the first No puts the focus in that box and ends the check
    // without asking about the rest.
    if (txtMN->text().trimmed().isEmpty()) {
        say(QStringLiteral("Memo receipt number is left blank."), ui::vbExclamation);
        return false;
    }
    const struct { QWidget* box; QString text; const char* question; } checks[] = {
        { txtRecipient, txtRecipient->text(), "Recipient is left blank. Do you still want to proceed?" },
        { txtDesignation, txtDesignation->text(), "Designation is left blank. Do you still want to proceed?" },
        { txtRemarks, txtRemarks->toPlainText(), "Remarks is left blank. Do you still want to proceed?" },
    };
    for (const auto& c : checks) {
        if (!c.text.trimmed().isEmpty())
            continue;
        if (say(QLatin1String(c.question), ui::vbYesNo | ui::vbQuestion) != ui::vbYes) {
            c.box->setFocus();
            return false;
        }
    }
    return true;
}

// Tells whether the typed number may be used for the report and department in the tags. Enter in
// the number box runs it early, cmdSave_Click before saving; a database error counts as a refusal.
bool frmMemoReceipt::CheckMemoNumber()
{
    const QString number = txtMN->text().trimmed();
    if (number.isEmpty())
        return true;  // the validation refuses an empty number before any save
    try {
        // The rows of this report and department are the ones the save
        // replaces: a receipt of several units keeps its number.
        if (!memoreceipt::numberTaken(*gConn, number, tagCANum, tagDepartmentID))
            return true;
    } catch (const std::exception& e) {
        say(errorText(e), ui::vbCritical);
        return false;
    }
    say(QStringLiteral("Memorandum receipt number ") + txtMN->text() + QStringLiteral(" already exist."),
        ui::vbExclamation);
    return false;
}

bool frmMemoReceipt::lineSelected()
{
    // Tests the tags rather than the boxes, because SaveMemoReceipt writes under the tags. A
    // report number typed as a filter without Enter sets no tag and is not enough.
    if (!tagCANum.trimmed().isEmpty() && !tagDepartmentID.trimmed().isEmpty())
        return true;
    say(QStringLiteral("Select the line of the receiving report and department first: press EDIT and "
                       "double-click the line in the list."),
        ui::vbExclamation);
    return false;
}

bool frmMemoReceipt::SaveMemoReceipt()
{
    // oldNumber is the number the selected line had when loaded, empty if no receipt was stored
    // for it, while number is what the box holds now.
    memoreceipt::Receipt r;
    r.number = txtMN->text();
    r.oldNumber = tagMN;
    r.rr = tagCANum;
    r.dept = tagDepartmentID;
    r.date = dtMemoDate->Value();
    r.recipientId = txtRecipientID->text();
    r.designation = txtDesignation->text();
    r.remarks = TrimTrailingNewLines(txtRemarks->toPlainText());
    r.userId = gEmployeeCode;
    try {
        // If save throws, the transaction goes out of scope uncommitted and nothing is kept. The
        // test given to commit can check the stored receipt against r.
        db::Transaction t(*gConn);
        memoreceipt::save(*gConn, r);
        t.commit([&r](db::Connection& c) { return memoreceipt::saved(c, r); });
    } catch (const memoreceipt::NumberTaken&) {
        // CheckMemoNumber has already passed, so here save itself found the number in use; the
        // entry stays open for another one.
        say(QStringLiteral("Memorandum receipt number ") + txtMN->text() + QStringLiteral(" already exist."),
            ui::vbExclamation);
        return false;
    } catch (const std::exception& e) {
        say(errorText(e), ui::vbCritical);
        return false;
    }
    say(QStringLiteral("Memorandum receipt has been successfully saved."), ui::vbInformation);
    return true;
}

void frmMemoReceipt::PrintMemoReceipt(const QString& rr, const QString& dept)
{
    ReportOutput how;
    how.caption = QStringLiteral("Memorandum Receipt for Equipment, Semi-expendable and Non-expendable Property");
    how.outsideAllowed = false;
    OutputReport(QStringLiteral("MR.rpt"),
                 { gCompanyName.toUpper(), gHospAddress, gEmployeeCode, QString(), QStringLiteral("7"), rr, dept,
                   QString() },
                 how);
}

void frmMemoReceipt::afterSave()
{
    // Clearing the boxes can reload the list and switch EDIT on, so entry is disabled and the grid
    // reset afterwards. The last load runs with blank filters; if it finds nothing, the empty grid
    // and the disabled buttons remain.
    ClearAllFields();
    ClearRowMarkers();
    DisableEntry();
    InitMemoGrid();
    Load_MemoReceipt();
}

// ---------------------------------------------------------------- buttons

void frmMemoReceipt::cmdEdit_Click()
{
    // PRINT stays off until selectLine enables it. Nothing is reloaded, so a receipt already
    // selected stays in the boxes and can be changed.
    cmdEdit->setEnabled(false);
    cmdPrint->setEnabled(false);
    cmdSave->setEnabled(true);
    cmdCancel->setEnabled(true);
    EnableEntry();
}

// Serves SAVE and, with print true, PRINT/SAVE. A failed check or save returns with the entry
// intact; only a successful save reaches the print and the reset.
void frmMemoReceipt::cmdSave_Click(bool print)
{
    if (!lineSelected())
        return;
    if (!ValidateMemoEntry()) {
        cmdPrint->setEnabled(false);
        return;
    }
    if (!CheckMemoNumber())
        return;
    // The keys the receipt was saved under, for its print.
    const QString rr = tagCANum.trimmed(), dept = tagDepartmentID.trimmed();
    if (!SaveMemoReceipt())
        return;
    // The button states set in both branches last only until afterSave, which disables all four
    // and enables EDIT if the new list has rows.
    if (print) {
        PrintMemoReceipt(rr, dept);
        cmdEdit->setEnabled(true);
        cmdPrint->setEnabled(false);
        cmdSave->setEnabled(false);
        cmdCancel->setEnabled(false);
        gridMemo->setCol(10);
    } else {
        for (QPushButton* b : { cmdSave, cmdPrint, cmdCancel, cmdEdit })
            b->setEnabled(false);
    }
    afterSave();
}

void frmMemoReceipt::cmdCancel_Click()
{
    // Drops the entry without asking, through the same reset as after a save.
    for (QPushButton* b : { cmdSave, cmdPrint, cmdCancel, cmdEdit })
        b->setEnabled(false);
    afterSave();
}

void frmMemoReceipt::cmdClose_Click()
{
    if (!IsEntryBlank() &&
        say(QStringLiteral("There is a pending entry. Do you want to close it now?"), ui::vbYesNo | ui::vbQuestion) !=
            ui::vbYes)
        return;
    // The asset look-up opens only once this form has agreed to unload; a refusal keeps the user
    // here.
    if (!Unload())
        return;
    openers::open(QStringLiteral("frmAssetManagerLookUp"), { { openers::kModal, false } });
}
