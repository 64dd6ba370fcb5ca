#pragma once
// The register browser's reads: the register's list search, the status list
// of its condition filter, the first repair and transfer of an asset, and
// the preparation of a search's property numbers for tag printing. Each runs
// on the caller's connection, inside the caller's transaction.
#include "db/connection.h"
#include "db/rowsource.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace registerbrowser {

// spFA_Load_AssetManagerList with the values in their call order (seven,
// eleven or twelve texts).
db::Recordset loadAssetList(db::Connection& conn, const QStringList& values);
// The same rows, handed to `sink` as the engine steps them.
void readAssetList(db::Connection& conn, const QStringList& values, db::RowSink& sink);

// The status names of tbFAAssetStatus in the order of their codes (FAStatID):
// the order in which the list procedure counts the condition's position.
QStringList assetStatusNames(db::Connection& conn);

// The TransferDate of the asset's repair (transfer) with the lowest serial;
// an invalid date when there is none or it is empty.
QDate firstRepairDate(db::Connection& conn, const QString& propNum);
QDate firstTransferDate(db::Connection& conn, const QString& propNum);

// spFA_Load_AssetPropNum_Temp: the numbers of the search, prepared as this
// workstation's rows.
void preparePropertyNumbers(db::Connection& conn, const QString& searchText, const QString& accountCode,
                            const QString& majorCode, const QString& deptId, const QString& workstation);

// The name under which this workstation's prepared rows are kept.
QString workstationKey();

} // namespace registerbrowser
