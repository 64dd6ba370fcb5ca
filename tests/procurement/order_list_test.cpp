// The order list: opening, marking, New and Edit, Print, Post, Cancel and
// unposting, each by the order's status and as one transaction.
#include "controls/flexgrid.h"
#include "foundation/openers.h"
#include "procurement/order_fixture.h"
#include "support/search_window.h"
#include "procurement/orders/frmPOHeader.h"

#include <QAction>
#include <QLabel>
#include <QGroupBox>
#include <QToolBar>
#include <QFile>
#include "procurement/orders/order_data.h"
#include "support/reopen.h"
#include "support/reports.h"
#include "ui/app.h"

namespace {

class OrderListTest : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        conn().execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('E001', '2', '1')");
    }
    // An order with lines taken from requisition lines (flagged as held).
    void addOrder(const QString& number, const QString& status, const QString& type = "1", const QStringList& rivSeqs = {},
                  const QString& date = "2026-12-20", const QString& propNum = {})
    {
        conn().execute("INSERT INTO tbFAPOHeader (PONum, PODate, SupplierID, TermsID, Terms, TotalCost, Discount, NetCost, "
                       "Remarks, IsVAT, IsAccredited, POType, IsManual, POStatus, Warranty, TransDate) "
                       "VALUES (?, ?, 'S1', '130', ?, 1234.5, 0, 1234.5, 'urgent', '1', '0', ?, 0, ?, 'one year', ?)",
                       { number, QDate::fromString(date, Qt::ISODate), "NET 30 DAYS" + kBlanks + "130", type, status,
                         QDateTime(QDate(2026, 12, 20), QTime(9, 0)) });
        int n = 0;
        for (const QString& s : rivSeqs) {
            conn().execute("INSERT INTO tbFAPODetail (PONum, POSequence, RIVNum, RIVSequence, ItemID, UomID, Quantity, UnitCost, "
                           "IsFree, Discount, POType, PropNum, LaborCost, IsWithCA, RRType) "
                           "VALUES (?, ?, 'PRS-1', ?, '4', '2', 1, 100, 0, 0, ?, ?, 0, ?, '1')",
                           { number, number + QString::number(++n), s, type, propNum, status == "3" ? "1" : "0" });
            conn().execute("UPDATE tbFARIVDetail SET IsWithPO = '1' WHERE RIVSequence = ?", { s });
        }
    }
    void addReceivingReport(const QString& caNum, const QString& poNum, const QString& status)
    {
        conn().execute("INSERT INTO tbFACAHeader (CANum, PONum, CAStatus) VALUES (?, ?, ?)", { caNum, poNum, status });
    }
    frmPOHeader& openList()
    {
        frmPOHeader& f = testsupport::reopened<frmPOHeader>();
        f.ensureLoaded();
        show(f);
        return f;
    }
    QStringList numbers(frmPOHeader& f) const
    {
        QStringList out;
        for (int r = 1; r < f.gridPO->Rows(); ++r)
            out << f.gridPO->TextMatrix(r, 1);
        return out;
    }
    void mark(frmPOHeader& f, const QString& number)
    {
        f.gridPO->setRow(int(numbers(f).indexOf(number)) + 1);
        f.gridPO_Click();
    }
    // Lists the posted orders of December.
    void listPosted(frmPOHeader& f)
    {
        testsupport::clickAtCentre(f.chkShowPostedPO);
        f.dtPODate1->setValue(QDate(2026, 12, 1));
        testsupport::clickAtCentre(f.cmdSearch);
    }
    QString status(const QString& number) { return valueOf("SELECT POStatus FROM tbFAPOHeader WHERE PONum = ?", { number }); }
    QString flags() { return rowsOf("SELECT RIVSequence, IsWithPO FROM tbFARIVDetail ORDER BY RIVSequence").join(' '); }
    std::string texts() { return ui::seam::messageTexts().join(" | ").toStdString(); }
    QString logs() { return rowsOf("SELECT Remarks FROM tbFAUserLogs WHERE Remarks LIKE '%Purchase Order :%' ORDER BY Remarks").join(';'); }
};

