// The entry fields of the property acknowledgement window: keys, look-ups,
// emptying, and the straight-line depreciation.
#include "assets/acknowledgement_fixture.h"
#include "assets/posting/depreciation.h"
#include "controls/maskedbox.h"
#include "lookups/frmSearch_One.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "ui/vb.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;

namespace {

// Drives the entry fields with real key presses, clicks and focus changes, since the behaviour
// under test hangs on those events. Search windows are modal, so their answer is arranged with
// pickNext() before the action that opens them.
class AcknowledgementEntryTest : public AcknowledgementTest {
protected:
    void SetUp() override
    {
        AcknowledgementTest::SetUp();
        gManualPosting = true;
    }
    // Answers the next search window by the row whose first columns hold
    // `value`, or by Cancel when `value` is empty.
    void pickNext(const QString& value)
    {
        // `value` is captured by copy because the handler runs later, after pickNext() has
        // returned.
        ui::seam::onModal("frmSearch_One", [value](QWidget* w) {
            auto* s = static_cast<frmSearch_One*>(w);
            if (value.isEmpty()) {
                clickAtCentre(s->cmdCancel);
                return;
            }
            // Row 0 holds the headings. Only the first four columns are compared, and the first
            // row with an exact match is taken.
            for (int r = 1; r < s->grdDispWindow->Rows(); ++r)
                for (int c = 0; c < 4; ++c)
                    if (s->grdDispWindow->TextMatrix(r, c) == value) {
                        // Return acts on the current row, so the row is set first. The handler
                        // then leaves both loops at once, as the pick has been made.
                        s->grdDispWindow->setRow(r);
                        pressKey(s->grdDispWindow, Qt::Key_Return);
                        return;
                    }
            ADD_FAILURE() << "no row " << value.toStdString();
        });
    }
};

TEST_F(AcknowledgementEntryTest, KeysOfTheEntryFields)
{
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        // Qt reports an application focus widget only while one of its windows is active, and the
        // checks below ask for it.
        f.activateWindow();
        struct Case { QLineEdit* box; QString typed; QString shown; };
        // Codes and remarks turn to capitals, while location and serial stay as typed. The cost
        // keeps digits and one point: "12.5.0" loses its second point and gives 12.50, and "a-7,1"
        // loses the letter, the sign and the comma and gives 71.
        const QList<Case> cases{
            { f.txtItemID, "a1", "A1" },          { f.txtEmpID, "e1", "E1" },
            { f.txtCANum, "ca-9", "CA-9" },       { f.txtRemarks, "new", "NEW" },
            { f.txtLocation, "ward a", "ward a" }, { f.txtSerialCode, "sn-x", "sn-x" },
            { f.txtUnitCost, "12.5.0", "12.50" }, { f.txtUnitCost, "a-7,1", "71" },
        };
        for (const Case& k : cases) {
            k.box->clear();
            // Typed key by key, because setText() would bypass the key handling that is being
            // checked.
            typeInto(k.box, k.typed);
            EXPECT_EQ(k.box->text(), k.shown) << k.box->objectName().toStdString() << " " << k.typed.toStdString();
        }
        f.txtUnitCost->setText("12.5");
        // The cost box's filter must let editing keys through: Backspace turns 12.5 into "12.".
        pressKey(f.txtUnitCost, Qt::Key_Backspace);
        EXPECT_EQ(f.txtUnitCost->text(), "12.");

        // Enter in an empty code field moves on without a look-up; the
        // account and major boxes are passed over.
        struct Move { QLineEdit* from; QWidget* to; };
        const QList<Move> moves{ { f.txtItemID, f.txtEmpID }, { f.txtEmpID, f.txtDeptID }, { f.txtDeptID, f.txtSection },
                                 { f.txtSection, f.txtLocation }, { f.txtCANum, f.txtPONum }, { f.txtUnitCost, f.dtpWarrantyStart } };
        for (const Move& m : moves) {
            m.from->clear();
            m.from->setFocus();
            settle();
            pressKey(m.from, Qt::Key_Return);
            settle();
            EXPECT_EQ(QApplication::focusWidget(), m.to) << m.from->objectName().toStdString();
        }
        // The entry window is the only modal seen so far, which proves that Enter in the empty
        // boxes opened no search.
        EXPECT_EQ(ui::seam::modalsShown(), QStringList({ "frmAssetManagerLookUp" }));
        // The date boxes take digits only and Enter moves on.
        f.dtpDateAcquired->clearEntry();
        f.dtpDateAcquired->setFocus();
        f.dtpDateAcquired->setCursorPosition(0);
        // The x is dropped and the eight digits step over the slashes, from the first position on.
        QTest::keyClicks(f.dtpDateAcquired, "0x3152021");
        EXPECT_EQ(f.dtpDateAcquired->Text(), "03/15/2021");
        pressKey(f.dtpDateAcquired, Qt::Key_Return);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), f.txtDRnum);
    });
}

