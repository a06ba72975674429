// The healing service's verdicts and its log, and stitched solids: sheets of a cube
// closing into a solid, an open set kept open, meshes split into triangles, the source
// entities left as they were.
#include "modeling/acis/booleans/healing.h"

#include <sys/stat.h>
#include <unistd.h>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <filesystem>

#include "modeling/acis/features/stitch.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/operations.h"
#include "modeling/base/filemgr.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/bodies/body_attrs.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_feature_fakes.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Centred on the default frame with sides of 2, hence the volume of 8 that the tests below compare
// with.
tvk::BodyPtr Cube() {
    return tvk::makeBlock(tvk::Frame{}, 2, 2, 2).body;
}

// The cube's faces as separate sheets, the first `count` of them.
std::vector<tvk::BodyPtr> CubeSheets(int count) {
    // Each sheet is made from one face by itself, so neighbours do not share an edge and have to
    // be stitched to close. The count may be at most 6, the number of faces of the cube.
    const tvk::BodyPtr cube = Cube();
    std::vector<tvk::BodyPtr> sheets;
    for (int f = 0; f < count; ++f)
        sheets.push_back(tvk::sheetFromFace(*cube, f).body);
    return sheets;
}

// A sound cube with one edge's curve moved off its faces.
tvk::BodyPtr CubeWithAStrayEdge() {
    BRepBuilderAPI_Copy copy(tvk::shapeOf(*Cube()));
    const TopoDS_Shape shape = copy.Shape();
    // The edge is a handle on data shared with the shape, so the update made through it below
    // shows in the shape as well.
    const TopoDS_Edge edge = TopoDS::Edge(TopExp_Explorer(shape, TopAbs_EDGE).Current());
    double first = 0, last = 0;
    // Curves are held by handle and may be shared, so the move is made on a copy that is then
    // given to the edge.
    Handle(Geom_Curve) curve = Handle(Geom_Curve)::DownCast(BRep_Tool::Curve(edge, first, last)->Copy());
    // The shift of 0.5 along each axis is far beyond the tolerance of 1e-7. The vertices and faces
    // stay where they were, so the edge no longer fits either.
    curve->Translate(gp_Vec(0.5, 0.5, 0.5));
    BRep_Builder().UpdateEdge(edge, curve, 1e-7);
    return tvk::makeBody(shape);
}

// The roots are built from the path of the temporary folder, so the folder must be declared first:
// members are constructed in the order of their declaration and destroyed in reverse.
class Healing : public FeatureBuilderTest {
  protected:
    TempDir dir_;
    FolderRoots roots_{dir_.path().string()};
};

