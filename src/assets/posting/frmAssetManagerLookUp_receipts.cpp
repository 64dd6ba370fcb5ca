// Property acknowledgement: memorandum receipts and printing. The receipt
// number, saving and reprinting a receipt, the property tag and the
// depreciation ledger.
#include "assets/posting/frmAssetManagerLookUp.h"

#include "assets/posting/posting_data.h"
#include "assets/posting/receipt_data.h"
#include "controls/checklistview.h"
#include "controls/cpvbutton.h"
#include "controls/dtpicker.h"
#include "controls/maskedbox.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "foundation/propertytag.h"
#include "reporting/report.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/vb.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTime>

// The number is only a suggestion: another workstation may be shown the same one, so cmdSave_Click
// checks it again. When none can be had, or the database fails, the box keeps its contents and no
// message appears; the caller learns it from the result alone.
bool frmAssetManagerLookUp::ProposeNextMRNumber()
{
    try {
        const std::optional<qint64> next = posting::proposeReceiptNumber(*gConn);
        if (!next)
            return false;
        txtPARNum->setText(QString::number(*next));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool frmAssetManagerLookUp::MRNumberExists(const QString& number)
{
    return posting::receiptNumberExists(*gConn, number);
}

// Each line of the list is itself a record number. The order of the list is kept, and an empty
// list gives an empty result, which cmdSave_Click refuses before it saves.
QStringList frmAssetManagerLookUp::selectedRecordNumbers() const
{
    QStringList records;
    for (int i = 0; i < lbSelectedItems->count(); ++i)
        records << lbSelectedItems->item(i)->text();
    return records;
}

// The values are matched to ReceiptValues by position, so their order here must follow its
// members. Saved and temporary receipts both take their values from this method.
posting::ReceiptValues frmAssetManagerLookUp::receiptValues() const
{
    return { vb::CDate(gServerDate).toString(QStringLiteral("MM/dd/yyyy")), txtRecipientID->text(), txtReason->text(),
             gEmployeeCode };
}

// Leaves txtPARNum alone on purpose: cmdSave_Click calls this after a save and still reads the
// receipt number from that box for printing.
void frmAssetManagerLookUp::ClearPrintingTab()
{
    const QDate today = vb::CDate(gServerDate2);
    // When the server date cannot be read, the picker keeps the date it has.
    if (today.isValid())
        dtPARDate->setValue(today);
    txtRecipientID->clear();
    txtRecipient->clear();
    txtReason->clear();
    lvwPosted->Clear();
    for (QLineEdit* e : { txtItemNAme, txtPostedRRnum, txtPEmpID, txtPDeptID, txtPEmpName, txtPDEptName })
        e->clear();
    cmdReprint->setText(QStringLiteral("Print"));
    cmdSave->setEnabled(true);
    chkPostedItems->setChecked(false);
    lbSelectedItems->clear();
}

void frmAssetManagerLookUp::cmdReset_Click() { ClearPrintingTab(); }

// Checks the boxes, the number and the selection, saves the receipt in one transaction, then logs,
// clears and prints. A failure before the commit leaves the boxes filled, so the user can press
// Save again.
void frmAssetManagerLookUp::cmdSave_Click()
{
    if (txtPARNum->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("MR Number field is blank."), ui::vbInformation);
        return;
    }
    if (txtRecipientID->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Accountable employee field is blank."), ui::vbInformation);
        return;
    }
    // Trimmed once, so that the check, the save and the question asked after a lost connection all
    // use the same number.
    const QString number = txtPARNum->text().trimmed();
    try {
        if (MRNumberExists(number)) {
            // Taken by another receipt meanwhile: the next free number is
            // proposed, so the next Save can go through.
            ui::MsgBox(QStringLiteral("MR Number already exists!"), ui::vbInformation);
            ProposeNextMRNumber();
            return;
        }
        if (lbSelectedItems->count() == 0) {
            ui::MsgBox(QStringLiteral("No Selected Item/s!"), ui::vbInformation);
            return;
        }
        // The check above ran outside this transaction, so the number can still be taken in
        // between. In that case ReceiptNumberTaken arrives and is answered in the same way, with a
        // fresh proposal.
        db::Transaction tx(*gConn);
        // Kept in a local list because the function given to commit needs exactly the units that
        // were saved.
        const QStringList units = selectedRecordNumbers();
        posting::saveReceipt(*gConn, number, units, receiptValues());
        // If the connection goes during the commit, this function asks whether the receipt with
        // these units is in the database.
        tx.commit([&](db::Connection& c) { return posting::receiptSaved(c, number, units); });
    } catch (const posting::ReceiptNumberTaken&) {
        ui::MsgBox(QStringLiteral("MR Number already exists!"), ui::vbInformation);
        ProposeNextMRNumber();
        return;
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1. Error Saving Property Acknowledgement Receipt"), ui::vbCritical);
        return;
    }
    const QString saved = QStringLiteral("Memorandum receipt number ") + txtPARNum->text() +
                          QStringLiteral(" is successfully posted.");
    ui::MsgBox(saved, ui::vbInformation);
    // The receipt is committed by now, so a failure in the log or the printing gets its own
    // message saying that it is saved.
    try {
        SaveUserLog(QStringLiteral("Memorandum receipt number ") + number + QStringLiteral(" is successfully posted.(") +
                    action + QStringLiteral(")"));
        ClearPrintingTab();
        PrintMemoReceipt(QString(), txtPARNum->text());
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("Memorandum receipt number ") + number +
                       QStringLiteral(" is saved, but the steps after the save failed: ") + ui::failureText(e),
                   ui::vbExclamation);
    }
    // Runs even when printing failed, because the number is used up either way. It must stay after
    // PrintMemoReceipt, since it overwrites the box the printed number is read from.
    ProposeNextMRNumber();
}

