/*
 * Prints a rendered document through QPrinter, or saves it as a PDF file when there is nowhere to
 * print. printDocument() creates a PrintJob, whose constructor picks the target, sets up the page,
 * shows the dialog if asked and hands over to paintPages(), which runs begin(), newPage() between
 * pages and finish(). A file target is painted under a temporary name that finish() moves into
 * place; an exception on the way leaves the job unfinished, and its destructor aborts it. The
 * output path, the job number and the substituted printer list are statics shared by the whole
 * process, without a lock.
 */
#include "reporting/printing.h"

#include "reporting/reportfile.h"
#include "reporting/safefile.h"
#include "reporting/spreadsheet.h"
#include "ui/dialogs.h"
#include "ui/msgbox.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace reporting {

namespace {
QString& outputStore()
{
    static QString s;
    return s;
}

// std::nullopt means the system is asked; an empty list is a list in place and means a computer
// without printers.
std::optional<QStringList>& printersInPlace()
{
    static std::optional<QStringList> p;
    return p;
}

// The renderer's positions count from the paper's corner and already include the report's margins,
// so the printer must add none of its own.
void setUpPages(QPrinter& printer, const Document& doc)
{
    printer.setFullPage(true);
    printer.setPageSize(doc.layout.pageSize());
    printer.setPageOrientation(doc.layout.orientation());
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// Paints the chosen pages on the job, `copies` times when the printer does
// not make copies itself (PDF and some drivers).
void paintPages(PrintJob& job, const Document& doc, int copies)
{
    QPrinter& printer = job.printer();
    // Page 0 is Qt's sign that no range was chosen, which prints the whole document.
    int from = printer.fromPage() > 0 ? printer.fromPage() : 1;
    int to = printer.toPage() > 0 ? printer.toPage() : doc.pageCount();
    // Of 5 pages, a range of 3 to 9 prints 3 to 5, and 7 to 9 prints page 5 alone. The bounds need
    // at least one page, which printDocument() checks first.
    from = qBound(1, from, doc.pageCount());
    to = qBound(from, to, doc.pageCount());
    // A printer that makes copies itself already has the number from setCopyCount(), so painting
    // them here too would multiply them. Otherwise the whole range is repeated, so two copies of
    // two pages come out as 1, 2, 1, 2.
    const int rounds = printer.supportsMultipleCopies() ? 1 : qMax(1, copies);
    QPainter& p = job.begin();
    // The document is laid out in points, 72 to the inch; at 600 dpi one point becomes 600 / 72 =
    // 8.33 device units.
    const double scale = printer.resolution() / 72.0;
    bool first = true;
    for (int c = 0; c < rounds; ++c) {
        for (int i = from; i <= to; ++i) {
            // begin() has opened the first page, so a new one is asked for only between pages and
            // no blank sheet is added.
            if (!first)
                job.newPage();
            first = false;
            // Without save and restore the scale would multiply from page to page.
            p.save();
            p.scale(scale, scale);
            doc.paintPage(p, i - 1);
            p.restore();
        }
    }
    job.finish();
}
} // namespace

namespace {
int& jobSerial()
{
    static int serial = 0;
    return serial;
}
} // namespace

void setPrintOutputFile(const QString& pdfPath)
{
    outputStore() = pdfPath;
    // A new path starts its numbering over: "out%1.pdf" gives out1.pdf, then out2.pdf.
    jobSerial() = 0;
}
QString printOutputFile() { return outputStore(); }

PrintJob::PrintJob(const QString& docName)
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    m_printer->setDocName(docName);
    m_printer->setCreator(QStringLiteral("RidovAdedu"));
    QString file = printOutputFile();
    if (file.contains(QLatin1String("%1")))
        file = file.arg(++jobSerial());
    // The output file comes first: when one is set, the list of printers is not consulted.
    if (!file.isEmpty()) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(file);
    } else if (installedPrinters().isEmpty()) {
        throw ReportError(QStringLiteral("no printer is installed on this computer"));
    }
}

PrintJob::~PrintJob()
{
    if (!m_done)
        abort();
}

