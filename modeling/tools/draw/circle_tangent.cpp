// The Tangent Point circle tool (see circle_tangent.h).
#include "modeling/tools/draw/circle_tangent.h"

#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/circle_construct.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/ports/message_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/circle_bar.h"
#include "modeling/tools/draw/circle_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/line_state.h"

namespace {

// The curve under the cursor when the pick's point was placed.
EntData* g_picked = nullptr;

// Feedback hook of the pick in circle_PickCurve. It notes the snapped curve at the moment of the
// press, click or drop, since the snap may have changed by the time tracking returns. A snap to
// something that isn't a curve leaves the earlier note in place.
int16_t NotePick(InputEvent* record, Pt3D, int16_t phase) {
    if (record == nullptr || record->NumPts <= 0 || gSCData == nullptr)
        return 1;
    if (phase == INPUT_PHASE_PRESS || phase == INPUT_PHASE_CLICK || phase == INPUT_PHASE_DROP) {
        EntData* curve = gSCData->GetSnapCurve();
        if (curve_Cast(curve) != nullptr)
            g_picked = curve;
    }
    return 1;
}

// Shows candidate k (1-based) as the preview.
void ShowCandidate(size_t k) {
    auto& list = circle_State().solutions;
    // k is unsigned, so 0 has to be ruled out before k - 1 is used as an index.
    if (k == 0 || k > list.size() || list[k - 1] == nullptr || list[k - 1]->NumDefPts() <= 0 ||
        ModelList == nullptr)
        return;
    CircleClass* candidate = list[k - 1];
    // The preview sits in the model list while the solutions vector still holds it, so it must be
    // taken off again through HideShown or circle_CommitSolution.
    if (!ModelList->Append(candidate))
        return;
    candidate->Update();
    candidate->DrawAs(1);
    EditBar_SetEntity(candidate);
}

// Takes the shown candidate off the model list (it stays in the list).
void HideShown() {
    CircleToolState& state = circle_State();
    const auto k = static_cast<size_t>(state.shown);
    if (k == 0 || k > state.solutions.size() || state.solutions[k - 1] == nullptr)
        return;
    CircleClass* shown = state.solutions[k - 1];
    // The bar lets go first, so it isn't left attached to an entity that is off the model list.
    if (EditBar_GetEntity(false) == shown)
        EditBar_ReleaseEntity(false);
    shown->DrawAs(4);
    if (ModelList != nullptr)
        ModelList->RemoveEntity(shown);
}

}  // namespace

// Repeats until a live curve is picked or gLeaveTool is set, so false means the user is leaving.
// In that case the point is left unwritten.
bool circle_PickCurve(EntData** curve, Pt3D* point) {
    *curve = nullptr;
    while (*curve == nullptr && gLeaveTool == 0) {
        if (gSCData != nullptr)
            gSCData->SelectOnlySnapFilter(-3, 0);
        // Cleared on each round, or a curve noted in an earlier pick could be taken for this one.
        g_picked = nullptr;
        InputEvent record(1, 1);
        record.ShowMarkers = 0;
        record.Feedback = NotePick;
        record.input_TrackPoints(INPUT_TRACK_MIN);
        if (gLeaveTool == 0 && record.NumPts >= 1) {
            EntData* picked =
                g_picked != nullptr ? g_picked : (gSCData != nullptr ? gSCData->GetSnapCurve() : nullptr);
            if (curve_Cast(picked) != nullptr && line_IsLive(picked)) {
                *curve = picked;
                *point = record.Pts[0];
            }
        }
    }
    g_picked = nullptr;
    if (gSCData != nullptr)
        gSCData->SaveState();
    return *curve != nullptr;
}

// Answers 1 when it has moved to another candidate and 0 when the event isn't its own or nothing
// is shown.
int16_t circle_CycleSolutionHook(int16_t code) {
    CircleToolState& state = circle_State();
    if (code != 0 || drawtool_ControlStamp() != -1 || state.solutions.empty() || state.shown == 0)
        return 0;
    // Has to run before state.shown changes, because it finds the candidate to hide through that
    // number.
    HideShown();
    int32_t k = state.shown;
    // Wraps past the end. With three candidates, shown 3 gives k = 0 and candidate 1 comes next;
    // shown 1 keeps k = 1 and candidate 2 comes next.
    if (k >= static_cast<int32_t>(state.solutions.size()))
        k = 0;
    ShowCandidate(static_cast<size_t>(k) + 1);
    state.shown = k + 1;
    return 1;
}

