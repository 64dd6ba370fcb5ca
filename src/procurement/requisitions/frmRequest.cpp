/*
 * Runs the modal window where a requester fills in a purchase request: a header, an item entry and
 * a grid of lines. An entry passes the checks in cmdAdd_Click and goes into the grid's last row,
 * which is kept blank for that purpose; a double-click moves a line back into the boxes. The total
 * is recalculated from the grid after each such change. Requisitioner, department and unit of
 * measure share one look-up path, browse. Keys are handled box by box in eventFilter, where Enter
 * looks up a code, moves on or adds the line.
 */
#include "procurement/requisitions/frmRequest.h"

#include "controls/cpvbutton.h"
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "controls/flexgrid_model.h"
#include "db/connection.h"
#include "foundation/formopen.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "lookups/frmCodeLookUp.h"
#include "procurement/requisitions/requisition_check.h"
#include "procurement/requisitions/requisition_data.h"
#include "procurement/requisitions/requisition_text.h"
#include "procurement/requisitions/requisition_window.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/sendkeys.h"
#include "ui/twips.h"
#include "ui/numbers.h"
#include "ui/vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

using controls::cpvButton;
using controls::FlexGrid;

namespace {

// Shown modally, by the main window's command.
openers::Registrar opener(QStringLiteral("frmRequest"),
                          [](const QVariantMap& args) { openers::showForm<frmRequest>(args, true); });

const QString kTitle = QStringLiteral("Message");
constexpr std::uint32_t kModeMissing = 0x00BDE3ED;
constexpr std::uint32_t kButtonFace = 0x8000000F;

// The line grid's columns.
enum { cItem = 1, cSpec = 2, cQty = 3, cCost = 4, cSeq = 5, cEdited = 6, cMode = 7, cUomID = 8, cUom = 9 };

// The position here is the radio button's index. The grid stores it plus one, so "New" is 1 and
// "Spare Parts" is 4, and changing the order would change the meaning of the stored numbers.
const char* const kModeCaptions[] = { "New", "Regular", "Repair", "Spare Parts" };

QString quantityText(db::Currency v) { return ui::moneyText(v, 1); }
QString amountText(db::Currency v) { return ui::moneyText(v); }


void warn(const QString& text) { ui::MsgBox(text, ui::vbExclamation, kTitle); }

} // namespace

// One look-up: the boxes it fills, its direct look-up and its list.
struct frmRequest::LookUp {
    // Supplies the typed key for the search and receives the ID that was found or picked.
    QLineEdit* idBox;
    QLineEdit* nameBox;
    // The direct look-up: true with the found ID and name.
    std::function<bool(cls_global&, const QString&, QString& id, QString& name)> find;
    // Handed to the shared look-up window's Object before its list is loaded.
    QString kind;
    QString title;
    // The look-up window's own loading method, called with the typed key when the direct search
    // finds nothing.
    void (frmCodeLookUp::*load)(const QString&);
    QString nothingPicked;
};

