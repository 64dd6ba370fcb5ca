// The item master file, driven through its controls.
#include "support/qt_printers.h"
#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "foundation/mod_Report.h"
#include "masters/frmBuildItem.h"
#include "masters/item_data.h"
#include "masters/masters_support.h"
#include "reporting/report.h"
#include "reporting/spreadsheet.h"
#include "support/db_fixture.h"
#include "support/reports.h"
#include "support/search_window.h"
#include "ui/app.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <future>

using namespace testsupport;

namespace {

// Works the item window through its controls and compares item rows, messages and log lines,
// covering edit, validation, numbering, take-over of store items, deletion and printing. The
// fixture holds master items 9 and 10 and store items S-77 and 9, so one store code is free and
// one is taken. Tests usually pick a row with `selectCode`, press a button inside the handler
// given to `open`, and read the tables afterwards. A second connection stands for another
// workstation where two of them compete.
class BuildItemTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        gEmployeeCode = "E001";
        grantAccessCodes(gEmployeeCode, { "8" });
        // The save takes its date from this global, so the edit test can expect a fixed TransDate.
        gServerDate2 = "12/21/26";
        // Item 9 has onhand, sequence, brand and model filled in, to show what an edit keeps. Unit
        // 1250 has a four-character ID, and the store's item 9 shares its code with a master item
        // on purpose.
        for (const char* sql : {
                 "INSERT INTO tbFACategory (CategoryID, Category, Active) VALUES ('101', 'MEDICAL EQUIPMENT', 1)",
                 "INSERT INTO tbFAMajorCategory (MajorCode, Major, Active, Account) VALUES ('00001', 'IMAGING', 1, '101')",
                 "INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('1', 'UNIT', 1)",
                 "INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('1250', 'SET OF TWELVE', 1)",
                 "INSERT INTO tbFAMaster (ItemCode, Item, Specification, AcctCode, MajorCode, UomID, ItemType, Active, UnitCost, "
                 "Quantity, LaborCost, BrandName, Model, onhand, sequence) VALUES ('9', 'X-RAY MACHINE', 'MOBILE', '101', "
                 "'00001', '1', '1', 1, 1234.5, 2, 10, 'RAYCO', 'M1', 7, 3)",
                 "INSERT INTO tbFAMaster (ItemCode, Item, Specification, AcctCode, UomID, ItemType, Active, UnitCost, Quantity) "
                 "VALUES ('10', 'ULTRASOUND', 'PORTABLE', '101', '1', '1', 1, 500, 1)",
                 "INSERT INTO Inventory.tbInvMaster (ItemID, ItemName, ItemDesc, GLCode, UnitOfMeasureID, ItemStatus, UnitCost) "
                 "VALUES ('S-77', 'STORE MONITOR', 'PATIENT MONITOR', '101', '1', 1, 300)",
                 "INSERT INTO Inventory.tbInvMaster (ItemID, ItemName, ItemDesc, GLCode, UnitOfMeasureID, ItemStatus, UnitCost) "
                 "VALUES ('9', 'STORE X-RAY', 'TAKEN CODE', '101', '1', 1, 100)",
             })
            conn().execute(sql);
    }
    void open(std::function<void(frmBuildItem&)> handler)
    {
        openMasterFile<frmBuildItem>("frmBuildItem", std::move(handler));
    }
    // Looks for the code in column 1, below the heading row. If the code is not listed, the
    // current row stays as it was.
    static void selectCode(frmBuildItem& f, const QString& code)
    {
        for (int r = 1; r < f.gridItem->Rows(); ++r)
            if (f.gridItem->TextMatrix(r, 1) == code)
                f.gridItem->setRow(r);
    }
    // The casts give the amounts one form whatever the column type, so 1234.5 reads the same on
    // each backend. A missing item gives an empty text, and a doubled one would show two rows with
    // ";" between them.
    QString item(const QString& code)
    {
        return rowsOf("SELECT ItemCode, Item, AcctCode, UomID, CAST(UnitCost AS REAL), CAST(Quantity AS REAL), "
                      "CAST(LaborCost AS REAL), onhand, sequence, UserID FROM tbFAMaster WHERE ItemCode = ?", { code })
            .join(";");
    }
};

