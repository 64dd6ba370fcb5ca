/*
 * Pins down how db::Currency reads, calculates and shows amounts with four decimals. Text goes in
 * through parse, and the tests compare either the shown text or a second parsed amount. Two ways
 * of settling a tie live side by side here: reading and arithmetic go half to even, while
 * toString(2) and rounded go away from zero.
 */
#include "db/currency.h"

#include <gtest/gtest.h>

TEST(Currency, ParsesAndFormatsFixedPoint)
{
    struct Case { const char* in; const char* four; const char* two; };
    // 0.00005 lies midway between 0.0000 and 0.0001 and goes to the even 0, while 0.00015 goes up
    // to 0.0002. With two decimals 2.005 shows 2.01, where half to even would give 2.00. An amount
    // that rounds to nothing loses its minus sign.
    const Case cases[] = {
        { "1234.5", "1234.5000", "1234.50" }, { "-0.0001", "-0.0001", "0.00" }, { "1,234.56789", "1234.5679", "1234.57" },
        { "0.00005", "0.0000", "0.00" }, { "0.00015", "0.0002", "0.00" }, { "2.005", "2.0050", "2.01" }, { "7", "7.0000", "7.00" },
    };
    for (const Case& c : cases) {
        const db::Currency v = db::Currency::parse(c.in);
        EXPECT_EQ(v.toString(), c.four) << c.in;
        EXPECT_EQ(v.toString(2), c.two) << c.in;
    }
    EXPECT_THROW(db::Currency::parse("12a"), std::invalid_argument);
    // A null value counts as zero and is not an error.
    EXPECT_EQ(db::Currency::fromVariant(QVariant()).raw(), 0);
}

// What is typed as an amount: a sign, plain or comma-grouped whole digits,
// a point and decimals; anything else is malformed.
TEST(Currency, ReadsOnlyTheFormsOfAnAmount)
{
    // Either side of the point may be empty, but not both: a lone "." is in the malformed list
    // below.
    const std::pair<const char*, const char*> wellFormed[] = {
        { "+5", "5.0000" }, { "5.", "5.0000" }, { ".5", "0.5000" }, { "-.5", "-0.5000" }, { "0012", "12.0000" },
        { " 1,234,567.5 ", "1234567.5000" }, { "-12,345", "-12345.0000" }, { "-0", "0.0000" }, { "999", "999.0000" },
    };
    for (const auto& [in, shown] : wellFormed)
        EXPECT_EQ(db::Currency::parse(QString::fromUtf8(in)).toString(), shown) << in;
    // Once a comma appears, the first group has one to three digits and each later group exactly
    // three, so "1234,567" and "1,2345" both fail. Digits of other scripts are refused too.
    const char* malformed[] = { "", " ", ".", "+", "-", "--1", "1,23", "1234,567", ",123", "1,234,", "1,2345",
                                "1.2.3", "12 3", "1e5", "1,234.5,6", "\u0661\u0662\u0663", "12-" };
    for (const char* in : malformed) {
        try {
            db::Currency::parse(QString::fromUtf8(in));
            ADD_FAILURE() << in << " was read as an amount";
        } catch (const db::AmountError& e) {
            EXPECT_EQ(e.kind(), db::AmountError::Malformed) << in;
        }
    }
}

// 0.0005 / 10 is 0.00005, a tie that goes to the even 0.0000; 0.0015 / 10 is 0.00015, which goes
// to 0.0002. The double sum 0.1 + 0.2 is slightly above 0.3, and fromDouble must drop that excess.
TEST(Currency, ArithmeticRoundsHalfToEven)
{
    const db::Currency a = db::Currency::parse("10");
    EXPECT_EQ((a / 3).toString(), "3.3333");
    EXPECT_EQ((db::Currency::parse("0.0005") / 10).toString(), "0.0000");
    EXPECT_EQ((db::Currency::parse("0.0015") / 10).toString(), "0.0002");
    EXPECT_EQ((db::Currency::parse("1.5") * db::Currency::parse("2.25")).toString(), "3.3750");
    EXPECT_EQ(db::Currency::fromDouble(0.1 + 0.2).toString(), "0.3000");
}

TEST(Currency, RoundsToDecimalsHalfToEvenOrAwayFromZero)
{
    // The values have at most four decimals, so parse keeps them exactly and only the rounding
    // under test changes them. 10.125 splits the two rules (10.12 and 10.13); 10.135 gives 10.14
    // under both, because 4 is even.
    struct Case {
        const char* value;
        int decimals;
        const char* halfEven;
        const char* awayFromZero;
    } cases[] = {
        { "10.125", 2, "10.12", "10.13" },  { "10.135", 2, "10.14", "10.14" }, { "0.525", 2, "0.52", "0.53" },
        { "1.005", 2, "1", "1.01" },        { "-2.345", 2, "-2.34", "-2.35" }, { "-2.355", 2, "-2.36", "-2.36" },
        { "2575.485", 2, "2575.48", "2575.49" }, { "2.5", 0, "2", "3" },        { "3.5", 0, "4", "4" },
        { "148148.1468", 2, "148148.15", "148148.15" }, { "7.1234", 4, "7.1234", "7.1234" },
    };
    for (const Case& c : cases) {
        const db::Currency v = db::Currency::parse(QString::fromLatin1(c.value));
        // Amounts are compared, not texts, so "1" stands for 1.00.
        EXPECT_EQ(v.roundedHalfEven(c.decimals), db::Currency::parse(QString::fromLatin1(c.halfEven))) << c.value;
        EXPECT_EQ(v.rounded(c.decimals), db::Currency::parse(QString::fromLatin1(c.awayFromZero))) << c.value;
    }
}
