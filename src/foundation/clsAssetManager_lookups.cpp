// The value look-ups and the search-by-code look-ups of the asset manager.
// Each assembles its statement in gSQL and runs it on the shared connection
// with the key as a bound value; the first row answers.
#include "foundation/clsAssetManager.h"

#include "db/dberror.h"
#include "foundation/globals.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/vb.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <limits>
#include <optional>

namespace {

// Gives the look-ups one place where a missing connection turns into a DbError instead of a null
// dereference.
db::Connection& connection()
{
    if (!gConn)
        throw db::DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    return *gConn;
}

// gSQL is global and is set before the connection is checked, so it names the last statement
// attempted even when the call throws.
db::Recordset openShared(const QString& sql, const QVariantList& params = {})
{
    gSQL = sql;
    return connection().query(gSQL, params);
}

// Empties only Code and Description; the numbered result codes and Description2 keep what an
// earlier call left there. It returns false so that a caller can clear and leave in one statement.
bool notFound(clsAssetManager& am)
{
    am.Code.clear();
    am.Description.clear();
    return false;
}

// The common search shape: the first row's code and name into Code and
// Description, or both emptied. A blank key finds nothing.
bool findCodeName(clsAssetManager& am, const QString& sql, const QString& key, const QString& codeColumn,
                  const QString& nameColumn)
{
    // Only the test is trimmed: the key is bound as it was passed, which lets SearchUOM search
    // with the text as typed. The other callers trim before they call.
    if (key.trimmed().isEmpty())
        return notFound(am);
    const db::Recordset rs = openShared(sql, { key });
    // Further rows are ignored, so where several can match, the statement's ORDER BY, if it has
    // one, decides which row answers.
    if (rs.eof())
        return notFound(am);
    am.Code = rs.field(codeColumn).text();
    am.Description = rs.field(nameColumn).text();
    return true;
}

// The first row's first column, or nothing without a row.
std::optional<db::Field> firstValue(const QString& sql, const QVariantList& params)
{
    const db::Recordset rs = openShared(sql, params);
    // A missing row and a NULL value stay apart: nothing for the first, a field that is null for
    // the second. Callers that need different answers for the two rely on this.
    if (rs.eof())
        return std::nullopt;
    return rs.field(0);
}

// The highest whole number that a text column holds (NULL and blank count as
// none). A value that is not a whole number is an error, as the number could
// not be trusted otherwise, unless `skipOthers` leaves such values out (codes
// taken over from another system, "S-77", are no numbers of ours).
qint64 highestWholeNumber(db::Connection& c, const QString& table, const QString& column, bool skipOthers = false)
{
    // The dialect's expression is NULL for text that is not a whole number, so the same expression
    // both finds the bad values and lets MAX pass over them.
    const QString number = c.dialect().wholeNumber(column);
    // This check comes first and applies with skipOthers as well: a number too large for 64 bits
    // stops the call rather than being left out of the maximum.
    gSQL = QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table, c.dialect().wholeNumberTooLarge(column));
    // A number beyond 64 bits overflows alike on every engine.
    if (!c.query(gSQL).eof())
        throw vb::VbError(vb::errOverflow, QStringLiteral("Overflow"));
    if (!skipOthers) {
        // The ordering makes the error name the same value on each run while the data stays the
        // same. With "12" and "S-77" stored, the strict form stops here and reports "S-77"; with
        // skipOthers the highest would be 12.
        gSQL = QStringLiteral("SELECT %1 AS Code FROM %2 WHERE %1 IS NOT NULL AND TRIM(%1) <> '' AND %3 IS NULL ORDER BY %1")
                   .arg(column, table, number)
            + c.dialect().limit(1);
        const db::Recordset bad = c.query(gSQL);
        if (!bad.eof())
            throw db::DbError(QStringLiteral("Conversion failed when converting the value '%1' of %2.%3 to a whole number.")
                                  .arg(bad.field(0).text(), table, column));
    }
    gSQL = QStringLiteral("SELECT MAX(%1) AS Highest FROM %2").arg(number, table);
    const db::Recordset rs = c.query(gSQL);
    // MAX over a table without numbers gives one row holding NULL, which reads as 0, so a caller
    // adding one starts at 1.
    return rs.eof() ? 0 : rs.field(0).toLongLong(0);
}

