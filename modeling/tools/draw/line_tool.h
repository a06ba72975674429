// Single Line and MidPoint Lines, with the rubber band and the commit that
// Connected Line shares, and the Control stamp.
//
// Each line is one point input of two points: the line follows the cursor as
// a rubber band from the first point (a midpoint line grows on both sides of
// it), its ends may become tangent or perpendicular to curves while it is
// dragged (line_smart.h), the edit bar follows it, and the accepted line is
// one undo command. A line whose ends agree within 1e-6 is not made.
//
// Holding Control before the first point switches to the stamp mode: each
// click drops a copy of the last line with its start (a midpoint line: its
// midpoint) on the click, each copy its own command and the next copy's
// source. The stamp mode waits for its events in the getter.
#pragma once

#include <cstdint>

#include "modeling/input/input_event.h"
#include "modeling/tools/draw/line_smart.h"

class EntData;

// The variants of the line point inputs.
inline constexpr int32_t LINE_VARIANT_SINGLE = 1;
inline constexpr int32_t LINE_VARIANT_CHAIN_FIRST = 2;
inline constexpr int32_t LINE_VARIANT_MIDPOINT = 3;

// The point input of one line: the record with the snap record of its first
// point (taken when the first point is placed).
class LineInput : public InputEvent {
  public:
    LineInput(int16_t minPts, int16_t maxPts, int32_t variant);
    LineSnapRecord firstSnap;
    bool firstTaken = false;
    // Whether the second point's prompt is shown.
    bool prompted = false;
};

// The tools of palette items 0 and 1; they run until gLeaveTool is set.
void line_SingleLineTool();
void line_MidPointTool();

// The rubber band of a line input (a LineInput): the temporary line in the
// record's feedback slot, drawn as a rubber band, the bar filled from it.
// 1 when it handled the event.
int16_t line_RubberBand(InputEvent* record, Pt3D point, int16_t phase);
// A finished temporary line (or chain arc) into the model as one command
// (307 for a line, 308 for an arc), attached to the bar, the current line.
// False (the caller still owns it) when nothing was added.
bool line_Commit(EntData* entity, const InputEvent* record);

// The Control hook: a new press drops copies of the current line at the
// clicks while Control is held.
int16_t line_StampKeyHook(int16_t value);
// Forgets the stamps seen (a new session, tests).
void line_ResetStamps();
