// The preference groups on settings files in a temporary folder: the user's
// txPrefs.ini over the factory txFactoryPrefs.ini of the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "modeling/appstate/appstate.h"
#include "modeling/base/iniutils.h"
#include "modeling/preferences/prefs_general.h"
#include "modeling/preferences/prefs_group.h"
#include "modeling/preferences/prefs_manager.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// The check marks the groups set on the menu bar.
class MenuChecks : public AppSettingsServices {
  public:
    // Marks are appended and not merged by item, so a test also sees repeated marks and their
    // order.
    void CheckMenuItem(int16_t menu, int16_t item, bool checked) override {
        checks.emplace_back(menu, item, checked);
    }
    std::vector<std::tuple<int16_t, int16_t, bool>> checks;
};

class Preferences : public ::testing::Test {
  protected:
    void SetUp() override {
        roots.emplace(dir.path());
        // The menu is in place before a test builds a group, because the General group already
        // sets its check marks while it is constructed.
        app_SetServices(&menu);
        kelPrefsGroup probe(1, 99, "probe", nullptr);
        userPath = probe.GetIniPath();
        probe.fileId = PREFS_FILE_FACTORY;
        factoryPath = probe.GetIniPath();
    }
    void TearDown() override {
        // A manager that a test left running is taken down first, while the menu and the folder
        // still exist. Tests that have already shut it down reach this call a second time, with
        // nothing left to do.
        PREFS_Shutdown();
        app_SetServices(nullptr);
        roots.reset();
    }
    static void Put(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, text);
    }
    static std::string Read(const std::string& path) {
        // A missing file reads as empty text, so a test can compare contents before and after
        // without first asking whether the file exists.
        return std::filesystem::exists(path) ? ReadFileBytes(path) : std::string();
    }
    // The entries of a section of a file, by name.
    static std::set<std::string> Entries(const std::string& path, const char* section) {
        IniFile ini(path, false);
        std::list<std::string> names;
        // The version entry stays in the result, so the expected sets below name
        // PREFS_VERSION_ENTRY next to the settings.
        ini.GetEntryNames(section, names);
        return {names.begin(), names.end()};
    }

    TempDir dir;
    std::optional<FolderRoots> roots;
    MenuChecks menu;
    std::string userPath, factoryPath;
};

TEST_F(Preferences, TheGroupBaseKeepsItsIdentityCutToCapacityAndAnswersTheOverrideAsItsName) {
    // Both texts are longer than the group keeps: 40 characters are cut to 32 for the name and 70
    // to 64 for the vendor.
    const std::string longName(40, 'n'), longVendor(70, 'v');
    kelPrefsGroup cut(1, 11, longName.c_str(), longVendor.c_str());
    EXPECT_EQ(std::string(cut.GetName()), std::string(32, 'n'));
    EXPECT_EQ(std::string(cut.GetVendorName()), std::string(64, 'v'));
    EXPECT_EQ(cut.VendorId(), 1);
    EXPECT_EQ(cut.GroupId(), 11);

    // Null texts are replaced by names made from the ids, here vendor 1 and group 11.
    kelPrefsGroup unnamed(1, 11, nullptr, nullptr);
    EXPECT_STREQ(unnamed.GetName(), "PrefsGroup 1 11");
    EXPECT_STREQ(unnamed.GetVendorName(), "Vendor 1");

    char buffer[8] = "keep";
    // A size of zero leaves the buffer alone, and the answer is the group's own text.
    EXPECT_STREQ(unnamed.GetName(buffer, 0), "PrefsGroup 1 11");
    EXPECT_STREQ(buffer, "keep");
    // Eight bytes hold seven characters and the terminator, so "PrefsGroup 1 11" is cut to
    // "PrefsGr".
    EXPECT_STREQ(unnamed.GetName(buffer, sizeof buffer), "PrefsGr");
    // Once a section is set it is what GetName answers, and the buffer is not filled. A caller has
    // to use the returned pointer and not rely on its buffer.
    unnamed.SetSection("Units");
    char other[8] = "keep";
    EXPECT_STREQ(unnamed.GetName(other, sizeof other), "Units");
    EXPECT_STREQ(other, "keep");

    uint32_t major = 9, minor = 9, increment = 9;
    // The packed version keeps the major number from bit 24 and the minor from bit 16. So 1.0.0 is
    // 1 << 24, and the 0.9.0 of the next test is 9 << 16.
    EXPECT_EQ(kelPrefsGroup::GetCurrentVersion(&major, &minor, &increment), 1u << 24);
    EXPECT_EQ(std::make_tuple(major, minor, increment), std::make_tuple(1u, 0u, 0u));

    // The factory file comes from the data folder itself, the user's file is a per-user copy.
    EXPECT_EQ(std::filesystem::path(factoryPath).filename(), "txFactoryPrefs.ini");
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the path begins with the temporary folder.
    EXPECT_EQ(factoryPath.rfind(dir.path(), 0), 0u);
    EXPECT_EQ(std::filesystem::path(userPath).filename(), "txPrefs.ini");
    EXPECT_NE(std::filesystem::path(userPath).parent_path(),
              std::filesystem::path(factoryPath).parent_path());
}

