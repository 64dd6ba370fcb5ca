// The depreciation-value and book-value procedures and the rows of the
// schedule reports: each receiving line's yearly figures, by the one
// calculator (depreciation_schedule.h).
#include "server/depreciation_procedures.h"

#include "db/connection.h"
#include "db/cursor.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/procedures.h"
#include "server/depreciation_schedule.h"
#include "server/depreciation_units.h"
#include "ui/vb.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace depreciation {

namespace {

const int kLeastYears = 11;
// Units read a fetch at a time where a schedule draws them through a cursor:
// enough that the round trips cost little, few enough that what a fetch holds
// is small beside a page's rows.
const int kUnitsAFetch = 2048;

QDate dateArgument(const QString& procedure, const QString& text)
{
    const QDate d = vb::CDate(text.trimmed());
    if (!d.isValid())
        throw db::DbError(QStringLiteral("%1: '%2' is not a date (mm/dd/yyyy).").arg(procedure, text));
    return d;
}

QString ordinal(int n)
{
    const int tens = n % 100;
    const char* suffix = (tens >= 11 && tens <= 13) ? "th" : n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
    return QString::number(n) + QLatin1String(suffix);
}

} // namespace

QString periodCovered(const QDate& start, const QDate& end)
{
    const QString mdy = QStringLiteral("MM/dd/yyyy");
    return start.toString(mdy) + QStringLiteral(" - ") + end.toString(mdy);
}

QString yearHeading(int k) { return ordinal(k) + QStringLiteral(" Year "); }

namespace {

// One receiving line: its first columns, its units' count, and the years of
// its unit's schedule (the months summed and not kept). A line is held only
// until its row is made.
struct Line {
    QString caNum;
    QDate received;
    QString itemCode;
    QString desc;
    Schedule schedule;
    qint64 quantity = 1;
    db::Currency cost;
    int years = 0; // the years its schedule spans
};

const QStringList kHeadColumns{ "CANum", "DateReceived", "itemCode", "itemdesc", "Quantity", "UnitCost", "TotalValue",
                                "ScrapValue", "DeprAmount", "StartDate", "EndDate", "DeprMonthly", "DeprYearly" };

// Texts that repeat from line to line (an item's code and description, a
// period covered) kept once and shared by every row that shows them.
class SharedTexts {
public:
    QString operator()(const QString& text)
    {
        const auto at = m_texts.constFind(text);
        if (at != m_texts.constEnd())
            return *at;
        m_texts.insert(text);
        return text;
    }

private:
    QSet<QString> m_texts;
};

QString procedureName(Kind kind)
{
    return kind == Kind::Depreciation ? QStringLiteral("spFA_SearchDepreciationValues") : QStringLiteral("spFA_SearchBookValues");
}

// What makes units one line: receiving report, item, date, cost and stored
// figures (a NULL stored figure apart from every amount).
struct LineKey {
    QString report, item;
    qint64 acquired;
    std::int64_t cost;
    std::optional<std::int64_t> monthly, salvage;
    qint64 fullDate;
    bool operator==(const LineKey&) const = default;
};

size_t qHash(const LineKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.report, k.item, k.acquired, k.cost, k.monthly.value_or(-1), k.monthly.has_value(),
                      k.salvage.value_or(-1), k.salvage.has_value(), k.fullDate);
}

// A receiving line is complete once no later unit can join it: when the
// receiving report changes (the rows come in its order, the units without a
// report first, NULL before blank on both engines). `done` takes each
// complete line with its place among the lines (0, 1, ... in order of their
// first unit, which is the order they complete in).
using LineDone = std::function<void(int place, Line& line)>;

// The statement of the search and its values; no statement when the account
// is blank (nothing is found).
struct Search {
    QString sql;
    QVariantList values;
};

