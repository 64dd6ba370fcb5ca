/*
 * Keeps the units of measure on a list page and an entry page, with six buttons that share one
 * handler, cmdAction_Click. Add and Edit fill the entry page and set UnitAddMode, which SaveUnit
 * reads to insert or update; a successful save rebuilds the list and returns to it. The grid is
 * set up by InitUnitGrid before each LoadUnitList, because the load leaves it untouched when
 * nothing is found. Unlike a search while typing, the list is filtered only on Enter.
 */
#include "masters/frmBuildUOM.h"

#include "foundation/column_limits.h"

#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "masters/masterframe.h"
#include "masters/uom_data.h"
#include "ui/entry.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Registers the form under this text during static initialization, before a window of the class
// exists.
const masters::OpenerRegistrar<frmBuildUOM> opener("frmBuildUOM");
}

frmBuildUOM::frmBuildUOM(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmBuildUOM"));
    setCaption(masters::frameCaption());

    RA_NAMED(lblTitle, QLabel, this)->setText(QStringLiteral("Unit of Measure Build File"));
    RA_NAMED(lblNote, QLabel, this)
        ->setText(QStringLiteral("The Unit of Measure Build File provides an option to add or edit unit of measure."));
    RA_NAMED(uomTab, QTabWidget, this);
    auto* listPage = new QWidget;
    RA_NAMED(txtUOM, QLineEdit, listPage);
    RA_NAMED(grdUOM, controls::FlexGrid, listPage);
    auto* entryPage = new QWidget;
    RA_NAMED(Frame1, QGroupBox, entryPage);
    // Read-only because the form fills it: NEW while adding, the ID of the chosen row while
    // editing.
    RA_NAMED(txtUOMID, QLineEdit, Frame1)->setReadOnly(true);
    RA_NAMED(txtUoMName, QLineEdit, Frame1);
    limitToColumns({ { txtUoMName, "tbFAUnitOfMeasure", "UnitOfMeasure" } });
    RA_NAMED(chkActive, QCheckBox, Frame1)->setText(QStringLiteral("Active?"));
    // The position in this list is the number passed to cmdAction_Click, so captions, owners and
    // the act constants must keep the same order.
    static const char* captions[] = { "&Print", "&Add", "&Edit", "&Save", "&Cancel", "E&xit" };
    // Each button belongs to the page it is used on; Exit belongs to the window and stays visible
    // on both pages.
    QWidget* owners[] = { listPage, listPage, listPage, entryPage, entryPage, this };
    for (int i = 0; i < 6; ++i) {
        cmdAction[i] = new QPushButton(QString::fromLatin1(captions[i]), owners[i]);
        cmdAction[i]->setObjectName(QStringLiteral("cmdAction_%1").arg(i));
        cmdAction[i]->setAutoDefault(false);
        cmdAction[i]->setMinimumWidth(ui::twipsToPixelsX(1100));
        // The index is captured by value, because the loop variable is gone by the time a button
        // is clicked.
        connect(cmdAction[i], &QPushButton::clicked, this, [this, i] { cmdAction_Click(i); });
    }

    auto* root = new QVBoxLayout(this);
    root->addWidget(masters::headingBand(this, lblTitle, lblNote));
    masters::addFramePages(uomTab, listPage, entryPage);
    root->addWidget(uomTab, 1);
    auto* exitRow = new QHBoxLayout;
    exitRow->addStretch(1);
    exitRow->addWidget(cmdAction[actExit]);
    root->addLayout(exitRow);

    auto* listBox = new QVBoxLayout(listPage);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Unit of Measure :"), listPage));
    search->addWidget(txtUOM, 1);
    listBox->addLayout(search);
    listBox->addWidget(grdUOM, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addStretch(1);
    // The buttons stand in a different order on screen than in the array, so they are picked by
    // constant and not by counting.
    for (int i : { actAdd, actEdit, actPrint })
        listButtons->addWidget(cmdAction[i]);
    listBox->addLayout(listButtons);

    auto* form = new QFormLayout(Frame1);
    form->addRow(QStringLiteral("Unit of Measure Id :"), txtUOMID);
    form->addRow(QStringLiteral("Unit of Measure Name :"), txtUoMName);
    form->addRow(QString(), chkActive);
    txtUOMID->setMaximumWidth(ui::twipsToPixelsX(1200));
    auto* entryBox = new QVBoxLayout(entryPage);
    entryBox->addWidget(Frame1);
    entryBox->addStretch(1);
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addStretch(1);
    entryButtons->addWidget(cmdAction[actSave]);
    markSaving(cmdAction[actSave]);
    entryButtons->addWidget(cmdAction[actCancel]);
    entryBox->addLayout(entryButtons);
    resize(ui::twipsToPixelsX(7200), ui::twipsToPixelsY(6600));

    // Focus colours only: no Enter moves and no apostrophe filter here.
    ui::EntryBehaviour::install(this, ui::EntryBehaviour::Highlight);
    // Only the search box is watched; Enter there starts the search in eventFilter.
    txtUOM->installEventFilter(this);
    connect(grdUOM, &controls::FlexGrid::DblClick, this, [this] { cmdAction_Click(actEdit); });
}

void frmBuildUOM::Form_Load()
{
    UnitAddMode = false;
    masters::showListPage(uomTab);
    InitUnitGrid();
    LoadUnitList(QString());
    masters::logView(QStringLiteral("Viewed Build Unit of Measure"));
}

// Cuts the grid back to a header and one blank row. After a list of 10 units, a search that finds
// nothing therefore shows an empty list, not the 10 old rows.
void frmBuildUOM::InitUnitGrid()
{
    grdUOM->Clear();
    grdUOM->setFixedRows(1);
    grdUOM->setCols(4);
    grdUOM->setRows(2);
    static const QStringList heads{ "", "ID", "Unit of Measure", "Status" };
    static const int widths[] = { 300, 500, 4800, 700 };
    for (int c = 0; c < 4; ++c) {
        grdUOM->setTextMatrix(0, c, heads[c]);
        grdUOM->setColWidth(c, widths[c]);
    }
    masters::setGridRowHeight(grdUOM);
    grdUOM->setSelectionMode(controls::FlexGrid::flexSelectionByRow);
}

// Writes the units into rows 1 and up, under the header. Column 0 is left empty.
void frmBuildUOM::LoadUnitList(const QString& text)
{
    try {
        db::Recordset rs = masters::unitList(*gConn, text);
        if (rs.recordCount() == 0)
            return;
        grdUOM->setRows(rs.recordCount() + 1);
        for (int r = 1; !rs.eof(); rs.moveNext(), ++r) {
            grdUOM->setTextMatrix(r, 1, rs.field("UnitOfMeasureID").text());
            grdUOM->setTextMatrix(r, 2, rs.field("UnitOfMeasure").text());
            // actEdit compares this cell with the word Active to set the check box, so the wording
            // is more than display text.
            grdUOM->setTextMatrix(r, 3, rs.field("Status").toBool() ? QStringLiteral("Active") : QStringLiteral("Inactive"));
        }
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
    }
}

void frmBuildUOM::ClearUnitFields()
{
    txtUOMID->clear();
    txtUoMName->clear();
    // Checked, so a new unit starts as active unless the user changes it.
    chkActive->setChecked(true);
}

// Inserts or updates by UnitAddMode and writes two log lines in the same transaction. False means
// nothing was committed, either through an exception or because no row had the ID; the user has
// then been told, and the caller keeps the entry page open.
bool frmBuildUOM::SaveUnit()
{
    const QString id = txtUOMID->text();
    const QString name = txtUoMName->text();
    const bool active = chkActive->isChecked();
    const QString status = active ? QStringLiteral("Active") : QStringLiteral("Inactive");
    bool found = true;
    try {
        db::Transaction t(*gConn);
        if (UnitAddMode)
            masters::insertUnit(*gConn, name, active);
        else
            found = masters::updateUnit(*gConn, id, name, active) > 0;
        if (found) {
            SaveUserLog(QStringLiteral("Saved/Editted Unit of Measure : ") + id + QStringLiteral("-") + name
                        + QStringLiteral("-") + status);
            SaveUserLog(QStringLiteral("Saved/Edited Build Unit of Measures : ") + id + QStringLiteral("-") + name);
            t.commit();
        }
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbOKOnly, ui::appTitle());
        return false;
    }
    if (!found) {
        ui::MsgBox(QStringLiteral("No unit of measure was found to update."), ui::vbExclamation, QStringLiteral("Message"));
        return false;
    }
    return true;
}

