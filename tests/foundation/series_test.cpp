/*
 * Checks how document numbers, line sequences and property series are drawn from counters kept in
 * the database. A test puts a counter row into a known state, sets the connection's clock where a
 * date matters, draws through clsAssetManager, numberseries or the stored procedure, and then
 * compares both the returned text and the counter left behind. A document series row holds the
 * next number to hand out and moves on with the draw itself. A line sequence row holds the last
 * number used: reading it offers the value plus one, and only spFA_IncrementSequence moves it.
 * Restart rules weigh the draw's date against the newest saved document, so those tests store
 * header rows first.
 */
#include "db/dberror.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "foundation/numberseries.h"
#include "support/db_fixture.h"

#include <QSet>
#include <future>
#include <thread>

using testsupport::DbTest;

namespace {

// The helpers all work through conn(), the fixture's own connection. Tests with a second
// workstation open a further connection and point gConn at it, because clsAssetManager has no
// connection argument.
class SeriesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The line sequences take their leading 2026 from this log-on date. Document numbers take
        // their year from the clock of the draw instead, so tests of those set a clock override.
        gServerDate = "03/15/26";
    }
    void setSeries(const QString& name, qint64 series, const QVariant& digits, const QString& resetBy)
    {
        // This only updates, so a name without a row stays without one. LastDrawn is cleared to
        // keep an earlier draw in the same test from influencing the next restart decision. An
        // empty QVariant for digits stores NULL.
        conn().execute("UPDATE tbFALastTransNum SET series = ?, digits = ?, resetby = ?, LastDrawn = NULL "
                       "WHERE TransName = ?",
                       { series, digits, resetBy, name });
    }
    QString series(const QString& name)
    {
        return valueOf("SELECT series FROM tbFALastTransNum WHERE TransName = ?", { name });
    }
    void addRequisition(const QString& num, const QDateTime& stamp)
    {
        conn().execute("INSERT INTO tbFARIVHeader (RIVNum, TransDate) VALUES (?, ?)", { num, stamp });
    }
    void addOrder(const QString& num, const QString& type, const QDateTime& stamp)
    {
        conn().execute("INSERT INTO tbFAPOHeader (PONum, POType, TransDate) VALUES (?, ?, ?)", { num, type, stamp });
    }
    static QDateTime at(int y, int m, int d, int h = 10, int mi = 0, int s = 0)
    {
        return QDateTime(QDate(y, m, d), QTime(h, mi, s));
    }
};

TEST_F(SeriesTest, NumbersAreZeroFilledToTheSeriesWidthAndTheSeriesAdvances)
{
    struct Case { qint64 series; QVariant digits; QString expect; };
    // The width is a minimum and cuts nothing off: 123 with width 2 stays "123", while 7 with
    // width 4 becomes "0007". A NULL or zero width means no filling. The 40000 case lies beyond a
    // signed 16-bit counter.
    const Case cases[] = {
        { 7, 4, "0007" }, { 12, QVariant(), "12" }, { 123, 2, "123" }, { 5, 0, "5" }, { 1, 1, "1" }, { 99999, 5, "99999" },
        { 40000, 6, "040000" },
    };
    for (const Case& c : cases) {
        setSeries("RECEIVE", c.series, c.digits, "NONE");
        clsAssetManager am;
        EXPECT_EQ(am.RecheckLastTrans("RECEIVE", 0), c.expect) << c.series;
        // The row keeps the next number to hand out, so a draw of 7 leaves 8.
        EXPECT_EQ(series("RECEIVE"), QString::number(c.series + 1));
    }
}

