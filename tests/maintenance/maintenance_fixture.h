/*
 * Prepares the data and surroundings that the maintenance and gate-pass tests share, and gives
 * them helpers for rows, pictures and log reading. SetUp first fills the tables through conn(),
 * then sets the globals, the pinned clock and the program folder, so a window opened by a test
 * finds them ready. Rows built by asset() pass through assets(), which shapes them for the entry's
 * grid. The picture helpers write to disk only when RA_TEST_PICTURES is set.
 */
#pragma once
// A small hospital for the maintenance and gate-pass windows: employees E001
// (RADIOLOGY, with both access codes) and E002 (PHARMACY, a NULL first name),
// two departments, two master items with a posted unit each, the log-on date
// 12/21/26 and a reports folder of the test's own.
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "db/connection.h"
#include "foundation/globals.h"
#include "support/db_fixture.h"
#include "support/reports.h"
#include "support/widgets.h"
#include "ui/app.h"
#include "ui/seam.h"

#include <QDir>
#include <QFile>
#include <QVariantList>

class MaintenanceTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the statements below already use its
        // connection and temporary folder.
        DbTest::SetUp();
        db::Connection& c = conn();
        c.execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, MiddleName, EmployeeStatusCode, DepartmentCode) "
                  "VALUES ('E001', 'DELA CRUZ', 'JUAN', 'M', '1', 'D01')");
        c.execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, MiddleName, EmployeeStatusCode, DepartmentCode) "
                  "VALUES ('E002', 'SANTOS', NULL, 'L', '1', 'D02')");
        c.execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, PDeptHeadID, Status) VALUES ('D01', 'RADIOLOGY', 'E001', 1)");
        c.execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, PDeptHeadID, Status) VALUES ('D02', 'PHARMACY', NULL, 1)");
        c.execute("INSERT INTO tbFAMaster (ItemCode, Item, ItemType, Active, UnitCost) VALUES ('100', 'X-RAY MACHINE', '1', 1, 1000)");
        c.execute("INSERT INTO tbFAMaster (ItemCode, Item, ItemType, Active, UnitCost) VALUES ('200', 'WHEELCHAIR', '1', 1, 50)");
        // The one unit inserted here belongs to item 100 and is posted and not cancelled. Item 200
        // gets none, which the asset look-up test relies on.
        c.execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, CANum, Posted, Cancelled, DeptID, DateAcquired) "
                  "VALUES ('1', '1061-2021-0001', '100', 'CA-7', 1, 0, 'D01', ?)",
                  { QDate(2021, 3, 4) });
        for (const char* code : { "4", "13" })
            c.execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('E001', ?, '1')", { QString::fromLatin1(code) });
        gEmployeeCode = QStringLiteral("E001");
        gServerDate = QStringLiteral("12/21/26");
        gServerDate2 = gServerDate;
        gCompanyName = QStringLiteral("Saint Luke General Hospital");
        gHospAddress = QStringLiteral("123 Rizal Avenue, Quezon City");
        // Pins the connection's clock to the same day that gServerDate spells, so dates taken from
        // either source agree, such as the 2026-12-21 expected on cancelled rows.
        c.setClockOverride(QDateTime(QDate(2026, 12, 21), QTime(10, 0)));
        ui::setProgramFolder(tempFolder());
        // QFile::copy does not create folders, so the Reports folder must exist before the report
        // is copied.
        QDir().mkpath(tempFolder() + "/Reports");
        QFile::copy(testsupport::builtReportsFolder() + "/GatePass1.rpt", tempFolder() + "/Reports/GatePass1.rpt");
        gReportsPath = tempFolder() + "\\Reports";
    }

    // The register browser's hand-over rows: cells by grid column 0 to 7.
    static QVariantList assets(const QList<QStringList>& rows)
    {
        // Puts an empty marker cell in front of each row, so the seven values of asset() land in
        // columns 1 to 7: the property number in 1, the department in 4, the CA number in 6. An
        // empty list stays empty.
        QVariantList out;
        for (const QStringList& r : rows)
            out << QVariant(QStringList{ QString() } + r);
        return out;
    }
    static QStringList asset(const QString& propNum, const QString& code, const QString& name, const QString& dept)
    {
        return { propNum, code, name, dept, QStringLiteral("03/04/2021"), QStringLiteral("CA-7"), QStringLiteral("E001") };
    }
    QString picturePath(const QString& name) const
    {
        const QString folder = qEnvironmentVariable("RA_TEST_PICTURES", tempFolder());
        QDir().mkpath(folder);
        return QDir(folder).filePath(name);
    }
    void picture(QWidget* w, const QString& name)
    {
        // Without the variable an ordinary run skips both the settling and the file.
        if (!qEnvironmentVariableIsSet("RA_TEST_PICTURES"))
            return;
        testsupport::settle();
        EXPECT_TRUE(testsupport::savePicture(w, picturePath(name)));
    }
    QString userLog() { return rowsOf("SELECT Remarks FROM tbFAUserLogs ORDER BY Remarks").join(QLatin1Char(';')); }
};
