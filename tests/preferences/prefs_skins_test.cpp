// The Skins group over skin files in a temporary skins folder: what the
// reader makes of "Main options", "Default" and the element sections, the
// built-in skin, the element accessors out of range, numbers and picture
// names that must not be used; the skin and icon-set changes with the
// picture cache and the palettes' refresh they cause, through hooks that
// count; the refresh over a fake window table; the saved keys.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/preferences/prefs_skins.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Counts overlapping matches too, because the search resumes one character after the last hit:
// "aa" is found twice in "aaa". An empty part matches at every position, giving the text's length
// plus one.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Runs the group over temporary roots with hooks that replace the windows and the picture cache.
// The tests set `windows`, `cached` and `makes` as input and read `built`, `lastSize` and `clears`
// as the record of what the group asked for.
class SkinPrefs : public ::testing::Test {
  protected:
    void SetUp() override {
        roots.emplace(dir.path());
        kelPrefsGroup probe(1, 99, "probe", nullptr);
        userPath = probe.GetIniPath();
        // The same probe answers for the factory settings file once its file id is changed.
        probe.fileId = PREFS_FILE_FACTORY;
        factoryPath = probe.GetIniPath();
        // Installed before a test creates a group, so that requests made while a group starts are
        // counted as well.
        InstallCountingHooks();
    }
    void TearDown() override {
        PREFS_Shutdown();
        // The counting hooks capture the fixture, so an empty set takes their place before it is
        // destroyed, but only after the manager has shut down.
        PREFS_SetSkinHooks(SkinPrefsHooks{});
        IniFile_FlushAll();
        roots.reset();
    }
    static void Put(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, text);
        // Tests rewrite the same path between groups; the flush after the raw write is there so
        // that the next group reads the new text.
        IniFile_FlushAll();
    }
    // Takes the name without extension. A second call with the same name replaces the whole file.
    static void PutSkin(const std::string& name, const std::string& text) {
        Put(FILE_GetFolderPathEx(FOLDERID_SKINS, name + ".ini"), text);
    }
    // Hooks that count what the group asks for, over one fake window table.
    void InstallCountingHooks() {
        SkinPrefsHooks hooks;
        // A slot missing from `windows` answers false, as a window that is not there; otherwise
        // the view is copied out.
        hooks.windowPalette = [this](int slot, SkinPaletteView* out) {
            const auto it = windows.find(slot);
            if (it == windows.end())
                return false;
            *out = it->second;
            return true;
        };
        // Only the presence of the id counts, not the bool stored with it, and variants other than
        // 0 are never reported as cached.
        hooks.hasPicture = [this](int32_t id, int32_t variant) {
            return variant == 0 && cached.count(id) != 0;
        };
        // Records the request and answers `makes`, but does not add the id to `cached`. A built
        // picture therefore still looks missing, and asking for it only once has to be the
        // refresh's own doing.
        hooks.makePicture = [this](int32_t id, int32_t variant, int element, int flag, int width, int height,
                                   int kind) {
            built.push_back(id);
            EXPECT_EQ(variant, 0);
            EXPECT_EQ(element, SKIN_TLB_ITEM_HORZ);
            EXPECT_EQ(flag, 1);
            lastSize = {width, height, kind};
            return makes;
        };
        // Empties the fake cache as well as counting, so hasPicture agrees with what the group has
        // just done.
        hooks.clearPictureCache = [this] {
            ++clears;
            cached.clear();
        };
        PREFS_SetSkinHooks(std::move(hooks));
    }

    TempDir dir;
    std::optional<FolderRoots> roots;
    std::string userPath, factoryPath;
    std::map<int, SkinPaletteView> windows;
    std::map<int32_t, bool> cached;
    std::vector<int32_t> built;
    // Width, height and kind of the latest makePicture call; earlier ones are overwritten.
    std::array<int, 3> lastSize{};
    // Set to false to play a picture that cannot be made.
    bool makes = true;
    int clears = 0;
};

// The smallest skin that makes a refresh build pictures, since they are requested for the
// horizontal item element.
constexpr const char* kEnabledHorz = "[Main options]\nTLB_ITEM_HORZ.Enable=TRUE\n";

