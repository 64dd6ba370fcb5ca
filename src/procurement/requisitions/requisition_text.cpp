#include "procurement/requisitions/requisition_text.h"

#include "controls/flexgrid.h"

#include <QRegularExpression>

namespace requisitions {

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

QString plainNumber(const QString& text)
{
    QString t = amountOf(text).toString(4);
    while (t.contains(QLatin1Char('.')) && t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

std::optional<db::Currency> enteredNumber(const QString& text)
{
    // Up to twelve whole digits: far beyond any quantity or price, and well
    // inside what an amount can hold.
    static const QRegularExpression number(QStringLiteral("^(\\d{1,12}|\\d{1,3}(,\\d{3}){1,3})?(\\.\\d*)?$"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch() || !t.contains(QRegularExpression(QStringLiteral("\\d"))))
        return std::nullopt;
    try {
        return db::Currency::parse(t);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

double gridTotal(const controls::FlexGrid* grid, int unitCostColumn, int quantityColumn)
{
    db::Currency total;
    for (int r = 1; r <= grid->Rows() - 1; ++r)
        total += amountOf(grid->TextMatrix(r, unitCostColumn)) * amountOf(grid->TextMatrix(r, quantityColumn));
    return total.toDouble();
}

} // namespace requisitions
