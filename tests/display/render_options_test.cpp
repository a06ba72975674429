// The render and shading modes: the mode table, "Render.ini" read and written,
// and the Render Options command with a scripted dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/render_modes/render_options.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// The alphas the OpenGL layer holds for transparent faces and clip planes.
uint8_t TransparencyAlpha() {
    // gl_GetCurrentAlpha takes no argument and reports the alpha in force, so the transparency
    // alpha has to be selected first.
    gl_UseTransparencyAlpha();
    return gl_GetCurrentAlpha();
}
uint8_t ClipPlaneAlpha() {
    gl_UseClipPlaneAlpha();
    return gl_GetCurrentAlpha();
}

// A name counts only as a whole and in either case: "PHONG" gives 5, while the prefix "Phong w/"
// and "Gouraud " with its trailing space give 0, the code for no match.
TEST(RenderModeTable, NamesAndCodes) {
    struct Case {
        const char* name;
        uint8_t code;
    };
    const Case cases[] = {
        {"Wireframe", 1}, {"phong w/edges", 6},   {"PHONG", 5},
        {"Phong w/", 0},  {"Hidden w/Dimmed", 8}, {"user preset", 27},
        {"", 0},          {"Gouraud ", 0},        {"Auto Full, Sh On, AA", 26},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render_ModeFromName(c.name), c.code) << c.name;
    EXPECT_STREQ(render_ModeName(22), "Preview Raytrace, Sh On");
    EXPECT_STREQ(render_ModeName(9), "Unknown") << "pass codes have no name";
    // Six bytes hold five characters and the terminator, so "Gouraud" is cut to "Goura" instead of
    // running past the end.
    char buffer[6];
    EXPECT_STREQ(render_ModeName(4, buffer, sizeof buffer), "Goura");
    // Photorender modes draw as shaded until rendering exists.
    EXPECT_EQ((std::vector<int>{render_DrawnMode(21), render_DrawnMode(27), render_DrawnMode(8),
                                render_DrawnMode(33)}),
              (std::vector<int>{RENDER_PHONG, RENDER_PHONG, 8, 33}));
    for (int code = 0; code < 40; ++code) {
        // Drawn as shaded and counted as shaded are different things: 27 is drawn as RENDER_PHONG
        // above, yet lies outside both ranges here, as do 1 and 8.
        const bool shaded = (code >= 2 && code <= 6) || (code >= 21 && code <= 26);
        EXPECT_EQ(render_IsShadedMode(static_cast<uint8_t>(code)), shaded) << code;
    }
}

// Render.ini in the user's settings folder, the program data in a temporary folder.
class RenderOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(state_.Ok());
        render_SetServices(&services_);
    }
    // Destroying the options writes Render.ini, so it happens here, while the temporary folder
    // still exists; the members go only after TearDown. It must also cope with no options at all,
    // since the interface test never creates them.
    void TearDown() override {
        render_DestroyOptions();
        render_SetServices(nullptr);
    }

    std::string IniPath() const { return FILE_GetFilePath(FOLDERID_ENVIRON, RENDER_INI_FILE); }
    void WriteIni(const std::string& text) {
        // On a fresh temporary folder the settings folder may not exist yet, and opening the file
        // for writing would not create it.
        std::filesystem::create_directories(std::filesystem::path(IniPath()).parent_path());
        // The section header is added here, so callers pass only key lines, each ended by a
        // newline.
        WriteFileBytes(IniPath(), "[RenderOptions]\n" + text);
    }
    // Opens the file anew on each call, so it shows what is on disk and not what gRenderOptions
    // holds. The "<absent>" fallback keeps a missing key apart from one written with an empty
    // value, which the RenderPreset check relies on.
    std::string Entry(const char* key) {
        IniFile ini(IniPath(), false);
        return ini.GetText(RENDER_INI_SECTION, key, "<absent>");
    }

    // A dialog that applies a change to the values and confirms or cancels.
    class ScriptedServices : public RenderServices {
      public:
        // The change is applied even when confirm is false, so a cancelled run hands back altered
        // values that the command has to discard.
        bool RunOptionsDialog(RenderOptionsValues* values) override {
            // Calling an empty std::function throws, so a test that sets no change gets a dialog
            // that leaves the values alone.
            if (change)
                change(values);
            return confirm;
        }
        void RedrawCurrentView(uint8_t mode) override { redraws.push_back(mode); }
        void ApplyPreset(const std::string& name) override { presets.push_back(name); }
        int16_t Culling() const override { return culling; }
        void SetCulling(int16_t value) override { culling = value; }
        void RefreshViewPalette() override { ++paletteRefreshes; }

        // Stays set until replaced: every later options command runs the same change again.
        std::function<void(RenderOptionsValues*)> change;
        bool confirm = true;
        std::vector<uint8_t> redraws;
        std::vector<std::string> presets;
        int16_t culling = 0;
        int paletteRefreshes = 0;
    };

    // The order of these members matters: roots_ is built from the path of dir_, so dir_ comes
    // first, and destruction in reverse removes the folder last.
    TempDir dir_;
    FolderRoots roots_{dir_.path().string()};
    AppSettingsScope state_;
    ScriptedServices services_;
};

