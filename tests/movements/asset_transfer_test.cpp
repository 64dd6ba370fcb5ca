// The transfer records' serials and the transfer posting window: a save moves
// the asset and writes one posted row; a holder changed elsewhere refuses it.
#include "assets/movements/frmAssetTransfer.h"
#include "assets/movements/movements_data.h"
#include "controls/flexgrid.h"
#include "foundation/openers.h"
#include "movements/movements_fixture.h"
#include "support/search_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Opens the transfer window on asset P-1, held by E1 of department 0203, and enters a standard
// transfer to E2 of department 0301. Tests vary the opening arguments through `more` and change
// single boxes after fill().
class AssetTransferTest : public testsupport::MovementsTest {
protected:
    void openTransfer(const std::function<void(frmAssetTransfer&)>& drive, const QVariantMap& more = {})
    {
        // Set inside the handler and checked at the end. Without it, a window that never appeared
        // would let all the checks in `drive` be skipped in silence.
        bool shown = false;
        ui::seam::onModal(QStringLiteral("frmAssetTransfer"), [&](QWidget* w) {
            shown = true;
            drive(*static_cast<frmAssetTransfer*>(w));
        });
        // These arguments are the holder as the caller last saw it. The save compares them with
        // the register, which is why tests can change the register behind the open window. Form
        // type "1" adds a new transfer.
        QVariantMap args{ { "FormType", "1" }, { "propNum", "P-1" }, { "DeptId", "0203" }, { "EmpID", "E1" },
                          { "dept", "RADIOLOGY" }, { "Emp", "CRUZ, ANA" }, { "ItemName", "XRAY MACHINE" } };
        // Values in `more` replace defaults with the same key: passing FormType "2" turns the new
        // entry into an edit, and Serial is simply added.
        args.insert(more);
        ASSERT_TRUE(openers::open(QStringLiteral("frmAssetTransfer"), args));
        ASSERT_TRUE(shown);
    }

    // Enters codes only. The names on the printed form, such as the department name for 0301, have
    // to be looked up by the code under test.
    static void fill(frmAssetTransfer& f)
    {
        f.txtReceivingDepartmentID->setText(QStringLiteral("0301"));
        f.txtRecipientID->setText(QStringLiteral("E2"));
        f.txtReason->setText(QStringLiteral("REASSIGNED"));
    }
};

TEST_F(AssetTransferTest, SerialsAreWholeNumbersPlusOne)
{
    struct Case { QStringList serials; QString next; };
    // No rows give 1, and A1 is no number and is ignored, which also gives 1. 9 and 10 give 11,
    // where a comparison as text would take 9 as the largest and give 10. 2147483647 gives
    // 2147483648, one past the range of a 32-bit integer.
    const QList<Case> cases{ { {}, "1" }, { { "A1" }, "1" }, { { "9", "10" }, "11" }, { { "2147483647" }, "2147483648" } };
    for (const Case& c : cases) {
        // Each case starts from an empty table, or the larger serials of an earlier case would
        // decide the result.
        conn().execute(QStringLiteral("DELETE FROM tbFAAssetTransfer"));
        for (const QString& s : c.serials)
            conn().execute(QStringLiteral("INSERT INTO tbFAAssetTransfer (Serial, PropNum) VALUES (?, 'X')"), { s });
        EXPECT_EQ(movements::nextSerial(conn(), movements::kTransfers), c.next) << c.serials.join(',').toStdString();
    }
    // Starts from the 2147483647 row the last case left. No transfer is inserted between the two
    // calls, yet the second number is one higher, so takeSerial uses a number up where nextSerial
    // only tells what comes next.
    db::Transaction t(conn());
    EXPECT_EQ(movements::takeSerial(conn(), movements::kTransfers), QStringLiteral("2147483648"));
    EXPECT_EQ(movements::takeSerial(conn(), movements::kTransfers), QStringLiteral("2147483649"));
    t.commit();
}

