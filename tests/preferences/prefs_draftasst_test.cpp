// The Drafting Assistant group over real settings files in a temporary
// folder: the built-in values, the angle lists read from the user's file
// alone (ended by a missing entry, by 999 or after ten), the factory lists
// read only by the factory restore, an 8-bit hit radius held to 1..255, a
// shortened list written with its old entries emptied, changes below the
// tolerances left unwritten, the force flag writing every key, and the
// current values kept by the driver (the snap state in the program).
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "modeling/base/iniutils.h"
#include "modeling/preferences/prefs_draftasst.h"
#include "modeling/preferences/prefs_manager.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Copies only the first count entries; the array behind them may still hold angles of a longer
// list, which must not enter a comparison. The count must not exceed the array's size.
std::vector<double> Angles(const PrefsAngleList& list) {
    return {list.angles.begin(), list.angles.begin() + list.count};
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class DraftAsstPrefs : public ::testing::Test {
  protected:
    void SetUp() override {
        // The roots must stand before the probe is asked for its paths, so that both settings
        // files lie in the temporary folder.
        roots.emplace(dir.path());
        // The probe serves only to name the files: its path is the user's file at first and the
        // factory's once fileId is switched.
        kelPrefsGroup probe(1, 99, "probe", nullptr);
        userPath = probe.GetIniPath();
        probe.fileId = PREFS_FILE_FACTORY;
        factoryPath = probe.GetIniPath();
        // The snap state as the program's driver keeps it: values and refreshes.
        DraftAsstDriver driver;
        // The driver's functions capture the fixture and work on its state, so a value set by one
        // group is still there when the next group of the same test is built.
        driver.get = [this] { return state; };
        driver.set = [this](const DraftAsstValues& v) { state = v; };
        driver.refreshAllSnapData = [this] { ++refreshes; };
        PREFS_SetDraftAsstDriver(driver);
    }
    // The order matters: the manager goes while the driver still answers, then an empty driver
    // replaces the one whose functions hold this fixture, and the flush comes before the folder
    // roots are dropped. Tests that never call PREFS_Init pass here too, so the shutdown has to
    // cope with no manager.
    void TearDown() override {
        PREFS_Shutdown();
        PREFS_SetDraftAsstDriver(DraftAsstDriver{});
        IniFile_FlushAll();
        roots.reset();
    }
    // The flush after the write makes the next reader take the new text and not what was held for
    // that path.
    static void Put(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, text);
        IniFile_FlushAll();
    }
    // A set, so tests compare which keys exist and not their order in the file.
    static std::set<std::string> Entries(const std::string& path) {
        IniFile_FlushAll();
        IniFile ini(path, false);
        std::list<std::string> names;
        ini.GetEntryNames(PREFS_DRAFTASST_SECTION, names);
        return {names.begin(), names.end()};
    }
    static double Number(const std::string& path, const char* key) {
        IniFile_FlushAll();
        return IniFile(path, false).GetDFLOAT(PREFS_DRAFTASST_SECTION, key, -1.0);
    }
    // The default tells a missing entry from one present but empty, which the shortened-list test
    // depends on.
    static std::string Entry(const std::string& path, const char* key) {
        IniFile_FlushAll();
        return IniFile(path, false).GetText(PREFS_DRAFTASST_SECTION, key, "<none>");
    }

    // Declared before the roots, so it is destroyed after them.
    TempDir dir;
    std::optional<FolderRoots> roots;
    std::string userPath, factoryPath;
    DraftAsstValues state;
    int refreshes = 0;
};

TEST_F(DraftAsstPrefs, WithoutFilesTheBuiltInValues) {
    // A value other than the built-in 12 shows that building the group overwrites what the driver
    // held.
    state.hitRadius = 99;
    kelDraftAsstPrefsGroup group;
    EXPECT_EQ(state.hitRadius, 12);
    EXPECT_EQ(state.percentPoint, 0.0);
    EXPECT_EQ(Angles(state.align), (std::vector<double>{0.0, 90.0}));
    EXPECT_EQ(Angles(state.creation), (std::vector<double>{45.0, -45.0}));
    EXPECT_EQ(Angles(group.saved.align), Angles(state.align));
}

