/*
 * Reads and writes suppliers through SQL with bound parameters on the connection it is given. The
 * browsing list comes from the view vw_supplier, while the single-row read and both saves work on
 * the table tbFASupplier. The insert and the update take their column values from one shared
 * helper, so both statements depend on its order. nextSupplierId yields the number that
 * insertSupplier takes as its id.
 */
#include "masters/supplier_data.h"

#include "masters/codes.h"

namespace masters {

namespace {
// Placeholders are filled by position, so this order must match the column lists of both
// insertSupplier and updateSupplier. The ID is left out because the insert needs it first and the
// update last. The type is the one text stored untrimmed.
QVariantList values(const Supplier& s)
{
    return { s.name.trimmed(), s.address1.trimmed(), s.address2.trimmed(), s.address3.trimmed(), s.telNum.trimmed(),
             s.faxNo.trimmed(), s.type, s.active ? QStringLiteral("1") : QStringLiteral("0"),
             s.contactPerson.toUpper().trimmed(), s.tin.toUpper().trimmed() };
}
} // namespace

db::Recordset supplierList(db::Connection& c, const QString& text)
{
    // SupplierID as second sort key keeps suppliers of the same name in a fixed order.
    return c.query(QStringLiteral("SELECT SupplierID, SupplierName, Address1, Address2, Address3, ContactPerson, TelNum, "
                                  "FaxNo, SupplierType, Status, TIN FROM vw_supplier WHERE ")
                       + c.dialect().likeCI(QStringLiteral("SupplierName")) + QStringLiteral(" ORDER BY SupplierName, SupplierID"),
                   { db::Dialect::likePattern(text, true, true) });
}

std::optional<Supplier> findSupplier(db::Connection& c, const QString& id)
{
    const db::Recordset rs = c.query(QStringLiteral("SELECT SupplierID, SupplierName, Address1, Address2, Address3, TelNum, "
                                                    "FaxNo, SupplierType, Status, ContactPerson, TIN FROM tbFASupplier "
                                                    "WHERE SupplierID = ?"),
                                     { id.trimmed() });
    if (rs.eof())
        return std::nullopt;
    Supplier s;
    s.id = rs.field("SupplierID").text();
    s.name = rs.field("SupplierName").text();
    s.address1 = rs.field("Address1").text();
    s.address2 = rs.field("Address2").text();
    s.address3 = rs.field("Address3").text();
    s.telNum = rs.field("TelNum").text();
    s.faxNo = rs.field("FaxNo").text();
    s.type = rs.field("SupplierType").text();
    // Any text but "0" counts as active, an empty one included; the next save then writes it as
    // "1".
    s.active = rs.field("Status").text() != QLatin1String("0");
    s.contactPerson = rs.field("ContactPerson").text();
    s.tin = rs.field("TIN").text();
    return s;
}

std::int64_t nextSupplierId(db::Connection& c) { return nextNumber(c, QStringLiteral("tbFASupplier"), QStringLiteral("SupplierID")); }

void insertSupplier(db::Connection& c, const Supplier& s, std::int64_t id)
{
    // The ID comes from the parameter; s.id is not read here.
    QVariantList params{ QString::number(id) };
    // Streaming one list into another appends its elements, so ten values join the ID to fill the
    // eleven placeholders.
    params << values(s);
    c.execute(QStringLiteral("INSERT INTO tbFASupplier (SupplierID, SupplierName, Address1, Address2, Address3, TelNum, FaxNo, "
                             "SupplierType, Status, ContactPerson, TIN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              params);
}

int updateSupplier(db::Connection& c, const Supplier& s)
{
    QVariantList params = values(s);
    // The ID goes last, for the placeholder in the WHERE clause.
    params << s.id.trimmed();
    return c.execute(QStringLiteral("UPDATE tbFASupplier SET SupplierName = ?, Address1 = ?, Address2 = ?, Address3 = ?, "
                                    "TelNum = ?, FaxNo = ?, SupplierType = ?, Status = ?, ContactPerson = ?, TIN = ? "
                                    "WHERE SupplierID = ?"),
                     params);
}

} // namespace masters