TEST_F(SeriesTest, PeriodicRestartsAtMonthAndYearEnds)
{
    struct Case {
        const char* resetBy;
        QDateTime newest; // newest requisition; invalid for none
        QDateTime clock;
        const char* expect;
    };
    // A restart is due when the newest requisition and the clock fall into different periods,
    // however close they are: two seconds across New Year restart a yearly series, while 1 January
    // to 31 December of one year does not. Weeks begin on Sunday.
    const Case cases[] = {
        { "year", at(2025, 12, 31, 23, 59, 59), at(2026, 1, 1, 0, 0, 1), "0001" },   // New Year
        { "year", at(2026, 1, 1, 0, 0, 1), at(2026, 12, 31, 23, 59, 59), "0040" },   // same year
        { "month", at(2026, 1, 31, 23, 0), at(2026, 2, 1, 8, 0), "0001" },           // month end
        { "month", at(2026, 2, 1, 0, 0), at(2026, 2, 28, 23, 59), "0040" },
        { "mm", at(2025, 12, 15), at(2026, 1, 2), "0001" },
        { "quarter", at(2026, 3, 31), at(2026, 4, 1), "0001" },
        { "quarter", at(2026, 1, 1), at(2026, 3, 31), "0040" },
        { "day", at(2026, 3, 14, 23, 59), at(2026, 3, 15, 0, 1), "0001" },
        { "week", at(2026, 3, 14), at(2026, 3, 15), "0001" },   // Saturday to Sunday
        { "week", at(2026, 3, 15), at(2026, 3, 21), "0040" },   // Sunday to Saturday
        { "NONE", at(2020, 1, 1), at(2026, 1, 1), "0040" },
        { "month", QDateTime(), at(2026, 5, 1), "0040" },        // no requisition yet: no restart
    };
    for (const Case& c : cases) {
        // The table is emptied for each case, since a later requisition left from an earlier case
        // would count as the newest one.
        conn().execute("DELETE FROM tbFARIVHeader");
        if (c.newest.isValid())
            addRequisition("OLD", c.newest);
        setSeries("REQUEST", 40, 4, c.resetBy);
        conn().setClockOverride(c.clock);
        clsAssetManager am;
        EXPECT_EQ(am.RecheckLastTrans("REQUEST", 0), c.expect) << c.resetBy << " " << c.clock.toString().toStdString();
        // A restart hands out 1 and stores 2. Otherwise 40 is handed out and 41 stored.
        EXPECT_EQ(series("REQUEST"), QString(c.expect) == "0001" ? "2" : "41");
    }
}

TEST_F(SeriesTest, AfterARestartTheSeriesContinuesEvenBeforeTheFirstDocumentIsSaved)
{
    addRequisition("PRS-25-0310", at(2025, 12, 30));
    // The series stands at 311 under a yearly rule and the newest requisition is from 2025, so the
    // first draw in 2026 restarts. The second draw still sees only that old requisition, and must
    // nevertheless go on to 2 instead of restarting again.
    setSeries("REQUEST", 311, 4, "year");
    conn().setClockOverride(at(2026, 1, 2, 9, 0));
    clsAssetManager am;
    EXPECT_EQ(am.RecheckLastTrans("REQUEST", 0), "0001");
    // A second workstation draws before the first one's requisition is stored.
    EXPECT_EQ(am.RecheckLastTrans("REQUEST", 0), "0002");
    addRequisition("PRS-26-0001", at(2026, 1, 2, 9, 1));
    EXPECT_EQ(am.RecheckLastTrans("REQUEST", 0), "0003");
    // Three draws after the restart gave 1, 2 and 3. Storing a requisition of the new year in
    // between neither repeats nor skips a number.
    EXPECT_EQ(series("REQUEST"), "4");
}

TEST_F(SeriesTest, JobOrderRestartCountsOnlyJobOrders)
{
    setSeries("JOBORDER", 9, 4, "month");
    // Type "2" is what the job order series looks at. Its newest row is from February, so the draw
    // on 10 March restarts, although a type "1" row already exists in March.
    addOrder("JO0008", "2", at(2026, 2, 20));
    addOrder("PO-0100", "1", at(2026, 3, 2)); // a purchase order this month
    conn().setClockOverride(at(2026, 3, 10));
    clsAssetManager am;
    EXPECT_EQ(am.RecheckLastTrans("JOBORDER", 0), "0001");
    // The order series counts both kinds: the purchase order of this month stops its restart.
    setSeries("ORDER", 101, 4, "month");
    EXPECT_EQ(am.RecheckLastTrans("ORDER", 0), "0101");
}