QString PrintJob::label() const
{
    // Once begin() has run, the printer itself holds the temporary name, so messages take the
    // final one.
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        return QDir::toNativeSeparators(m_finalFile.isEmpty() ? m_printer->outputFileName() : m_finalFile);
    return m_printer->printerName().isEmpty() ? QStringLiteral("the default printer")
                                              : QStringLiteral("the printer ") + m_printer->printerName();
}

bool PrintJob::prompt(const QString& caption)
{
    return ui::PrintDialog(*m_printer, caption);
}

QPainter& PrintJob::begin()
{
    // The format is read here and not in the constructor, because prompt() hands the printer to
    // the dialog in between.
    if (m_printer->outputFormat() == QPrinter::PdfFormat) {
        m_finalFile = m_printer->outputFileName();
        m_tmpFile = temporaryBeside(m_finalFile);
        // The name has to change before the painter begins, since that is when the printer opens
        // its file.
        m_printer->setOutputFileName(m_tmpFile);
    } else if (!m_printer->isValid()) {
        throw ReportError(QStringLiteral("%1 is not available").arg(label()));
    }
    if (!m_painter.begin(m_printer.get()))
        throw ReportError(QStringLiteral("%1 cannot start printing").arg(label()));
    // Set only once the painter runs, so abort() does not end a painter that never began; a
    // temporary name is already noted and still gets removed.
    m_started = true;
    return m_painter;
}

void PrintJob::newPage()
{
    if (!m_printer->newPage())
        throw ReportError(QStringLiteral("%1 refused a new page").arg(label()));
}

void PrintJob::finish()
{
    // Ending the painter completes the file, so it comes before the move. m_done turns true last:
    // if either step throws, the destructor still aborts and removes the temporary file.
    if (m_started && !m_painter.end())
        throw ReportError(QStringLiteral("%1 did not accept the print").arg(label()));
    m_started = false;
    if (!m_tmpFile.isEmpty()) {
        moveInto(m_tmpFile, m_finalFile);
        m_tmpFile.clear();
    }
    m_done = true;
}

void PrintJob::abort()
{
    if (m_started) {
        // The printer is told to discard the job before the painter ends, as ending it first would
        // complete the print.
        m_printer->abort();
        m_painter.end();
        m_started = false;
    }
    if (!m_tmpFile.isEmpty()) {
        QFile::remove(m_tmpFile);
        m_tmpFile.clear();
    }
    m_done = true;
}

QStringList installedPrinters()
{
    if (printersInPlace())
        return *printersInPlace();
    return QPrinterInfo::availablePrinterNames();
}

std::optional<QStringList> setInstalledPrinters(std::optional<QStringList> printers)
{
    std::optional<QStringList> previous = std::move(printersInPlace());
    printersInPlace() = std::move(printers);
    return previous;
}

bool printerInstalled() { return !printOutputFile().isEmpty() || !installedPrinters().isEmpty(); }

bool printDocument(const Document& doc, bool prompt, int copies, const QString& jobName)
{
    if (doc.pageCount() == 0)
        throw ReportError(QStringLiteral("the report has no page to print"));
    if (!printerInstalled()) {
        // No printer on this computer: the report is offered as a PDF file,
        // through the export's file dialog, to print elsewhere.
        QString name = jobName.trimmed();
        // Replaces characters that Windows does not allow in file names: "Sales 1/2" becomes
        // "Sales 1_2".
        name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
        const QString suggested = QDir(userDocumentsFolder()).filePath((name.isEmpty() ? QStringLiteral("Report") : name) +
                                                                       QStringLiteral(".pdf"));
        const auto path = ui::GetSaveFileName(QStringLiteral("Export Report"), suggested, QStringLiteral("PDF file (*.pdf)"));
        if (!path)
            return false;
        writePdf(doc, *path, jobName);
        ui::MsgBox(QStringLiteral("No printer is installed on this computer: the report was saved as %1.")
                       .arg(QDir::toNativeSeparators(*path)),
                   ui::vbInformation, QStringLiteral("Information"));
        return true;
    }
    PrintJob job(jobName);
    setUpPages(job.printer(), doc);
    // Set before the dialog and read back after it, so the number the dialog leaves on the printer
    // is the one printed.
    job.printer().setCopyCount(qMax(1, copies));
    if (prompt && !job.prompt()) {
        job.abort();
        return false;
    }
    paintPages(job, doc, job.printer().copyCount());
    return true;
}

} // namespace reporting
