// The supplier master file, driven through its controls.
#include "support/qt_printers.h"
#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "lookups/frmCodeLookUp.h"
#include "masters/frmBuildSupplier.h"
#include "masters/masters_support.h"
#include "masters/supplier_data.h"
#include "support/db_fixture.h"
#include "support/reports.h"
#include "support/search_window.h"
#include "reporting/report.h"
#include "foundation/mod_Report.h"
#include "ui/app.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <future>

using namespace testsupport;

namespace {

// Runs the supplier form against two seeded suppliers, and the supplier storage functions directly
// where two connections must compete. open() shows the form and passes it to a lambda that acts as
// the user; supplier() reads one stored row back as text once the form is done. The seeded rows
// differ in type, status and length of telephone number, so a value carried over from the wrong
// supplier is noticed.
class BuildSupplierTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        gEmployeeCode = "E001";
        grantAccessCodes(gEmployeeCode, { "12" });
        // The piece has 19 characters; eleven of them make 209, cut to 200. That is longer than
        // the 150 shown in the list, so an edit that took its value from the grid would lose the
        // end.
        const QString longTel = QString("02-8123-4567 local ").repeated(11).left(200);
        conn().execute("INSERT INTO tbFASupplier (SupplierID, SupplierName, Address1, TelNum, FaxNo, SupplierType, Status, "
                       "ContactPerson, TIN) VALUES ('1', 'ACME MEDICAL', 'MAKATI', ?, '', 'R', NULL, 'ANA REYES', '123-456')",
                       { longTel });
        // Id 10 is the highest, so the next supplier gets 11. Status 0 makes this one inactive,
        // against the null status of the first.
        conn().execute("INSERT INTO tbFASupplier (SupplierID, SupplierName, Address1, TelNum, SupplierType, Status, "
                       "ContactPerson, TIN) VALUES ('10', 'BETA SUPPLY', 'PASIG', '555', 'O', '0', 'BEN CRUZ', '999')");
        m_longTel = longTel;
    }
    void open(std::function<void(frmBuildSupplier&)> handler)
    {
        openMasterFile<frmBuildSupplier>("frmBuildSupplier", std::move(handler));
    }
    // Columns come in the order of the query. Null reads as <null> and an empty text as nothing.
    QString supplier(const QString& id)
    {
        return rowsOf("SELECT SupplierID, SupplierName, Address1, Address2, TelNum, FaxNo, SupplierType, Status, "
                      "ContactPerson, TIN FROM tbFASupplier WHERE SupplierID = ?", { id })
            .join(";");
    }
    QString m_longTel;
};

TEST_F(BuildSupplierTest, AddsASupplierUnderTheNextIdAndChecksTheRequiredFields)
{
    open([&](frmBuildSupplier& f) {
        EXPECT_EQ(f.windowTitle(), " BUILD FILE");
        EXPECT_EQ(gridRows(f.gridSupplier).size(), 2);
        EXPECT_EQ(f.gridSupplier->TextMatrix(1, 7).size(), 150); // the list shows 150 characters
        EXPECT_EQ(f.gridSupplier->TextMatrix(1, 10), "1");      // no status reads as active
        keepPicture(&f, "frmBuildSupplier.png");
        clickAtCentre(f.cmdAdd);
        // The box shows a word instead of a number because the id is chosen when the supplier is
        // saved.
        EXPECT_EQ(f.txtSupplierID1->text(), "AUTO");
        EXPECT_TRUE(f.optSupplierType[0]->isChecked());
        struct Step {
            QLineEdit* box;
            QString typed;
            QString message;
        };
        // The order matters: Save reports the first empty field it meets, so each step's message
        // appears only once the fields of the steps before it are filled.
        const QList<Step> steps{
            { f.txtSupplier1, "gamma trading", "Supplier is left blank.|!|Message" },
            { f.txtAddress1, "quezon city", "Address 1 is left blank.|!|Message" },
            { f.txtContactPerson, "carla diaz", "Contact Person is left blank.|!|Message" },
            { f.txtTelNum, "  02-555-1234  ", "Telephone number is left blank.|!|Message" },
        };
        for (const Step& s : steps) {
            ui::seam::clearMessages();
            clickAtCentre(f.cmdSave);
            EXPECT_EQ(S(shownMessages()), S(s.message));
            // The focus must already be in the field complained about, ready for the typing that
            // follows.
            EXPECT_TRUE(s.box->hasFocus());
            typeInto(s.box, s.typed);
        }
        // The tax number is not among the required fields. It is given in small letters with a
        // trailing blank to show that it is stored trimmed and in capitals.
        f.txtTIN->setText("tin-77a ");
        ui::seam::clearMessages();
        clickAtCentre(f.cmdSave);
        EXPECT_EQ(f.tab3->currentIndex(), 0);
    });
    // Fields left blank, here the second address and the fax number, are stored as empty texts and
    // not as null.
    EXPECT_EQ(S(supplier("11")), "11|GAMMA TRADING|QUEZON CITY||02-555-1234||R|1|CARLA DIAZ|TIN-77A");
    EXPECT_EQ(S(shownMessages()), "Supplier has been successfully saved.|i|Message");
    // The log remark carries the word from the id box, not the new id 11.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFaUserLogs WHERE Remarks = 'Saved/Edited Build Supplier : AUTO-GAMMA TRADING'"),
              "1");
}

