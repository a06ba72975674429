// The program as the start-up leaves it, over the real wiring (the real frame
// and drawing window, under xvfb-run for the OpenGL views): status bars,
// managers, one drawing window, the palettes and the kernel, the shortcut set
// and the hooks, with both menu bars built and attached. Input is played as
// journal records through the real getter while main-loop passes run the
// current tool, so a test presses palette items, picks menu rows and types
// keys as a user does.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "modeling/acis/session/session.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/shell/app_main.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winmsgrec.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winapp.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"
#include "tests/main/program_windows_fixture.h"
#include "tests/support/harness/journal_builder.h"
#include "tests/support/harness/script_journal.h"
#include "tests/support/program_texts.h"

namespace torvex::test {

// The script, and at its end the request to quit that closing the frame
// makes: a palette's tool loop carries on after its own press until the
// program is asked to stop, as the getter would wait for live input. Keys go
// where the keyboard is, as recording names them: to the dialog that has
// the keyboard (the modal one on top, as the window manager activates it, or
// the one holding the focus), else to the window the script names.
class SessionJournal : public ScriptJournal {
  public:
    // Called before each record is handed out: a test looks at the program
    // while a modal loop plays its records.
    std::function<void()> observe;

    bool ReadEvent(JournalEvent* event) override {
        if (observe)
            observe();
        if (ScriptJournal::ReadEvent(event)) {
            const bool key =
                event->message == WM_KEYDOWN || event->message == WM_KEYUP || event->message == WM_CHAR;
            HWND dialog = win_ModalTop();
            if (dialog == nullptr)
                dialog = win_EnclosingDialog(GetFocus());
            if (key && dialog != nullptr)
                event->window = -win_DialogJournalNumber(dialog);
            return true;
        }
        if (globals != nullptr)
            globals->WindowRequest = APP_REQUEST_QUIT;
        return false;
    }
};

class ProgramSessionFixture : public ProgramWindowsFixture {
  protected:
    // Main-loop passes allowed for one journal's records.
    static constexpr int kPassLimit = 40;

    void WriteTexts() override { WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DATA_DIR); }

    // The start-up's steps from the menu bars to the windows being ready.
    void SetUp() override {
        ProgramWindowsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // A test before may have ended with the program quitting.
        gQuit = 0;
        win_InstallDialogProcedures();
        ShellServices& s = shell_Services();
        s.MenuBarBuild();
        s.MenuBarAttach();
        s.StatusBarCreateUpper();
        s.StatusBarCreateLower();
        selection_Port().Create();
        s.ColourTableCreate();
        s.PenStylesCreate();
        s.EditBarCreate();
        window_ = s.CreateDrawingWindow(1);
        ASSERT_GE(window_, 0);
        s.DashPatternsInit();
        s.PaletteBuild();
        ACIS_ModellerStart();
        s.KeyInit();
        s.ActivateWindow(globals->CurDrawWindow, 6);
        ASSERT_EQ(s.GLInitState(), 1);
        gWindowsReady = 1;
        globals->SetControlShiftKeyHook(s.StrokeHook());
        globals->SetWindowEventHook(s.WindowEventHook());
        s.SetCursorMode(2);
        s.ViewToolsPrepare();
        s.MainPaletteSelectFirst();
        gStartingUp = 0;
        Journal::SetBackend(&script_);
    }
    void TearDown() override {
        script_.Stop();
        Journal::SetBackend(nullptr);
        ShellServices& s = shell_Services();
        if (globals != nullptr) {
            globals->SetWindowEventHook(nullptr);
            globals->SetControlShiftKeyHook(nullptr);
        }
        s.PopupDeleteAll();
        s.KeyExit();
        s.EditBarDelete();
        s.MenuBarDelete();
        ProgramWindowsFixture::TearDown();
        ACIS_ModellerStop();
        gWindowsReady = 0;
        gLeaveTool = 0;
        gStartingUp = 1;
    }

    // A window point inside the item's cell (the palette's own hit test agrees).
    static bool ItemPoint(const PopUpClass* palette, int16_t item, int* x, int* y) {
        int16_t left = 0, top = 0;
        palette->GetItemPos(item, &left, &top);
        for (int dy : {palette->GetButtonHeight() / 2, 4, 2})
            for (int dx : {palette->GetButtonWidth() / 2, 4, 2})
                if (palette->HitTest(static_cast<int16_t>(left + dx), static_cast<int16_t>(top + dy)) ==
                    item) {
                    *x = left + dx;
                    *y = top + dy;
                    return true;
                }
        return false;
    }

    // Plays the records and runs main-loop passes until they are read; false
    // when the passes ran out first.
    bool Play(const JournalBuilder& journal) {
        script_.Start(journal.Events());
        int passes = 0;
        while (!script_.RanOut() && passes++ < kPassLimit) {
            gLeaveTool = 0;
            shell_Services().RunTool(globals->CurrentTool, globals->CurrentSubTool);
            if (script_.RanOut())
                globals->WindowRequest = APP_REQUEST_NONE;  // the test's own request: nothing closes
            app_HandleWindowRequest();
            qwin_FlushDeletes();
        }
        script_.Stop();
        gLeaveTool = 0;
        return script_.RanOut();
    }

    int16_t window_ = -1;
    SessionJournal script_;
};

}  // namespace torvex::test
