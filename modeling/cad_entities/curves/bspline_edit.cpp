// BSplClass editing: building from point arrays, handles, slope angles, adding
// and removing points, reversal, transforms and copies.
#include <algorithm>
#include <cmath>
#include <new>

#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/curves/spline.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/math/angles.h"
#include "modeling/math/lines.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/xform_build.h"

namespace {

// An absolute distance per axis, not scaled to the size of the curve. Adding and removing points
// both use it to decide whether two points coincide.
constexpr double kSamePoint = 1e-6;

bool Same(const Pt3D& a, const Pt3D& b) {
    return std::abs(a.x - b.x) < kSamePoint && std::abs(a.y - b.y) < kSamePoint &&
           std::abs(a.z - b.z) < kSamePoint;
}

bool Coincides(const std::vector<Pt3D>& points, const Pt3D& p) {
    return std::any_of(points.begin(), points.end(), [&](const Pt3D& q) { return Same(p, q); });
}

// Falls back to world Z, as PlaneXAxis falls back to world X, so slope angles stay defined and the
// two axes stay perpendicular when no plane is active.
Pt3D PlaneNormal() {
    return ActivePlane != nullptr ? ActivePlane->GetNormal() : Pt3D(0, 0, 1);
}

Pt3D PlaneXAxis() {
    return ActivePlane != nullptr ? ActivePlane->GetXAxis() : Pt3D(1, 0, 0);
}

}  // namespace

// ---- building from points ------------------------------------------------------------------

int16_t BSplClass::FromPoints(const Pt3D* points, int32_t count, uint8_t kind, BSplClass** spline) {
    if (points == nullptr || spline == nullptr || count < 1)
        return 0;
    // Kind 4 answers 0 even on success, so callers look at *spline instead. The result of Update
    // is not checked, and a spline that fails to build is still handed back.
    if (kind == BSPL_HANDLES) {
        BSplClass* s = *spline;
        if (s == nullptr) {
            s = new (std::nothrow) BSplClass();
            if (s == nullptr)
                return 0;
            s->SetSubType(BSPL_HANDLES);
        }
        // The points go in alone because MakeHandles takes every def point for a point of the
        // curve. It then appends the handles, turning 4 def points into 8.
        s->AssignPts(points, count);
        s->MakeHandles(1);
        s->Update();
        *spline = s;
        return 0;
    }
    // n is the full number of def points. Kind 1 adds the two slope entries, while the count of
    // kind 2 already includes them.
    const int32_t n = kind == BSPL_THROUGH_POINTS ? count + 2 : count;
    // A refill does not change the subtype, so the spline passed in must already be of the
    // requested kind.
    if (*spline != nullptr) {
        BSplClass* s = *spline;
        // Zero makes Update lay out the slopes again for the new number of points, with both ends
        // free. Control points have no slopes and skip that step.
        s->record_.slopeStart = 0;
        if (kind == BSPL_THROUGH_POINTS) {
            std::vector<Pt3D> all(static_cast<std::size_t>(n));
            std::copy(points, points + count, all.begin());
            s->SetPtsArray(std::move(all));
        } else {
            s->AssignPts(points, n);
        }
        // A refill answers 1 whether or not the build worked, because the spline belongs to the
        // caller and is kept.
        s->Update();
        return 1;
    }
    // The constructor adds two entries for every kind but control points, hence n - 2: 4 points of
    // kind 1 go in as 4 and become 6. For kind 2 the last two input entries are not copied.
    auto* s = new (std::nothrow) BSplClass(points, kind == BSPL_CONTROL_POINTS ? n : n - 2, kind);
    if (s == nullptr)
        return 0;
    // Only a spline made here is deleted on failure. On success the caller owns it.
    if (s->Update() == 0) {
        delete s;
        return 0;
    }
    *spline = s;
    return 1;
}

