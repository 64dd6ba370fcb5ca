#pragma once
#include "db/currency.h"
// The item master (tbFAMaster): the list, the checks, the saves and the
// delete of the item window. Every function runs in the caller's transaction.
#include "db/connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace masters {

// A table column that holds an item code. An item that any of them holds
// cannot be deleted. Areas that store item codes add theirs here.
struct ItemCodeHolder {
    QString table;
    QString column;
    QString what; // how the user is told, e.g. "registered assets"
};
const QList<ItemCodeHolder>& itemCodeHolders();

struct Item {
    QString code, name, account, major, uom, description, brand, manufacturer, model;
    QString unitCost, quantity, laborCost; // numbers as typed, group separators allowed
    bool active = true;
    bool fixedAsset = true;
    QString userId;
    QDate date;
};

// spFA_SearchItem (name filter, source "1" the item master or "0" the store, code filter, account filter).
db::Recordset itemList(db::Connection& c, const QString& name, const QString& source, const QString& code,
                       const QString& account);
bool itemCodeExists(db::Connection& c, const QString& code);
// The highest sequence the item master holds (0 when none).
qint64 highestItemSequence(db::Connection& c);
// The code for a new item (Get_NextItemCode: the highest item code plus one,
// every stored code a whole number), taken under the numbering lock of the
// item master inside the caller's transaction.
QString takeItemCode(db::Connection& c);
// Holds the numbering lock of the item master until the transaction ends.
void lockItemCodes(db::Connection& c);
void insertItem(db::Connection& c, const Item& item);
// Writes the columns the window edits, in place (onhand and sequence stay); rows written.
int updateItem(db::Connection& c, const Item& item);
// What holds the code ("registered assets", ...); empty when nothing does.
QStringList itemCodeUses(db::Connection& c, const QString& code);
// Deletes the item's master rows and its store-item flag (tbFainvMaster).
struct DeletedItem {
    int masterRows = 0;
    int storeFlagRows = 0;
};
DeletedItem deleteItem(db::Connection& c, const QString& code);

// The store-item page: the store's items by name (equal to or containing
// the text) and code (equal, when given): ItemID, ItemName, ItemDesc.
db::Recordset storeItems(db::Connection& c, const QString& name, const QString& code);
// spFA_LoadIsFA: the store's items marked (or not) as fixed assets.
db::Recordset storeItemsByFlag(db::Connection& c, bool isFA);
struct StoreItem {
    QString id, name, description, uom, account;
    bool active = true;
    bool fixedAsset = true;
};
// Writes the store item's row of tbFainvMaster; rows written.
int updateStoreItem(db::Connection& c, const StoreItem& s);

// A typed amount by ui::amountRule (digit grouping in threes, at most four
// decimals, 0 or more); nullopt when blank or not one (more decimals too).
std::optional<db::Currency> parseAmount(const QString& text);
// The text of a typed amount for storing: its reading ("1234.5000" for
// "1,234.50"), "0" when blank.
QString amountText(const QString& text);

} // namespace masters