// Creates the controls first, since the layouts, the tab order, the event filters and the
// connections below use their pointers. The starting values are set later, in Form_Load.
frmRequest::frmRequest()
{
    setObjectName(QStringLiteral("frmRequest"));
    workingValues(m_stampUser, m_stampDate);
    setCaption(QStringLiteral("Purchase Requisition Details"));

    RA_NAMED(lblTitle, QLabel, this)->setText(QStringLiteral("PURCHASE REQUISITION DETAILS"));
    QFont heading = lblTitle->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    lblTitle->setFont(heading);

    auto* fraHeader = new QGroupBox(this);
    RA_NAMED(dtRIVDate, controls::DTPicker, fraHeader);
    RA_NAMED(dtRequiredDate, controls::DTPicker, fraHeader);
    RA_NAMED(txtRequisitionerID, QLineEdit, fraHeader);
    RA_NAMED(cmdRequisitioner, QPushButton, fraHeader)->setText(QStringLiteral("..."));
    RA_NAMED(txtRequisitioner, QLineEdit, fraHeader)->setReadOnly(true);
    RA_NAMED(txtDepartmentID, QLineEdit, fraHeader);
    RA_NAMED(cmdDepartment, QPushButton, fraHeader)->setText(QStringLiteral("..."));
    RA_NAMED(txtDepartment, QLineEdit, fraHeader)->setReadOnly(true);
    RA_NAMED(txtPurpose, QLineEdit, fraHeader);
    RA_NAMED(chkRush, QCheckBox, fraHeader)->setText(QStringLiteral("Rush?"));

    RA_NAMED(fraRequestDetail, QGroupBox, this)->setTitle(QStringLiteral("Items Entry"));
    RA_NAMED(txtItem, QLineEdit, fraRequestDetail);
    // A plain text box would otherwise take Tab as a character, and the Tab that eventFilter sends
    // on Enter would not leave the box.
    RA_NAMED(txtSpecification, QPlainTextEdit, fraRequestDetail)->setTabChangesFocus(true);
    txtSpecification->setMaximumHeight(60);
    RA_NAMED(txtUOMID, QLineEdit, fraRequestDetail);
    RA_NAMED(txtUOM, QLineEdit, fraRequestDetail)->setReadOnly(true);
    RA_NAMED(cmdUOM, QPushButton, fraRequestDetail)->setText(QStringLiteral("..."));
    RA_NAMED(txtquantity, QLineEdit, fraRequestDetail)->setAlignment(Qt::AlignRight);
    RA_NAMED(txtUnitCost, QLineEdit, fraRequestDetail)->setAlignment(Qt::AlignRight);
    RA_NAMED(txtRIVSequence, QLineEdit, fraRequestDetail)->hide();
    RA_NAMED(txtIsEdited, QLineEdit, fraRequestDetail)->hide();
    RA_NAMED(fraMode, QGroupBox, fraRequestDetail)->setTitle(QStringLiteral("Request Status"));
    // Child widgets don't paint a background of their own by default. The frame and its radio
    // buttons turn this on so that the colour from showModeHighlight can be seen.
    fraMode->setAutoFillBackground(true);
    auto* modes = new QHBoxLayout(fraMode);
    for (int i = 0; i < 4; ++i) {
        optMode[size_t(i)] = new QRadioButton(QLatin1String(kModeCaptions[i]), fraMode);
        optMode[size_t(i)]->setObjectName(QStringLiteral("optMode_%1").arg(i));
        optMode[size_t(i)]->setAutoFillBackground(true);
        modes->addWidget(optMode[size_t(i)]);
    }
    RA_NAMED(imgStatus, QLabel, fraRequestDetail);
    imgStatus->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24, 24));
    imgStatus->setToolTip(QStringLiteral("No request status selected."));
    imgStatus->hide();
    RA_NAMED(cmdAdd, cpvButton, fraRequestDetail)->setText(QStringLiteral("&ADD"));

    RA_NAMED(fraRequestList, QGroupBox, this)->setTitle(QStringLiteral("Items List"));
    RA_NAMED(gridRIV, FlexGrid, fraRequestList);
    gridRIV->setSelectionMode(FlexGrid::flexSelectionByRow);
    // Cells can't be typed into, so lines change through the entry boxes and their checks, and a
    // double-click is free to mean taking a line back.
    gridRIV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RA_NAMED(cmdRemove, cpvButton, fraRequestList)->setText(QStringLiteral("&Remove Item"));
    RA_NAMED(txtTotalCost, QLineEdit, fraRequestList)->setReadOnly(true);
    txtTotalCost->setAlignment(Qt::AlignRight);
    auto* hint = new QLabel(QStringLiteral("To edit request, double-click the item from the Items List."), fraRequestList);

    RA_NAMED(cmdSave, cpvButton, this)->setText(QStringLiteral("&SAVE"));
    RA_NAMED(cmdClose, cpvButton, this)->setText(QStringLiteral("&CLOSE"));
    // In a dialog, Enter would otherwise press an auto-default button. Here eventFilter decides
    // what Enter does in each box.
    for (QPushButton* b : std::initializer_list<QPushButton*> { cmdRequisitioner, cmdDepartment, cmdUOM, cmdAdd, cmdRemove,
                                                                cmdSave, cmdClose })
        b->setAutoDefault(false);
    for (QPushButton* b : { cmdRequisitioner, cmdDepartment, cmdUOM })
        b->setFixedWidth(32);
    for (QLineEdit* b : { txtRequisitionerID, txtDepartmentID, txtUOMID, txtquantity, txtUnitCost })
        b->setMaximumWidth(160);
    txtTotalCost->setMinimumWidth(140);

    // Layout.
    auto* h = new QGridLayout(fraHeader);
    h->addWidget(new QLabel(QStringLiteral("P.R.S. Date:")), 0, 0);
    h->addWidget(dtRIVDate, 0, 1);
    h->addWidget(new QLabel(QStringLiteral("Date Required: ")), 0, 3);
    h->addWidget(dtRequiredDate, 0, 4);
    // These rows start at row 1, and Purpose is placed in row 3, which leaves rows 1 and 2 for the
    // requisitioner and the department.
    requisitions::layRequisitionerRows(h, 1, txtRequisitionerID, cmdRequisitioner, txtRequisitioner, txtDepartmentID, cmdDepartment,
                                       txtDepartment, 2);
    h->addWidget(new QLabel(QStringLiteral("Purpose:")), 3, 0);
    h->addWidget(txtPurpose, 3, 1, 1, 3);
    h->addWidget(chkRush, 3, 4);
    h->setColumnStretch(3, 1);

    auto* e = new QGridLayout(fraRequestDetail);
    e->addWidget(new QLabel(QStringLiteral("Item Name:")), 0, 0);
    e->addWidget(txtItem, 0, 1, 1, 5);
    e->addWidget(new QLabel(QStringLiteral("Specification:")), 1, 0);
    e->addWidget(txtSpecification, 1, 1, 1, 5);
    e->addWidget(new QLabel(QStringLiteral("Unit of Measure:")), 2, 0);
    e->addWidget(txtUOMID, 2, 1);
    e->addWidget(cmdUOM, 2, 2);
    e->addWidget(txtUOM, 2, 3, 1, 3);
    e->addWidget(new QLabel(QStringLiteral("Quantity:")), 3, 0);
    e->addWidget(txtquantity, 3, 1);
    e->addWidget(new QLabel(QStringLiteral("Unit Cost:")), 3, 3);
    e->addWidget(txtUnitCost, 3, 4);
    // The two hidden-value boxes carry a taken-back line's values; not shown.
    e->addWidget(txtRIVSequence, 4, 1);
    e->addWidget(txtIsEdited, 4, 4);
    e->addWidget(fraMode, 5, 0, 1, 4);
    e->addWidget(imgStatus, 5, 4);
    e->addWidget(cmdAdd, 5, 5);
    e->setColumnStretch(3, 1);

    auto* g = new QVBoxLayout(fraRequestList);
    g->addWidget(gridRIV, 1);
    auto* gb = new QHBoxLayout;
    gb->addWidget(hint);
    gb->addStretch();
    gb->addWidget(new QLabel(QStringLiteral("Total Cost")));
    gb->addWidget(txtTotalCost);
    gb->addWidget(cmdRemove);
    g->addLayout(gb);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addWidget(fraHeader);
    layout->addWidget(fraRequestDetail);
    layout->addWidget(fraRequestList, 1);
    layout->addLayout(buttons);
    resize(sizeHint());

    // Tab order: the header, the entry, the list, the commands.
    QWidget* order[] = { dtRIVDate->dateEdit(), dtRequiredDate->dateEdit(), txtRequisitionerID, cmdRequisitioner,
                         txtDepartmentID, cmdDepartment, txtPurpose, chkRush, txtItem, txtSpecification, txtUOMID, cmdUOM,
                         txtquantity, txtUnitCost, optMode[0], optMode[1], optMode[2], optMode[3], cmdAdd, gridRIV,
                         cmdRemove, cmdSave, cmdClose };
    // Links each control to the next, 22 links for the 23 controls. Enter relies on this order as
    // well, because eventFilter moves on by sending a Tab.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // The window does not preview its controls' keys: each box handles its own.
    for (QObject* o : std::initializer_list<QObject*> { dtRIVDate->dateEdit(), txtRequisitionerID, txtDepartmentID, txtPurpose,
                                                        txtItem, txtSpecification, txtUOMID, txtquantity, txtUnitCost })
        o->installEventFilter(this);

    connect(cmdRequisitioner, &QPushButton::clicked, this, &frmRequest::cmdRequisitioner_Click);
    connect(cmdDepartment, &QPushButton::clicked, this, &frmRequest::cmdDepartment_Click);
    connect(cmdUOM, &QPushButton::clicked, this, &frmRequest::cmdUOM_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmRequest::cmdAdd_Click);
    connect(gridRIV, &FlexGrid::DblClick, this, &frmRequest::gridRIV_DblClick);
    connect(cmdRemove, &QPushButton::clicked, this, &frmRequest::cmdRemove_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmRequest::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmRequest::cmdClose_Click);
}

