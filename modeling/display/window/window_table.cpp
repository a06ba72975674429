// The table of window records, activation and repaint by kind (see window_table.h).
#include "modeling/display/window/window_table.h"

#include <algorithm>
#include <new>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_mapping.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_services.h"
#include "modeling/display/window/window_status.h"
#include "modeling/display/window/window_system.h"
#include "modeling/ports/message_port.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"

// Creation appends at records[count] and removal closes the gap, so the scans below can
// dereference the first count entries without a null test. The two ids after it are kept apart
// because the status window's id 0 cannot be looked up through win_FindWindow.
WindowTable gWindows;
int16_t gEditBarWindow = -1;
int16_t gStatusWindow = -1;

namespace {

// Palette slots of the trackball panel and of the Design Explorer.
constexpr int kTrackballSlot = 12;
// Palette slots 1..23 that journal playback shows again.
constexpr int kLastPlaybackSlot = 23;
// Popup codes whose choice mark shows a switch: the environment map and the perspective.
constexpr int16_t kEnvMapPopup = 8;
constexpr int16_t kPerspectivePopup = 9;

// Without globals this answers false, so drawing is not held back by an output pass before they
// exist.
bool OutputPass() {
    return globals != nullptr && globals->Printing != 0;
}

// New and Open are offered exactly while the table has room.
void UpdateNewOpen() {
    // Has to run after each change of the count: at 99 windows both items are enabled, at 100 both
    // are disabled, and removing one enables them again.
    WindowServices& s = win_WindowServices();
    const bool room = gWindows.count < WIN_MAX_WINDOWS;
    s.EnableMenuItem(WIN_FILE_MENU, WIN_FILE_NEW, room);
    s.EnableMenuItem(WIN_FILE_MENU, WIN_FILE_OPEN, room);
}

bool IsPaletteKind(int16_t kind) {
    return kind == WIN_KIND_FLYOUT || kind == WIN_KIND_PALETTE || kind == WIN_KIND_POPUP ||
           kind == WIN_KIND_CUSTOM_POPUP;
}

// Redraws through the current-window state: the record is selected, made the port and drawn, then
// the former window is put back. With window 4 current, a redraw of 6 selects 6, draws it and
// selects 4 again; a redraw of 4 itself ends with its scroll bars updated. Nothing is drawn while
// no drawing window is current or the window is iconic.
void RedrawDrawingWindow(TableWindowRecord* record) {
    if (globals == nullptr || globals->CurDrawWindow == -1 || win_System().IsIconic(record->Id()))
        return;
    TableWindowRecord* previous = nullptr;
    win_GetCurrentWindow(&previous);
    win_SelectWindow(record, 0);
    win_ActivateWindow(record->Id(), 0);
    if (gWindowView != nullptr)
        view_Host().Redraw(*gWindowView, gRenderOptions->staticMode);
    // When no former record was found there is nothing to go back to, and the redrawn window stays
    // selected.
    if (previous != nullptr && previous != record) {
        win_SelectWindow(previous, 0);
        win_ActivateWindow(previous->Id(), 0);
    } else {
        // The scroll bars of the current window follow its redraw (a document
        // switch itself touches no model data).
        view_UpdateScrollBars();
    }
}

void RedrawPalette(TableWindowRecord* record) {
    PaletteOwner* owner = record->owner;
    if (owner == nullptr || !owner->Shown())
        return;
    owner->Draw();
    if (!owner->HasChoice())
        return;
    owner->Draw();
    // Popups with a choice get mark 1 unless their code stands for a switch; with the environment
    // map off, code 8 gets MarkChoice(0).
    int value = 1;
    if (owner->Code() == kEnvMapPopup)
        value = gRenderOptions->useEnvironmentMap ? 1 : 0;
    else if (owner->Code() == kPerspectivePopup)
        value = globals->PerspectiveOn;
    owner->MarkChoice(value);
}

}  // namespace

void win_InitWindowTable() {
    // The pointers are dropped without deleting the records, so a table still in use must be
    // emptied with win_DeleteAllWindows instead.
    gWindows.records.fill(nullptr);
    gWindows.count = 0;
}

int16_t win_CreateWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t kind,
                         PaletteOwner* owner, int16_t* outId) {
    int16_t answer = 0;
    if (gWindows.count >= WIN_MAX_WINDOWS) {
        message_Port().MessageBox(1, "gWindows[] Array FULL!", "Internal Error");
    } else if (auto* record = new (std::nothrow) TableWindowRecord()) {
        const auto slot = static_cast<std::size_t>(gWindows.count);
        // The entry is filled before the window is made, but count rises only after success. Until
        // then the scans by id do not see the new record.
        gWindows.records[slot] = record;
        record->kind = kind;
        record->left = left;
        record->top = top;
        record->right = right;
        record->bottom = bottom;
        record->owner = owner;
        if (win_System().CreateSystemWindow(*record)) {
            // The id exists only once the system window does; on failure outId is left untouched.
            if (outId != nullptr)
                *outId = record->Id();
            ++gWindows.count;
            answer = 1;
        } else {
            // A refused window leaves no trace: the entry is null again, the record is freed and
            // count was not raised.
            gWindows.records[slot] = nullptr;
            delete record;
        }
    }
    UpdateNewOpen();
    return answer;
}

