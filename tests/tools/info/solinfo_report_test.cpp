// The report lines of the Information menu: exact texts, the same under a
// comma-decimal process locale.
#include <gtest/gtest.h>

#include <string>

#include "modeling/tools/info/solinfo_report.h"
#include "tests/support/comma_locale.h"

namespace {

// The text is made through a function pointer instead of being stored, so each call formats its
// numbers anew under the locale in force at that moment. The lambdas in the table must stay
// without captures to convert to this pointer type.
struct LineCase {
    std::string (*make)();
    const char* expected;
};

// Numbers appear with four decimals and a point, so 12.5 is expected as 12.5000. The runs of
// blanks are part of the expected text, because the comparison is exact.
const LineCase kLines[] = {
    {[] { return solinfo_LengthLine("Length", "  2.500 in"); }, " Length =    2.500 in"},
    {[] { return solinfo_VolumeValue(12.5, "cubic", "inches"); }, " 12.5000 cubic inches."},
    {[] { return solinfo_VolumeLine("Volume", " 1.0000 of inches."); }, " Volume =  1.0000 of inches."},
    {[] { return solinfo_FailedPairLine("Block_1", "Block_2", "failed"); },
     "Block_1             Block_2            failed."},
    {[] { return solinfo_InterferenceVolume(1.5, "inches"); }, "   1.5000 inches3"},
    {[] { return solinfo_InterferenceLine("A", "B", "Solid_9", "v", Pt3D(1.5, -2, 0.25)); },
     "A             B            Solid_9       v  (  1.5000,  -2.0000,   0.2500)"},
};

// Every report line has its fixed layout, and a comma-decimal locale changes
// none of them.
TEST(SolInfoReport, LinesKeepTheirLayoutInEveryLocale) {
    for (const LineCase& c : kLines)
        EXPECT_EQ(c.make(), c.expected);
    // Has to stay in scope during the second loop. The skip below leaves the test without undoing
    // the checks already made by the first loop.
    const torvex::test::CommaLocale locale;
    if (!locale.Active())
        GTEST_SKIP() << "no comma-decimal locale can be made here";
    for (const LineCase& c : kLines)
        EXPECT_EQ(c.make(), c.expected) << "under a comma-decimal locale";
}

TEST(SolInfoReport, AreaUnitsFollowTheUnitSystem) {
    struct Case {
        int16_t unit;
        int16_t first;
        const char* label;
    };
    for (const Case& c :
         {Case{1, 1, "in2"}, Case{2, 1, "in2"}, Case{4, 4, "mm2"}, Case{6, 4, "mm2"}, Case{9, 4, "mm2"}}) {
        // Units 1 and 2 both lead with code 1 and "in2", while 4, 6 and 9 lead with code 4 and
        // "mm2". Only the first entry of each array is compared.
        const SolInfoAreaUnits units = solinfo_AreaUnits(c.unit);
        EXPECT_EQ(units.codes[0], c.first) << c.unit;
        EXPECT_STREQ(units.labels[0], c.label) << c.unit;
    }
}

}  // namespace
