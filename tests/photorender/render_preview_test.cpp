// The preview scene of render library items: what each kind of item file
// builds in a recording world (camera, object, floor, projection, backdrops,
// environment, lights and their fallbacks in "RenderFix.ini"), the scene
// items' own sections and decal, and one real 64 x 64 preview rendered by
// the kit and read back from its picture file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/preview_world.h"
#include "modeling/photorender/render_item.h"
#include "modeling/photorender/utils/render_preview_world.h"
#include "modeling/photorender/utils/scene_specs.h"
#include "modeling/photorender/world/envmap_record.h"
#include "platform/render/image_files.h"
#include "platform/render/kit_ops.h"
#include "platform/render/kit_shaders.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// %g keeps six significant digits and drops trailing zeros, so a coordinate computed as
// 0.15000000000000002 is still written "0.15" and the expected lines can hold short decimals.
std::string P(const Pt3D& p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g,%g,%g)", p.x, p.y, p.z);
    return text;
}
std::string P(const DPt3D& p) {
    return P(Pt3D(p.x, p.y, p.z));
}
// Integers and switches go through here as well: a bool becomes 0 or 1. From a million upwards %g
// changes to exponent form, far above the values these tests record.
std::string N(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Writes down every call the preview makes, one line each.
class RecordingWorld : public PreviewWorld {
  public:
    // The list is borrowed and must outlive the world. It belongs to the port, so the calls can
    // still be read after the preview has destroyed its world.
    explicit RecordingWorld(std::vector<std::string>* calls) : calls_(calls) {}

    // The call is written down before it is answered, so a refused camera still leaves one line.
    // This is the one setter whose answer a test can turn to false.
    bool SetView(const DPt3D& eye, const DPt3D& target, const DPt3D& up) override {
        Add("SetView " + P(eye) + " " + P(target) + " " + P(up));
        return acceptView;
    }
    bool SetProjection(int16_t kind) override { return Add("SetProjection " + N(kind)); }
    bool SetOrthoFieldOfView(double size) override { return Add("SetOrthoFieldOfView " + N(size)); }
    bool SetPerspFieldOfView(double angle) override { return Add("SetPerspFieldOfView " + N(angle)); }
    // The primitives store their material pointers in the order they are added, without owning
    // them. Render() looks at the first one, so a new primitive method here has to store its
    // material too.
    bool AddBox(const Pt3D& corner, double x, double y, double z, kelRenderMaterial* material,
                const RenderPrimitiveFlags& flags) override {
        materials.push_back(material);
        return Add("AddBox " + P(corner) + " " + N(x) + " " + N(y) + " " + N(z) + Flags(flags));
    }
    bool AddSphere(const Pt3D& centre, double radius, kelRenderMaterial* material,
                   const RenderPrimitiveFlags& flags) override {
        materials.push_back(material);
        return Add("AddSphere " + P(centre) + " " + N(radius) + Flags(flags));
    }
    bool AddCone(const Pt3D& first, double r1, const Pt3D& second, double r2, kelRenderMaterial* material,
                 const RenderPrimitiveFlags& flags) override {
        materials.push_back(material);
        return Add("AddCone " + P(first) + " " + N(r1) + " " + P(second) + " " + N(r2) + Flags(flags));
    }
    bool AddCylinder(const Pt3D& first, const Pt3D& second, double radius, kelRenderMaterial* material,
                     const RenderPrimitiveFlags& flags) override {
        materials.push_back(material);
        return Add("AddCylinder " + P(first) + " " + P(second) + " " + N(radius) + Flags(flags));
    }
    bool AddDistantLight(double intensity, const Pt3D& colour, const Pt3D& location,
                         const Pt3D& to) override {
        return Add("AddDistantLight " + N(intensity) + " " + P(colour) + " " + P(location) + " " + P(to));
    }
    bool AddAmbientLight(double intensity, const Pt3D& colour) override {
        return Add("AddAmbientLight " + N(intensity) + " " + P(colour));
    }
    // No light is built: the answer is just the number of entries in the list section. That number
    // steers the preview, since a count of 0 for the item sends it on to the fallback file, and 0
    // there as well to the built-in lights.
    int LoadLights(IniFile& ini, const char* listSection, bool resetFirst) override {
        std::list<std::string> names;
        ini.GetEntryNames(listSection, names);
        Add(std::string("LoadLights ") + listSection + " " + N(static_cast<double>(names.size())) +
            (resetFirst ? " reset" : ""));
        return static_cast<int>(names.size());
    }
    bool SetForeground(const kelShader& foreground) override {
        return Add("SetForeground " + foreground.GetTypeName());
    }
    // What is written depends on the arguments the shader has. A graduated backdrop adds the red
    // of its bottom and top colours, as in "222/148", a plain one all three channels, as in
    // "0,0,255", and a shader with neither leaves its type name alone.
    bool SetBackground(const kelShader& background) override {
        Color8 bottom, top, plain;
        std::string text = "SetBackground " + background.GetTypeName();
        if (background.GetArgColor("bottom colour", &bottom) && background.GetArgColor("top colour", &top))
            text += " " + N(bottom.red) + "/" + N(top.red);
        if (background.GetArgColor("colour", &plain))
            text += " " + N(plain.red) + "," + N(plain.green) + "," + N(plain.blue);
        return Add(text);
    }
    // The world owns the records. Each sits in its own allocation, so a pointer handed out earlier
    // stays valid when the vector grows.
    EnvironmentMapRecord* NewEnvironmentRecord() override {
        records_.push_back(std::make_unique<EnvironmentMapRecord>());
        return records_.back().get();
    }
    // The record's own parser runs here, so the image name that SetEnvironment writes down really
    // comes from the item file.
    bool ReadEnvironmentIni(IniFile& ini, EnvironmentMapRecord* record) override {
        return record->ReadIni(ini);
    }
    // Both pointers may be null, and each has its own wording for that, so a missing map and a
    // missing background can be told apart in the list.
    bool SetEnvironment(const EnvironmentMapRecord* record, const kelShader* primary) override {
        return Add("SetEnvironment " + std::string(record ? record->images[0] : "none") + " " +
                   (primary ? primary->GetTypeName() : "no background"));
    }
    // Only the last folder and the file name are kept, because the folders above them lie in a
    // temporary directory that differs from run to run.
    bool SetImageFileName(const char* name) override {
        return Add("SetImageFileName " + std::filesystem::path(name).parent_path().filename().string() + "/" +
                   std::filesystem::path(name).filename().string());
    }
    bool SetImageType(uint16_t type) override { return Add("SetImageType " + N(type)); }
    void SetImageSize(uint32_t width, uint32_t height) override {
        Add("SetImageSize " + N(width) + "x" + N(height));
    }
    void SetRenderMode(int32_t mode) override { Add("SetRenderMode " + N(mode)); }
    void SetRenderSettings(uint32_t reflections, double cutoff, bool transparentShadows,
                           bool autoClip) override {
        Add("SetRenderSettings " + N(reflections) + " " + N(cutoff) + " " + N(transparentShadows) + " " +
            N(autoClip));
    }
    // The shader has to be looked at during this call: a decal item takes its decal away once
    // rendering is over, and a look afterwards would miss it. The answer 1 is what RenderPreview
    // passes back as success.
    int16_t Render() override {
        // The colour the object's material shows while the scene renders:
        // a decal item layers its decal over it.
        std::string colour = "none";
        if (!materials.empty() && materials[0]) {
            const char* prototype = nullptr;
            int32_t kitClass = 0;
            uint32_t count = 0;
            // The conditions run from left to right and stop at the first failure, so the
            // prototype name is used only when the enquiry succeeded and filled it in. Otherwise
            // the line reads "none".
            if (LiShader shader = LiMaterialGetShader(materials[0]->KitMaterial(), 0x50001);
                shader && LiShaderEnquire(shader, &kitClass, &prototype, &count, nullptr) == LI_OK &&
                prototype)
                colour = prototype;
        }
        Add("Render colour " + colour);
        return 1;
    }

    bool acceptView = true;
    std::vector<kelRenderMaterial*> materials;

  private:
    // Four digits in a fixed order: casts shadows, receives shadows, two-sided, backdrop. [1100]
    // casts and receives; with DoubleSided=TRUE and ShadowCast=FALSE it becomes [0110].
    static std::string Flags(const RenderPrimitiveFlags& f) {
        return " [" + N(f.castShadows) + N(f.receiveShadows) + N(f.twoSided) + N(f.backdrop) + "]";
    }
    // The constant true lets a recording method write its line and report success in a single
    // return statement.
    bool Add(const std::string& line) {
        calls_->push_back(line);
        return true;
    }
    std::vector<std::string>* calls_;
    std::vector<std::unique_ptr<EnvironmentMapRecord>> records_;
};

// Every preview gets a new world, but all of them write into the one list of this port. The list
// therefore grows over several previews unless the test clears it in between.
class RecordingPort : public PreviewRenderPort {
  public:
    std::unique_ptr<PreviewWorld> NewPreviewWorld() override {
        auto world = std::make_unique<RecordingWorld>(&calls);
        // The switch is copied when the world is made, so a test has to set it before it starts
        // the preview.
        world->acceptView = acceptView;
        return world;
    }
    std::vector<std::string> calls;
    bool acceptView = true;
};

class RenderPreviewTest : public ::testing::Test {
  protected:
    // The folder roots are already in place here, because members are constructed before SetUp
    // runs. Clearing the cache makes the folder lists be read from this test's roots, and the
    // backgrounds folder must exist before Item() writes into it.
    void SetUp() override {
        FILE_ClearFolderListCache();
        renderspec_SetPreviewPort(&port_);
        std::filesystem::create_directories(FILE_GetFolderPathEx(13, ""));
    }
    // The port is registered globally but lives in the fixture, so it has to be unregistered
    // before the fixture goes, or the next preview would use a dead object.
    void TearDown() override {
        renderspec_SetPreviewPort(nullptr);
        FILE_ClearFolderListCache();
    }
    // An item file in the backgrounds folder with the header and the text.
    std::string Item(const std::string& text, const char* name = "Probe.tsb") {
        // The folder path already ends in a separator, so the name is simply appended.
        const std::string path = FILE_GetFolderPathEx(13, "") + name;
        // Every item gets the same category and name, whatever its file is called. The picture's
        // name is built from these two, which is why the tests expect "TestProbe.bmp" and not the
        // file's own name.
        WriteFileBytes(path, "[Info]\nCategory=Test\nName=Probe\n" + text);
        // The folder lists are cached, so a file written after a list was read would not be found
        // without this.
        FILE_ClearFolderListCache();
        return path;
    }
    // The fallback file stays for the rest of the test and serves all its later previews. Previews
    // that must run without it have to come first.
    void RenderFix(const std::string& text) {
        const std::string path = FILE_GetFilePath(FOLDERID_ENVIRON, 8);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, text);
    }
    // The calls of one preview of a plain item.
    std::vector<std::string> Preview(const std::string& text, int16_t* result = nullptr) {
        // Clearing first limits the answer to this one preview. The list is returned as a copy, so
        // an earlier result stays intact when the next preview runs. Each call also overwrites the
        // same "Probe.tsb".
        port_.calls.clear();
        kelRenderSpec item(13, Item(text).c_str(), nullptr);
        const int16_t answer = item.RenderPreview(nullptr);
        if (result)
            *result = answer;
        return port_.calls;
    }
    // The whole line must match, and its place in the list does not matter.
    static bool Has(const std::vector<std::string>& calls, const std::string& line) {
        for (const std::string& call : calls)
            if (call == line)
                return true;
        return false;
    }
    // Counts by the beginning of the line, so "AddBox" finds boxes of any size. rfind with
    // position 0 can match only at the start, and the comparison adds 1 or 0.
    static int CountOf(const std::vector<std::string>& calls, const std::string& start) {
        int n = 0;
        for (const std::string& call : calls)
            n += call.rfind(start, 0) == 0;
        return n;
    }
    static std::string Joined(const std::vector<std::string>& calls) {
        std::ostringstream out;
        for (const std::string& call : calls)
            out << call << "\n";
        return out.str();
    }

    // The order of these members matters: the roots are laid out in the temporary directory, so it
    // has to be constructed before them and destroyed after them.
    TempDir dir_;
    FolderRoots roots_{dir_.file("roots")};
    RecordingPort port_;
};

