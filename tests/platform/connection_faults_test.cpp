// Faults of the server and the disk as a workstation meets them: each kind
// of failure told in the program's words through the one failure function,
// a lost connection opened again before the next action, and a server that
// stops answering given up with the timeout's message.
#include "db/outcome.h"
#include "foundation/globals.h"
#include "masters/frmBuildUOM.h"
#include "masters/masters_support.h"
#include "platform/test_relay.h"
#include "support/db_fixture.h"
#include "ui/failure.h"
#include "ui/seam.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSet>

using namespace testsupport;

namespace {

const db::ErrorKind kAllKinds[] = {
    db::ErrorKind::ConnectionLost, db::ErrorKind::Retry,    db::ErrorKind::Refused,  db::ErrorKind::OutOfResources,
    db::ErrorKind::Constraint,     db::ErrorKind::Data,     db::ErrorKind::Busy,     db::ErrorKind::DiskFull,
    db::ErrorKind::ReadOnly,       db::ErrorKind::Storage,  db::ErrorKind::Timeout,
};

TEST(FailureText, EachKindIsToldInTheProgramsOwnWordsAndTheProgramsRefusalsKeepTheirs)
{
    QSet<QString> seen;
    for (db::ErrorKind k : kAllKinds) {
        const QString m = ui::kindMessage(k);
        EXPECT_FALSE(m.isEmpty()) << int(k);
        EXPECT_FALSE(seen.contains(m)) << m.toStdString();
        seen.insert(m);
        // The engine's words stay in the log.
        const db::DbError e(QStringLiteral("server closed the connection unexpectedly"), QStringLiteral("COMMIT"), k,
                            QStringLiteral("08006"), 0);
        EXPECT_EQ(ui::failureText(e), m);
    }
    EXPECT_EQ(ui::kindMessage(db::ErrorKind::DiskFull), "The disk holding the database is full.");
    EXPECT_EQ(ui::kindMessage(db::ErrorKind::ConnectionLost), "The connection to the server was lost.");
    EXPECT_EQ(ui::failureText(db::DbError(QStringLiteral("CA #: 7 no longer exists."))), "CA #: 7 no longer exists.");
    EXPECT_EQ(ui::failureText(db::TextTooLongError(QStringLiteral("Location"), 255)), "Location takes at most 255 characters.");
    const db::DbError engineOther(QStringLiteral("relation \"tbx\" does not exist"), {}, db::ErrorKind::Other,
                                  QStringLiteral("42P01"));
    EXPECT_FALSE(ui::failureText(engineOther).contains("relation"));
    EXPECT_EQ(ui::failureText(std::runtime_error("Overflow")), "Overflow");
}

// A notice of a restored connection, recorded for the test and put back after.
class NoticeRecorder {
public:
    NoticeRecorder()
    {
        db::Connection::setConnectionNotice([this](const QString& t) { notices << t; });
    }
    ~NoticeRecorder() { db::Connection::setConnectionNotice({}); }
    QStringList notices;
};

class ConnectionFaultsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        gEmployeeCode = "E001";
        conn().execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('1', 'PIECE', 1)");
    }
    void TearDown() override
    {
        conn().setStatementObserver({});
        DbTest::TearDown();
    }
    // Adds a unit of measure through the window, as the user does.
    // `fault` runs once the window is up, before the save.
    void addUnit(const QString& name, const std::function<void()>& fault = {})
    {
        openMasterFile<frmBuildUOM>("frmBuildUOM", [&](frmBuildUOM& f) {
            ui::seam::clearMessages();
            if (fault)
                fault();
            clickAtCentre(f.cmdAction[frmBuildUOM::actAdd]);
            typeInto(f.txtUoMName, name);
            clickAtCentre(f.cmdAction[frmBuildUOM::actSave]);
        });
    }
    // Ends the session of `c` on the server from another connection; the
    // server answers once it is gone.
    void terminate(db::Connection& c)
    {
        const QVariant pid = c.scalar("SELECT pg_backend_pid()");
        auto other = database().openAnother();
        other->query("SELECT pg_terminate_backend(CAST(? AS INTEGER), 60000)", { pid });
    }
    int units(const QString& name) { return valueOf("SELECT COUNT(*) FROM tbFAUnitOfMeasure WHERE UnitOfMeasure = ?", { name }).toInt(); }
};

