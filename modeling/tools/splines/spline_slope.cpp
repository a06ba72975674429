// The Set Slope tool (see spline_slope.h).
#include "modeling/tools/splines/spline_slope.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "modeling/acis/surfaces/face_services.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/input/input_event.h"
#include "modeling/math/angles.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/xform_build.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/splines/spline_state.h"
#include "modeling/ui/controls/control_services.h"

namespace {

// Indexed by method number minus one, so the order here must follow the SLOPE_ constants: method
// 4, the angle, takes kPrompts[3].
constexpr uint32_t kPrompts[5] = {SPLINE_TEXT_SLOPE_FREE, SPLINE_TEXT_SLOPE_REFERENCE,
                                  SPLINE_TEXT_SLOPE_REVERSE, SPLINE_TEXT_SLOPE_ANGLE,
                                  SPLINE_TEXT_SLOPE_LENGTH};
// The starting best distance in spline_NearestAnchor. An anchor this far away or farther is never
// accepted, so the search can end with -1 even on a spline that has anchors.
constexpr double kNoAnchor = 100000.0;

// With no active work plane the angle methods measure in the world XY plane: normal along Z here,
// zero direction along X in PlaneXAxis.
Pt3D PlaneNormal() {
    return ActivePlane != nullptr ? ActivePlane->GetNormal() : Pt3D(0, 0, 1);
}

Pt3D PlaneXAxis() {
    return ActivePlane != nullptr ? ActivePlane->GetXAxis() : Pt3D(1, 0, 0);
}

// Takes v by value because Normalize works in place. A vector that cannot be normalized gives a
// default Pt3D rather than a scaled direction.
Pt3D WithLength(Pt3D v, double length) {
    if (!v.Normalize())
        return Pt3D();
    return v * length;
}

// A checked downcast: null for a null entity, another entity type or another subtype. The slope
// methods chain these calls in if/else branches to choose the rule for the kind of spline, and do
// nothing when none matches.
BSplClass* Spline(EntData* curve, uint8_t subType) {
    if (curve == nullptr || curve->Type() != ENT_BSPL || curve->IsSubType(subType) == 0)
        return nullptr;
    return static_cast<BSplClass*>(curve);
}

// Holds for Bezier splines, whose defining points are all the anchors followed by all the handles.
// With 8 points there are 4 anchors, 0 to 3, and the handle of anchor i is point i + 4.
int32_t Anchors(const BSplClass* s) {
    return s->NumDefPts() / 2;
}

// Callers set all their points first and call this once, so several changed handles or slopes
// share a single Update.
void Redraw(EntData* curve) {
    curve->DrawAs(0);
    curve->Update();
    curve->DrawAs(1);
}

// The parameter of the curve point closest to the location. Callers compare it with 0.5 to choose
// an end; an entity that is not a curve gives 0.0 and so counts as picked at its start.
double ParameterAt(EntData* curve, const Pt3D& location) {
    CurveClass* c = curve_Cast(curve);
    double t = 0.0;
    if (c != nullptr) {
        Pt3D foot;
        c->ClosestPoint(0, location, &foot, nullptr, &t);
    }
    return t;
}

// A through spline's ends picked: 0 the start, 1 the end, -1 neither. A pick
// away from its points takes the end nearer by parameter.
int EndOf(BSplClass* s, int32_t index, const Pt3D& location) {
    // A parameter of exactly 0.5 counts as the end, which agrees with the >= 0.5 tests in the
    // reference method.
    if (index < 0)
        return ParameterAt(s, location) < 0.5 ? 0 : 1;
    if (index == 0)
        return 0;
    // PointCount leaves out the two slope points stored behind the through points, so picking an
    // inner point or a slope point falls through to -1.
    if (index == s->PointCount() - 1)
        return 1;
    return -1;
}

// The picked indices, or one -1 for a pick away from the points.
std::vector<int32_t> Picked(const SlopePick& pick) {
    // The single -1 lets the callers run one loop for both kinds of pick; they stop after it,
    // since it stands for the whole pick.
    return pick.points.empty() ? std::vector<int32_t>{-1} : pick.points;
}

// The tangent direction of a curve where it runs nearest a point.
Pt3D TangentAt(CurveClass* curve, const Pt3D& at) {
    Pt3D foot, tangent;
    double t = 0.0;
    curve->ClosestPoint(0, at, &foot, &tangent, &t);
    return tangent;
}

// Handle i set to its anchor plus the unit direction scaled to the automatic length.
void SetHandle(BSplClass* s, int32_t i, const Pt3D& direction) {
    // Handles are stored as positions, not as vectors from the anchor, hence the addition. The
    // curve is not updated here; the caller must call Update when its handles are set.
    const Pt3D a = s->RefPts(i);
    const Pt3D h = a + WithLength(direction, spline_AutoHandleLength(s, i));
    s->SetPts(Anchors(s) + i, h.x, h.y, h.z);
}

// The tangent at anchor i of a temporary through spline of the anchors given,
// with the slopes fixed as asked.
Pt3D ThroughTangent(const std::vector<Pt3D>& anchors, const Pt3D* startSlope, const Pt3D* endSlope,
                    const Pt3D& at) {
    BSplClass* made = nullptr;
    if (BSplClass::FromPoints(anchors.data(), static_cast<int32_t>(anchors.size()), BSPL_THROUGH_POINTS,
                              &made) == 0 ||
        made == nullptr)
        return Pt3D();
    // FromPoints hands over a new spline; the unique_ptr deletes it on return, after the tangent
    // has been read.
    std::unique_ptr<BSplClass> t(made);
    const int32_t n = t->PointCount();
    // Slope points sit right behind the n through points: the start slope at n, the end slope at n
    // + 1. Both are positions, so callers pass the anchor plus a tangent. The status marks the
    // slope as fixed for the Update below.
    if (startSlope != nullptr) {
        t->SetPts(n, startSlope->x, startSlope->y, startSlope->z);
        t->SetSlopeStatus(0, 1);
    }
    if (endSlope != nullptr) {
        t->SetPts(n + 1, endSlope->x, endSlope->y, endSlope->z);
        t->SetSlopeStatus(1, 1);
    }
    // Without a fixed slope the spline is used just as FromPoints made it.
    if (startSlope != nullptr || endSlope != nullptr)
        t->Update();
    return TangentAt(t.get(), at);
}

// Each handle gets the direction of one smooth curve through all the anchors, and its length from
// the anchor spacing. The old handles have no influence, unlike in AutoOne, which reads the
// current curve at the neighbours.
void AutoAll(BSplClass* s) {
    const int32_t n = Anchors(s);
    std::vector<Pt3D> anchors;
    for (int32_t i = 0; i < n; ++i)
        anchors.push_back(s->RefPts(i));
    for (int32_t i = 0; i < n; ++i)
        SetHandle(s, i, ThroughTangent(anchors, nullptr, nullptr, anchors[static_cast<std::size_t>(i)]));
    s->Update();
}

// Anchor i's handle reset from its neighbours (the inner, first or last rule).
void AutoOne(BSplClass* s, int32_t i) {
    const int32_t n = Anchors(s);
    // A single anchor has no neighbour to take a direction from.
    if (n < 2 || i < 0 || i >= n)
        return;
    if (i == 0) {
        // The first anchor: a two-point spline to anchor 1 is held to the curve's present tangent
        // there, while its start stays free. The tangent it takes at anchor 0 becomes the handle's
        // direction.
        const Pt3D end = s->RefPts(1) + TangentAt(s, s->RefPts(1));
        SetHandle(s, 0, ThroughTangent({s->RefPts(0), s->RefPts(1)}, nullptr, &end, s->RefPts(0)));
    } else if (i == n - 1) {
        // The same rule mirrored for the last anchor: the tangent at the anchor before it is held
        // and the end is left free.
        const Pt3D start = s->RefPts(n - 2) + TangentAt(s, s->RefPts(n - 2));
        SetHandle(s, i, ThroughTangent({s->RefPts(n - 2), s->RefPts(n - 1)}, &start, nullptr, s->RefPts(i)));
    } else if (s->NumDefPts() > 4) {
        // An inner anchor: both neighbours keep their present tangents, and the spline through the
        // three points decides the direction in the middle.
        const Pt3D start = s->RefPts(i - 1) + TangentAt(s, s->RefPts(i - 1));
        const Pt3D end = s->RefPts(i + 1) + TangentAt(s, s->RefPts(i + 1));
        SetHandle(
            s, i,
            ThroughTangent({s->RefPts(i - 1), s->RefPts(i), s->RefPts(i + 1)}, &start, &end, s->RefPts(i)));
    }
    // Updating on each call matters when several anchors are picked: the next call reads its
    // neighbours' tangents from the curve as already changed, so the order of the picks can affect
    // the result.
    s->Update();
}

// The handle a Bezier pick names: a handle index, an anchor's handle, or
// (away from the points) the nearest anchor's handle; -1 for none.
int32_t HandleOf(BSplClass* s, int32_t index, const Pt3D& location) {
    const int32_t n = Anchors(s);
    if (index < 0)
        index = spline_NearestAnchor(s, location);
    if (index < 0)
        return -1;
    // With 4 anchors, index 1 becomes handle 5, while index 6 is already a handle and stays as it
    // is.
    return index < n ? index + n : index;
}

void ShowMethodBar(int16_t method) {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    bar->Reset();
    const std::string label = IString_Text(SPLINE_TEXT_SLOPE_METHOD_LABEL);
    const std::string help = IString_Text(SPLINE_TEXT_SLOPE_METHOD_HELP);
    // Field 0 is the one spline_SetSlopeTool reads back after each pick, so the two numbers must
    // agree.
    bar->SetField(ENTRYBAR_CHOICE, 0, 1, method, SLOPE_METHOD_LIST, label.c_str(), help.c_str());
    bar->ClearFocus();
    bar->Draw();
}

}  // namespace

