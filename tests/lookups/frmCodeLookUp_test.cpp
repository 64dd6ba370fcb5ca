/*
 * Runs the shared look-up window for its different kinds of list and checks what it shows, what it
 * searches for and what it hands back. Object names the kind, a loader fills grid1, and showModal
 * runs the handler registered with the modal seam, which plays the user while the window is up.
 * The choice is read afterwards from public fields of the single instance. That instance outlives
 * each opening, so a test has to close or unload it before the next one, and some tests pick a row
 * first to prove that a later opening starts without a choice.
 */
#include "foundation/globals.h"
#include "lookups/frmCodeLookUp.h"
#include "support/db_fixture.h"
#include "support/openers_stub.h"
#include "support/picklist_data.h"
#include "support/procedure_spy.h"
#include "support/qt_printers.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "ui/seam.h"
#include "ui/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

using namespace testsupport;

namespace {

class CodeLookUpTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the seeding uses its connection.
        DbTest::SetUp();
        seedPickListData(conn());
    }

    // Opens the look-up as its openers do: kind, title, the kind's loader with
    // the opener's text, then modally with `handler` driving it.
    static frmCodeLookUp& open(const QString& object, const std::function<void(frmCodeLookUp&)>& load,
                               const std::function<void(frmCodeLookUp&)>& handler)
    {
        frmCodeLookUp& f = frmCodeLookUp::instance();
        // The kind decides the columns and the search, so it is set before the loader runs.
        // Unloading empties it again, which is why each opening has to set it.
        f.Object = object;
        f.lblFormName->setText(QStringLiteral("Listing"));
        load(f);
        // Registered before showModal, which does not return until the window is closed. The
        // handler is copied into the lambda; f can be held by reference because the instance
        // outlives the call.
        ui::seam::onModal("frmCodeLookUp", [&f, handler](QWidget*) {
            settle(); // the window becomes active first, as it does on screen
            handler(f);
        });
        f.showModal();
        return f;
    }
};

TEST_F(CodeLookUpTest, OpenerTextFillsTheListWhileTheSearchBoxStaysEmpty)
{
    QStringList rows;
    // A start value that differs from the expected one shows that the handler really ran.
    QString box = "x";
    open("5", [](frmCodeLookUp& f) { f.Load_Employee(QStringLiteral("  SAN  ").trimmed()); },
         [&](frmCodeLookUp& f) {
             // Read while the window is open, since closing puts the list back to its empty
             // layout. Each row comes as its fields joined with a bar, name first and code second.
             rows = gridRows(f.grid1);
             box = f.txtSearch->text();
             clickAtCentre(f.cmdClose);
         });
    EXPECT_EQ(rows, QStringList({ "SANTOS, MARIA L|E002" }));
    EXPECT_EQ(box, "");
}

TEST_F(CodeLookUpTest, EveryChangeOfTheBoxSearchesAgainInUpperCase)
{
    ProcedureSpy spy("spFA_SearchEmployee");
    QStringList shown;
    open("5", [](frmCodeLookUp& f) { f.Load_Employee(""); },
         [&](frmCodeLookUp& f) {
             // Drops the search made while opening, so the list below holds the ones caused by
             // typing.
             spy.calls.clear();
             typeInto(f.txtSearch, "sa");
             EXPECT_EQ(f.txtSearch->text(), "SA");
             shown << gridRows(f.grid1).join(";");
             pressKey(f.txtSearch, Qt::Key_Backspace);
             pressKey(f.txtSearch, Qt::Key_Backspace);
             shown << QString::number(gridRows(f.grid1).size());
             typeInto(f.txtSearch, "o'");
             EXPECT_EQ(f.txtSearch->text(), "O'"); // searched as typed
             clickAtCentre(f.cmdClose);
         });
    // One search per key: S and SA while typing, S and the empty text for the two Backspaces, then
    // O and O'.
    EXPECT_EQ(spy.callTexts(), QStringList({ "S", "SA", "S", "", "O", "O'" }));
    EXPECT_EQ(shown[0], "SANTOS, MARIA L|E002");
    EXPECT_EQ(shown[1], "3"); // every active employee for an empty text
}

