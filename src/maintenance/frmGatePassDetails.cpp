/*
 * Makes a gate pass for assets handed over by another window, or edits the return date and remarks
 * of a stored pass; action, "ADD" or anything else, decides. The window is modal and Form_Load()
 * reads action and gatePassNum, so callers set them before showing it. For a new pass the grid is
 * filled beforehand and saveNew() stores one line for each asset. For an edit, loadForEdit() notes
 * the document's version and then reads the rows, and saveEdit() claims that same version, so a
 * change made elsewhere in the meantime is not overwritten.
 */
#include "maintenance/frmGatePassDetails.h"

#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "db/connection.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/openers.h"
#include "maintenance/frmGatePassHeader.h"
#include "maintenance/maintenance_access.h"
#include "maintenance/maintenance_data.h"
#include "maintenance/maintenance_window.h"
#include "server/document_version.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/sendkeys.h"
#include "ui/vb.h"

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using controls::FlexGrid;

namespace {

// The register browser's hand-over (action, initGrid, gridDepartment) and
// the list's Edit (action, gatePassNum); always modal, each opening afresh.
openers::Registrar opener(QStringLiteral("frmGatePassDetails"), [](const QVariantMap& args) {
    // Access is checked before instance(), so a refused user does not cause the window to be
    // built.
    if (!maintenance::mayOpen(maintenance::kGatePassAccess))
        return;
    frmGatePassDetails& f = frmGatePassDetails::instance();
    // Without an action the window opens for a new pass, in which case the number stays empty and
    // is not used.
    f.action = args.value(QStringLiteral("action"), QStringLiteral("ADD")).toString();
    f.gatePassNum = args.value(QStringLiteral("gatePassNum")).toString();
    // The grid must get its size before the rows are put in, since sizing it prepares it anew.
    if (args.contains(QStringLiteral("initGrid")))
        f.initGrid(args.value(QStringLiteral("initGrid")).toString());
    const QVariantList rows = args.value(QStringLiteral("gridDepartment")).toList();
    // Row 0 holds the headings, so the first asset of the list, index 0, goes to row 1.
    for (int i = 0; i < rows.size(); ++i)
        f.insertAsset(i + 1, rows.at(i).toStringList());
    // Everything has to be set by now: loading reads action and gatePassNum, and the call does not
    // return until the window is closed.
    f.showModal();
});

const QString kTitle = QStringLiteral("Message");

// The numbers match the positions of the headings in initGrid(). Columns 7 to 9 have no name
// because the code here does not address them directly.
enum { cPropNum = 1, cItemCode = 2, cItemDesc = 3, cDept = 4, cAcqDate = 5, cRRNum = 6, cRemarks = 10 };

QDate logonDate() { return vb::CDate(gServerDate); }

} // namespace

void frmGatePassDetails::openForEdit(const QString& number)
{
    // No rows are handed over for an edit; loadForEdit() sizes and fills the grid from the
    // database by this number.
    frmGatePassDetails& f = instance();
    f.action = QStringLiteral("EDIT");
    f.gatePassNum = number;
    f.showModal();
}

