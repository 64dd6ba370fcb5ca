// The depreciation calculator (depreciation_schedule.h).
//
// "SL" straight line: (cost - salvage) / life, the salvage field read as a
// fraction of the cost (1, the default, meaning none). "DB" declining
// balance: rate = 1 - (salvage / cost) ^ (1 / life) applied to the base
// amount, the salvage an amount in whole currency units. "DD" double
// declining balance: twice the straight-line rate, 2 / life, applied to the
// base amount, never taking the book value below the salvage amount. The
// base amount is the book value at the start of the life-year; a month is a
// twelfth of its year.
#include "server/depreciation_schedule.h"

#include "ui/vb.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace depreciation {

namespace {

// An account's terms are the same few texts unit after unit, so each text
// read is kept (a bounded number of them) rather than parsed again.
template <typename Value>
class ReadTexts {
public:
    template <typename Read>
    Value operator()(const QString& text, Read read)
    {
        if (const auto at = m_known.constFind(text); at != m_known.constEnd())
            return *at;
        const Value v = read(text);
        if (m_known.size() >= 64)
            m_known.clear();
        m_known.insert(text, v);
        return v;
    }

private:
    QHash<QString, Value> m_known;
};

db::Currency amount(const QString& text)
{
    thread_local ReadTexts<db::Currency> amounts;
    return amounts(text, [](const QString& t) {
        if (!vb::IsNumeric(t))
            throw vb::VbError(vb::errTypeMismatch, QStringLiteral("Type mismatch"));
        return db::Currency::parse(QString::number(vb::CDbl(t), 'f', 4));
    });
}

[[noreturn]] void divisionByZero() { throw vb::VbError(11, QStringLiteral("Division by zero")); }

// The reason a unit's figures cannot be computed, to follow "The depreciation
// of ... ".
QString problemOf(const std::exception& e, const Terms& terms)
{
    if (dynamic_cast<const SalvageError*>(&e))
        return QString::fromStdString(e.what());
    return QStringLiteral("cannot be computed: the account's life \"%1\" and salvage value \"%2\" give no depreciation "
                          "(%3). Please correct the account's terms.")
        .arg(terms.life, terms.salvage, QString::fromStdString(e.what()));
}

QString schemeOf(const Terms& t)
{
    thread_local ReadTexts<QString> schemes;
    return schemes(t.scheme, [](const QString& text) {
        const QString s = text.trimmed().toUpper();
        return s.isEmpty() ? QStringLiteral("SL") : s;
    });
}

// Whether a field is a number as the program reads numbers, kept per text as
// the amounts are.
bool numeric(const QString& text)
{
    thread_local ReadTexts<bool> known;
    return known(text, [](const QString& t) { return vb::IsNumeric(t); });
}

// Only the declining schemes take a new base, and new figures, each life-year.
bool byBase(const QString& scheme) { return scheme == QLatin1String("DB") || scheme == QLatin1String("DD"); }

db::Currency whole(std::int64_t units) { return db::Currency::fromRaw(units * db::Currency::Scale); }

} // namespace

Figures schemeFigures(const Terms& terms, db::Currency cost, db::Currency base)
{
    const QString scheme = schemeOf(terms);
    db::Currency annual, monthly;
    if (scheme == QLatin1String("SL")) {
        if (!terms.salvage.trimmed().isEmpty())
            amount(terms.salvage); // a field that is no number is a type mismatch here
        const db::Currency life = amount(terms.life.trimmed().isEmpty() ? QStringLiteral("0") : terms.life);
        const db::Currency salvage = accountSalvage(terms, cost);
        if (life == db::Currency())
            divisionByZero();
        annual = (cost - salvage) / life;
        monthly = (cost - salvage) / (life * 12);
        // A salvage field above 1 (an amount, as the declining schemes read
        // it) makes the salvage larger than the cost.
        if (annual < db::Currency())
            throw SalvageError(
                QStringLiteral("cannot be computed: its salvage value %1 is read as a fraction of the cost by the "
                               "straight-line scheme and gives a negative depreciation. Please correct the account's "
                               "salvage value.")
                    .arg(terms.salvage)
                    .toStdString());
    } else if (scheme == QLatin1String("DB") || scheme == QLatin1String("DD")) {
        const std::int32_t salvage = vb::CLng(terms.salvage.trimmed().isEmpty() ? QStringLiteral("0") : terms.salvage);
        const std::int16_t life = vb::CInt(terms.life.trimmed().isEmpty() ? QStringLiteral("0") : terms.life);
        const std::int32_t wholeCost = vb::CLng(cost.toDouble());
        if (life == 0 || (scheme == QLatin1String("DB") && wholeCost == 0))
            divisionByZero();
        if (scheme == QLatin1String("DB")) {
            const double rate = 1.0 - std::pow(double(salvage) / double(wholeCost), 1.0 / double(life));
            if (!std::isfinite(rate))
                throw vb::VbError(5, QStringLiteral("Invalid procedure call or argument"));
            annual = db::Currency::fromDouble(rate * base.toDouble());
        } else {
            // Twice the straight-line rate, never below the salvage amount.
            annual = db::Currency::fromDouble(2.0 / double(life) * base.toDouble());
            const db::Currency room = base - whole(salvage);
            if (annual > room)
                annual = room > db::Currency() ? room : db::Currency();
        }
        monthly = annual / 12;
    } else {
        return {};
    }
    return { annual.rounded(2), monthly.rounded(2) };
}

