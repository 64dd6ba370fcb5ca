#pragma once
#include "db/connection.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace db {

// The shape of the program's five databases as the engine's own catalogue
// tells it: tables with their columns and constraints, indexes and views.
// Keys are the code's names in lower case ("tbfamaster",
// "inventory.tbinvmaster"); texts are normalised (lower case, blanks
// collapsed, the schema-set suffix left out), so that two databases of one
// definition read alike.
struct CatalogueColumn {
    QString name;
    QString type;
    bool notNull = false;
    QString defaultValue; // empty when none
};

struct CatalogueConstraint {
    QString name;       // the engine's name (PostgreSQL); empty on SQLite
    QString definition; // normalised: "primary key(controlnum)", "name check(length(name)<=20)"
    QString sql;        // as the engine gives it
};

struct CatalogueTable {
    QString database; // RidovAdedu, Inventory, ...
    QString name;     // as the engine keeps it
    QVector<CatalogueColumn> columns;
    QVector<CatalogueConstraint> constraints;
    QString createSql; // SQLite: the CREATE TABLE as stored
    const CatalogueColumn* column(const QString& name) const;
};

struct CatalogueIndex {
    QString database;
    QString name;
    QString table;      // key of its table
    QString definition; // normalised: columns, uniqueness and partial condition
    QString createSql;  // a statement that creates it in the program's databases
};

struct CatalogueView {
    QString database;
    QString name;
    QString definition; // normalised
    QString createSql;
    int order = 0; // creation order: a view comes after the views it reads
};

// A trigger of a table (SQLite's column checks); the program has none on PostgreSQL.
struct CatalogueTrigger {
    QString database;
    QString name;
    QString table;      // key of its table
    QString definition; // normalised
    QString createSql;
};

struct Catalogue {
    QMap<QString, CatalogueTable> tables;
    QMap<QString, CatalogueIndex> indexes;
    QMap<QString, CatalogueView> views;
    QMap<QString, CatalogueTrigger> triggers;
    // A table by the code's name ("tbFAMaster", "Inventory.tbInvMaster"); null when absent.
    const CatalogueTable* table(const QString& name) const;
};

// The key of an object named as the code names it.
QString catalogueKey(const QString& name);
QString catalogueKey(const QString& database, const QString& object);

// Reads the five databases (of the connection's schema-set suffix) from the
// engine's catalogue.
Catalogue readCatalogue(Connection& conn);

// Every way `actual` departs from `expected`, one line each, naming the object:
// a missing table, column, index or view; a column of another type,
// nullability or default; a constraint more or less; an index or view of
// another definition; an index or view that `expected` does not have. Tables
// that `expected` does not know are not the program's and are not compared.
QStringList catalogueDifferences(const Catalogue& expected, const Catalogue& actual);

// Brings an existing table to its definition in `target`, keeping its rows,
// in the caller's transaction. SQLite, which cannot change a column or a
// constraint in place, rebuilds it: the views of its database are dropped, a
// new table of the target definition takes the rows, replaces the old one,
// and the table's indexes and the views are created as the target has them.
// PostgreSQL alters it in place (column types, nullability, defaults,
// constraints, its indexes), the views dropped and created again around it.
// `conversions` gives, per column of the target, the expression over the old
// row that yields its value (the column itself, cast, when not given); a
// column the target adds takes its default, or its type's empty value when
// it is NOT NULL without one. A column the target does not have is refused
// unless it is listed in `dropColumns`. A table that is at its definition
// already, indexes and all, is left as it is.
void rebuildTable(Connection& conn, const Catalogue& target, const QString& table,
                  const QMap<QString, QString>& conversions = {}, const QStringList& dropColumns = {});

// The rows of the target's tables that a check constraint the database does
// not have yet would refuse, one line each ("tbFAMaster row ItemCode = 'X'
// breaks check (...)"), at most `limit` per constraint. Read only.
QStringList rowsBreakingNewChecks(Connection& conn, const Catalogue& target, int limit = 50);

// Makes the indexes of the target's tables equal the target: an index of the
// same name with another definition is created again, a missing one created,
// one the target does not have dropped. In the caller's transaction.
void convergeIndexes(Connection& conn, const Catalogue& target);

// Drops the views of the five databases and creates the target's, in its order.
void recreateViews(Connection& conn, const Catalogue& target);

// The parts of a column list, split at the commas outside brackets and quotes.
QStringList splitColumnList(const QString& text);
// A part that is a table constraint (PRIMARY KEY, UNIQUE, CONSTRAINT, FOREIGN KEY, CHECK), not a column.
bool isTableConstraint(const QString& part);

} // namespace db
