// The table of open palettes, their windows and the palette set's start-up
// and shut-down (see popup_table.h).
#include "modeling/palettes/popup_table.h"

#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/window/window_geometry.h"
#include "modeling/display/window/window_services.h"
#include "modeling/display/window/window_system.h"
#include "modeling/display/window/window_table.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_click.h"
#include "modeling/palettes/popup_tip.h"
#include "modeling/ports/message_port.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/windows/wintable.h"
#include "modeling/windows/wintablewin.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winwindow.h"

namespace {

std::array<PopUpClass*, POPUP_TABLE_SIZE> gTable{};

// Palette slots of the application state whose tool windows palettes snap to
// (the trackball panel and the Design Explorer).
constexpr int kSnapSlots[] = {12, 16};
// Snapping distance: nearer than this many pixels.
constexpr int kNear = 6;
// The desktop's left and top edges catch within this many pixels, its right
// and bottom edges within fewer than kEdgeCatch.
constexpr int kOriginCatch = 8;
constexpr int kEdgeCatch = 9;
// A palette placed in the tidy row stands this far from the drawing window's
// edges and its neighbours are looked for in steps of this many pixels.
constexpr int kTidyGap = 4;
constexpr int kTidyStep = 8;

// The record's rectangle from its window, as the window reports it now.
void UpdateRecord(TableWindowRecord* record) {
    WinScreenRect rect;
    if (record != nullptr && win_System().GetClientRect(record->Id(), &rect))
        win_StoreWindowRect(record, rect.left, rect.top, rect.right, rect.bottom);
}

bool Near(int a, int b) {
    return std::abs(a - b) < kNear;
}

}  // namespace

PopUpClass* popup_Slot(int slot) {
    if (slot < 0 || slot >= POPUP_TABLE_SIZE)
        return nullptr;
    return gTable[static_cast<std::size_t>(slot)];
}

bool popup_FindById(int16_t id, PopUpClass** out, int* slot) {
    for (int i = 0; i < POPUP_TABLE_SIZE; ++i) {
        PopUpClass* p = gTable[static_cast<std::size_t>(i)];
        if (p != nullptr && p->GetMenuId() == id) {
            if (out != nullptr)
                *out = p;
            if (slot != nullptr)
                *slot = i;
            return true;
        }
    }
    if (out != nullptr)
        *out = nullptr;
    return false;
}

PopUpClass* popup_FindByWindow(int16_t window) {
    for (PopUpClass* p : gTable)
        if (p != nullptr && p->GetWindowId() == window)
            return p;
    return nullptr;
}

int popup_Register(PopUpClass* palette) {
    int free = -1;
    for (int i = 0; i < POPUP_TABLE_SIZE; ++i) {
        PopUpClass* p = gTable[static_cast<std::size_t>(i)];
        if (p == palette)
            return i;
        if (p == nullptr && free < 0)
            free = i;
    }
    if (free >= 0)
        gTable[static_cast<std::size_t>(free)] = palette;
    return free;
}

void popup_Unregister(PopUpClass* palette) {
    for (PopUpClass*& p : gTable)
        if (p == palette) {
            p = nullptr;
            return;
        }
}

// ---- PopUpClass: its window ----

int16_t PopUpClass::Open(int16_t selection) {
    if (kind_ == POPUP_STRS) {
        columns_ = 1;
        rows_ = GetNumItems();
        buttonWidth_ = 130;
        buttonHeight_ = 16;
    }
    if (columns_ != -1 && rows_ != -1 && columns_ * rows_ != GetNumItems())
        popup_Report("nr * nc == numopt", __LINE__);
    const int16_t width = GetWidth();
    const int16_t height = GetHeight();
    int16_t id = 0;
    if (win_CreateWindow(x_, y_, static_cast<int16_t>(x_ + width), static_cast<int16_t>(y_ + height),
                         orientation_, this, &id) == 0)
        return 0;
    windowId_ = id;
    selection_ = selection;
    if (!title_.empty())
        win_SetWindowTitle(id, title_.c_str());
    TableWindowRecord* record = nullptr;
    if (win_FindWindow(id, &record))
        record->handlerValue = id;
    if (popup_Register(this) < 0) {
        message_Port().MessageBox(1, "Popup Array FULL!", "Internal Error");
        // The window would stay on the screen with nothing to answer for it.
        Close();
        return 0;
    }
    return 1;
}

void PopUpClass::Close() {
    TableWindowRecord* record = nullptr;
    const bool found = windowId_ != 0 && win_FindWindow(windowId_, &record);
    if (found)
        win_RemoveWindow(windowId_);
    windowId_ = 0;
    popup_Unregister(this);
    if (found && record->owner == this)
        delete record;
}

