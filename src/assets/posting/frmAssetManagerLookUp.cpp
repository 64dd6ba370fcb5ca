#include "assets/posting/frmAssetManagerLookUp.h"

#include "assets/posting/acknowledgement_data.h"
#include "assets/posting/depreciation.h"
#include "server/depreciation_units.h"
#include "assets/posting/posting_data.h"
#include "assets/posting/receipt_data.h"
#include "foundation/mod_Report.h"
#include "reporting/report.h"
#include "assets/posting/register_data.h"
#include "foundation/mod_Global.h"
#include "controls/checklistview.h"
#include "controls/cpvbutton.h"
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "controls/maskedbox.h"
#include "db/currency.h"
#include "db/dberror.h"
#include "foundation/clsAssetManager.h"
#include "foundation/column_limits.h"
#include "foundation/cls_global.h"
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "foundation/propertytag.h"
#include "assets/posting/frmAssetImageViewer.h"
#include "assets/posting/frmIARAcknowledgement.h"
#include "assets/posting/image_data.h"
#include "ui/dialogs.h"
#include "lookups/frmCodeLookUp.h"
#include "ui/entry.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/named.h"
#include "ui/registry.h"
#include "ui/sendkeys.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kAppKey = QStringLiteral("RIDOVADEDU");
const QString kSection = QStringLiteral("ACKNOWLEDGEMENT");
const QString kAutoSearch = QStringLiteral("AUTOSEARCH");
const QString kCaption = QStringLiteral("Property Acknowledgement");

openers::Registrar opener(QStringLiteral("frmAssetManagerLookUp"), [](const QVariantMap& args) {
    frmAssetManagerLookUp& f = frmAssetManagerLookUp::instance();
    if (args.contains(QStringLiteral("action")))
        f.action = args.value(QStringLiteral("action")).toString();
    if (args.contains(QStringLiteral("PropertyNumber")))
        f.PropertyNumber = args.value(QStringLiteral("PropertyNumber")).toString();
    if (args.contains(QStringLiteral("RecordNumber")))
        f.RecordNumber = args.value(QStringLiteral("RecordNumber")).toString();
    if (f.isVisible())
        f.Unload();
    // Modal unless the caller asks otherwise (the memorandum receipt's Close).
    if (args.value(openers::kModal, true).toBool())
        f.showModal();
    else
        f.showModeless(openers::mdiArea());
}, [](const QVariantMap&) {
    // The acknowledgement's code, or the manual posting's for a manual add.
    if (openers::holdsAccessCode(QStringLiteral("21")) || (gManualPosting && openers::holdsAccessCode(QStringLiteral("14"))))
        return true;
    openers::refuseAccess(kCaption);
    return false;
});

QString activeText(const db::Field& f) { return f.toBool() ? QStringLiteral("1") : QStringLiteral("0"); }
QString statusText(const db::Field& f) { return f.toBool() ? QStringLiteral("POSTED") : QStringLiteral("PENDING"); }

// The received-items grid, one declaration for both modes' headings.
QList<controls::GridColumn> receivedColumns(bool transfers)
{
    using G = controls::FlexGrid;
    return {
        { {}, QStringLiteral(" "), 0, G::flexAlignCenterCenter },
        { QStringLiteral("RecordNumber"), QStringLiteral("Record No. "), 0, G::flexAlignCenterCenter },
        { QStringLiteral("CANum"), transfers ? QStringLiteral("Transfer Num ") : QStringLiteral("RR Number "), 1700,
          G::flexAlignLeftCenter },
        { QStringLiteral("item"), QStringLiteral("Received Item Name"), 5000, G::flexAlignLeftCenter },
        { QStringLiteral("ItemID"), QStringLiteral("Item Code "), 0, G::flexAlignLeftCenter },
        { QStringLiteral("UomID"), QStringLiteral("UomID "), 0, G::flexAlignLeftCenter },
        { QStringLiteral("UnitofMeasure"), QStringLiteral("UOM "), 0, G::flexAlignLeftCenter },
        { QStringLiteral("Quantity"), QStringLiteral("Quantity "), 0, G::flexAlignCenterCenter },
        { QStringLiteral("MajorCode"), QStringLiteral("Dept Code"), 0, G::flexAlignCenterCenter },
        { QStringLiteral("Major"), QStringLiteral("Dept. "), 0, G::flexAlignLeftCenter },
        { QStringLiteral("acctcode"), QStringLiteral("AccountCode "), 0, G::flexAlignLeftCenter },
        { QStringLiteral("Account"), QStringLiteral("Account Name "), 0, G::flexAlignLeftCenter },
        { QStringLiteral("MinorCode"), QStringLiteral("Minor Category "), 0, G::flexAlignLeftCenter },
        { QStringLiteral("SpecCode"), QStringLiteral("Specification"), 0, G::flexAlignLeftCenter },
        { QStringLiteral("Active"), QStringLiteral("Active"), 0, G::flexAlignLeftCenter, activeText },
        { QStringLiteral("IsPosted"), QStringLiteral("Status"), 3000, G::flexAlignLeftCenter, statusText },
    };
}

// The posted-items list: heading, width in twips and the field each column shows.
struct PostedColumn {
    const char* heading;
    double width;
    const char* field;
};
const PostedColumn kPostedColumns[] = {
    { "", 500, nullptr },
    { "Tag", 0, "RecordNumber" },
    { "RR Number", 1500, "CANum" },
    { "Item Name", 3000, "item" },
    { "Serial Number", 1500, "PropSerial" },
    { "DeptID", 1500, "DeptId" },
    { "DeptName", 3000, "department" },
    { "AcctCode", 0, "acctcode" },
    { "Employee ID", 1500, "EmpID" },
    { "Employee Name", 3000, "employeename" },
    { "Acknowledgement#", 0, "MRNum" },
    { "Item Code", 0, "ItemID" },
};

