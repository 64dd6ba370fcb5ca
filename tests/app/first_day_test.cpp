// A new hospital's first day, through the windows and the documented
// commands alone: the first start sets up the administrator, General
// Settings, the import of the employees and the payment terms, the master
// files entered in their windows, and on from there to the depreciation
// ledger and the year-end report. Each step checks what
// it stored and what the next window shows; each window's picture is kept
// under RA_TEST_PICTURES.
#include "foundation/globals.h"
#include "foundation/mod_Main.h"
#include "foundation/openers.h"
#include "import_command.h"
#include "shell/frmUserSettings.h"
#include "system_access.h"
#include "logon/console.h"
#include "logon/logondialogs.h"
#include "assets/posting/frmAssetManagerLookUp.h"
#include "assets/movements/frmAssetTransfer.h"
#include "assets/register/frmAssetManager.h"
#include "maintenance/frmAMDetail.h"
#include "maintenance/frmGatePassDetails.h"
#include "assets/tools/frmPropertyBarcodePrint.h"
#include "assets/tools/frmAssetDepRecompute.h"
#include "foundation/mod_Report.h"
#include "reporting/report.h"
#include "reports/frmReportYearEnd.h"
#include "controls/checklistview.h"
#include "foundation/propertytag.h"
#include "reporting/printing.h"
#include "support/barcodes.h"
#include "controls/maskedbox.h"
#include "masters/frmBuildAccount.h"
#include "masters/frmBuildDepartment.h"
#include "masters/frmBuildItem.h"
#include "masters/frmBuildMajorCategory.h"
#include "masters/frmBuildSupplier.h"
#include "masters/frmBuildUOM.h"
#include "controls/cpvbutton.h"
#include "controls/dtpicker.h"
#include "controls/gridentry.h"
#include "controls/flexgrid.h"
#include "lookups/ctlGrid.h"
#include "procurement/orders/frmPODetail.h"
#include "procurement/orders/frmPOHeader.h"
#include "procurement/orders/frmPOList.h"
#include "procurement/orders/frmRIVList.h"
#include "procurement/receiving/frmCAHeader.h"
#include "procurement/receiving/frmcadetail.h"
#include "procurement/requisitions/frmRIVDetail.h"
#include "procurement/requisitions/frmRIVHeader.h"
#include "shell/mdiRidovAdedu.h"
#include "shell/mfrmMainProgSettings.h"
#include "support/logon_helpers.h"
#include "support/qt_printers.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "ui/app.h"
#include "ui/seam.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>
#include <QTemporaryDir>
#include <iostream>
#include <sstream>

using testsupport::clickAtCentre;
using testsupport::typeInto;

