// Units: conversions and their inverses, unit names and labels, length display
// (feet and inches with the 0xAD separator), fields and the unit-change steps.
#include "modeling/base/units.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/base/filemgr.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt_prefs.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace {

// Installs fixed display preferences for the enclosing scope. The destructor clears the provider
// instead of putting an earlier one back, so two of these must not overlap in one test.
class ScopedPrefs {
  public:
    ScopedPrefs(int16_t unit, int16_t comma) {
        TXT_DisplayPrefs prefs;
        prefs.UnitType = unit;
        prefs.CommaAsDecimal = comma;
        // The lambda copies prefs because the local is gone once the constructor returns, while
        // the provider is still called later.
        TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
    }
    ~ScopedPrefs() { TXT_SetDisplayPrefsProvider({}); }
};

struct Pt {
    double x, y, z;
};

TEST(Units, Conversions) {
    EXPECT_EQ(UNIT_ToDisplay(1, UNIT_MM), 25.4);
    EXPECT_EQ(UNIT_FromDisplay(25.4, UNIT_MM), 1);
    EXPECT_EQ(UNIT_ToDisplay(36, UNIT_YARD), 1);
    EXPECT_EQ(UNIT_ToDisplay(24, UNIT_FEET_INCH), 2);
    EXPECT_EQ(UNIT_ToDisplay(1, UNIT_POINT), 72);
    EXPECT_EQ(UNIT_ToDisplay(1.25, UNIT_DEGREE), 1.25);
    // Codes 0 and 11 name no unit here, and the value comes back unscaled.
    EXPECT_EQ(UNIT_ToDisplay(1.25, 0), 1.25);
    EXPECT_EQ(UNIT_ToDisplay(1.25, 11), 1.25);
    // Points convert lengths only.
    EXPECT_EQ(UNIT_AreaToDisplay(1, UNIT_POINT), 1);
    EXPECT_EQ(UNIT_VolumeToDisplay(1, UNIT_POINT), 1);
    EXPECT_NEAR(UNIT_AreaToDisplay(1, UNIT_MM), 645.16, 1e-12);
    // A foot is 12 inches, so 12 * 12 * 12 = 1728 cubic inches make one cubic foot.
    EXPECT_NEAR(UNIT_VolumeToDisplay(1728, UNIT_FOOT), 1, 1e-15);
    EXPECT_NEAR(UNIT_VolumeToDisplay(1, UNIT_M), 0.0254 * 0.0254 * 0.0254, 1e-20);
    // Density scales the opposite way to volume: 1 per cubic inch is 1728 per cubic foot.
    EXPECT_EQ(UNIT_DensityToDisplay(1, UNIT_FOOT), 1728);
    // Metric densities change the mass unit too: the pound becomes 0.45359237 kg, then is divided
    // by the 16.387 cubic centimetres in a cubic inch, giving about 0.0277.
    EXPECT_NEAR(UNIT_DensityToDisplay(1, UNIT_CM), 0.45359237 / (2.54 * 2.54 * 2.54), 1e-15);
    // Inertia goes with the square of the length, so 144 = 12 * 12 becomes 1. The metric case
    // below also turns pounds into kilograms, about 292.64 for 1.
    EXPECT_EQ(UNIT_InertiaToDisplay(144, UNIT_FEET_INCH), 1);
    EXPECT_NEAR(UNIT_InertiaToDisplay(1, UNIT_MM), 0.45359237 * 25.4 * 25.4, 1e-9);
    // Every from-display conversion inverts its to-display twin.
    for (int16_t code = -1; code <= 11; ++code) {
        const double v = 3.7;
        EXPECT_NEAR(UNIT_FromDisplay(UNIT_ToDisplay(v, code), code), v, 1e-12) << code;
        EXPECT_NEAR(UNIT_AreaFromDisplay(UNIT_AreaToDisplay(v, code), code), v, 1e-12) << code;
        EXPECT_NEAR(UNIT_VolumeFromDisplay(UNIT_VolumeToDisplay(v, code), code), v, 1e-12) << code;
        EXPECT_NEAR(UNIT_DensityFromDisplay(UNIT_DensityToDisplay(v, code), code), v, 1e-12) << code;
    }
    Pt p{1, 2, 3};
    // Source and destination are the same point, so the conversion has to work in place: y goes
    // from 2 to 2 * 2.54 = 5.08 and the way back restores it.
    UNIT_PointToDisplay(&p, p, UNIT_CM);
    EXPECT_NEAR(p.y, 5.08, 1e-12);
    UNIT_PointFromDisplay(&p, p, UNIT_CM);
    EXPECT_NEAR(p.z, 3, 1e-12);
}

TEST(Units, DocumentUnitComesFromThePreferences) {
    // Inches are expected while no provider is set, so this check has to come before the
    // ScopedPrefs below.
    EXPECT_EQ(UNIT_GetDocumentUnit(), UNIT_INCH);
    EXPECT_EQ(UNIT_ToDisplay(2, UNIT_DOCUMENT), 2);
    const ScopedPrefs prefs(UNIT_MM, 0);
    EXPECT_EQ(UNIT_GetDocumentUnit(), UNIT_MM);
    EXPECT_EQ(UNIT_ToDisplay(2, UNIT_DOCUMENT), 50.8);
    EXPECT_TRUE(UNIT_IsMetric(UNIT_DM));
    EXPECT_FALSE(UNIT_IsMetric(UNIT_POINT));
}