// The look-up object is created on first use and kept for the window's later searches.
cls_global& frmRequest::lookup()
{
    if (!m_lookup)
        m_lookup = std::make_unique<cls_global>();
    return *m_lookup;
}

// --- Opening and closing ---------------------------------------------------

void frmRequest::Form_Load()
{
    // Starts with an empty grid and blank boxes. Save stays disabled until cmdAdd_Click has
    // accepted a line.
    CenterForm(this);
    Initialize_Grid();
    ClearFields();
    showModeHighlight(false);
    txtTotalCost->clear();
    cmdSave->setEnabled(false);
}

// Leaves the headings and one blank row, which cmdAdd_Click fills first. Headings, alignments and
// widths go by column position and must follow the column enum.
void frmRequest::Initialize_Grid()
{
    FlexGrid* g = gridRIV;
    g->clearRows();
    g->setRows(2);
    g->setFormatString(QStringLiteral(" |^Item(s) |^Specification |^Quantity |^Unit Cost |^RIV Sequence |^IsEdited|^Mode|^UOMID |^UOM"));
    g->setCols(10);
    g->verticalHeader()->setDefaultSectionSize(ui::twipsToPixelsY(300));
    g->setColAlignment(cItem, FlexGrid::flexAlignLeftCenter);
    // The specification's alignment is set on the model with Qt flags, unlike its neighbours,
    // which use the grid's own codes.
    g->gridModel()->setAlignment(cSpec, int(Qt::AlignLeft | Qt::AlignBottom));
    g->setColAlignment(cQty, FlexGrid::flexAlignCenterCenter);
    g->setColAlignment(cCost, FlexGrid::flexAlignRightCenter);
    g->setColAlignment(cSeq, FlexGrid::flexAlignCenterCenter);
    g->setColAlignment(cEdited, FlexGrid::flexAlignCenterCenter);
    // The sequence, edited mark, unit ID and unit name have width 0: hidden, but carried with the
    // line so that it can be taken back whole. Unlike in the entry window's grid, the mode is
    // visible here.
    const double widths[] = { 10, 3000, 5000, 800, 1300, 0, 0, 1000, 0, 0 };
    for (int c = 0; c < 10; ++c)
        g->setColWidth(c, widths[c]);
}