// The strict form on the shared connection: a single value that is not a whole number makes it
// throw.
qint64 highestWholeNumber(const QString& table, const QString& column)
{
    return highestWholeNumber(connection(), table, column);
}

// A column of the item master, as the engine names it, and whether it holds numbers.
struct ItemMasterColumn {
    QString name;
    // numeric decides whether a NULL reads "0" or empty; whole is set only together with numeric
    // and selects integer formatting.
    bool numeric = false;
    bool whole = false;
};

// Looks the requested name up among the item master's real columns; only a
// name the table has is ever put into a statement.
ItemMasterColumn itemMasterColumn(const QString& requested)
{
    db::Connection& c = connection();
    const QString wanted = requested.trimmed();
    QSqlQuery probe(c.qt());
    // The condition is never true, so no rows are fetched; only the column names and types of the
    // empty result are wanted. The query runs directly on the Qt handle, so the text is passed
    // through translate first.
    if (!probe.exec(c.translate(QStringLiteral("SELECT * FROM tbFAMaster WHERE 1 = 0"))))
        throw db::DbError(probe.lastError().text());
    const QSqlRecord rec = probe.record();
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        // Case is ignored in the match, but the name handed back is the engine's own spelling, so
        // the caller's text never enters a statement.
        if (f.name().compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        ItemMasterColumn col;
        col.name = f.name();
        // The type is the one the driver reports. Types not listed here, such as a decimal
        // delivered as text, count as non-numeric: their values are returned as text and their
        // NULL as an empty string.
        switch (f.metaType().id()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Short: case QMetaType::UShort:
            col.numeric = col.whole = true;
            break;
        case QMetaType::Double: case QMetaType::Float:
            col.numeric = true;
            break;
        default:
            break;
        }
        return col;
    }
    throw db::DbError(QStringLiteral("Invalid column name '%1': the item master has no such column.").arg(wanted));
}

} // namespace

// ---- value look-ups ---------------------------------------------------------

QString clsAssetManager::GetItemMasterSingleValue(const QString& itemCode, const QString& columnName)
{
    // A column name cannot be a bound value, so it is resolved against the table before being
    // placed in the statement. An unknown column therefore throws even when the item does not
    // exist.
    const ItemMasterColumn col = itemMasterColumn(columnName);
    const auto v = firstValue(QStringLiteral("SELECT %1 AS ColumnValue FROM tbFAMaster WHERE ItemCode = ?").arg(col.name),
                              { itemCode.trimmed() });
    if (!v)
        return {};
    if (v->isNull())
        return col.numeric ? QStringLiteral("0") : QString();
    // Whole numbers skip the floating-point format, which would turn 1234567890123456 into
    // exponent form. With 15 significant digits, 12.50 reads "12.5".
    if (col.whole)
        return QString::number(v->toLongLong());
    if (col.numeric)
        return QString::number(v->toDouble(), 'g', 15);
    return v->text();
}

QString clsAssetManager::GetItemModel(const QString& itemCode)
{
    const auto v = firstValue(QStringLiteral("SELECT COALESCE(Model, '') AS Model FROM tbFAMaster WHERE ItemCode = ?"),
                              { itemCode.trimmed() });
    return v ? v->text() : QString();
}

// COUNT gives a row even for an unknown record, so a missing record, a NULL and a zero all answer
// false. GetDepreciation asks this before it takes the stored figure from SearchDeprn.
bool clsAssetManager::IsExistDeprn(const QString& recordNumber)
{
    const auto v = firstValue(QStringLiteral("SELECT COUNT(*) AS Rows FROM tbFAAssetManager "
                                             "WHERE RecordNumber = ? AND COALESCE(DepreMonthly, 0) > 0"),
                              { recordNumber.trimmed() });
    return v && v->toLongLong() > 0;
}

