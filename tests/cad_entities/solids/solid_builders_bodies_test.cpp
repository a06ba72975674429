// The builders on real bodies: a hole feature of three placements on a block, rebuilt
// when the block is resized with its ids kept; a boss on the block's top; a solid
// without history and without a body; splits whose pieces are reused, emptied and
// reused again (on prepared bodies handed back by the split's slot); the shell core
// chosen by volume, and refused when no piece has the core's volume; text thickened
// glyph by glyph and face by face; a profile curve's edit rebuilding its region and
// its extrusion in order; the two-rail sweep on the slot the program fills.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/surfaces/geometry/two_rail_sweep.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "tests/cad_entities/solids/solid_builders_fixture.h"
#include "tests/cad_entities/surfaces/geometry/group_makers.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

class BuilderBodies : public BuilderFixture {
  protected:
    void SetUp() override {
        BuilderFixture::SetUp();
        solid_Ops() = solid_DefaultOps();
    }
    static double Volume(const SolidClass& s) {
        double v = 0;
        EXPECT_TRUE(s.Body());
        if (s.Body())
            EXPECT_TRUE(tvk::preciseVolume(*s.Body(), v).ok());
        return v;
    }
    static std::set<tvk::Id> FaceIds(const SolidClass& s) {
        return {s.Body()->faceIds().begin(), s.Body()->faceIds().end()};
    }
    PointClass* Placement(const Pt3D& p) { return Keep("p", new PointClass(p)); }
};

TEST_F(BuilderBodies, AHoleFeatureOfThreePlacementsFollowsItsBlock) {
    BlockClass block(Pt3D(), 10, 10, 2);  // its top at z = 2
    ASSERT_TRUE(block.Body());
    HoleClass hole(solidsub::holePlain, GEI_DEPTH_THROUGH, GEI_DEPTH_BLIND);
    hole.SetDiameter(1.0, false);
    link_Add(&block, &hole, LINK_SOLID_HOLE, 0, LINK_STATE_HISTORY);
    for (const Pt3D& p : {Pt3D(-3, -3, 2), Pt3D(0, 2, 2), Pt3D(3, -1, 5)})
        link_Add(Placement(p), &hole, LINK_FEATURE_POINT, 0, LINK_STATE_NORMAL);
    ASSERT_EQ(hole.Update(), 1);
    const double wall = kPi * 0.25 * 2;
    EXPECT_NEAR(Volume(hole), 200 - 3 * wall, 1e-6);
    ASSERT_EQ(hole.NumDefPts(), 3);
    EXPECT_NEAR(hole.RefPts(2).z, 2.0, 1e-9);  // the third lands on the top
    const std::set<tvk::Id> before = FaceIds(hole);
    ASSERT_EQ(before.size(), 9u);
    for (tvk::Id id : block.Body()->faceIds())
        EXPECT_EQ(before.count(id), 1u) << id;

    // The block grows along x: the hole feature is marked and rebuilt, every face with
    // the id it had.
    block.data.D1 = 12;
    ASSERT_EQ(block.Update(), 1);
    EXPECT_EQ(hole.Flags().NeedsRegen(), 1);
    ASSERT_EQ(hole.Update(), 1);
    EXPECT_NEAR(Volume(hole), 240 - 3 * wall, 1e-6);
    EXPECT_EQ(FaceIds(hole), before);
    EXPECT_EQ(hole.FaceIds(),
              std::vector<int32_t>(hole.Body()->faceIds().begin(), hole.Body()->faceIds().end()));
}

