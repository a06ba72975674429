// The snap point caches: the group block, the rules on real curves, the
// kinds of higher layers through fake sources, division points, groups and
// their members, the model-list rebuild and the recent points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/snap/scdata.h"
#include "tests/cad_entities/curves/curve_fakes.h"

namespace torvex::test {
namespace {

// The groups of a cache as (kind, points), in block order.
using GroupList = std::vector<std::pair<SnapKind, std::vector<Pt3D>>>;

// Decodes the flat block: a header entry carries the number of points in x and the kind in y, and
// its points follow directly. A missing cache and an empty one both give an empty list, so tests
// that need to tell them apart ask snap_CacheOf.
GroupList GroupsOf(const EntData& entity) {
    GroupList out;
    const SnapCacheBlock* cache = snap_CacheOf(entity);
    if (cache == nullptr)
        return out;
    const auto& e = cache->entries;
    for (size_t i = 0; i < e.size();) {
        const auto n = static_cast<size_t>(e[i].x);
        out.emplace_back(static_cast<SnapKind>(e[i].y),
                         std::vector<Pt3D>(e.begin() + i + 1, e.begin() + i + 1 + n));
        // Steps over the header and its n points. A group of one point followed by a group of two
        // has headers at 0 and 2 and ends at 5.
        i += n + 1;
    }
    return out;
}

// Keeps block order and repeats, so two groups of the same kind appear as two elements.
std::vector<SnapKind> KindsOf(const EntData& entity) {
    std::vector<SnapKind> kinds;
    for (const auto& g : GroupsOf(entity))
        kinds.push_back(g.first);
    return kinds;
}

// The points of every group of a kind, in order.
std::vector<Pt3D> PointsOf(const EntData& entity, SnapKind kind) {
    std::vector<Pt3D> out;
    for (const auto& g : GroupsOf(entity))
        if (g.first == kind)
            out.insert(out.end(), g.second.begin(), g.second.end());
    return out;
}

void ExpectPoints(const std::vector<Pt3D>& got, const std::vector<Pt3D>& want) {
    // The fatal check stops the loop from indexing past the shorter list. It leaves this helper
    // only, so the calling test carries on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
        EXPECT_NEAR(got[i].z, want[i].z, 1e-9) << i;
    }
}

// Holds a snap state with a division percent as the program's state.
class SnapCacheTest : public CurveFixture {
  protected:
    // The rebuild functions are static and take the division percent from the program's state, so
    // a test sets it through the state member once the global points there.
    void SetUp() override {
        CurveFixture::SetUp();
        saved_ = gSCData;
        gSCData = &state;
    }
    // Puts the global back before the state member is destroyed, and drops the source pointer,
    // which may still name a local object of the test that has just ended.
    void TearDown() override {
        gSCData = saved_;
        snap_SetCacheSources(nullptr);
        CurveFixture::TearDown();
    }
    SCData state;

