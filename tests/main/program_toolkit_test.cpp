// The program's wiring lets the window layer and the shell reach the menu
// bars (menu commands, check marks and enabling on the active bar, the bars
// deleted at the end) and the dialogs of the dialog toolkit (keeping them on
// screen, collapsing them, their flags and their input set deciding whether
// the owner stays enabled), lets the shell hide and show the open dialogs,
// and gives dialogs the shell's leave-current-tool flag.
#include <gtest/gtest.h>

#include "modeling/main/program_services.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/dialog_services.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/windows/winservices.h"
#include "platform/win/winapp.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"
#include "tests/support/qt_app.h"

namespace {

// Calls the service tables of the window layer, the shell and the dialog toolkit, and checks the
// effect on real menu bars, dialogs and global state. The fixture installs the program's services
// before each test and removes them afterwards. The menu bar pointers, the message queue, the
// screen override and gLeaveTool are shared by the whole process, so what a test changes there has
// to be put back before the next one.
class ProgramToolkit : public ::testing::Test {
  protected:
    // The Qt application comes first because Qt cannot make widgets without one.
    void SetUp() override {
        torvex::test::QtApp();
        qwin_Init();
        win_RegisterDialogClasses();
        program_InstallServices();
    }
    void TearDown() override {
        program_RemoveServices();
        // Null for both rectangles drops the fixed screen that one of the tests sets.
        qwin_SetScreenOverride(nullptr, nullptr);
        qwin_ClearQueue();
        gLeaveTool = 0;
    }
};

int16_t gRan = 0;
// Keeps its first argument, so a test can see both that the command ran and which value the menu
// item passed.
int16_t RunNew(int32_t a, int32_t) {
    gRan = static_cast<int16_t>(a);
    return 1;
}

TEST_F(ProgramToolkit, TheActiveMenuBarAnswersTheWindowLayerAndTheShell) {
    WinServices& w = win_Services();
    ShellServices& s = shell_Services();
    EXPECT_FALSE(w.MainMenuBarExists());
    EXPECT_EQ(w.InvokeMenuCommand(kel_CommandId(129, 1)), MenuInvokeResult::NoActiveBar);
    gMainMenuBar = new kelMenuBar(1);
    gEmptyMenuBar = new kelMenuBar(2);
    auto* file = new kelMenu("File", 129 * 256);
    gMainMenuBar->GetMenu()->AppendSubMenu(file);
    file->AppendItem(new kelMenuItem("New", kel_CommandId(129, 1), 0, 0, RunNew, 11, 0));
    file->AppendItem(new kelMenuItem("Layers", kel_CommandId(129, 2)));
    // With the empty bar active the command exists, but only on the other bar. The answer is
    // NotFound, unlike the NoActiveBar given before any bar was made.
    gEmptyMenuBar->SetActive(true);
    EXPECT_EQ(w.InvokeMenuCommand(kel_CommandId(129, 1)), MenuInvokeResult::NotFound)
        << "not on the empty bar";
    s.MenuBarAttach();
    EXPECT_EQ(w.InvokeMenuCommand(kel_CommandId(129, 1)), MenuInvokeResult::InvokedMain);
    EXPECT_EQ(gRan, 11);
    EXPECT_TRUE(w.MainMenuBarExists());
    // Disabled through the window layer and enabled again through the shell, which shows that both
    // reach the same item. ItemAt counts from 1: "New" is 1 and "Layers" is 2.
    w.EnableMainMenuItem(129, 1, false);
    EXPECT_FALSE(file->ItemAt(1)->IsEnabled());
    s.MenuEnable(129, 1, true);
    EXPECT_TRUE(file->ItemAt(1)->IsEnabled());

    // A modeless dialog checks the command that opened it while it is open.
    kelDialog d(8, "Layers", kelRect(100, 100, 200, 200), DLG_NO_OWNER, 0, nullptr);
    // Ties the dialog to the "Layers" item before it opens, as opening and closing are what set
    // and clear the check mark.
    d.SetMenuCommand(129, 2);
    // Returns while the dialog is still open, so the check mark can be read before Close.
    d.DoModal();
    EXPECT_TRUE(file->ItemAt(2)->IsChecked());
    d.Close();
    EXPECT_FALSE(file->ItemAt(2)->IsChecked());

    // Also frees the two bars made with new above; the test must not delete them or use their
    // items after this.
    s.MenuBarDelete();
    EXPECT_EQ(gMainMenuBar, nullptr);
    EXPECT_EQ(gEmptyMenuBar, nullptr);
}

class PickSet : public kelInputSet {
  public:
    bool Contains(const void*) override { return false; }
    void SetActive(bool) override {}
    void Click(int32_t) override {}
    bool RunInput() override { return false; }
};

TEST_F(ProgramToolkit, TheWindowLayerReachesTheDialogs) {
    RECT screen{0, 0, 1600, 1200};
    RECT work{0, 0, 1600, 1160};
    qwin_SetScreenOverride(&screen, &work);
    WinServices& s = win_Services();
    // Starts wholly to the right of the 1600 pixel screen, so its right edge can only pass the
    // check below if it was moved.
    kelDialog d(7, "Wide", kelRect(2000, 100, 2300, 300), DLG_NO_OWNER, 0, nullptr);
    ASSERT_TRUE(d.GetHwnd());
    s.KeepAllDialogsOnScreen();
    RECT r;
    GetWindowRect(d.GetHwnd(), &r);
    EXPECT_LT(r.right, 1600);

    d.SetCollapseEdges('L', 0);
    d.DoModal();
    s.CollapseAllDialogs();
    EXPECT_TRUE(d.IsCollapsed());

    auto* object = static_cast<kelUserObj*>(&d);
    EXPECT_TRUE(s.DialogHasFlags(object, DLG_NO_OWNER));
    EXPECT_FALSE(s.DialogHasFlags(object, DLG_CLOSE_OUTSIDE));
    EXPECT_FALSE(s.DialogHasModelessPage(object));
    // The answer follows the input set: false without one, true once this set is added, and false
    // again when its keepOwnerEnabled is cleared. The last step shows that the field is read at
    // the time of the call, not when the set is added.
    PickSet set;
    d.AddInputSet(&set, true);
    EXPECT_TRUE(s.DialogHasModelessPage(object));
    set.keepOwnerEnabled = 0;
    EXPECT_FALSE(s.DialogHasModelessPage(object));
}

TEST_F(ProgramToolkit, TheShellHidesAndShowsTheOpenDialogs) {
    kelDialog d(9, "Open", kelRect(100, 100, 300, 300), DLG_NO_OWNER, 0, nullptr);
    ASSERT_TRUE(d.GetHwnd());
    d.DoModal();
    ASSERT_TRUE(d.IsOpen());
    ASSERT_TRUE(IsWindowVisible(d.GetHwnd()));
    shell_Services().DialogsShowAll(false);
    EXPECT_FALSE(IsWindowVisible(d.GetHwnd()));
    shell_Services().DialogsShowAll(true);
    EXPECT_TRUE(IsWindowVisible(d.GetHwnd()));
}

TEST_F(ProgramToolkit, DialogsRaiseAndClearTheShellsLeaveFlag) {
    gLeaveTool = 0;
    dlg_Services().SetLeaveToolFlag(1);
    EXPECT_EQ(gLeaveTool, 1);
    EXPECT_EQ(dlg_Services().LeaveToolFlag(), 1);
    EXPECT_GT(qwin_QueueLength(), 0u) << "a loop waiting in the getter wakes";
    dlg_Services().SetLeaveToolFlag(0);
    EXPECT_EQ(gLeaveTool, 0);
    // From here the flag goes to the toolkit's own copy, so gLeaveTool stays 0 although 1 is set.
    program_RemoveServices();
    dlg_Services().SetLeaveToolFlag(1);
    EXPECT_EQ(gLeaveTool, 0) << "without the program the toolkit keeps its own flag";
    // Clears the toolkit's own copy, which would otherwise stay raised for later tests. The
    // services are then installed again so that TearDown finds them in place.
    dlg_Services().SetLeaveToolFlag(0);
    program_InstallServices();
}

}  // namespace
