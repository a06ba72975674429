// Faceting and edge tessellation of bodies: every primitive facets into one record per face keyed by
// its persistent id, the facets enclose the body's volume with outward winding and no cracks, the
// same input always gives the same facets (also after a rebuild), and failures come back as outcomes.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "platform/kernel/bodies/body_ids.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/face_props.h"
#include "platform/kernel/bodies/ids.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/mesh/faceting.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace {

using namespace tvk;
using tvk::test::withFreshIds;
constexpr double kPi = std::numbers::pi;

// The name ends up in the test's own name, while make builds a new body on each call, so a test
// can build the same primitive twice and compare.
struct Primitive {
    std::string name;
    std::function<OpResult()> make;
};

// The functions run long after this one has returned, so those that use the tilted frame capture
// it by copy; a reference would dangle.
std::vector<Primitive> primitives() {
    // The two axes are perpendicular (-1 + 1 + 0 = 0) but have lengths of about 1.41 and 1.5, so
    // the builders also have to cope with axes that are not unit vectors.
    const Frame tilted{{1.0, -2.0, 0.5}, {1.0, 1.0, 0.0}, {-1.0, 1.0, 0.5}};
    return {
        {"block", [=] { return makeBlock(tilted, 2.0, 3.0, 1.5); }},
        {"sphere",
         [] {
             return makeSphere({0.5, 0.0, -1.0}, 1.25);
         }},
        {"cylinder",
         [] {
             return makeCylinderCone({0, 0, 0}, {0, 0, 3}, 1.0, 1.0, 1.0, {1, 0, 0});
         }},
        {"cone",
         [] {
             return makeCylinderCone({0, 0, 0}, {1, 1, 2}, 1.5, 1.5, 0.0, {1, 0, 0});
         }},
        {"elliptic frustum",
         [] {
             return makeCylinderCone({0, 0, 0}, {0, 0, 2}, 2.0, 1.0, 1.0, {1, 0, 0});
         }},
        {"prism", [=] { return makePrism(tilted, 2.0, 1.0, 1.0, 6); }},
        {"pyramid", [] { return makePyramid(Frame{}, 2.0, 1.5, 1.0, 0.0, 5); }},
        {"torus", [=] { return makeTorus(tilted, 2.0, 0.5); }},
        {"ellipsoid", [] { return makeEllipsoid(Frame{}, 2.0, 1.0, 0.75); }},
        {"slab",
         [] {
             // An L-shaped outline with an inward corner at (1, 1), so the two end faces are not
             // convex and a plain fan of triangles from an arbitrary corner would leave them.
             return makeSlab({{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}}, {0, 0, 1},
                             5.0);
         }},
    };
}

// The chord only counts while fine is set; without it the surface tolerance and the edge length
// limit leave the mesh as it is, as the coarse test below checks.
FacetParams fineParams(double chord) {
    FacetParams p;
    p.surfaceTolerance = chord;
    p.normalTolerance = 10.0;
    p.fine = true;
    return p;
}

// Volume enclosed by the facets (divergence theorem); positive only when the winding faces outwards.
double facetVolume(const FacetCollector& c) {
    // Each triangle adds the signed volume of the tetrahedron it spans with the origin. Corners
    // (1,0,0), (0,1,0), (0,0,1) in that order give 1/6, and swapping two of them gives -1/6. The
    // parts outside the body cancel, so the origin need not lie inside it.
    double v = 0.0;
    for (const FacetRecord& f : c.faces()) {
        const auto& P = f.points;
        for (size_t t = 0; t < f.triangles.size(); t += 3) {
            // Triangles hold point numbers and points is a flat x, y, z list, so point i starts at
            // 3 * i.
            const float* a = &P[3 * f.triangles[t]];
            const float* b = &P[3 * f.triangles[t + 1]];
            const float* d = &P[3 * f.triangles[t + 2]];
            // The factors are widened to double before they are multiplied; float products would
            // lose digits in the differences.
            v += (double(a[0]) * (double(b[1]) * d[2] - double(b[2]) * d[1]) -
                  double(a[1]) * (double(b[0]) * d[2] - double(b[2]) * d[0]) +
                  double(a[2]) * (double(b[0]) * d[1] - double(b[1]) * d[0])) /
                 6.0;
        }
    }
    return v;
}

