// Tolerant comparisons and guarded math: bounds count as "different", near-zero
// inputs are replaced by fixed values, and quarter turns are exact.
#include "modeling/math/num.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// The call runs while the table is being built; the row keeps only its answer, and the name is
// what identifies it in a failure.
struct CompareCase {
    const char* name;
    bool actual;
    bool expected;
};

TEST(NumCompare, Table) {
    // 1.5 - 1.0 is exactly 0.5 in binary, so the first row really sits on the bound and shows that
    // a difference equal to the tolerance counts as different. The 36 rows hold their bound
    // between 3.5e-5 and 3.7e-5.
    const CompareCase cases[] = {
        {"Differ at the bound", NUM_Differ(1.0, 1.5, 0.5), true},
        {"Differ inside", NUM_Differ(1.0, 1.4, 0.5), false},
        {"DifferF at the bound", NUM_DifferF(1.0f, 1.5f, 0.5f), true},
        {"Differ8 near", NUM_Differ8(1.0, 1.0 + 5e-9), false},
        {"Differ8 far", NUM_Differ8(1.0, 1.0 + 2e-8), true},
        {"IsZero at 1e-8", NUM_IsZero(1e-8), false},
        {"IsZero below", NUM_IsZero(-9e-9), true},
        {"DifferF4 near", NUM_DifferF4(1.0f, 1.00005f), false},
        {"DifferF4 far", NUM_DifferF4(1.0f, 1.0002f), true},
        {"IsZeroF4", NUM_IsZeroF4(-0.00009f), true},
        {"IsZeroF4 above", NUM_IsZeroF4(0.0002f), false},
        {"Differ36 near", NUM_Differ36(0.0, 3.5e-5), false},
        {"Differ36 far", NUM_Differ36(0.0, 3.7e-5), true},
        {"IsZero36", NUM_IsZero36(3.5e-5), true},
        {"DifferF36", NUM_DifferF36(0.0f, 4e-5f), true},
        {"IsZeroF36", NUM_IsZeroF36(3e-5f), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

struct GuardCase {
    const char* name;
    double actual;
    double expected;
    double tol = 0.0;  // 0: equal to within 4 ulps
};

TEST(NumGuarded, Table) {
    const double pi = std::numbers::pi;
    // Several substitutes differ from the standard functions: 0 to the power 0 is 0, because a
    // tiny base is dealt with before a tiny power; atan2 of (-0, -1) is +pi; atan2 of (0, 0) is pi
    // / 2. The log of zero or less, and a power with no finite real value, give 1e-14. Rounding
    // takes halves away from zero.
    const GuardCase cases[] = {
        {"Sqrt below bound", NUM_Sqrt(1e-15), 0.0},
        {"Sqrt negative", NUM_Sqrt(-4.0), 0.0},
        {"Sqrt at bound", NUM_Sqrt(1e-14), 1e-7},
        {"Sqrt plain", NUM_Sqrt(16.0), 4.0},
        {"SafeSin tiny", NUM_SafeSin(1e-15), 0.0},
        {"SafeCos tiny", NUM_SafeCos(-1e-15), 1.0},
        {"SafeTan tiny", NUM_SafeTan(5e-15), 0.0},
        {"SafeAcos above 1", NUM_SafeAcos(1.0000001), 0.0},
        {"SafeAcos below -1", NUM_SafeAcos(-3.0), pi},
        {"SafeAcos near zero", NUM_SafeAcos(5e-15), std::acos(0.0)},
        {"SafeAsin above 1", NUM_SafeAsin(2.0), pi / 2},
        {"SafeAtan2 (0,-1)", NUM_SafeAtan2(0.0, -1.0), pi, 1e-13},
        {"SafeAtan2 (-0,-1)", NUM_SafeAtan2(-0.0, -1.0), pi, 1e-13},
        {"SafeAtan2 (0,0)", NUM_SafeAtan2(0.0, 0.0), pi / 2},
        {"SafeAtan2 tiny negative y, tiny x", NUM_SafeAtan2(-1e-20, 1e-20), -pi / 2},
        {"SafeLog zero", NUM_SafeLog(0.0), 1e-14},
        {"SafeLog negative", NUM_SafeLog(-5.0), 1e-14},
        {"SafeLog e", NUM_SafeLog(std::exp(1.0)), 1.0},
        {"SafePow 0^0", NUM_SafePow(0.0, 0.0), 0.0},
        {"SafePow tiny base", NUM_SafePow(1e-15, 2.0), 0.0},
        {"SafePow tiny power", NUM_SafePow(2.0, 1e-15), 1.0},
        {"SafePow plain", NUM_SafePow(2.0, 10.0), 1024.0},
        {"SafePow 0 to a negative power", NUM_SafePow(0.0, -2.0), 1e-14},
        {"SafePow tiny base to a negative power", NUM_SafePow(-1e-15, -0.5), 1e-14},
        {"SafePow negative base, fractional power", NUM_SafePow(-8.0, 1.0 / 3.0), 1e-14},
        {"SafePow negative base, whole power", NUM_SafePow(-2.0, -3.0), -0.125},
        {"Round 2.5", NUM_Round(2.5), 3.0},
        {"Round -2.5", NUM_Round(-2.5), -3.0},
        {"Round -2.4", NUM_Round(-2.4), -2.0},
        {"Floor", NUM_Floor(-1.5), -2.0},
        {"Ceil", NUM_Ceil(-1.5), -1.0},
    };
    for (const auto& c : cases) {
        if (c.tol == 0.0) {
            EXPECT_DOUBLE_EQ(c.actual, c.expected) << c.name;
        } else {
            EXPECT_NEAR(c.actual, c.expected, c.tol) << c.name;
        }
    }

    // A small negative y must stay on its side of the axis.
    const double slightlyNegative = NUM_SafeAtan2(-1e-20, 5.0);
    EXPECT_LT(slightlyNegative, 0.0);
    // The true angle is about -2e-21. A guard may replace it by something slightly larger, but the
    // result has to stay within 1e-14 of the axis.
    EXPECT_GT(slightlyNegative, -1e-14);
}

TEST(NumGuarded, NeverNaN) {
    // Values beyond 1 and -1 are where plain acos and asin return NaN. A NaN input fails every
    // ordered comparison, so guards written as simple range checks would let it through.
    const double inputs[] = {-1e300, -2.0, -1.0, -1e-20, 0.0, 1e-20, 1.0, 2.0, 1e300, NAN};
    for (double x : inputs) {
        EXPECT_FALSE(std::isnan(NUM_SafeAcos(x))) << x;
        EXPECT_FALSE(std::isnan(NUM_SafeAsin(x))) << x;
        EXPECT_FALSE(std::isnan(NUM_Sqrt(x))) << x;
        // The logarithm is held to this rule only for inputs that are numbers.
        if (!std::isnan(x)) {
            EXPECT_FALSE(std::isnan(NUM_SafeLog(x))) << x;
        }
    }
}

TEST(NumGuarded, ClampUnit) {
    // Values outside the range go to the nearer bound, values a hair from zero become 0, and the
    // rest pass unchanged.
    const double in[] = {1.5, -7.0, 5e-15, -5e-15, 0.3};
    const double out[] = {1.0, -1.0, 0.0, 0.0, 0.3};
    for (int i = 0; i < 5; ++i) {
        double v = in[i];
        NUM_ClampUnit(&v);
        EXPECT_EQ(v, out[i]) << in[i];
    }
}

TEST(NumModf, SignedFractionAndNullOut) {
    double frac = 0.0;
    // Both parts carry the sign of the input, so they add up to it again: -3 + -0.25 = -3.25.
    // These values are exact in binary and can be compared with ==.
    EXPECT_EQ(NUM_Modf(-3.25, &frac), -3.0);
    EXPECT_EQ(frac, -0.25);
    EXPECT_EQ(NUM_Modf(7.5, nullptr), 7.0);
}

// Angles are given in whole revolutions, so 0.25 is 90 degrees.
struct TurnCase {
    double turns;
    double cosine;
    double sine;
};

TEST(NumTurnSinCos, ExactAtQuarterTurns) {
    // Whole turns drop out first: 2.5 acts as 0.5, and -1.75 acts as 0.25, giving cosine 0 and
    // sine 1.
    const TurnCase cases[] = {
        {0.0, 1.0, 0.0}, {0.25, 0.0, 1.0},   {0.5, -1.0, 0.0}, {0.75, 0.0, -1.0},
        {1.0, 1.0, 0.0}, {-0.25, 0.0, -1.0}, {2.5, -1.0, 0.0}, {-1.75, 0.0, 1.0},
    };
    for (const auto& c : cases) {
        // 9 is outside the range of both functions, so an output left unwritten fails.
        double co = 9.0, si = 9.0;
        NUM_TurnSinCos(c.turns, &co, &si);
        // Going through radians would miss this, since the cosine of a rounded pi / 2 is about
        // 6e-17 and not 0.
        EXPECT_EQ(co, c.cosine) << c.turns;  // exact, not merely near
        EXPECT_EQ(si, c.sine) << c.turns;
    }
    double co = 0.0, si = 0.0;
    NUM_TurnSinCos(1.125, &co, &si);
    EXPECT_NEAR(co, std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(si, std::sqrt(0.5), 1e-15);
    // A tiny negative turn is a hair below a whole turn, not three quarters.
    NUM_TurnSinCos(-1e-20, &co, &si);
    // Adding 1 to -1e-20 rounds to exactly 1.0, so a fraction reduced that way can equal a whole
    // turn; the answer must still be that of turn 0.
    EXPECT_NEAR(co, 1.0, 1e-15);
    EXPECT_NEAR(si, 0.0, 1e-15);
}

}  // namespace
