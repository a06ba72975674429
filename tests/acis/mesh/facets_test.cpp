// The facet mesh manager: bodies faceted into an entity's face list, one record
// per kernel face keyed by its id, in world space; the refinement mapping; count-only
// runs; the orientation fix; failures; the cache of the kernel's facets; the raw
// triangle file; the facets of any entity.
#include "modeling/acis/mesh/facets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/base/lasterror.h"
#include "modeling/base/mem.h"
#include "platform/kernel/bodies/body_ids.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "tests/acis/acis_fakes.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// The frame is the block's centre: x runs 1 - 1 to 1 + 1, that is 0 to 2, the extent the cases
// below expect.
tvk::BodyPtr Block() {
    return tvk::makeBlock(tvk::Frame{{1, 2, 3}}, 2, 4, 6).body;
}
// Radius 2 about the z axis, so x runs from -2 to 2.
tvk::BodyPtr Cylinder() {
    return tvk::makeCylinderCone({0, 0, 0}, {0, 0, 5}, 2, 2, 2, {1, 0, 0}).body;
}
// Centre x = 5 and radius 3 give x from 2 to 8. It has a single face, which is why several tests
// look at face 0 alone.
tvk::BodyPtr Sphere() {
    return tvk::makeSphere({5, 0, 0}, 3).body;
}
// The tube of radius 1 runs at distance 5 from the axis, so x reaches 5 + 1 = 6 on both sides.
tvk::BodyPtr Torus() {
    return tvk::makeTorus(tvk::Frame{{0, 0, 1}}, 5, 1).body;
}
// The drill runs from z = -1 to 7 through a block spanning 0 to 6. It sticks out at both ends, so
// no end face of the tool coincides with a face of the block, and the hole leaves the x extent at
// 0 to 2.
tvk::BodyPtr BooleanResult() {
    return tvk::subtract(*Block(),
                         *tvk::makeCylinderCone({1, 2, -1}, {1, 2, 7}, 0.5, 0.5, 0.5, {1, 0, 0}).body)
        .body;
}

// Each test runs between the start and stop of the faceting, with fresh ids, a solid without a
// body and one set of fine parameters.
class FacetManager : public ::testing::Test {
  protected:
    void SetUp() override {
        GEI_ResetIdCounter();
        GEI_InitFaceting(1);
        fine_.surfaceTolerance = 0.01;
        fine_.normalTolerance = 15;
    }
    // The memory source is cleared here and not in the one test that sets it, so a failed
    // assertion there cannot leave it in force for later tests.
    void TearDown() override {
        GEI_InitFaceting(0);
        MEM_SetFreeMemorySource(nullptr);
    }

    // A solid holding the body (numbered as an entity's first body is).
    void Give(FakeBodyEntity& e, const tvk::BodyPtr& body) {
        // An ASSERT in a helper ends only the helper. The calling test goes on, so its own checks
        // must notice a solid without a body.
        ASSERT_TRUE(body);
        ASSERT_EQ(GEI_ReplaceBody(&e, KernelObject::OfBody(body), false), 1);
    }

    AppSettingsScope app_;
    RecordingAcisServices services_;
    // Needs services_ to outlive it, so it is declared after them.
    AcisServicesScope scope_{&services_};
    FakeBodyEntity solid_{ENT_SOLID};
    FacetParams fine_;
};

// Every point of a face record, in world space.
std::vector<DPt3D> PointsOf(const FaceListClass& list) {
    // Walks the records by position, not by id, so faces that share an id all contribute.
    std::vector<DPt3D> out;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        out.insert(out.end(), list.GetVerticesAt(i), list.GetVerticesAt(i) + list.GetVertexCountAt(i));
    return out;
}

