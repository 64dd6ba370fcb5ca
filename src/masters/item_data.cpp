/*
 * Reads and writes the item master and the store-item flags by SQL and stored procedures on the
 * caller's connection. Nothing here begins or commits a transaction, so taking a code with
 * takeItemCode and storing it with insertItem hold together only when the caller puts both in one.
 * deleteItem does not look for uses itself; itemCodeUses has to be asked first. Typed amounts are
 * judged by parseAmount and turned into their stored text by amountText.
 */
#include "masters/item_data.h"

#include "ui/numbers.h"

#include "masters/codes.h"
#include "foundation/clsAssetManager.h"

#include <QRegularExpression>

namespace masters {

const QList<ItemCodeHolder>& itemCodeHolders()
{
    // Built on the first call and shared by reference afterwards. The order of the rows is the
    // order in which itemCodeUses names the uses to the user.
    static const QList<ItemCodeHolder> holders{
        { QStringLiteral("tbFAAssetManager"), QStringLiteral("ItemID"), QStringLiteral("registered assets") },
        { QStringLiteral("tbFAMasterDepartment"), QStringLiteral("Itemcode"), QStringLiteral("received units") },
        { QStringLiteral("tbFARIVDetail"), QStringLiteral("ItemID"), QStringLiteral("purchase requests") },
        { QStringLiteral("tbFAPODetail"), QStringLiteral("ItemID"), QStringLiteral("purchase orders") },
        { QStringLiteral("tbFAStockCard"), QStringLiteral("ItemID"), QStringLiteral("stock cards") },
        { QStringLiteral("tbFACADetail"), QStringLiteral("ItemID"), QStringLiteral("receiving reports") },
        { QStringLiteral("tbFASRDetail"), QStringLiteral("ItemID"), QStringLiteral("stock transfer requests") },
        { QStringLiteral("tbFAWDDetails"), QStringLiteral("ItemID"), QStringLiteral("withdrawals") },
        { QStringLiteral("tbFARTDetails"), QStringLiteral("ItemID"), QStringLiteral("returns") },
        { QStringLiteral("tbfaAssetMaintenance"), QStringLiteral("itemCode"), QStringLiteral("maintenance schedules") },
        { QStringLiteral("tbFAMemoReceipt"), QStringLiteral("ItemID"), QStringLiteral("memorandum receipts") },
    };
    return holders;
}

db::Recordset itemList(db::Connection& c, const QString& name, const QString& source, const QString& code,
                       const QString& account)
{
    return c.callProcedure(QStringLiteral("spFA_SearchItem"), { name, source, code, account });
}

bool itemCodeExists(db::Connection& c, const QString& code)
{
    return c.query(QStringLiteral("SELECT ItemCode FROM tbFAMaster WHERE ItemCode = ?"), { code }).recordCount() > 0;
}

qint64 highestItemSequence(db::Connection& c)
{
    // MAX over an empty table still returns one row, holding NULL, so the empty case rests on the
    // 0 handed to toLongLong and not on eof() alone.
    const db::Recordset rs = c.query(QStringLiteral("SELECT MAX(sequence) AS Highest FROM tbFAMaster"));
    return rs.eof() ? 0 : rs.field("Highest").toLongLong(0);
}

void lockItemCodes(db::Connection& c) { lockCodes(c, QStringLiteral("tbFAMaster")); }

QString takeItemCode(db::Connection& c)
{
    // The lock comes before the highest code is read; the other way round, two workstations could
    // both read 41 and both take 42.
    lockItemCodes(c);
    return QString::number(clsAssetManager::Get_NextItemCode(c));
}

std::optional<db::Currency> parseAmount(const QString& text)
{
    ui::NumberRule rule = ui::amountRule();
    // Blank gives no value here, so a caller can tell an empty box from a typed zero; amountText
    // therefore handles blank before it asks.
    rule.blankIsZero = false;
    rule.excess = db::Currency::Excess::Refuse; // more than four decimals are refused, never rounded away
    return ui::readNumber(text, rule).value;
}

QString amountText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("0");
    // Stored as read (at most four decimals), never as typed.
    const std::optional<db::Currency> v = parseAmount(text);
    return v ? v->toString() : text.trimmed();
}