  private:
    SCData* saved_ = nullptr;
};

// SnapPointGroup has two uses: with points it appends a group and returns null, and with null
// points it looks a kind up. The key points are stored last, so finding them means passing three
// headers, at 0, 2 and 5, to reach the one at 9.
TEST_F(SnapCacheTest, GroupsAreFoundByWalkingFromHeaderToHeader) {
    SnapCacheBlock cache;
    const std::vector<std::pair<SnapKind, std::vector<Pt3D>>> groups = {
        {SNAP_CENTER, {{1, 1, 0}}},
        {SNAP_ENDPOINT, {{0, 0, 0}, {2, 0, 0}}},
        {SNAP_QUADRANT, {{3, 0, 0}, {0, 3, 0}, {-3, 0, 0}}},
        {SNAP_KEY_POINT, {{7, 8, 9}, {4, 5, 6}}},
    };
    for (const auto& [kind, points] : groups) {
        int32_t count = static_cast<int32_t>(points.size());
        EXPECT_EQ(SCData::SnapPointGroup(&cache, kind, points.data(), &count), nullptr);
    }
    // Four headers plus 1 + 2 + 3 + 2 points make 12 entries.
    EXPECT_EQ(cache.EntryCount(), 12);

    // The count is an output in a lookup; starting at -1 shows whether it was written.
    int32_t count = -1;
    const Pt3D* found = SCData::SnapPointGroup(&cache, SNAP_KEY_POINT, nullptr, &count);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(count, 2);
    // The returned pointer leads to the first point after the header, inside the block itself, so
    // it is usable only while the block stays unchanged.
    ExpectPoints({found, found + count}, groups[3].second);

    count = -1;
    EXPECT_EQ(SCData::SnapPointGroup(&cache, SNAP_MIDPOINT, nullptr, &count), nullptr);
    EXPECT_EQ(count, -1);  // unchanged when no group of the kind exists
    EXPECT_EQ(SCData::SnapPointGroup(nullptr, SNAP_KEY_POINT, nullptr, &count), nullptr);
}

TEST_F(SnapCacheTest, AFullCircleGivesCentreAndQuadrantsAndAQuarterArcItsEnds) {
    CircleClass full(Pt3D(1, 2, 0), 3.0);
    SCData::RebuildSnapCache(&full);
    ExpectPoints(PointsOf(full, SNAP_CENTER), {{1, 2, 0}});
    EXPECT_EQ(PointsOf(full, SNAP_QUADRANT).size(), 4u);
    // A closed circle has no ends, so it gets no endpoint group.
    EXPECT_TRUE(PointsOf(full, SNAP_ENDPOINT).empty());
    for (const Pt3D& q : PointsOf(full, SNAP_QUADRANT))
        EXPECT_NEAR(std::hypot(q.x - 1, q.y - 2), 3.0, 1e-9);

    CircleArcRecord arc;
    arc.radius = 2.0;
    arc.startAngle = 0;
    // Arc angles are in degrees. With radius 2 around the origin, 0 to 90 runs from (2, 0) to (0,
    // 2).
    arc.endAngle = 90;
    CircleClass quarter(arc);
    SCData::RebuildSnapCache(&quarter);
    ExpectPoints(PointsOf(quarter, SNAP_CENTER), {{0, 0, 0}});
    ExpectPoints(PointsOf(quarter, SNAP_ENDPOINT), {{2, 0, 0}, {0, 2, 0}});
    auto quads = PointsOf(quarter, SNAP_QUADRANT);
    ASSERT_EQ(quads.size(), 2u);  // 0 and 90 degrees lie on it, 180 and 270 do not
    // Either quadrant point is accepted in either place, so the test does not fix their order.
    for (const Pt3D& q : quads)
        EXPECT_TRUE((std::fabs(q.x - 2) < 1e-9 && std::fabs(q.y) < 1e-9) ||
                    (std::fabs(q.x) < 1e-9 && std::fabs(q.y - 2) < 1e-9));
    EXPECT_TRUE(PointsOf(quarter, SNAP_DIVISION).empty());  // percent 0
}

TEST_F(SnapCacheTest, DivisionPointsStopShortOfTheEnd) {
    const Pt3D a(0, 0, 0), b(8, 0, 0);
    LineClass line(&a, &b);
    struct Case {
        double percent;
        std::vector<Pt3D> division;
    };
    // The line is 8 long, so 0.25 gives points at 2, 4 and 6, and the fourth step would land on
    // the end and is left out. A percent of 0 gives none. Ten steps of 0.1 can fall just below 1
    // in floating point, and still nine points are expected.
    const std::vector<Case> cases = {
        {0.25, {{2, 0, 0}, {4, 0, 0}, {6, 0, 0}}},
        {0.0, {}},
        {0.5, {{4, 0, 0}}},
        {0.1,
         {{0.8, 0, 0},
          {1.6, 0, 0},
          {2.4, 0, 0},
          {3.2, 0, 0},
          {4, 0, 0},
          {4.8, 0, 0},
          {5.6, 0, 0},
          {6.4, 0, 0},
          {7.2, 0, 0}}},
    };
    for (const Case& c : cases) {
        // The percent is read during the rebuild, so it has to be set first; changing it later
        // does not touch a cache already built.
        state.percentPoint = c.percent;
        SCData::RebuildSnapCache(&line);
        SCOPED_TRACE(c.percent);
        // The rebuild replaces the groups of the previous pass. If they piled up, the second case
        // would still find the three points of the first.
        ExpectPoints(PointsOf(line, SNAP_DIVISION), c.division);
        ExpectPoints(PointsOf(line, SNAP_ENDPOINT), {a, b});
        ExpectPoints(PointsOf(line, SNAP_MIDPOINT), {{4, 0, 0}});
    }
}

TEST_F(SnapCacheTest, DivisionPointsAreTheCurvesPointsAtLength) {
    // The repeated vertex (3, 4, 0) makes a segment of zero length, which the walk along the curve
    // has to pass without losing its place.
    const std::vector<Pt3D> zigzag = {{0, 0, 0}, {3, 4, 0}, {3, 4, 0}, {10, 4, 1}, {10, -2, 1}};
    LineClass polyline(zigzag.data(), static_cast<int>(zigzag.size()));
    polyline.SetSubType(1);
    ASSERT_EQ(polyline.Update(), 1);
    CircleArcRecord arc;
    arc.center = Pt3D(1, -2, 3);
    arc.radius = 2.5;
    arc.startAngle = 30;
    arc.endAngle = 300;
    CircleClass bigArc(arc);
    // The circle's plane is tilted, and its normal is given without unit length.
    CircleClass full(Pt3D(4, 4, 0), 1.5, Pt3D(0, 1, 1));
    for (CurveClass* curve : std::vector<CurveClass*>{&polyline, &bigArc, &full}) {
        // A percent of 0.01 gives 99 points and 0.3 gives three, at 0.3, 0.6 and 0.9 of the
        // length.
        for (double percent : {0.01, 0.3}) {
            state.percentPoint = percent;
            SCData::RebuildSnapCache(curve);
            const double length = curve->Length(0, 1);
            std::vector<Pt3D> want;
            // The expected points come from the curve's own ParamAtLength, one independent call
            // per point. The small margin keeps a last step that rounds to just under 1 from
            // adding the end point.
            for (int k = 1; k * percent < 1 - 1e-9; ++k) {
                Pt3D p, t;
                double u = 0;
                curve->ParamAtLength(k * percent * length, &p, &t, &u);
                want.push_back(p);
            }
            // Puts curve type and percent into one number: the last digits are 1 for 0.01 and 30
            // for 0.3.
            SCOPED_TRACE(curve->Type() * 1000 + percent * 100);
            ExpectPoints(PointsOf(*curve, SNAP_DIVISION), want);
        }
    }
}

TEST_F(SnapCacheTest, LineSubtypesChooseTheirGroups) {
    const std::vector<Pt3D> pts = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}};
    // A nonzero percent makes the missing division group of subtypes 3 and 6 a result of the
    // subtype and not of the setting.
    state.percentPoint = 0.25;
    struct Case {
        uint8_t subType;
        std::vector<SnapKind> kinds;
        std::vector<Pt3D> ends;
    };
    const std::vector<Case> cases = {
        {1, {SNAP_MIDPOINT, SNAP_DIVISION, SNAP_ENDPOINT}, pts},
        {3, {SNAP_ENDPOINT}, pts},
        {6, {SNAP_ENDPOINT}, {pts[0]}},  // only its first point
    };
    for (const Case& c : cases) {
        LineClass line(pts.data(), 3);
        line.SetSubType(c.subType);
        SCData::RebuildSnapCache(&line);
        SCOPED_TRACE(int(c.subType));
        // The comparison includes the order of the groups in the block, not just which kinds are
        // present.
        EXPECT_EQ(KindsOf(line), c.kinds);
        ExpectPoints(PointsOf(line, SNAP_ENDPOINT), c.ends);
    }
}

