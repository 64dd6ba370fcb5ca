/*
 * Maintains two sets of codes in one window: the major categories, and the links that pair an
 * account code with a major category, each with a list page and an entry page. MajorMode and
 * LinkMode hold "2" while adding, "1" while editing and nothing otherwise; the saves branch on
 * them and the page guards ask them. Add or Edit sets the mode and opens the boxes, Save checks
 * and writes inside a transaction, and then the boxes are cleared, the grid reloaded and the mode
 * emptied. The grids also carry values from loading to editing, so setup, load and edit must agree
 * on the column order.
 */
#include "masters/frmBuildMajorCategory.h"

#include "foundation/column_limits.h"

#include "controls/flexgrid.h"
#include "foundation/clsAssetManager.h"
#include "foundation/pick_into.h"
#include "foundation/clsCommon.h"
#include "foundation/cls_global.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "lookups/frmCodeLookUp.h"
#include "masters/account_data.h"
#include "masters/major_data.h"
#include "masters/masterframe.h"
#include "ui/entry.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Constructed with the program's other static objects, so the form is registered under this name
// without a call from anywhere in the class.
const masters::OpenerRegistrar<frmBuildMajorCategory> opener("frmBuildMajorCategory");

QString message() { return QStringLiteral("Message"); }

// Gives a look-up button its looks and returns it, so the call can wrap the creation of the
// button. Auto-default is turned off because in a dialog Enter could otherwise press such a button
// from a neighbouring box, while here Enter in the code boxes is handled by eventFilter. The width
// of 400 twips is a little under 27 pixels at 96 dots an inch.
QPushButton* dots(QPushButton* b)
{
    b->setText(QStringLiteral("..."));
    b->setAutoDefault(false);
    b->setFixedWidth(ui::twipsToPixelsX(400));
    return b;
}

// The refusals of a save, shown once its transaction has ended.
struct Refusal {
    QString text;
    int style = ui::vbExclamation;
    QString title = QStringLiteral("Message");
    QWidget* focus = nullptr;
    // An empty text is the sign that nothing was refused, so set() must be given a text that is
    // not empty.
    bool any() const { return !text.isEmpty(); }
    void set(const QString& t, int s, const QString& ti, QWidget* f = nullptr)
    {
        text = t;
        style = s;
        title = ti;
        focus = f;
    }
    // The message comes first and the focus second, so that the cursor ends in the box to correct
    // after the message has been closed.
    void show() const
    {
        ui::MsgBox(text, style, title);
        if (focus)
            focus->setFocus();
    }
};

// The values are column numbers in grid1. Their order has to match the titles, widths and
// alignments in InitMajorGrid: mMajor is 4, and the entry at index 4 of the widths is the wide
// 7600 column.
enum MajorCol { mNo, mAccountCode, mAccount, mMajorCode, mMajor, mStatus, mFK };
// Column numbers of gridMajorCategory, in the order of the ten titles and widths in InitLinkGrid.
// The columns from lAccountTag to lRefDef have width 0 and hold values out of sight.
enum LinkCol { lNo, lAccountCode, lAccount, lMajorCode, lMajor, lStatus, lAccountTag, lMajorTag, lFK, lRefDef };
} // namespace

// Creates the controls of both pages, then has layOut place them and connectControls wire them.
// Similar names belong to different pages: tab3, cmdAdd0, cmdEdit0, cmdSave0 and cmdCancel0 serve
// the categories, while tab1, cmdAdd, cmdEdit, cmdSave and cmdCancel serve the links. In the link
// boxes a trailing 1 marks the entry page and its absence marks the list filter.
frmBuildMajorCategory::frmBuildMajorCategory(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmBuildMajorCategory"));
    workingValues(m_linkAccount, m_linkMajor, m_linkOldFK, m_linkRefDef);
    setCaption(masters::frameCaption());

    RA_NAMED(Label4, QLabel, this)->setText(QStringLiteral("Major Category Build File"));
    RA_NAMED(tab0, QTabWidget, this);
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("E&xit"));

    // ---- major-category page
    auto* majorPage = new QWidget;
    majorPage->setObjectName(QStringLiteral("pageMajorCategory"));
    RA_NAMED(Label5, QLabel, majorPage)
        ->setText(QStringLiteral("The Build Major Category provides an option to add or edit major category. "
                                 "Please click on Save button to update the changes made."));
    RA_NAMED(tab3, QTabWidget, majorPage);
    auto* majorList = new QWidget;
    RA_NAMED(txtMCC, QLineEdit, majorList);
    dots(RA_NAMED(cmdMC, QPushButton, majorList));
    RA_NAMED(txtMC, QLineEdit, majorList)->setEnabled(false);
    RA_NAMED(grid1, controls::FlexGrid, majorList);
    RA_NAMED(cmdAdd0, QPushButton, majorList)->setText(QStringLiteral("&Add"));
    RA_NAMED(cmdEdit0, QPushButton, majorList)->setText(QStringLiteral("&Edit"));
    RA_NAMED(cmdPrint, QPushButton, majorList)->setText(QStringLiteral("&Print"));
    auto* majorEntry = new QWidget;
    RA_NAMED(Frame2, QGroupBox, majorEntry);
    RA_NAMED(txtMCCode, QLineEdit, Frame2);
    RA_NAMED(txtCategory, QLineEdit, Frame2);
    RA_NAMED(txtAC1, QLineEdit, Frame2);
    dots(RA_NAMED(cmdA1, QPushButton, Frame2));
    RA_NAMED(txtA1, QLineEdit, Frame2)->setEnabled(false);
    RA_NAMED(chkActive1, QCheckBox, Frame2)->setText(QStringLiteral("Active?"));
    RA_NAMED(txtFK1, QLineEdit, Frame2)->setVisible(false);
    RA_NAMED(cmdSave0, QPushButton, majorEntry)->setText(QStringLiteral("&Save"));
    RA_NAMED(cmdCancel0, QPushButton, majorEntry)->setText(QStringLiteral("&Cancel"));

    // ---- account-link page
    auto* linkPage = new QWidget;
    linkPage->setObjectName(QStringLiteral("pageAccountLinks"));
    RA_NAMED(Label6, QLabel, linkPage)
        ->setText(QStringLiteral("The Build Account - Major Category provides an option to add or edit account - major "
                                 "category. Please click on Save button to update ."));
    RA_NAMED(tab1, QTabWidget, linkPage);
    auto* linkList = new QWidget;
    RA_NAMED(txtAccountCode, QLineEdit, linkList);
    dots(RA_NAMED(cmdAccount, QPushButton, linkList));
    RA_NAMED(txtAccount, QLineEdit, linkList)->setEnabled(false);
    RA_NAMED(txtMajorCode, QLineEdit, linkList);
    dots(RA_NAMED(cmdMajor, QPushButton, linkList));
    RA_NAMED(txtMajor, QLineEdit, linkList)->setEnabled(false);
    RA_NAMED(gridMajorCategory, controls::FlexGrid, linkList);
    RA_NAMED(cmdEdit, QPushButton, linkList)->setText(QStringLiteral("&EDIT"));
    auto* linkEntry = new QWidget;
    RA_NAMED(fraAddEdit, QGroupBox, linkEntry);
    RA_NAMED(txtAccountCode1, QLineEdit, fraAddEdit);
    dots(RA_NAMED(cmdAccount1, QPushButton, fraAddEdit));
    RA_NAMED(txtAccount1, QLineEdit, fraAddEdit)->setEnabled(false);
    RA_NAMED(txtMajorCode1, QLineEdit, fraAddEdit);
    dots(RA_NAMED(cmdMajor1, QPushButton, fraAddEdit));
    RA_NAMED(txtMajor1, QLineEdit, fraAddEdit);
    // Pairs boxes with the table column their text is stored in. The pointers are read at this
    // moment, so the call has to stand after all five boxes have been created, and a new stored
    // box needs its own pair here.
    limitToColumns({ { txtMCCode, "tbFAMajorCategory", "MajorCode" }, { txtCategory, "tbFAMajorCategory", "Major" },
                     { txtAC1, "tbFAMajorCategory", "Account" },
                     { txtAccountCode1, "tbFAAccountMajorCategory", "AccountCode" },
                     { txtMajorCode1, "tbFAAccountMajorCategory", "MajorCode" } });
    RA_NAMED(chkActive, QCheckBox, fraAddEdit)->setText(QStringLiteral("Active?"));
    RA_NAMED(txtFK, QLineEdit, fraAddEdit)->setVisible(false);
    RA_NAMED(txtRefDef, QLineEdit, fraAddEdit)->setVisible(false);
    RA_NAMED(cmdAdd, QPushButton, linkEntry)->setText(QStringLiteral("&ADD"));
    RA_NAMED(cmdSave, QPushButton, linkEntry)->setText(QStringLiteral("&SAVE"));
    RA_NAMED(cmdCancel, QPushButton, linkEntry)->setText(QStringLiteral("&CANCEL"));
    // The six pages are locals of the constructor and not members, so they are handed over here.
    // Until then they have no parent of their own.
    layOut(majorPage, majorList, majorEntry, linkPage, linkList, linkEntry);
    connectControls();
}

