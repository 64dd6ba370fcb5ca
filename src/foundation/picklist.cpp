/*
 * Turns a pick list's definition into SQL and runs it. search() picks the route by matchOf(): a
 * procedure is called directly, and other lists get their text and bound values from statement().
 * A search that fills its row limit is run again in a complete order, and the list's column count
 * is kept in a mutex-guarded table keyed by the query text. With that count, later searches of a
 * list without an order of its own go through firstRowsAndCount(). show() only forwards to the
 * function that setShower() stored.
 */
#include "foundation/picklist.h"

#include <QHash>
#include <QMutex>
#include <algorithm>

namespace picklist {

Match matchOf(const QString& searchType)
{
    if (searchType.compare(QLatin1String("like"), Qt::CaseInsensitive) == 0)
        return Match::Like;
    if (searchType.compare(QLatin1String("orlike"), Qt::CaseInsensitive) == 0)
        return Match::OrLike;
    if (searchType == QLatin1String("="))
        return Match::Equal;
    // Compared with exact case, unlike the two words above: "sp" would fall through to EqualOrAll
    // and run the query instead of the procedure.
    if (searchType == QLatin1String("SP"))
        return Match::Procedure;
    return Match::EqualOrAll;
}

Statement statement(const List& list, const QString& criteria, const db::Dialect& dialect, Sort sort, int tieColumns)
{
    Statement st;
    st.sql = list.query;
    // Placeholders are matched by position, so each value is appended in the order its condition
    // enters the text: query, filter, then search text.
    st.params = list.params;
    const Match match = matchOf(list.SearchType);
    const QString column = list.SearchColumn.text();

    QStringList conditions;
    // The brackets hold an OR inside the filter together when the search condition is joined to it
    // with AND.
    if (!list.filter.trimmed().isEmpty())
        conditions << QStringLiteral("(%1)").arg(list.filter);
    if (!column.isEmpty()) {
        switch (match) {
        case Match::Like:
            conditions << dialect.likeCI(column);
            st.params << db::Dialect::likePattern(criteria, true, true);
            break;
        case Match::Equal:
            conditions << dialect.equalsCI(column);
            st.params << criteria;
            break;
        case Match::OrLike:
            conditions << QStringLiteral("(%1 OR %2)").arg(dialect.equalsCI(column),
                                                           dialect.likeCI(list.Condition2.isEmpty() ? column
                                                                                                    : list.Condition2.text()));
            // Two placeholders need two values in this order: the plain text for the equality,
            // then the pattern for the LIKE.
            st.params << criteria << db::Dialect::likePattern(criteria, false, true);
            break;
        case Match::EqualOrAll:
            conditions << QStringLiteral("(%1 OR %2 = '')").arg(dialect.equalsCI(column),
                                                                dialect.typedPlaceholder(QStringLiteral("TEXT")));
            // The text is bound twice. When it is empty the second comparison is true for every
            // row, so the search text excludes none.
            st.params << criteria << criteria;
            break;
        case Match::Procedure:
            break;
        }
    }
    if (!conditions.isEmpty())
        st.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));

    // Result columns are named by position: the number is the program's own.
    QStringList order;
    if (sort.column > 0)
        order << QString::number(sort.column) + (sort.descending ? QStringLiteral(" DESC") : QString());
    // search() repeats this test as `ownOrder`; the two must agree on which match forms use
    // SearchOrder.
    const bool ordered = match == Match::Like || match == Match::Equal || match == Match::OrLike;
    const QString own = list.SearchOrder.text().trimmed();
    if (ordered && !own.isEmpty())
        order << own;
    // The sorted column already stands first and is not repeated. Sort{2, true}, the own order
    // "Description" and three tie columns give "ORDER BY 2 DESC, Description, 1, 3".
    for (int c = 1; c <= tieColumns; ++c)
        if (c != sort.column)
            order << QString::number(c);
    if (!order.isEmpty())
        st.sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return st;
}

