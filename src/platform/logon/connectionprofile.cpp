/*
 * Turns the log-on's connection profile into entries of the user's QSettings store and back, and
 * words it for display. The entries share one group, so the reader, the writer and the
 * saved-or-not test must agree on its name. Loading works without an earlier save: each missing
 * entry gets a default. The password has no entry, so a loaded profile carries none.
 */
#include "logon/connectionprofile.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace logon {

namespace {
const QString kGroup = QStringLiteral("Connection");
}

QString defaultDataFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // writableLocation gives an empty string when it can determine no location; the home folder
    // then serves as the base.
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.RidovAdedu");
    return QDir(base).filePath(QStringLiteral("data"));
}

db::ConnectionProfile loadProfile()
{
    QSettings s;
    s.beginGroup(kGroup);
    db::ConnectionProfile p;
    p.backend = db::backendFromName(s.value(QStringLiteral("Backend"), QStringLiteral("sqlite")).toString());
    p.dataFolder = s.value(QStringLiteral("DataFolder")).toString();
    // Catches both a missing entry and one saved empty.
    if (p.dataFolder.isEmpty())
        p.dataFolder = defaultDataFolder();
    p.host = s.value(QStringLiteral("Host")).toString();
    p.port = s.value(QStringLiteral("Port"), 0).toInt();
    p.database = s.value(QStringLiteral("Database")).toString();
    p.user = s.value(QStringLiteral("Login")).toString();
    // The profile's own initial value is the default here, so a missing entry leaves the timeout
    // as db::ConnectionProfile sets it.
    p.statementTimeoutSeconds = s.value(QStringLiteral("StatementTimeout"), p.statementTimeoutSeconds).toInt();
    p.lockTimeoutSeconds = s.value(QStringLiteral("LockTimeout"), p.lockTimeoutSeconds).toInt();
    s.endGroup();
    return p;
}

bool profileSaved()
{
    QSettings s;
    // Tests the stored key itself, because loadProfile fills in defaults and cannot tell a saved
    // profile from none. saveProfile writes this key for either backend.
    return s.contains(kGroup + QStringLiteral("/Backend"));
}

void saveProfile(const db::ConnectionProfile& p)
{
    QSettings s;
    s.beginGroup(kGroup);
    s.setValue(QStringLiteral("Backend"), db::backendName(p.backend));
    s.setValue(QStringLiteral("DataFolder"), p.dataFolder);
    s.setValue(QStringLiteral("Host"), p.host);
    s.setValue(QStringLiteral("Port"), p.port);
    s.setValue(QStringLiteral("Database"), p.database);
    s.setValue(QStringLiteral("Login"), p.user);
    s.setValue(QStringLiteral("StatementTimeout"), p.statementTimeoutSeconds);
    s.setValue(QStringLiteral("LockTimeout"), p.lockTimeoutSeconds);
    s.endGroup();
    // Writes the entries out now instead of leaving it to QSettings' own delayed write.
    s.sync();
}

QString describeProfile(const db::ConnectionProfile& p)
{
    if (p.backend == db::Backend::SQLite)
        return QStringLiteral("Embedded database in %1").arg(QDir::toNativeSeparators(p.dataFolder));
    QString where = p.host.isEmpty() ? QStringLiteral("local server") : p.host;
    if (p.port > 0)
        where += QStringLiteral(":%1").arg(p.port);
    // The three texts go in with one arg() call, so a "%1" inside a database name is not replaced
    // by a later value. Database assets, host db1, port 5433 and user anna give "PostgreSQL
    // database assets on db1:5433 as anna"; port 0 leaves ":5433" out.
    return QStringLiteral("PostgreSQL database %1 on %2%3")
        .arg(p.database, where, p.user.isEmpty() ? QString() : QStringLiteral(" as %1").arg(p.user));
}

} // namespace logon