// Expects def points that are points only; handles already in the array would be taken for points.
// FromPoints is called back with kind 1, which never makes handles, so the two do not recurse
// further.
int16_t BSplClass::MakeHandles(int store) {
    const int32_t n = AllocatedPts();
    if (n < 2)
        return 0;
    std::vector<Pt3D> points(curve_ReadPts(*this), curve_ReadPts(*this) + n);
    BSplClass* through = nullptr;
    FromPoints(points.data(), n, BSPL_THROUGH_POINTS, &through);
    if (through == nullptr)
        return 0;
    std::vector<Pt3D> handles(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        Pt3D foot, tangent;
        // The tangent is read from a temporary through-points curve, at the place on it nearest to
        // the point.
        through->ClosestPoint(0, points[static_cast<std::size_t>(i)], &foot, &tangent, nullptr);
        double length = 0.0;
        if (i == 0)
            length = Pt3D_Distance(points[1], points[0]);
        else if (i == n - 1)
            length = Pt3D_Distance(points[static_cast<std::size_t>(n - 1)],
                                   points[static_cast<std::size_t>(n - 2)]);
        else
            length = MinChordAt(i);
        // Neighbouring chords of 6 and 10 put the handle 3 from its point. Using the shorter chord
        // keeps a handle in proportion where the spacing is uneven.
        handles[static_cast<std::size_t>(i)] =
            points[static_cast<std::size_t>(i)] + spline_Unit(tangent, length / 2.0);
    }
    delete through;
    // Storing waits until the loop is done, because MinChordAt reads this entity's own def points
    // and they must still be the bare points.
    if (store != 0) {
        points.insert(points.end(), handles.begin(), handles.end());
        SetPtsArray(std::move(points));
        record_.slopeStart = n;
    }
    return 1;
}

// ---- slope angles ---------------------------------------------------------------------------

double BSplClass::StartSlopeAngle() const {
    // The 0 returned for a missing slope point cannot be told apart from a slope lying along the X
    // axis.
    if (record_.slopeStart < 1 || record_.slopeStart >= AllocatedPts())
        return 0.0;
    const Pt3D p = RefPts(0);
    // Measured at the end point, from the plane's X direction to the slope point, about the plane
    // normal.
    return GEOM_AngleAbout(p + PlaneXAxis(), p, RefPts(record_.slopeStart), PlaneNormal());
}

double BSplClass::EndSlopeAngle() const {
    const int32_t n = PointCount();
    if (n < 1 || record_.slopeStart + 1 >= AllocatedPts())
        return 0.0;
    // The last point of the curve is n - 1, not the last def point, since the slope points follow
    // it.
    const Pt3D p = RefPts(n - 1);
    return GEOM_AngleAbout(p + PlaneXAxis(), p, RefPts(record_.slopeStart + 1), PlaneNormal());
}

void BSplClass::SetStartSlopeAngle(double degrees) {
    if (record_.slopeStart < 1 || record_.slopeStart >= AllocatedPts())
        return;
    Matrix3D turn;
    // The X axis is turned as a pure direction about the origin, so the position of the end point
    // plays no part until it is added below.
    Matrix3D_RotationAboutAxis(Pt3D(), PlaneNormal(), degrees, &turn);
    Pt3D direction = PlaneXAxis();
    Pt3D_TransformDirections(1, &direction, turn);
    const Pt3D p = RefPts(0);
    // Only the direction changes: a slope point 3 away stays 3 away. One that lies on its end
    // point has length 0 and gains no direction from this.
    const Pt3D end = p + spline_Unit(direction, Pt3D_Distance(p, RefPts(record_.slopeStart)));
    SetPts(record_.slopeStart, end.x, end.y, end.z);
    // Marks the slope as set, so that SetEndSlopeDefaults leaves it alone from now on. Update is
    // not called here, so the caller runs it to reshape the curve.
    SetSlopeStatus(0, 1);
}

void BSplClass::SetEndSlopeAngle(double degrees) {
    const int32_t n = PointCount();
    if (n < 1 || record_.slopeStart + 1 >= AllocatedPts())
        return;
    Matrix3D turn;
    Matrix3D_RotationAboutAxis(Pt3D(), PlaneNormal(), degrees, &turn);
    Pt3D direction = PlaneXAxis();
    Pt3D_TransformDirections(1, &direction, turn);
    const Pt3D p = RefPts(n - 1);
    const Pt3D end = p + spline_Unit(direction, Pt3D_Distance(p, RefPts(record_.slopeStart + 1)));
    SetPts(record_.slopeStart + 1, end.x, end.y, end.z);
    // Status entry 1 belongs to the end slope, whose point is at slopeStart + 1.
    SetSlopeStatus(1, 1);
}

