// Presses on palettes, flyouts and the current tool (see popup_click.h).
#include "modeling/palettes/popup_click.h"

#include <cstdlib>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/display/window/window_geometry.h"
#include "modeling/display/window/window_table.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/palettes/popup_tip.h"
#include "modeling/shell/app_state.h"
#include "modeling/ui/controls/control_services.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_track.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintablewin.h"

// Turns a press on a palette window into a selection, a current tool, a changed line value or an
// open flyout. HandleClick hit-tests the press, popup_ChooseItem and popup_ActivateListItem apply
// it, and an item with a flyout goes on through popup_WaitForFlyout and popup_OpenFlyout to
// TrackFlyout, which calls HandleClick again for the items the pointer reaches. The current tool
// is kept in globals as a palette id plus an item index, and gLeaveTool says that the running tool
// is to end. Flyouts borrow one shared window, so a palette's windowId_ changes during tracking
// and has to be put back afterwards.
int16_t gFlyoutWindow = POPUP_NO_FLYOUT_WINDOW;
// TrackFlyout raises this around its nested HandleClick calls. While it is set, such a call opens
// no further flyout and popup_SelectFlyoutInParent leaves the parent and the current tool as they
// are.
int16_t gFlyoutTracking = 0;
// One level of memory for popup_SetCurrentTool: a second switch overwrites the pair saved by the
// first.
int16_t gSavedTool = 0;
int16_t gSavedSubTool = 0;

namespace {

// A press that chose a tool spent a pending Escape request.
bool gEscapeSpentByPress = false;

// The kind of a shared flyout window: a popup without caption.
constexpr int16_t kFlyoutWindowKind = 4;
// The fixed click the Display page forwards.
constexpr int16_t kForwardWindow = 40;
constexpr int16_t kForwardCode = 8;
constexpr int16_t kForwardX = 256;
constexpr int16_t kForwardY = 14;
// Value lines take numbers within these limits.
constexpr double kValueLow = -100000.0;
constexpr double kValueHigh = 100000.0;
// The tear-off outline is this much wider than the flyout.
constexpr int16_t kTearOffSlack = 10;

void PortToDrawingWindow() {
    if (globals != nullptr)
        win2d_SetPort(globals->CurDrawWindow);
}

bool Held() {
    return win_EventState().ButtonState == 1;
}

// The text is copied before the string is released, so the result does not depend on the string
// table; a null string becomes an empty one.
std::string Text(uint32_t id) {
    const char* text = IString_GetString(id);
    std::string copy = text != nullptr ? text : "";
    IString_ReleaseString(id);
    return copy;
}

struct Event {
    int16_t x = 0;
    int16_t y = 0;
    uint8_t key = 0;
    int16_t buttons = 0;
    int16_t window = -1;
    bool any = false;  // the getter reported an event (not an empty pass)
};

Event NextEvent(int16_t mode) {
    Event e;
    win_GetNextEvent(&e.x, &e.y, &e.key, &e.buttons, &e.window, mode);
    // EventReady 0 is what counts as an event here. Without globals each pass counts as one.
    e.any = globals == nullptr || globals->EventReady == 0;
    return e;
}

}  // namespace

// Only shown palettes are considered and the first match in slot order takes the press. The
// selection is dropped; the answer is HandleClick's result, or 0 when no palette has the window.
int16_t popup_HandleClickInWindow(int16_t window, int16_t x, int16_t y) {
    for (int slot = 0; slot < POPUP_TABLE_SIZE; ++slot) {
        PopUpClass* p = popup_Slot(slot);
        if (p != nullptr && p->GetWindowId() == window && p->IsShown()) {
            int16_t selection = 0;
            return p->HandleClick(&selection, x, y);
        }
    }
    return 0;
}

int16_t popup_ForwardFixedClick(int16_t window, int16_t code) {
    if (window != kForwardWindow || code != kForwardCode)
        return 0;
    return popup_HandleClickInWindow(kForwardWindow, kForwardX, kForwardY);
}