// The search (mode, account, receiving report, first and last date),
// checked as the procedure of `kind` reports them.
Search searchOf(Kind kind, const QStringList& args)
{
    const QString name = procedureName(kind);
    const QString mode = args.value(0).trimmed();
    const QString account = args.value(1).trimmed();
    if (mode != QLatin1String("1") && mode != QLatin1String("2"))
        throw db::DbError(QStringLiteral("%1: '%2' is not a search mode (1 by receiving report, 2 by acquisition dates).")
                              .arg(name, mode));
    QString where;
    QVariantList values{ account };
    if (mode == QLatin1String("1")) {
        where = QStringLiteral(" AND TRIM(a.CANum) = ?");
        values << args.value(2).trimmed();
    } else {
        const QDate from = dateArgument(name, args.value(3)), to = dateArgument(name, args.value(4));
        where = QStringLiteral(" AND a.DateAcquired >= ? AND a.DateAcquired <= ?");
        values << from << to;
    }
    if (account.isEmpty())
        return {};
    // NULLs placed explicitly, the same on both engines (each sorts them at
    // its own end): the units of a line come together, those without a
    // receiving report first.
    return { QStringLiteral("SELECT a.CANum AS CANum, a.ItemID AS ItemID, m.Item AS Item, %1 FROM tbFAAssetManager a %2 "
                            "WHERE COALESCE(a.Posted, 0) = 1 AND COALESCE(a.Cancelled, 0) = 0 AND %3 = ?%4 "
                            "ORDER BY CASE WHEN a.CANum IS NULL THEN 0 ELSE 1 END, TRIM(a.CANum), "
                            "CASE WHEN a.DateAcquired IS NULL THEN 0 ELSE 1 END, a.DateAcquired, "
                            "CASE WHEN a.ItemID IS NULL THEN 0 ELSE 1 END, a.ItemID, a.RecordNumber")
                 .arg(unitColumns(), unitJoins(), unitAccount(), where),
             values };
}

// The search's units made into receiving lines as the engine steps them,
// never held together: each line goes to `done` once complete.
class LineReader : public db::RowSink {
public:
    // With `enough` the reader is for a count of the lines and their years:
    // the lines carry no texts, and a line's schedule is worked out only when
    // it spans more years than *enough (a line that does not can change no
    // count of years; it has its span alone).
    LineReader(Kind k, LineDone d, const int* enough = nullptr) : m_kind(k), m_done(std::move(d)), m_enough(enough) {}
    // The lines made so far.
    int count() const { return m_count; }
    // The first error of a row, thrown once the engine has stopped.
    void rethrow() const
    {
        if (m_error)
            std::rethrow_exception(m_error);
    }
    // The units whose figures cannot be computed, all named at the end.
    ComputableCheck computable;

    void begin(const QStringList& columns) override { m_names = columns; }
    void row(const db::TextCell* row, int count) override
    {
        if (m_error)
            return;
        // The cells are read as the line asks for them (a count asks for fewer).
        m_row = row;
        m_rowCells = count;
        try {
            add();
        } catch (...) {
            m_error = std::current_exception();
        }
        m_row = nullptr;
    }
    void end() override
    {
        if (m_error)
            return;
        try {
            finish(m_unreported);
            finish(m_reported);
        } catch (...) {
            m_error = std::current_exception();
        }
    }

private:
    // Units alike in receiving report, item, date, cost and stored figures
    // are one line. The rows come in order of the receiving report, so the
    // lines of one report are all that need looking up; those without a
    // report (NULL and blank, which sort apart) are kept until the first
    // report's unit.
    struct Open {
        int place;
        Line line;
        LineKey key;
    };
    // A report's few lines are found by looking through them; past this
    // many they are looked up by their key.
    static constexpr size_t kScanned = 8;
    Kind m_kind;
    LineDone m_done;
    const int* m_enough; // counting: see the constructor
    QStringList m_names;
    QHash<QString, int> m_columnOfName; // as asked, looked up once
    const db::TextCell* m_row = nullptr; // the row being read, during row()
    int m_rowCells = 0;
    std::vector<Open> m_reported, m_unreported;
    QHash<LineKey, int> m_lineOf, m_unreportedOf; // -> index in m_reported / m_unreported
    QString m_report;
    int m_count = 0;
    SharedTexts m_shared;
    std::exception_ptr m_error;

