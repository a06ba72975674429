// The point-placed circle and arc tools (see circle_tools.h).
#include "modeling/tools/draw/circle_tools.h"

#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/circle_construct.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/display/window/window_table.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_track.h"
#include "modeling/input/input_wait.h"
#include "modeling/math/lines.h"
#include "modeling/ports/message_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/circle_bar.h"
#include "modeling/tools/draw/circle_state.h"
#include "modeling/tools/draw/draw_frame.h"

namespace {

// The rubber band changes a two-point circle only past this distance.
constexpr double kTwoPointMinimum = 1e-5;
// A tangent circle passes through its unmarked points within this, and
// touches its marked curves within the other (the constructions iterate to
// about 1e-5), both relative to a radius above 1.
constexpr double kThroughTolerance = 1e-6;
constexpr double kTouchTolerance = 1e-4;

void Message(uint32_t caption, uint32_t text) {
    message_Port().MessageBox(1, IString_Text(text), IString_Text(caption));
}

Color8 PenColour() {
    return globals != nullptr ? globals->DefaultPen.GetColor() : Color8();
}

// Takes the record's temporary circle out of it.
CircleClass* TakeTemp(InputEvent& record) {
    // The record gives up its entity in both cases, so the caller owns what is returned. A
    // feedback entity of another kind is deleted here and the caller gets null.
    auto* circle = dynamic_cast<CircleClass*>(record.FeedbackEnt);
    if (circle == nullptr)
        delete record.FeedbackEnt;
    record.FeedbackEnt = nullptr;
    return circle;
}

// Commits a finished temporary circle, or tells the user nothing was made.
void CommitOrTell(CircleClass* circle, uint32_t caption, uint32_t text) {
    // The circle is owned here. A successful circle_Commit returns before the delete; a refused
    // circle and a null one both end at the message, and deleting null does nothing.
    if (circle != nullptr) {
        // The temporary circle was black while the rubber band showed it; it takes the pen colour
        // only now.
        circle->SetColor(PenColour());
        circle->DrawAs(-2);
        if (circle_Commit(circle))
            return;
        circle->DrawAs(4);
    }
    delete circle;
    Message(caption, text);
}

// ---- Center Point and Opposite Point ----

struct TwoPointKind {
    int32_t variant;
    // Copied to state.twoPointKind, where StampCopy reads 1 as the opposite-point bar and anything
    // else as the centre bar.
    int16_t kind;
    // The shape shown until the first point is placed; the rubber band then sets its own.
    int16_t cursor;
    uint32_t prompt;
    uint32_t none;
};

void TwoPointTool(const TwoPointKind& t) {
    CircleToolState& state = circle_State();
    const bool centre = t.variant == CIRCLE_VARIANT_CENTER;
    if (centre) {
        circle_FillCenterBar(nullptr);
        EditBar_Setup(circle_CenterBarApply, true);
    } else {
        circle_FillOppositeBar(nullptr);
        EditBar_Setup(circle_OppositeBarApply, true);
    }
    state.lastCircle = nullptr;
    state.twoPointKind = t.kind;
    while (gLeaveTool == 0) {
        // Set again on each round, because the rubber band takes the hook away as soon as a first
        // point exists.
        drawtool_SetControlHook(circle_StampKeyHook);
        win_SetCursorShape(t.cursor);
        drawtool_Status(1, t.prompt);
        CircleInput record(2, 2, t.variant, circle_TwoPointRubberBand);
        if (centre)
            state.activeInput = &record;
        // The record lives only for this round, so the pointer to it in the shared state is
        // cleared straight after the tracking, before any path can leave the loop body.
        record.input_TrackPoints(INPUT_TRACK_MIN);
        state.activeInput = nullptr;
        // Taken out before the tests below, so that each way out of the round deals with the
        // circle itself: leaving deletes it, accepting hands it to CommitOrTell.
        CircleClass* circle = TakeTemp(record);
        if (gLeaveTool != 0) {
            if (circle != nullptr)
                circle->DrawAs(4);
            delete circle;
            break;
        }
        if (circle == nullptr && record.NumPts < 2)
            continue;  // a typed circle restarted the input
        // The accepted second point decides, as the rubber band showed it.
        if (circle != nullptr && record.NumPts >= 2 &&
            Pt3D_Distance(record.Pts[0], record.Pts[1]) > kTwoPointMinimum) {
            const Pt3D ends[2] = {record.Pts[0], record.Pts[1]};
            circle->AssignPts(ends, 2);
            circle->Update();
        }
        CommitOrTell(circle, CIRCLE_TEXT_NONE_CAPTION, t.none);
    }
    // Hook, edit bar and cursor belong to the tool and are put back on every way out, since the
    // loop ends only by leaving.
    drawtool_SetControlHook(nullptr);
    EditBar_Setup(nullptr, true);
    win_SetCursorShape(CIRCLE_CURSOR_ARROW);
}

// ---- the three-point family ----

struct ThreePointKind {
    // Travels in the record's ClientData and decides the sub type, the prompts and whether tangent
    // marks are applied.
    int32_t variant;
    int16_t cursor;
    uint32_t prompt;
    uint32_t caption;
    uint32_t none;
    // Must accept a CircleInput: the rubber bands cast the record to it without a check.
    InputFeedbackProc feedback;
};

// The centre arc does not come here; its own rubber band fills its bar.
void FillThreeBar(CircleClass* circle, int32_t variant) {
    if (variant == ARC_VARIANT_TANGENT)
        arc_FillTangentBar(circle);
    else
        circle_FillThreePointBar(circle);
}

void ThreePointLoop(const ThreePointKind& t) {
    CircleToolState& state = circle_State();
    while (gLeaveTool == 0) {
        // No point is placed yet, so a press of Control now shows the mark text for the first
        // point.
        if (t.variant == CIRCLE_VARIANT_THREE || t.variant == ARC_VARIANT_THREE)
            state.pointIndex = 0;
        if (t.variant == ARC_VARIANT_CENTER)
            EditBar_SetActiveField(EditBar_GetEntity(true) != nullptr ? 3 : 0);
        win_SetCursorShape(t.cursor);
        drawtool_Status(1, t.prompt);
        // A fresh record starts with seen at 0 and planeChosen false, so the side chosen for one
        // centre arc does not carry over to the next.
        CircleInput record(3, 3, t.variant, t.feedback);
        record.input_TrackPointsCount(INPUT_TRACK_MIN);
        if (gLeaveTool != 0) {
            CircleClass* circle = TakeTemp(record);
            if (circle != nullptr)
                circle->DrawAs(4);
            delete circle;
            break;
        }
        // The input ended without three points although the tool goes on: the round starts again
        // with no message.
        if (record.NumPts < 3) {
            delete TakeTemp(record);
            continue;
        }
        // The accepted points decide, as the rubber band showed them.
        if (record.seen < 3 && (t.variant == CIRCLE_VARIANT_THREE || t.variant == ARC_VARIANT_THREE)) {
            // Prompts are counted in the rubber band, which may not have run since the third point
            // was accepted. With Control held this call also marks the curve of that point, so it
            // has to come before the circle is solved.
            record.seen = 3;
            circle_PointPrompt(3, t.variant);
        }
        const Pt3D points[3] = {record.Pts[0], record.Pts[1], record.Pts[2]};
        // Points that coincide give no shape; the temporary circle is then drawn out and deleted
        // below, and the user gets the message.
        bool made = !drawtool_SamePoint(points[1], points[2]) && !drawtool_SamePoint(points[0], points[1]);
        if (made) {
            if (t.variant == ARC_VARIANT_CENTER) {
                // This is the rubber band's arc when there is one, otherwise a new one. If none
                // can be allocated, TakeTemp yields null below and CommitOrTell shows the message.
                CircleClass* arc = circle_MakeTempCircle(&record);
                if (arc != nullptr) {
                    arc->AssignPts(points, 3);
                    circle_SetPlaneFromPoints(arc, points, &record.planeChosen);
                    made = arc->Update() != 0;
                }
            } else {
                // The order of the two calls matters: circle_SolveThreePoints makes no circle of
                // its own and fails when the record holds none.
                made = circle_MakeTempCircle(&record) != nullptr &&
                       circle_SolveThreePoints(&record, t.variant, points);
            }
        }
        // Taken out only after solving, because tangent marks may have replaced the record's
        // circle by another object.
        CircleClass* circle = TakeTemp(record);
        if (!made) {
            if (circle != nullptr)
                circle->DrawAs(4);
            delete circle;
            // CommitOrTell deletes what it is given, so the pointer must not outlive the delete
            // above.
            circle = nullptr;
        }
        CommitOrTell(circle, t.caption, t.none);
    }
}

void ThreePointTool(const ThreePointKind& t, bool marks) {
    CircleToolState& state = circle_State();
    if (t.variant == ARC_VARIANT_CENTER) {
        arc_FillCenterBar(nullptr, nullptr);
        EditBar_Setup(arc_CenterBarApply, true);
    } else if (t.variant == ARC_VARIANT_TANGENT) {
        arc_FillTangentBar(nullptr);
        EditBar_Setup(arc_TangentBarApply, true);
    } else {
        circle_FillThreePointBar(nullptr);
        EditBar_Setup(circle_ThreePointBarApply, true);
    }
    if (marks) {
        state.tangentMark = 0;
        state.markSeen = -2;
        // Tells the mark hook whether to show the circle texts or the arc texts.
        state.threePointVariant = t.variant == CIRCLE_VARIANT_THREE ? 1 : 0;
        drawtool_SetControlHook(circle_TangentMarkHook);
    } else {
        drawtool_SetControlHook(nullptr);
    }
    ThreePointLoop(t);
    // The mark hook makes this same call when Control goes up. A tool left with Control still down
    // would not get there, so it is made here as well.
    if (marks && gSCData != nullptr)
        gSCData->SaveState();
    // The mark lives in state shared by the tools; left set, it would make circle_PointPrompt
    // collect curves in a later input.
    state.tangentMark = 0;
    drawtool_SetControlHook(nullptr);
    EditBar_Setup(nullptr, true);
    win_SetCursorShape(CIRCLE_CURSOR_ARROW);
}

// The default covers the tangent arc and any other value. circle_SolveThreePoints calls this again
// on each solve, so the mapping must stay the same for the life of a record.
uint8_t TempSubType(int32_t variant) {
    switch (variant) {
        case CIRCLE_VARIANT_THREE:
            return CIRCLE_THREE_POINTS;
        case ARC_VARIANT_THREE:
            return CIRCLE_ARC_THREE_POINTS_2;
        case ARC_VARIANT_CENTER:
            return CIRCLE_ARC_ANGLES;
        default:
            return CIRCLE_ARC_TANGENT;
    }
}

// The number of points a point prompt should have seen: points added since
// the last event are prompted for in order.
void PromptAdded(CircleInput* input) {
    // Points may arrive several at a time: with seen at 0 and NumPts at 2, the loop prompts for 1
    // and then 2. None is skipped, because prompt 1 also clears the old marks.
    while (input->seen < input->NumPts && input->seen < 3) {
        ++input->seen;
        circle_PointPrompt(input->seen, input->ClientData);
    }
}

// Whether the circle passes through the points of the unmarked slots and
// touches the curves of the marked ones.
bool Touches(CircleClass& circle, CurveClass* const curves[3], const Pt3D points[3]) {
    // Centre and radius are read from the circle as it stands, so it must have been updated before
    // the call.
    const Pt3D c = circle.GetCenter();
    const double r = circle.GetRadius();
    // Below a radius of 1 the tolerances are absolute. At a radius of 200 a point may be off by
    // 2e-4 and a curve by 0.02.
    const double scale = r > 1.0 ? r : 1.0;
    for (int i = 0; i < 3; ++i) {
        if (curves[i] == nullptr) {
            if (std::fabs(Pt3D_Distance(points[i], c) - r) > kThroughTolerance * scale)
                return false;
            continue;
        }
        // The circle touches the curve where the curve runs square to the
        // radius: an end of the curve on the circle is no touch.
        Pt3D foot, tangent;
        if (!curves[i]->ClosestPoint(0, c, &foot, &tangent, nullptr) ||
            std::fabs(Pt3D_Distance(foot, c) - r) > kTouchTolerance * scale)
            return false;
        // Both vectors have unit length, so the product is the cosine of the angle between them.
        // The limit of 1e-3 allows about 0.06 degrees away from square. If either vector has no
        // length the angle test is skipped and the distance alone decides.
        Pt3D along = tangent, across = foot - c;
        if (along.Normalize() && across.Normalize() && std::fabs(along * across) > kTouchTolerance * 10.0)
            return false;
    }
    return true;
}

}  // namespace

