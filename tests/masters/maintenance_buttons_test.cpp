// The maintenance button of a search list opens the item, department and
// supplier master files, each only for a user holding its access code.
#include "foundation/globals.h"
#include "foundation/picklist.h"
#include "lookups/frmSearch_One.h"
#include "masters/frmBuildItem.h"
#include "masters/masters_support.h"
#include "support/db_fixture.h"
#include "ui/seam.h"

#include <QPushButton>

using namespace testsupport;

namespace {

// Shows a search list whose maintenance button leads to a master file, and checks that the button
// works just for a user holding the matching access code. list() builds the same supplier list for
// each main type, so a round differs in its main type and the code held. The nested modal handlers
// press the button, close the master file and then close the list, after which the record of shown
// modals is checked. The last test calls the item master's opener directly, modeless and modal.
class MaintenanceButtonTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        gEmployeeCode = "E001";
        grantAccessCodes(gEmployeeCode, { "8" });
    }

    static picklist::List list(const QString& mainType)
    {
        picklist::List l;
        l.caption = "Master";
        l.query = "SELECT SupplierName, SupplierID FROM tbFASupplier";
        l.SearchType = "like";
        l.SearchColumn = "SupplierName";
        l.headings = { "Name", "Code" };
        l.ShowMain = "1";
        l.MainType = mainType;
        return l;
    }
};

TEST_F(MaintenanceButtonTest, EachMasterFileOpensForTheUserHoldingItsCode)
{
    struct Case {
        const char* mainType;
        const char* window;
        const char* code;
    };
    // Main types 3 and 6 share the department file and its code.
    const Case cases[] = {
        { "1", "frmBuildItem", "8" },
        { "3", "frmBuildDepartment", "11" },
        { "6", "frmBuildDepartment", "11" },
        { "4", "frmBuildSupplier", "12" },
    };
    for (const Case& c : cases) {
        // Four cases with three codes give twelve rounds; the button must work in four and be
        // disabled in eight.
        for (const char* held : { "8", "11", "12" }) {
            conn().execute("DELETE FROM access");
            conn().execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('E001', ?, '1')", { QString(held) });
            // Clears the modals recorded so far; otherwise the department file, opened for type 3,
            // would be counted twice at type 6.
            ui::seam::reset();
            const bool mayOpen = QString(held) == c.code;
            // Starts as the opposite of what is expected, so the check also fails if the list
            // never appears.
            bool enabled = !mayOpen;
            ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
                auto* b = w->findChild<QPushButton*>("cmdMaintenance");
                ASSERT_NE(b, nullptr);
                enabled = b->isVisibleTo(w) && b->isEnabled();
                // The master file closes at once; the list then closes too.
                ui::seam::onModal(c.window, [](QWidget* m) { m->close(); });
                clickAtCentre(b);
                w->close();
            });
            picklist::show(list(c.mainType), "", picklist::Window::New);
            const std::string what = std::string(c.window) + " with code " + held;
            EXPECT_EQ(enabled, mayOpen) << what;
            EXPECT_EQ(ui::seam::modalsShown().count(c.window), mayOpen ? 1 : 0) << what;
        }
    }
}

TEST_F(MaintenanceButtonTest, TheItemMasterOpensBesideAWindowThatAsksForItModeless)
{
    ASSERT_TRUE(openers::open("frmBuildItem", { { openers::kModal, false } }));
    EXPECT_TRUE(frmBuildItem::instance().isVisible());
    EXPECT_EQ(ui::seam::modalsShown().count("frmBuildItem"), 0);
    // The same instance is opened again below, so it must be closed first.
    frmBuildItem::instance().close();
    // Without "Modal" it is modal, as the menus open it.
    ui::seam::onModal("frmBuildItem", [](QWidget* w) { w->close(); });
    ASSERT_TRUE(openers::open("frmBuildItem"));
    EXPECT_EQ(ui::seam::modalsShown().count("frmBuildItem"), 1);
}

} // namespace
