// The pop-box button (see PopBox.h).
#include "modeling/dialogs/PopBox.h"

#include "modeling/dialogs/PopupMgr.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/windows/winops.h"

// Shows the popup item whose id equals the current value as the button's face, and turns a press
// into a modal run of the popup window. Pop marks the value, runs the popup and stores a different
// choice; only after that is the dialog sent POPBOX_VALUE_CHOSEN. The popup may be null: then no
// item is drawn and a press changes nothing.
kelPopBoxControl::kelPopBoxControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect,
                                   kelPopupMgrDlg* popup, int32_t value)
    : kelDrawnBtnControl(dialog, id, flags, rect), popup_(popup), value_(value) {}

kelPopBoxControl::~kelPopBoxControl() = default;

void kelPopBoxControl::SetValue(int32_t value) {
    if (value == value_)
        return;
    value_ = value;
    if (GetHwnd() != nullptr)
        win_Redraw(GetHwnd(), false);
}

bool kelPopBoxControl::Pop(const kelPoint& at) {
    if (popup_ == nullptr)
        return false;
    popup_->SelectItem(value_);
    popup_->Move(at, 0);
    if (popup_->DoModal() != 1)
        return false;
    const int32_t chosen = popup_->SelectedItem();
    // A release outside every item leaves the old value marked, so it comes back here and counts
    // as no change; 0 means no item is marked.
    if (chosen == 0 || chosen == value_)
        return false;
    SetValue(chosen);
    return true;
}

void kelPopBoxControl::HandleEvent(kelDialog* dialog, kelEvent* event) {
    if (event == nullptr || event->group != KEL_GROUP_PUSHBTN)
        return;
    if (event->code == KEL_BTN_DRAW) {
        const auto* draw = static_cast<kelEventPushBtn*>(event);
        if (const kelPopupItem* item = popup_ != nullptr ? popup_->FindItem(value_) : nullptr)
            item->Draw(draw->itemRect, 0, POPUPITEM_OWN_FLAGS);
        event->result = 1;
        return;
    }
    if (event->code == KEL_BTN_PRESSED && Pop(kelPoint{event->x, event->y}) && dialog != nullptr) {
        // value_ already holds the new choice, so GetValue and the event agree while the dialog
        // handles it.
        kelEventPopBox chosen(POPBOX_VALUE_CHOSEN, value_);
        kelDialog::SendEvent(dialog, GetId(), &chosen);
    }
}
