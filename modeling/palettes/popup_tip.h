// Pointer tooltips: the request-and-delay logic shared by palette items,
// dialog controls and status-bar fields, the keyboard shortcut appended to a
// palette item's tooltip, and the placement of the tooltip beside the pointer.
//
// One tooltip state serves the whole program. A request for a new owner and
// item shows nothing at once; the first pointer move over the same item
// stores its text and starts the delay timer, further moves while nothing is
// shown restart it, and when it fires the tooltip window (the window layer's
// win_ToolTip) shows the text at the last point. Once a tooltip has shown,
// the timer keeps the repeat delay, so the next item of the same owner shows
// sooner; a re-arming hide gives it the first delay again.
//
// The delay timer is a kelTimer, created by popup_BuildAll and deleted by
// popup_DeleteAll; without it every call does nothing. Timers fire only while
// some loop takes events through the getter.
#pragma once

#include <cstdint>
#include <string>

// Delays in tenths of a second.
inline constexpr uint32_t TIP_FIRST_DELAY = 8;
inline constexpr uint32_t TIP_REPEAT_DELAY = 0;
// The longest text kept.
inline constexpr std::size_t TIP_MAX_TEXT = 255;

// The tooltip state, read by tests.
struct TipState {
    int owner = -1;
    int item = -1;
    int16_t lastX = -1;
    int16_t lastY = -1;
    std::string text;
    int16_t shown = 0;
};
const TipState& tip_State();

// The delay timer (one-shot, first delay); its deletion hides the tooltip.
void tip_CreateTimer();
void tip_DeleteTimer();
bool tip_HasTimer();
// The delay timer's period in ticks and whether it runs (tests).
uint32_t tip_TimerPeriod();
bool tip_TimerRunning();

// A pointer move at screen point (x, y) over item `item` of `owner`, whose
// tooltip text is `text`.
void tip_Request(int owner, int item, int16_t x, int16_t y, const char* text);
// Hides the tooltip and forgets the request; rearm gives the timer its first
// delay again.
void tip_Hide(int16_t rearm);
// The timer's callback: mode 2 (fired) shows the tooltip.
int32_t tip_TimerFired(int32_t mode);

// The text with the key in brackets: "[L]" for codes 33..127, "[F1]".."[F9]"
// for -16..-8, "[F10]".."[F15]" for -7..-2; any other code leaves the text.
std::string tip_AppendShortcut(const std::string& text, int8_t key);

// A rectangle in screen pixels (right and bottom exclusive).
struct TipRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
// Moves a rectangle of its size beside the anchor: right of or left of it,
// below or above it, flipped where it would leave the bounds (or go below 0).
void tip_PlaceRect(TipRect* rect, const TipRect& anchor, const TipRect& bounds, bool right, bool below);
// Right of and below the anchor within the desktop work area.
void tip_PlaceOnDesktop(TipRect* rect, const TipRect& anchor);
// Beside the pointer at (x, y), whose size is 6 x 16.
void tip_PlaceAtCursor(TipRect* rect, int x, int y);
