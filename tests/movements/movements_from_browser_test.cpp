// The posting windows as the register browser opens them: the selected
// asset's holder in the source boxes, the item as the caption, and a save
// that reaches the register.
#include "assets/movements/frmAssetRepair.h"
#include "assets/movements/frmAssetTransfer.h"
#include "assets/register_browser_fixture.h"
#include "controls/flexgrid.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using MovementsFromBrowserTest = testsupport::RegisterBrowserTest;

TEST_F(MovementsFromBrowserTest, RepairAndTransferOpenOnTheSelectedAsset)
{
    // Set before the browser is opened, as they decide whether its repair and transfer buttons are
    // offered.
    gShowRepairButton = gShowTransferButton = true;
    frmAssetManager& f = open(QString());
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    f.gridDepartment->setRow(2);
    // Everything below names this property number, so the test stops here if row 2 holds another
    // asset.
    ASSERT_EQ(f.gridDepartment->TextMatrix(2, 1), QStringLiteral("1204-2021-0001"));
    bool repaired = false;
    // The handler has to be in place before Repair() is called, because the window is modal and is
    // filled in and saved while that call runs. The flag proves that the handler ran; without it,
    // a window that never opened would skip these checks unnoticed.
    ui::seam::onModal(QStringLiteral("frmAssetRepair"), [&](QWidget* w) {
        auto& r = *static_cast<frmAssetRepair*>(w);
        repaired = true;
        EXPECT_EQ(r.caption(), QStringLiteral("LAPTOP 50% OFF_X"));
        EXPECT_EQ(r.lblPropNum->text(), QStringLiteral("1204-2021-0001"));
        EXPECT_EQ(r.txtSourceDepartmentID->text() + "|" + r.txtSourceDepartment->text(), QStringLiteral("0301|PHARMACY"));
        EXPECT_EQ(r.txtSourceEmpID->text(), QStringLiteral("E1"));
        EXPECT_TRUE(r.FraRepairDetailsEntry->isEnabled());
        r.txtReceivingDepartmentID->setText(QStringLiteral("0203"));
        r.txtReason->setText(QStringLiteral("NO DISPLAY"));
        testsupport::clickAtCentre(r.cmdSave);
    });
    f.Repair();
    EXPECT_TRUE(repaired);
    EXPECT_EQ(valueOf("SELECT isRepair FROM tbFAAssetManager WHERE PropNum = '1204-2021-0001'"), "1");

    // The repair named 0203 as the receiving department, yet the source box is still expected to
    // read 0301: posting a repair marks the asset but leaves its department alone. Only the
    // transfer changes DeptID, from 0301 to 0203.
    bool moved = false;
    ui::seam::onModal(QStringLiteral("frmAssetTransfer"), [&](QWidget* w) {
        auto& t = *static_cast<frmAssetTransfer*>(w);
        moved = true;
        EXPECT_EQ(t.txtSourceDepartmentID->text(), QStringLiteral("0301"));
        t.txtReceivingDepartmentID->setText(QStringLiteral("0203"));
        t.txtRecipientID->setText(QStringLiteral("E1"));
        t.txtReason->setText(QStringLiteral("TO RADIOLOGY"));
        testsupport::clickAtCentre(t.cmdSave);
    });
    f.Transfer();
    EXPECT_TRUE(moved);
    // The repair mark it had when the transfer window opened held, so the transfer posts.
    EXPECT_EQ(valueOf("SELECT DeptID FROM tbFAAssetManager WHERE PropNum = '1204-2021-0001'"), "0203");
    f.Unload();
}

} // namespace
