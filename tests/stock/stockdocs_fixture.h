#pragma once
// A small store for the stock document windows: three materials items
// counted in (A100 10 at 10.00, B200 5 at 5.00) or never touched (N300, NULL
// on-hand), the employee E001 of RADIOLOGY, the supplier S01, the user's
// access code "5" and the log-on date 12/21/26.
#include "db/connection.h"
#include "foundation/globals.h"
#include "server/stockcard.h"
#include "stock/stock_fixture.h"
#include "support/db_fixture.h"
#include "support/widgets.h"

#include <QDir>

class StockDocsTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db::Connection& c = conn();
        c.execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, MiddleName, EmployeeStatusCode, DepartmentCode) "
                  "VALUES ('E001', 'DELA CRUZ', 'JUAN', 'M', '1', 'D01')");
        c.execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, PDeptHeadID, Status) VALUES ('D01', 'RADIOLOGY', 'E001', 1)");
        c.execute("INSERT INTO tbFASupplier (SupplierID, SupplierName, Status) VALUES ('S01', 'MEDSUPPLY INC.', '1')");
        c.execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('E001', '5', '1')");
        testsupport::addMaterial(c, "A100", "Bearing", QVariant(), "10");
        testsupport::addMaterial(c, "B200", "Belt", QVariant(), "5");
        testsupport::addMaterial(c, "N300", "Nut", QVariant(), "1");
        for (const auto& [item, qty] : { std::pair{ "A100", 10 }, { "B200", 5 } }) {
            db::Transaction t(c);
            stockcard::post(c, { "ADJ", "ADJ", item, qty });
            t.commit();
        }
        gEmployeeCode = QStringLiteral(" E001 ");
        gServerDate = QStringLiteral("12/21/26");
        gServerDate2 = gServerDate;
        c.setClockOverride(QDateTime(QDate(2026, 12, 21), QTime(10, 0)));
    }
    QString onHand(const QString& item)
    {
        return valueOf("SELECT COALESCE(CAST(onhand AS VARCHAR(20)), 'null') FROM tbFAMaster WHERE ItemCode = ?", { item });
    }
    // The item's on-hand, checked against its stock card.
    qint64 checkedOnHand(const QString& item)
    {
        const qint64 stored = valueOf("SELECT COALESCE(onhand, 0) FROM tbFAMaster WHERE ItemCode = ?", { item }).toLongLong();
        EXPECT_EQ(stored, stockcard::balance(conn(), item)) << item.toStdString();
        return stored;
    }
    // The movement rows of the documents (counts left out).
    QStringList card()
    {
        QStringList rows = rowsOf("SELECT TransClass, TransType, TransNum, ItemID, Quantity, UnitCost FROM tbFAStockCard "
                                  "WHERE COALESCE(TransClass, '') <> 'ADJ' ORDER BY CAST(RecordNumber AS INTEGER)");
        for (QString& r : rows)
            r = r.section('|', 0, 4) + "|" + money(r.section('|', 5));
        return rows;
    }
    // An amount as the database returns it, with two decimals.
    static QString money(const QString& stored)
    {
        return stored == QLatin1String("<null>") ? stored : db::Currency::parse(stored).toString(2);
    }
    static void picture(QWidget* w, const QString& name)
    {
        if (qEnvironmentVariableIsSet("RA_TEST_PICTURES"))
            testsupport::savePicture(w, QDir(qEnvironmentVariable("RA_TEST_PICTURES")).filePath(name + ".png"));
    }
};
