// Polygon triangulation by ear clipping in the polygon's best principal plane.
//
// The polygon is kept as a ring of vertex indices (closing point and repeated
// consecutive points left out). A vertex is an ear when the turn there has
// the polygon's own sense and no other remaining vertex lies inside or on the
// triangle it makes with its neighbours; vertices at the same position as one
// of the triangle's corners are passed over, which is what lets a bridged
// outline (whose bridge ends appear twice) be clipped. Blocking on the
// triangle's edges too keeps a vertex lying on the new diagonal from being
// cut off unused. Only vertices that can block (not strictly convex, or at a
// bridge end) are tested, looked up in a uniform grid.
#include "modeling/math/triangulate.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "modeling/base/mem.h"
#include "modeling/math/lines.h"

namespace {

// Twice the smallest area of a facet, and the smallest sine of its corner angle.
constexpr double kMinDoubleArea = 1e-12;
constexpr double kMinSine = 1e-12;
// How far outside a triangle a vertex still counts as on it.
constexpr double kOnEdge = 1e-9;
// Two projected points closer than this in both coordinates coincide.
constexpr double kCoincident = 1e-6;

struct P2 {
    double x;
    double y;
};

double Cross(const P2& o, const P2& a, const P2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool Same(const P2& a, const P2& b) {
    return std::fabs(a.x - b.x) < kCoincident && std::fabs(a.y - b.y) < kCoincident;
}

P2 Project(const Pt3D& p, int axis) {
    switch (axis) {
        case GEOM_PLANE_YZ:
            return {p.y, p.z};
        case GEOM_PLANE_XZ:
            return {p.x, p.z};
        default:
            return {p.x, p.y};
    }
}

// The points' own normal by Newell's sums: defined for any winding and for
// concave polygons, zero only when the points have no area.
Pt3D NewellNormal(const Pt3D* p, int n) {
    Pt3D s;
    for (int i = 0; i < n; ++i) {
        const Pt3D& a = p[i];
        const Pt3D& b = p[(i + 1) % n];
        s.x += (a.y - b.y) * (a.z + b.z);
        s.y += (a.z - b.z) * (a.x + b.x);
        s.z += (a.x - b.x) * (a.y + b.y);
    }
    return s;
}

// The vertices that can block an ear, in a uniform grid over the polygon's
// box (compressed rows) and in one flat list. Vertices leave as they stop
// being able to block; a query walks whichever of the two is shorter, so a
// large ear late in the work does not sweep a grid that has emptied.
class BlockerSet {
  public:
    BlockerSet(const std::vector<P2>& pts, const std::vector<int>& ring, const std::vector<char>& blocker)
        : pts_(pts) {
        for (int v : ring)
            if (blocker[static_cast<std::size_t>(v)] != 0)
                list_.push_back(v);
        minX_ = minY_ = 1e300;
        double maxX = -1e300, maxY = -1e300;
        for (int v : ring) {
            minX_ = std::min(minX_, pts[v].x);
            minY_ = std::min(minY_, pts[v].y);
            maxX = std::max(maxX, pts[v].x);
            maxY = std::max(maxY, pts[v].y);
        }
        const double w = std::max(maxX - minX_, 1e-300);
        const double h = std::max(maxY - minY_, 1e-300);
        // About one blocker per cell, in cells as square as the box allows.
        const double cells = std::max(1.0, static_cast<double>(list_.size()));
        const double side = std::max(std::sqrt(w * h / cells), 1e-300);
        nx_ = static_cast<int>(std::clamp(w / side, 1.0, 2048.0));
        ny_ = static_cast<int>(std::clamp(h / side, 1.0, 2048.0));
        sx_ = nx_ / w;
        sy_ = ny_ / h;
        start_.assign(static_cast<std::size_t>(nx_) * ny_ + 1, 0);
        for (int v : list_)
            ++start_[Cell(pts[v]) + 1];
        for (std::size_t c = 1; c < start_.size(); ++c)
            start_[c] += start_[c - 1];
        end_.assign(start_.begin(), start_.end() - 1);
        items_.resize(list_.size());
        slot_.assign(pts.size(), -1);
        listSlot_.assign(pts.size(), -1);
        for (std::size_t i = 0; i < list_.size(); ++i) {
            const int v = list_[i];
            const std::size_t c = Cell(pts[v]);
            slot_[static_cast<std::size_t>(v)] = end_[c];
            items_[static_cast<std::size_t>(end_[c]++)] = v;
            listSlot_[static_cast<std::size_t>(v)] = static_cast<int>(i);
        }
    }

    void Remove(int v) {
        const int at = slot_[static_cast<std::size_t>(v)];
        if (at < 0)
            return;
        const std::size_t c = Cell(pts_[static_cast<std::size_t>(v)]);
        const int last = --end_[c];
        const int moved = items_[static_cast<std::size_t>(last)];
        items_[static_cast<std::size_t>(at)] = moved;
        slot_[static_cast<std::size_t>(moved)] = at;
        slot_[static_cast<std::size_t>(v)] = -1;
        const int li = listSlot_[static_cast<std::size_t>(v)];
        const int lastV = list_.back();
        list_[static_cast<std::size_t>(li)] = lastV;
        listSlot_[static_cast<std::size_t>(lastV)] = li;
        list_.pop_back();
        listSlot_[static_cast<std::size_t>(v)] = -1;
    }

    // Whether f(v) holds for some blocker in the box.
    template <class F>
    bool AnyIn(double x0, double y0, double x1, double y1, F&& f) const {
        if (list_.empty())
            return false;
        const int cx0 = Column(x0), cx1 = Column(x1);
        const int cy0 = Row(y0), cy1 = Row(y1);
        const double cells = static_cast<double>(cx1 - cx0 + 1) * (cy1 - cy0 + 1);
        if (cells > static_cast<double>(list_.size())) {
            for (int v : list_)
                if (f(v))
                    return true;
            return false;
        }
        for (int cy = cy0; cy <= cy1; ++cy) {
            for (int cx = cx0; cx <= cx1; ++cx) {
                const std::size_t c = static_cast<std::size_t>(cy) * nx_ + cx;
                for (int k = start_[c]; k < end_[c]; ++k)
                    if (f(items_[static_cast<std::size_t>(k)]))
                        return true;
            }
        }
        return false;
    }

  private:
    int Column(double x) const { return std::clamp(static_cast<int>((x - minX_) * sx_), 0, nx_ - 1); }
    int Row(double y) const { return std::clamp(static_cast<int>((y - minY_) * sy_), 0, ny_ - 1); }
    std::size_t Cell(const P2& p) const { return static_cast<std::size_t>(Row(p.y)) * nx_ + Column(p.x); }

    const std::vector<P2>& pts_;
    double minX_, minY_, sx_, sy_;
    int nx_, ny_;
    std::vector<int> start_;
    std::vector<int> end_;
    std::vector<int> items_;
    std::vector<int> slot_;
    std::vector<int> list_;
    std::vector<int> listSlot_;
};

// Marks the vertices that share their position with another vertex (the two
// ends of a bridge): such a vertex may block an ear even where it turns convex.
std::vector<char> Twins(const std::vector<P2>& pts, const std::vector<int>& ring) {
    std::vector<int> order(ring);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return pts[a].x < pts[b].x; });
    std::vector<char> twin(pts.size(), 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            const P2& a = pts[order[i]];
            const P2& b = pts[order[j]];
            if (b.x - a.x >= kCoincident)
                break;
            if (Same(a, b))
                twin[static_cast<std::size_t>(order[i])] = twin[static_cast<std::size_t>(order[j])] = 1;
        }
    }
    return twin;
}

