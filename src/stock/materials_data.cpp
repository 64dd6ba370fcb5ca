/*
 * Reads the materials items for a list, colours the rows by stock level and turns typed counts
 * into stock-card rows. A save goes through checkCounts, which tidies the lines and fills in their
 * numbers, and then saveCounts, which builds one movement per line and posts them together. Its
 * result identifies the last row and is what countSaved looks up. No transaction is opened here;
 * the caller has to hold one around the save.
 */
#include "stock/materials_data.h"

#include "ui/numbers.h"

#include "controls/flexgrid.h"
#include "controls/flexgrid_model.h"
#include "db/currency.h"
#include "server/stockcard.h"

#include <QColor>
#include <QLocale>
#include <QSet>
#include <algorithm>

namespace stock {

namespace {
// Pale blue for nothing on hand, white for stock, light red for a negative quantity.
const QColor kZero(192, 192, 255);
const QColor kAbove(255, 255, 255);
const QColor kBelow(255, 128, 128);
} // namespace

const QList<controls::GridColumn>& materialsColumns()
{
    // colourByOnHand reads On Hand by its position, column 3, so a column put before it has to be
    // matched there.
    static const QList<controls::GridColumn> columns = {
        { {}, {}, 100 },
        { QStringLiteral("ItemCode"), QStringLiteral("Item ID"), 1000 },
        { QStringLiteral("item"), QStringLiteral("Item"), 3500 },
        { QStringLiteral("onhand"), QStringLiteral("On Hand"), 1000 },
        { QStringLiteral("UnitCost"), QStringLiteral("Unit Cost"), 1500 },
    };
    return columns;
}

db::Recordset loadMaterials(db::Connection& conn, const QString& filter)
{
    // One pattern serves both the name and the code, so it is bound twice below.
    const QString pattern = db::Dialect::likePattern(filter.trimmed(), false, true);
    return conn.query(QStringLiteral("SELECT ItemCode, item, COALESCE(onhand, 0) AS onhand, "
                                     "COALESCE(UnitCost, 0) AS UnitCost FROM RidovAdedu..tbFAMaster "
                                     "WHERE ItemType = '2' AND (") +
                          conn.dialect().likeCI(QStringLiteral("item")) + QStringLiteral(" OR ") +
                          conn.dialect().likeCI(QStringLiteral("ItemCode")) + QStringLiteral(")"),
                      { pattern, pattern });
}

void colourByOnHand(controls::FlexGrid& grid, int row)
{
    const QString text = grid.TextMatrix(row, 3).trimmed();
    // The blank row of an empty list ends here and stays uncoloured.
    if (text.isEmpty())
        return;
    db::Currency value;
    try {
        value = db::Currency::parse(text);
    } catch (const std::exception&) {
        return;
    }
    // Only the sign counts: 5 gives white, 0 pale blue and -5 light red.
    const QColor& c = value.raw() == 0 ? kZero : value.raw() > 0 ? kAbove : kBelow;
    // Row 0 is the heading row, the model's data start at grid row 1.
    for (int col = 1; col < grid.Cols(); ++col)
        grid.gridModel()->setBackground(row - 1, col, c);
}

void fillMaterialsList(controls::FlexGrid& grid, const db::Recordset& rs)
{
    grid.setRecordset(rs, materialsColumns());
    // Keeps one data row under the heading when the query found nothing.
    if (grid.Rows() < 2)
        grid.setRows(2);
    for (int r = 1; r < grid.Rows(); ++r)
        colourByOnHand(grid, r);
}

std::optional<qint64> wholeCount(const QString& input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    try {
        // Rounding is left to parse, with 0 decimals, so wholePart has no fraction to cut off: 2.5
        // gives 2 and 3.5 gives 4.
        return db::Currency::parse(text, 0).wholePart();
    } catch (const db::AmountError& e) {
        // A number too large to parse is still a number. It comes back as one above the largest
        // quantity, so a caller's range check can refuse it, while text that is no number gives an
        // empty result.
        if (e.kind() == db::AmountError::OutOfRange)
            return stockcard::kMaxQuantity + 1;
        return std::nullopt;
    }
}

std::optional<QString> checkCounts(db::Connection& conn, QVector<CountLine>& lines)
{
    // Works on the caller's own vector: the remaining lines keep their order, but their indexes
    // may shift.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const CountLine& l) { return l.itemId.trimmed().isEmpty(); }),
                lines.end());
    for (CountLine& l : lines) {
        l.itemId = l.itemId.trimmed();
        // An uncounted line keeps its count empty and skips the text checks, yet its item is still
        // looked up below.
        if (!l.counted)
            continue;
        if (l.countText.trimmed().isEmpty())
            return QStringLiteral("Please enter the count of item %1.").arg(l.itemId);
        // A count is a whole number of units, never negative.
        const ui::NumberReading count = ui::readNumber(l.countText, ui::quantityRule());
        if (!count.value)
            return ui::refusalText(l.countText, QStringLiteral("count of item %1").arg(l.itemId), ui::quantityRule());
        l.count = count.value->wholePart();
    }
    if (lines.isEmpty())
        return std::nullopt;
    // All codes are read in one query, however many lines there are. The look-up in the set is
    // exact, which is why the item IDs were trimmed above.
    QSet<QString> known;
    for (db::Recordset rs = conn.query(QStringLiteral("SELECT ItemCode FROM RidovAdedu..tbFAMaster WHERE ItemType = '2'"));
         !rs.eof(); rs.moveNext())
        known.insert(rs.field(0).text());
    for (const CountLine& l : lines)
        if (!known.contains(l.itemId))
            return QStringLiteral("Item %1 is no longer in the item master.").arg(l.itemId);
    return std::nullopt;
}

