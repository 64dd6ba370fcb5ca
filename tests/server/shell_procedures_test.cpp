// The procedures behind the main window's alerts, polls and transaction status.
#include "server/register_list.h"
#include "server/shell_procedures.h"
#include "support/db_fixture.h"

#include <QDate>
#include <QDateTime>

using testsupport::DbTest;

namespace {

// Runs the server's procedures against rows that the tests insert, and checks the date rule for
// repeated maintenance on its own, without a database. The database tests write through the
// fixture's connection, run a procedure over that same connection and flatten its recordset to
// strings. These are compared with literal lists, so the order of the rows is checked as well as
// their content. The last test ties two server results together: the warranty count must equal the
// number of rows in the warranty listing.
class ShellProceduresTest : public DbTest {
protected:
    // Gives one string for each row, its cells in the order of columns and joined by a bar. A NULL
    // comes out as an empty cell, as in "7|01/05/2026|1|D1|1|M||RADIOLOGY", where NumOfDays is
    // NULL. No rows give an empty list.
    QStringList call(const QString& proc, const QVariantList& args, const QStringList& columns)
    {
        db::Recordset rs = conn().callProcedure(proc, args);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (const QString& c : columns)
                cells << rs.field(c).text();
            out << cells.join('|');
        }
        return out;
    }
    // The days are a QVariant so that a test can store NULL with QVariant(). The department is
    // fixed at D1, which needs its own row in tbFAParentDepartment before PDept can show a name.
    void schedule(const QString& amNum, const QString& prop, const QDate& date, const QString& seq, const QVariant& days,
                  const QString& status)
    {
        conn().execute("INSERT INTO tbfaAssetMaintenance (AMNum, PropNum, MaintenanceDate, itemdesc, department, Sequence, "
                       "NumOfDays, Status) VALUES (?, ?, ?, 'INFUSION PUMP', 'D1', ?, ?, ?)",
                       { amNum, prop, date, seq, days, status });
    }
};

TEST(MaintenanceDueRule, RepetitionsCountFromTheScheduleDate)
{
    struct Case {
        QDate scheduled;
        const char* seq;
        const char* days;
        QDate day;
        bool due;
    };
    // Repetitions are reckoned from the schedule date, not from the one before. From 30 January
    // the second falls on 30 March; stepping on from 28 February would give 28 March. With "O" and
    // 10 days from 1 January, 31 January is 30 days on, three whole steps, while 30 January is 29
    // days on and not due.
    const Case cases[] = {
        { QDate(2026, 3, 15), "", "", QDate(2026, 3, 15), true },      // the schedule date itself
        { QDate(2026, 3, 15), "", "", QDate(2026, 4, 15), false },     // no repetition
        { QDate(2026, 3, 15), "M", "", QDate(2026, 7, 15), true },
        { QDate(2026, 3, 15), "M", "", QDate(2026, 7, 16), false },
        { QDate(2026, 3, 15), "M", "", QDate(2026, 2, 15), false },    // before the schedule
        { QDate(2026, 1, 31), "M", "", QDate(2026, 2, 28), true },     // a shorter month: its last day
        { QDate(2026, 1, 31), "M", "", QDate(2026, 4, 30), true },
        { QDate(2026, 1, 30), "M", "", QDate(2026, 3, 30), true },
        { QDate(2024, 2, 29), "Y", "", QDate(2025, 2, 28), true },
        { QDate(2024, 2, 29), "Y", "", QDate(2028, 2, 29), true },
        { QDate(2024, 5, 10), "Y", "", QDate(2026, 5, 10), true },
        { QDate(2024, 5, 10), "Y", "", QDate(2026, 6, 10), false },
        { QDate(2026, 1, 1), "O", "10", QDate(2026, 1, 31), true },
        { QDate(2026, 1, 1), "O", "10", QDate(2026, 1, 30), false },
        { QDate(2026, 1, 1), "O", "0", QDate(2026, 1, 31), false },    // no positive number of days
        { QDate(2026, 1, 1), "O", "", QDate(2026, 1, 1), true },
        { QDate(2026, 1, 1), "m", "", QDate(2026, 2, 1), true },       // lower case alike
    };
    // All cases share one expectation, so the message has to name the failing one.
    for (const Case& c : cases)
        EXPECT_EQ(server::maintenanceDueOn(c.scheduled, c.seq, c.days, c.day), c.due)
            << c.scheduled.toString(Qt::ISODate).toStdString() << " " << c.seq << c.days << " on "
            << c.day.toString(Qt::ISODate).toStdString();
}

