/*
 * Checks access before a stock document window opens, and formats amounts as cell text, with NULL
 * shown as an empty cell.
 */
#include "stock/stock_windows.h"

#include "foundation/openers.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"


namespace stock {

bool mayOpenStockWindow(const QString& what) { return openers::mayOpen(QStringLiteral("5"), what); }

QString amountCell(const db::Field& f)
{
    return f.isNull() ? QString() : ui::moneyText(f.toCurrency());
}

QString plainNumber(const db::Currency& c) { return c.toPlainString(); }

} // namespace stock