QString serverDateText()
{
    const QDate d = vb::CDate(gServerDate2);
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// A date column as the date boxes show it; empty for NULL.
QString dateText(const db::Field& f)
{
    const QDate d = f.toDate();
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// A stored amount as the program writes a number: without trailing zeros,
// whichever engine read it ("1000.0000" and "1000" both give "1000"). Text
// that is not a number stays as it is.
QString plainNumber(const QString& stored)
{
    const QString t = stored.trimmed();
    if (t.isEmpty() || !vb::IsNumeric(t))
        return stored;
    try {
        return db::Currency::parse(t).toPlainString();
    } catch (const db::AmountError&) {
        return stored;
    }
}

QLineEdit* box(QLineEdit*& member, const char* name, QWidget* parent, int width = 0)
{
    member = ui::named<QLineEdit>(parent, name);
    if (width > 0)
        member->setFixedWidth(width);
    return member;
}

QLabel* labelFor(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    return l;
}

} // namespace

frmAssetManagerLookUp::frmAssetManagerLookUp(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmAssetManagerLookUp"));
    setCaption(kCaption);
    ui::EntryBehaviour::install(this, ui::EntryBehaviour::ApostropheToBacktick);

    // The hidden menu; its visible items' shortcuts work from anywhere in the window.
    mnu = new QMenu(QStringLiteral("Menu"), this);
    mnu->setObjectName(QStringLiteral("mnu"));
    mnu->menuAction()->setVisible(false);
    auto item = [this](QAction*& member, const char* name, const QString& text, const QKeySequence& key) {
        member = mnu->addAction(text);
        member->setObjectName(QLatin1String(name));
        member->setShortcut(key);
        member->setShortcutContext(Qt::WindowShortcut);
        addAction(member);
    };
    item(mnu_accessory, "mnu_accessory", QStringLiteral("Accessory"), QKeySequence(Qt::CTRL | Qt::Key_C));
    item(mnu_tag, "mnu_tag", QStringLiteral("Print Tag"), QKeySequence(Qt::CTRL | Qt::Key_P));
    item(mnu_save, "mnu_save", QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    item(mnuView, "mnuView", QStringLiteral("View Images"), QKeySequence());
    connect(mnu_accessory, &QAction::triggered, this, [this] { mnu_accessory_Click(); });
    connect(mnu_tag, &QAction::triggered, this, [this] { cmdPrint_Click(); });
    connect(mnu_save, &QAction::triggered, this, [this] { cmdPost_Click(); });
    connect(mnuView, &QAction::triggered, this, [this] { mnuView_Click(); });

    buildLayout();
}

// ---- layout -----------------------------------------------------------------------------

// Creates every control in its laid-out state. Unloading the window throws
// the controls away, so that each opening starts from this state while the
// public members keep their values.
void frmAssetManagerLookUp::buildLayout()
{
    mnu->menuAction()->setVisible(false);
    mnu_accessory->setVisible(false);
    mnu_accessory->setEnabled(false);
    mnu_tag->setVisible(true);
    mnu_save->setVisible(true);
    mnuView->setVisible(false);

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    auto* top = new QVBoxLayout(content);
    top->setContentsMargins(6, 6, 6, 6);

    RA_NAMED(Label51, QLabel, content);
    QFont tf = Label51->font();
    tf.setBold(true);
    tf.setPointSize(tf.pointSize() + 3);
    Label51->setFont(tf);
    RA_NAMED(lbSelectedItems, QListWidget, content)->setVisible(false);
    RA_NAMED(tabAcct, QTabWidget, content);
    top->addWidget(Label51);
    top->addWidget(tabAcct, 1);
    top->addWidget(lbSelectedItems);

    // ---- tab 0: delivered list
    RA_NAMED(tabDelivered, QWidget, tabAcct);
    auto* t0 = new QVBoxLayout(tabDelivered);
    RA_NAMED(fraSearchOptions, QGroupBox, tabDelivered)->setTitle(QStringLiteral("SEARCH FIELDS"));
    auto* so = new QGridLayout(fraSearchOptions);
    box(txtSearch, "txtSearch", fraSearchOptions);
    box(txtMajorCode, "txtMajorCode", fraSearchOptions, 80);
    RA_NAMED(cmdMajor, QPushButton, fraSearchOptions)->setText(QStringLiteral("..."));
    box(txtMajor, "txtMajor", fraSearchOptions);
    for (QWidget* w : std::initializer_list<QWidget*>{ txtSearch, txtMajorCode, cmdMajor, txtMajor }) {
        w->setVisible(false);
        w->setEnabled(false);
    }
    RA_NAMED(cboAccountCode, QComboBox, fraSearchOptions)->setMinimumWidth(260);
    RA_NAMED(Option1, QRadioButton, fraSearchOptions)->setText(QStringLiteral("Asc"));
    RA_NAMED(Option2, QRadioButton, fraSearchOptions)->setText(QStringLiteral("Desc"));
    Option1->setChecked(true);
    RA_NAMED(chkDeliveredPosted, QCheckBox, fraSearchOptions)->setText(QStringLiteral("SHOW POSTED ITEMS"));
    RA_NAMED(cmdAcknowledgeIAR, QPushButton, fraSearchOptions)->setText(QStringLiteral("Acknowledge IAR"));
    RA_NAMED(fraReceiveItemFrom, QGroupBox, fraSearchOptions);
    auto* rf = new QGridLayout(fraReceiveItemFrom);
    box(txtRRNumber, "txtRRNumber", fraReceiveItemFrom, 140);
    box(txtRRSearcheptID, "txtRRSearcheptID", fraReceiveItemFrom, 90);
    RA_NAMED(cmdSearchRRDept, QPushButton, fraReceiveItemFrom)->setText(QStringLiteral("..."));
    cmdSearchRRDept->setFixedWidth(30);
    box(txtRRSearcheptName, "txtRRSearcheptName", fraReceiveItemFrom)->setEnabled(false);
    RA_NAMED(cmdSearchRRList, QPushButton, fraReceiveItemFrom)->setText(QStringLiteral("&Search"));
    rf->addWidget(labelFor(QStringLiteral("Receiving # :"), fraReceiveItemFrom), 0, 0);
    rf->addWidget(txtRRNumber, 0, 1);
    rf->addWidget(labelFor(QStringLiteral("Department :"), fraReceiveItemFrom), 0, 2);
    rf->addWidget(txtRRSearcheptID, 0, 3);
    rf->addWidget(cmdSearchRRDept, 0, 4);
    rf->addWidget(txtRRSearcheptName, 0, 5);
    rf->addWidget(cmdSearchRRList, 0, 6);
    so->addWidget(labelFor(QStringLiteral("Acct. Code :"), fraSearchOptions), 0, 0);
    so->addWidget(cboAccountCode, 0, 1);
    so->addWidget(Option1, 0, 2);
    so->addWidget(Option2, 0, 3);
    so->addWidget(chkDeliveredPosted, 0, 4);
    so->addWidget(cmdAcknowledgeIAR, 0, 5);
    so->addWidget(txtSearch, 1, 0);
    so->addWidget(txtMajorCode, 1, 1);
    so->addWidget(cmdMajor, 1, 2);
    so->addWidget(txtMajor, 1, 3);
    so->addWidget(fraReceiveItemFrom, 2, 0, 1, 6);
    so->setColumnStretch(6, 1);
    RA_NAMED(gridItem, controls::FlexGrid, tabDelivered)->setToolTip(QStringLiteral("Double click to proceed on posting"));
    gridItem->setSelectionMode(controls::FlexGrid::flexSelectionByRow);
    gridItem->verticalHeader()->setDefaultSectionSize(ui::twipsToPixelsY(300));
    gridItem->setMinimumHeight(300);
    RA_NAMED(fraRequestLegend, QGroupBox, tabDelivered)->setTitle(QStringLiteral("Color Legend"));
    auto* lg = new QHBoxLayout(fraRequestLegend);
    const std::pair<const char*, std::uint32_t> legend[] = { { "Selected", 0xFFCC99 }, { "Pending", 0x00FF00 },
                                                              { "Posted", 0xECC868 } };
    for (const auto& [text, colour] : legend) {
        auto* swatch = new QLabel(fraRequestLegend);
        swatch->setFixedSize(18, 14);
        swatch->setAutoFillBackground(true);
        ui::setBackColor(swatch, colour);
        lg->addWidget(swatch);
        lg->addWidget(labelFor(QLatin1String(text), fraRequestLegend));
    }
    RA_NAMED(cmdPrintPAR, controls::cpvButton, tabDelivered)->setText(QStringLiteral("Re&print"));
    cmdPrintPAR->setVisible(false);
    RA_NAMED(cmdClose, controls::cpvButton, tabDelivered)->setText(QStringLiteral("&Close"));
    auto* bottom0 = new QHBoxLayout;
    bottom0->addWidget(fraRequestLegend);
    bottom0->addStretch(1);
    bottom0->addWidget(cmdPrintPAR);
    bottom0->addWidget(cmdClose);
    t0->addWidget(fraSearchOptions);
    t0->addWidget(gridItem, 1);
    t0->addLayout(bottom0);
    tabAcct->addTab(tabDelivered, QStringLiteral("Delivered List"));

    // ---- tab 1: entry
    RA_NAMED(tabEntry, QWidget, tabAcct);
    auto* t1 = new QVBoxLayout(tabEntry);
    RA_NAMED(fraDetailsListing, QFrame, tabEntry);
    auto* dl = new QGridLayout(fraDetailsListing);
    dl->setContentsMargins(0, 0, 0, 0);

    RA_NAMED(Frame2, QGroupBox, fraDetailsListing)->setTitle(QStringLiteral("RECEIVING DETAILS"));
    Frame2->setAutoFillBackground(true);
    auto* rd = new QGridLayout(Frame2);
    RA_NAMED(lblRR, QLabel, Frame2)->setText(QStringLiteral("Receiving No"));
    lblRR->setStyleSheet(QStringLiteral("color: blue;"));
    box(txtCANum, "txtCANum", Frame2);
    box(txtPONum, "txtPONum", Frame2);
    box(txtInvNum, "txtInvNum", Frame2);
    box(txtDRnum, "txtDRnum", Frame2);
    box(txtRIVNum, "txtRIVNum", Frame2);
    RA_NAMED(dtpDateAcquired, controls::MaskEdBox, Frame2);
    RA_NAMED(dtpWarrantyStart, controls::MaskEdBox, Frame2);
    RA_NAMED(dtpWarrantyEnd, controls::MaskEdBox, Frame2);
    box(txtUnitCost, "txtUnitCost", Frame2)->setAlignment(Qt::AlignRight);
    box(txtquantity, "txtquantity", Frame2)->setText(QStringLiteral("1"));
    txtquantity->setVisible(false);
    box(txtSupplier, "txtSupplier", Frame2);
    RA_NAMED(cmdSearchSupplier, QPushButton, Frame2)->setText(QStringLiteral("..."));
    cmdSearchSupplier->setFixedWidth(30);
    box(txtSuppID, "txtSuppID", Frame2)->setVisible(false);
    box(txtManufacturer, "txtManufacturer", Frame2)->setEnabled(false);
    box(txtSpecification, "txtSpecification", Frame2)->setEnabled(false);
    box(txtRecorNumber, "txtRecorNumber", Frame2)->setVisible(false);
    int r = 0;
    auto row2 = [&](const QString& label, QWidget* a, QWidget* b = nullptr) {
        rd->addWidget(labelFor(label, Frame2), r, 0);
        if (b) {
            rd->addWidget(a, r, 1);
            rd->addWidget(b, r, 2);
        } else {
            rd->addWidget(a, r, 1, 1, 2);
        }
        ++r;
    };
    rd->addWidget(lblRR, r, 0);
    rd->addWidget(txtCANum, r++, 1, 1, 2);
    row2(QStringLiteral("Order No"), txtPONum);
    row2(QStringLiteral("Invoice No"), txtInvNum);
    row2(QStringLiteral("Date Acquired"), dtpDateAcquired);
    row2(QStringLiteral("Delivery No"), txtDRnum);
    row2(QStringLiteral("Unit Cost"), txtUnitCost);
    row2(QStringLiteral("Warranty Start"), dtpWarrantyStart);
    row2(QStringLiteral("Warranty End"), dtpWarrantyEnd);
    row2(QStringLiteral("Supplier"), txtSupplier, cmdSearchSupplier);
    row2(QStringLiteral("Manufacturer"), txtManufacturer);
    row2(QStringLiteral("Description"), txtSpecification);
    row2(QStringLiteral("RIV Num"), txtRIVNum);
    rd->addWidget(txtquantity, r, 1);
    rd->addWidget(txtSuppID, r, 2);
    rd->addWidget(txtRecorNumber, r, 1);
    rd->setRowStretch(r + 1, 1);

    RA_NAMED(Frame1, QGroupBox, fraDetailsListing)->setTitle(QStringLiteral("ASSET DETAILS"));
    auto* ad = new QGridLayout(Frame1);
    box(txtPropertyNum, "txtPropertyNum", Frame1);
    txtPropertyNum->setFocusPolicy(Qt::ClickFocus);
    RA_NAMED(cmdGenerateProp, QPushButton, Frame1)->setText(QStringLiteral("Generate Property Number"));
    box(txtSerialCode, "txtSerialCode", Frame1);
    box(txtLocation, "txtLocation", Frame1);
    auto lookupRow = [&](int row, const QString& label, QLineEdit*& code, const char* codeName, QPushButton*& button,
                         const char* buttonName, QLineEdit*& desc, const char* descName) {
        ad->addWidget(labelFor(label, Frame1), row, 0);
        ad->addWidget(box(code, codeName, Frame1, 110), row, 1);
        button = ui::named<QPushButton>(Frame1, buttonName);
        button->setText(QStringLiteral("..."));
        button->setFixedWidth(30);
        button->setFocusPolicy(Qt::ClickFocus);
        ad->addWidget(button, row, 2);
        ad->addWidget(box(desc, descName, Frame1), row, 3);
        desc->setEnabled(false);
    };
    ad->addWidget(labelFor(QStringLiteral("Property Number"), Frame1), 0, 0);
    ad->addWidget(txtPropertyNum, 0, 1, 1, 3);
    ad->addWidget(cmdGenerateProp, 1, 1, 1, 3);
    lookupRow(2, QStringLiteral("Item Name"), txtItemID, "txtItemID", cmdItem, "cmdItem", txtItemIDDesc, "txtItemIDDesc");
    lookupRow(3, QStringLiteral("Account Code"), txtAccountID, "txtAccountID", cmdAccountID, "cmdAccountID",
              txtAccountIDDesc, "txtAccountIDDesc");
    lookupRow(4, QStringLiteral("Major Category"), txtMajorID, "txtMajorID", cmdMajorID, "cmdMajorID", txtMajorIDDesc,
              "txtMajorIDDesc");
    lookupRow(5, QStringLiteral("Accountable Emp"), txtEmpID, "txtEmpID", cmdEmp, "cmdEmp", txtEmpIDDesc, "txtEmpIDDesc");
    lookupRow(6, QStringLiteral("Department"), txtDeptID, "txtDeptID", cmdDeptID, "cmdDeptID", txtDeptIDDesc,
              "txtDeptIDDesc");
    lookupRow(7, QStringLiteral("Section"), txtSection, "txtSection", cmdSectId, "cmdSectId", txtSectDesc, "txtSectDesc");
    for (QWidget* w : std::initializer_list<QWidget*>{ txtAccountID, cmdAccountID, txtMajorID, cmdMajorID })
        w->setEnabled(false);
    ad->addWidget(labelFor(QStringLiteral("Location Description"), Frame1), 8, 0);
    ad->addWidget(txtLocation, 8, 1, 1, 3);
    ad->addWidget(labelFor(QStringLiteral("Serial Number"), Frame1), 9, 0);
    ad->addWidget(txtSerialCode, 9, 1, 1, 3);
    ad->addWidget(labelFor(QStringLiteral("Remarks"), Frame1), 10, 0);
    ad->addWidget(box(txtRemarks, "txtRemarks", Frame1), 10, 1, 1, 3);
    box(txtKeyNum, "txtKeyNum", Frame1)->setVisible(false);
    RA_NAMED(chkRetired, QCheckBox, Frame1)->setText(QStringLiteral("Retired"));
    RA_NAMED(dtpRetired, controls::MaskEdBox, Frame1)->setEnabled(false);
    RA_NAMED(lblRetiredAmt, QLabel, Frame1)->setText(QStringLiteral("Amt."));
    box(txtRetiredAmt, "txtRetiredAmt", Frame1, 100)->setEnabled(false);
    auto* ret = new QHBoxLayout;
    ret->addWidget(chkRetired);
    ret->addWidget(dtpRetired);
    ret->addWidget(lblRetiredAmt);
    ret->addWidget(txtRetiredAmt);
    ret->addWidget(txtKeyNum);
    ret->addStretch(1);
    ad->addLayout(ret, 11, 0, 1, 4);

    RA_NAMED(Frame4, QGroupBox, fraDetailsListing)->setTitle(QStringLiteral("DEPRECIATION DETAILS"));
    auto* dd = new QGridLayout(Frame4);
    const std::tuple<QLineEdit**, const char*, const char*, bool> deprFields[] = {
        { &txtLife, "txtLife", "Life in Yrs.", true },
        { &txtLifeMonths, "txtLifeMonths", "Life in Mos.", false },
        { &txtDateFullyDepre, "txtDateFullyDepre", "Depr. Date", false },
        { &txtRemLifeMonths, "txtRemLifeMonths", "Rem. Life Mos", false },
        { &txtSalval, "txtSalval", "Salvage Amount", true },
        { &txtMonthlyDep, "txtMonthlyDep", "Montly Depre.", false },
        { &txtAccumDepre, "txtAccumDepre", "Accu. Depre.", false },
        { &txtRemainingValue, "txtRemainingValue", "Rem. Value", false },
    };
    int i = 0;
    for (const auto& [member, name, label, open] : deprFields) {
        dd->addWidget(labelFor(QLatin1String(label), Frame4), i % 4, (i / 4) * 2);
        dd->addWidget(box(*member, name, Frame4, 110), i % 4, (i / 4) * 2 + 1);
        (*member)->setEnabled(open);
        ++i;
    }
    txtSalval->setToolTip(QStringLiteral("The unit's salvage amount. Proposed from its account (the cost times the "
                                         "account's salvage fraction); it may be changed."));
    RA_NAMED(btnPrintLedger, controls::cpvButton, Frame4)->setText(QStringLiteral("Print &Ledger"));
    btnPrintLedger->setVisible(false);
    dd->addWidget(btnPrintLedger, 4, 0, 1, 4);

    RA_NAMED(Frame7, QGroupBox, fraDetailsListing)->setTitle(QStringLiteral("ATTACH PHOTO/DOCUMENTS"));
    auto* at = new QGridLayout(Frame7);
    RA_NAMED(cmdBrowse, QPushButton, Frame7)->setText(QStringLiteral("&Browse"));
    // The browse button floats over the attachment grid: a click on a cell
    // puts it there.
    RA_NAMED(cmdCapture, QPushButton, Frame7)->setText(QStringLiteral("..."));
    cmdCapture->setVisible(false);
    RA_NAMED(grdTable, controls::FlexGrid, Frame7)->setToolTip(QStringLiteral("Double click to view images"));
    grdTable->setMinimumHeight(90);
    at->addWidget(cmdBrowse, 0, 0);
    at->addWidget(grdTable, 1, 0, 1, 3);

    dl->addWidget(Frame2, 0, 0, 3, 1);
    dl->addWidget(Frame1, 0, 1);
    dl->addWidget(Frame4, 1, 1);
    dl->addWidget(Frame7, 2, 1);

    RA_NAMED(cmdPrint, controls::cpvButton, tabEntry)->setText(QStringLiteral("Print &Tag"));
    RA_NAMED(cmdPrintPropTag, controls::cpvButton, tabEntry)->setText(QStringLiteral("&Print"));
    cmdPrintPropTag->setVisible(false);
    RA_NAMED(cmdAccessory, controls::cpvButton, tabEntry)->setText(QStringLiteral("&Accessory"));
    cmdAccessory->setVisible(false);
    RA_NAMED(cmdCancel, controls::cpvButton, tabEntry)->setText(QStringLiteral("&Cancel"));
    RA_NAMED(cmdPost, controls::cpvButton, tabEntry)->setText(QStringLiteral("Post to Asset Manager"));
    auto* bottom1 = new QHBoxLayout;
    bottom1->addStretch(1);
    for (QWidget* b : std::initializer_list<QWidget*>{ cmdPrintPropTag, cmdAccessory, cmdPrint, cmdCancel, cmdPost })
        bottom1->addWidget(b);
    t1->addWidget(fraDetailsListing, 1);
    t1->addLayout(bottom1);
    tabAcct->addTab(tabEntry, QStringLiteral("Edit/Post"));

    // ---- tab 2: printing
    RA_NAMED(tabPrinting, QWidget, tabAcct);
    auto* t2 = new QVBoxLayout(tabPrinting);
    RA_NAMED(Frame5, QGroupBox, tabPrinting)->setTitle(QStringLiteral("PROPERTY ACKNOWLEDGEMENT RECEIPT"));
    auto* mr = new QGridLayout(Frame5);
    box(txtPARNum, "txtPARNum", Frame5, 140)->setEnabled(false);
    RA_NAMED(dtPARDate, controls::DTPicker, Frame5)->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    RA_NAMED(Label45, QLabel, Frame5)->setText(QStringLiteral("Acct. Employee :"));
    box(txtRecipientID, "txtRecipientID", Frame5, 110);
    RA_NAMED(cmdRecipient, QPushButton, Frame5)->setText(QStringLiteral("..."));
    cmdRecipient->setFixedWidth(30);
    box(txtRecipient, "txtRecipient", Frame5)->setEnabled(false);
    box(txtReason, "txtReason", Frame5);
    RA_NAMED(cmdSave, QPushButton, Frame5)->setText(QStringLiteral("Save && &Print"));
    RA_NAMED(cmdReprint, QPushButton, Frame5)->setText(QStringLiteral("&Reprint"));
    RA_NAMED(cmdReset, QPushButton, Frame5)->setText(QStringLiteral("Re&set"));
    mr->addWidget(labelFor(QStringLiteral("PAR No. :"), Frame5), 0, 0);
    mr->addWidget(txtPARNum, 0, 1);
    mr->addWidget(labelFor(QStringLiteral("Date :"), Frame5), 0, 2);
    mr->addWidget(dtPARDate, 0, 3);
    mr->addWidget(Label45, 1, 0);
    mr->addWidget(txtRecipientID, 1, 1);
    mr->addWidget(cmdRecipient, 1, 2);
    mr->addWidget(txtRecipient, 1, 3, 1, 3);
    mr->addWidget(labelFor(QStringLiteral("Remarks :"), Frame5), 2, 0);
    mr->addWidget(txtReason, 2, 1, 1, 5);
    auto* mrButtons = new QHBoxLayout;
    mrButtons->addStretch(1);
    mrButtons->addWidget(cmdSave);
    mrButtons->addWidget(cmdReprint);
    mrButtons->addWidget(cmdReset);
    mr->addLayout(mrButtons, 3, 0, 1, 6);

    RA_NAMED(Frame3, QGroupBox, tabPrinting)->setTitle(QStringLiteral("SEARCH FIELDS"));
    auto* ps = new QGridLayout(Frame3);
    RA_NAMED(chkPostedItems, QCheckBox, Frame3)->setText(QStringLiteral("POSTED ITEMS (for Reprinting)"));
    RA_NAMED(chkAutoSearch, QCheckBox, Frame3)->setText(QStringLiteral("&Auto Search"));
    RA_NAMED(cmdPostedItems, QPushButton, Frame3)->setText(QStringLiteral("&Search"));
    box(txtPEmpID, "txtPEmpID", Frame3, 110);
    RA_NAMED(cmdSearchPEmp, QPushButton, Frame3)->setText(QStringLiteral("..."));
    cmdSearchPEmp->setFixedWidth(30);
    box(txtPEmpName, "txtPEmpName", Frame3)->setEnabled(false);
    RA_NAMED(Label50, QLabel, Frame3)->setText(QStringLiteral("Receiving No :"));
    box(txtPostedRRnum, "txtPostedRRnum", Frame3, 140);
    RA_NAMED(Label49, QLabel, Frame3)->setText(QStringLiteral("Item Name :"));
    box(txtItemNAme, "txtItemNAme", Frame3);
    RA_NAMED(Label48, QLabel, Frame3)->setText(QStringLiteral("Department :"));
    box(txtPDeptID, "txtPDeptID", Frame3, 110);
    RA_NAMED(cmdPSearchDEpt, QPushButton, Frame3)->setText(QStringLiteral("..."));
    cmdPSearchDEpt->setFixedWidth(30);
    box(txtPDEptName, "txtPDEptName", Frame3)->setEnabled(false);
    ps->addWidget(chkPostedItems, 0, 0, 1, 2);
    ps->addWidget(chkAutoSearch, 0, 2);
    ps->addWidget(cmdPostedItems, 0, 3);
    ps->addWidget(Label49, 1, 0);
    ps->addWidget(txtItemNAme, 1, 1, 1, 3);
    ps->addWidget(Label48, 2, 0);
    ps->addWidget(txtPDeptID, 2, 1);
    ps->addWidget(cmdPSearchDEpt, 2, 2);
    ps->addWidget(txtPDEptName, 2, 3);
    ps->addWidget(Label50, 3, 0);
    ps->addWidget(txtPostedRRnum, 3, 1);
    ps->addWidget(labelFor(QStringLiteral("Employee :"), Frame3), 4, 0);
    ps->addWidget(txtPEmpID, 4, 1);
    ps->addWidget(cmdSearchPEmp, 4, 2);
    ps->addWidget(txtPEmpName, 4, 3);
    ps->setColumnStretch(3, 1);

    RA_NAMED(lvwPosted, controls::CheckListView, tabPrinting);
    lvwPosted->setMinimumHeight(260);
    auto* upper = new QHBoxLayout;
    upper->addWidget(Frame5, 3);
    upper->addWidget(Frame3, 2);
    t2->addLayout(upper);
    t2->addWidget(lvwPosted, 1);
    tabAcct->addTab(tabPrinting, QStringLiteral("Printing"));

    // Tab order of the entry fields, as laid out.
    limitToColumns({ { txtItemID, "tbFAAssetManager", "ItemID" }, { txtDeptID, "tbFAAssetManager", "DeptID" },
                     { txtSection, "tbFAAssetManager", "SectionID" }, { txtLocation, "tbFAAssetManager", "Location" },
                     { txtEmpID, "tbFAAssetManager", "EmpID" }, { txtRemarks, "tbFAAssetManager", "Remarks" },
                     { txtAccountID, "tbFAAssetManager", "accountcode" },
                     { txtMajorID, "tbFAAssetManager", "MajorCategory" },
                     { txtSerialCode, "tbFAAssetManager", "PropSerial" }, { txtSuppID, "tbFAAssetManager", "SupplierID" },
                     { txtInvNum, "tbFAAssetManager", "IVNum" }, { txtCANum, "tbFAAssetManager", "CANum" },
                     { txtPONum, "tbFAAssetManager", "PONum" }, { txtRIVNum, "tbFAAssetManager", "RIVNum" },
                     { txtPropertyNum, "tbFAAssetManager", "PropNum" } });
    const QList<QWidget*> order{ txtCANum, txtPONum, txtInvNum, dtpDateAcquired, txtDRnum, txtUnitCost,
                                 dtpWarrantyStart, dtpWarrantyEnd, txtSupplier, txtItemID, txtAccountID, txtMajorID,
                                 txtEmpID, txtDeptID, txtSection, txtLocation, txtSerialCode, txtRemarks, txtLife,
                                 txtSalval, cmdCancel };
    for (qsizetype k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);

    auto* outer = qobject_cast<QVBoxLayout*>(layout());
    if (!outer) {
        outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
    }
    outer->addWidget(content);
    resize(1180, 760);
    wireEvents();
}

void frmAssetManagerLookUp::wireEvents()
{
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // A date typed into the acquisition box moves the full-depreciation date
    // and the figures at once; dates the program puts there wait for its own
    // computation.
    connect(dtpDateAcquired, &controls::MaskEdBox::Change, this, [this] {
        const QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == dtpDateAcquired || dtpDateAcquired->isAncestorOf(focus)) &&
            QDate::fromString(dtpDateAcquired->Text(), QStringLiteral("MM/dd/yyyy")).isValid() &&
            !txtLife->text().trimmed().isEmpty())
            ComputeDepreciation(QString());
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(chkAutoSearch, &QCheckBox::clicked, this, [this] { chkAutoSearch_Click(); });
    connect(chkRetired, &QCheckBox::toggled, this, [this] { chkRetired_Click(); });
    connect(chkPostedItems, &QCheckBox::toggled, this, [this] { chkPostedItems_Click(); });
    connect(cmdSearchRRList, &QPushButton::clicked, this, [this] { cmdSearchRRList_Click(); });
    connect(cmdSearchRRDept, &QPushButton::clicked, this, [this] { cmdSearchRRDept_Click(); });
    connect(cmdPostedItems, &QPushButton::clicked, this, [this] { cmdPostedItems_Click(); });
    connect(cboAccountCode, &QComboBox::activated, this, [this] { cboAccountCode_Click(); });
    connect(cmdMajor, &QPushButton::clicked, this, [this] { cmdMajor_Click(); });
    connect(cmdItem, &QPushButton::clicked, this, [this] { cmdItem_Click(); });
    connect(cmdEmp, &QPushButton::clicked, this, [this] { cmdEmp_Click(); });
    connect(cmdDeptID, &QPushButton::clicked, this, [this] { cmdDeptID_Click(); });
    connect(cmdSectId, &QPushButton::clicked, this, [this] { cmdSectId_Click(); });
    connect(cmdAccountID, &QPushButton::clicked, this, [this] { LookUpAccountCode(); });
    connect(cmdMajorID, &QPushButton::clicked, this, [this] { LookUpMajorCode(); });
    connect(cmdSearchSupplier, &QPushButton::clicked, this, [this] { cmdSearchSupplier_Click(); });
    connect(cmdRecipient, &QPushButton::clicked, this, [this] { cmdRecipient_Click(); });
    connect(cmdSearchPEmp, &QPushButton::clicked, this, [this] { cmdSearchPEmp_Click(); });
    connect(cmdPSearchDEpt, &QPushButton::clicked, this, [this] { cmdPSearchDEpt_Click(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
    connect(gridItem, &controls::FlexGrid::Click, this, [this] { gridItem_Click(); });
    connect(gridItem, &controls::FlexGrid::DblClick, this, [this] { gridItem_DblClick(); });
    connect(gridItem, &controls::FlexGrid::KeyDown, this, [this](int keyCode, int) {
        if (keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter || keyCode == 13)
            gridItem_DblClick();
    });
    connect(lvwPosted, &controls::CheckListView::ItemCheck, this,
            [this](int row) { lvwPosted_ItemCheck(row, lvwPosted->checked(row)); });
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { LoadReceivedItems(QStringLiteral("0")); });
    connect(txtMajorCode, &QLineEdit::textChanged, this, [this] { LoadReceivedItems(QStringLiteral("0")); });

    // Commands that the posting, receipts, printing and images supply.
    connect(cmdPost, &QPushButton::clicked, this, [this] { cmdPost_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdReprint, &QPushButton::clicked, this, [this] { cmdReprint_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdPrintPAR, &QPushButton::clicked, this, [this] { cmdPrintPAR_Click(); });
    connect(cmdPrintPropTag, &QPushButton::clicked, this, [this] { cmdPrintPropTag_Click(); });
    connect(cmdAccessory, &QPushButton::clicked, this, [this] { mnu_accessory_Click(); });
    connect(btnPrintLedger, &QPushButton::clicked, this, [this] { btnPrintLedger_Click(); });
    connect(cmdGenerateProp, &QPushButton::clicked, this, [this] { cmdGenerateProp_Click(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdCapture, &QPushButton::clicked, this, [this] { cmdCapture_Click(); });
    connect(grdTable, &controls::FlexGrid::DblClick, this, [this] { grdTable_DblClick(); });
    connect(grdTable, &controls::FlexGrid::Click, this, [this] { grdTable_Click(); });
    connect(cmdAcknowledgeIAR, &QPushButton::clicked, this, [this] { cmdAcknowledgeIAR_Click(); });

    // The entry fields' own key and focus rules.
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtSearch, txtMajorCode, txtRRSearcheptID, txtItemID, txtEmpID, txtDeptID, txtSection, txtSupplier,
             txtCANum, txtPONum, txtInvNum, txtDRnum, txtquantity, txtUnitCost, txtLocation, txtSerialCode, txtRemarks,
             txtLife, txtSalval, dtpDateAcquired, dtpWarrantyStart, dtpWarrantyEnd, txtPropertyNum, txtItemNAme,
             txtPDeptID, txtPEmpID, txtPostedRRnum })
        w->installEventFilter(this);
}

// ---- tabs ----------------------------------------------------------------------------------

void frmAssetManagerLookUp::setTab(int index, bool shown, bool enabled)
{
    tabAcct->setTabVisible(index, shown);
    tabAcct->setTabEnabled(index, enabled);
}

void frmAssetManagerLookUp::onlyTab(int index)
{
    for (int t = TabDelivered; t <= TabPrinting; ++t) {
        if (t == index) {
            if (t != TabDelivered)
                tabAcct->setTabVisible(t, true);
            tabAcct->setTabEnabled(t, true);
        } else {
            setTab(t, false, false);
        }
    }
    tabAcct->setCurrentIndex(index);
}

// ---- Load ---------------------------------------------------------------------------------

void frmAssetManagerLookUp::Form_Load()
{
    // A window opened again starts from its laid-out controls.
    if (QWidget* old = findChild<QWidget*>(QStringLiteral("content"), Qt::FindDirectChildrenOnly);
        old && old->property("unloaded").toBool()) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
        buildLayout();
    }
    const QString mode = action;
    if (mode == QLatin1String("POST")) {
        ClearEntryFields();
        if (gManualPosting) {
            EnableManualReceivingFields();
            onlyTab(TabEntry);
            fraDetailsListing->setEnabled(true);
            fraSearchOptions->setEnabled(false);
            cmdSearchRRList->setEnabled(false);
            setCaption(kCaption + QStringLiteral(" - [MANUAL POSTING OF ITEMS]"));
        } else {
            fraReceiveItemFrom->setVisible(gShowReceiveItemFrom);
            InitItemGrid();
            AccountFilter.clear();
            LoadAccountCodes();
            LoadReceivedItems(QStringLiteral("0"));
            onlyTab(TabDelivered);
            cmdPrintPAR->setEnabled(false);
            SetReceivingFieldsEnabled(false);
            setCaption(kCaption + QStringLiteral(" - [UPDATE ITEM DETAILS]"));
        }
        dtpRetired->setText(QStringLiteral("01/01/1900"));
    } else if (mode == QLatin1String("EDIT")) {
        setCaption(kCaption + QStringLiteral(" - [UPDATE ITEM DETAILS]"));
        if (LoadAssetForEdit()) {
            setTab(TabDelivered, false, tabAcct->isTabEnabled(TabDelivered));
            setTab(TabPrinting, false, tabAcct->isTabEnabled(TabPrinting));
            tabAcct->setCurrentIndex(TabEntry);
            txtPropertyNum->setEnabled(false);
            cmdGenerateProp->setEnabled(false);
            ComputeDepreciation(QString());
            if (!gEditAllAssetFields) {
                // Text boxes, check boxes and plain buttons; the date boxes,
                // the lists and the styled buttons keep their state.
                for (QLineEdit* e : findChildren<QLineEdit*>())
                    if (!qobject_cast<controls::MaskEdBox*>(e) && e->objectName().startsWith(QLatin1String("txt")))
                        e->setEnabled(false);
                for (QCheckBox* c : findChildren<QCheckBox*>())
                    c->setEnabled(false);
                for (QPushButton* b : findChildren<QPushButton*>())
                    if (!qobject_cast<controls::cpvButton*>(b))
                        b->setEnabled(false);
            }
            txtLocation->setEnabled(true);
            txtSerialCode->setEnabled(true);
            txtRetiredAmt->setEnabled(true);
            Frame7->setEnabled(true);
            cmdCapture->setEnabled(true);
            mnuView->setVisible(true);
            SetReceivingFieldsEnabled(false);
            btnPrintLedger->setVisible(true);
        } else {
            setTab(TabDelivered, false, tabAcct->isTabEnabled(TabDelivered));
            setTab(TabPrinting, false, tabAcct->isTabEnabled(TabPrinting));
            tabAcct->setCurrentIndex(TabEntry);
            txtLife->setEnabled(false);
            txtSalval->setEnabled(false);
            cmdPost->setEnabled(false);
            cmdPrint->setEnabled(false);
        }
    } else {
        ProposeNextMRNumber();
        InitItemGrid();
        AccountFilter.clear();
        onlyTab(TabPrinting);
        cmdSave->setEnabled(true);
        cmdSave->setVisible(true);
        cmdReprint->setVisible(true);
        ClearPrintingTab();
        const QDate today = vb::CDate(gServerDate2);
        if (today.isValid())
            dtPARDate->setValue(today);
        setPostedColumns();
        mnu->menuAction()->setVisible(false);
        if (mode == QLatin1String("PRINT")) {
            setCaption(kCaption + QStringLiteral(" - [PRINTING OF DELIVERED AND POSTED ITEM(S)]"));
            LoadAccountCodes();
            LoadPostedItems();
        } else if (mode == QLatin1String("PTRANS")) {
            setCaption(kCaption + QStringLiteral(" - [PRINTING OF TRANSFERRED ITEM(S)]"));
            for (QWidget* w : std::initializer_list<QWidget*>{ Label48, Label50, txtPDeptID, cmdPSearchDEpt,
                                                               txtPDEptName, txtPostedRRnum })
                w->setVisible(false);
            Label49->setText(QStringLiteral("Transfer Num."));
            Label45->clear();
            txtRecipientID->setEnabled(false);
            txtRecipient->setEnabled(false);
            cmdRecipient->setEnabled(false);
        }
    }

    // Every mode.
    chkAutoSearch->setChecked(vb::Val(ui::GetSetting(kAppKey, kSection, kAutoSearch, QStringLiteral("0"))) != 0);
    if (!gRequireRRNumber)
        lblRR->setStyleSheet(QStringLiteral("color: black;"));
    if ((mode == QLatin1String("POST") || mode == QLatin1String("EDIT")) && gEnableAssetImages) {
        layOutAttachmentGrid();
        if (mode == QLatin1String("EDIT"))
            LoadAssetImages();
    } else {
        Frame7->setEnabled(false);
    }
    Label51->setText(caption());
    chkRetired->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{ chkRetired, dtpRetired, txtRetiredAmt, lblRetiredAmt })
        w->setVisible(gSetting29);
    cmdAcknowledgeIAR->setVisible(gUseIARWorkflow);
}

void frmAssetManagerLookUp::layOutAttachmentGrid()
{
    grdTable->setCols(3);
    grdTable->setRows(5);
    grdTable->setTextMatrix(0, 0, QStringLiteral("Path"));
    // The stored row's ID and slot (columns 1 and 2) are the window's own
    // bookkeeping: hidden, so that no one types over them.
    grdTable->setColWidth(0, ui::pixelsToTwipsX(qMax(grdTable->width(), 300)));
    for (int c = 1; c < 3; ++c)
        grdTable->setColWidth(c, 0);
}

void frmAssetManagerLookUp::Form_Unload()
{
    if (QWidget* content = findChild<QWidget*>(QStringLiteral("content"), Qt::FindDirectChildrenOnly))
        content->setProperty("unloaded", true);
}

// ---- small handlers ----------------------------------------------------------------------

void frmAssetManagerLookUp::cmdClose_Click()
{
    InitItemGrid();
    cmdPrintPAR->setEnabled(false);
    Unload();
}

void frmAssetManagerLookUp::cmdCancel_Click()
{
    ClearEntryFields();
    Unload();
}

void frmAssetManagerLookUp::chkAutoSearch_Click()
{
    ui::SaveSetting(kAppKey, kSection, kAutoSearch,
                    chkAutoSearch->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmAssetManagerLookUp::chkRetired_Click()
{
    if (chkRetired->isChecked()) {
        dtpRetired->setEnabled(true);
        txtRetiredAmt->setEnabled(true);
    } else {
        txtRetiredAmt->setEnabled(false);
        txtRetiredAmt->setText(QStringLiteral("0"));
        dtpRetired->setEnabled(false);
        dtpRetired->setText(QStringLiteral("01/01/1900"));
    }
}

void frmAssetManagerLookUp::SetReceivingFieldsEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{ txtItemID, cmdItem, txtCANum, txtPONum, txtInvNum, txtDRnum,
                                                       txtUnitCost, txtSupplier, cmdSearchSupplier })
        w->setEnabled(enabled);
}

void frmAssetManagerLookUp::EnableManualReceivingFields()
{
    for (QWidget* w : std::initializer_list<QWidget*>{ txtCANum, txtPONum, txtDRnum, txtInvNum, dtpDateAcquired,
                                                       dtpWarrantyStart, dtpWarrantyEnd })
        w->setEnabled(true);
}

void frmAssetManagerLookUp::nextField() { ui::SendKeys(QStringLiteral("{TAB}")); }

// ---- received-items list -----------------------------------------------------------------

void frmAssetManagerLookUp::InitItemGrid()
{
    gridItem->Clear();
    gridItem->setColumns(receivedColumns(action == QLatin1String("PTRANS")));
    gridItem->setRows(2);
    gridItem->setCol(15);
}

void frmAssetManagerLookUp::LoadReceivedItems(const QString& showPosted)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        posting::ReceivedSearch s;
        s.itemText = txtSearch->text();
        s.accountCode = AccountFilter;
        s.departmentId = txtRRSearcheptID->text();
        s.receivingNumber = txtRRNumber->text();
        s.ascending = Option1->isChecked();
        s.showPosted = showPosted;
        db::Recordset rs = posting::searchReceivedUnits(*gConn, s, gUseIARWorkflow);
        if (rs.recordCount() <= 0) {
            InitItemGrid();
            gridItem->setEnabled(false);
        } else {
            gridItem->setEnabled(true);
            gridItem->setRecordset(rs, receivedColumns(action == QLatin1String("PTRANS")));
            int row = 1;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row) {
                if (rs.text(QStringLiteral("item")).isEmpty())
                    gridItem->setTextMatrix(row, 3, rs.text(QStringLiteral("requestedItem")));
                gridItem->setRow(row);
                gridItem->setCol(15);
                const bool posted = gridItem->TextMatrix(row, 15) == QLatin1String("POSTED");
                gridItem->setCellBackColor(posted ? QColor(104, 200, 236) : QColor(0, 255, 0));
            }
            gridItem->setRow(1);
        }
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        ui::MsgBox(QString::fromStdString(e.what()), ui::vbCritical);
        return;
    }
    QApplication::restoreOverrideCursor();
}

void frmAssetManagerLookUp::cmdSearchRRList_Click()
{
    LoadReceivedItems(chkDeliveredPosted->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmAssetManagerLookUp::cmdSearchRRDept_Click()
{
    clsAssetManager am;
    am.BrowseDepartmentS(txtRRSearcheptID->text().trimmed(), gSetting16Value);
    txtRRSearcheptID->setText(am.Code);
    txtRRSearcheptName->setText(am.Description);
}

// ---- posted-items list -------------------------------------------------------------------

void frmAssetManagerLookUp::setPostedColumns()
{
    QList<controls::CheckListView::Column> columns;
    for (const PostedColumn& c : kPostedColumns)
        columns.append({ QLatin1String(c.heading), c.width });
    lvwPosted->setColumns(columns);
}

void frmAssetManagerLookUp::LoadPostedItems()
{
    m_reprintFlag = chkPostedItems->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    try {
        posting::PostedSearch s;
        s.itemText = txtItemNAme->text();
        s.departmentId = txtPDeptID->text();
        s.receivingNumber = txtPostedRRnum->text();
        s.employeeId = txtPEmpID->text();
        s.reprint = m_reprintFlag == QLatin1String("1");
        db::Recordset rs = posting::searchPostedUnits(*gConn, s);
        m_loadingPosted = true;
        lvwPosted->Clear();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (const PostedColumn& c : kPostedColumns)
                cells << (c.field ? rs.text(QLatin1String(c.field)) : QString());
            if (cells[3].isEmpty())
                cells[3] = rs.text(QStringLiteral("requestedItem"));
            const int row = lvwPosted->AddRow(cells);
            lvwPosted->setChecked(row, IsItemSelected(cells[1]));
            lvwPosted->setGhosted(row, true);
        }
        m_loadingPosted = false;
    } catch (const std::exception& e) {
        m_loadingPosted = false;
        ui::MsgBox(QString::fromStdString(e.what()), ui::vbCritical);
    }
}

bool frmAssetManagerLookUp::IsItemSelected(const QString& recordNumber) const
{
    for (int i = 0; i < lbSelectedItems->count(); ++i)
        if (lbSelectedItems->item(i)->text() == recordNumber)
            return true;
    return false;
}

void frmAssetManagerLookUp::lvwPosted_ItemCheck(int row, bool checked)
{
    if (m_loadingPosted || chkPostedItems->isChecked())
        return;
    const QString record = lvwPosted->SubItem(row, 1);
    if (checked) {
        lbSelectedItems->addItem(record);
        return;
    }
    for (int i = lbSelectedItems->count() - 1; i >= 0; --i)
        if (lbSelectedItems->item(i)->text() == record)
            delete lbSelectedItems->takeItem(i);
}

void frmAssetManagerLookUp::chkPostedItems_Click()
{
    lvwPosted->Clear();
    lbSelectedItems->clear();
    if (chkPostedItems->isChecked()) {
        cmdReprint->setText(QStringLiteral("&Reprint"));
        cmdSave->setEnabled(false);
    } else {
        cmdReprint->setText(QStringLiteral("P&rint"));
        cmdSave->setEnabled(true);
    }
}

void frmAssetManagerLookUp::cmdPostedItems_Click()
{
    if (action != QLatin1String("PTRANS"))
        LoadPostedItems();
}

// ---- loading a unit ----------------------------------------------------------------------

void frmAssetManagerLookUp::gridItem_Click() { cmdPrintPAR->setEnabled(false); }

void frmAssetManagerLookUp::gridItem_DblClick()
{
    const int row = gridItem->Row();
    if (gridItem->TextMatrix(row, 15) == QLatin1String("POSTED")) {
        cmdPrintPAR->setEnabled(true);
        return;
    }
    if (gridItem->TextMatrix(row, 1).isEmpty()) {
        ui::MsgBox(QStringLiteral("Record number not found. please contact IRM/EDP"), ui::vbInformation);
        cmdPrintPAR->setEnabled(false);
        return;
    }
    try {
        LoadReceivedItem();
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromStdString(e.what()), ui::vbCritical);
        return;
    }
    setTab(TabEntry, true, true);
    tabAcct->setCurrentIndex(TabEntry);
    setTab(TabDelivered, false, false);
    fraDetailsListing->setEnabled(true);
    ui::setBackColor(Frame2, 0x8000000B);
    ProposeSalvage();
    ComputeDepreciation(QString());
    cmdPrintPAR->setEnabled(false);
}

void frmAssetManagerLookUp::LoadReceivedItem()
{
    const int row = gridItem->Row();
    const QString record = gridItem->TextMatrix(row, 1).trimmed();
    db::Recordset rs = posting::loadUnitDetails(*gConn, record, gUseIARWorkflow);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        txtCANum->setText(rs.text(QStringLiteral("CANum")));
        txtRIVNum->setText(rs.text(QStringLiteral("RIVNum")));
        txtPONum->setText(rs.text(QStringLiteral("PONum")));
        txtPropertyNum->setText(rs.text(QStringLiteral("propNum")));
        txtManufacturer->setText(rs.text(QStringLiteral("Manufacturer")));
        txtSpecification->setText(rs.text(QStringLiteral("Specification")));
        if (const QString d = dateText(rs.field(QStringLiteral("WarrantyBDate"))); !d.isEmpty())
            dtpWarrantyStart->setText(d);
        if (const QString d = dateText(rs.field(QStringLiteral("WarrantyEDate"))); !d.isEmpty())
            dtpWarrantyEnd->setText(d);
        const QString emp = rs.text(QStringLiteral("EmployeeID"));
        txtEmpID->setText(emp);
        {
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
        if (const QString d = dateText(rs.field(QStringLiteral("AcqDate"))); !d.isEmpty())
            dtpDateAcquired->setText(d);
        txtRemarks->setText(rs.text(QStringLiteral("Remarks")));
        txtKeyNum->setText(rs.text(QStringLiteral("KeyNum")));
        txtInvNum->setText(rs.text(QStringLiteral("IVNum")));
        txtDRnum->setText(rs.text(QStringLiteral("DRNum")));
        txtSuppID->setText(rs.text(QStringLiteral("supplierID")));
        txtSupplier->setText(rs.text(QStringLiteral("supplierName")));
        txtSalval->setText(plainNumber(rs.text(QStringLiteral("SalvageValue"))));
    }
    txtItemID->setText(gridItem->TextMatrix(row, 4));
    txtItemIDDesc->setText(gridItem->TextMatrix(row, 3));
    txtAccountID->setText(gridItem->TextMatrix(row, 10));
    txtAccountIDDesc->setText(gridItem->TextMatrix(row, 11));
    {
        clsAssetManager am;
        txtLife->setText(am.SearchLifeByAccount(txtAccountID->text()));
        IsNonDepreciable = am.CheckNonDepreciable(txtAccountID->text());
    }
    txtMajorID->setText(gridItem->TextMatrix(row, 8));
    txtMajorIDDesc->setText(gridItem->TextMatrix(row, 9));
    txtquantity->setText(QStringLiteral("1"));
    txtRecorNumber->setText(gridItem->TextMatrix(row, 1));
}

void frmAssetManagerLookUp::txtCANum_Validate()
{
    if (!gRequireRRNumber)
        return;
    try {
        if (!posting::receivingReportExists(*gConn, txtCANum->text()))
            return;
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromStdString(e.what()), ui::vbCritical);
        return;
    }
    const QString typed = txtCANum->text();
    const ui::MsgBoxResult answer =
        ui::MsgBox(QStringLiteral("Receiving Number ") + typed + QStringLiteral(" is already in the file.") +
                       QStringLiteral("\n\n") + QStringLiteral("You want to ADD a new item for this receiving number?"),
                   ui::vbQuestion | ui::vbYesNo, QStringLiteral("NOTIFICATION"));
    if (answer == ui::vbNo) {
        ClearEntryFields();
        return;
    }
    try {
        db::Recordset rs = posting::loadReceivingLines(*gConn, typed);
        if (rs.recordCount() <= 0) {
            ui::MsgBox(QStringLiteral("There was a problem loading details of Receiving number: ") + typed +
                           QStringLiteral("."),
                       ui::vbCritical);
            return;
        }
        rs.moveFirst();
        txtCANum->setText(rs.text(QStringLiteral("CANum")));
        txtPONum->setText(rs.text(QStringLiteral("PONum")));
        if (const QString d = dateText(rs.field(QStringLiteral("DateReceived"))); !d.isEmpty())
            dtpDateAcquired->setText(d);
        txtUnitCost->setText(plainNumber(rs.text(QStringLiteral("UnitCost"))));
        txtquantity->setText(QStringLiteral("1"));
        txtItemID->setText(rs.text(QStringLiteral("ItemID")));
        clsAssetManager am;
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
        ui::MsgBox(QString::fromStdString(e.what()), ui::vbCritical);
        return;
    }
    txtItemID->setFocus();
}

