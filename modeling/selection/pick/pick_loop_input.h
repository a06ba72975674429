// PickLoopInput: what the pick loop reads of the input layer and the program
// state, through one narrow interface that the program installs (over the
// event getter, the rubber band, the current view, the key table and the
// status line) and tests script. The default answers as a program without a
// drawing window: no events, no rectangle, the leave flag kept here.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/math/pt3d.h"

// Event types the loop tells apart.
inline constexpr int16_t PICK_EVENT_NONE = 0;
inline constexpr int16_t PICK_EVENT_PRESS = 1;
// Modes of NextEvent: one pass that waits, one that does not.
inline constexpr int16_t PICK_EVENT_WAIT = 0;
inline constexpr int16_t PICK_EVENT_NO_WAIT = 2;

class PickLoopInput {
  public:
    using KeyHook = int16_t (*)(int16_t);

    virtual ~PickLoopInput() = default;
    // The next event's type (0 none, 1 a mouse press, anything else another event).
    virtual int16_t NextEvent(int16_t /*mode*/) { return PICK_EVENT_NONE; }
    // The rubber band from the press: its corners in pixels and whether the
    // press was a click (released without dragging); false when refused.
    virtual bool TrackRectangle(int16_t* /*left*/, int16_t* /*top*/, int16_t* /*right*/, int16_t* /*bottom*/,
                                bool* /*isClick*/) {
        return false;
    }
    // A pixel of the current view in view-plane coordinates.
    virtual void ScreenToView(int16_t h, int16_t v, double* x, double* y) const {
        *x = h;
        *y = v;
    }
    // The current drawing window (-1 none).
    virtual int16_t CurrentWindow() const { return -1; }
    // The leave-current-tool flag.
    virtual uint8_t LeaveTool() const { return leave_; }
    virtual void SetLeaveTool(uint8_t value) { leave_ = value; }
    // The key table's Shift value (0 up, -1 just released, else the press
    // time) and whether Control is held.
    virtual int32_t ShiftValue() const { return 0; }
    virtual bool ControlHeld() const { return false; }
    // The Shift-key handler of the application state (null removes it).
    virtual void SetShiftHook(KeyHook /*hook*/) {}
    // The status line's prompt, and showing a text in one of its kinds
    // (1 the prompt, 2 the prompt while a tool runs, 4 a brief text, 5 clear).
    virtual std::string Prompt() const { return prompt_; }
    virtual void ShowStatus(int16_t kind, const std::string& text) {
        if (kind == 1 || kind == 2)
            prompt_ = text;
    }
    // The text of a string id.
    virtual std::string Text(uint32_t id) const { return " [" + std::to_string(id) + "]"; }
    // The cached screen extents of the model refreshed when the program asks for it.
    virtual void RefreshExtentsIfAsked() {}
    // The snap state's option 0 and class filter set for a pick, and put back.
    virtual void BeginSnap(bool /*cursorOption*/, bool /*everyEntity*/) {}
    virtual void EndSnap() {}
    // The snap state reset (mode 1).
    virtual void ResetSnap() {}
    // The feedback pen (solid, one pixel, exclusive-or) and the normal cursor set back.
    virtual void ResetPen() {}
    virtual void NormalCursor() {}
    // Waits until no mouse button is held.
    virtual void WaitForButtonsUp() {}
    // The point input's pick of one point (the snapped cursor point in world
    // coordinates): false when an event delivered no point. Without a drawing
    // window none ever comes: the wait ends as if the tool was left.
    virtual bool PickPoint(Pt3D* /*point*/) {
        leave_ = leave_ != 0 ? leave_ : 1;
        return false;
    }
    // The idle wait: the prompt of text 1583 and events read until the tool is
    // left (at once without a drawing window).
    virtual void WaitForClick() { leave_ = leave_ != 0 ? leave_ : 1; }

  private:
    uint8_t leave_ = 0;
    std::string prompt_;
};

PickLoopInput& pick_LoopInput();
// The caller keeps ownership; null restores the default.
void pick_SetLoopInput(PickLoopInput* input);
