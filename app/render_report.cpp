/*
 * Renders a report file to PDF from the command line, without a screen. The raw arguments are
 * searched for the option first; if it is there, a Qt application is set up, the arguments are
 * parsed into Options, and run opens the database and the report and writes the pages. Mistakes in
 * the arguments end with 2, and failures while rendering with 1. The output file is replaced only
 * after the pages were laid out under a temporary name.
 */
#include "render_report.h"

#include "db/connection.h"
#include "logon/connectionprofile.h"
#include "reporting/printing.h"
#include "reporting/report.h"
#include "reporting/safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>
#include <memory>

namespace {

// After a successful parse file and pdf are filled; the other fields may be empty.
struct Options {
    QString file;
    QString pdf;
    QString title;
    QString dataFolder;
    QStringList params;
};

const char* kUsage =
    "usage: RidovAdedu --render-report FILE [--param VALUE]... [--title TEXT] --pdf OUT [--data-folder DIR]\n"
    "Renders the report file to a PDF file. The values go to the report's parameter fields in order,\n"
    "one value for each field.\n"
    "The database: --data-folder DIR for the embedded database, else the PostgreSQL server\n"
    "that the PGHOST, PGPORT, PGDATABASE, PGUSER and PGPASSWORD variables name, else the\n"
    "connection this workstation logs on to.\n";

// Stops at the first mistake with error set, and o may then be partly filled. A repeated option
// keeps its last value, except --param, whose values are collected in the order given.
bool parse(const QStringList& args, Options& o, QString& error)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // Advances i past the value, so the loop does not read it as an option. A title may
        // therefore begin with dashes.
        auto value = [&](QString& into) {
            if (i + 1 >= args.size()) {
                error = a + QStringLiteral(" needs a value");
                return false;
            }
            into = args[++i];
            return true;
        };
        QString v;
        if (a == "--render-report") { if (!value(o.file)) return false; }
        else if (a == "--pdf") { if (!value(o.pdf)) return false; }
        else if (a == "--title") { if (!value(o.title)) return false; }
        else if (a == "--data-folder") { if (!value(o.dataFolder)) return false; }
        else if (a == "--param") { if (!value(v)) return false; o.params << v; }
        else { error = QStringLiteral("unknown argument ") + a; return false; }
    }
    if (o.file.isEmpty() || o.pdf.isEmpty()) {
        error = QStringLiteral("--render-report FILE and --pdf OUT are both needed");
        return false;
    }
    return true;
}

// Unlike commandProfile, this goes by PGDATABASE alone: when it is set, the server variables win
// over the saved profile.
db::ConnectionProfile profileOf(const Options& o)
{
    db::ConnectionProfile p;
    if (!o.dataFolder.isEmpty()) {
        p.backend = db::Backend::SQLite;
        p.dataFolder = o.dataFolder;
        // Refuses a folder without the database file before the connection sees it, so a mistyped
        // folder gets a clear message.
        if (!QDir(o.dataFolder).exists(QStringLiteral("RidovAdedu.db")))
            throw reporting::ReportError(QStringLiteral("%1 holds no database of the program").arg(o.dataFolder));
        return p;
    }
    if (qEnvironmentVariableIsEmpty("PGDATABASE")) {
        // The connection the log-on uses on this workstation.
        p = logon::loadProfile();
        if (p.backend == db::Backend::SQLite && !QDir(p.dataFolder).exists(QStringLiteral("RidovAdedu.db")))
            throw reporting::ReportError(QStringLiteral("%1 holds no database of the program").arg(p.dataFolder));
        return p;
    }
    p.backend = db::Backend::PostgreSQL;
    p.host = qEnvironmentVariable("PGHOST");
    p.port = qEnvironmentVariableIntValue("PGPORT");
    p.database = qEnvironmentVariable("PGDATABASE");
    p.user = qEnvironmentVariable("PGUSER");
    p.password = qEnvironmentVariable("PGPASSWORD");
    return p;
}