TEST_F(ShellProceduresTest, MaintenanceDueListsOpenSchedulesOfTheDay)
{
    conn().execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept) VALUES ('D1', 'RADIOLOGY')");
    schedule("7", "P-1", QDate(2026, 1, 5), "M", QVariant(), "1");
    schedule("7", "P-2", QDate(2026, 1, 5), "M", QVariant(), "3"); // done
    schedule("8", "P-3", QDate(2026, 3, 5), "", QVariant(), "0");
    schedule("9", "P-4", QDate(2026, 2, 3), "O", "30", "2");        // cancelled
    // 3 February plus 30 days is 5 March, the day asked for. P-4 has the same dates, so only its
    // status keeps it out.
    schedule("10", "P-5", QDate(2026, 2, 3), "O", "30", "1");
    // MaintenanceDate is the date the schedule was entered with, not the repetition that fell due.
    // The rows follow that date, which puts 10 before 8.
    const QStringList columns = { "AMNum", "MaintenanceDate", "Quantity", "department", "Status", "Sequence", "NumOfDays", "PDept" };
    // "03/05/26" is 2026, not 1926.
    EXPECT_EQ(call("RidovAdedu..spFA_CheckMaintenanceDate", { "03/05/26" }, columns),
              (QStringList{ "7|01/05/2026|1|D1|1|M||RADIOLOGY", "10|02/03/2026|1|D1|1|O|30|RADIOLOGY",
                            "8|03/05/2026|1|D1|0|||RADIOLOGY" }));
    // A day later nothing falls due: the monthly one is for the 5th, the 30-day one is 31 days on,
    // and the third has no repetition.
    EXPECT_TRUE(call("RidovAdedu..spFA_CheckMaintenanceDate", { "03/06/26" }, { "AMNum" }).isEmpty());
    EXPECT_ANY_THROW(conn().callProcedure("spFA_CheckMaintenanceDate", { "13/45/26" }));
}

TEST_F(ShellProceduresTest, TransactionStatusAndThePolledLists)
{
    conn().execute("INSERT INTO tbFARIVHeader (RIVNum, RIVStatus, DepartmentID) VALUES ('R1', '3', 'D1'), ('R2', '3', 'D1'), "
                   "('R3', '1', 'D1')");
    conn().execute("INSERT INTO tbFARIVDetail (RIVNum, RIVSequence, Item, IsWithPO) VALUES ('R1', 'R1-1', 'GLOVES', '1'), "
                   "('R1', 'R1-2', 'MASKS', NULL), ('R2', 'R2-1', 'GOWNS', '1'), ('R3', 'R3-1', 'CAPS', '0')");
    conn().execute("INSERT INTO tbFAPOHeader (PONum, POStatus, PODate) VALUES ('P1', '3', ?), ('P2', '3', ?), ('P3', '1', ?)",
                   { QDate(2026, 1, 2), QDate(2026, 1, 3), QDate(2026, 1, 4) });
    conn().execute("INSERT INTO tbFAPODetail (PONum, POSequence, IsWithCA) VALUES ('P1', 'P1-1', '0'), ('P1', 'P1-2', NULL), "
                   "('P2', 'P2-1', '1'), ('P2', 'P2-2', '0'), ('P3', 'P3-1', '0')");
    // R1 qualifies through R1-2, whose NULL counts as not yet ordered. R2 is wholly ordered, and
    // R3 has an open line but status 1.
    EXPECT_EQ(call("spFA_TransactionStatus", { "1" }, { "forPO" }), QStringList{ "R1" });
    // P1 has no line with IsWithCA at 1. P2 has one of two, so it appears under withBO instead.
    EXPECT_EQ(call("spFA_TransactionStatus", { "2" }, { "forCA" }), QStringList{ "P1" });
    EXPECT_EQ(call("spFA_TransactionStatus", { "3" }, { "withBO" }), QStringList{ "P2" });
    EXPECT_EQ(call("spFA_LoadRIVList", { "6" }, { "RIVNum", "RIVSequence", "item" }), QStringList{ "R1|R1-2|MASKS" });
    EXPECT_EQ(call("spFA_LoadPOHeader", { "1", "", "" }, { "PONum" }), QStringList{ "P3" });
    // The first day of the range is included: P2 is dated 3 January itself. P3 lies within the
    // range but has another status.
    EXPECT_EQ(call("spFA_LoadPOHeader", { "3", "01/03/2026", "01/31/2026" }, { "PONum" }), QStringList{ "P2" });

    conn().execute("INSERT INTO tbFADepartmentRequest (ControlNum, RIVDate, RequestStatus) VALUES ('Q1', ?, '0'), "
                   "('Q2', ?, '1'), ('Q3', ?, NULL)",
                   { QDate(2026, 1, 9), QDate(2026, 1, 8), QDate(2026, 1, 7) });
    // A NULL status is listed like '0', and the oldest request comes first although it was
    // inserted last.
    EXPECT_EQ(call("spFA_LoadRequestList", {}, { "ControlNum" }), (QStringList{ "Q3", "Q1" }));
}

