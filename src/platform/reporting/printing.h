#pragma once
// Printing through QPrinter: a print job that either completes or leaves
// nothing behind, and the printing of a rendered report.
#include "reporting/document.h"
#include "reporting/pdfwriter.h"

#include <QPainter>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace reporting {

// Sends prints to this PDF file instead of the system printer (tests, the
// command line); empty = the system's default printer. A path holding "%1"
// gives each job a file of its own, numbered from 1 since the path was set.
void setPrintOutputFile(const QString& pdfPath);
QString printOutputFile();

// One print job on the system's default printer (or the print output file).
// A job that does not reach finish() is aborted: the printer discards it and
// a file target is removed. Errors are thrown as ReportError naming the
// printer or file and the reason.
class PrintJob {
public:
    explicit PrintJob(const QString& docName);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    QPrinter& printer() { return *m_printer; }
    // The printer's name, or the file's path.
    QString label() const;
    // The system print dialog; false when the user cancels it.
    bool prompt(const QString& caption = QStringLiteral("Print"));
    QPainter& begin();
    void newPage();
    void finish();
    void abort();

private:
    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    QString m_finalFile;
    QString m_tmpFile;
    bool m_started = false;
    bool m_done = false;
};

// The names of the printers this computer has, as the system lists them.
QStringList installedPrinters();
// Puts a list of printers in place of the system's (tests: the path with or
// without a printer then does not depend on the computer); std::nullopt
// gives the system's list again. Returns the list that was in place.
std::optional<QStringList> setInstalledPrinters(std::optional<QStringList> printers);

// Whether a print has somewhere to go: a printer or the print output file.
bool printerInstalled();

// Prints the document: with `prompt` the system print dialog comes first
// (false when the user cancels it), `copies` copies. On a computer with no
// printer the document is offered as a PDF file instead (the export's file
// dialog; false when the user cancels it). Throws ReportError.
bool printDocument(const Document& doc, bool prompt, int copies, const QString& jobName);

} // namespace reporting
