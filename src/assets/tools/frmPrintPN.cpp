/*
 * Fills a grid with the assets of the list call handed over, lets one be chosen, and puts out
 * property tags for that row or for all rows. Form_Load resets the state, runs LoadGrid and
 * chooses the highlighted asset. Choosing goes through gridDepartment_DblClick, which copies the
 * row into the tag boxes and notes it in m_selectedRow. printTagOfRow then builds the tag from
 * both the grid row and the boxes, so a row must be chosen before it is printed. m_tagRows bounds
 * the row checks: it counts the heading row too, and is 0 when no list is loaded.
 */
#include "assets/tools/frmPrintPN.h"

#include "assets/register/register_browser_data.h"
#include "assets/tools/tools_window.h"
#include "controls/barcodepicture.h"
#include "controls/flexgrid.h"
#include "foundation/clsAssetManager.h"
#include "foundation/formopen.h"
#include "foundation/globals.h"
#include "foundation/mod_Report.h"
#include "foundation/mod_Global.h"
#include "foundation/openers.h"
#include "foundation/propertytag.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The openers set BulkPrinting (bulk mode only), the list call and the asset
// the browser has highlighted.
const openers::Registrar opener(QStringLiteral("frmPrintPN"), [](const QVariantMap& args) {
    openers::showForm<frmPrintPN>(args, true, [&args](frmPrintPN& f) {
        if (args.contains(QStringLiteral("BulkPrinting")))
            f.BulkPrinting = args.value(QStringLiteral("BulkPrinting")).toBool();
        if (args.contains(QStringLiteral("ListCommand")))
            f.ListCommand = args.value(QStringLiteral("ListCommand")).toStringList();
        // Set without a test, unlike the two above: a missing key gives an empty text, which
        // Form_Load takes as no highlighted asset, so an earlier choice does not linger.
        f.PropertyNumber = args.value(QStringLiteral("PropertyNumber")).toString();
    });
});

// The order is fixed: the rest of the code reads cells by position, such as 1 for the property
// number, 4 for the department ID, 5 for the date, 11 for the major category, 16 for the
// department and 17 for the depreciated flag. A column put in the middle shifts those numbers.
// Columns of width 0 take no room on screen but still hold values that the tag needs.
QList<controls::GridColumn> tagColumns()
{
    const auto col = [](const char* field, const char* heading, double width, int align = controls::FlexGrid::flexAlignGeneral) {
        return controls::GridColumn{ QLatin1String(field), QLatin1String(heading), width, align };
    };
    return { col("", "", 0), col("PropertyNumber", "Prop. Num.", 1000), col("ItemID", "Item ID", 0),
             col("ItemName", "Item Name", 4000), col("DeptId", "Department ID", 0),
             col("DateAcquired", "Date Acquired", 0, controls::FlexGrid::flexAlignLeftCenter),
             col("Account", "Account Name", 0), col("EmpID", "Employee ID", 0), col("Employee", "Employee", 0),
             col("AccountCode", "Account Code", 0), col("MajorCategoryID", "Major Category ID", 0),
             col("MajorCategory", "Major Category", 3000), col("CANum", "CA Num", 0), col("PONum", "PO Num", 0),
             col("RIVNum", "RIVNum", 0), col("FAStat", "FA Dep. Status", 0), col("department", "Department", 2200),
             col("depreciated", "", 0) };
}

// Red and blue are both zero, so the value is the same in Qt's red-green-blue order as in the
// blue-green-red order of the &H form.
const QColor kDepreciated(0x00, 0x40, 0x00); // &H004000

} // namespace