class EarClipper {
  public:
    EarClipper(std::vector<P2> pts, std::vector<int> ring, double sense)
        : pts_(std::move(pts)), ring_(std::move(ring)), sense_(sense) {
        const std::size_t n = pts_.size();
        prev_.assign(n, -1);
        next_.assign(n, -1);
        const std::size_t m = ring_.size();
        for (std::size_t i = 0; i < m; ++i) {
            const int v = ring_[i];
            prev_[static_cast<std::size_t>(v)] = ring_[(i + m - 1) % m];
            next_[static_cast<std::size_t>(v)] = ring_[(i + 1) % m];
        }
        // Blockers: vertices that are not strictly convex, and bridge ends.
        // Clipping only ever narrows a remaining vertex's angle, so a vertex
        // leaves this set at most once and never comes back.
        twin_ = Twins(pts_, ring_);
        blocker_.assign(n, 0);
        for (int v : ring_)
            blocker_[static_cast<std::size_t>(v)] =
                twin_[static_cast<std::size_t>(v)] != 0 || !Convex(Prev(v), v, Next(v));
        blockers_ = std::make_unique<BlockerSet>(pts_, ring_, blocker_);
    }

    // Clips ears until three vertices remain or none can be clipped.
    void Run(std::vector<FacetRecord>* out) {
        int remaining = static_cast<int>(ring_.size());
        if (remaining < 3)
            return;
        int v = ring_[0];
        int misses = 0;
        while (remaining > 3 && misses < remaining) {
            if (!IsEar(v)) {
                v = Next(v);
                ++misses;
                continue;
            }
            const int a = Prev(v), c = Next(v);
            Emit(a, v, c, out);
            next_[static_cast<std::size_t>(a)] = c;
            prev_[static_cast<std::size_t>(c)] = a;
            if (blocker_[static_cast<std::size_t>(v)] != 0)
                Unblock(v);
            Recheck(a);
            Recheck(c);
            --remaining;
            misses = 0;
            // Stepping past the new diagonal keeps ears small: on a convex run
            // every other vertex goes in one sweep, instead of a fan of long,
            // thin triangles from one corner.
            v = Next(c);
        }
        if (remaining == 3 && Convex(Prev(v), v, Next(v)))
            Emit(Prev(v), v, Next(v), out);
    }

