// The year-end, book-value and depreciation-value report windows, opened as
// their openers open them and driven through their named controls.
#include "controls/dtpicker.h"
#include "foundation/mod_Global.h"
#include "foundation/openers.h"
#include "lookups/frmCodeLookUp.h"
#include "reports/depreciation_fixture.h"
#include "reports/frmReportAccountMajorCategory.h"
#include "reports/frmReportBookValues.h"
#include "reports/frmReportYearEnd.h"
#include "shell/main_window_fixture.h"
#include "support/search_window.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

using namespace testsupport;

namespace {

// The account box, the look-up and the print of one window, whichever it is.
struct Entry {
    // The boxes and buttons are borrowed pointers to the open window's own controls, so an Entry
    // is good only while that window lives.
    QLineEdit* code;
    QLineEdit* name;
    QPushButton* print;
    QPushButton* close;
    controls::DTPicker* date1; // null for the year-end window
    controls::DTPicker* date2;
};

class YearEndTest : public ReportWindowTest {
protected:
    // The order of the units matters: the retirement below picks its unit by record number. The
    // first two rows are alike on purpose, so that the reports show them as one line with quantity
    // 2. A10 and A15 are the two accounts that the look-up text "ACCOUNT A1" finds.
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        unit("A5", "1", "60000", QDate(2025, 3, 15), "RR-25-1");
        unit("A5", "1", "60000", QDate(2025, 3, 15), "RR-25-1");
        unit("A5", "2", "1200", QDate(2024, 7, 1), "RR-24-9");
        unit("A10", "3", "9000", QDate(2025, 1, 20), "RR-25-2");
        unit("A15", "4", "15000", QDate(2025, 2, 2), "RR-25-3");
        unit("A25", "5", "25000", QDate(2025, 4, 4), "RR-25-4");
        unit("A20", "6", "2000", QDate(2025, 4, 4), "RR-25-5");
        // Retired before the year's end: received, but not on hand.
        unit("A5", "2", "1200", QDate(2025, 5, 5), "RR-25-6");
        // Record 8 is the eighth unit entered above, RR-25-6. It shares account, item and cost
        // with RR-24-9, so only the dates and the retirement tell the two apart in the year-end
        // figures.
        conn().execute("UPDATE tbFAAssetManager SET IsRetired = 1, RetirementDate = ? WHERE RecordNumber = '8'",
                       { QDate(2025, 11, 30) });
    }
    // Opens the window through its opener and drives it.
    void drive(const QString& window, const std::function<void(ui::Form*, const Entry&)>& steps)
    {
        // The handler is set before the window is opened, because a modal window holds up the
        // opener's call until it closes. Everything a test does with the window therefore happens
        // inside this handler.
        ui::seam::onModal(window, [&](QWidget* w) {
            settle();
            Entry e;
            // The cast finds which window came up. There is no branch for the depreciation values
            // window: it passes through the frmReportBookValues one, and any other window leaves
            // the code box null and fails the check below.
            if (auto* y = qobject_cast<frmReportYearEnd*>(w))
                e = { y->txtAccountCode, y->txtAccount, y->cmdPrint, y->cmdClose, nullptr, nullptr };
            else if (auto* b = qobject_cast<frmReportBookValues*>(w))
                e = { b->txtAccountCode, b->txtAccount, b->cmdPrint, b->cmdClose, b->dtAcqDate1, b->dtAcqDate2 };
            ASSERT_NE(e.code, nullptr);
            steps(static_cast<ui::Form*>(w), e);
            // Reached even when an ASSERT in the steps fails, since that only leaves the steps
            // function. Without the close a window still open would keep the modal call from
            // returning.
            if (w->isVisible())
                clickAtCentre(e.close);
        });
        ASSERT_TRUE(openers::open(window, { { openers::kModal, true } }));
        EXPECT_TRUE(ui::seam::modalsShown().contains(window));
    }
};

