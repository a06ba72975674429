// Check boxes.
//
// kelCheckBtnControl is a native check box that may be bound to a 16-bit
// program variable: the dialog's start shows the variable, a click writes 1
// (checked) or 0 into it. kelBoolChkBtnControl shows one yes/no setting of
// several objects: values added one per object leave it checked or clear
// while they agree and show the third (indeterminate) state once they
// differ; it reports whether the user changed it.
//
// Box states: 0 clear, 1 checked, 2 the third state. A null dialog builds the
// object without a window.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/control.h"

class kelDialog;

// Flag 0x1: the box has three states (the third one only the program sets).
inline constexpr uint32_t KEL_CHECK_THREE_STATE = 0x1;

class kelCheckBtnControl : public kelControl {
  public:
    // Kind 5; the bound variable (none: null) must outlive the dialog.
    kelCheckBtnControl(kelDialog* dialog, int32_t id, uint32_t flags, const char* text, const kelRect& rect,
                       int16_t* bound = nullptr);
    ~kelCheckBtnControl() override;

    // With a bound variable: the start of the dialog shows it, a click stores
    // 1 when the box is checked and 0 otherwise (handled).
    void HandleEvent(kelDialog* dialog, kelEvent* event) override;

    bool IsChecked() const { return State() == 1; }
    bool IsUnchecked() const { return State() == 0; }
    bool IsIndeterminate() const { return State() == 2; }
    // -1 shows the third state, 0 clears, any other value checks; the bound
    // variable receives the value as passed.
    void SetCheck(int16_t value);
    void Uncheck() { SetCheck(0); }
    void SetIndeterminate() { SetCheck(-1); }
    // Binds the variable and shows its value (null unbinds).
    void Bind(int16_t* variable);
    // Shows the bound variable's value.
    void Refresh();
    int16_t* GetBound() const { return bound_; }

  protected:
    // The window's state (0, 1 or 2; 0 without a window).
    int16_t State() const;
    // Shows a value (-1 the third state) without touching the bound variable.
    void ShowState(int16_t value);

  private:
    int16_t* bound_;
};

class kelBoolChkBtnControl : public kelCheckBtnControl {
  public:
    kelBoolChkBtnControl(kelDialog* dialog, int32_t id, uint32_t flags, const char* text,
                         const kelRect& rect);
    ~kelBoolChkBtnControl() override;

    // Start of the dialog: Redisplay. A click: a box in the third state is
    // cleared, then the current value becomes the box's (1 checked, else 0)
    // and the box is no longer mixed.
    void HandleEvent(kelDialog* dialog, kelEvent* event) override;
    // The third state when mixed, else the current value.
    void Redisplay() override;
    // Shown only when asked and at least one value was added.
    void SetVisible(int16_t shown) override;
    void ResetValue() override;

    // One object's value; answers the mixed flag. The first value after a
    // reset is the first and current value; a different later one makes the
    // box mixed (first and current -1) until it is reset.
    bool AddValue(int16_t value);
    bool IsMixed() const { return mixed_ != 0; }
    int32_t GetCount() const { return count_; }
    // True, with the current value, when not mixed and the current value
    // differs from the first one; otherwise false with the first value.
    bool GetChangedValue(int16_t* value) const;
    int16_t GetCurrent() const { return current_; }

  private:
    int32_t count_ = 0;
    int16_t mixed_ = 0;
    int16_t first_ = 0;
    int16_t current_ = 0;
};
