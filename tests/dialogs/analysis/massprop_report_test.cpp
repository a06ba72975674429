// The mass properties report file: the block of one solid line by line, the
// total's block first for several, the material suffix only where one known
// material holds, grams and ounces, the unit texts, and the same bytes under a
// comma-decimal locale.
#include "modeling/dialogs/analysis/massprop_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/base/iniutils.h"
#include "modeling/base/units.h"
#include "tests/dialogs/analysis/massprop_fixture.h"
#include "tests/support/comma_locale.h"

namespace torvex::test {
namespace {

// Checks the report text byte for byte or line by line, with the dialog class used purely as a
// calculator and writer: no window classes are registered and no init event is sent. A test sets
// unit, density and material on the report or its rows, Write produces the file and returns its
// bytes, and Lines splits them where positions matter. The rule of 59 hyphens encloses the title
// of each block.
const std::string kRule(59, '-');

class MassPropReport : public MassPropFixture {
  protected:
    // The materials file defines Steel as id 1 in Metals, which the material suffix looks up. Ids
    // such as 7 or -1 match nothing in it.
    void SetUp() override {
        MassPropFixture::SetUp();
        std::filesystem::create_directories(std::filesystem::path(User()).parent_path());
        WriteFileBytes(User(), "[_Categories]\nMetals=0\n[Metals]\nSteel=1\n[Metals.Steel]\nDensity=0.284\n");
    }
    void TearDown() override {
        // The base fixture does not flush the ini files, so it is done here, before the base takes
        // the document and texts down.
        IniFile_FlushAll();
        MassPropFixture::TearDown();
    }
    // The path is the same for each call in a test, so a second report has to replace the first;
    // the locale test compares two such results.
    std::string Write(kelMassProp3DDlgC& report) {
        const std::string path = dir.file("report.log");
        EXPECT_TRUE(report.WriteReport(path));
        return ReadFileBytes(path);
    }
    // getline drops the line ends and yields no extra entry after the last one, so the size equals
    // the number of lines written, empty ones included.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(MassPropReport, OneSolidIsTwelveLinesAndTwoEmptyOnes) {
    kelMassProp3DDlgC report({AddBlock({1, 2, 3}, 1, 2, 4, "Bracket")});
    report.SetUnit(UNIT_INCH);
    report.Row(0)->SetDensity(0.25);
    // Volume 8 at density 0.25 gives mass 2. The first moment is 2 / 12 * (2*2 + 4*4) = 3.33333,
    // taken about the centre of mass: the block sits at (1, 2, 3), yet the products stay 0. The
    // blanks before some line ends are part of the expected text.
    EXPECT_EQ(Write(report), kRule + "\n" + "Mass properties of Bracket\n" + kRule + "\n" +
                                 "                Volume:     8.00000 in^3 \n"
                                 "                  Mass:     2.00000 lb\n"
                                 "        Center of mass:     1.00000      2.00000      3.00000\n"
                                 "\n"
                                 "    Moments of inertia:     3.33333      2.83333      0.83333 (lb*in^2)\n"
                                 "   Products of inertia:     0.00000      0.00000      0.00000 (lb*in^2)\n"
                                 "\n"
                                 "     Principal moments:     3.33333      2.83333      0.83333 (lb*in^2)\n"
                                 "      Principal axis 1:     1.00000      0.00000      0.00000 \n"
                                 "      Principal axis 2:     0.00000      1.00000      0.00000 \n"
                                 "      Principal axis 3:     0.00000      0.00000      1.00000 \n");
}

TEST_F(MassPropReport, TheMassLineNamesTheMaterialOnlyWhenOneKnownMaterialHolds) {
    struct Case {
        const char* name;
        double a, b;
        int16_t idA, idB;
        int16_t unit;
        bool gramsOunces;
        const char* massLine;
    };
    // Two cubes of 1 cubic inch at 0.284 weigh 0.568 lb, which is 9.088 oz or 257.64047 g. Per
    // cubic foot the density is 0.284 * 1728 = 490.752. The suffix disappears as soon as densities
    // or ids differ, the id is unknown, or the density is 0.
    const Case cases[] = {
        {"steel", 0.284, 0.284, 1, 1, UNIT_INCH, false,
         "                  Mass:     0.56800 lb  @ 0.284000 lb/in^3  [Metals] Steel"},
        {"ounces", 0.284, 0.284, 1, 1, UNIT_INCH, true,
         "                  Mass:     9.08800 oz  @ 4.544000 oz/in3  [Metals] Steel"},
        {"grams", 0.284, 0.284, 1, 1, UNIT_CM, true,
         "                  Mass:   257.64047 g  @ 7.861093 g/cm3  [Metals] Steel"},
        {"feet", 0.284, 0.284, 1, 1, UNIT_FOOT, false,
         "                  Mass:     0.56800 lb  @ 490.752000 lb/ft^3  [Metals] Steel"},
        {"mixed densities", 0.284, 0.3, 1, 1, UNIT_INCH, false, "                  Mass:     0.58400 lb"},
        {"mixed materials", 0.284, 0.284, 1, -1, UNIT_INCH, false, "                  Mass:     0.56800 lb"},
        {"no material", 0.284, 0.284, -1, -1, UNIT_INCH, false, "                  Mass:     0.56800 lb"},
        {"unknown material", 0.284, 0.284, 7, 7, UNIT_INCH, false, "                  Mass:     0.56800 lb"},
        {"no density", 0, 0, 1, 1, UNIT_INCH, false, "                  Mass:     0.00000 lb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kelMassProp3DDlgC report({AddBlock({0, 0, 0}, 1, 1, 1, "A"), AddBlock({5, 0, 0}, 1, 1, 1, "B")});
        report.SetUnit(c.unit);
        report.SetGramsOunces(c.gramsOunces);
        // Values are set on the solids' rows, not on row 0, so the total has to work out for
        // itself whether one material covers them all.
        report.Row(1)->SetDensity(c.a);
        report.Row(2)->SetDensity(c.b);
        report.Row(1)->SetMaterialId(c.idA);
        report.Row(2)->SetMaterialId(c.idB);
        const std::vector<std::string> lines = Lines(Write(report));
        // The total's block first (8 lines and 2 empty ones), then each solid's.
        ASSERT_EQ(lines.size(), 10u + 14u + 14u);
        // The total has no principal moments or axes, which makes its block four lines shorter
        // than a solid's 14. Titles therefore stand at 1, 10 + 1 = 11 and 24 + 1 = 25, and the
        // total's mass line at 4.
        EXPECT_EQ(lines[1], "Mass properties of Total");
        EXPECT_EQ(lines[11], "Mass properties of A");
        EXPECT_EQ(lines[25], "Mass properties of B");
        EXPECT_EQ(lines[4], c.massLine);
    }
}

TEST_F(MassPropReport, UnitTextsFollowTheUnitAndTheGramsOrOunces) {
    const struct {
        int16_t unit;
        bool gramsOunces;
        double factor;
        const char *mass, *density, *inertia;
    } cases[] = {
        {UNIT_INCH, false, 1, "lb", "lb/in^3", "lb*in^2"},
        {UNIT_INCH, true, 16, "oz", "oz/in3", "oz-in2"},
        {UNIT_FEET_INCH, true, 16, "oz", "oz/ft3", "oz-ft2"},
        {UNIT_YARD, true, 16, "oz", "oz/ft3", "oz-ft2"},
        {UNIT_MM, false, 1, "kg", "kg/mm^3", "kg*mm^2"},
        {UNIT_MM, true, 1000, "g", "g/mm3", "g-mm2"},
        {UNIT_M, true, 1000, "g", "g/m3", "g-m2"},
        {UNIT_DM, true, 1000, "g", "g/dm3", "g-dm2"},
    };
    // Unit texts and factors need no solids, so an empty report serves for all cases. Factors
    // count from the pound for inches, feet and yards (16 oz) and from the kilogram for metric
    // units (1000 g).
    kelMassProp3DDlgC report({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        report.SetUnit(c.unit);
        report.SetGramsOunces(c.gramsOunces);
        EXPECT_EQ(report.MassFactor(), c.factor);
        EXPECT_EQ(report.MassUnitName(), c.mass);
        EXPECT_EQ(report.DensityUnitName(), c.density);
        EXPECT_EQ(report.InertiaUnitName(), c.inertia);
    }
}

TEST_F(MassPropReport, TheBytesDoNotDependOnTheLocale) {
    kelMassProp3DDlgC report({AddBlock({1, 2, 3}, 1, 2, 4, "Bracket"), AddBlock({-1, 0, 0}, 1, 1, 1, "Pin")});
    // Row 0 is the total of two solids here, so density and material are set through it.
    report.Row(0)->SetDensity(0.284);
    report.Row(0)->SetMaterialId(1);
    // The reference is written before the locale changes. Where the system offers no comma-decimal
    // locale there is nothing to compare, and the test is skipped.
    const std::string plain = Write(report);
    CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no comma-decimal locale";
    EXPECT_EQ(Write(report), plain);
    // Confirms that the compared text really contains a density with a decimal point, so that the
    // equality covers such a number.
    EXPECT_NE(plain.find("0.284000 lb/in^3"), std::string::npos);
}

TEST_F(MassPropReport, AFileThatCannotBeWrittenWritesNothing) {
    kelMassProp3DDlgC report({AddBlock({0, 0, 0}, 1, 1, 1)});
    // The parent folders do not exist. WriteReport has to return false without creating them.
    EXPECT_FALSE(report.WriteReport(dir.file("missing/folder/report.log")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

}  // namespace
}  // namespace torvex::test
