// Sweep-line monotone decomposition and stack triangulation of a planar region with holes.
//
// Step 1 sweeps the vertices from top to bottom (ties broken by smaller x first) and adds a diagonal
// below every split vertex and above every merge vertex, which cuts the region into y-monotone pieces.
// Step 2 walks the pieces as faces of the boundary-plus-diagonal graph. Step 3 triangulates each piece
// with the classic two-chain stack walk. The status structure of the sweep is an ordered set, so the
// whole run is O(n log n). The result is checked against the region's area before it is handed out,
// because a near-degenerate input (touching rings, almost collinear runs) can defeat the floating-point
// orientation tests; the caller then falls back to a general mesher instead of showing a broken face.
#include "platform/kernel/mesh/planar_tri.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace tvk {

namespace {

enum class VertexKind : uint8_t { Start, End, Split, Merge, LeftChain, RightChain, Unused };

double orient(const Point2& a, const Point2& b, const Point2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The sweep runs from the highest vertex down; among equal y the smaller x comes first, which acts as
// a tiny rotation of the plane and removes horizontal edges as a special case.
struct SweepOrder {
    const std::vector<Point2>* pts;
    bool above(int32_t a, int32_t b) const {
        const Point2& p = (*pts)[a];
        const Point2& q = (*pts)[b];
        if (p.y != q.y)
            return p.y > q.y;
        if (p.x != q.x)
            return p.x < q.x;
        return a < b;  // repeated coordinates on different rings: keep a fixed order
    }
};

// Probe for "the status edge directly left of this vertex".
struct VertexProbe {
    int32_t v;
};

// Orders the edges that cross the sweep line from left to right. An edge is named by its start vertex
// i and runs downward from i to next[i]. Edges in the status never cross, so comparing the lower of the
// two upper ends against the other edge's line gives a consistent order.
struct EdgeLess {
    using is_transparent = void;
    const std::vector<Point2>* pts;
    const std::vector<int32_t>* next;
    SweepOrder order;

    bool operator()(int32_t e, int32_t f) const {
        if (e == f)
            return false;
        const auto& P = *pts;
        const Point2& a1 = P[e];
        const Point2& b1 = P[(*next)[e]];
        const Point2& a2 = P[f];
        const Point2& b2 = P[(*next)[f]];
        if (order.above(f, e)) {
            // e starts inside f's span: e is left of f when its start lies left of f.
            double s = orient(a2, b2, a1);
            if (s == 0.0)
                s = orient(a2, b2, b1);
            return s < 0.0;
        }
        double s = orient(a1, b1, a2);
        if (s == 0.0)
            s = orient(a1, b1, b2);
        return s > 0.0;
    }
    // Edge strictly left of the probe vertex (the vertex lies right of the downward edge).
    bool operator()(int32_t e, VertexProbe v) const {
        const auto& P = *pts;
        return orient(P[e], P[(*next)[e]], P[v.v]) > 0.0;
    }
    bool operator()(VertexProbe v, int32_t e) const {
        const auto& P = *pts;
        return orient(P[e], P[(*next)[e]], P[v.v]) < 0.0;
    }
};

class Triangulator {
  public:
    explicit Triangulator(std::span<const Ring2> rings) : rings_(rings) {}

    PlanarTriangulation run() {
        PlanarTriangulation out;
        if (!buildRings(out.message))
            return out;
        if (!sweep(out.message))
            return out;
        if (!triangulatePieces(out.triangles, out.message)) {
            out.triangles.clear();
            return out;
        }
        if (!checkArea(out.triangles, out.message)) {
            out.triangles.clear();
            return out;
        }
        out.ok = true;
        return out;
    }

  private:
    // Flattens the rings into one point array, drops repeated consecutive points and orients the outer
    // ring counter-clockwise and the holes clockwise, so the region is always on the left of next[].
    bool buildRings(std::string& message) {
        size_t total = 0;
        for (const Ring2& r : rings_)
            total += r.size();
        pts_.reserve(total);
        next_.assign(total, -1);
        prev_.assign(total, -1);
        kind_.assign(total, VertexKind::Unused);
        if (rings_.empty()) {
            message = "no boundary";
            return false;
        }
        // Coordinates relative to a point of the region keep the orientation tests precise when the
        // plane's own origin lies far from the face.
        const Point2 ref = rings_[0].empty() ? Point2{} : rings_[0][0];
        for (size_t r = 0; r < rings_.size(); ++r) {
            const int32_t base = static_cast<int32_t>(pts_.size());
            const Ring2& ring = rings_[r];
            for (const Point2& p : ring)
                pts_.push_back({p.x - ref.x, p.y - ref.y});
            std::vector<int32_t> kept;
            kept.reserve(ring.size());
            for (size_t i = 0; i < ring.size(); ++i) {
                const Point2& p = pts_[base + i];
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                    message = "boundary point is not finite";
                    return false;
                }
                if (!kept.empty()) {
                    const Point2& q = pts_[kept.back()];
                    if (q.x == p.x && q.y == p.y)
                        continue;
                }
                kept.push_back(base + static_cast<int32_t>(i));
            }
            while (kept.size() > 1) {
                const Point2& f = pts_[kept.front()];
                const Point2& l = pts_[kept.back()];
                if (f.x != l.x || f.y != l.y)
                    break;
                kept.pop_back();
            }
            double area = 0.0;
            for (size_t i = 0; i < kept.size(); ++i) {
                const Point2& p = pts_[kept[i]];
                const Point2& q = pts_[kept[(i + 1) % kept.size()]];
                area += p.x * q.y - q.x * p.y;
            }
            area *= 0.5;
            if (kept.size() < 3 || area == 0.0) {
                if (r == 0) {
                    message = "outer boundary encloses no area";
                    return false;
                }
                continue;  // a hole without area removes nothing
            }
            const bool wantCcw = (r == 0);
            if ((area > 0.0) != wantCcw)
                std::reverse(kept.begin(), kept.end());
            if (r == 0)
                regionArea_ += std::fabs(area);
            else
                regionArea_ -= std::fabs(area);
            outerArea_ = std::max(outerArea_, std::fabs(area));
            for (size_t i = 0; i < kept.size(); ++i) {
                const int32_t a = kept[i];
                const int32_t b = kept[(i + 1) % kept.size()];
                next_[a] = b;
                prev_[b] = a;
            }
            ringCount_ += 1;
            activeCount_ += kept.size();
        }
        return true;
    }

    void addDiagonal(int32_t a, int32_t b) {
        if (a != b)
            diagonals_.emplace_back(std::min(a, b), std::max(a, b));
    }

    bool sweep(std::string& message) {
        const SweepOrder order{&pts_};
        std::vector<int32_t> events;
        events.reserve(activeCount_);
        for (int32_t v = 0; v < static_cast<int32_t>(pts_.size()); ++v) {
            if (next_[v] < 0)
                continue;
            events.push_back(v);
            const int32_t u = prev_[v];
            const int32_t w = next_[v];
            const bool uBelow = order.above(v, u);
            const bool wBelow = order.above(v, w);
            const bool convex = orient(pts_[u], pts_[v], pts_[w]) > 0.0;
            if (uBelow && wBelow)
                kind_[v] = convex ? VertexKind::Start : VertexKind::Split;
            else if (!uBelow && !wBelow)
                kind_[v] = convex ? VertexKind::End : VertexKind::Merge;
            else
                kind_[v] = uBelow ? VertexKind::RightChain : VertexKind::LeftChain;
        }
        std::sort(events.begin(), events.end(), [&](int32_t a, int32_t b) { return order.above(a, b); });

        using Status = std::set<int32_t, EdgeLess>;
        Status status(EdgeLess{&pts_, &next_, order});
        std::vector<Status::iterator> where(pts_.size(), status.end());
        std::vector<int32_t> helper(pts_.size(), -1);
        auto isMerge = [&](int32_t v) { return v >= 0 && kind_[v] == VertexKind::Merge; };
        auto insertEdge = [&](int32_t v) {
            where[v] = status.insert(v).first;
            helper[v] = v;
        };
        auto eraseEdge = [&](int32_t e) -> bool {
            if (where[e] == status.end())
                return false;
            status.erase(where[e]);
            where[e] = status.end();
            return true;
        };
        auto leftOf = [&](int32_t v) -> int32_t {
            auto it = status.lower_bound(VertexProbe{v});
            if (it == status.begin())
                return -1;
            return *std::prev(it);
        };
        // Closes the edge ending at v: a pending merge vertex above gets its diagonal down to v.
        auto closeEdge = [&](int32_t v) -> bool {
            const int32_t e = prev_[v];
            if (isMerge(helper[e]))
                addDiagonal(v, helper[e]);
            return eraseEdge(e);
        };
        // The edge left of v now sees v; a pending merge vertex gets its diagonal down to v.
        auto updateLeft = [&](int32_t v, bool always) -> bool {
            const int32_t l = leftOf(v);
            if (l < 0)
                return false;
            if (always || isMerge(helper[l]))
                addDiagonal(v, helper[l]);
            helper[l] = v;
            return true;
        };

        for (int32_t v : events) {
            bool ok = true;
            switch (kind_[v]) {
                case VertexKind::Start:
                    insertEdge(v);
                    break;
                case VertexKind::End:
                    ok = closeEdge(v);
                    break;
                case VertexKind::Split:
                    ok = updateLeft(v, true);
                    insertEdge(v);
                    break;
                case VertexKind::Merge:
                    ok = closeEdge(v) && updateLeft(v, false);
                    break;
                case VertexKind::LeftChain:
                    ok = closeEdge(v);
                    insertEdge(v);
                    break;
                case VertexKind::RightChain:
                    ok = updateLeft(v, false);
                    break;
                case VertexKind::Unused:
                    break;
            }
            if (!ok) {
                message = "boundary rings cross or touch";
                return false;
            }
        }
        std::sort(diagonals_.begin(), diagonals_.end());
        diagonals_.erase(std::unique(diagonals_.begin(), diagonals_.end()), diagonals_.end());
        return true;
    }

    struct Neighbour {
        double angle;
        int32_t vertex;
        int32_t halfEdge;  // outgoing half-edge towards vertex, -1 for the boundary edge arriving from it
    };

    // Splits the region into its monotone pieces and triangulates each one.
    bool triangulatePieces(std::vector<int32_t>& tris, std::string& message) {
        const int32_t n = static_cast<int32_t>(pts_.size());
        // Half-edges with the region on their left: each boundary edge once, each diagonal both ways.
        std::vector<int32_t> heFrom, heTo;
        heFrom.reserve(activeCount_ + 2 * diagonals_.size());
        heTo.reserve(heFrom.capacity());
        std::vector<int32_t> ringEdge(n, -1);
        for (int32_t v = 0; v < n; ++v) {
            if (next_[v] < 0)
                continue;
            ringEdge[v] = static_cast<int32_t>(heFrom.size());
            heFrom.push_back(v);
            heTo.push_back(next_[v]);
        }
        std::vector<std::vector<Neighbour>> fan(diagonals_.empty() ? 0 : n);
        auto angleTo = [&](int32_t v, int32_t w) {
            return std::atan2(pts_[w].y - pts_[v].y, pts_[w].x - pts_[v].x);
        };
        for (const auto& [a, b] : diagonals_) {
            for (int k = 0; k < 2; ++k) {
                const int32_t from = k == 0 ? a : b;
                const int32_t to = k == 0 ? b : a;
                if (fan[from].empty()) {
                    fan[from].push_back({angleTo(from, next_[from]), next_[from], ringEdge[from]});
                    fan[from].push_back({angleTo(from, prev_[from]), prev_[from], -1});
                }
                fan[from].push_back({angleTo(from, to), to, static_cast<int32_t>(heFrom.size())});
                heFrom.push_back(from);
                heTo.push_back(to);
            }
        }
        for (auto& f : fan) {
            std::sort(f.begin(), f.end(), [](const Neighbour& x, const Neighbour& y) {
                return x.angle < y.angle || (x.angle == y.angle && x.vertex < y.vertex);
            });
        }
        // After arriving at v from u, the piece on the left continues along the neighbour that comes
        // just before u when turning counter-clockwise around v.
        auto nextHalfEdge = [&](int32_t u, int32_t v) -> int32_t {
            if (fan.empty() || fan[v].empty())
                return ringEdge[v];
            const auto& f = fan[v];
            for (size_t i = 0; i < f.size(); ++i) {
                if (f[i].vertex == u)
                    return f[(i + f.size() - 1) % f.size()].halfEdge;
            }
            return -1;
        };

        const size_t heCount = heFrom.size();
        std::vector<uint8_t> used(heCount, 0);
        std::vector<int32_t> piece;
        tris.reserve(3 * (activeCount_ + 2 * ringCount_));
        for (size_t start = 0; start < heCount; ++start) {
            if (used[start])
                continue;
            piece.clear();
            int32_t he = static_cast<int32_t>(start);
            size_t steps = 0;
            while (!used[he]) {
                used[he] = 1;
                piece.push_back(heFrom[he]);
                he = nextHalfEdge(heFrom[he], heTo[he]);
                if (he < 0 || ++steps > heCount) {
                    message = "a monotone piece does not close";
                    return false;
                }
            }
            if (he != static_cast<int32_t>(start)) {
                message = "a monotone piece does not close";
                return false;
            }
            triangulateMonotone(piece, tris);
        }
        return true;
    }

    void emit(std::vector<int32_t>& tris, int32_t a, int32_t b, int32_t c) const {
        const double o = orient(pts_[a], pts_[b], pts_[c]);
        if (o > 0.0) {
            tris.insert(tris.end(), {a, b, c});
        } else if (o < 0.0) {
            tris.insert(tris.end(), {a, c, b});
        }
        // exactly collinear corners add no area and are left out
    }

    // Two-chain stack walk over one y-monotone piece given counter-clockwise.
    void triangulateMonotone(const std::vector<int32_t>& cyc, std::vector<int32_t>& tris) {
        const size_t m = cyc.size();
        if (m < 3)
            return;
        if (m == 3) {
            emit(tris, cyc[0], cyc[1], cyc[2]);
            return;
        }
        const SweepOrder order{&pts_};
        size_t top = 0, bottom = 0;
        for (size_t i = 1; i < m; ++i) {
            if (order.above(cyc[i], cyc[top]))
                top = i;
            if (order.above(cyc[bottom], cyc[i]))
                bottom = i;
        }
        // Counter-clockwise from the top runs down the left chain to the bottom.
        sorted_.clear();
        for (size_t i = top; i != bottom; i = (i + 1) % m)
            sorted_.push_back({cyc[i], true});
        for (size_t i = bottom; i != top; i = (i + 1) % m)
            sorted_.push_back({cyc[i], false});
        std::sort(sorted_.begin(), sorted_.end(),
                  [&](const auto& a, const auto& b) { return order.above(a.first, b.first); });

        stack_.clear();
        stack_.push_back(sorted_[0]);
        stack_.push_back(sorted_[1]);
        for (size_t j = 2; j + 1 < m; ++j) {
            const auto uj = sorted_[j];
            if (uj.second != stack_.back().second) {
                while (stack_.size() > 1) {
                    const auto s = stack_.back();
                    stack_.pop_back();
                    emit(tris, uj.first, s.first, stack_.back().first);
                }
                stack_.clear();
                stack_.push_back(sorted_[j - 1]);
                stack_.push_back(uj);
            } else {
                auto last = stack_.back();
                stack_.pop_back();
                while (!stack_.empty()) {
                    const auto q = stack_.back();
                    const double o = uj.second ? orient(pts_[q.first], pts_[last.first], pts_[uj.first])
                                               : orient(pts_[uj.first], pts_[last.first], pts_[q.first]);
                    if (o <= 0.0)
                        break;
                    emit(tris, uj.first, last.first, q.first);
                    last = q;
                    stack_.pop_back();
                }
                stack_.push_back(last);
                stack_.push_back(uj);
            }
        }
        const int32_t lowest = sorted_[m - 1].first;
        while (stack_.size() > 1) {
            const auto s = stack_.back();
            stack_.pop_back();
            emit(tris, lowest, s.first, stack_.back().first);
        }
    }

    bool checkArea(const std::vector<int32_t>& tris, std::string& message) const {
        double sum = 0.0;
        for (size_t i = 0; i < tris.size(); i += 3) {
            sum += 0.5 * orient(pts_[tris[i]], pts_[tris[i + 1]], pts_[tris[i + 2]]);
        }
        const double tol = 1e-9 * outerArea_ + 1e-300;
        if (std::fabs(sum - regionArea_) > tol) {
            message = "triangles do not cover the region";
            return false;
        }
        return true;
    }

    std::span<const Ring2> rings_;
    std::vector<Point2> pts_;
    std::vector<int32_t> next_, prev_;
    std::vector<VertexKind> kind_;
    std::vector<std::pair<int32_t, int32_t>> diagonals_;
    std::vector<std::pair<int32_t, bool>> sorted_, stack_;
    double regionArea_ = 0.0;
    double outerArea_ = 0.0;
    size_t activeCount_ = 0;
    size_t ringCount_ = 0;
};

}  // namespace

double ringSignedArea(const Ring2& ring) {
    double area = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Point2& p = ring[i];
        const Point2& q = ring[(i + 1) % ring.size()];
        area += p.x * q.y - q.x * p.y;
    }
    return 0.5 * area;
}

PlanarTriangulation triangulatePlanarRegion(std::span<const Ring2> rings) {
    return Triangulator(rings).run();
}

}  // namespace tvk
