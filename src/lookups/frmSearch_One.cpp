/*
 * Runs a pick list as a modal search window and returns the row the user takes. A request enters
 * through showPickList, which readies a window with prepareShow, shows it and reads the outcome
 * with pick(). While it is open, loading, typing and maintenance go through SearchList, and a sort
 * the grid cannot do alone goes straight to loadList, the one place that queries and refills the
 * grid. cmdSelect_Click copies the current row into the result members before closing; any other
 * close passes through clearCancelled. The last sort column and direction live in program-wide
 * globals, not in the window.
 */
#include "lookups/frmSearch_One.h"

#include "db/dberror.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "lookups/masterfiles.h"
#include "lookups/searchkeys.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/twips.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The width a result column gets when its setting is 0.
int defaultWidth(int column)
{
    // These widths are in twips, and loadList asks for them only for columns 1 to 9.
    if (column == 1)
        return 4150;
    if (column == 8)
        return 800;
    return 2500;
}

// Both markers are two characters long, and sortByHeading removes them with mid(2), so a marker of
// another length needs that call changed too.
const QString kAscending = QStringLiteral("> ");
const QString kDescending = QStringLiteral("< ");

} // namespace

frmSearch_One::frmSearch_One(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSearch_One"));
    workingValues(Criteria, m_sort, m_shown, m_total);
    setCaption(QStringLiteral("Search Listing"));
    setSizeGripEnabled(true);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, ui::twipsToPixelsY(100));
    root->setSpacing(ui::twipsToPixelsY(100));

    // The title band: the list's heading and the hospital's name.
    shpTitle = new QFrame(this);
    shpTitle->setObjectName(QStringLiteral("shpTitle"));
    shpTitle->setAutoFillBackground(true);
    QPalette band = shpTitle->palette();
    band.setColor(QPalette::Window, ui::vbColor(0x800000));
    band.setColor(QPalette::WindowText, Qt::white);
    shpTitle->setPalette(band);
    auto* bandLayout = new QHBoxLayout(shpTitle);
    imgTitle = new QLabel(shpTitle);
    imgTitle->setObjectName(QStringLiteral("imgTitle"));
    imgTitle->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    auto* titles = new QVBoxLayout;
    // This text and the one in lblHospital only hold the place until Form_Load writes
    // SearchCaption and the company name.
    lblSTitle = new QLabel(QStringLiteral("Products"), shpTitle);
    lblSTitle->setObjectName(QStringLiteral("lblSTitle"));
    QFont tf = lblSTitle->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.3);
    lblSTitle->setFont(tf);
    lblHospital = new QLabel(QStringLiteral("#Hospital#"), shpTitle);
    lblHospital->setObjectName(QStringLiteral("lblHospital"));
    titles->addWidget(lblSTitle);
    titles->addWidget(lblHospital);
    bandLayout->addWidget(imgTitle);
    bandLayout->addLayout(titles, 1);
    root->addWidget(shpTitle);

    auto* body = new QVBoxLayout;
    const int side = ui::twipsToPixelsX(250);
    body->setContentsMargins(side, 0, side, 0);
    body->setSpacing(ui::twipsToPixelsY(100));

    txtSearchStr = new QLineEdit(this);
    txtSearchStr->setObjectName(QStringLiteral("txtSearchStr"));
    // The filter sees the box's keys before the box does, which lets Down, Enter and Escape act on
    // the list or the window.
    txtSearchStr->installEventFilter(this);
    body->addWidget(txtSearchStr);

    fraDispWinFrame = new QGroupBox(this);
    fraDispWinFrame->setObjectName(QStringLiteral("fraDispWinFrame"));
    auto* frameLayout = new QVBoxLayout(fraDispWinFrame);
    grdDispWindow = new controls::FlexGrid(fraDispWinFrame);
    grdDispWindow->setObjectName(QStringLiteral("grdDispWindow"));
    grdDispWindow->setFixedCols(1);
    // The fixed column is 100 twips wide, about 7 pixels at 96 dpi. A style's usual minimum
    // section size would force it wider.
    grdDispWindow->horizontalHeader()->setMinimumSectionSize(1);
    grdDispWindow->setSelectionMode(controls::FlexGrid::flexSelectionByRow);
    grdDispWindow->setCols(2);
    grdDispWindow->setRows(3);
    frameLayout->addWidget(grdDispWindow, 1);
    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch(1);
    lblTotalCap = new QLabel(QStringLiteral("Total :"), fraDispWinFrame);
    lblTotalCap->setObjectName(QStringLiteral("lblTotalCap"));
    lblTotal = new QLabel(QStringLiteral("0"), fraDispWinFrame);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The count keeps the widest width it has had (six digits to begin
    // with): a keystroke that changes it repaints the count and the list,
    // never moves its caption and the rest of the dialog.
    lblTotal->setMinimumWidth(lblTotal->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
    totalRow->addWidget(lblTotalCap);
    totalRow->addWidget(lblTotal);
    frameLayout->addLayout(totalRow);
    body->addWidget(fraDispWinFrame, 1);

    auto* buttons = new QHBoxLayout;
    cmdMaintenance = new QPushButton(QStringLiteral(">> &Build File <<"), this);
    cmdMaintenance->setObjectName(QStringLiteral("cmdMaintenance"));
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Buttons in a dialog are auto-default unless told otherwise, so Enter could press one that
    // does not have the focus. With that off, Enter is dealt with by eventFilter, the grid's
    // KeyPress handler and keyPressEvent.
    for (QPushButton* b : { cmdMaintenance, cmdSelect, cmdCancel }) {
        b->setAutoDefault(false);
        b->setMinimumWidth(ui::twipsToPixelsX(1300));
    }
    buttons->addWidget(cmdMaintenance);
    buttons->addStretch(1);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    body->addLayout(buttons);
    root->addLayout(body, 1);

    resize(sizeHint());

    // textEdited fires for the user's changes but not for setText, so Form_Load and
    // showCurrentRowText can fill the box without starting a search. textChanged would search on
    // those as well.
    connect(txtSearchStr, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A change the user made: search for the box's whole text.
        Kpressed = true;
        Criteria = text;
        SearchList();
        Kpressed = false;
    });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdMaintenance, &QPushButton::clicked, this, [this] { cmdMaintenance_Click(); });
    connect(grdDispWindow, &controls::FlexGrid::HeadingClick, this, [this](int c) { sortByHeading(c); });
    // loadList disables Select when nothing was found, so the grid's double-click and Enter check
    // the button before taking a row.
    connect(grdDispWindow, &controls::FlexGrid::DblClick, this, [this] {
        if (cmdSelect->isEnabled())
            cmdSelect_Click();
    });
    connect(grdDispWindow, &controls::FlexGrid::KeyPress, this, [this](int& key) {
        if (key == 13) {
            key = 0;
            if (cmdSelect->isEnabled())
                cmdSelect_Click();
        } else if (key == 27) {
            key = 0;
            cmdCancel_Click();
        }
    });
    connect(grdDispWindow, &controls::FlexGrid::RowColChange, this, [this] { showCurrentRowText(); });
}

