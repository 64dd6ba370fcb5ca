/*
 * Looks up one asset by its number and shows its details in read-only boxes. Typing and the
 * opener's assignment take the same path: the entry box's textChanged signal runs
 * txtViewAssetNum_Change, which keeps the text in m_last, and LoadAssetDetails queries with it. A
 * hit fills the boxes and enables PRINT; a miss or an emptied entry box clears them and disables
 * it. Since code also writes to the entry box, the handlers must avoid setting each other off
 * without end. A second form at the end lays out asset details on tabs.
 */
#include "assets/tools/frmBarcodeAssetView.h"

#include "assets/tools/tools_data.h"
#include "assets/tools/tools_window.h"
#include "controls/maskedbox.h"
#include "foundation/formopen.h"
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The browser hands the scanned text over in one assignment, which looks it
// up, and shows the window modeless; an open view shows the new asset.
const openers::Registrar opener(QStringLiteral("frmBarcodeAssetView"), [](const QVariantMap& args) {
    frmBarcodeAssetView& f = frmBarcodeAssetView::instance();
    // Loading has to come before the assignment: Form_Load disables PRINT, and if it ran after the
    // look-up it would switch off the action the look-up had just enabled.
    f.ensureLoaded();
    // Without this key the view keeps the asset it already shows. Qt emits textChanged only when
    // the text differs, so assigning the number already in the box starts no new query.
    if (args.contains(QStringLiteral("txtViewAssetNum")))
        f.txtViewAssetNum->setText(args.value(QStringLiteral("txtViewAssetNum")).toString());
    openers::showForm<frmBarcodeAssetView>(args, false);
});

QString asText(const db::Field& f) { return f.text(); }
} // namespace

