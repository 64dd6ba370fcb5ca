#pragma once
// The one depreciation calculator of the program: one year's and one month's
// figure of a unit by the scheme of its account, and the unit's schedule
// month by month and calendar year by calendar year. GetDepreciation, the
// depreciation and book-value procedures and every report that walks months
// use it, so each figure agrees to the cent wherever it is printed.
// docs/numbers.md gives the rules and a worked example.
#include "db/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>
#include <stdexcept>

namespace depreciation {

// The straight-line scheme reading a salvage field above 1 (an amount) as a
// fraction: the depreciation would be negative. what() is the reason, to
// follow "The depreciation of account X ".
class SalvageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A unit whose figures cannot be computed by its account's terms, named by
// its property number and account (requireComputable).
class FigureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An account's terms as tbFACategory keeps them, texts as stored.
struct Terms {
    QString scheme;              // DepRMode of the unit's item's account: "SL", "DB", "DD"; empty reads "SL"
    QString life;                // Life, years
    QString salvage;             // Salval: a fraction of the cost for "SL", an amount for "DB" and "DD"
    bool nonDepreciable = false; // NonDepreciable: nothing is ever depreciated
};

struct Figures {
    db::Currency annual;         // "A": one life-year, rounded to the cent
    db::Currency monthly;        // "M": one month, rounded to the cent
};

// The year's and the month's figure by the scheme alone, from the book value
// at the start of the life-year (`base`; the cost in the first year). Throws
// the error the user is shown (vb::VbError "Division by zero", "Type
// mismatch", or the salvage message of the straight-line scheme). An unknown
// scheme gives 0.
Figures schemeFigures(const Terms& terms, db::Currency cost, db::Currency base);

// The figures of a unit: 0 for a non-depreciable account; a stored monthly
// figure above 0 stands as the month, and its year is the scheme's year when
// that year's month, rounded, is the stored figure (the figure was made from
// it), else twelve times the stored figure; without one, the scheme's.
// Throws as schemeFigures does.
Figures unitFigures(const Terms& terms, db::Currency cost, db::Currency base, std::optional<db::Currency> storedMonthly);

// The one reading of an account's salvage field for a unit of `cost`, to the
// cent: for "SL" a fraction of the cost, empty or 1 meaning none; for "DB"
// and "DD" an amount in whole currency units, empty meaning none. A field
// that is no number gives none. The acknowledgement's proposal and the
// calculator both read it here.
db::Currency accountSalvage(const Terms& terms, db::Currency cost);

// Whether the account's salvage field is the straight line's old default 1,
// which means no salvage (the account window shows it empty).
bool defaultSalvage(const Terms& terms);

// The salvage amount of a unit: the stored one, else the account's
// (accountSalvage).
db::Currency salvageAmount(const Terms& terms, db::Currency cost, std::optional<db::Currency> storedSalvage);

// The life in whole months (the life's years, rounded as the posting rounds
// them, times 12); 0 when the life is no number.
int lifeMonths(const QString& life);

// A unit as the register keeps it.
struct Unit {
    db::Currency cost;
    QDate acquired;
    Terms terms;
    std::optional<db::Currency> storedMonthly;  // DepreMonthly when above 0
    std::optional<db::Currency> storedSalvage;  // SalvageValue when not NULL
    QDate storedFullDate;                       // DateFullDepre when set
    QString ownLife;                            // the register row's Life, the life given at posting
    QString propNum;                            // for messages: the unit's property number
    QString account;                            // and the account whose terms it takes
    // The unit's life in years: its own when above 0, else its account's.
    QString life() const;
};

struct Month {
    QDate date;                  // the first of the month
    db::Currency amount;
    db::Currency accumulated;    // up to and with this month
};

struct Schedule {
    Figures first;               // the first life-year's figures (0 when they cannot be computed)
    db::Currency salvage;
    db::Currency depreciable;    // cost less salvage, never below 0
    QDate firstMonth;            // the first month depreciated (invalid when none)
    QDate fullDate;              // the full-depreciation date
    QVector<Month> months;
    int firstYear = 0;           // the acquisition year: year k is firstYear + k - 1
    QVector<db::Currency> yearDepreciation; // per calendar year from the acquisition year
    QVector<db::Currency> yearBookValue;    // cost less accumulated at each year's end
    QString problem;             // why the figures cannot be computed (to follow "The depreciation of ... "); empty when they can
    int years() const { return int(yearDepreciation.size()); }
    // Year k (1-based) past the schedule: no depreciation, the last book value.
    db::Currency depreciationOfYear(int k) const;
    db::Currency bookValueOfYear(int k) const;
};

// The months fall on each first of a month after the acquisition up to the
// full-depreciation date (stored, else the acquisition plus the months of the
// unit's life). Each month is M, a life-year's twelfth month A - 11 x M; the
// accumulated never passes cost less salvage, and the last month takes what
// remains. The figures are recomputed at the start of each life-year from the
// book value. A unit whose figures cannot be computed depreciates nothing and
// says why in `problem`.
// With Detail::Years the months are summed into the years as they are made
// and not kept (`months` stays empty): the same figures, for a caller that
// reads only the years.
enum class Detail { Months, Years };
Schedule schedule(const Unit& unit, Detail detail = Detail::Months);

// How many calendar years a unit's schedule spans and why its figures cannot
// be computed (Schedule::years() and Schedule::problem), for a caller that
// needs no figures. The straight line's are found without walking the
// months; a declining scheme's are walked, as any of its life-years may fail.
struct Span {
    int years = 1;
    QString problem;
};
Span span(const Unit& unit);

// Throws FigureError naming the unit, its account and the reason when the
// schedule's figures could not be computed. Every writer and report of
// figures calls it, so that a misconfigured account is named, never printed
// as zeros.
void requireComputable(const Unit& unit, const Schedule& s);

// The same test over many units (a monthly run, a schedule): every unit that
// cannot be computed is kept, and message() names them all in one text
// (throwIfAny throws it as a FigureError), so that one misconfigured unit
// does not hide the others.
class ComputableCheck {
public:
    // False (and the unit kept) when the unit's figures cannot be computed.
    bool add(const Unit& unit, const Schedule& s) { return add(unit, s.problem); }
    bool add(const Unit& unit, const QString& problem);
    // Every unit kept and why, one line each; empty when there is none.
    QString message() const;
    void throwIfAny() const;

private:
    QStringList m_units;
};

// While one lives on the thread, ComputableCheck::throwIfAny keeps its units
// here in place of throwing: a list or schedule then shows the units that can
// be computed, and its window names the others after, in one message.
class SkippedUnits {
public:
    SkippedUnits();
    ~SkippedUnits();
    SkippedUnits(const SkippedUnits&) = delete;
    SkippedUnits& operator=(const SkippedUnits&) = delete;
    // Every unit kept and why, as ComputableCheck::message gives them; empty when there is none.
    QString message() const;

private:
    friend class ComputableCheck;
    QStringList m_units;
    SkippedUnits* m_outer;
};

} // namespace depreciation