bool BSplClass::IsMarked(int32_t index) const {
    const std::vector<PointMark>& marks = PointMarks();
    return std::any_of(marks.begin(), marks.end(), [index](const PointMark& m) { return m.index == index; });
}

// With 4 points and 6 def points, point 0 gives entry 4 and point 3 gives entry 5; points between
// them have none.
int32_t BSplClass::SlopeEntryOf(int32_t d) const {
    const int32_t count = AllocatedPts();
    int32_t entry = -1;
    if (d == 0)
        entry = record_.slopeStart;
    else if (d == count - 3)
        entry = count - 1;
    // A marked slope entry is moved by its own mark in Transform, so returning it here would move
    // it twice.
    if (entry < 0 || entry >= count || IsMarked(entry))
        return -1;
    return entry;
}

// ---- adding and removing points ----------------------------------------------------------------

void BSplClass::AddPoint(const Pt3D& point) {
    // A Bezier polygon takes no single points: its segments sit at 3j .. 3j + 3, and one extra
    // point would shift every segment after it.
    switch (Flags().subType) {
        case BSPL_THROUGH_POINTS:
            AddThroughPoint(point);
            break;
        case BSPL_CONTROL_POINTS:
            AddControlPoint(point);
            break;
        case BSPL_HANDLES:
            AddHandlePoint(point);
            break;
        default:
            break;
    }
}

void BSplClass::AddThroughPoint(const Pt3D& point) {
    const int32_t n = PointCount();
    if (n < 2)
        return;
    std::vector<Pt3D> pts(curve_ReadPts(*this), curve_ReadPts(*this) + AllocatedPts());
    // The slope entries are left out, so a new point may coincide with a slope point but not with
    // a point of the curve.
    const std::vector<Pt3D> points(pts.begin(), pts.begin() + n);
    if (Coincides(points, point))
        return;
    double t = 0.0;
    ClosestPoint(0, point, nullptr, nullptr, &t);
    int32_t at = -1;  // the index the new point takes
    // A nearest place exactly at a curve end extends the curve there. That slope is freed because
    // it was set for the old end point.
    if (t == 0.0) {
        at = 0;
        SetSlopeStatus(0, 0);
    } else if (t == 1.0) {
        at = n;
        SetSlopeStatus(1, 0);
    } else if (t > 0.0 && t < 1.0) {
        // Looks for the largest point parameter below t. With points at 0, 0.4, 0.7 and 1 and t at
        // 0.5, the 0.4 point wins and the new one takes index 2.
        double below = -1.0;
        for (int32_t i = 0; i < n; ++i) {
            double ti = 0.0;
            ClosestPoint(0, points[static_cast<std::size_t>(i)], nullptr, nullptr, &ti);
            if (ti < t && ti > below) {
                below = ti;
                at = i + 1;
            }
        }
    }
    if (at < 0)
        return;
    // The index is at most n, so the two slope entries stay last even when the point is added at
    // the end.
    pts.insert(pts.begin() + at, point);
    SetPtsArray(std::move(pts));
    // Keeps slopeStart on the start slope entry, which has just moved up by one. Update sees a
    // nonzero value and leaves the slope statuses alone.
    ++record_.slopeStart;
    Update();
}

