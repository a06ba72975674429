// Window geometry, palette roll-up and the window options menu (see window_geometry.h).
#include "modeling/display/window/window_geometry.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_mapping.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_services.h"
#include "modeling/display/window/window_system.h"
#include "modeling/display/window/window_table.h"
#include "modeling/files/doc_services.h"
#include "modeling/win2d/win2d_port.h"

namespace {

// Slot of the trackball panel in the shown flags kept by `globals`. The panel is handled by this
// fixed slot, while other palettes have theirs looked up by window id.
constexpr int kTrackballSlot = 12;
// The view command a drawing window's view gets after a resize.
constexpr int16_t kViewCommandResized = 110;
// Popup codes whose kind cannot be switched in the options menu: the "Show:"
// palette and the two selection palettes.
constexpr int16_t kFixedKindCodes[] = {114, 250, 251};

// The bound is the table's capacity, not gWindows.count, so callers must still test the result for
// null.
TableWindowRecord* RecordAt(int16_t index) {
    if (index < 0 || index >= WIN_MAX_WINDOWS)
        return nullptr;
    return gWindows.records[static_cast<std::size_t>(index)];
}

// Reads the client rectangle back from the window system, so the record follows what the window
// really became. If the system gives no rectangle, the stored one stays.
void StoreRealRect(TableWindowRecord* record) {
    WinScreenRect rect;
    if (win_System().GetClientRect(record->Id(), &rect))
        win_StoreWindowRect(record, rect.left, rect.top, rect.right, rect.bottom);
}

// One axis of win_KeepInsideDesktop: the start and the extent against the
// work area's first and last pixel.
void KeepInside(int16_t* start, int16_t* extent, int16_t first, int16_t last) {
    // Both limits are inclusive pixels, so 0 and 1919 give a room of 1920.
    const int room = last - first + 1;
    const int end = *start + *extent - 1;
    // The oversize case must come first, because no shift can make such an extent fit. With limits
    // 0 and 1919, an extent of 2000 becomes start 0 and extent 1920.
    if (*extent > room) {
        *start = first;
        *extent = static_cast<int16_t>(room);
    } else if (end > last) {
        *start = static_cast<int16_t>(*start + (last - end - 1));
    } else if (*start < first) {
        *start = first;
    }
}

int16_t& Edge(TableWindowRecord* record, WinCollapseEdge edge) {
    return record->collapseEdges[static_cast<std::size_t>(edge)];
}

// Toggles an edge and, when it is now set, clears the opposite one.
void ToggleEdge(TableWindowRecord* record, WinCollapseEdge edge, WinCollapseEdge opposite) {
    // Only a newly set edge clears its opposite. Switching an edge off can therefore leave none
    // set, and win_CollapsePalette then leaves the window open. Neighbouring edges such as top and
    // left may be set together.
    int16_t& e = Edge(record, edge);
    e = e != 0 ? 0 : 1;
    if (e != 0)
        Edge(record, opposite) = 0;
}

// Shared body of win_GetPaletteTitle and win_GetPaletteKey. Every output pointer may be null. On
// false, x, y and text are untouched, but a shown flag may already have been written.
bool DescribePalette(int16_t index, int16_t* x, int16_t* y, std::string* text, int16_t evenHidden,
                     int16_t* shown, bool title) {
    int16_t localShown = 0;
    // The flag is needed for the hidden test even when the caller did not ask for it, so a local
    // stands in for a null pointer.
    int16_t& isShown = shown != nullptr ? *shown : localShown;
    TableWindowRecord* record = RecordAt(index);
    if (record == nullptr)
        return false;
    if (record->IsPalette() && record->owner != nullptr) {
        PaletteOwner* owner = record->owner;
        isShown = owner->Shown() ? 1 : 0;
        // An empty title rejects the palette for key lookups too, not just for title lookups.
        if ((isShown == 0 && evenHidden == 0) || owner->Title().empty())
            return false;
        if (text != nullptr)
            *text = title ? owner->Title() : owner->Key();
        if (x != nullptr)
            *x = owner->X();
        if (y != nullptr)
            *y = owner->Y();
        return true;
    }
    // The trackball panel's state comes from `globals` and its position from the record, with no
    // owner consulted.
    if (record->kind == WIN_KIND_TRACKBALL) {
        isShown = globals != nullptr && globals->IsPaletteShown(kTrackballSlot) ? 1 : 0;
        if (isShown == 0 && evenHidden == 0)
            return false;
        if (x != nullptr)
            *x = record->left;
        if (y != nullptr)
            *y = record->top;
        // The title goes through the language table with an English fallback. The key is a fixed
        // string, so it does not change with the language.
        if (text != nullptr)
            *text = title ? DOC_Text(WIN_STR_TRACKBALL, "Trackball") : std::string("TrackBall:");
        return true;
    }
    return false;
}

}  // namespace

