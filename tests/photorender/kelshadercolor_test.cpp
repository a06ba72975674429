// The shader-class wrappers: INI round trips of every class, the colour
// wrapper's entity colour, the light's shadows and the texture-space
// placement of each prototype.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/base/iniutils.h"
#include "modeling/math/pt3d.h"
#include "modeling/photorender/kelshadercolor.h"
#include "tests/photorender/shader_fixture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Wrappers are built from prototype names, so the test prototypes are registered before each test
// body. The temporary folder is a member, so every test starts with an empty one and nothing
// passes from one test to the next through a file.
class ShaderClasses : public ::testing::Test {
  protected:
    void SetUp() override { RegisterTestPrototypes(); }
    std::string Path() const { return dir.file("item.ini"); }
    TempDir dir;
};

// Saves the wrapper in its class section, reads it into a fresh wrapper of
// the same class and saves that again: both sections must read the same.
template <typename W>
void ExpectIniRoundTrip(const std::string& path, W& original, const char* expectedSection) {
    {
        // The block ends the IniFile's life before the file is read as bytes, so the comparison
        // works on what the save left on disk.
        IniFile ini(path, true);
        // A failed ASSERT leaves only this helper. The calling test goes on with its next class,
        // which is why each failure carries the section name.
        ASSERT_EQ(original.SaveShaderArgsIni(ini), 1) << expectedSection;
    }
    const std::string first = ReadFileBytes(path);
    EXPECT_NE(first.find(std::string("[") + expectedSection + "]"), std::string::npos) << first;
    W back;
    {
        IniFile ini(path, true);
        // The Type key names the prototype, and the wrapper must have one before it can take
        // arguments, so Create comes before the load.
        ASSERT_TRUE(back.Create(ini.GetText(expectedSection, "Type").c_str())) << first;
        EXPECT_EQ(back.LoadShaderArgsIni(ini), 1);
        ASSERT_EQ(back.SaveShaderArgsIni(ini), 1);
    }
    // The whole file is compared, not just one section. Successive calls in a test use the same
    // path, so a save that disturbed another class's section would fail here too.
    EXPECT_EQ(ReadFileBytes(path), first);
}

TEST_F(ShaderClasses, EveryClassRoundTripsThroughItsSection) {
    kelShaderColor colour("wrapped image");
    // An argument left at its default would compare equal even if the load skipped it, so all the
    // wrappers but the foreground get a value set first.
    colour.SetArgDouble("texture.u scale", 4.0);
    // Slot number, argument name and factor are what the next test writes by hand as ObjColorArg1
    // and ObjColorArg1Mult.
    colour.SetObjColorArg(2, "colour", 0.25);
    ExpectIniRoundTrip(Path(), colour, "Color");
    kelShaderRefl refl("mirror");
    refl.SetArgFloat("roughness", 0.3f);
    ExpectIniRoundTrip(Path(), refl, "Reflectance");
    kelShaderTrans trans("wrapped square");
    trans.SetArgFloat("s max", 0.5f);
    ExpectIniRoundTrip(Path(), trans, "Transparency");
    kelShaderDispl displ("rough");
    displ.SetArgInt32("detail", 2);
    ExpectIniRoundTrip(Path(), displ, "Displacement");
    kelShaderTxSpace space("cylindrical");
    space.SetAxis(Pt3D(1, 0, 0));
    ExpectIniRoundTrip(Path(), space, "TextureSpace");
    kelShaderForeground fore("none");
    ExpectIniRoundTrip(Path(), fore, "Foreground");
    kelShaderBackground back("graduated");
    back.SetArgColorRGB("top colour", Pt3D(0, 0, 1));
    ExpectIniRoundTrip(Path(), back, "Background");
    kelShaderLight light("distant");
    light.SetShadows(1);
    ExpectIniRoundTrip(Path(), light, "Light");
}