TEST_F(SeriesTest, ASeriesWithoutARowFailsAndWritesNothing)
{
    clsAssetManager am;
    // The failing draw happens inside a transaction opened by the caller. It must throw without
    // ending or spoiling that transaction, otherwise the commit below would fail.
    conn().beginTrans();
    EXPECT_THROW(am.RecheckLastTrans("NOSUCH", 0), db::DbError);
    conn().commitTrans(); // the caller's transaction is still usable
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFALastTransNum WHERE TransName = 'NOSUCH'"), "0");
    // Unlike the draw, this look-up does not throw for a missing series but answers "1". It also
    // ignores the width: 40000 with width 6 comes back as "40000", not "040000".
    EXPECT_EQ(am.GetLastTransaction("NOSUCH"), "1");
    setSeries("ORDER", 40000, 6, "NONE"); // beyond 16 bits
    EXPECT_EQ(am.GetLastTransaction("ORDER"), "40000");
    // A restart rule for a series without a header table has nothing to test against.
    conn().execute("INSERT INTO tbFALastTransNum (TransName, series, digits, resetby) VALUES ('OTHER', 1, 1, 'year')");
    EXPECT_THROW(am.RecheckLastTrans("OTHER", 0), db::DbError);
    EXPECT_EQ(series("OTHER"), "1");
    // The rule text is not one the draw knows. The requisition of 2020 gives the rule something to
    // be tested against, so the exception comes from the rule and not from an empty table.
    setSeries("REQUEST", 5, 1, "fortnight");
    addRequisition("X", at(2020, 1, 1));
    EXPECT_THROW(am.RecheckLastTrans("REQUEST", 0), db::DbError);
    // The counter is read again after the exception to show that a refused draw does not use up a
    // number.
    EXPECT_EQ(series("REQUEST"), "5");
}

TEST_F(SeriesTest, ARolledBackSaveGivesTheNumberBack)
{
    setSeries("RECEIVE", 15, 5, "NONE");
    clsAssetManager am;
    // The draw takes part in the caller's transaction, so undoing the save also undoes the step
    // from 15 to 16, and the next save gets 00015 again without a gap.
    conn().beginTrans();
    EXPECT_EQ(am.RecheckLastTrans("RECEIVE", 0), "00015");
    conn().rollbackTrans();
    EXPECT_EQ(series("RECEIVE"), "15");
    EXPECT_EQ(am.RecheckLastTrans("RECEIVE", 0), "00015");
}

TEST_F(SeriesTest, DocumentNumbersForEachCombinationOfPrefixSeparatorYearAndMonth)
{
    struct Case {
        const char* trans;
        const char* prefix;
        const char* sep;
        bool year;
        int yearLength;
        bool month;
        bool separateJO;
        const char* expect;
    };
    // Series value 57 with width 5 (REQUEST, RECEIVE) or 42 with width 4 (ORDER, JOBORDER); drawn in May 2026.
    const Case cases[] = {
        { "REQUEST", "PRS", "-", true, 2, false, false, "PRS-26-00057" },
        { "REQUEST", "PRS", "-", true, 4, true, false, "PRS-2026-05-00057" },
        { "REQUEST", "PRS", "/", false, 2, true, false, "PRS/05/00057" },
        { "REQUEST", "PRS", "", true, 2, true, false, "PRS260500057" },
        { "REQUEST", "PRS", "-", false, 2, false, false, "PRS-00057" },
        { "REQUEST", "", "-", true, 2, false, false, "26-00057" },
        { "REQUEST", "   ", "-", false, 2, false, false, "00057" },  // a blank prefix counts as none
        { "REQUEST", "", "-", false, 2, false, false, "00057" },
        { "REQUEST", "", "-", false, 2, true, false, "05-00057" },
        { "REQUEST", "PRS", "-", true, 1, false, false, "PRS-6-00057" },
        { "REQUEST", "PRS", "-", true, 9, false, false, "PRS-2026-00057" },
        { "ORDER", "PO", "-", true, 2, true, false, "PO-26-05-0042" },
        { "ORDER", "", "-", true, 2, true, false, "26-05-0042" },
        { "ORDER", " PO ", "-", false, 2, false, true, "PO0042" },   // separate job-order series: prefix and series
        { "JOBORDER", " JO", "-", true, 2, true, true, "JO0042" },
        { "RECEIVE", "RR", "-", true, 2, true, false, "RR-26-05-00057" },
        { "RECEIVE", "", "", false, 2, false, false, "00057" },
    };
    conn().setClockOverride(at(2026, 5, 6));
    for (const Case& c : cases) {
        // Only one prefix is assigned per case, so the others must be cleared here or a previous
        // case could leak into this one. The connection and the log-on date are set again after
        // the reset, before anything is drawn.
        resetProgramValues();
        gConn = &conn();
        gServerDate = "05/06/26";
        // The chain of conditions below yields one of the four prefix variables itself, not a
        // copy, so the assignment changes just the variable belonging to this kind of document.
        // RECEIVE goes with gCAPrefix, and ORDER is the remaining case.
        const QString trans = c.trans;
        (trans == "REQUEST" ? gRIVPrefix : trans == "RECEIVE" ? gCAPrefix : trans == "JOBORDER" ? gJOPrefix : gPOPrefix) =
            c.prefix;
        gPrefixSeparator = c.sep;
        gDocNoWithYear = c.year;
        gYearLength = std::int16_t(c.yearLength);
        gDocNoWithMonth = c.month;
        gSeparateJobOrderSeries = c.separateJO;
        const bool orderSeries = trans == "ORDER" || trans == "JOBORDER";
        setSeries(trans, orderSeries ? 42 : 57, orderSeries ? 4 : 5, "NONE");
        clsAssetManager am;
        EXPECT_EQ(am.NewDocumentNumber(trans), c.expect) << c.trans << " [" << c.prefix << "]";
    }
}

