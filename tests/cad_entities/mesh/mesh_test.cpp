// The mesh entity's rules as one table: facets from nodes and their normal
// indices, the importers' triangles and quadrilaterals, reversal, mirroring,
// moving marked vertices, undo of a snapshot, clones of a mesh from curves and
// what refuses; then smoothing across creases and the facets of other entities.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "modeling/base/check.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/math/lines.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "tests/acis/acis_fakes.h"
#include "tests/cad_entities/mesh/mesh_fakes.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

// Exercises the mesh entity on meshes small enough to work out by hand, mostly variations of this
// unit square in z = 0. Helpers read normals and compare winding with them, and the fixture adds a
// layer table and an undo history to the mesh fixture's model and services. A table of independent
// checks covers building, reversing, transforming, cloning and snapshots. Longer tests follow for
// undo and redo, splitting into facets, smoothing, and reversing the facets of meshes and of face
// lists.
const Pt3D kSquare[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

Pt3D Normal(const MeshClass& m, int32_t i) {
    const DPt3D& n = m.Normals().at(static_cast<std::size_t>(i));
    return Pt3D(n.x, n.y, n.z);
}

// The geometric normal of facet f's first three corners against the mean of
// their stored normals.
double Agreement(const MeshClass& m, int f) {
    // The cross product of two edges gives the winding's direction and the dot product compares it
    // with the stored normals. For the unit square with normals (0, 0, 1) that is (0, 0, 1) * (0,
    // 0, 3) = 3; if just the winding or just the normals were turned it would be -3.
    const std::vector<Pt3D> c = Corners(m, f);
    const Pt3D geometric = (c[1] - c[0]) ^ (c[2] - c[0]);
    const std::vector<int32_t> ix = Indices(m, f);
    // The sum is not divided by three, because the callers test the sign alone.
    return geometric * (Normal(m, ix[4]) + Normal(m, ix[5]) + Normal(m, ix[6]));
}

// Two quadrilaterals of a strip in z = 0, built by the importers' call.
std::unique_ptr<MeshClass> Strip() {
    // The two squares touch along x = 1, yet each facet brings its own four vertices: facet 0 uses
    // 0 to 3 and facet 1 uses 4 to 7. Later checks rely on the total of 8.
    auto m = std::make_unique<MeshClass>();
    m->AddFacet(4, kSquare, 0);
    const Pt3D next[4] = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}};
    m->AddFacet(4, next, 0);
    return m;
}

class MeshRules : public MeshFixture {
  protected:
    // The base goes first so that the model list and services are in place before the layer table
    // and the undo history become current.
    void SetUp() override {
        MeshFixture::SetUp();
        table_ = std::make_unique<LayerClass>(1, 0);
        savedTable_ = CurrentLayerTable;
        CurrentLayerTable = table_.get();
        undo_SetCurrent(&history_);
    }
    void TearDown() override {
        // Undo is detached and its history cleared while the model's entities still exist; the
        // base TearDown, which clears the model, runs last.
        undo_SetCurrent(nullptr);
        history_.Clear();
        CurrentLayerTable = savedTable_;
        MeshFixture::TearDown();
    }

    // Reachable from the tests, which open and close command lists on it themselves and then undo
    // or redo them.
    UndoList history_;

  private:
    std::unique_ptr<LayerClass> table_;
    LayerClass* savedTable_ = nullptr;
};

