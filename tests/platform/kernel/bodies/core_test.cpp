// The session, the exception guard (faults inside OpenCASCADE included), colours,
// and the body's view of topology: seam and degenerate edges hidden, adjacency,
// lookups by id and by point.
#include "platform/kernel/bodies/core.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Builder.hxx>
#include <Standard_DomainError.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>
#include <gp_Trsf.hxx>

#include <csignal>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/kernel/bodies/attr.h"
#include "platform/kernel/bodies/body_attrs.h"
#include "platform/kernel/bodies/body_ids.h"
#include "platform/kernel/features/primitives.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

TEST(Session, StartsOnceAndStops) {
    EXPECT_TRUE(startSession({1e-5, 1e-9}));
    EXPECT_TRUE(startSession({1e-3, 1e-3}));  // already running: the first tolerances stay
    EXPECT_DOUBLE_EQ(sessionTolerances().linear, 1e-5);
    EXPECT_FALSE(stopSession());
    EXPECT_FALSE(sessionStarted());
    EXPECT_FALSE(stopSession());
}

TEST(Guard, EveryExceptionBecomesAnOutcome) {
    const Outcome occt = guarded("cut", []() -> Outcome { throw Standard_DomainError("bad face"); });
    EXPECT_EQ(occt.code, Code::kernelError);
    EXPECT_NE(occt.message.find("cut"), std::string::npos);
    EXPECT_NE(occt.message.find("bad face"), std::string::npos);
    const Outcome std = guarded("cut", []() -> Outcome { throw std::runtime_error("oops"); });
    EXPECT_EQ(std.code, Code::kernelError);
    EXPECT_NE(std.message.find("oops"), std::string::npos);
    const Outcome other = guarded("cut", []() -> Outcome { throw 7; });
    EXPECT_FALSE(other.ok());
    EXPECT_TRUE(guarded("cut", [] { return Outcome::success(); }).ok());
}

// A read through a null shape inside OpenCASCADE, as a body of a damaged
// document makes the kernel do.
Outcome readThroughANullFace() {
    const TopoDS_Face none;
    TopLoc_Location location;
    (void)BRep_Tool::Surface(none, location);
    return Outcome::success();
}

TEST(Guard, AFaultInsideTheKernelBecomesAnOutcome) {
    const Outcome o = guarded("loft", &readThroughANullFace);
    EXPECT_EQ(o.code, Code::kernelError);
    EXPECT_EQ(o.message.rfind("loft: ", 0), 0u) << o.message;
    EXPECT_NE(o.message.find("invalid memory access"), std::string::npos) << o.message;
    // With the operation's error number, the fault reads as that operation's failure.
    const Outcome numbered = guarded("loft", Fault::loft, &readThroughANullFace);
    EXPECT_EQ(numbered.code, Code::kernelError);
    EXPECT_EQ(numbered.fault, Fault::loft);
    // Nested guards: the inner one answers, the outer goes on.
    const Outcome outer = guarded("outer", [] {
        const Outcome inner = guarded("inner", &readThroughANullFace);
        EXPECT_FALSE(inner.ok());
        return Outcome::success();
    });
    EXPECT_TRUE(outer.ok());
    // The kernel works on afterwards.
    EXPECT_TRUE(makeBlock(Frame{}, 1, 1, 1).ok());
}

// The phase of the death test below, for its fault handler to exit with.
volatile sig_atomic_t gFaultPhase = 0;

// A fault outside any guarded call reaches the handler that was in place
// before the kernel layer's first guarded call (the program's crash report, a
// sanitizer's report), while one inside a guarded call still becomes an
// outcome. The child is a fresh process, so that its handler comes first.
TEST(GuardDeathTest, FaultsOutsideTheGuardReachTheHandlerInstalledBefore) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            struct sigaction own {};
            own.sa_handler = [](int) { ::_exit(40 + gFaultPhase); };
            ::sigaction(SIGSEGV, &own, nullptr);
            gFaultPhase = 1;
            if (guarded("probe", &readThroughANullFace).ok())
                ::_exit(3);
            gFaultPhase = 2;
            (void)readThroughANullFace();
            ::_exit(4);
        },
        ::testing::ExitedWithCode(42), "");
}

