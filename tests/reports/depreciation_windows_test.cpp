// The depreciation and book-value grid windows: both search modes, the keys,
// empty and large results, and the printed schedule agreeing with the grid.
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "foundation/openers.h"
#include "reporting/printing.h"
#include "reports/depreciation_fixture.h"
#include "reports/frmDepr_5Years.h"
#include "support/procedure_spy.h"
#include "support/search_window.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;

namespace {

// Drives the two depreciation grid windows from opening to closing against a handful of known
// units, and watches three outlets: the stored procedure calls, the viewer and the messages. SetUp
// adds the units after the base fixture is ready, and the tests adjust the data further before
// they open a window. Nearly all checks run inside the steps given to drive(), while the window is
// open. Checks after drive() returns can rely on what the viewer and the message list have kept.
class DepreciationWindowsTest : public ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        // The same unit goes in twice on purpose: the search joins equal units into one row, so
        // the five-year test expects quantity 2 and 12,000.00 for this number.
        unit("A5", "1", "6000", QDate(2025, 3, 15), "26 000123");
        unit("A5", "1", "6000", QDate(2025, 3, 15), "26 000123");
        unit("A5", "2", "1234.56", QDate(2025, 7, 1), "26 000124");
        unit("A10", "3", "12345.67", QDate(2025, 1, 20), "26 000125");
        unit("A15", "4", "15000", QDate(2025, 2, 2), "26 000126");
        unit("A25", "5", "25000", QDate(2025, 4, 4), "26 000127");
        // The carriage return and the line feed test the item text in the grid, where each becomes
        // one blank.
        conn().execute("UPDATE tbFAMaster SET Item = ? WHERE ItemCode = '3'", { QString("MONITOR\r\n21 INCH") });
    }
    // The grid's data rows: column -> text, from column 1.
    static QStringList row(const controls::FlexGrid* g, int r)
    {
        // Column 0 is skipped, so index i in the list is grid column i + 1. Index 0 is the unit's
        // number, 4 its unit cost, 6 the total cost, and 12 the first year. The print test counts
        // on these positions.
        QStringList out;
        for (int c = 1; c < g->Cols(); ++c)
            out << g->TextMatrix(r, c);
        return out;
    }
    // Opens a window as the main window does and drives it.
    template <class W>
    void drive(const QString& name, const QVariantMap& members, const std::function<void(W&)>& steps)
    {
        // The steps are registered before the open call because the window is modal: they run
        // while open() is still waiting. The cast is unchecked, so the name and W must belong
        // together. A failed ASSERT in the steps leaves only the steps, and the window is still
        // unloaded here. The visibility test covers steps that have already closed it, as Escape
        // does.
        ui::seam::onModal(name, [&](QWidget* w) {
            settle();
            steps(*static_cast<W*>(w));
            if (w->isVisible())
                static_cast<W*>(w)->Unload();
        });
        QVariantMap args = members;
        args.insert(openers::kModal, true);
        // A failure here returns from drive() alone; the calling test goes on to its next
        // statement.
        ASSERT_TRUE(openers::open(name, args));
    }
};

