/*
 * Drives the search window behind the asset manager's Browse functions and checks what it shows
 * and what it hands back. cases() describes the lists as data; drive() registers an answer for the
 * window, runs one Browse call and records caption, headings and rows before picking a row or
 * cancelling. The pick and cancel tests both walk that table, while the others cover search text,
 * order, refusals, item options and the Search functions, which open no window. Expected rows come
 * from the seeded data, so a change to the seed changes the expectations here.
 */
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "lookups/frmSearch_One.h"
#include "support/db_fixture.h"
#include "support/qt_printers.h"
#include "support/picklist_data.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>

using namespace testsupport;

namespace {

// What the search window showed.
struct Shown {
    // Stays false when the window never opens, which tells a list that was refused from one that
    // opened empty.
    bool shown = false;
    QString caption;
    QStringList headings;
    // One string per grid row, its cells joined by a bar and whole amounts stripped of their
    // decimals by plain().
    QStringList rows;
    bool maintenanceVisible = false;
};

// A result member of the asset manager, by name.
QString member(const clsAssetManager& am, const QString& name)
{
    // Members are reached by name so that the expected results can be plain data in the case
    // table. Code and Description are fields, the others are read through accessors.
    if (name == "Code") return am.Code;
    if (name == "Description") return am.Description;
    if (name == "Code2") return am.Code2();
    if (name == "Description2") return am.Description2();
    static const QRegularExpression rc(QStringLiteral("^ResultCode(\\d)$"));
    const auto m = rc.match(name);
    // The pattern takes exactly one digit. A name that matches nothing fails the test instead of
    // passing quietly as an empty value.
    if (m.hasMatch())
        return am.ResultCode(m.captured(1).toInt());
    ADD_FAILURE() << "no member " << name.toStdString();
    return {};
}

// Amounts read back with or without their decimals, as each engine gives them.
QString plain(QString row)
{
    // Removes a decimal point only when nothing but zeros follow it: 250.0000 becomes 250, while
    // 12.50 and 1.05 stay as they are, since a digit other than zero comes before the word
    // boundary.
    static const QRegularExpression zeros(QStringLiteral("(\\d)\\.0+\\b"));
    return row.replace(zeros, QStringLiteral("\\1"));
}

// One Browse function with the window it should show and the outcome of one pick. Both
// table-driven tests read it, so a new entry in cases() is run through a pick and a cancel without
// further code.
struct PickCase {
    QString name;
    std::function<bool(clsAssetManager&)> call;
    QString caption;
    QStringList rows;    // every row shown, in any order
    // Grid columns count from 1 for the first cell of a row string: in "3|PN-005|X-RAY MACHINE"
    // the text PN-005 is in column 2.
    int pickColumn;      // the row picked is the one whose column ...
    // A null string means that nothing is picked and the window is cancelled; the call is then
    // expected to return false.
    QString pickValue;   // ... holds this text
    // The keys matter as much as the values: the cancel test takes them as the members this list
    // copies. Leaving out Code, Description, Code2 or Description2 makes that test expect the
    // member to keep its former value.
    QMap<QString, QString> results; // what the members hold after the pick
    bool maintenance = false;
};

class PickListTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The lists read these rows, and the base set-up has to come first because it provides the
        // connection used here.
        seedPickListData(conn());
    }

    // Runs the member; the window is answered by picking the row whose column
    // holds `value`, or by Cancel when `value` is null.
    Shown drive(const std::function<bool(clsAssetManager&)>& call, clsAssetManager& am, bool& result, int column = 0,
                const QString& value = QString())
    {
        Shown s;
        // The handler must be registered before the call, because it runs while the call is
        // waiting on the window. It refers to locals of drive(), so it serves only the call made
        // below; a test that opens the window otherwise registers its own.
        ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
            auto* f = static_cast<frmSearch_One*>(w);
            s.shown = true;
            s.caption = f->lblSTitle->text();
            s.headings = gridHeadings(f->grdDispWindow);
            s.maintenanceVisible = f->cmdMaintenance->isVisible();
            // The grid is read only while Select is enabled. With Select disabled the list counts
            // as having no rows, whatever the grid itself still contains.
            if (f->cmdSelect->isEnabled())
                for (const QString& r : gridRows(f->grdDispWindow))
                    s.rows << plain(r);
            // Tests for null and not for empty, because an empty string is a cell text that could
            // be looked for.
            if (value.isNull()) {
                clickAtCentre(f->cmdCancel);
                return;
            }
            // Data rows start at 1, below the headings. The first match is taken, which matters
            // where a value occurs twice, as E001 does in the list of BrowsePassUser.
            for (int r = 1; r < f->grdDispWindow->Rows(); ++r)
                if (f->grdDispWindow->TextMatrix(r, column) == value) {
                    // The row has to be made current before the key is sent, because Return
                    // chooses the current row.
                    f->grdDispWindow->setRow(r);
                    pressKey(f->grdDispWindow, Qt::Key_Return);
                    return;
                }
            ADD_FAILURE() << "no row with " << value.toStdString();
        });
        // By the time this returns, the handler has filled s; if no window opened, s still holds
        // its defaults.
        result = call(am);
        return s;
    }

    // Keys such as "  E001 " and "D02 " carry blanks on purpose: the lists must still find their
    // rows, so the key is trimmed before it is compared. Captions are compared letter for letter,
    // odd spellings included.
    QList<PickCase> cases()
    {
        using S = QStringList;
        // Results do not follow the order of the cells. BrowsePostedRepairPropNum shows
        // "3|PN-005|X-RAY MACHINE|SUP1|..." and gives PN-005 as Code, X-RAY MACHINE as
        // Description, 3 as ResultCode1 and SUP1 as ResultCode2. BrowsePeriod gives its second
        // cell, the start date, as Code and its first as Description. BrowsePayrollDepartment is
        // the entry with no rows and no pick, so it expects false and empty members.
        return {
            { "BrowseRepairAll", [](clsAssetManager& a) { return a.BrowseRepairAll(""); }, "List of Items",
              S{ "PN-001|1|X-RAY MACHINE", "PN-002|2|SYRINGE PUMP" }, 1, "PN-002", { { "Code", "PN-002" } } },
            { "BrowseRepairPropNum", [](clsAssetManager& a) { return a.BrowseRepairPropNum("", "x"); },
              "List of Items for Repair",
              S{ "PN-002|2|SYRINGE PUMP|DELA CRUZ, JUAN M", "PN-003|1|X-RAY MACHINE|SANTOS, MARIA L",
                 "PN-004|4|MONITOR|DELA CRUZ, JUAN M", "PN-005|1|X-RAY MACHINE|DELA CRUZ, JUAN M" },
              1, "PN-004", { { "Code", "PN-004" } } },
            { "BrowseRepairUserId", [](clsAssetManager& a) { return a.BrowseRepairUserId("", "  E001 "); }, "List of Items",
              S{ "PN-002|2|SYRINGE PUMP|RADIOLOGY", "PN-005|1|X-RAY MACHINE|RADIOLOGY" }, 1, "PN-005",
              { { "Code", "PN-005" } } },
            { "BrowseTransferUserId", [](clsAssetManager& a) { return a.BrowseTransferUserId("", " E001"); },
              "List of Items for Transfer",
              S{ "PN-001|1|X-RAY MACHINE|RADIOLOGY", "PN-004|4|MONITOR|RADIOLOGY", "PN-005|1|X-RAY MACHINE|RADIOLOGY" }, 1,
              "PN-001", { { "Code", "PN-001" } } },
            { "BrowseTransferDept", [](clsAssetManager& a) { return a.BrowseTransferDept("", "D02 "); },
              "List of Items for Transfer", S{ "PN-003|1|X-RAY MACHINE|PHARMACY" }, 1, "PN-003", { { "Code", "PN-003" } } },
            { "BrowsePropNum", [](clsAssetManager& a) { return a.BrowsePropNum(""); }, "List of Items from Master List",
              S{ "PN-001|1|X-RAY MACHINE|500mA", "PN-002|2|SYRINGE PUMP|", "PN-003|1|X-RAY MACHINE|500mA",
                 "PN-004|4|MONITOR|17 inch", "PN-005|1|X-RAY MACHINE|500mA" },
              1, "PN-002", { { "Code", "PN-002" } } },
            { "BrowsePostedRepairPropNum", [](clsAssetManager& a) { return a.BrowsePostedRepairPropNum("", "1"); },
              "List of Items for Outside Repair", S{ "3|PN-005|X-RAY MACHINE|SUP1|ACME MEDICAL|BROKEN TUBE|03/01/2026" }, 2,
              "PN-005",
              { { "Code", "PN-005" }, { "Description", "X-RAY MACHINE" }, { "ResultCode1", "3" }, { "ResultCode2", "SUP1" },
                { "ResultCode3", "ACME MEDICAL" }, { "ResultCode4", "BROKEN TUBE" }, { "ResultCode5", "03/01/2026" } } },
            { "BrowseAssetStatus", [](clsAssetManager& a) { return a.BrowseAssetStatus("1"); }, "Asset Status",
              S{ "1|2", "FOR DISPOSAL|10", "UNSERVICEABLE|1" }, 1, "UNSERVICEABLE",
              { { "Code", "1" }, { "Description", "UNSERVICEABLE" } } },

            { "BrowsePostedrr_FromInventory", [](clsAssetManager& a) { return a.BrowsePostedrr_FromInventory("RR"); },
              "Search Posted FA from Inventory List by RR Number.",
              S{ "RR-1|02/01/2026|STORE SUPPLIER|PO-9", "RR-2|02/03/2026||" }, 1, "RR-1", { { "Code", "RR-1" } } },
            { "BrowseCA_forReturn", [](clsAssetManager& a) { return a.BrowseCA_forReturn(" SUP1 ", ""); }, "List of RRs",
              S{ "INV-55|SUP1|ACME MEDICAL|CA-1" }, 1, "INV-55",
              { { "Code", "INV-55" }, { "Code2", "SUP1" }, { "Description", "ACME MEDICAL" } } },
            { "BrowsePostedJO", [](clsAssetManager& a) { return a.BrowsePostedJO(""); }, "List of Posted Job Orders",
              S{ "JO-1|1|X-RAY MACHINE|ACME MEDICAL|20260001|PN-003" }, 1, "JO-1",
              { { "Code", "JO-1" }, { "Code2", "20260001" }, { "ResultCode3", "1" } } },
            { "BrowseDepartment", [](clsAssetManager& a) { return a.BrowseDepartment(""); }, "Search Departments(Sections)",
              S{ "D01|RADIOLOGY", "D02|PHARMACY", "D03|NURSING" }, 1, "D02",
              { { "Code", "D02" }, { "Description", "PHARMACY" } } },
            { "BrowsePayrollSection", [](clsAssetManager& a) { return a.BrowsePayrollSection(""); }, "Search Payroll Sections",
              S{ "P01|PAYROLL A", "P02|PAYROLL B" }, 1, "P02", { { "Code", "P02" }, { "Description", "PAYROLL B" } } },
            { "BrowsePayrollDepartment", [](clsAssetManager& a) { return a.BrowsePayrollDepartment("D0"); },
              "Search Payroll Departments", S{}, 0, QString(), { { "Code", "" }, { "Description", "" } } },
            { "BrowsePassUser", [](clsAssetManager& a) { return a.BrowsePassUser(""); }, "Search Calvex Users",
              S{ "E001|DELA CRUZ, JUAN M", "E001|DELA CRUZ, JUAN M", "E004|O'NEIL, ANNA" }, 1, "E004",
              { { "Code", "E004" }, { "Description", "O'NEIL, ANNA" } } },
            { "BrowseRequisitioners", [](clsAssetManager& a) { return a.BrowseRequisitioners(""); }, "Search Employee List",
              S{ "DELA CRUZ, JUAN|E001|RADIOLOGY", "SANTOS, MARIA|E002|PHARMACY", "O'NEIL, ANNA|E004|PHARMACY" }, 2,
              "E002", { { "Code", "E002" }, { "Description", "SANTOS, MARIA" } } },
            { "BrowseItemCode", [](clsAssetManager& a) { return a.BrowseItemCode("", false, "", false); },
              "Search RidovAdedu & Spareparts Master File",
              S{ "X-RAY MACHINE|1|500mA|101|00001|1|100000|1|UNIT", "SYRINGE PUMP|2||101||2|1|2|BOX",
                 "MONITOR|4|17 inch|101|00001|1|250|1|UNIT" },
              2, "1",
              { { "Code", "1" }, { "Description", "X-RAY MACHINE" }, { "ResultCode3", "500mA" }, { "ResultCode4", "101" },
                { "ResultCode5", "00001" }, { "ResultCode6", "1" }, { "ResultCode8", "1" }, { "ResultCode9", "UNIT" } },
              true },
            { "BrowseAccountCode", [](clsAssetManager& a) { return a.BrowseAccountCode(""); }, "Search Account Code",
              S{ "MEDICAL EQUIPMENT|101|5", "FURNITURE|102|10" }, 2, "102",
              { { "Code", "102" }, { "Description", "FURNITURE" }, { "Description2", "10" } }, true },
            { "BrowseMajorCode", [](clsAssetManager& a) { return a.BrowseMajorCode(""); }, "Search Major Code",
              S{ "IMAGING|00001|10100001|101|MEDICAL EQUIPMENT", "ORPHAN|00002||999|" }, 2, "00002",
              { { "Code", "00002" }, { "Description", "ORPHAN" }, { "Code2", "999" }, { "Description2", "" } }, true },
            { "BrowseEmployee", [](clsAssetManager& a) { return a.BrowseEmployee(""); }, "Employee List",
              S{ "DELA CRUZ, JUAN M|E001", "SANTOS, MARIA L|E002", "O'NEIL, ANNA|E004" }, 2, "E004",
              { { "Code", "E004" }, { "Description", "O'NEIL, ANNA" } } },
            { "BrowseDepartmentS", [](clsAssetManager& a) { return a.BrowseDepartmentS("", "16"); }, "Search Departments",
              S{ "NURSING|D03", "PHARMACY|D02", "RADIOLOGY|D01" }, 2, "D03", { { "Code", "D03" }, { "Description", "NURSING" } },
              true },
            { "BrowseSection", [](clsAssetManager& a) { return a.BrowseSection("", "0", "D01"); }, "List of Sections",
              S{ "ULTRASOUND|S02", "X-RAY|S01" }, 2, "S01", { { "Code", "S01" }, { "Description", "X-RAY" } }, true },
            { "BrowseUOM", [](clsAssetManager& a) { return a.BrowseUOM("", false); }, "Unit of Measure List",
              S{ "UNIT|1", "BOX|2" }, 2, "2", { { "Code", "2" }, { "Description", "BOX" } } },
            { "BrowseUOM store", [](clsAssetManager& a) { return a.BrowseUOM("", true); }, "Unit of Measure List",
              S{ "PIECE|I1" }, 2, "I1", { { "Code", "I1" }, { "Description", "PIECE" } } },
            { "BrowseSupplier", [](clsAssetManager& a) { return a.BrowseSupplier("", "True"); }, "Search Suppliers",
              S{ "ACME MEDICAL|SUP1", "BETA TRADING|SUP2" }, 2, "SUP1", { { "Code", "SUP1" }, { "Description", "ACME MEDICAL" } } },
            { "BrowseManfacturer", [](clsAssetManager& a) { return a.BrowseManfacturer(""); }, "List of Unit of Manfacturers",
              S{ "BETA TRADING|SUP2" }, 2, "SUP2", { { "Code", "SUP2" }, { "Description", "BETA TRADING" } } },
            { "BrowsePeriod", [](clsAssetManager& a) { return a.BrowsePeriod(""); }, "List of Accounting Periods",
              S{ "2026-01|01/01/2026|01/31/2026", "2025-12|12/01/2025|12/31/2025" }, 1, "2025-12",
              { { "Code", "12/01/2025" }, { "Description", "2025-12" } } },
            { "BrowsePropNumItemName", [](clsAssetManager& a) { return a.BrowsePropNumItemName(""); },
              "List of Property Numbers with their Item Description",
              S{ "X-RAY MACHINE|PN-001|D01|D01|E001|DELA CRUZ, JUAN M", "SYRINGE PUMP|PN-002|D01|D01|E001|DELA CRUZ, JUAN M",
                 "X-RAY MACHINE|PN-003|D02|D02|E002|SANTOS, MARIA L", "MONITOR|PN-004|D01|D01|E001|DELA CRUZ, JUAN M",
                 "X-RAY MACHINE|PN-005|D01|D01|E001|DELA CRUZ, JUAN M" },
              2, "PN-003", { { "Code", "PN-003" }, { "Description", "X-RAY MACHINE" } } },
            { "BrowseRRtype", [](clsAssetManager& a) { return a.BrowseRRtype("2"); }, "Item Type Description",
              S{ "Maintenance Materials/ Spareparts|2" }, 2, "2",
              { { "Code", "2" }, { "Description", "Maintenance Materials/ Spareparts" } } },
        };
    }
};

