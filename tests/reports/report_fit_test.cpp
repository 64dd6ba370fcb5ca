// Every report file of the program, rendered over a database whose property
// numbers are the longest the program makes (the account code, the year and
// a series of ten digits, with separators of five characters), prints each
// property number whole on one line: read back from the PDF's text, no
// number is broken over two lines.
#include "foundation/globals.h"
#include "reporting/report.h"
#include "support/barcodes.h"
#include "support/db_fixture.h"
#include "support/report_files.h"
#include "support/reports.h"
#include "support/upgrade_fixture.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <map>

using namespace testsupport;

namespace {

// The longest property number: account code, year and series, joined by
// separators of the longest the settings take.
const QString kSeparator = QStringLiteral("-----");
const QString kHead = QStringLiteral("10605030") + kSeparator + QStringLiteral("2024") + kSeparator;

// The largest amount the program stores, to the cent, as the forms print it.
const QString kLargestAmount = QStringLiteral("99999999999.99");
const QString kLargestAmountText = QStringLiteral("99,999,999,999.99");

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
        { "statuslist", "'',''0'',''1'',''2'',''3'',''4'',''5''" },
        { "period", "201901" },
        { "periods", "''201901''" },
        // The documents of one record of the made-up rows.
        { "propnum", kHead + QStringLiteral("9999990001") },
        { "serial", "SER0001" },
        { "canum", "CAN0001" },
        { "ponum", "PON0001" },
        { "rivnum", "RIV0001" },
        { "receiptnum", "MEM0001" },
        { "accountcode", "CAT0001" },
        { "year", "2019" },
        { "reportmode", "0" },
    };
    return values;
}

class ReportFitTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        fillEveryTable(conn(), 12, 3);
        const auto last4 = [](const char* col) { return QStringLiteral("SUBSTR(%1, LENGTH(%1) - 3)").arg(col); };
        conn().execute(QStringLiteral("UPDATE tbFAAssetManager SET Posted = 1, Cancelled = 0, IsRetired = 0, DeptID = 'PDE' || %1, "
                                      "SectionID = 'DEP' || %2, accountcode = 'CAT' || %3")
                           .arg(last4("DeptID"), last4("SectionID"), last4("accountcode")));
        conn().execute(QStringLiteral("UPDATE tbFAMaster SET AcctCode = 'CAT' || %1").arg(last4("AcctCode")));
        // Every property number of every table the longest, the same asset's
        // the same in each table: "PRO0001" becomes the head and "9999990001".
        int tables = 0;
        for (const QString& table : programTables(conn())) {
            try {
                // (a property number holds no apostrophe)
                conn().execute(QStringLiteral("UPDATE %1 SET PropNum = REPLACE(REPLACE(PropNum, 'O''', ''), 'PRO', ?)").arg(table),
                               { kHead + QStringLiteral("999999") });
                ++tables;
            } catch (const std::exception&) {
                // a table without property numbers
            }
        }
        ASSERT_GE(tables, 5);
        // The depreciation logs of one period; every amount the largest the
        // columns store (to the cent), in every table that holds it.
        conn().execute("UPDATE tbFADepreciationLogs SET period = '201901'");
        // Certificates of acceptance, not returns.
        conn().execute("UPDATE tbFACAHeader SET RTNum = NULL");
        conn().execute("UPDATE tbFACADetail SET RTNum = NULL");
        for (const QString& table : programTables(conn()))
            for (const char* column : { "UnitCost", "TotalCost", "NetCost", "LaborCost", "Depreciation",
                                        "AccumulatedDepreciation", "BookValue", "DepreMonthly", "RetiredAmount",
                                        "RetCost", "ValueInPeso", "CurUnitcost" }) {
                try {
                    conn().execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(table, QLatin1String(column)),
                                   { kLargestAmount });
                } catch (const std::exception&) {
                    // a table without that amount
                }
            }
        gCompanyName = "Saint Luke General Hospital";
    }

    // Each file loaded as its callers load it: an account chosen where the
    // report is of one account, a document where it is the form of one; the
    // lists take all.
    ReportFiles reports()
    {
        ReportFiles r(conn());
        r.valueOf = [](const QString& file, const QString& parameter) -> QVariant {
            const bool ofAccount = file.startsWith(QLatin1String("Depr_")) || file.startsWith(QLatin1String("BV_"))
                || file.startsWith(QLatin1String("YearEnd")) || file.startsWith(QLatin1String("AccountMajor"));
            static const QStringList forms{ "AssetRepair.rpt", "AssetRepairHistory.rpt", "AssetTransfer.rpt",
                                            "AssetTransferHistory.rpt", "CA.rpt", "PO.rpt", "RIV.rpt", "MR.rpt",
                                            "DepreciationLedger.rpt" };
            static const QStringList documentKeys{ "propnum", "serial", "canum", "ponum", "rivnum", "receiptnum" };
            const auto v = parameterValues().find(parameter.toLower());
            if (v == parameterValues().end())
                return {};
            if (v->first == QLatin1String("accountcode") && !ofAccount)
                return {};
            if (documentKeys.contains(v->first) && !forms.contains(file))
                return {};
            return v->second;
        };
        r.prepare = [](const QString& file, reporting::Report& report) {
            if (file != QLatin1String("PrintPropertyNumber.rpt"))
                return;
            // The tag of one asset: its property number handed over.
            auto& fields = report.parameterFields();
            fields[2].addCurrentValue(kHead + QStringLiteral("9999990001"));
            fields[3].addCurrentValue(kHead + QStringLiteral("9999990001"));
        };
        return r;
    }
    QString writeReport(const QString& file)
    {
        return reports().writePdf(file, qEnvironmentVariable("RA_TEST_PICTURES", tempFolder()), QStringLiteral("fit-"));
    }
};