TEST_F(SkinPrefs, TheReaderFillsEveryElementFromDefaultAndItsOwnSection) {
    // "Default" supplies the base for the elements and each section overrides only the keys it
    // names. The sections are chosen to override the value alone, the kind with the value, and a
    // flag with the colour.
    PutSkin("Blue",
            "[Main options]\nTlbBorderColor=0,0.5,1\nTlbPressEffect=3\nTLB_ITEM_VERT.Enable=TRUE\n"
            "DE.Enable=TRUE\n"
            "[Default]\nSkinType=1\nSkinRGB=10,20,30\nVertSeparate=TRUE\nBgCoefficientG=0.25\n"
            "FgCoefficientR=0.5\nFgCoefficientB_3D=2\n"
            "[TLB_ITEM_HORZ]\nSkinBmpFileName=Bricks.bmp\n"
            "[TLB_ITEM_VERT]\nSkinType=3\nSkinBmpFileName=Tex/Bricks.bmp\nFgCoefficientR_2D=0.75\n"
            "[TRACKBALL]\nSkinRGB=1,1,1\nHorzSeparate=TRUE\n");
    PutSkin("Bare", "[TLB_ITEM_HORZ]\nSkinType=1\n");
    kelSkinPrefsGroup skins;
    skins.UseBuiltInSkin();  // base colours and flags of its own, replaced by the load
    ASSERT_TRUE(skins.LoadSkinFile("Blue"));

    EXPECT_EQ(skins.GetToolbarOptions().borderRed, 0);
    // The border is given as fractions and stored as 0 to 255, cut and not rounded: 0.5 * 255 =
    // 127.5 becomes 127.
    EXPECT_EQ(skins.GetToolbarOptions().borderGreen, 127);
    EXPECT_EQ(skins.GetToolbarOptions().borderBlue, 255);
    EXPECT_EQ(skins.GetToolbarOptions().pressEffect, 3);
    std::vector<int16_t> flags;
    // The loop runs one past the last element on purpose: the index NUM_OF_SKIN_TYPES answers
    // whether a skin is in use. Loading a file does not choose it, so the last of the ten flags is
    // 0 while the vertical item and DE are on.
    for (int i = 0; i <= NUM_OF_SKIN_TYPES; ++i)
        flags.push_back(skins.IsElementEnabled(i));
    EXPECT_EQ(flags, (std::vector<int16_t>{0, 1, 0, 0, 0, 0, 0, 0, 1, 0})) << "no skin is current yet";

    SkinElement fromDefault;
    fromDefault.kind = SKIN_KIND_COLOUR;
    fromDefault.value = SkinRGB{10, 20, 30};
    fromDefault.vertSeparate = true;
    // Only the green background factor is in the file; red and blue keep 1.0.
    fromDefault.background = {1.0, 0.25, 1.0};
    fromDefault.foreground = {0.5, 1.0, 1.0};
    // The 2D, 3D and Li triples start at -1.0, which marks a component the file does not give. In
    // the 3D triple only blue is given, hence {-1.0, -1.0, 2.0}.
    fromDefault.foreground2D = {-1.0, -1.0, -1.0};
    fromDefault.foreground3D = {-1.0, -1.0, 2.0};
    fromDefault.foregroundLi = {-1.0, -1.0, -1.0};
    struct Case {
        int type;
        SkinElement expected;
    };
    std::vector<Case> cases;
    // These elements have no section in the file, so they must equal "Default" in every field. DE
    // is switched on in "Main options", which does not change its record.
    for (int type : {SKIN_TLB_ITEM_MSGLINE, SKIN_TLB_ITEM_HORZ_HI, SKIN_SHOWHIDE, SKIN_DE})
        cases.push_back({type, fromDefault});
    // A file name without "SkinType" keeps the kind of "Default".
    SkinElement horz = fromDefault;
    horz.value = std::string("Bricks.bmp");
    cases.push_back({SKIN_TLB_ITEM_HORZ, horz});
    SkinElement vert = fromDefault;
    vert.kind = SKIN_KIND_FILE;
    vert.value = std::string("Tex/Bricks.bmp");
    // One component of its own leaves the other two at -1.0.
    vert.foreground2D = {0.75, -1.0, -1.0};
    cases.push_back({SKIN_TLB_ITEM_VERT, vert});
    SkinElement trackball = fromDefault;
    // The section's colour replaces the one from "Default", while vertSeparate is still inherited
    // next to its own horzSeparate.
    trackball.value = SkinRGB{1, 1, 1};
    trackball.horzSeparate = true;
    cases.push_back({SKIN_TRACKBALL, trackball});
    for (const Case& c : cases)
        EXPECT_EQ(skins.GetElement(c.type), c.expected) << SkinElementName(c.type);

    // A file without "Main options" or "Default": every flag off, the grey border.
    ASSERT_TRUE(skins.LoadSkinFile("bare.INI")) << "found without regard to case or extension";
    for (int i = 0; i < NUM_OF_SKIN_TYPES; ++i)
        EXPECT_EQ(skins.IsElementEnabled(i), 0) << i;
    EXPECT_EQ(skins.GetToolbarOptions().borderRed, 120);
    EXPECT_EQ(skins.GetToolbarOptions().borderBlue, 120);
    EXPECT_EQ(skins.GetToolbarOptions().pressEffect, 0);
    // The built-in skin had given some elements the base colour 153, 153, 255. All are back at the
    // initial colour, so nothing of an earlier skin shows through a load.
    for (int i = 0; i < NUM_OF_SKIN_TYPES; ++i)
        EXPECT_EQ(skins.GetElement(i).baseColor, (std::array<int32_t, 3>{217, 217, 243})) << i;
    // The kind comes from the element's own section here, with no "Default" to build on.
    EXPECT_EQ(skins.GetElement(SKIN_TLB_ITEM_HORZ).kind, SKIN_KIND_COLOUR);
    EXPECT_EQ(skins.GetElement(SKIN_TLB_ITEM_HORZ).foreground2D, (SkinTriple{-1.0, -1.0, -1.0}));

    // No such file: nothing changes.
    const SkinElement before = skins.GetElement(SKIN_TLB_ITEM_HORZ);
    EXPECT_FALSE(skins.LoadSkinFile("Missing"));
    EXPECT_EQ(skins.GetElement(SKIN_TLB_ITEM_HORZ), before);
}

