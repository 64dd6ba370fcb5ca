/*
 * Runs the requisition entry window against a test database and checks what the user sees and what
 * is stored. A test usually opens the window through the fixture's openEntry, fills lines with
 * addLine and calls save, or clicks the buttons itself. Results are then read from three places:
 * the messages caught by ui::seam, the window's own boxes and grid, and the tables through valueOf
 * and rowsOf. Answers to questions and pickers have to be queued before the click that raises
 * them. The numbering settings and the department request travel in globals, so their values at
 * opening and saving decide the outcome.
 */
#include "procurement/requisitions/frmRIVDetail.h"
#include "procurement/requisitions/frmRIVHeader.h"
#include "foundation/openers.h"
#include "support/procedure_spy.h"
#include "procurement/requisition_fixture.h"
#include "server/document_version.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>



namespace {

// Column positions in gridRIV. Row 0 is the heading and the last row is an empty end row, so an
// empty grid has 2 rows and one with two lines has 4.
constexpr int cItemID = 1, cItem = 2, cQty = 4, cCost = 5, cSeq = 6, cEdited = 7;

// Reads the REQUEST counter straight from its table. It holds the next number to be drawn, not the
// last one used: it is 1 before the first save and 2 once 00001 has been drawn.
QString seriesValue(testsupport::DbTest& t, db::Connection& c)
{
    return c.scalar("SELECT series FROM tbFALastTransNum WHERE TransName = 'REQUEST'").toString();
}

// The handler has to be registered before the window is opened modally, because the checks run
// inside it. The seen flag proves that it ran; without it a window that never appeared would skip
// every check and still pass.
TEST_F(RequisitionTest, OpensAsTheListOpensItAndFillsTheUser)
{
    bool seen = false;
    ui::seam::onModal("frmRIVDetail", [&](QWidget* w) {
        auto* f = static_cast<frmRIVDetail*>(w);
        seen = true;
        EXPECT_EQ(f->txtRIVNum->text(), "NEW");
        EXPECT_FALSE(f->txtRIVNum->isEnabled());
        EXPECT_FALSE(f->cmdSave->isEnabled());
        EXPECT_EQ(f->txtRequisitionerID->text(), "E001");
        EXPECT_EQ(f->txtDepartmentID->text(), "D01");
        EXPECT_FALSE(f->txtDepartment->text().isEmpty());
        EXPECT_EQ(f->dtRIVDate->Value(), QDate(2026, 12, 21));
        EXPECT_EQ(f->gridRIV->Rows(), 2);
        // Runs only when the environment variable is set. A line is added so that the picture
        // shows a filled window, then the grid is cut back to its two empty-state rows and the
        // item cell is blanked.
        if (qEnvironmentVariableIsSet("RA_TEST_PICTURES")) {
            testsupport::answerNextPick("X-RAY MACHINE");
            testsupport::clickAtCentre(f->cmdItem);
            f->txtQuantity->setText("3");
            testsupport::clickAtCentre(f->cmdAdd);
            testsupport::settle();
            EXPECT_TRUE(testsupport::savePicture(f, picturePath("frmRIVDetail.png")));
            f->gridRIV->setRows(2);
            f->gridRIV->setTextMatrix(1, cItem, QString());
        }
    });
    ASSERT_TRUE(openers::open("frmRIVDetail", { { "action", "ADD" }, { "Modal", true } }));
    EXPECT_TRUE(seen);
}

// The number: prefix with separator only when set, the year's last digits,
// the month, then the series.
TEST_F(RequisitionTest, SavedRequisitionNumbers)
{
    // The order of the cases matters, since the counter is not reset between them and the expected
    // series runs from 00001 to 00005. A prefix of blanks counts as not set, so the fourth case
    // gives the bare 00004 with no leading separator.
    struct Case {
        const char* prefix;
        int yearLength;
        bool year, month;
        const char* expected;
    } cases[] = {
        { "PRS", 2, true, false, "PRS-26-00001" },
        { "", 2, true, false, "26-00002" },
        { "PRS", 4, true, true, "PRS-2026-12-00003" },
        { "  ", 2, false, false, "00004" },
        { "PRS", 2, false, true, "PRS-12-00005" },
    };
    for (const Case& c : cases) {
        // The settings are assigned before the window opens and stay in force through the save,
        // where the number is drawn.
        gRIVPrefix = QString::fromLatin1(c.prefix);
        gYearLength = std::int16_t(c.yearLength);
        gDocNoWithYear = c.year;
        gDocNoWithMonth = c.month;
        ui::seam::clearMessages();
        frmRIVDetail& f = openEntry("ADD");
        addLine(f, "X-RAY MACHINE", "2");
        // The fourth argument replaces the unit cost that the picked item brings along. The total
        // is therefore 2 x 100000 + 3 x 1234.5 = 203703.5, the figure expected in the header
        // further down.
        addLine(f, "MONITOR", "3", "1234.5");
        save(f);
        EXPECT_EQ(ui::seam::messageTexts().last(), "The request has been successfully saved.") << c.expected;
        EXPECT_EQ(valueOf("SELECT RIVNum FROM tbFARIVHeader WHERE RIVNum = ?", { QString::fromLatin1(c.expected) }),
                  QString::fromLatin1(c.expected));
        EXPECT_FALSE(f.isVisible());
    }
    // The last one's rows: open status, the total, the server's time, the lines in order.
    EXPECT_EQ(rowsOf("SELECT RIVStatus, TotalCost, UserID, RequisitionerID, DepartmentID, IsRush FROM tbFARIVHeader "
                     "WHERE RIVNum = 'PRS-12-00005'"),
              QStringList({ "0|203703.5|E001|E001|D01|0" }));
    // A line sequence is 2026 followed by a running counter without padding. Five requisitions of
    // two lines each use the counts 1 to 10, so the last one holds 9 and 10, giving 20269 and
    // 202610. Compared as text, 202610 would sort first.
    EXPECT_EQ(rowsOf("SELECT RIVSequence, Item, Specification, UomID, Qty, UnitCost, ItemID, mode, IsWithPO FROM tbFARIVDetail "
                     "WHERE RIVNum = 'PRS-12-00005' ORDER BY ItemID"),
              QStringList({ "20269|X-RAY MACHINE|500mA|1|2|100000|1|1|0", "202610|MONITOR|17 inch|2|3|1234.5|4|1|0" }));
    EXPECT_EQ(valueOf("SELECT RIVSequence FROM tbFALastSequence"), "10");
    EXPECT_EQ(rowsOf("SELECT Remarks FROM tbFAUserLogs WHERE Remarks LIKE 'Saved Purchase%' ORDER BY Remarks").size(), 5);
    // The lines come back ordered by the sequence as a number: 20269 before 202610.
    db::Recordset rs = conn().callProcedure("spFA_LoadRIVDetail", { "PRS-12-00005" });
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.field("item").text(), "X-RAY MACHINE");
    EXPECT_EQ(rs.field("Uom").text(), "UNIT");
}

