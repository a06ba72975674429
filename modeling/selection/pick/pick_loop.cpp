// The pick loop, the rectangle pick, the Shift pick and the start from the
// selection (see pick_loop.h).
#include "modeling/selection/pick/pick_loop.h"

#include <algorithm>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/selection/pick/pick_loop_input.h"
#include "modeling/selection/pick/picker.h"
#include "modeling/selection/selection.h"

namespace {

PickLoopInput g_defaultInput;
PickLoopInput* g_input = nullptr;

// The loop's Shift handler state: whether Shift changed since the loop last
// decided, and the last value it saw.
bool g_shiftChanged = false;
int32_t g_loopLastShift = -2;
// The Shift pick's stop flag and last value, and the hook's own last value.
bool g_shiftPickStop = false;
int32_t g_shiftPickLast = -2;
int32_t g_hookLastShift = -2;

std::string WithoutHint(std::string prompt, const std::string& hint) {
    if (!hint.empty()) {
        const size_t at = prompt.find(hint);
        if (at != std::string::npos)
            prompt.erase(at, hint.size());
    }
    return prompt;
}

// The loop's Shift handler: while Shift is held the prompt loses its hint and
// the loop goes on past the minimum count.
int16_t LoopShiftHandler(int16_t) {
    PickLoopInput& in = pick_LoopInput();
    const std::string hint = in.Text(PICK_STR_SHIFT_HINT);
    const std::string prompt = WithoutHint(in.Prompt(), hint);
    const int32_t value = in.ShiftValue();
    if (value == -1) {
        in.ShowStatus(2, prompt + hint);
        if (!in.ControlHeld())
            g_shiftChanged = false;
        return 0;
    }
    if (value != g_loopLastShift) {
        g_loopLastShift = value;
        g_shiftChanged = true;
        in.ShowStatus(2, prompt);
        return 2;
    }
    return 0;
}

// The Shift pick's own handler: releasing Shift stops it.
int16_t ShiftPickHandler(int16_t) {
    PickLoopInput& in = pick_LoopInput();
    const int32_t value = in.ShiftValue();
    if (value == -1 || value == 0) {
        in.ShowStatus(5, "");
        g_shiftPickStop = true;
        return 0;
    }
    if (value != g_shiftPickLast) {
        g_shiftPickLast = value;
        g_shiftPickStop = false;
        return 2;
    }
    return 0;
}

// The pick of one tracked rectangle: corners to view-plane coordinates, then
// a click or a box pick.
void PickRectangle(Selection& selection, PickRequest& request, int16_t left, int16_t top, int16_t right,
                   int16_t bottom, bool isClick, int mode, bool askAlways, const std::string& title) {
    PickLoopInput& in = pick_LoopInput();
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    in.ScreenToView(left, top, &x0, &y0);
    in.ScreenToView(right, bottom, &x1, &y1);
    const PickBoxRect rect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    Picker picker(selection);
    if (isClick) {
        // The pressed point is the pick square's centre.
        const auto cx = static_cast<int16_t>((left + right) / 2);
        const auto cy = static_cast<int16_t>((top + bottom) / 2);
        picker.ClickPick(cx, cy, rect, request, mode, askAlways, title);
    } else {
        picker.BoxSelect(rect, request);
    }
}

}  // namespace

PickLoopInput& pick_LoopInput() {
    return g_input != nullptr ? *g_input : g_defaultInput;
}

void pick_SetLoopInput(PickLoopInput* input) {
    g_input = input;
}

int16_t pick_StartFromSelection(Selection& selection, const PickRequest& request) {
    if (request.startFromSelection == 0)
        return 0;
    // Selected entities that can no longer be seen leave the selection; the
    // records are made again from the selected bytes of the rest.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && entity->Flags().selected != 0 && !entity->IsVisible()) {
            entity->Flags().selected = 0;
            entity->SetPointMarks(0, nullptr, 0);
        }
    }
    selection.RebuildFromFlags();
    return static_cast<int16_t>(std::min<int32_t>(selection.Count(), INT16_MAX));
}

bool pick_PickInRect(Selection& selection, PickRequest& request, int16_t left, int16_t top, int16_t right,
                     int16_t bottom, bool isClick, int mode, bool askAlways, const std::string& title) {
    PickLoopInput& in = pick_LoopInput();
    const bool bracket = mode != PICK_MODE_PREVIEW;
    if (bracket)
        selection.BeginEndUpdate(SEL_UPDATE_BEGIN);
    const int16_t savedActive = selection.pickActive;
    selection.pickActive = 1;
    in.RefreshExtentsIfAsked();
    Selection::SetCurrentRequest(request);
    Selection::ShowFilterCursor(request);
    PickRectangle(selection, request, left, top, right, bottom, isClick, mode, askAlways, title);
    in.ResetPen();
    selection.pickActive = savedActive;
    if (request.filterIndicator != 0)
        in.NormalCursor();
    if (bracket)
        selection.BeginEndUpdate(SEL_UPDATE_END);
    return in.LeaveTool() == 0;
}