int16_t PopUpClass::HandleClick(int16_t* selection, int16_t x, int16_t y) {
    tip_Hide(1);
    const int16_t width = GetWidth();
    win_ActivateWindow(windowId_, 0);
    int16_t result = 0;
    // A press is ignored while a tool is still being asked to leave. x has to lie strictly between
    // 0 and the width; y is left to HitTest.
    if (gLeaveTool == 0 && x > 0 && x < width) {
        pressX_ = x;
        pressY_ = y;
        int16_t item = -1;
        // The fill-pattern palette is hit-tested as a free grid although it stands as a vertical
        // one. The field is written directly because SetOrientation would put the palette in a new
        // window.
        if (menuId_ == POPUP_ID_FILL_PATTERN) {
            orientation_ = POPUP_FREE_GRID;
            item = HitTest(x, y);
            orientation_ = POPUP_VERTICAL;
        } else {
            item = HitTest(x, y);
        }
        // A greyed button takes the press and nothing else: the tool keeps running.
        if (item >= 0 && item < GetNumItems() && !items_[static_cast<std::size_t>(item)].enabled) {
            if (selection != nullptr)
                *selection = selection_;
            PortToDrawingWindow();
            return 0;
        }
        // Set before popup_ChooseItem, because popup_ClearHighlights redraws only palettes marked
        // as highlighted; otherwise the old selection would stay drawn as chosen.
        highlighted_ = 1;
        if (item >= 0 && item < GetNumItems()) {
            popup_ChooseItem(this, item);
            int16_t handled = 0;
            popup_ActivateListItem(this, item, &handled);
            result = handled;
            // A press made by flyout tracking stops here, so one flyout never opens another while
            // the pointer moves over it.
            if (gFlyoutTracking == 0) {
                int16_t x0 = 0;
                int16_t y0 = 0;
                if (orientation_ == POPUP_VERTICAL) {
                    y0 = static_cast<int16_t>(item * buttonHeight_);
                } else {
                    // TrackFlyout adds the flyout's own button width to x0, hence the item - 1.
                    // With 30 pixel cells in both palettes, item 2 gives x0 = 30, and 30 + 30 = 60
                    // is that item's left edge, so the flyout hangs right below it.
                    x0 = static_cast<int16_t>((item - 1) * buttonWidth_);
                    y0 = buttonHeight_;
                }
                const int16_t flyoutId = items_[static_cast<std::size_t>(item)].flyoutId;
                // -1 is no flyout, and an id such as -300 opens at once. An id such as 300 opens
                // only when the wait ends with the button still down, whichever of its nonzero
                // answers it gives.
                const bool open =
                    flyoutId < -2 ||
                    (flyoutId != -1 &&
                     popup_WaitForFlyout(windowId_, static_cast<int16_t>(x0 + buttonWidth_)) != 0);
                if (open) {
                    win_ActivateWindow(windowId_, 0);
                    popup_OpenFlyout(orientation_, windowId_, flyoutId, x0, y0);
                    // Choosing in a flyout that is a tool palette clears the highlights of all
                    // open palettes, this one included, so the pressed item is highlighted again.
                    RedrawItem(3, 1, selection_);
                }
            }
        }
        // This also holds for a press that hit no item: pressing an empty cell of a tool palette
        // still ends the running tool. Only the Escape handling below needs a real item.
        if (toolPalette_ != 0) {
            gLeaveTool = 1;
            // The press chose what runs next. An Escape typed before it has
            // been served by the tool it reached; left pending, the dispatcher
            // would take it at the next tool's start as a request to go back
            // to the selection tool, and the user's choice would be lost. What
            // is left of it, clearing the selection, the chosen tool's start
            // still does.
            if (item >= 0 && item < GetNumItems() && globals != nullptr && globals->EscapePressed() != 0) {
                globals->EscapePressed() = 0;
                gEscapeSpentByPress = true;
            }
        }
        // Called after the selection and the current tool are settled, so the callback sees the
        // new state. It runs for a press on an empty cell too.
        if (highlightCallback)
            highlightCallback(this, 1);
    }
    if (selection != nullptr)
        *selection = selection_;
    tip_Hide(1);
    PortToDrawingWindow();
    return result;
}