CircleInput::CircleInput(int16_t minPts, int16_t maxPts, int32_t variant, InputFeedbackProc feedback)
    : InputEvent(minPts, maxPts) {
    ShowMarkers = 0;
    Feedback = feedback;
    // The rubber bands get only the record, so the variant reaches them through this field.
    ClientData = variant;
}

void circle_CenterPointTool() {
    // Cursor 85 is for the first point; the rubber band changes to 86 for the second.
    TwoPointTool({CIRCLE_VARIANT_CENTER, 2, 85, CIRCLE_TEXT_CENTER_FIRST, CIRCLE_TEXT_CENTER_NONE});
}

void circle_OppositePointTool() {
    TwoPointTool({CIRCLE_VARIANT_OPPOSITE, 1, 83, CIRCLE_TEXT_OPPOSITE_FIRST, CIRCLE_TEXT_OPPOSITE_NONE});
}

void circle_ThreePointTool(int16_t variant) {
    // Any value other than 1 gives the arc.
    if (variant == 1)
        ThreePointTool({CIRCLE_VARIANT_THREE, 80, CIRCLE_TEXT_THREE_FIRST, CIRCLE_TEXT_THREE_CAPTION,
                        CIRCLE_TEXT_THREE_NONE, circle_ThreePointRubberBand},
                       true);
    else
        ThreePointTool({ARC_VARIANT_THREE, 77, ARC_TEXT_THREE_FIRST, ARC_TEXT_THREE_CAPTION,
                        ARC_TEXT_THREE_NONE, circle_ThreePointRubberBand},
                       true);
}

