// The major-category master file with its account-link page and both prints,
// driven through its controls.
#include "support/qt_printers.h"
#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "foundation/mod_Report.h"
#include "lookups/frmCodeLookUp.h"
#include "masters/frmBuildMajorCategory.h"
#include "masters/masterframe.h"
#include "masters/masters_support.h"
#include "reporting/report.h"
#include "support/db_fixture.h"
#include "support/reports.h"
#include "support/search_window.h"
#include "ui/app.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTabWidget>

using namespace testsupport;

namespace {

// Runs the major-category form against a database seeded afresh for each test, pressing its
// buttons and comparing the grids, boxes, messages and stored rows. SetUp seeds accounts,
// categories and links. open() shows the form and hands it to a lambda that plays the user.
// category() and links() then read back what was stored, as text. Most checks on tables come after
// open() returns, so they see what the form left behind.
class BuildMajorCategoryTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        gEmployeeCode = "E001";
        // Code 10 is the right this form is opened under; the last test about the maintenance
        // button relies on the same grant.
        grantAccessCodes(gEmployeeCode, { "10" });
        // The accounts come first because the categories refer to them. The seed mixes an inactive
        // category without an account with codes whose text overlaps (1, 11, 101), so a match by
        // prefix or by joined text would show up as a wrong row.
        for (const char* sql : {
                 "INSERT INTO tbFACategory (CategoryID, Category, Active) VALUES ('101', 'MEDICAL EQUIPMENT', 1)",
                 "INSERT INTO tbFACategory (CategoryID, Category, Active) VALUES ('11', 'ELEVEN', 1)",
                 "INSERT INTO tbFACategory (CategoryID, Category, Active) VALUES ('1', 'ONE', 1)",
                 "INSERT INTO tbFAMajorCategory (MajorCode, Major, Active, Account) VALUES ('00001', 'FURNITURE', 1, '101')",
                 "INSERT INTO tbFAMajorCategory (MajorCode, Major, Active, Account) VALUES ('00011', 'COMPUTERS', 1, '11')",
                 "INSERT INTO tbFAMajorCategory (MajorCode, Major, Active, Account) VALUES ('40000', 'VEHICLES', 0, NULL)",
                 // Two links whose keys join to the same text.
                 "INSERT INTO tbFAAccountMajorCategory (FK, RefDef, AccountCode, MajorCode, Active) VALUES ('111', '111', '11', '1', 1)",
                 "INSERT INTO tbFAAccountMajorCategory (FK, RefDef, AccountCode, MajorCode, Active) VALUES ('111', '111', '1', '11', 1)",
             })
            conn().execute(sql);
    }
    void open(std::function<void(frmBuildMajorCategory&)> handler)
    {
        openMasterFile<frmBuildMajorCategory>("frmBuildMajorCategory", std::move(handler));
    }
    // Compares whole cell texts, so "7" does not select "00007". Row 0 is skipped as the heading.
    // A missing text is reported without stopping the test, so the steps after it would act on
    // whichever row was current before.
    static void selectRow(controls::FlexGrid* g, const QString& text, int col)
    {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, col) == text) {
                g->setRow(r);
                return;
            }
        ADD_FAILURE() << "no row " << S(text);
    }
    // Gives the row as code|name|active|account|key. A null column reads as <null> and an empty
    // text as nothing, which lets tests tell the two apart. Several rows with one code would be
    // joined by semicolons and so fail the comparison.
    QString category(const QString& code)
    {
        return rowsOf("SELECT MajorCode, Major, Active, Account, FK FROM tbFAMajorCategory WHERE MajorCode = ?", { code })
            .join(";");
    }
    // The codes sort as text, so account 1 comes first, then 101, then 11. Expected lists must
    // follow that order.
    QStringList links()
    {
        return rowsOf("SELECT AccountCode, MajorCode, Active, FK, RefDef FROM tbFAAccountMajorCategory "
                      "ORDER BY AccountCode, MajorCode");
    }
};