TEST_F(FacetManager, OneRecordPerFaceKeyedByIdInWorldSpace) {
    struct Case {
        const char* name;
        tvk::BodyPtr body;
        double minX, maxX;  // the body's world extent along x
    };
    const Case cases[] = {
        {"block", Block(), 0, 2},  {"cylinder", Cylinder(), -2, 2},    {"sphere", Sphere(), 2, 8},
        {"torus", Torus(), -6, 6}, {"boolean", BooleanResult(), 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBodyEntity e(ENT_SOLID);
        Give(e, c.body);
        const tvk::Body& body = *e.object.body;
        int32_t nodes = 0;
        // The third argument 0 stores the facets, where 1 would only count them; the fourth asks
        // for fine faceting.
        const int32_t facets = GEI_FacetEntity(&e, fine_, 0, 1, &nodes);
        ASSERT_GT(facets, 0);
        ASSERT_TRUE(e.faces);
        const FaceListClass& list = *e.faces;
        // The records follow the kernel's face order, so record i can be compared with face i
        // directly.
        ASSERT_EQ(list.GetCount(), body.faceCount());
        int32_t facetSum = 0, nodeSum = 0;
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            EXPECT_EQ(list.GetFaceId(i), body.faceId(i));
            // The ids come from GEI_ReplaceBody, called in Give; a body put into the entity
            // directly would have none.
            EXPECT_NE(list.GetFaceId(i), tvk::kNoId);
            // Points and normals are paired one to one, which is why a corner's normal index
            // equals its point index below.
            EXPECT_EQ(list.GetVertexCountAt(i), list.GetNormalCountAt(i));
            facetSum += list.GetFacetCountAt(i);
            nodeSum += list.GetVertexCountAt(i);
            for (int32_t k = 0; k < list.GetFacetCountAt(i); ++k) {
                const FacetRec& f = list.GetFacetsAt(i)[k];
                // A fourth corner of -1 marks a triangle.
                EXPECT_EQ(f.point3, -1);
                EXPECT_EQ(f.faceId, body.faceId(i));
                EXPECT_EQ(f.normal0, f.point0);
                EXPECT_EQ(f.normal2, f.point2);
            }
            for (int32_t k = 0; k < list.GetNormalCountAt(i); ++k) {
                const DPt3D& n = list.GetNormalsAt(i)[k];
                // The normals are stored as floats, hence the loose tolerance for unit length.
                EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0, 1e-4);
            }
        }
        EXPECT_EQ(facetSum, facets);
        // Nodes are summed over the faces, so a point on an edge between two faces counts once for
        // each of them.
        EXPECT_EQ(nodeSum, nodes);
        float lo = 1e9f, hi = -1e9f;
        for (const DPt3D& p : PointsOf(list)) {
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
        // Points on a curved face need not fall exactly on its outermost spot, so the extent may
        // be off by twice the surface tolerance of 0.01.
        EXPECT_NEAR(lo, c.minX, 0.02);
        EXPECT_NEAR(hi, c.maxX, 0.02);
    }
}

// A facet's corners wind counter-clockwise about its corner normals.
bool WindsWithNormals(const FaceListClass& list, int32_t face, int32_t facet) {
    // Takes the cross product of the two sides leaving the first corner and its dot product with
    // that corner's normal. Corners (0,0), (1,0), (0,1) with normal +z give 1, so true; with the
    // last two swapped they give -1. A facet without area gives 0 and counts as not winding with
    // its normals.
    const DPt3D* p = list.GetVerticesAt(face);
    const DPt3D* n = list.GetNormalsAt(face);
    const FacetRec& f = list.GetFacetsAt(face)[facet];
    const double ax = p[f.point1].x - p[f.point0].x, ay = p[f.point1].y - p[f.point0].y,
                 az = p[f.point1].z - p[f.point0].z;
    const double bx = p[f.point2].x - p[f.point0].x, by = p[f.point2].y - p[f.point0].y,
                 bz = p[f.point2].z - p[f.point0].z;
    const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    const DPt3D& m = n[f.normal0];
    return cx * m.x + cy * m.y + cz * m.z > 0;
}

TEST_F(FacetManager, ReversedSolidNegatesNormalsAndTurnsItsFacets) {
    Give(solid_, Sphere());
    ASSERT_GT(GEI_FacetEntity(&solid_, fine_, 0, 1, nullptr), 0);
    // A copy, because the second run refills the solid's own list.
    const FaceListClass outward(*solid_.faces);
    // Only the entity's flag changes; the body stays as it was, so both runs yield the same points
    // in the same order.
    solid_.reversed = true;
    ASSERT_GT(GEI_FacetEntity(&solid_, fine_, 0, 1, nullptr), 0);
    const FaceListClass& inward = *solid_.faces;
    ASSERT_EQ(inward.GetVertexCountAt(0), outward.GetVertexCountAt(0));
    for (int32_t k = 0; k < inward.GetNormalCountAt(0); ++k) {
        EXPECT_FLOAT_EQ(inward.GetNormalsAt(0)[k].x, -outward.GetNormalsAt(0)[k].x);
        EXPECT_FLOAT_EQ(inward.GetNormalsAt(0)[k].z, -outward.GetNormalsAt(0)[k].z);
    }
    // The orientation fix has turned every facet to wind about the new normals.
    for (int32_t k = 0; k < inward.GetFacetCountAt(0); k += 7) {
        // Every seventh facet is enough of a sample for both lists.
        EXPECT_TRUE(WindsWithNormals(outward, 0, k));
        EXPECT_TRUE(WindsWithNormals(inward, 0, k));
        // A facet is turned by swapping its first and third corners; the second stays.
        EXPECT_EQ(inward.GetFacetsAt(0)[k].point0, outward.GetFacetsAt(0)[k].point2);
    }
}

