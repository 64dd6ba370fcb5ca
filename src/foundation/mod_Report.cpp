/*
 * Loads a report into the shared gReport, then views, prints or exports it. OutputReport drives
 * the usual path: it either hands the file to the outside viewer, or calls OpenMainReport, adds
 * ready-made rows, offers the export and finally prints or shows. gReportTitle must be set before
 * loading, and gReportLoaded tells afterwards whether loading worked. Printing directly or closing
 * the viewer window gives up gReport, so each output starts with a new load. Exceptions derived
 * from std::exception are turned into messages by the steps that load, view, print and export.
 */
#include "foundation/mod_Report.h"

#include "logon/clsCurrentUser.h"

#include "foundation/frmReportViewer.h"
#include "foundation/globals.h"
#include "reporting/printing.h"
#include "reporting/progress.h"
#include "reporting/report.h"
#include "reporting/safefile.h"
#include "reporting/spreadsheet.h"
#include "reporting/viewer.h"
#include "ui/app.h"
#include "ui/dialogs.h"
#include "ui/failure.h"
#include "ui/fso.h"
#include "ui/msgbox.h"
#include "ui/vb.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

const QString kDatabase = QStringLiteral("RIDOVADEDU");

const ui::FileSystemObject& fso()
{
    // Stands in while gFSO is null, so reports can be located without the start-up object.
    static const ui::FileSystemObject local;
    return gFSO ? *gFSO : local;
}

// The description of an error, without the closing point the messages add.
QString description(const std::exception& e)
{
    QString d = ui::failureText(e).trimmed();
    if (d.endsWith('.'))
        d.chop(1);
    return d;
}

// The report's name: the part of the path after the program's reports folder.
QString reportNameOf(const QString& path)
{
    // Both sides pass through nativePath so that they compare alike, and case is ignored. A report
    // in a subfolder keeps that part, such as PO/Order.rpt, so its customised copy is looked for
    // in the same subfolder. A path outside the reports folder is cut to its file name.
    const QString p = ui::nativePath(path);
    const QString prefix = ui::nativePath(ui::programFolder() + QStringLiteral("/Reports/"));
    if (p.startsWith(prefix, Qt::CaseInsensitive) && p.size() > prefix.size())
        return p.mid(prefix.size());
    return QFileInfo(p).fileName();
}

QString shown(const QString& path) { return QDir::toNativeSeparators(ui::nativePath(path)); }

// A value as the outside component receives it: the text the value converts to.
QString asText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    // QVariant's own text for a flag would be "true" or "false" in lower case, hence the explicit
    // words.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return reporting::displayValue(v, reporting::ValueType::Number, QString());
    return vb::Format(v);
}

} // namespace

// The log-on component comes first and the open connection's profile is the fallback; with
// neither, only the database name is filled in.
reporting::LogOnInfo reportLogOn()
{
    reporting::LogOnInfo info;
    info.database = kDatabase;
    if (gUser) {
        info.server = gUser->ServerName();
        info.user = gUser->UserID();
        info.password = gUser->serverpassword();
    } else if (gConn) {
        const db::ConnectionProfile& p = gConn->profile();
        info.server = p.serverName();
        info.user = p.user;
        info.password = p.password;
    }
    return info;
}

