// The scan-line fill of hatches (see hatch_def.h): for every line of every
// family a long line is laid across the boundaries' box, its crossings with
// the closed boundaries are sorted along it and the stretches between the
// first and second, third and fourth, ... are filled, then cut into dashes.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curve_geom_entity.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/hatches/hatch_def.h"
#include "modeling/math/geom_entity.h"
#include "modeling/math/lines.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/outline.h"
#include "modeling/math/xform_build.h"

namespace {

constexpr double kUnusableBox = 1e8;
constexpr double kSkippedExtents = 1e7;
constexpr double kCoincident = 0.0001;
constexpr double kNudge = 0.001;
constexpr int kMostNudges = 100;
constexpr double kEndMatch = 1e-6;
constexpr double kFlip = -0.9999;
constexpr double kLayerRotation = 3.6e-5;
// The most crossings one boundary gives one scan line.
constexpr int kCrossingsPerBoundary = 1000;

CurveClass* AsCurve(EntData* e) {
    return e != nullptr && e->Category() == 1 ? dynamic_cast<CurveClass*>(e) : nullptr;
}

bool Ends(EntData* e, Pt3D* start, Pt3D* end) {
    CurveClass* c = AsCurve(e);
    return c != nullptr && c->Evaluate(1, 0.0, start, nullptr) != 0 && c->Evaluate(1, 1.0, end, nullptr) != 0;
}

double Squared(const Pt3D& d) {
    return d * d;
}

double Distance(const Pt3D& a, const Pt3D& b) {
    return (a - b).Length();
}

// The signed distance of p's foot on the axis through o.
double AlongAxis(const Pt3D& p, const Pt3D& o, const Pt3D& axis) {
    return (p - o) * axis;
}

// Slack of a boundary's span across the lines, relative to the offset.
constexpr double kSpanSlack = 1e-9;

// The span of a boundary along v from the centre: a line's by its two ends,
// any other's by the corners of its box.
bool AcrossSpan(EntData* e, const Pt3D& centre, const Pt3D& v, double* low, double* high) {
    if (e->Type() == ENT_LINE && e->NumDefPts() == 2) {
        const double a = (e->RefPts(0) - centre) * v, b = (e->RefPts(1) - centre) * v;
        *low = std::min(a, b) - kEndMatch;
        *high = std::max(a, b) + kEndMatch;
        return true;
    }
    if (!EntData::EnsureExtents(e) || ExtentsCache::IsEmpty(e->Extents()->worldMin))
        return false;
    const ExtentsCache& box = *e->Extents();
    *low = HUGE_VAL;
    *high = -HUGE_VAL;
    for (int k = 0; k < 8; ++k) {
        const Pt3D corner((k & 1) ? box.worldMax.x : box.worldMin.x,
                          (k & 2) ? box.worldMax.y : box.worldMin.y,
                          (k & 4) ? box.worldMax.z : box.worldMin.z);
        const double c = (corner - centre) * v;
        *low = std::min(*low, c);
        *high = std::max(*high, c);
    }
    // A box of a curve may be its display points' box: a little room around it.
    const double room = 1e-6 * (1.0 + *high - *low);
    *low -= room;
    *high += room;
    return true;
}

// A normal this close to +z or -z is signed by the samples' winding in
// GEOM_CurvesPlaneNormal.
constexpr double kAlongZ = 0.999999;

// GEOM_CurvesPlaneNormal over every curve boundary.
bool AllCurvesNormal(const std::vector<EntData*>& boundaries, Pt3D* normal) {
    std::vector<CurveGeomEntity> wrapped;
    wrapped.reserve(boundaries.size());
    std::vector<const GeomEntity*> geom;
    for (EntData* e : boundaries)
        if (CurveClass* c = AsCurve(e)) {
            wrapped.emplace_back(*c);
            geom.push_back(&wrapped.back());
        }
    return !geom.empty() && GEOM_CurvesPlaneNormal(geom.data(), static_cast<int>(geom.size()), normal);
}

// GEOM_CurvesPlaneNormal's answer as hatch_FindPlane turns it, without the
// cost that turn makes moot. That routine samples every curve five times and,
// for a normal along z, signs it by the winding of all the samples; but its
// normal is that of the first two non-parallel sample edges, and the hatch
// turns every normal along -z to +z anyway. So the samples are taken only
// until a normal is found, and the winding is asked for (through the full
// routine) only when it could change the answer: a normal just short of +z.
bool PlaneNormal(const std::vector<EntData*>& boundaries, Pt3D* normal) {
    // A text takes its stored normal there, whatever its place in the list.
    for (EntData* e : boundaries)
        if (e != nullptr && e->Category() == GEOM_CATEGORY_CURVE && e->Type() == GEOM_ENT_TEXT)
            return AllCurvesNormal(boundaries, normal);
    std::vector<Pt3D> samples;
    Pt3D n;
    bool found = false;
    std::size_t sampled = 0, tried = 0;
    // The samples are gathered as that routine gathers them (a point equal to
    // the one before is left out) and the normal is sought in ever longer
    // prefixes: the first edges that give one give it in the whole list too.
    for (std::size_t batch = 8; sampled < boundaries.size() && !found; batch *= 2) {
        const std::size_t end = std::min(boundaries.size(), sampled + batch);
        for (; sampled < end; ++sampled) {
            CurveClass* c = AsCurve(boundaries[sampled]);
            if (c == nullptr) {
                // A polygon is no curve: its outline's points give its plane.
                const EntData* e = boundaries[sampled];
                if (e != nullptr && e->Type() == ENT_POLY)
                    for (int32_t k = 0; k < e->NumDPoints(); ++k) {
                        const Pt3D s(e->DPoints()[k].x, e->DPoints()[k].y, e->DPoints()[k].z);
                        if (samples.empty() || samples.back() != s)
                            samples.push_back(s);
                    }
                continue;
            }
            const CurveGeomEntity curve(*c);
            for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                Pt3D s;
                if (curve.Evaluate(t, &s) && (samples.empty() || samples.back() != s))
                    samples.push_back(s);
            }
        }
        if (samples.size() > tried) {
            found = GEOM_PolylineNormal(samples.data(), static_cast<int>(samples.size()), &n);
            tried = samples.size();
        }
    }
    if (!found)
        return false;
    if (n.z > kAlongZ && n.z != 1.0)
        return AllCurvesNormal(boundaries, normal);
    // Along -z the winding gives +z or -z (or leaves it), each of which the
    // hatch turns to +z; exactly +z it keeps whatever the winding says.
    if (n.z < -kAlongZ)
        n.z = 1.0;
    *normal = n;
    return true;
}

}  // namespace