void PopUpClass::Reopen() {
    Close();
    Open(0);
    TableWindowRecord* record = nullptr;
    if (win_FindWindow(windowId_, &record))
        UpdateRecord(record);
    else
        popup_Report("0!=pWndClass", __LINE__);
    Draw(2, -1, -1);
}

void PopUpClass::SetOrientation(int16_t orientation) {
    if ((orientation != POPUP_HORIZONTAL && orientation != POPUP_VERTICAL) || orientation == orientation_)
        return;
    std::array<int16_t, 4> saved{0, 0, 0, 0};
    TableWindowRecord* record = nullptr;
    if (win_FindWindow(windowId_, &record)) {
        WinScreenRect rect;
        win_GetScreenRect(windowId_, &rect);
        const int dx = std::abs(rect.left - x_);
        const int dy = std::abs(rect.top - y_);
        saved = record->collapseEdges;
        x_ = static_cast<int16_t>(x_ - (dx - dy));
        y_ = static_cast<int16_t>(y_ + (dx - dy));
    } else {
        popup_Report("false", __LINE__);
    }
    orientation_ = orientation;
    std::swap(columns_, rows_);
    Close();
    Open(selection_);
    if (win_FindWindow(windowId_, &record)) {
        if (orientation == POPUP_VERTICAL)
            record->collapseEdges = {saved[3], saved[2], saved[0], saved[1]};
        else
            record->collapseEdges = {saved[2], saved[3], saved[1], saved[0]};
        UpdateRecord(record);
    }
    Draw(2, -1, -1);
}

void PopUpClass::NotifyOption() {
    if (optionCallback)
        optionCallback(this);
}

void PopUpClass::SetShown(bool shown) {
    SetShownFlag(shown);
}

void PopUpClass::Open(int16_t x, int16_t y) {
    SetShownFlag(true);
    Draw(2, x, y);
}

// ---- operations on open palettes ----

