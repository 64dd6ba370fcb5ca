/*
 * Shows the account codes in a grid and lets the user add or edit one on a second tab page.
 * AccountMode steers the window: "2" while adding, "1" while editing, empty while the list is
 * shown. Editing copies the hidden and visible cells of the selected row into the boxes, and
 * saving validates them, writes in one transaction and reloads the grid. The tag series has its
 * own protection: on an edit, entering its box asks for confirmation, and a changed value is
 * compared with the stored one under a row lock before it is written.
 */
#include "masters/frmBuildAccount.h"

#include "foundation/column_limits.h"

#include "controls/flexgrid.h"
#include "db/dberror.h"
#include "foundation/clsCommon.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "logon/clsCurrentUser.h"
#include "masters/account_data.h"
#include "masters/codes.h"
#include "masters/masterframe.h"
#include "ui/entry.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/named.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const masters::OpenerRegistrar<frmBuildAccount> opener("frmBuildAccount");

// Grid columns in display order, with cCols as their count. The headings and widths in
// InitAccountGrid follow the same order, so a new column has to be added in all three places.
// LoadAccountList leaves cHidden and cHide empty.
enum Col { cHidden, cCode, cName, cLife, cStatus, cDeprMode, cHide, cSalvage, cCount, cNote, cNonDep, cCols };

QString message() { return QStringLiteral("Message"); }
} // namespace

frmBuildAccount::frmBuildAccount(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmBuildAccount"));
    workingValues(m_rememberedCode, m_loadedSeries, m_seriesUnlocked);
    setCaption(masters::frameCaption());

    RA_NAMED(lblTitle, QLabel, this)->setText(QStringLiteral("Account Codes Build File"));
    RA_NAMED(lblNote, QLabel, this)
        ->setText(QStringLiteral("The Build Account Code provides an option to add or edit account code. "
                                 "Please click on Save button to update the changes made."));
    RA_NAMED(tab3, QTabWidget, this);

    auto* listPage = new QWidget;
    RA_NAMED(gridAccount, controls::FlexGrid, listPage);
    RA_NAMED(cmdAdd, QPushButton, listPage)->setText(QStringLiteral("&Add"));
    RA_NAMED(cmdEdit, QPushButton, listPage)->setText(QStringLiteral("&Edit"));

    auto* entryPage = new QWidget;
    RA_NAMED(Frame1, QGroupBox, entryPage);
    RA_NAMED(txtAccountCode1, QLineEdit, Frame1);
    RA_NAMED(txtAccount1, QLineEdit, Frame1);
    RA_NAMED(txtLife, QLineEdit, Frame1);
    RA_NAMED(txtSalval, QLineEdit, Frame1);
    RA_NAMED(txtNote, QLineEdit, Frame1);
    RA_NAMED(chkActive1, QCheckBox, Frame1)->setText(QStringLiteral("Active?"));
    RA_NAMED(txtTagSeries, QLineEdit, Frame1);
    limitToColumns({ { txtAccountCode1, "tbFACategory", "CategoryID" }, { txtAccount1, "tbFACategory", "Category" } });
    RA_NAMED(chkNonDepreciable, QCheckBox, Frame1)->setText(QStringLiteral("Non-depreciable"));
    RA_NAMED(cmdSave, QPushButton, entryPage)->setText(QStringLiteral("&Save"));
    RA_NAMED(cmdCancel, QPushButton, entryPage)->setText(QStringLiteral("&Cancel"));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("Exit"));
    // Both calls use the controls made above, so they come last.
    layOut(listPage, entryPage);
    connectControls();
}

