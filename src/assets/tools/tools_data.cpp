/*
 * Runs the database work of the tool windows as free functions that keep no state between calls.
 * Values from the windows are bound as parameters, and only the log text of a status save has them
 * written into it. Database errors are not caught here but pass to the caller. The status save and
 * its look-up trim the property number in the same way, so the look-up finds the row that the save
 * changed.
 */
#include "assets/tools/tools_data.h"

#include "assets/register/register_browser_data.h"
#include "server/depreciation_schedule.h"

#include <stdexcept>

namespace registertools {

db::Recordset loadStatusList(db::Connection& conn, const QStringList& nine)
{
    QStringList values;
    // Reads exactly nine positions; value() gives an empty text where the list is shorter. With
    // the two empty ones added below, the search always gets eleven values.
    for (int i = 0; i < 9; ++i)
        values << nine.value(i).trimmed();
    values << QString() << QString();
    return registerbrowser::loadAssetList(conn, values);
}

QString updateAssetStatus(db::Connection& conn, const QString& propNum, const QString& statusCode)
{
    const QString number = propNum.trimmed();
    const QString code = statusCode.trimmed();
    if (number.isEmpty())
        throw std::invalid_argument("An asset without a property number cannot be given a status.");
    // The number as stored may carry blanks around it; a number that names no
    // asset changes nothing and is refused, never reported as done.
    if (conn.execute(QStringLiteral("UPDATE tbFAAssetManager SET FAStat = ? WHERE TRIM(PropNum) = ?"), { code, number }) == 0)
        throw std::runtime_error(QStringLiteral("No asset has the property number %1; its status was not changed.")
                                     .arg(number).toStdString());
    // Only text for the log, never run. Code A and number 100 give SET FAStat = "A" WHERE PropNum
    // = "100". Both values go in with one arg() call, so a "%2" inside the code is not itself
    // replaced.
    QString rendered = QStringLiteral("UPDATE tbFAAssetManager SET FAStat = '%1' WHERE PropNum = '%2'").arg(code, number);
    return rendered.replace(QLatin1Char('\''), QLatin1Char('"'));
}

bool hasAssetStatus(db::Connection& conn, const QString& propNum, const QString& statusCode)
{
    // COALESCE turns a null status into an empty one, so asking for an empty status also finds an
    // asset that has none.
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFAAssetManager WHERE TRIM(PropNum) = ? AND TRIM(COALESCE(FAStat, '')) = ?"),
                       { propNum.trimmed(), statusCode.trimmed() })
               .toInt() > 0;
}

db::Recordset loadDepreciationList(db::Connection& conn, const QString& itemCode, const QString& accountCode,
                                   const QString& majorCode, const QString& deptId, QString& skipped)
{
    depreciation::SkippedUnits left; // the units it cannot compute, named apart
    db::Recordset rs = conn.callProcedure(QStringLiteral("RidovAdedu..spFA_Load_AssetManagerList_RecomList"),
                                          { itemCode.trimmed(), accountCode.trimmed(), majorCode.trimmed(), deptId.trimmed() });
    skipped = left.message();
    return rs;
}

db::Recordset loadAssetDetails(db::Connection& conn, const QString& text)
{
    return conn.callProcedure(QStringLiteral("RidovAdedu..spFA_Load_AssetDetails"), { text });
}

// The left joins keep an asset whose item, department, category or supplier has no matching row.
db::Recordset loadPropertyList(db::Connection& conn, const QDate& from, const QDate& to, const QString& itemCode)
{
    // From the start of the first day to the end of the last: the day after
    // the last is excluded.
    QString sql = QStringLiteral(
        "SELECT a.DateAcquired AS DateAcquired, a.PropNum AS PropNum, a.ItemID AS ItemID, m.Item AS Item, "
        "COALESCE(d.PDept, '') AS DeptDesc, COALESCE(mj.Major, '') AS Major, COALESCE(s.SupplierName, '') AS SupplierName, "
        "a.DeptID AS DeptID, a.PropSerial AS PropSerial, a.Location AS Location "
        "FROM tbFAAssetManager a "
        "LEFT JOIN tbFAMaster m ON m.ItemCode = a.ItemID "
        "LEFT JOIN tbFAParentDepartment d ON d.PDeptID = a.DeptID "
        "LEFT JOIN tbFAMajorCategory mj ON mj.MajorCode = a.MajorCategory "
        "LEFT JOIN tbFASupplier s ON s.SupplierID = a.SupplierID "
        "WHERE a.DateAcquired >= ? AND a.DateAcquired < ?");
    // From 1 to 31 March binds 1 March and 1 April, so an asset acquired at any time on the 31st
    // is included.
    QVariantList params{ from, to.addDays(1) };
    // The condition and its value are added together, after the two dates, so the placeholders and
    // values stay in step.
    if (!itemCode.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND a.ItemID = ?");
        params << itemCode.trimmed();
    }
    return conn.query(sql, params);
}

} // namespace registertools