TEST_F(ReportFitTest, NoReportBreaksTheLongestPropertyNumberOverTwoLines)
{
    const QStringList files = ReportFiles::all();
    ASSERT_FALSE(files.isEmpty());
    const QRegularExpression whole(QRegularExpression::escape(kHead) + QStringLiteral("9999990\\d{3}"));
    int shown = 0;
    QStringList broken;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QString pdf;
        try {
            pdf = writeReport(file);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the report did not render: " << e.what();
            continue;
        }
        QString text = pdfText(pdf);
        shown += int(text.count(whole));
        if (file == QLatin1String("PrintAllPropertyNumber.rpt")) {
            // The sheet of 2.625-inch labels holds the barcode of the longest
            // tag text (the client's name and the number), and a scanner
            // reads it from the sheet printed at a label printer's 300 dpi.
            ASSERT_TRUE(canDecodeBarcodes()) << "the test command installs zbarimg";
            EXPECT_TRUE(decodePdfBarcodes(pdf, 300).contains(QStringLiteral("CLI0001") + kHead + QStringLiteral("9999990001")))
                << decodePdfBarcodes(pdf, 300).join(' ').toStdString();
        }
        // Once the whole numbers are taken out, no part of one is left.
        text.remove(whole);
        for (const QString& part : { QStringLiteral("10605030"), QStringLiteral("9999990") })
            if (text.contains(part)) {
                const qsizetype at = text.indexOf(part);
                broken << file + ": " + text.mid(qMax<qsizetype>(0, at - 30), 80).replace('\n', " | ");
                break;
            }
    }
    EXPECT_GT(shown, 50); // the numbers were printed
    EXPECT_TRUE(broken.isEmpty()) << broken.join('\n').toStdString();
}

TEST_F(ReportFitTest, NoReportBreaksTheLargestAmountOverTwoLines)
{
    const QStringList files = ReportFiles::all();
    // What is left of a broken amount: its groups without the cents, or the
    // cents alone at a line's start.
    const QRegularExpression part(QStringLiteral("(99,999,999,9?9?(?![\\d.])|99,999,999,999\\.?(?![\\d.])|^\\s*9?\\.99\\b)"),
                                  QRegularExpression::MultilineOption);
    int shown = 0;
    QStringList broken;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QString text;
        try {
            text = pdfText(writeReport(file));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the report did not render: " << e.what();
            continue;
        }
        shown += int(text.count(kLargestAmountText));
        text.remove(kLargestAmountText);
        const auto m = part.match(text);
        if (m.hasMatch())
            broken << file + ": " + text.mid(qMax<qsizetype>(0, m.capturedStart() - 40), 90).replace('\n', " | ");
    }
    EXPECT_GT(shown, 50);
    EXPECT_TRUE(broken.isEmpty()) << broken.join('\n').toStdString();
}

} // namespace