// The number is drawn before the entry is checked, so a refused save uses it up: the window shows
// it and the counter has moved on, yet no header, line or log entry is written.
TEST_F(RequisitionTest, RefusedSaveKeepsOnlyTheDrawnNumber)
{
    struct Case {
        const char* what;
        // Applied after one valid line has been added, so that each case breaks a single
        // condition: the department is emptied, an item is typed without being added, or the only
        // line is removed.
        std::function<void(frmRIVDetail&)> spoil;
    } cases[] = {
        { "no department", [](frmRIVDetail& f) { f.txtDepartmentID->clear(); } },
        { "pending entry", [](frmRIVDetail& f) { f.txtItem->setText("MONITOR"); } },
        { "no lines", [](frmRIVDetail& f) { f.gridRIV->RemoveRow(1); } },
    };
    int drawn = 0;
    for (const Case& c : cases) {
        frmRIVDetail& f = openEntry("ADD");
        addLine(f, "X-RAY MACHINE", "2");
        c.spoil(f);
        ui::seam::clearMessages();
        save(f);
        ++drawn;
        const auto m = ui::seam::lastMessage();
        ASSERT_TRUE(m) << c.what;
        EXPECT_EQ(m->text, "Either one of the following has occured.\n\n(a) Incomplete entry.\n(b) There is a pending entry.\n"
                           "(c) No request details to save.") << c.what;
        EXPECT_EQ(m->icon, ui::vbCritical);
        EXPECT_EQ(m->title, "Error Description");
        // Pads the count to five digits, so the second refusal must show PRS-26-00002.
        EXPECT_EQ(f.txtRIVNum->text(), QStringLiteral("PRS-26-%1").arg(drawn, 5, 10, QLatin1Char('0'))) << c.what;
        EXPECT_TRUE(f.isVisible());
        // One more than the numbers drawn, because the counter holds the next one.
        EXPECT_EQ(seriesValue(*this, conn()).toInt(), drawn + 1);
    }
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFARIVHeader"), "0");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFARIVDetail"), "0");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUserLogs WHERE Remarks LIKE '%Purchase Requisition%'"), "0");
}

