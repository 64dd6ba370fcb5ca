/*
 * Loads a built report, prepares it in a fixed order and, on request, renders it to PDF. Tables
 * are redirected first, then parameters and handed-over rows are set, then the caller's hook runs,
 * and the connection comes last.
 */
#include "support/report_files.h"

#include "db/connection.h"
#include "maintenance/maintenance_data.h"
#include "reporting/pdfwriter.h"
#include "reporting/render.h"
#include "reporting/report.h"
#include "support/reports.h"

#include <QDir>
#include <QFileInfo>

namespace testsupport {

QStringList ReportFiles::all() { return QDir(builtReportsFolder()).entryList({ "*.rpt" }, QDir::Files, QDir::Name); }

std::shared_ptr<reporting::Report> ReportFiles::open(const QString& file) const
{
    auto report = reporting::Report::open(builtReportsFolder() + "/" + file);
    reporting::repointTables(*report, QStringLiteral("RIDOVADEDU"), {});
    if (valueOf)
        for (reporting::ParameterField& f : report->parameterFields())
            if (const QVariant v = valueOf(file, f.name()); v.isValid())
                f.addCurrentValue(v);
    if (file == QLatin1String("GatePass1.rpt")) {
        // One recordset serves both tables of the report, so header and lines come from the same
        // rows.
        const db::Recordset rows = maintenance::reportGatePass(m_conn, QStringLiteral("GAT0001"));
        report->setRows(QStringLiteral("GatePass"), rows);
        report->setRows(QStringLiteral("Lines"), rows);
    }
    if (prepare)
        prepare(file, *report);
    report->setConnection(&m_conn);
    return report;
}

QString ReportFiles::writePdf(const QString& file, const QString& folder, const QString& prefix) const
{
    auto report = open(file);
    reporting::RenderInput in = report->renderInput();
    // A fixed print time keeps the printed date and time the same from run to run.
    in.printTime = QDateTime(QDate(2026, 3, 15), QTime(9, 30));
    const reporting::Document doc = reporting::renderReport(report->definition(), in, m_conn);
    QDir().mkpath(folder);
    // Only the last suffix is removed: GatePass1.rpt with prefix a- becomes a-GatePass1.pdf.
    const QString pdf = folder + "/" + prefix + QFileInfo(file).completeBaseName() + ".pdf";
    reporting::writePdf(doc, pdf, report->title());
    return pdf;
}

} // namespace testsupport