// Counts directed edges of the welded mesh (points merged by position) that have no opposite twin:
// 0 for a closed mesh without cracks. Triangles that collapse under welding (at poles) are ignored.
int unmatchedEdges(const FacetCollector& c, double weld) {
    // Each face record has its own points, so neighbours repeat the points of a shared edge.
    // Numbering points by rounded position gives both copies one number, which is what lets edges
    // of different faces meet.
    std::map<std::tuple<long, long, long>, int> ids;
    auto key = [&](const float* p) {
        return std::make_tuple(std::lround(p[0] / weld), std::lround(p[1] / weld), std::lround(p[2] / weld));
    };
    std::map<std::pair<int, int>, int> directed;
    for (const FacetRecord& f : c.faces()) {
        for (size_t t = 0; t < f.triangles.size(); t += 3) {
            int v[3];
            for (int k = 0; k < 3; ++k) {
                // emplace leaves an existing entry alone, so a known position returns its old
                // number and a new one gets the next: 0, 1, 2 and so on.
                const auto [it, fresh] = ids.emplace(key(&f.points[3 * f.triangles[t + k]]), int(ids.size()));
                v[k] = it->second;
            }
            if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2])
                continue;
            for (int k = 0; k < 3; ++k)
                ++directed[{v[k], v[(k + 1) % 3]}];
        }
    }
    // A lone triangle counts 3. Two triangles 0,1,2 and 1,0,3 share a side in opposite directions
    // and count 4, their outer sides. Wound alike as 0,1,2 and 0,1,3, the shared side counts 2
    // more, so a flipped neighbour shows as well as a gap.
    int unmatched = 0;
    for (const auto& [e, n] : directed) {
        const auto twin = directed.find({e.second, e.first});
        unmatched += std::abs(n - (twin == directed.end() ? 0 : twin->second));
    }
    return unmatched;
}

// Facets the body at `chord` and checks what every consumer relies on: one record per face in face
// order keyed by its id, unit normals, indices in range, triangle centres within the chord height of
// their own face, the enclosed volume equal to the body's (outward winding) and no cracks.
void expectSoundFacets(const Body& body, double chord, FacetStats& stats, double maxEdge = 0.0,
                       FacetCollector* keep = nullptr) {
    FacetCollector local;
    // A caller that wants to look at the facets afterwards passes its own collector; otherwise
    // they are dropped on return.
    FacetCollector& facets = keep ? *keep : local;
    FacetParams params = fineParams(chord);
    // Zero stands for no length limit.
    params.maxEdgeLength = maxEdge;
    const Outcome o = facetBody(body, params, facets, &stats);
    // A failed ASSERT returns from this helper only, and the calling test runs on to its own
    // checks of stats.
    ASSERT_TRUE(o.ok()) << o.message;

    // The count is asserted, not just expected, because the loop below indexes the records by face
    // number.
    ASSERT_EQ(static_cast<int>(facets.faces().size()), body.faceCount());
    for (int f = 0; f < body.faceCount(); ++f) {
        const FacetRecord& r = facets.faces()[f];
        EXPECT_EQ(r.position, f);
        EXPECT_EQ(r.faceId, body.faceId(f));
        // This holds only for a body that has been given ids, so callers pass their bodies through
        // withFreshIds first.
        EXPECT_NE(r.faceId, kNoId);
        ASSERT_EQ(r.points.size(), r.normals.size());
        ASSERT_FALSE(r.triangles.empty());
        for (size_t i = 0; i < r.normals.size(); i += 3) {
            const double len = std::hypot(r.normals[i], r.normals[i + 1], r.normals[i + 2]);
            EXPECT_NEAR(len, 1.0, 1e-5);
        }
        // The range check comes before the later steps, which read points through these indices
        // without checking them again.
        for (int32_t i : r.triangles) {
            ASSERT_GE(i, 0);
            ASSERT_LT(size_t(i), r.points.size() / 3);
        }
    }
    // Callers pass the same stats to several runs, so these two lines also require that a run
    // replaces the old counts and does not add to them.
    EXPECT_EQ(stats.faces, body.faceCount());
    EXPECT_EQ(stats.triangles, facets.triangleCount());

    for (const FacetRecord& r : facets.faces()) {
        const size_t nt = r.triangles.size() / 3;
        // The step keeps the costly projections few. With 100 triangles it is 8 and 13 are probed;
        // with fewer than 24 it is 1 and each triangle is probed.
        for (size_t t = 0; t < nt; t += std::max<size_t>(1, nt / 12)) {
            Point3 c;
            for (int k = 0; k < 3; ++k) {
                const float* p = &r.points[3 * r.triangles[3 * t + k]];
                c.x += p[0] / 3.0;
                c.y += p[1] / 3.0;
                c.z += p[2] / 3.0;
            }
            ClosestPoint near;
            // The search is limited to the triangle's own face, so a facet that strays onto a
            // neighbouring face is not excused by being close to that one.
            ASSERT_TRUE(closestPointOnFaces(body, c, r.position, near).ok());
            EXPECT_LE(near.distance, 1.5 * chord) << "face " << r.position << " triangle " << t;
        }
    }

    double exact = 0.0;
    ASSERT_TRUE(volume(body, exact).ok());
    // The sign matters here: a mesh wound inwards throughout has a volume near -exact and misses
    // by twice the volume, although its edges all pair up.
    EXPECT_NEAR(facetVolume(facets), exact, 0.02 * exact);
    // This catches what the volume may miss: one small face turned over runs along its neighbours'
    // edges in the same direction and leaves them unmatched.
    EXPECT_EQ(unmatchedEdges(facets, 1e-5), 0) << "the facets have cracks or inward faces";
}

