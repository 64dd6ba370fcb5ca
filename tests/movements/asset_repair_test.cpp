// The repair posting window: a save marks the asset under repair and writes
// one posted row in house or outside; the form prints it; a holder changed
// elsewhere, a second workstation or a failure halfway leaves nothing.
#include "assets/movements/frmAssetRepair.h"
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "foundation/openers.h"
#include "movements/movements_fixture.h"
#include "support/search_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace {

// Posts repairs through the window's own controls and checks the repair row, the asset's isRepair
// flag, the log and the printed forms. openRepair() registers a handler and calls the opener for
// asset P-1; the handler fills in the entry and presses Save, and the tables are read once the
// window is done. Reports are watched before the click that prints them, because saving also
// prints the form. Two tests play a second workstation by pointing gConn at another connection
// while a second window is built and saved, then putting it back.
class AssetRepairTest : public testsupport::MovementsTest {
protected:
    // The arguments describe P-1 as held by E1 in department 0203; canRepair decides whether a
    // repair may be entered. A failed ASSERT in here leaves this helper only, and the calling test
    // goes on.
    void openRepair(const std::function<void(frmAssetRepair&)>& drive, bool canRepair = true)
    {
        // Proves that the handler ran; an opener that returned true without showing the window
        // would otherwise skip the checks inside drive unnoticed.
        bool shown = false;
        ui::seam::onModal(QStringLiteral("frmAssetRepair"), [&](QWidget* w) {
            shown = true;
            drive(*static_cast<frmAssetRepair*>(w));
        });
        ASSERT_TRUE(openers::open(QStringLiteral("frmAssetRepair"),
                                  { { "FormType", "1" }, { "propNum", "P-1" }, { "DeptId", "0203" }, { "EmpID", "E1" },
                                    { "dept", "RADIOLOGY" }, { "Emp", "CRUZ, ANA" }, { "Remarks", "" },
                                    { "ItemName", "XRAY MACHINE" }, { "CanRepair", canRepair } }));
        ASSERT_TRUE(shown);
    }
    // The expected strings follow this column order. EmpTo stays empty in a repair, which shows as
    // two bars side by side.
    QStringList repairs()
    {
        return rowsOf("SELECT Serial, PropNum, DeptFrom, EmpFrom, DeptTo, EmpTo, MRNum, RepairType, Posted, Reason, "
                      "Remarks FROM tbFAAssetRepair ORDER BY Serial");
    }
    // LogID gives the order of writing, so comparing the list also proves that the save is logged
    // before the print.
    QStringList logs() { return rowsOf("SELECT Remarks FROM tbFaUserLogs ORDER BY LogID"); }
};

