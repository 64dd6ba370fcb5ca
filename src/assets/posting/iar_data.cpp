/*
 * Finds the reports of a day whose units are not all in the register, reads a report's lines, and
 * writes one register row per unit. The list and the per-unit count match rows on the same four
 * values: report, item, order and requisition number, a Null in the last three counting as empty.
 * The list's condition and registeredUnits must therefore change together. Nothing here opens a
 * transaction or keeps state, so the caller frames each unit's count, insert and look-up.
 */
#include "assets/posting/iar_data.h"

#include "ui/vb.h"

namespace posting {

namespace {

// A unit whose line still misses register rows: per line, its quantity (a
// Null as 0) against the rows of the report's number, the line's item and
// its order and requisition numbers.
const char* kMissing =
    "EXISTS (SELECT 1 FROM Inventory.tbInvRRDetail d WHERE d.RRNumber = h.RRNumber "
    "AND COALESCE(d.Quantity, 0) > (SELECT COUNT(*) FROM tbFAAssetManager a WHERE a.CANum = h.RRNumber "
    "AND COALESCE(a.ItemID, '') = COALESCE(d.ItemID, '') AND COALESCE(a.PONum, '') = COALESCE(d.POSequence, '') "
    "AND COALESCE(a.RIVNum, '') = COALESCE(d.RIVSequence, '')))";

// Text that gives no valid date is bound as a Null of date type, so the parameter keeps its type
// even without a value.
QVariant dateOrNull(const QString& text)
{
    const QDate d = vb::CDate(text);
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

} // namespace

db::Recordset loadIarList(db::Connection& c, const IarFilter& f)
{
    // A line of quantity 3 with 2 matching rows keeps its report listed (3 > 2); with 3 rows it no
    // longer does. The NOT EXISTS branch also keeps a report whose lines have no quantity, as long
    // as it has no register row.
    QString sql = QStringLiteral(
        "SELECT h.RRNumber AS RRNumber, h.TransDate AS TransDate, h.PONumber AS PONumber, l.Location AS Location, "
        "s.SupplierName AS SupplierName FROM Inventory.tbInvRRHeader h "
        "LEFT JOIN Inventory.tbInvLocation l ON l.LocationID = h.LocationId "
        "LEFT JOIN Inventory.tbInvSupplier s ON s.SupplierID = h.SupplierID "
        "WHERE h.TransDate >= ? AND h.TransDate < ? "
        "AND (NOT EXISTS (SELECT 1 FROM tbFAAssetManager r WHERE r.CANum = h.RRNumber) OR %1)")
                      .arg(QString::fromLatin1(kMissing));
    // The range is half open, from midnight to the next midnight, so a report stamped at any hour
    // of the day is found. Placeholders are positional: each filter below must add its condition
    // and its value together.
    QVariantList values{ f.day.startOfDay(), f.day.addDays(1).startOfDay() };
    if (!f.rrNumber.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND h.RRNumber = ?");
        values << f.rrNumber.trimmed();
    }
    if (!f.deptId.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND h.LocationId = ?");
        values << f.deptId.trimmed();
    }
    if (!f.supplierId.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND h.SupplierID = ?");
        values << f.supplierId.trimmed();
    }
    return c.query(sql, values);
}

db::Recordset loadIarBreakdown(db::Connection& c, const QString& rrNumber)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadIAR_ForBreakDown"), { rrNumber });
}

// Counts rows whatever their quantity or posted state, which works as a count of units because
// insertIarUnit writes one row for each.
qint64 registeredUnits(db::Connection& c, const IarUnit& u)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFAAssetManager WHERE CANum = ? AND COALESCE(ItemID, '') = ? "
                                   "AND COALESCE(PONum, '') = ? AND COALESCE(RIVNum, '') = ?"),
                    { u.caNum, u.itemId, u.poNum, u.rivNum })
        .toLongLong();
}

// A missing item and an item with a Null code both give an empty string; the caller cannot tell
// them apart.
QString storeAccountCode(db::Connection& c, const QString& itemId)
{
    const QVariant v = c.scalar(QStringLiteral("SELECT GLCode FROM Inventory.tbInvMaster WHERE ItemID = ?"), { itemId });
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

void insertIarUnit(db::Connection& c, const QString& recordNumber, const QString& propNum, const IarUnit& u)
{
    // Posted is not among the columns, so the table's default decides it. The values must follow
    // the column order, with Quantity and Cancelled written as literals between ItemID and
    // WarrantyStart.
    c.execute(QStringLiteral("INSERT INTO tbFAAssetManager (RecordNumber, CANum, PONum, RIVNum, ItemID, Quantity, Cancelled, "
                             "WarrantyStart, WarrantyEnd, DateAcquired, RequestedItem, EmpID, DeptID, PropNum, TransDate, "
                             "SupplierID, IVNum) VALUES (?, ?, ?, ?, ?, 1, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              { recordNumber, u.caNum, u.poNum, u.rivNum, u.itemId, dateOrNull(u.warrantyStart), dateOrNull(u.warrantyEnd),
                dateOrNull(u.dateAcquired), u.requestedItem, u.empId, u.deptId, propNum, c.serverNow(), u.supplierId,
                u.invoice });
}

bool iarUnitSaved(db::Connection& c, const QString& recordNumber, const QString& propNum)
{
    // Both numbers must match, so a row with this record number but another property number does
    // not count as saved. Both sides are trimmed because the insert stores the property number as
    // given.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFAAssetManager WHERE RecordNumber = ? AND TRIM(PropNum) = ?"),
                    { recordNumber, propNum.trimmed() })
               .toInt() > 0;
}

} // namespace posting