// The fixture has no state of its own; each test calls GetParam().make() and so works on bodies
// that no other test has faceted.
class FacetPrimitive : public ::testing::TestWithParam<Primitive> {};

TEST_P(FacetPrimitive, OneRecordPerFaceKeyedByIdEnclosingTheVolume) {
    const OpResult made = GetParam().make();
    ASSERT_TRUE(made.ok()) << made.outcome.message;
    FacetStats stats;
    // The temporary that withFreshIds returns lives until the end of this statement, so the body
    // outlasts the whole check.
    expectSoundFacets(*withFreshIds(made), 0.005, stats);
    EXPECT_EQ(stats.fallbackFaces, 0);
}

// The chord height holds on every curved face: with a wide normal tolerance the
// chord is what decides the mesh, and the triangles are probed densely at their
// centres and side midpoints (where a chord is furthest from the surface)
// against the face they belong to. A mesh made at twice the chord fails here.
TEST_P(FacetPrimitive, EveryTriangleIsWithinTheChordHeight) {
    const BodyPtr body = withFreshIds(GetParam().make());
    const double chord = 0.05;
    FacetParams params = fineParams(chord);
    params.normalTolerance = 80.0;
    FacetCollector facets;
    ASSERT_TRUE(facetBody(*body, params, facets).ok());
    // One maximum is kept over all faces and compared once at the end, so a failure reports the
    // worst distance, not thousands of separate ones.
    double worst = 0.0;
    for (const FacetRecord& r : facets.faces()) {
        // Every triangle, or an even spread of 250 of them on a large face.
        const size_t triangles = r.triangles.size() / 3;
        // The stride counts indices, hence the factor 3: 1000 triangles give 1000 / 250 = 4, a
        // stride of 12 and 250 probes. Below 500 triangles the quotient is at most 1 and none is
        // skipped.
        const size_t stride = 3 * std::max<size_t>(1, triangles / 250);
        for (size_t t = 0; t + 2 < r.triangles.size(); t += stride) {
            const float* p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = &r.points[3 * r.triangles[t + k]];
            // Weights that add up to 1 give a point of the triangle: three thirds are its centre,
            // and 0.5, 0.5, 0 is the middle of its first side.
            auto at = [&](double a, double b, double c) {
                return Point3{a * p[0][0] + b * p[1][0] + c * p[2][0],
                              a * p[0][1] + b * p[1][1] + c * p[2][1],
                              a * p[0][2] + b * p[1][2] + c * p[2][2]};
            };
            for (const Point3& probe :
                 {at(1 / 3.0, 1 / 3.0, 1 / 3.0), at(0.5, 0.5, 0), at(0, 0.5, 0.5), at(0.5, 0, 0.5)}) {
                ClosestPoint near;
                ASSERT_TRUE(closestPointOnFaces(*body, probe, r.position, near).ok());
                worst = std::max(worst, near.distance);
            }
        }
    }
    // The margin is 5 percent, so distances up to 0.0525 pass. The shared check above allows 1.5
    // times the chord, which makes this the stricter test.
    EXPECT_LE(worst, 1.05 * chord) << GetParam().name;
}

TEST_P(FacetPrimitive, SameFacetsAfterARebuildAndOnRepeat) {
    const BodyPtr first = withFreshIds(GetParam().make());
    const BodyPtr rebuilt = withFreshIds(GetParam().make());
    // The first run is the reference, b comes from a separately built body, and c from the first
    // body again after the coarse run.
    FacetCollector a, b, c;
    ASSERT_TRUE(facetBody(*first, fineParams(0.01), a).ok());
    ASSERT_TRUE(facetBody(*rebuilt, fineParams(0.01), b).ok());
    // A coarser run in between must not leave anything behind that changes the next run.
    FacetCollector coarse;
    ASSERT_TRUE(facetBody(*first, fineParams(0.2), coarse).ok());
    ASSERT_TRUE(facetBody(*first, fineParams(0.01), c).ok());
    for (const FacetCollector* other : {&b, &c}) {
        ASSERT_EQ(a.faces().size(), other->faces().size());
        for (size_t f = 0; f < a.faces().size(); ++f) {
            const FacetRecord& x = a.faces()[f];
            // Records are matched by id and not by index, so the rebuilt body must also have
            // received the same ids for the same faces.
            const FacetRecord* y = other->find(x.faceId);
            ASSERT_NE(y, nullptr) << "face id " << x.faceId;
            // The vectors are compared exactly, without a tolerance: repeatable here means equal
            // to the last bit, in the same order.
            EXPECT_EQ(x.points, y->points);
            EXPECT_EQ(x.normals, y->normals);
            EXPECT_EQ(x.triangles, y->triangles);
        }
    }
}

