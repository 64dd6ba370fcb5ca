/*
 * Maintains departments and the sections under them in one window with two tabs, each holding a
 * list page and an entry page. The two halves run the same cycle: a grid is filled from the
 * database, Add or Edit opens the entry page, Save writes inside a transaction and reloads the
 * grid, and Cancel returns to the list. Edit reads its values from the grid's cells, so the column
 * order set by the grid and load methods is a contract with the edit methods. The flags for a new
 * department and a new section choose between insert and update at save time, and the section half
 * also remembers the code it loaded. All database work goes through the shared connection gConn,
 * which must be ready before the form loads.
 */
#include "masters/frmBuildDepartment.h"

#include "foundation/column_limits.h"

#include "controls/flexgrid.h"
#include "foundation/clsAssetManager.h"
#include "foundation/pick_into.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "masters/codes.h"
#include "masters/department_data.h"
#include "masters/masterframe.h"
#include "ui/entry.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// A namespace-scope object, constructed during static initialization, so the form is registered
// under this name without a call from elsewhere.
const masters::OpenerRegistrar<frmBuildDepartment> opener("frmBuildDepartment");

// Both saves show this text, after an add as well as after an edit.
QString success() { return QStringLiteral("Record updated successfully."); }
// Trimmed and case-insensitive, so " wqs " matches too. For this client a section carries its
// department's code: cmdSecDept_Click copies the picked code into the Section ID, and
// cmdSave0_Click then has to check that it is free.
bool isWQS() { return gClientName.trimmed().compare(QLatin1String("WQS"), Qt::CaseInsensitive) == 0; }

// Returns the button it was given, so it can wrap the expression that creates it. Auto-default is
// turned off because Enter in the entry boxes is handled by eventFilter and should not press a
// button instead.
QPushButton* dots(QPushButton* b)
{
    b->setText(QStringLiteral("..."));
    b->setAutoDefault(false);
    b->setFixedWidth(ui::twipsToPixelsX(400));
    return b;
}

// The List page's legend: a light-blue swatch for inactive rows.
QWidget* legend(QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* box = new QHBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    auto* swatch = new QLabel(w);
    swatch->setFixedSize(ui::twipsToPixelsX(300), ui::twipsToPixelsY(200));
    // A plain label does not paint its palette's window colour by itself; without this the swatch
    // would stay invisible.
    swatch->setAutoFillBackground(true);
    QPalette p = swatch->palette();
    // Must stay the same colour that ColorStatusColumn gives to rows that are not active, or the
    // legend no longer explains the grid.
    p.setColor(QPalette::Window, QColor(104, 200, 236));
    swatch->setPalette(p);
    box->addWidget(swatch);
    box->addWidget(new QLabel(QStringLiteral("INACTIVE"), w));
    box->addStretch(1);
    return w;
}
} // namespace

