// The segment index of a line (see line_index.h).
#include "modeling/cad_entities/curves/line_index.h"

#include <algorithm>
#include <cmath>

namespace {

// Lines with at most this many segments are scanned; longer ones get a box tree,
// whose leaves hold up to this many segments.
constexpr int32_t kLeafSegments = 4;

// The squared distance from p to a box (0 inside it); inlined, it is the inner
// loop of every query.
[[gnu::always_inline]] inline double BoxDistance2(const Pt3D& p, const Pt3D& min, const Pt3D& max) {
    const double dx = std::max(std::max(min.x - p.x, p.x - max.x), 0.0);
    const double dy = std::max(std::max(min.y - p.y, p.y - max.y), 0.0);
    const double dz = std::max(std::max(min.z - p.z, p.z - max.z), 0.0);
    return dx * dx + dy * dy + dz * dz;
}

[[gnu::always_inline]] inline bool Coincide(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 && std::fabs(a.z - b.z) < 1e-6;
}

// Pt3D_ProjectOnSegment inline, with the same arithmetic and the same answers: a
// point within 1e-6 of an end projects onto that end exactly.
[[gnu::always_inline]] inline double Project(const Pt3D& p, const Pt3D& a, const Pt3D& b, Pt3D* foot) {
    if (Coincide(p, a)) {
        *foot = a;
        return 0.0;
    }
    if (Coincide(p, b)) {
        *foot = b;
        return 1.0;
    }
    const Pt3D d = b - a;
    const double q = d * d;
    const double t = q > 1e-9 ? ((p - a) * d) / q : 0.0;
    *foot = a + d * t;
    return t;
}

}  // namespace

LineSegmentIndex::LineSegmentIndex(const Pt3D* points, int32_t count, uint8_t subType, uint32_t version)
    : points_(points), count_(count), subType_(subType), version_(version) {
    const int32_t n = std::max(count, 0);
    walk_.assign(static_cast<std::size_t>(n), 0.0);
    for (int32_t i = 1; i < n; ++i)
        walk_[i] = walk_[i - 1] + Pt3D_Distance(points[i - 1], points[i]);
    pairWalk_.assign(1, 0.0);
    for (int32_t k = 0; 2 * k + 1 < n; ++k)
        pairWalk_.push_back(pairWalk_.back() + Pt3D_Distance(points[2 * k], points[2 * k + 1]));
    if (n - 1 > kLeafSegments) {
        nodes_.reserve(static_cast<std::size_t>(2 * (n / kLeafSegments) + 2));
        Build(0, n - 1);
    }
}

int32_t LineSegmentIndex::Build(int32_t first, int32_t last) {
    const int32_t index = static_cast<int32_t>(nodes_.size());
    nodes_.push_back(Node{});
    Node node;
    node.first = first;
    node.last = last;
    node.min = points_[first];
    node.max = points_[first];
    for (int32_t i = first + 1; i <= last; ++i) {
        const Pt3D& q = points_[i];
        node.min.Set(std::min(node.min.x, q.x), std::min(node.min.y, q.y), std::min(node.min.z, q.z));
        node.max.Set(std::max(node.max.x, q.x), std::max(node.max.y, q.y), std::max(node.max.z, q.z));
    }
    if (last - first > kLeafSegments) {
        const int32_t mid = first + (last - first) / 2;
        node.left = Build(first, mid);
        node.right = Build(mid, last);
    }
    nodes_[static_cast<std::size_t>(index)] = node;
    return index;
}

void LineSegmentIndex::TestSegment(int32_t i, const Pt3D& p, bool inRangeOnly, Nearest* best,
                                   double* best2) const {
    Pt3D foot;
    double t = Project(p, points_[i], points_[i + 1], &foot);
    if (t < 0.0 || t > 1.0) {
        if (inRangeOnly)
            return;
        t = t < 0.0 ? 0.0 : 1.0;
        foot = t == 0.0 ? points_[i] : points_[i + 1];
    }
    const Pt3D d = p - foot;
    const double d2 = d * d;
    if (d2 < *best2 || (d2 == *best2 && best->segment >= 0 && i < best->segment)) {
        *best2 = d2;
        best->segment = i;
        best->foot = foot;
        best->t = t;
    }
}

LineSegmentIndex::Nearest LineSegmentIndex::FindNearest(const Pt3D& p, bool inRangeOnly, bool pairsOnly,
                                                        double limit) const {
    Nearest best;
    double best2 = limit * limit;
    const int32_t step = pairsOnly ? 2 : 1;
    if (nodes_.empty()) {
        for (int32_t i = 0; i + 1 < count_; i += step)
            TestSegment(i, p, inRangeOnly, &best, &best2);
    } else {
        // Nearer boxes first; a box farther than the best foot so far cannot hold a
        // nearer one (an equally near one may still win by its lower index).
        struct Entry {
            int32_t node;
            double distance2;
        };
        Entry stack[64];
        int top = 0;
        stack[top++] = {0, BoxDistance2(p, nodes_[0].min, nodes_[0].max)};
        while (top > 0) {
            const Entry entry = stack[--top];
            if (entry.distance2 > best2)
                continue;
            const Node& node = nodes_[static_cast<std::size_t>(entry.node)];
            if (node.left < 0) {
                for (int32_t i = node.first; i < node.last; ++i) {
                    if (!pairsOnly || i % 2 == 0)
                        TestSegment(i, p, inRangeOnly, &best, &best2);
                }
                continue;
            }
            const Node& l = nodes_[static_cast<std::size_t>(node.left)];
            const Node& r = nodes_[static_cast<std::size_t>(node.right)];
            const double dl = BoxDistance2(p, l.min, l.max);
            const double dr = BoxDistance2(p, r.min, r.max);
            // The nearer child is searched first; a child beyond the best is not kept.
            const bool leftFirst = dl <= dr;
            const Entry nearer{leftFirst ? node.left : node.right, leftFirst ? dl : dr};
            const Entry farther{leftFirst ? node.right : node.left, leftFirst ? dr : dl};
            if (farther.distance2 <= best2)
                stack[top++] = farther;
            if (nearer.distance2 <= best2)
                stack[top++] = nearer;
        }
    }
    if (best.segment >= 0)
        best.distance = std::sqrt(best2);
    return best;
}