// Places the controls that the constructor made: heading, tab pages and Exit button from top to
// bottom, then the contents of each page, and last the tab order and window size.
void frmBuildAccount::layOut(QWidget* listPage, QWidget* entryPage)
{
    auto* root = new QVBoxLayout(this);
    root->addWidget(masters::headingBand(this, lblTitle, lblNote));
    masters::addFramePages(tab3, listPage, entryPage);
    root->addWidget(tab3, 1);
    auto* exitRow = new QHBoxLayout;
    exitRow->addStretch(1);
    exitRow->addWidget(cmdClose);
    root->addLayout(exitRow);

    auto* listBox = new QVBoxLayout(listPage);
    listBox->addWidget(gridAccount, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addStretch(1);
    listButtons->addWidget(cmdAdd);
    listButtons->addWidget(cmdEdit);
    listBox->addLayout(listButtons);

    auto* form = new QGridLayout(Frame1);
    int r = 0;
    // Adds a labelled line to the form, with an optional hint in the third column. It shares the
    // counter `r` with the check boxes, which carry their own captions and are placed directly.
    auto row = [&](const QString& label, QWidget* w, const QString& after = {}) {
        form->addWidget(new QLabel(label, Frame1), r, 0);
        form->addWidget(w, r, 1);
        if (!after.isEmpty())
            form->addWidget(new QLabel(after, Frame1), r, 2);
        ++r;
    };
    row(QStringLiteral("Account Code:"), txtAccountCode1);
    row(QStringLiteral("Account Name:"), txtAccount1);
    row(QStringLiteral("Useful Life:"), txtLife, QStringLiteral("(in years)"));
    row(QStringLiteral("Salvage (fraction):"), txtSalval);
    txtSalval->setToolTip(QStringLiteral("Straight line: the salvage as a fraction of each unit's cost (0.1 is 10 %). "
                                         "Declining balance: the salvage amount."));
    row(QStringLiteral("Note:"), txtNote);
    form->addWidget(chkActive1, r++, 1);
    row(QStringLiteral("Tag Series"), txtTagSeries, QStringLiteral("Property Tag / Barcode number series per account"));
    form->addWidget(chkNonDepreciable, r++, 1);
    form->setColumnStretch(1, 1);
    txtAccountCode1->setMaximumWidth(ui::twipsToPixelsX(2000));
    txtLife->setMaximumWidth(ui::twipsToPixelsX(1200));
    txtSalval->setMaximumWidth(ui::twipsToPixelsX(1500));
    txtTagSeries->setMaximumWidth(ui::twipsToPixelsX(1500));
    auto* entryBox = new QVBoxLayout(entryPage);
    entryBox->addWidget(Frame1);
    entryBox->addStretch(1);
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addStretch(1);
    entryButtons->addWidget(cmdSave);
    entryButtons->addWidget(cmdCancel);
    entryBox->addLayout(entryButtons);
    for (QPushButton* b : { cmdAdd, cmdEdit, cmdSave, cmdCancel, cmdClose }) {
        // Keeps Enter from clicking a button by default; the entry boxes handle that key in
        // eventFilter.
        b->setAutoDefault(false);
        b->setMinimumWidth(ui::twipsToPixelsX(1200));
    }
    // The order matters for Enter as well: in the code box it sends a Tab, and in the tag series
    // it moves to the next child, so both follow this chain.
    setTabOrder(txtAccountCode1, txtAccount1);
    setTabOrder(txtAccount1, txtLife);
    setTabOrder(txtLife, txtSalval);
    setTabOrder(txtSalval, txtNote);
    setTabOrder(txtNote, chkActive1);
    setTabOrder(chkActive1, txtTagSeries);
    setTabOrder(txtTagSeries, chkNonDepreciable);
    setTabOrder(chkNonDepreciable, cmdSave);
    resize(ui::twipsToPixelsX(11400), ui::twipsToPixelsY(7600));
}

void frmBuildAccount::connectControls()
{
    masters::capitalsWhenTyped(txtAccount1);
    masters::acceptTyped(txtLife, [](QChar c) { return c.isDigit() || c == QLatin1Char('.'); });
    masters::acceptTyped(txtTagSeries, [](QChar c) { return c.isDigit(); });
    // The typing filter sees only keys, while the validator also refuses pasted text that is not
    // all digits. An empty box is allowed.
    txtTagSeries->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), txtTagSeries));
    auto* entry = ui::EntryBehaviour::install(this, ui::EntryBehaviour::Highlight | ui::EntryBehaviour::ApostropheToBacktick);
    // The tag series has a focus rule of its own.
    txtTagSeries->removeEventFilter(entry);
    // Lets eventFilter see Enter in these boxes and the focus changes of the tag series. Qt calls
    // the filter installed last first, so the form gets the key before the entry behaviour does.
    for (QWidget* w : { static_cast<QWidget*>(txtAccountCode1), static_cast<QWidget*>(txtAccount1),
                        static_cast<QWidget*>(txtLife), static_cast<QWidget*>(txtSalval), static_cast<QWidget*>(txtNote),
                        static_cast<QWidget*>(txtTagSeries) })
        w->installEventFilter(this);
    // The condition is true while an entry is open. This is why the ways back to the list clear
    // AccountMode before they show the list page.
    masters::guardListPage(tab3, [this] { return AccountMode == QLatin1String("1") || AccountMode == QLatin1String("2"); },
                           cmdCancel);

    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // A double click and Enter in the grid take the same path as the Edit button. They also arrive
    // while that button is disabled, which cmdEdit_Click checks for.
    connect(gridAccount, &controls::FlexGrid::DblClick, this, [this] { cmdEdit_Click(); });
    connect(gridAccount, &controls::FlexGrid::KeyDown, this, [this](int key, int) {
        if (ui::isEnterKey(key))
            cmdEdit_Click();
    });
}

