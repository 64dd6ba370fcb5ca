// The department request entry window: its three look-ups, the line entry
// with its checks, taking a line back and removing it, a Save that stores
// nothing, and Close.
#include "support/reopen.h"
#include "support/qt_printers.h"
#include "procurement/requisition_fixture.h"

#include "controls/cpvbutton.h"
#include "controls/flexgrid.h"
#include "foundation/openers.h"
#include "lookups/frmCodeLookUp.h"
#include "procurement/requisitions/frmRequest.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// Columns of the line grid. They must stay contiguous, since line() walks from cItem to cUom. The
// mode is stored counting from 1 while the option buttons count from 0, so option 3 is kept as 4.
constexpr int cItem = 1, cSpec = 2, cQty = 3, cCost = 4, cSeq = 5, cEdited = 6, cMode = 7, cUomID = 8, cUom = 9;

// Works on the line entry from two sides: fillEntry and addLine set the boxes directly, while line
// and checkedMode read back what the window made of it.
class RequestEntryTest : public RequisitionTest {
protected:
    // The window loaded and shown as its modal opener leaves it.
    frmRequest& openRequest()
    {
        frmRequest& f = testsupport::reopened<frmRequest>();
        f.ensureLoaded();
        f.show();
        return f;
    }
    // Sets the texts without key presses, so it can bring in values that typing would filter, such
    // as letters in an amount. The specification is derived from the item, GLOVES giving "gloves
    // size L", and is empty for an empty item.
    void fillEntry(frmRequest& f, const QString& item, const QString& quantity, const QString& unitCost, int mode,
                   const QString& uom = QStringLiteral("1"))
    {
        f.txtItem->setText(item);
        f.txtSpecification->setPlainText(item.isEmpty() ? QString() : item.toLower() + " size L");
        f.txtUOMID->setText(uom);
        f.txtUOM->setText(uom == QLatin1String("2") ? QStringLiteral("BOX") : QStringLiteral("UNIT"));
        f.txtquantity->setText(quantity);
        f.txtUnitCost->setText(unitCost);
        // A mode of -1 leaves the options as they are; it does not clear one that is already
        // checked.
        if (mode >= 0)
            f.optMode[size_t(mode)]->setChecked(true);
    }
    // Hides the base fixture's addLine, which fills the other entry window; within this class the
    // short name means this one.
    void addLine(frmRequest& f, const QString& item, const QString& quantity, const QString& unitCost, int mode)
    {
        fillEntry(f, item, quantity, unitCost, mode);
        testsupport::clickAtCentre(f.cmdAdd);
    }
    // Joins the nine cells with bars, including columns of no width, so that one comparison covers
    // what the user cannot see as well.
    QString line(frmRequest& f, int r)
    {
        QStringList cells;
        for (int c = cItem; c <= cUom; ++c)
            cells << f.gridRIV->TextMatrix(r, c);
        return cells.join('|');
    }
    // Gives the option's index from 0, or -1 when none is checked, which is the state at opening
    // and after a line is added.
    int checkedMode(frmRequest& f)
    {
        for (int i = 0; i < 4; ++i)
            if (f.optMode[size_t(i)]->isChecked())
                return i;
        return -1;
    }
};