frmGatePassDetails::frmGatePassDetails()
{
    setObjectName(QStringLiteral("frmGatePassDetails"));
    workingValues(action, gatePassNum, m_loadedVersion);
    setCaption(QStringLiteral("Gate Pass Request Details"));

    RA_NAMED(Frame2, QGroupBox, this)->setTitle(QStringLiteral("Gate pass details"));
    // The box is disabled, so its text comes from the code alone: AUTO for a new pass, then the
    // stored number. saveEdit() relies on that and takes the number from here.
    RA_NAMED(txtGatePassNum, QLineEdit, Frame2)->setEnabled(false);
    RA_NAMED(txtRequisitionerID, QLineEdit, Frame2);
    RA_NAMED(txtRequisitioner, QLineEdit, Frame2)->setReadOnly(true);
    RA_NAMED(cmdRequisitioner, QPushButton, Frame2)->setText(QStringLiteral("..."));
    RA_NAMED(txtDepartmentID, QLineEdit, Frame2);
    RA_NAMED(txtDepartment, QLineEdit, Frame2)->setReadOnly(true);
    RA_NAMED(cmdDepartment, QPushButton, Frame2)->setText(QStringLiteral("..."));
    RA_NAMED(dtRequestDate, controls::DTPicker, Frame2);
    RA_NAMED(dtReturnDate, controls::DTPicker, Frame2);
    RA_NAMED(txtRemarks, QLineEdit, Frame2);
    RA_NAMED(cmdSave, QPushButton, Frame2)->setText(QStringLiteral("&Save"));
    RA_NAMED(cmdCancel, QPushButton, Frame2)->setText(QStringLiteral("Clear"));
    RA_NAMED(cmdClose, QPushButton, Frame2)->setText(QStringLiteral("&Close"));
    // Qt lets an auto-default button in a dialog answer Enter, which would get in the way of Enter
    // as the requisitioner look-up.
    for (QPushButton* b : { cmdRequisitioner, cmdDepartment, cmdSave, cmdCancel, cmdClose })
        b->setAutoDefault(false);
    for (QPushButton* b : { cmdRequisitioner, cmdDepartment })
        b->setMaximumWidth(32);
    auto* g2 = new QGridLayout(Frame2);
    g2->addWidget(new QLabel(QStringLiteral("Gate Pass No:"), Frame2), 0, 0);
    g2->addWidget(txtGatePassNum, 0, 1);
    g2->addWidget(new QLabel(QStringLiteral("Requisitioner:"), Frame2), 1, 0);
    g2->addWidget(txtRequisitionerID, 1, 1);
    g2->addWidget(cmdRequisitioner, 1, 2);
    g2->addWidget(txtRequisitioner, 1, 3);
    g2->addWidget(new QLabel(QStringLiteral("Department:"), Frame2), 2, 0);
    g2->addWidget(txtDepartmentID, 2, 1);
    g2->addWidget(cmdDepartment, 2, 2);
    g2->addWidget(txtDepartment, 2, 3);
    g2->addWidget(new QLabel(QStringLiteral("Request Date:"), Frame2), 3, 0);
    g2->addWidget(dtRequestDate, 3, 1);
    g2->addWidget(new QLabel(QStringLiteral("Return Date:"), Frame2), 4, 0);
    g2->addWidget(dtReturnDate, 4, 1);
    g2->addWidget(new QLabel(QStringLiteral("Remarks:"), Frame2), 5, 0);
    g2->addWidget(txtRemarks, 5, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdClose);
    g2->addLayout(buttons, 6, 0, 1, 4);
    g2->setColumnStretch(3, 1);
    for (QLineEdit* name : { txtRequisitioner, txtDepartment })
        name->setMinimumWidth(200);

    RA_NAMED(Frame3, QGroupBox, this)->setTitle(QStringLiteral("Item Details"));
    RA_NAMED(txtPropNum, QLineEdit, Frame3);
    RA_NAMED(txtCANum, QLineEdit, Frame3);
    RA_NAMED(txtItemCode, QLineEdit, Frame3);
    RA_NAMED(txtItemDesc, QLineEdit, Frame3);
    RA_NAMED(txtDept, QLineEdit, Frame3);
    RA_NAMED(txtAcqDate, QLineEdit, Frame3);
    // These boxes only mirror the clicked grid row, so they are closed to typing.
    for (QLineEdit* b : { txtPropNum, txtCANum, txtItemCode, txtItemDesc, txtDept, txtAcqDate })
        b->setReadOnly(true);
    maintenance::layLabelledBoxes(Frame3, { { "Item Tag:", txtPropNum }, { "RR Number:", txtCANum }, { "Item Code:", txtItemCode },
                                            { "Item Description:", txtItemDesc }, { "Department:", txtDept },
                                            { "Date Acquired:", txtAcqDate } });

    RA_NAMED(gridDepartment, FlexGrid, this);
    gridDepartment->setSelectionMode(FlexGrid::flexSelectionByRow);

    auto* top = new QHBoxLayout;
    top->addWidget(Frame2, 3);
    top->addWidget(Frame3, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(gridDepartment, 1);
    setMinimumSize(900, 500);
    resize(1000, 560);

    ui::EntryBehaviour::install(this, ui::EntryBehaviour::ApostropheToBacktick);
    // The department and remarks boxes are watched for their focus colour, the requisitioner box
    // for Enter.
    for (QLineEdit* b : { txtDepartmentID, txtRemarks, txtRequisitionerID })
        b->installEventFilter(this);
    connect(cmdSave, &QPushButton::clicked, this, &frmGatePassDetails::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGatePassDetails::cmdCancel_Click);
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    connect(cmdRequisitioner, &QPushButton::clicked, this, &frmGatePassDetails::cmdRequisitioner_Click);
    connect(cmdDepartment, &QPushButton::clicked, this, &frmGatePassDetails::cmdDepartment_Click);
    connect(gridDepartment, &FlexGrid::Click, this, &frmGatePassDetails::gridDepartment_Click);
    // This gives the grid its headings and one row even if the caller does not size it. It has to
    // follow the creation of gridDepartment.
    initGrid(QStringLiteral("1"));
}

void frmGatePassDetails::initGrid(const QString& rows)
{
    // Headings and widths are two lists of 11 that must stay in step with each other and with the
    // column numbers: the last heading, Remarks, is position 10, as is cRemarks. A width of 0
    // hides a column while its text can still be read, which is how the acquisition date reaches
    // its box on a click.
    maintenance::prepareAssetGrid(gridDepartment, rows,
                                  { QString(), QStringLiteral("Property Number"), QStringLiteral("Item Code"),
                                    QStringLiteral("Item Description"), QStringLiteral("Department"),
                                    QStringLiteral("Date Acquired"), QStringLiteral("RR Number"), QStringLiteral("Employee ID"),
                                    QStringLiteral("Employee Name"), QString(), QStringLiteral("Remarks") },
                                  { 500, 2000, 1500, 2500, 3500, 0, 1500, 0, 0, 0, 0 });
}

void frmGatePassDetails::insertAsset(int row, const QStringList& cells)
{
    maintenance::insertHandedAsset(gridDepartment, row, cells);
}

void frmGatePassDetails::color_GotFocus(QLineEdit* box) { ui::HighlightTextBox(box); }
void frmGatePassDetails::color_LostFocus(QLineEdit* box) { ui::RestoreTextBoxColor(box); }

bool frmGatePassDetails::eventFilter(QObject* o, QEvent* e)
{
    // For an object that is not a line edit the cast gives null, which matches none of the boxes,
    // and the event simply goes on to the base class.
    auto* box = qobject_cast<QLineEdit*>(o);
    // Colouring does not use the event up. It continues to the base class, so the focus change
    // itself works as usual.
    if (box == txtDepartmentID || box == txtRemarks) {
        if (e->type() == QEvent::FocusIn)
            color_GotFocus(box);
        else if (e->type() == QEvent::FocusOut)
            color_LostFocus(box);
    }
    if (box == txtRequisitionerID && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (ui::isEnterKey(k)) {
            // Enter is used up here, so it opens the pick list without doing anything further in
            // the box.
            cmdRequisitioner_Click();
            return true;
        }
    }
    return ui::Form::eventFilter(o, e);
}

// --- Opening ---------------------------------------------------------------

void frmGatePassDetails::Form_Load()
{
    CenterForm(this);
    // A new pass only gets its dates, title and number text. The grid is left alone because the
    // opener has already put the assets in.
    if (action == QLatin1String("ADD")) {
        dtRequestDate->setValue(logonDate());
        dtReturnDate->setValue(logonDate());
        Frame2->setTitle(QStringLiteral("Gate pass details"));
        txtGatePassNum->setText(QStringLiteral("AUTO"));
        return;
    }
    txtRemarks->setEnabled(true);
    cmdSave->setEnabled(true);
    // The return date is not in this list and stays open together with the remarks. Those two are
    // what updateGatePass() is given, so the boxes an edit cannot store are the ones locked.
    for (QWidget* w : std::initializer_list<QWidget*> { cmdCancel, txtRequisitionerID, cmdRequisitioner, cmdDepartment,
                                                        txtDepartmentID, dtRequestDate })
        w->setEnabled(false);
    Frame2->setTitle(QStringLiteral("EDIT Gate pass details"));
    try {
        loadForEdit();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
    }
}

void frmGatePassDetails::loadForEdit()
{
    // The version before the rows: a change that comes in between makes the
    // save refused, never lost.
    m_loadedVersion = docversion::read(*gConn, docversion::kGatePass, gatePassNum);
    db::Recordset rs = maintenance::reportGatePass(*gConn, gatePassNum.trimmed());
    if (rs.recordCount() <= 0)
        return;
    // The count is the number of assets without the heading row: 4 records are asked for as "4"
    // and fill rows 1 to 4.
    initGrid(QString::number(rs.recordCount()));
    rs.moveFirst();
    txtGatePassNum->setText(rs.field("gatePassNum").text());
    // The header fields are repeated in the records, so they are taken from the first one before
    // the loop moves on.
    maintenance::showGatePassHeader(rs, txtRequisitionerID, txtRequisitioner, txtDepartmentID, txtDepartment, dtRequestDate,
                                    dtReturnDate);
    // Remarks are kept for each line, and the box shows those of the first record. In a pass made
    // by saveNew() the lines all carry the same text.
    txtRemarks->setText(rs.field("Remarks").text());
    int r = 1;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        gridDepartment->setTextMatrix(r, cPropNum, rs.field("propNum").text());
        gridDepartment->setTextMatrix(r, cItemCode, rs.field("GLCode").text());
        gridDepartment->setTextMatrix(r, cItemDesc, rs.field("item").text());
        gridDepartment->setTextMatrix(r, cDept, rs.field("department").text());
        gridDepartment->setTextMatrix(r, cRRNum, rs.field("rrnum").text());
        gridDepartment->setTextMatrix(r, cRemarks, rs.field("Remarks").text());
        gridDepartment->setRow(r);
    }
    ui::SendKeys(QStringLiteral("{TAB}"));
}