bool pick_PickEntities(Selection& selection, PickRequest& request, bool noWait) {
    PickLoopInput& in = pick_LoopInput();
    selection.BeginEndUpdate(SEL_UPDATE_BEGIN);
    const int16_t window = in.CurrentWindow();
    const int16_t savedActive = selection.pickActive;
    bool firstPick = true;
    in.BeginSnap(request.cursorOption != 0, request.snapToEvery != 0);

    selection.pickActive = 1;
    selection.pickRestart = 0;
    Selection::SetCurrentRequest(request);
    g_shiftChanged = false;
    Selection::ShowFilterCursor(request);

    if (request.maximumCount > 1 && request.shiftHint != 0) {
        in.SetShiftHook(&LoopShiftHandler);
        const std::string hint = in.Text(PICK_STR_SHIFT_HINT);
        in.ShowStatus(1, WithoutHint(in.Prompt(), hint) + hint);
    }

    g_loopLastShift = -2;
    if (pick_StartFromSelection(selection, request) == 0) {
        int32_t startCount = selection.Count();
        bool more = true;
        do {
            const int16_t event = in.NextEvent(noWait ? PICK_EVENT_NO_WAIT : PICK_EVENT_WAIT);
            if (selection.pickRestart != 0) {
                // The model changed while the loop waited: what it picked so
                // far may name entities that are gone, so the pick starts
                // again from nothing and counts anew.
                selection.pickRestart = 0;
                selection.DeselectAll(true);
                startCount = 0;
                firstPick = true;
            }
            if (event == PICK_EVENT_PRESS && in.LeaveTool() == 0) {
                int16_t left = 0, top = 0, right = 0, bottom = 0;
                bool isClick = false;
                if (in.TrackRectangle(&left, &top, &right, &bottom, &isClick) && in.LeaveTool() == 0) {
                    in.RefreshExtentsIfAsked();
                    if (firstPick && request.selectionValue == 1) {
                        selection.DeselectAll(true);
                        startCount = 0;
                    }
                    PickRectangle(selection, request, left, top, right, bottom, isClick,
                                  request.selectionValue, false, "");
                    firstPick = false;
                }
            }
            if (g_shiftChanged) {
                if (in.LeaveTool() == SEL_LEAVE_SELECT_ALL)
                    in.SetLeaveTool(0);
                more = true;
            } else if (in.ShiftValue() == 0 && request.endWhenShiftUp != 0) {
                more = false;
            } else if (event == PICK_EVENT_NONE && request.minimumCount == 0 && selection.Count() == 0) {
                more = true;
            } else {
                more = selection.Count() - startCount < request.minimumCount;
            }
        } while (more && in.LeaveTool() == 0);
    }

    if (in.LeaveTool() == SEL_LEAVE_SELECT_ALL)
        in.SetLeaveTool(0);
    if (request.clearAtEnd != 0)
        selection.DeselectAll(true);
    in.SetShiftHook(nullptr);
    in.EndSnap();
    if (in.LeaveTool() != 0 && selection.Count() == 0) {
        // The tool was left with an empty selection: the records come back
        // from the entities still selected, so no record names an entity
        // deselected or deleted during the loop.
        selection.RebuildFromFlags();
    }
    in.ResetPen();
    selection.pickActive = savedActive;
    if (request.filterIndicator != 0)
        in.NormalCursor();
    selection.BeginEndUpdate(SEL_UPDATE_END);

    if (in.CurrentWindow() != window)
        return false;
    return (selection.Count() > 0 || request.minimumCount == 0) && in.LeaveTool() == 0;
}

int16_t pick_ShiftPickHook(int16_t) {
    PickLoopInput& in = pick_LoopInput();
    const int32_t value = in.ShiftValue();
    if (value == -1) {
        in.ShowStatus(5, "");
        return 0;
    }
    if (value == g_hookLastShift)
        return 0;
    g_hookLastShift = value;
    in.ResetSnap();
    in.ShowStatus(4, in.Text(PICK_STR_SHIFT_PICK));
    if (gSelect == nullptr)
        return 2;

    Selection::ShowFilterCursor(CurrentRequest);
    g_shiftPickStop = false;
    g_shiftPickLast = -2;
    in.SetShiftHook(&ShiftPickHandler);
    while (in.LeaveTool() == 0 && !g_shiftPickStop) {
        const int16_t event = in.NextEvent(PICK_EVENT_NO_WAIT);
        if (event == PICK_EVENT_PRESS) {
            int16_t left = 0, top = 0, right = 0, bottom = 0;
            bool isClick = false;
            if (in.TrackRectangle(&left, &top, &right, &bottom, &isClick) && in.LeaveTool() == 0) {
                in.RefreshExtentsIfAsked();
                PickRequest request = CurrentRequest;
                PickRectangle(*gSelect, request, left, top, right, bottom, isClick, 1, false, "");
            }
            in.WaitForButtonsUp();
        } else if (event == PICK_EVENT_NONE && in.ShiftValue() == 0) {
            // Shift went up without a call of the handler (no release seen):
            // nothing more will come.
            g_shiftPickStop = true;
        }
    }
    in.NormalCursor();
    in.SetShiftHook(&pick_ShiftPickHook);
    return 2;
}
