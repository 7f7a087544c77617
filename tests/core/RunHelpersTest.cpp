/*
 * Tests the small run helpers: reading a batch number and prefix from a file name, the credit
 * marker at the end of a reference, rounding amounts, and formatting transaction dates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/RunHelpers.h"

using namespace tarvolaqb;

TEST(RunHelpers, BatchNumberAndPrefixFromFileName) {
    const struct {
        const char* name;
        const char* number;
        const char* prefix;
    } cases[] = {
        {"ABC_1234.dat", "1234", "ABC"}, {"ABC_1234.DAT", "1234", "ABC"}, {"ABC_12_34.dat", "12_34", "ABC"},
        {"1234.dat", "1234", ""},        {"_77.dat", "77", ""},           {"ABC_1234", "1234", "ABC"},
        {"ABC_1.2.dat", "1.2", "ABC"},   {"ABC_.dat", "", "ABC"},         {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BatchNumberFromFileName(c.name), c.number) << c.name;
        EXPECT_EQ(BatchPrefixFromFileName(c.name), c.prefix) << c.name;
    }
}

TEST(RunHelpers, CreditIndicator) {
    // The indicator is the last character; only a final 'C' or 'c' marks a supplier credit.
    EXPECT_EQ(CreditIndicator("PI1005C"), "C");
    EXPECT_EQ(CreditIndicator("PI1005"), "5");
    EXPECT_EQ(CreditIndicator(""), "");
    EXPECT_TRUE(IsSupplierCredit("PI1005C"));
    EXPECT_TRUE(IsSupplierCredit("PI1005c"));
    EXPECT_FALSE(IsSupplierCredit("PI1005"));
    EXPECT_FALSE(IsSupplierCredit(""));
}

TEST(RunHelpers, RoundAmountIsHalfAwayFromZeroAfterTheNudge) {
    const struct {
        double value;
        int digits;
        double expected;
    } cases[] = {
        {2.345, 2, 2.35},
        {-2.345, 2, -2.35},
        {2.3449999, 2, 2.35},
        {-2.3449999, 2, -2.35},
        {2.344, 2, 2.34},
        {0, 2, 0},
        {0.125, 2, 0.13},
        {-0.125, 2, -0.13},
        {2.3449998, 2, 2.34},
        {1.005, 2, 1.01},
        {0.995, 2, 1.0},
        {99.995, 2, 100.0},
        {1234567.455, 2, 1234567.46},
        {0.0000004, 2, 0},
        {12.5, 0, 13},
        {-1e-9, 2, 0},
        {1e300, 2, 1e300},
        {5e-324, 2, 0},
        {15, -1, 20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundAmount(c.value, c.digits), c.expected) << c.value << " to " << c.digits;
    }
    EXPECT_EQ(RoundAmount(2.345), 2.35);  // two digits unless told
    EXPECT_TRUE(std::isnan(RoundAmount(NAN, 2)));
}

TEST(RunHelpers, FormatTxnDate) {
    EXPECT_EQ(FormatTxnDate(QDate(2021, 3, 7)), "2021-03-07");
    // The year is padded to four digits.
    EXPECT_EQ(FormatTxnDate(QDate(999, 12, 31)), "0999-12-31");
}