  private:
    int Prev(int v) const { return prev_[static_cast<std::size_t>(v)]; }
    int Next(int v) const { return next_[static_cast<std::size_t>(v)]; }
    const P2& At(int v) const { return pts_[static_cast<std::size_t>(v)]; }

    void Unblock(int v) {
        blocker_[static_cast<std::size_t>(v)] = 0;
        blockers_->Remove(v);
    }
    void Recheck(int v) {
        if (blocker_[static_cast<std::size_t>(v)] != 0 && twin_[static_cast<std::size_t>(v)] == 0 &&
            Convex(Prev(v), v, Next(v)))
            Unblock(v);
    }

    // The turn a -> v -> c has the polygon's sense and a usable area.
    bool Convex(int a, int v, int c) const {
        const double cr = Cross(At(a), At(v), At(c)) * sense_;
        if (cr <= kMinDoubleArea)
            return false;
        const double la = std::hypot(At(v).x - At(a).x, At(v).y - At(a).y);
        const double lc = std::hypot(At(c).x - At(v).x, At(c).y - At(v).y);
        return cr > kMinSine * la * lc;
    }

    bool IsEar(int v) const {
        const int a = Prev(v), c = Next(v);
        if (!Convex(a, v, c))
            return false;
        const P2 &A = At(a), &B = At(v), &C = At(c);
        // Inward-facing scale of each side, turned by the polygon's sense.
        auto side = [this](const P2& p, const P2& q) {
            const double len = std::hypot(q.x - p.x, q.y - p.y);
            return len > 0.0 ? sense_ / len : 0.0;
        };
        const double fAB = side(A, B), fBC = side(B, C), fCA = side(C, A);
        const double x0 = std::min({A.x, B.x, C.x}) - kOnEdge, x1 = std::max({A.x, B.x, C.x}) + kOnEdge;
        const double y0 = std::min({A.y, B.y, C.y}) - kOnEdge, y1 = std::max({A.y, B.y, C.y}) + kOnEdge;
        return !blockers_->AnyIn(x0, y0, x1, y1, [&](int p) {
            if (p == a || p == v || p == c)
                return false;
            const P2& P = At(p);
            if (P.x < x0 || P.x > x1 || P.y < y0 || P.y > y1)
                return false;
            if (Same(P, A) || Same(P, B) || Same(P, C))
                return false;
            return Cross(A, B, P) * fAB >= -kOnEdge && Cross(B, C, P) * fBC >= -kOnEdge &&
                   Cross(C, A, P) * fCA >= -kOnEdge;
        });
    }

