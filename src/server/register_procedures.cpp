// Server procedures of the register browser: the register's one list search
// and the preparation of a search's property numbers for tag printing.
#include "db/connection.h"
#include "db/currency.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/procedures.h"
#include "db/rowsource.h"
#include "server/depreciation_units.h"
#include "server/register_list.h"
#include "server/register_order.h"
#include "server/schema.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace {

// The prepared property numbers of a search, one set per workstation.
server::SchemaRegistrar registerSchema("register", 60, [](server::SchemaBuilder& b) {
    b.table(QStringLiteral("tbFAAssetPropNumTemp"),
            QStringLiteral("Workstation VARCHAR(150) NOT NULL, "
                           "Seq INTEGER NOT NULL, "
                           "PropNum VARCHAR(100), "
                           "ItemName VARCHAR(255), "
                           "PreparedAt TIMESTAMP"));
    b.index(QStringLiteral("ix_tbFAAssetPropNumTemp_ws"), QStringLiteral("tbFAAssetPropNumTemp"),
            QStringLiteral("Workstation, Seq"));
    // The register in the list search's order (property number, then record
    // number): an unsorted search reads it in order, with no sort of its own.
    b.index(QStringLiteral("ix_tbFAAssetManager_propnum_record"), QStringLiteral("tbFAAssetManager"),
            QStringLiteral("PropNum, RecordNumber"));
    // The register by acquisition date: the barcode printing's period.
    b.index(QStringLiteral("ix_tbFAAssetManager_dateacquired"), QStringLiteral("tbFAAssetManager"),
            QStringLiteral("DateAcquired"));
});

// The list's filters, each at its own position whichever call form was used.
struct ListFilters {
    QString text, account, major, dept, emp, limit, sortField, sortMode, condition, section, serial, mode;
};

// The eleven- and twelve-value calls carry every filter in order; the older
// seven-value call (search text, account, major, department, limit, sort
// field, sort mode) has no employee, condition, section or serial.
ListFilters readFilters(const db::ProcArgs& a)
{
    ListFilters f;
    f.text = a.trimmed(0);
    f.account = a.trimmed(1);
    f.major = a.trimmed(2);
    f.dept = a.trimmed(3);
    if (a.count() <= 7) {
        f.limit = a.trimmed(4);
        f.sortField = a.trimmed(5);
        f.sortMode = a.trimmed(6);
        return f;
    }
    f.emp = a.trimmed(4);
    f.limit = a.trimmed(5);
    f.sortField = a.trimmed(6);
    f.sortMode = a.trimmed(7);
    f.condition = a.trimmed(8);
    f.section = a.trimmed(9);
    f.serial = a.trimmed(10);
    f.mode = a.trimmed(11);
    return f;
}

const QString kAccount = QStringLiteral("COALESCE(NULLIF(TRIM(m.AcctCode), ''), a.accountcode)");
const QString kMajor = QStringLiteral("COALESCE(NULLIF(TRIM(m.MajorCode), ''), a.MajorCategory)");
const QString kItemName = QStringLiteral("COALESCE(m.Item, a.RequestedItem)");
const QString kStatus = QStringLiteral("COALESCE(NULLIF(TRIM(a.FAStat), ''), '0')");

// Which master files the FROM joins: every name the list shows, or only the
// item master where a filter or the order reads it (the register's own read).
enum class Joins { Names, ItemsIfFiltered };

bool readsItems(const ListFilters& f)
{
    return !f.text.isEmpty() || !f.account.isEmpty() || !f.major.isEmpty() || f.sortField == QLatin1String("2");
}

