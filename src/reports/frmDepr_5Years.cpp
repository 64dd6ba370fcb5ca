/*
 * Shows an account's receiving lines with yearly depreciation or book figures in a grid and prints
 * the matching schedule. DeprGridWindow holds the shared search, print and grid code; the two
 * windows built on it differ in the number of year columns and in where the account code comes
 * from. An opener copies its arguments into the window's public members, and strType then decides
 * which figures are fetched and printed. A search goes either by document number or by acquisition
 * dates, and a number in the box takes precedence. A derived constructor must call
 * makeSearchControls before it touches the shared controls, which are null until then.
 */
#include "reports/frmDepr_5Years.h"

#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "foundation/clsAssetManager.h"
#include "foundation/cls_global.h"
#include "foundation/formopen.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "reports/report_windows.h"
#include "reports/report_windows_data.h"
#include "server/depreciation_procedures.h"
#include "ui/failure.h"
#include "ui/hourglass.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/named.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

using controls::FlexGrid;
using controls::GridColumn;

// A null amount gives an empty cell, so it stays distinct from a real zero.
QString twoDecimals(const db::Field& f) { return f.isNull() ? QString() : ui::moneyText(f.toCurrency()); }
QString plain(const db::Field& f) { return f.text(); }

// The grid's columns under the windows' headings: column 0 fixed and
// hidden, then the receiving line, its figures and `years` year columns.
QList<GridColumn> gridColumns(int years, const QString& numberHeading)
{
    // Short names for the alignments in the table below, where each row gives field name, heading,
    // width, alignment, formatter and heading alignment.
    const int centre = FlexGrid::flexAlignCenterCenter, left = FlexGrid::flexAlignLeftCenter,
              right = FlexGrid::flexAlignRightCenter;
    // The order here is the order on screen. Thirteen columns are fixed, so the windows get 19
    // columns for 6 years and 24 for 11. The item code has width 0: it is loaded with the row but
    // takes no room.
    QList<GridColumn> cols = {
        { {}, QString(), 0, left, nullptr, centre },
        { QStringLiteral("CANum"), numberHeading, 1000, centre, plain, centre },
        { QStringLiteral("DateReceived"), QStringLiteral("Acq. Date "), 1000, centre, controls::mdyCell, centre },
        { QStringLiteral("itemCode"), QStringLiteral("Item Code "), 0, left, plain, centre },
        { QStringLiteral("itemdesc"), QStringLiteral("Item Description "), 4000, left, plain, centre },
        { QStringLiteral("UnitCost"), QStringLiteral("Unit Price "), 1500, right, twoDecimals, centre },
        { QStringLiteral("Quantity"), QStringLiteral("Qty "), 800, centre, plain, centre },
        { QStringLiteral("TotalValue"), QStringLiteral("Total Amount "), 1500, right, twoDecimals, centre },
        { QStringLiteral("ScrapValue"), QStringLiteral("Scrap Value "), 1500, right, twoDecimals, centre },
        { QStringLiteral("DeprAmount"), QStringLiteral("Amt. for Depr. "), 1500, right, twoDecimals, centre },
        { QStringLiteral("PeriodCovered"), QStringLiteral("Period Covered "), 2300, centre, plain, centre },
        { QStringLiteral("DeprMonthly"), QStringLiteral("Monthly Depr. "), 1500, right, twoDecimals, centre },
        { QStringLiteral("DeprYearly"), QStringLiteral("Yearly Depr. "), 1500, right, twoDecimals, centre },
    };
    // The field names are built from the year number, D_1Year up to D_6Year or D_11Year, and must
    // match the fields of the recordset shown in the grid.
    for (int k = 1; k <= years; ++k)
        cols.append({ QStringLiteral("D_%1Year").arg(k), depreciation::yearHeading(k), 1500, right, twoDecimals, centre });
    return cols;
}

// The year count also tells the two windows apart: 6 gives the receiving report heading, 11 gives
// the "CA # " one.
QString numberHeading(int years) { return years > 6 ? QStringLiteral("CA # ") : QStringLiteral("R.R # "); }

// Copies the opener's arguments into the members that both windows inherit from DeprGridWindow; a
// template lets one body serve either window type.
template <class T>
void setMembers(T& f, const QVariantMap& args)
{
    // A name missing from the arguments leaves that member as it was, so an opener that reuses a
    // window must pass every value it wants changed.
    for (const char* m : { "strType", "AccountCode", "Account", "AssetFigureTitle" }) {
        const QString name = QLatin1String(m);
        if (!args.contains(name))
            continue;
        const QString v = args.value(name).toString();
        if (name == QLatin1String("strType")) f.strType = v;
        else if (name == QLatin1String("AccountCode")) f.AccountCode = v;
        else if (name == QLatin1String("Account")) f.Account = v;
        else f.AssetFigureTitle = v;
    }
}

