// SplineClass editing: cuts at a parameter, inserting and removing points,
// breaking, moving an end, transforms, copies and projection.
//
// Every cut splits the cut segment exactly (de Casteljau at the segment's own
// local parameter) and gives the pieces fixed slopes whose handles are the
// split's control points, so each piece keeps its stretch of the curve.
#include <algorithm>
#include <cmath>
#include <new>

#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/curves/spline.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/math/lines.h"
#include "modeling/math/matrix3d.h"

namespace {

// A local parameter this close to a segment end cuts at that end's point.
constexpr double kAtPoint = 1e-12;

// The outgoing handle of a split point: Q123, or, when that coincides with the
// point, the reflection of Q012 (the line through Q012, S and Q123 is the tangent).
Pt3D SplitHandle(const Pt3D& s, const Pt3D split[4]) {
    // With the point at the origin and Q012 at (-1, 0, 0), a collapsed Q123 is replaced by (1, 0,
    // 0). A handle lying on its point would carry no direction, and the incoming handle derived
    // from it would collapse too.
    if (Pt3D_Distance(split[2], s) > 1e-14)
        return split[2];
    return s + (s - split[1]);
}

// Changes the kind and leaves the magnitudes. A piece becomes a subtype 3 spline, whose update
// would recompute any slope still automatic and bend the curve away from its old shape.
void MakeFixed(std::vector<SplineSlope>* slopes) {
    for (SplineSlope& record : *slopes)
        record.kind = SPLINE_SLOPE_FIXED;
}

// Compares coordinate by coordinate, so the tolerance is a cube around the point, not a sphere.
bool SameWithin(const Pt3D& a, double x, double y, double z) {
    return std::abs(a.x - x) < 1e-6 && std::abs(a.y - y) < 1e-6 && std::abs(a.z - z) < 1e-6;
}

}  // namespace

// ---- cuts -----------------------------------------------------------------------------

Pt3D SplineClass::CutSegment(int32_t s, double u, Pt3D split[4]) const {
    // The segment must be in 0 .. n - 2: the result of SegmentControls is not checked here, and b
    // would stay without the segment's points.
    Pt3D b[4];
    SegmentControls(s, b);
    spline_SplitSegment(u, b, split);
    return spline_BezierPoint(b, u);
}

// Reads slopes_ by index without a check, so callers first make sure, through BeginPart, that
// there is a record for each point.
void SplineClass::KeepPoints(int32_t from, int32_t to, SplinePiece* out) const {
    const int32_t n = PointCount();
    const Pt3D* pts = curve_ReadPts(*this);
    for (int32_t i = from; i < to; ++i) {
        out->points.push_back(pts[i]);
        out->handles.push_back(pts[n + i]);
        out->slopes.push_back(slopes_[static_cast<std::size_t>(i)]);
    }
}

bool SplineClass::BeginPart(double t, SplinePiece* out, double* u, int32_t* segment) const {
    const int32_t n = PointCount();
    if (out == nullptr || n < 2 || static_cast<int32_t>(slopes_.size()) < n)
        return false;
    ExactSegment(t, u, segment);
    *out = SplinePiece{};
    return true;
}

// With 4 points and t = 0.5 the cut is halfway along segment 1, and the part is P0, P1 and the cut
// point. At t = 0 just P0 remains and the result is false, though `out` has been filled.
bool SplineClass::StartPart(double t, SplinePiece* out) const {
    double u = 0.0;
    int32_t s = 0;
    if (!BeginPart(t, out, &u, &s))
        return false;
    // Moving on to the next point avoids a last segment of practically no length.
    if (u >= 1.0 - kAtPoint) {
        ++s;  // the cut falls on point s + 1
        u = 0.0;
    }
    // Points 0 .. s keep their own handles and records.
    KeepPoints(0, s + 1, out);
    if (u > kAtPoint) {
        Pt3D split[4];
        const Pt3D cut = CutSegment(s, u, split);
        // The last kept point now leads to the cut, so its outgoing handle shrinks to Q01. Its
        // incoming handle belongs to the segment before and stays.
        out->handles.back() = split[0];
        out->points.push_back(cut);
        out->handles.push_back(SplitHandle(cut, split));
        // Q012, the cut and Q123 lie on one line, so the distance to Q012 is enough to rebuild it
        // as the incoming handle.
        out->slopes.push_back({SPLINE_SLOPE_FIXED, Pt3D_Distance(cut, split[1])});
    }
    MakeFixed(&out->slopes);
    return out->points.size() >= 2;
}