// The first preview runs before "RenderFix.ini" exists, the second with a fallback that holds
// nothing but a foreground. So the foreground line can only come from that file, while the
// backdrop and the lights are the built-in ones.
TEST_F(RenderPreviewTest, AnItemWithoutPreviewEntriesGetsTheDefaultScene) {
    LogCapture log;
    int16_t result = 0;
    const auto calls = Preview("", &result);
    EXPECT_EQ(result, 1);
    // The full list is compared, so an extra, missing or reordered call fails the test. The two
    // LoadLights lines are the item's list and then the fallback's; both are empty, and the three
    // distant lights and the ambient light follow.
    const std::vector<std::string> expected = {
        "SetView (10,10,7) (0,0,0.15) (0,0,10)",
        "AddBox (0,0,0) 1 1 1 [1100]",
        "SetForeground none",  // the shipped fallback's foreground
        "SetBackground graduated 222/148",
        "SetImageFileName tsi/TestProbe.bmp",
        "SetRenderMode 1",
        "SetImageType 19",
        "SetImageSize 64x64",
        "SetRenderSettings 5 0.2 1 1",
        "SetProjection 2",
        "SetOrthoFieldOfView 1.6",
        "LoadLights PreviewLights 0 reset",
        "LoadLights PreviewLights 0 reset",
        "AddDistantLight 0.4 (1,1,1) (9,0.5,9) (0,0,0)",
        "AddDistantLight 0.4 (1,1,1) (0.5,9,9) (0,0,0)",
        "AddDistantLight 0.6 (1,1,1) (5,5,1) (0,0,0)",
        "AddAmbientLight 0.3 (1,1,1)",
        "Render colour plain",  // the empty material's own default colour
    };
    RenderFix("[PreviewForeground]\nType=none\n");
    const auto withFallback = Preview("");
    EXPECT_EQ(withFallback, expected) << Joined(withFallback);
    // The item's own file is not in the materials folder: the object wears
    // an empty material and the miss is logged.
    EXPECT_TRUE(log.Contains("kelRenderSpec::_InitPrevMaterial, folder.GetFullName(TSMFile, fullname)"));
    EXPECT_EQ(CountOf(calls, "SetForeground"), 0) << "no fallback file, no foreground";
}