frmPrintPN::frmPrintPN(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPrintPN"));
    workingValues(m_printingStarted, m_tagRows, m_selectedRow);
    QLabel* heading = registertools::heading(new QLabel(this), QStringLiteral("Property Tag Printing"));
    auto* menus = new QMenuBar(this);
    mnuSettings = menus->addAction(QStringLiteral("Settings"));
    mnuSettings->setObjectName(QStringLiteral("mnuSettings"));

    auto* tag = new QWidget(this);
    auto* form = new QFormLayout(tag);
    // Takes the member pointer by reference, so one call creates the box, stores it in its member
    // and adds its labelled row. The order of the calls below is the order on screen.
    const auto box = [&](QLineEdit*& m, const char* name, const char* label) {
        m = ui::named<QLineEdit>(tag, name);
        form->addRow(QString::fromLatin1(label), m);
    };
    box(txtHospName, "txtHospName", "Company");
    box(txtPropName, "txtPropName", "Asset Name");
    box(txtDeptName, "txtDeptName", "Department");
    box(txtMajor, "txtMajor", "Major Category");
    box(txtDatePurchased, "txtDatePurchased", "Date Purchased");
    box(txtSupplier, "txtSupplier", "Supplier");
    box(txtLocation, "txtLocation", "Location");
    // printTagOfRow gives this picture the row's barcode text before each tag goes out.
    RA_NAMED(BarCodeWiz, controls::BarcodePicture, tag);
    BarCodeWiz->setFixedSize(ui::twipsToPixelsX(1500), ui::twipsToPixelsY(700));
    form->addRow(QString(), BarCodeWiz);

    RA_NAMED(FraSetting, QGroupBox, this);
    RA_NAMED(cmbSymbology, QComboBox, FraSetting);
    RA_NAMED(txtMarginLeft, QLineEdit, FraSetting)->setText(QStringLiteral("800"));
    RA_NAMED(txtFntSize, QLineEdit, FraSetting)->setText(QStringLiteral("11"));
    auto* settings = new QFormLayout(FraSetting);
    settings->addRow(QStringLiteral("Symbology :"), cmbSymbology);
    settings->addRow(QStringLiteral("Margin Left :"), txtMarginLeft);
    settings->addRow(QStringLiteral("Font Size :"), txtFntSize);
    FraSetting->hide();

    RA_NAMED(cmdPrint, QPushButton, this)->setText(QStringLiteral("Print &Selected"));
    RA_NAMED(cmdStartBulkPrinting, QPushButton, this)->setText(QStringLiteral("Print &All"));
    RA_NAMED(Command1, QPushButton, this)->setText(QStringLiteral("E&xit"));
    RA_NAMED(cmdExpand, QPushButton, this)->setText(QStringLiteral(">>"));
    RA_NAMED(lblNote, QLabel, this)->setText(QStringLiteral(" Asset tags are printing. please wait...."));

    RA_NAMED(fraList, QGroupBox, this);
    RA_NAMED(gridDepartment, controls::FlexGrid, fraList)->setToolTip(QStringLiteral("Double - click to view details"));
    RA_NAMED(lblTagCount, QLabel, fraList);
    auto* listLayout = new QVBoxLayout(fraList);
    listLayout->addWidget(gridDepartment);
    listLayout->addWidget(lblTagCount);

    auto* left = new QVBoxLayout;
    left->addWidget(heading);
    left->addWidget(tag);
    left->addWidget(FraSetting);
    left->addWidget(lblNote);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { cmdPrint, cmdStartBulkPrinting, Command1, cmdExpand })
        buttons->addWidget(b);
    left->addLayout(buttons);
    auto* main = new QHBoxLayout(this);
    main->setMenuBar(menus);
    main->addLayout(left);
    main->addWidget(fraList, 1);

    connect(cmdPrint, &QPushButton::clicked, this, &frmPrintPN::cmdPrint_Click);
    connect(cmdStartBulkPrinting, &QPushButton::clicked, this, &frmPrintPN::cmdStartBulkPrinting_Click);
    connect(Command1, &QPushButton::clicked, this, &frmPrintPN::Command1_Click);
    connect(cmdExpand, &QPushButton::clicked, this, &frmPrintPN::cmdExpand_Click);
    connect(gridDepartment, &controls::FlexGrid::DblClick, this, &frmPrintPN::gridDepartment_DblClick);
    // The tag report has its own layout: the drawing settings of the frame
    // below are not offered.
    mnuSettings->setVisible(false);
    connect(mnuSettings, &QAction::triggered, this, [this] {
        FraSetting->setVisible(!FraSetting->isVisible());
        if (FraSetting->isVisible())
            txtFntSize->setFocus();
    });
    // Without this the focus-out of the box would not reach eventFilter below.
    txtFntSize->installEventFilter(this);
}