TEST_F(BuildSupplierTest, EditKeepsTheStoredNumbersAndALookUpLoadsTheWholeSupplier)
{
    open([&](frmBuildSupplier& f) {
        f.gridSupplier->setRow(1);
        clickAtCentre(f.cmdEdit);
        EXPECT_EQ(f.txtTelNum->text(), m_longTel); // the stored 200 characters, not the list's 150
        EXPECT_TRUE(f.chkActive->isChecked());
        // This change is not saved: picking another supplier below replaces it, and supplier 1
        // must keep ANA REYES.
        f.txtContactPerson->setText("ana  reyes-cruz");
        // A look-up that picks another supplier brings that one's contact and TIN too.
        ui::seam::onModal("frmCodeLookUp", [](QWidget* w) {
            auto* look = static_cast<frmCodeLookUp*>(w);
            // Column 2 of the look-up holds the supplier id; clicking the row picks it.
            for (int r = 1; r < look->grid1->Rows(); ++r)
                if (look->grid1->TextMatrix(r, 2) == "10")
                    clickRow(look->grid1, r);
        });
        f.txtSupplierID1->setText("");
        clickAtCentre(f.cmdSupplier1);
        EXPECT_EQ(f.txtSupplierID1->text(), "10");
        EXPECT_EQ(f.txtContactPerson->text(), "BEN CRUZ");
        EXPECT_EQ(f.txtTIN->text(), "999");
        EXPECT_TRUE(f.optSupplierType[1]->isChecked());
        EXPECT_FALSE(f.chkActive->isChecked());
        f.txtFaxNum->setText("777");
        // Save now writes to supplier 10, the one loaded last, although the edit began on supplier
        // 1.
        clickAtCentre(f.cmdSave);
    });
    // Supplier 1 is exactly as seeded, its null status and second address included.
    EXPECT_EQ(S(supplier("1")), S("1|ACME MEDICAL|MAKATI|<null>|" + m_longTel + "||R|<null>|ANA REYES|123-456"));
    EXPECT_EQ(S(supplier("10")), "10|BETA SUPPLY|PASIG||555|777|O|0|BEN CRUZ|999");
}

TEST_F(BuildSupplierTest, AnUpdateOfAVanishedSupplierSaysSo)
{
    auto other = database().openAnother();
    open([&](frmBuildSupplier& f) {
        f.gridSupplier->setRow(2);
        clickAtCentre(f.cmdEdit);
        // The row vanishes after the form has loaded it, so the update finds nothing to change.
        other->execute("DELETE FROM tbFASupplier WHERE SupplierID = '10'");
        clickAtCentre(f.cmdSave);
        EXPECT_EQ(f.tab3->currentIndex(), 1);
    });
    EXPECT_EQ(S(shownMessages()), "Supplier 10 no longer exists; it was not updated.|!|Message");
    // One supplier is left: the save did not insert the deleted one again.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFASupplier"), "1");
}

TEST_F(BuildSupplierTest, TwoWorkstationsAddingAtOnceGetDifferentIds)
{
    const int perWorker = backend() == db::Backend::PostgreSQL ? 40 : 20;
    // Each worker opens its own connection inside its thread. Taking the id and inserting the row
    // share one transaction, so the other worker must not be given the same id before the commit.
    auto worker = [&](const QString& who) {
        QStringList ids;
        auto c = database().openAnother();
        for (int i = 0; i < perWorker; ++i) {
            db::Transaction t(*c);
            masters::Supplier s;
            s.name = who + QString::number(i);
            const std::int64_t id = masters::nextSupplierId(*c);
            masters::insertSupplier(*c, s, id);
            ids << QString::number(id);
            t.commit();
        }
        return ids;
    };
    // The async policy forces real threads. Without it the library may put the work off until
    // get(), and the two would run one after the other.
    auto a = std::async(std::launch::async, worker, QString("A"));
    auto b = std::async(std::launch::async, worker, QString("B"));
    QStringList all;
    // get() throws again whatever a worker threw, so a failed insert or a lock error ends the test
    // here.
    ASSERT_NO_THROW(all = a.get() + b.get());
    // A set drops repeated ids, so its size equals the number of inserts only if no id was given
    // twice.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 2 * perWorker);
    EXPECT_TRUE(all.contains("11"));
    // Two seeded suppliers plus both workers' rows: 82 on PostgreSQL, 42 otherwise.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFASupplier"), QString::number(2 + 2 * perWorker));
}

TEST_F(BuildSupplierTest, ThePrintListsTheSuppliers)
{
    // The print looks for its report file under the temporary program folder, so the file is
    // copied there before the form opens.
    ui::setProgramFolder(tempFolder());
    QDir().mkpath(tempFolder() + "/Reports");
    QFile::copy(builtReportsFolder() + "/ReportBuildFiles.rpt", tempFolder() + "/Reports/ReportBuildFiles.rpt");
    gReportsPath = tempFolder() + "\\Reports";
    gCompanyName = "Saint Luke";
    QString joined;
    // Gathers the caption and the texts of all pages while the viewer is up. If it never opens,
    // the text stays empty and the checks below fail.
    ui::seam::onModal("frmReportViewer", [&](QWidget* w) {
        joined = w->windowTitle();
        const reporting::Document& d = gReport->document();
        for (int i = 0; i < d.pageCount(); ++i)
            joined += "|" + d.pageTexts(i).join("|");
    });
    open([&](frmBuildSupplier& f) { clickAtCentre(f.cmdPrint); });
    EXPECT_TRUE(joined.startsWith("Fixed Asset - Built Suppliers Items|SAINT LUKE")) << S(joined);
    EXPECT_TRUE(joined.contains("ACME MEDICAL")) << S(joined);
    EXPECT_TRUE(joined.contains("BETA SUPPLY")) << S(joined);
}

} // namespace
