/*
 * Shows the materials list in one of two overlaid grids, picked by the radio buttons, and saves
 * the counts typed in the editable one. Form_Load, a change of mode, a change of the item code
 * filter and the toolbar's refresh all go through optEditType_Click, which empties both grids and
 * reloads the one in view. Committed counts are remembered by row number in m_counted, so that set
 * lives only as long as the loaded rows. SaveCount turns the visible rows into count lines and
 * passes them to the shared stock code.
 */
#include "stock/frmAssetMatrialsCountsheet.h"

#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "lookups/ctlGrid.h"
#include "stock/materials_window.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Always modal, and every opening starts afresh; access code "4" opens it.
openers::Registrar opener(
    QStringLiteral("frmAssetMatrialsCountsheet"),
    [](const QVariantMap&) {
        frmAssetMatrialsCountsheet::instance().showModal();
    },
    openers::accessCode(QStringLiteral("4"), QStringLiteral("Materials/Spare Parts Countsheet")));

} // namespace

frmAssetMatrialsCountsheet::frmAssetMatrialsCountsheet()
{
    setObjectName(QStringLiteral("frmAssetMatrialsCountsheet"));
    workingValues(m_counted);
    setCaption(QStringLiteral("Materials/Spare Parts Countsheet"));

    Toolbar1 = stock::makeToolbar(this, { { "SAVE", "SAVE" }, { "REPORTS", "REPORTS" }, { "REFRESH", "REFRESH" },
                                          { "CLOSE", "CLOSE" } });
    makeMaterialsParts(this, QStringLiteral("Materials/Spare Parts Countsheet "));
    for (QAction* a : Toolbar1->actions()) {
        if (a->data().toString() == QLatin1String("REPORTS")) {
            a->setMenu(mnuRep);
            if (auto* b = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(a)))
                b->setPopupMode(QToolButton::MenuButtonPopup);
        }
        // The action's data carries the key that Toolbar1_ButtonClick compares, so a new button
        // needs the same key in both places.
        connect(a, &QAction::triggered, this, [this, a] { Toolbar1_ButtonClick(a->data().toString()); });
    }

    auto* options = new QHBoxLayout;
    const char* optionCaptions[] = { "Single Item", "Multi Item" };
    for (int i = 0; i < 2; ++i) {
        auto* o = ui::named<QRadioButton>(fraList, "optEditType");
        o->setObjectName(QStringLiteral("optEditType_%1").arg(i));
        o->setText(QLatin1String(optionCaptions[i]));
        optEditType << o;
        options->addWidget(o);
        // Qt emits clicked for the user's own clicks but not for setChecked, so code that changes
        // the choice must call optEditType_Click itself, as Form_Load does.
        connect(o, &QRadioButton::clicked, this, [this, i] { optEditType_Click(i); });
    }
    options->addStretch(1);
    makeMaterialsGrid();
    RA_NAMED(ctlGrid1, ctlGrid, fraList);
    // The two lists lie exactly on each other; one is shown at a time.
    auto* lists = new QGridLayout;
    lists->addWidget(grid, 0, 0);
    lists->addWidget(ctlGrid1, 0, 0);
    auto* frame = new QVBoxLayout(fraList);
    frame->addLayout(options);
    frame->addLayout(lists, 1);

    layMaterialsWindow(this, 7800);

    // Each change of the filter text reloads the list, which also drops counts typed but not yet
    // saved.
    connect(txtItemCode, &QLineEdit::textChanged, this, [this] { RefreshList(); });
    // Column 3 is the one column InitializeGrids leaves unlocked. Its row is marked on commit,
    // even when the number is the same as before, because a confirmed count differs from an
    // untouched one at save.
    connect(ctlGrid1, &ctlGrid::AfterValidate, this, [this] {
        if (ctlGrid1->Col() == 3)
            m_counted.insert(ctlGrid1->Row());
    });
}

void frmAssetMatrialsCountsheet::Form_Load()
{
    InitializeGrids();
    // Opens in "Multi Item" mode. Setting the button does not emit clicked, hence the direct call
    // that follows.
    optEditType[1]->setChecked(true);
    optEditType_Click(1);
}

void frmAssetMatrialsCountsheet::InitializeGrids()
{
    stock::clearMaterialsList(*grid);
    ctlGrid1->grdGrid->Clear();
    ctlGrid1->grdGrid->setColumns(stock::materialsColumns());
    ctlGrid1->setCols(int(stock::materialsColumns().size()));
    // One heading row and one blank data row, which is what remains in view when nothing is
    // loaded.
    ctlGrid1->setRows(2);
    for (int col = 0; col < 5; ++col)
        ctlGrid1->SetColumnLock(col, col != 3);
    ctlGrid1->SetColumnFilter(3, ctlGrid::FilterSignedNumber);
    ctlGrid1->SetColumnRule(3, ui::quantityRule()); // a count as the save reads it
    // The marks are row numbers. Kept across a reload, a mark on row 3 would make whatever item
    // lands there next look counted.
    m_counted.clear();
}

