// The primitive solids: validity, volume and topology counts for every kind, refusal
// of sizes that cannot be built, and a stable face order. The kinds whose
// construction cannot make an invalid body are not checked when made: sweeps of
// their sizes show them valid and outward, and the outlines that could cross
// themselves are still checked.
#include "platform/kernel/features/primitives.h"

#include <gtest/gtest.h>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "platform/kernel/bodies/model_range.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

using test::isValid;
using test::volumeOf;
constexpr double pi = std::numbers::pi;

// A frame turned away from the world axes, so that orientation bugs show.
Frame tilted(Point3 origin) {
    // The two directions are the frame's x and y axes. Their dot product is -1 + 1 + 0 = 0, so
    // they are perpendicular though not of unit length, and their cross product gives (1, -1, 2)
    // as the third axis.
    return {origin, {1.0, 1.0, 0.0}, {-1.0, 1.0, 1.0}};
}

// One row of the table below. The build is held as a function so that it runs inside the loop,
// under the trace that names the row, and not while the table is being filled.
struct PrimitiveCase {
    const char* name;
    std::function<OpResult()> make;
    double volume;
    int faces, edges, vertices;
};

TEST(Primitives, VolumesAndTopology) {
    // A drafted side leans out by this much per unit of height, so the 2 by 2 square swept by 1
    // has the section (2 + 2 z t)^2 at height z. Integrated from 0 to 1 that is 4 + 4t + 4/3 t^2,
    // about 4.747 for 10 degrees.
    const double t10 = std::tan(10.0 * pi / 180.0);
    // Volumes are worked out by hand from the sizes. The counts leave out the seams of closed
    // surfaces: a sphere or torus has one face and no edge, and a cylinder has its two rims as
    // edges with one vertex on each.
    const PrimitiveCase cases[] = {
        {"sphere",
         [] {
             return makeSphere({1, 2, 3}, 2.0);
         },
         4.0 / 3.0 * pi * 8.0, 1, 0, 0},
        {"block",
         [] {
             // A negative size is accepted for a block and gives a positive volume, |2 * -3 * 4| =
             // 24. The rhombic prism below does the same with a height of -1.
             return makeBlock(tilted({1, 1, 1}), 2.0, -3.0, 4.0);
         },
         24.0, 6, 12, 8},
        {"cylinder",
         [] {
             return makeCylinderCone({0, 0, 0}, {0, 0, 2}, 1.0, 1.0, 1.0, {1, 0, 0});
         },
         2 * pi, 3, 2, 2},
        {"elliptic cylinder",
         [] {
             // The axis runs from (1, 0, 0) to (1, 1, 1), so the height is sqrt(2). The fifth
             // argument is the top radius measured along the first radius; being equal to it, 2.0,
             // it means no taper.
             return makeCylinderCone({1, 0, 0}, {1, 1, 1}, 2.0, 1.0, 2.0, {0, 0, 1});
         },
         2 * pi * std::sqrt(2.0), 3, 2, 2},
        {"cone",
         [] {
             return makeCylinderCone({0, 0, 0}, {0, 0, 3}, 1.0, 1.0, 0.0, {1, 0, 0});
         },
         pi, 2, 1, 1},
        {"frustum",
         [] {
             // A frustum has the volume pi h (R^2 + R r + r^2) / 3, here pi * 3 * (4 + 2 + 1) / 3
             // = 7 pi.
             return makeCylinderCone({0, 0, 0}, {0, 3, 0}, 2.0, 2.0, 1.0, {1, 0, 0});
         },
         7 * pi, 3, 2, 2},
        {"elliptic cone",
         [] {
             return makeCylinderCone({0, 0, 0}, {0, 0, 3}, 2.0, 1.0, 0.0, {1, 0, 0});
         },
         2 * pi, 2, 1, 1},
        {"hexagonal prism",
         [] {
             // A regular hexagon of radius 1 has the area 3 sqrt(3) / 2, doubled by the height of
             // 2. Six sides give 6 + 2 faces, 3 * 6 edges and 2 * 6 vertices.
             return makePrism(tilted({0, 0, 0}), 2.0, 1.0, 1.0, 6);
         },
         3 * std::sqrt(3.0), 8, 18, 12},
        {"rhombic prism", [] { return makePrism(Frame{}, -1.0, 2.0, 0.5, 4); }, 2.0, 6, 12, 8},
        {"pyramid",
         [] {
             // The base with corners at radius 1 is a square of area 2, so a height of 3 gives 2 *
             // 3 / 3 = 2. A top of zero means an apex: no top face, and one vertex in place of
             // four.
             return makePyramid(tilted({0, 0, 0}), 3.0, 1.0, 1.0, 0.0, 4);
         },
         2.0, 5, 8, 5},
        {"pyramid frustum", [] { return makePyramid(Frame{}, 3.0, 2.0, 2.0, 1.0, 4); }, 14.0, 6, 12, 8},
        {"torus",
         [] {
             return makeTorus(tilted({0, 0, 5}), 3.0, 1.0);
         },
         6 * pi * pi, 1, 0, 0},
        // The tube radius is a size: its sign does not matter.
        {"torus of a negative tube radius", [] { return makeTorus(Frame{}, 3.0, -1.0); }, 6 * pi * pi, 1, 0,
         0},
        {"ellipsoid",
         [] {
             return makeEllipsoid(tilted({0, 0, 0}), 3.0, 2.0, 1.0);
         },
         8 * pi, 1, 0, 0},
        {"slab",
         [] {
             // The outline repeats its first point at the end. That closing point must not become
             // a side of no length: the solid still has four sides, hence 6 faces. The sweep
             // points down, against the winding, and the volume is still positive.
             return makeSlab({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}, {0, 0, -3}, 0.0);
         },
         12.0, 6, 12, 8},
        {"drafted slab",
         [] {
             return makeSlab({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {0, 0, 1}, 10.0);
         },
         4.0 + 4.0 * t10 + 4.0 / 3.0 * t10 * t10, 6, 12, 8},
    };
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const OpResult r = c.make();
        // The body is dereferenced below, so a failed build has to end the test here. The trace
        // then names the row that failed.
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        EXPECT_EQ(r.body->kind(), BodyKind::solid);
        EXPECT_TRUE(isValid(*r.body));
        // The tolerance is relative, one part in a thousand, because the volumes in the table
        // range from 2 to about 59.
        EXPECT_NEAR(volumeOf(*r.body), c.volume, 1e-3 * c.volume);
        EXPECT_EQ(r.body->faceCount(), c.faces);
        EXPECT_EQ(r.body->edgeCount(), c.edges);
        EXPECT_EQ(r.body->vertexCount(), c.vertices);
        // A new body carries no ids yet.
        for (Id id : r.body->faceIds())
            EXPECT_EQ(id, kNoId);
    }
}