TEST_F(SnapCacheTest, ALongPolylineKeepsEveryVertex) {
    // Far more points than the application's shared point buffer holds.
    std::vector<Pt3D> pts;
    // The height alternates between 0 and 3, so neighbouring segments are not collinear and each
    // vertex is a real corner.
    for (int i = 0; i < 5000; ++i)
        pts.emplace_back(i, (i % 2) * 3.0, 0);
    LineClass line(pts.data(), static_cast<int>(pts.size()));
    line.SetSubType(1);
    SCData::RebuildSnapCache(&line);
    ExpectPoints(PointsOf(line, SNAP_ENDPOINT), pts);
    // An open polyline of 5000 vertices has 4999 segments, with one midpoint for each.
    EXPECT_EQ(PointsOf(line, SNAP_MIDPOINT).size(), pts.size() - 1);
}

TEST_F(SnapCacheTest, PolygonsOf75VerticesOrMoreOfferNothing) {
    // The values 74 and 75 sit on either side of the limit.
    for (int n : {3, 74, 75, 200}) {
        EntData polygon;
        polygon.SetType(ENT_POLY);
        std::vector<Pt3D> pts;
        for (int i = 0; i < n; ++i)
            pts.emplace_back(i, i * i, 0);
        polygon.AssignPts(pts.data(), n);
        SCData::RebuildSnapCache(&polygon);
        SCOPED_TRACE(n);
        if (n >= 75) {
            // Above the limit the polygon still gets a cache, but an empty one. GroupsOf would not
            // show the difference, so the block is checked directly.
            ASSERT_NE(snap_CacheOf(polygon), nullptr);
            EXPECT_EQ(snap_CacheOf(polygon)->EntryCount(), 0);
        } else {
            // A polygon writes two separate endpoint groups, and KindsOf does not merge them.
            EXPECT_EQ(KindsOf(polygon), (std::vector<SnapKind>{SNAP_MIDPOINT, SNAP_ENDPOINT, SNAP_ENDPOINT}));
            // With n stored points there are n - 1 midpoints, so 74 points give 73.
            EXPECT_EQ(PointsOf(polygon, SNAP_MIDPOINT).size(), static_cast<size_t>(n - 1));
        }
    }
}