TEST_F(AcknowledgementEntryTest, ItemLookUpFillsTheItemAndItsDepreciation)
{
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        f.activateWindow();
        // Date and salvage go in before the pick, because picking the item computes the
        // depreciation at once from what the boxes hold.
        f.dtpDateAcquired->setText("03/15/2021");
        f.txtSalval->setText("1000");
        pickNext("100");
        // The typed text is only what to search for; the code of the picked row, 100, replaces it.
        typeInto(f.txtItemID, "xray");
        pressKey(f.txtItemID, Qt::Key_Return);
        settle();
        EXPECT_EQ(f.txtItemID->text(), "100");
        EXPECT_EQ(f.txtItemIDDesc->text(), "XRAY MACHINE");
        EXPECT_EQ(f.txtAccountID->text(), "1061");
        EXPECT_EQ(f.txtAccountIDDesc->text(), "MEDICAL EQUIPMENT");
        EXPECT_EQ(f.txtMajorID->text(), "00001");
        EXPECT_EQ(f.txtMajorIDDesc->text(), "X-RAY MACHINES");
        EXPECT_EQ(f.txtUnitCost->text(), "100000");
        // The life comes from the item's account, 1061, not from the item row.
        EXPECT_EQ(f.txtLife->text(), "7");
        EXPECT_EQ(f.txtManufacturer->text(), "ACME MEDICAL");
        EXPECT_EQ(f.txtSpecification->text(), "PORTABLE");
        EXPECT_FALSE(f.IsNonDepreciable);
        // Cost 100,000 less salvage 1,000 over 7 x 12 = 84 months: 99,000 / 84 = 1178.57.
        EXPECT_EQ(f.txtMonthlyDep->text(), "1178.57");
        EXPECT_EQ(f.focusWidget(), f.txtEmpID);

        // Employee, department and section picks move the focus on.
        pickNext("E1");
        clickAtCentre(f.cmdEmp);
        EXPECT_EQ(f.txtEmpIDDesc->text(), "CRUZ, ANA B");
        EXPECT_EQ(f.focusWidget(), f.txtDeptID);
        pickNext("0203");
        clickAtCentre(f.cmdDeptID);
        EXPECT_EQ(f.txtDeptIDDesc->text(), "RADIOLOGY");
        EXPECT_EQ(f.focusWidget(), f.txtSection);
        pickNext("07");
        clickAtCentre(f.cmdSectId);
        EXPECT_EQ(f.txtSection->text(), "07");
        EXPECT_EQ(f.txtSectDesc->text(), "X-RAY ROOM");
        EXPECT_EQ(f.focusWidget(), f.txtLocation);
        // The supplier is picked by name. The name goes to one box and its code, S1, to another.
        pickNext("ACME TRADING");
        clickAtCentre(f.cmdSearchSupplier);
        EXPECT_EQ(f.txtSupplier->text(), "ACME TRADING");
        EXPECT_EQ(f.txtSuppID->text(), "S1");

        // A cancelled pick empties the code and its name.
        pickNext("");
        clickAtCentre(f.cmdEmp);
        EXPECT_TRUE(f.txtEmpID->text().isEmpty());
        EXPECT_TRUE(f.txtEmpIDDesc->text().isEmpty());
        EXPECT_EQ(f.focusWidget(), f.txtEmpID);
        pickNext("");
        clickAtCentre(f.cmdSearchSupplier);
        EXPECT_TRUE(f.txtSuppID->text().isEmpty());
        pickNext("");
        clickAtCentre(f.cmdItem);
        for (QLineEdit* e : { f.txtItemID, f.txtItemIDDesc, f.txtAccountIDDesc, f.txtUnitCost, f.txtLife })
            EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
        EXPECT_EQ(f.txtAccountID->text(), "1061"); // the code box is not emptied
        EXPECT_EQ(f.focusWidget(), f.txtItemID);

        // A non-depreciable item leaves the frame as it was.
        pickNext("300");
        // Item 300 belongs to account 9000, which is marked non-depreciable, so no new figures are
        // computed and those of item 100 remain.
        clickAtCentre(f.cmdItem);
        EXPECT_TRUE(f.IsNonDepreciable);
        EXPECT_EQ(f.txtMonthlyDep->text(), "1178.57");

        // Emptying: the three dates take the log-on date, the cost 0.00, the
        // quantity nothing; the depreciation frame and the serial stay.
        f.txtSerialCode->setText("SN");
        f.ClearEntryFields();
        EXPECT_EQ(f.dtpDateAcquired->Text(), "08/10/2023");
        EXPECT_EQ(f.dtpWarrantyStart->Text(), "08/10/2023");
        EXPECT_EQ(f.dtpWarrantyEnd->Text(), "08/10/2023");
        EXPECT_EQ(f.txtUnitCost->text(), "0.00");
        EXPECT_TRUE(f.txtquantity->text().isEmpty());
        EXPECT_TRUE(f.txtItemID->text().isEmpty());
        EXPECT_EQ(f.txtSerialCode->text(), "SN");
        EXPECT_EQ(f.txtMonthlyDep->text(), "1178.57");
    });
}