namespace {

bool Overlap(const WinScreenRect& a, const WinScreenRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

WinScreenRect OuterRect(HWND window) {
    RECT r{0, 0, 0, 0};
    GetWindowRect(window, &r);
    return {static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right),
            static_cast<int16_t>(r.bottom)};
}

// What a palette or tool window shown for the first time must keep clear
// of: the other palettes and (when asked) modeless tool windows on the
// screen, and the current drawing window's title bar (where the user reads
// the document's name and grabs the window).
std::vector<WinScreenRect> Obstacles(HWND self, bool toolWindows) {
    std::vector<WinScreenRect> out;
    for (PopUpClass* p : gTable) {
        if (p == nullptr || !p->IsShown() || !win_WindowExists(p->GetWindowId()) ||
            win_TableWindow(p->GetWindowId()) == self)
            continue;
        WinScreenRect r;
        win_GetScreenRect(p->GetWindowId(), &r);
        out.push_back(r);
    }
    for (int32_t i = 0; toolWindows && i < gDialogList.GetCount(); ++i) {
        kelDialog* d = gDialogList.GetAt(i);
        if (d == nullptr || d->IsModal() || d->GetHwnd() == self || d->GetHwnd() == nullptr ||
            d->GetParent() != nullptr || !IsWindowVisible(d->GetHwnd()))
            continue;
        out.push_back(OuterRect(d->GetHwnd()));
    }
    if (globals == nullptr)
        return out;
    for (int slot : kSnapSlots) {
        const int16_t id = globals->GetPaletteId(slot);
        if (!globals->IsPaletteShown(slot) || !win_WindowExists(id) || win_TableWindow(id) == self)
            continue;
        WinScreenRect r;
        win_GetScreenRect(id, &r);
        out.push_back(r);
    }
    const int16_t drawing = globals->CurDrawWindow;
    if (drawing >= 0 && win_WindowExists(drawing)) {
        WinScreenRect outer;
        win_GetScreenRect(drawing, &outer);
        int16_t clientTop = outer.top;
        win_GetWindowRect(drawing, nullptr, &clientTop, nullptr, nullptr);
        if (clientTop > outer.top)
            out.push_back({outer.left, outer.top, outer.right, clientTop});
    }
    return out;
}

// A palette shown for the first time stays where it was built when that
// place is clear; otherwise it takes the first clear place down the strip
// beside the drawing window's left side (where the Tools palette is docked),
// and when it is too wide for that strip or the strip is full, the first
// clear place of a row along the top of the drawing window, left to right,
// the rows going down. A tool
// window takes the first clear place of a column down the drawing window's
// right side, the columns going left: the property windows gather at the
// right, out of the middle of the drawing, as the palettes do at the left.
// True with the new outer corner when the window moves.
enum class Gather { Left, Right };

bool ClearPlace(HWND window, Gather gather, int* x, int* y) {
    if (globals == nullptr || window == nullptr)
        return false;
    const WinScreenRect outer = OuterRect(window);
    std::vector<WinScreenRect> obstacles = Obstacles(window, true);
    auto clearAt = [&](int left, int top) {
        const WinScreenRect r{static_cast<int16_t>(left), static_cast<int16_t>(top),
                              static_cast<int16_t>(left + outer.right - outer.left),
                              static_cast<int16_t>(top + outer.bottom - outer.top)};
        for (const WinScreenRect& o : obstacles)
            if (Overlap(r, o))
                return false;
        return true;
    };
    if (gather == Gather::Left && clearAt(outer.left, outer.top))
        return false;
    const int16_t drawing = globals->CurDrawWindow;
    if (drawing < 0 || !win_WindowExists(drawing))
        return false;
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    win_GetWindowRect(drawing, &left, &top, &right, &bottom);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    auto found = [&](int cx, int cy) {
        if (!clearAt(cx, cy))
            return false;
        *x = cx;
        *y = cy;
        return true;
    };
    if (gather == Gather::Left) {
        // Beside the drawing first, docked down the strip left of the drawing window under
        // the palettes already there (the Tools palette), when the palette is narrow
        // enough for it: there it covers none of the drawing.
        int16_t deskLeft = 0, deskTop = 0, deskRight = 0, deskBottom = 0, ok = 0;
        win_GetDesktopRect(&deskLeft, &deskTop, &deskRight, &deskBottom, &ok, true);
        const int16_t drawingOuterLeft = OuterRect(win_TableWindow(drawing)).left;
        const int beside = drawingOuterLeft - width;
        if (beside >= deskLeft - 2)
            for (int cy = top + kTidyGap; cy + height <= bottom; cy += kTidyStep)
                if (found(beside, cy))
                    return true;
        for (int cy = top + kTidyGap; cy + height <= bottom; cy += kTidyStep)
            for (int cx = left + kTidyGap; cx + width <= right; cx += kTidyStep)
                if (found(cx, cy))
                    return true;
        return false;
    }
    auto column = [&] {
        for (int cx = right - kTidyGap - width; cx >= left; cx -= kTidyStep)
            for (int cy = top + kTidyGap; cy + height <= bottom; cy += kTidyStep)
                if (found(cx, cy))
                    return true;
        return false;
    };
    if (column())
        return true;
    // A screen full of tool windows: this one may lie over them, never over
    // a palette or the title bar.
    obstacles = Obstacles(window, false);
    return column();
}

void TidyFirstPlace(PopUpClass& palette) {
    const int16_t window = palette.GetWindowId();
    if (!win_WindowExists(window))
        return;
    int x = 0, y = 0;
    if (!ClearPlace(win_TableWindow(window), Gather::Left, &x, &y))
        return;
    // The client corner goes where the outer corner's offset puts it.
    WinScreenRect outer;
    win_GetScreenRect(window, &outer);
    int16_t clientLeft = outer.left, clientTop = outer.top;
    win_GetWindowRect(window, &clientLeft, &clientTop, nullptr, nullptr);
    palette.Draw(2, static_cast<int16_t>(x + clientLeft - outer.left),
                 static_cast<int16_t>(y + clientTop - outer.top));
}

}  // namespace

void popup_PlaceToolWindow(kelDialog* dialog) {
    int x = 0, y = 0;
    if (dialog != nullptr && ClearPlace(dialog->GetHwnd(), Gather::Right, &x, &y))
        dialog->Move(kelPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)}, 0);
}