void BSplClass::AddControlPoint(const Pt3D& point) {
    const int32_t n = AllocatedPts();
    if (n < 2)
        return;
    std::vector<Pt3D> pts(curve_ReadPts(*this), curve_ReadPts(*this) + n);
    // Also a cutoff: a leg of the control polygon this far away or farther is not considered.
    double nearest = 1e7;
    int32_t at = -1;
    for (int32_t i = 0; i + 1 < n; ++i) {
        Pt3D foot;
        const double u = Pt3D_ProjectOnSegment(point, pts[static_cast<std::size_t>(i)],
                                               pts[static_cast<std::size_t>(i + 1)], &foot);
        // A leg counts only if the point projects onto it. For legs (0,0)-(10,0) and
        // (10,0)-(10,10), the point (4,1) is 1 from the first and 6 from the second, so it takes
        // index 1.
        if (u < 0.0 || u > 1.0)
            continue;
        const double d = Pt3D_Distance(point, foot);
        if (d < nearest) {
            nearest = d;
            at = i + 1;
        }
    }
    // When no leg qualifies, the point goes before the first or after the last control point,
    // whichever is nearer; a tie goes to the end.
    if (at < 0)
        at = Pt3D_Distance(point, pts.front()) < Pt3D_Distance(point, pts.back()) ? 0 : n;
    pts.insert(pts.begin() + at, point);
    SetPtsArray(std::move(pts));
    // The stored knots and weights were made for the old number of control points. Clearing s4
    // makes the curve a uniform cubic over the new ones.
    record_.s4 = 0;
    Update();
}

void BSplClass::AddHandlePoint(const Pt3D& point) {
    const int32_t n = PointCount();
    if (n < 2)
        return;
    const Pt3D* pts = curve_ReadPts(*this);
    // Points and handles are split so that each list can take its insertion at the same index,
    // which keeps handle i with point i.
    std::vector<Pt3D> points(pts, pts + n);
    std::vector<Pt3D> handles(pts + n, pts + 2 * n);
    if (Coincides(points, point))
        return;
    double t = 0.0;
    Pt3D foot, tangent;
    ClosestPoint(0, point, &foot, &tangent, &t);
    int32_t at = -1;
    if (t <= 0.0) {
        at = 0;
    } else if (t >= 1.0) {
        at = n;
    } else {
        // After the last point of the rising run of parameters below t.
        double previous = -1.0;
        // Stops at the first parameter that fails to rise or reaches t. With parameters 0, 0.3,
        // 0.8 and 1 and t at 0.5, the new point takes index 2.
        for (int32_t i = 0; i < n; ++i) {
            double ti = 0.0;
            ClosestPoint(0, points[static_cast<std::size_t>(i)], nullptr, nullptr, &ti);
            if (!(ti > previous && ti < t))
                break;
            previous = ti;
            at = i + 1;
        }
    }
    if (at < 0)
        return;
    // Measured to the points the new one will stand between, or to the old end point when it
    // extends the curve.
    double d = 0.0;
    if (at == 0)
        d = Pt3D_Distance(points.front(), point);
    else if (at == n)
        d = Pt3D_Distance(points.back(), point);
    else
        d = std::min(Pt3D_Distance(points[static_cast<std::size_t>(at - 1)], point),
                     Pt3D_Distance(points[static_cast<std::size_t>(at)], point));
    points.insert(points.begin() + at, point);
    // The handle follows the tangent of the existing curve at the nearest place, a fifth of the
    // distance away: neighbours at 10 and 15 give a length of 2.
    handles.insert(handles.begin() + at, point + spline_Unit(tangent, d / 5.0));
    points.insert(points.end(), handles.begin(), handles.end());
    SetPtsArray(std::move(points));
    Update();
}

