// The upgrade steps, in their order. Every change of a schema module that the
// modules cannot carry to an existing database by themselves (a column's
// type, a constraint, an index of the same name over other columns, rows to
// move) comes with the next step here; docs/server.md says how to write
// one. A step never changes when it has shipped: a later change is a new step.
#include "server/schema.h"

#include "db/dialect.h"

#include "logon/serverlogin.h"

#include <QDate>
#include <QRandomGenerator>

namespace {

// Property numbers given to more than one asset, which the unique index on
// tbFAAssetManager.PropNum cannot take.
QStringList duplicatedPropertyNumbers(server::SchemaStepContext& s)
{
    db::Connection& conn = s.connection();
    if (!conn.objectExists(QStringLiteral("tbFAAssetManager"))
        || !conn.query(QStringLiteral("SELECT * FROM tbFAAssetManager WHERE 1 = 0")).hasField(QStringLiteral("PropNum")))
        return {};
    const bool master = conn.objectExists(QStringLiteral("tbFAMaster"));
    db::Recordset rs = conn.query(
        QStringLiteral("SELECT a.PropNum, a.RecordNumber, %1 AS AssetName, a.TransDate FROM tbFAAssetManager a %2"
                       "WHERE a.PropNum IN (SELECT PropNum FROM tbFAAssetManager WHERE PropNum IS NOT NULL "
                       "AND TRIM(PropNum) <> '' GROUP BY PropNum HAVING COUNT(*) > 1) ORDER BY a.PropNum, a.RecordNumber")
            .arg(master ? QStringLiteral("COALESCE(m.Item, a.RequestedItem)") : QStringLiteral("a.RequestedItem"),
                 master ? QStringLiteral("LEFT JOIN tbFAMaster m ON m.ItemCode = a.ItemID ") : QString()));
    QStringList lines;
    QString number;
    QStringList assets;
    auto flush = [&] {
        if (!assets.isEmpty())
            lines << QStringLiteral("Property number %1: %2").arg(number, assets.join(QStringLiteral("; ")));
        assets.clear();
    };
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.field("PropNum").text() != number) {
            flush();
            number = rs.field("PropNum").text();
        }
        const QDate posted = rs.field("TransDate").toDate();
        assets << QStringLiteral("record %1 \"%2\", posted %3")
                      .arg(rs.field("RecordNumber").text(), rs.field("AssetName").text(),
                           posted.isValid() ? posted.toString(QStringLiteral("MM/dd/yyyy")) : QStringLiteral("(no date)"));
    }
    flush();
    return lines;
}

// Step 1: the definitions of the first version that kept steps. A database
// installed before it gets every table rebuilt whose columns or constraints
// differ (the maintenance list's cancel date kept as text, the department
// requests of two areas), the indexes of the same name over other columns
// (the stock card's item index) and the unique property numbers.
server::SchemaStepRegistrar step1({
    1,
    QStringLiteral("the definitions of tables, indexes and views as they stand"),
    duplicatedPropertyNumbers,
    QStringLiteral("Each asset needs a property number of its own. Give one asset of each number above another "
                   "number (or clear the number of the one not yet numbered) in the asset register, then log on "
                   "again or run RidovAdedu --install-schema."),
    [](server::SchemaStepContext& s) {
        // The maintenance list's cancel date, once kept as "mm/dd/yyyy" text.
        const db::Catalogue now = db::readCatalogue(s.connection());
        const db::CatalogueTable* live = now.table(QStringLiteral("tbfaAssetMaintenance"));
        const db::CatalogueColumn* cancelled = live ? live->column(QStringLiteral("CancelledDate")) : nullptr;
        const db::CatalogueTable* target = s.target().table(QStringLiteral("tbfaAssetMaintenance"));
        if (cancelled && target && target->column(QStringLiteral("CancelledDate"))
            && cancelled->type != target->column(QStringLiteral("CancelledDate"))->type)
            s.rebuildTable(QStringLiteral("tbfaAssetMaintenance"),
                           { { QStringLiteral("CancelledDate"), s.connection().dialect().dateFromText(QStringLiteral("CancelledDate")) } });
        s.convergeAll();
    },
});

// Step 2: a repair's order date keeps the time of the order's posting.
server::SchemaStepRegistrar step2({
    2,
    QStringLiteral("the repair list's order posting date with its time"),
    {},
    {},
    [](server::SchemaStepContext& s) { s.rebuildTable(QStringLiteral("tbFAAssetRepair")); },
});

} // namespace

namespace {

// A one-time password: 16 characters of an alphabet without look-alikes.
QString oneTimePassword()
{
    static const QString alphabet = QStringLiteral("abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString out;
    for (int i = 0; i < 16; ++i)
        out += alphabet[int(QRandomGenerator::system()->bounded(quint32(alphabet.size())))];
    return out;
}

// Step 3: each active user of the store without a login of the server gets
// one, with a one-time password, marked to be changed at the first log-on.
// A database whose store kept password hashes lost them just before the
// steps, in the same transaction as this step (installSchema).
server::SchemaStepRegistrar step3({
    3,
    QStringLiteral("a login of the server for each active user, with a one-time password"),
    {},
    {},
    [](server::SchemaStepContext& s) {
        db::Connection& conn = s.connection();
        if (conn.backend() != db::Backend::PostgreSQL)
            return;
        const QString database = conn.scalar(QStringLiteral("SELECT current_database()")).toString();
        QList<logon::UserRecord> users;
        db::Recordset rs = conn.query(QStringLiteral("SELECT LoginName, EmployeeCode, FullName, IsAdmin, Locked "
                                                     "FROM PASSWORD.tbLogonUsers WHERE Active <> 0 ORDER BY LoginKey"));
        for (; !rs.eof(); rs.moveNext()) {
            logon::UserRecord u;
            u.loginName = rs.text(QStringLiteral("LoginName"));
            u.employeeCode = rs.text(QStringLiteral("EmployeeCode"));
            u.fullName = rs.text(QStringLiteral("FullName"));
            u.isAdmin = rs.field(QStringLiteral("IsAdmin")).toBool();
            u.locked = rs.field(QStringLiteral("Locked")).toBool();
            users << u;
        }
        for (const logon::UserRecord& u : users) {
            const QString login = logon::serverLoginName(u.loginName, database);
            if (conn.query(QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = ?"), { login }).recordCount() > 0)
                continue;
            const QString password = oneTimePassword();
            logon::createServerLogin(conn, u, password, true);
            s.oneTimeLogins().append({ u.loginName, login, password });
        }
    },
});

} // namespace
