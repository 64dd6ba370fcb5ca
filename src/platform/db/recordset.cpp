#include "db/recordset.h"

#include "db/connection.h"
#include "db/dates.h"
#include "db/dberror.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>

namespace db {

namespace {
// Up to this many columns a name is found by comparing the names in turn.
constexpr int kScannedColumns = 12;

// A column's name as the index keys it: equal to another without regard to
// case, hashed on its case-folded letters, so that a name is found without a
// lower-case copy of it.
struct CaselessName {
    QString name;
    friend bool operator==(const CaselessName& a, const CaselessName& b)
    {
        return a.name.compare(b.name, Qt::CaseInsensitive) == 0;
    }
    friend size_t qHash(const CaselessName& k, size_t seed = 0) noexcept
    {
        size_t h = seed ^ 0x9e3779b97f4a7c15ULL;
        const QChar* p = k.name.constData();
        const qsizetype n = k.name.size();
        for (qsizetype i = 0; i < n; ++i) {
            char32_t c = p[i].unicode();
            if (c < 0x80) {
                if (c >= 'A' && c <= 'Z')
                    c += 'a' - 'A';
            } else {
                if (QChar::isHighSurrogate(c) && i + 1 < n && p[i + 1].isLowSurrogate())
                    c = QChar::surrogateToUcs4(char16_t(c), p[++i].unicode());
                c = QChar::toCaseFolded(c);
            }
            h = (h ^ c) * 0x100000001b3ULL;
        }
        return h;
    }
};

using ColumnIndex = QHash<CaselessName, int>; // name -> its first column

// The index of a wide result's names. The same statement gives the same
// names again and again, so the indexes of the last few lists of names are
// kept (per thread) and shared, not built anew for every result.
std::shared_ptr<const ColumnIndex> indexOfNames(const QStringList& columns)
{
    constexpr int kKept = 16;
    thread_local std::array<std::pair<QStringList, std::shared_ptr<const ColumnIndex>>, kKept> kept;
    thread_local int next = 0;
    for (const auto& k : kept)
        if (k.second && k.first == columns)
            return k.second;
    auto index = std::make_shared<ColumnIndex>();
    index->reserve(columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        const CaselessName key{ columns[i] };
        if (!index->contains(key))
            index->insert(key, i);
    }
    kept[size_t(next)] = { columns, index };
    next = (next + 1) % kKept;
    return index;
}
} // namespace

struct Recordset::Data {
    QStringList columns;
    std::shared_ptr<const ColumnIndex> index; // only for wide results
    // Either the rows themselves or their maker; a maker's rows are made
    // into `rows` only when all are asked for, and the current one is kept.
    mutable QVector<QVariantList> rows;
    std::shared_ptr<RowMaker> maker;
    mutable bool made = false;
    mutable int lastRow = -1;
    mutable QVariantList last;

