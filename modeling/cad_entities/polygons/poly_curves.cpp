// Polygons and curves (see poly.h): a polygon gathered from a chain of
// linked curves, the model curves a rounded, circular or conic-cornered
// rectangle stands for, the edges of any polygon as curves, and the free copy.
//
// The chain is grown at both ends by the unused curve whose end lies nearest:
// the curves' ends are kept in a grid of cells, so that each step looks at
// the few ends about the chain's two ends instead of every curve left, and a
// chain of thousands of curves is gathered in time linear in their number.
#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/math/ptseq.h"

namespace {

constexpr double kThinTolerance = 1e-5;
constexpr double kSamePoint = 1e-6;
constexpr double kClosed = 1e-4;

bool Same(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < kSamePoint && std::fabs(a.y - b.y) < kSamePoint &&
           std::fabs(a.z - b.z) < kSamePoint;
}

// The runs of points the curves stand for, all in one buffer: run i is
// points[begin[i]] .. points[begin[i + 1] - 1].
struct Runs {
    std::vector<Pt3D> points;
    std::vector<std::size_t> begin{0};
    std::size_t Count() const { return begin.size() - 1; }
    const Pt3D& Front(std::size_t i) const { return points[begin[i]]; }
    const Pt3D& Back(std::size_t i) const { return points[begin[i + 1] - 1]; }
};

// Appends the points of one curve in its own direction as a new run; false
// (nothing added) for an entity that is no curve or cannot be evaluated.
bool Sample(EntData* entity, int segments, Runs* runs) {
    if (entity == nullptr || entity->Category() != 1)
        return false;
    std::vector<Pt3D>& points = runs->points;
    const std::size_t first = points.size();
    if (entity->Type() == ENT_LINE) {
        const int32_t count = entity->NumDefPts();
        const EntData* constEntity = entity;
        const Pt3D* stored = constEntity->AccessPts(ENT_PTS_START);
        if (stored != nullptr && count <= constEntity->AllocatedPts()) {
            points.insert(points.end(), stored, stored + std::max(count, 0));
        } else {
            for (int32_t i = 0; i < count; ++i)
                points.push_back(entity->RefPts(i));
        }
        const std::size_t n = points.size() - first;
        if (entity->IsSubType() == 2 && n >= 4)
            GEOM_ChainSegmentPairs(points.data() + first, static_cast<int>(n));
    } else if (auto* curve = dynamic_cast<CurveClass*>(entity)) {
        const int k = std::max(segments, 2);
        for (int i = 0; i < k; ++i) {
            Pt3D p;
            if (curve->Evaluate(1, static_cast<double>(i) / (k - 1), &p, nullptr) == 0) {
                points.resize(first);
                return false;
            }
            points.push_back(p);
        }
    }
    const std::size_t n = points.size() - first;
    if (n == 0)
        return false;
    int kept = 0;
    if (GEOM_ThinPointRun(kThinTolerance, points.data() + first, static_cast<int>(n), &kept))
        points.resize(first + static_cast<std::size_t>(kept));
    runs->begin.push_back(points.size());
    return true;
}

// The ends of the runs in a grid of square cells, hashed into buckets. The
// buckets are kept as one array of ends, each entry carrying both ends of its
// run, so that a search reads contiguous memory however many curves there are.
class EndGrid {
  public:
    explicit EndGrid(const Runs& runs) : used_(runs.Count(), 0) {
        const std::size_t count = runs.Count();
        Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
        for (std::size_t i = 0; i < count; ++i)
            for (const Pt3D* p : {&runs.Front(i), &runs.Back(i)}) {
                lo = Pt3D(std::min(lo.x, p->x), std::min(lo.y, p->y), std::min(lo.z, p->z));
                hi = Pt3D(std::max(hi.x, p->x), std::max(hi.y, p->y), std::max(hi.z, p->z));
            }
        origin_ = lo;
        const double extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 1e-9});
        // Cells about as wide as a curve is long: the ends that meet share a
        // cell with few others, however many curves the chain has.
        double chords = 0;
        for (std::size_t i = 0; i < count; ++i)
            chords += Pt3D_Distance(runs.Front(i), runs.Back(i));
        const double mean = count == 0 ? extent : chords / static_cast<double>(count);
        cell_ = std::max({mean, extent * 1e-6, 1e-9});
        // Each run once for each of its ends (front, then back), bucketed by
        // a hash of its cell with a stable counting sort: the ends of one
        // cell lie together in run order, so the first of equally near ends
        // is the same one however the cells fall into buckets, and the grid
        // is built in time linear in the number of curves.
        std::size_t buckets = 1;
        while (buckets < 2 * count)
            buckets *= 2;
        mask_ = buckets - 1;
        std::vector<long long> endKeys(2 * count);
        for (std::size_t i = 0; i < count; ++i) {
            endKeys[2 * i] = Key(runs.Front(i));
            endKeys[2 * i + 1] = Key(runs.Back(i));
        }
        start_.assign(buckets + 1, 0);
        for (long long key : endKeys)
            ++start_[Bucket(key) + 1];
        for (std::size_t b = 0; b < buckets; ++b)
            start_[b + 1] += start_[b];
        std::vector<std::size_t> cursor(start_.begin(), start_.end() - 1);
        keys_.resize(endKeys.size());
        entries_.resize(endKeys.size());
        for (std::size_t end = 0; end < endKeys.size(); ++end) {
            const std::size_t i = end / 2;
            const std::size_t k = cursor[Bucket(endKeys[end])]++;
            keys_[k] = endKeys[end];
            entries_[k] = Entry{runs.Front(i), runs.Back(i), i};
        }
    }
    void Use(std::size_t i) { used_[i] = 1; }

    // The unused run with an end nearest to p: its index and the distance;
    // false when none is left.
    bool Nearest(const Pt3D& p, std::size_t* index, double* distance) const {
        const long cx = Coord(p.x, origin_.x), cy = Coord(p.y, origin_.y), cz = Coord(p.z, origin_.z);
        double best = 1e300;
        bool found = false;
        for (long ring = 0;; ++ring) {
            // The nearest end found is final once no unvisited cell can hold a nearer one.
            if (found && best <= (ring - 1) * cell_)
                break;
            if (ring > maxRing_)
                break;
            for (long dx = -ring; dx <= ring; ++dx)
                for (long dy = -ring; dy <= ring; ++dy)
                    for (long dz = -ring; dz <= ring; ++dz) {
                        if (std::max({std::labs(dx), std::labs(dy), std::labs(dz)}) != ring)
                            continue;
                        const long long key = Pack(cx + dx, cy + dy, cz + dz);
                        const std::size_t b = Bucket(key);
                        for (std::size_t k = start_[b]; k < start_[b + 1]; ++k) {
                            if (keys_[k] != key)
                                continue;
                            const Entry& e = entries_[k];
                            if (used_[e.run] != 0)
                                continue;
                            const double d = std::min(Pt3D_Distance(p, e.front), Pt3D_Distance(p, e.back));
                            if (d < best) {
                                best = d;
                                *index = e.run;
                                found = true;
                            }
                        }
                    }
        }
        if (found)
            *distance = best;
        return found;
    }

  private:
    struct Entry {
        Pt3D front, back;
        std::size_t run;
    };

    long Coord(double v, double o) const { return static_cast<long>(std::floor((v - o) / cell_)); }
    static long long Pack(long x, long y, long z) {
        return (static_cast<long long>(x & 0x1FFFFF) << 42) | (static_cast<long long>(y & 0x1FFFFF) << 21) |
               static_cast<long long>(z & 0x1FFFFF);
    }
    std::size_t Bucket(long long key) const {
        // A multiplicative mix, so that neighbouring cells spread over the buckets.
        const unsigned long long h = static_cast<unsigned long long>(key) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h ^ (h >> 29)) & mask_;
    }
    long long Key(const Pt3D& p) {
        const long x = Coord(p.x, origin_.x), y = Coord(p.y, origin_.y), z = Coord(p.z, origin_.z);
        maxRing_ = std::max({maxRing_, std::labs(x) + 1, std::labs(y) + 1, std::labs(z) + 1});
        return Pack(x, y, z);
    }

    std::vector<char> used_;
    // Bucket b holds entries start_[b] .. start_[b + 1] - 1; entries_[k] lies in cell keys_[k].
    std::vector<std::size_t> start_;
    std::vector<long long> keys_;
    std::vector<Entry> entries_;
    std::size_t mask_ = 0;
    Pt3D origin_;
    double cell_ = 1;
    long maxRing_ = 1;
};