void frmAssetManagerLookUp::ClearPrintingTab()
{
    const QDate today = vb::CDate(gServerDate2);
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
        ui::MsgBox(QString::fromStdString(e.what()), ui::vbCritical);
    }
}

// ---- entry fields and look-ups -----------------------------------------------------------

void frmAssetManagerLookUp::ClearEntryFields()
{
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
    gridItem->Clear();
    gridItem->setRows(2);
}

void frmAssetManagerLookUp::LoadAccountCodes()
{
    try {
        db::Recordset rs = posting::accountList(*gConn);
        if (rs.recordCount() <= 0)
            return;
        cboAccountCode->clear();
        cboAccountCode->addItem(QString(), QString());
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            cboAccountCode->addItem(rs.text(QStringLiteral("Account")), rs.text(QStringLiteral("AccountCode")));
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromStdString(e.what()), ui::vbCritical, caption());
    }
}

// The account code of the chosen entry, whole (the empty entry: none).
void frmAssetManagerLookUp::cboAccountCode_Click()
{
    AccountFilter = cboAccountCode->currentData().toString().trimmed();
}

void frmAssetManagerLookUp::cmdMajor_Click()
{
    cls_global& lookup = gLookup();
    if (lookup.MajorCategory_Found(QStringLiteral("1"), AccountFilter, QString())) {
        txtMajor->setText(lookup.Major());
        txtMajorCode->setText(lookup.MajorCode());
        LoadReceivedItems(QStringLiteral("0"));
        nextField();
        return;
    }
    frmCodeLookUp& f = frmCodeLookUp::instance();
    f.Object = QStringLiteral("2");
    f.AccountCode = AccountFilter;
    f.ensureLoaded();
    f.lblFormName->setText(QStringLiteral("Major Categories Listing"));
    f.Load_MajorCategory(QStringLiteral("1"), AccountFilter, txtMajorCode->text().trimmed());
    f.showModal();
    if (!f.Selected) {
        ui::MsgBox(QStringLiteral("No major category selected."), ui::vbExclamation, QStringLiteral("Message"));
        txtMajorCode->setFocus();
        return;
    }
    txtMajorCode->setText(f.SelectedCode);
    txtMajor->setText(f.SelectedDescription);
    LoadReceivedItems(QStringLiteral("0"));
    nextField();
}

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
    txtUnitCost->setText(plainNumber(am.ResultCode7()));
    {
        clsAssetManager life;
        txtLife->setText(life.SearchLifeByAccount(txtAccountID->text()));
    }
    txtManufacturer->setText(GetItemManufacturer());
    txtSpecification->setText(am.ResultCode3());
    {
        clsAssetManager flag;
        IsNonDepreciable = flag.CheckNonDepreciable(txtAccountID->text());
    }
    ComputeDepreciation(QString());
    txtEmpID->setFocus();
}