// ShowMain, MainType and IsRIVItemSearch are optional in a list definition: one that is not given
// leaves the window's present value alone. The same holds for the widths of columns beyond the end
// of list.widths.
void frmSearch_One::setList(const picklist::List& list)
{
    ListDefinition = list;
    SearchCaption = list.caption;
    // The list counts widths from 0 and the window counts columns from 1, so widths[0] goes to
    // Col1. Clamping keeps the value within 16 bits: 40000 becomes 32767, and -5 becomes 0, which
    // means the default width.
    for (int c = 1; c <= std::min<int>(9, int(list.widths.size())); ++c)
        setColSetting(c, std::int16_t(std::clamp(list.widths[c - 1], 0, 32767)));
    if (list.ShowMain)
        ShowMain = *list.ShowMain;
    if (list.MainType)
        MainType = *list.MainType;
    if (list.IsRIVItemSearch)
        IsRIVItemSearch = *list.IsRIVItemSearch;
}

// At 96 dpi, with 15 twips to a pixel, this is 700 by 480 pixels.
QSize frmSearch_One::sizeHint() const { return { ui::twipsToPixelsX(10500), ui::twipsToPixelsY(7200) }; }

std::int16_t frmSearch_One::colSetting(int column) const
{
    switch (column) {
    case 1: return Col1;
    case 2: return Col2;
    case 3: return Col3;
    case 4: return Col4;
    case 5: return Col5;
    case 6: return Col6;
    case 7: return Col7;
    case 8: return Col8;
    case 9: return Col9;
    default: return 0;
    }
}

