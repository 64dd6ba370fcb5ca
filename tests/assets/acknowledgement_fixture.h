/*
 * Fills the test database with a small asset register and runs checks inside the real
 * acknowledgement window. The window is modal, so openWindow() first registers a handler and then
 * opens it; the caller's check runs in that handler, and helpers such as loadPending() are used
 * from there. The log-on date and the employee are globals set before the window opens, which
 * makes computed dates and amounts repeatable. Tests that need no window take a ready entry from
 * receivedEntry(), whose values agree with the seeded rows. A test's child process reaches the
 * same database through childProfile().
 */
#pragma once
// A small register for the property acknowledgement tests: accounts, items,
// a department, an employee, a supplier, one receiving report with its line
// and received-units row, and register units pending, posted and receipted.
#include "assets/posting/frmAssetManagerLookUp.h"
#include "assets/posting/posting_data.h"
#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "support/db_fixture.h"
#include "support/logon_helpers.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <functional>

namespace testsupport {

// Classes derived from this one that add their own set-up must call its SetUp() first. Tests rely
// on the exact codes and amounts seeded here, so changing a row changes results elsewhere.
class AcknowledgementTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        gEmployeeCode = QStringLiteral("E900");
        // The rights go to the same employee code that the global names as logged on.
        grantAccessCodes(gEmployeeCode, { "21", "14", "4" });
        // Both dates are month first with a two-digit year, 10 August 2023, and the expected
        // depreciation figures are counted up to that day.
        gServerDate = gServerDate2 = QStringLiteral("08/10/23");
        // Later rows refer to codes of earlier ones, so the order matters to a reader and codes
        // must be changed together. Unit 1, for example, names receiving report CA-001, item 100,
        // department 0203, employee E1 and supplier S1; item 100 in turn names account 1061 with
        // its life of 7 years.
        const QStringList rows{
            "INSERT INTO tbFACategory (CategoryID, Category, Life, NonDepreciable, Active) VALUES ('1061', 'MEDICAL EQUIPMENT', 7, 0, 1)",
            "INSERT INTO tbFACategory (CategoryID, Category, Life, NonDepreciable, Active) VALUES ('1204', 'IT EQUIPMENT', 5, 0, 1)",
            "INSERT INTO tbFACategory (CategoryID, Category, Life, NonDepreciable, Active) VALUES ('9000', 'LAND', 0, 1, 1)",
            "INSERT INTO tbFAMajorCategory (MajorCode, Major, Active, Account) VALUES ('00001', 'X-RAY MACHINES', 1, '1061')",
            "INSERT INTO tbFAMajorCategory (MajorCode, Major, Active, Account) VALUES ('00002', 'COMPUTERS', 1, '1204')",
            "INSERT INTO tbFAMaster (ItemCode, Item, Specification, AcctCode, MajorCode, ItemType, Active, UnitCost, Manufacturer) "
            "VALUES ('100', 'XRAY MACHINE', 'PORTABLE', '1061', '00001', '1', 1, 100000, 'ACME MEDICAL')",
            "INSERT INTO tbFAMaster (ItemCode, Item, Specification, AcctCode, MajorCode, ItemType, Active, UnitCost) "
            "VALUES ('200', 'LAPTOP', '14 INCH', '1204', '00002', '1', 1, 45000)",
            "INSERT INTO tbFAMaster (ItemCode, Item, AcctCode, ItemType, Active, UnitCost) "
            "VALUES ('300', 'LOT', '9000', '1', 1, 5000)",
            "INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('0203', 'RADIOLOGY', 1)",
            "INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('0301', 'PHARMACY', 1)",
            "INSERT INTO tbFADepartment (DeptID, Department, PDeptID, Status) VALUES ('07', 'X-RAY ROOM', '0203', 1)",
            "INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, MiddleName, EmployeeStatusCode) VALUES ('E1', 'CRUZ', 'ANA', 'B', '1')",
            "INSERT INTO tbFASupplier (SupplierID, SupplierName, Status) VALUES ('S1', 'ACME TRADING', '1')",
            "INSERT INTO tbFACAHeader (CANum, DateReceived, DRNum, IVNum, PONum, WarrantyBDate, WarrantyEDate, Transdate) "
            "VALUES ('CA-001', '2021-03-15', 'DR-9', 'IV-7', 'PO-5', '2021-03-15', '2024-03-15', '2021-03-15 10:00:00')",
            "INSERT INTO tbFACADetail (CASequence, CANum, PONum, RIVNum, ItemID, Quantity, UnitCost, DeptId, specs) "
            "VALUES ('20210001', 'CA-001', 'PO-5', 'RIV-3', '100', 2, 100000, '0203', 'PORTABLE 220V')",
            "INSERT INTO tbFAMasterDepartment (KeyNum, PONum, RIVNum, CANum, Itemcode, DepartmentID, Quantity, UnitCost, "
            "DateReceived, Specification, WarrantyBDate, WarrantyEDate) VALUES ('20210001', 'PO-5', 'RIV-3', 'CA-001', '100', "
            "'0203', 2, 100000, '2021-03-15', 'PORTABLE 220V', '2021-03-15', '2024-03-15')",
            // 1 pending, 2 posted (no receipt), 3 pending of an item not in the master, 4 pending laptop,
            // 5 posted laptop with a receipt, 6 cancelled.
            "INSERT INTO tbFAAssetManager (RecordNumber, CANum, PONum, RIVNum, ItemID, Quantity, Cancelled, Posted, DeptID, EmpID, "
            "SupplierID, UnitCost, DateAcquired, SalvageValue, IVNum) VALUES ('1', 'CA-001', 'PO-5', 'RIV-3', '100', 1, 0, NULL, "
            "'0203', 'E1', 'S1', 100000, '2021-03-15', 1000, 'IV-7')",
            "INSERT INTO tbFAAssetManager (RecordNumber, CANum, PONum, ItemID, Quantity, Cancelled, Posted, PropNum, DeptID, EmpID, PropSerial) "
            "VALUES ('2', 'CA-001', 'PO-5', '100', 1, 0, 1, '1061-2021-0002', '0203', 'E1', 'SN-2')",
            "INSERT INTO tbFAAssetManager (RecordNumber, CANum, ItemID, RequestedItem, Quantity, Cancelled, Posted, accountcode) "
            "VALUES ('3', 'CA-002', '999', 'FOOT STOOL', 1, 0, 0, '1204')",
            "INSERT INTO tbFAAssetManager (RecordNumber, CANum, ItemID, Quantity, Cancelled, Posted, DeptID) "
            "VALUES ('4', 'CA-003', '200', 1, 0, 0, '0301')",
            "INSERT INTO tbFAAssetManager (RecordNumber, CANum, ItemID, Quantity, Cancelled, Posted, PropNum, DeptID, EmpID) "
            "VALUES ('5', 'CA-003', '200', 1, 0, 1, '1204-2023-0001', '0301', 'E1')",
            "INSERT INTO tbFAAssetManager (RecordNumber, CANum, ItemID, Quantity, Cancelled, Posted) "
            "VALUES ('6', 'CA-003', '200', 1, 1, 0)",
            "INSERT INTO tbFAMemoReceipt (MemoReceiptNum, CANum, DeptID, MemoReceiptDate, RecipientID, RecordNumber, ItemID, Flag) "
            "VALUES ('MR-1', 'CA-003', '0301', '2023-08-01', 'E1', '5', '200', '1')",
        };
        for (const QString& sql : rows)
            conn().execute(sql);
    }

    // Opens the window as its opener does and runs `check` while it is shown.
    void openWindow(const QVariantMap& args, const std::function<void(frmAssetManagerLookUp&)>& check)
    {
        // Tells a window that never appeared from one whose checks all passed; without it a check
        // that never ran would count as a success.
        bool shown = false;
        // Registered before the window opens, because the opening call does not return until the
        // window is done. That is also why capturing locals by reference works here.
        ui::seam::onModal(QStringLiteral("frmAssetManagerLookUp"), [&](QWidget* w) {
            shown = true;
            // The cast is unchecked and relies on the handler being registered under this window's
            // name. A failed ASSERT inside `check` ends only `check`; the test carries on after
            // openWindow().
            check(*static_cast<frmAssetManagerLookUp*>(w));
        });
        ASSERT_TRUE(openers::open(QStringLiteral("frmAssetManagerLookUp"), args));
        ASSERT_TRUE(shown);
    }

    // Loads pending unit `record` from the delivered list, as a double click does.
    static void loadPending(frmAssetManagerLookUp& f, const QString& record)
    {
        // Search (in the receiving-report frame) reloads the list where the
        // workstation shows that frame; elsewhere the list is as the set-up filled it.
        if (f.fraReceiveItemFrom->isVisibleTo(&f))
            testsupport::clickAtCentre(f.cmdSearchRRList);
        // Row 0 holds the headings and column 1 the record number.
        for (int r = 1; r < f.gridItem->Rows(); ++r)
            if (f.gridItem->TextMatrix(r, 1) == record) {
                // The key acts on the current cell, so row and column are set before it is
                // pressed.
                f.gridItem->setRow(r);
                f.gridItem->setCol(3);
                pressKey(f.gridItem, Qt::Key_Return);
                return;
            }
        // Reached only when no row matched. The failure is recorded but does not stop the caller,
        // which goes on with nothing loaded.
        ADD_FAILURE() << "no pending unit " << record.toStdString();
    }

    // Returns the captions, in tab order, of the tabs a user could open: a tab that is shown but
    // disabled is left out, as is a hidden one.
    static QStringList visibleTabs(const frmAssetManagerLookUp& f)
    {
        QStringList tabs;
        for (int i = 0; i < 3; ++i)
            if (f.tabAcct->isTabVisible(i) && f.tabAcct->isTabEnabled(i))
                tabs << f.tabAcct->tabText(i);
        return tabs;
    }

    // Gives the full path for a picture file, or an empty string when RA_TEST_PICTURES is unset or
    // empty. The folder is created on the way, so the caller can write to the path directly.
    QString picture(const QString& name) const
    {
        const QString folder = qEnvironmentVariable("RA_TEST_PICTURES");
        if (folder.isEmpty())
            return {};
        QDir().mkpath(folder);
        return QDir(folder).filePath(name);
    }
};

