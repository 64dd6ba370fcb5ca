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
#include "controls/flexgrid.h"
#include "controls/maskedbox.h"
#include "db/currency.h"
#include "db/outcome.h"
#include "db/retry.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "server/document_version.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/vb.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using acknowledgement::plainNumber;

// Runs the checks one after another and returns at the first that fails, so the user gets one
// message at a time. cmdPost_Click calls it before any transaction is open, which means the
// register can still change between these checks and the save; the save has its own handling for a
// number taken or a unit posted in that gap.
bool frmAssetManagerLookUp::ValidateBeforePost()
{
    auto empty = [](const QLineEdit* e) { return e->text().trimmed().isEmpty(); };
    const QString caption = windowTitle();
    // Shows the message, moves the focus only when a box is given, and returns false, so that each
    // check below can be a single return statement.
    auto fail = [&](const QString& text, int icon, std::optional<QString> title, QWidget* focus) {
        ui::MsgBox(text, icon, title);
        if (focus)
            focus->setFocus();
        return false;
    };
    // The code and the description must both be blank to be refused; either one alone lets the
    // item through. The account check further down works the same way.
    if (empty(txtItemID) && empty(txtItemIDDesc))
        return fail(QStringLiteral("Item is Blank please contact IRM/EDP for assistance."), ui::vbCritical, caption, txtItemID);
    if (empty(txtDeptID))
        return fail(QStringLiteral("Accountable Dept is Blank please assign a department."), ui::vbCritical, caption, txtDeptID);
    if (empty(txtEmpID))
        return fail(QStringLiteral("Accountable Employee is Blank please assign an employee."), ui::vbCritical, caption, nullptr);
    // A blank life is accepted for a non-depreciable unit, which has nothing to spread over years.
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
    // The mask shows an underscore for each place not typed, so one underscore left anywhere, as
    // in "01/__/2024", counts as a date not filled in.
    if (dtpDateAcquired->Text().contains(QLatin1Char('_')))
        return fail(QStringLiteral("Date Acquired is left blank."), ui::vbCritical, caption, dtpDateAcquired);
    // A complete entry that is no date is refused, never stored as no date.
    const std::pair<controls::MaskEdBox*, QString> dates[] = { { dtpDateAcquired, QStringLiteral("Date Acquired") },
                                                                { dtpWarrantyStart, QStringLiteral("Warranty Start") },
                                                                { dtpWarrantyEnd, QStringLiteral("Warranty End") },
                                                                { dtpRetired, QStringLiteral("Date Retired") } };
    // Of the four dates only Date Acquired has a check for being left blank. An entry such as
    // 02/30/2024 fills the whole mask but names no day, and it stops here with the text the user
    // typed.
    for (const auto& [box, name] : dates)
        if (box->dateEntry() == controls::MaskEdBox::DateEntry::NoDate)
            return fail(QStringLiteral("%1 \"%2\" is not a valid date.").arg(name, box->Text()), ui::vbCritical, caption, box);
    // The checks guarded by this flag belong to a new posting: the RR number, the property number
    // already taken and the monthly figure of zero. An edit passes them by.
    const bool post = action == QLatin1String("POST");
    if (post && empty(txtCANum) && gRequireRRNumber)
        return fail(QStringLiteral("Please fill out RR number field."), ui::vbCritical, caption, nullptr);
    // A number the window proposed is drawn again at the save when taken meanwhile.
    if (post && !proposedNumberShown() && posting::propertyNumberTaken(*gConn, txtPropertyNum->text(), txtRecorNumber->text()))
        return fail(duplicatePropertyMessage(txtPropertyNum->text().trimmed()), ui::vbCritical, QStringLiteral("Validation"),
                    nullptr);
    // The numbers as the register keeps them: the cost in "0.00" form, the
    // salvage value an amount, the life in years (its months must count in
    // 16 bits); what a box cannot take is refused, naming the box.
    const auto cost = ui::numberIn(txtUnitCost->text(), QStringLiteral("Unit Cost"), ui::costRule(), txtUnitCost, caption);
    // An empty result means the box was refused. The caption and the box were handed to
    // ui::numberIn for that message, so none is added here.
    if (!cost)
        return false;
    // The rule is a local copy: tightening its handling of excess decimals here leaves the other
    // users of ui::amountRule unaffected.
    ui::NumberRule salvageRule = ui::amountRule();
    salvageRule.excess = db::Currency::Excess::Refuse; // more than four decimals refused, never rounded
    const auto salvage = ui::numberIn(txtSalval->text(), QStringLiteral("Salvage Value"), salvageRule, txtSalval, caption);
    if (!salvage)
        return false;
    // The retired amount is an amount as costs are (never negative, two
    // decimals, within the column).
    if (!ui::numberIn(txtRetiredAmt->text(), QStringLiteral("Retired Amount"), ui::costRule(), txtRetiredAmt, caption))
        return false;
    // The highest life is 2730 years because 2730 x 12 = 32760 months still fits a signed 16-bit
    // number, whose limit is 32767, while 2731 x 12 = 32772 does not.
    ui::NumberRule lifeRule = ui::fractionRule();
    lifeRule.maximum = db::Currency::fromWhole(2730);
    const auto life = ui::numberIn(txtLife->text(), QStringLiteral("Life Span"), lifeRule, txtLife, caption);
    if (!life)
        return false;
    // Everything below concerns depreciation only. The return stands after the number checks on
    // purpose: a non-depreciable unit must still have a readable cost, salvage value, retired
    // amount and life.
    if (IsNonDepreciable)
        return true;
    // This test comes before the call to posting::monthlyFigure, which therefore never receives a
    // life of zero from here.
    if (*life == db::Currency()) // "0", "0.0" and "0.00" alike
        return fail(QStringLiteral("Life Span is INVALID"), ui::vbInformation, caption, nullptr);
    if (*cost < *salvage)
        return fail(QStringLiteral("Invalid Salvage Value. It must be lesser than Unit Cost."), ui::vbExclamation,
                    std::nullopt, nullptr);
    // A depreciable unit posted with a month of nothing would never
    // depreciate. (An edit of a posted asset keeps the figures it has.)
    if (post && posting::monthlyFigure(*cost, *salvage, *life) == db::Currency())
        return fail(QStringLiteral("The monthly depreciation of this unit would be 0.00 (Unit Cost %1, Salvage Value %2, "
                                   "Life Span %3 years). Please correct the Unit Cost, the Salvage Value or the Life Span.")
                        .arg(ui::moneyText(*cost), ui::moneyText(*salvage), life->toPlainString()),
                    ui::vbExclamation, caption, txtSalval);
    return true;
}