TEST_F(FacetManager, OrientationFixTurnsOnlyFacesThatWindAgainstTheirNormals) {
    // Face 1: two facets winding against their normals; face 2: one that agrees. No
    // facet passes the shape test, so the middle one is tested; its zero corner normal
    // is replaced by the one after it first.
    solid_.FacetList(true);
    FaceListClass& list = *solid_.faces;
    // Both faces get the same four points and normals, with the second normal zero. They differ
    // only in the winding of their facets.
    for (int32_t id : {1, 2}) {
        list.AddFace(id, 0, 0, 0);
        list.AddVertex(id, 0, 0, 0);
        list.AddVertex(id, 1, 0, 0);
        list.AddVertex(id, 0.5, 0.9, 0);
        list.AddVertex(id, 1.5, 0.9, 0);
        const DPt3D up(0, 0, 1), zero(0, 0, 0);
        list.AddNormal(id, &up);
        list.AddNormal(id, &zero);
        list.AddNormal(id, &up);
        list.AddNormal(id, &up);
    }
    list.AddFacet(1, 0, 2, 1, -1, 0, 2, 1, -1);  // clockwise seen from +z
    // Its first corner uses normal 1, the zero one. A winding test against that would give 0 and
    // decide nothing, so the repair has to come first.
    list.AddFacet(1, 1, 2, 3, -1, 1, 2, 3, -1);
    list.AddFacet(2, 0, 1, 2, -1, 0, 1, 2, -1);  // counter-clockwise
    GEI_FixFacetOrientation(&solid_);
    const FacetRec* turned = list.GetFacets(1);
    // Corners 0, 2, 1 became 1, 2, 0, and the normal indices moved with them. The second facet
    // went from 1, 2, 3 to 3, 2, 1: one tested facet decides for the whole face.
    EXPECT_EQ(turned[0].point0, 1);
    EXPECT_EQ(turned[0].point2, 0);
    EXPECT_EQ(turned[0].normal0, 1);
    EXPECT_EQ(turned[1].point0, 3);
    EXPECT_EQ(list.GetNormals(1)[1].z, 1.0f);  // the zero normal was repaired
    // From point 0 the sides (1, 0) and (0.5, 0.9) give a cross product of +0.9, in line with +z,
    // so this face stays as it was.
    const FacetRec* kept = list.GetFacets(2);
    EXPECT_EQ(kept[0].point0, 0);
    EXPECT_EQ(kept[0].point2, 2);
}

TEST_F(FacetManager, RefinementMapping) {
    FacetParams p;
    p.gridAspectRatio = 3;
    p.surfaceTolerance = 0.2;
    p.normalTolerance = 12;
    // d is the raw edge length asked for, scale the body's scale; chord and edge are the surface
    // tolerance and edge length expected for the kernel.
    struct Case {
        double d;
        bool fine;
        double scale;
        double chord, edge;
    };
    const Case cases[] = {
        {0.5, false, 1, 0, 0},         // coarse: only the normal tolerance
        {0.004, true, 1, 0.2, 0.01},   // below 0.01 becomes 0.01
        {-1, true, 1, 0.2, 0},         // negative: no limit
        {0.004, true, 2, 0.2, 0.005},  // a body scaled by 2: half the length in its own space
        {0.8, true, 2, 0.2, 0.4},
    };
    for (const Case& c : cases) {
        p.maxEdgeLength = c.d;
        // The lower limit applies before the scale: 0.004 is raised to 0.01 and then halved to
        // 0.005. In the other order it would end at 0.01. The surface tolerance is not scaled and
        // stays 0.2.
        const tvk::FacetParams t = acis_RefinementParams(p, c.fine, c.scale);
        EXPECT_EQ(t.fine, c.fine);
        EXPECT_DOUBLE_EQ(t.normalTolerance, 12);
        EXPECT_DOUBLE_EQ(t.surfaceTolerance, c.chord);
        EXPECT_DOUBLE_EQ(t.maxEdgeLength, c.edge);
    }
    // Attached to a body, with the raw length also refining its spline faces.
    const tvk::BodyPtr body = Sphere();
    p.maxEdgeLength = 0.004;
    EXPECT_EQ(GEI_SetRefinement(body, p, 1), 1);
    tvk::FacetParams attached;
    ASSERT_TRUE(acis_GetRefinement(*body, &attached));
    // The general edge length is raised to the 0.01 limit, while the one for spline faces keeps
    // the 0.004 as given.
    EXPECT_DOUBLE_EQ(attached.maxEdgeLength, 0.01);
    EXPECT_DOUBLE_EQ(attached.splineMaxEdgeLength, 0.004);
}