namespace {

// The fixture holds what the steps of the long test share: `picture` keeps a window's image,
// `fromMenu` opens a window through its menu action and drives it, and `import` runs the import
// command inside the test process. The steps build on one database, where the codes read back from
// one step are typed into the next. The order of the steps is therefore part of the test.
class FirstDayTest : public testsupport::LogonTest {
protected:
    // The number that starts `name` keeps the pictures in the order of the steps. A picture that
    // cannot be saved is a failure, but the test goes on.
    void picture(QWidget* w, const QString& name)
    {
        // This return comes before the settling below, so a run without the variable neither
        // settles nor saves here. A step that needs pending events handled must call `settle`
        // itself and not count on `picture`.
        if (qEnvironmentVariableIsEmpty("RA_TEST_PICTURES"))
            return;
        testsupport::settle();
        EXPECT_TRUE(testsupport::savePicture(w, picturePath(name))) << name.toStdString();
    }
    // A master-file window opened from the main window's menu, driven by `drive`.
    template <class T>
    void fromMenu(const char* item, const char* window, std::function<void(T&)> drive)
    {
        // The handler is registered before the action is triggered, because the window is driven
        // while the trigger is still opening it. When `fromMenu` returns, `drive` has done its
        // work and the caller can check the tables. `drive` is captured by value, so the handler
        // holds its own copy.
        ui::seam::onModal(QString::fromLatin1(window), [drive](QWidget* w) {
            testsupport::settle();
            // The cast is unchecked, so `T` must be the class of the window that `window` names.
            // The two are always given as a pair.
            drive(*static_cast<T*>(w));
        });
        QAction* a = mdiRidovAdedu::instance().findChild<QAction*>(QString::fromLatin1(item));
        // An ASSERT returns from the function it stands in, which is this helper. With a missing
        // action the failure is recorded and the test itself carries on with the line after the
        // call.
        ASSERT_TRUE(a) << item;
        a->trigger();
    }
    // The documented command, answered as the administrator types it.
    int import(const QString& table, const QByteArray& csv)
    {
        // The file takes the table's name, so a second import of the same table in one test would
        // overwrite the first file.
        const QString path = QDir(m_files.path()).filePath(table + ".csv");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(csv);
        // Closing flushes what is still buffered. The command opens the file by its path, so
        // without this it could read less than was written.
        f.close();
        // Two lines for the command's two questions: the login name and password that the first
        // start set up. An import before that step would have no such user to sign in.
        std::istringstream in("admin\nfirst admin pw\n");
        std::ostringstream out;
        // Standard output goes to `out` while the command runs, so its words can be checked. The
        // old buffer must be put back before this function returns, as `out` is a local and later
        // output would otherwise go to a destroyed buffer.
        auto* old = std::cout.rdbuf(out.rdbuf());
        logon::console::setInput(&in);
        const int rc = runImport({ "RidovAdedu", "--import", table, path });
        // The console was given the address of the local `in`, so it is set back to null before
        // `in` goes out of scope.
        logon::console::setInput(nullptr);
        std::cout.rdbuf(old);
        printed = QString::fromStdString(out.str());
        return rc;
    }
    // What the latest `import` wrote to standard output. Each call replaces it, so it has to be
    // checked before the next import.
    QString printed;

private:
    // The folder of the CSV files. QTemporaryDir removes it with its contents when the fixture is
    // destroyed.
    QTemporaryDir m_files;
};

// One test on purpose of its data: codes made by the program (departments, unit, item,
// requisition, order, report) are read back and not assumed, then used further on. ASSERT stands
// where later steps cannot go on without the value, EXPECT where they can. Inside a window's
// handler an ASSERT leaves that handler alone, not the test. Answers to message boxes are queued
// before the click that raises them, since the click does not return until they are answered.
TEST_F(FirstDayTest, FromTheFirstStartToATaggedDepreciatingAsset)
{
    // The program as installed: its report files beside it.
    ui::setProgramFolder(QCoreApplication::applicationDirPath());

    // ---- first start: the hospital and its first administrator ----------
    ui::seam::onModal("frmLogonSetup", [this](QWidget* w) {
        // These values come back later: the login name and password answer the import and access
        // commands, and employee code A001 is the user stored with the gate pass at the end.
        auto* s = static_cast<logon::frmLogonSetup*>(w);
        s->txtCompanyName->setText("St. Raphael General Hospital");
        s->txtLoginName->setText("admin");
        s->txtEmployeeCode->setText("A001");
        s->txtFullName->setText("Santos, Maria Clara");
        s->txtPassword->setText("first admin pw");
        s->txtConfirm->setText("first admin pw");
        picture(s, "01-frmLogonSetup.png");
        testsupport::clickAtCentre(s->cmdOK);
    });
    // The setup window appears during this call, so its handler had to be registered first. On
    // return the main window and General Settings are both open, which the two lines below check.
    Main();
    ASSERT_TRUE(mdiRidovAdedu::isOpen());
    ASSERT_TRUE(mfrmMainProgSettings::exists());
    // The title shows the hospital from the first start on.
    EXPECT_TRUE(mdiRidovAdedu::instance().windowTitle().contains("St. Raphael General Hospital"))
        << mdiRidovAdedu::instance().windowTitle().toStdString();
    // The administrator is an employee of the hospital's list.
    EXPECT_EQ(rowsOf("SELECT empnum, EmpName FROM vw_Emp"), QStringList{ "A001|Santos, Maria Clara" });

    // ---- General Settings, the first run --------------------------------
    {
        // This window is not driven by an `onModal` handler: `Main` has returned with it open, so
        // it is reached through its instance. The hospital's name is expected to be there already,
        // carried over from the setup window.
        mfrmMainProgSettings& g = mfrmMainProgSettings::instance();
        ASSERT_TRUE(g.isVisible());
        EXPECT_TRUE(g.lblFirstRun->isVisibleTo(&g));
        EXPECT_EQ(g.txtHospName->text(), "St. Raphael General Hospital");
        g.txtHospAdd->setPlainText("12 Rizal Avenue, Manila");
        g.txtHospContact->setText("(02) 8555-0100");
        picture(&g, "02-mfrmMainProgSettings.png");
        clickAtCentre(g.cmdSave);
        EXPECT_EQ(ui::seam::lastMessage()->text, "Successfully Updated.");
        EXPECT_FALSE(g.isVisible());
    }
    ASSERT_TRUE(mdiRidovAdedu::isOpen()); // the program goes on
    // The save has to reach the running program's globals as well as the table, because later
    // windows and reports run in this same session without a restart.
    EXPECT_EQ(gHospAddress, "12 Rizal Avenue, Manila");
    // Nothing in this test types a separator, so the hyphen is the value a new installation starts
    // with.
    EXPECT_EQ(gAssetTagSeparator, "-");
    picture(&mdiRidovAdedu::instance(), "03-mdiRidovAdedu.png");

    // ---- the master files, in their order --------------------------------
    // Departments first: the employees carry their codes.
    fromMenu<frmBuildDepartment>("mnu_Department", "frmBuildDepartment", [this](frmBuildDepartment& f) {
        // The names are typed in small letters and looked for in capitals below, so this also
        // checks that the window stores them in capitals. Both departments are added in one
        // opening, each with its own Add and Save.
        for (const char* name : { "radiology", "accounting" }) {
            clickAtCentre(f.cmdAdd);
            typeInto(f.txtDept, QString::fromLatin1(name));
            clickAtCentre(f.cmdSave);
        }
        picture(&f, "04-frmBuildDepartment.png");
    });
    // Ordered by name, ACCOUNTING comes before RADIOLOGY, whatever codes the program gave them.
    // Columns are joined with a bar, so section 0 of a row is the code and section 1 the name.
    const QStringList departments = rowsOf("SELECT PDeptID, PDept FROM tbFAParentDepartment ORDER BY PDept");
    ASSERT_EQ(departments.size(), 2) << ui::seam::messageTexts().join(" / ").toStdString();
    const QString accounting = departments[0].section('|', 0, 0);
    const QString radiology = departments[1].section('|', 0, 0);
    EXPECT_EQ(departments[1].section('|', 1), "RADIOLOGY");
    // A section of the accounting department.
    fromMenu<frmBuildDepartment>("mnu_Department", "frmBuildDepartment", [&](frmBuildDepartment& f) {
        f.tab0->setCurrentIndex(0);
        clickAtCentre(f.cmdAdd0);
        typeInto(f.txtSec, "billing");
        // The look-up opens from the click on `cmdSecDept` below, so its handler is registered
        // first, inside the handler of the window that opens it.
        ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
            auto* g = w->findChild<controls::FlexGrid*>();
            // Row 0 holds the headings, so the search starts at 1. It looks through all columns
            // for the code, and the `return` right after the double-click ends the handler. The
            // failure line is therefore reached when no cell matched.
            for (int r = 1; r < g->Rows(); ++r)
                for (int c = 0; c < g->Cols(); ++c)
                    if (g->TextMatrix(r, c) == accounting) {
                        testsupport::doubleClickRow(g, r, c);
                        return;
                    }
            ADD_FAILURE() << "no department " << accounting.toStdString();
        });
        clickAtCentre(f.cmdSecDept);
        clickAtCentre(f.cmdSave0);
    });
    // The section is looked up by its parent department, which proves that the pick in the look-up
    // was stored. Its code is compared again when the first unit is transferred.
    const QString section = valueOf("SELECT DeptID FROM tbFADepartment WHERE PDeptID = ?", { accounting });
    ASSERT_FALSE(section.isEmpty()) << ui::seam::messageTexts().join(" / ").toStdString();

    // ---- the import of the personnel system's employees and the terms --
    ASSERT_EQ(import("employees", ("EmpNum,LastName,FirstName,MiddleName,EmployeeStatusCode,DepartmentCode\n"
                                   "1001,Reyes,Ana,Luz,1," + radiology + "\n"
                                   "1002,Dela Cruz,Jose,,1," + accounting + "\n").toUtf8()),
              0);
    // The second employee's line leaves the middle name empty, and the count of two shows that the
    // row is still taken. None replaced means that the administrator's own row, A001, was not
    // touched.
    EXPECT_TRUE(printed.contains("2 rows added, 0 rows replaced.")) << printed.toStdString();
    ASSERT_EQ(import("terms", "TermsID,Terms\n1,CASH ON DELIVERY\n2,30 DAYS\n"), 0);
    // The CSV carried the department's code and three separate name fields. The view must turn
    // them into the department's name and one full name, which works because the departments were
    // entered before the import.
    EXPECT_EQ(rowsOf("SELECT empnum, EmpName, Department FROM vw_Emp WHERE empnum = '1001'"),
              QStringList{ "1001|Reyes, Ana Luz|RADIOLOGY" });

    fromMenu<frmBuildAccount>("mnu_AccountCode", "frmBuildAccount", [this](frmBuildAccount& f) {
        // The account fixes the depreciation used from here on. A life of 7 years is 84 months,
        // and 0.1 is a fraction of the cost, not an amount: 48,750.00 x 0.1 gives a salvage of
        // 4,875.00.
        clickAtCentre(f.cmdAdd);
        typeInto(f.txtAccountCode1, "10605030");
        typeInto(f.txtAccount1, "medical equipment");
        typeInto(f.txtLife, "7");
        typeInto(f.txtSalval, "0.1"); // a tenth of the cost
        picture(&f, "05-frmBuildAccount.png");
        clickAtCentre(f.cmdSave);
    });
    EXPECT_EQ(rowsOf("SELECT CategoryID, Category, Life, Salval FROM tbFACategory"),
              QStringList{ "10605030|MEDICAL EQUIPMENT|7|0.1" })
        << ui::seam::messageTexts().join(" / ").toStdString();

    fromMenu<frmBuildUOM>("mnuUOM", "frmBuildUOM", [this](frmBuildUOM& f) {
        clickAtCentre(f.cmdAction[frmBuildUOM::actAdd]);
        typeInto(f.txtUoMName, "UNIT");
        clickAtCentre(f.cmdAction[frmBuildUOM::actSave]);
        picture(&f, "06-frmBuildUOM.png");
    });
    // The unit's code is made by the program, so it is read back by name. The item, the receiving
    // report's line and the units' records are all checked against it.
    const QString unit = valueOf("SELECT UnitOfMeasureID FROM tbFAUnitOfMeasure WHERE UnitOfMeasure = 'UNIT'");
    ASSERT_FALSE(unit.isEmpty());

    fromMenu<frmBuildMajorCategory>("mnu_MajorCategory", "frmBuildMajorCategory", [this](frmBuildMajorCategory& f) {
        clickAtCentre(f.cmdAdd0);
        typeInto(f.txtCategory, "imaging equipment");
        typeInto(f.txtAC1, "10605030");
        clickAtCentre(f.cmdSave0);
        picture(&f, "07-frmBuildMajorCategory.png");
    });
    const QString major = valueOf("SELECT MajorCode FROM tbFAMajorCategory WHERE Major = 'IMAGING EQUIPMENT'");
    ASSERT_FALSE(major.isEmpty());

    fromMenu<frmBuildSupplier>("mnu_Supplier", "frmBuildSupplier", [this](frmBuildSupplier& f) {
        clickAtCentre(f.cmdAdd);
        typeInto(f.txtSupplier1, "medical imaging trading");
        typeInto(f.txtAddress1, "quezon city");
        typeInto(f.txtContactPerson, "carla diaz");
        typeInto(f.txtTelNum, "02-555-1234");
        clickAtCentre(f.cmdSave);
        picture(&f, "08-frmBuildSupplier.png");
    });
    // The query needs no condition because this is the one supplier entered on a new database.
    const QString supplier = valueOf("SELECT SupplierID FROM tbFASupplier");
    ASSERT_FALSE(supplier.isEmpty()) << ui::seam::messageTexts().join(" / ").toStdString();

    fromMenu<frmBuildItem>("mnu_MasterItem", "frmBuildItem", [&](frmBuildItem& f) {
        clickAtCentre(f.cmdAdd);
        // The boxes are set directly, not typed. The unit, major category and account codes are
        // put in without their look-up windows, and the name is given in capitals because it is
        // searched for as written just below.
        f.txtItem1->setText("ULTRASOUND MACHINE");
        f.txtUOMID->setText(unit);
        f.txtUnitCost->setText("48,750.00");
        f.txtquantity->setText("0");
        f.txtMajorCode->setText(major);
        f.txtAccountCode->setText("10605030");
        f.txtItemDesc->setPlainText("Portable, two probes");
        picture(&f, "09-frmBuildItem.png");
        clickAtCentre(f.cmdSave);
    });
    const QString item = valueOf("SELECT ItemCode FROM tbFAMaster WHERE Item = 'ULTRASOUND MACHINE'");
    ASSERT_FALSE(item.isEmpty()) << ui::seam::messageTexts().join(" / ").toStdString();
    EXPECT_EQ(rowsOf("SELECT AcctCode, UomID FROM tbFAMaster WHERE ItemCode = ?", { item }), QStringList{ "10605030|" + unit });

    // ---- a requisition of two units, posted ------------------------------
    ui::seam::onModal("frmRIVDetail", [&](QWidget* w) {
        auto& f = *static_cast<frmRIVDetail*>(w);
        f.txtRequisitionerID->setText("1001");
        f.txtRequisitioner->setText("Reyes, Ana Luz");
        f.txtDepartmentID->setText(radiology);
        f.txtDepartment->setText("RADIOLOGY");
        // The answer is queued before the click, because the pick list opens and must be answered
        // within the click on `cmdItem`.
        testsupport::answerNextPick("ULTRASOUND MACHINE");
        testsupport::clickAtCentre(f.cmdItem);
        f.txtQuantity->setText("2");
        f.txtUnitCost->setText("48,750.00");
        testsupport::clickAtCentre(f.cmdAdd);
        picture(&f, "10-frmRIVDetail.png");
        ui::seam::answer(ui::vbYes);
        testsupport::clickAtCentre(f.cmdSave);
    });
    ASSERT_TRUE(openers::open("frmRIVDetail", { { "action", "ADD" }, { "Modal", true } }));
    // The highest number is the requisition just saved, as the database started without one. The
    // same reasoning serves for the order and the receiving report further on.
    const QString requisition = valueOf("SELECT MAX(RIVNum) FROM tbFARIVHeader");
    ASSERT_FALSE(requisition.isEmpty()) << ui::seam::messageTexts().join(" / ").toStdString();
    ui::seam::onModal("frmRIVHeader", [&](QWidget* w) {
        auto& l = *static_cast<frmRIVHeader*>(w);
        // The requisition is found by its number in column 1. `setRow` only moves the current row,
        // so the click handler is then called directly to make the window act on it as after a
        // real click.
        for (int r = 1; r < l.gridRIV->Rows(); ++r)
            if (l.gridRIV->TextMatrix(r, 1) == requisition)
                l.gridRIV->setRow(r);
        l.gridRIV_Click();
        picture(&l, "11-frmRIVHeader.png");
        // Answers are used in the order given: OK to the first message of the posting, Yes to the
        // second. A message added to or taken from the posting would shift them.
        ui::seam::answers({ ui::vbOK, ui::vbYes });
        l.button("POST")->trigger();
    });
    ASSERT_TRUE(openers::open("frmRIVHeader", {}));
    ASSERT_EQ(valueOf("SELECT RIVStatus FROM tbFARIVHeader WHERE RIVNum = ?", { requisition }), "3")
        << ui::seam::messageTexts().join(" / ").toStdString();

    // ---- its order at 48,750.00 a unit, posted ---------------------------
    ui::seam::onModal("frmPODetail", [&](QWidget* w) {
        auto& f = *static_cast<frmPODetail*>(w);
        f.comboTrans->setCurrentIndex(1); // purchase order
        f.txtSupplierID->setText(supplier);
        f.txtSupplier->setText("MEDICAL IMAGING TRADING");
        // The term is found by the start of its text, since the list shows more after the name.
        // The blank in the prefix marks where the name ends. The stored order must still carry the
        // ID 2 from the imported file.
        for (int i = 0; i < f.cboTerm->count(); ++i)
            if (f.cboTerm->itemText(i).startsWith("30 DAYS "))
                f.cboTerm->setCurrentIndex(i);
        ui::seam::onModal("frmRIVList", [&](QWidget* p) {
            auto& l = *static_cast<frmRIVList*>(p);
            // The first row with something in column 2 is the requisition's line, and the loop
            // stops there so that a single line is picked.
            for (int r = 1; r < l.gridRequest->Rows(); ++r)
                if (!l.gridRequest->TextMatrix(r, 2).isEmpty()) {
                    testsupport::doubleClickRow(l.gridRequest, r);
                    break;
                }
            picture(&l, "12-frmRIVList.png");
            testsupport::clickAtCentre(l.cmdAdd);
        });
        testsupport::clickAtCentre(f.cmdRIV);
        // Quantity and cost were not typed in this window. They must come over from the
        // requisition: 2 units at 48,750.00, which makes the order's stored total 97,500.
        EXPECT_EQ(f.gridPO->GetText(1, frmPODetail::cQty), "2");
        EXPECT_EQ(f.gridPO->GetText(1, frmPODetail::cUnitCost), "48,750.00");
        picture(&f, "13-frmPODetail.png");
        ui::seam::answer(ui::vbYes);
        testsupport::clickAtCentre(f.cmdSave);
    });
    // Two handlers work together here. Opening the list runs this one, whose NEW button opens
    // `frmPODetail`, and that runs the handler registered above. Both must therefore be in place
    // before the list is opened.
    ui::seam::onModal("frmPOHeader", [](QWidget* w) { static_cast<frmPOHeader*>(w)->button("NEW")->trigger(); });
    ASSERT_TRUE(openers::open("frmPOHeader", {}));
    const QString order = valueOf("SELECT MAX(PONum) FROM tbFAPOHeader");
    ASSERT_FALSE(order.isEmpty()) << ui::seam::messageTexts().join(" / ").toStdString();
    // The terms' ID, not the list's text.
    EXPECT_EQ(rowsOf("SELECT TermsID, TotalCost FROM tbFAPOHeader WHERE PONum = ?", { order }), QStringList{ "2|97500" });
    // The list is opened a second time, now to post. The order saved through NEW is looked up by
    // its number in column 1.
    ui::seam::onModal("frmPOHeader", [&](QWidget* w) {
        auto& l = *static_cast<frmPOHeader*>(w);
        for (int r = 1; r < l.gridPO->Rows(); ++r)
            if (l.gridPO->TextMatrix(r, 1) == order)
                l.gridPO->setRow(r);
        l.gridPO_Click();
        picture(&l, "14-frmPOHeader.png");
        ui::seam::answers({ ui::vbOK, ui::vbYes });
        l.button("POST")->trigger();
    });
    ASSERT_TRUE(openers::open("frmPOHeader", {}));
    ASSERT_EQ(valueOf("SELECT POStatus FROM tbFAPOHeader WHERE PONum = ?", { order }), "3")
        << ui::seam::messageTexts().join(" / ").toStdString();

    // ---- the receiving report of both units, posted ----------------------
    ui::seam::onModal("frmcadetail", [&](QWidget* w) {
        auto& f = *static_cast<frmcadetail*>(w);
        f.comboTrans->setCurrentText("REGULAR");
        testsupport::clickAtCentre(f.cmdPostedRR);
        ui::seam::onModal("frmPOList", [&](QWidget* p) {
            auto& l = *static_cast<frmPOList*>(p);
            // The start date is moved back to yesterday so that an order made today falls within
            // the range searched.
            l.DTPicker1->setValue(QDate::currentDate().addDays(-1));
            testsupport::clickAtCentre(l.cpvButton1);
            // The order number is compared without the blanks around it, as the cell may carry
            // some. The click on the item column chooses the line that `cmdAdd` then takes.
            for (int r = 1; r < l.gridPO->Rows(); ++r)
                if (l.gridPO->TextMatrix(r, frmPOList::cPONum).trimmed() == order)
                    testsupport::clickRow(l.gridPO, r, frmPOList::cItem);
            picture(&l, "15-frmPOList.png");
            testsupport::clickAtCentre(l.cmdAdd); // Select takes the line
        });
        testsupport::clickAtCentre(f.cmdPO);
        testsupport::clickAtCentre(f.cmdAdd);
        EXPECT_EQ(f.gridCA->TextMatrix(1, frmcadetail::cQtyReceived), "2");
        f.txtIVNum[0]->setText("INV-7781");
        f.txtDRnum->setText("DR-5520");
        f.cboDeliveryStatus->setCurrentIndex(1);
        // The boxes above were set by code, so the totals are worked out by a direct call before
        // the report is saved.
        f.ComputeAll();
        picture(&f, "16-frmcadetail.png");
        testsupport::clickAtCentre(f.cmdSave);
    });
    ui::seam::onModal("frmCAHeader", [](QWidget* w) { static_cast<frmCAHeader*>(w)->button("NEW")->trigger(); });
    ASSERT_TRUE(openers::open("frmCAHeader", {}));
    const QString report = valueOf("SELECT MAX(CANum) FROM tbFACAHeader");
    ASSERT_FALSE(report.isEmpty()) << ui::seam::messageTexts().join(" / ").toStdString();
    // The report keeps one line of quantity 2 at the cost of a single unit, 48,750, not the total.
    // Posting it is what makes two separate asset records.
    EXPECT_EQ(rowsOf("SELECT Quantity, UnitCost, UomID FROM tbFACADetail WHERE CANum = ?", { report }).join(" ; ").toStdString(),
              ("2|48750|" + unit).toStdString());
    ui::seam::onModal("frmCAHeader", [&](QWidget* w) {
        auto& l = *static_cast<frmCAHeader*>(w);
        for (int r = 1; r < l.gridCA->Rows(); ++r)
            if (l.gridCA->TextMatrix(r, frmCAHeader::cCANum) == report)
                testsupport::clickRow(l.gridCA, r, frmCAHeader::cCANum);
        picture(&l, "17-frmCAHeader.png");
        ui::seam::answers({ ui::vbOK, ui::vbYes });
        l.button("POST")->trigger();
    });
    ASSERT_TRUE(openers::open("frmCAHeader", {}));
    // The units carry what was received: cost, the documents' numbers, the
    // supplier, the invoice, the delivery receipt and the unit of measure.
    const QString year = QString::number(QDate::currentDate().year());
    // One line of quantity 2 must become two records with their own property numbers: the account,
    // the current year and a running number, ending in 0001 and 0002. The employee and department
    // are those of the requisition, which shows that the chain from requisition to order to report
    // held.
    EXPECT_EQ(rowsOf("SELECT PropNum, UnitCost, PONum, RIVNum, SupplierID, IVNum, DRNum, UomID, EmpID, DeptID "
                     "FROM tbFAAssetManager WHERE CANum = ? ORDER BY PropNum", { report }).join(" ; ").toStdString(),
              QStringList({ "10605030-" + year + "-0001|48750|" + order + "|" + requisition + "|" + supplier + "|INV-7781|DR-5520|" +
                                unit + "|1001|" + radiology,
                            "10605030-" + year + "-0002|48750|" + order + "|" + requisition + "|" + supplier + "|INV-7781|DR-5520|" +
                                unit + "|1001|" + radiology }).join(" ; ").toStdString())
        << ui::seam::messageTexts().join(" / ").toStdString();

    // ---- the acknowledgement of both units --------------------------------
    const QStringList records = rowsOf("SELECT RecordNumber FROM tbFAAssetManager WHERE CANum = ? ORDER BY PropNum", { report });
    // Ordered by property number, so `records[0]` is the unit ending in 0001 and `records[1]` the
    // one ending in 0002. The loop below relies on this when it expects the suffix `u + 1`.
    ASSERT_EQ(records.size(), 2);
    // The units came in March 2024: the acquisition date typed into each
    // unit's "Date Acquired" before it is posted.
    const QString acquired = QStringLiteral("03/15/2024");
    ui::seam::onModal("frmAssetManagerLookUp", [&](QWidget* w) {
        auto& f = *static_cast<frmAssetManagerLookUp*>(w);
        f.activateWindow();
        for (int u = 0; u < 2; ++u) {
            SCOPED_TRACE(u);
            // The list of received units, as the window shows it: after the
            // first posting it is read again by itself (the search by
            // receiving report is not shown on a new installation), with its
            // headings and the unit still to post.
            EXPECT_FALSE(f.fraReceiveItemFrom->isVisible());
            EXPECT_EQ(f.gridItem->TextMatrix(0, 3), "Received Item Name");
            // The row starts at -1, so a unit that is not listed fails the check below and ends
            // the handler before a click is aimed at a row that does not exist.
            int row = -1;
            for (int r = 1; r < f.gridItem->Rows(); ++r)
                if (f.gridItem->TextMatrix(r, 1) == records[u])
                    row = r;
            ASSERT_GT(row, 0) << "unit " << u + 1 << " is not in the list";
            EXPECT_EQ(f.gridItem->Rows(), 3 - u); // the headings and the units still to post
            // The grid counts its headings as row 0, while the model counts data rows alone. Grid
            // row 1 is therefore model row 0, and without the subtraction the click would land one
            // unit lower.
            const QRect cell = f.gridItem->visualRect(f.gridItem->model()->index(row - 1, 3));
            QTest::mouseClick(f.gridItem->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(f.gridItem->viewport(), Qt::LeftButton, {}, cell.center());
            testsupport::settle();
            // What the receiving carried, shown; the salvage proposed from
            // the account's tenth of the cost.
            EXPECT_EQ(f.txtUnitCost->text(), "48,750.00");
            EXPECT_EQ(f.txtPONum->text(), order);
            EXPECT_EQ(f.txtInvNum->text(), "INV-7781");
            EXPECT_EQ(f.txtDRnum->text(), "DR-5520");
            // The figures follow from the account: 48,750 x 0.1 = 4,875 salvage, and (48,750 -
            // 4,875) / 84 = 522.3214, shown as 522.32. The property number still carries the
            // current year here, since it was given at receiving and the acquisition date is
            // changed afterwards.
            EXPECT_EQ(f.txtSalval->text(), "4875");
            EXPECT_EQ(f.txtLife->text(), "7");
            EXPECT_EQ(f.txtMonthlyDep->text(), "522.32");
            EXPECT_EQ(f.txtPropertyNum->text(), QString("10605030-%1-000%2").arg(year).arg(u + 1));
            // A changed acquisition date moves the full-depreciation date at once.
            (void)testsupport::activate(&f);
            // The date box gets the focus before its text is set, as when a user changes it. The
            // expected date is 03/15/2024 plus the 7 years of life, and a failure reports which
            // box had the focus instead.
            f.dtpDateAcquired->setFocus();
            testsupport::settle();
            f.dtpDateAcquired->setText(acquired);
            EXPECT_EQ(f.txtDateFullyDepre->text().toStdString(), "03/15/2031")
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus");
            f.txtEmpID->setText("1001");
            f.txtSerialCode->setText(QString("US-%1").arg(u + 1));
            f.txtLocation->setText("ULTRASOUND ROOM");
            picture(&f, QString("18-frmAssetManagerLookUp-%1.png").arg(u + 1));
            ui::seam::answers({ ui::vbYes });
            clickAtCentre(f.cmdPost);
            EXPECT_EQ(ui::seam::lastMessage()->text, "Item ULTRASOUND MACHINE is successfully Saved.");
        }
        // No message but the two savings: nothing critical follows a posting.
        for (const ui::seam::Message& m : ui::seam::messages())
            EXPECT_NE(m.icon, ui::vbCritical) << m.text.toStdString();
    });
    ASSERT_TRUE(openers::open("frmAssetManagerLookUp", { { "action", "POST" } }));
    // Both records must hold the posted mark and the figures that the window showed. The
    // full-depreciation date is the same day as on the window, but read back in year-month-day
    // form.
    EXPECT_EQ(rowsOf("SELECT Posted, UnitCost, SalvageValue, DepreMonthly, Life, DateFullDepre FROM tbFAAssetManager "
                     "WHERE CANum = ? ORDER BY PropNum", { report }).join(" ; ").toStdString(),
              std::string("1|48750|4875|522.32|7|2031-03-15 ; 1|48750|4875|522.32|7|2031-03-15"))
        << ui::seam::messageTexts().join(" / ").toStdString();

    // ---- the tags, on a computer without a printer: PDF files ------------
    const QStringList numbers = rowsOf("SELECT PropNum FROM tbFAAssetManager WHERE CANum = ? ORDER BY PropNum", { report });
    ASSERT_FALSE(reporting::printerInstalled()); // the test support lists no printer
    QStringList tagFiles;
    ui::seam::onModal("frmPropertyBarcodePrint", [&](QWidget* w) {
        auto& f = *static_cast<frmPropertyBarcodePrint*>(w);
        // The range runs from the start of the typed acquisition month until today. A later start
        // date would leave out both units, which were acquired on 03/15/2024.
        f.dtStartDate->setValue(QDate(2024, 3, 1)); // the units' acquisition month
        f.dtEndDate->setValue(QDate::currentDate());
        testsupport::clickAtCentre(f.cmdDisplay);
        ASSERT_EQ(f.lvwProperty->count(), 2);
        for (int i = 0; i < 2; ++i) {
            f.lvwProperty->setChecked(i, true);
            tagFiles << QDir(tempFolder()).filePath(QString("tag-%1.pdf").arg(i + 1));
        }
        picture(&f, "19-frmPropertyBarcodePrint.png");
        // One file name is queued for each checked tag, in list order, so tag-1.pdf belongs to the
        // first unit and tag-2.pdf to the second. The barcode check below depends on that pairing.
        for (const QString& file : tagFiles)
            ui::seam::answerText(file); // the export's file dialog, once for each tag
        testsupport::clickAtCentre(f.cmdPrint);
    });
    ASSERT_TRUE(openers::open("frmPropertyBarcodePrint", { { openers::kModal, true } }));
    for (const QString& file : tagFiles)
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString() << ui::seam::messageTexts().join(" / ").toStdString();
    EXPECT_TRUE(ui::seam::messageTexts().contains("No printer is installed on this computer: the report was saved as " +
                                                  QDir::toNativeSeparators(tagFiles.last()) + "."));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUserLogs WHERE Remarks LIKE 'Printed Tag %'"), "2"); // printed or saved as a file, both tags
    ASSERT_TRUE(testsupport::canDecodeBarcodes()) << "the test command installs zbarimg and pdftoppm";
    // Each file must hold exactly one barcode. Its text is built again here from the client name,
    // the unit's property number, the typed acquisition date and the department's code, so a tag
    // with another unit's data fails.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(testsupport::decodePdfBarcodes(tagFiles[i], 300),
                  QStringList{ PropertyBarcodeText(gClientName, numbers[i], acquired, radiology) });

    // ---- the register browser ---------------------------------------------
    {
        ASSERT_TRUE(openers::open("frmAssetManager", { { "ModeForm", QString() } }));
        frmAssetManager& b = frmAssetManager::instance();
        b.TBAssetManager_ButtonClick(1);
        EXPECT_EQ(b.lblCount->text(), "Asset Count : 2");
        EXPECT_EQ(b.gridDepartment->TextMatrix(1, 1), numbers[0]);
        EXPECT_EQ(b.gridDepartment->TextMatrix(1, 5), acquired); // mm/dd/yyyy, as every other window
        picture(&b, "20-frmAssetManager.png");
        // The depreciation ledger of the first unit, by a double-click on its
        // row of the depreciation details: the monthly figure with the
        // account's salvage.
        b.txtItemCode->setProperty("placeholderShown", false);
        b.txtItemCode->setText(numbers[0]);
        QString ledger, ledgerCaption;
        QStringList ledgerValues, detailRow;
        ui::seam::onModal("frmAssetDepRecompute", [&](QWidget* w) {
            auto& d = *static_cast<frmAssetDepRecompute*>(w);
            // Two rows are the headings and the one unit whose number was put in the search box.
            // An ASSERT that fails here leaves this handler before the ledger is opened.
            ASSERT_EQ(d.gridAsset->Rows(), 2);
            for (int c = 1; c < d.gridAsset->Cols(); ++c)
                detailRow << d.gridAsset->TextMatrix(1, c);
            // The ledger's viewer opens from the double-click below. Its caption, parameters and
            // page texts are copied into the test's own variables while it is open, so they can be
            // checked after both windows have closed.
            ui::seam::onModal("frmReportViewer", [&](QWidget* v) {
                ledgerCaption = v->windowTitle();
                for (const auto& p : gReport->parameterFields())
                    ledgerValues << p.currentValue().toString();
                const auto doc = gReport->sharedDocument();
                for (int i = 0; i < doc->pageCount(); ++i)
                    ledger += doc->pageTexts(i).join('|');
            });
            picture(&d, "21-frmAssetDepRecompute.png");
            d.gridAsset->setRow(1);
            // The grid's signal is sent directly for the current row, so `setRow` has to come
            // first. `Unload` then closes the window, which lets the menu action that opened it
            // return.
            emit d.gridAsset->DblClick();
            d.Unload();
        });
        b.mnuDepreciation->trigger();
        EXPECT_EQ(ledgerCaption, "Asset Depreciation History");
        // `value` gives an empty text when there are fewer than three parameters, so a missing one
        // shows up as a failed comparison and not as an index out of range.
        EXPECT_EQ(ledgerValues.value(2), numbers[0]);
        // The details' row: cost 48,750.00 over 84 months at 522.32 a month.
        EXPECT_EQ(detailRow.mid(5, 3).join('|').toStdString(), "84|48,750.00|522.32");
        // The ledger: the unit's salvage and monthly figure, 84 months that
        // bring the book value down to the salvage, 43,875.00 in all.
        for (const char* figure : { "Cost:|48,750.00|", "Salvage value:|4,875.00|", "Life (years):|7|", "Monthly:|522.32|",
                                    "|84|", "|43,875.00|4,875.00|", "Grand Total|43,875.00|" })
            EXPECT_TRUE(ledger.contains(QLatin1String(figure))) << figure << " in " << ledger.toStdString();
        // 84 months at 522.32 make 43,874.88, which is 0.12 short of the 43,875.00 expected, so
        // the difference must be taken up inside the 84 months and not in an 85th. The year-end
        // values below show it too: nine months take 4,700.88 and leave 44,049.12, then a year
        // takes 6,267.86, a seventh of 43,875.00, and not 12 x 522.32 = 6,267.84.
        EXPECT_FALSE(ledger.contains("|85|")) << ledger.toStdString();
        // Acquired 03/15/2024: the book value at the ends of 2024, 2025 and 2026.
        for (const char* bookValue : { "44,049.12", "37,781.26", "31,513.40" })
            EXPECT_TRUE(ledger.contains(QLatin1String(bookValue))) << bookValue << " in " << ledger.toStdString();
        // A search that finds nothing keeps the list's headings.
        b.txtItemCode->setProperty("placeholderShown", false);
        b.txtItemCode->setText("NOTHING LIKE IT");
        b.TBAssetManager_ButtonClick(1);
        EXPECT_EQ(b.lblCount->text(), "Asset Count : 0");
        EXPECT_EQ(b.gridDepartment->TextMatrix(0, 1), "Property Number");
        // The browser is closed here so that the next opening builds it anew, after the switches
        // for transfer and repair have been turned on.
        b.Unload();
    }

    // ---- transfers turned on in the System tab ----------------------------
    {
        // Four answers in order: the administrator's login name and password, then the system
        // user's ID and code to be set. The same ID and code are typed into the settings window
        // below, so the two places must agree.
        std::istringstream in("admin\nfirst admin pw\nSYSADMIN\nOpen-Sesame 7\n");
        logon::console::setInput(&in);
        ASSERT_EQ(runSetSystemAccess({}), 0);
        logon::console::setInput(nullptr);
    }
    // The password is asked for before the settings window opens, so the answer is queued ahead of
    // the menu action and not inside the window's handler.
    ui::seam::answerText(QStringLiteral("first admin pw")); // the menu asks for the user's password
    fromMenu<frmUserSettings>("mnu_UserRights", "frmUserSettings", [this](frmUserSettings& f) {
        // The box is cleared first so that the typed ID replaces what it may hold. The Tab key
        // then leaves the box, as a user would, before the System tab is chosen.
        f.txtUserID->clear();
        typeInto(f.txtUserID, "SYSADMIN");
        testsupport::pressKey(f.txtUserID, Qt::Key_Tab);
        testsupport::settle();
        f.TabSetting->setCurrentIndex(1);
        testsupport::settle();
        EXPECT_TRUE(f.lblAdminPass->isVisible()); // "Administrator code (Enter):" beside its box
        EXPECT_EQ(f.lblAdminPass->text(), "Administrator code (Enter):");
        typeInto(f.txtAdminPass, "Open-Sesame 7");
        // Return submits the code. The feature list is changed after that, in the order a user
        // would have to follow.
        testsupport::pressKey(f.txtAdminPass, Qt::Key_Return);
        f.lvwPrgrmFeat->setCheckedByKey("6a", true); // the transfer button of the asset register
        f.lvwPrgrmFeat->setCheckedByKey("7a", true); // and the repair button
        picture(&f, "22-frmUserSettings.png");
        clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::lastMessage()->text, "Settings updated!");
    });
    EXPECT_EQ(rowsOf("SELECT settingStatus FROM tbProgramSetting WHERE settingID IN ('6', '7') ORDER BY settingID"),
              QStringList({ "1", "1" }));

    // ---- a transfer of the first unit from the register browser ----------
    // Opened again, the browser reads the switch: "Asset Transfer" is there.
    ASSERT_TRUE(openers::open("frmAssetManager", { { "ModeForm", QString() } }));
    {
        frmAssetManager& b = frmAssetManager::instance();
        // Button 6 is the transfer button, and it must now show because setting 6 was stored as 1.
        // The browser reads this when it opens, which is why it was closed before.
        ASSERT_TRUE(b.button(6)->isVisible());
        b.TBAssetManager_ButtonClick(1); // Search [F5]
        int row = -1;
        for (int r = 1; r < b.gridDepartment->Rows(); ++r)
            if (b.gridDepartment->TextMatrix(r, 1) == numbers[0])
                row = r;
        ASSERT_GT(row, 0);
        testsupport::clickRow(b.gridDepartment, row, 3);
        // The department is copied before the transfer. Compared with the cell afterwards, it
        // proves that the browser's row changed from radiology to accounting and was not simply
        // right from the start.
        const QString departmentBefore = b.gridDepartment->TextMatrix(row, 4);
        ui::seam::onModal("frmAssetTransfer", [&](QWidget* w) {
            auto& t = *static_cast<frmAssetTransfer*>(w);
            EXPECT_EQ(t.txtSourceDepartmentID->text(), radiology);
            // The receiving department is picked before the section, because the section list
            // depends on it. BILLING belongs to accounting, so with another department it would
            // not be offered.
            testsupport::answerNextPick(accounting, 2); // the department's code in the pick list
            clickAtCentre(t.cmdReceivingDepartment);
            testsupport::answerNextPick("1002", 2);
            clickAtCentre(t.cmdRecipient);
            // The section look-up lists the receiving department's sections.
            testsupport::answerNextPick("BILLING");
            clickAtCentre(t.cmdSection);
            EXPECT_EQ(t.txtSectionID->text(), section) << ui::seam::messageTexts().join(" / ").toStdString();
            typeInto(t.txtReason, "REASSIGNED TO BILLING");
            picture(&t, "23-frmAssetTransfer.png");
            clickAtCentre(t.cmdSave);
        });
        // The call returns after the transfer window has been driven and saved, so the record can
        // be read at once. Department, employee and section must all have moved together.
        b.Transfer(); // "Asset Transfer" → "Transfer"
        EXPECT_EQ(rowsOf("SELECT DeptID, EmpID, SectionID FROM tbFAAssetManager WHERE PropNum = ?", { numbers[0] }).join(" ; ").toStdString(),
                  (accounting + "|1002|" + section).toStdString())
            << ui::seam::messageTexts().join(" / ").toStdString();
        // The browser shows the new department at once, the asset's row still chosen.
        EXPECT_EQ(departmentBefore, radiology);
        ASSERT_EQ(b.gridDepartment->TextMatrix(b.gridDepartment->Row(), 1), numbers[0]);
        EXPECT_EQ(b.gridDepartment->TextMatrix(b.gridDepartment->Row(), 4), accounting);
        b.Unload();
    }

    // ---- a maintenance schedule and a gate pass of the second unit --------
    const QVariantList handed{ QVariant(QStringList{ QString(), numbers[1], item, "ULTRASOUND MACHINE", radiology, acquired, report,
                                                     "1001" }) };
    // The date is counted from today, so the schedule lies ahead whenever the test runs. Qt moves
    // a day that the target month does not have to that month's last day.
    const QDate scheduled = QDate::currentDate().addMonths(6);
    // The row handed over follows the columns of the browser's list: an empty first item, then the
    // property number at 1, the department at 4 and the acquisition date at 5. The order of the
    // items matters, as they carry no names.
    ASSERT_TRUE(openers::open("frmAMDetail", { { "action", "ADD" }, { "initGrid", "1" }, { "EnableEntry", true },
                                               { "gridDepartment", handed } }));
    {
        // This window was opened without the modal flag, so `open` has already returned and the
        // window is driven here and not in a handler.
        frmAMDetail& m = frmAMDetail::instance(); // beside the main window
        m.txtRemarks->setText("Probe calibration");
        m.activateWindow(); // as the user's click on it does
        (void)testsupport::activate(&m);
        // The schedule date typed as a user types it, separators and all.
        testsupport::typeInto(testsupport::child<QWidget>(&m, "dtpMaintenanceDate"), scheduled.toString("MM/dd/yyyy"));
        picture(&m, "24-frmAMDetail.png");
        ui::seam::answer(ui::vbYes);
        testsupport::clickAtCentre(m.cmdSave);
    }
    // The date was typed as month, day and year and must come back as the same day in ISO form.
    // One row in all shows that the schedule was made for the second unit alone.
    EXPECT_EQ(rowsOf("SELECT PropNum, MaintenanceDate, Remarks FROM tbfaAssetMaintenance").join(" ; ").toStdString(),
              (numbers[1] + "|" + scheduled.toString(Qt::ISODate) + "|Probe calibration").toStdString())
        << ui::seam::messageTexts().join(" / ").toStdString();

    ui::seam::onModal("frmGatePassDetails", [&](QWidget* w) {
        auto& g = *static_cast<frmGatePassDetails*>(w);
        g.txtRequisitionerID->setText("1001");
        g.txtRequisitioner->setText("Reyes, Ana Luz");
        g.txtDepartmentID->setText(radiology);
        g.txtDepartment->setText("RADIOLOGY");
        g.dtReturnDate->setValue(QDate::currentDate().addDays(7));
        g.txtRemarks->setText("For probe calibration");
        picture(&g, "25-frmGatePassDetails.png");
        // The save is followed by two questions, answered in this order: Yes to the first and No
        // to the second.
        ui::seam::answers({ ui::vbYes, ui::vbNo });
        testsupport::clickAtCentre(g.cmdSave);
    });
    ASSERT_TRUE(openers::open("frmGatePassDetails", { { "action", "ADD" }, { "initGrid", "1" }, { "gridDepartment", handed },
                                                      { openers::kModal, true } }));
    // The user stored is A001, the administrator signed in, and not 1001, the employee who
    // requests the pass. The join shows that the header and its one detail line share the pass
    // number.
    EXPECT_EQ(rowsOf("SELECT g.UserID, d.propNum, d.Quantity FROM tbFAGatePass g JOIN tbfagatepassdetail d "
                     "ON d.GatePassNum = g.GatePassNum").join(" ; ").toStdString(),
              ("A001|" + numbers[1] + "|1").toStdString())
        << ui::seam::messageTexts().join(" / ").toStdString();

    // ---- the year-end report of the account ------------------------------
    QString yearEnd;
    // The viewer opens from the Print button of the report window, so its handler is registered
    // before that window is opened. The pages are joined into `yearEnd` while the report is there
    // to read.
    ui::seam::onModal("frmReportViewer", [&](QWidget*) {
        const auto doc = gReport->sharedDocument();
        for (int i = 0; i < doc->pageCount(); ++i)
            yearEnd += doc->pageTexts(i).join('|');
    });
    ui::seam::onModal("frmReportYearEnd", [&](QWidget* w) {
        auto& y = *static_cast<frmReportYearEnd*>(w);
        y.txtAccountCode->setText("10605030");
        y.dtYear->setValue(QDate(2024, 12, 31)); // the year the units came
        picture(&y, "26-frmReportYearEnd.png");
        clickAtCentre(y.cmdPrint);
        // The window is closed after printing because `open` was called with the modal flag and
        // returns once the window is gone.
        clickAtCentre(y.cmdClose);
    });
    ASSERT_TRUE(openers::open("frmReportYearEnd", { { openers::kModal, true } }));
    // Both units received in 2024 and on hand at its end, at the received cost.
    EXPECT_TRUE(yearEnd.contains("For the year 2024")) << yearEnd.toStdString();
    // Two units at 48,750.00 make 97,500.00, both as received and as on hand. The first unit now
    // belongs to accounting, yet it still counts, because the report is run for the account and a
    // transfer between departments does not change that.
    EXPECT_TRUE(yearEnd.contains("ULTRASOUND MACHINE|48,750.00|2|97,500.00|2|97,500.00"))
        << yearEnd.toStdString() << ui::seam::messageTexts().join(" / ").toStdString();
}

} // namespace