TEST_F(SeriesTest, ARunThatPassesNewYearTakesRestartAndYearPartFromTheSameDate)
{
    // Logged on on 31 December; the requisition is saved after midnight.
    gServerDate = "12/31/25";
    gRIVPrefix = "PRS";
    gPrefixSeparator = "-";
    gDocNoWithYear = true;
    gYearLength = 2;
    addRequisition("PRS-25-00310", at(2025, 12, 31, 23, 50));
    setSeries("REQUEST", 311, 5, "year");
    // The log-on date says 2025 and the draw's clock 2026. Taking the year part from the former
    // and the restart from the latter would give PRS-25-00001, a number that belongs to the old
    // year.
    conn().setClockOverride(at(2026, 1, 1, 0, 5));
    clsAssetManager am;
    EXPECT_EQ(am.NewDocumentNumber("REQUEST"), "PRS-26-00001");
    EXPECT_EQ(am.SeriesDrawDate(), QDate(2026, 1, 1));
    // Before midnight the same run continues the old year's series under the old year.
    setSeries("REQUEST", 311, 5, "year");
    conn().setClockOverride(at(2025, 12, 31, 23, 55));
    EXPECT_EQ(am.NewDocumentNumber("REQUEST"), "PRS-25-00311");
}

TEST_F(SeriesTest, LineSequencesAreTheLogonYearAndTheCounterPlusOne)
{
    clsAssetManager am;
    conn().execute("UPDATE tbFALastSequence SET RIVSequence = 56, POSequence = 0, CASequence = 311");
    // Line sequences are refused outside a transaction, so one has to be open before the first
    // read.
    db::Transaction t(conn());
    // Year and counter are joined without filling: 2026 and 56 + 1 give "202657", and a counter of
    // 0 gives "20261".
    EXPECT_EQ(am.GetAuto_RIVSequence(), "202657");
    EXPECT_EQ(am.GetAuto_POSequence(), "20261");
    EXPECT_EQ(am.GetAuto_CASequence(), "2026312");
    EXPECT_EQ(am.GetAuto_CASequence(), "2026312"); // reading does not advance
    conn().execute("DELETE FROM tbFALastSequence");
    // A missing counter row reads as zero here, whereas incrementing it is an error.
    EXPECT_EQ(am.GetAuto_POSequence(), "20261");
    t.rollback();
}

TEST_F(SeriesTest, LineSequencesOutsideATransactionAndAMissingCounterRowAreRefused)
{
    clsAssetManager am;
    // Two workstations reading outside a save would both be offered the same value.
    try {
        am.GetAuto_RIVSequence();
        ADD_FAILURE() << "a draw outside a transaction was allowed";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), "A line sequence can only be drawn inside the transaction that saves it.");
    }
    // The counter row lost: the increment says so instead of counting nothing.
    conn().execute("DELETE FROM tbFALastSequence");
    db::Transaction t(conn());
    EXPECT_THROW(conn().callProcedure("spFA_IncrementSequence", { "1" }), db::DbError);
}