// Empties the header and the entry and sets both dates to the server's date. If that date can't be
// read, the pickers keep what they show.
void frmRequest::ClearFields()
{
    const QDate logon = vb::CDate(gServerDate);
    for (QLineEdit* b : { txtRequisitionerID, txtRequisitioner, txtDepartmentID, txtDepartment, txtPurpose, txtItem,
                          txtquantity, txtUnitCost, txtUOMID, txtUOM })
        b->clear();
    txtSpecification->clear();
    if (logon.isValid()) {
        dtRIVDate->setValue(logon);
        dtRequiredDate->setValue(logon);
    }
    chkRush->setChecked(false);
    // An exclusive group doesn't allow its checked button to be unchecked, so exclusiveness is
    // switched off for a moment and then restored.
    for (QRadioButton* o : optMode)
        o->setAutoExclusive(false), o->setChecked(false), o->setAutoExclusive(true);
}

// Returning false keeps the window open. Looking at row 1 is enough to know whether there are
// lines, because they fill from the top and a removal closes the gap. Header boxes filled in on
// their own don't count as pending.
bool frmRequest::Form_QueryUnload()
{
    const bool pending = !gridRIV->TextMatrix(1, cItem).trimmed().isEmpty() || !txtItem->text().trimmed().isEmpty();
    if (!pending)
        return true;
    if (ui::MsgBox(QStringLiteral("There is a pending request. Do you want to close it now?"), ui::vbQuestion | ui::vbYesNo,
                   kTitle) == ui::vbYes)
        return true;
    cmdAdd->setFocus();
    return false;
}

void frmRequest::cmdClose_Click() { Unload(); }

// --- Look-ups -----------------------------------------------------------------