// The generator makes each primitive a test of its own. GoogleTest does not take spaces in test
// names, so "elliptic frustum" becomes "elliptic_frustum"; two primitives must not end up with the
// same name.
INSTANTIATE_TEST_SUITE_P(Primitives, FacetPrimitive, ::testing::ValuesIn(primitives()),
                         [](const auto& testInfo) {
                             std::string n = testInfo.param.name;
                             for (char& ch : n)
                                 if (ch == ' ')
                                     ch = '_';
                             return n;
                         });

TEST(Faceting, DrilledBodiesFacetSoundly) {
    // A plate drilled by a 3 x 3 grid: its two big faces carry nine holes each.
    const OpResult plate = makeBlock(Frame{{5, 5, 0.5}}, 10.0, 10.0, 1.0);
    ASSERT_TRUE(plate.ok());
    std::vector<OpResult> holes;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            holes.push_back(makeCylinderCone({2.0 + 3 * i, 2.0 + 3 * j, -1}, {2.0 + 3 * i, 2.0 + 3 * j, 2},
                                             0.8, 0.8, 0.8, {1, 0, 0}));
    // These are borrowed pointers; the results in holes own the bodies and have to stay alive
    // until the subtraction has run.
    std::vector<const Body*> tools;
    for (const OpResult& h : holes)
        tools.push_back(h.body.get());
    const OpResult drilled = booleanOp(BooleanKind::subtract, *plate.body, tools);
    ASSERT_TRUE(drilled.ok()) << drilled.outcome.message;
    FacetStats stats;
    expectSoundFacets(*withFreshIds(drilled), 0.01, stats);
    // The four sides and the two pierced faces are planar; the nine hole walls are not counted
    // here.
    EXPECT_EQ(stats.planarFaces, 6);
    EXPECT_EQ(stats.fallbackFaces, 0);

    // A shaft with a cross hole: the shaft's cylinder face has two holes bounded by intersection curves,
    // and meets the hole's cylinder face along them.
    const OpResult shaft = makeCylinderCone({0, 0, 0}, {0, 0, 10}, 2.0, 2.0, 2.0, {1, 0, 0});
    // The cross hole runs from x = -3 to 3 through a shaft of radius 2, so it comes out on both
    // sides and makes two openings.
    const OpResult cross = makeCylinderCone({-3, 0, 5}, {3, 0, 5}, 0.5, 0.5, 0.5, {0, 0, 1});
    const OpResult shaftDrilled = subtract(*shaft.body, *cross.body);
    ASSERT_TRUE(shaftDrilled.ok()) << shaftDrilled.outcome.message;
    expectSoundFacets(*withFreshIds(shaftDrilled), 0.005, stats);
    EXPECT_EQ(stats.fallbackFaces, 0);

    // A sphere cut by a block: a sphere face meshed by the general mesher next to planar faces.
    const OpResult ball = makeSphere({0, 0, 0}, 2.0);
    // The cutter reaches from z = 1 to 3 and is wider than the ball, so it takes off the whole cap
    // and leaves a single flat face at z = 1.
    const OpResult cutter = makeBlock(Frame{{0, 0, 2}}, 5.0, 5.0, 2.0);
    const OpResult capped = subtract(*ball.body, *cutter.body);
    ASSERT_TRUE(capped.ok()) << capped.outcome.message;
    expectSoundFacets(*withFreshIds(capped), 0.005, stats);
    EXPECT_EQ(stats.planarFaces, 1);
}

TEST(Faceting, MovedMirroredAndScaledBodiesFacetSoundly) {
    // Transformed shapes may carry their placement as a location, mirror the orientation of their
    // surfaces, or turn them into splines; the facets must follow in every case.
    const OpResult shaft = makeCylinderCone({0, 0, 0}, {0, 0, 4}, 1.0, 1.0, 1.0, {1, 0, 0});
    const OpResult cross = makeCylinderCone({-2, 0, 2}, {2, 0, 2}, 0.4, 0.4, 0.4, {0, 0, 1});
    const OpResult drilled = subtract(*shaft.body, *cross.body);
    ASSERT_TRUE(drilled.ok());
    // The drilled shaft is reused for the rotation and the mirror, so both are tried on faces with
    // holes bounded by intersection curves.
    const OpResult moved = transformRigid(*drilled.body, rotation({1, 2, 3}, {1, 1, 0}, 33.0));
    const OpResult mirrored = mirrorBody(*drilled.body, {0.5, 0, 0}, {1, 0.2, 0});
    // Three different factors turn the sphere into an ellipsoid, which a spherical surface cannot
    // represent; equal factors would not test this.
    const OpResult scaled = scaleBody(*makeSphere({0, 0, 0}, 1.0).body, {0, 0, 0}, 2.0, 1.0, 0.5);
    for (const OpResult* r : {&moved, &mirrored, &scaled}) {
        ASSERT_TRUE(r->ok()) << r->outcome.message;
        FacetStats stats;
        expectSoundFacets(*withFreshIds(*r), 0.005, stats);
        EXPECT_EQ(stats.fallbackFaces, 0);
    }
}

