// Kernel bodies from facets as their callers see them: a mesh entity's facets made into a
// solid's body (closed outward, inward, open, degenerate, quadrilaterals split 0-1-2 and
// 2-3-0), facet sheets given to entities, triangles gathered into one body, and the least
// of the solid operations (circular wires, healing).
#include "modeling/acis/features/mesh_bodies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "modeling/acis/booleans/healing.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/sweeps/circle_wire.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/mesh/facet_body.h"
#include "tests/acis/acis_fakes.h"
#include "tests/acis/array_mesh.h"

namespace torvex::test {
namespace {

// Besides what the base records, this double keeps the surface and state of the ASurf_SetState
// calls in call order, so a test can prove both that a call was made and that a failed build made
// none.
class SurfaceStateServices : public RecordingAcisServices {
  public:
    void ASurf_SetState(EntData* surface, int16_t state) override { states.emplace_back(surface, state); }
    std::vector<std::pair<EntData*, int16_t>> states;
};

class FacetBodies : public ::testing::Test {
  protected:
    // Resetting the id counter keeps the numbering in one test independent of the bodies numbered
    // by tests before it. The facet source is registered outside the fixture, so the one it
    // replaces is kept and put back in TearDown; otherwise later tests would read ENT_MESH
    // entities through ArrayMeshSource.
    void SetUp() override {
        GEI_ResetIdCounter();
        previous_ = Ent_SetFacetMeshSource(ENT_MESH, ArrayMeshSource);
    }
    void TearDown() override { Ent_SetFacetMeshSource(ENT_MESH, previous_); }

