// LineClass: construction, the entity operations of lines, evaluation, lengths
// and the closest-point rule (editing is in line_edit.cpp, drawing and picking in
// line_draw.cpp).
#include "modeling/cad_entities/curves/line.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/curves/line_index.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/math/angles.h"
#include "modeling/math/bbox.h"
#include "modeling/math/lines.h"
#include "modeling/undo/hook/undo.h"

namespace {

// The work plane's X axis and normal (world X and Z without one).
void WorkPlaneAxes(Pt3D* xAxis, Pt3D* normal) {
    *xAxis = ActivePlane != nullptr ? ActivePlane->GetXAxis() : Pt3D(1, 0, 0);
    *normal = ActivePlane != nullptr ? ActivePlane->GetNormal() : Pt3D(0, 0, 1);
}

}  // namespace

LineClass::LineClass() {
    SetType(ENT_LINE);
    SetSubType(LINE_PLAIN);
}

// If either pointer is null the line starts with no points at all, never with one end; Update
// still runs.
LineClass::LineClass(const Pt3D* a, const Pt3D* b) : LineClass() {
    if (a != nullptr && b != nullptr) {
        const Pt3D pts[2] = {*a, *b};
        AssignPts(pts, 2);
    }
    Update();
}

LineClass::LineClass(const Pt3D* points, int count) : LineClass() {
    if (points != nullptr && count > 0)
        AssignPts(points, count);
    Update();
}

// Defined here and not in the header, because the unique_ptr to LineSegmentIndex needs the
// complete type to delete it and line.h only forward-declares that class.
LineClass::~LineClass() = default;

// The line joins the model list before it gets its points, so AssignPts and Update already run on
// a listed entity. A null or empty point array still yields a line, just one without points.
LineClass* line_New(const Pt3D* points, int16_t count) {
    auto* line = new (std::nothrow) LineClass();
    if (line == nullptr)
        return nullptr;
    if (ModelList != nullptr)
        ModelList->Append(line);
    if (points != nullptr && count > 0)
        line->AssignPts(points, count);
    line->Update();
    return line;
}

// The cached index is reused only while it still describes the same point array, count, subtype
// and points version. A rebuild replaces the object, so a reference returned earlier must not be
// kept across a change to the line.
const LineSegmentIndex& LineClass::Segments() const {
    const int32_t n = std::min(NumDefPts(), AllocatedPts());
    const Pt3D* pts = AccessPts(ENT_PTS_START);
    const uint8_t subType = Flags().subType;
    if (!segments_ || !segments_->Describes(pts, n, subType, PointsVersion()))
        segments_ = std::make_unique<LineSegmentIndex>(pts, n, subType, PointsVersion());
    return *segments_;
}

// ---- entity operations ----------------------------------------------------------

int32_t LineClass::NumDefPts() const {
    const int32_t n = AllocatedPts();
    // Hides the kept midpoint from callers that count points. While a subtype-7 line has only its
    // two ends, the plain count is already right.
    return Flags().subType == LINE_MIDPOINT && n == 3 ? 2 : n;
}

int16_t LineClass::Undo(int action, int32_t value) {
    return undo_RecordPointsEntity(this, action, value, __FILE__, __LINE__);
}

void LineClass::GetExtents(int flags, Pt3D* min, Pt3D* max) {
    const int32_t n = Flags().subType == LINE_CONSTRUCTION ? std::min<int32_t>(2, AllocatedPts())
                                                           : std::min(NumDefPts(), AllocatedPts());
    Pt3D_BoundingBox(curve_ReadPts(*this), n, 0, static_cast<short>(flags & EXT_VIEW ? GEOM_BOX_VIEW : 0),
                     min, max);
}

// For subtype 7 the third point is rebuilt from the ends first, so later steps see three
// consistent points. Halving the length of the vector sum gives the middle: ends at x = 2 and x =
// 6 sum to 8, which becomes 4. A sum shorter than 1e-14 is used as it is, since it has no usable
// direction and already lies at the origin.
int LineClass::Update() {
    if (Flags().subType == LINE_MIDPOINT && AllocatedPts() >= 2) {
        const Pt3D a = RefPts(0);
        const Pt3D b = RefPts(1);
        Pt3D sum = a + b;
        Pt3D mid = sum;
        if (sum.Length() >= 1e-14)
            sum.SetLength(&mid, sum.Length() / 2.0);
        const Pt3D pts[3] = {a, b, mid};
        AssignPts(pts, 3);
    }
    // A failure here ends the update with 0, before the kernel body is dropped or the display
    // refreshed.
    if (!link_RegenerateParents(this)) {
        link_SetRegenPhase(0);
        return 0;
    }
    // An existing kernel body was made from the earlier points, so it is dropped here and not
    // adjusted.
    if (KernelField())
        curve_Kernel().DropBody(*this);
    RefreshAfterUpdate();
    DestroyRenderPrimitive();
    return 1;
}

