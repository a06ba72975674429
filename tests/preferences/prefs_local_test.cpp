// The Localization group over real settings files: the decimal comma read
// and written in section "Localization", the language of the next start read
// whole from "Strings.ini" and written there only when it changed ("Auto" as
// it stands); and, with the comma on through the manager, numbers shown with
// a comma and typed commas read as decimal points (angle lists then split at
// ';' alone), while INI values keep the decimal point under a comma locale.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "modeling/base/calc.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/preferences/prefs_local.h"
#include "modeling/preferences/prefs_manager.h"
#include "tests/support/comma_locale.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

class LocalPrefs : public ::testing::Test {
  protected:
    void SetUp() override {
        roots.emplace(dir.path());
        kelPrefsGroup probe(1, 99, "probe", nullptr);
        userPath = probe.GetIniPath();
        stringsPath = kelLocalPrefsGroup::StringsFilePath();
    }
    void TearDown() override {
        PREFS_Shutdown();
        IniFile_FlushAll();
        roots.reset();
    }
    static void Put(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, text);
        IniFile_FlushAll();
    }
    static std::string Text(const std::string& path) {
        IniFile_FlushAll();
        return std::filesystem::exists(path) ? ReadFileBytes(path) : std::string();
    }

    TempDir dir;
    std::optional<FolderRoots> roots;
    std::string userPath, stringsPath;
};

TEST_F(LocalPrefs, WithoutFilesNoCommaAndTheDefaultLanguage) {
    kelLocalPrefsGroup group;
    EXPECT_EQ(group.CommaAsDecimal, 0);
    EXPECT_EQ(group.chosenLanguage, IStringTable::GetDefaultLanguage());
    EXPECT_FALSE(group.languages.empty());
}

TEST_F(LocalPrefs, TheLanguageIsReadWholeAndWrittenOnlyWhenChanged) {
    const std::string longName(1500, 'x');
    Put(userPath, "[Localization]\nCommaAsDecimal=TRUE\n");
    Put(stringsPath, "[IString]\nLanguage_new=" + longName + "\n");
    kelLocalPrefsGroup group;
    EXPECT_EQ(group.CommaAsDecimal, 1);
    EXPECT_EQ(group.chosenLanguage, longName) << "no name is cut to a buffer";

    const std::string strings = Text(stringsPath);
    group.Save();
    EXPECT_EQ(Text(stringsPath), strings) << "an unchanged language is not written";
    EXPECT_EQ(IniFile(userPath, false).GetText(PREFS_LOCAL_SECTION, "CommaAsDecimal", ""), "TRUE");

    group.chosenLanguage = PREFS_AUTO_LANGUAGE;
    group.CommaAsDecimal = 0;
    group.Save();
    IniFile_FlushAll();
    EXPECT_EQ(IniFile(stringsPath, false).GetText(PREFS_LANGUAGE_SECTION, "Language_new", ""), "Auto");
    EXPECT_EQ(IniFile(userPath, false).GetText(PREFS_LOCAL_SECTION, "CommaAsDecimal", ""), "FALSE");
    EXPECT_EQ(group.savedLanguage, "Auto");
}

TEST_F(LocalPrefs, TheCommaAppliesWhereNumbersAreShownOrTypedAndNowhereElse) {
    CommaLocale locale;
    PREFS_Init();
    ASSERT_NE(gPrefsMgr->local, nullptr);
    char shown[32];
    EXPECT_STREQ(TXT_FormatNumber(1.5, shown, sizeof shown, true, 1), "1.5");
    gPrefsMgr->local->CommaAsDecimal = 1;
    EXPECT_EQ(TXT_GetDisplayPrefs().CommaAsDecimal, 1);
    EXPECT_STREQ(TXT_FormatNumber(1.5, shown, sizeof shown, true, 1), "1,5");
    const std::string typed = TXT_TypedNumberText("1,5");
    double value = 0;
    const char* end = nullptr;
    ASSERT_NE(calc_Evaluate(typed.c_str(), &end, &value, false), 0);
    EXPECT_DOUBLE_EQ(value, 1.5);

    struct Case {
        int16_t comma;
        const char* text;
        std::vector<double> angles;
    };
    const Case cases[] = {
        {1, "30,5;60", {30.5, 60.0}},
        {1, "30;60", {30.0, 60.0}},
        {0, "30,60", {30.0, 60.0}},
        {0, "30;60", {30.0, 60.0}},
    };
    for (const Case& c : cases) {
        gPrefsMgr->local->CommaAsDecimal = c.comma;
        std::vector<double> read;
        int count = 0;
        EXPECT_TRUE(TXT_ParseAngleList(c.text, &read, &count)) << c.text;
        EXPECT_EQ(read, c.angles) << c.text << " comma " << c.comma;
    }

    // Settings files keep the decimal point whatever the display and the locale.
    gPrefsMgr->local->CommaAsDecimal = 1;
    const std::string path = dir.file("values.ini");
    {
        IniFile ini(path, true);
        ini.WriteDFLOAT("Values", "Half", 1.5);
    }
    IniFile_FlushAll();
    EXPECT_EQ(ReadFileBytes(path).find(','), std::string::npos) << ReadFileBytes(path);
    EXPECT_DOUBLE_EQ(IniFile(path, false).GetDFLOAT("Values", "Half", 0), 1.5);
    if (!locale.Active())
        GTEST_SKIP() << "no comma-decimal locale: the file was written under the C locale";
}

}  // namespace
}  // namespace torvex::test
