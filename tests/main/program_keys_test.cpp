// The keyboard shortcuts behind the program's stand-ins: the shell's start-up
// and exit steps make and delete the current set, the input layer's key test
// and shortcut dispatch are the set's, File item 15 reaches the shortcut
// manager's entry, and menu 166 reaches the keyboard-only commands.
#include <gtest/gtest.h>

#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/display/window/page_setup.h"
#include "modeling/input/input_services.h"
#include "modeling/keys/keyset.h"
#include "modeling/main/program_services.h"
#include "modeling/printing/key_print.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "tests/support/folder_roots.h"
#include "tests/support/program_texts.h"
#include "tests/support/qt_app.h"

namespace torvex::test {
namespace {

std::vector<std::pair<int16_t, int16_t>> gCommands;
int16_t LogCommand(int16_t menu, int16_t item, int16_t flag) {
    if (flag == 1)
        gCommands.emplace_back(menu, item);
    return 0;
}

class ProgramKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        QtApp();
        roots_ = std::make_unique<FolderRoots>(dir_.path().string());
        WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DATA_DIR);
        ASSERT_EQ(IString_Init(), 1);
        program_InstallServices();
        globals->SetMenuCommandHook(LogCommand);
        gCommands.clear();
    }
    void TearDown() override {
        globals->SetMenuCommandHook(nullptr);
        shell_Services().KeyExit();
        program_RemoveServices();
        IString_Term();
        roots_.reset();
        gLeaveTool = 0;
    }
    TempDir dir_;
    std::unique_ptr<FolderRoots> roots_;
    AppSettingsScope app_;
};

TEST_F(ProgramKeys, TheShellsKeyStepsMakeTheSetAndTheInputLayerDispatchesThroughIt) {
    InputServices& input = input_Services();
    EXPECT_FALSE(input.KeyIsFree('5')) << "no set before the start-up step";
    EXPECT_FALSE(input.RunShortcut('r'));
    shell_Services().KeyInit();
    ASSERT_NE(KEY_CurrentSet(), nullptr);
    EXPECT_EQ(KEY_CurrentSet()->Count(), 221);
    EXPECT_FALSE(input.KeyIsFree('r'));
    EXPECT_TRUE(input.KeyIsFree('5'));
    EXPECT_FALSE(input.SpaceIsShortcut());
    EXPECT_TRUE(input.RunShortcut('r'));
    EXPECT_TRUE(input.RunShortcut('H'));
    EXPECT_FALSE(input.RunShortcut('5'));
    EXPECT_EQ(gCommands, (std::vector<std::pair<int16_t, int16_t>>{{132, 1}, {166, 2}}));
    // The printed list reads the same set: the 15 built-in keys.
    int16_t count = 0, longest = 0, length = 0;
    KEY_CountPrintRows(false, &count, &longest, &length);
    EXPECT_EQ(count, 15);
    ASSERT_NE(key_PrintCatalogue(), nullptr);
    EXPECT_EQ(key_PrintCatalogue()->SetName(), "Shortcuts");
    // File item 15: the manager's dialog is not there, so nothing is saved.
    app_DoMenuCommand(129, 15);
    EXPECT_FALSE(std::filesystem::exists(KEY_SettingsPath()));
    shell_Services().KeyExit();
    EXPECT_EQ(KEY_CurrentSet(), nullptr);
    EXPECT_EQ(key_PrintCatalogue()->RowCount(), 0);
}

TEST_F(ProgramKeys, MenuOneSixtySixReachesTheKeyboardOnlyCommands) {
    PageSetup page;
    globals->CurrentPageSetup = &page;
    page.layoutFlags[0] = 0;
    app_DoMenuCommand(166, 10);
    EXPECT_EQ(page.layoutFlags[0], 1);
    globals->CurrentPageSetup = nullptr;
}

}  // namespace
}  // namespace torvex::test