// The FROM and WHERE of the list for the filters, with their bound values.
QString listWhere(db::Connection& c, const ListFilters& f, QVariantList& params, Joins joins = Joins::Names)
{
    const db::Dialect& d = c.dialect();
    QString sql;
    if (joins == Joins::Names)
        sql = QStringLiteral(
                  "FROM tbFAAssetManager a "
                  "LEFT JOIN tbFAMaster m ON m.ItemCode = a.ItemID "
                  "LEFT JOIN tbFACategory ac ON ac.CategoryID = %1 "
                  "LEFT JOIN tbFAMajorCategory mj ON mj.MajorCode = %2 "
                  "LEFT JOIN vw_department dp ON dp.Code = a.DeptID "
                  "LEFT JOIN vw_Emp e ON e.empnum = a.EmpID "
                  "LEFT JOIN tbFADepartment sc ON sc.DeptID = a.SectionID "
                  "LEFT JOIN tbFAAssetStatus st ON st.FAStatID = %3 ")
                  .arg(kAccount, kMajor, kStatus);
    else
        sql = readsItems(f) ? QStringLiteral("FROM tbFAAssetManager a LEFT JOIN tbFAMaster m ON m.ItemCode = a.ItemID ")
                            : QStringLiteral("FROM tbFAAssetManager a ");
    sql += QStringLiteral("WHERE a.Posted = 1 AND (a.Cancelled IS NULL OR a.Cancelled = 0)");
    if (!f.text.isEmpty()) {
        const QString pattern = db::Dialect::likePattern(f.text, true, true);
        sql += QStringLiteral(" AND (%1 OR %2)").arg(d.likeCI(QStringLiteral("a.PropNum")), d.likeCI(kItemName));
        params << pattern << pattern;
    }
    const auto exact = [&](const QString& expr, const QString& value) {
        if (value.isEmpty())
            return;
        sql += QStringLiteral(" AND %1 = ?").arg(expr);
        params << value;
    };
    exact(kAccount, f.account);
    exact(kMajor, f.major);
    exact(QStringLiteral("a.DeptID"), f.dept);
    exact(QStringLiteral("a.EmpID"), f.emp);
    exact(QStringLiteral("a.SectionID"), f.section);
    if (!f.serial.isEmpty()) {
        sql += QStringLiteral(" AND %1").arg(d.likeCI(QStringLiteral("a.PropSerial")));
        params << db::Dialect::likePattern(f.serial, true, true);
    }
    const QDate today = c.serverNow().date();
    if (f.limit == QLatin1String("0")) {
        sql += QStringLiteral(" AND (a.DateFullDepre IS NULL OR a.DateFullDepre > ?)");
        params << today;
    } else if (f.limit == QLatin1String("1")) {
        sql += QStringLiteral(" AND a.DateFullDepre <= ?");
        params << today;
    }
    if (!f.condition.isEmpty()) {
        // The position of the status in the statuses ordered by their code,
        // the order in which the browser lists them.
        bool ok = false;
        const int position = f.condition.toInt(&ok);
        if (!ok || position < 0) {
            sql += QStringLiteral(" AND 1 = 0");
        } else {
            sql += QStringLiteral(" AND %1 = (SELECT s.FAStatID FROM tbFAAssetStatus s ORDER BY s.FAStatID%2)")
                       .arg(kStatus, c.dialect().rowAt());
            params << position;
        }
    }
    if (f.mode == QLatin1String("4")) {
        // The warranty check: warranties whose end lies at most four month
        // boundaries back from today, and those that end later. The main
        // window's alert counts by this same condition.
        // Four month boundaries back is the first day of the month four
        // months before today's.
        sql += QStringLiteral(" AND a.WarrantyEnd IS NOT NULL AND a.WarrantyEnd >= ?");
        params << server::warrantyAlertFrom(today);
    }
    return sql;
}

// The column the search sorts by before the list's own order (unit cost,
// date acquired or item name, in `direction`), followed by a comma; empty for
// the list's own order.
QString sortedFirstBy(const ListFilters& f, const QString& direction)
{
    if (f.sortField == QLatin1String("0"))
        return QStringLiteral("a.UnitCost") + direction + QStringLiteral(", ");
    if (f.sortField == QLatin1String("1"))
        return QStringLiteral("a.DateAcquired") + direction + QStringLiteral(", ");
    if (f.sortField == QLatin1String("2"))
        return QStringLiteral("UPPER(%1)").arg(kItemName) + direction + QStringLiteral(", ");
    return {};
}

