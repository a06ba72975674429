// Note windows, drawn notes and the tooltip of journal playback (see journal_note.h).
#include "modeling/journal/journal_note.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <QCoreApplication>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/window/window_table.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/wintable.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"

int16_t journal_OpenNoteWindow(const RECT& rect, const std::string& text, int16_t font, int16_t size) {
    int16_t id = 0;
    if (!win_CreateWindow(static_cast<int16_t>(rect.left), static_cast<int16_t>(rect.top),
                          static_cast<int16_t>(rect.right), static_cast<int16_t>(rect.bottom),
                          WIN_KIND_JOURNAL_NOTE, nullptr, &id))
        return 0;
    HWND note = win_TableWindow(id);
    // Showing the window makes it the drawing port; the port in use is kept.
    Win2dDC* previous = win2d_GetCurrentDC();
    win_ActivateWindow(id, 2);
    SetFocus(note);
    // The first paint erases the new window; the note is drawn after it.
    UpdateWindow(note);
    win2d_SetCurrentDC(win2d_WindowDC(note));
    win2d_SetBackColor(nullptr, Color8(255, 255, 0));
    RECT client{};
    GetClientRect(note, &client);
    win2d_FillRect(1, 0, 0, static_cast<int16_t>(client.right - 1), static_cast<int16_t>(client.bottom - 1),
                   0);
    win2d_SetFont(font, size, 0);
    win2d_SetPaletteColor(0);
    int line = 1;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('/', start);
        const std::string piece =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        win2d_DrawText(5, static_cast<int16_t>(line * (size + 6)), piece.c_str());
        if (end == std::string::npos)
            break;
        start = end + 1;
        ++line;
    }
    win2d_SetCurrentDC(previous);
    return id;
}

void journal_CloseNoteWindow(int16_t id) {
    TableWindowRecord* record = nullptr;
    if (id == 0 || !win_FindWindow(id, &record))
        return;
    win_RemoveWindow(id);
    delete record;
}

void journal_DrawNote(int32_t x, int32_t y, const std::string& text, int16_t size) {
    Win2dDC* port = win2d_GetCurrentDC();
    if (!port)
        return;
    win2d_SetFont(0, size, 0);
    if (x == -1) {
        int32_t width = 0;
        RECT client{};
        if (globals && GetClientRect(win_TableWindow(globals->CurDrawWindow), &client))
            width = client.right - client.left;
        x = width / 2 - win2d_TextWidth(text.c_str(), nullptr) / 2;
    }
    win2d_DrawText(static_cast<int16_t>(x), static_cast<int16_t>(y), text.c_str());
}

void journal_ShowTip(int32_t x, int32_t y, const std::string& text) {
    if (!text.empty())
        win_ToolTip(1, x, y, text.c_str());
}

void journal_HideTip() {
    win_ToolTip(0, 0, 0, nullptr);
}

void journal_Pause(int32_t n) {
    if (n <= 0)
        return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(int64_t(n) * 10);
    for (;;) {
        // Paints and exposures only: user input stays in the platform's queue
        // and timers only mark themselves due for the event getter.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const Clock::time_point now = Clock::now();
        if (now >= end)
            return;
        std::this_thread::sleep_for(std::min<Clock::duration>(end - now, std::chrono::milliseconds(5)));
    }
}