// With 4 points and t = 0.5 the part is the cut point, P2 and P3. A cut on a segment's start keeps
// that point as the first, and one on its end begins with the next point; neither adds a new
// point. At t = 1 a single point is left and the result is false.
bool SplineClass::EndPart(double t, SplinePiece* out) const {
    double u = 0.0;
    int32_t s = 0;
    if (!BeginPart(t, out, &u, &s))
        return false;
    const int32_t n = PointCount();
    int32_t first = s + 1;  // the first point kept with its own handle
    Pt3D split[4];
    const bool inside = u > kAtPoint && u < 1.0 - kAtPoint;
    if (u <= kAtPoint) {
        first = s;
    } else if (inside) {
        const Pt3D cut = CutSegment(s, u, split);
        out->points.push_back(cut);
        out->handles.push_back(SplitHandle(cut, split));
        out->slopes.push_back({SPLINE_SLOPE_FIXED, Pt3D_Distance(cut, split[1])});
    }
    KeepPoints(first, n, out);
    // The next point's incoming handle is the split's Q23.
    if (inside && out->slopes.size() >= 2)
        out->slopes[1].magnitude = Pt3D_Distance(split[3], out->points[1]);
    MakeFixed(&out->slopes);
    return out->points.size() >= 2;
}

// Does not update: the caller does that once the spline is in its final state. A piece whose three
// lists differ in length is ignored and the spline stays as it was.
void SplineClass::TakePiece(const SplinePiece& piece) {
    const int32_t count = static_cast<int32_t>(piece.points.size());
    if (count < 1 || piece.handles.size() != piece.points.size() ||
        piece.slopes.size() != piece.points.size())
        return;
    SetSubType(SPLINE_SUBTYPE);
    // Points first, then handles, which is the 2n layout that the rest of the class indexes with n
    // + i.
    std::vector<Pt3D> all(piece.points);
    all.insert(all.end(), piece.handles.begin(), piece.handles.end());
    SetPtsArray(std::move(all));
    slopes_ = piece.slopes;
}

// ---- editing --------------------------------------------------------------------------

void SplineClass::InsertPointNear(const Pt3D& point) {
    const int32_t n = PointCount();
    if (n < 2 || static_cast<int32_t>(slopes_.size()) < n)
        return;
    double t = 0.0;
    ClosestPoint(0, point, nullptr, nullptr, &t);
    double snapped = 0.0;
    int16_t segment = 0;
    // The snapped parameter just decides whether to insert; the cut itself uses the exact one.
    // With 3 points, t = 0.0002 gives a local 0.0004, which snaps to 0, so no point is added
    // almost on top of P0.
    ParamToSegment(t, &snapped, &segment);
    if (!(snapped > 0.0 && snapped < 1.0))
        return;
    double u = 0.0;
    int32_t s = 0;
    ExactSegment(t, &u, &s);
    Pt3D split[4];
    const Pt3D q = CutSegment(s, u, split);

    const Pt3D* pts = curve_ReadPts(*this);
    SplinePiece whole;
    // Builds the whole point list with the new point after point s. Other slopes keep their kind,
    // because the neighbours of inner points outside the cut segment do not change.
    for (int32_t i = 0; i < n; ++i) {
        whole.points.push_back(pts[i]);
        whole.handles.push_back(pts[n + i]);
        whole.slopes.push_back(slopes_[static_cast<std::size_t>(i)]);
        if (i == s) {
            // Point s keeps its incoming length but gets Q01 as its outgoing handle. It has to
            // become fixed, or the update would aim it by the new neighbour.
            whole.handles.back() = split[0];
            whole.slopes.back().kind = SPLINE_SLOPE_FIXED;
            whole.points.push_back(q);
            whole.handles.push_back(SplitHandle(q, split));
            whole.slopes.push_back({SPLINE_SLOPE_FIXED, Pt3D_Distance(q, split[1])});
        } else if (i == s + 1) {
            // Only the incoming length of point s + 1 changes, to reach Q23; its outgoing handle
            // serves the next segment and stays.
            whole.slopes.back() = {SPLINE_SLOPE_FIXED, Pt3D_Distance(pts[i], split[3])};
        }
    }
    // An automatic end slope follows the three points at its end: when the new
    // point is one of them, the end keeps the slope it has.
    if (s <= 1)
        whole.slopes.front().kind = SPLINE_SLOPE_FIXED;
    // The new point has index s + 1 among n + 1 points. With n = 6 the last three are 4, 5 and 6,
    // so s = 3 is the first segment that touches them.
    if (s >= n - 3)
        whole.slopes.back().kind = SPLINE_SLOPE_FIXED;
    // TakePiece sets subtype 3, so the former subtype is saved and put back before the update,
    // which depends on it.
    const uint8_t subType = Flags().subType;
    TakePiece(whole);
    SetSubType(subType);
    Update();
}

