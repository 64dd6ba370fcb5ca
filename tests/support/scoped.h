#pragma once
// Scope guards for what a test replaces for its own run: a server procedure,
// a program-wide setting or hook, a global variable. Each puts back what was
// there when it ends, also when a failed assertion ends the test early, so
// that no test changes what the next one sees in the same process. A test
// replaces none of these without one of these guards.
#include "db/dberror.h"
#include "db/procedures.h"

#include <QString>
#include <functional>
#include <memory>
#include <utility>

namespace testsupport {

// Runs `undo` when it ends.
class ScopeExit {
public:
    explicit ScopeExit(std::function<void()> undo) : m_undo(std::move(undo)) {}
    ~ScopeExit()
    {
        if (m_undo)
            m_undo();
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    std::function<void()> m_undo;
};

// A variable given another value while the guard lives.
template <class T>
class Restored {
public:
    explicit Restored(T& variable) : m_variable(variable), m_saved(variable) {}
    Restored(T& variable, T value) : m_variable(variable), m_saved(variable) { m_variable = std::move(value); }
    ~Restored() { m_variable = std::move(m_saved); }
    Restored(const Restored&) = delete;
    Restored& operator=(const Restored&) = delete;

private:
    T& m_variable;
    T m_saved;
};

// A setting reached through a getter and a setter, given `value` while the
// guard lives: const auto out = replaced(reporting::printOutputFile,
// reporting::setPrintOutputFile, path);
template <class Get, class Set, class Value>
[[nodiscard]] std::unique_ptr<ScopeExit> replaced(Get get, Set set, Value&& value)
{
    auto saved = get();
    set(std::forward<Value>(value));
    return std::make_unique<ScopeExit>([set, saved]() mutable { set(saved); });
}

// A server procedure replaced while the guard lives; the one it replaced is
// put back (or, where there was none, calling it fails as an unknown
// procedure does).
class ReplacedProcedure {
public:
    // The replacement is given the procedure it replaced (empty where there
    // was none), to pass calls on.
    using Wrapper = std::function<db::Recordset(const db::Procedure& original, db::Connection&, const db::ProcArgs&)>;

    ReplacedProcedure(const QString& name, db::Procedure body) : m_name(name)
    {
        save();
        db::ProcedureRegistry::add(name, std::move(body));
    }
    ReplacedProcedure(const QString& name, Wrapper body) : m_name(name)
    {
        save();
        db::ProcedureRegistry::add(name, [original = m_original, body = std::move(body)](db::Connection& c, const db::ProcArgs& a) {
            return body(original, c, a);
        });
    }
    ~ReplacedProcedure()
    {
        if (m_original) {
            db::ProcedureRegistry::add(m_name, m_original);
        } else {
            const QString name = m_name;
            db::ProcedureRegistry::add(m_name, [name](db::Connection&, const db::ProcArgs&) -> db::Recordset {
                throw db::DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(name));
            });
        }
    }
    ReplacedProcedure(const ReplacedProcedure&) = delete;
    ReplacedProcedure& operator=(const ReplacedProcedure&) = delete;

    // The procedure as it was before the guard, to call from the replacement.
    const db::Procedure& original() const { return m_original; }
    // A body that fails every call with the data layer's error `error`.
    static db::Procedure failing(const QString& error)
    {
        return [error](db::Connection&, const db::ProcArgs&) -> db::Recordset { throw db::DbError(error); };
    }

private:
    void save()
    {
        if (const db::Procedure* p = db::ProcedureRegistry::find(m_name))
            m_original = *p;
    }

    QString m_name;
    db::Procedure m_original;
};

} // namespace testsupport
