#pragma once
// What the withdrawal, purchase-return and stock-transfer-request windows
// share: the access check of their openers and the texts of their cells.
#include "db/currency.h"
#include "db/recordset.h"

#include <QString>
#include <optional>

namespace stock {

// Access code "5" opens the stock document windows; without it (or when the
// rights cannot be read) the user is told so, naming the window, and nothing
// opens.
bool mayOpenStockWindow(const QString& what);

// Cell text: an amount in the regional number format with two decimals (a
// date's is controls::mdyCellOrText).
QString amountCell(const db::Field& f);

// An amount as plain number text, without trailing zeros ("2.5", "3").
QString plainNumber(const db::Currency& c);

} // namespace stock
