/*
 * Lists register rows by acquisition date and item, and prints a tag for each ticked one.
 * Form_Load sets the dates and columns and loads the list once; after that it is reloaded only by
 * the display button. Each list row carries all the values its tag needs, most of them in columns
 * of width 0, so printing reads the list and not the database. The column order therefore ties
 * together SetupPropertyList, LoadPropertyList and cmdPrint_Click, and a change in one must be
 * made in all three.
 */
#include "assets/tools/frmPropertyBarcodePrint.h"

#include "assets/tools/tools_data.h"
#include "controls/checklistview.h"
#include "controls/dtpicker.h"
#include "foundation/clsAssetManager.h"
#include "foundation/formopen.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "foundation/openers.h"
#include "foundation/propertytag.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Nothing is handed to the window; Form_Load gives it its start values.
const openers::Registrar opener(QStringLiteral("frmPropertyBarcodePrint"), [](const QVariantMap& args) {
    openers::showForm<frmPropertyBarcodePrint>(args, true);
});

} // namespace

frmPropertyBarcodePrint::frmPropertyBarcodePrint(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPropertyBarcodePrint"));
    setCaption(QStringLiteral("Property Barcode Printing"));
    auto* dates = new QGroupBox(QStringLiteral("Date Acquired"), this);
    RA_NAMED(dtStartDate, controls::DTPicker, dates);
    RA_NAMED(dtEndDate, controls::DTPicker, dates);
    // Read-only, because the code and its description come from the item browser in cmdItem_Click
    // and must stay a pair.
    RA_NAMED(txtItemCode, QLineEdit, dates)->setReadOnly(true);
    RA_NAMED(txtItem, QLineEdit, dates)->setReadOnly(true);
    RA_NAMED(cmdItem, QPushButton, dates)->setText(QStringLiteral("..."));
    RA_NAMED(cmdDisplay, QPushButton, dates)->setText(QStringLiteral("&Display"));
    auto* list = new QGroupBox(QStringLiteral("List of Properties"), this);
    RA_NAMED(lvwProperty, controls::CheckListView, list);
    RA_NAMED(chkAllAsset, QCheckBox, this)->setText(QStringLiteral("Check All"));
    RA_NAMED(cmdPrint, QPushButton, this)->setText(QStringLiteral("&Print"));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("&Close"));

    auto* g = new QGridLayout(dates);
    g->addWidget(new QLabel(QStringLiteral("From : "), dates), 0, 0);
    g->addWidget(dtStartDate, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("To : "), dates), 0, 2);
    g->addWidget(dtEndDate, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Asset : "), dates), 1, 0);
    g->addWidget(txtItemCode, 1, 1);
    g->addWidget(txtItem, 1, 2, 1, 2);
    g->addWidget(cmdItem, 1, 4);
    g->addWidget(cmdDisplay, 0, 4);
    (new QVBoxLayout(list))->addWidget(lvwProperty);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkAllAsset);
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    auto* main = new QVBoxLayout(this);
    main->addWidget(dates);
    main->addWidget(list, 1);
    main->addLayout(buttons);
    resize(ui::twipsToPixelsX(10800), ui::twipsToPixelsY(7200));

    connect(cmdDisplay, &QPushButton::clicked, this, &frmPropertyBarcodePrint::LoadPropertyList);
    connect(cmdItem, &QPushButton::clicked, this, &frmPropertyBarcodePrint::cmdItem_Click);
    // Uses clicked, which Qt does not send when code calls setChecked, so only a click on the box
    // changes the ticks of the rows.
    connect(chkAllAsset, &QCheckBox::clicked, this, [this] { lvwProperty->setAllChecked(chkAllAsset->isChecked()); });
    connect(cmdPrint, &QPushButton::clicked, this, &frmPropertyBarcodePrint::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmPropertyBarcodePrint::Form_Load()
{
    // The dates come before the load, which reads them: the first list shows what was acquired
    // today.
    dtStartDate->setValue(QDate::currentDate());
    dtEndDate->setValue(QDate::currentDate());
    SetupPropertyList();
    LoadPropertyList();
}

// The columns of width 0 are not seen but supply the department, major category, vendor, serial
// and location of the tag.
void frmPropertyBarcodePrint::SetupPropertyList()
{
    lvwProperty->setColumns({ { QString(), 300 }, { QStringLiteral("Date Acquired"), 1500 },
                              { QStringLiteral("Property No."), 1700 }, { QStringLiteral("Item Id"), 1000 },
                              { QStringLiteral("Description"), 5400 }, { QStringLiteral("DeptDesc"), 0 },
                              { QStringLiteral("Major"), 0 }, { QStringLiteral("Vendor"), 0 },
                              { QStringLiteral("DeptId"), 0 }, { QStringLiteral("PropSerial"), 0 },
                              { QStringLiteral("Location"), 0 } });
}

void frmPropertyBarcodePrint::LoadPropertyList()
{
    try {
        // The query runs before the list is cleared, so when it fails the rows shown before stay
        // in place under the message.
        const db::Recordset rs =
            registertools::loadPropertyList(*gConn, dtStartDate->Value(), dtEndDate->Value(), txtItemCode->text());
        lvwProperty->Clear();
        // Walks a copy, since moveNext changes the record set's position and rs is const.
        for (db::Recordset r = rs; !r.eof(); r.moveNext()) {
            const QDate acquired = r.field(QStringLiteral("DateAcquired")).toDate();
            // Eleven texts for the eleven columns, in the same order; the first is empty because
            // that column has no text of its own.
            const int i = lvwProperty->AddRow(
                { QString(), vb::MdyText(acquired),
                  r.text(QStringLiteral("PropNum")), r.text(QStringLiteral("ItemID")), r.text(QStringLiteral("Item")),
                  r.text(QStringLiteral("DeptDesc")), r.text(QStringLiteral("Major")), r.text(QStringLiteral("SupplierName")),
                  r.text(QStringLiteral("DeptID")), r.text(QStringLiteral("PropSerial")), r.text(QStringLiteral("Location")) });
            lvwProperty->setGhosted(i, true);
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

void frmPropertyBarcodePrint::cmdItem_Click()
{
    clsAssetManager look;
    // A browse that yields no item empties both boxes, and an empty code means all items at the
    // next load. The list itself is not reloaded here; after a choice the focus moves to the
    // display button, so Enter or Space can do it.
    if (look.BrowseItemCode(QString(), gUseInventoryMasters, QString(), false)) {
        txtItemCode->setText(look.Code);
        txtItem->setText(look.Description);
        cmdDisplay->setFocus();
    } else {
        txtItemCode->clear();
        txtItem->clear();
    }
}

void frmPropertyBarcodePrint::cmdPrint_Click()
{
    // Row by row in list order, each ticked row its own print job; any
    // number of rows.
    for (int i = 0; i < lvwProperty->count(); ++i) {
        // Done for unticked rows too, so the highlight moves through the list as the run proceeds.
        lvwProperty->setCurrentItem(lvwProperty->topLevelItem(i));
        if (!lvwProperty->checked(i))
            continue;
        // Counts columns from 1 while SubItem counts from 0: cell(4) reads SubItem 3, the item ID,
        // and cell(11) reads SubItem 10, the location.
        const auto cell = [&](int c) { return lvwProperty->SubItem(i, c - 1).trimmed(); };
        // The values are put in the order PrintBarcodeTag expects, which is not the order of the
        // columns: the item ID comes first and the date acquired sixth.
        PrintBarcodeTag({ cell(4), cell(3), cell(5), cell(6), cell(7), cell(2), cell(11), cell(8), cell(9), cell(10),
                          cell(11) });
    }
}

void frmPropertyBarcodePrint::PrintBarcodeTag(const QStringList& tag)
{
    ReportOutput how;
    how.printDirect = true;
    // The report takes its values by position. QStringList::value gives an empty text for a
    // position the list does not have, so a short list prints blanks instead of failing.
    PrintPropertyTagReport({ tag.value(0), tag.value(1), tag.value(2), tag.value(3), tag.value(4), tag.value(5),
                             tag.value(6), tag.value(7), tag.value(8), tag.value(9) },
                           how);
}