TEST_F(Preferences, TheVersionEntryIsWrittenOnlyWhenTheStoredOneDiffers) {
    // The three cases are a section with the current version, one with an older version and, for
    // "None", no section at all.
    Put(userPath, "[Current]\nPrefsGroupVersion=1.0.0\n[Old]\nPrefsGroupVersion=0.9.0\n");
    {
        kelPrefsGroup current(1, 30, "Current", nullptr);
        EXPECT_EQ(current.StoredVersion(), 1u << 24);
        kelPrefsGroup old(1, 31, "Old", nullptr);
        EXPECT_EQ(old.StoredVersion(), 9u << 16);
        kelPrefsGroup none(1, 32, "None", nullptr);
        // A missing entry reads as version 0, which differs from the current one, so saving this
        // group writes the entry.
        EXPECT_EQ(none.StoredVersion(), 0u);
        // The whole text is taken before the save, so any rewrite that altered a byte would show,
        // not only a changed version.
        const std::string before = Read(userPath);
        current.Save();
        EXPECT_EQ(Read(userPath), before);
        old.Save();
        none.Save();
    }
    IniFile ini(userPath, false);
    uint32_t major = 0, minor = 0, increment = 0;
    ASSERT_TRUE(ini.GetVersion("Old", PREFS_VERSION_ENTRY, &major, &minor, &increment));
    EXPECT_EQ(std::make_tuple(major, minor, increment), std::make_tuple(1u, 0u, 0u));
    EXPECT_TRUE(ini.GetVersion("None", PREFS_VERSION_ENTRY, &major, &minor, &increment));
}

TEST_F(Preferences, WithoutFilesEveryGeneralFlagButTheAxesIsOnTheNudgeAVisibleStepAndTheChecksFollow) {
    kelGeneralPrefsGroup general;
    const kelGeneralPrefsGroup::Settings& c = general.current;
    for (int16_t flag : {c.toolTips, c.shortCutKeys, c.toolCursors, c.autoRegen, c.saveDlgPos,
                         c.savePalletPos, c.triadOnStartup, c.aerospaceViewDefs, c.saveLastToolsOption})
        EXPECT_EQ(flag, 1);
    EXPECT_EQ(c.axisOnStartup, 0);
    EXPECT_EQ(c.nudgeDistance, 1.0);
    EXPECT_EQ(general.axisShown, 0);
    EXPECT_EQ(general.triadShown, 1);
    // Loading sends both marks, the axis before the triad, and an item that is off is sent too.
    // The menu thus does not depend on what it showed before.
    const std::vector<std::tuple<int16_t, int16_t, bool>> checks{{PREFS_AXIS_MENU, PREFS_AXIS_ITEM, false},
                                                                 {PREFS_TRIAD_MENU, PREFS_TRIAD_ITEM, true}};
    EXPECT_EQ(menu.checks, checks);
    EXPECT_EQ(general.GroupId(), PREFS_GENERAL_GROUP_ID);
    EXPECT_STREQ(general.GetVendorName(), PREFS_VENDOR);
    // Loading reads and writes nothing.
    EXPECT_FALSE(std::filesystem::exists(userPath));
}