// Registered under the window's name when the program starts, so callers can open it by that
// string without including its header. The inner lambda holds args by reference and is valid only
// during this call.
openers::Registrar opener5(QStringLiteral("frmDepr_5Years"), [](const QVariantMap& args) {
    openers::showForm<frmDepr_5Years>(args, true, [&](frmDepr_5Years& f) { setMembers(f, args); });
});
openers::Registrar opener10(QStringLiteral("frmDepr_10Years"), [](const QVariantMap& args) {
    openers::showForm<frmDepr_10Years>(args, true, [&](frmDepr_10Years& f) { setMembers(f, args); });
});

} // namespace

// ---------------------------------------------------------------- both windows

DeprGridWindow::DeprGridWindow(int years, QWidget* parent)
    : ui::Form(parent), m_years(years)
{
}

// Creates the controls that both windows share and wires their events; laying them out and setting
// the button texts is left to the derived constructor. The frame must exist already, because it
// becomes the parent of the entry boxes and the search button, while Print, Close and the grid
// belong to the window.
void DeprGridWindow::makeSearchControls(QWidget* frame)
{
    RA_NAMED(txtCANum, QLineEdit, frame)->setMaxLength(30);
    RA_NAMED(dtAcqDate1, controls::DTPicker, frame)->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    RA_NAMED(dtAcqDate2, controls::DTPicker, frame)->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    RA_NAMED(cmdSearch, QPushButton, frame);
    RA_NAMED(cmdPrint, QPushButton, this);
    RA_NAMED(cmdClose, QPushButton, this);
    RA_NAMED(gridDepr, controls::FlexGrid, this);
    // In a dialog an auto-default button can take the Enter key pressed in an entry box. Enter has
    // its own meaning in these boxes, so the buttons give that up.
    for (QPushButton* b : { cmdSearch, cmdPrint, cmdClose })
        b->setAutoDefault(false);
    reports::highlightOnFocus(txtCANum);
    reports::onEnter(txtCANum, [this] { completeNumber(); });
    reports::onEnter(dtAcqDate1, [this] { reports::moveOn(dtAcqDate1); });
    // Enter on the second date means a search by dates. The number is cleared first, since
    // cmdSearch_Click would otherwise prefer it and ignore the dates.
    reports::onEnter(dtAcqDate2, [this] {
        txtCANum->clear();
        cmdSearch_Click();
    });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

// Puts the search back to no number and a range of one day, the server's current date, so the
// dates do not depend on the workstation's clock.
void DeprGridWindow::clearEntries()
{
    txtCANum->clear();
    dtAcqDate1->setValue(reports::serverDate());
    dtAcqDate2->setValue(reports::serverDate());
}

// Empties the grid down to its headings. It runs on loading and again when a search finds nothing,
// so that figures of an earlier search do not stay on screen.
void DeprGridWindow::setUpGrid()
{
    gridDepr->Clear();
    gridDepr->setColumns(gridColumns(m_years, numberHeading(m_years)));
    gridDepr->setRows(2);
    // Twips are 1440 to the inch, so 500 of them are about a third of an inch, converted here to
    // pixels.
    gridDepr->horizontalHeader()->setMinimumHeight(ui::twipsToPixelsY(500));
    gridDepr->setCol(3);
}

// Runs on Enter in the number box: it expands a partly typed number with CompleteDocNumber, shows
// the full number and searches for it. An empty box does nothing.
void DeprGridWindow::completeNumber()
{
    const QString typed = txtCANum->text().trimmed();
    if (typed.isEmpty())
        return;
    // The dates play no part in a search by number, so they go back to the current date and do not
    // suggest a range that was not applied.
    dtAcqDate1->setValue(reports::serverDate());
    dtAcqDate2->setValue(reports::serverDate());
    QString number = typed;
    txtCANum->setText(CompleteDocNumber(number));
    cmdSearch_Click();
}

// Builds the parameters, fetches the lines for the account and fills the grid. Every early return,
// a failure included, leaves the grid with what it showed before.
void DeprGridWindow::cmdSearch_Click()
{
    if (!accountChosen())
        return;
    const QString number = txtCANum->text().trimmed();
    QStringList values;
    if (!number.isEmpty()) {
        // The five values go by position: search kind, account, number, first date, last date. A
        // number search sends "1" and two empty dates.
        values = { QStringLiteral("1"), accountCode(), number, QString(), QString() };
    } else {
        // The order of the dates matters only on this path; a search by number goes ahead whatever
        // the pickers hold.
        if (!reports::datesInOrder(dtAcqDate1, dtAcqDate2))
            return;
        // A date search sends "2", an empty number and both dates as month/day/year text.
        values = { QStringLiteral("2"), accountCode(), QString(), vb::MdyText(dtAcqDate1->Value()),
                   vb::MdyText(dtAcqDate2->Value()) };
    }
    std::optional<db::Recordset> rs;
    QString skipped; // the units left out of the grid and why
    try {
        // This object ends with the try block, also when an exception leaves it, so it is gone
        // before any message box opens.
        ui::Hourglass wait(m_years <= 6);
        rs = reports::searchAssetFigures(*gConn, strType, values, skipped);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
        return;
    }
    // No recordset at all is different from an empty one: here the grid is left untouched, while
    // zero records below reset it.
    if (!rs)
        return;
    // Both branches take their columns from gridColumns with the same arguments, so headings and
    // order stay the same with or without rows.
    if (rs->recordCount() == 0)
        setUpGrid();
    else
        gridDepr->setRecordset(*rs, gridColumns(m_years, numberHeading(m_years)));
    // Shown after the grid is filled, so the user sees the listed units behind the message about
    // those left out.
    if (!skipped.isEmpty())
        ui::MsgBox(QStringLiteral("These units are not listed:\n") + skipped, ui::vbExclamation);
    cmdSearch->setFocus();
}

// Prints the schedule for the account and the two dates. The number box is not part of it, so the
// printout can cover other lines than a grid filled by number.
void DeprGridWindow::cmdPrint_Click()
{
    if (!accountChosen() || !reports::datesInOrder(dtAcqDate1, dtAcqDate2))
        return;
    // Any other strType, an empty one included, ends here without a message; past this point "1"
    // means depreciation values and "2" book values.
    if (strType != QLatin1String("1") && strType != QLatin1String("2"))
        return;
    const bool depreciation = strType == QLatin1String("1");
    try {
        reports::printSchedule(depreciation ? reports::Figures::DepreciationValues : reports::Figures::BookValues, accountCode(),
                               dtAcqDate1->Value(), dtAcqDate2->Value(),
                               depreciation ? QStringLiteral("Depreciation Values Of Items")
                                            : QStringLiteral("Book Values Of Items"));
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

// ---------------------------------------------------------------- frmDepr_5Years

frmDepr_5Years::frmDepr_5Years(QWidget* parent)
    : DeprGridWindow(6, parent)
{
    setObjectName(QStringLiteral("frmDepr_5Years"));
    setCaption(QStringLiteral("Depreciation Values"));
    setWindowFlags(Qt::Window);
    // The frame comes before makeSearchControls, which needs it as parent, and the button texts
    // come after it, since the buttons do not exist earlier.
    RA_NAMED(fraSearchOptions, QGroupBox, this);
    makeSearchControls(fraSearchOptions);
    RA_NAMED(txtAccountCode, QLineEdit, fraSearchOptions)->setMaxLength(20);
    RA_NAMED(cmdAccount, QPushButton, fraSearchOptions)->setText(QStringLiteral("..."));
    cmdAccount->setAutoDefault(false);
    cmdAccount->setFixedWidth(28);
    RA_NAMED(txtAccount, QLineEdit, fraSearchOptions)->setReadOnly(true);
    txtAccount->setMinimumWidth(240);
    RA_NAMED(chkMonthly, QCheckBox, fraSearchOptions)->setText(QStringLiteral("Monthly Figure"));
    cmdSearch->setText(QStringLiteral("Generate [F5]"));
    cmdPrint->setText(QStringLiteral("Print [F6]"));
    cmdClose->setText(QStringLiteral("Close [ESC]"));
    // makeSearchControls gives these two buttons to the window. In this window they sit in the
    // options frame beside Generate, so they move to the frame whose layout will place them.
    cmdPrint->setParent(fraSearchOptions);
    cmdClose->setParent(fraSearchOptions);

    auto* grid = new QGridLayout(fraSearchOptions);
    grid->addWidget(new QLabel(QStringLiteral("Account Code"), fraSearchOptions), 0, 0);
    auto* account = new QHBoxLayout;
    account->addWidget(txtAccountCode);
    account->addWidget(cmdAccount);
    account->addWidget(txtAccount, 1);
    grid->addLayout(account, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("R.R. Number"), fraSearchOptions), 1, 0);
    grid->addWidget(txtCANum, 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Acquisition Date"), fraSearchOptions), 2, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(dtAcqDate1);
    dates->addWidget(new QLabel(QStringLiteral("-"), fraSearchOptions));
    dates->addWidget(dtAcqDate2);
    dates->addStretch(1);
    grid->addLayout(dates, 2, 1);
    grid->setColumnStretch(2, 1);
    grid->addWidget(chkMonthly, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSearch);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    grid->addLayout(buttons, 2, 3);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(fraSearchOptions);
    lay->addWidget(gridDepr, 1);

    reports::highlightOnFocus(txtAccountCode);
    connect(cmdAccount, &QPushButton::clicked, this, [this] { cmdAccount_Click(); });
}

// F5 and F6 anywhere in the window (a control passes them on); Escape closes it.
void frmDepr_5Years::keyPressEvent(QKeyEvent* e)
{
    // Only the bare key counts; F5 or F6 with a modifier goes on to the base class like other
    // keys. Returning without calling the base class marks the key as handled.
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        cmdSearch_Click();
        return;
    }
    if (e->key() == Qt::Key_F6 && e->modifiers() == Qt::NoModifier) {
        cmdPrint_Click();
        return;
    }
    DeprGridWindow::keyPressEvent(e);
}

// Starts with no account chosen. The account boxes are cleared here because clearEntries knows
// only the controls shared by both windows.
void frmDepr_5Years::Form_Load()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    clearEntries();
    txtAccountCode->clear();
    txtAccount->clear();
    setUpGrid();
}

// Read from the box at every call, so a code typed by hand counts even if the lookup button was
// never pressed.
QString frmDepr_5Years::accountCode() const { return txtAccountCode->text().trimmed(); }

// Stops a search or print without an account. It tests only that a code is present, not that the
// account exists.
bool frmDepr_5Years::accountChosen()
{
    if (!accountCode().isEmpty())
        return true;
    ui::MsgBox(QStringLiteral("Please Select an Account Code."));
    return false;
}

// Tries the typed code first and opens the list of accounts only if that code is not found.
void frmDepr_5Years::cmdAccount_Click()
{
    cls_global& lookup = gLookup();
    if (lookup.Account_Found(txtAccountCode->text().trimmed())) {
        // The lookup object keeps the account it has just found. The code is written back as well,
        // so the box shows it as the lookup returned it.
        txtAccount->setText(lookup.Account());
        txtAccountCode->setText(lookup.AccountCode());
        reports::moveOn(txtAccountCode);
        return;
    }
    // Every account code, to pick from.
    clsAssetManager am;
    if (am.BrowseAccountCode(QString())) {
        txtAccountCode->setText(am.Code);
        txtAccount->setText(am.Description);
    } else {
        // Leaving the list without a choice clears both boxes, so a code that was not found does
        // not remain and pass accountChosen.
        txtAccountCode->clear();
        txtAccount->clear();
    }
}

// ---------------------------------------------------------------- frmDepr_10Years

frmDepr_10Years::frmDepr_10Years(QWidget* parent)
    : DeprGridWindow(11, parent)
{
    // This window has no account boxes: the code comes from the AccountCode member, and
    // accountChosen keeps the base version, which accepts everything.
    setObjectName(QStringLiteral("frmDepr_10Years"));
    setCaption(QString());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("fraTitle"));
    RA_NAMED(lblTitle, QLabel, top)->setText(QStringLiteral("Asset Figure Title"));
    QFont f = lblTitle->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 3);
    lblTitle->setFont(f);
    RA_NAMED(lblAccount, QLabel, top)->setText(QStringLiteral("Account Name"));
    auto* search = new QGroupBox(this);
    search->setObjectName(QStringLiteral("fraSearch"));
    makeSearchControls(search);
    cmdSearch->setText(QStringLiteral("&Search"));
    cmdPrint->setText(QStringLiteral("&PRINT"));
    cmdClose->setText(QStringLiteral("&CLOSE"));
    gridDepr->verticalHeader()->setDefaultSectionSize(ui::twipsToPixelsY(500));
    gridDepr->setMinimumSize(1000, 420);

    auto* t = new QVBoxLayout(top);
    t->addWidget(lblTitle);
    t->addWidget(lblAccount);
    auto* s = new QHBoxLayout(search);
    s->addWidget(new QLabel(QStringLiteral("C.A. Number"), search));
    s->addWidget(txtCANum);
    s->addWidget(new QLabel(QStringLiteral("Acquisition Date"), search));
    s->addWidget(dtAcqDate1);
    s->addWidget(new QLabel(QStringLiteral("-"), search));
    s->addWidget(dtAcqDate2);
    s->addWidget(cmdSearch);
    s->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(top);
    lay->addWidget(search);
    lay->addWidget(gridDepr, 1);
    lay->addLayout(buttons);
}

// Account is copied to the label here, so the opener has to set it before the window loads; a
// later change would not show.
void frmDepr_10Years::Form_Load()
{
    move(0, ui::twipsToPixelsY(10));
    lblAccount->setText(Account);
    clearEntries();
    setUpGrid();
}