TEST_F(AcknowledgementEntryTest, LeavingLifeOrSalvageRecomputesAndAFailureIsShown)
{
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        f.activateWindow();
        // Cost and date are in place before the life is left, since leaving it computes with them.
        // 12,500 over 60 months is 208.33, and as the purchase falls in the log-on month nothing
        // has accumulated yet. The empty salvage is filled with 0.
        f.txtUnitCost->setText("12,500.00");
        f.dtpDateAcquired->setText("08/01/2023");
        typeInto(f.txtLife, "5");
        f.txtSalval->setFocus(Qt::TabFocusReason);
        settle();
        EXPECT_EQ(f.txtSalval->text(), "0");
        EXPECT_EQ(f.txtMonthlyDep->text(), "208.33");
        EXPECT_EQ(f.txtRemainingValue->text(), "12500");
        // The focus is on the salvage box, so it has to go into the life box and out again for the
        // empty life to be noticed on leaving.
        f.txtLife->clear();
        f.txtLife->setFocus(Qt::TabFocusReason);
        f.txtSalval->setFocus(Qt::TabFocusReason);
        settle();
        ASSERT_TRUE(ui::seam::lastMessage());
        // Only the fixed opening is compared; what follows the bracket is the detail of the error.
        EXPECT_TRUE(ui::seam::lastMessage()->text.startsWith("I cant display item depreciation details. ("));
        EXPECT_EQ(f.txtMonthlyDep->text(), "208.33");
        f.txtLife->setText("5");
        f.dtpDateAcquired->setText("__/__/2023");
        // Drops the earlier message so that the next check cannot pass on it.
        ui::seam::clearMessages();
        f.ComputeDepreciation();
        ASSERT_TRUE(ui::seam::lastMessage());
        EXPECT_EQ(f.txtLifeMonths->text(), "60"); // written before the date failed
    });
}

// A unit whose account is a straight line of `life` years, without salvage.
static depreciation::Unit lineOf(const QString& life)
{
    // The life is the one term that varies between units; the others stay fixed for all the cases.
    depreciation::Unit u;
    u.terms = { "SL", life, "1", false };
    return u;
}