frmBarcodeAssetView::frmBarcodeAssetView(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmBarcodeAssetView"));
    workingValues(m_last);
    QLabel* heading = registertools::heading(new QLabel(this), QStringLiteral("View Fixed Asset Details"));
    RA_NAMED(mnuViewAsset, QToolBar, this);
    PRINT = mnuViewAsset->addAction(QStringLiteral("PRINT"));
    PRINT->setObjectName(QStringLiteral("PRINT"));

    auto* box = new QGroupBox(this);
    auto* form = new QFormLayout(box);
    // Creates a box, stores it through the reference to the member and appends its row, so the
    // order of the calls is the order on screen. Just the asset number stays editable. The name is
    // wrapped in a string_view to compare characters; two plain char pointers would compare
    // addresses.
    const auto line = [&](QLineEdit*& member, const char* name, const char* label) {
        member = ui::named<QLineEdit>(box, name);
        member->setReadOnly(std::string_view(name) != "txtViewAssetNum");
        form->addRow(QString::fromLatin1(label), member);
    };
    line(txtViewAssetNum, "txtViewAssetNum", "Asset Number");
    txtViewAssetNum->setToolTip(QStringLiteral("Enter property number"));
    line(txtEditItemName, "txtEditItemName", "Asset Name");
    line(txtEditAssetType, "txtEditAssetType", "Asset Type");
    line(txtDesc, "txtDesc", "Description");
    line(Text1, "Text1", "Depreciation Option");
    line(txtAssLife, "txtAssLife", "Asset Life");
    // Built by hand because line() makes QLineEdit members and this one is a MaskEdBox; its place
    // here puts the row between asset life and price.
    RA_NAMED(PurchaseDate, controls::MaskEdBox, box);
    PurchaseDate->setReadOnly(true);
    form->addRow(QStringLiteral("Purchase Date"), PurchaseDate);
    line(txtPPrice, "txtPPrice", "Purchase Price");
    line(txtDeptName, "txtDeptName", "Department");
    line(txtSectName, "txtSectName", "Section");
    line(txtNameEmp, "txtNameEmp", "Employee");
    line(txtInvDate, "txtInvDate", "Invoice Date");
    line(txtInvNum, "txtInvNum", "Invoice Number");
    line(txtVendor, "txtVendor", "Vendor");
    line(txtVendAdd, "txtVendAdd", "Address");
    RA_NAMED(Command4, QPushButton, this)->setText(QStringLiteral("EXIT"));

    auto* main = new QVBoxLayout(this);
    main->addWidget(mnuViewAsset);
    main->addWidget(heading);
    main->addWidget(box, 1);
    main->addWidget(Command4, 0, Qt::AlignRight);
    resize(ui::twipsToPixelsX(7500), ui::twipsToPixelsY(7800));

    // textChanged also fires when code sets the text, which the opener relies on; textEdited would
    // react to the user's typing alone.
    connect(txtViewAssetNum, &QLineEdit::textChanged, this, &frmBarcodeAssetView::txtViewAssetNum_Change);
    connect(PRINT, &QAction::triggered, this, [] {
        ui::MsgBox(QStringLiteral("Asset details print"), ui::vbOKOnly);
    });
    connect(Command4, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmBarcodeAssetView::Form_Load()
{
    // No asset has been looked up yet at this point.
    PRINT->setEnabled(false);
}

void frmBarcodeAssetView::txtViewAssetNum_Change()
{
    // ClearDetails empties the entry box too and so comes back here through the signal. The second
    // pass finds the box already empty, its clear() emits nothing, and the recursion ends.
    if (txtViewAssetNum->text().isEmpty()) {
        ClearDetails();
        PRINT->setEnabled(false);
        return;
    }
    // LoadAssetDetails queries with m_last and not with the box, so it must be set first.
    m_last = txtViewAssetNum->text();
    LoadAssetDetails();
}

void frmBarcodeAssetView::LoadAssetDetails()
{
    try {
        const db::Recordset rs = registertools::loadAssetDetails(*gConn, m_last);
        // At the end right after loading means that no row matched. ClearDetails then removes the
        // unknown number as well, leaving the entry box ready for the next one.
        if (rs.eof()) {
            ui::MsgBox(QStringLiteral("Asset not Found."), ui::vbInformation);
            ClearDetails();
            PRINT->setEnabled(false);
            return;
        }
        {
            // The number as the register holds it; the same asset, no second look-up.
            const QSignalBlocker block(txtViewAssetNum);
            // Without the blocker, a stored spelling that differs from the typed one, say FA-01
            // for fa-01, would emit textChanged and run this function again from inside itself.
            // The inner braces end the blocking right after this assignment.
            txtViewAssetNum->setText(rs.text(QStringLiteral("propNum")));
        }
        txtEditItemName->setText(rs.text(QStringLiteral("item")));
        txtEditAssetType->setText(rs.text(QStringLiteral("Major")));
        txtDesc->setText(rs.text(QStringLiteral("PropDesc")));
        Text1->setText(rs.text(QStringLiteral("depMode")));
        txtAssLife->setText(rs.text(QStringLiteral("Life")));
        PurchaseDate->setText(vb::MdyText(rs.field(QStringLiteral("DateAcquired")).toDate()));
        // The cost is shown as the field's own text, without a money format.
        txtPPrice->setText(asText(rs.field(QStringLiteral("UnitCost"))));
        txtDeptName->setText(rs.text(QStringLiteral("PDept")));
        txtSectName->setText(rs.text(QStringLiteral("Section")));
        txtNameEmp->setText(rs.text(QStringLiteral("Employee")));
        txtInvDate->setText(vb::MdyText(rs.field(QStringLiteral("IVDate")).toDate()));
        txtInvNum->setText(rs.text(QStringLiteral("IVNum")));
        txtVendor->setText(rs.text(QStringLiteral("supplierName")));
        txtVendAdd->setText(rs.text(QStringLiteral("Address1")));
        // Comes last, so an exception while reading any field above skips it.
        PRINT->setEnabled(true);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

void frmBarcodeAssetView::ClearDetails()
{
    // These are all the read-only line boxes the constructor makes. A box added there has to be
    // added here too, or it would go on showing the previous asset's value after a miss.
    for (QLineEdit* box : { txtEditItemName, txtEditAssetType, txtDesc, Text1, txtAssLife, txtPPrice, txtDeptName,
                            txtSectName, txtNameEmp, txtInvDate, txtInvNum, txtVendor, txtVendAdd })
        box->clear();
    // Cleared apart because it is not a QLineEdit member like those in the loop.
    PurchaseDate->clearEntry();
    // Emptying the entry box is a change of its own: it clears once more.
    txtViewAssetNum->clear();
}

frmAssetDetailViewer::frmAssetDetailViewer(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmAssetDetailViewer"));
    auto* tabs = new QTabWidget(this);
    // Adds one tab with a labelled edit box for each text. An empty list is allowed and gives a
    // page without rows, as for IMAGE. Each page belongs to the tab widget, which deletes it.
    const auto page = [&](const char* title, std::initializer_list<const char*> labels) {
        auto* w = new QWidget(tabs);
        auto* g = new QFormLayout(w);
        for (const char* l : labels)
            g->addRow(QString::fromLatin1(l), new QLineEdit(w));
        tabs->addTab(w, QString::fromLatin1(title));
    };
    page("ITEM DETAILS", { "Property Number", "Item Code", "Item Name", "Quantity", "Unit Cost", "Department", "Section",
                           "Employee", "Major Category", "Asset Type", "Location", "Model", "Brand Name" });
    page("PURCHASING DETAILS", { "CA Number", "PO Number", "PR Number", "Receiving No:", "Order No:", "Invoice Number",
                                 "Invoice Date", "Vendor" });
    page("DEPRECIATION DETAILS", { "Life in Years", "Life in Months", "Remaining Life", "Remaining Value",
                                   "Depreciation Method", "Salvage Value", "Remarks" });
    page("IMAGE", {});
    auto* main = new QVBoxLayout(this);
    main->addWidget(tabs);
    auto* buttons = new QHBoxLayout;
    // The stretch in front pushes the buttons to the right edge.
    buttons->addStretch();
    // The ampersand makes the next letter the button's shortcut, so &Print answers to Alt+P.
    for (const char* b : { "&Print", "&Edit Details", "&Close" })
        buttons->addWidget(new QPushButton(QString::fromLatin1(b), this));
    main->addLayout(buttons);
}