// A save that fails halfway leaves nothing: no header, line, counter step,
// series step, department-request mark or log line; the window keeps its lines.
TEST_F(RequisitionTest, FailedSaveRollsEverythingBack)
{
    conn().execute("INSERT INTO tbFADepartmentRequest (ControlNum, RequestStatus) VALUES ('DR-1', '0')");
    gRequestControlNum = "DR-1";
    const QString seriesBefore = seriesValue(*this, conn());
    const QString counterBefore = valueOf("SELECT RIVSequence FROM tbFALastSequence");
    testsupport::ProcedureSpy spy("spFA_SaveRIVDetail");
    int calls = 0;
    // Stands in for the stored procedure and really inserts the first line before failing on the
    // second. The empty tables checked below thus show that written rows were undone, not merely
    // that nothing had been written yet.
    db::ProcedureRegistry::add("spFA_SaveRIVDetail", [&](db::Connection& c, const db::ProcArgs& a) -> db::Recordset {
        if (++calls == 2)
            throw db::DbError("disk full");
        c.execute("INSERT INTO tbFARIVDetail (RIVNum, RIVSequence, Item) VALUES (?, ?, ?)", { a.text(0), a.text(1), a.text(2) });
        return {};
    });
    frmRIVDetail& f = openEntry("ADD");
    addLine(f, "X-RAY MACHINE", "2");
    addLine(f, "MONITOR", "1");
    ui::seam::clearMessages();
    save(f);
    const auto m = ui::seam::lastMessage();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->text.contains("disk full"));
    EXPECT_EQ(m->icon, ui::vbCritical);
    // Unlike a save refused by the entry checks, a failed one gives its number back: the box
    // returns to NEW and the series stays where it was, so no number is lost.
    EXPECT_EQ(f.txtRIVNum->text(), "NEW");
    EXPECT_TRUE(f.isVisible());
    // The heading, the two typed lines and the end row: the user can try again without retyping.
    EXPECT_EQ(f.gridRIV->Rows(), 4);
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFARIVHeader"), "0");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFARIVDetail"), "0");
    EXPECT_EQ(seriesValue(*this, conn()), seriesBefore);
    EXPECT_EQ(valueOf("SELECT RIVSequence FROM tbFALastSequence"), counterBefore);
    EXPECT_EQ(valueOf("SELECT COALESCE(RequestStatus, '0') FROM tbFADepartmentRequest"), "0");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUserLogs WHERE Remarks LIKE '%Purchase Requisition%'"), "0");
}

// The control number reaches the window through the global gRequestControlNum. A successful save
// marks the request with status 1 and a taken date, then empties the global; otherwise the next
// requisition would try to take the same request again.
TEST_F(RequisitionTest, DepartmentRequestIsTakenOnceAndForgottenOnClose)
{
    conn().execute("INSERT INTO tbFADepartmentRequest (ControlNum, RequestStatus) VALUES ('DR-1', '0')");
    gRequestControlNum = "DR-1";
    const QString first = saveNew();
    EXPECT_EQ(rowsOf("SELECT RequestStatus, CASE WHEN TakenDate IS NULL THEN 'no' ELSE 'yes' END FROM tbFADepartmentRequest"),
              QStringList({ "1|yes" }));
    EXPECT_TRUE(gRequestControlNum.isEmpty());
    EXPECT_TRUE(gPendingRequestNo.isEmpty());
    // A later requisition marks nothing.
    saveNew();
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFARIVHeader"), "2");
    // A request already taken is refused by the server.
    EXPECT_THROW(conn().callProcedure("spFA_UpdatePRSRequest", { "DR-1" }), db::DbError);
    // An empty control number is accepted without an error, as for a requisition that comes from
    // no department request.
    EXPECT_NO_THROW(conn().callProcedure("spFA_UpdatePRSRequest", { "" }));
    // Closing without saving also forgets it.
    gRequestControlNum = "DR-9";
    // DR-9 has no row in the table; only the clearing of the global is of interest. No line is
    // added, so closing has nothing pending to ask about.
    frmRIVDetail& f = openEntry("ADD");
    testsupport::clickAtCentre(f.cmdClose);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(gRequestControlNum.isEmpty());
    Q_UNUSED(first);
}

