#pragma once
// The reads and writes of the register's tool windows: the status window's
// list and status saves, the depreciation details, the barcode view's asset,
// and the barcode printing's list. Each runs on the caller's connection,
// inside the caller's transaction.
#include "db/connection.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace registertools {

// The status window's list: the list search with the window's nine values
// (search text, account, major, department, employee, limit, sort field, sort
// mode, condition), the section and the serial empty.
db::Recordset loadStatusList(db::Connection& conn, const QStringList& nine);

// Sets the status code of the asset with that property number; an empty
// number is refused (std::invalid_argument), as it would match every
// unnumbered unit, and so is a number no asset has (std::runtime_error): the
// number is compared without the blanks around it, on both sides. Returns the
// statement as the user log renders it.
QString updateAssetStatus(db::Connection& conn, const QString& propNum, const QString& statusCode);
// Whether the asset has the status: the look-up of a change whose COMMIT
// lost its answer.
bool hasAssetStatus(db::Connection& conn, const QString& propNum, const QString& statusCode);

// spFA_Load_AssetManagerList_RecomList (item, account, major, department); the
// units whose figures cannot be computed are left out and named in `skipped`.
db::Recordset loadDepreciationList(db::Connection& conn, const QString& itemCode, const QString& accountCode,
                                   const QString& majorCode, const QString& deptId, QString& skipped);

// spFA_Load_AssetDetails: the asset of a property number or a tag's barcode text.
db::Recordset loadAssetDetails(db::Connection& conn, const QString& text);

// The register rows acquired from the start of `from` to the end of `to`,
// of one item when `itemCode` is not empty, posted or not.
db::Recordset loadPropertyList(db::Connection& conn, const QDate& from, const QDate& to, const QString& itemCode);

} // namespace registertools
