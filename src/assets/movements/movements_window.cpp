/*
 * Implements what the transfer and repair posting windows have in common, steered by the
 * PostingKind given to the constructor. Opening goes through a guard, then applyPostingArgs puts
 * the opener's values on the members and Form_Load shows them, keeps a snapshot of the register's
 * holder in m_opened, clears the entry and fills the history grid. The save itself belongs to the
 * derived window, which reports back through holderMoved when the holder has changed or through
 * saved after its commit. Free helpers for grid layout, grid filling and the run's date serve the
 * request window too.
 */
#include "assets/movements/movements_window.h"

#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/vb.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace movements {

// The returned guard tests the program setting before the access code, and each refusal shows its
// own message, so a caller only has to stop on false.
openers::Guard postingGuard(const bool& offered, const QString& what)
{
    // The address is captured, not the value, so a setting changed after the guard was built still
    // counts at the next opening. The bool behind `offered` must therefore outlive the guard.
    const bool* setting = &offered;
    return [setting, what](const QVariantMap&) {
        if (!*setting) {
            ui::MsgBox(QStringLiteral("%1 is not offered by the program settings.").arg(what), ui::vbExclamation);
            return false;
        }
        if (!openers::holdsAccessCode(QStringLiteral("4"))) {
            openers::refuseAccess(what);
            return false;
        }
        return true;
    };
}

// Falls back to this computer's date when the server date text does not convert to a valid date,
// so callers always get a usable value.
QDate logOnDate()
{
    const QDate d = vb::CDate(gServerDate2);
    return d.isValid() ? d : QDate::currentDate();
}

// Call this before fillGrid, which sets the number of rows but relies on the columns made here.
void layOutGrid(controls::FlexGrid* grid, const QStringList& headings, const QList<int>& widths)
{
    grid->setFixedRows(1);
    grid->setCols(int(headings.size()));
    for (int c = 0; c < headings.size(); ++c) {
        grid->setTextMatrix(0, c, headings[c]);
        // A width list shorter than the headings is allowed: value() gives -1 past its end. With
        // widths { 100, -1 } and three headings, column 0 becomes 100 and columns 1 and 2 keep the
        // default.
        if (widths.value(c, -1) >= 0)
            grid->setColWidth(c, widths[c]);
    }
    grid->setSelectionMode(controls::FlexGrid::flexSelectionByRow);
}

// Reads from the recordset's current row to its end, so the recordset is used up afterwards. Row 0
// is left to the headings: three records make four rows, with data in rows 1 to 3.
void fillGrid(controls::FlexGrid* grid, db::Recordset& rs, const QStringList& fields)
{
    grid->setRows(rs.recordCount() + 1);
    for (int r = 1; !rs.eof(); rs.moveNext(), ++r)
        for (int c = 0; c < fields.size(); ++c)
            grid->setTextMatrix(r, c, fields[c].isEmpty() ? QString() : rs.field(fields[c]).text());
}

namespace {

// Hands the box back so that the call can wrap the expression that creates it.
QLineEdit* readOnly(QLineEdit* box)
{
    box->setReadOnly(true);
    return box;
}

QString errorText(const std::exception& e) { return ui::failureText(e); }

} // namespace

// An argument that is absent leaves its member as it was; one that is present but empty overwrites
// it with an empty text.
void applyPostingArgs(PostingWindow& f, const QVariantMap& a)
{
    const auto set = [&](const char* name, QString& member) {
        if (a.contains(QLatin1String(name)))
            member = a.value(QLatin1String(name)).toString();
    };
    set("FormType", f.FormType);
    set("propNum", f.propNum);
    set("DeptId", f.DeptId);
    set("EmpID", f.EmpID);
    set("dept", f.dept);
    set("Emp", f.Emp);
    set("ItemName", f.ItemName);
    set("Serial", f.Serial);
}