    // The cell of the row being read in column `name`, as a text (null when NULL or no such column).
    QVariant cell(const QString& name)
    {
        const int i = columnOf(name);
        if (i < 0 || i >= m_rowCells || m_row[i].null)
            return QVariant();
        return QVariant(QString::fromUtf8(m_row[i].data, m_row[i].size));
    }
    // Column names as either engine spells them (PostgreSQL folds them to lower case).
    int columnOf(const QString& name)
    {
        const auto at = m_columnOfName.constFind(name);
        if (at != m_columnOfName.constEnd())
            return *at;
        int found = -1;
        for (int i = 0; i < m_names.size() && found < 0; ++i)
            if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
                found = i;
        m_columnOfName.insert(name, found);
        return found;
    }
    // The open line of `key`, if any: looked through while there are few,
    // else looked up in `index`.
    static Open* openLine(std::vector<Open>& open, const QHash<LineKey, int>& index, const LineKey& key)
    {
        if (open.size() <= kScanned) {
            for (Open& o : open)
                if (o.key == key)
                    return &o;
            return nullptr;
        }
        const auto at = index.constFind(key);
        return at == index.constEnd() ? nullptr : &open[size_t(*at)];
    }
    void finish(std::vector<Open>& open)
    {
        for (Open& o : open)
            m_done(o.place, o.line);
        open.clear();
    }
    void add()
    {
        const auto value = [&](const QString& name) { return cell(name); };
        const auto f = [&](const QString& name) { return db::Field(QString(), value(name)); };
        const Unit u = unitOf(value);
        const db::Field caField = f(QStringLiteral("CANum")), itemField = f(QStringLiteral("ItemID"));
        const QString caNum = caField.text().trimmed();
        if (caNum != m_report) {
            finish(m_unreported); // they come first: none follows a report's unit
            finish(m_reported);
            m_lineOf.clear(); // nothing to free while a report had few lines
            m_unreportedOf.clear();
            m_report = caNum;
        }
        const bool unreportedLine = caNum.isEmpty();
        QHash<LineKey, int>& lineOfReport = unreportedLine ? m_unreportedOf : m_lineOf;
        std::vector<Open>& open = unreportedLine ? m_unreported : m_reported;
        const db::Field monthly = f(QStringLiteral("DepreMonthly"));
        const LineKey key{ caNum,
                           itemField.text().trimmed(),
                           u.acquired.toJulianDay(),
                           u.cost.raw(),
                           monthly.isNull() ? std::nullopt : std::optional(monthly.toCurrency().raw()),
                           u.storedSalvage ? std::optional(u.storedSalvage->raw()) : std::nullopt,
                           u.storedFullDate.toJulianDay() };
        if (Open* same = openLine(open, lineOfReport, key)) {
            ++same->line.quantity;
            return;
        }
        Line line{ QString(), u.acquired, QString(), QString(), {}, 1, u.cost };
        if (m_enough) {
            const Span spanned = span(u);
            if (!computable.add(u, spanned.problem))
                return;
            line.years = spanned.years;
            if (line.years > *m_enough)
                line.schedule = schedule(u, Detail::Years);
        } else {
            line.schedule = schedule(u, Detail::Years);
            if (!computable.add(u, line.schedule))
                return;
            line.years = line.schedule.years();
        }
        if (!m_enough) {
            QString desc = f(QStringLiteral("Item")).text();
            desc.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            line.caNum = caField.text();
            line.itemCode = m_shared(itemField.text());
            line.desc = m_shared(desc);
        }
        if (m_kind == Kind::Depreciation)
            line.schedule.yearBookValue = {}; // only the book values read them
        open.push_back(Open{ m_count++, std::move(line), key });
        if (open.size() > kScanned) {
            if (lineOfReport.isEmpty())
                for (size_t i = 0; i < open.size(); ++i)
                    lineOfReport.insert(open[i].key, int(i));
            else
                lineOfReport.insert(key, int(open.size() - 1));
        }
    }
};

// Every line of the search to `done`, the units read as the engine steps
// them; returns how many lines there are. The units that cannot be computed
// are named as ComputableCheck::throwIfAny names them.
int readLines(db::Connection& c, Kind kind, const Search& search, const LineDone& done)
{
    if (search.sql.isEmpty())
        return 0;
    LineReader reader(kind, done);
    c.readTexts(search.sql, search.values, reader);
    reader.rethrow();
    reader.computable.throwIfAny();
    return reader.count();
}

db::Currency yearFigure(Kind kind, const Schedule& s, int k)
{
    return kind == Kind::Depreciation ? s.depreciationOfYear(k) : s.bookValueOfYear(k);
}

