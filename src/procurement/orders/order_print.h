#pragma once
#include <QString>

namespace orders {

// Prints the order "PO.rpt" with its six values (address, company, contact,
// reviewed by, approved by, order number): through the outside viewer with
// program setting "30", otherwise in the report window "Purchase Order".
void PrintPurchaseOrder(const QString& number);

} // namespace orders