TEST_F(BuildItemTest, EditUpdatesInPlaceAndKeepsWhatOtherAreasMaintain)
{
    open([&](frmBuildItem& f) {
        EXPECT_EQ(f.windowTitle(), "BUILD FILE");
        EXPECT_EQ(f.lblCount->text(), "2 row(s) found.");
        keepPicture(&f, "frmBuildItem.png");
        selectCode(f, "9");
        clickAtCentre(f.cmdEdit);
        // The box shows the stored 1234.5 with a thousands separator and two decimals, and the
        // save must read that form back as the same number.
        EXPECT_EQ(f.txtUnitCost->text(), "1,234.50");
        EXPECT_EQ(f.txtModel->text(), "M1");
        EXPECT_EQ(f.txtAccount->text(), "MEDICAL EQUIPMENT");
        f.txtquantity->setText("3");
        keepPicture(&f, "frmBuildItem-entry.png");
        clickAtCentre(f.cmdSave);
        EXPECT_EQ(f.tab3->currentIndex(), 0);
    });
    // The quantity went from 2 to 3 and the user was filled in. The onhand 7 and sequence 3 have
    // no part in the edit and must come through, which a delete followed by a new insert would
    // lose.
    EXPECT_EQ(S(item("9")), "9|X-RAY MACHINE|101|1|1234.5|3|10|7|3|E001");
    // 12/21/26 is month, day and year. The first ten characters are the date part, so a time
    // behind it does not matter.
    EXPECT_EQ(valueOf("SELECT TransDate FROM tbFAMaster WHERE ItemCode = '9'").left(10), "2026-12-21");
}

