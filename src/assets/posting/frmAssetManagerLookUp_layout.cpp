// Property acknowledgement: the controls in their laid-out state, tab by
// tab and frame by frame.
#include "assets/posting/frmAssetManagerLookUp.h"

#include "assets/posting/frmAssetManagerLookUp_fields.h"
#include "controls/checklistview.h"
#include "controls/cpvbutton.h"
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "controls/maskedbox.h"
#include "foundation/column_limits.h"
#include "ui/named.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The member is passed as a reference to the pointer, so the new box is stored in the window
// itself. It is also returned, so that the caller can add a setting in the same statement. A width
// of 0 leaves the size to the layout.
QLineEdit* box(QLineEdit*& member, const char* name, QWidget* parent, int width = 0)
{
    member = ui::named<QLineEdit>(parent, name);
    if (width > 0)
        member->setFixedWidth(width);
    return member;
}

// For captions that no other code needs to reach: no member keeps them, and the parent owns and
// deletes them.
QLabel* labelFor(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    return l;
}

} // namespace

// Creates every control in its laid-out state. Unloading the window throws
// the controls away, so that each opening starts from this state while the
// public members keep their values.
void frmAssetManagerLookUp::buildLayout()
{
    // The menus are already there when this method runs; they are just put back to their starting
    // state. The first one is hidden through its action, since that is what a menu bar shows.
    mnu->menuAction()->setVisible(false);
    mnu_accessory->setVisible(false);
    mnu_accessory->setEnabled(false);
    mnu_tag->setVisible(true);
    mnu_save->setVisible(true);
    mnuView->setVisible(false);

    // The controls built below hang under this one widget, directly or through their frames.
    // Deleting it deletes them too, as Qt children go with their parent.
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    auto* top = new QVBoxLayout(content);
    top->setContentsMargins(6, 6, 6, 6);

    // RA_NAMED sets the member and yields the control, so a setting can be chained to it. The
    // member can be used from the next statement on.
    RA_NAMED(Label51, QLabel, content);
    QFont tf = Label51->font();
    tf.setBold(true);
    // Three points above the label's own font, so that the title keeps its lead when the base font
    // changes.
    tf.setPointSize(tf.pointSize() + 3);
    Label51->setFont(tf);
    RA_NAMED(lbSelectedItems, QListWidget, content)->setVisible(false);
    RA_NAMED(tabAcct, QTabWidget, content);
    top->addWidget(Label51);
    top->addWidget(tabAcct, 1);
    top->addWidget(lbSelectedItems);
    // addTab appends, so the order of these three calls fixes the tab indexes: 0 for the delivered
    // list, 1 for the entry, 2 for the printing. boxLeft compares the current index with TabEntry
    // and relies on that order.
    buildDeliveredTab();
    buildEntryTab();
    buildPrintingTab();
    // Works on boxes of the entry tab, so it has to follow buildEntryTab, which creates them.
    limitEntryFields();

    // The window's own layout outlives its controls. The first run creates it; a later run finds
    // it and adds the new content to it, since a widget can have just one layout.
    auto* outer = qobject_cast<QVBoxLayout*>(layout());
    if (!outer) {
        outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
    }
    outer->addWidget(content);
    resize(1180, 760);
    // Comes last: the handlers need controls that exist, and the values set while building, such
    // as the checked Option1, then do not set off any of them.
    wireEvents();
}