TEST_F(CodeLookUpTest, ClickingARowPicksItAndTheWindowUnloads)
{
    // The empty search lists three active employees under heading row 0, so row 3 is the last of
    // them.
    frmCodeLookUp& f = open("5", [](frmCodeLookUp& f) { f.Load_Employee(""); },
                            [](frmCodeLookUp& f) { clickRow(f.grid1, 3); });
    EXPECT_TRUE(f.Selected);
    EXPECT_EQ(f.SelectedDescription, "SANTOS, MARIA L");
    EXPECT_EQ(f.SelectedCode, "E002");
    EXPECT_EQ(f.Object, ""); // emptied on unload
    EXPECT_TRUE(f.SupplierFaxNum.isEmpty());
}

TEST_F(CodeLookUpTest, KeyboardPicksAndTheSearchBoxIgnoresEnter)
{
    QString second;
    frmCodeLookUp& f = open("5", [](frmCodeLookUp& f) { f.Load_Employee(""); },
                            [&second](frmCodeLookUp& f) {
                                EXPECT_EQ(f.grid1->Rows(), 4);
                                // Taking the expected code from the list itself keeps this test
                                // independent of the sort order. Column 1 holds the name and
                                // column 2 the code.
                                second = f.grid1->TextMatrix(2, 2);
                                pressKey(f.txtSearch, Qt::Key_Return);
                                EXPECT_TRUE(f.isVisible());
                                // Down goes to the first row, although loading three employees
                                // leaves row 3 as the current one.
                                pressKey(f.txtSearch, Qt::Key_Down);
                                EXPECT_TRUE(f.grid1->hasFocus());
                                EXPECT_EQ(f.grid1->Row(), 1);
                                pressKey(f.grid1, Qt::Key_Down);
                                // One more Down has moved from row 1 to row 2, so Enter must
                                // return the code saved above.
                                pressKey(f.grid1, Qt::Key_Return);
                            });
    EXPECT_TRUE(f.Selected);
    EXPECT_EQ(f.SelectedCode, second);
    EXPECT_FALSE(f.SelectedCode.isEmpty());
    // Closed, the list is back as laid out: the next opening shows no old rows.
    EXPECT_TRUE(f.grid1->TextMatrix(1, 2).isEmpty());
}

TEST_F(CodeLookUpTest, EscapeClosesWithNoChoiceFromTheBoxOrTheList)
{
    for (bool fromList : { false, true }) {
        // A real pick comes first, so that the empty choice checked below cannot simply be the
        // initial state.
        open("5", [](frmCodeLookUp& f) { f.Load_Employee(""); }, [](frmCodeLookUp& f) { clickRow(f.grid1, 1); });
        ASSERT_TRUE(frmCodeLookUp::instance().Selected);
        bool closed = false;
        frmCodeLookUp& f = open("5", [](frmCodeLookUp& f) { f.Load_Employee(""); }, [&](frmCodeLookUp& f) {
            if (fromList) {
                pressKey(f.txtSearch, Qt::Key_Down);
                pressKey(f.grid1, Qt::Key_Escape);
            } else {
                pressKey(f.txtSearch, Qt::Key_Escape);
            }
            // Must be read inside the handler: the seam closes a window that is left open, which
            // would hide an Escape that did nothing.
            closed = !f.isVisible();
        });
        EXPECT_TRUE(closed) << fromList;
        EXPECT_FALSE(f.Selected);
        EXPECT_TRUE(f.SelectedCode.isEmpty());
    }
}

TEST_F(CodeLookUpTest, ApostrophePercentAndUnderscoreAreSearchedLiterally)
{
    struct Case {
        QString typed;
        QStringList rows;
    };
    // As LIKE wildcards, the percent sign would match every name and the underscore any name with
    // at least one character; the expected empty row shows that neither acts as one.
    const QList<Case> cases{
        { "o'n", { "O'NEIL, ANNA|E004" } },
        { "%", { "|" } }, // no name holds a percent sign: one empty row
        { "_", { "|" } },
    };
    for (const Case& c : cases) {
        QStringList rows;
        open("5", [](frmCodeLookUp& f) { f.Load_Employee(""); }, [&](frmCodeLookUp& f) {
            typeInto(f.txtSearch, c.typed);
            rows = gridRows(f.grid1);
            clickAtCentre(f.cmdClose);
        });
        EXPECT_EQ(rows, c.rows) << c.typed.toStdString();
    }
}

