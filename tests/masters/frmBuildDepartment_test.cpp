// The department master file with its section page, driven through its controls.
#include "support/qt_printers.h"
#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "masters/department_data.h"
#include "masters/frmBuildDepartment.h"
#include "masters/masters_support.h"
#include "support/db_fixture.h"
#include "support/search_window.h"

#include <QCheckBox>
#include <QColor>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <future>

using namespace testsupport;

namespace {

// Checks the department window, with departments on page 1 and their sections on page 0, by
// working its controls and then comparing rows and messages. The fixture stores departments 9 and
// 10 and section 3 under department 9. `open` runs a handler while the window is up, and the two
// list helpers read the tables back. The last test leaves the window out and adds departments from
// two threads, each with its own connection.
class BuildDepartmentTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        gEmployeeCode = "E001";
        grantAccessCodes(gEmployeeCode, { "11" });
        // Codes 9 and 10 are stored as texts. As texts "9" is the higher and the next code would
        // be 10, which is taken; as numbers the next is 11, and the tests expect 11.
        for (const char* sql : {
                 "INSERT INTO tbFAParentDepartment (PDeptID, PDept, PDeptHeadID, Status, PayrollDeptID) VALUES ('9', 'NURSING', '', 1, '')",
                 "INSERT INTO tbFAParentDepartment (PDeptID, PDept, PDeptHeadID, Status, PayrollDeptID) VALUES ('10', 'PHARMACY', '', 0, '')",
                 "INSERT INTO tbFADepartment (DeptID, Department, DeptHeadID, PDeptID, Status, PayrollSecID) VALUES ('3', 'EMERGENCY ROOM', '', '9', 1, '')",
             })
            conn().execute(sql);
    }
    void open(std::function<void(frmBuildDepartment&)> handler)
    {
        openMasterFile<frmBuildDepartment>("frmBuildDepartment", std::move(handler));
    }
    // The codes sort as texts here, so the expected lists run 10, 11, 12, 9.
    QStringList departments() { return rowsOf("SELECT PDeptID, PDept, Status FROM tbFAParentDepartment ORDER BY PDeptID"); }
    QStringList sections() { return rowsOf("SELECT DeptID, Department, PDeptID, Status FROM tbFADepartment ORDER BY DeptID"); }
};