// ---------------------------------------------------------------- opening

void frmBuildAccount::Form_Load()
{
    CenterForm(this);
    // The window can be opened again, so values left from the last visit are dropped before the
    // list is loaded.
    m_rememberedCode.clear();
    m_loadedSeries.clear();
    AccountMode.clear();
    // Comes before the load, which only fills rows and relies on the columns and headings being
    // there.
    InitAccountGrid();
    LoadAccountList(QString());
    ClearAccountFields();
    DisableAccountFields();
    // A window opened again starts as its layout does.
    masters::offerList({ cmdAdd, cmdEdit, cmdSave, cmdCancel });
    masters::showListPage(tab3);
    masters::logView(QStringLiteral("Viewed Build Account Codes"));
}

void frmBuildAccount::Form_Unload() { AccountMode.clear(); }

void frmBuildAccount::InitAccountGrid()
{
    gridAccount->Clear();
    gridAccount->setFixedRows(1);
    gridAccount->setCols(cCols);
    // The heading and one blank row, which stays when there are no accounts.
    gridAccount->setRows(2);
    static const QStringList heads{ "", "Account Code", "Account", "Useful Life", "Status", "Depr Mode", "Hide",
                                    "Salvage Value", "Property Count", "Note", "NonDepreciable" };
    // A width of 0 hides a column. The hidden ones still matter, because cmdEdit_Click reads the
    // salvage and note from them.
    static const int widths[cCols] = { 0, 2000, 4500, 1500, 1000, 0, 0, 0, 1500, 0, 0 };
    for (int c = 0; c < cCols; ++c) {
        gridAccount->setTextMatrix(0, c, heads[c]);
        gridAccount->setColWidth(c, widths[c]);
        gridAccount->setColAlignment(c, c == cName ? controls::FlexGrid::flexAlignLeftCenter
                                                   : controls::FlexGrid::flexAlignCenterCenter);
    }
    masters::setGridRowHeight(gridAccount);
    gridAccount->setSelectionMode(controls::FlexGrid::flexSelectionByRow);
}

