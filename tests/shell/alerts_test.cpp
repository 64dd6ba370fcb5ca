// Start-up alerts, the maintenance-due list, the transaction-status window,
// the requisition polls and System Settings.
#include "assets/register/frmAssetManager.h"
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "foundation/cls_global.h"
#include "foundation/globals.h"
#include "shell/frmAlarm.h"
#include "shell/frmFlash.h"
#include "shell/frmMaintenanceList.h"
#include "shell/main_window_fixture.h"
#include "support/reopen.h"
#include "support/openers_stub.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "logon/clsCurrentUser.h"
#include "support/scoped.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "ui/seam.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <optional>

using testsupport::MainWindowTest;
using testsupport::OpenerStub;

namespace {

using testsupport::ReplacedProcedure;

// Shared fixture for the tests below. Start-up notices come up during start(), so a test that
// expects one inserts its schedules, assets and settings first. Rows read later, when the
// maintenance list opens, may also be inserted after start().
class AlertsTest : public MainWindowTest {
protected:
    mdiRidovAdedu& w() { return mdiRidovAdedu::instance(); }
    // Depends on gServerDate, which the log-on fills in, so it has a meaning only after start().
    // Tests that insert rows before that use QDate::currentDate() instead.
    QDate today() const { return vb::CDate(gServerDate); }
    // Status "0" or "1" makes an open schedule, while "2" and "3" are not listed as due. Without a
    // sequence the schedule counts on its own date only; with "M" it comes round monthly.
    void schedule(const QString& amNum, const QString& prop, const QDate& date, const QString& status,
                  const QString& seq = QString(), const QVariant& days = QVariant())
    {
        // The values follow the column order, so status is bound last although it comes before seq
        // among the parameters. A null seq is stored as SQL NULL, whereas an empty but non-null
        // string would be stored as an empty string.
        conn().execute("INSERT INTO tbfaAssetMaintenance (AMNum, PropNum, MaintenanceDate, CANum, itemCode, itemdesc, "
                       "department, AcqDate, Remarks, Sequence, NumOfDays, Status) "
                       "VALUES (?, ?, ?, 'RR-9', 'IT-4', 'INFUSION PUMP', 'D1', '01/02/2020', 'Calibrate', ?, ?, ?)",
                       { amNum, prop, date, seq.isNull() ? QVariant() : QVariant(seq), days, status });
    }
    static QColor textColour(const QLabel* l) { return l->palette().color(QPalette::WindowText); }
    static QColor cellColour(controls::FlexGrid* g, int row, int col)
    {
        // Grid rows count the heading as row 0 and the model does not, so grid row 1 is model row
        // 0.
        return g->model()->index(row - 1, col).data(Qt::BackgroundRole).value<QColor>();
    }
    void TearDown() override
    {
        // The notices are found by mode through static calls and sit inside the main window, so
        // they go before the base class takes down the rest. One left over could satisfy exists()
        // in a later test.
        frmAlarm::releaseAll();
        MainWindowTest::TearDown();
    }
};

TEST_F(AlertsTest, MaintenanceDueTodayRaisesItsNoticeWhichBlinksAndOpensTheList)
{
    conn().execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept) VALUES ('D1', 'RADIOLOGY')");
    schedule("5", "P-1", QDate::currentDate(), "1");
    schedule("5", "P-2", QDate::currentDate(), "2");
    // A monthly schedule from two months back would fall due again today; status "3" is what keeps
    // it out. P-2 has today's date and is kept out by status "2", so P-1 alone raises the notice.
    schedule("6", "P-3", QDate::currentDate().addMonths(-2), "3", "M");
    start();
    ASSERT_TRUE(frmAlarm::exists("MAINTENANCE"));
    EXPECT_FALSE(frmAlarm::exists("WARRANTYEND"));
    frmAlarm& a = frmAlarm::forMode("MAINTENANCE");
    EXPECT_TRUE(a.isVisible());
    ASSERT_NE(a.subWindow(), nullptr); // a child of the main window
    EXPECT_EQ(a.subWindow()->mdiArea(), w().MDIClient);
    EXPECT_EQ(a.lblNotice->text(),
              "There is a Pending Equipment Assigned for Maintenance today. Click Here to Check the Equipment.");
    EXPECT_TRUE(a.Timer2->isActive());
    EXPECT_EQ(a.Timer2->interval(), 500);
    EXPECT_FALSE(a.tmrWarranty->isActive());
    // Before the first tick the label is empty and red. The ticks supply both the text and the two
    // blinking colours.
    EXPECT_EQ(a.lblAttention1->text(), "");
    EXPECT_EQ(textColour(a.lblAttention1), QColor(255, 0, 0));
    const QColor black(0, 0, 0), green(0, 128, 0);
    for (const QColor& c : { black, green, black, green }) {
        // Calling the handler directly gives a fixed number of ticks without waiting. The first
        // one turns red into black and moves the interval from 500 to 900 ms, where it stays while
        // black and green alternate.
        a.Timer2_Timer();
        EXPECT_EQ(textColour(a.lblAttention1), c);
        EXPECT_EQ(a.Timer2->interval(), 900);
    }
    EXPECT_EQ(a.lblAttention1->text(), ":: ATTENTION ::");
    EXPECT_EQ(a.lblAttention1->font().pointSize(), 24);
    EXPECT_TRUE(a.lblAttention1->font().bold());
    // The variable only has to exist; its value is not read. Pictures are an extra for looking at,
    // and a normal run skips them.
    if (qEnvironmentVariableIsSet("RA_TEST_PICTURES")) {
        testsupport::settle();
        EXPECT_TRUE(testsupport::savePicture(&a, picturePath("frmAlarm.png")));
    }