void arc_CenterPointTool() {
    // Without marks the tool clears the Control hook, so Control does nothing special during this
    // input.
    ThreePointTool({ARC_VARIANT_CENTER, 74, ARC_TEXT_CENTER_FIRST, ARC_TEXT_NONE_CAPTION,
                    ARC_TEXT_CENTER_NONE, arc_CenterRubberBand},
                   false);
}

void arc_TangentPointTool() {
    ThreePointTool({ARC_VARIANT_TANGENT, 88, ARC_TEXT_TANGENT_FIRST, ARC_TEXT_NONE_CAPTION,
                    ARC_TEXT_TANGENT_NONE, circle_ThreePointRubberBand},
                   false);
}

// ---- rubber bands ----

int16_t circle_TwoPointRubberBand(InputEvent* record, Pt3D point, int16_t phase) {
    // The cast is unchecked: this callback may be given only to a CircleInput.
    auto* input = static_cast<CircleInput*>(record);
    if (input == nullptr || input->NumPts <= 0 || input->Pts == nullptr)
        return 1;
    const bool centre = input->ClientData == CIRCLE_VARIANT_CENTER;
    // In the redraw phase the shown circle is drawn again without being drawn out first, even if
    // the point has not moved.
    bool erase = phase != INPUT_PHASE_REDRAW;
    if (input->seen == 0) {
        // The first point is placed: the prompt for the second, and the
        // centre bar shows the point with the diameter shown last.
        input->seen = 1;
        if (centre) {
            drawtool_Status(1, CIRCLE_TEXT_CENTER_SECOND);
            circle_ShowCenterAt(input->Pts[0]);
        } else {
            drawtool_Status(1, CIRCLE_TEXT_OPPOSITE_SECOND);
        }
    }
    auto* circle = dynamic_cast<CircleClass*>(input->FeedbackEnt);
    if (circle == nullptr) {
        circle = new (std::nothrow) CircleClass();
        if (circle == nullptr)
            return 0;
        // The record holds the circle from here on, until TakeTemp removes it.
        input->FeedbackEnt = circle;
        circle->SetColorRGB(0, 0, 0);
        circle->SetSubType(centre ? CIRCLE_CENTER_POINT : CIRCLE_DIAMETER);
        win_SetCursorShape(centre ? 86 : 84);
        circle_TakeSnapPlane(circle);
        EditBar_ReleaseEntity(false);
    }
    // From the first point on the stamp mode cannot start for this circle.
    drawtool_SetControlHook(nullptr);
    const Pt3D p0 = input->Pts[0];
    // A point nearer than the minimum leaves the circle as it was last shown, and TwoPointTool
    // applies the same distance to the accepted point. The first point thus does not collapse the
    // circle when the cursor returns to it.
    if (Pt3D_Distance(p0, point) > kTwoPointMinimum && circle->GetRadius() != 0.0) {
        // Drawing out must come before AssignPts, while the circle still holds the shape that is
        // on the screen. A circle without def points has not been shown yet.
        if (circle->NumDefPts() > 0 && erase)
            circle->DrawAs(-2);
        const Pt3D ends[2] = {p0, point};
        circle->AssignPts(ends, 2);
        circle->Update();
        circle->DrawAs(2);
        if (centre)
            circle_FillCenterBar(circle);
        else
            circle_FillOppositeBar(circle);
    } else if (!erase && circle->NumDefPts() > 0) {
        circle->DrawAs(2);
    }
    return 1;
}

