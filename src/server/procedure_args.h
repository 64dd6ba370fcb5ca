#pragma once
// Reading a procedure's plain values as the typed values its statements bind.
#include "db/currency.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "ui/vb.h"

#include <QDate>
#include <QDateTime>

namespace server {

// A date value: a date, or a date typed as text ("mm/dd/yyyy", "mm/dd/yy",
// ISO); NULL and an empty text are NULL; any other text is refused.
inline QVariant dateValue(const db::ProcArgs& a, int i)
{
    const QVariant none(QMetaType(QMetaType::QDate));
    if (a.isNull(i))
        return none;
    const QVariant v = a.value(i);
    if (v.metaType().id() == QMetaType::QDate)
        return v;
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return none;
    const QDate d = vb::CDate(t);
    if (d.isValid())
        return d;
    throw db::DbError(QStringLiteral("\"%1\" is not a date.").arg(t));
}

// An amount ("1234.5", "1,234.50"); NULL and an empty text are 0; any other
// text is refused, naming what the value is.
inline db::Currency amountValue(const db::ProcArgs& a, int i, const QString& what)
{
    if (a.isNull(i) || a.trimmed(i).isEmpty())
        return {};
    const QVariant v = a.value(i);
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Int ||
        v.metaType().id() == QMetaType::LongLong)
        return db::Currency::fromVariant(v);
    try {
        return db::Currency::parse(a.trimmed(i));
    } catch (const std::exception&) {
        throw db::DbError(QStringLiteral("The %1 \"%2\" is not an amount.").arg(what, a.trimmed(i)));
    }
}

// An amount as the stored fixed-point value; NULL and an empty text are 0;
// a value that is no amount is refused with the value in the message.
inline QVariant amountVariant(const db::ProcArgs& a, int i)
{
    if (a.isNull(i) || a.trimmed(i).isEmpty())
        return db::Currency().toVariant();
    try {
        return db::Currency::fromVariant(a.value(i)).toVariant();
    } catch (const std::exception&) {
        throw db::DbError(QStringLiteral("\"%1\" is not an amount.").arg(a.text(i)));
    }
}

// A whole number within 32 bits; NULL and an empty text are 0; anything else
// is refused, naming what the value is.
inline qint32 wholeValue(const db::ProcArgs& a, int i, const QString& what)
{
    if (a.isNull(i) || a.trimmed(i).isEmpty())
        return 0;
    bool ok = false;
    const qint64 n = a.trimmed(i).toLongLong(&ok);
    if (!ok)
        throw db::DbError(QStringLiteral("The %1 \"%2\" is not a whole number.").arg(what, a.trimmed(i)));
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw db::DbError(QStringLiteral("The %1 %2 is out of range.").arg(what, a.trimmed(i)));
    return qint32(n);
}

} // namespace server