    // A click on the notice opens the list modally, with the rows due today.
    int shown = 0;
    QStringList rows;
    // The handler is called for whichever modal window comes up, so the name is checked before the
    // cast. The rows are copied out here, while the list is on show, and compared after it has
    // closed.
    ui::seam::onAnyModal([&](QWidget* wnd) {
        if (wnd->objectName() != "frmMaintenanceList")
            return;
        ++shown;
        auto& list = static_cast<frmMaintenanceList&>(*wnd);
        // Reading starts at column 1 because column 0 holds the row marker, so the first field of
        // a row is its AMNum.
        rows = testsupport::gridRows(list.gridMaintenance, 1);
    });
    // Without the maintenance code the notice opens nothing, as every path to the list.
    testsupport::clickAtCentre(a.lblNotice);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(ui::seam::messageTexts().last(), "You have no access to the Fixed Asset Maintenance.");
    // No SetUserAccess() call follows, yet the next click opens the list: the notice goes by the
    // codes as they stand at the moment of the click.
    grant({ "4" });
    testsupport::clickAtCentre(a.lblNotice);
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(rows.size(), 1); // the cancelled and the done schedules are not due
    EXPECT_TRUE(rows[0].startsWith("5|" + QDate::currentDate().toString("MM/dd/yyyy") + "|RR-9|IT-4|INFUSION PUMP|1|D1|"));
    // The tail reads Status "1", then an empty Sequence and an empty NumOfDays, then the
    // department name. The name comes from the tbFAParentDepartment row inserted at the top,
    // matched on 'D1'.
    EXPECT_TRUE(rows[0].endsWith("|1|||RADIOLOGY"));
    // A second click re-reads the rows: one more falls due.
    schedule("7", "P-4", QDate::currentDate(), "0");
    // Replaces the earlier handler. It casts without checking the name, which holds because the
    // click that follows opens nothing but the list.
    ui::seam::onAnyModal([&](QWidget* wnd) {
        ++shown;
        rows = testsupport::gridRows(static_cast<frmMaintenanceList*>(wnd)->gridMaintenance, 1);
    });
    a.lblNotice_Click();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(rows.size(), 2);
}

TEST_F(AlertsTest, WarrantyNoticeOpensTheRegisterInItsMode)
{
    grant({ "4" });
    setting("26", "1");
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, Posted, WarrantyEnd) VALUES ('1', 1, ?)", { QDate::currentDate().addYears(1) });
    start();
    EXPECT_FALSE(frmAlarm::exists("MAINTENANCE")); // nothing due today
    ASSERT_TRUE(frmAlarm::exists("WARRANTYEND"));
    frmAlarm& a = frmAlarm::forMode("WARRANTYEND");
    EXPECT_EQ(a.lblNotice->text(), "There are items that will end their warranty next month. Click Here to Check the Equipment.");
    EXPECT_TRUE(a.tmrWarranty->isActive());
    a.tmrWarranty_Timer();
    EXPECT_EQ(a.tmrWarranty->interval(), 900);
    QVariantMap args;
    {
        // The stub stands in for the register's opener and keeps the arguments it was given, so no
        // real register window is built. The block ends its life before the next stub for the same
        // name is set up.
        OpenerStub stub("frmAssetManager", [&](const QVariantMap& m) { args = m; });
        a.lblNotice_Click();
    }
    // Unlike the maintenance list, the register is opened modeless, and the mode name tells it
    // which items to show.
    EXPECT_EQ(args, (QVariantMap{ { "ModeForm", "WARRANTYEND" }, { "Modal", false } }));
    // An opener with no function behind it counts as a window that is not available, and the click
    // then answers with a message instead of failing.
    OpenerStub none("frmAssetManager", {});
    ui::seam::clearMessages();
    a.lblNotice_Click();
    EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "Fixed Asset Items Manager is not available yet." });
}