TEST_F(FacetManager, CoarseFacetingIgnoresAspectToleranceAndEdgeLength) {
    // Two separate bodies of the same shape, so the second count cannot come from facets cached
    // for the first.
    FakeBodyEntity a(ENT_SOLID), b(ENT_SOLID);
    Give(a, Torus());
    Give(b, Torus());
    FacetParams plain;
    plain.normalTolerance = 20;
    FacetParams busy = plain;
    busy.gridAspectRatio = 2;
    busy.surfaceTolerance = 0.002;
    busy.maxEdgeLength = 0.05;
    // With the fine flag at 0 just the normal tolerance of 20 counts, and both sets share it, so
    // the counts must be equal.
    const int32_t n1 = GEI_FacetEntity(&a, plain, 0, 0, nullptr);
    const int32_t n2 = GEI_FacetEntity(&b, busy, 0, 0, nullptr);
    EXPECT_GT(n1, 0);
    EXPECT_EQ(n1, n2);
    // Fine with the same parameters makes many more.
    FakeBodyEntity c(ENT_SOLID);
    Give(c, Torus());
    EXPECT_GT(GEI_FacetEntity(&c, busy, 0, 1, nullptr), 4 * n1);
}

// Measures the three sides of each triangle, the index (i + 1) % 3 closing the last side back to
// the first corner. A face without facets gives 0.
double LongestFacetSide(const FaceListClass& list, int32_t face) {
    double longest = 0;
    const DPt3D* p = list.GetVerticesAt(face);
    for (int32_t k = 0; k < list.GetFacetCountAt(face); ++k) {
        const FacetRec& f = list.GetFacetsAt(face)[k];
        const int32_t c[3] = {f.point0, f.point1, f.point2};
        for (int i = 0; i < 3; ++i) {
            const DPt3D &a = p[c[i]], &b = p[c[(i + 1) % 3]];
            longest = std::max<double>(longest, std::hypot(a.x - b.x, a.y - b.y, a.z - b.z));
        }
    }
    return longest;
}

TEST_F(FacetManager, FineEdgeLengthHoldsOnPlanarFaces) {
    Give(solid_, Block());
    FacetParams p = fine_;
    // Flat faces meet any surface or normal tolerance with two triangles, so only this length can
    // force the sides of a 2 by 4 by 6 block down to 0.5.
    p.maxEdgeLength = 0.5;
    ASSERT_GT(GEI_FacetEntity(&solid_, p, 0, 1, nullptr), 0);
    for (int32_t i = 0; i < solid_.faces->GetCount(); ++i)
        EXPECT_LE(LongestFacetSide(*solid_.faces, i), 0.5 + 1e-4);
    // Attached only for the run: detached again afterwards.
    EXPECT_FALSE(acis_GetRefinement(*solid_.object.body, nullptr));
}

TEST_F(FacetManager, CountOnlyStoresNothingAndKeepsTheFacets) {
    Give(solid_, Block());
    int32_t nodes = 0;
    const int32_t facets = GEI_FacetEntity(&solid_, fine_, 0, 1, &nodes);
    ASSERT_GT(facets, 0);
    const FaceListClass* kept = solid_.faces.get();
    // Remembered to show that the counting run does not even clear the old facets.
    const int clearings = solid_.facetClearings;
    int32_t countedNodes = 0;
    // Without the cached facets the counting run has to facet the body again, and must still reach
    // the same numbers.
    acis_DropFacetCache(*solid_.object.body);
    EXPECT_EQ(GEI_FacetEntity(&solid_, fine_, 1, 1, &countedNodes), facets);
    EXPECT_EQ(countedNodes, nodes);
    EXPECT_EQ(solid_.facetClearings, clearings);
    // The very same list object, still with the block's six faces.
    ASSERT_EQ(solid_.faces.get(), kept);
    EXPECT_EQ(kept->GetCount(), 6);
}

