// Connected Line (see line_connected.h).
#include "modeling/tools/draw/line_connected.h"

#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt_cnum.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/display/window/window_table.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/line_bar.h"
#include "modeling/tools/draw/line_state.h"
#include "modeling/tools/draw/line_tool.h"

namespace {

// Runs chains of touching segments: line_ConnectedTool takes a first line from two clicks, then
// hands a second input record to line_ChainRubberBand, which rebuilds the pending segment as the
// cursor moves and commits it on a press. The Control hook switches g_arcMode, which
// line_BuildChainSegment reads to choose between a line and a tangent arc. A new segment starts at
// the end of the current line, so a first segment must be committed before the chain input begins.
// While a chain runs, activeChain lets the edit bar handlers correct its last two points after a
// typed change.
int32_t g_arcMode = -2;
double g_arcRadius = 1.0;
// The arc's normal is taken from T x (C - S) only above this length.
constexpr double kArcNormal = 1e-5;

// Both idle values count as off: -2 before the first press and 0 after a release. Otherwise the
// value is the stamp of the press that turned arcs on.
bool ArcModeOn() {
    return g_arcMode != 0 && g_arcMode != -2;
}

// The end of a segment: a line's point 1, an arc's point 2.
Pt3D SegmentEnd(EntData* segment) {
    // An arc's point 1 is its start plus the tangent, so its end is point 2.
    return segment->Type() == ENT_LINE ? segment->RefPts(1) : segment->RefPts(2);
}

void SnapOnCurve(EntData* curve) {
    if (gSCData != nullptr)
        gSCData->snapCurve = curve;
}

void Cursor(int16_t id) {
    win_SetCursorShape(id);
    if (globals != nullptr)
        globals->CursorId = id;
}

}  // namespace

int32_t& line_ArcMode() {
    return g_arcMode;
}

double& line_ArcRadius() {
    return g_arcRadius;
}

void line_DeleteTemp(EntData* entity) {
    if (entity == nullptr)
        return;
    // The drawing window must be current before the entity is taken off the screen, as the edit
    // bar may have been in use.
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
    entity->DrawAs(4);
    delete entity;
}

void line_ConnectedTool() {
    line_SetupBar();
    g_arcMode = -2;
    line_ClearShared();
    LineToolState& state = line_State();
    while (gLeaveTool == 0) {
        // With an entity on the bar the length field gets the focus, otherwise the start's X.
        EditBar_SetActiveField(EditBar_GetEntity(true) != nullptr ? 6 : 0);
        drawtool_Status(1, LINE_TEXT_CHAIN_PROMPT);
        LineInput first(2, 2, LINE_VARIANT_CHAIN_FIRST);
        // The shared pointer refers to a local record, so it is cleared again as soon as tracking
        // returns.
        state.activeChain = &first;
        first.input_TrackPoints(INPUT_TRACK_MIN);
        state.activeChain = nullptr;
        EntData* segment = first.FeedbackEnt;
        // The segment is taken out of the record here, so from now on this function must commit or
        // delete it.
        first.FeedbackEnt = nullptr;
        if (gLeaveTool != 0) {
            line_DeleteTemp(segment);
            break;
        }
        if (segment == nullptr)
            continue;
        // The first segment needs a length like every line.
        if (segment->NumDefPts() < 2 || drawtool_SamePoint(segment->RefPts(0), segment->RefPts(1))) {
            line_DeleteTemp(segment);
            continue;
        }
        segment->SetColor(globals != nullptr ? globals->DefaultPen.GetColor() : Color8());
        segment->DrawAs(-2);
        if (!line_Commit(segment, &first)) {
            delete segment;
            continue;
        }
        drawtool_Status(1, LINE_TEXT_CHAIN_NEXT);
        InputEvent chain(1, LINE_CHAIN_MAX_POINTS);
        chain.ShowMarkers = 0;
        chain.SecondaryEnds = 1;
        chain.Feedback = line_ChainRubberBand;
        state.activeChain = &chain;
        // The hook is installed only after the first segment is committed, so Control cannot ask
        // for an arc with nothing to be tangent to.
        drawtool_SetControlHook(line_ChainKeyHook);
        SnapOnCurve(line_CurrentLine());
        // The chain record starts with the first segment's two ends as its vertices. The bar
        // handlers rewrite the last two points and do nothing to a chain with fewer than two.
        for (int i = 0; i < 2; ++i)
            if (Pt3D* p = chain.AccessPts(i))
                *p = first.Pts[i];
        chain.NumPts = 2;
        EditBar_SetMode(0);
        chain.input_TrackPoints(INPUT_TRACK_KEY);
        EditBar_SetMode(1);
        // The segment that still follows the cursor is no part of the chain.
        line_DeleteTemp(chain.FeedbackEnt);
        chain.FeedbackEnt = nullptr;
        state.activeChain = nullptr;
        drawtool_SetControlHook(nullptr);
        // The hook is gone, so a release would no longer be noticed here; a chain ended with
        // Control held must not leave arcs on for the next one.
        if (ArcModeOn())
            g_arcMode = 0;
    }
    EditBar_Setup(nullptr, true);
    drawtool_SetControlHook(nullptr);
    line_ClearShared();
}

