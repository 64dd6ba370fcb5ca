// The transfer and repair request windows: the variant the right codes give,
// the assets each offers, a save that needs a picked and offered asset, the
// list of open requests and its cancel.
#include "assets/movements/frmAssetRepairRequest.h"
#include "assets/movements/frmAssetTransferRequest.h"
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "lookups/frmSearch_One.h"
#include "support/db_fixture.h"
#include "support/picklist_data.h"
#include "support/qt_printers.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

// Prepares the globals both request windows depend on and supplies the helpers that open a window
// and answer its pick list. Right code F with an empty second code is the starting variant. A test
// that wants another one overwrites the codes before it calls open().
class AssetRequestsTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        testsupport::seedPickListData(conn());
        // Both date globals hold the same day in month/day/year order; the tests expect the date
        // boxes to show 10 August 2023.
        gServerDate = gServerDate2 = QStringLiteral("08/10/23");
        gEmployeeCode = QStringLiteral("E001");
        gRightCode1 = QStringLiteral("F");
        gRightCode2.clear();
    }
    // Opens the window as the requests form does and drives it.
    template <class T>
    void open(const QString& name, const std::function<void(T&)>& drive, const QVariantMap& extra = {})
    {
        // The handler holds `shown` and `drive` by reference, so it must run before this call
        // returns. The Modal argument below makes that so, and the last check proves that the
        // handler ran.
        bool shown = false;
        ui::seam::onModal(name, [&](QWidget* w) {
            shown = true;
            // The cast is unchecked: T has to be the class that the opener creates under `name`.
            drive(*static_cast<T*>(w));
        });
        QVariantMap args{ { QStringLiteral("Modal"), true } };
        // The caller's arguments go in last, and an insert into a QVariantMap replaces the value
        // of an existing key, so `extra` could even override Modal.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            args.insert(it.key(), it.value());
        // A fatal check inside a helper leaves only the helper. The calling test goes on with the
        // statements after open(), such as its database checks.
        ASSERT_TRUE(openers::open(name, args));
        ASSERT_TRUE(shown);
    }
    // Answers the next pick list: notes the property numbers it offers, then
    // picks `value` (or cancels when it is null).
    static void pick(QStringList* offered, const QString& value)
    {
        // The handler runs later, when a click opens the list, long after pick() has returned. It
        // therefore copies the pointer and the value, and the list behind `offered` must still
        // exist at that time. Call pick() before the click that opens the window.
        ui::seam::onModal(QStringLiteral("frmSearch_One"), [offered, value](QWidget* w) {
            auto* f = static_cast<frmSearch_One*>(w);
            // Passing nullptr skips the noting. The list is emptied first, so one variable can
            // serve several picks in a test without mixing their results.
            if (offered) {
                offered->clear();
                // Row 0 is the heading, so the offered rows start at 1; column 1 holds the
                // property number.
                for (int r = 1; r < f->grdDispWindow->Rows(); ++r)
                    *offered << f->grdDispWindow->TextMatrix(r, 1);
            }
            // Only a null QString cancels straight away. An empty but non-null string would be
            // searched for like any other value.
            if (value.isNull()) {
                testsupport::clickAtCentre(f->cmdCancel);
                return;
            }
            for (int r = 1; r < f->grdDispWindow->Rows(); ++r)
                if (f->grdDispWindow->TextMatrix(r, 1) == value) {
                    // Return acts on the current row, so the row has to be set before the key is
                    // sent.
                    f->grdDispWindow->setRow(r);
                    QTest::keyClick(f->grdDispWindow, Qt::Key_Return);
                    return;
                }
            // A value that is not in the list ends in Cancel, so the pick list does not stay open
            // and the test's later checks show that nothing was picked.
            testsupport::clickAtCentre(f->cmdCancel);
        });
    }
    static void picture(QWidget* w, const QString& name)
    {
        // Pictures are written only when this environment variable names a folder; an ordinary run
        // leaves no files behind.
        const QString folder = qEnvironmentVariable("RA_TEST_PICTURES");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            testsupport::savePicture(w, QDir(folder).filePath(name + ".png"));
        }
    }
};