// Saving an edit replaces the detail rows with newly numbered ones instead of updating them, so a
// line's sequence does not survive an edit. The header takes the editing user but keeps its
// original date.
TEST_F(RequisitionTest, EditRenumbersLinesAndKeepsStatusAndStamp)
{
    const QString number = saveNew({ "X-RAY MACHINE", "MONITOR" });
    const QString stamp = valueOf("SELECT TransDate FROM tbFARIVHeader");
    const QStringList before = rowsOf("SELECT RIVSequence FROM tbFARIVDetail ORDER BY RIVSequence");
    gEmployeeCode = "E002";
    // Moves the clock into the next year, so that a TransDate stamped again by the edit would
    // differ from the one remembered above.
    conn().setClockOverride(QDateTime(QDate(2027, 1, 3), QTime(9, 0)));
    frmRIVDetail& f = openEntry("EDIT", number);
    EXPECT_TRUE(f.cmdSave->isEnabled());
    EXPECT_EQ(f.txtRIVNum->text(), number);
    ASSERT_EQ(f.gridRIV->Rows(), 4);
    // A line loaded from the database carries 1 in this column and its stored sequence in cSeq.
    EXPECT_EQ(f.gridRIV->TextMatrix(1, cEdited), "1");
    EXPECT_EQ(f.gridRIV->TextMatrix(1, cSeq), before[0]);
    EXPECT_EQ(f.gridRIV->TextMatrix(2, cCost), "250.00");
    save(f);
    EXPECT_EQ(ui::seam::messageTexts().last(), "The request has been successfully saved.");
    const QStringList after = rowsOf("SELECT RIVSequence FROM tbFARIVDetail ORDER BY RIVSequence");
    ASSERT_EQ(after.size(), 2);
    for (const QString& s : after)
        EXPECT_FALSE(before.contains(s)) << s.toStdString();
    EXPECT_EQ(rowsOf("SELECT UserID, RIVStatus FROM tbFARIVHeader"), QStringList({ "E002|0" }));
    EXPECT_EQ(valueOf("SELECT TransDate FROM tbFARIVHeader"), stamp);
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUserLogs WHERE Remarks = ?", { "Edited Purchase Requisition : " + number }), "1");
}

// A requisition posted on another workstation after the window loaded it is
// not rewritten.
TEST_F(RequisitionTest, EditAfterPostElsewhereIsRefused)
{
    const QString number = saveNew();
    // Status 3 is posted and 2 is cancelled. The status is set back to 0, open, at the start of
    // each pass because the pass before leaves the requisition closed to editing.
    for (const auto& [status, text] : { std::pair { "3", "posted" }, { "2", "cancelled" } }) {
        conn().execute("UPDATE tbFARIVHeader SET RIVStatus = '0'");
        frmRIVDetail& f = openEntry("EDIT", number);
        addLine(f, "MONITOR", "5");
        // A second connection plays the other workstation. It changes the status after the window
        // has loaded, so the save can only notice by looking at the stored row again.
        auto other = database().openAnother();
        other->execute("UPDATE tbFARIVHeader SET RIVStatus = ? WHERE RIVNum = ?", { QString::fromLatin1(status), number });
        other.reset();
        save(f);
        EXPECT_EQ(ui::seam::messageTexts().last(),
                  QStringLiteral("You can no longer edit this request because it was already %1.").arg(QLatin1String(text)));
        // Only the line from the first save remains; the MONITOR line added in the window was not
        // written.
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFARIVDetail"), "1");
        EXPECT_TRUE(f.isVisible());
        // Hiding sends no close event, so the question about pending lines does not come up and
        // needs no answer.
        f.hide();
    }
}