namespace {

// The grid's generic order: numbers by value, other texts without regard to case.
bool genericLess(const QVariant& a, const QVariant& b)
{
    // Commas are dropped before reading a number, so "1,200" counts as 1200 and comes after "950".
    // If either text is no number, an empty one included, both are compared as text.
    const QString ta = db::Field(QString(), a).text(), tb = db::Field(QString(), b).text();
    bool oa = false, ob = false;
    const double da = ta.trimmed().remove(',').toDouble(&oa), dbl = tb.trimmed().remove(',').toDouble(&ob);
    if (oa && ob)
        return da < dbl;
    return QString::compare(ta, tb, Qt::CaseInsensitive) < 0;
}

db::Recordset sorted(const db::Recordset& rs, Sort sort)
{
    // Sort columns count from 1, fields from 0. No sort, or a column the result does not have,
    // returns the rows as they came.
    const int f = sort.column - 1;
    if (f < 0 || f >= rs.fieldCount())
        return rs;
    QVector<QVariantList> rows = rs.rows();
    // Equal rows keep the procedure's order. Descending swaps the arguments; negating the result
    // would call equal rows less than each other, which std::stable_sort does not allow.
    std::stable_sort(rows.begin(), rows.end(), [&](const QVariantList& a, const QVariantList& b) {
        return sort.descending ? genericLess(b.value(f), a.value(f)) : genericLess(a.value(f), b.value(f));
    });
    return db::Recordset::fromRows(rs.columns(), std::move(rows));
}

// The number of result columns of each list query whose search found more
// rows than it shows: the next search of the list (the next keystroke) orders
// by every column and counts in one statement.
QMutex columnsMutex;
// Callers hold columnsMutex while they use the returned table.
QHash<QString, int>& columnsOf()
{
    static QHash<QString, int> known;
    return known;
}

// Returns 0 for a list not learned yet, which search() takes as unknown.
int knownColumns(const QString& query)
{
    QMutexLocker lock(&columnsMutex);
    return columnsOf().value(query, 0);
}

// The query text alone is the key, since the filter and the search text do not change the number
// of result columns.
void learnColumns(const QString& query, int columns)
{
    QMutexLocker lock(&columnsMutex);
    columnsOf().insert(query, columns);
}

// The first `maxRows` rows of a complete order (the sort, then every column)
// and the count of all the rows found, in one statement: for a list whose
// order is by its result columns alone and whose columns are known.
db::Recordset firstRowsAndCount(db::Connection& conn, const List& list, const QString& criteria, int maxRows,
                                int columns, int* total, Sort sort)
{
    // Built without the sort: the order that decides which rows are kept has to stand outside,
    // next to the limit.
    const Statement found = statement(list, criteria, conn.dialect());
    QStringList order;
    if (sort.column > 0)
        order << QString::number(sort.column) + (sort.descending ? QStringLiteral(" DESC") : QString());
    for (int c = 1; c <= columns; ++c)
        if (c != sort.column)
            order << QString::number(c);
    // The window count is taken before the limit applies, so with 500 rows found and a limit of
    // 100, each of the 100 rows ends in 500. Both markers are replaced in one pass, so a "%2"
    // inside the inner SQL stays untouched.
    const QString sql = QStringLiteral("SELECT shown.*, COUNT(*) OVER () AS RowsFound FROM (%1) shown ORDER BY %2")
                            .arg(found.sql, order.join(QStringLiteral(", ")))
        + conn.dialect().limit(maxRows);
    const db::Recordset rs = conn.query(sql, found.params);
    QStringList names = rs.columns();
    // RowsFound is taken off the names here and off each row below, so that both keep the list's
    // own columns.
    names.removeLast();
    QVector<QVariantList> rows = rs.rows();
    int all = 0;
    for (QVariantList& row : rows)
        all = row.takeLast().toInt();
    if (total)
        *total = all;
    return db::Recordset::fromRows(names, std::move(rows));
}

} // namespace

db::Recordset search(db::Connection& conn, const List& list, const QString& criteria, int maxRows, int* total,
                     Sort sort)
{
    if (matchOf(list.SearchType) == Match::Procedure) {
        QVariantList args = list.params;
        args << criteria;
        db::Recordset rs = conn.callProcedure(list.procedure, args);
        if (total)
            *total = std::max(0, rs.recordCount());
        return sort.column > 0 ? sorted(rs, sort) : rs;
    }
    const Match match = matchOf(list.SearchType);
    const bool ownOrder = (match == Match::Like || match == Match::Equal || match == Match::OrLike)
        && !list.SearchOrder.text().trimmed().isEmpty();
    // A list with its own order is kept out of the one-statement route, whose outer ORDER BY knows
    // only result column numbers.
    if (maxRows > 0 && !ownOrder) {
        if (const int columns = knownColumns(list.query); columns > 0)
            return firstRowsAndCount(conn, list, criteria, maxRows, columns, total, sort);
    }
    const Statement st = statement(list, criteria, conn.dialect(), sort);
    db::Recordset rs = conn.query(maxRows > 0 ? st.sql + conn.dialect().limit(maxRows) : st.sql, st.params);
    if (total)
        *total = rs.recordCount();
    // Exactly `maxRows` rows may be all or only part of them, so that case runs the second query
    // and the count too.
    if (maxRows > 0 && rs.recordCount() >= maxRows) {
        // Only part of the rows fit: take the first of a complete order, so
        // the same search shows the same rows, and count them all.
        learnColumns(list.query, rs.fieldCount());
        const Statement full = statement(list, criteria, conn.dialect(), sort, rs.fieldCount());
        rs = conn.query(full.sql + conn.dialect().limit(maxRows), full.params);
        if (total) {
            List unordered = list;
            // The order cannot change the count, and some servers refuse ORDER BY inside a
            // subquery.
            unordered.SearchOrder = {};
            const Statement count = statement(unordered, criteria, conn.dialect());
            *total = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) counted").arg(count.sql), count.params).toInt();
        }
    }
    return rs;
}

namespace {
Shower& shower()
{
    static Shower s;
    return s;
}
} // namespace

void setShower(Shower s) { shower() = std::move(s); }

Pick show(const List& list, const QString& criteria, Window window)
{
    // Calling an empty std::function throws, so without a registered window the default Pick is
    // returned, whose picked() is false.
    if (!shower())
        return {};
    return shower()(list, criteria, window);
}

} // namespace picklist