bool hatch_FindPlane(const std::vector<EntData*>& boundaries, Pt3D* normal, Pt3D* point) {
    if (boundaries.empty())
        return false;
    if (!PlaneNormal(boundaries, normal))
        return false;
    if (normal->z < kFlip)
        normal->z = 1.0;
    else if (normal->x < kFlip)
        normal->x = 1.0;
    else if (normal->y < kFlip)
        normal->y = 1.0;
    CurveClass* first = AsCurve(boundaries[0]);
    if (first != nullptr)
        return first->Evaluate(1, 0.0, point, nullptr) != 0;
    if (boundaries[0] != nullptr && boundaries[0]->Type() == ENT_POLY && boundaries[0]->HasPoints()) {
        *point = boundaries[0]->RefPts(0);
        return true;
    }
    return false;
}

namespace {

// The width of the cells the ends are filed in by their x, far wider than
// the match distance so that a point's near ends mostly lie in its own cell,
// and how far along x from a point its near ends are sought (the match
// distance with room for rounding).
constexpr double kEndCell = 1e-4;
constexpr double kEndReach = 2 * kEndMatch;

// The end points of every curve boundary, evaluated once for a search, filed
// by their x in a hash table of cells so that a step of the search looks only
// at the ends near the point it continues from. Filing is linear in the ends:
// sorting them cost more than the whole search on a loop of many segments.
class ChainEnds {
  public:
    std::vector<Pt3D> start, end;
    std::vector<char> has;

