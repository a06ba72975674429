// Composite wires: groups (at most 199 edges, members put end to end, nested
// groups walked once, planar leftovers covered), sketch solids through their port,
// polygons of linked curves in chain order and of side wires united, and a
// bodiless surface built again from its sketch curves.
#include "modeling/acis/curves/composite.h"

#include <gtest/gtest.h>

#include <BRep_Tool.hxx>

#include <memory>
#include <vector>

#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "tests/acis/acis_feature_fakes.h"
#include "tests/acis/curve_edges_fixture.h"

namespace torvex::test {
namespace {

class Group : public EntData {
  public:
    Group() { SetType(ENT_GROUP); }
};

// Lines owned by the test, linked to a holder as its parents of one link type.
struct Lines {
    std::vector<std::unique_ptr<LineClass>> lines;

    LineClass* Add(const Pt3D& a, const Pt3D& b) {
        lines.push_back(std::make_unique<LineClass>(&a, &b));
        return lines.back().get();
    }
    // The closed square of side s about the origin's corner, as four lines.
    std::vector<LineClass*> Square(double s, const Pt3D& at = Pt3D()) {
        const Pt3D c[4] = {at, at + Pt3D(s, 0, 0), at + Pt3D(s, s, 0), at + Pt3D(0, s, 0)};
        std::vector<LineClass*> out;
        for (int i = 0; i < 4; ++i)
            out.push_back(Add(c[i], c[(i + 1) % 4]));
        return out;
    }
};

void LinkAll(const std::vector<LineClass*>& parents, EntData* holder, uint8_t type) {
    for (LineClass* line : parents)
        link_Add(line, holder, type, 0, LINK_STATE_NORMAL);
}

// The sketch's curves as a test gives them.
class FakeSketchPort : public SketchMemberPort {
  public:
    void GetMembers(EntData* sketch, kelList* out) override {
        ++asked;
        if (sketch == owner)
            for (EntData* member : members)
                out->Add(member);
    }
    EntData* owner = nullptr;
    std::vector<EntData*> members;
    int asked = 0;
};

// A polygon that supplies its sides as new curves.
class SidedPolygon : public FakePolygonEntity {
  public:
    SidedPolygon() : FakePolygonEntity({}, 3) {}
    bool PolygonSideCurves(std::vector<std::unique_ptr<EntData>>* out) const override {
        const Pt3D c[3] = {{0, 0, 0}, {2, 0, 0}, {1, 2, 0}};
        for (int i = 0; i < 3; ++i)
            out->push_back(std::make_unique<LineClass>(&c[i], &c[(i + 1) % 3]));
        return true;
    }
};

using Composite = CurveEdgesTest;

TEST_F(Composite, GroupsJoinTheirFirst199EdgesEndToEnd) {
    Lines lines;
    Group group;
    std::vector<LineClass*> chain;
    for (int i = 0; i < 250; ++i)
        chain.push_back(lines.Add(Pt3D(i, (i % 2) * 0.5, 0), Pt3D(i + 1, ((i + 1) % 2) * 0.5, 0)));
    // Linked from the far end backwards: the members are put end to end first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        link_Add(*it, &group, LINK_GROUP, 0, LINK_STATE_NORMAL);
    KernelObject edge;
    tvk::BodyPtr wire;
    ASSERT_EQ(GEI_MakeGroupWire(&group, 1, &edge, &wire), 1);
    ASSERT_TRUE(edge);
    ASSERT_TRUE(wire);
    EXPECT_EQ(wire->edgeCount(), GEI_MAX_COMPOSITE_EDGES);
    // Without the flag only the first member's edge comes out.
    ASSERT_EQ(GEI_MakeGroupWire(&group, 0, &edge, &wire), 1);
    EXPECT_TRUE(edge);
    EXPECT_EQ(wire, nullptr);
    // The edge dispatcher answers a group with that edge.
    KernelObject made;
    ASSERT_EQ(GEI_MakeCurveBody(&group, &made), 1);
    EXPECT_EQ(made.kind, tvk::TopoKind::edge);
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(Composite, NestedGroupsAreWalkedOnceAndPlanarLeftoversCovered) {
    Lines lines;
    Group outer, inner;
    // A square with a smaller square inside: two loops that do not join into one wire.
    LinkAll(lines.Square(4), &outer, LINK_GROUP);
    LinkAll(lines.Square(1, Pt3D(1, 1, 0)), &inner, LINK_GROUP);
    link_Add(&inner, &outer, LINK_GROUP, 0, LINK_STATE_NORMAL);
    link_Add(&outer, &inner, LINK_GROUP, 0, LINK_STATE_NORMAL);  // each group inside the other
    KernelObject edge;
    tvk::BodyPtr body;
    ASSERT_EQ(GEI_MakeGroupWire(&outer, 1, &edge, &body), 1);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->faceCount(), 1);  // the outer square's face with the inner one as its hole
    EXPECT_EQ(body->edgeCount(), 8);
    EXPECT_EQ(Reports(), 0u);

    // Lines that neither join nor lie in one plane: the join's failure, shown once.
    Group skew;
    LinkAll({lines.Add(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), lines.Add(Pt3D(5, 5, 5), Pt3D(5, 6, 7))}, &skew,
            LINK_GROUP);
    EXPECT_EQ(GEI_MakeGroupWire(&skew, 1, &edge, &body), 0);
    EXPECT_FALSE(edge);
    EXPECT_EQ(body, nullptr);
    EXPECT_EQ(Reports(), 1u);

    // A group of one polyline takes that polyline's wire; an empty group has none, and
    // each build of it reports the kernel's refusal once.
    const Pt3D bend[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}};
    LineClass polyline(bend, 4);
    Group one, empty;
    link_Add(&polyline, &one, LINK_GROUP, 0, LINK_STATE_NORMAL);
    ASSERT_EQ(GEI_MakeGroupWire(&one, 1, &edge, &body), 1);
    EXPECT_EQ(body->edgeCount(), 3);
    EXPECT_EQ(GEI_MakeGroupWire(&empty, 1, &edge, &body), 0);
    tvk::BodyPtr wire;
    EXPECT_EQ(Reports(), 2u);
    EXPECT_EQ(GEI_MakeCurveWire(&empty, &wire), 0);
    EXPECT_EQ(Reports(), 3u);
}

TEST_F(Composite, SketchSolidsTakeTheirCurvesFromTheSketchPort) {
    FakeBodyEntity sketch(ENT_SOLID);
    sketch.SetSubType(SOLID_SKETCH);
    tvk::BodyPtr wire;
    // No sketch subsystem: no members, no wire.
    EXPECT_EQ(GEI_MakeCurveWire(&sketch, &wire), 0);
    Lines lines;
    FakeSketchPort port;
    port.owner = &sketch;
    for (LineClass* line : lines.Square(2))
        port.members.push_back(line);
    acis_SetSketchMemberPort(&port);
    ASSERT_EQ(GEI_MakeCurveWire(&sketch, &wire), 1);
    EXPECT_EQ(wire->edgeCount(), 4);
    EXPECT_EQ(port.asked, 1);
    // Other solids have no wire.
    FakeBodyEntity block(ENT_SOLID);
    EXPECT_EQ(GEI_MakeCurveWire(&block, &wire), 0);
    acis_SetSketchMemberPort(nullptr);
    EXPECT_EQ(GEI_MakeCurveWire(&sketch, &wire), 0);
}

TEST_F(Composite, PolygonsOfCurvesJoinInChainOrder) {
    Lines lines;
    const std::vector<LineClass*> square = lines.Square(3);
    LineClass* apart = lines.Add(Pt3D(10, 10, 0), Pt3D(11, 10, 0));
    FakePolygonEntity polygon({}, GEI_POLYGON_OF_CURVES);
    // Out of order, with a curve that connects to nothing and one that is deleted.
    LineClass* gone = lines.Add(Pt3D(0, 0, 0), Pt3D(-1, -1, 0));
    gone->Flags().SetDeleteState(2);
    LinkAll({square[2], apart, square[0], gone, square[3], square[1]}, &polygon, LINK_POLYGON);
    tvk::BodyPtr wire;
    ASSERT_EQ(GEI_MakePolygonWire(&polygon, LINK_POLYGON, &wire), 1);
    ASSERT_EQ(wire->edgeCount(), 4);
    EXPECT_TRUE(BRep_Tool::IsClosed(tvk::shapeOf(*wire)));
    ASSERT_EQ(GEI_MakeCurveWire(&polygon, &wire), 1);
    EXPECT_EQ(wire->edgeCount(), 4);

    // A polygon of points has no linked curves: its corners as a closed polyline.
    FakePolygonEntity points({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 0, 0}}, 0);
    EXPECT_EQ(GEI_MakePolygonWire(&points, LINK_POLYGON, &wire), 0);
    ASSERT_EQ(GEI_MakeCurveWire(&points, &wire), 1);
    EXPECT_EQ(wire->edgeCount(), 3);

