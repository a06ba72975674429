// The loop orientation of picked edges on kernel bodies: whatever directions
// the kernel gives the edges, the flags make every face loop that holds
// picked edges run one way round (each edge's end is the next edge's start),
// a single edge keeps its own direction, and the settled edges of one face
// carry over to the faces that share them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "modeling/tools/blends/edge_loops.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/ids.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/fingerprint.h"

namespace {

tvk::BodyPtr WithIds(const tvk::BodyPtr& body) {
    std::vector<tvk::Id> faces(static_cast<size_t>(body->faceCount()), tvk::kNoId);
    std::vector<tvk::Id> edges(static_cast<size_t>(body->edgeCount()), tvk::kNoId);
    tvk::assignIds(faces, true, tvk::globalIdCounter());
    tvk::assignIds(edges, true, tvk::globalIdCounter());
    return body->withIds(faces, edges);
}

tvk::BodyPtr Block(double x, double y, double z) {
    tvk::OpResult r = tvk::makeBlock(tvk::Frame{}, x, y, z);
    EXPECT_TRUE(r.ok());
    return WithIds(r.body);
}

// The face whose frame point lies at the point (the middle of a planar face).
int FaceAt(const tvk::Body& body, const tvk::Point3& p) {
    for (int f = 0; f < body.faceCount(); ++f) {
        tvk::FaceFrame frame;
        if (tvk::faceFrame(body, f, frame) && std::fabs(frame.point.x - p.x) < 1e-6 &&
            std::fabs(frame.point.y - p.y) < 1e-6 && std::fabs(frame.point.z - p.z) < 1e-6)
            return f;
    }
    return -1;
}

EdgeIdSet FaceEdgeIds(const tvk::Body& body, int face) {
    EdgeIdSet out;
    for (int e : body.faceEdges(face))
        out.insert(body.edgeId(e));
    return out;
}

struct Oriented {
    tvk::Point3 start, end;
};

Oriented Ends(const tvk::Body& body, int32_t id, bool reversed) {
    tvk::EdgeEnds ends;
    EXPECT_TRUE(tvk::edgeEnds(body, body.findEdge(id), ends));
    return reversed ? Oriented{ends.end, ends.start} : Oriented{ends.start, ends.end};
}

bool Same(const tvk::Point3& a, const tvk::Point3& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z) < 1e-6;
}

// Every edge of the set, turned by its flag, ends where exactly one other starts.
bool RunsOneWay(const tvk::Body& body, const EdgeIdSet& loop, const EdgeReversedMap& flags) {
    std::vector<Oriented> edges;
    for (int32_t id : loop) {
        const auto it = flags.find(id);
        edges.push_back(Ends(body, id, it != flags.end() && it->second));
    }
    for (size_t i = 0; i < edges.size(); ++i) {
        int starts = 0;
        for (size_t k = 0; k < edges.size(); ++k)
            if (k != i && Same(edges[i].end, edges[k].start))
                ++starts;
        if (starts != 1)
            return false;
    }
    return true;
}

TEST(EdgeLoops, OneEdgeKeepsItsOwnDirection) {
    const tvk::BodyPtr box = Block(4, 4, 2);
    const int32_t edge = box->edgeId(0);
    EdgeReversedMap flags;
    EXPECT_EQ(soltool_OrientEdgeLoops(*box, {edge}, &flags), 1);
    EXPECT_EQ(flags, (EdgeReversedMap{{edge, false}}));
}

// A picked face's edges, or its four edges picked one by one (the same set),
// run one way round it; every edge is in the answer.
TEST(EdgeLoops, FaceEdgesRunOneWayRound) {
    const tvk::BodyPtr box = Block(4, 4, 2);
    for (const tvk::Point3& at : {tvk::Point3{0, 0, 1}, tvk::Point3{0, 0, -1}, tvk::Point3{2, 0, 0}}) {
        const int face = FaceAt(*box, at);
        ASSERT_GE(face, 0);
        const EdgeIdSet edges = FaceEdgeIds(*box, face);
        ASSERT_EQ(edges.size(), 4u);
        EdgeReversedMap flags;
        EXPECT_EQ(soltool_OrientEdgeLoops(*box, edges, &flags), 1);
        EXPECT_EQ(flags.size(), 4u);
        EXPECT_TRUE(RunsOneWay(*box, edges, flags));
    }
}

// The top face's four edges and two more of the front face: the top (more
// picked edges) is settled first; the front loop follows through the shared
// edge and runs one way round too.
TEST(EdgeLoops, SecondFaceFollowsTheSharedEdge) {
    const tvk::BodyPtr box = Block(4, 4, 2);
    const int top = FaceAt(*box, {0, 0, 1}), front = FaceAt(*box, {0, -2, 0});
    ASSERT_GE(top, 0);
    ASSERT_GE(front, 0);
    const EdgeIdSet topEdges = FaceEdgeIds(*box, top), frontEdges = FaceEdgeIds(*box, front);
    EdgeIdSet picked = topEdges;
    int added = 0;
    for (int32_t e : frontEdges)
        if (picked.count(e) == 0 && added < 2) {
            picked.insert(e);
            ++added;
        }
    EdgeReversedMap flags;
    EXPECT_EQ(soltool_OrientEdgeLoops(*box, picked, &flags), 1);
    EXPECT_EQ(flags.size(), 6u);
    EXPECT_TRUE(RunsOneWay(*box, topEdges, flags));
    // The front face's fourth edge was not picked: it keeps its kernel way in
    // the answer's view, so the three picked front edges are checked as a path.
    int ends = 0;
    std::vector<Oriented> path;
    for (int32_t e : frontEdges)
        if (picked.count(e) != 0)
            path.push_back(Ends(*box, e, flags[e]));
    for (size_t i = 0; i < path.size(); ++i)
        for (size_t k = 0; k < path.size(); ++k)
            if (i != k && Same(path[i].end, path[k].start))
                ++ends;
    EXPECT_EQ(ends, 2);  // three edges in a row meet twice, head to tail
}

