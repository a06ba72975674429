// The key-read and key-write rules of a preference group for the short,
// unsigned short, text and colour keys, over real settings files in a
// temporary folder: a key in neither file takes its built-in value, one only
// in the factory file the factory value, one in the user's file the user's
// value; a save writes only what changed unless every key is forced; the
// version entry lives in the group's fixed section whatever its title.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <optional>
#include <set>
#include <string>

#include "modeling/base/iniutils.h"
#include "modeling/preferences/prefs_group.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

constexpr const char* kSection = "Probe";

// A group with one key of each kind; its title is not its section.
class ProbeGroup : public kelPrefsGroup {
  public:
    // The member initializers are the built-in values of the keys, so a default-built Values is
    // what a load without files must give.
    struct Values {
        int16_t count = 7;
        // Above 32767, so a read through a signed 16-bit value would show.
        uint16_t size = 40000;
        std::string name = "built in";
        PrefsColor color{10, 20, 30};
        bool operator==(const Values&) const = default;
    };

    // Loads at once, so a test must have its files ready before it builds a group. The members
    // below are already initialized when the constructor's body runs.
    ProbeGroup() : kelPrefsGroup(1, 98, "Probe title", PREFS_VENDOR) { ProbeGroup::Load(); }
    void Load() override {
        // A fresh set of defaults for each load, so a second load does not fall back on values
        // from the first.
        const Values builtIn;
        PrefsKeyReader keys(*this, kSection);
        current.count = keys.Short("Count", builtIn.count);
        current.size = keys.UShort("Size", builtIn.size);
        current.name = keys.String("Name", builtIn.name);
        current.color = keys.Color("Colour", builtIn.color);
        // The baseline against which Save decides what has changed.
        stored = current;
    }
    // Each writer call compares the current value with the stored one and reports whether it wrote
    // the key. The order of the calls is the order of the keys in a new file.
    void Save() override {
        PrefsKeyWriter keys(*this, kSection);
        written += keys.Short("Count", current.count, &stored.count) ? 1 : 0;
        written += keys.UShort("Size", current.size, &stored.size) ? 1 : 0;
        written += keys.String("Name", current.name, &stored.name) ? 1 : 0;
        written += keys.Color("Colour", current.color, &stored.color) ? 1 : 0;
    }

    Values current, stored;
    // Adds up over all saves of the group and is not reset between them.
    int written = 0;
};

class PrefsKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        roots.emplace(dir.path());
        kelPrefsGroup probe(1, 99, "probe", nullptr);
        userPath = probe.GetIniPath();
        probe.fileId = PREFS_FILE_FACTORY;
        factoryPath = probe.GetIniPath();
    }
    void TearDown() override {
        IniFile_FlushAll();
        roots.reset();
    }
    // Does not flush; a test that replaces a file already read has to call IniFile_FlushAll
    // itself.
    static void Put(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, text);
    }
    // Flushes first, so values just saved are in the file; a missing file gives empty text.
    static std::string Read(const std::string& path) {
        IniFile_FlushAll();
        return std::filesystem::exists(path) ? ReadFileBytes(path) : std::string();
    }
    static std::set<std::string> Entries(const std::string& path) {
        IniFile_FlushAll();
        IniFile ini(path, false);
        std::list<std::string> names;
        ini.GetEntryNames(kSection, names);
        return {names.begin(), names.end()};
    }

    TempDir dir;
    std::optional<FolderRoots> roots;
    std::string userPath, factoryPath;
};