void frmRequest::browse(const LookUp& l)
{
    // The typed key is tried directly first, and the list window opens only when that finds
    // nothing. Both ways fill the same two boxes and then send a Tab to move on. A failure in
    // either is reported here, so the callers need no handling of their own.
    const QString key = l.idBox->text().trimmed();
    try {
        QString id, name;
        if (l.find(lookup(), key, id, name)) {
            l.idBox->setText(id);
            l.nameBox->setText(name);
            ui::SendKeys(QStringLiteral("{TAB}"));
            return;
        }
        // The look-up window is a shared object, so its kind, list and title are set anew before
        // it is shown. Its selection is read after showModal returns.
        frmCodeLookUp& look = frmCodeLookUp::instance();
        look.Object = l.kind;
        (look.*l.load)(key);
        look.lblFormName->setText(l.title);
        look.showModal();
        // Closing the list without a choice leaves both boxes as they were and returns the focus
        // to the ID.
        if (!look.Selected) {
            warn(l.nothingPicked);
            l.idBox->setFocus();
            return;
        }
        l.idBox->setText(look.SelectedCode);
        l.nameBox->setText(look.SelectedDescription);
        ui::SendKeys(QStringLiteral("{TAB}"));
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
    }
}

// Runs from the button and from Enter in the ID box. The lambda must set id and name before it
// returns true, because browse copies them straight into the boxes.
void frmRequest::cmdRequisitioner_Click()
{
    browse({ txtRequisitionerID, txtRequisitioner,
             [](cls_global& g, const QString& key, QString& id, QString& name) {
                 // The search leaves its result inside the look-up object, so the ID and name are
                 // read from it at once, before another search can replace them.
                 if (!g.Employee_Found(key))
                     return false;
                 id = g.EmployeeID(), name = g.Employee();
                 return true;
             },
             QStringLiteral("5"), QStringLiteral("Requisitioners Listing "), &frmCodeLookUp::Load_Employee,
             QStringLiteral("No requisitioner selected.") });
}

// Follows the same path as the requisitioner, except that the direct search also takes
// gSetting16Value. The list gets just the typed key.
void frmRequest::cmdDepartment_Click()
{
    browse({ txtDepartmentID, txtDepartment,
             [](cls_global& g, const QString& key, QString& id, QString& name) {
                 if (!g.Department_Found(key, gSetting16Value))
                     return false;
                 id = g.DepartmentID(), name = g.department();
                 return true;
             },
             QStringLiteral("6"), QStringLiteral("Departments Listing"), &frmCodeLookUp::Load_Department,
             QStringLiteral("No department selected.") });
}

// The ID box is the one cmdAdd_Click tests for blank. The name beside it is read-only and is
// filled from here or from a line taken back.
void frmRequest::cmdUOM_Click()
{
    browse({ txtUOMID, txtUOM,
             [](cls_global& g, const QString& key, QString& id, QString& name) {
                 if (!g.UOM_Found(key))
                     return false;
                 id = g.UomID(), name = g.Uom();
                 return true;
             },
             QStringLiteral("4"), QStringLiteral("Unit of Measurement"), &frmCodeLookUp::Load_UOM,
             QStringLiteral("No unit of measurement selected.") });
}

// --- The lines -------------------------------------------------------------------

void frmRequest::showModeHighlight(bool on)
{
    // One switch for the frame, its four buttons and the warning icon, so they can't disagree.
    // Choosing a status doesn't clear the highlight by itself; that happens in ClearEntry, once
    // the line has been added.
    const std::uint32_t colour = on ? kModeMissing : kButtonFace;
    ui::setBackColor(fraMode, colour);
    for (QRadioButton* o : optMode)
        ui::setBackColor(o, colour);
    imgStatus->setVisible(on);
}