TEST_F(PickListTest, EachListShowsItsRowsAndHandsBackThePickedRow)
{
    const QStringList all{ "Code", "Description", "Code2", "Description2", "ResultCode1", "ResultCode3", "ResultCode4",
                           "ResultCode5", "ResultCode6", "ResultCode7", "ResultCode8", "ResultCode9" };
    for (const PickCase& c : cases()) {
        SCOPED_TRACE(c.name.toStdString());
        // A new manager for each list, so that a result left by the list before cannot satisfy
        // this one.
        clsAssetManager am;
        bool result = false;
        const Shown s = drive(c.call, am, result, c.pickColumn, c.pickValue.isNull() ? QString() : c.pickValue);
        // An assertion, so the first list that fails to open ends the whole test and the later
        // entries are not run.
        ASSERT_TRUE(s.shown);
        EXPECT_EQ(s.caption, c.caption);
        QStringList got = s.rows, want = c.rows;
        // The table lists rows in no fixed order, so both sides are sorted. Duplicates survive
        // sorting: a row expected twice has to be shown twice. The order itself is tested in
        // OrderedListsKeepTheirOrder.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        EXPECT_EQ(s.maintenanceVisible, c.maintenance);
        // The call reports true exactly when a row was picked, so the entry without a pick must
        // report false.
        EXPECT_EQ(result, !c.pickValue.isNull());
        for (auto it = c.results.cbegin(); it != c.results.cend(); ++it)
            EXPECT_EQ(member(am, it.key()), it.value()) << it.key().toStdString();
        Q_UNUSED(all);
    }
    // The lists must not have raised a message box, even the empty one; the texts are printed if
    // one did.
    EXPECT_TRUE(ui::seam::messages().isEmpty()) << ui::seam::messageTexts().join("\n").toStdString();
}