// The cases build on each other: a department added by one is still in the expected rows of the
// next, so their order matters.
TEST_F(BuildDepartmentTest, SavesOfDepartments)
{
    // `editRow` just tells a new department (0) from an edit; the edited row is found by name.
    // `typed` counts for new departments and `active` for edits.
    struct Case {
        QString name;
        int editRow; // 0: a new department
        QString typed;
        bool active;
        QString message;
        QStringList rows;
    };
    // Saving an edit that changed nothing is reported as a success and leaves the rows alone. The
    // status case turns the 0 of department 10 into 1 and touches no other row.
    const QList<Case> cases{
        { "empty name", 0, "", true, "Department Name is Empty.||RidovAdedu", { "10|PHARMACY|0", "9|NURSING|1" } },
        { "new", 0, "radiology", true, "Record updated successfully.|i|BUILD FILE",
          { "10|PHARMACY|0", "11|RADIOLOGY|1", "9|NURSING|1" } },
        { "spaces only", 0, "   ", true, "Record updated successfully.|i|BUILD FILE",
          { "10|PHARMACY|0", "11|RADIOLOGY|1", "12||1", "9|NURSING|1" } },
        { "unchanged edit", 2, "", false, "Record updated successfully.|i|BUILD FILE",
          { "10|PHARMACY|0", "11|RADIOLOGY|1", "12||1", "9|NURSING|1" } },
        { "status change", 2, "", true, "Record updated successfully.|i|BUILD FILE",
          { "10|PHARMACY|1", "11|RADIOLOGY|1", "12||1", "9|NURSING|1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ui::seam::clearMessages();
        open([&](frmBuildDepartment& f) {
            EXPECT_EQ(f.tab0->currentIndex(), 1);
            if (c.editRow == 0) {
                clickAtCentre(f.cmdAdd);
                typeInto(f.txtDept, c.typed);
            } else {
                // The row is searched by name in column 2, because its position moves as the
                // earlier cases add departments.
                for (int r = 1; r < f.gridPDepartment->Rows(); ++r)
                    if (f.gridPDepartment->TextMatrix(r, 2) == "PHARMACY")
                        f.gridPDepartment->setRow(r);
                clickAtCentre(f.cmdEdit);
                EXPECT_EQ(f.txtDept->text(), "PHARMACY");
                f.chkActive2->setChecked(c.active);
            }
            clickAtCentre(f.cmdSave);
        });
        EXPECT_EQ(S(shownMessages()), S(c.message));
        EXPECT_EQ(S(departments()), S(c.rows));
    }
}

TEST_F(BuildDepartmentTest, SectionsTakeTheNextCodeAndForWQSTheirDepartmentsCode)
{
    // Registers what to do in the search window before the click that opens it. The code is
    // captured by copy since the handler runs after this function has returned. The first cell
    // equal to the code is double-clicked, and the handler leaves at once because the choice may
    // close the window.
    auto pickDepartment = [](const QString& code) {
        ui::seam::onModal("frmSearch_One", [code](QWidget* w) {
            auto* g = w->findChild<controls::FlexGrid*>();
            for (int r = 1; r < g->Rows(); ++r)
                for (int c = 0; c < g->Cols(); ++c)
                    if (g->TextMatrix(r, c) == code) {
                        doubleClickRow(g, r, c);
                        return;
                    }
        });
    };
    open([&](frmBuildDepartment& f) {
        f.tab0->setCurrentIndex(0);
        keepPicture(&f, "frmBuildDepartment.png");
        clickAtCentre(f.cmdAdd0);
        // Section 3 is the highest so far, so Add already proposes 4.
        EXPECT_EQ(f.txtSectNum->text(), "4");
        typeInto(f.txtSec, "ward a");
        pickDepartment("9");
        clickAtCentre(f.cmdSecDept);
        EXPECT_EQ(f.txtSecDeptID->text(), "9");
        clickAtCentre(f.cmdSave0);
    });
    // Set after the first section is saved, so one test covers both ways of numbering: the next
    // free number before, the code of the chosen department from here on.
    gClientName = "WQS";
    // The first round stores the section under code 10. The second picks the same department, gets
    // 10 again and must be refused, which leaves three sections in the list below.
    for (int round = 0; round < 2; ++round) {
        open([&](frmBuildDepartment& f) {
            f.tab0->setCurrentIndex(0);
            clickAtCentre(f.cmdAdd0);
            typeInto(f.txtSec, "pharmacy store");
            pickDepartment("10");
            clickAtCentre(f.cmdSecDept);
            EXPECT_EQ(f.txtSectNum->text(), "10");
            clickAtCentre(f.cmdSave0);
        });
    }
    EXPECT_EQ(S(sections()), S(QStringList({ "10|PHARMACY STORE|10|1", "3|EMERGENCY ROOM|9|1", "4|WARD A|9|1" })));
    EXPECT_EQ(S(shownMessages()).find("Section code 10 is already used by another section. Nothing was saved.") != std::string::npos,
              true);
}

TEST_F(BuildDepartmentTest, ASearchThatFindsNothingEmptiesTheBoxAndKeepsTheList)
{
    open([&](frmBuildDepartment& f) {
        typeInto(f.txtPDepartment1, "nur");
        pressKey(f.txtPDepartment1, Qt::Key_Return);
        EXPECT_EQ(S(gridRows(f.gridPDepartment)), "9|NURSING|||Active||");
        // The marker colour is kept from the successful search, so the failed one can be shown to
        // leave it alone.
        const QColor marker = f.gridPDepartment->CellBackColor(1, 0);
        typeInto(f.txtPDepartment1, "zzz");
        pressKey(f.txtPDepartment1, Qt::Key_Return);
        EXPECT_EQ(f.txtPDepartment1->text(), "");
        // The list and its markers stay as they were.
        EXPECT_EQ(S(gridRows(f.gridPDepartment)), "9|NURSING|||Active||");
        EXPECT_EQ(f.gridPDepartment->CellBackColor(1, 0), marker);
        EXPECT_EQ(marker, QColor(0, 128, 0)); // green for an active row
    });
    // Edit on an empty list does nothing.
    conn().execute("DELETE FROM tbFADepartment");
    open([&](frmBuildDepartment& f) {
        f.tab0->setCurrentIndex(0);
        // An empty list still has one blank row that can be the current one, so Edit has to notice
        // that it holds no section.
        ASSERT_EQ(gridRows(f.gridDepartment).size(), 1); // the one blank row
        clickAtCentre(f.cmdEdit0);
        EXPECT_EQ(f.tab3->currentIndex(), 0);
        EXPECT_TRUE(f.txtSectNum->text().isEmpty());
    });
}

TEST_F(BuildDepartmentTest, TwoWorkstationsAddingDepartmentsAtOnceGetDifferentCodes)
{
    const int perWorker = backend() == db::Backend::PostgreSQL ? 40 : 20;
    // Each thread opens its own connection, as two workstations would. Taking a code and inserting
    // the row happen in one transaction per department, so the other thread cannot take the same
    // number before the commit.
    auto worker = [&](const QString& who) {
        QStringList ids;
        auto c = database().openAnother();
        for (int i = 0; i < perWorker; ++i) {
            db::Transaction t(*c);
            masters::Department d;
            d.name = who + QString::number(i);
            ids << masters::insertDepartment(*c, d);
            t.commit();
        }
        return ids;
    };
    auto a = std::async(std::launch::async, worker, QString("A"));
    auto b = std::async(std::launch::async, worker, QString("B"));
    QStringList all;
    // `get` waits for the thread and passes on an exception thrown in it, so a failed insert in
    // either one fails the test here.
    ASSERT_NO_THROW(all = a.get() + b.get());
    // A set drops duplicates, so its size equals the number of inserts just when no code was given
    // twice. With 20 per thread that is 40 codes, and 42 rows with the two seeded departments.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 2 * perWorker);
    EXPECT_TRUE(all.contains("11"));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAParentDepartment"), QString::number(2 + 2 * perWorker));
}

} // namespace