TEST_F(Preferences, AKeyOnlyInTheFactoryFileIsUsedAndTheUsersEntryWinsOverIt) {
    Put(factoryPath, "[General]\nAxisOnStartup=TRUE\nToolTips=FALSE\nNudgeDistance=0.25\n");
    // The user's file covers three situations: a key that the factory file sets differently, a key
    // that only the user has, and a value that is no boolean. The nudge distance is left to the
    // factory file.
    Put(userPath, "[General]\nToolTips=TRUE\nTriadOnStartup=FALSE\nAutoRegen=maybe\n");
    kelGeneralPrefsGroup general;
    EXPECT_EQ(general.current.axisOnStartup, 1);
    EXPECT_EQ(general.axisShown, 1);
    EXPECT_EQ(general.current.toolTips, 1);
    EXPECT_EQ(general.current.triadOnStartup, 0);
    EXPECT_EQ(general.triadShown, 0);
    EXPECT_EQ(general.current.nudgeDistance, 0.25);
    // Not a boolean: the default.
    EXPECT_EQ(general.current.autoRegen, 1);
    // The stored copy is filled along with the current one. A later Save compares the two, so a
    // factory value that was merely read does not count as a change.
    EXPECT_EQ(general.stored.nudgeDistance, 0.25);
    EXPECT_EQ(std::get<2>(menu.checks.front()), true);
}

TEST_F(Preferences, TheLiveAxisStateFollowsItsSetterWithTheCheckMarkAndIsNeverSaved) {
    kelGeneralPrefsGroup general;
    // The marks from construction are dropped, so only those of the setter are compared.
    menu.checks.clear();
    // The axis is already hidden, but the setter still sends its mark.
    general.SetAxisShown(0);
    EXPECT_EQ(general.axisShown, 0);
    general.SetAxisShown(1);
    const std::vector<std::tuple<int16_t, int16_t, bool>> checks{{PREFS_AXIS_MENU, PREFS_AXIS_ITEM, false},
                                                                 {PREFS_AXIS_MENU, PREFS_AXIS_ITEM, true}};
    EXPECT_EQ(menu.checks, checks);
    // The live state and the startup setting are separate values. SetAxisShown leaves
    // axisOnStartup at 0, so Save finds no change to write, and the next group starts hidden
    // again.
    general.Save();
    EXPECT_TRUE(Entries(userPath, PREFS_GENERAL_SECTION).count("AxisOnStartup") == 0);
    kelGeneralPrefsGroup again;
    EXPECT_EQ(again.axisShown, 0);
}

TEST_F(Preferences, ASaveWritesTheChangedKeysOnlyOrAllElevenWhenForced) {
    int redefined = 0;
    bool convention = true;
    {
        kelGeneralPrefsGroup general;
        // The callback is attached after construction, so the count holds only calls made by
        // saves.
        general.standardViewsChanged = [&](bool aerospace) {
            ++redefined;
            convention = aerospace;
        };
        general.Save();
        // The file has no version yet, so the first save writes that entry even though no setting
        // changed.
        EXPECT_EQ(Entries(userPath, PREFS_GENERAL_SECTION), std::set<std::string>{PREFS_VERSION_ENTRY});
        general.current.aerospaceViewDefs = 0;
        general.Save();
        EXPECT_EQ(Entries(userPath, PREFS_GENERAL_SECTION),
                  (std::set<std::string>{PREFS_VERSION_ENTRY, "AerospaceViewDefs"}));
        EXPECT_EQ(redefined, 1);
        EXPECT_FALSE(convention);
        // The save before took 0 over as the stored value, so this one finds no difference and
        // must not announce the views again.
        general.Save();
        EXPECT_EQ(redefined, 1);
        general.current.nudgeDistance = 0.5;
        general.Save();
        // Forcing counts every key as changed. The views are announced a second time although the
        // convention is still 0, while the nudge save in between announced nothing.
        general.forceSave = 1;
        general.Save();
        EXPECT_EQ(redefined, 2);
    }
    const std::set<std::string> all{
        PREFS_VERSION_ENTRY, "ToolTips",       "ShortCutKeys",      "ToolCursors",
        "AutoRegen",         "SaveDlgPos",     "SavePalletPos",     "Save Last Tool's Option",
        "AxisOnStartup",     "TriadOnStartup", "AerospaceViewDefs", "NudgeDistance"};
    EXPECT_EQ(Entries(userPath, PREFS_GENERAL_SECTION), all);
    kelGeneralPrefsGroup reread;
    EXPECT_EQ(reread.current.aerospaceViewDefs, 0);
    EXPECT_EQ(reread.current.nudgeDistance, 0.5);
    EXPECT_EQ(reread.current.toolTips, 1);
}

