// The Units group and the manager's rows over real settings files in a
// temporary folder: the unit's key by language, digits held to 0..8, unit
// codes no length shows in refused, the change notice sent exactly when a
// key was written, formatting following the group while the manager lives,
// the factory restore writing every Units key, the tools' options left alone
// while "Save Last Tool's Option" is off, and a damaged file read as well as
// it can be.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <list>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "modeling/appstate/appstate.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/preferences/prefs_display.h"
#include "modeling/preferences/prefs_draftasst.h"
#include "modeling/preferences/prefs_grid.h"
#include "modeling/preferences/prefs_local.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/preferences/prefs_select.h"
#include "modeling/preferences/prefs_skins.h"
#include "modeling/preferences/prefs_spacemouse.h"
#include "modeling/preferences/prefs_units.h"
#include "tests/support/comma_locale.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Each test writes the settings files first and then builds either a lone Units group or the whole
// manager. The files, the hooks and the notice counter are set up anew for every test.
class UnitPrefs : public ::testing::Test {
  protected:
    void SetUp() override {
        roots.emplace(dir.path());
        kelPrefsGroup probe(1, 99, "probe", nullptr);
        userPath = probe.GetIniPath();
        probe.fileId = PREFS_FILE_FACTORY;
        factoryPath = probe.GetIniPath();
        // The hook captures the fixture to count change notices, so TearDown has to remove it
        // again.
        UNIT_SetChangeHook(UnitChangeStep::StatusFields, [this] { ++notices; });
    }
    void TearDown() override {
        // The manager goes first, while the hooks it may call are still set. The hooks are then
        // replaced by empty ones, because a test's hooks can refer to its local variables.
        PREFS_Shutdown();
        PREFS_SetHooks(PrefsHooks{});
        UNIT_SetChangeHook(UnitChangeStep::StatusFields, nullptr);
        IniFile_FlushAll();
        roots.reset();
    }
    static void Put(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, text);
        // The same path is often written more than once in a test, and each group built afterwards
        // must read the newest text.
        IniFile_FlushAll();
    }
    static std::set<std::string> Entries(const std::string& path, const char* section) {
        // Saved values are flushed before the file is opened, so the names show what the last Save
        // left there.
        IniFile_FlushAll();
        IniFile ini(path, false);
        std::list<std::string> names;
        ini.GetEntryNames(section, names);
        return {names.begin(), names.end()};
    }

    TempDir dir;
    std::optional<FolderRoots> roots;
    std::string userPath, factoryPath;
    int notices = 0;
};

TEST_F(UnitPrefs, TheUnitsKeyFollowsTheLanguage) {
    // The language is compared exactly, case included: "English UK" uses UnitType, but "english
    // uk" is treated like any foreign language. An empty language counts as English.
    const std::pair<const char*, const char*> cases[] = {
        {"English", "UnitType"}, {"English USA", "UnitType"}, {"English UK", "UnitType"},  {"", "UnitType"},
        {"French", "UnitTypeG"}, {"German", "UnitTypeG"},     {"english uk", "UnitTypeG"},
    };
    for (const auto& [language, key] : cases)
        EXPECT_STREQ(kelUnitPrefsGroup::UnitKeyFor(language), key) << language;
}

TEST_F(UnitPrefs, WithoutFilesInchesThreeDigitsAndDegreesMinutesSeconds) {
    kelUnitPrefsGroup units;
    EXPECT_EQ(units.UnitType, UNIT_INCH);
    EXPECT_EQ(units.DisplayDecimalDigits, 3);
    EXPECT_EQ(units.DisplayDecimalAngles, 0);
    EXPECT_FALSE(units.IsMetric());
    EXPECT_EQ(units.GroupId(), PREFS_UNITS_GROUP_ID);
    // Only a positive value switches decimal angles on through the getter. The -1 is answered as
    // 0, while the field itself keeps what was assigned.
    units.DisplayDecimalAngles = -1;
    EXPECT_EQ(units.GetDecimalAngles(), 0);
    units.DisplayDecimalAngles = 1;
    EXPECT_EQ(units.GetDecimalAngles(), 1);
}

