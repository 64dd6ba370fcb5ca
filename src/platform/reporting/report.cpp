/*
 * Turns a loaded report's settings into pages, a PDF or an export, and converts the values handed
 * to its parameters. Report::open copies title, tables and parameters out of the definition, so
 * callers change the copies and the definition stays as read. Each render takes a snapshot of them
 * through renderInput and hands it to renderReport. The shared state is m_doc, the rendered
 * document: setters and the non-const accessors drop it, and the next sharedDocument builds it
 * again. A connection must be set before anything has to be rendered.
 */
#include "reporting/report.h"

#include "db/recordset.h"
#include "reporting/pdfwriter.h"
#include "ui/vb.h"

#include <QFileInfo>

namespace reporting {

namespace {
QVariant convert(const QVariant& v, ValueType type, const QString& name)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (type) {
    case ValueType::Number: {
        bool ok = false;
        const QString t = v.toString().trimmed();
        // An empty text leaves ok false, so it has to be tested before ok is: blanks mean no
        // value, not a bad number.
        const double d = t.isEmpty() ? 0 : t.toDouble(&ok);
        if (t.isEmpty())
            return QVariant();
        if (!ok)
            throw ReportError(QStringLiteral("the value \"%1\" of the parameter %2 is not a number").arg(v.toString(), name));
        return d;
    }
    case ValueType::Date: {
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            return v;
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return QVariant();
        QDate d = vb::CDate(t);
        // A text that CDate cannot read gets a second try through Field's date reading before it
        // is refused.
        if (!d.isValid())
            d = db::Field(QString(), t).toDate();
        if (!d.isValid())
            throw ReportError(QStringLiteral("the value \"%1\" of the parameter %2 is not a date").arg(t, name));
        return d;
    }
    case ValueType::Boolean:
        return db::Field(QString(), v).toBool();
    default:
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
        return v.toString();
    }
}
} // namespace

void ParameterField::addCurrentValue(const QVariant& value)
{
    // A list keeps the value as handed over (its text, as the caller wrote
    // it); the engine reads its values when it binds them.
    if (m_decl.list) {
        m_value = value;
        return;
    }
    m_value = convert(value, m_decl.type, m_decl.name);
}

QVariant ParameterField::currentValue() const
{
    // A value set to null still counts as set and hides the default. The default is converted here
    // on each call, so one that does not fit its type throws when the report renders, not when it
    // opens.
    if (m_value)
        return *m_value;
    if (m_decl.hasDefault)
        return m_decl.list ? QVariant(m_decl.defaultText) : convert(m_decl.defaultText, m_decl.type, m_decl.name);
    return QVariant();
}

std::shared_ptr<Report> Report::open(const QString& path)
{
    std::shared_ptr<Report> r(new Report());
    r->m_def = ReportDefinition::load(path);
    r->m_path = path;
    r->m_title = r->m_def.title;
    for (const TableDecl& t : r->m_def.tables)
        r->m_tables.append(ReportTable(t));
    for (const ParameterDecl& p : r->m_def.parameters)
        r->m_parameters.append(ParameterField(p));
    return r;
}

RenderInput Report::renderInput() const
{
    RenderInput in;
    in.title = m_title;
    in.reportName = m_def.name;
    for (const ReportTable& t : m_tables)
        in.tableLocations.insert(t.name().toLower(), t.location());
    // Values go by position in declaration order, null ones included, so that later parameters
    // keep their place.
    for (const ParameterField& p : m_parameters)
        in.parameterValues << p.currentValue();
    in.rows = m_rows;
    return in;
}

std::shared_ptr<const Document> Report::sharedDocument(const ProgressFn& progress)
{
    if (!m_doc) {
        if (!m_conn)
            throw ReportError(QStringLiteral("the report %1 has no connection to its database").arg(m_def.name));
        // m_doc is assigned after renderReport returns; a render that throws leaves it empty, and
        // the next call tries again.
        m_doc = std::make_shared<const Document>(renderReport(m_def, renderInput(), *m_conn, progress));
    }
    return m_doc;
}

Report::Written Report::writePdf(const QString& path, const ProgressFn& progress)
{
    const QString title = m_title.isEmpty() ? m_def.name : m_title;
    if (m_doc) {
        reporting::writePdf(*m_doc, path, title);
        return Written{ m_doc->pageCount(), m_doc->bodiesPrinted, m_doc->warnings };
    }
    if (!m_conn)
        throw ReportError(QStringLiteral("the report %1 has no connection to its database").arg(m_def.name));
    // Pages go straight to the writer and m_doc stays empty, so a later sharedDocument still has
    // to render.
    PdfWriter writer(path, title);
    const Document summary = renderReport(m_def, renderInput(), *m_conn, writer, progress);
    return Written{ writer.pageCount(), summary.bodiesPrinted, summary.warnings };
}

std::shared_ptr<const Document> Report::exportDocument(const ProgressFn& progress)
{
    if (m_doc)
        return m_doc;
    if (!m_conn)
        throw ReportError(QStringLiteral("the report %1 has no connection to its database").arg(m_def.name));
    RenderInput in = renderInput();
    in.layPages = false;
    // Not kept in m_doc, where a document without laid-out pages would pass for the rendered one.
    return std::make_shared<const Document>(renderReport(m_def, in, *m_conn, progress));
}

void Report::setRows(const QString& name, db::Recordset rows)
{
    m_rows.insert(name.toLower(), std::move(rows));
    invalidate();
}

void repointTables(Report& report, const QString& database, const LogOnInfo& logOn)
{
    for (ReportTable& t : report.tables()) {
        const QString loc = t.location();
        const qsizetype dot = loc.indexOf('.');
        if (dot < 0)
            throw ReportError(QStringLiteral("the table %1 has the location \"%2\", which names no database").arg(t.name(), loc));
        t.setLocation(database + loc.mid(dot));
        t.setLogOnInfo(logOn);
    }
}

void setParameterValues(Report& report, const QVariantList& values)
{
    // Returns before parameterFields() is called, which would drop the rendered document though
    // nothing changes.
    if (values.isEmpty())
        return;
    int i = 0;
    for (ParameterField& f : report.parameterFields()) {
        if (i > values.size() - 1)
            break;
        f.addCurrentValue(values[i]);
        ++i;
    }
}

} // namespace reporting