// Reading the flag clears it, so one press is reported to one caller only.
bool popup_TakeEscapeSpentByPress() {
    const bool spent = gEscapeSpentByPress;
    gEscapeSpentByPress = false;
    return spent;
}

void popup_ChooseItem(PopUpClass* palette, int16_t item) {
    if (palette == nullptr)
        return;
    // Pressing the line that is already the current tool changes no selection. HandleClick still
    // calls popup_ActivateListItem afterwards, so a toggle flips on each such press.
    if (palette->GetKind() == POPUP_STRS && palette->GetSelection() == item && globals != nullptr &&
        palette->GetMenuId() == globals->CurrentTool)
        return;
    // For a palette hung under another, the current tool is the parent and the item that opens
    // this flyout. Selecting in the parent clears all highlights, so this palette's own item must
    // be redrawn after that call, not before.
    if (palette->GetParentId() != -1) {
        popup_ClearHighlights(palette);
        palette->SetSelection(item);
        popup_SelectFlyoutInParent(palette->GetParentId(), palette->GetMenuId());
        palette->RedrawItem(3, 1, palette->GetSelection());
        return;
    }
    // On the view-tools palette only the first four items are tools.
    const bool takesTool = !(palette->GetMenuId() == POPUP_ID_VIEW_TOOLS && item > 3);
    // On the view-tools palette, item 5 is selected and drawn highlighted, but the running tool's
    // highlight and the current tool stay; item 3 replaces both.
    if (takesTool)
        popup_ClearHighlights(palette);
    palette->SetSelection(item);
    palette->RedrawItem(3, 1, palette->GetSelection());
    if (takesTool && globals != nullptr) {
        globals->CurrentTool = palette->GetMenuId();
        globals->CurrentSubTool = palette->GetSelection();
    }
}

// Answers the palette's kind for anything but a text list, and the line type for a text line.
// *handled becomes 0 only for the undrawn kind, and that is what HandleClick returns to its
// caller.
int16_t popup_ActivateListItem(PopUpClass* palette, int16_t item, int16_t* handled) {
    if (palette == nullptr)
        return 0;
    if (palette->GetKind() != POPUP_STRS) {
        if (handled != nullptr)
            *handled = palette->GetKind() != POPUP_UNDRAWN ? 1 : 0;
        return static_cast<int16_t>(palette->GetKind());
    }
    if (handled != nullptr)
        *handled = 1;
    if (item < 0 || item >= palette->GetNumItems())
        return 0;
    const int16_t type = palette->GetPicture(item);
    // The sign is ignored for value lines only: -3 prompts like 3, while a toggle has to be
    // exactly 2. The type is returned with its sign.
    if (std::abs(type) == POPUP_LINE_VALUE) {
        double value = palette->GetValue(item);
        // The prompt starts from the present value; an answer of 0 leaves the line unchanged.
        if (input_PromptValue(Text(POPUP_TEXT_VALUE_PROMPT).c_str(), kValueLow, kValueHigh, &value) != 0) {
            palette->SetValue(item, value);
            // The line shows its new value at once.
            palette->RedrawItem(3, 1, item);
        }
    } else if (type == POPUP_LINE_TOGGLE) {
        const double value = palette->GetValue(item);
        // Only exact 0 and 1 flip. A toggle holding another number, say 0.5, keeps it.
        if (value == 1.0)
            palette->SetValue(item, 0.0);
        else if (value == 0.0)
            palette->SetValue(item, 1.0);
        palette->Draw(0, -1, -1);
        // After a toggle the answer is the type of the selected line, which is the pressed one
        // when popup_ChooseItem ran first. With no valid selection it is the toggle type.
        item = palette->GetSelection();
        if (item < 0 || item >= palette->GetNumItems())
            return type;
        return palette->GetPicture(item);
    }
    return type;
}