// Fills the grid from the accounts that match `text`; an empty text is what the window itself
// passes. Rows are written as they are read, so a failure part way leaves the earlier ones in
// place under the error message.
void frmBuildAccount::LoadAccountList(const QString& text)
{
    try {
        db::Recordset rs = masters::accountList(*gConn, text);
        // Returns before resizing, so the grid stays as InitAccountGrid left it.
        if (rs.recordCount() == 0)
            return;
        // One extra row for the headings; the data starts at row 1.
        gridAccount->setRows(rs.recordCount() + 1);
        int r = 1;
        for (; !rs.eof(); rs.moveNext(), ++r) {
            const QString life = masters::plainNumber(rs.field("Life"));
            // Trimmed, because this cell later becomes the key of the update.
            gridAccount->setTextMatrix(r, cCode, rs.field("AccountCode").text().trimmed());
            gridAccount->setTextMatrix(r, cName, rs.field("Account").text());
            // A life of zero is shown as blank; otherwise trailing zeros are dropped, so "10.0000"
            // appears as "10".
            gridAccount->setTextMatrix(r, cLife, rs.field("Life").toCurrency() == db::Currency() ? QString() : life);
            // cmdEdit_Click compares this cell with the word "Active" to set the check box, so the
            // two texts must stay alike.
            gridAccount->setTextMatrix(r, cStatus, rs.field("Active").toBool() ? QStringLiteral("Active")
                                                                                : QStringLiteral("Inactive"));
            gridAccount->setTextMatrix(r, cDeprMode, rs.field("DepRMode").text());
            gridAccount->setTextMatrix(r, cSalvage, masters::shownSalvage(rs.field("salval"), rs.field("DepRMode").text()));
            gridAccount->setTextMatrix(r, cCount, rs.field("PropertyCount").text());
            gridAccount->setTextMatrix(r, cNote, rs.field("note").text());
            gridAccount->setTextMatrix(r, cNonDep, rs.field("NonDepreciable").text());
        }
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
    }
}

void frmBuildAccount::ClearAccountFields()
{
    for (QLineEdit* b : { txtAccountCode1, txtAccount1, txtLife, txtSalval, txtNote, txtTagSeries })
        b->clear();
    chkActive1->setChecked(false);
    chkNonDepreciable->setChecked(false);
}

// The note, the tag series and the non-depreciable box are not switched here, nor in
// EnableAccountFields.
void frmBuildAccount::DisableAccountFields()
{
    for (QWidget* w : { static_cast<QWidget*>(txtAccountCode1), static_cast<QWidget*>(txtAccount1),
                        static_cast<QWidget*>(txtLife), static_cast<QWidget*>(txtSalval), static_cast<QWidget*>(chkActive1) })
        w->setEnabled(false);
}

void frmBuildAccount::EnableAccountFields()
{
    for (QWidget* w : { static_cast<QWidget*>(txtAccountCode1), static_cast<QWidget*>(txtAccount1),
                        static_cast<QWidget*>(txtLife), static_cast<QWidget*>(txtSalval), static_cast<QWidget*>(chkActive1) })
        w->setEnabled(true);
}

// ---------------------------------------------------------------- commands

void frmBuildAccount::cmdAdd_Click()
{
    masters::showEntryPage(tab3);
    // Mode "2" makes cmdSave_Click insert, and it also lets the tag series be entered without
    // confirmation.
    AccountMode = QStringLiteral("2");
    // The code box must be enabled before it can take the focus below.
    EnableAccountFields();
    ClearAccountFields();
    cmdAdd->setEnabled(false);
    cmdSave->setEnabled(true);
    cmdCancel->setEnabled(true);
    txtAccountCode1->setFocus();
    // New accounts start active. This has to follow ClearAccountFields, which unticks the box.
    chkActive1->setChecked(true);
}

