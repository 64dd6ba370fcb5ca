#pragma once
#include "db/recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace db {

class Connection;

// The plain values a procedure was called with. A missing argument reads as NULL.
class ProcArgs {
public:
    ProcArgs() = default;
    explicit ProcArgs(QVariantList values) : m_values(std::move(values)) {}
    int count() const { return int(m_values.size()); }
    QVariant value(int i) const { return i < m_values.size() ? m_values[i] : QVariant(); }
    bool isNull(int i) const { const QVariant v = value(i); return v.isNull() || !v.isValid(); }
    QString text(int i) const { return isNull(i) ? QString() : value(i).toString(); }
    QString trimmed(int i) const { return text(i).trimmed(); }
    const QVariantList& values() const { return m_values; }

private:
    QVariantList m_values;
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

// Registers a procedure when the library loads: static ProcedureRegistrar r("spFA_X", fn);
struct ProcedureRegistrar {
    ProcedureRegistrar(const QString& name, Procedure proc) { ProcedureRegistry::add(name, std::move(proc)); }
};

} // namespace db