void win_StoreWindowRect(TableWindowRecord* record, int16_t left, int16_t top, int16_t right,
                         int16_t bottom) {
    // While rolled up, the window's real size is only the strip. Storing it would lose the open
    // rectangle that win_ExpandPalette restores. The early return also skips the owner's position
    // and the port switch.
    if (record == nullptr || record->collapsed != 0)
        return;
    record->left = left;
    record->top = top;
    record->right = right;
    record->bottom = bottom;
    if (record->owner != nullptr)
        record->owner->SetPosition(left, top);
    win2d_SetPort(record->Id());
}

void win_WindowSized(TableWindowRecord* record) {
    if (record == nullptr)
        return;
    // The rectangle is stored before the view command and the repaint, so both run with the record
    // already at the new size.
    StoreRealRect(record);
    if (record->IsDrawingWindow()) {
        win_WindowServices().DataEntryBarDraw();
        if (gWindowView != nullptr)
            gWindowView->DoCommand(kViewCommandResized);
    }
    win_RedrawWindow(record);
}

void win_WindowMoved(TableWindowRecord* record) {
    if (record == nullptr)
        return;
    if (record->IsDrawingWindow()) {
        // The window is made current before the explorer tree is refreshed, so the refresh runs
        // with this window's document behind the program-wide pointers.
        win_SelectWindow(record, 1);
        win_RefreshExplorerTree();
        StoreRealRect(record);
    } else if (record->collapsed == 0) {
        StoreRealRect(record);
    }
}

void win_WindowMenuCommand(TableWindowRecord* record) {
    if (record == nullptr)
        return;
    if (record->kind == WIN_KIND_CUSTOM_POPUP) {
        // The new layout comes first, and the rectangle is read afterwards so that any size change
        // it made is recorded.
        if (record->owner != nullptr)
            record->owner->Relayout();
        StoreRealRect(record);
    } else if (record->kind == WIN_KIND_TRACKBALL) {
        win_WindowServices().TrackballCommand();
    }
}

// Right and bottom are stored as x + width and y + height, so right - left gives the width back
// without a correction of one. If the window is rolled up, the stored rectangle keeps its former
// values.
void win_PlaceWindow(TableWindowRecord* record, int16_t x, int16_t y, int16_t width, int16_t height) {
    if (record == nullptr)
        return;
    WindowSystem& system = win_System();
    system.MoveClientTo(record->Id(), x, y);
    system.SizeClient(record->Id(), width, height);
    win_StoreWindowRect(record, x, y, static_cast<int16_t>(x + width), static_cast<int16_t>(y + height));
    if (record->currentView != nullptr)
        record->currentView->RefitToCurrentWindow();
    if (globals != nullptr) {
        // CurDrawWindow names this window only while all views are refitted, then gets its former
        // value back. Without the restore it would name a window whose document had not been made
        // current through win_SelectWindow.
        const int16_t current = globals->CurDrawWindow;
        globals->CurDrawWindow = record->Id();
        view_RefitAllViews();
        globals->CurDrawWindow = current;
    }
    win_RedrawWindow(record);
}