// The rows of the lines as they complete, held as plain values: a row's
// texts, its days, and its amounts already times its count (so an amount
// out of range fails while the rows are read, not while they print). A row
// holds the years its schedule has and at least `least`; the rows are read
// with `years` year columns once all are in (setYears). A year past a row's
// figures is its last figure (no depreciation, the last book value), so a
// row is filled out from its own end. Each row is made into values only as
// it is read, and the rows a report has printed are freed (release).
class Rows : public db::RowMaker {
public:
    Rows(Kind kind, bool period, int least) : m_kind(kind), m_period(period), m_least(least) {}
    void add(int place, const Line& l)
    {
        const Schedule& s = l.schedule;
        const qint64 q = l.quantity;
        const int years = std::max(m_least, s.years());
        Compact row{ textOf(l.itemCode),
                     textOf(l.desc),
                     q,
                     { l.cost.raw(), (l.cost * q).raw(), (s.salvage * q).raw(), (s.depreciable * q).raw(),
                       (s.first.monthly * q).raw(), (s.first.annual * q).raw() },
                     dayOf(l.received),
                     dayOf(s.firstMonth),
                     dayOf(s.fullDate),
                     0,
                     -1,
                     nullptr };
        // The years as runs of equal figures (a straight line's middle years are one run).
        std::vector<Run> runs;
        for (int k = 1; k <= years; ++k) {
            const std::int64_t v = (yearFigure(m_kind, s, k) * q).raw();
            if (runs.empty() || runs.back().figure != v)
                runs.push_back(Run{ v, 0 });
            ++runs.back().years;
        }
        // One block: the runs, then the receiving report's number.
        row.runCount = qint32(runs.size());
        row.caNumLength = l.caNum.isNull() ? -1 : qint32(l.caNum.size());
        const size_t bytes = runs.size() * sizeof(Run) + size_t(std::max(row.caNumLength, 0)) * sizeof(QChar);
        row.block = std::make_unique<std::uint64_t[]>((bytes + 7) / 8);
        std::memcpy(row.block.get(), runs.data(), runs.size() * sizeof(Run));
        if (row.caNumLength > 0)
            std::memcpy(reinterpret_cast<char*>(row.block.get()) + runs.size() * sizeof(Run), l.caNum.constData(),
                        size_t(row.caNumLength) * sizeof(QChar));
        const size_t at = size_t(place - m_released);
        if (at >= m_rows.size())
            m_rows.resize(at + 1);
        m_rows[at] = std::move(row);
    }
    void setYears(int years) { m_years = years; }
    // The rows still to come are drawn from `more` as they are read: it adds
    // the next lines it reads and returns false once there are none; there
    // are `count` in all.
    void drawFrom(int count, std::function<bool()> more)
    {
        m_expected = count;
        m_more = std::move(more);
    }
    int count() const override { return m_expected >= 0 ? m_expected : m_released + int(m_rows.size()); }
    // The row up to DeprYearly, the period covered where the schedule shows
    // it, then the years.
    QVariantList row(int index) const override
    {
        if (index < m_released)
            throw db::DbError(QStringLiteral("row %1 of the schedule was read after it was printed").arg(index + 1));
        const_cast<Rows*>(this)->drawTo(index);
        if (index >= count() || size_t(index - m_released) >= m_rows.size())
            throw db::DbError(QStringLiteral("the schedule has no row %1").arg(index + 1));
        const Compact& r = m_rows[size_t(index - m_released)];
        const auto amount = [](std::int64_t raw) { return QVariant(db::Currency::fromRaw(raw).toDouble()); };
        const auto date = [](qint32 day) {
            const QDate d = dateOf(day);
            return d.isValid() ? QVariant(d) : QVariant();
        };
        QVariantList row;
        row.reserve(kHeadColumns.size() + (m_period ? 1 : 0) + m_years);
        row << r.caNum() << date(r.received) << m_texts[r.itemCode] << m_texts[r.desc] << r.quantity << amount(r.amounts[0])
            << amount(r.amounts[1]) << amount(r.amounts[2]) << amount(r.amounts[3]) << date(r.firstMonth)
            << date(r.fullDate) << amount(r.amounts[4]) << amount(r.amounts[5]);
        if (m_period)
            row << periodCovered(dateOf(r.firstMonth), dateOf(r.fullDate));
        int k = 0;
        const Run* runs = r.runs();
        for (int i = 0; i < r.runCount && k < m_years; ++i) {
            const QVariant figure = amount(runs[i].figure);
            for (int n = 0; n < runs[i].years && k < m_years; ++n, ++k)
                row << figure;
        }
        for (; k < m_years; ++k)
            row << (m_kind == Kind::Depreciation ? QVariant(0.0) : row.last());
        return row;
    }
    void release(int before) override
    {
        for (; m_released < before && !m_rows.empty(); ++m_released)
            m_rows.pop_front();
    }

private:
    // Draws lines until row `index` is made, or none are left.
    void drawTo(int index)
    {
        while (m_more && size_t(index - m_released) >= m_rows.size()) {
            if (m_more())
                continue;
            m_more = nullptr;
            // One snapshot gives the same lines to the count and the rows.
            if (m_released + int(m_rows.size()) != m_expected)
                throw db::DbError(QStringLiteral("the schedule's lines changed while they were read (%1 counted, %2 read)")
                                      .arg(m_expected)
                                      .arg(m_released + int(m_rows.size())));
        }
    }
    // Years in a row of the same figure.
    struct Run {
        std::int64_t figure = 0;
        int years = 0;
    };
    // A date as its Julian day, kNoDay when invalid; Julian days of real dates fit 32 bits.
    static constexpr qint32 kNoDay = std::numeric_limits<qint32>::min();
    static qint32 dayOf(const QDate& d) { return d.isValid() ? qint32(d.toJulianDay()) : kNoDay; }
    static QDate dateOf(qint32 day) { return day == kNoDay ? QDate() : QDate::fromJulianDay(day); }
    // A text that repeats from row to row (an item's code and description), kept once.
    qint32 textOf(const QString& text)
    {
        const auto at = m_textIndex.constFind(text);
        if (at != m_textIndex.constEnd())
            return *at;
        m_texts << text;
        m_textIndex.insert(text, qint32(m_texts.size() - 1));
        return qint32(m_texts.size() - 1);
    }
    struct Compact {
        qint32 itemCode = 0, desc = 0; // in m_texts
        qint64 quantity = 0;
        // UnitCost, TotalValue, ScrapValue, DeprAmount, DeprMonthly, DeprYearly
        std::array<std::int64_t, 6> amounts{};
        qint32 received = kNoDay, firstMonth = kNoDay, fullDate = kNoDay; // dayOf
        qint32 runCount = 0;
        qint32 caNumLength = -1; // -1: none (NULL)
        // Its years' figures, run by run (runCount), then its receiving
        // report's number (caNumLength UTF-16 units): one allocation a row.
        std::unique_ptr<std::uint64_t[]> block;
        const Run* runs() const { return reinterpret_cast<const Run*>(block.get()); }
        QString caNum() const
        {
            if (caNumLength < 0)
                return QString();
            return QString(reinterpret_cast<const QChar*>(reinterpret_cast<const char*>(block.get()) + runCount * sizeof(Run)),
                           caNumLength);
        }
    };
    Kind m_kind;
    bool m_period;
    int m_least;
    int m_years = 0;
    int m_released = 0;                   // the rows freed, from the first
    int m_expected = -1;                  // rows drawn as read: how many there are
    std::function<bool()> m_more;         // draws the next lines; empty once all are in
    QVector<QString> m_texts;
    QHash<QString, qint32> m_textIndex;
    // In blocks, never moved as they grow (no second copy while they do).
    std::deque<Compact> m_rows;           // by the line's place, from the first not released
};

} // namespace