// Tab 0, "Delivered List": the search, the received units and the legend.
void frmAssetManagerLookUp::buildDeliveredTab()
{
    RA_NAMED(tabDelivered, QWidget, tabAcct);
    auto* t0 = new QVBoxLayout(tabDelivered);
    // Creates fraSearchOptions, which is added to the tab's layout further down and has to exist
    // by then.
    buildDeliveredSearch();
    RA_NAMED(gridItem, controls::FlexGrid, tabDelivered)->setToolTip(QStringLiteral("Double click to proceed on posting"));
    gridItem->setSelectionMode(controls::FlexGrid::flexSelectionByRow);
    // The height is given in twips, of which 1440 make an inch: at 96 dots per inch 300 twips are
    // 20 pixels.
    gridItem->verticalHeader()->setDefaultSectionSize(ui::twipsToPixelsY(300));
    gridItem->setMinimumHeight(300);
    RA_NAMED(fraRequestLegend, QGroupBox, tabDelivered)->setTitle(QStringLiteral("Color Legend"));
    auto* lg = new QHBoxLayout(fraRequestLegend);
    // The legend is built from this table, so a further pair of text and colour gives another
    // swatch with its label and needs no other change.
    const std::pair<const char*, std::uint32_t> legend[] = { { "Selected", 0xFFCC99 }, { "Pending", 0x00FF00 },
                                                              { "Posted", 0xECC868 } };
    for (const auto& [text, colour] : legend) {
        auto* swatch = new QLabel(fraRequestLegend);
        swatch->setFixedSize(18, 14);
        // A label does not paint its background by default; the fill is switched on so that the
        // colour shows.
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
    // With the only stretch factor in this column, the grid takes the height that is left over
    // when the window grows.
    t0->addWidget(gridItem, 1);
    t0->addLayout(bottom0);
    tabAcct->addTab(tabDelivered, QStringLiteral("Delivered List"));
}

void frmAssetManagerLookUp::buildDeliveredSearch()
{
    RA_NAMED(fraSearchOptions, QGroupBox, tabDelivered)->setTitle(QStringLiteral("SEARCH FIELDS"));
    auto* so = new QGridLayout(fraSearchOptions);
    box(txtSearch, "txtSearch", fraSearchOptions);
    box(txtMajorCode, "txtMajorCode", fraSearchOptions, 80);
    RA_NAMED(cmdMajor, QPushButton, fraSearchOptions)->setText(QStringLiteral("..."));
    box(txtMajor, "txtMajor", fraSearchOptions);
    // These four have their places in the layout but start hidden and disabled. A row whose
    // controls are all hidden takes no height. They must still be created, as the key and focus
    // code compares against them.
    for (QWidget* w : std::initializer_list<QWidget*>{ txtSearch, txtMajorCode, cmdMajor, txtMajor }) {
        w->setVisible(false);
        w->setEnabled(false);
    }
    RA_NAMED(cboAccountCode, QComboBox, fraSearchOptions)->setMinimumWidth(260);
    RA_NAMED(Option1, QRadioButton, fraSearchOptions)->setText(QStringLiteral("Asc"));
    RA_NAMED(Option2, QRadioButton, fraSearchOptions)->setText(QStringLiteral("Desc"));
    // Radio buttons with the same parent exclude each other, so checking this one is enough to
    // settle both.
    Option1->setChecked(true);
    RA_NAMED(chkDeliveredPosted, QCheckBox, fraSearchOptions)->setText(QStringLiteral("SHOW POSTED ITEMS"));
    RA_NAMED(cmdAcknowledgeIAR, QPushButton, fraSearchOptions)->setText(QStringLiteral("Acknowledge IAR"));
    RA_NAMED(fraReceiveItemFrom, QGroupBox, fraSearchOptions);
    auto* rf = new QGridLayout(fraReceiveItemFrom);
    box(txtRRNumber, "txtRRNumber", fraReceiveItemFrom, 140);
    box(txtRRSearcheptID, "txtRRSearcheptID", fraReceiveItemFrom, 90);
    RA_NAMED(cmdSearchRRDept, QPushButton, fraReceiveItemFrom)->setText(QStringLiteral("..."));
    cmdSearchRRDept->setFixedWidth(30);
    // The name cannot be typed; the code box beside it takes the input.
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
    // The fields occupy columns 0 to 5. The empty column 6 takes the spare width, so that they
    // stay together at the left.
    so->setColumnStretch(6, 1);
}

// Tab 1, "Edit/Post": the four frames of the entry and its buttons.
void frmAssetManagerLookUp::buildEntryTab()
{
    RA_NAMED(tabEntry, QWidget, tabAcct);
    auto* t1 = new QVBoxLayout(tabEntry);
    // The parent of the four frames, so it has to exist before the four methods that build them
    // are called.
    RA_NAMED(fraDetailsListing, QFrame, tabEntry);
    auto* dl = new QGridLayout(fraDetailsListing);
    dl->setContentsMargins(0, 0, 0, 0);
    buildReceivingFrame();
    buildAssetFrame();
    buildDepreciationFrame();
    buildAttachmentFrame();

    // The receiving frame takes the left column over the height of three rows; the other three
    // frames stand one under another to its right.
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
    // The order in this list is the order on screen, from left to right. The two hidden buttons
    // take no room until they are shown.
    for (QWidget* b : std::initializer_list<QWidget*>{ cmdPrintPropTag, cmdAccessory, cmdPrint, cmdCancel, cmdPost })
        bottom1->addWidget(b);
    t1->addWidget(fraDetailsListing, 1);
    t1->addLayout(bottom1);
    tabAcct->addTab(tabEntry, QStringLiteral("Edit/Post"));
}

void frmAssetManagerLookUp::buildReceivingFrame()
{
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
    txtRIVNum->setReadOnly(true); // the receiving's requisition, shown; the posting does not save it
    RA_NAMED(dtpDateAcquired, controls::MaskEdBox, Frame2);
    RA_NAMED(dtpWarrantyStart, controls::MaskEdBox, Frame2);
    RA_NAMED(dtpWarrantyEnd, controls::MaskEdBox, Frame2);
    box(txtUnitCost, "txtUnitCost", Frame2)->setAlignment(Qt::AlignRight);
    box(txtquantity, "txtquantity", Frame2)->setText(QStringLiteral("1"));
    // The quantity is not typed: it starts as 1, and the loading methods set it to 1 again.
    txtquantity->setVisible(false);
    box(txtSupplier, "txtSupplier", Frame2);
    RA_NAMED(cmdSearchSupplier, QPushButton, Frame2)->setText(QStringLiteral("..."));
    cmdSearchSupplier->setFixedWidth(30);
    // Hidden: it holds the code that belongs to the name in txtSupplier, and a look-up writes
    // both.
    box(txtSuppID, "txtSuppID", Frame2)->setVisible(false);
    // This box and the next are disabled because their texts come with the item or the stored
    // unit.
    box(txtManufacturer, "txtManufacturer", Frame2)->setEnabled(false);
    box(txtSpecification, "txtSpecification", Frame2)->setEnabled(false);
    // Hidden: the record number of the loaded unit, needed when a property number is generated.
    box(txtRecorNumber, "txtRecorNumber", Frame2)->setVisible(false);
    int r = 0;
    // Adds one labelled row and moves r on, so that the rows follow the order of the calls. With a
    // second control each gets a column of its own; without one the first spans both columns, so
    // that the right edges line up.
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
    // This row is written out because its label is the member lblRR, while row2 makes a plain
    // label of its own. The second call raises r after using it, so that label and box share row
    // 0.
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
    // The hidden boxes go below the visible rows. Two of them share a cell, which does not show as
    // long as they stay hidden.
    rd->addWidget(txtquantity, r, 1);
    rd->addWidget(txtSuppID, r, 2);
    rd->addWidget(txtRecorNumber, r, 1);
    // Here r is 12: rows 0 to 11 hold the visible fields and row 12 the hidden boxes. The empty
    // row 13 takes the spare height and keeps the fields at the top.
    rd->setRowStretch(r + 1, 1);
}

void frmAssetManagerLookUp::buildAssetFrame()
{
    RA_NAMED(Frame1, QGroupBox, fraDetailsListing)->setTitle(QStringLiteral("ASSET DETAILS"));
    auto* ad = new QGridLayout(Frame1);
    box(txtPropertyNum, "txtPropertyNum", Frame1);
    // The number is reached by a click and not by Tab, and it is left out of the tab order in
    // limitEntryFields.
    txtPropertyNum->setFocusPolicy(Qt::ClickFocus);
    RA_NAMED(cmdGenerateProp, QPushButton, Frame1)->setText(QStringLiteral("Generate Property Number"));
    box(txtSerialCode, "txtSerialCode", Frame1);
    box(txtLocation, "txtLocation", Frame1);
    // Creates the code box, the look-up button and the name box of one row. The members come in as
    // references because they are set here, not before. The button takes the focus by a click
    // alone, so that Tab goes from one code box to the next, and the name is for display.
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
    // The account and the major category follow from the chosen item, so their boxes and buttons
    // start disabled. This has to come after the lookupRow calls that create them.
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
    // The retirement date and the amount start disabled, while the check box beside them can be
    // ticked.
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
}

void frmAssetManagerLookUp::buildDepreciationFrame()
{
    RA_NAMED(Frame4, QGroupBox, fraDetailsListing)->setTitle(QStringLiteral("DEPRECIATION DETAILS"));
    auto* dd = new QGridLayout(Frame4);
    // The first value is the address of the member and not the member itself, which is not set
    // yet; box stores the new control through it. The last value tells whether the field can be
    // typed in: the life and the salvage amount can, the others show computed figures.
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
        // The fields run down four rows and then continue in the next pair of columns. For
        // txtMonthlyDep i is 5: row 5 % 4 = 1, label in column (5 / 4) * 2 = 2, box in column 3.
        dd->addWidget(labelFor(QLatin1String(label), Frame4), i % 4, (i / 4) * 2);
        dd->addWidget(box(*member, name, Frame4, 110), i % 4, (i / 4) * 2 + 1);
        (*member)->setEnabled(open);
        ++i;
    }
    txtSalval->setToolTip(QStringLiteral("The unit's salvage amount. Proposed from its account (the cost times the "
                                         "account's salvage fraction); it may be changed."));
    RA_NAMED(btnPrintLedger, controls::cpvButton, Frame4)->setText(QStringLiteral("Print &Ledger"));
    btnPrintLedger->setVisible(false);
    // The fields use rows 0 to 3, so the button gets row 4, across the two pairs of columns.
    dd->addWidget(btnPrintLedger, 4, 0, 1, 4);
}

