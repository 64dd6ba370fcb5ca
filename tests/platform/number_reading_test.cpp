// The one reading of typed amounts and quantities, from the keystrokes to
// what the database gives back, on both engines; and the amount's own
// arithmetic, which is exact or refused.
#include "support/db_fixture.h"
#include "ui/numbers.h"
#include "ui/seam.h"

namespace {

// Adds nothing to DbTest; the name groups the tests that need a database or the recorded messages.
// The arithmetic test further down is a plain TEST because it touches neither.
class NumberReadingTest : public testsupport::DbTest {};

// Lets the case table name a rule by a plain constant, which the loop can also compare when it
// decides whether the integer column takes part.
enum RuleKind { Amount, Cost, Quantity, Fraction };

// Builds the rule afresh from the ui function for its kind. The switch covers the four kinds, so
// the empty rule at the end is reached only by a value outside the enum.
ui::NumberRule ruleOf(RuleKind k)
{
    switch (k) {
    case Amount: return ui::amountRule();
    case Cost: return ui::costRule();
    case Quantity: return ui::quantityRule();
    case Fraction: return ui::fractionRule();
    }
    return {};
}

TEST_F(NumberReadingTest, TypedTextIsStoredAsItsReadingOrRefusedAlikeOnBothEngines)
{
    // Amount keeps four decimals, the precision the expected texts are written to. Qty is an
    // integer column of its own, so a quantity is checked in both forms.
    conn().execute("CREATE TABLE tbNumberProbe (Seq INTEGER, Amount NUMERIC(19,4), Qty INTEGER)");
    // An accepted case leaves problem null. A refused one must give both a null stored and the
    // problem text, since a null problem would be compared as an empty string.
    struct Case {
        const char* typed;
        RuleKind rule;
        const char* stored; // nullptr: refused, and the problem the message names
        const char* problem = nullptr;
    };
    // Ties at the fifth decimal go to the even fourth digit: 1.23455 lies halfway between 1.2345
    // and 1.2346 and becomes 1.2346, while 1.23445 falls back to 1.2344. By the same rule 0.00005
    // becomes 0.
    const Case cases[] = {
        { "1234.5", Amount, "1234.5" },
        { " 1,234.50 ", Amount, "1234.5" },
        { "1,000,000", Amount, "1000000" },
        { "1.23456", Amount, "1.2346" },             // rounded half to even on the way in, not by the engine
        { "1.23455", Amount, "1.2346" },
        { "1.23445", Amount, "1.2344" },
        { "0.00005", Amount, "0" },
        { "", Amount, "0" },
        { ".5", Amount, "0.5" },
        { "99999999999.9999", Amount, "99999999999.9999" }, // the largest both engines keep exactly
        { "100000000000", Amount, nullptr, "is beyond that range" },
        { "1000000000000000", Amount, nullptr, "is beyond that range" },
        { "99999999999999999999", Amount, nullptr, "is beyond that range" },
        { "1,2,3", Amount, nullptr, "is not a number in that form" },
        { "12,34", Amount, nullptr, "is not a number in that form" },
        { "1,234,5", Amount, nullptr, "is not a number in that form" },
        { "1.234,5", Amount, nullptr, "is not a number in that form" },
        { "12a", Amount, nullptr, "is not a number in that form" },
        { "1e5", Amount, nullptr, "is not a number in that form" },
        { "-", Amount, nullptr, "is not a number in that form" },
        { "'5", Amount, nullptr, "is not a number in that form" },
        { "-5", Amount, nullptr, "is negative" },
        // A cost keeps two decimals, as its message says: more are refused, never rounded away unseen.
        { "12500.125", Cost, nullptr, "has more decimals than that" },
        { "0.12451", Cost, nullptr, "has more decimals than that" },
        { "12500.10", Cost, "12500.1" },
        { "12,500.120", Cost, "12500.12" },          // trailing zeros are no decimals
        { "12345678901234567890", Cost, nullptr, "is beyond that range" },
        { "1,000", Quantity, "1000" },
        { "1,000.0", Quantity, "1000" },             // the back-order list's own form
        { "1.5", Quantity, nullptr, "is not a whole number" },
        { "-5", Quantity, nullptr, "is negative" },
        { "2147483647", Quantity, "2147483647" },
        { "2147483648", Quantity, nullptr, "is beyond that range" },
        { "0.125", Fraction, "0.125" },              // a salvage fraction keeps its decimals
        { "0.12500", Fraction, "0.125" },
        { "0.123456789", Fraction, nullptr, "has more decimals than that" },
    };
    int seq = 0;
    for (const Case& c : cases) {
        // The cases share the same assertion lines, so a failure can be told apart only by the
        // typed text in its trace.
        SCOPED_TRACE(c.typed);
        const ui::NumberReading r = ui::readNumber(QString::fromLatin1(c.typed), ruleOf(c.rule));
        // A refused text never reaches the database: it must give no value and exactly the named
        // problem, and the sequence number is not used up.
        if (!c.stored) {
            EXPECT_FALSE(r.value.has_value());
            EXPECT_EQ(r.problem, QString::fromLatin1(c.problem));
            continue;
        }
        // An ASSERT, because the value is dereferenced on the next lines. A failure here ends the
        // whole test, so the later cases do not run.
        ASSERT_TRUE(r.value.has_value()) << r.problem.toStdString();
        // Only a quantity has a whole number to store; the other rules leave Qty null, as 1234.5
        // would not fit an integer column.
        const QVariant qty = c.rule == Quantity ? QVariant(qint64(r.value->wholePart())) : QVariant();
        // The increment happens inside the insert, so the select below finds this very row by the
        // same seq.
        conn().execute("INSERT INTO tbNumberProbe (Seq, Amount, Qty) VALUES (?, ?, ?)", { ++seq, r.value->toVariant(), qty });
        db::Recordset rs = conn().query("SELECT Amount, Qty FROM tbNumberProbe WHERE Seq = ?", { seq });
        // Going through Currency gives one spelling whatever form the engine returns: no grouping
        // and no trailing zeros, so " 1,234.50 " is expected back as 1234.5.
        EXPECT_EQ(rs.field("Amount").toCurrency().toPlainString(), QString::fromLatin1(c.stored));
        if (c.rule == Quantity) {
            EXPECT_EQ(QString::number(rs.field("Qty").toLongLong()), QString::fromLatin1(c.stored));
        }
    }
}

TEST_F(NumberReadingTest, ARefusalNamesTheBoxAndWhatItTakesAndGivesNoValue)
{
    EXPECT_FALSE(ui::numberIn(QStringLiteral("12345678901234567890"), QStringLiteral("Unit Cost"), ui::costRule()));
    // Checked before the pointer-like result is dereferenced, so a refusal without a message fails
    // here instead of crashing.
    ASSERT_TRUE(ui::seam::lastMessage());
    // The sentence is put together from the box's label, the rule's range and decimals, the typed
    // text in quotes and the problem that readNumber names.
    EXPECT_EQ(ui::seam::lastMessage()->text,
              "The Unit Cost takes an amount from 0.00 to 99,999,999,999.99 with at most 2 decimals; "
              "\"12345678901234567890\" is beyond that range.");
    EXPECT_EQ(ui::seam::lastMessage()->icon, ui::vbExclamation);
    EXPECT_FALSE(ui::numberIn(QStringLiteral("1.5"), QStringLiteral("Quantity"), ui::quantityRule()));
    EXPECT_EQ(ui::seam::lastMessage()->text,
              "The Quantity takes a whole number from 0 to 2,147,483,647; \"1.5\" is not a whole number.");
    // The two refusals above left messages behind; without clearing them the check that an
    // accepted number says nothing would fail.
    ui::seam::clearMessages();
    EXPECT_EQ(ui::numberIn(QStringLiteral("1,000.0"), QStringLiteral("Quantity"), ui::quantityRule()),
              db::Currency::fromWhole(1000));
    EXPECT_TRUE(ui::seam::messages().isEmpty());
}

TEST(CurrencyRange, ArithmeticIsExactOrRefusedNeverWrapped)
{
    const db::Currency million = db::Currency::fromWhole(1'000'000);
    const db::Currency big = db::Currency::parse(QStringLiteral("99999999999"));
    // The product is about 10^17, while the range ends near 9.22 x 10^14.
    EXPECT_THROW(million * big, db::AmountOverflow);
    EXPECT_THROW(big * std::int64_t(1'000'000), db::AmountOverflow);
    // The result fits, but the product of the two amounts counted in ten-thousandths, about 10^22,
    // is beyond 64 bits. The check fails if that intermediate step is cut to 64 bits.
    EXPECT_EQ((db::Currency::fromWhole(1000) * big).toPlainString(), "99999999999000");
    EXPECT_THROW(db::Currency::max() + db::Currency::fromRaw(1), db::AmountOverflow);
    EXPECT_THROW(db::Currency::min() - db::Currency::fromRaw(1), db::AmountOverflow);
    // Rounding the largest amount to whole units goes upwards and out of the range, so rounding
    // must refuse as the sums do.
    EXPECT_THROW(db::Currency::max().roundedHalfEven(0), db::AmountOverflow);
    EXPECT_THROW(db::Currency::fromDouble(1e300), db::AmountOverflow);
    EXPECT_THROW(db::Currency::parse(QStringLiteral("1000000000000000")), db::AmountError);
    // Counted in ten-thousandths this is one above the lowest 64-bit integer. The line also shows
    // that parse takes a sign and grouping commas.
    EXPECT_EQ(db::Currency::parse(QStringLiteral("-922,337,203,685,477.5807")), db::Currency::min());
    // A quotient rounded once: 0.0049995 is 0.00 at two decimals, never 0.0050 and then 0.01.
    EXPECT_EQ(db::Currency::parse(QStringLiteral("0.0049995")).toString(), "0.0050");
    EXPECT_EQ(db::Currency::parse(QStringLiteral("49.995")).dividedBy(db::Currency::fromWhole(10000), 2, false).toString(2), "0.00");
    EXPECT_EQ(db::Currency::parse(QStringLiteral("12345.67")).dividedBy(db::Currency::fromWhole(84), 2, false).toString(2), "146.97");
    // The last argument chooses how ties go: 1/8 is 0.125, which becomes 0.12 by default (half to
    // even) and 0.13 with false (half away from zero).
    EXPECT_EQ(db::Currency::fromWhole(1).dividedBy(db::Currency::fromWhole(8), 2).toString(2), "0.12");
    EXPECT_EQ(db::Currency::fromWhole(1).dividedBy(db::Currency::fromWhole(8), 2, false).toString(2), "0.13");
    // Displayed money rounds ties away from zero: half to even would have given .12 here. In the
    // next line the carry from 999.5 to 1000 must come before the grouping, or the comma would be
    // lacking.
    EXPECT_EQ(ui::moneyText(db::Currency::parse(QStringLiteral("-1234567.125"))), "-1,234,567.13");
    EXPECT_EQ(ui::moneyText(db::Currency::parse(QStringLiteral("999.5")), 0), "1,000");
}

} // namespace
