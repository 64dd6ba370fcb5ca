// Document series (tbFALastTransNum), line sequences (tbFALastSequence) and
// the full numbers of requisitions, orders and receiving reports. The numbers
// are taken atomically by numberseries on the shared connection; the period
// restart and the year and month of a document number both come from the
// server's date at the moment of the draw.
#include "foundation/clsAssetManager.h"

#include "db/dberror.h"
#include "foundation/globals.h"
#include "foundation/numberseries.h"
#include "ui/vb.h"

namespace {

using numberseries::sharedConnection;

// The line sequence: the log-on year, four digits, and the counter plus one.
QString lineSequence(const QString& column)
{
    const QDate logon = vb::CDate(gServerDate);
    if (!logon.isValid())
        throw vb::VbError(vb::errTypeMismatch, QStringLiteral("Type mismatch"));
    return QString::number(logon.year()) + QString::number(numberseries::nextLineCounter(sharedConnection(), column));
}

} // namespace

QString clsAssetManager::RecheckLastTrans(const QString& transName, std::int32_t)
{
    const numberseries::DrawnNumber n = numberseries::takeDocumentSeries(sharedConnection(), transName);
    m_seriesDrawDate = n.date;
    return n.text;
}

QString clsAssetManager::GetLastTransaction(const QString& transName)
{
    const db::Recordset rs =
        sharedConnection().query(QStringLiteral("SELECT series FROM tbFALastTransNum WHERE TransName = ?"), { transName });
    if (rs.eof())
        return QStringLiteral("1");
    if (rs.field("series").isNull())
        throw vb::VbError(94, QStringLiteral("Invalid use of Null"));
    return QString::number(rs.field("series").toLongLong());
}

QString clsAssetManager::GetAuto_RIVSequence() { return lineSequence(QStringLiteral("RIVSequence")); }
QString clsAssetManager::GetAuto_POSequence() { return lineSequence(QStringLiteral("POSequence")); }
QString clsAssetManager::GetAuto_CASequence() { return lineSequence(QStringLiteral("CASequence")); }

bool clsAssetManager::CheckExistPR(const QString& rivNum)
{
    return !sharedConnection().query(QStringLiteral("SELECT RIVNum FROM tbFARIVHeader WHERE RIVNum = ?"), { rivNum }).eof();
}

bool clsAssetManager::CheckExistPO(const QString& poNum)
{
    return !sharedConnection().query(QStringLiteral("SELECT PONum FROM tbFAPOHeader WHERE PONum = ?"), { poNum }).eof();
}

bool clsAssetManager::CheckExistCA(const QString& caNum)
{
    return !sharedConnection().query(QStringLiteral("SELECT CANum FROM tbFACAHeader WHERE CANum = ?"), { caNum }).eof();
}

QString clsAssetManager::ComposeDocumentNumber(const QString& prefix, const QString& separator, bool withYear,
                                               int yearLength, bool withMonth, const QDate& date,
                                               const QString& series)
{
    QString number;
    if (!prefix.isEmpty())
        number += prefix + separator;
    if (withYear)
        number += QString::number(date.year()).right(qMax(0, yearLength)) + separator;
    if (withMonth)
        number += QString::number(date.month()).rightJustified(2, '0') + separator;
    return number + series;
}

QString clsAssetManager::NewDocumentNumber(const QString& transName)
{
    // Orders with separate job-order numbering: the trimmed prefix and the series alone.
    if (transName == QLatin1String("JOBORDER"))
        return gJOPrefix.trimmed() + RecheckLastTrans(transName);
    if (transName == QLatin1String("ORDER") && gSeparateJobOrderSeries)
        return gPOPrefix.trimmed() + RecheckLastTrans(transName);

    QString prefix;
    if (transName == QLatin1String("REQUEST"))
        prefix = gRIVPrefix.trimmed().isEmpty() ? QString() : gRIVPrefix;
    else if (transName == QLatin1String("ORDER"))
        prefix = gPOPrefix;
    else if (transName == QLatin1String("RECEIVE"))
        prefix = gCAPrefix;
    const QString series = RecheckLastTrans(transName);
    return ComposeDocumentNumber(prefix, gPrefixSeparator, gDocNoWithYear, gYearLength, gDocNoWithMonth,
                                 m_seriesDrawDate, series);
}
