// The two-curve corner pick (see corner.h): a click on each curve near the
// corner, a triangle marker at the first click and a rubber line from it to
// the cursor, then the checks that the pair can be cornered.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/curveutils/curve_planes.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_track.h"
#include "modeling/palettes/popup.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/corner/corner.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"

namespace {

// Passed negated to SelectOnlySnapFilter for ordinary picks; corner_OnShiftKey replaces it with
// -100 while Shift is held and selects it again on release.
constexpr int16_t kSnapOnCurve = 3;
// A tolerance per axis, not a distance: picks that differ by 1e-6 in x, y and z at once still
// count as the same.
constexpr double kSamePick = 1e-6;

// The rubber line of the second pick: from the first pick to the cursor.
struct Rubber {
    Pt3D from;
    Pt3D to;
    // True while the line is on the screen. Drawing it a second time removes it, so this flag must
    // match the screen or a stray line stays behind.
    bool drawn = false;
};
// Shared by PickFeedback, which moves the line, and the pick functions, which seed it before a
// pick and erase it after.
Rubber g_rubber;

// The drag across curves while Shift is held: armed by the Shift press, it
// collects the curves the pointer crosses during the drag, in the order
// crossed, with the points where it crossed them.
struct DragAcross {
    const PopUpClass* palette = nullptr;
    // The last Shift press already handled. The start value -2 is neither the release value -1 nor
    // the idle value 0.
    int32_t lastPress = -2;
    bool armed = false;
    // Set by the first drag phase seen while armed and not cleared by letting Shift go; PickCurve
    // ends on it, and corner_PickTwoCurves then reads the hits.
    bool dragged = false;
    // Whether `last` holds a pointer position of the current tracking; until then there is no step
    // to test for crossings.
    bool started = false;
    Pt3D last;
    // Holds each curve once. The first two entries become the two curves of the corner.
    std::vector<std::pair<EntData*, Pt3D>> hits;
};
DragAcross g_drag;

// A curve crossed again keeps its first place and point: crossing A, B and A again leaves A, B, so
// a wavering drag still names two different curves.
void AddHit(EntData* curve, const Pt3D& at) {
    for (const auto& hit : g_drag.hits)
        if (hit.first == curve)
            return;
    g_drag.hits.emplace_back(curve, at);
}

// The curves the pointer's step from the last point to `to` crosses, nearest
// the last point first.
void CollectCrossed(const Pt3D& to) {
    const Pt3D from = g_drag.last;
    // The last point moves on even when the step turns out too short to test, so the next step
    // starts where the pointer really is.
    g_drag.last = to;
    if (Pt3D_Distance(from, to) < 1e-12)
        return;
    // The step is a temporary line that is in no list, so the walk over ModelList cannot meet it.
    LineClass step(&from, &to);
    step.Update();
    std::vector<std::pair<double, std::pair<EntData*, Pt3D>>> crossed;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        // Skips anything that is not a curve of category 1, and curves that are deleted or hidden.
        // Deleted entities have to be tested for, since they can still be met in the list.
        if (curve_Cast(entity) == nullptr || entity->Category() != 1 ||
            entity->Flags().DeleteState() != ENT_LIVE || !entity->IsVisible())
            continue;
        Pt3D points[CURVE_INTERSECT_CAPACITY];
        int count = 0;
        curve_Intersect(&step, entity, 0, points, &count);
        for (int i = 0; i < count; ++i)
            crossed.push_back({Pt3D_Distance(from, points[i]), {entity, points[i]}});
    }
    // One step can cross several curves, and one curve several times, so sorting must come before
    // AddHit drops repeats. With A crossed at distances 5 and 2 and B at 3, the order is 2, 3, 5
    // and the hits are A at 2, then B at 3.
    std::sort(crossed.begin(), crossed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& c : crossed)
        AddHit(c.second.first, c.second.second);
}

bool g_rubberOn = false;

// The pick's feedback: the rubber line of the second pick, and while Shift
// is held the curves crossed by the drag.
int16_t PickFeedback(InputEvent*, Pt3D point, int16_t phase) {
    // Runs before the rubber test below, because a drag may begin during the first pick, when
    // there is no rubber line.
    if (g_drag.armed && (phase == INPUT_PHASE_PRESS || phase == INPUT_PHASE_DRAG)) {
        if (phase == INPUT_PHASE_DRAG)
            g_drag.dragged = true;
        // The first point of a tracking only seeds `last`; testing it would join it to a position
        // left from an earlier one.
        if (!g_drag.started) {
            g_drag.started = true;
            g_drag.last = point;
        } else {
            CollectCrossed(point);
        }
    }
    if (!g_rubberOn)
        return 0;
    // Takes the old line off by drawing it again at its old end, so this must come before `to`
    // changes. In the redraw phase that step is skipped: with the old line no longer on the
    // screen, drawing it would add it.
    if (g_rubber.drawn && phase != INPUT_PHASE_REDRAW)
        corner_XorLine(g_rubber.from, g_rubber.to);
    g_rubber.to = point;
    corner_XorLine(g_rubber.from, g_rubber.to);
    g_rubber.drawn = true;
    return 0;
}

