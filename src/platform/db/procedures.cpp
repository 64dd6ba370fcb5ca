#include "db/procedures.h"

#include <QHash>
#include <QMutex>

namespace db {

namespace {
struct Store {
    QHash<QString, Procedure> procs;
    QStringList names;
};
Store& store()
{
    static Store s;
    return s;
}
} // namespace

QString ProcedureRegistry::bareName(const QString& qualified)
{
    QString n = qualified.trimmed();
    const qsizetype dot = n.lastIndexOf('.');
    if (dot >= 0)
        n = n.mid(dot + 1);
    return n;
}

void ProcedureRegistry::add(const QString& name, Procedure proc)
{
    const QString bare = bareName(name);
    Store& s = store();
    if (!s.procs.contains(bare.toLower()))
        s.names << bare;
    s.procs.insert(bare.toLower(), std::move(proc));
}

const Procedure* ProcedureRegistry::find(const QString& name)
{
    Store& s = store();
    auto it = s.procs.constFind(bareName(name).toLower());
    return it == s.procs.constEnd() ? nullptr : &it.value();
}

QStringList ProcedureRegistry::names() { return store().names; }

} // namespace db