QString frmAssetManagerLookUp::GetItemManufacturer()
{
    try {
        return posting::itemManufacturer(*gConn, txtItemID->text());
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromStdString(e.what()), ui::vbCritical, caption());
        return {};
    }
}

void frmAssetManagerLookUp::cmdEmp_Click()
{
    clsAssetManager am;
    if (am.BrowseEmployee(txtEmpID->text().trimmed())) {
        txtEmpID->setText(am.Code);
        txtEmpIDDesc->setText(am.Description);
        txtDeptID->setFocus();
    } else {
        txtEmpID->clear();
        txtEmpIDDesc->clear();
        txtEmpID->setFocus();
    }
}

void frmAssetManagerLookUp::cmdDeptID_Click()
{
    clsAssetManager am;
    if (am.BrowseDepartmentS(txtDeptID->text().trimmed(), gSetting16Value)) {
        txtDeptID->setText(am.Code);
        txtDeptIDDesc->setText(am.Description);
        txtSection->setFocus();
    } else {
        txtDeptID->clear();
        txtDeptIDDesc->clear();
        txtDeptID->setFocus();
    }
}

void frmAssetManagerLookUp::cmdSectId_Click()
{
    clsAssetManager am;
    if (am.BrowseSection(txtSection->text().trimmed(), QStringLiteral("0"), txtDeptID->text().trimmed())) {
        txtSection->setText(am.Code);
        txtSectDesc->setText(am.Description);
        txtLocation->setFocus();
    } else {
        txtSection->clear();
        txtSectDesc->clear();
    }
}