TEST_F(AssetRepairTest, OutsideRepairIsSavedMarkedAndPrinted)
{
    testsupport::ShownReport form;
    // Must come before Save, which prints the form by itself.
    watchReport(form, "asset_repair_form");
    openRepair([&](frmAssetRepair& f) {
        EXPECT_EQ(f.caption(), QStringLiteral("XRAY MACHINE"));
        EXPECT_EQ(f.txtSerial->text(), QStringLiteral("1"));
        EXPECT_TRUE(f.txtSerial->isReadOnly());
        EXPECT_TRUE(f.txtSourceDepartmentID->isReadOnly());
        EXPECT_TRUE(f.optRepairType[0]->isChecked());
        EXPECT_EQ(f.Label6->text(), QStringLiteral("Receiving Dept.:"));
        // No box that takes no input: the receiving employee is no part of a repair.
        EXPECT_FALSE(f.txtReceivingEmpID->isVisible());
        EXPECT_FALSE(f.txtReceivingEmp->isVisible());
        EXPECT_FALSE(f.cmdReceivingEmp->isVisible());
        testsupport::clickAtCentre(f.cmdSave);
        // The receiver is checked before the reason: both are empty here, yet this message
        // concerns the department. The message about the reason comes once a receiver is chosen.
        EXPECT_EQ(ui::seam::lastMessage()->text, QStringLiteral("No entry on Recieving Department."));
        // A department chosen in house stays when the type changes; the label follows the type.
        testsupport::answerNextPick(QStringLiteral("0301"), 2);
        testsupport::clickAtCentre(f.cmdReceivingDepartment);
        EXPECT_EQ(f.txtReceivingDepartment->text(), QStringLiteral("PHARMACY"));
        testsupport::clickAtCentre(f.optRepairType[1]);
        EXPECT_EQ(f.Label6->text(), QStringLiteral("Repairing Vendor"));
        // The type change leaves the department's code in place, so a vendor has to be picked to
        // replace it.
        EXPECT_EQ(f.txtReceivingDepartmentID->text(), QStringLiteral("0301"));
        testsupport::clickAtCentre(f.optRepairType[0]);
        // The label set by switching back has no colon, unlike the one the window opens with; both
        // are compared exactly.
        EXPECT_EQ(f.Label6->text(), QStringLiteral("Receiving Dept."));
        testsupport::clickAtCentre(f.optRepairType[1]);
        // With the outside type chosen, the same button picks from the vendors, so the answer is a
        // supplier's code.
        testsupport::answerNextPick(QStringLiteral("SUP1"), 2);
        testsupport::clickAtCentre(f.cmdReceivingDepartment);
        EXPECT_EQ(f.txtReceivingDepartment->text(), QStringLiteral("ACME MEDICAL"));
        testsupport::clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::lastMessage()->text, QStringLiteral("No entry on Reason of Transfer."));
        // The blanks show how the two fields differ: the reason is stored trimmed, as NO POWER,
        // while the remarks keep their leading blank.
        f.txtReason->setText(QStringLiteral("  NO POWER "));
        f.txtRemarks->setText(QStringLiteral(" SEND TO VENDOR"));
        picture(&f, "frmAssetRepair");
        testsupport::clickAtCentre(f.cmdSave);
    });
    EXPECT_TRUE(ui::seam::messageTexts().contains(QStringLiteral("Transaction Saved.")))
        << ui::seam::messageTexts().join("|").toStdString();
    // Serial 1 is also the MRNum; the vendor SUP1 goes into DeptTo, and the two ones after the
    // MRNum are the outside type and the posted mark.
    EXPECT_EQ(repairs(), (QStringList{ "1|P-1|0203|E1|SUP1||1|1|1|NO POWER| SEND TO VENDOR" }));
    EXPECT_EQ(valueOf("SELECT isRepair FROM tbFAAssetManager WHERE PropNum = 'P-1'"), "1");
    EXPECT_EQ(logs(), (QStringList{ "Saved Asset Repair : 1", "Printed Asset Repair : 1" }));
    ASSERT_TRUE(form.shown) << ui::seam::messageTexts().join("|").toStdString() << " modals "
                            << ui::seam::modalsShown().join("|").toStdString();
    EXPECT_EQ(form.caption, QStringLiteral("Asset Repair Form"));
    // The last two values are the property number and the serial, which pick the repair to print.
    EXPECT_EQ(form.values, (QStringList{ "ST. LUKE HOSPITAL", "12 Main Street", "P-1", "1" }));
    for (const char* s : { "EQUIPMENT REPAIR FORM", "Job Order (Outside)", "ACME MEDICAL", "XRAY MACHINE", "RADIOLOGY",
                           "CRUZ, ANA", "NO POWER", "SEND TO VENDOR", "08/10/2023" })
        EXPECT_TRUE(form.text.contains(QLatin1String(s))) << s << " in " << form.text.toStdString();
}

// Tab runs through the entry as it is laid out: the findings, the remarks,
// the repair type, the repairer.
TEST_F(AssetRepairTest, TabFollowsTheEntry)
{
    openRepair([&](frmAssetRepair& f) {
        // Eight stops are followed, starting after the date. The read-only serial is still a stop,
        // and each type button is one of its own.
        EXPECT_EQ(tabStops(f.dtTransferDate, 8),
                  (QStringList{ "txtSerial", "txtReason", "txtRemarks", "optRepairType_0", "optRepairType_1",
                                "txtReceivingDepartmentID", "txtReceivingDepartment", "cmdReceivingDepartment" }));
        f.Unload();
    });
}