TEST_F(DraftAsstPrefs, TheFilesAsTheyAreRead) {
    struct Case {
        const char* name;
        // Body of the section; the loop puts the section header in front.
        std::string user;
        std::string factory;
        int hitRadius;
        // The state holds a fraction, the file a percentage: PercentPoint=25 is read as 0.25.
        double percent;
        std::vector<double> align;
        std::vector<double> creation;
        // Number of log messages about a held radius or an overlong list, together.
        int warnings;
    };
    // Gives AlignAngle00=0 to AlignAngle24=24, each value equal to its index, so the result shows
    // which entries were taken.
    std::string many;
    for (int i = 0; i < 25; ++i)
        many += "AlignAngle" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "=" + std::to_string(i) +
                "\n";
    // A list that ends before its first angle falls back to the built-in one: with 999 in
    // AlignAngle00 the 20 behind it is never reached and the result is 0 and 90. With 999 in
    // second place the list is just the 5, and the 7 after it is ignored. Factory lists are passed
    // over, yet the factory's HitRadius and PercentPoint count when the user's file lacks them. A
    // radius of 300 becomes 255 and -4 becomes 1, with one warning each.
    const Case cases[] = {
        {"one angle", "AlignAngle00=30\n", "", 12, 0.0, {30.0}, {45.0, -45.0}, 0},
        {"999 first", "AlignAngle00=999\nAlignAngle01=20\n", "", 12, 0.0, {0.0, 90.0}, {45.0, -45.0}, 0},
        {"999 ends",
         "CreationAngle00=5\nCreationAngle01=999\nCreationAngle02=7\n",
         "",
         12,
         0.0,
         {0.0, 90.0},
         {5.0},
         0},
        {"factory lists ignored",
         "",
         "AlignAngle00=15\nCreationAngle00=16\nHitRadius=8\nPercentPoint=25\n",
         8,
         0.25,
         {0.0, 90.0},
         {45.0, -45.0},
         0},
        {"user over factory", "HitRadius=20\n", "HitRadius=8\n", 20, 0.0, {0.0, 90.0}, {45.0, -45.0}, 0},
        {"radius too large", "HitRadius=300\n", "", 255, 0.0, {0.0, 90.0}, {45.0, -45.0}, 1},
        {"radius negative", "HitRadius=-4\n", "", 1, 0.0, {0.0, 90.0}, {45.0, -45.0}, 1},
        {"25 angles",
         many + "HitRadius=300\nPercentPoint=50\n",
         "",
         255,
         0.5,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {45.0, -45.0},
         2},
    };
    // Both files are rewritten for each case, and before the group is built, because its
    // constructor does the loading.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(userPath, "[Drafting Assistant]\n" + c.user);
        Put(factoryPath, "[Drafting Assistant]\n" + c.factory);
        // Started before the group and anew for each case, so only this load's warnings are
        // counted.
        LogCapture log;
        kelDraftAsstPrefsGroup group;
        EXPECT_EQ(state.hitRadius, c.hitRadius);
        EXPECT_DOUBLE_EQ(state.percentPoint, c.percent);
        EXPECT_EQ(Angles(state.align), c.align);
        EXPECT_EQ(Angles(state.creation), c.creation);
        // The last case expects 2: one message for the radius and a single one for the list, not
        // one for each of the 15 surplus angles.
        EXPECT_EQ(Occurrences(log.Text(), "is held to") + Occurrences(log.Text(), "holds more than"),
                  c.warnings)
            << log.Text();
    }
}

TEST_F(DraftAsstPrefs, TheFactoryRestoreReadsTheFactoryListsAndWritesThemToTheUser) {
    Put(factoryPath, "[Drafting Assistant]\nAlignAngle00=15\nAlignAngle01=75\nHitRadius=9\n");
    Put(userPath, "[Drafting Assistant]\nAlignAngle00=30\n");
    PREFS_Init();
    ASSERT_NE(gPrefsMgr->draftAsst, nullptr);
    // The ordinary load sees only the user's 30, although the factory file has two angles.
    EXPECT_EQ(Angles(state.align), (std::vector<double>{30.0}));
    gPrefsMgr->Load(2, PREFS_FILE_FACTORY);
    EXPECT_EQ(Angles(state.align), (std::vector<double>{15.0, 75.0}));
    EXPECT_EQ(state.hitRadius, 9);
    // No Save is called here; the factory load itself has put the values into the user's file.
    EXPECT_EQ(Number(userPath, "AlignAngle01"), 75.0);
    EXPECT_EQ(Entry(userPath, "HitRadius"), "9");
}