// Adds run i at the outline's end (or, atFront, before its start), in the
// direction that joins it, skipping a point that repeats the one it joins.
void AddRun(std::deque<Pt3D>* outline, const Runs& runs, std::size_t i, bool atFront) {
    const Pt3D* run = runs.points.data() + runs.begin[i];
    const std::size_t n = runs.begin[i + 1] - runs.begin[i];
    const Pt3D& join = atFront ? outline->front() : outline->back();
    const bool reversed = Pt3D_Distance(run[n - 1], join) < Pt3D_Distance(run[0], join);
    for (std::size_t k = 0; k < n; ++k) {
        // Walking away from the joining end.
        const Pt3D& p = run[reversed ? n - 1 - k : k];
        if (atFront) {
            if (!Same(outline->front(), p))
                outline->push_front(p);
        } else if (!Same(outline->back(), p)) {
            outline->push_back(p);
        }
    }
}

// Chains the curves' runs end to end from the first. *gap is the widest join
// made (0 when every join closed exactly); *all whether every curve was used.
std::vector<Pt3D> Chain(const std::vector<EntData*>& curves, int segments, double* gap, bool* all) {
    *gap = 0;
    *all = false;
    Runs runs;
    runs.points.reserve(2 * curves.size());
    runs.begin.reserve(curves.size() + 1);
    // The curves lie anywhere in memory: each one's object is fetched a few
    // curves ahead, and its points a little later, so that sampling a long
    // chain does not wait on memory at every curve.
    constexpr std::size_t kObjectAhead = 16, kPointsAhead = 8;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (i + kObjectAhead < curves.size() && curves[i + kObjectAhead] != nullptr)
            __builtin_prefetch(curves[i + kObjectAhead]);
        if (i + kPointsAhead < curves.size() && curves[i + kPointsAhead] != nullptr)
            __builtin_prefetch(
                static_cast<const EntData*>(curves[i + kPointsAhead])->AccessPts(ENT_PTS_START));
        if (!Sample(curves[i], segments, &runs))
            break;  // a curve that cannot be sampled ends the chain
    }
    const std::size_t count = runs.Count();
    if (count == 0)
        return {};
    EndGrid grid(runs);
    grid.Use(0);
    std::deque<Pt3D> outline(runs.points.begin(),
                             runs.points.begin() + static_cast<std::ptrdiff_t>(runs.begin[1]));
    std::size_t used = 1;
    // The nearest run found for an end stays the nearest while that end does
    // not move and the run is not taken (taking other runs only removes
    // candidates), so each end is searched again only when one of those happens.
    std::size_t atStart = 0, atEnd = 0;
    double dStart = 0, dEnd = 0;
    bool s = false, e = false, startKnown = false, endKnown = false;
    while (used < count) {
        if (!startKnown)
            s = grid.Nearest(outline.front(), &atStart, &dStart);
        if (!endKnown)
            e = grid.Nearest(outline.back(), &atEnd, &dEnd);
        startKnown = endKnown = true;
        if (!s && !e)
            break;
        const bool toEnd = e && (!s || dEnd <= dStart);
        const std::size_t i = toEnd ? atEnd : atStart;
        AddRun(&outline, runs, i, !toEnd);
        *gap = std::max(*gap, toEnd ? dEnd : dStart);
        grid.Use(i);
        ++used;
        if (toEnd)
            endKnown = false;
        else
            startKnown = false;
        if (s && atStart == i)
            startKnown = false;
        if (e && atEnd == i)
            endKnown = false;
    }
    *all = used == curves.size();
    return std::vector<Pt3D>(outline.begin(), outline.end());
}

