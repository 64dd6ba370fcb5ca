// The embedded register is never replaced by an empty one without a word:
// its folder carries the installation's marker, a start that finds the
// folder missing, empty or another installation's asks first, a save that
// can no longer reach its files fails with the program's message, and a
// register that can only be read is opened with a warning.
#include "db/connection.h"
#include "logon/clsCurrentUser.h"
#include "logon/connectionprofile.h"
#include "logon/logondialogs.h"
#include "logon/registerfolder.h"
#include "support/logon_helpers.h"
#include "support/widgets.h"
#include "ui/failure.h"
#include "ui/seam.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

using testsupport::LogonTest;

namespace {

class RegisterFolderTest : public LogonTest {
protected:
    void SetUp() override
    {
        LogonTest::SetUp();
        if (backend() != db::Backend::SQLite)
            GTEST_SKIP() << "the embedded register";
    }
    // A start of the program on `folder`, the log-on dialog cancelled.
    void start(const QString& folder)
    {
        db::ConnectionProfile p;
        p.dataFolder = folder;
        logon::saveProfile(p);
        ui::seam::onModal("frmLogon", [](QWidget* w) { testsupport::clickAtCentre(static_cast<logon::frmLogon*>(w)->cmdCancel); });
        ui::seam::onModal("frmLogonSetup", [](QWidget* w) { testsupport::clickAtCentre(static_cast<logon::frmLogonSetup*>(w)->cmdCancel); });
        logon::clsCurrentUser user;
        user.ShowMain();
    }
    static bool holdsDatabase(const QString& folder)
    {
        return QFileInfo(QDir(folder).filePath("RidovAdedu.db")).size() + QFileInfo(QDir(folder).filePath("RidovAdedu.db-wal")).size() > 0;
    }
};

TEST_F(RegisterFolderTest, AStartAsksBeforeItMakesANewRegisterWhereItsOwnWas)
{
    // The workstation's register, marked as its own.
    start(database().profile().dataFolder);
    EXPECT_EQ(logon::registerFolderState(database().profile().dataFolder), logon::RegisterFolder::Ours);
    EXPECT_TRUE(QFile::exists(QDir(database().profile().dataFolder).filePath("RidovAdedu.installation")));
    EXPECT_TRUE(ui::seam::messages().isEmpty()) << ui::seam::messages()[0].text.toStdString();

    // The folder removed: the start asks, and No makes nothing.
    database().conn().close();
    ASSERT_TRUE(QDir(database().profile().dataFolder).removeRecursively());
    EXPECT_EQ(logon::registerFolderState(database().profile().dataFolder), logon::RegisterFolder::Missing);
    ui::seam::clearMessages();
    ui::seam::answer(ui::vbNo);
    start(database().profile().dataFolder);
    ASSERT_FALSE(ui::seam::messages().isEmpty());
    EXPECT_TRUE(ui::seam::messages()[0].text.contains("holds no register")) << ui::seam::messages()[0].text.toStdString();
    EXPECT_FALSE(holdsDatabase(database().profile().dataFolder));

    // Yes makes the new register, which is then the workstation's own.
    ui::seam::clearMessages();
    ui::seam::answer(ui::vbYes);
    start(database().profile().dataFolder);
    EXPECT_TRUE(holdsDatabase(database().profile().dataFolder));
    EXPECT_EQ(logon::registerFolderState(database().profile().dataFolder), logon::RegisterFolder::Ours);
}

TEST_F(RegisterFolderTest, AnotherInstallationsRegisterIsTakenOnlyWhenTheUserSaysSo)
{
    start(database().profile().dataFolder);
    QFile marker(QDir(database().profile().dataFolder).filePath("RidovAdedu.installation"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly | QIODevice::Truncate));
    marker.write("another-installation\n");
    marker.close();
    EXPECT_EQ(logon::registerFolderState(database().profile().dataFolder), logon::RegisterFolder::Foreign);
    ui::seam::clearMessages();
    ui::seam::answer(ui::vbNo);
    start(database().profile().dataFolder);
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_TRUE(ui::seam::messages()[0].text.contains("another installation"));
    EXPECT_EQ(logon::registerFolderState(database().profile().dataFolder), logon::RegisterFolder::Foreign);
    ui::seam::answer(ui::vbYes);
    start(database().profile().dataFolder);
    EXPECT_EQ(logon::registerFolderState(database().profile().dataFolder), logon::RegisterFolder::Ours);
}

TEST_F(RegisterFolderTest, ASaveThatCannotReachItsFilesFailsAndNothingIsReportedDone)
{
    db::Connection& c = database().conn();
    c.execute("CREATE TABLE tbTestKept (Note VARCHAR(20))");
    {
        db::Transaction t(c);
        c.execute("INSERT INTO tbTestKept (Note) VALUES ('before')");
        t.commit();
    }
    // Files replaced by others (a copy put back over the folder).
    const QString main = QDir(database().profile().dataFolder).filePath("RidovAdedu.db");
    const QString copy = main + QStringLiteral(".copy");
    ASSERT_TRUE(QFile::copy(main, copy));
    ASSERT_TRUE(QFile::remove(main));
    ASSERT_TRUE(QFile::rename(copy, main));
    try {
        db::Transaction t(c);
        c.execute("INSERT INTO tbTestKept (Note) VALUES ('replaced')");
        t.commit();
        ADD_FAILURE() << "saved into a file no longer the register's";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::Storage);
        EXPECT_EQ(ui::failureText(e), ui::kindMessage(db::ErrorKind::Storage));
    }
    // The whole folder removed.
    ASSERT_TRUE(QDir(database().profile().dataFolder).removeRecursively());
    try {
        db::Transaction t(c);
        c.execute("INSERT INTO tbTestKept (Note) VALUES ('gone')");
        t.commit();
        ADD_FAILURE() << "saved into deleted files";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::Storage);
    }
    EXPECT_FALSE(QDir(database().profile().dataFolder).exists());
}

TEST_F(RegisterFolderTest, AReadOnlyRegisterOpensForReadingAndRefusesASaveInTheProgramsWords)
{
    start(database().profile().dataFolder);
    database().conn().close();
    // The register opened for reading only, as when its files may not be
    // written (the test runs with rights that could write any file).
    db::ConnectionProfile p = database().profile();
    p.options = QStringLiteral("QSQLITE_OPEN_READONLY");
    db::Connection c;
    c.open(p);
    EXPECT_TRUE(c.readOnly());
    EXPECT_GT(c.scalar("SELECT COUNT(*) FROM ACCESSTYPES").toInt(), 0);
    try {
        db::Transaction t(c);
        c.execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('1', 'PIECE', 1)");
        t.commit();
        ADD_FAILURE() << "saved into a read-only register";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::ReadOnly) << e.message().toStdString();
        EXPECT_EQ(ui::failureText(e), ui::kindMessage(db::ErrorKind::ReadOnly));
    }
}

} // namespace
