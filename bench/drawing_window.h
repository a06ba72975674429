// The drawing window the event-path benchmarks drive: a window of the given
// size in the program's frame, at table index 0 with a plain window record,
// made the current drawing window. It needs the Qt application, so a benchmark
// makes it on first use, never before main.
#pragma once

#include "modeling/appstate/appsettings.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winapp.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"

namespace bench {

struct DrawingWindow {
    DrawingWindow(int width, int height) {
        qwin_Init();
        AppSettings::CreateGlobals();
        frame = win_CreateFrame();  // registers the window classes
        MDICREATESTRUCT mc;
        mc.szClass = WIN_CLASS_CHILD;
        mc.szTitle = "drawing";
        mc.cx = width;
        mc.cy = height;
        drawing = reinterpret_cast<HWND>(
            SendMessage(win_MdiClient(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mc)));
        record.index = 0;
        record.kind = WIN_KIND_DRAWING;
        win_SetWindowRecord(drawing, &record);
        win_SetTableWindow(0, drawing);
        globals->CurDrawWindow = 0;
    }
    // The window keeps the record's address.
    DrawingWindow(const DrawingWindow&) = delete;
    DrawingWindow& operator=(const DrawingWindow&) = delete;

    HWND frame = nullptr;
    HWND drawing = nullptr;
    WindowRecord record;
};

}  // namespace bench
