#include "controls/dtpicker.h"
#include "db/dates.h"
#include "ui/seam.h"

#include <QDateEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using controls::DTPicker;

TEST(DTPicker, CustomFormatsShowTheValueAndKeepTheHiddenParts)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DTPicker p;
    QLocale::setDefault(before);
    p.setValue(QDate(2026, 1, 9));
    struct Case { const char* format; const char* shown; };
    const Case cases[] = {
        { "MM/dd/yyyy", "01/09/2026" },
        { "MMMM yyyy", "January 2026" },
        { "MM\\yyyy", "01\\2026" },
        { "yyyy", "2026" },
    };
    for (const auto& c : cases) {
        p.setCustomFormat(QString::fromLatin1(c.format));
        EXPECT_EQ(p.Format(), DTPicker::dtpCustom);
        EXPECT_EQ(p.text(), QString::fromLatin1(c.shown)) << c.format;
        EXPECT_EQ(p.Value(), QDate(2026, 1, 9)) << c.format;
    }
    // Typing the year into a year-only picker keeps the month and day.
    p.dateEdit()->setFocus();
    p.dateEdit()->selectAll();
    QTest::keyClicks(p.dateEdit(), "2024");
    EXPECT_EQ(p.Value(), QDate(2024, 1, 9));
    EXPECT_EQ(p.Year(), 2024);
    EXPECT_EQ(p.Month(), 1);
}

TEST(DTPicker, ValueKeepsInsideTheRangeAndSignalsChange)
{
    DTPicker p;
    p.setValue(QDate(2026, 6, 15));
    QSignalSpy changes(&p, &DTPicker::Change);
    p.setMaxDate(QDate(2026, 3, 31));
    EXPECT_EQ(p.Value(), QDate(2026, 3, 31)); // brought inside the range
    p.setMinDate(QDate(2026, 1, 1));
    p.setValue(QDate(2025, 12, 31));
    EXPECT_EQ(p.Value(), QDate(2026, 1, 1));
    p.setValue(QDate()); // an invalid date changes nothing
    EXPECT_EQ(p.Value(), QDate(2026, 1, 1));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(p.MaxDate(), QDate(2026, 3, 31));
}

TEST(DTPicker, CheckBoxSaysWhetherADateIsChosen)
{
    DTPicker p;
    EXPECT_TRUE(p.Checked()); // without the box a date is always chosen
    p.setChecked(false);
    EXPECT_TRUE(p.Checked());
    p.setCheckBox(true);
    QSignalSpy changes(&p, &DTPicker::Change);
    p.setChecked(false);
    EXPECT_FALSE(p.Checked());
    EXPECT_FALSE(p.dateEdit()->isEnabled());
    EXPECT_EQ(changes.count(), 1);
    p.setCheckBox(false);
    EXPECT_TRUE(p.Checked());
    EXPECT_TRUE(p.dateEdit()->isEnabled());
}

// Dates typed straight into a month/day/year box, as into a masked
// "mm/dd/yyyy" box: kept exactly when they exist, refused with a message when
// they do not, two-digit years by the program's one window.
TEST(DTPicker, DatesTypedStraightInAreKeptExactlyOrRefused)
{
    const int reference = db::twoDigitYearReference();
    db::setTwoDigitYearReference(2026);
    DTPicker p;
    p.setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    struct Case {
        const char* typed;
        bool enter;       // Enter pressed after the digits
        QDate value;      // the value afterwards
        const char* message; // empty: none
    };
    const QDate before(2026, 6, 15);
    const Case cases[] = {
        { "2/29/2028", false, QDate(2028, 2, 29), "" },       // a leap day, taken at its fourth year digit
        { "02292028", false, QDate(2028, 2, 29), "" },        // digits alone, the separators the mask's
        { "12/31/1999", false, QDate(1999, 12, 31), "" },
        { "1/1/27", true, QDate(2027, 1, 1), "" },            // two-digit years: 80 years back, 19 ahead
        { "7-4-46", true, QDate(1946, 7, 4), "" },
        { "13/01/2027", false, before, "\"13/01/2027\" is not a date. Please type the date as mm/dd/yyyy." },
        { "2/29/2027", false, before, "\"2/29/2027\" is not a date. Please type the date as mm/dd/yyyy." },
        { "04/31/2026", false, before, "\"04/31/2026\" is not a date. Please type the date as mm/dd/yyyy." },
        { "1/1/202", true, before, "\"1/1/202\" is not a date. Please type the date as mm/dd/yyyy." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        p.setValue(before);
        ui::seam::clearMessages();
        QTest::keyClicks(p.dateEdit(), QString::fromLatin1(c.typed));
        if (c.enter)
            QTest::keyClick(p.dateEdit(), Qt::Key_Return);
        EXPECT_FALSE(p.typing());
        EXPECT_EQ(p.Value(), c.value);
        EXPECT_EQ(p.text(), c.value.toString(QStringLiteral("MM/dd/yyyy")));
        EXPECT_EQ(ui::seam::messageTexts().join('|'), QString::fromLatin1(c.message));
    }
    // Esc drops what was typed; the value stays.
    p.setValue(before);
    QTest::keyClicks(p.dateEdit(), QStringLiteral("3/1"));
    EXPECT_TRUE(p.typing());
    EXPECT_EQ(p.text(), "3/1");
    QTest::keyClick(p.dateEdit(), Qt::Key_Escape);
    EXPECT_FALSE(p.typing());
    EXPECT_EQ(p.Value(), before);
    // A date outside the range is refused naming it.
    p.setMaxDate(QDate(2026, 12, 31));
    ui::seam::clearMessages();
    QTest::keyClicks(p.dateEdit(), QStringLiteral("01/15/2027"));
    EXPECT_EQ(p.Value(), before);
    EXPECT_EQ(ui::seam::messageTexts(),
              QStringList{ "\"01/15/2027\" is outside the dates this box takes, 01/01/1601 to 12/31/2026." });
    db::setTwoDigitYearReference(reference);
}