TEST(Colors, KernelAndProgramColours) {
    EXPECT_EQ(toRgb8({1.0, 0.5, 0.0}), (Rgb8{255, 127, 0}));
    EXPECT_EQ(toRgb8({2.0, -1.0, NAN}), (Rgb8{255, 0, 0}));
    EXPECT_EQ(toRgb8(fromRgb8({12, 200, 255})), (Rgb8{12, 200, 255}));
}

TEST(BodyTopology, SeamsAndPolesAreHidden) {
    const OpResult cylinder = makeCylinderCone({0, 0, 0}, {0, 0, 2}, 1, 1, 1, {1, 0, 0});
    ASSERT_TRUE(cylinder.ok());
    const Body& c = *cylinder.body;
    ASSERT_EQ(c.edgeCount(), 2);
    const int side = test::faceAtPoint(c, {0, 0, 1});  // the side's centre of mass is on the axis
    for (int e = 0; e < 2; ++e) {
        const std::vector<int> faces = c.edgeFaces(e);
        ASSERT_EQ(faces.size(), 2u);
        EXPECT_TRUE(faces[0] == side || faces[1] == side);
        // A circle starts and ends at its one vertex.
        const auto ends = c.edgeVertices(e);
        EXPECT_EQ(ends[0], ends[1]);
        EXPECT_GE(ends[0], 0);
    }
    EXPECT_EQ(c.faceEdges(side), (std::vector<int>{0, 1}));
    EXPECT_EQ(c.kind(), BodyKind::solid);
}

TEST(BodyTopology, LookupsByIdAndPoint) {
    IdCounter counter;
    const OpResult block = makeBlock(Frame{{0.5, 0.5, 0.5}}, 1, 1, 1);
    const BodyPtr b = replaceIds(nullptr, *block.body, false, counter);
    EXPECT_EQ(b->faceIds(), (std::vector<Id>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(b->edgeId(0), 7);
    // A corner has three edges.
    const std::vector<Id> atCorner = edgeIdsAtPoint(*b, {1, 1, 1});
    EXPECT_EQ(atCorner.size(), 3u);
    EXPECT_TRUE(edgeIdsAtPoint(*b, {1, 1, 1.001}).empty());
    // Loose lookups find a derived id's base and the reverse.
    const BodyPtr derived = applyIdsByPosition(*b, TopoKind::face, {1, 100002});
    EXPECT_EQ(derived->findFace(2, false), -1);
    EXPECT_EQ(derived->findFace(2, true), 1);
    EXPECT_EQ(derived->findFace(200002, true), 1);
    EXPECT_EQ(derived->faceId(6), kNoId);  // out of range
    // A body whose faces and edges carry no ids: neither "no id" nor an id without
    // a base finds one of them.
    for (const bool loose : {false, true}) {
        for (const Id id : {kNoId, Id{100000}, Id{10000000}}) {
            EXPECT_EQ(block.body->findFace(id, loose), -1) << id << " " << loose;
            EXPECT_EQ(block.body->findEdge(id, loose), -1) << id << " " << loose;
        }
    }
    EXPECT_EQ(subEntityIds(*clearIds(*b), TopoKind::face), std::vector<Id>{});
    // The body keeps its shape when its ids change.
    EXPECT_EQ(&derived->topology(), &b->topology());
}

TEST(BodyTopology, EdgeRecordsNameTheirFaces) {
    IdCounter counter;
    const OpResult cone = makeCylinderCone({0, 0, 0}, {0, 0, 1}, 1, 1, 0, {1, 0, 0});
    const BodyPtr b = replaceIds(nullptr, *cone.body, false, counter);
    ASSERT_EQ(b->edgeCount(), 1);
    const std::vector<EdgeRecordIds> records = edgeRecordIds(*b);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], (EdgeRecordIds{3, 1, 2}));
}