// Follows a fixed order: database, report, tables, parameter values, pages, final name. An
// exception at any of these steps skips the rest and is told on the error stream.
int run(const Options& o)
{
    QTextStream out(stdout), err(stderr);
    try {
        db::Connection conn;
        const db::ConnectionProfile profile = profileOf(o);
        conn.open(profile);
        std::shared_ptr<reporting::Report> report = reporting::Report::open(o.file);
        if (!o.title.isEmpty())
            report->setTitle(o.title);
        reporting::repointTables(*report, QStringLiteral("RIDOVADEDU"),
                                 reporting::LogOnInfo{ profile.serverName(), QStringLiteral("RIDOVADEDU"), profile.user,
                                                       profile.password });
        // A check of a report file: the values must be the file's fields, one each.
        const int fields = int(report->parameterFields().size());
        // A report with 3 fields and 2 values given stops here with "declares 3 parameter fields
        // and 2 values were given".
        if (o.params.size() != fields)
            throw reporting::ReportError(QStringLiteral("%1 declares %2 parameter field%3 and %4 value%5 were given")
                                             .arg(QDir::toNativeSeparators(o.file)).arg(fields).arg(fields == 1 ? "" : "s")
                                             .arg(o.params.size()).arg(o.params.size() == 1 ? "" : "s"));
        QVariantList values;
        for (const QString& p : o.params)
            values << p;
        reporting::setParameterValues(*report, values);
        // The report gets a pointer to the local connection. conn is declared before report and so
        // outlives this function's hold on it.
        report->setConnection(&conn);
        // The pages go to a file beside the output as they are laid out; it
        // replaces a file of the output's name only once a body printed.
        const QString tmp = reporting::temporaryBeside(o.pdf);
        reporting::Report::Written written;
        // Whatever fails here, the unfinished file is removed and the error passed on. moveInto
        // has not run by then, so an older output keeps its content.
        try {
            written = report->writePdf(tmp);
            if (written.bodiesPrinted == 0)
                throw reporting::ReportError(
                    QStringLiteral("no body of %1 prints with these values").arg(QDir::toNativeSeparators(o.file)));
        } catch (...) {
            QFile::remove(tmp);
            throw;
        }
        reporting::moveInto(tmp, o.pdf);
        // Warnings go to the error stream and the page count to standard output, so a script can
        // keep them apart.
        for (const QString& w : written.warnings)
            err << "Warning: " << w << Qt::endl;
        out << written.pages << (written.pages == 1 ? " page" : " pages") << " written to "
            << QDir::toNativeSeparators(o.pdf) << Qt::endl;
        return 0;
    } catch (const std::exception& e) {
        err << "The report was not rendered: " << QString::fromStdString(e.what()) << Qt::endl;
        return 1;
    }
}

} // namespace

// Returns -1 when no report was asked for, which tells main to go on; any other value is the exit
// code.
int renderReportCommand(int argc, char** argv)
{
    bool asked = false;
    for (int i = 1; i < argc; ++i)
        asked = asked || QByteArray(argv[i]) == "--render-report";
    if (!asked)
        return -1;
    // Rendering needs fonts and a painter, not a screen.
    std::unique_ptr<QGuiApplication> app;
    if (!QCoreApplication::instance()) {
        // A platform chosen in the environment is kept. The variable has to be set before the
        // application object is created, because Qt reads it then.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        // The program's names, before any setting is read: the saved log-on
        // profile and the default data folder are found under them.
        QCoreApplication::setOrganizationName(QStringLiteral("RidovAdedu"));
        QCoreApplication::setApplicationName(QStringLiteral("RidovAdedu"));
    }
    QStringList args;
    // argc and argv are read only now, after QGuiApplication has taken out the options it knows,
    // such as -platform, which parse would reject as unknown.
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    Options o;
    QString error;
    if (!parse(args, o, error)) {
        QTextStream(stderr) << error << "\n" << kUsage;
        return 2;
    }
    return run(o);
}
