// Pointer tooltips (see popup_tip.h) and the tooltip text of palette items.
#include "modeling/palettes/popup_tip.h"

#include <QString>
#include <memory>

#include "modeling/display/window/window_services.h"
#include "modeling/display/window/window_table.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_click.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/ui/dialog/timer.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/wintablewin.h"

namespace {

// A request passes through this state in steps: tip_Request records owner, item, point and text,
// tip_TimerFired shows them, and tip_Hide sets owner and item back to -1. A known item with an
// empty text means that the pointer has arrived on it but has not yet moved there.
TipState gTip;
std::unique_ptr<kelTimer> gTimer;

// Letter case is ignored, so a request whose text differs from the stored one just in case leaves
// a tooltip on show alone.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return QString::fromLatin1(a.data(), static_cast<int>(a.size()))
               .compare(QString::fromLatin1(b.data(), static_cast<int>(b.size())), Qt::CaseInsensitive) == 0;
}

void RestartTimer() {
    gTimer->Disable();
    gTimer->Enable(true);
}

}  // namespace

const TipState& tip_State() {
    return gTip;
}

void tip_CreateTimer() {
    if (gTimer)
        return;
    gTimer = std::make_unique<kelTimer>(&tip_TimerFired, 0);
    gTimer->SetOneShot(true);
    gTimer->SetPeriodTenths(TIP_FIRST_DELAY);
}

void tip_DeleteTimer() {
    if (!gTimer)
        return;
    gTimer->Disable();
    gTimer.reset();
    gTip = TipState();
    // Called directly because tip_Hide returns at once when gTimer is null.
    win_ToolTip(0, 0, 0, nullptr);
}

bool tip_HasTimer() {
    return static_cast<bool>(gTimer);
}

uint32_t tip_TimerPeriod() {
    return gTimer ? static_cast<uint32_t>(gTimer->GetPeriod()) : 0;
}

bool tip_TimerRunning() {
    return gTimer && gTimer->IsEnabled();
}

void tip_Request(int owner, int item, int16_t x, int16_t y, const char* text) {
    if (!gTimer)
        return;
    // Switched-off tooltips and an empty text count as leaving the item, so the next one waits the
    // first delay.
    if (!win_WindowServices().ToolTipsOn() || text == nullptr || *text == 0) {
        tip_Hide(1);
        return;
    }
    if (owner != gTip.owner || item != gTip.item) {
        // Compared before tip_Hide, which sets gTip.owner to -1. Going from item 2 to item 3 of
        // one owner passes 0 and keeps the timer's period; a new owner passes 1 and restores the
        // first delay.
        const bool ownerChanged = owner != gTip.owner;
        tip_Hide(ownerChanged ? 1 : 0);
        gTip.owner = owner;
        gTip.item = item;
    } else if (x != gTip.lastX || y != gTip.lastY) {
        std::string wanted(text);
        // Cut before the comparison: a text of 300 characters would otherwise differ from its
        // stored 255 on the next move and hide its own tooltip.
        if (wanted.size() > TIP_MAX_TEXT)
            wanted.resize(TIP_MAX_TEXT);
        if (!SameIgnoringCase(wanted, gTip.text)) {
            // Only a text on show needs hiding; an item whose text is stored
            // for the first time keeps the timer's period, so the next item
            // of an owner whose tooltip showed follows after the repeat delay.
            if (!gTip.text.empty())
                tip_Hide(1);
            // Stored after tip_Hide, which clears the text and sets owner and item to -1.
            gTip.text = wanted;
            gTip.owner = owner;
            gTip.item = item;
        }
        if (gTip.shown == 0)
            RestartTimer();
    }
    // Also stored for a new item, so a second request at the same point starts no timer. Moves
    // during the delay update the point at which the tooltip will appear.
    gTip.lastX = x;
    gTip.lastY = y;
}

void tip_Hide(int16_t rearm) {
    if (!gTimer)
        return;
    gTip.owner = -1;
    gTip.item = -1;
    gTip.text.clear();
    gTip.shown = 0;
    gTimer->Disable();
    win_ToolTip(0, 0, 0, nullptr);
    if (rearm != 0)
        gTimer->SetPeriodTenths(TIP_FIRST_DELAY);
}

int32_t tip_TimerFired(int32_t mode) {
    if (!gTimer || mode != kelTimer::kFired)
        return 0;
    // The timer manager stops a timer before it notifies it; so does this.
    gTimer->Disable();
    gTip.shown = 1;
    // Serves the next start of the timer, and stays in force until tip_Hide gets a nonzero rearm.
    gTimer->SetPeriodTenths(TIP_REPEAT_DELAY);
    win_ToolTip(1, gTip.lastX, gTip.lastY, gTip.text.c_str());
    return 0;
}