namespace {
// A row of buttons at the right.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* b : buttons) {
        b->setAutoDefault(false);
        b->setMinimumWidth(ui::twipsToPixelsX(1200));
        row->addWidget(b);
    }
    return row;
}

// A labelled row of a code box, its look-up button and its name box.
void boxRow(QGridLayout* g, int r, const QString& label, QLineEdit* code, QPushButton* button, QLineEdit* name)
{
    // The label is created without a parent; Qt gives it one when the layout belongs to a widget,
    // and that widget then deletes it.
    g->addWidget(new QLabel(label), r, 0);
    g->addWidget(code, r, 1);
    // Column 2 is for the button and column 3 for the name. A null pointer leaves its column empty
    // in that row, as in the first two rows of Frame2, which have no look-up.
    if (button)
        g->addWidget(button, r, 2);
    if (name)
        g->addWidget(name, r, 3);
}
} // namespace

// Nests the pages: tab0 holds the category page and the link page, and each of these holds a tab
// widget of its own with a list and an entry page. Putting the pages into the tab widgets also
// gives them their parent, so they are destroyed with the window.
void frmBuildMajorCategory::layOut(QWidget* majorPage, QWidget* majorList, QWidget* majorEntry, QWidget* linkPage, QWidget* linkList, QWidget* linkEntry)
{
    auto* root = new QVBoxLayout(this);
    // headingBand takes a note label beside the heading; this window has nothing to say there, so
    // an invisible one is passed.
    auto* note = new QLabel(this);
    note->setVisible(false);
    root->addWidget(masters::headingBand(this, Label4, note));
    tab0->addTab(majorPage, QStringLiteral("Major Category"));
    tab0->addTab(linkPage, QStringLiteral("Account Code - Major Category"));
    root->addWidget(tab0, 1);
    auto* exitRow = new QHBoxLayout;
    exitRow->addStretch(1);
    exitRow->addWidget(cmdClose);
    root->addLayout(exitRow);

    auto* majorBox = new QVBoxLayout(majorPage);
    majorBox->addWidget(Label5);
    majorBox->addWidget(tab3, 1);
    masters::addFramePages(tab3, majorList, majorEntry);
    auto* mlBox = new QVBoxLayout(majorList);
    auto* filter = new QGridLayout;
    boxRow(filter, 0, QStringLiteral("Major Category:"), txtMCC, cmdMC, txtMC);
    filter->setColumnStretch(3, 1);
    mlBox->addLayout(filter);
    mlBox->addWidget(grid1, 1);
    mlBox->addLayout(buttonRow({ cmdAdd0, cmdEdit0, cmdPrint }));
    auto* meBox = new QVBoxLayout(majorEntry);
    auto* mf = new QGridLayout(Frame2);
    boxRow(mf, 0, QStringLiteral("Major Category Code:"), txtMCCode, nullptr, nullptr);
    boxRow(mf, 1, QStringLiteral("Category Name:"), txtCategory, nullptr, nullptr);
    // Adding the box a second time moves it. The layout drops the single cell that boxRow gave it,
    // and the name now spans columns 1 to 3, the room that a button and a name box take in the
    // account row.
    mf->addWidget(txtCategory, 1, 1, 1, 3);
    boxRow(mf, 2, QStringLiteral("Account Code:"), txtAC1, cmdA1, txtA1);
    mf->addWidget(chkActive1, 3, 1);
    mf->setColumnStretch(3, 1);
    txtMCCode->setMaximumWidth(ui::twipsToPixelsX(1500));
    txtAC1->setMaximumWidth(ui::twipsToPixelsX(1500));
    meBox->addWidget(Frame2);
    meBox->addStretch(1);
    meBox->addLayout(buttonRow({ cmdSave0, cmdCancel0 }));

    auto* linkBox = new QVBoxLayout(linkPage);
    linkBox->addWidget(Label6);
    linkBox->addWidget(tab1, 1);
    tab1->addTab(linkList, QStringLiteral("List"));
    tab1->addTab(linkEntry, QStringLiteral("Add/Edit"));
    auto* llBox = new QVBoxLayout(linkList);
    auto* lf = new QGridLayout;
    boxRow(lf, 0, QStringLiteral("Account Code:"), txtAccountCode, cmdAccount, txtAccount);
    boxRow(lf, 1, QStringLiteral("Major Category:"), txtMajorCode, cmdMajor, txtMajor);
    lf->setColumnStretch(3, 1);
    llBox->addLayout(lf);
    llBox->addWidget(gridMajorCategory, 1);
    llBox->addLayout(buttonRow({ cmdEdit }));
    auto* leBox = new QVBoxLayout(linkEntry);
    auto* lef = new QGridLayout(fraAddEdit);
    boxRow(lef, 0, QStringLiteral("Account Code:"), txtAccountCode1, cmdAccount1, txtAccount1);
    boxRow(lef, 1, QStringLiteral("Major Category:"), txtMajorCode1, cmdMajor1, txtMajor1);
    lef->addWidget(chkActive, 2, 1);
    lef->setColumnStretch(3, 1);
    for (QLineEdit* b : { txtAccountCode, txtMajorCode, txtAccountCode1, txtMajorCode1 })
        b->setMaximumWidth(ui::twipsToPixelsX(1500));
    leBox->addWidget(fraAddEdit);
    leBox->addStretch(1);
    leBox->addLayout(buttonRow({ cmdAdd, cmdSave, cmdCancel }));
    cmdClose->setAutoDefault(false);
    // Enter in txtCategory is turned into a Tab by eventFilter, so this chain is what leads from
    // the name to the account code. It goes on to Save and passes over the look-up button. The
    // calls must run in this order, each starting where the last one ended, and after the boxes
    // have been placed in the window.
    setTabOrder(txtMCCode, txtCategory);
    setTabOrder(txtCategory, txtAC1);
    setTabOrder(txtAC1, cmdSave0);
    resize(ui::twipsToPixelsX(11800), ui::twipsToPixelsY(7800));
}