// Takes one request through its whole life: refused without an asset, refused with an asset of
// another holder, saved under serial 4, listed, then cancelled. The pick list is read before the
// save, after it and after the cancel, because the offered assets must follow the state of the
// request.
TEST_F(AssetRequestsTest, ATransferRequestNeedsAnOfferedAssetAndIsListedUntilCancelled)
{
    open<frmAssetTransferRequest>(QStringLiteral("frmAssetTransferRequest"), [&](frmAssetTransferRequest& f) {
        EXPECT_EQ(f.caption(), QStringLiteral("Asset Transfer Request Entry"));
        EXPECT_EQ(f.Label4->text(), QStringLiteral("Asset Transfer Request - D01"));
        EXPECT_EQ(f.lblPropNum->text(), QStringLiteral("RADIOLOGY"));
        // The box shows the number the next request will get. The row saved below carries this 4,
        // and the box then moves on to 5.
        EXPECT_EQ(f.txtSerial->text(), QStringLiteral("4"));
        EXPECT_TRUE(f.txtSerial->isReadOnly());
        EXPECT_TRUE(f.cmdNew->isEnabled());
        EXPECT_EQ(f.dtRequestDate->Value(), QDate(2023, 8, 10));

        // Nothing picked: refused, the reason stays.
        f.txtRemarks->setPlainText(QStringLiteral("FOR OR USE"));
        testsupport::clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::lastMessage()->text, QStringLiteral("No asset is chosen. Press New and pick the asset first."));
        EXPECT_EQ(f.txtRemarks->toPlainText(), QStringLiteral("FOR OR USE"));
        // An asset of someone else, typed in: refused.
        f.txtPropNum->setText(QStringLiteral("PN-003"));
        testsupport::clickAtCentre(f.cmdSave);
        // Only the start of the message is compared, so the rest of its wording may change without
        // breaking the test.
        EXPECT_TRUE(ui::seam::lastMessage()->text.startsWith(QStringLiteral("Property # PN-003 is not one of the assets")));
        // The user's own assets, less the one with a pending request; closing the list empties only the number.
        QStringList offered;
        pick(&offered, QString());
        testsupport::clickAtCentre(f.cmdNew);
        // The comparison of string lists includes their order, so this also fixes the order in
        // which the assets are listed.
        EXPECT_EQ(offered, (QStringList{ "PN-001", "PN-004", "PN-005" }));
        // The PN-003 typed above is gone as well: closing the list without a choice empties the
        // box whatever it held.
        EXPECT_TRUE(f.txtPropNum->text().isEmpty());
        pick(nullptr, QStringLiteral("PN-001"));
        // The browse button beside the number opens the same pick window as New, and a choice
        // there also fills the department, holder and item boxes.
        testsupport::clickAtCentre(f.cmdBrowsePropNum);
        EXPECT_EQ(f.txtDeptID->text() + "|" + f.txtDeptIDDesc->text(), QStringLiteral("D01|RADIOLOGY"));
        EXPECT_EQ(f.txtEmpID->text() + "|" + f.txtEmpIDDesc->text(), QStringLiteral("E001|DELA CRUZ, JUAN M"));
        EXPECT_EQ(f.txtItemID->text() + "|" + f.txtItemIDDesc->text(), QStringLiteral("1|X-RAY MACHINE"));
        picture(&f, "frmAssetTransferRequest");
        testsupport::clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::lastMessage()->text, QStringLiteral("Transfer Request added."));
        EXPECT_EQ(f.txtSerial->text(), QStringLiteral("5"));
        EXPECT_TRUE(f.txtPropNum->text().isEmpty());
        // Two rows mean the heading and one request. The check is fatal because the row compared
        // next would not exist otherwise.
        ASSERT_EQ(f.gridHist->Rows(), 2);
        EXPECT_EQ(testsupport::gridRows(f.gridHist).value(0), QStringLiteral("PN-001|1|X-RAY MACHINE|RADIOLOGY|DELA CRUZ, JUAN M|4"));
        // The requested asset is no longer offered.
        pick(&offered, QString());
        testsupport::clickAtCentre(f.cmdNew);
        EXPECT_FALSE(offered.contains(QStringLiteral("PN-001")));

        // Cancel asks, then the request leaves the list; the asset is offered again.
        f.gridHist->setRow(1);
        // The reply is queued before the click, because the question is asked and answered while
        // the click is still being handled.
        ui::seam::answers({ ui::vbYes });
        testsupport::clickAtCentre(f.cmdCancel);
        // The question is still the last message after the cancel, so a transfer request is
        // cancelled without a closing notice. The repair window does show one.
        EXPECT_EQ(ui::seam::lastMessage()->text,
                  QStringLiteral("Are you sure you want to Cancel Transfer Request of Property #: PN-001 - X-RAY MACHINE?"));
        EXPECT_EQ(f.gridHist->Rows(), 1);
        pick(&offered, QString());
        testsupport::clickAtCentre(f.cmdNew);
        EXPECT_TRUE(offered.contains(QStringLiteral("PN-001")));
        testsupport::clickAtCentre(f.cmdClose);
    });
    // Cancelling keeps the row and marks it with the flag and the user; posted and TransferDate
    // stay null. A request that was deleted instead would give an empty list here.
    EXPECT_EQ(rowsOf("SELECT Serial, PropNum, DeptFrom, EmpFrom, Reason, RequestedBy, posted, Cancelled, CancelledBy, "
                     "TransferDate FROM tbFAAssetTransfer WHERE Serial = '4'"),
              (QStringList{ "4|PN-001|D01|E001|FOR OR USE|E001|<null>|1|E001|<null>" }));
}