// Used both by the check before the save and by the handler for a duplicate found during the save,
// so the user reads the same text whichever of them finds it.
QString frmAssetManagerLookUp::duplicatePropertyMessage(const QString& number)
{
    return QStringLiteral("Property Number : ") + number + QStringLiteral(" already exist.") + QStringLiteral("\n\n") +
           QStringLiteral("Please update property tag sequence at Account Code Build File / Contact IT Department.");
}

// Copies the window into one AssetEntry without changing any box. Most values go over as the text
// that was typed, so ValidateBeforePost must have accepted them first. cmdPost_Click calls it anew
// on each attempt, because a retry may have cleared the record number in between.
posting::AssetEntry frmAssetManagerLookUp::entryValues() const
{
    posting::AssetEntry e;
    e.mode = action;
    // Manual posting applies to new units only; with any other action the global setting is
    // ignored.
    e.manual = action == QLatin1String("POST") && gManualPosting;
    e.nonDepreciable = IsNonDepreciable;
    // A new posting takes the number from the box, which may be empty when the number is still to
    // be drawn. Otherwise the number of the asset the window was opened for is used, whatever the
    // box shows.
    e.recordNumber = action == QLatin1String("POST") ? txtRecorNumber->text() : RecordNumber;
    // The version read by LoadAssetForEdit travels with the entry, so that a save can tell whether
    // the row was changed by someone else since it was loaded.
    e.version = m_loadedVersion;
    // A new number may be drawn only in place of one the window itself proposed. A number the user
    // typed gets no such function, so a clash is reported and not silently replaced. The function
    // captures this window, so the entry must not outlive it.
    if (action == QLatin1String("POST") && proposedNumberShown())
        e.redrawPropertyNumber = [this] { return drawPropertyNumber(); };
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
    // Filled only when renumbering is allowed. cmdPost_Click compares it with the property number
    // after the save to decide whether the change is logged.
    if (m_mayRenumber)
        e.renumberedFrom = PropertyNumber;
    e.retired = chkRetired->isChecked();
    // The date is sent whether or not the retired box is ticked. LoadAssetForEdit puts 01/01/1900
    // in this box when the asset has no retirement date.
    e.retiredDate = dtpRetired->Text();
    // As ValidateBeforePost read it ("1,250.50" is 1250.5; blank none).
    if (const auto v = ui::readNumber(txtRetiredAmt->text(), ui::costRule()).value; v && !txtRetiredAmt->text().trimmed().isEmpty())
        e.retiredAmount = v->toPlainString();
    else
        e.retiredAmount = txtRetiredAmt->text();
    e.dateAcquired = dtpDateAcquired->Text();
    e.warrantyStart = dtpWarrantyStart->Text();
    e.warrantyEnd = dtpWarrantyEnd->Text();
    e.employeeCode = gEmployeeCode;
    e.transDate = vb::CDate(gServerDate2);
    return e;
}