TEST_F(OrderListTest, OpensFromTheMenuWithTheUnpostedOrdersAndNothingMarked)
{
    addOrder("PO-1", "1");
    addOrder("PO-2", "3");
    addOrder("PO-3", "2");
    bool seen = false;
    ui::seam::onModal("frmPOHeader", [&](QWidget* w) {
        auto* f = static_cast<frmPOHeader*>(w);
        testsupport::settle();
        seen = true;
        EXPECT_EQ(f->caption(), "PURCHASE ORDER");
        EXPECT_EQ(numbers(*f), QStringList{ "PO-1" });
        EXPECT_EQ(f->gridPO->TextMatrix(1, 0), "");
        EXPECT_EQ(f->gridPO->TextMatrix(1, 2), "12/20/2026");
        EXPECT_EQ(f->gridPO->TextMatrix(1, 4), "MEDTECH SUPPLY");
        EXPECT_EQ(f->gridPO->TextMatrix(1, 6), "NET 30 DAYS");
        EXPECT_EQ(f->gridPO->TextMatrix(1, 7), "1,234.50");
        EXPECT_EQ(f->gridPO->TextMatrix(1, 19), "Philippine Peso");
        EXPECT_EQ(f->gridPO->CellBackColor(1, 0), QColor(0, 255, 0));
        for (const char* key : { "EDIT", "PRINT", "CANCEL", "POST" })
            EXPECT_FALSE(f->button(key)->isEnabled()) << key;
        EXPECT_TRUE(f->button("NEW")->isEnabled());
        EXPECT_TRUE(f->button("REFRESH")->isEnabled());
        mark(*f, "PO-1");
        EXPECT_EQ(f->gridPO->TextMatrix(1, 0), "---->");
        EXPECT_TRUE(f->button("POST")->isEnabled());
        picture(f, "frmPOHeader.png");
    });
    ASSERT_TRUE(openers::open("frmPOHeader", { { "Modal", true } }));
    EXPECT_TRUE(seen);

    // Without access code "2" the list does not open.
    conn().execute("DELETE FROM access");
    ui::seam::clearMessages();
    ASSERT_TRUE(openers::open("frmPOHeader", { { "Modal", true } }));
    EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "You have no access to the Purchase Orders." });

    // Rights that cannot be read are shown as the failure, not as a missing right.
    conn().execute("DROP TABLE access");
    ui::seam::clearMessages();
    bool opened = false;
    ui::seam::onModal("frmPOHeader", [&](QWidget*) { opened = true; });
    ASSERT_TRUE(openers::open("frmPOHeader", { { "Modal", true } }));
    EXPECT_FALSE(opened);
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbCritical);
    EXPECT_NE(ui::seam::messages()[0].text, "You have no access to the Purchase Orders.");
}

TEST_F(OrderListTest, PostAndCancelAnUnpostedOrder)
{
    addOrder("PO-1", "1", "1", { "20261" });
    addOrder("PO-2", "1", "1", { "20262" });
    addOrder("JO-1", "1", "2", { "" }, "2026-12-20", "P-0001");
    frmPOHeader& f = openList();

    struct Case {
        const char* key;
        const char* number;
        ui::MsgBoxResult answer;
        const char* status;
        QStringList messages;
    } cases[] = {
        { "POST", "PO-1", ui::vbNo, "1",
          { "Once PO is posted, it will be forwarded in the list of Receiving Orders.", "Do you want to post PO #: PO-1 ?" } },
        { "POST", "PO-1", ui::vbYes, "3",
          { "Once PO is posted, it will be forwarded in the list of Receiving Orders.", "Do you want to post PO #: PO-1 ?",
            "PO has been posted in the list of Receiving Orders." } },
        { "CANCEL", "PO-2", ui::vbYes, "2",
          { "Once PO is cancelled, you can no longer process it.", "Do you want to cancel PO #: PO-2 ?", "The PO has been cancelled." } },
        { "POST", "JO-1", ui::vbYes, "3",
          { "Once PO is posted, it will be forwarded in the list of Receiving Orders.", "Do you want to post PO #: JO-1 ?",
            "PO has been posted in the list of Receiving Orders." } },
    };
    for (const Case& c : cases) {
        mark(f, c.number);
        ui::seam::clearMessages();
        ui::seam::answers({ ui::vbOK, c.answer }); // the notice, then the question
        f.button(c.key)->trigger();
        EXPECT_EQ(texts(), c.messages.join(" | ").toStdString()) << c.key << c.number;
        EXPECT_EQ(status(c.number), c.status) << c.key << c.number;
    }
    EXPECT_TRUE(numbers(f).isEmpty() || numbers(f) == QStringList{ "" }); // all three left the unposted list
    EXPECT_EQ(flags(), "20261|1 20262|0 20263|0");                       // the cancelled order's line is free
    EXPECT_EQ(logs(), "Cancelled Purchase Order : PO-2;Posted Purchase Order : JO-1;Posted Purchase Order : PO-1");
    EXPECT_EQ(rowsOf("SELECT po, post_po, post_podate FROM tbFAAssetRepair"), QStringList({ "JO-1|1|2026-12-21 10:00:00" })); // the server's date and time
}