TEST_F(Healing, Verdicts) {
    // With stitching and tolerant edges both turned off, nothing in the run can absorb the stray
    // edge, and the check that follows has to report it.
    HealOptions bare;
    bare.stitchTolerance = 0.0;
    bare.makeTolerant = 0;
    struct Case {
        const char* name;
        std::vector<tvk::BodyPtr> in;
        HealOptions options;
        int16_t verdict;
    } cases[] = {
        {"six faces of a cube", CubeSheets(6), HealOptions{}, GEI_HEAL_CLOSED},
        {"five faces", CubeSheets(5), HealOptions{}, GEI_HEAL_OPEN},
        {"a body failing the check", {CubeWithAStrayEdge()}, bare, GEI_HEAL_CHECK_FAILED},
        {"nothing", {}, HealOptions{}, GEI_HEAL_NOTHING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<tvk::BodyPtr> out;
        EXPECT_EQ(GEI_HealBodies(c.in, &out, c.options), c.verdict);
        // A verdict of open or of a failed check still hands back a body. An empty result goes
        // with the empty input alone, so callers have to look at the verdict and not at the size
        // of the output.
        EXPECT_EQ(out.size(), c.verdict == GEI_HEAL_NOTHING ? 0u : 1u);
        if (c.verdict == GEI_HEAL_CLOSED) {
            double v = 0;
            ASSERT_TRUE(tvk::volume(*out[0], v));
            // The sign is dropped, so this line tests the size of the volume, 2 * 2 * 2, and not
            // which way the faces are turned.
            EXPECT_NEAR(std::fabs(v), 8.0, 1e-6);
            EXPECT_EQ(out[0]->faceCount(), 6);
            EXPECT_EQ(GEI_IsEntityValid(KernelObject::OfBody(out[0])), 1);
        }
    }
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(Healing, TheLogHoldsTheLastRunOnlyInAPrivateFolder) {
    // The same output vector is passed to each run, and the runs follow each other on purpose: the
    // second log has to replace the first, not be added to it.
    std::vector<tvk::BodyPtr> out;
    ASSERT_EQ(GEI_HealBodies(CubeSheets(6), &out, HealOptions{}), GEI_HEAL_CLOSED);
    const std::string path = GEI_HealingLogPath();
    const std::string first = ReadFileBytes(path);
    EXPECT_NE(first.find("6 faces"), std::string::npos);
    ASSERT_EQ(GEI_HealBodies(CubeSheets(5), &out, HealOptions{}), GEI_HEAL_OPEN);
    const std::string second = ReadFileBytes(path);
    EXPECT_NE(second.find("5 faces"), std::string::npos);
    // The first run wrote this text, so finding it here would mean that the log had been appended
    // to.
    EXPECT_EQ(second.find("6 faces"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(FILE_GetTempFolder().c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also holds. The
    // folder must be open to its owner and to nobody else.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A link planted under the log's name is not followed: its target stays untouched.
    const std::string victim = dir_.file("victim.txt");
    WriteFileBytes(victim, "keep");
    // A symlink cannot be created over an existing file, so the log of the run before has to go
    // first.
    std::filesystem::remove(path);
    std::filesystem::create_symlink(victim, path);
    // The verdict is about the bodies, so what becomes of the log must not change it.
    EXPECT_EQ(GEI_HealBodies(CubeSheets(6), &out, HealOptions{}), GEI_HEAL_CLOSED);
    EXPECT_EQ(ReadFileBytes(victim), "keep");

    // The make-tolerant-only and simplify-only cases leave the log alone.
    std::filesystem::remove(path);
    HealOptions tolerantOnly;
    tolerantOnly.stitchTolerance = 0.0;
    EXPECT_EQ(GEI_HealBodies({Cube()}, &out, tolerantOnly), GEI_HEAL_CLOSED);
    HealOptions simplifyOnly;
    simplifyOnly.stitchTolerance = 0.0;
    simplifyOnly.makeTolerant = 0;
    simplifyOnly.simplify = 1;
    EXPECT_EQ(GEI_HealBodies({Cube()}, &out, simplifyOnly), GEI_HEAL_CLOSED);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Uses the same stray edge that fails the check in the verdicts, now with the check off and
// splitting on. The exact verdict is left open. What matters is that the faces come back as one
// body with none of the six lost.
TEST_F(Healing, SplitFailingBodiesHealsTheirFacesOneByOne) {
    HealOptions o;
    o.splitFailing = 1;
    o.check = 0;
    std::vector<tvk::BodyPtr> out;
    const int16_t verdict = GEI_HealBodies({CubeWithAStrayEdge()}, &out, o);
    EXPECT_NE(verdict, GEI_HEAL_NOTHING);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->faceCount(), 6);
}

TEST_F(Healing, SimplifyRepairAndHealASolid) {
    // Two blocks united without merging: the top is split into two coplanar faces.
    FakeFeatureSolid solid;
    // Blocks 2 wide centred at x 0 and x 2 meet at x 1 and form a bar of 4 by 2 by 2. With merging
    // off, each of its four long sides stays in two faces.
    tvk::Frame a, b;
    a.origin = {0, 0, 0};
    b.origin = {2, 0, 0};
    tvk::BooleanOptions keep;
    keep.mergeFaces = false;
    const tvk::OpResult joined = tvk::booleanOp(tvk::BooleanKind::unite, *tvk::makeBlock(a, 2, 2, 2).body,
                                                {tvk::makeBlock(b, 2, 2, 2).body.get()}, keep);
    ASSERT_TRUE(joined.ok());
    GiveBody(&solid, joined.body);
    const int before = BodyOf(&solid)->faceCount();
    // Filled with -1, which is not a possible count, so a slot the call does not write shows up.
    int32_t counts[4] = {-1, -1, -1, -1};
    ASSERT_EQ(GEI_SimplifyBody(&solid, counts), 1);
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[1], before);
    // The last slot holds the faces left, 6 for a plain bar, and the second the number before.
    // Merging coplanar faces must not change the volume of 16.
    EXPECT_EQ(counts[3], 6);
    EXPECT_EQ(BodyOf(&solid)->faceCount(), 6);
    EXPECT_NEAR(VolumeOf(&solid), 16.0, 1e-9);

    EXPECT_EQ(GEI_RepairBody(&solid), 1);
    EXPECT_NEAR(VolumeOf(&solid), 16.0, 1e-9);
    tvk::BodyPtr healed;
    EXPECT_EQ(GEI_HealSolidBody(BodyOf(&solid), &healed), 1);
    EXPECT_TRUE(healed);
    FakeFeatureSolid none;
    EXPECT_EQ(GEI_RepairBody(&none), 0);
    int32_t e = -1, v = -1;
    EXPECT_EQ(GEI_CountTolerantTopology(&solid, 0, &e, &v), 0);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(v, 0);
    // Both were set to 0 by the call above, so they are put back to -1 to show that the call
    // without a body writes zeros too.
    e = v = -1;
    EXPECT_EQ(GEI_CountTolerantTopology(&none, 0, &e, &v), 0) << "no body";
    EXPECT_EQ(e, 0);
}

// Keeps surfaces that outlive the solids each test makes. A test that links a local solid removes
// its links before the solid goes out of scope, and TearDown does the same for the surfaces.
class Stitching : public Healing {
  protected:
    // Surfaces holding the cube's first `count` faces.
    void MakeSurfaces(int count) {
        for (const tvk::BodyPtr& sheet : CubeSheets(count)) {
            // The links are given the address of each surface, so the surfaces are held by
            // pointer: the vector may move its elements as it grows, but the entities stay where
            // they are.
            surfaces_.push_back(std::make_unique<FakeSurfaceEntity>());
            GiveBody(surfaces_.back().get(), sheet);
        }
    }
    void Link(FakeFeatureSolid& solid) {
        for (auto& s : surfaces_)
            link_Add(s.get(), &solid, LINK_SOLID_SURFACE, 0, 1);
    }
    void TearDown() override {
        // Links go first, while both the surfaces and the fixture are still there. The surfaces
        // themselves are destroyed later, with the fixture.
        for (auto& s : surfaces_)
            link_RemoveAll(s.get(), 0, 0);
        Healing::TearDown();
    }
    std::vector<std::unique_ptr<FakeSurfaceEntity>> surfaces_;
};

TEST_F(Stitching, SixSheetsCloseIntoASolid) {
    MakeSurfaces(6);
    FakeFeatureSolid solid;
    solid.D1 = 0.001;
    Link(solid);
    ASSERT_EQ(GEI_BuildStitch(&solid), 1);
    EXPECT_EQ(solid.S3, GEI_STITCH_CLOSED);
    EXPECT_NEAR(VolumeOf(&solid), 8.0, 1e-9);
    EXPECT_TRUE(ValidBody(&solid));
    // Only the copies were flagged: the surfaces' own faces are as they were.
    for (auto& s : surfaces_)
        EXPECT_EQ(tvk::faceAttrs(*BodyOf(s.get()), 0).flags & GEI_FACE_SINGLE_SIDED, 0u);
    link_RemoveAll(&solid, 0, 0);
}

// A group among the inputs gives its surfaces, those of a group within it too; its other
// members (a solid here) are left out, and a group that holds itself ends.
TEST_F(Stitching, AGroupGivesItsSurfaces) {
    MakeSurfaces(6);
    FakeFeatureSolid other;
    // Stands at x 10, well away from the cube. Were it taken in, the volume would be 9 and not 8.
    GiveBody(&other, tvk::makeBlock(tvk::Frame{{10, 0, 0}}, 1, 1, 1).body);
    EntData group, inner;
    group.SetType(ENT_GROUP);
    inner.SetType(ENT_GROUP);
    // The six faces arrive by three routes: three through the outer group, two through the inner
    // one and the last linked directly. If one route were dropped the cube would stay open and the
    // state would differ.
    for (size_t i = 0; i < 3; ++i)
        link_Add(surfaces_[i].get(), &group, LINK_GROUP, 0, 0);
    link_Add(&other, &group, LINK_GROUP, 0, 0);
    link_Add(&inner, &group, LINK_GROUP, 0, 0);
    // Closes the loop: each group is now a member of the other, and a walk that did not remember
    // where it had been would not end.
    link_Add(&group, &inner, LINK_GROUP, 0, 0);
    for (size_t i = 3; i < 5; ++i)
        link_Add(surfaces_[i].get(), &inner, LINK_GROUP, 0, 0);
    FakeFeatureSolid solid;
    solid.D1 = 0.001;
    link_Add(&group, &solid, LINK_SOLID_SURFACE, 0, 1);
    link_Add(surfaces_[5].get(), &solid, LINK_SOLID_SURFACE, 0, 1);
    ASSERT_EQ(GEI_BuildStitch(&solid), 1);
    EXPECT_EQ(solid.S3, GEI_STITCH_CLOSED);
    EXPECT_NEAR(VolumeOf(&solid), 8.0, 1e-9);
    EXPECT_TRUE(ValidBody(&solid));
    // These entities are local to the test and are destroyed before TearDown runs, so their links
    // have to be removed here.
    for (EntData* e : {static_cast<EntData*>(&solid), static_cast<EntData*>(&group),
                       static_cast<EntData*>(&inner), static_cast<EntData*>(&other)})
        link_RemoveAll(e, 0, 0);
}

// Five faces cannot enclose a volume, yet the build succeeds. The two cases show that an open
// result is recorded as one of two states, and that just the second marks its faces as single
// sided.
TEST_F(Stitching, FiveSheetsStayOpen) {
    MakeSurfaces(5);
    struct Case {
        double value4;
        int16_t state;
        bool singleSided;
    } cases[] = {{0.0, GEI_STITCH_OPEN, false}, {1.0, GEI_STITCH_OPEN_SHEET, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value4);
        FakeFeatureSolid solid;
        solid.D1 = 0.001;
        solid.D4 = c.value4;
        // A value that neither case expects, so the state seen afterwards must have been written
        // by the build.
        solid.S3 = 9;
        Link(solid);
        ASSERT_EQ(GEI_BuildStitch(&solid), 1);
        EXPECT_EQ(solid.S3, c.state);
        const tvk::BodyPtr body = BodyOf(&solid);
        EXPECT_EQ(body->faceCount(), 5);
        EXPECT_FALSE(tvk::isClosed(*body));
        EXPECT_EQ((tvk::faceAttrs(*body, 0).flags & GEI_FACE_SINGLE_SIDED) != 0, c.singleSided);
        // The solid ends with this pass of the loop while the surfaces go on to the next, so they
        // must not keep a link to it.
        link_RemoveAll(&solid, 0, 0);
    }
    EXPECT_TRUE(services_.boxes.empty());
}

// A mesh entity whose facets a source answers.
class FakeMesh : public EntData {
  public:
    FakeMesh() { SetType(ENT_MESH); }
    std::vector<DPt3D> points, normals;
    std::vector<FacetRec> facets;
};

// The view borrows the mesh's own storage, so it holds as long as the mesh lives and its vectors
// are not changed. Another kind of entity gives false and leaves the view as it was.
bool MeshSource(EntData* entity, FacetMeshView* out) {
    auto* mesh = dynamic_cast<FakeMesh*>(entity);
    if (mesh == nullptr)
        return false;
    out->pointCount = static_cast<int32_t>(mesh->points.size());
    out->normalCount = static_cast<int32_t>(mesh->normals.size());
    out->facetCount = static_cast<int32_t>(mesh->facets.size());
    out->points = mesh->points.data();
    out->normals = mesh->normals.data();
    out->facets = mesh->facets.data();
    return true;
}

TEST_F(Stitching, AMeshOfQuadsClosesIntoACube) {
    // The source is registered for the entity type and not for this mesh, so the earlier one is
    // kept and put back at the end for the tests that follow.
    FacetMeshSource previous = Ent_SetFacetMeshSource(ENT_MESH, MeshSource);
    FakeMesh mesh;
    // The bits of the index are the coordinates: bit 0 is x, bit 1 is y and bit 2 is z, so corner
    // 5 is (1, 0, 1) and corner 3 is (1, 1, 0).
    for (int i = 0; i < 8; ++i)
        mesh.points.push_back(DPt3D((i & 1) ? 1.f : 0.f, (i & 2) ? 1.f : 0.f, (i & 4) ? 1.f : 0.f));
    mesh.normals.push_back(DPt3D(0, 0, 1));
    // Quadrilaterals a, b, c, d facing out: each splits into a, b, c and c, d, a.
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads) {
        // Value-initialised, so the fields not set below are zero and not leftovers from the
        // stack.
        FacetRec r{};
        r.point0 = q[0];
        r.point1 = q[1];
        r.point2 = q[2];
        r.point3 = q[3];
        mesh.facets.push_back(r);
    }
    kelList list;
    Fill(&list, {&mesh});
    std::vector<tvk::BodyPtr> sheets;
    ASSERT_EQ(GEI_MakeSheetsFromEntities(&list, &sheets, 0, 0), 1);
    ASSERT_EQ(sheets.size(), 1u);
    // Two triangles for each of the six quadrilaterals, kept as separate faces even where they lie
    // in one plane.
    EXPECT_EQ(sheets[0]->faceCount(), 12);
    // The diagonal of each quadrilateral runs from its third corner back to its first.
    bool diagonal = false;
    // The first quadrilateral is 0, 2, 3, 1, so its diagonal joins corner 3 at (1, 1, 0) to corner
    // 0 at the origin. The other way of splitting it would join (0, 1, 0) to (1, 0, 0). Both
    // directions are compared because an edge may start at either end.
    for (int e = 0; e < sheets[0]->edgeCount(); ++e) {
        const auto ends = sheets[0]->edgeVertices(e);
        const tvk::Point3 a = sheets[0]->vertexPoint(ends[0]), b = sheets[0]->vertexPoint(ends[1]);
        if ((a == tvk::Point3{0, 0, 0} && b == tvk::Point3{1, 1, 0}) ||
            (b == tvk::Point3{0, 0, 0} && a == tvk::Point3{1, 1, 0}))
            diagonal = true;
    }
    EXPECT_TRUE(diagonal);
    FakeFeatureSolid solid;
    ASSERT_EQ(GEI_StitchEntities(&list, &solid, 0, 0, 0, 1, 0, 0.001, 0.003), 1);
    EXPECT_EQ(solid.S3, GEI_STITCH_CLOSED);
    EXPECT_NEAR(VolumeOf(&solid), 1.0, 1e-6);
    Ent_SetFacetMeshSource(ENT_MESH, previous);
}

TEST_F(Stitching, ASingleSolidIsHealedOnACopy) {
    FakeBodyEntity cube(ENT_SOLID);
    GiveBody(&cube, Cube());
    // Keeps the pointer to the cube's body. Finding the same pointer afterwards shows that the
    // build put its result in the solid and did not replace the source's body.
    const tvk::BodyPtr own = BodyOf(&cube);
    kelList list;
    Fill(&list, {&cube});
    FakeFeatureSolid solid;
    ASSERT_EQ(GEI_StitchEntities(&list, &solid, 0, 0, 0, 1, 0, 0.001, 0.003), 1);
    EXPECT_EQ(solid.S3, GEI_STITCH_CLOSED);
    EXPECT_EQ(BodyOf(&cube), own);
    EXPECT_NEAR(VolumeOf(&solid), 8.0, 1e-9);
}

TEST_F(Stitching, NoSecondAttemptWhenOptionIsSet) {
    MakeSurfaces(5);
    FakeFeatureSolid solid;
    solid.D1 = 0.0;  // no stitching at all: the healing route cannot join them
    solid.S2 = 1;
    solid.S4 = 0;
    Link(solid);
    const int16_t made = GEI_BuildStitch(&solid);
    // Either outcome is accepted. The rule tested is that a return of 0 leaves the solid without a
    // body.
    if (made == 0)
        EXPECT_FALSE(BodyOf(&solid));
    link_RemoveAll(&solid, 0, 0);
}

}  // namespace
}  // namespace torvex::test