// Unlike win_FindWindow this search has no lower limit on the id, so a record with id 0 can be
// removed too. An id without a record changes nothing, and no window is destroyed for it.
void win_RemoveWindow(int16_t id) {
    auto& r = gWindows.records;
    const auto end = r.begin() + gWindows.count;
    const auto it =
        std::find_if(r.begin(), end, [id](const TableWindowRecord* w) { return w && w->Id() == id; });
    if (it == end)
        return;
    // With ids 1, 5, 7, 9 and 5 removed, 7 and 9 move down, count becomes 3 and the leftover entry
    // 3 is cleared. Indexes held from before the call may now name another window.
    std::move(it + 1, end, it);
    --gWindows.count;
    r[static_cast<std::size_t>(gWindows.count)] = nullptr;
    UpdateNewOpen();
    // The window goes last, when the table no longer finds its id.
    win_System().DestroySystemWindow(id);
}

bool win_FindWindow(int16_t id, TableWindowRecord** out) {
    if (id <= 0)
        return false;
    TableWindowRecord* found = nullptr;
    for (int16_t i = 0; i < gWindows.count; ++i)
        if (gWindows.records[static_cast<std::size_t>(i)]->Id() == id) {
            found = gWindows.records[static_cast<std::size_t>(i)];
            break;
        }
    // A positive id without a record stores null here, whereas the early return for ids 0 and
    // below does not write to out.
    if (out != nullptr)
        *out = found;
    return found != nullptr;
}

bool win_GetCurrentWindow(TableWindowRecord** out) {
    // Needed because win_FindWindow leaves out alone for -1, the value when no drawing window is
    // current.
    if (out != nullptr)
        *out = nullptr;
    return globals != nullptr && win_FindWindow(globals->CurDrawWindow, out);
}

// The size is the difference of the record's edges: left 10 and right 650 give 640. Any output
// pointer may be null. Id 0 gets the 400 x 400 default, since the lookup refuses it.
void view_GetWindowSize(int16_t id, int16_t* x, int16_t* y, int16_t* width, int16_t* height) {
    int16_t w = 400;
    int16_t h = 400;
    TableWindowRecord* record = nullptr;
    if (win_FindWindow(id, &record)) {
        w = static_cast<int16_t>(record->right - record->left);
        h = static_cast<int16_t>(record->bottom - record->top);
    }
    if (x != nullptr)
        *x = 0;
    if (y != nullptr)
        *y = 0;
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
}

int16_t win_CountDrawingWindows() {
    int16_t n = 0;
    for (int16_t i = 0; i < gWindows.count; ++i)
        if (gWindows.records[static_cast<std::size_t>(i)]->IsDrawingWindow())
            ++n;
    return n;
}

void win_DeleteAllWindows() {
    // Walks the whole array, not just the first count entries; deleting a null entry does nothing.
    for (TableWindowRecord*& record : gWindows.records) {
        delete record;
        record = nullptr;
    }
    gWindows.count = 0;
}

int16_t win_ActivateWindow(int16_t id, int16_t mode) {
    // Lets callers pass gStatusWindow or gEditBarWindow without checking that the window exists.
    // Id 0 goes through, as it is the status window's.
    if (id == -1)
        return 0;
    if (!OutputPass())
        win_System().SetPortWindow(id, mode);
    return 1;
}

void win_RedrawWindow(TableWindowRecord* record) {
    // The redraw helpers use gRenderOptions and globals without testing them all again, so both
    // are checked here once.
    if (record == nullptr || globals == nullptr || gRenderOptions == nullptr)
        return;
    WindowServices& s = win_WindowServices();
    switch (record->kind) {
        case WIN_KIND_DRAWING:
            RedrawDrawingWindow(record);
            break;
        case WIN_KIND_FLYOUT:
        case WIN_KIND_PALETTE:
        case WIN_KIND_POPUP:
        case WIN_KIND_CUSTOM_POPUP:
            RedrawPalette(record);
            break;
        case WIN_KIND_TRACKBALL:
            if (globals->IsPaletteShown(kTrackballSlot) && s.TrackballExists())
                s.TrackballDraw(0);
            break;
        case WIN_KIND_STATUS:
            s.DataEntryBarDraw();
            s.RefreshStatusText();
            break;
        case WIN_KIND_EDITBAR:
            if (s.EditBarExists()) {
                s.EditBarLayout();
                s.RefreshCoordinates();
                win_DrawStatusArea();
            }
            break;
        default:
            break;
    }
}

