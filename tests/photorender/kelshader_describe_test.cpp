// The shader wrapper's argument descriptions: declared types, the section an
// argument's description comes from, sub-types, value labels, ranges with
// their bound flags, and the choices of list constraints.
#include <gtest/gtest.h>

#include <string>

#include "modeling/appstate/pen.h"
#include "modeling/math/pt3d.h"
#include "modeling/photorender/kelshader.h"
#include "platform/render/kit_args.h"
#include "tests/photorender/shader_fixture.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

// Each test starts with the test prototypes registered, and the names used below ("ranges", "xa",
// "plain" and so on) come from that registration. The wrappers are locals of the tests, so no test
// sees another's shader.
class ShaderDescriptions : public ::testing::Test {
  protected:
    void SetUp() override { RegisterTestPrototypes(); }
};

TEST_F(ShaderDescriptions, DeclaredTypes) {
    kelShader shader(1, "ranges");
    int32_t type = 0;
    char name[16];
    ASSERT_TRUE(shader.GetArgType("at", &type, name, sizeof(name)));
    EXPECT_EQ(type, KIT_POINT);
    EXPECT_STREQ(name, "POINT");
    EXPECT_TRUE(shader.IsArgType("towards", KIT_VECTOR));
    EXPECT_FALSE(shader.IsArgType("towards", KIT_POINT));
    EXPECT_FALSE(shader.GetArgType("nope", &type));
    EXPECT_FALSE(shader.GetArgType(nullptr, &type));
    // A default-constructed wrapper holds no shader, so even "at", which was found above, has no
    // type here.
    kelShader empty;
    EXPECT_FALSE(empty.GetArgType("at", &type));
}

TEST_F(ShaderDescriptions, TheSectionOfAnArgument) {
    // Section names read class.prototype.argument, with * as a wildcard, and the most specific one
    // present wins. For x of xa there is no Color.xa.x, so Color.*.x answers before *.*.x and
    // *.*.*. An exact section with MapToSection hands the argument on to the section it names.
    RenderFixFile file(
        "[Color.*.x]\nArgSubType=StrEnum\n"
        "[*.*.x]\nArgSubType=FloatLength\n"
        "[*.*.*]\nArgSubType=FloatNone\n"
        "[Color.xb.x]\nMapToSection=Shared\n"
        "[Shared]\nArgSubType=strimagefile\n"
        "[Color.xa.y]\nMapToSection=\nArgSubType=ShLight\n"
        "[Reflectance.xr.y]\nMapToSection=Nowhere\n");
    const struct {
        ShaderClassId id;
        const char* prototype;
        const char* arg;
        const char* section;
        int32_t subType;
    } cases[] = {
        {1, "xa", "x", "Color.*.x", 10},      // the class form
        {2, "xr", "x", "*.*.x", 13},          // another class: the any-class form
        {1, "plain", "colour", "*.*.*", 12},  // no section of its own
        {1, "xb", "x", "Shared", 9},          // mapped, sub-type name in lower case
        {1, "xa", "y", "Color.xa.y", 8},      // an empty map is ignored
        {2, "xr", "y", "Nowhere", 0},         // mapped to a section the file lacks
    };
    for (const auto& c : cases) {
        kelShader shader(c.id, c.prototype);
        EXPECT_EQ(shader.GetArgSection(c.arg), c.section) << c.prototype << "." << c.arg;
        // Starting from -1 shows that the call writes its result even when it returns false: the
        // last row expects the default, 0, and not an untouched variable.
        int32_t subType = -1;
        char name[32] = "";
        EXPECT_EQ(shader.GetArgSubType(c.arg, &subType, 0, name, sizeof(name)), c.subType != 0) << c.arg;
        EXPECT_EQ(subType, c.subType) << c.prototype << "." << c.arg;
        if (c.subType != 0) {
            // The name handed back must lead to the same number again, whatever case the file
            // spelled it in.
            EXPECT_EQ(kelShader::SubTypeFromName(name), c.subType);
        }
    }
    // Without a sub-type the default answers.
    kelShader shader(2, "xr");
    // The argument y of xr is mapped to Nowhere, and the search does not go back to *.*.* from
    // there: the table above got 0 for it with a default of 0. With 12 as the default the same
    // lookup gives 12 and counts as found.
    int32_t subType = 0;
    EXPECT_TRUE(shader.GetArgSubType("y", &subType, 12));
    EXPECT_EQ(subType, 12);
    EXPECT_EQ(kelShader::SubTypeFromName("floatvolume"), 15);
    // Names match as a whole: "Float" only begins names such as FloatLength, so it gives 0, the
    // number for no sub-type.
    EXPECT_EQ(kelShader::SubTypeFromName("Float"), 0);
    EXPECT_STREQ(kelShader::SubTypeToName(11), "StrLightFile");
    EXPECT_EQ(kelShader::SubTypeToName(16), nullptr);
}