void line_BuildChainSegment(InputEvent* record, const Pt3D& s, const Pt3D& c) {
    EntData* segment = record->FeedbackEnt;
    const bool arc = ArcModeOn();
    // A pending segment is reused while its type fits the mode. When Control changes the mode, the
    // old one is deleted and one of the other type takes its place in the record.
    if (segment == nullptr || (segment->Type() == ENT_CIRCLE) != arc) {
        delete segment;
        record->FeedbackEnt = nullptr;
        if (arc) {
            auto* circle = new (std::nothrow) CircleClass();
            if (circle != nullptr)
                circle->SetSubType(CIRCLE_ARC_TANGENT);
            segment = circle;
        } else {
            segment = new (std::nothrow) LineClass();
        }
        if (segment == nullptr)
            return;
        segment->SetColorRGB(0, 0, 0);
        record->FeedbackEnt = segment;
    }
    EntData* current = line_CurrentLine();
    if (current == nullptr)
        return;
    if (!arc) {
        // A line segment is drawn from its points as they stand; it is
        // updated when it is committed.
        const Pt3D ends[2] = {s, c};
        segment->AssignPts(ends, 2);
        return;
    }
    auto* circle = static_cast<CircleClass*>(segment);
    Pt3D end, tangent;
    auto* previous = dynamic_cast<CurveClass*>(current);
    bool built = false;
    // The previous segment is evaluated at parameter 1, its end, to get the tangent the arc must
    // leave along.
    if (previous != nullptr && previous->Evaluate(2, 1.0, &end, &tangent) != 0) {
        // The cross product orients the arc's plane towards the cursor: tangent (1,0,0) and c - s
        // = (1,1,0) give (0,0,1). A cursor straight ahead, c - s = (2,0,0), gives zero length, so
        // there is no plane and no arc.
        Pt3D n = tangent ^ (c - s);
        const double length = n.Length();
        if (length > kArcNormal) {
            circle->SetNormal(n * (1.0 / length));
            const Pt3D pts[3] = {s, s + tangent, c};
            circle->AssignPts(pts, 3);
            built = circle->Update() != 0;
        }
    }
    // A failed arc is removed from the record as well as deleted, so the caller sees null instead
    // of a dangling pointer.
    if (!built) {
        delete circle;
        record->FeedbackEnt = nullptr;
    }
}

int16_t line_ChainRubberBand(InputEvent* record, Pt3D point, int16_t phase) {
    EntData* current = line_CurrentLine();
    if (record == nullptr || current == nullptr || current->NumDefPts() < 2)
        return 0;
    // A press starts from a fresh entity, since the one built below may go into the model.
    if (phase == INPUT_PHASE_PRESS && record->FeedbackEnt != nullptr) {
        record->FeedbackEnt->DrawAs(-2);
        delete record->FeedbackEnt;
        record->FeedbackEnt = nullptr;
    }
    if (record->FeedbackEnt == nullptr) {
        auto* line = new (std::nothrow) LineClass();
        if (line == nullptr)
            return 0;
        line->SetColorRGB(0, 0, 0);
        record->FeedbackEnt = line;
        if (gSCData != nullptr)
            gSCData->SetTrackedPoints(record->Pts, record->NumPts);
    } else if (phase != INPUT_PHASE_REDRAW) {
        // The old image is taken off before the points change and the new one drawn after the
        // rebuild; a redraw skips the first half.
        record->FeedbackEnt->DrawAs(-2);
    }
    // The start comes from the current line and not from the record's points, so a typed edit of
    // the last segment moves where the next one begins.
    const Pt3D s = SegmentEnd(current);
    const Pt3D c = point;
    if (drawtool_SamePoint(s, c)) {
        // Nothing to show or place: the segment waits unseen for a move.
        delete record->FeedbackEnt;
        record->FeedbackEnt = nullptr;
        return 1;
    }
    line_BuildChainSegment(record, s, c);
    EntData* segment = record->FeedbackEnt;
    if (segment == nullptr)
        return 1;
    segment->DrawAs(-2);
    if (phase == INPUT_PHASE_PRESS) {
        // This second call cancels the one just above, so the rubber-band image is gone before the
        // segment gets its pen colour.
        segment->DrawAs(-2);
        segment->SetColor(globals != nullptr ? globals->DefaultPen.GetColor() : Color8());
        if (current->Type() == ENT_CIRCLE) {
            // Back from an arc to line segments: the line fields again.
            line_SetupBar();
            EditBar_SetActiveField(6);
        }
        // The record lets go before the commit; if the commit fails, the segment still belongs to
        // this function and is deleted.
        record->FeedbackEnt = nullptr;
        if (!line_Commit(segment, record)) {
            delete segment;
            return 1;
        }
        SnapOnCurve(segment);
    }
    return 1;
}

