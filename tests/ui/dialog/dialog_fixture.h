// The set-up of the dialog tests: the program's windows (frame, MDI client,
// drawing windows with fake records), the dialog window procedure in the
// dialog class, fake dialog services that log tips and keep the
// leave-current-tool flag, and a dialog and controls that log every event
// they see.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "modeling/ui/dialog/control.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/dialog_services.h"
#include "modeling/ui/native/dlgproc.h"
#include "tests/windows/windows_fixture.h"

namespace torvex::test {

class FakeDialogServices : public DialogServices {
  public:
    bool SaveDialogPositions() override { return savePositions; }
    void ShowToolTip(HWND, int32_t helpValue, int16_t, int16_t, const char* text) override {
        Call("tip " + std::to_string(helpValue) + " " + (text ? text : "(none)"));
    }
    void HideToolTip(bool) override {}
    void CollapseDrawingWindows() override {}
    bool savePositions = true;
};

// Logs "control <id> <code>" for every event it sees; takes them when asked.
class LogControl : public kelControl {
  public:
    LogControl(kelDialog* dialog, int32_t id, int16_t kind = KEL_KIND_PUSHBUTTON, bool takes = false)
        : kelControl(dialog, kind, id, 0), takes_(takes) {}
    void HandleEvent(kelDialog*, kelEvent* e) override {
        Call("control " + std::to_string(GetId()) + " " + std::to_string(e->code));
        if (takes_)
            e->result = 1;
    }
    const char* GetHelpTextAt(int16_t, int16_t) override {
        return pointTip.empty() ? nullptr : pointTip.c_str();
    }
    std::string pointTip;

  private:
    bool takes_;
};

// Logs "dialog <id> <code>" and runs the test's handler, if any.
class LogDialog : public kelDialog {
  public:
    using Handler = std::function<void(LogDialog*, int32_t, kelEvent*)>;
    LogDialog(uint32_t flags, const kelRect& rect = kelRect(300, 300, 500, 400), const char* name = nullptr)
        : kelDialog(100, "Test dialog", rect, flags, 0, name) {}
    void HandleEvent(int32_t id, kelEvent* e) override {
        Call("dialog " + std::to_string(id) + " " + std::to_string(e->code));
        if (handler)
            handler(this, id, e);
    }
    Handler handler;
};

class DialogTest : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        win_InstallDialogProcedures();
        dlg_SetServices(&dialogServices_);
        Calls().clear();
    }
    void TearDown() override {
        dlg_SetServices(nullptr);
        qwin_SetScreenOverride(nullptr, nullptr);
        WindowsTest::TearDown();
    }

    // The window rectangle on the screen, Win32 style (right and bottom exclusive).
    static RECT WindowRect(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        return r;
    }

    bool Saw(const std::string& line) const {
        for (const std::string& c : Calls())
            if (c == line)
                return true;
        return false;
    }

    FakeDialogServices dialogServices_;
};

}  // namespace torvex::test