TEST_F(SeriesTest, IncrementSequenceAdvancesTheCounterOfEachCode)
{
    const QStringList columns{ "RIVSequence", "CASequence", "POSequence", "KeyNum", "amsequence", "GatePassSequence",
                               "mrnum" };
    const QStringList codes{ "1", "2", "3", "4", "7", "8", "9" };
    for (int i = 0; i < codes.size(); ++i) {
        // The procedure is called once with a database-qualified name and a text code, and once
        // with the bare name and a numeric code. Both must reach the same counter, which therefore
        // ends at 2.
        db::Recordset rs = conn().callProcedure("RidovAdedu..spFA_IncrementSequence", { codes[i] });
        EXPECT_EQ(rs.field("Sequence").toInt(), 1);
        conn().callProcedure("spFA_IncrementSequence", { codes[i].toInt() });
    }
    // No code used here touches pdeptsequence, so its 0 shows that a call changes no counter but
    // its own. Code 5 and a call without a code are refused.
    EXPECT_EQ(rowsOf("SELECT RIVSequence, CASequence, POSequence, KeyNum, amsequence, GatePassSequence, mrnum, "
                     "pdeptsequence FROM tbFALastSequence"),
              QStringList{ "2|2|2|2|2|2|2|0" });
    EXPECT_THROW(conn().callProcedure("spFA_IncrementSequence", { "5" }), db::DbError);
    EXPECT_THROW(conn().callProcedure("spFA_IncrementSequence", {}), db::DbError);
}

TEST_F(SeriesTest, ExistenceTestsCompareTheNumberUntrimmed)
{
    addRequisition("PRS-1", at(2026, 1, 1));
    addOrder("PO-1", "1", at(2026, 1, 1));
    conn().execute("INSERT INTO tbFACAHeader (CANum, Transdate) VALUES ('RR-1', ?)", { at(2026, 1, 1) });
    clsAssetManager am;
    EXPECT_TRUE(am.CheckExistPR("PRS-1"));
    // A trailing blank makes it a different number. Trimming the argument would report this one as
    // existing.
    EXPECT_FALSE(am.CheckExistPR("PRS-1 "));
    EXPECT_TRUE(am.CheckExistPO("PO-1"));
    EXPECT_FALSE(am.CheckExistPO("PO-2"));
    EXPECT_TRUE(am.CheckExistCA("RR-1"));
    EXPECT_FALSE(am.CheckExistCA("rr-1x"));
}

// A workstation reads its clock before New Year, then waits on the series row
// while another draws after midnight: the first one draws in the new year too,
// never with the old year's prefix after the series has restarted.
TEST_F(SeriesTest, ADrawThatWaitedAcrossNewYearTakesTheNewYearFromTheRow)
{
    gRIVPrefix = "PRS";
    gPrefixSeparator = "-";
    gDocNoWithYear = true;
    gYearLength = 2;
    addRequisition("PRS-25-00310", at(2025, 12, 31, 23, 50));
    setSeries("REQUEST", 311, 5, "year");
    // The second workstation is a connection with its own clock override, which leaves the clock
    // of conn() alone.
    auto other = database().openAnother();
    other->setClockOverride(at(2026, 1, 1, 0, 0, 1));
    gConn = other.get();
    clsAssetManager second;
    EXPECT_EQ(second.NewDocumentNumber("REQUEST"), "PRS-26-00001");
    // The first workstation's clock still says the old year.
    gConn = &conn();
    conn().setClockOverride(at(2025, 12, 31, 23, 59, 59));
    clsAssetManager first;
    // This clock is two seconds behind the draw already made. Going by it would give PRS-25-00002,
    // so the year has to come from the later time recorded with the series.
    EXPECT_EQ(first.NewDocumentNumber("REQUEST"), "PRS-26-00002");
    EXPECT_EQ(first.SeriesDrawDate(), QDate(2026, 1, 1));
}

