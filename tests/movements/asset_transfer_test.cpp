// The transfer records' serials and the transfer posting window: a save moves
// the asset and writes one posted row; a holder changed elsewhere refuses it.
#include "assets/movements/frmAssetTransfer.h"
#include "assets/movements/movements_data.h"
#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "support/db_fixture.h"
#include "ui/seam.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

class AssetTransferTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        gServerDate = gServerDate2 = QStringLiteral("08/10/23");
        gEmployeeCode = QStringLiteral("U1");
        for (const char* sql : {
                 "INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('0203', 'RADIOLOGY', 1)",
                 "INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('0301', 'PHARMACY', 1)",
                 "INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, EmployeeStatusCode) VALUES ('E1', 'CRUZ', 'ANA', '1')",
                 "INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, EmployeeStatusCode) VALUES ('E2', 'REYES', 'BEN', '1')",
                 "INSERT INTO tbFAAssetManager (RecordNumber, ItemID, Quantity, Cancelled, Posted, PropNum, DeptID, EmpID, "
                 "SectionID) VALUES ('1', '100', 1, 0, 1, 'P-1', '0203', 'E1', 'S9')" })
            conn().execute(QLatin1String(sql));
    }

    void openTransfer(const std::function<void(frmAssetTransfer&)>& drive)
    {
        bool shown = false;
        ui::seam::onModal(QStringLiteral("frmAssetTransfer"), [&](QWidget* w) {
            shown = true;
            drive(*static_cast<frmAssetTransfer*>(w));
        });
        ASSERT_TRUE(openers::open(QStringLiteral("frmAssetTransfer"),
                                  { { "FormType", "1" }, { "propNum", "P-1" }, { "DeptId", "0203" }, { "EmpID", "E1" },
                                    { "dept", "RADIOLOGY" }, { "Emp", "CRUZ, ANA" }, { "ItemName", "XRAY MACHINE" } }));
        ASSERT_TRUE(shown);
    }

    static void fill(frmAssetTransfer& f)
    {
        f.txtReceivingDepartmentID->setText(QStringLiteral("0301"));
        f.txtRecipientID->setText(QStringLiteral("E2"));
        f.txtReason->setText(QStringLiteral("REASSIGNED"));
    }
};

TEST_F(AssetTransferTest, SerialsAreWholeNumbersPlusOne)
{
    struct Case { QStringList serials; QString next; };
    const QList<Case> cases{ { {}, "1" }, { { "A1" }, "1" }, { { "9", "10" }, "11" }, { { "2147483647" }, "2147483648" } };
    for (const Case& c : cases) {
        conn().execute(QStringLiteral("DELETE FROM tbFAAssetTransfer"));
        for (const QString& s : c.serials)
            conn().execute(QStringLiteral("INSERT INTO tbFAAssetTransfer (Serial, PropNum) VALUES (?, 'X')"), { s });
        EXPECT_EQ(movements::nextSerial(conn(), movements::kTransfers), c.next) << c.serials.join(',').toStdString();
    }
    db::Transaction t(conn());
    EXPECT_EQ(movements::takeSerial(conn(), movements::kTransfers), QStringLiteral("2147483648"));
    EXPECT_EQ(movements::takeSerial(conn(), movements::kTransfers), QStringLiteral("2147483649"));
    t.commit();
}

TEST_F(AssetTransferTest, SaveMovesTheAssetAndWritesOnePostedRow)
{
    openTransfer([&](frmAssetTransfer& f) {
        EXPECT_EQ(f.txtSerial->text(), QStringLiteral("1"));
        EXPECT_TRUE(f.txtSourceEmpID->isReadOnly());
        EXPECT_TRUE(f.txtSerial->isReadOnly());
        f.cmdSave->click();
        EXPECT_EQ(ui::seam::lastMessage()->text, QStringLiteral("No entry on Receiving Department."));
        fill(f);
        f.cmdSave->click();
    });
    EXPECT_TRUE(ui::seam::messageTexts().contains(QStringLiteral("Transaction Saved."))) << ui::seam::messageTexts().join("|").toStdString();
    db::Recordset a = conn().query(QStringLiteral("SELECT DeptID, EmpID, SectionID FROM tbFAAssetManager WHERE PropNum = 'P-1'"));
    EXPECT_EQ(a.field("DeptID").text(), QStringLiteral("0301"));
    EXPECT_EQ(a.field("EmpID").text(), QStringLiteral("E2"));
    EXPECT_EQ(a.field("SectionID").text(), QString());
    db::Recordset t = conn().query(QStringLiteral("SELECT Serial, MRNum, DeptFrom, EmpFrom, posted FROM tbFAAssetTransfer"));
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.field("Serial").text(), QStringLiteral("1"));
    EXPECT_EQ(t.field("MRNum").text(), QStringLiteral("1"));
    EXPECT_EQ(t.field("EmpFrom").text(), QStringLiteral("E1"));
    // The history shows it; cancelling twice keeps the first cancellation.
    openTransfer([&](frmAssetTransfer& f) {
        ASSERT_EQ(f.gridHist->Rows(), 2);
        EXPECT_EQ(f.gridHist->TextMatrix(1, 6), QStringLiteral("REYES, BEN"));
        f.gridHist->setRow(1);
        ui::seam::answers({ ui::vbYes, ui::vbYes });
        f.cpvCancel->click();
        EXPECT_EQ(ui::seam::lastMessage()->text, QStringLiteral("Cancelled."));
        f.cpvCancel->click();
        EXPECT_NE(ui::seam::lastMessage()->text, QStringLiteral("Cancelled.")) << ui::seam::lastMessage()->text.toStdString();
        f.Unload();
    });
}

TEST_F(AssetTransferTest, AHolderChangedElsewhereRefusesTheSave)
{
    openTransfer([&](frmAssetTransfer& f) {
        fill(f);
        auto other = database().openAnother();
        other->execute(QStringLiteral("UPDATE tbFAAssetManager SET EmpID = 'E2' WHERE PropNum = 'P-1'"));
        f.cmdSave->click();
        EXPECT_TRUE(ui::seam::lastMessage()->text.contains(QStringLiteral("REYES, BEN (E2)")));
        EXPECT_EQ(f.txtReason->text(), QStringLiteral("REASSIGNED"));
        f.Unload();
    });
    EXPECT_EQ(conn().query(QStringLiteral("SELECT Serial FROM tbFAAssetTransfer")).recordCount(), 0);
}

} // namespace