// Only a subtype-7 line that already has its third point needs special handling; any other goes
// through the base class.
void LineClass::Transform(int kind, Matrix3D matrix) {
    if (Flags().subType != LINE_MIDPOINT || AllocatedPts() < 3) {
        CurveClass::Transform(kind, matrix);
        return;
    }
    DestroyRenderPrimitive();
    const std::vector<PointMark>& marks = PointMarks();
    Pt3D* pts = AccessPts(ENT_PTS_START);
    const Pt3D mid = pts[2];
    // Exactly one marked end means a stretch about the midpoint. With ends at x = 0 and 10 and the
    // midpoint at 5, moving end 1 to 14 puts end 0 at 2 * 5 - 14 = -4, so the Update below finds 5
    // again. Any other marking moves the whole line.
    if (marks.size() == 1 && (marks[0].index == 0 || marks[0].index == 1)) {
        // The marked end moves; the other follows it through the kept midpoint.
        const int32_t moved = marks[0].index;
        Pt3D_TransformArray(1, &pts[moved], matrix);
        pts[1 - moved] = mid * 2.0 - pts[moved];
    } else {
        Pt3D_TransformArray(3, pts, matrix);
    }
    Update();
    if (kind != 3)
        link_Propagate(0, this);
}

// The copy is not added to the model list and belongs to the caller. Only the defining points are
// copied; for subtype 7 the midpoint is left out and made again by Update, which is why the flags,
// carrying the subtype, must be duplicated before that call.
EntData* LineClass::Clone(const Matrix3D& matrix) const {
    auto* copy = new (std::nothrow) LineClass();
    if (copy == nullptr)
        return nullptr;
    const int32_t n = std::min(NumDefPts(), AllocatedPts());
    copy->AssignPts(curve_ReadPts(*this), n);
    // Gives up when the points could not be stored, and also when the source has none, so a
    // returned copy has at least one point.
    if (copy->AllocatedPts() < n || n == 0) {
        delete copy;
        return nullptr;
    }
    Pt3D_TransformArray(n, copy->AccessPts(ENT_PTS_START), matrix);
    FlagData::Duplicate(&copy->Flags(), &Flags());
    copy->Update();
    return copy;
}

// ---- evaluation and lengths -----------------------------------------------------

double LineClass::TotalLength() const {
    const int32_t n = std::min(NumDefPts(), AllocatedPts());
    if (n < 2)
        return 0.0;
    // The last entry of a walk is its total. For points at x = 0, 3, 10 and 14, subtype 1 gives
    // 14, while subtype 2 skips the gap and gives 3 + 4 = 7.
    switch (Flags().subType) {
        case LINE_PLAIN:
            return Segments().Walk().back();
        case LINE_SEGMENTS:
            return Segments().PairWalk().back();
        default:
            return Pt3D_Distance(RefPts(0), RefPts(1));
    }
}

// Only a two-point line scales with the parameter range; with any other count the answer is
// TotalLength whatever t0 and t1 are.
double LineClass::Length(double t0, double t1) {
    const int32_t n = std::min(NumDefPts(), AllocatedPts());
    if (n == 2)
        return std::abs(t1 - t0) * Pt3D_Distance(RefPts(0), RefPts(1));
    return TotalLength();
}