TEST_F(UnitPrefs, ReadValuesAreHeldToWhatTheFieldsCanShow) {
    struct Case {
        const char* body;
        int16_t unit, digits;
    };
    // Digits that fit a short are moved to the nearer limit, 12 to 8 and -2 to 0. A value too
    // large for a short is not clamped: 100000 gives the default 3 and not 8. In the last case
    // UnitTypeG is passed over, because the language in force selects UnitType.
    const Case cases[] = {
        {"UnitType=4\nDisplayDecimalDigits=12\n", UNIT_MM, 8},
        {"UnitType=9\nDisplayDecimalDigits=-2\n", UNIT_DM, 0},
        {"UnitType=7\nDisplayDecimalDigits=8\n", UNIT_INCH, 8},        // degrees are no length
        {"UnitType=8\n", UNIT_INCH, 3},                                // yards format nothing
        {"UnitType=42\nDisplayDecimalDigits=100000\n", UNIT_INCH, 3},  // out of a short: the default
        {"UnitTypeG=4\nUnitType=10\n", UNIT_POINT, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Put(userPath, std::string("[Units]\n") + c.body);
        kelUnitPrefsGroup units;
        EXPECT_EQ(units.UnitType, c.unit);
        EXPECT_EQ(units.DisplayDecimalDigits, c.digits);
    }
}

TEST_F(UnitPrefs, TheChangeNoticeGoesOutOnceWhenAKeyWasWrittenAndNeverOtherwise) {
    // The current version is already in the file. Without it, the first Save would have an entry
    // to write even for an unchanged group.
    Put(userPath, "[Units]\nPrefsGroupVersion=1.0.0\nUnitType=4\n");
    kelUnitPrefsGroup units;
    units.Save();
    EXPECT_EQ(notices, 0) << "an unchanged group announced a change";
    EXPECT_EQ(Entries(userPath, PREFS_UNITS_SECTION),
              (std::set<std::string>{PREFS_VERSION_ENTRY, "UnitType"}));
    // Two keys change before one Save, and the notice still goes out only once.
    units.DisplayDecimalDigits = 1;
    units.DisplayDecimalAngles = 1;
    units.Save();
    EXPECT_EQ(notices, 1);
    units.Save();
    EXPECT_EQ(notices, 1);
    // A forced save writes keys whose values are the same, and that alone is enough for a notice.
    units.forceSave = 1;
    units.Save();
    EXPECT_EQ(notices, 2);
    // A new group reads the values back from the file, which shows that the saves reached it and
    // that the unit was kept.
    kelUnitPrefsGroup reread;
    EXPECT_EQ(reread.DisplayDecimalDigits, 1);
    EXPECT_EQ(reread.DisplayDecimalAngles, 1);
    EXPECT_EQ(reread.UnitType, UNIT_MM);
}

TEST_F(UnitPrefs, FormattingFollowsTheUnitsGroupWhileTheManagerLives) {
    Put(userPath, "[Units]\nUnitType=4\nDisplayDecimalDigits=1\nDisplayDecimalAngles=TRUE\n");
    // Before the manager exists, the document unit is inches, whatever the file says.
    EXPECT_EQ(UNIT_GetDocumentUnit(), UNIT_INCH);
    ASSERT_EQ(PREFS_Init(), 1);
    ASSERT_NE(gPrefsMgr->units, nullptr);
    EXPECT_EQ(UNIT_GetDocumentUnit(), UNIT_MM);
    EXPECT_EQ(TXT_GetDisplayPrefs().DisplayDecimalDigits, 1);
    EXPECT_EQ(TXT_GetDisplayPrefs().DisplayDecimalAngles, 1);
    char text[32] = {};
    // One inch is 25.4 mm, and the single decimal digit comes from the group's settings. Only the
    // first seven characters are compared, the padded number itself; what follows it in the field
    // is not checked.
    UNIT_FormatLengthField(1.0, UNIT_DOCUMENT, 2, TXT_GetDisplayPrefs().DisplayDecimalDigits, text,
                           sizeof text);
    EXPECT_EQ(std::string(text).substr(0, 7), "   25.4");
    // The field is changed without a Save, and formatting must follow at once. It reads the living
    // group and not a copy made at start-up.
    gPrefsMgr->units->UnitType = UNIT_CM;
    EXPECT_EQ(UNIT_GetDocumentUnit(), UNIT_CM);
    PREFS_Shutdown();
    // After the manager is gone, unit and digits are back at the built-in values and no longer
    // taken from the destroyed group.
    EXPECT_EQ(UNIT_GetDocumentUnit(), UNIT_INCH);
    EXPECT_EQ(TXT_GetDisplayPrefs().DisplayDecimalDigits, 3);
}

TEST_F(UnitPrefs, TheFifteenRowsComeInOrderAndTheGroupsBuiltTakeTheirRows) {
    const char* sections[] = {"Colors", "DCM",     "Display", "Drafting Assistant", "Associations",
                              "Filing", "General", "Grid",    "Localization",       "Copying",
                              "Pathes", "Select",  "Skins",   "Space Mouse",        "Units"};
    // These ids do not rise with the rows, so a group's position in the list cannot be worked out
    // from its id.
    const uint16_t ids[] = {10, 19, 17, 12, 22, 13, 14, 15, 18, 21, 24, 16, 23, 20, 11};
    ASSERT_EQ(PREFS_GroupRows().size(), 15u);
    // Only rows with a maker can yield a group. Their ids are collected here to compare with the
    // list the manager built.
    std::vector<uint16_t> built;
    for (std::size_t i = 0; i < PREFS_GroupRows().size(); ++i) {
        EXPECT_STREQ(PREFS_GroupRows()[i].section, sections[i]);
        EXPECT_EQ(PREFS_GroupRows()[i].groupId, ids[i]);
        if (PREFS_GroupRows()[i].make != nullptr)
            built.push_back(ids[i]);
    }
    ASSERT_EQ(PREFS_Init(), 1);
    std::vector<uint16_t> listed;
    for (const auto& group : gPrefsMgr->Groups())
        listed.push_back(group->GroupId());
    EXPECT_EQ(listed, built) << "the list skips the empty slots and keeps the rows' order";
    EXPECT_EQ(listed, (std::vector<uint16_t>{10, 19, 17, 12, 22, 13, 14, 15, 18, 21, 24, 16, 23, 20, 11}));
    // Each typed pointer is the group of its row.
    const auto at = [&listed](uint16_t id) {
        // Finds a group's position by its id, so the checks below do not repeat row numbers.
        return static_cast<std::size_t>(std::find(listed.begin(), listed.end(), id) - listed.begin());
    };
    // The typed pointer is cast to the base class so that both sides are compared as the same
    // object, not merely as groups with equal ids.
    EXPECT_EQ(static_cast<kelPrefsGroup*>(gPrefsMgr->general), gPrefsMgr->Groups()[at(14)].get());
    EXPECT_EQ(static_cast<kelPrefsGroup*>(gPrefsMgr->units), gPrefsMgr->Groups()[at(11)].get());
    EXPECT_EQ(static_cast<kelPrefsGroup*>(gPrefsMgr->draftAsst), gPrefsMgr->Groups()[at(12)].get());
    EXPECT_EQ(static_cast<kelPrefsGroup*>(gPrefsMgr->local), gPrefsMgr->Groups()[at(18)].get());
    EXPECT_EQ(static_cast<kelPrefsGroup*>(gPrefsMgr->spaceMouse), gPrefsMgr->Groups()[at(20)].get());
    EXPECT_EQ(static_cast<kelPrefsGroup*>(gPrefsMgr->display), gPrefsMgr->Groups()[at(17)].get());
    EXPECT_EQ(static_cast<kelPrefsGroup*>(gPrefsMgr->grid), gPrefsMgr->Groups()[at(15)].get());
    EXPECT_EQ(static_cast<kelPrefsGroup*>(gPrefsMgr->select), gPrefsMgr->Groups()[at(16)].get());
    EXPECT_NE(gPrefsMgr->colors, nullptr);
    EXPECT_NE(gPrefsMgr->grid, nullptr);
    EXPECT_EQ(static_cast<kelPrefsGroup*>(gPrefsMgr->skins), gPrefsMgr->Groups()[at(23)].get());
    // Without a program the dialog does nothing and answers Cancel.
    EXPECT_EQ(gPrefsMgr->ShowDialog(), 0);
}

TEST_F(UnitPrefs, AFactoryRestoreLeavesTheUsersFileHoldingEveryUnitsKey) {
    // The two files disagree on the unit, centimetres against millimetres, so the value after the
    // restore shows which file was read.
    Put(factoryPath, "[Units]\nUnitType=5\nDisplayDecimalDigits=2\n");
    Put(userPath, "[Units]\nUnitType=4\n");
    ASSERT_EQ(PREFS_Init(), 1);
    EXPECT_EQ(gPrefsMgr->units->UnitType, UNIT_MM);
    EXPECT_EQ(gPrefsMgr->Load(2, PREFS_FILE_FACTORY), 1);
    EXPECT_EQ(gPrefsMgr->units->UnitType, UNIT_CM);
    EXPECT_EQ(gPrefsMgr->units->fileId, PREFS_FILE_USER);
    // DisplayDecimalAngles stands in neither file, yet it must be written. After a restore, the
    // user's file no longer depends on values filled in from elsewhere.
    EXPECT_EQ(Entries(userPath, PREFS_UNITS_SECTION),
              (std::set<std::string>{PREFS_VERSION_ENTRY, "DisplayDecimalDigits", "UnitType",
                                     "DisplayDecimalAngles"}));
    IniFile ini(userPath, false);
    // The fallback 0 differs from both expected values, so a missing entry could not pass for a
    // right one.
    EXPECT_EQ(ini.GetShort(PREFS_UNITS_SECTION, "UnitType", 0), UNIT_CM);
    EXPECT_EQ(ini.GetShort(PREFS_UNITS_SECTION, "DisplayDecimalDigits", 0), 2);
}

TEST_F(UnitPrefs, TheToolsOptionsAreRestoredAndSavedOnlyWhileTheGeneralSettingIsOn) {
    std::vector<std::string> calls;
    // The hooks write into this test's own list by reference, which is why they must not be called
    // after the test has returned.
    auto install = [&] {
        PrefsHooks hooks;
        hooks.loadToolOptions = [&] { calls.push_back("load"); };
        hooks.saveToolOptions = [&] { calls.push_back("save"); };
        hooks.setToolOptionDefaults = [&] { calls.push_back("defaults"); };
        PREFS_SetHooks(std::move(hooks));
    };
    install();
    PREFS_Init();
    PREFS_Shutdown();
    // The second shutdown finds no manager, so the options are saved once and not twice.
    PREFS_Shutdown();
    EXPECT_EQ(calls, (std::vector<std::string>{"load", "save"}));

    calls.clear();
    // The hooks are still installed. With the setting off, start-up asks for the defaults in place
    // of a load, and the shutdown must not save over the options kept earlier.
    Put(userPath, "[General]\nSave Last Tool's Option=FALSE\n");
    PREFS_Init();
    PREFS_Shutdown();
    EXPECT_EQ(calls, (std::vector<std::string>{"defaults"}))
        << "the options were touched with the setting off";
}

TEST_F(UnitPrefs, ADamagedFileKeepsTheBuiltInValuesKeyByKeyReportsOnceAndStartUpGoesOn) {
    // A readable key, a value that is no number, a line without '=' and a binary tail.
    std::string damaged = "[Units]\nDisplayDecimalAngles=TRUE\nUnitType=inches\nDisplayDecimalDigits\n";
    // The length is given because the text starts with a zero byte, where a plain string would end
    // at once. The 13 bytes are four binary ones, '=', one more binary byte and the seven letters
    // of "garbage".
    damaged += std::string("\x00\x01\xff\xfe=\x80garbage", 13);
    Put(userPath, damaged);
    // The capture begins before the manager starts, since the messages come while the file is
    // being read.
    LogCapture log;
    ASSERT_EQ(PREFS_Init(), 1);
    ASSERT_NE(gPrefsMgr->units, nullptr);
    ASSERT_NE(gPrefsMgr->general, nullptr);
    EXPECT_EQ(gPrefsMgr->units->DisplayDecimalAngles, 1) << "a readable key was lost with the damaged ones";
    EXPECT_EQ(gPrefsMgr->units->UnitType, UNIT_INCH);
    EXPECT_EQ(gPrefsMgr->units->DisplayDecimalDigits, 3);
    // Counts every place where the text occurs in the log, so a message given twice is noticed.
    auto count = [&](const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = log.Text().find(part); at != std::string::npos;
             at = log.Text().find(part, at + 1))
            ++n;
        return n;
    };
    // Only the DisplayDecimalDigits line lacks the sign. The binary tail has a '=' of its own and
    // adds no such message.
    EXPECT_EQ(count("'=' expected"), 1u) << log.Text();
    EXPECT_EQ(count("UnitType"), 1u) << log.Text();
}

