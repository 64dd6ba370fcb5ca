/*
 * Tests built on this fixture start from the same seeded tables, a fixed server date and a known
 * employee, so they can compare against literal rows, dates and counts. SetUp fills the tables
 * through conn(); after that, numbers() asks the list procedure directly with arguments laid out
 * by call(), while open() brings up the browser window over the same data. Because both routes
 * read the rows seeded here, changing one row shifts expectations in the procedure tests and the
 * window tests alike.
 */
#pragma once
// A small register for the register browser's tests: accounts, items,
// departments, a section, an employee, three statuses, three posted assets,
// one unposted and one cancelled.
#include "assets/register/frmAssetManager.h"
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "support/db_fixture.h"

#include <QDir>
#include <QToolBar>

namespace testsupport {

class RegisterBrowserTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The two date texts and the connection's clock must name the same day. The warranty cases
        // count month boundaries back from August 2023, and a look-up that finds no transfer
        // answers with 08/10/2023.
        gServerDate = QStringLiteral("08/10/23");
        gServerDate2 = QStringLiteral("08/10/2023");
        conn().setClockOverride(QDateTime(QDate(2023, 8, 10), QTime(9, 0)));
        gEmployeeCode = QStringLiteral("E001");
        // Codes 21 and 34 are not granted here, and tests rely on it: editing a posted asset is
        // refused until 21 is inserted, and tool-bar button 4 stays disabled.
        grantAccessCodes(gEmployeeCode, { "4", "13" });
        // The item names carry a percent sign, an underscore and an apostrophe so that literal
        // matching can be tested. Asset 2 has a NULL Cancelled and must still be listed; asset 3
        // has no employee, status or depreciation date, which exercises the defaults.
        const QStringList rows{
            "INSERT INTO tbFACategory (CategoryID, Category, Life, Active) VALUES ('1061', 'MEDICAL EQUIPMENT', 7, 1)",
            "INSERT INTO tbFACategory (CategoryID, Category, Life, Active) VALUES ('1204', 'IT EQUIPMENT', 5, 1)",
            "INSERT INTO tbFAMajorCategory (MajorCode, Major, Active, Account) VALUES ('00001', 'X-RAY MACHINES', 1, '1061')",
            "INSERT INTO tbFAMajorCategory (MajorCode, Major, Active, Account) VALUES ('00002', 'COMPUTERS', 1, '1204')",
            "INSERT INTO tbFAMaster (ItemCode, Item, Specification, AcctCode, MajorCode, ItemType, Active) "
            "VALUES ('100', 'XRAY MACHINE', 'PORTABLE', '1061', '00001', '1', 1)",
            "INSERT INTO tbFAMaster (ItemCode, Item, Specification, AcctCode, MajorCode, ItemType, Active) "
            "VALUES ('200', 'LAPTOP 50% OFF_X', '14 INCH', '1204', '00002', '1', 1)",
            "INSERT INTO tbFAMaster (ItemCode, Item, AcctCode, MajorCode, ItemType, Active) "
            "VALUES ('300', 'O''BRIEN CHAIR', '1204', '00002', '1', 1)",
            "INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('0203', 'RADIOLOGY', 1)",
            "INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('0301', 'PHARMACY', 1)",
            "INSERT INTO tbFADepartment (DeptID, Department, PDeptID, Status) VALUES ('07', 'X-RAY ROOM', '0203', 1)",
            "INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, MiddleName, EmployeeStatusCode) VALUES ('E1', 'CRUZ', 'ANA', 'B', '1')",
            "INSERT INTO tbFAAssetStatus (FAStatID, FAStatus) VALUES ('2', 'FOR REPAIR')",
            "INSERT INTO tbFAAssetStatus (FAStatID, FAStatus) VALUES ('1', 'UNSERVICEABLE')",
            // P1: x-ray, fully depreciated, warranty ended 3 months back; P2: laptop, status 1;
            // P3: chair, warranty ended 5 months back; P4 not posted; P5 cancelled.
            "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, Posted, Cancelled, DeptID, SectionID, EmpID, "
            "UnitCost, DateAcquired, DateFullDepre, WarrantyStart, WarrantyEnd, PropSerial, CANum, PONum, RIVNum, IVNum, FAStat) "
            "VALUES ('1', '1061-2015-0001', '100', 1, 0, '0203', '07', 'E1', 150000, '2015-01-10', '2022-01-10', "
            "'2015-01-10', '2023-05-20', 'SN-XR-1', 'CA-1', 'PO-1', 'RIV-1', 'IV-1', '0')",
            "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, Posted, Cancelled, DeptID, EmpID, UnitCost, "
            "DateAcquired, DateFullDepre, PropSerial, CANum, FAStat) VALUES ('2', '1204-2021-0001', '200', 1, NULL, '0301', "
            "'E1', 45000, '2021-06-01', '2026-06-01', 'LT-77', 'CA-2', '1')",
            "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, Posted, Cancelled, DeptID, UnitCost, DateAcquired, "
            "WarrantyEnd, CANum) VALUES ('3', '1204-2022-0002', '300', 1, 0, '0301', 3000, '2022-02-02', '2023-03-09', 'CA-3')",
            "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, Posted, Cancelled, DeptID) "
            "VALUES ('4', '1204-2023-0009', '200', 0, 0, '0301')",
            "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, Posted, Cancelled, DeptID) "
            "VALUES ('5', '1204-2023-0010', '200', 1, 1, '0301')",
        };
        for (const QString& sql : rows)
            conn().execute(sql);
    }

    // Keeps the order of the result set, so comparing with an expected list checks the sorting as
    // well as the filter. No rows give an empty list.
    QStringList numbers(const QVariantList& args)
    {
        QStringList out;
        for (db::Recordset rs = conn().callProcedure(QStringLiteral("RidovAdedu..spFA_Load_AssetManagerList"), args);
             !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("PropertyNumber"));
        return out;
    }

    // Builds a positional argument list in which whatever is not named stays an empty text. An
    // index must be below count, so position 11 needs a count of 12. For example, { 3, "0301" }
    // gives three empty texts, "0301", then seven more.
    static QVariantList call(std::initializer_list<std::pair<int, QString>> set, int count = 11)
    {
        QVariantList v;
        for (int i = 0; i < count; ++i)
            v << QString();
        for (const auto& [i, value] : set)
            v[i] = value;
        return v;
    }

    // The window is reached through instance(), so opening again with another mode acts on the
    // window that is already there.
    frmAssetManager& open(const QString& mode)
    {
        EXPECT_TRUE(openers::open(QStringLiteral("frmAssetManager"), { { QStringLiteral("ModeForm"), mode } }));
        return frmAssetManager::instance();
    }

    // Without the environment variable the answer is an empty text, which callers take as a sign
    // to save no picture.
    QString picture(const QString& name) const
    {
        const QString folder = qEnvironmentVariable("RA_TEST_PICTURES");
        if (folder.isEmpty())
            return {};
        QDir().mkpath(folder);
        return QDir(folder).filePath(name);
    }
};

} // namespace testsupport
