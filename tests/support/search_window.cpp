/*
 * Reads a grid as text and drives it with synthetic mouse and key events that pass through the
 * widgets' own handlers. Grid row 0 holds the headings and data starts at row 1, and the row
 * numbers taken here follow that count. answerNextPick acts later than the rest: it registers a
 * handler and returns, so it is called before the search window opens.
 */
#include "support/search_window.h"
#include "support/widgets.h"

#include "lookups/frmSearch_One.h"
#include "ui/seam.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTest>

namespace testsupport {

QStringList gridRows(const controls::FlexGrid* grid, int from)
{
    QStringList out;
    for (int r = 1; r < grid->Rows(); ++r) {
        QStringList cells;
        for (int c = from; c < grid->Cols(); ++c)
            cells << grid->TextMatrix(r, c);
        out << cells.join('|');
    }
    return out;
}

QStringList gridHeadings(const controls::FlexGrid* grid, int from)
{
    QStringList out;
    for (int c = from; c < grid->Cols(); ++c)
        out << grid->TextMatrix(0, c);
    return out;
}

void clickHeading(controls::FlexGrid* grid, int column)
{
    QHeaderView* h = grid->horizontalHeader();
    // The viewport position allows for sideways scrolling: a section shown from x 120 and 80 wide
    // is clicked at x 160.
    const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

static QPoint cellCentre(controls::FlexGrid* grid, int row, int column)
{
    // The model has no heading row, so grid row 1 is model row 0.
    const QRect rect = grid->visualRect(grid->model()->index(row - 1, column));
    return rect.center();
}

void doubleClickRow(controls::FlexGrid* grid, int row, int column)
{
    const QPoint at = cellCentre(grid, row, column);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void clickRow(controls::FlexGrid* grid, int row, int column)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(grid, row, column));
}

void answerNextPick(const QString& value, int column)
{
    // Value and column are copied into the handler, which runs after this call has returned.
    ui::seam::onModal(QStringLiteral("frmSearch_One"), [value, column](QWidget* w) {
        auto* f = static_cast<frmSearch_One*>(w);
        // Only a null value cancels; an empty one is searched for like other text.
        if (value.isNull()) {
            testsupport::clickAtCentre(f->cmdCancel);
            return;
        }
        for (int r = 1; r < f->grdDispWindow->Rows(); ++r)
            if (f->grdDispWindow->TextMatrix(r, column) == value) {
                f->grdDispWindow->setRow(r);
                QTest::keyClick(f->grdDispWindow, Qt::Key_Return);
                return;
            }
        ADD_FAILURE() << "no row " << value.toStdString();
    });
}

} // namespace testsupport