TEST_F(PickListTest, CancelReturnsFalseAndEmptiesOnlyTheMembersTheListCopies)
{
    const QStringList all{ "Code", "Description", "Code2", "Description2", "ResultCode1", "ResultCode3", "ResultCode4",
                           "ResultCode5", "ResultCode6", "ResultCode7", "ResultCode8", "ResultCode9" };
    for (const PickCase& c : cases()) {
        SCOPED_TRACE(c.name.toStdString());
        // A first pick on the shared window, so that a later cancel must clear it.
        clsAssetManager am;
        bool result = true;
        // This pick leaves the result members filled and the result true, so the checks below can
        // pass only if the cancelled call changes them. The entry without a pick skips it.
        if (!c.pickValue.isNull())
            drive(c.call, am, result, c.pickColumn, c.pickValue);
        // The marker separates a member that the cancel empties from one that it leaves alone; an
        // empty start value would make both look the same.
        am.Code = "OLD";
        am.Description = "OLD";
        am.setCode2("OLD");
        am.setDescriptio2n("OLD");
        const Shown s = drive(c.call, am, result);
        ASSERT_TRUE(s.shown);
        EXPECT_FALSE(result);
        // A list is held to empty exactly those of the four marked members that it names in its
        // results.
        const QStringList copied = c.results.keys();
        for (const QString& m : { QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Code2"),
                                  QStringLiteral("Description2") }) {
            // Code2 and ResultCode2 go together: a list that copies ResultCode2, as
            // BrowsePostedRepairPropNum does, empties Code2 on cancel too.
            const bool copies = copied.contains(m) || (m == "Code2" && copied.contains("ResultCode2"));
            EXPECT_EQ(member(am, m), copies ? QString() : QStringLiteral("OLD")) << m.toStdString();
        }
        // Covers the numbered results as well. They were not marked, but the first pick filled
        // them, so an empty value shows that the cancel cleared them.
        for (const QString& m : copied)
            EXPECT_EQ(member(am, m), QString()) << m.toStdString();
    }
    Q_UNUSED(all);
}

