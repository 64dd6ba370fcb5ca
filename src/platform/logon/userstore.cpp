/*
 * Keeps the program's users, log-on settings and failed log-ons in tables of the PASSWORD schema,
 * for two backends. On the embedded database it stores password hashes and checks log-ons itself,
 * slowing down repeated wrong passwords; on PostgreSQL it stores the user's data only, and the
 * server's login holds the password. Methods that write settings, add users or check log-ons
 * create the tables first when they are absent, while the lookups treat absent tables as an empty
 * store. Users are found by a key made from the log-on name.
 */
#include "logon/userstore.h"

#include "db/connection.h"
#include "logon/passwordhash.h"
#include "logon/serverlogin.h"

#include <QDateTime>
#include <algorithm>

namespace logon {

namespace {
// The form in which names are stored for lookup and compared: " Clerk " and "clerk" are the same
// user. Each query by LoginKey needs it, or a name typed in capitals would not be found.
QString loginKey(const QString& loginName) { return loginName.trimmed().toLower(); }

// Takes the row the recordset stands on, so the caller must have ruled out eof. The hash is left
// out of the record; those who need it read it from the recordset.
UserRecord recordOf(const db::Recordset& rs)
{
    UserRecord u;
    u.loginName = rs.text("LoginName");
    u.employeeCode = rs.text("EmployeeCode");
    u.fullName = rs.text("FullName");
    u.isAdmin = rs.field("IsAdmin").toBool();
    u.active = rs.field("Active").toBool();
    u.locked = rs.field("Locked").toBool();
    return u;
}

const QString kUserColumns = QStringLiteral("LoginKey, LoginName, EmployeeCode, FullName, PasswordHash, IsAdmin, Active, Locked");
// The server's table has no PasswordHash column, so a query there must use this list. recordOf
// reads none but the columns both lists have.
const QString kServerUserColumns = QStringLiteral("LoginKey, LoginName, EmployeeCode, FullName, IsAdmin, Active, Locked");

// A hash to check against when the log-on name is unknown, so that an unknown
// name takes as long to refuse as a wrong password.
const QString& decoyHash()
{
    // Made once and kept, as hashing is slow by design. It goes through hashPassword so that
    // checking against it costs as much as checking a hash made at the cost in force.
    static const QString h = hashPassword(QStringLiteral("decoy password of no user"));
    return h;
}
} // namespace

const QList<StoreTable>& UserStore::tables() { return tables(db::Backend::SQLite); }

const QList<StoreTable>& UserStore::tables(db::Backend backend)
{
    // The lists are static because callers get references to them. In both the users' table stands
    // first, which isEmpty relies on.
    static const QList<StoreTable> server{
        { QStringLiteral("PASSWORD.tbLogonUsers"),
          QStringLiteral("LoginKey VARCHAR(60) NOT NULL PRIMARY KEY, LoginName VARCHAR(60) NOT NULL, "
                         "EmployeeCode VARCHAR(20) NOT NULL UNIQUE, FullName VARCHAR(150), "
                         "IsAdmin INTEGER NOT NULL, Active INTEGER NOT NULL, Locked INTEGER NOT NULL, "
                         "CreatedAt TIMESTAMP, LastLogon TIMESTAMP") },
        { QStringLiteral("PASSWORD.tbLogonSettings"),
          QStringLiteral("SettingKey VARCHAR(40) NOT NULL PRIMARY KEY, SettingValue VARCHAR(200)") },
        // The logins that must set a password of their own before they may
        // work: written by the server's login functions alone.
        { QStringLiteral("PASSWORD.tbLogonPasswordChange"),
          QStringLiteral("LoginName VARCHAR(63) NOT NULL PRIMARY KEY, IsAdministrator INTEGER NOT NULL, MarkedAt TIMESTAMP") },
    };
    if (backend == db::Backend::PostgreSQL)
        return server;
    static const QList<StoreTable> t{
        { QStringLiteral("PASSWORD.tbLogonUsers"),
          QStringLiteral("LoginKey VARCHAR(60) NOT NULL PRIMARY KEY, LoginName VARCHAR(60) NOT NULL, "
                         "EmployeeCode VARCHAR(20) NOT NULL UNIQUE, FullName VARCHAR(150), PasswordHash VARCHAR(255) NOT NULL, "
                         "IsAdmin INTEGER NOT NULL, Active INTEGER NOT NULL, Locked INTEGER NOT NULL, "
                         "CreatedAt TIMESTAMP, LastLogon TIMESTAMP") },
        { QStringLiteral("PASSWORD.tbLogonSettings"),
          QStringLiteral("SettingKey VARCHAR(40) NOT NULL PRIMARY KEY, SettingValue VARCHAR(200)") },
        // Wrong passwords in a row per log-on name, known to the store or not.
        { QStringLiteral("PASSWORD.tbLogonFailures"),
          QStringLiteral("LoginKey VARCHAR(200) NOT NULL PRIMARY KEY, Failures INTEGER NOT NULL, LastFailure TIMESTAMP") },
    };
    return t;
}

bool UserStore::present()
{
    // Only a positive answer is remembered; while a table is missing, each call asks the database
    // again, so tables made by another connection are noticed.
    if (!m_ready) {
        bool all = true;
        for (const StoreTable& t : tables(m_conn.backend()))
            all = all && m_conn.objectExists(t.name);
        m_ready = all;
    }
    return m_ready;
}

void UserStore::ensure()
{
    if (present())
        return;
    // One transaction, so that a failure halfway leaves no partial set of tables behind. The
    // dialect's install lock, where it has one, is taken before the first table, so that two
    // programs starting together do not create them at the same time.
    db::Transaction t(m_conn);
    const QString lock = m_conn.dialect().installLock();
    if (!lock.isEmpty())
        m_conn.query(lock);
    // IF NOT EXISTS lets a store that has some of its tables gain the others, and does no harm
    // when another program made them while this one waited for the lock.
    for (const StoreTable& table : tables(m_conn.backend()))
        m_conn.execute(m_conn.dialect().mapDdl(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(table.name, table.columns)));
    t.commit();
    // Set after the commit: if that throws, the next call looks at the database again.
    m_ready = true;
}

bool UserStore::isEmpty()
{
    // Asks for the users' table alone and creates nothing, so a new database can be recognised
    // without being changed.
    if (!m_conn.objectExists(tables().first().name))
        return true;
    return m_conn.scalar(QStringLiteral("SELECT COUNT(*) FROM PASSWORD.tbLogonUsers")).toLongLong() == 0;
}

// Returns the first problem as a message for the user, or an empty text when there is none. Names
// and code are measured trimmed, as addUser stores them; the password is taken exactly as typed,
// blanks included.
QString UserStore::validateNewUser(const UserRecord& u, const QString& password)
{
    const QString login = u.loginName.trimmed();
    if (login.isEmpty())
        return QStringLiteral("Enter the log-on name.");
    if (login.size() > 60)
        return QStringLiteral("The log-on name is longer than 60 characters.");
    // The ends are already trimmed, so this finds blanks inside the name, as in "ann lee", and
    // also control characters.
    for (QChar c : login)
        if (c.isSpace() || !c.isPrint())
            return QStringLiteral("The log-on name may not contain blanks.");
    const QString code = u.employeeCode.trimmed();
    if (code.isEmpty())
        return QStringLiteral("Enter the employee code.");
    if (code.size() > 20)
        return QStringLiteral("The employee code is longer than 20 characters.");
    if (u.fullName.trimmed().isEmpty())
        return QStringLiteral("Enter the full name.");
    if (u.fullName.trimmed().size() > 150)
        return QStringLiteral("The full name is longer than 150 characters.");
    if (password.size() < 8)
        return QStringLiteral("The password must have at least 8 characters.");
    if (password.size() > kMaxPasswordLength)
        return QStringLiteral("The password is longer than %1 characters.").arg(kMaxPasswordLength);
    return {};
}

void UserStore::addUser(const UserRecord& u, const QString& password, bool mustChange)
{
    const QString problem = validateNewUser(u, password);
    if (!problem.isEmpty())
        throw LogonError(problem);
    ensure();
    const QString key = loginKey(u.loginName);
    // This query and the next turn a clash into a message the user understands; the table's
    // primary key and UNIQUE column still guard against a row added in between.
    if (m_conn.query(QStringLiteral("SELECT LoginKey FROM PASSWORD.tbLogonUsers WHERE LoginKey = ?"), { key }).recordCount() > 0)
        throw LogonError(QStringLiteral("The log-on name %1 is already taken.").arg(u.loginName.trimmed()));
    if (m_conn.query(QStringLiteral("SELECT LoginKey FROM PASSWORD.tbLogonUsers WHERE EmployeeCode = ?"),
                     { u.employeeCode.trimmed() }).recordCount() > 0)
        throw LogonError(QStringLiteral("Employee %1 already has a log-on.").arg(u.employeeCode.trimmed()));
    if (m_conn.backend() == db::Backend::PostgreSQL) {
        // Called only for its exception: without group roles the addition stops before anything is
        // written.
        serverGroups(m_conn); // the install made them
        // The user's row and the server login are made together. If createServerLogin throws, for
        // a name too long or a login already there, the commit is not reached and no user without
        // a login remains.
        db::Transaction t(m_conn);
        m_conn.execute(QStringLiteral("INSERT INTO PASSWORD.tbLogonUsers (%1, CreatedAt) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                           .arg(kServerUserColumns),
                       { key, u.loginName.trimmed(), u.employeeCode.trimmed(), u.fullName.trimmed(), u.isAdmin ? 1 : 0,
                         u.active ? 1 : 0, u.locked ? 1 : 0, m_conn.serverNow() });
        createServerLogin(m_conn, u, password, mustChange);
        t.commit();
        return;
    }
    m_conn.execute(QStringLiteral("INSERT INTO PASSWORD.tbLogonUsers (%1, CreatedAt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(kUserColumns),
                   { key, u.loginName.trimmed(), u.employeeCode.trimmed(), u.fullName.trimmed(), hashPassword(password),
                     u.isAdmin ? 1 : 0, u.active ? 1 : 0, u.locked ? 1 : 0, m_conn.serverNow() });
}

// Applies the same length limits as validateNewUser, since it can be called without that check,
// and finds the row by the key, so the name may be typed in any case.
void UserStore::setPassword(const QString& loginName, const QString& password)
{
    if (password.size() < 8)
        throw LogonError(QStringLiteral("The password must have at least 8 characters."));
    if (password.size() > kMaxPasswordLength)
        throw LogonError(QStringLiteral("The password is longer than %1 characters.").arg(kMaxPasswordLength));
    m_conn.execute(QStringLiteral("UPDATE PASSWORD.tbLogonUsers SET PasswordHash = ? WHERE LoginKey = ?"),
                   { hashPassword(password), loginKey(loginName) });
}

std::optional<UserRecord> UserStore::findByLogin(const QString& loginName)
{
    // Without the tables the query would fail; an absent store simply knows nobody.
    if (!present())
        return std::nullopt;
    const QString columns = m_conn.backend() == db::Backend::PostgreSQL ? kServerUserColumns : kUserColumns;
    const db::Recordset rs = m_conn.query(
        QStringLiteral("SELECT %1 FROM PASSWORD.tbLogonUsers WHERE LoginKey = ?").arg(columns), { loginKey(loginName) });
    if (rs.eof())
        return std::nullopt;
    return recordOf(rs);
}

int UserStore::waitAfter(int failures)
{
    if (failures < kFreeFailedLogons)
        return 0;
    // 30 seconds after the fifth, doubling with each further one, at most an hour.
    const int steps = std::min(failures - kFreeFailedLogons, 7);
    // With 5 free failures, the fifth gives 30 << 0 = 30 seconds, the seventh 30 << 2 = 120, and
    // from the twelfth on the wait stays at 30 << 7 = 3840 seconds. The cap on the steps also
    // keeps the shift from overflowing with a large count.
    return 30 << steps;
}

// Checks in a fixed order: waiting time, name, password, then the account's state. Inactive and
// Locked are told only after the right password, so a stranger learns nothing about an account.
// The user argument may be null and is filled only on Accepted.
CheckResult UserStore::check(const QString& loginName, const QString& password, UserRecord* user)
{
    // Cleared at the start so that a wait left by an earlier check is not taken for this one's.
    m_waitSeconds = 0;
    if (m_conn.backend() == db::Backend::PostgreSQL)
        throw LogonError(QStringLiteral("On the server a log-on is checked by the server: connect as the user's login."));
    ensure();
    // Cut to the width of LoginKey in the failures table, because unknown names are counted too
    // and can be of any length. User names have at most 60 characters, so the cut does not touch
    // them.
    const QString key = loginKey(loginName).left(200);
    // A name with too many wrong passwords waits, whatever is typed now.
    const db::Recordset failed = m_conn.query(
        QStringLiteral("SELECT Failures, LastFailure FROM PASSWORD.tbLogonFailures WHERE LoginKey = ?"), { key });
    if (!failed.eof()) {
        const int wait = waitAfter(failed.field("Failures").toInt());
        const QDateTime last = failed.field("LastFailure").toDateTime();
        if (wait > 0 && last.isValid()) {
            // Both times are the database's, so the workstation's clock does not matter. With a
            // wait of 120 seconds and the last failure 50 seconds ago, 70 are left. An attempt
            // refused here is not counted and does not lengthen the wait.
            const qint64 left = m_conn.serverNow().secsTo(last.addSecs(wait));
            if (left > 0) {
                m_waitSeconds = int(left);
                return CheckResult::Throttled;
            }
        }
    }
    const db::Recordset rs = m_conn.query(
        QStringLiteral("SELECT %1 FROM PASSWORD.tbLogonUsers WHERE LoginKey = ?").arg(kUserColumns), { key });
    if (rs.eof() || key.isEmpty()) {
        // The result is ignored; the call is there for the time it takes. An empty name goes
        // through it too, but is not counted.
        verifyPassword(decoyHash(), password);
        if (!key.isEmpty())
            failedLogOn(key);
        return CheckResult::Refused;
    }
    const QString stored = rs.text("PasswordHash");
    if (!verifyPassword(stored, password)) {
        failedLogOn(key);
        return CheckResult::Refused;
    }
    // The right password ends the row of failures even when the account then proves inactive or
    // locked. The row read at the start tells whether there is anything to delete.
    if (!failed.eof())
        m_conn.execute(QStringLiteral("DELETE FROM PASSWORD.tbLogonFailures WHERE LoginKey = ?"), { key });
    const UserRecord u = recordOf(rs);
    if (!u.active)
        return CheckResult::Inactive;
    if (u.locked)
        return CheckResult::Locked;
    // Comes after the state checks, so LastLogon records only log-ons that were let in.
    acceptedLogOn(key, stored, password);
    if (user)
        *user = u;
    return CheckResult::Accepted;
}

// Adds one to the name's count, making the row when there is none. The new row starts at 0 and the
// second update brings it to 1; if another connection inserts the row first, the insert is ignored
// and the update still counts this failure. Adding in SQL, not from a value read earlier, keeps
// simultaneous failures from being lost.
void UserStore::failedLogOn(const QString& key)
{
    const QDateTime now = m_conn.serverNow();
    if (m_conn.execute(QStringLiteral("UPDATE PASSWORD.tbLogonFailures SET Failures = Failures + 1, LastFailure = ? "
                                      "WHERE LoginKey = ?"), { now, key }) == 0) {
        m_conn.execute(m_conn.dialect().insertIgnoring(QStringLiteral("PASSWORD.tbLogonFailures"),
                                                       { "LoginKey", "Failures", "LastFailure" }),
                       { key, 0, now });
        m_conn.execute(QStringLiteral("UPDATE PASSWORD.tbLogonFailures SET Failures = Failures + 1, LastFailure = ? "
                                      "WHERE LoginKey = ?"), { now, key });
    }
}

bool UserStore::clearFailures(const QString& loginName)
{
    if (m_conn.backend() == db::Backend::PostgreSQL)
        return false; // the server checks passwords and counts nothing here
    ensure();
    // True only when there was a count to remove.
    return m_conn.execute(QStringLiteral("DELETE FROM PASSWORD.tbLogonFailures WHERE LoginKey = ?"), { loginKey(loginName) }) > 0;
}

int UserStore::failures(const QString& loginName)
{
    if (m_conn.backend() == db::Backend::PostgreSQL || !present())
        return 0;
    return m_conn.scalar(QStringLiteral("SELECT Failures FROM PASSWORD.tbLogonFailures WHERE LoginKey = ?"),
                         { loginKey(loginName) }).toInt();
}

// Confirms a password for an employee code instead of a log-on name. On PostgreSQL the answer is
// false, as no hash is stored there to check against.
bool UserStore::checkEmployee(const QString& employeeCode, const QString& password)
{
    if (m_conn.backend() == db::Backend::PostgreSQL || !present())
        return false;
    const db::Recordset rs = m_conn.query(
        QStringLiteral("SELECT %1 FROM PASSWORD.tbLogonUsers WHERE EmployeeCode = ?").arg(kUserColumns),
        { employeeCode.trimmed() });
    if (rs.eof()) {
        verifyPassword(decoyHash(), password);
        return false;
    }
    const UserRecord u = recordOf(rs);
    // The password is verified before the flags are looked at, so an inactive or locked user takes
    // as long to refuse as a wrong password.
    return verifyPassword(rs.text("PasswordHash"), password) && u.active && !u.locked;
}

// Needs the password already verified, because it may store a new hash of it. The hash comes from
// the caller, which has just read it, and saves a second query.
void UserStore::acceptedLogOn(const QString& key, const QString& storedHash, const QString& password)
{
    // A hash made at a lower cost than today's is renewed while the password is at hand.
    if (needsRehash(storedHash))
        m_conn.execute(QStringLiteral("UPDATE PASSWORD.tbLogonUsers SET PasswordHash = ? WHERE LoginKey = ?"),
                       { hashPassword(password), key });
    m_conn.execute(QStringLiteral("UPDATE PASSWORD.tbLogonUsers SET LastLogon = ? WHERE LoginKey = ?"),
                   { m_conn.serverNow(), key });
}

QString UserStore::setting(const QString& key)
{
    // A store not yet made gives an empty text, and reading a setting does not create the tables.
    if (!present())
        return {};
    return m_conn.scalar(QStringLiteral("SELECT SettingValue FROM PASSWORD.tbLogonSettings WHERE SettingKey = ?"), { key })
        .toString();
}

void UserStore::setSetting(const QString& key, const QString& value)
{
    ensure();
    // Updates first and inserts only when no row was changed, so a key keeps a single row: the
    // first call for a key adds it, later ones replace its value.
    if (m_conn.execute(QStringLiteral("UPDATE PASSWORD.tbLogonSettings SET SettingValue = ? WHERE SettingKey = ?"),
                       { value, key }) == 0)
        m_conn.execute(QStringLiteral("INSERT INTO PASSWORD.tbLogonSettings (SettingKey, SettingValue) VALUES (?, ?)"),
                       { key, value });
}

} // namespace logon