TEST_F(RenderPreviewTest, ThePreviewSectionChoosesShapeCameraAndProjection) {
    // The positions can be traced from the entries. The default cone stands at (0.7,0.7,0.23) and
    // is 1.2 high, so its tip is at 1.43. The cylinder starts from the same point: XOffset=1 moves
    // x to 1.7, ZOffset=-0.23 brings the base to 0, and Height=2 puts the top at 2. For the box,
    // Corner=1,2,3 with YOffset=1 gives (1,3,3).
    struct Case {
        const char* what;
        const char* preview;
        std::vector<std::string> lines;   // each among the calls
        std::vector<std::string> absent;  // no call starts with these
    } cases[] = {
        {"sphere of radius 0.5",
         "Shape=SPHERE\nRadius=0.5\n",
         {"AddSphere (0.5,0.5,0.43) 0.5 [1100]"},
         {"AddBox"}},
        {"cone of the defaults", "Shape=CONE\n", {"AddCone (0.7,0.7,0.23) 0.7 (0.7,0.7,1.43) 0 [1100]"}, {}},
        {"cylinder with offsets",
         "Shape=cylinder\nXOffset=1\nZOffset=-0.23\nHeight=2\n",
         {"AddCylinder (1.7,0.7,0) (1.7,0.7,2) 0.7 [1100]"},
         {}},
        {"plane seen from above",
         "Shape=PLANE\n",
         {"SetView (10,10,7) (0,0,0.15) (0,0,10)", "SetView (0.5,0.5,4) (0.5,0.5,0) (0,0,1)",
          "AddBox (0,0,0) 1 1 1 [1100]"},
         {}},
        {"file shape has no object", "Shape=FILE\n", {}, {"AddBox", "AddSphere", "AddCone", "AddCylinder"}},
        {"one letter is a box",
         "Shape=P\nWidth=2\nCorner=1,2,3\nYOffset=1\n",
         {"AddBox (1,3,3) 2 1 1 [1100]"},
         {}},
        {"perspective with the default angle",
         "ProjectAsOrtho=FALSE\nCameraFOV=0\n",
         {"SetProjection 1", "SetPerspFieldOfView 6.25"},
         {"SetOrthoFieldOfView"}},
        {"parallel of a given size", "CameraFOV=3\n", {"SetProjection 2", "SetOrthoFieldOfView 3"}, {}},
        {"camera points and flags",
         "CameraEyePt=1,2,3\nCameraUpPt=0,1,0\nDoubleSided=TRUE\nShadowCast=FALSE\n",
         {"SetView (1,2,3) (0,0,0.15) (0,1,0)", "AddBox (0,0,0) 1 1 1 [0110]"},
         {}},
        {"ray traced", "RenderRaytrace=TRUE\n", {"SetRenderMode 5"}, {}},
        {"feature following", "RenderFeatFollow=TRUE\n", {"SetRenderMode 5"}, {}},
    };
    for (const Case& c : cases) {
        const auto calls = Preview(std::string("[Preview]\n") + c.preview);
        // Only the presence of the lines is checked. For the plane, which sets the view twice, the
        // order of the two calls is not tested here.
        for (const std::string& line : c.lines)
            EXPECT_TRUE(Has(calls, line)) << c.what << ": " << line << "\n" << Joined(calls);
        for (const std::string& start : c.absent)
            EXPECT_EQ(CountOf(calls, start), 0) << c.what << ": " << start << "\n" << Joined(calls);
    }
}