// --- Save ------------------------------------------------------------------

void frmGatePassDetails::cmdSave_Click()
{
    if (txtRemarks->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Remarks is left blank."), ui::vbInformation);
        txtRemarks->setFocus();
        return;
    }
    const bool isNew = action == QLatin1String("ADD");
    // Only a new pass is checked, as the request date is locked in an edit. The server's day
    // itself is accepted; the day before it is refused.
    if (isNew && dtRequestDate->Value() < vb::CDate(gServerDate2)) {
        ui::MsgBox(QStringLiteral("Request Date is invalid."), ui::vbInformation);
        // The focus goes to the date field inside the picker, where the user can type at once.
        dtRequestDate->dateEdit()->setFocus();
        return;
    }
    if (isNew) {
        // A pass without an asset would keep a header without its remarks.
        bool any = false;
        // One row with an item code is enough, so the loop stops at the first. saveNew() skips
        // rows by the same test, which means it cannot end up with an empty list.
        for (int r = 1; r < gridDepartment->Rows() && !any; ++r)
            any = !gridDepartment->TextMatrix(r, cItemCode).trimmed().isEmpty();
        if (!any) {
            ui::MsgBox(QStringLiteral("There is no asset in the list to let out."), ui::vbInformation);
            return;
        }
    }
    // The question comes after the checks, so the user is not asked to confirm a pass that would
    // then be refused.
    if (ui::MsgBox(QStringLiteral("Do you want to save Gate pass request Details?"), ui::vbQuestion | ui::vbYesNo, kTitle) !=
        ui::vbYes)
        return;
    if (isNew)
        saveNew();
    else
        saveEdit();
}

