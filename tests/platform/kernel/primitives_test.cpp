// The primitive solids: validity, volume and topology counts for every kind, refusal
// of sizes that cannot be built, and a stable face order.
#include "platform/kernel/primitives.h"

#include <gtest/gtest.h>
#include <BRepAdaptor_Surface.hxx>

#include <cmath>
#include <functional>
#include <numbers>

#include "platform/kernel/model_range.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

using test::isValid;
using test::volumeOf;
constexpr double pi = std::numbers::pi;

// A frame turned away from the world axes, so that orientation bugs show.
Frame tilted(Point3 origin) {
    // The axes are perpendicular but not of unit length. The expected volumes are those of the
    // plain sizes, so the axes may only serve as directions; scaling by their lengths would change
    // the volume.
    return {origin, {1.0, 1.0, 0.0}, {-1.0, 1.0, 1.0}};
}

// The counts are those of the body's own topology, in which seams and poles do not appear: a full
// sphere or torus has one face and no edges or vertices.
struct PrimitiveCase {
    const char* name;
    std::function<OpResult()> make;
    double volume;
    int faces, edges, vertices;
};

TEST(Primitives, VolumesAndTopology) {
    // The drafted slab's square has side 2 + 2zt at height z, with t the tangent of the draft
    // angle. Squared and summed from z = 0 to 1 this gives 4 + 4t + 4/3 t², about 4.747 for 10
    // degrees.
    const double t10 = std::tan(10.0 * pi / 180.0);
    const PrimitiveCase cases[] = {
        {"sphere",
         [] {
             return makeSphere({1, 2, 3}, 2.0);
         },
         4.0 / 3.0 * pi * 8.0, 1, 0, 0},
        {"block",
         [] {
             // One size is negative, yet the expected volume is 2 * 3 * 4 = 24: the sign must
             // neither turn the solid inside out nor get it refused.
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
             // The axis runs from (1, 0, 0) to (1, 1, 1), a length of the square root of 2, over
             // an ellipse of area pi * 2 * 1.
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
             // A frustum holds pi * h / 3 * (R² + Rr + r²), here pi * (4 + 2 + 1).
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
             // The radius reaches to the corners: a hexagon of radius 1 has area 1.5 times the
             // square root of 3, and the height of 2 doubles it.
             return makePrism(tilted({0, 0, 0}), 2.0, 1.0, 1.0, 6);
         },
         3 * std::sqrt(3.0), 8, 18, 12},
        {"rhombic prism", [] { return makePrism(Frame{}, -1.0, 2.0, 0.5, 4); }, 2.0, 6, 12, 8},
        {"pyramid",
         [] {
             // A square of corner radius 1 has area 2, so the volume is 2 * 3 / 3 = 2.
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
             // The outline repeats its first point at the end and must still give four sides; a
             // side of zero length would raise the face count above 6.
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
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        EXPECT_EQ(r.body->kind(), BodyKind::solid);
        EXPECT_TRUE(isValid(*r.body));
        // The tolerance is relative, a thousandth of the volume, so large and small solids are
        // judged alike.
        EXPECT_NEAR(volumeOf(*r.body), c.volume, 1e-3 * c.volume);
        EXPECT_EQ(r.body->faceCount(), c.faces);
        EXPECT_EQ(r.body->edgeCount(), c.edges);
        EXPECT_EQ(r.body->vertexCount(), c.vertices);
        // A new body carries no ids yet.
        for (Id id : r.body->faceIds())
            EXPECT_EQ(id, kNoId);
    }
}

// Sides that taper, from a pyramid or a draft, could also be built as ruled or spline surfaces.
// The shape alone would look the same, so the surface type itself is checked.
TEST(Primitives, PolyhedraHavePlanarFaces) {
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

TEST(Primitives, NegativeDraftShrinksTheSlab) {
    const double t = std::tan(10.0 * pi / 180.0);
    // The outline runs the other way round than in the drafted slab above. The result must still
    // shrink, to about 3.336, so the sign of the draft alone decides and not the direction of the
    // outline.
    const OpResult r = makeSlab({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, {0, 0, 1}, -10.0);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_NEAR(volumeOf(*r.body), 4.0 - 4.0 * t + 4.0 / 3.0 * t * t, 1e-6);
}

TEST(Primitives, RefusedSizesGiveAMessage) {
    const std::function<OpResult()> cases[] = {
        [] {
            return makeSphere({0, 0, 0}, 0.0);
        },
        [] {
            return makeSphere({0, 0, 0}, -1.0);
        },
        [] {
            // Comparisons with NaN are false, so a check written only as "too large" would let
            // this centre through.
            return makeSphere({0, 0, NAN}, 1.0);
        },
        [] { return makeBlock(Frame{}, 1.0, 0.0, 1.0); },
        [] {
            // Both axes point the same way and so do not span a plane.
            return makeBlock(Frame{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1.0, 1.0, 1.0);
        },
        [] {
            return makeCylinderCone({1, 1, 1}, {1, 1, 1}, 1.0, 1.0, 1.0, {1, 0, 0});
        },
        [] {
            // A second radius of 0 makes a cone and is allowed; below 0 it is refused.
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
            return makeCylinderCone({0, 0, 0}, {0, 0, 2 * kModelRange}, 1.0, 1.0, 1.0, {1, 0, 0});
        },
        [] { return makePyramid(Frame{}, 1.0, 1.0, 1.0, 1e300, 5); },
        [] {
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
            // Three points on one line enclose no area.
            return makeSlab({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 0, 1}, 0.0);
        },
        [] {
            // The slab's direction lies in the plane of its outline, so the solid would have no
            // thickness.
            return makeSlab({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {1, 0, 0}, 0.0);
        },
        [] {
            // A draft angle past 90 degrees has no meaning for a side wall.
            return makeSlab({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 0, 1}, 95.0);
        },
    };
    int i = 0;
    for (const auto& make : cases) {
        // The cases have no names, so the trace gives the index in the list to identify the one
        // that failed.
        SCOPED_TRACE(i++);
        const OpResult r = make();
        EXPECT_FALSE(r.ok());
        // A refusal must not hand out a partly built body beside its message.
        EXPECT_EQ(r.body, nullptr);
        EXPECT_FALSE(r.outcome.message.empty());
    }
}

// The most sides a prism may have still build: one face a side, a bottom and a top.
TEST(Primitives, APrismOfTheMostSidesBuilds) {
    const OpResult r = makePrism(Frame{}, 1.0, 1.0, 1.0, kMaxPolygonSides);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_EQ(r.body->faceCount(), kMaxPolygonSides + 2);
}

TEST(Primitives, SameInputSameOrder) {
    for (int round = 0; round < 2; ++round) {
        // Both bodies are built from scratch with seven sides and a cut-off top, and new bodies
        // have no ids yet, so faces and edges are compared by their centres in list order.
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

}  // namespace
}  // namespace tvk