TEST_F(SkinPrefs, TypesOutOfRangeAnswerTheInitialRecordAndAreLogged) {
    PutSkin("Blue", "[Default]\nSkinType=2\n");
    kelSkinPrefsGroup skins;
    ASSERT_TRUE(skins.LoadSkinFile("Blue"));
    // The first index past the end, a negative one and a far one. Each gets a fresh log capture,
    // so exactly one error line per call is required.
    for (int type : {NUM_OF_SKIN_TYPES, -1, 1000}) {
        LogCapture log;
        EXPECT_EQ(skins.GetElement(type), SkinElement()) << type;
        EXPECT_EQ(log.ErrorLines().size(), 1u) << type;
        EXPECT_TRUE(log.Contains("type < NUM_OF_SKIN_TYPES"));
    }
    // The index NUM_OF_SKIN_TYPES has a meaning of its own in IsElementEnabled, so the test starts
    // one above it.
    EXPECT_EQ(skins.IsElementEnabled(10), 0);
    EXPECT_EQ(skins.IsElementEnabled(-1), 0);
}

TEST_F(SkinPrefs, TheBuiltInSkinIsItsTable) {
    kelSkinPrefsGroup skins;
    skins.UseBuiltInSkin();
    struct Row {
        int32_t resource;
        std::array<int32_t, 3> base;
        bool separate;
        SkinTriple background, foreground;
    };
    const SkinTriple blue{0.9, 0.5, 2.2};
    // Eight rows for elements 0 to 7, in element order. DE comes after them, is not in the table
    // and keeps the initial record, as checked below.
    const Row rows[8] = {
        {30001, {217, 217, 243}, false, {1.0, 1.0, 1.0}, blue},
        {30002, {217, 217, 243}, false, {1.0, 1.0, 1.0}, blue},
        {30001, {217, 217, 243}, true, {1.0, 1.0, 1.0}, blue},
        {30003, {153, 153, 255}, true, {0.0, 1.0, 1.0}, blue},
        {30003, {153, 153, 255}, true, {0.0, 1.0, 1.0}, blue},
        {30003, {153, 153, 255}, true, {0.0, 1.0, 1.0}, blue},
        {30004, {217, 217, 243}, false, {1.0, 1.0, 1.0}, {1.1, 1.05, 1.0}},
        {30005, {217, 217, 243}, false, {1.0, 1.0, 1.0}, {1.0, 1.0, 1.0}},
    };
    for (int i = 0; i < 8; ++i) {
        SkinElement expected;
        expected.kind = SKIN_KIND_UNCHANGED;
        expected.value = SkinResourceId{rows[i].resource};
        expected.baseColor = rows[i].base;
        // The one flag of a row stands for both directions, which agree throughout the built-in
        // skin.
        expected.vertSeparate = expected.horzSeparate = rows[i].separate;
        expected.background = rows[i].background;
        expected.foreground = rows[i].foreground;
        EXPECT_EQ(skins.GetElement(i), expected) << i;
    }
    EXPECT_EQ(skins.GetElement(SKIN_DE), SkinElement());
    // DE is enabled too, although the built-in skin has no record for it.
    for (int i = 0; i < NUM_OF_SKIN_TYPES; ++i)
        EXPECT_EQ(skins.IsElementEnabled(i), 1) << i;
    EXPECT_EQ(skins.GetToolbarOptions().borderRed, 117);
    EXPECT_EQ(skins.GetToolbarOptions().borderBlue, 143);
    EXPECT_EQ(skins.GetToolbarOptions().pressEffect, 1);
}