void circle_CommitSolution() {
    CircleToolState& state = circle_State();
    std::vector<CircleClass*> list;
    // Empties the shared list up front, so the pointers handled below are no longer reachable
    // through the state.
    list.swap(state.solutions);
    const auto shown = static_cast<size_t>(state.shown);
    for (size_t i = 0; i < list.size(); ++i) {
        CircleClass* candidate = list[i];
        if (candidate == nullptr)
            continue;
        // i counts from 0 and shown from 1; shown 0 matches nothing, so every candidate is
        // deleted.
        if (i + 1 == shown) {
            if (EditBar_GetEntity(false) == candidate)
                EditBar_ReleaseEntity(false);
            // The preview's entry goes first, since circle_Commit adds the circle again as part of
            // an undo command.
            if (ModelList != nullptr)
                ModelList->RemoveEntity(candidate);
            // On success ownership has passed on and the delete is skipped; a refused candidate
            // falls through to it.
            if (circle_Commit(candidate))
                continue;
        }
        delete candidate;
    }
    state.shown = 0;
}

void circle_TangentPointTool() {
    CircleToolState& state = circle_State();
    circle_FillDiameterBar(nullptr);
    EditBar_Setup(circle_DiameterBarApply, true);
    state.tangentCurves[0] = nullptr;
    state.tangentCurves[1] = nullptr;
    drawtool_Status(1, CIRCLE_TEXT_PICK_FIRST);
    while (gLeaveTool == 0) {
        win_SetCursorShape(CIRCLE_CURSOR_PICK_FIRST);
        EntData* a = nullptr;
        Pt3D pa;
        // A false pick comes with gLeaveTool set, so continue ends the loop here.
        if (!circle_PickCurve(&a, &pa))
            continue;
        // Until the second curve is picked the previous pair's candidate is still on show; without
        // the hook Control no longer cycles it.
        drawtool_SetControlHook(nullptr);
        win_SetCursorShape(CIRCLE_CURSOR_PICK_SECOND);
        drawtool_Status(1, CIRCLE_TEXT_PICK_SECOND);
        EntData* b = nullptr;
        Pt3D pb;
        if (!circle_PickCurve(&b, &pb))
            continue;
        // Midpoint of the two picks, handed to the search: (0, 0, 0) and (4, 2, 0) give (2, 1, 0).
        const Pt3D middle = (pa + pb) * 0.5;
        // Settles the previous pair's candidates before the new list replaces them; otherwise
        // their pointers would be lost.
        circle_CommitSolution();
        CurveClass* const pair[2] = {curve_Cast(a), curve_Cast(b)};
        std::vector<CircleClass*> found;
        // Reads the radius for each pair, so a changed default applies from the next pair on.
        circle_TangentCirclesOfRadius(state.defaultRadius, pair, middle, &found);
        const Color8 colour = globals != nullptr ? globals->DefaultPen.GetColor() : Color8();
        for (CircleClass* c : found)
            if (c != nullptr)
                c->SetColor(colour);
        state.solutions = std::move(found);
        if (!state.solutions.empty()) {
            state.shown = 1;
            ShowCandidate(1);
        } else {
            state.shown = 0;
            message_Port().MessageBox(1, IString_Text(CIRCLE_TEXT_NO_CANDIDATE),
                                      IString_Text(CIRCLE_TEXT_NO_CANDIDATE_CAPTION));
        }
        drawtool_SetControlHook(circle_CycleSolutionHook);
        drawtool_Status(1, CIRCLE_TEXT_CYCLE);
        state.tangentCurves[0] = a;
        state.tangentCurves[1] = b;
    }
    drawtool_SetControlHook(nullptr);
    // Leaving the tool keeps the candidate on show and deletes the rest.
    circle_CommitSolution();
    EditBar_Setup(nullptr, true);
    win_SetCursorShape(CIRCLE_CURSOR_ARROW);
}
