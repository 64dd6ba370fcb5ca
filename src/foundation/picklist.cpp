#include "foundation/picklist.h"

namespace picklist {

Match matchOf(const QString& searchType)
{
    if (searchType.compare(QLatin1String("like"), Qt::CaseInsensitive) == 0)
        return Match::Like;
    if (searchType.compare(QLatin1String("orlike"), Qt::CaseInsensitive) == 0)
        return Match::OrLike;
    if (searchType == QLatin1String("="))
        return Match::Equal;
    if (searchType == QLatin1String("SP"))
        return Match::Procedure;
    return Match::EqualOrAll;
}

Statement statement(const List& list, const QString& criteria, const db::Dialect& dialect)
{
    Statement st;
    st.sql = list.query;
    st.params = list.params;
    const Match match = matchOf(list.SearchType);

    QStringList conditions;
    if (!list.filter.trimmed().isEmpty())
        conditions << QStringLiteral("(%1)").arg(list.filter);
    if (!list.SearchColumn.isEmpty()) {
        switch (match) {
        case Match::Like:
            conditions << dialect.likeCI(list.SearchColumn);
            st.params << db::Dialect::likePattern(criteria, true, true);
            break;
        case Match::Equal:
            conditions << dialect.equalsCI(list.SearchColumn);
            st.params << criteria;
            break;
        case Match::OrLike:
            conditions << QStringLiteral("(%1 OR %2)").arg(dialect.equalsCI(list.SearchColumn),
                                                           dialect.likeCI(list.Condition2.isEmpty() ? list.SearchColumn
                                                                                                    : list.Condition2));
            st.params << criteria << db::Dialect::likePattern(criteria, false, true);
            break;
        case Match::EqualOrAll:
            conditions << QStringLiteral("(%1 OR %2 = '')").arg(dialect.equalsCI(list.SearchColumn),
                                                                dialect.typedPlaceholder(QStringLiteral("TEXT")));
            st.params << criteria << criteria;
            break;
        case Match::Procedure:
            break;
        }
    }
    if (!conditions.isEmpty())
        st.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    const bool ordered = match == Match::Like || match == Match::Equal || match == Match::OrLike;
    if (ordered && !list.SearchOrder.trimmed().isEmpty())
        st.sql += QStringLiteral(" ORDER BY ") + list.SearchOrder.trimmed();
    return st;
}

db::Recordset search(db::Connection& conn, const List& list, const QString& criteria, int maxRows, int* total)
{
    if (matchOf(list.SearchType) == Match::Procedure) {
        QVariantList args = list.params;
        args << criteria;
        db::Recordset rs = conn.callProcedure(list.procedure, args);
        if (total)
            *total = std::max(0, rs.recordCount());
        return rs;
    }
    const Statement st = statement(list, criteria, conn.dialect());
    db::Recordset rs = conn.query(maxRows > 0 ? st.sql + conn.dialect().limit(maxRows) : st.sql, st.params);
    if (total) {
        *total = rs.recordCount();
        if (maxRows > 0 && rs.recordCount() >= maxRows) {
            // More rows may match than are fetched: count them all.
            List unordered = list;
            unordered.SearchOrder.clear();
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
    if (!shower())
        return {};
    return shower()(list, criteria, window);
}

} // namespace picklist
