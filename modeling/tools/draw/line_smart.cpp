// Tangent and perpendicular line ends (see line_smart.h).
#include "modeling/tools/draw/line_smart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_event.h"
#include "modeling/math/lines.h"
#include "modeling/snap/scdata.h"

namespace {

// The tangent query's room for touching points.
constexpr int kTangentRoom = 10;
// The fallback end's parameter split.
constexpr double kFallbackSplit = 0.5;

LineSnapRecord g_startMark;
LineSnapRecord g_endMark;

bool Constrained(int16_t kind) {
    return kind == LINE_END_TANGENT || kind == LINE_END_PERPENDICULAR;
}

void Screen(const Pt3D& p, int16_t* x, int16_t* y) {
    if (gCurView != nullptr) {
        gCurView->PointToScreen(p, x, y);
    } else {
        *x = static_cast<int16_t>(p.x);
        *y = static_cast<int16_t>(p.y);
    }
}

Pt3D ViewDirection() {
    return gCurView != nullptr ? gCurView->ViewDirection() : Pt3D(0, 0, -1);
}

// The point carried along the viewing direction onto the curve's plane; the
// point itself when the curve has no plane or the plane is edge-on.
Pt3D OntoPlaneOf(CurveClass* curve, const Pt3D& onCurve, const Pt3D& p) {
    Pt3D normal, origin;
    if (!line_CurvePlaneAt(curve, onCurve, &normal, &origin))
        return p;
    Pt3D out;
    if (!GEOM_LinePlaneIntersect(&out, p, ViewDirection(), normal, origin))
        return p;
    return out;
}

// The foot of p on the curve: clamped to the curve's ends, or (unclamped)
// with parameters beyond them. False when the curve gives none.
bool Foot(CurveClass* curve, const Pt3D& p, bool clamped, Pt3D* foot, Pt3D* tangent = nullptr) {
    double t = clamped ? 0.0 : CURVE_UNCLAMPED;
    Pt3D f, d;
    curve->ClosestPoint(clamped ? 0 : 1, p, &f, &d, &t);
    if (!std::isfinite(f.x) || !std::isfinite(f.y) || !std::isfinite(f.z))
        return false;
    if (clamped && (t < 0.0 || t > 1.0)) {
        Pt3D end;
        if (curve->Evaluate(1, t < 0.0 ? 0.0 : 1.0, &end, nullptr) != 0)
            f = end;
    }
    *foot = f;
    if (tangent != nullptr)
        *tangent = d;
    return true;
}

// The points where lines from `from` touch the curve. Circles answer
// analytically; the other kinds ask their kernel edge once, in the work
// plane (the curve's own TangentPoints confirms every point with a further
// closest-point query, which the solve does not need: it keeps only the
// point nearest the end it had, and the passes correct it).
void Touching(CurveClass* curve, const Pt3D& from, Pt3D* out, int16_t* count) {
    *count = 0;
    if (curve->Type() == ENT_LINE || curve->Type() == ENT_POINT)
        return;
    if (curve->Type() == ENT_CIRCLE) {
        curve->TangentPoints(from, out, count);
        return;
    }
    const Pt3D normal = ActivePlane != nullptr ? ActivePlane->GetNormal() : Pt3D(0, 0, 1);
    curve_Kernel().CurveTangentPoints(*curve, from, normal, out, count);
    *count = std::clamp<int16_t>(*count, 0, kTangentRoom);
}

// The end of a kind solved on the curve from a point: the touching point
// nearest `near` (tangent) or the foot (perpendicular).
bool SolveOn(CurveClass* curve, int16_t kind, const Pt3D& from, const Pt3D& near, bool clamped, Pt3D* out) {
    if (curve == nullptr)
        return false;
    if (kind == LINE_END_TANGENT) {
        Pt3D touch[kTangentRoom];
        int16_t count = 0;
        Touching(curve, from, touch, &count);
        if (count <= 0)
            return false;
        line_NearestCandidate(out, near, touch, std::min<int>(count, kTangentRoom), curve);
        return true;
    }
    if (kind == LINE_END_PERPENDICULAR)
        return Foot(curve, from, clamped, out);
    return false;
}

bool InAperture(int16_t x, int16_t y, const Pt3D& p) {
    return gSCData == nullptr || gSCData->InAperture(x, y, p) != 0;
}

}  // namespace

LineSnapRecord& line_StartMark() {
    return g_startMark;
}

LineSnapRecord& line_EndMark() {
    return g_endMark;
}

LineSnapRecord line_SnapAtCursor(const Pt3D& cursor) {
    LineSnapRecord r;
    r.point = cursor;
    Screen(cursor, &r.screenX, &r.screenY);
    r.kind = LINE_END_NONE;
    if (gSCData == nullptr)
        return r;
    switch (gSCData->GetSnapKind()) {
        case SNAP_TANGENT:
            r.kind = LINE_END_TANGENT;
            break;
        case SNAP_PERPENDICULAR:
            r.kind = LINE_END_PERPENDICULAR;
            break;
        default:
            r.kind = gSCData->GetSnapKind();
            break;
    }
    r.curve = curve_Cast(gSCData->GetSnapCurve());
    return r;
}