bool frmPrintPN::eventFilter(QObject* o, QEvent* e)
{
    // Leaving the font size box: 0 or 1 becomes 3.
    if (o == txtFntSize && e->type() == QEvent::FocusOut) {
        const QString t = txtFntSize->text().trimmed();
        if (t == QLatin1String("0") || t == QLatin1String("1"))
            txtFntSize->setText(QStringLiteral("3"));
    }
    // The event is passed on even after the text was corrected, so the box still handles its own
    // loss of focus.
    return ui::Form::eventFilter(o, e);
}

// The order matters: the counters are reset before the list is loaded, the list is loaded before
// the highlighted asset is searched in it, and the width is set before the window is centred.
void frmPrintPN::Form_Load()
{
    try {
        txtHospName->setText(gCompanyName);
        lblNote->hide();
        m_printingStarted = false;
        // With no chosen row and no tag rows, the range checks in cmdPrint_Click and
        // gridDepartment_DblClick refuse every row until LoadGrid has found assets.
        m_selectedRow = -1;
        m_tagRows = 0;
        // Emptied first, so that loading the window again does not list the symbologies twice.
        // Index 2 below is then "2 - Code_128_A".
        cmbSymbology->clear();
        cmbSymbology->addItems({ QStringLiteral("0 - Code_39"), QStringLiteral("1 - Code_39_extended"),
                                 QStringLiteral("2 - Code_128_A"), QStringLiteral("3 - Code_128_B"),
                                 QStringLiteral("4 - Code_128_C"), QStringLiteral("5 - Code_128_Auto") });
        cmbSymbology->setCurrentIndex(2);
        // The list is loaded in both modes: a tag is the tag of one listed
        // asset (the one the browser highlighted, or the row double-clicked).
        SetupTagGrid();
        // Without a list call the grid keeps its blank row and m_tagRows stays 0, so the search
        // below makes no pass.
        if (!ListCommand.isEmpty())
            LoadGrid();
        for (int r = 1; r < m_tagRows && !PropertyNumber.trimmed().isEmpty(); ++r)
            if (gridDepartment->TextMatrix(r, 1).trimmed() == PropertyNumber.trimmed()) {
                // The row must be made current first, because gridDepartment_DblClick reads the
                // grid's current row. The first match wins.
                gridDepartment->setRow(r);
                gridDepartment_DblClick();
                break;
            }
        // Bulk mode opens wide with the list in view. Otherwise the list is loaded but hidden
        // until cmdExpand_Click shows it; both use the same two widths, 13110 and 6000 twips.
        if (BulkPrinting) {
            fraList->show();
            fraList->setMinimumWidth(ui::twipsToPixelsX(6500));
            cmdStartBulkPrinting->show();
            resize(ui::twipsToPixelsX(13110), height());
        } else {
            cmdStartBulkPrinting->hide();
            fraList->hide();
            resize(ui::twipsToPixelsX(6000), height());
        }
        // Centred at its final width.
        CenterForm(this);
    } catch (const std::exception& e) {
        // A failure while loading the list also ends here, and the steps after it, the sizing and
        // centring among them, are skipped.
        ui::MsgBox(ui::failureText(e) + QStringLiteral(" Error Occured."), ui::vbOKCancel);
    }
}

void frmPrintPN::SetupTagGrid()
{
    gridDepartment->Clear();
    gridDepartment->setColumns(tagColumns());
    // Row 0 is the heading and row 1 a blank line; assets are counted from row 1.
    gridDepartment->setRows(2);
}

