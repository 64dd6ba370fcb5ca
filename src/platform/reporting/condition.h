#pragma once
// Conditions a report writer puts on items, columns and groups:
// `if="Status = 'DISPOSED'"`, `if="?ShowCost = '1' and Cost > 0"`.
// Operands are fields (Status), parameters (?Name), texts in single quotes,
// numbers and null; operators =, <>, <, <=, >, >=, "is null", "is not null",
// "in ('a', 'b')", and, or, not, brackets. A lone operand holds when it is
// neither empty, nor 0, nor false.
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace reporting {

struct PredicateNode;

class Predicate {
public:
    Predicate() = default;
    // Reads the condition; throws ReportError saying what is wrong.
    static Predicate parse(const QString& text);

    bool isSet() const { return m_root != nullptr; }
    // True when the condition reads a field (it is then decided row by row).
    bool readsFields() const { return m_readsFields; }
    const QString& text() const { return m_text; }

    // A field's or parameter's value; `parameter` tells which of the two.
    using Lookup = std::function<QVariant(const QString& name, bool parameter)>;
    // An unset condition holds.
    bool holds(const Lookup& lookup) const;

private:
    std::shared_ptr<const PredicateNode> m_root;
    bool m_readsFields = false;
    QString m_text;
};

} // namespace reporting