TEST_F(ShaderClasses, ColourFollowsTheEntity) {
    WriteFileBytes(Path(),
                   "[Color]\nClass=Color\nType=plain\nUseEntityColor=FALSE\n"
                   "[High]\nClass=Color\nType=plain\nObjColorArg1=colour\nObjColorArg1Mult=1.5\n"
                   "[Low]\nClass=Color\nType=plain\nObjColorArg1=colour\nObjColorArg1Mult=-0.2\n");
    IniFile ini(Path(), false);
    kelShaderColor fixed("plain");
    // Without a section name the load takes the section of the wrapper's own class, here Color.
    // The UseEntityColor=FALSE it holds must arrive as 0.
    fixed.LoadShaderArgsIni(ini);
    EXPECT_EQ(fixed.UseEntityColor(), 0);
    // With the switch off, the entity colour is refused unless the second argument forces it. The
    // same call with true, further down, goes through.
    EXPECT_FALSE(fixed.SetEntityColor(Pt3D(0, 1, 0), false));
    Pt3D rgb;
    ASSERT_TRUE(fixed.GetArgColorRGB("colour", &rgb));
    // Green's y is 1 and so is white's, so this line alone cannot tell them apart. The x value
    // can: 1 for white, 0 once green is forced in.
    EXPECT_EQ(rgb.y, 1.0);
    EXPECT_EQ(rgb.x, 1.0);  // untouched: the kit's white
    EXPECT_TRUE(fixed.SetEntityColor(Pt3D(0, 1, 0), true));
    ASSERT_TRUE(fixed.GetArgColorRGB("colour", &rgb));
    EXPECT_EQ(rgb.x, 0.0);

    struct Case {
        const char* section;
        double mult;
    };
    // Factors are clamped to the range 0 to 1 on loading: 1.5 becomes 1.0 and -0.2 becomes 0.0.
    // Neither section has a UseEntityColor key, and the unforced colour is still accepted.
    for (const Case& c : {Case{"High", 1.0}, Case{"Low", 0.0}}) {
        kelShaderColor scaled("plain");
        scaled.LoadShaderArgsIni(ini, c.section);
        EXPECT_EQ(scaled.ObjColorArgMult(1), c.mult) << c.section;
        EXPECT_TRUE(scaled.SetEntityColor(Pt3D(1, 1, 1), false));
        ASSERT_TRUE(scaled.GetArgColorRGB("colour", &rgb));
        // White times the factor is the factor itself, so the blue channel shows directly what was
        // applied: 1 for High, 0 for Low.
        EXPECT_EQ(rgb.z, c.mult) << c.section;
    }
}

TEST_F(ShaderClasses, LightShadows) {
    kelShaderLight ambient("ambient");
    EXPECT_EQ(ambient.CanShadow(), 0);
    kelShaderLight distant("distant");
    EXPECT_EQ(distant.CanShadow(), 1);
    int32_t type = 0;
    ASSERT_TRUE(distant.GetArgEnum("shadow type", &type));
    // The light starts at shadow type 2, so the 1 read after SetShadowEdge shows that the edge
    // setting changes the type as well.
    EXPECT_EQ(type, 2);

    ASSERT_TRUE(distant.SetShadowEdge(2));
    int32_t resolution = 0, quality = 0;
    // The tolerance starts at -1 because the expected answer is 0. A getter that wrote nothing
    // could not pass.
    double softness = 0, tolerance = -1;
    ASSERT_TRUE(distant.GetArgInt32("shadow resolution", &resolution));
    ASSERT_TRUE(distant.GetArgDouble("shadow softness", &softness));
    ASSERT_TRUE(distant.GetArgInt32("shadow quality", &quality));
    ASSERT_TRUE(distant.GetArgDouble("shadow tolerance", &tolerance));
    ASSERT_TRUE(distant.GetArgEnum("shadow type", &type));
    EXPECT_EQ(resolution, 512);
    EXPECT_NEAR(softness, 8.0 / 3.0, 1e-6);
    EXPECT_EQ(quality, 15);
    EXPECT_EQ(tolerance, 0.0);
    EXPECT_EQ(type, 1);

    // The settings file can replace the program-wide values.
    const ShadowEdgeValues saved = kelShaderLight_ShadowEdgeValues();
    {
        // The settings file exists only for this block. Edge 3 then takes the file's resolution of
        // 256 and its MaxSoftness of 3 in full.
        RenderFixFile fix("[ShadowEdgeDefaults]\nUseIniDefaults=TRUE\nResolution=256\nMaxSoftness=3\n");
        ASSERT_TRUE(distant.SetShadowEdge(3));
        ASSERT_TRUE(distant.GetArgInt32("shadow resolution", &resolution));
        ASSERT_TRUE(distant.GetArgDouble("shadow softness", &softness));
        EXPECT_EQ(resolution, 256);
        EXPECT_NEAR(softness, 3.0, 1e-6);
    }
    // The edge values are shared by the whole program, so the copy taken above is put back.
    // Otherwise later tests would see 256 and 3.
    kelShaderLight_ShadowEdgeValues() = saved;
}

