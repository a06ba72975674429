// The Colors, DCM and Copying groups over real settings files in a temporary
// folder: each key's presence, factory fallback and built-in value, the
// picture keys read from the user's file only, the order the keys are
// written in, a save after a load writing nothing, the window repainted once
// per save that changed it, the picture decoded once per change and refused
// with one log line when it cannot be, the constraint colours living in the
// driver, and damaged colour entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/preferences/prefs_colors.h"
#include "modeling/preferences/prefs_copying.h"
#include "modeling/preferences/prefs_dcm.h"
#include "modeling/preferences/prefs_manager.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// A picture that only remembers where it came from.
class NamedPicture : public PrefsPicture {
  public:
    explicit NamedPicture(std::string path) : path(std::move(path)) {}
    void DrawInRect(int16_t, int16_t, int16_t, int16_t) const override {}
    std::string path;
};

// Fixture for the groups. The installed hooks capture this fixture, so its counters (decodes,
// repaints, status) show what a Save did, and they must be uninstalled before the fixture is
// destroyed.
class GroupPrefs : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder roots must stand before a path is asked for, because the paths taken below
        // have to lie in the temporary folder.
        roots.emplace(dir.path());
        // The probe group exists to learn the two paths. GetIniPath answers according to fileId,
        // so asking before and after the switch to PREFS_FILE_FACTORY gives the user's path and
        // then the factory's.
        kelPrefsGroup probe(1, 99, "probe", nullptr);
        userPath = probe.GetIniPath();
        probe.fileId = PREFS_FILE_FACTORY;
        factoryPath = probe.GetIniPath();
        ColorPrefsHooks hooks;
        // A file decodes when it starts with "PIC"; anything else is damaged.
        hooks.decodePicture = [this](const std::string& path) -> std::unique_ptr<PrefsPicture> {
            // Counted before the content is looked at, so a damaged picture counts as a decode
            // too; the bad.png row further down relies on that.
            ++decodes;
            // With a start position of 0, rfind can match at the first byte alone, which makes
            // this a starts-with test: "PIC sky" gives 0 and passes, "\x89PNG broken" gives npos
            // and is refused.
            if (ReadFileBytes(path).rfind("PIC", 0) != 0)
                return nullptr;
            return std::make_unique<NamedPicture>(path);
        };
        // Keeps the background passed with the latest repaint, so a test can check the colour as
        // well as the number of calls.
        hooks.repaintDrawWindow = [this](const PrefsColor& background) {
            ++repaints;
            repainted = background;
        };
        hooks.statusMessage = [this](const std::string& text) { status.push_back(text); };
        PREFS_SetColorHooks(std::move(hooks));
    }
    // Empty hooks and an empty driver replace those of the test first, since they refer to the
    // fixture or to locals of the test body. The ini files are flushed while the folder roots
    // still stand, and the roots go last.
    void TearDown() override {
        PREFS_SetColorHooks(ColorPrefsHooks{});
        PREFS_SetDcmDriver(DcmPrefsDriver{});
        IniFile_FlushAll();
        roots.reset();
    }
    // Replaces the whole file, so nothing from an earlier Put or Save survives in it. The flush
    // comes after the write so that the next group loaded reads this text.
    static void Put(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, text);
        IniFile_FlushAll();
    }
    // A file that does not exist reads as an empty string, so callers need no separate check
    // before printing or comparing.
    static std::string Text(const std::string& path) {
        IniFile_FlushAll();
        return std::filesystem::exists(path) ? ReadFileBytes(path) : std::string();
    }
    // Lists the keys of a section in file order, which is what the write-order checks compare. The
    // version entry is dropped because it is no setting; an empty result therefore means that no
    // setting was written.
    static std::vector<std::string> Entries(const std::string& path, const char* section) {
        IniFile_FlushAll();
        IniFile ini(path, false);
        std::list<std::string> names;
        ini.GetEntryNames(section, names);
        std::vector<std::string> out;
        for (const std::string& name : names)
            if (name != PREFS_VERSION_ENTRY)
                out.push_back(name);
        return out;
    }
    static void PutPicture(const std::string& name, const std::string& bytes) {
        Put(FILE_GetFolderPathEx(PREFS_PICTURE_FOLDER, name), bytes);
    }

    // Members are destroyed in reverse order, so with dir declared before roots the folder
    // outlives the redirection into it, even if TearDown did not reset roots.
    TempDir dir;
    std::optional<FolderRoots> roots;
    std::string userPath, factoryPath;
    int decodes = 0, repaints = 0;
    PrefsColor repainted;
    std::vector<std::string> status;
};