TEST_F(BuildItemTest, ValidationOfANewItem)
{
    // `major` decides whether the account code is filled in. The other texts go into the boxes as
    // they are, so wrong numbers can be entered too.
    struct Case {
        QString name, unit, cost, quantity, labor, description;
        bool major;
        QString message;
    };
    // Each case spoils a single field, so its message does not depend on the order of the checks.
    // A description of one space counts as blank. An empty labor cost is accepted, but a text such
    // as "ten" is not.
    const QList<Case> cases{
        { "", "1", "0", "1", "", "D", true, "Item name is left blank.|!|Message" },
        { "CT SCANNER", "", "0", "1", "", "D", true, "UOM is left blank.|!|Message" },
        { "CT SCANNER", "1", "abc", "1", "", "D", true, "Invalid Item Cost.|!|Message" },
        { "CT SCANNER", "1", "5", "", "", "D", true, "Invalid Item Quantity.|!|Message" },
        { "CT SCANNER", "1", "5", "1", "", "D", false, "Account Code is left blank.|!|Message" },
        { "CT SCANNER", "1", "5", "1", "", " ", true, "Description is left blank.|!|Message" },
        { "CT SCANNER", "1", "5", "1", "ten", "D", true, "Invalid Labor Cost.|!|Message" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ui::seam::clearMessages();
        open([&](frmBuildItem& f) {
            clickAtCentre(f.cmdAdd);
            // The real code is not drawn until the save; until then the box shows this word.
            EXPECT_EQ(f.txtItemCode1->text(), "NEW");
            f.txtItem1->setText(c.name);
            f.txtUOMID->setText(c.unit);
            f.txtUnitCost->setText(c.cost);
            f.txtquantity->setText(c.quantity);
            f.txtLaborcost->setText(c.labor);
            f.txtItemDesc->setPlainText(c.description);
            if (c.major)
                f.txtAccountCode->setText("101");
            clickAtCentre(f.cmdSave);
            // A refused save stays on the entry page, where the values can be corrected.
            EXPECT_EQ(f.tab3->currentIndex(), 1);
        });
        EXPECT_EQ(S(shownMessages()), S(c.message));
    }
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAMaster"), "2");
}

// The code follows from 9 and 10 as numbers, which makes it 11. The cost is typed with its
// separator and must be stored as 1234.5.
TEST_F(BuildItemTest, ANewItemTakesTheNextCodeAndItsAmountsAsNumbers)
{
    open([&](frmBuildItem& f) {
        clickAtCentre(f.cmdAdd);
        typeInto(f.txtItem1, "ct scanner");
        f.txtUOMID->setText("1250"); // a unit ID longer than three characters
        f.txtUnitCost->setText("1,234.50");
        f.txtquantity->setText("2");
        f.txtAccountCode->setText("101");
        f.txtItemDesc->setPlainText("  64 SLICE  ");
        clickAtCentre(f.cmdSave);
    });
    // A new item is saved without a message, so the list of messages has to be empty.
    EXPECT_EQ(S(shownMessages()), "");
    // The labor cost was left empty and is stored as 0. The onhand and sequence stay NULL because
    // the entry does not set them.
    EXPECT_EQ(S(item("11")), "11|CT SCANNER|101|1250|1234.5|2|0|<null>|<null>|E001");
}

TEST_F(BuildItemTest, StoreItemsAreTakenOverUnderTheirIdOrTheNextCode)
{
    open([&](frmBuildItem& f) {
        // Switches the list from the item master to the store's items. Nothing new can be added
        // there, so Add disappears and Edit becomes the button that takes an item over.
        clickAtCentre(f.optLOAD[0]);
        EXPECT_FALSE(f.cmdAdd->isVisible());
        EXPECT_EQ(f.cmdEdit->text(), "Add to FA Master File");
        for (const char* code : { "9", "S-77" }) {
            selectCode(f, code);
            clickAtCentre(f.cmdEdit);
            // The store's 9 is already a master item, so the entry shows NEW and the save draws a
            // number. S-77 is free and keeps its own code.
            EXPECT_EQ(f.txtItemCode1->text(), QString(code) == "9" ? "NEW" : "S-77");
            clickAtCentre(f.cmdSave);
        }
    });
    EXPECT_EQ(S(shownMessages()), "");
    EXPECT_EQ(valueOf("SELECT Item FROM tbFAMaster WHERE ItemCode = 'S-77'"), "STORE MONITOR");
    // The taken code 9 went to the next number.
    EXPECT_EQ(valueOf("SELECT Item FROM tbFAMaster WHERE ItemCode = '11'"), "STORE X-RAY");

    // New codes are numbered by Get_NextItemCode from the codes that are
    // whole numbers: the store's "S-77" is left out, and the next new item
    // takes the number after the highest.
    const QString highest = valueOf("SELECT MAX(CAST(ItemCode AS INTEGER)) FROM tbFAMaster WHERE ItemCode <> 'S-77'");
    open([&](frmBuildItem& f) {
        clickAtCentre(f.cmdAdd);
        f.txtItem1->setText("SUCTION MACHINE");
        f.txtUOMID->setText("1250");
        f.txtUnitCost->setText("100");
        f.txtquantity->setText("1");
        f.txtAccountCode->setText("101");
        f.txtItemDesc->setPlainText("PORTABLE");
        clickAtCentre(f.cmdSave);
    });
    EXPECT_FALSE(S(shownMessages()).starts_with("Data not successfully saved")) << S(shownMessages());
    // The expected code is worked out from the table, so it still fits if more items are seeded
    // later.
    EXPECT_EQ(valueOf("SELECT Item FROM tbFAMaster WHERE ItemCode = ?", { QString::number(highest.toLongLong() + 1) }),
              "SUCTION MACHINE");
}

TEST_F(BuildItemTest, DeleteIsRefusedWhileARecordHoldsTheCode)
{
    // Set before the window opens, and the cases then expect the delete button to be visible.
    gCanDeleteMasterItem = true;
    // Item 10 also has a row among the store's fixed-asset marks, which has to go together with
    // the item. The purchase request line below is what holds item 9.
    conn().execute("INSERT INTO tbFainvMaster (ItemID, itemname, IsFA) VALUES ('10', 'ULTRASOUND', 1)");
    conn().execute("INSERT INTO tbFARIVDetail (RIVNum, RIVSequence, ItemID) VALUES ('R1', '1', '9')");
    struct Case {
        QString code;
        ui::MsgBoxResult answer;
        QString message;
        QString left;
    };
    // The order matters because the cases share the tables. Item 9 is refused in spite of the Yes,
    // item 10 survives the No without a further message, and the last case deletes it and leaves 9
    // alone.
    const QList<Case> cases{
        { "9", ui::vbYes, "Item 9 cannot be deleted: it is used by purchase requests.|!|RidovAdedu", "10,9" },
        { "10", ui::vbNo, "", "10,9" },
        { "10", ui::vbYes, "Item Deleted!|i|RidovAdedu", "9" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.code + " " + QString::number(c.answer)).toStdString());
        ui::seam::clearMessages();
        open([&](frmBuildItem& f) {
            selectCode(f, c.code);
            clickAtCentre(f.cmdEdit);
            EXPECT_TRUE(f.cmdAssetDelete->isVisible());
            // The answer is queued before the click, because the question appears while the click
            // is still being handled.
            ui::seam::answer(c.answer);
            clickAtCentre(f.cmdAssetDelete);
        });
        QStringList shown = shownMessages();
        // `takeFirst` needs a list that is not empty, so a missing question has to stop the test
        // here.
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(S(shown.takeFirst()), "Are you sure you want to delete this asset?|!|RidovAdedu");
        EXPECT_EQ(S(shown.join(";")), S(c.message));
        EXPECT_EQ(S(rowsOf("SELECT ItemCode FROM tbFAMaster ORDER BY ItemCode").join(",")), S(c.left));
    }
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFainvMaster"), "0");
    // One line for three attempts: the refused and the declined deletion are not logged as
    // deletions.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFaUserLogs WHERE Remarks LIKE 'Deleted Build Assets%'"), "1");
}