TEST(BodyAttributes, FacesInheritTheBodyColour) {
    const OpResult block = makeBlock(Frame{}, 1, 1, 1);
    const BodyPtr plain = block.body;
    EXPECT_FALSE(faceColor(*plain, 0));
    const BodyPtr blue = withBodyAttrs(*plain, {Color{0, 0, 1}, 0});
    const BodyPtr red = withFaceAttrs(*blue, 2, {Color{1, 0, 0}, 5});
    EXPECT_EQ(faceColor(*red, 0), (Color{0, 0, 1}));
    EXPECT_EQ(faceColor(*red, 2), (Color{1, 0, 0}));
    EXPECT_EQ(faceAttrs(*red, 2).flags, 5u);
    EXPECT_EQ(edgeColor(*red, 11), (Color{0, 0, 1}));
    EXPECT_EQ(withEdgeAttrs(*red, 12, {Color{}, 1})->attributes(), red->attributes());  // out of range
    EXPECT_FALSE(faceColor(*plain, 2));  // the input is unchanged
}

// A body of one edge is listed without the general indexing; wrapped in a compound,
// the same edge takes the general way. Both must list, join and find alike, and
// the maps made on demand must match the ones made eagerly.
TEST(BodyTopology, OneEdgeBodiesListAsTheGeneralIndexingDoes) {
    const gp_Circ circle(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(0, 0, 1)), 2.0);
    const TopoDS_Edge arc = BRepBuilderAPI_MakeEdge(circle, 0.3, 2.0).Edge();
    const TopoDS_Edge full = BRepBuilderAPI_MakeEdge(circle).Edge();
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(5, 0, -1));
    auto wireOf = [](const TopoDS_Edge& edge) {
        BRep_Builder builder;
        TopoDS_Wire wire;
        builder.MakeWire(wire);
        builder.Add(wire, edge);
        return wire;
    };
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        int vertices;
    };
    const Case cases[] = {
        {"open edge", arc, 2},
        {"closed edge", full, 1},
        {"reversed edge", arc.Reversed(), 2},
        {"open wire", wireOf(arc), 2},
        {"reversed wire", wireOf(arc).Reversed(), 2},
        {"wire of a reversed edge", wireOf(TopoDS::Edge(arc.Reversed())), 2},
        {"moved wire", wireOf(arc).Moved(TopLoc_Location(shift)), 2},
        {"closed wire", wireOf(full), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BRep_Builder builder;
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        builder.Add(compound, c.shape);
        const BodyPtr lone = makeBody(c.shape);
        const BodyPtr general = makeBody(compound);
        ASSERT_EQ(lone->kind(), BodyKind::wire);
        ASSERT_EQ(general->kind(), BodyKind::wire);
        ASSERT_EQ(lone->edgeCount(), 1);
        ASSERT_EQ(general->edgeCount(), 1);
        ASSERT_EQ(lone->vertexCount(), c.vertices);
        ASSERT_EQ(general->vertexCount(), c.vertices);
        EXPECT_EQ(lone->faceCount(), 0);
        EXPECT_TRUE(lone->edgeFaces(0).empty());
        EXPECT_EQ(lone->edgeVertices(0), general->edgeVertices(0));
        const Body::Topology& l = lone->topology();
        const Body::Topology& g = general->topology();
        EXPECT_TRUE(l.edges[0].IsEqual(g.edges[0]));
        for (int v = 0; v < c.vertices; ++v) {
            EXPECT_TRUE(l.vertices[v].IsEqual(g.vertices[v])) << v;
            EXPECT_EQ(lone->vertexEdges(v), general->vertexEdges(v)) << v;
            const Point3 p = lone->vertexPoint(v), q = general->vertexPoint(v);
            EXPECT_NEAR(p.x - q.x, 0, 1e-12);
            EXPECT_NEAR(p.y - q.y, 0, 1e-12);
            EXPECT_NEAR(p.z - q.z, 0, 1e-12);
            EXPECT_EQ(l.vertexPositionOf(g.vertices[v].Reversed()), v);
        }
        EXPECT_EQ(l.edgePositionOf(g.edges[0].Reversed()), 0);
        EXPECT_EQ(l.edgePositionOf(BRepBuilderAPI_MakeEdge(circle, 2.0, 3.0).Edge()), -1);
        EXPECT_EQ(l.facePositionOf(g.edges[0]), -1);
        ASSERT_EQ(l.allVertices().Extent(), g.allVertices().Extent());
        for (int i = 1; i <= g.allVertices().Extent(); ++i)
            EXPECT_TRUE(l.allVertices()(i).IsSame(g.allVertices()(i))) << i;
        EXPECT_EQ(l.allEdges().Extent(), 1);
        EXPECT_EQ(l.allFaces().Extent(), 0);
        EXPECT_EQ(l.edgePosition(), g.edgePosition());
        EXPECT_EQ(l.vertexPosition(), g.vertexPosition());
    }
}