// Commands on a posted order: refused while a receiving report holds it,
// otherwise unposting is offered first.
TEST_F(OrderListTest, APostedOrderIsUnpostedOnlyWhenNoReceivingReportHoldsIt)
{
    struct Case {
        const char* what;
        const char* reportStatus; // "" none
        const char* key;
        QList<ui::MsgBoxResult> answers;
        const char* status;
        const char* withCA;
        QStringList messages;
    } cases[] = {
        { "posted report", "3", "POST", {}, "3", "1",
          { "Once PO is posted, it will be forwarded in the list of Receiving Orders.",
            "You can no longer post this PO because it was already posted." } },
        { "open report", "1", "CANCEL", {}, "3", "1",
          { "Once PO is cancelled, you can no longer process it.", "You can no longer cancel this PO because it was already posted." } },
        { "no report, No", "", "EDIT", { ui::vbNo }, "3", "1",
          { "PO not yet received. Do you want to unpost PO?", "You can no longer edit this PO because it was already posted." } },
        { "cancelled report, unposted, not posted again", "2", "POST", { ui::vbOK, ui::vbYes, ui::vbNo }, "1", "0",
          { "Once PO is posted, it will be forwarded in the list of Receiving Orders.", "PO not yet received. Do you want to unpost PO?",
            "Do you want to post PO #: PO-9 ?" } },
    };
    for (const Case& c : cases) {
        conn().execute("DELETE FROM tbFAPOHeader");
        conn().execute("DELETE FROM tbFAPODetail");
        conn().execute("DELETE FROM tbFACAHeader");
        addOrder("PO-9", "3", "1", { "20261" });
        if (*c.reportStatus)
            addReceivingReport("RR-1", "PO-9", QString::fromLatin1(c.reportStatus));
        frmPOHeader& f = openList();
        listPosted(f);
        mark(f, "PO-9");
        ui::seam::clearMessages();
        for (ui::MsgBoxResult a : c.answers)
            ui::seam::answer(a);
        f.button(c.key)->trigger();
        EXPECT_EQ(texts(), c.messages.join(" | ").toStdString()) << c.what;
        EXPECT_EQ(status("PO-9"), c.status) << c.what;
        EXPECT_EQ(valueOf("SELECT IsWithCA FROM tbFAPODetail"), c.withCA) << c.what;
        ui::seam::reset();
    }
    EXPECT_EQ(logs(), "");
}

TEST_F(OrderListTest, UnpostingAJobOrderGivesBackItsRepairMarks)
{
    addOrder("JO-1", "1", "2", { "" }, "2026-12-20", "P-0001");
    frmPOHeader& f = openList();
    mark(f, "JO-1");
    ui::seam::answers({ ui::vbOK, ui::vbYes });
    f.button("POST")->trigger();
    ASSERT_EQ(status("JO-1"), "3");
    listPosted(f);
    mark(f, "JO-1");
    ui::seam::answers({ ui::vbOK, ui::vbYes, ui::vbYes });
    f.button("CANCEL")->trigger();
    EXPECT_EQ(status("JO-1"), "2");
    EXPECT_EQ(rowsOf("SELECT COALESCE(po, ''), COALESCE(post_po, 0) FROM tbFAAssetRepair"), QStringList({ "|0" }));
}