TEST_F(SkinPrefs, UnreadableValuesKeepTheirDefaultsAndUnsafeNamesAreRefused) {
    // Seven values here cannot be used: "red", "lots", "maybe", the kind 7, "1,5", "0.5x" and the
    // colour with only two parts. Readable values stand between them to show that one bad key does
    // not spoil its neighbours.
    PutSkin("Damaged",
            "[Main options]\nTlbBorderColor=red\nTlbPressEffect=lots\nTLB_ITEM_HORZ.Enable=maybe\n"
            "TLB_ITEM_VERT.Enable=TRUE\n"
            "[Default]\nSkinType=7\nFgCoefficientR=1,5\nBgCoefficientG=0.5x\nSkinRGB=1,2\n"
            "FgCoefficientG=0.5\n");
    LogCapture log;
    kelSkinPrefsGroup skins;
    ASSERT_TRUE(skins.LoadSkinFile("Damaged"));
    EXPECT_EQ(skins.GetToolbarOptions().borderGreen, 120);
    EXPECT_EQ(skins.GetToolbarOptions().pressEffect, 0);
    EXPECT_EQ(skins.IsElementEnabled(SKIN_TLB_ITEM_HORZ), 0);
    EXPECT_EQ(skins.IsElementEnabled(SKIN_TLB_ITEM_VERT), 1);
    const SkinElement& e = skins.GetElement(SKIN_TRACKBALL);
    EXPECT_EQ(e.kind, SKIN_KIND_PLAIN) << "a kind beyond 4";
    // Red was "1,5" and keeps 1.0, while green beside it is read as 0.5. Skin files take the
    // decimal point whatever the display setting.
    EXPECT_EQ(e.foreground, (SkinTriple{1.0, 0.5, 1.0})) << "the decimal comma is no number here";
    EXPECT_EQ(e.background, (SkinTriple{1.0, 1.0, 1.0}));
    // Two parts make no colour, so the value stays the initial resource id 0 and is not filled up
    // in part.
    EXPECT_EQ(e.value, SkinValue(SkinResourceId{0}));
    // The bad values share a single log line that carries their number, here 7, instead of one
    // line each.
    EXPECT_EQ(Count(log.Text(), "do not read"), 1) << log.Text();
    EXPECT_NE(log.Text().find("7 value(s)"), std::string::npos) << log.Text();

    // Picture names that would leave the skins folder are refused, each
    // logged, and the element falls back to a solid colour: its own
    // "SkinRGB" when it has one, else its base colour.
    const std::pair<const char*, SkinValue> names[] = {
        {"/etc/passwd", SkinRGB{217, 217, 243}},     {"../../secret.bmp", SkinRGB{217, 217, 243}},
        {"Tex/../../x.bmp", SkinRGB{217, 217, 243}}, {"..\\x.bmp", SkinRGB{217, 217, 243}},
        {"C:\\x.bmp", SkinRGB{217, 217, 243}},       {"Tex\\Stone.bmp", std::string("Tex/Stone.bmp")},
        {"..Stone.bmp", std::string("..Stone.bmp")},
    };
    // Two dots are refused only as a whole path part, so "..Stone.bmp" is accepted. Backslashes
    // count as separators, which refuses "..\x.bmp" and turns "Tex\Stone.bmp" into
    // "Tex/Stone.bmp".
    for (const auto& [name, expected] : names) {
        PutSkin("Paths",
                std::string("[Default]\nSkinType=3\n[TLB_ITEM_HORZ]\nSkinBmpFileName=") + name + "\n");
        LogCapture paths;
        ASSERT_TRUE(skins.LoadSkinFile("Paths"));
        EXPECT_EQ(skins.GetElement(SKIN_TLB_ITEM_HORZ).value, expected) << name;
        // The kind still says file after a refusal; only the value falls back to a colour. Code
        // that uses an element must therefore look at what the value holds and not at the kind
        // alone.
        EXPECT_EQ(skins.GetElement(SKIN_TLB_ITEM_HORZ).kind, SKIN_KIND_FILE) << name;
        // One error line for each refused name and none for an accepted one; the type of the
        // expected value tells which is which.
        EXPECT_EQ(paths.ErrorLines().size(), std::holds_alternative<SkinRGB>(expected) ? 1u : 0u) << name;
    }
    // The refused name stands next to a colour in the same section, so 5, 6, 7 wins over the base
    // colour.
    PutSkin("Paths", "[TLB_ITEM_HORZ]\nSkinType=3\nSkinBmpFileName=../x.bmp\nSkinRGB=5,6,7\n");
    ASSERT_TRUE(skins.LoadSkinFile("Paths"));
    EXPECT_EQ(skins.GetElement(SKIN_TLB_ITEM_HORZ).value, SkinValue(SkinRGB{5, 6, 7}));
}

