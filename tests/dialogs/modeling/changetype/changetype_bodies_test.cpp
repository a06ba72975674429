// Change Type on kernel bodies and meshes in the program's wiring, over real
// kernel bodies and a real undo history:
//   - to curves: a block's 12 edges, a sheet's isolines, a sphere's
//     silhouettes on the sphere and following the view;
//   - to surfaces: a block's 6 faces and a torus's sheets, valid and of the
//     source's area; mesh facets by their planarity;
//   - to solids: a closed cube mesh, open and inside-out meshes refused by
//     name, a two-lump solid split, a one-lump solid reported;
//   - to meshes: the facet explode, an empty mesh kept, the facet count
//     following the asked parameters, the reuse question asked once, the
//     preview putting every shown flag back;
//   - one Undo after deleting the sources gives them back with their ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/features/mesh_bodies.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/surfaces/imprint.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/dialogs/modeling/changetype/changetype_commands.h"
#include "modeling/display/view/view.h"
#include "modeling/files/stl/stl_writer.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/mesh/facet_body.h"
#include "tests/dialogs/properties/entedit_fixture.h"

namespace torvex::test {
namespace {

using C = ChangeTypeCommand;

// The answer hook is a lambda without captures, so each case hands its answer over through this
// variable.
int16_t g_reuseAnswer = 1;

// The Mesh Parameters dialog, scripted: answers with its parameters and
// notes, at each question, which entities were shown.
class ScriptedMeshParams : public MeshParamsPort {
  public:
    // A refused question returns before the parameters are written, so the caller's values stay as
    // they were. The list of shown entities is rebuilt at each question and describes only the
    // latest one, while askedFor grows until a test clears it.
    bool Ask(EntData& entity, FacetParams* params) override {
        ++asked;
        shownWhileAsked.clear();
        for (EntData* e : ModelList->Order())
            if (e->Flags().shown != 0)
                shownWhileAsked.push_back(e);
        askedFor.push_back(&entity);
        if (!confirm)
            return false;
        *params = answer;
        return true;
    }
    FacetParams answer;
    bool confirm = true;
    int asked = 0;
    std::vector<EntData*> askedFor;
    std::vector<EntData*> shownWhileAsked;
};

// A unit cube's corners and its 12 outward triangles.
const Pt3D kCube[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                       {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// Two triangles per face, the bottom face (z = 0) first, so leaving out the first two opens the
// cube at the bottom. The first, 0-3-2, runs (0,0,0), (0,1,0), (1,1,0), and its normal points down
// z, out of the cube.
const int32_t kCubeTriangles[12][3] = {{0, 3, 2}, {0, 2, 1}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                       {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};

// Builds source entities, runs one command on them and finds what it made by comparing the model
// with a copy of its list taken just before. Sources must therefore be in the model before Run is
// called, and Made, Curves and Added speak only of the latest run.
class ChangeTypeBodies : public EntEditFixture {
  protected:
    void SetUp() override {
        EntEditFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // lines below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        stl_SetMeshParamsPort(&params_);
        globals->Quiet = 0;  // the refusals and the question are shown, to the answer hook
        params_.answer.surfaceTolerance = 0.1;
        params_.answer.normalTolerance = 15.0;
        // These two are program-wide settings, so a value left by an earlier test would otherwise
        // reach this one. The layer check on the split solid is made with the first one at 0.
        ChangeType_UseCurrentLayer = 0;
        ChangeType_MeshParams = FacetParams{};
    }
    void TearDown() override {
        // The port points at a member of this fixture, so it has to be taken back before the
        // fixture is destroyed.
        stl_SetMeshParamsPort(nullptr);
        EntEditFixture::TearDown();
    }

    // A solid holding the body (ids numbered); a plain solid is updated.
    SolidClass* AddSolid(const tvk::BodyPtr& body, uint8_t subType = solidsub::plain) {
        // Isoline counts of 0 keep isolines out of the curve counts: a block then gives its 12
        // edges and nothing else. The checks here are EXPECT, not ASSERT, because a fatal
        // assertion can't be used in a function that returns a value.
        auto* solid = new SolidClass();
        solid->SetSubType(subType);
        solid->data.IsoU = 0;
        solid->data.IsoV = 0;
        EXPECT_EQ(GEI_ReplaceBody(solid, KernelObject::OfBody(body), true), 1);
        if (subType == solidsub::plain)
            solid->Update();
        EXPECT_TRUE(ModelList->Append(solid));
        return solid;
    }
    SolidClass* AddBlock(const tvk::Point3& centre, double x, double y, double z) {
        return AddSolid(tvk::makeBlock(tvk::Frame{centre}, x, y, z).body);
    }
    // A mesh of triangles (and quadrilaterals: a fourth index) with one
    // normal per facet.
    MeshClass* AddMesh(const std::vector<Pt3D>& corners, const std::vector<std::vector<int32_t>>& facets) {
        std::vector<DPt3D> vertices;
        for (const Pt3D& p : corners)
            vertices.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
        std::vector<DPt3D> normals;
        std::vector<MeshFacet> records;
        for (const std::vector<int32_t>& f : facets) {
            // The normal comes from the first three corners in their winding order, so reversing a
            // facet also flips its normal. A quadrilateral's fourth corner has no say in it, even
            // when it lies off the plane.
            const Pt3D n = (corners[f[1]] - corners[f[0]]) ^ (corners[f[2]] - corners[f[0]]);
            // Taken before the normal is added, so it is the index the new normal will get: facet
            // 0 uses normal 0, facet 1 normal 1, and so on. The explode test relies on each facet
            // having a normal of its own.
            const int32_t k = static_cast<int32_t>(normals.size());
            normals.emplace_back(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z));
            MeshFacet r;
            r.point0 = f[0];
            r.point1 = f[1];
            r.point2 = f[2];
            // A triangle carries -1 as both its fourth point and its fourth normal; the two have
            // to agree on whether there is a fourth corner.
            r.point3 = f.size() > 3 ? f[3] : -1;
            r.normal0 = r.normal1 = r.normal2 = k;
            r.normal3 = f.size() > 3 ? k : -1;
            records.push_back(r);
        }
        auto* mesh = new MeshClass(records.data(), static_cast<int32_t>(records.size()), vertices.data(),
                                   static_cast<int32_t>(vertices.size()), normals.data(),
                                   static_cast<int32_t>(normals.size()));
        EXPECT_TRUE(ModelList->Append(mesh));
        return mesh;
    }
    // The cube mesh with the first `skip` triangles left out, wound inwards on request.
    MeshClass* AddCube(int skip = 0, bool inwards = false) {
        std::vector<std::vector<int32_t>> facets;
        for (int i = skip; i < 12; ++i) {
            const int32_t* t = kCubeTriangles[i];
            // Swapping the last two corners reverses the winding: 0-3-2 becomes 0-2-3. AddMesh
            // works out the normals from the corners, so they turn inwards as well and the mesh
            // stays consistent with itself.
            facets.push_back(inwards ? std::vector<int32_t>{t[0], t[2], t[1]}
                                     : std::vector<int32_t>{t[0], t[1], t[2]});
        }
        return AddMesh(std::vector<Pt3D>(std::begin(kCube), std::end(kCube)), facets);
    }
    // The live entities of a type that the last run added, in model order.
    template <class T>
    std::vector<T*> Made(int32_t type) const {
        // T has to be the class that goes with the type code, since the cast gives null for an
        // entity of another class.
        std::vector<T*> out;
        for (EntData* e : Added())
            if (e->Type() == type)
                out.push_back(dynamic_cast<T*>(e));
        return out;
    }
    // The live curves (anything but solids and surfaces) the last run added.
    std::vector<EntData*> Curves() const {
        std::vector<EntData*> out;
        for (EntData* e : Added())
            if (e->Type() != ENT_SOLID && e->Type() != ENT_ASURF)
                out.push_back(e);
        return out;
    }
    // An entity counts when it is live and its pointer was not in the list before the run. A
    // source brought back by Undo was in that list, so it is never taken for a result, and results
    // that Undo removed drop out.
    std::vector<EntData*> Added() const {
        std::vector<EntData*> out;
        for (EntData* e : ModelList->Order())
            if (e->Flags().deleteState == ENT_LIVE &&
                std::find(before_.begin(), before_.end(), e) == before_.end())
                out.push_back(e);
        return out;
    }
    // A failed measurement is reported but does not stop the test; the caller goes on with an area
    // of 0.
    static double Area(EntData* e) {
        double area = 0.0;
        EXPECT_EQ(GEI_BodyArea(e, &area), 1);
        return area;
    }
    static double Volume(EntData* e) {
        double volume = 0.0;
        EXPECT_TRUE(Solid_GetVolume(e, &volume));
        return volume;
    }
    // A missing body counts as invalid, so an entity that was made without one fails the check
    // instead of crashing it.
    static bool Valid(EntData* e) {
        const KernelObject body = GEI_GetBody(e);
        return body.body != nullptr && tvk::isValid(*body.body);
    }
    // The model's list is copied before the command starts, and each run replaces the copy of the
    // one before. Results of an earlier run that are still live then count as old entities.
    ChangeTypeOutcome Run(C command, const std::vector<EntData*>& list, int16_t deleteSources = 0) {
        before_ = ModelList->Order();
        return ChangeType_RunCommand(command, 0, list, deleteSources);
    }

    ScriptedMeshParams params_;
    std::vector<EntData*> before_;
};

// ---- curves ----

TEST_F(ChangeTypeBodies, BlockGivesItsTwelveEdgesAsOneCommand) {
    SolidClass* block = AddBlock({0, 0, 0}, 4, 3, 2);
    // Twelve curves must add a single step, so that one Undo removes them all.
    const int16_t steps = UndoCount();
    const ChangeTypeOutcome out = Run(C::ToCurves, {block});
    EXPECT_EQ(out.converted, 1);
    const std::vector<EntData*> curves = Curves();
    EXPECT_EQ(curves.size(), 12u);
    for (EntData* c : curves)
        EXPECT_NE(c->Flags().IsSelected(), 0);
    EXPECT_EQ(UndoCount(), steps + 1);
    history_->PerformUndo(0);
    EXPECT_TRUE(Curves().empty());
}

TEST_F(ChangeTypeBodies, SheetIsolinesComeBesideItsEdges) {
    auto* sheet = new ASurfClass();
    sheet->SetSubType(ASURF_FREE);
    ASSERT_EQ(
        GEI_ReplaceBody(
            sheet, KernelObject::OfBody(GEI_MakeQuadBody({0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0})), true),
        1);
    // The counts differ so that using one of them for both directions would show: 3 + 3 + 4 gives
    // 10 curves and 2 + 2 + 4 gives 8, not 9.
    sheet->fields.IsoU = 3;
    sheet->fields.IsoV = 2;
    sheet->Update();
    ASSERT_TRUE(ModelList->Append(sheet));
    ASSERT_EQ(Run(C::ToCurves, {sheet}).converted, 1);
    // 3 + 2 isolines and the square's 4 edges; a plane has no silhouette.
    EXPECT_EQ(Curves().size(), 9u);
}

TEST_F(ChangeTypeBodies, SphereSilhouettesLieOnTheSphereAndFollowTheView) {
    ASSERT_NE(gCurView, nullptr);
    SolidClass* sphere = AddSolid(tvk::makeSphere({1, 2, 3}, 5.0).body);
    std::vector<std::vector<Pt3D>> seen;
    for (const Pt3D& eye : {Pt3D(1, 2, 100), Pt3D(100, 2, 3)}) {
        SCOPED_TRACE(eye.x);
        // The up direction must not run along the line of sight. The first eye looks down z and
        // takes y as up; the second looks along x and can take z.
        gCurView->SetEyeAndTarget(eye, {1, 2, 3}, eye.z > 50 ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1));
        // Starts each view with an empty history, so the Undo at the end of the pass can only take
        // back this pass's curves.
        history_->Clear();
        ASSERT_EQ(Run(C::ToCurves, {sphere}).converted, 1);
        std::vector<Pt3D> points;
        for (EntData* c : Curves())
            if (dynamic_cast<LineClass*>(c) != nullptr)
                for (int32_t i = 0; i < c->NumDefPts(); ++i) {
                    const Pt3D p = c->RefPts(i);
                    EXPECT_NEAR((p - Pt3D(1, 2, 3)).Length(), 5.0, 1e-7);
                    points.push_back(p);
                }
        ASSERT_FALSE(points.empty()) << "the sphere has a silhouette";
        seen.push_back(points);
        history_->PerformUndo(0);
    }
    // Seen down z the outline lies in z = 3; seen along x it lies in x = 1.
    EXPECT_NEAR(seen[0].front().z, 3.0, 1e-6);
    EXPECT_NEAR(seen[1].front().x, 1.0, 1e-6);
}

// ---- surfaces ----

TEST_F(ChangeTypeBodies, BodiesBecomeValidSurfacesOfTheirArea) {
    struct Case {
        const char* name;
        tvk::BodyPtr body;
        uint8_t subType;
        size_t surfaces;
        double area;
        double within;  // relative
    };
    const double R = 5.0, r = 1.5;
    // The block's area is 2 * (12 + 8 + 6) = 52. The torus has 4 * pi^2 * 5 * 1.5, about 296, and
    // may be off by 1 percent, about 3; a result covering only half of it would miss by 148.
    const Case cases[] = {
        {"block", tvk::makeBlock(tvk::Frame{}, 4, 3, 2).body, solidsub::plain, 6, 2 * (12 + 8 + 6), 1e-9},
        // The torus's closed face divided into four spline sheets, which
        // approximate it: the whole torus, not half of it.
        {"torus", tvk::makeTorus(tvk::Frame{}, R, r).body, GEI_TORUS_FIRST, 4,
         4 * std::numbers::pi * std::numbers::pi * R * r, 1e-2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* source = AddSolid(c.body, c.subType);
        // An unusual colour, so that finding it on each surface shows it was taken over from the
        // source.
        source->SetColor(Color8(0, 128, 255));
        ASSERT_EQ(Run(C::ToSurfaces, {source}).converted, 1);
        const std::vector<ASurfClass*> made = Made<ASurfClass>(ENT_ASURF);
        ASSERT_FALSE(made.empty());
        double area = 0.0;
        for (ASurfClass* s : made) {
            EXPECT_TRUE(Valid(s));
            EXPECT_EQ(s->IsSubType(), ASURF_FREE);
            Color8 colour;
            s->GetColor(&colour);
            EXPECT_EQ(colour, Color8(0, 128, 255));
            area += Area(s);
        }
        EXPECT_EQ(made.size(), c.surfaces);
        EXPECT_NEAR(area, c.area, c.within * c.area);
        history_->PerformUndo(0);
        EXPECT_TRUE(Made<ASurfClass>(ENT_ASURF).empty());
    }
}

TEST_F(ChangeTypeBodies, MeshFacetsBecomePlanesByTheirPlanarity) {
    struct Case {
        const char* name;
        double lift;  // of the quadrilateral's fourth corner off its plane
        size_t quadSurfaces;
    };
    // The limit for planarity lies between the last two lifts: 1e-15 still gives one surface for
    // the quadrilateral, while 1e-13 splits it into two triangles.
    const Case cases[] = {{"planar", 0.0, 1}, {"1e-15 off", 1e-15, 1}, {"1e-13 off", 1e-13, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two triangles and a quadrilateral; the corners near 0 keep the tiny lift in floats.
        MeshClass* mesh =
            AddMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, c.lift}, {3, 0, 0}, {4, 0, 0}, {4, 1, 0}},
                    {{4, 5, 6}, {4, 6, 5}, {0, 1, 2, 3}});
        ASSERT_EQ(Run(C::ToSurfaces, {mesh}).converted, 1);
        const std::vector<ASurfClass*> made = Made<ASurfClass>(ENT_ASURF);
        // The two triangles share the same three corners with opposite windings, and each still
        // gives a surface, so the totals are 3, 3 and 4.
        EXPECT_EQ(made.size(), 2 + c.quadSurfaces);
        for (ASurfClass* s : made) {
            EXPECT_TRUE(Valid(s));
            EXPECT_EQ(s->Flags().IsSelected(), 0);
        }
        history_->PerformUndo(0);
    }
}

// ---- solids ----

TEST_F(ChangeTypeBodies, ClosedCubeMeshBecomesOneValidUnitSolid) {
    MeshClass* cube = AddCube();
    ASSERT_EQ(cube->FacetCount(), 12);
    ASSERT_EQ(Run(C::ToSolids, {cube}).converted, 1);
    const std::vector<SolidClass*> made = Made<SolidClass>(ENT_SOLID);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(Valid(made[0]));
    // A volume of 1 shows that the twelve triangles were joined into one closed body with its
    // inside on the right side.
    EXPECT_NEAR(Volume(made[0]), 1.0, 1e-9);
    EXPECT_EQ(cube->Flags().deleteState, ENT_LIVE) << "kept with delete-sources off";
}

TEST_F(ChangeTypeBodies, MeshesThatEncloseNoSolidAreRefusedByName) {
    struct Case {
        const char* name;
        int skip;
        bool inwards;
    };
    // The first mesh has lost both bottom triangles and keeps 10. The second has all 12 and is
    // closed, so being closed is not enough for a mesh to be accepted.
    const Case cases[] = {{"open: the bottom left out", 2, false}, {"wound inwards", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshClass* mesh = AddCube(c.skip, c.inwards);
        char name[64] = {};
        // Asks for the name before the run, so that the message can be compared with what the mesh
        // was called when the command began.
        mesh->DefaultName(name, static_cast<int>(sizeof name), 1);
        const std::vector<DPt3D> before = mesh->Vertices();
        const int16_t steps = UndoCount();
        Boxes().clear();
        // Deleting the sources is asked for here, so the mesh staying live shows that a refusal
        // overrides that request.
        EXPECT_EQ(Run(C::ToSolids, {mesh}, 1).converted, 0);
        EXPECT_TRUE(Made<SolidClass>(ENT_SOLID).empty());
        EXPECT_EQ(UndoCount(), steps) << "no undo step";
        EXPECT_EQ(mesh->Flags().deleteState, ENT_LIVE);
        EXPECT_EQ(mesh->Vertices().size(), before.size());
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_NE(Boxes()[0].find(name), std::string::npos) << Boxes()[0];
    }
}

TEST_F(ChangeTypeBodies, TwoLumpSolidSplitsIntoTwoAndOneUndoGivesItBack) {
    const tvk::BodyPtr a = tvk::makeBlock(tvk::Frame{}, 4, 3, 2).body;
    const tvk::BodyPtr b = tvk::makeBlock(tvk::Frame{{10, 0, 0}}, 1, 1, 1).body;
    // The blocks lie 10 apart and don't touch, so the combined body is one solid made of two
    // separate lumps, with volumes 24 and 1.
    SolidClass* both = AddSolid(tvk::combineBodies(*a, *b).body);
    both->SetColor(Color8(200, 10, 10));
    both->Flags().layer = 3;
    // The face ids are copied out before the run, because afterwards the solid's body may no
    // longer be the same one. They are compared one by one, in face order, after the Undo.
    const std::vector<int32_t> ids = [&] {
        std::vector<int32_t> out;
        const tvk::BodyPtr body = GEI_GetBody(both).body;
        for (int f = 0; f < body->faceCount(); ++f)
            out.push_back(body->faceId(f));
        return out;
    }();
    // The count is of sources converted, not of results: one solid split in two answers 1.
    ASSERT_EQ(Run(C::ToSolids, {both}, 1).converted, 1);
    std::vector<SolidClass*> made = Made<SolidClass>(ENT_SOLID);
    ASSERT_EQ(made.size(), 2u);
    std::vector<double> volumes;
    for (SolidClass* s : made) {
        EXPECT_TRUE(Valid(s));
        volumes.push_back(Volume(s));
        Color8 colour;
        s->GetColor(&colour);
        EXPECT_EQ(colour, Color8(200, 10, 10));
        EXPECT_EQ(s->GetLayer(), 3);
    }
    // Sorting frees the check from the order in which the lumps become solids.
    std::sort(volumes.begin(), volumes.end());
    EXPECT_NEAR(volumes[0], 1.0, 1e-9);
    EXPECT_NEAR(volumes[1], 24.0, 1e-9);
    // The deleted source can still be read through its pointer; it is only marked, and the Undo
    // below makes this same entity live again.
    EXPECT_NE(both->Flags().deleteState, ENT_LIVE);

    history_->PerformUndo(0);
    EXPECT_EQ(both->Flags().deleteState, ENT_LIVE);
    EXPECT_EQ(Made<SolidClass>(ENT_SOLID).size(), 0u);
    const tvk::BodyPtr body = GEI_GetBody(both).body;
    ASSERT_EQ(body->faceCount(), static_cast<int>(ids.size()));
    for (int f = 0; f < body->faceCount(); ++f)
        EXPECT_EQ(body->faceId(f), ids[static_cast<size_t>(f)]);
}

TEST_F(ChangeTypeBodies, OneLumpSolidIsReportedAndLeftAlone) {
    SolidClass* block = AddBlock({0, 0, 0}, 1, 1, 1);
    const int16_t steps = UndoCount();
    Boxes().clear();
    // With deletion asked for, a solid that has nothing to split must still stay, and the single
    // message is the only trace of the command.
    EXPECT_EQ(Run(C::ToSolids, {block}, 1).converted, 0);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(UndoCount(), steps);
    EXPECT_EQ(block->Flags().deleteState, ENT_LIVE);
}

// ---- meshes ----

TEST_F(ChangeTypeBodies, MeshExplodesIntoOneMeshPerFacetWithItsNormals) {
    MeshClass* mesh = AddCube(2);
    ASSERT_EQ(mesh->FacetCount(), 10);
    // Set to a value other than 0, so that a new mesh that merely keeps a default would show up
    // below.
    mesh->Fields().reversed = 1;
    ASSERT_EQ(Run(C::ToMeshes, {mesh}).converted, 1);
    const std::vector<MeshClass*> made = Made<MeshClass>(ENT_MESH);
    ASSERT_EQ(made.size(), 10u);
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(made[i]->FacetCount(), 1);
        EXPECT_EQ(made[i]->Fields().reversed, 1);
        // Result i is compared with source facet i, so the new meshes must follow the facet order.
        // Each has its own list of normals, which is why both sides look the normal up through
        // their own facet's index. The values are compared exactly: they are copied, not worked
        // out again.
        const DPt3D& own = mesh->Normals()[static_cast<size_t>(mesh->Facets()[i].normal0)];
        const DPt3D& given = made[i]->Normals()[static_cast<size_t>(made[i]->Facets()[0].normal0)];
        EXPECT_EQ(given.x, own.x);
        EXPECT_EQ(given.y, own.y);
        EXPECT_EQ(given.z, own.z);
    }

    // A mesh with nothing in it is not counted and stays, sources deleted or not.
    auto* empty = new MeshClass();
    ASSERT_TRUE(ModelList->Append(empty));
    EXPECT_EQ(Run(C::ToMeshes, {empty}, 1).converted, 0);
    EXPECT_EQ(empty->Flags().deleteState, ENT_LIVE);
}

TEST_F(ChangeTypeBodies, BodyMeshFollowsTheAskedParameters) {
    SolidClass* sphere = AddSolid(tvk::makeSphere({0, 0, 0}, 5.0).body);
    std::vector<int32_t> counts;
    for (double angle : {30.0, 5.0}) {
        params_.answer.normalTolerance = angle;
        // Looser than the fixture's 0.1 and the same in both passes, so only the angle can account
        // for the difference in facets.
        params_.answer.surfaceTolerance = 0.5;
        ASSERT_EQ(Run(C::ToMeshes, {sphere}).converted, 1);
        const std::vector<MeshClass*> made = Made<MeshClass>(ENT_MESH);
        ASSERT_EQ(made.size(), 1u);
        counts.push_back(made[0]->FacetCount());
        // Takes the mesh away again, so both passes start from the sphere alone.
        history_->PerformUndo(0);
    }
    EXPECT_GT(counts[1], counts[0]) << "finer angles, more facets";

    // A cancelled dialog converts nothing and records nothing.
    params_.confirm = false;
    const int16_t steps = UndoCount();
    EXPECT_EQ(Run(C::ToMeshes, {sphere}).converted, 0);
    EXPECT_EQ(UndoCount(), steps);

    // A solid without a body cannot be faceted: named, nothing recorded.
    params_.confirm = true;
    // The dialog is confirmed for this one, so the refusal comes from the missing body and not
    // from a cancelled question.
    auto* bare = new SolidClass();
    ASSERT_TRUE(ModelList->Append(bare));
    Boxes().clear();
    EXPECT_EQ(Run(C::ToMeshes, {bare}, 1).converted, 0);
    EXPECT_EQ(UndoCount(), steps);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(bare->Flags().deleteState, ENT_LIVE);
}

TEST_F(ChangeTypeBodies, ReuseIsAskedOnceAndThePreviewPutsEveryShownFlagBack) {
    std::vector<EntData*> solids;
    for (double x : {0.0, 10.0, 20.0})
        solids.push_back(AddBlock({x, 0, 0}, 1, 1, 1));
    LineClass* hidden = AddLine({0, 0, 0}, {1, 1, 1});
    // One line hidden and one shown: a preview that ended by showing everything, or by hiding
    // everything, would get one of them wrong.
    hidden->Flags().shown = 0;
    LineClass* shown = AddLine({0, 0, 0}, {2, 1, 1});
    struct Case {
        const char* name;
        int16_t answer;  // to the reuse question
        int dialogs;
    };
    const Case cases[] = {{"yes: the dialog once", 1, 1}, {"no: the dialog for each", 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        params_.asked = 0;
        params_.askedFor.clear();
        Boxes().clear();
        g_reuseAnswer = c.answer;
        // Records each message and gives the case's answer. The answer is read when the question
        // comes up, so it must be set before the run.
        msgbox_SetAnswerHook([](const char* t, const char*, uint16_t) -> int16_t {
            Boxes().emplace_back(t != nullptr ? t : "");
            return g_reuseAnswer;
        });
        // The sources are not deleted, so the second case can mesh the same three solids again
        // after the Undo.
        ASSERT_EQ(Run(C::ToMeshes, solids).converted, 3);
        EXPECT_EQ(params_.asked, c.dialogs);
        EXPECT_EQ(Boxes().size(), 1u) << "one question";
        EXPECT_EQ(Made<MeshClass>(ENT_MESH).size(), 3u);
        // While asked, only the entity being meshed is shown.
        EXPECT_EQ(params_.shownWhileAsked, std::vector<EntData*>{params_.askedFor.back()});
        EXPECT_EQ(hidden->Flags().shown, 0);
        EXPECT_NE(shown->Flags().shown, 0);
        for (EntData* s : solids)
            EXPECT_NE(s->Flags().shown, 0);
        history_->PerformUndo(0);
    }
}

}  // namespace
}  // namespace torvex::test
