// Solid features on sweeps, on real bodies: extrusions by the solid's options (along the
// normal, along the direction, up to a body, to both sides), ribs grown to a target and
// cut to it, lips and grooves along edges, the pieces of a body that hold curves, and
// the edge relation query. Every result is a valid solid; a failure is reported once
// and leaves the feature's body as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <set>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/features/lip.h"
#include "modeling/acis/features/rib.h"
#include "modeling/acis/surfaces/relation.h"
#include "modeling/acis/sweeps/extrude.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/blends/blend.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/booleans/splits.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/sweeps/sweep_features.h"
#include "tests/acis/acis_blend_fakes.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

std::unique_ptr<LineClass> Square(double half = 0.5, bool clockwise = false, Pt3D at = Pt3D(0.5, 0.5, 0)) {
    std::vector<Pt3D> p = {{at.x - half, at.y - half, at.z},
                           {at.x + half, at.y - half, at.z},
                           {at.x + half, at.y + half, at.z},
                           {at.x - half, at.y + half, at.z}};
    if (clockwise)
        std::reverse(p.begin(), p.end());
    return Outline(p);
}

tvk::Box3 BoxOf(const EntData* e) {
    const tvk::BodyPtr b = BodyOf(e);
    return b ? tvk::boundingBox(*b) : tvk::Box3{};
}

// The volume of the entity's body on the front side of the plane (through p along n).
double VolumeBeyond(const EntData* e, tvk::Point3 p, tvk::Point3 n) {
    const tvk::BodyPtr b = BodyOf(e);
    if (!b)
        return -1;
    const tvk::HalfSpaceCut cut = tvk::cutHalfSpace(*b, p, n, true);
    if (cut.missed)
        return -1;
    if (cut.emptied || !cut.result.ok())
        return 0;
    double v = 0;
    return tvk::volume(*cut.result.body, v) ? v : -1;
}

// ---- extrusion -----------------------------------------------------------------------------

class Extrusions : public FeatureBuilderTest {};