// The skin and icon-set changes, each from a group that runs (loaded, then
// changed as the page changes it): whether the picture cache was emptied,
// whether the palettes' pictures were built again, and the skin in use.
TEST_F(SkinPrefs, SkinAndIconChangesEmptyTheCacheAndRebuildExactlyWhenSomethingChanged) {
    // The two skins have the same content, so a rebuild between them can come only from the change
    // of name.
    PutSkin("Blue", kEnabledHorz);
    PutSkin("Green", kEnabledHorz);
    // One open palette with two pictures, neither cached, so any refresh with the horizontal
    // element on leaves a trace in `built`.
    windows[3] = SkinPaletteView{{7, 8}, 24, 20, 1};
    // `start` is read from the settings file by the constructor, while `icons` and `chosen` are
    // applied afterwards as changes. `after` is the skin in use at the end, which is not always
    // the chosen one.
    struct Case {
        const char* label;
        const char* start;  // the stored skin
        const char* icons;  // the icon set chosen first ("" none)
        const char* chosen;
        bool cleared;
        bool rebuilt;
        const char* after;
    } cases[] = {
        {"the same skin", "Blue", "", "Blue", false, false, "Blue"},
        {"another skin", "Blue", "", "Green", true, true, "Green"},
        {"None to a skin", "None", "", "Blue", true, true, "Blue"},
        {"a skin to None", "Blue", "", "None", true, false, "None"},
        {"a new icon set, the same skin", "Blue", "Modern", "Blue", true, true, "Blue"},
        {"the same icon set", "Blue", "Classic", "Blue", false, false, "Blue"},
        {"a skin without a file", "Blue", "", "Gone", true, false, "None"},
    };
    for (const Case& c : cases) {
        Put(userPath, std::string("[Skins]\nSkinName=") + c.start + "\n");
        kelSkinPrefsGroup skins;
        ASSERT_EQ(skins.SkinName(), c.start) << c.label;
        // Loading the stored skin in the constructor must not count as a change, although the
        // flags are set by it.
        EXPECT_EQ(clears, 0) << c.label << ": start-up empties nothing";
        EXPECT_TRUE(built.empty()) << c.label;
        // The icon set goes first, because it decides whether choosing the same skin again does
        // anything: "Modern" forces a reload of Blue, while "Classic" is already in use and does
        // not.
        if (c.icons[0] != '\0')
            skins.SetIconsName(c.icons, true);
        // SetSkinName takes the name by reference and writes back the skin really in use, so
        // "Gone" comes back as "None". It needs a variable for that.
        std::string name = c.chosen;
        skins.SetSkinName(name, true);
        // Asks only whether the cache was emptied, not how often, so an icon change followed by a
        // skin change may empty it more than once.
        EXPECT_EQ(clears > 0, c.cleared) << c.label;
        // Going to "None" empties the cache but builds nothing, because the horizontal element is
        // then off. A skin without a file ends the same way.
        EXPECT_EQ(!built.empty(), c.rebuilt) << c.label;
        EXPECT_EQ(skins.SkinName(), c.after) << c.label;
        EXPECT_EQ(name, c.after) << c.label;
        // The element's flag and the skin-in-use flag at NUM_OF_SKIN_TYPES have to agree, since
        // the skins here enable the horizontal item.
        const int16_t skinned = std::string(c.after) == "None" ? 0 : 1;
        EXPECT_EQ(skins.IsElementEnabled(SKIN_TLB_ITEM_HORZ), skinned) << c.label;
        EXPECT_EQ(skins.IsElementEnabled(NUM_OF_SKIN_TYPES), skinned) << c.label;
        // The counters belong to the fixture and not to the group, so without this reset the
        // start-up checks of the next case would fail.
        clears = 0;
        built.clear();
    }
}

