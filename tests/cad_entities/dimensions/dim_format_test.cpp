// Dimension values as text: what a drafter reads on the sheet for each unit,
// precision code and zero flag, the fractional split with feet and inches,
// and the same bytes whatever the process locale.
#include "modeling/cad_entities/dimensions/dim_format.h"

#include <gtest/gtest.h>

#include <string>

#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "tests/cad_entities/dimensions/dim_test_support.h"
#include "tests/support/comma_locale.h"

namespace {

// Checks how dimension values become text, mostly through tables of input and expected bytes.
// Lengths go in as inches and are converted to the row's unit, then rounded by a precision code
// and stripped of zeros by two keep flags. The same value table runs in the plain test and again
// under a comma-decimal locale, which must not change a byte. Further tests cover zero stripping
// alone, the split into whole and fraction, and the second value of dual dimensions. Tests that
// depend on the document unit or the decimal sign hold a display scope while they format.
const std::string kDeg = "\xB0";
// The byte expected between the feet and the inches, as in the row for 30 inches.
const std::string kFeetInch = "\xAD";

using ScopedDisplay = torvex::test::DimDisplayScope;

std::string Format(int16_t unit, double value, bool angular, int16_t precision, bool leading, bool trailing) {
    // Filled beforehand so that a call that writes nothing is noticed: the yards row wants an
    // empty string, not this word.
    char text[DIM_VALUE_TEXT_SIZE] = "untouched";
    EXPECT_EQ(dim_FormatValue(unit, value, angular, precision, text, leading, trailing), 1);
    return text;
}

struct ValueCase {
    const char* what;
    int16_t unit;
    // Inches for lengths, whatever the unit of the row: 1.0 with UNIT_MM reads 25.40. Degrees when
    // angular is set.
    double value;
    bool angular;
    // A code, not always a number of decimals: for angles 0 gives whole degrees, 1 gives degrees
    // and minutes, and 4 gives a decimal angle. A length with code 9 is written as with code 0, so
    // 2.4 becomes 2.
    int16_t precision;
    bool keepLeading;
    bool keepTrailing;
    std::string expected;
};

// Must stay below kDeg and kFeetInch: the rows copy those strings during dynamic initialization,
// which follows the order of definition within a source file. Zero has its own rules here: with
// both flags off it is .0 in inches but 0 in millimetres, and with both on it is 0.0 in inches for
// code 0 and code 6 alike.
const ValueCase kValueCases[] = {
    {"leading zero suppressed", UNIT_INCH, 0.5, false, 3, false, true, ".500"},
    {"both suppressed", UNIT_INCH, 0.5, false, 3, false, false, ".5"},
    {"negative, leading suppressed", UNIT_INCH, -0.25, false, 2, false, true, "-.25"},
    {"whole value loses its point", UNIT_INCH, 12.0, false, 3, true, false, "12"},
    {"inner zero stays", UNIT_INCH, 12.05, false, 3, true, false, "12.05"},
    {"zeros before the point stay", UNIT_INCH, 100.0, false, 2, true, false, "100"},
    {"zero in inches", UNIT_INCH, 0.0, false, 3, false, false, ".0"},
    {"zero in millimetres", UNIT_MM, 0.0, false, 3, false, false, "0"},
    {"zero, only trailing suppressed", UNIT_INCH, 0.0, false, 3, true, false, "0"},
    {"zero, both kept, code 0", UNIT_INCH, 0.0, false, 0, true, true, "0.0"},
    {"zero, both kept, code 6", UNIT_INCH, 0.0, false, 6, true, true, "0.0"},
    {"lone zero keeps its digit", UNIT_INCH, 0.2, false, 0, false, false, "0"},
    {"millimetres", UNIT_MM, 1.0, false, 2, true, true, "25.40"},
    {"precision out of range counts as 0", UNIT_INCH, 2.4, false, 9, true, true, "2"},
    {"decimal angle, trailing suppressed", UNIT_INCH, 45.5, true, 4, true, false, "45.5" + kDeg},
    {"whole decimal angle loses its point", UNIT_INCH, 45.0, true, 4, true, false, "45" + kDeg},
    {"angle in whole degrees", UNIT_INCH, 30.4, true, 0, true, true, "30" + kDeg},
    {"angle minutes of zero left out", UNIT_INCH, 30.0, true, 1, true, true, "30" + kDeg},
    {"angle in degrees and minutes", UNIT_INCH, 30.5, true, 1, true, true, "30" + kDeg + " 30'"},
    {"angle below a degree keeps its 0", UNIT_INCH, 0.2, true, 0, false, false, "0" + kDeg},
    {"feet and inches from a foot up with marks", UNIT_FEET_INCH, 30.0, false, 0, true, true,
     "2'" + kFeetInch + "6\""},
    {"feet and inches below a foot without", UNIT_FEET_INCH, 6.0, false, 1, true, true, "6.0"},
    {"yards write nothing", UNIT_YARD, 36.0, false, 2, false, false, ""},
};

TEST(DimFormatValue, WritesWhatTheDrafterReads) {
    const ScopedDisplay display(UNIT_INCH);
    for (const ValueCase& c : kValueCases) {
        EXPECT_EQ(Format(c.unit, c.value, c.angular, c.precision, c.keepLeading, c.keepTrailing), c.expected)
            << c.what;
    }
}

TEST(DimFormatValue, RefusesAMissingBufferAndKeepsWithinTheGivenSize) {
    EXPECT_EQ(dim_FormatValue(UNIT_INCH, 1.5, false, 2, nullptr, true, true), 0);
    char small[4] = "xyz";
    // A size of 0 is refused like a null buffer, and the old contents stay.
    EXPECT_EQ(dim_FormatValue(UNIT_INCH, 123.456, false, 3, small, true, true, 0), 0);
    EXPECT_STREQ(small, "xyz");
    // A return of 1 does not promise the whole text: four bytes hold 123 and the terminator, and
    // the rest of 123.456 is cut.
    EXPECT_EQ(dim_FormatValue(UNIT_INCH, 123.456, false, 3, small, true, true, sizeof small), 1);
    EXPECT_STREQ(small, "123");
}

// The decimal comma is the point of the zero rules too.
TEST(DimFormatValue, DecimalCommaCountsAsThePoint) {
    const ScopedDisplay display(UNIT_MM, 1);
    // Half an inch is 12.70 mm; the last zero goes because the comma is recognised as the start of
    // the decimals.
    EXPECT_EQ(Format(UNIT_MM, 0.5, false, 2, true, false), "12,7");
    EXPECT_EQ(Format(UNIT_MM, 1.0, false, 3, true, false), "25,4");
    EXPECT_EQ(Format(UNIT_INCH, 0.5, false, 3, false, true), ",500");
    EXPECT_EQ(Format(UNIT_INCH, 0.0, false, 3, false, false), ",0");
    EXPECT_EQ(Format(UNIT_MM, 0.0, false, 3, false, false), "0");
}

TEST(DimFormatValue, SameBytesUnderACommaDecimalLocale) {
    const ScopedDisplay display(UNIT_INCH);
    const torvex::test::CommaLocale locale;
    // The locale may not be installed on the machine, and without it the comparison would prove
    // nothing.
    if (!locale.Active()) {
        GTEST_SKIP() << "no comma-decimal locale available";
    }
    for (const ValueCase& c : kValueCases) {
        EXPECT_EQ(Format(c.unit, c.value, c.angular, c.precision, c.keepLeading, c.keepTrailing), c.expected)
            << c.what;
    }
    // 30.5 inches are 2 feet and 6 1/2 inches; the whole part carries the feet and the full
    // inches.
    char whole[DIM_FRACTION_TEXT_SIZE], num[DIM_FRACTION_TEXT_SIZE], den[DIM_FRACTION_TEXT_SIZE];
    dim_FormatFeetInchFraction(30.5, UNIT_FEET_INCH, 4, whole, num, den, true);
    EXPECT_STREQ(whole, "2' 6");
}

TEST(DimSuppressZeros, EditsInPlace) {
    const struct {
        int16_t unit;
        // True keeps the zeros, as in the value table: false here and true for trailing turns -0.5
        // into -.5.
        bool leading;
        bool trailing;
        // Rows with a byte escape split their literals because a hex escape takes in all hex
        // digits that follow: written in one piece, the 6 after \xAD would become part of the
        // escape.
        const char* text;
        const char* expected;
    } cases[] = {
        {UNIT_INCH, false, false, "", ""},
        {UNIT_INCH, false, true, "0", "0"},
        {UNIT_INCH, false, true, "-0.5", "-.5"},
        {UNIT_INCH, true, false,
         "1.500"
         "\xB0",
         "1.5"
         "\xB0"},
        {UNIT_INCH, true, false,
         "3.000"
         "\xB0",
         "3"
         "\xB0"},
        {UNIT_INCH, true, false, "1200", "1200"},
        {UNIT_MM, false, false, "0.000", "0"},
        {UNIT_CM, false, false, "0,00", "0"},
        // A negative value that rounded to zero keeps a digit, not a bare sign.
        {UNIT_INCH, false, false, "-0.000", ".0"},
        {UNIT_MM, false, false, "-0.00", "0"},
        {UNIT_MM, true, false, "-0.00", "-0"},
        {UNIT_INCH, false, false,
         "-0.0"
         "\xB0",
         ".0"
         "\xB0"},
        {UNIT_INCH, true, false,
         "2'"
         "\xAD"
         "6.500",
         "2'"
         "\xAD"
         "6.5"},
    };
    for (const auto& c : cases) {
        // The function edits its argument, so each row is copied out of its read-only literal
        // first.
        char text[16];
        std::snprintf(text, sizeof text, "%s", c.text);
        dim_SuppressZeros(c.unit, c.leading, c.trailing, text);
        EXPECT_STREQ(text, c.expected) << c.text;
    }
    dim_SuppressZeros(UNIT_INCH, false, false, nullptr);  // nothing to edit, no crash
}

struct FractionCase {
    double value;
    int16_t unit;
    // The fraction is rounded to a step set by this code: 1 inch is 25.4 mm, which code 1 writes
    // as 25 1/2.
    int16_t precision;
    bool feetInches;
    const char* whole;
    const char* numerator;
    const char* denominator;
};

TEST(DimFormatFeetInchFraction, SplitsWholeAndFraction) {
    const ScopedDisplay display(UNIT_INCH);
    // Rounding carries upward: 14.99 inches become 15, written 1' 3, and 11.99 become 12, written
    // 1' with no inches. A value that rounds to nothing loses its sign, so -0.01 gives 0, while
    // -0.5 keeps it as -0 beside 1/2.
    const FractionCase cases[] = {
        {2.5, UNIT_INCH, 4, false, "2", "1", "2"},
        {2.999, UNIT_INCH, 4, false, "3", "", ""},
        {0.5, UNIT_INCH, 4, false, "0", "1", "2"},
        {2.4, UNIT_INCH, 0, false, "2", "", ""},
        {2.5, UNIT_INCH, 9, false, "3", "", ""},  // out of range: code 0, rounded
        {30.5, UNIT_FEET_INCH, 4, true, "2' 6", "1", "2"},
        {14.99, UNIT_FEET_INCH, 4, true, "1' 3", "", ""},
        {11.99, UNIT_FEET_INCH, 4, true, "1'", "", ""},
        {0.5, UNIT_FEET_INCH, 4, true, "", "1", "2"},
        {24.0, UNIT_FEET_INCH, 4, true, "2'", "", ""},
        {7.25, UNIT_FEET_INCH, 2, true, "7", "1", "4"},
        // Decimal feet: 30 inches are 2.5 feet, not 2 inches and a half.
        {30.0, UNIT_FOOT, 4, true, "2", "1", "2"},
        {25.4 / 25.4, UNIT_MM, 1, false, "25", "1", "2"},
        // The sign stands before the whole part; the fraction is the magnitude's.
        {-2.5, UNIT_INCH, 4, false, "-2", "1", "2"},
        {-0.5, UNIT_INCH, 4, false, "-0", "1", "2"},
        {-30.5, UNIT_FEET_INCH, 4, true, "-2' 6", "1", "2"},
        {-0.01, UNIT_INCH, 2, false, "0", "", ""},
    };
    for (const FractionCase& c : cases) {
        // All three start as x, so a part expected to be empty must really have been cleared.
        char whole[DIM_FRACTION_TEXT_SIZE] = "x", num[DIM_FRACTION_TEXT_SIZE] = "x",
             den[DIM_FRACTION_TEXT_SIZE] = "x";
        dim_FormatFeetInchFraction(c.value, c.unit, c.precision, whole, num, den, c.feetInches);
        EXPECT_STREQ(whole, c.whole) << c.value << " unit " << c.unit;
        EXPECT_STREQ(num, c.numerator) << c.value << " unit " << c.unit;
        EXPECT_STREQ(den, c.denominator) << c.value << " unit " << c.unit;
    }
}

TEST(DimFormatValue, DualTextUsesTheOtherUnitSystem) {
    EXPECT_EQ(dim_AlternateUnit(UNIT_MM), UNIT_INCH);
    EXPECT_EQ(dim_AlternateUnit(UNIT_M), UNIT_INCH);
    EXPECT_EQ(dim_AlternateUnit(UNIT_INCH), UNIT_MM);
    EXPECT_EQ(dim_AlternateUnit(UNIT_FEET_INCH), UNIT_MM);
    const ScopedDisplay display(UNIT_MM);
    // UNIT_DOCUMENT stands for the display unit set above, millimetres, so its counterpart is
    // inches.
    EXPECT_EQ(dim_AlternateUnit(UNIT_DOCUMENT), UNIT_INCH);

    // Dual side in a millimetre document, code 2, trailing zeros kept.
    DimStyleRecord style;
    style.StandardCode = DIM_STD_DUAL_SIDE;
    style.Precision = 2;
    style.DimTrailingZeros = 1;
    style.DimLeadingZeros = 1;
    char text[DIM_VALUE_TEXT_SIZE];
    dim_FormatValue(style.GetUnits(true), 1.0, false, style.Precision, text, true, true);
    // Adds to the text already in the buffer, so the main value has to be formatted first. One
    // inch gives 25.40 and then 1.00 in brackets.
    dim_AppendAlternateValue(style, 1.0, text, sizeof text);
    EXPECT_STREQ(text, "25.40 [1.00]");
    // Beside inches the second text is in millimetres, zeros as the style says.
    style.Units = UNIT_INCH;
    // The appended value takes its zero rules from the style, so 0.5 inch, 12.70 mm, is written as
    // 12.7.
    style.DimTrailingZeros = 0;
    char stacked[DIM_VALUE_TEXT_SIZE] = "";
    dim_AppendAlternateValue(style, 0.5, stacked, sizeof stacked);
    EXPECT_STREQ(stacked, " [12.7]");
    // A text that the second one would overflow stays as it was.
    char small[8] = "25.40";
    // The style is in inches by now, so the addition would be [25.4] with a space before it: 5 + 7
    // characters and a terminator need 13 bytes, and there are 8.
    dim_AppendAlternateValue(style, 1.0, small, sizeof small);
    EXPECT_STREQ(small, "25.40");
}

}  // namespace
