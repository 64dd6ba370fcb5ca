/*
 * Tests a date box with a fixed mask, filled by code and by keys. Code must supply a text that
 * fits the whole mask or get an exception, while typing quietly drops unsuitable keys.
 */
#include "controls/maskedbox.h"
#include "support/widgets.h"

#include <gtest/gtest.h>
#include <stdexcept>

using controls::MaskEdBox;

TEST(MaskEdBox, TextKeepsThePromptInUnfilledPlaces)
{
    MaskEdBox box;
    EXPECT_EQ(box.Mask(), "##/##/####");
    EXPECT_EQ(box.Text(), "__/__/____");
    EXPECT_FALSE(box.isComplete());

    box.setText("03/15/2021");
    EXPECT_EQ(box.Text(), "03/15/2021");
    EXPECT_TRUE(box.isComplete());
    EXPECT_EQ(box.ClipText(), "03152021");

    box.setText("03/1_/20__");
    EXPECT_EQ(box.Text(), "03/1_/20__");
    EXPECT_FALSE(box.isComplete());

    box.setText(QString());
    EXPECT_EQ(box.Text(), "__/__/____");
}

TEST(MaskEdBox, TextThatDoesNotFitTheMaskIsRefused)
{
    MaskEdBox box;
    box.setText("01/01/1900");
    // In turn: a digit missing, wrong separators, letters, and one digit too many. The old text
    // must survive each.
    for (const char* bad : { "3/15/2021", "03-15-2021", "ab/cd/efgh", "03/15/20211" }) {
        EXPECT_THROW(box.setText(QString::fromLatin1(bad)), std::invalid_argument) << bad;
        EXPECT_EQ(box.Text(), "01/01/1900") << bad;
    }
}

TEST(MaskEdBox, TypingFillsDigitPlacesAndSkipsLiterals)
{
    MaskEdBox box;
    box.show();
    box.setCursorPosition(0);
    // The letters are dropped and the slash is stepped over, so 0315 lands as 03/15.
    testsupport::typeInto(&box, QStringLiteral("0a3x15"));
    EXPECT_EQ(box.Text(), "03/15/____");
    testsupport::typeInto(&box, QStringLiteral("2023"));
    EXPECT_EQ(box.Text(), "03/15/2023");
    testsupport::pressKey(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), "03/15/202_");
}
