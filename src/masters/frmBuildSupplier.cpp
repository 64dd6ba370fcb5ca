/*
 * Keeps supplier records through two pages: a list that reloads as the search box changes, and an
 * entry form that Add opens blank and Edit fills from the chosen row. EntryMode ties the two
 * together: Add and Edit set it, Save reads it to choose between insert and update, and a finished
 * Save, Cancel or Exit empties it. Save checks the required boxes, writes the record and its log
 * line in one transaction, then rebuilds the list. Edit and the supplier picker both end in
 * showStored, which puts the database record over the values they showed first.
 */
#include "masters/frmBuildSupplier.h"

#include "foundation/column_limits.h"

#include "controls/flexgrid.h"
#include "foundation/clsCommon.h"
#include "foundation/cls_global.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "lookups/frmCodeLookUp.h"
#include "masters/masterframe.h"
#include "masters/supplier_data.h"
#include "ui/entry.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Built during static initialization, so the class is tied to its name as text without a call from
// anywhere in this code.
const masters::OpenerRegistrar<frmBuildSupplier> opener("frmBuildSupplier");

// Title of the boxes that speak about the entry itself; database failures carry the application
// title instead.
QString message() { return QStringLiteral("Message"); }
// The list shows at most this much of a telephone or fax number.
constexpr int kListedNumber = 150;
} // namespace

// Controls are created parents first, because each takes its parent when it is made: Frame2 has to
// exist before the boxes inside it. layOut and connectControls come last, since both use the
// finished member pointers.
frmBuildSupplier::frmBuildSupplier(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmBuildSupplier"));
    workingValues(EntryMode);
    setCaption(QStringLiteral(" ") + masters::frameCaption());

    RA_NAMED(Label4, QLabel, this)->setText(QStringLiteral("Supplier Build File"));
    RA_NAMED(tab0, QTabWidget, this);
    // The pages start without a parent. They join the window when layOut puts this one into tab0
    // and hands the other two to tab3.
    auto* page = new QWidget;
    RA_NAMED(Label5, QLabel, page)
        ->setText(QStringLiteral("The Build Supplier provides an option to add or edit supplier details. Please click on "
                                 "Save button to update the changes made."));
    Label5->setWordWrap(true);
    RA_NAMED(tab3, QTabWidget, page);
    auto* listPage = new QWidget;
    RA_NAMED(txtSupplierID, QLineEdit, listPage);
    RA_NAMED(gridSupplier, controls::FlexGrid, listPage);
    RA_NAMED(cmdAdd, QPushButton, listPage)->setText(QStringLiteral("&Add"));
    RA_NAMED(cmdEdit, QPushButton, listPage)->setText(QStringLiteral("&Edit"));
    RA_NAMED(cmdPrint, QPushButton, listPage)->setText(QStringLiteral("Print"));
    auto* entryPage = new QWidget;
    RA_NAMED(Frame2, QGroupBox, entryPage);
    RA_NAMED(txtSupplierID1, QLineEdit, Frame2)->setReadOnly(true);
    RA_NAMED(cmdSupplier1, QPushButton, Frame2)->setText(QStringLiteral("..."));
    RA_NAMED(txtSupplier1, QLineEdit, Frame2);
    RA_NAMED(txtAddress1, QLineEdit, Frame2);
    RA_NAMED(txtAddress2, QLineEdit, Frame2);
    RA_NAMED(txtAddress3, QLineEdit, Frame2);
    RA_NAMED(txtTIN, QLineEdit, Frame2);
    RA_NAMED(txtContactPerson, QLineEdit, Frame2);
    RA_NAMED(txtTelNum, QLineEdit, Frame2);
    RA_NAMED(txtFaxNum, QLineEdit, Frame2);
    RA_NAMED(chkActive, QCheckBox, Frame2)->setText(QStringLiteral("Active?"));
    RA_NAMED(Frame3, QGroupBox, Frame2)->setTitle(QStringLiteral("Supplier Type :"));
    static const char* types[] = { "Regular ", "Outside", "Miscellaneous" };
    auto* typeBox = new QHBoxLayout(Frame3);
    // The index is the meaning of the button: setType and type() read 0 as R, 1 as O and 2 as M,
    // so the captions must stay in that order.
    for (int i = 0; i < 3; ++i) {
        optSupplierType[i] = new QRadioButton(QString::fromLatin1(types[i]), Frame3);
        optSupplierType[i]->setObjectName(QStringLiteral("optSupplierType_%1").arg(i));
        typeBox->addWidget(optSupplierType[i]);
    }
    RA_NAMED(cmdSave, QPushButton, entryPage)->setText(QStringLiteral("&Save"));
    RA_NAMED(cmdCancel, QPushButton, entryPage)->setText(QStringLiteral("&Cancel"));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("E&xit"));
    // Takes the box pointers by value, so it has to follow the creation of all eight boxes;
    // earlier they would still be null.
    limitToColumns({ { txtSupplier1, "tbFASupplier", "SupplierName" }, { txtAddress1, "tbFASupplier", "Address1" },
                     { txtAddress2, "tbFASupplier", "Address2" }, { txtAddress3, "tbFASupplier", "Address3" },
                     { txtTIN, "tbFASupplier", "TIN" }, { txtContactPerson, "tbFASupplier", "ContactPerson" },
                     { txtTelNum, "tbFASupplier", "TelNum" }, { txtFaxNum, "tbFASupplier", "FaxNo" } });
    layOut(page, listPage, entryPage);
    connectControls();
}