TEST_F(ShaderClasses, TextureSpacePlacementByPrototype) {
    struct Case {
        const char* prototype;
        std::vector<const char*> originArgs;  // what SetOrigin/SetCentre/SetAxis may touch
        const char* uArg;
        const char* vArg;
    };
    const std::vector<Case> cases = {
        {"uv", {}, "u scale", "v scale"},
        {"x plane", {}, "scale", "scale"},
        {"z plane", {}, "scale", "scale"},
        {"auto axis", {}, "scale", "scale"},
        {"spherical", {"origin", "centre point", "axis direction"}, "longitude scale", "latitude scale"},
        {"cylindrical",
         {"origin", "centre point", "axis direction"},
         "scale along axis",
         "scale around axis"},
    };
    for (const Case& c : cases) {
        kelShaderTxSpace space(c.prototype);
        // An empty list means the prototype has no place of its own, and all three placement
        // setters must answer false.
        const bool placed = !c.originArgs.empty();
        EXPECT_EQ(space.SetOrigin(Pt3D(1, 2, 3)), placed) << c.prototype;
        EXPECT_EQ(space.SetCentre(Pt3D(4, 5, 6)), placed) << c.prototype;
        EXPECT_EQ(space.SetAxis(Pt3D(0, 1, 0)), placed) << c.prototype;
        if (placed) {
            Pt3D p;
            ASSERT_TRUE(space.GetArgPoint("centre point", &p));
            // Origin y was 2 and centre y is 5, so reading 5 shows that the two setters did not
            // land in the same argument.
            EXPECT_EQ(p.y, 5.0) << c.prototype;
        }
        EXPECT_TRUE(space.SetUScale(2)) << c.prototype;
        EXPECT_TRUE(space.SetVScale(3)) << c.prototype;
        double u = 0, v = 0;
        ASSERT_TRUE(space.GetArgDouble(c.uArg, &u));
        ASSERT_TRUE(space.GetArgDouble(c.vArg, &v));
        // The planes have one scale for both directions. V is set after U, so 3 replaces 2 there,
        // while the other prototypes keep 2 and 3 apart.
        EXPECT_EQ(u, std::string(c.uArg) == c.vArg ? 3.0 : 2.0) << c.prototype;
        EXPECT_EQ(v, 3.0) << c.prototype;
        EXPECT_FALSE(space.SetUScale(0)) << c.prototype;
        EXPECT_FALSE(space.SetVScale(0)) << c.prototype;
        ASSERT_TRUE(space.GetArgDouble(c.vArg, &v));
        EXPECT_EQ(v, 3.0) << "a refused scale changes nothing: " << c.prototype;
    }

    kelShaderTxSpace plane("arbitrary plane");
    ASSERT_TRUE(plane.SetArgDouble("scale", 2));
    ASSERT_TRUE(plane.SetArgDouble("aspect ratio", 1.5));
    ASSERT_TRUE(plane.SetVScale(4));
    double scale = 0, aspect = 0;
    ASSERT_TRUE(plane.GetArgDouble("scale", &scale));
    ASSERT_TRUE(plane.GetArgDouble("aspect ratio", &aspect));
    EXPECT_EQ(scale, 4.0);
    // The U scale is scale times aspect ratio, 2 * 1.5 = 3. Setting V to 4 must keep U at 3, so
    // the aspect becomes 3 / 4 = 0.75.
    EXPECT_EQ(aspect, 0.75);
    ASSERT_TRUE(plane.SetUScale(6));
    ASSERT_TRUE(plane.GetArgDouble("aspect ratio", &aspect));
    // Setting U leaves the scale at 4 and moves only the aspect: 6 / 4 = 1.5.
    EXPECT_EQ(aspect, 1.5);
    ASSERT_TRUE(plane.SetOrigin(Pt3D(0, 0, 2)));
    ASSERT_TRUE(plane.SetCentre(Pt3D(0, 0, 0)));
    Pt3D normal;
    ASSERT_TRUE(plane.GetArgVector("normal vector", &normal));
    // The direction from the centre (0,0,0) to the origin (0,0,2) is +z, and the normal has unit
    // length, so z is 1 and not 2.
    EXPECT_EQ(normal.z, 1.0);
    ASSERT_TRUE(plane.SetAxis(Pt3D(1, 0, 0)));
    // On a plane the axis sets the up vector. The variable is reused here and holds up, not the
    // normal.
    ASSERT_TRUE(plane.GetArgVector("up", &normal));
    EXPECT_EQ(normal.x, 1.0);

    // Names compare whole: an anagram of a known prototype is not it.
    kelShaderTxSpace none;
    EXPECT_EQ(none.PrototypeKind("vu"), kelShaderTxSpace::Kind::kNone);
    EXPECT_EQ(none.PrototypeKind("y plane"), kelShaderTxSpace::Kind::kPlane);
    // PrototypeKind judges the name it is given, so it works on a wrapper without a prototype. The
    // setters need a real one and answer false.
    EXPECT_FALSE(none.SetUScale(2));
    EXPECT_FALSE(none.SetOrigin(Pt3D()));
}

}  // namespace
}  // namespace torvex::test