// Reads the boxes afresh and opens no transaction of its own, so the update belongs to whatever
// transaction the caller has open.
void frmAssetManagerLookUp::PostMaster() { posting::updateMasterQuantities(*gConn, entryValues()); }

// Asks, validates, saves inside a transaction that may be run again, and only then reports. A
// refusal or failure before the commit leaves the window open with what was typed, except when
// another workstation has already posted the unit, where the entry is closed.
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
    // Filled inside the transaction but shown only after the commit, because until then the new
    // property number can still be rolled back.
    QString redrawn;
    // A return inside the lambda leaves only the lambda. This flag tells the code after it whether
    // the unit was saved or refused.
    bool committed = false;
    try {
        // Run again, a few times, when another workstation's save met this one.
        int attempt = 0;
        // The whole lambda is repeated on a retry, so the transaction, the depreciation and the
        // entry must all be made inside it. An entry built outside would carry the record number
        // of the failed attempt.
        db::retrying(*gConn, [&] {
            // The counter is 0 on the first run, so the box is kept; on the second run it is 1 and
            // the number left by the undone attempt is dropped.
            if (manual && attempt++ > 0)
                txtRecorNumber->clear(); // a unit typed in takes its record number anew
            db::Transaction tx(*gConn);
            // A unit whose depreciation cannot be computed is not posted.
            if (const QString refused = refreshDepreciation(); !refused.isEmpty()) {
                // The rollback comes before the message box, which waits for the user. A
                // transaction left open that long would keep its locks against other workstations.
                // The handlers below follow the same order.
                tx.rollback();
                ui::MsgBox(refused, ui::vbCritical);
                return;
            }
            // Read after refreshDepreciation, so that whatever it changes in the boxes is part of
            // what is saved.
            posting::AssetEntry e = entryValues();
            try {
                // The number the unit got, when the proposed one was taken meanwhile.
                const auto told = [&] {
                    if (e.redrawnFrom.isEmpty())
                        return;
                    // The box must show the number that was really saved, since afterPost takes
                    // the number for its log entry from there.
                    txtPropertyNum->setText(e.propertyNumber);
                    redrawn = QStringLiteral("The property number %1 was taken by another workstation meanwhile; the unit was "
                                             "saved with property number %2.")
                                  .arg(e.redrawnFrom, e.propertyNumber);
                };
                // The entry is updated by the save, and the functions passed in read the results
                // from it: one shows the record number and advances the series of the account, the
                // other shows a redrawn property number and stores the images. Both belong to the
                // work before the commit, so an exception in them ends the attempt without one.
                posting::postAsset(
                    *gConn, e,
                    [&] {
                        txtRecorNumber->setText(e.recordNumber);
                        clsAssetManager am;
                        am.IncDecreSeries(QStringLiteral("I"), txtAccountID->text());
                    },
                    [&] {
                        told();
                        if (gEnableAssetImages)
                            SaveAssetImages();
                    });
            } catch (const posting::DuplicatePropertyNumber& dup) {
                // ValidateBeforePost has already looked for duplicates, but another workstation
                // can take the number between that check and this save.
                tx.rollback();
                ui::MsgBox(duplicatePropertyMessage(dup.propertyNumber), ui::vbCritical, QStringLiteral("Validation"));
                return;
            } catch (const docversion::ChangedElsewhere& changed) {
                // Another officer saved the unit first: nothing of this edit is
                // kept, and the window keeps what was typed.
                tx.rollback();
                ui::MsgBox(QString::fromUtf8(changed.what()), ui::vbExclamation, QStringLiteral("Validation"));
                return;
            } catch (const posting::AlreadyPosted& done) {
                // Another workstation acknowledged the unit first: its posting stands.
                tx.rollback();
                ui::MsgBox(done.message, ui::vbExclamation, QStringLiteral("Validation"));
                // The unit has no business left in this window, so the entry is cleared as after a
                // save. The committed flag stays false, which keeps the message about a successful
                // save from appearing.
                closeAfterPost();
                return;
            }
            // Both numbers are trimmed before they are compared, so "A-1 " against "A-1" is no
            // change and is not logged.
            if (!e.renumberedFrom.trimmed().isEmpty() && e.renumberedFrom.trimmed() != e.propertyNumber.trimmed())
                SaveUserLog(QStringLiteral("Changed Property Number : %1 to %2 (record %3)")
                                .arg(e.renumberedFrom.trimmed(), e.propertyNumber.trimmed(), e.recordNumber.trimmed()));
            // The function given to commit is for a connection lost during the commit: it asks the
            // database whether the save went through. A new posting is recognised by its record
            // number together with its property number.
            if (e.mode == QLatin1String("POST"))
                tx.commit([&e](db::Connection& c) { return posting::postingSaved(c, e.recordNumber, e.propertyNumber); });
            else if (e.mode == QLatin1String("EDIT"))
                tx.commit([&e](db::Connection& c) {
                    // An edited row existed before the save, so finding it proves nothing; its
                    // version is what shows whether this edit was stored.
                    return docversion::saved(c, docversion::kRegisterRow, e.recordNumber, e.version);
                });
            else
                tx.commit();
            committed = true;
        });
        // The refusal has already been explained inside the lambda, so there is nothing more to
        // say.
        if (!committed)
            return;
    } catch (const db::OutcomeError& e) {
        // The connection went during the commit: the database was asked
        // what became of the posting, and the user is told that alone.
        ui::showFailure(e, QStringLiteral("%1"), ui::vbExclamation);
        // Only when the posting is known not to be saved is the record number given up. With any
        // other outcome the row may exist, and the number stays on screen so that it can be looked
        // up.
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
        // Handlers are tried from the top, so this one receives only what the more specific ones
        // above did not take.
        ui::MsgBox(unsaved + ui::failureText(e), ui::vbExclamation);
        if (manual)
            txtRecorNumber->clear();
        return;
    }
    if (!redrawn.isEmpty())
        ui::MsgBox(redrawn, ui::vbInformation);
    // Called outside the try block, so that a failure after the commit is never reported as data
    // that was not saved.
    afterPost(manual);
}

