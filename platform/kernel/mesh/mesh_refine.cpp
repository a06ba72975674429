// Longest-edge bisection of a face's triangles (see mesh_refine.h).
#include "platform/kernel/mesh/mesh_refine.h"

#include <array>
#include <unordered_map>

namespace tvk {

namespace {

uint64_t edgeKey(int32_t a, int32_t b) {
    const uint32_t lo = static_cast<uint32_t>(a < b ? a : b);
    const uint32_t hi = static_cast<uint32_t>(a < b ? b : a);
    return (static_cast<uint64_t>(hi) << 32) | lo;
}

class Refiner {
  public:
    Refiner(RefineMesh& mesh, double maxLength, const ParamToSpace& toSpace, size_t maxTriangles)
        : m_(mesh), max2_(maxLength * maxLength), toSpace_(toSpace), maxTriangles_(maxTriangles) {
        const size_t nt = m_.triangles.size() / 3;
        around_.reserve(nt * 2);
        for (size_t t = 0; t < nt; ++t) {
            for (int k = 0; k < 3; ++k)
                attach(vertex(t, k), vertex(t, (k + 1) % 3), static_cast<int32_t>(t));
        }
    }

    size_t run() {
        const size_t before = m_.points.size();
        // Triangles made by a bisection are appended, so one pass over the growing list sees them all.
        for (size_t t = 0; t < m_.triangles.size() / 3; ++t) {
            while (!full() && length2(longest(static_cast<int32_t>(t))) > max2_) {
                if (!bisectLongest(static_cast<int32_t>(t), 0))
                    break;
            }
        }
        return m_.points.size() - before;
    }

  private:
    struct Pair {
        int32_t first = -1, second = -1;
    };

    int32_t vertex(size_t t, int k) const { return m_.triangles[3 * t + k]; }

    void attach(int32_t a, int32_t b, int32_t t) {
        Pair& p = around_[edgeKey(a, b)];
        (p.first < 0 ? p.first : p.second) = t;
    }
    void replace(int32_t a, int32_t b, int32_t from, int32_t to) {
        Pair& p = around_[edgeKey(a, b)];
        (p.first == from ? p.first : p.second) = to;
    }
    int32_t across(int32_t a, int32_t b, int32_t t) const {
        const auto it = around_.find(edgeKey(a, b));
        if (it == around_.end())
            return -1;
        return it->second.first == t ? it->second.second : it->second.first;
    }

    double length2(std::array<int32_t, 2> e) const {
        const Point3& p = m_.points[e[0]];
        const Point3& q = m_.points[e[1]];
        return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z);
    }

    // The triangle's longest edge, in its own winding; ties go to the smaller edge key, so both
    // triangles along an edge agree on it.
    std::array<int32_t, 2> longest(int32_t t) const {
        std::array<int32_t, 2> best{vertex(t, 0), vertex(t, 1)};
        double bestLen = length2(best);
        for (int k = 1; k < 3; ++k) {
            const std::array<int32_t, 2> e{vertex(t, k), vertex(t, (k + 1) % 3)};
            const double len = length2(e);
            if (len > bestLen || (len == bestLen && edgeKey(e[0], e[1]) < edgeKey(best[0], best[1]))) {
                best = e;
                bestLen = len;
            }
        }
        return best;
    }

    bool full() const { return m_.triangles.size() / 3 >= maxTriangles_; }

    // Bisects the longest edge of t, after bisecting the neighbour's longest edge first when that one
    // is longer (so no sliver is made). False when the path of longer edges ends on the boundary: the
    // edge then stays, since splitting the triangles along a boundary edge longer than the limit would
    // never satisfy it and only pile up ever thinner slivers.
    bool bisectLongest(int32_t t, int depth) {
        for (;;) {
            if (full())
                return false;
            const auto e = longest(t);
            const int32_t nb = across(e[0], e[1], t);
            if (nb < 0)
                return false;
            const auto ne = longest(nb);
            if (edgeKey(ne[0], ne[1]) == edgeKey(e[0], e[1])) {
                bisect(e[0], e[1], t, nb);
                return true;
            }
            if (depth > 64 || !bisectLongest(nb, depth + 1))
                return false;
        }
    }

    // Splits edge a->b (winding of t) at its parameter midpoint: t = (a, b, c) becomes (a, m, c) and
    // (m, b, c); nb = (b, a, d) becomes (b, m, d) and (m, a, d).
    void bisect(int32_t a, int32_t b, int32_t t, int32_t nb) {
        const int32_t c = third(t, a, b);
        const int32_t d = third(nb, a, b);
        const Point2 mid{0.5 * (m_.param[a].x + m_.param[b].x), 0.5 * (m_.param[a].y + m_.param[b].y)};
        const int32_t mv = static_cast<int32_t>(m_.points.size());
        m_.param.push_back(mid);
        m_.points.push_back(toSpace_(mid));
        const int32_t t2 = static_cast<int32_t>(m_.triangles.size() / 3);
        const int32_t nb2 = t2 + 1;
        setTriangle(t, a, mv, c);
        m_.triangles.insert(m_.triangles.end(), {mv, b, c, mv, a, d});
        setTriangle(nb, b, mv, d);
        around_.erase(edgeKey(a, b));
        attach(a, mv, t);
        attach(a, mv, nb2);
        attach(mv, b, t2);
        attach(mv, b, nb);
        attach(mv, c, t);
        attach(mv, c, t2);
        attach(mv, d, nb);
        attach(mv, d, nb2);
        replace(b, c, t, t2);
        replace(a, d, nb, nb2);
    }

    int32_t third(int32_t t, int32_t a, int32_t b) const {
        for (int k = 0; k < 3; ++k) {
            const int32_t v = vertex(t, k);
            if (v != a && v != b)
                return v;
        }
        return -1;
    }

    // Writes t's corners in the order given, rotated so that the winding stays as the caller states it.
    void setTriangle(int32_t t, int32_t p, int32_t q, int32_t r) {
        m_.triangles[3 * t] = p;
        m_.triangles[3 * t + 1] = q;
        m_.triangles[3 * t + 2] = r;
    }

    RefineMesh& m_;
    double max2_;
    const ParamToSpace& toSpace_;
    size_t maxTriangles_;
    std::unordered_map<uint64_t, Pair> around_;
};

}  // namespace

size_t refineLongEdges(RefineMesh& mesh, double maxLength, const ParamToSpace& toSpace, size_t maxTriangles) {
    if (!(maxLength > 0.0) || mesh.triangles.empty())
        return 0;
    return Refiner(mesh, maxLength, toSpace, maxTriangles).run();
}

}  // namespace tvk