// A search keeps no marker from before: a command after it acts on no order.
TEST_F(OrderListTest, EveryLoadClearsTheMarkers)
{
    addOrder("PO-1", "1");
    addOrder("PO-2", "3");
    frmPOHeader& f = openList();
    mark(f, "PO-1");
    listPosted(f);
    EXPECT_EQ(numbers(f), QStringList{ "PO-2" });
    EXPECT_EQ(f.gridPO->TextMatrix(1, 0), "");
    ui::seam::clearMessages();
    f.button("PRINT")->trigger();
    EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "No PO to print." });
    // Print of a cancelled order is refused.
    addOrder("PO-3", "2");
    testsupport::clickAtCentre(f.chkShowCancelledPO);
    EXPECT_FALSE(f.chkShowPostedPO->isChecked());
    EXPECT_FALSE(f.fraPostedPO->isVisibleTo(&f));
    f.dtPOCDate1->setValue(QDate(2026, 12, 1));
    testsupport::clickAtCentre(f.cmdCancelledSearch);
    mark(f, "PO-3");
    ui::seam::clearMessages();
    f.button("PRINT")->trigger();
    EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "You can no longer print this PO because it was already cancelled." });
    // Every other command refuses a cancelled order too, without a question.
    const struct {
        const char* key;
        QStringList messages;
    } refusals[] = {
        { "EDIT", { "You can no longer edit this PO because it was already cancelled." } },
        { "POST", { "Once PO is posted, it will be forwarded in the list of Receiving Orders.",
                    "You can no longer post this PO because it was already cancelled." } },
        { "CANCEL", { "Once PO is cancelled, you can no longer process it.",
                      "You can no longer cancel this PO because it was already cancelled." } },
    };
    for (const auto& c : refusals) {
        mark(f, "PO-3");
        ui::seam::clearMessages();
        f.button(c.key)->trigger();
        EXPECT_EQ(texts(), c.messages.join(" | ").toStdString()) << c.key;
        EXPECT_EQ(f.gridPO->TextMatrix(1, 0), "") << c.key;
    }
    EXPECT_EQ(status("PO-3"), "2");
}

// Two workstations: the order is cancelled on the other one after this list
// was loaded; Post changes nothing and says so.
TEST_F(OrderListTest, AnOrderChangedOnAnotherWorkstationIsNotPostedOrCancelledAgain)
{
    addOrder("PO-1", "1", "1", { "20261" });
    addOrder("PO-2", "1", "1", { "20262" });
    frmPOHeader& f = openList();
    std::unique_ptr<db::Connection> other = database().openAnother();
    {
        db::Transaction t(*other);
        EXPECT_EQ(orders::cancel(*other, "PO-1"), "1");
        EXPECT_EQ(orders::post(*other, "PO-2"), "1");
        t.commit();
    }
    mark(f, "PO-1");
    ui::seam::clearMessages();
    ui::seam::answers({ ui::vbOK, ui::vbYes });
    f.button("POST")->trigger();
    EXPECT_EQ(ui::seam::messageTexts().last(), "You can no longer post this PO because it was already cancelled.");
    EXPECT_EQ(status("PO-1"), "2");
    EXPECT_EQ(numbers(f), QStringList{ "" }); // reloaded: no unposted order left
    // The posted one: cancelling it on this workstation finds it posted.
    addOrder("PO-3", "1");
    f.button("REFRESH")->trigger();
    mark(f, "PO-3");
    {
        db::Transaction t(*other);
        orders::post(*other, "PO-3");
        t.commit();
    }
    ui::seam::clearMessages();
    ui::seam::answers({ ui::vbOK, ui::vbYes });
    f.button("CANCEL")->trigger();
    EXPECT_EQ(ui::seam::messageTexts().last(), "You can no longer cancel this PO because it was already posted.");
    EXPECT_EQ(status("PO-3"), "3");
    EXPECT_EQ(flags(), "20261|0 20262|1 20263|0");
    EXPECT_EQ(logs(), "");
}

// Coming back to the list from another window lists the unposted orders again.
TEST_F(OrderListTest, ComingBackFromAnotherWindowReloadsTheList)
{
    addOrder("PO-1", "1");
    frmPOHeader& f = openList();
    EXPECT_EQ(numbers(f), QStringList{ "PO-1" });
    addOrder("PO-2", "1"); // saved on another workstation
    ui::Form other;
    other.setObjectName("frmOther");
    other.resize(200, 100);
    show(other);
    testsupport::settle();
    show(f);
    testsupport::settle();
    EXPECT_EQ(numbers(f), QStringList({ "PO-1", "PO-2" }));
}

// The posted orders' dates start at today: the note under the list says how
// many posted orders they leave out, and none once the dates take them in.
TEST_F(OrderListTest, ThePostedSearchSaysHowManyOrdersItsDatesLeaveOut)
{
    addOrder("PO-1", "3", "1", { "20261" }, "2026-12-20");
    frmPOHeader& f = openList();
    auto* note = f.findChild<QLabel*>("lblDateRangeNote");
    ASSERT_NE(note, nullptr);
    testsupport::clickAtCentre(f.chkShowPostedPO);
    testsupport::clickAtCentre(f.cmdSearch); // the dates as they open: the log-on day
    EXPECT_TRUE(numbers(f).isEmpty() || numbers(f) == QStringList{ "" });
    EXPECT_EQ(note->text(), "1 posted document(s) dated outside 12/21/2026 to 12/21/2026 are not listed: widen the dates "
                            "and Search to see them.");
    f.dtPODate1->setValue(QDate(2026, 12, 1));
    testsupport::clickAtCentre(f.cmdSearch);
    EXPECT_EQ(numbers(f), QStringList{ "PO-1" });
    EXPECT_EQ(note->text(), "");
}

