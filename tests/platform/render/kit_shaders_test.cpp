// The rendering kit's calls: the status rules, the registry's prototypes,
// typed arguments and their constraints, sub-shaders kept alive by reference
// counts (and never looped), independent copies, stale handles refused,
// materials and the tone list. Every test ends with as many live shaders as
// it started with.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/render/kit_registry.h"
#include "platform/render/kit_shaders.h"

namespace torvex::test {
namespace {

constexpr int32_t kColor = 0x50001;
constexpr int32_t kRefl = 0x50002;
constexpr int32_t kTxSpace = 0x50005;
constexpr int32_t kLight = 0x50008;

KitArgValue Rec(int32_t type) {
    KitArgValue v;
    v.Clear();
    v.type = type;
    return v;
}

KitArgValue ShaderRec(LiShader s) {
    KitArgValue v = Rec(KIT_SHADER);
    v.v.shader = s;
    return v;
}

float ArgFloat(LiShader s, const char* name) {
    KitArgValue v = Rec(0);
    EXPECT_EQ(LiShaderGetArg(s, name, &v), LI_OK) << name;
    return v.v.f;
}

class KitShaders : public ::testing::Test {
  protected:
    void SetUp() override { start_ = LiShaderLiveCount(); }
    void TearDown() override { EXPECT_EQ(LiShaderLiveCount(), start_) << "a shader outlived the test"; }
    int64_t start_ = 0;
};

TEST_F(KitShaders, EveryClassOffersThePrototypesTheProgramNames) {
    const struct {
        int32_t kitClass;
        std::set<std::string> names;
    } cases[] = {
        {0x50001, {"plain", "decal", "wrapped image"}},
        {0x50002, {"mirror", "decal", "environment"}},
        {0x50003, {"plain", "wrapped square", "wrapped mask"}},
        {0x50004, {"rough"}},
        {0x50005,
         {"arbitrary plane", "cylindrical", "spherical", "auto axis", "uv", "x plane", "y plane", "z plane"}},
        {0x50006, {"none"}},
        {0x50007, {"graduated", "plain", "scaled image"}},
        {0x50008, {"ambient", "distant"}},
    };
    for (const auto& c : cases) {
        uint32_t count = 0;
        const char* const* names = nullptr;
        ASSERT_EQ(LiShaderGetPrototypes(c.kitClass, &count, &names), LI_OK);
        std::set<std::string> listed(names, names + count);
        for (const std::string& name : c.names) {
            EXPECT_TRUE(listed.count(name)) << std::hex << c.kitClass << " " << name;
            LiShader s = LiShaderCreate(c.kitClass, name.c_str());
            ASSERT_NE(s, nullptr) << name;
            int32_t cls = 0;
            const char* proto = nullptr;
            EXPECT_EQ(LiShaderEnquire(s, &cls, &proto, nullptr, nullptr), LI_OK);
            EXPECT_EQ(cls, c.kitClass);
            EXPECT_STREQ(proto, name.c_str());
            EXPECT_EQ(LiShaderDestroy(s), LI_OK);
        }
    }
    uint32_t count = 7;
    const char* const* names = nullptr;
    EXPECT_EQ(LiShaderGetPrototypes(0x50009, &count, &names), LI_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_NE(LiShaderGetPrototypes(0x50000, &count, &names), LI_OK);
    EXPECT_NE(LiShaderGetPrototypes(kColor, nullptr, &names), LI_OK);
}

TEST_F(KitShaders, BadInputIsRefusedWithAStatusOrANullHandle) {
    EXPECT_EQ(LiShaderCreate(kColor, "no such prototype"), nullptr);
    EXPECT_EQ(LiShaderCreate(kColor, nullptr), nullptr);
    EXPECT_EQ(LiShaderCreate(0x5000D, "plain"), nullptr);
    EXPECT_EQ(LiShaderCopy(nullptr), nullptr);

    LiShader s = LiShaderCreate(kColor, "plain");
    KitArgValue v = Rec(KIT_COLOR);
    EXPECT_EQ(LiShaderSetArg(s, "no such argument", &v), LI_ERR_UNKNOWN_ARG);
    EXPECT_EQ(LiShaderSetArg(s, nullptr, &v), LI_ERR_NULL);
    EXPECT_EQ(LiShaderSetArg(s, "colour", nullptr), LI_ERR_NULL);
    KitArgValue wrong = Rec(KIT_SFLOAT);
    EXPECT_EQ(LiShaderSetArg(s, "colour", &wrong), LI_ERR_TYPE);
    EXPECT_EQ(LiShaderParameterEnquire(s, "colour", 0x9B0006, &v), LI_ERR_NO_ANSWER);

    // A destroyed shader's handle is refused, not followed.
    ASSERT_EQ(LiShaderDestroy(s), LI_OK);
    EXPECT_EQ(LiShaderDestroy(s), LI_ERR_HANDLE);
    EXPECT_EQ(LiShaderGetArg(s, "colour", &v), LI_ERR_HANDLE);
    EXPECT_EQ(LiShaderEnquire(s, nullptr, nullptr, nullptr, nullptr), LI_ERR_HANDLE);
    EXPECT_EQ(LiShaderCopy(s), nullptr);
    EXPECT_EQ(LiShaderDestroy(nullptr), LI_ERR_NULL);
}

TEST_F(KitShaders, ArgumentsStartAtTheirDefaultsAndKeepWhatIsSet) {
    LiShader mirror = LiShaderCreate(kRefl, "mirror");
    EXPECT_FLOAT_EQ(ArgFloat(mirror, "ambient factor"), 1.0f);
    EXPECT_FLOAT_EQ(ArgFloat(mirror, "mirror factor"), 0.0f);
    KitArgValue v = Rec(KIT_SFLOAT);
    v.v.f = 0.4f;
    ASSERT_EQ(LiShaderSetArg(mirror, "mirror factor", &v), LI_OK);
    EXPECT_FLOAT_EQ(ArgFloat(mirror, "mirror factor"), 0.4f);

    // A text is the kit's own copy.
    LiShader image = LiShaderCreate(kColor, "wrapped image");
    std::string name = "wood.jpg";
    KitArgValue text = Rec(KIT_STRING);
    text.v.str = name.c_str();
    ASSERT_EQ(LiShaderSetArg(image, "file name", &text), LI_OK);
    name = "overwritten";
    KitArgValue got = Rec(0);
    ASSERT_EQ(LiShaderGetArg(image, "file name", &got), LI_OK);
    EXPECT_EQ(got.type, KIT_STRING);
    EXPECT_STREQ(got.v.str, "wood.jpg");
    LiShaderDestroy(image);
    LiShaderDestroy(mirror);
}

TEST_F(KitShaders, EnquiriesAnswerTypesAndConstraints) {
    LiShader mirror = LiShaderCreate(kRefl, "mirror");
    const struct {
        int32_t code;
        int32_t type;
        int64_t value;  // checked for ENUM and UINT32 answers
    } cases[] = {
        {LI_ENQ_TYPE, KIT_ENUM, KIT_SFLOAT},       {LI_ENQ_RANGE_KIND, KIT_ENUM, 1},
        {LI_ENQ_RANGE_TYPE, KIT_ENUM, KIT_SFLOAT}, {LI_ENQ_RANGE_COUNT, KIT_UINT32, 1},
        {LI_ENQ_RANGE_FLAGS, KIT_pBOOLEAN, -1},    {LI_ENQ_RANGE_VALUES, KIT_POINTER, -1},
    };
    for (const auto& c : cases) {
        KitArgValue v = Rec(0);
        ASSERT_EQ(LiShaderParameterEnquire(mirror, "mirror factor", c.code, &v), LI_OK) << std::hex << c.code;
        EXPECT_EQ(v.type, c.type) << std::hex << c.code;
        if (c.value >= 0) {
            EXPECT_EQ(v.v.i32, c.value) << std::hex << c.code;
        } else {
            EXPECT_NE(v.v.ptr, nullptr) << std::hex << c.code;
        }
    }
    // A colour has one range per component.
    KitArgValue kind = Rec(0);
    ASSERT_EQ(LiShaderParameterEnquire(mirror, "specular colour", LI_ENQ_RANGE_KIND, &kind), LI_OK);
    EXPECT_EQ(kind.v.i32, 2);

    // The prototype's argument and its constraint handles.
    const LiArgument* arg =
        LiShaderArgFindFromName(LiShaderPrototypeFindFromName(kLight, "distant"), "shadow type");
    ASSERT_NE(arg, nullptr);
    KitArgValue v = Rec(0);
    ASSERT_EQ(LiParameterEnquire(arg, 1, &v), LI_OK);
    EXPECT_EQ(v.v.i32, KIT_ENUM);
    EXPECT_EQ(LiParameterEnquire(arg, 3, &v), LI_ERR_NO_ANSWER);
    ASSERT_EQ(LiParameterEnquire(arg, 4, &v), LI_OK);
    const auto* list = static_cast<const LiConstraint*>(v.v.ptr);
    ASSERT_EQ(LiParamConstraintEnquire(list, 1, &v), LI_OK);
    EXPECT_EQ(v.v.i32, 2);
    ASSERT_EQ(LiParamConstraintEnquire(list, 6, &v), LI_OK);
    EXPECT_EQ(v.v.u32, 2u);
    ASSERT_EQ(LiParamConstraintEnquire(list, 7, &v), LI_OK);
    EXPECT_EQ(static_cast<const int32_t*>(v.v.ptr)[1], 2);
    ASSERT_EQ(LiParamConstraintEnquire(list, 0, &v), LI_OK);
    EXPECT_EQ(v.type, KIT_STRING);
    EXPECT_EQ(LiParamConstraintEnquire(list, 8, &v), LI_ERR_NO_ANSWER);  // lists have no value type code
    EXPECT_EQ(LiShaderArgFindFromName(LiShaderPrototypeFindFromName(kLight, "distant"), "nope"), nullptr);
    EXPECT_EQ(LiShaderPrototypeFindFromName(kLight, "nope"), nullptr);
    LiShaderDestroy(mirror);
}

TEST_F(KitShaders, ASubShaderLivesAsLongAsItsParentHoldsIt) {
    const int64_t before = LiShaderLiveCount();
    LiShader image = LiShaderCreate(kColor, "wrapped image");
    LiShader plane = LiShaderCreate(kTxSpace, "z plane");
    KitArgValue child = ShaderRec(plane);
    ASSERT_EQ(LiShaderSetArg(image, "texture", &child), LI_OK);
    ASSERT_EQ(LiShaderDestroy(plane), LI_OK);  // the creator's reference goes; the parent's stays
    KitArgValue got = Rec(0);
    ASSERT_EQ(LiShaderGetArg(image, "texture", &got), LI_OK);
    ASSERT_EQ(got.v.shader, plane);
    EXPECT_FLOAT_EQ(ArgFloat(plane, "scale"), 1.0f);

    // Replacing the sub-shader gives the old one's last reference back.
    LiShader other = LiShaderCreate(kTxSpace, "uv");
    KitArgValue next = ShaderRec(other);
    ASSERT_EQ(LiShaderSetArg(image, "texture", &next), LI_OK);
    LiShaderDestroy(other);
    EXPECT_EQ(LiShaderEnquire(plane, nullptr, nullptr, nullptr, nullptr), LI_ERR_HANDLE);
    EXPECT_EQ(LiShaderLiveCount(), before + 2);

    // A sub-shader of the wrong class, or one that would loop, is refused.
    LiShader decal = LiShaderCreate(kColor, "decal");
    KitArgValue wrongClass = ShaderRec(image);
    EXPECT_EQ(LiShaderSetArg(decal, "decal texture space", &wrongClass), LI_ERR_VALUE);
    KitArgValue inner = ShaderRec(image);
    ASSERT_EQ(LiShaderSetArg(decal, "decal colour", &inner), LI_OK);
    KitArgValue self = ShaderRec(decal);
    EXPECT_EQ(LiShaderSetArg(decal, "base colour", &self), LI_ERR_VALUE);
    LiShader outer = LiShaderCreate(kColor, "decal");
    KitArgValue down = ShaderRec(decal);
    ASSERT_EQ(LiShaderSetArg(outer, "decal colour", &down), LI_OK);
    KitArgValue loop = ShaderRec(outer);
    EXPECT_EQ(LiShaderSetArg(decal, "base colour", &loop), LI_ERR_VALUE);

    // Destroying the top gives back the whole tree once nobody else holds it.
    LiShaderDestroy(image);
    LiShaderDestroy(decal);
    EXPECT_EQ(LiShaderLiveCount(), before + 4);
    LiShaderDestroy(outer);
    EXPECT_EQ(LiShaderLiveCount(), before);
}

TEST_F(KitShaders, ACopyIsIndependentAtEveryDepth) {
    LiShader image = LiShaderCreate(kColor, "wrapped image");
    LiShader plane = LiShaderCreate(kTxSpace, "z plane");
    KitArgValue child = ShaderRec(plane);
    LiShaderSetArg(image, "texture", &child);
    LiShaderDestroy(plane);

    LiShader copy = LiShaderCopy(image);
    ASSERT_NE(copy, nullptr);
    KitArgValue got = Rec(0);
    LiShaderGetArg(copy, "texture", &got);
    ASSERT_NE(got.v.shader, nullptr);
    EXPECT_NE(got.v.shader, plane);
    KitArgValue scale = Rec(KIT_SFLOAT);
    scale.v.f = 5.0f;
    ASSERT_EQ(LiShaderSetArg(got.v.shader, "scale", &scale), LI_OK);
    EXPECT_FLOAT_EQ(ArgFloat(plane, "scale"), 1.0f);
    LiShaderDestroy(image);
    EXPECT_FLOAT_EQ(ArgFloat(got.v.shader, "scale"), 5.0f);
    LiShaderDestroy(copy);
}

TEST_F(KitShaders, AMaterialReferencesOneShaderPerClass) {
    LiMaterial material = LiMaterialCreate();
    ASSERT_NE(material, nullptr);
    LiShader colour = LiShaderCreate(kColor, "plain");
    LiShader mirror = LiShaderCreate(kRefl, "mirror");
    ASSERT_EQ(LiMaterialSetShader(material, colour), LI_OK);
    ASSERT_EQ(LiMaterialSetShader(material, mirror), LI_OK);
    EXPECT_EQ(LiMaterialGetShader(material, kColor), colour);
    EXPECT_EQ(LiMaterialGetShader(material, kRefl), mirror);
    EXPECT_EQ(LiMaterialGetShader(material, kTxSpace), nullptr);
    LiShaderDestroy(colour);  // the material keeps it
    EXPECT_EQ(LiShaderEnquire(colour, nullptr, nullptr, nullptr, nullptr), LI_OK);
    LiShader second = LiShaderCreate(kColor, "plain");
    ASSERT_EQ(LiMaterialSetShader(material, second), LI_OK);  // the first one goes now
    EXPECT_EQ(LiShaderEnquire(colour, nullptr, nullptr, nullptr, nullptr), LI_ERR_HANDLE);
    LiShaderDestroy(second);
    LiShaderDestroy(mirror);
    EXPECT_EQ(LiMaterialDestroy(material), LI_OK);
    EXPECT_EQ(LiMaterialDestroy(material), LI_ERR_HANDLE);
    EXPECT_EQ(LiMaterialGetShader(material, kColor), nullptr);
    EXPECT_NE(LiMaterialSetShader(nullptr, nullptr), LI_OK);
}

TEST_F(KitShaders, LightsAndTheToneList) {
    LiShader light = LiShaderCreate(kLight, "distant");
    LiShader colour = LiShaderCreate(kColor, "plain");
    EXPECT_EQ(LiLightDestroyShadow(light), LI_OK);
    EXPECT_EQ(LiLightDestroyShadow(colour), LI_ERR_VALUE);
    EXPECT_EQ(LiLightDestroyShadow(nullptr), LI_ERR_NULL);

    EXPECT_EQ(LiToneListGet(), nullptr);
    LiShaderReference list = LiShaderReferenceCreate(light);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(LiShaderReferenceAppend(list, LiShaderReferenceCreate(colour)), LI_OK);
    ASSERT_EQ(LiToneListSet(list), LI_OK);
    EXPECT_EQ(LiToneListGet(), list);
    LiShaderDestroy(light);
    LiShaderDestroy(colour);
    // Destroying the installed list uninstalls it and gives its references back.
    EXPECT_EQ(LiShaderReferenceDestroy(list, 0), LI_ERR_VALUE);
    ASSERT_EQ(LiShaderReferenceDestroy(list, 1), LI_OK);
    EXPECT_EQ(LiToneListGet(), nullptr);
    EXPECT_EQ(LiToneListSet(list), LI_ERR_HANDLE);
    EXPECT_EQ(LiToneListSet(nullptr), LI_OK);
    EXPECT_EQ(LiShaderReferenceDestroy(nullptr, 1), LI_ERR_NULL);
}

TEST_F(KitShaders, TheRegistryRefusesFaultyPrototypes) {
    auto named = [](int32_t cls, const char* name) {
        auto p = std::make_unique<LiPrototype>();
        p->classCode = cls;
        p->name = name;
        return p;
    };
    EXPECT_FALSE(kit_AddPrototype(named(kColor, "plain")));  // the class has it already
    EXPECT_FALSE(kit_AddPrototype(named(0x5000D, "test")));
    EXPECT_FALSE(kit_AddPrototype(named(kColor, "")));
    auto twice = named(0x5000C, "twice");
    twice->args.push_back(kitdecl::Float("a", 0));
    twice->args.push_back(kitdecl::Float("a", 1));
    EXPECT_FALSE(kit_AddPrototype(std::move(twice)));
    auto badType = named(0x5000C, "bad type");
    badType->args.push_back(kitdecl::Arg("a", 53));
    EXPECT_FALSE(kit_AddPrototype(std::move(badType)));
    auto fine = named(0x5000C, "fine");
    fine->args.push_back(kitdecl::Float("a", 0));
    EXPECT_TRUE(kit_AddPrototype(std::move(fine)));
    EXPECT_NE(LiShaderPrototypeFindFromName(0x5000C, "fine"), nullptr);
}

}  // namespace
}  // namespace torvex::test
