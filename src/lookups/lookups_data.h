#pragma once
// What the look-up windows read and store: the code look-up's lists, and the
// item selection window's search and saved list. Every function runs on the
// connection it is given, inside the caller's transaction when there is one.
#include "db/connection.h"
#include "foundation/picklist.h"

#include <QString>
#include <QStringList>

namespace lookups {

// ---- the code look-up window's lists, each for the text typed --------------------
db::Recordset searchAccounts(db::Connection& c, const QString& text);
// `mode` "1" lists by the account's major categories ("3"), "2" by the account ("2").
db::Recordset searchMajorCategories(db::Connection& c, const QString& mode, const QString& accountCode,
                                    const QString& text);
db::Recordset searchSuppliers(db::Connection& c, const QString& text);
db::Recordset searchUnitsOfMeasure(db::Connection& c, const QString& text);
db::Recordset searchEmployees(db::Connection& c, const QString& text);
db::Recordset searchDepartments(db::Connection& c, const QString& text);
db::Recordset searchParentDepartments(db::Connection& c, const QString& text);
db::Recordset searchMasterDepartments(db::Connection& c, const QString& text);
db::Recordset searchItems(db::Connection& c, const QString& text);
db::Recordset searchMasterItems(db::Connection& c, const QString& text);
db::Recordset searchBudgetClasses(db::Connection& c, const QString& text);
db::Recordset searchRequisitionNumbers(db::Connection& c, const QString& text);
db::Recordset searchOrderNumbers(db::Connection& c, const QString& text);
db::Recordset searchAssetUsers(db::Connection& c, const QString& text);
// Every asset status (the list takes no text).
db::Recordset assetStatuses(db::Connection& c);

// ---- the item selection window -------------------------------------------------------
struct ItemSearch {
    QString query;              // the statement up to the searched column (or its own operator)
    QString searchType;         // "like", "=", "orlike"; anything else: the text is the query's last value
    picklist::Clause condition2; // the second column "orlike" searches
    picklist::Clause order;      // appended after the condition
    bool closingParenthesis = false;
};
db::Recordset searchItemsForList(db::Connection& c, const ItemSearch& search, const QString& criteria);
// Replaces the user's list of chosen items with `codes`.
void saveItemsForList(db::Connection& c, const QString& userId, const QStringList& codes);

} // namespace lookups