TEST_F(RequestEntryTest, OpensEmptyAsItsCommandShowsIt)
{
    bool seen = false;
    ui::seam::onModal("frmRequest", [&](QWidget* w) {
        auto* f = static_cast<frmRequest*>(w);
        seen = true;
        EXPECT_EQ(f->caption(), "Purchase Requisition Details");
        EXPECT_EQ(f->dtRIVDate->Value(), QDate(2026, 12, 21));
        EXPECT_EQ(f->dtRequiredDate->Value(), QDate(2026, 12, 21));
        EXPECT_TRUE(f->txtRequisitionerID->text().isEmpty());
        // Save is enabled by the first line added, so it must still be off here.
        EXPECT_FALSE(f->cmdSave->isEnabled());
        EXPECT_FALSE(f->imgStatus->isVisible());
        EXPECT_EQ(f->gridRIV->Rows(), 2);
        EXPECT_EQ(testsupport::gridHeadings(f->gridRIV),
                  (QStringList{ "Item(s) ", "Specification ", "Quantity ", "Unit Cost ", "RIV Sequence ", "IsEdited", "Mode",
                                "UOMID ", "UOM" }));
        // The sequence column is there but has no width, so the user does not see it.
        EXPECT_EQ(f->gridRIV->ColWidth(cSeq), 0);
        EXPECT_EQ(checkedMode(*f), -1);
        if (qEnvironmentVariableIsSet("RA_TEST_PICTURES")) {
            f->txtRequisitionerID->setText("E002");
            f->txtRequisitioner->setText("SANTOS, MARIA L.");
            addLine(*f, "GLOVES", "3", "12.5", 1);
            // Adding GLOVES has cleared the options, so this line without a mode is refused and
            // the picture shows the warning next to a filled grid.
            fillEntry(*f, "MASKS", "10", "4", -1);
            testsupport::clickAtCentre(f->cmdAdd);
            testsupport::settle();
            EXPECT_TRUE(testsupport::savePicture(f, picturePath("frmRequest.png")));
            // Removes the line and the item text again. Either of them would make the window ask
            // about a pending request when it closes.
            f->gridRIV->setRows(2);
            f->gridRIV->setTextMatrix(1, cItem, QString());
            f->txtItem->clear();
        }
    });
    ASSERT_TRUE(openers::open("frmRequest", { { openers::kModal, true } }));
    EXPECT_TRUE(seen);
}

// Each browse button: a direct match fills both boxes and moves on; otherwise
// the code look-up opens with its kind and title; nothing picked gives the
// message and both boxes keep their text.
TEST_F(RequestEntryTest, TheThreeLookUps)
{
    frmRequest& f = openRequest();
    // One row per browse button. matchedName is null for the requisitioner, whose expected name is
    // read from vw_Emp instead. listCode is the code to pick from the look-up's second column.
    struct Case {
        QPushButton* button;
        QLineEdit *id, *name;
        const char *match, *matchedName, *kind, *title, *nothingPicked, *listCode;
    } cases[] = {
        { f.cmdRequisitioner, f.txtRequisitionerID, f.txtRequisitioner, "E002", nullptr, "5", "Requisitioners Listing ",
          "No requisitioner selected.", "E001" },
        { f.cmdDepartment, f.txtDepartmentID, f.txtDepartment, "D02", "PHARMACY", "6", "Departments Listing",
          "No department selected.", "D01" },
        { f.cmdUOM, f.txtUOMID, f.txtUOM, "2", "BOX", "4", "Unit of Measurement", "No unit of measurement selected.", "1" },
    };
    // The number of look-up windows shown so far. Each pass opens two, so the count expected after
    // the direct match is 0, 2 and 4 in the three passes, which proves that a direct match opens
    // none.
    qsizetype lists = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ui::seam::clearMessages();
        c.id->setText(c.match);
        c.name->clear();
        testsupport::clickAtCentre(c.button);
        EXPECT_EQ(c.id->text(), c.match);
        EXPECT_EQ(c.name->text(), c.matchedName ? QString::fromLatin1(c.matchedName) : valueOf("SELECT EmpName FROM vw_Emp WHERE empnum = 'E002'"));
        EXPECT_EQ(ui::seam::modalsShown().count("frmCodeLookUp"), lists);

        // No direct match: the list, and a pick.
        QString kind, title;
        ui::seam::onModal("frmCodeLookUp", [&kind, &title, &c](QWidget* w) {
            auto* look = static_cast<frmCodeLookUp*>(w);
            kind = look->Object;
            title = look->lblFormName->text();
            // The row is found by its code, so the order of the look-up's list does not matter.
            // Without a matching row nothing would be picked and the check on the ID box would
            // fail.
            for (int r = 1; r < look->grid1->Rows(); ++r)
                if (look->grid1->TextMatrix(r, 2) == QLatin1String(c.listCode))
                    testsupport::clickRow(look->grid1, r);
        });
        // An empty ID box has no direct match and so leads to the list.
        c.id->clear();
        testsupport::clickAtCentre(c.button);
        lists += 2; // this one and the next
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(c.id->text(), c.listCode);
        EXPECT_FALSE(c.name->text().isEmpty());

        // Nothing picked.
        c.id->setText("NOPE");
        c.name->setText("before");
        // Replaces the callback that picks. This one does nothing, so the look-up ends without a
        // choice.
        ui::seam::onModal("frmCodeLookUp", [](QWidget*) {});
        testsupport::clickAtCentre(c.button);
        ASSERT_TRUE(ui::seam::lastMessage());
        EXPECT_EQ(ui::seam::lastMessage()->text, c.nothingPicked);
        EXPECT_EQ(ui::seam::lastMessage()->icon, ui::vbExclamation);
        EXPECT_EQ(c.id->text(), "NOPE");
        EXPECT_EQ(c.name->text(), "before");
    }
    // Enter in an ID box runs its browse button; typed letters become capitals.
    f.txtDepartmentID->clear();
    f.txtDepartment->clear();
    testsupport::typeInto(f.txtDepartmentID, "d02");
    EXPECT_EQ(f.txtDepartmentID->text(), "D02");
    testsupport::pressKey(f.txtDepartmentID, Qt::Key_Return);
    EXPECT_EQ(f.txtDepartment->text(), "PHARMACY");
}