void SplineClass::RemovePoint(double x, double y, double z) {
    const int32_t n = PointCount();
    if (n <= 2)
        return;
    const Pt3D* pts = curve_ReadPts(*this);
    int32_t found = -1;
    for (int32_t i = 0; i < n && found < 0; ++i) {
        if (SameWithin(pts[i], x, y, z))
            found = i;
    }
    if (found < 0)
        return;
    // The entry is dropped from both halves, point and handle, so that handle i still sits at n +
    // i for the smaller n.
    std::vector<Pt3D> all;
    all.reserve(static_cast<std::size_t>(2 * n - 2));
    for (int32_t i = 0; i < n; ++i) {
        if (i != found)
            all.push_back(pts[i]);
    }
    for (int32_t i = 0; i < n; ++i) {
        if (i != found)
            all.push_back(pts[n + i]);
    }
    // Records may be fewer than points, and then there may be none to erase for this point.
    if (found < static_cast<int32_t>(slopes_.size()))
        slopes_.erase(slopes_.begin() + found);
    SetPtsArray(std::move(all));
    Update();
}

// Leaves this spline unchanged and hands the new ones over through gBreakFirst and gBreakSecond. A
// side that could not be made stays null: at t = 0 there is no first piece, and the second holds
// the whole curve.
void SplineClass::BreakAt(int, double t, const Pt3D*) {
    gBreakFirst = nullptr;
    gBreakSecond = nullptr;
    SplinePiece pieces[2];
    const bool made[2] = {StartPart(t, &pieces[0]), EndPart(t, &pieces[1])};
    EntData** results[2] = {&gBreakFirst, &gBreakSecond};
    for (int k = 0; k < 2; ++k) {
        if (!made[k])
            continue;
        auto* piece = new (std::nothrow) SplineClass();
        if (piece == nullptr)
            continue;
        piece->TakePiece(pieces[k]);
        // The model list takes the piece when Append succeeds; if it fails, the piece still
        // belongs to this function and must be deleted.
        if (ModelList == nullptr || !ModelList->Append(piece)) {
            delete piece;
            continue;
        }
        piece->Update();
        // The pen goes with the piece; the display options do not.
        piece->Pen() = Pen();
        *results[k] = piece;
    }
}

// End 2 keeps the part before the cut, any other value the part after it. The new end lies on the
// curve at the parameter found, not at `point` itself, and the spline can get shorter but not
// longer, since the parameter is clamped to 0 .. 1.
int16_t SplineClass::MoveEndTo(const Pt3D* point, int16_t end) {
    if (point == nullptr)
        return 0;
    double t = 0.0;
    ClosestPoint(0, *point, nullptr, nullptr, &t);
    SplinePiece piece;
    const bool made = end == 2 ? StartPart(t, &piece) : EndPart(t, &piece);
    // The pieces are built apart from the spline, so a refused cut leaves it untouched.
    if (!made)
        return 0;
    TakePiece(piece);
    Update();
    return 1;
}

// Unlike ExactSegment, this pulls parameters near a segment end onto that end. With 5 points, t =
// 0.3 gives segment 1 and u = 0.2, while t = 0.24995 gives u = 1 and stays in segment 0 instead of
// moving to segment 1.
void SplineClass::ParamToSegment(double t, double* localT, int16_t* segment) {
    const int32_t n = PointCount();
    double u = 0.0;
    int32_t s = 0;
    if (n < 2) {
        // nothing to map: segment 0 at its start
    } else if (t < 0.0001) {
        u = 0.0;
    } else if (t > 0.999) {
        u = 1.0;
        s = n - 2;
    } else {
        const double segments = n - 1;
        s = std::min(static_cast<int32_t>(segments * t), n - 2);
        u = (t - s / segments) / ((s + 1) / segments - s / segments);
        if (u > 0.999)
            u = 1.0;
        else if (u < 0.001)
            u = 0.0;
    }
    if (localT != nullptr)
        *localT = u;
    if (segment != nullptr)
        *segment = static_cast<int16_t>(std::clamp<int32_t>(s, INT16_MIN, INT16_MAX));
}

// ---- transforms, copies, projection -----------------------------------------------------