// Checks run one after another and stop at the first refusal, which names the problem and puts the
// focus where it can be mended. The grid isn't touched until the last check has passed, so a
// refused entry stays in the boxes.
void frmRequest::cmdAdd_Click()
{
    const auto blank = [](const QString& t) { return t.trimmed().isEmpty(); };
    const auto refuse = [](const QString& text, QWidget* focus) {
        warn(text);
        focus->setFocus();
    };
    if (blank(txtItem->text()))
        return refuse(QStringLiteral("Item is left blank."), txtItem);
    if (blank(txtSpecification->toPlainText()))
        return refuse(QStringLiteral("Specification is left blank."), txtSpecification);
    if (blank(txtUOMID->text()))
        return refuse(QStringLiteral("Unit of measure is left blank."), txtUOMID);
    if (blank(txtquantity->text()))
        return refuse(QStringLiteral("Quantity is left blank."), txtquantity);
    // A lone point, two points, a sign or pasted text is refused, never converted.
    const auto quantity = ui::numberIn(txtquantity->text(), QStringLiteral("Quantity"), requisitions::requestQuantityRule(), txtquantity, kTitle);
    // No value means that the text was refused, so there is nothing to calculate with.
    if (!quantity)
        return;
    if (blank(txtUnitCost->text()))
        return refuse(QStringLiteral("Unit cost is left blank."), txtUnitCost);
    const auto unitCost = ui::numberIn(txtUnitCost->text(), QStringLiteral("Unit Cost"), requisitions::unitCostRule(), txtUnitCost, kTitle);
    if (!unitCost)
        return;
    // The request's total with this line must be an amount the header can store.
    try {
        // With 250.00 in the grid, 4 at 12.50 gives 300.00 to be tested. Rounding comes after the
        // new line is added in. A line taken back for editing has already left the grid and isn't
        // counted twice.
        const db::Currency total = (ComputeTotal() + *unitCost * *quantity).roundedHalfEven(2);
        if (const QString refused = ui::refusalText(total.toPlainString(), QStringLiteral("Total Cost"), requisitions::unitCostRule());
            !refused.isEmpty())
            return refuse(refused, txtquantity);
    } catch (const db::AmountOverflow& e) {
        // A product or sum too large for the currency type throws, and is refused in the same way
        // as a total that breaks the rule.
        return refuse(ui::failureText(e), txtquantity);
    }
    // The converted value is compared, not the text, so 0 and 0.00 are treated alike.
    if (*unitCost == db::Currency())
        return refuse(QStringLiteral("Please enter unit cost greater than zero."), txtUnitCost);
    // Here -1 means that no button is checked. Otherwise the result is 0 to 3, and the loop ends
    // at the first checked button.
    int mode = -1;
    for (int i = 0; i < 4 && mode < 0; ++i)
        if (optMode[size_t(i)]->isChecked())
            mode = i;
    if (mode < 0) {
        // Focus alone would be easy to overlook on a radio button, so the whole status frame is
        // highlighted too.
        showModeHighlight(true);
        return refuse(QStringLiteral("No request status selected."), optMode[0]);
    }

    FlexGrid* g = gridRIV;
    // The last row is the blank one. In a fresh grid that is row 1 of 2, and adding a row
    // afterwards makes row 2 the next blank one.
    const int r = g->Rows() - 1;
    g->setRow(r);
    // The two hidden boxes put back the sequence and edited mark of a line that was taken back for
    // editing, and are empty for a new line. The status is stored counting from 1, so "Repair",
    // index 2, becomes 3.
    requisitions::putLine(g, r, cItem, { txtItem, txtSpecification, txtUOMID, txtUOM, txtRIVSequence, txtIsEdited },
                          quantityText(*quantity), amountText(*unitCost), QString::number(mode + 1));
    showTotal();
    g->setRows(g->Rows() + 1);
    ClearEntry();
    // By now there are the headings, the new line and the blank row, so the first accepted line
    // enables Save.
    if (g->Rows() > 1)
        cmdSave->setEnabled(true);
}

// Empties the entry for the next line and leaves the header alone, since the lines share it. The
// hidden sequence and edited mark are cleared too, or a new line would inherit those of the one
// before.
void frmRequest::ClearEntry()
{
    for (QLineEdit* b : { txtItem, txtquantity, txtUnitCost, txtUOMID, txtUOM, txtRIVSequence, txtIsEdited })
        b->clear();
    txtSpecification->clear();
    for (QRadioButton* o : optMode)
        o->setAutoExclusive(false), o->setChecked(false), o->setAutoExclusive(true);
    showModeHighlight(false);
}

// Calculated from the grid's cells on each call and not kept, so whatever adds or removes a line
// has to call showTotal afterwards.
db::Currency frmRequest::ComputeTotal() const
{
    return requisitions::gridTotal(gridRIV, cCost, cQty);
}

void frmRequest::showTotal() { txtTotalCost->setText(amountText(ComputeTotal())); }

