/*
 * Lists the materials items in a read-only grid, filtered by the item code box, and opens the
 * windows that work on them. Loading the form and changing the filter both clear the grid and fill
 * it again from the database, so the grid is the only copy of the rows. The row accessors and
 * SaveCount read straight from that grid, where row 0 is the heading, column 1 the item code and
 * column 3 the on-hand quantity.
 */
#include "stock/frmAssetMatrialsMain.h"

#include "controls/flexgrid.h"
#include "foundation/formopen.h"
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "stock/materials_window.h"
#include "ui/named.h"
#include "ui/twips.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

openers::Registrar opener(QStringLiteral("frmAssetMatrialsMain"), [](const QVariantMap& args) {
    openers::showForm<frmAssetMatrialsMain>(args, false);
});

} // namespace

frmAssetMatrialsMain::frmAssetMatrialsMain()
{
    setObjectName(QStringLiteral("frmAssetMatrialsMain"));
    setCaption(QStringLiteral("Maintenance Materials Manager"));

    Toolbar1 = stock::makeToolbar(this, { { "PURCREQ", "Purchase Request" }, { "STOCKREQ", "Stocks Requests" },
                                          { "RETSUP", "Return to Supplier" }, { "MATCOUNT", "Materials Countsheet" },
                                          { "PRINTCOUNT", "Print Count Sheet" }, { "EXIT", "Exit" } });
    // The handler receives the key stored in the action's data, not the button's caption, so
    // captions can change without touching Toolbar1_ButtonClick.
    for (QAction* a : Toolbar1->actions())
        connect(a, &QAction::triggered, this, [this, a] { Toolbar1_ButtonClick(a->data().toString()); });
    // Its menu is offered without a button that pops it up; its item does nothing.
    makeMaterialsParts(this, QStringLiteral("Materials/Spare Parts Manager"));
    makeMaterialsGrid();
    (new QVBoxLayout(fraList))->addWidget(grid);
    layMaterialsWindow(this, 8400);

    // Every edit of the filter queries the database again with the text as it stands.
    connect(txtItemCode, &QLineEdit::textChanged, this, [this] { RefreshList(); });
}

void frmAssetMatrialsMain::Form_Load()
{
    InitializeGrid();
    LoadItemList();
    grid->setVisible(true);
}

void frmAssetMatrialsMain::InitializeGrid()
{
    stock::clearMaterialsList(*grid);
}

void frmAssetMatrialsMain::LoadItemList()
{
    stock::fillMaterialsList(*grid, stock::loadMaterials(*gConn, txtItemCode->text()));
}

void frmAssetMatrialsMain::RefreshList()
{
    // Clearing first means that a filter matching nothing does not leave the previous rows on
    // display.
    InitializeGrid();
    LoadItemList();
}

int frmAssetMatrialsMain::GridRows() const { return grid->Rows() - 1; }

QString frmAssetMatrialsMain::gridItemID(int row) const
{
    // The heading row and rows past the end give an empty code, which gridOnHand then turns into 0
    // without reading the quantity cell.
    return row >= 1 && row < grid->Rows() ? grid->TextMatrix(row, 1) : QString();
}

int frmAssetMatrialsMain::gridOnHand(int row) const
{
    if (gridItemID(row).trimmed().isEmpty())
        return 0;
    return stock::wholeOnHand(grid->TextMatrix(row, 3));
}

void frmAssetMatrialsMain::SaveCount()
{
    // The list cannot be edited: each row records the on-hand read under the
    // item's lock, so a movement saved since the load stays.
    QVector<stock::CountLine> lines;
    // Data rows run from 1 to GridRows() inclusive, since GridRows() already leaves out the
    // heading: 4 grid rows give lines for rows 1, 2 and 3.
    for (int r = 1; r <= GridRows(); ++r) {
        stock::CountLine l;
        l.itemId = gridItemID(r);
        l.countText = grid->TextMatrix(r, 3);
        l.counted = false;
        lines << l;
    }
    stock::runCountSave(lines, false);
}

void frmAssetMatrialsMain::Toolbar1_ButtonClick(const QString& key)
{
    // The requisition window is told through its arguments to add a new entry, and it opens
    // modally like the count sheet below.
    if (key == QLatin1String("PURCREQ"))
        openers::open(QStringLiteral("frmRIVDetail"), { { QStringLiteral("action"), QStringLiteral("ADD") },
                                                       { openers::kModal, true } });
    else if (key == QLatin1String("MATCOUNT"))
        openers::open(QStringLiteral("frmAssetMatrialsCountsheet"), { { openers::kModal, true } });
    else if (key == QLatin1String("EXIT"))
        Unload();
    // "Stocks Requests", "Return to Supplier" and "Print Count Sheet" are offered and do nothing.
}
