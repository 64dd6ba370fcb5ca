// The command that renders a report file to PDF.
#include "render_report.h"
#include "support/db_fixture.h"
#include "support/reports.h"

#include "logon/connectionprofile.h"
#include "support/db_fixture.h"

#include <QDir>

namespace {

// Runs the command inside the test process and judges it by its return code and by what it leaves
// on disk. The codes seen here are 0 for a saved PDF, 1 for a run that failed, 2 for incomplete
// arguments and -1 when no switch is given at all.
class RenderReportCommandTest : public testsupport::DbTest {
protected:
    // Calls the command with an argument list built the way main() receives it, and returns its
    // code. `args` is taken by value because the program name and, for SQLite, the data folder are
    // added to it.
    int run(QStringList args)
    {
        // The database of the test, as the command is told of it.
        if (backend() == db::Backend::SQLite) {
            args << "--data-folder" << database().profile().dataFolder;
        } else {
            // The variable belongs to the whole process, so the old value is kept and put back
            // once the command returns; otherwise later code would see this test's database.
            m_savedDb = qgetenv("PGDATABASE");
            qputenv("PGDATABASE", database().profile().database.toUtf8());
        }
        // Element 0 of an argument vector is the program name, so the switches must start at
        // element 1.
        args.prepend("RidovAdedu");
        QList<QByteArray> bytes;
        for (const QString& a : args)
            bytes << a.toLocal8Bit();
        // The pointers lead into the buffers of `bytes`, which therefore has to outlive the call
        // and stay unchanged from here on. The loop takes references, since data() of a copied
        // element would point into a buffer that dies with the copy.
        QVector<char*> argv;
        for (QByteArray& b : bytes)
            argv << b.data();
        // The closing null is not counted, so the count passed is that of `bytes`, not of `argv`.
        argv << nullptr;
        const int rc = renderReportCommand(int(bytes.size()), argv.data());
        if (backend() != db::Backend::SQLite)
            qputenv("PGDATABASE", m_savedDb);
        return rc;
    }
    QByteArray m_savedDb;
};

TEST_F(RenderReportCommandTest, RendersTheDepartmentReportToPdf)
{
    // The department row names its parent through PDeptID '1', so both names can appear in the
    // listing.
    conn().execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, PDeptHeadID, Status) VALUES ('1', 'NURSING SERVICE', '', 1)");
    conn().execute("INSERT INTO tbFADepartment (DeptID, Department, PDeptID, Status) VALUES ('7', 'DELIVERY ROOM', '1', 1)");
    const QString pdf = tempFolder() + "/out.pdf";
    const QString file = testsupport::builtReportsFolder() + "/ReportBuildFiles.rpt";
    // The values are given by position and the empty ones count too: seven in all. The first, "2",
    // chooses the department listing.
    EXPECT_EQ(run({ "--render-report", file, "--param", "2", "--param", "", "--param", "", "--param", "", "--param", "",
                    "--param", "SAINT LUKE GENERAL HOSPITAL", "--param", "QUEZON CITY", "--title", "Built Departments Report",
                    "--pdf", pdf }),
              0);
    const QString text = testsupport::pdfText(pdf);
    EXPECT_TRUE(text.contains("Built Departments Report")) << text.toStdString();
    EXPECT_TRUE(text.contains("DELIVERY ROOM"));
    EXPECT_TRUE(text.contains("NURSING SERVICE"));
}

TEST_F(RenderReportCommandTest, BadArgumentsAndMissingFilesFail)
{
    // With a count of 1 there is nothing to read after the program name, so the null vector must
    // not be touched.
    EXPECT_EQ(renderReportCommand(1, nullptr), -1);
    EXPECT_EQ(run({ "--render-report", "x.rpt" }), 2); // no --pdf
    EXPECT_EQ(run({ "--render-report", tempFolder() + "/none.rpt", "--pdf", tempFolder() + "/none.pdf" }), 1);
    EXPECT_FALSE(QFile::exists(tempFolder() + "/none.pdf"));
}

