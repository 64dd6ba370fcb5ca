// The posted-order picker, opened as the receiving window opens it, handing
// lines to a stand-in host that has the receiving window's controls.
#include "controls/cpvbutton.h"
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "controls/richtextbox.h"
#include "procurement/orders/frmPOList.h"
#include "procurement/orders/receiving_host.h"
#include "procurement/receiving_fixture.h"

#include "support/widgets.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The receiving window's controls the picker writes into.
struct Host : QWidget {
    QLineEdit *txtPONum = box("txtPONum"), *txtSupplierID = box("txtSupplierID"), *txtSupplier = box("txtSupplier"),
              *txtItemCode = box("txtItemCode"), *txtItem = box("txtItem"), *txtLaborcost = box("txtLaborcost"),
              *txtquantity = box("txtquantity"), *txtUnitCost = box("txtUnitCost"), *txtReqID = box("txtReqID"),
              *txtReq = box("txtReq"), *txtReqDeptID = box("txtReqDeptID"), *txtReqDept = box("txtReqDept"),
              *txtItemDiscount = box("txtItemDiscount");
    controls::RichTextBox* rtfItemDesc = new controls::RichTextBox(this);
    QRadioButton* regular = new QRadioButton(this);
    QRadioButton* spareparts = new QRadioButton(this);
    controls::FlexGrid* gridCA = new controls::FlexGrid(this);
    QString PODate, POSequence, RIVNum, RIVSequence;
    bool isWithVat = false;

    Host()
    {
        gridCA->setCols(26);
        gridCA->setRows(2);
        auto* g = new QButtonGroup(this);
        g->addButton(regular);
        g->addButton(spareparts);
        spareparts->setChecked(true);
    }
    QLineEdit* box(const char* name)
    {
        auto* b = new QLineEdit(this);
        b->setObjectName(QLatin1String(name));
        return b;
    }
    orders::ReceivingLineHost lineHost()
    {
        orders::ReceivingLineHost h;
        h.txtPONum = txtPONum; h.txtSupplierID = txtSupplierID; h.txtSupplier = txtSupplier;
        h.txtItemCode = txtItemCode; h.txtItem = txtItem; h.txtLaborcost = txtLaborcost; h.txtquantity = txtquantity;
        h.txtUnitCost = txtUnitCost; h.txtReqID = txtReqID; h.txtReq = txtReq; h.txtReqDeptID = txtReqDeptID;
        h.txtReqDept = txtReqDept; h.txtItemDiscount = txtItemDiscount; h.rtfItemDesc = rtfItemDesc;
        h.optModeRegular = regular; h.optModeSpareparts = spareparts;
        h.PODate = &PODate; h.POSequence = &POSequence; h.RIVNum = &RIVNum; h.RIVSequence = &RIVSequence;
        h.isWithVat = &isWithVat; h.gridCA = gridCA;
        return h;
    }
};

class POListTest : public ReceivingTest {
protected:
    Host host;
    orders::ReceivingHostProvider previous;
    void SetUp() override
    {
        ReceivingTest::SetUp();
        previous = orders::setReceivingHost([this] { return std::optional(host.lineHost()); });
    }
    void TearDown() override
    {
        orders::setReceivingHost(previous);
        ReceivingTest::TearDown();
    }
    // Opens the picker as the receiving window does, runs `drive` while it is
    // shown (a window left open is closed by its close box), and returns IsAdded.
    bool pick(const QString& transType, std::function<void(frmPOList&)> drive)
    {
        frmPOList& p = frmPOList::instance();
        p.PONum = host.txtPONum->text().trimmed();
        p.supplierID = host.txtSupplierID->text();
        p.TransType = transType;
        ui::seam::onModal("frmPOList", [drive](QWidget* w) { drive(*static_cast<frmPOList*>(w)); });
        p.showModal();
        return p.IsAdded;
    }
    static QStringList listed(const frmPOList& p)
    {
        QStringList out;
        for (int r = 1; r < p.gridPO->Rows(); ++r)
            out << p.gridPO->TextMatrix(r, frmPOList::cPOSequence) + "|" + p.gridPO->TextMatrix(r, frmPOList::cItem);
        return out;
    }
    static void search(frmPOList& p, const QDate& from, const QDate& to, const QString& po = {}, const QString& prs = {})
    {
        p.DTPicker1->setValue(from);
        p.DTPicker2->setValue(to);
        p.txtPoNumber->setText(po);
        p.txtRIVNum->setText(prs);
        testsupport::clickAtCentre(p.cpvButton1);
    }
};