bool line_CurvePlaneAt(CurveClass* curve, const Pt3D& onCurve, Pt3D* normal, Pt3D* point) {
    if (curve == nullptr)
        return false;
    if (curve->Type() == ENT_LINE) {
        if (curve->NumDefPts() < 2)
            return false;
        const Pt3D a = curve->RefPts(0);
        Pt3D n = (onCurve - a) ^ (curve->RefPts(1) - a);
        if (n.Length() < 1e-14)
            return false;
        n.Normalize();
        *normal = n;
        *point = a;
        return true;
    }
    Pt3D n;
    if (curve_Services().curve_GetPlane(*curve, point, &n) == 0 || n.Length() < 1e-14)
        return false;
    n.Normalize();
    *normal = n;
    return true;
}

int16_t line_TangentOrPerp(CurveClass* curve, const Pt3D& onCurve, const Pt3D& other) {
    const Pt3D q = OntoPlaneOf(curve, onCurve, other);
    Pt3D foot, d;
    Foot(curve, onCurve, true, &foot, &d);
    Pt3D v = q - onCurve;
    if (d.Length() < 1e-14 || v.Length() < 1e-14)
        return curve->Type() == ENT_LINE ? LINE_END_FREE : LINE_END_PERPENDICULAR;
    d.Normalize();
    v.Normalize();
    if (std::fabs(d * v) >= LINE_TANGENT_CONE)
        return curve->Type() == ENT_LINE ? LINE_END_FREE : LINE_END_TANGENT;
    return LINE_END_PERPENDICULAR;
}

void line_DecideStartKind(InputEvent* record, LineSnapRecord* start, const Pt3D& cursor) {
    if (start->curve == nullptr || Constrained(start->kind))
        return;
    if (start->curve->Category() != 1) {
        start->kind = LINE_END_FREE;
        return;
    }
    const Pt3D p0 = record != nullptr && record->NumPts > 0 ? record->Pts[0] : start->point;
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Screen(p0, &x0, &y0);
    Screen(cursor, &x1, &y1);
    // The end point stays in the plane through the start from now on.
    if (record != nullptr)
        record->PlaneMode = -1;
    if (std::abs(x1 - x0) + std::abs(y1 - y0) > LINE_DECIDE_PIXELS)
        start->kind = line_TangentOrPerp(start->curve, p0, cursor);
}

void line_ClassifyEnd(const LineSnapRecord& start, LineSnapRecord* end, const Pt3D& cursor) {
    if (end->curve == nullptr || end->curve == start.curve) {
        end->kind = LINE_END_FREE;
        end->curve = nullptr;
        return;
    }
    if (end->curve->Category() == 1 && end->kind == LINE_END_ON_CURVE) {
        end->kind = line_TangentOrPerp(end->curve, cursor, start.point);
        return;
    }
    end->kind = LINE_END_FREE;
    end->curve = nullptr;
}

void line_NearestCandidate(Pt3D* out, const Pt3D& reference, const Pt3D* candidates, int count,
                           CurveClass* curve) {
    if (count == 1) {
        *out = candidates[0];
        return;
    }
    if (count > 1) {
        double best = 1e12;
        for (int i = 0; i < count; ++i) {
            const double d = Pt3D_Distance(candidates[i], reference);
            if (d < best) {
                best = d;
                *out = candidates[i];
            }
        }
        return;
    }
    if (curve == nullptr)
        return;
    double t = 0.0;
    curve->ClosestPoint(0, reference, nullptr, nullptr, &t);
    Pt3D end;
    if (curve->Evaluate(1, t < kFallbackSplit ? 0.0 : 1.0, &end, nullptr) != 0)
        *out = end;
}

bool line_SolveOneEnd(LineSnapRecord* start, LineSnapRecord* end, int16_t x, int16_t y) {
    Pt3D s = start->point, e = end->point;
    bool solved = false;
    if (start->kind == LINE_END_FREE && Constrained(end->kind)) {
        solved = SolveOn(end->curve, end->kind, start->point, end->point, true, &e);
        if (solved && !InAperture(x, y, e)) {
            end->kind = LINE_END_FREE;
            solved = false;
        }
    } else if (end->kind == LINE_END_FREE && Constrained(start->kind)) {
        const Pt3D onPlane = OntoPlaneOf(start->curve, start->point, end->point);
        solved = SolveOn(start->curve, start->kind, onPlane, start->point, true, &s);
        if (solved)
            e = onPlane;
    }
    if (!solved) {
        start->kind = LINE_END_FREE;
        end->kind = LINE_END_FREE;
        return false;
    }
    start->point = s;
    end->point = e;
    return true;
}

