#pragma once
// Suppliers (tbFASupplier): the list, the stored row and the saves of the
// supplier window. Every function runs in the caller's transaction.
#include "db/connection.h"

#include <QString>
#include <optional>

namespace masters {

struct Supplier {
    QString id, name, address1, address2, address3, telNum, faxNo, type, contactPerson, tin;
    bool active = true;
};

// The suppliers of vw_supplier whose name contains the text (taken
// literally, without regard to case), by name.
db::Recordset supplierList(db::Connection& c, const QString& text);
// The stored supplier of that ID.
std::optional<Supplier> findSupplier(db::Connection& c, const QString& id);
// Adds the supplier under the next ID (taken under the numbering lock) and returns the ID.
QString insertSupplier(db::Connection& c, const Supplier& s);
// Rows written: 0 when the supplier is gone.
int updateSupplier(db::Connection& c, const Supplier& s);

} // namespace masters
