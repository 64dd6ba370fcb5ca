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
    // Written by the server's login functions alone: neither group reads or writes it.
    Kept,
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

// A PostgreSQL role name the install may put into a statement: a plain
// name of at most 57 characters (so that the administrators' group fits
// too), folded to lower case as the server folds it. Throws DbError otherwise.
QString checkedRoleName(const QString& role);

// The administrators' group of a workstation group: its name and "_admin".
QString administratorsRole(const QString& workstationRole);

// Creates the workstation group and the administrators' group when missing
// and grants each exactly its rights on the program's five schemas: the
// workstation group connects, uses the schemas, reads the views, uses (and
// never sets) the key sequences and has on each table what its group gives;
// the administrators' group is a member of it and writes the administered
// tables. Neither group has a role attribute: the logins are made and
// changed through the login functions (installLoginFunctions), whose right
// to run is the administrators' group's. Nothing on SQLite. Throws DbError
// for a name that is not a plain role name.
void grantWorkstationRights(db::Connection& conn, const QString& workstationRole);

// The SECURITY DEFINER functions that make, rename, enable, disable and
// reset the people's logins (owned by the installing account), the
// forced-password-change functions, the user store's trigger that makes a
// deactivated, locked or removed user's login NOLOGIN, and the user log's
// stamp (login and server time set by the server). PostgreSQL only.
void installLoginFunctions(db::Connection& conn, const QString& workstationRole, const QString& administratorsRole);
// Takes out of the two groups every login that no user of the store owns
// (the shared login of an earlier version first) and returns their names.
// A login of another database of the server is left alone.
QStringList takeOutStrayLogins(db::Connection& conn, const QString& workstationRole, const QString& administratorsRole);
// The server's own databases (postgres, template1) that every role may
// still connect to; the server's administrator revokes that.
QStringList databasesOpenToEveryone(db::Connection& conn);

} // namespace server