// Received unit `record` of the fixture (the X-ray machine of CA-001) as
// the posting stores it.
inline posting::AssetEntry receivedEntry(const QString& record, const QString& propNum)
{
    // Only the record and property numbers vary. The rest must stay consistent: 100,000 less 1,000
    // over 84 months is 1178.57 a month, and 7 years from 03/15/2021 end on 03/15/2028.
    posting::AssetEntry e;
    e.mode = "POST";
    e.recordNumber = record;
    e.itemId = "100";
    e.itemName = "XRAY MACHINE";
    e.deptId = "0203";
    e.empId = "E1";
    e.accountId = "1061";
    e.unitCost = "100000";
    e.life = "7";
    e.monthly = "1178.57";
    e.dateFullDepre = "03/15/2028";
    e.salvage = "1000";
    e.caNum = "CA-001";
    e.propertyNumber = propNum;
    e.dateAcquired = "03/15/2021";
    // The blank date mask stands for a date that was not entered.
    e.warrantyStart = e.warrantyEnd = e.retiredDate = "__/__/____";
    // The same day as the log-on date set by the fixture, here as a real date instead of text.
    e.transDate = QDate(2023, 8, 10);
    return e;
}

// The connection of a child process that the test started as another
// workstation: the SQLite folder or PostgreSQL database the parent passed in
// `dataVar` and `databaseVar`, the server's log-on from the usual variables.
inline db::ConnectionProfile childProfile(const char* dataVar, const char* databaseVar)
{
    // Both parameters are names of environment variables, not values. The fields of both backends
    // are filled whichever one is in use.
    db::ConnectionProfile p;
    // Without RA_TEST_BACKEND the child uses SQLite.
    p.backend = db::backendFromName(qEnvironmentVariable("RA_TEST_BACKEND", "sqlite"));
    p.dataFolder = qEnvironmentVariable(dataVar);
    p.database = qEnvironmentVariable(databaseVar);
    p.host = qEnvironmentVariable("PGHOST");
    // An unset or non-numeric PGPORT gives 0.
    p.port = qEnvironmentVariableIntValue("PGPORT");
    p.user = qEnvironmentVariable("PGUSER");
    p.password = qEnvironmentVariable("PGPASSWORD");
    return p;
}

} // namespace testsupport