CircleClass* circle_MakeTempCircle(CircleInput* record) {
    if (record == nullptr)
        return nullptr;
    // Repeated calls during one input give the same circle, so the plane and sub type below are
    // set only when it is first made.
    if (auto* existing = dynamic_cast<CircleClass*>(record->FeedbackEnt))
        return existing;
    auto* circle = new (std::nothrow) CircleClass();
    if (circle == nullptr)
        return nullptr;
    record->FeedbackEnt = circle;
    circle->SetColorRGB(0, 0, 0);
    circle->SetSubType(TempSubType(record->ClientData));
    EditBar_ReleaseEntity(false);
    circle_TakeSnapPlane(circle);
    return circle;
}

void circle_SetPlaneFromPoints(CircleClass* circle, const Pt3D points[3], bool* planeChosen) {
    if (circle == nullptr)
        return;
    // Collinear points define no plane, so the circle then keeps the normal it already has, at
    // first the one from the snap plane.
    Pt3D n = circle->GetNormal();
    if (!Pt3D_Collinear(points[0], points[1], points[2])) {
        // The order of the points gives the side: (0,0,0), (1,0,0), (0,1,0) give the normal
        // (0,0,1), and exchanging the last two gives (0,0,-1).
        Pt3D c = (points[1] - points[0]) ^ (points[2] - points[0]);
        if (c.Normalize() && std::fabs(c.x) + std::fabs(c.y) + std::fabs(c.z) > 1e-6)
            n = c;
    }
    Pt3D xAxis, yAxis;
    if (!Pt3D_MakeFrameAxes(n, &xAxis, &yAxis))
        return;
    // A centre arc keeps the side it was first given: swinging the end
    // across the line through the centre and the start grows the arc past
    // 180 degrees instead of flipping it.
    if (circle->IsSubType(CIRCLE_ARC_ANGLES) != 0 && planeChosen != nullptr && *planeChosen &&
        std::fabs(n * circle->GetNormal()) > 0.9999)
        return;
    // A centre arc gets here the first time, and later only when its plane tilts by more than
    // about 0.8 degrees, where the product falls to 0.9999 or less. The absolute value in that
    // test makes an opposite normal count as the same plane. Other kinds always take the new
    // normal.
    if (planeChosen != nullptr)
        *planeChosen = true;
    circle->SetXAxis(xAxis);
    circle->SetNormal(n);
}