void frmGatePassDetails::saveNew()
{
    QString number;
    try {
        const maintenance::GatePass g = maintenance::gatePassFrom(txtRequisitionerID, txtDepartmentID, dtRequestDate, dtReturnDate);
        QList<maintenance::GatePassLine> lines;
        for (int r = 1; r < gridDepartment->Rows(); ++r) {
            // Rows without an item code are left out, such as the blank row the grid starts with.
            if (gridDepartment->TextMatrix(r, cItemCode).trimmed().isEmpty())
                continue;
            maintenance::GatePassLine l;
            l.itemCode = TrimTrailingNewLines(gridDepartment->TextMatrix(r, cItemCode));
            // The single remarks box is copied to each line, since a line is where remarks are
            // stored.
            l.remarks = txtRemarks->text();
            l.propNum = gridDepartment->TextMatrix(r, cPropNum).trimmed();
            l.rrNumber = gridDepartment->TextMatrix(r, cRRNum).trimmed();
            l.quantity = QStringLiteral("1"); // an asset line is one unit
            lines << l;
        }
        // Pass and lines are stored in one transaction, and the log entry is made only once
        // saveNewGatePass() has returned a number. The check given to commit() looks for that
        // number with std::nullopt, as a new pass has no earlier version.
        db::Transaction t(*gConn);
        number = maintenance::saveNewGatePass(*gConn, g, lines);
        SaveUserLog(QStringLiteral("Saved gate pass : ") + number);
        t.commit([&number](db::Connection& c) { return docversion::saved(c, docversion::kGatePass, number, std::nullopt); });
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
        // The window stays open with its entries, so the user can try again without picking the
        // assets anew.
        return;
    }
    // From here on the pass is stored. The number is shown before printing is offered, and a
    // refusal to print does not undo the save.
    txtGatePassNum->setText(number);
    maintenance::offerGatePassPrint(number);
    Unload();
}