int16_t popup_ManageWindows(int16_t id, int16_t x, int16_t y, int16_t operation) {
    switch (operation) {
        case POPUP_OP_CLOSE: {
            PopUpClass* p = nullptr;
            if (!popup_FindById(id, &p))
                return 0;
            win_ActivateWindow(p->GetWindowId(), 4);
            p->SetShownFlag(false);
            p->SetHighlighted(false);
            return p->closeCallback ? p->closeCallback(p) : 0;
        }
        case POPUP_OP_DRAW:
        case POPUP_OP_SHOW: {
            PopUpClass* p = nullptr;
            if (!popup_FindById(id, &p))
                return 0;
            p->SetShownFlag(true);
            p->Draw(operation == POPUP_OP_SHOW ? 2 : 0, x, y);
            return 0;
        }
        case POPUP_OP_HIDE:
        case POPUP_OP_TEMP_HIDE:
            for (PopUpClass* p : gTable) {
                if (p == nullptr || (id != -1 && p->GetMenuId() != id))
                    continue;
                win_ActivateWindow(p->GetWindowId(), 4);
                if (operation == POPUP_OP_HIDE)
                    p->SetShownFlag(false);
            }
            return 0;
        case POPUP_OP_HIDE_WINDOW:
            if (PopUpClass* p = popup_FindByWindow(id)) {
                p->SetShownFlag(false);
                p->SetHighlighted(false);
                win_ActivateWindow(p->GetWindowId(), 4);
            }
            return 0;
        case POPUP_OP_RESTORE:
            for (PopUpClass* p : gTable)
                if (p != nullptr && p->IsShown())
                    p->Draw(2, -1, -1);
            popup_HighlightCurrentTool();
            return 0;
        case POPUP_OP_MARK_SHOWN:
            if (PopUpClass* p = popup_FindByWindow(id))
                p->SetShownFlag(true);
            return 0;
        case POPUP_OP_SHOW_WINDOW:
            if (PopUpClass* p = popup_FindByWindow(id)) {
                const bool first = !p->WasEverShown();
                p->SetShownFlag(true);
                p->Draw(2, -1, -1);
                if (first)
                    TidyFirstPlace(*p);
            }
            return 0;
        default:
            return 0;
    }
}

void popup_HighlightCurrentTool() {
    if (globals == nullptr)
        return;
    PopUpClass* p = nullptr;
    if (popup_FindById(globals->CurrentTool, &p))
        p->RedrawItem(3, 1, p->GetSelection());
}

void popup_SnapWindow(int16_t window, int16_t* x, int16_t* y, int16_t width, int16_t height) {
    if (x == nullptr || y == nullptr)
        return;
    int px = *x;
    int py = *y;
    auto snapTo = [&](const WinScreenRect& c) {
        const bool vertical = c.bottom + kNear >= py && py + height >= c.top - kNear;
        const bool horizontal = c.right + kNear >= px && px + width >= c.left - kNear;
        if (Near(px, c.right) && vertical)
            px = c.right;
        if (Near(py, c.bottom)) {
            if (horizontal)
                py = c.bottom;
        } else if (Near(py + height, c.bottom) && horizontal) {
            py = c.bottom - height;
        }
        if (Near(px, c.left)) {
            if (vertical)
                px = c.left;
        } else if (Near(px + width, c.left) && vertical) {
            px = c.left - width;
        }
        if (Near(py, c.top)) {
            if (horizontal)
                py = c.top;
        } else if (Near(py + height, c.top) && horizontal) {
            py = c.top - height;
        }
    };
    for (PopUpClass* p : gTable) {
        if (p == nullptr || !p->IsShown() || p->GetWindowId() == window ||
            !win_WindowExists(p->GetWindowId()))
            continue;
        WinScreenRect rect;
        win_GetScreenRect(p->GetWindowId(), &rect);
        snapTo(rect);
    }
    if (globals != nullptr)
        for (int slot : kSnapSlots) {
            const int16_t id = globals->GetPaletteId(slot);
            if (!globals->IsPaletteShown(slot) || id == window || !win_WindowExists(id))
                continue;
            WinScreenRect rect;
            win_GetScreenRect(id, &rect);
            snapTo(rect);
        }
    if (px >= -kOriginCatch && px <= kOriginCatch)
        px = 0;
    if (py >= -kOriginCatch && py <= kOriginCatch)
        py = 0;
    int16_t left = 0, top = 0, right = 0, bottom = 0, ok = 0;
    win_GetDesktopRect(&left, &top, &right, &bottom, &ok, true);
    if (std::abs(right - (px + width)) < kEdgeCatch)
        px = right - width;
    if (std::abs(bottom - (py + height)) < kEdgeCatch)
        py = bottom - height;
    *x = static_cast<int16_t>(px);
    *y = static_cast<int16_t>(py);
}

void popup_BuildAll() {
    tip_CreateTimer();
    for (int step = PALETTE_STEP_SELECT_FLYOUT; step <= PALETTE_STEP_CONSTRAINTS; ++step)
        palette_RunBuilder(static_cast<PaletteBuildStep>(step));
}

void popup_DeleteAll() {
    tip_DeleteTimer();
    for (PopUpClass*& slot : gTable) {
        PopUpClass* p = slot;
        slot = nullptr;
        delete p;
    }
    popup_ReleaseFlyoutWindow();
    palette_RunRelease(PALETTE_STEP_LIGHT);
    palette_RunRelease(PALETTE_STEP_TEXT_FLYOUT);
    palette_RunRelease(PALETTE_STEP_DIMEN_FLYOUT);
}
