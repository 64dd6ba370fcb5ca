/*
 * Extends DbTest so that a test can log on with users it makes itself, either straight against the
 * log-on component or through a scripted frmLogon. Set-up installs the openers, saves the test
 * database's profile and moves the program folder under the test's own folder. A test first stores
 * a user with addLogonUser, then calls answerLogon before the dialog opens, or logOnDirect or
 * checkPassword when it needs no dialog.
 */
#include "support/logon_helpers.h"
#include "support/widgets.h"

#include "foundation/globals.h"
#include "foundation/mod_Main.h"
#include "logon/connectionprofile.h"
#include "logon/logondialogs.h"
#include "logon/passwordhash.h"
#include "logon/userstore.h"
#include "openers.h"
#include "ui/app.h"
#include "ui/seam.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace testsupport {

void LogonTest::SetUp()
{
    // Has to come first: the profile saved below belongs to the database made here.
    DbTest::SetUp();
    installOpeners();
    logon::setLowHashCostForTests(true);
    logon::saveProfile(database().profile());
    ui::setProgramFolder(QDir(tempFolder()).filePath(QStringLiteral("program")));
}

void LogonTest::TearDown()
{
    releaseStartupObjects();
    installOpeners(); // a test may have replaced a hook
    DbTest::TearDown();
}

void LogonTest::addLogonUser(const QString& login, const QString& employeeCode, const QString& fullName,
                             const QString& password, bool admin)
{
    logon::UserRecord u;
    u.loginName = login;
    u.employeeCode = employeeCode;
    u.fullName = fullName;
    u.isAdmin = admin;
    logon::UserStore(conn()).addUser(u, password);
}

void LogonTest::setRightCodes(const QString& employeeCode, const QString& rc1, const QString& rc2)
{
    // Deleting first leaves one FA row however often this is called; the employee's rows for other
    // departments stay.
    conn().execute(QStringLiteral("DELETE FROM PASSWORD..TBPASSWORDMAIN WHERE EMPLOYEEID = ? AND DepartmentID = 'FA'"),
                   { employeeCode });
    conn().execute(QStringLiteral("INSERT INTO PASSWORD..TBPASSWORDMAIN (EMPLOYEEID, DepartmentID, right_code1, right_code2) "
                                  "VALUES (?, 'FA', ?, ?)"),
                   { employeeCode, rc1.isNull() ? QVariant() : QVariant(rc1), rc2.isNull() ? QVariant() : QVariant(rc2) });
}

void LogonTest::answerLogon(const QString& login, const QString& password)
{
    // The handler runs later, when the dialog opens, so it keeps its own copies of the entries and
    // must be registered before the log-on starts.
    ui::seam::onModal(QStringLiteral("frmLogon"), [login, password](QWidget* w) {
        auto* dlg = static_cast<logon::frmLogon*>(w);
        dlg->txtUserName->setText(login);
        dlg->txtPassword->setText(password);
        testsupport::clickAtCentre(dlg->cmdOK);
    });
}

logon::CheckResult LogonTest::checkPassword(const QString& login, const QString& password)
{
    if (backend() == db::Backend::SQLite)
        return logon::UserStore(conn()).check(login, password);
    // On a server the password is checked by logging on as that user, through a separate component
    // rather than over conn().
    logon::clsCurrentUser u;
    u.useProfile(database().profile());
    return u.logOn(login, password);
}

std::unique_ptr<logon::clsCurrentUser> LogonTest::logOnDirect(const QString& login, const QString& password)
{
    auto u = std::make_unique<logon::clsCurrentUser>();
    u->connect(database().profile());
    // EXPECT_EQ does not stop the test: after a refused log-on the failure is recorded and the
    // component is still returned.
    EXPECT_EQ(u->logOn(login, password), logon::CheckResult::Accepted);
    return u;
}

void LogonTest::addEmployee(const QString& empNum, const QString& last, const QString& first, const QString& middle,
                            const QString& status)
{
    conn().execute(QStringLiteral("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, MiddleName, EmployeeStatusCode) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   { empNum, last, first, middle, status });
}

QString LogonTest::settingsFilesText() const
{
    QString all;
    // The order of files is not fixed, so look for a piece of text in the result rather than
    // comparing the whole. Files that cannot be opened are skipped, and a missing folder gives an
    // empty text.
    QDirIterator it(QDir(tempFolder()).filePath(QStringLiteral("settings")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(f.readAll());
    }
    return all;
}

QString LogonTest::picturePath(const QString& fileName) const
{
    const QString folder = qEnvironmentVariable("RA_TEST_PICTURES", tempFolder());
    QDir().mkpath(folder);
    return QDir(folder).filePath(fileName);
}

} // namespace testsupport