TEST_F(FacetManager, EntitiesSharingABodyKeepTheirOwnFacets) {
    const tvk::BodyPtr body = Sphere();
    FakeBodyEntity a(ENT_SOLID), b(ENT_SOLID);
    // Assigned directly so that both entities hold one and the same body.
    a.object = b.object = KernelObject::OfBody(body);
    FacetParams coarse;
    coarse.normalTolerance = 30;
    const int32_t fineCount = GEI_FacetEntity(&a, fine_, 0, 1, nullptr);
    const int32_t coarseCount = GEI_FacetEntity(&b, coarse, 0, 0, nullptr);
    ASSERT_GT(coarseCount, 0);
    EXPECT_GT(fineCount, coarseCount);
    // The sphere's single face holds all the facets, so its count equals the returned total.
    EXPECT_EQ(a.faces->GetFacetCountAt(0), fineCount);
    // Faceting a again (from the cache or not) gives the same as before.
    const FaceListClass first(*a.faces);
    EXPECT_EQ(GEI_FacetEntity(&a, fine_, 0, 1, nullptr), fineCount);
    // Faceting a once more leaves b's coarse facets alone: they belong to the entity, not to the
    // shared body.
    EXPECT_EQ(b.faces->GetFacetCountAt(0), coarseCount);
    ASSERT_EQ(a.faces->GetVertexCountAt(0), first.GetVertexCountAt(0));
    EXPECT_EQ(0, std::memcmp(a.faces->GetVerticesAt(0), first.GetVerticesAt(0),
                             sizeof(DPt3D) * first.GetVertexCountAt(0)));
}

TEST_F(FacetManager, RepeatedRunsAreIdenticalWithAndWithoutTheCache) {
    Give(solid_, BooleanResult());
    ASSERT_GT(GEI_FacetEntity(&solid_, fine_, 0, 1, nullptr), 0);
    ASSERT_TRUE(acis_FacetCacheHolds(*solid_.object.body));
    const FaceListClass first(*solid_.faces);
    // The first pass runs with the kernel's facets still cached, the second after dropping them.
    // Points and facets are compared byte for byte, so even a different order of corners would
    // fail.
    for (bool dropCache : {false, true}) {
        if (dropCache)
            acis_DropFacetCache(*solid_.object.body);
        ASSERT_GT(GEI_FacetEntity(&solid_, fine_, 0, 1, nullptr), 0);
        const FaceListClass& again = *solid_.faces;
        ASSERT_EQ(again.GetCount(), first.GetCount());
        for (int32_t i = 0; i < first.GetCount(); ++i) {
            ASSERT_EQ(again.GetVertexCountAt(i), first.GetVertexCountAt(i));
            ASSERT_EQ(again.GetFacetCountAt(i), first.GetFacetCountAt(i));
            EXPECT_EQ(0, std::memcmp(again.GetVerticesAt(i), first.GetVerticesAt(i),
                                     sizeof(DPt3D) * first.GetVertexCountAt(i)));
            EXPECT_EQ(0, std::memcmp(again.GetFacetsAt(i), first.GetFacetsAt(i),
                                     sizeof(FacetRec) * first.GetFacetCountAt(i)));
        }
    }
}

TEST_F(FacetManager, FacesSharingAnIdEachKeepTheirFacets) {
    // An unlabelled body: every face has id -1.
    FakeBodyEntity e(ENT_SOLID);
    // Set directly, because GEI_ReplaceBody would number the faces.
    e.object = KernelObject::OfBody(Block());
    ASSERT_EQ(e.object.body->faceId(0), tvk::kNoId);
    ASSERT_GT(GEI_FacetEntity(&e, fine_, 0, 1, nullptr), 0);
    const FaceListClass& list = *e.faces;
    ASSERT_EQ(list.GetCount(), 6);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(list.GetFaceId(i), -1);
        // Two triangles for each rectangle. Storing by id lookup would pile all 12 onto the first
        // record with id -1.
        EXPECT_EQ(list.GetFacetCountAt(i), 2);
    }
    // A lookup by id finds the first.
    EXPECT_EQ(list.GetVertices(-1), list.GetVerticesAt(0));
}