TEST_F(ShaderDescriptions, ValueLabels) {
    // The argument x has its own section with one usable label, while y has none and falls through
    // to *.*.*.
    RenderFixFile file("[Color.xa.x]\n1=Once\n2=\n[*.*.*]\n7=Seven\n");
    kelShader shader(1, "xa");
    std::string label;
    ASSERT_TRUE(shader.GetArgValueLabel("x", 1, false, label));
    EXPECT_EQ(label, "Once");
    ASSERT_TRUE(shader.GetArgValueLabel("x", 3, true, label));
    // With the third argument true a missing label is made up from the section's name and the
    // value, padded with zeros to three digits: 3 gives (003), and 1234 below keeps its four
    // digits. With false the call fails instead.
    EXPECT_EQ(label, "Color.xa.x(003)");
    EXPECT_FALSE(shader.GetArgValueLabel("x", 3, false, label));
    ASSERT_TRUE(shader.GetArgValueLabel("x", 2, true, label));  // an empty label is none
    EXPECT_EQ(label, "Color.xa.x(002)");
    ASSERT_TRUE(shader.GetArgValueLabel("y", 1234, true, label));
    // The made-up label names the section that was found, not the argument asked for, hence the
    // wildcards.
    EXPECT_EQ(label, "*.*.*(1234)");
    ASSERT_TRUE(shader.GetArgValueLabel("y", 7, false, label));
    EXPECT_EQ(label, "Seven");
    // Six bytes hold five characters and the terminator, so "Color.xa.x(003)" is cut to "Color"
    // and stays terminated.
    char small[6];
    EXPECT_STREQ(shader.GetArgValueLabel("x", 3, true, small, sizeof(small)), "Color");
    EXPECT_EQ(shader.GetArgValueLabel("x", 3, true, nullptr, 0), nullptr);
}

TEST_F(ShaderDescriptions, SingleRangesAndTheirFlags) {
    kelShader shader(1, "ranges");
    // The flag set3 picks an argument's second constraint instead of its first. The noLower and
    // noUpper columns say that a bound is absent, the reverse of the kit's flags: (true, false)
    // there becomes false, true here.
    const struct {
        const char* arg;
        bool set3;
        bool found;
        double lower, upper;
        bool noLower, noUpper;
    } cases[] = {
        {"flagged", false, true, 0.0, 2.0, false, true},    // kit flags (true, false)
        {"unflagged", false, true, -1.0, 1.0, true, true},  // no kit flags: both unbounded
        {"unflagged", true, true, -5.0, 5.0, false, true},  // the second constraint
        {"flagged", true, false, 0, 0, false, false},       // has no second constraint
        {"tint", false, false, 0, 0, false, false},         // three ranges, not one
        {"count", false, false, 0, 0, false, false},        // integers
    };
    for (const auto& c : cases) {
        // The value 99 is no bound in the table, so finding it again after a refused call proves
        // that the lower bound was left alone.
        double lower = 99, upper = 99;
        bool noLower = false, noUpper = false;
        EXPECT_EQ(shader.GetArgRangeDouble(c.arg, &lower, &noLower, &upper, &noUpper, c.set3), c.found)
            << c.arg;
        if (c.found) {
            EXPECT_EQ(lower, c.lower) << c.arg;
            EXPECT_EQ(upper, c.upper) << c.arg;
            EXPECT_EQ(noLower, c.noLower) << c.arg;
            EXPECT_EQ(noUpper, c.noUpper) << c.arg;
        } else {
            EXPECT_EQ(lower, 99) << c.arg;
        }
    }
    EXPECT_TRUE(shader.HasArgConstraint("unflagged", true));
    EXPECT_FALSE(shader.HasArgConstraint("flagged", true));
    EXPECT_FALSE(shader.HasArgConstraint("bare", false));

    int32_t low = 0, high = 0;
    // Both flags start true, so the false results below must have been written by the call.
    bool noLow = true, noHigh = true;
    ASSERT_TRUE(shader.GetArgRangeInt32("count", &low, &noLow, &high, &noHigh));
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 9);
    EXPECT_FALSE(noLow);
    EXPECT_FALSE(noHigh);
    // The integer reader refuses a range of doubles, just as the double reader refused "count" in
    // the table.
    EXPECT_FALSE(shader.GetArgRangeInt32("flagged", &low, &noLow, &high, &noHigh));
    uint16_t ulow = 0, uhigh = 0;
    ASSERT_TRUE(shader.GetArgRangeUInt16("count", &ulow, &noLow, &uhigh, &noHigh));
    EXPECT_EQ(uhigh, 9);
}