Figures unitFigures(const Terms& terms, db::Currency cost, db::Currency base, std::optional<db::Currency> storedMonthly)
{
    if (terms.nonDepreciable)
        return {};
    if (storedMonthly && *storedMonthly > db::Currency()) {
        const db::Currency m = storedMonthly->rounded(2);
        // The year the stored month was made from, when it is the scheme's.
        try {
            const Figures byScheme = schemeFigures(terms, cost, base);
            if (byScheme.monthly == m)
                return { byScheme.annual, m };
        } catch (const std::exception&) {
        }
        return { m * 12, m };
    }
    return schemeFigures(terms, cost, base);
}

db::Currency accountSalvage(const Terms& terms, db::Currency cost)
{
    const QString field = terms.salvage.trimmed();
    if (field.isEmpty() || !numeric(field))
        return {};
    if (schemeOf(terms) == QLatin1String("SL")) {
        if (defaultSalvage(terms))
            return {};
        return (amount(field) * cost).rounded(2);
    }
    return whole(vb::CLng(field));
}

bool defaultSalvage(const Terms& terms)
{
    const QString field = terms.salvage.trimmed();
    return schemeOf(terms) == QLatin1String("SL") && numeric(field) && amount(field) == db::Currency::fromWhole(1);
}

db::Currency salvageAmount(const Terms& terms, db::Currency cost, std::optional<db::Currency> storedSalvage)
{
    if (storedSalvage)
        return *storedSalvage;
    return accountSalvage(terms, cost);
}

int lifeMonths(const QString& life)
{
    thread_local ReadTexts<int> lives;
    return lives(life, [](const QString& t) {
        if (!vb::IsNumeric(t))
            return 0;
        const double years = vb::CDbl(t);
        if (years <= 0 || years > 1000)
            return 0;
        return int(vb::CInt(t)) * 12;
    });
}

QString Unit::life() const
{
    const QString own = ownLife.trimmed();
    return vb::IsNumeric(own) && vb::CDbl(own) > 0 ? own : terms.life;
}

db::Currency Schedule::depreciationOfYear(int k) const
{
    return k >= 1 && k <= years() ? yearDepreciation[k - 1] : db::Currency();
}

db::Currency Schedule::bookValueOfYear(int k) const
{
    if (k >= 1 && k <= years())
        return yearBookValue[k - 1];
    return yearBookValue.isEmpty() ? db::Currency() : yearBookValue.last();
}

namespace {

// Where a unit's months lie: its full date, its first life-year's figures (or
// why they cannot be computed), and the months it depreciates, each first of
// a month after the acquisition up to the full date, counted as year * 12 +
// month - 1 (a first of a month is on or before the full date when its month
// is the full date's or earlier). For a unit with an acquisition date.
struct Reach {
    QDate fullDate;
    Figures first;
    QString problem;
    int firstKey = 0; // the month after the acquisition's
    int count = 0;    // none when the figures cannot be computed
    int lastYear = 0; // of the last month; the acquisition year when there is none
};

Reach reachOf(const Unit& unit)
{
    Reach r;
    r.fullDate = unit.storedFullDate.isValid() ? unit.storedFullDate : unit.acquired.addMonths(lifeMonths(unit.life()));
    bool computable = !unit.terms.nonDepreciable;
    try {
        r.first = unitFigures(unit.terms, unit.cost, unit.cost, unit.storedMonthly);
    } catch (const std::exception& e) {
        if (computable)
            r.problem = problemOf(e, unit.terms);
        computable = false;
    }
    r.firstKey = unit.acquired.year() * 12 + unit.acquired.month();
    r.count = computable && r.fullDate.isValid()
                  ? std::max(0, r.fullDate.year() * 12 + r.fullDate.month() - 1 - r.firstKey + 1)
                  : 0;
    r.lastYear = r.count > 0 ? (r.firstKey + r.count - 1) / 12 : unit.acquired.year();
    return r;
}

} // namespace

Span span(const Unit& unit)
{
    if (!unit.acquired.isValid())
        return { 1, QString() };
    // A declining scheme's later life-years take new figures, any of which may
    // fail: its months are walked.
    if (byBase(schemeOf(unit.terms)) && !unit.terms.nonDepreciable) {
        const Schedule s = schedule(unit, Detail::Years);
        return { s.years(), s.problem };
    }
    const Reach r = reachOf(unit);
    return { r.lastYear - unit.acquired.year() + 1, r.problem };
}