void BSplClass::RemovePoint(const Pt3D& point) {
    const int32_t count = AllocatedPts();
    const Pt3D* pts = curve_ReadPts(*this);
    switch (Flags().subType) {
        case BSPL_THROUGH_POINTS: {
            // Two points and two slope entries are the least that may remain, so a curve with 4
            // def points gives none up.
            if (count <= 4)
                return;
            const int32_t n = count - 2;
            int32_t found = -1;
            // Only the points of the curve are compared, not the slope entries, and the first
            // match wins.
            for (int32_t i = 0; i < n && found < 0; ++i) {
                if (Same(pts[i], point))
                    found = i;
            }
            if (found < 0)
                return;
            // A slope at a removed end belonged to that point. Freeing it lets the update derive a
            // new one at the point that becomes the end.
            if (found == 0)
                SetSlopeStatus(0, 0);
            if (found == n - 1)
                SetSlopeStatus(1, 0);
            std::vector<Pt3D> all(pts, pts + count);
            all.erase(all.begin() + found);
            SetPtsArray(std::move(all));
            // Must happen before Update, because the slope entries have moved down by one with the
            // erased point.
            --record_.slopeStart;
            Update();
            return;
        }
        case BSPL_CONTROL_POINTS: {
            // Coinciding second and third control points count as one distinct point, as in the
            // doubled middle made below, so such a polygon needs at least 6 points before one can
            // go.
            const int32_t minimum = count >= 3 && Same(pts[1], pts[2]) ? 5 : 4;
            if (count <= minimum)
                return;
            std::vector<Pt3D> kept;
            for (int32_t i = 0; i < count; ++i) {
                // Drops every control point at this position, so a doubled point goes as a whole.
                if (!Same(pts[i], point))
                    kept.push_back(pts[i]);
            }
            if (static_cast<int32_t>(kept.size()) == count)
                return;
            if (kept.size() < 3)
                return;  // too few left to make a curve of
            // Doubles the middle point, so A B C becomes A B B C and there are again four control
            // points for a cubic.
            if (kept.size() == 3)
                kept = {kept[0], kept[1], kept[1], kept[2]};
            SetPtsArray(std::move(kept));
            record_.s4 = 0;
            Update();
            return;
        }
        case BSPL_HANDLES: {
            // Six def points are three points with handles, the smallest curve that can lose one
            // and still have two points.
            if (count <= 5)
                return;
            const int32_t n = count / 2;
            std::vector<Pt3D> points, handles;
            bool removed = false;
            for (int32_t i = 0; i < n; ++i) {
                // Picking either a point or its handle removes the pair. Only the first match
                // goes, so the two halves stay equal in length.
                if (!removed && (Same(pts[i], point) || Same(pts[n + i], point))) {
                    removed = true;
                    continue;
                }
                points.push_back(pts[i]);
                handles.push_back(pts[n + i]);
            }
            if (!removed)
                return;
            points.insert(points.end(), handles.begin(), handles.end());
            SetPtsArray(std::move(points));
            Update();
            return;
        }
        default:
            return;
    }
}

// ---- reversal, transforms, copies -----------------------------------------------------------------

void BSplClass::Reverse(int16_t mode) {
    // Mode 1 is left to the base class, mode 0 reverses the defining data here, and other modes do
    // nothing.
    if (mode == 1) {
        CurveClass::Reverse(int16_t{1});
        return;
    }
    if (mode != 0)
        return;
    const int32_t count = AllocatedPts();
    if (count == 0)
        return;
    std::vector<Pt3D> pts(curve_ReadPts(*this), curve_ReadPts(*this) + count);
    switch (Flags().subType) {
        case BSPL_CONTROL_POINTS: {
            std::reverse(pts.begin(), pts.end());
            // Weights go with their control points; the knots are mirrored so that
            // the curve is the same one traced backwards.
            std::reverse(record_.weights.begin(), record_.weights.end());
            if (!record_.knots.empty()) {
                const double low = record_.knots.front();
                const double high = record_.knots.back();
                // Knots 0 0 1 3 3 reverse to 3 3 1 0 0, and low + high - k turns that into 0 0 2 3
                // 3, rising again over the same range.
                std::reverse(record_.knots.begin(), record_.knots.end());
                for (double& k : record_.knots)
                    k = low + high - k;
            }
            break;
        }
        case BSPL_HANDLES: {
            const int32_t n = count / 2;
            // Each handle is mirrored through its point, since the tangent now runs the other way:
            // point (5,0) with handle (7,1) gets (3,-1). This comes before the reversal, though
            // the pairing by i and n + i survives it too.
            for (int32_t i = 0; i < n; ++i)
                pts[static_cast<std::size_t>(n + i)] =
                    pts[static_cast<std::size_t>(i)] * 2.0 - pts[static_cast<std::size_t>(n + i)];
            std::reverse(pts.begin(), pts.begin() + n);
            std::reverse(pts.begin() + n, pts.begin() + 2 * n);
            break;
        }
        default: {
            // For a Bezier polygon PointCount is the full count, so the next check returns and
            // mode 0 leaves it unchanged.
            const int32_t n = PointCount();
            if (n < 1 || count < n + 2)
                return;
            std::reverse(pts.begin(), pts.begin() + n);
            // The old end slope becomes the start slope and is mirrored about the new first point.
            // An old last point (10,0) with slope point (13,0) gives a start slope point at (7,0),
            // leading into the curve.
            std::swap(pts[static_cast<std::size_t>(n)], pts[static_cast<std::size_t>(n + 1)]);
            pts[static_cast<std::size_t>(n)] = pts[0] * 2.0 - pts[static_cast<std::size_t>(n)];
            pts[static_cast<std::size_t>(n + 1)] =
                pts[static_cast<std::size_t>(n - 1)] * 2.0 - pts[static_cast<std::size_t>(n + 1)];
            // The statuses change ends with their slope points, so a slope set by the user stays
            // set.
            if (record_.slopeStatus.size() >= 2)
                std::swap(record_.slopeStatus[0], record_.slopeStatus[1]);
            break;
        }
    }
    SetPtsArray(std::move(pts));
    Update();
}