void frmAssetManagerLookUp::cmdSearchSupplier_Click()
{
    clsAssetManager am;
    if (am.BrowseSupplier(QString(), gSettingQSF)) {
        txtSupplier->setText(am.Description);
        txtSuppID->setText(am.Code);
    } else {
        txtSupplier->clear();
        txtSuppID->clear();
    }
}

void frmAssetManagerLookUp::txtSupplier_Enter()
{
    if (txtSupplier->text().isEmpty())
        nextField();
    clsAssetManager am;
    if (am.BrowseSupplier(txtSupplier->text(), gSettingQSF)) {
        txtSupplier->setText(am.Description);
        txtSuppID->setText(am.Code);
        nextField();
    } else {
        txtSupplier->clear();
        txtSuppID->clear();
    }
}

void frmAssetManagerLookUp::cmdRecipient_Click()
{
    clsAssetManager am;
    if (am.BrowseEmployee(txtEmpID->text().trimmed())) {
        txtRecipientID->setText(am.Code);
        txtRecipient->setText(am.Description);
    } else {
        txtRecipientID->clear();
        txtRecipient->clear();
    }
}

void frmAssetManagerLookUp::cmdSearchPEmp_Click()
{
    clsAssetManager am;
    if (am.BrowseEmployee(txtPEmpID->text().trimmed())) {
        txtPEmpID->setText(am.Code);
        txtPEmpName->setText(am.Description);
    } else {
        txtPEmpID->clear();
        txtPEmpName->clear();
    }
}