// The report takes its parameters by position, so the two empty values must stay in place. After a
// save the receiving number is empty and the receipt number alone names the receipt; a reprint
// passes both from the ticked row.
void frmAssetManagerLookUp::PrintMemoReceipt(const QString& receivingNumber, const QString& receiptNumber)
{
    OutputReport(QStringLiteral("MR.rpt"),
                 { gCompanyName.toUpper(), gHospAddress, QString(), QString(), receivingNumber,
                   txtDeptID->text().trimmed(), receiptNumber, txtEmpID->text().trimmed() },
                 { QStringLiteral("Property Acknowledgement Receipt.") });
}

void frmAssetManagerLookUp::PrintUnsavedMemoReceipt()
{
    if (txtRecipientID->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Accountable employee field is blank."), ui::vbInformation);
        return;
    }
    // The rows live only inside this transaction: the report is rendered
    // from them, then they are rolled back, so no other workstation sees them
    // and nothing is left behind by a failure.
    try {
        db::Transaction tx(*gConn);
        // The mark is made from minutes and seconds: at 14:05:09 it is "TEMP0509". The same text
        // is written with the rows and handed to the report as the receipt number, which is how
        // the report finds them.
        const QString temp = QStringLiteral("TEMP") + QTime::currentTime().toString(QStringLiteral("mmss"));
        const QString caNum = posting::writeTemporaryReceipt(*gConn, temp, selectedRecordNumbers(), receiptValues());
        const QString path = gReportsPath + QStringLiteral("\\MR.rpt");
        const ReportParameters values{ gCompanyName.toUpper(), gHospAddress, QString(), QString(), caNum,
                                       txtDeptID->text().trimmed(), temp, txtEmpID->text().trimmed() };
        if (gUseExternalViewer) {
            OpenInViewerComponent(path, values);
            tx.rollback();
            return;
        }
        OpenMainReport(path, values);
        // The returned document is not used. The call is there to have the report rendered while
        // the temporary rows still exist, because the rollback that follows removes them.
        if (gReportLoaded && gReport)
            gReport->document();
        tx.rollback();
    } catch (const std::exception& e) {
        ui::MsgBox(ui::failureText(e) + QStringLiteral(". Error Printing Acknowledgement Receipt"),
                   ui::vbCritical);
        return;
    }
    // Shown after the rollback, so that the transaction does not stay open for as long as the user
    // looks at the preview.
    if (gReportLoaded)
        ShowReport(false, QStringLiteral("Property Acknowledgement Receipt."), false);
}

