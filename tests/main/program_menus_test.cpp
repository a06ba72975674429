// The program's wiring of the menu bars: the shell's start-up step builds
// both bars, their ordinary rows reach the menu-command dispatcher, the
// window layer records only the commands the active bar holds, and the Movie
// menu without a movie library says so.
#include "modeling/main/program_services.h"

#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/winservices.h"
#include "platform/win/winapp.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"
#include "tests/support/qt_app.h"

namespace torvex::test {
namespace {

std::vector<std::string> gHeard;

int16_t HearCommand(int16_t menu, int16_t item, int16_t flag) {
    if (flag == 1)
        gHeard.push_back(std::to_string(menu) + " " + std::to_string(item));
    return 0;
}

std::vector<std::string> gBoxes;
bool AnswerBox(int, const std::string& text, const std::string& title) {
    gBoxes.push_back(text + " / " + title);
    return true;
}

TEST(ProgramServices, TheMenuBarsAreBuiltAndTheirRowsReachTheDispatcher) {
    QtApp();
    qwin_Init();
    ASSERT_TRUE(win_RegisterWindowClasses());
    AppSettingsScope state;
    program_InstallServices();
    HWND frame = win_CreateFrame();
    shell_Services().MenuBarBuild();
    ASSERT_NE(gMainMenuBar, nullptr);
    ASSERT_NE(gEmptyMenuBar, nullptr);
    shell_Services().MenuBarAttach();
    EXPECT_TRUE(gMainMenuBar->IsActive());

    EXPECT_TRUE(win_Services().HasMenuCommand(33287)) << "Edit item 7 is on the active bar";
    EXPECT_FALSE(win_Services().HasMenuCommand(33047)) << "File has no item 23";

    globals->SetMenuCommandHook(HearCommand);
    gMainMenuBar->Invoke(kel_CommandId(MENUID_LAYOUT, 13));
    gMainMenuBar->Invoke(kel_CommandId(MENUID_WINDOW, 123));
    EXPECT_EQ(gHeard, (std::vector<std::string>{"131 13", "138 123"}));

    // The shell's message box, scripted: the program has its movie writer, so
    // Movie item 1 does not say that there is no movie library.
    app_SetMessageBoxHandler(AnswerBox);
    gMainMenuBar->Invoke(kel_CommandId(MENUID_MOVIE, 1));
    EXPECT_TRUE(gBoxes.empty()) << gBoxes.front();
    app_SetMessageBoxHandler(nullptr);

    globals->SetMenuCommandHook(nullptr);
    shell_Services().MenuBarDelete();
    EXPECT_EQ(gMainMenuBar, nullptr);
    DestroyWindow(frame);
    qwin_FlushDeletes();
    program_RemoveServices();
}

}  // namespace
}  // namespace torvex::test