void frmSearch_One::setColSetting(int column, std::int16_t twips)
{
    switch (column) {
    case 1: Col1 = twips; break;
    case 2: Col2 = twips; break;
    case 3: Col3 = twips; break;
    case 4: Col4 = twips; break;
    case 5: Col5 = twips; break;
    case 6: Col6 = twips; break;
    case 7: Col7 = twips; break;
    case 8: Col8 = twips; break;
    case 9: Col9 = twips; break;
    default: break;
    }
}

QString frmSearch_One::maintenanceWindow(const QString& mainType)
{
    if (mainType == QLatin1String("1")) return QStringLiteral("frmBuildItem");
    if (mainType == QLatin1String("2")) return QStringLiteral("frmBuildAccount");
    // Types "3" and "6" open the same window; they differ in the arguments cmdMaintenance_Click
    // passes, which only "6" fills.
    if (mainType == QLatin1String("3") || mainType == QLatin1String("6")) return QStringLiteral("frmBuildDepartment");
    if (mainType == QLatin1String("4")) return QStringLiteral("frmBuildSupplier");
    if (mainType == QLatin1String("5")) return QStringLiteral("frmBuildMajorCategory");
    return {};
}

// Reads the settings that setList and prepareShow store, so they must be in place before the
// window loads.
void frmSearch_One::Form_Load()
{
    lblHospital->setText(gCompanyName);
    lblSTitle->setText(SearchCaption);
    txtSearchStr->setText(Criteria);
    // The button needs both the flag "1" and a maintenance type, since the type decides which
    // window it opens.
    const bool show = ShowMain == QLatin1String("1") && !MainType.isEmpty();
    cmdMaintenance->setVisible(show);
    // Only a user who may open the master file from the main window may open it here.
    cmdMaintenance->setEnabled(show && lookups::mayOpenMasterFile(maintenanceWindow(MainType)));
    SearchList();
    txtSearchStr->setFocus(Qt::OtherFocusReason);
    // With the whole text selected, the first key typed replaces the old criteria instead of
    // adding to them.
    txtSearchStr->selectAll();
}

void frmSearch_One::SearchList()
{
    // A new search shows the server's order under plain headings.
    m_sort = {};
    // The return value is not needed here: on a failure loadList has already told the user and
    // left the previous rows in the grid.
    loadList();
}

QString frmSearch_One::totalText(int shown, int total)
{
    // With 500 rows shown of 1234 found the text reads "500 of 1234 shown" and the hint; with 42
    // of 42 it is just "42".
    if (total > shown)
        return QStringLiteral("%1 of %2 shown \u2014 type more to narrow").arg(shown).arg(total);
    return QString::number(total);
}