// The posting is committed: a failure from here on does not undo it.
void frmAssetManagerLookUp::afterPost(bool manual)
{
    // A failing message or log entry is reported with wording that says the item is saved, and the
    // window is then closed as usual.
    try {
        ui::MsgBox(QStringLiteral("Item ") + txtItemIDDesc->text() + QStringLiteral(" is successfully Saved."),
                   ui::vbInformation);
        SaveUserLog(QStringLiteral("Saved/Edited Asset Details : ") + txtPropertyNum->text() + QStringLiteral("-") +
                    txtItemIDDesc->text());
        // On Yes the other boxes keep their contents for the next unit, and the return skips
        // closeAfterPost, which would empty them.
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

// Ends the entry of one unit, both after a save and when another workstation had already posted
// it. An edit closes the window, and so does manual posting; an ordinary posting goes back to the
// list of delivered items for the next unit.
void frmAssetManagerLookUp::closeAfterPost()
{
    try {
        ClearEntryFields();
        setTab(TabEntry, false, false);
        setTab(TabDelivered, true, true);
        if (action != QLatin1String("EDIT")) {
            // The result is ignored: if no number can be proposed the box stays as it was, and
            // cmdSave_Click checks the number again in any case.
            ProposeNextMRNumber();
            tabAcct->setCurrentIndex(TabDelivered);
            if (gManualPosting) {
                Unload();
            } else if (action == QLatin1String("POST")) {
                // The emptied list of received units is read again as the
                // opening reads it: the next unit is there to double-click,
                // whether or not the search by receiving report is shown.
                InitItemGrid();
                LoadReceivedItems(QStringLiteral("0"));
                gridItem->setFocus();
            }
        } else {
            Unload();
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbExclamation);
    }
}

// Looks the asset up by property number and record number together and copies the row into the
// boxes. It returns false after telling the user, either when no row is found or when something
// fails; in the second case the boxes filled up to that point keep their new contents.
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
        // A missing date leaves the box untouched, since a masked box shows its own empty form and
        // needs no text for it.
        auto date = [&rs](controls::MaskEdBox* box, const char* name) {
            const QString d = vb::MdyText(rs.field(QString::fromLatin1(name)).toDate());
            if (!d.isEmpty())
                box->setText(d);
        };
        txtRecorNumber->setText(RecordNumber);
        // Must come from the same row as the values shown. It is the state this edit starts from,
        // and entryValues sends it back with the save.
        m_loadedVersion = rs.field(QStringLiteral("RowVersion")).toLongLong();
        txtCANum->setText(text("CANum"));
        txtPONum->setText(text("PONum"));
        txtRIVNum->setText(text("RIVNum"));
        txtItemID->setText(text("ItemID"));
        txtItemIDDesc->setText(text("Item"));
        txtPropertyNum->setText(text("PropNum"));
        txtDeptID->setText(text("DeptID"));
        txtDeptIDDesc->setText(text("Description"));
        // The department typed as text stands in only when that setting is on and the description
        // that was read is empty.
        if (gUseTextDepartment && txtDeptIDDesc->text().isEmpty())
            txtDeptIDDesc->setText(text("TextDepartment"));
        txtEmpID->setText(text("EmpID"));
        txtEmpIDDesc->setText(text("empName"));
        date(dtpDateAcquired, "DateAcquired");
        date(dtpWarrantyStart, "WarrantyStart");
        date(dtpWarrantyEnd, "WarrantyEnd");
        // The money format over the stored amount; a blank cost is a type mismatch.
        try {
            // The stored text is parsed before it is formatted, so a cost that is no amount stops
            // the load here and does not appear as a figure.
            txtUnitCost->setText(ui::moneyText(db::Currency::parse(text("UnitCost"))));
        } catch (const db::AmountError&) {
            // The outer handler turns this into the load error message and a result of false.
            throw vb::VbError(vb::errTypeMismatch, QStringLiteral("Type mismatch"));
        }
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
        txtDRnum->setText(text("DRNum"));
        txtSalval->setText(plainNumber(rs.field(QStringLiteral("SalvageValue")), QStringLiteral("0.00")));
        txtSection->setText(text("SectionID"));
        txtSectDesc->setText(text("SectionDescription"));
        chkRetired->setChecked(rs.field(QStringLiteral("IsRetired")).toBool());
        const QString retired = vb::MdyText(rs.field(QStringLiteral("RetirementDate")).toDate());
        // Unlike the other dates, a missing retirement date is given a fixed value, so this box
        // always holds a complete date after a load.
        dtpRetired->setText(retired.isEmpty() ? QStringLiteral("01/01/1900") : retired);
        txtRetiredAmt->setText(plainNumber(rs.field(QStringLiteral("RetiredAmount")), QStringLiteral("0.00")));
        clsAssetManager am;
        // Must follow the filling of the account box, because the account decides the answer.
        // ValidateBeforePost later uses the flag to skip the depreciation checks.
        IsNonDepreciable = am.CheckNonDepreciable(txtAccountID->text());
        return true;
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("Load asset info error. ") + ui::failureText(e), ui::vbCritical);
        return false;
    }
}
