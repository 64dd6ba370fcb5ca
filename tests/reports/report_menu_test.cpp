// The main window's Reports menu reaches the report commands by name.
#include "foundation/globals.h"
#include "reporting/report.h"
#include "reports/frmSelectDate.h"
#include "shell/mdiRidovAdedu.h"
#include "shell/main_window_fixture.h"
#include "support/reports.h"
#include "ui/app.h"
#include "ui/seam.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class ReportMenuTest : public testsupport::MainWindowTest {};

TEST_F(ReportMenuTest, MenuItemsPrintTheirReports)
{
    QDir().mkpath(ui::programFolder() + "/Reports");
    // Both files must lie in the program's own Reports folder before a menu item is triggered.
    // QFile::copy does not overwrite, so a copy already there is kept.
    for (const QString& f : { QString("QUZEquipment.rpt"), QString("GatePassReport.rpt") })
        QFile::copy(testsupport::builtReportsFolder() + "/" + f, ui::programFolder() + "/Reports/" + f);
    grant({ "32" });
    setting("10", 1);
    start();
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, Posted, FAStat) VALUES ('1', 'PN-9001', 1, '0')");
    QStringList shown;
    ui::seam::onModal("frmReportViewer", [&](QWidget* w) {
        shown << QFileInfo(gReport->filePath()).fileName() + "|" + w->windowTitle();
        const auto& d = gReport->document();
        EXPECT_TRUE(d.pageTexts(0).join("|").contains("PN-9001"));
    });
    mdiRidovAdedu::instance().menuItem("mnu_QUZEquipment")->trigger();
    // The gate pass report asks for its dates first; the close box prints nothing.
    mdiRidovAdedu::instance().menuItem("mnu_GatePassReport")->trigger();
    // The handler above adds one entry for each viewer window, so a gate pass report that printed
    // would make a second entry and fail here.
    EXPECT_EQ(shown, QStringList({ "QUZEquipment.rpt|QUZ List of Equipment/Instrument" }));
    // Shows that the gate pass command did reach its date window: without this check, a command
    // that did nothing would also leave the single entry above.
    EXPECT_TRUE(ui::seam::modalsShown().contains("frmSelectDate"));
    EXPECT_FALSE(ui::seam::messageTexts().join("").contains("not available"));
}

} // namespace