// Each row gives the text below [Colors] in both files and the expected result. Loading happens in
// the group's constructor, so building a group is all it takes to resolve the keys.
TEST_F(GroupPrefs, ColourKeysComeFromTheUserThenTheFactoryThenTheBuiltInColours) {
    struct Case {
        const char* user;
        const char* factory;
        PrefsColor foreground, background, background2;
        int16_t gradient, pictureOn;
        const char* picture;
    };
    // The third row shows the fallback working key by key: Background is 10,20,30 from the user
    // although the factory has 4,5,6, Enable_Gradient is the user's TRUE over FALSE, and
    // Foreground, absent from both files, is the built-in 0,0,0.
    const Case cases[] = {
        // No file: the built-in colours, never black on black.
        {"", "", {0, 0, 0}, {255, 255, 255}, {0, 64, 128}, 1, 0, ""},
        {"",
         "Foreground=1,2,3\nBackground=4,5,6\nBackground2=7,8,9\nEnable_Gradient=FALSE\n",
         {1, 2, 3},
         {4, 5, 6},
         {7, 8, 9},
         0,
         0,
         ""},
        {"Background=10,20,30\nEnable_Gradient=TRUE\n",
         "Background=4,5,6\nEnable_Gradient=FALSE\n",
         {0, 0, 0},
         {10, 20, 30},
         {0, 64, 128},
         1,
         0,
         ""},
        // The picture keys are the user's alone.
        {"",
         "Enable Background Image=TRUE\nBackground Image=sky.png\n",
         {0, 0, 0},
         {255, 255, 255},
         {0, 64, 128},
         1,
         0,
         ""},
        {"Enable Background Image=TRUE\nBackground Image=a picture name far longer than thirty.png\n",
         "",
         {0, 0, 0},
         {255, 255, 255},
         {0, 64, 128},
         1,
         1,
         "a picture name far longer than thirty.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " | " + c.factory);
        // Both files are rewritten for each row, also when a text is empty, so that no key of the
        // row before can leak into this one.
        Put(userPath, std::string("[Colors]\n") + c.user);
        Put(factoryPath, std::string("[Colors]\n") + c.factory);
        kelColorPrefsGroup colors;
        EXPECT_EQ(*colors.GetForegroundColor(), c.foreground);
        PrefsColor top, bottom;
        colors.GetBackgroundColors(&top, &bottom);
        EXPECT_EQ(top, c.background);
        EXPECT_EQ(bottom, c.background2);
        EXPECT_EQ(colors.IsGradientEnabled(), c.gradient);
        EXPECT_EQ(colors.IsBackgroundImageEnabled(), c.pictureOn);
        EXPECT_EQ(colors.GetBackgroundImage(), c.picture);
        EXPECT_EQ(colors.GetBackgroundPicture(), nullptr) << "a load decodes no picture";
    }
}

TEST_F(GroupPrefs, ColoursWriteWhatChangedInTheirOrderAndRepaintOnce) {
    kelColorPrefsGroup colors;
    // A group loaded without files already equals its defaults, so this save has no difference to
    // write and no reason to repaint.
    colors.Save();
    EXPECT_TRUE(Entries(userPath, PREFS_COLORS_SECTION).empty()) << Text(userPath);
    EXPECT_EQ(repaints, 0);

    // Only background2: both background keys, one repaint.
    colors.SetBackgroundColors(*colors.GetBackgroundColor(), PrefsColor{1, 2, 3});
    colors.Save();
    // The two background keys are written as a pair: Background appears here although its value
    // was set to what it already was.
    EXPECT_EQ(Entries(userPath, PREFS_COLORS_SECTION),
              (std::vector<std::string>{"Background", "Background2"}));
    EXPECT_EQ(repaints, 1);
    // The repaint hook receives the first background colour, still the built-in white, and not the
    // second one that changed.
    EXPECT_EQ(repainted, (PrefsColor{255, 255, 255}));
    colors.Save();
    EXPECT_EQ(repaints, 1) << "an unchanged save repainted";

    // Background and gradient together still repaint once.
    colors.SetBackgroundColor(PrefsColor{9, 9, 9});
    // This is the second reason to repaint within one save; the count goes from 1 to 2 and not to
    // 3.
    colors.SetGradientEnabled(0);
    colors.Save();
    EXPECT_EQ(repaints, 2);

    // Forced: every key in its order.
    std::filesystem::remove(userPath);
    // Starting again from no file matters for the order check: keys left by the earlier saves
    // would otherwise keep their old places in the section.
    IniFile_FlushAll();
    colors.forceSave = 1;
    colors.Save();
    // Save clears the flag itself, so forcing lasts for a single save and the next one compares
    // values again.
    EXPECT_EQ(colors.forceSave, 0);
    EXPECT_EQ(Entries(userPath, PREFS_COLORS_SECTION),
              (std::vector<std::string>{"Foreground", "Enable Background Image", "Background Image",
                                        "Background", "Background2", "Enable_Gradient"}));
    kelColorPrefsGroup reread;
    EXPECT_EQ(*reread.GetBackgroundColor(), (PrefsColor{9, 9, 9}));
    EXPECT_EQ(reread.IsGradientEnabled(), 0);
}

// Loading and the setters leave the decoder alone; Save is where a changed picture choice is
// checked, decoded or refused.
TEST_F(GroupPrefs, APictureIsDecodedOncePerChangeAndRefusedWithOneLogLine) {
    PutPicture("sky.png", "PIC sky");
    PutPicture("bad.png", "\x89PNG broken");
    // The content would satisfy the decoder, so a refusal of this file can come from its extension
    // alone.
    PutPicture("notes.txt", "PIC but text");
    kelColorPrefsGroup colors;
    colors.SetBackgroundImageEnabled(1);
    colors.SetBackgroundImage("sky.png");
    colors.Save();
    EXPECT_EQ(Entries(userPath, PREFS_COLORS_SECTION),
              (std::vector<std::string>{"Enable Background Image", "Background Image"}));
    // The picture must exist before the loop below, or the later checks for nullptr would not show
    // that a refused choice drops the previous picture.
    ASSERT_NE(colors.GetBackgroundPicture(), nullptr);
    EXPECT_EQ(decodes, 1);
    colors.Save();
    colors.Save();
    EXPECT_EQ(decodes, 1) << "an unchanged picture is decoded again";

    struct Case {
        const char* name;
        int decodes;  // whether the decoder was asked
    };
    // The three rows fail at different steps. notes.txt has an extension that is not accepted and
    // gone.png does not exist, so neither reaches the decoder; bad.png passes both checks and is
    // refused by the decoder itself, hence 1.
    const Case bad[] = {{"notes.txt", 0}, {"gone.png", 0}, {"bad.png", 1}};
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        const int before = decodes;
        // Emptied for each row so that the size check below counts the messages of this save
        // alone.
        status.clear();
        // The capture is local to the row and starts before Save, so it holds the log lines of
        // this refusal and not those of the previous one.
        LogCapture log;
        colors.SetBackgroundImage(c.name);
        colors.SetForegroundColor(PrefsColor{static_cast<uint8_t>(before), 1, 2});
        colors.Save();
        EXPECT_EQ(colors.GetBackgroundPicture(), nullptr);
        EXPECT_EQ(decodes - before, c.decodes);
        ASSERT_EQ(status.size(), 1u);
        EXPECT_NE(status[0].find(c.name), std::string::npos) << status[0];
        int lines = 0;
        // Counts how often the name occurs, restarting one character after each hit. This equals
        // the number of log lines as long as a line names the picture once, so a line repeating
        // the name would fail the test too.
        for (std::size_t at = log.Text().find(c.name); at != std::string::npos;
             at = log.Text().find(c.name, at + 1))
            ++lines;
        EXPECT_EQ(lines, 1) << log.Text();
        // A fresh group reads the file back, which shows that the refused name was stored and that
        // the refusal did not cut the save short.
        kelColorPrefsGroup reread;
        EXPECT_EQ(reread.GetBackgroundImage(), c.name) << "the choice is kept";
        EXPECT_EQ(*reread.GetForegroundColor(), (PrefsColor{static_cast<uint8_t>(before), 1, 2}))
            << "the save's other changes are kept";
    }
    // Switched off: the picture goes and nothing is decoded.
    colors.SetBackgroundImage("sky.png");
    // The choice and the switch change in the same save. The name is a good picture that would
    // decode, so an unchanged count shows that the switch is looked at before the file.
    colors.SetBackgroundImageEnabled(0);
    const int before = decodes;
    colors.Save();
    EXPECT_EQ(colors.GetBackgroundPicture(), nullptr);
    EXPECT_EQ(decodes, before);
}