void win_RedrawAllWindows(int16_t withDrawingWindows) {
    if (globals == nullptr)
        return;
    // Redrawing a drawing window can change the current one, so its id is kept here and written
    // back after the loop, and the port is then set to it again.
    const int16_t current = globals->CurDrawWindow;
    for (int16_t i = 0; i < gWindows.count; ++i) {
        TableWindowRecord* record = gWindows.records[static_cast<std::size_t>(i)];
        if (record->IsDrawingWindow() && withDrawingWindows == 0)
            continue;
        win_RedrawWindow(record);
    }
    globals->CurDrawWindow = current;
    win_ActivateWindow(current, 0);
    WindowServices& s = win_WindowServices();
    s.RefreshCoordinates();
    s.RefreshStatusText();
}

void win_EraseCurrentWindow() {
    if (OutputPass() || globals == nullptr || globals->InGLFrame != 0)
        return;
    TableWindowRecord* record = nullptr;
    if (!win_GetCurrentWindow(&record))
        return;
    win2d_SetPenStyle(1, 1, 1);
    // The fill reaches one past the record's size: a 640 x 480 window passes 641 and 481.
    win2d_FillRect(1, 0, 0, static_cast<int16_t>(record->right - record->left + 1),
                   static_cast<int16_t>(record->bottom - record->top + 1), 0);
}

void win_ShowAllWindows() {
    if (globals == nullptr)
        return;
    WindowServices& s = win_WindowServices();
    const int16_t current = globals->CurDrawWindow;
    for (int16_t i = 0; i < gWindows.count; ++i) {
        TableWindowRecord* record = gWindows.records[static_cast<std::size_t>(i)];
        if (!record->IsDrawingWindow())
            continue;
        // Mode 3 shows the window; the later call with mode 0 makes it the port again after the
        // window command, ready for the redraw.
        win_ActivateWindow(record->Id(), 3);
        win_WindowCommand(record->Id(), 1);
        win_ActivateWindow(record->Id(), 0);
        if (gWindowView != nullptr && gRenderOptions != nullptr)
            view_Host().Redraw(*gWindowView, gRenderOptions->staticMode);
    }
    win_ActivateWindow(gStatusWindow, 3);
    win_ActivateWindow(gEditBarWindow, 3);
    TableWindowRecord* record = nullptr;
    if (win_FindWindow(current, &record))
        win_SelectWindow(record, 1);
    // Also covers a current id without a record, such as -1, for which win_SelectWindow is
    // skipped.
    globals->CurDrawWindow = current;
    for (int slot = 1; slot <= kLastPlaybackSlot; ++slot)
        if (globals->IsPaletteShown(slot))
            win_ActivateWindow(globals->GetPaletteId(slot), 3);
    s.ManagePopups(5);
    s.RefreshCoordinates();
    s.LeaveCurrentTool();
}

void win_HideAllWindows() {
    if (globals == nullptr)
        return;
    WindowServices& s = win_WindowServices();
    for (int16_t i = 0; i < gWindows.count; ++i) {
        TableWindowRecord* record = gWindows.records[static_cast<std::size_t>(i)];
        if (record->IsDrawingWindow())
            win_UnfocusDrawingWindow(record);
    }
    win_ActivateWindow(gStatusWindow, 4);
    win_ActivateWindow(gEditBarWindow, 4);
    s.ManagePopups(7);
    // The trackball panel is hidden by its own call, and only while its palette slot is marked as
    // shown.
    if (globals->IsPaletteShown(kTrackballSlot))
        win_ActivateWindow(globals->GetPaletteId(kTrackballSlot), 4);
    s.LeaveCurrentTool();
}

void win_WindowClicked(TableWindowRecord* record, int16_t clicked, int16_t x, int16_t y) {
    if (record == nullptr || clicked == 0 || globals == nullptr)
        return;
    // The owner is tested first, so an owned window reports through its handler value whatever its
    // kind. The coordinates matter only to the trackball panel.
    if (record->owner != nullptr) {
        globals->CallWindowEventHook(record->handlerValue);
    } else if (record->IsDrawingWindow()) {
        globals->CallKeyEventHook(record->Id());
    } else if (record->kind == WIN_KIND_TRACKBALL) {
        WindowServices& s = win_WindowServices();
        if (s.TrackballExists())
            s.TrackballClick(x, y);
    }
}

void win_PointerOver(TableWindowRecord* record, int16_t x, int16_t y) {
    WindowServices& s = win_WindowServices();
    // With tool tips off nothing happens, not even hiding one. Otherwise custom popups, drawing
    // windows and windows without an owner, apart from the status window, end in the last branch,
    // which hides the tip.
    if (record == nullptr || !s.ToolTipsOn())
        return;
    if (record->kind == WIN_KIND_STATUS) {
        s.DataEntryBarPointerOver(x, y);
    } else if (record->owner != nullptr && IsPaletteKind(record->kind) &&
               record->kind != WIN_KIND_CUSTOM_POPUP) {
        record->owner->PointerOver(x, y);
    } else {
        s.HideToolTip();
    }
}