void frmBuildAccount::cmdEdit_Click()
{
    // The grid calls this directly, past the disabled button, so the state is tested here;
    // otherwise a second call would overwrite what the user has typed.
    if (!cmdEdit->isEnabled())
        return;
    AccountMode = QStringLiteral("1");
    cmdEdit->setEnabled(false);
    cmdAdd->setEnabled(false);
    cmdSave->setEnabled(true);
    cmdCancel->setEnabled(true);
    for (QWidget* w : { static_cast<QWidget*>(txtAccount1), static_cast<QWidget*>(txtLife),
                        static_cast<QWidget*>(txtSalval), static_cast<QWidget*>(chkActive1) })
        w->setEnabled(true);
    // The code identifies the row to update, so it cannot be changed during an edit.
    txtAccountCode1->setEnabled(false);

    const int r = gridAccount->Row();
    // Without a data row selected every box comes up empty, instead of showing the headings.
    auto cell = [&](int c) { return r >= 1 ? gridAccount->TextMatrix(r, c) : QString(); };
    txtAccountCode1->setText(cell(cCode).trimmed());
    m_rememberedCode = txtAccountCode1->text();
    txtAccount1->setText(cell(cName).trimmed());
    txtLife->setText(cell(cLife));
    chkActive1->setChecked(cell(cStatus) == QLatin1String("Active"));
    txtSalval->setText(cell(cSalvage));
    txtTagSeries->setText(cell(cCount));
    // Kept trimmed, as both later comparisons trim the box: a difference from this value is what
    // marks the series as changed by the user.
    m_loadedSeries = txtTagSeries->text().trimmed();
    txtNote->setText(cell(cNote));
    const QString nonDep = cell(cNonDep).trimmed();
    // Empty and "0" mean depreciable; any other text, such as "1", ticks the box.
    chkNonDepreciable->setChecked(!nonDep.isEmpty() && nonDep != QLatin1String("0"));

    masters::showEntryPage(tab3);
    if (txtAccount1->isEnabled())
        txtAccount1->setFocus();
    masters::logView(QStringLiteral("Viewed Build Account Codes : ") + txtAccountCode1->text() + QStringLiteral("-")
                + txtAccount1->text());
}

// Checks the boxes in turn and stops at the first refusal, so the user sees one message at a time.
// Both saves call it before they open their transaction, so no lock is held while a message waits.
bool frmBuildAccount::ValidateAccountEntry()
{
    const QString code = txtAccountCode1->text().trimmed();
    if (code.isEmpty()) {
        ui::MsgBox(QStringLiteral("Account Code is left blank."), ui::vbExclamation, message());
        return false;
    }
    if (!m_rememberedCode.isEmpty() && m_rememberedCode != code && masters::accountExists(*gConn, code)) {
        ui::MsgBox(QStringLiteral("Account Code Exist."), ui::vbCritical, masters::frameCaption());
        txtAccountCode1->setFocus();
        return false;
    }
    // Life and salvage value are numbers kept with the decimals typed, up to
    // four (a salvage fraction such as 0.125 stays 0.125); more decimals, text
    // or a negative are refused, naming the box. The straight line reads the
    // salvage as a fraction of the cost, so 1 or more is refused there.
    return ui::numberIn(txtLife->text(), QStringLiteral("Useful Life"), masters::lifeRule(), txtLife, message()) &&
           ui::numberIn(txtSalval->text(), QStringLiteral("Salvage Value"),
                        masters::salvageRule(m_rememberedCode.isEmpty() ? QString()
                                                                        : masters::accountScheme(*gConn, m_rememberedCode)),
                        txtSalval, message());
}

namespace {
masters::Account accountOf(const frmBuildAccount& f)
{
    masters::Account a;
    a.code = f.txtAccountCode1->text();
    a.name = f.txtAccount1->text();
    // The numbers as read (ValidateAccountEntry refused what is none):
    // "1,000" is stored as 1000, never as its text; blank stays blank.
    const auto number = [](const QString& text, const ui::NumberRule& rule) {
        // Text that cannot be read as a number is passed on unchanged.
        const auto v = ui::readNumber(text, rule).value;
        return text.trimmed().isEmpty() || !v ? text : v->toPlainString();
    };
    a.life = number(f.txtLife->text(), masters::lifeRule());
    // The plain fraction rule is enough here: salvageRule starts from it and at most lowers the
    // maximum, so a value accepted by the check is also read here.
    a.salvage = number(f.txtSalval->text(), ui::fractionRule());
    a.note = f.txtNote->text();
    a.series = f.txtTagSeries->text();
    a.active = f.chkActive1->isChecked();
    a.nonDepreciable = f.chkNonDepreciable->isChecked();
    return a;
}
} // namespace

void frmBuildAccount::InsertAccount() { masters::insertAccount(*gConn, accountOf(*this)); }

// Returns the rows written, where 0 means the account is gone. Suppose the series was loaded as
// 120 and another workstation has since raised it to 121: with the box untouched, an empty series
// is sent and 121 stays, whereas sending 120 would hand out 121 a second time.
int frmBuildAccount::UpdateAccount()
{
    masters::Account a = accountOf(*this);
    // The series is written only when the user changed it, so numbers taken
    // by other workstations since it was loaded are not issued again.
    if (a.series.trimmed() == m_loadedSeries)
        a.series.clear();
    return masters::updateAccount(*gConn, a);
}