frmBuildDepartment::frmBuildDepartment(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmBuildDepartment"));
    workingValues(m_newDepartment, m_newSection, m_loadedSection);
    setCaption(masters::frameCaption());
    // The macro sets the member and yields the new widget, so a setter can be chained to it. Order
    // matters below: Frame2 and fraAddEdit have to exist before they are passed as parents.
    RA_NAMED(lblTitle, QLabel, this)->setText(QStringLiteral("Department and Section Build File"));
    RA_NAMED(tab0, QTabWidget, this);
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("E&xit"));

    // ---- sections page
    auto* secPage = new QWidget;
    RA_NAMED(tab3, QTabWidget, secPage);
    auto* secList = new QWidget;
    RA_NAMED(txtDepartment, QLineEdit, secList);
    RA_NAMED(gridDepartment, controls::FlexGrid, secList);
    RA_NAMED(cmdAdd0, QPushButton, secList)->setText(QStringLiteral("&Add"));
    RA_NAMED(cmdEdit0, QPushButton, secList)->setText(QStringLiteral("&Edit"));
    auto* secEntry = new QWidget;
    RA_NAMED(Frame2, QGroupBox, secEntry);
    // Never typed into: the code comes from GetNextSectionID, from the grid on Edit, or from the
    // picked department when isWQS() holds.
    RA_NAMED(txtSectNum, QLineEdit, Frame2)->setEnabled(false);
    RA_NAMED(txtSec, QLineEdit, Frame2);
    // Read-only rather than disabled: a disabled box gets no key presses, and Enter here has to
    // reach eventFilter to open the department list.
    RA_NAMED(txtSecDeptID, QLineEdit, Frame2)->setReadOnly(true);
    dots(RA_NAMED(cmdSecDept, QPushButton, Frame2));
    RA_NAMED(txtSecDept, QLineEdit, Frame2)->setEnabled(false);
    // The two head boxes are hidden and are left out of the layout, yet they still carry data.
    // Edit fills them from the grid and Save writes the head ID back, so removing them would blank
    // the head of every section that is edited.
    RA_NAMED(txtSecHeadID, QLineEdit, Frame2)->setVisible(false);
    RA_NAMED(txtSecHead, QLineEdit, Frame2)->setVisible(false);
    RA_NAMED(chkActive0, QCheckBox, Frame2)->setText(QStringLiteral("Active?"));
    RA_NAMED(cmdSave0, QPushButton, secEntry)->setText(QStringLiteral("&Save"));
    RA_NAMED(cmdCancel0, QPushButton, secEntry)->setText(QStringLiteral("&Cancel"));

    // ---- departments page
    auto* deptPage = new QWidget;
    RA_NAMED(tab1, QTabWidget, deptPage);
    auto* deptList = new QWidget;
    RA_NAMED(txtPDepartment1, QLineEdit, deptList);
    RA_NAMED(gridPDepartment, controls::FlexGrid, deptList);
    RA_NAMED(cmdAdd, QPushButton, deptList)->setText(QStringLiteral("&Add"));
    RA_NAMED(cmdEdit, QPushButton, deptList)->setText(QStringLiteral("&Edit"));
    RA_NAMED(cmdPrint, QPushButton, deptList)->setText(QStringLiteral("&Print"));
    cmdPrint->setToolTip(QStringLiteral("Print List"));
    auto* deptEntry = new QWidget;
    RA_NAMED(fraAddEdit, QGroupBox, deptEntry);
    RA_NAMED(txtDeptID, QLineEdit, fraAddEdit)->setEnabled(false);
    RA_NAMED(txtDept, QLineEdit, fraAddEdit);
    RA_NAMED(txtDeptHeadID, QLineEdit, fraAddEdit);
    dots(RA_NAMED(cmdDeptHead, QPushButton, fraAddEdit));
    RA_NAMED(txtDeptHead, QLineEdit, fraAddEdit)->setEnabled(false);
    // Ties each box to the column that stores its text. Note the table names: sections are kept in
    // tbFADepartment, with the section name in its Department column, while departments are kept
    // in tbFAParentDepartment.
    limitToColumns({ { txtSec, "tbFADepartment", "Department" }, { txtDept, "tbFAParentDepartment", "PDept" },
                     { txtDeptHeadID, "tbFAParentDepartment", "PDeptHeadID" } });
    RA_NAMED(chkActive2, QCheckBox, fraAddEdit)->setText(QStringLiteral("Active?"));
    RA_NAMED(cmdSave, QPushButton, deptEntry)->setText(QStringLiteral("&Save"));
    RA_NAMED(cmdCancel, QPushButton, deptEntry)->setText(QStringLiteral("&Cancel"));
    layOut(secPage, secList, secEntry, deptPage, deptList, deptEntry);
    connectControls();
}

namespace {
// Gives the buttons of every page one minimum width and adds them in the order listed, left to
// right.
void addButtons(QHBoxLayout* row, std::initializer_list<QPushButton*> buttons)
{
    for (QPushButton* b : buttons) {
        b->setAutoDefault(false);
        b->setMinimumWidth(ui::twipsToPixelsX(1100));
        row->addWidget(b);
    }
}

// A list page: the search box over the grid, the legend and the buttons under it.
void listPage(QWidget* page, const QString& label, QLineEdit* search, controls::FlexGrid* grid,
              std::initializer_list<QPushButton*> buttons)
{
    auto* box = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, page));
    row->addWidget(search, 1);
    box->addLayout(row);
    // The grid has the only vertical stretch on the page, so it takes all the extra height when
    // the window grows.
    box->addWidget(grid, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(legend(page));
    // The stretch between them keeps the legend at the left edge and pushes the buttons to the
    // right.
    bottom->addStretch(1);
    addButtons(bottom, buttons);
    box->addLayout(bottom);
}

