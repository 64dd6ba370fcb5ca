/*
 * Edits one user's access rights on the User tab and the program-wide settings on the System tab.
 * The System tab stays hidden until the reserved user ID is entered, and its settings until the
 * administrator code is verified. Loading keeps what it read in the m_loaded members; saving
 * compares most System controls with them, gathers the result in a ProgramChanges, checks it,
 * stores it in one transaction and then refreshes those members. m_shownUserId records whose ticks
 * are on the screen, so that rights are not saved for another user.
 */
#include "shell/frmUserSettings.h"

#include "controls/checklistview.h"
#include "controls/gridentry.h"
#include "db/connection.h"
#include "db/currency.h"
#include "foundation/clsAssetManager.h"
#include "foundation/column_limits.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Main.h"
#include "foundation/openers.h"
#include "logon/passwordhash.h"
#include "masters/account_data.h"
#include "shell/mdiRidovAdedu.h"
#include "shell/settings_data.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/keystate.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/named.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

openers::Registrar opener(QStringLiteral("frmUserSettings"), [](const QVariantMap& args) {
    // Each opening starts afresh (the System tab hidden, no user chosen):
    // the window layer puts it back as laid out when it closes.
    frmUserSettings& f = frmUserSettings::instance();
    // Modal unless the caller passes Modal as false; in that case the window opens inside the main
    // window's area.
    if (args.value(QStringLiteral("Modal"), true).toBool()) {
        f.showModal();
    } else {
        f.showModeless(openers::mdiArea());
    }
});

// The program setting whose value the department and section look-ups take.
const char* const kLookUpSetting = "16";

// Put between a classification's name and its code in the combo, so that the code lies far to the
// right, out of sight. chosenClassification cuts it off the end again.
const QString kBlanks = QString(1000, QLatin1Char(' '));
const char* const kCapsLockTip = "         CAPSLOCK IS ON.                 ";

QString errorText(const std::exception& e) { return ui::failureText(e); }

