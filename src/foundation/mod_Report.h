#pragma once
// Report output: the one path through which the program finds a report file,
// points its tables at the program's database, hands it its parameter values
// and shows, prints or exports it, or hands it to the outside viewer.
#include "reporting/outside.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <utility>

// The parameter list: value 0 goes to the report's first parameter field,
// value 1 to the second, and so on. An empty list passes no value.
using ReportParameters = QVariantList;

// Finds the file (the customised copy first), loads it into gReport, sets
// its title, re-points its tables and passes the values; sets gReportLoaded.
void OpenMainReport(const QString& path, const ReportParameters& parameters);
// Hands gReport rows the program computed, under the name its body's `rows`
// statement reads; nothing happens when no report is loaded.
void SetReportRows(const QString& name, const db::Recordset& rows);
// Opens a new viewer window, modal, on gReport; true when the report was
// printed from it.
bool Showreportviewer(bool showTree, const QString& caption, bool directPrint);
// The name the master-file windows call it by.
inline bool ShowReport(bool showTree, const QString& caption, bool directPrint)
{
    return Showreportviewer(showTree, caption, directPrint);
}
// Prints gReport without the viewer, then releases it; true when it was printed.
bool PrintReportDirect(bool prompt, std::int16_t copies);
// Asks whether to export; on Yes asks where (the file dialog, proposing the
// user's documents folder and a name after `name`) and writes gReport there
// as an xlsx workbook, the ending ".xlsx" added when the name lacks it.
void ExportReportToExcel(const QString& name);
// The outside route: hands the path, the values as texts and the log-on to
// the outside viewer component.
void OpenInViewerComponent(const QString& path, const ReportParameters& parameters);

// How OutputReport hands a report over.
struct ReportOutput {
    QString caption;             // the viewer window's caption
    bool showTree = false;       // the viewer's group tree
    bool exportQuestion = false; // asks whether to export before it is shown
    QString exportName{};        // what the export file is named after; empty: the report file
    bool outsideAllowed = true;  // the outside viewer, when the settings choose it
    bool printDirect = false;    // printed without the viewer instead of shown
    // Rows the program computed, handed to the loaded report by the names its
    // bodies' `rows` statements read (such a report never goes outside).
    QList<std::pair<QString, db::Recordset>> rows{};
};
// The one way a window puts out a report file of the reports folder (`file`
// its name, a leading backslash allowed): handed to the outside viewer when
// the program's settings choose it and `how` allows; otherwise loaded (the
// wait cursor meanwhile), handed `how.rows`, offered for export when asked,
// then shown in the viewer window or printed directly (on a computer without
// a printer the print is offered as a PDF file). True when it was printed; false when it
// went to the outside viewer, did not load, or was only shown. What fails to
// load is reported here; what else throws is the caller's to report.
bool OutputReport(const QString& file, const ReportParameters& values, const ReportOutput& how);

// What OpenInViewerComponent hands the component: the folder up to and
// including the path's last backslash, the file name after it, the texts.
reporting::ParameterModel viewerParameters(const QString& path, const ReportParameters& parameters);
// The export file ExportReportToExcel proposes for `name` at `when`.
QString exportFileName(const QString& name, const QDateTime& when);

// The report log-on: the log-on component's server name, user and password,
// read at the moment of use and handed on in memory only.
reporting::LogOnInfo reportLogOn();
