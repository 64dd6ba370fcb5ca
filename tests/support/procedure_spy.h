#pragma once
#include "db/dberror.h"
#include "db/procedures.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace testsupport {

// Records every call of a server procedure while it lives, passing each call
// on to the procedure; the procedure is put back as it was afterwards.
class ProcedureSpy {
public:
    explicit ProcedureSpy(const QString& name) : m_name(name)
    {
        const db::Procedure* p = db::ProcedureRegistry::find(name);
        if (p)
            m_original = *p;
        db::ProcedureRegistry::add(name, [this](db::Connection& c, const db::ProcArgs& a) {
            calls << a.values();
            return m_original ? m_original(c, a) : db::Recordset();
        });
    }
    ~ProcedureSpy()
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
    QString m_name;
    db::Procedure m_original;
};

} // namespace testsupport
