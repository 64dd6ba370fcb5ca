#pragma once
// The materials list of the count sheet and the materials manager, and the
// save of their counts.
#include "db/connection.h"

#include <QList>
#include <QString>
#include <QVector>
#include <optional>

namespace controls {
class FlexGrid;
struct GridColumn;
} // namespace controls

namespace stock {

// The five columns of both materials lists.
const QList<controls::GridColumn>& materialsColumns();

// The materials items (ItemType '2') whose name or code begins with the
// trimmed filter, with on-hand and unit cost (NULL as 0), in server order.
db::Recordset loadMaterials(db::Connection& conn, const QString& filter);

// Fills a list from loadMaterials' rows (one empty data row when there is
// none) and colours each row by its On Hand.
void fillMaterialsList(controls::FlexGrid& grid, const db::Recordset& rs);
// The stock-level colour of a row's On Hand text (no colour when it is not a number).
void colourByOnHand(controls::FlexGrid& grid, int row);

// The whole number of a shown count (digit grouping in threes), halves to
// the even number. Empty when the text is not a number.
std::optional<qint64> wholeCount(const QString& text);

// One row of a count: the item, and the counted quantity, or none for a row
// the user did not count (its count is the quantity on hand at the save).
struct CountLine {
    QString itemId;
    QString countText;
    bool counted = true;
    std::optional<qint64> count{}; // filled by checkCounts
};

// Checks every line before anything is written: a row without item is
// dropped; an empty count, a non-number or a count beyond 32 bits, or an item
// not in the item master, gives the message naming the item.
std::optional<QString> checkCounts(db::Connection& conn, QVector<CountLine>& lines);

// The stock-card row a count wrote last (record number 0: none).
struct WrittenCount {
    qint64 recordNumber = 0;
    QString itemId;
};
// Writes one count row per line and sets each item's on-hand, in item-code
// order, in the caller's transaction. withPreviousCount: the count sheet
// records the on-hand a count replaces. Returns the last row written.
WrittenCount saveCounts(db::Connection& conn, const QVector<CountLine>& lines, const QString& userId, bool withPreviousCount);
// Whether that count is saved (its last row on the stock card): the look-up
// of a save whose COMMIT lost its answer.
bool countSaved(db::Connection& conn, const WrittenCount& last);

} // namespace stock
