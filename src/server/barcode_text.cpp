/*
 * Builds the text of a property's barcode from client name, property number, acquisition date and
 * department. One client has its own longer form, the only one that needs a valid date.
 */
#include "server/barcode_text.h"

#include "ui/vb.h"

QString ZeroPadded(const QString& text, const QString& zeros)
{
    return vb::IsNumeric(text) ? vb::Format(text, zeros) : text;
}

QString PropertyBarcodeText(const QString& clientName, const QString& propertyNumber, const QString& dateAcquired,
                            const QString& departmentID)
{
    if (clientName != QLatin1String("WQS"))
        return clientName + propertyNumber.trimmed();
    const QDate acquired = vb::CDate(dateAcquired);
    if (!acquired.isValid())
        throw vb::VbError(vb::errTypeMismatch, QStringLiteral("Type mismatch"));
    // Property "A-000123" acquired 7 March 2024 in department "12" gives "WQS" "00123" "3" "7"
    // "24" "0012", joined as WQS0012337240012.
    return clientName + propertyNumber.right(5) + QString::number(acquired.month()) + QString::number(acquired.day()) +
           QString::number(acquired.year()).right(2) + ZeroPadded(departmentID.trimmed(), QStringLiteral("0000"));
}

QString PropertyBarcodeTextOf(const QString& clientName, const QString& propertyNumber, const QDate& acquired,
                              const QString& departmentID)
{
    try {
        return PropertyBarcodeText(clientName, propertyNumber, vb::MdyText(acquired), departmentID);
    } catch (const std::exception&) {
        // The error becomes an empty text, so callers test for that instead of catching.
        return QString();
    }
}
