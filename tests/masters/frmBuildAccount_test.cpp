// The account-code master file, driven through its controls as a user does.
#include "support/qt_printers.h"
#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "lookups/frmCodeLookUp.h"
#include "masters/frmBuildAccount.h"
#include "masters/masters_support.h"
#include "support/logon_helpers.h"
#include "support/search_window.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace testsupport;

namespace {

// Drives the account-code window against a test database and checks what the user sees, what is
// stored and what is logged. The fixture seeds account 101 with a scheme and a salvage, and the
// inactive account 102 with neither. A handler passed to `open` works the controls while the
// window is up; the rows, messages and log lines are mostly read after it returns. Queued answers,
// recorded messages and globals such as `gEmployeeCode` are shared state, so an answer must be
// queued before the action that asks for it, and loops clear the messages between cases.
class BuildAccountTest : public LogonTest {
protected:
    void SetUp() override
    {
        LogonTest::SetUp();
        gEmployeeCode = "E001";
        grantAccessCodes(gEmployeeCode, { "9" });
        // The two accounts differ in nearly every column so that blanks and values both show up.
        // 101 has no note; 102 has life 0, no salvage and no DepRMode, which is why its expected
        // grid row holds several empty cells.
        conn().execute("INSERT INTO tbFACategory (CategoryID, Category, Life, Salval, Active, PropertyCount, NonDepreciable, "
                       "DepRMode) VALUES ('101', 'MEDICAL EQUIPMENT', 5, 0.1, 1, 5, 0, 'SL')");
        conn().execute("INSERT INTO tbFACategory (CategoryID, Category, Life, Active, PropertyCount, NonDepreciable, note) "
                       "VALUES ('102', 'FURNITURE', 0, 0, 12, 1, 'chairs')");
    }
    // The handlers capture locals of the test by reference and the tests read those locals
    // afterwards, so the handler must have run to its end by the time this returns.
    void open(std::function<void(frmBuildAccount&)> handler)
    {
        openMasterFile<frmBuildAccount>("frmBuildAccount", std::move(handler));
    }
    // Gives the account as one text with "|" between columns. An unknown code gives an empty text,
    // which is how the cases below say "nothing stored", and a second row of the same code would
    // show up behind a ";". The cast makes the salvage read as a plain number however it was
    // written, and NULL reads as `<null>`.
    QString account(const QString& code)
    {
        return rowsOf("SELECT CategoryID, Category, Life, CAST(Salval AS REAL), Active, PropertyCount, note, NonDepreciable "
                      "FROM tbFACategory WHERE CategoryID = ?", { code })
            .join(";");
    }
    // Remarks is the second sort key because two lines can carry the same Transdate; the order
    // then still comes out the same on each run.
    QStringList logLines() { return rowsOf("SELECT Remarks FROM tbFaUserLogs ORDER BY Transdate, Remarks"); }
    // Selects data row `row` and presses Edit.
    static void edit(frmBuildAccount& f, int row)
    {
        // Edit works on the grid's current row, so the row has to be set before the click. Data
        // rows count from 1: with the seeded accounts, 1 is code 101 and 2 is code 102.
        f.gridAccount->setRow(row);
        clickAtCentre(f.cmdEdit);
    }
};

// The list page and the entry page shut each other out: the entry tab is disabled while the list
// shows, and the list tab is disabled once Edit has opened a row.
TEST_F(BuildAccountTest, OpensOnTheListWithEveryAccount)
{
    open([&](frmBuildAccount& f) {
        EXPECT_EQ(f.windowTitle(), "BUILD FILE");
        EXPECT_EQ(f.tab3->currentIndex(), 0);
        EXPECT_FALSE(f.tab3->isTabEnabled(1));
        EXPECT_EQ(S(gridRows(f.gridAccount)), S(QStringList({ "101|MEDICAL EQUIPMENT|5|Active|SL||0.1|5||0",
                                                         "102|FURNITURE||Inactive||||12|chairs|1" })));
        EXPECT_EQ(f.gridAccount->ColWidth(2), 4500);
        EXPECT_TRUE(f.cmdEdit->isEnabled());
        EXPECT_FALSE(f.cmdSave->isEnabled());
        keepPicture(&f, "frmBuildAccount.png");
        edit(f, 2);
        EXPECT_EQ(f.tab3->currentIndex(), 1);
        EXPECT_FALSE(f.tab3->isTabEnabled(0));
        // The code identifies the row being updated, so it stays locked during an edit; a new
        // account has it open for typing.
        EXPECT_FALSE(f.txtAccountCode1->isEnabled());
        EXPECT_EQ(f.txtAccountCode1->text(), "102");
        EXPECT_EQ(f.txtLife->text(), ""); // a life of 0 shows empty
        EXPECT_FALSE(f.chkActive1->isChecked());
        EXPECT_TRUE(f.chkNonDepreciable->isChecked());
        EXPECT_EQ(f.txtNote->text(), "chairs");
        keepPicture(&f, "frmBuildAccount-entry.png");
        // The list cannot be chosen during an entry.
        f.tab3->setCurrentIndex(0);
        // Choosing the list from code gets past the disabled tab, yet the window puts the entry
        // page back and says why.
        EXPECT_EQ(f.tab3->currentIndex(), 1);
        EXPECT_EQ(shownMessages().last(), "Click on Cancel button first.|!|Message");
    });
    // Opening the window logs one line and Edit logs a second one with code and name. The refused
    // change of page adds none, since the whole list is compared.
    EXPECT_EQ(logLines(), QStringList({ "Viewed Build Account Codes", "Viewed Build Account Codes : 102-FURNITURE" }));
}

// The cases share one database and run in order without a reset, so the accounts saved by earlier
// cases are still there for later ones and count in the total at the end.
TEST_F(BuildAccountTest, SavesOfANewAccount)
{
    // `message` is the first message shown, written as text, icon and title with "|" between them.
    // `stored` has the form `account` returns, so an empty text means that no row may exist under
    // the code.
    struct Case {
        QString name;
        bool editFirst; // an account was opened with Edit earlier
        QString code, life, salvage;
        QString message;
        QString stored; // the row of the code afterwards
    };
    // A saved row shows the conversions together: "  105 " is stored as 105, the name in capitals,
    // the apostrophes of the note as backquotes and the series "7x" as 7. The salvage bounds are
    // tested from both sides: 0.125 passes, while 1 and 10 are beyond 0.9999. An existing code is
    // refused with a different text and title when an edit came earlier in the same window.
    const QList<Case> cases{
        { "blank", false, "   ", "", "", "Account Code is left blank.|!|Message", "" },
        { "existing", false, "101", "", "", "Account code 101 already exist.|!|Message",
          "101|MEDICAL EQUIPMENT|5|0.1|1|5|<null>|0" },
        { "existing after an edit", true, "101", "", "", "Account Code Exist.|x|BUILD FILE",
          "101|MEDICAL EQUIPMENT|5|0.1|1|5|<null>|0" },
        { "blanks around", false, "  105 ", "2.5", "0.05", "Account code has been successfully saved.|i|Message",
          "105|X-RAY UNITS|2.5|0.05|1|7|note `a`|1" },
        // The straight line reads the salvage as a fraction of the cost: "10" meant as 10 % would be ten times it.
        { "salvage of ten on the straight line", false, "110", "5", "10",
          "The Salvage Value takes a fraction of the cost from 0 to 0.9999 with at most 4 decimals; \"10\" is beyond that "
          "range.|!|Message",
          "" },
        { "salvage of the whole cost", false, "111", "5", "1",
          "The Salvage Value takes a fraction of the cost from 0 to 0.9999 with at most 4 decimals; \"1\" is beyond that "
          "range.|!|Message",
          "" },
        { "life not a number", false, "106", "1.2.3", "",
          "The Useful Life takes a number from 0 to 2,730 with at most 4 decimals; \"1.2.3\" is not a number in that form.|!|Message",
          "" },
        { "salvage not a number", false, "107", "3", "ten",
          "The Salvage Value takes a fraction of the cost from 0 to 0.9999 with at most 4 decimals; \"ten\" is not a number "
          "in that form.|!|Message",
          "" },
        { "salvage beyond four decimals", false, "108", "3", "0.123456789",
          "The Salvage Value takes a fraction of the cost from 0 to 0.9999 with at most 4 decimals; \"0.123456789\" has more "
          "decimals than that.|!|Message",
          "" },
        { "salvage fraction kept", false, "109", "5", "0.125", "Account code has been successfully saved.|i|Message",
          "109|X-RAY UNITS|5|0.125|1|7|note `a`|1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ui::seam::clearMessages();
        // Noted inside the handler, because the page has to be read while the window is still
        // open.
        bool stayed = false;
        open([&](frmBuildAccount& f) {
            // Row 2 is the inactive account with series 12. After the cancel, the checks below
            // prove that Add starts from an active account with an empty series instead of what
            // the edit had loaded.
            if (c.editFirst) {
                edit(f, 2);
                clickAtCentre(f.cmdCancel);
            }
            clickAtCentre(f.cmdAdd);
            EXPECT_TRUE(f.chkActive1->isChecked());
            EXPECT_TRUE(f.txtTagSeries->text().isEmpty());
            typeInto(f.txtAccountCode1, c.code);
            typeInto(f.txtAccount1, "x-ray units");
            typeInto(f.txtLife, c.life);
            typeInto(f.txtSalval, c.salvage);
            typeInto(f.txtNote, "note 'a'");
            // The focus is moved and the events are processed before typing, because entering this
            // box is what asks for the password during an edit. While adding it must open without
            // a prompt.
            f.txtTagSeries->setFocus();
            settle();
            typeInto(f.txtTagSeries, "7x");
            f.chkNonDepreciable->setChecked(true);
            clickAtCentre(f.cmdSave);
            stayed = f.tab3->currentIndex() == 1;
        });
        // `value(0)` gives an empty text when no message came, so a missing message fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(S(shownMessages().value(0)), S(c.message));
        // A successful save goes back to the list, while a refused one leaves the entry open so
        // that the typed values can be corrected.
        EXPECT_EQ(stayed, !c.message.contains("successfully"));
        const QString code = c.code.trimmed();
        // The blank code trims to nothing, so there is no row to look up. Its log line then has
        // nothing before the dash: "Save & Editted Account Codes : -X-RAY UNITS".
        if (!code.isEmpty()) {
            EXPECT_EQ(S(account(code)), S(c.stored));
        }
        // The save's log line is written also when the save is refused.
        EXPECT_TRUE(logLines().contains("Save & Editted Account Codes : " + code + "-X-RAY UNITS"));
        EXPECT_TRUE(ui::seam::prompts().isEmpty()); // no password asked while adding
    }
    // The two seeded accounts plus 105 and 109; the refused cases added none.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFACategory"), "4");
}

TEST_F(BuildAccountTest, TheTagSeriesAsksForThePasswordWhileEditing)
{
    // The prompt needs a logged-on user whose password it can compare with, so a real logon is
    // made and put into `gUser`.
    addLogonUser("clerk", "E001", "Clerk", "secret-pw1");
    auto user = logOnDirect("clerk", "secret-pw1");
    gUser = user.get();
    open([&](frmBuildAccount& f) {
        edit(f, 1);
        // Refused: the focus goes to the name and the series stays.
        ui::seam::answerText(std::nullopt);
        f.txtTagSeries->setFocus(Qt::TabFocusReason);
        settle();
        // The prompts add up over the test: one after the refused attempt, two after the confirmed
        // one. Moving the focus into the box is enough to raise one; nothing has to be typed.
        EXPECT_EQ(ui::seam::prompts().size(), 1);
        EXPECT_TRUE(f.txtAccount1->hasFocus());
        // Confirmed: the box turns light yellow and takes the new series.
        ui::seam::answerText(QString("secret-pw1"));
        f.txtTagSeries->setFocus(Qt::TabFocusReason);
        settle();
        EXPECT_EQ(ui::seam::prompts().size(), 2);
        EXPECT_TRUE(f.txtTagSeries->hasFocus());
        EXPECT_EQ(f.txtTagSeries->palette().color(QPalette::Base), ui::vbColor(ui::LightYellow));
        // The old 5 is selected so that the 9 replaces it; without this the digit would be added
        // to the 5.
        f.txtTagSeries->selectAll();
        QTest::keyClicks(f.txtTagSeries, "9");
        clickAtCentre(f.cmdSave);
    });
    // `gUser` is a plain pointer to what `user` owns, so it is cleared before `user` goes out of
    // scope and frees the object.
    gUser = nullptr;
    EXPECT_EQ(shownMessages(), QStringList({ "Account code has been successfully updated.|i|Message" }));
    // The series went from 5 to 9. The note was NULL before and is an empty text now, because the
    // save writes the empty box back.
    EXPECT_EQ(S(account("101")), "101|MEDICAL EQUIPMENT|5|0.1|1|9||0");
}

// A straight line stored with the old default salvage 1 (none) shows an empty
// box, so the edit saves without the user clearing it; the stored 1 stays
// until then. A declining scheme's 1 is an amount and shows as stored.
TEST_F(BuildAccountTest, TheOldDefaultSalvageShowsEmptyAndIsClearedOnlyBySaving)
{
    // The account without a scheme is expected to behave like the straight line one; the DD
    // account is the counterexample whose 1 must survive.
    conn().execute("INSERT INTO tbFACategory (CategoryID, Category, Life, Salval, Active, PropertyCount, NonDepreciable, "
                   "DepRMode) VALUES ('103', 'OLD STRAIGHT', 5, 1, 1, 0, 0, 'SL'), ('104', 'OLD NO SCHEME', 5, 1.0, 1, 0, 0, NULL), "
                   "('105', 'OLD DOUBLE', 5, 1, 1, 0, 0, 'DD')");
    struct Case {
        const char* code;
        const char* shown;
        const char* stored; // after the save
    };
    for (const Case& c : { Case{ "103", "", "<null>" }, Case{ "104", "", "<null>" }, Case{ "105", "1", "1" } }) {
        SCOPED_TRACE(c.code);
        ui::seam::clearMessages();
        open([&](frmBuildAccount& f) {
            int row = 0;
            // The row is looked up by its code in column 1 instead of being assumed. Row 0 is the
            // heading, so a result of 0 means not found. A failed ASSERT here leaves just the
            // handler, and the checks after `open` still run.
            for (int r = 1; r < f.gridAccount->Rows(); ++r)
                if (f.gridAccount->TextMatrix(r, 1) == c.code)
                    row = r;
            ASSERT_GT(row, 0);
            edit(f, row);
            EXPECT_EQ(f.txtSalval->text(), c.shown);
            // Read while the entry is open: showing an empty box must not have changed the stored
            // 1 yet. The cast lets 1 and 1.0 both read as "1".
            EXPECT_EQ(valueOf("SELECT CAST(Salval AS REAL) FROM tbFACategory WHERE CategoryID = ?", { c.code }), "1");
            f.txtAccount1->setText("RENAMED");
            click(f.cmdSave);
        });
        EXPECT_EQ(S(shownMessages()), "Account code has been successfully updated.|i|Message");
        EXPECT_EQ(valueOf("SELECT CAST(Salval AS REAL) FROM tbFACategory WHERE CategoryID = ?", { c.code }), c.stored);
        EXPECT_EQ(valueOf("SELECT Category FROM tbFACategory WHERE CategoryID = ?", { c.code }), "RENAMED");
    }
}

// Another workstation takes property numbers of the account while it is
// being edited: an unchanged series keeps its numbers, a lower one is refused.
TEST_F(BuildAccountTest, TheSeriesIsWrittenOnlyWhenChangedAndNeverLowered)
{
    // A second connection plays the other workstation, so its update reaches the window through
    // the database alone.
    auto other = database().openAnother();
    struct Case {
        QString typed;     // empty: left as loaded
        int raisedTo;      // the count another workstation reached meanwhile
        QString message;
        QString count;
    };
    // The loaded series is 5 in each case. Typing 6 while the count has meanwhile reached 8 is
    // refused although 6 is above 5, so the save has to compare with the count stored now. Left
    // alone, the box still says 5 and the stored 8 must stay; 20 is above 8 and is written.
    const QList<Case> cases{
        { "", 8, "Account code has been successfully updated.|i|Message", "8" },
        { "3", 5, "Cannot assign value lesser than value loaded.|!|Message", "5" },
        { "6", 8, "Cannot assign value lesser than value loaded.|!|Message", "8" },
        { "20", 8, "Account code has been successfully updated.|i|Message", "20" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The cases change both count and name, so both are put back before the next one.
        conn().execute("UPDATE tbFACategory SET PropertyCount = 5, Category = 'MEDICAL EQUIPMENT' WHERE CategoryID = '101'");
        ui::seam::clearMessages();
        open([&](frmBuildAccount& f) {
            edit(f, 1);
            EXPECT_EQ(f.txtTagSeries->text(), "5");
            // This has to come after Edit has loaded the 5 and before Save; at any other point the
            // two numbers would not disagree.
            other->execute("UPDATE tbFACategory SET PropertyCount = ? WHERE CategoryID = '101'", { c.raisedTo });
            f.txtAccount1->setText("MEDICAL EQUIPMENTS");
            if (!c.typed.isEmpty())
                f.txtTagSeries->setText(c.typed);
            clickAtCentre(f.cmdSave);
        });
        EXPECT_EQ(S(shownMessages()), S(c.message));
        EXPECT_EQ(valueOf("SELECT PropertyCount FROM tbFACategory WHERE CategoryID = '101'"), c.count);
        // The name is changed in each case to show that a refused series stops the whole save: the
        // name must then be the old one too.
        EXPECT_EQ(valueOf("SELECT Category FROM tbFACategory WHERE CategoryID = '101'"),
                  c.message.contains("successfully") ? "MEDICAL EQUIPMENTS" : "MEDICAL EQUIPMENT");
    }
}

// Enter leads from code to name, life, salvage, note and then the Save button. It does not stop at
// the tag series, and an empty salvage does not hold it up, while an empty code or name does.
TEST_F(BuildAccountTest, EnterMovesThroughTheEntryAndChecksTheBlanks)
{
    open([&](frmBuildAccount& f) {
        clickAtCentre(f.cmdAdd);
        pressKey(f.txtAccountCode1, Qt::Key_Return);
        EXPECT_EQ(shownMessages().value(0), "Account code is left blank.|!|Message");
        typeInto(f.txtAccountCode1, "110");
        pressKey(f.txtAccountCode1, Qt::Key_Return);
        settle();
        EXPECT_TRUE(f.txtAccount1->hasFocus());
        pressKey(f.txtAccount1, Qt::Key_Return);
        EXPECT_EQ(shownMessages().value(1), "Account name is left blank.|!|Message");
        QTest::keyClicks(f.txtAccount1, "lab");
        EXPECT_EQ(f.txtAccount1->text(), "LAB");
        pressKey(f.txtAccount1, Qt::Key_Return);
        EXPECT_TRUE(f.txtLife->hasFocus());
        // The letter is dropped as it is typed and the rest is kept, so "4a.5" becomes 4.5.
        QTest::keyClicks(f.txtLife, "4a.5");
        EXPECT_EQ(f.txtLife->text(), "4.5");
        pressKey(f.txtLife, Qt::Key_Return);
        EXPECT_TRUE(f.txtSalval->hasFocus());
        pressKey(f.txtSalval, Qt::Key_Return);
        EXPECT_TRUE(f.txtNote->hasFocus());
        pressKey(f.txtNote, Qt::Key_Return);
        EXPECT_TRUE(f.cmdSave->hasFocus());
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFACategory"), "2"); // Enter saves nothing
        // Escape closes the window like its close box; the entry is dropped.
        pressKey(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
    // The window object is a single instance that outlives its closing, so a mode left over from
    // the dropped entry would still be there at the next opening.
    EXPECT_EQ(frmBuildAccount::instance().AccountMode, "");
}

TEST_F(BuildAccountTest, TheMaintenanceButtonOpensItForAUserWithCodeNine)
{
    for (const char* code : { "9", "10" }) {
        // The user must hold exactly one access code in each round, so the code granted by the
        // fixture is removed as well.
        conn().execute("DELETE FROM access");
        conn().execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('E001', ?, '1')", { QString(code) });
        frmCodeLookUp& look = frmCodeLookUp::instance();
        look.Object = "1";
        look.Load_Account("");
        const bool mayOpen = QString(code) == "9";
        // The handler is registered before `showModal`, which does not return until the window
        // closes. `mayOpen` is captured by value. With code 10 the button is disabled and the
        // click has no effect, which the count at the end confirms.
        ui::seam::onModal("frmCodeLookUp", [mayOpen](QWidget* w) {
            auto* b = w->findChild<QPushButton*>("cmdMaintenance");
            EXPECT_EQ(b->isEnabled(), mayOpen);
            clickAtCentre(b);
        });
        look.showModal();
    }
    // Only the user holding code 9 reached the account window.
    EXPECT_EQ(ui::seam::modalsShown().count("frmBuildAccount"), 1);
}

} // namespace