// Posted, unreceived lines of purchase orders only: of the supplier when one
// is given, dated in the range, free lines only for "FREE GOODS"; the grid
// ends with one empty row.
TEST_F(POListTest, ListsPostedUnreceivedLinesOfSupplierAndDates)
{
    struct Case {
        const char* what;
        const char* supplier;
        const char* transType;
        QDate from, to;
        QString po;
        QStringList expected;
    } cases[] = {
        { "today, any supplier", "", "REGULAR", {}, {}, {},
          { "2026001|X-RAY MACHINE", "2026002|SYRINGE", "2026006|MONITOR", "|" } },
        { "today, one supplier", "S01", "", {}, {}, {}, { "2026001|X-RAY MACHINE", "2026002|SYRINGE", "|" } },
        { "free goods", "", "FREE GOODS", {}, {}, {}, { "2026003|(FREE) MONITOR", "|" } },
        { "a range, newest first", "S01", "REGULAR", QDate(2026, 12, 1), QDate(2026, 12, 31), {},
          { "2026001|X-RAY MACHINE", "2026002|SYRINGE", "2026008|X-RAY MACHINE", "|" } },
        { "one order", "", "REGULAR", QDate(2026, 12, 1), QDate(2026, 12, 31), "PO-26-00004", { "2026008|X-RAY MACHINE", "|" } },
        { "nothing", "S02", "REGULAR", QDate(2026, 11, 1), QDate(2026, 11, 30), {}, { "|" } },
    };
    for (const Case& c : cases) {
        host.txtSupplierID->setText(c.supplier);
        QStringList seen;
        pick(c.transType, [&](frmPOList& p) {
            if (c.from.isValid())
                search(p, c.from, c.to, c.po);
            seen = listed(p);
        });
        EXPECT_EQ(seen, c.expected) << c.what;
    }
    EXPECT_TRUE(ui::seam::messages().isEmpty());
}

// The Date Range starts at today: the picker says how many waiting lines it
// leaves out and from when, and a PO # typed finds its order whatever its date.
TEST_F(POListTest, SaysWhatTheDateRangeHidesAndFindsATypedOrder)
{
    host.txtSupplierID->setText("");
    QString said, saidForAll;
    QStringList found;
    pick("REGULAR", [&](frmPOList& p) {
        said = p.lblHidden->text();
        testsupport::typeInto(p.txtPoNumber, "PO-26-00004");
        testsupport::clickAtCentre(p.cpvButton1);
        found = listed(p);
        p.txtPoNumber->clear();
        search(p, QDate(2000, 1, 1), QDate(2030, 12, 31));
        saidForAll = p.lblHidden->text();
    });
    EXPECT_TRUE(said.contains(" are dated outside the Date Range (")) << said.toStdString();
    EXPECT_TRUE(said.endsWith("widen the range, or type the PO # and Search.")) << said.toStdString();
    EXPECT_EQ(found, (QStringList{ "2026008|X-RAY MACHINE", "|" }));
    EXPECT_EQ(saidForAll, "");
}