TEST_F(AssetTransferTest, SaveMovesTheAssetAndWritesOnePostedRow)
{
    // Set up before the window opens, because the save itself prints the form and the watcher must
    // already be in place.
    testsupport::ShownReport form;
    watchReport(form, "asset_transfer_form");
    openTransfer([&](frmAssetTransfer& f) {
        EXPECT_EQ(f.txtSerial->text(), QStringLiteral("1"));
        EXPECT_TRUE(f.txtSourceEmpID->isReadOnly());
        EXPECT_TRUE(f.txtSerial->isReadOnly());
        // The first save is tried with the entry still blank; the receiving department is the
        // first thing it asks for.
        testsupport::clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::lastMessage()->text, QStringLiteral("No entry on Receiving Department."));
        fill(f);
        picture(&f, "frmAssetTransfer");
        testsupport::clickAtCentre(f.cmdSave);
    });
    // The whole message list is searched because printing follows the save, so this need not be
    // the last message.
    EXPECT_TRUE(ui::seam::messageTexts().contains(QStringLiteral("Transaction Saved."))) << ui::seam::messageTexts().join("|").toStdString();
    ASSERT_TRUE(form.shown) << ui::seam::messageTexts().join("|").toStdString();
    EXPECT_EQ(form.caption, QStringLiteral("Asset Transfer Form"));
    EXPECT_EQ(form.values, (QStringList{ "ST. LUKE HOSPITAL", "12 Main Street", "E2", "08/10/2023", "P-1", "1" }));
    for (const char* s : { "TRANSFER OF ACCOUNTABILITY", "XRAY MACHINE", "RADIOLOGY", "CRUZ, ANA",
                           "PHARMACY", "REYES, BEN", "REASSIGNED" })
        EXPECT_TRUE(form.text.contains(QLatin1String(s))) << s << " in " << form.text.toStdString();
    EXPECT_FALSE(form.text.contains("CANCELLED"));
    db::Recordset a = conn().query(QStringLiteral("SELECT DeptID, EmpID, SectionID FROM tbFAAssetManager WHERE PropNum = 'P-1'"));
    EXPECT_EQ(a.field("DeptID").text(), QStringLiteral("0301"));
    EXPECT_EQ(a.field("EmpID").text(), QStringLiteral("E2"));
    // fill() names no section, so the asset's old section is emptied. Keeping it would leave the
    // asset in a section of the department it has left.
    EXPECT_EQ(a.field("SectionID").text(), QString());
    db::Recordset t = conn().query(QStringLiteral("SELECT Serial, MRNum, DeptFrom, EmpFrom, posted FROM tbFAAssetTransfer"));
    // One save has to give exactly one row; the fields read below belong to it.
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.field("Serial").text(), QStringLiteral("1"));
    EXPECT_EQ(t.field("MRNum").text(), QStringLiteral("1"));
    EXPECT_EQ(t.field("EmpFrom").text(), QStringLiteral("E1"));
    // The history shows it; cancelling twice keeps the first cancellation.
    openTransfer([&](frmAssetTransfer& f) {
        ASSERT_EQ(f.gridHist->Rows(), 2);
        EXPECT_EQ(f.gridHist->TextMatrix(1, 6), QStringLiteral("REYES, BEN"));
        // Cancel and reprint below act on the selected history row, so a row must be chosen first.
        f.gridHist->setRow(1);
        testsupport::ShownReport history;
        watchReport(history, "asset_transfer_history");
        testsupport::clickAtCentre(f.cmdPrintHistory);
        EXPECT_EQ(history.values, (QStringList{ "ST. LUKE HOSPITAL", "12 Main Street", "P-1", "", "" }));
        EXPECT_TRUE(history.text.contains("Whole history")) << history.text.toStdString();
        EXPECT_TRUE(history.text.contains("REASSIGNED"));
        // Three replies serve two cancels: Yes and OK for the first question and its notice, then
        // Yes for the second question.
        ui::seam::answers({ ui::vbYes, ui::vbOK, ui::vbYes });
        testsupport::clickAtCentre(f.cpvCancel);
        EXPECT_EQ(ui::seam::lastMessage()->text, QStringLiteral("Cancelled."));
        testsupport::clickAtCentre(f.cpvCancel);
        // The text after "on " is the time of the first cancellation, which the test leaves open.
        EXPECT_TRUE(ui::seam::lastMessage()->text.startsWith(QStringLiteral("This transfer was already cancelled by U1 on ")))
            << ui::seam::lastMessage()->text.toStdString();
        // The reprint of a cancelled transfer says so.
        testsupport::ShownReport again;
        watchReport(again, "asset_transfer_cancelled");
        testsupport::clickAtCentre(f.cmdPrint);
        EXPECT_TRUE(again.text.contains("CANCELLED")) << again.text.toStdString();
        f.Unload();
    });
    // The refused second cancel has left the user of the first one in place.
    EXPECT_EQ(valueOf("SELECT CancelledBy FROM tbFAAssetTransfer"), "U1");
}