// Answers for the kinds of the higher layers.
class FakeSources : public SnapCacheSources {
  public:
    // The outline is closed: the fifth point repeats the first.
    bool TextOutline(EntData&, Pt3D outline[5]) override {
        const Pt3D box[5] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}, {0, 0, 0}};
        std::copy(box, box + 5, outline);
        return true;
    }
    bool IsCenterMark(const EntData&) override { return true; }
    bool CenterMarkPoints(EntData&, Pt3D* center, Pt3D arms[4]) override {
        *center = {5, 5, 0};
        arms[0] = {6, 5, 0};
        arms[1] = {5, 6, 0};
        arms[2] = {4, 5, 0};
        arms[3] = {5, 4, 0};
        return true;
    }
    bool ViewEdgeCircleCenter(EntData&, Pt3D* center) override {
        *center = {9, 9, 0};
        return true;
    }
    // Empty until a test fills it, so the list can be changed between rebuilds without a new fake.
    // It holds plain pointers, and the entities must outlive the rebuild.
    std::vector<EntData*> ChildList(EntData&) override { return children; }
    bool IsPrimitiveSolid(const EntData&) override { return true; }
    std::vector<EntData*> children;
};

TEST_F(SnapCacheTest, HigherKindsReadThroughTheirSources) {
    FakeSources fake;
    snap_SetCacheSources(&fake);
    const Pt3D p0(1, 1, 0), p1(2, 2, 0);

    EntData text;
    text.SetType(ENT_TEXT);
    text.AssignPts(&p0, 1);
    SCData::RebuildSnapCache(&text);
    // The five outline points bound four sides, so there are four midpoints, such as (2, 0)
    // between (0, 0) and (4, 0). The repeated corner is not offered twice as an endpoint.
    ExpectPoints(PointsOf(text, SNAP_MIDPOINT), {{2, 0, 0}, {4, 1, 0}, {2, 2, 0}, {0, 1, 0}});
    ExpectPoints(PointsOf(text, SNAP_ENDPOINT), {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}});

    EntData mark;
    // The entity has no points of its own here; the centre and the arm ends come from the source.
    mark.SetType(ENT_DIMENSION);
    SCData::RebuildSnapCache(&mark);
    EXPECT_EQ(KindsOf(mark), (std::vector<SnapKind>{SNAP_CENTER, SNAP_ENDPOINT}));
    ExpectPoints(PointsOf(mark, SNAP_CENTER), {{5, 5, 0}});

    LineClass edge(&p0, &p1);
    // Line subtype 2 takes its centre from the source and its ends from its own points.
    edge.SetSubType(2);
    SCData::RebuildSnapCache(&edge);
    EXPECT_EQ(KindsOf(edge), (std::vector<SnapKind>{SNAP_CENTER, SNAP_ENDPOINT}));
    ExpectPoints(PointsOf(edge, SNAP_ENDPOINT), {p0, p1});

    // A solid rebuilds its children first, then offers its own points.
    LineClass child(&p0, &p1);
    // The child has no cache yet and is not rebuilt directly, so the endpoints found on it at the
    // end can only come from the rebuild of the solid.
    fake.children = {&child};
    EntData solid;
    solid.SetType(ENT_SOLID);
    solid.AssignPts(&p1, 1);
    SCData::RebuildSnapCache(&solid);
    ExpectPoints(PointsOf(solid, SNAP_KEY_POINT), {p1});
    ExpectPoints(PointsOf(child, SNAP_ENDPOINT), {p0, p1});
}