// Back from another window, the first click on a row chooses it: the list
// read again at the window's activation keeps the order the click chose.
TEST_F(OrderListTest, TheClickThatBringsTheListBackChoosesItsRow)
{
    addOrder("PO-1", "1", "1", { "20261" });
    frmPOHeader& f = openList();
    ui::Form other;
    other.setObjectName("frmOther");
    other.resize(200, 100);
    show(other); // the order entry, say: the list is read again when it comes back
    testsupport::settle();
    testsupport::clickRow(f.gridPO, 1); // the click lands before the window's activation
    show(f);
    testsupport::settle();
    ASSERT_EQ(numbers(f), QStringList{ "PO-1" });
    ui::seam::clearMessages();
    ui::seam::answers({ ui::vbOK, ui::vbNo });
    f.button("POST")->trigger();
    EXPECT_EQ(texts(), "Once PO is posted, it will be forwarded in the list of Receiving Orders. | Do you want to post PO #: PO-1 ?");
}

TEST_F(OrderListTest, NewAndEditOpenTheEntryWindowAsItExpects)
{
    addOrder("PO-1", "1", "1", { "20261" });
    frmPOHeader& f = openList();
    bool seen = false;
    ui::seam::onModal("frmPODetail", [&](QWidget* w) {
        auto* d = static_cast<frmPODetail*>(w);
        seen = true;
        EXPECT_EQ(gPOAction, "ADD");
        EXPECT_EQ(d->txtPONum->text(), "NEW");
        EXPECT_FALSE(d->chkIsManualPO->isChecked());
    });
    f.button("NEW")->trigger();
    EXPECT_TRUE(seen);

    seen = false;
    ui::seam::onModal("frmPODetail", [&](QWidget* w) {
        auto* d = static_cast<frmPODetail*>(w);
        seen = true;
        EXPECT_EQ(gPOAction, "EDIT");
        EXPECT_EQ(gSelectedPONum, "PO-1");
        EXPECT_EQ(gSelectedPOType, "1");
        EXPECT_EQ(d->txtPONum->text(), "PO-1");
        EXPECT_EQ(d->txtSupplier->text(), "MEDTECH SUPPLY");
        EXPECT_EQ(d->cboTerm->currentText(), "NET 30 DAYS" + kBlanks + "130");
        EXPECT_TRUE(d->chkWithVAT->isChecked());
        EXPECT_EQ(d->txtTotalCost->text(), "1,234.50");
        EXPECT_EQ(d->txtRemark->toPlainText(), "urgent");
        EXPECT_EQ(d->txtWarranty->toPlainText(), "one year");
        EXPECT_EQ(d->comboTrans->currentText(), "PURCHASE ORDER");
        EXPECT_EQ(d->gridPO->GetText(1, frmPODetail::cRIVSeq), "20261");
        EXPECT_EQ(d->gridPO->Rows(), 2);
    });
    mark(f, "PO-1");
    f.button("EDIT")->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(f.gridPO->TextMatrix(1, 0), "");

    // A row nobody marked is no order to edit.
    ui::seam::clearMessages();
    f.button("EDIT")->trigger();
    EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "No PO to edit." });
}

TEST_F(OrderListTest, PrintShowsTheOrderAndWritesTheLogLine)
{
    ui::setProgramFolder(tempFolder());
    QDir().mkpath(tempFolder() + "/Reports");
    QFile::copy(testsupport::builtReportsFolder() + "/PO.rpt", tempFolder() + "/Reports/PO.rpt");
    gReportsPath = tempFolder() + "\\Reports";
    addOrder("PO-1", "3", "1", { "20261", "20262" });
    frmPOHeader& f = openList();
    listPosted(f);
    mark(f, "PO-1");
    QString caption;
    ui::seam::onModal("frmReportViewer", [&](QWidget* w) { caption = w->windowTitle(); });
    f.button("PRINT")->trigger();
    EXPECT_EQ(caption, "Purchase Order");
    EXPECT_EQ(logs(), "Printed Purchase Order : PO-1");
    EXPECT_EQ(f.gridPO->TextMatrix(1, 0), "");
}

} // namespace
