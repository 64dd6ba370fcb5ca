#pragma once
// Lays a report out on pages: runs its queries with bound parameters, groups
// the rows, formats the values, totals them and numbers the pages.
#include "reporting/document.h"
#include "reporting/reportfile.h"

#include "db/recordset.h"

#include <QDateTime>
#include <QHash>
#include <QVariantList>
#include <functional>

namespace db { class Connection; class Dialect; }

namespace reporting {

// Called now and then while a report renders: rows done of the current query
// and its row count. It may process events; it must not touch the report.
using ProgressFn = std::function<void(int done, int total)>;

struct RenderInput {
    QString title;
    QString reportName;
    QHash<QString, QString> tableLocations;   // declared name (lower case) -> location
    QVariantList parameterValues;             // one per declared parameter, typed; invalid = none
    QDateTime printTime;                      // {PrintDate}; the present time when invalid
    QHash<QString, db::Recordset> rows;       // rows the program hands over, by name (lower case)
    QString pictureFolder;                    // where picture files are found; the program folder when empty
    // False: only what an export writes (its tables and the report header's
    // texts), the pages not laid out; the document then has empty pages.
    bool layPages = true;
};

// Rows the program computes from the report's own values, for a `rows`
// statement whose rows the caller has not handed over (a schedule that every
// caller of the report would otherwise have to build). `field` gives a field
// of the master row, or with a leading "?" a parameter field's value.
using FieldFn = std::function<QVariant(const QString&)>;
using RowsSource = std::function<db::Recordset(const FieldFn& field)>;
void registerRowsSource(const QString& name, RowsSource source);
struct RowsSourceRegistrar {
    RowsSourceRegistrar(const QString& name, RowsSource source) { registerRowsSource(name, std::move(source)); }
};

Document renderReport(const ReportDefinition& def, const RenderInput& input, db::Connection& conn,
                      const ProgressFn& progress = {});
// The same render with each page handed to `sink` as soon as it is finished
// and then dropped: the document returned holds no pages and no export rows
// (its tree, warnings and bodies printed as usual); the sink is finished
// when the render completes. Throws ReportError.
Document renderReport(const ReportDefinition& def, const RenderInput& input, db::Connection& conn, PageSink& sink,
                      const ProgressFn& progress = {});

// The query text of a body as the engine runs it, and its bound values.
struct BoundQuery {
    QString sql;
    QVariantList values;
};
// `master` gives the master row's value of a {@Field} reference (none: the
// reference is an error).
BoundQuery bindQuery(const ReportDefinition& def, const QString& sql, const RenderInput& input, const db::Dialect& dialect,
                     const std::function<QVariant(const QString&)>& master = {});

// Whether the text is one query (SELECT or WITH) and nothing else.
bool isReadingQuery(const QString& sql);

// A value as a column or a template field shows it.
QString displayValue(const QVariant& v, ValueType type, const QString& format);

} // namespace reporting