// The body of a one-edge wire listed straight from the edge is the body the
// general indexing makes of the same wire: kind, lists, ends, maps, and the
// wire closed exactly when the edge starts and ends at one vertex; a null edge
// gives an empty wire and a degenerate one the general listing.
TEST(BodyTopology, OneEdgeWireBodiesListAsTheWireDoes) {
    const gp_Circ circle(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(0, 0, 1)), 2.0);
    const TopoDS_Edge arc = BRepBuilderAPI_MakeEdge(circle, 0.3, 2.0).Edge();
    const TopoDS_Edge full = BRepBuilderAPI_MakeEdge(circle).Edge();
    TopoDS_Edge degenerate = TopoDS::Edge(arc.EmptyCopied());
    BRep_Builder().Degenerated(degenerate, true);
    auto wireOf = [](const TopoDS_Edge& edge, bool closed) {
        BRep_Builder builder;
        TopoDS_Wire wire;
        builder.MakeWire(wire);
        builder.Add(wire, edge);
        wire.Closed(closed);
        return wire;
    };
    const struct {
        const char* name;
        TopoDS_Edge edge;
        bool closed;
    } cases[] = {
        {"open edge", arc, false},
        {"closed edge", full, true},
        {"reversed edge", TopoDS::Edge(arc.Reversed()), false},
        {"reversed closed edge", TopoDS::Edge(full.Reversed()), true},
        {"degenerate edge", degenerate, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BodyPtr direct = makeOneEdgeWireBody(c.edge);
        const BodyPtr general = makeBody(wireOf(c.edge, c.closed));
        ASSERT_NE(direct, nullptr);
        const TopoDS_Shape& shape = shapeOf(*direct);
        ASSERT_EQ(shape.ShapeType(), TopAbs_WIRE);
        EXPECT_EQ(shape.Closed(), c.closed);
        EXPECT_EQ(direct->kind(), general->kind());
        ASSERT_EQ(direct->edgeCount(), general->edgeCount());
        ASSERT_EQ(direct->vertexCount(), general->vertexCount());
        EXPECT_EQ(direct->faceCount(), 0);
        EXPECT_EQ(direct->edgeIds(), general->edgeIds());
        for (int e = 0; e < direct->edgeCount(); ++e) {
            EXPECT_TRUE(edgeAt(*direct, e).IsEqual(edgeAt(*general, e)));
            EXPECT_EQ(direct->edgeVertices(e), general->edgeVertices(e));
        }
        for (int v = 0; v < direct->vertexCount(); ++v) {
            EXPECT_TRUE(vertexAt(*direct, v).IsEqual(vertexAt(*general, v))) << v;
            EXPECT_EQ(direct->vertexEdges(v), general->vertexEdges(v)) << v;
        }
        const Body::Topology& d = direct->topology();
        const Body::Topology& g = general->topology();
        EXPECT_EQ(d.allEdges().Extent(), g.allEdges().Extent());
        EXPECT_EQ(d.allVertices().Extent(), g.allVertices().Extent());
        EXPECT_EQ(d.edgePosition(), g.edgePosition());
        EXPECT_EQ(d.vertexPosition(), g.vertexPosition());
    }
    const BodyPtr none = makeOneEdgeWireBody(TopoDS_Edge());
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->edgeCount(), 0);
    EXPECT_EQ(shapeOf(*none).ShapeType(), TopAbs_WIRE);
}

