// Text-entry and numeric fields.
//
// kelEditControl is the dialogs' text field: a native "Edit" window (one
// line, or several with flag 0x1) whose text changes and focus changes reach
// the dialog as edit events (group 8: 2048 the text changed, 2049 the field
// got the focus, 2050 it lost it). Text the program sets is marked as the
// program's (kelUserObj::IsSettingText) while its change event is handled,
// so a field can tell typing from its own updates.
//
// kelFloatControl is the numeric field built on it. It keeps the value the
// program set first (the given value) and the value shown or typed (the
// current value), and can stand for several objects at once: values added
// one per object stay "common" while they agree (within 1e-8, or 1e-4 for
// floats) and make the field "mixed" (empty text, both values the largest
// double) once one differs. Text the user types is evaluated as an
// expression on every change; unreadable text makes the field mixed too.
// Angles (in degrees) are shown as degrees, minutes and seconds unless the
// unit preferences show decimal angles.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/control.h"

class kelDialog;

// Style flags of edit fields (the window layer makes the window from them).
inline constexpr uint32_t KEL_EDIT_MULTILINE = 0x1;
inline constexpr uint32_t KEL_EDIT_READONLY = 0x2;
inline constexpr uint32_t KEL_EDIT_FLAT = 0x4;      // a flat border instead of the sunken edge
inline constexpr uint32_t KEL_EDIT_PASSWORD = 0x8;  // every typed character shown as a mask character
// Edit fields are never less high than this (pixels).
inline constexpr int16_t KEL_EDIT_MIN_HEIGHT = 21;

class kelEditControl : public kelControl {
  public:
    // A field of the dialog at the rectangle (dialog client pixels); a
    // rectangle less than 21 pixels high is made 21 high. No window without a
    // dialog.
    kelEditControl(kelDialog* dialog, int32_t id, uint32_t flags, const char* text, const kelRect& rect);
    // A field inside another control's window (an owner-drawn view); flag
    // 0x1000000 is added.
    kelEditControl(kelControl* owner, int32_t id, uint32_t flags, const char* text, const kelRect& rect);
    ~kelEditControl() override;

    void HandleEvent(kelDialog* dialog, kelEvent* event) override;

    // Limits the text to n characters; a negative n is ignored.
    void SetTextLimit(int32_t n);
    // The limit; -1 without a window.
    int32_t GetTextLimit() const;
    void SetSel(int32_t start, int32_t end);
    void SelectAll() { SetSel(0, -1); }
    // Removes the selection, leaving the caret where it is.
    void Deselect(int32_t position);
    // False without a window.
    bool GetSel(int32_t* start, int32_t* end) const;
};

class kelFloatControl : public kelEditControl {
  public:
    // An empty field (flags plus 0x80000000) showing the value: a double field
    // formats angles with degrees, minutes and seconds (format 6), a float
    // field with degrees and minutes (format 5).
    kelFloatControl(kelDialog* dialog, int32_t id, uint32_t flags, double value, const kelRect& rect);
    kelFloatControl(kelDialog* dialog, int32_t id, uint32_t flags, float value, const kelRect& rect);
    ~kelFloatControl() override;

    // Shows the value at the start of the dialog and reads the user's typing.
    void HandleEvent(kelDialog* dialog, kelEvent* event) override;
    // The empty text when mixed, else the current value.
    void Redisplay() override;
    // Showing enables the field unless it is empty and set to be disabled
    // when empty, and shows it unless it is empty and set to hide when empty.
    void SetVisible(int16_t shown) override;
    // Empty: no value, not mixed, both values 0.
    void ResetValue() override;

    // Show a value without changing the given value (and make it the current
    // one, leaving the mixed state). Decimals or width 255 keep the stored
    // setting. False when the text could not be set (no window): nothing
    // changes then.
    virtual bool SetDisplayValueFloat(float value, uint8_t decimals, uint8_t width);
    virtual bool SetDisplayValue(double value, uint8_t decimals, uint8_t width);
    // GetChangedValue, always answering true.
    virtual bool GetValueFloat(float* value);
    virtual bool GetValue(double* value);

    // A new single value: given and current value, one value, not mixed.
    void SetValue(double value);
    void SetValueFloat(float value);
    // One more object's value; answers the mixed flag.
    bool AddValue(double value);
    bool AddValueFloat(float value);
    bool IsMixed() const { return mixed_ != 0; }
    int32_t GetValueCount() const { return count_; }
    // True, with the current value, when the field is not mixed and the
    // current value differs from the given one by 1e-8 or more; otherwise
    // false with the given value.
    bool GetChangedValue(double* value) const;
    bool GetChangedValueFloat(float* value) const;

    // Take effect at the next display. 255 keeps a setting.
    void SetIsAngle(bool on) { isAngle_ = on ? 1 : 0; }
    void SetAngleFormat(uint32_t flags) { angleFormat_ = flags; }
    void SetFormat(uint8_t decimals, uint8_t width);
    // Answer the previous value of the flag.
    bool SetHideWhenEmpty(bool on);
    bool SetDisableWhenEmpty(bool on);

    bool IsAngle() const { return isAngle_ != 0; }
    uint32_t GetAngleFormat() const { return angleFormat_; }
    uint8_t GetDecimals() const { return decimals_; }
    uint8_t GetWidth() const { return width_; }
    double GetGivenValue() const { return given_; }
    double GetCurrentValue() const { return current_; }

  private:
    void StoreFormat(uint8_t decimals, uint8_t width);
    // After a display: a shown value is the current one and not mixed.
    bool Shown(int16_t shown, double value);
    // One more value; differs makes the field mixed. Answers the mixed flag.
    bool CountValue(bool differs);
    // Whether angles are shown as decimal numbers.
    static bool DecimalAngles();

    int16_t isAngle_ = 0;
    uint32_t angleFormat_ = 6;
    uint8_t decimals_ = 0;
    uint8_t width_ = 16;
    int32_t count_ = 0;
    int16_t mixed_ = 0;
    double given_ = 0.0;
    double current_ = 0.0;
    int16_t hideWhenEmpty_ = 1;
    int16_t disableWhenEmpty_ = 0;
};