// Looks at the quantity and cost boxes; gridRIV_DblClick uses it to avoid overwriting an entry
// whose figures have been typed.
bool frmRequest::IsPriceEntryClear() const
{
    return txtquantity->text().trimmed().isEmpty() && txtUnitCost->text().trimmed().isEmpty();
}

// Moves the chosen line into the entry boxes and out of the grid. It has to be added again with
// cmdAdd_Click to count, and it then goes to the end of the list. The heading row and the blank
// last row are refused.
void frmRequest::gridRIV_DblClick()
{
    const int r = gridRIV->Row();
    if (r < 1 || r >= gridRIV->Rows() || gridRIV->TextMatrix(r, cItem).trimmed().isEmpty()) {
        warn(QStringLiteral("No request to edit."));
        return;
    }
    if (!IsPriceEntryClear()) {
        warn(QStringLiteral("There is still a pending entry entered."));
        cmdAdd->setFocus();
        return;
    }
    txtItem->setText(gridRIV->TextMatrix(r, cItem));
    txtSpecification->setPlainText(gridRIV->TextMatrix(r, cSpec));
    // The cells hold text formatted for display, so it is turned back into a plain number that
    // cmdAdd_Click can read again.
    txtquantity->setText(requisitions::plainNumber(gridRIV->TextMatrix(r, cQty)));
    txtUnitCost->setText(requisitions::plainNumber(gridRIV->TextMatrix(r, cCost)));
    txtUOMID->setText(gridRIV->TextMatrix(r, cUomID));
    txtUOM->setText(gridRIV->TextMatrix(r, cUom));
    txtRIVSequence->setText(gridRIV->TextMatrix(r, cSeq));
    txtIsEdited->setText(gridRIV->TextMatrix(r, cEdited));
    const QString mode = gridRIV->TextMatrix(r, cMode).trimmed();
    // Reverses the numbering used when the line was added: a stored 3 checks optMode[2], "Repair".
    // Any other text leaves the buttons as they were.
    for (int i = 0; i < 4; ++i)
        if (mode == QString::number(i + 1))
            optMode[size_t(i)]->setChecked(true);
    // Must follow the reading of the cells, because r no longer points at this line afterwards.
    gridRIV->RemoveItem(r);
    showTotal();
}

void frmRequest::cmdRemove_Click()
{
    const int r = gridRIV->Row();
    // A row outside the grid gives an empty item, so it ends in the same warning as the blank last
    // row.
    const QString item = r >= 1 && r < gridRIV->Rows() ? gridRIV->TextMatrix(r, cItem) : QString();
    if (item.trimmed().isEmpty()) {
        warn(QStringLiteral("No item to remove."));
        return;
    }
    if (requisitions::confirmRemove(item, cmdRemove)) {
        gridRIV->RemoveItem(r);
        showTotal();
    }
}

// --- Save ------------------------------------------------------------------------

void frmRequest::cmdSave_Click()
{
    if (!requisitions::confirmSave(cmdSave))
        return;
    // The request itself is kept nowhere: the save only wakes the main
    // window's requisition check, while the main window is open.
    gRIVCheckFlag = QStringLiteral("1");
    // The flag is set before this call so that it is in place when the check runs.
    requisitions::runRequisitionCheck();
}

// --- Keys and focus --------------------------------------------------------------

bool frmRequest::FilterNumericKey(QChar c) { return c < QLatin1Char(' ') || QStringLiteral("1234567890.").contains(c); }