db::Recordset searchFigures(db::Connection& c, Kind kind, const QStringList& args)
{
    int years = kLeastYears;
    auto rows = std::make_shared<Rows>(kind, false, kLeastYears);
    readLines(c, kind, searchOf(kind, args), [&](int place, Line& l) {
        years = std::max(years, l.schedule.years());
        rows->add(place, l);
        l = Line(); // its row holds what it showed
    });
    rows->setYears(years);
    QStringList columns = kHeadColumns;
    for (int k = 1; k <= years; ++k)
        columns << QStringLiteral("D_%1Year").arg(k);
    return db::Recordset::fromMaker(columns, std::move(rows));
}

db::Recordset scheduleRows(db::Connection& c, Kind kind, const QString& account, const QDate& from, const QDate& to)
{
    // As many year columns as the rows need, and never fewer than the life and one.
    const db::Recordset life = c.query(QStringLiteral("SELECT Life FROM tbFACategory WHERE CategoryID = ?"), { account.trimmed() });
    const int least = life.eof() ? 1 : lifeMonths(life.field(QStringLiteral("Life")).text()) / 12 + 1;
    int need = least;
    int available = kLeastYears;
    const auto countYears = [&](const Line& l) {
        available = std::max(available, l.years);
        // The last year whose figure changes: depreciation past it is 0, the book value stays.
        db::Currency before = kind == Kind::Depreciation ? db::Currency() : l.cost;
        for (int k = 1; k <= l.schedule.years(); ++k) {
            const db::Currency v = yearFigure(kind, l.schedule, k);
            if (kind == Kind::Depreciation ? v != db::Currency() : v != before)
                need = std::max(need, k);
            before = v;
        }
    };
    // The period covered as the grid shows it, then the years.
    auto rows = std::make_shared<Rows>(kind, true, least);
    const QString mdy = QStringLiteral("MM/dd/yyyy");
    const Search search = searchOf(kind, { QStringLiteral("2"), account, QString(), from.toString(mdy), to.toString(mdy) });
    if (search.sql.isEmpty() || !db::SnapshotRead::openOn(c)) {
        readLines(c, kind, search, [&](int place, Line& l) {
            countYears(l);
            rows->add(place, l);
            l = Line(); // its row holds what it showed
        });
    } else {
        // In a snapshot read the lines are read twice: once for their count
        // and years, then again as the report draws its rows, so that only
        // the rows not yet printed are held. One cursor: its rows again.
        auto cursor = std::make_shared<db::RowCursor>(c, search.sql, search.values);
        // A line's schedule is worked out only when it spans more years than are needed so far.
        LineReader counter(kind, [&](int, Line& l) { countYears(l); }, &need);
        while (cursor->fetch(kUnitsAFetch, counter))
            counter.rethrow();
        counter.rethrow();
        counter.computable.throwIfAny();
        const int count = counter.count();
        cursor->rewind();
        auto reader = std::make_shared<LineReader>(kind, [made = rows.get()](int place, Line& l) {
            made->add(place, l);
            l = Line();
        });
        rows->drawFrom(count, [cursor, reader] {
            const bool more = cursor->fetch(kUnitsAFetch, *reader);
            reader->rethrow();
            return more;
        });
    }
    need = std::min(need, available);
    rows->setYears(need);
    QStringList columns = kHeadColumns;
    columns << QStringLiteral("PeriodCovered");
    for (int k = 1; k <= need; ++k)
        columns << QStringLiteral("D_%1Year").arg(k);
    return db::Recordset::fromMaker(columns, std::move(rows));
}