    static void Emit(int a, int b, int c, std::vector<FacetRecord>* out) {
        FacetRecord f{};
        f.k1 = a;
        f.k2 = b;
        f.k3 = c;
        f.k4 = -1;
        f.m1 = f.m2 = f.m3 = 0;
        f.m4 = -1;
        f.unused = 0;
        f.rect = nullptr;
        out->push_back(f);
    }

    std::vector<P2> pts_;
    std::vector<int> ring_;
    double sense_;
    std::vector<int> prev_;
    std::vector<int> next_;
    std::vector<char> twin_;
    std::vector<char> blocker_;
    std::unique_ptr<BlockerSet> blockers_;
};

// Copies the facets into a block from MEM_Alloc; null when memory is short.
FacetRecord* HandOver(const std::vector<FacetRecord>& facets) {
    const std::size_t n = std::max<std::size_t>(facets.size(), 1);
    auto* block = static_cast<FacetRecord*>(MEM_Alloc(sizeof(FacetRecord) * n));
    if (block != nullptr && !facets.empty())
        std::copy(facets.begin(), facets.end(), block);
    return block;
}

}  // namespace

int GEOM_TriangulatePolygon(const Pt3D* points, int count, const Pt3D& normal, FacetRecord** facets,
                            int* facetCount) {
    if (facets == nullptr || facetCount == nullptr)
        return GEOM_TRI_FAILED;
    *facets = nullptr;
    *facetCount = 0;
    if (points == nullptr || count < 0)
        return GEOM_TRI_FAILED;

    std::vector<FacetRecord> made;
    bool complete = false;
    try {
        // The closing point repeats the first: it is no vertex of its own.
        int n = count;
        while (n > 1 && points[n - 1] == points[0])
            --n;

        Pt3D N = normal;
        if (!(N.Length() > 0.0))
            N = NewellNormal(points, n);
        const int axis = GEOM_DominantAxis(N);

        std::vector<P2> pts(static_cast<std::size_t>(n));
        bool finite = true;
        for (int i = 0; i < n; ++i) {
            pts[static_cast<std::size_t>(i)] = Project(points[i], axis);
            finite = finite && std::isfinite(pts[static_cast<std::size_t>(i)].x) &&
                     std::isfinite(pts[static_cast<std::size_t>(i)].y);
        }

        // The ring: repeated consecutive points left out, the first of each run kept.
        std::vector<int> ring;
        ring.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            if (!ring.empty() && points[i] == points[ring.back()])
                continue;
            ring.push_back(i);
        }
        while (ring.size() > 1 && points[ring.back()] == points[ring.front()])
            ring.pop_back();

        // The polygon's own sense in the projection plane decides which turns are convex.
        // Measured from the first vertex, so that far-off coordinates do not cancel.
        double area2 = 0.0;
        for (std::size_t i = 1; i + 1 < ring.size(); ++i)
            area2 += Cross(pts[static_cast<std::size_t>(ring[0])], pts[static_cast<std::size_t>(ring[i])],
                           pts[static_cast<std::size_t>(ring[i + 1])]);
        const std::size_t want = ring.size() >= 3 ? ring.size() - 2 : 0;
        if (finite && ring.size() >= 3 && std::isfinite(area2) && std::fabs(area2) > kMinDoubleArea) {
            made.reserve(want);
            EarClipper clipper(std::move(pts), std::move(ring), area2 > 0.0 ? 1.0 : -1.0);
            clipper.Run(&made);
            complete = made.size() == want;
        }
    } catch (const std::bad_alloc&) {
        return GEOM_TRI_FAILED;
    }

    FacetRecord* block = HandOver(made);
    if (block == nullptr)
        return GEOM_TRI_FAILED;
    *facets = block;
    *facetCount = static_cast<int>(made.size());
    return complete ? GEOM_TRI_COMPLETE : GEOM_TRI_INCOMPLETE;
}
