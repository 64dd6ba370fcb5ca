#pragma once
#include "db/recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace db {

class Connection;
class RowSink;

// The plain values a procedure was called with. A missing argument reads as NULL.
class ProcArgs {
public:
    ProcArgs() = default;
    explicit ProcArgs(QVariantList values, RowSink* sink = nullptr) : m_values(std::move(values)), m_sink(sink) {}
    int count() const { return int(m_values.size()); }
    QVariant value(int i) const { return i < m_values.size() ? m_values[i] : QVariant(); }
    bool isNull(int i) const { const QVariant v = value(i); return v.isNull() || !v.isValid(); }
    QString text(int i) const { return isNull(i) ? QString() : value(i).toString(); }
    QString trimmed(int i) const { return text(i).trimmed(); }
    const QVariantList& values() const { return m_values; }
    // Where the caller takes the result row by row (readProcedure), or null.
    // A procedure whose result is one statement's rows may hand them there as
    // the engine steps them and return a closed set.
    RowSink* sink() const { return m_sink; }

private:
    QVariantList m_values;
    RowSink* m_sink = nullptr;
};

// A server procedure: runs on the caller's connection, inside the caller's
// transaction, and returns its result set (a closed Recordset for none).
using Procedure = std::function<Recordset(Connection&, const ProcArgs&)>;

class ProcedureRegistry {
public:
    static void add(const QString& name, Procedure proc);
    static const Procedure* find(const QString& name); // case-insensitive, qualifiers removed
    static QStringList names();
    static QString bareName(const QString& qualified);
};

// Calls a procedure by name, as Connection::callProcedure does, and hands its
// result to `sink` row by row: as the engine steps them where the procedure
// takes the sink, else from the result set it returns (each value's text).
void readProcedure(Connection& c, const QString& name, const QVariantList& args, RowSink& sink);
// Hands an open result set to `sink` row by row, each value as its text.
void readRecordset(const Recordset& rs, RowSink& sink);

// Registers a procedure when the library loads: static ProcedureRegistrar r("spFA_X", fn);
struct ProcedureRegistrar {
    ProcedureRegistrar(const QString& name, Procedure proc) { ProcedureRegistry::add(name, std::move(proc)); }
};

} // namespace db