TEST_F(AssetRepairTest, AHolderStoredWithBlanksCanBeSentToRepair)
{
    // The window is opened with department 0203 while the table holds it with a blank behind it.
    // The check for a changed holder must treat the two as equal, or this save would be refused.
    conn().execute("UPDATE tbFAAssetManager SET DeptID = '0203 ', FAStat = '0 ' WHERE PropNum = 'P-1'");
    openRepair([&](frmAssetRepair& f) {
        testsupport::answerNextPick(QStringLiteral("0301"), 2);
        testsupport::clickAtCentre(f.cmdReceivingDepartment);
        f.txtReason->setText(QStringLiteral("NO POWER"));
        testsupport::clickAtCentre(f.cmdSave);
    });
    EXPECT_TRUE(ui::seam::messageTexts().join("|").contains(QStringLiteral("Transaction Saved."))) << ui::seam::messageTexts().join("|").toStdString();
    EXPECT_EQ(valueOf("SELECT isRepair FROM tbFAAssetManager WHERE PropNum = 'P-1'"), "1");
}

TEST_F(AssetRepairTest, InHouseRepairShowsInTheHistoryAndReprints)
{
    // As text '9' sorts above '10', which would give 10 again; by number the next serial is 11.
    // The rows belong to asset X, so they count for the serial but must stay out of P-1's history.
    conn().execute("INSERT INTO tbFAAssetRepair (Serial, PropNum, Posted) VALUES ('9', 'X', 1), ('10', 'X', 1)");
    openRepair([&](frmAssetRepair& f) {
        EXPECT_EQ(f.txtSerial->text(), QStringLiteral("11"));
        // The code is set without a pick, so no name is filled in by the list; the reprint below
        // still shows PHARMACY.
        f.txtReceivingDepartmentID->setText(QStringLiteral("0301"));
        f.txtReason->setText(QStringLiteral("LOOSE CABLE"));
        testsupport::clickAtCentre(f.cmdSave);
    });
    // Type 0 is in house, where the outside repair stores 1. The MRNum again equals the serial.
    EXPECT_EQ(valueOf("SELECT RepairType || '|' || DeptTo || '|' || MRNum FROM tbFAAssetRepair WHERE PropNum = 'P-1'"),
              "0|0301|11");
    testsupport::ShownReport again, history;
    openRepair([&](frmAssetRepair& f) {
        // The heading and one repair. The check must stop here on a shorter grid, because row 1 is
        // read next.
        ASSERT_EQ(f.gridHist->Rows(), 2);
        EXPECT_EQ(f.gridHist->TextMatrix(1, 2), QStringLiteral("XRAY MACHINE"));
        EXPECT_EQ(f.gridHist->TextMatrix(1, 3), QStringLiteral("RADIOLOGY"));
        EXPECT_EQ(f.gridHist->TextMatrix(1, 6), QStringLiteral("08/10/2023"));
        EXPECT_EQ(f.gridHist->TextMatrix(1, 11), QStringLiteral("11"));
        // Print works on the selected row, so the row is set before the click.
        f.gridHist->setRow(1);
        watchReport(again, "asset_repair_reprint");
        testsupport::clickAtCentre(f.cmdPrint);
        watchReport(history, "asset_repair_history");
        testsupport::clickAtCentre(f.cmdPrintHistory);
        testsupport::clickAtCentre(f.cmdClose);
    });
    EXPECT_TRUE(again.text.contains("In House")) << again.text.toStdString();
    EXPECT_TRUE(again.text.contains("PHARMACY"));
    // The last two values are empty, and the report then says that it covers the whole history.
    EXPECT_EQ(history.values, (QStringList{ "ST. LUKE HOSPITAL", "12 Main Street", "P-1", "", "" }));
    EXPECT_TRUE(history.text.contains("LOOSE CABLE")) << history.text.toStdString();
    EXPECT_TRUE(history.text.contains("Whole history"));
    // The first two lines come from the first window, where saving also printed; the other two
    // come from the buttons of the second window.
    EXPECT_EQ(logs(), (QStringList{ "Saved Asset Repair : 11", "Printed Asset Repair : 11", "Re-printed Asset Repair : 11",
                                    "Printed Asset Repair History : Prop# P-1" }));
}