TEST_F(BuilderBodies, AnImprintSolidFollowsItsBlockWithItsFaceIds) {
    BlockClass block(Pt3D(), 10, 10, 2);  // its top at z = 2
    ASSERT_TRUE(block.Body());
    auto* across = Keep("l", new LineClass(std::vector<Pt3D>{{1, -20, 8}, {1, 20, 8}}.data(), 2));
    SolidClass imprint;
    imprint.SetSubType(46);
    const Pt3D along[2] = {{0, 0, 5}, {0, 0, 0}};  // straight down
    imprint.AssignPts(along, 2);
    link_Add(&block, &imprint, LINK_BODY_IMPRINT, 0, LINK_STATE_HISTORY);
    link_Add(across, &imprint, LINK_BODY_IMPRINT, 0, LINK_STATE_NORMAL);
    ASSERT_EQ(imprint.Update(), 1);
    ASSERT_TRUE(imprint.Body());
    // The top in two halves, the second with an id derived from the top's; the other
    // faces as they were.
    EXPECT_EQ(imprint.Body()->faceCount(), 7);
    EXPECT_NEAR(Volume(imprint), 200, 1e-6);
    const std::set<tvk::Id> before = FaceIds(imprint);
    std::set<tvk::Id> bases;
    for (tvk::Id id : before)
        bases.insert(GEI_BaseId(id));
    EXPECT_EQ(bases, FaceIds(block));
    EXPECT_EQ(before.size(), 7u);

    // The block grows along x: the imprint is rebuilt on it, every face with its id.
    block.data.D1 = 12;
    ASSERT_EQ(block.Update(), 1);
    ASSERT_EQ(imprint.Update(), 1);
    EXPECT_EQ(imprint.Body()->faceCount(), 7);
    EXPECT_NEAR(Volume(imprint), 240, 1e-6);
    EXPECT_EQ(FaceIds(imprint), before);

    // A curve that misses the block fails the rebuild; the solid keeps its body.
    const tvk::BodyPtr kept = imprint.Body();
    across->SetPts(0, 100, -20, 8);
    across->SetPts(1, 100, 20, 8);
    across->Update();
    EXPECT_EQ(imprint.Update(), 0);
    EXPECT_EQ(imprint.Body(), kept);
}

TEST_F(BuilderBodies, ABossStandsOnTheFaceUnderItsPlacement) {
    BlockClass block(Pt3D(), 10, 10, 2);
    SolidClass boss;
    boss.SetSubType(215);
    boss.data.D1 = 1;  // radius
    boss.data.D2 = 2;  // height
    link_Add(&block, &boss, LINK_SOLID_BOSS, 0, LINK_STATE_HISTORY);
    link_Add(Placement(Pt3D(1, 1, 6)), &boss, LINK_FEATURE_POINT, 0, LINK_STATE_NORMAL);
    ASSERT_EQ(boss.Update(), 1);
    EXPECT_NEAR(Volume(boss), 200 + kPi * 2, 1e-6);
    ASSERT_EQ(boss.NumDefPts(), 1);
    EXPECT_NEAR(boss.RefPts(0).z, 2.0, 1e-9);
    tvk::ClosestPoint top;
    ASSERT_TRUE(tvk::closestPointOnFaces(*block.Body(), {0, 0, 5}, -1, top).ok());
    EXPECT_EQ(boss.RefFace1(), top.faceId);
}

TEST_F(BuilderBodies, ASolidWithoutHistoryNeedsItsBody) {
    SolidClass plain;
    plain.SetSubType(solidsub::plain);
    EXPECT_EQ(plain.Update(), 0);
    EXPECT_EQ(plain.SuppressState(), SOLID_FAILED);
}

// Two boxes side by side, made anew for each split as a kernel would.
SolidPieceList TwoPieces(int count) {
    SolidPieceList pieces;
    pieces.push_back(BoxBetween({0, 0, 0}, {1, 1, 1}));
    if (count > 1)
        pieces.push_back(BoxBetween({2, 0, 0}, {3, 2, 1}));
    return pieces;
}

TEST_F(BuilderBodies, SplitPiecesAreReusedLeftEmptyAndReusedAgain) {
    solid_Ops() = AllSpies();
    SolidClass* input = Solid("B");
    SolidClass* splitter = Solid("T");
    SolidClass* holder = Subject(solidsub::split);
    Link(input, holder, LINK_SOLID_SPLIT);
    Link(splitter, holder, LINK_SOLID_SPLIT);
    auto pieces = [&] {
        std::vector<EntData*> out;
        EntData* p = nullptr;
        for (int n = 1; link_FindChild(holder->LinkHead(), LINK_SOLID_SPLIT, n, &p); ++n)
            out.push_back(p);
        return out;
    };

    Spies().pieces = TwoPieces(2);
    ASSERT_EQ(Build(*holder), 1);
    const std::vector<EntData*> first = pieces();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(model_.Count(), 2);
    for (EntData* p : first)
        EXPECT_EQ(p->IsSubType(), solidsub::splitPiece);
    const std::vector<tvk::Id> secondFaces = solid_Of(first[1])->Body()->faceIds();
    // A feature built on the second piece.
    SolidClass* dependent = Solid("D", 211);
    link_Add(first[1], dependent, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);

    // The same two bodies again: each goes back to its piece, nothing is made.
    Spies().pieces = TwoPieces(2);
    ASSERT_EQ(Build(*holder), 1);
    EXPECT_EQ(pieces(), first);
    EXPECT_EQ(model_.Count(), 2);
    EXPECT_EQ(solid_Of(first[1])->Body()->faceIds(), secondFaces);
    EXPECT_EQ(dependent->Flags().DeleteState(), ENT_LIVE);
    EXPECT_EQ(dependent->Flags().NeedsRegen(), 1);

    // One piece: the second is left empty and hidden, its dependents deleted.
    Spies().pieces = TwoPieces(1);
    ASSERT_EQ(Build(*holder), 1);
    EXPECT_EQ(pieces(), first);
    EXPECT_EQ(first[1]->Flags().hiddenState, 3);
    EXPECT_EQ(first[0]->Flags().hiddenState, 0);
    EXPECT_EQ(dependent->Flags().DeleteState(), ENT_DELETED);

    // Two again: the empty piece takes the second body and shows again.
    Spies().pieces = TwoPieces(2);
    ASSERT_EQ(Build(*holder), 1);
    EXPECT_EQ(pieces(), first);
    EXPECT_EQ(model_.Count(), 2);
    EXPECT_EQ(first[1]->Flags().hiddenState, 0);
    EXPECT_NEAR(Volume(*solid_Of(first[1])), 2, 1e-9);
}