    explicit ChainEnds(const std::vector<EntData*>& boundaries)
        : start(boundaries.size()), end(boundaries.size()), has(boundaries.size(), 0) {
        std::size_t ends = 0;
        for (std::size_t j = 0; j < boundaries.size(); ++j) {
            has[j] = Ends(boundaries[j], &start[j], &end[j]) ? 1 : 0;
            ends += has[j] ? 2 : 0;
        }
        std::size_t slots = 16;
        shift_ = 60;
        while (slots < 2 * ends) {
            slots *= 2;
            --shift_;
        }
        mask_ = slots - 1;
        slotCell_.assign(slots, 0.0);
        slotHead_.assign(slots, -1);
        next_.reserve(ends);
        owner_.reserve(ends);
        for (std::size_t j = 0; j < boundaries.size(); ++j)
            if (has[j]) {
                File(start[j].x, static_cast<int>(j));
                File(end[j].x, static_cast<int>(j));
            }
    }

    // Calls f(j) for each boundary j with an end in the cells within reach
    // of p along x, until f answers true; answers whether one did. A boundary
    // may be offered once for each of its ends there.
    template <class F>
    bool AnyNear(const Pt3D& p, F f) const {
        const double lo = Cell(p.x - kEndReach), hi = Cell(p.x + kEndReach);
        if (!std::isfinite(lo) || !std::isfinite(hi))
            return false;
        auto visit = [&](double cell) {
            for (int e = slotHead_[Slot(cell)]; e >= 0; e = next_[static_cast<std::size_t>(e)])
                if (f(owner_[static_cast<std::size_t>(e)]))
                    return true;
            return false;
        };
        for (double c = lo;; c += 1) {
            if (visit(c))
                return true;
            if (!(c < hi))
                return false;
            // Far out whole cells no longer count one by one: the last one is all that is left.
            if (c + 1 == c)
                return visit(hi);
        }
    }

  private:
    static double Cell(double x) { return std::floor(x / kEndCell) + 0.0; }
    // The slot of a cell: the one holding it, or the empty one where it would go.
    std::size_t Slot(double cell) const {
        // The product's top bits: cells are whole numbers, whose low bits are all zero.
        std::size_t h =
            static_cast<std::size_t>(std::bit_cast<uint64_t>(cell) * 0x9E3779B97F4A7C15ull >> shift_);
        for (;; ++h) {
            const std::size_t slot = h & mask_;
            if (slotHead_[slot] < 0 || slotCell_[slot] == cell)
                return slot;
        }
    }
    void File(double x, int boundary) {
        const double cell = Cell(x);
        // An end that is not finite meets nothing.
        if (!std::isfinite(cell))
            return;
        const std::size_t slot = Slot(cell);
        slotCell_[slot] = cell;
        next_.push_back(slotHead_[slot]);
        owner_.push_back(boundary);
        slotHead_[slot] = static_cast<int>(owner_.size() - 1);
    }

