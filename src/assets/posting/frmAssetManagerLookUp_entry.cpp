// Property acknowledgement: the entry fields. A received unit loaded into
// them, the look-ups beside them, the property number, the depreciation
// figures, and the keys and focus of the boxes.
#include "assets/posting/frmAssetManagerLookUp.h"

#include "assets/posting/acknowledgement_data.h"
#include "assets/posting/depreciation.h"
#include "assets/posting/frmAssetManagerLookUp_fields.h"
#include "assets/posting/posting_data.h"
#include "controls/flexgrid.h"
#include "controls/maskedbox.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "server/depreciation_units.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/vb.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>

using acknowledgement::plainNumber;
using acknowledgement::serverDateText;

namespace {

// A look-up's choice in its code and name boxes, both emptied when nothing
// was chosen; returns `chosen`.
bool showChoice(bool chosen, const clsAssetManager& am, QLineEdit* code, QLineEdit* name)
{
    // The look-up's result is read just when a choice was made. Otherwise both boxes are emptied
    // together, so that the code and the name change as a pair.
    code->setText(chosen ? am.Code : QString());
    name->setText(chosen ? am.Description : QString());
    return chosen;
}

} // namespace

// Fills the entry from the current row of gridItem: first the stored unit's fields from the
// database, then the item, account and major category from the grid's own cells. The unit query
// comes before the first box is written, so its failure reaches the caller with the entry
// unchanged; nothing is caught here.
void frmAssetManagerLookUp::LoadReceivedItem()
{
    const int row = gridItem->Row();
    // This cell is the key for the unit query. It also goes into txtRecorNumber at the end, where
    // the property number's series is looked up by it.
    const QString record = gridItem->TextMatrix(row, 1).trimmed();
    db::Recordset rs = posting::loadUnitDetails(*gConn, record, gUseIARWorkflow);
    // Each pass writes the same boxes, so of several rows the last one stays.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        txtCANum->setText(rs.text(QStringLiteral("CANum")));
        txtRIVNum->setText(rs.text(QStringLiteral("RIVNum")));
        txtPONum->setText(rs.text(QStringLiteral("PONum")));
        txtPropertyNum->setText(rs.text(QStringLiteral("propNum")));
        txtManufacturer->setText(rs.text(QStringLiteral("Manufacturer")));
        txtSpecification->setText(rs.text(QStringLiteral("Specification")));
        // The box is written just when the conversion gives a text. Otherwise it keeps the date
        // already in it, such as the log-on date that ClearEntryFields put there. The warranty end
        // and the acquisition date follow the same rule.
        if (const QString d = vb::MdyText(rs.field(QStringLiteral("WarrantyBDate")).toDate()); !d.isEmpty())
            dtpWarrantyStart->setText(d);
        if (const QString d = vb::MdyText(rs.field(QStringLiteral("WarrantyEDate")).toDate()); !d.isEmpty())
            dtpWarrantyEnd->setText(d);
        const QString emp = rs.text(QStringLiteral("EmployeeID"));
        txtEmpID->setText(emp);
        {
            // The stored ID stays in its box even when no employee is found; just the name is
            // emptied. An object carries the result of its search in its members, so each look-up
            // gets a new one and cannot show the result of another.
            clsAssetManager am;
            txtEmpIDDesc->setText(am.SearchEmp_byEmp(emp.trimmed()) ? am.Description : QString());
        }
        const QString dept = rs.text(QStringLiteral("DepartmentID"));
        txtDeptID->setText(dept);
        {
            clsAssetManager am;
            txtDeptIDDesc->setText(am.SearchDept_byDeptID(dept.trimmed()) ? am.Description : QString());
        }
        txtquantity->setText(QStringLiteral("1"));
        txtUnitCost->setText(ui::moneyText(rs.field(QStringLiteral("UnitCost")).toCurrency()));
        if (const QString d = vb::MdyText(rs.field(QStringLiteral("AcqDate")).toDate()); !d.isEmpty())
            dtpDateAcquired->setText(d);
        txtRemarks->setText(rs.text(QStringLiteral("Remarks")));
        txtKeyNum->setText(rs.text(QStringLiteral("KeyNum")));
        txtInvNum->setText(rs.text(QStringLiteral("IVNum")));
        txtDRnum->setText(rs.text(QStringLiteral("DRNum")));
        txtSuppID->setText(rs.text(QStringLiteral("supplierID")));
        txtSupplier->setText(rs.text(QStringLiteral("supplierName")));
        // Unlike the unit cost, which is shown as money, the salvage amount loses its trailing
        // zeros: 1000.0000 becomes 1000.
        txtSalval->setText(plainNumber(rs.text(QStringLiteral("SalvageValue"))));
    }
    txtItemID->setText(gridItem->TextMatrix(row, 4));
    txtItemIDDesc->setText(gridItem->TextMatrix(row, 3));
    txtAccountID->setText(gridItem->TextMatrix(row, 10));
    txtAccountIDDesc->setText(gridItem->TextMatrix(row, 11));
    {
        // Both answers depend on the account code, so they are read after the grid has filled its
        // box. IsNonDepreciable then decides whether ProposeSalvage and refreshDepreciation do
        // anything.
        clsAssetManager am;
        txtLife->setText(am.SearchLifeByAccount(txtAccountID->text()));
        IsNonDepreciable = am.CheckNonDepreciable(txtAccountID->text());
    }
    txtMajorID->setText(gridItem->TextMatrix(row, 8));
    txtMajorIDDesc->setText(gridItem->TextMatrix(row, 9));
    txtquantity->setText(QStringLiteral("1"));
    txtRecorNumber->setText(gridItem->TextMatrix(row, 1));
}

