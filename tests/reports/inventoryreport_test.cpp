// The inventory report window: the conditions as the controls stand at each
// print become the report mode and its values, and the report prints the
// units that mode selects.
#include "controls/dtpicker.h"
#include "foundation/openers.h"
#include "reports/depreciation_fixture.h"
#include "reports/frmReportAccountMajorCategory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

using namespace testsupport;

namespace {

// Drives the inventory report window through its real controls and checks which mode number,
// values and units each print yields. SetUp seeds four units, open shows the shared window, and
// the tests type conditions, click cmdPrint and read what the watched viewer recorded. The main
// test runs its cases in one window without reopening it, so each case needs the window empty
// again after the one before. A successful print must leave it reset, while after a refusal the
// test clears the entries itself.
class InventoryReportTest : public ReportWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because unit and conn below work on the database it
        // prepares.
        ReportWindowTest::SetUp();
        // The four units are spread so that a condition keeps some and drops others: A5 holds
        // units 1 to 3, D01 holds 1 and 3, D02 holds 2 and 4. The A5 costs of 6000, 4000 and 9000
        // add up to the 19,000.00 checked later.
        unit("A5", "1", "6000", QDate(2025, 3, 15), "RR-1", "D01", "00001");
        unit("A5", "2", "4000", QDate(2025, 8, 1), "RR-2", "D02", "00002");
        unit("A5", "3", "9000", QDate(2026, 1, 5), "RR-3", "D01", "00002");
        unit("A10", "4", "2500", QDate(2024, 2, 2), "RR-4", "D02", "00001");
        // Status 0 makes D03 an existing but inactive department, which the setting 16 test needs.
        conn().execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('D03', 'CLOSED WARD', 0)");
    }
    frmReportAccountMajorCategory& open()
    {
        // With kModal false the call returns while the window is still up, so the test can go on
        // working its controls.
        EXPECT_TRUE(openers::open("frmReportAccountMajorCategory", { { openers::kModal, false } }));
        frmReportAccountMajorCategory& f = frmReportAccountMajorCategory::instance();
        EXPECT_TRUE(f.isVisible());
        return f;
    }
};