TEST_F(AlertsTest, WarrantyNoticeRefusesAUserWithoutTheRegistersCode)
{
    // The notice shows whoever logs on; the register opens only under code "4".
    grant({ "1", "21" });
    setting("26", "1");
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, Posted, WarrantyEnd) VALUES ('1', 1, ?)", { QDate::currentDate().addYears(1) });
    start();
    ASSERT_TRUE(frmAlarm::exists("WARRANTYEND"));
    ui::seam::clearMessages();
    frmAlarm::forMode("WARRANTYEND").lblNotice_Click();
    EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "You have no access to the Fixed Asset Items Manager." });
    // exists() is asked first so that instance() is called only when there is a window to look at.
    EXPECT_FALSE(frmAssetManager::exists() && frmAssetManager::instance().isVisible());
}

TEST_F(AlertsTest, BothAlertsEachKeepTheirOwnWindow)
{
    setting("26", "1");
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, Posted, WarrantyEnd) VALUES ('1', 1, ?)", { QDate::currentDate() });
    schedule("5", "P-1", QDate::currentDate(), "1");
    start();
    ASSERT_TRUE(frmAlarm::exists("MAINTENANCE") && frmAlarm::exists("WARRANTYEND"));
    EXPECT_NE(&frmAlarm::forMode("MAINTENANCE"), &frmAlarm::forMode("WARRANTYEND"));
    EXPECT_EQ(frmAlarm::forMode("MAINTENANCE").Alert(), "MAINTENANCE");
    EXPECT_EQ(frmAlarm::forMode("WARRANTYEND").Alert(), "WARRANTYEND");
    // Both stand near the lower left corner of the frame, one above the other.
    QMdiSubWindow* maintenance = frmAlarm::forMode("MAINTENANCE").subWindow();
    QMdiSubWindow* warranty = frmAlarm::forMode("WARRANTYEND").subWindow();
    ASSERT_TRUE(maintenance && warranty);
    EXPECT_EQ(maintenance->x(), ui::twipsToPixelsX(100));
    EXPECT_EQ(warranty->x(), ui::twipsToPixelsX(100));
    const int area = w().height();
    // Two notices and the bottom margin must fit in the frame. If they did not, the overlap check
    // further down would fail for lack of room, so the test stops here with the clearer reason.
    ASSERT_GE(area, 2 * maintenance->height() + ui::twipsToPixelsY(2000));
    // The position is counted up from the bottom of the frame: its height less the notice and 2000
    // twips. At 96 dpi those are about 133 pixels, so a 200-pixel notice in an 800-pixel frame
    // would stand at y = 467.
    EXPECT_EQ(maintenance->y(), area - (maintenance->height() + ui::twipsToPixelsY(2000)));
    EXPECT_FALSE(maintenance->geometry().intersects(warranty->geometry()))
        << maintenance->y() << " " << warranty->y() << " in " << area;
    // Another mode: an empty notice that neither blinks nor reacts.
    frmAlarm& other = frmAlarm::forMode("OTHER");
    other.alertName("OTHER");
    other.showModeless(w().MDIClient);
    EXPECT_EQ(other.lblNotice->text(), "");
    EXPECT_FALSE(other.Timer2->isActive() || other.tmrWarranty->isActive());
    // The count is taken before the click and compared after it, so modal windows shown earlier in
    // the test do not matter.
    const qsizetype modals = ui::seam::modalsShown().size();
    other.lblNotice_Click();
    EXPECT_EQ(ui::seam::modalsShown().size(), modals);
}

