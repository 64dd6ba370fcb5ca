#include "stock/stock_windows.h"

#include "foundation/clsUserAccess.h"
#include "foundation/globals.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/vb.h"


namespace stock {

bool mayOpenStockWindow(const QString& what)
{
    bool allowed = false;
    try {
        clsUserAccess access;
        access.LoadSettings(gEmployeeCode.trimmed());
        allowed = access.CanAccess(QStringLiteral("5"));
    } catch (const std::exception&) {
        allowed = false;
    }
    if (!allowed)
        ui::MsgBox(QStringLiteral("You have no access to the %1.").arg(what), ui::vbExclamation);
    return allowed;
}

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