TEST_F(AssetRequestsTest, CancelChangesOnlyAnOpenRequest)
{
    // The request is stored before the window opens, so it is already in the list at the start.
    conn().execute("INSERT INTO tbFAAssetTransfer (Serial, PropNum, DeptFrom, EmpFrom, Reason, RequestedBy) "
                   "VALUES ('7', 'PN-005', 'D01', 'E001', 'BROKEN', 'E001')");
    open<frmAssetTransferRequest>(QStringLiteral("frmAssetTransferRequest"), [&](frmAssetTransferRequest& f) {
        ASSERT_EQ(f.gridHist->Rows(), 2);
        // Posted elsewhere in the meantime: nothing is cancelled.
        database().openAnother()->execute("UPDATE tbFAAssetTransfer SET posted = 1 WHERE Serial = '7'");
        f.gridHist->setRow(1);
        ui::seam::answers({ ui::vbYes });
        testsupport::clickAtCentre(f.cmdCancel);
        EXPECT_EQ(ui::seam::lastMessage()->text,
                  QStringLiteral("Request 7 is no longer open (it was posted or cancelled); nothing was changed."));
        // The refusal also reloads the list: the posted request drops out and only the heading is
        // left.
        EXPECT_EQ(f.gridHist->Rows(), 1);
        f.Unload();
    });
    // COALESCE lets null and 0 both count as not cancelled.
    EXPECT_EQ(valueOf("SELECT COALESCE(Cancelled, 0) FROM tbFAAssetTransfer WHERE Serial = '7'"), "0");
}

TEST_F(AssetRequestsTest, TheDepartmentVariantAndTheLoadMode)
{
    // The right code has to change before the window opens, since it decides which variant the
    // window starts in.
    gRightCode1 = QStringLiteral("A");
    conn().execute("INSERT INTO tbFAAssetTransfer (Serial, PropNum, DeptFrom, EmpFrom, Reason, RequestedBy) "
                   "VALUES ('8', 'PN-005', 'D01', 'E001', 'OLD REASON', 'E001')");
    open<frmAssetTransferRequest>(QStringLiteral("frmAssetTransferRequest"), [&](frmAssetTransferRequest& f) {
        // The department's list, by the description shown.
        EXPECT_EQ(testsupport::gridRows(f.gridHist), (QStringList{ "PN-005|1|X-RAY MACHINE|RADIOLOGY|DELA CRUZ, JUAN M|8" }));
        QStringList offered;
        pick(&offered, QString());
        testsupport::clickAtCentre(f.cmdNew);
        // PN-005 is left out because request 8, inserted above, is still open for it.
        EXPECT_EQ(offered, (QStringList{ "PN-001", "PN-004" }));
        f.Unload();
    });
    // Load mode: the request's boxes; a save replaces that request in one go under its serial.
    open<frmAssetTransferRequest>(
        QStringLiteral("frmAssetTransferRequest"),
        [&](frmAssetTransferRequest& f) {
            EXPECT_EQ(f.txtSerial->text(), QStringLiteral("8"));
            EXPECT_EQ(f.lblPropNum->text(), QStringLiteral("PN-005"));
            EXPECT_EQ(f.txtRemarks->toPlainText(), QStringLiteral("OLD REASON"));
            // New and Reset are off in load mode, so the window stays on the request it was opened
            // for.
            EXPECT_FALSE(f.cmdNew->isEnabled());
            EXPECT_FALSE(f.cmdReset->isEnabled());
            f.txtDeptID->setText(QStringLiteral("D02"));
            f.txtRemarks->setPlainText(QStringLiteral("NEW REASON"));
            testsupport::clickAtCentre(f.cmdSave);
            EXPECT_EQ(ui::seam::lastMessage()->text, QStringLiteral("Transfer Request added."));
            EXPECT_TRUE(f.isVisible());
            f.Unload();
        },
        { { "Trans", "LOAD" }, { "Serial", "8" } });
    // The rows are selected by property number and not by serial. A save that added a second
    // request under a new serial would show up here as an extra row.
    EXPECT_EQ(rowsOf("SELECT Serial, PropNum, DeptFrom, Reason FROM tbFAAssetTransfer WHERE PropNum = 'PN-005'"),
              (QStringList{ "8|PN-005|D02|NEW REASON" }));
}