// Every document that keeps item codes holds the item: receiving lines,
// stock transfer requests, withdrawals and returns, maintenance schedules and
// memorandum receipts as well.
TEST_F(BuildItemTest, DeleteIsRefusedWhileAnyDocumentHoldsTheCode)
{
    gCanDeleteMasterItem = true;
    const QStringList holders{
        "INSERT INTO tbFACADetail (CASequence, CANum, ItemID) VALUES ('1', 'CA-1', '10')",
        "INSERT INTO tbFASRDetail (SRNum, ItemID) VALUES ('SR-1', '10')",
        "INSERT INTO tbFAWDDetails (WDNum, ItemID) VALUES ('WD-1', '10')",
        "INSERT INTO tbFARTDetails (RTNum, ItemID) VALUES ('RT-1', '10')",
        "INSERT INTO tbfaAssetMaintenance (AMNum, PropNum, itemCode) VALUES ('AM-1', 'P-1', '10')",
        "INSERT INTO tbFAMemoReceipt (MemoReceiptNum, ItemID) VALUES ('MR-1', '10')",
    };
    // Kept in the same order as the inserts above: entry i names the kind of document that insert
    // i creates, in the words the message must use. A new kind needs an entry in both lists and
    // its table in the clean-up below.
    const QStringList what{ "receiving reports", "stock transfer requests", "withdrawals", "returns",
                            "maintenance schedules", "memorandum receipts" };
    for (int i = 0; i < holders.size(); ++i) {
        // The tables are emptied in each round so that just one document holds the item and the
        // message can name no other.
        for (const char* table : { "tbFACADetail", "tbFASRDetail", "tbFAWDDetails", "tbFARTDetails", "tbfaAssetMaintenance",
                                   "tbFAMemoReceipt" })
            conn().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        conn().execute(holders[i]);
        ui::seam::clearMessages();
        open([&](frmBuildItem& f) {
            selectCode(f, "10");
            clickAtCentre(f.cmdEdit);
            ui::seam::answer(ui::vbYes);
            clickAtCentre(f.cmdAssetDelete);
        });
        // Message 0 is the question whether to delete, so the refusal is at index 1.
        EXPECT_EQ(S(shownMessages().value(1)), S("Item 10 cannot be deleted: it is used by " + what[i] + ".|!|RidovAdedu"));
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAMaster WHERE ItemCode = '10'"), "1") << what[i].toStdString();
    }
}