TEST_F(AssetRepairTest, WithoutTheRightTheEntryIsDisabledButTheHistoryWorks)
{
    // The row is written directly and has no receiver and no repair type; it must still be listed
    // and print.
    conn().execute("INSERT INTO tbFAAssetRepair (Serial, PropNum, DeptFrom, Reason, Posted, TransferDate) "
                   "VALUES ('4', 'P-1', '0203', 'OLD FAULT', 1, '2023-05-02')");
    testsupport::ShownReport again;
    openRepair(
        [&](frmAssetRepair& f) {
            EXPECT_TRUE(f.FraRepairDetailsEntry->isVisible());
            // The entry is shown but disabled as a group, while the history grid and its print
            // buttons stay usable.
            EXPECT_FALSE(f.FraRepairDetailsEntry->isEnabled());
            EXPECT_FALSE(f.cmdSave->isEnabled());
            EXPECT_TRUE(f.gridHist->isEnabled());
            ASSERT_EQ(f.gridHist->Rows(), 2);
            f.gridHist->setRow(1);
            watchReport(again, "asset_repair_reprint_old");
            testsupport::clickAtCentre(f.cmdPrint);
            EXPECT_TRUE(f.cmdPrintHistory->isEnabled());
            f.Unload();
        },
        false);
    EXPECT_TRUE(again.text.contains("OLD FAULT")) << again.text.toStdString();
    // Reprinting an old repair must not mark the asset.
    EXPECT_EQ(valueOf("SELECT isRepair FROM tbFAAssetManager WHERE PropNum = 'P-1'"), "0");
}

TEST_F(AssetRepairTest, OfTwoWorkstationsPostingOneAssetOnlyTheFirstPosts)
{
    // A connection of its own to the same database, so the two windows share stored data but no
    // session.
    auto other = database().openAnother();
    openRepair([&](frmAssetRepair& first) {
        first.txtReceivingDepartmentID->setText(QStringLiteral("0301"));
        first.txtReason->setText(QStringLiteral("FIRST"));
        // The second workstation (its own program, its own connection) posts the same asset.
        db::Connection* mine = gConn;
        // Must be switched before the second window is built, so that its reading and saving both
        // go through the other connection.
        gConn = other.get();
        {
            // Built directly, not through the opener, so the values that the opener takes as
            // arguments are set by hand.
            frmAssetRepair second;
            second.FormType = QStringLiteral("1");
            second.propNum = QStringLiteral("P-1");
            second.DeptId = QStringLiteral("0203");
            second.EmpID = QStringLiteral("E1");
            second.ItemName = QStringLiteral("XRAY MACHINE");
            ui::seam::onModal(QStringLiteral("frmAssetRepair"), [&](QWidget*) {
                // Both windows show the same serial, since opening a window reserves none.
                EXPECT_EQ(second.txtSerial->text(), first.txtSerial->text());
                second.txtReceivingDepartmentID->setText(QStringLiteral("0301"));
                second.txtReason->setText(QStringLiteral("SECOND"));
                testsupport::clickAtCentre(second.cmdSave);
            });
            second.showModal();
        }
        // The first window must save through its own connection again.
        gConn = mine;
        // Leaves out the second window's messages, so the last message below can only come from
        // the first save.
        ui::seam::clearMessages();
        testsupport::clickAtCentre(first.cmdSave);
        ASSERT_TRUE(ui::seam::lastMessage());
        // The refusal names the holder by department and employee, each with its code.
        EXPECT_TRUE(ui::seam::lastMessage()->text.contains(QStringLiteral("RADIOLOGY (0203) / CRUZ, ANA (E1)")))
            << ui::seam::lastMessage()->text.toStdString();
        // The refused entry stays on screen.
        EXPECT_EQ(first.txtReason->text(), QStringLiteral("FIRST"));
        first.Unload();
    });
    // The one row is the second workstation's; the refused save added none.
    EXPECT_EQ(rowsOf("SELECT Serial, Reason FROM tbFAAssetRepair"), (QStringList{ "1|SECOND" }));
}

