// The program's preferences (Qt offscreen, the real frame and menu bar): the
// preference groups are made at start-up from the account's txPrefs.ini over
// the installation's factory file and answer the preferences port; the
// General group's world-axes state is what the redraw and the views' extents
// read, View > Show Axis turns it over with its check mark, and sketch mode
// switches it through its port with or without the check mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "modeling/acis/session/services.h"
#include "modeling/appstate/pen.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/window/window_services.h"
#include "modeling/input/input_services.h"
#include "modeling/keys/key_services.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/shell/app_main.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/shell_services.h"
#include "modeling/sketch/sketch_mode_port.h"
#include "modeling/ui/dialog/dialog_services.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/workplanecmds/cp_commands.h"
#include "tests/main/program_windows_fixture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

constexpr int16_t kViewMenu = 132;
constexpr int16_t kShowAxisItem = 32;
constexpr int16_t kWorkPlaneMenu = 133;
constexpr int16_t kTriadItem = 16;

class ProgramPreferences : public ProgramWindowsFixture {
  protected:
    // The account's and the installation's settings files, written before the program starts.
    std::string userPrefs;
    std::string factoryPrefs;

    void WriteTexts() override {
        ProgramWindowsFixture::WriteTexts();
        const std::string user = UserPrefs(), factory = FactoryPrefs();
        for (const auto& [path, text] :
             {std::pair{FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_PREFS), user},
              std::pair{FILE_GetFolderPathEx(FOLDERID_ENVIRON, "txFactoryPrefs.ini"), factory}}) {
            if (text.empty())
                continue;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            WriteFileBytes(path, text);
        }
    }
    virtual std::string UserPrefs() const { return ""; }
    virtual std::string FactoryPrefs() const { return ""; }

    void SetUp() override {
        ProgramWindowsFixture::SetUp();
        shell_Services().MenuBarBuild();
        shell_Services().MenuBarAttach();
        ASSERT_NE(gMainMenuBar, nullptr);
        app_InitMenuStates();
    }
    void TearDown() override {
        shell_Services().MenuBarDelete();
        ProgramWindowsFixture::TearDown();
    }
    static bool Checked(int16_t menu, int16_t item) {
        kelMenuItem* row = gMainMenuBar->GetMenu()->FindItem(kel_CommandId(menu, item));
        return row != nullptr && row->IsChecked();
    }
    static bool ShowAxisChecked() { return Checked(kViewMenu, kShowAxisItem); }
    static bool AxesShown() { return redraw_Services().AxesShown(); }
};

TEST_F(ProgramPreferences, WithoutSettingsFilesTheAxesStartHiddenAndShowAxisTurnsThemOnAndOff) {
    ASSERT_TRUE(prefs_PortInstalled());
    ASSERT_NE(gPrefsMgr, nullptr);
    ASSERT_NE(gPrefsMgr->general, nullptr);
    // The built-in values: no axes, the tools' options remembered, a nudge that shows.
    EXPECT_FALSE(AxesShown());
    EXPECT_FALSE(view_Host().WorldAxesShown());
    EXPECT_FALSE(ShowAxisChecked());
    EXPECT_TRUE(prefs_Port().SaveLastToolsOption());
    EXPECT_EQ(prefs_Port().NudgeDistance(), 1.0);
    EXPECT_EQ(prefs_Port().SelectMode(), 1);

    app_DoMenuCommand(kViewMenu, kShowAxisItem);
    EXPECT_TRUE(AxesShown());
    EXPECT_TRUE(view_Host().WorldAxesShown());
    EXPECT_TRUE(ShowAxisChecked());
    app_DoMenuCommand(kViewMenu, kShowAxisItem);
    EXPECT_FALSE(AxesShown());
    EXPECT_FALSE(ShowAxisChecked());
}

TEST_F(ProgramPreferences, SketchModeSwitchesTheAxesThroughItsPortWithOrWithoutTheCheckMark) {
    SketchModePort& port = sketch_Port();
    app_DoMenuCommand(kViewMenu, kShowAxisItem);
    ASSERT_EQ(port.AxisDisplay(), 1);
    // Entering: switched off directly, the check mark kept.
    port.SetAxisDisplay(0, false);
    EXPECT_EQ(port.AxisDisplay(), 0);
    EXPECT_FALSE(AxesShown());
    EXPECT_TRUE(ShowAxisChecked());
    // Leaving: put back through the setter, which sets the check mark too.
    port.SetAxisDisplay(1, true);
    EXPECT_TRUE(AxesShown());
    EXPECT_TRUE(ShowAxisChecked());
    port.SetAxisDisplay(0, true);
    EXPECT_FALSE(ShowAxisChecked());
}

// The picture export whitens the background through the port and puts it
// back: both colours and the picture switch reach the colour group.
TEST_F(ProgramPreferences, TheBackgroundsTwoColoursAndPictureSwitchGoThroughThePort) {
    PrefsPort& prefs = prefs_Port();
    Color8 top, bottom;
    prefs.GetBackgroundColors(&top, &bottom);
    EXPECT_EQ(top, Color8(255, 255, 255));
    EXPECT_EQ(bottom, Color8(0, 64, 128)) << "the built-in second colour";
    prefs.SetBackgroundColors(Color8(1, 2, 3), Color8(4, 5, 6));
    prefs.GetBackgroundColors(&top, &bottom);
    EXPECT_EQ(top, Color8(1, 2, 3));
    EXPECT_EQ(bottom, Color8(4, 5, 6));
    EXPECT_EQ(prefs.GetBackgroundColor(), Color8(1, 2, 3));
    EXPECT_FALSE(prefs.BackgroundImageEnabled());
    prefs.SetBackgroundImageEnabled(true);
    EXPECT_TRUE(prefs.BackgroundImageEnabled());
    prefs.SetBackgroundImageEnabled(false);
    EXPECT_FALSE(prefs.BackgroundImageEnabled());
}