// A whole number of at least 0 typed into a series box or cell.
std::optional<qint64> seriesNumber(const QString& text)
{
    // toLongLong clears ok for blank text, decimals, letters and numbers beyond 64 bits. So " 42 "
    // gives 42, "4.5" and "" give nothing, and "-1" is read but turned away by the test for n >=
    // 0.
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok && n >= 0 ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

frmUserSettings::frmUserSettings()
{
    setObjectName(QStringLiteral("frmUserSettings"));
    workingValues(m_shownUserId, m_loadedAccounts, m_loadedSettingValue, m_hasSettingValue, m_loadedSeparator, m_loadedSeriesLength);
    setCaption(QStringLiteral("User & System Settings"));

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    mnuSetting = menuBar->addMenu(QStringLiteral("Edit"));
    mnuSetting->setObjectName(QStringLiteral("mnuSetting"));
    mnuBuild = mnuSetting->addAction(QStringLiteral("Build Add/Edit Access Types"));
    mnuBuild->setObjectName(QStringLiteral("mnuBuild"));

    RA_NAMED(TabSetting, QTabWidget, this);
    // The order fixes the tab numbers: cmdSave_Click and TabSetting_Click take 0 for User and 1
    // for System.
    TabSetting->addTab(buildUserTab(), QStringLiteral("User"));
    TabSetting->addTab(buildSystemTab(), QStringLiteral("System"));
    // Shown again by txtUserID_Validate when the reserved ID is entered.
    TabSetting->setTabVisible(1, false);
    RA_NAMED(cmdSave, QPushButton, this)->setText(QStringLiteral("&Save"));
    RA_NAMED(cmdExit, QPushButton, this)->setText(QStringLiteral("&Close"));
    // cmdEmp is created by buildUserTab, so this loop has to come after the tabs are built.
    for (QPushButton* b : { cmdSave, cmdExit, cmdEmp })
        b->setAutoDefault(false);

    auto* lay = new QVBoxLayout(this);
    lay->setMenuBar(menuBar);
    lay->addWidget(TabSetting, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    lay->addLayout(buttons);
    cmdEmp->setMaximumWidth(ui::twipsToPixelsX(450));
    setMinimumSize(ui::twipsToPixelsX(10500), ui::twipsToPixelsY(7600));
    resize(ui::twipsToPixelsX(11500), ui::twipsToPixelsY(8200));

    // These boxes share the one eventFilter, which tells them apart by pointer; a box without this
    // call gets no special keys or focus colours.
    txtUserID->installEventFilter(this);
    txtAdminPass->installEventFilter(this);
    txtRR->installEventFilter(this);
    for (QLineEdit* t : txtFields)
        t->installEventFilter(this);
    connect(cmdEmp, &QPushButton::clicked, this, [this] { cmdEmp_Click(); });
    // activated reports only the user's own choice, so refilling the combo in LoadClassifications
    // does not reload the rights.
    connect(cmbClassification, &QComboBox::activated, this, [this](int) { cmbClassification_Click(); });
    connect(optCheck[0], &QRadioButton::clicked, this, [this] { lvwAccess->setAllChecked(true); });
    connect(optCheck[1], &QRadioButton::clicked, this, [this] { lvwAccess->setAllChecked(false); });
    // Ticks mean something only for a user who has been looked up: a click while the ID or the
    // name is blank switches the list off.
    connect(lvwAccess, &controls::CheckListView::Click, this, [this] {
        lvwAccess->setEnabled(!txtUserID->text().trimmed().isEmpty() && !txtUser->text().trimmed().isEmpty());
    });
    // Connected after the tabs are added, because adding the first tab already emits
    // currentChanged, and TabSetting_Click would then run in the constructor.
    connect(TabSetting, &QTabWidget::currentChanged, this, [this](int tab) { TabSetting_Click(tab); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { Unload(); });
}

// Builds the page where a user is looked up and ticked. The page has no parent yet; addTab hands
// it to the tab widget, which owns it from then on.
QWidget* frmUserSettings::buildUserTab()
{
    auto* page = new QWidget;
    RA_NAMED(txtUserID, QLineEdit, page);
    RA_NAMED(cmdEmp, QPushButton, page)->setText(QStringLiteral("..."));
    RA_NAMED(txtUser, QLineEdit, page)->setReadOnly(true);
    // The name comes only from a look-up, so the box is skipped in the tab order.
    txtUser->setFocusPolicy(Qt::NoFocus);
    RA_NAMED(cmbClassification, QComboBox, page);
    RA_NAMED(lvwAccess, controls::CheckListView, page);
    optCheck[0] = ui::named<QRadioButton>(page, "optCheck(0)");
    optCheck[0]->setText(QStringLiteral("Check All"));
    optCheck[1] = ui::named<QRadioButton>(page, "optCheck(1)");
    optCheck[1]->setText(QStringLiteral("Uncheck All"));
    const QString tip = QStringLiteral("CLASSIFIED BY TRANSACTION / PROGRAM PROCESS. ");
    auto* lblClass = new QLabel(QStringLiteral("Classification"), page);
    lblClass->setToolTip(tip);
    auto* lblRights = new QLabel(QStringLiteral("Access Rights"), page);
    lblRights->setToolTip(tip);

    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("Search User"), page), 0, 0);
    grid->addWidget(txtUserID, 0, 1);
    grid->addWidget(cmdEmp, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("User"), page), 1, 0);
    grid->addWidget(txtUser, 1, 1, 1, 2);
    grid->addWidget(lblClass, 2, 0);
    grid->addWidget(cmbClassification, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Select a Right CLASSIFICATION to VIEW or EDIT Access Rights"), page), 3, 1, 1, 2);
    grid->addWidget(lblRights, 4, 0, Qt::AlignTop);
    grid->addWidget(lvwAccess, 4, 1, 1, 2);
    auto* opts = new QHBoxLayout;
    opts->addWidget(optCheck[0]);
    opts->addWidget(optCheck[1]);
    opts->addStretch(1);
    grid->addLayout(opts, 5, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    return page;
}

QWidget* frmUserSettings::buildMainSettingsTab()
{
    // Main: the program switches.
    auto* mainTab = new QWidget;
    RA_NAMED(lvwPrgrmFeat, controls::CheckListView, mainTab);
    RA_NAMED(txtSettingValue, QLineEdit, mainTab);
    // Ties the box to the database column that its value is saved in.
    limitToColumns({ { txtSettingValue, "tbProgramSetting", "settingCode" } });
    txtSettingValue->setMaximumWidth(ui::twipsToPixelsX(1500));
    auto* mainLay = new QVBoxLayout(mainTab);
    mainLay->addWidget(lvwPrgrmFeat, 1);
    auto* valueLine = new QHBoxLayout;
    valueLine->addWidget(new QLabel(QStringLiteral("Department look-up value :"), mainTab));
    valueLine->addWidget(txtSettingValue);
    valueLine->addStretch(1);
    mainLay->addLayout(valueLine);
    return mainTab;
}

QGroupBox* frmUserSettings::buildTagFrame(QWidget* parent)
{
    auto* tagFrame = new QGroupBox(QStringLiteral("Property Tag Setting"), parent);
    RA_NAMED(cmbSymbology, QComboBox, tagFrame);
    auto* formatFrame = new QGroupBox(QStringLiteral("Format"), tagFrame);
    auto* formatLay = new QHBoxLayout(formatFrame);
    // Six positions of the property tag, left to right. They are read-only because a field is
    // picked from a list by txtFields_Enter and not typed.
    for (int i = 0; i < 6; ++i) {
        // The byte array from toLatin1 is a temporary that lives until the end of this statement;
        // its pointer may be used within the call but not kept.
        txtFields[i] = ui::named<QLineEdit>(formatFrame, QStringLiteral("txtFields(%1)").arg(i).toLatin1().constData());
        txtFields[i]->setReadOnly(true);
        txtFields[i]->setMaximumWidth(ui::twipsToPixelsX(600));
        formatLay->addWidget(txtFields[i]);
    }
    RA_NAMED(txtTagSeparator, QLineEdit, tagFrame);
    txtTagSeparator->setMaximumWidth(ui::twipsToPixelsX(800));
    RA_NAMED(txtSeriesLength, QLineEdit, tagFrame);
    txtSeriesLength->setMaximumWidth(ui::twipsToPixelsX(800));
    auto* lookLine = new QHBoxLayout;
    lookLine->addWidget(new QLabel(QStringLiteral("Separator :"), tagFrame));
    lookLine->addWidget(txtTagSeparator);
    lookLine->addWidget(new QLabel(QStringLiteral("Series Length :"), tagFrame));
    lookLine->addWidget(txtSeriesLength);
    lookLine->addStretch(1);
    RA_NAMED(grdAcctCodeSetting, controls::GridEntry, tagFrame);
    auto* tagLay = new QGridLayout(tagFrame);
    tagLay->addWidget(new QLabel(QStringLiteral("Symbology"), tagFrame), 0, 0);
    tagLay->addWidget(cmbSymbology, 0, 1);
    tagLay->addWidget(formatFrame, 1, 0, 1, 2);
    tagLay->addLayout(lookLine, 2, 0, 1, 2);
    tagLay->addWidget(grdAcctCodeSetting, 3, 0, 1, 2);
    return tagFrame;
}

QWidget* frmUserSettings::buildOtherSettingsTab()
{
    // Other: the property tag, the format and the account series. The
    // ledger, build-file and counting choices are shown only.
    auto* otherTab = new QWidget;
    QGroupBox* tagFrame = buildTagFrame(otherTab);
    auto* ledger = new QGroupBox(QStringLiteral("Edit Fields at Ledger"), otherTab);
    auto* ledgerLay = new QVBoxLayout(ledger);
    // These boxes are not kept in members, and no load or save in this form touches them.
    for (const char* t : { "Invoice Number", "RR Num", "Unit Cost", "ReceivingNum", "Quantity", "ItemCode", "DateAcquired" })
        ledgerLay->addWidget(new QCheckBox(QString::fromLatin1(t), ledger));
    auto* buildFiles = new QGroupBox(QStringLiteral("Build Files"), otherTab);
    auto* buildLay = new QVBoxLayout(buildFiles);
    auto* deptDb = new QGroupBox(QStringLiteral("Department DB"), buildFiles);
    auto* deptLay = new QHBoxLayout(deptDb);
    deptLay->addWidget(new QRadioButton(QStringLiteral("ACCOUNTING"), deptDb));
    deptLay->addWidget(new QRadioButton(QStringLiteral("PAYROLL"), deptDb));
    auto* suppDb = new QGroupBox(QStringLiteral("Supplier DB"), buildFiles);
    auto* suppLay = new QHBoxLayout(suppDb);
    suppLay->addWidget(new QRadioButton(QStringLiteral("ACCOUNTING"), suppDb));
    suppLay->addWidget(new QRadioButton(QStringLiteral("INVENTORY"), suppDb));
    buildLay->addWidget(deptDb);
    buildLay->addWidget(suppDb);
    auto* counting = new QWidget(otherTab);
    auto* countLay = new QVBoxLayout(counting);
    countLay->addWidget(new QRadioButton(QStringLiteral("By account code counting"), counting));
    countLay->addWidget(new QRadioButton(QStringLiteral("General Count"), counting));
    countLay->addWidget(new QLineEdit(counting));
    auto* reports = new QGroupBox(QStringLiteral("Reports"), otherTab);
    (new QVBoxLayout(reports))->addWidget(new QListWidget(reports));
    auto* otherLay = new QGridLayout(otherTab);
    otherLay->addWidget(tagFrame, 0, 0, 3, 1);
    otherLay->addWidget(ledger, 0, 1);
    otherLay->addWidget(buildFiles, 1, 1);
    otherLay->addWidget(counting, 2, 1);
    otherLay->addWidget(reports, 0, 2, 3, 1);
    otherLay->setColumnStretch(0, 1);
    return otherTab;
}

QWidget* frmUserSettings::buildSequencesTab()
{
    // Sequences: the four document series.
    auto* seqTab = new QWidget;
    RA_NAMED(txtPR, QLineEdit, seqTab);
    RA_NAMED(txtPO, QLineEdit, seqTab);
    RA_NAMED(txtRR, QLineEdit, seqTab);
    RA_NAMED(txtJO, QLineEdit, seqTab);
    auto* seqLay = new QGridLayout(seqTab);
    const QPair<const char*, QLineEdit*> boxes[] = { { "Purchase Request :", txtPR }, { "Purchase Order :", txtPO },
                                                     { "Receiving :", txtRR }, { "Job Order :", txtJO } };
    // The label takes the row and the box then moves it on, so the loop leaves row at 4. The
    // stretch goes to that empty row and keeps the four boxes together at the top.
    int row = 0;
    for (const auto& b : boxes) {
        seqLay->addWidget(new QLabel(QString::fromLatin1(b.first), seqTab), row, 0);
        seqLay->addWidget(b.second, row++, 1);
    }
    seqLay->setRowStretch(row, 1);
    seqLay->setColumnStretch(2, 1);
    return seqTab;
}

// Puts the code box above a frame with four inner tabs. Form_Load hides the frame, and
// txtAdminPass_Enter shows it.
QWidget* frmUserSettings::buildSystemTab()
{
    auto* page = new QWidget;
    RA_NAMED(txtAdminPass, QLineEdit, page)->setEchoMode(QLineEdit::Password);
    txtAdminPass->setToolTip(QStringLiteral("Please enter administrator's code for program settings."));
    RA_NAMED(lblAdminPass, QLabel, page)->setText(QStringLiteral("Administrator code (Enter):"));
    lblAdminPass->setBuddy(txtAdminPass);
    RA_NAMED(fraProgSetting, QGroupBox, page);
    RA_NAMED(tabProgSetting, QTabWidget, fraProgSetting);
    // Each builder returns a page without a parent, except that named boxes already sit inside it;
    // addTab below takes the pages over.
    QWidget* mainTab = buildMainSettingsTab();
    QWidget* otherTab = buildOtherSettingsTab();
    QWidget* seqTab = buildSequencesTab();
    auto* enabTab = new QWidget;
    auto* enabLay = new QVBoxLayout(enabTab);
    enabLay->addWidget(new QCheckBox(QStringLiteral("Auto generate property number"), enabTab));
    enabLay->addStretch(1);

    tabProgSetting->addTab(mainTab, QStringLiteral("Main"));
    tabProgSetting->addTab(otherTab, QStringLiteral("Other"));
    tabProgSetting->addTab(seqTab, QStringLiteral("Sequences"));
    tabProgSetting->addTab(enabTab, QStringLiteral("Enabilites"));
    (new QVBoxLayout(fraProgSetting))->addWidget(tabProgSetting);

    auto* lay = new QVBoxLayout(page);
    auto* codeLine = new QHBoxLayout;
    codeLine->addWidget(lblAdminPass);
    codeLine->addWidget(txtAdminPass);
    codeLine->addStretch(1);
    lay->addLayout(codeLine);
    lay->addWidget(fraProgSetting, 1);
    return page;
}

// Gives the code hidden at the end of the chosen entry, or an empty text when nothing is chosen. A
// name with code 7 ends in a blank and "7", which trims to "7"; code 12 gives "12". Cutting two
// characters means that codes may have at most two digits.
QString frmUserSettings::chosenClassification() const
{
    return cmbClassification->currentIndex() < 0 ? QStringLiteral("") : cmbClassification->currentText().right(2).trimmed();
}

// Loads the lists and values of both tabs, then sets the starting state, in which a user has to be
// found first. The account grid is prepared before LoadAccountSeries fills it.
void frmUserSettings::Form_Load()
{
    try {
        lvwAccess->setColumn(QString(), 10000);
        lvwPrgrmFeat->setColumn(QString(), 10000);
        prepareAccountGrid();
        LoadProgramSwitches();
        // Nothing is chosen in the combo at this point, so the access types are asked for with an
        // empty classification.
        LoadAccessTypes(chosenClassification());
        LoadAccountSeries();
        LoadDocumentSeries();
        LoadPropertyTagFormat();
        LoadPropertyNumberLook();
        LoadClassifications();
        cmbSymbology->addItems({ QStringLiteral("code39"), QStringLiteral("code128") });
        cmbSymbology->setCurrentIndex(0);
        // Switched on by txtUserID_Validate once a user has been found.
        cmbClassification->setEnabled(false);
        fraProgSetting->hide();
        fraProgSetting->setEnabled(false);
        cmdSave->setEnabled(false);
        optCheck[0]->setEnabled(false);
        optCheck[1]->setEnabled(false);
    } catch (const std::exception& e) {
        ui::MsgBox(errorText(e), ui::vbCritical);
    }
}

// Gives the account grid its columns. Code and name are locked, since they say which account a row
// belongs to; only the property series and the salvage value can be typed.
void frmUserSettings::prepareAccountGrid()
{
    controls::GridEntry* g = grdAcctCodeSetting;
    g->Reset();
    g->setRows(2);
    g->setCols(5);
    const char* headings[] = { "", "Account Code", "Account Name", "Property Series", "Salvage Value" };
    for (int c = 0; c < 5; ++c)
        g->setTextMatrix(0, c, QString::fromLatin1(headings[c]));
    g->setColLock(1, true);
    g->setColLock(2, true);
    g->setColLock(3, false);
    g->setColLock(4, false);
    g->setEditable(true);
    g->setEnterMode(controls::GridEntry::EnterMovesRight);
    const double widths[] = { 10, 500, 1800, 1300, 1300 };
    for (int c = 0; c < 5; ++c)
        g->setColWidth(c, widths[c]);
}

void frmUserSettings::LoadClassifications()
{
    const QList<settingsdata::Classification> rows = settingsdata::classifications(*gConn);
    if (rows.isEmpty()) {
        cmbClassification->addItem(QStringLiteral("NO BUILD FILE. NOTIFY IT ADMIN"));
    } else {
        cmbClassification->clear();
        for (const auto& r : rows)
            cmbClassification->addItem(r.name + kBlanks + QString::number(r.code));
    }
    // Nothing is chosen until the user chooses.
    cmbClassification->setCurrentIndex(-1);
}

// Adds the access types that are not in the list yet. It does not remove others, so callers that
// want only this classification clear the list first. The key is the id with "K" behind it, as
// "12K" for 12, and SaveUserAccess takes the letter off again.
void frmUserSettings::LoadAccessTypes(const QString& classification)
{
    for (const auto& t : settingsdata::accessTypes(*gConn, classification))
        if (!lvwAccess->hasKey(t.id + QLatin1Char('K')))
            lvwAccess->Add(t.id + QLatin1Char('K'), t.description);
}

// Ticks the rights that the user holds. All ticks are taken off first, because a right without a
// row for this user would otherwise keep the tick of the user before. It works by key, so the
// access types must be in the list already.
void frmUserSettings::LoadUserAccess(const QString& userId, const QString& classification)
{
    lvwAccess->setAllChecked(false);
    for (const auto& row : settingsdata::userAccess(*gConn, userId, classification))
        if (!row.first.isEmpty())
            lvwAccess->setCheckedByKey(row.first + QLatin1Char('K'), row.second == QLatin1String("1"));
}

void frmUserSettings::RenumberAccessTypes()
{
    try {
        db::Transaction t(*gConn);
        settingsdata::renumberAccessTypes(*gConn);
        t.commit();
    } catch (const std::exception& e) {
        ui::MsgBox(errorText(e), ui::vbCritical);
    }
}

// Returns the User tab to the state with no user. Forgetting m_shownUserId along with the texts
// keeps SaveUserAccess from matching an ID typed later with ticks that are gone.
void frmUserSettings::ClearUser()
{
    m_shownUserId.clear();
    txtUserID->clear();
    txtUser->clear();
    lvwAccess->setAllChecked(false);
    lvwAccess->setEnabled(false);
    txtUserID->setEnabled(true);
    cmbClassification->setEnabled(false);
    lvwAccess->Clear();
}

// Looks up the typed ID when the box is left, after a browse, or from SaveUserAccess. A known user
// is shown with name and ticks, the reserved ID opens the System tab, and an unknown ID clears the
// name. A blank box changes nothing.
void frmUserSettings::txtUserID_Validate()
{
    const QString id = txtUserID->text().trimmed();
    if (id.isEmpty())
        return;
    try {
        clsAssetManager lookup;
        if (lookup.SearchPassUser(id)) {
            // Done before m_shownUserId is set: if reading the rights fails, the user does not
            // count as shown, and saving looks the user up again.
            LoadUserAccess(lookup.Code, chosenClassification());
            m_shownUserId = lookup.Code;
            // The box takes the code as stored, so that the comparison with m_shownUserId in
            // SaveUserAccess holds even when it was typed differently.
            txtUserID->setText(lookup.Code);
            txtUser->setText(lookup.Description.toUpper());
            lvwAccess->setEnabled(true);
            cmbClassification->setEnabled(true);
            cmdSave->setEnabled(true);
            return;
        }
        // Tested only when no user has this ID, so a real user with the same ID comes first. An
        // empty reserved ID matches nothing.
        const QString reserved = settingsdata::systemAccess(*gConn).reservedUserId;
        if (!reserved.isEmpty() && id == reserved) {
            TabSetting->setTabVisible(1, true);
            txtUserID->clear();
        } else {
            txtUser->clear();
        }
        // Reached for an unknown ID and for the reserved one: the ticks on the screen now belong
        // to no user.
        m_shownUserId.clear();
    } catch (const std::exception& e) {
        ui::MsgBox(errorText(e), ui::vbCritical);
    }
}

// Lets the user pick from the browse list, starting from what was typed.
void frmUserSettings::cmdEmp_Click()
{
    clsAssetManager browse;
    if (browse.BrowsePassUser(txtUserID->text().trimmed())) {
        txtUserID->setText(browse.Code);
        txtUser->setText(browse.Description);
        // The picked user goes through the same look-up as a typed one, which loads the ticks and
        // sets m_shownUserId.
        txtUserID_Validate();
        lvwAccess->setEnabled(true);
        optCheck[0]->setEnabled(true);
        optCheck[1]->setEnabled(true);
    } else {
        // A browse that was closed without a choice empties the boxes and switches the rights off.
        txtUserID->clear();
        txtUser->clear();
        lvwAccess->setAllChecked(false);
        lvwAccess->setEnabled(false);
        optCheck[0]->setEnabled(false);
        optCheck[1]->setEnabled(false);
    }
}

// Shows the rights of the chosen classification. The list is refilled before the user's ticks are
// set, as ticking finds its rows by key.
void frmUserSettings::cmbClassification_Click()
{
    try {
        lvwAccess->Clear();
        LoadAccessTypes(chosenClassification());
        LoadUserAccess(txtUserID->text(), chosenClassification());
    } catch (const std::exception& e) {
        ui::MsgBox(errorText(e), ui::vbCritical);
    }
}

// Runs on every change of tab. Entering System hides the settings again and asks for the code
// afresh; returning to User starts with no user chosen.
void frmUserSettings::TabSetting_Click(int tab)
{
    try {
        if (tab == 1) {
            fraProgSetting->hide();
            fraProgSetting->setEnabled(false);
            lblAdminPass->show();
            txtAdminPass->show();
            txtAdminPass->clear();
            txtAdminPass->setFocus();
            // Read again, so that account values typed earlier and not saved are dropped.
            LoadAccountSeries();
            cmdSave->setEnabled(true);
        } else {
            // This also empties the rights list, which is why the access types are loaded again
            // below.
            ClearUser();
            cmdSave->setEnabled(true);
            LoadAccessTypes(chosenClassification());
            LoadClassifications();
        }
    } catch (const std::exception& e) {
        ui::MsgBox(errorText(e), ui::vbCritical);
    }
}

// Stores the ticks for the user on the screen. The result is true only when they were committed;
// cmdSave_Click stops on false, and the reason has been shown by then.
bool frmUserSettings::SaveUserAccess()
{
    // Saved by its access key while the ID box still has the focus, the box
    // may hold a user not looked up yet, beside another user's ticks: that
    // user is looked up now, as leaving the box would, and shown; nothing is
    // written until the ticks on the screen are that user's.
    if (txtUserID->text().trimmed() != m_shownUserId.trimmed()) {
        txtUserID_Validate();
        if (txtUserID->text().trimmed().isEmpty() || txtUser->text().trimmed().isEmpty()
            || txtUserID->text().trimmed() != m_shownUserId.trimmed()) {
            ui::MsgBox(QStringLiteral("Unable to set restrictions to blank User ID."), ui::vbInformation, caption());
        }
        // Stops even when the look-up succeeded: the list has just changed to the new user's
        // ticks, so the user sees them and presses Save again.
        return false;
    }
    const QString userId = txtUserID->text();
    // A blank box with no user shown passes the comparison above, since both sides are empty; it
    // is caught here.
    if (userId.trimmed().isEmpty() || txtUser->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Unable to set restrictions to blank User ID."), ui::vbInformation, caption());
        return false;
    }
    // Every listed right goes along, ticked or not, so taking a tick off is saved as well. Rights
    // of classifications that are not listed are not passed. remove takes out every capital K, so
    // an id must not contain one: "12K" gives "12".
    QList<QPair<QString, bool>> grants;
    for (int i = 0; i < lvwAccess->count(); ++i)
        grants << qMakePair(lvwAccess->key(i).remove(QLatin1Char('K')), lvwAccess->checked(i));
    try {
        db::Transaction t(*gConn);
        settingsdata::saveUserAccess(*gConn, userId, grants);
        t.commit();
    } catch (const std::exception& e) {
        ui::MsgBox(errorText(e), ui::vbCritical);
        return false;
    }
    ui::MsgBox(QStringLiteral("Access restrictions has been set."), ui::vbInformation, caption());
    // A try of its own, because the rights are already committed: trouble in the main window is
    // reported but does not turn the save into a failure.
    try {
        if (mdiRidovAdedu::isOpen() && mdiRidovAdedu::exists())
            mdiRidovAdedu::instance().PubUser(userId);
    } catch (const std::exception& e) {
        ui::MsgBox(errorText(e), ui::vbCritical);
    }
    ClearUser();
    return true;
}

// Saves the visible tab only, rights on tab 0 and program settings otherwise.
void frmUserSettings::cmdSave_Click()
{
    if (TabSetting->currentIndex() == 0) {
        if (!SaveUserAccess())
            return;
        try {
            // SaveUserAccess has emptied the list through ClearUser; it is filled again, without
            // ticks, for the next user.
            lvwAccess->Clear();
            LoadAccessTypes(chosenClassification());
        } catch (const std::exception& e) {
            ui::MsgBox(errorText(e), ui::vbCritical);
        }
    } else {
        SaveProgramSettings();
    }
    // The main window takes the saved settings and rights again; the save
    // itself stands whatever happens here.
    try {
        if (mdiRidovAdedu::isOpen() && mdiRidovAdedu::exists()) {
            mdiRidovAdedu::instance().ProgramSetting();
            mdiRidovAdedu::instance().SetUserAccess();
        }
    } catch (const std::exception& e) {
        ui::MsgBox(errorText(e), ui::vbCritical);
    }
}

// Fills the switch list, with "a" behind each id as its key, and picks out the one setting whose
// value can be edited beside it.
void frmUserSettings::LoadProgramSwitches()
{
    m_hasSettingValue = false;
    for (const auto& s : settingsdata::programSwitches(*gConn)) {
        if (!lvwPrgrmFeat->hasKey(s.id + QLatin1Char('a')))
            lvwPrgrmFeat->Add(s.id + QLatin1Char('a'), s.name, s.on);
        if (s.id == QLatin1String(kLookUpSetting)) {
            m_hasSettingValue = true;
            m_loadedSettingValue = s.code;
            txtSettingValue->setText(s.code);
        }
    }
    // Without a stored row for that setting there is nothing to change, so the box is off and
    // ReadPropertyNumberLook ignores it.
    txtSettingValue->setEnabled(m_hasSettingValue);
}

void frmUserSettings::LoadPropertyNumberLook()
{
    // Until the general settings are first saved there is no row to keep them in.
    const auto look = settingsdata::propertyNumberLook(*gConn);
    // Kept as the values a later save is compared with; a missing row counts as two blanks.
    m_loadedSeparator = look ? look->separator : QString();
    m_loadedSeriesLength = look ? look->seriesLength : QString();
    txtTagSeparator->setText(m_loadedSeparator);
    txtSeriesLength->setText(m_loadedSeriesLength);
    const QString tip = look ? QString() : QStringLiteral("Save the General Settings first.");
    for (QLineEdit* t : { txtTagSeparator, txtSeriesLength }) {
        // The enabled state is more than looks: ReadPropertyNumberLook takes the separator box
        // being off as a sign that there is nothing to save.
        t->setEnabled(look.has_value());
        t->setToolTip(tip);
    }
}

// Fills the account grid and m_loadedAccounts together, so that the values on the screen and the
// ones a save compares them with come from the same read.
void frmUserSettings::LoadAccountSeries()
{
    const QList<settingsdata::AccountSeries> rows = settingsdata::accountSeries(*gConn);
    controls::GridEntry* g = grdAcctCodeSetting;
    // Drops a cell still being typed in before its row is replaced; ReadAccountChanges passes true
    // instead, to keep such text.
    g->endEdit(false);
    // One row more than there are accounts, for the headings; data starts at row 1.
    g->setRows(int(rows.size()) + 1);
    m_loadedAccounts.clear();
    int r = 1;
    for (const auto& a : rows) {
        g->setTextMatrix(r, 0, QString());
        g->setTextMatrix(r, 1, a.id);
        g->setTextMatrix(r, 2, a.name);
        g->setTextMatrix(r, 3, a.propertyCount);
        g->setTextMatrix(r, 4, a.salvage);
        m_loadedAccounts.insert(a.id, qMakePair(a.propertyCount, a.salvage));
        ++r;
    }
}

// Shows the stored document series and remembers them per box. A series without a stored value
// leaves its box untouched and unremembered, so a number typed there later counts as a change from
// blank.
void frmUserSettings::LoadDocumentSeries()
{
    const QMap<QString, QString> series = settingsdata::documentSeries(*gConn);
    for (const auto& b : seriesBoxes()) {
        const auto it = series.constFind(QString::fromLatin1(b.first));
        if (it == series.cend())
            continue;
        b.second->setText(it.value());
        m_loadedSeries.insert(b.second, it.value());
    }
}

void frmUserSettings::LoadPropertyTagFormat()
{
    const QMap<int, QString> format = settingsdata::propertyTagFormat(*gConn);
    // Positions outside the six boxes, 0 to 5, are ignored instead of reaching past the array.
    for (auto it = format.cbegin(); it != format.cend(); ++it)
        if (it.key() >= 0 && it.key() < int(txtFields.size()))
            txtFields[it.key()]->setText(it.value());
}

// The one place that pairs each box with the code its series is stored under; loading, checking
// and refreshing all walk this list, so a new series is added here.
QList<QPair<const char*, QLineEdit*>> frmUserSettings::seriesBoxes() const
{
    return { { "REQUEST", txtPR }, { "ORDER", txtPO }, { "RECEIVE", txtRR }, { "JOBORDER", txtJO } };
}

// Carries one save from the controls through the checks to the store and the refresh. The Read
// methods fill it, StoreProgramSettings writes it and adds what came of it, and
// ProgramSettingsStored only reads it.
struct frmUserSettings::ProgramChanges {
    // One changed account row; an empty optional means that this value was not changed and is not
    // to be written.
    struct Account {
        QString id;
        std::optional<qint64> series;
        std::optional<QString> salvage;
    };
    QList<QPair<QString, bool>> switches;
    QStringList format;
    QList<Account> accounts;                 // in account-code order
    QList<QPair<QString, qint64>> series;    // the document series changed
    QString settingValue;
    bool settingValueChanged = false;
    QString separator;
    int seriesLength = 0;
    // The separator and the series length form one pair: if either changed, both are checked and
    // saved.
    bool lookChanged = false;
    // What the store found.
    bool seriesLowered = false;
    // Differs from lookChanged, which says that a change was wanted; this one holds the store's
    // answer and decides whether HospitalInfo runs.
    bool lookSaved = false;
};

// Runs the save in order: collect, check, store, refresh. The steps are joined by ||, so the first
// one that returns false ends the save; the checks all come before the store, and a refused value
// therefore leaves the database untouched.
void frmUserSettings::SaveProgramSettings()
{
    ProgramChanges c;
    // Every switch and all six format boxes are passed on, changed or not; only the other values
    // are compared with what was loaded.
    for (int i = 0; i < lvwPrgrmFeat->count(); ++i) {
        QString code = lvwPrgrmFeat->key(i);
        code.chop(1); // the "a" after the code
        c.switches << qMakePair(code, lvwPrgrmFeat->checked(i));
    }
    for (QLineEdit* t : txtFields)
        c.format << t->text();
    // Only what the user changed is written; each change is checked first.
    if (!ReadAccountChanges(c) || !ReadDocumentSeries(c) || !ReadPropertyNumberLook(c) || !StoreProgramSettings(c))
        return;
    ProgramSettingsStored(c);
}

// Collects the account rows whose series or salvage value differs from the loaded one. False means
// that a value was refused.
bool frmUserSettings::ReadAccountChanges(ProgramChanges& c)
{
    // Takes over the text of a cell still being edited, which would otherwise be left out of the
    // save.
    grdAcctCodeSetting->endEdit(true);
    for (int r = 1; r < grdAcctCodeSetting->Rows(); ++r) {
        const QString id = grdAcctCodeSetting->TextMatrix(r, 1).trimmed();
        if (id.isEmpty())
            continue;
        // An account that was not loaded gives two empty texts here, so whatever stands in its row
        // counts as a change.
        const QPair<QString, QString> loaded = m_loadedAccounts.value(id);
        const QString seriesText = grdAcctCodeSetting->TextMatrix(r, 3).trimmed();
        const QString salvageText = grdAcctCodeSetting->TextMatrix(r, 4).trimmed();
        ProgramChanges::Account ch{ id, std::nullopt, std::nullopt };
        // Compared as text without outer blanks, so "007" against a loaded "7" is a change. With
        // 12 and 100 loaded and 15 and 100 in the grid, only the series is set, to 15.
        if (seriesText != loaded.first.trimmed()) {
            ch.series = seriesNumber(seriesText);
            if (!ch.series) {
                ui::MsgBox(QStringLiteral("The property series of account %1 must be a whole number.").arg(id),
                           ui::vbInformation);
                return false;
            }
        }
        if (salvageText != loaded.second.trimmed()) {
            // Kept with the decimals typed, up to four; more are refused, never
            // rounded; the straight line takes a fraction below 1, as the account window does.
            const auto salvage = ui::numberIn(salvageText, QStringLiteral("salvage value of account %1").arg(id),
                                              masters::salvageRule(masters::accountScheme(*gConn, id)), nullptr, std::nullopt);
            if (!salvage)
                return false;
            ch.salvage = salvage->toString();
        }
        // A row with neither value changed is left out, so its account is neither locked nor
        // written.
        if (ch.series || ch.salvage)
            c.accounts << ch;
    }
    // Several account rows are taken in account-code order.
    std::sort(c.accounts.begin(), c.accounts.end(),
              [](const ProgramChanges::Account& a, const ProgramChanges::Account& b) { return a.id < b.id; });
    return true;
}

// Collects the document series that were changed. Untouched boxes are skipped before the number
// check, so an odd stored value does not block saving the others.
bool frmUserSettings::ReadDocumentSeries(ProgramChanges& c)
{
    for (const auto& b : seriesBoxes()) {
        if (b.second->text().trimmed() == m_loadedSeries.value(b.second).trimmed())
            continue;
        const std::optional<qint64> n = seriesNumber(b.second->text());
        if (!n) {
            ui::MsgBox(QStringLiteral("The series must be a whole number."), ui::vbInformation);
            // The cursor goes to the refused box, so the user sees which of the four is meant.
            b.second->setFocus();
            return false;
        }
        c.series << qMakePair(QString::fromLatin1(b.first), *n);
    }
    return true;
}

bool frmUserSettings::ReadPropertyNumberLook(ProgramChanges& c)
{
    // The setting's value and the property number's separator and series
    // width, where changed.
    c.settingValue = txtSettingValue->text();
    // Compared exactly, blanks included, and only when the setting has a row, which
    // LoadProgramSwitches found out.
    c.settingValueChanged = m_hasSettingValue && c.settingValue != m_loadedSettingValue;
    c.separator = txtTagSeparator->text();
    // The separator is compared with its blanks, since a blank may itself be the separator; the
    // length is a number and is trimmed.
    c.lookChanged = txtTagSeparator->isEnabled()
        && (c.separator != m_loadedSeparator || txtSeriesLength->text().trimmed() != m_loadedSeriesLength.trimmed());
    if (!c.lookChanged)
        return true;
    // The limit is checked only after a change, so a stored separator does not stand in the way of
    // saving other settings.
    if (const int most = settingsdata::tagSeparatorLength(); c.separator.size() > most) {
        ui::MsgBox(QStringLiteral("The separator may hold at most %1 characters.").arg(most), ui::vbInformation);
        txtTagSeparator->setFocus();
        return false;
    }
    // Checked even when only the separator changed, because both are written together. The width
    // must be 1 to 10: 0, 11 and a blank box are refused.
    const std::optional<qint64> width = seriesNumber(txtSeriesLength->text());
    if (!width || *width < 1 || *width > 10) {
        ui::MsgBox(QStringLiteral("The series length must be a whole number from 1 to 10."), ui::vbInformation);
        txtSeriesLength->setFocus();
        return false;
    }
    c.seriesLength = int(*width);
    return true;
}

// Writes everything in one transaction: if a step throws, commit is not reached, and false keeps
// ProgramSettingsStored from running.
bool frmUserSettings::StoreProgramSettings(ProgramChanges& c)
{
    // Tells the catch block which message to show: set while the rows are locked and the document
    // series written, cleared afterwards.
    bool atSeries = false;
    try {
        db::Transaction t(*gConn);
        // The rows in the order every writer takes them (docs/numbers.md):
        // the document series, then the accounts, then the settings.
        QStringList series, accounts;
        for (const auto& ch : std::as_const(c.series))
            series << ch.first;
        for (const ProgramChanges::Account& ch : std::as_const(c.accounts))
            accounts << ch.id;
        atSeries = true;
        // All rows are locked before the first write, with the accounts in the sorted order that
        // ReadAccountChanges gave them.
        settingsdata::lockForSave(*gConn, series, accounts, c.lookChanged);
        // A refusal comes back as false and not as an exception, so it is only noted; the other
        // changes are still written and committed.
        if (!settingsdata::saveChangedDocumentSeries(*gConn, c.series))
            c.seriesLowered = true;
        atSeries = false;
        for (const ProgramChanges::Account& ch : c.accounts)
            if (!settingsdata::saveChangedAccountSeries(*gConn, ch.id, ch.series, ch.salvage))
                c.seriesLowered = true;
        settingsdata::saveProgramSwitches(*gConn, c.switches);
        settingsdata::savePropertyTagFormat(*gConn, c.format);
        if (c.settingValueChanged)
            settingsdata::saveProgramSettingValue(*gConn, QString::fromLatin1(kLookUpSetting), c.settingValue);
        // Both parts are handed over although only one may have changed; the answer is kept for
        // ProgramSettingsStored.
        if (c.lookChanged)
            c.lookSaved = settingsdata::savePropertyNumberLook(*gConn, c.separator, c.seriesLength);
        t.commit();
    } catch (const std::exception& e) {
        if (atSeries)
            ui::MsgBox(QStringLiteral("There is a problem updating sequences. Error ") + errorText(e), ui::vbCritical);
        else
            ui::MsgBox(errorText(e), ui::vbCritical);
        return false;
    }
    return true;
}

// Brings the window into line after a commit. If a lower series was refused, the remembered
// document series stay as they were, so the boxes that differ count as changed again at the next
// save.
void frmUserSettings::ProgramSettingsStored(const ProgramChanges& c)
{
    // What is stored now is what a later change in this window is measured
    // against: the grid is read again, the series boxes keep what was saved.
    if (!c.seriesLowered)
        for (const auto& b : seriesBoxes())
            if (m_loadedSeries.contains(b.second))
                m_loadedSeries[b.second] = b.second->text().trimmed();
    if (c.settingValueChanged)
        m_loadedSettingValue = c.settingValue;
    // The settings are already stored, so an error in here is shown and the closing messages still
    // follow.
    try {
        if (c.lookChanged)
            LoadPropertyNumberLook();
        // Property numbers made from now on read the saved separator and width.
        if (c.lookSaved)
            HospitalInfo();
        // Replaces the typed account values by the stored ones, which also removes a refused value
        // from the grid.
        LoadAccountSeries();
    } catch (const std::exception& e) {
        ui::MsgBox(errorText(e), ui::vbCritical);
    }
    // Both messages can follow each other: a refused series does not undo the rest, which was
    // saved.
    if (c.seriesLowered)
        ui::MsgBox(QStringLiteral("Cannot assign value lesser than value loaded."), ui::vbInformation);
    ui::MsgBox(QStringLiteral("Settings updated!"), ui::vbInformation);
}

// Opens the settings frame when the typed code matches the stored hash. Without a stored hash, or
// with a wrong code, nothing happens and no message appears. The frame stays open until
// TabSetting_Click hides it on the next visit to the tab.
void frmUserSettings::txtAdminPass_Enter()
{
    try {
        const QString hash = settingsdata::systemAccess(*gConn).codeHash;
        if (hash.isEmpty() || !logon::verifyPassword(hash, txtAdminPass->text()))
            return;
    } catch (const std::exception& e) {
        ui::MsgBox(errorText(e), ui::vbCritical);
        return;
    }
    fraProgSetting->show();
    fraProgSetting->setEnabled(true);
    // The code is wiped before the box is hidden, so that it does not stay behind in the form.
    txtAdminPass->clear();
    txtAdminPass->hide();
    lblAdminPass->hide();
}

// Picks the tag field for one of the six positions. They are filled from left to right: Enter in
// box 3 while box 2 is empty clears box 3 and sends the focus to box 2.
void frmUserSettings::txtFields_Enter(int index)
{
    if (index > 0 && txtFields[index - 1]->text().isEmpty()) {
        txtFields[index]->clear();
        txtFields[index - 1]->setFocus();
        return;
    }
    // Cleared before the pick, so closing the list without a choice leaves the position empty.
    txtFields[index]->clear();
    clsAssetManager pick;
    // The search answers with a text and not a bool; anything but "True" means that nothing was
    // picked.
    if (pick.searchPropertyTagFormats(QString()) != QLatin1String("True"))
        return;
    txtFields[index]->setText(pick.Code);
    const QString chosen = txtFields[index]->text().trimmed();
    // A field may stand in one position only. If box 0 already holds the field just picked for box
    // 2, box 2 is emptied again and box 0 keeps it.
    for (int i = 0; i < int(txtFields.size()); ++i) {
        if (i != index && txtFields[i]->text().trimmed() == chosen) {
            ui::MsgBox(QStringLiteral("Cannot assign same field to format!"), ui::vbInformation);
            txtFields[index]->clear();
            return;
        }
    }
}

// Handles keys and focus for the boxes that the constructor registered. True swallows the event;
// most paths end in the base class's filter.
bool frmUserSettings::eventFilter(QObject* o, QEvent* e)
{
    const bool isKey = e->type() == QEvent::KeyPress;
    // Null for events other than a key press, so the tests of enter and key below also rule those
    // out.
    const auto* key = isKey ? static_cast<QKeyEvent*>(e) : nullptr;
    const bool enter = key && ui::isEnterKey(key->key());
    if (o == txtUserID) {
        if (enter) {
            cmdEmp_Click();
            return true;
        }
        if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
            // Switching to another window or opening a popup takes the focus without the user
            // having left the box, so no look-up runs then.
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
                txtUserID_Validate();
        }
    } else if (o == txtAdminPass) {
        if (e->type() == QEvent::FocusIn) {
            SelectAllText(txtAdminPass);
            HighlightTextBox(txtAdminPass);
            // Caps Lock is checked on entering the box, since the echo is masked and the user
            // could not see wrong capitals.
            if (ui::CapsLockOn())
                txtAdminPass->setToolTip(QString::fromLatin1(kCapsLockTip));
        } else if (e->type() == QEvent::FocusOut) {
            RestoreTextBoxColor(txtAdminPass);
        } else if (enter) {
            txtAdminPass_Enter();
            return true;
        }
    } else if (o == txtRR && key) {
        // Enter moves on to the next control, as Tab would.
        if (enter) {
            focusNextChild();
            return true;
        }
        const QString t = key->text();
        // Backspace and keys without text, such as the arrows, go straight to the box.
        if (key->key() == Qt::Key_Backspace || t.isEmpty())
            return false;
        const QChar ch = t.at(0);
        // Digits pass, and a point as long as the box has none yet; returning true for anything
        // else drops the key before the box sees it.
        const bool accepted = ch.isDigit() || (ch == QLatin1Char('.') && !txtRR->text().contains(QLatin1Char('.')));
        return !accepted;
    } else {
        // The six format boxes share one branch; the loop finds the position, which
        // txtFields_Enter needs in order to look at the neighbour on the left.
        for (int i = 0; i < int(txtFields.size()); ++i) {
            if (o != txtFields[i])
                continue;
            if (e->type() == QEvent::FocusIn) {
                txtFields[i]->setToolTip(QStringLiteral("Hit 'ENTER' key to search fields."));
                SelectAllText(txtFields[i]);
                HighlightTextBox(txtFields[i]);
            } else if (e->type() == QEvent::FocusOut) {
                RestoreTextBoxColor(txtFields[i]);
            } else if (enter) {
                txtFields_Enter(i);
                return true;
            }
        }
    }
    return ui::Form::eventFilter(o, e);
}
