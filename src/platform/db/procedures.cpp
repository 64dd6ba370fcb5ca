/*
 * Keeps one table of procedures, keyed by lower-case bare name, and passes their results to a
 * RowSink as text. Registrars fill the table through add as the library loads. readProcedure then
 * finds a procedure, runs it on the caller's connection and gives an open result to readRecordset.
 */
#include "db/procedures.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/rowsource.h"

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
    // Built on first use, since registrars in other source files may run before this file's
    // statics exist.
    static Store s;
    return s;
}
} // namespace

QString ProcedureRegistry::bareName(const QString& qualified)
{
    QString n = qualified.trimmed();
    // Only the part after the last dot counts: "a.dbo.spFA_X" gives "spFA_X".
    const qsizetype dot = n.lastIndexOf('.');
    if (dot >= 0)
        n = n.mid(dot + 1);
    return n;
}

void ProcedureRegistry::add(const QString& name, Procedure proc)
{
    const QString bare = bareName(name);
    Store& s = store();
    // A name added again replaces its procedure but stays listed once, in its first spelling.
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

void readRecordset(const Recordset& rs, RowSink& sink)
{
    sink.begin(rs.columns());
    std::vector<QByteArray> texts;
    std::vector<TextCell> cells;
    for (int r = 0, n = rs.recordCount(); r < n; ++r) {
        const QVariantList row = rs.rowAt(r); // made one at a time where a maker makes them
        texts.clear();
        cells.clear();
        for (const QVariant& v : row)
            texts.push_back(Field(QString(), v).text().toUtf8());
        // Cells point into the texts' bytes, so a sink must copy what it keeps beyond its row
        // call.
        for (size_t i = 0; i < texts.size(); ++i) {
            const Field f(QString(), row[qsizetype(i)]);
            cells.push_back({ texts[i].constData(), int(texts[i].size()), f.isNull() });
        }
        sink.row(cells.data(), int(cells.size()));
    }
    sink.end();
}

void readProcedure(Connection& c, const QString& name, const QVariantList& args, RowSink& sink)
{
    const Procedure* proc = ProcedureRegistry::find(name);
    if (!proc)
        throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(ProcedureRegistry::bareName(name)));
    if (!c.isOpen())
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    const Recordset rs = (*proc)(c, ProcArgs(args, &sink));
    // A closed set has no rows to pass on, or the procedure already gave them to the sink.
    if (rs.isOpen())
        readRecordset(rs, sink);
}

} // namespace db