void OpenMainReport(const QString& path, const ReportParameters& parameters)
{
    // Set first and taken back on both failing paths. Callers must test this flag and not gReport,
    // because a missing file leaves an earlier report in gReport.
    gReportLoaded = true;
    QString loading = path;
    try {
        const QString name = reportNameOf(path);
        const QString folder = ui::programFolder();
        const QString customised = folder + QStringLiteral("/Reports/customised/") + name;
        const QString standard = folder + QStringLiteral("/Reports/") + name;
        QString file;
        // A copy in the customised folder wins over the standard report of the same name.
        if (fso().FileExists(customised))
            file = customised;
        else if (fso().FileExists(standard))
            file = standard;
        else {
            ui::MsgBox(name + QStringLiteral(" not exists. Please contact IT Department."), ui::vbCritical, QString());
            gReportLoaded = false;
            return;
        }
        // From here on an error message names the file really being loaded, not the path that was
        // asked for.
        loading = file;
        // The old report is let go before the new one opens, so if opening throws, gReport is
        // empty and not the previous report.
        gReport.reset();
        gReport = reporting::Report::open(ui::nativePath(file));
        gReport->setTitle(gReportTitle);
        reporting::repointTables(*gReport, kDatabase, reportLogOn());
        reporting::setParameterValues(*gReport, parameters);
        gReport->setConnection(gConn);
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("Error loading Sub OpenMainReport(). ") + shown(loading) + QStringLiteral(" -- ")
                       + description(e) + QStringLiteral(". Please contact EDP/IRM for assistance."),
                   ui::vbCritical);
        gReportLoaded = false;
    }
}

void SetReportRows(const QString& name, const db::Recordset& rows)
{
    // Without a report the rows are dropped silently. Call this after OpenMainReport, which
    // replaces the report the rows belong to.
    if (gReport)
        gReport->setRows(name, rows);
}

bool Showreportviewer(bool showTree, const QString& caption, bool directPrint)
{
    try {
        // The window lives just for this call: the flags go in before showModal, and the print
        // result is read after it returns, while the viewer still exists. An exception counts as
        // not printed.
        frmReportViewer viewer;
        viewer.ShowGroupTree = showTree;
        viewer.setCaption(caption);
        viewer.DirectPrint = directPrint;
        viewer.showModal();
        return viewer.CRViewer1->printed();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, QStringLiteral("Sub.Showreportviewer"));
    }
    return false;
}

bool PrintReportDirect(bool prompt, std::int16_t copies)
{
    bool printed = false;
    // This own share keeps the report alive to the end of the function, so the error message can
    // still name its file.
    const std::shared_ptr<reporting::Report> report = gReport;
    try {
        if (!report)
            throw reporting::ReportError(QStringLiteral("no report is loaded"));
        reporting::RenderProgress progress(QStringLiteral("Preparing the report..."));
        const std::shared_ptr<const reporting::Document> doc = report->sharedDocument(progress.callback());
        const QString name = report->title().isEmpty() ? report->definition().name : report->title();
        printed = reporting::printDocument(*doc, prompt, copies, name);
        // Warnings about the rendering are shown only when something was printed.
        if (printed)
            reporting::showRenderWarnings(*doc, name);
    } catch (const std::exception& e) {
        const QString what = report ? QFileInfo(report->filePath()).fileName() : QStringLiteral("The report");
        ui::MsgBox(QStringLiteral("%1 was not printed: %2.").arg(report ? QStringLiteral("The report ") + what : what,
                                                                  description(e)),
                   ui::vbCritical);
    }
    // Reached after success and after a reported failure alike: the report is used up either way
    // and must be loaded again.
    gReport.reset();
    return printed;
}

QString exportFileName(const QString& name, const QDateTime& when)
{
    // The time stamp keeps proposals made in different seconds apart: "Assets" on 5 March 2024 at
    // 14:07:09 is proposed as Assets.2024.03.05.14.07.09.xlsx.
    return fso().BuildPath(reporting::userDocumentsFolder(),
                           fso().GetBaseName(name) + QStringLiteral(".") + when.toString(QStringLiteral("yyyy.MM.dd.hh.mm.ss"))
                               + QStringLiteral(".xlsx"));
}

