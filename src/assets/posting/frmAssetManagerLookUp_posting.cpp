// Property acknowledgement: posting. The checks before a unit is posted,
// the values handed to the register, the posting itself, and a posted asset
// loaded for editing.
#include "assets/posting/frmAssetManagerLookUp.h"

#include "assets/posting/acknowledgement_data.h"
#include "assets/posting/depreciation.h"
#include "assets/posting/frmAssetManagerLookUp_fields.h"
#include "assets/posting/posting_data.h"
#include "assets/posting/register_data.h"
#include "controls/cpvbutton.h"
#include "controls/maskedbox.h"
#include "db/currency.h"
#include "db/outcome.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/vb.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using acknowledgement::plainNumber;

bool frmAssetManagerLookUp::ValidateBeforePost()
{
    auto empty = [](const QLineEdit* e) { return e->text().trimmed().isEmpty(); };
    const QString caption = windowTitle();
    auto fail = [&](const QString& text, int icon, std::optional<QString> title, QWidget* focus) {
        ui::MsgBox(text, icon, title);
        if (focus)
            focus->setFocus();
        return false;
    };
    if (empty(txtItemID) && empty(txtItemIDDesc))
        return fail(QStringLiteral("Item is Blank please contact IRM/EDP for assistance."), ui::vbCritical, caption, txtItemID);
    if (empty(txtDeptID))
        return fail(QStringLiteral("Accountable Dept is Blank please assign a department."), ui::vbCritical, caption, txtDeptID);
    if (empty(txtEmpID))
        return fail(QStringLiteral("Accountable Employee is Blank please assign an employee."), ui::vbCritical, caption, nullptr);
    if (empty(txtLife) && !IsNonDepreciable)
        return fail(QStringLiteral("Life Span is Blank please assign Life Span in years."), ui::vbCritical, caption, nullptr);
    if (empty(txtAccountID) && empty(txtAccountIDDesc))
        return fail(QStringLiteral("Account Code is Blank please assign Account Code."), ui::vbCritical, caption, txtAccountID);
    if (empty(txtPropertyNum))
        return fail(QStringLiteral("Property Number is Blank please assign item's property number."), ui::vbCritical, caption,
                    txtPropertyNum);
    if (empty(txtUnitCost))
        return fail(QStringLiteral("Unit Cost field is left blank. Please fill out cost per unit field."), ui::vbCritical,
                    caption, txtUnitCost);
    if (dtpDateAcquired->Text().contains(QLatin1Char('_')))
        return fail(QStringLiteral("Date Acquired is left blank."), ui::vbCritical, caption, dtpDateAcquired);
    // A complete entry that is no date is refused, never stored as no date.
    const std::pair<controls::MaskEdBox*, QString> dates[] = { { dtpDateAcquired, QStringLiteral("Date Acquired") },
                                                                { dtpWarrantyStart, QStringLiteral("Warranty Start") },
                                                                { dtpWarrantyEnd, QStringLiteral("Warranty End") },
                                                                { dtpRetired, QStringLiteral("Date Retired") } };
    for (const auto& [box, name] : dates)
        if (box->dateEntry() == controls::MaskEdBox::DateEntry::NoDate)
            return fail(QStringLiteral("%1 \"%2\" is not a valid date.").arg(name, box->Text()), ui::vbCritical, caption, box);
    const bool post = action == QLatin1String("POST");
    if (post && empty(txtCANum) && gRequireRRNumber)
        return fail(QStringLiteral("Please fill out RR number field."), ui::vbCritical, caption, nullptr);
    if (post && posting::propertyNumberTaken(*gConn, txtPropertyNum->text(), txtRecorNumber->text()))
        return fail(duplicatePropertyMessage(txtPropertyNum->text().trimmed()), ui::vbCritical, QStringLiteral("Validation"),
                    nullptr);
    // The numbers as the register keeps them: the cost in "0.00" form, the
    // salvage value an amount, the life in years (its months must count in
    // 16 bits); what a box cannot take is refused, naming the box.
    const auto cost = ui::numberIn(txtUnitCost->text(), QStringLiteral("Unit Cost"), ui::costRule(), txtUnitCost, caption);
    if (!cost)
        return false;
    const auto salvage = ui::numberIn(txtSalval->text(), QStringLiteral("Salvage Value"), ui::amountRule(), txtSalval, caption);
    if (!salvage)
        return false;
    ui::NumberRule lifeRule = ui::fractionRule();
    lifeRule.maximum = db::Currency::fromWhole(2730);
    const auto life = ui::numberIn(txtLife->text(), QStringLiteral("Life Span"), lifeRule, txtLife, caption);
    if (!life)
        return false;
    if (IsNonDepreciable)
        return true;
    if (*life == db::Currency()) // "0", "0.0" and "0.00" alike
        return fail(QStringLiteral("Life Span is INVALID"), ui::vbInformation, caption, nullptr);
    if (*cost < *salvage)
        return fail(QStringLiteral("Invalid Salvage Value. It must be lesser than Unit Cost."), ui::vbExclamation,
                    std::nullopt, nullptr);
    return true;
}

