// The property-number builder: the series of a new register asset and the
// number built from the active fields of TBFABUILDPROPTAG.
//
// Series are whole numbers of 64 bits. A per-account proposal made inside a
// transaction waits for the account's row, so that the number proposed is
// the one the following IncDecreSeries takes; a proposal made earlier is
// checked when it is taken (see IncDecreSeries).
#include "foundation/clsAssetManager.h"

#include "db/dberror.h"
#include "foundation/globals.h"
#include "foundation/numberseries.h"
#include "foundation/picklist.h"
#include "ui/vb.h"

#include <algorithm>
#include <optional>

namespace {

using numberseries::sharedConnection;

// The series zero-filled to the configured width; a text that is not a
// whole number stays as it is, and a longer number keeps all its digits.
QString padded(const QString& series)
{
    if (series.isEmpty() || !std::all_of(series.begin(), series.end(), [](QChar c) { return c.isDigit(); }))
        return series;
    return series.rightJustified(qMax<int>(0, gAssetSeriesLength), '0');
}

QDate acquisitionDate(const QString& text)
{
    const QDate d = vb::CDate(text);
    if (!d.isValid())
        throw vb::VbError(vb::errTypeMismatch, QStringLiteral("Type mismatch"));
    return d;
}

struct FormatRow {
    QString id;
    qint64 position = 0;
    bool numbered = true;
};

} // namespace

QString clsAssetManager::propertySeries(const QString& accountCode, const QString& dateAcquired)
{
    db::Connection& c = sharedConnection();
    m_proposedAccount.clear();
    m_proposedCount = 0;

    if (gYearlyPropertySeries) {
        // The rows acquired in the year the number shows: the acquisition
        // year (the server's year when no date is given).
        const QDate acquired = vb::CDate(dateAcquired);
        const int year = acquired.isValid() ? acquired.year() : c.serverNow().date().year();
        return QString::number(numberseries::yearlySeriesCount(c, year) + 1);
    }

    if (gGeneralPropertyCount) {
        return GeneralSeriesNext(GeneralSeriesHighest(c));
    }

    // Per account: the account's count plus one.
    const QString account = accountCode.trimmed();
    bool found = false;
    const std::int64_t next = numberseries::proposeAccountSeries(c, account, found);
    if (!found)
        return QStringLiteral("1");
    m_proposedAccount = account;
    m_proposedCount = next;
    return AccountSeriesText(next);
}

QString clsAssetManager::AccountSeriesText(std::int64_t series)
{
    return gPadPropertySeries ? padded(QString::number(series)) : QString::number(series);
}

std::optional<std::int64_t> clsAssetManager::GeneralSeriesHighest(db::Connection& c)
{
    const db::Dialect& d = c.dialect();
    const db::Recordset rs =
        gClientName == QLatin1String("WQS")
            ? c.query(QStringLiteral("SELECT MAX(%1) AS Highest FROM tbFAAssetManager WHERE TRIM(PropNum) NOT IN ('56010', '55001')")
                          .arg(d.wholeNumber(QStringLiteral("PropNum"))))
            : c.query(QStringLiteral("SELECT MAX(%1) AS Highest FROM tbFAAssetManager").arg(d.wholeNumber(QStringLiteral("RecordNumber"))));
    if (rs.eof() || rs.field("Highest").isNull())
        return std::nullopt;
    return rs.field("Highest").toLongLong();
}

QString clsAssetManager::GeneralSeriesNext(std::optional<std::int64_t> highest)
{
    if (!highest)
        return QStringLiteral("1");
    const QString next = QString::number(*highest + 1);
    return (gClientName != QLatin1String("WQS") && gPadPropertySeries) ? padded(next) : next;
}

clsAssetManager::PropertyTagFormat clsAssetManager::ReadPropertyTagFormat(db::Connection& c)
{
    db::Recordset rs = c.query(QStringLiteral("SELECT ID, SEQUENCE FROM RidovAdedu..TBFABUILDPROPTAG WHERE COALESCE(ACTIVE, '0') = '1'"));
    QList<FormatRow> rows;
    for (; !rs.eof(); rs.moveNext()) {
        FormatRow r;
        r.id = rs.field("ID").text().trimmed();
        bool ok = false;
        r.position = rs.field("SEQUENCE").text().trimmed().toLongLong(&ok);
        r.numbered = ok;
        rows << r;
    }
    // Ascending position; rows sharing a position by field ID; a position
    // that is not a number last.
    std::stable_sort(rows.begin(), rows.end(), [](const FormatRow& a, const FormatRow& b) {
        if (a.numbered != b.numbered)
            return a.numbered;
        if (a.position != b.position)
            return a.position < b.position;
        return a.id < b.id;
    });
    PropertyTagFormat format;
    for (const FormatRow& r : std::as_const(rows))
        format.fields << r.id;
    return format;
}

