// "Receiving Report" and the tool-bar button CA open the receiving list.
#include "procurement/receiving/frmCAHeader.h"
#include "shell/main_window_fixture.h"
#include "shell/mdiRidovAdedu.h"
#include "ui/seam.h"

namespace {

// Drives the main window by its menu command and its tool-bar button, and counts through a modal
// hook how often frmCAHeader is shown.
class ReceivingMainWindowTest : public testsupport::MainWindowTest {};

TEST_F(ReceivingMainWindowTest, MenuItemAndButtonOpenTheReceivingList)
{
    grant({ "3" });
    start();
    mdiRidovAdedu& m = mdiRidovAdedu::instance();
    int shown = 0;
    ui::seam::onModal("frmCAHeader", [&](QWidget* w) {
        ++shown;
        EXPECT_EQ(w->windowTitle(), "RECEIVING REPORT");
    });
    m.runMenuCommand("mnu_CA");
    // Set again for the second opening; the title was checked the first time, so here it just
    // counts.
    ui::seam::onModal("frmCAHeader", [&](QWidget*) { ++shown; });
    m.Toolbar1_ButtonClick("CA");
    EXPECT_EQ(shown, 2);
}

} // namespace