// The add's checks in order; the first that fails refuses the line.
TEST_F(RequestEntryTest, AddChecksRunInOrderAndRefuseWhatIsNotANumber)
{
    frmRequest& f = openRequest();
    // Each row spoils one thing and leaves the rest valid, so the message and the focused box can
    // be traced to a single check. For the total, 1001 x 99,999,999,999.99 gives
    // 100,099,999,999,989.99: the quantity and the cost are both in range by themselves, but their
    // product is not.
    struct Case {
        const char *item, *specification, *uom, *qty, *cost;
        int mode;
        const char *message, *focus;
    } cases[] = {
        { " ", "S", "1", "1", "1", 0, "Item is left blank.", "txtItem" },
        { "A", " ", "1", "1", "1", 0, "Specification is left blank.", "txtSpecification" },
        { "A", "S", " ", "1", "1", 0, "Unit of measure is left blank.", "txtUOMID" },
        { "A", "S", "1", " ", "1", 0, "Quantity is left blank.", "txtquantity" },
        { "A", "S", "1", ".", "1", 0, "The Quantity takes a quantity from 0 to 2,147,483,647 with at most 1 decimal; \".\" is not a number in that form.", "txtquantity" },
        { "A", "S", "1", "1..2", "1", 0, "The Quantity takes a quantity from 0 to 2,147,483,647 with at most 1 decimal; \"1..2\" is not a number in that form.", "txtquantity" },
        { "A", "S", "1", "two", "1", 0, "The Quantity takes a quantity from 0 to 2,147,483,647 with at most 1 decimal; \"two\" is not a number in that form.", "txtquantity" },
        { "A", "S", "1", "-3", "1", 0, "The Quantity takes a quantity from 0 to 2,147,483,647 with at most 1 decimal; \"-3\" is negative.", "txtquantity" },
        { "A", "S", "1", "1", "", 0, "Unit cost is left blank.", "txtUnitCost" },
        { "A", "S", "1", "1", "1.2.3", 0, "The Unit Cost takes an amount from 0.00 to 99,999,999,999.99 with at most 2 decimals; \"1.2.3\" is not a number in that form.", "txtUnitCost" },
        { "A", "S", "1", "1", "99999999999999999", 0, "The Unit Cost takes an amount from 0.00 to 99,999,999,999.99 with at most 2 decimals; \"99999999999999999\" is beyond that range.", "txtUnitCost" },
        { "A", "S", "1", "1", "12.34567", 0, "The Unit Cost takes an amount from 0.00 to 99,999,999,999.99 with at most 2 decimals; \"12.34567\" has more decimals than that.", "txtUnitCost" },
        { "A", "S", "1", "1001", "99,999,999,999.99", 0, "The Total Cost takes an amount from 0.00 to 99,999,999,999.99 with at most 2 decimals; \"100099999999989.99\" is beyond that range.", "txtquantity" },
        { "A", "S", "1", "1", "0", 0, "Please enter unit cost greater than zero.", "txtUnitCost" },
        { "A", "S", "1", "1", "0.00", 0, "Please enter unit cost greater than zero.", "txtUnitCost" },
        { "A", "S", "1", "1", ".0", 0, "Please enter unit cost greater than zero.", "txtUnitCost" },
        { "A", "S", "1", "1", "5", -1, "No request status selected.", "optMode_0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        fillEntry(f, c.item, c.qty, c.cost, c.mode, c.uom);
        // Set after fillEntry, which puts its own text in this box.
        f.txtSpecification->setPlainText(c.specification);
        // The earlier rows left an option checked, and a refused line does not clear it. An
        // exclusive group of radio buttons does not let its checked one be unchecked, so that rule
        // is lifted for the moment of clearing.
        if (c.mode < 0)
            for (QRadioButton* o : f.optMode)
                o->setAutoExclusive(false), o->setChecked(false), o->setAutoExclusive(true);
        ui::seam::clearMessages();
        testsupport::clickAtCentre(f.cmdAdd);
        // Exactly one message: the checks stop at the first failure and do not go on to report
        // others.
        ASSERT_EQ(ui::seam::messages().size(), 1);
        EXPECT_EQ(ui::seam::messages()[0].text, c.message);
        EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbExclamation);
        EXPECT_EQ(ui::seam::messages()[0].title, "Message");
        ASSERT_TRUE(f.focusWidget());
        EXPECT_EQ(f.focusWidget()->objectName(), c.focus);
        // The heading and the blank row, so the refused line has not reached the grid.
        EXPECT_EQ(f.gridRIV->Rows(), 2);
    }
    // No mode: the frame and options take the warning colour and the icon shows,
    // until the next add succeeds.
    EXPECT_EQ(ui::backColor(f.fraMode), 0x00BDE3EDu);
    EXPECT_EQ(ui::backColor(f.optMode[3]), 0x00BDE3EDu);
    EXPECT_TRUE(f.imgStatus->isVisible());
    // This add fails on the blank cost, another check than the mode. The icon must outlast such a
    // failure and go away with a line that is really added.
    f.txtUnitCost->setText("");
    testsupport::clickAtCentre(f.cmdAdd);
    EXPECT_TRUE(f.imgStatus->isVisible());
    // A quantity of 0 is accepted.
    addLine(f, "GAUZE", "0", "12.5", 2);
    // The quantity gets one decimal and the cost two, 0 becoming 0.0 and 12.5 becoming 12.50.
    // Option 2 is stored as mode 3.
    EXPECT_EQ(line(f, 1), "GAUZE|gauze size L|0.0|12.50|0|0|3|1|UNIT");
    EXPECT_FALSE(f.imgStatus->isVisible());
    EXPECT_EQ(ui::backColor(f.fraMode), 0x8000000Fu);
    // A line that is added clears the options, so the next one needs a mode of its own.
    EXPECT_EQ(checkedMode(f), -1);
    EXPECT_TRUE(f.cmdSave->isEnabled());
}