TEST_F(GroupPrefs, PictureNamesByExtension) {
    // Case does not matter, the text after the last dot decides ("x.y.Tiff" counts as Tiff), and
    // it must match as a whole, so "jpegx" is not taken for jpeg. A name without a dot, one ending
    // in a dot and an empty name are no pictures.
    const std::pair<const char*, bool> cases[] = {
        {"a.JPG", true}, {"x.y.Tiff", true}, {"c.pcx", true},    {"b.jpegx", false}, {"noext", false},
        {"end.", false}, {"", false},        {"pic.lwi", false}, {"s.Targa", true},
    };
    for (const auto& [name, picture] : cases)
        EXPECT_EQ(PREFS_IsPictureFile(name), picture) << name;
    // The list the page offers is the list that loads.
    const std::string offered = PREFS_PictureExtensions();
    std::size_t from = 0;
    // Takes the list apart at its semicolons: from marks the start of the current extension and
    // moves just past each separator.
    for (std::size_t semi = offered.find(';'); semi != std::string::npos; semi = offered.find(';', from)) {
        EXPECT_TRUE(PREFS_IsPictureFile("f." + offered.substr(from, semi - from)))
            << offered.substr(from, semi - from);
        from = semi + 1;
    }
    // from ends at the size of the list only when the last extension is closed by a semicolon too;
    // a tail without one would go untested by the loop and fails here.
    EXPECT_EQ(from, offered.size());
    EXPECT_NE(offered.find("pcx;"), std::string::npos);
}

