// The pick loop: the interactive loop through which tools let the user
// choose the entities they act on, the one-off rectangle pick, the Shift pick
// tools offer while they wait for points, and the start from the selection.
// Input comes through PickLoopInput (pick_loop_input.h). Main thread only.
#pragma once

#include <cstdint>
#include <string>

class Selection;
struct PickRequest;

// String ids: the prompt's hint that Shift picks more; the Shift pick's text.
inline constexpr uint32_t PICK_STR_SHIFT_PICK = 891;

// Runs the loop until enough is picked, the tool is left or Select All ends
// it. False when the current drawing window changed; else true when the
// selection holds a record or the minimum count is 0, and the tool was not
// left. noWait reads events without waiting. A restart raised on the
// selection while the loop runs (Selection::pickRestart) empties the
// selection and the loop counts its picks from the start again.
bool pick_PickEntities(Selection& selection, PickRequest& request, bool noWait);
// The records of the selected, visible entities, when the request starts
// from the selection (their count), else 0 and nothing changes.
int16_t pick_StartFromSelection(Selection& selection, const PickRequest& request);
// One click pick (isClick) or box pick over a screen rectangle, without a
// loop. True unless the leave-current-tool flag is set.
bool pick_PickInRect(Selection& selection, PickRequest& request, int16_t left, int16_t top, int16_t right,
                     int16_t bottom, bool isClick, int mode, bool askAlways, const std::string& title);
// The Shift-key handler tools install while they wait for points: Shift down
// runs a nested pick on CurrentRequest until Shift is released.
int16_t pick_ShiftPickHook(int16_t value);
