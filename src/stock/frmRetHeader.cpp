/*
 * Lists the stored purchase returns in a grid and acts on the selected one from a toolbar. The
 * registered opener checks permission and shows the form; Form_Load then lays out a blank grid and
 * fills it. Each button's key goes to one handler, which passes on the return number read from the
 * grid's current row. Entering and editing go to a modal detail window, while posting and
 * cancelling run here in a database transaction that is retried on conflict.
 */
#include "stock/frmRetHeader.h"

#include "controls/flexgrid.h"
#include "db/connection.h"
#include "db/retry.h"
#include "foundation/formopen.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/openers.h"
#include "stock/frmRetDetail.h"
#include "stock/materials_window.h"
#include "stock/purchase_return_data.h"
#include "stock/stock_windows.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

using controls::FlexGrid;
using controls::GridColumn;

namespace {

// A static object, so the registration happens while the program starts and the window can then be
// opened by its name. The permission test returns before showForm is reached.
openers::Registrar opener(QStringLiteral("frmRetHeader"), [](const QVariantMap& args) {
    if (!stock::mayOpenStockWindow(QStringLiteral("Purchase Returns")))
        return;
    openers::showForm<frmRetHeader>(args, false);
});

// The order here fixes the cell indexes: selectedNumber reads column 1, which is RTNUm. The blank
// first entry holds column 0, so a column inserted before RTNUm would make the toolbar act on the
// wrong text.
const QList<GridColumn>& listColumns()
{
    static const QList<GridColumn> columns = {
        { {}, QString(), 100 },
        { QStringLiteral("RTNUm"), QStringLiteral("RT Num"), 1500 },
        { QStringLiteral("IVNum"), QStringLiteral("RR Invoice"), 2500 },
        { QStringLiteral("supplierID"), QStringLiteral("Supplier ID"), 0 },
        { QStringLiteral("SupplierName"), QStringLiteral("Supplier Name"), 2500 },
        { QStringLiteral("Transdate"), QStringLiteral("RT Trans Date"), 1300, FlexGrid::flexAlignGeneral, controls::mdyCellOrText },
        { QStringLiteral("Purpose"), QStringLiteral("Purpose"), 4500 },
    };
    return columns;
}

} // namespace

frmRetHeader::frmRetHeader()
{
    setObjectName(QStringLiteral("frmRetHeader"));
    setCaption(QStringLiteral("Purchase Returns"));
    Toolbar1 = stock::makeToolbar(this, { { "NEW", "New" }, { "EDIT", "Edit" }, { "PRINT", "Print" }, { "CANCEL", "Cancel" },
                                          { "REFRESH", "Refresh" }, { "POST", "Post" }, { "CLOSE", "Close" } });
    // The handler gets the action's data, not its caption, so a caption can be reworded without
    // touching the key comparisons.
    for (QAction* a : Toolbar1->actions())
        connect(a, &QAction::triggered, this, [this, a] { Toolbar1_ButtonClick(a->data().toString()); });
    // The group box must be made first because the search box and the grid take it as their
    // parent.
    RA_NAMED(fraPOList, QGroupBox, this)->setTitle(QStringLiteral("Return Details"));
    RA_NAMED(txtSupplier, QLineEdit, fraPOList);
    RA_NAMED(gridCA, FlexGrid, fraPOList);
    gridCA->setSelectionMode(FlexGrid::flexSelectionByRow);
    // Cells cannot be typed into; a return is changed through the detail window.
    gridCA->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search Item:"), fraPOList));
    search->addWidget(txtSupplier, 1);
    auto* frame = new QVBoxLayout(fraPOList);
    frame->addLayout(search);
    frame->addWidget(gridCA, 1);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 0, 6, 6);
    lay->addWidget(Toolbar1);
    lay->addWidget(fraPOList, 1);
    resize(ui::twipsToPixelsX(13000), ui::twipsToPixelsY(6500));
    setMinimumSize(ui::twipsToPixelsX(10000), ui::twipsToPixelsY(5000));
    ui::EntryBehaviour::install(this, ui::EntryBehaviour::ApostropheToBacktick);
}

void frmRetHeader::Form_Load()
{
    CenterForm(this);
    Initialize_Grid();
    Load_CAHeader();
}

void frmRetHeader::Initialize_Grid()
{
    gridCA->Clear();
    gridCA->setColumns(listColumns());
    // One heading row and one blank row, so row 1 exists even when no return is found.
    gridCA->setRows(2);
}

