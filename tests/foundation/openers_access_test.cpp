// The one access check of the document windows' openers: a missing right is
// refused by name, rights that cannot be read are shown as the failure they
// are; either way nothing opens.
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "support/db_fixture.h"
#include "ui/msgbox.h"
#include "ui/seam.h"

#include <QWidget>

using namespace testsupport;

namespace {

struct Window {
    const char* name;
    QVariantMap args;
    const char* refusal;
};

const QList<Window> kWindows = {
    { "frmPOHeader", { { "Modal", true } }, "You have no access to the Purchase Orders." },
    { "frmCAHeader", {}, "You have no access to the Receiving Report." },
    { "frmWDHeader", { { "TransClass", "WD" }, { "Modal", true } }, "You have no access to the Stock Withdrawals." },
    { "frmRetHeader", { { "Modal", true } }, "You have no access to the Purchase Returns." },
    { "frmAssetMatrialsCountsheet", {}, "You have no access to the Materials/Spare Parts Countsheet." },
    { "frmAMHeader", {}, "You have no access to the Fixed Asset Maintenance." },
    { "frmGatePassHeader", {}, "You have no access to the Gate Pass." },
    { "frmRIVHeader", {}, "You have no access to the Purchase Request Slips." },
};

class OpenersAccessTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        gEmployeeCode = "E002";
        // Every right but the windows' own.
        grantAccessCodes(gEmployeeCode, { "6", "9", "21" });
    }
    // Opens the window; false when it did not open.
    static bool opens(const Window& w)
    {
        bool opened = false;
        ui::seam::onModal(QLatin1String(w.name), [&](QWidget* f) {
            opened = true;
            f->close();
        });
        EXPECT_TRUE(openers::open(QLatin1String(w.name), w.args)) << w.name;
        return opened;
    }
};

TEST_F(OpenersAccessTest, AMissingRightIsRefusedByName)
{
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.name);
        ui::seam::clearMessages();
        EXPECT_FALSE(opens(w));
        ASSERT_EQ(ui::seam::messages().size(), 1);
        EXPECT_EQ(ui::seam::messages()[0].text, QLatin1String(w.refusal));
        EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbExclamation);
    }
}

TEST_F(OpenersAccessTest, RightsThatCannotBeReadAreShownAsTheFailure)
{
    conn().execute("DROP TABLE access");
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.name);
        ui::seam::clearMessages();
        EXPECT_FALSE(opens(w));
        ASSERT_EQ(ui::seam::messages().size(), 1);
        EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbCritical);
        EXPECT_NE(ui::seam::messages()[0].text, QLatin1String(w.refusal));
    }
    // What a button offers is asked silently, but a failed read is shown too.
    ui::seam::clearMessages();
    EXPECT_FALSE(openers::holdsAccessCode("21"));
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbCritical);
}

// The requests window's path to the request list is a requester's only work:
// it needs no code, while the main window's path needs the list's.
TEST_F(OpenersAccessTest, TheRequestsWindowOpensTheRequestListWithoutItsCode)
{
    ui::seam::clearMessages();
    EXPECT_TRUE(opens({ "frmRIVHeader", { { "Modal", true }, { openers::kFromRequests, true } }, "" }));
    EXPECT_TRUE(ui::seam::messages().isEmpty());
    EXPECT_FALSE(openers::holdsAccessCode("1"));
    EXPECT_TRUE(ui::seam::messages().isEmpty());
}

} // namespace