TEST_F(CodeLookUpTest, CloseAndTheCloseBoxLeaveNoChoice)
{
    // Leaves a choice behind for the next opening to clear.
    open("5", [](frmCodeLookUp& f) { f.Load_Employee(""); }, [](frmCodeLookUp& f) { clickRow(f.grid1, 1); });
    ASSERT_TRUE(frmCodeLookUp::instance().Selected);
    frmCodeLookUp& f = open("5", [](frmCodeLookUp& f) { f.Load_Employee(""); }, [](frmCodeLookUp& f) { clickAtCentre(f.cmdClose); });
    EXPECT_FALSE(f.Selected);
    EXPECT_TRUE(f.SelectedCode.isEmpty());
    EXPECT_TRUE(f.SelectedDescription.isEmpty());
    // The seam closes a window its handler leaves open, as the close box does.
    open("5", [](frmCodeLookUp& f) { f.Load_Employee(""); }, [](frmCodeLookUp&) {});
    // f is still valid for this later opening, because open returns the same instance each time.
    EXPECT_FALSE(f.Selected);
}

TEST_F(CodeLookUpTest, LoadersFillTheirKindsColumns)
{
    // One loader call with the rows it must leave in the grid.
    struct Case {
        QString object;
        std::function<void(frmCodeLookUp&)> load;
        QStringList rows;
        // In the cases with several rows this is the last row written, except for kinds 11 and 12,
        // which stay on row 1. A single row or an empty result also gives 1.
        int currentRow;
    };
    // The padded code and the leading spaces in the name show that the two are treated
    // differently; the spaces also sort this category first.
    conn().execute("INSERT INTO tbFACategory (CategoryID, Category, Life) VALUES ('103  ', '  SPACED', 3)");
    conn().execute("INSERT INTO tbFABudgetClass (BudgetClassID, BudgetClass) VALUES ('B1', 'GENERAL FUND')");
    // The search text does not mean the same for each kind: "pump" finds an item name in kind 9,
    // "JO" an order number in kind 10 and "d02" a department code in kind 15, whatever its case.
    // Kind 12 lists all its rows even for "XYZ".
    const QList<Case> cases{
        { "1", [](frmCodeLookUp& f) { f.Load_Account(""); },
          { "  SPACED|103", "FURNITURE|102", "MEDICAL EQUIPMENT|101" }, 3 }, // the code trimmed, the name as it is
        { "2", [](frmCodeLookUp& f) { f.Load_MajorCategory("1", "101", ""); }, { "IMAGING|00001|" }, 1 },
        { "3", [](frmCodeLookUp& f) { f.Load_Supplier(""); },
          { "ACME MEDICAL|SUP1|1 MAIN ST|QUEZON|METRO|555-1|555-2|R|1", "BETA TRADING|SUP2||||||M|A" }, 2 },
        { "4", [](frmCodeLookUp& f) { f.Load_UOM(""); }, { "BOX|2", "OLD PACK|3", "UNIT|1" }, 3 },
        { "5", [](frmCodeLookUp& f) { f.Load_Employee("E004"); }, { "O'NEIL, ANNA|E004" }, 1 },
        { "6", [](frmCodeLookUp& f) { f.Load_Department(""); }, { "NURSING|D03", "PHARMACY|D02", "RADIOLOGY|D01" }, 3 },
        { "7", [](frmCodeLookUp& f) { f.Load_Item("B"); }, { "BALLPEN|INV2", "BOND PAPER|INV1" }, 2 },
        { "8", [](frmCodeLookUp& f) { f.Load_BudgetClass(""); }, { "GENERAL FUND|B1" }, 1 },
        { "11", [](frmCodeLookUp& f) { f.Load_FAUser(""); }, { "Dela Cruz, Juan M|E001", "O'Neil, Anna|E004" }, 1 },
        { "13", [](frmCodeLookUp& f) { f.Load_MasterItem(""); }, { "MONITOR|4", "SYRINGE PUMP|2", "X-RAY MACHINE|1" }, 3 },
        { "14", [](frmCodeLookUp& f) { f.Load_MasterDepartment("PH"); }, { "PHARMACY|D02" }, 1 },
        { "9", [](frmCodeLookUp& f) { f.Load_RIVNum(""); }, { "X-RAY MACHINE|PRS-1", "SYRINGE PUMP|PRS-1" }, 2 },
        { "9", [](frmCodeLookUp& f) { f.Load_RIVNum("pump"); }, { "SYRINGE PUMP|PRS-1" }, 1 },
        { "10", [](frmCodeLookUp& f) { f.Load_PONum("JO"); }, { "X-RAY MACHINE|JO-1|1" }, 1 },
        { "10", [](frmCodeLookUp& f) { f.Load_PONum(""); }, { "X-RAY MACHINE|JO-1|1", "SYRINGE PUMP|PO-1|2" }, 2 },
        { "12", [](frmCodeLookUp& f) { f.Load_FAStatus("XYZ"); }, { "ACTIVE|1", "INACTIVE|2" }, 1 },
        { "15", [](frmCodeLookUp& f) { f.Load_PDepartment(""); }, { "NURSING|D03", "PHARMACY|D02", "RADIOLOGY|D01" }, 3 },
        { "15", [](frmCodeLookUp& f) { f.Load_PDepartment("d02"); }, { "PHARMACY|D02" }, 1 },
        { "15", [](frmCodeLookUp& f) { f.Load_PDepartment("nosuch"); }, { "|" }, 1 },
    };
    for (const Case& c : cases) {
        // Kinds 9, 10 and 15 occur more than once, so the expected rows are added to tell their
        // cases apart.
        SCOPED_TRACE(c.object.toStdString() + " " + c.rows.join(";").toStdString());
        QStringList rows;
        int row = 0;
        frmCodeLookUp& f = frmCodeLookUp::instance();
        f.Object = c.object;
        // Loading the window can already run a search of its own, so the loader under test comes
        // after it and has the last word on the rows.
        f.ensureLoaded();
        c.load(f);
        rows = gridRows(f.grid1);
        row = f.grid1->Row();
        // Rows and current row are read before this, because unloading resets the grid; the next
        // kind then starts from a fresh layout.
        f.Unload();
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(row, c.currentRow);
    }
    // A loader that failed would have shown a message, even if its rows happened to match.
    EXPECT_TRUE(ui::seam::messages().isEmpty()) << ui::seam::messageTexts().join("\n").toStdString();
}