// spFA_Load_AssetManagerList: the posted, uncancelled assets of the register
// under the browser's filters (see docs/assets.md, "Register browser").
// A caller that takes the rows as they come gets them so.
db::Recordset loadAssetManagerList(db::Connection& c, const db::ProcArgs& a)
{
    if (auto* named = dynamic_cast<server::RegisterRowSink*>(a.sink())) {
        server::readRegisterRows(c, a.values(), *named);
        return {};
    }
    const ListFilters f = readFilters(a);
    QVariantList params;
    params << c.serverNow().date();
    const QString where = listWhere(c, f, params);
    const QString direction = f.sortMode == QLatin1String("2") ? QStringLiteral(" DESC") : QString();
    const QString order = sortedFirstBy(f, direction);
    const QString sql = QStringLiteral(
        "SELECT a.PropNum AS PropertyNumber, a.ItemID AS ItemID, %1 AS ItemName, a.DeptID AS DeptId, "
        "dp.Description AS department, a.EmpID AS EmpID, e.EmpName AS Employee, %2 AS AccountCode, "
        "ac.Category AS Account, %3 AS MajorCategoryID, mj.Major AS MajorCategory, a.CANum AS CANum, "
        "a.PONum AS PONum, sc.Department AS SectionName, a.FAStat AS FAStat, "
        "CASE WHEN a.DateFullDepre IS NOT NULL AND a.DateFullDepre <= ? THEN '1' ELSE '0' END AS depreciated, "
        "a.DateAcquired AS DateAcquired, a.RecordNumber AS RecordNumber, "
        "COALESCE(m.Specification, '') AS Specification, a.IVNum AS Invoice, a.WarrantyStart AS WarrantyStart, "
        "a.WarrantyEnd AS WarrantyEnd, st.FAStatus AS FAStatus, a.RIVNum AS RIVNum, a.UnitCost AS UnitCost "
        "%4 ORDER BY %5a.PropNum%6, a.RecordNumber")
                            .arg(kItemName, kAccount, kMajor, where, order, direction);
    if (a.sink()) {
        c.readTexts(sql, params, *a.sink());
        return {};
    }
    return c.query(sql, params);
}