TEST_F(SnapCacheTest, AGroupRebuildsItsHiddenMembers) {
    const Pt3D p0(0, 0, 0), p1(6, 0, 0), g0(3, 3, 0);
    auto* member = new LineClass(&p0, &p1);
    // The member is hidden in state 2 and reached through its group link. The same state makes the
    // model-list rebuild skip an entity, as a later test shows.
    member->Flags().hiddenState = 2;
    auto* group = new EntData();
    group->SetType(ENT_GROUP);
    group->AssignPts(&g0, 1);
    model_.Append(member);
    model_.Append(group);
    link_Add(member, group, LINK_GROUP, 0, 1);
    // Makes sure that the cache found later was built through the group.
    ASSERT_EQ(snap_CacheOf(*member), nullptr);

    // Points not shown: the group keeps what it had (nothing), the member is rebuilt.
    SCData::RebuildSnapCache(group);
    EXPECT_EQ(snap_CacheOf(*group), nullptr);
    ExpectPoints(PointsOf(*member, SNAP_ENDPOINT), {p0, p1});

    // The lowest bit of displayOptions makes the group offer its own points; the other bits are
    // kept.
    group->Flags().displayOptions |= 1;
    SCData::RebuildSnapCache(group);
    ExpectPoints(PointsOf(*group, SNAP_KEY_POINT), {g0});

    // A hidden entity other than a group member keeps its cache.
    member->Flags().hiddenState = 5;
    const SnapPointCache* before = member->SnapCache();
    SCData::RebuildSnapCache(member);
    // The rebuild attaches a different block even though the points are unchanged, so a pointer
    // taken before a rebuild must not be used after it.
    ASSERT_NE(member->SnapCache(), nullptr);
    EXPECT_NE(member->SnapCache(), before);  // a copy, with the same points
    ExpectPoints(PointsOf(*member, SNAP_ENDPOINT), {p0, p1});
}