TEST_F(DepreciationWindowsTest, TheFiveYearWindowSearchesByNumberOrDatesAndPrintsWhatItShows)
{
    auto& viewed = watchViewer();
    // The spy records each call as its arguments joined by "|": mode, account, number, first date,
    // last date.
    ProcedureSpy spy("spFA_SearchDepreciationValues");
    drive<frmDepr_5Years>("frmDepr_5Years", { { "strType", "1" }, { openers::kCaption, "DEPRECIATION VALUES" } },
                          [&](frmDepr_5Years& w) {
        EXPECT_EQ(w.windowTitle(), "DEPRECIATION VALUES");
        // Column 0, twelve descriptive columns and six years make 19. An asset bought during a
        // year spreads a five-year life over six calendar years.
        EXPECT_EQ(w.gridDepr->Cols(), 19);
        // Before any search the grid already has its heading and one empty row, so two rows do not
        // by themselves mean that something was found.
        EXPECT_EQ(w.gridDepr->Rows(), 2);
        EXPECT_EQ(w.gridDepr->TextMatrix(0, 1), "R.R # ");
        EXPECT_EQ(w.gridDepr->TextMatrix(0, 18), "6th Year ");
        // The starting date is checked here because the search by number further down has to bring
        // it back.
        EXPECT_EQ(w.dtAcqDate1->Value(), QDate(2026, 3, 15));

        // No account: refused, with no icon and the program's title.
        w.txtAccountCode->setText("   ");
        pressKey(w.gridDepr, Qt::Key_F5);
        ASSERT_TRUE(ui::seam::lastMessage());
        EXPECT_EQ(ui::seam::lastMessage()->text, "Please Select an Account Code.");
        EXPECT_EQ(ui::seam::lastMessage()->icon, 0);
        // The refusal comes before the database is reached.
        EXPECT_TRUE(spy.calls.isEmpty());

        // "...": a code no account has opens the account pick list of every account.
        w.txtAccountCode->setText("XX");
        // The answer is set before the click, since the pick list opens and closes within it.
        answerNextPick("ACCOUNT A5");
        clickAtCentre(w.cmdAccount);
        EXPECT_EQ(w.txtAccountCode->text(), "A5");
        EXPECT_EQ(w.txtAccount->text(), "ACCOUNT A5");

        // By dates (F5 anywhere): mode "2".
        w.dtAcqDate1->setValue(QDate(2025, 1, 1));
        w.dtAcqDate2->setValue(QDate(2025, 12, 31));
        pressKey(w.txtAccountCode, Qt::Key_F5);
        ASSERT_EQ(spy.callTexts(), QStringList({ "2|A5||01/01/2025|12/31/2025" }));
        // The heading and two rows: the doubled 26 000123 counts once, and 26 000124 is the other
        // A5 unit of 2025.
        ASSERT_EQ(w.gridDepr->Rows(), 3);
        // The figures for two units of 6,000.00: 12,000.00 over 60 months is 200.00 a month and
        // 2,400.00 a year. The period starts in the month after the purchase, so 2025 has nine
        // months, April to December, or 1,800.00.
        EXPECT_EQ(row(w.gridDepr, 1).mid(0, 13),
                  QStringList({ "26 000123", "03/15/2025", "1", "ITEM 1", "6,000.00", "2", "12,000.00", "0.00", "12,000.00",
                                "04/01/2025 - 03/15/2030", "200.00", "2,400.00", "1,800.00" }));
        // What remains for 2030: 12,000.00 less 1,800.00 less four full years of 2,400.00, which
        // is the three months January to March.
        EXPECT_EQ(w.gridDepr->TextMatrix(1, 18), "600.00");
        picture(&w, "frmDepr_5Years");

        // By number: Enter completes it and resets the dates; mode "1".
        typeInto(w.txtCANum, " 26 124 ");
        pressKey(w.txtCANum, Qt::Key_Return);
        EXPECT_EQ(w.txtCANum->text(), "26 000124");
        EXPECT_EQ(w.dtAcqDate1->Value(), QDate(2026, 3, 15));
        // In mode "1" both dates go out empty, while the account is still sent.
        EXPECT_EQ(spy.callTexts().last(), "1|A5|26 000124||");
        // One found row gives the same count as the empty grid, so the cost below is what proves
        // the hit.
        ASSERT_EQ(w.gridDepr->Rows(), 2);
        EXPECT_EQ(w.gridDepr->TextMatrix(1, 5), "1,234.56");

        // Enter in the second date empties the number and searches by dates; nothing found leaves the empty grid.
        w.dtAcqDate1->setValue(QDate(2020, 1, 1));
        w.dtAcqDate2->setValue(QDate(2020, 12, 31));
        // The key goes to the date editor inside the picker, not to the picker itself.
        pressKey(w.dtAcqDate2->dateEdit(), Qt::Key_Return);
        EXPECT_EQ(w.txtCANum->text(), "");
        EXPECT_EQ(spy.callTexts().last(), "2|A5||01/01/2020|12/31/2020");
        EXPECT_EQ(w.gridDepr->Rows(), 2);
        EXPECT_EQ(w.gridDepr->TextMatrix(1, 1), "");
        // Emptying the grid must keep the headings.
        EXPECT_EQ(w.gridDepr->TextMatrix(0, 4), "Item Description ");

        // Reversed dates: no search by dates, no print.
        const int calls = int(spy.calls.size());
        w.dtAcqDate2->setValue(QDate(2019, 12, 31));
        clickAtCentre(w.cmdSearch);
        pressKey(w.gridDepr, Qt::Key_F6);
        EXPECT_EQ(spy.calls.size(), calls);
        EXPECT_TRUE(viewed.isEmpty());
        EXPECT_EQ(ui::seam::lastMessage()->title, "Invalid Acquisition Dates");

        // F6 prints the account's schedule for the dates.
        w.dtAcqDate1->setValue(QDate(2025, 1, 1));
        w.dtAcqDate2->setValue(QDate(2025, 12, 31));
        // No search runs after the dates change, and the grid still has no rows from 2020. The
        // print therefore depends on the account and date fields, not on the rows shown.
        pressKey(w.gridDepr, Qt::Key_F6);
        ASSERT_EQ(viewed.size(), 1);
        EXPECT_EQ(viewed[0].file, "Depr_5Years.rpt");
        EXPECT_EQ(viewed[0].caption, "Depreciation Values Of Items");
        EXPECT_EQ(viewed[0].values, QStringList({ "SAINT LUKE GENERAL HOSPITAL", "123 Rizal Avenue, Quezon City", "A5",
                                                  "01/01/2025", "12/31/2025" }));
        EXPECT_TRUE(w.isVisible());
        // Escape closes the window.
        pressKey(w.gridDepr, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
}

TEST_F(DepreciationWindowsTest, PrintsAgreeWithTheGridsForEveryLifeAndBothKinds)
{
    auto& viewed = watchViewer();
    struct Case { const char* account; const char* type; const char* window; const char* file; };
    // The window and the printed file are chosen separately: accounts of 10, 15 and 25 years share
    // the ten-year window, yet each life has its own file. Type "1" prints the depreciation file
    // and type "2" the book-value file.
    const Case cases[] = {
        { "A5", "1", "frmDepr_5Years", "Depr_5Years.rpt" },   { "A5", "2", "frmDepr_5Years", "BV_5Years.rpt" },
        { "A10", "1", "frmDepr_10Years", "Depr_10Years.rpt" }, { "A10", "2", "frmDepr_10Years", "BV_10Years.rpt" },
        { "A15", "1", "frmDepr_10Years", "Depr_15Years.rpt" }, { "A15", "2", "frmDepr_10Years", "BV_15Years.rpt" },
        { "A25", "1", "frmDepr_10Years", "Depr_25Years.rpt" }, { "A25", "2", "frmDepr_10Years", "BV_25Years.rpt" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + " " + c.type);
        // This is the list that viewed refers to. It is emptied for each case so that exactly one
        // document is expected after the print.
        m_viewed.clear();
        QList<QStringList> rows;
        QStringList headings;
        // Taking the common base class lets both windows share these steps. Rows and headings are
        // copied out because the window is gone when they are compared.
        const auto search = [&](DeprGridWindow& w) {
            w.dtAcqDate1->setValue(QDate(2025, 1, 1));
            w.dtAcqDate2->setValue(QDate(2025, 12, 31));
            clickAtCentre(w.cmdSearch);
            for (int r = 1; r < w.gridDepr->Rows(); ++r)
                rows << row(w.gridDepr, r);
            // Headings also start at column 1, so headings[col] names the figure in r[col]. The
            // heading texts end in a blank, which is trimmed.
            for (int col = 1; col < w.gridDepr->Cols(); ++col)
                headings << w.gridDepr->TextMatrix(0, col).trimmed();
            clickAtCentre(w.cmdPrint);
        };
        // The five-year window gets its account through the text field, the ten-year window
        // through the members it is opened with.
        if (QString(c.window) == "frmDepr_5Years")
            drive<frmDepr_5Years>(c.window, { { "strType", c.type } }, [&](frmDepr_5Years& w) {
                w.txtAccountCode->setText(c.account);
                search(w);
            });
        else
            drive<frmDepr_10Years>(c.window,
                                   { { "strType", c.type }, { "AccountCode", c.account }, { "Account", "ACCOUNT" },
                                     { "AssetFigureTitle", "Depreciation Values" } },
                                   [&](frmDepr_10Years& w) {
                                       // Column 0, the same twelve descriptive columns and eleven
                                       // years.
                                       EXPECT_EQ(w.gridDepr->Cols(), 24);
                                       EXPECT_EQ(w.lblAccount->text(), "ACCOUNT");
                                       search(w);
                                       if (c.account == QString("A10"))
                                           picture(&w, "frmDepr_10Years"); // with its rows
                                   });
        ASSERT_EQ(viewed.size(), 1);
        EXPECT_EQ(viewed[0].file, c.file);
        // Without rows the loops below would check nothing, and rows[0] at the end would be out of
        // range.
        ASSERT_FALSE(rows.isEmpty());
        // Every figure of the grid stands in the printed row, in the grid's order; the totals are the sums.
        const reporting::Document& d = *viewed[0].doc;
        const QStringList printed = viewed[0].text.split('|');
        for (const QStringList& r : rows) {
            // The row is found by its number, and the figures are then looked for from that place
            // onward. The position moves only forward, which is what checks the order. After a
            // miss it stays put, so one missing figure does not hide the result for the next ones.
            qsizetype at = printed.indexOf(r[0]);
            ASSERT_GE(at, 0) << r[0].toStdString();
            for (int col = 4; col < r.size(); ++col) {
                if (col == 5 || col == 9) // quantity and period covered print in their own form
                    continue;
                const qsizetype next = printed.indexOf(r[col], at);
                EXPECT_GE(next, 0) << headings[col].toStdString() << " " << r[col].toStdString();
                if (next >= 0)
                    at = next;
            }
        }
        // Both windows have at least six year columns, at indexes 12 to 17, so 11 + k fits either
        // grid.
        for (int k = 1; k <= 6; ++k) {
            double sum = 0;
            for (const QStringList& r : rows)
                sum += QString(r[11 + k]).remove(',').toDouble();
            EXPECT_TRUE(printed.contains(QLocale(QLocale::English).toString(sum, 'f', 2))) << "year " << k;
        }
        // Year columns as the rows need: the life and one.
        const int life = QString(c.account).mid(1).toInt();
        // The year after the life (6th, 11th, 16th, 26th here) and none beyond it.
        EXPECT_TRUE(printed.contains(QString("%1th Year").arg(life + 1)));
        // The list is searched for whole items, so "7th Year" is not confused with "17th Year".
        EXPECT_FALSE(printed.contains(QString("%1th Year").arg(life + 2)));
        // Every heading says its year as an ordinal, with the teens' "th".
        QStringList ordinals{ "1st Year", "2nd Year", "3rd Year", "4th Year" };
        if (life >= 15)
            ordinals << "11th Year" << "12th Year" << "13th Year";
        if (life >= 25)
            ordinals << "21st Year" << "22nd Year" << "23rd Year";
        for (const QString& o : ordinals)
            EXPECT_TRUE(printed.contains(o)) << o.toStdString();
        // The printed PDF holds the same totals.
        const QString pdf = QDir(tempFolder()).filePath(QString("%1.pdf").arg(QFileInfo(c.file).completeBaseName()));
        reporting::writePdf(d, pdf, "Schedule");
        // Index 6 is the first row's total cost, for A5 2 times 6,000.00.
        EXPECT_TRUE(pdfText(pdf).contains(rows[0][6])) << rows[0][6].toStdString();
    }
}

TEST_F(DepreciationWindowsTest, TheTenYearWindowShowsElevenYearsAndLargeResults)
{
    // 40,000 receiving lines of account A10.
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, CANum, ItemID, UnitCost, DateAcquired, accountcode, "
                   "Posted, Cancelled) "
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                   "SELECT 'R' || i, 'P' || i, 'CA-' || i, '3', 1000 + i, ?, 'A10', 1, 0 FROM n",
                   { QDate(2024, 6, 30) });
    // Type "2" searches through this procedure, where type "1" uses the depreciation one.
    ProcedureSpy spy("spFA_SearchBookValues");
    drive<frmDepr_10Years>("frmDepr_10Years",
                           { { "strType", "2" }, { "AccountCode", "A10" }, { "Account", "ACCOUNT A10" },
                             { "AssetFigureTitle", "Book Values" } },
                           [&](frmDepr_10Years& w) {
        // The label shows this text although the window was opened with "Book Values" as its
        // AssetFigureTitle.
        EXPECT_EQ(w.lblTitle->text(), "Asset Figure Title");
        EXPECT_EQ(w.gridDepr->TextMatrix(0, 1), "CA # ");
        EXPECT_EQ(w.gridDepr->TextMatrix(0, 23), "11th Year ");
        w.dtAcqDate1->setValue(QDate(2025, 1, 1));
        w.dtAcqDate2->setValue(QDate(2025, 12, 31));
        clickAtCentre(w.cmdSearch);
        // The heading and the one A10 unit of January 2025; the 40,000 lines are dated June 2024
        // and fall outside these dates.
        ASSERT_EQ(w.gridDepr->Rows(), 2);
        EXPECT_EQ(w.gridDepr->TextMatrix(1, 4), "MONITOR  21 INCH"); // line breaks as blanks
        EXPECT_EQ(w.gridDepr->TextMatrix(1, 23), "0.00");          // the book value past the life
        // 12,345.67 over 120 months is 102.88 rounded. February to December takes 11 times 102.88,
        // or 1,131.68, from the cost.
        EXPECT_EQ(w.gridDepr->TextMatrix(1, 13), "11,213.99"); // eleven months of 102.88
        w.dtAcqDate1->setValue(QDate(2024, 1, 1));
        clickAtCentre(w.cmdSearch);
        // The heading, the 40,000 lines and the 2025 unit. The lines differ in number and cost, so
        // none are joined.
        EXPECT_EQ(w.gridDepr->Rows(), 40002);
        EXPECT_EQ(spy.callTexts().last(), "2|A10||01/01/2024|12/31/2025");
    });
}

// The units of an account that gives no figures are left out of the grid,
// and one message names them all.
TEST_F(DepreciationWindowsTest, UnitsThatCannotBeComputedAreNamedInOneMessage)
{
    // A life of zero leaves no months to spread the cost over, so the account's units give no
    // figures.
    conn().execute("UPDATE tbFACategory SET Life = 0 WHERE CategoryID = 'ANL'");
    unit("ANL", "9", "5000", QDate(2025, 3, 15), "RR-9");
    unit("ANL", "9", "7000", QDate(2025, 3, 15), "RR-9");
    drive<frmDepr_5Years>("frmDepr_5Years", { { "strType", "1" } }, [&](frmDepr_5Years& w) {
        w.txtAccountCode->setText("XX");
        answerNextPick("ACCOUNT ANL");
        clickAtCentre(w.cmdAccount);
        ASSERT_EQ(w.txtAccountCode->text(), "ANL");
        typeInto(w.txtCANum, "RR-9");
        // The button searches by number here: the dates still start in March 2026, after both
        // units were acquired.
        clickAtCentre(w.cmdSearch);
        EXPECT_EQ(w.gridDepr->Rows(), 2); // the heading and an empty row
        EXPECT_EQ(w.gridDepr->TextMatrix(1, 1), "");
        const QStringList texts = ui::seam::messageTexts();
        // Two units failed, but they must share a single message.
        ASSERT_EQ(texts.size(), 1) << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts[0].startsWith("These units are not listed:\n2 units cannot be computed")
                    && texts[0].contains("(account ANL)"))
            << texts[0].toStdString();
    });
}

// A unit the schedule cannot compute is left out of the printed schedule:
// the others print, and the viewer names the one left out and why.
TEST_F(DepreciationWindowsTest, ThePrintedScheduleLeavesOutAUnitItCannotComputeAndNamesIt)
{
    // A declining-balance account: a unit without a cost gives no figures.
    conn().execute("INSERT INTO tbFACategory (CategoryID, Category, Life, DepRMode, Salval, Active) "
                   "VALUES ('DB5', 'ACCOUNT DB5', 5, 'DB', '100', 1)");
    unit("DB5", "7", "6000", QDate(2025, 3, 15), "RR-7");
    unit("DB5", "8", "0", QDate(2025, 3, 15), "RR-8");
    // Read straight after RR-8 is added, while m_record still belongs to that unit; another unit()
    // call in between would name the wrong one.
    const QString leftOut = "PN-" + QString::number(m_record);
    auto& viewed = watchViewer();
    for (const char* type : { "1", "2" }) {
        SCOPED_TRACE(type);
        // Documents and messages are both cleared so that the counts of one below hold for each
        // type.
        viewed.clear();
        ui::seam::clearMessages();
        drive<frmDepr_5Years>("frmDepr_5Years", { { "strType", type } }, [&](frmDepr_5Years& w) {
            w.txtAccountCode->setText("DB5");
            w.dtAcqDate1->setValue(QDate(2025, 1, 1));
            w.dtAcqDate2->setValue(QDate(2025, 12, 31));
            // Printing needs no search first; the account and the dates are enough.
            click(w.cmdPrint);
        });
        ASSERT_EQ(viewed.size(), 1) << ui::seam::messageTexts().join(" | ").toStdString();
        EXPECT_EQ(viewed[0].file, QString(type) == "1" ? "Depr_5Years.rpt" : "BV_5Years.rpt");
        EXPECT_TRUE(viewed[0].text.split('|').contains("RR-7")) << viewed[0].text.toStdString();
        // RR-8 is looked for in the whole text, not as a separate item, so it may not appear even
        // inside another text.
        EXPECT_FALSE(viewed[0].text.contains("RR-8"));
        const QStringList texts = ui::seam::messageTexts();
        ASSERT_EQ(texts.size(), 1) << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts[0].contains("These units are not printed:\nThe depreciation of property number " + leftOut +
                                      " (account DB5) cannot be computed"))
            << texts[0].toStdString();
        // The check above would also pass if the unit were named twice; this one requires a single
        // mention.
        EXPECT_EQ(texts[0].count("The depreciation of "), 1) << texts[0].toStdString();
    }
}

} // namespace