void SplineClass::Transform(int kind, Matrix3D matrix) {
    // Kind 1 moves the marked def points by the matrix's translation; other kinds put the complete
    // array through the matrix. Without marks, kind 1 turns into a full transform. Kind 3 skips
    // the propagation to linked entities.
    DestroyRenderPrimitive();
    const std::vector<PointMark> marks = PointMarks();
    const int32_t count = AllocatedPts();
    const int32_t n = PointCount();
    if (marks.empty() || count == 0)
        kind = 2;
    if (kind == 1) {
        const Pt3D move(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        Pt3D* pts = AccessPts(ENT_PTS_START);
        auto marked = [&](int32_t index) {
            return std::any_of(marks.begin(), marks.end(),
                               [index](const PointMark& m) { return m.index == index; });
        };
        const bool handlesFollow = IsSubType(SPLINE_SUBTYPE) != 0 || IsSubType(SPLINE_SUBTYPE_HANDLES) != 0;
        for (const PointMark& mark : marks) {
            const int32_t b = mark.index;
            if (b < 0 || b >= count)
                continue;
            const bool isPoint = b < n;
            // The offset has to be taken before the point moves, since it is added back to the new
            // position below.
            const Pt3D slope = isPoint ? pts[n + b] - pts[b] : Pt3D();
            pts[b] += move;
            // A fixed handle keeps its offset from its point, unless the handle is
            // itself among the marks (it then moves once, by its own mark).
            if (isPoint && handlesFollow && b < static_cast<int32_t>(slopes_.size()) &&
                slopes_[static_cast<std::size_t>(b)].kind == SPLINE_SLOPE_FIXED && !marked(n + b))
                pts[n + b] = pts[b] + slope;
        }
    } else {
        // Covers points and handles alike, as both are absolute positions in the one array.
        Pt3D_TransformArray(count, count > 0 ? AccessPts(ENT_PTS_START) : nullptr, matrix);
    }
    Update();
    if (kind != 3)
        link_Propagate(0, this);
}

// The copy is not added to the model list, so the caller receives an entity that it must place or
// delete. Null means that the allocation failed.
EntData* SplineClass::Clone(const Matrix3D& matrix) const {
    auto* copy = new (std::nothrow) SplineClass();
    if (copy == nullptr)
        return nullptr;
    const int32_t count = AllocatedPts();
    if (count > 0) {
        std::vector<Pt3D> pts(curve_ReadPts(*this), curve_ReadPts(*this) + count);
        Pt3D_TransformArray(count, pts.data(), matrix);
        copy->SetPtsArray(std::move(pts));
    }
    // The records must be in place before the update, because UpdateSlopes does nothing on a
    // spline without them.
    copy->slopes_ = slopes_;
    FlagData::Duplicate(&copy->Flags(), &Flags());
    copy->Update();
    return copy;
}

bool SplineClass::IsPlanar(Pt3D* normal) const {
    const int32_t count = AllocatedPts();
    if (count < 2)
        return false;
    const Pt3D* pts = curve_ReadPts(*this);
    Pt3D n;
    // PlaneNormal returns the work plane's normal when it fails, which says nothing about this
    // curve. It is therefore thrown away and a normal is searched for among the control points,
    // handles included.
    if (PlaneNormal(&n) == 0) {
        // The first pair of control directions that spans a plane.
        n = Pt3D();
        for (int32_t i = 1; i < count && n.Length() < 1e-9; ++i) {
            for (int32_t j = i + 1; j < count && n.Length() < 1e-9; ++j)
                n = Pt3D_Unit((pts[i] - pts[0]) ^ (pts[j] - pts[0]));
        }
        if (n.Length() < 1e-9)
            return false;  // straight: no plane of its own
    }
    for (int32_t i = 0; i < count; ++i) {
        // The normal has unit length, so the dot product is the distance from the plane through
        // P0, here at most 0.001 in model units.
        if (std::abs((pts[i] - pts[0]) * n) > 0.001)
            return false;
    }
    *normal = n;
    return true;
}

CurveClass* SplineClass::ProjectToPlane(const Pt3D* planePoint, const Pt3D* planeNormal, int16_t option) {
    if (planePoint == nullptr || planeNormal == nullptr)
        return nullptr;
    const Pt3D target = Pt3D_Unit(*planeNormal);
    Pt3D own;
    // The absolute value also accepts opposite normals, and the limit allows a tilt of about 0.08
    // degrees. For parallel planes the projection is practically a shift, so handles and lengths
    // stay valid and the result can remain a spline.
    if (IsPlanar(&own) && std::abs(target * own) > 0.999999) {
        auto* copy = new (std::nothrow) SplineClass();
        if (copy == nullptr)
            return nullptr;
        std::vector<Pt3D> pts(curve_ReadPts(*this), curve_ReadPts(*this) + AllocatedPts());
        for (Pt3D& p : pts)
            Pt3D_ProjectOnPlane(&p, p, target, *planePoint);
        copy->SetPtsArray(std::move(pts));
        copy->slopes_ = slopes_;
        copy->SetSubType(Flags().subType);
        copy->Update();
        return copy;
    }
    // For tilted or non-planar curves the curve service is asked first, and the kernel projection
    // is used when it returns null.
    if (CurveClass* made = curve_Services().curve_ProjectToPlane(*this, *planePoint, target))
        return made;
    return curve_Kernel().ProjectCurveToPlane(*this, target, *planePoint, option);
}