QString frmAssetManagerLookUp::duplicatePropertyMessage(const QString& number)
{
    return QStringLiteral("Property Number : ") + number + QStringLiteral(" already exist.") + QStringLiteral("\n\n") +
           QStringLiteral("Please update property tag sequence at Account Code Build File / Contact IT Department.");
}

posting::AssetEntry frmAssetManagerLookUp::entryValues() const
{
    posting::AssetEntry e;
    e.mode = action;
    e.manual = action == QLatin1String("POST") && gManualPosting;
    e.nonDepreciable = IsNonDepreciable;
    e.recordNumber = action == QLatin1String("POST") ? txtRecorNumber->text() : RecordNumber;
    e.itemId = txtItemID->text();
    e.itemName = txtItemIDDesc->text();
    e.deptId = txtDeptID->text();
    e.section = txtSection->text();
    e.location = txtLocation->text();
    e.empId = txtEmpID->text();
    e.remarks = txtRemarks->text();
    e.accountId = txtAccountID->text();
    e.majorId = txtMajorID->text();
    e.unitCost = txtUnitCost->text();
    e.serial = txtSerialCode->text();
    e.supplierId = txtSuppID->text();
    e.invoice = txtInvNum->text();
    e.life = txtLife->text();
    e.monthly = txtMonthlyDep->text();
    e.dateFullDepre = txtDateFullyDepre->text();
    e.salvage = txtSalval->text();
    e.caNum = txtCANum->text();
    e.poNum = txtPONum->text();
    e.rivNum = txtRIVNum->text();
    e.propertyNumber = txtPropertyNum->text();
    e.retired = chkRetired->isChecked();
    e.retiredDate = dtpRetired->Text();
    e.retiredAmount = txtRetiredAmt->text();
    e.dateAcquired = dtpDateAcquired->Text();
    e.warrantyStart = dtpWarrantyStart->Text();
    e.warrantyEnd = dtpWarrantyEnd->Text();
    e.employeeCode = gEmployeeCode;
    e.transDate = vb::CDate(gServerDate2);
    return e;
}

void frmAssetManagerLookUp::PostMaster() { posting::updateMasterQuantities(*gConn, entryValues()); }

void frmAssetManagerLookUp::cmdPost_Click()
{
    if (ui::MsgBox(QStringLiteral("Do you want to ") + action +
                       QStringLiteral(" this item to the Asset List? Click NO to continue editting details."),
                   ui::vbQuestion | ui::vbYesNo, windowTitle()) == ui::vbNo)
        return;
    if (!ValidateBeforePost())
        return;
    const bool manual = action == QLatin1String("POST") && gManualPosting;
    const QString unsaved = QStringLiteral("Saving of data is not successful. Please save the data again. ");
    try {
        db::Transaction tx(*gConn);
        // A unit whose depreciation cannot be computed is not posted.
        if (const QString refused = refreshDepreciation(); !refused.isEmpty()) {
            tx.rollback();
            ui::MsgBox(refused, ui::vbCritical);
            return;
        }
        posting::AssetEntry e = entryValues();
        try {
            posting::postAsset(*gConn, e, [&] {
                txtRecorNumber->setText(e.recordNumber);
                clsAssetManager am;
                am.IncDecreSeries(QStringLiteral("I"), txtAccountID->text());
            });
        } catch (const posting::DuplicatePropertyNumber& dup) {
            tx.rollback();
            ui::MsgBox(duplicatePropertyMessage(dup.propertyNumber), ui::vbCritical, QStringLiteral("Validation"));
            return;
        } catch (const posting::AlreadyPosted& done) {
            // Another workstation acknowledged the unit first: its posting stands.
            tx.rollback();
            ui::MsgBox(done.message, ui::vbExclamation, QStringLiteral("Validation"));
            closeAfterPost();
            return;
        }
        if (gEnableAssetImages)
            SaveAssetImages();
        if (e.mode == QLatin1String("POST"))
            tx.commit([&e](db::Connection& c) { return posting::postingSaved(c, e.recordNumber, e.propertyNumber); });
        else
            tx.commit();
    } catch (const db::OutcomeError& e) {
        // The connection went during the commit: the database was asked
        // what became of the posting, and the user is told that alone.
        ui::showFailure(e, QStringLiteral("%1"), ui::vbExclamation);
        if (manual && e.outcome() == db::OutcomeError::Outcome::NotSaved)
            txtRecorNumber->clear();
        return;
    } catch (const posting::ManualInsertFailed& e) {
        // Nothing was saved: the window stays open with everything typed, so
        // that the user mends the entry and posts again. The record number
        // drawn in the undone transaction is given up.
        ui::MsgBox(e.message, ui::vbInformation);
        ui::MsgBox(unsaved, ui::vbExclamation);
        txtRecorNumber->clear();
        return;
    } catch (const std::exception& e) {
        ui::MsgBox(unsaved + ui::failureText(e), ui::vbExclamation);
        if (manual)
            txtRecorNumber->clear();
        return;
    }
    afterPost(manual);
}