// One click on a curve other than `other`; false once the tool is left or a
// drag across curves ended the pick.
bool PickCurve(EntData* other, bool rubber, EntData** curve, Pt3D* point) {
    *curve = nullptr;
    g_rubberOn = rubber;
    while (gLeaveTool == 0) {
        InputEvent record(1, 1);
        record.ShowMarkers = 0;
        record.Feedback = PickFeedback;
        g_drag.started = false;
        record.input_TrackPoints(INPUT_TRACK_MIN);
        // Tested before the point count, since a drag ends the pick whether or not it left a
        // point. The false returned here is not a cancel; the caller tells the two apart by
        // g_drag.dragged.
        if (g_drag.dragged)
            return false;
        if (gLeaveTool != 0 || record.NumPts < 1)
            continue;
        const Pt3D click = record.RefPts(0);
        // The entity the cursor snapped to comes first; the search under the click is the fallback
        // when there is none or it is no usable curve.
        EntData* entity = gSCData != nullptr ? gSCData->GetSnapEntity() : nullptr;
        if (curve_Cast(entity) == nullptr || entity->Category() != 1)
            entity = drawtool_CurveUnderClick(click);
        // A miss, or a click on the curve already picked, is passed over without a message and the
        // loop waits for another click.
        if (entity == nullptr || entity == other || curve_Cast(entity) == nullptr)
            continue;
        *curve = entity;
        *point = click;
        return true;
    }
    return false;
}

bool SamePoint(const Pt3D& a, const Pt3D& b) {
    return std::abs(a.x - b.x) <= kSamePick && std::abs(a.y - b.y) <= kSamePick &&
           std::abs(a.z - b.z) <= kSamePick;
}

// Whether the calling tool takes a drag across two curves: the two-curve
// fillet and the chamfer of the "Corner:" palette, the trim palette's first
// item and its corner trim.
bool DragsAcross(const PopUpClass* palette) {
    if (palette == nullptr)
        return false;
    const int16_t item = palette->GetSelection();
    if (palette->GetMenuId() == CORNER_PALETTE_ID)
        return item == CORNER_ITEM_FILLET2 || item == CORNER_ITEM_CHAMFER;
    // Item 0 is accepted here but has no cursor or hint in corner_OnShiftKey, so a drag there
    // works with the display unchanged.
    if (palette->GetMenuId() == CORNER_TRIM_PALETTE_ID)
        return item == 0 || item == CORNER_TRIM_PALETTE_ITEM;
    return false;
}

}  // namespace

// Key hook installed by corner_PickTwoCurves for the tools DragsAcross accepts. The key state is
// -1 on release, 0 when nothing was pressed since the pick began, and otherwise a value that
// identifies the press.
int16_t corner_OnShiftKey(int16_t) {
    if (globals == nullptr)
        return 1;
    const int32_t press = globals->KeyState(KEY_SHIFT_STATE);
    CornerState& state = corner_State();
    if (press == -1) {
        // Shift let go: the tool's prompt and the on-curve snapping come back.
        g_drag.armed = false;
        status_Port().ui_ShowStatus(1, 0, state.prompt.c_str());
        if (gSCData != nullptr)
            gSCData->SelectOnlySnapFilter(-kSnapOnCurve, 0);
        return 1;
    }
    // The hook can be called again for a press it has handled; going on would clear the hits
    // collected so far in the drag.
    if (press == g_drag.lastPress || press == 0)
        return 1;
    g_drag.lastPress = press;
    g_drag.armed = true;
    g_drag.hits.clear();
    if (gSCData != nullptr)
        gSCData->SelectOnlySnapFilter(-100, 0);
    const PopUpClass* palette = g_drag.palette;
    if (palette == nullptr)
        return 1;
    const int16_t item = palette->GetSelection();
    int16_t cursor = 0;
    uint32_t hint = 0;
    if (palette->GetMenuId() == CORNER_PALETTE_ID && item == CORNER_ITEM_FILLET2) {
        cursor = 91;
        hint = CORNER_TEXT_DRAG_FILLET;
    } else if (palette->GetMenuId() == CORNER_PALETTE_ID && item == CORNER_ITEM_CHAMFER) {
        cursor = 94;
        hint = CORNER_TEXT_DRAG_CHAMFER;
    } else if (palette->GetMenuId() == CORNER_TRIM_PALETTE_ID && item == CORNER_TRIM_PALETTE_ITEM) {
        cursor = 97;
        hint = CORNER_TEXT_DRAG_TRIM;
    }
    // A hint of 0 means the tool has no drag text, so both the cursor and the status line stay as
    // they are.
    if (hint != 0) {
        win_SetCursorShape(cursor);
        status_Port().ui_ShowStatus(4, 0, IString_Text(hint).c_str());
    }
    return 1;
}