void circle_ApplyTangentMarks(CircleInput* record, const Pt3D points[3], bool arc) {
    CurveClass* curves[3] = {circle_TangentCurve(0), circle_TangentCurve(1), circle_TangentCurve(2)};
    int count = 0;
    for (CurveClass* c : curves)
        count += c != nullptr ? 1 : 0;
    // Without marks the plain circle in the record stays untouched.
    if (count == 0)
        return;
    CurveClass* made = nullptr;
    if (count == 3) {
        made = circle_TangentToThreeCurves(curves, points, arc);
    } else if (count == 2) {
        // The unmarked point is the one passed through, in the middle.
        const int free = curves[0] == nullptr ? 0 : curves[1] == nullptr ? 1 : 2;
        // The two marked slots in rising order. With slot 2 free, a is 0 and b is 1, so the points
        // go in as 0, 2, 1.
        const int a = free == 0 ? 1 : 0, b = free == 2 ? 1 : 2;
        const Pt3D ordered[3] = {points[a], points[free], points[b]};
        made = circle_TangentToTwoCurvesThroughPoint(*curves[a], *curves[b], ordered, arc);
    } else {
        const int slot = curves[0] != nullptr ? 0 : curves[1] != nullptr ? 1 : 2;
        // The marked slot's point leads and the other two follow in order: slot 1 gives 1, 0, 2.
        const Pt3D ordered[3][3] = {{points[0], points[1], points[2]},
                                    {points[1], points[0], points[2]},
                                    {points[2], points[0], points[1]}};
        made = circle_ThroughTwoPointsTangent(*curves[slot], ordered[slot], arc);
    }
    // An answer that is no circle through the unmarked points touching the
    // marked curves (the constructions iterate, and may stop elsewhere) counts
    // as none: the plain circle stays.
    auto* circle = dynamic_cast<CircleClass*>(made);
    // Update comes before Touches, which reads the centre and radius. The delete uses made rather
    // than circle, since the answer may exist and still be no CircleClass.
    if (circle == nullptr || circle->Update() == 0 || !Touches(*circle, curves, points)) {
        delete made;
        return;
    }
    // The old circle dies here, so a pointer to it held by a caller is stale afterwards; callers
    // must read FeedbackEnt again.
    if (record->FeedbackEnt != nullptr) {
        record->FeedbackEnt->DrawAs(4);
        delete record->FeedbackEnt;
    }
    circle->SetColorRGB(0, 0, 0);
    record->FeedbackEnt = circle;
}

