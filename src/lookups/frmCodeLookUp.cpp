/*
 * Runs a pick-list dialog whose content depends on the string in Object, a kind from "1" to "15".
 * Form_Load sets the grid's columns for that kind, runs a first search, empties the result members
 * and decides on the maintenance button. After that each change of the search text goes through
 * SearchList to one Load_ method, then through fill to fillFrom, which puts the records in the
 * grid. pick copies the current row into the result members and accepts the dialog, while closing
 * leaves Selected false. Object must be set before loading, because the columns, the query and the
 * maintenance window all depend on it.
 */
#include "lookups/frmCodeLookUp.h"

#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/openers.h"
#include "lookups/lookups_data.h"
#include "lookups/masterfiles.h"
#include "lookups/searchkeys.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/twips.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

using controls::FlexGrid;
using controls::GridColumn;
constexpr int Left = FlexGrid::flexAlignLeftCenter;
constexpr int Centre = FlexGrid::flexAlignCenterCenter;

// Cell format of the account code column: the code is shown without blanks at either end.
QString trimmed(const db::Field& f) { return f.text().trimmed(); }

// A column of the list: its field, heading and width; headings are centred.
GridColumn col(const char* field, const char* heading, double width, int alignment = Centre)
{
    // The initialiser's alignment applies to the cells. The heading is set to centred afterwards,
    // so a left-aligned column still gets a centred heading.
    GridColumn c{ QLatin1String(field), QLatin1String(heading), width, alignment };
    c.headingAlignment = Centre;
    return c;
}

// Name and code columns after the hidden fixed column, then further columns.
QList<GridColumn> nameAndCode(GridColumn name, GridColumn code, QList<GridColumn> more = {})
{
    // Fixes the layout the other methods count on: column 0 is the zero-width fixed column, 1 the
    // name, 2 the code, and further columns start at 3. pick reads these positions by number.
    return QList<GridColumn>{ { {}, QStringLiteral(" "), 0 }, name, code } + more;
}

// How each kind's list looks and fills: its columns, and whether the last row
// written becomes the current row.
struct Kind {
    QList<GridColumn> columns;
    // Kinds 11 and 12 set this to false, so a refill keeps their current row as far as the new
    // list reaches.
    bool moveRow = true;
};

// Returns null for an unknown kind, which callers must check. The table is built on the first call
// and does not change afterwards, so the returned pointer stays valid between calls.
const Kind* kindOf(const QString& object)
{
    // Columns of width 0 carry data the user does not see. For kind "3" they run from Address1 in
    // column 3 to Status in column 9, and pick copies them by these numbers, so reordering them
    // means changing pick as well.
    static const QHash<QString, Kind> kinds{
        { "1", { nameAndCode(col("Account", "Account Name ", 6000, Left),
                             [] { GridColumn c = col("AccountCode", "Code ", 1500, Left); c.format = &trimmed; return c; }()) } },
        { "2", { nameAndCode(col("Major", "Major Category ", 6000, Left), col("MajorCode", "Code ", 1500, Left),
                             { col("", "RefDef ", 0) }) } },
        { "3", { nameAndCode(col("supplierName", "Supplier ", 6200, Left), col("supplierID", "Code ", 1500, Left),
                             { col("Address1", "Address1 ", 0), col("Address2", "Address2 ", 0), col("Address3", "Address3 ", 0),
                               col("TelNum", "Tel ", 0), col("FaxNo", "Fax ", 0), col("suppliertype", "Type ", 0),
                               { QStringLiteral("Status"), QStringLiteral("Status"), 0 } }) } },
        { "4", { nameAndCode(col("UnitofMeasure", "Unit of Measure ", 6200, Left), col("UnitofMeasureID", "Code", 1500, Left)) } },
        { "5", { nameAndCode(col("Employee Name", "Employee ", 6200, Left), col("Employee ID", "Employee ID", 1500, Left)) } },
        { "6", { nameAndCode(col("Description", "Department ", 5500, Left), col("Code", "Department ID", 2000, Left)) } },
        { "7", { nameAndCode(col("ItemName", "Item Name", 6200, Left), col("ItemID", "Item Code", 1500, Left)) } },
        { "8", { nameAndCode(col("BudgetClass", "Budget Source", 6200, Left), col("BudgetClassID", "Budget ID", 1500, Left)) } },
        { "9", { nameAndCode(col("item", "Item Name", 6200, Left), col("RIVNum", "PRS # ", 1500)) } },
        { "10", { nameAndCode(col("item", "Item Name", 6200, Left), col("PONum", "PO # ", 1500),
                              { col("ItemID", "Item Code", 0, Left) }) } },
        { "11", { nameAndCode(col("User Name", "User", 6200, Left), col("User ID", "User ID", 1500, Left)), false } },
        { "12", { nameAndCode(col("Status", "Status", 6200, Left), col("statusID", "Status ID", 1500)), false } },
        { "13", { nameAndCode(col("item", "Item Name", 6200, Left), col("itemCode", "Item Code", 1500)) } },
        { "14", { nameAndCode(col("department", "Department", 6200, Left), col("DepartmentID", "Deparment Id", 1500)) } },
        { "15", { nameAndCode(col("pDepartment", "Parent Department", 5500, Left),
                              col("pDepartmentID", "Parent Deparment Id", 2000)) } },
    };
    auto it = kinds.constFind(object);
    return it == kinds.constEnd() ? nullptr : &it.value();
}

} // namespace

