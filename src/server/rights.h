#pragma once
// Who may do what on the PostgreSQL server: the two group roles of an
// installation and the group each table of the program belongs to. This is
// the one list; a new table states its group here (a test fails when one
// is missing).
#include "db/connection.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace server {

// What the groups may do with a table's rows.
enum class TableGroup {
    // The hospital's work: the workstation group reads, adds, changes and deletes rows.
    Business,
    // Who may do what: the workstation group reads, the administrators' group writes.
    Administered,
    // A trail: the workstation group reads and adds rows, and changes or deletes none.
    Appended,
    // Kept by the install alone: both groups read.
    Installed,
};

struct TableRights {
    QString table;    // as the code names it: "tbFAMaster", "PASSWORD.tbLogonUsers"
    TableGroup group;
    // Administered tables only: the rows the workstation group may read (a
    // condition); empty for every row.
    QString workstationRows;
};

// Every table of the program's schema and its group.
const QList<TableRights>& tableRights();
// The table's entry; null when the list has none.
const TableRights* rightsOf(const QString& table);
// Every table the schema modules create, named as the code names them.
QStringList schemaTables();

// The administrators' group of a workstation group: its name and "_admin".
QString administratorsRole(const QString& workstationRole);

// Creates the workstation group and the administrators' group when missing
// and grants each exactly its rights on the program's five schemas: the
// workstation group connects, uses the schemas, reads the views, uses (and
// never sets) the key sequences and has on each table what its group gives;
// the administrators' group is a member of it, writes the administered
// tables and may create logins (CREATEROLE). Nothing on SQLite. Throws
// DbError for a name that is not a plain role name.
void grantWorkstationRights(db::Connection& conn, const QString& workstationRole);

} // namespace server