void frmBuildAccount::cmdSave_Click()
{
    try {
        // The log entry is written before the entry is checked, so a refused save is logged too.
        // If the log cannot be written, nothing is saved.
        SaveUserLog(QStringLiteral("Save & Editted Account Codes : ") + txtAccountCode1->text().trimmed()
                    + QStringLiteral("-") + txtAccount1->text());
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
        return;
    }
    // Stays false after a refusal or a failure, which keeps the entry page open with what was
    // typed.
    bool saved = false;
    if (AccountMode == QLatin1String("1"))
        saved = SaveEditedAccount();
    else if (AccountMode == QLatin1String("2"))
        saved = SaveNewAccount();
    if (saved)
        backToList();
}

bool frmBuildAccount::SaveEditedAccount()
{
    if (!ValidateAccountEntry())
        return false;
    const QString code = txtAccountCode1->text().trimmed();
    // A refusal is only noted inside the transaction and shown after the block ends, so the row is
    // not held while the message box waits for the user.
    QString refusal;
    int refusalStyle = ui::vbExclamation;
    try {
        db::Transaction t(*gConn);
        const QString series = txtTagSeries->text().trimmed();
        if (series != m_loadedSeries) {
            // Read inside the transaction, which holds the account's row, so no number can be
            // taken between this comparison and the update.
            const std::optional<qint64> stored = masters::storedAccountSeries(*gConn, code);
            // With 125 stored, 122 or an emptied box is refused, while 125 and 130 are accepted. A
            // lower value would issue tags that are already in use. When the account has no row,
            // the check is passed over and the update below reports it.
            if (stored && (series.isEmpty() || series.toLongLong() < *stored))
                refusal = QStringLiteral("Cannot assign value lesser than value loaded.");
        }
        // The update does not run once the series has been refused. Zero rows written means the
        // account was removed since the list was loaded.
        if (refusal.isEmpty() && UpdateAccount() == 0) {
            refusal = QStringLiteral("Account code ") + code + QStringLiteral(" does not exist.");
            refusalStyle = ui::vbCritical;
        }
        // Any refusal skips the commit.
        if (refusal.isEmpty())
            t.commit();
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("Error updating account code: %1"), ui::vbCritical, ui::appTitle());
        return false;
    }
    if (!refusal.isEmpty()) {
        ui::MsgBox(refusal, refusalStyle, message());
        return false;
    }
    ui::MsgBox(QStringLiteral("Account code has been successfully updated."), ui::vbInformation, message());
    return true;
}

// Adds the account if its code is still free. A duplicate can show up in two ways, by the look-up
// under the lock or by a failed insert, and both end in the same message.
bool frmBuildAccount::SaveNewAccount()
{
    if (!ValidateAccountEntry())
        return false;
    const QString code = txtAccountCode1->text().trimmed();
    bool taken = false;
    try {
        db::Transaction t(*gConn);
        // Taken before the look-up, so two workstations adding the same code go one after the
        // other and the second finds the first one's row.
        masters::lockCodes(*gConn, QStringLiteral("tbFACategory"));
        taken = masters::accountExists(*gConn, code);
        if (!taken) {
            InsertAccount();
            t.commit();
        }
    } catch (const std::exception& e) {
        // The look-up is handed over to tell a duplicate from other failures. When the helper
        // returns true, the code is treated as taken; otherwise the save simply ends.
        if (!masters::storedMeanwhile(e, [&code] { return masters::accountExists(*gConn, code); },
                                      QStringLiteral("Error saving account code: %1"), ui::vbCritical, ui::appTitle()))
            return false;
        taken = true;
    }
    if (taken) {
        ui::MsgBox(QStringLiteral("Account code ") + code + QStringLiteral(" already exist."), ui::vbExclamation, message());
        return false;
    }
    ui::MsgBox(QStringLiteral("Account code has been successfully saved."), ui::vbInformation, message());
    return true;
}

