// kelControl: the base of every control of the toolkit's dialogs (texts,
// frames, pictures, edit and numeric fields, buttons, check boxes, lists,
// drop-down lists, sliders, tab strips, owner-drawn views, in-place fields).
//
// It adds to the window object kelUserObj what every control shares: a help
// text with a help value for its tool tip, and the operations through which
// the owning dialog hands it events, asks it for a tip, redisplays it, shows
// or hides it and resets its value. A subclass passes its kind and then asks
// the window layer for its window inside the dialog's window (or, for a
// control built inside another control, inside that control's window).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/keluserobj.h"

class kelDialog;

class kelControl : public kelUserObj {
  public:
    // A control of a dialog (null: no dialog, no window; the data are kept).
    kelControl(kelDialog* dialog, int16_t kind, int32_t id, uint32_t flags);
    // A control whose window lies inside another control's window; flag
    // 0x1000000 is added.
    kelControl(kelControl* owner, int16_t kind, int32_t id, uint32_t flags);
    ~kelControl() override;

    // The dialog the control belongs to (through its owning control for a
    // control inside another); null without one.
    kelDialog* GetDialog() const;

    // The control's own reaction to an event aimed at it; nothing in the base.
    // A control that takes the event sets its result.
    virtual void HandleEvent(kelDialog* dialog, kelEvent* event);
    // Replaces the help text (a copy; an absent or empty text leaves none) and
    // the help value (0 without a text).
    virtual void SetHelpText(const char* text, int32_t value);
    // The tip for a point inside the control; none in the base, and the
    // caller then uses the help text (owner-drawn views give per-item tips).
    virtual const char* GetHelpTextAt(int16_t x, int16_t y);
    // Brings the window up to date from the control's bound value; nothing here.
    virtual void Redisplay();
    // Shows or hides the control's window.
    virtual void SetVisible(int16_t shown);
    // Clears a value the control accumulates; nothing here.
    virtual void ResetValue();

    // The help text, or null when there is none.
    const char* GetHelpText() const { return hasHelp_ ? helpText_.c_str() : nullptr; }
    int32_t GetHelpValue() const { return helpValue_; }
    // Replaces the help value; answers the previous one.
    int32_t SetHelpValue(int32_t value);
    // GetHelpTextAt, or the help text when that gives none; copied (cut to
    // size - 1 characters) into the buffer when one is given, which is then
    // answered; without a buffer the text itself (null when none).
    const char* CopyHelpTextAt(int16_t x, int16_t y, char* buffer, std::size_t size);
    const char* CopyHelpTextAt(const kelPoint& point, char* buffer, std::size_t size) {
        return CopyHelpTextAt(point.x, point.y, buffer, size);
    }

  private:
    int32_t helpValue_ = 0;
    std::string helpText_;
    bool hasHelp_ = false;
};