    // Sides a polygon supplies itself are its members, united into one wire.
    SidedPolygon sided;
    PolygonMembers members;
    int16_t flag = 7;
    EXPECT_EQ(GEI_GetPolygonMembers(&sided, LINK_POLYGON, &flag, &members), 3);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(members.made.size(), 3u);
    ASSERT_EQ(GEI_MakePolygonWire(&sided, LINK_POLYGON, &wire), 1);
    EXPECT_EQ(wire->edgeCount(), 3);

    // Any other polygon: its parents of the link type, at most 50, united.
    FakePolygonEntity linked({}, 0);
    Lines many;
    for (int i = 0; i < 60; ++i)
        link_Add(many.Add(Pt3D(i, 0, 0), Pt3D(i, 1, 0)), &linked, LINK_POLYGON, 0, LINK_STATE_NORMAL);
    EXPECT_EQ(GEI_GetPolygonMembers(&linked, LINK_POLYGON, &flag, &members), GEI_MAX_POLYGON_MEMBERS);
    ASSERT_EQ(GEI_MakePolygonWire(&linked, LINK_POLYGON, &wire), 1);
    EXPECT_EQ(wire->edgeCount(), GEI_MAX_POLYGON_MEMBERS);
    EXPECT_EQ(Reports(), 0u);
}