// Returns false only when the search fails, and by then neither the grid nor the counts have been
// touched. On success it replaces the rows, headings, widths and counts and makes the first row
// current.
bool frmSearch_One::loadList()
{
    int total = 0;
    db::Recordset rs;
    try {
        // A missing connection is thrown as a database error so that it ends in the same message
        // as a failed search.
        if (!gConn)
            throw db::DbError(QStringLiteral("Operation is not allowed when the object is closed."));
        rs = picklist::search(*gConn, ListDefinition, Criteria, MaxRows, &total, m_sort);
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("Error: ") + ui::failureText(e) + QStringLiteral(". Please contact IRM/EDP for assistance."),
                   ui::vbInformation);
        return false;
    }

    controls::FlexGrid* g = grdDispWindow;
    const int fields = std::max(0, rs.fieldCount());
    // Column 0 is the fixed, empty column; the result's fields follow in order.
    QList<controls::GridColumn> columns{ { {}, {}, 100 } };
    for (int f = 0; f < fields; ++f) {
        const int c = f + 1;
        // A heading that is missing or empty in the definition falls back to the field's own name,
        // so a definition may name just some of its columns.
        const QString heading = f < ListDefinition.headings.size() && !ListDefinition.headings[f].isEmpty()
            ? ListDefinition.headings[f]
            : rs.fieldName(f);
        double width;
        if (c <= 9)
            width = colSetting(c) != 0 ? colSetting(c) : defaultWidth(c);
        else // beyond column 9 a column keeps the grid's own width
            width = c < g->Cols() ? g->ColWidth(c) : ui::pixelsToTwipsX(g->horizontalHeader()->defaultSectionSize());
        controls::GridColumn column{ {}, heading, width };
        column.position = f; // two fields may share a name
        columns.push_back(column);
    }
    const int rows = std::min(std::max(0, rs.recordCount()), MaxRows);
    // The limit is passed to the search and enforced again here: a result of 620 records would be
    // rebuilt from its first 500.
    if (rs.recordCount() > rows) {
        QVector<QVariantList> first = rs.rows().mid(0, rows);
        rs = db::Recordset::fromRows(rs.columns(), std::move(first));
    }
    m_shown = rows;
    // Keeps m_total from falling below m_shown: if the search leaves total at 0 while 42 rows came
    // back, both are 42. sortByHeading and totalText rely on this when they take a larger total to
    // mean a partial list.
    m_total = std::max(total, rows);

    // Setting the row and column below would otherwise raise RowColChange, and with the focus in
    // the grid showCurrentRowText would replace what the user typed with the first row's text.
    const QSignalBlocker block(g);
    g->setUpdatesEnabled(false);
    g->setRecordset(rs, columns);
    if (rows == 0) {
        g->setRows(3);
        cmdSelect->setEnabled(false);
        lblTotal->setText(QStringLiteral("0"));
    } else {
        // Rows() counts heading row 0 as well, so 2 means one record.
        cmdSelect->setEnabled(g->Rows() >= 2);
        lblTotal->setText(totalText(m_shown, m_total));
    }
    if (lblTotal->sizeHint().width() > lblTotal->minimumWidth())
        lblTotal->setMinimumWidth(lblTotal->sizeHint().width());
    g->setRow(1);
    // A result without fields leaves only column 0, and the minimum then keeps the current column
    // inside the grid.
    g->setCol(std::min(1, g->Cols() - 1));
    g->setUpdatesEnabled(true);
    return true;
}

// Acts only while the grid has the focus, so row changes made from elsewhere leave the typed text
// alone. Criteria is not updated either: a later SearchList still uses the last text the user
// typed, not the row's text now in the box.
void frmSearch_One::showCurrentRowText()
{
    // The search box follows the row the user moves to; that change searches nothing.
    if (!grdDispWindow->hasFocus())
        return;
    const int r = grdDispWindow->Row();
    if (r >= 1 && r < grdDispWindow->Rows() && grdDispWindow->Cols() > 1)
        txtSearchStr->setText(grdDispWindow->TextMatrix(r, 1));
}

