/*
 * Lists, adds and updates units of measure with bound SQL, the ID of a new unit being drawn just
 * before its insert.
 */
#include "masters/uom_data.h"

#include "masters/codes.h"

namespace masters {

db::Recordset unitList(db::Connection& c, const QString& text)
{
    QString sql = QStringLiteral("SELECT UnitOfMeasureID, UnitOfMeasure, Status FROM tbFAUnitOfMeasure");
    QVariantList params;
    // Without text both the WHERE clause and its parameter are left out, so placeholders and
    // parameters still agree in number.
    if (!text.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + c.dialect().likeCI(QStringLiteral("UnitOfMeasure"));
        params << db::Dialect::likePattern(text, false, true);
    }
    // Sorted as whole numbers, 9 comes before 10, which text order would reverse; the plain ID
    // settles ties.
    sql += QStringLiteral(" ORDER BY %1, UnitOfMeasureID").arg(c.dialect().wholeNumber(QStringLiteral("UnitOfMeasureID")));
    return c.query(sql, params);
}

QString insertUnit(db::Connection& c, const QString& name, bool active)
{
    const QString id = nextCode(c, QStringLiteral("tbFAUnitOfMeasure"), QStringLiteral("UnitOfMeasureID"));
    c.execute(QStringLiteral("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES (?, ?, ?)"),
              { id, name, active ? 1 : 0 });
    return id;
}

int updateUnit(db::Connection& c, const QString& id, const QString& name, bool active)
{
    return c.execute(QStringLiteral("UPDATE tbFAUnitOfMeasure SET UnitOfMeasure = ?, Status = ? WHERE UnitOfMeasureID = ?"),
                     { name, active ? 1 : 0, id });
}

} // namespace masters
