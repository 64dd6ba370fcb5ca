#include "assets/register/register_browser_data.h"

#include "db/procedures.h"
#include "foundation/globals.h"

#include <QSysInfo>

namespace registerbrowser {

namespace {

QVariantList callValues(const QStringList& values)
{
    QVariantList args;
    for (const QString& v : values)
        args << v;
    return args;
}

} // namespace

db::Recordset loadAssetList(db::Connection& conn, const QStringList& values)
{
    return conn.callProcedure(QStringLiteral("RidovAdedu..spFA_Load_AssetManagerList"), callValues(values));
}

void readAssetList(db::Connection& conn, const QStringList& values, db::RowSink& sink)
{
    db::readProcedure(conn, QStringLiteral("RidovAdedu..spFA_Load_AssetManagerList"), callValues(values), sink);
}

QStringList assetStatusNames(db::Connection& conn)
{
    QStringList names;
    for (db::Recordset rs = conn.query(QStringLiteral("SELECT FAStatus FROM tbFAAssetStatus ORDER BY FAStatID"));
         !rs.eof(); rs.moveNext())
        names << rs.field(0).text();
    return names;
}

namespace {

QDate firstMovementDate(db::Connection& conn, const QString& table, const QString& propNum)
{
    // The lowest serial as stored (the text's order).
    const QString sql = QStringLiteral("SELECT TransferDate FROM %1 WHERE PropNum = ? ORDER BY Serial%2")
                            .arg(table, conn.dialect().limit(1));
    const db::Recordset rs = conn.query(sql, { propNum.trimmed() });
    return rs.eof() ? QDate() : rs.field(0).toDate();
}

} // namespace

QDate firstRepairDate(db::Connection& conn, const QString& propNum)
{
    return firstMovementDate(conn, QStringLiteral("tbFAAssetRepair"), propNum);
}

QDate firstTransferDate(db::Connection& conn, const QString& propNum)
{
    return firstMovementDate(conn, QStringLiteral("tbFAAssetTransfer"), propNum);
}

void preparePropertyNumbers(db::Connection& conn, const QString& searchText, const QString& accountCode,
                            const QString& majorCode, const QString& deptId, const QString& workstation)
{
    conn.callProcedure(QStringLiteral("RidovAdedu..spFA_Load_AssetPropNum_Temp"),
                       { searchText, accountCode, majorCode, deptId, workstation });
}

QString workstationKey()
{
    return QSysInfo::machineHostName() + QLatin1Char('/') + gEmployeeCode;
}

} // namespace registerbrowser