// A double click hands the line over: boxes, values, options; the picker
// closes with IsAdded True. Close and the close box leave IsAdded False,
// also after an earlier hand-over.
TEST_F(POListTest, HandsOneLineOverAndTellsWhetherItDid)
{
    EXPECT_TRUE(pick("REGULAR", [](frmPOList& p) {
        EXPECT_EQ(p.DTPicker1->Value(), QDate(2026, 12, 21));
        testsupport::doubleClickRow(p.gridPO, 2, frmPOList::cItem);
    }));
    EXPECT_FALSE(frmPOList::instance().isVisible());
    EXPECT_EQ(host.txtPONum->text(), "PO-26-00001");
    EXPECT_EQ(host.txtSupplierID->text(), "S01");
    EXPECT_EQ(host.txtSupplier->text(), "MEDIC SUPPLY");
    EXPECT_EQ(host.PODate, "12/21/2026");
    EXPECT_EQ(host.POSequence, "2026002");
    EXPECT_EQ(host.RIVNum, "PRS-26-00001");
    EXPECT_EQ(host.RIVSequence, "20262");
    EXPECT_EQ(host.txtItemCode->text(), "2");
    EXPECT_EQ(host.txtItem->text(), "SYRINGE");
    EXPECT_EQ(host.txtquantity->text(), "2");
    EXPECT_EQ(host.txtUnitCost->text(), "1,250.00");
    EXPECT_EQ(host.txtLaborcost->text(), "0.00");
    EXPECT_EQ(host.txtReqID->text(), "E001");
    EXPECT_EQ(host.txtReq->text(), "DELA CRUZ,  JUAN M");
    EXPECT_EQ(host.txtReqDeptID->text(), "D02");
    EXPECT_EQ(host.txtReqDept->text(), "PHARMACY");
    EXPECT_EQ(host.rtfItemDesc->TextRTF(), "5 ml");
    EXPECT_EQ(host.txtItemDiscount->text(), "50");
    EXPECT_TRUE(host.isWithVat);
    EXPECT_TRUE(host.spareparts->isChecked());
    EXPECT_FALSE(host.regular->isChecked());

    // Select takes the line the cursor is on, as a double-click does.
    host.txtPONum->clear();
    host.txtSupplierID->clear();
    EXPECT_TRUE(pick("REGULAR", [](frmPOList& p) {
        testsupport::clickRow(p.gridPO, 3, frmPOList::cItem);
        testsupport::clickAtCentre(p.cmdAdd);
    }));
    EXPECT_EQ(host.POSequence, "2026006");

    // Close, then the close box: nothing handed over either time.
    EXPECT_FALSE(pick("REGULAR", [](frmPOList& p) { testsupport::clickAtCentre(p.cmdClose); }));
    frmPOList::instance().IsAdded = true;
    EXPECT_FALSE(pick("REGULAR", [](frmPOList&) {}));

    // A line of an item without type comes as a fixed asset ("Regular").
    host.txtPONum->clear();
    host.txtSupplierID->clear();
    EXPECT_TRUE(pick("REGULAR", [](frmPOList& p) { testsupport::doubleClickRow(p.gridPO, 3, frmPOList::cItem); }));
    EXPECT_EQ(host.POSequence, "2026006");
    EXPECT_TRUE(host.regular->isChecked());
    EXPECT_FALSE(host.isWithVat);
    EXPECT_EQ(host.txtReqID->text(), "");
}

