#pragma once
#include <QStringList>

namespace db {

// One column of a row as the engine steps it: the engine's own text (SQLite's
// sqlite3_column_text, libpq's PQgetvalue), UTF-8, valid only during the call.
// Where the engine's text differs from what Field::text() shows for the same
// value (SQLite's REAL, PostgreSQL's NUMERIC, booleans and timestamps), the
// cell holds the text Field::text() would show.
struct TextCell { const char* data; int size; bool null; };

// Receives a result as the engine steps it, without a QVariant per value.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void begin(const QStringList& columns) = 0;      // once, before the first row
    virtual void row(const TextCell* cells, int count) = 0;   // once per row
    virtual void end() {}                                     // after the last row
};

} // namespace db