TEST_F(GroupPrefs, TextureFilesArePlainNamesOfTheirFolder) {
    PutPicture("sky.png", "PIC");
    PutPicture("a.gi", "PIC");
    EXPECT_TRUE(rend_EnsureTextureFile("sky.png", PREFS_PICTURE_FOLDER));
    // The file was created above, so it is the four-character name and not a missing file that
    // gets it refused.
    EXPECT_FALSE(rend_EnsureTextureFile("a.gi", PREFS_PICTURE_FOLDER)) << "names under five characters";
    EXPECT_FALSE(rend_EnsureTextureFile("gone.png", PREFS_PICTURE_FOLDER));
    EXPECT_FALSE(rend_EnsureTextureFile("../sky.png", PREFS_PICTURE_FOLDER));
    // A locator that copies the file in.
    struct CopyIn : TextureLocatorPort {
        // Puts the file where the caller will look for it before answering true, as a real locator
        // would have to.
        bool LocateMissingTexture(const std::string& name, int16_t folder) override {
            WriteFileBytes(FILE_GetFolderPathEx(folder, name), "PIC");
            return true;
        }
    } locator;
    rend_SetTextureLocator(&locator);
    // The same name was refused a few lines up; the only difference is the installed locator,
    // which creates the file during the call.
    EXPECT_TRUE(rend_EnsureTextureFile("gone.png", PREFS_PICTURE_FOLDER));
    // The locator is a local of this test, so the pointer to it has to be withdrawn before the
    // test returns.
    rend_SetTextureLocator(nullptr);
    EXPECT_FALSE(rend_TextureLocatorInstalled());
}