    std::size_t mask_ = 0;
    int shift_ = 60;  // 64 less the bits of a slot number
    std::vector<double> slotCell_;
    std::vector<int> slotHead_;  // the cell's last filed end, or -1 for an empty slot
    std::vector<int> next_;      // per filed end: the one filed before it in its cell
    std::vector<int> owner_;     // per filed end: its boundary
};

bool Meets(const Pt3D& a, const Pt3D& b) {
    const Pt3D d = a - b;
    return d * d < kEndMatch * kEndMatch;
}

// The depth-first search of hatch_IsClosedChain over evaluated ends; on
// success the boundaries of the path found are marked in *onPath.
bool ClosedChain(const ChainEnds& ends, int i, const Pt3D& from, const Pt3D& to, std::vector<char>* visiting,
                 std::vector<char>* onPath) {
    if (Meets(from, to))
        return true;
    // The ends near `from`, by their x: which path is found first may differ
    // from a walk in list order, whether one is found does not.
    return ends.AnyNear(from, [&](int j) {
        if (j == i || (*visiting)[j] != 0)
            return false;
        const Pt3D* other = nullptr;
        if (Meets(ends.start[j], from))
            other = &ends.end[j];
        else if (Meets(ends.end[j], from))
            other = &ends.start[j];
        if (other == nullptr)
            return false;
        (*visiting)[j] = 1;
        const bool closed = Meets(*other, to) || ClosedChain(ends, j, *other, to, visiting, onPath);
        (*visiting)[j] = 0;
        if (closed && onPath != nullptr)
            (*onPath)[j] = 1;
        return closed;
    });
}

}  // namespace

bool hatch_IsClosedChain(const std::vector<EntData*>& boundaries, int i, const Pt3D& from, const Pt3D& to,
                         std::vector<char>* visiting) {
    return ClosedChain(ChainEnds(boundaries), i, from, to, visiting, nullptr);
}

std::vector<char> hatch_ClosedBoundaries(const std::vector<EntData*>& boundaries) {
    std::vector<char> closed(boundaries.size(), 0);
    std::vector<char> visiting(boundaries.size(), 0);
    const ChainEnds ends(boundaries);
    for (std::size_t i = 0; i < boundaries.size(); ++i) {
        EntData* e = boundaries[i];
        if (e == nullptr || closed[i])
            continue;
        const int type = e->Type();
        if (type == ENT_CIRCLE || type == ENT_ELLIPSE || type == ENT_BSPL || type == ENT_POLY) {
            closed[i] = 1;
            continue;
        }
        if (!ends.has[i])
            continue;
        // Every boundary on the path that closes this one is closed too, so a
        // loop of n curves is walked once, not n times.
        visiting[i] = 1;
        if (ClosedChain(ends, static_cast<int>(i), ends.start[i], ends.end[i], &visiting, &closed))
            closed[i] = 1;
        visiting[i] = 0;
    }
    return closed;
}

bool HatchDef::SetupFrame(const std::vector<EntData*>& boundaries) {
    Pt3D n, p;
    if (!hatch_FindPlane(boundaries, &n, &p))
        return false;
    normal = n;
    Pt3D_ProjectOnPlane(&origin, Pt3D(0, 0, 0), normal, p);
    if (!Pt3D_MakeFrameAxes(normal, &xAxis, &yAxis))
        return false;
    if (std::fabs(rotation) > 0) {
        Matrix3D turn;
        Matrix3D_RotationAboutAxis(Pt3D(0, 0, 0), normal, rotation, &turn);
        Pt3D x, y, o;
        const Pt3D zero(0, 0, 0);
        Matrix3D_TransformPoint(&o, zero, turn);
        Matrix3D_TransformPoint(&x, xAxis, turn);
        Matrix3D_TransformPoint(&y, yAxis, turn);
        xAxis = x - o;
        yAxis = y - o;
        xAxis.Normalize();
        yAxis.Normalize();
    }
    return true;
}

void HatchDef::GetLayerAxes(const HLayer& layer, Pt3D* u, Pt3D* v) const {
    *u = xAxis;
    *v = yAxis;
    if (std::fabs(layer.LayerRotation) <= kLayerRotation)
        return;
    Matrix3D turn;
    Matrix3D_RotationAboutAxis(origin, normal, layer.LayerRotation, &turn);
    Pt3D o, x, y;
    Matrix3D_TransformPoint(&o, origin, turn);
    Matrix3D_TransformPoint(&x, origin + xAxis, turn);
    Matrix3D_TransformPoint(&y, origin + yAxis, turn);
    *u = x - o;
    *v = y - o;
    u->Normalize();
    v->Normalize();
}