namespace {

db::Procedure procedureOf(Kind kind)
{
    return [kind](db::Connection& c, const db::ProcArgs& a) {
        QStringList args;
        for (int i = 0; i < 5; ++i)
            args << a.text(i);
        return searchFigures(c, kind, args);
    };
}

db::ProcedureRegistrar depreciationValues("spFA_SearchDepreciationValues", procedureOf(Kind::Depreciation));
db::ProcedureRegistrar bookValues("spFA_SearchBookValues", procedureOf(Kind::BookValue));

// The schedule reports' rows (account, first and last acquisition date),
// read by the report files as a procedure body: the same figures the grid
// windows show, for the window's print, the command line and the benchmark.
QDate dateValue(const QString& procedure, const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString t = v.toString().trimmed();
    const QDate iso = QDate::fromString(t, Qt::ISODate);
    return iso.isValid() ? iso : dateArgument(procedure, t);
}

db::Procedure scheduleOf(Kind kind, const QString& name)
{
    return [kind, name](db::Connection& c, const db::ProcArgs& a) {
        // A unit that cannot be computed is left out of the schedule and
        // named with the rows, for the report to say so.
        const SkippedUnits left;
        db::Recordset rs = scheduleRows(c, kind, a.text(0), dateValue(name, a.value(1)), dateValue(name, a.value(2)));
        if (const QString units = left.message(); !units.isEmpty())
            rs.addNote(QStringLiteral("These units are not printed:\n") + units);
        return rs;
    };
}

db::ProcedureRegistrar depreciationSchedule("spFA_ReportDepreciationSchedule",
                                            scheduleOf(Kind::Depreciation, QStringLiteral("spFA_ReportDepreciationSchedule")));
db::ProcedureRegistrar bookValueSchedule("spFA_ReportBookValueSchedule",
                                         scheduleOf(Kind::BookValue, QStringLiteral("spFA_ReportBookValueSchedule")));

} // namespace

} // namespace depreciation