// Maps t to a distance along the line and finds the segment holding it. Parameters below 1e-4 or
// above 0.999 snap to the exact end points, and there the tangent is filled in for any mode; in
// between it needs mode 2. Returns 0 with the outputs untouched when there are fewer than two
// points.
int16_t LineClass::Evaluate(int16_t mode, double t, Pt3D* point, Pt3D* tangent) {
    const int32_t n = std::min(NumDefPts(), AllocatedPts());
    if (n < 2)
        return 0;
    const Pt3D* pts = curve_ReadPts(*this);
    const bool pairs = Flags().subType == LINE_SEGMENTS && n > 2;
    // The last point of the line: of the last whole pair for separate segments.
    const int32_t last = pairs ? (n % 2 == 0 ? n - 1 : n - 2) : n - 1;
    if (t < 1e-4) {
        if (point != nullptr)
            *point = pts[0];
        if (tangent != nullptr)
            *tangent = Pt3D_Unit(pts[1] - pts[0]);
        return 1;
    }
    if (t > 0.999) {
        if (point != nullptr)
            *point = pts[last];
        if (tangent != nullptr)
            *tangent = Pt3D_Unit(pts[last] - pts[last - 1]);
        return 1;
    }
    const double target = t * Length(0.0, 1.0);
    const LineSegmentIndex& index = Segments();
    // Separate segments walk their pairs only; every other line its points.
    const std::vector<double>& walk = pairs ? index.PairWalk() : index.Walk();
    // Finds the first walk entry beyond the target; starting at entry 1 keeps k from going below
    // 0. With points at x = 0, 3 and 10 and t = 0.5, the target is 5, k is 1 and u is (5 - 3) / 7,
    // giving x = 5. For pairs 0-3 and 10-14 the walk is 0, 3, 7, the target 3.5, and k = 1 selects
    // points 2 and 3. If no entry lies beyond, the defaults above give the last point.
    const auto beyond = std::upper_bound(walk.begin() + 1, walk.end(), target);
    int32_t from = last - 1, to = last;
    double u = 1.0;
    if (beyond != walk.end()) {
        const int32_t k = static_cast<int32_t>(beyond - walk.begin()) - 1;
        from = pairs ? 2 * k : k;
        to = from + 1;
        const double segment = walk[k + 1] - walk[k];
        u = segment > 0.0 ? (target - walk[k]) / segment : 0.0;
    }
    if (point != nullptr)
        Pt3D_Lerp(u, pts[from], pts[to], point);
    if (mode == 2 && tangent != nullptr)
        *tangent = Pt3D_Unit(pts[to] - pts[from]);
    return 1;
}

// A single point serves as its own foot, with the tangent left unset; an empty line returns false.
bool LineClass::ClosestPointRule(int16_t mode, const Pt3D& p, Pt3D* foot, Pt3D* tangent, double* t) const {
    const int32_t n = std::min(NumDefPts(), AllocatedPts());
    if (n < 2) {
        if (n == 1)
            *foot = RefPts(0);
        *t = 0.0;
        return n == 1;
    }
    const Pt3D* pts = curve_ReadPts(*this);
    if (n == 2) {
        *t = Pt3D_ProjectOnSegment(p, pts[0], pts[1], foot);
        *tangent = Pt3D_Unit(pts[1] - pts[0]);
        // Clamping still fills in the foot but returns false. On a line from x = 0 to 10, a point
        // at x = 12 projects to t = 1.2: mode 0 answers the end with t = 1 and false, other modes
        // keep x = 12, t = 1.2 and true.
        if (mode == 0 && (*t < 0.0 || *t > 1.0)) {
            *foot = *t < 0.0 ? pts[0] : pts[1];
            *t = *t < 0.0 ? 0.0 : 1.0;
            return false;
        }
        return true;
    }
    const LineSegmentIndex& index = Segments();
    if (Flags().subType == LINE_SEGMENTS) {
        // The nearest pair whose span holds the foot; t is the foot's parameter in
        // that pair. When no pair's span holds it, the nearest pair end.
        LineSegmentIndex::Nearest near = index.FindNearest(p, true, true, 200000.0);
        // The segment number is the index of the pair's first point, not the pair's own number, as
        // it indexes the points directly below.
        if (near.segment < 0)
            near = index.FindNearest(p, false, true, 1e300);
        if (near.segment < 0)
            return false;
        *foot = near.foot;
        *t = near.t;
        *tangent = Pt3D_Unit(pts[near.segment + 1] - pts[near.segment]);
        return true;
    }
    const LineSegmentIndex::Nearest near = index.FindNearest(p, false, false, 1e12);
    if (near.segment < 0) {
        *foot = pts[0];
        *t = 0.0;
        return true;
    }
    const int32_t s = near.segment;
    // Near an open end, modes other than 0 follow the end segment's line past it.
    if (mode != 0 && s == 0 && std::abs(near.distance - Pt3D_Distance(p, pts[0])) <= 1e-4) {
        *t = Pt3D_ProjectOnSegment(p, pts[0], pts[1], foot);
        *tangent = Pt3D_Unit(pts[1] - pts[0]);
        return true;
    }
    // As at the start, t is here the parameter within the end segment alone, not a fraction of the
    // whole polyline.
    if (mode != 0 && s == n - 2 && std::abs(near.distance - Pt3D_Distance(p, pts[n - 1])) <= 1e-4) {
        *t = Pt3D_ProjectOnSegment(p, pts[n - 2], pts[n - 1], foot);
        *tangent = Pt3D_Unit(pts[n - 1] - pts[n - 2]);
        return true;
    }
    *foot = near.foot;
    // Turns the foot into a fraction of the total length, the same measure Evaluate takes. With
    // points at x = 0, 3 and 10 and the foot at 5, along is 3 + 2 and t is 0.5.
    const double total = TotalLength();
    const double along = index.Walk()[s] + Pt3D_Distance(pts[s], near.foot);
    *t = total > 1e-4 ? along / total : 0.0;
    *tangent = Pt3D_Unit(pts[s + 1] - pts[s]);
    return true;
}