TEST_F(CodeLookUpTest, SupplierPickFillsTheAddressBlock)
{
    // Going by its effect, cmdCancel takes the current row as the choice, while cmdClose leaves
    // without one. The search for ACME gives one row, which is therefore the current one.
    frmCodeLookUp& f = open("3", [](frmCodeLookUp& f) { f.Load_Supplier("ACME"); },
                            [](frmCodeLookUp& f) { clickAtCentre(f.cmdCancel); });
    EXPECT_TRUE(f.Selected);
    EXPECT_EQ(f.SelectedCode, "SUP1");
    EXPECT_EQ(f.SelectedDescription, "ACME MEDICAL");
    // These seven values match columns 3 to 9 of the supplier row, which the window loads but
    // keeps hidden.
    EXPECT_EQ(QStringList({ f.SupplierAddress1, f.SupplierAddress2, f.SupplierAddress3, f.SupplierTelNum, f.SupplierFaxNum,
                            f.SupplierType, f.SupplierStatus }),
              QStringList({ "1 MAIN ST", "QUEZON", "METRO", "555-1", "555-2", "R", "1" }));
    // Another kind's pick leaves them empty.
    open("6", [](frmCodeLookUp& f) { f.Load_Department(""); }, [](frmCodeLookUp& f) { clickAtCentre(f.cmdCancel); });
    EXPECT_TRUE(f.SupplierFaxNum.isEmpty());
    EXPECT_TRUE(f.SupplierAddress1.isEmpty());
}

