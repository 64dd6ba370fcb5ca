#pragma once
// A report loaded from its file: its tables with their locations and log-on,
// its parameter fields with their current values, its title; rendered on
// demand through the connection it reads with.
#include "reporting/document.h"
#include "reporting/render.h"
#include "reporting/reportfile.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace db { class Connection; }

namespace reporting {

// Server, database, user and password for a table. Held in memory only:
// never written to a file, a log or the screen.
struct LogOnInfo {
    QString server;
    QString database;
    QString user;
    QString password;
};

class ReportTable {
public:
    explicit ReportTable(TableDecl decl) : m_decl(std::move(decl)), m_location(m_decl.location) {}
    const QString& name() const { return m_decl.name; }
    const QString& location() const { return m_location; }
    void setLocation(const QString& location) { m_location = location; }
    void setLogOnInfo(const LogOnInfo& info) { m_logOn = info; }
    const LogOnInfo& logOnInfo() const { return m_logOn; }

private:
    TableDecl m_decl;
    QString m_location;
    LogOnInfo m_logOn;
};

class ParameterField {
public:
    explicit ParameterField(ParameterDecl decl) : m_decl(std::move(decl)) {}
    const QString& name() const { return m_decl.name; }
    ValueType type() const { return m_decl.type; }
    // Takes the value as the field's current value, converted to the field's
    // type; throws ReportError when the value does not fit the type.
    void addCurrentValue(const QVariant& value);
    bool hasCurrentValue() const { return m_value.has_value(); }
    // The current value; without one, the field's default or no value (NULL).
    QVariant currentValue() const;

private:
    ParameterDecl m_decl;
    std::optional<QVariant> m_value;
};

class Report {
public:
    // Reads the report file; throws ReportError.
    static std::shared_ptr<Report> open(const QString& path);

    const ReportDefinition& definition() const { return m_def; }
    const QString& filePath() const { return m_path; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; invalidate(); }

    QList<ReportTable>& tables() { invalidate(); return m_tables; }
    const QList<ReportTable>& tables() const { return m_tables; }
    QList<ParameterField>& parameterFields() { invalidate(); return m_parameters; }
    const QList<ParameterField>& parameterFields() const { return m_parameters; }

    // The connection the report reads its tables through (not owned).
    void setConnection(db::Connection* conn) { m_conn = conn; invalidate(); }
    db::Connection* connection() const { return m_conn; }

    // Rows the program computes, handed over under the name a body's
    // `rows` statement reads; kept in memory, never written to the database.
    void setRows(const QString& name, db::Recordset rows);
    bool hasRows(const QString& name) const { return m_rows.contains(name.toLower()); }

    // The rendered pages; rendered once, again after a change of the title,
    // a table, a parameter or the rows. Throws ReportError. The pages are
    // shared: whoever holds them (the viewer) keeps them after the report
    // renders anew or is released. document() hands the caller its own copy
    // (the pages' storage is shared, not copied), which stays whole when the
    // report renders anew.
    std::shared_ptr<const Document> sharedDocument(const ProgressFn& progress = {});
    Document document(const ProgressFn& progress = {}) { return *sharedDocument(progress); }
    // What an export writes (the tables and the report header's texts): the
    // rendered document when there is one, else the report's rows read
    // without laying out its pages. Throws ReportError.
    std::shared_ptr<const Document> exportDocument(const ProgressFn& progress = {});
    bool isRendered() const { return m_doc != nullptr; }
    // Writes the report as a PDF file, whole or not at all: the pages already
    // rendered, or else each page into the file as it is laid out, keeping
    // none (a long report never holds its whole document). Returns what the
    // render gives besides its pages: the warnings and the bodies printed.
    // Throws ReportError.
    struct Written {
        int pages = 0;
        int bodiesPrinted = 0;
        QStringList warnings;
    };
    Written writePdf(const QString& path, const ProgressFn& progress = {});
    void invalidate() { m_doc.reset(); }
    RenderInput renderInput() const;

private:
    Report() = default;
    ReportDefinition m_def;
    QString m_path;
    QString m_title;
    QList<ReportTable> m_tables;
    QList<ParameterField> m_parameters;
    db::Connection* m_conn = nullptr;
    QHash<QString, db::Recordset> m_rows;
    std::shared_ptr<const Document> m_doc;
};

// Re-points every table at the database: the location's database part (up to
// its first ".") becomes `database`, so Store.dbo.tbX reads database.dbo.tbX.
// Throws ReportError for a location without a ".".
void repointTables(Report& report, const QString& database, const LogOnInfo& logOn);

// Hands values to the parameter fields by position: value i to field i; values
// beyond the last field are ignored, fields beyond the last value get none.
void setParameterValues(Report& report, const QVariantList& values);

} // namespace reporting