    // The unit cube with its twelve outward triangles.
    static void Cube(ArrayMesh& m, bool inward = false) {
        // Corners 0 to 3 form the square at z = 0, and corner i + 4 lies directly above corner i.
        // The triangles below come in pairs, one pair to a cube face.
        m.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        const int32_t t[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                  {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
        for (const auto& tri : t) {
            // Swapping the last two corners reverses the winding and so the normal: 0-2-1 on the
            // bottom faces down and out, 0-1-2 faces up into the cube.
            if (inward)
                m.Triangle(tri[0], tri[2], tri[1]);
            else
                m.Triangle(tri[0], tri[1], tri[2]);
        }
    }
    // The volume is signed, so an inward cube gives -1. EXPECT is used because ASSERT can't return
    // from a function with a value; v starts at 0 so that a failed query still returns a defined
    // number.
    static double VolumeOf(const FakeBodyEntity& e) {
        double v = 0;
        EXPECT_EQ(GEI_BodyVolume(e.object, &v), 1);
        return v;
    }

    SurfaceStateServices services_;
    // Declared after services_ because it takes that member's address; members are destroyed in
    // reverse order, so the scope ends while the services still exist.
    AcisServicesScope scope_{&services_};
    FacetMeshSource previous_ = nullptr;
};

TEST_F(FacetBodies, MeshToBodyClosesOutwardMeshesOnly) {
    ArrayMesh outward, inward, open, degenerate, bare, noNormals;
    Cube(outward);
    Cube(inward, true);
    Cube(open);
    // Dropping triangle 3-4-7 leaves half of the x = 0 face missing.
    open.facets.pop_back();
    // The three points lie on one line, so the first triangle has no area; the second names corner
    // 0 twice.
    degenerate.points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    degenerate.Triangle(0, 1, 2);
    degenerate.Triangle(0, 0, 1);
    Cube(noNormals);
    // Points and facets still describe a complete cube here. Only the normals are gone, and that
    // alone must make the build return 0.
    noNormals.normals.clear();
    struct Case {
        const char* name;
        ArrayMesh* mesh;
        int16_t result;
        double volume;  // of the target's new body
    };
    const Case cases[] = {
        {"outward", &outward, GEI_MESH_SOLID, 1.0},
        {"inward", &inward, GEI_MESH_NO_VOLUME, -1.0},
        {"open", &open, 0, 0.0},
        {"all degenerate", &degenerate, 0, 0.0},
        {"no facets", &bare, 0, 0.0},
        {"no normals", &noNormals, 0, 0.0},
    };
    for (const Case& c : cases) {
        FakeBodyEntity target(ENT_SOLID);
        EXPECT_EQ(GEI_MeshToBody(c.mesh, &target), c.result) << c.name;
        // A result of 0 must leave the target without a body, so the checks further down, which
        // dereference it, are skipped. The inward case isn't a failure in this sense: it returns
        // its own code and still hands over a closed body.
        if (c.result == 0) {
            EXPECT_FALSE(target.object) << c.name;
            continue;
        }
        EXPECT_NEAR(VolumeOf(target), c.volume, 1e-6) << c.name;
        EXPECT_EQ(GEI_IsClosedBody(target.object, false), 1) << c.name;
        // Cleaned: the diagonals between coplanar triangles are gone; numbered.
        EXPECT_EQ(target.object.body->faceCount(), 6) << c.name;
        EXPECT_NE(target.object.body->faceId(0), tvk::kNoId) << c.name;
    }
    // Refused meshes are reported through the return value alone; no message box may appear.
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(FacetBodies, QuadrilateralsSplitFromCornerZeroToTwo) {
    // A box whose top is a twisted quadrilateral: split along 0-2 it holds 7/6, along
    // 1-3 it would hold 4/3.
    ArrayMesh roof;
    // Over the unit base the top has height 1 at corners 4, 5 and 6 and height 2 at 7. Split 4-6,
    // the halves hold 1/2 * 1 and 1/2 * (1 + 1 + 2)/3 = 2/3, together 7/6. Split 5-7, both halves
    // contain corner 7 and hold 2/3 each, together 4/3. The other quadrilaterals are planar, so
    // their diagonals don't affect the volume.
    roof.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 2}};
    roof.Quad(0, 3, 2, 1);  // bottom
    roof.Quad(4, 5, 6, 7);  // the twisted top
    roof.Quad(0, 1, 5, 4);
    roof.Quad(1, 2, 6, 5);
    roof.Quad(2, 3, 7, 6);
    roof.Quad(3, 0, 4, 7);
    FakeBodyEntity target(ENT_SOLID);
    ASSERT_EQ(GEI_MeshToBody(&roof, &target), GEI_MESH_SOLID);
    EXPECT_NEAR(VolumeOf(target), 7.0 / 6.0, 1e-6);
}

TEST_F(FacetBodies, SheetsOfFacetsGivenToEntities) {
    FakeBodyEntity surface(ENT_ASURF), solid(ENT_SOLID);
    const DPt3D a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 0);
    EXPECT_EQ(GEI_SetTriangleBody(nullptr, a, b, c), 0);
    // All three corners lie on the x axis. The state list must still be empty afterwards, since
    // the surface's state may change only once it has received a body.
    EXPECT_EQ(GEI_SetTriangleBody(&surface, a, b, DPt3D(2, 0, 0)), 0);
    EXPECT_TRUE(services_.states.empty());
    ASSERT_EQ(GEI_SetTriangleBody(&surface, a, b, c), 1);
    EXPECT_EQ(surface.object.body->faceCount(), 1);
    EXPECT_NE(surface.object.body->faceId(0), tvk::kNoId);
    ASSERT_EQ(services_.states.size(), 1u);
    // The casts give the expected pair exactly the element type of the recorded list, since
    // make_pair would otherwise deduce the fake's own pointer type.
    EXPECT_EQ(services_.states[0], std::make_pair(static_cast<EntData*>(&surface), int16_t(0)));

    EXPECT_EQ(GEI_SetQuadBody(&solid, a, b, c, c), 0);                  // 2-3-0 degenerate
    EXPECT_EQ(GEI_SetQuadBody(&solid, a, b, c, DPt3D(0, 1, 0.5f)), 0);  // not planar
    ASSERT_EQ(GEI_SetQuadBody(&solid, a, b, c, d), 1);
    // Two separate triangles would have five edges; four means the shared diagonal was merged
    // away.
    EXPECT_EQ(solid.object.body->edgeCount(), 4);
    double area = 0;
    EXPECT_EQ(GEI_EntityArea(solid.object, &area), 1);
    EXPECT_NEAR(area, 1.0, 1e-9);
    EXPECT_EQ(services_.states.size(), 1u);  // only surfaces given a triangle

