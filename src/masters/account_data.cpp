/*
 * Reads and writes account codes and sets the number rules for their life and salvage boxes. The
 * list and both saves go through stored procedures, while the single look-ups are plain queries.
 * The depreciation scheme ties the salvage functions together: accountScheme reads it, salvageRule
 * picks the range allowed under it, and shownSalvage decides with it whether a stored value is
 * displayed.
 */
#include "masters/account_data.h"

#include "foundation/numberseries.h"
#include "server/depreciation_schedule.h"

#include <QRegularExpression>

namespace masters {

db::Recordset accountList(db::Connection& c, const QString& text)
{
    return c.callProcedure(QStringLiteral("spFA_SearchBuildAccount"), { text });
}

bool accountExists(db::Connection& c, const QString& code)
{
    return c.query(QStringLiteral("SELECT CategoryID FROM tbFACategory WHERE CategoryID = ?"), { code }).recordCount() > 0;
}

std::optional<qint64> storedAccountSeries(db::Connection& c, const QString& code)
{
    bool found = false;
    // The series helper gives the next number, so the stored one is one less: 42 proposed means 41
    // stored.
    const std::int64_t next = numberseries::proposeAccountSeries(c, code, found);
    if (!found)
        return std::nullopt;
    return next - 1;
}

void insertAccount(db::Connection& c, const Account& a)
{
    // The values are matched by position, and the order differs from updateAccount: here salvage
    // is fifth and active sixth.
    c.callProcedure(QStringLiteral("spFA_InsertAccountCode"),
                    { a.code.trimmed(), a.name.trimmed(), a.life.trimmed(), QString(), a.salvage.trimmed(),
                      a.active ? QStringLiteral("1") : QStringLiteral("0"), a.series.trimmed(), a.note.trimmed(),
                      a.nonDepreciable ? QStringLiteral("1") : QStringLiteral("0") });
}

int updateAccount(db::Connection& c, const Account& a)
{
    // Here active is fifth and salvage seventh, with an empty value between them.
    const db::Recordset rs = c.callProcedure(
        QStringLiteral("spFA_UpdateAccountCode"),
        { a.code.trimmed(), a.name.trimmed(), a.life.trimmed(), QString(), a.active ? QStringLiteral("1") : QStringLiteral("0"),
          QString(), a.salvage.trimmed(), a.series.trimmed(), a.note.trimmed(),
          a.nonDepreciable ? QStringLiteral("1") : QStringLiteral("0") });
    // The count comes from the procedure's result row; no row counts as nothing written.
    return rs.eof() ? 0 : rs.field(QStringLiteral("RowsAffected")).toInt();
}

ui::NumberRule lifeRule()
{
    ui::NumberRule r = ui::fractionRule();
    r.maximum = db::Currency::fromWhole(2730);
    return r;
}

QString accountScheme(db::Connection& c, const QString& code)
{
    const db::Recordset rs =
        c.query(QStringLiteral("SELECT DepRMode FROM tbFACategory WHERE CategoryID = ?"), { code.trimmed() });
    return rs.eof() ? QString() : rs.field(QStringLiteral("DepRMode")).text().trimmed();
}

ui::NumberRule salvageRule(const QString& scheme)
{
    ui::NumberRule r = ui::fractionRule();
    const QString s = scheme.trimmed().toUpper();
    // An empty scheme is treated as the straight line. Other schemes keep the limits of
    // fractionRule, since salvage is an amount there.
    if (s.isEmpty() || s == QLatin1String("SL")) {
        r.maximum = db::Currency::fromWhole(1) - db::Currency::fromRaw(1); // below 1: 0.9999
        r.noun = QStringLiteral("a fraction of the cost");
    }
    return r;
}

QString plainNumber(const db::Field& f)
{
    QString t = f.text().trimmed();
    // Zeros are cut only after a decimal point, so "100" stays "100", while "10.500" becomes
    // "10.5" and "5.000" becomes "5". Text with an exponent is left alone, because its last zeros
    // belong to the exponent.
    if (t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

QString shownSalvage(const db::Field& salvage, const QString& scheme)
{
    const QString stored = plainNumber(salvage);
    return depreciation::defaultSalvage({ scheme, {}, stored }) ? QString() : stored;
}

} // namespace masters