void frmAssetMatrialsCountsheet::optEditType_Click(int index)
{
    for (int i = 0; i < optEditType.size(); ++i) {
        QFont f = optEditType[i]->font();
        f.setBold(i == index);
        optEditType[i]->setFont(f);
        optEditType[i]->setStyleSheet(i == index ? QStringLiteral("color: rgb(255, 0, 0);") : QStringLiteral("color: black;"));
    }
    // Both grids are emptied before either is filled, so the hidden one never holds rows from an
    // earlier filter.
    InitializeGrids();
    grid->setVisible(false);
    ctlGrid1->setVisible(false);
    if (index == 1) {
        ctlGrid1->setVisible(true);
        LoadCountGrid();
    } else {
        grid->setVisible(true);
        LoadItemList();
    }
}

void frmAssetMatrialsCountsheet::LoadItemList()
{
    stock::fillMaterialsList(*grid, stock::loadMaterials(*gConn, txtItemCode->text()));
}

void frmAssetMatrialsCountsheet::LoadCountGrid()
{
    stock::fillMaterialsList(*ctlGrid1->grdGrid, stock::loadMaterials(*gConn, txtItemCode->text()));
    ctlGrid1->refresh();
}

void frmAssetMatrialsCountsheet::RefreshList()
{
    // Runs the click handler for the mode already chosen, so a reload takes the same path as a
    // change of mode.
    optEditType_Click(optEditType[0]->isChecked() ? 0 : 1);
}

QString frmAssetMatrialsCountsheet::cellText(int row, int col) const
{
    const controls::FlexGrid* g = optEditType[0]->isChecked() ? grid : ctlGrid1->grdGrid;
    // Row 0 holds the headings. A row outside the data gives an empty text instead of reaching the
    // grid.
    return row >= 1 && row < g->Rows() ? g->TextMatrix(row, col) : QString();
}

int frmAssetMatrialsCountsheet::GridRows() const
{
    // The heading row is not counted: a grid of 4 rows has 3 data rows, numbered 1 to 3.
    return (optEditType[0]->isChecked() ? grid->Rows() : ctlGrid1->Rows()) - 1;
}

QString frmAssetMatrialsCountsheet::gridItemID(int row) const { return cellText(row, 1); }

int frmAssetMatrialsCountsheet::gridOnHand(int row) const
{
    // The item code is tested first so that the blank starting row reads as 0.
    if (cellText(row, 1).trimmed().isEmpty())
        return 0;
    return stock::wholeOnHand(cellText(row, 3));
}

void frmAssetMatrialsCountsheet::SaveCount()
{
    // "No" is the default button, so pressing Enter by reflex changes no stock.
    if (ui::MsgBox(QStringLiteral("Update Materials/Spareparts Items Current Onhand?"),
                   ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, Label34->text()) != ui::vbYes)
        return;
    // In "Single Item" mode no line is marked as counted, whatever m_counted holds, because that
    // list is read-only.
    const bool countGrid = optEditType[1]->isChecked();
    QVector<stock::CountLine> lines;
    for (int r = 1; r <= GridRows(); ++r) {
        stock::CountLine l;
        l.itemId = gridItemID(r);
        l.countText = cellText(r, 3);
        // A count the user did not commit stands for the quantity on hand.
        l.counted = countGrid && m_counted.contains(r);
        lines << l;
    }
    // The blank starting row is passed on as a line without an item code. This test keeps the
    // closing message from claiming an update when no listed row names an item.
    const bool anyItem = std::any_of(lines.cbegin(), lines.cend(),
                                     [](const stock::CountLine& l) { return !l.itemId.trimmed().isEmpty(); });
    if (stock::runCountSave(lines, true) && anyItem)
        ui::MsgBox(QStringLiteral("Update Complete!"), ui::vbInformation);
}

void frmAssetMatrialsCountsheet::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QLatin1String("SAVE"))
        SaveCount();
    else if (key == QLatin1String("REPORTS")) {
        if (mnuMatCountsheet->isEnabled())
            mnuMatCountsheet->trigger(); // offered, prints nothing
    } else if (key == QLatin1String("REFRESH"))
        RefreshList();
    else if (key == QLatin1String("CLOSE"))
        Unload();
}