TEST_F(AlertsTest, MaintenanceListColoursDetailsAndEmptyList)
{
    start();
    const QDate day = today();
    // The server lists only open schedules; what it returns gets its status colour.
    std::optional<ReplacedProcedure> rows;
    // The optional lets this replacement be taken down and another installed halfway through the
    // test. The rows include statuses "2" and "3", which the real procedure leaves out, so that
    // their colours can be checked as well.
    rows.emplace("spFA_CheckMaintenanceDate", [day](db::Connection&, const db::ProcArgs&) {
        const QString d = day.toString("MM/dd/yyyy");
        return db::Recordset::fromRows(
            { "AMNum", "MaintenanceDate", "CANum", "itemCode", "itemdesc", "Quantity", "department", "AcqDate", "Remarks",
              "Status", "Sequence", "NumOfDays", "PDept" },
            { { "5", d, "RR-9", "IT-4", "INFUSION PUMP", 1, "D1", "01/02/2020", "Calibrate", "1", "O", "45", "RADIOLOGY" },
              { "6", d, "RR-9", "IT-5", "MONITOR", 1, "D1", "01/02/2020", "", "2", "M", QVariant(), QVariant() },
              { "7", d, "RR-9", "IT-6", "VENTILATOR", 1, "D1", "01/02/2020", "", "3", "Y", QVariant(), QVariant() } });
    });
    frmMaintenanceList& f = frmMaintenanceList::instance();
    // The checks inside the handler prove nothing if the window never opens, and a failed ASSERT
    // there leaves just the handler. The flag is set at its very end, so either case still fails
    // the test.
    bool checked = false;
    ui::seam::onModal("frmMaintenanceList", [&](QWidget*) {
        controls::FlexGrid* g = f.gridMaintenance;
        ASSERT_EQ(g->Rows(), 4);
        // These are Visual Basic colours with blue in the high byte and red in the low one. 0xFF00
        // is therefore green for status "1", 0x80FF orange for "2", and 0xECC868 a light blue for
        // "3".
        EXPECT_EQ(cellColour(g, 1, 0), ui::vbColor(0xFF00));
        EXPECT_EQ(cellColour(g, 2, 0), ui::vbColor(0x80FF));
        EXPECT_EQ(cellColour(g, 3, 0), ui::vbColor(0xECC868));
        EXPECT_FALSE(f.frDetail->isVisible());
        // Width 0 hides the item code, which stays in the grid as column 4 between CANum and the
        // description.
        EXPECT_EQ(g->ColWidth(4), 0);
        // Sizes are in twips but end up as whole pixels. At 96 dpi a pixel is 15 twips, so a
        // tolerance of 20 allows for the rounding and little more.
        EXPECT_NEAR(g->ColWidth(5), 5000, 20);
        EXPECT_NEAR(g->RowHeight(0), 400, 20);
        for (int r = 1; r < g->Rows(); ++r)
            EXPECT_NEAR(g->RowHeight(r), 300, 20) << r;
        // The marker is cut at the cell's edge, never shortened to "...".
        EXPECT_EQ(g->textElideMode(), Qt::ElideNone);
        testsupport::doubleClickRow(g, 1);
        EXPECT_EQ(g->TextMatrix(1, 0), "---->");
        EXPECT_TRUE(f.frDetail->isVisible());
        EXPECT_EQ(f.txtAMNum->text(), "5");
        EXPECT_EQ(f.txtCANum->text(), "RR-9");
        EXPECT_EQ(f.txtItemDesc->text(), "INFUSION PUMP");
        EXPECT_EQ(f.txtRemarks->text(), "Calibrate");
        EXPECT_EQ(f.dtpick1->Value(), day);
        // Option 2 stands for sequence "O", the one that comes with a number of days, here 45.
        // Option 0 is chosen for "M" further down.
        EXPECT_TRUE(f.optSequence[2]->isChecked());
        EXPECT_EQ(f.txtNumDays->text(), "45");
        if (qEnvironmentVariableIsSet("RA_TEST_PICTURES")) {
            testsupport::settle();
            EXPECT_TRUE(testsupport::savePicture(&f, picturePath("frmMaintenanceList.png")));
        }
        // Another row moves the marker; "M" leaves the number of days as it was.
        testsupport::doubleClickRow(g, 2);
        EXPECT_EQ(g->TextMatrix(1, 0), "");
        EXPECT_EQ(g->TextMatrix(2, 0), "---->");
        EXPECT_TRUE(f.optSequence[0]->isChecked());
        EXPECT_FALSE(f.optSequence[2]->isChecked());
        // The second row has a null NumOfDays, so the 45 still comes from the first row. A change
        // that clears the box for "M" would fail here.
        EXPECT_EQ(f.txtNumDays->text(), "45");
        testsupport::clickAtCentre(f.cmdClose);
        EXPECT_FALSE(f.frDetail->isVisible());
        checked = true;
    });
    frmMaintenanceList::showList();
    EXPECT_TRUE(checked);

    // Nothing due: one empty row, and a double-click has nothing to show.
    rows.reset();
    rows.emplace("spFA_CheckMaintenanceDate", [](db::Connection& c, const db::ProcArgs&) {
        // This test inserts no schedules, so the query returns a recordset without rows, and with
        // one column instead of thirteen.
        return c.query("SELECT AMNum FROM tbfaAssetMaintenance");
    });
    checked = false;
    ui::seam::onModal("frmMaintenanceList", [&](QWidget*) {
        // The heading plus one blank row. Because that blank row can be selected, the double-click
        // has to notice for itself that there is no asset behind it.
        EXPECT_EQ(f.gridMaintenance->Rows(), 2);
        f.gridMaintenance->setRow(1);
        f.gridMaintenance_DblClick();
        EXPECT_FALSE(f.frDetail->isVisible());
        checked = true;
    });
    frmMaintenanceList::showList();
    EXPECT_TRUE(checked);
    ASSERT_TRUE(ui::seam::lastMessage());
    EXPECT_EQ(ui::seam::lastMessage()->text, "No Asset to View.");
    EXPECT_EQ(ui::seam::lastMessage()->icon, ui::vbExclamation);
    EXPECT_EQ(ui::seam::lastMessage()->title, "Message");
}