// Returning true swallows the event, and false passes it on to the box. Focus events are just
// watched: they set or restore the highlight and go on to the box. Key presses split into Enter,
// which has a meaning for each box, and the rest, which are filtered.
bool frmRequest::eventFilter(QObject* o, QEvent* e)
{
    auto* box = qobject_cast<QWidget*>(o);
    // The requisition date's editor is left out of the highlighting, but its Enter key is still
    // handled below.
    const bool highlighted = o != dtRIVDate->dateEdit();
    if (highlighted && e->type() == QEvent::FocusIn) {
        SelectAllText(box);
        HighlightTextBox(box);
        return false;
    }
    if (highlighted && e->type() == QEvent::FocusOut) {
        RestoreTextBoxColor(box);
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);

    if (!ui::isEnter(k)) {
        const QString t = k->text();
        // Keys without text, such as the arrows, and control characters, such as Backspace or the
        // paste shortcut, go through untouched. Pasted text therefore isn't filtered here, and
        // cmdAdd_Click checks the whole number again.
        if (t.isEmpty() || t[0] < QLatin1Char(' '))
            return false;
        // Swallows anything but digits and the point in the two number boxes. A second point still
        // gets in and is dealt with when the line is added.
        if ((o == txtquantity || o == txtUnitCost) && !FilterNumericKey(t[0]))
            return true;
        if (o == txtRequisitionerID || o == txtDepartmentID || o == txtUOMID) {
            const QString up = t.toUpper();
            if (up != t) {
                // Typing "a" inserts "A" in place of any selected text, and the original key is
                // swallowed so that it isn't entered as well. Text already in capitals goes
                // through the normal way.
                static_cast<QLineEdit*>(o)->insert(up);
                return true;
            }
        }
        return false;
    }

    if (o == txtRequisitionerID) {
        cmdRequisitioner_Click();
    } else if (o == txtDepartmentID) {
        cmdDepartment_Click();
    } else if (o == txtUOMID) {
        cmdUOM_Click();
    } else if (o == dtRIVDate->dateEdit() || o == txtPurpose) {
        ui::SendKeys(QStringLiteral("{TAB}"));
    } else if (o == txtItem) {
        // Enter moves on only when something besides trailing line breaks has been typed;
        // otherwise the user is warned and kept in the box.
        if (!TrimTrailingNewLines(txtItem->text()).isEmpty())
            ui::SendKeys(QStringLiteral("{TAB}"));
        else
            warn(QStringLiteral("Item name is left blank.")), txtItem->setFocus();
    } else if (o == txtSpecification) {
        if (!TrimTrailingNewLines(txtSpecification->toPlainText()).isEmpty())
            ui::SendKeys(QStringLiteral("{TAB}"));
        else
            warn(QStringLiteral("Item Specification is left blank.")), txtSpecification->setFocus();
    } else if (o == txtquantity) {
        // On a blank quantity, Enter is swallowed without a message and the focus stays.
        if (!txtquantity->text().trimmed().isEmpty())
            ui::SendKeys(QStringLiteral("{TAB}"));
    } else if (o == txtUnitCost) {
        // Enter in the last text box adds the line at once. The status buttons come later in the
        // tab order, so if none is chosen yet, cmdAdd_Click highlights them and moves the focus
        // there.
        if (!txtUnitCost->text().trimmed().isEmpty())
            cmdAdd_Click();
    } else {
        return false;
    }
    // Enter has been dealt with, so the box must not see it; the specification box would otherwise
    // start a new line.
    return true;
}

// --- Members nothing calls ---------------------------------------------------------

bool frmRequest::IsHeaderComplete() const
{
    // Judged by the two ID boxes; the names beside them are read-only, and the purpose and dates
    // aren't required.
    return !txtRequisitionerID->text().trimmed().isEmpty() && !txtDepartmentID->text().trimmed().isEmpty();
}

// Unlike IsPriceEntryClear, this looks at the item's name and the quantity, not the unit cost.
bool frmRequest::IsEntryClear() const
{
    return txtItem->text().trimmed().isEmpty() && txtquantity->text().trimmed().isEmpty();
}

void frmRequest::IncrementInventoryRIVNumber() { requisitions::incrementInventoryRIVNumber(*gConn); }

// Joins the year of the server's date and the counter without padding or separator: 2024 and 57
// give "202457". Without a counter the result is a null string, and with an unreadable date it is
// the counter alone.
QString frmRequest::GetCurrentRIVSequence()
{
    const std::optional<qint64> counter = requisitions::currentLineCounter(*gConn);
    if (!counter)
        return {};
    const QDate logon = vb::CDate(gServerDate);
    return (logon.isValid() ? QString::number(logon.year()) : QString()) + QString::number(*counter);
}

void frmRequest::DeleteRequisitionLines(const QString& number) { requisitions::deleteLines(*gConn, number); }

// Copies who last stamped the requisition, and when, into the two members. If no stamp is found it
// returns false and they keep their earlier values, so the result must be tested before they are
// used.
bool frmRequest::GetRequisitionStamp(const QString& number)
{
    const auto s = requisitions::stamp(*gConn, number);
    if (!s)
        return false;
    m_stampUser = s->userId;
    m_stampDate = s->transDate;
    return true;
}
