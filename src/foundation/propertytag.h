#pragma once
// Where the lines of a property tag go, in twips from the printable area's
// top-left corner.
#include "server/barcode_text.h"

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

// One asset's line on the tag report "PrintPropertyNumber.rpt".
struct PropertyTagValues {
    QString itemId, propertyNumber, itemName, departmentName, major, dateAcquired, location, supplier, departmentId,
        serial;
};
// Puts out one asset's tag report "PrintPropertyNumber.rpt", its fourteen
// values with the barcode text of the client's rule, as `how` says (printed
// directly, on a computer without a printer offered as a PDF file). Logs
// "Printed Tag item:number" once the tag is printed or saved to print
// elsewhere, and is true then. A failure (a date the barcode needs that is
// no date, a report that does not load) is reported here.
bool OutputPropertyTag(const PropertyTagValues& tag, const ReportOutput& how);
// The same, but nothing when the program settings do not print property tags.
bool PrintPropertyTagReport(const PropertyTagValues& tag, const ReportOutput& how);
