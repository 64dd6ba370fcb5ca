#include "procurement/receiving/receiving_totals.h"

#include <QRegularExpression>
#include <limits>

namespace receiving {

db::Currency amountOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("."))
        return {};
    try {
        return db::Currency::parse(t);
    } catch (const std::exception&) {
        return {};
    }
}

bool isAmount(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("."))
        return false;
    try {
        db::Currency::parse(t);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

db::Currency leadingAmount(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)))"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    QString n = m.captured(1);
    // Four decimals are all an amount keeps.
    const int dot = n.indexOf(QLatin1Char('.'));
    if (dot >= 0 && n.size() - dot - 1 > 4)
        n.truncate(dot + 5);
    try {
        return db::Currency::parse(n);
    } catch (const std::exception&) {
        return {};
    }
}

qint64 wholePart(const QString& text) { return leadingAmount(text).raw() / db::Currency::Scale; }

qint16 percentOf(const QString& text, const QString& boxName)
{
    if (!isAmount(text))
        return 0;
    const db::Currency v = db::Currency::parse(text.trimmed()).roundedHalfEven(0);
    const qint64 whole = v.raw() / db::Currency::Scale;
    if (whole < std::numeric_limits<qint16>::min() || whole > std::numeric_limits<qint16>::max())
        throw PercentOutOfRange(QStringLiteral("The %1 %2 is too large: a percentage must lie between %3 and %4.")
                                    .arg(boxName, text.trimmed())
                                    .arg(std::numeric_limits<qint16>::min())
                                    .arg(std::numeric_limits<qint16>::max())
                                    .toStdString());
    return qint16(whole);
}

Totals computeTotals(db::Currency lineTotal, const QString& discPercText, const QString& fixedText, const QString& vatPercText)
{
    Totals t;
    t.vatPerc = percentOf(vatPercText, QStringLiteral("VAT percentage"));
    t.discPerc = percentOf(discPercText, QStringLiteral("discount percentage"));
    const db::Currency fixed = isAmount(fixedText) ? amountOf(fixedText) : db::Currency();
    t.gross = lineTotal.roundedHalfEven(2);
    t.discount = (t.gross * db::Currency::fromRaw(qint64(t.discPerc) * 100) + fixed).roundedHalfEven(2);
    const db::Currency base = t.gross - t.discount;
    t.vat = (base * db::Currency::fromRaw(qint64(t.vatPerc) * 100)).roundedHalfEven(2);
    t.net = (base + t.vat).roundedHalfEven(2);
    return t;
}

QString plainAmount(db::Currency v)
{
    QString s = v.roundedHalfEven(2).toString(2);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

} // namespace receiving