void frmBuildMajorCategory::connectControls()
{
    for (QLineEdit* b : { txtMCC, txtCategory, txtAccountCode, txtMajorCode, txtAccountCode1, txtMajorCode1 })
        masters::capitalsWhenTyped(b);
    ui::EntryBehaviour::install(this, ui::EntryBehaviour::Highlight | ui::EntryBehaviour::ApostropheToBacktick);
    // eventFilter compares the watched object with these eight boxes. A box given key or focus
    // handling there must be added to this list too, or its events do not arrive.
    for (QLineEdit* b : { txtMCC, txtMCCode, txtCategory, txtAC1, txtAccountCode, txtMajorCode, txtAccountCode1, txtMajorCode1 })
        b->installEventFilter(this);
    // The condition is evaluated whenever the guard asks, not now. That is why saving and
    // cancelling empty the mode before they turn to the list page: with the mode still set, the
    // answer would be that an entry is open. The guard of tab1 below relies on LinkMode in the
    // same way.
    masters::guardListPage(tab3, [this] { return MajorMode == QLatin1String("1") || MajorMode == QLatin1String("2"); },
                           cmdCancel0);
    masters::guardListPage(tab1, [this] { return LinkMode == QLatin1String("1") || LinkMode == QLatin1String("2"); },
                           cmdCancel);
    // Print sits on the category list; while the link page is shown, out of
    // sight of the button, its access key prints the link report there.
    auto* printLinks = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_P), this);
    printLinks->setEnabled(false);
    // Page 1 of tab0 is the link page. On the category page the button's own Alt+P is live, and Qt
    // treats two live shortcuts with the same keys as ambiguous and does not emit activated for
    // them, so this one is switched off there.
    connect(tab0, &QTabWidget::currentChanged, printLinks, [this, printLinks](int page) { printLinks->setEnabled(page == 1); });
    connect(printLinks, &QShortcut::activated, this, [this] {
        if (cmdPrint->isEnabled())
            cmdPrint_Click();
    });
    // Whichever tab is double-clicked, both inner tab widgets turn to their list page, so the
    // index that the signal passes is not used.
    connect(tab0->tabBar(), &QTabBar::tabBarDoubleClicked, this, [this](int) {
        tab3->setCurrentIndex(0);
        tab1->setCurrentIndex(0);
    });

    // textChanged also fires when code sets the text, so a look-up or a clear reloads the list as
    // typing does. Every changed character runs a query.
    connect(txtMCC, &QLineEdit::textChanged, this, [this] { LoadMajorList(); });
    connect(cmdMC, &QPushButton::clicked, this, [this] { cmdMC_Click(); });
    connect(cmdAdd0, &QPushButton::clicked, this, [this] { cmdAdd0_Click(); });
    connect(cmdEdit0, &QPushButton::clicked, this, [this] { cmdEdit0_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdSave0, &QPushButton::clicked, this, [this] { cmdSave0_Click(); });
    connect(cmdCancel0, &QPushButton::clicked, this, [this] { cmdCancel0_Click(); });
    connect(cmdA1, &QPushButton::clicked, this, [this] { cmdA1_Click(); });
    // The modes are emptied before Unload, so that the conditions given to the page guards answer
    // false while the window closes.
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        MajorMode.clear();
        LinkMode.clear();
        Unload();
    });
    // Wires a double click and the Enter key of a grid to the same edit action. Neither passes
    // through the Edit button, so a disabled button does not stop them; the edit methods therefore
    // test the button's state themselves.
    auto editOnEnter = [](controls::FlexGrid* g, std::function<void()> edit) {
        connect(g, &controls::FlexGrid::DblClick, g, edit);
        connect(g, &controls::FlexGrid::KeyDown, g, [edit](int key, int) {
            if (ui::isEnterKey(key))
                edit();
        });
    };
    editOnEnter(grid1, [this] { cmdEdit0_Click(); });
    editOnEnter(gridMajorCategory, [this] { cmdEdit_Click(); });

    // One reload serves both filter boxes, because the links are filtered by the pair: a change in
    // either box sends the current text of both.
    auto reloadLinks = [this] { LoadLinkList(QStringLiteral("6"), txtAccountCode->text().trimmed(), txtMajorCode->text().trimmed()); };
    connect(txtAccountCode, &QLineEdit::textChanged, this, reloadLinks);
    connect(txtMajorCode, &QLineEdit::textChanged, this, reloadLinks);
    connect(cmdAccount, &QPushButton::clicked, this, [this] { pick(true, txtAccountCode, txtAccount); });
    connect(cmdMajor, &QPushButton::clicked, this, [this] { pick(false, txtMajorCode, txtMajor); });
    connect(cmdAccount1, &QPushButton::clicked, this, [this] { pick(true, txtAccountCode1, txtAccount1); });
    connect(cmdMajor1, &QPushButton::clicked, this, [this] { pick(false, txtMajorCode1, txtMajor1); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// ---------------------------------------------------------------- opening and closing

void frmBuildMajorCategory::Form_Load()
{
    CenterForm(this);
    MajorMode.clear();
    LinkMode.clear();
    ClearAllFields();
    // The grids are set up before they are loaded. The Init methods clear the grid and cut it back
    // to two rows, so running one after its Load would drop the list just read.
    InitMajorGrid();
    InitLinkGrid();
    LoadLinkList(QStringLiteral("6"), QString(), QString());
    LoadMajorList();
    DisableEntryFields();
    // DisableEntryFields leaves these two out, so they are disabled separately.
    for (QWidget* w : { static_cast<QWidget*>(txtAC1), static_cast<QWidget*>(cmdA1) })
        w->setEnabled(false);
    EnableLinkFilters();
    // A window opened again starts as its layout does.
    cmdAdd->setEnabled(true);
    cmdAdd0->setEnabled(true);
    cmdEdit->setEnabled(true);
    cmdSave->setEnabled(false);
    cmdCancel->setEnabled(false);
    cmdEdit0->setEnabled(true);
    cmdSave0->setEnabled(false);
    cmdCancel0->setEnabled(false);
    tab0->setCurrentIndex(0);
    tab1->setCurrentIndex(0);
    masters::showListPage(tab3);
    masters::logView(QStringLiteral("Viewed Build Major Category"));
}

void frmBuildMajorCategory::Form_Unload()
{
    MajorMode.clear();
    LinkMode.clear();
}

// In spite of its name this starts a new category, just as the Add button does: it sets the mode
// to "2", proposes a code and opens the entry page.
void frmBuildMajorCategory::enableSearching() { cmdAdd0_Click(); }

// Empties the boxes of both pages, the link filters and the remembered values of the link being
// edited. The filter boxes are wired to textChanged, so clearing them reloads the links when they
// held text. With both filled, the list is read twice: first by major code alone, then unfiltered.
// The category filter txtMCC is left as it is.
void frmBuildMajorCategory::ClearAllFields()
{
    for (QLineEdit* b : { txtMCCode, txtCategory, txtAC1, txtA1, txtFK1, txtAccountCode, txtAccount, txtMajorCode, txtMajor,
                          txtAccountCode1, txtAccount1, txtMajorCode1, txtMajor1, txtFK, txtRefDef })
        b->clear();
    m_linkAccount.clear();
    m_linkMajor.clear();
    m_linkOldFK.clear();
    m_linkRefDef.clear();
    chkActive->setChecked(false);
}

void frmBuildMajorCategory::DisableEntryFields()
{
    // The casts give the braced list a single element type. Without them the compiler cannot
    // deduce one from a mixture of line edits, buttons and check boxes.
    for (QWidget* w : { static_cast<QWidget*>(txtMCCode), static_cast<QWidget*>(txtCategory),
                        static_cast<QWidget*>(chkActive1), static_cast<QWidget*>(txtAccountCode1),
                        static_cast<QWidget*>(cmdAccount1), static_cast<QWidget*>(txtMajorCode1),
                        static_cast<QWidget*>(cmdMajor1), static_cast<QWidget*>(txtMajor1), static_cast<QWidget*>(chkActive) })
        w->setEnabled(false);
}

// Writes running numbers into column 0, starting below the fixed rows. With one fixed row, row 1
// gets 1 and row 5 gets 5. It has to run after the number of rows has been set.
void frmBuildMajorCategory::NumberGridRows(controls::FlexGrid* grid)
{
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
        grid->setTextMatrix(r, 0, QString::number(r - grid->FixedRows() + 1));
}

// ---------------------------------------------------------------- major categories

void frmBuildMajorCategory::InitMajorGrid()
{
    grid1->Clear();
    grid1->setFixedRows(1);
    grid1->setFormatString(QStringLiteral("|^Account Code |^Account |^Major Code |^Major Category|^Status |^FK "));
    grid1->setRows(2);
    // One entry for each MajorCol value, seven in all, which is also the bound of the loop below.
    // A width of 0 hides the account code, the account and the key, yet their cells stay readable,
    // and cmdEdit0_Click takes its values from them.
    static const int widths[] = { 300, 0, 0, 1300, 7600, 1000, 0 };
    static const int aligns[] = { controls::FlexGrid::flexAlignCenterCenter, controls::FlexGrid::flexAlignCenterCenter,
                                  controls::FlexGrid::flexAlignLeftCenter,   controls::FlexGrid::flexAlignCenterCenter,
                                  controls::FlexGrid::flexAlignLeftCenter,   controls::FlexGrid::flexAlignCenterCenter,
                                  controls::FlexGrid::flexAlignGeneral };
    for (int c = 0; c < 7; ++c) {
        grid1->setColWidth(c, widths[c]);
        grid1->setColAlignment(c, aligns[c]);
    }
    masters::setGridRowHeight(grid1);
    grid1->setSelectionMode(controls::FlexGrid::flexSelectionByRow);
}

// Fills grid1 with the categories that match the text of txtMCC. A failed query is reported here
// and goes no further, so callers carry on and cannot tell that the list was not refreshed.
void frmBuildMajorCategory::LoadMajorList()
{
    try {
        db::Recordset rs = masters::majorList(*gConn, txtMCC->text().trimmed());
        if (rs.recordCount() == 0) {
            // A filter that matches nothing shows an empty list.
            grid1->clearRows();
            grid1->setRows(2);
            return;
        }
        grid1->clearRows();
        // One row more than the records, for the header. Three records give four rows, and the
        // loop fills rows 1 to 3.
        grid1->setRows(rs.recordCount() + 1);
        for (int r = 1; !rs.eof(); rs.moveNext(), ++r) {
            grid1->setTextMatrix(r, mAccountCode, rs.field("AccountCode").text());
            grid1->setTextMatrix(r, mAccount, rs.field("Account").text());
            grid1->setTextMatrix(r, mMajorCode, rs.field("MajorCode").text());
            grid1->setTextMatrix(r, mMajor, rs.field("Major").text());
            grid1->setTextMatrix(r, mStatus, rs.field("Active").toBool() ? QStringLiteral("Active") : QStringLiteral("Inactive"));
        }
        NumberGridRows(grid1);
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
    }
}

// Looks up the category for the filter in two steps. Text that leads straight to a category is
// taken at once; otherwise the listing opens for the user to choose. Either way the list is
// reloaded and a Tab moves the focus on.
void frmBuildMajorCategory::cmdMC_Click()
{
    const QString text = txtMCC->text().trimmed();
    if (gLookup().MajorCategory_Found(QStringLiteral("1"), QString(), text)) {
        txtMC->setText(gLookup().Major());
        txtMCC->setText(gLookup().MajorCode());
        // Setting txtMCC has already reloaded the list if the text changed. This call covers the
        // case where the code found equals the text that was there, for which Qt sends no signal.
        LoadMajorList();
        gCommon().Sendkeys(QStringLiteral("{TAB}"));
        return;
    }
    frmCodeLookUp& look = frmCodeLookUp::instance();
    look.Object = QStringLiteral("2");
    look.AccountCode.clear();
    look.Load_MajorCategory(QStringLiteral("2"), QString(), text);
    look.cmdMaintenance->setVisible(false);
    look.lblFormName->setText(QStringLiteral("Major Categories Listing"));
    look.showModal();
    // Selected is read after showModal has returned. Without a choice the filter is cleared, which
    // shows the whole list again through textChanged, and the cursor goes back to the box.
    if (!look.Selected) {
        ui::MsgBox(QStringLiteral("No major category selected."), ui::vbExclamation, message());
        txtMCC->clear();
        txtMC->clear();
        txtMCC->setFocus();
        return;
    }
    txtMCC->setText(look.SelectedCode);
    txtMC->setText(look.SelectedDescription);
    LoadMajorList();
    gCommon().Sendkeys(QStringLiteral("{TAB}"));
}

// Opens the entry page for a new category with a proposed code. The code box is enabled, so the
// proposal can be overtyped. It reserves nothing: another user may be offered the same code, which
// is why SaveNewMajor tests it again under a lock.
void frmBuildMajorCategory::cmdAdd0_Click()
{
    MajorMode = QStringLiteral("2");
    try {
        txtMCCode->setText(masters::nextMajorCode(*gConn));
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
        // If no code can be proposed the entry still opens with an empty box, and the user can
        // type one.
        txtMCCode->clear();
    }
    cmdAdd0->setEnabled(false);
    cmdSave0->setEnabled(true);
    cmdCancel0->setEnabled(true);
    for (QWidget* w : { static_cast<QWidget*>(txtMCCode), static_cast<QWidget*>(txtCategory),
                        static_cast<QWidget*>(txtAC1), static_cast<QWidget*>(cmdA1), static_cast<QWidget*>(chkActive1) })
        w->setEnabled(true);
    chkActive1->setChecked(true);
    masters::showEntryPage(tab3);
    txtCategory->setFocus();
}

void frmBuildMajorCategory::cmdEdit0_Click()
{
    // A double click or Enter in the grid arrives here without regard to the button, so its state
    // is tested. This keeps a second edit from overwriting an entry that is already open.
    if (!cmdEdit0->isEnabled())
        return;
    MajorMode = QStringLiteral("1");
    cmdEdit0->setEnabled(false);
    cmdAdd0->setEnabled(false);
    cmdSave0->setEnabled(true);
    cmdCancel0->setEnabled(true);
    for (QWidget* w : { static_cast<QWidget*>(txtAC1), static_cast<QWidget*>(cmdA1), static_cast<QWidget*>(txtA1),
                        static_cast<QWidget*>(txtCategory), static_cast<QWidget*>(chkActive1) })
        w->setEnabled(true);
    // The code identifies the row that the update will change, so it cannot be typed over during
    // an edit.
    txtMCCode->setEnabled(false);
    const int r = grid1->Row();
    // Row 0 is the header. With no data row chosen, each cell reads as empty and the entry opens
    // blank instead of showing the column titles.
    auto cell = [&](int c) { return r >= 1 ? grid1->TextMatrix(r, c) : QString(); };
    // The account code stays as listed: padding it would part the category
    // from its account and from the items filed under both.
    txtAC1->setText(cell(mAccountCode).trimmed());
    txtA1->setText(cell(mAccount));
    // The code as stored: an edit never changes it ("7" stored before codes
    // were padded stays "7", with the rows that name it).
    txtMCCode->setText(cell(mMajorCode).trimmed());
    txtCategory->setText(cell(mMajor));
    // Compares with the very word that LoadMajorList writes. If one is changed and the other is
    // not, active categories open unticked, and saving them would make them inactive.
    chkActive1->setChecked(cell(mStatus) == QLatin1String("Active"));
    txtFK1->setText(cell(mFK));
    masters::showEntryPage(tab3);
    txtCategory->setFocus();
    masters::logView(QStringLiteral("Viewed Build Major Category : ") + txtMCCode->text() + QStringLiteral(" - ")
                     + txtCategory->text());
}

void frmBuildMajorCategory::cmdA1_Click()
{
    if (picklist::pickInto(txtAC1, txtA1, [](clsAssetManager& am) { return am.BrowseAccountCode(QString()); }))
        cmdSave0->setFocus();
}

// Rebuilds the hidden key from the account and the code, each in its five-digit form: account
// 12345 with code 00007 gives 1234500007. An empty account leaves the key as it was.
// SaveEditedMajor builds its key by the same rule.
void frmBuildMajorCategory::txtAC1_LostFocus()
{
    if (!txtAC1->text().trimmed().isEmpty())
        txtFK1->setText(masters::digitsForm(txtAC1->text().trimmed(), 5) + masters::digitsForm(txtMCCode->text().trimmed(), 5));
}

// Warns early that the code of a new category is taken and returns the cursor to it. In an edit
// the code is that of the stored category itself, so the test would always object and is skipped.
// This is a courtesy to the user; the deciding test is the one in SaveNewMajor.
void frmBuildMajorCategory::txtMCCode_LostFocus()
{
    if (MajorMode != QLatin1String("2"))
        return;
    try {
        if (masters::majorCodeTaken(*gConn, txtMCCode->text())) {
            ui::MsgBox(QStringLiteral("Major Category Code Exist.."), ui::vbInformation, masters::frameCaption());
            txtMCCode->setFocus();
        }
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
    }
}

// Checks a new category and stops at the first objection, with the cursor in the box concerned.
// The blank tests come first, so an empty code is called blank and not called a wrong number.
// Edited categories do not pass through here: their code is fixed and may predate the present
// form, so SaveEditedMajor tests just the name.
bool frmBuildMajorCategory::ValidateMajorEntry()
{
    if (txtMCCode->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Major code is left blank."), ui::vbExclamation, message());
        txtMCCode->setFocus();
        return false;
    }
    if (txtCategory->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Major category is left blank."), ui::vbExclamation, message());
        txtCategory->setFocus();
        return false;
    }
    // Codes are numbered as whole numbers; a code that is not one cannot be found again.
    if (!masters::codeNumber(txtMCCode->text())) {
        ui::MsgBox(QStringLiteral("Major code must be a whole number."), ui::vbExclamation, message());
        txtMCCode->setFocus();
        return false;
    }
    return true;
}

// Collects the entry once and passes it to the save that fits the mode. With no mode set nothing
// is saved and nothing changes. After a refusal or a failure it returns early, leaving the boxes,
// the buttons and the mode as they are, so the user can correct the entry and save again.
void frmBuildMajorCategory::cmdSave0_Click()
{
    masters::MajorCategory m;
    m.code = txtMCCode->text();
    m.name = txtCategory->text();
    m.account = txtAC1->text();
    m.active = chkActive1->isChecked();
    bool saved = false;
    if (MajorMode == QLatin1String("2"))
        saved = SaveNewMajor(m);
    else if (MajorMode == QLatin1String("1"))
        saved = SaveEditedMajor(m);
    if (!saved)
        return;
    InitMajorGrid();
    ClearAllFields();
    // The reload still applies the filter in txtMCC, which ClearAllFields does not touch.
    LoadMajorList();
    masters::offerList({ cmdAdd0, cmdEdit0, cmdSave0, cmdCancel0 });
    DisableEntryFields();
    MajorMode.clear();
    masters::showListPage(tab3);
}

bool frmBuildMajorCategory::SaveNewMajor(const masters::MajorCategory& m)
{
    if (!ValidateMajorEntry())
        return false;
    const QString savedCode = m.code.trimmed();
    const QString savedName = m.name.trimmed();
    // A refusal is noted here and shown after the block. A message box waits for the user, and
    // shown inside the block it would keep the transaction open for as long as it stands.
    Refusal refusal;
    try {
        db::Transaction t(*gConn);
        // The lock is taken before the test. In the other order, a second save could insert the
        // same code between this one's test and its insert.
        masters::lockMajorCodes(*gConn);
        if (masters::majorCodeTaken(*gConn, savedCode)) {
            refusal.set(QStringLiteral("Major Category Code Exist.."), ui::vbInformation, masters::frameCaption(), txtMCCode);
        } else {
            masters::insertMajor(*gConn, m);
            // The log entry is written before the commit: if writing it throws, the commit is not
            // reached and the category is not saved either.
            SaveUserLog(QStringLiteral("Saved/Edited Build Major Category : ") + savedCode + QStringLiteral("-") + savedName);
            t.commit();
        }
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("Error Saving Asset Category"), ui::vbCritical, ui::appTitle());
        return false;
    }
    if (refusal.any()) {
        refusal.show();
        return false;
    }
    ui::MsgBox(QStringLiteral("Major category has been successfully saved."), ui::vbInformation, message());
    return true;
}

// Takes the category by value because it fills in the key on its own copy. The key is left empty
// when there is no account code, so that it does not consist of a major code alone.
bool frmBuildMajorCategory::SaveEditedMajor(masters::MajorCategory m)
{
    if (m.name.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Major category is left blank."), ui::vbExclamation, message());
        txtCategory->setFocus();
        return false;
    }
    const QString savedCode = m.code.trimmed();
    const QString savedName = m.name;
    // The key is built from the account and code being saved.
    m.fk = m.account.trimmed().isEmpty()
        ? QString()
        : masters::digitsForm(m.account.trimmed(), 5) + masters::digitsForm(m.code.trimmed(), 5);
    Refusal refusal;
    try {
        db::Transaction t(*gConn);
        // The update reports how many rows it changed. Zero means that no category has this code
        // any more, for instance because it was removed after the list was read; this is told to
        // the user and not passed off as a save.
        if (masters::updateMajor(*gConn, m) == 0) {
            refusal.set(QStringLiteral("Major code ") + m.code.trimmed() + QStringLiteral(" does not exist."),
                        ui::vbExclamation, message());
        } else {
            SaveUserLog(QStringLiteral("Saved/Edited Build Major Category : ") + savedCode + QStringLiteral("-") + savedName);
            t.commit();
        }
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("Error updating Asset Category"), ui::vbCritical, ui::appTitle());
        return false;
    }
    if (refusal.any()) {
        refusal.show();
        return false;
    }
    ui::MsgBox(QStringLiteral("Major category has been successfully updated."), ui::vbInformation, message());
    return true;
}

