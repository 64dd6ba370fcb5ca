/*
 * Builds the controls the materials windows share and runs their count save. A window calls
 * makeMaterialsParts first, since makeMaterialsGrid puts the list inside the frame made there, and
 * layMaterialsWindow last, once Toolbar1 has been set as well. The save runs apart from the
 * controls: it checks the lines, writes them in one transaction and reports refusals and failures
 * itself, so the caller acts only on the result.
 */
#include "stock/materials_window.h"

#include "controls/flexgrid.h"
#include "db/connection.h"
#include "foundation/globals.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace stock {

void MaterialsList::makeMaterialsParts(QWidget* window, const QString& heading)
{
    RA_NAMED(mnuRep, QMenu, window)->setTitle(QStringLiteral("Reports"));
    mnuMatCountsheet = mnuRep->addAction(QStringLiteral("Materials Countsheet"));
    mnuMatCountsheet->setObjectName(QStringLiteral("mnuMatCountsheet"));

    RA_NAMED(Label34, QLabel, window)->setText(heading);
    QFont font = Label34->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 4);
    Label34->setFont(font);

    RA_NAMED(txtItemCode, QLineEdit, window);
    RA_NAMED(fraList, QGroupBox, window)->setTitle(QStringLiteral("Asset List"));
}

void MaterialsList::makeMaterialsGrid()
{
    RA_NAMED(grid, controls::FlexGrid, fraList);
    grid->setToolTip(QStringLiteral("Double - click to view details"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Toolbar1 must already be set and hold its buttons, because its size hint goes into the window's
// width. With a hint of 700 pixels the bar needs 700 + 6 + 6 = 712, so a widthTwips worth 640
// pixels still gives a window 712 wide.
void MaterialsList::layMaterialsWindow(QWidget* window, int widthTwips)
{
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Item / Item ID:"), window));
    filter->addWidget(txtItemCode, 1);
    auto* lay = new QVBoxLayout(window);
    lay->setContentsMargins(6, 0, 6, 6);
    lay->addWidget(Toolbar1);
    lay->addWidget(Label34);
    lay->addLayout(filter);
    lay->addWidget(fraList, 1);
    lay->addWidget(makeLegend(window));
    // Wide enough for every tool-bar button: none is left in the bar's overflow.
    const QMargins m = lay->contentsMargins();
    const int width = std::max(ui::twipsToPixelsX(widthTwips), Toolbar1->sizeHint().width() + m.left() + m.right());
    window->resize(width, ui::twipsToPixelsY(7200));
}

void clearMaterialsList(controls::FlexGrid& g)
{
    g.Clear();
    g.setColumns(materialsColumns());
    // The row count includes the heading row, so 2 leaves one blank row below it.
    g.setRows(2);
}

int wholeOnHand(const QString& text)
{
    // The range is tested on the 64-bit value before it is narrowed: 3000000000 fits a qint64 but
    // not an int, and gives 0 instead of a wrapped number.
    const std::optional<qint64> n = wholeCount(text);
    return n && *n >= INT32_MIN && *n <= INT32_MAX ? int(*n) : 0;
}

QWidget* makeLegend(QWidget* parent)
{
    auto* legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("Legend"));
    auto* lay = new QHBoxLayout(legend);
    lay->setContentsMargins(0, 0, 0, 0);
    const struct { const char* text; const char* colour; } boxes[] = {
        { "Zero Stocks", "rgb(192,192,255)" },
        { "Below Zero Stocks", "rgb(255,128,128)" },
        { "Above Zero Stocks", "rgb(255,255,255)" },
    };
    for (const auto& b : boxes) {
        auto* box = new QLabel(legend);
        box->setFixedSize(16, 16);
        box->setFrameShape(QFrame::Box);
        box->setStyleSheet(QStringLiteral("background-color: %1;").arg(QLatin1String(b.colour)));
        lay->addWidget(box);
        lay->addWidget(new QLabel(QLatin1String(b.text), legend));
        lay->addSpacing(12);
    }
    // The stretch takes up the spare width, which keeps the boxes together at the left.
    lay->addStretch(1);
    return legend;
}

QToolBar* makeToolbar(QWidget* parent, const QList<QPair<QString, QString>>& keysAndCaptions)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const auto& [key, caption] : keysAndCaptions) {
        QAction* a = bar->addAction(caption);
        a->setObjectName(key);
        a->setData(key);
    }
    return bar;
}

// The lines come in by value, so whatever the checks do to them stays out of the caller's list.
// Override cursors stack in Qt, so each way out restores the wait cursor exactly once, and does so
// before a message box opens.
bool runCountSave(QVector<CountLine> lines, bool withPreviousCount)
{
    db::Connection& conn = *gConn;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        if (const std::optional<QString> refused = checkCounts(conn, lines)) {
            QApplication::restoreOverrideCursor();
            ui::MsgBox(*refused, ui::vbExclamation);
            return false;
        }
        // Tested after the checks, on the list as they leave it. This way out shows no message.
        if (lines.isEmpty()) {
            QApplication::restoreOverrideCursor();
            return false;
        }
        db::Transaction t(conn);
        const WrittenCount last = saveCounts(conn, lines, gEmployeeCode, withPreviousCount);
        // The commit gets a look-up that tells from the last written count whether the save is in
        // the database.
        t.commit([&last](db::Connection& c) { return countSaved(c, last); });
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        ui::showFailure(e, QStringLiteral("The count was not saved: %1"), ui::vbCritical);
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

} // namespace stock