// Makes the parent's item for this flyout the current tool and selects it. Nothing happens when
// the parent is not open or no item of it leads to the flyout.
void popup_SelectFlyoutInParent(int16_t parentId, int16_t flyoutId) {
    if (gFlyoutTracking != 0)
        return;
    PopUpClass* parent = nullptr;
    if (!popup_FindById(parentId, &parent))
        return;
    const int16_t item = popup_FindItemByFlyout(parentId, flyoutId);
    if (item < 0)
        return;
    if (globals != nullptr) {
        globals->CurrentTool = parentId;
        globals->CurrentSubTool = item;
    }
    parent->SelectItem(item, 0);
}

// Null or a tool palette clears every open palette that has a selection, since one tool runs at a
// time; another palette clears only itself. Hidden palettes lose the flag without being redrawn
// and without their callback.
void popup_ClearHighlights(PopUpClass* palette) {
    const bool all = palette == nullptr || palette->IsToolPalette();
    for (int slot = 0; slot < POPUP_TABLE_SIZE; ++slot) {
        PopUpClass* r = popup_Slot(slot);
        if (r == nullptr || r->GetSelection() == -1 || !(all || r == palette))
            continue;
        if (r->IsShown() && r->IsHighlighted()) {
            r->RedrawItem(3, 0, r->GetSelection());
            if (r->highlightCallback)
                r->highlightCallback(r, 0);
        }
        r->SetHighlighted(false);
    }
}

// The old item is drawn plain while selection_ still names it, then the new one is drawn
// highlighted. Item -1 leaves the palette without a selection. The current tool is not touched;
// callers set it themselves.
void PopUpClass::SelectItem(int16_t item, int16_t value) {
    popup_ClearHighlights(nullptr);
    RedrawItem(3, 0, selection_);
    selectionValue_ = value;
    SetSelection(item);
    if (item != -1)
        RedrawItem(3, 1, item);
}

void popup_SelectById(int16_t id, int16_t item) {
    PopUpClass* p = nullptr;
    if (!popup_FindById(id, &p)) {
        PortToDrawingWindow();
        return;
    }
    popup_ClearHighlights(nullptr);
    p->RedrawItem(3, 0, p->GetSelection());
    p->SelectItem(item, 0);
    p->RedrawItem(3, 1, p->GetSelection());
}

// Changes the selection of the flyout under an item without opening it, and leaves the current
// tool alone. The sign of a flyout id only tells how it opens, so -300 and 300 both lead to
// palette 300.
void popup_SelectInFlyout(int16_t id, int16_t item, int16_t selection) {
    PopUpClass* p = nullptr;
    if (!popup_FindById(id, &p))
        return;
    if (!(item < p->GetNumItems())) {
        popup_Report("i_id<GetNumItems()", __LINE__);
        return;
    }
    const int16_t flyoutId = p->GetFlyout(item);
    PopUpClass* flyout = nullptr;
    if (flyoutId == -1 || !popup_FindById(static_cast<int16_t>(std::abs(flyoutId)), &flyout))
        return;
    flyout->RedrawItem(3, 0, flyout->GetSelection());
    flyout->SetSelection(selection);
    flyout->RedrawItem(3, 1, selection);
}

// The first item that matches wins; -1 stands for no match as well as for a palette that is not
// open.
int16_t popup_FindItemByFlyout(int16_t id, int16_t flyoutId) {
    PopUpClass* p = nullptr;
    if (!popup_FindById(id, &p))
        return -1;
    for (int16_t i = 0; i < p->GetNumItems(); ++i) {
        const int16_t f = p->GetFlyout(i);
        // An item without a flyout (-1) never stands for flyout 1.
        if (f != -1 && std::abs(f) == flyoutId)
            return i;
    }
    return -1;
}