// The drawn entities are the model list's (the view list holds saved views only).
TEST_F(SnapCacheTest, TheModelListRebuildSkipsHiddenAndDeletedEntities) {
    const Pt3D a(0, 0, 0), b(1, 0, 0);
    // The three lines have the same geometry and differ only in their flags, so a missing cache
    // can be traced to the flag.
    LineClass live(&a, &b), hidden(&a, &b), deleted(&a, &b);
    hidden.Flags().hiddenState = 2;
    deleted.Flags().deleteState = ENT_DELETED;
    EntListClass drawn;
    for (EntData* e :
         {static_cast<EntData*>(&live), static_cast<EntData*>(&hidden), static_cast<EntData*>(&deleted)})
        drawn.Append(e);
    EntListClass* saved = ModelList;
    // The rebuild walks the global list, so the test's own list is swapped in for the call and the
    // old one restored before the checks.
    ModelList = &drawn;
    SCData::RebuildAllSnapCaches();
    ModelList = saved;
    EXPECT_NE(snap_CacheOf(live), nullptr);
    EXPECT_EQ(snap_CacheOf(hidden), nullptr);
    EXPECT_EQ(snap_CacheOf(deleted), nullptr);
    // The list holds addresses of objects on the stack, so it is emptied before it and the lines
    // are destroyed.
    drawn.Clear(0);
}

TEST_F(SnapCacheTest, EntityEndAndKeyPointsJoinTheRecentPoints) {
    const std::vector<Pt3D> pts = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}};
    LineClass line(pts.data(), 3);
    line.SetSubType(1);
    state.AddEntityPointsToRecent(&line);  // builds the cache on demand
    // The cache of this subtype also holds midpoints, but just the three vertices are taken over.
    ASSERT_EQ(state.recentCount, 3);
    ExpectPoints({state.recentPoints.begin(), state.recentPoints.begin() + 3}, pts);
    state.AddEntityPointsToRecent(&line);  // equal points are not added again
    EXPECT_EQ(state.recentCount, 3);

    for (int i = 0; i < 12; ++i)
        state.AddRecentPoint(Pt3D(100 + i, 0, 0));
    // Three vertices and twelve new points make 15 for ten slots. The five oldest go: the three
    // vertices and the points at x = 100 and 101, which leaves 102 to 111.
    EXPECT_EQ(state.recentCount, SNAP_RECENT_SLOTS);
    EXPECT_DOUBLE_EQ(state.recentPoints[0].x, 102);  // the oldest went first
    EXPECT_DOUBLE_EQ(state.recentPoints[SNAP_RECENT_SLOTS - 1].x, 111);
}

TEST_F(SnapCacheTest, AFreshCacheIsEmptyAndAttached) {
    const Pt3D a(0, 0, 0), b(1, 0, 0);
    LineClass line(&a, &b);
    // With 0 as second argument, a line without a cache gets one built and filled.
    SnapCacheBlock* built = SCData::GetSnapCache(&line, 0);
    ASSERT_NE(built, nullptr);
    EXPECT_GT(built->EntryCount(), 0);
    // With 1 the line gets an empty block in place of the filled one, for the caller to fill. The
    // pointer in built is not used from here on.
    SnapCacheBlock* fresh = SCData::GetSnapCache(&line, 1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->EntryCount(), 0);
    EXPECT_EQ(snap_CacheOf(line), fresh);
    // Freeing also clears the line's own pointer, so a later lookup finds no cache instead of a
    // released block.
    SCData::FreeSnapCache(&line);
    EXPECT_EQ(line.SnapCache(), nullptr);
}

}  // namespace
}  // namespace torvex::test
