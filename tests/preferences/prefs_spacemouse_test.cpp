// The Space Mouse group over real settings files with a fake 3D-mouse input
// that records what it is handed: each of the eight keys read as the user's
// entry over the factory entry over the built-in value, Load handing on all
// eight values without connecting, Save writing and handing on only what
// changed, connecting or disconnecting only when the switch itself changed
// (or every key is forced), and a sensitivity above 1 kept as it is.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <list>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "modeling/base/iniutils.h"
#include "modeling/preferences/prefs_spacemouse.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Every call becomes one line of text in calls, in the order it came. A test can then compare a
// single vector and check the values and the order at once, and also that no further call was
// made.
class FakeInput : public SpaceMousePrefsTarget {
  public:
    void SetEnabled(bool on) override { Log("enabled", on); }
    void SetInvertRotation(bool on) override { Log("rotation", on); }
    void SetInvertZoom(bool on) override { Log("zoom", on); }
    void SetInvertXPan(bool on) override { Log("xpan", on); }
    void SetInvertYPan(bool on) override { Log("ypan", on); }
    void SetOrbitalSensitivity(double value) override { Log("orbit", value); }
    void SetPanSensitivity(double value) override { Log("pan", value); }
    void SetZoomSensitivity(double value) override { Log("zoomspeed", value); }
    void Open() override { calls.push_back("open"); }
    void Close() override { calls.push_back("close"); }

    std::vector<std::string> calls;

  private:
    // The switches arrive as bool and widen to double, so one helper serves both kinds of setter.
    // %g drops trailing zeros: true gives "enabled 1" and 0.05 gives "pan 0.05", which is the
    // spelling the expected lists must use.
    void Log(const char* what, double value) {
        char text[64];
        std::snprintf(text, sizeof text, "%s %g", what, value);
        calls.push_back(text);
    }
};

class SpaceMousePrefs : public ::testing::Test {
  protected:
    void SetUp() override {
        // The roots stand before the probe is asked for its paths, so that both settings files are
        // looked for in the temporary folder.
        roots.emplace(dir.path());
        // This group exists only to be asked where the files are. Its fileId selects the file, so
        // switching it to the factory file makes the same object answer the second path.
        kelPrefsGroup probe(1, 99, "probe", nullptr);
        userPath = probe.GetIniPath();
        probe.fileId = PREFS_FILE_FACTORY;
        factoryPath = probe.GetIniPath();
        PREFS_SetSpaceMouseSource([this] { return &input; });
    }
    void TearDown() override {
        // The source captures this fixture, so it is taken away before the fixture dies. The flush
        // comes while the roots still stand.
        PREFS_SetSpaceMouseSource(nullptr);
        IniFile_FlushAll();
        roots.reset();
    }
    static void Put(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, text);
        IniFile_FlushAll();
    }
    // The version entry is dropped here, so a test lists setting keys alone and an empty set means
    // that no setting was written.
    std::set<std::string> Entries() {
        IniFile_FlushAll();
        IniFile ini(userPath, false);
        std::list<std::string> names;
        ini.GetEntryNames(PREFS_SPACEMOUSE_SECTION, names);
        names.remove(PREFS_VERSION_ENTRY);
        return {names.begin(), names.end()};
    }

    // Declared before roots and so destroyed after it.
    TempDir dir;
    std::optional<FolderRoots> roots;
    std::string userPath, factoryPath;
    FakeInput input;
};

TEST_F(SpaceMousePrefs, EachKeyIsTheUsersOverTheFactorysOverTheBuiltIn) {
    struct Case {
        const char* key;
        const char* factory;  // null: no entry
        const char* user;
        double expected;
        // Each case sets exactly one of number and flag, and the other is null. The sensitivities
        // are doubles and the switches are 16-bit flags, so one pointer type could not reach both.
        double SpaceMouseValues::*number;
        int16_t SpaceMouseValues::*flag;
    };
    const Case cases[] = {
        {"SpaceMouse", nullptr, nullptr, 0, nullptr, &SpaceMouseValues::SpaceMouse},
        {"SpaceMouse", "TRUE", nullptr, 1, nullptr, &SpaceMouseValues::SpaceMouse},
        {"SpaceMouse", "TRUE", "FALSE", 0, nullptr, &SpaceMouseValues::SpaceMouse},
        {"InvertRotation", "TRUE", nullptr, 1, nullptr, &SpaceMouseValues::InvertRotation},
        {"InvertZoom", nullptr, "TRUE", 1, nullptr, &SpaceMouseValues::InvertZoom},
        {"InvertXPan", "FALSE", "TRUE", 1, nullptr, &SpaceMouseValues::InvertXPan},
        {"InvertYPan", "TRUE", "FALSE", 0, nullptr, &SpaceMouseValues::InvertYPan},
        {"OrbitalSensitivity", nullptr, nullptr, 0.1, &SpaceMouseValues::OrbitalSensitivity, nullptr},
        {"OrbitalSensitivity", "0.3", nullptr, 0.3, &SpaceMouseValues::OrbitalSensitivity, nullptr},
        {"PanSensitivity", "0.3", "0.7", 0.7, &SpaceMouseValues::PanSensitivity, nullptr},
        {"PanSensitivity", nullptr, nullptr, 0.05, &SpaceMouseValues::PanSensitivity, nullptr},
        {"ZoomSensitivity", "0.2", "2.5", 2.5, &SpaceMouseValues::ZoomSensitivity, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + (c.factory ? c.factory : "-") + " " +
                     (c.user ? c.user : "-"));
        // Both files are rewritten for every case, with the section header even where there is no
        // key. An entry from the case before can therefore not leak into the next one.
        Put(factoryPath,
            std::string("[Space Mouse]\n") + (c.factory ? std::string(c.key) + "=" + c.factory : ""));
        Put(userPath, std::string("[Space Mouse]\n") + (c.user ? std::string(c.key) + "=" + c.user : ""));
        // The constructor does the loading, so the group has to be built after both files are in
        // place.
        kelSpaceMousePrefsGroup group;
        const double read = c.number != nullptr ? group.current.*c.number : group.current.*c.flag;
        EXPECT_DOUBLE_EQ(read, c.expected);
    }
}

