#pragma once
// Suppliers (tbFASupplier): the list, the stored row and the saves of the
// supplier window. Every function runs in the caller's transaction.
#include "db/connection.h"

#include <QString>
#include <cstdint>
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
// The ID for a new supplier: the highest ID read as a whole number, plus one
// (1 for none). Inside the saving transaction it holds the numbering lock.
std::int64_t nextSupplierId(db::Connection& c);
// Inserts the supplier under `id`.
void insertSupplier(db::Connection& c, const Supplier& s, std::int64_t id);
// Rows written: 0 when the supplier is gone.
int updateSupplier(db::Connection& c, const Supplier& s);

} // namespace masters