// The buffer starts with a marker text so that a call which writes nothing can be told from one
// that writes an empty string. The return value is 1 in both cases.
std::string Length(double x, int16_t code, int16_t form, int width, int decimals) {
    char buffer[64] = "untouched";
    EXPECT_EQ(UNIT_FormatLength(x, code, form, width, decimals, buffer, sizeof buffer), 1);
    return buffer;
}

TEST(Units, FormatLength) {
    // The suffix is looked up, not spelled out, so the expected texts hold whatever name the
    // string table gives at this point.
    const std::string mm = UNIT_GetName(UNIT_MM, 2);
    // In feet and inches a part that comes to zero is dropped, except that 0 itself gives 0'. The
    // sign stands once, in front of the feet: -18 is -1' and 6.0". With two decimals 11.7 is shown
    // as a whole foot. Negative decimals give an empty text.
    const struct {
        double x;
        int16_t code, form;
        // The width pads the number alone: 1 inch at width 8 gives eight characters and then the
        // inch mark.
        int width, decimals;
        // Literals are split after \xAD because a following digit would be read as part of the hex
        // escape.
        std::string text;
    } cases[] = {
        // Feet and inches: whole feet, the 0xAD separator, inches with their decimals.
        {66.5, UNIT_FEET_INCH, 3, 0, 2,
         "5'\xAD"
         "6.50\""},
        {11.7, UNIT_FEET_INCH, 3, 0, 2, "1'"},
        {6, UNIT_FEET_INCH, 3, 0, 2, "6.00\""},
        {-12, UNIT_FEET_INCH, 3, 0, 2, "-1'"},
        {-18, UNIT_FEET_INCH, 3, 0, 1,
         "-1'\xAD"
         "6.0\""},
        {0, UNIT_FEET_INCH, 3, 0, 2, "0'"},
        {1, UNIT_INCH, 3, 8, 2, "    1.00\""},
        {30, UNIT_FOOT, 3, 0, 1, "2.5'"},
        {1, UNIT_MM, 2, 0, 2, "25.40" + mm},
        {2e9, UNIT_MM, 2, 0, 2, "5.08E+10" + mm},
        {1e-12, UNIT_MM, 2, 0, 1, "2.5E-11" + mm},
        {0, UNIT_MM, 2, 0, 2, "0.00" + mm},
        {45.5, UNIT_DEGREE, 1, 6, 1, "  45.5\xB0"},
        {45.5, UNIT_DEGREE, 1, 0, -1, ""},
        {1, UNIT_INCH, 3, 0, -1, ""},
        // Yards and unknown codes write nothing.
        {36, UNIT_YARD, 1, 0, 2, "untouched"},
        {36, 12, 1, 0, 2, "untouched"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Length(c.x, c.code, c.form, c.width, c.decimals), c.text) << c.x << " code " << c.code;
    }
    // Five bytes hold four characters and the terminator, so the text is cut after the first inch
    // digit.
    char small[5];
    UNIT_FormatLength(66.5, UNIT_FEET_INCH, 3, 0, 2, small, sizeof small);
    EXPECT_STREQ(small,
                 "5'\xAD"
                 "6");
    EXPECT_EQ(UNIT_FormatLength(1, UNIT_INCH, 3, 0, 2, nullptr, 8), 0);
    // Set only after the table has run, so that those cases see the default preferences.
    const ScopedPrefs prefs(UNIT_FEET_INCH, 0);
    EXPECT_EQ(Length(13, UNIT_DOCUMENT, 3, 0, 0),
              "1'\xAD"
              "1\"");
}

