// The window table and the window records (see wintable.h).
#include "modeling/windows/wintable.h"

#include <array>

#include "modeling/base/check.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"

namespace {
// The table is a function-local static, so it is built on first use, with all entries null, and is
// reached only through this accessor.
std::array<HWND, WIN_TABLE_SIZE>& Table() {
    static std::array<HWND, WIN_TABLE_SIZE> table{};
    return table;
}

bool InTable(int16_t index) {
    return index >= 0 && index < WIN_TABLE_SIZE;
}
}  // namespace

// IsWindow is asked on each call, so an entry whose window has died reads as empty even if nobody
// cleared it.
HWND win_TableWindow(int16_t index) {
    if (!InTable(index))
        return nullptr;
    HWND h = Table()[static_cast<size_t>(index)];
    return IsWindow(h) ? h : nullptr;
}

bool win_SetTableWindow(int16_t index, HWND hwnd) {
    if (!InTable(index))
        return false;
    // A window lives in one entry: the window's record holds that entry's index,
    // and destroying the window through one entry would leave a second one
    // pointing at a dead window.
    if (hwnd != nullptr) {
        for (int16_t i = 0; i < WIN_TABLE_SIZE; ++i) {
            if (i != index && Table()[static_cast<size_t>(i)] == hwnd &&
                !TVX_CHECK(!IsWindow(hwnd), "a window is already in another entry of the window table"))
                return false;
        }
    }
    Table()[static_cast<size_t>(index)] = hwnd;
    return true;
}

bool win_IsValidWindow(int16_t index) {
    return win_TableWindow(index) != nullptr;
}

// Only the handles are forgotten: no window is destroyed and no record is unlinked. Entries 100
// and 101 stay, so the frame and the MDI client can still be found.
void win_ClearWindowTable() {
    for (int16_t i = 0; i < WIN_TABLE_WINDOWS; ++i)
        Table()[static_cast<size_t>(i)] = nullptr;
}

int16_t win_TableIndexOf(HWND hwnd) {
    // Empty entries hold null, so null must not reach the comparison below.
    if (!hwnd)
        return -1;
    for (int16_t i = 0; i < WIN_TABLE_SIZE; ++i)
        if (Table()[static_cast<size_t>(i)] == hwnd && IsWindow(hwnd))
            return i;
    return -1;
}

HWND win_FrameWindow() {
    return win_TableWindow(WIN_FRAME_INDEX);
}

HWND win_MdiClient() {
    return win_TableWindow(WIN_MDICLIENT_INDEX);
}

WindowRecord* win_GetWindowRecord(HWND hwnd) {
    int count = 0;
    const intptr_t* words = qwin_ExtraWords(hwnd, &count);
    // The count is tested before any word is read, and the tag before word 1 is taken as a
    // pointer, since a foreign window's words may hold anything.
    if (count < 2 || words[0] != WIN_RECORD_TAG)
        return nullptr;
    auto* record = reinterpret_cast<WindowRecord*>(words[1]);
    if (!record || record->magic != WindowRecord::kMagic)
        return nullptr;
    return record;
}

bool win_SetWindowRecord(HWND hwnd, WindowRecord* record) {
    if (!IsWindow(hwnd))
        return false;
    // Both words are read back afterwards, so a window that did not keep them gives false.
    SetWindowLongPtr(hwnd, 0, record ? WIN_RECORD_TAG : 0);
    SetWindowLongPtr(hwnd, 4, reinterpret_cast<intptr_t>(record));
    return GetWindowLongPtr(hwnd, 0) == (record ? WIN_RECORD_TAG : 0) &&
           GetWindowLongPtr(hwnd, 4) == reinterpret_cast<intptr_t>(record);
}

void win_InvalidateRect(int16_t index, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    HWND h = win_TableWindow(index);
    if (!h)
        return;
    if (right < left || bottom < top) {
        InvalidateRect(h, nullptr, false);
        return;
    }
    // The edges passed in are inclusive while RECT leaves out right and bottom, hence the 1 added:
    // left 10 and right 19 become 10 and 20, ten pixels.
    RECT r{left, top, right + 1, bottom + 1};
    InvalidateRect(h, &r, false);
}