TEST_F(RequestEntryTest, LinesAreAddedTakenBackAndRemoved)
{
    frmRequest& f = openRequest();
    addLine(f, "SYRINGE", "1234.5", "1234.5", 3);
    // Enter in a filled unit-cost box adds the line too.
    fillEntry(f, "GLOVES", "2", "", 0);
    // Typed key by key, unlike the texts set above: the letter is dropped and 10.5 remains.
    testsupport::typeInto(f.txtUnitCost, "1a0.5");
    EXPECT_EQ(f.txtUnitCost->text(), "10.5");
    testsupport::pressKey(f.txtUnitCost, Qt::Key_Return);
    // The heading, the two lines and the empty row that the grid keeps at its end.
    ASSERT_EQ(f.gridRIV->Rows(), 4);
    EXPECT_EQ(line(f, 1), "SYRINGE|syringe size L|1,234.5|1,234.50|0|0|4|1|UNIT");
    EXPECT_EQ(line(f, 2), "GLOVES|gloves size L|2.0|10.50|0|0|1|1|UNIT");
    // 1234.5 x 1234.5 is 1,523,990.25, and 2 x 10.50 adds 21.00.
    EXPECT_EQ(f.txtTotalCost->text(), "1,524,011.25");

    // The trailing empty row.
    f.gridRIV->setRow(3);
    f.gridRIV_DblClick();
    EXPECT_EQ(ui::seam::lastMessage()->text, "No request to edit.");
    testsupport::clickAtCentre(f.cmdRemove);
    EXPECT_EQ(ui::seam::lastMessage()->text, "No item to remove.");
    EXPECT_EQ(f.gridRIV->Rows(), 4);

    // A pending price blocks taking a line back; text in the item box alone does not.
    f.gridRIV->setRow(1);
    // The refusal must leave the grid unchanged, because taking a line back would overwrite what
    // is still in the entry boxes.
    f.txtUnitCost->setText("7");
    f.gridRIV_DblClick();
    EXPECT_EQ(ui::seam::lastMessage()->text, "There is still a pending entry entered.");
    EXPECT_EQ(f.gridRIV->Rows(), 4);
    f.txtUnitCost->clear();
    f.txtItem->setText("typed over");
    // Moves the line out of the grid into the entry boxes. The item typed before is replaced, the
    // separators and the padding zero are dropped, so 1,234.50 comes back as 1234.5, and the
    // stored mode 4 checks option 3.
    f.gridRIV_DblClick();
    EXPECT_EQ(f.txtItem->text(), "SYRINGE");
    EXPECT_EQ(f.txtquantity->text(), "1234.5");
    EXPECT_EQ(f.txtUnitCost->text(), "1234.5");
    EXPECT_EQ(f.txtRIVSequence->text(), "0");
    EXPECT_EQ(f.txtIsEdited->text(), "0");
    EXPECT_EQ(checkedMode(f), 3); // "Spare Parts"
    EXPECT_EQ(f.optMode[3]->text(), "Spare Parts");
    EXPECT_EQ(f.gridRIV->Rows(), 3);
    // The line taken back no longer counts, which leaves the 2 x 10.50 of GLOVES.
    EXPECT_EQ(f.txtTotalCost->text(), "21.00");
    // Added again, the line goes to the end and not to its former place, so GLOVES is now in row
    // 1.
    testsupport::clickAtCentre(f.cmdAdd);
    EXPECT_EQ(line(f, 2), "SYRINGE|syringe size L|1,234.5|1,234.50|0|0|4|1|UNIT");

    // Remove asks; No keeps the line.
    f.gridRIV->setRow(1);
    ui::seam::answer(ui::vbNo);
    testsupport::clickAtCentre(f.cmdRemove);
    EXPECT_EQ(ui::seam::lastMessage()->text, "Do you want to remove item GLOVES?");
    EXPECT_EQ(f.gridRIV->Rows(), 4);
    // Row 1 is removed twice because the line below moves up after the first removal. The answer
    // is queued anew for each question.
    for (int i = 0; i < 2; ++i) {
        f.gridRIV->setRow(1);
        ui::seam::answer(ui::vbYes);
        testsupport::clickAtCentre(f.cmdRemove);
    }
    EXPECT_EQ(f.gridRIV->Rows(), 2);
    EXPECT_EQ(f.txtTotalCost->text(), "0.00");
    // Save stays enabled with every line removed.
    EXPECT_TRUE(f.cmdSave->isEnabled());
}