class ProgramPreferencesFromFiles : public ProgramPreferences {
  protected:
    std::string FactoryPrefs() const override {
        return "[General]\nAxisOnStartup=TRUE\nNudgeDistance=0.125\n[Misc]\nSelectMode=TRUE\n";
    }
    std::string UserPrefs() const override {
        return "[General]\nSave Last Tool's Option=FALSE\nNudgeDistance=0.5\n[Misc]\nSelectMode=FALSE\n"
               "ModelStartScale=2.5\n[Units]\nUnitType=4\nDisplayDecimalDigits=1\n";
    }
};

// The shell's start-up step makes the manager again (once the language is
// known) with its program hooks; the views start at the "Misc" scale, the
// kernel and the formatting read the Units group's unit, and closing every
// window and shutting down reach the groups.
TEST_F(ProgramPreferencesFromFiles, TheShellsPreferenceStepsReachTheManagerAndItsGroups) {
    EXPECT_EQ(view_Host().ModelStartScale(), 2.5);
    EXPECT_EQ(acis_Services().DocumentUnitCode(), UNIT_MM);
    EXPECT_EQ(UNIT_GetDocumentUnit(), UNIT_MM);
    EXPECT_EQ(TXT_GetDisplayPrefs().DisplayDecimalDigits, 1);
    // Changed and not saved: the groups made again read the files again.
    gPrefsMgr->units->UnitType = UNIT_CM;
    shell_Services().PrefsCreateManager();
    ASSERT_NE(gPrefsMgr, nullptr);
    ASSERT_NE(gPrefsMgr->general, nullptr);
    EXPECT_TRUE(static_cast<bool>(gPrefsMgr->general->standardViewsChanged)) << "the new group lost its hook";
    EXPECT_EQ(gPrefsMgr->units->UnitType, UNIT_MM);
    shell_Services().PrefsSaveOnClose();
    shell_Services().PrefsDeleteManager();
    EXPECT_EQ(gPrefsMgr, nullptr);
    EXPECT_EQ(UNIT_GetDocumentUnit(), UNIT_INCH) << "the formatting kept a deleted group";
    EXPECT_EQ(view_Host().ModelStartScale(), 1.0);
    shell_Services().PrefsCreateManager();
    EXPECT_NE(gPrefsMgr, nullptr);
}

TEST_F(ProgramPreferencesFromFiles,
       TheAccountsSettingsWinOverTheFactoryFileAndTheFactoryOverTheBuiltInValues) {
    EXPECT_TRUE(AxesShown());
    EXPECT_TRUE(view_Host().WorldAxesShown());
    EXPECT_TRUE(ShowAxisChecked());
    EXPECT_FALSE(prefs_Port().SaveLastToolsOption());
    EXPECT_EQ(prefs_Port().NudgeDistance(), 0.5);
    // The "Misc" keys come from the account's file alone.
    EXPECT_EQ(prefs_Port().SelectMode(), 0);
    app_DoMenuCommand(kViewMenu, kShowAxisItem);
    EXPECT_FALSE(AxesShown());
    EXPECT_FALSE(ShowAxisChecked());
}

class ProgramPreferencesSwitchedOff : public ProgramPreferences {
  protected:
    std::string UserPrefs() const override {
        return "[General]\nToolTips=FALSE\nShortCutKeys=FALSE\nToolCursors=FALSE\nSaveDlgPos=FALSE\n"
               "TriadOnStartup=FALSE\nAerospaceViewDefs=TRUE\n";
    }
};

// The services that ask answer the General group's switches, and the triad is
// one state: the work-plane command, the group, the redraw and the row's
// check mark agree after every change.
TEST_F(ProgramPreferencesSwitchedOff, TheServicesAnswerTheGeneralSwitchesAndTheTriadIsOneState) {
    EXPECT_FALSE(win_WindowServices().ToolTipsOn());
    EXPECT_FALSE(key_Services().ShortcutKeysOn());
    EXPECT_FALSE(input_Services().CustomCursors());
    EXPECT_FALSE(dlg_Services().SaveDialogPositions());
    EXPECT_TRUE(view_Host().AerospaceViewDefs());
    kelGeneralPrefsGroup& general = *gPrefsMgr->general;
    auto agree = [&](bool shown) {
        EXPECT_EQ(cp_TriadShown(), shown);
        EXPECT_EQ(general.triadShown != 0, shown);
        EXPECT_EQ(redraw_Services().TriadShown(), shown);
        EXPECT_EQ(Checked(kWorkPlaneMenu, kTriadItem), shown);
    };
    // Started with "TriadOnStartup" off; the work-plane command's setter,
    // then the group's (the menu row itself is played in the session test).
    agree(false);
    cp_SetTriadShown(true);
    agree(true);
    general.SetTriadShown(0);
    agree(false);
}

TEST_F(ProgramPreferences, RemovingTheServicesDeletesTheGroupsAndPutsTheStandInBack) {
    program_RemoveServices();
    EXPECT_EQ(gPrefsMgr, nullptr);
    EXPECT_FALSE(prefs_PortInstalled());
    EXPECT_FALSE(redraw_Services().AxesShown());
    program_InstallServices();
    EXPECT_NE(gPrefsMgr, nullptr);
}

}  // namespace
}  // namespace torvex::test
