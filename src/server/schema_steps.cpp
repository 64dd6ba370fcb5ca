// The upgrade steps, in their order. Every change of a schema module that the
// modules cannot carry to an existing database by themselves (a column's
// type, a constraint, an index of the same name over other columns, rows to
// move) comes with the next step here; docs/server.md says how to write
// one. A step never changes when it has shipped: a later change is a new step.
#include "server/schema.h"

#include "db/dialect.h"
#include "db/recordset.h"

#include "logon/serverlogin.h"

#include <QDate>
#include <QMap>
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

// Major category codes are kept in their five-digit form ("00007"); codes
// stored before that rule ("7") are numeric texts of fewer digits. The same
// code, padded; any other text as it is.
QString paddedMajorCode(const QString& code)
{
    const QString t = code.trimmed();
    if (t.isEmpty() || t.size() >= 5)
        return code;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return code;
    return t.rightJustified(5, QLatin1Char('0'));
}

// The columns that hold a major category's code, in the global lock order
// (the item master before the rows that follow it).
struct MajorCodeColumn {
    const char* table;
    const char* column;
};
const MajorCodeColumn kMajorCodeColumns[] = { { "tbFAMaster", "MajorCode" },
                                              { "tbFAMajorCategory", "MajorCode" },
                                              { "tbFAAccountMajorCategory", "MajorCode" },
                                              { "tbFAAssetManager", "MajorCategory" } };

bool hasColumn(db::Connection& conn, const QString& table, const QString& column)
{
    return conn.objectExists(table) &&
           conn.query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)).hasField(column);
}

// Categories, and account links, whose codes become one when padded: they
// cannot be merged by the step, and are named.
QStringList unmergedMajorCodes(server::SchemaStepContext& s)
{
    db::Connection& conn = s.connection();
    QStringList lines;
    if (hasColumn(conn, QStringLiteral("tbFAMajorCategory"), QStringLiteral("MajorCode"))) {
        QMap<QString, QStringList> byCode;
        for (db::Recordset rs = conn.query(QStringLiteral("SELECT MajorCode, Major FROM tbFAMajorCategory ORDER BY MajorCode"));
             !rs.eof(); rs.moveNext()) {
            const QString code = rs.field("MajorCode").text();
            byCode[paddedMajorCode(code).trimmed()] << QStringLiteral("\"%1\" (%2)").arg(code, rs.field("Major").text());
        }
        for (auto it = byCode.cbegin(); it != byCode.cend(); ++it)
            if (it->size() > 1)
                lines << QStringLiteral("Major category %1: %2").arg(it.key(), it->join(QStringLiteral(", ")));
    }
    if (hasColumn(conn, QStringLiteral("tbFAAccountMajorCategory"), QStringLiteral("MajorCode"))) {
        QMap<QString, QStringList> byPair;
        for (db::Recordset rs = conn.query(QStringLiteral("SELECT AccountCode, MajorCode FROM tbFAAccountMajorCategory "
                                                          "ORDER BY AccountCode, MajorCode"));
             !rs.eof(); rs.moveNext()) {
            const QString account = rs.field("AccountCode").text().trimmed(), code = rs.field("MajorCode").text();
            byPair[account + QStringLiteral(" / ") + paddedMajorCode(code).trimmed()] << QStringLiteral("\"%1\"").arg(code);
        }
        for (auto it = byPair.cbegin(); it != byPair.cend(); ++it)
            if (it->size() > 1)
                lines << QStringLiteral("Account link %1: major codes %2").arg(it.key(), it->join(QStringLiteral(", ")));
    }
    return lines;
}

// The maintenance list's cancel dates still kept as text that step 1's
// conversion cannot read ("mm/dd/yyyy" or "yyyy-mm-dd", or a day the month
// does not have): named, so that the upgrade does not turn them into no date.
// Read here, with the later steps' blockers, before step 1 runs (step 1 has
// shipped and stays as it is).
QStringList unreadableCancelDates(server::SchemaStepContext& s)
{
    db::Connection& conn = s.connection();
    const QString table = QStringLiteral("tbfaAssetMaintenance"), column = QStringLiteral("CancelledDate");
    if (!hasColumn(conn, table, column))
        return {};
    const db::Catalogue now = db::readCatalogue(conn);
    const db::CatalogueTable* live = now.table(table);
    const db::CatalogueColumn* kept = live ? live->column(column) : nullptr;
    const db::CatalogueTable* target = s.target().table(table);
    const db::CatalogueColumn* wanted = target ? target->column(column) : nullptr;
    if (!kept || !wanted || kept->type == wanted->type)
        return {};
    const auto digits = [](const QString& t, std::initializer_list<int> at) {
        for (const int i : at)
            if (i >= t.size() || !t.at(i).isDigit())
                return false;
        return true;
    };
    const auto readable = [&](const QString& t) {
        if (digits(t, { 0, 1, 3, 4, 6, 7, 8, 9 }) && t.at(2) == QLatin1Char('/') && t.at(5) == QLatin1Char('/'))
            return QDate::fromString(t.left(10), QStringLiteral("MM/dd/yyyy")).isValid();
        if (digits(t, { 0, 1, 2, 3, 5, 6, 8, 9 }) && t.at(4) == QLatin1Char('-') && t.at(7) == QLatin1Char('-'))
            return QDate::fromString(t.left(10), Qt::ISODate).isValid();
        return false;
    };
    QStringList lines;
    for (db::Recordset rs = conn.query(QStringLiteral("SELECT AMNum, PropNum, CancelledDate FROM tbfaAssetMaintenance "
                                                      "WHERE CancelledDate IS NOT NULL ORDER BY AMNum, PropNum"));
         !rs.eof(); rs.moveNext()) {
        const QString t = rs.field("CancelledDate").text().trimmed();
        if (!t.isEmpty() && !readable(t))
            lines << QStringLiteral("Maintenance %1, asset %2: the cancel date \"%3\" is no mm/dd/yyyy date")
                         .arg(rs.field("AMNum").text(), rs.field("PropNum").text(), t);
    }
    return lines;
}

// Step 4: numeric major category codes stored in fewer than five digits are
// padded ("7" to "00007") in the categories, the account links, the item
// master and the register together, so that every row names its category in
// the form the program stores and compares.
server::SchemaStepRegistrar step4({
    4,
    QStringLiteral("major category codes in their five-digit form"),
    [](server::SchemaStepContext& s) { return unmergedMajorCodes(s) + unreadableCancelDates(s); },
    QStringLiteral("Each major category needs a code of its own, and each account link a pair of its own: the codes "
                   "above are one code written two ways. Move the items, account links and assets of one of each pair "
                   "to the other and remove it. A cancel date above is written again as mm/dd/yyyy, or cleared, in "
                   "the maintenance list. Then log on again or run RidovAdedu --install-schema."),
    [](server::SchemaStepContext& s) {
        db::Connection& conn = s.connection();
        for (const MajorCodeColumn& c : kMajorCodeColumns) {
            const QString table = QLatin1String(c.table), column = QLatin1String(c.column);
            if (!hasColumn(conn, table, column))
                continue;
            QStringList codes;
            for (db::Recordset rs = conn.query(QStringLiteral("SELECT DISTINCT %1 AS Code FROM %2 WHERE %1 IS NOT NULL")
                                                   .arg(column, table));
                 !rs.eof(); rs.moveNext())
                codes << rs.field("Code").text();
            for (const QString& code : codes)
                if (const QString padded = paddedMajorCode(code); padded != code)
                    conn.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(table, column), { padded, code });
        }
    },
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