void frmBuildUOM::cmdAction_Click(int index)
{
    switch (index) {
    case actPrint:
        ui::MsgBox(QStringLiteral("PRINT"), ui::vbOKOnly, ui::appTitle());
        break;
    case actAdd:
        UnitAddMode = true;
        ClearUnitFields();
        masters::showEntryPage(uomTab);
        // Set after ClearUnitFields, which empties this box too.
        txtUOMID->setText(QStringLiteral("NEW"));
        txtUoMName->setFocus();
        break;
    // The braces give r its own scope; without them the later case labels would jump past its
    // initialization, which C++ does not allow.
    case actEdit: {
        UnitAddMode = false;
        const int r = grdUOM->Row();
        // Row 0 is the header, so without a data row the ID and name stay empty and the Active box
        // is unchecked.
        txtUOMID->setText(r >= 1 ? grdUOM->TextMatrix(r, 1) : QString());
        txtUoMName->setText(r >= 1 ? grdUOM->TextMatrix(r, 2) : QString());
        chkActive->setChecked(r >= 1 && grdUOM->TextMatrix(r, 3) == QLatin1String("Active"));
        masters::showEntryPage(uomTab);
        txtUoMName->setFocus();
        masters::logView(QStringLiteral("Viewed Build Unit of Measures : ") + txtUOMID->text() + QStringLiteral(" - ")
                    + txtUoMName->text());
        break;
    }
    case actSave:
        // Leaves the entry page and its text in place after a failed save, so the user can try
        // again.
        if (!SaveUnit())
            return;
        masters::showListPage(uomTab);
        ClearUnitFields();
        InitUnitGrid();
        // Loads with an empty search text, whatever the search box still holds.
        LoadUnitList(QString());
        break;
    case actCancel:
        // The boxes keep their text, which does no harm as Add and Edit both fill them anew before
        // showing the page.
        masters::showListPage(uomTab);
        break;
    case actExit:
        Unload();
        break;
    default:
        break;
    }
}

bool frmBuildUOM::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtUOM && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ui::isEnterKey(ke->key())) {
            // Resets the grid first, so a search without a match leaves no rows of the previous
            // one.
            InitUnitGrid();
            LoadUnitList(txtUOM->text());
            // Ends the key here; other keys and other controls fall through to the base class.
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}
