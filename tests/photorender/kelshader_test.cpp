// The shader wrapper: making shaders, the name tables, what each setter sends
// to the kit and what each getter makes of the kit's record, dotted paths to
// sub-shaders and the "AttributeMap", and the enumeration of prototypes and
// arguments filtered by the shader settings.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/base/iniutils.h"
#include "modeling/math/pt3d.h"
#include "modeling/photorender/kelshader.h"
#include "platform/render/kit_shaders.h"
#include "tests/photorender/shader_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

class ShaderWrapper : public ::testing::Test {
  protected:
    void SetUp() override { RegisterTestPrototypes(); }
};

std::vector<std::string> Types(ShaderClassId id) {
    std::vector<std::string> names;
    char name[64];
    int32_t cursor = 0;
    for (bool more = kelShader::FirstType(id, name, sizeof(name), &cursor); more;
         more = kelShader::NextType(id, name, sizeof(name), &cursor)) {
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> Args(kelShader& shader) {
    std::vector<std::string> names;
    char name[64];
    for (bool more = shader.FirstArg(name, sizeof(name)); more; more = shader.NextArg(name, sizeof(name))) {
        names.push_back(name);
    }
    return names;
}

TEST_F(ShaderWrapper, CreateRefusesBadClassesAndNamesAndLeavesTheShaderAlone) {
    kelShader shader(1, "plain");
    const LiShader held = shader.GetShPtr();
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(shader.Create(13, "plain"));
    EXPECT_EQ(shader.GetShPtr(), held);
    EXPECT_FALSE(shader.Create(1, nullptr));
    EXPECT_EQ(shader.GetShPtr(), held);
    EXPECT_FALSE(shader.Create(0, "plain"));
    EXPECT_EQ(shader.GetShPtr(), held);

    // Id 9 reaches the kit as class code 0x50009; it has no name.
    ASSERT_TRUE(shader.Create(9, "types"));
    int32_t kitClass = 0;
    ASSERT_EQ(LiShaderEnquire(shader.GetShPtr(), &kitClass, nullptr, nullptr, nullptr), LI_OK);
    EXPECT_EQ(kitClass, 0x50009);
    EXPECT_EQ(shader.GetClassId(), 9);
    EXPECT_EQ(shader.GetClassName(), "");
    EXPECT_EQ(shader.GetTypeName(), "types");

    // A prototype the kit does not have leaves no shader and one error.
    LogCapture log;
    EXPECT_FALSE(shader.Create(1, "no such prototype"));
    EXPECT_EQ(shader.GetShPtr(), nullptr);
    EXPECT_TRUE(log.Contains("Create.LiShaderCreate() failed"));
    EXPECT_EQ(shader.GetClassId(), 0);
    EXPECT_EQ(shader.GetTypeName(), "");
}

TEST_F(ShaderWrapper, MadeFromTheClassAndTypeOfAnIniSection) {
    TempDir dir;
    WriteFileBytes(dir.file("lib.tsm"),
                   "[Color]\r\nClass=color\r\nType=wrapped image\r\n"
                   "[Misspelt]\r\nClass=Colour\r\nType=plain\r\n"
                   "[NoType]\r\nClass=Light\r\n");
    IniFile ini(dir.file("lib.tsm"), false);
    const struct {
        const char* section;
        const char* type;  // empty: no shader
    } cases[] = {{"Color", "wrapped image"}, {"Misspelt", ""}, {"NoType", ""}, {"Missing", ""}};
    for (const auto& c : cases) {
        kelShader shader(ini, c.section);
        EXPECT_EQ(shader.GetTypeName(), c.type) << c.section;
        EXPECT_TRUE(shader.IsOwned()) << c.section;
    }
}

TEST_F(ShaderWrapper, NameTables) {
    EXPECT_EQ(kelShader::ClassIdFromName("color"), 1);
    EXPECT_EQ(kelShader::ClassIdFromName("LIGHT"), 8);
    EXPECT_EQ(kelShader::ClassIdFromName(""), 0);
    EXPECT_EQ(kelShader::ClassIdFromName("Colour"), 0);
    EXPECT_STREQ(kelShader::ClassIdToName(5), "TextureSpace");
    EXPECT_EQ(kelShader::ClassIdToName(9), nullptr);
    EXPECT_EQ(kelShader::ClassIdToName(0), nullptr);
    EXPECT_STREQ(kelShader::TypeIdToName(8), "VECTOR");
    EXPECT_STREQ(kelShader::TypeIdToName(9), "POINT");
    EXPECT_STREQ(kelShader::TypeIdToName(52), "SHADER");
    EXPECT_EQ(kelShader::TypeIdToName(53), nullptr);
    EXPECT_EQ(kelShader::TypeIdToName(0), nullptr);
    char small[4];
    EXPECT_EQ(kelShader::ClassIdToName(2, small, sizeof(small)), small);
    EXPECT_STREQ(small, "Ref");
}

TEST_F(ShaderWrapper, LabelsKeepThirtyOneCharacters) {
    kelShader shader;
    shader.SetLabel("Preview Light 1 with a name longer than the field");
    EXPECT_EQ(shader.GetLabel(), "Preview Light 1 with a name lon");
    char buffer[8];
    EXPECT_STREQ(shader.GetLabel(buffer, sizeof(buffer)), "Preview");
    EXPECT_EQ(shader.GetLabel(nullptr, 0), nullptr);
    kelShader copy(shader);
    EXPECT_EQ(copy.GetLabel(), shader.GetLabel());
}

// What a setter sends: the record the kit then holds.
struct SetCase {
    const char* what;
    std::function<bool(kelShader&)> set;
    const char* arg;
    bool accepted;
    std::function<void(KitArgValue&)> expected;  // the record's value part
};

TEST_F(ShaderWrapper, SettersConvertToTheDeclaredType) {
    auto grey = [](float g) { return [g](KitArgValue& v) { v.v.f3[0] = v.v.f3[1] = v.v.f3[2] = g; }; };
    const SetCase cases[] = {
        {"Int32 128 on COLOR", [](kelShader& s) { return s.SetArgInt32("c", 128); }, "c", true,
         grey(static_cast<float>(128 / 255.0))},
        {"Double 0.25 on COLOR", [](kelShader& s) { return s.SetArgDouble("c", 0.25); }, "c", true,
         grey(0.25f)},
        {"Double -1.7 on INT32", [](kelShader& s) { return s.SetArgDouble("i32", -1.7); }, "i32", true,
         [](KitArgValue& v) { v.v.i32 = -1; }},
        {"Double -1.7 on INT16", [](kelShader& s) { return s.SetArgDouble("i16", -1.7); }, "i16", true,
         [](KitArgValue& v) { v.v.u16 = 0xFFFF; }},
        {"Int16 -1 on UINT32", [](kelShader& s) { return s.SetArgInt16("u32", -1); }, "u32", true,
         [](KitArgValue& v) { v.v.u32 = 0xFFFFFFFFu; }},
        {"UInt16 65535 on UINT32", [](kelShader& s) { return s.SetArgUInt16("u32", 65535); }, "u32", true,
         [](KitArgValue& v) { v.v.u32 = 65535; }},
        {"Int32 70000 on INT16 keeps the low bits", [](kelShader& s) { return s.SetArgInt32("i16", 70000); },
         "i16", true, [](KitArgValue& v) { v.v.u16 = 70000 & 0xFFFF; }},
        {"Float 2.9 on INT32", [](kelShader& s) { return s.SetArgFloat("i32", 2.9f); }, "i32", true,
         [](KitArgValue& v) { v.v.i32 = 2; }},
        {"UInt32 on SFLOAT", [](kelShader& s) { return s.SetArgUInt32("f", 4000000000u); }, "f", true,
         [](KitArgValue& v) { v.v.f = 4e9f; }},
        {"Int32 on DFLOAT", [](kelShader& s) { return s.SetArgInt32("d", -7); }, "d", true,
         [](KitArgValue& v) { v.v.d = -7.0; }},
        // Out of range: held to the target's range.
        {"Double 1e12 on INT32", [](kelShader& s) { return s.SetArgDouble("i32", 1e12); }, "i32", true,
         [](KitArgValue& v) { v.v.i32 = INT32_MAX; }},
        {"Double -1e12 on INT32", [](kelShader& s) { return s.SetArgDouble("i32", -1e12); }, "i32", true,
         [](KitArgValue& v) { v.v.i32 = INT32_MIN; }},
        {"Double -5 on UINT16", [](kelShader& s) { return s.SetArgDouble("u16", -5.0); }, "u16", true,
         [](KitArgValue& v) { v.v.u16 = 0; }},
        {"Double 1e9 on INT16", [](kelShader& s) { return s.SetArgDouble("i16", 1e9); }, "i16", true,
         [](KitArgValue& v) { v.v.i16 = INT16_MAX; }},
        {"Double 1e300 on SFLOAT", [](kelShader& s) { return s.SetArgDouble("f", 1e300); }, "f", true,
         [](KitArgValue& v) { v.v.f = FLT_MAX; }},
        {"Double -1e300 on COLOR", [](kelShader& s) { return s.SetArgDouble("c", -1e300); }, "c", true,
         grey(-FLT_MAX)},
        // Refused: nothing is sent.
        {"Int32 on STRING", [](kelShader& s) { return s.SetArgInt32("s", 1); }, "s", false, {}},
        {"Double on BOOLEAN", [](kelShader& s) { return s.SetArgDouble("b", 1.0); }, "b", false, {}},
        {"Double NaN on DFLOAT",
         [](kelShader& s) { return s.SetArgDouble("d", std::nan("")); },
         "d",
         false,
         {}},
        {"Enum on INT32 (the kit refuses)",
         [](kelShader& s) { return s.SetArgEnum("i32", 5); },
         "i32",
         false,
         {}},
        {"unknown argument", [](kelShader& s) { return s.SetArgInt32("nope", 1); }, "i32", false, {}},
        // Setters of one type.
        {"Bounds (1,5,0) (3,2,4)",
         [](kelShader& s) { return s.SetArgBounds("bounds", Pt3D(1, 5, 0), Pt3D(3, 2, 4)); }, "bounds", true,
         [](KitArgValue& v) {
             const float f[6] = {1, 3, 2, 5, 0, 4};
             std::memcpy(v.v.f6, f, sizeof(f));
         }},
        {"Bool -1 sign-extended", [](kelShader& s) { return s.SetArgBool("b", -1); }, "b", true,
         [](KitArgValue& v) { v.v.i32 = -1; }},
        {"Color8 (255, 0, 51)", [](kelShader& s) { return s.SetArgColor("c", Color8(255, 0, 51)); }, "c",
         true,
         [](KitArgValue& v) {
             v.v.f3[0] = 1.0f;
             v.v.f3[1] = 0.0f;
             v.v.f3[2] = static_cast<float>(51 / 255.0);
         }},
        {"ColorRGB not clamped", [](kelShader& s) { return s.SetArgColorRGB("c", Pt3D(2, -1, 0.5)); }, "c",
         true,
         [](KitArgValue& v) {
             v.v.f3[0] = 2.0f;
             v.v.f3[1] = -1.0f;
             v.v.f3[2] = 0.5f;
         }},
        {"Vector", [](kelShader& s) { return s.SetArgVector("v", Pt3D(0, 0.5, -1)); }, "v", true,
         [](KitArgValue& v) {
             v.v.f3[1] = 0.5f;
             v.v.f3[2] = -1.0f;
         }},
        {"Point on VECTOR (the kit refuses)",
         [](kelShader& s) { return s.SetArgPoint("v", Pt3D(1, 1, 1)); },
         "v",
         false,
         {}},
        {"Bitfield", [](kelShader& s) { return s.SetArgBitfield("bits", 0x5A); }, "bits", true,
         [](KitArgValue& v) { v.v.i32 = 0x5A; }},
    };
    for (const SetCase& c : cases) {
        kelShader shader(9, "types");
        const KitArgValue before = KitArg(shader.GetShPtr(), c.arg);
        EXPECT_EQ(c.set(shader), c.accepted) << c.what;
        const KitArgValue after = KitArg(shader.GetShPtr(), c.arg);
        KitArgValue expected = before;
        if (c.accepted) {
            std::memset(expected.v.bytes, 0, sizeof(expected.v.bytes));
            c.expected(expected);
        }
        EXPECT_EQ(after.type, before.type) << c.what;
        EXPECT_EQ(std::memcmp(after.v.bytes, expected.v.bytes, sizeof(after.v.bytes)), 0) << c.what;
    }
}

TEST_F(ShaderWrapper, GettersTakeOnlyTheirTypesAndConvert) {
    kelShader shader(9, "types");
    const LiShader h = shader.GetShPtr();
    auto put = [&](const char* arg, const std::function<void(KitArgValue&)>& fill) {
        KitArgValue v = KitArg(h, arg);
        fill(v);
        ASSERT_EQ(LiShaderSetArg(h, arg, &v), LI_OK) << arg;
    };
    put("c", [](KitArgValue& v) {
        v.v.f3[0] = 1.0f;
        v.v.f3[1] = 0.5f;
        v.v.f3[2] = 0.0f;
    });
    Color8 colour;
    ASSERT_TRUE(shader.GetArgColor("c", &colour));
    EXPECT_EQ(colour, Color8(255, 127, 0));
    float f = 0;
    double d = 0;
    EXPECT_TRUE(shader.GetArgFloat("c", &f));
    EXPECT_FLOAT_EQ(f, 0.5f);
    EXPECT_TRUE(shader.GetArgDouble("c", &d));
    EXPECT_DOUBLE_EQ(d, 0.5);

    // Components outside 0..1 give the bytes 0 and 255.
    put("c", [](KitArgValue& v) {
        v.v.f3[0] = 1.5f;
        v.v.f3[1] = -0.2f;
        v.v.f3[2] = 0.999f;
    });
    ASSERT_TRUE(shader.GetArgColor("c", &colour));
    EXPECT_EQ(colour, Color8(255, 0, 254));

    put("i32", [](KitArgValue& v) { v.v.i32 = -3; });
    f = 9;
    EXPECT_FALSE(shader.GetArgFloat("i32", &f));
    EXPECT_EQ(f, 9);
    EXPECT_TRUE(shader.GetArgDouble("i32", &d));
    EXPECT_EQ(d, -3.0);
    int32_t i = 0;
    EXPECT_TRUE(shader.GetArgInt32("i32", &i));
    EXPECT_EQ(i, -3);
    uint32_t u = 7;
    EXPECT_FALSE(shader.GetArgUInt32("i32", &u));
    EXPECT_EQ(u, 7u);
    put("u16", [](KitArgValue& v) { v.v.u16 = 65535; });
    EXPECT_TRUE(shader.GetArgDouble("u16", &d));
    EXPECT_EQ(d, 65535.0);
    put("b", [](KitArgValue& v) { v.v.i32 = 0x10001; });
    int16_t flag = 0;
    EXPECT_TRUE(shader.GetArgBool("b", &flag));
    EXPECT_EQ(flag, 1);
    put("d", [](KitArgValue& v) { v.v.d = 1e300; });
    EXPECT_TRUE(shader.GetArgFloat("d", &f));
    EXPECT_EQ(f, FLT_MAX);

    ASSERT_TRUE(shader.SetArgBounds("bounds", Pt3D(1, 5, 0), Pt3D(3, 2, 4)));
    Pt3D low;
    Pt3D high;
    ASSERT_TRUE(shader.GetArgBounds("bounds", &low, &high));
    EXPECT_EQ(low, Pt3D(1, 2, 0));
    EXPECT_EQ(high, Pt3D(3, 5, 4));

    char text[3];
    ASSERT_TRUE(shader.GetArgString("s", text, sizeof(text)));
    EXPECT_STREQ(text, "te");
    EXPECT_FALSE(shader.GetArgString("s", nullptr, 4));
    EXPECT_FALSE(shader.GetArgString("i32", text, sizeof(text)));
    void* handle = &d;
    EXPECT_FALSE(shader.GetArgHandle("i32", &handle));
    EXPECT_EQ(handle, nullptr);
    ASSERT_TRUE(shader.SetArgPointer("ptr", &d));
    EXPECT_TRUE(shader.GetArgHandle("ptr", &handle));
    EXPECT_EQ(handle, &d);

    // No shader: every accessor answers false.
    kelShader empty;
    EXPECT_FALSE(empty.GetArgDouble("i32", &d));
    EXPECT_FALSE(empty.SetArgDouble("i32", 1.0));
    EXPECT_FALSE(shader.GetArgDouble(nullptr, &d));
}

TEST_F(ShaderWrapper, PathsReachSubShaders) {
    kelShader image(1, "wrapped image");
    kelShader plane(5, "z plane");
    ASSERT_TRUE(image.SetArgShader("texture", plane));
    EXPECT_FALSE(plane.IsOwned());
    ASSERT_TRUE(image.SetArgDouble("texture.scale", 3.0));
    EXPECT_FLOAT_EQ(KitArg(plane.GetShPtr(), "scale").v.f, 3.0f);
    double d = 0;
    ASSERT_TRUE(image.GetArgDouble("texture.scale", &d));
    EXPECT_EQ(d, 3.0);

    kelShader view;
    ASSERT_TRUE(image.GetArgShader("texture", view));
    EXPECT_EQ(view.GetShPtr(), plane.GetShPtr());
    EXPECT_EQ(view.GetTypeName(), "z plane");

    // A leading segment that is no sub-shader, an empty or unknown last segment.
    for (const char* path : {"file name.scale", "brightness.scale", "texture.", "texture.nope", ".scale",
                             "texture.scale.more", "nope.scale"}) {
        EXPECT_FALSE(image.SetArgDouble(path, 1.0)) << path;
        EXPECT_FALSE(image.GetArgDouble(path, &d)) << path;
        EXPECT_FALSE(image.SetArgColor(path, Color8())) << path;
        Pt3D p;
        EXPECT_FALSE(image.GetArgPoint(path, &p)) << path;
    }
    EXPECT_FALSE(image.GetArgShader("file name", view));
    EXPECT_FALSE(image.GetArgShader("", view));

    // An empty argument: the sub-shader is gone.
    kelShader none;
    ASSERT_TRUE(image.SetArgShader("texture", none));
    EXPECT_FALSE(image.GetArgDouble("texture.scale", &d));
}

TEST_F(ShaderWrapper, TheAttributeMapRenamesOldArgumentNames) {
    RenderFixFile file("[AttributeMap]\nColor.plain.color=colour\nColor.plain.gone=\n");
    kelShader plain(1, "plain");
    ASSERT_TRUE(plain.SetArgColor("color", Color8(0, 255, 0)));
    Color8 colour;
    ASSERT_TRUE(plain.GetArgColor("colour", &colour));
    EXPECT_EQ(colour, Color8(0, 255, 0));
    ASSERT_TRUE(plain.GetArgColor("color", &colour));
    EXPECT_EQ(colour, Color8(0, 255, 0));
    EXPECT_FALSE(plain.SetArgDouble("gone", 1.0));
    // Only the shader's own class and prototype are mapped.
    kelShader trans(3, "plain");
    EXPECT_FALSE(trans.SetArgColor("color", Color8()));
}

TEST_F(ShaderWrapper, ExcludedAttributesMostSpecificFirst) {
    RenderFixFile file(
        "[Excluded Attributes]\n"
        "Color.*.x=TRUE\n"
        "Color.xa.x=FALSE\n"
        "*.*.y=TRUE\n"
        "Reflectance.xr.y=FALSE\n"
        "Reflectance.*.x=maybe\n");
    const struct {
        ShaderClassId id;
        const char* prototype;
        std::vector<std::string> shown;
    } cases[] = {
        {1, "xa", {"x"}},       // Color.xa.x FALSE beats Color.*.x; *.*.y hides y
        {1, "xb", {}},          // Color.*.x and *.*.y
        {2, "xr", {"x", "y"}},  // no boolean for x; Reflectance.xr.y FALSE beats *.*.y
    };
    for (const auto& c : cases) {
        kelShader shader(c.id, c.prototype);
        EXPECT_EQ(Args(shader), c.shown) << c.prototype;
    }
}

TEST_F(ShaderWrapper, NextArgStartsAgainAfterTheEnd) {
    RenderFixFile file("[Excluded Attributes]\n");
    kelShader shader(1, "xa");
    char name[64];
    int32_t cursor = -1;
    ASSERT_TRUE(shader.NextArg(name, sizeof(name), &cursor));
    EXPECT_STREQ(name, "x");
    ASSERT_TRUE(shader.NextArg(name, sizeof(name), &cursor));
    EXPECT_STREQ(name, "y");
    EXPECT_FALSE(shader.NextArg(name, sizeof(name), &cursor));
    EXPECT_EQ(cursor, -1);
    ASSERT_TRUE(shader.NextArg(name, sizeof(name), &cursor));
    EXPECT_STREQ(name, "x");
    // Cut to the buffer; no buffer or no shader answers false with the cursor alone.
    char tiny[1];
    EXPECT_TRUE(shader.NextArg(tiny, sizeof(tiny), &cursor));
    EXPECT_STREQ(tiny, "");
    EXPECT_FALSE(shader.NextArg(nullptr, 8, &cursor));
    EXPECT_EQ(cursor, 1);
    kelShader empty;
    EXPECT_FALSE(empty.FirstArg(name, sizeof(name)));
}

TEST_F(ShaderWrapper, PrototypesOfferedByTheLists) {
    {
        RenderFixFile file(
            "[Included Shaders]\nLight.ambient=TRUE\nLight.distant=TRUE\n"
            "[Excluded Shaders]\nLight.distant=TRUE\nLight.ambient=FALSE\n");
        EXPECT_EQ(Types(8), std::vector<std::string>{"ambient"});
        EXPECT_EQ(Types(2), std::vector<std::string>{});  // an existing file lists only what it includes
        kelShader light(8, "distant");
        char name[64];
        ASSERT_TRUE(light.FirstType(name, sizeof(name)));
        EXPECT_STREQ(name, "ambient");
        EXPECT_FALSE(light.NextType(name, sizeof(name)));
    }
    {
        TempDir dir;
        LogCapture log;
        renderfix_Use(RenderFixSettings::Load(dir.file("RenderFix.ini")));
        EXPECT_EQ(Types(8),
                  (std::vector<std::string>{"ambient", "distant", "sun", "point", "spot", "projector",
                                            "goniometric", "area", "line goniometric", "area goniometric"}));
        renderfix_Use(nullptr);
    }
    int32_t cursor = 0;
    char name[64];
    EXPECT_FALSE(kelShader::FirstType(1, name, sizeof(name), nullptr));
    EXPECT_FALSE(kelShader::NextType(0, name, sizeof(name), &cursor));
}

}  // namespace
}  // namespace torvex::test
