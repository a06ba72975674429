// The small routines of the application main and of the conversion mode,
// against spies and settings files in folders of their own: the first-run
// language choice, the monitor count, the bare mode, the IGES options taken
// from a file, and the hand-off to the CAM program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/istring_files.h"
#include "modeling/shell/app_main.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/iges_mode.h"
#include "modeling/shell/shell_services.h"
#include "tests/support/folder_roots.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::TempDir;

// Most calls leave a short text in one list, so a test can compare both the calls and their order.
// ApplyLanguage leaves no text and MenuEnable fills lists of its own, so neither shows up in those
// comparisons.
class Spy : public ShellServices {
  public:
    bool LanguageSelect() override {
        calls.push_back("language dialog");
        return true;
    }
    void ApplyLanguage() override {
        // With newLanguage empty nothing is written and the stored language stays as it was.
        // Otherwise the write plays the part of a user who picked another language.
        if (!newLanguage.empty()) {
            IniFile strings(istr_StringsIniPath(), true);
            strings.WriteString("IString", IString_GetLanguageKey(), newLanguage.c_str());
        }
    }
    void ResetWindowRecordPlacements() override { calls.push_back("reset records"); }
    void ResetModelessPlacement() override { calls.push_back("reset modeless"); }
    void PopupsHideAll() override { calls.push_back("popups hidden"); }
    void DialogsShowAll(bool show) override { calls.push_back(show ? "dialogs shown" : "dialogs hidden"); }
    void RedrawAllWindows() override { calls.push_back("redraw"); }
    void MenuEnable(int16_t menu, int16_t item, bool on) override {
        // Items of other menus are dropped, so the two lists hold the items of menu 138 alone.
        if (menu == 138)
            (on ? enabled : disabled).push_back(item);
    }
    bool IgesExport(const FileSpec& target) override {
        // The call is noted before the result is returned, so an export that reports failure still
        // leaves its entry. CamHandOff relies on this when it counts two calls after a failed
        // write.
        calls.push_back("iges " + target.FullPath());
        return igesWrites;
    }
    bool StartProgram(const std::string& program, const std::vector<std::string>& args) override {
        // Program and arguments become one text with single blanks between them, so a whole
        // command compares as one string.
        std::string call = "start " + program;
        for (const std::string& a : args)
            call += " " + a;
        calls.push_back(call);
        return true;
    }

    std::vector<std::string> calls;
    std::vector<int16_t> enabled, disabled;
    std::string newLanguage;
    bool igesWrites = true;
};

class AppSteps : public ::testing::Test {
  protected:
    // The folders are made before FolderRoots receives their base. Nothing in here may leave an
    // entry in the spy's list, because FirstRunLanguage compares that list without clearing it
    // first.
    void SetUp() override {
        torvex::test::QtApp();
        base_ = dir_.path().string();
        for (const char* sub : {"/share", "/config", "/data", "/allusers"})
            std::filesystem::create_directories(base_ + sub);
        roots_ = std::make_unique<torvex::test::FolderRoots>(base_);
        shell_SetServices(&spy_);
        app_ResetState();
    }
    void TearDown() override {
        // The shell holds a pointer to a member of this fixture, so it is withdrawn before the
        // fixture goes away. The next test builds a new spy and registers that one.
        shell_SetServices(nullptr);
        roots_.reset();
    }
    // Declared first and so destroyed last: the folder on disk outlives the other members that
    // work with paths inside it.
    TempDir dir_;
    std::string base_;
    std::unique_ptr<torvex::test::FolderRoots> roots_;
    Spy spy_;
};