void frmAssetManagerLookUp::cmdPSearchDEpt_Click()
{
    clsAssetManager am;
    if (am.BrowseDepartmentS(txtPDeptID->text().trimmed(), gSetting16Value)) {
        txtPDeptID->setText(am.Code);
        txtPDEptName->setText(am.Description);
    } else {
        txtPDeptID->clear();
        txtPDEptName->clear();
    }
}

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
    if (am.BrowseMajorCode(txtMajorID->text().trimmed())) {
        txtMajorID->setText(am.Code);
        txtMajorIDDesc->setText(am.Description);
    } else {
        txtMajorID->clear();
        txtMajorIDDesc->clear();
    }
    nextField();
}

QStringList frmAssetManagerLookUp::PrintIntegerList(const QList<int>& values)
{
    QStringList lines;
    for (qsizetype i = 0; i < values.size(); ++i)
        lines << QStringLiteral("Item %1 : %2").arg(i).arg(values[i]);
    lines << QString();
    return lines;
}

void frmAssetManagerLookUp::mnu_accessory_Click() { openers::open(QStringLiteral("frmAssetAccessory")); }

QString frmAssetManagerLookUp::GetLastPropNum(const QString& unused)
{
    clsAssetManager am;
    return am.SearchNewPropertyNumber(unused);
}