// The form shows the section the asset leaves beside the one it goes to.
TEST_F(AssetTransferTest, TheFormShowsTheSectionTheAssetLeaves)
{
    // Puts the asset in a known section, so that the section it leaves has a value to record.
    conn().execute("UPDATE tbFAAssetManager SET SectionID = 'S9' WHERE PropNum = 'P-1'");
    testsupport::ShownReport form;
    watchReport(form, "asset_transfer_form_sections");
    openTransfer([&](frmAssetTransfer& f) {
        fill(f);
        testsupport::clickAtCentre(f.cmdSave);
    });
    ASSERT_TRUE(form.shown) << ui::seam::messageTexts().join("|").toStdString();
    // In SQL, joining null to a text gives null, so both columns go through COALESCE. The result
    // S9 followed by nothing means that the old section was recorded and no new one was chosen.
    EXPECT_EQ(valueOf("SELECT COALESCE(SectionFrom, '') || '|' || COALESCE(SectionID, '') FROM tbFAAssetTransfer"), "S9|");
    // The form prints the name that belongs to S9, not the code.
    EXPECT_TRUE(form.text.contains("Section:|X-RAY ROOM")) << form.text.toStdString();
}

// Tab runs through the entry as it is laid out, then to Save.
TEST_F(AssetTransferTest, TabFollowsTheEntry)
{
    openTransfer([&](frmAssetTransfer& f) {
        // Lists the nine stops that follow the department button. The read-only serial box is
        // still one of them, so making a box read-only does not take it out of the order.
        EXPECT_EQ(tabStops(f.cmdReceivingDepartment, 9),
                  (QStringList{ "txtSectionID", "txtSectionName", "cmdSection", "txtRecipientID", "txtRecipient",
                                "cmdRecipient", "txtReason", "txtSerial", "dtTransferDate" }));
        f.Unload();
    });
}

TEST_F(AssetTransferTest, AHolderStoredWithBlanksIsTheOneTheBrowserShows)
{
    // The register keeps the codes with trailing blanks; the browser shows them trimmed.
    conn().execute("UPDATE tbFAAssetManager SET PropNum = 'P-1 ', DeptID = '0203 ', EmpID = 'E1  ', SectionID = 'S9 ' "
                   "WHERE PropNum = 'P-1'");
    // The window gets the trimmed codes P-1, 0203 and E1, while the register now holds them
    // padded. A plain comparison would either not find the asset or take the padding for a change
    // of holder and refuse the save.
    openTransfer([&](frmAssetTransfer& f) {
        fill(f);
        testsupport::clickAtCentre(f.cmdSave);
    });
    EXPECT_TRUE(ui::seam::messageTexts().contains(QStringLiteral("Transaction Saved."))) << ui::seam::messageTexts().join("|").toStdString();
    // The number is trimmed in the condition because the register may still hold it with its
    // blank.
    EXPECT_EQ(rowsOf("SELECT DeptID, EmpID FROM tbFAAssetManager WHERE TRIM(PropNum) = 'P-1'"), QStringList{ "0301|E2" });
    // The transfer row stores the number without the blank, so an exact comparison finds it.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetTransfer WHERE PropNum = 'P-1'"), "1");
}

// A form type other than "1" rewrites the transfer `Serial` instead of adding one.
TEST_F(AssetTransferTest, AnEditRewritesItsTransferAndAddsNone)
{
    // Creates transfer 1, which moves the asset to 0301 and E2. The edits below start from that
    // state.
    openTransfer([&](frmAssetTransfer& f) {
        fill(f);
        testsupport::clickAtCentre(f.cmdSave);
    });
    ASSERT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetTransfer"), "1");
    ui::seam::reset();
    // A transfer the asset does not have: nothing changes.
    openTransfer(
        [&](frmAssetTransfer& f) {
            fill(f);
            f.txtRecipientID->setText(QStringLiteral("E1"));
            testsupport::clickAtCentre(f.cmdSave);
            // Serial 99 does not exist. The edit is refused as a whole and does not turn into a
            // new transfer.
            EXPECT_EQ(ui::seam::lastMessage()->text, "Transfer 99 of this asset was not found; nothing was saved.");
            f.Unload();
        },
        { { "FormType", "2" }, { "Serial", "99" } });
    // The holder is still the one from the first transfer, though the refused edit had named E1.
    EXPECT_EQ(rowsOf("SELECT DeptID, EmpID FROM tbFAAssetManager WHERE PropNum = 'P-1'"), QStringList{ "0301|E2" });
    // Starts from an empty message list again, so the "Transaction Saved." found below can only
    // come from this edit.
    ui::seam::reset();
    openTransfer(
        [&](frmAssetTransfer& f) {
            fill(f);
            f.txtRecipientID->setText(QStringLiteral("E1"));
            f.txtReason->setText(QStringLiteral("CORRECTED: SAME WARD"));
            testsupport::clickAtCentre(f.cmdSave);
        },
        { { "FormType", "2" }, { "Serial", "1" } });
    EXPECT_TRUE(ui::seam::messageTexts().contains("Transaction Saved.")) << ui::seam::messageTexts().join("|").toStdString();
    // The query has no condition, so a second row would show. Serial 1 is kept while officer and
    // reason are the new ones.
    EXPECT_EQ(rowsOf("SELECT Serial, DeptTo, EmpTo, Reason, posted FROM tbFAAssetTransfer"),
              QStringList{ "1|0301|E1|CORRECTED: SAME WARD|1" });
    // An edit moves the asset too, not only the transfer's row: the holder goes from E2 to E1.
    EXPECT_EQ(rowsOf("SELECT DeptID, EmpID FROM tbFAAssetManager WHERE PropNum = 'P-1'"), QStringList{ "0301|E1" });
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFaUserLogs WHERE Remarks = 'Edited Asset Transfer : 1'"), "1");
}