// The longest triangle side of all faces.
double longestSide(const FacetCollector& c) {
    // Taking k + 1 modulo 3 closes the triangle, pairing corner 2 with corner 0. A side shared by
    // two triangles is measured twice, which does not change a maximum.
    double best = 0.0;
    for (const FacetRecord& f : c.faces()) {
        for (size_t t = 0; t < f.triangles.size(); t += 3) {
            for (int k = 0; k < 3; ++k) {
                const float* p = &f.points[3 * f.triangles[t + k]];
                const float* q = &f.points[3 * f.triangles[t + (k + 1) % 3]];
                best =
                    std::max(best, std::hypot(double(p[0]) - q[0], double(p[1]) - q[1], double(p[2]) - q[2]));
            }
        }
    }
    return best;
}

TEST(Faceting, EdgeLengthLimitRefinesPlanarAndCylindricalFaces) {
    for (const OpResult& made :
         {makeBlock(Frame{}, 3.0, 2.0, 1.0), makeCylinderCone({0, 0, 0}, {0, 0, 3}, 1.0, 1.0, 1.0, {1, 0, 0}),
          makePrism(Frame{}, 1.0, 2.0, 2.0, 5)}) {
        ASSERT_TRUE(made.ok());
        const BodyPtr body = withFreshIds(made);
        FacetStats stats;
        FacetCollector unlimited, limited;
        // Both runs go through the full soundness check, so the extra points on shared edges must
        // match between the neighbouring faces or cracks would show.
        expectSoundFacets(*body, 0.01, stats, 0.0, &unlimited);
        expectSoundFacets(*body, 0.01, stats, 0.25, &limited);
        // This shows that the limit has work to do: without it there are sides more than three
        // times as long as the 0.25 asked for below.
        EXPECT_GT(longestSide(unlimited), 0.9);
        // The small margin is for the points being stored in single precision, which can lengthen
        // a side of exactly 0.25 a little.
        EXPECT_LE(longestSide(limited), 0.25 * (1 + 1e-6));
    }
}

TEST(Faceting, CoarseFacetingKeepsOnlyTheNormalTolerance) {
    const BodyPtr body = withFreshIds(makeCylinderCone({0, 0, 0}, {0, 0, 1}, 10.0, 10.0, 10.0, {1, 0, 0}));
    // The parameters come in by value. The check inside is an EXPECT because a failed ASSERT
    // returns without a value, which a lambda that returns a count cannot do.
    auto triangles = [&](FacetParams p) {
        FacetCollector c;
        EXPECT_TRUE(facetBody(*body, p, c).ok());
        return c.triangleCount();
    };
    FacetParams coarse;
    coarse.fine = false;
    coarse.normalTolerance = 15.0;
    FacetParams coarseTight = coarse;
    coarseTight.surfaceTolerance = 1e-3;
    // Either of these two values would refine the mesh if it were used, so equal counts show that
    // both are ignored while fine is off.
    coarseTight.maxEdgeLength = 2.0;
    EXPECT_EQ(triangles(coarse), triangles(coarseTight));

    FacetParams fine = coarseTight;
    fine.fine = true;
    // On a radius of 10 a chord height of 0.001 allows arcs of about 1.62 degrees, more than 220
    // to a turn, so switching fine on must add triangles.
    EXPECT_GT(triangles(fine), triangles(coarse));

    const EffectiveFacetParams e =
        effectiveFacetParams(FacetParams{.surfaceTolerance = 0.1, .maxEdgeLength = 0.004}, 10.0);
    // A length limit that is too small is raised, here from 0.004 to 0.01, while a negative one
    // becomes 0 and so means no limit. Default parameters give a chord of 0.05 for the same second
    // argument.
    EXPECT_DOUBLE_EQ(e.maxEdgeLength, 0.01);
    EXPECT_DOUBLE_EQ(
        effectiveFacetParams(FacetParams{.surfaceTolerance = 0.1, .maxEdgeLength = -3.0}, 10.0).maxEdgeLength,
        0.0);
    EXPECT_DOUBLE_EQ(effectiveFacetParams(FacetParams{}, 10.0).chord, 0.05);
}

