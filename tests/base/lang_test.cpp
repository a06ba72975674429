// The language-file builder: master file to golden language-file bytes and
// error log, master-file name and folder resolution, the start-up options, and
// the whole path master file -> builder -> language file -> string table.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "tests/base/language_file.h"
#include "tests/support/folder_roots.h"
#include "tests/support/heap_peak.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using torvex::test::FolderRoots;
using torvex::test::NumberedLanguageFile;
using torvex::test::ReadFileBytes;
using torvex::test::TempDir;
using torvex::test::WriteFileBytes;

// The known folders' roots under base (installation, per-user settings, data,
// state and cache) with no all-users root; the installation may be named instead.
std::vector<FolderRoots::Setting> RootsUnder(const std::string& base, const std::string& installation = "") {
    return {{"TORVEX_DATA_DIR", installation.empty() ? base + "/share" : installation},
            {"XDG_CONFIG_HOME", base + "/config"},
            {"XDG_DATA_HOME", base + "/data"},
            {"XDG_STATE_HOME", base + "/state"},
            {"XDG_CACHE_HOME", base + "/cache"},
            {"TORVEX_ALLUSERS_DIR", std::nullopt}};
}

class LangBuilderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(ProgramWin());
        fs::create_directories(UserWin());
        WriteFileBytes(dir_.file("share") + "/Strings/Strings.ini", "[IString]\n");
    }
    void TearDown() override { IString_Term(); }

    std::string ProgramWin() const { return dir_.file("share") + "/Strings/win/"; }
    // The user's copy of the strings folder, a settings folder: "Strings.ini"
    // and a master file of the user's own.
    std::string UserStrings() const { return dir_.file("config") + "/torvex/Strings/"; }
    std::string UserWin() const { return UserStrings() + "win/"; }
    // Language files are built into the strings folder of the user's cache.
    std::string BuiltStrings() const { return dir_.file("cache") + "/torvex/Strings/"; }
    std::string Output(const std::string& language) const {
        return BuiltStrings() + "win/Strings_" + language + ".lng";
    }
    // The report lies in the user's log folder (the state folder).
    std::string Log() const { return ReadFileBytes(dir_.file("state") + "/torvex/StringErrors.log"); }
    void Master(const std::string& name, const std::string& bytes) {
        WriteFileBytes(ProgramWin() + name, bytes);
    }
    void UserSettings(const std::string& text) {
        fs::create_directories(UserStrings());
        WriteFileBytes(UserStrings() + "Strings.ini", text);
    }

    TempDir dir_;
    FolderRoots roots_{RootsUnder(dir_.path().string())};
};

TEST_F(LangBuilderTest, MasterFileToLanguageFile) {
    Master("Master_Strings_French.txt", "Open\n\n\"Save\"\n");
    const mode_t umaskBefore = ::umask(022);
    ASSERT_EQ(IStringTable::BuildLanguageFile("French", ""), 1);
    ::umask(umaskBefore);
    // A new file gets the usual permissions, not those of a private temporary.
    EXPECT_EQ(fs::status(Output("French")).permissions(), fs::perms(0644));
    EXPECT_EQ(ReadFileBytes(Output("French")), NumberedLanguageFile({"Open", "2 BLANK LINE FOUND", "Save"}));
    const std::string log = Log();
    // The master is named by its path inside the program's data folder, never
    // by the folder the program was built or installed in.
    EXPECT_EQ(log.rfind("Parsing file Strings/win/Master_Strings_French.txt\n", 0), 0u) << log;
    EXPECT_EQ(log.find(dir_.path().string()), std::string::npos) << log;
    EXPECT_NE(log.find("Line: 2 BLANK LINE FOUND\n"), std::string::npos);
    EXPECT_TRUE(log.ends_with("\n1 error found.\n")) << log;
}

// The build takes memory about the master file's size, whatever the file holds:
// blank lines, each of which becomes a text, included.
TEST_F(LangBuilderTest, MemoryIsAboutTheMasterFilesSize) {
    const std::string master = std::string(200000, '\n') + std::string(20000, 'x') + "\n";
    Master("Master_Strings_French.txt", master);
    std::size_t peak = 0;
    {
        const torvex::test::HeapPeak heap;
        ASSERT_EQ(IStringTable::BuildLanguageFile("French", ""), 1);
        peak = heap.Bytes();
    }
    EXPECT_LT(peak, 2 * master.size() + (std::size_t{256} << 10)) << master.size();
    const std::string built = ReadFileBytes(Output("French"));
    EXPECT_EQ(built.substr(0, 8), torvex::test::BigEndian(1) + torvex::test::BigEndian(200001));
    EXPECT_TRUE(built.ends_with(torvex::test::BigEndian(200001) + torvex::test::BigEndian(20000) +
                                std::string(20000, 'x')));
}