void frmBuildMajorCategory::cmdCancel0_Click()
{
    ClearAllFields();
    masters::offerList({ cmdAdd0, cmdEdit0, cmdSave0, cmdCancel0 });
    for (QWidget* w : { static_cast<QWidget*>(txtAC1), static_cast<QWidget*>(cmdA1), static_cast<QWidget*>(txtA1) })
        w->setEnabled(false);
    MajorMode.clear();
    masters::showListPage(tab3);
}

void frmBuildMajorCategory::cmdPrint_Click()
{
    QString file, caption;
    ReportParameters params;
    // The page of tab0 decides which report is printed, so the button and the Alt+P shortcut of
    // the link page can share this method. The parameters are given by position and the two
    // reports take different numbers of them, five here and six below, so the empty strings hold
    // places and cannot be dropped.
    if (tab0->currentIndex() == 0) {
        gReportTitle = QStringLiteral("Major Codes/Asset Types");
        masters::logView(QStringLiteral("Printed Major Codes Report"));
        file = QStringLiteral("ReportMajorCodes.rpt");
        caption = QStringLiteral("Fixed Asset - Major Category Codes");
        params = { QStringLiteral("7"), QString(), QString(), gHospAddress, gCompanyName.toUpper() };
    } else {
        file = QStringLiteral("ReportMajorAccounCodes.rpt");
        caption = QStringLiteral("Fixed Asset - Major Category & Account Code Link");
        params = { QString(), QStringLiteral("6"), QString(), QString(), gHospAddress, gCompanyName.toUpper() };
    }
    OutputReport(file, params, { .caption = caption, .showTree = true });
}