// Two workstations editing one requisition: the second save is refused,
// nothing of it is written, and its window keeps what was typed.
TEST_F(RequisitionTest, AnEditSavedElsewhereSinceLoadingIsNotOverwritten)
{
    const QString number = saveNew();
    frmRIVDetail& f = openEntry("EDIT", number);
    addLine(f, "MONITOR", "5");
    f.txtPurpose->setPlainText("FOR THE NEW WING");
    {
        // Plays a complete save by the other workstation: it claims the version it has just read
        // and changes the header in one transaction. The window still holds the version from its
        // own loading, which is now out of date.
        auto other = database().openAnother();
        db::Transaction t(*other);
        docversion::claim(*other, docversion::kRequisition, number, docversion::read(*other, docversion::kRequisition, number));
        other->execute("UPDATE tbFARIVHeader SET Purpose = 'CHANGED ELSEWHERE' WHERE RIVNum = ?", { number });
        t.commit();
    }
    save(f);
    EXPECT_EQ(ui::seam::messageTexts().last(),
              QString("Purchase requisition %1 was changed on another workstation since you opened it. Your changes were not "
                      "saved; close it and open it again to see the other changes.")
                  .arg(number));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.gridRIV->Rows(), 4); // both lines still typed
    EXPECT_EQ(f.txtPurpose->toPlainText(), "FOR THE NEW WING");
    EXPECT_EQ(valueOf("SELECT Purpose FROM tbFARIVHeader"), "CHANGED ELSEWHERE");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFARIVDetail"), "1");
    ui::seam::answers({ ui::vbYes }); // leave the refused edit
    f.close();
    // The window must be gone before it is opened again, since only a fresh load brings in the
    // other user's purpose and the current version.
    ASSERT_FALSE(f.isVisible());
    // Opened again, it saves over what the other stored.
    frmRIVDetail& again = openEntry("EDIT", number);
    EXPECT_EQ(again.txtPurpose->toPlainText(), "CHANGED ELSEWHERE");
    addLine(again, "MONITOR", "5");
    save(again);
    EXPECT_EQ(ui::seam::messageTexts().last(), "The request has been successfully saved.");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFARIVDetail"), "2");
    // Two edits were accepted, the other workstation's and the reopened one. The refused save in
    // between must not move the version.
    EXPECT_EQ(valueOf("SELECT RowVersion FROM tbFARIVHeader"), "2");
}