// Draws with a pen that inverts, then restores the normal one. A second call with the same points
// erases the line, so callers keep their calls in pairs.
void corner_XorLine(const Pt3D& a, const Pt3D& b) {
    int16_t ah = 0, av = 0, bh = 0, bv = 0;
    input_ModelToPixel(a, &ah, &av);
    input_ModelToPixel(b, &bh, &bv);
    win2d_SetPenStyle(2, 1, 1);
    win2d_MoveTo(ah, av);
    win2d_LineTo(bh, bv);
    win2d_SetPenStyle(1, 1, 1);
}

// The offsets are in pixels, so the triangle has one size at any zoom. For a point at pixel (100,
// 50) its corners are (96, 54), (100, 46) and (104, 54). Like the line, it is erased by a second
// call.
void corner_XorMarker(const Pt3D& p) {
    int16_t x = 0, y = 0;
    input_ModelToPixel(p, &x, &y);
    win2d_SetPenStyle(2, 1, 1);
    win2d_MoveTo(static_cast<int16_t>(x - 4), static_cast<int16_t>(y + 4));
    win2d_LineTo(x, static_cast<int16_t>(y - 4));
    win2d_LineTo(static_cast<int16_t>(x + 4), static_cast<int16_t>(y + 4));
    win2d_LineTo(static_cast<int16_t>(x - 4), static_cast<int16_t>(y + 4));
    win2d_SetPenStyle(1, 1, 1);
}

// `kind` indexes the table; a value outside 0 to 4 leaves the cursor alone.
void corner_SetPickCursor(int16_t kind) {
    static const int16_t kCursors[] = {93, 96, 99, 101, 60};
    if (kind >= 0 && kind < 5)
        win_SetCursorShape(kCursors[kind]);
}

// Returns 0 for no title, which covers a null palette, another palette and the three-curve fillet;
// corner_CheckPair then shows its message untitled.
uint32_t corner_MessageTitle(const PopUpClass* palette) {
    if (palette == nullptr || palette->GetMenuId() != CORNER_PALETTE_ID)
        return 0;
    switch (palette->GetSelection()) {
        case CORNER_ITEM_FILLET2:
            return CORNER_TEXT_FILLET_TITLE;
        case CORNER_ITEM_CHAMFER:
            return CORNER_TEXT_CHAMFER_TITLE;
        case CORNER_ITEM_CHAMFER_ANGLE:
            return CORNER_TEXT_ANGLE_TITLE;
        default:
            return 0;
    }
}

int16_t corner_AnyInGroup(EntData* first, EntData* second) {
    // A missing curve counts as grouped, so a caller that refuses grouped curves refuses it too.
    if (first == nullptr || second == nullptr)
        return 1;
    return first->GroupDraw() != 0 || second->GroupDraw() != 0 ? 1 : 0;
}

// Returns 1 when the pair passes. The tests run in order and stop at the first failure, so the
// user gets one message, and coplanarity is asked only of curves already known to be planar.
int16_t corner_CheckPair(EntData* first, EntData* second, const PopUpClass* palette) {
    uint32_t refusal = 0;
    if (curve_IsPlanar(first) == 0 || curve_IsPlanar(second) == 0)
        refusal = CORNER_TEXT_NOT_PLANAR;
    else if (curve_AreCoplanar(first, second) == 0)
        refusal = CORNER_TEXT_NOT_COPLANAR;
    else if (corner_AnyInGroup(first, second) != 0)
        refusal = CORNER_TEXT_IN_GROUP;
    if (refusal == 0)
        return 1;
    const uint32_t title = corner_MessageTitle(palette);
    message_Port().MessageBox(1, IString_Text(refusal), title != 0 ? IString_Text(title) : std::string());
    return 0;
}