// Stamp -1 is the release. A press counts only when its stamp differs from g_arcMode, so repeated
// calls during one press do not refill the bar over a value being typed.
int16_t line_ChainKeyHook(int16_t) {
    const int32_t stamp = drawtool_ControlStamp();
    if (stamp == -1) {
        drawtool_Status(5, 0);
        g_arcMode = 0;
        EntData* current = line_CurrentLine();
        // If the last segment is an arc, its diameter stays on the bar after the release and can
        // still be edited; otherwise the line fields return.
        if (current != nullptr && current->Type() == ENT_CIRCLE) {
            line_FillArcBar(current);
            EditBar_Setup(line_ArcBarApply, true);
        } else {
            line_SetupBar();
            EditBar_SetActiveField(6);
        }
        Cursor(LINE_CURSOR_ARROW);
    } else if (drawtool_IsPressStamp(stamp) && stamp != g_arcMode) {
        drawtool_Status(4, LINE_TEXT_NEXT_POINT);
        g_arcMode = stamp;
        line_FillArcBar(nullptr);
        EditBar_Setup(line_ArcBarApply, true);
        Cursor(LINE_CURSOR_ARC);
    }
    return 0;
}

void line_FillArcBar(EntData* arc) {
    auto* circle = dynamic_cast<CircleClass*>(arc);
    // The bar shows diameters while the code stores radii: the starting radius of 1.0 appears as
    // 2.0.
    const double value =
        circle != nullptr && circle->HasPoints() ? 2.0 * circle->GetRadius() : 2.0 * g_arcRadius;
    const uint8_t kind = EDITBAR_LENGTH;
    EditBar_SetValues(1, {IString_Text(LINE_TEXT_DIAMETER)}, &value, &kind);
    EditBar_SetActiveField(0);
}

int16_t line_ArcBarApply(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    double d = 0.0;
    txt::ScanDouble(texts[0].c_str(), &d);
    if (std::fabs(d) < DRAWTOOL_SAME_POINT)
        return 0;
    // The radius is remembered even for a live call or when no arc is attached, so the next fill
    // without an arc shows it.
    g_arcRadius = d / 2.0;
    if (live != 0)
        return 0;
    auto* arc = dynamic_cast<CircleClass*>(EditBar_GetEntity(true));
    if (arc == nullptr || arc->IsSubType(CIRCLE_ARC_TANGENT) == 0 || arc->AllocatedPts() < 3)
        return 0;
    const Pt3D start = arc->RefPts(0);
    arc->DrawAs(4);
    // The committed arc changes in a command of its own, its fields and
    // points recorded first, so undo gives the arc back as it was.
    DrawCommand command(LINE_TEXT_UNDO_EDIT);
    command.RecordPoints(arc);
    arc->SetRadius(std::fabs(g_arcRadius));
    // The offset is taken once, before the loop changes point 0. If the new radius moves the start
    // from (1,0,0) to (2,0,0), the offset is (-1,0,0), and shifting all three points by it puts
    // the start back on the previous segment's end.
    const Pt3D by = start - arc->RefPts(0);
    for (int32_t i = 0; i < 3; ++i) {
        const Pt3D p = arc->RefPts(i) + by;
        arc->SetPts(i, p.x, p.y, p.z);
    }
    // After the abort the arc is updated again, so that what it derives from its points matches
    // the restored ones.
    if (arc->Update() == 0) {
        command.Abort();
        arc->Update();
        arc->DrawAs(1);
        return 0;
    }
    command.Keep();
    arc->DrawAs(1);
    line_FillArcBar(arc);
    InputEvent* chain = line_State().activeChain;
    if (chain != nullptr && chain->NumPts >= 2 && chain->Pts != nullptr) {
        // The chain's last two vertices follow the resized arc, and the snap data is reset so it
        // tracks the new end.
        chain->Pts[chain->NumPts - 2] = arc->RefPts(0);
        chain->Pts[chain->NumPts - 1] = arc->RefPts(2);
        if (gSCData != nullptr) {
            gSCData->Reset(1);
            gSCData->SetTrackedPoints(chain->Pts, chain->NumPts);
        }
    }
    return 1;
}