void ExportReportToExcel(const QString& name)
{
    if (ui::MsgBox(QStringLiteral("Do you wish to export the report?"), ui::vbYesNo, QStringLiteral("Export Report to Disk"))
        != ui::vbYes)
        return;
    // Where it goes is the user's choice; the file's ending is its format's.
    const std::optional<QString> chosen =
        ui::GetSaveFileName(QStringLiteral("Export Report to Disk"), exportFileName(name, QDateTime::currentDateTime()),
                            QStringLiteral("Excel workbook (*.xlsx)"));
    if (!chosen || chosen->trimmed().isEmpty())
        return;
    QString file = *chosen;
    // "Assets" becomes "Assets.xlsx" and "Assets.XLSX" stays, but "Assets.xls" becomes
    // "Assets.xls.xlsx", since another ending is kept as part of the name.
    if (!file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        file += QStringLiteral(".xlsx");
    try {
        const std::shared_ptr<reporting::Report> report = gReport;
        std::shared_ptr<const reporting::Document> doc;
        // A failure while preparing the document knows nothing of the target file, so it is
        // rethrown with the file's name in it. Errors from exportWorkbook go straight to the outer
        // handler. gReport is left in place, so the report can still be printed or viewed after an
        // export.
        try {
            if (!report)
                throw reporting::ReportError(QStringLiteral("no report is loaded"));
            reporting::RenderProgress progress(QStringLiteral("Preparing the report..."));
            doc = report->exportDocument(progress.callback());
        } catch (const std::exception& e) {
            throw reporting::ReportError(reporting::cannotWrite(file, description(e)));
        }
        reporting::exportWorkbook(*doc, report->title().isEmpty() ? report->definition().name : report->title(), file);
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("The report was not exported. %1.").arg(description(e)), ui::vbCritical);
        return;
    }
    ui::MsgBox(QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(file), ui::vbInformation,
               QStringLiteral("Information"));
}

reporting::ParameterModel viewerParameters(const QString& path, const ReportParameters& parameters)
{
    reporting::ParameterModel model;
    // The folder keeps its closing separator: "C:\App\Reports\Order.rpt" splits into
    // "C:\App\Reports\" and "Order.rpt". With no separator cut is -1, which leaves the folder
    // empty and the whole text as the file name.
    const qsizetype cut = qMax(path.lastIndexOf('\\'), path.lastIndexOf('/'));
    model.FilePath = path.left(cut + 1);
    model.filename = path.mid(cut + 1);
    // Values are passed on by position, so their order must be the one the report expects.
    for (const QVariant& v : parameters)
        model.ParameterValue << asText(v);
    return model;
}

void OpenInViewerComponent(const QString& path, const ReportParameters& parameters)
{
    try {
        if (!gConn)
            throw reporting::ReportError(QStringLiteral("The report viewer has no connection to the database."));
        reporting::OutsideReportViewer viewer(*gConn);
        const reporting::ParameterModel model = viewerParameters(path, parameters);
        const reporting::LogOnInfo logOn = reportLogOn();
        viewer.SetLogOnInfo(logOn.server, kDatabase, logOn.user, logOn.password);
        viewer.ShowExportButton(true);
        viewer.OpenReport(model);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbExclamation, QString());
    }
}

bool OutputReport(const QString& file, const ReportParameters& values, const ReportOutput& how)
{
    // gReportsPath has no closing backslash, so one is added unless the file name brings its own.
    const QString path = gReportsPath + (file.startsWith(QLatin1Char('\\')) ? file : QStringLiteral("\\") + file);
    // The outside viewer gets a path and values but no rows, so a report with supplied rows stays
    // on the inside path. False is returned here because no print result comes back.
    if (how.outsideAllowed && how.rows.isEmpty() && gUseExternalViewer) {
        OpenInViewerComponent(path, values);
        return false;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    OpenMainReport(path, values); // reports its own failure
    // Override cursors stack, so each one set needs its restore; this line is reached after a
    // failed load because OpenMainReport handles the error itself.
    QGuiApplication::restoreOverrideCursor();
    if (!gReportLoaded)
        return false;
    for (const auto& [name, rows] : how.rows)
        SetReportRows(name, rows);
    // The export has to come before the output below, because PrintReportDirect and the closing
    // viewer window both release gReport.
    if (how.exportQuestion)
        ExportReportToExcel(how.exportName.isEmpty() ? path : how.exportName);
    if (how.printDirect)
        return PrintReportDirect(false, 1);
    return ShowReport(how.showTree, how.caption, false);
}