TEST_F(LangBuilderTest, QuotesLineEndsAndTokens) {
    Master("Master_Strings_French.txt",
           "a\"b$$DC$$c$$DC$$\"\r\nCR only\rLF only\nkeep $$BR$$ and $$OPTION_EQ$$\r\n\"\"\nlast");
    ASSERT_EQ(IStringTable::BuildLanguageFile("French", "win"), 1);
    EXPECT_EQ(ReadFileBytes(Output("French")),
              NumberedLanguageFile(
                  {"ab\"c$$DC$$", "CR only", "LF only", "keep $$BR$$ and $$OPTION_EQ$$", "", "last"}));
    EXPECT_NE(Log().find("No errors found.\n"), std::string::npos);
}

TEST_F(LangBuilderTest, LongLinesKeepLaterIdsInPlace) {
    const std::string longLine(1200, 'x');
    Master("Master_Strings_French.txt", "one\n" + longLine + "\nthree\n\n\nsix\n");
    ASSERT_EQ(IStringTable::BuildLanguageFile("French", ""), 1);
    EXPECT_EQ(
        ReadFileBytes(Output("French")),
        NumberedLanguageFile({"one", longLine, "three", "4 BLANK LINE FOUND", "5 BLANK LINE FOUND", "six"}));
    const std::string log = Log();
    EXPECT_NE(log.find("Line 2 is longer than 999 characters"), std::string::npos);
    EXPECT_TRUE(log.ends_with("\n3 errors found.\n")) << log;
}

TEST_F(LangBuilderTest, MissingMasterLeavesTheLanguageFileAlone) {
    const std::string existing = NumberedLanguageFile({"old"});
    fs::create_directories(BuiltStrings() + "win");
    WriteFileBytes(Output("French"), existing);
    EXPECT_EQ(IStringTable::BuildLanguageFile("French", ""), 0);
    EXPECT_EQ(ReadFileBytes(Output("French")), existing);
    EXPECT_NE(Log().find("Master_Strings_French.txt"), std::string::npos);
    EXPECT_FALSE(fs::exists(Output("German")));
    EXPECT_EQ(IStringTable::BuildLanguageFile("German", ""), 0);
    EXPECT_FALSE(fs::exists(Output("German")));
}

TEST_F(LangBuilderTest, MasterFileNamesAndFolders) {
    // Without extension before ".csv" before ".txt".
    Master("Master_Strings_French.txt", "txt\n");
    Master("Master_Strings_French.csv", "csv\n");
    ASSERT_EQ(IStringTable::BuildLanguageFile("French", ""), 1);
    EXPECT_EQ(ReadFileBytes(Output("French")), NumberedLanguageFile({"csv"}));
    Master("Master_Strings_French", "bare\n");
    ASSERT_EQ(IStringTable::BuildLanguageFile("French", ""), 1);
    EXPECT_EQ(ReadFileBytes(Output("French")), NumberedLanguageFile({"bare"}));

    // The user's own master comes before the program's.
    WriteFileBytes(UserWin() + "Master_Strings_French.txt", "user\n");
    ASSERT_EQ(IStringTable::BuildLanguageFile("French", ""), 1);
    EXPECT_EQ(ReadFileBytes(Output("French")), NumberedLanguageFile({"user"}));

    // An absolute master folder from the settings; one that climbs out with ".." is ignored.
    TempDir other;
    WriteFileBytes(other.file("Master_Strings_French.txt"), "elsewhere\n");
    UserSettings("[IString]\nMasterFileFolder=" + other.path().string() + "\n");
    ASSERT_EQ(IStringTable::BuildLanguageFile("French", ""), 1);
    EXPECT_EQ(ReadFileBytes(Output("French")), NumberedLanguageFile({"elsewhere"}));
    UserSettings("[IString]\nMasterFileFolder=" + other.path().string() + "/../x\n");
    ASSERT_EQ(IStringTable::BuildLanguageFile("French", ""), 1);
    EXPECT_EQ(ReadFileBytes(Output("French")), NumberedLanguageFile({"user"}));

    // Mac files go to their own folder; unknown folders and unusable names build nothing.
    fs::create_directories(dir_.file("share") + "/Strings/mac");
    WriteFileBytes(dir_.file("share") + "/Strings/mac/Master_Strings_French.txt", "mac\n");
    ASSERT_EQ(IStringTable::BuildLanguageFile("French", "mac\\"), 1);
    EXPECT_EQ(ReadFileBytes(BuiltStrings() + "mac/Strings_French.lng"), NumberedLanguageFile({"mac"}));
    EXPECT_EQ(IStringTable::BuildLanguageFile("French", "../etc"), 0);
    EXPECT_EQ(IStringTable::BuildLanguageFile("../French", ""), 0);
    EXPECT_EQ(IStringTable::BuildLanguageFile("", ""), 0);
}