TEST_F(RenderReportCommandTest, ValuesThatDoNotMatchTheFileOrNoBodyPrintedFail)
{
    const QString file = testsupport::builtReportsFolder() + "/ReportBuildFiles.rpt";
    const QString pdf = tempFolder() + "/out.pdf";
    // Seven fields: six or eight values are not a check of the file.
    QStringList six = { "--render-report", file, "--pdf", pdf };
    // Gives "2" and five empty values, one fewer than the file takes.
    for (int i = 0; i < 6; ++i)
        six << "--param" << (i == 0 ? "2" : "");
    EXPECT_EQ(run(six), 1);
    QStringList eight = six;
    eight << "--param" << "" << "--param" << "";
    EXPECT_EQ(run(eight), 1);
    EXPECT_FALSE(QFile::exists(pdf));
    // A type that chooses no listing prints no body.
    QStringList none = six;
    // Element 5 is the first value: the two switches with their paths take 0 to 3 and "--param" is
    // 4. One more empty value then makes seven, so the type alone is to blame for the failure.
    none[5] = "9";
    none << "--param" << "";
    EXPECT_EQ(run(none), 1);
    EXPECT_FALSE(QFile::exists(pdf));
}

// An older file of the output's name stays as it was when the run fails
// (no body prints, or the values do not match the file) and is replaced when
// it succeeds; no temporary file is left beside it either way.
TEST_F(RenderReportCommandTest, AnOlderFileOfTheNameIsReplacedOnlyByAGoodRun)
{
    conn().execute("INSERT INTO tbFASupplier (SupplierID, SupplierName) VALUES ('S-1', 'MEDICAL SUPPLY CO.')");
    // A folder of its own, so that the listings below show just what the command left there.
    const QString folder = tempFolder() + "/out";
    QDir().mkpath(folder);
    const QString pdf = folder + "/report.pdf";
    const QByteArray older = "%PDF-1.4 last month's report";
    // Called before each run so that every case starts from the same old file. A failed ASSERT
    // ends this lambda only, not the test.
    const auto writeOlder = [&] {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(older);
    };
    // A file that is gone or cannot be opened reads as empty, which differs from `older` and so
    // fails the comparison.
    const auto contents = [&] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString file = testsupport::builtReportsFolder() + "/ReportBuildFiles.rpt";
    // `values` counts the type as well: argsOf("4", 7) is "4" followed by six empty values.
    const auto argsOf = [&](const QString& type, int values) {
        QStringList args = { "--render-report", file, "--pdf", pdf, "--param", type };
        for (int i = 1; i < values; ++i)
            args << "--param" << "";
        return args;
    };
    // Each case has one fault: "9" comes with the right count of values, and "4", which does print
    // suppliers, comes with one too few.
    const struct {
        const char* what;
        QStringList args;
    } failing[] = {
        { "no body prints", argsOf("9", 7) },
        { "too few values", argsOf("4", 6) },
    };
    for (const auto& c : failing) {
        SCOPED_TRACE(c.what);
        writeOlder();
        EXPECT_EQ(run(c.args), 1);
        EXPECT_EQ(contents(), older);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{ "report.pdf" });
    }
    writeOlder();
    EXPECT_EQ(run(argsOf("4", 7)), 0);
    EXPECT_TRUE(testsupport::pdfText(pdf).contains("MEDICAL SUPPLY CO."));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{ "report.pdf" });
}

TEST_F(RenderReportCommandTest, WithoutADatabaseNamedItUsesTheSavedLogOnProfile)
{
    conn().execute("INSERT INTO tbFASupplier (SupplierID, SupplierName) VALUES ('S-1', 'MEDICAL SUPPLY CO.')");
    db::ConnectionProfile p = database().profile();
    p.password.clear(); // the saved profile holds none
    // Must come before the command runs: with neither a data folder nor PGDATABASE given, this
    // profile is what leads it to the test's database.
    logon::saveProfile(p);
    const QByteArray savedDb = qgetenv("PGDATABASE");
    qunsetenv("PGDATABASE");
    const QString pdf = tempFolder() + "/saved.pdf";
    // Built by hand because run() would name the database, which is what this test has to leave
    // out.
    QStringList args = { "RidovAdedu", "--render-report", testsupport::builtReportsFolder() + "/ReportBuildFiles.rpt",
                         "--pdf", pdf, "--param", "4" };
    for (int i = 0; i < 6; ++i)
        args << "--param" << "";
    QList<QByteArray> bytes;
    for (const QString& a : args)
        bytes << a.toLocal8Bit();
    QVector<char*> argv;
    for (QByteArray& b : bytes)
        argv << b.data();
    argv << nullptr;
    const int rc = renderReportCommand(int(bytes.size()), argv.data());
    // A null value means the variable was not set before, and then it stays unset. It is restored
    // ahead of the checks.
    if (!savedDb.isNull())
        qputenv("PGDATABASE", savedDb);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(testsupport::pdfText(pdf).contains("MEDICAL SUPPLY CO."));
}

} // namespace