TEST_F(ShellProceduresTest, RightsOfOneUser)
{
    conn().execute("INSERT INTO PASSWORD..TBPASSWORDMAIN (EMPLOYEEID, DepartmentID, right_code1, right_code2) "
                   "VALUES ('E5', 'FA', 'S', 'A'), ('E5', '56', 'U', 'U')");
    // The space after E5 does not matter, and the row for department 56 stays out.
    EXPECT_EQ(call("spFA_LoadFAUser", { "3", "E5 " }, { "RightsID", "right_code2" }), QStringList{ "S|A" });
    EXPECT_TRUE(call("spFA_LoadFAUser", { "3", "E6" }, { "RightsID" }).isEmpty());
}

} // namespace

// The warranty alert counts exactly the assets the browser's warranty listing
// shows: posted, uncancelled, the end at most four month boundaries back.
TEST_F(ShellProceduresTest, WarrantyAlertCountsTheRowsOfTheWarrantyListing)
{
    // The last evening of May tells month boundaries from elapsed time: 1 January is 150 days back
    // but only four boundaries, and 31 December, one day earlier, is five.
    conn().setClockOverride(QDateTime(QDate(2026, 5, 31), QTime(23, 30)));
    struct Row {
        const char* record;
        const char* prop;
        int posted;
        int cancelled;
        QDate end;
    };
    // P-4 and P-5 have an end date that would be listed, so each is kept out by its flag alone.
    const Row rows[] = {
        { "1", "P-1", 1, 0, QDate(2026, 1, 1) },   // four boundaries back: listed
        { "2", "P-2", 1, 0, QDate(2025, 12, 31) }, // five: not
        { "3", "P-3", 1, 0, QDate(2027, 2, 1) },   // later: listed
        { "4", "P-4", 0, 0, QDate(2026, 5, 1) },   // not posted
        { "5", "P-5", 1, 1, QDate(2026, 5, 1) },   // cancelled
        { "6", "P-6", 1, 0, QDate() },             // no warranty end
    };
    for (const Row& r : rows)
        conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, Posted, Cancelled, WarrantyEnd) "
                       "VALUES (?, ?, ?, ?, ?)",
                       { r.record, r.prop, r.posted, r.cancelled, r.end.isValid() ? QVariant(r.end) : QVariant() });
    QVariantList args(11, QString());
    args << QStringLiteral("4");
    const QStringList listed = call("spFA_Load_AssetManagerList", args, { "PropertyNumber" });
    // The listing is checked against known rows first; otherwise the count below could agree with
    // a listing that is itself wrong.
    EXPECT_EQ(listed, (QStringList{ "P-1", "P-3" }));
    EXPECT_EQ(server::warrantiesEndingCount(conn()), listed.size());
}