int CollectParent(EntData* other, void* argument) {
    static_cast<std::vector<EntData*>*>(argument)->push_back(other);
    return 1;
}

std::vector<EntData*> LinkedCurves(PolyClass* polygon) {
    std::vector<EntData*> curves;
    link_ForEachParent(polygon, LINK_POLYGON, CollectParent, &curves);
    curves.erase(std::remove_if(curves.begin(), curves.end(),
                                [](EntData* e) { return e->Flags().DeleteState() != ENT_LIVE; }),
                 curves.end());
    return curves;
}

std::unique_ptr<EntData> Arc(const Pt3D& centre, const Pt3D& normal, const Pt3D& startDirection, double r) {
    CircleArcRecord arc;
    arc.center = centre;
    arc.normal = Pt3D_Unit(normal);
    arc.xAxis = Pt3D_Unit(startDirection);
    arc.radius = r;
    arc.startAngle = 0;
    arc.endAngle = 90;
    return std::make_unique<CircleClass>(arc);
}

}  // namespace

PolyClass* PolyClass::FromCurves(const std::vector<EntData*>& curves) {
    if (curves.empty())
        return nullptr;
    auto polygon = std::make_unique<PolyClass>();
    double gap = 0;
    bool all = false;
    const std::vector<Pt3D> outline = Chain(curves, polygon->DisplaySegments(), &gap, &all);
    // Only curves that close one outline make a polygon: every curve used,
    // every join closed and the last point back on the first.
    if (!all || gap > kClosed || outline.size() < 3 ||
        Pt3D_Distance(outline.front(), outline.back()) > kClosed)
        return nullptr;
    polygon->SetSubType(POLY_CURVES);
    link_AddParents(curves.data(), static_cast<int>(curves.size()), polygon.get(), LINK_POLYGON, 1);
    polygon->AssignPts(outline.data(), static_cast<int32_t>(outline.size()));
    polygon->UpdateGathered();
    return polygon.release();
}