TEST_F(InventoryReportTest, TheConditionsBecomeTheModeAndItsValues)
{
    // A reference to the recorded prints, not a copy: the loop empties m_viewed before each print
    // and then reads the new entry here.
    auto& viewed = watchViewer();
    frmReportAccountMajorCategory& f = open();
    picture(&f, "frmReportAccountMajorCategory");
    EXPECT_TRUE(f.chkAccountCodeAll->isChecked());
    EXPECT_TRUE(f.chkDepartmentAll->isChecked());
    EXPECT_FALSE(f.fraUnitValue->isEnabled());

    using Steps = std::function<void(frmReportAccountMajorCategory&)>;
    // Returns a step that runs later, inside the loop. The code is typed in lower case while the
    // expected values hold "A5", so the window has to raise the case.
    const auto account = [](const char* code) {
        return [code](frmReportAccountMajorCategory& w) {
            typeInto(w.txtAccountCode, QString::fromLatin1(code).toLower());
            pressKey(w.txtAccountCode, Qt::Key_Return);
        };
    };
    const auto department = [](const char* code) {
        return [code](frmReportAccountMajorCategory& w) {
            typeInto(w.txtDepartmentID, code);
            pressKey(w.txtDepartmentID, Qt::Key_Return);
        };
    };
    // op is the index in the operator list: 0 is no operator, 1 is "=" and 4 is "<=". The box is
    // ticked first because the frame starts disabled.
    const auto unitValue = [](int op, const char* value) {
        return [op, value](frmReportAccountMajorCategory& w) {
            w.chkUnitValue->setChecked(true);
            w.cboUnitValueMode->setCurrentIndex(op);
            typeInto(w.txtUnitValue, value);
        };
    };
    // Both dates are set even when the box stays unticked, so a case can show that unticked dates
    // are passed on unchecked.
    const auto dates = [](bool ticked, QDate a, QDate b) {
        return [=](frmReportAccountMajorCategory& w) {
            w.chkAcqDate->setChecked(ticked);
            w.dtAcqDate1->setValue(a);
            w.dtAcqDate2->setValue(b);
        };
    };
    struct Case {
        const char* name;
        QList<Steps> steps;
        // In order: hospital, address, mode, account, department, unit value, first date, last
        // date.
        QStringList values;       // the eight values; empty: refused
        QString message;          // the refusal
        // An empty list means the units are not checked, not that none may be printed.
        QStringList printed;      // property numbers printed
    };
    const QString co = "SAINT LUKE GENERAL HOSPITAL", ad = "123 Rizal Avenue, Quezon City", today = "03/15/2026";
    // Traced for mode 28: a cost of at most 5000 drops PN-1 (6000) and PN-3 (9000), and the dates
    // 2024 to 2025 keep PN-2 and PN-4. In mode 6 the limit is inclusive, so PN-1 at exactly 6000
    // stays.
    const Case cases[] = {
        { "at once", {}, { co, ad, "0", "", "", "0", today, today }, {}, { "PN-1", "PN-2", "PN-3", "PN-4" } },
        { "one account", { account("A5") }, { co, ad, "1", "A5", "", "0", today, today }, {}, { "PN-1", "PN-2", "PN-3" } },
        { "account and department", { account("A5"), department("d01") }, { co, ad, "2", "A5", "D01", "0", today, today },
          {}, { "PN-1", "PN-3" } },
        { "account, unit value <=", { account("A5"), unitValue(4, "6000") }, { co, ad, "6", "A5", "", "6000", today, today },
          {}, { "PN-1", "PN-2" } },
        { "all, unit value <= and dates", { unitValue(4, "5000"), dates(true, QDate(2024, 1, 1), QDate(2025, 12, 31)) },
          { co, ad, "28", "", "", "5000", "01/01/2024", "12/31/2025" }, {}, { "PN-2", "PN-4" } },
        { "= 0 is no condition", { unitValue(1, "0") }, { co, ad, "0", "", "", "0", today, today }, {}, {} },
        { "a code typed beside All", { [](frmReportAccountMajorCategory& w) { typeInto(w.txtAccountCode, "a10"); } },
          { co, ad, "1", "A10", "", "0", today, today }, {}, { "PN-4" } },
        { "dates unticked pass as they are", { account("A5"), dates(false, QDate(2025, 2, 1), QDate(2025, 1, 1)) },
          { co, ad, "1", "A5", "", "0", "02/01/2025", "01/01/2025" }, {}, {} },
        { "a gap: all accounts, one department", { department("D01") }, {},
          "The Inventory Report cannot be printed for these conditions.", {} },
        { "a gap: account, department all, value and dates",
          { account("A5"), unitValue(2, "100"), dates(true, QDate(2025, 1, 1), QDate(2025, 2, 1)) }, {},
          "The Inventory Report cannot be printed for these conditions.", {} },
        { "a value that is no number", { unitValue(1, "1.2.3") }, {}, "Please verify your entry in 'Unit Value' field.", {} },
        { "an operator without a value", { unitValue(3, "") }, {}, "Please verify your entry in 'Unit Value' field.", {} },
        { "a value without an operator", { unitValue(0, "50") }, {}, "Please verify your entry in 'Unit Value' field.", {} },
        { "reversed dates", { dates(true, QDate(2025, 2, 1), QDate(2025, 1, 1)) }, {},
          "The beginning date should not be later than to the ending date.", {} },
        { "blank account", { [](frmReportAccountMajorCategory& w) { w.chkAccountCodeAll->setChecked(false); } }, {},
          "Account code is left blank.", {} },
        { "missing department", { account("A5"), department("D09") }, {}, "Department ID D09 does not exist.", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closes a code lookup without a pick if one opens during the case, so the typed entry
        // stands.
        ui::seam::onModal("frmCodeLookUp", [](QWidget* w) { clickAtCentre(w->findChild<QPushButton*>("cmdClose")); });
        for (const Steps& s : c.steps)
            s(f);
        // Cleared after the steps, so that only what the print click itself causes is counted.
        m_viewed.clear();
        ui::seam::clearMessages();
        clickAtCentre(f.cmdPrint);
        if (c.values.isEmpty()) {
            EXPECT_TRUE(viewed.isEmpty());
            // Must stop the test here, since the next line reads through the result.
            ASSERT_TRUE(ui::seam::lastMessage());
            EXPECT_TRUE(ui::seam::lastMessage()->text.startsWith(c.message)) << ui::seam::lastMessage()->text.toStdString();
            // Refused: the entries stay; then cleared by hand for the next case.
            f.chkAccountCodeAll->setChecked(true);
            f.chkDepartmentAll->setChecked(true);
            f.txtAccountCode->clear();
            f.txtDepartmentID->clear();
            f.txtUnitValue->clear();
            f.cboUnitValueMode->setCurrentIndex(0);
            f.chkAcqDate->setChecked(false);
            continue;
        }
        ASSERT_EQ(viewed.size(), 1) << ui::seam::messageTexts().join("\n").toStdString();
        EXPECT_EQ(viewed[0].file, "AccountMajorCategory.rpt");
        EXPECT_EQ(viewed[0].caption, "Inventory Report");
        EXPECT_EQ(viewed[0].values, c.values);
        // The bars on both sides match a whole cell, so a longer number starting with "PN-1" would
        // not count.
        for (const QString& pn : QStringList{ "PN-1", "PN-2", "PN-3", "PN-4" }) {
            if (!c.printed.isEmpty()) {
                EXPECT_EQ(viewed[0].text.contains("|" + pn + "|"), c.printed.contains(pn)) << pn.toStdString();
            }
        }
        // After a print: reset, all accounts and departments again.
        EXPECT_TRUE(f.chkAccountCodeAll->isChecked());
        EXPECT_TRUE(f.chkDepartmentAll->isChecked());
        EXPECT_TRUE(f.txtUnitValue->text().isEmpty());
        EXPECT_EQ(f.cboUnitValueMode->currentIndex(), 0);
    }
    // A missing department is told twice.
    EXPECT_EQ(ui::seam::messageTexts().count("Department ID D09 does not exist."), 2);
    // The report prints counts per category and account.
    f.txtAccountCode->setText("A5");
    m_viewed.clear();
    clickAtCentre(f.cmdPrint);
    ASSERT_EQ(viewed.size(), 1);
    EXPECT_TRUE(viewed[0].text.contains("Account A5 - ACCOUNT A5")) << viewed[0].text.toStdString();
    EXPECT_TRUE(viewed[0].text.contains("Major category 00002 - MONITORS"));
    // Units 1, 2 and 3 belong to A5; unit 4 belongs to A10 and must not be counted.
    EXPECT_TRUE(viewed[0].text.contains("Units of account A5: 3"));
    EXPECT_TRUE(viewed[0].text.contains("19,000.00"));
    // The next test asks instance() for this window again, so it is unloaded rather than left with
    // entries.
    f.Unload();
}

TEST_F(InventoryReportTest, Setting16ChecksActiveParentDepartments)
{
    // With this setting at "1" the department must be an active parent department, so D03 is
    // refused although its row exists.
    gSetting16Value = "1";
    auto& viewed = watchViewer();
    frmReportAccountMajorCategory& f = open();
    f.txtAccountCode->setText("A5");
    f.txtDepartmentID->setText("D03"); // inactive
    clickAtCentre(f.cmdPrint);
    EXPECT_EQ(ui::seam::messageTexts(), QStringList({ "Department ID D03 does not exist.", "Department ID D03 does not exist." }));
    EXPECT_TRUE(viewed.isEmpty());
    // Only the department is retyped: the account A5 has stayed after the refusal, which gives
    // mode 2, account and department.
    f.txtDepartmentID->setText("D02");
    clickAtCentre(f.cmdPrint);
    ASSERT_EQ(viewed.size(), 1);
    EXPECT_EQ(viewed[0].values[2], "2");
    // Of the A5 units only PN-2 is in D02; PN-1 is in D01.
    EXPECT_TRUE(viewed[0].text.contains("|PN-2|"));
    EXPECT_FALSE(viewed[0].text.contains("|PN-1|"));
    f.Unload();
}

} // namespace