// What people type into a line's quantity and unit cost: each value reaches
// the grid and the saved line exactly as the box holds it (the boxes' filters
// visibly drop what is no digit), or the line is refused naming the box, or
// the total it leads to, and nothing is stored.
TEST_F(RequisitionTest, EveryTypedQuantityAndCostIsStoredAsTypedOrRefusedNamingTheBox)
{
    // The same texts go into both boxes. They cover quotes and wildcards, a sign, letters, a date,
    // grouping commas, too many digits, too many decimals and the largest amount allowed.
    const QStringList typed{ "' \" ; -- % _ \\", "-5", "12345678901234567890", "abc", "02/30/26", "1,234.50",
                             "0.12345", "7.999999", "3", "2.50", "99999999999.99" };
    struct Box {
        const char* name;
        const char* label;  // as a refusal names it
        const char* column; // in tbFARIVDetail
    };
    // Collects each accepted value with what its box held, so the final comparison also fixes
    // which values are refused. The quantity box drops the decimal point, so 2.50 becomes 250,
    // while the cost box keeps it and drops only the comma of 1,234.50.
    QStringList taken;
    for (const Box& box : { Box{ "txtQuantity", "Quantity", "Qty" }, Box{ "txtUnitCost", "Unit Cost", "UnitCost" } }) {
        for (const QString& value : typed) {
            SCOPED_TRACE(std::string(box.name) + " <- " + value.toStdString());
            // With both tables emptied, each pass stores at most one line, and the queries below
            // can read it without a condition.
            conn().execute("DELETE FROM tbFARIVDetail");
            conn().execute("DELETE FROM tbFARIVHeader");
            ui::seam::clearMessages();
            frmRIVDetail& f = openEntry("ADD");
            testsupport::answerNextPick("MONITOR");
            f.cmdItem->click();
            auto* typedBox = f.findChild<QLineEdit*>(box.name);
            ASSERT_NE(typedBox, nullptr);
            (typedBox == f.txtQuantity ? f.txtUnitCost : f.txtQuantity)->setText("2");
            // Picking an item fills in its unit cost, so the box is emptied first to keep the
            // typed text from mixing with it.
            typedBox->clear();
            // Real key events are needed here: setText on a line edit bypasses the input filtering
            // that is being tested.
            QTest::keyClicks(typedBox, value);
            // What the box kept after filtering, which may differ from what was typed. The stored
            // value is compared with this text.
            const QString held = typedBox->text();
            f.cmdAdd->click();
            // A blank item ID in the first line row means that Add refused the entry.
            if (f.gridRIV->TextMatrix(1, 1).trimmed().isEmpty()) {
                const QString shown = ui::seam::messageTexts().join(" / ");
                // The total can be at fault though the box's own value is allowed: a cost of
                // 99999999999.99 with the quantity 2 makes 199,999,999,999.98, beyond the limit of
                // 99,999,999,999.99.
                EXPECT_TRUE(shown.contains(QString("The %1 takes").arg(box.label)) || shown.contains("The Total Cost takes")
                            || shown.contains("is left blank") || shown.contains("greater than zero"))
                    << shown.toStdString();
                f.Unload();
                EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFARIVDetail"), "0");
                continue;
            }
            save(f);
            ASSERT_EQ(ui::seam::messageTexts().last(), "The request has been successfully saved.");
            taken << QString(box.name) + " <- " + value + " = " + held;
            const db::Currency stored = db::Currency::parse(valueOf(QString("SELECT %1 FROM tbFARIVDetail").arg(box.column)));
            // Refuse asks the parser not to drop surplus decimals quietly, so a box text that does
            // not fit four decimals fails the test instead of matching a rounded value.
            EXPECT_NO_THROW(EXPECT_EQ(stored, db::Currency::parse(held, 4, db::Currency::Excess::Refuse)))
                << "the box held " << held.toStdString();
        }
    }
    // What was taken, as the box or cell held it.
    EXPECT_EQ(taken, QStringList({ "txtQuantity <- -5 = 5", "txtQuantity <- 02/30/26 = 023026", "txtQuantity <- 1,234.50 = 123450",
                                   "txtQuantity <- 0.12345 = 012345", "txtQuantity <- 7.999999 = 7999999", "txtQuantity <- 3 = 3",
                                   "txtQuantity <- 2.50 = 250", "txtUnitCost <- -5 = 5", "txtUnitCost <- 02/30/26 = 023026",
                                   "txtUnitCost <- 1,234.50 = 1234.50", "txtUnitCost <- 3 = 3", "txtUnitCost <- 2.50 = 2.50" }))
        << taken.join(" | ").toStdString();
}

TEST_F(RequisitionTest, AddChecksRunInOrder)
{
    frmRIVDetail& f = openEntry("ADD");
    struct Case {
        // Each row has a single fault, so the message must name exactly that one. Text made only
        // of blanks counts as left blank. In the last row 1001 x 99,999,999,999.99 gives
        // 100099999999989.99.
        const char *item, *specification, *uom, *qty, *cost, *message;
    } cases[] = {
        { " ", "S", "1", "1", "1", "Item is left blank." },
        { "A", " ", "1", "1", "1", "Specification is left blank." },
        { "A", "S", "", "1", "1", "Unit of measure is left blank." },
        { "A", "S", "1", " ", "1", "Quantity is left blank." },
        { "A", "S", "1", "0", "1", "Please enter quantity greater than zero." },
        { "A", "S", "1", "2", "", "Unit cost is left blank." },
        // More decimals than the rule keeps are refused, never rounded.
        { "A", "S", "1", "2", "12.34567",
          "The Unit Cost takes an amount from 0.00 to 99,999,999,999.99 with at most 2 decimals; \"12.34567\" has more decimals "
          "than that." },
        // A total the header cannot store, though each line could be.
        { "A", "S", "1", "1001", "99,999,999,999.99",
          "The Total Cost takes an amount from 0.00 to 99,999,999,999.99 with at most 2 decimals; \"100099999999989.99\" is "
          "beyond that range." },
    };
    for (const Case& c : cases) {
        // All boxes are written afresh for each case, so nothing depends on what the refused one
        // before left behind. Setting the text directly also lets values through that the keyboard
        // filter might hold back.
        f.txtItem->setText(c.item);
        f.txtSpecification->setPlainText(c.specification);
        f.txtUOMID->setText(c.uom);
        f.txtQuantity->setText(c.qty);
        f.txtUnitCost->setText(c.cost);
        testsupport::clickAtCentre(f.cmdAdd);
        ASSERT_TRUE(ui::seam::lastMessage());
        EXPECT_EQ(ui::seam::lastMessage()->text, c.message);
        EXPECT_EQ(ui::seam::lastMessage()->icon, ui::vbExclamation);
        // The heading and the empty end row only: a refused entry adds no line.
        EXPECT_EQ(f.gridRIV->Rows(), 2);
    }
}