TEST_F(RenderOptionsTest, TheShippedFileGivesTheDefaults) {
    // The shipped file names every key, each with the value the program has
    // when the key is absent.
    IniFile file(std::string(TORVEX_TEST_SOURCE_DATA) + "/Environ/Render.ini", false);
    for (const char* key :
         {"StaticMode", "DynamicMode", "NowMode", "RenderPreset", "DoubleBuffer", "FlipNormals", "AntiAlias",
          "ZBufCurves", "EyeClip", "FacetEdges", "UseTransparency", "UseClipPlanes", "TransparencyIntensity",
          "ClipPlaneTransparencyIntensity", "UserShadedStaticMode", "UseEnvironmentMap"})
        EXPECT_NE(file.GetText(RENDER_INI_SECTION, key, "<absent>"), "<absent>") << key;
    // Has to be in place before render_CreateOptions, which takes the shipped file from this data
    // folder.
    FolderRoots shipped({{"TORVEX_DATA_DIR", std::string(TORVEX_TEST_SOURCE_DATA)}});
    render_CreateOptions();
    EXPECT_EQ(Entry("StaticMode"), "Wireframe") << "the user's copy is made from the shipped file";
    // Fatal on purpose, because the next line dereferences the pointer.
    ASSERT_NE(gRenderOptions, nullptr);
    const RenderOptions& o = *gRenderOptions;
    EXPECT_EQ(o.staticMode, 1);
    EXPECT_EQ(o.dynamicMode, 1);
    EXPECT_EQ(o.nowMode, 3);
    EXPECT_EQ(o.passMode, 1);
    // Held apart from the static mode, which is 1 here and not a shaded mode.
    EXPECT_EQ(o.shadedStaticMode, 6);
    EXPECT_TRUE(o.doubleBuffer);
    EXPECT_TRUE(o.flipNormals);
    EXPECT_FALSE(o.antiAlias);
    EXPECT_FALSE(o.useEnvironmentMap);
    EXPECT_FLOAT_EQ(o.transparencyIntensity, 20.0f);
    EXPECT_FLOAT_EQ(o.clipPlaneTransparency, 80.0f);
    EXPECT_EQ(o.colorDepth, 8);
    EXPECT_EQ(o.renderPreset, "");
}

TEST_F(RenderOptionsTest, ModeNamesAreReadIgnoringCaseAndUnknownOnesGiveTheDefault) {
    WriteIni(
        "StaticMode=phong w/edges\nDynamicMode=Phong\nNowMode=Lumpy\nUserShadedStaticMode=\n"
        "RenderPreset=Studio\nAntiAlias=TRUE\nFlipNormals=maybe\nClipPlaneTransparencyIntensity=35\n");
    // Puts another percentage in force first, so the alpha for 35 checked at the end can only come
    // from reading the file.
    gl_SetClipPlaneTransparencyPercent(80);
    render_CreateOptions();
    const RenderOptions& o = *gRenderOptions;
    EXPECT_EQ(o.staticMode, 6);
    EXPECT_EQ(o.dynamicMode, 5) << "the whole name is compared";
    EXPECT_EQ(o.nowMode, 3) << "a word that is no mode name reads as the default";
    EXPECT_EQ(o.shadedStaticMode, 6);
    EXPECT_EQ(o.renderPreset, "") << "the preset is read only with now mode 27";
    EXPECT_TRUE(o.antiAlias);
    EXPECT_TRUE(o.flipNormals) << "a boolean other than TRUE or FALSE reads as the default";
    EXPECT_FLOAT_EQ(o.clipPlaneTransparency, 35.0f);
    EXPECT_EQ(ClipPlaneAlpha(), gl_AlphaFromPercent(35)) << "in force from start-up";
}

