#pragma once
// The outside report-viewer component the program can hand a report to
// instead of loading it itself: a parameter object with the file's folder,
// name and text values, and a viewer object that logs on, opens the file
// itself and shows it in its own window with an export button.
#include "reporting/report.h"
#include "ui/form.h"

#include <QStringList>

class QPushButton;

namespace db { class Connection; }

namespace reporting {

class ReportViewer;

// The component's parameter model.
class ParameterModel {
public:
    QString FilePath;              // the folder, with its closing backslash
    QString filename;              // the report file's name
    QStringList ParameterValue;    // the values, as texts, in field order
};

// The component's viewer object.
class OutsideReportViewer {
public:
    // The component reads the report's tables through this connection.
    explicit OutsideReportViewer(db::Connection& conn) : m_conn(conn) {}

    // Server, database, user and password for every table; kept in memory
    // only, for as long as this object lives.
    void SetLogOnInfo(const QString& server, const QString& database, const QString& user, const QString& password);
    void ShowExportButton(bool show) { m_showExport = show; }
    // Opens FilePath + filename (exactly that file), passes the texts to the
    // parameter fields in order and shows the report in its own window,
    // modally. Throws ReportError when the file cannot be opened or rendered.
    void OpenReport(const ParameterModel& parameters);

    // What the last OpenReport opened (tests).
    QString lastOpenedFile() const { return m_lastFile; }

private:
    db::Connection& m_conn;
    LogOnInfo m_logOn;
    bool m_showExport = false;
    QString m_lastFile;
};

// The component's own window.
class OutsideViewerWindow : public ui::Form {
    Q_OBJECT
public:
    OutsideViewerWindow(std::shared_ptr<Report> report, bool showExport);
    ReportViewer* viewer = nullptr;
    QPushButton* cmdExport = nullptr;

    // Asks where to save, then writes the workbook; reports the outcome.
    void exportReport();

protected:
    void Form_Load() override;

private:
    std::shared_ptr<Report> m_report;
};

} // namespace reporting