// All four values are read and written: the size shrinks if it exceeds the work area. If any
// pointer is null, nothing is changed.
void win_KeepInsideDesktop(int16_t* x, int16_t* y, int16_t* width, int16_t* height) {
    if (x == nullptr || y == nullptr || width == nullptr || height == nullptr)
        return;
    const WinScreenRect work = win_System().DesktopRect(true);
    KeepInside(x, width, work.left, work.right);
    KeepInside(y, height, work.top, work.bottom);
}

// Moves the window and optionally shows it. A show of 0 never hides a palette that is already
// open. Positions outside the table and windows of other kinds are ignored.
void win_PlacePalette(int16_t index, int16_t x, int16_t y, int16_t show, int16_t keepInside) {
    TableWindowRecord* record = RecordAt(index);
    if (record == nullptr || globals == nullptr)
        return;
    // The size comes from the stored rectangle, not the window, so a rolled-up palette still
    // counts with its open size.
    int16_t width = static_cast<int16_t>(record->right - record->left);
    int16_t height = static_cast<int16_t>(record->bottom - record->top);
    WindowSystem& system = win_System();
    if (record->IsPalette() && record->owner != nullptr) {
        PaletteOwner* owner = record->owner;
        if (keepInside != 0)
            win_KeepInsideDesktop(&x, &y, &width, &height);
        win_StoreWindowRect(record, x, y, static_cast<int16_t>(x + width), static_cast<int16_t>(y + height));
        if (!owner->Shown()) {
            // FindPaletteSlot answers 0 for a window without a slot, and then no flag is set. The
            // flag is set and the window moved before Open, so the palette opens at its new place.
            if (show != 0)
                if (const int16_t slot = globals->FindPaletteSlot(record->Id()); slot != 0)
                    globals->SetPaletteShown(slot, true);
            system.MoveClientTo(record->Id(), x, y);
            owner->SetPosition(x, y);
            if (show != 0)
                owner->Open(x, y);
        } else {
            system.MoveClientTo(record->Id(), x, y);
            // win_StoreWindowRect hands the corner to the owner only when the record is not rolled
            // up. This call reaches the owner in both cases.
            owner->SetPosition(x, y);
        }
    } else if (record->kind == WIN_KIND_TRACKBALL) {
        if (keepInside != 0)
            win_KeepInsideDesktop(&x, &y, &width, &height);
        if (show != 0)
            globals->SetPaletteShown(kTrackballSlot, true);
        system.MoveClientTo(record->Id(), x, y);
        win_StoreWindowRect(record, x, y, static_cast<int16_t>(x + width), static_cast<int16_t>(y + height));
        win_RedrawWindow(record);
    }
}

// Does nothing for a window that is already rolled up or has no edge set, which lets
// win_ExpandOnlyWindow call it on every record.
void win_CollapsePalette(TableWindowRecord* record) {
    if (record == nullptr || record->collapsed != 0)
        return;
    const bool leftEdge = Edge(record, WIN_EDGE_LEFT) != 0;
    const bool rightEdge = Edge(record, WIN_EDGE_RIGHT) != 0;
    const bool topEdge = Edge(record, WIN_EDGE_TOP) != 0;
    const bool bottomEdge = Edge(record, WIN_EDGE_BOTTOM) != 0;
    if (!leftEdge && !rightEdge && !topEdge && !bottomEdge)
        return;
    // Working copies, so the record keeps the open rectangle. With left 100 and right 300, a
    // titled palette with the left edge set gets r = 112, a client width of 12.
    int l = record->left, t = record->top, r = record->right, b = record->bottom;
    // Titled kinds keep a strip when rolled to the left or right, flyouts when rolled to the top
    // or bottom. Any other pairing gives a client extent of 0 in that direction.
    const bool titled = record->kind == WIN_KIND_PALETTE || record->kind == WIN_KIND_CUSTOM_POPUP ||
                        record->kind == WIN_KIND_TRACKBALL;
    const bool flyout = record->kind == WIN_KIND_FLYOUT;
    // Set before the window is resized, so that a size or move handled in the meantime cannot
    // overwrite the open rectangle.
    record->collapsed = 1;
    if (leftEdge) {
        r = l + (titled ? WIN_ROLLUP_STRIP : 0);
    } else if (rightEdge) {
        // With left 100 and right 300, l becomes 300 and r 312. The width is 12 and the later move
        // puts the client at 288, so the strip ends at the old right edge.
        l = r;
        r = r + (titled ? WIN_ROLLUP_STRIP : 0);
    }
    if (topEdge) {
        b = t + (flyout ? WIN_ROLLUP_STRIP : 0);
    } else if (bottomEdge) {
        t = b;
        t = t - (flyout ? WIN_ROLLUP_STRIP : 0);
    }
    WindowSystem& system = win_System();
    system.SizeClient(record->Id(), static_cast<int16_t>(r - l), static_cast<int16_t>(b - t));
    // Rolling to the left or top keeps the top-left corner, so only the right and bottom edges
    // need a move.
    if (rightEdge || bottomEdge)
        system.MoveClientTo(record->Id(), static_cast<int16_t>(rightEdge ? l - WIN_ROLLUP_STRIP : l),
                            static_cast<int16_t>(bottomEdge ? t - WIN_ROLLUP_STRIP : t));
}

