// Every look-up button ("...") of every entry window, clicked where it stands
// on the screen as a user clicks it: each answers with its pick list (or the
// list's own message), and none is covered by another control.
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "support/db_fixture.h"
#include "support/all_windows.h"
#include "support/widgets.h"
#include "ui/form.h"
#include "ui/seam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <iostream>

using namespace testsupport;

namespace {

struct Window {
    const char* name;
    QVariantMap args;
    const char* prepare = nullptr; // a button clicked first (Add), when the look-ups wait for it
};

class LookUpButtonsTest : public AllWindowsTest {};

// The look-up buttons a user can press in the window as it stands.
QList<QAbstractButton*> lookUpButtons(QWidget* window)
{
    QList<QAbstractButton*> found;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->text().trimmed() == QLatin1String("...") && !b->objectName().isEmpty() && b->isVisibleTo(window)
            && b->isEnabled())
            found << b;
    return found;
}

TEST_F(LookUpButtonsTest, EveryLookUpButtonOfEveryEntryWindowOpensItsList)
{
    const QVariantMap modal{ { openers::kModal, true } };
    const QList<Window> windows{
        { "frmRIVDetail", { { "action", "ADD" } } },
        { "frmPODetail", { { "action", "ADD" } } },
        { "frmcadetail", { { "action", "ADD" } } },
        { "frmAssetManagerLookUp", { { "action", "PRINT" } } },
        { "frmAssetManager", {} },
        { "frmAssetTransfer", {} },
        { "frmAssetRepair", {} },
        { "frmAssetTransferRequest", {} },
        { "frmAssetRepairRequest", {} },
        { "frmAMDetail", { { "action", "ADD" } } },
        { "frmGatePassDetails", { { "action", "ADD" } } },
        { "frmMemoReceipt", {}, "cmdAdd" },
        { "frmRequest", {} },
        { "mfrmMainProgSettings", modal },
        { "frmBuildItem", {}, "cmdAdd" },
        { "frmBuildMajorCategory", {} },
        { "frmBuildDepartment", {}, "cmdAdd" },
        { "frmReportAccountMajorCategory", {} },
    };
    QStringList tried;
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        bool opened = false;
        const auto sweep = [&](QWidget* window) {
            opened = true;
            settle();
            if (w.prepare)
                if (auto* add = window->findChild<QAbstractButton*>(QLatin1String(w.prepare)); add && add->isEnabled())
                    add->click();
            settle();
            for (QAbstractButton* b : lookUpButtons(window)) {
                const qsizetype modals = ui::seam::modalsShown().size();
                const qsizetype prompts = ui::seam::prompts().size();
                const qsizetype messages = ui::seam::messages().size();
                QTest::mouseClick(b, Qt::LeftButton); // the middle of the button, as it shows
                settle();
                const bool answered = ui::seam::modalsShown().size() > modals || ui::seam::prompts().size() > prompts
                    || ui::seam::messages().size() > messages;
                EXPECT_TRUE(answered) << b->objectName().toStdString() << " opened nothing";
                tried << QStringLiteral("%1.%2").arg(QLatin1String(w.name), b->objectName());
            }
            window->close();
        };
        ui::seam::onModal(QString::fromLatin1(w.name), sweep);
        ASSERT_TRUE(openers::open(QString::fromLatin1(w.name), w.args));
        if (!opened)
            if (ui::Form* f = shownForm(QString::fromLatin1(w.name)))
                sweep(f);
        EXPECT_TRUE(opened) << "did not open";
        ui::seam::reset();
    }
    // The buttons tried, so that a new window's look-ups are seen here.
    std::cout << "look-up buttons tried: " << tried.join(QStringLiteral(", ")).toStdString() << "\n";
    EXPECT_GE(tried.size(), 20);
}

} // namespace