// ---------------------------------------------------------------- account links

void frmBuildMajorCategory::InitLinkGrid()
{
    gridMajorCategory->Clear();
    gridMajorCategory->setFixedRows(1);
    gridMajorCategory->setFormatString(QStringLiteral(
        "|^Account Code |^Account |^Major Code |^Major Category|^Status |^AccountCodeTag |^MajorCodeTag |^FK |^RefDef"));
    gridMajorCategory->setRows(2);
    // Ten widths for the ten LinkCol values. The last four are 0: those columns stay out of sight,
    // and cmdEdit_Click reads the key and the RefDef value back from them.
    static const int widths[] = { 300, 1300, 3000, 1300, 3600, 1000, 0, 0, 0, 0 };
    for (int c = 0; c < 10; ++c)
        gridMajorCategory->setColWidth(c, widths[c]);
    gridMajorCategory->setColAlignment(lNo, controls::FlexGrid::flexAlignCenterCenter);
    gridMajorCategory->setColAlignment(lAccountCode, controls::FlexGrid::flexAlignCenterCenter);
    gridMajorCategory->setColAlignment(lAccount, controls::FlexGrid::flexAlignLeftCenter);
    gridMajorCategory->setColAlignment(lMajorCode, controls::FlexGrid::flexAlignCenterCenter);
    gridMajorCategory->setColAlignment(lMajor, controls::FlexGrid::flexAlignLeftCenter);
    gridMajorCategory->setColAlignment(lStatus, controls::FlexGrid::flexAlignCenterCenter);
    masters::setGridRowHeight(gridMajorCategory);
    gridMajorCategory->setSelectionMode(controls::FlexGrid::flexSelectionByRow);
}