std::int16_t frmAssetManagerLookUp::GetLifeYears(const QString& recordNumber)
{
    clsAssetManager am;
    return am.IsExistLife(recordNumber) ? am.SearchLife(recordNumber) : am.SearchLifeMaster(recordNumber);
}

// ---- depreciation -------------------------------------------------------------------------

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

void frmAssetManagerLookUp::ProposeSalvage()
{
    if (IsNonDepreciable || !txtSalval->text().trimmed().isEmpty())
        return;
    try {
        txtSalval->setText(posting::proposedSalvage(depreciation::accountTerms(*gConn, txtAccountID->text()), txtUnitCost->text()));
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromStdString(e.what()), ui::vbCritical);
    }
}

void frmAssetManagerLookUp::ComputeDepreciation(const QString&)
{
    if (IsNonDepreciable)
        return;
    posting::DepreciationFields f{ txtLife, txtLifeMonths, txtDateFullyDepre, txtRemLifeMonths, txtSalval,
                                   txtMonthlyDep, txtAccumDepre, txtRemainingValue };
    try {
        posting::computeDepreciation(f, depreciationUnit(), txtUnitCost->text(), dtpDateAcquired->Text(), gServerDate,
                                     gServerDate2);
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("I cant display item depreciation details. (") + QString::fromStdString(e.what()) +
                       QStringLiteral(")"),
                   ui::vbCritical);
    }
}

// ---- keys and focus ---------------------------------------------------------------------

bool frmAssetManagerLookUp::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return ui::Form::eventFilter(watched, event);
    static const QList<QString> coloured{ "txtSearch",   "txtMajorCode", "txtItemID", "txtEmpID",     "txtDeptID",
                                          "txtSection",  "txtSupplier",  "txtCANum",  "txtPONum",     "txtInvNum",
                                          "txtDRnum",    "txtquantity",  "txtUnitCost", "txtLocation" };
    static const QList<QString> upper{ "txtSearch", "txtMajorCode", "txtRRSearcheptID", "txtItemID", "txtEmpID",
                                       "txtDeptID", "txtSection",   "txtCANum",         "txtPONum",  "txtInvNum",
                                       "txtDRnum",  "txtquantity",  "txtRemarks" };
    const QString name = w->objectName();
    switch (event->type()) {
    case QEvent::FocusIn:
        if (coloured.contains(name)) {
            ui::HighlightTextBox(w);
            ui::SelectAllText(w);
        }
        break;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason)
            break;
        if (coloured.contains(name))
            ui::RestoreTextBoxColor(w);
        if (reason == Qt::ActiveWindowFocusReason)
            break;
        if (w == txtLife || w == txtSalval)
            ComputeDepreciation(QString());
        else if (w == txtCANum)
            txtCANum_Validate();
        break;
    }
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (enter) {
            if (w == txtItemID || w == txtEmpID || w == txtDeptID || w == txtSection) {
                if (edit->text().isEmpty())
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
                nextField();
                txtLife->selectAll();
            } else if (w == txtLife) {
                nextField();
                txtSalval->selectAll();
            } else if (w == txtPropertyNum) {
                // nothing
            } else if (w == txtItemNAme || w == txtPDeptID || w == txtPEmpID || w == txtPostedRRnum) {
                if (chkAutoSearch->isChecked())
                    LoadPostedItems();
            } else {
                nextField();
            }
            return true;
        }
        // The posted-items search runs at a key that types (a character or
        // Backspace), before the character is added; Shift, Tab, End and the
        // other keys that type nothing do not search again.
        const bool types = !ke->text().isEmpty()
            && (ke->text().at(0).isPrint() || ke->key() == Qt::Key_Backspace);
        if ((w == txtItemNAme || w == txtPDeptID || w == txtPEmpID || w == txtPostedRRnum) && chkAutoSearch->isChecked()
            && types)
            LoadPostedItems();
        if (w == txtSearch && ke->key() == Qt::Key_Down) {
            if (gridItem->isEnabled()) {
                gridItem->setRow(1);
                gridItem->setCol(3);
                gridItem->setFocus();
            }
            return true;
        }
        const QString text = ke->text();
        if (w == txtUnitCost) {
            if (ke->key() == Qt::Key_Backspace)
                break;
            if (text.size() != 1)
                break; // navigation keys
            const QChar c = text.at(0);
            const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
            const bool point = c == QLatin1Char('.') && !txtUnitCost->text().contains(QLatin1Char('.'));
            if (!digit && !point)
                return true;
            break;
        }
        if (upper.contains(name) && text.size() == 1 && text != text.toUpper()) {
            QKeyEvent up(QEvent::KeyPress, ke->key(), ke->modifiers(), text.toUpper());
            QApplication::sendEvent(w, &up);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return ui::Form::eventFilter(watched, event);
}

// ---- members of the posting, receipts, printing, images and inventory
// acknowledgement: each is called from here and does its work once that
// part of the window is in place.

// ---- property-number generation ------------------------------------------------------

void frmAssetManagerLookUp::cmdGenerateProp_Click()
{
    try {
        const QString series = posting::propertySeriesOverride(*gConn, txtRecorNumber->text(), gYearlyPropertySeries);
        const QString title = QStringLiteral("GENERATE PROPERTY TAG");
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
        const bool dateIncomplete = dtpDateAcquired->Text().contains(QLatin1Char('_'));
        if (dateIncomplete && gClientName == QLatin1String("TOLM")) {
            ui::MsgBox(noDate, ui::vbInformation, title);
            return;
        }
        clsAssetManager am;
        QString tag;
        try {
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
        if (gClientName == QLatin1String("HALDU")) {
            if (txtAccountID->text().isEmpty()) {
                ui::MsgBox(QStringLiteral("Account code is left blank."), ui::vbInformation);
                return;
            }
            const QDate today = vb::CDate(gServerDate2);
            txtPropertyNum->setText(QStringLiteral("%1").arg(today.year(), 4, 10, QChar('0')) + QLatin1Char('-') +
                                    txtAccountID->text() + QLatin1Char('-') + tag);
            return;
        }
        txtPropertyNum->setText(tag);
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromStdString(e.what()), ui::vbCritical);
    }
}

// ---- posting ------------------------------------------------------------------------------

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

void frmAssetManagerLookUp::SaveAssetImages()
{
    const QString propNum = txtPropertyNum->text();
    // Removals first, so that their slots are free for the new attachments.
    for (int row = 1; row <= 4; ++row) {
        const QString id = grdTable->TextMatrix(row, 1);
        const AttachmentRow r = m_attachments.value(row);
        if (!id.isEmpty() && grdTable->TextMatrix(row, 0).isEmpty() && !r.uncached)
            posting::deleteAttachment(*gConn, propNum, id);
    }
    QList<int> taken = posting::storedSlots(*gConn, propNum);
    for (int row = 1; row <= 4; ++row) {
        const QString path = grdTable->TextMatrix(row, 0);
        const QString id = grdTable->TextMatrix(row, 1);
        if (path.isEmpty())
            continue;
        const AttachmentRow r = m_attachments.value(row);
        if (!id.isEmpty() && path == r.cacheFile)
            continue; // unchanged: still its cache file
        const bool pdf = path.endsWith(QLatin1String("pdf"));
        const QByteArray bytes = posting::readPickedFile(path);
        int slot = grdTable->TextMatrix(row, 2).toInt();
        if (id.isEmpty() || slot < 1) {
            // A new attachment: its row's slot when no stored row holds it,
            // else the lowest slot that none holds.
            slot = row;
            if (taken.contains(slot)) {
                slot = 1;
                while (taken.contains(slot))
                    ++slot;
            }
            if (slot > 4)
                throw std::runtime_error("The asset has four attachments already.");
            taken << slot;
        }
        posting::saveAttachment(*gConn, propNum, slot, pdf, bytes);
    }
}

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
        // The depreciation fields are refreshed from the entry fields; a unit
        // whose depreciation cannot be computed is not posted.
        if (!IsNonDepreciable) {
            posting::DepreciationFields f{ txtLife, txtLifeMonths, txtDateFullyDepre, txtRemLifeMonths, txtSalval,
                                           txtMonthlyDep, txtAccumDepre, txtRemainingValue };
            try {
                posting::computeDepreciation(f, depreciationUnit(), txtUnitCost->text(), dtpDateAcquired->Text(),
                                             gServerDate, gServerDate2);
            } catch (const std::exception& e) {
                tx.rollback();
                ui::MsgBox(QStringLiteral("I cant display item depreciation details. (") +
                               QString::fromStdString(e.what()) + QStringLiteral(")"),
                           ui::vbCritical);
                return;
            }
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
        tx.commit();
    } catch (const posting::ManualInsertFailed& e) {
        // Nothing was saved: the window stays open with everything typed, so
        // that the user mends the entry and posts again. The record number
        // drawn in the undone transaction is given up.
        ui::MsgBox(e.message, ui::vbInformation);
        ui::MsgBox(unsaved, ui::vbExclamation);
        txtRecorNumber->clear();
        return;
    } catch (const std::exception& e) {
        ui::MsgBox(unsaved + QString::fromStdString(e.what()), ui::vbExclamation);
        if (manual)
            txtRecorNumber->clear();
        return;
    }
    // The posting is committed: a failure from here on does not undo it.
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
                       QString::fromStdString(e.what()),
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
        ui::MsgBox(QString::fromStdString(e.what()), ui::vbExclamation);
    }
}

namespace {

// A stored number as its plain text; `empty` for a Null.
QString plainNumber(const db::Field& f, const QString& empty)
{
    return f.isNull() ? empty : plainNumber(f.text());
}

} // namespace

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
            const QString d = dateText(rs.field(QString::fromLatin1(name)));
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
        const QString retired = dateText(rs.field(QStringLiteral("RetirementDate")));
        dtpRetired->setText(retired.isEmpty() ? QStringLiteral("01/01/1900") : retired);
        txtRetiredAmt->setText(plainNumber(rs.field(QStringLiteral("RetiredAmount")), QStringLiteral("0.00")));
        clsAssetManager am;
        IsNonDepreciable = am.CheckNonDepreciable(txtAccountID->text());
        return true;
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("Load asset info error. ") + QString::fromStdString(e.what()), ui::vbCritical);
        return false;
    }
}
// ---- memorandum receipts -------------------------------------------------------------------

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

