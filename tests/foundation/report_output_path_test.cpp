// Every window puts its reports out through OutputReport, so that what that
// path does (the outside viewer's setting, the wait cursor, the export
// question, a print offered as a PDF file without a printer) holds for all
// of them. No file of the program but the report output itself loads,
// shows, prints or exports a report on its own.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

TEST(ReportOutputPath, NoWindowLoadsOrShowsAReportItself)
{
    const QString src = QStringLiteral(RA_SOURCE_DIR "/src/");
    // The unsaved memorandum receipt is rendered inside the transaction that
    // holds its rows, which are rolled back before it is shown.
    const QStringList own{ "foundation/mod_Report.cpp", "foundation/mod_Report.h",
                           "assets/posting/frmAssetManagerLookUp_receipts.cpp" };
    const QRegularExpression call(
        QStringLiteral("\\b(OpenMainReport|ShowReport|Showreportviewer|PrintReportDirect|ExportReportToExcel|"
                       "OpenInViewerComponent)\\s*\\("));
    QStringList found;
    int files = 0;
    for (QDirIterator it(src, { "*.cpp", "*.h" }, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        const QString name = path.mid(src.size());
        ++files;
        if (own.contains(name))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            if (line.startsWith(QLatin1String("//")))
                continue;
            if (call.match(line).hasMatch())
                found << QStringLiteral("%1:%2: %3").arg(name).arg(i + 1).arg(line);
        }
    }
    EXPECT_GT(files, 100); // the program's sources were read
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

} // namespace