TEST_F(PrefsKeys, EachKeyReadsTheUsersEntryOverTheFactorysOverTheBuiltInValue) {
    struct Case {
        const char* name;
        const char* factory;  // the factory file's section body
        const char* user;     // the user's
        ProbeGroup::Values expected;
    };
    const ProbeGroup::Values builtIn;
    // The damaged row shows that each key falls back by itself: "twelve" is no number, 70000
    // exceeds 65535 and is not wrapped to 4464, "red" is no colour triple, and Name is simply
    // absent. All four then come from the factory file.
    const Case cases[] = {
        {"in neither file", "", "", builtIn},
        {"factory only",
         "Count=-3\nSize=65535\nName=factory\nColour=1,2,3\n",
         "",
         {-3, 65535, "factory", {1, 2, 3}}},
        {"user only", "", "Count=12\nSize=0\nName=mine\nColour=255,0,128\n", {12, 0, "mine", {255, 0, 128}}},
        {"both, differing",
         "Count=-3\nSize=65535\nName=factory\nColour=1,2,3\n",
         "Count=12\nSize=5\nName=mine\nColour=4,5,6\n",
         {12, 5, "mine", {4, 5, 6}}},
        {"the user's entry damaged: the factory value",
         "Count=-3\nSize=65535\nName=factory\nColour=1,2,3\n",
         "Count=twelve\nSize=70000\nColour=red\n",
         {-3, 65535, "factory", {1, 2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are written even when their body is empty, so nothing of the previous row
        // remains.
        Put(factoryPath, std::string("[Probe]\n") + c.factory);
        Put(userPath, std::string("[Probe]\n") + c.user);
        IniFile_FlushAll();
        ProbeGroup group;
        EXPECT_EQ(group.current, c.expected);
        // The baseline must equal the loaded values, or the next save would write keys nobody
        // changed.
        EXPECT_EQ(group.stored, c.expected);
    }
}

TEST_F(PrefsKeys, ASaveAfterALoadWritesNothingAndAForcedSaveWritesEveryKey) {
    // The version entry is already there; without it the save would add one and the file would
    // differ.
    Put(userPath, "[Probe]\nPrefsGroupVersion=1.0.0\nCount=12\n");
    Put(factoryPath, "[Probe]\nName=factory\n");
    ProbeGroup group;
    const std::string before = Read(userPath);
    group.Save();
    EXPECT_EQ(group.written, 0);
    EXPECT_EQ(Read(userPath), before) << "an untouched group rewrote its file";

    group.current.name = "changed";
    group.Save();
    EXPECT_EQ(group.written, 1);
    // Only the changed Name joins the file. Size and Colour still have their built-in values and
    // stay out.
    EXPECT_EQ(Entries(userPath), (std::set<std::string>{PREFS_VERSION_ENTRY, "Count", "Name"}));

    group.forceSave = 1;
    group.Save();
    // The counter keeps the 1 from the previous save and the forced one adds all four keys.
    EXPECT_EQ(group.written, 5);
    EXPECT_EQ(Entries(userPath),
              (std::set<std::string>{PREFS_VERSION_ENTRY, "Count", "Size", "Name", "Colour"}));
    ProbeGroup reread;
    EXPECT_EQ(reread.current, group.current);
}

// The settings files keep the INI writer's CR LF line ends; files read may end lines with LF alone.
TEST_F(PrefsKeys, AForcedSaveIntoNoFileWritesThisTextAndReadsBackFromLineFeedText) {
    // Neither file exists, so Count and Size keep 7 and 40000 in the text below.
    ProbeGroup group;
    group.current.name = "a b";
    group.current.color = {0, 128, 255};
    group.forceSave = 1;
    group.Save();
    EXPECT_EQ(Read(userPath),
              "\r\n[Probe]\r\nPrefsGroupVersion=1.0.0\r\nCount=7\r\nSize=40000\r\nName=a "
              "b\r\nColour=0,128,255\r\n");
    // Count and Size differ from the group's own values, so the result can only come from this
    // text.
    Put(userPath, "[Probe]\nPrefsGroupVersion=1.0.0\nCount=-7\nSize=4\nName=a b\nColour=0,128,255\n");
    IniFile_FlushAll();
    ProbeGroup reread;
    EXPECT_EQ(reread.current, (ProbeGroup::Values{-7, 4, "a b", {0, 128, 255}}));
    // The first number of the version sits in the top byte: 1.0.0 is 1 << 24, or 16777216.
    EXPECT_EQ(reread.StoredVersion(), 1u << 24);
}

TEST_F(PrefsKeys, TheVersionIsWrittenOnceIntoTheFixedSectionAndReadBackFromIt) {
    {
        ProbeGroup first;
        // 0 stands for no version stored yet.
        EXPECT_EQ(first.StoredVersion(), 0u);
        // No key has changed, yet this save writes the version.
        first.Save();
    }
    IniFile_FlushAll();
    {
        IniFile ini(userPath, false);
        EXPECT_TRUE(ini.HasSection(kSection));
        EXPECT_FALSE(ini.HasSection("Probe title")) << "the version went into the title's section";
    }
    ProbeGroup second;
    EXPECT_EQ(second.StoredVersion(), 1u << 24) << "the version was not read back from the fixed section";
    const std::string before = Read(userPath);
    // The second group found the version on loading, so its save has nothing to add and the file
    // keeps every byte.
    second.Save();
    EXPECT_EQ(Read(userPath), before) << "a version already stored was written again";
}

TEST_F(PrefsKeys, ReadingTheVersionNeverWritesTheFactoryFile) {
    const std::string factory = "[Probe]\nPrefsGroupVersion=0.9.0\nCount=1\n";
    Put(factoryPath, factory);
    {
        ProbeGroup group;
        // The constructor has loaded as the user's group; only after this switch does a second
        // load take the factory file.
        group.fileId = PREFS_FILE_FACTORY;
        group.Load();
        // The middle number sits one byte lower: 0.9.0 is 9 << 16. It differs from the 1.0.0 a
        // save writes, so an updated factory file would show in the comparison below.
        EXPECT_EQ(group.StoredVersion(), 9u << 16);
        // Switched back before the group is destroyed, so it ends as a group of the user's file.
        group.fileId = PREFS_FILE_USER;
    }
    EXPECT_EQ(Read(factoryPath), factory);
}

}  // namespace
}  // namespace torvex::test
