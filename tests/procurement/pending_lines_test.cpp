// "Pending PRSs": the requisition lines that wait for an order, the detail
// frame, the item master on F5, and the flag that switches the main
// window's requisition check off.
#include "support/qt_printers.h"
#include "procurement/pending_fixture.h"

#include "controls/flexgrid.h"
#include "procurement/requisitions/frmPendingRIV.h"
#include "shell/mdiRidovAdedu.h"
#include "support/openers_stub.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>

namespace {

class PendingLinesTest : public PendingTest {
protected:
    // Nothing in the program creates the window: it is created and shown directly.
    frmPendingRIV& openLines()
    {
        frmPendingRIV& f = frmPendingRIV::instance();
        f.showModeless();
        EXPECT_TRUE(f.isVisible());
        return f;
    }
    QStringList labels(frmPendingRIV& f)
    {
        return { f.lblRIVNum->text(), f.lblItem->text(), f.lblDepartment->text(), f.lblRequisitioner->text(),
                 f.lblRIVDate->text() };
    }
};

TEST_F(PendingLinesTest, ListsThePostedLinesWaitingForAnOrder)
{
    addRequisition("PRS-26-00002", "3", QDate(2026, 12, 19), "E002", "D02", { "GLOVES", "MASKS" }, { "MASKS" });
    addRequisition("PRS-26-00001", "3", QDate(2026, 12, 18), "E001", "D09", { "X-RAY FILM" });
    addRequisition("PRS-26-00003", "0", QDate(2026, 12, 20), "E001", "D01", { "OPEN ONE" });
    addRequisition("PRS-26-00004", "2", QDate(2026, 12, 20), "E001", "D01", { "CANCELLED ONE" });
    gRIVCheckFlag = "1";
    frmPendingRIV& f = openLines();
    // Opening switches the check off before the user does anything.
    EXPECT_EQ(gRIVCheckFlag, "0");
    EXPECT_FALSE(mdiRidovAdedu::exists());
    EXPECT_EQ(testsupport::gridHeadings(f.gridRIV),
              (QStringList{ "PRS #", "Item Name", "Department", "Requsitioner", "PRS Date" }));
    // The department of an unknown code is empty.
    EXPECT_EQ(testsupport::gridRows(f.gridRIV),
              (QStringList{ "PRS-26-00001|X-RAY FILM||" + employeeName("E001") + "|12/18/2026",
                            "PRS-26-00002|GLOVES|PHARMACY|" + employeeName("E002") + "|12/19/2026" }));
    EXPECT_FALSE(f.fraRIVDetail->isVisible());

    testsupport::clickRow(f.gridRIV, 2);
    EXPECT_TRUE(f.fraRIVDetail->isVisible());
    EXPECT_EQ(labels(f), (QStringList{ "PRS-26-00002", "GLOVES", "PHARMACY", employeeName("E002"), "12/19/2026" }));
    if (qEnvironmentVariableIsSet("RA_TEST_PICTURES")) {
        testsupport::settle();
        EXPECT_TRUE(testsupport::savePicture(&f, picturePath("frmPendingRIV.png")));
    }
    testsupport::clickAtCentre(f.cmdOK);
    EXPECT_FALSE(f.fraRIVDetail->isVisible());

    // The tool tip on moving over the grid.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.gridRIV->viewport(), &move);
    EXPECT_EQ(f.gridRIV->toolTip(), "Press <F5> to load the Master Item Build Maintenance.");

    // F5 opens the item master modeless; this window stays open. Other keys do nothing.
    QVariantList opened;
    testsupport::OpenerStub stub("frmBuildItem", [&opened](const QVariantMap& a) { opened << a; });
    testsupport::pressKey(f.gridRIV, Qt::Key_F4);
    EXPECT_TRUE(opened.isEmpty());
    testsupport::pressKey(f.gridRIV, Qt::Key_F5);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toMap(), (QVariantMap{ { "Modal", false } }));
    EXPECT_TRUE(f.isVisible());
}

TEST_F(PendingLinesTest, AnEmptyListShowsItsEmptyRowAndAnEmptyFrame)
{
    frmPendingRIV& f = openLines();
    ASSERT_EQ(f.gridRIV->Rows(), 2);
    testsupport::clickRow(f.gridRIV, 1);
    EXPECT_TRUE(f.fraRIVDetail->isVisible());
    EXPECT_EQ(labels(f), (QStringList{ "", "", "", "", "" }));
}

// Close, the close box and Escape each set the flag to "0" again.
TEST_F(PendingLinesTest, EveryWayOfClosingSwitchesTheCheckOff)
{
    const std::pair<const char*, std::function<void(frmPendingRIV&)>> ways[] = {
        { "Close", [](frmPendingRIV& f) { testsupport::clickAtCentre(f.cmdClose); } },
        { "close box", [](frmPendingRIV& f) { f.close(); } },
        { "Escape", [](frmPendingRIV& f) { testsupport::pressKey(&f, Qt::Key_Escape); } },
    };
    for (const auto& [name, close] : ways) {
        frmPendingRIV& f = openLines();
        gRIVCheckFlag = "1";
        close(f);
        EXPECT_FALSE(f.isVisible()) << name;
        EXPECT_EQ(gRIVCheckFlag, "0") << name;
    }
    EXPECT_FALSE(mdiRidovAdedu::exists());
}

} // namespace