void frmAssetManagerLookUp::buildAttachmentFrame()
{
    RA_NAMED(Frame7, QGroupBox, fraDetailsListing)->setTitle(QStringLiteral("ATTACH PHOTO/DOCUMENTS"));
    auto* at = new QGridLayout(Frame7);
    RA_NAMED(cmdBrowse, QPushButton, Frame7)->setText(QStringLiteral("&Browse"));
    // The browse button floats over the attachment grid: a click on a cell
    // puts it there.
    RA_NAMED(cmdCapture, QPushButton, Frame7)->setText(QStringLiteral("..."));
    cmdCapture->setVisible(false);
    // Created after cmdCapture and therefore stacked above it, which is why grdTable_Click raises
    // the button before showing it.
    RA_NAMED(grdTable, controls::FlexGrid, Frame7)->setToolTip(QStringLiteral("Double click to view images"));
    grdTable->setMinimumHeight(90);
    // cmdCapture is not added to this layout. A layout would set its position again and undo the
    // place that grdTable_Click gave it.
    at->addWidget(cmdBrowse, 0, 0);
    at->addWidget(grdTable, 1, 0, 1, 3);
}

// Tab 2, "Printing": the receipt, the posted-items search and their list.
void frmAssetManagerLookUp::buildPrintingTab()
{
    RA_NAMED(tabPrinting, QWidget, tabAcct);
    auto* t2 = new QVBoxLayout(tabPrinting);
    // This call and the next create Frame5 and Frame3, which are placed side by side below.
    buildReceiptFrame();
    buildPostedSearchFrame();

    RA_NAMED(lvwPosted, controls::CheckListView, tabPrinting);
    lvwPosted->setMinimumHeight(260);
    auto* upper = new QHBoxLayout;
    // The spare width is shared three to two between the receipt and the search.
    upper->addWidget(Frame5, 3);
    upper->addWidget(Frame3, 2);
    t2->addLayout(upper);
    t2->addWidget(lvwPosted, 1);
    tabAcct->addTab(tabPrinting, QStringLiteral("Printing"));
}