// Reads the links and sets the buttons to match. An empty result disables Edit, since there is
// nothing to open. A result with rows enables Edit and turns Save and Cancel off. A caller that
// wants Save enabled must therefore enable it after this call.
void frmBuildMajorCategory::LoadLinkList(const QString& mode, const QString& account, const QString& major)
{
    try {
        db::Recordset rs = masters::linkList(*gConn, mode, account, major);
        if (rs.recordCount() == 0) {
            cmdEdit->setEnabled(false);
            gridMajorCategory->clearRows();
            gridMajorCategory->setRows(2);
            return;
        }
        gridMajorCategory->clearRows();
        gridMajorCategory->setRows(rs.recordCount() + 1);
        cmdEdit->setEnabled(true);
        cmdSave->setEnabled(false);
        cmdCancel->setEnabled(false);
        for (int r = 1; !rs.eof(); rs.moveNext(), ++r) {
            // This name hides the parameter, which has done its work in the query above. The
            // trimmed code goes into both the visible column and its hidden copy.
            const QString account = rs.field("AccountCode").text().trimmed();
            gridMajorCategory->setTextMatrix(r, lAccountCode, account);
            gridMajorCategory->setTextMatrix(r, lAccount, rs.field("Account").text());
            gridMajorCategory->setTextMatrix(r, lMajorCode, rs.field("MajorCode").text());
            gridMajorCategory->setTextMatrix(r, lMajor, rs.field("Major").text());
            // The links show "1" or "0" where the category list shows words; cmdEdit_Click tests
            // for this "1".
            gridMajorCategory->setTextMatrix(r, lStatus, rs.field("Active").toBool() ? QStringLiteral("1") : QStringLiteral("0"));
            gridMajorCategory->setTextMatrix(r, lAccountTag, account);
            gridMajorCategory->setTextMatrix(r, lMajorTag, rs.field("MajorCode").text());
            gridMajorCategory->setTextMatrix(r, lFK, rs.field("FK").text());
            gridMajorCategory->setTextMatrix(r, lRefDef, rs.field("RefDef").text());
        }
        NumberGridRows(gridMajorCategory);
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
    }
}

