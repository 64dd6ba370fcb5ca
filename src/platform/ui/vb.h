#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <stdexcept>

// The conversions and formats of the desktop runtime the program's rules are
// written in: 16-bit integers that overflow, Val, proper case, Format.
namespace vb {

// A runtime error with its number and description, as Err reports it.
class VbError : public std::runtime_error {
public:
    VbError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}
    int number() const { return m_number; }
    const QString& description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

inline constexpr int errOverflow = 6;
inline constexpr int errTypeMismatch = 13;

// CInt / CLng: numbers and numeric text, rounded half to even; errors on
// overflow or text that is not a number. Empty text is a type mismatch.
std::int16_t CInt(const QVariant& v);
std::int32_t CLng(const QVariant& v);
double CDbl(const QVariant& v);
bool CBool(const QVariant& v);
// Val: the leading number of a text, 0 when there is none.
double Val(const QString& s);
bool IsNumeric(const QVariant& v);
// Dates typed or stored as text: "mm/dd/yyyy", "mm/dd/yy", ISO; invalid when not a date.
QDate CDate(const QString& s);
bool IsDate(const QString& s);

// The program's own date text, "mm/dd/yyyy" (Format(d, "mm/dd/yyyy")); empty
// for no date.
QString MdyText(const QDate& d);
// The date of a text in exactly that form (blanks around it allowed);
// invalid for any other text.
QDate MdyDate(const QString& s);

// StrConv(s, vbProperCase): first letter of each word upper case, the rest lower.
QString ProperCase(const QString& s);

// Format(value, pattern) for the patterns the program uses: dates ("mm/dd/yyyy",
// "mm/dd/yy", "yyyy", "mmmm dd, yyyy", "hh:mm:ss", "General Date", "Short Date",
// "Long Date"), numbers ("#,##0.00", "0.00", "000000", "#,##0", "Standard",
// "Currency", "Fixed") and text ("@", ">", "<").
QString Format(const QVariant& value, const QString& pattern = {});
QString FormatNumber(double value, int decimals, bool grouping = true);

// The general date-and-time text of a value ("12/21/2026 10:15:00 AM"), as a
// date converted to text shows it.
QString GeneralDate(const QDateTime& dt);

} // namespace vb
