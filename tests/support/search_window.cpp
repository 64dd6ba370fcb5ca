#include "support/search_window.h"

#include <QHeaderView>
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
    const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

static QPoint cellCentre(controls::FlexGrid* grid, int row, int column)
{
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

} // namespace testsupport
