#pragma once
// A small hospital with posted orders to receive: two suppliers, three items
// (a fixed asset, a spare part, an item without type), one requisition and
// purchase orders of every state, dated on the log-on date 12/21/26 unless
// said otherwise; a posted job order for an outside repair.
#include "db/connection.h"
#include "foundation/globals.h"
#include "support/db_fixture.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <QDir>

class ReceivingTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        // The base class provides conn(), so its set-up comes before the first insert.
        DbTest::SetUp();
        db::Connection& c = conn();
        c.execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, MiddleName, EmployeeStatusCode, DepartmentCode) "
                  "VALUES ('E001', 'DELA CRUZ', 'JUAN', 'MARTIN', '1', 'D01')");
        c.execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, MiddleName, EmployeeStatusCode, DepartmentCode) "
                  "VALUES ('E002', 'SANTOS', 'MARIA', '', '1', 'D02')");
        c.execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, PDeptHeadID, Status) VALUES ('D01', 'RADIOLOGY', 'E001', 1)");
        c.execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, PDeptHeadID, Status) VALUES ('D02', 'PHARMACY', NULL, 1)");
        c.execute("INSERT INTO tbFASupplier (SupplierID, SupplierName, Status) VALUES ('S01', 'MEDIC SUPPLY', '1')");
        c.execute("INSERT INTO tbFASupplier (SupplierID, SupplierName, Status) VALUES ('S02', 'OFFICE WORLD', '1')");
        c.execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('1', 'UNIT', 1)");
        c.execute("INSERT INTO tbFAMaster (ItemCode, Item, Specification, UomID, ItemType, Active, UnitCost, AcctCode, LaborCost) "
                  "VALUES ('1', 'X-RAY MACHINE', '500mA', '1', '1', 1, 100, '101', 0)");
        c.execute("INSERT INTO tbFAMaster (ItemCode, Item, Specification, UomID, ItemType, Active, UnitCost, AcctCode, LaborCost) "
                  "VALUES ('2', 'SYRINGE', '5 ml', '1', '2', 1, 1250, '102', 0)");
        // NULL specification and empty type are deliberate edge values. The account is 101, the
        // same as item 1, so units of both count under one category.
        c.execute("INSERT INTO tbFAMaster (ItemCode, Item, Specification, UomID, ItemType, Active, UnitCost, AcctCode, LaborCost) "
                  "VALUES ('3', 'MONITOR', NULL, '1', '', 1, 250, '101', 75)");
        c.execute("INSERT INTO tbFARIVHeader (RIVNum, RIVDate, RequisitionerID, DepartmentID, RIVStatus) "
                  "VALUES ('PRS-26-00001', ?, 'E001', 'D01', '3')", { QDate(2026, 12, 1) });
        order("PO-26-00001", "3", "S01", QDate(2026, 12, 21), "1");
        // The five lines differ in one respect or more: a plain one, a fractional quantity with a
        // discount, a free one at cost 0, one already marked IsWithCA, and one where that mark is
        // NULL rather than '0'.
        line("PO-26-00001", "2026001", "1", "10", "100", 0, "0", "D01", "20261", "500mA", "0");
        line("PO-26-00001", "2026002", "2", "2.5", "1250", 0, "0", "D02", "20262", "5 ml", "50");
        line("PO-26-00001", "2026003", "3", "1", "0", 1, "0", "D01", "20263", "", "0");
        line("PO-26-00001", "2026004", "1", "1", "100", 0, "1", "D01", "20264", "", "0");
        line("PO-26-00001", "2026005", "1", "1", "100", 0, QString(), "D01", "20265", "", "0");
        // A null QString as requisition sequence leaves the line without any requisition.
        order("PO-26-00002", "3", "S02", QDate(2026, 12, 21), "0");
        line("PO-26-00002", "2026006", "3", "4", "250", 0, "0", "D02", QString(), "", "0");
        order("PO-26-00003", "1", "S01", QDate(2026, 12, 21), "0");
        line("PO-26-00003", "2026007", "1", "1", "100", 0, "0", "D01", QString(), "", "0");
        order("PO-26-00004", "3", "S01", QDate(2026, 12, 10), "0");
        line("PO-26-00004", "2026008", "1", "3", "500", 0, "0", "D01", QString(), "", "0");
        order("JO-26-00001", "3", "S01", QDate(2026, 12, 21), "1", "2");
        line("JO-26-00001", "2026009", "1", "1", "0", 0, "0", "D01", QString(), "", "0");
        // line() takes no property number and writes LaborCost 0, so the repair line gets both
        // values afterwards.
        c.execute("UPDATE tbFAPODetail SET PropNum = 'PN-0001', LaborCost = 1500 WHERE POSequence = '2026009'");
        gEmployeeCode = QStringLiteral("E001");
        gServerDate = QStringLiteral("12/21/26");
        gServerDate2 = gServerDate;
        gServerDateTime = QStringLiteral("12/21/26 10:00 AM");
        // Prefix, separator and two-digit year without month agree with the RR-26-00001 form that
        // the tests write by hand.
        gCAPrefix = QStringLiteral("RR");
        gPrefixSeparator = QStringLiteral("-");
        gDocNoWithYear = true;
        gYearLength = 2;
        gDocNoWithMonth = false;
        // Same moment as gServerDateTime above; change the two together.
        c.setClockOverride(QDateTime(QDate(2026, 12, 21), QTime(10, 0)));
    }

    // Inserts an order header with discount 0. The type defaults to "1"; the job order passes "2".
    void order(const char* number, const char* status, const char* supplier, const QDate& date, const char* vat,
               const char* type = "1")
    {
        conn().execute("INSERT INTO tbFAPOHeader (PONum, PODate, SupplierID, POStatus, POType, IsVAT, Discount) "
                       "VALUES (?, ?, ?, ?, ?, ?, 0)",
                       { QString::fromLatin1(number), date, QString::fromLatin1(supplier), QString::fromLatin1(status),
                         QString::fromLatin1(type), QString::fromLatin1(vat) });
    }
    // Null and empty strings differ here: a null withCA is stored as SQL NULL, an empty one as ''.
    // A null rivSequence makes both requisition columns NULL; otherwise the line belongs to
    // PRS-26-00001, the one requisition seeded.
    void line(const char* number, const char* sequence, const char* item, const char* quantity, const char* cost, int isFree,
              const QString& withCA, const char* dept, const QString& rivSequence, const char* specification, const char* discount)
    {
        conn().execute("INSERT INTO tbFAPODetail (PONum, POSequence, RIVNum, RIVSequence, ItemID, Quantity, UnitCost, IsFree, "
                       "IsWithCA, DepartmentID, Specification, Discount, LaborCost) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
                       { QString::fromLatin1(number), QString::fromLatin1(sequence),
                         rivSequence.isNull() ? QVariant() : QVariant(QStringLiteral("PRS-26-00001")),
                         rivSequence.isNull() ? QVariant() : QVariant(rivSequence), QString::fromLatin1(item),
                         QString::fromLatin1(quantity), QString::fromLatin1(cost), isFree,
                         withCA.isNull() ? QVariant() : QVariant(withCA), QString::fromLatin1(dept), QString::fromLatin1(specification),
                         QString::fromLatin1(discount) });
    }

    // Gives the full path for a picture, in the folder named by RA_TEST_PICTURES or else in the
    // test's temporary folder.
    QString picturePath(const QString& name) const
    {
        const QString folder = qEnvironmentVariable("RA_TEST_PICTURES", tempFolder());
        // Saving a file does not create its folder; mkpath does, and accepts one that exists.
        QDir().mkpath(folder);
        return QDir(folder).filePath(name);
    }
};
