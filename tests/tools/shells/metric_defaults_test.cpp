// The feature tools' metric defaults: once, with the unit of the document
// that is current then, the default lengths become round values in
// millimetre and centimetre documents (k x s, s 1 or 0.1) and stay inch
// defaults in any other unit; a document opened later changes nothing.
#include <gtest/gtest.h>

#include "modeling/base/txt_prefs.h"
#include "modeling/tools/blends/blend_state.h"
#include "modeling/tools/faces/facetools.h"
#include "modeling/tools/profiles/prof_tools.h"
#include "modeling/tools/shells/hole_defaults.h"
#include "modeling/tools/shells/shelltools.h"

namespace torvex::test {
namespace {

constexpr double kMm = 1.0 / 25.4;

class MetricDefaults : public ::testing::Test {
  protected:
    void SetUp() override {
        TXT_SetDisplayPrefsProvider([this] { return prefs_; });
        Reset();
    }
    void TearDown() override {
        TXT_SetDisplayPrefsProvider(nullptr);
        Reset();
    }
    static void Reset() {
        soltool_SetBlendDefaults();
        soltool_ResetHoleDefaults();
        soltool_ResetShellTools();
        soltool_FaceToolValues() = FaceToolValues();
        proftool_ResetValues();
    }
    TXT_DisplayPrefs prefs_;
};

TEST_F(MetricDefaults, RoundValuesInMillimetreAndCentimetreDocumentsInchDefaultsElsewhere) {
    struct Case {
        int16_t unit;
        double blend, counterboreDepth, holeOffset, shell, bend, profileLength;
    } kCases[] = {
        // Millimetres: 10 mm, 30 mm, 50 mm, 3 mm, 10 mm.
        {4, 10 * kMm, 30 * kMm, 50 * kMm, 3 * kMm, 10 * kMm, 10 * kMm},
        // Centimetres: 1 cm, 3 cm, 5 cm, 0.3 cm, 1 cm.
        {5, 10 * kMm, 30 * kMm, 50 * kMm, 3 * kMm, 10 * kMm, 10 * kMm},
        // Inches and feet keep every inch default.
        {1, 0.5, 0.25, 2.0, 0.25, 1.0, ProfToolValues().length},
        {2, 0.5, 0.25, 2.0, 0.25, 1.0, ProfToolValues().length},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.unit);
        Reset();
        prefs_.UnitType = c.unit;
        soltool_SetMetricFeatureDefaults();
        const ShellToolValues& v = soltool_ShellToolValues();
        for (double blend : {gBlendRadius, gBlendRadius2, gChamferDist1, gChamferDist4, gHoleRadius,
                             gHoleDepth, v.bossHeight})
            EXPECT_NEAR(blend, c.blend, 1e-12);
        EXPECT_NEAR(gCounterboreDepth, c.counterboreDepth, 1e-12);
        EXPECT_NEAR(gHoleOffset, c.holeOffset, 1e-12);
        EXPECT_NEAR(v.shellThickness, c.shell, 1e-12);
        EXPECT_NEAR(soltool_FaceToolValues().offsetDistance, c.shell, 1e-12);
        EXPECT_NEAR(v.bendRadius, c.bend, 1e-12);
        EXPECT_NEAR(proftool_Values().length, c.profileLength, 1e-12);
        EXPECT_EQ(gHoleDepth2, 0.5) << "the second end's depth is never made metric";
        EXPECT_EQ(v.bendAngle, 90.0);
    }
}

// The defaults are set once, at start-up: a millimetre document current
// when a blend or chamfer tool first starts leaves the inch defaults.
TEST_F(MetricDefaults, ADocumentOpenedLaterChangesNothing) {
    prefs_.UnitType = 1;
    soltool_SetMetricFeatureDefaults();
    prefs_.UnitType = 4;
    soltool_BlendMetricStart();
    EXPECT_EQ(gBlendRadius, 0.5);
    EXPECT_EQ(gChamferDist1, 0.5);
    EXPECT_EQ(gHoleRadius, 0.5);
}

}  // namespace
}  // namespace torvex::test
