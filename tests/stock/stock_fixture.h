#pragma once
#include "db/connection.h"

#include <QString>
#include <QVariant>

namespace testsupport {

// A materials item of the item master; a null on-hand is left NULL.
inline void addMaterial(db::Connection& c, const QString& code, const QString& name, const QVariant& onHand,
                        const QString& unitCost = QStringLiteral("0"))
{
    c.execute(QStringLiteral("INSERT INTO tbFAMaster (ItemCode, Item, ItemType, Active, onhand, UnitCost) "
                             "VALUES (?, ?, '2', 1, ?, ?)"),
              { code, name, onHand, unitCost });
}

} // namespace testsupport