void frmBuildSupplier::layOut(QWidget* page, QWidget* listPage, QWidget* entryPage)
{
    auto* root = new QVBoxLayout(this);
    // headingBand wants a title and a note label. This window has no note, so a hidden empty label
    // fills the second place.
    auto* noNote = new QLabel(this);
    noNote->setVisible(false);
    root->addWidget(masters::headingBand(this, Label4, noNote));
    tab0->addTab(page, QStringLiteral("Build Supplier"));
    root->addWidget(tab0, 1);
    auto* exitRow = new QHBoxLayout;
    exitRow->addStretch(1);
    exitRow->addWidget(cmdClose);
    root->addLayout(exitRow);
    auto* pageBox = new QVBoxLayout(page);
    pageBox->addWidget(Label5);
    pageBox->addWidget(tab3, 1);
    masters::addFramePages(tab3, listPage, entryPage);
    auto* listBox = new QVBoxLayout(listPage);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Supplier:"), listPage));
    search->addWidget(txtSupplierID, 1);
    listBox->addLayout(search);
    listBox->addWidget(gridSupplier, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addStretch(1);
    for (QPushButton* b : { cmdAdd, cmdEdit, cmdPrint })
        listButtons->addWidget(b);
    listBox->addLayout(listButtons);
    auto* form = new QGridLayout(Frame2);
    // Puts a caption in column 0 of a row; the box it belongs to goes in column 1 under the same
    // row number, so the two numbers must change together.
    auto label = [&](const QString& t, int r) { form->addWidget(new QLabel(t, Frame2), r, 0); };
    label(QStringLiteral("Supplier :"), 0);
    // ID, picker button and name share one grid cell. The stretch of 1 gives the name box the
    // spare width.
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(txtSupplierID1);
    idRow->addWidget(cmdSupplier1);
    idRow->addWidget(txtSupplier1, 1);
    form->addLayout(idRow, 0, 1);
    label(QStringLiteral("Address:  1)"), 1);
    form->addWidget(txtAddress1, 1, 1);
    label(QStringLiteral("2)"), 2);
    form->addWidget(txtAddress2, 2, 1);
    label(QStringLiteral("3)"), 3);
    form->addWidget(txtAddress3, 3, 1);
    label(QStringLiteral("TIN :"), 4);
    form->addWidget(txtTIN, 4, 1);
    label(QStringLiteral("Contact Person :"), 5);
    form->addWidget(txtContactPerson, 5, 1);
    label(QStringLiteral("Telephone # :"), 6);
    form->addWidget(txtTelNum, 6, 1);
    label(QStringLiteral("Fax # :"), 7);
    form->addWidget(txtFaxNum, 7, 1);
    form->addWidget(chkActive, 8, 1);
    form->addWidget(Frame3, 9, 1);
    // There are 1440 twips to an inch, so 1000 twips come to about 67 pixels at 96 dots per inch.
    txtSupplierID1->setMaximumWidth(ui::twipsToPixelsX(1000));
    cmdSupplier1->setFixedWidth(ui::twipsToPixelsX(400));
    auto* entryBox = new QVBoxLayout(entryPage);
    entryBox->addWidget(Frame2);
    entryBox->addStretch(1);
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addStretch(1);
    entryButtons->addWidget(cmdSave);
    entryButtons->addWidget(cmdCancel);
    entryBox->addLayout(entryButtons);
    // In a dialog, Enter presses an auto-default button. Turning that off leaves Enter to the
    // boxes, where eventFilter uses it to move on.
    for (QPushButton* b : { cmdAdd, cmdEdit, cmdPrint, cmdSave, cmdCancel, cmdClose, cmdSupplier1 })
        b->setAutoDefault(false);
    // The tab chain of the entry form, which is also the path of Enter, because eventFilter turns
    // Enter into Tab. From the fax box it leads to the picker button, or straight to the Active
    // box while adding, when the picker is disabled. The TIN comes last although it is shown above
    // the contact person.
    QWidget* order[] = { txtSupplierID1, txtSupplier1, txtAddress1, txtAddress2, txtAddress3, txtContactPerson, txtTelNum,
                         txtFaxNum, cmdSupplier1, chkActive, optSupplierType[0], txtTIN };
    // Links neighbours pairwise, so 12 controls take 11 calls. Qt needs both controls of a pair in
    // the same window, which holds only after the pages were placed in the tabs above.
    for (int i = 0; i + 1 < int(std::size(order)); ++i)
        setTabOrder(order[i], order[i + 1]);
    resize(ui::twipsToPixelsX(11800), ui::twipsToPixelsY(7600));
}

void frmBuildSupplier::connectControls()
{
    // The TIN is stored in capitals too, so it shows them as it is typed.
    for (QLineEdit* b : { txtSupplierID, txtSupplier1, txtAddress1, txtAddress2, txtAddress3, txtContactPerson, txtTIN })
        masters::capitalsWhenTyped(b);
    auto* entry = ui::EntryBehaviour::install(this, ui::EntryBehaviour::Highlight);
    // Has to follow install, because removing a filter affects only one already in place. The TIN
    // box is thus left out of the entry behaviour and is also absent from the list below, so Enter
    // there is not turned into Tab.
    txtTIN->removeEventFilter(entry);
    // Sends the key presses of these boxes through eventFilter. Qt calls the filter installed last
    // first, so this one sees a key before any filter already on the same box.
    for (QLineEdit* b : { txtSupplier1, txtAddress1, txtAddress2, txtAddress3, txtContactPerson, txtTelNum, txtFaxNum })
        b->installEventFilter(this);
    // The guard gets a function rather than a value, so it reads the mode at the moment it asks
    // and not the empty one of construction time.
    masters::guardListPage(tab3, [this] { return EntryMode == QLatin1String("1") || EntryMode == QLatin1String("2"); },
                           cmdCancel);
    // Runs a query at each change of the text, not on Enter. Emptying the box gives the same call
    // as Form_Load makes, with an empty search text.
    connect(txtSupplierID, &QLineEdit::textChanged, this, [this] { LoadSupplierList(txtSupplierID->text().trimmed()); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdSupplier1, &QPushButton::clicked, this, [this] { cmdSupplier1_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        // Emptied before Unload, so the guard on the list page no longer counts an entry as open
        // while the window goes away.
        EntryMode.clear();
        Unload();
    });
    // A double click reaches Edit without passing through the button, which is why cmdEdit_Click
    // tests for itself whether the button is enabled.
    connect(gridSupplier, &controls::FlexGrid::DblClick, this, [this] { cmdEdit_Click(); });
}

// Brings the window to its resting state: no mode, a fresh grid with the list in it, empty boxes
// and the list page in front. The grid must be set up before the load, which fills columns by
// number and relies on the header row.
void frmBuildSupplier::Form_Load()
{
    CenterForm(this);
    EntryMode.clear();
    InitSupplierGrid();
    ClearSupplierFields();
    LoadSupplierList(QString());
    ClearSupplierFields();
    // A disabled group box disables the controls inside it, so nothing can be typed until Add or
    // Edit enables the frame.
    Frame2->setEnabled(false);
    masters::offerList({ cmdAdd, cmdEdit, cmdSave, cmdCancel });
    cmdSupplier1->setEnabled(true);
    masters::showListPage(tab3);
    masters::logView(QStringLiteral("Viewed Build Supplier"));
}

void frmBuildSupplier::Form_Unload() { EntryMode.clear(); }

// Resets the grid to its header and one blank row. The column numbers fixed here are shared with
// LoadSupplierList, which writes them, and cmdEdit_Click, which reads them; moving a column means
// changing all three.
void frmBuildSupplier::InitSupplierGrid()
{
    gridSupplier->Clear();
    gridSupplier->clearRows();
    gridSupplier->setFixedRows(1);
    // The bars separate twelve columns, counted from 0. Column 0 has no caption, the ID is column
    // 1 and the TIN is column 11.
    gridSupplier->setFormatString(QStringLiteral("|^Supplier ID |^Supplier |^ Address 1|^Address 2 |^Address 3|^Contact Person "
                                                 "|Tel Num |^Fax Num|^Type |^Status|^TIN"));
    gridSupplier->setRows(2);
    // One entry for each column. Columns 0, 4 and 5 get width 0, yet the second and third address
    // lines are still stored there for Edit to read. A value of -1, used for the two numbers,
    // skips the call and leaves the width alone.
    static const int widths[] = { 0, 1000, 3000, 3000, 0, 0, 2000, -1, -1, 1000, 1000, 2000 };
    for (int c = 0; c < 12; ++c)
        if (widths[c] >= 0)
            gridSupplier->setColWidth(c, widths[c]);
    for (int c = 1; c <= 6; ++c)
        gridSupplier->setColAlignment(c, controls::FlexGrid::flexAlignLeftCenter);
    masters::setGridRowHeight(gridSupplier);
    gridSupplier->setSelectionMode(controls::FlexGrid::flexSelectionByRow);
    gridSupplier->setCol(4);
}

// Empties the entry form but leaves the search box alone, as clearing that would start a new query
// through its textChanged signal.
void frmBuildSupplier::ClearSupplierFields()
{
    for (QLineEdit* b : { txtSupplierID1, txtSupplier1, txtAddress1, txtAddress2, txtAddress3, txtContactPerson, txtTelNum,
                          txtFaxNum, txtTIN })
        b->clear();
    for (QRadioButton* o : optSupplierType)
        o->setAutoExclusive(false), o->setChecked(false), o->setAutoExclusive(true);
    chkActive->setChecked(false);
}

// Fills the grid from the suppliers found for the text. An empty result returns before the grid is
// touched, so a caller that wants the old rows gone runs InitSupplierGrid first, as Form_Load and
// cmdSave_Click do.
void frmBuildSupplier::LoadSupplierList(const QString& text)
{
    try {
        db::Recordset rs = masters::supplierList(*gConn, text);
        if (rs.recordCount() == 0)
            return;
        // One row more than the records, for the header: 3 suppliers make 4 rows, with data in
        // rows 1 to 3.
        gridSupplier->setRows(rs.recordCount() + 1);
        for (int r = 1; !rs.eof(); rs.moveNext(), ++r) {
            int c = 1;
            // The order of the names is the order of columns 1 to 6, as c goes up by one with each
            // field.
            for (const char* f : { "SupplierID", "SupplierName", "Address1", "Address2", "Address3", "ContactPerson" })
                gridSupplier->setTextMatrix(r, c++, rs.field(f).text());
            gridSupplier->setTextMatrix(r, 7, rs.field("TelNum").text().left(kListedNumber));
            gridSupplier->setTextMatrix(r, 8, rs.field("FaxNo").text().left(kListedNumber));
            gridSupplier->setTextMatrix(r, 9, rs.field("SupplierType").text());
            // Anything other than 0 is listed as 1. cmdEdit_Click applies the same rule when it
            // reads the cell back.
            gridSupplier->setTextMatrix(r, 10, rs.field("Status").text() == QLatin1String("0") ? QStringLiteral("0")
                                                                                             : QStringLiteral("1"));
            gridSupplier->setTextMatrix(r, 11, rs.field("TIN").text());
        }
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
    }
}

// Checks the button of a one-letter type code. An unknown or empty code gives -1 and leaves the
// buttons as they were.
void frmBuildSupplier::setType(const QString& t)
{
    const int i = t == QLatin1String("R") ? 0 : t == QLatin1String("O") ? 1 : t == QLatin1String("M") ? 2 : -1;
    if (i >= 0)
        optSupplierType[i]->setChecked(true);
}

// The reverse of setType: the letter to store for the checked button, or an empty string when none
// is checked.
QString frmBuildSupplier::type() const
{
    if (optSupplierType[0]->isChecked()) return QStringLiteral("R");
    if (optSupplierType[1]->isChecked()) return QStringLiteral("O");
    if (optSupplierType[2]->isChecked()) return QStringLiteral("M");
    return {};
}

// Opens an empty form for a new supplier. The fields are cleared before the defaults are set, or
// the clearing would undo the Active mark, the Regular type and the ID text.
void frmBuildSupplier::cmdAdd_Click()
{
    EntryMode = QStringLiteral("2");
    ClearSupplierFields();
    cmdAdd->setEnabled(false);
    cmdSave->setEnabled(true);
    cmdCancel->setEnabled(true);
    // Picking a stored supplier would overwrite the AUTO text and the boxes while the mode still
    // says adding, so the picker is off here.
    cmdSupplier1->setEnabled(false);
    Frame2->setEnabled(true);
    chkActive->setChecked(true);
    optSupplierType[0]->setChecked(true);
    txtSupplierID1->setEnabled(false);
    // Stands in the ID box until the save, when GetNextSupplierID gives the real number. It also
    // lets ValidateSupplierEntry pass, which refuses an empty ID.
    txtSupplierID1->setText(QStringLiteral("AUTO"));
    txtSupplier1->setEnabled(true);
    masters::showEntryPage(tab3);
    txtSupplier1->setFocus();
}

// Shows the stored supplier of that ID; its contact person and TIN and its
// whole numbers, not the list's shortened ones.
void frmBuildSupplier::showStored(const QString& id)
{
    const std::optional<masters::Supplier> s = masters::findSupplier(*gConn, id);
    // When the ID is not found, the form keeps whatever the caller has put in it.
    if (!s)
        return;
    txtSupplierID1->setText(s->id);
    txtSupplier1->setText(s->name);
    txtAddress1->setText(s->address1);
    txtAddress2->setText(s->address2);
    txtAddress3->setText(s->address3);
    txtTelNum->setText(s->telNum);
    txtFaxNum->setText(s->faxNo);
    txtContactPerson->setText(s->contactPerson);
    txtTIN->setText(s->tin);
    setType(s->type);
    chkActive->setChecked(s->active);
}

void frmBuildSupplier::cmdEdit_Click()
{
    if (!cmdEdit->isEnabled())
        return;
    EntryMode = QStringLiteral("1");
    cmdEdit->setEnabled(false);
    cmdAdd->setEnabled(false);
    cmdSave->setEnabled(true);
    cmdCancel->setEnabled(true);
    Frame2->setEnabled(true);
    txtSupplierID1->setEnabled(false);
    // With no data row current, the first one is taken. In an empty list that row is blank, so the
    // form opens blank, the lookup below is skipped and ValidateSupplierEntry later stops a save
    // at the missing ID.
    const int r = gridSupplier->Row() >= 1 ? gridSupplier->Row() : 1;
    auto cell = [&](int c) { return gridSupplier->TextMatrix(r, c); };
    txtSupplierID1->setText(cell(1));
    txtSupplier1->setText(cell(2));
    txtAddress1->setText(cell(3));
    txtAddress2->setText(cell(4));
    txtAddress3->setText(cell(5));
    txtContactPerson->setText(cell(6));
    txtFaxNum->setText(cell(8));
    txtTelNum->setText(cell(7));
    txtTIN->setText(cell(11));
    setType(cell(9));
    chkActive->setChecked(cell(10) != QLatin1String("0"));
    try {
        if (!cell(1).trimmed().isEmpty())
            showStored(cell(1));
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
    }
    // Comes after showStored, so the log names the supplier as the form now shows it, not as the
    // list did.
    masters::logView(QStringLiteral("Viewed Build Supplier : ") + txtSupplierID1->text() + QStringLiteral(" - ")
                     + txtSupplier1->text());
    masters::showEntryPage(tab3);
    txtSupplier1->setEnabled(true);
    txtSupplier1->setFocus();
}

bool frmBuildSupplier::ValidateSupplierEntry()
{
    const std::pair<QLineEdit*, const char*> required[] = {
        { txtSupplierID1, "Supplier ID is left blank." },   { txtSupplier1, "Supplier is left blank." },
        { txtAddress1, "Address 1 is left blank." },        { txtContactPerson, "Contact Person is left blank." },
        { txtTelNum, "Telephone number is left blank." },
    };
    for (const auto& [box, text] : required) {
        if (!box->text().trimmed().isEmpty())
            continue;
        ui::MsgBox(QString::fromLatin1(text), ui::vbExclamation, message());
        // The ID box never takes the focus: the name box takes it instead.
        (box == txtSupplierID1 ? txtSupplier1 : box)->setFocus();
        return false;
    }
    return true;
}

namespace {
// Gathers the form into one record, with the texts as typed. The type comes in as an argument
// because type() is private and this is a free function.
masters::Supplier supplierOf(const frmBuildSupplier& f, const QString& type)
{
    masters::Supplier s;
    s.id = f.txtSupplierID1->text();
    s.name = f.txtSupplier1->text();
    s.address1 = f.txtAddress1->text();
    s.address2 = f.txtAddress2->text();
    s.address3 = f.txtAddress3->text();
    s.telNum = f.txtTelNum->text();
    s.faxNo = f.txtFaxNum->text();
    s.contactPerson = f.txtContactPerson->text();
    s.tin = f.txtTIN->text();
    s.type = type;
    s.active = f.chkActive->isChecked();
    return s;
}
} // namespace

// False when no row was changed, which cmdSave_Click reports as a supplier that no longer exists.
bool frmBuildSupplier::UpdateSupplier() { return masters::updateSupplier(*gConn, supplierOf(*this, type())) > 0; }

std::int64_t frmBuildSupplier::GetNextSupplierID() { return masters::nextSupplierId(*gConn); }

// The new number travels beside the record, since the record's own ID holds the text AUTO at this
// point. It is fetched inside the transaction that cmdSave_Click has opened.
void frmBuildSupplier::InsertSupplier() { masters::insertSupplier(*gConn, supplierOf(*this, type()), GetNextSupplierID()); }

// Validates, writes, reports and returns to the list, in that order. Each early return leaves the
// mode and the boxes as they are, so the user can correct the entry and save again.
void frmBuildSupplier::cmdSave_Click()
{
    if (EntryMode != QLatin1String("1") && EntryMode != QLatin1String("2"))
        return;
    if (!ValidateSupplierEntry())
        return;
    const QString id = txtSupplierID1->text();
    const QString name = txtSupplier1->text();
    // Starts true because only an update can miss its row; an insert that fails throws instead of
    // clearing this flag.
    bool found = true;
    try {
        db::Transaction t(*gConn);
        if (EntryMode == QLatin1String("1"))
            found = UpdateSupplier();
        else
            InsertSupplier();
        // The log line and the commit belong together: if the update found no row, neither
        // happens.
        if (found) {
            SaveUserLog(QStringLiteral("Saved/Edited Build Supplier : ") + id + QStringLiteral("-") + name);
            t.commit();
        }
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
        return;
    }
    if (!found) {
        ui::MsgBox(QStringLiteral("Supplier ") + id.trimmed()
                       + QStringLiteral(" no longer exists; it was not updated."),
                   ui::vbExclamation, message());
        return;
    }
    // Picks its wording from EntryMode, so it has to come before the mode is emptied below.
    ui::MsgBox(EntryMode == QLatin1String("1") ? QStringLiteral("Supplier has been successfully updated.")
                                               : QStringLiteral("Supplier has been successfully saved."),
               ui::vbInformation, message());
    InitSupplierGrid();
    ClearSupplierFields();
    LoadSupplierList(QString());
    masters::offerList({ cmdAdd, cmdEdit, cmdSave, cmdCancel });
    // Emptied before the list page is shown, because the guard on that page asks the mode whether
    // an entry is still open.
    EntryMode.clear();
    masters::showListPage(tab3);
}

// Drops the entry without asking and without touching the database; the list keeps its rows, as
// nothing was saved.
void frmBuildSupplier::cmdCancel_Click()
{
    ClearSupplierFields();
    masters::offerList({ cmdAdd, cmdEdit, cmdSave, cmdCancel });
    Frame2->setEnabled(false);
    EntryMode.clear();
    masters::showListPage(tab3);
}

void frmBuildSupplier::cmdPrint_Click()
{
    gReportTitle = QStringLiteral("Built Suppliers Report");
    masters::logView(QStringLiteral("Printed Report : Build Suppliers"));
    // The fifth value is the ID of the supplier being edited; outside edit mode it is empty.
    const ReportParameters params{ QStringLiteral("4"), QString(), QString(), QString(),
                                   EntryMode == QLatin1String("1") ? txtSupplierID1->text() : QString(),
                                   gCompanyName.toUpper(), gHospAddress };
    OutputReport(QStringLiteral("ReportBuildFiles.rpt"), params,
                 { .caption = QStringLiteral("Fixed Asset - Built Suppliers Items"), .showTree = true });
}

// Replaces the supplier in the form. A key that is found at once is taken directly; otherwise a
// listing opens for the user to choose from. Either way the chosen ID ends in picked, and
// showStored loads the full record from it.
void frmBuildSupplier::cmdSupplier1_Click()
{
    const QString key = txtSupplierID1->text().trimmed();
    QString picked;
    if (gLookup().Supplier_Found(key)) {
        const cls_global& g = gLookup();
        txtSupplier1->setText(g.Supplier());
        txtSupplierID1->setText(g.supplierID());
        txtAddress1->setText(g.Address1());
        txtAddress2->setText(g.Address2());
        txtAddress3->setText(g.Address3());
        txtTelNum->setText(g.TelNum());
        txtFaxNum->setText(g.FaxNum());
        setType(g.suppliertype());
        chkActive->setChecked(g.SupplierStatus() == QLatin1String("1"));
        picked = g.supplierID();
    } else {
        frmCodeLookUp& look = frmCodeLookUp::instance();
        look.Object = QStringLiteral("3");
        look.Load_Supplier(key);
        look.lblFormName->setText(QStringLiteral("Suppliers Listing"));
        look.showModal();
        // Leaving the listing without a choice keeps the form exactly as it was, since no box has
        // been written yet.
        if (!look.Selected) {
            ui::MsgBox(QStringLiteral("No supplier selected."), ui::vbExclamation, message());
            txtSupplier1->setFocus();
            return;
        }
        txtSupplierID1->setText(look.SelectedCode);
        txtSupplier1->setText(look.SelectedDescription);
        txtAddress1->setText(look.SupplierAddress1);
        txtAddress2->setText(look.SupplierAddress2);
        txtAddress3->setText(look.SupplierAddress3);
        txtTelNum->setText(look.SupplierTelNum);
        txtFaxNum->setText(look.SupplierFaxNum);
        setType(look.SupplierType);
        chkActive->setChecked(look.SupplierStatus == QLatin1String("1"));
        picked = look.SelectedCode;
    }
    // The contact person and TIN belong to the supplier now shown too, so a
    // save never mixes two suppliers.
    txtContactPerson->clear();
    txtTIN->clear();
    try {
        showStored(picked);
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
    }
    gCommon().Sendkeys(QStringLiteral("{TAB}"));
}

// Makes Enter act as Tab in the boxes that connectControls registered, and holds the cursor in the
// name and first address while they are blank. Other events and keys go on to the base class.
bool frmBuildSupplier::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return ui::Form::eventFilter(watched, event);
    auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter)
        return ui::Form::eventFilter(watched, event);
    if (watched == txtSupplier1 && txtSupplier1->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Supplier name is left blank."), ui::vbExclamation, message());
        // True tells Qt the key is dealt with, so the box never sees it and the focus stays here.
        return true;
    }
    if (watched == txtAddress1 && txtAddress1->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Address 1 is left blank."), ui::vbExclamation, message());
        return true;
    }
    gCommon().Sendkeys(QStringLiteral("{TAB}"));
    return true;
}