    int size() const { return maker && !made ? maker->count() : int(rows.size()); }
    const QVariantList& row(int i) const
    {
        if (!maker || made)
            return rows[i];
        if (i != lastRow) {
            last = maker->row(i);
            lastRow = i;
        }
        return last;
    }
    const QVector<QVariantList>& all() const
    {
        if (maker && !made) {
            rows.clear();
            const int n = maker->count();
            rows.reserve(n);
            for (int i = 0; i < n; ++i)
                rows << maker->row(i);
            made = true;
            last = QVariantList();
        }
        return rows;
    }
};

// ---------------------------------------------------------------- Field
QString Field::text() const
{
    if (isNull())
        return {};
    switch (m_value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = m_value.toDateTime();
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QDate:
        return m_value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Bool:
        return m_value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: {
        // The shortest plain decimal that reads back as the same number
        // ("0.0001", not "1e-04"), as PostgreSQL's decimals read.
        const double d = m_value.toDouble();
        if (!std::isfinite(d))
            return m_value.toString();
        return QString::number(d, 'f', QLocale::FloatingPointShortest);
    }
    default:
        return m_value.toString();
    }
}

qint64 Field::toLongLong(qint64 fallback) const
{
    if (isNull())
        return fallback;
    bool ok = false;
    const qint64 v = m_value.toLongLong(&ok);
    if (ok)
        return v;
    const QString t = m_value.toString().trimmed();
    const qint64 w = t.toLongLong(&ok);
    if (ok)
        return w;
    const double d = t.toDouble(&ok);
    if (ok)
        return qint64(d);
    return fallback;
}

double Field::toDouble(double fallback) const
{
    if (isNull())
        return fallback;
    bool ok = false;
    const double v = m_value.toString().trimmed().toDouble(&ok);
    return ok ? v : fallback;
}

bool Field::toBool() const
{
    if (isNull())
        return false;
    if (m_value.typeId() == QMetaType::Bool)
        return m_value.toBool();
    const QString t = m_value.toString().trimmed().toLower();
    if (t.isEmpty() || t == "false" || t == "no" || t == "f")
        return false;
    if (t == "true" || t == "yes" || t == "t")
        return true;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok && d != 0;
}

QDate Field::toDate() const
{
    if (isNull())
        return {};
    if (m_value.typeId() == QMetaType::QDate)
        return m_value.toDate();
    if (m_value.typeId() == QMetaType::QDateTime)
        return m_value.toDateTime().date();
    // The ISO text SQLite returns ("2023-03-15", perhaps with a time): read
    // without a time zone, which would cost a look at the zone per value.
    const QString t = m_value.toString();
    if (t.size() >= 10 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-')
        && (t.size() == 10 || t[10] == QLatin1Char(' ') || t[10] == QLatin1Char('T'))) {
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        if (d.isValid())
            return d;
    }
    const QDateTime dt = toDateTime();
    return dt.isValid() ? dt.date() : QDate();
}

QDateTime Field::toDateTime() const
{
    if (isNull())
        return {};
    if (m_value.typeId() == QMetaType::QDateTime)
        return m_value.toDateTime();
    if (m_value.typeId() == QMetaType::QDate)
        return m_value.toDate().startOfDay();
    const QString t = m_value.toString().trimmed();
    // Making a local date-time looks the time zone up (a read of the zone
    // file); a text read again (the server's clock within one second, a
    // column of equal dates) is given the value it gave last time.
    thread_local QString lastText;
    thread_local QDateTime lastValue;
    if (!lastText.isNull() && t == lastText)
        return lastValue;
    static const char* formats[] = { "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss",
                                     "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd", "MM/dd/yyyy", "M/d/yyyy",
                                     "MM/dd/yyyy HH:mm:ss", "M/d/yyyy h:mm:ss AP" };
    for (const char* f : formats) {
        QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid()) {
            lastText = t;
            lastValue = dt;
            return dt;
        }
    }
    // A two-digit year, by the program's one rule (whose reference year may
    // move, so not kept).
    const QDate d = shortYearDate(t);
    return d.isValid() ? d.startOfDay() : QDateTime();
}

// ---------------------------------------------------------------- Recordset
Recordset::Recordset() = default;
Recordset::Recordset(const Recordset&) = default;
Recordset& Recordset::operator=(const Recordset&) = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::~Recordset() = default;

void Recordset::setData(std::shared_ptr<Data> data)
{
    d = std::move(data);
    // A few columns are found by comparing their names (no lower-case copy of
    // each name for every result); a wide result has an index.
    d->index = d->columns.size() > kScannedColumns ? indexOfNames(d->columns) : nullptr;
    m_open = true;
    m_pos = 0;
}

int Recordset::size() const { return d->size(); }
const QVariantList& Recordset::current() const { return d->row(m_pos); }

void Recordset::open(const QString& sql, Connection& conn, const QVariantList& params)
{
    *this = conn.query(sql, params);
}

Recordset Recordset::fromRows(QStringList columns, QVector<QVariantList> rows)
{
    Recordset rs;
    auto data = std::make_shared<Data>();
    data->columns = std::move(columns);
    data->rows = std::move(rows);
    rs.setData(std::move(data));
    return rs;
}