TEST_F(PickListTest, FilterValuesAreBoundNotSpliced)
{
    // Hostile keys find nothing, break nothing and change nothing.
    const QStringList keys{ "E001' OR '1'='1", "D01'; DELETE FROM tbFAAssetManager; --", "%", "_0_" };
    // The first two keys would change the statement if they were pasted into it. The last two are
    // wildcards: as patterns, % would match everything and _0_ would match D01 and D02, but as
    // plain values they equal no stored key.
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        clsAssetManager am;
        bool result = true;
        for (auto call : std::initializer_list<std::function<bool(clsAssetManager&)>>{
                 [&](clsAssetManager& a) { return a.BrowseRepairUserId("", key); },
                 [&](clsAssetManager& a) { return a.BrowseTransferUserId("", key); },
                 [&](clsAssetManager& a) { return a.BrowseTransferDept("", key); },
                 [&](clsAssetManager& a) { return a.BrowseCA_forReturn(key, ""); },
                 [&](clsAssetManager& a) { return a.BrowsePostedRepairPropNum("", key); },
             }) {
            // These five lists open even with nothing to show, so the window is expected and only
            // its rows must be missing.
            const Shown s = drive(call, am, result);
            EXPECT_TRUE(s.shown);
            EXPECT_TRUE(s.rows.isEmpty()) << s.rows.join(";").toStdString();
        }
        EXPECT_FALSE(am.BrowseSection("", "0", key)); // no such department: no list
    }
    // The seeded table holds six assets; an unchanged count shows that the DELETE inside the
    // second key was never run.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager"), "6");
    // BrowseSection gives one message for each key, four in all. The total on the next line equals
    // that count, so the other five calls raised none.
    EXPECT_EQ(ui::seam::messageTexts().count("No sections found."), keys.size());
    EXPECT_EQ(ui::seam::messageTexts().size(), keys.size());
}