TEST_F(ConnectionFaultsTest, AFailedSaveTellsItsKindInTheProgramsWordsAndTheNextActionWorks)
{
    NoticeRecorder recorder;
    ui::seam::clearMessages();
    if (backend() == db::Backend::SQLite) {
        addUnit("DOZEN", [&] { conn().execute("PRAGMA query_only = 1"); });
        conn().execute("PRAGMA query_only = 0");
        ASSERT_EQ(ui::seam::messages().size(), 1);
        EXPECT_TRUE(ui::seam::messages()[0].text.contains(ui::kindMessage(db::ErrorKind::ReadOnly)))
            << ui::seam::messages()[0].text.toStdString();
    } else {
        // The server ends the session just before the unit's row is written.
        bool armed = true;
        conn().setStatementObserver([&](const QString& text, const QVariantList&) {
            if (armed && text.contains("INSERT INTO tbFAUnitOfMeasure", Qt::CaseInsensitive)) {
                armed = false;
                terminate(conn());
            }
        });
        addUnit("DOZEN");
        conn().setStatementObserver({}); // it reads `armed`, which ends with this block
        ASSERT_EQ(ui::seam::messages().size(), 1);
        EXPECT_TRUE(ui::seam::messages()[0].text.contains("The connection to the server was lost."))
            << ui::seam::messages()[0].text.toStdString();
    }
    for (const auto& m : ui::seam::messages()) {
        EXPECT_FALSE(m.text.contains("readonly", Qt::CaseInsensitive)) << m.text.toStdString();
        EXPECT_FALSE(m.text.contains("server closed", Qt::CaseInsensitive)) << m.text.toStdString();
        EXPECT_FALSE(m.text.contains("object is closed", Qt::CaseInsensitive)) << m.text.toStdString();
    }
    EXPECT_EQ(units("DOZEN"), 0);

    // The same workstation's next action works, and a lost connection is told once.
    ui::seam::clearMessages();
    addUnit("DOZEN");
    EXPECT_EQ(units("DOZEN"), 1);
    if (backend() == db::Backend::PostgreSQL) {
        EXPECT_EQ(recorder.notices, QStringList{ db::Connection::restoredMessage() });
    }
}

TEST_F(ConnectionFaultsTest, ASessionEndedIdleOrMidTransactionIsOpenedAgainBeforeTheNextAction)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "a server's connection";
    NoticeRecorder recorder;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        // Idle: the next action begins on a connection opened again.
        terminate(conn());
        {
            db::Transaction t(conn());
            conn().execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES (?, ?, 1)",
                           { QString::number(10 + 2 * round), QStringLiteral("IDLE %1").arg(round) });
            t.commit();
        }
        // Mid-transaction: the action fails with its kind, nothing of it stays.
        try {
            db::Transaction t(conn());
            conn().execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES (?, ?, 1)",
                           { QString::number(11 + 2 * round), QStringLiteral("HALF %1").arg(round) });
            terminate(conn());
            conn().execute("UPDATE tbFAUnitOfMeasure SET Status = 1 WHERE UnitOfMeasureID = '1'");
            t.commit();
            ADD_FAILURE() << "no error";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::ConnectionLost) << e.message().toStdString();
        }
        EXPECT_EQ(units(QStringLiteral("IDLE %1").arg(round)), 1);
        EXPECT_EQ(units(QStringLiteral("HALF %1").arg(round)), 0);
    }
    EXPECT_EQ(conn().scalar("SELECT 1").toInt(), 1);
    EXPECT_EQ(recorder.notices.size(), 10);
    EXPECT_EQ(conn().transactionLevel(), 0);
}

TEST_F(ConnectionFaultsTest, AServerThatStopsAnsweringIsGivenUpWithTheTimeoutsMessage)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "a server's connection";
    NoticeRecorder recorder;
    TestRelay relay(database().profile().host, database().profile().port);
    db::ConnectionProfile p = database().profile();
    p.host = QStringLiteral("127.0.0.1");
    p.port = relay.port();
    p.statementTimeoutSeconds = 1;
    db::Connection ws;
    ws.open(p);
    EXPECT_EQ(ws.scalar("SHOW statement_timeout").toString(), "1s");
    EXPECT_EQ(ws.scalar("SHOW lock_timeout").toString(), "15s");
    // The server's own limit.
    try {
        ws.query("SELECT pg_sleep(30)");
        ADD_FAILURE() << "no timeout";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::Timeout) << e.message().toStdString();
        EXPECT_EQ(ui::failureText(e), ui::kindMessage(db::ErrorKind::Timeout));
    }
    // A network that swallows the bytes: the workstation gives up itself.
    relay.setMode(TestRelay::Mode::Swallow);
    try {
        db::Transaction t(ws);
        ws.execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('9', 'LOST', 1)");
        t.commit();
        ADD_FAILURE() << "no timeout";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::Timeout) << e.message().toStdString();
        EXPECT_EQ(ui::failureText(e), ui::kindMessage(db::ErrorKind::Timeout));
    }
    relay.setMode(TestRelay::Mode::Pass);
    EXPECT_EQ(ws.scalar("SELECT COUNT(*) FROM tbFAUnitOfMeasure WHERE UnitOfMeasure = 'LOST'").toInt(), 0);
    EXPECT_EQ(recorder.notices, QStringList{ db::Connection::restoredMessage() });
}

} // namespace