    EXPECT_FALSE(GEI_MakeQuadBody(a, b, c, DPt3D(0, 1, 0.5f)));
    EXPECT_TRUE(GEI_MakeTriangleBody(a, b, c));
}

TEST_F(FacetBodies, TrianglesGatheredSideBySide) {
    tvk::BodyPtr body;
    // The last two corners coincide, so nothing is built and the null body pointer must stay null.
    EXPECT_EQ(GEI_AddTriangleToBody(&body, DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(1, 0, 0)), 0);
    EXPECT_FALSE(body);
    ASSERT_EQ(GEI_AddTriangleToBody(&body, DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(0, 1, 0)), 1);
    // This second handle keeps the one-triangle body alive, so it can be compared after the next
    // call puts a different body into the variable.
    const tvk::BodyPtr first = body;
    ASSERT_EQ(GEI_AddTriangleToBody(&body, DPt3D(1, 0, 0), DPt3D(1, 1, 0), DPt3D(0, 1, 0)), 1);
    EXPECT_NE(body, first);
    // The triangles share an edge and a plane yet stay two faces: gathering doesn't merge them as
    // GEI_SetQuadBody does.
    EXPECT_EQ(body->faceCount(), 2);
    EXPECT_EQ(first->faceCount(), 1);  // bodies never change
}

TEST_F(FacetBodies, CircleWireAndHealing) {
    tvk::BodyPtr wire;
    // A zero normal gives no plane for the circle, so the call is refused.
    EXPECT_EQ(GEI_MakeCircleWire(Pt3D(1, 2, 3), Pt3D(0, 0, 0), 1.0, &wire), 0);
    ASSERT_EQ(GEI_MakeCircleWire(Pt3D(1, 2, 3), Pt3D(0, 1, 1), 0.5, &wire), 1);
    tvk::geom::ArcData arc;
    ASSERT_TRUE(tvk::geom::arcData(*wire, 0, arc));
    EXPECT_NEAR(arc.radius, 0.5, 1e-12);
    EXPECT_NEAR(arc.centre.y, 2.0, 1e-12);
    // The given normal (0, 1, 1) isn't of unit length. Normalised, y and z are both 1/√2, so their
    // product is 1/2 and twice that is 1; the same holds if the normal points the opposite way.
    EXPECT_NEAR(std::abs(arc.normal.y * arc.normal.z) * 2, 1.0, 1e-9);
    EXPECT_EQ(arc.sweep, 360.0);

    // Healing as the facet route asks it: sewn within 0.001, no other step, no check.
    HealOptions options;
    options.stitchTolerance = 0.001;
    options.makeTolerant = 0;
    options.check = 0;
    // Starting with one null entry shows that results are appended: nothing to heal leaves the
    // size at 1, and the open body raises it to 2.
    std::vector<tvk::BodyPtr> out{nullptr};
    EXPECT_EQ(GEI_HealBodies({}, &out, options), GEI_HEAL_NOTHING);
    EXPECT_EQ(out.size(), 1u);
    const std::vector<tvk::Point3> corners = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const std::vector<std::array<int32_t, 3>> tetra = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};
    // Without its last triangle, 2-0-3, the tetrahedron has a hole of three free edges.
    const std::vector<std::array<int32_t, 3>> open(tetra.begin(), tetra.end() - 1);
    EXPECT_EQ(GEI_HealBodies({tvk::sewTriangles(corners, open).body}, &out, options), GEI_HEAL_OPEN);
    EXPECT_EQ(out.size(), 2u);  // the result is handed back even when it is open
    EXPECT_EQ(GEI_HealBodies({tvk::sewTriangles(corners, tetra).body}, &out, options), GEI_HEAL_CLOSED);
    EXPECT_EQ(out.back()->kind(), tvk::BodyKind::solid);
}

}  // namespace
}  // namespace torvex::test