// Delete while a store item is being taken over removes only its mark as a
// fixed asset, and says so and logs it.
TEST_F(BuildItemTest, DeleteWhileTakingOverAStoreItemSaysWhatItRemoved)
{
    gCanDeleteMasterItem = true;
    conn().execute("INSERT INTO tbFainvMaster (ItemID, itemname, IsFA) VALUES ('S-77', 'STORE MONITOR', 1)");
    // Counted beforehand, to show afterwards that the item master was not touched.
    const QString items = valueOf("SELECT COUNT(*) FROM tbFAMaster");
    open([&](frmBuildItem& f) {
        clickAtCentre(f.optLOAD[0]);
        selectCode(f, "S-77");
        clickAtCentre(f.cmdEdit);
        // Makes sure the take-over is under way with the store's own code. If it is not, the
        // ASSERT ends the handler before Delete is pressed.
        ASSERT_EQ(f.txtItemCode1->text(), "S-77");
        ui::seam::answer(ui::vbYes);
        clickAtCentre(f.cmdAssetDelete);
    });
    EXPECT_EQ(S(shownMessages().value(1)),
              "Item S-77 is not in the item master; its mark as a fixed asset in the store's items was removed.|i|RidovAdedu");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFainvMaster"), "0");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAMaster"), items);
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFaUserLogs WHERE Remarks LIKE 'Deleted Build Assets : S-77%'"), "1");
}

TEST_F(BuildItemTest, ThePrintAsksTheExportQuestionAndListsItemsByAccount)
{
    // Program folder, report file and documents folder all lie in the temporary folder, so the
    // export neither needs nor changes anything outside it.
    ui::setProgramFolder(tempFolder());
    QDir().mkpath(tempFolder() + "/Reports");
    QFile::copy(builtReportsFolder() + "/ReportMasterFile.rpt", tempFolder() + "/Reports/ReportMasterFile.rpt");
    gReportsPath = tempFolder() + "\\Reports";
    gCompanyName = "Saint Luke";
    reporting::setUserDocumentsFolder(tempFolder() + "/Documents");
    // Both answers must bring up the viewer with the same content; Yes writes a file in addition.
    for (ui::MsgBoxResult answer : { ui::vbNo, ui::vbYes }) {
        QString joined;
        ui::seam::clearMessages();
        // Registered again in each round, before the print that opens the viewer. The window title
        // and the texts of all pages are joined with "|", so the checks below can match
        // neighbouring cells as one piece.
        ui::seam::onModal("frmReportViewer", [&](QWidget* w) {
            joined = w->windowTitle();
            const reporting::Document& d = gReport->document();
            for (int i = 0; i < d.pageCount(); ++i)
                joined += "|" + d.pageTexts(i).join("|");
            // A picture of the first page is saved just when this environment variable names a
            // folder; otherwise the step is skipped.
            const QString folder = qEnvironmentVariable("RA_TEST_PICTURES");
            if (!folder.isEmpty())
                d.pageImage(0, 110).save(QDir(folder).filePath("ReportMasterFile.png"));
        });
        ui::seam::answer(answer);
        if (answer == ui::vbYes) // where to: the documents folder proposed, the name without its ending
            ui::seam::answerText(tempFolder() + "/Documents/ReportMasterFile.export");
        open([&](frmBuildItem& f) { clickAtCentre(f.cmdPrint); });
        EXPECT_EQ(S(shownMessages().value(0)), "Do you wish to export the report?||Export Report to Disk");
        EXPECT_TRUE(joined.startsWith("Fixed Asset - Built Master Items|SAINT LUKE")) << S(joined);
        EXPECT_TRUE(joined.contains("Account 101:  MEDICAL EQUIPMENT")) << S(joined);
        // One printed line of item 9: brand and model share a cell, the major category and the
        // unit appear by name instead of code, and the cost has its separator.
        EXPECT_TRUE(joined.contains("X-RAY MACHINE|RAYCO / M1|MOBILE|IMAGING|UNIT|1,234.50|2|Active")) << S(joined);
        EXPECT_TRUE(joined.contains("Items under 101:  2")) << S(joined);
    }
    // Two rounds but one file, so the answer No exported nothing. The ".export" in the name is
    // kept as part of it and .xlsx is added behind.
    EXPECT_EQ(QDir(tempFolder() + "/Documents").entryList(QDir::Files), QStringList{ "ReportMasterFile.export.xlsx" });
    // The folder setting is shared by the whole process, so it is put back for the tests that
    // follow.
    reporting::setUserDocumentsFolder(QString());
}

