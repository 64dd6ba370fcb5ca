/*
 * Gives report-window tests a filled hospital, the built report files in a temporary folder and a
 * record of what the viewer showed. SetUp writes the globals and the accounts, departments and
 * major categories that unit() refers to by code. A test adds its units, calls watchViewer() and
 * then opens the window under test. The handler runs while the viewer is up, reads the global
 * gReport and adds one ViewedReport to the list the test holds by reference.
 */
#pragma once
// The report windows' fixture: the program's report files, a hospital with
// accounts of every life and posted units, and what the viewer was shown.
#include "foundation/globals.h"
#include "reporting/report.h"
#include "support/db_fixture.h"
#include "support/reports.h"
#include "support/widgets.h"
#include "ui/app.h"
#include "ui/seam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace testsupport {

// What one viewer window showed: its caption, the file, the parameter values
// as texts, and every page's texts joined by "|".
struct ViewedReport {
    QString caption;
    QString file;
    QStringList values;
    QString text;
    int pages = 0;
    std::shared_ptr<const reporting::Document> doc; // kept after the viewer releases the report
};

class ReportWindowTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ui::setProgramFolder(tempFolder());
        QDir().mkpath(tempFolder() + "/Reports");
        for (const QString& f : QDir(builtReportsFolder()).entryList({ "*.rpt" }, QDir::Files))
            QFile::copy(builtReportsFolder() + "/" + f, tempFolder() + "/Reports/" + f);
        gReportsPath = tempFolder() + "\\Reports";
        gCompanyName = "Saint Luke General Hospital";
        gHospAddress = "123 Rizal Avenue, Quezon City";
        // A fixed date, month first, keeps expected figures from moving with the clock.
        gServerDate = gServerDate2 = "03/15/26";
        gSetting16Value = "0";
        // The code is in small letters while the employee row below has 'E001', so finding the
        // name depends on a comparison that ignores case.
        gEmployeeCode = "e001";
        conn().execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, EmployeeStatusCode) VALUES ('E001', 'DELA CRUZ', "
                       "'JUAN', '1')");
        conn().execute("INSERT INTO tbFAAssigna (HospName, HospAddress) VALUES ('SAINT LUKE GENERAL HOSPITAL', 'QUEZON CITY')");
        // The empty QVariant is bound as NULL, which makes ANL an account with no life at all, not
        // one with a life of zero.
        for (const auto& [code, life] : std::initializer_list<std::pair<const char*, QVariant>>{
                 { "A5", 5 }, { "A10", 10 }, { "A15", 15 }, { "A25", 25 }, { "A20", 20 }, { "ANL", QVariant() } })
            conn().execute("INSERT INTO tbFACategory (CategoryID, Category, Life, DepRMode, Salval, Active) VALUES (?, ?, ?, 'SL', 1, 1)",
                           { code, QString("ACCOUNT %1").arg(code), life });
        conn().execute("UPDATE tbFACategory SET Life = 5.0 WHERE CategoryID = 'A5'");
        conn().execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('D01', 'RADIOLOGY', 1), "
                       "('D02', 'PHARMACY', 1)");
        conn().execute("INSERT INTO tbFAMajorCategory (MajorCode, Major, Account, Active) VALUES ('00001', 'IMAGING', 'A5', 1), "
                       "('00002', 'MONITORS', 'A5', 1)");
    }
    // A posted unit of the account with an item of its own.
    void unit(const QString& acct, const QString& item, const char* cost, const QDate& acquired, const QString& ca = "RR-1",
              const QString& dept = "D01", const QString& major = "00001")
    {
        // Counting starts at 1 for each test, as each gets a new fixture. The first unit is record
        // 1 with property number PN-1.
        const QString record = QString::number(++m_record);
        // The item row is written only once, so several units can share an item. Later calls with
        // the same item leave its first account and major category unchanged, while each unit row
        // still carries its own.
        conn().execute("INSERT INTO tbFAMaster (ItemCode, Item, AcctCode, MajorCode, ItemType, Active) SELECT ?, ?, ?, ?, '1', 1 "
                       "WHERE NOT EXISTS (SELECT 1 FROM tbFAMaster WHERE ItemCode = ?)",
                       { item, "ITEM " + item, acct, major, item });
        conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, CANum, ItemID, UnitCost, DateAcquired, DeptID, "
                       "accountcode, MajorCategory, Posted, Cancelled) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0)",
                       { record, "PN-" + record, ca, item, QString::fromLatin1(cost), acquired, dept, acct, major });
    }
    // Records every viewer window shown from now on.
    QList<ViewedReport>& watchViewer()
    {
        // The handler is kept in a member so that it can register itself again from inside. It
        // captures this, so it must not run after the fixture is gone.
        m_viewer = [this](QWidget* w) {
            ViewedReport v;
            v.caption = w->windowTitle();
            v.file = QFileInfo(gReport->filePath()).fileName();
            for (const auto& f : gReport->parameterFields()) {
                const QVariant x = f.currentValue();
                // Dates get a fixed form, such as 03/15/2026, so expected values do not depend on
                // the default date text. Other types use their plain text.
                v.values << (x.typeId() == QMetaType::QDate ? x.toDate().toString("MM/dd/yyyy") : x.toString());
            }
            v.doc = gReport->sharedDocument();
            // The reference stays valid because v.doc shares ownership of the document.
            const reporting::Document& d = *v.doc;
            QStringList all;
            for (int i = 0; i < d.pageCount(); ++i)
                all << d.pageTexts(i);
            v.text = all.join('|');
            v.pages = d.pageCount();
            const QString folder = qEnvironmentVariable("RA_TEST_PICTURES");
            if (!folder.isEmpty() && d.pageCount() > 0) {
                QDir().mkpath(folder);
                // The picture is named after the report file, so a second showing of the same
                // report replaces the first picture.
                d.pageImage(0, 60).save(QDir(folder).filePath(QFileInfo(v.file).completeBaseName() + ".png"));
            }
            m_viewed << v;
            ui::seam::onModal("frmReportViewer", m_viewer); // a handler answers one showing
        };
        ui::seam::onModal("frmReportViewer", m_viewer);
        // Returned by reference, so later showings appear in it. A caller that copies the list
        // sees only what was there at that moment.
        return m_viewed;
    }
    void picture(QWidget* w, const QString& name)
    {
        // Without the variable, pictures go to the test's temporary folder, whereas the viewer
        // handler saves none in that case.
        const QString folder = qEnvironmentVariable("RA_TEST_PICTURES", tempFolder());
        QDir().mkpath(folder);
        savePicture(w, QDir(folder).filePath(name + ".png"));
    }
    int m_record = 0;
    QList<ViewedReport> m_viewed;
    std::function<void(QWidget*)> m_viewer;
};

} // namespace testsupport