// A B-spline face keeps the parameters its faceting found, and the curvatures of its
// facet points are read at them: on a sphere of radius 5 turned into B-spline faces,
// the points (single precision, as the face list keeps them) in their order, reversed,
// and moved off the facets (found by projection) all give curvatures of 1/5; a plane
// keeps no parameters, and a body never faceted is still answered.
TEST(Faceting, SplineFacesKeepTheirParametersForCurvatures) {
    const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(5.0).Shape();
    const BodyPtr body = makeBody(BRepBuilderAPI_NurbsConvert(sphere, true).Shape());
    // Converted separately, so that parameters stored with the first body's topology by its
    // faceting cannot be found here.
    const BodyPtr unfaceted = makeBody(BRepBuilderAPI_NurbsConvert(sphere, true).Shape());
    FacetParams params;
    params.surfaceTolerance = 0.01;
    FacetCollector facets;
    ASSERT_TRUE(facetBody(*body, params, facets).ok());
    ASSERT_FALSE(facets.faces().empty());
    const FacetRecord& face = facets.faces().front();
    const auto kept = body->topology().faceNodes(face.position);
    ASSERT_NE(kept, nullptr) << "the spline face kept no parameters";
    // There is one parameter entry per point, and a point takes three floats: 12 floats go with 4
    // entries.
    ASSERT_EQ(kept->params.size() * 3, face.points.size());
    std::vector<Point3> points;
    for (size_t i = 0; i < face.points.size(); i += 3)
        points.push_back({face.points[i], face.points[i + 1], face.points[i + 2]});
    std::vector<Point3> reversed(points.rbegin(), points.rend());
    std::vector<Point3> moved;
    // Every seventh pair of list neighbours is averaged. Writing the condition as i + 1 < size
    // keeps the pair in range and avoids subtracting from an unsigned size that may be 0.
    for (size_t i = 0; i + 1 < points.size(); i += 7) {
        const Point3 m{(points[i].x + points[i + 1].x) / 2, (points[i].y + points[i + 1].y) / 2,
                       (points[i].z + points[i + 1].z) / 2};
        const double r = std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z);
        // A midpoint lies inside the sphere, so it is pushed out along its radius to distance 5:
        // (3, 0, 0) becomes (5, 0, 0). The result is on the surface but is generally not a stored
        // facet point.
        moved.push_back({5 * m.x / r, 5 * m.y / r, 5 * m.z / r});
    }
    const struct {
        const char* name;
        const Body* body;
        const std::vector<Point3>* points;
    } cases[] = {{"in order", body.get(), &points},
                 {"reversed", body.get(), &reversed},
                 {"off the facets", body.get(), &moved},
                 {"never faceted", unfaceted.get(), &points}};
    for (const auto& c : cases) {
        // Two curvatures are written per point through a bare pointer, so the vector must have its
        // full size beforehand.
        std::vector<double> k(2 * c.points->size(), 0.0);
        // The face number comes from the first body and is used on the unfaceted one too, which
        // relies on both conversions giving the same face order.
        ASSERT_TRUE(facePointCurvatures(*c.body, face.position, *c.points, k.data()).ok()) << c.name;
        for (size_t i = 0; i < c.points->size(); ++i) {
            // Both principal curvatures of a sphere are 1/radius. Their sign depends on which way
            // the surface is oriented, so only the size is compared.
            EXPECT_NEAR(std::fabs(k[2 * i]), 0.2, 2e-4) << c.name << " point " << i;
            EXPECT_NEAR(std::fabs(k[2 * i + 1]), 0.2, 2e-4) << c.name << " point " << i;
        }
    }
    const BodyPtr block = makeBlock(Frame{}, 1, 1, 1).body;
    FacetCollector blockFacets;
    ASSERT_TRUE(facetBody(*block, params, blockFacets).ok());
    for (int f = 0; f < block->faceCount(); ++f)
        EXPECT_EQ(block->topology().faceNodes(f), nullptr) << "a plane kept parameters";
}

TEST(Faceting, FailuresAreOutcomes) {
    struct Stopper : FacetSink {
        int calls = 0;
        // The first face is accepted (1 < 2) and the second refused (2 < 2 is false).
        bool addFace(const FacetFace&) override { return ++calls < 2; }
    } stopper;
    const BodyPtr block = withFreshIds(makeBlock(Frame{}, 1, 1, 1));
    const Outcome stopped = facetBody(*block, {}, stopper);
    EXPECT_EQ(stopped.code, Code::interrupted);
    // The block has six faces, so a count of 2 shows that nothing more was delivered after the
    // refusal.
    EXPECT_EQ(stopper.calls, 2);

    FacetCollector c;
    // A default-constructed shape is null and has no geometry, so faceting must report a failure
    // with a message and leave the sink without faces.
    const BodyPtr empty = makeBody(TopoDS_Shape());
    const Outcome none = facetBody(*empty, {}, c);
    EXPECT_FALSE(none.ok());
    EXPECT_FALSE(none.message.empty());
    EXPECT_TRUE(c.faces().empty());
}