double clsAssetManager::SearchDeprn(const QString& recordNumber)
{
    const auto v = firstValue(QStringLiteral("SELECT COALESCE(DepreMonthly, 0) AS DepreMonthly FROM tbFAAssetManager "
                                             "WHERE RecordNumber = ?"),
                              { recordNumber.trimmed() });
    // An unknown record sets Depreciation to 0 as well, so the figure of an earlier record does
    // not linger. A result of 0 does not tell a missing record from an empty figure.
    Depreciation = v ? vb::CDbl(v->value()) : 0;
    return Depreciation;
}

// A NULL life counts as 0 here but as 1 in SearchLife, so for the same row this can answer false
// while SearchLife returns 1.
bool clsAssetManager::IsExistLife(const QString& recordNumber)
{
    const auto v = firstValue(QStringLiteral("SELECT COUNT(*) AS Rows FROM tbFAAssetManager "
                                             "WHERE RecordNumber = ? AND COALESCE(Life, 0) > 0"),
                              { recordNumber.trimmed() });
    return v && v->toLongLong() > 0;
}

std::int16_t clsAssetManager::SearchLife(const QString& recordNumber)
{
    const auto v = firstValue(QStringLiteral("SELECT COALESCE(Life, 1) AS Life FROM tbFAAssetManager WHERE RecordNumber = ?"),
                              { recordNumber.trimmed() });
    // A life beyond the 16-bit range is an overflow error for the caller.
    Life = v ? vb::CInt(v->value()) : std::int16_t(0);
    // When the conversion above throws, Life keeps the value of the previous call, as the
    // assignment is not reached.
    return Life;
}

std::int16_t clsAssetManager::SearchLifeMaster(const QString& recordNumber)
{
    // The outer joins keep the register row when its item or account is missing, which gives a
    // NULL life and so the answer 1. Inner joins would drop the row and give 0, the answer for an
    // unknown record.
    const db::Recordset rs = openShared(QStringLiteral("SELECT c.Life AS Life FROM tbFAAssetManager a "
                                                       "LEFT JOIN tbFAMaster m ON m.ItemCode = a.ItemID "
                                                       "LEFT JOIN tbFACategory c ON c.CategoryID = m.AcctCode "
                                                       "WHERE a.RecordNumber = ?"),
                                        { recordNumber.trimmed() });
    if (rs.eof()) {
        Life = 0;
    } else {
        const db::Field f = rs.field(QStringLiteral("Life"));
        // The conditional covers both tests: a NULL or blank life becomes 1, while a stored 0
        // stays 0.
        Life = f.isNull() || f.text().trimmed().isEmpty() ? std::int16_t(1) : vb::CInt(f.value());
    }
    return Life;
}

QString clsAssetManager::SearchNewPropertyNumber(const QString&)
{
    // One PropNum that is not a whole number makes this throw. With 41 as the highest the result
    // is 42 after eighteen zeros. Nothing is reserved, so a second call before a row is stored
    // returns the same number.
    const qint64 next = highestWholeNumber(QStringLiteral("tbFAAssetManager"), QStringLiteral("PropNum")) + 1;
    return QString::number(next).rightJustified(20, QLatin1Char('0'));
}

QString clsAssetManager::SearchDepScheme(const QString& recordNumber)
{
    const auto v = firstValue(QStringLiteral("SELECT c.DepRMode AS DepRMode FROM tbFAAssetManager a "
                                             "LEFT JOIN tbFAMaster m ON m.ItemCode = a.ItemID "
                                             "LEFT JOIN tbFACategory c ON c.CategoryID = m.AcctCode "
                                             "WHERE a.RecordNumber = ?"),
                              { recordNumber.trimmed() });
    const QString mode = v ? v->text().trimmed() : QString();
    // A missing record, item or account and a blank scheme all end here as an empty text, so
    // callers receive a scheme in each of these cases.
    return mode.isEmpty() ? QStringLiteral("SL") : mode;
}