TEST_F(GroupPrefs, DamagedColourEntriesGiveTheBuiltInColourWithOneLogLineEach) {
    // Two kinds of damage: text that is no number, and a component beyond 255, which must not wrap
    // round into a valid byte (300 would become 44).
    const char* damaged[] = {"red", "300,0,0"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        Put(userPath, std::string("[Colors]\nBackground=") + text + "\nForeground=1,2,3\n");
        // The capture has to exist before the group, because the constructor does the reading and
        // logs the damaged entry.
        LogCapture log;
        kelColorPrefsGroup colors;
        EXPECT_EQ(*colors.GetBackgroundColor(), (PrefsColor{255, 255, 255}));
        EXPECT_EQ(*colors.GetForegroundColor(), (PrefsColor{1, 2, 3}));
        int lines = 0;
        // "Background" is also the beginning of "Background2", so a count of 1 shows as well that
        // the second background, absent from the file, produced no line.
        for (std::size_t at = log.Text().find("Background"); at != std::string::npos;
             at = log.Text().find("Background", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1) << log.Text();
    }
}

TEST_F(GroupPrefs, ConstraintColoursLiveInTheDriverAndItsChangesAreSaved) {
    // The driver's colours are indexed by constraint state. The group uses states 1 to 4 here, so
    // slot 0 is left unchecked.
    PrefsColor driver[5] = {};
    // Starts as shown, so the 0 expected after loading must have been set by the group.
    int16_t shown = 1;
    DcmPrefsDriver d;
    d.getColour = [&](int state) { return driver[state]; };
    // The setter hands back the colour it replaced; std::exchange stores the new one and returns
    // the old in one step.
    d.setColour = [&](int state, const PrefsColor& c) { return std::exchange(driver[state], c); };
    d.getShowLayer = [&] { return shown; };
    d.setShowLayer = [&](int16_t show) { shown = show; };
    PREFS_SetDcmDriver(d);

    // Building the group loads the keys and pushes the four colours and the layer state into the
    // driver, which is why the checks look at the driver and not at the group.
    kelDCMPrefsGroup dcm;
    EXPECT_EQ(driver[1], (PrefsColor{200, 200, 0}));
    EXPECT_EQ(driver[2], (PrefsColor{0, 0, 255}));
    EXPECT_EQ(driver[3], (PrefsColor{0, 255, 0}));
    EXPECT_EQ(driver[4], (PrefsColor{125, 125, 125}));
    EXPECT_EQ(shown, 0) << "no file hides the layer";
    dcm.Save();
    EXPECT_TRUE(Entries(userPath, PREFS_DCM_SECTION).empty());

    // The driver changed a colour: written at the next save, nothing else.
    driver[3] = PrefsColor{1, 2, 3};
    // Save asks the driver for its present colours and compares them with those it knows, so a
    // colour changed behind the group's back still reaches the file.
    dcm.Save();
    EXPECT_EQ(Entries(userPath, PREFS_DCM_SECTION), (std::vector<std::string>{"FullyDefined"}));
    dcm.forceSave = 1;
    dcm.Save();
    // FullyDefined was already in the file and keeps its place; the keys the forced save adds
    // follow it in the order they are written.
    EXPECT_EQ(Entries(userPath, PREFS_DCM_SECTION),
              (std::vector<std::string>{"FullyDefined", "UnderDefined", "OverDefined", "FixedDefined",
                                        "ShowConstrLayer"}));

    struct Case {
        const char* user;
        const char* factory;
        int16_t shown;
    };
    // The layer is hidden when the loop starts, so the first row has to turn it on and the second
    // has to turn it off again. Each load must therefore really reach the driver.
    const Case layers[] = {{"", "ShowConstrLayer=TRUE\n", 1},
                           {"ShowConstrLayer=FALSE\n", "ShowConstrLayer=TRUE\n", 0}};
    for (const Case& c : layers) {
        Put(userPath, std::string("[DCM]\n") + c.user);
        Put(factoryPath, std::string("[DCM]\n") + c.factory);
        kelDCMPrefsGroup reread;
        EXPECT_EQ(shown, c.shown) << c.user << c.factory;
    }
}

TEST_F(GroupPrefs, CopyingKeysReadAndWriteInTheirStoredForms) {
    {
        // This group lives in its own block, before either file is written, so that it shows the
        // built-in values: zero for the five fields.
        kelCopyingPrefsGroup copying;
        EXPECT_EQ(copying.SolidDragCopyMode, 0);
        EXPECT_EQ(copying.SurfaceDragCopyMode, 0);
        EXPECT_EQ(copying.ConfirmMove, 0);
        EXPECT_EQ(copying.MovePercent, 0u);
        EXPECT_EQ(copying.MinLength, 0.0);
        copying.Save();
        EXPECT_TRUE(Entries(userPath, PREFS_COPYING_SECTION).empty());
    }
    // The factory file supplies what the user's lacks. MovePercent is in both, so the user's 1000
    // beats 750, while ConfirmMove, MinLength and SurfaceDragCopyMode come from here.
    Put(factoryPath, "[Copying]\nSurfaceDragCopyMode=2\nConfirmMove=7\nMovePercent=750\nMinLength=2.5\n");
    Put(userPath, "[Copying]\nMovePercent=1000\n");
    kelCopyingPrefsGroup copying;
    EXPECT_EQ(copying.SurfaceDragCopyMode, 2);
    EXPECT_EQ(copying.ConfirmMove, 1) << "any non-zero value confirms";
    EXPECT_EQ(copying.MovePercent, 1000u);
    EXPECT_EQ(copying.MinLength, 2.5);
    copying.SolidDragCopyMode = 1;
    copying.MinLength = 0.25;
    copying.Save();
    // MovePercent stands first because the user's file already held it; the two changed keys are
    // appended. Values taken from the factory file are not copied into the user's.
    EXPECT_EQ(Entries(userPath, PREFS_COPYING_SECTION),
              (std::vector<std::string>{"MovePercent", "SolidDragCopyMode", "MinLength"}));
    copying.forceSave = 1;
    copying.Save();
    kelCopyingPrefsGroup reread;
    EXPECT_EQ(reread.SolidDragCopyMode, 1);
    EXPECT_EQ(reread.MinLength, 0.25);
    // The flag is written in its normalised form: the factory's 7 was loaded as 1, and 1 is what
    // the forced save stores.
    EXPECT_NE(Text(userPath).find("ConfirmMove=1"), std::string::npos) << Text(userPath);
}

TEST_F(GroupPrefs, TheManagerMakesTheThreeGroupsInTheirRows) {
    // The remaining lines go through gPrefsMgr, so a failed start has to end the test here.
    ASSERT_EQ(PREFS_Init(), 1);
    EXPECT_NE(gPrefsMgr->colors, nullptr);
    EXPECT_NE(gPrefsMgr->dcm, nullptr);
    EXPECT_NE(gPrefsMgr->copying, nullptr);
    std::vector<uint16_t> ids;
    for (const auto& group : gPrefsMgr->Groups())
        ids.push_back(group->GroupId());
    EXPECT_EQ(ids.front(), PREFS_COLORS_GROUP_ID);
    EXPECT_EQ(ids[1], PREFS_DCM_GROUP_ID);
    // The fixture's TearDown does not stop the manager, so the test does it while the hooks and
    // folder roots are still in place.
    PREFS_Shutdown();
}

}  // namespace
}  // namespace torvex::test