void frmAssetManagerLookUp::buildReceiptFrame()
{
    RA_NAMED(Frame5, QGroupBox, tabPrinting)->setTitle(QStringLiteral("PROPERTY ACKNOWLEDGEMENT RECEIPT"));
    auto* mr = new QGridLayout(Frame5);
    // The receipt's number is shown but cannot be typed.
    box(txtPARNum, "txtPARNum", Frame5, 140)->setEnabled(false);
    RA_NAMED(dtPARDate, controls::DTPicker, Frame5)->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    RA_NAMED(Label45, QLabel, Frame5)->setText(QStringLiteral("Acct. Employee :"));
    box(txtRecipientID, "txtRecipientID", Frame5, 110);
    RA_NAMED(cmdRecipient, QPushButton, Frame5)->setText(QStringLiteral("..."));
    cmdRecipient->setFixedWidth(30);
    // Filled together with the code beside it when cmdRecipient_Click finds an employee, so it is
    // closed to typing.
    box(txtRecipient, "txtRecipient", Frame5)->setEnabled(false);
    box(txtReason, "txtReason", Frame5);
    // The doubled ampersand shows as a single one; the one before Print marks the shortcut letter.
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
    // The buttons get a row layout of their own, so that their widths do not depend on the columns
    // of the grid above.
    auto* mrButtons = new QHBoxLayout;
    mrButtons->addStretch(1);
    mrButtons->addWidget(cmdSave);
    mrButtons->addWidget(cmdReprint);
    mrButtons->addWidget(cmdReset);
    mr->addLayout(mrButtons, 3, 0, 1, 6);
}

