/*
 * Lets the user pick one document of a class from a grid and passes it on to the entry window or
 * to the post and cancel calls. The registered opener sets the class and shows the window, and
 * Form_Load then fills the grid. A toolbar click sends its key to Toolbar1_ButtonClick, which acts
 * on the current grid row and then reloads the list. TransClass is the state they share: it goes
 * into every stock query here, so it has to be set before the window is shown.
 */
#include "stock/frmWDHeader.h"

#include "controls/flexgrid.h"
#include "db/connection.h"
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "stock/frmWDDetail.h"
#include "stock/materials_window.h"
#include "stock/stock_windows.h"
#include "stock/withdrawal_data.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

using controls::FlexGrid;
using controls::GridColumn;

namespace {

// A namespace-scope object, so the registration runs during static initialisation. The right is
// checked under the title of the requested class, and a refusal returns before the window is
// fetched or shown.
openers::Registrar opener(QStringLiteral("frmWDHeader"), [](const QVariantMap& args) {
    const QString klass = stock::documentClass(args.value(QStringLiteral("TransClass")).toString());
    if (!stock::mayOpenStockWindow(klass == QLatin1String("WD") ? QStringLiteral("Stock Withdrawals")
                                                                : QStringLiteral("Return Issued Items to Stocks")))
        return;
    frmWDHeader& w = frmWDHeader::instance();
    w.setTransClass(args.value(QStringLiteral("TransClass")).toString());
    w.showModal();
});

const QList<GridColumn>& listColumns()
{
    // Built once, on the first call, so the returned reference stays valid. selectedNumber reads
    // the document number from column 1, so WDNum has to stay directly after the unnamed first
    // column.
    static const QList<GridColumn> columns = {
        { {}, QString(), 100 },
        { QStringLiteral("WDNum"), QStringLiteral("Trans No"), 1000 },
        { QStringLiteral("TransferDate"), QStringLiteral("Transfer Date"), 1000, FlexGrid::flexAlignGeneral, controls::mdyCellOrText },
        { QStringLiteral("Transdate"), QStringLiteral("Trans Date"), 1000, FlexGrid::flexAlignGeneral, controls::mdyCellOrText },
        { QStringLiteral("propNum"), QStringLiteral("Property No."), 1500 },
        { QStringLiteral("EmpID"), QStringLiteral("Employee ID"), 0 },
        { QStringLiteral("Employee"), QStringLiteral("Employee"), 2500 },
        { QStringLiteral("DeptId"), QStringLiteral("Department"), 0 },
        { QStringLiteral("dept"), QStringLiteral("Department"), 2500 },
        { QStringLiteral("supplierID"), QStringLiteral("Supplier ID"), 0 },
        { QStringLiteral("Supplier"), QStringLiteral("Supplier"), 2500 },
        { QStringLiteral("Purpose"), QStringLiteral("Purpose"), 3500 },
        { QStringLiteral("totalCost"), QStringLiteral("Total Cost"), 1500, FlexGrid::flexAlignRightCenter, stock::amountCell },
    };
    return columns;
}

} // namespace

frmWDHeader::frmWDHeader()
{
    setObjectName(QStringLiteral("frmWDHeader"));
    TransClass = QStringLiteral("WD");
    setCaption(QStringLiteral("Stock Withdrawals"));

    Toolbar1 = stock::makeToolbar(this, { { "NEW", "New" }, { "EDIT", "Edit" }, { "PRINT", "Print" }, { "CANCEL", "Cancel" },
                                          { "REFRESH", "Refresh" }, { "POST", "Post" }, { "CLOSE", "Close" } });
    // The action's data holds the key, which is what Toolbar1_ButtonClick compares; the visible
    // text plays no part. Passing this as context ends the connection when the window is
    // destroyed.
    for (QAction* a : Toolbar1->actions())
        connect(a, &QAction::triggered, this, [this, a] { Toolbar1_ButtonClick(a->data().toString()); });

    RA_NAMED(txtSearch, QLineEdit, this);
    RA_NAMED(chkShowPosted, QCheckBox, this)->setText(QStringLiteral("Show Posted"));
    RA_NAMED(chkShowCancelled, QCheckBox, this)->setText(QStringLiteral("Show Cancelled"));
    RA_NAMED(fraList, QGroupBox, this)->setTitle(QStringLiteral("Pending Requests"));
    RA_NAMED(gridWD, FlexGrid, fraList);
    gridWD->setSelectionMode(FlexGrid::flexSelectionByRow);
    // Cells are read-only because a document is changed through the entry window.
    gridWD->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* legend = new QGroupBox(QStringLiteral("Legend"), this);
    legend->setObjectName(QStringLiteral("fraLegend"));
    auto* lg = new QHBoxLayout(legend);
    lg->addWidget(new QLabel(QStringLiteral("Posted"), legend));
    lg->addSpacing(16);
    lg->addWidget(new QLabel(QStringLiteral("Cancelled"), legend));

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search :"), this));
    search->addWidget(txtSearch, 1);
    search->addSpacing(12);
    search->addWidget(chkShowPosted);
    search->addWidget(chkShowCancelled);
    auto* gl = new QVBoxLayout(fraList);
    gl->addWidget(gridWD);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 0, 6, 6);
    lay->addWidget(Toolbar1);
    lay->addLayout(search);
    lay->addWidget(fraList, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(legend);
    lay->addLayout(bottom);
    // Sizes are in twips, 1440 to the inch: at 96 dpi a width of 15000 is 1000 pixels.
    resize(ui::twipsToPixelsX(15000), ui::twipsToPixelsY(7000));
    setMinimumSize(ui::twipsToPixelsX(12000), ui::twipsToPixelsY(5500));
}