// Each method by box and volume, on a unit square in z = 0 extruded by 10 (up to a
// block whose underside is at z = 4 for method 3).
TEST_F(Extrusions, MethodsByBoxAndVolume) {
    const double t5 = std::tan(5.0 * kPi / 180.0);
    // A square of side 1 growing by 2 h tan(5 degrees) up to h = 4.
    const double frustum = 4.0 + 2.0 * 4.0 * 4.0 * t5 + 4.0 * t5 * t5 * 64.0 / 3.0;
    // Two such halves of height 5, one each way.
    const double halves = 2.0 * (5.0 + 2.0 * 5.0 * 5.0 * t5 + 4.0 * t5 * t5 * 125.0 / 3.0);
    struct Case {
        const char* name;
        int16_t method;
        Pt3D direction;
        double draft;
        bool upTo;
        double zMin, zMax, volume;
    } cases[] = {
        {"along the normal", 2, {0, 0, 1}, 0, false, 0, 10, 10},
        {"below the profile", 2, {0, 0, -1}, 0, false, -10, 0, 10},
        // Along the length times the direction as stored: (10, 0, 10).
        {"an oblique vector", 2, {1, 0, 1}, 0, false, 0, 10, 10},
        {"both sides", 4, {0, 0, 1}, 0, false, -5, 5, 10},
        {"both sides with the same draft", 4, {0, 0, 1}, 5, false, -5, 5, halves},
        {"up to a block", 3, {0, 0, 1}, 0, true, 0, 4, 4},
        {"up to a block with a draft", 3, {0, 0, 1}, 5, true, 0, 4, frustum},
    };
    FakeFeatureSolid block;
    GiveBody(&block, BlockAt(-5, -5, 4, 10, 10, 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto profile = Square();
        FakeFeatureSolid solid;
        solid.S1 = 1;
        solid.S2 = c.method;
        solid.D1 = 10;
        solid.D2 = c.draft;
        solid.FeatureFieldRefs().SetDirection(c.direction);
        link_Add(profile.get(), &solid, LINK_SOLID_EXTRUDE_VEC, 0, 1);
        if (c.upTo)
            link_Add(&block, &solid, LINK_SOLID_EXTRUDE_VEC, 0, 1);
        ASSERT_EQ(GEI_Extrude(&solid, nullptr), 1);
        EXPECT_TRUE(ValidBody(&solid));
        const tvk::Box3 box = BoxOf(&solid);
        EXPECT_NEAR(box.min.z, c.zMin, 1e-6);
        EXPECT_NEAR(box.max.z, c.zMax, 1e-6);
        EXPECT_NEAR(VolumeOf(&solid), c.volume, 1e-4);
        EXPECT_TRUE(services_.boxes.empty());
        link_RemoveAll(&solid, 0, 0);
    }
    link_RemoveAll(&block, 0, 0);
}

// Up to a body the extrusion is rebuilt with the same ids on the faces that continue;
// a target the sweep never reaches, and an oblique drafted vector, fail once with a
// message and the solid keeps its body.
TEST_F(Extrusions, UpToABodyKeepsIdsAndRefusals) {
    auto profile = Square();
    FakeFeatureSolid block, aside;
    GiveBody(&block, BlockAt(-5, -5, 4, 10, 10, 2));
    GiveBody(&aside, BlockAt(20, 20, 0, 2, 2, 2));
    FakeFeatureSolid solid;
    solid.S2 = 3;
    solid.D1 = 1;
    solid.FeatureFieldRefs().SetDirection({0, 0, 1});
    link_Add(profile.get(), &solid, LINK_SOLID_EXTRUDE_VEC, 0, 1);
    link_Add(&block, &solid, LINK_SOLID_EXTRUDE_VEC, 0, 1);
    ASSERT_EQ(GEI_Extrude(&solid, nullptr), 1);
    const std::vector<tvk::Id> ids = BodyOf(&solid)->faceIds();
    ASSERT_EQ(ids.size(), 6u);
    EXPECT_EQ(std::set<tvk::Id>(ids.begin(), ids.end()).size(), 6u);
    ASSERT_EQ(GEI_Extrude(&solid, nullptr), 1);
    EXPECT_EQ(BodyOf(&solid)->faceIds(), ids);

    // A target beside the sweep, and an oblique drafted vector: each solid had a body.
    struct Refusal {
        const char* name;
        int16_t method;
        Pt3D direction;
        double draft;
        EntData* upTo;
    } refusals[] = {{"a target the sweep misses", 3, {0, 0, 1}, 0, &aside},
                    {"an oblique drafted vector", 2, {1, 0, 1}, 5, nullptr}};
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        services_.boxes.clear();
        FakeFeatureSolid other;
        GiveBody(&other, BlockAt(0, 0, 0, 1, 1, 1));
        other.S2 = r.method;
        other.D1 = 1;
        other.D2 = r.draft;
        other.FeatureFieldRefs().SetDirection(r.direction);
        link_Add(profile.get(), &other, LINK_SOLID_EXTRUDE_VEC, 0, 1);
        if (r.upTo != nullptr)
            link_Add(r.upTo, &other, LINK_SOLID_EXTRUDE_VEC, 0, 1);
        const tvk::BodyPtr before = BodyOf(&other);
        EXPECT_EQ(GEI_Extrude(&other, nullptr), 0);
        EXPECT_EQ(BodyOf(&other), before);
        EXPECT_EQ(services_.boxes.size(), 1u);
        link_RemoveAll(&other, 0, 0);
    }
    link_RemoveAll(&solid, 0, 0);
}