TEST_F(RenderOptionsTest, ThePresetIsReadWithNowModeUserPreset) {
    WriteIni("NowMode=USER PRESET\nRenderPreset=Studio\n");
    render_CreateOptions();
    EXPECT_EQ(gRenderOptions->nowMode, 27);
    EXPECT_EQ(gRenderOptions->renderPreset, "Studio");
}

TEST_F(RenderOptionsTest, EveryValueIsWrittenAndReadBack) {
    // The fields are then moved off their defaults, for example transparencyIntensity from 20 to
    // 42.5, so a value lost on the way would come back as the default and fail. Only nowMode is
    // meant to return to its default.
    render_CreateOptions();
    RenderOptions& o = *gRenderOptions;
    o.staticMode = 8;
    o.dynamicMode = 2;
    o.nowMode = 99;  // no name: written "Unknown", read back as the default
    o.shadedStaticMode = 4;
    o.doubleBuffer = false;
    o.flipNormals = false;
    o.antiAlias = true;
    o.depthBufferedCurves = true;
    o.eyeClip = true;
    o.facetEdges = true;
    o.useTransparency = true;
    o.useClipPlanes = true;
    o.transparencyIntensity = 42.5f;
    o.clipPlaneTransparency = 12.0f;
    o.useEnvironmentMap = true;
    // Writes the file and ends the life of the object behind o; the values read back need the new
    // reference r.
    render_DestroyOptions();
    EXPECT_EQ(Entry("NowMode"), "Unknown");
    EXPECT_EQ(Entry("AntiAlias"), "TRUE") << "the anti-alias switch is written too";
    EXPECT_EQ(Entry("RenderPreset"), "") << "written also when empty";

    render_CreateOptions();
    const RenderOptions& r = *gRenderOptions;
    EXPECT_EQ(r.staticMode, 8);
    EXPECT_EQ(r.dynamicMode, 2);
    EXPECT_EQ(r.nowMode, 3);
    EXPECT_EQ(r.shadedStaticMode, 4);
    EXPECT_FALSE(r.doubleBuffer);
    EXPECT_FALSE(r.flipNormals);
    EXPECT_TRUE(r.antiAlias);
    EXPECT_TRUE(r.depthBufferedCurves);
    EXPECT_TRUE(r.eyeClip);
    EXPECT_TRUE(r.facetEdges);
    EXPECT_TRUE(r.useTransparency);
    EXPECT_TRUE(r.useClipPlanes);
    EXPECT_FLOAT_EQ(r.transparencyIntensity, 42.5f);
    EXPECT_FLOAT_EQ(r.clipPlaneTransparency, 12.0f);
    EXPECT_TRUE(r.useEnvironmentMap);
}