TEST_F(FacetManager, LowMemorySkipsFaceting) {
    Give(solid_, Block());
    // One below the limit: faceting is refused, and before anything is touched, since no list is
    // made and nothing is cleared. At 100000 it runs, so the limit itself is enough.
    MEM_SetFreeMemorySource([] { return uint64_t{99999}; });
    EXPECT_EQ(GEI_FacetEntity(&solid_, fine_, 0, 1, nullptr), 0);
    EXPECT_FALSE(solid_.faces);
    EXPECT_EQ(solid_.facetClearings, 0);
    MEM_SetFreeMemorySource([] { return uint64_t{100000}; });
    EXPECT_GT(GEI_FacetEntity(&solid_, fine_, 0, 1, nullptr), 0);
}

TEST_F(FacetManager, FailedRunIsReportedAndCountsNothing) {
    // A wire body has no faces to facet.
    FakeBodyEntity wire(ENT_SOLID);
    wire.SetName("Wire");
    ASSERT_EQ(GEI_ReplaceBody(&wire, KernelObject::OfBody(tvk::geom::makeSegment({0, 0, 0}, {1, 0, 0}).body),
                              false),
              1);
    // Starts at 7 to show that a failed run resets the count to 0 instead of leaving the old
    // value.
    int32_t nodes = 7;
    EXPECT_EQ(GEI_FacetEntity(&wire, fine_, 0, 1, &nodes), 0);
    EXPECT_EQ(nodes, 0);
    // The failure is noted once on the entity, and the user gets a single box that names it.
    EXPECT_EQ(wire.failures, 1);
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_NE(services_.boxes[0].text.find("Wire"), std::string::npos);
}

TEST_F(FacetManager, EntityWithoutAFaceListAbortsTheRun) {
    // A kernel curve entity holds a body but keeps no facets.
    FakeBodyEntity curve(ENT_ACURVE);
    curve.object = KernelObject::OfBody(Block());
    // Storing needs a list to put the facets in, so the run gives 0. The same body counts 6 faces
    // * 2 triangles = 12 in the count-only run below.
    EXPECT_EQ(GEI_FacetEntity(&curve, fine_, 0, 1, nullptr), 0);
    // Counting needs no face list.
    EXPECT_EQ(GEI_FacetEntity(&curve, fine_, 1, 1, nullptr), 12);
}

TEST_F(FacetManager, TheCacheForgetsDeletedAndReleasedBodies) {
    Give(solid_, Sphere());
    ASSERT_GT(GEI_FacetEntity(&solid_, fine_, 0, 1, nullptr), 0);
    const tvk::Body* body = solid_.object.body.get();
    EXPECT_TRUE(acis_FacetCacheHolds(*body));
    EXPECT_GT(acis_FacetCacheBytes(), 0u);
    // Deleting the facets also drops the kernel's cached ones for this body.
    EXPECT_EQ(GEI_DeleteBodyFacets(&solid_), 0);
    EXPECT_FALSE(acis_FacetCacheHolds(*body));
    // A released body's facets go with it.
    ASSERT_GT(GEI_FacetEntity(&solid_, fine_, 0, 1, nullptr), 0);
    solid_.object = {};
    EXPECT_FALSE(acis_FacetCacheHolds(*body));
    // A budget of 0 keeps nothing.
    const size_t previous = acis_SetFacetCacheBudget(0);
    Give(solid_, Sphere());
    // With no budget the faceting itself still succeeds; the kernel's facets are just not kept.
    ASSERT_GT(GEI_FacetEntity(&solid_, fine_, 0, 1, nullptr), 0);
    EXPECT_FALSE(acis_FacetCacheHolds(*solid_.object.body));
    EXPECT_EQ(acis_FacetCacheBytes(), 0u);
    // The budget outlives the fixture, so the earlier value is put back for later tests.
    acis_SetFacetCacheBudget(previous);
}