TEST_F(Extrusions, ProfileCheckAndFirstBody) {
    tvk::BodyPtr square;
    {
        auto line = Square();
        tvk::BodyPtr wire;
        ASSERT_EQ(GEI_MakeCurveWire(line.get(), &wire), 1);
        ASSERT_EQ(GEI_CoverWireFace(wire, Pt3D(0, 0, 1), &square), 1);
    }
    const tvk::BodyPtr cylinder = tvk::makeCylinderCone({0, 0, 0}, {0, 0, 2}, 1.0, 1.0, 1.0, {1, 0, 0}).body;
    ASSERT_TRUE(cylinder);
    const tvk::BodyPtr twoFaces = tvk::combineBodies(*square, *BlockAt(5, 5, 0, 1, 1, 1)).body;
    struct Case {
        const char* name;
        tvk::BodyPtr profile;
        Pt3D vector;
        int16_t oblique;
        double distance;
        int16_t rigid;
    } cases[] = {
        {"along the normal", square, {0, 0, 2}, 0, 10, 0},
        {"against the normal", square, {0, 0, -1}, 0, -10, 0},
        {"oblique", square, {1, 0, 1}, 1, 10, 0},
        {"several faces", twoFaces, {0, 0, 1}, 1, 10, 0},
        {"a curved face", cylinder, {0, 0, 1}, 1, 10, 1},
        {"no profile", nullptr, {0, 0, 1}, 1, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double distance = 10;
        int16_t rigid = 0;
        EXPECT_EQ(GEI_ExtrudeProfileCheck(c.profile, c.vector, &distance, &rigid), c.oblique);
        EXPECT_EQ(distance, c.distance);
        EXPECT_EQ(rigid, c.rigid);
    }
    kelList none, some;
    EXPECT_EQ(GEI_CopyFirstBody(&none), nullptr);
    FakeFeatureSolid block;
    GiveBody(&block, BlockAt(0, 0, 0, 1, 1, 1));
    some.Add(&block);
    EXPECT_EQ(GEI_CopyFirstBody(&some), BodyOf(&block));
}

// ---- ribs -----------------------------------------------------------------------------------

// A 10 x 10 x 2 block (top at z = 2) and a line 6 long along x at y = 0, z = 5.
class Ribs : public FeatureBuilderTest {
  protected:
    void SetUp() override {
        FeatureBuilderTest::SetUp();
        GiveBody(&block_, BlockAt(-5, -5, 0, 10, 10, 2));
        line_ = Polyline({{-3, 0, 5}, {3, 0, 5}});
        curves_.Add(line_.get());
    }
    // The rib's volume above the block on the +y side.
    double PlusSide(const EntData* rib) { return VolumeBeyond(rib, {0, 0, 0}, {0, 1, 0}) - 100; }

    FakeFeatureSolid block_;
    std::unique_ptr<LineClass> line_;
    kelList curves_;
};

TEST_F(Ribs, KindsAndFlipsByVolume) {
    struct Case {
        const char* name;
        int16_t kind, flip;
        double t1, second;
        double added;  // the wall above the block
        double plusSide;
    } cases[] = {
        {"both sides", 3, 0, 1, 0, 36, 18},
        {"one side", 1, 0, 1, 0, 18, -1},
        {"one side flipped", 1, 1, 1, 0, 18, -1},
        {"two thicknesses", 2, 0, 2, 1, 54, -1},
        {"two thicknesses flipped", 2, 1, 2, 1, 54, -1},
    };
    double oneSide[2] = {-1, -1}, twoSides[2] = {-1, -1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFeatureSolid rib;
        rib.S1 = c.kind;
        rib.S2 = c.flip;
        rib.D1 = c.t1;
        rib.D2 = c.second;
        ASSERT_EQ(GEI_BuildRib(&block_, &rib, &curves_, Pt3D(0, 0, -1)), 1);
        EXPECT_TRUE(ValidBody(&rib));
        EXPECT_NEAR(VolumeOf(&rib), 200 + c.added, 1e-6) << "the wall from the line to the face, no further";
        const tvk::Box3 box = BoxOf(&rib);
        EXPECT_NEAR(box.min.z, 0, 1e-6);
        EXPECT_NEAR(box.max.z, 5, 1e-6);
        const double plus = PlusSide(&rib);
        if (c.plusSide >= 0)
            EXPECT_NEAR(plus, c.plusSide, 1e-6);
        if (c.kind == 1)
            oneSide[c.flip] = plus;
        if (c.kind == 2)
            twoSides[c.flip] = plus;
        EXPECT_TRUE(services_.boxes.empty());
    }
    // A flip puts the one-sided wall on the other side, and swaps the two thicknesses.
    EXPECT_NEAR(oneSide[0] + oneSide[1], 18, 1e-6);
    EXPECT_NEAR(std::abs(oneSide[0] - oneSide[1]), 18, 1e-6);
    EXPECT_NEAR(twoSides[0] + twoSides[1], 54, 1e-6);
    EXPECT_NEAR(std::abs(twoSides[0] - twoSides[1]), 18, 1e-6) << "2 and 1 thick, swapped";
}

// The target keeps its body; the rib's faces that continue the block's keep their ids,
// and a second build gives the same ids again.
TEST_F(Ribs, TargetUntouchedAndIdsCarried) {
    const tvk::BodyPtr target = BodyOf(&block_);
    FakeFeatureSolid rib;
    rib.S1 = 3;
    rib.D1 = 1;
    ASSERT_EQ(GEI_BuildRib(&block_, &rib, &curves_, Pt3D(0, 0, -1)), 1);
    EXPECT_EQ(BodyOf(&block_), target);
    const std::vector<tvk::Id> ids = BodyOf(&rib)->faceIds();
    int carried = 0;
    for (tvk::Id id : target->faceIds())
        carried += std::count(ids.begin(), ids.end(), id) > 0 ? 1 : 0;
    EXPECT_EQ(carried, 6) << "every face of the block continues";
    EXPECT_EQ(std::set<tvk::Id>(ids.begin(), ids.end()).size(), ids.size());
    ASSERT_EQ(GEI_BuildRib(&block_, &rib, &curves_, Pt3D(0, 0, -1)), 1);
    EXPECT_EQ(BodyOf(&rib)->faceIds(), ids);
}

// A profile drawn in a plane that holds the direction still builds; a curve that
// cannot be extended shows 5342 once and the rib is built from it as it is; a rib that
// never meets the target, and a kind no rib has, fail once and the rib keeps its body.
TEST_F(Ribs, TiltsExtensionsAndRefusals) {
    auto bent = Polyline({{-3, 0, 5}, {0, 0, 6}, {3, 0, 5}});
    kelList inPlane;
    inPlane.Add(bent.get());
    FakeFeatureSolid tilted;
    tilted.S1 = 3;
    tilted.D1 = 0.5;
    ASSERT_EQ(GEI_BuildRib(&block_, &tilted, &inPlane, Pt3D(0, 0, -1)), 1);
    EXPECT_TRUE(ValidBody(&tilted));
    EXPECT_GT(VolumeOf(&tilted), 200 + 6 * 3 * 0.99);

    FakeFeatureSolid extended;
    extended.S1 = 3;
    extended.S3 = 1;
    extended.D1 = 1;
    ASSERT_EQ(GEI_BuildRib(&block_, &extended, &curves_, Pt3D(0, 0, -1)), 1);
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_EQ(services_.boxes[0].title, "Error");
    EXPECT_NE(services_.boxes[0].text.find("extended"), std::string::npos);
    EXPECT_NEAR(VolumeOf(&extended), 236, 1e-6);
    EXPECT_EQ(curves_.GetAt(0), line_.get()) << "the caller's list is as it was";

    struct Refusal {
        const char* name;
        int16_t kind;
        Pt3D direction;
    } refusals[] = {{"away from the target", 3, {0, 0, 1}}, {"no such kind", 7, {0, 0, -1}}};
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        services_.boxes.clear();
        FakeFeatureSolid rib;
        rib.S1 = r.kind;
        rib.D1 = 1;
        GiveBody(&rib, BlockAt(0, 0, 0, 1, 1, 1));
        const tvk::BodyPtr before = BodyOf(&rib);
        EXPECT_EQ(GEI_BuildRib(&block_, &rib, &curves_, r.direction), 0);
        EXPECT_EQ(BodyOf(&rib), before);
        EXPECT_EQ(services_.boxes.size(), 1u);
    }
}

