/*
 * Seeds a fresh set of rows and number settings before each test, and drives the order entry
 * window the way a user or the requisition picker would. A test usually calls openNew, then
 * header, then typeCell or putLine, then save, and reads the outcome from the window, the recorded
 * messages and the tables. The window is one shared instance, so its state and the global settings
 * are what the steps have in common. header comes before the lines, because choosing the order
 * type is what opens the grids.
 */
#pragma once
// A small hospital for the order windows: two departments, two units, three
// items (one with a labour cost), two suppliers, the store's terms and
// approvers, a posted requisition PRS-1 with three lines waiting for an
// order, a posted outside repair of asset P-0001, the log-on date 12/21/26
// and the server's clock on that day.
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "db/connection.h"
#include "foundation/globals.h"
#include "lookups/ctlGrid.h"
#include "procurement/orders/frmPODetail.h"
#include "support/reopen.h"
#include "support/db_fixture.h"
#include "support/qt_printers.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

class OrderTest : public testsupport::DbTest {
protected:
    // The terms list shows a name, these 100 blanks and then the ID, as in "CASH", blanks, "01".
    // The saved Terms column holds the same padded text, so tests compare with this constant.
    static inline const QString kBlanks = QString(100, QLatin1Char(' '));

    // The base set-up runs first, since everything after it works through the connection. Tests
    // rely on these exact keys, names and amounts.
    void SetUp() override
    {
        DbTest::SetUp();
        db::Connection& c = conn();
        c.execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, MiddleName, EmployeeStatusCode, DepartmentCode) "
                  "VALUES ('E001', 'DELA CRUZ', 'JUAN', 'M', '1', 'D01')");
        c.execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('D01', 'RADIOLOGY', 1)");
        c.execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('D02', 'PHARMACY', 1)");
        c.execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('1', 'UNIT', 1)");
        c.execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('2', 'BOX', 1)");
        // The three items carry a labour cost of 2500, NULL and 0, so a missing cost is covered as
        // well as a zero one.
        c.execute("INSERT INTO tbFAMaster (ItemCode, Item, Specification, UomID, ItemType, Active, UnitCost, LaborCost) "
                  "VALUES ('1', 'X-RAY MACHINE', '500mA', '1', '1', 1, 100000, 2500)");
        c.execute("INSERT INTO tbFAMaster (ItemCode, Item, Specification, UomID, ItemType, Active, UnitCost, LaborCost) "
                  "VALUES ('4', 'MONITOR', '17 inch', '2', '1', 1, 250, NULL)");
        c.execute("INSERT INTO tbFAMaster (ItemCode, Item, Specification, UomID, ItemType, Active, UnitCost, LaborCost) "
                  "VALUES ('9', 'GLOVES', 'latex', '2', '2', 1, 10, 0)");
        c.execute("INSERT INTO tbFASupplier (SupplierID, SupplierName) VALUES ('S1', 'MEDTECH SUPPLY')");
        c.execute("INSERT INTO tbFASupplier (SupplierID, SupplierName) VALUES ('S2', 'BIOMED REPAIRS')");
        c.execute("INSERT INTO Inventory.tbInvTerms (TermsID, Terms) VALUES ('01', 'CASH')");
        c.execute("INSERT INTO Inventory.tbInvTerms (TermsID, Terms) VALUES ('130', 'NET 30 DAYS')");
        c.execute("INSERT INTO Inventory.tbInvApprovedBy (Name) VALUES ('DR. JOSE CRUZ')");
        c.execute("INSERT INTO Inventory.tbInvApprovedBy (Name) VALUES ('DR. ANA REYES')");
        c.execute("INSERT INTO tbFARIVHeader (RIVNum, RIVDate, RequisitionerID, DepartmentID, RIVStatus) "
                  "VALUES ('PRS-1', '2026-12-10', 'E001', 'D01', '3')");
        // Each row follows the order of the placeholders below: sequence, item name, item ID,
        // unit, quantity, unit cost. The monitor costs 100 here but 250 in the item table.
        const char* lines[][6] = { { "20261", "X-RAY MACHINE", "1", "1", "2", "100000" },
                                   { "20262", "MONITOR", "4", "2", "2.5", "100" },
                                   { "20263", "GLOVES", "9", "2", "10", "10" } };
        for (const auto& l : lines)
            c.execute("INSERT INTO tbFARIVDetail (RIVNum, RIVSequence, Item, ItemID, UomID, Qty, UnitCost, Specification, IsWithPO) "
                      "VALUES ('PRS-1', ?, ?, ?, ?, ?, ?, 'as requested', '0')",
                      { l[0], l[1], l[2], l[3], l[4], l[5] });
        c.execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, DeptID) VALUES ('1', 'P-0001', '4', 'D02')");
        // DeptTo holds S2, a supplier's ID and not a department's, because this repair goes
        // outside.
        c.execute("INSERT INTO tbFAAssetRepair (Serial, PropNum, EmpFrom, DeptFrom, DeptTo, Reason, Posted, cancelled, RepairType, "
                  "TransferDate) VALUES ('1', 'P-0001', 'E001', 'D02', 'S2', 'NO DISPLAY', 1, 0, '1', '2026-12-15')");
        gEmployeeCode = QStringLiteral("E001");
        gServerDate = QStringLiteral("12/21/26");
        gServerDate2 = gServerDate;
        // With the shared series these settings make the first number PO-26-00001: prefix,
        // separator, two-digit year, and no month.
        gPOPrefix = QStringLiteral("PO");
        gJOPrefix = QStringLiteral("JO");
        gPrefixSeparator = QStringLiteral("-");
        gDocNoWithYear = true;
        gYearLength = 2;
        gDocNoWithMonth = false;
        // Keep this on the same day as gServerDate; tests expect 2026-12-21 as the saved order
        // date.
        c.setClockOverride(QDateTime(QDate(2026, 12, 21), QTime(10, 0)));
    }

    frmPODetail& entry() { return frmPODetail::instance(); }
    // The entry window as the list's New leaves it: loaded for "ADD", the
    // manual box unticked, shown.
    frmPODetail& openNew()
    {
        gPOAction = QStringLiteral("ADD");
        // A second call in one test returns the same object, so an earlier reference then shows
        // the new order too.
        frmPODetail& f = testsupport::reopened<frmPODetail>();
        f.ensureLoaded();
        // A test that wants manual entry ticks the box after openNew and before header.
        f.chkIsManualPO->setChecked(false);
        show(f);
        return f;
    }
    void show(QWidget& w)
    {
        // ASSERT_TRUE can only be used in a function returning void, which is why openNew leaves
        // this step to a helper. A failure ends this helper, not the test.
        ASSERT_TRUE(testsupport::activate(&w));
        testsupport::settle();
    }
    // Chooses the order type and fills the header.
    void header(frmPODetail& f, int type, const QString& supplier = "S1", const QString& term = "CASH")
    {
        // Index 0 is the prompt, 1 a purchase order and 2 a job order; the same number is saved as
        // POType.
        f.comboTrans->setCurrentIndex(type);
        f.txtSupplierID->setText(supplier);
        f.txtSupplier->setText(supplier == "S1" ? "MEDTECH SUPPLY" : "BIOMED REPAIRS");
        // Matching the name together with its blanks keeps "NET 30" from choosing "NET 30 DAYS". A
        // term not in the list leaves the choice as it was.
        for (int i = 0; i < f.cboTerm->count(); ++i)
            if (f.cboTerm->itemText(i).startsWith(term + kBlanks))
                f.cboTerm->setCurrentIndex(i);
    }
    // Types into a cell of a grid and commits it with Enter, as a user does.
    void typeCell(ctlGrid* g, int row, int col, const QString& text)
    {
        QWidget* w = g->window();
        if (!w->isActiveWindow()) {
            ASSERT_TRUE(testsupport::activate(w));
        }
        testsupport::settle(); // a move after the last Enter lands first
        controls::FlexGrid* fg = g->grdGrid;
        // An editor already open on this cell is used as it stands; otherwise the cell is clicked
        // first.
        if (!(g->txtEntry->isVisible() && g->Row() == row && g->Col() == col)) {
            // Grid rows count from 1 below the heading while model rows count from 0, so row 1 is
            // model row 0. Columns need no shift.
            const QModelIndex cell = fg->model()->index(row - 1, col);
            // The cell must be in view, or the click at its centre would miss the viewport.
            fg->scrollTo(cell);
            QTest::mouseClick(fg->viewport(), Qt::LeftButton, {}, fg->visualRect(cell).center());
            testsupport::settle();
        }
        if (!g->txtEntry->isVisible()) {
            QTest::keyClick(fg, Qt::Key_F2);
            testsupport::settle();
        }
        // Typing then replaces the old text: "3" over "1" gives "3", not "13".
        g->txtEntry->selectAll();
        QTest::keyClicks(g->txtEntry, text);
        testsupport::settle();
        // When the value is refused, the caller presses Escape in txtEntry to get the old amount
        // back.
        QTest::keyClick(g->txtEntry, Qt::Key_Return);
        testsupport::settle();
    }
    // Writes an ordered line straight into the grid, as the picker does, and
    // computes it.
    void putLine(frmPODetail& f, int row, const QString& item, const QString& qty, const QString& cost,
                 const QString& rivSeq = {}, const QString& rivNum = {})
    {
        ctlGrid* g = f.gridPO;
        if (g->Rows() <= row)
            g->setRows(row + 1);
        const QString name = valueOf("SELECT Item FROM tbFAMaster WHERE ItemCode = ?", { item });
        g->SetText(row, frmPODetail::cItemID, item);
        g->SetText(row, frmPODetail::cItem, name);
        g->SetText(row, frmPODetail::cRequest, name);
        g->SetText(row, frmPODetail::cRRType, "1");
        // Unit and type are fixed at 1 whatever the item, even for the monitor, whose own unit is
        // 2.
        g->SetText(row, frmPODetail::cUomID, "1");
        g->SetText(row, frmPODetail::cQty, qty);
        g->SetText(row, frmPODetail::cUnitCost, cost);
        g->SetText(row, frmPODetail::cDiscount, "0.00");
        g->SetText(row, frmPODetail::cDeptID, "D01");
        g->SetText(row, frmPODetail::cRIVSeq, rivSeq);
        g->SetText(row, frmPODetail::cRIVNum, rivNum);
        // Without a requisition sequence the line has no requisitioner; with one it gets E001, who
        // raised PRS-1.
        g->SetText(row, frmPODetail::cRequisitioner, rivSeq.isEmpty() ? QString() : QStringLiteral("E001"));
        // The line comes before the totals that add it up: 2 at 250.00 gives 500.
        f.ComputeLine(row);
        f.ShowTotals();
    }
    // Answers the save question with Yes and saves.
    void save(frmPODetail& f)
    {
        // The answer must be waiting before the click, because the question comes up while the
        // click is handled. Whether the save succeeded is for the caller to check.
        ui::seam::answer(ui::vbYes);
        testsupport::clickAtCentre(f.cmdSave);
    }
    QString picturePath(const QString& name) const
    {
        const QString folder = qEnvironmentVariable("RA_TEST_PICTURES", tempFolder());
        QDir().mkpath(folder);
        return QDir(folder).filePath(name);
    }
    void picture(QWidget* w, const QString& name)
    {
        // Pictures are taken only when the variable is set, so an ordinary run skips this.
        if (qEnvironmentVariableIsSet("RA_TEST_PICTURES")) {
            testsupport::settle();
            EXPECT_TRUE(testsupport::savePicture(w, picturePath(name)));
        }
    }
};
