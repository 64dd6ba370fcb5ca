// The report engine's guards: queries that only read, report files that are
// files of a sensible size, output files that keep their permissions, a viewer
// whose pages outlive changes of the report, lines laid out side by side,
// group footers kept with their group, and progress while a query runs.
#include "reporting/printing.h"
#include "reporting/reader.h"
#include "reporting/progress.h"
#include "reporting/report.h"
#include "reporting/safefile.h"
#include "reporting/spreadsheet.h"
#include "reporting/viewer.h"
#include "support/db_fixture.h"
#include "support/reports.h"
#include "support/widgets.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <future>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace reporting;
using testsupport::writeTextFile;

namespace {

class ReportMendsTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        conn().execute("CREATE TABLE tbMendItem (Grp VARCHAR(10), Tag VARCHAR(20), Name VARCHAR(200), Qty INTEGER)");
        conn().execute("INSERT INTO tbMendItem VALUES ('A', 'T-1', 'Syringe', 5)");
        conn().execute("INSERT INTO tbMendItem VALUES ('A', 'T-2', 'Gauze', 7)");
    }
    void TearDown() override
    {
        setPrintOutputFile(QString());
        RenderProgress::setThreshold(1000);
        DbTest::TearDown();
    }
    QString file(const QString& name, const QString& text)
    {
        const QString f = QDir(tempFolder()).filePath(name);
        writeTextFile(f, text);
        return f;
    }
    std::shared_ptr<Report> open(const QString& path)
    {
        auto r = Report::open(path);
        repointTables(*r, "RIDOVADEDU", LogOnInfo{});
        r->setConnection(&conn());
        return r;
    }
    static QString listing(const QString& query)
    {
        return QString("report-format 1\ntable Items \"Store.dbo.tbMendItem\"\nbody Items\n  query\n%1\n  end\n"
                       "  column \"Tag\" Tag width=1in\nend\n").arg(query);
    }
    QStringList tags() { return rowsOf("SELECT Tag || ':' || Name FROM tbMendItem ORDER BY Tag"); }
};

TEST_F(ReportMendsTest, AReportQueryOnlyReads)
{
    const QStringList before = tags();
    struct Case { QString query; QString says; };
    QList<Case> cases = {
        { "    UPDATE {Items} SET Name = 'x'", "Bad.rpt, line 5: the query of Items is not a query" },
        { "    DELETE FROM {Items}", "line 5" },
        { "    SELECT Tag FROM {Items}; DELETE FROM {Items}", "is not a query" },
        { "    -- a comment first\n    INSERT INTO {Items} (Tag) VALUES ('X')", "is not a query" },
    };
    // A query that writes inside a WITH reaches the database, which refuses it.
    if (backend() == db::Backend::PostgreSQL)
        cases.append(Case{ "    WITH x AS (UPDATE {Items} SET Name = 'x' RETURNING Tag) SELECT Tag FROM x", "read-only" });
    for (const Case& c : cases) {
        try {
            open(file("Bad.rpt", listing(c.query)))->document();
            ADD_FAILURE() << c.query.toStdString();
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(c.says)) << e.message().toStdString();
        }
        EXPECT_EQ(tags(), before) << c.query.toStdString();
    }
    // The connection writes again afterwards, and a report inside the caller's
    // transaction leaves that transaction as it was.
    conn().execute("UPDATE tbMendItem SET Qty = 6 WHERE Tag = 'T-1'");
    conn().beginTrans();
    conn().execute("UPDATE tbMendItem SET Qty = 8 WHERE Tag = 'T-1'");
    EXPECT_TRUE(open(file("Good.rpt", listing("    SELECT Tag FROM {Items} ORDER BY Tag")))->document().pageTexts(0).contains("T-2"));
    conn().execute("UPDATE tbMendItem SET Qty = 9 WHERE Tag = 'T-2'");
    conn().commitTrans();
    EXPECT_EQ(rowsOf("SELECT Qty FROM tbMendItem ORDER BY Tag"), (QStringList{ "8", "9" }));
}

TEST_F(ReportMendsTest, OnlySmallRegularFilesAreRead)
{
    try {
        Report::open("/dev/zero");
        ADD_FAILURE();
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains("not a regular file")) << e.message().toStdString();
    }
    EXPECT_THROW(Report::open(tempFolder()), ReportError);
    const QString big = file("Big.rpt", "report-format 1\n" + QString(5 << 20, '#'));
    try {
        Report::open(big);
        ADD_FAILURE();
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains("larger than 4 MB")) << e.message().toStdString();
    }
}