void frmSearch_One::sortByHeading(int column)
{
    controls::FlexGrid* g = grdDispWindow;
    if (column < 0 || column >= g->Cols())
        return;
    g->setUpdatesEnabled(false);
    try {
        // 1 is ascending and 2 descending. A click on the column last sorted ascending turns it
        // round; any other click starts ascending, so three clicks on one heading give ascending,
        // descending, ascending.
        const int order = (column == gGridSortColumn && gGridSortOrder == 1) ? 2 : 1;
        // With 1234 rows found and 500 shown the query runs again in the new order; with 42 of 42
        // the grid sorts what it holds and no query is needed.
        const bool serverSort = m_total > m_shown;
        if (serverSort) {
            // The list shows only part of the rows: the server sorts them all
            // and the first rows of that order are shown.
            m_sort = { column, order == 2 };
            if (!loadList()) {
                // This return skips the end of the method, so painting must be switched on again
                // here or the grid would stay frozen. The old rows and heading marker remain.
                g->setUpdatesEnabled(true);
                return;
            }
        } else {
            g->sortByColumn(column, order == 1 ? controls::FlexGrid::flexSortGenericAscending
                                               : controls::FlexGrid::flexSortGenericDescending);
        }
        // The old marker goes before the new one is added and before the globals change; otherwise
        // a second click on "> Name" would give "< > Name". The prefix is tested first because a
        // reload has already written plain headings, and cutting two characters from those would
        // damage them.
        if (gGridSortColumn >= 0 && gGridSortColumn < g->Cols()) {
            const QString previous = g->TextMatrix(0, gGridSortColumn);
            if (previous.startsWith(kAscending) || previous.startsWith(kDescending))
                g->setTextMatrix(0, gGridSortColumn, previous.mid(2));
        }
        gGridSortColumn = std::int16_t(column);
        gGridSortOrder = order;
        g->setTextMatrix(0, column, (order == 1 ? kAscending : kDescending) + g->TextMatrix(0, column));
        // The highlighted row stays the one a Select takes.
        const QSignalBlocker block(g);
        // Signals are blocked so that moving the current column does not put the row's text into
        // the search box.
        g->setCol(column);
    } catch (const std::exception&) {
        ui::MsgBox(QStringLiteral("There was a problem sorting the list."), ui::vbCritical);
    }
    // Also reached after the catch, so a failed sort does not leave the grid unpainted.
    g->setUpdatesEnabled(true);
}