// A line already in the host's grid shows yellow and is refused; a line of
// another order is refused and the marks are cleared.
TEST_F(POListTest, RefusesAddedLinesOtherOrdersAndUnmarkedRows)
{
    host.txtPONum->setText("PO-26-00001");
    host.gridCA->setRows(3);
    host.gridCA->setTextMatrix(1, 2, "2026001");
    const bool added = pick("REGULAR", [&](frmPOList& p) {
        ASSERT_EQ(p.gridPO->TextMatrix(1, frmPOList::cPOSequence), "2026001");
        EXPECT_EQ(p.gridPO->TextMatrix(1, frmPOList::cIsAdded), "1");
        EXPECT_EQ(p.gridPO->CellBackColor(1, frmPOList::cItem), QColor(255, 255, 192));
        EXPECT_EQ(p.gridPO->TextMatrix(2, frmPOList::cIsAdded), "0");
        EXPECT_FALSE(p.gridPO->CellBackColor(2, frmPOList::cItem).isValid());

        testsupport::doubleClickRow(p.gridPO, 1, frmPOList::cItem);
        auto m = ui::seam::lastMessage();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->text, "Item already added");
        EXPECT_EQ(m->icon, ui::vbInformation);
        EXPECT_EQ(p.gridPO->TextMatrix(1, 0), "---->");

        testsupport::doubleClickRow(p.gridPO, 3, frmPOList::cItem); // PO-26-00002
        m = ui::seam::lastMessage();
        EXPECT_EQ(m->text, "You are about to add another PO #.\nMultiple PO # to a single CA # is not permitted.");
        EXPECT_EQ(m->icon, ui::vbCritical);
        EXPECT_EQ(m->title, "Error Description");
        for (int r = 1; r < p.gridPO->Rows(); ++r)
            EXPECT_EQ(p.gridPO->TextMatrix(r, 0), "");

        // The right button takes the mark away without moving the row.
        testsupport::clickRow(p.gridPO, 2, frmPOList::cItem);
        p.gridPO->setTextMatrix(2, 0, "---->");
        const QPoint at = p.gridPO->visualRect(p.gridPO->model()->index(0, 2)).center();
        QTest::mouseClick(p.gridPO->viewport(), Qt::RightButton, Qt::NoModifier, at);
        EXPECT_EQ(p.gridPO->Row(), 2);
        EXPECT_EQ(p.gridPO->TextMatrix(2, 0), "");
        EXPECT_TRUE(p.isVisible());
    });
    EXPECT_FALSE(added);
    EXPECT_EQ(host.POSequence, "");
    EXPECT_EQ(host.txtItemCode->text(), "");
}

// A report of one supplier never takes another supplier's line: the picker
// says so, writes nothing and IsAdded stays False. An empty list refuses Select.
TEST_F(POListTest, SupplierMismatchWritesNothingAndSaysSo)
{
    host.txtSupplierID->setText("S01");
    bool added = pick("REGULAR", [](frmPOList& p) {
        p.supplierID.clear(); // as a report whose supplier was typed after the picker was set up
        search(p, QDate(2026, 12, 21), QDate(2026, 12, 21), "PO-26-00002");
        testsupport::doubleClickRow(p.gridPO, 1, frmPOList::cItem);
    });
    EXPECT_FALSE(added);
    ASSERT_TRUE(ui::seam::lastMessage());
    EXPECT_EQ(ui::seam::lastMessage()->text,
              "PO # PO-26-00002 is an order of OFFICE WORLD, not of this receiving report's supplier. Nothing was added.");
    EXPECT_EQ(host.txtPONum->text(), "");
    EXPECT_EQ(host.txtItemCode->text(), "");

    added = pick("REGULAR", [](frmPOList& p) {
        search(p, QDate(2026, 1, 1), QDate(2026, 1, 2));
        EXPECT_EQ(p.gridPO->Rows(), 2);
        testsupport::clickAtCentre(p.cmdAdd);
        EXPECT_EQ(ui::seam::lastMessage()->text, "No PO to add.");
    });
    EXPECT_FALSE(added);
}

TEST_F(POListTest, ListFailureShowsItsError)
{
    conn().execute("DROP TABLE tbFARIVHeader");
    pick("REGULAR", [](frmPOList&) {});
    const auto m = ui::seam::lastMessage();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->text.startsWith("Unable to show PO. ")) << m->text.toStdString();
    EXPECT_EQ(m->icon, ui::vbCritical);
}

TEST_F(POListTest, Picture)
{
    host.txtPONum->setText("PO-26-00001");
    host.gridCA->setRows(3);
    host.gridCA->setTextMatrix(1, 2, "2026002");
    pick("REGULAR", [this](frmPOList& p) {
        search(p, QDate(2026, 12, 1), QDate(2026, 12, 31));
        if (qEnvironmentVariableIsSet("RA_TEST_PICTURES")) {
            testsupport::settle();
            EXPECT_TRUE(testsupport::savePicture(&p, picturePath("frmPOList.png")));
        }
    });
}

} // namespace