// An entry page: the frame of boxes, the buttons under it at the right.
void entryPage(QWidget* page, QGroupBox* frame, std::initializer_list<QPushButton*> buttons)
{
    auto* box = new QVBoxLayout(page);
    box->addWidget(frame);
    box->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    addButtons(bottom, buttons);
    box->addLayout(bottom);
}
} // namespace

void frmBuildDepartment::layOut(QWidget* secPage, QWidget* secList, QWidget* secEntry, QWidget* deptPage, QWidget* deptList, QWidget* deptEntry)
{
    auto* root = new QVBoxLayout(this);
    // The heading band takes a note label as well as a title. This form has no note, so a hidden
    // label fills that place.
    auto* noNote = new QLabel(this);
    noNote->setVisible(false);
    root->addWidget(masters::headingBand(this, lblTitle, noNote));
    // The page was created without a parent; adding it as a tab hands its ownership to the tab
    // widget. The tab order also matters, because Form_Load selects a tab by its index.
    tab0->addTab(secPage, QStringLiteral("Section"));
    tab0->addTab(deptPage, QStringLiteral("Department"));
    root->addWidget(tab0, 1);
    auto* exitRow = new QHBoxLayout;
    exitRow->addStretch(1);
    exitRow->addWidget(cmdClose);
    root->addLayout(exitRow);

    auto* secBox = new QVBoxLayout(secPage);
    secBox->addWidget(tab3);
    masters::addFramePages(tab3, secList, secEntry);
    listPage(secList, QStringLiteral("Section:"), txtDepartment, gridDepartment, { cmdAdd0, cmdEdit0 });
    entryPage(secEntry, Frame2, { cmdSave0, cmdCancel0 });
    auto* sf = new QGridLayout(Frame2);
    // Labels made here without a parent get the frame as theirs, since the layout is already
    // installed on it.
    sf->addWidget(new QLabel(QStringLiteral("Section ID:")), 0, 0);
    sf->addWidget(txtSectNum, 0, 1);
    sf->addWidget(new QLabel(QStringLiteral("Section Name:")), 1, 0);
    // Spans columns 1 to 3, so the name box runs as wide as the ID box, the pick button and the
    // looked-up name of the row below together.
    sf->addWidget(txtSec, 1, 1, 1, 3);
    sf->addWidget(new QLabel(QStringLiteral("Department:")), 2, 0);
    sf->addWidget(txtSecDeptID, 2, 1);
    sf->addWidget(cmdSecDept, 2, 2);
    sf->addWidget(txtSecDept, 2, 3);
    sf->addWidget(chkActive0, 3, 1);
    // Spare width goes to the looked-up name in column 3; the ID box and its button keep their
    // size.
    sf->setColumnStretch(3, 1);

    auto* deptBox = new QVBoxLayout(deptPage);
    deptBox->addWidget(tab1);
    masters::addFramePages(tab1, deptList, deptEntry);
    listPage(deptList, QStringLiteral("Department Name:"), txtPDepartment1, gridPDepartment, { cmdAdd, cmdEdit, cmdPrint });
    entryPage(deptEntry, fraAddEdit, { cmdSave, cmdCancel });
    auto* df = new QGridLayout(fraAddEdit);
    df->addWidget(new QLabel(QStringLiteral("Department ID:")), 0, 0);
    df->addWidget(txtDeptID, 0, 1);
    df->addWidget(new QLabel(QStringLiteral("Department Name:")), 1, 0);
    df->addWidget(txtDept, 1, 1, 1, 3);
    df->addWidget(new QLabel(QStringLiteral("Department Head:")), 2, 0);
    df->addWidget(txtDeptHeadID, 2, 1);
    df->addWidget(cmdDeptHead, 2, 2);
    df->addWidget(txtDeptHead, 2, 3);
    df->addWidget(chkActive2, 3, 1);
    df->setColumnStretch(3, 1);
    for (QLineEdit* b : { txtSectNum, txtSecDeptID, txtDeptID, txtDeptHeadID })
        b->setMaximumWidth(ui::twipsToPixelsX(1200));
    cmdClose->setAutoDefault(false);
    resize(ui::twipsToPixelsX(11000), ui::twipsToPixelsY(7400));
}

