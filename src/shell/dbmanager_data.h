#pragma once
// The default-data loader's reads and its one write: the master tables it
// lists, the default-data text files it reads, and the test table it fills.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace db { class Connection; }

namespace dbmanager {

using Row = std::array<QString, 4>;

// The table choices, in the list's order. A choice without a file has no default data.
struct Choice {
    QString name;
    QString file;       // the fixed path of its default-data file ("C:\Department.txt")
    QStringList headings;
};
const QList<Choice>& choices();

// The rows of a choice's master table (columns a to d, ordered by a); empty
// for a choice without a table.
QList<Row> listTable(db::Connection& c, const QString& choice);

// A default-data file: one row per line, its first four comma-separated
// fields (missing ones empty, the rest ignored), read as Windows-1252 text.
// Throws std::runtime_error when the file cannot be read.
QList<Row> readDefaultFile(const QString& path);
// Windows-1252 bytes as text.
QString fromWindows1252(const QByteArray& bytes);

// Replaces every row of tbTestInsert with these, in the caller's transaction.
void saveTestRows(db::Connection& c, const QList<Row>& rows);

} // namespace dbmanager