void frmPrintPN::LoadGrid()
{
    // The call handed over, its values bound.
    const db::Recordset rs = registerbrowser::loadAssetList(*gConn, ListCommand);
    if (rs.recordCount() == 0) {
        gridDepartment->Clear();
        gridDepartment->setRows(2);
        // The blank row left in the grid is not an asset; 0 keeps it from being chosen or printed.
        m_tagRows = 0;
    } else {
        gridDepartment->setRecordset(rs, tagColumns());
        // One more than the number of assets, for the heading row: 3 assets give 4, and loops from
        // 1 to below 4 visit rows 1, 2 and 3.
        m_tagRows = rs.recordCount() + 1;
    }
    lblTagCount->setText(QStringLiteral("Total tags to be print: %1").arg(rs.recordCount()));
    for (int r = 1; r < gridDepartment->Rows(); ++r) {
        // Column 17 is the depreciated flag. Only "1" and "0" set a colour, so a blank row or
        // another value is left as it is.
        const QString dep = gridDepartment->TextMatrix(r, 17).trimmed();
        if (dep == QLatin1String("1"))
            gridDepartment->setCellBackColor(r, 0, kDepreciated);
        else if (dep == QLatin1String("0"))
            gridDepartment->setCellBackColor(r, 0, palette().color(QPalette::Base));
    }
}

// Gives an empty text for the heading, for a row past the end and for a row without a property
// number, so the caller needs no check of its own.
QString frmPrintPN::barcodeOfRow(int row) const
{
    if (row < 1 || row >= gridDepartment->Rows())
        return QString();
    const QString number = gridDepartment->TextMatrix(row, 1).trimmed();
    if (number.isEmpty())
        return QString();
    // The grid holds the date as text; wrapping it in a db::Field lets the database layer's own
    // conversion turn it back into a date.
    const QDate acquired = db::Field(QString(), gridDepartment->TextMatrix(row, 5)).toDate();
    return PropertyBarcodeTextOf(gClientName, number, acquired, gridDepartment->TextMatrix(row, 4));
}

// The one place where a row is chosen, by the user's double-click or by Form_Load and
// printBulkPTags after they set the current row. Supplier and location are not among the list's
// columns, so those two boxes keep their text from one row to the next.
void frmPrintPN::gridDepartment_DblClick()
{
    const int r = gridDepartment->Row();
    // With 3 assets m_tagRows is 4, so rows 1 to 3 pass while the heading row 0 leaves the earlier
    // choice standing.
    if (r < 1 || r >= m_tagRows)
        return;
    txtPropName->setText(gridDepartment->TextMatrix(r, 3));
    txtDeptName->setText(gridDepartment->TextMatrix(r, 16));
    txtMajor->setText(gridDepartment->TextMatrix(r, 11));
    txtDatePurchased->setText(acquiredOfRow(r));
    m_selectedRow = r;
}

