// Server procedures of the item master file.
#include "db/connection.h"
#include "db/procedures.h"

namespace {

// spFA_LoadIsFA (flag): the store's items with ItemName, ItemID and isFA;
// "1" the items marked as fixed assets in tbFainvMaster, anything else the
// items not so marked. By name.
db::Recordset loadIsFA(db::Connection& c, const db::ProcArgs& a)
{
    const bool marked = a.trimmed(0) == QLatin1String("1");
    return c.query(QStringLiteral("SELECT i.ItemName AS ItemName, i.ItemID AS ItemID, COALESCE(f.IsFA, 0) AS isFA "
                                  "FROM Inventory.tbInvMaster i LEFT JOIN tbFainvMaster f ON f.ItemID = i.ItemID "
                                  "WHERE COALESCE(f.IsFA, 0) = ? ORDER BY COALESCE(i.ItemName, ''), i.ItemID"),
                   { marked ? 1 : 0 });
}

db::ProcedureRegistrar r1("spFA_LoadIsFA", loadIsFA);

} // namespace