void win_ExpandPalette(TableWindowRecord* record) {
    if (record == nullptr || record->collapsed == 0)
        return;
    WindowSystem& system = win_System();
    // Mirrors win_CollapsePalette: only a right or bottom roll-up moved the corner, so only those
    // move it back.
    if (Edge(record, WIN_EDGE_RIGHT) != 0 || Edge(record, WIN_EDGE_BOTTOM) != 0)
        system.MoveClientTo(record->Id(), record->left, record->top);
    system.SizeClient(record->Id(), static_cast<int16_t>(record->right - record->left),
                      static_cast<int16_t>(record->bottom - record->top));
    // Cleared last. Until then win_StoreWindowRect ignores the record, so the half-restored state
    // between the move and the resize is not stored.
    record->collapsed = 0;
}

void win_ExpandOnlyWindow(int16_t id) {
    if (globals == nullptr)
        return;
    if (id != 0)
        win_WindowServices().CollapseAllDialogs();
    // Repeated calls with the same id cost little, because both functions return at once for a
    // record already in the wanted state.
    for (int16_t i = 0; i < gWindows.count; ++i) {
        TableWindowRecord* record = gWindows.records[static_cast<std::size_t>(i)];
        if (record->Id() == id)
            win_ExpandPalette(record);
        else
            win_CollapsePalette(record);
    }
}

// Takes the first drawing window in table order, which need not be the current one. Any output may
// be null, and none is written when the answer is false.
bool win_GetFirstDrawingWindowRect(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom,
                                   int16_t* index) {
    for (int16_t i = 0; i < gWindows.count; ++i) {
        const TableWindowRecord* record = gWindows.records[static_cast<std::size_t>(i)];
        if (!record->IsDrawingWindow())
            continue;
        if (left != nullptr)
            *left = record->left;
        if (top != nullptr)
            *top = record->top;
        if (right != nullptr)
            *right = record->right;
        if (bottom != nullptr)
            *bottom = record->bottom;
        if (index != nullptr)
            *index = i;
        return true;
    }
    return false;
}

bool win_GetPaletteTitle(int16_t index, int16_t* x, int16_t* y, std::string* title, int16_t evenHidden,
                         int16_t* shown) {
    return DescribePalette(index, x, y, title, evenHidden, shown, true);
}

bool win_GetPaletteKey(int16_t index, int16_t* x, int16_t* y, std::string* key, int16_t evenHidden,
                       int16_t* shown) {
    return DescribePalette(index, x, y, key, evenHidden, shown, false);
}

WindowMenuState WindowMenuState::ForWindow(int16_t id) {
    WindowMenuState state;
    state.windowId = id;
    return state;
}

// The window id stays 0 and the kind items stay disabled, so only the edge items can be chosen for
// a dialog.
WindowMenuState WindowMenuState::ForDialog(void* dialog) {
    WindowMenuState state;
    state.dialog = dialog;
    return state;
}