// ---- search-by-code look-ups ------------------------------------------------

bool clsAssetManager::SearchDept_byEmp(const QString& employeeNumber)
{
    // Both sides are trimmed, so a stored number padded with blanks still matches. The other code
    // searches built this way depend on the same comparison.
    return findCodeName(*this, QStringLiteral("SELECT DepartmentCode, Department FROM vw_Emp WHERE TRIM(empnum) = TRIM(?)"),
                        employeeNumber.trimmed(), QStringLiteral("DepartmentCode"), QStringLiteral("Department"));
}

bool clsAssetManager::SearchPos_byEmp(const QString& employeeNumber)
{
    return findCodeName(*this, QStringLiteral("SELECT PositionCode, Position FROM vw_Emp WHERE TRIM(empnum) = TRIM(?)"),
                        employeeNumber.trimmed(), QStringLiteral("PositionCode"), QStringLiteral("Position"));
}

bool clsAssetManager::SearchDept_byDeptID(const QString& departmentCode, const QString&)
{
    return findCodeName(*this, QStringLiteral("SELECT Code, Description FROM vw_department WHERE TRIM(Code) = TRIM(?)"),
                        departmentCode.trimmed(), QStringLiteral("Code"), QStringLiteral("Description"));
}

bool clsAssetManager::SearchSect_bySectID(const QString& sectionCode)
{
    return findCodeName(*this, QStringLiteral("SELECT DeptID, Department FROM tbFADepartment WHERE TRIM(DeptID) = TRIM(?)"),
                        sectionCode.trimmed(), QStringLiteral("DeptID"), QStringLiteral("Department"));
}

bool clsAssetManager::SearchAccount(const QString& accountCode)
{
    return findCodeName(*this, QStringLiteral("SELECT CategoryID, Category FROM RidovAdedu..tbFACategory WHERE TRIM(CategoryID) = TRIM(?)"),
                        accountCode.trimmed(), QStringLiteral("CategoryID"), QStringLiteral("Category"));
}

bool clsAssetManager::SearchMajorCategory(const QString& majorCode)
{
    return findCodeName(*this, QStringLiteral("SELECT MajorCode, Major FROM tbFAMajorCategory WHERE TRIM(MajorCode) = TRIM(?)"),
                        majorCode.trimmed(), QStringLiteral("MajorCode"), QStringLiteral("Major"));
}

bool clsAssetManager::SearchSupplier(const QString& supplierID, const QString&)
{
    return findCodeName(*this, QStringLiteral("SELECT SupplierID, SupplierName FROM vw_supplier WHERE TRIM(SupplierID) = TRIM(?)"),
                        supplierID.trimmed(), QStringLiteral("SupplierID"), QStringLiteral("SupplierName"));
}

bool clsAssetManager::SearchItem(const QString& itemCode, bool fromInventory)
{
    const QString key = itemCode.trimmed();
    bool found;
    if (fromInventory) {
        found = findCodeName(*this, QStringLiteral("SELECT ItemID, ItemName FROM Inventory..tbInvMaster WHERE TRIM(ItemID) = TRIM(?)"),
                             key, QStringLiteral("ItemID"), QStringLiteral("ItemName"));
        // The three codes are emptied only on a hit, so that those of an item from the other
        // master are not taken for this one's. On a miss they keep their old values.
        if (found) {
            // The store's master has no specification, account or major code.
            setResultCode(1, QString());
            setCode2(QString());
            setResultCode(3, QString());
        }
        return found;
    }
    if (key.isEmpty())
        return notFound(*this);
    // An item that is inactive, or whose Active is NULL, is treated exactly like an unknown code.
    const db::Recordset rs = openShared(QStringLiteral("SELECT ItemCode, Item, Specification, AcctCode, MajorCode "
                                                       "FROM tbFAMaster WHERE ItemCode = ? AND COALESCE(Active, 0) = 1"),
                                        { key });
    if (rs.eof())
        return notFound(*this);
    Code = rs.field(QStringLiteral("ItemCode")).text();
    Description = rs.field(QStringLiteral("Item")).text();
    // These three are written only when an item is found, so read them only after a true result.
    setResultCode(1, rs.field(QStringLiteral("Specification")).text());
    setCode2(rs.field(QStringLiteral("AcctCode")).text());
    setResultCode(3, rs.field(QStringLiteral("MajorCode")).text());
    return true;
}