TEST_F(AlertsTest, MaintenanceListUsesTheLogOnDay)
{
    start();
    schedule("5", "P-1", today(), "1");
    // today() is worked out from the old value before the new one is stored, so the log-on day
    // moves to tomorrow while the schedule stays on its own date.
    gServerDate = today().addDays(1).toString("MM/dd/yy"); // the run passed midnight... of another log-on day
    frmMaintenanceList& f = frmMaintenanceList::instance();
    // The start value of -1 cannot be a row count, so a list that never opened is told apart from
    // an empty one.
    int rows = -1;
    ui::seam::onModal("frmMaintenanceList", [&](QWidget*) { rows = f.gridMaintenance->Rows(); });
    frmMaintenanceList::showList();
    // The heading and the blank row of an empty list, not a heading and one schedule; the count
    // would be 2 in both cases.
    EXPECT_EQ(rows, 2); // the schedule of another day is not listed
}

// The log-on reads its day from the server's clock, and the maintenance list
// finds what is due on that day, in 2030 and after.
class MaintenanceDueTest : public AlertsTest, public ::testing::WithParamInterface<QDate> {};

TEST_P(MaintenanceDueTest, IsFoundOnTheDayTheLogOnReadsFromTheServer)
{
    const QDate day = GetParam();
    conn().execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept) VALUES ('D1', 'RADIOLOGY')");
    schedule("5", "P-1", QDate(2030, 1, 15), "1");
    // Counted monthly from 15 December 2029, this schedule is due on both test days. Number 5 has
    // no sequence and is due on 15 January 2030 alone; number 7 falls a day later and matches
    // neither day.
    schedule("6", "P-2", QDate(2029, 12, 15), "0", "M");
    schedule("7", "P-3", QDate(2030, 1, 16), "0");
    // The log-on's own connection finds the server's clock at that day.
    const auto clock = testsupport::replaced(logon::schemaCheckHook, logon::setSchemaCheckHook,
                                             logon::SchemaCheckHook([day, check = logon::schemaCheckHook()](db::Connection& c) {
                                                 c.setClockOverride(QDateTime(day, QTime(8, 0)));
                                                 return check ? check(c) : logon::SchemaCheck();
                                             }));
    start();
    EXPECT_EQ(gServerDate, day.toString("MM/dd/yy"));
    // The day is kept with a two-digit year, so "01/15/30" must be read back as 2030. Read as
    // 1930, it would make the list look for schedules a century too early.
    EXPECT_EQ(vb::CDate(gServerDate), day);
    frmMaintenanceList& f = frmMaintenanceList::instance();
    QStringList rows;
    ui::seam::onModal("frmMaintenanceList", [&](QWidget*) { rows = testsupport::gridRows(f.gridMaintenance, 1); });
    frmMaintenanceList::showList();
    QStringList numbers;
    for (const QString& r : rows)
        numbers << r.section('|', 0, 0);
    // In 2030 two schedules are due and the list puts the one with the earlier stored date first,
    // hence 6 before 5.
    if (day.year() == 2030)
        EXPECT_EQ(numbers, QStringList({ "6", "5" }));
    else
        EXPECT_EQ(numbers, QStringList({ "6" })); // the monthly one only
}

// The year becomes part of the test name, as in Year2030. Names must be unique within a suite, so
// a second date in the same year would need a different naming rule.
INSTANTIATE_TEST_SUITE_P(From2030On, MaintenanceDueTest, ::testing::Values(QDate(2030, 1, 15), QDate(2031, 1, 15)),
                         [](const ::testing::TestParamInfo<QDate>& p) { return "Year" + std::to_string(p.param.year()); });

