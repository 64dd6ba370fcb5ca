// Server procedures of the master files: the account-code list and the
// account-code insert and update.
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"

#include <QRegularExpression>

namespace {

// A number typed as text (digits with an optional point and sign): NULL when
// empty; an error names the column when the text is not a number.
QVariant numberOrNull(const QString& text, const QString& column)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)"));
    if (!number.match(t).hasMatch())
        throw db::DbError(QStringLiteral("%1 must be a number: %2").arg(column, t));
    return t;
}

// A whole number typed as text: 0 when empty.
qint64 wholeOrZero(const QString& text, const QString& column)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n < 0)
        throw db::DbError(QStringLiteral("%1 must be a whole number: %2").arg(column, t));
    return n;
}

int flag(const QString& text) { return text.trimmed() == QLatin1String("1") ? 1 : 0; }

// spFA_SearchBuildAccount (text): the account codes with AccountCode,
// Account, Life, DepRMode, Active, salval, PropertyCount, note and
// NonDepreciable, by code. An empty text lists every account; a text that is
// a code lists that account; any other text the accounts whose code or name
// starts with it (without regard to case, taken literally).
db::Recordset searchBuildAccount(db::Connection& c, const db::ProcArgs& a)
{
    const QString text = a.trimmed(0);
    QString sql = QStringLiteral(
        "SELECT CategoryID AS AccountCode, Category AS Account, Life AS Life, DepRMode AS DepRMode, "
        "Active AS Active, Salval AS salval, PropertyCount AS PropertyCount, note AS note, "
        "NonDepreciable AS NonDepreciable FROM tbFACategory");
    QVariantList params;
    if (!text.isEmpty()) {
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFACategory WHERE CategoryID = ?"), { text }).toInt() > 0) {
            sql += QStringLiteral(" WHERE CategoryID = ?");
            params << text;
        } else {
            const QString pattern = db::Dialect::likePattern(text, false, true);
            sql += QStringLiteral(" WHERE %1 OR %2")
                       .arg(c.dialect().likeCI(QStringLiteral("CategoryID")), c.dialect().likeCI(QStringLiteral("Category")));
            params << pattern << pattern;
        }
    }
    sql += QStringLiteral(" ORDER BY CategoryID");
    return c.query(sql, params);
}

// spFA_InsertAccountCode (code, name, life, -, salvage value, active, tag
// series, note, non-depreciable): adds the account; an existing code is
// refused. Life and salvage value are numbers (empty: NULL), the series a
// whole number (empty: 0).
db::Recordset insertAccountCode(db::Connection& c, const db::ProcArgs& a)
{
    const QString code = a.trimmed(0);
    if (code.isEmpty())
        throw db::DbError(QStringLiteral("Account code is left blank."));
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFACategory WHERE CategoryID = ?"), { code }).toInt() > 0)
        throw db::DbError(QStringLiteral("Account code %1 already exist.").arg(code));
    c.execute(QStringLiteral("INSERT INTO tbFACategory (CategoryID, Category, Life, Salval, Active, PropertyCount, note, "
                             "NonDepreciable) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              { code, a.trimmed(1), numberOrNull(a.text(2), QStringLiteral("Useful Life")),
                numberOrNull(a.text(4), QStringLiteral("Salvage Value")), flag(a.text(5)),
                wholeOrZero(a.text(6), QStringLiteral("Tag Series")), a.trimmed(7), flag(a.text(8)) });
    return {};
}

// spFA_UpdateAccountCode (code, name, life, -, active, -, salvage value, tag
// series, note, non-depreciable): writes these into the account's row and
// leaves DepRMode. An empty tag series leaves PropertyCount as it is, so a
// count moved by another workstation since the window read it is kept.
// Returns RowsAffected (0 when the account is gone).
db::Recordset updateAccountCode(db::Connection& c, const db::ProcArgs& a)
{
    const QString code = a.trimmed(0);
    const QVariant life = numberOrNull(a.text(2), QStringLiteral("Useful Life"));
    const QVariant salvage = numberOrNull(a.text(6), QStringLiteral("Salvage Value"));
    const QString series = a.trimmed(7);
    int rows = 0;
    if (series.isEmpty()) {
        rows = c.execute(QStringLiteral("UPDATE tbFACategory SET Category = ?, Life = ?, Active = ?, Salval = ?, note = ?, "
                                        "NonDepreciable = ? WHERE CategoryID = ?"),
                         { a.trimmed(1), life, flag(a.text(4)), salvage, a.trimmed(8), flag(a.text(9)), code });
    } else {
        rows = c.execute(QStringLiteral("UPDATE tbFACategory SET Category = ?, Life = ?, Active = ?, Salval = ?, "
                                        "PropertyCount = ?, note = ?, NonDepreciable = ? WHERE CategoryID = ?"),
                         { a.trimmed(1), life, flag(a.text(4)), salvage, wholeOrZero(series, QStringLiteral("Tag Series")),
                           a.trimmed(8), flag(a.text(9)), code });
    }
    return db::Recordset::fromRows({ QStringLiteral("RowsAffected") }, { { rows } });
}

db::ProcedureRegistrar r1("spFA_SearchBuildAccount", searchBuildAccount);
db::ProcedureRegistrar r2("spFA_InsertAccountCode", insertAccountCode);
db::ProcedureRegistrar r3("spFA_UpdateAccountCode", updateAccountCode);

} // namespace
