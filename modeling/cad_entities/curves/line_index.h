// The segment index of a line: the running lengths along its points and a tree
// of boxes over its segments, so that arc-length and closest-point queries on a
// polyline of thousands of points take a binary search and a few box tests
// instead of a walk over every segment.
//
// A line builds its index on first use and builds it again when its points
// change (EntData::PointsVersion), when its point array moves, or when its subtype
// changes. Segment i runs from point i to point i + 1.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class LineSegmentIndex {
  public:
    LineSegmentIndex(const Pt3D* points, int32_t count, uint8_t subType, uint32_t version);

    // Whether the index still describes these points.
    bool Describes(const Pt3D* points, int32_t count, uint8_t subType, uint32_t version) const {
        return points == points_ && count == count_ && subType == subType_ && version == version_;
    }

    // Length along consecutive points from point 0 to point i (count values).
    const std::vector<double>& Walk() const { return walk_; }
    // Length of the pairs (0-1, 2-3, ...) before pair k (pairs + 1 values).
    const std::vector<double>& PairWalk() const { return pairWalk_; }

    struct Nearest {
        int32_t segment = -1;  // -1: none qualified
        Pt3D foot;
        double t = 0.0;  // the foot's parameter on its segment (clamped to [0, 1])
        double distance = 0.0;
    };
    // The segment whose foot is nearest to p, ties to the lower segment, among
    // segments nearer than `limit`. Feet are clamped into their segments; with
    // inRangeOnly a segment counts only when the unclamped foot lies on it. With
    // pairsOnly only the segments of pairs (even i) count.
    Nearest FindNearest(const Pt3D& p, bool inRangeOnly, bool pairsOnly, double limit) const;

  private:
    struct Node {
        Pt3D min, max;
        int32_t first = 0, last = 0;    // segments [first, last)
        int32_t left = -1, right = -1;  // children; -1 for a leaf
    };
    int32_t Build(int32_t first, int32_t last);
    // Tests one segment; updates best when it qualifies and is nearer.
    void TestSegment(int32_t i, const Pt3D& p, bool inRangeOnly, Nearest* best, double* best2) const;

    const Pt3D* points_;
    int32_t count_;
    uint8_t subType_;
    uint32_t version_;
    std::vector<double> walk_;
    std::vector<double> pairWalk_;
    std::vector<Node> nodes_;  // empty for short lines, which are scanned
};