TEST_F(DraftAsstPrefs, AShortenedListEmptiesItsOldEntries) {
    Put(userPath,
        "[Drafting Assistant]\nAlignAngle00=10\nAlignAngle01=20\nAlignAngle02=30\nAlignAngle03=40\n");
    kelDraftAsstPrefsGroup group;
    ASSERT_EQ(state.align.count, 4);
    // Only the count shrinks; 30 and 40 remain in the array behind it and must not be written.
    state.align.count = 2;
    state.align.angles[1] = 25.0;
    group.Save();
    EXPECT_EQ(Number(userPath, "AlignAngle00"), 10.0);
    EXPECT_EQ(Number(userPath, "AlignAngle01"), 25.0);
    EXPECT_EQ(Entry(userPath, "AlignAngle02"), "");
    EXPECT_EQ(Entry(userPath, "AlignAngle03"), "");
    // The emptied AlignAngle02 ends the list on reading, so the old 30 and 40 do not come back.
    kelDraftAsstPrefsGroup again;
    EXPECT_EQ(Angles(state.align), (std::vector<double>{10.0, 25.0}));
}

TEST_F(DraftAsstPrefs, ChangesBelowTheTolerancesAreNotWritten) {
    kelDraftAsstPrefsGroup group;
    // With nothing changed the save still adds the version entry, and that alone.
    group.Save();
    const std::set<std::string> versionOnly{PREFS_VERSION_ENTRY};
    EXPECT_EQ(Entries(userPath), versionOnly);
    state.align.angles[1] += 3.0e-5;
    state.creation.angles[0] -= 3.0e-5;
    state.percentPoint += 0.9e-8;
    group.Save();
    EXPECT_EQ(Entries(userPath), versionOnly);
    // Differences are measured from the last saved value, so small steps add up: 3e-5 was skipped,
    // but a further 1e-5 passes the tolerance.
    state.align.angles[1] += 1.0e-5;  // 4e-5 from the saved angle
    state.percentPoint += 0.2e-8;     // 1.1e-8 from the saved fraction
    group.Save();
    // A list is written whole: AlignAngle00 did not change but goes out with AlignAngle01.
    EXPECT_EQ(Entries(userPath),
              (std::set<std::string>{PREFS_VERSION_ENTRY, "AlignAngle00", "AlignAngle01", "PercentPoint"}))
        << "the creation list moved by less than the tolerance";
}

TEST_F(DraftAsstPrefs, TheForceFlagWritesEveryKey) {
    kelDraftAsstPrefsGroup group;
    group.forceSave = 1;
    group.Save();
    // Each built-in list has two angles, so four angle entries join the two plain keys and the
    // version.
    EXPECT_EQ(Entries(userPath),
              (std::set<std::string>{PREFS_VERSION_ENTRY, "HitRadius", "PercentPoint", "AlignAngle00",
                                     "AlignAngle01", "CreationAngle00", "CreationAngle01"}));
    EXPECT_EQ(Entry(userPath, "HitRadius"), "12");
}

TEST_F(DraftAsstPrefs, WithoutADriverTheGroupKeepsTheValuesItself) {
    // Takes away the driver set up by the fixture before the group is built.
    PREFS_SetDraftAsstDriver(DraftAsstDriver{});
    Put(userPath, "[Drafting Assistant]\nHitRadius=7\n");
    kelDraftAsstPrefsGroup group;
    EXPECT_EQ(group.Current().hitRadius, 7);
    DraftAsstValues values = group.Current();
    values.hitRadius = 5;
    group.SetCurrent(values);
    // Must do no harm when there is no driver function to call.
    group.RefreshAllSnapData();
    group.Save();
    EXPECT_EQ(Entry(userPath, "HitRadius"), "5");
    EXPECT_EQ(state.hitRadius, 12) << "the test's state was not the group's";
}

}  // namespace
}  // namespace torvex::test
