// What a journal played in the drawing session needs to address a dialog:
// the number playback gives a dialog window, and a point of a control in the
// dialog's client coordinates, where journal clicks inside a dialog land.
#pragma once

#include <cstdint>
#include <utility>

#include "modeling/windows/winclasses.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winwindow.h"

namespace torvex::test {

// The journal number the next playback gives the dialog window: live dialog
// windows are numbered from 1 in the window layer's order; 0 when it is none.
inline int32_t session_DialogJournalNumber(HWND dialog) {
    struct Walk {
        HWND dialog;
        int32_t seen = 0, number = 0;
    } walk{dialog};
    qwin_ForEachWindow(
        [](HWND h, void* arg) {
            auto* w = static_cast<Walk*>(arg);
            if (!win_IsDialogWindow(h) || w->number != 0)
                return;
            ++w->seen;
            if (h == w->dialog)
                w->number = w->seen;
        },
        &walk);
    return walk.number;
}

// A point of a control's client area in its dialog's client coordinates.
inline std::pair<int, int> session_InDialogCoordinates(HWND control, HWND dialog, int x, int y) {
    POINT p{x, y};
    MapWindowPoints(control, dialog, &p, 1);
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

}  // namespace torvex::test
