#include "assets/posting/depreciation.h"

#include "db/currency.h"
#include "server/depreciation_units.h"
#include "ui/vb.h"

#include <QDate>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace posting {

namespace {

QDate dateOf(const QString& text)
{
    const QDate d = vb::CDate(text);
    if (!d.isValid())
        throw vb::VbError(vb::errTypeMismatch, QStringLiteral("Type mismatch"));
    return d;
}

// An amount formatted with two decimals and grouping, taken back as a
// currency value and written without grouping or trailing zeros.
QString amountText(double value)
{
    QString t = db::Currency::parse(vb::FormatNumber(value, 2, true)).toString(2);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

double roundHalfEven(double v)
{
    const double r = std::nearbyint(v); // the default rounding mode rounds halves to even
    return r;
}

} // namespace

QString proposedSalvage(const depreciation::Terms& account, const QString& unitCost)
{
    try {
        const QString given = account.salvage.trimmed();
        if (given.isEmpty())
            return {};
        const db::Currency salvage = db::Currency::parse(given);
        const QString scheme = account.scheme.trimmed().toUpper();
        const db::Currency amount = scheme.isEmpty() || scheme == QLatin1String("SL")
                                        ? (db::Currency::parse(unitCost) * salvage).roundedHalfEven(2)
                                        : salvage;
        return amount > db::Currency() ? amountText(amount.toDouble()) : QString();
    } catch (const std::exception&) {
        return {};
    }
}

int monthsBetween(const QDate& from, const QDate& to)
{
    return (to.year() - from.year()) * 12 + (to.month() - from.month());
}

void computeDepreciation(const DepreciationFields& f, const depreciation::Unit& unit, const QString& unitCost,
                         const QString& dateAcquired, const QString& serverDate, const QString& serverDate2)
{
    const double life = vb::CDbl(f.life->text());
    if (life == 0)
        return;
    const std::int16_t lifeMonths = static_cast<std::int16_t>(vb::CInt(life) * 12);
    if (vb::CInt(life) * 12 != lifeMonths)
        throw vb::VbError(vb::errOverflow, QStringLiteral("Overflow"));
    f.lifeMonths->setText(QString::number(lifeMonths));
    if (f.salvage->text().isEmpty())
        f.salvage->setText(QStringLiteral("0"));
    const QDate acquired = dateOf(dateAcquired);
    const QDate full = acquired.addMonths(lifeMonths);
    f.dateFullyDepreciated->setText(full.toString(QStringLiteral("MM/dd/yyyy")));
    f.remainingLifeMonths->setText(QString::number(monthsBetween(dateOf(serverDate2), full)));

    const double cost = vb::CDbl(unitCost);
    const double salvage = vb::CDbl(f.salvage->text());
    f.monthly->setText(amountText((cost - salvage) / life / 12.0));

    // The posted unit as the register will hold it: this monthly figure,
    // salvage, life and full-depreciation date.
    depreciation::Unit u = unit;
    u.cost = db::Currency::fromDouble(cost);
    u.acquired = acquired;
    u.storedSalvage = db::Currency::fromDouble(salvage);
    const db::Currency monthly = db::Currency::parse(f.monthly->text());
    u.storedMonthly.reset();
    if (monthly > db::Currency())
        u.storedMonthly = monthly;
    u.storedFullDate = QDate();
    u.ownLife = f.life->text().trimmed();
    const depreciation::Schedule s = depreciation::schedule(u);
    depreciation::requireComputable(u, s);
    const db::Currency accumulated = depreciation::accumulatedBy(s, dateOf(serverDate));
    f.accumulated->setText(amountText(accumulated.toDouble()));
    f.remainingValue->setText(QString::number(roundHalfEven((u.cost - accumulated).toDouble()), 'f', 0));
}

} // namespace posting