TEST_F(ShaderDescriptions, PerComponentRanges) {
    kelShader shader(1, "ranges");
    double lower[3], upper[3];
    bool noLower[3], noUpper[3];
    // The size asked for must equal the number of ranges. Three ranges are not cut down to two,
    // and a single range is not spread over three components; both give 0.
    EXPECT_EQ(shader.GetArgRanges("tint", lower, noLower, upper, noUpper, 3), 3);
    EXPECT_EQ(shader.GetArgRanges("tint", lower, noLower, upper, noUpper, 2), 0);
    EXPECT_EQ(shader.GetArgRanges("flagged", lower, noLower, upper, noUpper, 3), 0);

    // tint's kit flags: red has no upper bound, blue no lower bound.
    Pt3D rgbLow, rgbHigh;
    ASSERT_TRUE(shader.GetArgColorRangeRGB("tint", &rgbLow, noLower, &rgbHigh, noUpper));
    EXPECT_FALSE(noLower[0]);
    EXPECT_TRUE(noUpper[0]);
    EXPECT_FALSE(noUpper[1]);
    EXPECT_TRUE(noLower[2]);
    Color8 low, high;
    ASSERT_TRUE(shader.GetArgColorRange("tint", &low, noLower, &high, noUpper));
    EXPECT_EQ(low, Color8(0, 0, 0));
    EXPECT_EQ(high, Color8(255, 255, 255));

    // A colour without ranges: 0..255 open above, one warning a call.
    LogCapture log;
    ASSERT_TRUE(shader.GetArgColorRange("bare", &low, noLower, &high, noUpper));
    EXPECT_EQ(high, Color8(255, 255, 255));
    EXPECT_FALSE(noLower[0] || noLower[1] || noLower[2]);
    EXPECT_TRUE(noUpper[0] && noUpper[1] && noUpper[2]);
    EXPECT_TRUE(log.Contains("Color.ranges.bare:COLOR arg without range"));
    // The RGB form makes up no range: for the same argument that got 0..255 above it returns
    // false.
    EXPECT_FALSE(shader.GetArgColorRangeRGB("bare", &rgbLow, noLower, &rgbHigh, noUpper));

    // Points as the kit says; vectors -1..1 whenever the kit has three ranges.
    Pt3D p, q;
    ASSERT_TRUE(shader.GetArgPointRanges("at", &p, noLower, &q, noUpper));
    EXPECT_EQ(p, Pt3D(-10, -10, -10));
    EXPECT_EQ(q, Pt3D(10, 10, 10));
    ASSERT_TRUE(shader.GetArgPointRanges("towards", &p, noLower, &q, noUpper));
    EXPECT_EQ(p, Pt3D(-1, -1, -1));
    EXPECT_EQ(q, Pt3D(1, 1, 1));
    EXPECT_FALSE(noLower[0] || noUpper[2]);
    // The -1..1 answer depends on the kit having ranges at all; a vector without them is refused.
    EXPECT_FALSE(shader.GetArgPointRanges("bare towards", &p, noLower, &q, noUpper));
}

TEST_F(ShaderDescriptions, Choices) {
    kelShader shader(1, "ranges");
    // The zeros let the test see that a buffer of two gets two values and that the third element
    // is not touched.
    int32_t values[8] = {};
    EXPECT_EQ(shader.GetArgChoices("mode", false, values, 2), 2);
    EXPECT_EQ(values[0], 10);
    EXPECT_EQ(values[1], 20);
    EXPECT_EQ(values[2], 0);
    // A null buffer of size 0 asks for the number of choices, 5, whereas a short buffer returns
    // how many were stored: 2 above. To fetch a whole list, ask for the count first.
    EXPECT_EQ(shader.GetArgChoices("mode", false, nullptr, 0), 5);
    EXPECT_EQ(shader.GetArgChoices("mode", false, values, 8), 5);
    EXPECT_EQ(shader.GetArgChoices("wide", false, values, 8), 2);
    EXPECT_EQ(values[0], 0x2345);                                     // unsigned lists keep their low 16 bits
    EXPECT_EQ(shader.GetArgChoices("flagged", false, values, 8), 0);  // a range is no list
    // The list is the first constraint of "mode"; there is no second one to read.
    EXPECT_EQ(shader.GetArgChoices("mode", true, values, 8), 0);
    EXPECT_EQ(shader.GetArgChoices("bare", false, nullptr, 0), 0);
}

}  // namespace
}  // namespace torvex::test