bool clsAssetManager::SearchUOM(const QString& key, bool fromInventory)
{
    // The key is used as typed; a blank one finds nothing (it would otherwise
    // match the end of every name).
    if (fromInventory)
        return findCodeName(*this, QStringLiteral("SELECT UnitOfMeasureID, UnitOfMeasure FROM Inventory..tbinvunitofmeasure "
                                                  "WHERE UnitOfMeasureID = ? ORDER BY UnitOfMeasure"),
                            key, QStringLiteral("UnitOfMeasureID"), QStringLiteral("UnitOfMeasure"));
    if (key.trimmed().isEmpty())
        return notFound(*this);
    db::Connection& c = connection();
    // The values bind in order: the ID to match, the pattern for a name ending with the key, and
    // the ID again for the ranking. For key "PC", a unit with ID "PC" ranks 0 and comes before one
    // merely named "2-PC", which ranks 1; name and ID then settle ties.
    const db::Recordset rs = openShared(
        QStringLiteral("SELECT UnitOfMeasureID, UnitOfMeasure FROM tbFAUnitOfMeasure WHERE UnitOfMeasureID = ? OR %1 "
                       "ORDER BY CASE WHEN UnitOfMeasureID = ? THEN 0 ELSE 1 END, UnitOfMeasure, UnitOfMeasureID")
            .arg(c.dialect().likeCI(QStringLiteral("UnitOfMeasure"))),
        { key, db::Dialect::likePattern(key, true, false), key });
    if (rs.eof())
        return notFound(*this);
    Code = rs.field(QStringLiteral("UnitOfMeasureID")).text();
    Description = rs.field(QStringLiteral("UnitOfMeasure")).text();
    return true;
}

bool clsAssetManager::SearchUOMbyItem(const QString& itemCode)
{
    // The outer join keeps an item whose unit is not in the unit table: the result is then true,
    // with the unit's ID in Code and no name. True means that the item exists, not that its unit
    // does.
    return findCodeName(*this, QStringLiteral("SELECT m.UomID AS UomID, u.UnitOfMeasure AS UnitOfMeasure FROM tbFAMaster m "
                                              "LEFT JOIN tbFAUnitOfMeasure u ON u.UnitOfMeasureID = m.UomID "
                                              "WHERE m.ItemCode = ?"),
                        itemCode.trimmed(), QStringLiteral("UomID"), QStringLiteral("UnitOfMeasure"));
}

bool clsAssetManager::SearchPassUser(const QString& employeeID)
{
    // The dialect joins the parts because engines differ in how they concatenate, and each part is
    // guarded since a NULL can make the whole name NULL. Last name A and first name B without a
    // middle name give "A, B " with a trailing blank.
    const QString name = connection().dialect().concat(
        { QStringLiteral("COALESCE(LastName, '')"), QStringLiteral("', '"), QStringLiteral("COALESCE(FirstName, '')"),
          QStringLiteral("' '"), QStringLiteral("COALESCE(MiddleName, '')") });
    return findCodeName(*this,
                        QStringLiteral("SELECT DISTINCT EMPLOYEEID AS Employeeid, %1 AS EmployeeName "
                                       "FROM PASSWORD..TBPASSWORDMAIN WHERE EMPLOYEEID = ?").arg(name),
                        employeeID.trimmed(), QStringLiteral("Employeeid"), QStringLiteral("EmployeeName"));
}