// Only the heading, the property number and the source frame are placed here. The other controls
// are created but stay out of the layout until the derived window and addHistory add them to
// m_root. The `kind` parameter has been moved from, so the body reads m_kind.
PostingWindow::PostingWindow(PostingKind kind, QWidget* parent)
    : ui::Form(parent), m_kind(std::move(kind))
{
    setObjectName(m_kind.objectName);
    workingValues(FormType, propNum, DeptId, EmpID, dept, Emp, ItemName, Serial, m_opened);
    auto* heading = new QLabel(m_kind.heading, this);
    RA_NAMED(lblPropNum, QLabel, this);
    auto* source = new QGroupBox(QStringLiteral(" Source "), this);
    readOnly(RA_NAMED(txtSourceDepartmentID, QLineEdit, source));
    readOnly(RA_NAMED(txtSourceDepartment, QLineEdit, source));
    readOnly(RA_NAMED(txtSourceEmpID, QLineEdit, source));
    readOnly(RA_NAMED(txtSourceEmp, QLineEdit, source));
    RA_NAMED(cmdSourceDepartment, QPushButton, source)->setText(QStringLiteral("..."));
    cmdSourceDepartment->setEnabled(false); // the asset's own holder: nothing to choose
    RA_NAMED(cmdSourceEmp, QPushButton, source)->setText(QStringLiteral("..."));
    cmdSourceEmp->setEnabled(false); // the asset's own holder: nothing to choose

    RA_NAMED(dtTransferDate, controls::DTPicker, this);
    readOnly(RA_NAMED(txtSerial, QLineEdit, this));
    RA_NAMED(txtReason, QLineEdit, this);
    readOnly(RA_NAMED(txtReceivingDepartmentID, QLineEdit, this));
    readOnly(RA_NAMED(txtReceivingDepartment, QLineEdit, this));
    RA_NAMED(cmdReceivingDepartment, QPushButton, this)->setText(QStringLiteral("..."));
    RA_NAMED(cmdSave, QPushButton, this)->setText(QStringLiteral("Save && Print"));
    RA_NAMED(cmdReset, QPushButton, this)->setText(QStringLiteral("Reset"));
    RA_NAMED(gridHist, controls::FlexGrid, this);
    RA_NAMED(cmdPrint, QPushButton, this)->setText(QStringLiteral("Reprint"));
    RA_NAMED(cmdPrintHistory, QPushButton, this)->setText(QStringLiteral("Print History"));
    RA_NAMED(cmdResetGrid, QPushButton, this);
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("Exit"));

    m_root = new QVBoxLayout(this);
    m_root->addWidget(heading);
    m_root->addWidget(lblPropNum);
    auto* sg = new QGridLayout(source);
    sg->addWidget(new QLabel(m_kind.departmentLabel), 0, 0);
    sg->addWidget(txtSourceDepartmentID, 0, 1);
    sg->addWidget(txtSourceDepartment, 0, 2);
    sg->addWidget(cmdSourceDepartment, 0, 3);
    sg->addWidget(new QLabel(m_kind.officerLabel), 1, 0);
    sg->addWidget(txtSourceEmpID, 1, 1);
    sg->addWidget(txtSourceEmp, 1, 2);
    sg->addWidget(cmdSourceEmp, 1, 3);
    m_root->addWidget(source);

    // The lambdas call the virtual handlers at the time of the click, when the derived window is
    // complete, so its overrides run. The two Reset buttons are not connected here.
    connect(cmdReceivingDepartment, &QPushButton::clicked, this, [this] { cmdReceivingDepartment_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdPrintHistory, &QPushButton::clicked, this, [this] { cmdPrintHistory_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

// Must come after the derived window has added its entry rows, because m_root stacks downwards and
// the Exit row should end it. `above` may be null; the history frame takes the spare height.
void PostingWindow::addHistory(QLayout* above, const QList<QPushButton*>& buttons)
{
    auto* hist = new QGroupBox(m_kind.heading + QStringLiteral(" History"), this);
    auto* hl = new QVBoxLayout(hist);
    if (above)
        hl->addLayout(above);
    hl->addWidget(gridHist, 1);
    auto* hb = new QHBoxLayout;
    for (QPushButton* b : buttons)
        hb->addWidget(b);
    hb->addStretch(1);
    hl->addLayout(hb);
    m_root->addWidget(hist, 1);
    auto* close = new QHBoxLayout;
    close->addStretch(1);
    close->addWidget(cmdClose);
    m_root->addLayout(close);
}

// Links neighbours pairwise, starting from the last button of the source frame: for { a, b, c }
// the links are cmdSourceEmp to a, a to b, b to c.
void PostingWindow::setTabChain(const QList<QWidget*>& order)
{
    QWidget* previous = cmdSourceEmp;
    for (QWidget* w : order) {
        setTabOrder(previous, w);
        previous = w;
    }
}

// Only a preview for display; nothing is reserved, so the number taken at the save may differ,
// which saved() allows for.
QString PostingWindow::GetNextSerial() { return nextSerial(*gConn, m_kind.table); }

QString PostingWindow::GetFirstTrans(const QString& propertyNumber)
{
    return firstTransDate(*gConn, m_kind.table, propertyNumber, logOnDate());
}

// The order matters: the entry is cleared before opened() runs, so whatever the derived window
// fills in there survives, and m_opened is already read by then.
void PostingWindow::Form_Load()
{
    setCaption(ItemName);
    lblPropNum->setText(propNum);
    txtSourceDepartmentID->setText(DeptId);
    txtSourceDepartment->setText(dept);
    txtSourceEmpID->setText(EmpID);
    txtSourceEmp->setText(Emp);
    Initialize_Grid();
    try {
        // This snapshot is what a later save can compare with the register. If the read fails the
        // window still opens, with m_opened unchanged.
        m_opened = readHolder(*gConn, propNum.trimmed());
    } catch (const std::exception& e) {
        ui::MsgBox(errorText(e), ui::vbCritical, caption());
    }
    Clear_Field();
    opened();
    LoadGrid();
}

// Clear wipes the heading texts as well, so layOutGrid has to run after it to put them back.
void PostingWindow::Initialize_Grid()
{
    gridHist->Clear();
    gridHist->setRows(1);
    layOutGrid(gridHist, m_kind.headings, m_kind.widths);
}

// If no serial can be read, the number box keeps its old text and the entry boxes are still
// emptied.
void PostingWindow::Clear_Field()
{
    dtTransferDate->setValue(logOnDate());
    try {
        txtSerial->setText(GetNextSerial());
    } catch (const std::exception& e) {
        ui::MsgBox(errorText(e), ui::vbCritical, caption());
    }
    for (QLineEdit* b : m_cleared)
        b->clear();
}

// An asset without history gets the bare heading row, which also removes rows left from an earlier
// load.
void PostingWindow::LoadGrid()
{
    try {
        db::Recordset rs = m_kind.load(*gConn, propNum);
        if (rs.recordCount() == 0) {
            Initialize_Grid();
            return;
        }
        fillGrid(gridHist, rs, m_kind.fields);
    } catch (const std::exception& e) {
        ui::MsgBox(errorText(e), ui::vbCritical, caption());
    }
}

// Row 0 is the heading and never counts as a choice: with four rows in the grid only rows 1 to 3
// give a serial.
QString PostingWindow::chosenSerial() const
{
    const int r = gridHist->Row();
    return r >= 1 && r < gridHist->Rows() ? gridHist->TextMatrix(r, m_kind.serialColumn) : QString();
}

// The log entry follows the report inside the same try, so a printout that throws is not logged as
// done.
void PostingWindow::reprint(const QVariantList& values, const QString& serial)
{
    try {
        OutputReport(m_kind.form, values, { m_kind.formCaption });
        SaveUserLog(QStringLiteral("Re-printed ") + m_kind.heading + QStringLiteral(" : ") + serial);
    } catch (const std::exception& e) {
        ui::MsgBox(errorText(e), ui::vbCritical, caption());
    }
}

void PostingWindow::cmdPrintHistory_Click()
{
    try {
        OutputReport(m_kind.history, { gCompanyName.toUpper(), gHospAddress, propNum.trimmed() },
                     { m_kind.historyCaption });
        SaveUserLog(QStringLiteral("Printed ") + m_kind.heading + QStringLiteral(" History : Prop# ") + propNum.trimmed());
    } catch (const std::exception& e) {
        ui::MsgBox(errorText(e), ui::vbCritical, caption());
    }
}

// Only tells the user. The window stays open and m_opened keeps the old holder.
void PostingWindow::holderMoved(const QString& what, const QString& present)
{
    ui::MsgBox(QStringLiteral("The asset's %1 has changed since this window opened; nothing was saved.\n"
                              "Present holder: %2")
                   .arg(what, present),
               ui::vbCritical, caption());
}

// Call only after the commit has succeeded, since the message states that the transaction is
// saved.
void PostingWindow::saved(const QString& serial, bool editing, const QVariantList& formValues)
{
    const QString title = caption();
    // Must be worked out before the box is overwritten below. If the window showed 15 and the save
    // took 16, the message names 16; an edit keeps its number and never counts as renumbered.
    const bool renumbered = !editing && serial != txtSerial->text().trimmed();
    txtSerial->setText(serial);
    ui::MsgBox(renumbered ? QStringLiteral("Transaction Saved.\nControl #: %1").arg(serial)
                          : QStringLiteral("Transaction Saved."),
               ui::vbInformation, title);
    // The posting is already committed here, so a printing failure must not read like a failed
    // save: the message says it was saved and gives the control number. The window closes either
    // way.
    try {
        OutputReport(m_kind.form, formValues, { m_kind.formCaption });
        SaveUserLog(QStringLiteral("Printed ") + m_kind.heading + QStringLiteral(" : ") + serial);
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("The %1 was saved (control # %2), but the form could not be printed: %3")
                       .arg(m_kind.noun, serial, errorText(e)),
                   ui::vbExclamation, title);
    }
    Unload();
}

} // namespace movements