Schedule schedule(const Unit& unit, Detail detail)
{
    Schedule s;
    const db::Currency cost = unit.cost;
    s.salvage = salvageAmount(unit.terms, cost, unit.storedSalvage);
    s.depreciable = std::max(db::Currency(), cost - s.salvage);
    s.firstYear = unit.acquired.isValid() ? unit.acquired.year() : 0;
    if (!unit.acquired.isValid()) {
        s.yearDepreciation << db::Currency();
        s.yearBookValue << cost;
        return s;
    }
    const Reach reach = reachOf(unit);
    s.fullDate = reach.fullDate;
    s.first = reach.first;
    s.problem = reach.problem;
    const int firstKey = reach.firstKey, count = reach.count;
    if (detail == Detail::Months)
        s.months.reserve(count);
    // Calendar years from the acquisition year to the last month's year.
    s.yearDepreciation = QVector<db::Currency>(reach.lastYear - s.firstYear + 1);

    // The months in raw currency units: the accumulated stays within 0 and
    // the depreciable amount (never below 0), so neither it, what remains nor
    // a year's sum can overflow; only a life-year's twelfth month is figured
    // as currency (it may).
    std::int64_t accumulated = 0;
    const std::int64_t depreciable = s.depreciable.raw();
    db::Currency* const yearSums = s.yearDepreciation.data();
    Figures figures = s.first;
    // Only the declining schemes take a new base each life-year; the straight line's figures stay.
    const bool newBase = byBase(schemeOf(unit.terms));
    for (int i = 0; i < count; ++i) {
        if (newBase && i > 0 && i % 12 == 0) {
            // A new life-year: its figures from the book value at its start.
            try {
                figures = unitFigures(unit.terms, cost, cost - db::Currency::fromRaw(accumulated), unit.storedMonthly);
            } catch (const std::exception& e) {
                s.problem = problemOf(e, unit.terms);
                figures = {};
            }
        }
        std::int64_t a = i % 12 == 11 ? (figures.annual - figures.monthly * 11).raw() : figures.monthly.raw();
        const std::int64_t remaining = depreciable - accumulated;
        if (i == count - 1)
            a = remaining; // the last month takes what remains
        a = std::clamp(a, std::int64_t(0), remaining);
        accumulated += a;
        db::Currency& year = yearSums[(firstKey + i) / 12 - s.firstYear];
        year = db::Currency::fromRaw(year.raw() + a);
        if (detail == Detail::Months)
            s.months << Month{ QDate((firstKey + i) / 12, (firstKey + i) % 12 + 1, 1), db::Currency::fromRaw(a),
                               db::Currency::fromRaw(accumulated) };
    }
    if (count > 0)
        s.firstMonth = QDate(firstKey / 12, firstKey % 12 + 1, 1);
    s.yearBookValue.reserve(s.yearDepreciation.size());
    db::Currency running;
    for (const db::Currency& d : s.yearDepreciation) {
        running += d;
        s.yearBookValue << cost - running;
    }
    return s;
}

namespace {
QString problemText(const Unit& unit, const QString& problem)
{
    const QString account = unit.account.trimmed().isEmpty() ? QStringLiteral("(none)") : unit.account.trimmed();
    const QString which = unit.propNum.trimmed().isEmpty()
                              ? QStringLiteral("this unit")
                              : QStringLiteral("property number %1").arg(unit.propNum.trimmed());
    return QStringLiteral("%1 (account %2) %3").arg(which, account, problem);
}
} // namespace

void requireComputable(const Unit& unit, const Schedule& s)
{
    if (s.problem.isEmpty())
        return;
    throw FigureError((QStringLiteral("The depreciation of ") + problemText(unit, s.problem)).toStdString());
}

bool ComputableCheck::add(const Unit& unit, const QString& problem)
{
    if (problem.isEmpty())
        return true;
    m_units << problemText(unit, problem);
    return false;
}

namespace {
QString unitsMessage(const QStringList& units)
{
    if (units.isEmpty())
        return {};
    QStringList lines;
    for (const QString& u : units)
        lines << QStringLiteral("The depreciation of ") + u;
    if (lines.size() > 1)
        lines.prepend(QStringLiteral("%1 units cannot be computed; mend each one's account:").arg(lines.size()));
    return lines.join(QLatin1Char('\n'));
}

thread_local SkippedUnits* tCurrentSkipped = nullptr;
} // namespace

QString ComputableCheck::message() const { return unitsMessage(m_units); }

void ComputableCheck::throwIfAny() const
{
    if (m_units.isEmpty())
        return;
    if (tCurrentSkipped) {
        tCurrentSkipped->m_units << m_units;
        return;
    }
    throw FigureError(message().toStdString());
}

SkippedUnits::SkippedUnits() : m_outer(tCurrentSkipped) { tCurrentSkipped = this; }

SkippedUnits::~SkippedUnits() { tCurrentSkipped = m_outer; }

QString SkippedUnits::message() const { return unitsMessage(m_units); }

} // namespace depreciation
