/*
 * Tests EuropClassOf, which maps a lean percentage to a class letter, and leanTenths, which turns
 * a lean percentage into a whole number of tenths. Each band is checked at both of its edges, and
 * a lean outside the bands gives an empty letter.
 */
#include "processing/EuropClass.h"

#include <gtest/gtest.h>

namespace {

using processing::EuropClassOf;
using processing::leanTenths;

struct ClassCase {
    double lean;
    const char* letter;
};

class EuropClassTest : public testing::TestWithParam<ClassCase> {};

TEST_P(EuropClassTest, MapsTheBandsByTenthsOfAPercent) {
    EXPECT_EQ(EuropClassOf(GetParam().lean), GetParam().letter) << GetParam().lean;
}

// The cases show the band is chosen from the lean rounded to tenths: -0.04 still gives P, while
// -0.06 gives an empty letter. Values as large as 1e300 or -1e300 also give an empty letter.
INSTANTIATE_TEST_SUITE_P(
    Bounds, EuropClassTest,
    testing::Values(ClassCase{0.0, "P"}, ClassCase{39.9, "P"}, ClassCase{40.0, "O"},
                    ClassCase{44.9, "O"}, ClassCase{45.0, "R"}, ClassCase{49.9, "R"},
                    ClassCase{50.0, "U"}, ClassCase{54.9, "U"}, ClassCase{55.0, "E"},
                    ClassCase{59.9, "E"}, ClassCase{60.0, "S"}, ClassCase{99.9, "S"},
                    ClassCase{100.0, ""}, ClassCase{-1.0, ""}, ClassCase{-0.04, "P"},
                    ClassCase{-0.06, ""}, ClassCase{1e300, ""}, ClassCase{-1e300, ""}));

struct TenthsCase {
    double lean;
    int tenths;
};

class LeanTenthsTest : public testing::TestWithParam<TenthsCase> {};

// The product is taken exactly, before rounding: a double just below or above a halfway point
// must not be pulled onto it by the multiplication.
TEST_P(LeanTenthsTest, RoundsTheExactProductTiesToEven) {
    EXPECT_EQ(leanTenths(GetParam().lean), GetParam().tenths) << GetParam().lean;
}

INSTANTIATE_TEST_SUITE_P(Products, LeanTenthsTest,
                         testing::Values(TenthsCase{57.3, 573}, TenthsCase{0.25, 2},
                                         TenthsCase{0.35, 3}, TenthsCase{0.05, 1},
                                         TenthsCase{0.15, 1}, TenthsCase{39.85, 399},
                                         TenthsCase{-0.25, -2}, TenthsCase{-0.05, -1}));

} // namespace