// Collects edge polylines.
struct EdgeCollector : EdgeSink {
    std::vector<std::pair<Id, std::vector<Point3>>> edges;
    bool addEdge(const EdgePolyline& e) override {
        // The points are copied into a vector of their own, so what is collected does not depend
        // on the polyline living on after the call.
        edges.emplace_back(e.edgeId, std::vector<Point3>(e.points.begin(), e.points.end()));
        return true;
    }
};

TEST(EdgeTessellation, CirclesWithinChordAndStraightEdgesSplitByLength) {
    const BodyPtr cyl = withFreshIds(makeCylinderCone({0, 0, 0}, {0, 0, 2}, 1.5, 1.5, 1.5, {1, 0, 0}));
    EdgeCollector circles;
    const double chord = 0.002;
    ASSERT_TRUE(tessellateEdges(*cyl, fineParams(chord), circles).ok());
    ASSERT_EQ(circles.edges.size(), 2u) << "the seam is no edge to the program";
    for (size_t e = 0; e < circles.edges.size(); ++e) {
        const auto& [id, pts] = circles.edges[e];
        // Polylines arrive in the body's edge order, one per edge, so the position in the list is
        // also the edge number.
        EXPECT_EQ(id, cyl->edgeId(static_cast<int>(e)));
        ASSERT_GT(pts.size(), 8u);
        // A closed edge repeats its first point at the end; a reader can draw the list as it is,
        // without closing it.
        EXPECT_NEAR(pts.front().x, pts.back().x, 1e-9);
        EXPECT_NEAR(pts.front().y, pts.back().y, 1e-9);
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            EXPECT_NEAR(std::hypot(pts[i].x, pts[i].y), 1.5, 1e-9);
            // The middle of a segment is where it is furthest from the circle, so radius minus its
            // distance from the axis is the chord height. For 0.002 on a radius of 1.5 that takes
            // at least 61 segments.
            const double mx = 0.5 * (pts[i].x + pts[i + 1].x), my = 0.5 * (pts[i].y + pts[i + 1].y);
            EXPECT_LE(1.5 - std::hypot(mx, my), chord * 1.01);
        }
    }

    const BodyPtr block = withFreshIds(makeBlock(Frame{}, 1.0, 2.0, 3.0));
    EdgeCollector straight;
    ASSERT_TRUE(tessellateEdges(*block, fineParams(0.01), straight).ok());
    ASSERT_EQ(straight.edges.size(), 12u);
    for (const auto& [id, pts] : straight.edges)
        EXPECT_EQ(pts.size(), 2u);

    FacetParams limited = fineParams(0.01);
    limited.maxEdgeLength = 0.3;
    for (int e = 0; e < block->edgeCount(); ++e) {
        std::vector<Point3> pts;
        ASSERT_TRUE(tessellateEdge(*block, e, limited, pts).ok());
        const double len = edgeLength(*block, e);
        // The edge is cut into the fewest equal parts that respect the limit, plus one point to
        // close: length 1 gives ceil(3.33) = 4 parts and 5 points, length 2 gives 7 parts and 8
        // points.
        EXPECT_EQ(pts.size(), static_cast<size_t>(std::ceil(len / 0.3)) + 1);
        // From the edge's start vertex to its end vertex.
        const auto ends = block->edgeVertices(e);
        const Point3 s = block->vertexPoint(ends[0]), t = block->vertexPoint(ends[1]);
        EXPECT_NEAR(pts.front().x, s.x, 1e-9);
        EXPECT_NEAR(pts.front().y, s.y, 1e-9);
        EXPECT_NEAR(pts.front().z, s.z, 1e-9);
        EXPECT_NEAR(pts.back().x, t.x, 1e-9);
        EXPECT_NEAR(pts.back().y, t.y, 1e-9);
        EXPECT_NEAR(pts.back().z, t.z, 1e-9);
    }
    std::vector<Point3> none;
    // A block's edges are numbered 0 to 11, so 12 is the first number out of range.
    EXPECT_EQ(tessellateEdge(*block, 12, limited, none).code, Code::invalidArgument);
}