TEST_F(LangBuilderTest, StartUpOptions) {
    Master("Master_Strings_English USA.txt", "Yes\nNo\n");
    // CreateFile builds the chosen language and is cleared (one shot by default).
    UserSettings("[IString]\nCreateFile=TRUE\n");
    IStringTable::BuildOnStart("English USA");
    EXPECT_EQ(ReadFileBytes(Output("English USA")), NumberedLanguageFile({"Yes", "No"}));
    {
        IniFile ini(UserStrings() + "Strings.ini", false);
        EXPECT_FALSE(ini.GetBool("IString", "CreateFile", true));
    }
    // Not with OneShotCreateFile off, nor after a failed build.
    UserSettings("[IString]\nCreateFile=TRUE\nOneShotCreateFile=FALSE\n");
    IStringTable::BuildOnStart("English USA");
    {
        IniFile ini(UserStrings() + "Strings.ini", false);
        EXPECT_TRUE(ini.GetBool("IString", "CreateFile", false));
    }
    UserSettings("[IString]\nCreateFile=TRUE\n");
    IStringTable::BuildOnStart("Klingon");
    {
        IniFile ini(UserStrings() + "Strings.ini", false);
        EXPECT_TRUE(ini.GetBool("IString", "CreateFile", false));
    }
    // CreateAllFiles builds every listed language for both platforms and is cleared
    // whatever the builds gave.
    fs::create_directories(dir_.file("share") + "/Strings/mac");
    WriteFileBytes(dir_.file("share") + "/Strings/mac/Master_Strings_English USA.txt", "Mac\n");
    UserSettings("[IString]\nCreateAllFiles=TRUE\nCreateFile=TRUE\n");
    fs::remove(Output("English USA"));
    IStringTable::BuildOnStart("English USA");
    EXPECT_EQ(ReadFileBytes(Output("English USA")), NumberedLanguageFile({"Yes", "No"}));
    EXPECT_EQ(ReadFileBytes(BuiltStrings() + "mac/Strings_English USA.lng"), NumberedLanguageFile({"Mac"}));
    {
        IniFile ini(UserStrings() + "Strings.ini", false);
        EXPECT_FALSE(ini.GetBool("IString", "CreateAllFiles", true));
        EXPECT_TRUE(ini.GetBool("IString", "CreateFile", false));  // only one option acts per start
    }
}