void frmBuildDepartment::connectControls()
{
    for (QLineEdit* b : { txtDept, txtSec, txtPDepartment1, txtDepartment })
        masters::capitalsWhenTyped(b);
    ui::EntryBehaviour::install(this, ui::EntryBehaviour::Highlight | ui::EntryBehaviour::ApostropheToBacktick);
    // These five boxes are the ones eventFilter has a branch for. A box given an Enter action
    // there must be added here too, or its key presses never arrive.
    for (QLineEdit* b : { txtDept, txtDeptHeadID, txtSecDeptID, txtPDepartment1, txtDepartment })
        b->installEventFilter(this);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdAdd0, &QPushButton::clicked, this, [this] { cmdAdd0_Click(); });
    connect(cmdEdit0, &QPushButton::clicked, this, [this] { cmdEdit0_Click(); });
    connect(cmdSave0, &QPushButton::clicked, this, [this] { cmdSave0_Click(); });
    connect(cmdCancel0, &QPushButton::clicked, this, [this] { cmdCancel0_Click(); });
    connect(cmdDeptHead, &QPushButton::clicked, this, [this] { cmdDeptHead_Click(); });
    connect(cmdSecDept, &QPushButton::clicked, this, [this] { cmdSecDept_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    // A double-click reaches the handler even while the Edit button is disabled, which is why the
    // edit methods test the button's state themselves.
    connect(gridPDepartment, &controls::FlexGrid::DblClick, this, [this] { cmdEdit_Click(); });
    connect(gridDepartment, &controls::FlexGrid::DblClick, this, [this] { cmdEdit0_Click(); });
    // In the section grid Enter opens the selected row as a double-click does; the department grid
    // has no such connection.
    connect(gridDepartment, &controls::FlexGrid::KeyDown, this, [this](int key, int) {
        if (ui::isEnterKey(key))
            cmdEdit0_Click();
    });
}

// ---------------------------------------------------------------- opening

void frmBuildDepartment::Form_Load()
{
    CenterForm(this);
    // Resets the editing state, so that an entry left open earlier does not turn the next save
    // into an insert or point it at an old section code.
    m_newDepartment = m_newSection = false;
    m_loadedSection.clear();
    ClearSectionEntry();
    ClearDepartmentEntry();
    // The grids are formatted before they are loaded because a load that finds nothing leaves the
    // grid as it stands; this way an empty table shows the headings and one blank row.
    InitSectionGrid();
    InitDepartmentGrid();
    LoadSections(QString());
    LoadDepartments(QString());
    // Index 1 is the Department tab, the second one added in layOut.
    tab0->setCurrentIndex(1);
    masters::showListPage(tab1);
    masters::showListPage(tab3);
    fraAddEdit->setEnabled(false);
    for (QPushButton* b : { cmdAdd, cmdEdit, cmdAdd0, cmdEdit0 })
        b->setEnabled(true);
    for (QPushButton* b : { cmdSave, cmdCancel, cmdSave0, cmdCancel0 })
        b->setEnabled(false);
    masters::logView(QStringLiteral("Viewed Build Departments and Sections"));
}

// The code is only a proposal for display. The insert functions return the code that was stored,
// and the save methods use that one from then on.
QString frmBuildDepartment::GetNextDepartmentID() { return masters::nextDepartmentCode(*gConn); }
QString frmBuildDepartment::GetNextSectionID() { return masters::nextSectionCode(*gConn); }

// Leaves the Section ID alone, so cmdAdd0_Click can put the next code there first and clear the
// other boxes afterwards.
void frmBuildDepartment::ClearSectionEntry()
{
    for (QLineEdit* b : { txtSec, txtSecHeadID, txtSecHead, txtSecDeptID, txtSecDept })
        b->clear();
    chkActive0->setChecked(true);
}

// Besides emptying the boxes it asks the database for the next code, on opening and on Cancel as
// well as on Add. If that fails, the message is shown and the ID stays empty.
void frmBuildDepartment::ClearDepartmentEntry()
{
    try {
        txtDeptID->setText(GetNextDepartmentID());
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
        txtDeptID->clear();
    }
    for (QLineEdit* b : { txtDept, txtDeptHeadID, txtDeptHead })
        b->clear();
    chkActive2->setChecked(true);
}

void frmBuildDepartment::InitDepartmentGrid()
{
    gridPDepartment->Clear();
    gridPDepartment->clearRows();
    gridPDepartment->setFixedRows(1);
    gridPDepartment->setCols(8);
    // The heading row plus one blank row. The blank row's empty ID cell is what cmdEdit_Click
    // checks to refuse an edit when there is no data.
    gridPDepartment->setRows(2);
    static const QStringList heads{ "", "ID", "Department Name", "Head ID", "Head", "Status", "Department Payroll ID",
                                    "Department Payroll" };
    // Columns 6 and 7 have zero width and are not filled by LoadDepartments. Column 0 is the
    // narrow strip that ColorStatusColumn paints.
    static const int widths[] = { 200, 1000, 3000, 1000, 2000, 1000, 0, 0 };
    for (int c = 0; c < 8; ++c) {
        gridPDepartment->setTextMatrix(0, c, heads[c]);
        gridPDepartment->setColWidth(c, widths[c]);
    }
    masters::setGridRowHeight(gridPDepartment);
    gridPDepartment->setSelectionMode(controls::FlexGrid::flexSelectionByRow);
}

void frmBuildDepartment::InitSectionGrid()
{
    gridDepartment->Clear();
    gridDepartment->clearRows();
    gridDepartment->setFixedRows(1);
    gridDepartment->setCols(10);
    gridDepartment->setRows(2);
    static const QStringList heads{ "", "ID", "Section Name", "Head ID", "Head", "Dept.-ID", "Section Dept.", "Status",
                                    "Payroll Section ID", "Payroll Section" };
    // Columns 3 and 4, the section head's ID and name, have zero width but are filled, because
    // cmdEdit0_Click reads them back. Columns 8 and 9 have zero width too and stay empty.
    static const int widths[] = { 200, 1000, 3000, 0, 0, 1200, 2500, 1000, 0, 0 };
    for (int c = 0; c < 10; ++c) {
        gridDepartment->setTextMatrix(0, c, heads[c]);
        gridDepartment->setColWidth(c, widths[c]);
    }
    masters::setGridRowHeight(gridDepartment);
    gridDepartment->setSelectionMode(controls::FlexGrid::flexSelectionByRow);
}

// Reads the status from the given column but paints column 0. Exactly "Active" gives green; other
// text gives light blue.
void frmBuildDepartment::ColorStatusColumn(controls::FlexGrid* grid, int statusCol)
{
    // Painting works on the grid's current cell, so the loop has to move the selection. The
    // position is kept here and put back at the end.
    const int row = grid->Row(), col = grid->Col();
    for (int r = 1; r < grid->Rows(); ++r) {
        grid->setRow(r);
        grid->setCol(0);
        grid->setCellBackColor(grid->TextMatrix(r, statusCol).trimmed() == QLatin1String("Active") ? QColor(0, 128, 0)
                                                                                                 : QColor(104, 200, 236));
    }
    // A row that is the heading or beyond the end becomes row 1. With Rows() at 4, rows 1 to 3 are
    // kept, while 0 or 4 turns into 1.
    grid->setRow(row >= 1 && row < grid->Rows() ? row : 1);
    grid->setCol(col);
}

// Fills the grid with the departments matching the search text. When nothing matches, the old rows
// stay and only the search box is cleared. With formatFirst the grid is rebuilt before filling,
// but only once there are records to show.
void frmBuildDepartment::LoadDepartments(const QString& text, bool formatFirst)
{
    try {
        db::Recordset rs = masters::departmentList(*gConn, text);
        if (rs.recordCount() == 0) {
            // Keeps the clearing from emitting the box's change signals.
            const QSignalBlocker block(txtPDepartment1);
            txtPDepartment1->clear();
        } else {
            if (formatFirst)
                InitDepartmentGrid();
            // One extra row for the headings: 5 records make 6 rows, with the data in rows 1 to 5.
            gridPDepartment->setRows(rs.recordCount() + 1);
            for (int r = 1; !rs.eof(); rs.moveNext(), ++r) {
                gridPDepartment->setTextMatrix(r, 1, rs.field("pDepartmentID").text());
                gridPDepartment->setTextMatrix(r, 2, rs.field("pDepartment").text());
                gridPDepartment->setTextMatrix(r, 3, rs.field("PDepartmentHeadID").text());
                gridPDepartment->setTextMatrix(r, 4, rs.field("PDepartmentHead").text());
                // The grid holds the status as text and cmdEdit_Click compares it with "Active",
                // so the two spellings must stay in step.
                gridPDepartment->setTextMatrix(r, 5, rs.field("Status").toBool() ? QStringLiteral("Active") : QStringLiteral("InActive"));
            }
        }
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
    }
    // Runs after a failure or an empty result as well, so the colours always follow the rows now
    // in the grid.
    ColorStatusColumn(gridPDepartment, 5);
}

void frmBuildDepartment::LoadSections(const QString& text, bool formatFirst)
{
    try {
        db::Recordset rs = masters::sectionList(*gConn, text);
        if (rs.recordCount() == 0) {
            const QSignalBlocker block(txtDepartment);
            txtDepartment->clear();
        } else {
            if (formatFirst)
                InitSectionGrid();
            gridDepartment->setRows(rs.recordCount() + 1);
            for (int r = 1; !rs.eof(); rs.moveNext(), ++r) {
                int c = 1;
                // The order of the names is the column order: SecID goes to column 1 and dept to
                // column 6. cmdEdit0_Click reads the cells by these numbers, so a change here
                // needs the same change there.
                for (const char* f : { "SecID", "Sec", "SecHeadID", "DepartmentHead", "DeptId", "dept" })
                    gridDepartment->setTextMatrix(r, c++, rs.field(f).text());
                gridDepartment->setTextMatrix(r, 7, rs.field("Status").toBool() ? QStringLiteral("Active") : QStringLiteral("InActive"));
            }
        }
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
    }
    ColorStatusColumn(gridDepartment, 7);
}

// ---------------------------------------------------------------- departments

void frmBuildDepartment::cmdAdd_Click()
{
    // Makes cmdSave_Click insert instead of update; EndDepartmentEntry resets it.
    m_newDepartment = true;
    ClearDepartmentEntry();
    masters::showEntryPage(tab1);
    cmdSave->setEnabled(true);
    cmdCancel->setEnabled(true);
    cmdAdd->setEnabled(false);
    cmdEdit->setEnabled(false);
    // The frame must be enabled before the focus is set, because a box inside a disabled frame
    // cannot take it.
    fraAddEdit->setEnabled(true);
    txtDept->setFocus();
}

void frmBuildDepartment::cmdEdit_Click()
{
    const int r = gridPDepartment->Row();
    // The blank row of an empty list holds nothing to edit.
    if (!cmdEdit->isEnabled() || r < 1 || gridPDepartment->TextMatrix(r, 1).trimmed().isEmpty())
        return;
    m_newDepartment = false;
    // The values come from the grid and not from a fresh query, so the entry shows the department
    // as it was when the list was last loaded.
    txtDeptID->setText(gridPDepartment->TextMatrix(r, 1));
    txtDept->setText(gridPDepartment->TextMatrix(r, 2));
    txtDeptHeadID->setText(gridPDepartment->TextMatrix(r, 3));
    txtDeptHead->setText(gridPDepartment->TextMatrix(r, 4));
    chkActive2->setChecked(gridPDepartment->TextMatrix(r, 5) == QLatin1String("Active"));
    masters::showEntryPage(tab1);
    fraAddEdit->setEnabled(true);
    txtDept->setFocus();
    cmdSave->setEnabled(true);
    cmdCancel->setEnabled(true);
    cmdAdd->setEnabled(false);
    cmdEdit->setEnabled(false);
    masters::logView(QStringLiteral("Viewed Build Department : ") + txtDeptID->text() + QStringLiteral("-") + txtDept->text());
}

void frmBuildDepartment::cmdSave_Click()
{
    if (txtDept->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Department Name is Empty."), ui::vbOKOnly, ui::appTitle());
        return;
    }
    masters::Department d;
    d.id = txtDeptID->text();
    d.name = txtDept->text();
    d.headId = txtDeptHeadID->text();
    d.active = chkActive2->isChecked();
    // Starts as true because an insert has no missing record to report; only an update that
    // touches no row clears it.
    bool found = true;
    try {
        // The record and its user-log entry share one transaction, so one is not kept without the
        // other. When the department is gone, the block ends without a commit.
        db::Transaction t(*gConn);
        if (m_newDepartment)
            d.id = masters::insertDepartment(*gConn, d);
        else
            found = masters::updateDepartment(*gConn, d) > 0;
        if (found) {
            SaveUserLog(QStringLiteral("Saved/Edited Build Department : ") + d.id + QStringLiteral("-") + d.name);
            t.commit();
        }
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
        return;
    }
    // Shown after the transaction's block has ended, so no transaction stays open while the
    // message waits for the user. The entry page remains open with the typed values.
    if (!found) {
        ui::MsgBox(QStringLiteral("Department ") + d.id.trimmed() + QStringLiteral(" no longer exists; it was not updated."),
                   ui::vbExclamation, QStringLiteral("Message"));
        return;
    }
    ui::MsgBox(success(), ui::vbInformation, masters::frameCaption());
    InitDepartmentGrid();
    LoadDepartments(QString());
    masters::showListPage(tab1);
    fraAddEdit->setEnabled(false);
    EndDepartmentEntry();
}

// The entry is closed: the list's buttons are offered again.
void frmBuildDepartment::EndDepartmentEntry()
{
    masters::offerList({ cmdAdd, cmdEdit, cmdSave, cmdCancel });
    m_newDepartment = false;
}

void frmBuildDepartment::cmdCancel_Click()
{
    ClearDepartmentEntry();
    masters::showListPage(tab1);
    EndDepartmentEntry();
}

void frmBuildDepartment::cmdDeptHead_Click()
{
    const QString typed = txtDeptHeadID->text().trimmed();
    // The typed ID is handed to the employee list as its starting text. Focus moves on to Save
    // only when pickInto returns true.
    if (picklist::pickInto(txtDeptHeadID, txtDeptHead, [&typed](clsAssetManager& am) { return am.BrowseEmployee(typed); }))
        cmdSave->setFocus();
}

void frmBuildDepartment::cmdPrint_Click()
{
    gReportTitle = QStringLiteral("Built Departments Report");
    masters::logView(QStringLiteral("Printed Report : Built Departments/Sections"));
    const ReportParameters params{ QStringLiteral("2"), QString(), QString(), QString(), QString(), gCompanyName.toUpper(),
                                   gHospAddress };
    OutputReport(QStringLiteral("ReportBuildFiles.rpt"), params,
                 { .caption = QStringLiteral("Fixed Asset - Departments"), .showTree = true });
}

// ---------------------------------------------------------------- sections

void frmBuildDepartment::cmdAdd0_Click()
{
    m_newSection = true;
    // A new section has no earlier code, so the one left from a previous edit must not linger.
    m_loadedSection.clear();
    try {
        txtSectNum->setText(GetNextSectionID());
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
        txtSectNum->clear();
    }
    ClearSectionEntry();
    masters::showEntryPage(tab3);
    cmdSave0->setEnabled(true);
    cmdCancel0->setEnabled(true);
    cmdAdd0->setEnabled(false);
    cmdEdit0->setEnabled(false);
}

void frmBuildDepartment::cmdEdit0_Click()
{
    const int r = gridDepartment->Row();
    if (!cmdEdit0->isEnabled() || r < 1 || gridDepartment->TextMatrix(r, 1).trimmed().isEmpty())
        return;
    m_newSection = false;
    txtSectNum->setText(gridDepartment->TextMatrix(r, 1));
    // Kept apart from the box because picking a department may overwrite the box. If section 05 is
    // loaded and department 12 is picked when isWQS() holds, the box says 12, but the update still
    // has to find record 05.
    m_loadedSection = txtSectNum->text();
    txtSec->setText(gridDepartment->TextMatrix(r, 2));
    txtSecHeadID->setText(gridDepartment->TextMatrix(r, 3));
    txtSecHead->setText(gridDepartment->TextMatrix(r, 4));
    txtSecDeptID->setText(gridDepartment->TextMatrix(r, 5));
    txtSecDept->setText(gridDepartment->TextMatrix(r, 6));
    chkActive0->setChecked(gridDepartment->TextMatrix(r, 7) == QLatin1String("Active"));
    masters::showEntryPage(tab3);
    cmdSave0->setEnabled(true);
    cmdCancel0->setEnabled(true);
    cmdAdd0->setEnabled(false);
    cmdEdit0->setEnabled(false);
    masters::logView(QStringLiteral("Viewed Build Department Section : ") + txtSectNum->text() + QStringLiteral("-")
                     + txtSec->text());
}

// Differs from the department save in that a section's code can change. The reason for not saving
// is collected in one string, and an empty string at the end means the write went through and may
// be logged and committed.
void frmBuildDepartment::cmdSave0_Click()
{
    if (txtSec->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Section Name is Empty."), ui::vbOKOnly, ui::appTitle());
        return;
    }
    masters::Section s;
    s.id = txtSectNum->text();
    s.name = txtSec->text();
    s.headId = txtSecHeadID->text();
    s.departmentId = txtSecDeptID->text();
    s.active = chkActive0->isChecked();
    const bool wqs = isWQS();
    QString refusal;
    try {
        db::Transaction t(*gConn);
        // Comes before the existence check, inside the same transaction. Taken later, another user
        // could claim the code between the check and the write.
        masters::lockCodes(*gConn, QStringLiteral("tbFADepartment"));
        // True for an add, or when the trimmed code differs from the loaded one. Without this
        // test, editing just the name of section 12 would find section 12 itself and be refused.
        const bool codeChanges = m_newSection || s.id.trimmed() != m_loadedSection.trimmed();
        if (wqs && codeChanges && masters::sectionExists(*gConn, s.id)) {
            // A section takes its department's code; one department holds one such section.
            refusal = QStringLiteral("Section code ") + s.id.trimmed()
                + QStringLiteral(" is already used by another section. Nothing was saved.");
        } else if (m_newSection) {
            // When isWQS() holds the chosen code is passed on, otherwise an empty string. Either
            // way the returned code replaces s.id, so the log below names the code that was
            // stored.
            s.id = masters::insertSection(*gConn, s, wqs ? s.id : QString());
        } else if (masters::updateSection(*gConn, m_loadedSection, s) == 0) {
            refusal = QStringLiteral("Section ") + m_loadedSection.trimmed() + QStringLiteral(" no longer exists; it was not updated.");
        }
        // A refused save writes no log entry and does not commit.
        if (refusal.isEmpty()) {
            SaveUserLog(QStringLiteral("Saved/Edited Build Section : ") + s.departmentId + QStringLiteral(" : ") + s.id
                        + QStringLiteral("-") + s.name);
            t.commit();
        }
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
        return;
    }
    if (!refusal.isEmpty()) {
        ui::MsgBox(refusal, ui::vbExclamation, QStringLiteral("Message"));
        return;
    }
    ui::MsgBox(success(), ui::vbInformation, masters::frameCaption());
    InitSectionGrid();
    LoadSections(QString());
    masters::showListPage(tab3);
    EndSectionEntry();
}

// Leaves m_loadedSection as it is: Add clears it and Edit overwrites it before Save is offered
// again.
void frmBuildDepartment::EndSectionEntry()
{
    masters::offerList({ cmdAdd0, cmdEdit0, cmdSave0, cmdCancel0 });
    m_newSection = false;
}

void frmBuildDepartment::cmdCancel0_Click()
{
    ClearSectionEntry();
    masters::showListPage(tab3);
    EndSectionEntry();
}

void frmBuildDepartment::cmdSecDept_Click()
{
    const QString typed = txtSecDeptID->text().trimmed();
    // The second function runs with the picked entry at hand and, when isWQS() holds, makes the
    // department's code the section's code. This also happens during an edit, which is how an
    // existing section's code can change.
    picklist::pickInto(txtSecDeptID, txtSecDept, [&typed](clsAssetManager& am) { return am.BrowseDepartment(typed); },
                      [this](const clsAssetManager& am) {
                          if (isWQS())
                              txtSectNum->setText(am.Code);
                      });
}

// ---------------------------------------------------------------- keys

bool frmBuildDepartment::eventFilter(QObject* watched, QEvent* event)
{
    // The event type must be tested before the cast below, since only key events are QKeyEvent
    // objects.
    if (event->type() != QEvent::KeyPress)
        return ui::Form::eventFilter(watched, event);
    auto* ke = static_cast<QKeyEvent*>(event);
    // Return is the main key and Enter the one on the keypad; both count.
    if (ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter)
        return ui::Form::eventFilter(watched, event);
    // In the entry boxes Enter moves on or opens a pick list; in the two search boxes it runs the
    // search and has the grid rebuilt first. Other widgets are left to the base class.
    if (watched == txtDept)
        txtDeptHeadID->setFocus();
    else if (watched == txtDeptHeadID)
        cmdDeptHead_Click();
    else if (watched == txtSecDeptID)
        cmdSecDept_Click();
    else if (watched == txtPDepartment1)
        LoadDepartments(txtPDepartment1->text(), true);
    else if (watched == txtDepartment)
        LoadSections(txtDepartment->text(), true);
    else
        return ui::Form::eventFilter(watched, event);
    // Marks the key as handled, so neither the box nor a default button acts on the same Enter.
    return true;
}