// The steps build on each other: the options, the recorded redraws and the presets carry over from
// one command to the next, so their order cannot be changed freely.
TEST_F(RenderOptionsTest, TheOptionsCommandRedrawsOnlyForWhatShows) {
    render_CreateOptions();
    RenderOptions& o = *gRenderOptions;

    services_.change = [](RenderOptionsValues* v) { v->dynamicMode = 4; };
    render_OptionsCommand();
    EXPECT_EQ(o.dynamicMode, 4);
    EXPECT_TRUE(services_.redraws.empty()) << "the dynamic mode alone is stored without a redraw";

    services_.change = [](RenderOptionsValues* v) { v->staticMode = RENDER_GOURAUD; };
    render_OptionsCommand();
    // The list has not been cleared since the start, so a single entry also shows that the first
    // command added none.
    EXPECT_EQ(services_.redraws, (std::vector<uint8_t>{RENDER_GOURAUD}));
    EXPECT_EQ(o.shadedStaticMode, RENDER_GOURAUD);

    // Also sets up the cancel step below, which expects RENDER_HIDDEN to be the stored mode.
    services_.change = [](RenderOptionsValues* v) { v->staticMode = RENDER_HIDDEN; };
    render_OptionsCommand();
    EXPECT_EQ(o.shadedStaticMode, RENDER_GOURAUD) << "a hidden-line mode keeps the shaded one";

    services_.change = [](RenderOptionsValues* v) {
        v->transparencyIntensity = 50;
        v->culling = 1;
    };
    render_OptionsCommand();
    EXPECT_EQ(TransparencyAlpha(), gl_AlphaFromPercent(50));
    EXPECT_EQ(services_.culling, 1);

    // A preset is kept (and applied) only with now mode 27.
    services_.change = [](RenderOptionsValues* v) { v->presetName = "Studio"; };
    // The now mode is not 27 at this point, so the name from the dialog is dropped.
    render_OptionsCommand();
    EXPECT_EQ(o.renderPreset, "");
    services_.change = [](RenderOptionsValues* v) {
        v->nowMode = RENDER_USER_PRESET;
        v->presetName = "Studio";
    };
    render_OptionsCommand();
    EXPECT_EQ(o.renderPreset, "Studio");
    // One entry after two commands that both named "Studio": the first was not applied either.
    EXPECT_EQ(services_.presets, (std::vector<std::string>{"Studio"}));

    // Cancelled: nothing stored, the stored percentages back in force, a redraw.
    services_.redraws.clear();
    services_.confirm = false;
    services_.change = [](RenderOptionsValues* v) { v->staticMode = RENDER_FLAT; };
    // Differs from the stored 50, so the check below can tell a restored percentage from one left
    // untouched.
    gl_SetTransparencyPercent(90);
    render_OptionsCommand();
    EXPECT_EQ(o.staticMode, RENDER_HIDDEN);
    EXPECT_EQ(TransparencyAlpha(), gl_AlphaFromPercent(50));
    // The redraw uses the stored mode, not the RENDER_FLAT chosen in the cancelled dialog.
    EXPECT_EQ(services_.redraws, (std::vector<uint8_t>{RENDER_HIDDEN}));
}

TEST_F(RenderOptionsTest, HidingTheInterfaceIsUndoneOnlyOnce) {
    // All the overrides log to one list, so the checks cover the order across different calls as
    // well as their number.
    struct Hider : RenderServices {
        void HidePopupPalettes() override { calls.push_back("popups"); }
        void HideDesignExplorer() override { calls.push_back("explorer"); }
        void HideTrackball() override { calls.push_back("trackball"); }
        void ShowOpenDialogs(bool show) override {
            calls.push_back(show ? "dialogs shown" : "dialogs hidden");
        }
        void RedrawAllWindows() override { calls.push_back("redraw"); }
        std::vector<std::string> calls;
    } hider;
    render_SetServices(&hider);
    render_HideInterface(false, false);
    EXPECT_TRUE(hider.calls.empty()) << "nothing to restore";
    render_HideInterface(true, true);
    render_HideInterface(false, true);
    // Nothing is hidden any more, so this adds no call; otherwise the list would hold a second
    // "dialogs shown".
    render_HideInterface(false, true);
    EXPECT_EQ(hider.calls, (std::vector<std::string>{"popups", "explorer", "trackball", "dialogs hidden",
                                                     "redraw", "dialogs shown"}));
    hider.calls.clear();
    // With the second argument false the trackball is left alone.
    render_HideInterface(true, false);
    EXPECT_EQ(hider.calls, (std::vector<std::string>{"popups", "explorer", "dialogs hidden"}));
    // The hidden state is not kept in hider and would outlast this test, so it is undone while
    // hider still exists to receive the calls.
    render_HideInterface(false, false);
}

}  // namespace
}  // namespace torvex::test
