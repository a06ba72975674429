// The window-system side of the table's windows over the window layer (see window_system.h).
#include "modeling/display/window/window_system.h"

#include "modeling/display/window/window_record.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/windows/wintable.h"

namespace {

// Null selects the built-in implementation. win_System reads the pointer on each call, so a
// replacement takes effect with the next call and must stay alive until another one or null is
// set.
WindowSystem* g_system = nullptr;

WindowSystem& DefaultSystem() {
    static WindowSystem system;
    return system;
}

// The first free slot from 1.
int16_t FreeSlotAfterStatus() {
    // The new window itself still holds slot 0 here, so the search starts at 1; -1 means that
    // slots 1 to WIN_TABLE_WINDOWS - 1 are all taken.
    for (int16_t slot = 1; slot < WIN_TABLE_WINDOWS; ++slot)
        if (!win_IsValidWindow(slot))
            return slot;
    return -1;
}

}  // namespace

WindowSystem& win_System() {
    return g_system != nullptr ? *g_system : DefaultSystem();
}

void win_SetSystem(WindowSystem* system) {
    g_system = system;
}

bool WindowSystem::CreateSystemWindow(TableWindowRecord& record) {
    if (!win_CreateTableWindow(&record))
        return false;
    // A window that landed in another slot, or a status window, stays where it is. A palette made
    // in slot 0 while 1 and 2 are in use moves to slot 3.
    if (record.index != 0 || record.kind == WIN_KIND_STATUS)
        return true;
    // Slot 0 waits for the status window: the window moves to the next free slot.
    HWND hwnd = win_TableWindow(0);
    const int16_t slot = FreeSlotAfterStatus();
    if (slot < 0) {
        // With no slot to move to, the new window is given up so that it does not keep slot 0
        // occupied.
        win_DestroyTableWindow(0);
        return false;
    }
    // Slot 0 is emptied before the new slot is filled, so the handle is not listed twice. The
    // record's index has to follow, since the table looks windows up by id.
    win_SetTableWindow(0, nullptr);
    win_SetTableWindow(slot, hwnd);
    record.index = slot;
    return true;
}

void WindowSystem::DestroySystemWindow(int16_t id) {
    win_DestroyTableWindow(id);
}

bool WindowSystem::GetClientRect(int16_t id, WinScreenRect* rect) const {
    // Id 0 passes, so the status window can be measured here although win_FindWindow refuses its
    // id. On failure rect keeps its old contents.
    if (rect == nullptr || id < 0 || id >= WIN_TABLE_WINDOWS || !win_IsValidWindow(id))
        return false;
    win_GetWindowRect(id, &rect->left, &rect->top, &rect->right, &rect->bottom);
    return true;
}

bool WindowSystem::GetFrameRect(WinScreenRect* rect) const {
    if (rect == nullptr || !win_IsValidWindow(WIN_FRAME_INDEX))
        return false;
    win_GetWindowRect(WIN_FRAME_INDEX, &rect->left, &rect->top, &rect->right, &rect->bottom);
    return true;
}

void WindowSystem::MoveClientTo(int16_t id, int16_t x, int16_t y) {
    win_MoveWindow(id, x, y, false);
}

void WindowSystem::SizeClient(int16_t id, int16_t width, int16_t height) {
    win_SizeWindow(id, width, height);
}

void WindowSystem::SetPortWindow(int16_t id, int16_t mode) {
    win_SetPortWindow(id, mode);
}

void WindowSystem::SetTitle(int16_t id, const std::string& title) {
    win_SetWindowTitle(id, title.c_str());
}

void WindowSystem::EnableScrollBars(int16_t id, bool on) {
    win_EnableScrollBars(id, on);
}

void WindowSystem::SetScrollBar(int16_t id, int16_t bar, int16_t position) {
    win_SetScrollPos(id, bar, position);
}

bool WindowSystem::IsIconic(int16_t id) const {
    return win_IsIconic(id);
}

WinScreenRect WindowSystem::DesktopRect(bool workArea) const {
    WinScreenRect r;
    int16_t ok = 0;
    win_GetDesktopRect(&r.left, &r.top, &r.right, &r.bottom, &ok, workArea);
    return r;
}

void WindowSystem::ClientToScreen(int16_t id, int16_t* x, int16_t* y) const {
    win_ClientToScreen(id, x, y);
}

void WindowSystem::SetBackground(int16_t id, const Color8& color) {
    if (win_IsValidWindow(id))
        win2d_SetWindowBackColor(id, color);
}

double WindowSystem::PixelsPerInch(int16_t) const {
    return win_GetScreenDpi();
}