// Editing a line means moving it out of the grid into the boxes; Add then appends it after the
// remaining lines. Row numbers therefore change throughout this test, and each step relies on the
// order left by the one before.
TEST_F(RequisitionTest, LinesAreTakenBackEditedAndRemoved)
{
    frmRIVDetail& f = openEntry("ADD");
    // 1234.5 typed reads 1,234.50 on leaving the box and in the grid.
    addLine(f, "MONITOR", "3");
    testsupport::answerNextPick("X-RAY MACHINE");
    testsupport::clickAtCentre(f.cmdItem);
    f.txtQuantity->setText("1");
    f.txtUnitCost->clear();
    testsupport::typeInto(f.txtUnitCost, "12a34.5");
    // The amount is formatted when the box loses focus. The event is sent directly, so the result
    // does not depend on the test window really having the focus.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(f.txtUnitCost, &out);
    EXPECT_EQ(f.txtUnitCost->text(), "1,234.50");
    testsupport::clickAtCentre(f.cmdAdd);
    ASSERT_EQ(f.gridRIV->Rows(), 4);
    EXPECT_EQ(f.gridRIV->TextMatrix(2, cCost), "1,234.50");
    // 3 x 250.00 for the monitors plus 1 x 1,234.50 for the X-ray machine.
    EXPECT_EQ(f.txtTotalCost->text(), "1,984.50");
    EXPECT_TRUE(f.cmdSave->isEnabled());

    // Picking an item already in the grid takes its line back with its quantity.
    testsupport::answerNextPick("MONITOR");
    testsupport::clickAtCentre(f.cmdItem);
    // The MONITOR line has left the grid, so the X-ray machine moves up from row 2 to row 1.
    EXPECT_EQ(f.gridRIV->Rows(), 3);
    EXPECT_EQ(f.txtQuantity->text(), "3");
    EXPECT_EQ(f.txtUnitCost->text(), "250.00");
    EXPECT_EQ(f.gridRIV->TextMatrix(1, cItem), "X-RAY MACHINE");
    f.txtQuantity->setText("4");
    testsupport::clickAtCentre(f.cmdAdd);
    // The line returns behind the X-ray machine, not at its former place in row 1.
    EXPECT_EQ(f.gridRIV->TextMatrix(2, cItem), "MONITOR");
    EXPECT_EQ(f.gridRIV->TextMatrix(2, cQty), "4");

    // The end row's double-click and Remove.
    f.gridRIV->setRow(3);
    // With lines in rows 1 and 2, row 3 is the empty end row, which can be neither edited nor
    // removed.
    f.gridRIV_DblClick();
    EXPECT_EQ(ui::seam::lastMessage()->text, "No request to edit.");
    testsupport::clickAtCentre(f.cmdRemove);
    EXPECT_EQ(ui::seam::lastMessage()->text, "No item to remove.");
    // A pending price blocks the double-click.
    f.txtQuantity->setText("9");
    f.gridRIV->setRow(1);
    f.gridRIV_DblClick();
    EXPECT_EQ(ui::seam::lastMessage()->text, "There is still a pending entry entered.");
    f.txtQuantity->clear();
    f.txtUnitCost->clear();
    f.gridRIV_DblClick();
    EXPECT_EQ(f.txtItem->text(), "X-RAY MACHINE");
    // The double-click puts the plain amount into the box, without the grouping comma and padding
    // that the grid cell shows.
    EXPECT_EQ(f.txtUnitCost->text(), "1234.5");
    EXPECT_EQ(f.gridRIV->Rows(), 3);
    // The X-ray machine now sits in the boxes, so MONITOR has become row 1.
    f.gridRIV->setRow(1);
    ui::seam::answer(ui::vbYes);
    testsupport::clickAtCentre(f.cmdRemove);
    EXPECT_EQ(ui::seam::messages()[ui::seam::messages().size() - 1].text, "Do you want to remove item MONITOR?");
    EXPECT_EQ(f.gridRIV->Rows(), 2);
    // The total counts grid lines only; the X-ray machine still held in the boxes adds nothing.
    EXPECT_EQ(f.txtTotalCost->text(), "0.00");
    EXPECT_EQ(f.gridRIV->TextMatrix(1, cItemID), "");
}

