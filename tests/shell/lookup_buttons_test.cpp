// Every look-up button ("...") of every entry window, clicked where it stands
// on the screen as a user clicks it (a control laid over it would take the
// click, and fails the test): each answers with its own pick list, named by
// its window and heading, or with the list's own message.
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "support/db_fixture.h"
#include "support/all_windows.h"
#include "support/qt_printers.h"
#include "support/widgets.h"
#include "ui/form.h"
#include "ui/seam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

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

// A pick list by its window and the heading it shows.
QString listName(QWidget* list)
{
    QString heading = list->windowTitle();
    for (const char* label : { "lblSTitle", "lblFormName" }) // the search window's, the code look-up's
        if (auto* title = list->findChild<QLabel*>(QLatin1String(label)); title && !title->text().isEmpty())
            heading = title->text();
    return list->objectName() + QStringLiteral(" \"") + heading + QStringLiteral("\"");
}

// What a look-up button answered a click at its centre with: the pick list
// that opened, else the prompt or message the user was shown.
QString answerTo(QAbstractButton* b)
{
    QString shown;
    ui::seam::reset();
    ui::seam::onAnyModal([&](QWidget* list) { shown = listName(list); });
    if (!clickAtCentre(b))
        return QStringLiteral("(not clicked)");
    settle();
    if (!shown.isEmpty())
        return shown;
    if (!ui::seam::prompts().isEmpty())
        return QStringLiteral("prompt: ") + ui::seam::prompts().last().text;
    if (!ui::seam::messages().isEmpty())
        return QStringLiteral("message: ") + ui::seam::messages().last().text;
    return QStringLiteral("nothing");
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
    QStringList answers;
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        bool opened = false;
        const auto sweep = [&](QWidget* window) {
            opened = true;
            settle();
            if (w.prepare)
                if (auto* add = window->findChild<QAbstractButton*>(QLatin1String(w.prepare)); add && add->isEnabled())
                    testsupport::clickAtCentre(add);
            settle();
            for (QAbstractButton* b : lookUpButtons(window))
                answers << QStringLiteral("%1.%2: %3").arg(QLatin1String(w.name), b->objectName(), answerTo(b));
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
    // Every button with its own list; a new look-up button is seen here.
    const QStringList expected{
        "frmRIVDetail.cmdRequisitioner: frmSearch_One \"Employee List\"",
        "frmRIVDetail.cmdDepartment: frmSearch_One \"Search Departments\"",
        "frmAssetManagerLookUp.cmdRecipient: frmSearch_One \"Employee List\"",
        "frmAssetManagerLookUp.cmdSearchPEmp: frmSearch_One \"Employee List\"",
        "frmAssetManagerLookUp.cmdPSearchDEpt: frmSearch_One \"Search Departments\"",
        "frmAssetManager.cmdAccount: frmSearch_One \"Search Account Code\"",
        "frmAssetManager.cmdMajor: frmSearch_One \"Search Major Code\"",
        "frmAssetManager.cmdDeptID: frmSearch_One \"Search Departments\"",
        "frmAssetManager.cmdSection: message: No sections found.",
        "frmAssetManager.cmdEmpSearch: frmSearch_One \"Employee List\"",
        "frmAssetTransfer.cmdSection: message: No sections found.",
        "frmAssetTransfer.cmdRecipient: frmSearch_One \"Employee List\"",
        "frmAssetTransfer.cmdReceivingDepartment: frmSearch_One \"Search Departments\"",
        "frmAssetRepair.cmdReceivingDepartment: frmSearch_One \"Search Departments\"",
        "frmAssetTransferRequest.cmdBrowsePropNum: frmSearch_One \"List of Items for Transfer\"",
        "frmAssetRepairRequest.cmdBrowsePropNum: frmSearch_One \"List of Items\"",
        "frmGatePassDetails.cmdRequisitioner: frmSearch_One \"Employee List\"",
        "frmGatePassDetails.cmdDepartment: frmSearch_One \"Search Departments\"",
        "frmMemoReceipt.cmdDepartment: frmCodeLookUp \"Departments Listing\"",
        "frmRequest.cmdRequisitioner: frmCodeLookUp \"Requisitioners Listing \"",
        "frmRequest.cmdDepartment: frmCodeLookUp \"Departments Listing\"",
        "frmRequest.cmdUOM: frmCodeLookUp \"Unit of Measurement\"",
        "frmBuildItem.cmdUOM: frmSearch_One \"Unit of Measure List\"",
        "frmBuildItem.cmdMajor: frmSearch_One \"Search Major Code\"",
        "frmBuildMajorCategory.cmdMC: frmCodeLookUp \"Major Categories Listing\"",
        "frmBuildDepartment.cmdDeptHead: frmSearch_One \"Employee List\"",
        "frmReportAccountMajorCategory.cmdAccount: frmCodeLookUp \"Account Codes Listing\"",
        "frmReportAccountMajorCategory.cmdDepartment: frmCodeLookUp \"Departments Listing\"",
    };
    EXPECT_EQ(answers, expected);
}

} // namespace