void BSplClass::Transform(int kind, Matrix3D matrix) {
    DestroyRenderPrimitive();
    // With no marks the matrix applies to the whole curve, whichever kind was asked for.
    const std::vector<PointMark> marks = PointMarks();
    const int32_t count = AllocatedPts();
    if (marks.empty() || count == 0)
        kind = 2;
    if (kind == 1) {
        // Kind 1 only translates: the offset is read from the fourth row, and any rotation or
        // scale in the matrix is ignored.
        const Pt3D move(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        Pt3D* pts = AccessPts(ENT_PTS_START);
        const int32_t n = PointCount();
        for (const PointMark& mark : marks) {
            const int32_t d = mark.index;
            if (d < 0 || d >= count)
                continue;
            pts[d] += move;
            if (IsSubType(BSPL_THROUGH_POINTS) != 0) {
                // Moving a slope point by its own mark counts as setting it, so the update will
                // not put it back on the curve's tangent.
                if (record_.slopeStart > 0 && d >= record_.slopeStart)
                    SetSlopeStatus(d - record_.slopeStart, 1);
                // An end point carries its slope point along, which keeps the slope's direction
                // and length.
                const int32_t entry = SlopeEntryOf(d);
                if (entry >= 0)
                    pts[entry] += move;
            } else if (IsSubType(BSPL_HANDLES) != 0 && d < n && !IsMarked(d + n)) {
                // A handle follows its point unless it is marked as well, in which case its own
                // mark moves it once.
                pts[d + n] += move;
            }
        }
    } else {
        // The kernel body is transformed along with the def points, and also when there are no def
        // points at all.
        Pt3D_TransformArray(count, count > 0 ? AccessPts(ENT_PTS_START) : nullptr, matrix);
        if (KernelField())
            curve_FreeformKernel().TransformEntityBody(*this, matrix);
    }
    Update();
    if (kind != 3)
        link_Propagate(0, this);
}

EntData* BSplClass::Clone(const Matrix3D& matrix) const {
    auto* copy = new (std::nothrow) BSplClass();
    if (copy == nullptr)
        return nullptr;
    const int32_t count = AllocatedPts();
    if (count > 0) {
        copy->AssignPts(curve_ReadPts(*this), count);
        // A copy that received fewer points than asked for is treated as a failed allocation, and
        // the caller gets null.
        if (copy->AllocatedPts() < count) {
            delete copy;
            return nullptr;
        }
    }
    copy->record_ = record_;
    copy->record_.reserved = 0;
    // Control points and handles use no slope statuses, so their copies start with an empty array.
    if (IsSubType(BSPL_CONTROL_POINTS) != 0 || IsSubType(BSPL_HANDLES) != 0)
        copy->record_.slopeStatus.clear();
    // The copy was constructed as subtype 1, so the flags have to be in place before Transform,
    // whose Update chooses the build by subtype.
    FlagData::Duplicate(&copy->Flags(), &Flags());
    // Kind 2 transforms all the points and ends in Update, which builds the copy's own curve. The
    // caller owns the copy, and a failed build does not turn the result into null.
    copy->Transform(2, matrix);
    return copy;
}