void popup_ShowCurrentFlyout() {
    if (globals == nullptr)
        return;
    PopUpClass* p = nullptr;
    if (!popup_FindById(globals->CurrentTool, &p) || p->GetSelection() < 0 ||
        p->GetSelection() >= p->GetNumItems())
        return;
    const int16_t flyoutId = p->GetFlyout(p->GetSelection());
    if (flyoutId == -1)
        return;
    const auto id = static_cast<int16_t>(std::abs(flyoutId));
    PopUpClass* flyout = nullptr;
    if (!popup_FindById(id, &flyout))
        return;
    flyout->SetHighlighted(true);
    popup_ManageWindows(id, -1, -1, POPUP_OP_SHOW);
}

void popup_SetCurrentTool(int16_t tool, int16_t item) {
    if (globals == nullptr)
        return;
    // With tool 100, item 5 running, a call with (115, 2) saves (100, 5) and switches; a later (0,
    // 0) brings (100, 5) back. The pair (0, 0) is therefore never set as a tool itself.
    if (tool != 0 || item != 0) {
        gSavedTool = globals->CurrentTool;
        gSavedSubTool = globals->CurrentSubTool;
        globals->CurrentTool = tool;
        globals->CurrentSubTool = item;
    } else {
        globals->CurrentTool = gSavedTool;
        globals->CurrentSubTool = gSavedSubTool;
    }
    app_LeaveTool();
    popup_SelectById(globals->CurrentTool, globals->CurrentSubTool);
}

int16_t popup_WindowEventHook(int32_t value) {
    TableWindowRecord* record = nullptr;
    if (!win_FindWindow(static_cast<int16_t>(value), &record))
        return 0;
    // A window may belong to another kind of owner or, like the shared flyout window between uses,
    // to none. The cast gives null in both cases and the event is not taken.
    auto* palette = dynamic_cast<PopUpClass*>(record->owner);
    if (palette == nullptr)
        return 0;
    palette->SetSelectionValue(1);
    if (palette->highlightCallback)
        palette->highlightCallback(palette, 1);
    return 1;
}

void PopUpClass::ContinueToolLoop() {
    // A quit or a pending window request leaves gLeaveTool set, so the loop ends even if the same
    // palette is still current.
    if (gLeaveTool == 0 || gQuit != 0 || globals == nullptr || globals->WindowRequest > 0)
        return;
    if (parentId_ == -1) {
        if (globals->CurrentTool == menuId_)
            gLeaveTool = 0;
        return;
    }
    if (globals->CurrentTool != parentId_)
        return;
    PopUpClass* parent = nullptr;
    if (!popup_FindById(parentId_, &parent))
        return;
    const int16_t chosen = parent->GetSelection();
    if (chosen == menuId_ && chosen >= 0 && chosen < parent->GetNumItems() && parent->GetFlyout(chosen) != 0)
        gLeaveTool = 0;
}

// ---- flyouts ----

int16_t popup_WaitForFlyout(int16_t window, int16_t xLimit) {
    // Answers 0 when the button came up in time, 1 after a long enough hold, 2 when the pointer
    // entered another window and 3 when it passed xLimit.
    const int64_t start = win_GetTicks();
    while (Held()) {
        const Event e = NextEvent(WIN_IDLE);
        // The time is checked before empty passes are skipped, so holding the pointer still opens
        // the flyout too.
        if (win_GetTicks() - start > POPUP_HOLD_TICKS)
            return 1;
        if (!e.any)
            continue;
        // Window -1 is no window and does not count as leaving the palette.
        if (e.window != -1 && e.window != window)
            return 2;
        if (e.x > xLimit)
            return 3;
    }
    return 0;
}

void popup_OpenFlyout(int16_t orientation, int16_t window, int16_t flyoutId, int16_t x0, int16_t y0) {
    PopUpClass* flyout = nullptr;
    if (popup_FindById(static_cast<int16_t>(std::abs(flyoutId)), &flyout))
        flyout->TrackFlyout(orientation, window, flyoutId, x0, y0);
}