void frmBuildMajorCategory::EnableLinkEntry()
{
    for (QWidget* w : { static_cast<QWidget*>(txtAccountCode1), static_cast<QWidget*>(cmdAccount1),
                        static_cast<QWidget*>(txtMajorCode1), static_cast<QWidget*>(cmdMajor1),
                        static_cast<QWidget*>(txtMajor1), static_cast<QWidget*>(chkActive) })
        w->setEnabled(true);
}

// Locks the list filters while a link is being entered. Typing in them would reload the links, and
// LoadLinkList turns Save and Cancel off when it finds rows, in the middle of the entry.
void frmBuildMajorCategory::DisableLinkFilters()
{
    for (QWidget* w : { static_cast<QWidget*>(txtAccountCode), static_cast<QWidget*>(cmdAccount),
                        static_cast<QWidget*>(txtAccount), static_cast<QWidget*>(txtMajorCode),
                        static_cast<QWidget*>(cmdMajor), static_cast<QWidget*>(txtMajor) })
        w->setEnabled(false);
}

void frmBuildMajorCategory::EnableLinkFilters()
{
    for (QWidget* w : { static_cast<QWidget*>(txtAccountCode), static_cast<QWidget*>(cmdAccount),
                        static_cast<QWidget*>(txtAccount), static_cast<QWidget*>(txtMajorCode),
                        static_cast<QWidget*>(cmdMajor), static_cast<QWidget*>(txtMajor) })
        w->setEnabled(true);
}

// Serves the four look-ups of the link page. The flag chooses between browsing account codes and
// browsing major codes, and the pair of boxes decides whether the result goes to the filter or to
// the entry.
void frmBuildMajorCategory::pick(bool account, QLineEdit* code, QLineEdit* name)
{
    picklist::pickInto(code, name, [account](clsAssetManager& am) {
        return account ? am.BrowseAccountCode(QString()) : am.BrowseMajorCode(QString());
    });
}

void frmBuildMajorCategory::cmdAdd_Click()
{
    LinkMode = QStringLiteral("2");
    // Comes before the setFocus below, because Qt does not give the focus to a disabled box. The
    // page is not changed here, since this Add button already lies on the entry page.
    EnableLinkEntry();
    DisableLinkFilters();
    cmdAdd->setEnabled(false);
    cmdSave->setEnabled(true);
    cmdCancel->setEnabled(true);
    txtAccountCode1->setFocus();
    chkActive->setChecked(true);
}

void frmBuildMajorCategory::cmdEdit_Click()
{
    if (!cmdEdit->isEnabled())
        return;
    LinkMode = QStringLiteral("1");
    cmdEdit->setEnabled(false);
    cmdAdd->setEnabled(false);
    cmdSave->setEnabled(true);
    cmdCancel->setEnabled(true);
    EnableLinkEntry();
    DisableLinkFilters();
    const int r = gridMajorCategory->Row();
    auto cell = [&](int c) { return r >= 1 ? gridMajorCategory->TextMatrix(r, c) : QString(); };
    txtAccountCode1->setText(cell(lAccountCode));
    // The codes are kept as they were loaded, apart from the boxes that the user may now change.
    // IsNewLink compares against them, and UpdateLink uses them to find the stored link even when
    // both codes have been replaced.
    m_linkAccount = cell(lAccountCode);
    txtAccount1->setText(cell(lAccount));
    txtMajorCode1->setText(cell(lMajorCode));
    m_linkMajor = cell(lMajorCode);
    txtMajor1->setText(cell(lMajor));
    chkActive->setChecked(cell(lStatus) == QLatin1String("1"));
    txtFK->setText(cell(lFK));
    m_linkOldFK = cell(lFK);
    txtRefDef->setText(cell(lRefDef));
    m_linkRefDef = cell(lRefDef);
    tab1->setCurrentIndex(1);
}

// Tests just for blanks. Whether the codes exist is asked in cmdSave_Click, inside the same
// transaction as the write.
bool frmBuildMajorCategory::ValidateLinkEntry()
{
    if (txtAccountCode1->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Account code is left blank."), ui::vbExclamation, message());
        txtAccountCode1->setFocus();
        return false;
    }
    if (txtMajorCode1->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Major code is left blank."), ui::vbExclamation, message());
        txtMajorCode1->setFocus();
        return false;
    }
    return true;
}

// Tells whether the pair may be stored. An edited link whose pair has not changed counts as new,
// or else it would be refused as a duplicate of itself when just its Active mark changes. The
// major codes are compared in five-digit form, so a link loaded with "1" and saved with "00001" is
// still the same pair.
bool frmBuildMajorCategory::IsNewLink()
{
    const QString account = txtAccountCode1->text().trimmed();
    const QString major = txtMajorCode1->text().trimmed();
    if (LinkMode == QLatin1String("1") && account == m_linkAccount.trimmed()
        && masters::digitsForm(major, 5) == masters::digitsForm(m_linkMajor.trimmed(), 5))
        return true;
    return !masters::linkExists(*gConn, account, major);
}

// Takes the codes from the boxes, so cmdSave_Click must have put the stored form of the major code
// back into its box before. The key and the RefDef value are the two codes joined: 12345 and 00007
// give 1234500007.
void frmBuildMajorCategory::InsertLink()
{
    masters::AccountLink l;
    l.fk = l.refDef = txtAccountCode1->text() + txtMajorCode1->text();
    l.accountCode = txtAccountCode1->text();
    l.majorCode = txtMajorCode1->text();
    l.active = chkActive->isChecked();
    masters::insertLink(*gConn, l);
}

// Returns the number of links changed. cmdSave_Click reads 0 as a link that is gone.
int frmBuildMajorCategory::UpdateLink()
{
    masters::AccountLink l;
    l.accountCode = txtAccountCode1->text().trimmed();
    l.majorCode = txtMajorCode1->text().trimmed();
    l.fk = masters::digitsForm(l.accountCode, 2) + masters::digitsForm(l.majorCode, 2);
    l.refDef = l.accountCode + l.majorCode;
    l.active = chkActive->isChecked();
    // The link is found by the pair it was loaded with: its key joins the
    // codes without a separator and need not be unique.
    return masters::updateLink(*gConn, m_linkAccount, m_linkMajor, l);
}