QString clsAssetManager::SearchLifeByAccount(const QString& accountCode)
{
    const auto v = firstValue(QStringLiteral("SELECT COALESCE(Life, 0) AS Life FROM RidovAdedu..tbFACategory WHERE TRIM(CategoryID) = TRIM(?)"),
                              { accountCode.trimmed() });
    // Only a missing account answers "1"; a NULL life reads "0". GetAcctDetails uses a life of 5
    // for a missing account, so the two are not interchangeable.
    if (!v)
        return QStringLiteral("1");
    // A whole number of years reads "5", a fraction "2.5", on every engine.
    return QString::number(v->toDouble(), 'g', 15);
}

bool clsAssetManager::CheckNonDepreciable(const QString& accountCode)
{
    const auto v = firstValue(QStringLiteral("SELECT COALESCE(NonDepreciable, 0) AS NonDepreciable "
                                             "FROM RidovAdedu..tbFACategory WHERE TRIM(CategoryID) = TRIM(?)"),
                              { accountCode.trimmed() });
    // A missing account, a NULL flag and a zero flag all answer false.
    return v && v->toBool();
}

QString clsAssetManager::SearchItemType(const QString& itemCode)
{
    // Emptied before the query runs, so no earlier item's code or name remains even when the query
    // throws.
    Code.clear();
    Description.clear();
    const auto v = firstValue(QStringLiteral("SELECT COALESCE(ItemType, '') AS ItemType FROM tbFAMaster WHERE ItemCode = ?"),
                              { itemCode.trimmed() });
    return v ? v->text() : QString();
}

std::int32_t clsAssetManager::Get_NextItemCode() { return Get_NextItemCode(connection()); }

// Codes that are not whole numbers are passed over: with 7, 12 and "S-77" stored the next code is
// 13. The code is only read, not reserved, so it stays free for others until a row with it is
// stored.
std::int32_t clsAssetManager::Get_NextItemCode(db::Connection& c)
{
    // Store items taken over keep their own codes, which need not be numbers.
    const qint64 highest = highestWholeNumber(c, QStringLiteral("tbFAMaster"), QStringLiteral("ItemCode"), true);
    // Compared in 64 bits before narrowing: at 2147483647 the code plus one would no longer fit
    // the 32-bit result.
    if (highest >= std::numeric_limits<std::int32_t>::max())
        throw vb::VbError(vb::errOverflow, QStringLiteral("Overflow"));
    return std::int32_t(highest + 1);
}

QString clsAssetManager::GetItemSpecification(const QString& itemCode)
{
    // Unlike the other look-ups here, this one shows its failure instead of passing it on, so an
    // empty answer can mean a failure, a missing item or an empty specification.
    try {
        const auto v = firstValue(QStringLiteral("SELECT Specification FROM RIDOVADEDU..tbFAMaster WHERE ItemCode = ?"),
                                  { itemCode });
        return v ? v->text() : QString();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical | ui::vbOKOnly);
        return {};
    }
}

QString clsAssetManager::SearchAssetFrominventory(const QString& itemID)
{
    const auto v = firstValue(QStringLiteral("SELECT ItemName FROM inventory..tbinvmaster WHERE TRIM(ItemID) = TRIM(?)"),
                              { itemID.trimmed() });
    return v ? v->text() : QString();
}

// Reads the program's own tbFAUnitOfMeasure, not the store's unit table that SearchUOM uses with
// fromInventory.
QVariant clsAssetManager::SearchUOMFromInventory(const QString& unitID)
{
    const auto v = firstValue(QStringLiteral("SELECT UnitOfMeasure FROM tbFAUnitOfMeasure WHERE UnitOfMeasureID = ?"),
                              { unitID.trimmed() });
    // A missing unit gives an invalid QVariant, which a caller can tell from a unit whose name is
    // empty text.
    return v ? v->value() : QVariant();
}