TEST_F(YearEndTest, TheThreeWindowsCheckTheirEntriesAndPrint)
{
    auto& viewed = watchViewer();
    const QStringList windows = { "frmReportYearEnd", "frmReportBookValues", "frmReportDepreciationValues" };
    for (const QString& window : windows) {
        SCOPED_TRACE(window.toStdString());
        const bool dated = window != "frmReportYearEnd";
        // The list is emptied for each window because the checks at the end of the loop count the
        // reports of one window: two for the year-end window, one for each of the others.
        m_viewed.clear();
        drive(window, [&](ui::Form* w, const Entry& e) {
            picture(w, window);
            // Typed in lower case: capitals. Enter finds the account and moves on.
            typeInto(e.code, "a5");
            EXPECT_EQ(e.code->text(), "A5");
            pressKey(e.code, Qt::Key_Return);
            EXPECT_EQ(e.name->text(), "ACCOUNT A5");
            EXPECT_NE(w->focusWidget(), e.code);

            // A code no account has: the look-up window, filtered by the typed text; a pick fills both boxes.
            e.code->setText("ACCOUNT A1");
            // Set only inside the look-up's handler and checked after the click, so a look-up that
            // never opens fails the test as well as one that lists the wrong rows.
            bool filtered = false;
            ui::seam::onModal("frmCodeLookUp", [&](QWidget*) {
                frmCodeLookUp& f = frmCodeLookUp::instance();
                filtered = f.lblFormName->text() == "Account Codes Listing" && gridRows(f.grid1).size() == 2;
                clickRow(f.grid1, 1);
            });
            clickAtCentre(qobject_cast<QPushButton*>(w->findChild<QPushButton*>("cmdAccount")));
            EXPECT_TRUE(filtered);
            EXPECT_EQ(e.code->text(), "A10");
            // Cancelled: the message, the typed code kept.
            e.code->setText("NOTHING");
            ui::seam::onModal("frmCodeLookUp", [&](QWidget*) { clickAtCentre(frmCodeLookUp::instance().cmdClose); });
            // Messages pile up until they are cleared, and the next check compares the whole list,
            // so each step that checks its messages starts from an empty one.
            ui::seam::clearMessages();
            pressKey(e.code, Qt::Key_Return);
            EXPECT_EQ(ui::seam::messageTexts(), QStringList({ "No account code selected." }));
            EXPECT_EQ(e.code->text(), "NOTHING");
            // The opposite of the found account above: with no account picked, the focus stays on
            // the code box for another try.
            EXPECT_EQ(w->focusWidget(), e.code);

            // Blank, then missing: refused with their messages.
            const struct { const char* code; QStringList messages; QList<int> icons; } refusals[] = {
                { "   ", { "Account code is left blank." }, { ui::vbExclamation } },
                { " zz ", { "Account code ZZ does not exist.", "Account code ZZ does not exist." },
                  { ui::vbCritical, ui::vbExclamation } },
            };
            for (const auto& r : refusals) {
                // The capitals are made here and the outer spaces are left in, so that " ZZ " also
                // shows the code being trimmed: both messages name it as ZZ.
                e.code->setText(QString::fromLatin1(r.code).toUpper());
                ui::seam::clearMessages();
                clickAtCentre(e.print);
                EXPECT_EQ(ui::seam::messageTexts(), r.messages);
                // The second bound keeps the loop from reading past the messages when fewer came
                // than expected; the list comparison above has already reported that.
                for (int i = 0; i < r.icons.size() && i < ui::seam::messages().size(); ++i)
                    EXPECT_EQ(ui::seam::messages()[i].icon, r.icons[i]);
            }
            EXPECT_TRUE(viewed.isEmpty());

            if (dated) {
                // Reversed dates are refused; equal dates pass.
                e.code->setText(" A5 ");
                // The first date is one day after the second, the smallest reversal there is.
                e.date1->setValue(QDate(2025, 12, 31));
                e.date2->setValue(QDate(2025, 12, 30));
                ui::seam::clearMessages();
                clickAtCentre(e.print);
                // An ASSERT and not an EXPECT, because the next line reads through the pointer.
                ASSERT_TRUE(ui::seam::lastMessage());
                EXPECT_EQ(ui::seam::lastMessage()->title, "Invalid Acquisition Dates");
                EXPECT_TRUE(viewed.isEmpty());
                // Lives without a report: told, nothing opened.
                for (const char* acct : { "A20", "ANL" }) {
                    e.code->setText(acct);
                    // Puts the dates in order again, 1 January to 30 December 2025, so that the
                    // account's life is the only thing left to refuse.
                    e.date1->setValue(QDate(2025, 1, 1));
                    ui::seam::clearMessages();
                    clickAtCentre(e.print);
                    ASSERT_TRUE(ui::seam::lastMessage());
                    EXPECT_TRUE(ui::seam::lastMessage()->text.contains(QString("account %1").arg(acct)))
                        << ui::seam::lastMessage()->text.toStdString();
                    // The QString makes this a comparison of texts; two plain char pointers would
                    // be compared by address.
                    EXPECT_TRUE(ui::seam::lastMessage()->text.contains(acct == QString("A20") ? "20 years" : "not set"));
                }
                EXPECT_TRUE(viewed.isEmpty());
                // Enter in the second date prints, as Print does.
                e.code->setText(" A5 ");
                e.date1->setValue(QDate(2025, 1, 1));
                e.date2->setValue(QDate(2025, 12, 31));
                pressKey(e.date2->dateEdit(), Qt::Key_Return);
            } else {
                e.code->setText(" A5 ");
                // Only the year of the picked day counts. The unit retired on 30 November 2025 is
                // expected as not on hand although the picker says 1 June, so the report looks at
                // the year's end.
                qobject_cast<frmReportYearEnd*>(w)->dtYear->setValue(QDate(2025, 6, 1));
                clickAtCentre(e.print);
                qobject_cast<frmReportYearEnd*>(w)->dtYear->setValue(QDate(2024, 6, 1));
                clickAtCentre(e.print); // each print takes the picker's year of that moment
            }
            EXPECT_TRUE(w->isVisible()); // stays open for the next print
        });
        if (window == "frmReportYearEnd") {
            // Stops the whole test if a print is missing, because both entries are read by index
            // below.
            ASSERT_EQ(viewed.size(), 2) << ui::seam::messageTexts().join("\n").toStdString();
            EXPECT_EQ(viewed[0].file, "YearEnd.rpt");
            EXPECT_EQ(viewed[0].caption, "Year End Report");
            // The account was entered as " A5 " and reaches the report without its spaces, and the
            // date picked reaches it as the bare year.
            EXPECT_EQ(viewed[0].values, QStringList({ "2025", "E001", "", "A5" }));
            EXPECT_EQ(viewed[1].values.first(), "2024");
            // 2025: item 1 received twice and on hand; item 2 retired in the year is received, not on hand;
            // item 2 of 2024 is on hand only.
            EXPECT_TRUE(viewed[0].text.contains("ITEM 1|60,000.00|2|120,000.00|2|120,000.00")) << viewed[0].text.toStdString();
            // The two counts of 1 are different units: the one received is RR-25-6, retired in
            // November, and the one on hand is RR-24-9, bought in 2024.
            EXPECT_TRUE(viewed[0].text.contains("ITEM 2|1,200.00|1|1,200.00|1|1,200.00")) << viewed[0].text.toStdString();
            EXPECT_TRUE(viewed[0].text.contains("DELA CRUZ, JUAN")); // prepared by
            EXPECT_TRUE(viewed[1].text.contains("ITEM 2|1,200.00|1|1,200.00|1|1,200.00")) << viewed[1].text.toStdString();
            // Both units of item 1 were acquired in March 2025, so the report for 2024 must not
            // know them.
            EXPECT_FALSE(viewed[1].text.contains("ITEM 1"));
        } else {
            ASSERT_EQ(viewed.size(), 1);
            const bool book = window == "frmReportBookValues";
            // The report file goes by the account's life: A5 has a life of 5, so both windows use
            // their five-year file.
            EXPECT_EQ(viewed[0].file, book ? "BV_5Years.rpt" : "Depr_5Years.rpt");
            EXPECT_EQ(viewed[0].caption, book ? "Book Values of Depreciable Items" : "Depreciated Values of Items");
            EXPECT_EQ(viewed[0].values, QStringList({ "SAINT LUKE GENERAL HOSPITAL", "123 Rizal Avenue, Quezon City", "A5",
                                                      "01/01/2025", "12/31/2025" }));
            // Two units of RR-25-1 and the retired one; years 1 to 6.
            EXPECT_TRUE(viewed[0].text.contains("RR-25-1|03/15/2025|ITEM 1|60,000.00|2|120,000.00"))
                << viewed[0].text.toStdString();
            // A life of five years that starts within a year touches six calendar years, the last
            // one taking what the first left over.
            EXPECT_TRUE(viewed[0].text.contains("6th Year"));
            EXPECT_FALSE(viewed[0].text.contains("7th Year"));
            // The first year's figure: 120,000 over 5 years is 24,000 a year, and 9 of 12 months
            // make 18,000. The depreciation report shows that amount, the book value report what
            // remains, 120,000 - 18,000 = 102,000.
            EXPECT_TRUE(viewed[0].text.contains(book ? "|102,000.00|" : "|18,000.00|")) << viewed[0].text.toStdString();
        }
    }
    // A whole life reads "5" on both engines, even stored as 5.0.
    EXPECT_EQ(GetCategoryLife("A5"), "5");
    // An account without a life gives an empty text, the case in which the print above was refused
    // with "not set".
    EXPECT_EQ(GetCategoryLife("ANL"), "");
}

