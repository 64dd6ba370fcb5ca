// The schedule reports draw their rows from the database as they print them,
// in one snapshot held through the print: what another workstation posts
// meanwhile is not printed, and the read ends whichever way the print does.
#include "db/connection.h"
#include "db/dberror.h"
#include "reporting/report.h"
#include "reports/depreciation_fixture.h"
#include "server/depreciation_procedures.h"

#include <QDir>

using namespace testsupport;

namespace {

class DepreciationScheduleDrawTest : public ReportWindowTest {
protected:
    // `lines` posted units of account A5 acquired in 2021, each its own
    // receiving line (CA-0000, CA-0001, ...), inserted in one statement.
    void lines(int count, const QString& prefix = "CA-")
    {
        unit("A5", "ITEM1", "1000", QDate(2021, 1, 1), "CA-");
        conn().execute(
            "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, CANum, ItemID, UnitCost, DateAcquired, DeptID, accountcode, "
            "MajorCategory, Posted, Cancelled) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT CAST(? AS VARCHAR(10)) || CAST(10000 + i AS VARCHAR(10)), 'PN-' || CAST(? AS VARCHAR(10)) || "
            "CAST(i AS VARCHAR(10)), CAST(? AS VARCHAR(10)) || CAST(10000 + i AS VARCHAR(10)), 'ITEM1', 1000 + i, ?, 'D01', 'A5', "
            "'00001', 1, 0 FROM n",
            { count, prefix, prefix, prefix, QDate(2021, 6, 1) });
    }
    // `count` alike units of one receiving line: their total cost is beyond any amount.
    void unitsBeyondAnyTotal(int count)
    {
        conn().execute(
            "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, CANum, ItemID, UnitCost, DateAcquired, DeptID, accountcode, "
            "MajorCategory, Posted, Cancelled) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT 'Z' || CAST(i AS VARCHAR(10)), 'PN-Z' || CAST(i AS VARCHAR(10)), 'RR-999', 'ITEM1', 99999999999, ?, 'D01', "
            "'A5', '00001', 1, 0 FROM n",
            { count, QDate(2021, 6, 1) });
    }
    std::shared_ptr<reporting::Report> schedule(const QString& file = "Depr_5Years.rpt")
    {
        auto r = reporting::Report::open(builtReportsFolder() + "/" + file);
        reporting::repointTables(*r, "RIDOVADEDU", reporting::LogOnInfo{});
        reporting::setParameterValues(*r, { "GENERAL HOSPITAL", "QUEZON CITY", "A5", QDate(2021, 1, 1), QDate(2021, 12, 31) });
        r->setConnection(&conn());
        return r;
    }
    QString pdf() const { return QDir(tempFolder()).filePath("Schedule.pdf"); }
    // Nothing of the print's reading is left open: this connection writes
    // and commits (a read-only setting or a transaction left open would
    // refuse it).
    void expectReadingEnded()
    {
        EXPECT_EQ(conn().transactionLevel(), 0);
        db::Transaction t(conn());
        EXPECT_EQ(conn().execute("UPDATE tbFACategory SET Category = Category WHERE CategoryID = 'A5'"), 1);
        t.commit();
    }
};

// The lines are counted first and then read again as the pages are laid
// out, in one snapshot: a unit another workstation posts between the two
// reads is in neither, and the print is the one of the units before it.
TEST_F(DepreciationScheduleDrawTest, AUnitPostedWhileTheSchedulePrintsIsNotInIt)
{
    lines(120);
    const auto other = database().openAnother();
    for (const char* file : { "Depr_5Years.rpt", "BV_5Years.rpt" }) {
        SCOPED_TRACE(file);
        const int before = schedule(file)->writePdf(pdf()).pages;
        const QString printedBefore = pdfText(pdf());
        const QString posted = "CA-" + QString(file).left(2).toUpper(); // the other workstation's unit
        int seen = 0;
        // Once the lines are counted, before the first row is drawn.
        const int pages = schedule(file)->writePdf(pdf(), [&](int done, int total) {
            if (total > 0 && done == 0 && seen++ == 0)
                other->execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, CANum, ItemID, UnitCost, DateAcquired, "
                               "DeptID, accountcode, MajorCategory, Posted, Cancelled) "
                               "VALUES (?, ?, ?, 'ITEM1', 500, ?, 'D01', 'A5', '00001', 1, 0)",
                               { "W" + posted, "PN-W" + posted, posted, QDate(2021, 7, 1) });
        }).pages;
        EXPECT_EQ(seen, 1);
        EXPECT_EQ(pages, before);
        const QString printed = pdfText(pdf());
        EXPECT_FALSE(printed.contains(posted));
        const QRegularExpression time(R"(Printed \d\d/\d\d/\d{4} \d\d:\d\d [AP]M)");
        EXPECT_EQ(QString(printed).replace(time, "Printed"), QString(printedBefore).replace(time, "Printed"));
        expectReadingEnded();
        // The next print has it.
        schedule(file)->writePdf(pdf());
        EXPECT_TRUE(pdfText(pdf()).contains(posted));
    }
}

// A line whose total is beyond any amount fails only when its row is made,
// after pages have been laid out: the print fails with that error, the
// reading ends, and the next print on the connection works.
TEST_F(DepreciationScheduleDrawTest, ALineThatCannotBeMadeHalfwayFailsThePrintAndTheNextPrintWorks)
{
    lines(450);
    unitsBeyondAnyTotal(9300);
    int laidOut = 0;
    try {
        schedule()->writePdf(pdf(), [&](int done, int total) {
            if (total > 0)
                laidOut = std::max(laidOut, done);
        });
        ADD_FAILURE() << "the print did not fail";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("range", Qt::CaseInsensitive)) << e.what();
    }
    EXPECT_GE(laidOut, 400); // the rows before it were laid out first
    expectReadingEnded();
    conn().execute("DELETE FROM tbFAAssetManager WHERE CANum = 'RR-999'");
    EXPECT_GE(schedule()->writePdf(pdf()).pages, 3);
    expectReadingEnded();
}

// The connection lost while the rows are drawn fails the print by its kind;
// the next print opens the connection again and prints.
TEST_F(DepreciationScheduleDrawTest, AConnectionLostHalfwayFailsThePrintAndTheNextPrintWorks)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "the embedded database has no connection to lose";
    lines(900);
    bool cut = false;
    try {
        schedule()->writePdf(pdf(), [&](int done, int total) {
            if (total > 0 && done >= 200 && !cut) {
                cut = true;
                const QVariant pid = conn().scalar("SELECT pg_backend_pid()");
                database().openAnother()->query("SELECT pg_terminate_backend(CAST(? AS INTEGER), 60000)", { pid });
            }
        });
        ADD_FAILURE() << "the print did not fail";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::ConnectionLost) << e.what();
    } catch (const reporting::ReportError& e) {
        ADD_FAILURE() << e.what();
    }
    EXPECT_TRUE(cut);
    ui::seam::clearMessages();
    EXPECT_GE(schedule()->writePdf(pdf()).pages, 10);
    expectReadingEnded();
}

} // namespace
