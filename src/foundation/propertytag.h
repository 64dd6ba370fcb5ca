#pragma once
// Where the lines of a property tag go, in twips from the printable area's
// top-left corner.
#include <QDate>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <cstdint>

struct ReportOutput;

struct PropertyTagLine {
    int x = 0;
    int y = 0;
    QString text;
};

struct PropertyTagLayout {
    int step = 0;                 // the line step
    QList<PropertyTagLine> lines; // the company name, the six asset lines, the code line
    QRect picture;                // the barcode picture's box
    PropertyTagLine stamp;        // the log-on date and time, one point smaller
};

// The font of the tag's last line, the log-on date and time: one point
// smaller than the lines' font, italic when bold was asked, never bold.
QFont propertyTagStampFont(const QFont& lineFont, bool bold);

// The step is 200 twips, and 20 more for each point of font size above 7.
// Positions are whole twips in 32 bits, so that no size or margin overflows.
PropertyTagLayout propertyTagLayout(const QString& company, const QString& propName, const QString& major,
                                    const QString& datePurchased, const QString& supplier, const QString& deptName,
                                    const QString& location, const QString& code, const QString& stamp,
                                    std::int16_t fontSize, std::int16_t marginLeft, int controlHeightTwips);

// The text a property tag's barcode carries, for the client abbreviation
// `clientName`: the client name followed by the trimmed property number; for
// the client "WQS" the client name, the last five characters of the property
// number, the month and the day of the acquisition date without leading
// zeros, the last two digits of its year and the trimmed department ID
// formatted "0000" (a numeric ID padded with zeros, any other text as it is).
// The date is the month-first text of the acquisition date box; for "WQS" a
// date that is empty or no date throws vb::VbError ("Type mismatch").
QString PropertyBarcodeText(const QString& clientName, const QString& propertyNumber, const QString& dateAcquired,
                            const QString& departmentID);
// One asset's line on the tag report "PrintPropertyNumber.rpt".
struct PropertyTagValues {
    QString itemId, propertyNumber, itemName, departmentName, major, dateAcquired, location, supplier, departmentId,
        serial;
};
// Puts out one asset's tag report, its fourteen values with the barcode text
// of the client's rule, as `how` says; nothing when the program settings do
// not print property tags. Logs "Printed Tag item:number" once the tag is
// printed (or saved to print elsewhere). A failure (a date the barcode
// needs that is no date, a report that does not load) is reported here.
void PrintPropertyTagReport(const PropertyTagValues& tag, const ReportOutput& how);

// The same text for a stored asset, from its acquisition date as stored:
// empty where the client's text needs a date the asset does not have.
QString StoredPropertyBarcodeText(const QString& clientName, const QString& propertyNumber, const QDate& dateAcquired,
                                  const QString& departmentID);

// A text formatted with a pattern of zeros ("0000"): a number padded with
// leading zeros to the pattern's length, any other text unchanged.
QString ZeroPadded(const QString& text, const QString& zeros);
