// Button controls and radio sets (see buttons.h).
#include "modeling/ui/controls/buttons.h"

#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/nativectl.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/windows/winops.h"

namespace {

constexpr uint32_t kBitmapStyle = 0x2;
constexpr uint32_t kOwnerDrawn = 0x4;
// The bevel styles of a bitmap button: bit 0x08 sunken (pressed), else raised.
constexpr int kBevelPressed = 0x8C;
constexpr int kBevelRaised = 0x94;

HWND DialogWindow(kelDialog* dialog) {
    return dialog ? dialog->GetHwnd() : nullptr;
}

}  // namespace

// ---- push and drawn buttons ----

kelPushBtnControl::kelPushBtnControl(kelDialog* dialog, int32_t id, uint32_t flags, const char* text,
                                     const kelRect& rect)
    : kelControl(dialog, KEL_KIND_PUSHBUTTON, id, flags & ~(kBitmapStyle | kOwnerDrawn)) {
    if (dialog)
        SetHwnd(win_CreatePushButton(DialogWindow(dialog), id, rect, text, flags));
}

kelPushBtnControl::~kelPushBtnControl() = default;

kelDrawnBtnControl::kelDrawnBtnControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect)
    : kelControl(dialog, KEL_KIND_PUSHBUTTON, id, (flags & ~kBitmapStyle) | kOwnerDrawn) {
    if (dialog)
        SetHwnd(
            win_CreatePushButton(DialogWindow(dialog), id, rect, "", (flags & ~kBitmapStyle) | kOwnerDrawn));
}

kelDrawnBtnControl::~kelDrawnBtnControl() = default;

kelBitmapBtnControl::kelBitmapBtnControl(kelDialog* dialog, int32_t id, int32_t bitmapId, uint32_t flags,
                                         const kelRect& rect)
    : kelDrawnBtnControl(dialog, id, flags, rect), bitmapId_(bitmapId) {}

kelBitmapBtnControl::~kelBitmapBtnControl() = default;

void kelBitmapBtnControl::HandleEvent(kelDialog*, kelEvent* event) {
    if (!event || event->group != KEL_GROUP_PUSHBTN || event->code != KEL_BTN_DRAW)
        return;
    auto* draw = static_cast<kelEventPushBtn*>(event);
    kelRect r = draw->itemRect;
    bool pressed = (draw->itemState & KEL_ITEM_SELECTED) != 0;
    r.right = static_cast<int16_t>(r.right - 1);
    r.bottom = static_cast<int16_t>(r.bottom - 1);
    // The window procedure made the item's context the current port.
    win2d_Services().DrawBevelButton(r.left, r.top, r.right, r.bottom,
                                     pressed ? kBevelPressed : kBevelRaised);
    if (bitmapId_) {
        r.Inset(2, 2, true);
        if (pressed)
            r.Offset(1, 1);
        // Transparent (the top-left pixel is the key), centred at its natural size.
        win2d_DrawBitmap(16, r.left, r.top, r.right, r.bottom, -bitmapId_, 0);
    }
    event->result = 1;
}

void kelBitmapBtnControl::SetBitmap(int32_t bitmapId) {
    if (bitmapId < 1 || bitmapId == bitmapId_)
        return;
    bitmapId_ = bitmapId;
    if (GetHwnd())
        win_Redraw(GetHwnd(), false);
}

// ---- radio buttons ----

kelRadioBtnControl::kelRadioBtnControl(kelDialog* dialog, int32_t id, uint32_t flags, const char* text,
                                       const kelRect& rect)
    : kelControl(dialog, KEL_KIND_RADIO, id, flags) {
    if (dialog)
        SetHwnd(win_CreateRadioButton(DialogWindow(dialog), id, rect, text, flags));
}

kelRadioBtnControl::~kelRadioBtnControl() = default;

void kelRadioBtnControl::HandleEvent(kelDialog*, kelEvent* event) {
    if (!event || event->group != KEL_GROUP_RADIOBTN || event->code != KEL_RADIO_CLICKED || !set_)
        return;
    set_->ButtonClicked(this);
    event->result = 1;
}

void kelRadioBtnControl::Redisplay() {
    if (set_)
        set_->SyncButton(this);
}

void kelRadioBtnControl::SetVisible(int16_t shown) {
    Show(shown);
    if (set_)
        set_->ButtonShown(this, shown);
}

void kelRadioBtnControl::ResetValue() {
    if (set_)
        set_->ResetFrom(this);
}

bool kelRadioBtnControl::SetCheck(bool on) {
    return GetHwnd() && win_ButtonSetCheck(GetHwnd(), on);
}

bool kelRadioBtnControl::IsChecked() const {
    return GetHwnd() && win_ButtonGetCheck(GetHwnd());
}

// ---- radio sets ----

kelRadioBtnSet::kelRadioBtnSet() = default;

kelRadioBtnSet::~kelRadioBtnSet() = default;

bool kelRadioBtnSet::Contains(const kelRadioBtnControl* button) const {
    return button && kelList::Find(button);
}

bool kelRadioBtnSet::Add(kelRadioBtnControl* button) {
    if (!button || Contains(button) || !kelList::Add(button))
        return false;
    button->set_ = this;
    return true;
}

kelRadioBtnControl* kelRadioBtnSet::GetAt(int32_t i) const {
    return static_cast<kelRadioBtnControl*>(kelList::GetAt(i));
}

bool kelRadioBtnSet::AddValue(int32_t value) {
    ++valueCount_;
    if (valueCount_ == 1) {
        mixed_ = 0;
        initial_ = current_ = value;
    } else if (!mixed_ && value != current_) {
        mixed_ = 1;
        initial_ = current_ = -1;
    }
    return mixed_ != 0;
}

bool kelRadioBtnSet::GetChange(int32_t* value) const {
    bool changed = !mixed_ && current_ != initial_;
    if (value)
        *value = changed ? current_ : initial_;
    return changed;
}

void kelRadioBtnSet::SyncButton(kelRadioBtnControl* button) {
    if (Contains(button))
        button->SetCheck(!mixed_ && current_ == button->GetId());
}

void kelRadioBtnSet::ButtonShown(kelRadioBtnControl*, int16_t) {}

void kelRadioBtnSet::ResetFrom(kelRadioBtnControl* button) {
    if (GetCount() == 0 || GetAt(0) != button)
        return;
    valueCount_ = 0;
    mixed_ = 0;
    current_ = initial_ = 0;
}

void kelRadioBtnSet::ButtonClicked(kelRadioBtnControl* button) {
    if (!Contains(button))
        return;
    mixed_ = 0;
    current_ = button->GetId();
}
