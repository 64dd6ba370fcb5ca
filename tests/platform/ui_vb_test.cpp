/*
 * Pins down how the vb functions convert and format values, edge cases included. Most tests
 * compare with literal results. Two of them compare with Qt instead: masked dates with QDate's own
 * pattern reading, and amounts with the text QLocale writes.
 */
#include "ui/vb.h"

#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

TEST(VbConversions, SixteenBitIntegersOverflowInsteadOfWrapping)
{
    // The two ends of the 16-bit range; blanks around the number are ignored.
    EXPECT_EQ(vb::CInt(QVariant("32767")), 32767);
    EXPECT_EQ(vb::CInt(QVariant(" -32768 ")), -32768);
    EXPECT_EQ(vb::CInt(QVariant(2.5)), 2);   // half to even
    EXPECT_EQ(vb::CInt(QVariant(3.5)), 4);
    try {
        vb::CInt(QVariant("32768"));
        // Reached only when nothing was thrown; FAIL() also leaves the test.
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::errOverflow);
        EXPECT_EQ(e.description(), "Overflow");
    }
    // Empty or partly numeric text is an error here, whereas Val below reads what it can and gives
    // 0 for none.
    EXPECT_THROW(vb::CInt(QVariant("")), vb::VbError);
    EXPECT_THROW(vb::CInt(QVariant("12x")), vb::VbError);
    EXPECT_EQ(vb::CLng(QVariant("2147483647")), 2147483647);
    EXPECT_THROW(vb::CLng(QVariant("2147483648")), vb::VbError);
}

TEST(VbConversions, ValReadsTheLeadingNumber)
{
    EXPECT_EQ(vb::Val("12abc"), 12);
    // Blanks inside the number are skipped too, so the two digits join to 12.
    EXPECT_EQ(vb::Val(" 1 2 "), 12);
    EXPECT_EQ(vb::Val("abc"), 0);
    // The exponent belongs to the number: -3.5e1 is -35, and reading stops at the x.
    EXPECT_DOUBLE_EQ(vb::Val("-3.5e1x"), -35);
}

TEST(VbConversions, DatesInTheProgramsTextForms)
{
    EXPECT_EQ(vb::CDate("12/21/26"), QDate(2026, 12, 21));
    EXPECT_EQ(vb::CDate("12/21/2026"), QDate(2026, 12, 21));
    EXPECT_EQ(vb::CDate("1/2/1999"), QDate(1999, 1, 2));
    EXPECT_EQ(vb::CDate("2026-12-21 10:00:00"), QDate(2026, 12, 21));
    EXPECT_FALSE(vb::CDate("13/40/2026").isValid());
    EXPECT_FALSE(vb::IsDate(""));
    // The edges of the month/day/year form.
    EXPECT_EQ(vb::CDate(" 3/5/2023 "), QDate(2023, 3, 5));
    // A four-digit year is taken literally: 0999 is the year 999, with no century added.
    EXPECT_EQ(vb::CDate("03/15/0999"), QDate(999, 3, 15));
    EXPECT_EQ(vb::CDate("1/1/0001"), QDate(1, 1, 1));
    for (const char* notADate : { "2/30/2024", "003/15/2023", "3/15/02023", "0/1/2023", "3//2023", "3/15/2023x", "+3/15/2023" })
        EXPECT_FALSE(vb::CDate(notADate).isValid()) << notADate;
}

// A date box's text ("mm/dd/yyyy", perhaps padded, perhaps half typed)
// reads as the pattern reads it, whichever way it is read.
TEST(VbConversions, MaskedDatesReadAsTheirPattern)
{
    const char* typed[] = { "03/15/2023", " 12/31/1999 ", "02/29/2024", "02/29/2023", "00/10/2023", "13/01/2023",
                            "04/31/2023", "01/01/0000", "3/15/2023", "03/5/2023", "__/__/____", "03/15/20_3",
                            "1a/15/2023", "03-15-2023", "", "03/15/2023x" };
    for (const char* t : typed) {
        SCOPED_TRACE(t);
        EXPECT_EQ(vb::MdyDate(QString::fromLatin1(t)),
                  QDate::fromString(QString::fromLatin1(t).trimmed(), QStringLiteral("MM/dd/yyyy")));
    }
    // The loop would also pass if both readings were invalid for every text, so one date is
    // checked against a fixed value.
    EXPECT_EQ(vb::MdyDate("03/15/2023"), QDate(2023, 3, 15));
    // A digit of another script is left to the pattern.
    const QString arabicIndic = QString::fromUtf8("0\u0663/15/2023");
    EXPECT_EQ(vb::MdyDate(arabicIndic), QDate::fromString(arabicIndic, QStringLiteral("MM/dd/yyyy")));
}