TEST_F(AlertsTest, TransactionStatusListsWhatWaits)
{
    conn().execute("INSERT INTO tbFAPOHeader (PONum, POStatus) VALUES ('P1', '3'), ('P2', '3'), ('P3', '3'), ('P4', '3')");
    // P1 to P3 have no detail with IsWithCA '1' and count under "For CA". P4 has one detail with
    // '1' and one with '0', which makes it a back order instead.
    conn().execute("INSERT INTO tbFAPODetail (PONum, POSequence, IsWithCA) VALUES ('P1', 'P1-1', '0'), ('P2', 'P2-1', '0'), "
                   "('P3', 'P3-1', '0'), ('P4', 'P4-1', '1'), ('P4', 'P4-2', '0')");
    start();
    bool checked = false;
    ui::seam::onModal("frmFlash", [&](QWidget* wnd) {
        auto& f = static_cast<frmFlash&>(*wnd);
        // A count of zero leaves the label empty; it does not read as a number.
        EXPECT_EQ(f.lblforPO->text(), "");
        EXPECT_EQ(f.lblforCA->text(), "For CA: 3");
        EXPECT_EQ(f.lblwithBO->text(), "With Back Order: 1");
        // The grid keeps 20 rows although its longest list has three entries. The next test shows
        // it growing beyond that.
        EXPECT_EQ(f.gridStatus->Rows(), 20);
        EXPECT_NEAR(f.gridStatus->RowHeight(0), 400, 20);
        EXPECT_EQ(testsupport::gridHeadings(f.gridStatus, 1), (QStringList{ "For Order ", "For Receiving ", "With Back Order " }));
        EXPECT_EQ(f.gridStatus->TextMatrix(1, 1), "");
        EXPECT_EQ(f.gridStatus->TextMatrix(3, 2), "PO #: P3");
        EXPECT_EQ(f.gridStatus->TextMatrix(4, 2), "");
        EXPECT_EQ(f.gridStatus->TextMatrix(1, 3), "PO #: P4");
        EXPECT_EQ(f.Timer2->interval(), 500);
        // The banner: credit 1, 2, 3, then the assistance line for two seconds.
        for (int i = 1; i <= 4; ++i) {
            f.Timer2_Timer();
            EXPECT_EQ(f.lblCalvex->text(), frmFlash::bannerTexts().at(i % 4));
            EXPECT_EQ(f.Timer2->interval(), i % 4 == 0 ? 2000 : 500);
        }
        EXPECT_TRUE(f.lblCalvex->font().bold());
        testsupport::typeInto(f.cmdProceed, "'");
        if (qEnvironmentVariableIsSet("RA_TEST_PICTURES")) {
            testsupport::settle();
            EXPECT_TRUE(testsupport::savePicture(&f, picturePath("frmFlash.png")));
        }
        testsupport::clickAtCentre(f.cmdProceed);
        EXPECT_FALSE(f.isVisible());
        // Closing must also stop the banner timer, or it would go on ticking for a window no
        // longer on show.
        EXPECT_FALSE(f.Timer2->isActive());
        checked = true;
    });
    w().ShowTransactionStatus();
    EXPECT_TRUE(checked);
}

TEST_F(AlertsTest, TransactionStatusGrowsForLongListsAndShowsAFailure)
{
    // The numbers are padded to two digits, P01 to P23. With the heading that makes 24 rows, more
    // than the usual 20.
    for (int i = 1; i <= 23; ++i) {
        conn().execute("INSERT INTO tbFAPOHeader (PONum, POStatus) VALUES (?, '3')", { QString("P%1").arg(i, 2, 10, QChar('0')) });
        conn().execute("INSERT INTO tbFAPODetail (PONum, POSequence, IsWithCA) VALUES (?, ?, '0')",
                       { QString("P%1").arg(i, 2, 10, QChar('0')), QString("S%1").arg(i) });
    }
    start();
    int rows = 0;
    ui::seam::onModal("frmFlash", [&](QWidget* wnd) { rows = static_cast<frmFlash*>(wnd)->gridStatus->Rows(); });
    w().ShowTransactionStatus();
    EXPECT_EQ(rows, 24);
    EXPECT_TRUE(ui::seam::messages().isEmpty());

    testsupport::reopened<frmFlash>();
    ReplacedProcedure failing("spFA_TransactionStatus", ReplacedProcedure::failing("The server went away."));
    // The failure must end in a message box inside this call. An exception that escaped would fail
    // the test before the checks below.
    w().ShowTransactionStatus();
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_EQ(ui::seam::messages()[0].text, "The server went away.");
    EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbCritical);
}