TEST_F(CodeLookUpTest, MajorCategoriesByModeAndByTheSearchBox)
{
    ProcedureSpy spy("spFA_SearchBuildAccountMajorCategory");
    open("2",
         [](frmCodeLookUp& f) {
             // Set before loading, because the search made on load already passes this account
             // code.
             f.AccountCode = "101";
             f.ensureLoaded();
             // Hidden after loading, since loading sets the button's visibility by kind; showing
             // the window must not bring it back.
             f.cmdMaintenance->hide(); // the major-category window hides it
             f.Load_MajorCategory("1", "101", "IMA");
         },
         [&](frmCodeLookUp& f) {
             EXPECT_FALSE(f.cmdMaintenance->isVisible());
             typeInto(f.txtSearch, "i");
             clickAtCentre(f.cmdClose);
         });
    // The load searches with mode 2 and no text. The opener's call, whose first argument is "1",
    // arrives as mode 3 with its text, and typing in the box goes back to mode 2.
    EXPECT_EQ(spy.callTexts(), QStringList({ "2|101|", "3|101|IMA", "2|101|I" }));
}

TEST_F(CodeLookUpTest, EmptyResultAfterRowsLeavesOneEmptyRow)
{
    frmCodeLookUp& f = frmCodeLookUp::instance();
    f.Object = "5";
    f.Load_Employee("");
    EXPECT_EQ(f.grid1->Rows(), 4);
    EXPECT_EQ(f.grid1->Row(), 3); // the last row written
    f.Load_Employee("NOBODY");
    // The grid shrinks to the heading and one blank row, so no row of the earlier result is left
    // to be picked.
    EXPECT_EQ(f.grid1->Rows(), 2);
    EXPECT_EQ(gridRows(f.grid1), QStringList({ "|" }));
    f.Unload();
}

TEST_F(CodeLookUpTest, FormatAndMaintenanceButtonByKind)
{
    // What loading alone must set up for a kind, before any row is chosen.
    struct Case {
        QString object;
        QStringList headings;
        int width1, width2;
        bool maintenance;
    };
    const QList<Case> cases{
        { "1", { "Account Name ", "Code " }, 6000, 1500, true },
        { "3", { "Supplier ", "Code ", "Address1 ", "Address2 ", "Address3 ", "Tel ", "Fax ", "Type ", "Status" }, 6200, 1500, true },
        { "5", { "Employee ", "Employee ID" }, 6200, 1500, false },
        { "6", { "Department ", "Department ID" }, 5500, 2000, false },
        { "10", { "Item Name", "PO # ", "Item Code" }, 6200, 1500, false },
        { "13", { "Item Name", "Item Code" }, 6200, 1500, true },
        { "15", { "Parent Department", "Parent Deparment Id" }, 5500, 2000, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object.toStdString());
        frmCodeLookUp& f = frmCodeLookUp::instance();
        f.Object = c.object;
        f.ensureLoaded();
        EXPECT_EQ(gridHeadings(f.grid1), c.headings);
        // Column 0 is not shown, so the expected headings start with column 1.
        EXPECT_TRUE(f.grid1->isColumnHidden(0));
        // The width may differ by up to 20 either way, so 6200 accepts 6180 to 6220.
        EXPECT_NEAR(f.grid1->ColWidth(1), c.width1, 20);
        EXPECT_NEAR(f.grid1->ColWidth(2), c.width2, 20);
        // Further columns carry data for the pick, such as the supplier's address or the item code
        // of an order, but the user sees just the first two.
        for (int col = 3; col < f.grid1->Cols(); ++col)
            EXPECT_TRUE(f.grid1->isColumnHidden(col)) << col;
        // The window is not on screen here, so isVisible would be false for any child; isVisibleTo
        // asks whether the button would show together with the window.
        EXPECT_EQ(f.cmdMaintenance->isVisibleTo(&f), c.maintenance);
        f.Unload();
    }
}