TEST_F(AssetTransferTest, AHolderChangedElsewhereRefusesTheSave)
{
    openTransfer([&](frmAssetTransfer& f) {
        fill(f);
        auto other = database().openAnother();
        // The change comes after the window has opened and before its save. Only the officer
        // differs and the department is still 0203, so comparing departments alone would let the
        // save through.
        other->execute(QStringLiteral("UPDATE tbFAAssetManager SET EmpID = 'E2' WHERE PropNum = 'P-1'"));
        testsupport::clickAtCentre(f.cmdSave);
        EXPECT_TRUE(ui::seam::lastMessage()->text.contains(QStringLiteral("REYES, BEN (E2)")));
        // The entry stays in the boxes after the refusal, so the user need not type it again.
        EXPECT_EQ(f.txtReason->text(), QStringLiteral("REASSIGNED"));
        f.Unload();
    });
    EXPECT_EQ(conn().query(QStringLiteral("SELECT Serial FROM tbFAAssetTransfer")).recordCount(), 0);
}

TEST_F(AssetTransferTest, TheLookUpsFillTheOfficerDepartmentAndSection)
{
    conn().execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, EmployeeStatusCode) VALUES ('E3', 'LIM', 'CY', '1')");
    // With "0" in this setting the section list is offered; the end of the test sets "1" and gets
    // none.
    gSetting16Value = QStringLiteral("0");
    openTransfer([&](frmAssetTransfer& f) {
        // The receiving officer brings the officer's own department.
        testsupport::answerNextPick(QStringLiteral("E2"), 2);
        testsupport::clickAtCentre(f.cmdRecipient);
        EXPECT_EQ(f.txtRecipient->text(), QStringLiteral("REYES, BEN"));
        EXPECT_EQ(f.txtReceivingDepartmentID->text() + "|" + f.txtReceivingDepartment->text(), QStringLiteral("0301|PHARMACY"));
        // An officer without a department empties it; no choice empties both.
        testsupport::answerNextPick(QStringLiteral("E3"), 2);
        testsupport::clickAtCentre(f.cmdRecipient);
        // The 0301 of the officer chosen before must not stay beside E3, who has no department.
        EXPECT_TRUE(f.txtReceivingDepartmentID->text().isEmpty());
        testsupport::answerNextPick(QString());
        testsupport::clickAtCentre(f.cmdRecipient);
        EXPECT_TRUE(f.txtRecipientID->text().isEmpty());
        // The sections of the receiving department; another department keeps a chosen section.
        testsupport::answerNextPick(QStringLiteral("E1"), 2);
        testsupport::clickAtCentre(f.cmdRecipient);
        testsupport::answerNextPick(QStringLiteral("X-RAY ROOM"));
        testsupport::clickAtCentre(f.cmdSection);
        EXPECT_EQ(f.txtSectionID->text(), QStringLiteral("S9"));
        testsupport::answerNextPick(QStringLiteral("0203"), 2);
        testsupport::clickAtCentre(f.cmdReceivingDepartment);
        EXPECT_EQ(f.txtSectionID->text(), QStringLiteral("S9"));
        f.txtReason->setText(QStringLiteral("BACK TO X-RAY"));
        testsupport::clickAtCentre(f.cmdSave);
    });
    // The asset ends where it began, with E1 in 0203 and section S9. A transfer to the present
    // holder is accepted and still writes its row.
    EXPECT_EQ(valueOf("SELECT DeptID || '|' || EmpID || '|' || SectionID FROM tbFAAssetManager WHERE PropNum = 'P-1'"),
              "0203|E1|S9");
    EXPECT_EQ(valueOf("SELECT SectionID FROM tbFAAssetTransfer"), "S9");
    // Another mode of setting "16": no sections are offered and the boxes are emptied.
    gSetting16Value = QStringLiteral("1");
    openTransfer([&](frmAssetTransfer& f) {
        f.txtReceivingDepartmentID->setText(QStringLiteral("0203"));
        // The section is typed in first, so that the check below shows the failed look-up emptying
        // it.
        f.txtSectionID->setText(QStringLiteral("S9"));
        testsupport::clickAtCentre(f.cmdSection);
        EXPECT_EQ(ui::seam::lastMessage()->text, QStringLiteral("No sections found."));
        EXPECT_TRUE(f.txtSectionID->text().isEmpty());
        f.Unload();
    });
}