TEST_F(RenderPreviewTest, FloorMaterialsAndFallbacks) {
    LogCapture log;
    // A floor whose material is missing is drawn with an empty material.
    auto calls = Preview("[Preview]\nShowFloor=TRUE\nFloorTSMFile=Gone.tsm\n");
    EXPECT_TRUE(Has(calls, "AddBox (-3,-3,-0.3) 6 6 0.1 [1100]")) << Joined(calls);
    EXPECT_TRUE(
        log.Contains("kelRenderSpec::_InitFloorMaterial , !folder.GetFullName(MatFileName, fullname) "));

    // The item's own backdrop and lights come first, then "RenderFix.ini".
    RenderFix(
        "[PreviewBackground]\nType=plain\ncolour=0,0,255\n[PreviewLights]\nKey=1\n[Key]\nType=ambient\n");
    // The item has neither a backdrop nor lights, so both come from the fallback. Its light list
    // has one entry, hence the count of 1, and this is enough to keep the built-in lights out.
    calls = Preview("");
    EXPECT_TRUE(Has(calls, "SetBackground plain 0,0,255")) << Joined(calls);
    EXPECT_TRUE(Has(calls, "LoadLights PreviewLights 1 reset"));
    EXPECT_EQ(CountOf(calls, "AddDistantLight"), 0) << "the fallback file gave the lights";
    // The fallback with its blue backdrop is still in place, so the red one shows that the item's
    // own section wins. Its two light entries also end the search after a single LoadLights.
    calls = Preview("[PreviewBackground]\nType=plain\ncolour=255,0,0\n[PreviewLights]\nA=1\nB=1\n");
    EXPECT_TRUE(Has(calls, "SetBackground plain 255,0,0")) << Joined(calls);
    EXPECT_EQ(CountOf(calls, "LoadLights"), 1) << "the item's lights need no fallback";

    // An empty "GeomTSMFile" leaves the material uninitialised; a missing
    // camera stops the preview before anything is built.
    int16_t result = -1;
    port_.acceptView = false;
    calls = Preview("", &result);
    // The result started at -1, so this 0 was really returned by the preview. The single recorded
    // call is the refused SetView itself.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(calls.size(), 1u) << Joined(calls);
    EXPECT_TRUE(log.Contains("PreviewWorld.SetViewCamera() failed"));
}

