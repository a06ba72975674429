// The segment index of a line (see line_index.h).
#include "modeling/cad_entities/curves/line_index.h"

#include <algorithm>
#include <cmath>

#include "modeling/math/lines.h"

namespace {

// Lines with at most this many segments are scanned; longer ones get a box tree,
// whose leaves hold up to this many segments.
constexpr int32_t kLeafSegments = 8;

double BoxDistance2(const Pt3D& p, const Pt3D& min, const Pt3D& max) {
    auto axis = [](double v, double lo, double hi) {
        const double d = v < lo ? lo - v : (v > hi ? v - hi : 0.0);
        return d * d;
    };
    return axis(p.x, min.x, max.x) + axis(p.y, min.y, max.y) + axis(p.z, min.z, max.z);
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
    double t = Pt3D_ProjectOnSegment(p, points_[i], points_[i + 1], &foot);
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
        int32_t stack[64];
        int top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const Node& node = nodes_[static_cast<std::size_t>(stack[--top])];
            if (BoxDistance2(p, node.min, node.max) > best2)
                continue;
            if (node.left < 0) {
                for (int32_t i = node.first; i < node.last; ++i) {
                    if (!pairsOnly || i % 2 == 0)
                        TestSegment(i, p, inRangeOnly, &best, &best2);
                }
                continue;
            }
            const Node& l = nodes_[static_cast<std::size_t>(node.left)];
            const Node& r = nodes_[static_cast<std::size_t>(node.right)];
            const bool leftFirst = BoxDistance2(p, l.min, l.max) <= BoxDistance2(p, r.min, r.max);
            stack[top++] = leftFirst ? node.right : node.left;
            stack[top++] = leftFirst ? node.left : node.right;
        }
    }
    if (best.segment >= 0)
        best.distance = std::sqrt(best2);
    return best;
}