TEST_F(BuildMajorCategoryTest, ListsTheCategoriesAndProposesTheNextCode)
{
    open([&](frmBuildMajorCategory& f) {
        EXPECT_EQ(f.windowTitle(), "BUILD FILE");
        EXPECT_EQ(f.tab0->currentIndex(), 0);
        // The entry page cannot be reached from its tab until Add or Edit opens it.
        EXPECT_FALSE(f.tab3->isTabEnabled(1));
        // Columns are row number, account, account name, category code, category name and status.
        // Code therefore sits in column 3, the one the other tests pass to selectRow. The category
        // without an account is listed with both account columns empty.
        EXPECT_EQ(S(gridRows(f.grid1, 0)), S(QStringList({ "1|101|MEDICAL EQUIPMENT|00001|FURNITURE|Active|",
                                                           "2|11|ELEVEN|00011|COMPUTERS|Active|",
                                                           "3|||40000|VEHICLES|Inactive|" })));
        keepPicture(&f, "frmBuildMajorCategory.png");
        clickAtCentre(f.cmdAdd0);
        // The proposal is one above the highest stored code, counting inactive categories: 00001,
        // 00011 and 40000 give 40001, not the first gap 00002.
        EXPECT_EQ(f.txtMCCode->text(), "40001");
        EXPECT_TRUE(f.chkActive1->isChecked());
        clickAtCentre(f.cmdCancel0);
        f.tab0->setCurrentIndex(1);
        EXPECT_EQ(gridRows(f.gridMajorCategory).size(), 2);
        keepPicture(&f, "frmBuildMajorCategory-links.png");
    });
    // With no category left there is no highest code, so the numbering starts at 00001. The form
    // is opened again to work from the emptied table.
    conn().execute("DELETE FROM tbFAMajorCategory");
    open([&](frmBuildMajorCategory& f) {
        clickAtCentre(f.cmdAdd0);
        EXPECT_EQ(f.txtMCCode->text(), "00001");
    });
}

TEST_F(BuildMajorCategoryTest, EditKeepsTheAccountAsListedAndBuildsTheKey)
{
    open([&](frmBuildMajorCategory& f) {
        // Column 3 holds the category code.
        selectRow(f.grid1, "00001", 3);
        clickAtCentre(f.cmdEdit0);
        EXPECT_EQ(f.txtAC1->text(), "101");
        // The code box is locked during an edit, since other tables refer to a category by its
        // code.
        EXPECT_FALSE(f.txtMCCode->isEnabled());
        f.txtCategory->setText("FURNITURE AND FIXTURES");
        clickAtCentre(f.cmdSave0); // the account box was never left
        EXPECT_EQ(f.tab3->currentIndex(), 0);
        // A code beyond the 16-bit range edits as well.
        selectRow(f.grid1, "40000", 3);
        clickAtCentre(f.cmdEdit0);
        // The blanks around this name are there to be kept: an edit stores the name exactly as it
        // stands in the box, while a new category is stored trimmed.
        f.txtCategory->setText("  MOTOR VEHICLES ");
        f.chkActive1->setChecked(true);
        clickAtCentre(f.cmdSave0);
        // An empty name is refused on the entry page.
        selectRow(f.grid1, "00011", 3);
        clickAtCentre(f.cmdEdit0);
        // A name of blanks alone counts as empty. The refused entry stays open with the focus in
        // the name box, and the stored row remains COMPUTERS.
        f.txtCategory->setText("  ");
        clickAtCentre(f.cmdSave0);
        EXPECT_EQ(f.tab3->currentIndex(), 1);
        EXPECT_TRUE(f.txtCategory->hasFocus());
    });
    // The key is built by the save itself, from both codes padded to five digits: account 101
    // becomes 00101, and with 00001 that gives 0010100001. The account column still holds the
    // plain 101.
    EXPECT_EQ(S(category("00001")), "00001|FURNITURE AND FIXTURES|1|101|0010100001");
    // This category had a null account. The edit stores an empty text in its place and leaves the
    // key null, as there is no account to build it from.
    EXPECT_EQ(S(category("40000")), "40000|  MOTOR VEHICLES |1||<null>");
    EXPECT_EQ(S(category("00011")), "00011|COMPUTERS|1|11|<null>");
    // Each entry reads text|icon|title, in the order shown: two updates, then the refusal.
    EXPECT_EQ(S(shownMessages()), S(QStringList({ "Major category has been successfully updated.|i|Message",
                                                  "Major category has been successfully updated.|i|Message",
                                                  "Major category is left blank.|!|Message" })));
    // The log remark carries the code and the new name, and one save writes it once.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFaUserLogs WHERE Remarks = ?",
                      { "Saved/Edited Build Major Category : 00001-FURNITURE AND FIXTURES" }),
              "1");
}