TEST(Primitives, PolyhedraHavePlanarFaces) {
    // The bodies cover an apex, a tapered top, a plain prism and a drafted outline with an inward
    // corner. These are the shapes whose sides could come out as ruled or spline surfaces that
    // look flat but are not stored as planes.
    const OpResult bodies[] = {
        makePyramid(tilted({0, 0, 0}), 3.0, 1.0, 0.5, 0.0, 5),
        makePyramid(Frame{}, 3.0, 2.0, 1.0, 1.0, 6),
        makePrism(tilted({0, 0, 0}), 1.0, 1.0, 1.0, 5),
        makeSlab({{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}}, {0, 0, 2}, 5.0),
    };
    for (const OpResult& r : bodies) {
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        EXPECT_TRUE(isValid(*r.body));
        for (int f = 0; f < r.body->faceCount(); ++f)
            EXPECT_EQ(BRepAdaptor_Surface(faceAt(*r.body, f)).GetType(), GeomAbs_Plane) << f;
    }
}

// This outline is clockwise seen from the sweep's tip, the reverse of the drafted slab above. The
// sign of the draft is thus tied to growing or shrinking and not to the winding: the section is (2
// - 2 z t)^2 and the volume about 3.336.
TEST(Primitives, NegativeDraftShrinksTheSlab) {
    const double t = std::tan(10.0 * pi / 180.0);
    const OpResult r = makeSlab({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, {0, 0, 1}, -10.0);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_NEAR(volumeOf(*r.body), 4.0 - 4.0 * t + 4.0 / 3.0 * t * t, 1e-6);
}

// Every row must be turned down in the same way, with no body and some message. The wording is
// left free, so a message can be changed without touching this test.
TEST(Primitives, RefusedSizesGiveAMessage) {
    const std::function<OpResult()> cases[] = {
        [] {
            return makeSphere({0, 0, 0}, 0.0);
        },
        [] {
            return makeSphere({0, 0, 0}, -1.0);
        },
        [] {
            // NaN makes ordered comparisons false, so a check written as "too large" lets it
            // through. The coordinate has to be tested for being finite, or for lying inside the
            // range.
            return makeSphere({0, 0, NAN}, 1.0);
        },
        [] { return makeBlock(Frame{}, 1.0, 0.0, 1.0); },
        [] {
            // The x and y directions are parallel, so they span no plane and no third axis can be
            // derived from them.
            return makeBlock(Frame{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1.0, 1.0, 1.0);
        },
        [] {
            // Both ends of the axis are the same point, which leaves no direction and no height.
            return makeCylinderCone({1, 1, 1}, {1, 1, 1}, 1.0, 1.0, 1.0, {1, 0, 0});
        },
        [] {
            // A top radius of zero is a cone's apex and is allowed, as the table above shows, but
            // a negative one is refused.
            return makeCylinderCone({0, 0, 0}, {0, 0, 1}, 1.0, 1.0, -1.0, {1, 0, 0});
        },
        [] { return makePrism(Frame{}, 1.0, 1.0, 1.0, 2); },
        [] { return makePyramid(Frame{}, 0.0, 1.0, 1.0, 0.0, 5); },
        // Centres and sizes beyond the model's range.
        [] {
            return makeSphere({0, 2 * kModelRange, 0}, 1.0);
        },
        [] {
            return makeSphere({0, 0, 0}, 2 * kModelRange);
        },
        [] {
            return makeBlock(Frame{{-2 * kModelRange, 0, 0}}, 1.0, 1.0, 1.0);
        },
        [] { return makeBlock(Frame{}, 1.0, 2 * kModelRange, 1.0); },
        [] {
            // Each end has to be in range as well as the radii; here the radii are fine and the
            // far end is what fails.
            return makeCylinderCone({0, 0, 0}, {0, 0, 2 * kModelRange}, 1.0, 1.0, 1.0, {1, 0, 0});
        },
        [] { return makePyramid(Frame{}, 1.0, 1.0, 1.0, 1e300, 5); },
        [] {
            // The square of 1e154 is 1e308, close to the largest double, so a range check that
            // squares coordinates works near overflow here.
            return makeTorus(Frame{{0, 0, 1e154}}, 2.0, 1.0);
        },
        [] {
            return makeSlab({{0, 0, 0}, {1, 0, 0}, {1, 2 * kModelRange, 0}}, {0, 0, 1}, 0.0);
        },
        [] {
            return makeSlab({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 0, 2 * kModelRange}, 0.0);
        },
        // More sides than a prism or pyramid may have: refused before any face is made.
        [] { return makePrism(Frame{}, 1.0, 1.0, 1.0, kMaxPolygonSides + 1); },
        [] { return makePyramid(Frame{}, 1.0, 1.0, 1.0, 0.0, kMaxPolygonSides + 1); },
        [] { return makePyramid(Frame{}, 1.0, 1.0, 1.0, 0.5, 30000); },
        [] { return makeTorus(Frame{}, 1.0, 1.0); },
        [] { return makeTorus(Frame{}, 1.0, 2.0); },
        [] { return makeTorus(Frame{}, 1.0, -1.0); },
        [] { return makeTorus(Frame{}, -3.0, 1.0); },
        [] { return makeEllipsoid(Frame{}, 1.0, 0.0, 1.0); },
        [] {
            return makeSlab({{0, 0, 0}, {1, 0, 0}}, {0, 0, 1}, 0.0);
        },
        [] {
            // Three points are enough in number, but these lie on one line and enclose no area, so
            // the outline has no plane of its own.
            return makeSlab({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 0, 1}, 0.0);
        },
        [] {
            // The sweep lies in the plane of the outline, so the solid would have no thickness.
            return makeSlab({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {1, 0, 0}, 0.0);
        },
        [] {
            // A side can lean by less than a right angle from the sweep. At 95 degrees the tangent
            // is negative, so using it unchecked would turn growth into shrinkage.
            return makeSlab({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 0, 1}, 95.0);
        },
    };
    // The rows have no names, so the trace gives the position in the table, counted from zero.
    int i = 0;
    for (const auto& make : cases) {
        SCOPED_TRACE(i++);
        const OpResult r = make();
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.body, nullptr);
        EXPECT_FALSE(r.outcome.message.empty());
    }
}

// The most sides a prism may have still build: one face a side, a bottom and a top.
TEST(Primitives, APrismOfTheMostSidesBuilds) {
    // This is the other side of the limit tested above, where one side more is refused. Together
    // the two pin the limit exactly.
    const OpResult r = makePrism(Frame{}, 1.0, 1.0, 1.0, kMaxPolygonSides);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_EQ(r.body->faceCount(), kMaxPolygonSides + 2);
}

// Ids are given by position, so two builds of the same sizes must list their parts alike. Seven
// sides with unequal radii keep the face centres apart, so a swapped pair would show as a distance
// far above 1e-12.
TEST(Primitives, SameInputSameOrder) {
    for (int round = 0; round < 2; ++round) {
        const OpResult a = makePyramid(tilted({1, 2, 3}), 2.0, 1.5, 0.7, 0.4, 7);
        const OpResult b = makePyramid(tilted({1, 2, 3}), 2.0, 1.5, 0.7, 0.4, 7);
        ASSERT_TRUE(a.ok() && b.ok());
        const auto ca = test::faceCentres(*a.body);
        const auto cb = test::faceCentres(*b.body);
        ASSERT_EQ(ca.size(), cb.size());
        for (size_t i = 0; i < ca.size(); ++i)
            EXPECT_TRUE(test::near(ca[i], cb[i], 1e-12)) << i;
        for (int e = 0; e < a.body->edgeCount(); ++e)
            EXPECT_TRUE(test::near(test::edgeCentre(*a.body, e), test::edgeCentre(*b.body, e), 1e-12));
    }
}

// The solid the polygons of a pyramid make when sewn, as pyramids were once made:
// the bottom, one face per side and the top, each a planar polygon.
BodyPtr sewnPyramid(const std::vector<gp_Pnt>& bottom, const std::vector<gp_Pnt>& top) {
    // Closing the polygon adds the edge from the last point back to the first, so callers do not
    // repeat a point. The flag asks for a planar face only.
    auto face = [](const std::vector<gp_Pnt>& pts) {
        BRepBuilderAPI_MakePolygon poly;
        for (const gp_Pnt& p : pts)
            poly.Add(p);
        poly.Close();
        return BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face();
    };
    // The faces are built apart and share no edges yet. Sewing joins edges that coincide within
    // this tolerance, and the order of the Add calls (bottom, sides, top) is the order under
    // comparison, so it must stay.
    BRepBuilderAPI_Sewing sewing(1e-7);
    sewing.Add(face(bottom));
    const size_t n = bottom.size();
    for (size_t i = 0; i < n; ++i) {
        // The last side wraps round to the first corner: with four corners, side 3 runs from
        // corner 3 to corner 0.
        const size_t j = (i + 1) % n;
        // A single top point means an apex, and the side is a triangle. Otherwise it is a
        // quadrilateral whose top corners are taken in reverse so that its outline runs round
        // without crossing.
        sewing.Add(top.size() == 1 ? face({bottom[i], bottom[j], top[0]})
                                   : face({bottom[i], bottom[j], top[j], top[i]}));
    }
    if (top.size() > 1)
        sewing.Add(face(top));
    sewing.Perform();
    // The explorer is used to reach the shell because sewing may return it inside another shape.
    // The first shell is taken, which relies on the polygons closing into one.
    TopExp_Explorer shells(sewing.SewedShape(), TopAbs_SHELL);
    return makeBody(BRepBuilderAPI_MakeSolid(TopoDS::Shell(shells.Current())).Shape());
}

// Corner k lies at the angle 2 pi k / sides on the ellipse, starting on the x axis and running
// counter-clockwise. Four sides with radii 2 and 1 give (2, 0), (0, 1), (-2, 0) and (0, -1).
std::vector<gp_Pnt> ring(int sides, double rx, double ry, double z) {
    std::vector<gp_Pnt> pts;
    for (int k = 0; k < sides; ++k) {
        const double a = 2.0 * pi * k / sides;
        pts.emplace_back(rx * std::cos(a), ry * std::sin(a), z);
    }
    return pts;
}

TEST(Primitives, PyramidsListTheirFacesEdgesAndVerticesAsTheSewnPolygonsDid) {
    // Ids are given by position: the faces, edges and vertices keep the places they
    // had when pyramids were sewn from their polygons.
    struct Case {
        int sides;
        double rx, ry, top;
    };
    for (const Case& c : {Case{4, 2.0, 2.0, 0.0}, Case{5, 1.5, 1.0, 0.0}, Case{6, 2.0, 1.0, 1.0},
                          Case{3, 1.0, 1.0, 0.5}, Case{8, 1.0, 2.0, 1.7}}) {
        SCOPED_TRACE(c.sides);
        // The height of 2 is centred on the frame's origin, which is why the sewn twin has its
        // bottom at z = -1 and its top or apex at z = 1.
        const OpResult made = makePyramid(Frame{}, 2.0, c.rx, c.ry, c.top, c.sides);
        ASSERT_TRUE(made.ok()) << made.outcome.message;
        // The top size is given along the first radius, and the second shrinks in proportion. For
        // radii 2 and 1 with a top of 1, k is 0.5 and the top ring has radii 1 and 0.5. Zero
        // divided by the radius is exactly zero, so the comparison with 0.0 is sound.
        const double k = c.top / c.rx;
        const BodyPtr sewn =
            sewnPyramid(ring(c.sides, c.rx, c.ry, -1.0), k == 0.0 ? std::vector<gp_Pnt>{gp_Pnt(0, 0, 1)}
                                                                  : ring(c.sides, c.rx * k, c.ry * k, 1.0));
        const Body& body = *made.body;
        // Equal counts are required first, since the loops below use one body's indices on the
        // other.
        ASSERT_EQ(body.faceCount(), sewn->faceCount());
        ASSERT_EQ(body.edgeCount(), sewn->edgeCount());
        ASSERT_EQ(body.vertexCount(), sewn->vertexCount());
        for (int f = 0; f < body.faceCount(); ++f)
            EXPECT_TRUE(test::near(test::faceCentre(body, f), test::faceCentre(*sewn, f), 1e-9))
                << "face " << f;
        for (int e = 0; e < body.edgeCount(); ++e)
            EXPECT_TRUE(test::near(test::edgeCentre(body, e), test::edgeCentre(*sewn, e), 1e-9))
                << "edge " << e;
        for (int v = 0; v < body.vertexCount(); ++v)
            EXPECT_TRUE(test::near(body.vertexPoint(v), sewn->vertexPoint(v), 1e-9)) << "vertex " << v;
    }
}

TEST(Primitives, SolidsMadeWithoutACheckAreValidAndOutward) {
    // Every size sweep of the kinds made without the analyzer: each solid is
    // valid, its volume positive (outward) and as its sizes say.
    int made = 0;
    for (int sides = 3; sides <= 9; ++sides) {
        // The tops cover an apex, a narrowing frustum, and two cases on either side of the first
        // radius of 1.2: 1.0 just narrows and 1.6 widens.
        for (double top : {0.0, 0.3, 1.0, 1.6}) {
            for (const Frame& frame : {Frame{}, tilted({1, -2, 3})}) {
                SCOPED_TRACE(std::to_string(sides) + " sides, top " + std::to_string(top));
                const double rx = 1.2, ry = 0.7, h = 2.5;
                const OpResult r = makePyramid(frame, h, rx, ry, top, sides);
                ASSERT_TRUE(r.ok()) << r.outcome.message;
                EXPECT_TRUE(isValid(*r.body));
                // The frustum of a polygon of area A scaled by k: h A (1 + k + k^2) / 3.
                const double area = 0.5 * sides * rx * ry * std::sin(2 * pi / sides);
                // For four sides and a top of 0.3, the area is 0.5 * 4 * 1.2 * 0.7 = 1.68 and k =
                // 0.25, so the volume is 2.5 * 1.68 * 1.3125 / 3 = 1.8375. A solid turned inside
                // out would give a negative volume and fail the comparison.
                const double k = top / rx;
                EXPECT_NEAR(volumeOf(*r.body), h * area * (1 + k + k * k) / 3.0, 1e-6);
                ++made;
            }
        }
    }
    // These rows are a straight elliptic cylinder, a cone to an apex and two frustums, with either
    // radius the larger. The axis from (1, 2, 3) to (2, 2, 5) has the length sqrt(5), and k = 1
    // reduces the formula to pi rx ry h.
    for (const auto& [rx, ry, top] : {std::tuple{2.0, 1.0, 2.0}, std::tuple{1.0, 3.0, 0.0},
                                      std::tuple{2.0, 0.5, 1.0}, std::tuple{0.5, 2.0, 0.25}}) {
        SCOPED_TRACE(std::to_string(rx) + " x " + std::to_string(ry));
        const OpResult r = makeCylinderCone({1, 2, 3}, {2, 2, 5}, rx, ry, top, {0, 1, 0});
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        EXPECT_TRUE(isValid(*r.body));
        const double k = top / rx;
        EXPECT_NEAR(volumeOf(*r.body), pi * rx * ry * std::sqrt(5.0) * (1 + k + k * k) / 3.0, 1e-4);
        ++made;
    }
    for (const auto& [rx, ry, rz] :
         {std::tuple{3.0, 2.0, 1.0}, std::tuple{1.0, 1.0, 4.0}, std::tuple{0.5, 2.0, 2.0}}) {
        const OpResult r = makeEllipsoid(tilted({0, 1, 0}), rx, ry, rz);
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        EXPECT_TRUE(isValid(*r.body));
        // The tolerance scales with the product of the radii, which comes to about 2.4e-4 of the
        // volume.
        EXPECT_NEAR(volumeOf(*r.body), 4.0 / 3.0 * pi * rx * ry * rz, 1e-3 * rx * ry * rz);
        ++made;
    }
    struct SlabCase {
        const char* name;
        std::vector<Point3> outline;
        Point3 sweep;
        double draft, volume;
    };
    const double t5 = std::tan(5.0 * pi / 180.0);
    // The ell is a 3 by 1 bar with a 1 by 2 bar on it, area 5. Its inward corner makes it concave,
    // so winding cannot be judged from one corner alone.
    const std::vector<Point3> ell{{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
    const std::vector<Point3> reversedEll(ell.rbegin(), ell.rend());
    // A slanted sweep counts only by its part along the normal: (1, 1, -2) gives the ell 5 * 2 =
    // 10, as the straight sweep does. The triangle has area 18 and is swept by 5, giving 90. Both
    // windings and both sweep directions must come out with positive volume.
    const SlabCase slabs[] = {
        {"square along", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {0, 0, 1}, 0.0, 4.0},
        {"square against", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {0, 0, -1}, 0.0, 4.0},
        {"clockwise square", {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, {0, 0, 1}, 0.0, 4.0},
        {"ell", ell, {0, 0, 2}, 0.0, 10.0},
        {"reversed ell, slanted", reversedEll, {1, 1, -2}, 0.0, 10.0},
        {"triangle on its side", {{0, 0, 0}, {6, 0, 0}, {0, 0, 6}}, {0, 5, 0}, 0.0, 90.0},
        {"drafted square",
         {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}},
         {0, 0, 1},
         5.0,
         4.0 + 4.0 * t5 + 4.0 / 3.0 * t5 * t5},
        {"shrinking clockwise square",
         {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}},
         {0, 0, 1},
         -5.0,
         4.0 - 4.0 * t5 + 4.0 / 3.0 * t5 * t5},
    };
    for (const SlabCase& c : slabs) {
        SCOPED_TRACE(c.name);
        const OpResult r = makeSlab(c.outline, c.sweep, c.draft);
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        EXPECT_TRUE(isValid(*r.body));
        EXPECT_NEAR(volumeOf(*r.body), c.volume, 1e-6 * c.volume);
        ++made;
    }
    // The sweeps make 7 * 4 * 2 = 56 pyramids, 4 cylinders and cones, 3 ellipsoids and 8 slabs, 71
    // in all. The bound catches a sweep that has gone empty: without the pyramids only 15 would be
    // left.
    EXPECT_GT(made, 60);
}

TEST(Primitives, AnOutlineThatCrossesItselfIsStillChecked) {
    // A bow tie, and an outline whose corner touches a side it does not end:
    // neither prism is valid, and both are refused with the analyzer's answer.
    const std::vector<Point3> outlines[] = {
        {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}},
        {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 0, 0}, {0, 2, 0}},
    };
    // In the first outline the sides from (0, 0) to (2, 2) and from (2, 0) to (0, 2) cross at (1,
    // 1). In the second the corner (2, 0) lies on the side from (0, 0) to (4, 0).
    for (const auto& outline : outlines) {
        const OpResult r = makeSlab(outline, {0, 0, 1}, 0.0);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.body, nullptr);
        EXPECT_FALSE(r.outcome.message.empty());
    }
}

}  // namespace
}  // namespace tvk