void win_WindowOptionsMenu(int16_t id, int16_t x, int16_t y) {
    TableWindowRecord* record = nullptr;
    if (!win_FindWindow(id, &record))
        return;
    PaletteOwner* owner = record->owner;
    WindowMenuState state = WindowMenuState::ForWindow(id);
    if (owner != nullptr) {
        state.kindItemsEnabled = 1;
        // The kind items are enabled for a window with an owner, then disabled again if its popup
        // code is one of the fixed ones.
        for (int16_t code : kFixedKindCodes)
            if (owner->Code() == code)
                state.kindItemsEnabled = 0;
        state.kindIsFlyout = owner->WindowKind() == WIN_KIND_FLYOUT ? 1 : 0;
        state.kindIsPalette = owner->WindowKind() == WIN_KIND_PALETTE ? 1 : 0;
    }
    // The state holds copies. win_TrackOptionsMenu toggles those, and the switch below applies the
    // choice once to the record or owner, so an edge is not toggled twice.
    state.top = Edge(record, WIN_EDGE_TOP);
    state.right = Edge(record, WIN_EDGE_RIGHT);
    state.bottom = Edge(record, WIN_EDGE_BOTTOM);
    state.left = Edge(record, WIN_EDGE_LEFT);
    switch (win_TrackOptionsMenu(&state, x, y)) {
        case 1:
            // Choosing the kind already in effect does nothing, although the item's mark in the
            // working state was toggled.
            if (owner != nullptr && owner->WindowKind() != WIN_KIND_FLYOUT)
                owner->SetWindowKind(WIN_KIND_FLYOUT);
            break;
        case 2:
            if (owner != nullptr && owner->WindowKind() != WIN_KIND_PALETTE)
                owner->SetWindowKind(WIN_KIND_PALETTE);
            break;
        case 4:
            ToggleEdge(record, WIN_EDGE_TOP, WIN_EDGE_BOTTOM);
            break;
        case 5:
            ToggleEdge(record, WIN_EDGE_RIGHT, WIN_EDGE_LEFT);
            break;
        case 6:
            ToggleEdge(record, WIN_EDGE_BOTTOM, WIN_EDGE_TOP);
            break;
        case 7:
            ToggleEdge(record, WIN_EDGE_LEFT, WIN_EDGE_RIGHT);
            break;
        default:
            break;
    }
}

int16_t win_TrackOptionsMenu(WindowMenuState* state, int16_t x, int16_t y) {
    if (state == nullptr)
        return 0;
    // The separator takes number 3 but has no text, so later items shift down by one: item 2 uses
    // text 4622, item 4 uses 4623 and item 7 uses 4626.
    auto text = [](int item) {
        return DOC_Text(static_cast<uint32_t>(WIN_STR_OPTIONS_FIRST + (item < 3 ? item - 1 : item - 2)), "");
    };
    const bool kinds = state->kindItemsEnabled != 0;
    // When the kind cannot be switched, both flags of items 1 and 2 are false, whatever the
    // current kind is.
    std::vector<WindowMenuItem> items = {
        {1, text(1), kinds && state->kindIsFlyout != 0, kinds},
        {2, text(2), kinds && state->kindIsPalette != 0, kinds},
        {0, "", false, true},
        {4, text(4), state->top != 0, true},
        {5, text(5), state->right != 0, true},
        {6, text(6), state->bottom != 0, true},
        {7, text(7), state->left != 0, true},
    };
    const int16_t item = win_WindowServices().TrackMenu(items, state->windowId, x, y);
    // Indexed by item number, with null for 0 and the separator. Item 5 with right at 0 sets right
    // to 1. Only the chosen field changes: unlike ToggleEdge, this does not clear the opposite
    // edge.
    int16_t* fields[8] = {nullptr,     &state->kindIsFlyout, &state->kindIsPalette, nullptr,
                          &state->top, &state->right,        &state->bottom,        &state->left};
    if (item >= 1 && item <= 7 && fields[item] != nullptr)
        *fields[item] = *fields[item] != 0 ? 0 : 1;
    return item;
}