TEST_F(ReportMendsTest, WrittenFilesKeepTheirPermissions)
{
    auto r = open(file("List.rpt", listing("    SELECT Tag FROM {Items}")));
    const Document& d = r->document();
    const mode_t saved = ::umask(022);
    const QString pdf = QDir(tempFolder()).filePath("list.pdf");
    const QString xls = QDir(tempFolder()).filePath("list.xls");
    writePdf(d, pdf, "List");
    exportWorkbook(d, "List", xls);
    struct stat st {};
    for (const QString& f : { pdf, xls }) {
        ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u) << f.toStdString(); // the user's default for a new file
        ::chmod(QFile::encodeName(f).constData(), 0640);
    }
    writePdf(d, pdf, "List");
    exportWorkbook(d, "List", xls);
    for (const QString& f : { pdf, xls }) {
        ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u) << f.toStdString(); // the mode of the file replaced
    }
    ::umask(saved);
}

TEST_F(ReportMendsTest, FilesCreatedMeanwhileOnAnotherThreadKeepTheUsersMode)
{
    const mode_t saved = ::umask(022);
    const QString folder = QDir(tempFolder()).filePath("out");
    QDir().mkpath(folder);
    // Another thread (the report reader's, a log) creates files the whole time.
    std::atomic<bool> stop = false;
    std::atomic<int> created = 0, wrongMode = 0;
    std::thread other([&] {
        const QByteArray path = QFile::encodeName(QDir(folder).filePath("other.log"));
        while (!stop) {
            ::unlink(path.constData());
            const int fd = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY, 0666);
            struct stat st {};
            if (fd >= 0 && ::fstat(fd, &st) == 0 && (st.st_mode & 0777) != 0644)
                ++wrongMode;
            if (fd >= 0)
                ::close(fd);
            ++created;
        }
    });
    int finishedWrong = 0;
    for (int i = 0; i < 5000 && !wrongMode; ++i) {
        const QString target = QDir(folder).filePath(QString("list%1.pdf").arg(i % 10));
        QFile::remove(target);
        moveInto(temporaryBeside(target), target);
        struct stat st {};
        if (::stat(QFile::encodeName(target).constData(), &st) != 0 || (st.st_mode & 0777) != 0644)
            ++finishedWrong;
    }
    stop = true;
    other.join();
    ::umask(saved);
    EXPECT_GT(created.load(), 0);
    EXPECT_EQ(wrongMode.load(), 0) << "a file of the other thread was created under another mask";
    EXPECT_EQ(finishedWrong, 0);
}

TEST_F(ReportMendsTest, TheViewerKeepsItsPagesWhenTheReportIsTouched)
{
    auto r = open(file("List.rpt", listing("    SELECT Tag FROM {Items} ORDER BY Tag")));
    ReportViewer viewer;
    viewer.resize(600, 500);
    viewer.setReportSource(r);
    viewer.viewReport();
    viewer.show();
    testsupport::settle();
    // The report's own accessors discard its rendered pages.
    r->tables()[0].setLocation("RIDOVADEDU.dbo.tbMendItem");
    r->parameterFields();
    r->setTitle("Touched");
    EXPECT_FALSE(r->isRendered());
    ASSERT_NE(viewer.document(), nullptr);
    EXPECT_TRUE(viewer.document()->pageTexts(0).contains("T-2"));
    viewer.showLastPage();
    viewer.setZoom(100);
    EXPECT_FALSE(viewer.grab().isNull()); // paints the pages it holds
    testsupport::settle();
}

TEST_F(ReportMendsTest, ADocumentReadBeforeTheReportIsTouchedStaysWhole)
{
    auto r = open(file("List.rpt", listing("    SELECT Tag FROM {Items} ORDER BY Tag")));
    const Document& before = r->document();
    // Each accessor that may change the report discards its rendered pages;
    // the document already read is the caller's to keep.
    r->parameterFields();
    r->tables();
    r->setTitle("Touched");
    ASSERT_FALSE(r->isRendered());
    ASSERT_EQ(before.pageCount(), 1);
    EXPECT_TRUE(before.pageTexts(0).contains("T-2"));
    conn().execute("INSERT INTO tbMendItem VALUES ('A', 'T-3', 'Swab', 1)");
    const Document& after = r->document();
    EXPECT_TRUE(after.pageTexts(0).contains("T-3"));
    EXPECT_FALSE(before.pageTexts(0).contains("T-3"));
}

