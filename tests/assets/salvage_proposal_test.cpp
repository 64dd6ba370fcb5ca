// The salvage amount the acknowledgement window proposes from the unit's
// account: the calculator's reading of the account's salvage field.
#include "assets/posting/depreciation.h"

#include <gtest/gtest.h>

namespace {

TEST(SalvageProposalTest, TheStraightLineTakesTheFractionOfTheCostTheDecliningSchemesTheAmount)
{
    struct Case {
        const char* scheme;
        const char* salvage;
        const char* cost;
        const char* proposed;
    } cases[] = {
        { "SL", "0.1", "48,750.00", "4875" },   // 10 % of the received cost
        { "", "0.1", "48750", "4875" },         // no scheme reads as the straight line
        { "sl", "0.05", "1,234.57", "61.73" },  // to the cent, halves to even (61.7285)
        { "SL", "0", "48750", "" },             // the account gives none
        { "SL", "", "48750", "" },
        { "SL", "1", "48750", "" },             // the default 1: none, as the calculator reads it
        { "SL", "0.1", "", "" },                // no cost yet
        { "SL", "0.1", "12,5x", "" },           // not a number
        { "DB", "1000", "100,000.00", "1000" }, // an amount, as the account keeps it
        { "DD", "250.5", "9000", "250" },       // in whole currency units, as the calculator reads it
    };
    for (const Case& c : cases) {
        depreciation::Terms t;
        t.scheme = QString::fromLatin1(c.scheme);
        t.salvage = QString::fromLatin1(c.salvage);
        EXPECT_EQ(posting::proposedSalvage(t, QString::fromLatin1(c.cost)), QString::fromLatin1(c.proposed))
            << c.scheme << " " << c.salvage << " " << c.cost;
    }
}

} // namespace