class YearEndMenuTest : public MainWindowTest {};

TEST_F(YearEndMenuTest, YearEndReportOpensTheWindowWithSetting12)
{
    setting("12", 1);
    start();
    QAction* item = mdiRidovAdedu::instance().menuItem("mnu_YearEnd");
    ASSERT_NE(item, nullptr);
    // The handler closes the window at once; it is modal, so the menu command below returns only
    // after that.
    ui::seam::onModal("frmReportYearEnd", [](QWidget* w) { clickAtCentre(w->findChild<QPushButton*>("cmdClose")); });
    mdiRidovAdedu::instance().runMenuCommand("mnu_YearEnd");
    EXPECT_TRUE(ui::seam::modalsShown().contains("frmReportYearEnd"));
    EXPECT_FALSE(ui::seam::messageTexts().join("").contains("not available"));
}

} // namespace

namespace {

TEST_F(YearEndMenuTest, TheMainWindowsCommandsOpenTheReportWindows)
{
    start();
    struct Case { const char* command; const char* window; const char* caption; };
    // The first two commands share one window, and only the caption tells which values it was
    // opened for.
    const Case cases[] = {
        { "mnu_Depreciation", "frmDepr_5Years", "DEPRECIATION VALUES" },
        { "mnu_BukValues", "frmDepr_5Years", "BOOK VALUES" },
        { "mnu_BookValues", "frmReportBookValues", "" },
        { "mnu_YearEnd", "frmReportYearEnd", "Year End Report" },
    };
    for (const Case& c : cases) {
        // Starts as a text that is no window's caption. One case expects an empty caption, so an
        // empty start would let that case pass even if its window never opened.
        QString caption = "-";
        ui::seam::onModal(c.window, [&](QWidget* w) {
            caption = w->windowTitle();
            static_cast<ui::Form*>(w)->Unload();
        });
        mdiRidovAdedu::instance().runMenuCommand(c.command);
        EXPECT_EQ(caption, QString(c.caption)) << c.command;
    }
    // The account presets open the ten-year window with the account.
    QString account;
    ui::seam::onModal("frmDepr_10Years", [&](QWidget* w) {
        account = w->findChild<QLabel*>("lblAccount")->text();
        static_cast<ui::Form*>(w)->Unload();
    });
    // The row must exist before the preset runs: the window is expected to show the category's
    // name, so code 15 has to lead to OFFICE EQUIPMENT.
    conn().execute("INSERT INTO tbFACategory (CategoryID, Category, Life) VALUES ('15', 'OFFICE EQUIPMENT', 10)");
    mdiRidovAdedu::instance().AccountPreset("15", "1");
    EXPECT_EQ(account, "OFFICE EQUIPMENT");
    // The inventory report is a child window of the main window.
    mdiRidovAdedu::instance().runMenuCommand("mnu_AccountCodeMajorCategory");
    // exists() is asked first, so instance() is called only when the command has really made the
    // window.
    EXPECT_TRUE(frmReportAccountMajorCategory::exists() && frmReportAccountMajorCategory::instance().isVisible());
    EXPECT_FALSE(ui::seam::messageTexts().join("").contains("not available"));
}

} // namespace