TEST_F(AssetRequestsTest, RepairRequestVariantsFollowBothRightCodes)
{
    // One pair of right codes with the property numbers the pick list must offer for it; an empty
    // `rc2` stands for no second code.
    struct Case { const char* rc1; const char* rc2; QStringList offered; };
    const QList<Case> cases{ { "F", "", { "PN-002", "PN-005" } },  // the user's posted assets without an open request
                             { "F", "S", { "PN-001", "PN-002" } }, // any asset in service and not under repair
                             { "A", "", { "PN-001", "PN-002" } } };
    for (const Case& c : cases) {
        gRightCode1 = QLatin1String(c.rc1);
        gRightCode2 = QLatin1String(c.rc2);
        open<frmAssetRepairRequest>(QStringLiteral("frmAssetRepairRequest"), [&](frmAssetRepairRequest& f) {
            QStringList offered;
            pick(&offered, QString());
            testsupport::clickAtCentre(f.cmdNew);
            // The code pair is printed with a failure, because all three cases run through this
            // same line.
            EXPECT_EQ(offered, c.offered) << c.rc1 << "/" << c.rc2;
            // The wide variant lists every department's open requests at the start (no department picked).
            const bool wide = QLatin1String(c.rc2) == QLatin1String("S") || QLatin1String(c.rc1) != QLatin1String("F");
            // F with no second code gives `wide` false and an empty list. F with S, or A alone,
            // gives true and the one open repair request in the seeded data.
            EXPECT_EQ(testsupport::gridRows(f.gridHist).size(), wide ? 1 : 0) << c.rc1 << "/" << c.rc2;
            f.Unload();
        });
    }
}

TEST_F(AssetRequestsTest, ARepairRequestIsPostedListedAndCancelled)
{
    open<frmAssetRepairRequest>(QStringLiteral("frmAssetRepairRequest"), [&](frmAssetRepairRequest& f) {
        EXPECT_EQ(f.caption(), QStringLiteral("Asset Repair Request Entry"));
        EXPECT_EQ(f.Label4->text(), QStringLiteral("Asset Repair Request - D01"));
        // Repair requests are numbered apart from transfer requests: the next serial is 6 here and
        // 4 in the transfer window.
        EXPECT_EQ(f.txtSerial->text(), QStringLiteral("6"));
        EXPECT_EQ(f.dtTransferDate->Value(), QDate(2023, 8, 10));
        testsupport::clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::lastMessage()->text, QStringLiteral("No asset is chosen. Press New and pick the asset first."));
        // An asset with an open repair request is not offered to the user: refused when typed.
        f.txtPropNum->setText(QStringLiteral("PN-001"));
        testsupport::clickAtCentre(f.cmdSave);
        EXPECT_TRUE(ui::seam::lastMessage()->text.startsWith(QStringLiteral("Property # PN-001 is not one of the assets")));
        pick(nullptr, QStringLiteral("PN-002"));
        testsupport::clickAtCentre(f.cmdNew);
        f.txtRemarks->setPlainText(QStringLiteral("NO DISPLAY"));
        picture(&f, "frmAssetRepairRequest");
        testsupport::clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::lastMessage()->text, QStringLiteral("Asset Repair Request Posted!"));
        EXPECT_EQ(f.txtSerial->text(), QStringLiteral("7"));
        ASSERT_EQ(testsupport::gridRows(f.gridHist), (QStringList{ "PN-002|2|SYRINGE PUMP|RADIOLOGY|DELA CRUZ, JUAN M|6" }));
        f.gridHist->setRow(1);
        // Two replies are needed: Yes for the question and OK for the notice that follows it.
        ui::seam::answers({ ui::vbYes, ui::vbOK });
        testsupport::clickAtCentre(f.cmdCancel);
        // Compares the last two messages, the question and then the notice, so earlier messages of
        // the test do not matter.
        EXPECT_EQ(ui::seam::messageTexts().mid(ui::seam::messageTexts().size() - 2),
                  (QStringList{ "Are you sure you want to Cancel Repair Request of Property #: PN-002 - SYRINGE PUMP?",
                                "Asset Repair Request Cancelled!" }));
        EXPECT_EQ(f.gridHist->Rows(), 1);
        testsupport::clickAtCentre(f.cmdClose);
    });
    // The cancel date is read back and put into the expected text, so this comparison settles only
    // the other columns. The date is checked by itself below.
    EXPECT_EQ(rowsOf("SELECT Serial, PropNum, DeptFrom, EmpFrom, Remarks, Posted, cancelled, cancelledby, cancelleddate "
                     "FROM tbFAAssetRepair WHERE Serial = '6'"),
              (QStringList{ QStringLiteral("6|PN-002|D01|E001|NO DISPLAY|<null>|1|E001|") + valueOf("SELECT cancelleddate FROM tbFAAssetRepair WHERE Serial = '6'") }));
    // Only the day is compared, which leaves any time of day after it open.
    EXPECT_TRUE(valueOf("SELECT cancelleddate FROM tbFAAssetRepair WHERE Serial = '6'").startsWith("2023-08-10"));
}

} // namespace