TEST(Units, FormatLengthField) {
    char buffer[32];
    // A zero length returns 0 but still fills the field: seven characters, one decimal whatever
    // number was asked for, and no unit mark.
    EXPECT_EQ(UNIT_FormatLengthField(0, UNIT_MM, 2, 3, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "    0.0");
    EXPECT_EQ(UNIT_FormatLengthField(1.5, UNIT_INCH, 3, 2, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "   1.50\"");
    const ScopedPrefs prefs(UNIT_INCH, 1);
    EXPECT_EQ(UNIT_FormatLengthField(1.5, UNIT_INCH, 3, 2, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "   1,50\"");
    EXPECT_EQ(UNIT_FormatLengthField(0, UNIT_INCH, 3, 2, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "    0,0");
}

TEST(Units, NamesAndLabels) {
    EXPECT_EQ(UNIT_GetName(UNIT_INCH, 3), "\"");
    EXPECT_EQ(UNIT_GetName(UNIT_FOOT, 3), "'");
    EXPECT_EQ(UNIT_GetName(UNIT_FEET_INCH, 3), " ' ");
    EXPECT_EQ(UNIT_GetName(UNIT_DEGREE, 9), "\xB0");
    EXPECT_EQ(UNIT_GetName(UNIT_INCH, 4), "");
    // Yards have no name of their own and take the second form of the inch name, whichever form is
    // requested.
    EXPECT_EQ(UNIT_GetName(UNIT_YARD, 4), UNIT_GetName(UNIT_INCH, 2));
    char name[2] = "x";
    // The last argument decides what happens when the name does not fit: false cuts it to the
    // buffer, true leaves the buffer empty.
    UNIT_GetName(UNIT_FEET_INCH, 3, name, sizeof name, false);
    EXPECT_STREQ(name, " ");
    UNIT_GetName(UNIT_FEET_INCH, 3, name, sizeof name, true);
    EXPECT_STREQ(name, "");

    for (const int16_t code : {UNIT_DEGREE, UNIT_POINT, int16_t{0}, int16_t{11}}) {
        // With a null buffer the label is still returned, so callers need not supply storage.
        EXPECT_STREQ(UNIT_InertiaLabel(code, nullptr, 0), "???") << code;
        EXPECT_STREQ(UNIT_DensityLabel(code, nullptr, 0), "???") << code;
        EXPECT_STREQ(UNIT_VolumeLabel(code, nullptr, 0), "???") << code;
    }
    char label[3];
    EXPECT_EQ(UNIT_VolumeLabel(UNIT_DEGREE, label, sizeof label), label);
    EXPECT_STREQ(label, "??");
    // A name the table lacks is never matched, not even by the empty text.
    int16_t code = -5;
    // A failed lookup must leave the output alone, which the starting value of -5 shows.
    EXPECT_FALSE(UNIT_CodeFromName("", &code));
    EXPECT_FALSE(UNIT_CodeFromName("no such unit", &code));
    EXPECT_EQ(code, -5);
}

// With the program's own English texts loaded.
TEST(Units, NamesFromTheShippedStringTable) {
    torvex::test::TempDir user;
    // Declared after the temporary directory, so it is destroyed before the directory its paths
    // point into.
    const torvex::test::FolderRoots roots({{"TORVEX_DATA_DIR", TORVEX_TEST_SOURCE_DATA},
                                           {"XDG_DATA_HOME", user.file("data")},
                                           {"XDG_STATE_HOME", user.file("state")},
                                           {"XDG_CACHE_HOME", user.file("cache")},
                                           {"XDG_CONFIG_HOME", user.file("config")}});
    ASSERT_EQ(IString_Init(), 1);

    EXPECT_EQ(UNIT_GetName(UNIT_MM, 2), "mm");
    EXPECT_EQ(UNIT_GetName(UNIT_MM, 3), "mm");
    EXPECT_EQ(UNIT_GetName(UNIT_CM, 1), "Centimeters");
    EXPECT_EQ(UNIT_GetName(UNIT_YARD, 1), "in");
    EXPECT_EQ(Length(1, UNIT_MM, 2, 0, 2), "25.40mm");
    EXPECT_EQ(Length(66.5, UNIT_FEET_INCH, 2, 0, 1),
              "5ft\xAD"
              "6.5in");
    int16_t code = 0;
    EXPECT_TRUE(UNIT_CodeFromName("Centimeters", &code));
    EXPECT_EQ(code, UNIT_CM);
    EXPECT_TRUE(UNIT_CodeFromName("Feet and Inches", &code));
    EXPECT_EQ(code, UNIT_FEET_INCH);
    // Only the long name is matched, not the abbreviation.
    EXPECT_FALSE(UNIT_CodeFromName("cm", &code));
    EXPECT_STREQ(UNIT_InertiaLabel(UNIT_YARD, nullptr, 0), "lb*ft^2");
    EXPECT_STREQ(UNIT_DensityLabel(UNIT_INCH, nullptr, 0), "lb/in^3");
    char label[8];
    EXPECT_STREQ(UNIT_VolumeLabel(UNIT_DM, label, sizeof label), "dm^3");

    IString_Term();
}

TEST(Units, ChangeStepsRunInOrder) {
    std::vector<int> order;
    // Hooks are registered out of order on purpose: the run order must come from the step, not
    // from registration.
    UNIT_SetChangeHook(UnitChangeStep::StatusFields, [&order] { order.push_back(5); });
    UNIT_SetChangeHook(UnitChangeStep::ReloadPens, [&order] { order.push_back(1); });
    UNIT_SetChangeHook(UnitChangeStep::EditObjectDialog, [&order] { order.push_back(4); });
    UNIT_AfterUnitChange();
    EXPECT_EQ(order, (std::vector<int>{1, 4, 5}));
    // The hooks capture the local vector by reference and would outlive it, so each is cleared
    // before the test returns. The second run then adds nothing and the size stays 3.
    for (auto step :
         {UnitChangeStep::StatusFields, UnitChangeStep::ReloadPens, UnitChangeStep::EditObjectDialog}) {
        UNIT_SetChangeHook(step, {});
    }
    UNIT_AfterUnitChange();
    EXPECT_EQ(order.size(), 3u);
}

}  // namespace