TEST_F(BuildMajorCategoryTest, ANewCategoryAndACodeTakenMeanwhile)
{
    // A second connection to the same database plays the other workstation. It is declared outside
    // the lambda so that it lives as long as the form.
    auto other = database().openAnother();
    open([&](frmBuildMajorCategory& f) {
        clickAtCentre(f.cmdAdd0);
        // Typing turns letters into capitals at once but leaves the outer blanks in the box; they
        // are dropped when the new category is stored.
        typeInto(f.txtCategory, "  office supplies ");
        EXPECT_EQ(f.txtCategory->text(), "  OFFICE SUPPLIES ");
        typeInto(f.txtAC1, "101");
        clickAtCentre(f.cmdSave0);
        EXPECT_EQ(f.tab3->currentIndex(), 0);
        // Another workstation stores the proposed code before this save.
        clickAtCentre(f.cmdAdd0);
        // The save just made moved the highest code to 40001, so the next proposal is 40002.
        EXPECT_EQ(f.txtMCCode->text(), "40002");
        // The row must be stored after the proposal is shown and before Save is pressed. Earlier,
        // the form would have proposed 40003 and no clash would arise.
        other->execute("INSERT INTO tbFAMajorCategory (MajorCode, Major, Active) VALUES ('40002', 'LAND', 1)");
        typeInto(f.txtCategory, "buildings");
        clickAtCentre(f.cmdSave0);
        // A refused save leaves the entry page open with the typed name, so the user can choose
        // another code without typing it again.
        EXPECT_EQ(f.tab3->currentIndex(), 1);
        EXPECT_EQ(f.txtCategory->text(), "BUILDINGS");
    });
    // The name is trimmed and the account kept, but the key stays null: adding a category does not
    // build it, unlike an edit.
    EXPECT_EQ(S(category("40001")), "40001|OFFICE SUPPLIES|1|101|<null>");
    // The other workstation's row is untouched, so the clash neither overwrote its name nor filled
    // in its account.
    EXPECT_EQ(S(category("40002")), "40002|LAND|1|<null>|<null>");
    EXPECT_EQ(S(shownMessages()), S(QStringList({ "Major category has been successfully saved.|i|Message",
                                                  "Major Category Code Exist..|i|BUILD FILE" })));
}

TEST_F(BuildMajorCategoryTest, TheSearchButtonWithOneMatchAndWithNone)
{
    QStringList looked;
    // Runs whenever the look-up window opens, noting its heading and whether its maintenance
    // button can be seen, then closes it without a choice. The list of notes thus also tells how
    // often the window appeared.
    ui::seam::onModal("frmCodeLookUp", [&](QWidget* w) {
        auto* f = static_cast<frmCodeLookUp*>(w);
        looked << f->lblFormName->text() + "|" + QString::number(f->cmdMaintenance->isVisible());
        clickAtCentre(f->cmdClose);
    });
    open([&](frmBuildMajorCategory& f) {
        // Part of a name in lower case is enough. As one category matches VEH, Return fills in
        // both boxes directly and narrows the list to that row.
        typeInto(f.txtMCC, "veh");
        pressKey(f.txtMCC, Qt::Key_Return);
        EXPECT_EQ(f.txtMC->text(), "VEHICLES");
        EXPECT_EQ(f.txtMCC->text(), "40000");
        EXPECT_EQ(gridRows(f.grid1).size(), 1);
        // Nothing matches this text, so the look-up window opens. Closing it without a choice
        // empties both boxes and brings back all three categories.
        f.txtMCC->setText("NOTHING LIKE IT");
        clickAtCentre(f.cmdMC);
        EXPECT_EQ(f.txtMCC->text(), "");
        EXPECT_EQ(f.txtMC->text(), "");
        EXPECT_EQ(gridRows(f.grid1).size(), 3);
    });
    // A single note proves that the search with one match did not open the window. The final 0
    // says the maintenance button is hidden when the look-up is called from this very form.
    EXPECT_EQ(S(looked), "Major Categories Listing|0");
    EXPECT_EQ(S(shownMessages()), "No major category selected.|!|Message");
}