TEST_F(SpaceMousePrefs, LoadHandsOnEveryValueWithoutConnecting) {
    Put(userPath, "[Space Mouse]\nSpaceMouse=TRUE\nInvertZoom=TRUE\nOrbitalSensitivity=1.5\n");
    kelSpaceMousePrefsGroup group;
    // The file switches the mouse on, yet no "open" appears. The five keys it leaves out are
    // handed on with their built-in values, and 1.5 is not cut to 1.
    EXPECT_EQ(input.calls, (std::vector<std::string>{"enabled 1", "rotation 0", "zoom 1", "xpan 0", "ypan 0",
                                                     "orbit 1.5", "pan 0.05", "zoomspeed 0.05"}));
}

TEST_F(SpaceMousePrefs, SaveWritesAndHandsOnOnlyWhatChanged) {
    kelSpaceMousePrefsGroup group;
    // Loading has already called all eight setters. Clearing the list leaves only what Save
    // causes.
    input.calls.clear();
    group.Save();
    EXPECT_TRUE(input.calls.empty()) << "nothing changed: nothing handed on, nothing opened";
    EXPECT_TRUE(Entries().empty());

    // On and off again before saving is no change.
    group.current.SpaceMouse = 1;
    // Save compares the values with those last stored, so a switch that is back at 0 counts as
    // untouched.
    group.current.SpaceMouse = 0;
    group.Save();
    EXPECT_TRUE(input.calls.empty());

    group.current.SpaceMouse = 1;
    group.current.PanSensitivity = 1.5;
    group.Save();
    // The connection is opened right after the switch is handed on and before the sensitivity
    // follows.
    EXPECT_EQ(input.calls, (std::vector<std::string>{"enabled 1", "open", "pan 1.5"}));
    EXPECT_EQ(Entries(), (std::set<std::string>{"SpaceMouse", "PanSensitivity"}));
    IniFile_FlushAll();
    EXPECT_DOUBLE_EQ(IniFile(userPath, false).GetDFLOAT(PREFS_SPACEMOUSE_SECTION, "PanSensitivity", 0), 1.5);

    input.calls.clear();
    group.current.SpaceMouse = 0;
    group.Save();
    // "pan 1.5" does not come again, because the earlier Save made 1.5 the value to compare with.
    EXPECT_EQ(input.calls, (std::vector<std::string>{"enabled 0", "close"}));
}

TEST_F(SpaceMousePrefs, TheForceFlagWritesAllEightKeysAndHandsEveryValueOn) {
    kelSpaceMousePrefsGroup group;
    input.calls.clear();
    // No value differs here, so everything the next Save does comes from the flag. That includes
    // "close" for a mouse that was never opened, since the switch stands at 0.
    group.forceSave = 1;
    group.Save();
    EXPECT_EQ(Entries(),
              (std::set<std::string>{"SpaceMouse", "InvertRotation", "InvertZoom", "InvertXPan", "InvertYPan",
                                     "OrbitalSensitivity", "PanSensitivity", "ZoomSensitivity"}));
    EXPECT_EQ(input.calls, (std::vector<std::string>{"enabled 0", "close", "rotation 0", "zoom 0", "xpan 0",
                                                     "ypan 0", "orbit 0.1", "pan 0.05", "zoomspeed 0.05"}));
}

TEST_F(SpaceMousePrefs, WithoutAnInputTheSettingsAreStillKept) {
    // With no source set, both the load in the constructor and the Save have nobody to hand values
    // to. The changed key must reach the file all the same.
    PREFS_SetSpaceMouseSource(nullptr);
    kelSpaceMousePrefsGroup group;
    group.current.SpaceMouse = 1;
    group.Save();
    EXPECT_EQ(Entries(), (std::set<std::string>{"SpaceMouse"}));
}

}  // namespace
}  // namespace torvex::test