QStringList frmAssetManagerLookUp::selectedRecordNumbers() const
{
    QStringList records;
    for (int i = 0; i < lbSelectedItems->count(); ++i)
        records << lbSelectedItems->item(i)->text();
    return records;
}

posting::ReceiptValues frmAssetManagerLookUp::receiptValues() const
{
    return { vb::CDate(gServerDate).toString(QStringLiteral("MM/dd/yyyy")), txtRecipientID->text(), txtReason->text(),
             gEmployeeCode };
}

void frmAssetManagerLookUp::PrintMemoReceipt(const QString& receivingNumber, const QString& receiptNumber)
{
    OutputReport(QStringLiteral("MR.rpt"),
                 { gCompanyName.toUpper(), gHospAddress, QString(), QString(), receivingNumber,
                   txtDeptID->text().trimmed(), receiptNumber, txtEmpID->text().trimmed() },
                 { QStringLiteral("Property Acknowledgement Receipt.") });
}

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
        db::Transaction tx(*gConn);
        posting::saveReceipt(*gConn, number, selectedRecordNumbers(), receiptValues());
        tx.commit();
    } catch (const posting::ReceiptNumberTaken&) {
        ui::MsgBox(QStringLiteral("MR Number already exists!"), ui::vbInformation);
        ProposeNextMRNumber();
        return;
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromStdString(e.what()) + QStringLiteral(". Error Saving Property Acknowledgement Receipt"),
                   ui::vbCritical);
        return;
    }
    const QString saved = QStringLiteral("Memorandum receipt number ") + txtPARNum->text() +
                          QStringLiteral(" is successfully posted.");
    ui::MsgBox(saved, ui::vbInformation);
    try {
        SaveUserLog(QStringLiteral("Memorandum receipt number ") + number + QStringLiteral(" is successfully posted.(") +
                    action + QStringLiteral(")"));
        ClearPrintingTab();
        PrintMemoReceipt(QString(), txtPARNum->text());
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("Memorandum receipt number ") + number +
                       QStringLiteral(" is saved, but the steps after the save failed: ") + QString::fromStdString(e.what()),
                   ui::vbExclamation);
    }
    ProposeNextMRNumber();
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
        if (gReportLoaded && gReport)
            gReport->document();
        tx.rollback();
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromStdString(e.what()) + QStringLiteral(". Error Printing Acknowledgement Receipt"),
                   ui::vbCritical);
        return;
    }
    if (gReportLoaded)
        ShowReport(false, QStringLiteral("Property Acknowledgement Receipt."), false);
}

void frmAssetManagerLookUp::cmdReprint_Click()
{
    if (!chkPostedItems->isChecked()) {
        PrintUnsavedMemoReceipt();
        return;
    }
    QString receiving, receipt;
    bool any = false;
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
// ---- attachments --------------------------------------------------------------------------

void frmAssetManagerLookUp::LoadAssetImages()
{
    m_attachments.clear();
    const QString propNum = txtPropertyNum->text();
    const QList<posting::StoredAttachment> stored = posting::loadAttachments(*gConn, propNum);
    QStringList failed;
    for (int i = 0; i < stored.size() && i < 4; ++i) {
        const posting::StoredAttachment& a = stored[i];
        const int row = i + 1;
        AttachmentRow& r = m_attachments[row];
        r.id = a.id;
        r.slot = a.slot;
        try {
            r.cacheFile = posting::editCacheFile(propNum, a.id, a.pdf);
            posting::writeAttachmentFile(r.cacheFile, a.bytes);
            grdTable->setTextMatrix(row, 0, r.cacheFile);
        } catch (const std::exception& e) {
            // Kept as stored: an empty cell here is not a removal.
            r.cacheFile.clear();
            r.uncached = true;
            failed << QString::fromStdString(e.what());
        }
        grdTable->setTextMatrix(row, 1, a.id);
        grdTable->setTextMatrix(row, 2, a.slot);
    }
    if (!failed.isEmpty())
        ui::MsgBox(QStringLiteral("Some attachments could not be shown; they stay stored:\n") + failed.join('\n'),
                   ui::vbExclamation);
    if (stored.size() > 4)
        ui::MsgBox(QStringLiteral("This asset has %1 attachments; the first four are shown. The others are kept as "
                                  "they are.")
                       .arg(stored.size()),
                   ui::vbInformation);
}
// ---- printing -----------------------------------------------------------------------------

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
    const QString propNum = txtPropertyNum->text();
    try {
        const QString barcode = PropertyBarcodeText(gClientName, propNum, dtpDateAcquired->Text(), txtDeptID->text());
        if (!gPrintPropertyTags)
            return;
        const ReportParameters values{ gCompanyName.toUpper(), gHospAddress.toUpper(), propNum, barcode,
                                       txtItemIDDesc->text(), txtDeptIDDesc->text(), txtMajorIDDesc->text(),
                                       dtpDateAcquired->Text(), txtLocation->text(), txtSupplier->text(),
                                       txtDeptID->text(), txtLocation->text(), txtSerialCode->text(), propNum };
        // The log records a tag printed (or saved to print elsewhere), not one only shown.
        if (printThrough(QStringLiteral("PrintPropertyNumber.rpt"), values, QStringLiteral("Property Tag"), true))
            SaveUserLog(QStringLiteral("Printed Tag ") + txtItemID->text() + QStringLiteral(":") + propNum);
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromStdString(e.what()), ui::vbCritical);
    }
}

void frmAssetManagerLookUp::btnPrintLedger_Click()
{
    const QString propNum = txtPropertyNum->text();
    try {
        printThrough(QStringLiteral("DepreciationLedger.rpt"),
                     { gCompanyName.toUpper(), gHospAddress.toUpper(), propNum },
                     QStringLiteral("Asset Depreciation History"), false);
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromStdString(e.what()), ui::vbCritical);
    }
    SaveUserLog(QStringLiteral("Printed Ledger Report : ") + propNum);
}

QString frmAssetManagerLookUp::DetailedBarcodeText() const
{
    const QString propNum = txtPropertyNum->text();
    const QString dept = txtDeptID->text();
    const QString tail = ZeroPadded(dept.trimmed(), QStringLiteral("0000")) + ZeroPadded(dept, QStringLiteral("00"));
    const QString date = dtpDateAcquired->Text();
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    if (!date.contains(digit)) // the empty box, "__/__/____"
        return gClientName + ZeroPadded(propNum.right(5), QStringLiteral("00000")) + QStringLiteral("000000") + tail;
    const QDate acquired = vb::CDate(date);
    if (!acquired.isValid())
        throw vb::VbError(vb::errTypeMismatch, QStringLiteral("Type mismatch"));
    return gClientName + propNum.right(5) + QString::number(acquired.month()) + QString::number(acquired.day()) +
           QString::number(acquired.year()).right(2) + tail;
}

void frmAssetManagerLookUp::cmdPrintPropTag_Click()
{
    try {
        const ReportParameters values{ gCompanyName.toUpper(), txtPropertyNum->text(), DetailedBarcodeText(),
                                       txtItemIDDesc->text(), txtDeptIDDesc->text(), txtMajorID->text(),
                                       dtpDateAcquired->Text(), txtSection->text(), txtSupplier->text() };
        printThrough(QStringLiteral("PrintPropertyNumber.rpt"), values, QStringLiteral("Depreciations Details"), true);
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromStdString(e.what()), ui::vbCritical);
    }
}

void frmAssetManagerLookUp::cmdPrintPAR_Click()
{
    if (gReportLoaded)
        ShowReport(false, QStringLiteral("Property Acknowledgement Report, Semi-expendable and Non-expendable Property"),
                   false);
}
void frmAssetManagerLookUp::cmdBrowse_Click() {}
void frmAssetManagerLookUp::grdTable_Click()
{
    // Only the path is the user's: the browse button sits on the row's path cell.
    if (grdTable->Col() != 0)
        grdTable->setCol(0);
    // The browse button moves onto the current cell, as wide as it is high.
    const QRect cell = grdTable->visualRect(grdTable->model()->index(grdTable->Row() - grdTable->FixedRows(), grdTable->Col()));
    const QPoint at = grdTable->viewport()->mapTo(cmdCapture->parentWidget(), cell.topLeft());
    cmdCapture->setGeometry(at.x(), at.y(), qMax(cell.height(), 16), qMax(cell.height(), 16));
    cmdCapture->setText(QStringLiteral("..."));
    cmdCapture->raise();
    cmdCapture->setVisible(true);
    if (cmdCapture->isVisible())
        cmdCapture->setFocus();
}

void frmAssetManagerLookUp::cmdCapture_Click()
{
    const int row = grdTable->Row();
    const int col = 0; // the path; the ID and slot stay the stored row's
    try {
        const std::optional<QString> picked =
            ui::GetOpenFileName(QString(), QString(), QStringLiteral("JPEG Files (*.jpg);;(*.pdf) (*.pdf);;All Files (*)"));
        if (picked && !picked->isEmpty()) {
            m_lastPicked = *picked;
            m_picked.insert(QFileInfo(*picked).absoluteFilePath());
            grdTable->setTextMatrix(row, col, *picked);
        } else {
            grdTable->setTextMatrix(row, col, QString());
            m_attachments[row].uncached = false; // removed by the user
        }
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("ERROR: ") + QString::fromStdString(e.what()), ui::vbOKOnly);
    }
}

void frmAssetManagerLookUp::grdTable_DblClick()
{
    const QString path = grdTable->TextMatrix(grdTable->Row(), 0);
    if (path.isEmpty())
        return;
    if (path.endsWith(QLatin1String("pdf"))) {
        // Only the program's own cache files and the files the user picked.
        if (!posting::insideAttachments(path) && !m_picked.contains(QFileInfo(path).absoluteFilePath())) {
            ui::MsgBox(QStringLiteral("The file ") + path + QStringLiteral(" is outside the attachments folder."),
                       ui::vbExclamation);
            return;
        }
        ui::ShellOpen(path);
        return;
    }
    mnuView_Click();
}

void frmAssetManagerLookUp::mnuView_Click()
{
    frmAssetImageViewer& viewer = frmAssetImageViewer::instance();
    viewer.PropertyNumber = txtPropertyNum->text();
    viewer.showModal();
}

void frmAssetManagerLookUp::cmdAcknowledgeIAR_Click()
{
    // Each opening starts afresh: today's date, empty filters.
    frmIARAcknowledgement::instance().showModal();
    frmIARAcknowledgement::release();
    cmdSearchRRList_Click();
}
