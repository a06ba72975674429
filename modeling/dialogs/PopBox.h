// The pop-box button (kelPopBoxControl): a drawn button showing the item of
// its current value, which opens its popup palette window at the mouse when
// pushed and takes the item chosen there as its new value.
//
// It lives with the popup window it keeps (kelPopupMgrDlg), above the
// toolkit's own buttons.
#pragma once

#include <cstdint>

#include "modeling/ui/controls/buttons.h"

class kelPopupMgrDlg;

// The pop-box event sent to the dialog when the user chose another value
// (kelEventPopBox, its value the new one).
inline constexpr int16_t POPBOX_VALUE_CHOSEN = 2560;

class kelPopBoxControl : public kelDrawnBtnControl {
  public:
    // The popup (kept, not owned: the owner deletes it after the button).
    kelPopBoxControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect,
                     kelPopupMgrDlg* popup, int32_t value);
    ~kelPopBoxControl() override;

    // A push opens the popup; the face is the item of the current value.
    void HandleEvent(kelDialog* dialog, kelEvent* event) override;

    int32_t GetValue() const { return value_; }
    void SetValue(int32_t value);
    kelPopupMgrDlg* GetPopup() const { return popup_; }
    // Marks the current value, runs the popup at the screen point and takes
    // its choice: whether the value changed.
    bool Pop(const kelPoint& at);

  private:
    kelPopupMgrDlg* popup_;
    int32_t value_;
};
