// The main window's commands open the property acknowledgement window in
// their modes.
#include "assets/posting/frmAssetManagerLookUp.h"
#include "foundation/globals.h"
#include "shell/main_window_fixture.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <QTabWidget>
#include <QToolBar>

namespace {

class AcknowledgementOpenersTest : public testsupport::MainWindowTest {};

TEST_F(AcknowledgementOpenersTest, MainWindowCommandsOpenTheModeTheyName)
{
    grant({ "21", "31" });
    start();
    mdiRidovAdedu& m = mdiRidovAdedu::instance();
    struct Case {
        const char* how; // "menu", "button" or "drop-down"
        const char* key;
        QString caption;
        int tab;
    };
    const QString base = QStringLiteral("Property Acknowledgement");
    const QList<Case> cases{
        { "menu", "addManual", base + " - [MANUAL POSTING OF ITEMS]", 1 },
        { "drop-down", "PRINT", base + " - [PRINTING OF DELIVERED AND POSTED ITEM(S)]", 2 },
        { "menu", "mnu_propAcceptance", base + " - [PRINTING OF DELIVERED AND POSTED ITEM(S)]", 2 }, // its last mode
        { "drop-down", "MANUALPOST", base + " - [MANUAL POSTING OF ITEMS]", 1 },
        // The button sets the mode: manual posting, left on by the item before, goes off.
        { "button", "PAR", base + " - [UPDATE ITEM DETAILS]", 0 },
        { "drop-down", "PRINT", base + " - [PRINTING OF DELIVERED AND POSTED ITEM(S)]", 2 },
        // And from printing the button comes back to posting.
        { "button", "PAR", base + " - [UPDATE ITEM DETAILS]", 0 },
        { "drop-down", "POST", base + " - [UPDATE ITEM DETAILS]", 0 },
        { "drop-down", "PTRANS", base + " - [PRINTING OF TRANSFERRED ITEM(S)]", 2 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        QString caption;
        int tab = -1;
        ui::seam::onModal(QStringLiteral("frmAssetManagerLookUp"), [&](QWidget* w) {
            auto* f = static_cast<frmAssetManagerLookUp*>(w);
            caption = f->caption();
            tab = f->tabAcct->currentIndex();
        });
        const QString how = QLatin1String(k.how);
        if (how == "menu")
            m.runMenuCommand(QLatin1String(k.key));
        else if (how == "button")
            testsupport::clickAtCentre(m.Toolbar1->widgetForAction(m.button(QLatin1String(k.key))));
        else
            m.Toolbar1_ButtonMenuClick(QLatin1String(k.key));
        EXPECT_EQ(caption, k.caption);
        EXPECT_EQ(tab, k.tab);
    }
}

// The tool-bar button PAR opens the acknowledgement of received units even
// right after manual posting set the flag the other way.
TEST_F(AcknowledgementOpenersTest, TheParButtonTurnsManualPostingOff)
{
    grant({ "21", "31" });
    start();
    mdiRidovAdedu& m = mdiRidovAdedu::instance();
    QString caption;
    const auto watch = [&] {
        caption.clear();
        ui::seam::onModal(QStringLiteral("frmAssetManagerLookUp"),
                          [&](QWidget* w) { caption = static_cast<frmAssetManagerLookUp*>(w)->caption(); });
    };
    watch();
    m.Toolbar1_ButtonMenuClick(QStringLiteral("MANUALPOST"));
    ASSERT_TRUE(gManualPosting);
    EXPECT_EQ(caption, "Property Acknowledgement - [MANUAL POSTING OF ITEMS]");
    watch();
    testsupport::clickAtCentre(m.Toolbar1->widgetForAction(m.button(QStringLiteral("PAR"))));
    EXPECT_FALSE(gManualPosting);
    EXPECT_EQ(caption, "Property Acknowledgement - [UPDATE ITEM DETAILS]");
}

} // namespace