TEST_F(MeshRules, EdgeCases) {
    struct Case {
        const char* name;
        // Each check captures nothing and builds its own meshes, so the rows do not depend on
        // their order.
        std::function<void()> check;
    };
    const Case cases[] = {
        {"quadrilateral from nodes: every normal index is valid",
         [] {
             MeshClass computed(kSquare, 4);
             // The fourth corner takes normal 0 rather than 3, although four normals are stored.
             // Code that walks corners and normals in parallel must therefore go through the
             // indices.
             EXPECT_EQ(Indices(computed, 0), (std::vector<int32_t>{0, 1, 2, 3, 0, 1, 2, 0}));
             EXPECT_EQ(computed.NormalCount(), 4);
             EXPECT_EQ(computed.AllocatedPts(), 4);
             MeshClass given(kSquare, 4, Pt3D(0, 0, 1));
             // One given normal serves the whole facet, so the four corners share index 0.
             EXPECT_EQ(Indices(given, 0), (std::vector<int32_t>{0, 1, 2, 3, 0, 0, 0, 0}));
             MeshClass triangle(kSquare, 3);
             EXPECT_EQ(Indices(triangle, 0), (std::vector<int32_t>{0, 1, 2, -1, 0, 1, 2, -1}));
             EXPECT_EQ(Normal(triangle, 2), Pt3D(0, 0, 1));
             // Five nodes form neither a triangle nor a quadrilateral, and the constructor leaves
             // the mesh empty instead of using the first four.
             const Pt3D five[5] = {};
             MeshClass none(five, 5);
             EXPECT_EQ(none.FacetCount(), 0);
             EXPECT_EQ(none.VertexCount(), 0);
         }},
        {"AddTriOrQuad: p3 within 0.0001 of p0 makes one triangle",
         [] {
             MeshClass m;
             // The last point lies 0.00005 from p0, half the tolerance, so it counts as p0 and
             // adds no vertex.
             EXPECT_TRUE(m.AddTriOrQuad(kSquare[0], kSquare[1], kSquare[2], Pt3D(0.00005, 0, 0)));
             EXPECT_EQ(m.FacetCount(), 1);
             EXPECT_EQ(m.VertexCount(), 3);
             EXPECT_EQ(Indices(m, 0)[3], -1);
         }},
        {"AddTriOrQuad: a quadrilateral is two triangles on the diagonal p2-p0",
         [] {
             MeshClass m;
             EXPECT_TRUE(m.AddTriOrQuad(kSquare[0], kSquare[1], kSquare[2], kSquare[3]));
             EXPECT_EQ(m.FacetCount(), 2);
             EXPECT_EQ(m.VertexCount(), 6);
             EXPECT_EQ(m.NormalCount(), 6);
             // The second triangle runs p2, p3, p0, which keeps the turning direction of the
             // square. It has its own copies of p2 and p0, hence 6 vertices and not 4.
             EXPECT_EQ(Corners(m, 1), (std::vector<Pt3D>{kSquare[2], kSquare[3], kSquare[0]}));
             EXPECT_GT(Agreement(m, 1), 0);
         }},
        {"reversing twice restores winding, normals and the reversed byte",
         [] {
             auto m = Strip();
             // Passing p0 again as the fourth point appends a single triangle on vertices 8, 9 and
             // 10, so reversal is checked on both facet shapes.
             m->AddTriOrQuad(kSquare[0], kSquare[1], kSquare[2], kSquare[0]);
             const std::vector<MeshFacet> facets = m->Facets();
             const std::vector<DPt3D> normals = m->Normals();
             m->Reverse();
             EXPECT_EQ(m->Fields().reversed, 1);
             EXPECT_EQ(Indices(*m, 0), (std::vector<int32_t>{3, 2, 1, 0, 3, 2, 1, 0}));
             // A triangle swaps its first three indices and keeps -1 in the fourth place;
             // reversing all four would put -1 first, where readers take it for the end of the
             // facet.
             EXPECT_EQ(Indices(*m, 2), (std::vector<int32_t>{10, 9, 8, -1, 10, 9, 8, -1}));
             EXPECT_EQ(Normal(*m, 0), Pt3D(0, 0, -1));
             // Winding and normals turned together, so they still agree.
             EXPECT_GT(Agreement(*m, 0), 0);
             m->Reverse();
             EXPECT_EQ(m->Fields().reversed, 0);
             for (int f = 0; f < m->FacetCount(); ++f) {
                 const MeshFacet& a = facets[static_cast<std::size_t>(f)];
                 EXPECT_EQ(Indices(*m, f),
                           (std::vector<int32_t>{a.point0, a.point1, a.point2, a.point3, a.normal0, a.normal1,
                                                 a.normal2, a.normal3}));
             }
             for (int32_t i = 0; i < m->NormalCount(); ++i)
                 EXPECT_EQ(Normal(*m, i), Pt3D(normals[i].x, normals[i].y, normals[i].z));
         }},
        {"a mirror leaves the facets wound with their normals",
         [] {
             auto m = Strip();
             Matrix3D mirror;
             // Negating x alone turns every facet's winding over, so the mesh has to reorder
             // corners to stay in step with its normals.
             mirror.m[0][0] = -1;
             mirror.SetType(MATRIX3D_MIRROR);
             m->Transform(2, mirror);
             for (int f = 0; f < m->FacetCount(); ++f)
                 EXPECT_GT(Agreement(*m, f), 0) << f;
             // Facet 1 began at x = 1. A first corner at -2 shows that the corners were reordered,
             // since mirroring them in place would give -1.
             EXPECT_EQ(Corners(*m, 1)[0].x, -2.0);
         }},
        {"moving marked vertices moves the def points and recomputes their facets' normals",
         [] {
             MeshClass m(kSquare, 4);
             const int32_t marked = 2;
             // Only the vertex marked here may move in the transform below; corner 1 is checked
             // for staying put.
             m.SetPointMarks(1, &marked, 1);
             Matrix3D up;
             up.Translate(0, 0, 1);
             m.Transform(1, up);
             EXPECT_EQ(Corners(m, 0)[2], Pt3D(1, 1, 1));
             EXPECT_EQ(m.RefPts(2), Pt3D(1, 1, 1));
             EXPECT_EQ(m.RefPts(1), Pt3D(1, 0, 0));
             // Corners 0 to 2 span a tilted triangle now; the fourth corner, which
             // shares normal 0, takes the triangle of corners 1, 2, 3.
             Pt3D tilted, last;
             // The first triangle's normal points along (0, -1, 1). Both expected normals come
             // from the same helper, so the check concerns which three corners feed each stored
             // normal.
             Pt3D_TriangleNormal(&tilted, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 1));
             Pt3D_TriangleNormal(&last, Pt3D(1, 0, 0), Pt3D(1, 1, 1), Pt3D(0, 1, 0));
             EXPECT_EQ(Normal(m, 1), tilted);
             EXPECT_EQ(Normal(m, 2), tilted);
             EXPECT_EQ(Normal(m, 0), last);
             // Guards the checks above: had the lift not changed the normal, they would pass on a
             // mesh that recomputed nothing.
             EXPECT_NE(tilted, Pt3D(0, 0, 1));
         }},
        {"a clone of a mesh from three curves is a frozen 3 x 10 grid without links",
         [] {
             MeshClass m;
             m.SetSubType(MESH_FROM_CURVES);
             m.Fields().samplingKind = MESH_SAMPLE_DENSE_ENDS;
             for (int i = 0; i < 10; ++i)
                 m.AddTriOrQuad(Pt3D(i, 0, 0), Pt3D(i + 1, 0, 0), Pt3D(i + 1, 1, 0), Pt3D(i, 0, 0));
             ASSERT_EQ(m.VertexCount(), 30);
             // The mesh has three linked parents and 30 vertices, and the clone is expected to
             // record 3 curves of 30 / 3 = 10 points. The source's own fields are not set to these
             // numbers.
             PointClass a(Pt3D(0, 0, 0)), b(Pt3D(0, 1, 0)), c(Pt3D(0, 2, 0));
             for (EntData* p :
                  {static_cast<EntData*>(&a), static_cast<EntData*>(&b), static_cast<EntData*>(&c)})
                 link_Add(p, &m, LINK_CMESH, 0, LINK_STATE_NORMAL);
             std::unique_ptr<EntData> copy(m.Clone(Matrix3D()));
             ASSERT_NE(copy, nullptr);
             auto& clone = dynamic_cast<MeshClass&>(*copy);
             EXPECT_EQ(clone.IsSubType(), MESH_FROZEN_GRID);
             EXPECT_EQ(clone.Fields().curveCount, 3.0);
             EXPECT_EQ(clone.Fields().pointsPerCurve, 10.0);
             EXPECT_EQ(clone.Fields().samplingKind, 0);
             EXPECT_EQ(clone.LinkHead(), nullptr);
             EXPECT_NE(clone.GetId(), m.GetId());
             // The parents and the mesh are locals, so their links are taken off before any of
             // them is destroyed.
             link_RemoveAll(&m, 0, 0);
         }},
        {"a mesh without vertices or def points is not cloned",
         [] {
             MeshClass empty;
             EXPECT_EQ(empty.Clone(Matrix3D()), nullptr);
         }},
        {"a snapshot is given only to a mesh, and only in its own form",
         [] {
             auto m = Strip();
             const std::vector<unsigned char> block = m->MakeSnapshot();
             FakeBodyEntity solid(ENT_SOLID);
             // The block itself is valid here; the refusal comes from the entity being a solid.
             EXPECT_EQ(MeshClass::RestoreSnapshot(&solid, block.data(), static_cast<int32_t>(block.size())),
                       0);
             MeshClass other;
             // One byte short must be refused before anything is written, which the facet count of
             // 0 after the failed attempts confirms.
             EXPECT_EQ(
                 MeshClass::RestoreSnapshot(&other, block.data(), static_cast<int32_t>(block.size()) - 1), 0);
             EXPECT_EQ(MeshClass::RestoreSnapshot(&other, nullptr, 0), 0);
             EXPECT_EQ(other.FacetCount(), 0);
             EXPECT_EQ(MeshClass::RestoreSnapshot(&other, block.data(), static_cast<int32_t>(block.size())),
                       1);
             EXPECT_EQ(other.Facets().size(), m->Facets().size());
             EXPECT_EQ(other.VertexCount(), 8);
         }},
        {"arrays whose indices leave the arrays make no mesh",
         [] {
             const DPt3D v[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
             const DPt3D n[1] = {{0, 0, 1}};
             MeshFacet f;
             // With three vertices the valid indices are 0 to 2, so point2 = 3 is just past the
             // end. The -1 in point3 and normal3 is the triangle mark and is allowed.
             f.point0 = 0, f.point1 = 1, f.point2 = 3, f.point3 = -1;
             f.normal0 = f.normal1 = f.normal2 = 0, f.normal3 = -1;
             ErrorCapture errors;
             MeshClass bad(&f, 1, v, 3, n, 1);
             EXPECT_EQ(bad.FacetCount(), 0);
             EXPECT_FALSE(errors.ErrorLines().empty());
             // The same arrays with this one index put right are accepted, so the refusal above
             // was due to it alone.
             f.point2 = 2;
             MeshClass good(&f, 1, v, 3, n, 1);
             EXPECT_EQ(good.FacetCount(), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed ASSERT inside a check returns from that lambda only, so the remaining rows
        // still run.
        c.check();
    }
}

TEST_F(MeshRules, UndoOfTheSnapshotGivesBackArraysCountsKindAndVectors) {
    // The strip passes from the unique pointer to the model list, which owns it from here on.
    auto* m = Add(Strip().release());
    m->Fields().samplingKind = MESH_SAMPLE_DENSE_START;
    m->Fields().extrusion = Pt3D(0, 0, 2);
    const std::vector<unsigned char> before = m->MakeSnapshot();

    ASSERT_EQ(history_.InitList("mesh change", 1), 1);
    // The state must be recorded before the changes below, inside the open list; recorded later,
    // undo would bring back the changed mesh.
    EXPECT_NE(m->Undo(UNDO_MISC_DATA, 0), 0);
    // Adds two triangles, taking the mesh from 2 facets to 4, so undo has to restore array sizes
    // as well as values.
    m->AddTriOrQuad(Pt3D(5, 5, 5), Pt3D(6, 5, 5), Pt3D(6, 6, 5), Pt3D(5, 6, 5));
    m->Fields().samplingKind = MESH_SAMPLE_DENSE_END;
    m->Fields().extrusion = Pt3D(1, 1, 1);
    ASSERT_EQ(history_.CloseList(), 1);
    const std::vector<unsigned char> after = m->MakeSnapshot();

    history_.PerformUndo(0);
    // Comparing whole snapshots covers the arrays and fields together; the checks after it name
    // the likeliest differences in a readable form.
    EXPECT_EQ(m->MakeSnapshot(), before);
    EXPECT_EQ(m->FacetCount(), 2);
    EXPECT_EQ(m->Fields().extrusion, Pt3D(0, 0, 2));
    history_.PerformRedo();
    EXPECT_EQ(m->MakeSnapshot(), after);

    // An action outside 1..15 is reported and records nothing.
    ErrorCapture errors;
    ASSERT_EQ(history_.InitList("bad", 1), 1);
    EXPECT_EQ(m->Undo(40, 0), 0);
    // Closing answers 0 because the refused action left the list empty.
    EXPECT_EQ(history_.CloseList(), 0);
    ASSERT_EQ(errors.ErrorLines().size(), 1u);
    EXPECT_NE(errors.ErrorLines()[0].find("UNDO_MIN_ACTION_TYPE"), std::string::npos);
}

TEST_F(MeshRules, SplitFacetsMakesOneMeshPerFacetInOneCommand) {
    auto* strip = Add(Strip().release());
    // The caller owns the returned list, hence the unique pointer.
    std::unique_ptr<FaceListClass> faces(static_cast<FaceListClass*>(strip->GetFaceList()));
    ASSERT_NE(faces, nullptr);
    EXPECT_EQ(faces->GetCount(), 1);
    EXPECT_EQ(faces->GetFaceId(0), 1);
    EXPECT_EQ(faces->GetVertexCount(1), 8);
    EXPECT_EQ(faces->GetFacetCount(1), 2);
    // A mesh appears as one face with id 1, and the facet indices count within that face's
    // vertices: 7 is the last of the 8.
    EXPECT_EQ(faces->GetFacets(1)[1].point3, 7);

    ASSERT_EQ(history_.InitList("split", 1), 1);
    EXPECT_EQ(strip->SplitFacets(), 2);
    ASSERT_EQ(history_.CloseList(), 1);
    std::vector<MeshClass*> pieces;
    // The new meshes are found through the model list, where the strip itself remains after the
    // split.
    for (EntListElement* e = model_.GetHead(); e != nullptr; e = e->Next())
        if (e->GetEntity() != strip)
            pieces.push_back(dynamic_cast<MeshClass*>(e->GetEntity()));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(Corners(*pieces[1], 0), Corners(*strip, 1));
    EXPECT_EQ(pieces[1]->AllocatedPts(), 4);
    history_.PerformUndo(0);
    // Undo marks the pieces as deleted without freeing them, so their flags can still be read
    // through the saved pointers.
    for (MeshClass* piece : pieces)
        EXPECT_NE(piece->Flags().deleteState, ENT_LIVE);
}

// A box corner seen from three faces (normals 90 degrees apart) and a gentle
// fold (normals 10 degrees apart), each facet with vertices of its own.
TEST_F(MeshRules, SmoothingAveragesWithinTheLimitAndKeepsCreases) {
    // Each facet adds three vertices in order: floor 0 to 2, wall1 3 to 5, wall2 6 to 8, flat 9 to
    // 11, bent 12 to 14. The indices checked below follow from this.
    MeshClass m;
    const Pt3D o(0, 0, 0);
    // Three facets around the corner at the origin: z = 0, y = 0, x = 0.
    const Pt3D floor[3] = {o, {0, 1, 0}, {1, 0, 0}};
    const Pt3D wall1[3] = {o, {1, 0, 0}, {0, 0, 1}};
    const Pt3D wall2[3] = {o, {0, 0, 1}, {0, 1, 0}};
    for (const Pt3D* t : {floor, wall1, wall2})
        m.AddFacet(3, t, 0);
    // Two facets meeting at (5, 0, 0) - (5, 1, 0) at 10 degrees.
    const double tilt = 10 * M_PI / 180;
    const Pt3D flat[3] = {{4, 0, 0}, {5, 0, 0}, {5, 1, 0}};
    const Pt3D bent[3] = {{5, 0, 0}, {5 + std::cos(tilt), 0, std::sin(tilt)}, {5, 1, 0}};
    m.AddFacet(3, flat, 0);
    m.AddFacet(3, bent, 0);

    // The limit of 20 degrees lies between the fold's 10 and the corner's 90, so one call shows
    // both outcomes.
    m.SmoothNormals(0, 20);
    ASSERT_EQ(m.NormalCount(), m.VertexCount());
    for (int f = 0; f < m.FacetCount(); ++f) {
        const std::vector<int32_t> ix = Indices(m, f);
        // After smoothing, each corner's normal index equals its point index, which is why the
        // checks below can look up a normal by vertex number.
        EXPECT_EQ(std::vector<int32_t>(ix.begin(), ix.begin() + 4),
                  std::vector<int32_t>(ix.begin() + 4, ix.end()));
    }
    // The corner is a crease: each facet keeps its own normal there.
    EXPECT_EQ(Normal(m, 0), Pt3D(0, 0, -1));
    EXPECT_EQ(Normal(m, 3), Pt3D(0, -1, 0));
    EXPECT_EQ(Normal(m, 6), Pt3D(-1, 0, 0));
    // The fold is smooth: both facets share the mean normal on their common edge,
    // and keep their own elsewhere.
    const Pt3D mean = Pt3D(0, 0, 1) + Pt3D(-std::sin(tilt), 0, std::cos(tilt));
    // Two unit normals 10 degrees apart average to one 5 degrees from each, about (-0.087, 0,
    // 0.996) once normalized.
    Pt3D unit = mean;
    unit.Normalize();
    EXPECT_EQ(Normal(m, 10), unit);  // flat's (5, 0, 0)
    EXPECT_EQ(Normal(m, 12), unit);  // bent's (5, 0, 0)
    EXPECT_EQ(Normal(m, 9), Pt3D(0, 0, 1));
    EXPECT_EQ(Normal(m, 13), Pt3D(-std::sin(tilt), 0, std::cos(tilt)));
}

// A vertex that is not a finite number never reaches the smoothing's cells:
// the mesh keeps its normals and the fault is reported, whichever coordinate
// holds it.
TEST_F(MeshRules, SmoothingRefusesAVertexThatIsNotAFiniteNumber) {
    const double nan = std::nan(""), inf = INFINITY;
    const struct {
        const char* name;
        Pt3D bad;
    } cases[] = {
        {"x not a number", {nan, 0, 0}},
        {"y not a number", {0, nan, 0}},
        {"z infinite", {0, 0, inf}},
        {"x below every cell", {-inf, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshClass m;
        const Pt3D good[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        // The sound facet shares positions with the faulty one, so smoothing part of the mesh
        // would show in the normals.
        const Pt3D bent[3] = {{1, 0, 0}, {0, 1, 0}, c.bad};
        m.AddFacet(3, good, 0);
        m.AddFacet(3, bent, 0);
        const std::vector<DPt3D> normals = m.Normals();
        LogCapture log;
        // The counter keeps running across cases, so each one checks for a rise of exactly one.
        const int64_t failures = tvx::CheckFailureCount();
        m.SmoothNormals(0, 20);
        EXPECT_EQ(tvx::CheckFailureCount(), failures + 1);
        // Equal sizes must hold before the byte comparison reads both arrays. Bytes are compared
        // because a normal derived from such a vertex may be NaN, which is unequal even to itself.
        ASSERT_EQ(m.Normals().size(), normals.size());
        EXPECT_EQ(std::memcmp(m.Normals().data(), normals.data(), normals.size() * sizeof(DPt3D)), 0);
    }
}

TEST_F(MeshRules, FacetsOfMeshesAndFaceListsReverse) {
    auto m = Strip();
    // A stored primitive would go on showing the old facets, so reversal has to destroy handle 42
    // once and reset the field to 0.
    m->SetRenderPrimitive(42);
    EXPECT_TRUE(Ent_ReverseFacets(m.get()));
    EXPECT_EQ(Normal(*m, 0), Pt3D(0, 0, -1));
    EXPECT_EQ(m->RenderPrimitive(), 0);
    EXPECT_EQ(meshServices.destroyed, std::vector<std::intptr_t>{42});
    // The reversed byte belongs to Reverse, not to the facets.
    EXPECT_EQ(m->Fields().reversed, 0);

    FakeBodyEntity solid(ENT_SOLID);
    FaceListClass* list = solid.FacetList(true);
    // Face 7 is announced with 4 vertices, 1 normal and 2 facets, matching what is added next.
    list->AddFace(7, 4, 1, 2);
    for (const Pt3D& p : kSquare)
        list->AddVertex(7, p.x, p.y, p.z);
    const DPt3D up(0, 0, 1);
    list->AddNormal(7, &up);
    list->AddFacet(7, 0, 1, 2, -1, 0, 0, 0, -1);
    list->AddFacet(7, 0, 1, 2, 3, 0, 0, 0, 0);
    EXPECT_TRUE(Ent_ReverseFacets(&solid));
    // Both facets use this one normal, so it must be negated once for the face; once per facet
    // would turn it back to 1.
    EXPECT_EQ(list->GetNormals(7)[0].z, -1.0f);
    EXPECT_EQ(list->GetFacets(7)[0].point0, 2);
    EXPECT_EQ(list->GetFacets(7)[1].point0, 3);
    EXPECT_EQ(list->GetFacets(7)[1].point1, 2);
    EXPECT_EQ(solid.displayDrops, 1);
    // An entity without facets is answered with false.
    ShownEntity line;
    EXPECT_FALSE(Ent_ReverseFacets(&line));
}

// Reversing a mesh of 12 facets turns every facet over and negates every
// normal, once; reversing it again gives back exactly the arrays it had, for
// triangles and for quadrilaterals alike.
TEST_F(MeshRules, ReversingTwiceGivesBackTheExactArrays) {
    for (const bool quads : {false, true}) {
        SCOPED_TRACE(quads ? "quadrilaterals" : "triangles");
        std::vector<DPt3D> vertices, normals;
        // The highest point index is 11 + 3 = 14, within the 16 vertices; the normal indices 15 -
        // k then run from 1 to 15.
        for (int k = 0; k < 16; ++k) {
            vertices.emplace_back(0.25f * k, static_cast<float>(k % 4), 1.0f / (k + 1));
            normals.emplace_back(0.1f * k, -0.2f, k % 2 == 0 ? 1.0f : -1.0f);
        }
        std::vector<MeshFacet> facets;
        for (int32_t f = 0; f < 12; ++f) {
            // Normal indices apart from the point indices, so a swap of the wrong pair shows.
            const int32_t a = f, b = f + 1, c = f + 2, d = quads ? f + 3 : -1;
            // For f = 0 a quadrilateral has points 0, 1, 2, 3 and normals 15, 14, 13, 12;
            // reversed, it must read 3, 2, 1, 0 and 12, 13, 14, 15.
            facets.push_back(MeshFacet{a, b, c, d, 15 - a, 15 - b, 15 - c, quads ? 15 - (f + 3) : -1, 0});
        }
        MeshClass m(facets.data(), 12, vertices.data(), 16, normals.data(), 16);
        ASSERT_EQ(m.FacetCount(), 12);
        const std::vector<MeshFacet> before = m.Facets();
        const std::vector<DPt3D> normalsBefore = m.Normals();

        ASSERT_TRUE(Ent_ReverseFacets(&m));
        for (int32_t f = 0; f < 12; ++f) {
            const MeshFacet& o = before[f];
            const MeshFacet& r = m.Facets()[f];
            if (quads)
                EXPECT_EQ(Indices(m, f), (std::vector<int32_t>{o.point3, o.point2, o.point1, o.point0,
                                                               o.normal3, o.normal2, o.normal1, o.normal0}));
            else
                EXPECT_EQ(Indices(m, f), (std::vector<int32_t>{o.point2, o.point1, o.point0, -1, o.normal2,
                                                               o.normal1, o.normal0, -1}));
            EXPECT_EQ(r.faceId, o.faceId);
        }
        // Neighbouring facets share normals, so negation has to go through the array and not
        // through the facets' corners. Normal 0 belongs to no facet and is expected to turn as
        // well.
        for (int32_t n = 0; n < 16; ++n) {
            EXPECT_EQ(m.Normals()[n].x, -normalsBefore[n].x);
            EXPECT_EQ(m.Normals()[n].z, -normalsBefore[n].z);
        }

        ASSERT_TRUE(Ent_ReverseFacets(&m));
        ASSERT_EQ(m.Facets().size(), before.size());
        EXPECT_EQ(std::memcmp(m.Facets().data(), before.data(), sizeof(MeshFacet) * before.size()), 0);
        // Changing a float's sign twice restores its exact bits, so no tolerance is needed; a byte
        // comparison would also catch a 0 left as -0.
        EXPECT_EQ(std::memcmp(m.Normals().data(), normalsBefore.data(), sizeof(DPt3D) * 16), 0);
    }
}

}  // namespace
}  // namespace torvex::test