// The draw reads the server's wall clock once the row is held: inside a
// transaction that began long before, the time is the present one.
TEST_F(SeriesTest, TheDrawTimeIsTheWallClockNotTheStartOfTheTransaction)
{
    setSeries("RECEIVE", 5, 4, "NONE");
    db::Transaction t(conn());
    // This is read before the wait, so it stands for the early time that must not end up in
    // LastDrawn.
    const QDateTime began = conn().serverNow();
    // The server's own clock turns to a later second.
    while (conn().serverWallClock() <= began)
        std::this_thread::yield();
    numberseries::takeDocumentSeries(conn(), "RECEIVE");
    // The query runs on the same connection and before the commit, so it sees the value the draw
    // has just written.
    const QDateTime drawn =
        conn().query("SELECT LastDrawn FROM tbFALastTransNum WHERE TransName = 'RECEIVE'").field("LastDrawn").toDateTime();
    t.commit();
    ASSERT_TRUE(drawn.isValid());
    EXPECT_GE(began.secsTo(drawn), 1) << began.toString().toStdString() << " " << drawn.toString().toStdString();
}

// Two workstations save requisitions at the same moment, across a New Year
// restart: every requisition number, line sequence and property series is
// drawn once only.
TEST_F(SeriesTest, ConcurrentDrawsFromTwoWorkstationsNeverRepeat)
{
    // Both workers together draw 600 numbers on PostgreSQL and 120 otherwise. The expectations
    // below are computed from this count.
    const int perWorker = backend() == db::Backend::PostgreSQL ? 300 : 60;
    addRequisition("LASTYEAR", at(2025, 12, 31, 23, 0));
    setSeries("REQUEST", 900, 5, "year");
    conn().execute("INSERT INTO tbFACategory (CategoryID, Category, PropertyCount) VALUES ('105', 'Equipment', 41)");
    const QDateTime clock = at(2026, 1, 1, 0, 1);

    struct Drawn { QStringList numbers, lines, tags; };
    // Each worker has its own connection and its own lists, returned through the future, so the
    // threads share only values they read. Should the first assertion below end the test early,
    // the future of the other worker waits in its destructor while the captured locals still
    // exist.
    auto worker = [&]() {
        Drawn d;
        auto c = database().openAnother();
        c->setClockOverride(clock);
        for (int i = 0; i < perWorker; ++i) {
            c->beginTrans();
            const numberseries::DrawnNumber n = numberseries::takeDocumentSeries(*c, "REQUEST");
            c->execute("INSERT INTO tbFARIVHeader (RIVNum, TransDate) VALUES (?, ?)", { n.text, clock });
            d.numbers << n.text;
            // Reading the line counter does not move it, so the increment must follow in the same
            // transaction. Committing in between would let the other worker read the same value.
            d.lines << QString::number(numberseries::nextLineCounter(*c, "RIVSequence"));
            c->callProcedure("spFA_IncrementSequence", { "1" });
            bool found = false;
            const qint64 proposed = numberseries::proposeAccountSeries(*c, "105", found);
            const qint64 taken = numberseries::moveAccountSeries(*c, "105", 1, found);
            // The proposed number must be the one then taken. A difference is marked with "!",
            // which the check after both threads looks for, so no assertion is needed inside a
            // worker.
            d.tags << QString::number(proposed) + (proposed == taken ? "" : "!");
            c->commitTrans();
        }
        return d;
    };
    auto a = std::async(std::launch::async, worker);
    auto b = std::async(std::launch::async, worker);
    Drawn first, second;
    ASSERT_NO_THROW(first = a.get());
    ASSERT_NO_THROW(second = b.get());
    const int total = 2 * perWorker;
    for (const QStringList& all : { first.numbers + second.numbers, first.lines + second.lines,
                                    first.tags + second.tags }) {
        // Duplicates collapse in a set, so a number drawn twice makes it smaller than the total.
        EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), total);
        EXPECT_FALSE(all.join(',').contains('!'));
    }
    const QStringList numbers = first.numbers + second.numbers;
    EXPECT_TRUE(numbers.contains("00001"));
    // With 600 draws the last number is "00600". Since all numbers differ and the series ends at
    // 601, it restarted exactly once and skipped nothing.
    EXPECT_TRUE(numbers.contains(QString::number(total).rightJustified(5, '0')));
    EXPECT_EQ(series("REQUEST"), QString::number(total + 1));
    EXPECT_EQ(valueOf("SELECT RIVSequence FROM tbFALastSequence"), QString::number(total));
    EXPECT_EQ(valueOf("SELECT PropertyCount FROM tbFACategory WHERE CategoryID = '105'"), QString::number(41 + total));
}

} // namespace