// The computation itself, case by case, at the log-on date 08/10/2023.
TEST(AcknowledgementDepreciation, StraightLineFromTheEntryFields)
{
    struct Case {
        const char* name;
        QString life, salvage, cost, acquired;
        QStringList expected; // months, full date, remaining months, monthly, accumulated, remaining value, salvage
    };
    // Months elapsed are counted by calendar month, ignoring the day. In the first case March 2021
    // to August 2023 is 29, so 84 - 29 = 55 remain, 29 x 1178.57 = 34178.53 has accumulated, and
    // 65821.47 is shown as 65821. A life of 5.5 gives 72 months for the end date and the remaining
    // months, yet the monthly amount is 66000 / 66 = 1000. In the 2010 case 163 months have
    // passed: 60 - 163 = -103, and the accumulated amount stops at 12,500 - 500 = 12,000.
    const QList<Case> cases{
        { "worked example", "7", "1,000", "100,000.00", "03/15/2021",
          { "84", "03/15/2028", "55", "1178.57", "34178.53", "65821", "1,000" } },
        { "salvage empty", "5", "", "75000", "08/01/2023", { "60", "08/01/2028", "60", "1250", "0", "75000", "0" } },
        { "life 5.5", "5.5", "0", "66000", "01/10/2023", { "72", "01/10/2029", "65", "1000", "7000", "59000", "0" } },
        { "grouped cost, same month", "5", "500", "12,500.00", "08/31/2023",
          { "60", "08/31/2028", "60", "200", "0", "12500", "500" } },
        { "past its life: held at cost less salvage", "5", "500", "12,500.00", "01/15/2010",
          { "60", "01/15/2015", "-103", "200", "12000", "500", "500" } },
        { "before acquisition: nothing accumulated", "5", "500", "12,500.00", "12/01/2023",
          { "60", "12/01/2028", "64", "200", "0", "12500", "500" } },
    };
    for (const Case& k : cases) {
        // New boxes for each case, so no result can be left over from the one before. They need no
        // window, as the computation just reads and writes their text.
        QLineEdit life, months, full, rem, salvage, monthly, accum, value;
        life.setText(k.life);
        salvage.setText(k.salvage);
        // The boxes are matched to the fields by position. Salvage stands fifth here but last in
        // the expected list.
        const posting::DepreciationFields f{ &life, &months, &full, &rem, &salvage, &monthly, &accum, &value };
        posting::computeDepreciation(f, lineOf(k.life), k.cost, k.acquired, "08/10/23", "08/10/23");
        EXPECT_EQ(QStringList({ months.text(), full.text(), rem.text(), monthly.text(), accum.text(), value.text(),
                                salvage.text() }),
                  k.expected)
            << k.name;
    }

    // A life of 0 changes nothing; an empty life or cost is a failure.
    QLineEdit life, months, full, rem, salvage, monthly, accum, value;
    // One set of boxes serves all the calls below, so text written by one call is still there for
    // the next.
    const posting::DepreciationFields f{ &life, &months, &full, &rem, &salvage, &monthly, &accum, &value };
    life.setText("0");
    months.setText("kept");
    // The life box decides, not the unit's life of 2: at 0 the computation returns before writing,
    // so even the empty salvage is not turned into 0.
    posting::computeDepreciation(f, lineOf("2"), "100", "03/15/2021", "08/10/23", "08/10/23");
    EXPECT_EQ(months.text(), "kept");
    EXPECT_TRUE(salvage.text().isEmpty());
    life.setText("");
    EXPECT_THROW(posting::computeDepreciation(f, lineOf("2"), "100", "03/15/2021", "08/10/23", "08/10/23"), std::exception);
    life.setText("3000"); // 36,000 months do not fit
    EXPECT_THROW(posting::computeDepreciation(f, lineOf("2"), "100", "03/15/2021", "08/10/23", "08/10/23"), std::exception);
    life.setText("2");
    EXPECT_THROW(posting::computeDepreciation(f, lineOf("2"), "", "03/15/2021", "08/10/23", "08/10/23"), std::exception);
    // 03/15/2021 plus 2 years. The earlier calls could not have left this date, as none of them
    // had a life of 2 in the box.
    EXPECT_EQ(full.text(), "03/15/2023"); // the steps before the cost were written
}

} // namespace