TEST_F(CodeLookUpTest, MaintenanceButtonOpensTheKindsMasterFileModally)
{
    // The rights are looked up for this employee, so the code and the access rows must be in place
    // before the window loads.
    gEmployeeCode = "E001";
    for (const char* code : { "8", "9", "12" })
        conn().execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('E001', ?, '1')", { QString::fromLatin1(code) });
    QStringList opened;
    // The stub answers for the master-file window and notes that it was asked for, so no real
    // window opens.
    OpenerStub account("frmBuildAccount", [&](const QVariantMap&) { opened << "frmBuildAccount"; });
    OpenerStub item("frmBuildItem", [&](const QVariantMap&) { opened << "frmBuildItem"; });
    for (const QString& object : { QStringLiteral("1"), QStringLiteral("13") }) {
        frmCodeLookUp& f = frmCodeLookUp::instance();
        f.Object = object;
        f.ensureLoaded();
        ui::seam::onModal("frmCodeLookUp", [&f](QWidget*) {
            clickAtCentre(f.cmdMaintenance);
            // Back from the master file, the look-up must still be open, with row 1 current.
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.grid1->Row(), 1);
            clickAtCentre(f.cmdClose);
        });
        f.showModal();
    }
    EXPECT_EQ(opened, QStringList({ "frmBuildAccount", "frmBuildItem" }));

    // Opened from the very master-file window it would open, it opens nothing more.
    {
        QWidget supplierWindow;
        // The open window is recognised by its object name, so a plain widget with that name is
        // enough. The block destroys it, and with it the condition, before the next step.
        supplierWindow.setObjectName("frmBuildSupplier");
        supplierWindow.show();
        QStringList again;
        OpenerStub supplier("frmBuildSupplier", [&](const QVariantMap&) { again << "frmBuildSupplier"; });
        frmCodeLookUp& f = frmCodeLookUp::instance();
        f.Object = "3";
        f.ensureLoaded();
        ui::seam::onModal("frmCodeLookUp", [&f](QWidget*) {
            clickAtCentre(f.cmdMaintenance);
            clickAtCentre(f.cmdClose);
        });
        f.showModal();
        EXPECT_TRUE(again.isEmpty());
    }

    // Without the access code the button is there but disabled.
    conn().execute("DELETE FROM access WHERE AccessID = '9'");
    {
        // The access row was deleted before this load, which is when the button's state is set.
        // Losing code 9 alone disables it for kind 1.
        frmCodeLookUp& f = frmCodeLookUp::instance();
        f.Object = "1";
        f.ensureLoaded();
        EXPECT_TRUE(f.cmdMaintenance->isVisibleTo(&f));
        EXPECT_FALSE(f.cmdMaintenance->isEnabled());
        f.Unload();
    }

    // Without a master-file window the button does nothing.
    OpenerStub none("frmBuildSupplier", nullptr);
    frmCodeLookUp& f = frmCodeLookUp::instance();
    f.Object = "3";
    f.ensureLoaded();
    ui::seam::onModal("frmCodeLookUp", [&f](QWidget*) {
        clickAtCentre(f.cmdMaintenance);
        // Checked before cmdClose is clicked, to show that the button without a target has not
        // closed the look-up.
        EXPECT_TRUE(f.isVisible());
        clickAtCentre(f.cmdClose);
    });
    f.showModal();
}

TEST_F(CodeLookUpTest, ListThatCannotBeReadLeavesTheWindowUsable)
{
    // Dropped before loading, so the window's own first search is the one that fails.
    conn().execute("DROP TABLE tbFAStatus");
    frmCodeLookUp& f = frmCodeLookUp::instance();
    f.Object = "12";
    f.ensureLoaded();
    // The failure ends as one critical message and does not escape from ensureLoaded; the grid
    // keeps its heading and one blank row.
    EXPECT_EQ(ui::seam::messages().size(), 1);
    EXPECT_EQ(ui::seam::messages().first().icon, ui::vbCritical);
    EXPECT_EQ(f.grid1->Rows(), 2);
    f.Unload();
}

TEST_F(CodeLookUpTest, PictureOfTheWindow)
{
    // When the variable is not set, the test just opens and closes the window.
    const QString out = qEnvironmentVariable("RA_PICTURES");
    open("15", [](frmCodeLookUp& f) { f.Load_PDepartment(""); },
         [&](frmCodeLookUp& f) {
             // Replaces the general title set by open, so the picture shows one that suits this
             // kind.
             f.lblFormName->setText("Departments Listing");
             if (!out.isEmpty()) {
                 EXPECT_TRUE(savePicture(&f, out + "/frmCodeLookUp.png"));
             }
             clickAtCentre(f.cmdClose);
         });
}

} // namespace
