// Opening the property acknowledgement window in each mode.
#include "assets/acknowledgement_fixture.h"
#include "controls/checklistview.h"
#include "controls/cpvbutton.h"
#include "controls/maskedbox.h"
#include "support/widgets.h"
#include "ui/registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include "controls/dtpicker.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

using namespace testsupport;

namespace {

// Opens the window in each mode and checks its layout, then what survives a closing and what
// starts afresh. The mode comes from the action handed to openWindow, with gManualPosting
// splitting POST in two, and the settings are globals that must be set before the window opens.
// The window is a shared default instance: its members keep their values between openings, while
// its controls return to their laid-out state. Tests that need a clean start therefore release the
// instances first, and those about survival deliberately open it again without doing so.
class AcknowledgementModesTest : public AcknowledgementTest {};

// Runs one table of cases through the same checks; the conditions on action, manual and settingsOn
// pick out those that hold for a part of the modes.
TEST_F(AcknowledgementModesTest, LoadSetsCaptionTabsAndSettingsPerMode)
{
    struct Case {
        const char* name;
        QString action;
        bool manual;
        bool settingsOn; // "18", "23", "24", "29", "31" all on, or all off
        QString caption;
        QStringList tabs;
        // Position counted over hidden tabs as well: Delivered List 0, Edit/Post 1, Printing 2.
        int current;
    };
    const QString base = QStringLiteral("Property Acknowledgement");
    // An empty action adds nothing to the caption and lands on the Printing tab. EDIT is opened
    // here without a record to load.
    const QList<Case> cases{
        { "received", "POST", false, false, base + " - [UPDATE ITEM DETAILS]", { "Delivered List" }, 0 },
        { "received, settings on", "POST", false, true, base + " - [UPDATE ITEM DETAILS]", { "Delivered List" }, 0 },
        { "manual", "POST", true, true, base + " - [MANUAL POSTING OF ITEMS]", { "Edit/Post" }, 1 },
        { "print", "PRINT", false, false, base + " - [PRINTING OF DELIVERED AND POSTED ITEM(S)]", { "Printing" }, 2 },
        { "transfers", "PTRANS", false, true, base + " - [PRINTING OF TRANSFERRED ITEM(S)]", { "Printing" }, 2 },
        { "no mode", "", false, false, base, { "Printing" }, 2 },
        { "edit, not found", "EDIT", false, true, base + " - [UPDATE ITEM DETAILS]", { "Edit/Post" }, 1 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Without this the instance of the previous case would be reused, along with the action
        // and record members it still holds.
        ui::releaseAllDefaultInstances();
        gManualPosting = k.manual;
        gShowReceiveItemFrom = gRequireRRNumber = gEnableAssetImages = gSetting29 = gUseIARWorkflow = k.settingsOn;
        openWindow({ { "action", k.action } }, [&](frmAssetManagerLookUp& f) {
            EXPECT_EQ(f.caption(), k.caption);
            EXPECT_EQ(f.Label51->text(), k.caption);
            EXPECT_EQ(visibleTabs(f), k.tabs);
            EXPECT_EQ(f.tabAcct->currentIndex(), k.current);
            EXPECT_FALSE(f.chkAutoSearch->isChecked());
            // POST without manual posting is the one mode here that shows the delivered list.
            const bool received = k.action == "POST" && !k.manual;
            if (received) {
                EXPECT_EQ(f.fraReceiveItemFrom->isVisibleTo(f.tabDelivered), k.settingsOn);
            }
            // isVisibleTo asks whether the button would show if its tab did, so the check also
            // holds in modes where that tab is hidden.
            EXPECT_EQ(f.cmdAcknowledgeIAR->isVisibleTo(f.tabDelivered), k.settingsOn);
            for (QWidget* w : std::initializer_list<QWidget*>{ f.chkRetired, f.dtpRetired, f.txtRetiredAmt, f.lblRetiredAmt })
                EXPECT_EQ(w->isVisibleTo(f.tabEntry), k.settingsOn) << w->objectName().toStdString();
            EXPECT_EQ(f.lblRR->styleSheet(), k.settingsOn ? "color: blue;" : "color: black;");
            // The image frame needs both the settings and a mode that edits an entry; printing
            // modes leave it disabled even with the settings on, as the transfers case shows.
            const bool images = k.settingsOn && (k.action == "POST" || k.action == "EDIT");
            EXPECT_EQ(f.Frame7->isEnabledTo(f.tabEntry), images);
            if (images) {
                EXPECT_EQ(f.grdTable->TextMatrix(0, 0), "Path");
            }
            if (k.action == "POST") {
                // 01/01/1900 stands for "not retired", the same date that unticking the retirement
                // box puts back.
                EXPECT_EQ(f.dtpRetired->Text(), "01/01/1900");
                EXPECT_EQ(f.dtpDateAcquired->Text(), "08/10/2023");
                EXPECT_EQ(f.txtUnitCost->text(), "0.00");
            }
            if (received) {
                // Reprinting waits until a posted row is chosen, and the entry fields stay locked
                // until a unit is loaded.
                EXPECT_FALSE(f.cmdPrintPAR->isEnabled());
                EXPECT_FALSE(f.txtItemID->isEnabled());
                EXPECT_FALSE(f.txtUnitCost->isEnabled());
                EXPECT_EQ(f.cboAccountCode->count(), 4); // the empty entry and three accounts
            }
            if (k.manual) {
                // Manual posting turns this round: the entry is open at once and the search for
                // delivered units is off.
                EXPECT_TRUE(f.txtCANum->isEnabled());
                EXPECT_TRUE(f.dtpWarrantyEnd->isEnabled());
                EXPECT_FALSE(f.fraSearchOptions->isEnabled());
                EXPECT_FALSE(f.cmdSearchRRList->isEnabled());
            }
            if (k.action == "PTRANS") {
                // Transfers reuse the printing tab's search field under another label and hide the
                // two filters that do not apply.
                EXPECT_EQ(f.Label49->text(), "Transfer Num.");
                EXPECT_TRUE(f.Label45->text().isEmpty());
                // isHidden reports a widget hidden in its own right, not one that is merely out of
                // sight with its parent.
                EXPECT_TRUE(f.txtPDeptID->isHidden());
                EXPECT_TRUE(f.txtPostedRRnum->isHidden());
                EXPECT_FALSE(f.cmdRecipient->isEnabled());
                EXPECT_EQ(f.lvwPosted->count(), 0);
                // The blank at the end belongs to the heading and has to match.
                EXPECT_EQ(f.gridItem->TextMatrix(0, 2), "Transfer Num ");
            }
            if (k.action == "PRINT") {
                EXPECT_EQ(f.lvwPosted->count(), 1); // unit 2: posted, no receipt yet
                EXPECT_EQ(f.dtPARDate->Value(), QDate(2023, 8, 10));
                EXPECT_EQ(f.cmdReprint->text(), "Print");
            }
            if (k.action == "EDIT") { // nothing loads it yet: posting and printing stay off
                EXPECT_FALSE(f.cmdPost->isEnabled());
                EXPECT_FALSE(f.cmdPrint->isEnabled());
                EXPECT_FALSE(f.txtLife->isEnabled());
            }
            // Limits the picture to one case, the received list with the settings off.
            if (!picture("").isEmpty() && k.current == 0 && !k.settingsOn) {
                EXPECT_TRUE(f.grab().save(picture("frmAssetManagerLookUp-post-received.png")));
            }
            if (!picture("").isEmpty() && k.manual) {
                EXPECT_TRUE(f.grab().save(picture("frmAssetManagerLookUp-post-manual.png")));
            }
            if (!picture("").isEmpty() && (k.action == "PRINT" || k.action == "PTRANS")) {
                EXPECT_TRUE(f.grab().save(picture("frmAssetManagerLookUp-" + k.action.toLower() + ".png")));
            }
        });
    }
}

// Closing keeps the mode and the keys; the opener changes only what it passes;
// the registry's auto-search value is read at every opening.
TEST_F(AcknowledgementModesTest, MembersSurviveClosingAndTheControlsStartAfresh)
{
    gEditAllAssetFields = false;
    // Passes a record so that there are values to survive; nothing loads for it, and posting stays
    // disabled.
    openWindow({ { "action", "EDIT" }, { "PropertyNumber", "P-1" }, { "RecordNumber", "1" } },
               [](frmAssetManagerLookUp& f) { EXPECT_FALSE(f.cmdPost->isEnabled()); });
    // The window is closed by now, yet instance() still returns the same object with its members
    // intact.
    frmAssetManagerLookUp& f = frmAssetManagerLookUp::instance();
    EXPECT_EQ(f.action, "EDIT");
    EXPECT_EQ(f.RecordNumber, "1");

    ui::SaveSetting("RIDOVADEDU", "ACKNOWLEDGEMENT", "AUTOSEARCH", "1");
    // No arguments are passed, so the mode and keys must be those of the previous opening, while
    // the tick follows the setting saved just above.
    openWindow({}, [](frmAssetManagerLookUp& w) {
        EXPECT_EQ(w.action, "EDIT"); // "Property Acknowledgement" opens in the last mode
        EXPECT_EQ(w.PropertyNumber, "P-1");
        EXPECT_TRUE(w.chkAutoSearch->isChecked());
    });
    gManualPosting = true;
    // Only the action changes here; the record number of the edit stays in place although this
    // mode did not ask for it.
    openWindow({ { "action", "POST" } }, [](frmAssetManagerLookUp& w) {
        EXPECT_EQ(w.RecordNumber, "1");
        EXPECT_TRUE(w.cmdPost->isEnabled()); // a fresh layout, not the failed edit's
        EXPECT_TRUE(w.txtLife->isEnabled());
        EXPECT_TRUE(w.chkAutoSearch->isChecked());
        // Escape closes it like its close box.
        pressKey(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    openWindow({ { "action", "PRINT" } }, [](frmAssetManagerLookUp& w) {
        EXPECT_TRUE(w.chkAutoSearch->isChecked());
        // Unticking must write the setting back, which the check after closing reads as "0".
        testsupport::clickAtCentre(w.chkAutoSearch);
    });
    EXPECT_EQ(ui::GetSetting("RIDOVADEDU", "ACKNOWLEDGEMENT", "AUTOSEARCH"), "0");
}

TEST_F(AcknowledgementModesTest, SmallHandlers)
{
    gManualPosting = true;
    // The retirement controls are shown with this setting, and a hidden box could not be clicked.
    gSetting29 = true;
    openWindow({ { "action", "POST" } }, [](frmAssetManagerLookUp& f) {
        // Retirement box.
        testsupport::clickAtCentre(f.chkRetired);
        EXPECT_TRUE(f.dtpRetired->isEnabled());
        EXPECT_TRUE(f.txtRetiredAmt->isEnabled());
        // Both fields get values other than their defaults, so that the reset by the second click
        // can be seen.
        f.txtRetiredAmt->setText("500");
        f.dtpRetired->setText("05/01/2023");
        testsupport::clickAtCentre(f.chkRetired);
        EXPECT_FALSE(f.txtRetiredAmt->isEnabled());
        EXPECT_EQ(f.txtRetiredAmt->text(), "0");
        EXPECT_EQ(f.dtpRetired->Text(), "01/01/1900");
        // An apostrophe becomes a backtick anywhere in the window.
        typeInto(f.txtLocation, "O'Hara");
        EXPECT_EQ(f.txtLocation->text(), "O`Hara");
        // The hidden menu: its visible items answer their shortcuts, the hidden ones do not.
        EXPECT_FALSE(f.mnu->menuAction()->isVisible());
        EXPECT_FALSE(f.mnu_accessory->isVisible());
        EXPECT_FALSE(f.mnu_accessory->isEnabled());
        EXPECT_EQ(f.mnu_save->shortcut(), QKeySequence("Ctrl+S"));
        EXPECT_EQ(f.mnu_tag->shortcut(), QKeySequence("Ctrl+P"));
        EXPECT_FALSE(f.mnuView->isVisible());
        // Cancel empties the entry and closes the window.
        f.txtItemID->setText("100");
        clickAtCentre(f.cmdCancel);
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(f.txtItemID->text().isEmpty());
    });
}

TEST_F(AcknowledgementModesTest, CloseEmptiesTheListAndUnloads)
{
    openWindow({ { "action", "POST" } }, [](frmAssetManagerLookUp& f) {
        // The heading and the three pending units; with fewer rows, emptying the list would prove
        // little.
        ASSERT_EQ(f.gridItem->Rows(), 4);
        // Leaves the button in a state that the second opening has to undo.
        f.cmdPrintPAR->setEnabled(true);
        clickAtCentre(f.cmdClose);
        EXPECT_FALSE(f.isVisible());
        // Closed, the list is back as laid out.
        EXPECT_LE(f.gridItem->Rows(), 2);
        EXPECT_TRUE(f.gridItem->TextMatrix(1, 1).isEmpty());
    });
    // Opened again without being released, it lists afresh and Reprint waits for a choice.
    openWindow({ { "action", "POST" } }, [](frmAssetManagerLookUp& f) {
        EXPECT_EQ(f.gridItem->Rows(), 4);
        EXPECT_FALSE(f.cmdPrintPAR->isEnabled());
        clickAtCentre(f.cmdClose);
    });
}

// Fixes which buttons are of the styled class: changing one to a plain button, or styling another,
// alters the list.
TEST_F(AcknowledgementModesTest, StyledButtonsAreTheirOwnClass)
{
    openWindow({ { "action", "PRINT" } }, [](frmAssetManagerLookUp& f) {
        QStringList styled;
        for (controls::cpvButton* b : f.findChildren<controls::cpvButton*>())
            styled << b->objectName();
        // findChildren returns the buttons in the order of the widget tree; sorting by name keeps
        // the comparison independent of the layout.
        styled.sort();
        EXPECT_EQ(styled, QStringList({ "btnPrintLedger", "cmdAccessory", "cmdCancel", "cmdClose", "cmdPost", "cmdPrint",
                                        "cmdPrintPAR", "cmdPrintPropTag" }));
    });
}

} // namespace