TEST_F(UnitPrefs, TheMiscScaleReadsInTheCLocaleUnderACommaDecimalLocale) {
    CommaLocale comma;
    // Without such a locale on the machine the test would prove nothing, so it is skipped and not
    // passed.
    if (!comma.Active())
        GTEST_SKIP() << "no comma-decimal locale";
    Put(userPath, "[Misc]\nModelStartScale=1.5\n[Units]\nDisplayDecimalDigits=2\n");
    ASSERT_EQ(PREFS_Init(), 1);
    // A reader that followed the locale would stop at the point in "1.5" and give 1.
    EXPECT_EQ(gPrefsMgr->modelStartScale, 1.5);
    // The forced save makes the file be written under the comma locale. The scale belongs to
    // another section and must come through with its point.
    gPrefsMgr->units->forceSave = 1;
    gPrefsMgr->units->Save();
    // The raw bytes are read next, without going through IniFile, so pending writes have to be on
    // disk first.
    IniFile_FlushAll();
    const std::string text = ReadFileBytes(userPath);
    EXPECT_NE(text.find("ModelStartScale=1.5"), std::string::npos) << text;
    EXPECT_NE(text.find("DisplayDecimalDigits=2"), std::string::npos) << text;
}

}  // namespace
}  // namespace torvex::test