TEST_F(Preferences, TheManagerReadsTheMiscKeysAndAFactoryRestoreCopiesEveryKeyIntoTheUsersFile) {
    ASSERT_EQ(PREFS_Init(), 1);
    ASSERT_NE(gPrefsMgr, nullptr);
    ASSERT_NE(gPrefsMgr->general, nullptr);
    // Colors, DCM, Display, Drafting Assistant, File Associations, Filing,
    // General, Grid, Localization, Copying, Pathes, Select, Skins, Space
    // Mouse and Units: every row's group.
    EXPECT_EQ(gPrefsMgr->Groups().size(), 15u);
    EXPECT_EQ(gPrefsMgr->autoConstraints, 0);
    EXPECT_EQ(gPrefsMgr->selectMode, 1);
    EXPECT_EQ(gPrefsMgr->snapToLockedObjects, 0);
    EXPECT_EQ(gPrefsMgr->modelStartScale, 1.0);
    PREFS_CloseAll();
    PREFS_Shutdown();
    EXPECT_EQ(gPrefsMgr, nullptr);
    // Closing everything must also work when no manager exists.
    PREFS_CloseAll();

    // The files are written while no manager lives, so the PREFS_Init that follows reads them from
    // the start.
    Put(userPath, "[Misc]\nSelectMode=FALSE\nAutoConstraints=TRUE\nModelStartScale=2.5\n");
    Put(factoryPath, "[Misc]\nSelectMode=TRUE\n[General]\nToolCursors=FALSE\n");
    ASSERT_EQ(PREFS_Init(), 1);
    EXPECT_EQ(gPrefsMgr->selectMode, 0);
    EXPECT_EQ(gPrefsMgr->autoConstraints, 1);
    EXPECT_EQ(gPrefsMgr->modelStartScale, 2.5);
    EXPECT_EQ(gPrefsMgr->general->current.toolCursors, 0);

    // The restore reads the factory file without the user's entries on top. SelectMode becomes the
    // factory's 1. AutoConstraints has no factory entry, so it falls back to the built-in 0 and
    // does not keep the user's TRUE.
    EXPECT_EQ(gPrefsMgr->Load(2, PREFS_FILE_FACTORY), 1);
    EXPECT_EQ(gPrefsMgr->selectMode, 1);
    EXPECT_EQ(gPrefsMgr->autoConstraints, 0);
    // The group read the factory file and was then force-saved. Both switches must be set back, or
    // later saves would go to the wrong file or write every key.
    EXPECT_EQ(gPrefsMgr->general->fileId, PREFS_FILE_USER);
    EXPECT_EQ(gPrefsMgr->general->forceSave, 0);
    // Eleven settings and the version entry make twelve.
    EXPECT_EQ(Entries(userPath, PREFS_GENERAL_SECTION).size(), 12u);
    IniFile ini(userPath, false);
    // The fallback is true, so a false answer proves that the entry is really in the file.
    // AxisOnStartup stands in neither file, so what was written for it is the built-in value.
    EXPECT_FALSE(ini.GetBool(PREFS_GENERAL_SECTION, "ToolCursors", true));
    EXPECT_FALSE(ini.GetBool(PREFS_GENERAL_SECTION, "AxisOnStartup", true));
}

}  // namespace
}  // namespace torvex::test