TEST_F(PickListTest, SearchTextIsMatchedAsEachListSays)
{
    // Each case opens a list with a search text and cancels it; only the rows shown are compared.
    // The matching differs by list: E00 finds nobody in BrowseEmployee, which wants the whole
    // number, but three people in BrowseRequisitioners, which accepts its start.
    struct Case {
        QString name;
        std::function<bool(clsAssetManager&)> call;
        QStringList rows;
    };
    // The order of the last entries matters. The job order entry sets gClientName to TOLM, which
    // brings up a different list with other columns, and the entry after it clears the name again.
    // A case placed between the two would run under TOLM.
    const QList<Case> cases{
        // "like": the item name contains the text, in any case.
        { "repair like", [](clsAssetManager& a) { return a.BrowseRepairAll("pump"); }, { "PN-002|2|SYRINGE PUMP" } },
        // The last name anywhere in it; an apostrophe is an ordinary character.
        { "users like", [](clsAssetManager& a) { return a.BrowsePassUser("o'n"); }, { "E004|O'NEIL, ANNA" } },
        { "users like", [](clsAssetManager& a) { return a.BrowsePassUser("CRUZ"); },
          { "E001|DELA CRUZ, JUAN M", "E001|DELA CRUZ, JUAN M" } },
        // "orlike": the number exactly, or the name's start.
        { "employees by number", [](clsAssetManager& a) { return a.BrowseEmployee("E002"); }, { "SANTOS, MARIA L|E002" } },
        { "employees not by number's start", [](clsAssetManager& a) { return a.BrowseEmployee("E00"); }, {} },
        { "employees by name", [](clsAssetManager& a) { return a.BrowseEmployee("SAN"); }, { "SANTOS, MARIA L|E002" } },
        { "requisitioners by last name", [](clsAssetManager& a) { return a.BrowseRequisitioners("santos"); },
          { "SANTOS, MARIA|E002|PHARMACY" } },
        { "requisitioners by number's start", [](clsAssetManager& a) { return a.BrowseRequisitioners("E00"); },
          { "DELA CRUZ, JUAN|E001|RADIOLOGY", "SANTOS, MARIA|E002|PHARMACY", "O'NEIL, ANNA|E004|PHARMACY" } },
        { "items by code", [](clsAssetManager& a) { return a.BrowseItemCode("4", false, "", false); },
          { "MONITOR|4|17 inch|101|00001|1|250|1|UNIT" } },
        { "items by name's start", [](clsAssetManager& a) { return a.BrowseItemCode("SYR", false, "", false); },
          { "SYRINGE PUMP|2||101||2|1|2|BOX" } },
        { "fixed assets only", [](clsAssetManager& a) { return a.BrowseItemCode("", false, "1", false); },
          { "X-RAY MACHINE|1|500mA|101|00001|1|100000|1|UNIT", "MONITOR|4|17 inch|101|00001|1|250|1|UNIT" } },
        { "spare parts only", [](clsAssetManager& a) { return a.BrowseItemCode("", false, "0", false); },
          { "SYRINGE PUMP|2||101||2|1|2|BOX" } },
        { "item type 2 limits nothing", [](clsAssetManager& a) { return a.BrowseItemCode("", false, "2", false); },
          { "X-RAY MACHINE|1|500mA|101|00001|1|100000|1|UNIT", "SYRINGE PUMP|2||101||2|1|2|BOX",
            "MONITOR|4|17 inch|101|00001|1|250|1|UNIT" } },
        { "store items", [](clsAssetManager& a) { return a.BrowseItemCode("B", true, "1", false); },
          { "BALLPEN|INV2", "BOND PAPER|INV1" } },
        { "accounts like", [](clsAssetManager& a) { return a.BrowseAccountCode("furn"); }, { "FURNITURE|102|10" } },
        { "sections of no department", [](clsAssetManager& a) { return a.BrowseSection("", "0", ""); },
          { "DISPENSING|S03", "GENERAL|S04", "ULTRASOUND|S02", "X-RAY|S01" } },
        { "item types by name", [](clsAssetManager& a) { return a.BrowseRRtype("REGULAR ITEMS"); }, { "Regular Items|1" } },
        { "item types empty", [](clsAssetManager& a) { return a.BrowseRRtype(""); },
          { "Regular Items|1", "Maintenance Materials/ Spareparts|2" } },
        { "posted job orders of TOLM", [](clsAssetManager& a) { gClientName = "TOLM"; return a.BrowsePostedJO("JO-1"); },
          { "1|JO-100|PR-1|DR. A|STORE SUPPLIER" } },
        { "outside repairs by item", [](clsAssetManager& a) { gClientName.clear(); return a.BrowsePostedRepairPropNum("x-ray", "1"); },
          { "3|PN-005|X-RAY MACHINE|SUP1|ACME MEDICAL|BROKEN TUBE|03/01/2026" } },
        { "in-house repairs", [](clsAssetManager& a) { return a.BrowsePostedRepairPropNum("", "0"); }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        clsAssetManager am;
        bool result = true;
        // With no value given, drive() cancels the window after reading it.
        const Shown s = drive(c.call, am, result);
        QStringList got = s.rows, want = c.rows;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

TEST_F(PickListTest, OrderedListsKeepTheirOrder)
{
    clsAssetManager am;
    bool result = false;
    // Rows are compared unsorted here, so the sequence is the thing tested: departments and
    // sections by name, periods with the latest first.
    EXPECT_EQ(drive([](clsAssetManager& a) { return a.BrowseDepartmentS("", ""); }, am, result).rows,
              QStringList({ "NURSING|D03", "PHARMACY|D02", "RADIOLOGY|D01" }));
    EXPECT_EQ(drive([](clsAssetManager& a) { return a.BrowsePeriod(""); }, am, result).rows,
              QStringList({ "2026-01|01/01/2026|01/31/2026", "2025-12|12/01/2025|12/31/2025" }));
    EXPECT_EQ(drive([](clsAssetManager& a) { return a.BrowseSection("", "0", "D01"); }, am, result).rows,
              QStringList({ "ULTRASOUND|S02", "X-RAY|S01" }));
    // These two checks must follow the BrowseSection call on the same manager. They show that the
    // filter is kept as text with a placeholder and its value apart from it, in Field1.
    EXPECT_EQ(am.injectString, "PDeptID = ?");
    EXPECT_EQ(am.Field1, "D01");
}

TEST_F(PickListTest, SectionListRefusesOtherModesAndDepartmentsWithoutSections)
{
    clsAssetManager am;
    am.Code = "KEEP";
    // Each pair fails for one reason. D01 has sections, so modes 1 and 16 are refused for the mode
    // alone; mode 0 is accepted, so D03 is refused because it has no sections.
    for (const auto& [mode, dept] : { std::pair<QString, QString>{ "1", "D01" }, { "16", "D01" }, { "0", "D03" } }) {
        // Cleared on each round, since the count of one below is meant for a single call.
        ui::seam::clearMessages();
        EXPECT_FALSE(am.BrowseSection("", mode, dept));
        ASSERT_EQ(ui::seam::messages().size(), 1);
        EXPECT_EQ(ui::seam::messages().first().text, "No sections found.");
        EXPECT_EQ(ui::seam::messages().first().icon, ui::vbCritical);
        EXPECT_EQ(ui::seam::messages().first().title, "RidovAdedu");
    }
    // The refusal comes before the window would open, so these calls need no handler.
    EXPECT_TRUE(ui::seam::modalsShown().isEmpty());
    // A refused call leaves Code untouched, unlike a cancelled list, which empties it.
    EXPECT_EQ(am.Code, "KEEP");
}

TEST_F(PickListTest, ItemListOptions)
{
    // A store item: only code and name; the further results come back empty.
    clsAssetManager am;
    bool result = false;
    drive([](clsAssetManager& a) { return a.BrowseItemCode("", true, "", false); }, am, result, 2, "INV1");
    EXPECT_TRUE(result);
    EXPECT_EQ(am.Code, "INV1");
    EXPECT_EQ(am.Description, "BOND PAPER");
    // Numbers 3 to 9 are the results beyond code and name; a store item has none to offer, so they
    // come back empty.
    for (int c = 3; c <= 9; ++c)
        EXPECT_TRUE(am.ResultCode(c).isEmpty()) << c;

    // The requisition search hands back the item's specification as result 3.
    conn().execute("UPDATE tbFAMaster SET Specification = ? WHERE ItemCode = '1'", { "500mA, 150kV, with table" });
    drive([](clsAssetManager& a) { return a.BrowseItemCode("", false, "", true); }, am, result, 2, "1");
    // With the last argument false, result 3 is the 500mA shown in the list, as in cases(); with
    // true it is the longer text just stored in Specification.
    EXPECT_EQ(am.ResultCode3(), "500mA, 150kV, with table");
    // An amount may come back with decimals, so it passes through plain() before it is compared.
    EXPECT_EQ(plain(am.ResultCode7()), "100000");

    // Captions by item type.
    for (const auto& [type, caption] : { std::pair<QString, QString>{ "1", "RidovAdedu Master File" },
                                         { "0", "Spareparts Master File" }, { "2", "Spareparts Master File" } }) {
        // Type 2 bears the spare parts caption although it does not narrow the list, as the search
        // test shows. An empty type gives the combined caption expected in cases().
        const Shown s = drive([type](clsAssetManager& a) { return a.BrowseItemCode("", false, type, false); }, am, result);
        EXPECT_EQ(s.caption, caption);
    }
}

TEST_F(PickListTest, PickOfABlankFirstColumnCountsAsNoPick)
{
    // An empty period name leaves the first cell of this row blank, while its start date in column
    // 2 still lets the test find and pick it.
    conn().execute("INSERT INTO periods (Period, pd_start) VALUES ('', ?)", { QDate(2024, 1, 1) });
    clsAssetManager am;
    bool result = true;
    drive([](clsAssetManager& a) { return a.BrowsePeriod(""); }, am, result, 2, "01/01/2024");
    // The return value depends on the first column and not on Code. The picked row does fill Code
    // with its date, yet the call reports false, so a caller that goes by the return value treats
    // it as no choice.
    EXPECT_FALSE(result);
    EXPECT_EQ(am.Code, "01/01/2024");
    EXPECT_EQ(am.Description, "");
}

// ---------------------------------------------------------------- look-ups

TEST_F(PickListTest, MovementLookUps)
{
    struct Case {
        QString name;
        std::function<bool(clsAssetManager&)> call;
        bool found;
        QString code, description;
    };
    // SearchRepairItem finds PN-003 but not PN-001, in step with the rows that BrowseRepairPropNum
    // shows, although PN-001 is in the master list. Blanks around a number are ignored, and a
    // number with a quote in it is simply not found.
    const QList<Case> cases{
        { "dept", [](clsAssetManager& a) { return a.SearchAM_Dept(" PN-003 "); }, true, "D02", "PHARMACY" },
        { "emp", [](clsAssetManager& a) { return a.SearchAM_Emp("PN-003"); }, true, "E002", "SANTOS, MARIA L" },
        { "item", [](clsAssetManager& a) { return a.SearchAM_Item("PN-004"); }, true, "4", "MONITOR" },
        { "item missing", [](clsAssetManager& a) { return a.SearchAM_Item("PN-006"); }, false, "", "" },
        { "no asset", [](clsAssetManager& a) { return a.SearchAM_Dept("PN-999'--"); }, false, "", "" },
        { "listed item", [](clsAssetManager& a) { return a.SearchRepairItem("PN-003"); }, true, "1", "X-RAY MACHINE" },
        { "unlisted item", [](clsAssetManager& a) { return a.SearchRepairItem("PN-001"); }, false, "", "" },
        { "listed dept", [](clsAssetManager& a) { return a.SearchRepairDept("PN-003", "x"); }, true, "D02", "PHARMACY" },
        { "listed emp", [](clsAssetManager& a) { return a.SearchRepairEmp(" PN-003"); }, true, "E002", "SANTOS, MARIA L" },
        { "request dept", [](clsAssetManager& a) { return a.SearchRepairDepartment("1"); }, true, "D09", "RADIOLOGY" },
        { "request emp", [](clsAssetManager& a) { return a.SearchRepairEmployee("1"); }, true, "E009", "DELA CRUZ, JUAN M" },
        { "no request", [](clsAssetManager& a) { return a.SearchRepairEmployee("77"); }, false, "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        clsAssetManager am;
        // Both members start with a marker, so a look-up that finds nothing must be seen to empty
        // them and not merely to leave them.
        am.Code = am.Description = "OLD";
        EXPECT_EQ(c.call(am), c.found);
        EXPECT_EQ(am.Code, c.code);
        EXPECT_EQ(am.Description, c.description);
    }

    // The remarks of a request fill Description alone.
    clsAssetManager am;
    // Set once and checked after both calls, which shows that neither a hit nor a miss touches
    // Code, while a miss does empty Description.
    am.Code = "KEEP";
    EXPECT_TRUE(am.SearchRepairRemarks(" 1 "));
    EXPECT_EQ(am.Description, "NO POWER");
    EXPECT_FALSE(am.SearchRepairRemarks("404"));
    EXPECT_EQ(am.Description, "");
    EXPECT_EQ(am.Code, "KEEP");
}

} // namespace

namespace {

TEST_F(PickListTest, PictureOfTheItemList)
{
    // Names the folder for the picture. When the variable is unset or empty no file is written and
    // only the window's title is checked.
    const QString out = qEnvironmentVariable("RA_PICTURES");
    gCompanyName = "GENERAL HOSPITAL";
    // Registers its own handler in place of drive(), because the window is only looked at and no
    // row is picked.
    ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
        auto* f = static_cast<frmSearch_One*>(w);
        EXPECT_EQ(f->lblSTitle->text(), "Search RidovAdedu & Spareparts Master File");
        if (!out.isEmpty()) {
            EXPECT_TRUE(savePicture(w, out + "/BrowseItemCode.png"));
        }
    });
    clsAssetManager am;
    am.BrowseItemCode("", false, "", false);
}

} // namespace
