/*
 * Turns the text of the receiving boxes into numbers and derives the footer amounts from them.
 * Each rule function gives the limits for one kind of input; read applies a rule and throws
 * AmountRefused when the text yields no value. computeTotals reads its boxes before it calculates,
 * so a refused one yields no partial totals.
 */
#include "procurement/receiving/receiving_totals.h"


namespace receiving {

ui::NumberRule quantityRule() { return ui::quantityRule(); }
ui::NumberRule amountRule()
{
    ui::NumberRule r = ui::amountRule();
    r.excess = db::Currency::Excess::Refuse;
    return r;
}
ui::NumberRule labourRule() { return ui::costRule(); }

ui::NumberRule percentRule()
{
    ui::NumberRule r = ui::wholeRule(0, 100);
    r.excess = db::Currency::Excess::RoundHalfEven;
    r.noun = QStringLiteral("a percentage");
    return r;
}

namespace {
db::Currency read(const QString& text, const QString& boxName, const ui::NumberRule& rule)
{
    const ui::NumberReading r = ui::readNumber(text, rule);
    if (!r.value)
        throw AmountRefused(ui::refusalText(text, boxName, rule).toStdString());
    return *r.value;
}
} // namespace

qint16 percentOf(const QString& text, const QString& boxName)
{
    return qint16(read(text, boxName, percentRule()).wholePart());
}

Totals computeTotals(db::Currency lineTotal, const QString& discPercText, const QString& fixedText, const QString& vatPercText)
{
    Totals t;
    t.vatPerc = percentOf(vatPercText, QStringLiteral("VAT percentage"));
    t.discPerc = percentOf(discPercText, QStringLiteral("discount percentage"));
    const db::Currency fixed = read(fixedText, QStringLiteral("fixed discount"), amountRule());
    t.gross = lineTotal.roundedHalfEven(2);
    // Raw units are ten-thousandths, so a percentage times 100 is its fraction: 10 becomes raw
    // 1000, or 0.1. With gross 1000 and fixed 50 the discount is 150, the base 850, 12 percent VAT
    // 102 and the net 952.
    t.discount = (t.gross * db::Currency::fromRaw(qint64(t.discPerc) * 100) + fixed).roundedHalfEven(2);
    const db::Currency base = t.gross - t.discount;
    t.vat = (base * db::Currency::fromRaw(qint64(t.vatPerc) * 100)).roundedHalfEven(2);
    t.net = (base + t.vat).roundedHalfEven(2);
    return t;
}

QString plainAmount(db::Currency v)
{
    QString s = v.roundedHalfEven(2).toString(2);
    // Zeros may go only behind a decimal point; otherwise 100 would shrink to 1.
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