// Passes the search box's text, blank or not, to the query. A failed query is shown and leaves the
// grid as it was.
void frmRetHeader::Load_CAHeader()
{
    db::Recordset rs;
    try {
        rs = stock::loadReturnList(*gConn, txtSupplier->text());
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
        return;
    }
    // An empty result leaves the grid untouched, so old rows would stay if the caller had not run
    // Initialize_Grid first, as Form_Load and REFRESH do.
    if (rs.recordCount() <= 0)
        return;
    gridCA->setRecordset(rs, listColumns());
    for (int r = 1; r < gridCA->Rows(); ++r)
        gridCA->setRowHeight(r, 400);
    // Selects the first return, so the toolbar has a row to act on at once.
    gridCA->setRow(1);
}

// Gives an empty text for the heading row, for no row and for the blank placeholder row.
// PostReturn and CancelReturn take that as nothing to do.
QString frmRetHeader::selectedNumber() const
{
    const int r = gridCA->Row();
    return r >= 1 ? gridCA->TextMatrix(r, 1).trimmed() : QString();
}

void frmRetHeader::openEntry(const QString& trans, const QString& number)
{
    frmRetDetail& d = frmRetDetail::instance();
    // Both fields are set before showModal and on each opening, so nothing from an earlier opening
    // carries over.
    d.RTTrans = trans;
    d.RTNUm = number;
    d.showModal();
}

void frmRetHeader::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QLatin1String("NEW")) {
        openEntry(QStringLiteral("NEW"), QString());
    } else if (key == QLatin1String("EDIT")) {
        openEntry(QStringLiteral("EDIT"), selectedNumber());
    } else if (key == QLatin1String("CANCEL")) {
        CancelReturn(selectedNumber());
    } else if (key == QLatin1String("REFRESH")) {
        // Cleared before the load, which reads this box, so Refresh drops the search text as well
        // as reading again.
        txtSupplier->clear();
        Initialize_Grid();
        Load_CAHeader();
    } else if (key == QLatin1String("POST")) {
        PostReturn(selectedNumber());
    } else if (key == QLatin1String("CLOSE")) {
        Unload();
    }
}

// postReturn answers with an empty text when it posted, or with a word for why it refused. The
// messages below are chosen from that word.
void frmRetHeader::PostReturn(const QString& number)
{
    if (number.isEmpty())
        return;
    QString refused;
    try {
        // Run again, a few times, when another workstation's work met this post.
        db::retrying(*gConn, [&] {
            // The transaction is opened inside the retried block, so each attempt starts a new one
            // and sets the refusal word afresh.
            db::Transaction t(*gConn);
            refused = stock::postReturn(*gConn, number, gEmployeeCode);
            // The check given to commit says whether the post is stored: nothing was refused and
            // the return is marked as posted.
            t.commit([&](db::Connection& c) { return refused.isEmpty() && stock::returnMarked(c, number, true); });
        });
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("Posting not successful. %1"), ui::vbCritical, caption());
        return;
    }
    if (refused.isEmpty())
        ui::MsgBox(QStringLiteral("Return Items are now posted to Stock Card."), ui::vbInformation, caption());
    else if (refused == QLatin1String("EMPTY"))
        ui::MsgBox(QStringLiteral("Purchase return %1 has no lines to post.").arg(number), ui::vbExclamation, caption());
    else if (refused == QLatin1String("MISSING"))
        ui::MsgBox(QStringLiteral("Purchase return %1 no longer exists.").arg(number), ui::vbExclamation, caption());
    else
        ui::MsgBox(QStringLiteral("Purchase return %1 is already %2.")
                       .arg(number, refused == QLatin1String("POSTED") ? QStringLiteral("posted") : QStringLiteral("cancelled")),
                   ui::vbExclamation, caption());
}

// Follows the same steps as PostReturn, but a successful cancel shows no message.
void frmRetHeader::CancelReturn(const QString& number)
{
    if (number.isEmpty())
        return;
    QString refused;
    try {
        // Run again, a few times, when another workstation's work met this cancel.
        db::retrying(*gConn, [&] {
            db::Transaction t(*gConn);
            refused = stock::cancelReturn(*gConn, number, gEmployeeCode);
            // The false asks for the cancelled mark, where PostReturn passes true for the posted
            // one.
            t.commit([&](db::Connection& c) { return refused.isEmpty() && stock::returnMarked(c, number, false); });
        });
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("Cancelling not successful. %1"), ui::vbCritical, caption());
        return;
    }
    if (refused == QLatin1String("CANCELLED"))
        ui::MsgBox(QStringLiteral("Purchase return %1 is already cancelled.").arg(number), ui::vbExclamation, caption());
    else if (refused == QLatin1String("MISSING"))
        ui::MsgBox(QStringLiteral("Purchase return %1 no longer exists.").arg(number), ui::vbExclamation, caption());
}