bool circle_SolveThreePoints(CircleInput* record, int32_t variant, const Pt3D points[3]) {
    auto* circle = dynamic_cast<CircleClass*>(record->FeedbackEnt);
    if (circle == nullptr)
        return false;
    // A plain circle again: tangent marks may have replaced it by another kind.
    circle->SetSubType(TempSubType(variant));
    // The points go in before the plane is chosen and the plane before Update, which works out the
    // circle from both.
    circle->AssignPts(points, 3);
    circle_SetPlaneFromPoints(circle, points, &record->planeChosen);
    if (variant == CIRCLE_VARIANT_THREE || variant == ARC_VARIANT_THREE) {
        // The plain circle has to work first, even with three marked curves, because it is what
        // remains when the tangent construction gives no usable answer.
        if (circle->Update() == 0)
            return false;
        circle_ApplyTangentMarks(record, points, variant != CIRCLE_VARIANT_THREE);
        // Read again, as the marks may have put another object in the record.
        circle = dynamic_cast<CircleClass*>(record->FeedbackEnt);
        if (circle == nullptr)
            return false;
    }
    // For the tangent arc this is the first update, and its result decides. The other variants
    // were already updated above and are checked once more after the marks.
    return circle->Update() != 0;
}

int16_t circle_ThreePointRubberBand(InputEvent* record, Pt3D point, int16_t phase) {
    auto* input = static_cast<CircleInput*>(record);
    if (input == nullptr || input->NumPts <= 0 || input->Pts == nullptr)
        return 1;
    const int32_t v = input->ClientData;
    bool erase = phase != INPUT_PHASE_REDRAW;
    if (v != ARC_VARIANT_TANGENT)
        PromptAdded(input);
    else if (input->seen < input->NumPts) {
        // The tangent arc takes no marks, so it catches up in one step and shows only the latest
        // prompt, without touching pointIndex or the marked curves.
        input->seen = input->NumPts;
        drawtool_Status(1, input->NumPts == 1 ? 178 : 179);
    }
    // One point gives no shape yet; only the cursor changes to the one for the second point.
    if (input->NumPts < 2) {
        win_SetCursorShape(v == CIRCLE_VARIANT_THREE ? 81 : v == ARC_VARIANT_THREE ? 78 : 89);
        return 1;
    }
    CircleClass* circle = circle_MakeTempCircle(input);
    if (circle == nullptr)
        return 0;
    const Pt3D p0 = input->Pts[0], p1 = input->Pts[1];
    // The moving point on the second point, or the first two together, give no circle. The last
    // shape stays, and is drawn again only in the redraw phase.
    if (drawtool_SamePoint(point, p1) || drawtool_SamePoint(p0, p1)) {
        if (!erase && circle->NumDefPts() > 0)
            circle->DrawAs(2);
        return 1;
    }
    win_SetCursorShape(v == CIRCLE_VARIANT_THREE ? 82 : v == ARC_VARIANT_THREE ? 79 : 90);
    const Pt3D points[3] = {p0, p1, point};
    if (circle->NumDefPts() > 0 && erase)
        circle->DrawAs(-2);
    if (circle_SolveThreePoints(input, v, points)) {
        // Solving may have exchanged the object, so the pointer from before the call must not be
        // used.
        circle = dynamic_cast<CircleClass*>(input->FeedbackEnt);
        circle->DrawAs(2);
        FillThreeBar(circle, v);
    } else {
        // A failed solve drops the circle; the next move makes a fresh one through
        // circle_MakeTempCircle.
        delete input->FeedbackEnt;
        input->FeedbackEnt = nullptr;
    }
    return 1;
}