// Asked for at every start, the build runs only when the language file is
// missing or changed, or its master file is another one or changed (an older
// copy included). A rebuild puts a new file in place: its inode tells.
TEST_F(LangBuilderTest, StandingRequestRebuildsOnlyChangedSources) {
    const std::string standing = "[IString]\nCreateFile=TRUE\nOneShotCreateFile=FALSE\n";
    const std::string master = ProgramWin() + "Master_Strings_English USA.txt";
    Master("Master_Strings_English USA.txt", "Yes\nNo\n");
    UserSettings(standing);
    auto inode = [this] {
        struct stat st {};
        return ::stat(Output("English USA").c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    IStringTable::BuildOnStart("English USA");
    ASSERT_EQ(ReadFileBytes(Output("English USA")), NumberedLanguageFile({"Yes", "No"}));
    const ino_t first = inode();
    IStringTable::BuildOnStart("English USA");
    EXPECT_EQ(inode(), first) << "unchanged sources: kept";
    // Other settings leave the build alone.
    UserSettings(standing + "Language_new=English USA\n");
    IStringTable::BuildOnStart("English USA");
    EXPECT_EQ(inode(), first);

    const std::string elsewhere = dir_.file("masters");
    fs::create_directories(elsewhere);
    WriteFileBytes(elsewhere + "/Master_Strings_English USA.txt", "Far\n");
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"master touched",
         [&] { fs::last_write_time(master, fs::last_write_time(master) + std::chrono::seconds(1)); },
         {"Yes", "No"}},
        {"master older than the build",
         [&] { fs::last_write_time(master, fs::last_write_time(master) - std::chrono::hours(24)); },
         {"Yes", "No"}},
        {"master changed", [&] { WriteFileBytes(master, "Yes\nNo\nMaybe\n"); }, {"Yes", "No", "Maybe"}},
        {"built file removed", [&] { fs::remove(Output("English USA")); }, {"Yes", "No", "Maybe"}},
        {"built file written over",
         [&] { WriteFileBytes(Output("English USA"), "junk"); },
         {"Yes", "No", "Maybe"}},
        {"a master file of the user's own",
         [&] { WriteFileBytes(UserWin() + "Master_Strings_English USA.txt", "Mine\n"); },
         {"Mine"}},
        {"another master folder",
         [&] { UserSettings(standing + "MasterFileFolder=" + elsewhere + "\n"); },
         {"Far"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IStringTable::BuildOnStart("English USA");
        c.change();
        // Taken after the change: a removed file's inode number is free, and
        // the rebuilt file may well be given it again.
        const ino_t before = inode();
        IStringTable::BuildOnStart("English USA");
        EXPECT_NE(inode(), before);
        EXPECT_EQ(ReadFileBytes(Output("English USA")), NumberedLanguageFile(c.texts));
    }
    // A one-shot request and a build asked for by name rebuild current files.
    UserSettings("[IString]\nCreateFile=TRUE\n");
    ino_t before = inode();
    IStringTable::BuildOnStart("English USA");
    EXPECT_NE(inode(), before);
    before = inode();
    ASSERT_EQ(IStringTable::BuildLanguageFile("English USA", ""), 1);
    EXPECT_NE(inode(), before);
}

TEST_F(LangBuilderTest, MasterToTableAtStartUp) {
    std::string master;
    for (int id = 1; id <= 60; ++id)
        master += (id == 50 ? std::string("Value=") : "text " + std::to_string(id)) + "\n";
    master += "Line one$$BR$$line two\n\"Quoted $$DC$$name$$DC$$\"\nSet $$OPTION_EQ$$ 3\n";
    Master("Master_Strings_English USA.txt", master);
    WriteFileBytes(dir_.file("share") + "/Strings/Strings.ini",
                   "[IString]\nCreateFile=TRUE\nOneShotCreateFile=FALSE\n");
    ASSERT_EQ(IString_Init(), 1);
    EXPECT_STREQ(IString_GetString(1), "text 1");
    EXPECT_STREQ(IString_GetString(61), "Line one\rline two");
    EXPECT_STREQ(IString_GetString(62), "Quoted \"name$$DC$$");
    EXPECT_STREQ(IString_GetString(63), "Set Value= 3");
    EXPECT_EQ(IString_GetTable()->Count(), 63u);
    // The program's settings file is never written; the user's copy is.
    EXPECT_EQ(ReadFileBytes(dir_.file("share") + "/Strings/Strings.ini"),
              "[IString]\nCreateFile=TRUE\nOneShotCreateFile=FALSE\n");
    EXPECT_TRUE(fs::exists(UserStrings() + "Strings.ini"));
}

// The data the program ships: its English master file builds without a report
// and holds the texts the foundation asks for by number.
TEST(ShippedLanguageData, EnglishMasterBuildsAndLoads) {
    TempDir user;
    FolderRoots roots(RootsUnder(user.path().string(), TORVEX_TEST_SOURCE_DATA));
    ASSERT_EQ(IString_Init(), 1);
    EXPECT_EQ(IString_GetCurrentLanguage(), "English USA");
    EXPECT_NE(ReadFileBytes(user.file("state/torvex/StringErrors.log")).find("No errors found."),
              std::string::npos);
    EXPECT_STREQ(IString_GetString(4087), "mm");
    EXPECT_STREQ(IString_GetString(4074), "Feet and Inches");
    EXPECT_STREQ(IString_GetString(5393), "Expression Error");
    IString_Term();
    // The language file is the user's, in the cache; the installation is only read.
    EXPECT_TRUE(fs::exists(user.file("cache/torvex/Strings/win/Strings_English USA.lng")));
    EXPECT_FALSE(fs::exists(user.file("config/torvex/Strings/win/Strings_English USA.lng")));
    EXPECT_FALSE(fs::exists(TORVEX_TEST_SOURCE_DATA "/Strings/win/Strings_English USA.lng"));
}

// A first start whose settings choose a language that has no file, and ask for
// no build, still finds its texts: the default language is built from its master.
TEST_F(LangBuilderTest, DefaultLanguageIsBuiltWhenNoFileExists) {
    Master("Master_Strings_English USA.txt", "Yes\n");
    WriteFileBytes(dir_.file("share") + "/Strings/Strings.ini", "[IString]\nLanguage_new=French\n");
    ASSERT_EQ(IString_Init(), 1);
    EXPECT_EQ(IString_GetCurrentLanguage(), "English USA");
    EXPECT_STREQ(IString_GetString(1), "Yes");
}

}  // namespace