namespace tvk {
namespace {

// The layout of a shape as a text: every sub-shape in the order its owner lists it,
// with its orientation and (numbered at first sight) which shape it shares; faces with
// their surface kind and parameter bounds, edges with their curve kind, range and
// whether they are degenerate, vertices with their point. Two shapes of one text
// list the same faces, edges and vertices in the same places.
void describe(const TopoDS_Shape& shape, TopTools_IndexedMapOfShape& seen, std::string& out) {
    // Both tables are indexed by OpenCASCADE's enumerations, so their entries must stay in the
    // order of TopAbs_ShapeEnum and TopAbs_Orientation.
    static const char* const kinds[] = {"compound", "compsolid", "solid", "shell",
                                        "face",     "wire",      "edge",  "vertex"};
    static const char* const orientations[] = {"+", "-", "i", "e"};
    char text[200];
    // Location and orientation are stripped from the key, so an edge used forward by one face and
    // reversed by the next gets one number. This has to be asked before Add, which enters the
    // shape and from then on returns the same index.
    const bool first = !seen.Contains(shape.Located(TopLoc_Location()).Oriented(TopAbs_FORWARD));
    const int index = seen.Add(shape.Located(TopLoc_Location()).Oriented(TopAbs_FORWARD));
    std::snprintf(text, sizeof text, "%s%s#%d", orientations[shape.Orientation()], kinds[shape.ShapeType()],
                  index);
    out += text;
    // A shape met again is written as its sign, kind and number alone. The text thus records the
    // sharing, and a shared edge is not spelled out twice.
    if (!first) {
        out += ";";
        return;
    }
    if (shape.ShapeType() == TopAbs_FACE) {
        const TopoDS_Face& face = TopoDS::Face(shape);
        double u0, u1, v0, v1;
        BRepTools::UVBounds(face, u0, u1, v0, v1);
        std::snprintf(text, sizeof text, " %s [%.9f %.9f %.9f %.9f]",
                      BRep_Tool::Surface(face)->DynamicType()->Name(), u0, u1, v0, v1);
        out += text;
    } else if (shape.ShapeType() == TopAbs_EDGE) {
        const TopoDS_Edge& edge = TopoDS::Edge(shape);
        double t0 = 0, t1 = 0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, t0, t1);
        // A degenerate edge, such as the pole of a sphere, has no 3D curve, and the handle is then
        // null. The range is read separately so that such an edge still reports its own.
        BRep_Tool::Range(edge, t0, t1);
        std::snprintf(text, sizeof text, " %s [%.9f %.9f]%s",
                      curve.IsNull() ? "none" : curve->DynamicType()->Name(), t0, t1,
                      BRep_Tool::Degenerated(edge) ? " degenerate" : "");
        out += text;
    } else if (shape.ShapeType() == TopAbs_VERTEX) {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(shape));
        // Adding 0.0 turns a negative zero into a positive one. A tiny negative value still prints
        // as -0.000000000, which layout() cleans up afterwards.
        std::snprintf(text, sizeof text, " (%.9f %.9f %.9f)", p.X() + 0.0, p.Y() + 0.0, p.Z() + 0.0);
        out += text;
    }
    out += " {";
    // The two false flags keep the parent's orientation and location from being folded into the
    // children, so each one is written as its owner stores it. The recursion ends at shapes with
    // no children.
    for (TopoDS_Iterator it(shape, Standard_False, Standard_False); it.More(); it.Next())
        describe(it.Value(), seen, out);
    out += "};";
}