void frmGatePassDetails::saveEdit()
{
    const QString number = txtGatePassNum->text().trimmed();
    // Returned or cancelled on another workstation since the list was read?
    const std::optional<QString> was = maintenance::changeOpenGatePass(number, [&] {
        // Only over the version this window loaded.
        docversion::claim(*gConn, docversion::kGatePass, number, m_loadedVersion);
        // The claim above has to come first: it ties the change to the version that was loaded,
        // and updating before it could overwrite another user's edit.
        maintenance::updateGatePass(*gConn, number, dtReturnDate->Value(), txtRemarks->text());
        SaveUserLog(QStringLiteral("Edited gate pass : ") + number);
    }, [&](db::Connection& c) { return docversion::saved(c, docversion::kGatePass, number, m_loadedVersion); });
    // Without a value nothing is confirmed and the window stays open with the typed remarks.
    if (!was)
        return;
    // The returned status is the one found at the moment of the change. If it is no longer open,
    // nothing was edited, and the window closes because what it shows is outdated.
    if (!maintenance::isOpenStatus(*was)) {
        ui::MsgBox(maintenance::noLongerOpen(QStringLiteral("edit"), *was), ui::vbExclamation, kTitle);
        Unload();
        // The list behind this window still shows the old status, so it is read again. exists() is
        // asked first, so that instance() does not bring up a list nobody had opened.
        if (frmGatePassHeader::exists() && frmGatePassHeader::instance().isLoaded())
            frmGatePassHeader::instance().Load_GatePass(QStringLiteral("1"));
        return;
    }
    ui::MsgBox(QStringLiteral("Remarks successfully updated."), ui::vbInformation);
    Unload();
}

// --- Look-ups and display --------------------------------------------------

void frmGatePassDetails::cmdRequisitioner_Click() { maintenance::pickRequisitioner(txtRequisitionerID, txtRequisitioner); }

void frmGatePassDetails::cmdDepartment_Click()
{
    maintenance::pickDepartment(txtDepartmentID, txtDepartment, QStringLiteral("No Department selected."));
}

void frmGatePassDetails::gridDepartment_Click()
{
    // The pairs join a grid column to its box. The names do not always agree: the RR number goes
    // to txtCANum, and the box labelled Item Tag shows the property number.
    maintenance::showRowInBoxes(gridDepartment, { { cPropNum, txtPropNum }, { cRRNum, txtCANum }, { cItemCode, txtItemCode },
                                                  { cItemDesc, txtItemDesc }, { cDept, txtDept }, { cAcqDate, txtAcqDate } });
}

void frmGatePassDetails::cmdCancel_Click()
{
    // Only the text boxes are emptied. The dates and the assets in the grid stay, because the
    // assets were handed over by the caller and cannot be typed in here. An edit does not get this
    // far, as Form_Load() disables the button.
    for (QLineEdit* b : { txtPropNum, txtCANum, txtItemCode, txtItemDesc, txtDept, txtAcqDate, txtRequisitionerID,
                          txtRequisitioner, txtDepartmentID, txtDepartment, txtRemarks })
        b->clear();
}