// Both windows are opened on the same holder. The second one saves first, so the first one's idea
// of the holder is out of date when its own save comes.
TEST_F(AssetTransferTest, OfTwoWorkstationsTransferringOneAssetOnlyTheFirstPosts)
{
    auto other = database().openAnother();
    openTransfer([&](frmAssetTransfer& first) {
        fill(first);
        db::Connection* mine = gConn;
        // The second window must work on its own connection, as another workstation would, so the
        // global is switched before it is built. It is switched back before the first window
        // saves.
        gConn = other.get();
        {
            // Built directly and not through the opener, so its members are set by hand. The inner
            // block destroys it before the connection is switched back.
            frmAssetTransfer second;
            second.FormType = QStringLiteral("1");
            second.propNum = QStringLiteral("P-1");
            second.DeptId = QStringLiteral("0203");
            second.EmpID = QStringLiteral("E1");
            second.ItemName = QStringLiteral("XRAY MACHINE");
            ui::seam::onModal(QStringLiteral("frmAssetTransfer"), [&](QWidget*) {
                // Both windows show serial 1, because opening reserves nothing; the number is only
                // taken during a save.
                EXPECT_EQ(second.txtSerial->text(), first.txtSerial->text());
                // The second transfer changes the officer and keeps the department, which gives
                // the 0203 and E2 that the first window's refusal names.
                second.txtReceivingDepartmentID->setText(QStringLiteral("0203"));
                second.txtRecipientID->setText(QStringLiteral("E2"));
                second.txtReason->setText(QStringLiteral("SECOND"));
                testsupport::clickAtCentre(second.cmdSave);
            });
            second.showModal();
        }
        gConn = mine;
        testsupport::clickAtCentre(first.cmdSave);
        EXPECT_TRUE(ui::seam::lastMessage()->text.contains(QStringLiteral("RADIOLOGY (0203) / REYES, BEN (E2)")))
            << ui::seam::lastMessage()->text.toStdString();
        EXPECT_EQ(first.txtReason->text(), QStringLiteral("REASSIGNED"));
        first.Unload();
    });
    // One row under serial 1, so the refused save left neither a row nor a changed asset behind.
    EXPECT_EQ(rowsOf("SELECT Serial, Reason FROM tbFAAssetTransfer"), (QStringList{ "1|SECOND" }));
    EXPECT_EQ(valueOf("SELECT DeptID || '|' || EmpID FROM tbFAAssetManager WHERE PropNum = 'P-1'"), "0203|E2");
}

TEST_F(AssetTransferTest, AFailureHalfwayLeavesTheAssetWhereItWas)
{
    // Taking the serial fails for as long as this object lives, so the save breaks off partway
    // through.
    testsupport::FailingProcedure failing(QStringLiteral("spFA_TakeMovementSerial"), QStringLiteral("disk full"));
    openTransfer([&](frmAssetTransfer& f) {
        fill(f);
        testsupport::clickAtCentre(f.cmdSave);
        EXPECT_TRUE(ui::seam::lastMessage()->text.contains(QStringLiteral("disk full")));
        // The window stays open after the error, with the entry still there.
        EXPECT_TRUE(f.isVisible());
        f.Unload();
    });
    // The asset, the transfers and the log are all as they were: the save takes effect as a whole
    // or not at all.
    EXPECT_EQ(valueOf("SELECT DeptID || '|' || EmpID || '|' || SectionID FROM tbFAAssetManager"), "0203|E1|S9");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetTransfer"), "0");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFaUserLogs"), "0");
}

} // namespace