TEST(VbFormat, PatternsThePartsUse)
{
    const QDateTime dt(QDate(2026, 3, 4), QTime(14, 5, 6));
    struct Case { QVariant v; const char* pattern; const char* expected; };
    // The same letters mean month or minute by position: mm after hh gives 05, the minutes, while
    // mm before dd gives 03, the month.
    const Case cases[] = {
        { dt, "mm/dd/yyyy", "03/04/2026" }, { dt, "mm/dd/yy", "03/04/26" }, { dt, "yyyy", "2026" },
        { dt, "mmmm dd, yyyy", "March 04, 2026" }, { dt, "hh:mm:ss", "14:05:06" }, { dt, "yyyy.MM.dd.hh.mm.ss", "2026.03.04.14.05.06" },
        { dt, "General Date", "3/4/2026 2:05:06 PM" }, { QDate(2026, 3, 4), "General Date", "3/4/2026" },
        { 1234.567, "#,##0.00", "1,234.57" }, { -1234.5, "#,##0.00", "-1,234.50" }, { 0.005, "0.00", "0.01" },
        { 42, "000000", "000042" }, { 1234567, "#,##0", "1,234,567" }, { 0, "#,##0.00", "0.00" },
        { "abc", ">", "ABC" }, { 2.5, "Standard", "2.50" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::Format(c.v, c.pattern), c.expected) << c.pattern;
    EXPECT_EQ(vb::Format(QVariant(), "mm/dd/yyyy"), "");
}

// Amounts up to four decimals are written from their rounded digits; the
// texts must be what the locale writes of the same rounded amount (halves
// away from zero, no sign on an amount that rounds to zero).
TEST(VbFormat, AmountsFromTheirDigitsReadAsTheLocaleWritesThem)
{
    // The expected text, worked out separately. The 1e-9 lifts halves that binary storage leaves
    // just short: 1.005 * 100 comes out slightly under 100.5, and with the addition it rounds to
    // 101, so 1.01.
    const auto localeText = [](double value, int decimals, bool grouping) {
        const double f = std::pow(10.0, decimals);
        double r = std::round(std::fabs(value) * f + 1e-9) / f;
        if (value < 0)
            r = -r;
        QLocale loc(QLocale::English, QLocale::UnitedStates);
        if (!grouping)
            loc.setNumberOptions(QLocale::OmitGroupSeparator);
        QString s = loc.toString(r, 'f', decimals);
        // A minus sign before nothing but zeros is dropped: -0.0049 at two decimals must read
        // 0.00.
        if (QRegularExpression(QStringLiteral("^-[0,.]*$")).match(s).hasMatch())
            s = s.mid(1);
        return s;
    };
    QList<double> values = { 0, -0.0, 0.004, 0.005, -0.005, 0.015, 1.005, 2.675, -2.675, 1234.5, -1234.5, 999.995,
                             -999.995, 1e12 + 0.125, 123456789.125, -0.0049, 99999.99, 4e13, 3.9e11, 1e-9, -1e-9,
                             0.5, -0.5, 1.5, 2.5, 12.34567, 0.00005 };
    // A fixed seed gives the same 15,000 extra values on every run, so a failure can be repeated;
    // the unsigned multiplication wraps by definition. The amounts start from -20,000,000 to
    // 79,999,999 and are then divided or multiplied to get whole cents, endless fractions and
    // large values.
    quint64 seed = 12345;
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const double cents = double((seed >> 20) % 100000000) - 20000000;
        values << cents / 100 << cents / 300 << cents * 1234.5678;
    }
    for (int decimals = 0; decimals <= 4; ++decimals)
        for (const bool grouping : { true, false })
            for (double v : values)
                ASSERT_EQ(vb::FormatNumber(v, decimals, grouping).toStdString(), localeText(v, decimals, grouping).toStdString())
                    << v << " at " << decimals << (grouping ? " grouped" : "");
    // Past the exact digits, and what is no number, through the locale as before.
    EXPECT_EQ(vb::FormatNumber(1e17, 2), "100,000,000,000,000,000.00");
    EXPECT_EQ(vb::FormatNumber(1.23456789, 6), "1.234568");
}

TEST(VbText, ProperCaseCapitalisesEachWord)
{
    // A hyphen starts a new word but an apostrophe does not: Mary-Ann, yet O'neil.
    EXPECT_EQ(vb::ProperCase("JUAN DELA CRUZ"), "Juan Dela Cruz");
    EXPECT_EQ(vb::ProperCase("mary-ann o'neil"), "Mary-Ann O'neil");
}
