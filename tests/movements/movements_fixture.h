#pragma once
// The asset, holders and repairers the movement windows' tests work with,
// the program's report files in a folder of the test's own, and what a
// report shown in the viewer held.
#include "foundation/globals.h"
#include "reporting/report.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "support/scoped.h"
#include "support/db_fixture.h"
#include "support/qt_printers.h"
#include "support/reports.h"
#include "support/widgets.h"
#include "ui/app.h"
#include "ui/seam.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QWidget>

namespace testsupport {

// A report as the viewer showed it: caption, parameter values and page texts.
struct ShownReport {
    bool shown = false;
    QString caption;
    QStringList values;
    QString text;
};

// Makes a server procedure fail while it lives, then puts it back.
class FailingProcedure : public ReplacedProcedure {
public:
    FailingProcedure(const QString& name, const QString& error) : ReplacedProcedure(name, failing(error)) {}
};

class MovementsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        gServerDate = gServerDate2 = QStringLiteral("08/10/23");
        gEmployeeCode = QStringLiteral("U1");
        grantAccessCodes(gEmployeeCode, { "4", "21" });
        gShowRepairButton = gShowTransferButton = true; // the settings that offer the browser's buttons
        gCompanyName = QStringLiteral("St. Luke Hospital");
        gHospAddress = QStringLiteral("12 Main Street");
        QDir().mkpath(tempFolder() + "/Reports");
        for (const QString& f : QDir(builtReportsFolder()).entryList({ "*.rpt" }, QDir::Files))
            QFile::copy(builtReportsFolder() + "/" + f, tempFolder() + "/Reports/" + f);
        gReportsPath = tempFolder() + "\\Reports";
        ui::setProgramFolder(tempFolder());
        for (const char* sql : {
                 "INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('0203', 'RADIOLOGY', 1)",
                 "INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('0301', 'PHARMACY', 1)",
                 "INSERT INTO tbFADepartment (DeptID, Department, PDeptID, Status) VALUES ('S9', 'X-RAY ROOM', '0203', 1)",
                 "INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, EmployeeStatusCode, DepartmentCode) "
                 "VALUES ('E1', 'CRUZ', 'ANA', '1', '0203')",
                 "INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, EmployeeStatusCode, DepartmentCode) "
                 "VALUES ('E2', 'REYES', 'BEN', '1', '0301')",
                 "INSERT INTO tbFASupplier (SupplierID, SupplierName, Status) VALUES ('SUP1', 'ACME MEDICAL', '1')",
                 "INSERT INTO tbFAMaster (ItemCode, Item, Specification, Active) VALUES ('100', 'XRAY MACHINE', '500mA', 1)",
                 "INSERT INTO tbFAAssetManager (RecordNumber, ItemID, Quantity, Cancelled, Posted, PropNum, DeptID, EmpID, "
                 "SectionID, FAStat, isRepair) VALUES ('1', '100', 1, 0, 1, 'P-1', '0203', 'E1', 'S9', '0', 0)" })
            conn().execute(QLatin1String(sql));
    }

    // The next report the viewer shows, read while it is open.
    void watchReport(ShownReport& into, const QString& pictureName)
    {
        ui::seam::onModal(QStringLiteral("frmReportViewer"), [&into, pictureName](QWidget* w) {
            into.shown = true;
            into.caption = w->windowTitle();
            for (const auto& f : gReport->parameterFields()) {
                const QVariant x = f.currentValue();
                into.values << (x.typeId() == QMetaType::QDate ? x.toDate().toString("MM/dd/yyyy") : x.toString());
            }
            const reporting::Document& d = gReport->document();
            QStringList all;
            for (int i = 0; i < d.pageCount(); ++i)
                all << d.pageTexts(i);
            into.text = all.join('|');
            const QString folder = qEnvironmentVariable("RA_TEST_PICTURES");
            if (!folder.isEmpty() && d.pageCount() > 0) {
                QDir().mkpath(folder);
                d.pageImage(0, 90).save(QDir(folder).filePath(pictureName + ".png"));
            }
        });
    }

    // The names of the window's boxes and buttons (those in its frames, not
    // the parts of a control) that Tab visits after `first`, the first
    // `count` of them.
    static QStringList tabStops(QWidget* first, int count)
    {
        QStringList names;
        for (QWidget* w = first->nextInFocusChain(); w != first && names.size() < count; w = w->nextInFocusChain()) {
            QWidget* parent = w->parentWidget();
            const bool own = parent && (parent == w->window() || qobject_cast<QGroupBox*>(parent));
            if (own && (w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty())
                names << w->objectName();
        }
        return names;
    }

    // The window's picture, when RA_TEST_PICTURES names a folder.
    static void picture(QWidget* w, const QString& name)
    {
        const QString folder = qEnvironmentVariable("RA_TEST_PICTURES");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        savePicture(w, QDir(folder).filePath(name + ".png"));
    }
};

} // namespace testsupport