void frmWDHeader::setTransClass(const QString& c)
{
    // isWithdrawal compares exactly, so "wd" has to become "WD" here to count as a withdrawal.
    TransClass = c.toUpper();
}

bool frmWDHeader::isWithdrawal() const { return TransClass == QLatin1String("WD"); }

void frmWDHeader::Form_Load()
{
    // Cleared before the load because LoadList filters by this text.
    txtSearch->clear();
    PrepareGrid();
    try {
        LoadList();
    } catch (const std::exception& e) {
        // The failure is shown and not passed on, so the window still opens; when the query itself
        // fails, the grid keeps the blank row from PrepareGrid.
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
    }
    setCaption(isWithdrawal() ? QStringLiteral("Stock Withdrawals") : QStringLiteral("Return Issued Items to Stocks"));
}

void frmWDHeader::PrepareGrid()
{
    gridWD->Clear();
    gridWD->setColumns(listColumns());
    // The heading row plus one blank data row.
    gridWD->setRows(2);
}

void frmWDHeader::LoadList()
{
    const db::Recordset rs = stock::loadList(*gConn, TransClass, txtSearch->text(), chkShowCancelled->isChecked(),
                                             chkShowPosted->isChecked());
    gridWD->setRecordset(rs, listColumns());
    // An empty result still gets a blank data row, so that row 1 exists for the selection below.
    if (gridWD->Rows() < 2)
        gridWD->setRows(2);
    gridWD->setRow(1);
}

QString frmWDHeader::selectedNumber() const
{
    const int r = gridWD->Row();
    // Row 0 is the heading, so it yields no number. The blank row of an empty list gives empty
    // text, so callers test with isEmpty.
    return r >= 1 ? gridWD->TextMatrix(r, 1).trimmed() : QString();
}

bool frmWDHeader::EditCheck(const QString& number)
{
    // An empty status means the document is still open. Any other status stops the edit and is put
    // into the message, as in "already POSTED."
    const QString status = stock::closedStatus(*gConn, TransClass, number);
    if (status.isEmpty())
        return true;
    ui::MsgBox(QStringLiteral("Unable to edit this transaction because its already ") + status + QStringLiteral("."),
               ui::vbCritical, caption());
    return false;
}

void frmWDHeader::openEntry(const QString& trans, const QString& number)
{
    // The fields are set on the shared instance before showModal because the entry window expects
    // them from its opener. A null number, as NEW passes, leaves TransNum untouched.
    frmWDDetail& d = frmWDDetail::instance();
    d.Trans = trans.toUpper();
    d.TransClass = TransClass;
    if (!number.isNull())
        d.TransNum = number.toUpper();
    d.showModal();
}

// Posting and cancelling share one path: confirm, take the selected number, then change the
// document in a transaction. The stock call returns an empty string when it did the work,
// otherwise the reason it refused.
void frmWDHeader::markSelected(bool post)
{
    const QString verb = post ? QStringLiteral("post") : QStringLiteral("cancel");
    if (ui::MsgBox(QStringLiteral("Are ou sure you want to %1 this Transaction").arg(verb), ui::vbYesNo | ui::vbCritical,
                   caption()) != ui::vbYes)
        return;
    const QString number = selectedNumber();
    if (number.isEmpty())
        return;
    QString refused;
    try {
        // Local to the try block, so on an exception it is destroyed before the handler opens its
        // message box.
        db::Transaction t(*gConn);
        refused = post ? stock::postDocument(*gConn, TransClass, number)
                       : stock::cancelDocument(*gConn, TransClass, number, gEmployeeCode, vb::CDate(gServerDate2));
        // The check passed to commit is true only when nothing was refused and the stored status
        // is the wanted one, POSTED for a post and CANCELLED for a cancel. It reads through the
        // connection it is handed, not through gConn.
        t.commit([&](db::Connection& c) {
            return refused.isEmpty()
                && stock::closedStatus(c, TransClass, number) == (post ? QStringLiteral("POSTED") : QStringLiteral("CANCELLED"));
        });
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
        return;
    }
    // Reported after the transaction object is gone, so it is not held open while the user reads
    // the box. MISSING is no document status and needs its own sentence; other reasons fit after
    // "already".
    if (refused == QLatin1String("MISSING"))
        ui::MsgBox(QStringLiteral("Unable to %1 this transaction because it no longer exists.").arg(verb), ui::vbCritical, caption());
    else if (!refused.isEmpty())
        ui::MsgBox(QStringLiteral("Unable to %1 this transaction because its already ").arg(verb) + refused + QStringLiteral("."),
                   ui::vbCritical, caption());
}

void frmWDHeader::Toolbar1_ButtonClick(const QString& key)
{
    // Handled first and left at once, so closing does not run the list query again.
    if (key == QLatin1String("CLOSE")) {
        Unload();
        return;
    }
    try {
        // A key without a branch here, such as REFRESH, goes straight to the reload below.
        if (key == QLatin1String("NEW")) {
            openEntry(QStringLiteral("NEW"), QString());
        } else if (key == QLatin1String("EDIT")) {
            const QString number = selectedNumber();
            if (EditCheck(number))
                openEntry(QStringLiteral("EDIT"), number);
        } else if (key == QLatin1String("CANCEL")) {
            markSelected(false);
        } else if (key == QLatin1String("POST")) {
            markSelected(true);
        }
        // Every button ends with a fresh list.
        txtSearch->clear();
        // Emptied before the query, so a failing load does not leave outdated rows on show. The
        // search text is gone by now, but the two check boxes keep their state and still filter.
        PrepareGrid();
        LoadList();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
    }
}