// A tiny length limit on a very long edge widens its spacing to the point cap instead of flooding
// memory, says so, and still runs exactly from vertex to vertex.
TEST(EdgeTessellation, CapsPointsOnAVeryLongEdge) {
    constexpr size_t kCap = 100000;
    const BodyPtr beam = withFreshIds(makeBlock(Frame{}, 1.0e6, 1.0, 1.0));
    FacetParams limited = fineParams(0.01);
    // Taken literally, this limit would ask for 100 million intervals on the long edges.
    limited.maxEdgeLength = 0.01;
    int longEdges = 0;
    for (int e = 0; e < beam->edgeCount(); ++e) {
        std::vector<Point3> pts;
        const Outcome out = tessellateEdge(*beam, e, limited, pts);
        ASSERT_TRUE(out.ok()) << out.message;
        const auto ends = beam->edgeVertices(e);
        const Point3 s = beam->vertexPoint(ends[0]), t = beam->vertexPoint(ends[1]);
        // The ends are compared exactly, not within a tolerance, so they have to be the vertex
        // points themselves and not values computed along the curve.
        EXPECT_EQ(pts.front(), s);
        EXPECT_EQ(pts.back(), t);
        if (edgeLength(*beam, e) < 10.0) {
            // An edge of length 1 in steps of 0.01 has 100 intervals and 101 points, far below the
            // cap, so it must not carry the message about widening.
            EXPECT_EQ(pts.size(), 101u) << "short edges keep the limit as asked";
            EXPECT_TRUE(out.message.empty());
            continue;
        }
        ++longEdges;
        EXPECT_LE(pts.size(), kCap);
        EXPECT_GT(pts.size(), kCap - 10);
        EXPECT_NE(out.message.find("widened"), std::string::npos);
        // The longest step shows that the points are spread evenly: 99999 intervals of a million
        // are about 10.0001 long, just under the bound of about 10.001. A list cut off at the cap
        // and then joined to the end vertex would fail.
        double longest = 0.0;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            longest = std::max(longest, std::hypot(pts[i + 1].x - pts[i].x, pts[i + 1].y - pts[i].y,
                                                   pts[i + 1].z - pts[i].z));
        }
        EXPECT_LT(longest, 1.0e6 / (kCap - 10));
    }
    EXPECT_EQ(longEdges, 4);

    std::vector<Point3> samples;
    // Sampling is capped as well: a request for more than a thousand million points still succeeds
    // and returns the cap.
    ASSERT_TRUE(sampleEdge(*beam, 0, 1 << 30, samples).ok());
    EXPECT_EQ(samples.size(), kCap);
}

TEST(EdgeTessellation, SamplesAtEqualParameterStepsByCurveKind) {
    const BodyPtr cone = withFreshIds(makeCylinderCone({0, 0, 0}, {0, 0, 2}, 1.0, 1.0, 0.0, {1, 0, 0}));
    ASSERT_EQ(cone->edgeCount(), 1) << "the apex and the seam are no edges";
    // The base is a circle, which is reported under the same kind as an ellipse.
    EXPECT_EQ(edgeCurveKind(*cone, 0), EdgeCurveKind::ellipse);
    std::vector<Point3> pts;
    // Five samples include both ends, so there are four steps of a quarter turn. On a radius of 1
    // each chord is the square root of 2, and the last point falls on the first.
    ASSERT_TRUE(sampleEdge(*cone, 0, 5, pts).ok());
    ASSERT_EQ(pts.size(), 5u);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        // Equal parameter steps on a circle: equal chords of a quarter turn.
        EXPECT_NEAR(std::hypot(pts[i + 1].x - pts[i].x, pts[i + 1].y - pts[i].y), std::sqrt(2.0), 1e-9);
    }
    EXPECT_NEAR(pts.front().x, pts.back().x, 1e-9);

    const BodyPtr block = withFreshIds(makeBlock(Frame{}, 1.0, 2.0, 3.0));
    for (int e = 0; e < block->edgeCount(); ++e) {
        EXPECT_EQ(edgeCurveKind(*block, e), EdgeCurveKind::straight);
        // Three samples are the start, the middle and the end. The vector still holds points from
        // the call before, so the checks also require that the call replaces its content.
        ASSERT_TRUE(sampleEdge(*block, e, 3, pts).ok());
        const auto ends = block->edgeVertices(e);
        const Point3 s = block->vertexPoint(ends[0]), t = block->vertexPoint(ends[1]);
        EXPECT_NEAR(pts[0].x, s.x, 1e-12);
        EXPECT_NEAR(pts[0].y, s.y, 1e-12);
        EXPECT_NEAR(pts[0].z, s.z, 1e-12);
        EXPECT_NEAR(pts[1].x, 0.5 * (s.x + t.x), 1e-12);
        EXPECT_NEAR(pts[2].z, t.z, 1e-12);
    }
    // Only an answer other than none is required here, since the kind of an ellipsoid's edges is
    // left open; the loop also passes if there are no edges.
    const BodyPtr ellipsoid = withFreshIds(makeEllipsoid(Frame{}, 2.0, 1.0, 0.5));
    for (int e = 0; e < ellipsoid->edgeCount(); ++e)
        EXPECT_NE(edgeCurveKind(*ellipsoid, e), EdgeCurveKind::none);

    EXPECT_EQ(edgeCurveKind(*block, 12), EdgeCurveKind::none);
    // One sample cannot hold both ends of an edge, so a count of 1 is refused, as is a negative
    // edge number.
    EXPECT_EQ(sampleEdge(*block, 0, 1, pts).code, Code::invalidArgument);
    EXPECT_EQ(sampleEdge(*block, -1, 4, pts).code, Code::invalidArgument);
}

}  // namespace
