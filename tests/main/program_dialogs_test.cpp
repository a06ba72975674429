// The program's wiring puts the dialog toolkit behind the window layer: dialog
// windows answer through the dialog window procedure, the getter's keyboard
// filter is the toolkit's, and a new dialog window joins the list it serves.
#include <gtest/gtest.h>

#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/main/program_services.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/keluserobj.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/winservices.h"
#include "platform/win/winapp.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"
#include "tests/support/qt_app.h"

namespace {

class LoggingDialog : public kelUserObj {
  public:
    LoggingDialog() : kelUserObj(nullptr, KEL_KIND_DIALOG, 100, 0, nullptr) {}
    int16_t DispatchEvent(int32_t target, kelEvent* ev) override {
        codes.push_back(ev->code);
        targets.push_back(target);
        return ev->result;
    }
    std::vector<int16_t> codes;
    std::vector<int32_t> targets;
};

TEST(ProgramDialogs, DialogWindowsAnswerThroughTheToolkit) {
    torvex::test::QtApp();
    qwin_Init();
    AppSettingsScope state;
    win_RegisterWindowClasses();
    win_RegisterDialogClasses();
    program_InstallServices();
    HWND frame = win_CreateFrame();
    ASSERT_TRUE(frame);

    LoggingDialog dialog;
    HWND h = win_CreateDialogWindow(nullptr, "Wired", RECT{100, 100, 300, 200}, DLG_VISIBLE);
    ASSERT_TRUE(h);
    win_SetDialogUserObj(h, &dialog);
    EXPECT_EQ(SendMessage(h, WM_CLOSE, 0, 0), 1);
    ASSERT_FALSE(dialog.codes.empty());
    EXPECT_EQ(dialog.codes.back(), KEL_DLG_CLOSE_REQUEST);
    EXPECT_TRUE(IsWindow(h)) << "the close request is the dialog's to answer";

    // An Escape key for the dialog is offered to it, then taken by its dialog manager.
    dialog.codes.clear();
    MSG msg;
    msg.hwnd = h;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_ESCAPE;
    EXPECT_TRUE(win_Services().DialogKeyFilter(&msg));
    ASSERT_FALSE(dialog.codes.empty());
    EXPECT_EQ(dialog.codes.front(), KEL_RAW_KEYDOWN);

    win_DestroyDialogWindow(h);
    dialog.codes.clear();
    EXPECT_FALSE(win_Services().DialogKeyFilter(&msg)) << "the destroyed dialog left the list";
    DestroyWindow(frame);
    program_RemoveServices();
    qwin_FlushDeletes();
}

}  // namespace