// Takes a point in the parent's client coordinates and answers the shared window's id, or -1 when
// the window could not be created.
int16_t popup_PlaceFlyoutWindow(int16_t parentWindow, int16_t x, int16_t y, int16_t width, int16_t height) {
    win_ClientToScreen(parentWindow, &x, &y);
    int16_t left = 0, top = 0, right = 0, bottom = 0, ok = 0;
    win_GetDesktopRect(&left, &top, &right, &bottom, &ok, true);
    // Keeps the flyout on the desktop. With a right edge of 1920 and a width of 100, x = 1850
    // becomes 1818; with a bottom edge of 1080 and a height of 200, y = 950 becomes 880.
    if (x + width > right)
        x = static_cast<int16_t>(right - width - 2);
    if (y + height > bottom)
        y = static_cast<int16_t>(bottom - height);
    TableWindowRecord* record = nullptr;
    if (gFlyoutWindow != POPUP_NO_FLYOUT_WINDOW && !win_FindWindow(gFlyoutWindow, &record))
        gFlyoutWindow = POPUP_NO_FLYOUT_WINDOW;  // the window went with the table
    if (gFlyoutWindow == POPUP_NO_FLYOUT_WINDOW) {
        int16_t id = 0;
        if (win_CreateWindow(x, y, static_cast<int16_t>(x + width), static_cast<int16_t>(y + height),
                             kFlyoutWindowKind, nullptr, &id) == 0)
            return -1;
        gFlyoutWindow = id;
        if (win_FindWindow(id, &record))
            record->handlerValue = id;
    } else {
        win_MoveWindow(gFlyoutWindow, x, y, false);
        win_SizeWindow(gFlyoutWindow, width, height);
    }
    return gFlyoutWindow;
}

// Removing the window does not end the record's life here: the record is deleted after the
// removal, so it must be looked up first. The two globals are reset even when the window is
// already gone.
void popup_ReleaseFlyoutWindow() {
    TableWindowRecord* record = nullptr;
    if (gFlyoutWindow != POPUP_NO_FLYOUT_WINDOW && win_FindWindow(gFlyoutWindow, &record)) {
        win_RemoveWindow(gFlyoutWindow);
        delete record;
    }
    gFlyoutWindow = POPUP_NO_FLYOUT_WINDOW;
    gFlyoutTracking = 0;
}