// ---- angles, lengths, kinds -----------------------------------------------------

double LineClass::GetAngle() const {
    if (std::min(NumDefPts(), AllocatedPts()) < 2)
        return 0.0;
    Pt3D xAxis, normal;
    WorkPlaneAxes(&xAxis, &normal);
    const Pt3D a = RefPts(0);
    return GEOM_AngleAbout(a + xAxis, a, RefPts(1), normal);
}

void LineClass::SetAngle(double angle) {
    if (std::min(NumDefPts(), AllocatedPts()) < 2)
        return;
    // Measured before AccessPts, since a pointer from there has to be taken again after a query.
    const double length = TotalLength();
    Pt3D* pts = AccessPts(ENT_PTS_START);
    if (Flags().subType == LINE_MIDPOINT) {
        // Places the end at half the length from the midpoint; SetLength then sets the start
        // opposite it.
        GEOM_PolarPoint(KeptMidpoint(), &pts[1], length / 2.0, angle);
        SetLength(length);
    } else {
        GEOM_PolarPoint(pts[0], &pts[1], length, angle);
    }
    link_Propagate(0, this);
}

void LineClass::SetLength(double length) {
    if (std::min(NumDefPts(), AllocatedPts()) < 2)
        return;
    Pt3D* pts = AccessPts(ENT_PTS_START);
    if (Flags().subType == LINE_MIDPOINT) {
        // The midpoint stays; the end keeps its side of it and the start goes opposite.
        const Pt3D mid = KeptMidpoint();
        Pt3D direction = Pt3D_Unit(pts[1] - mid);
        // An end lying on the midpoint gives no direction, so the direction from start to end is
        // used.
        if (direction.Length() == 0.0)
            direction = Pt3D_Unit(pts[1] - pts[0]);
        pts[0] = mid - direction * (length / 2.0);
        pts[1] = mid + direction * (length / 2.0);
    } else {
        pts[1] = pts[0] + Pt3D_Unit(pts[1] - pts[0]) * length;
    }
    link_Propagate(0, this);
}

// Needs at least two points; callers check that first.
Pt3D LineClass::KeptMidpoint() const {
    const Pt3D* pts = curve_ReadPts(*this);
    return AllocatedPts() >= 3 ? pts[2] : (pts[0] + pts[1]) * 0.5;
}

void LineClass::MakeConstruction() {
    SetSubType(LINE_CONSTRUCTION);
    SetColorRGB(255, 0, 255);
    if (CurrentLayerTable != nullptr) {
        // The subtype and colour change in any case; a missing or hidden layer just leaves the
        // line on its present one.
        const int16_t layer = CurrentLayerTable->FindByName("Construction", 1, -1);
        if (layer >= 0 && CurrentLayerTable->IsVisible(layer))
            SetLayer(layer, nullptr);
    }
}

void LineClass::RemoveDuplicatePoints() {
    const int32_t n = AllocatedPts();
    if (n > 0) {
        const Pt3D* pts = curve_ReadPts(*this);
        std::vector<Pt3D> kept{pts[0]};
        for (int32_t i = 1; i < n; ++i) {
            // Compares with the last kept point only, so A, A, B, A becomes A, B, A and a closed
            // polyline keeps its closing point.
            if (pts[i] != kept.back())
                kept.push_back(pts[i]);
        }
        SetPtsArray(std::move(kept));
    }
    Update();
}