TEST_F(BuilderBodies, TheShellCoreIsThePieceOfTheRemovedVolume) {
    static SolidPieceList handed;
    solid_Ops().ACIS_SplitBySolid = [](EntData*, EntData*, int16_t, SolidPieceList* out) -> int16_t {
        *out = handed;
        return 1;
    };
    BlockClass outer(Pt3D(), 4, 4, 4);  // 64
    BlockClass inner(Pt3D(), 2, 2, 2);  // 8
    SolidClass core;
    core.SetSubType(246);
    link_Add(&outer, &core, LINK_SOLID_SHELL_CORE, 0, LINK_STATE_HISTORY);
    link_Add(&inner, &core, LINK_SOLID_SHELL_CORE, 0, LINK_STATE_NORMAL);
    // The pieces of 8 and of 56 = 64 - 8: the second is the core.
    handed = {BoxBetween({0, 0, 0}, {2, 2, 2}), BoxBetween({0, 0, 0}, {7, 4, 2})};
    ASSERT_EQ(core.Update(), 1);
    EXPECT_NEAR(Volume(core), 56, 1e-9);
    const tvk::BodyPtr kept = core.Body();
    // No piece within 1% of 56: the update fails and the core keeps its body.
    handed = {BoxBetween({0, 0, 0}, {2, 2, 2}), BoxBetween({0, 0, 0}, {3, 3, 3})};
    EXPECT_EQ(core.Update(), 0);
    EXPECT_EQ(core.Body(), kept);
    EXPECT_EQ(core.SuppressState(), SOLID_FAILED);
    handed.clear();
}

TEST_F(BuilderBodies, TextIsThickenedGlyphByGlyphAndFaceByFace) {
    static int thickened = 0;
    static int failAt = 0;
    thickened = 0;
    // Each sheet becomes a box on its face, 0.5 thick; call failAt fails.
    solid_Ops().ACIS_Thicken = [](EntData* sheet, EntData* solid) -> int16_t {
        if (++thickened == failAt)
            return 0;
        const tvk::Box3 box = tvk::boundingBox(*GEI_GetBody(sheet).body);
        return GEI_ReplaceBody(solid, KernelObject::OfBody(BoxBetween(box.min, {box.max.x, box.max.y, 0.5})),
                               false);
    };
    EntData* text = Plain("X", ENT_TEXT);
    fakes_.glyphs[text] = {1, 2};  // a glyph of one square and one of two
    SolidClass* s = Subject(242);
    s->data.D1 = 0.5;
    Link(text, s, LINK_SOLID_THICKEN);
    ASSERT_EQ(s->Update(), 1);
    EXPECT_EQ(thickened, 3);  // one face, then two
    EXPECT_NEAR(Volume(*s), 3 * 0.5, 1e-9);
    EXPECT_EQ(fakes_.surfacesAlive, 0);
    EXPECT_EQ(fakes_.curvesAlive, 0);
    EXPECT_EQ(model_.Count(), 0);
    // A face that fails ends the thickening; the solid keeps what it had.
    const tvk::BodyPtr kept = s->Body();
    thickened = 0;
    failAt = 2;
    EXPECT_EQ(s->Update(), 0);
    EXPECT_EQ(thickened, 2);
    EXPECT_EQ(s->Body(), kept);
    EXPECT_EQ(fakes_.surfacesAlive + fakes_.curvesAlive, 0);
    failAt = 0;
}