std::string tip_AppendShortcut(const std::string& text, int8_t key) {
    if (key >= 33)  // up to 127, the largest code
        return text + "[" + static_cast<char>(key) + "]";
    // The digit is key + 17: -16 gives F1 and -8 gives F9. From -7 on a fixed "F1" is followed by
    // key + 7, so -7 gives F10.
    if (key >= -16 && key <= -8)
        return text + "[F" + static_cast<char>('0' + (key + 17)) + "]";
    if (key >= -7 && key <= -2)
        return text + "[F1" + static_cast<char>('0' + (key + 7)) + "]";
    return text;
}

void tip_PlaceRect(TipRect* rect, const TipRect& anchor, const TipRect& bounds, bool right, bool below) {
    if (rect == nullptr)
        return;
    const int w = rect->right - rect->left;
    const int h = rect->bottom - rect->top;
    int x = right ? anchor.right : anchor.left - w - 1;
    int y = below ? anchor.bottom : anchor.top - h - 1;
    // With an anchor from 100 to 106, a width of 60 and a right bound of 150, 106 + 60 = 166 does
    // not fit, so x becomes 100 - 60 - 1 = 39.
    if (right && x + w > bounds.right)
        x = anchor.left - w - 1;
    else if (!right && x < 0)
        x = anchor.right;
    if (below && y + h > bounds.bottom)
        y = anchor.top - h - 1;
    else if (!below && y < 0)
        y = anchor.bottom;
    *rect = TipRect{x, y, x + w, y + h};
}

void tip_PlaceOnDesktop(TipRect* rect, const TipRect& anchor) {
    int16_t left = 0, top = 0, right = 0, bottom = 0, ok = 0;
    win_GetDesktopRect(&left, &top, &right, &bottom, &ok, true);
    tip_PlaceRect(rect, anchor, TipRect{left, top, right, bottom}, true, true);
}

void tip_PlaceAtCursor(TipRect* rect, int x, int y) {
    tip_PlaceOnDesktop(rect, TipRect{x, y, x + 6, y + 16});
}

// Takes a screen point, converts it to client coordinates for HitTest, and converts it back before
// the request because tooltips are placed in screen pixels.
void PopUpClass::ShowItemTip(int16_t screenX, int16_t screenY) {
    win_ActivateWindow(windowId_, 0);
    int16_t x = screenX;
    int16_t y = screenY;
    win_ScreenToClient(windowId_, &x, &y);
    const int16_t item = HitTest(x, y);
    if (item >= GetNumItems())
        popup_Report("item < GetNumItems()", __LINE__);
    if (item < 0 || item >= GetNumItems()) {
        tip_Hide(1);
        return;
    }
    const PopupItem& it = items_[static_cast<std::size_t>(item)];
    if (it.tooltip.empty())
        return;
    PaletteServices& services = palette_Services();
    std::string text = it.tooltip;
    int8_t key = 0;
    if (parentId_ == -1) {
        key = services.ShortcutKey(menuId_, -1, item);
    } else {
        // The catalogue files a flyout item's row under the parent's id, the
        // flyout's item and the position of the parent's item that opens it.
        const int16_t position = popup_FindItemByFlyout(parentId_, menuId_);
        if (position >= 0)
            key = services.ShortcutKey(parentId_, item, position);
    }
    if (key != 0)
        text = tip_AppendShortcut(it.tooltip, key);
    // An item with a flyout is described by the flyout's chosen item, provided the flyout is open
    // and that item has a tooltip. The test for -1 must precede std::abs, which would turn "no
    // flyout" into id 1.
    if (it.flyoutId != -1) {
        PopUpClass* flyout = nullptr;
        if (popup_FindById(static_cast<int16_t>(std::abs(it.flyoutId)), &flyout)) {
            const int16_t chosen = flyout->GetSelection();
            if (chosen >= 0 && chosen < flyout->GetNumItems() && !flyout->GetTooltip(chosen).empty()) {
                const int8_t flyoutKey = services.ShortcutKey(menuId_, chosen, item);
                // This replaces the text built above, including a shortcut already appended to it.
                text =
                    flyoutKey != 0 ? tip_AppendShortcut(it.tooltip, flyoutKey) : flyout->GetTooltip(chosen);
            }
        }
    }
    win_ClientToScreen(windowId_, &x, &y);
    tip_Request(windowId_, item, x, y, text.c_str());
}

void PopUpClass::PointerOver(int16_t x, int16_t y) {
    win_ClientToScreen(windowId_, &x, &y);
    ShowItemTip(x, y);
}
