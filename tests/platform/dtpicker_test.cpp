#include "controls/dtpicker.h"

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