// Called from boxLeft when the focus leaves the receiving number, and without effect unless
// gRequireRRNumber is set. A number that is not stored yet passes silently. For a stored one the
// user chooses between emptying the entry and taking over that receiving's details.
void frmAssetManagerLookUp::txtCANum_Validate()
{
    if (!gRequireRRNumber)
        return;
    try {
        if (!posting::receivingReportExists(*gConn, txtCANum->text()))
            return;
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
        return;
    }
    const QString typed = txtCANum->text();
    const ui::MsgBoxResult answer =
        ui::MsgBox(QStringLiteral("Receiving Number ") + typed + QStringLiteral(" is already in the file.") +
                       QStringLiteral("\n\n") + QStringLiteral("You want to ADD a new item for this receiving number?"),
                   ui::vbQuestion | ui::vbYesNo, QStringLiteral("NOTIFICATION"));
    // No gives up the whole entry, and with it the rows of gridItem, since ClearEntryFields
    // empties that grid too.
    if (answer == ui::vbNo) {
        ClearEntryFields();
        return;
    }
    try {
        db::Recordset rs = posting::loadReceivingLines(*gConn, typed);
        // No box has been written at this point, so an empty result leaves the entry as the user
        // typed it.
        if (rs.recordCount() <= 0) {
            ui::MsgBox(QStringLiteral("There was a problem loading details of Receiving number: ") + typed +
                           QStringLiteral("."),
                       ui::vbCritical);
            return;
        }
        // Just the first line of the receiving is used; its further lines are not read here.
        rs.moveFirst();
        txtCANum->setText(rs.text(QStringLiteral("CANum")));
        txtPONum->setText(rs.text(QStringLiteral("PONum")));
        if (const QString d = vb::MdyText(rs.field(QStringLiteral("DateReceived")).toDate()); !d.isEmpty())
            dtpDateAcquired->setText(d);
        txtUnitCost->setText(plainNumber(rs.text(QStringLiteral("UnitCost"))));
        txtquantity->setText(QStringLiteral("1"));
        txtItemID->setText(rs.text(QStringLiteral("ItemID")));
        clsAssetManager am;
        // SearchItem gives the account and the major category as result codes 2 and 3, whereas
        // BrowseItemCode in cmdItem_Click gives them as 4 and 5. Replacing one call by the other
        // means changing these numbers too.
        if (am.SearchItem(txtItemID->text(), gUseInventoryMasters)) {
            txtItemIDDesc->setText(am.Description);
            txtAccountID->setText(am.ResultCode2());
            txtMajorID->setText(am.ResultCode3());
            clsAssetManager names;
            if (names.SearchAccount(txtAccountID->text()))
                txtAccountIDDesc->setText(names.Description);
            if (names.SearchMajorCategory(txtMajorID->text()))
                txtMajorIDDesc->setText(names.Description);
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
        return;
    }
    txtItemID->setFocus();
}

// Copies the item, account and major category of the current row without a query. The column
// numbers are the ones LoadReceivedItem uses: 4 and 3 for the item, 10 and 11 for the account, 8
// and 9 for the category. A change to the grid's columns has to be made in both methods. The life
// and the depreciation figures are not refreshed.
void frmAssetManagerLookUp::FillItemFromList()
{
    const int row = gridItem->Row();
    txtItemID->setText(gridItem->TextMatrix(row, 4));
    txtItemIDDesc->setText(gridItem->TextMatrix(row, 3));
    txtAccountID->setText(gridItem->TextMatrix(row, 10));
    txtAccountIDDesc->setText(gridItem->TextMatrix(row, 11));
    txtMajorID->setText(gridItem->TextMatrix(row, 8));
    txtMajorIDDesc->setText(gridItem->TextMatrix(row, 9));
    txtquantity->setText(QStringLiteral("1"));
}

// Runs the same query as LoadReceivedItem but leaves the property number, the dates, the remarks
// and the salvage amount alone. The department's name comes from the record itself, not from a
// look-up.
void frmAssetManagerLookUp::LoadReceivingDetails()
{
    const QString record = gridItem->TextMatrix(gridItem->Row(), 1).trimmed();
    try {
        db::Recordset rs = posting::loadUnitDetails(*gConn, record, gUseIARWorkflow);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            txtCANum->setText(rs.text(QStringLiteral("CANum")));
            txtRIVNum->setText(rs.text(QStringLiteral("RIVNum")));
            txtPONum->setText(rs.text(QStringLiteral("PONum")));
            txtManufacturer->setText(rs.text(QStringLiteral("Manufacturer")));
            txtSpecification->setText(rs.text(QStringLiteral("Specification")));
            txtEmpID->setText(rs.text(QStringLiteral("EmployeeID")));
            txtDeptID->setText(rs.text(QStringLiteral("DepartmentID")));
            txtDeptIDDesc->setText(rs.text(QStringLiteral("department")));
            txtUnitCost->setText(ui::moneyText(rs.field(QStringLiteral("UnitCost")).toCurrency()));
            txtInvNum->setText(rs.text(QStringLiteral("IVNum")));
            txtDRnum->setText(rs.text(QStringLiteral("DRNum")));
            txtSuppID->setText(rs.text(QStringLiteral("supplierID")));
            txtSupplier->setText(rs.text(QStringLiteral("supplierName")));
        }
    } catch (const std::exception& e) {
        // Boxes written before the failure keep their new values; nothing is put back.
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

void frmAssetManagerLookUp::ClearEntryFields()
{
    // Read once, so that the three date boxes get the same text.
    const QString today = serverDateText();
    txtCANum->clear();
    txtRIVNum->clear();
    txtPONum->clear();
    dtpWarrantyStart->setText(today);
    dtpWarrantyEnd->setText(today);
    txtDeptID->clear();
    txtDeptIDDesc->clear();
    txtUnitCost->setText(QStringLiteral("0.00"));
    dtpDateAcquired->setText(today);
    for (QLineEdit* e : { txtRemarks, txtKeyNum, txtItemID, txtItemIDDesc, txtAccountID, txtAccountIDDesc, txtMajorID,
                          txtMajorIDDesc, txtPropertyNum, txtquantity, txtEmpID, txtEmpIDDesc, txtInvNum })
        e->clear();
    Frame2->setEnabled(true);
    for (QLineEdit* e : { txtSupplier, txtPARNum, txtSection, txtSectDesc, txtLocation })
        e->clear();
    // Two rows remain in the emptied grid, so that row 1, which the Down key in txtSearch selects,
    // still exists.
    gridItem->Clear();
    gridItem->setRows(2);
}

// Looks the item up by the typed code and fills what follows from it. The order matters: the
// searches by account need the account box filled, and ComputeDepreciation comes after the cost,
// the life and IsNonDepreciable, because it works from them.
void frmAssetManagerLookUp::cmdItem_Click()
{
    clsAssetManager am;
    if (!am.BrowseItemCode(txtItemID->text().trimmed(), gUseInventoryMasters, QString(), false)) {
        for (QLineEdit* e : { txtItemID, txtItemIDDesc, txtAccountIDDesc, txtMajor, txtUnitCost, txtLife })
            e->clear();
        txtItemID->setFocus();
        return;
    }
    txtItemID->setText(am.Code);
    txtItemIDDesc->setText(am.Description);
    // The item brings the codes of its account and category but not their names. Separate objects
    // search for the names, because further result codes of am are still to be read below.
    txtAccountID->setText(am.ResultCode4());
    {
        clsAssetManager names;
        if (names.SearchAccount(txtAccountID->text()))
            txtAccountIDDesc->setText(names.Description);
    }
    txtMajorID->setText(am.ResultCode5());
    {
        clsAssetManager names;
        if (names.SearchMajorCategory(txtMajorID->text()))
            txtMajorIDDesc->setText(names.Description);
    }
    // The item's figure replaces the cost in the box, also one that was loaded with a received
    // unit.
    txtUnitCost->setText(plainNumber(am.ResultCode7()));
    {
        clsAssetManager life;
        txtLife->setText(life.SearchLifeByAccount(txtAccountID->text()));
    }
    // The manufacturer is looked up by the text of txtItemID, so this has to follow the line that
    // puts the chosen code there.
    txtManufacturer->setText(GetItemManufacturer());
    txtSpecification->setText(am.ResultCode3());
    {
        clsAssetManager flag;
        IsNonDepreciable = flag.CheckNonDepreciable(txtAccountID->text());
    }
    ComputeDepreciation(QString());
    txtEmpID->setFocus();
}

// A failure is shown and answered with an empty text, so that cmdItem_Click still fills the
// remaining boxes.
QString frmAssetManagerLookUp::GetItemManufacturer()
{
    try {
        return posting::itemManufacturer(*gConn, txtItemID->text());
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
        return {};
    }
}

void frmAssetManagerLookUp::cmdEmp_Click()
{
    clsAssetManager am;
    // The look-up runs before showChoice is entered, and am is passed by reference, so the choice
    // can be read there. After a cancelled look-up the emptied code box gets the focus back.
    if (showChoice(am.BrowseEmployee(txtEmpID->text().trimmed()), am, txtEmpID, txtEmpIDDesc))
        txtDeptID->setFocus();
    else
        txtEmpID->setFocus();
}

void frmAssetManagerLookUp::cmdDeptID_Click()
{
    clsAssetManager am;
    if (showChoice(am.BrowseDepartmentS(txtDeptID->text().trimmed(), gSetting16Value), am, txtDeptID, txtDeptIDDesc))
        txtSection->setFocus();
    else
        txtDeptID->setFocus();
}

// The look-up is given the code in the department box, so that box has to be filled before this
// one is used. A cancelled look-up leaves the focus where it is.
void frmAssetManagerLookUp::cmdSectId_Click()
{
    clsAssetManager am;
    if (showChoice(am.BrowseSection(txtSection->text().trimmed(), QStringLiteral("0"), txtDeptID->text().trimmed()), am,
                   txtSection, txtSectDesc))
        txtLocation->setFocus();
}

void frmAssetManagerLookUp::cmdSearchSupplier_Click()
{
    clsAssetManager am;
    showChoice(am.BrowseSupplier(QString(), gSettingQSF), am, txtSuppID, txtSupplier);
}

void frmAssetManagerLookUp::txtSupplier_Enter()
{
    if (txtSupplier->text().isEmpty())
        nextField();
    clsAssetManager am;
    // The typed text is a supplier's name, not a code; the code that belongs to the choice lands
    // in txtSuppID.
    if (showChoice(am.BrowseSupplier(txtSupplier->text(), gSettingQSF), am, txtSuppID, txtSupplier))
        nextField();
}

void frmAssetManagerLookUp::cmdRecipient_Click()
{
    clsAssetManager am;
    showChoice(am.BrowseEmployee(txtEmpID->text().trimmed()), am, txtRecipientID, txtRecipient);
}

void frmAssetManagerLookUp::cmdSearchPEmp_Click()
{
    clsAssetManager am;
    showChoice(am.BrowseEmployee(txtPEmpID->text().trimmed()), am, txtPEmpID, txtPEmpName);
}

void frmAssetManagerLookUp::cmdPSearchDEpt_Click()
{
    clsAssetManager am;
    showChoice(am.BrowseDepartmentS(txtPDeptID->text().trimmed(), gSetting16Value), am, txtPDeptID, txtPDEptName);
}

// Sets the life together with the account, from the second description of the chosen account. That
// makes three boxes, so showChoice, which fills two, is not used.
void frmAssetManagerLookUp::LookUpAccountCode()
{
    clsAssetManager am;
    if (am.BrowseAccountCode(txtAccountID->text().trimmed())) {
        txtAccountID->setText(am.Code);
        txtAccountIDDesc->setText(am.Description);
        txtLife->setText(am.Description2());
    } else {
        txtAccountID->clear();
        txtAccountIDDesc->clear();
        txtLife->clear();
    }
    nextField();
}

void frmAssetManagerLookUp::LookUpMajorCode()
{
    clsAssetManager am;
    showChoice(am.BrowseMajorCode(txtMajorID->text().trimmed()), am, txtMajorID, txtMajorIDDesc);
    nextField();
}

// acknowledgement: each is called from here and does its work once that
// part of the window is in place.
void frmAssetManagerLookUp::cmdGenerateProp_Click()
{
    try {
        // drawPropertyNumber asks for the series and the tag with the same arguments. A change to
        // how the number is made has to be carried over to it.
        const QString series = posting::propertySeriesOverride(*gConn, txtRecorNumber->text(), gYearlyPropertySeries);
        const QString title = QStringLiteral("GENERATE PROPERTY TAG");
        // For this client the account, the department and the date must be filled before a tag is
        // asked for. For the others it is left to GenerateItemTag whether it can do without them.
        if (gClientName == QLatin1String("TOLM")) {
            if (txtAccountID->text().isEmpty()) {
                ui::MsgBox(QStringLiteral("Account Code field is blank."), ui::vbInformation, title);
                return;
            }
            if (txtDeptID->text().isEmpty()) {
                ui::MsgBox(QStringLiteral("Department field is blank."), ui::vbInformation, title);
                return;
            }
        }
        const QString noDate = QStringLiteral("Unable to generate property tag. Date Purchased is blank.");
        // The mask shows an underscore for a digit not yet typed, so a text such as 12/__/____
        // counts as incomplete.
        const bool dateIncomplete = dtpDateAcquired->Text().contains(QLatin1Char('_'));
        if (dateIncomplete && gClientName == QLatin1String("TOLM")) {
            ui::MsgBox(noDate, ui::vbInformation, title);
            return;
        }
        clsAssetManager am;
        QString tag;
        try {
            // An exception while the date is incomplete is put down to the date and gets the
            // message about it. With a complete date it goes on to the outer catch, which shows
            // its own text.
            tag = am.GenerateItemTag(txtAccountID->text(), txtDeptID->text(), dtpDateAcquired->Text(), series,
                                     txtItemID->text());
        } catch (const std::exception&) {
            // A format with the year or month needs the date, for every client.
            if (!dateIncomplete)
                throw;
            ui::MsgBox(noDate, ui::vbInformation, title);
            return;
        }
        if (tag.isEmpty()) {
            ui::MsgBox(QStringLiteral("there was a problem generating a tag number. Please contact IRM/EDP."),
                       ui::vbInformation);
            return;
        }
        // withClientForm puts the account code into the middle of this client's number, and an
        // empty code would leave two dashes side by side.
        if (gClientName == QLatin1String("HALDU") && txtAccountID->text().isEmpty()) {
            ui::MsgBox(QStringLiteral("Account code is left blank."), ui::vbInformation);
            return;
        }
        txtPropertyNum->setText(withClientForm(tag));
        // Taken from the box and not from the tag, because proposedNumberShown compares with the
        // box, whose length limit can shorten what was set.
        m_proposedNumber = txtPropertyNum->text().trimmed();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

// Gives the tag back unchanged except for one client, whose numbers start with the year and the
// account code: year 2024, account 10605 and tag 0012 give 2024-10605-0012. The year is that of
// gServerDate2, not of the acquisition date.
QString frmAssetManagerLookUp::withClientForm(const QString& tag) const
{
    if (gClientName != QLatin1String("HALDU"))
        return tag;
    const QDate today = vb::CDate(gServerDate2);
    return QStringLiteral("%1").arg(today.year(), 4, 10, QChar('0')) + QLatin1Char('-') + txtAccountID->text() + QLatin1Char('-') +
           tag;
}

// True while the box still holds the number proposed last. The test for an empty proposal is
// needed because an empty box would otherwise match it before anything was proposed.
bool frmAssetManagerLookUp::proposedNumberShown() const
{
    return !m_proposedNumber.isEmpty() && txtPropertyNum->text().trimmed() == m_proposedNumber;
}

// Generates a number without writing to the window or showing a message; exceptions go to the
// caller. The empty tag is caught before withClientForm, which would otherwise turn it into a text
// that looks like a number, such as 2024-10605-.
QString frmAssetManagerLookUp::drawPropertyNumber() const
{
    const QString series = posting::propertySeriesOverride(*gConn, txtRecorNumber->text(), gYearlyPropertySeries);
    clsAssetManager am;
    const QString tag = am.GenerateItemTag(txtAccountID->text(), txtDeptID->text(), dtpDateAcquired->Text(), series, txtItemID->text());
    return tag.isEmpty() ? QString() : withClientForm(tag);
}

// The unit in the entry fields for the depreciation calculator: its
// account's terms, and what names it in a message.
depreciation::Unit frmAssetManagerLookUp::depreciationUnit() const
{
    depreciation::Unit u;
    u.terms = depreciation::accountTerms(*gConn, txtAccountID->text());
    u.account = txtAccountID->text().trimmed();
    u.propNum = txtPropertyNum->text().trimmed();
    return u;
}

// Proposes an amount just for a blank box, so that a typed or stored one is kept. A 0.00 in the
// box counts as filled.
void frmAssetManagerLookUp::ProposeSalvage()
{
    if (IsNonDepreciable || !txtSalval->text().trimmed().isEmpty())
        return;
    try {
        txtSalval->setText(posting::proposedSalvage(depreciation::accountTerms(*gConn, txtAccountID->text()), txtUnitCost->text()));
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

void frmAssetManagerLookUp::ComputeDepreciation(const QString&)
{
    if (const QString refused = refreshDepreciation(); !refused.isEmpty())
        ui::MsgBox(refused, ui::vbCritical);
}

// The depreciation fields refreshed from the entry fields; the message when
// they cannot be computed, else empty.
QString frmAssetManagerLookUp::refreshDepreciation()
{
    // The empty answer means no message, as after a success. The figures in the boxes stay as they
    // are.
    if (IsNonDepreciable)
        return {};
    // The boxes themselves are handed over, so that the results can be written straight into them.
    // They are given by position and have to follow the order of the struct's members.
    posting::DepreciationFields f{ txtLife, txtLifeMonths, txtDateFullyDepre, txtRemLifeMonths, txtSalval,
                                   txtMonthlyDep, txtAccumDepre, txtRemainingValue };
    try {
        // depreciationUnit is called inside the try because reading the account's terms can fail
        // as well.
        posting::computeDepreciation(f, depreciationUnit(), txtUnitCost->text(), dtpDateAcquired->Text(), gServerDate,
                                     gServerDate2);
    } catch (const std::exception& e) {
        return QStringLiteral("I cant display item depreciation details. (") + ui::failureText(e) +
               QStringLiteral(")");
    }
    return {};
}

namespace {

// Compares addresses: the control must be the very one in the list.
bool oneOf(const QWidget* w, std::initializer_list<const QWidget*> boxes)
{
    return std::find(boxes.begin(), boxes.end(), w) != boxes.end();
}

} // namespace

// The boxes lit light yellow while they have the focus.
bool frmAssetManagerLookUp::isHighlighted(const QWidget* w) const
{
    return oneOf(w, { txtSearch, txtMajorCode, txtItemID, txtEmpID, txtDeptID, txtSection, txtSupplier, txtCANum,
                      txtPONum, txtInvNum, txtDRnum, txtquantity, txtUnitCost, txtLocation });
}

// The boxes that take their letters in capitals.
bool frmAssetManagerLookUp::isUpperCase(const QWidget* w) const
{
    return oneOf(w, { txtSearch, txtMajorCode, txtRRSearcheptID, txtItemID, txtEmpID, txtDeptID, txtSection, txtCANum,
                      txtPONum, txtInvNum, txtDRnum, txtquantity, txtRemarks });
}

// The posted-items search boxes.
bool frmAssetManagerLookUp::isPostedSearch(const QWidget* w) const
{
    return oneOf(w, { txtItemNAme, txtPDeptID, txtPEmpID, txtPostedRRnum });
}

// Focus changes are acted on and then passed on to the box. A key press is held back just when
// boxKey says it is consumed.
bool frmAssetManagerLookUp::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return ui::Form::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (isHighlighted(w)) {
            ui::HighlightTextBox(w);
            ui::SelectAllText(w);
        }
        break;
    case QEvent::FocusOut:
        boxLeft(w, static_cast<QFocusEvent*>(event)->reason());
        break;
    case QEvent::KeyPress:
        if (boxKey(w, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
    return ui::Form::eventFilter(watched, event);
}

void frmAssetManagerLookUp::boxLeft(QWidget* w, Qt::FocusReason reason)
{
    // A popup, such as the box's context menu, borrows the focus. The box is still in use, so it
    // keeps its colour and nothing is checked.
    if (reason == Qt::PopupFocusReason)
        return;
    if (isHighlighted(w))
        ui::RestoreTextBoxColor(w);
    // When another window becomes active the colour is restored, but the entry is not treated as
    // left. Otherwise switching windows would recompute the figures or ask about the receiving
    // number.
    if (reason == Qt::ActiveWindowFocusReason)
        return;
    // Leaving the life or salvage box for another control recomputes the
    // figures. A box the entry takes along as it is put away (its tab hidden
    // after a post, with the focus still in the box) leaves nothing to
    // compute: the entry was emptied first.
    if (w == txtLife || w == txtSalval) {
        if (tabAcct->isTabVisible(TabEntry) && tabAcct->currentIndex() == TabEntry)
            ComputeDepreciation(QString());
    } else if (w == txtCANum)
        txtCANum_Validate();
}

// Enter: the box's look-up or search, else the next field.
void frmAssetManagerLookUp::boxEnter(QWidget* w)
{
    // In these four, Enter on an empty box skips the field, while Enter on a typed code opens the
    // look-up, which places the focus itself.
    if (w == txtItemID || w == txtEmpID || w == txtDeptID || w == txtSection) {
        if (static_cast<QLineEdit*>(w)->text().isEmpty())
            nextField();
        else if (w == txtItemID)
            cmdItem_Click();
        else if (w == txtEmpID)
            cmdEmp_Click();
        else if (w == txtDeptID)
            cmdDeptID_Click();
        else
            cmdSectId_Click();
    } else if (w == txtSupplier) {
        txtSupplier_Enter();
    } else if (w == txtRRSearcheptID) {
        cmdSearchRRDept_Click();
    } else if (w == txtMajorCode) {
        cmdMajor_Click();
    } else if (w == txtSearch) {
        LoadReceivedItems(QStringLiteral("0"));
    } else if (w == txtRemarks) {
        // The box selected next is the one that follows in the tab order set by limitEntryFields.
        // If that order changes, this branch and the one for txtLife have to change with it.
        nextField();
        txtLife->selectAll();
    } else if (w == txtLife) {
        nextField();
        txtSalval->selectAll();
    } else if (w == txtPropertyNum) {
        // nothing
    } else if (isPostedSearch(w)) {
        if (chkAutoSearch->isChecked())
            LoadPostedItems();
    } else {
        nextField();
    }
}

// True when the key is consumed.
bool frmAssetManagerLookUp::boxKey(QWidget* w, QKeyEvent* ke)
{
    if (ui::isEnterKey(ke->key())) {
        boxEnter(w);
        return true;
    }
    // The posted-items search runs at a key that types (a character or
    // Backspace), before the character is added; Shift, Tab, End and the
    // other keys that type nothing do not search again.
    const QString text = ke->text();
    // Backspace is named separately because its text is a control character, which isPrint
    // refuses.
    const bool types = !text.isEmpty() && (text.at(0).isPrint() || ke->key() == Qt::Key_Backspace);
    if (isPostedSearch(w) && chkAutoSearch->isChecked() && types)
        LoadPostedItems();
    if (w == txtSearch && ke->key() == Qt::Key_Down) {
        if (gridItem->isEnabled()) {
            gridItem->setRow(1);
            gridItem->setCol(3);
            gridItem->setFocus();
        }
        return true;
    }
    if (w == txtUnitCost) {
        // False lets the key through to the box. Backspace has a text of one character, so without
        // its own test the digit check below would swallow it.
        if (ke->key() == Qt::Key_Backspace || text.size() != 1)
            return false; // navigation keys
        const QChar c = text.at(0);
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // One decimal point at most: 125 still takes one, 12.5 does not take another.
        const bool point = c == QLatin1Char('.') && !txtUnitCost->text().contains(QLatin1Char('.'));
        return !digit && !point;
    }
    if (isUpperCase(w) && text.size() == 1 && text != text.toUpper()) {
        // The small letter is dropped and its capital sent as a new key press. That event comes
        // through this filter again, but its text already equals its upper case, so it goes on to
        // the box and is not sent a second time.
        QKeyEvent up(QEvent::KeyPress, ke->key(), ke->modifiers(), text.toUpper());
        QApplication::sendEvent(w, &up);
        return true;
    }
    return false;
}