QString clsAssetManager::ComposeItemTag(const PropertyTagFormat& format, const QString& accountCode,
                                        const QString& departmentId, const QString& dateAcquired, const QString& series,
                                        const QString& itemText)
{
    QString number;
    if (format.fields.isEmpty()) {
        number = series;
    } else {
        for (qsizetype i = 0; i < format.fields.size(); ++i) {
            const QString& id = format.fields[i];
            if (id == QLatin1String("1"))
                number += accountCode;
            else if (id == QLatin1String("2"))
                number += departmentId;
            else if (id == QLatin1String("3"))
                number += QString::number(acquisitionDate(dateAcquired).year()).rightJustified(4, '0');
            else if (id == QLatin1String("4"))
                number += QString::number(acquisitionDate(dateAcquired).month()).rightJustified(2, '0');
            else if (id == QLatin1String("6"))
                number += gPadPropertySeries ? padded(series) : series;
            else if (id == QLatin1String("7"))
                number += itemText.trimmed();
            if (i + 1 < format.fields.size())
                number += gAssetTagSeparator;
        }
    }
    if (gUseClientCodeAssetPrefix)
        number = gClientName + gAssetTagSeparator + number;
    return number;
}

QString clsAssetManager::GenerateItemTag(const QString& accountCode, const QString& departmentId,
                                         const QString& dateAcquired, const QString& seriesOverride,
                                         const QString& itemText)
{
    QString series;
    if (seriesOverride.isEmpty()) {
        series = propertySeries(accountCode, dateAcquired);
    } else {
        // The caller's series: nothing is proposed.
        series = seriesOverride;
        m_proposedAccount.clear();
        m_proposedCount = 0;
    }
    return ComposeItemTag(ReadPropertyTagFormat(sharedConnection()), accountCode, departmentId, dateAcquired, series, itemText);
}

std::int64_t clsAssetManager::IncDecreSeries(const QString& mode, const QString& accountCode)
{
    db::Connection& c = sharedConnection();
    const QString account = accountCode.trimmed();
    const bool take = mode == QLatin1String("I");
    c.beginTrans();
    try {
        bool found = false;
        const std::int64_t count = numberseries::moveAccountSeries(c, account, take ? 1 : -1, found);
        if (found && !m_proposedAccount.isEmpty() && m_proposedAccount == account) {
            // The number this instance proposed must be the one taken now.
            const std::int64_t proposed = m_proposedCount;
            m_proposedAccount.clear();
            m_proposedCount = 0;
            if (take && count != proposed)
                throw db::DbError(QStringLiteral("The property number series %1 of account %2 has already been taken "
                                                 "by another workstation. Please generate the property number again.")
                                      .arg(proposed)
                                      .arg(account));
        }
        c.commitTrans();
        return count;
    } catch (...) {
        c.rollbackTrans();
        throw;
    }
}

QString clsAssetManager::searchPropertyTagFormats(const QString& searchText)
{
    // The fields of the property-number format, on the shared search window;
    // its maintenance button and order are left as they are.
    picklist::List l;
    l.caption = QStringLiteral("List of Property Tag Fields");
    gSQL = QStringLiteral("SELECT ID AS \"FIELD ID\", field AS \"FIELD NAME\", SEQUENCE AS \"SEQUENCE\" "
                          "FROM ridovadedu..tbfabuildproptag");
    l.query = gSQL;
    l.SearchType = QStringLiteral("like");
    l.SearchColumn = "field";
    l.headings = { QStringLiteral("FIELD ID"), QStringLiteral("FIELD NAME"), QStringLiteral("SEQUENCE") };
    l.widths = { 1000, 2500, 1000 };
    const picklist::Pick p = picklist::show(l, searchText, picklist::Window::Shared);
    gSQL.clear();
    Code = p.ResultCode[1];
    return p.ResultCode[1].trimmed().isEmpty() ? QStringLiteral("False") : QStringLiteral("True");
}

QString clsAssetManager::getMaintenanceSequence(std::int16_t index)
{
    switch (index) {
    case 0: return QStringLiteral("MONTHLY");
    case 1: return QStringLiteral("YEARLY");
    case 2: return QStringLiteral("OTHER");
    default: return {};
    }
}