// The temporary surfaces made while a surface is built again, counted.
int gLiveTemporaries = 0;
class CountedSurface : public FakeBodyEntity {
  public:
    CountedSurface() : FakeBodyEntity(ENT_ASURF) { ++gLiveTemporaries; }
    ~CountedSurface() override { --gLiveTemporaries; }
};

TEST_F(Composite, BodilessSurfacesAreBuiltAgainFromTheirSketchCurves) {
    const AcisEntityMaker previous = acis_SetEntityMaker(
        AcisEntityKind::surface, [] { return static_cast<EntData*>(new CountedSurface()); });
    FakeBodyEntity surface(ENT_ASURF);
    KernelObject edge = KernelObject::OfEdge(tvk::geom::makeSegment({0, 0, 0}, {1, 0, 0}).body, 0);
    tvk::BodyPtr body;
    // No sketch curves: nothing, and no temporary left.
    EXPECT_EQ(GEI_RebuildSurfaceWire(&surface, 1, &edge, &body), 0);
    EXPECT_FALSE(edge);
    EXPECT_EQ(body, nullptr);
    EXPECT_EQ(gLiveTemporaries, 0);

    Lines lines;
    LinkAll(lines.Square(2), &surface, LINK_SKETCH);
    ASSERT_EQ(GEI_RebuildSurfaceWire(&surface, 1, &edge, &body), 1);
    EXPECT_EQ(gLiveTemporaries, 0);
    ASSERT_TRUE(body);
    const KernelObject kept = GEI_GetBody(&surface);
    ASSERT_TRUE(kept.IsBody());
    EXPECT_EQ(kept.body->faceCount(), 1);
    // The caller's body goes; the surface's stays.
    body.reset();
    EXPECT_EQ(GEI_GetBody(&surface).body->faceCount(), 1);
    // The wire dispatcher hands out a copy of a surface's own sheet.
    tvk::BodyPtr wire;
    ASSERT_EQ(GEI_MakeCurveWire(&surface, &wire), 1);
    EXPECT_EQ(wire->faceCount(), 1);
    EXPECT_EQ(wire->faceIds(), GEI_GetBody(&surface).body->faceIds());
    acis_SetEntityMaker(AcisEntityKind::surface, previous);
}

}  // namespace
}  // namespace torvex::test
