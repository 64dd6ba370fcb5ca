#pragma once
// Loading the stand-ins of the hospital's other systems: the tables the
// program reads but does not own (the personnel system's employees, their
// departments and positions, and the store's items, suppliers, units of
// measure, currencies and payment terms), filled from a CSV file.
#include "db/connection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <stdexcept>

namespace standin {

// A table that can be loaded: the name the command takes and the table.
struct StandInTable {
    QString name;  // "employees"
    QString table; // "tbHREmployee"
    QString what;  // "the personnel system's employees (vw_Emp)"
};
const QList<StandInTable>& standInTables();
// The table a name given on the command line stands for: its short name or
// the table's own, without regard to case; nullptr when none.
const StandInTable* findStandIn(const QString& name);

// The first fault of a file: where it is (line of the file, 1-based; column
// of the header, 1-based, 0 when the fault is the line's) and what it is.
struct ImportFault : std::runtime_error {
    ImportFault(int line, int column, const QString& columnName, const QString& what);
    int line;
    int column;
    QString columnName;
    QString what;
    QString message() const; // "Line 3, column 2 (LastName): ..."
};

struct ImportResult {
    int added = 0;
    int replaced = 0;
};

// The text of a file: UTF-8 (a byte-order mark is dropped) when the bytes are
// UTF-8, else Windows-1252.
QString decodeText(const QByteArray& bytes);

// Loads the rows of a CSV file (its first row names the columns) into the
// table, in the caller's transaction: a row whose key is in the table
// replaces the named columns of that row, any other row is added. Every value
// is checked against its column (length, number) and bound. Throws
// ImportFault at the first fault; the caller rolls the whole file back.
ImportResult importCsv(db::Connection& c, const StandInTable& table, const QByteArray& content);

} // namespace standin
