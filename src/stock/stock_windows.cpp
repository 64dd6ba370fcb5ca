#include "stock/stock_windows.h"

#include "foundation/clsUserAccess.h"
#include "foundation/globals.h"
#include "ui/msgbox.h"
#include "ui/vb.h"

#include <QLocale>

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
    return f.isNull() ? QString() : vb::FormatNumber(f.toCurrency().toDouble(), 2);
}

QString plainNumber(const db::Currency& c)
{
    QString s = c.toString(4);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s;
}

std::optional<double> cellNumber(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    double v = QLocale().toDouble(t, &ok);
    if (!ok) {
        t.remove(QLocale().groupSeparator());
        v = QLocale().toDouble(t, &ok);
    }
    if (!ok)
        v = QLocale::c().toDouble(text.trimmed().remove(QLatin1Char(',')), &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace stock
