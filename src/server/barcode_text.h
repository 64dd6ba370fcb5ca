#pragma once
// The text a property tag's barcode carries: one definition for the tags the
// program prints and the server procedures that find an asset by its tag.
#include <QDate>
#include <QString>

// The text for the client abbreviation `clientName`: the client name followed
// by the trimmed property number; for the client "WQS" the client name, the
// last five characters of the property number, the month and the day of the
// acquisition date without leading zeros, the last two digits of its year and
// the trimmed department ID formatted "0000" (a numeric ID padded with zeros,
// any other text as it is). The date is the month-first text of the
// acquisition date box; for "WQS" a date that is empty or no date throws
// vb::VbError ("Type mismatch").
QString PropertyBarcodeText(const QString& clientName, const QString& propertyNumber, const QString& dateAcquired,
                            const QString& departmentID);
// The same for a stored asset; empty where the client's text needs a date
// the asset does not have.
QString PropertyBarcodeTextOf(const QString& clientName, const QString& propertyNumber, const QDate& acquired,
                              const QString& departmentID);

// A text formatted with a pattern of zeros ("0000"): a number padded with
// leading zeros to the pattern's length, any other text unchanged.
QString ZeroPadded(const QString& text, const QString& zeros);