QString frmPrintPN::acquiredOfRow(int row) const
{
    const QDate acquired = db::Field(QString(), gridDepartment->TextMatrix(row, 5)).toDate();
    // 5 March 2024 becomes 03/05/2024; a cell that is no valid date gives an empty box.
    return acquired.isValid() ? acquired.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// Identity comes from the grid row, the descriptive texts from the boxes, so what the user edits
// there is what goes on the tag. The boxes must therefore belong to the same row: callers pass
// m_selectedRow or have just chosen the row.
PropertyTagValues frmPrintPN::tagOfRow(int row) const
{
    PropertyTagValues tag;
    tag.itemId = gridDepartment->TextMatrix(row, 2).trimmed();
    tag.propertyNumber = gridDepartment->TextMatrix(row, 1).trimmed();
    tag.itemName = txtPropName->text();
    tag.departmentName = txtDeptName->text();
    tag.major = txtMajor->text();
    tag.dateAcquired = txtDatePurchased->text().trimmed();
    tag.location = txtLocation->text();
    tag.supplier = txtSupplier->text();
    tag.departmentId = gridDepartment->TextMatrix(row, 4).trimmed();
    return tag;
}

bool frmPrintPN::printTagOfRow(int row)
{
    // Through the report output: printed directly, or on a computer without
    // a printer offered as a PDF file; logged once printed or saved.
    BarCodeWiz->setBarcode(barcodeOfRow(row));
    ReportOutput how;
    how.caption = QStringLiteral("Property Tag");
    how.printDirect = true;
    // The result tells the callers whether to report success and whether a bulk run goes on.
    return OutputPropertyTag(tagOfRow(row), how);
}

void frmPrintPN::cmdPrint_Click()
{
    // The tag of the row last double-clicked (or highlighted in the browser).
    if (m_selectedRow < 1 || m_selectedRow >= m_tagRows) {
        ui::MsgBox(QStringLiteral("Double-click the asset whose tag is to be printed in the list (>>)."), ui::vbExclamation);
        return;
    }
    if (printTagOfRow(m_selectedRow))
        ui::MsgBox(QStringLiteral("Property tag printed."), ui::vbInformation);
    // Closes whether or not the tag was put out; only the missing choice above returns early and
    // keeps the window open.
    Unload();
}

void frmPrintPN::cmdStartBulkPrinting_Click()
{
    lblNote->show();
    // Qt keeps override cursors on a stack. printBulkPTags takes this one off again, so the two
    // calls must stay paired.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    printBulkPTags();
}

void frmPrintPN::printBulkPTags()
{
    // From here on Command1_Click asks before it closes the window; Form_Load clears the flag.
    m_printingStarted = true;
    int printed = 0;
    // Takes off the heading row. With no list m_tagRows is 0, and qMax keeps the count at 0
    // instead of -1.
    const int tried = qMax(0, m_tagRows - 1);
    for (int r = 1; r < m_tagRows; ++r) {
        // Each row is chosen as if double-clicked, because tagOfRow reads the boxes and would
        // otherwise repeat the texts of the row before.
        gridDepartment->setRow(r);
        gridDepartment_DblClick();
        // A tag not printed (a failure said by the output, or a PDF file not
        // chosen) ends the run.
        if (!printTagOfRow(r))
            break;
        ++printed;
    }
    // The note and the wait cursor go before the message box opens, so the user answers it with
    // the normal cursor.
    lblNote->hide();
    QApplication::restoreOverrideCursor();
    // Counts only tags put out: a run of 5 that stops at the third reports "2 of 5 asset tags
    // printed."
    if (printed == tried)
        ui::MsgBox(QStringLiteral("Asset Tags Printed."), ui::vbInformation);
    else
        ui::MsgBox(QStringLiteral("%1 of %2 asset tags printed.").arg(printed).arg(tried), ui::vbExclamation);
}

void frmPrintPN::Command1_Click()
{
    // Before a bulk run the first test already decides, so the question is not shown.
    if (!m_printingStarted
        || ui::MsgBox(QStringLiteral("Are you sure you cancel printing?"), ui::vbQuestion | ui::vbYesNo) == ui::vbYes)
        Unload();
}

void frmPrintPN::cmdExpand_Click()
{
    try {
        // The button's caption is the state: ">>" means the window is to be widened next.
        const bool widen = cmdExpand->text() == QLatin1String(">>");
        const int target = ui::twipsToPixelsX(widen ? 13110 : 6000);
        // Ten twips are less than a pixel at usual screen resolutions and may convert to 0; a step
        // of 0 would never reach the target and the loop would not end.
        const int step = std::max(1, ui::twipsToPixelsX(10));
        fraList->setVisible(true);
        while (width() != target) {
            // Clamped to the target, so the last step lands exactly on it. With a target of 400, a
            // width of 398 and a step of 5, the next width is 400, not 403.
            const int w = widen ? std::min(target, width() + step) : std::max(target, width() - step);
            resize(w, height());
            // Lets the window repaint between steps, so the change shows as a slide.
            QCoreApplication::processEvents();
            // A minimum or maximum size can hold the window at another width; without this exit
            // the loop would ask for the same width forever.
            if (width() != w) // the window cannot take that width
                break;
        }
        cmdExpand->setText(widen ? QStringLiteral("<<") : QStringLiteral(">>"));
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}
