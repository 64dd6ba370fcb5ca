#include "logon/userstore.h"

#include "db/connection.h"
#include "logon/passwordhash.h"

namespace logon {

namespace {
QString loginKey(const QString& loginName) { return loginName.trimmed().toLower(); }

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

// A hash to check against when the log-on name is unknown, so that an unknown
// name takes as long to refuse as a wrong password.
const QString& decoyHash()
{
    static const QString h = hashPassword(QStringLiteral("decoy password of no user"));
    return h;
}
} // namespace

void UserStore::ensure()
{
    if (m_ready)
        return;
    db::Transaction t(m_conn);
    const QString lock = m_conn.dialect().installLock();
    if (!lock.isEmpty())
        m_conn.query(lock);
    m_conn.execute(m_conn.dialect().mapDdl(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS PASSWORD.tbLogonUsers ("
        "LoginKey VARCHAR(60) NOT NULL PRIMARY KEY, LoginName VARCHAR(60) NOT NULL, "
        "EmployeeCode VARCHAR(20) NOT NULL UNIQUE, FullName VARCHAR(150), PasswordHash VARCHAR(255) NOT NULL, "
        "IsAdmin INTEGER NOT NULL, Active INTEGER NOT NULL, Locked INTEGER NOT NULL, "
        "CreatedAt TIMESTAMP, LastLogon TIMESTAMP)")));
    m_conn.execute(m_conn.dialect().mapDdl(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS PASSWORD.tbLogonSettings ("
        "SettingKey VARCHAR(40) NOT NULL PRIMARY KEY, SettingValue VARCHAR(200))")));
    t.commit();
    m_ready = true;
}

bool UserStore::isEmpty()
{
    ensure();
    return m_conn.scalar(QStringLiteral("SELECT COUNT(*) FROM PASSWORD.tbLogonUsers")).toLongLong() == 0;
}

QString UserStore::validateNewUser(const UserRecord& u, const QString& password)
{
    const QString login = u.loginName.trimmed();
    if (login.isEmpty())
        return QStringLiteral("Enter the log-on name.");
    if (login.size() > 60)
        return QStringLiteral("The log-on name is longer than 60 characters.");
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
    return {};
}

void UserStore::addUser(const UserRecord& u, const QString& password)
{
    const QString problem = validateNewUser(u, password);
    if (!problem.isEmpty())
        throw LogonError(problem);
    ensure();
    const QString key = loginKey(u.loginName);
    if (m_conn.query(QStringLiteral("SELECT LoginKey FROM PASSWORD.tbLogonUsers WHERE LoginKey = ?"), { key }).recordCount() > 0)
        throw LogonError(QStringLiteral("The log-on name %1 is already taken.").arg(u.loginName.trimmed()));
    if (m_conn.query(QStringLiteral("SELECT LoginKey FROM PASSWORD.tbLogonUsers WHERE EmployeeCode = ?"),
                     { u.employeeCode.trimmed() }).recordCount() > 0)
        throw LogonError(QStringLiteral("Employee %1 already has a log-on.").arg(u.employeeCode.trimmed()));
    m_conn.execute(QStringLiteral("INSERT INTO PASSWORD.tbLogonUsers (%1, CreatedAt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(kUserColumns),
                   { key, u.loginName.trimmed(), u.employeeCode.trimmed(), u.fullName.trimmed(), hashPassword(password),
                     u.isAdmin ? 1 : 0, u.active ? 1 : 0, u.locked ? 1 : 0, m_conn.serverNow() });
}

std::optional<UserRecord> UserStore::findByLogin(const QString& loginName)
{
    ensure();
    const db::Recordset rs = m_conn.query(
        QStringLiteral("SELECT %1 FROM PASSWORD.tbLogonUsers WHERE LoginKey = ?").arg(kUserColumns), { loginKey(loginName) });
    if (rs.eof())
        return std::nullopt;
    return recordOf(rs);
}

CheckResult UserStore::check(const QString& loginName, const QString& password, UserRecord* user)
{
    ensure();
    const QString key = loginKey(loginName);
    const db::Recordset rs = m_conn.query(
        QStringLiteral("SELECT %1 FROM PASSWORD.tbLogonUsers WHERE LoginKey = ?").arg(kUserColumns), { key });
    if (rs.eof() || key.isEmpty()) {
        verifyPassword(decoyHash(), password);
        return CheckResult::Refused;
    }
    const QString stored = rs.text("PasswordHash");
    if (!verifyPassword(stored, password))
        return CheckResult::Refused;
    const UserRecord u = recordOf(rs);
    if (!u.active)
        return CheckResult::Inactive;
    if (u.locked)
        return CheckResult::Locked;
    acceptedLogOn(key, stored, password);
    if (user)
        *user = u;
    return CheckResult::Accepted;
}

bool UserStore::checkEmployee(const QString& employeeCode, const QString& password)
{
    ensure();
    const db::Recordset rs = m_conn.query(
        QStringLiteral("SELECT %1 FROM PASSWORD.tbLogonUsers WHERE EmployeeCode = ?").arg(kUserColumns),
        { employeeCode.trimmed() });
    if (rs.eof()) {
        verifyPassword(decoyHash(), password);
        return false;
    }
    const UserRecord u = recordOf(rs);
    return verifyPassword(rs.text("PasswordHash"), password) && u.active && !u.locked;
}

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
    ensure();
    return m_conn.scalar(QStringLiteral("SELECT SettingValue FROM PASSWORD.tbLogonSettings WHERE SettingKey = ?"), { key })
        .toString();
}

void UserStore::setSetting(const QString& key, const QString& value)
{
    ensure();
    if (m_conn.execute(QStringLiteral("UPDATE PASSWORD.tbLogonSettings SET SettingValue = ? WHERE SettingKey = ?"),
                       { value, key }) == 0)
        m_conn.execute(QStringLiteral("INSERT INTO PASSWORD.tbLogonSettings (SettingKey, SettingValue) VALUES (?, ?)"),
                       { key, value });
}

} // namespace logon