std::string layout(const TopoDS_Shape& shape) {
    // The map starts empty for every text, so numbering depends on the order of first sight alone
    // and the texts of two separate shapes can be compared.
    TopTools_IndexedMapOfShape seen;
    std::string out;
    describe(shape, seen, out);
    // "-0.000000000" and "0.000000000" are the same place.
    for (std::size_t at = out.find("-0.000000000"); at != std::string::npos;
         at = out.find("-0.000000000", at))
        out.erase(at, 1);
    return out;
}

double areaOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props);
    // For surface properties the mass, at unit density, is the area.
    return props.Mass();
}

TEST(Primitives, TurnedSolidsAreLaidOutAsOpenCascadesMakersLayThemOut) {
    // Ids are given by position, so the sphere, torus, cylinder and cone list their
    // faces, edges and vertices where the one-axis makers put them, with the same
    // surfaces, ranges and orientations, and are as valid, as large and as outward.
    const gp_Ax2 tiltedAx(gp_Pnt(1, -2, 3), gp_Dir(1, -1, 2), gp_Dir(1, 1, 0));
    // This is the direction from (1, 2, 3) to (2, 2, 5), the two ends used by the cylinder and
    // cone rows below.
    const gp_Dir axis(1, 0, 2);
    gp_Vec x(0, 1, 0);
    // The reference direction is made perpendicular to the axis by taking away its part along it.
    // Here the dot product is 0, so (0, 1, 0) stays as it is.
    x -= gp_Vec(axis) * x.Dot(gp_Vec(axis));
    const gp_Ax2 coneAx(gp_Pnt(1, 2, 3), axis, gp_Dir(x));
    // The distance between the axis ends, sqrt(1 + 0 + 4). The makers need it as the height
    // because a gp_Dir is normalised and keeps no length.
    const double slant = std::sqrt(5.0);
    const struct {
        const char* what;
        std::function<OpResult()> ours;
        std::function<TopoDS_Shape()> maker;
    } cases[] = {
        {"sphere",
         [] {
             return makeSphere({1, 2, 3}, 2.5);
         },
         [] { return BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 2.5).Shape(); }},
        {"small sphere",
         [] {
             return makeSphere({0, 0, 0}, 1e-3);
         },
         [] { return BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 0), 1e-3).Shape(); }},
        {"torus",
         [] {
             return makeTorus(tilted({1, -2, 3}), 3.0, 0.75);
         },
         [&] { return BRepPrimAPI_MakeTorus(tiltedAx, 3.0, 0.75).Shape(); }},
        {"thin torus", [] { return makeTorus(Frame{}, 10.0, 0.01); },
         [] { return BRepPrimAPI_MakeTorus(gp_Ax2(), 10.0, 0.01).Shape(); }},
        {"cylinder",
         [] {
             // Equal first and second radii make the section a circle, which is what the one-axis
             // makers can build; an elliptic case has no counterpart here.
             return makeCylinderCone({1, 2, 3}, {2, 2, 5}, 1.5, 1.5, 1.5, {0, 1, 0});
         },
         [&] { return BRepPrimAPI_MakeCylinder(coneAx, 1.5, slant).Shape(); }},
        {"cone to a point",
         [] {
             return makeCylinderCone({1, 2, 3}, {2, 2, 5}, 1.5, 1.5, 0.0, {0, 1, 0});
         },
         [&] { return BRepPrimAPI_MakeCone(coneAx, 1.5, 0.0, slant).Shape(); }},
        {"narrowing cone",
         [] {
             return makeCylinderCone({1, 2, 3}, {2, 2, 5}, 1.5, 1.5, 0.5, {0, 1, 0});
         },
         [&] { return BRepPrimAPI_MakeCone(coneAx, 1.5, 0.5, slant).Shape(); }},
        {"widening cone",
         [] {
             return makeCylinderCone({1, 2, 3}, {2, 2, 5}, 0.5, 0.5, 3.0, {0, 1, 0});
         },
         [&] { return BRepPrimAPI_MakeCone(coneAx, 0.5, 3.0, slant).Shape(); }},
        {"upright cylinder",
         [] {
             return makeCylinderCone({0, 0, 0}, {0, 0, 4}, 2.0, 2.0, 2.0, {1, 0, 0});
         },
         [] { return BRepPrimAPI_MakeCylinder(gp_Ax2(), 2.0, 4.0).Shape(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const OpResult made = c.ours();
        ASSERT_TRUE(made.ok()) << made.outcome.message;
        const TopoDS_Shape reference = c.maker();
        const TopoDS_Shape& ours = shapeOf(*made.body);
        // The strictest check of the test: it fails on a changed order, orientation, sharing,
        // surface or curve kind, or on a range that differs in nine decimals. The checks after it
        // measure the solid itself.
        EXPECT_EQ(layout(ours), layout(reference));
        EXPECT_TRUE(isValid(*made.body));
        GProp_GProps props;
        BRepGProp::VolumeProperties(reference, props, 1e-9);
        EXPECT_NEAR(volumeOf(*made.body), props.Mass(), 1e-7 * props.Mass());
        EXPECT_NEAR(areaOf(ours), areaOf(reference), 1e-7 * areaOf(reference));
        // The reference is wrapped as a body so that both sides are counted and numbered by the
        // same code, which the comparison by index below depends on.
        const BodyPtr theirs = makeBody(reference);
        ASSERT_EQ(made.body->faceCount(), theirs->faceCount());
        ASSERT_EQ(made.body->edgeCount(), theirs->edgeCount());
        ASSERT_EQ(made.body->vertexCount(), theirs->vertexCount());
        for (int e = 0; e < theirs->edgeCount(); ++e)
            EXPECT_TRUE(test::near(test::edgeCentre(*made.body, e), test::edgeCentre(*theirs, e), 1e-9))
                << "edge " << e;
        for (int v = 0; v < theirs->vertexCount(); ++v)
            EXPECT_TRUE(test::near(made.body->vertexPoint(v), theirs->vertexPoint(v), 1e-9))
                << "vertex " << v;
    }
}

}  // namespace
}  // namespace tvk