TEST_F(BuildItemTest, TwoWorkstationsAddingItemsAtOnceGetDifferentCodes)
{
    const int perWorker = backend() == db::Backend::PostgreSQL ? 40 : 20;
    // Taking the code and inserting the item are two separate calls here, so both must be in the
    // same transaction. If the code were drawn in one and used in another, the second thread could
    // draw the same number in between.
    auto worker = [&](const QString& who) {
        QStringList codes;
        auto c = database().openAnother();
        for (int i = 0; i < perWorker; ++i) {
            db::Transaction t(*c);
            masters::Item item;
            item.code = masters::takeItemCode(*c);
            item.name = who + QString::number(i);
            masters::insertItem(*c, item);
            codes << item.code;
            t.commit();
        }
        return codes;
    };
    auto a = std::async(std::launch::async, worker, QString("A"));
    auto b = std::async(std::launch::async, worker, QString("B"));
    QStringList all;
    ASSERT_NO_THROW(all = a.get() + b.get());
    // With 20 items per thread there must be 40 different codes, and 42 rows together with the
    // seeded ones. Code 11 has to be among them, as the first number after 10.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 2 * perWorker);
    EXPECT_TRUE(all.contains("11"));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAMaster"), QString::number(2 + 2 * perWorker));
}

// With 50,000 items the window opens on all of them and reloads them after a
// save; how long that takes is measured by the item master benchmark.
TEST_F(BuildItemTest, FiftyThousandItemsOpenAndReload)
{
    // One transaction for all the inserts spares a commit per row, and it is committed before the
    // window opens.
    db::Transaction t(conn());
    for (int i = 0; i < 50000; ++i)
        conn().execute("INSERT INTO tbFAMaster (ItemCode, Item, Specification, AcctCode, MajorCode, UomID, ItemType, Active, "
                       "UnitCost, Quantity) VALUES (?, ?, 'BULK', '101', '00001', '1', '1', 1, 10, 1)",
                       { QString::number(1000 + i), QString("BULK ITEM %1").arg(i, 5, 10, QChar('0')) });
    t.commit();
    open([&](frmBuildItem& f) {
        EXPECT_EQ(f.lblCount->text(), "50002 row(s) found.");
        selectCode(f, "10");
        clickAtCentre(f.cmdEdit);
        f.txtItem1->setText("ULTRASOUND RENAMED");
        clickAtCentre(f.cmdSave);
        // The count includes the two seeded items. Seeing it again after the save shows that the
        // list was filled again and a rename added no row.
        EXPECT_EQ(f.lblCount->text(), "50002 row(s) found.");
    });
    EXPECT_EQ(valueOf("SELECT Item FROM tbFAMaster WHERE ItemCode = '10'"), "ULTRASOUND RENAMED");
}

} // namespace

namespace {

// Two workstations take over one store item: the second is told that the
// other was first, never shown the engine's words, and nothing doubles.
TEST_F(BuildItemTest, AStoreItemTakenOverMeanwhileIsSaidSo)
{
    const std::unique_ptr<db::Connection> other = database().openAnother();
    open([&](frmBuildItem& f) {
        clickAtCentre(f.optLOAD[0]);
        selectCode(f, "S-77");
        clickAtCentre(f.cmdEdit);
        // At this point the code is still free, so the entry was opened under S-77. The clash
        // arises between here and the save, and therefore the save itself has to find it.
        ASSERT_EQ(f.txtItemCode1->text(), "S-77");
        // The other workstation saves the same store item first.
        other->execute("INSERT INTO tbFAMaster (ItemCode, Item, AcctCode, UomID, ItemType, Active) "
                       "VALUES ('S-77', 'STORE MONITOR', '101', '1', '1', 1)");
        clickAtCentre(f.cmdSave);
    });
    EXPECT_EQ(S(shownMessages()),
              "Store item S-77 has been added to the item master by another workstation in the meantime.|!|Message");
    // One row is left, the one the other workstation wrote.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAMaster WHERE ItemCode = 'S-77'"), "1");
}

} // namespace