Recordset Recordset::fromMaker(QStringList columns, std::shared_ptr<RowMaker> maker)
{
    Recordset rs;
    auto data = std::make_shared<Data>();
    data->columns = std::move(columns);
    data->maker = std::move(maker);
    rs.setData(std::move(data));
    return rs;
}

void Recordset::close()
{
    m_open = false;
    d.reset();
    m_pos = 0;
}

int Recordset::state() const { return m_open ? adStateOpen : adStateClosed; }

int Recordset::recordCount() const { return m_open ? int(size()) : -1; }

bool Recordset::eof() const { return !m_open || m_pos >= size(); }
bool Recordset::bof() const { return !m_open || size() == 0 || m_pos < 0; }

[[noreturn]] static void notInCollection(const QString& nameOrOrdinal)
{
    throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)")
                      .arg(nameOrOrdinal));
}

[[noreturn]] static void noCurrentRecord()
{
    throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
}

static void requireOpen(bool open)
{
    if (!open)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
}

void Recordset::moveFirst() { requireOpen(m_open); m_pos = 0; }
void Recordset::moveLast() { requireOpen(m_open); m_pos = size() == 0 ? 0 : int(size()) - 1; }
void Recordset::moveNext()
{
    requireOpen(m_open);
    if (m_pos >= size())
        noCurrentRecord();
    ++m_pos;
}
void Recordset::movePrevious()
{
    requireOpen(m_open);
    if (m_pos < 0)
        noCurrentRecord();
    --m_pos;
}
int Recordset::absolutePosition() const
{
    if (!m_open || m_pos < 0 || m_pos >= size())
        return 0;
    return m_pos + 1;
}
void Recordset::setAbsolutePosition(int position)
{
    requireOpen(m_open);
    m_pos = position - 1;
}

int Recordset::fieldCount() const { return m_open ? int(d->columns.size()) : 0; }
QString Recordset::fieldName(int index) const { return m_open ? d->columns.value(index) : QString(); }
QStringList Recordset::columns() const { return m_open ? d->columns : QStringList(); }
bool Recordset::hasField(const QString& name) const { return indexOf(name) >= 0; }

int Recordset::indexOf(const QString& name) const
{
    if (!m_open)
        return -1;
    if (d->index)
        return d->index->value(CaselessName{ name }, -1);
    for (int i = 0; i < d->columns.size(); ++i)
        if (d->columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i; // the first of equal names, as the index keeps
    return -1;
}

Field Recordset::field(const QString& name) const
{
    requireOpen(m_open);
    const int i = indexOf(name);
    if (i < 0)
        notInCollection(name);
    return field(i);
}

QVariant Recordset::value(const QString& name) const
{
    requireOpen(m_open);
    const int i = indexOf(name);
    if (i < 0)
        notInCollection(name);
    if (m_pos < 0 || m_pos >= size())
        noCurrentRecord();
    return current().value(i);
}

Field Recordset::field(int index) const
{
    requireOpen(m_open);
    if (index < 0 || index >= d->columns.size())
        notInCollection(QString::number(index));
    if (m_pos < 0 || m_pos >= size())
        noCurrentRecord();
    return Field(d->columns[index], current().value(index));
}

const QVector<QVariantList>& Recordset::rows() const
{
    static const QVector<QVariantList> none;
    return m_open ? d->all() : none;
}

QVariant Recordset::at(int row, int column) const
{
    if (!m_open || row < 0 || row >= size())
        return {};
    return d->row(row).value(column);
}

QVariantList Recordset::rowAt(int row) const
{
    if (!m_open || row < 0 || row >= size())
        return {};
    return d->row(row);
}

bool Recordset::madeOnRead() const { return m_open && d->maker && !d->made; }

void Recordset::releaseRowsBefore(int before)
{
    if (!madeOnRead() || d.use_count() != 1)
        return;
    if (d->lastRow < before) {
        d->lastRow = -1;
        d->last = QVariantList();
    }
    d->maker->release(std::min(before, d->maker->count()));
}

} // namespace db