namespace {
// The sixteen values stand in the column order of both insertItem and updateItem, so a column
// added or moved here must change in both statements. The 0 after the date fills Life, and
// ItemType becomes "1" for a fixed asset and "2" otherwise.
QVariantList editedValues(const Item& i)
{
    return { i.name.trimmed().toUpper(), i.account.trimmed(), i.major.trimmed(), i.uom.trimmed(), i.active ? 1 : 0,
             i.userId.trimmed(), i.date, 0, i.description.trimmed(), i.fixedAsset ? QStringLiteral("1") : QStringLiteral("2"),
             amountText(i.unitCost), amountText(i.quantity), amountText(i.laborCost), i.brand, i.manufacturer, i.model };
}
} // namespace

void insertItem(db::Connection& c, const Item& item)
{
    QVariantList params{ item.code.trimmed() };
    params << editedValues(item);
    c.execute(QStringLiteral("INSERT INTO tbFAMaster (ItemCode, Item, AcctCode, MajorCode, UomID, Active, UserID, TransDate, "
                             "Life, Specification, ItemType, UnitCost, Quantity, LaborCost, BrandName, Manufacturer, Model) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              params);
}

int updateItem(db::Connection& c, const Item& item)
{
    QVariantList params = editedValues(item);
    // The key goes in last because its placeholder stands in the WHERE clause, after the edited
    // columns; insertItem puts it first.
    params << item.code.trimmed();
    return c.execute(QStringLiteral("UPDATE tbFAMaster SET Item = ?, AcctCode = ?, MajorCode = ?, UomID = ?, Active = ?, "
                                    "UserID = ?, TransDate = ?, Life = ?, Specification = ?, ItemType = ?, UnitCost = ?, "
                                    "Quantity = ?, LaborCost = ?, BrandName = ?, Manufacturer = ?, Model = ? "
                                    "WHERE ItemCode = ?"),
                     params);
}

// Table and column names cannot be bound as parameters, so they are spliced in from the fixed list
// while the code itself stays bound. One row proves a use, hence the limit of 1 for each table.
QStringList itemCodeUses(db::Connection& c, const QString& code)
{
    QStringList uses;
    for (const ItemCodeHolder& h : itemCodeHolders()) {
        // The holders' names are the program's own, never the user's text.
        const db::Recordset rs = c.query(
            QStringLiteral("SELECT 1 AS Used FROM %1 WHERE %2 = ?").arg(h.table, h.column) + c.dialect().limit(1), { code });
        if (!rs.eof())
            uses << h.what;
    }
    return uses;
}

// The two deletes succeed or fail together only through the caller's transaction. The code is
// matched as given, without trimming.
DeletedItem deleteItem(db::Connection& c, const QString& code)
{
    DeletedItem d;
    d.masterRows = c.execute(QStringLiteral("DELETE FROM tbFAMaster WHERE ItemCode = ?"), { code });
    d.storeFlagRows = c.execute(QStringLiteral("DELETE FROM tbFainvMaster WHERE ItemID = ?"), { code });
    return d;
}

db::Recordset storeItems(db::Connection& c, const QString& name, const QString& code)
{
    // The parentheses keep the two name tests together: AND binds tighter than OR, so without them
    // an item of equal name would be listed whatever its code.
    QString sql = QStringLiteral("SELECT ItemID, ItemName, ItemDesc FROM Inventory.tbInvMaster WHERE (ItemName = ? OR ")
        + c.dialect().likeCI(QStringLiteral("ItemName")) + QStringLiteral(")");
    QVariantList params{ name, db::Dialect::likePattern(name, true, true) };
    if (!code.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ItemID = ?");
        params << code.trimmed();
    }
    return c.query(sql + QStringLiteral(" ORDER BY ItemName, ItemID"), params);
}

db::Recordset storeItemsByFlag(db::Connection& c, bool isFA)
{
    return c.callProcedure(QStringLiteral("spFA_LoadIsFA"), { isFA ? QStringLiteral("1") : QStringLiteral("0") });
}

// Supplier, manufacturer and barcode are blanked on each save, whatever the row held. A missing
// row is not created.
int updateStoreItem(db::Connection& c, const StoreItem& s)
{
    return c.execute(QStringLiteral("UPDATE tbFainvMaster SET itemname = ?, itemdesc = ?, supplierid = '', manufacturerid = '', "
                                    "Unitofmeasureid = ?, glcode = ?, itemcategory = ?, barcode = '', itemstatus = ?, IsFA = ? "
                                    "WHERE ItemID = ?"),
                     { s.name.trimmed(), s.description.trimmed(), s.uom.trimmed(), s.id.trimmed(), s.account.trimmed(),
                       s.active ? 1 : 0, s.fixedAsset ? 1 : 0, s.id.trimmed() });
}

} // namespace masters
