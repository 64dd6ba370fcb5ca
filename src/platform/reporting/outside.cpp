/*
 * Opens a report file from disk, points its tables at the logged-on database, fills in its
 * parameters and shows it in a modal window that can export it to a workbook. Log-on details and
 * the export button's visibility are read inside OpenReport, so they must be set before that call.
 */
#include "reporting/outside.h"

#include "reporting/spreadsheet.h"
#include "reporting/viewer.h"
#include "ui/dialogs.h"
#include "ui/failure.h"
#include "ui/fso.h"
#include "ui/msgbox.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace reporting {

void OutsideReportViewer::SetLogOnInfo(const QString& server, const QString& database, const QString& user,
                                       const QString& password)
{
    m_logOn = LogOnInfo{ server, database, user, password };
}

void OutsideReportViewer::OpenReport(const ParameterModel& parameters)
{
    QString folder = parameters.FilePath;
    // Folder and name are joined without a separator: "C:\Reports\" and "a.rpt" work, while
    // "C:\Reports" would give "C:\Reportsa.rpt".
    const QString path = ui::nativePath(folder + parameters.filename);
    // Stored before the check below, so lastOpenedFile() also names a path that turned out to be
    // missing.
    m_lastFile = path;
    if (!QFileInfo(path).isFile())
        throw ReportError(QStringLiteral("The report file %1 was not found.").arg(QDir::toNativeSeparators(path)));
    std::shared_ptr<Report> report = Report::open(path);
    // An empty database name, as when SetLogOnInfo was never called, falls back to the fixed one.
    repointTables(*report, m_logOn.database.isEmpty() ? QStringLiteral("RIDOVADEDU") : m_logOn.database, m_logOn);
    // Values carry no field names, so their order alone decides which parameter each one fills.
    QVariantList values;
    for (const QString& v : parameters.ParameterValue)
        values << v;
    setParameterValues(*report, values);
    report->setConnection(&m_conn);
    OutsideViewerWindow w(report, m_showExport);
    w.showModal();
}

OutsideViewerWindow::OutsideViewerWindow(std::shared_ptr<Report> report, bool showExport)
    : m_report(std::move(report))
{
    setObjectName(QStringLiteral("OutsideReportViewer"));
    setCaption(m_report->title().isEmpty() ? m_report->definition().name : m_report->title());
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout();
    cmdExport = new QPushButton(tr("&Export..."), this);
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdExport->setVisible(showExport);
    bar->addWidget(cmdExport);
    bar->addStretch(1);
    layout->addLayout(bar);
    viewer = new ReportViewer(this);
    layout->addWidget(viewer, 1);
    connect(cmdExport, &QPushButton::clicked, this, &OutsideViewerWindow::exportReport);
    // Takes 85% of the space left by taskbars: 1920 x 1040 gives 1632 x 884. Without a screen the
    // default size stays.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        resize(s->availableSize() * 0.85);
}

void OutsideViewerWindow::Form_Load()
{
    // A std::exception thrown while loading or rendering ends here as a message and does not reach
    // OpenReport's caller.
    try {
        viewer->setReportSource(m_report);
        viewer->setZoom(1);
        viewer->viewReport();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
    }
}

void OutsideViewerWindow::exportReport()
{
    const QString suggested = QDir(userDocumentsFolder()).filePath(m_report->definition().name + QStringLiteral(".xlsx"));
    const auto path = ui::GetSaveFileName(tr("Export Report"), suggested, tr("Excel workbook (*.xlsx)"));
    // No path means the dialog was cancelled, so nothing is written or reported.
    if (!path)
        return;
    try {
        // A failure throws past the success message to the handler below.
        exportWorkbook(*m_report->exportDocument(), m_report->title(), *path);
        ui::MsgBox(QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(*path), ui::vbInformation,
                   QStringLiteral("Information"));
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("The report was not exported. %1").arg(ui::failureText(e)), ui::vbCritical);
    }
}

} // namespace reporting