// Save only sets the flag and wakes the main window's check (here closed):
// no row anywhere, no message, the window and its lines stay.
TEST_F(RequestEntryTest, SaveStoresNothing)
{
    frmRequest& f = openRequest();
    f.txtRequisitionerID->setText("E002");
    addLine(f, "GLOVES", "2", "10", 1);
    // Starts from "0" so that the test can tell an answer of No, which leaves the flag alone, from
    // Yes, which sets it to "1".
    gRIVCheckFlag = "0";
    ui::seam::clearMessages();
    ui::seam::answer(ui::vbNo);
    testsupport::clickAtCentre(f.cmdSave);
    EXPECT_EQ(ui::seam::lastMessage()->text, "Request no yet saved.");
    EXPECT_EQ(ui::seam::lastMessage()->icon, ui::vbInformation);
    EXPECT_EQ(gRIVCheckFlag, "0");
    ui::seam::clearMessages();
    ui::seam::answer(ui::vbYes);
    testsupport::clickAtCentre(f.cmdSave);
    // The whole list is compared, so the question must be the one message; nothing reports a
    // success afterwards.
    EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "Do you want to save the request now?" });
    EXPECT_EQ(gRIVCheckFlag, "1");
    EXPECT_TRUE(f.isVisible());
    // The heading, GLOVES and the empty row: a Yes does not clear the window.
    EXPECT_EQ(f.gridRIV->Rows(), 3);
    for (const char* table : { "tbFARIVHeader", "tbFARIVDetail", "tbFADepartmentRequest", "tbFADepartmentRequestDetail" })
        EXPECT_EQ(valueOf(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), "0") << table;
}