TEST_F(SkinPrefs, AnIconChangeWithNoSkinChosenKeepsTheSkinNameInTheFile) {
    PutSkin("Blue", kEnabledHorz);
    Put(userPath, "[Skins]\nSkinName=Blue\nIconsName=Classic\n");
    kelSkinPrefsGroup skins;
    EXPECT_EQ(skins.IconStyle(), "Classic");
    // No skin is chosen between this and the save, so Save has to write the new icon set and still
    // leave "Blue" in the file.
    skins.SetIconsName("Modern", true);
    skins.Save();
    IniFile_FlushAll();
    IniFile user(userPath, false);
    // The "?" default tells a missing key from any name that could be stored.
    EXPECT_EQ(user.GetText("Skins", "SkinName", "?"), "Blue");
    EXPECT_EQ(user.GetText("Skins", "IconsName", "?"), "Modern");
    // The next choice of the same skin loads it again with the new icon style.
    std::string name = "Blue";
    // The name is the one already stored, yet the changed icon set makes this a real load, which
    // the new icon style shows.
    skins.SetSkinName(name, true);
    EXPECT_EQ(skins.IconStyle(), "Default");
}

TEST_F(SkinPrefs, TheStoredChoicesAreReadAndWrittenByTheirRules) {
    PutSkin("Blue", kEnabledHorz);
    const std::string& factory = factoryPath;
    // The cases follow the order of choice: the user's SkinName if its file exists, then
    // DefWinSkinName from the factory file, then "None". DefWinSkinName counts in the factory file
    // alone, while PressEffect is taken from the user before the factory.
    struct Case {
        const char* label;
        const char* user;
        const char* factory;
        const char* skin;
        int16_t press;
    } cases[] = {
        {"nothing stored", "", "", "None", 0},
        {"a factory skin", "", "[Skins]\nDefWinSkinName=Blue\nPressEffect=TRUE\n", "Blue", 1},
        {"the user's skin wins", "[Skins]\nSkinName=blue\nPressEffect=FALSE\n", "[Skins]\nPressEffect=TRUE\n",
         "blue", 0},
        {"a user DefWinSkinName is ignored", "[Skins]\nDefWinSkinName=Blue\n", "", "None", 0},
        {"a skin without a file", "[Skins]\nSkinName=Gone\n", "[Skins]\nDefWinSkinName=Blue\n", "Blue", 0},
    };
    for (const Case& c : cases) {
        // Both files are rewritten for each case, also with empty text, so no key of the case
        // before survives.
        Put(userPath, c.user);
        Put(factory, c.factory);
        kelSkinPrefsGroup skins;
        // The stored spelling is kept: "blue" finds the file Blue.ini but remains "blue".
        EXPECT_EQ(skins.SkinName(), c.skin) << c.label;
        EXPECT_EQ(skins.PressEffect, c.press) << c.label;
        EXPECT_EQ(skins.IconsName(), "Classic") << c.label;
        // The list comes from the skin files, with the file's spelling and no extension; "None" is
        // not part of it.
        EXPECT_EQ(skins.SkinList(), (std::vector<std::string>{"Blue"})) << c.label;
    }
    // The first save writes both names; a later one only what changed.
    Put(userPath, "");
    Put(factory, "");
    kelSkinPrefsGroup skins;
    skins.Save();
    IniFile_FlushAll();
    {
        // The reader sits in its own block so that it is gone before the next save writes the same
        // file.
        IniFile user(userPath, false);
        EXPECT_EQ(user.GetText("Skins", "SkinName", "?"), "None");
        EXPECT_EQ(user.GetText("Skins", "IconsName", "?"), "Classic");
        // PressEffect was not changed, so the first save leaves it out, unlike the two names.
        EXPECT_EQ(user.GetText("Skins", "PressEffect", "?"), "?");
    }
    skins.PressEffect = 1;
    skins.Save();
    IniFile_FlushAll();
    IniFile user(userPath, false);
    // The default false differs from the expected value, so a missing key cannot pass for a
    // written one.
    EXPECT_TRUE(user.GetBool("Skins", "PressEffect", false));
}

