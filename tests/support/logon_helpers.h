#pragma once
// Helpers for tests that log on through the log-on component: a user in its
// store, the test database as the saved connection, the log-on dialog
// answered from a script.
#include "logon/clsCurrentUser.h"
#include "support/db_fixture.h"

#include <QString>
#include <memory>

namespace testsupport {

// A fresh database with the program's hooks installed (schema on connect,
// first administrator's rights), a cheap password hash, the test database
// saved as the connection profile and a program folder of its own.
class LogonTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a user to the log-on store of the test database.
    void addLogonUser(const QString& login, const QString& employeeCode, const QString& fullName,
                      const QString& password, bool admin = false);
    // Right codes of department "FA" (a null QString writes NULL).
    void setRightCodes(const QString& employeeCode, const QString& rc1, const QString& rc2);
    // Answers the next log-on dialog with these entries.
    void answerLogon(const QString& login, const QString& password);
    // Whether a log-on name and password are accepted: by the embedded store,
    // or by the server for the user's own login.
    logon::CheckResult checkPassword(const QString& login, const QString& password);
    // A component logged on over a connection of its own, without the dialog.
    std::unique_ptr<logon::clsCurrentUser> logOnDirect(const QString& login, const QString& password);
    // An employee of the hospital's list (vw_Emp).
    void addEmployee(const QString& empNum, const QString& last, const QString& first, const QString& middle = {},
                     const QString& status = QStringLiteral("1"));
    // Text of the saved settings files (every file under the settings folder).
    QString settingsFilesText() const;
    // Where a test saves a picture of a window: RA_TEST_PICTURES when set, else its own folder.
    QString picturePath(const QString& fileName) const;
};

} // namespace testsupport