// The requisition poll against access code "2", the flag and waiting lines.
TEST_F(AlertsTest, RequisitionPollingFollowsTheFlagTheCodeAndTheWaitingLines)
{
    // The first three fields set up a case: access code "2", the flag, and whether R1 has a detail
    // line. The other three are what one tick must leave behind.
    struct Case {
        bool code2;
        const char* flag;
        bool waiting;
        bool rivOn;
        int rivInterval;
        bool timer1On;
    };
    // The fourth case alone meets all three conditions: it drops the interval to 500 ms and starts
    // Timer1. Those before it each lack one condition and keep 5000, and the last has flag "0",
    // which switches the poll off.
    const Case cases[] = {
        { false, "1", true, true, 5000, false },  // without "2": only switched on again
        { true, "", false, true, 5000, false },   // the empty start value lets it run
        { true, "1", false, true, 5000, false },
        { true, "1", true, true, 500, true },
        { true, "0", true, false, 5000, false },  // an order was saved
    };
    conn().execute("INSERT INTO tbFARIVHeader (RIVNum, RIVStatus) VALUES ('R1', '3')");
    start();
    mdiRidovAdedu& m = w();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + (c.code2 ? " code 2" : "") + (c.waiting ? " waiting" : ""));
        // Codes and detail lines from the previous case are removed, while the header R1 stays.
        // Without its detail line R1 does not count as waiting.
        conn().execute("DELETE FROM access");
        conn().execute("DELETE FROM tbFARIVDetail");
        if (c.code2)
            grant({ "2" });
        if (c.waiting)
            conn().execute("INSERT INTO tbFARIVDetail (RIVNum, RIVSequence, Item) VALUES ('R1', 'R1-1', 'GLOVES')");
        // Makes the window take up the new codes and also stops all three timers, so a timer found
        // running after the tick was started by the tick.
        m.SetUserAccess();
        // A start value other than 500, so that both a changed and an unchanged interval can be
        // seen.
        m.tmrCheckRIV->setInterval(5000);
        EXPECT_FALSE(m.tmrCheckRIV->isActive() || m.Timer1->isActive() || m.Timer2->isActive());
        gRIVCheckFlag = c.flag;
        m.tmrCheckRIV_Timer();
        EXPECT_EQ(m.tmrCheckRIV->isActive(), c.rivOn);
        EXPECT_EQ(m.tmrCheckRIV->interval(), c.rivInterval);
        EXPECT_EQ(m.Timer1->isActive(), c.timer1On);
    }
    // Department requests waiting: the second stage polls every 500 ms.
    conn().execute("INSERT INTO tbFADepartmentRequest (ControlNum, RequestStatus) VALUES ('Q1', '0')");
    m.Timer1_Timer();
    EXPECT_EQ(m.Timer1->interval(), 500);
    // Unposted orders count only while "Receiving Report" is enabled.
    conn().execute("INSERT INTO tbFAPOHeader (PONum, POStatus) VALUES ('P1', '1')");
    m.Timer2->setInterval(5000);
    m.Timer2_Timer();
    EXPECT_EQ(m.Timer2->interval(), 5000);
    grant({ "3" });
    // The grant alone does not enable "Receiving Report"; the menus follow the codes at this call.
    // The same tick that found nothing before now counts P1.
    m.SetUserAccess();
    m.Timer2_Timer();
    EXPECT_EQ(m.Timer2->interval(), 500);
    // The user settings saved: every timer stops.
    m.tmrCheckRIV->start();
    m.Timer1->start();
    m.SetUserAccess();
    EXPECT_FALSE(m.tmrCheckRIV->isActive() || m.Timer1->isActive() || m.Timer2->isActive());
}

TEST_F(AlertsTest, FailingPollStopsItsTimerOnceOrReachesTheCaller)
{
    grant({ "2" });
    start();
    mdiRidovAdedu& m = w();
    gRIVCheckFlag = "1";
    // One good poll first, so that the timer is running and the failures that follow have
    // something to stop or leave alone.
    m.tmrCheckRIV_Timer();
    ASSERT_TRUE(m.tmrCheckRIV->isActive());
    ReplacedProcedure failing("spFA_LoadRIVList", ReplacedProcedure::failing("Connection lost."));
    // Called by a requisition window: the error reaches it, the timer stays as it was.
    EXPECT_ANY_THROW(m.tmrCheckRIV_Timer());
    EXPECT_TRUE(m.tmrCheckRIV->isActive());
    EXPECT_TRUE(ui::seam::messages().isEmpty());
    // In a tick: one critical message, the timer stops, the program goes on.
    QTimerEvent tick(m.tmrCheckRIV->timerId());
    QCoreApplication::sendEvent(m.tmrCheckRIV, &tick);
    EXPECT_FALSE(m.tmrCheckRIV->isActive());
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_EQ(ui::seam::messages()[0].text, "Connection lost.");
    EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbCritical);
    EXPECT_TRUE(mdiRidovAdedu::isOpen());
}

class SystemSettingsTest : public AlertsTest {
protected:
    // What the settings window did when it opened.
    int opened = 0;
    std::unique_ptr<OpenerStub> settingsWindow(std::function<void()> whileOpen = {})
    {
        return std::make_unique<OpenerStub>("frmUserSettings", [this, whileOpen](const QVariantMap& a) {
            EXPECT_EQ(a.value("Modal"), QVariant(true));
            ++opened;
            if (whileOpen)
                whileOpen();
        });
    }
};

TEST_F(SystemSettingsTest, PasswordAndRightCodesDecideWhatOpens)
{
    struct Case {
        const char* dept;
        QVariant rc1, rc2;
        bool admitted;
    };
    // Admission needs department FA, 56 or 00 and an "A" or "S" in both right codes, which may
    // differ. "U" or NULL in one of them refuses the user, as does department 12 even with "A"
    // twice.
    const Case cases[] = {
        { "FA", "A", "A", true },  { "FA", "A", "U", false }, { "56", "S", "S", true },
        { "00", "A", "S", true },  { "FA", QVariant(), "A", false }, { "12", "A", "A", false },
    };
    start();
    auto stub = settingsWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dept);
        conn().execute("DELETE FROM PASSWORD..TBPASSWORDMAIN WHERE EMPLOYEEID = 'E001'");
        conn().execute("INSERT INTO PASSWORD..TBPASSWORDMAIN (EMPLOYEEID, DepartmentID, right_code1, right_code2) "
                       "VALUES ('E001', ?, ?, ?)",
                       { c.dept, c.rc1, c.rc2 });
        opened = 0;
        ui::seam::clearMessages();
        // The answer is queued beforehand because the prompt waits inside the menu command. The
        // right password is given in each case, so a refusal can only come from the department or
        // the codes.
        ui::seam::answerText(QString("correct horse"));
        w().runMenuCommand("mnu_UserRights");
        EXPECT_EQ(opened, c.admitted ? 1 : 0);
        if (!c.admitted) {
            ASSERT_EQ(ui::seam::messages().size(), 1);
            EXPECT_EQ(ui::seam::messages()[0].text, "You dont have rights for User Settings.");
            EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbCritical);
            EXPECT_EQ(ui::seam::messages()[0].title, w().caption());
        } else {
            EXPECT_TRUE(ui::seam::messages().isEmpty());
        }
    }
}