SlopePick spline_SlopePickOf(const PickResult& result) {
    SlopePick pick;
    pick.location = result.Point(0);
    // Ids are taken from vertex hits alone. For other hits the list stays empty, which the slope
    // methods read as a pick away from the points.
    if (result.kind == PICK_KIND_VERTEX)
        pick.points = result.ids;
    return pick;
}

int32_t spline_NearestAnchor(const BSplClass* spline, const Pt3D& point) {
    if (spline == nullptr)
        return -1;
    double best = kNoAnchor;
    int32_t found = -1;
    for (int32_t i = 0; i < spline->NumDefPts() / 2; ++i) {
        const double d = Pt3D_Distance(spline->RefPts(i), point);
        // The strict comparison keeps the lower index when two anchors are equally near.
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

double spline_AutoHandleLength(const BSplClass* s, int32_t i) {
    const int32_t n = s->NumDefPts() / 2;
    // A length of zero for an anchor without neighbours or an index out of range; WithLength then
    // gives no offset.
    if (n < 2 || i < 0 || i >= n)
        return 0.0;
    if (i == 0)
        return Pt3D_Distance(s->RefPts(1), s->RefPts(0)) / 2.0;
    if (i == n - 1)
        return Pt3D_Distance(s->RefPts(n - 1), s->RefPts(n - 2)) / 2.0;
    // With neighbours 10 and 6 away the handle gets min(10, 6) / 2 = 3, so it reaches no farther
    // than halfway to the nearer one.
    return std::min(Pt3D_Distance(s->RefPts(i), s->RefPts(i - 1)),
                    Pt3D_Distance(s->RefPts(i), s->RefPts(i + 1))) /
           2.0;
}

// The curve must not be null. The tangent keeps the length Evaluate gave it;
// spline_SlopeFromDirection uses its direction and sets the length itself.
Pt3D spline_CurveDirectionAt(const Pt3D& v, const Pt3D& q, CurveClass* curve) {
    double t = 0.0;
    Pt3D foot, point, tangent;
    curve->ClosestPoint(0, q, &foot, nullptr, &t);
    curve->Evaluate(2, t, &point, &tangent);
    const double dot = tangent.x * v.x + tangent.y * v.y + tangent.z * v.z;
    // For v = (1, 0, 0) and a tangent of (-2, 1, 0) the product is -2, so (2, -1, 0) is returned.
    // A tangent at right angles to v keeps the curve's own sense.
    return dot < 0.0 ? tangent * -1.0 : tangent;
}

bool spline_SurfaceDirectionAt(const Pt3D& v, const Pt3D& q, EntData* surface, Pt3D* out) {
    Pt3D foot, du, dv;
    if (out == nullptr || GEI_SurfaceDerivsAt(surface, q, &foot, &du, &dv) == 0)
        return false;
    EntServices& s = ent_Services();
    // Both arrows are drawn as long as v, so their size on screen says nothing about the lengths
    // of the derivatives.
    s.draw_Vector3D(foot, du, v.Length());
    s.draw_Vector3D(foot, dv, v.Length());
    // Normalized copies serve the comparison, while du and dv keep their own lengths for the
    // result.
    Pt3D unitV = v, unitU = du, unitW = dv;
    if (!unitV.Normalize())
        return false;
    // Between unit vectors the product is the cosine of the angle, so u and v directions compare
    // fairly however long their derivatives are. A derivative with no direction counts as 0 and
    // loses to the other.
    const double d1 = unitU.Normalize() ? unitU * unitV : 0.0;
    const double d2 = unitW.Normalize() ? unitW * unitV : 0.0;
    if (d1 == 0.0 && d2 == 0.0)
        return false;
    // The direction keeps the current slope's sense, as a curve's tangent does:
    // turned against it the slope would fold the spline back on itself.
    const Pt3D along = std::fabs(d1) > std::fabs(d2) ? du : dv;
    // With d1 = -0.9 and d2 = 0.4 the u direction is chosen and turned round. When both are
    // equally near, the v direction wins.
    const double d = std::fabs(d1) > std::fabs(d2) ? d1 : d2;
    *out = d < 0.0 ? along * -1.0 : along;
    return true;
}

void spline_SlopeFree(EntData* curve, const SlopePick& pick) {
    if (BSplClass* s = Spline(curve, BSPL_HANDLES)) {
        s->DrawAs(0);
        // Away from the points all handles are reset, and the loop below has nothing to do. A
        // through spline picked that way keeps its slopes.
        if (pick.points.empty())
            AutoAll(s);
        // A picked handle stands for its anchor: with 4 anchors, index 6 resets anchor 2.
        for (int32_t i : pick.points)
            AutoOne(s, i >= Anchors(s) ? i - Anchors(s) : i);
        s->DrawAs(1);
    } else if (BSplClass* t = Spline(curve, BSPL_THROUGH_POINTS)) {
        // The last through point is NumDefPts() - 3, because two slope points follow it: with 7
        // defining points the through points are 0 to 4 and the slopes 5 and 6. Other picked
        // points are ignored.
        for (int32_t i : pick.points) {
            if (i == 0)
                t->FreeSlope(t->SlopeStart(), false);
            else if (i == t->NumDefPts() - 3)
                t->FreeSlope(t->SlopeStart() + 1, false);
        }
        Redraw(t);
    }
}

void spline_SlopeReverse(EntData* curve, const SlopePick& pick) {
    if (BSplClass* t = Spline(curve, BSPL_THROUGH_POINTS)) {
        const int32_t n = t->PointCount();
        // Each end is turned once per pick; mirroring it a second time would bring the old slope
        // back.
        bool done[2] = {false, false};
        for (int32_t i : Picked(pick)) {
            const int end = EndOf(t, i, pick.location);
            if (end < 0 || done[end])
                continue;
            done[end] = true;
            const Pt3D p = t->RefPts(end == 0 ? 0 : n - 1);
            const int32_t slope = t->SlopeStart() + end;
            // Mirroring through the end point keeps the length: for an end at (2, 0, 0) and a
            // slope point at (5, 1, 0) the result is (-1, -1, 0).
            const Pt3D mirrored = p * 2.0 - t->RefPts(slope);
            // Marks the slope as fixed, so that a slope that was free until now holds its mirrored
            // position when Redraw updates the curve.
            t->SetSlopeStatus(end, 1);
            t->SetPts(slope, mirrored.x, mirrored.y, mirrored.z);
            if (i < 0)
                break;
        }
        if (done[0] || done[1])
            Redraw(t);
    } else if (BSplClass* s = Spline(curve, BSPL_HANDLES)) {
        std::vector<int32_t> handles;
        for (int32_t i : Picked(pick)) {
            const int32_t h = HandleOf(s, i, pick.location);
            if (h < 0)
                break;
            // An anchor and its own handle may both be in the pick and name the same handle;
            // reversing it twice would cancel out.
            if (std::find(handles.begin(), handles.end(), h) == handles.end()) {
                handles.push_back(h);
                const Pt3D a = s->RefPts(h - Anchors(s));
                const Pt3D mirrored = a * 2.0 - s->RefPts(h);
                s->SetPts(h, mirrored.x, mirrored.y, mirrored.z);
            }
            if (i < 0)
                break;
        }
        if (!handles.empty())
            Redraw(s);
    }
}

void spline_SlopeHandleLength(EntData* curve, const SlopePick& pick) {
    BSplClass* s = Spline(curve, BSPL_HANDLES);
    if (s == nullptr)
        return;
    s->DrawAs(0);
    const int32_t n = Anchors(s);
    for (int32_t i : pick.points) {
        // A hit on the first anchor itself is passed over; one on its handle is not.
        if (i <= 0)
            continue;
        // An anchor and its handle lead to the same place: with n = 4, both 1 and 5 adjust the
        // handle at point 5. Repeating it does no harm, since the length is set, not multiplied.
        const int32_t anchor = i >= n ? i - n : i;
        const Pt3D a = s->RefPts(anchor);
        // The handle keeps its direction; its new length comes from the anchor spacing alone.
        // Moving handles leaves the anchors in place, so the order of the picks does not matter.
        const Pt3D h = a + WithLength(s->RefPts(anchor + n) - a, spline_AutoHandleLength(s, anchor));
        s->SetPts(anchor + n, h.x, h.y, h.z);
    }
    s->Update();
    s->DrawAs(1);
}

void spline_SlopeAngleTo(EntData* curve, const SlopePick& pick, double degrees) {
    // One angle is set per pick: of several picked points the first decides, and -1 sends the
    // choice to the end or anchor nearest the location.
    const int32_t index = pick.points.empty() ? -1 : pick.points.front();
    if (BSplClass* t = Spline(curve, BSPL_THROUGH_POINTS)) {
        const int end = EndOf(t, index, pick.location);
        if (end < 0)
            return;
        t->DrawAs(0);
        if (end == 0)
            t->SetStartSlopeAngle(degrees);
        else
            t->SetEndSlopeAngle(degrees);
        t->Update();
        t->DrawAs(1);
    } else if (BSplClass* s = Spline(curve, BSPL_HANDLES)) {
        const int32_t h = HandleOf(s, index, pick.location);
        if (h < 0)
            return;
        const Pt3D a = s->RefPts(h - Anchors(s));
        Matrix3D turn;
        // The turn is about the origin because it is applied to a direction, not to a position.
        Matrix3D_RotationAboutAxis(Pt3D(), PlaneNormal(), degrees, &turn);
        Pt3D direction = PlaneXAxis();
        Pt3D_TransformDirections(1, &direction, turn);
        // The old length is measured before the handle moves. At 180 degrees, with X along (1, 0,
        // 0) and a handle 3 long, the new one lies at the anchor plus (-3, 0, 0). A part of the
        // old direction that left the work plane is lost.
        const Pt3D moved = a + WithLength(direction, Pt3D_Distance(a, s->RefPts(h)));
        s->DrawAs(0);
        s->SetPts(h, moved.x, moved.y, moved.z);
        s->Update();
        s->DrawAs(1);
    }
}

void spline_SlopeAngle(EntData* curve, const SlopePick& pick) {
    const int32_t index = pick.points.empty() ? -1 : pick.points.front();
    Pt3D from, slope;
    if (BSplClass* t = Spline(curve, BSPL_THROUGH_POINTS)) {
        const int end = EndOf(t, index, pick.location);
        if (end < 0)
            return;
        from = t->RefPts(end == 0 ? 0 : t->PointCount() - 1);
        slope = t->RefPts(t->SlopeStart() + end);
    } else if (BSplClass* s = Spline(curve, BSPL_HANDLES)) {
        const int32_t h = HandleOf(s, index, pick.location);
        if (h < 0)
            return;
        from = s->RefPts(h - Anchors(s));
        slope = s->RefPts(h);
    } else {
        return;
    }
    // The present angle is offered as the prompt's starting value. It is measured from the plane's
    // X axis, moved to the anchor or end point, round to the slope point.
    double degrees = GEOM_AngleAbout(from + PlaneXAxis(), from, slope, PlaneNormal());
    const std::string prompt = IString_Text(SPLINE_TEXT_SLOPE_ANGLE_VALUE);
    // Leaving the prompt without a value keeps the curve as it was.
    if (input_PromptValue(prompt.c_str(), -360.0, 360.0, &degrees) == 0)
        return;
    // The pick is resolved again in there; nothing has moved since, so it names the same end or
    // handle.
    spline_SlopeAngleTo(curve, pick, degrees);
}

void spline_SlopeFromDirection(EntData* curve, const SlopePick& pick, Pt3D direction) {
    if (BSplClass* t = Spline(curve, BSPL_THROUGH_POINTS)) {
        // This method goes by the picked location alone and ignores the picked points, so a click
        // on an inner point still changes the nearer end.
        const int end = ParameterAt(t, pick.location) >= 0.5 ? 1 : 0;
        const Pt3D e = t->RefPts(end == 0 ? 0 : t->PointCount() - 1);
        const int32_t slope = t->SlopeStart() + end;
        const Pt3D moved = e + WithLength(direction, Pt3D_Distance(t->RefPts(slope), e));
        t->SetSlopeStatus(end, 1);
        t->SetPts(slope, moved.x, moved.y, moved.z);
        Redraw(t);
    } else if (BSplClass* c = Spline(curve, BSPL_CONTROL_POINTS)) {
        const int32_t n = c->NumDefPts();
        if (n < 2)
            return;
        if (ParameterAt(c, pick.location) >= 0.5) {
            const Pt3D last = c->RefPts(n - 1);
            // The end point stays and its neighbour moves. The offset is subtracted because the
            // last leg runs towards the end: for an end at (10, 0, 0), a leg 3 long and direction
            // (0, 1, 0) the neighbour goes to (10, -3, 0).
            const Pt3D moved = last - WithLength(direction, Pt3D_Distance(last, c->RefPts(n - 2)));
            c->SetPts(n - 2, moved.x, moved.y, moved.z);
        } else {
            const Pt3D first = c->RefPts(0);
            // At the start the leg runs away from the end point, so the offset is added.
            const Pt3D moved = first + WithLength(direction, Pt3D_Distance(first, c->RefPts(1)));
            c->SetPts(1, moved.x, moved.y, moved.z);
        }
        Redraw(c);
    } else if (BSplClass* s = Spline(curve, BSPL_HANDLES)) {
        const int32_t i = spline_NearestAnchor(s, pick.location);
        if (i < 0)
            return;
        const Pt3D a = s->RefPts(i);
        // All three kinds of spline measure the old length before SetPts; the length of the
        // direction passed in has no effect unless it is zero.
        const Pt3D moved = a + WithLength(direction, Pt3D_Distance(a, s->RefPts(i + Anchors(s))));
        s->SetPts(i + Anchors(s), moved.x, moved.y, moved.z);
        Redraw(s);
    }
}

void spline_SlopeFromReference(EntData* curve, const SlopePick& pick) {
    CurveClass* c = curve_Cast(curve);
    if (c == nullptr)
        return;
    // The current slope's sense: the curve's tangent at the end picked.
    Pt3D point, current;
    c->Evaluate(2, ParameterAt(curve, pick.location) >= 0.5 ? 1.0 : 0.0, &point, &current);
    // Without a tangent there is no sense to match the reference against, so the tool stops before
    // asking for one.
    if (current.Length() < DRAWTOOL_ZERO_VECTOR)
        return;
    // A copy of the selection mask: the filters set below apply to this pick and leave the mask
    // itself alone.
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    request.minimumCount = 1;
    request.shiftHint = 0;
    SelectFilter::Set(request, 1, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
    drawtool_Status(1, SPLINE_TEXT_SLOPE_PICK_REFERENCE);
    // The pick may take the place of the curve in the selection rather than add
    // to it: the reference is the last record, unless that is the curve itself.
    if (gSelect == nullptr || !pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0 ||
        gSelect->Count() <= 0)
        return;
    EntData* picked = gSelect->Record(gSelect->Count() - 1).entity;
    if (picked == curve)
        return;
    CurveClass* reference = curve_Cast(picked);
    const bool surface = picked != nullptr && picked->Type() == ENT_ASURF;
    if (reference == nullptr && !surface)
        return;
    drawtool_Status(1, SPLINE_TEXT_SLOPE_CLICK_REFERENCE);
    InputEvent record(1, 1);
    record.input_TrackPoints(INPUT_TRACK_MIN);
    // The click says where on the reference to read the direction, so without a point the slope
    // stays as it is.
    if (gLeaveTool != 0 || record.NumPts < 1)
        return;
    Pt3D direction;
    if (reference != nullptr)
        direction = spline_CurveDirectionAt(current, record.Pts[0], reference);
    else if (!spline_SurfaceDirectionAt(current, record.Pts[0], picked, &direction))
        return;
    spline_SlopeFromDirection(curve, pick, direction);
}

void spline_ApplySlopeMethod(int16_t method, EntData* curve, const SlopePick& pick) {
    if (curve == nullptr)
        return;
    DrawCommand command(SPLINE_TEXT_UNDO_SLOPE);
    // Must come before the method runs, while the curve still has the points that undo brings
    // back.
    command.RecordPoints(curve);
    switch (method) {
        case SLOPE_FREE:
            spline_SlopeFree(curve, pick);
            break;
        case SLOPE_FROM_REFERENCE:
            spline_SlopeFromReference(curve, pick);
            break;
        case SLOPE_REVERSE:
            spline_SlopeReverse(curve, pick);
            break;
        case SLOPE_ANGLE:
            spline_SlopeAngle(curve, pick);
            break;
        case SLOPE_HANDLE_LENGTH:
            spline_SlopeHandleLength(curve, pick);
            break;
        default:
            break;
    }
    command.Keep();
}

void spline_SetSlopeTool() {
    while (gLeaveTool == 0) {
        // The setting is a floating-point number and is read afresh on each pass, so a choice made
        // in the bar during one pick takes effect from the next.
        const auto method = static_cast<int16_t>(std::trunc(SlopeMethod));
        ShowMethodBar(method);
        if (method >= 1 && method <= 5)
            drawtool_Status(1, kPrompts[method - 1]);
        PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
        request.minimumCount = 1;
        request.shiftHint = 0;
        request.keepAndCollect = 1;
        request.pickVertices = 1;
        request.pickOutline = SlopeMethod == 1.0 ? 0 : 1;
        SelectFilter::Set(request, ENT_BSPL, SELFILTER_ONLY);
        SelectFilter::Set(request, ENT_ACURVE, SELFILTER_SET);
        // The count before the pick tells whether a record was really added, as the new record is
        // taken from the end of the list.
        const int32_t before = gSelect != nullptr ? gSelect->Count() : 0;
        if (gSelect != nullptr && pick_PickEntities(*gSelect, request, false) && gLeaveTool == 0 &&
            gSelect->Count() > before) {
            const PickResult& picked = gSelect->Record(gSelect->Count() - 1);
            EntData* curve = picked.entity;
            // The entity and the pick are copied out here because method 2 picks again into the
            // same selection while it runs; the reference to the record should not be used after
            // that.
            const SlopePick pick = spline_SlopePickOf(picked);
            spline_ApplySlopeMethod(method, curve, pick);
            // Clears the curve, and a reference picked with method 2, so that the next pass starts
            // with a fresh pick.
            selection_Port().DeselectAll(true);
        }
        if (gDataEntryBar != nullptr) {
            // Starts from the current method, so a field that gives no value changes nothing, and
            // a value outside 1 to 5 is not taken over.
            double value = SlopeMethod;
            gDataEntryBar->GetField(0, &value, nullptr);
            if (value >= 1.0 && value <= 5.0)
                SlopeMethod = value;
        }
        input_CheckCancel();
    }
    if (gDataEntryBar != nullptr)
        gDataEntryBar->Close();
}