void frmBuildAccount::backToList()
{
    // Resets the grid to its blank form before the reload, so no old rows remain if the load
    // brings none or fails.
    InitAccountGrid();
    ClearAccountFields();
    LoadAccountList(QString());
    masters::offerList({ cmdAdd, cmdEdit, cmdSave, cmdCancel });
    // Cleared before the list page is shown, so that the guard on the tabs no longer sees an open
    // entry.
    AccountMode.clear();
    masters::showListPage(tab3);
}

void frmBuildAccount::cmdCancel_Click()
{
    // Nothing has been written, so the list is not loaded again; only the boxes and buttons go
    // back.
    ClearAccountFields();
    masters::offerList({ cmdAdd, cmdEdit, cmdSave, cmdCancel });
    DisableAccountFields();
    AccountMode.clear();
    masters::showListPage(tab3);
}

void frmBuildAccount::cmdClose_Click()
{
    AccountMode.clear();
    Unload();
}

// ---------------------------------------------------------------- keys and focus

void frmBuildAccount::txtTagSeries_GotFocus()
{
    // A new account has no issued tags yet, so its series needs no confirmation.
    if (AccountMode == QLatin1String("2"))
        return;
    // With no user object the answer counts as refused.
    const bool confirmed = gUser && gUser->checkusersettings();
    if (confirmed) {
        // Set before the focus is put back, because eventFilter would otherwise take the returning
        // focus for a new visit and ask again.
        m_seriesUnlocked = true;
        HighlightTextBox(txtTagSeries);
        txtTagSeries->setFocus();
    } else {
        m_seriesUnlocked = false;
        // Moves the user out of the box, so the series cannot be typed without confirmation.
        txtAccount1->setFocus();
    }
}

// Handles two things: the visits to the tag series, which ask for confirmation on entry and lock
// again on leaving, and Enter, which moves through the boxes. Returning true consumes the key;
// everything else goes on to the base form.
bool frmBuildAccount::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtTagSeries) {
        if (event->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Back from the password prompt or another window: not a new visit.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !m_seriesUnlocked)
                QTimer::singleShot(0, this, [this] {
                    // Runs after the focus change has finished, since a prompt opened in the
                    // middle of it would disturb the focus. By then the user may have moved on,
                    // hence the test.
                    if (txtTagSeries->hasFocus())
                        txtTagSeries_GotFocus();
                });
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Only a real departure locks the series again. The prompt itself takes the focus by
            // activating another window, and that must not undo the confirmation.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                m_seriesUnlocked = false;
                ui::setBackColor(txtTagSeries, 0xFFFFFF);
            }
        }
    }
    if (event->type() != QEvent::KeyPress)
        return ui::Form::eventFilter(watched, event);
    auto* ke = static_cast<QKeyEvent*>(event);
    // Key_Enter is the one on the numeric keypad.
    if (ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter)
        return ui::Form::eventFilter(watched, event);
    if (watched == txtAccountCode1) {
        // A blank code keeps the focus in the box; otherwise a Tab leads to the account name.
        if (txtAccountCode1->text().trimmed().isEmpty())
            ui::MsgBox(QStringLiteral("Account code is left blank."), ui::vbExclamation, message());
        else
            gCommon().Sendkeys(QStringLiteral("{TAB}"));
        return true;
    }
    if (watched == txtAccount1) {
        if (txtAccount1->text().trimmed().isEmpty())
            ui::MsgBox(QStringLiteral("Account name is left blank."), ui::vbExclamation, message());
        else
            txtLife->setFocus();
        return true;
    }
    if (watched == txtLife) {
        txtSalval->setFocus();
        return true;
    }
    if (watched == txtSalval) {
        txtNote->setFocus();
        return true;
    }
    if (watched == txtNote) {
        // Goes straight to Save and passes over the active box, the tag series and the
        // non-depreciable box, so the usual path never triggers the confirmation.
        cmdSave->setFocus();
        return true;
    }
    if (watched == txtTagSeries) {
        // Follows the tab order to the non-depreciable box.
        focusNextChild();
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}