WrittenCount saveCounts(db::Connection& conn, const QVector<CountLine>& lines, const QString& userId, bool withPreviousCount)
{
    // Pointers are sorted instead of the lines, so the caller's order stays as it was. They hold
    // only while lines is unchanged. Two lines for the same item keep their given order, as the
    // sort is stable.
    QVector<const CountLine*> order;
    order.reserve(lines.size());
    for (const CountLine& l : lines)
        order.push_back(&l);
    // Items in item-code order, so two saves never wait on each other in a circle.
    std::stable_sort(order.begin(), order.end(), [](const CountLine* a, const CountLine* b) { return a->itemId < b->itemId; });
    // Taken once from the server, so all rows of a save carry the same date even if it runs past
    // midnight.
    const QDate today = conn.serverNow().date();
    QVector<stockcard::Movement> counts;
    counts.reserve(order.size());
    for (const CountLine* l : order) {
        stockcard::Movement m;
        m.transClass = QStringLiteral("ADJ");
        m.transType = QStringLiteral("ADJ");
        m.itemId = l->itemId;
        // Left unset for an uncounted line, which then stands for the quantity on hand at the
        // save.
        if (l->counted)
            m.quantity = l->count;
        m.transDate = today;
        m.costFromItem = true;
        m.recordPreviousCount = withPreviousCount;
        for (const char* c : { "TransNum", "PropNum", "DeptID", "EmpID", "SupplierID" })
            m.columns.insert(QLatin1String(c), QStringLiteral(""));
        m.columns.insert(QStringLiteral("UserID"), userId.trimmed());
        counts << m;
    }
    const QVector<stockcard::Posted> posted = stockcard::postCounts(conn, counts);
    // Without lines there is no last row to name; the default result has record number 0, which
    // countSaved reports as not saved.
    if (posted.isEmpty())
        return {};
    // Pairs the last posted row with the last movement, so postCounts has to return its rows in
    // the order it was given.
    return { posted.last().recordNumber, counts.last().itemId.trimmed() };
}

bool countSaved(db::Connection& conn, const WrittenCount& last)
{
    // Record number 0 gives false without running the query.
    return last.recordNumber > 0
        && conn.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFAStockCard WHERE TRIM(RecordNumber) = ? AND TRIM(ItemID) = ? "
                                      "AND TransClass = 'ADJ'"),
                       { QString::number(last.recordNumber), last.itemId })
                   .toInt() > 0;
}

} // namespace stock
