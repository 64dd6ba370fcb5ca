// Amounts in the patterns of a fixed number of decimals are written from
// their digits: the texts must be those the runtime's Format writes.
#include "reporting/render.h"
#include "ui/vb.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace reporting;

TEST(ReportAmounts, FixedPatternsWriteWhatTheRuntimeFormatWrites)
{
    const QStringList patterns = { "#,##0.00", "0.00", "#,##0", "0", "#,##0.0000", "0.0", "#,##0.000" };
    QList<double> values = { 0, -0.0, 0.004, 0.005, -0.005, 0.015, 1.005, 2.675, -2.675, 1234.5, -1234.5, 999.995,
                             -999.995, 1e12 + 0.125, 123456789.125, -0.0049, 99999.99, 4e13, 3.9e15, 1e15, 1e17,
                             0.00005, 12.34567, 0.5, -0.5, 1.5, 2.5, 1e-9, -1e-9,
                             std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() };
    // And many amounts as lists hold them: cents, and shares of them.
    quint64 seed = 12345;
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const double cents = double((seed >> 20) % 100000000) - 20000000;
        values << cents / 100 << cents / 300 << cents * 1234.5678;
    }
    for (const QString& p : patterns)
        for (double v : values)
            ASSERT_EQ(displayValue(v, ValueType::Number, p).toStdString(), vb::Format(v, p).toStdString())
                << p.toStdString() << " " << v;
}

TEST(ReportAmounts, TextsAreNumbersAsTheToolkitReadsThem)
{
    // A text shown as a number where QString::toDouble reads it as one, as itself elsewhere.
    const QStringList texts = { "12.5", " 7 ", "-0.5", ".5", "5.", "1e3", "1E-2", "1e+2", "+4", "1,000", "0x10", "inf",
                                "-inf", "Infinity", "nan", "12abc", "2015-01-01", "INFUSION PUMP 5", "NURSE", "  ",
                                "1e400", "1e-400", "--5", "1.2.3", "1e", "e5", "-", ".", "00012", "1 000",
                                QString::fromUtf8("\u0661\u0662"), QString::fromUtf8("12\u00a0") };
    for (const QString& t : texts) {
        bool ok = false;
        const double d = t.trimmed().toDouble(&ok);
        const QString expected = ok ? vb::Format(d, "0.00") : t;
        EXPECT_EQ(displayValue(t, ValueType::Number, "0.00").toStdString(), expected.toStdString()) << t.toStdString();
    }
}