TEST_F(RenderPreviewTest, SceneItemsChangeTheirOwnPartOfThePreview) {
    // A background item shows its own section with the preview keys over it.
    const std::string both =
        Item("[Background]\nType=plain\ncolour=255,0,0\n[PreviewBackground]\ncolour=0,255,0\n", "Green.tsb");
    kelBackgroundSpec background(both.c_str());
    port_.calls.clear();
    ASSERT_EQ(background.RenderPreview(nullptr), 1);
    // "Type" comes from the item's "Background" section and the colour from "PreviewBackground",
    // which replaces the red with green. Neither section alone would give this line.
    EXPECT_TRUE(Has(port_.calls, "SetBackground plain 0,255,0")) << Joined(port_.calls);

    // Without "Type" in "Background" there is no preview background at all.
    const std::string untyped =
        Item("[Background]\ncolour=255,0,0\n[PreviewBackground]\nType=plain\n", "No.tsb");
    kelBackgroundSpec none(untyped.c_str());
    port_.calls.clear();
    none.RenderPreview(nullptr);
    EXPECT_EQ(CountOf(port_.calls, "SetBackground"), 0) << Joined(port_.calls);

    // An environment item renders with its own map behind its background.
    const std::string map = Item("[EnvironmentMap]\ntype=sphere\nimage1=sky.jpg\n", "Sky.tse");
    kelEnvMapSpec environment(map.c_str());
    port_.calls.clear();
    environment.RenderPreview(nullptr);
    // The item names no background, so the default graduated one is passed along with the map.
    EXPECT_TRUE(Has(port_.calls, "SetEnvironment sky.jpg graduated")) << Joined(port_.calls);
    // The same section in a plain item of the backgrounds folder has no effect: the class of the
    // item decides, not the text of its file.
    port_.calls = Preview("[EnvironmentMap]\ntype=sphere\nimage1=sky.jpg\n");
    EXPECT_EQ(CountOf(port_.calls, "SetEnvironment"), 0) << "only items with the environment flag";

    // A decal item layers its decal over the object while the scene
    // renders and takes it away afterwards.
    const std::string logo = Item("", "Logo.tsd");
    kelDecalSpec decal(logo.c_str());
    port_.calls.clear();
    decal.RenderPreview(nullptr);
    EXPECT_TRUE(Has(port_.calls, "Render colour decal")) << Joined(port_.calls);
    // The decal exists only for the duration of RenderPreview, so after it the item must hold
    // none.
    EXPECT_EQ(decal.PreviewDecal(), nullptr);
}