namespace {

// A boundary's box as its middle and half extents.
struct BoundaryBox {
    Pt3D middle, half;
};

// The boxes of the boundaries that have one (tessellating a curve not yet
// drawn); boxes far out, as of a curve not yet placed, are left out.
std::vector<BoundaryBox> BoundaryBoxes(const std::vector<EntData*>& boundaries) {
    std::vector<BoundaryBox> boxes;
    boxes.reserve(boundaries.size());
    for (EntData* e : boundaries) {
        if (e == nullptr)
            continue;
        if (e->Extents() == nullptr && e->Category() == 1 && e->NumDPoints() == 0)
            e->Tessellate(1, 0, 0);
        if (!EntData::EnsureExtents(e))
            continue;
        const ExtentsCache& box = *e->Extents();
        if (ExtentsCache::IsEmpty(box.worldMin) || box.worldMin.x > kSkippedExtents)
            continue;
        boxes.push_back({(box.worldMin + box.worldMax) * 0.5, (box.worldMax - box.worldMin) * 0.5});
    }
    return boxes;
}

// HatchDef::ComputeBounds over boxes found beforehand.
void BoundsOfBoxes(const std::vector<BoundaryBox>& boxes, const Pt3D& origin, const Pt3D& normal,
                   const Pt3D& u, const Pt3D& v, Pt3D* min, Pt3D* max) {
    *min = Pt3D(1e20, 1e20, 1e20);
    *max = Pt3D(-1e20, -1e20, -1e20);
    for (const BoundaryBox& box : boxes) {
        // The corners' extreme distances along an axis: the middle's distance
        // plus and minus the half extents weighted by the axis' components.
        const Pt3D& h = box.half;
        auto widen = [&](const Pt3D& axis, double* lo, double* hi) {
            const double c = AlongAxis(box.middle, origin, axis);
            const double r = h.x * std::fabs(axis.x) + h.y * std::fabs(axis.y) + h.z * std::fabs(axis.z);
            *lo = std::min(*lo, c - r);
            *hi = std::max(*hi, c + r);
        };
        widen(u, &min->x, &max->x);
        widen(v, &min->y, &max->y);
        widen(normal, &min->z, &max->z);
    }
}

bool FamilyLines(const HatchDef& def, const HLayer& layer, const std::vector<EntData*>& boundaries,
                 const std::vector<char>& closed, const std::vector<BoundaryBox>& boxes,
                 std::vector<Pt3D>* out);

}  // namespace

void HatchDef::ComputeBounds(const std::vector<EntData*>& boundaries, const Pt3D& u, const Pt3D& v, Pt3D* min,
                             Pt3D* max) const {
    BoundsOfBoxes(BoundaryBoxes(boundaries), origin, normal, u, v, min, max);
}

Pt3D HatchDef::ComputeCenter(const HLayer& layer, const Pt3D& u, const Pt3D& v, const Pt3D& min,
                             const Pt3D& max) const {
    double cx = (min.x + max.x) / 2;
    double cy = (min.y + max.y) / 2;
    auto nearest = [](double c, double step) {
        if (!(step > 0))
            return c;
        const double lower = std::floor(c / step) * step;
        const double upper = lower + step;
        return (c - lower) < (upper - c) ? lower : upper;
    };
    cx = nearest(cx, layer.PatternLength() * scale);
    cy = nearest(cy, layer.LayerHeight * scale);
    return origin + u * cx + v * cy;
}