// A face with a square hole: the outer loop and the inner loop each run one way.
TEST(EdgeLoops, EachLoopOfAFaceWithAHoleRunsOneWay) {
    const tvk::BodyPtr outer = Block(6, 6, 2);
    const tvk::OpResult hole = tvk::makeBlock(tvk::Frame{}, 2, 2, 4);
    ASSERT_TRUE(hole.ok());
    tvk::OpResult cut = tvk::subtract(*outer, *hole.body);
    ASSERT_TRUE(cut.ok());
    const tvk::BodyPtr body = WithIds(cut.body);
    int top = -1;
    for (int f = 0; f < body->faceCount() && top < 0; ++f)
        if (body->faceEdges(f).size() == 8)
            for (int e : body->faceEdges(f)) {
                tvk::EdgeEnds ends;
                if (tvk::edgeEnds(*body, e, ends) && std::fabs(ends.start.z - 1) < 1e-9 &&
                    std::fabs(ends.end.z - 1) < 1e-9) {
                    top = f;
                    break;
                }
            }
    ASSERT_GE(top, 0);
    const EdgeIdSet edges = FaceEdgeIds(*body, top);
    EdgeReversedMap flags;
    EXPECT_EQ(soltool_OrientEdgeLoops(*body, edges, &flags), 1);
    EdgeIdSet outerLoop, innerLoop;
    for (int32_t id : edges) {
        const Oriented o = Ends(*body, id, false);
        (std::fabs(o.start.x) > 2.5 || std::fabs(o.start.y) > 2.5 ? outerLoop : innerLoop).insert(id);
    }
    ASSERT_EQ(outerLoop.size(), 4u);
    ASSERT_EQ(innerLoop.size(), 4u);
    EXPECT_TRUE(RunsOneWay(*body, outerLoop, flags));
    EXPECT_TRUE(RunsOneWay(*body, innerLoop, flags));
}

TEST(EdgeLoops, ClosedReferenceEdgeNeverDisagrees) {
    EdgeEndMap records;
    records[1].start = records[1].end = Pt3D(1, 0, 0);  // a full circle
    records[2].start = Pt3D(1, 0, 0);
    records[2].end = Pt3D(2, 0, 0);
    records[2].reversed = false;
    EXPECT_FALSE(soltool_LoopDisagrees({1, 2}, {2}, records, 0));
    // An open reference against a settled edge that runs the other way does disagree.
    EdgeEndMap open;
    open[1].start = Pt3D(0, 0, 0);
    open[1].end = Pt3D(1, 0, 0);
    open[2].start = Pt3D(2, 0, 0);
    open[2].end = Pt3D(1, 0, 0);
    open[3].start = Pt3D(2, 0, 0);
    open[3].end = Pt3D(0, 0, 0);
    EXPECT_TRUE(soltool_LoopDisagrees({1, 2, 3}, {2}, open, 0));
    EXPECT_FALSE(soltool_LoopDisagrees({1, 2, 3}, {}, open, 0));
}

TEST(EdgeLoops, ReversingTwiceIsTheEdgeAsItWas) {
    EdgeEndInfo info;
    info.start = Pt3D(0, 0, 0);
    info.end = Pt3D(1, 2, 3);
    soltool_ReverseEdgeEnd(&info);
    EXPECT_TRUE(info.reversed);
    EXPECT_EQ(info.start.y, 2);
    soltool_ReverseEdgeEnd(&info);
    EXPECT_FALSE(info.reversed);
    EXPECT_EQ(info.end.z, 3);
}

// A prism's top of 300 sides: the nearest-end order gives one cycle as the
// full search would.
TEST(EdgeLoops, ManySidedFaceRunsOneWay) {
    tvk::OpResult r = tvk::makePrism(tvk::Frame{}, 2, 5, 5, 300);
    ASSERT_TRUE(r.ok());
    const tvk::BodyPtr body = WithIds(r.body);
    int top = -1;
    for (int f = 0; f < body->faceCount(); ++f)
        if (body->faceEdges(f).size() == 300) {
            top = f;
            break;
        }
    ASSERT_GE(top, 0);
    const EdgeIdSet edges = FaceEdgeIds(*body, top);
    EdgeReversedMap flags;
    EXPECT_EQ(soltool_OrientEdgeLoops(*body, edges, &flags), 1);
    EXPECT_TRUE(RunsOneWay(*body, edges, flags));
}

}  // namespace
