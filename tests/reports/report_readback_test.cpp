// Every report file of the program, rendered over a small fixed database and
// written as a PDF file, reads back with the words and the page count it had
// when its baseline was taken: a change of the PDF writer or of the layout
// that loses, alters or moves a text to another page shows here.
//
// The baseline is tests/reports/readback_baseline.txt, the same on both
// engines. To take it again (after a deliberate change of a report file or of
// the layout), run the test with RA_READBACK_WRITE=1 and read the difference
// before committing it.
#include "foundation/globals.h"
#include "reporting/printing.h"
#include "reporting/report.h"
#include "reporting/spreadsheet.h"
#include "support/db_fixture.h"
#include "support/report_files.h"
#include "support/reports.h"
#include "support/upgrade_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <map>

using namespace testsupport;

namespace {

// The values the program's callers hand over, by parameter name; every other
// parameter takes its default or no value.
const std::map<QString, QVariant>& parameterValues()
{
    static const std::map<QString, QVariant> values{
        { "companyname", "SAINT LUKE GENERAL HOSPITAL" },
        { "address", "123 Rizal Avenue, Quezon City" },
        { "datefrom", QDate(2019, 1, 1) },
        { "dateto", QDate(2019, 12, 31) },
        { "startdate", QDate(2019, 1, 1) },
        { "enddate", QDate(2019, 12, 31) },
        { "asof", QDate(2019, 12, 31) },
        { "countdate", QDate(2019, 12, 31) },
        { "receiptdate", QDate(2019, 1, 2) },
    };
    return values;
}

struct Readback {
    int pages = 0;
    QStringList lines; // "-- page N", then the page's lines of words
};

int pdfPages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), { pdf });
    p.waitForFinished(-1);
    static const QRegularExpression pages(QStringLiteral(R"(^Pages:\s+(\d+))"), QRegularExpression::MultilineOption);
    return pages.match(QString::fromUtf8(p.readAllStandardOutput())).captured(1).toInt();
}

Readback readBack(const QString& pdf)
{
    Readback r;
    r.pages = pdfPages(pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
    p.waitForFinished(-1);
    const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split('\f');
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (int i = 0; i < r.pages; ++i) {
        r.lines << QStringLiteral("-- page %1").arg(i + 1);
        for (const QString& line : pages.value(i).split('\n')) {
            const QString words = line.split(blanks, Qt::SkipEmptyParts).join(' ');
            if (!words.isEmpty())
                r.lines << words;
        }
    }
    return r;
}

// The words of each page, in any order: the layout decides the pages, the
// reader's order of the texts on one page is not the writer's to keep.
QList<QStringList> wordsByPage(const QStringList& lines)
{
    QList<QStringList> pages;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("-- page "))) {
            pages << QStringList();
            continue;
        }
        if (!pages.isEmpty())
            pages.last() << line.split(' ', Qt::SkipEmptyParts);
    }
    for (QStringList& p : pages)
        p.sort();
    return pages;
}

// The baseline file: "== File.rpt pages=N" then the lines of its pages.
std::map<QString, std::pair<int, QStringList>> readBaseline(const QString& path)
{
    std::map<QString, std::pair<int, QStringList>> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    static const QRegularExpression head(QStringLiteral(R"(^== (\S+) pages=(\d+)$)"));
    std::pair<int, QStringList>* cur = nullptr;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        const auto m = head.match(line);
        if (m.hasMatch()) {
            cur = &out[m.captured(1)];
            cur->first = m.captured(2).toInt();
        } else if (cur && !line.isEmpty()) {
            cur->second << line;
        }
    }
    return out;
}

QString differences(const QStringList& want, const QStringList& got)
{
    QStringList missing, extra;
    std::set_difference(want.begin(), want.end(), got.begin(), got.end(), std::back_inserter(missing));
    std::set_difference(got.begin(), got.end(), want.begin(), want.end(), std::back_inserter(extra));
    return QStringLiteral("missing [%1] extra [%2]").arg(missing.join(' '), extra.join(' '));
}

class ReportReadbackTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Made-up rows in every table, forty in the main ones, then the
        // register's references pointed at rows that exist, so that the
        // joins of the lists find them and the long lists run over pages.
        fillEveryTable(conn(), 40, 3);
        const auto last4 = [](const char* col) { return QStringLiteral("SUBSTR(%1, LENGTH(%1) - 3)").arg(col); };
        conn().execute(QStringLiteral("UPDATE tbFAAssetManager SET Posted = 1, Cancelled = 0, IsRetired = 0, DeptID = 'PDE' || %1, "
                                      "SectionID = 'DEP' || %2, accountcode = 'CAT' || %3")
                           .arg(last4("DeptID"), last4("SectionID"), last4("accountcode")));
        conn().execute(QStringLiteral("UPDATE tbFAMaster SET AcctCode = 'CAT' || %1").arg(last4("AcctCode")));
        gCompanyName = "Saint Luke General Hospital";
    }

    // Each file loaded as its callers load it.
    ReportFiles reports()
    {
        ReportFiles r(conn());
        r.valueOf = [this](const QString&, const QString& parameter) -> QVariant {
            // Every status ticked: the status-filtered reports list every unit.
            if (parameter.compare(QLatin1String("StatusList"), Qt::CaseInsensitive) == 0)
                return rowsOf("SELECT DISTINCT COALESCE(FAStat, '') FROM tbFAAssetManager");
            const auto v = parameterValues().find(parameter.toLower());
            return v != parameterValues().end() ? v->second : QVariant();
        };
        return r;
    }
    // Kept where the window pictures go, when asked, for a person to look at.
    QString pdfFolder() const { return qEnvironmentVariable("RA_TEST_PICTURES", tempFolder()); }
};

TEST_F(ReportReadbackTest, EveryReportFileReadsBackItsWordsAndPages)
{
    const QString baselinePath = QStringLiteral(RA_SOURCE_DIR "/tests/reports/readback_baseline.txt");
    const auto baseline = readBaseline(baselinePath);
    const QStringList files = ReportFiles::all();
    ASSERT_FALSE(files.isEmpty());
    const ReportFiles each = reports();
    QStringList written;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QString pdf;
        try {
            pdf = each.writePdf(file, pdfFolder());
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the report did not render: " << e.what();
            continue;
        }
        const Readback got = readBack(pdf);
        written << QStringLiteral("== %1 pages=%2").arg(file).arg(got.pages) << got.lines;
        const auto want = baseline.find(file);
        if (want == baseline.end()) {
            ADD_FAILURE() << "no baseline for the report";
            continue;
        }
        EXPECT_EQ(got.pages, want->second.first);
        const QList<QStringList> wantWords = wordsByPage(want->second.second), gotWords = wordsByPage(got.lines);
        EXPECT_EQ(gotWords.size(), wantWords.size());
        for (int p = 0; p < qMin(wantWords.size(), gotWords.size()); ++p)
            EXPECT_EQ(gotWords[p], wantWords[p]) << "page " << p + 1 << ": "
                                                 << differences(wantWords[p], gotWords[p]).toStdString();
    }
    EXPECT_EQ(baseline.size(), size_t(files.size())) << "a baseline names a report file that is gone";
    if (qEnvironmentVariableIsSet("RA_READBACK_WRITE"))
        writeTextFile(baselinePath, written.join('\n') + '\n');
}

} // namespace

namespace {

// The parts of a workbook that hold what it shows: the sheets' names, the
// shared texts and every sheet's cells, widths and panes.
QStringList workbookParts(const QString& xlsx)
{
    QStringList parts{ zipEntry(xlsx, "xl/workbook.xml"), zipEntry(xlsx, "xl/sharedStrings.xml"),
                       zipEntry(xlsx, "xl/styles.xml") };
    for (int sheet = 1;; ++sheet) {
        const QString part = zipEntry(xlsx, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet));
        if (part.isEmpty())
            break;
        parts << part;
    }
    return parts;
}

TEST_F(ReportReadbackTest, EveryReportExportsTheSameWorkbookWithoutLayingOutPages)
{
    const ReportFiles each = reports();
    for (const QString& file : ReportFiles::all()) {
        SCOPED_TRACE(file.toStdString());
        const QString laid = tempFolder() + "/laid.xlsx", rows = tempFolder() + "/rows.xlsx";
        try {
            auto viewed = each.open(file);
            reporting::exportWorkbook(viewed->document(), viewed->title(), laid);
            auto exported = each.open(file);
            const auto doc = exported->exportDocument();
            EXPECT_FALSE(exported->isRendered());
            reporting::exportWorkbook(*doc, exported->title(), rows);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        const QStringList want = workbookParts(laid), got = workbookParts(rows);
        EXPECT_GE(want.size(), 4);
        EXPECT_EQ(got, want);
    }
}

} // namespace