TEST_F(SystemSettingsTest, WrongPasswordAsksAgainOrEnds)
{
    start();
    auto stub = settingsWindow();
    // Wrong, then Cancel: nothing opens.
    ui::seam::answerText(QString("wrong"));
    // Text answers go to the password prompt and button answers to message boxes, so the two are
    // queued separately.
    ui::seam::answer(ui::vbCancel);
    w().runMenuCommand("mnu_UserRights");
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_EQ(ui::seam::messages()[0].text, "Wrong Password. Please Contact EDP. Try Again?");
    EXPECT_EQ(ui::seam::messages()[0].buttons, ui::vbOKCancel);
    EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbCritical);
    EXPECT_EQ(ui::seam::messages()[0].title, "RidovAdedu");
    // Cancel at the prompt: nothing opens and nothing is said.
    ui::seam::clearMessages();
    // An empty optional stands for Cancel at the prompt, which differs from entering an empty
    // text.
    ui::seam::answerText(std::nullopt);
    w().runMenuCommand("mnu_UserRights");
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(ui::seam::messages().isEmpty());
    // Wrong, OK, then the right password: it opens.
    ui::seam::answerText(QString("wrong"));
    // Text answers are used up in the order they were queued: the first prompt gets the wrong one
    // and the prompt after OK gets this one.
    ui::seam::answerText(QString("correct horse"));
    ui::seam::answer(ui::vbOK);
    w().runMenuCommand("mnu_UserRights");
    EXPECT_EQ(opened, 1);
    // The list was empty after the previous step, so the single message is the one about the
    // first, wrong password.
    EXPECT_EQ(ui::seam::messages().size(), 1);
}

TEST_F(SystemSettingsTest, OwnRightsChangedTakeEffectAtOnceOthersDoNot)
{
    start();
    ASSERT_FALSE(w().isOffered("mnu_CA"));
    // The rights of E001, who is logged on, change in the database while the window is open, but
    // the saved user is announced as E777. The menus must therefore stay as they were.
    auto stub = settingsWindow([this] {
        grant({ "3" });
        w().PubUser("E777");
    });
    ui::seam::answerText(QString("correct horse"));
    w().runMenuCommand("mnu_UserRights");
    EXPECT_FALSE(w().isOffered("mnu_CA")); // another user's rights were saved
    // Assigning directly would build the new stub while the old one was still in place and destroy
    // the old one last. Resetting first keeps the two from overlapping.
    stub.reset();
    // Nothing is granted this time. The name E001 alone makes the main window read the rights
    // again, and it then finds the code stored in the first round.
    stub = settingsWindow([this] { w().PubUser("E001"); });
    ui::seam::answerText(QString("correct horse"));
    w().runMenuCommand("mnu_UserRights");
    EXPECT_TRUE(w().isOffered("mnu_CA"));
}

TEST_F(SystemSettingsTest, FailureIsShownAsAnErrorLoadingUserRights)
{
    start();
    // The exception leaves the opener in the middle of the menu command. It must be caught there
    // and shown with the fixed prefix in front of its own text.
    auto stub = settingsWindow([] { throw std::runtime_error("The settings cannot be read."); });
    ui::seam::answerText(QString("correct horse"));
    w().runMenuCommand("mnu_UserRights");
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_EQ(ui::seam::messages()[0].text, "Error Loading User Rights. The settings cannot be read.");
    EXPECT_EQ(ui::seam::messages()[0].title, "MESSAGE");
    EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbCritical);
}

TEST_F(SystemSettingsTest, UncalledRightsProcedures)
{
    grant({ "1", "6", "8" });
    start();
    w().DisableRightsMenus();
    for (const char* name : { "mnu_RIV", "mnu_GeneralSetting", "mnu_MasterItem", "mnu_General", "mnu_AssetFigures" })
        EXPECT_FALSE(w().itemEnabled(name)) << name;
    // The result is not returned but left in the global lookup record, where the next check reads
    // it.
    w().LoadUserRights("E001");
    EXPECT_EQ(gLookup().RightsID, "A");
}

} // namespace