// Saves a new or an edited link. The pair is brought into its stored form, tested and written in
// one transaction; messages wait until that has ended. After a refusal the entry stays open with
// its mode, so it can be corrected.
void frmBuildMajorCategory::cmdSave_Click()
{
    if (LinkMode != QLatin1String("1") && LinkMode != QLatin1String("2"))
        return;
    if (!ValidateLinkEntry())
        return;
    const QString account = txtAccountCode1->text().trimmed();
    QString major = txtMajorCode1->text().trimmed();
    // Captures by reference, so the text names the major code as it stands at the time of the
    // call. Called after the code has been replaced by its stored form, it shows "00001" where the
    // user typed "1".
    const auto duplicateOf = [&] {
        return QStringLiteral("Account code ") + account + QStringLiteral(" and major code ") + major
            + QStringLiteral(" are already existing.");
    };
    Refusal refusal;
    try {
        db::Transaction t(*gConn);
        // The link keeps the major code as the category stores it ("1" is
        // "00001"), so that it joins its category.
        if (const std::optional<QString> stored = masters::storedMajorCode(*gConn, major)) {
            major = *stored;
            txtMajorCode1->setText(major);
        }
        const QString duplicate = duplicateOf();
        // The order decides which message the user sees: duplicate pair, unknown account, then
        // unknown major code. The write is part of the same chain, so it happens after all three
        // tests have passed. Mode "2" inserts in its own branch, while for mode "1" the update
        // runs inside the last condition, where a count of 0 becomes a refusal.
        if (!IsNewLink())
            refusal.set(duplicate, ui::vbExclamation, message());
        else if (!masters::accountExists(*gConn, account))
            refusal.set(QStringLiteral("Account code ") + account + QStringLiteral(" does not exist."), ui::vbCritical,
                        ui::appTitle());
        else if (!masters::majorCodeExists(*gConn, major))
            refusal.set(QStringLiteral("Major code ") + major + QStringLiteral(" does not exist."), ui::vbExclamation, message());
        else if (LinkMode == QLatin1String("2"))
            InsertLink();
        else if (UpdateLink() == 0)
            refusal.set(QStringLiteral("The link of account code ") + m_linkAccount + QStringLiteral(" and major code ")
                            + m_linkMajor + QStringLiteral(" no longer exists."),
                        ui::vbExclamation, message());
        // With a refusal noted, the transaction is left without a commit.
        if (!refusal.any())
            t.commit();
    } catch (const std::exception& e) {
        // The same pair may have been stored by someone else after the test above. The second
        // argument asks for exactly that, and a yes turns the failure into the usual duplicate
        // message; otherwise the method ends here. The transaction object is already destroyed
        // when a catch block runs, so this question is put outside it. The codes are declared
        // before the try so that they can still be used here.
        if (!masters::storedMeanwhile(e, [&] { return masters::linkExists(*gConn, account, major); },
                                      QStringLiteral("%1"), ui::vbCritical, ui::appTitle()))
            return;
        refusal.set(duplicateOf(), ui::vbExclamation, message());
    }
    if (refusal.any()) {
        refusal.show();
        return;
    }
    // The wording depends on LinkMode, so the mode must not be emptied before this message.
    ui::MsgBox(LinkMode == QLatin1String("2") ? QStringLiteral("Major category has been successfully saved.")
                                              : QStringLiteral("Major category has been successfully updated."),
               ui::vbInformation, message());
    InitLinkGrid();
    ClearAllFields();
    // Also settles the Edit button according to whether there are links, which is why the lines
    // below set just Save, Add and Cancel.
    LoadLinkList(QStringLiteral("4"), QString(), QString());
    cmdSave->setEnabled(false);
    cmdAdd->setEnabled(true);
    cmdCancel->setEnabled(false);
    DisableEntryFields();
    EnableLinkFilters();
    LinkMode.clear();
    tab1->setCurrentIndex(0);
}

void frmBuildMajorCategory::cmdCancel_Click()
{
    // Clearing also empties the list filters, so a list that was filtered before the entry is
    // reloaded in full through their textChanged signals.
    ClearAllFields();
    masters::offerList({ cmdAdd, cmdEdit, cmdSave, cmdCancel });
    DisableEntryFields();
    EnableLinkFilters();
    LinkMode.clear();
    tab1->setCurrentIndex(0);
}

// ---------------------------------------------------------------- keys and focus

bool frmBuildMajorCategory::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving the box because another window or a popup took over is not leaving it for
        // another box. Without this test, switching to another program, or the opening of a
        // message box, would set off the check on the code.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // A click on Save or Cancel takes the focus from the code box
            // without the check: the save checks the code itself and says
            // so once, a cancel drops the entry.
            const QWidget* to = QApplication::focusWidget();
            // Qt records the new focus widget before it sends FocusOut, so this compares with the
            // control that is receiving the focus.
            if (watched == txtMCCode && to != cmdSave0 && to != cmdCancel0)
                txtMCCode_LostFocus();
            else if (watched == txtAC1)
                txtAC1_LostFocus();
        }
        // The event is passed on in every case: the box itself needs it to notice that it has lost
        // the focus.
        return ui::Form::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return ui::Form::eventFilter(watched, event);
    auto* ke = static_cast<QKeyEvent*>(event);
    const bool enter = ui::isEnterKey(ke->key());
    // The Down key leads from a filter box into the first data row of its list. Row 1 is there
    // even when nothing matched, because the empty lists are kept at two rows.
    if (ke->key() == Qt::Key_Down && (watched == txtMCC || watched == txtAccountCode || watched == txtMajorCode)) {
        controls::FlexGrid* g = watched == txtMCC ? grid1 : gridMajorCategory;
        g->setFocus();
        g->setRow(1);
        g->setCol(1);
        return true;
    }
    if (!enter)
        return ui::Form::eventFilter(watched, event);
    if (watched == txtMCC) {
        cmdMC_Click();
    } else if (watched == txtMCCode) {
        if (txtMCCode->text().trimmed().isEmpty())
            ui::MsgBox(QStringLiteral("Major Code Category is left blank..."), ui::vbInformation, masters::frameCaption());
        else
            txtCategory->setFocus();
    } else if (watched == txtCategory) {
        // The Tab follows the order set in layOut, so Enter moves from the name to the account
        // code.
        gCommon().Sendkeys(QStringLiteral("{TAB}"));
    } else if (watched == txtAC1) {
        cmdA1_Click();
    } else if (watched == txtAccountCode) {
        pick(true, txtAccountCode, txtAccount);
    } else if (watched == txtMajorCode) {
        pick(false, txtMajorCode, txtMajor);
    } else if (watched == txtAccountCode1) {
        pick(true, txtAccountCode1, txtAccount1);
    } else if (watched == txtMajorCode1) {
        // The listing opens while a link is being added or edited. Without a mode the key does
        // nothing, though it still counts as handled.
        if (LinkMode == QLatin1String("1") || LinkMode == QLatin1String("2"))
            pick(false, txtMajorCode1, txtMajor1);
    } else {
        return ui::Form::eventFilter(watched, event);
    }
    // Marks Enter as dealt with, so that neither the box nor a default button of the window acts
    // on the same key press again.
    return true;
}