// At most 200 edges are gathered, counted edge by edge: a curve of 250 segments makes
// a sheet of 200 faces.
TEST_F(Ribs, EdgeCapWithinOneCurve) {
    std::vector<Pt3D> points;
    for (int i = 0; i <= 250; ++i)
        points.push_back({-5 + i * 0.04, 0, 5});
    auto many = Polyline(points);
    kelList curves;
    curves.Add(many.get());
    std::vector<tvk::BodyPtr> sheets;
    ASSERT_EQ(GEI_RibSheets(&curves, Pt3D(0, 0, -1), 0, nullptr, &sheets), 1);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->faceCount(), GEI_RIB_MAX_EDGES);
    kelList empty;
    EXPECT_EQ(GEI_RibSheets(&empty, Pt3D(0, 0, -1), 0, nullptr, &sheets), 0);
    EXPECT_TRUE(sheets.empty());
}

// The pieces of a body that hold curves: one of two blocks, both, or the whole body
// when no piece holds one.
TEST_F(Ribs, SeparateBodyKeepsPiecesHoldingCurves) {
    const tvk::BodyPtr two = tvk::combineBodies(*BlockAt(0, 0, 0, 1, 1, 1), *BlockAt(5, 0, 0, 1, 1, 1)).body;
    ASSERT_TRUE(two);
    auto inFirst = Polyline({{0.2, 0.5, 0.5}, {0.8, 0.5, 0.5}});
    auto onSecond = Polyline({{5, 0, 1}, {6, 0, 1}});
    auto outside = Polyline({{10, 10, 10}, {11, 10, 10}});
    struct Case {
        const char* name;
        std::vector<EntData*> curves;
        int kept;
        double volume;
    } cases[] = {
        {"inside the first", {inFirst.get()}, 1, 1},
        {"on the second", {onSecond.get()}, 1, 1},
        {"both", {inFirst.get(), onSecond.get(), outside.get()}, 2, 2},
        {"none", {outside.get()}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kelList list;
        for (EntData* e : c.curves)
            list.Add(e);
        tvk::BodyPtr out;
        int kept = -1;
        ASSERT_EQ(GEI_SeparateBody(two, &list, &out, &kept), 1);
        EXPECT_EQ(kept, c.kept);
        double v = 0;
        ASSERT_TRUE(tvk::volume(*out, v));
        EXPECT_NEAR(v, c.volume, 1e-9);
    }
}

// Drafted walls of each kind along a line on the block's top, far from the origin and
// running sideways: each builds a valid body larger than the block.
TEST_F(Ribs, DraftedWallsAwayFromTheOrigin) {
    FakeFeatureSolid far;
    GiveBody(&far, BlockAt(15, -5, 0, 10, 10, 2));
    auto line = Polyline({{17, 0, 2}, {23, 0, 2}});
    kelList curves;
    curves.Add(line.get());
    struct Case {
        int16_t kind, flip;
        double t1, second, kindTwoDraft;
    } cases[] = {
        {2, 0, 0.2, 0.3, 5}, {2, 1, 0.2, 0.3, 5}, {1, 0, 0.4, 5, 0}, {1, 1, 0.4, 5, 0}, {3, 0, 0.4, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " flip " << c.flip);
        FakeFeatureSolid rib;
        rib.S1 = c.kind;
        rib.S2 = c.flip;
        rib.D1 = c.t1;
        rib.D2 = c.second;
        rib.D3 = c.kindTwoDraft;
        ASSERT_EQ(GEI_BuildRib(&far, &rib, &curves, Pt3D(0, 3, 0)), 1);
        EXPECT_TRUE(ValidBody(&rib));
        EXPECT_GT(VolumeOf(&rib), 200 + 1);
    }
    EXPECT_TRUE(services_.boxes.empty());
}

// ---- edge relation ---------------------------------------------------------------------------

TEST_F(Ribs, EdgeInEntityAsAPureQuery) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("edge_relation_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const char* was = std::getenv("TMPDIR");
    const std::string previous = was != nullptr ? was : "";
    ::setenv("TMPDIR", folder.c_str(), 1);

    const tvk::BodyPtr block = BodyOf(&block_);
    const int top = FaceThrough(*block, {0, 0, 2});
    ASSERT_GE(top, 0);
    auto edgeOf = [](std::vector<Pt3D> points) {
        auto line = Polyline(points);
        tvk::BodyPtr wire;
        EXPECT_EQ(GEI_MakeCurveWire(line.get(), &wire), 1);
        return KernelObject::OfEdge(wire, 0);
    };
    const KernelObject inside = edgeOf({{-1, 0, 1}, {1, 0, 1}});
    const KernelObject onTop = edgeOf({{-1, 0, 2}, {1, 0, 2}});
    const KernelObject above = edgeOf({{-1, 0, 3}, {1, 0, 3}});
    const KernelObject through = edgeOf({{0, 0, 1}, {0, 0, 3}});
    const KernelObject body = KernelObject::OfBody(block);
    const KernelObject face = KernelObject::OfFace(block, top);
    struct Case {
        const char* name;
        KernelObject edge, entity;
        int kind;
        uint8_t holds;
    } cases[] = {
        {"inside the body, kind 0", inside, body, 0, 1},
        {"on the body, kind 0", onTop, body, 0, 1},
        {"above the body, kind 0", above, body, 0, 0},
        {"inside the body, kind 2", inside, body, 2, 1},
        {"on the face, kind 1", onTop, face, 1, 1},
        {"inside the body, not on the face", inside, face, 1, 0},
        {"through the face, kind 4", through, face, 4, 1},
        {"a missing edge", KernelObject{}, body, 0, 0},
        {"a missing entity", inside, KernelObject{}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GEI_EdgeInEntity(c.edge, c.entity, c.kind), c.holds);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "nothing is written";
    if (was != nullptr)
        ::setenv("TMPDIR", previous.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    std::filesystem::remove_all(folder);
}

// ---- lips ------------------------------------------------------------------------------------

// A 10 x 10 x 4 block from the origin; a 2 x 2 square centred on the origin marker at
// the origin; the lip runs along the top front edge (y = 0, z = 4).
class Lips : public FeatureBuilderTest {
  protected:
    void SetUp() override {
        FeatureBuilderTest::SetUp();
        GiveBody(&block_, BlockAt(0, 0, 0, 10, 10, 4));
        profile_ = Square(1, false, Pt3D(0, 0, 0));
        curves_.Add(profile_.get());
    }
    static std::unique_ptr<FakeBlendFeature> Lip(int32_t key, int16_t chain = 0) {
        auto lip = std::make_unique<FakeBlendFeature>(206);
        BlendRecord r;
        r.key = key;
        r.chain = chain;
        lip->records.push_back(r);
        lip->XAxis = Pt3D(1, 0, 0);
        Pt3D origin;
        lip->AssignPts(&origin, 1);
        return lip;
    }
    tvk::Id TopFrontEdge() {
        const tvk::BodyPtr b = BodyOf(&block_);
        return b->edgeId(EdgeThrough(*b, {5, 0, 4}));
    }

    FakeFeatureSolid block_;
    std::unique_ptr<LineClass> profile_;
    kelList curves_;
};

TEST_F(Lips, LipsAndGroovesAlongAnEdge) {
    struct Case {
        const char* name;
        int16_t groove;
        bool clockwise;
        double volume;
    } cases[] = {
        {"a lip", 0, false, 430},
        {"a groove", 1, false, 390},
        {"a profile facing away", 0, true, 430},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto profile = Square(1, c.clockwise, Pt3D(0, 0, 0));
        kelList curves;
        curves.Add(profile.get());
        auto lip = Lip(TopFrontEdge());
        lip->S2 = c.groove;
        ASSERT_EQ(ACIS_Lip(&block_, lip.get(), &curves, Pt3D()), 1);
        EXPECT_TRUE(ValidBody(lip.get()));
        EXPECT_NEAR(VolumeOf(lip.get()), c.volume, 1e-5);
        EXPECT_TRUE(services_.boxes.empty());
        // The block's faces that continue keep their ids.
        const std::vector<tvk::Id> ids = BodyOf(lip.get())->faceIds();
        int carried = 0;
        for (tvk::Id id : BodyOf(&block_)->faceIds())
            carried += std::count(ids.begin(), ids.end(), id) > 0 ? 1 : 0;
        EXPECT_EQ(carried, 6);
    }
}

// The smooth flag runs round a filleted rim from one edge, the face flag round every
// edge of the face.
TEST_F(Lips, SmoothChainsAndWholeFaces) {
    const tvk::BodyPtr square = BlockAt(0, 0, 0, 10, 10, 4);
    std::vector<int> verticals;
    for (tvk::Point3 p : {tvk::Point3{0, 0, 2}, {10, 0, 2}, {10, 10, 2}, {0, 10, 2}})
        verticals.push_back(EdgeThrough(*square, p));
    const tvk::OpResult rounded = tvk::filletEdges(*square, verticals, 1.0);
    ASSERT_TRUE(rounded.ok());
    FakeFeatureSolid rim;
    GiveBody(&rim, rounded.body);
    const tvk::BodyPtr body = BodyOf(&rim);

    auto smooth = Lip(body->edgeId(EdgeThrough(*body, {5, 0, 4})), 1);
    tvk::BodyPtr path;
    ASSERT_EQ(GEI_EdgePathWire(smooth.get(), body, &path), 1);
    EXPECT_EQ(path->edgeCount(), 8) << "four sides and four rounds";
    ASSERT_EQ(ACIS_Lip(&rim, smooth.get(), &curves_, Pt3D()), 1);
    EXPECT_TRUE(ValidBody(smooth.get()));
    double rimVolume = 0;
    ASSERT_TRUE(tvk::volume(*body, rimVolume));
    EXPECT_GT(VolumeOf(smooth.get()), rimVolume + 3 * 30);

    const tvk::BodyPtr blockBody = BodyOf(&block_);
    auto onFace = Lip(blockBody->faceId(FaceThrough(*blockBody, {5, 5, 4})));
    onFace->S3 = 1;
    ASSERT_EQ(GEI_EdgePathWire(onFace.get(), blockBody, &path), 1);
    EXPECT_EQ(path->edgeCount(), 4);
    ASSERT_EQ(ACIS_Lip(&block_, onFace.get(), &curves_, Pt3D()), 1);
    EXPECT_TRUE(ValidBody(onFace.get()));
    EXPECT_GT(VolumeOf(onFace.get()), 400 + 3 * 30);
}

// A moved origin marker moves the profile at the next build; an edge no longer in the
// body fails once with a message and the lip keeps its body.
TEST_F(Lips, OriginMarkerAndAVanishedEdge) {
    auto marker = Polyline({{0, 0, 0}});
    auto lip = Lip(TopFrontEdge());
    link_Add(marker.get(), lip.get(), LINK_ORIGIN_MARKER, 0, 1);
    ASSERT_EQ(ACIS_Lip(&block_, lip.get(), &curves_, Pt3D()), 1);
    EXPECT_NEAR(VolumeOf(lip.get()), 430, 1e-5);
    marker->SetPts(0, 0, 1, 0);
    ASSERT_EQ(ACIS_Lip(&block_, lip.get(), &curves_, Pt3D()), 1);
    EXPECT_EQ(lip->RefPts(0), Pt3D(0, 1, 0));
    EXPECT_TRUE(ValidBody(lip.get()));
    EXPECT_GT(std::abs(VolumeOf(lip.get()) - 430), 1.0) << "the profile moved off the edge";

    const tvk::BodyPtr before = BodyOf(lip.get());
    lip->records[0].key = 99999;
    EXPECT_EQ(ACIS_Lip(&block_, lip.get(), &curves_, Pt3D()), 0);
    EXPECT_EQ(BodyOf(lip.get()), before);
    EXPECT_EQ(services_.boxes.size(), 1u);
    link_RemoveAll(lip.get(), 0, 0);
}

}  // namespace
}  // namespace torvex::test