TEST_F(AssetRepairTest, WindowsOpenedTogetherBothSaveUnderTheSerialsTheyDraw)
{
    // A different asset with another holder, so the two saves compete for the serial and not for
    // the asset.
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, ItemID, Posted, PropNum, DeptID, EmpID, FAStat, isRepair) "
                   "VALUES ('2', '100', 1, 'P-2', '0301', 'E2', '0', 0)");
    auto other = database().openAnother();
    testsupport::ShownReport form;
    openRepair([&](frmAssetRepair& first) {
        EXPECT_EQ(first.txtSerial->text(), QStringLiteral("1"));
        db::Connection* mine = gConn;
        gConn = other.get();
        {
            frmAssetRepair second;
            second.FormType = QStringLiteral("1");
            second.propNum = QStringLiteral("P-2");
            second.DeptId = QStringLiteral("0301");
            second.EmpID = QStringLiteral("E2");
            ui::seam::onModal(QStringLiteral("frmAssetRepair"), [&](QWidget*) {
                // The serial on screen is a preview. Both windows show 1, and the number is
                // settled at the save.
                EXPECT_EQ(second.txtSerial->text(), QStringLiteral("1"));
                second.txtReceivingDepartmentID->setText(QStringLiteral("0203"));
                second.txtReason->setText(QStringLiteral("SECOND"));
                testsupport::clickAtCentre(second.cmdSave);
            });
            second.showModal();
        }
        gConn = mine;
        first.txtReceivingDepartmentID->setText(QStringLiteral("0301"));
        first.txtReason->setText(QStringLiteral("FIRST"));
        watchReport(form, "asset_repair_second_serial");
        testsupport::clickAtCentre(first.cmdSave);
    });
    // P-2 was saved first and keeps 1; P-1 also showed 1 but is stored under 2, in Serial and
    // MRNum alike.
    EXPECT_EQ(rowsOf("SELECT Serial, PropNum, MRNum FROM tbFAAssetRepair ORDER BY Serial"),
              (QStringList{ "1|P-2|1", "2|P-1|2" }));
    // When the stored serial differs from the one shown, the message adds the new number; the
    // other saves show the first line alone.
    EXPECT_TRUE(ui::seam::messageTexts().contains(QStringLiteral("Transaction Saved.\nControl #: 2")))
        << ui::seam::messageTexts().join("|").toStdString();
    // The form must be printed with the serial drawn, not the one first shown. value() returns an
    // empty string for a short list, so a missing parameter fails the comparison without a crash.
    EXPECT_EQ(form.values.value(3), QStringLiteral("2"));
    EXPECT_TRUE(logs().contains(QStringLiteral("Saved Asset Repair : 2")));
}

TEST_F(AssetRepairTest, AFailureHalfwayLeavesNothingAndAFailedPrintKeepsTheSave)
{
    {
    // Makes the step that takes the serial fail. The surrounding block ends this object's life, so
    // that the second half can save normally.
    testsupport::FailingProcedure failing(QStringLiteral("spFA_TakeMovementSerial"), QStringLiteral("disk full"));
    openRepair([&](frmAssetRepair& f) {
        f.txtReceivingDepartmentID->setText(QStringLiteral("0301"));
        f.txtReason->setText(QStringLiteral("NO POWER"));
        testsupport::clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::lastMessage()->text, QStringLiteral("Error in saving asset repair details. - disk full"));
        // After a failed save the window stays open with the entry, so the test has to unload it.
        EXPECT_TRUE(f.isVisible());
        f.Unload();
    });
    // The flag, the repair row and the log line stand or fall together: with no serial, none of
    // the three may remain.
    EXPECT_EQ(valueOf("SELECT isRepair FROM tbFAAssetManager WHERE PropNum = 'P-1'"), "0");
    EXPECT_TRUE(repairs().isEmpty());
    EXPECT_TRUE(logs().isEmpty());
    }

    // The form cannot be printed: the repair stands and the window closes.
    QFile::remove(tempFolder() + "/Reports/AssetRepair.rpt");
    bool closed = false;
    openRepair([&](frmAssetRepair& f) {
        f.txtReceivingDepartmentID->setText(QStringLiteral("0301"));
        f.txtReason->setText(QStringLiteral("NO POWER"));
        testsupport::clickAtCentre(f.cmdSave);
        // Read straight after the click and without an Unload, so it shows that the save itself
        // closed the window.
        closed = !f.isVisible();
    });
    EXPECT_TRUE(closed);
    // Takes the last two messages, because the list still holds the error from the first half.
    // Their order shows that the save was reported before the print failed.
    EXPECT_EQ(ui::seam::messageTexts().mid(ui::seam::messageTexts().size() - 2),
              (QStringList{ "Transaction Saved.", "AssetRepair.rpt not exists. Please contact IT Department." }));
    // One row is left: the failed print did not undo the repair, and the first half added nothing.
    EXPECT_EQ(repairs().size(), 1);
}

} // namespace
