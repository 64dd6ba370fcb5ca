#include "stock/stock_windows.h"

#include "foundation/openers.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/vb.h"


namespace stock {

bool mayOpenStockWindow(const QString& what) { return openers::mayOpen(QStringLiteral("5"), what); }

QString mdyCell(const db::Field& f)
{
    const QDate d = f.toDate();
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : f.text();
}

QString amountCell(const db::Field& f)
{
    return f.isNull() ? QString() : ui::moneyText(f.toCurrency());
}

QString plainNumber(const db::Currency& c) { return c.toPlainString(); }

} // namespace stock