// Each case opens the form anew on the same database, so rows stored by one case are there for the
// next. The refused cases must leave the links as they were, which the comparison after the loop
// proves for all of them together.
TEST_F(BuildMajorCategoryTest, SavesOfAccountLinks)
{
    struct Case {
        QString name;
        QString editPair; // "account/major" of the link edited; empty: a new link
        QString account, major;
        QString message;
    };
    // Codes are compared in stored form: typed 1 means 00001 and so clashes with the seeded link
    // 11/1. A link must not clash with itself, hence the unchanged pair, and 1/11 must not count
    // as 11/1 although both join to 111.
    const QList<Case> cases{
        { "duplicate pair", "", " 11 ", "1", "Account code 11 and major code 00001 are already existing.|!|Message" },
        { "missing account", "", "999", "00001", "Account code 999 does not exist.|x|RidovAdedu" },
        { "missing major", "", "101", "77", "Major code 77 does not exist.|!|Message" },
        { "blank account", "", " ", "1", "Account code is left blank.|!|Message" },
        { "new link", "", "101 ", "00001", "Major category has been successfully saved.|i|Message" },
        { "changed to an existing pair", "1/11", "11", "1", "Account code 11 and major code 00001 are already existing.|!|Message" },
        { "unchanged pair", "11/1", "11", "1", "Major category has been successfully updated.|i|Message" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Messages pile up across openings, so they are cleared to make the first one belong to
        // this case.
        ui::seam::clearMessages();
        open([&](frmBuildMajorCategory& f) {
            f.tab0->setCurrentIndex(1);
            if (c.editPair.isEmpty()) {
                f.tab1->setCurrentIndex(1);
                clickAtCentre(f.cmdAdd);
            } else {
                const QStringList pair = c.editPair.split('/');
                // Both columns are compared because neither code alone names a link: column 1 is
                // the account, column 3 the category code.
                for (int r = 1; r < f.gridMajorCategory->Rows(); ++r)
                    if (f.gridMajorCategory->TextMatrix(r, 1) == pair[0] && f.gridMajorCategory->TextMatrix(r, 3) == pair[1])
                        f.gridMajorCategory->setRow(r);
                clickAtCentre(f.cmdEdit);
                EXPECT_EQ(f.tab1->currentIndex(), 1);
                // The cleared box marks which edits reached the table. Link 11/1 ends inactive,
                // while 1/11, whose change was refused, stays active.
                f.chkActive->setChecked(false);
            }
            f.txtAccountCode1->setText(c.account);
            f.txtMajorCode1->setText(c.major);
            clickAtCentre(f.cmdSave);
        });
        // value(0) gives an empty text when no message appeared, so a silent save fails here
        // instead of reading past the list.
        EXPECT_EQ(S(shownMessages().value(0)), S(c.message));
    }
    // The new link keeps both codes as typed in its keys; the unchanged pair
    // updated alone, though the other link's key is the same text, and now
    // keeps the major code as its category stores it.
    EXPECT_EQ(S(links()), S(QStringList({ "1|11|1|111|111", "101|00001|1|101 00001|101 00001", "11|00001|0|1101|1100001" })));
}

TEST_F(BuildMajorCategoryTest, TheListPageIsRefusedDuringAnEntry)
{
    open([&](frmBuildMajorCategory& f) {
        clickAtCentre(f.cmdAdd0);
        f.tab3->setCurrentIndex(0);
        // The change of page is undone by the form, with a message and the focus moved to the
        // Cancel button that would end the entry.
        EXPECT_EQ(f.tab3->currentIndex(), 1);
        EXPECT_TRUE(f.cmdCancel0->hasFocus());
        // The outer pages may still be changed during an entry, so an entry can be open on each of
        // them at once.
        f.tab0->setCurrentIndex(1);
        f.tab1->setCurrentIndex(1);
        clickAtCentre(f.cmdAdd);
        f.tab1->setCurrentIndex(0);
        EXPECT_EQ(f.tab1->currentIndex(), 1);
        // Cancel on one page empties the other's entry too.
        f.txtAccountCode1->setText("101");
        f.tab0->setCurrentIndex(0); // back to the page of the first entry's Cancel
        clickAtCentre(f.cmdCancel0);
        EXPECT_EQ(f.txtAccountCode1->text(), "");
    });
    // Exactly two messages: one for each refused list page, and none for changing the outer page
    // or for Cancel.
    EXPECT_EQ(S(shownMessages()), S(QStringList({ "Click on Cancel button first.|!|Message",
                                                  "Click on Cancel button first.|!|Message" })));
}

// Adds what printing needs on top of the seeded categories: a private Reports folder with both
// report files, and the heading texts. print() drives either print button and returns the result
// as text.
class MajorCategoryPrintTest : public BuildMajorCategoryTest {
protected:
    void SetUp() override
    {
        BuildMajorCategoryTest::SetUp();
        // The program folder is moved to the test's temporary folder, so the report files are
        // looked for among the copies made below.
        ui::setProgramFolder(tempFolder());
        QDir().mkpath(tempFolder() + "/Reports");
        for (const char* file : { "ReportMajorCodes.rpt", "ReportMajorAccounCodes.rpt" })
            QFile::copy(builtReportsFolder() + "/" + file, tempFolder() + "/Reports/" + file);
        gReportsPath = tempFolder() + "\\Reports";
        gCompanyName = "Saint Luke General Hospital";
        gHospAddress = "123 Rizal Avenue, Quezon City";
    }
    // Prints from the given outer page and returns the viewer's caption and
    // the printed lines.
    QStringList print(int page, const QString& picture)
    {
        QStringList out;
        ui::seam::onModal("frmReportViewer", [&](QWidget* w) {
            out << w->windowTitle();
            const reporting::Document& d = gReport->document();
            for (int i = 0; i < d.pageCount(); ++i)
                out << d.pageTexts(i);
            // A picture of the first page is saved only when this environment variable names a
            // folder; otherwise the step is skipped.
            const QString folder = qEnvironmentVariable("RA_TEST_PICTURES");
            if (!folder.isEmpty())
                d.pageImage(0, 110).save(QDir(folder).filePath(picture));
        });
        open([&](frmBuildMajorCategory& f) {
            f.tab0->setCurrentIndex(page);
            if (page == 0)
                clickAtCentre(f.cmdPrint);
            else // the button is out of sight on the link page: its access key
                QTest::keyClick(f.tab0->currentWidget(), Qt::Key_P, Qt::AltModifier);
        });
        return out;
    }
};

TEST_F(MajorCategoryPrintTest, TheCategoryListPrintsEveryCategoryWithItsAccount)
{
    const QStringList t = print(0, "ReportMajorCodes.png");
    ASSERT_FALSE(t.isEmpty()) << S(shownMessages());
    const QString joined = t.join("|");
    // The company name is printed in capitals while the address stays as given.
    EXPECT_TRUE(joined.startsWith("Fixed Asset - Major Category Codes|SAINT LUKE GENERAL HOSPITAL|"
                                  "123 Rizal Avenue, Quezon City|Major Codes/Asset Types|"))
        << S(joined);
    // A category with an account prints five texts. VEHICLES has none, so its status follows
    // straight after its name. Inactive categories are printed and counted too, which makes the
    // total 3.
    EXPECT_TRUE(joined.contains("00001|FURNITURE|101|MEDICAL EQUIPMENT|Active|00011|COMPUTERS|11|ELEVEN|Active|"
                                "40000|VEHICLES|Inactive"))
        << S(joined);
    EXPECT_TRUE(joined.contains("Total major categories:  3")) << S(joined);
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFaUserLogs WHERE Remarks = 'Printed Major Codes Report'"), "1");
}

TEST_F(MajorCategoryPrintTest, TheLinkListPrintsTheLinksGroupedByAccount)
{
    // This link uses the stored five-digit code and is inactive, so it shows both the joined
    // category name and the other status.
    conn().execute("INSERT INTO tbFAAccountMajorCategory (FK, RefDef, AccountCode, MajorCode, Active) "
                   "VALUES ('10100001', '10100001', '101', '00001', 0)");
    // The caption checked below differs from this title, so the print must set its own and not
    // show what an earlier report left here.
    gReportTitle = "Account Code - Major Category Links";
    const QStringList t = print(1, "ReportMajorAccounCodes.png");
    ASSERT_FALSE(t.isEmpty()) << S(shownMessages());
    const QString joined = t.join("|");
    EXPECT_EQ(t.value(0), "Fixed Asset - Major Category & Account Code Link");
    // The seeded link holds category code 11, but the category is stored as 00011. No name joins,
    // and the code is printed alone; the link is still listed and counted.
    EXPECT_TRUE(joined.contains("Account 1:  ONE|11|Active|Major categories under 1:  1")) << S(joined);
    EXPECT_TRUE(joined.contains("Account 101:  MEDICAL EQUIPMENT|00001|FURNITURE|Inactive|Major categories under 101:  1"))
        << S(joined);
    EXPECT_TRUE(joined.contains("Account 11:  ELEVEN|1|Active|Major categories under 11:  1")) << S(joined);
    EXPECT_TRUE(joined.contains("Total links:  3")) << S(joined);
}

TEST_F(BuildMajorCategoryTest, TheMaintenanceButtonOpensItForAUserWithCodeTen)
{
    grantAccessCodes("E001", { "10" });
    // The look-up is one shared window, so its mode and contents are set here before it is shown.
    frmCodeLookUp& look = frmCodeLookUp::instance();
    look.Object = "2";
    look.Load_MajorCategory("1", "", "");
    // The button is found by its object name and pressed from inside the open look-up, as a user
    // would do it.
    ui::seam::onModal("frmCodeLookUp", [](QWidget* w) { clickAtCentre(w->findChild<QPushButton*>("cmdMaintenance")); });
    look.showModal();
    EXPECT_EQ(ui::seam::modalsShown().count("frmBuildMajorCategory"), 1);
}

} // namespace