namespace {

// One family over the boundaries marked closed, whose boxes are given: the
// boxes serve every family of a hatch.
bool FamilyLines(const HatchDef& def, const HLayer& layer, const std::vector<EntData*>& boundaries,
                 const std::vector<char>& closed, const std::vector<BoundaryBox>& boxes,
                 std::vector<Pt3D>* out) {
    if (!layer.IsUsable())
        return false;
    Pt3D u, v;
    def.GetLayerAxes(layer, &u, &v);
    Pt3D min, max;
    BoundsOfBoxes(boxes, def.origin, def.normal, u, v, &min, &max);
    if (min.x > kUnusableBox || max.x > kUnusableBox || max.x < min.x)
        return false;
    const Pt3D centre = def.ComputeCenter(layer, u, v, min, max);
    const double s = def.scale;
    // The lattice point may lie up to half a pattern and half a repeat from
    // the middle of the box: the scan reaches that much further, so that the
    // lines still cross the whole box.
    const Pt3D middle = def.origin + u * ((min.x + max.x) / 2) + v * ((min.y + max.y) / 2);
    const double shift = std::fabs((centre - middle) * u) + std::fabs((centre - middle) * v);
    const double half = 0.6 * Distance(min, max) + shift;
    const double spacing = layer.LineSpacing * s;
    const double off0 = layer.OrigYOffset * s;
    const double H = layer.LayerHeight * s;
    if (!(H > 0) || !std::isfinite(half))
        return false;
    const double lastD = std::trunc((half - off0) / H) + 1;
    const double firstD = std::trunc(-(half + off0) / H) - 1;
    // A spacing far below the pattern's size would make millions of lines.
    const double lines = (lastD - firstD) * layer.LineCnt;
    if (!(lines <= HATCH_MAX_LINES_PER_FAMILY)) {
        LOGGER_Warning(("Hatch: a family would make " + std::to_string(static_cast<long long>(lines)) +
                        " lines; it is left out")
                           .c_str(),
                       __FILE__, __LINE__);
        return false;
    }
    // Dashes far below the box's size would cut those lines into millions of pieces.
    if (!layer.IsSolid()) {
        const double repeats = 2 * half / (layer.PatternLength() * s) + 1;
        const double pieces = lines * repeats * layer.DashCount();
        if (!(pieces <= HATCH_MAX_SEGMENTS)) {
            LOGGER_Warning(("Hatch: a family's dashes would make " +
                            std::to_string(static_cast<long long>(pieces)) + " segments; it is left out")
                               .c_str(),
                           __FILE__, __LINE__);
            return false;
        }
    }
    // Each closed boundary's span across the lines, sorted by its low end: a
    // scan line is cut only against the boundaries whose span holds it.
    struct Span {
        double low, high;
        std::size_t index;
    };
    std::vector<Span> spans;
    for (std::size_t i = 0; i < boundaries.size(); ++i) {
        if (!closed[i])
            continue;
        double low = 0, high = 0;
        if (!AcrossSpan(boundaries[i], centre, v, &low, &high))
            continue;
        spans.push_back({low, high, i});
    }
    auto byLow = [](const Span& p, const Span& q) { return p.low < q.low; };
    if (!std::is_sorted(spans.begin(), spans.end(), byLow))
        std::sort(spans.begin(), spans.end(), byLow);
    std::size_t nextSpan = 0;
    std::vector<const Span*> active;
    double lastOffset = -HUGE_VAL;
    const int64_t first = static_cast<int64_t>(firstD);
    const int64_t last = static_cast<int64_t>(lastD);
    Pt3D a, b;
    LineClass scan(&a, &b);
    std::vector<Pt3D> crossings;
    std::vector<Pt3D> found(kCrossingsPerBoundary);
    std::vector<std::pair<double, Pt3D>> sorted;
    bool any = false;
    for (int64_t k = first; k < last; ++k) {
        for (int32_t j = 0; j < layer.LineCnt; ++j) {
            Pt3D R = centre + v * (j * spacing + off0 + k * H);
            for (int nudges = 0;; ++nudges) {
                sorted.clear();
                const double offset = (R - centre) * v;
                if (offset < lastOffset) {
                    nextSpan = 0;
                    active.clear();
                }
                lastOffset = offset;
                const double slack = kSpanSlack * (1.0 + std::fabs(offset));
                while (nextSpan < spans.size() && spans[nextSpan].low <= offset + slack)
                    active.push_back(&spans[nextSpan++]);
                active.erase(std::remove_if(active.begin(), active.end(),
                                            [&](const Span* sp) { return sp->high < offset - slack; }),
                             active.end());
                // A line that no span holds crosses nothing: it is not laid.
                if (active.empty())
                    break;
                scan.SetPts(0, R.x + u.x * half, R.y + u.y * half, R.z + u.z * half);
                scan.SetPts(1, R.x - u.x * half, R.y - u.y * half, R.z - u.z * half);
                // Crossings are gathered in boundary order, as a walk of every boundary would.
                auto byIndex = [](const Span* p, const Span* q) { return p->index < q->index; };
                if (!std::is_sorted(active.begin(), active.end(), byIndex))
                    std::sort(active.begin(), active.end(), byIndex);
                for (const Span* sp : active) {
                    int count = 0;
                    curve_Intersect(&scan, boundaries[sp->index], 0, found.data(), &count,
                                    kCrossingsPerBoundary);
                    for (int c = 0; c < count; ++c)
                        sorted.emplace_back((found[c] - R) * u, found[c]);
                }
                // An insertion sort: equal parameters keep their gathering
                // order, and the few crossings of a line need no buffer.
                for (std::size_t c = 1; c < sorted.size(); ++c)
                    for (std::size_t d = c; d > 0 && sorted[d].first < sorted[d - 1].first; --d)
                        std::swap(sorted[d], sorted[d - 1]);
                if (sorted.size() % 2 == 1)
                    sorted.erase(sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2));
                bool coincident = false;
                for (std::size_t c = 1; c < sorted.size() && !coincident; ++c)
                    coincident = Squared(sorted[c - 1].second - sorted[c].second) < kCoincident * kCoincident;
                if (coincident) {
                    if (nudges + 1 >= kMostNudges)
                        break;
                    R = R + v * kNudge;
                    continue;
                }
                crossings.clear();
                for (const auto& c : sorted)
                    crossings.push_back(c.second);
                if (layer.ApplyDashes(def.origin, s, crossings.data(), static_cast<int>(crossings.size()),
                                      out))
                    any = true;
                break;
            }
        }
    }
    return any;
}

}  // namespace

bool HatchDef::GenerateFamily(const HLayer& layer, const std::vector<EntData*>& boundaries,
                              const std::vector<char>& closed, std::vector<Pt3D>* out) const {
    return FamilyLines(*this, layer, boundaries, closed, BoundaryBoxes(boundaries), out);
}

void HatchDef::GenerateLines(const std::vector<EntData*>& boundaries, std::vector<Pt3D>* out) {
    if (!SetupFrame(boundaries))
        return;
    const std::vector<char> closed = hatch_ClosedBoundaries(boundaries);
    const std::vector<BoundaryBox> boxes = BoundaryBoxes(boundaries);
    const std::size_t first = out->size();
    for (const HLayer& layer : layers) {
        FamilyLines(*this, layer, boundaries, closed, boxes, out);
        // Many families each near their own bound still make too many.
        if (out->size() - first > 2 * static_cast<std::size_t>(HATCH_MAX_SEGMENTS)) {
            out->resize(first + 2 * static_cast<std::size_t>(HATCH_MAX_SEGMENTS));
            LOGGER_Warning(
                ("Hatch: the lines are cut off at " + std::to_string(HATCH_MAX_SEGMENTS) + " segments")
                    .c_str(),
                __FILE__, __LINE__);
            return;
        }
    }
}