// Returns 1 with all outputs filled, or 0 with `curves`, `picks` and `guide` untouched. Two clicks
// normally name the curves, but a Shift drag can replace both at either stage.
int16_t corner_PickTwoCurves(int16_t kind, EntData* curves[2], Pt3D* guide, Pt3D picks[2],
                             const char* trimPrompt, const char* keepPrompt, const PopUpClass* palette) {
    CornerState& state = corner_State();
    state.picked[0] = state.picked[1] = nullptr;
    if (gSCData != nullptr)
        gSCData->SelectOnlySnapFilter(-kSnapOnCurve, 0);
    // Must come before the hook is installed, because the hook reads the palette and the last
    // press from here.
    g_drag = DragAcross{};
    g_drag.palette = palette;
    if (globals != nullptr) {
        globals->SetShiftKeyHook(DragsAcross(palette) ? corner_OnShiftKey : nullptr);
        // Clears a Shift press from before this pick; the hook ignores 0.
        globals->KeyState(KEY_SHIFT_STATE) = 0;
    }
    Pt3D p0, p1;
    EntData *first = nullptr, *second = nullptr;
    bool ok = PickCurve(nullptr, false, &first, &p0);
    // ControlKey reads this to choose between the prompts for the first and the second curve, so
    // it is set before the second pick starts.
    state.picked[0] = first;
    if (ok) {
        corner_XorMarker(p0);
        corner_SetPickCursor(kind);
        // corner_PickThreeCurves passes null prompts, which leaves the status line and
        // state.prompt as they were.
        if (trimPrompt != nullptr && keepPrompt != nullptr) {
            state.prompt = state.trimMode == CORNER_TRIM ? trimPrompt : keepPrompt;
            status_Port().ui_ShowStatus(1, 0, state.prompt.c_str());
        }
        g_rubber = Rubber{p0, p0, false};
        ok = PickCurve(first, true, &second, &p1);
        // Erases whatever the second pick left on the screen, also when that pick was cancelled or
        // ended by a drag. The marker goes the same way below.
        if (g_rubber.drawn)
            corner_XorLine(g_rubber.from, g_rubber.to);
        g_rubber.drawn = false;
        state.picked[1] = second;
        corner_XorMarker(p0);
    }
    g_rubberOn = false;
    if (gSCData != nullptr)
        gSCData->SaveState();
    if (globals != nullptr)
        globals->SetShiftKeyHook(nullptr);
    // A drag across curves names both curves, in the order crossed, and where
    // it crossed them.
    if (g_drag.dragged && gLeaveTool == 0) {
        if (g_drag.hits.size() < 2)
            return 0;
        first = g_drag.hits[0].first;
        second = g_drag.hits[1].first;
        // Stored as the last picks too, so the same-point case below gives these very points back.
        state.lastPicks[0] = p0 = g_drag.hits[0].second;
        state.lastPicks[1] = p1 = g_drag.hits[1].second;
        state.picked[0] = first;
        state.picked[1] = second;
        // PickCurve returned false because of the drag, so success has to be set again here.
        ok = true;
    }
    if (!ok || gLeaveTool != 0 || first == nullptr || second == nullptr || first == second)
        return 0;
    if (SamePoint(p0, p1)) {
        p0 = state.lastPicks[0];
        p1 = state.lastPicks[1];
    }
    if (corner_CheckPair(first, second, palette) == 0)
        return 0;
    curves[0] = first;
    curves[1] = second;
    picks[0] = p0;
    picks[1] = p1;
    // The guide is the midpoint of the picks: (0, 0, 0) and (4, 2, 0) give (2, 1, 0).
    Pt3D_Lerp(0.5, p0, p1, guide);
    return 1;
}

// Takes the first two curves through corner_PickTwoCurves, with its pair checks but, having no
// palette, without the Shift drag. If the third pick fails, curves[0] and curves[1] are already
// filled, so callers must go by the return value.
int16_t corner_PickThreeCurves(int16_t kind, EntData* curves[3], Pt3D picks[3]) {
    Pt3D guide;
    if (corner_PickTwoCurves(kind, curves, &guide, picks, nullptr, nullptr, nullptr) == 0)
        return 0;
    if (gSCData != nullptr)
        gSCData->SelectOnlySnapFilter(-kSnapOnCurve, 0);
    // Leaves the second pick marked and joined to the first while the third is awaited. The same
    // two calls after the pick erase them, before any return.
    corner_XorMarker(picks[1]);
    corner_XorLine(picks[1], picks[0]);
    g_rubber = Rubber{picks[1], picks[1], false};
    EntData* third = nullptr;
    Pt3D p2;
    // The third curve may be either of the others: the circle then fails.
    const bool ok = PickCurve(nullptr, true, &third, &p2);
    if (g_rubber.drawn)
        corner_XorLine(g_rubber.from, g_rubber.to);
    g_rubber.drawn = false;
    corner_XorLine(picks[1], picks[0]);
    corner_XorMarker(picks[1]);
    if (gSCData != nullptr)
        gSCData->SaveState();
    if (!ok || gLeaveTool != 0 || third == nullptr)
        return 0;
    curves[2] = third;
    picks[2] = p2;
    return 1;
}