frmCodeLookUp::frmCodeLookUp(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmCodeLookUp"));
    setCaption(QString());
    // CustomizeWindowHint drops the default title bar buttons, so just the title and the close
    // button named here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, ui::twipsToPixelsY(100));

    frameHeader = new QFrame(this);
    frameHeader->setObjectName(QStringLiteral("frameHeader"));
    frameHeader->setFrameShape(QFrame::StyledPanel);
    frameHeader->setAutoFillBackground(true);
    QPalette band = frameHeader->palette();
    band.setColor(QPalette::Window, ui::vbColor(0x8B4513));
    band.setColor(QPalette::WindowText, Qt::white);
    frameHeader->setPalette(band);
    auto* header = new QHBoxLayout(frameHeader);
    imgGreenBall = new QLabel(frameHeader);
    imgGreenBall->setObjectName(QStringLiteral("imgGreenBall"));
    imgGreenBall->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(24, 24));
    lblFormName = new QLabel(QStringLiteral("Label2"), frameHeader);
    lblFormName->setObjectName(QStringLiteral("lblFormName"));
    QFont tf = lblFormName->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.3);
    lblFormName->setFont(tf);
    Label1 = new QLabel(QStringLiteral("Search"), frameHeader);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtSearch = new QLineEdit(frameHeader);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setMinimumWidth(ui::twipsToPixelsX(2500));
    // Sends the box's key presses through eventFilter first, which handles Down, Enter and Escape
    // before the line edit sees them.
    txtSearch->installEventFilter(this);
    header->addWidget(imgGreenBall);
    header->addWidget(lblFormName, 1);
    header->addWidget(Label1);
    header->addWidget(txtSearch);
    root->addWidget(frameHeader);

    grid1 = new controls::FlexGrid(this);
    grid1->setObjectName(QStringLiteral("grid1"));
    // Lets columns be narrower than the minimum width the style would otherwise impose.
    grid1->horizontalHeader()->setMinimumSectionSize(1);
    grid1->setFixedCols(1);
    grid1->setSelectionMode(controls::FlexGrid::flexSelectionByRow);
    grid1->setCols(3);
    // One heading row and one blank row, the smallest grid in which row 1 exists for
    // setCurrentRow.
    grid1->setRows(2);
    grid1->setColWidth(0, 0);
    auto* gridBox = new QHBoxLayout;
    const int side = ui::twipsToPixelsX(100);
    gridBox->setContentsMargins(side, 0, side, 0);
    gridBox->addWidget(grid1);
    root->addLayout(gridBox, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(side, 0, side, 0);
    cmdMaintenance = new QPushButton(QStringLiteral("Maintenance"), this);
    cmdMaintenance->setObjectName(QStringLiteral("cmdMaintenance"));
    // Despite its name this is the SELECT button: its click is connected to pick, and cmdClose is
    // the one that leaves without a choice.
    cmdCancel = new QPushButton(QStringLiteral("&SELECT"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdClose = new QPushButton(QStringLiteral("&CLOSE"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : { cmdMaintenance, cmdCancel, cmdClose }) {
        // An auto-default button in a dialog reacts to Enter even when the focus is elsewhere.
        // With that off, Enter is left to the grid, the search filter and keyPressEvent.
        b->setAutoDefault(false);
        b->setMinimumWidth(ui::twipsToPixelsX(1300));
    }
    buttons->addWidget(cmdMaintenance);
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdClose);
    root->addLayout(buttons);
    setFixedSize(sizeHint());

    // The search box selects its text and turns light yellow on focus. Its
    // text is searched as typed: an apostrophe stays an apostrophe.
    ui::EntryBehaviour::install(this, ui::EntryBehaviour::Highlight);

    // textChanged also fires when code changes the text, not just on typing, so each change
    // queries the database again.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { SearchList(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { pick(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdMaintenance, &QPushButton::clicked, this, [this] { cmdMaintenance_Click(); });
    // A single click on the grid already chooses the row and closes the dialog.
    connect(grid1, &controls::FlexGrid::Click, this, [this] { pick(); });
    connect(grid1, &controls::FlexGrid::KeyDown, this, [this](int key, int) {
        if (ui::isEnterKey(key))
            pick();
    });
}

// The constructor fixes the window to this size. At 15 twips to the pixel, 8400 by 6300 twips
// gives 560 by 420 pixels.
QSize frmCodeLookUp::sizeHint() const { return { ui::twipsToPixelsX(8400), ui::twipsToPixelsY(6300) }; }

// Gives the object name of the master-file window for a kind, or an empty string when the kind has
// none. Kinds 7 and 13 share one window. The kinds named here must match the list in Form_Load
// that shows the button.
QString frmCodeLookUp::maintenanceWindow(const QString& object)
{
    if (object == QLatin1String("1")) return QStringLiteral("frmBuildAccount");
    if (object == QLatin1String("2")) return QStringLiteral("frmBuildMajorCategory");
    if (object == QLatin1String("3")) return QStringLiteral("frmBuildSupplier");
    if (object == QLatin1String("7") || object == QLatin1String("13")) return QStringLiteral("frmBuildItem");
    return {};
}

// ---------------------------------------------------------------- loading

void frmCodeLookUp::Form_Load()
{
    {
        // A new showing starts with an empty search box.
        const QSignalBlocker block(txtSearch);
        // With its signals blocked, clearing does not start a search through textChanged while the
        // grid may still have the columns of an earlier kind. The search runs below, once
        // FormatList has set the new ones.
        txtSearch->clear();
    }
    FormatList();
    SearchList();
    // Wipes the choice of an earlier showing, so a dialog closed by any way other than pick
    // reports Selected as false.
    ClearResults();
    CenterForm(this);
    static const QStringList shown{ "1", "2", "3", "7", "13" };
    static const QStringList hidden{ "4", "5", "6", "8", "9", "10", "11", "12", "14", "15" };
    // A kind found in neither list leaves the button's visibility as it was.
    if (shown.contains(Object))
        cmdMaintenance->setVisible(true);
    else if (hidden.contains(Object))
        cmdMaintenance->setVisible(false);
    // Only a user who may open the master file from the main window may open it here.
    cmdMaintenance->setEnabled(lookups::mayOpenMasterFile(maintenanceWindow(Object)));
}


// Puts the current row on the first record. Loading leaves it on the last one for most kinds, so
// this is what makes the list start at the top.
void frmCodeLookUp::Form_Activate() { setCurrentRow(1); }

void frmCodeLookUp::setCurrentRow(int row)
{
    // Column 0 is hidden: the current cell sits in the name column.
    grid1->setRow(row);
    grid1->setCol(1);
}

// Clears just the kind. The result members stay filled, so the caller can still read the choice
// after the window has closed, but it must set Object again before the next showing.
void frmCodeLookUp::Form_Unload() { Object.clear(); }

void frmCodeLookUp::FormatList()
{
    grid1->Clear();
    grid1->clearRows();
    grid1->setRows(2);
    // For an unknown kind the rows are emptied but the columns are not set anew.
    if (const Kind* k = kindOf(Object))
        grid1->setColumns(k->columns);
}

// Runs the query of the current kind with the trimmed search text. An empty text is passed on as
// it is.
void frmCodeLookUp::SearchList()
{
    const QString text = txtSearch->text().trimmed();
    // Text that is not a number gives 0 and loads nothing. Text such as "01" gives 1 and reaches
    // Load_Account, but kindOf compares the exact string, so fill then returns without reading.
    const int kind = Object.toInt();
    switch (kind) {
    case 1: Load_Account(text); break;
    // AccountCode is read afresh at each search, so it must be set before Form_Load runs the first
    // one.
    case 2: Load_MajorCategory(QStringLiteral("2"), AccountCode, text); break;
    case 3: Load_Supplier(text); break;
    case 4: Load_UOM(text); break;
    case 5: Load_Employee(text); break;
    case 6: Load_Department(text); break;
    case 7: Load_Item(text); break;
    case 8: Load_BudgetClass(text); break;
    case 9: Load_RIVNum(text); break;
    case 10: Load_PONum(text); break;
    case 11: Load_FAUser(text); break;
    case 12: Load_FAStatus(text); break;
    case 13: Load_MasterItem(text); break;
    case 14: Load_MasterDepartment(text); break;
    case 15: Load_PDepartment(text); break;
    default: break;
    }
}

void frmCodeLookUp::ClearResults()
{
    Selected = false;
    SelectedCode.clear();
    SelectedDescription.clear();
    SupplierAddress1.clear();
    SupplierAddress2.clear();
    SupplierAddress3.clear();
    SupplierTelNum.clear();
    SupplierFaxNum.clear();
    SupplierType.clear();
    SupplierStatus.clear();
}

// Shared path of the Load_ methods: `read` does the query on the global connection, which must
// exist by then, and the kind's table entry supplies the columns.
void frmCodeLookUp::fill(const std::function<db::Recordset(db::Connection&)>& read)
{
    ensureLoaded();
    const Kind* kind = kindOf(Object);
    if (!kind)
        return;
    // The query is an argument of fillFrom, so it finishes before that method starts. When it
    // throws, the grid has not been touched yet.
    try {
        fillFrom(read(*gConn), kind->columns, kind->moveRow);
    } catch (const std::exception& e) {
        // The list stays as it was and the window stays usable.
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

// Takes the recordset by value because it may replace it with a shortened copy.
void frmCodeLookUp::fillFrom(db::Recordset rs, const QList<controls::GridColumn>& columns, bool moveRow)
{
    const QSignalBlocker block(grid1);
    grid1->setUpdatesEnabled(false);
    // Must be read before the new records go in, since refilling the grid may change the current
    // row.
    const int before = grid1->Row();
    // A negative record count is treated as an empty list, and MaxRows caps a long one.
    const int rows = std::min(std::max(0, rs.recordCount()), MaxRows);
    // Cuts a long result to its first MaxRows records before the grid sees it, keeping the order
    // of the query.
    if (rs.recordCount() > rows) {
        QVector<QVariantList> first = rs.rows().mid(0, rows);
        rs = db::Recordset::fromRows(rs.columns(), std::move(first));
    }
    grid1->setRecordset(rs, columns);
    // An empty result still gets a blank row under the heading, so row 1 exists for Form_Activate
    // and the Down key. Otherwise records fill rows 1 to `rows`: five records with moveRow put the
    // current row on 5, while without it a previous row 7 and three records give row 3.
    if (rows == 0)
        grid1->setRows(2);
    else if (moveRow)
        setCurrentRow(rows);
    else
        setCurrentRow(std::min(before, rows));
    grid1->setUpdatesEnabled(true);
}

// The pattern of the Load_ methods: the lambda holds the text by reference, which works because
// fill calls it before returning.
void frmCodeLookUp::Load_Account(const QString& text)
{
    fill([&](db::Connection& c) { return lookups::searchAccounts(c, text); });
}

void frmCodeLookUp::Load_MajorCategory(const QString& mode, const QString& accountCode, const QString& text)
{
    fill([&](db::Connection& c) { return lookups::searchMajorCategories(c, mode, accountCode, text); });
}

void frmCodeLookUp::Load_Supplier(const QString& text)
{
    fill([&](db::Connection& c) { return lookups::searchSuppliers(c, text); });
}

void frmCodeLookUp::Load_UOM(const QString& text)
{
    fill([&](db::Connection& c) { return lookups::searchUnitsOfMeasure(c, text); });
}

void frmCodeLookUp::Load_Employee(const QString& text)
{
    fill([&](db::Connection& c) { return lookups::searchEmployees(c, text); });
}

void frmCodeLookUp::Load_Department(const QString& text)
{
    fill([&](db::Connection& c) { return lookups::searchDepartments(c, text); });
}

void frmCodeLookUp::Load_PDepartment(const QString& text)
{
    fill([&](db::Connection& c) { return lookups::searchParentDepartments(c, text); });
}

void frmCodeLookUp::Load_MasterDepartment(const QString& text)
{
    fill([&](db::Connection& c) { return lookups::searchMasterDepartments(c, text); });
}

void frmCodeLookUp::Load_Item(const QString& text)
{
    fill([&](db::Connection& c) { return lookups::searchItems(c, text); });
}

void frmCodeLookUp::Load_MasterItem(const QString& text)
{
    fill([&](db::Connection& c) { return lookups::searchMasterItems(c, text); });
}

void frmCodeLookUp::Load_BudgetClass(const QString& text)
{
    fill([&](db::Connection& c) { return lookups::searchBudgetClasses(c, text); });
}

void frmCodeLookUp::Load_RIVNum(const QString& text)
{
    fill([&](db::Connection& c) { return lookups::searchRequisitionNumbers(c, text); });
}

void frmCodeLookUp::Load_PONum(const QString& text)
{
    fill([&](db::Connection& c) { return lookups::searchOrderNumbers(c, text); });
}

void frmCodeLookUp::Load_FAUser(const QString& text)
{
    fill([&](db::Connection& c) { return lookups::searchAssetUsers(c, text); });
}

// The status list takes no search text, so typing in the box reads the same complete list again.
void frmCodeLookUp::Load_FAStatus(const QString&)
{
    fill([](db::Connection& c) { return lookups::assetStatuses(c); });
}

// ---------------------------------------------------------------- picking

void frmCodeLookUp::pick()
{
    const int row = grid1->Row();
    Selected = true;
    // These positions come from nameAndCode. For kind 10 the code is therefore the PONum text, and
    // the ItemID in hidden column 3 is not copied.
    SelectedCode = grid1->TextMatrix(row, 2);
    SelectedDescription = grid1->TextMatrix(row, 1);
    // Supplier details are filled for kind 3 alone; for other kinds they stay empty, as
    // ClearResults left them.
    if (Object == QLatin1String("3")) {
        SupplierAddress1 = grid1->TextMatrix(row, 3);
        SupplierAddress2 = grid1->TextMatrix(row, 4);
        SupplierAddress3 = grid1->TextMatrix(row, 5);
        SupplierTelNum = grid1->TextMatrix(row, 6);
        SupplierFaxNum = grid1->TextMatrix(row, 7);
        SupplierType = grid1->TextMatrix(row, 8);
        SupplierStatus = grid1->TextMatrix(row, 9);
    }
    done(QDialog::Accepted);
}

// Shared by the CLOSE button and by Escape, both in the search box and elsewhere in the window.
void frmCodeLookUp::cmdClose_Click()
{
    Selected = false;
    done(QDialog::Rejected);
}

void frmCodeLookUp::cmdMaintenance_Click()
{
    const QString window = maintenanceWindow(Object);
    // Checks the enabled state again, so the permission set in Form_Load also holds when this is
    // called by something other than a click.
    if (window.isEmpty() || !cmdMaintenance->isEnabled())
        return;
    // The master-file windows register their openers. A list opened from the
    // very window the button would open does not open it a second time.
    const auto widgets = QApplication::allWidgets();
    // allWidgets also returns hidden widgets, so the visibility test is needed: a window that
    // exists but is hidden does not stop the opening.
    for (const QWidget* w : widgets)
        if (w->objectName() == window && w->isVisible())
            return;
    // When the opener reports success, the current row goes back to the first record.
    if (openers::open(window))
        Form_Activate();
}

// ---------------------------------------------------------------- keys

bool frmCodeLookUp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        switch (ke->key()) {
        case Qt::Key_Down:
            // Down leaves the search box for the list and starts on its first record, wherever the
            // last fill had put the current row.
            grid1->setFocus(Qt::TabFocusReason);
            setCurrentRow(1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Swallowing Enter here keeps it from reaching the dialog, so finishing a search text
            // neither chooses a row nor presses a button.
            return true; // nothing
        case Qt::Key_Escape:
            cmdClose_Click();
            return true;
        default:
            break;
        }
        // A true result means the key has already been dealt with, so the line edit must not get
        // it as well.
        if (lookups::typeInUpperCase(txtSearch, ke))
            return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// Gets the keys that the focused widget did not use. Escape goes through cmdClose_Click instead of
// the base class, so that Selected is reset before the dialog ends.
void frmCodeLookUp::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cmdClose_Click(); // closes with no choice, as CLOSE does
        return;
    }
    // The buttons have auto-default off, so Enter on a focused button is handled here before the
    // base class gets the key.
    if (lookups::enterPressesFocusedButton(this, event))
        return;
    ui::Form::keyPressEvent(event);
}
