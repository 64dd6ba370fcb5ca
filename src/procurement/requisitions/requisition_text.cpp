/*
 * Number rules and cell arithmetic for requisitions, built on the ui number helpers so that limits
 * and parsing agree with theirs.
 */
#include "procurement/requisitions/requisition_text.h"

#include "controls/flexgrid.h"

namespace requisitions {

ui::NumberRule quantityRule() { return ui::quantityRule(); }
ui::NumberRule unitCostRule() { return ui::costRule(); }

ui::NumberRule requestQuantityRule()
{
    ui::NumberRule r = ui::fractionRule(1);
    r.maximum = ui::quantityRule().maximum;
    r.noun = QStringLiteral("a quantity");
    return r;
}

QString plainNumber(const QString& text)
{
    return ui::shownNumber(text).toPlainString();
}

db::Currency gridTotal(const controls::FlexGrid* grid, int unitCostColumn, int quantityColumn)
{
    // Row 0 is the heading: the loop starts at 1, and a grid of one row adds nothing.
    db::Currency total;
    for (int r = 1; r <= grid->Rows() - 1; ++r)
        total += ui::shownNumber(grid->TextMatrix(r, unitCostColumn)) * ui::shownNumber(grid->TextMatrix(r, quantityColumn));
    return total;
}

} // namespace requisitions