void frmSearch_One::cmdSelect_Click()
{
    controls::FlexGrid* g = grdDispWindow;
    int row = g->Row();
    if (row < 1)
        row = 1;
    m_valid = true;
    // A list with three fields fills entries 1 to 3, and clearing first keeps entries 4 to 9 from
    // showing an earlier pick. Entry 0 is never filled, so that indexes match grid columns.
    for (QString& r : m_result)
        r.clear();
    for (int c = 1; c <= 9 && c < g->Cols(); ++c)
        m_result[c] = g->TextMatrix(row, c);
    // The order of the query's fields matters here: the first is taken as the description and the
    // second as the code.
    m_resultCodeDesc = g->Cols() > 1 ? g->TextMatrix(row, 1) : QString();
    m_resultCode = g->Cols() > 2 ? g->TextMatrix(row, 2) : QString();
    // The flag is text, compared without regard to case or outer spaces. This must follow the
    // copying above, because it needs m_resultCode and overwrites what column 3 supplied.
    if (IsRIVItemSearch.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        m_result[3] = itemSpecification(m_resultCode);
    ShowMain.clear();
    MainType.clear();
    done(QDialog::Accepted);
}

void frmSearch_One::cmdCancel_Click() { done(QDialog::Rejected); }

// Serves both a cancelled close and the start of a new showing; m_valid is what tells the opener
// that no row was taken.
void frmSearch_One::clearCancelled()
{
    m_valid = false;
    ShowMain.clear();
    MainType.clear();
    m_resultCode.clear();
    for (QString& r : m_result)
        r.clear();
}

void frmSearch_One::done(int r)
{
    // Every way of closing other than Select (Cancel, Esc, the close box) is a Cancel.
    if (r != QDialog::Accepted)
        clearCancelled();
    ui::Form::done(r);
}

void frmSearch_One::prepareShow(const picklist::List& list, const QString& criteria)
{
    // Nothing of an earlier showing counts as this one's pick, and the
    // maintenance button is only the one this list asks for.
    clearCancelled();
    // Must come after clearCancelled, which empties ShowMain and MainType; the other way round,
    // the list's maintenance button would be lost.
    setList(list);
    Criteria = criteria;
}

// Once a master-file window has opened, the list is searched again with the same Criteria, so it
// is read afresh from the database.
void frmSearch_One::cmdMaintenance_Click()
{
    const QString window = maintenanceWindow(MainType);
    if (window.isEmpty() || !cmdMaintenance->isEnabled())
        return;
    QVariantMap args;
    if (MainType == QLatin1String("6"))
        args = sectionDepartmentArgs();
    // The master-file windows register their openers; without one nothing opens.
    if (openers::open(window, args))
        SearchList();
}

QString frmSearch_One::itemSpecification(const QString& itemCode)
{
    clsAssetManager am;
    return am.GetItemSpecification(itemCode);
}

QVariantMap frmSearch_One::sectionDepartmentArgs()
{
    // The department box of the asset detail viewer: no window of the program
    // fills it, so the section page starts from an empty department code.
    const QString viewerDepartment;
    clsAssetManager am;
    const bool found = am.SearchDept_byDeptID(viewerDepartment.trimmed(), gSetting16Value);
    // A department that is not found still sends both names, each with an empty string.
    return { { QStringLiteral("txtSecDeptID"), found ? am.Code : QString() },
             { QStringLiteral("txtSecDept"), found ? am.Description : QString() } };
}

picklist::Pick frmSearch_One::pick() const
{
    picklist::Pick p;
    p.ResultCode = m_result;
    p.Code = m_resultCode;
    p.CodeDesc = m_resultCodeDesc;
    p.Valid = m_valid;
    return p;
}

bool frmSearch_One::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSearchStr) {
        // The selection is queued to run after the box has finished with the event; made at once,
        // it could be undone by the box's own focus or mouse handling.
        if (event->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(txtSearchStr, [this] { txtSearchStr->selectAll(); }, Qt::QueuedConnection);
        if (event->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            switch (ke->key()) {
            case Qt::Key_Down:
                grdDispWindow->setFocus(Qt::TabFocusReason);
                grdDispWindow->setRow(1);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (grdDispWindow->Rows() >= 2)
                    cmdSelect_Click();
                return true;
            case Qt::Key_Escape:
                cmdCancel_Click();
                return true;
            default:
                break;
            }
            // A key this call reports as handled stops here, so the box does not process it a
            // second time.
            if (lookups::typeInUpperCase(txtSearchStr, ke))
                return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmSearch_One::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    // Needed because the buttons are not auto-default: Enter reaches a focused button through this
    // call.
    if (lookups::enterPressesFocusedButton(this, event))
        return;
    ui::Form::keyPressEvent(event);
}

// The search window serves every pick list of the program.
namespace {
picklist::Pick showPickList(const picklist::List& list, const QString& criteria, picklist::Window window)
{
    auto run = [&](frmSearch_One& w) {
        w.prepareShow(list, criteria);
        w.showModal();
        return w.pick();
    };
    // The shared window keeps its settings between uses. Otherwise a separate window is made for
    // this one showing and destroyed on return, after pick() has taken its results.
    if (window == picklist::Window::Shared)
        return run(frmSearch_One::instance());
    frmSearch_One w;
    return run(w);
}

// The constructor of this static object runs during program start-up and registers showPickList,
// so picklist can show the window through a function pointer without knowing its class.
struct RegisterShower {
    RegisterShower() { picklist::setShower(&showPickList); }
} registerShower;
} // namespace