void PopUpClass::TrackFlyout(int16_t /*orientation*/, int16_t parentWindow, int16_t flyoutId, int16_t x0,
                             int16_t y0) {
    tip_Hide(1);
    const int16_t width = GetWidth();
    const int16_t height = GetHeight();
    const int16_t shared =
        popup_PlaceFlyoutWindow(parentWindow, static_cast<int16_t>(x0 + buttonWidth_), y0, width, height);
    TableWindowRecord* sharedRecord = nullptr;
    if (shared < 0 || !win_FindWindow(shared, &sharedRecord))
        return;
    // The palette is lent the shared window for the length of the tracking: the record's owner and
    // windowId_ have to agree before Draw or HandleClick runs, since HandleClick activates
    // windowId_. Every way out of the loop below puts both back.
    sharedRecord->owner = this;
    const int16_t ownWindow = windowId_;
    const bool wasShown = shown_ != 0;
    windowId_ = shared;
    win_ActivateWindow(shared, 2);
    SetShownFlag(true);
    // The tear-off limit is the flyout's width measured from the drawing window's client corner: a
    // corner at screen x 100 and a width of 90 give 190. Only the x value is compared.
    int16_t thresholdX = width;
    int16_t thresholdY = height;
    if (globals != nullptr)
        win_ClientToScreen(globals->CurDrawWindow, &thresholdX, &thresholdY);
    // Kept because the items the pointer crosses on its way out change selection_, and tearing the
    // flyout off must not count as choosing them.
    const int16_t keptSelection = selection_;
    // The shared window still holds the pictures of the flyout shown in it
    // last: this flyout's own are drawn before the first event is read, live
    // or played back alike, not only item by item as the pointer reaches them.
    Draw(0, -1, -1);

    bool tornOff = false;
    // The item the tracking chose last, none at first. Each item the pointer
    // reaches inside the flyout is chosen once, also the one that already is
    // the flyout's selection (it shows highlighted then, with its tooltip); a
    // point beside the flyout (the pointer still on the parent's item) chooses
    // nothing.
    int16_t tracked = -1;
    while (Held() && !tornOff) {
        const Event e = NextEvent(WIN_WAIT);
        if (!e.any)
            continue;
        // The event that brings the button up still carries where it came
        // up: over the flyout it chooses that button, also when the motion
        // there was never read before the release (a busy machine).
        const bool released = !Held();
        // Letting go outside the flyout ends the tracking; the item chosen last stays selected.
        if (released && e.window != shared)
            break;
        if (e.window == shared) {
            // HandleClick on a tool palette sets this flag and ignores presses while it is set, so
            // without the reset only the first item reached would respond.
            gLeaveTool = 0;
            // HitTest answers the current selection for a point right of or below the palette, so
            // such points are sorted out first. The x range is the one HandleClick accepts.
            const bool inside = e.x > 0 && e.x < width && e.y >= 0 && e.y < height;
            const int16_t hit = inside ? HitTest(e.x, e.y) : static_cast<int16_t>(-1);
            if (hit >= 0 && hit != tracked) {
                gFlyoutTracking = 1;
                flyoutTracking_ = 1;
                int16_t chosen = 0;
                HandleClick(&chosen, e.x, e.y);
                gFlyoutTracking = 0;
                flyoutTracking_ = 0;
                tracked = hit;
            }
        } else if (e.window != -1) {
            // The point is relative to whichever window the pointer is over, so it is compared
            // with the limit in screen coordinates.
            int16_t sx = e.x;
            int16_t sy = e.y;
            win_ClientToScreen(e.window, &sx, &sy);
            if (sx <= thresholdX)
                continue;
            // Torn off: the user drops an outline of the flyout where it is to stay.
            WinScreenRect rect;
            win_GetScreenRect(shared, &rect);
            int16_t left = sx;
            int16_t top = sy;
            win2d_DragOutline(shared, &left, &top,
                              static_cast<int16_t>(rect.right - rect.left + kTearOffSlack),
                              static_cast<int16_t>(rect.bottom - rect.top));
            // The outline drag took the release itself: no further event is
            // read here, or the user's next press or key would never reach
            // its window's tool.
            selection_ = keptSelection;
            windowId_ = ownWindow;
            win_ActivateWindow(shared, 4);
            // A palette without a window of its own cannot be left standing; the tracking then
            // ends with nothing placed.
            if (ownWindow != 0) {
                win_MoveWindow(ownWindow, left, top, true);
                SetShownFlag(true);
                // The window, the position fields and the stored window rectangle have to change
                // together, or the palette's remembered place would differ from where it was
                // dropped.
                x_ = left;
                y_ = top;
                TableWindowRecord* own = nullptr;
                if (win_FindWindow(ownWindow, &own))
                    win_StoreWindowRect(own, left, top, static_cast<int16_t>(left + width),
                                        static_cast<int16_t>(top + height));
                Draw(2, -1, -1);
            }
            tornOff = true;
        }
    }
    // The shared window stays in the table for the next flyout, so it must not keep pointing at
    // this palette.
    sharedRecord->owner = nullptr;
    if (!tornOff) {
        // The close request is made while windowId_ still names the shared window. Only then does
        // the palette get its own window back, and the redraw, needed if it was already on screen,
        // goes there.
        popup_ManageWindows(static_cast<int16_t>(std::abs(flyoutId)), -1, -1, POPUP_OP_CLOSE);
        windowId_ = ownWindow;
        if (wasShown)
            popup_ManageWindows(static_cast<int16_t>(std::abs(flyoutId)), -1, -1, POPUP_OP_DRAW);
    }
}