// A one-edge wire body makes its wire and lists when first asked: its kind and
// counts answer before, threads that ask at once all see one topology, and the
// bodies made from it with ids or attributes share that topology.
TEST(BodyTopology, AOneEdgeWireIsMadeWhenFirstAskedAndOnce) {
    const gp_Circ circle(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(0, 0, 1)), 2.0);
    const TopoDS_Edge arc = BRepBuilderAPI_MakeEdge(circle, 0.3, 2.0).Edge();
    const BodyPtr body = makeOneEdgeWireBody(arc);
    EXPECT_EQ(body->kind(), BodyKind::wire);
    EXPECT_EQ(body->edgeCount(), 1);
    EXPECT_EQ(body->faceCount(), 0);
    EXPECT_EQ(body->edgeIds(), std::vector<Id>{kNoId});
    EXPECT_EQ(body->edgeId(0), kNoId);
    std::vector<const Body::Topology*> seen(8, nullptr);
    std::vector<std::thread> askers;
    for (std::size_t i = 0; i < seen.size(); ++i)
        askers.emplace_back([&, i] { seen[i] = &body->topology(); });
    for (std::thread& t : askers)
        t.join();
    for (const Body::Topology* t : seen)
        EXPECT_EQ(t, seen.front());
    EXPECT_EQ(body->vertexCount(), 2);
    EXPECT_TRUE(edgeAt(*body, 0).IsEqual(arc));
    const BodyPtr other = makeOneEdgeWireBody(arc);
    const BodyPtr withId = other->withIds({}, {7});
    EXPECT_EQ(&withId->topology(), &other->topology());
    EXPECT_FALSE(other->topologyRef().expired());
    EXPECT_EQ(withId->edgeCount(), 1);
}

// Ids that are unique already leave the body as it is; repeated ones make a new body.
TEST(BodyTopology, UniqueIdsKeepTheBody) {
    const BodyPtr block = makeBlock(Frame{}, 1, 1, 1).body;
    const BodyPtr unique = block->withIds({1, 2, 3, 4, 5, 6}, {});
    EXPECT_EQ(uniquifyIds(*unique), unique);
    const BodyPtr repeated = block->withIds({1, 1, 3, 4, 5, 6}, {});
    const BodyPtr mended = uniquifyIds(*repeated);
    EXPECT_NE(mended, repeated);
    EXPECT_EQ(mended->faceId(0), 1);
    EXPECT_NE(mended->faceId(1), 1);
    EXPECT_EQ(repeated->faceId(1), 1);  // the input is unchanged
}

// Ids all in place already leave the body as it is, and take nothing from the
// counter; a missing one, or renumbering, makes a new body and the input stays.
TEST(BodyTopology, AssignedIdsKeepTheBody) {
    const BodyPtr block = makeBlock(Frame{}, 1, 1, 1).body;
    IdCounter counter;
    const BodyPtr labelled = assignIds(*block, false, counter);
    ASSERT_NE(labelled, block);
    const Id next = counter.peek();
    EXPECT_EQ(assignIds(*labelled, false, counter), labelled);
    EXPECT_EQ(counter.peek(), next);
    std::vector<Id> faces = labelled->faceIds();
    faces[2] = kNoId;
    const BodyPtr gap = labelled->withIds(faces, labelled->edgeIds());
    const BodyPtr filled = assignIds(*gap, false, counter);
    EXPECT_NE(filled, gap);
    EXPECT_NE(filled->faceId(2), kNoId);
    EXPECT_EQ(gap->faceId(2), kNoId);  // the input is unchanged
    const BodyPtr renumbered = assignIds(*labelled, true, counter);
    EXPECT_NE(renumbered, labelled);
    EXPECT_NE(renumbered->faceId(0), labelled->faceId(0));
}

TEST(BodyTopology, PointBodyCarriesTheId) {
    IdCounter counter;
    const BodyPtr empty = makeBody(TopoDS_Shape());
    const BodyPtr labelled = assignIds(*empty, false, counter);
    EXPECT_EQ(labelled->bodyId(), 1);
    EXPECT_EQ(assignIds(*labelled, false, counter)->bodyId(), 1);
    EXPECT_EQ(assignIds(*labelled, true, counter)->bodyId(), 2);
}

}  // namespace
}  // namespace tvk