TEST_F(RenderPreviewTest, TheDecalItemPlacesItsPreviewDecalFromItsSection) {
    // The decal is inspected while the scene is built: the decal spec given to
    // RenderPreview builds it, the item being previewed gives the file.
    class Probe : public kelDecalSpec {
      public:
        using kelDecalSpec::kelDecalSpec;
        int _InitPrevGeometry(IniFile& ini, PreviewWorld& world, kelRenderMaterial& material,
                              kelRenderMaterial& floor) override {
            // The base method has to run first, since it is what creates the decal. The sizes are
            // copied out at once because the decal is gone again when RenderPreview returns.
            const int result = kelDecalSpec::_InitPrevGeometry(ini, world, material, floor);
            if (kelRenderDecal* d = PreviewDecal()) {
                width = d->GetWidth();
                height = d->GetHeight();
                autoWrap = d->AutoWrap();
            }
            return result;
        }
        // The starting values differ from the expected ones, so the test fails if the override is
        // never called or finds no decal.
        double width = 0, height = 0;
        bool autoWrap = true;
    };
    Probe defaults(Item("", "Plain.tsd").c_str());
    defaults.RenderPreview(nullptr);
    EXPECT_DOUBLE_EQ(defaults.width, 0.5);
    EXPECT_DOUBLE_EQ(defaults.height, 0.5);
    EXPECT_FALSE(defaults.autoWrap);
    Probe sized(Item("[DecalPreview]\nWidth=0.25\nHeight=0.0001\n", "Sized.tsd").c_str());
    sized.RenderPreview(nullptr);
    EXPECT_DOUBLE_EQ(sized.width, 0.25);
    EXPECT_DOUBLE_EQ(sized.height, 1.0) << "a size too small to see is taken as 1";
}