bool line_SolveBothEnds(LineSnapRecord* start, LineSnapRecord* end, int16_t x, int16_t y, int* passes) {
    const LineSnapRecord keptStart = *start, keptEnd = *end;
    Pt3D s = start->point;
    Pt3D e = OntoPlaneOf(end->curve, end->point, end->point);
    bool solved = true;
    int pass = 0;
    for (; pass < LINE_SOLVE_PASSES; ++pass) {
        Pt3D e2, s2;
        // The foot is not clamped here: the passes converge on the curves'
        // own extensions, and the aperture test below rejects a far end.
        if (!SolveOn(end->curve, end->kind, s, e, false, &e2)) {
            solved = false;
            break;
        }
        double moved = (e2 - e) * (e2 - e);
        e = e2;
        if (!SolveOn(start->curve, start->kind, e, s, false, &s2)) {
            solved = false;
            break;
        }
        moved += (s2 - s) * (s2 - s);
        s = s2;
        if (moved < LINE_SOLVE_CONVERGED) {
            ++pass;
            break;
        }
    }
    if (passes != nullptr)
        *passes = pass;
    if (solved && !InAperture(x, y, e))
        solved = false;
    if (solved) {
        start->point = s;
        end->point = e;
        return true;
    }
    *start = keptStart;
    *end = keptEnd;
    end->kind = LINE_END_FREE;
    line_SolveOneEnd(start, end, x, y);
    return false;
}

void line_DrawMarker(const LineSnapRecord& record) {
    if (gSCData == nullptr)
        return;
    if (record.kind == LINE_END_TANGENT)
        gSCData->DrawHintAt(record.point, SNAP_TANGENT);
    else if (record.kind == LINE_END_PERPENDICULAR)
        gSCData->DrawHintAt(record.point, SNAP_PERPENDICULAR);
}

namespace {

// Whether a mark would be drawn again exactly where it is: same glyph, same pixel.
bool SameMark(const LineSnapRecord* a, const LineSnapRecord* b) {
    if (a == nullptr || b == nullptr || a->kind == LINE_END_HIDDEN || a->kind != b->kind)
        return false;
    int16_t ax = 0, ay = 0, bx = 0, by = 0;
    Screen(a->point, &ax, &ay);
    Screen(b->point, &bx, &by);
    return ax == bx && ay == by;
}

// Takes one old mark off and draws its new one; a mark that stays as it is
// is left on the screen (drawing it twice would only flicker).
void RefreshMarker(const LineSnapRecord* old, const LineSnapRecord* now) {
    if (SameMark(old, now))
        return;
    // A mark is drawn by inverting: drawing the old one again takes it off.
    if (old != nullptr && old->kind != LINE_END_HIDDEN)
        line_DrawMarker(*old);
    if (now != nullptr)
        line_DrawMarker(*now);
}

}  // namespace

void line_RefreshMarkers(const LineSnapRecord* oldStart, const LineSnapRecord* oldEnd,
                         const LineSnapRecord* newStart, const LineSnapRecord* newEnd) {
    RefreshMarker(oldStart, newStart);
    RefreshMarker(oldEnd, newEnd);
}

void line_SetTanPerpSnaps(bool on) {
    if (gSCData == nullptr)
        return;
    // The working filters of the cursor state's own tangent points (11) and
    // alignment lines (18) only: while an end is solved they would pull the
    // cursor off the curve it rests on. The user's own choice comes back when
    // the point is accepted, whatever it was.
    for (int16_t filter : {SNAP_TANGENT, SNAP_ALIGNMENT})
        gSCData->SetSnapFilter(static_cast<int16_t>(-filter), on ? gSCData->GetSnapFilter(filter) : 0, 0);
}

int16_t line_SmartEnds(InputEvent* record, LineSnapRecord* start, int16_t phase, const Pt3D& cursor, Pt3D* s,
                       Pt3D* e) {
    if (phase != INPUT_PHASE_DRAG && phase != INPUT_PHASE_DROP)
        return 0;
    if (start == nullptr || start->curve == nullptr ||
        !(start->kind == LINE_END_ON_CURVE || Constrained(start->kind)))
        return 0;
    line_DecideStartKind(record, start, cursor);
    LineSnapRecord first = *start;
    if (record != nullptr && record->NumPts > 0)
        first.point = record->Pts[0];
    LineSnapRecord last = line_SnapAtCursor(cursor);
    line_ClassifyEnd(first, &last, cursor);
    const bool startSolved = first.kind != LINE_END_FREE;
    const bool endSolved = last.kind != LINE_END_FREE;
    if (startSolved || endSolved) {
        line_SetTanPerpSnaps(false);
        if (startSolved && endSolved)
            line_SolveBothEnds(&first, &last, last.screenX, last.screenY);
        else
            line_SolveOneEnd(&first, &last, last.screenX, last.screenY);
        line_RefreshMarkers(&g_startMark, &g_endMark, &first, &last);
        g_startMark = first;
        g_endMark = last;
    }
    *s = first.point;
    *e = last.point;
    if (record != nullptr && record->NumPts > 0) {
        record->Pts[0] = *s;
        if (Pt3D* second = record->AccessPts(1))
            *second = *e;
    }
    return 1;
}