// Three starts in a row share the same settings files. The test writes no flag before the first
// one, so an absent flag has to count as a first run.
TEST_F(AppSteps, FirstRunLanguage) {
    // First run: the dialog, the flag cleared, no restart when the language stays.
    EXPECT_EQ(app_FirstRunLanguage(), 0);
    EXPECT_EQ(spy_.calls, std::vector<std::string>{"language dialog"});
    {
        // The default passed is true, so the check passes only if false was really stored; a
        // missing key would read as true and fail.
        IniFile install(FILE_GetInstallIniPath(), false);
        EXPECT_FALSE(install.GetBool("IString", "FirstTime", true));
    }
    // Later runs: no dialog.
    spy_.calls.clear();
    EXPECT_EQ(app_FirstRunLanguage(), 0);
    EXPECT_TRUE(spy_.calls.empty());
    // A first run whose choice changes the language asks for a restart.
    {
        // The block ends the life of this writer before the next start reads the flag.
        IniFile install(FILE_GetInstallIniPath(), true);
        install.WriteBool("IString", "FirstTime", true);
    }
    // The new language reaches the strings file only through the spy's ApplyLanguage. The first
    // start ran with this text empty and returned 0.
    spy_.newLanguage = "French";
    EXPECT_EQ(app_FirstRunLanguage(), 1);
}

// German is the only language given a file. Klingon has none and must be named in the notice,
// while "Auto" and an empty entry ask for no particular file and give no notice.
TEST_F(AppSteps, AChosenLanguageWithoutItsFileIsReported) {
    const std::string strings = istr_StringsIniPath();
    std::filesystem::create_directories(std::filesystem::path(strings).parent_path());
    const std::string folder = base_ + "/share/Strings/win/";
    std::filesystem::create_directories(folder);
    torvex::test::WriteFileBytes(folder + "Strings_German.lng", "x");
    struct Case {
        const char* stored;
        bool told;
    };
    for (const Case& c :
         {Case{"Klingon", true}, Case{"German", false}, Case{"Auto", false}, Case{"", false}}) {
        // The file is replaced directly, not through IniFile, so IniFile_FlushAll runs before the
        // notice is asked for.
        torvex::test::WriteFileBytes(strings, std::string("[IString]\nLanguage_new=") + c.stored + "\n");
        IniFile_FlushAll();
        const std::string notice = app_MissingLanguageNotice();
        // An empty text is the answer for "nothing to report".
        EXPECT_EQ(!notice.empty(), c.told) << c.stored;
        if (c.told)
            EXPECT_NE(notice.find(c.stored), std::string::npos) << notice;
    }
}

TEST_F(AppSteps, FewerScreensThanLastTimeResetThePlacements) {
    const std::string settings = base_ + "/dialogs.ini";
    struct Case {
        int16_t stored;
        bool reset;
    };
    // The expectations fit a machine with one or two screens: 3 is more than either, while 0 and 1
    // are not.
    for (const Case& c : {Case{3, true}, Case{0, false}, Case{1, false}}) {
        {
            IniFile file(settings, true);
            file.WriteShort("Monitor", "CountMonitors", c.stored);
        }
        spy_.calls.clear();
        app_CheckMonitorCount(settings);
        EXPECT_EQ(!spy_.calls.empty(), c.reset) << c.stored;
        IniFile file(settings, false);
        // The present count must be stored in each case, with or without a reset. The default of
        // -1 is no possible count, so a missing key fails the check.
        EXPECT_EQ(file.GetShort("Monitor", "CountMonitors", -1), app_MonitorCount()) << c.stored;
    }
}

TEST_F(AppSteps, BareModeHidesAndDisablesThePaletteItems) {
    const std::vector<int16_t> items = {1,  2,  3,  4,  5,  6,  7,  8,  9,  12,
                                        13, 14, 15, 16, 17, 18, 19, 21, 22, 123};
    app_SetBareMode(true);
    // Order counts here: popups go before dialogs on the way in, and on the way out the redraw
    // comes before the dialogs return.
    EXPECT_EQ(spy_.calls, (std::vector<std::string>{"popups hidden", "dialogs hidden"}));
    EXPECT_EQ(spy_.disabled, items);  // item 10 only with the parts catalogue
    spy_.calls.clear();
    gCatalogPresent = 1;
    app_SetBareMode(false);
    EXPECT_EQ(spy_.calls, (std::vector<std::string>{"redraw", "dialogs shown"}));
    // The 20 listed items plus item 10, which joins once gCatalogPresent is set, make 21.
    EXPECT_EQ(spy_.enabled.size(), items.size() + 1);
}