int16_t arc_CenterRubberBand(InputEvent* record, Pt3D point, int16_t phase) {
    auto* input = static_cast<CircleInput*>(record);
    if (input == nullptr || input->NumPts <= 0 || input->Pts == nullptr)
        return 1;
    const bool erase = phase != INPUT_PHASE_REDRAW;
    if (input->seen < input->NumPts) {
        input->seen = input->NumPts;
        drawtool_Status(1, input->NumPts == 1 ? ARC_TEXT_CENTER_START : ARC_TEXT_CENTER_END);
    }
    if (input->NumPts < 2) {
        win_SetCursorShape(75);
        // With only the centre placed there is no arc to show, so the bar is filled from the
        // point.
        arc_FillCenterBar(nullptr, &input->Pts[0]);
        EditBar_SetActiveField(3);
        return 1;
    }
    CircleClass* arc = circle_MakeTempCircle(input);
    if (arc == nullptr)
        return 0;
    const Pt3D p0 = input->Pts[0], p1 = input->Pts[1];
    if (!drawtool_SamePoint(point, p1) && !drawtool_SamePoint(p1, p0)) {
        win_SetCursorShape(76);
        if (arc->NumDefPts() > 0 && erase)
            arc->DrawAs(-2);
        const Pt3D points[3] = {p0, p1, point};
        arc->AssignPts(points, 3);
        circle_SetPlaneFromPoints(arc, points, &input->planeChosen);
        // When the update fails the arc stays in the record undrawn, and the next move tries again
        // with new points.
        if (arc->Update() != 0) {
            arc->DrawAs(2);
            arc_FillCenterBar(arc, nullptr);
        }
        return 1;
    }
    if (!erase && arc->NumDefPts() > 0) {
        arc->DrawAs(2);
    } else {
        // Bringing the end back onto the start drops the arc and forgets its plane. The next move
        // then chooses the side afresh, which lets the user draw the arc the other way round.
        delete input->FeedbackEnt;
        input->FeedbackEnt = nullptr;
        input->planeChosen = false;
    }
    return 1;
}

// ---- prompts and tangent marks ----

