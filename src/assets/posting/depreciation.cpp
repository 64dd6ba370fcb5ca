#include "assets/posting/depreciation.h"

#include "db/currency.h"
#include "server/depreciation_units.h"
#include "ui/vb.h"

#include <QDate>
#include <QLineEdit>
#include <algorithm>

namespace posting {

namespace {

QDate dateOf(const QString& text)
{
    const QDate d = vb::CDate(text);
    if (!d.isValid())
        throw vb::VbError(vb::errTypeMismatch, QStringLiteral("Type mismatch"));
    return d;
}

// An amount rounded to two decimals (halves away from zero, as the runtime's
// Format rounds), written without grouping or trailing zeros.
QString amountText(db::Currency value)
{
    return value.rounded(2).toPlainString();
}

} // namespace

QString proposedSalvage(const depreciation::Terms& account, const QString& unitCost)
{
    // The account's salvage as the calculator reads it (empty or 1 of a
    // straight line: none).
    try {
        const db::Currency amount = depreciation::accountSalvage(account, db::Currency::parse(unitCost));
        return amount > db::Currency() ? amountText(amount) : QString();
    } catch (const std::exception&) {
        return {};
    }
}

db::Currency monthlyFigure(db::Currency cost, db::Currency salvage, db::Currency life)
{
    return (cost - salvage).dividedBy(life * 12, 2, false);
}

int monthsBetween(const QDate& from, const QDate& to)
{
    return (to.year() - from.year()) * 12 + (to.month() - from.month());
}

void computeDepreciation(const DepreciationFields& f, const depreciation::Unit& unit, const QString& unitCost,
                         const QString& dateAcquired, const QString& serverDate, const QString& serverDate2)
{
    // In fixed point throughout; a text that is no number is a type mismatch,
    // as the runtime's conversion gives.
    const auto number = [](const QString& text) {
        try {
            return db::Currency::parse(text); // a blank is no number either
        } catch (const db::AmountError&) {
            throw vb::VbError(vb::errTypeMismatch, QStringLiteral("Type mismatch"));
        }
    };
    const db::Currency life = number(f.life->text());
    if (life == db::Currency())
        return;
    const qint64 years = life.roundedHalfEven(0).wholePart();
    const std::int16_t lifeMonths = static_cast<std::int16_t>(years * 12);
    if (years * 12 != lifeMonths)
        throw vb::VbError(vb::errOverflow, QStringLiteral("Overflow"));
    f.lifeMonths->setText(QString::number(lifeMonths));
    if (f.salvage->text().isEmpty())
        f.salvage->setText(QStringLiteral("0"));
    const QDate acquired = dateOf(dateAcquired);
    const QDate full = acquired.addMonths(lifeMonths);
    f.dateFullyDepreciated->setText(full.toString(QStringLiteral("MM/dd/yyyy")));
    f.remainingLifeMonths->setText(QString::number(monthsBetween(dateOf(serverDate2), full)));

    const db::Currency cost = number(unitCost);
    const db::Currency salvage = number(f.salvage->text());
    f.monthly->setText(amountText(monthlyFigure(cost, salvage, life)));

    // The posted unit as the register will hold it: this monthly figure,
    // salvage, life and full-depreciation date.
    depreciation::Unit u = unit;
    u.cost = cost;
    u.acquired = acquired;
    u.storedSalvage = salvage;
    const db::Currency monthly = db::Currency::parse(f.monthly->text());
    u.storedMonthly.reset();
    if (monthly > db::Currency())
        u.storedMonthly = monthly;
    u.storedFullDate = QDate();
    u.ownLife = f.life->text().trimmed();
    const depreciation::Schedule s = depreciation::schedule(u);
    depreciation::requireComputable(u, s);
    const db::Currency accumulated = depreciation::accumulatedBy(s, dateOf(serverDate));
    f.accumulated->setText(amountText(accumulated));
    f.remainingValue->setText(QString::number((u.cost - accumulated).roundedHalfEven(0).wholePart()));
}

} // namespace posting