TEST_F(ReportMendsTest, ItemsOnOneLineStandSideBySide)
{
    const QString longName = QString("Infusion pump with an exceptionally long description ").repeated(3);
    const QString text = R"(report-format 1
table Items "Store.dbo.tbMendItem"
body Items
  query
    SELECT Grp, Tag, Name FROM {Items} ORDER BY Tag
  end
  group Grp
    header
      text "{Name}"
      text "Status: checked and counted" align=right bold sameline
    end
  end
  column "Tag" Tag width=1in
end
)";
    conn().execute("UPDATE tbMendItem SET Name = ?", { longName });
    auto r = open(file("Line.rpt", text));
    const Document& d = r->document();
    std::optional<DocItem> left, right;
    for (const DocItem& it : d.items(0)) {
        if (it.text == longName.trimmed()) left = it;
        if (it.text == "Status: checked and counted") right = it;
    }
    ASSERT_TRUE(left && right);
    EXPECT_LE(left->rect.right(), right->rect.left());       // the left text wraps before the right one
    EXPECT_NEAR(right->rect.right(), 612 - 36, 0.5);         // which stands at the right margin
    EXPECT_NEAR(left->rect.top(), right->rect.top(), 0.01);
    EXPECT_GT(left->rect.height(), 2 * right->rect.height() - 1); // wrapped
}

TEST_F(ReportMendsTest, AGroupFooterStaysWithTheLastRowOfItsGroup)
{
    const QString text = R"(report-format 1
table Items "Store.dbo.tbMendItem"
body Items
  query
    SELECT Grp, Tag, Qty FROM {Items} ORDER BY Grp, Tag
  end
  group Grp
    header
      text "Group {Grp}" bold
    end
    footer
      text "Items in {Grp}: {count(Tag)}"
      text "Checked by: ____________"
    end
  end
  column "Tag" Tag width=1in
  column "Qty" Qty width=1in align=right total=sum
end
)";
    const QString path = file("Groups.rpt", text);
    conn().execute("DELETE FROM tbMendItem");
    // However many rows the group has, its footer and subtotal are never alone on a page.
    for (int n = 1; n <= 70; ++n) {
        conn().execute("INSERT INTO tbMendItem VALUES ('A', ?, 'x', 1)", { QString("T-%1").arg(n, 3, 10, QChar('0')) });
        if (n < 45)
            continue;
        auto r = open(path);
        const Document& d = r->document();
        const QString lastTag = QString("T-%1").arg(n, 3, 10, QChar('0'));
        int rowPage = -1, footerPage = -1;
        for (int p = 0; p < d.pageCount(); ++p) {
            const QStringList t = d.pageTexts(p);
            if (t.contains(lastTag)) rowPage = p;
            if (t.contains(QString("Items in A: %1").arg(n))) footerPage = p;
        }
        ASSERT_GE(rowPage, 0);
        EXPECT_EQ(footerPage, rowPage) << n << " rows";
    }
}

TEST_F(ReportMendsTest, TheProgressWindowTurnsWhileASlowQueryRuns)
{
    conn().execute("DELETE FROM tbMendItem");
    conn().execute("INSERT INTO tbMendItem VALUES ('A', 'T-1', 'x', 1)");
    auto r = open(file("Slow.rpt", listing("    SELECT Tag FROM tbMendItem")));
    RenderProgress::setThreshold(0);

    // The query is held on the reading thread until the window thread has
    // shown the busy indicator, however fast the engine is; a thread that
    // answered no event would never let it go.
    std::promise<void> shown;
    std::shared_future<void> released = shown.get_future().share();
    std::atomic<bool> held{ false };
    QueryReader::setReadingHook([&] {
        held = true;
        // Only a guard against a window thread that never runs again: the
        // test is decided by what the window thread saw, not by this.
        released.wait_for(std::chrono::minutes(2));
    });
    bool busy = false;
    int passes = 0;
    QTimer timer; // a zero timer: one call per pass of the event loop
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (busy)
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible() && d->maximum() == 0)
                busy = held;
        // A window thread that shows no indicator fails the test instead of holding it.
        if (busy || ++passes == 10000)
            shown.set_value();
    });
    timer.start();
    {
        RenderProgress progress("Preparing the report...");
        EXPECT_TRUE(r->sharedDocument(progress.callback())->pageTexts(0).contains("T-1"));
    }
    timer.stop();
    QueryReader::setReadingHook({});
    EXPECT_TRUE(held);
    EXPECT_TRUE(busy);
}

} // namespace