TEST_F(AppSteps, IgesOptionsFromAFile) {
    const std::string options = base_ + "/options.ini";
    torvex::test::WriteFileBytes(options,
                                 "[IGES]\nFlavorImport=3\nAutoHeal=5\nWriteMSBO=0\nWrite2dCurves=7\n"
                                 "WriteSilhouette=2\nUnits=4\nEnableSprut=1\n");
    iges_LoadExportPrefs(options);
    IniFile dialogs(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), false);
    struct Case {
        const char* key;
        int expected;
    };
    // Switch-like values are reduced to 0 or 1, so AutoHeal=5 is stored as 1 and WriteSilhouette=2
    // as 1, while Write2dCurves=7 is kept as a number. TrimCrvOpt, FlavorExport and
    // WriteTrimmedSurfacesAsNurbs do not stand in the options file, so their rows show the values
    // stored for absent keys.
    const Case cases[] = {
        {"FlavorImport", 3}, {"AutoHeal", 1},      {"TrimCrvOpt", -1},     {"FlavorExport", 0},
        {"WriteMSBO", 0},    {"Write2dCurves", 7}, {"WriteSilhouette", 1}, {"WriteTrimmedSurfacesAsNurbs", 1},
        {"Units", 4}};
    for (const Case& c : cases)
        EXPECT_EQ(dialogs.GetINT32("IGES", c.key, -99), c.expected) << c.key;
    // EnableSprut lands in a different settings file from the other options, the same one
    // CamHandOff fills.
    IniFile sprut(FILE_GetFilePath(FOLDERID_ENVIRON, 15), false);
    EXPECT_EQ(sprut.GetShort("IGES", "EnableSprut", -1), 1);
}

TEST_F(AppSteps, CamHandOff) {
    const std::string settings = FILE_GetFilePath(FOLDERID_ENVIRON, 15);
    std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
    // A command without the exchange folder: not installed, nothing written or started.
    torvex::test::WriteFileBytes(settings, "[SprutCAM]\nExecuteCommand=/opt/cam/sprutcam\n");
    // Both keys are needed: the command alone does not count as an installation.
    EXPECT_FALSE(cam_IsInstalled());
    EXPECT_FALSE(cam_ExportIges("", "", true));
    EXPECT_TRUE(spy_.calls.empty());

    torvex::test::WriteFileBytes(
        settings, "[SprutCAM]\nExecuteCommand=/opt/cam/sprutcam\nExecutablePath=/opt/cam/exchange\n");
    // The settings changed since the last question, so the answer has to come from the file as it
    // is now and not from the earlier result.
    EXPECT_TRUE(cam_IsInstalled());
    // With folder and name empty, the target is built from ExecutablePath and a fixed name; the
    // slash missing at the end of that setting is supplied.
    EXPECT_TRUE(cam_ExportIges("", "", true));
    const std::string start =
        "start /opt/cam/sprutcam -ExtImport -POSTFIX Torvex -HOST Torvex -DOCTITLE TorvexExport "
        "-DELETEIMPORTFILE /opt/cam/exchange/Torvex.igs";
    // The export must come first, because the program is started with the path of the file it
    // wrote.
    EXPECT_EQ(spy_.calls, (std::vector<std::string>{"iges /opt/cam/exchange/Torvex.igs", start}));
    // A failed write still starts the CAM program, which then reports the missing file.
    spy_.calls.clear();
    spy_.igesWrites = false;
    // The result tells of the export alone: it is false although the program was started.
    EXPECT_FALSE(cam_ExportIges("", "", true));
    EXPECT_EQ(spy_.calls.size(), 2u);
    // A conversion's own target: written, nothing started.
    spy_.calls.clear();
    spy_.igesWrites = true;
    // A given folder and name take the place of the exchange folder, and false as the last
    // argument leaves out the start.
    EXPECT_TRUE(cam_ExportIges("/out/", "Part.igs", false));
    EXPECT_EQ(spy_.calls, std::vector<std::string>{"iges /out/Part.igs"});
}

}  // namespace