// Four boxes take search terms here: item name, department, receiving number and employee.
// isPostedSearch lists the same four, and a further box must be added there as well if typing in
// it is to start a search.
void frmAssetManagerLookUp::buildPostedSearchFrame()
{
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
    // Column 3 holds the two name boxes and takes the spare width; the code boxes beside them have
    // fixed widths.
    ps->setColumnStretch(3, 1);
}

// The entry fields take at most their columns' lengths; their tab order is as laid out.
void frmAssetManagerLookUp::limitEntryFields()
{
    // Each box is paired with the table and column that limit it. A box added to the entry gets no
    // limit until it has a line here. Setting a longer text from code can shorten it too, so code
    // that needs the result has to read it back from the box.
    limitToColumns({ { txtItemID, "tbFAAssetManager", "ItemID" }, { txtDeptID, "tbFAAssetManager", "DeptID" },
                     { txtSection, "tbFAAssetManager", "SectionID" }, { txtLocation, "tbFAAssetManager", "Location" },
                     { txtEmpID, "tbFAAssetManager", "EmpID" }, { txtRemarks, "tbFAAssetManager", "Remarks" },
                     { txtAccountID, "tbFAAssetManager", "accountcode" },
                     { txtMajorID, "tbFAAssetManager", "MajorCategory" },
                     { txtSerialCode, "tbFAAssetManager", "PropSerial" }, { txtSuppID, "tbFAAssetManager", "SupplierID" },
                     { txtInvNum, "tbFAAssetManager", "IVNum" }, { txtCANum, "tbFAAssetManager", "CANum" },
                     { txtPONum, "tbFAAssetManager", "PONum" }, { txtRIVNum, "tbFAAssetManager", "RIVNum" },
                     { txtPropertyNum, "tbFAAssetManager", "PropNum" } });
    // The account and major category boxes have their places in this order, but Tab passes over
    // them while they are disabled. boxEnter counts on txtLife following txtRemarks and on
    // txtSalval following txtLife.
    const QList<QWidget*> order{ txtCANum, txtPONum, txtInvNum, dtpDateAcquired, txtDRnum, txtUnitCost,
                                 dtpWarrantyStart, dtpWarrantyEnd, txtSupplier, txtItemID, txtAccountID, txtMajorID,
                                 txtEmpID, txtDeptID, txtSection, txtLocation, txtSerialCode, txtRemarks, txtLife,
                                 txtSalval, cmdCancel };
    // setTabOrder joins two controls at a time, so the chain is made from the front: the first
    // with the second, then the second with the third. Starting at 1 gives each step a control
    // before it.
    for (qsizetype k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);
}