void circle_PointPrompt(int32_t n, int32_t variant) {
    CircleToolState& state = circle_State();
    // Point 1 begins a new input, so the curves marked for the previous shape must go before any
    // are collected.
    if (n == 1)
        state.tangentCurves.fill(nullptr);
    // The mark hook uses this as the index of the point that comes next.
    state.pointIndex = n;
    const bool marked = state.tangentMark != 0;
    if (n == 1 || n == 2) {
        // Each point has two texts, the marked one first. For the circle's second point that is
        // 172 with the mark on and 173 without it; the tangent arc has one text per point, 178 and
        // 179.
        const uint32_t base = variant == CIRCLE_VARIANT_THREE ? 170
                              : variant == ARC_VARIANT_THREE  ? 174
                                                              : 178;
        if (variant == ARC_VARIANT_TANGENT)
            drawtool_Status(1, base + static_cast<uint32_t>(n - 1));
        else
            drawtool_Status(1, base + static_cast<uint32_t>(n - 1) * 2 + (marked ? 0 : 1));
    }
    if (!marked || gSCData == nullptr)
        return;
    // The snap curve is asked for at the time of the call, so the prompt has to follow its point
    // before the snap changes.
    EntData* curve = gSCData->GetSnapCurve();
    if (dynamic_cast<CurveClass*>(curve) == nullptr)
        return;
    for (EntData*& slot : state.tangentCurves) {
        if (slot == nullptr) {
            slot = curve;
            return;
        }
    }
}

int16_t circle_TangentMarkHook(int16_t) {
    CircleToolState& state = circle_State();
    const int32_t stamp = drawtool_ControlStamp();
    // A release turns marking off and empties the status text. Curves already marked stay until
    // the next first point.
    if (stamp == -1) {
        state.tangentMark = 0;
        drawtool_Status(5, 0);
        state.markSeen = 0;
        if (gSCData != nullptr)
            gSCData->SaveState();
        return 0;
    }
    // The stamp of a press is remembered, so holding Control down acts once.
    if (drawtool_IsPressStamp(stamp) && stamp != state.markSeen) {
        state.markSeen = stamp;
        state.tangentMark = 1;
        if (gSCData != nullptr)
            gSCData->SelectOnlySnapFilter(-3, 0);
        // The index is held to 0 through 2, one text for each point; after the third point
        // pointIndex is 3 and the last text is used.
        const int32_t index = state.pointIndex < 0 ? 0 : state.pointIndex > 2 ? 2 : state.pointIndex;
        const uint32_t base = state.threePointVariant != 0 ? CIRCLE_TEXT_MARK_CIRCLE : CIRCLE_TEXT_MARK_ARC;
        drawtool_Status(4, base + static_cast<uint32_t>(index));
        return 2;
    }
    return 0;
}

// ---- the Control stamp ----

namespace {

// A copy of the last circle with its first def point on the point, as one
// command; the copies do not become the last circle.
void StampCopy(const Pt3D& at) {
    EntData* source = circle_LastCircle();
    if (source == nullptr || source->NumDefPts() <= 0)
        return;
    // The copy is shifted by the difference between the click and the first def point, which for a
    // centre circle is its centre.
    EntData* copy = drawtool_CloneMoved(*source, source->RefPts(0), at);
    auto* circle = dynamic_cast<CircleClass*>(copy);
    if (circle == nullptr) {
        delete copy;
        return;
    }
    // Weight and layer are the current ones, not those of the circle being copied.
    if (globals != nullptr)
        copy->Pen().SetWeight(globals->DefaultPen.GetWeight());
    if (CurrentLayerTable != nullptr)
        copy->SetLayer(CurrentLayerTable->GetCurrentIndex(), nullptr);
    // Opened before the copy is added, so that the addition is recorded in it. The early return
    // below leaves it to the destructor, which aborts it.
    DrawCommand command(CIRCLE_TEXT_UNDO);
    if (!command.Add(copy)) {
        // A refused copy did not enter the model and is still owned here.
        delete copy;
        return;
    }
    copy->DrawAs(1);
    EditBar_ReleaseEntity(false);
    EditBar_SetEntity(copy);
    // Without this the destructor would abort the command at the end of the function.
    command.Keep();
    if (circle_State().twoPointKind == 1)
        circle_FillOppositeBar(circle);
    else
        circle_FillCenterBar(circle);
}

}  // namespace

int16_t circle_StampKeyHook(int16_t) {
    // The hook passes itself so that the shared code can take it off during the copy loop and put
    // it back. stampSeen keeps the press between calls.
    return drawtool_ControlCopyHook(&circle_State().stampSeen, circle_StampKeyHook, true,
                                    CIRCLE_TEXT_STAMP_MODE, StampCopy);
}