namespace {

// Codes are kept and compared in their stored, five-digit form: a typed "7"
// is the category 00007, a typed "1" in a link is 00001.
TEST_F(BuildMajorCategoryTest, CodesAreStoredAndComparedInTheirStoredForm)
{
    open([&](frmBuildMajorCategory& f) {
        clickAtCentre(f.cmdAdd0);
        // Replaces the proposed code. The save pads 7 to 00007, which is why the second entry's
        // 00007 is already taken.
        f.txtMCCode->setText("7");
        f.txtCategory->setText("LABORATORY");
        clickAtCentre(f.cmdSave0);
        clickAtCentre(f.cmdAdd0);
        f.txtMCCode->setText("00007");
        f.txtCategory->setText("LABORATORY AGAIN");
        clickAtCentre(f.cmdSave0);
        // The refused entry is still open, and the list page cannot be reached until it is
        // cancelled.
        clickAtCentre(f.cmdCancel0);
        // The category typed "7" edits as 00007.
        selectRow(f.grid1, "00007", 3);
        clickAtCentre(f.cmdEdit0);
        f.txtCategory->setText("LABORATORY EQUIPMENT");
        clickAtCentre(f.cmdSave0);
        // A link typed with the short code joins its category.
        f.tab0->setCurrentIndex(1);
        f.tab1->setCurrentIndex(1);
        clickAtCentre(f.cmdAdd);
        f.txtAccountCode1->setText("101");
        f.txtMajorCode1->setText("7");
        clickAtCentre(f.cmdSave);
    });
    EXPECT_EQ(S(shownMessages()), S(QStringList({ "Major category has been successfully saved.|i|Message",
                                                  "Major Category Code Exist..|i|" + masters::frameCaption(),
                                                  "Major category has been successfully updated.|i|Message",
                                                  "Major category has been successfully saved.|i|Message" })));
    // The pattern would also catch LABORATORY AGAIN, so a single row shows that the second entry
    // was not stored.
    EXPECT_EQ(S(rowsOf("SELECT MajorCode, Major FROM tbFAMajorCategory WHERE Major LIKE 'LAB%'")),
              "00007|LABORATORY EQUIPMENT");
    EXPECT_EQ(valueOf("SELECT MajorCode FROM tbFAAccountMajorCategory WHERE AccountCode = '101' AND MajorCode <> '00001'"),
              "00007");
}

// A category stored as "7" before codes were padded, beside a later
// "00007": an edit of either keeps its code, so its items, account links and
// register rows still join it, and changes only the row edited.
TEST_F(BuildMajorCategoryTest, AnEditNeverChangesTheCategorysCode)
{
    // The rows are written directly because the form would pad the code 7. The link, the item and
    // the register row all refer to 7, and none to 00007.
    for (const char* sql : {
             "INSERT INTO tbFAMajorCategory (MajorCode, Major, Active, Account) VALUES ('7', 'LABORATORY', 1, '101')",
             "INSERT INTO tbFAMajorCategory (MajorCode, Major, Active, Account) VALUES ('00007', 'LAB SPARES', 1, '101')",
             "INSERT INTO tbFAAccountMajorCategory (FK, RefDef, AccountCode, MajorCode, Active) VALUES ('1017', '1017', '101', '7', 1)",
             "INSERT INTO tbFAMaster (ItemCode, Item, AcctCode, MajorCode, Active) VALUES ('500', 'CENTRIFUGE', '101', '7', 1)",
             "INSERT INTO tbFAAssetManager (RecordNumber, ItemID, Quantity, Cancelled, Posted, PropNum, MajorCategory) "
             "VALUES ('1', '500', 1, 0, 1, 'P-7', '7')",
         })
        conn().execute(sql);
    open([&](frmBuildMajorCategory& f) {
        // Whole texts are compared, so this picks the short code and not 00007 beside it.
        selectRow(f.grid1, "7", 3);
        clickAtCentre(f.cmdEdit0);
        EXPECT_EQ(f.txtMCCode->text(), "7");
        f.txtCategory->setText("LABORATORY EQUIPMENT");
        clickAtCentre(f.cmdSave0);
        selectRow(f.grid1, "00007", 3);
        clickAtCentre(f.cmdEdit0);
        EXPECT_EQ(f.txtMCCode->text(), "00007");
        f.txtCategory->setText("LABORATORY SPARES");
        clickAtCentre(f.cmdSave0);
    });
    EXPECT_EQ(S(shownMessages()), S(QStringList({ "Major category has been successfully updated.|i|Message",
                                                  "Major category has been successfully updated.|i|Message" })));
    // Each new name landed on its own row. Had the edit of 7 padded its code, or matched by padded
    // value, both rows would have been touched.
    EXPECT_EQ(rowsOf("SELECT MajorCode, Major FROM tbFAMajorCategory WHERE Major LIKE 'LAB%' ORDER BY Major"),
              (QStringList{ "7|LABORATORY EQUIPMENT", "00007|LABORATORY SPARES" }));
    // What names the category still joins it.
    EXPECT_EQ(rowsOf("SELECT c.Major, m.Item, a.PropNum, l.AccountCode FROM tbFAMajorCategory c "
                     "JOIN tbFAMaster m ON m.MajorCode = c.MajorCode JOIN tbFAAssetManager a ON a.MajorCategory = c.MajorCode "
                     "JOIN tbFAAccountMajorCategory l ON l.MajorCode = c.MajorCode"),
              QStringList{ "LABORATORY EQUIPMENT|CENTRIFUGE|P-7|101" });
}

} // namespace