// The program's preview world: the kit renders the default scene into the
// item's picture, which FreeImage reads back with the cube in its middle and
// the grey backdrop in its corners; the model's records are read, never made.
TEST_F(RenderPreviewTest, TheRealPreviewWritesTheItemsPicture) {
    RenderPreviewPort real;
    renderspec_SetPreviewPort(&real);
    kelRenderSpec item(13, Item("").c_str(), nullptr);
    // The main world's reflection limit is its own again after the preview.
    KitArgValue limit;
    limit.Clear();
    limit.type = KIT_UINT32;
    // 9 differs from the reflection limit of 5 that the preview sets for itself, so a limit that
    // was not put back would show.
    limit.v.u32 = 9;
    LiControlSet(LI_CONTROL_REFLECTION_LIMIT, &limit);
    ASSERT_EQ(item.RenderPreview(nullptr), 1);
    // Wiping the value first makes sure that the 9 checked below was read from the kit and is not
    // left over from the call above.
    limit.Clear();
    ASSERT_EQ(LiControlGet(LI_CONTROL_REFLECTION_LIMIT, &limit), LI_OK);
    EXPECT_EQ(limit.v.u32, 9u);
    const std::string picture = FILE_GetFolderPathEx(13, "") + "tsi/TestProbe.bmp";
    ASSERT_TRUE(std::filesystem::exists(picture));
    // No partly written file may remain beside the finished picture.
    EXPECT_FALSE(std::filesystem::exists(picture + ".part"));
    ImgPixels pixels;
    ASSERT_TRUE(img_Read(picture, img_FileFormat(picture), &pixels, nullptr));
    ASSERT_EQ(pixels.width, 64);
    ASSERT_EQ(pixels.height, 64);
    // Four bytes per pixel, with rows of 64: (1,1) is pixel 65 and starts at byte 260. The alpha
    // byte is left out of the comparison.
    auto at = [&](int x, int y) {
        const uint8_t* p = &pixels.rgba[(static_cast<size_t>(y) * 64 + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // Row 0 is the bottom of the picture, so (1,1) lies near the lower colour and (62,62) near the
    // upper one. The tolerance of 12 is small against the 74 steps between the two, so a picture
    // stored upside down would fail.
    const auto corner = at(1, 1), top = at(62, 62), middle = at(32, 32);
    // The graduated backdrop runs from 222 below to 148 above.
    EXPECT_NEAR(corner[0], 222, 12);
    EXPECT_NEAR(top[0], 148, 12);
    EXPECT_NE(middle, corner);
    EXPECT_NE(middle, top);
    EXPECT_EQ(rend_GetModelRenderProps(false), nullptr);

    // Asked to regenerate, the item renders again and shows the new picture.
    std::filesystem::remove(picture);
    const ImgPixels& shown = item.GetPreviewImage(nullptr, 1);
    EXPECT_EQ(shown.width, 64);
    EXPECT_TRUE(std::filesystem::exists(picture));

    // An environment item renders with its map of the textures folder
    // around the scene, and without a map that can be read all the same.
    const std::string textures = FILE_GetFolderPathEx(12, "");
    std::filesystem::create_directories(textures);
    ImgPixels sky;
    sky.width = 8;
    sky.height = 8;
    sky.rgba.assign(8 * 8 * 4, 200);
    ASSERT_TRUE(img_Write(textures + "sky.bmp", IMG_BMP, sky, nullptr));
    // The texture was written after folder lists may have been cached, so they are dropped to let
    // "sky.bmp" be found.
    FILE_ClearFolderListCache();
    // "gone.bmp" is never written. A map that cannot be read must not make the preview fail, so
    // both names expect the result 1.
    for (const char* image : {"sky.bmp", "gone.bmp"}) {
        kelEnvMapSpec environment(
            Item(std::string("[EnvironmentMap]\ntype=sphere\nimage1=") + image + "\n", "Sky.tse").c_str());
        EXPECT_EQ(environment.RenderPreview(nullptr), 1) << image;
    }
}

}  // namespace
}  // namespace torvex::test