// The posting is committed: a failure from here on does not undo it.
void frmAssetManagerLookUp::afterPost(bool manual)
{
    try {
        ui::MsgBox(QStringLiteral("Item ") + txtItemIDDesc->text() + QStringLiteral(" is successfully Saved."),
                   ui::vbInformation);
        SaveUserLog(QStringLiteral("Saved/Edited Asset Details : ") + txtPropertyNum->text() + QStringLiteral("-") +
                    txtItemIDDesc->text());
        if (manual && ui::MsgBox(QStringLiteral("You want to add new with same item details?"),
                                 ui::vbQuestion | ui::vbYesNo) == ui::vbYes) {
            // The next unit is a new register row: its property number and
            // record number are taken afresh.
            txtPropertyNum->clear();
            txtRecorNumber->clear();
            cmdGenerateProp->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("Item ") + txtItemIDDesc->text() +
                       QStringLiteral(" is saved, but the steps after the save failed: ") +
                       ui::failureText(e),
                   ui::vbExclamation);
    }
    closeAfterPost();
}

void frmAssetManagerLookUp::closeAfterPost()
{
    try {
        ClearEntryFields();
        setTab(TabEntry, false, false);
        setTab(TabDelivered, true, true);
        if (action != QLatin1String("EDIT")) {
            ProposeNextMRNumber();
            tabAcct->setCurrentIndex(TabDelivered);
            if (gManualPosting)
                Unload();
        } else {
            Unload();
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbExclamation);
    }
}

bool frmAssetManagerLookUp::LoadAssetForEdit()
{
    try {
        const db::Recordset rs = posting::loadAssetForEdit(*gConn, PropertyNumber, RecordNumber, gUseTextDepartment);
        if (rs.recordCount() <= 0) {
            ui::MsgBox(QStringLiteral("Details for property number '") + PropertyNumber + QStringLiteral("' not found."),
                       ui::vbCritical | ui::vbOKCancel);
            return false;
        }
        auto text = [&rs](const char* name) { return NullToEmpty(rs.field(QString::fromLatin1(name))); };
        auto date = [&rs](controls::MaskEdBox* box, const char* name) {
            const QString d = vb::MdyText(rs.field(QString::fromLatin1(name)).toDate());
            if (!d.isEmpty())
                box->setText(d);
        };
        txtRecorNumber->setText(RecordNumber);
        txtCANum->setText(text("CANum"));
        txtPONum->setText(text("PONum"));
        txtRIVNum->setText(text("RIVNum"));
        txtItemID->setText(text("ItemID"));
        txtItemIDDesc->setText(text("Item"));
        txtPropertyNum->setText(text("PropNum"));
        txtDeptID->setText(text("DeptID"));
        txtDeptIDDesc->setText(text("Description"));
        if (gUseTextDepartment && txtDeptIDDesc->text().isEmpty())
            txtDeptIDDesc->setText(text("TextDepartment"));
        txtEmpID->setText(text("EmpID"));
        txtEmpIDDesc->setText(text("empName"));
        date(dtpDateAcquired, "DateAcquired");
        date(dtpWarrantyStart, "WarrantyStart");
        date(dtpWarrantyEnd, "WarrantyEnd");
        txtUnitCost->setText(vb::FormatNumber(vb::CDbl(text("UnitCost")), 2, true)); // a blank cost is a type mismatch
        txtLocation->setText(text("Location"));
        txtRemarks->setText(text("Remarks"));
        txtAccountID->setText(text("AccountCode"));
        txtAccountIDDesc->setText(text("category"));
        txtSerialCode->setText(text("PropSerial"));
        txtManufacturer->setText(text("Manufacturer"));
        txtSpecification->setText(text("Specification"));
        txtLife->setText(plainNumber(rs.field(QStringLiteral("Life")), QString()));
        txtMajorID->setText(text("MajorCategory"));
        txtMajorIDDesc->setText(text("Major"));
        txtSuppID->setText(text("supplierID"));
        txtSupplier->setText(text("supplierName"));
        txtInvNum->setText(text("IVNum"));
        txtSalval->setText(plainNumber(rs.field(QStringLiteral("SalvageValue")), QStringLiteral("0.00")));
        txtSection->setText(text("SectionID"));
        txtSectDesc->setText(text("SectionDescription"));
        chkRetired->setChecked(rs.field(QStringLiteral("IsRetired")).toBool());
        const QString retired = vb::MdyText(rs.field(QStringLiteral("RetirementDate")).toDate());
        dtpRetired->setText(retired.isEmpty() ? QStringLiteral("01/01/1900") : retired);
        txtRetiredAmt->setText(plainNumber(rs.field(QStringLiteral("RetiredAmount")), QStringLiteral("0.00")));
        clsAssetManager am;
        IsNonDepreciable = am.CheckNonDepreciable(txtAccountID->text());
        return true;
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("Load asset info error. ") + ui::failureText(e), ui::vbCritical);
        return false;
    }
}