TEST_F(FacetManager, RawTriangleFile) {
    TempDir dir;
    const std::string path = dir.file("raw.txt");
    FakeBodyEntity a(ENT_SOLID), b(ENT_SOLID), none(ENT_SOLID);
    // Centred on 0.5 with sides of 1, so its coordinates run exactly from 0 to 1.
    Give(a, tvk::makeBlock(tvk::Frame{{0.5, 0.5, 0.5}}, 1, 1, 1).body);
    Give(b, Sphere());
    kelList list;
    // The entity without a body stands in the middle, to show that it is skipped without ending
    // the run. The casts give the braced list one element type.
    for (EntData* e : {static_cast<EntData*>(&a), static_cast<EntData*>(&none), static_cast<EntData*>(&b)})
        list.Add(e);
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    int32_t bodies = 0;
    const int32_t triangles = GEI_WriteRawFacets(&list, file, &bodies);
    std::fclose(file);
    EXPECT_EQ(bodies, 2);
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "TORVEX RAW TRIANGLES 1");
    std::getline(in, line);
    // The body's number, then its triangle count: 6 faces * 2 = 12.
    EXPECT_EQ(line, "BODY 1 12");
    // bodyLines starts at 1 because the first BODY line has already been read above.
    int lines = 0, bodyLines = 1;
    double minCoord = 1e9, maxCoord = -1e9;
    while (std::getline(in, line)) {
        if (line.rfind("BODY ", 0) == 0) {
            ++bodyLines;
            continue;
        }
        std::istringstream fields(line);
        double v;
        int n = 0;
        while (fields >> v) {
            ++n;
            // Bodies are written in list order, so the first 12 triangle lines are the block's,
            // and only those enter the extent.
            if (lines < 12) {
                minCoord = std::min(minCoord, v);
                maxCoord = std::max(maxCoord, v);
            }
        }
        // One triangle a line: three corners of x, y and z. Reading stops at text that is not a
        // number, so a damaged line would give fewer than 9.
        EXPECT_EQ(n, 9) << line;
        ++lines;
    }
    EXPECT_EQ(bodyLines, 2);
    EXPECT_EQ(lines, triangles);
    // Compared exactly, since 0 and 1 have exact decimal and binary forms.
    EXPECT_EQ(minCoord, 0.0);
    EXPECT_EQ(maxCoord, 1.0);
    // Without a file nothing is done.
    EXPECT_EQ(GEI_WriteRawFacets(&list, nullptr, &bodies), 0);
}

TEST_F(FacetManager, FacetMeshOfAnyEntity) {
    Give(solid_, Block());
    solid_.stale = true;
    // Ent_GetFacetMesh does not know the parameters; the entity's refresh supplies them when it is
    // asked to facet.
    solid_.refresh = [this](FakeBodyEntity& e) { GEI_FacetEntity(&e, fine_, 0, 1, nullptr); };
    FacetMeshView view;
    ASSERT_TRUE(Ent_GetFacetMesh(&solid_, &view));
    EXPECT_EQ(solid_.refreshes, 1);
    EXPECT_EQ(view.facetCount, 12);
    // Six faces of 4 points each: the block's 8 corners are not shared between faces.
    EXPECT_EQ(view.pointCount, 24);
    // The merged facets index the merged points: face 2's first facet is shifted past faces 0 and 1.
    const int32_t base = solid_.faces->GetVertexCountAt(0) + solid_.faces->GetVertexCountAt(1);
    // Faces 0 and 1 hold two facets each, so index 4 is the first facet of face 2, shifted by 4 +
    // 4 = 8 points.
    EXPECT_EQ(view.facets[4].point0, solid_.faces->GetFacetsAt(2)[0].point0 + base);
    EXPECT_TRUE(Ent_GetFacetMesh(&solid_, &view));
    // Now that the facets are present and current, the second call hands them out without another
    // refresh.
    EXPECT_EQ(solid_.refreshes, 1);

    // Other kinds answer through their registered source.
    FakeBodyEntity mesh(ENT_MESH);
    // No source is registered for meshes in this fixture, so the first call finds nothing.
    EXPECT_FALSE(Ent_GetFacetMesh(&mesh, &view));
    const FacetMeshSource previous = Ent_SetFacetMeshSource(ENT_MESH, [](EntData*, FacetMeshView* out) {
        out->facetCount = 5;
        return true;
    });
    EXPECT_TRUE(Ent_GetFacetMesh(&mesh, &view));
    EXPECT_EQ(view.facetCount, 5);
    Ent_SetFacetMeshSource(ENT_MESH, previous);
}

}  // namespace
}  // namespace torvex::test