TEST_F(SkinPrefs, TheRefreshAsksOnlyForPositiveIdsNotCachedAndEachOnce) {
    PutSkin("Blue", kEnabledHorz);
    // Enables only the vertical item, so this skin loads properly while the horizontal element
    // stays off.
    PutSkin("Off", "[Main options]\nTLB_ITEM_VERT.Enable=TRUE\n");
    // Must be stored before PREFS_Init, which creates the group that reads it.
    Put(userPath, "[Skins]\nSkinName=Blue\n");
    ASSERT_EQ(PREFS_Init(), 1);
    ASSERT_NE(gPrefsMgr->skins, nullptr);
    // The windows appear only after PREFS_Init, so `built` holds the work of the refresh alone.
    // This palette has a negative id, a zero and 5 twice; the next one repeats 7 and adds 10,
    // which is cached.
    windows[0] = SkinPaletteView{{5, -6, 0, 7, 5}, 24, 20, 2};
    windows[40] = SkinPaletteView{{7, 9, 10}, 30, 22, 0};
    windows[99] = SkinPaletteView{{11}, 30, 22, 0};
    windows[100] = SkinPaletteView{{12}, 30, 22, 0};  // beyond the table
    cached[10] = true;
    RefreshSkinnedPalettes();
    // Slot 0 gives 5 and 7, slot 40 adds only 9, and slot 99 gives 11. Slot 100 is not asked, so
    // 12 is missing.
    EXPECT_EQ(built, (std::vector<int32_t>{5, 7, 9, 11}));
    // The last request came from slot 99: 30 by 22 becomes 31 by 23, with kind 0. Slot 0 would
    // have given 25, 21 and 2.
    EXPECT_EQ(lastSize, (std::array<int, 3>{31, 23, 0})) << "the button size + 1 and the palette's kind";
    // Pictures that could not be made are still asked for only once a pass.
    built.clear();
    // The ids 5 and 7 occur twice among the palettes and fail the first time, yet the list stays
    // the same: a failure is remembered for the rest of the pass and tried again in the next.
    makes = false;
    RefreshSkinnedPalettes();
    EXPECT_EQ(built, (std::vector<int32_t>{5, 7, 9, 11}));
    // Without the horizontal item element nothing is built.
    built.clear();
    std::string off = "Off";
    // The change of skin and the explicit refresh after it are both covered by the empty list
    // below.
    gPrefsMgr->skins->SetSkinName(off, true);
    RefreshSkinnedPalettes();
    EXPECT_TRUE(built.empty());
}

}  // namespace
}  // namespace torvex::test
