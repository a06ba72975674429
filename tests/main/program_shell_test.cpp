// The program's wiring puts the application shell behind the lower layers'
// questions: the document code's message boxes and save prompt, the window
// layer's menu commands, start-up flag and tool leaving, the view module's
// host, and the shell's own entries that built subsystems answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/display/view/view_host.h"
#include "modeling/files/doc_services.h"
#include "modeling/main/program_services.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winservices.h"
#include "platform/win/winapp.h"
#include "tests/support/qt_app.h"
#include "tests/ui/msgbox/box_answerer.h"

namespace {

std::vector<std::string> gBoxes;
int gAnswer = IDCANCEL;

int Box(HWND, const char* text, const char* caption, UINT) {
    gBoxes.push_back(std::string(caption) + "|" + text);
    return gAnswer;
}

class ProgramShell : public ::testing::Test {
  protected:
    void SetUp() override {
        torvex::test::QtApp();
        qwin_Init();
        win_RegisterDialogClasses();
        program_InstallServices();
        win_SetMessageBoxHandler(Box);
        gBoxes.clear();
        app_ResetState();
    }
    void TearDown() override {
        win_SetMessageBoxHandler(nullptr);
        program_RemoveServices();
    }
};

TEST_F(ProgramShell, DocumentQuestionsAreTheShellsBoxes) {
    FileSpec spec;
    spec.SetPath("/tmp/Bracket.tx");
    gAnswer = IDCANCEL;
    EXPECT_EQ(DOC_Services().askSaveChanges(spec), DocSaveAnswer::Cancel);
    gAnswer = IDNO;
    EXPECT_EQ(DOC_Services().askSaveChanges(spec), DocSaveAnswer::No);
    gAnswer = IDYES;
    EXPECT_EQ(DOC_Services().askSaveChanges(spec), DocSaveAnswer::Yes);
    ASSERT_EQ(gBoxes.size(), 3u);
    EXPECT_EQ(gBoxes[0].substr(0, 7), "Torvex|");
    EXPECT_NE(gBoxes[0].find("Bracket.tx?"), std::string::npos) << "no blank before the question mark";
    {
        // Questions are the program's own message box.
        torvex::test::BoxAnswerer yes(KEL_ID_OK);
        EXPECT_TRUE(DOC_Services().askYesNo("Replace?", "Title"));
        EXPECT_EQ(yes.Seen(), std::vector<std::string>{"Title|Replace?"});
    }
    gAnswer = IDOK;
    EXPECT_TRUE(DOC_Services().confirm("Go on?"));
    EXPECT_EQ(gBoxes.size(), 4u);

    // While the program is quiet nothing is shown and nothing is saved.
    AppSettingsScope state;
    globals->Quiet = 1;
    EXPECT_EQ(DOC_Services().askSaveChanges(spec), DocSaveAnswer::No);
    EXPECT_FALSE(DOC_Services().askYesNo("Replace?", "Title"));
    EXPECT_EQ(gBoxes.size(), 4u);
}

TEST_F(ProgramShell, WindowLayerAndViewsReachTheShell) {
    AppSettingsScope state;
    EXPECT_FALSE(win_Services().StartupFinished());
    gWindowsReady = 1;
    EXPECT_TRUE(win_Services().StartupFinished());
    win_Services().DoMenuCommand(129, 22);
    EXPECT_EQ(globals->WindowRequest, APP_REQUEST_QUIT);
    EXPECT_TRUE(view_Host().LeaveCurrentTool());
    gLeaveTool = 0;
    win_Services().LeaveCurrentTool();
    EXPECT_EQ(gLeaveTool, 1);
    // The drawing layer's start answers through the shell's entry.
    globals->OpenGLAvailable = 0;
    EXPECT_EQ(shell_Services().GLInitState(), 1);
    EXPECT_EQ(globals->OpenGLAvailable, 1);
}

}  // namespace