// The tick on posted items chooses the source: without it the current selection is printed as an
// unsaved receipt, with it a receipt already stored is printed again.
void frmAssetManagerLookUp::cmdReprint_Click()
{
    if (!chkPostedItems->isChecked()) {
        PrintUnsavedMemoReceipt();
        return;
    }
    QString receiving, receipt;
    bool any = false;
    // The loop does not stop at the first ticked row, so with rows 1 and 4 ticked the numbers of
    // row 4 are printed. With nothing ticked nothing is printed.
    for (int i = 0; i < lvwPosted->count(); ++i) {
        if (!lvwPosted->checked(i))
            continue;
        any = true;
        receiving = lvwPosted->SubItem(i, 2).trimmed();
        receipt = lvwPosted->SubItem(i, 10).trimmed();
    }
    if (any)
        PrintMemoReceipt(receiving, receipt);
}

// Gives the ledger and the property tag the same output settings; they differ in the caption and
// in whether output outside the program is allowed.
bool frmAssetManagerLookUp::printThrough(const QString& file, const ReportParameters& values, const QString& caption,
                                         bool outsideAllowed)
{
    ReportOutput how;
    how.caption = caption;
    how.showTree = true;
    how.outsideAllowed = outsideAllowed;
    return OutputReport(file, values, how);
}

void frmAssetManagerLookUp::cmdPrint_Click()
{
    ReportOutput how;
    how.caption = QStringLiteral("Property Tag");
    how.showTree = true;
    PrintPropertyTagReport({ txtItemID->text(), txtPropertyNum->text(), txtItemIDDesc->text(), txtDeptIDDesc->text(),
                             txtMajorIDDesc->text(), dtpDateAcquired->Text(), txtLocation->text(), txtSupplier->text(),
                             txtDeptID->text(), txtSerialCode->text() },
                           how);
}

void frmAssetManagerLookUp::btnPrintLedger_Click()
{
    // Read once, so that the report and the log entry name the same property number.
    const QString propNum = txtPropertyNum->text();
    try {
        printThrough(QStringLiteral("DepreciationLedger.rpt"),
                     { gCompanyName.toUpper(), gHospAddress.toUpper(), propNum },
                     QStringLiteral("Asset Depreciation History"), false);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
    SaveUserLog(QStringLiteral("Printed Ledger Report : ") + propNum);
}

// Joins the client name, the last five characters of the property number, the date acquired and
// the department padded to two widths. Month and day are written without leading zeros and the
// year with two digits, so 03/15/2024 becomes "31524".
QString frmAssetManagerLookUp::DetailedBarcodeText() const
{
    const QString propNum = txtPropertyNum->text();
    const QString dept = txtDeptID->text();
    const QString tail = ZeroPadded(dept.trimmed(), QStringLiteral("0000")) + ZeroPadded(dept, QStringLiteral("00"));
    const QString date = dtpDateAcquired->Text();
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    // With no digit in the box the date part is six zeros, and the property number part is padded
    // to five places.
    if (!date.contains(digit)) // the empty box, "__/__/____"
        return gClientName + ZeroPadded(propNum.right(5), QStringLiteral("00000")) + QStringLiteral("000000") + tail;
    const QDate acquired = vb::CDate(date);
    // A date that was only partly typed contains digits but cannot be converted, so no barcode is
    // built from it. cmdPrintPropTag_Click shows the error.
    if (!acquired.isValid())
        throw vb::VbError(vb::errTypeMismatch, QStringLiteral("Type mismatch"));
    return gClientName + propNum.right(5) + QString::number(acquired.month()) + QString::number(acquired.day()) +
           QString::number(acquired.year()).right(2) + tail;
}

void frmAssetManagerLookUp::cmdPrintPropTag_Click()
{
    try {
        // Built inside the try block because DetailedBarcodeText throws on a date it cannot read.
        const ReportParameters values{ gCompanyName.toUpper(), txtPropertyNum->text(), DetailedBarcodeText(),
                                       txtItemIDDesc->text(), txtDeptIDDesc->text(), txtMajorID->text(),
                                       dtpDateAcquired->Text(), txtSection->text(), txtSupplier->text() };
        printThrough(QStringLiteral("PrintPropertyNumber.rpt"), values, QStringLiteral("Depreciations Details"), true);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

// Shows the report that is already loaded and does not run it again; with none loaded the click
// does nothing.
void frmAssetManagerLookUp::cmdPrintPAR_Click()
{
    if (gReportLoaded)
        ShowReport(false, QStringLiteral("Property Acknowledgement Report, Semi-expendable and Non-expendable Property"),
                   false);
}