bool PolyClass::UpdateFromCurves(PolyClass* polygon) {
    if (polygon == nullptr)
        return false;
    const std::vector<EntData*> curves = LinkedCurves(polygon);
    if (curves.empty())
        return false;
    double gap = 0;
    bool all = false;
    std::vector<Pt3D> outline = Chain(curves, polygon->DisplaySegments(), &gap, &all);
    if (outline.empty())
        return false;
    if (Pt3D_Distance(outline.front(), outline.back()) > kClosed)
        outline.push_back(outline.front());
    polygon->AssignPts(outline.data(), static_cast<int32_t>(outline.size()));
    return true;
}

std::vector<std::unique_ptr<EntData>> PolyClass::MakeCurves(const PolyClass* polygon) {
    std::vector<std::unique_ptr<EntData>> out;
    if (polygon == nullptr || polygon->NumDefPts() < 1)
        return out;
    Pt3D c[6];
    RectCorners(polygon, c);
    c[5] = c[1];
    const PolyBlock& b = polygon->Block();
    switch (polygon->IsSubType()) {
        case POLY_RECT_ROUNDED: {
            // The radius the outline shows, so that the sides keep their direction.
            const double r = UsedCornerRadius(polygon);
            for (int k = 0; k < 4; ++k) {
                const Pt3D p = Pt3D_Unit(c[k + 1] - c[k]) * r;
                const Pt3D q = Pt3D_Unit(c[k + 2] - c[k + 1]) * r;
                const Pt3D from = c[k] + p, to = c[k + 1] - p;
                out.push_back(std::make_unique<LineClass>(&from, &to));
                if (r > 0)
                    out.push_back(Arc(c[k + 1] - p + q, p ^ q, -q, r));
                else
                    out.push_back(nullptr);
            }
            break;
        }
        case POLY_RECT_CIRCLE: {
            CircleArcRecord circle;
            circle.center = (c[0] + c[2]) * 0.5;
            circle.normal = Pt3D_Unit(b.yAxis ^ b.xAxis);
            circle.xAxis = Pt3D_Unit(b.xAxis);
            circle.radius = b.cornerRadius;
            circle.startAngle = 0;
            circle.endAngle = 360;
            out.push_back(std::make_unique<CircleClass>(circle));
            break;
        }
        case POLY_RECT_CONIC: {
            const Pt3D e[4] = {(c[0] + c[1]) * 0.5, (c[1] + c[2]) * 0.5, (c[2] + c[3]) * 0.5,
                               (c[3] + c[0]) * 0.5};
            for (int k = 0; k < 4; ++k) {
                auto conic = std::make_unique<ConicClass>();
                const Pt3D points[3] = {e[k == 0 ? 3 : k - 1], e[k], c[k]};
                conic->SetSubType(CONIC_THREE_POINTS);
                conic->AssignPts(points, 3);
                conic->SetRhoValue(b.countOrShape);
                conic->Update();
                out.push_back(std::move(conic));
            }
            break;
        }
        default:
            break;
    }
    return out;
}

int PolyClass::ExplodeToCurves(PolyClass* polygon, std::vector<EntData*>* out) {
    if (polygon == nullptr || out == nullptr)
        return 0;
    if (polygon->IsSubType() == POLY_CURVES) {
        for (EntData* curve : LinkedCurves(polygon))
            if (EntData* copy = curve->Clone(Matrix3D()))
                out->push_back(copy);
        return 1;
    }
    if (polygon->NumDPoints() == 0)
        polygon->Tessellate(2, 0, 0);
    const DPt3D* d = polygon->DPoints();
    for (int32_t i = 0; d != nullptr && i + 1 < polygon->NumDPoints(); ++i) {
        const Pt3D a(d[i].x, d[i].y, d[i].z), e(d[i + 1].x, d[i + 1].y, d[i + 1].z);
        out->push_back(new LineClass(&a, &e));
    }
    return 1;
}

PolyClass* PolyClass::MakeFreeCopy(const PolyClass* polygon) {
    if (polygon == nullptr || !polygon->HasPoints())
        return nullptr;
    auto copy = std::make_unique<PolyClass>();
    copy->AssignPts(polygon->AccessPts(ENT_PTS_START), polygon->NumDefPts());
    if (!copy->HasPoints())
        return nullptr;
    copy->Block() = polygon->Block();
    FlagData::Duplicate(&copy->Flags(), &polygon->Flags());
    copy->SetSubType(POLY_FREE);
    copy->Update();
    return copy.release();
}