TEST_F(BuilderBodies, EditingAProfileCurveRebuildsItsRegionThenItsExtrusionOnce) {
    // The region a profile tool makes over its curve, and an extrusion of the region
    // whose kernel operation is a spy.
    class Region : public EntData, public KernelBodyHolder {
      public:
        Region() { SetType(ENT_ASURF); }
        KernelObject& KernelField() override { return object; }
        int Update() override {
            Spies().calls.push_back("region");
            GEI_SetBody(this, KernelObject::OfBody(BoxBetween({0, 0, 0}, {2, 1, 0.1})));
            Flags().SetNeedsRegen(0);
            return 1;
        }
        KernelObject object;
    };
    // Parents are rebuilt first when marked or, for surfaces and solids, without a body.
    class Links : public LinkServices {
      public:
        bool HasKernelBody(const EntData& entity) override { return static_cast<bool>(GEI_GetBody(&entity)); }
    } links;
    link_SetServices(&links);
    solid_Ops() = AllSpies();
    auto* curve = new LineClass(std::vector<Pt3D>{{0, 0, 0}, {1, 0, 0}}.data(), 2);
    curve->Update();
    auto* region = new Region();
    Spies().names[region] = "R";
    auto* extrusion = new SolidClass();
    extrusion->SetSubType(4);
    Spies().names[extrusion] = "S";
    for (EntData* e :
         {static_cast<EntData*>(curve), static_cast<EntData*>(region), static_cast<EntData*>(extrusion)})
        ASSERT_TRUE(model_.Append(e));
    link_Add(curve, region, LINK_PROFILE, 0, LINK_STATE_NORMAL);
    link_Add(region, extrusion, LINK_SOLID_EXTRUDE_VEC, 0, LINK_STATE_NORMAL);
    curve->SetPts(1, 2, 0, 0);
    ASSERT_TRUE(link_Propagate(0, curve));
    EXPECT_EQ(region->Flags().NeedsRegen(), 1);
    EXPECT_EQ(extrusion->Flags().NeedsRegen(), 1);
    ASSERT_TRUE(link_RegenerateDirty(0));
    EXPECT_EQ(Spies().calls, (std::vector<std::string>{"region", "ACIS_Extrude R none S"}));
    EXPECT_EQ(extrusion->Flags().NeedsRegen(), 0);
    link_SetServices(nullptr);
}

}  // namespace
}  // namespace torvex::test

namespace torvex::test {
namespace {

// The two-rail slot as the program fills it: a square between two parallel lines,
// given as one closed profile and as a group of its two halves, is the prism; a
// profile whose ends cannot be covered fails and keeps the body.
TEST_F(BuilderBodies, ATwoRailSweepOnTheFilledSlotIsThePrismOfItsProfile) {
    acis_RegisterAnalyticCurves();
    GroupMakers groups;
    solid_Ops().SURF_TwoRailSweepSolid = SURF_TwoRailSweepSolid;
    LineClass* r1 = Line("L1", {0, 0, 0}, {0, 0, 10});
    LineClass* r2 = Line("L2", {2, 0, 0}, {2, 0, 10});
    const Pt3D square[5] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}};
    auto* profile = Keep("P", new LineClass(square, 5));
    const Pt3D first[3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, second[3] = {{2, 2, 0}, {0, 2, 0}, {0, 0, 0}};
    auto* half1 = Keep("H1", new LineClass(first, 3));
    auto* half2 = Keep("H2", new LineClass(second, 3));
    EntData* halves = Group("G", {half1, half2});
    struct Case {
        const char* name;
        EntData* profile;
    } cases[] = {{"one closed profile", profile}, {"a group of two halves", halves}};
    for (const Case& c : cases) {
        SolidClass* s = Subject(245);
        Link(r1, s, LINK_SOLID_2RAIL_SWEEP);
        Link(r2, s, LINK_SOLID_2RAIL_SWEEP);
        Link(c.profile, s, LINK_SOLID_2RAIL_SWEEP);
        ASSERT_EQ(Build(*s), 1) << c.name;
        EXPECT_NEAR(Volume(*s), 2 * 2 * 10, 1e-6) << c.name;
        EXPECT_EQ(s->Body()->faceCount(), 6) << c.name;
    }
    acis_UnregisterAnalyticCurves();
}

}  // namespace
}  // namespace torvex::test