// Escape and the Close button lead to the same question. No keeps the window open with its line,
// and Yes closes it without writing anything.
TEST_F(RequisitionTest, CloseAsksWhileLinesArePendingAndEscapeDoesTheSame)
{
    frmRIVDetail& f = openEntry("ADD");
    addLine(f, "MONITOR", "1");
    ui::seam::answer(ui::vbNo);
    testsupport::pressKey(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(ui::seam::lastMessage()->text, "There is a pending request. Do you want to close it now?");
    ui::seam::answer(ui::vbYes);
    testsupport::clickAtCentre(f.cmdClose);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFARIVHeader"), "0");
}

// The question comes before the number is drawn, so answering No costs no number: the box still
// reads NEW and the series stays at 1. This differs from a save refused by the entry checks.
TEST_F(RequisitionTest, NoToTheSaveQuestionWritesNothing)
{
    frmRIVDetail& f = openEntry("ADD");
    addLine(f, "MONITOR", "1");
    gRIVCheckFlag = "0";
    ui::seam::answer(ui::vbNo);
    testsupport::clickAtCentre(f.cmdSave);
    EXPECT_EQ(ui::seam::lastMessage()->text, "Request no yet saved.");
    EXPECT_EQ(f.txtRIVNum->text(), "NEW");
    EXPECT_EQ(gRIVCheckFlag, "0");
    EXPECT_EQ(valueOf("SELECT series FROM tbFALastTransNum WHERE TransName = 'REQUEST'"), "1");
}

} // namespace

namespace {

// The window opened again without being released: the posting remarks of the
// requisition opened before neither show nor go into the next new one.
TEST_F(RequisitionTest, ANewRequisitionAfterAnEditCarriesNoOldPostingRemarks)
{
    const QString number = saveNew();
    conn().execute("UPDATE tbFARIVHeader SET PostingRemarks = 'HOLD: NO BUDGET'");
    frmRIVDetail& f = openEntry(QStringLiteral("EDIT"), number);
    EXPECT_EQ(f.txtPostingRemarks->text(), "HOLD: NO BUDGET");
    // No line was changed and no answer is queued, so Escape has to close the window by itself.
    testsupport::pressKey(f.txtItem, Qt::Key_Escape);
    ASSERT_FALSE(f.isVisible());

    frmRIVDetail& again = entry(); // the same object, not released
    ASSERT_EQ(&again, &f);
    // The mode and the number are set by hand because this test needs the same object again. Both
    // must be in place before ensureLoaded, which fills the window according to them; a number
    // left over from the edit has no place in a new requisition.
    again.action = QStringLiteral("ADD");
    again.PRSNum.clear();
    again.ensureLoaded();
    again.show();
    EXPECT_EQ(again.txtPostingRemarks->text(), "");
    EXPECT_EQ(again.txtRIVNum->text(), "NEW");
    EXPECT_EQ(again.gridRIV->Rows(), 2);
    addLine(again, "MONITOR", "1");
    save(again);
    // Leaves out the edited requisition, so the one row returned is the new one. COALESCE lets a
    // missing remark and an empty one pass alike.
    EXPECT_EQ(rowsOf("SELECT COALESCE(PostingRemarks, '') FROM tbFARIVHeader WHERE RIVNum <> ? ", { number }),
              QStringList{ "" });
}

} // namespace