// spFA_Load_AssetPropNum_Temp: prepares the property numbers of a search
// (search text, account, major category, department) for the tag report,
// as the rows of the preparing workstation (fifth value): its earlier set is
// replaced, no other workstation's is touched. The placeholder text of the
// search box, or any blank text, means no search text.
db::Recordset loadAssetPropNumTemp(db::Connection& c, const db::ProcArgs& a)
{
    const QString workstation = a.trimmed(4);
    if (workstation.isEmpty())
        throw db::DbError(QStringLiteral("The workstation preparing the property numbers is not named."));
    ListFilters f;
    f.text = a.trimmed(0);
    if (f.text == QLatin1String("(PROPERTY # / ITEM NAME)"))
        f.text.clear();
    f.account = a.trimmed(1);
    f.major = a.trimmed(2);
    f.dept = a.trimmed(3);
    QVariantList params;
    const QString where = listWhere(c, f, params);
    c.execute(QStringLiteral("DELETE FROM tbFAAssetPropNumTemp WHERE Workstation = ?"), { workstation });
    const db::Recordset rs = c.query(
        QStringLiteral("SELECT a.PropNum AS PropNum, %1 AS ItemName %2 ORDER BY a.PropNum, a.RecordNumber").arg(kItemName, where),
        params);
    const QDateTime now = c.serverNow();
    int seq = 0;
    for (db::Recordset r = rs; !r.eof(); r.moveNext())
        c.execute(QStringLiteral("INSERT INTO tbFAAssetPropNumTemp (Workstation, Seq, PropNum, ItemName, PreparedAt) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  { workstation, ++seq, r.value(QStringLiteral("PropNum")), r.value(QStringLiteral("ItemName")), now });
    return {};
}

int monthsBetween(const QDate& from, const QDate& to)
{
    return (to.year() - from.year()) * 12 + (to.month() - from.month());
}

// spFA_Load_AssetManagerList_RecomList (search text, account, major category,
// department): the posted assets of those filters, by the list search's
// rules, with their depreciation on the server date by the unit's schedule
// (depreciation::schedule): the life in months (whole years times 12), the
// schedule's monthly figure, the months left to the full-depreciation date
// and the cost less what the schedule has depreciated by the server date.
// A non-depreciable account's asset keeps its cost.
db::Recordset loadDepreciationList(db::Connection& c, const db::ProcArgs& a)
{
    ListFilters f;
    f.text = a.trimmed(0);
    f.account = a.trimmed(1);
    f.major = a.trimmed(2);
    f.dept = a.trimmed(3);
    QVariantList params;
    const QString where = listWhere(c, f, params);
    const db::Recordset rs = c.query(
        QStringLiteral("SELECT a.PropNum AS PropertyNumber, a.ItemID AS ItemID, %1 AS ItemName, a.TransDate AS Transdate, %2 "
                       "%3 ORDER BY a.PropNum, a.RecordNumber")
            .arg(kItemName, depreciation::unitColumns(QStringLiteral("ac")), where),
        params);
    const QDate today = c.serverNow().date();
    QVector<QVariantList> rows;
    rows.reserve(rs.recordCount());
    depreciation::ComputableCheck computable;
    for (db::Recordset r = rs; !r.eof(); r.moveNext()) {
        const depreciation::Unit unit = depreciation::unitOf([&](const QString& name) { return r.value(name); });
        const depreciation::Schedule s = depreciation::schedule(unit);
        if (!computable.add(unit, s))
            continue;
        const int lifeMonths = depreciation::lifeMonths(unit.life());
        const int remainingLife =
            unit.acquired.isValid() ? std::clamp(monthsBetween(today, s.fullDate), 0, lifeMonths) : lifeMonths;
        rows << QVariantList{ r.value(QStringLiteral("PropertyNumber")), r.value(QStringLiteral("ItemID")),
                              r.value(QStringLiteral("ItemName")), r.value(QStringLiteral("DateAcquired")),
                              r.value(QStringLiteral("Transdate")), lifeMonths, unit.cost.toDouble(),
                              s.first.monthly.toDouble(), remainingLife,
                              (unit.cost - depreciation::accumulatedBy(s, today)).toDouble() };
    }
    computable.throwIfAny();
    return db::Recordset::fromRows({ QStringLiteral("PropertyNumber"), QStringLiteral("ItemID"), QStringLiteral("ItemName"),
                                     QStringLiteral("DateAcquired"), QStringLiteral("Transdate"), QStringLiteral("LifeMonths"),
                                     QStringLiteral("UnitCost"), QStringLiteral("DepreMonthly"),
                                     QStringLiteral("RemainingLifeMonths"), QStringLiteral("remainingValue") },
                                   std::move(rows));
}

// Hands on the rows of several statements as one result: the columns once,
// every statement's rows in turn, the end after the last.
class Concatenated : public db::RowSink {
public:
    explicit Concatenated(db::RowSink& out) : m_out(out) {}
    void begin(const QStringList& columns) override
    {
        if (!m_begun)
            m_out.begin(columns);
        m_begun = true;
    }
    void row(const db::TextCell* cells, int count) override { m_out.row(cells, count); }
    void finish() { m_out.end(); }

private:
    db::RowSink& m_out;
    bool m_begun = false;
};

db::ProcedureRegistrar r1(QStringLiteral("spFA_Load_AssetManagerList"), loadAssetManagerList);
db::ProcedureRegistrar r2(QStringLiteral("spFA_Load_AssetPropNum_Temp"), loadAssetPropNumTemp);
db::ProcedureRegistrar r3(QStringLiteral("spFA_Load_AssetManagerList_RecomList"), loadDepreciationList);

} // namespace

namespace server {

QDate warrantyAlertFrom(const QDate& today)
{
    return QDate(today.year(), today.month(), 1).addMonths(-4);
}

void readRegisterRows(db::Connection& c, const QVariantList& values, db::RowSink& sink)
{
    const ListFilters f = readFilters(db::ProcArgs(values));
    QVariantList params;
    params << c.serverNow().date();
    const QString where = listWhere(c, f, params, Joins::ItemsIfFiltered);
    const bool descending = f.sortMode == QLatin1String("2");
    const QString direction = descending ? QStringLiteral(" DESC") : QString();
    const QString select = QStringLiteral(
        "SELECT a.PropNum AS PropNum, a.ItemID, a.RequestedItem, a.DeptID, a.EmpID, a.accountcode, a.MajorCategory, "
        "a.CANum, a.PONum, a.SectionID, a.FAStat, %1 AS StatusKey, "
        "CASE WHEN a.DateFullDepre IS NOT NULL AND a.DateFullDepre <= ? THEN '1' ELSE '0' END AS depreciated, "
        "a.DateAcquired, a.RecordNumber, a.IVNum, a.WarrantyStart, a.WarrantyEnd, a.RIVNum, a.UnitCost ")
                               .arg(kStatus);
    const QString order = sortedFirstBy(f, direction);
    if (!order.isEmpty()) {
        c.streamTexts(select + where + QStringLiteral(" ORDER BY %1a.PropNum%2, a.RecordNumber").arg(order, direction),
                      params, sink);
        return;
    }
    // The list's own order, property number then record number, with the
    // assets without a property number last (first when descending).
    if (c.backend() == db::Backend::SQLite) {
        // SQLite orders these texts by their UTF-8 bytes (the BINARY
        // collation of the program's databases), an order the client makes
        // alike (ClientOrder). Read in the table's order, the register's
        // pages are read once each and in turn; in the index's order, a
        // register larger than the page cache is read a page per row, at
        // random.
        ClientOrder ordered(sink, rcPropNum, rcRecordNumber, descending);
        c.readTexts(select + where, params, ordered);
        return;
    }
    // PostgreSQL orders them, by the columns' collation, which the client
    // could follow only under "C" (and there an order made here was no
    // faster: it holds the rows back until the last, where the server's
    // order lets the grid fill while the server still reads). Read as two
    // statements, each in the order of the index on the two numbers.
    const QString numbered = select + where
                             + QStringLiteral(" AND a.PropNum IS NOT NULL ORDER BY a.PropNum%1, a.RecordNumber%2")
                                   .arg(c.dialect().indexOrder(descending), c.dialect().indexOrder(false));
    const QString unnumbered = select + where
                               + QStringLiteral(" AND a.PropNum IS NULL ORDER BY a.RecordNumber%1").arg(c.dialect().indexOrder(false));
    Concatenated out(sink);
    c.streamTexts(descending ? unnumbered : numbered, params, out);
    c.streamTexts(descending ? numbered : unnumbered, params, out);
    out.finish();
}

bool areRegisterColumns(const QStringList& columns)
{
    return columns.size() == rcColumnCount && columns[rcPropNum].compare(QLatin1String("PropNum"), Qt::CaseInsensitive) == 0
           && columns[rcStatusKey].compare(QLatin1String("StatusKey"), Qt::CaseInsensitive) == 0;
}

qint64 warrantiesEndingCount(db::Connection& c)
{
    ListFilters f;
    f.mode = QStringLiteral("4");
    QVariantList params;
    const QString where = listWhere(c, f, params);
    return c.scalar(QStringLiteral("SELECT COUNT(a.RecordNumber) ") + where, params).toLongLong();
}

} // namespace server
