#pragma once
#include "support/scoped.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace testsupport {

// Records every call of a server procedure while it lives, passing each call
// on to the procedure; the procedure is put back as it was afterwards (by
// the ReplacedProcedure guard it holds).
class ProcedureSpy {
public:
    explicit ProcedureSpy(const QString& name)
        : m_guard(name, ReplacedProcedure::Wrapper([this](const db::Procedure& original, db::Connection& c, const db::ProcArgs& a) {
              calls << a.values();
              return original ? original(c, a) : db::Recordset();
          }))
    {
    }
    ProcedureSpy(const ProcedureSpy&) = delete;
    ProcedureSpy& operator=(const ProcedureSpy&) = delete;

    QList<QVariantList> calls;
    // The text arguments of every call, joined by "|".
    QStringList callTexts() const
    {
        QStringList out;
        for (const QVariantList& c : calls) {
            QStringList parts;
            for (const QVariant& v : c)
                parts << v.toString();
            out << parts.join('|');
        }
        return out;
    }

private:
    ReplacedProcedure m_guard;
};

} // namespace testsupport