// Close asks only with a line in row 1 or text in the item box; the close box does the same.
TEST_F(RequestEntryTest, CloseAsksOnlyWhileALineOrAnItemIsPending)
{
    // The cases differ in what is pending. The header and the quantity do not count; a text in the
    // item box does, even though no line was added.
    struct Case {
        const char* what;
        std::function<void(frmRequest&)> fill;
        bool asks;
    } cases[] = {
        { "nothing", [](frmRequest&) {}, false },
        { "header and quantity only", [](frmRequest& f) { f.txtPurpose->setText("Ward"); f.txtquantity->setText("3"); }, false },
        { "item box", [](frmRequest& f) { f.txtItem->setText("GLOVES"); }, true },
        { "a line", [this](frmRequest& f) { addLine(f, "GLOVES", "2", "10", 1); }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool closeBox : { false, true }) {
            // Opened anew in each pass, so that nothing from the pass before can decide whether
            // the question appears.
            frmRequest& f = openRequest();
            c.fill(f);
            ui::seam::clearMessages();
            // A pending request is tried with both answers. No keeps the window open with the
            // focus on Add, and Yes lets the close below go through, which makes two messages in
            // all against none in the other cases.
            if (c.asks) {
                ui::seam::answer(ui::vbNo);
                // QWidget::close returns a bool, and the casts give both branches of the
                // conditional the same type, void.
                closeBox ? (void)f.close() : (void)testsupport::clickAtCentre(f.cmdClose);
                EXPECT_TRUE(f.isVisible());
                EXPECT_EQ(ui::seam::lastMessage()->text, "There is a pending request. Do you want to close it now?");
                EXPECT_EQ(f.focusWidget(), static_cast<QWidget*>(f.cmdAdd));
                ui::seam::answer(ui::vbYes);
            }
            closeBox ? (void)f.close() : (void)testsupport::clickAtCentre(f.cmdClose);
            EXPECT_FALSE(f.isVisible());
            EXPECT_EQ(ui::seam::messages().size(), c.asks ? 2 : 0);
        }
    }
    // The next opening starts empty.
    frmRequest& f = frmRequest::instance();
    f.showModeless();
    EXPECT_EQ(f.gridRIV->Rows(), 2);
    EXPECT_TRUE(f.txtItem->text().isEmpty());
    EXPECT_FALSE(f.cmdSave->isEnabled());
}

// The window does not preview its controls' keys: an apostrophe stays one.
TEST_F(RequestEntryTest, AnApostropheTypedStaysAnApostrophe)
{
    frmRequest& f = openRequest();
    // Typed key by key, since setting the text directly would go past any handling of keys that
    // could change the apostrophe.
    testsupport::typeInto(f.txtItem, "O'Neil's tray");
    testsupport::typeInto(f.txtPurpose, "ward's stock");
    EXPECT_EQ(f.txtItem->text(), "O'Neil's tray");
    EXPECT_EQ(f.txtPurpose->text(), "ward's stock");
    // Enter in a blank item box says so and stays.
    f.txtItem->clear();
    testsupport::pressKey(f.txtItem, Qt::Key_Return);
    EXPECT_EQ(ui::seam::lastMessage()->text, "Item name is left blank.");
    EXPECT_EQ(f.focusWidget(), f.txtItem);
    // The focused box is light yellow.
    EXPECT_EQ(ui::backColor(f.txtItem), ui::LightYellow);
}

TEST_F(RequestEntryTest, MembersNothingCallsReadTheRequisitionRecords)
{
    frmRequest& f = openRequest();
    // The year followed by the last sequence number as it stands: 2026 and 0 give 20260, and after
    // the update 2026 and 41 give 202641.
    EXPECT_EQ(f.GetCurrentRIVSequence(), "20260");
    conn().execute("UPDATE tbFALastSequence SET RIVSequence = 41");
    EXPECT_EQ(f.GetCurrentRIVSequence(), "202641");
    // Reading the number does not use it up; the table still holds 41.
    EXPECT_EQ(valueOf("SELECT RIVSequence FROM tbFALastSequence"), "41");
    conn().execute("DELETE FROM tbFALastSequence");
    // Without a row in the table the result is empty, not the year alone.
    EXPECT_EQ(f.GetCurrentRIVSequence(), "");
    // No requisition has this number, so there is no stamp to return. The two checks after it
    // describe a window in which nothing has been entered.
    EXPECT_FALSE(f.GetRequisitionStamp("PRS-X"));
    EXPECT_FALSE(f.IsHeaderComplete());
    EXPECT_TRUE(f.IsEntryClear());
}

} // namespace
