// The rebuild: stages asked in order, failure keeping the body, regeneration
// switched off, subtypes without a builder, history holders, suppressed
// features under a split holder, and stored ids given to a first body.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/features/body_routing.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_regen.h"
#include "platform/kernel/bodies/query.h"
#include "tests/cad_entities/solids/solid_fixture.h"

namespace torvex::test {
namespace {

using SolidUpdate = SolidFixture;

// The stage numbers in the order they were called. This and the answers are at file scope because
// the stages are installed as plain functions, which cannot carry captured state.
std::vector<int> g_asked;
// The answer each spy gives, indexed by its stage number; set for each row before Update runs.
int16_t g_answers[6];

// One function per stage number, so that the six entries of the table can be told apart.
template <int N>
int16_t Spy(SolidClass&) {
    g_asked.push_back(N);
    return g_answers[N];
}

TEST_F(SolidUpdate, TheFirstStageThatAnswersDecides) {
    // Replaces the whole stage table, so no real builder runs and the answers alone decide the
    // result.
    solid_Stages() = {&Spy<0>, &Spy<1>, &Spy<2>, &Spy<3>, &Spy<4>, &Spy<5>};
    const struct {
        // A negative answer passes the question to the next stage, 0 settles it as a failure and a
        // positive one as a success.
        int16_t answers[6];
        // The stages expected to be called, ending with the one that answered: in the first row
        // stage 2 answers 1, so stages 3 to 5 are not asked.
        std::vector<int> asked;
        // What Update returns. An answer of 5 comes out as 1, and a row where no stage answers
        // comes out as 0.
        int result;
    } rows[] = {
        {{-1, -1, 1, 0, 0, 0}, {0, 1, 2}, 1},
        {{-1, -1, -1, 0, 1, 1}, {0, 1, 2, 3}, 0},
        {{5, 0, 0, 0, 0, 0}, {0}, 1},
        {{-1, -1, -1, -1, -1, -1}, {0, 1, 2, 3, 4, 5}, 0},
    };
    for (const auto& row : rows) {
        std::copy(std::begin(row.answers), std::end(row.answers), g_answers);
        // The list is shared by the rows, so what the previous one left must go before the
        // comparison.
        g_asked.clear();
        SolidClass s;
        s.SetSubType(120);
        EXPECT_EQ(s.Update(), row.result);
        EXPECT_EQ(g_asked, row.asked);
        EXPECT_EQ(s.SuppressState(), row.result != 0 ? SOLID_ACTIVE : SOLID_FAILED);
        // The mark that an update is running has to be dropped after a failure as well as after a
        // success.
        EXPECT_FALSE(solid_UpdateRunning());
        EXPECT_EQ(s.Flags().hiddenState, 0);
    }
}

TEST_F(SolidUpdate, FailureKeepsTheBodyAndSuccessClearsTheFailedState) {
    BlockClass block(Pt3D(), 1, 1, 1);
    ASSERT_TRUE(block.Body());
    // Held past the replacement of the body, both to compare pointers and to read the old face ids
    // at the end.
    const tvk::BodyPtr body = block.Body();
    block.data.D1 = 0;  // the kernel refuses a zero size
    EXPECT_EQ(block.Update(), 0);
    // The same body object, not an equal copy: a refused rebuild leaves the solid holding exactly
    // what it had.
    EXPECT_EQ(block.Body(), body);
    EXPECT_EQ(block.SuppressState(), SOLID_FAILED);
    // A solid that already has a body ends a failed rebuild with state 0; a first build that fails
    // ends with 2, as the next test shows.
    EXPECT_EQ(block.data.BuildState, 0);
    EXPECT_FALSE(acis_.boxes.empty());
    block.data.D1 = 2;
    EXPECT_EQ(block.Update(), 1);
    EXPECT_EQ(block.SuppressState(), SOLID_ACTIVE);
    // A different object shows that the body really was rebuilt, so the matching ids below were
    // carried over to it.
    EXPECT_NE(block.Body(), body);
    // The rebuilt faces keep the ids of the body they replace.
    EXPECT_EQ(block.Body()->faceIds(), body->faceIds());
    EXPECT_EQ(block.FaceIds(), std::vector<int32_t>(body->faceIds().begin(), body->faceIds().end()));
}

TEST_F(SolidUpdate, AFirstBuildThatFailsLeavesTheBuildState) {
    SolidClass s;
    // A plain solid has no recipe to build from, so without a body its update fails; that makes it
    // a simple way to a failed first build.
    s.SetSubType(solidsub::plain);
    EXPECT_EQ(s.Update(), 0);
    EXPECT_EQ(s.data.BuildState, 2);
    EXPECT_EQ(s.SuppressState(), SOLID_FAILED);
}

TEST_F(SolidUpdate, ParentsThatFailEndTheUpdateAsAFailureThatKeepsTheBody) {
    BlockClass parent(Pt3D(), 1, 1, 1);
    BlockClass child(Pt3D(), 2, 2, 2);
    link_Add(&parent, &child, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
    // The size is spoiled after the constructor has built the parent, so the failure comes during
    // the child's update and not before it.
    parent.data.D1 = 0;  // the kernel refuses a zero size
    // Both are marked: the child's update has to bring its parent up to date first, and it is the
    // parent's failure that must end it.
    parent.Flags().SetNeedsRegen(1);
    child.Flags().SetNeedsRegen(1);
    const tvk::BodyPtr body = child.Body();
    EXPECT_EQ(child.Update(), 0);
    // The child's own sizes are still good, but it is not rebuilt once the parent has failed.
    EXPECT_EQ(child.Body(), body);
    EXPECT_EQ(child.SuppressState(), SOLID_FAILED);
    EXPECT_EQ(child.data.BuildState, 0);
    // The mark is cleared even though the update failed; the failed state is what records the
    // trouble.
    EXPECT_EQ(child.Flags().NeedsRegen(), 0);
    EXPECT_EQ(child.Flags().hiddenState, 0);
    EXPECT_FALSE(solid_UpdateRunning());
    // The blocks are locals, so their links are taken away before they go out of scope.
    link_RemoveAll(&child, 0, 0);
    link_RemoveAll(&parent, 0, 0);
}

// A body made again from the solid's unchanged record (the first drawing after
// a read) leaves what was made from the solid as it is; a first body built
// outside such a restore marks it for Regenerate.
TEST_F(SolidUpdate, ABodyRestoredFromAnUnchangedRecordMarksNoDependent) {
    // The two cases run the same update on the same pair of blocks and differ only in whether a
    // restore scope is open.
    struct Case {
        bool restoring;
        uint8_t childMarked;
    } cases[] = {{true, 0}, {false, 1}};
    for (const Case& c : cases) {
        BlockClass parent(Pt3D(), 1, 1, 1);
        BlockClass child(Pt3D(), 2, 2, 2);
        // The body a read leaves: none until the solid is first drawn.
        GEI_DropBody(&parent);
        ASSERT_FALSE(parent.Body());
        link_Add(&parent, &child, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
        // Cleared after the link is made, so a mark found on the child afterwards comes from the
        // parent's update.
        parent.Flags().SetNeedsRegen(0);
        child.Flags().SetNeedsRegen(0);
        {
            // Optional, so that the scope object exists just in the restoring case; it ends with
            // this inner block, before the checks.
            std::optional<SolidRestoreScope> restore;
            if (c.restoring)
                restore.emplace();
            EXPECT_EQ(parent.Update(), 1);
        }
        EXPECT_TRUE(parent.Body());
        // Restoring leaves the child at 0; the same first build outside a restore sets it to 1.
        EXPECT_EQ(child.Flags().NeedsRegen(), c.childMarked) << c.restoring;
        link_RemoveAll(&child, 0, 0);
        link_RemoveAll(&parent, 0, 0);
    }
}

TEST_F(SolidUpdate, SubtypesWithoutBuildersAndRegenerationOff) {
    // Subtypes with nothing to build count as updated, yet get no body.
    for (uint8_t sub : {uint8_t{7}, uint8_t{249}}) {
        SolidClass s;
        s.SetSubType(sub);
        EXPECT_EQ(s.Update(), 1) << int(sub);
        EXPECT_FALSE(s.Body());
    }
    // A plain solid needs its body, and then no kernel call.
    SolidClass plain;
    plain.SetSubType(solidsub::plain);
    // The failing half of the pair: the same solid succeeds below as soon as it has been given a
    // body.
    EXPECT_EQ(plain.Update(), 0);
    BlockClass donor(Pt3D(), 1, 1, 1);
    GEI_CopyBodyTo(&donor, &plain, false);
    ASSERT_TRUE(plain.Body());
    const tvk::BodyPtr body = plain.Body();
    EXPECT_EQ(plain.Update(), 1);
    // The pointer is unchanged, so the update accepted the body it found instead of making
    // another.
    EXPECT_EQ(plain.Body(), body);
    // A feature subtype without its builder fails and keeps what it has; so does a chamfer
    // without the solid it bevels.
    SolidClass unbuilt;
    // An array subtype with no links has neither a body to repeat on nor a tool to repeat.
    unbuilt.SetSubType(208);
    EXPECT_EQ(unbuilt.Update(), 0);
    SolidClass feature;
    feature.SetSubType(211);
    EXPECT_EQ(feature.Update(), 0);

    // With regeneration off the plain solid without a body, which failed above, reports success
    // and stays active.
    globals->KernelUpdateEnabled = 0;
    SolidClass none;
    none.SetSubType(solidsub::plain);
    EXPECT_EQ(none.Update(), 1);
    EXPECT_EQ(none.SuppressState(), SOLID_ACTIVE);
    // The switch is global and would reach later tests. The checks before this line are EXPECTs,
    // which do not return, so a failure there still gets here.
    globals->KernelUpdateEnabled = 1;
}

TEST_F(SolidUpdate, StoredIdsReachAFirstBuiltBodyByPosition) {
    SolidClass s;
    // The block is put together by hand from subtype, base point and sizes, as a record would
    // leave it: ids are stored but no body exists yet.
    s.SetSubType(solidsub::block);
    const Pt3D origin;
    s.AssignPts(&origin, 1);
    s.data.D1 = s.data.D2 = s.data.D3 = 1;
    s.FaceIds() = {901, 902, 903, 904, 905, 906};
    // Three ids for a block's twelve edges, to show that a short list is allowed: the first three
    // edges take them by position.
    s.data.EdgeIds = {801, 802, 803};
    ASSERT_EQ(s.Update(), 1);
    EXPECT_EQ(s.Body()->faceIds(), (std::vector<tvk::Id>{901, 902, 903, 904, 905, 906}));
    EXPECT_EQ(std::vector<tvk::Id>(s.Body()->edgeIds().begin(), s.Body()->edgeIds().begin() + 3),
              (std::vector<tvk::Id>{801, 802, 803}));
    // After the build the list covers all twelve edges, the stored three included.
    EXPECT_EQ(s.data.EdgeIds.size(), 12u);
    // Without a parent every id is the solid's own.
    EXPECT_EQ(s.data.CreatedFaceIds, s.FaceIds());
}

TEST_F(SolidUpdate, BlendFeaturesAreRebuiltFromTheSolidTheyRound) {
    // Each blend subtype reaches its builder through the feature stage: an edge round, a
    // single-edge round, a corner round, a face round and a chamfer of a block's edges.
    BlockClass base(Pt3D(), 4, 3, 2);
    ASSERT_TRUE(base.Body());
    // The pointer keeps the body alive for the reference below, which is used through all the
    // rows.
    const tvk::BodyPtr held = base.Body();
    const tvk::Body& b = *held;
    // Three edges at one corner, in the block's own order.
    const int corner = 0;
    // Indexes into this body's edges. They are turned into ids before going into a feature, since
    // a feature's record refers to edges and faces by id.
    std::vector<int> atCorner = b.vertexEdges(corner);
    ASSERT_EQ(atCorner.size(), 3u);
    struct Row {
        uint8_t subtype;
        int records;  // how many of the corner's edges get a record
        // The block's 6 faces plus the new ones: one rounded edge gives 7, three rounds and the
        // patch where they meet give 10, two chamfered edges give 8, and rounding the four edges
        // of one face gives 10.
        int faces;    // the faces of the result
    } rows[] = {
        {GEI_EDGE_BLEND, 1, 7},    {GEI_SINGLE_EDGE_ROUND, 0, 7}, {GEI_CORNER_ROUND, 3, 10},
        {GEI_CHAMFER_KINDS, 2, 8}, {GEI_FACE_ROUND, 0, 10},
    };
    for (const Row& row : rows) {
        BlendSolidClass feature;
        feature.SetSubType(row.subtype);
        feature.data.D1 = 0.25;
        for (int i = 0; i < row.records; ++i) {
            const int e = atCorner[i];
            // The two faces that meet at the edge; the record names both beside the edge itself.
            const std::vector<int> faces = b.edgeFaces(e);
            feature.SetEdgeBlend(b.edgeId(e), b.faceId(faces[0]), b.faceId(faces[1]), 0.25, 0);
        }
        const std::vector<int> faces = b.edgeFaces(atCorner[0]);
        // Filled for every row, but the rows with 0 records depend on them: there these fields are
        // what names the edge and its faces.
        feature.data.D5 = b.edgeId(atCorner[0]);
        feature.data.D6 = b.faceId(faces[0]);
        feature.data.D7 = b.faceId(faces[1]);
        feature.RefFace1() = b.faceId(faces[0]);
        link_Add(&base, &feature, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
        EXPECT_EQ(feature.Update(), 1) << int(row.subtype);
        ASSERT_TRUE(feature.Body()) << int(row.subtype);
        EXPECT_EQ(feature.Body()->faceCount(), row.faces) << int(row.subtype);
        // The feature ends with this pass while the base goes on to the next row, so the base must
        // not stay linked to it.
        link_RemoveAll(&feature, 0, 0);
    }
}

TEST_F(SolidUpdate, LocalFeaturesAreRebuiltFromTheSolidTheyChange) {
    // Each shell, draft, face, warp and deformation subtype reaches its builder through the
    // feature stage: the volume of the rebuilt body against its closed form.
    BlockClass base(Pt3D(), 4, 3, 2);  // centred on the origin
    ASSERT_TRUE(base.Body());
    const tvk::Body& b = *base.Body();
    // Finds a planar face by its unit normal, comparing the sum of the component differences with
    // 1e-9, and returns the face's id, or kNoId when none matches.
    auto faceAt = [&](const tvk::Point3& n) {
        for (int f = 0; f < b.faceCount(); ++f) {
            Pt3D normal;
            if (GEI_PlanarFaceNormal(b, f, &normal) &&
                std::abs(normal.x - n.x) + std::abs(normal.y - n.y) + std::abs(normal.z - n.z) < 1e-9)
                return b.faceId(f);
        }
        return tvk::kNoId;
    };
    const tvk::Id top = faceAt({0, 0, 1});
    const tvk::Id right = faceAt({1, 0, 0});
    ASSERT_NE(top, tvk::kNoId);
    struct Row {
        uint8_t subtype;
        uint8_t link;
        // The closed form, or -1 where the row asks just for less than the block's 24. Moving the
        // top out by 0.5, for instance, gives 4 * 3 * 2.5 = 30.
        double volume;
        // Fills in the record. The casts inside rely on the loop making a ShellSolidClass for 230
        // and a TaperSolidClass for the others.
        std::function<void(SolidClass&)> set;
    } rows[] = {
        {230, LINK_SOLID_SHELL, 24 - 3 * 2 * 1.5,
         [&](SolidClass& s) {
             // The top gets thickness 0 and is left open. Walls of 0.5 leave a cavity of 3 x 2 x
             // 1.5, so 24 - 9 = 15 remains.
             static_cast<ShellSolidClass&>(s).SetFaceThickness(top, 0, 0);
             s.data.D1 = 0.5;
         }},
        {239, LINK_SOLID_OFFSET_FACE, 30,
         [&](SolidClass& s) { static_cast<TaperSolidClass&>(s).SetFaceRecord(top, 0, 0.5); }},
        {234, LINK_SOLID_MOVE_FACE, 36,
         [&](SolidClass& s) {
             static_cast<TaperSolidClass&>(s).SetFaceRecord(right, 0, 0);
             s.data.S4 = 3;
             // The two points give the move: the right face goes 2 along X, and the block becomes
             // 6 x 3 x 2 = 36.
             s.AssignPts(std::vector<Pt3D>{{0, 0, 0}, {2, 0, 0}}.data(), 2);
         }},
        {238, LINK_SOLID_WARP, 24 * 2,
         [&](SolidClass& s) {
             // Factors of 2, 1 and 1 along the axes double the volume.
             s.data.D1 = 2;
             s.data.D2 = 1;
             s.data.D3 = 1;
         }},
        {242, LINK_SOLID_THICKEN, 5 * 4 * 3, [&](SolidClass& s) { s.data.D1 = 0.5; }},
        {51, LINK_SOLID_TWIST, 24,
         [&](SolidClass& s) {
             // The axis runs the whole height of the block, from z = -1 to 1. Twisting turns each
             // section without changing its area, so the volume stays 24.
             s.AssignPts(std::vector<Pt3D>{{0, 0, -1}, {0, 0, 1}}.data(), 2);
             s.data.D2 = 20;
             s.data.D3 = 2;
         }},
        {52, LINK_SOLID_STRETCH, 24 + 6 * 1,
         [&](SolidClass& s) {
             s.AssignPts(std::vector<Pt3D>{{-1, 0, 0}, {1, 0, 0}}.data(), 2);
             // The section across X is 3 x 2 = 6, and lengthening the block by 1 adds 6 * 1.
             s.data.D2 = 1;
             s.data.D3 = 2;
         }},
        {231, LINK_SOLID_TAPER, -1,
         [&](SolidClass& s) {
             static_cast<TaperSolidClass&>(s).SetFaceRecord(right, 0, 3);
             // The point lies on the bottom face, which therefore keeps its outline while the
             // right face leans inwards above it, so some volume is lost.
             s.AssignPts(std::vector<Pt3D>{{0, 0, -1}}.data(), 1);
             s.data.XAxis = {0, 0, 1};
         }},
    };
    for (const Row& row : rows) {
        std::unique_ptr<SolidClass> feature;
        if (row.subtype == 230)
            feature = std::make_unique<ShellSolidClass>();
        else
            feature = std::make_unique<TaperSolidClass>();
        feature->SetSubType(row.subtype);
        row.set(*feature);
        link_Add(&base, feature.get(), row.link, 0, LINK_STATE_HISTORY);
        EXPECT_EQ(feature->Update(), 1) << int(row.subtype);
        ASSERT_TRUE(feature->Body()) << int(row.subtype);
        double v = 0;
        tvk::volume(*feature->Body(), v);
        // The sign of the expected volume chooses between comparing with the closed form and the
        // looser upper bound.
        if (row.volume > 0)
            EXPECT_NEAR(v, row.volume, 1e-3 * row.volume) << int(row.subtype);
        else
            EXPECT_LT(v, 24.0) << int(row.subtype);
        link_RemoveAll(feature.get(), 0, 0);
    }
}

TEST_F(SolidUpdate, HistoryHolderWithoutParentDeletesItself) {
    SolidClass holder;
    holder.SetSubType(solidsub::historyHolder);
    EXPECT_EQ(holder.Update(), 1);
    // The holder is marked as deleted and not destroyed, so it can still be read here; the update
    // itself counts as a success.
    EXPECT_EQ(holder.Flags().DeleteState(), ENT_DELETED);
}

TEST_F(SolidUpdate, SuppressedFeatureUnderASplitHolderTakesTheBodyAboveIt) {
    BlockClass base(Pt3D(), 2, 2, 2);
    SolidClass split, feature;
    // The split is never updated and so has no body of its own; the feature has to look past it to
    // the block.
    split.SetSubType(solidsub::split);
    feature.SetSubType(211);
    link_Add(&base, &split, LINK_SOLID_SPLIT, 0, LINK_STATE_HISTORY);
    link_Add(&split, &feature, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
    // Suppressed, so the update succeeds without the chamfer being built, although this subtype
    // fails when it has nothing to bevel.
    feature.SuppressState() = SOLID_SUPPRESSED;
    EXPECT_EQ(feature.Update(), 1);
    ASSERT_TRUE(feature.Body());
    // Six faces are those of the untouched block: its body was passed on and nothing was cut from
    // it.
    EXPECT_EQ(feature.Body()->faceCount(), 6);
    link_RemoveAll(&feature, 0, 0);
    link_RemoveAll(&split, 0, 0);
    link_RemoveAll(&base, 0, 0);
}

TEST_F(SolidUpdate, ArraysSplitsSkinsLoftsShavesBooleansAndFeatureArraysAreRebuiltThroughTheFeatureStage) {
    // Each subtype reaches its builder from SolidClass::Update with the parents its links
    // name: the volume of the rebuilt body against its closed form. Parents that hold a
    // body are current, as the program's link services say.
    struct Links : LinkServices {
        // Answers from the body the entity holds now, so the parents built below count as current.
        bool HasKernelBody(const EntData& e) override { return GEI_GetBody(&e).IsBody(); }
    } links;
    LinkServicesScope linksScope(&links);
    BlockClass plate(Pt3D(0, 0, 0), 10, 10, 1);    // z from 0 to 1
    BlockClass boss(Pt3D(3, 0, 0.5), 1, 1, 1);     // z from 0.5 to 1.5, half above the plate
    BlockClass high(Pt3D(0, 0, 5), 10, 10, 1);     // z from 5 to 6
    BlockClass core(Pt3D(0, 0, 0.25), 4, 4, 0.5);  // inside the plate
    ASSERT_TRUE(plate.Body() && boss.Body() && high.Body() && core.Body());
    // The repeated union holds its body (the arrays read its tool, not its body).
    SolidClass feature;
    feature.SetSubType(200);
    link_Add(&plate, &feature, LINK_SOLID_UNION, 0, LINK_STATE_NORMAL);
    link_Add(&boss, &feature, LINK_SOLID_UNION, 0, LINK_STATE_NORMAL);
    // The body is copied from the plate instead of being built by Update, so this union holds a
    // plate without the boss on it.
    GEI_CopyBodyTo(&plate, &feature, false);
    // Finds a horizontal face by height: the normal must be mostly along Z, and the point at the
    // middle of the face's parameter range must lie at z. The tests are chained, so the range is
    // known before the point is evaluated.
    auto faceAt = [](const SolidClass& s, double z) {
        const tvk::Body& b = *s.Body();
        for (int f = 0; f < b.faceCount(); ++f) {
            Pt3D n;
            double u0, u1, v0, v1;
            tvk::Point3 p, m;
            if (GEI_PlanarFaceNormal(b, f, &n) && std::abs(n.z) > 0.5 &&
                tvk::faceParamRange(b, f, u0, u1, v0, v1).ok() &&
                tvk::evalFace(b, f, (u0 + u1) / 2, (v0 + v1) / 2, p, m).ok() && std::abs(p.z - z) < 1e-9)
                return b.faceId(f);
        }
        return tvk::kNoId;
    };
    LineClass low, top;
    // The first point is repeated at the end, which closes the 2 x 2 square.
    low.AssignPts(std::vector<Pt3D>{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}}.data(), 5);
    top.AssignPts(std::vector<Pt3D>{{-1, -1, 3}, {1, -1, 3}, {1, 1, 3}, {-1, 1, 3}, {-1, -1, 3}}.data(), 5);
    LineClass cutter;
    // The line reaches from x = -9 to 9, well past the plate's -5 to 5, so the swept cut crosses
    // the whole plate.
    cutter.AssignPts(std::vector<Pt3D>{{-9, 2, 0.5}, {9, 2, 0.5}}.data(), 2);
    struct Row {
        uint8_t subtype;
        double volume;
        std::function<void(SolidClass&)> link;
    } rows[] = {
        {209, 100 + 3 * 0.5,
         [&](SolidClass& s) {
             link_Add(&plate, &s, LINK_SOLID_POLAR_ARRAY, 0, LINK_STATE_NORMAL);
             // The plate supplies the body and the union the tool. Four places round the full
             // circle include the boss's own, which adds nothing here: three copies of 0.5 give
             // 101.5.
             link_Add(&feature, &s, LINK_SOLID_POLAR_ARRAY, 0, LINK_STATE_NORMAL);
             s.AssignPts(std::vector<Pt3D>{{0, 0, 0}}.data(), 1);
             s.data.S1 = 4;
             s.data.D1 = 360;
             s.data.XAxis = {0, 0, 1};
         }},
        {208, 100 + 2 * 0.5,
         [&](SolidClass& s) {
             link_Add(&plate, &s, LINK_SOLID_RECT_ARRAY, 0, LINK_STATE_NORMAL);
             // The parents play the same parts as in the polar array; two copies of the boss, each
             // 0.5 above the plate, give 101.
             link_Add(&feature, &s, LINK_SOLID_RECT_ARRAY, 0, LINK_STATE_NORMAL);
             s.data.S1 = 1;
             s.data.S2 = 2;
             s.data.XAxis = {1, 0, 0};
             s.data.YAxis = {0, 1, 0};
             s.data.D2 = 2;
         }},
        {224, 12,
         [&](SolidClass& s) {
             // Equal 2 x 2 squares 3 apart enclose 2 * 2 * 3 = 12.
             link_Add(&low, &s, LINK_SOLID_SECTION, 0, LINK_STATE_NORMAL);
             link_Add(&top, &s, LINK_SOLID_SECTION, 0, LINK_STATE_NORMAL);
         }},
        {226, 400,
         [&](SolidClass& s) {
             link_Add(&plate, &s, LINK_SOLID_LOFT, 0, LINK_STATE_NORMAL);
             link_Add(&high, &s, LINK_SOLID_LOFT, 0, LINK_STATE_NORMAL);
             // The loft joins the plate's top at z = 1 to the underside of the upper block at z =
             // 5. Just the space between counts, 10 * 10 * 4 = 400, without either parent's
             // volume.
             s.RefFace1() = faceAt(plate, 1);
             s.RefFace2() = faceAt(high, 5);
         }},
        {228, 10 * 3,
         [&](SolidClass& s) {
             // The line along +x swept along +z faces -y: the side below y = 2 goes.
             link_Add(&plate, &s, LINK_SOLID_SHAVE, 0, LINK_STATE_HISTORY);
             // What stays is y from 2 to 5 over the full length of 10 and thickness of 1, so 30.
             link_Add(&cutter, &s, LINK_SOLID_SHAVE, 0, LINK_STATE_NORMAL);
             s.data.YAxis = {0, 0, 1};
         }},
        {200, 100 + 0.5,
         [&](SolidClass& s) {
             link_Add(&plate, &s, LINK_SOLID_UNION, 0, LINK_STATE_HISTORY);
             // Half of the unit boss is inside the plate, so the union gains 0.5, the subtraction
             // below loses 0.5, and the intersection is that same 0.5.
             link_Add(&boss, &s, LINK_SOLID_UNION, 0, LINK_STATE_NORMAL);
         }},
        {201, 100 - 0.5,
         [&](SolidClass& s) {
             link_Add(&plate, &s, LINK_SOLID_SUBTRACT, 0, LINK_STATE_HISTORY);
             link_Add(&boss, &s, LINK_SOLID_SUBTRACT, 0, LINK_STATE_NORMAL);
         }},
        {202, 0.5,
         [&](SolidClass& s) {
             link_Add(&plate, &s, LINK_SOLID_INTERSECT, 0, LINK_STATE_NORMAL);
             link_Add(&boss, &s, LINK_SOLID_INTERSECT, 0, LINK_STATE_NORMAL);
         }},
        {246, 100 - 8,
         [&](SolidClass& s) {
             link_Add(&plate, &s, LINK_SOLID_SHELL_CORE, 0, LINK_STATE_NORMAL);
             // The core is 4 x 4 x 0.5 = 8 and lies wholly within the plate, from z = 0.25 to
             // 0.75, so it leaves a closed cavity.
             link_Add(&core, &s, LINK_SOLID_SHELL_CORE, 0, LINK_STATE_NORMAL);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.subtype));
        SolidClass s;
        s.SetSubType(row.subtype);
        row.link(s);
        EXPECT_TRUE(GEI_IsBodyFeatureSubtype(row.subtype));
        EXPECT_EQ(s.Update(), 1);
        ASSERT_TRUE(s.Body());
        double v = 0;
        tvk::volume(*s.Body(), v);
        EXPECT_NEAR(v, row.volume, 1e-6 * row.volume);
        // The parents are shared by all the rows, so each solid is unlinked from them before it
        // goes out of scope.
        link_RemoveAll(&s, 0, 0);
    }

    // A feature array of the boss that a union put on the plate: its faces recorded by id.
    SolidClass bossed;
    bossed.SetSubType(200);
    link_Add(&plate, &bossed, LINK_SOLID_UNION, 0, LINK_STATE_HISTORY);
    link_Add(&boss, &bossed, LINK_SOLID_UNION, 0, LINK_STATE_NORMAL);
    // Asserted because the face search below reads this body.
    ASSERT_EQ(bossed.Update(), 1);
    SolidClass array;
    array.SetSubType(251);
    link_Add(&bossed, &array, LINK_SOLID_FEATURE_ARRAY, 0, LINK_STATE_HISTORY);
    std::vector<BlendEdgeRec> records;
    const tvk::Body& b = *bossed.Body();
    for (int f = 0; f < b.faceCount(); ++f) {
        tvk::PlanarProperties p;
        // Picks the faces centred above the plate's top: the boss's own top at z = 1.5 and its
        // four sides at 1.25. The small margin keeps out the plate's top, which is centred at z =
        // 1.
        if (tvk::planarProperties(b, f, p).ok() && p.centroid.z > 1.0 + 1e-9) {
            records.emplace_back();
            // For a feature array the EdgeId field of a record carries the id of a face.
            records.back().EdgeId = b.faceId(f);
        }
    }
    ASSERT_EQ(records.size(), 5u);
    array.data.BlendEdges = records;
    // Four places 90 degrees apart about the Z axis.
    array.data.S1 = 4;
    array.data.S2 = 1;
    array.data.D1 = 90;
    array.data.P1 = {0, 0, 1};
    EXPECT_TRUE(GEI_IsBodyFeatureSubtype(251));
    ASSERT_EQ(array.Update(), 1);
    double v = 0;
    tvk::volume(*array.Body(), v);
    // The boss is already part of the parent's body, so all four places count, 100 + 4 * 0.5 =
    // 102, where the polar array above gained just three.
    EXPECT_NEAR(v, 100 + 4 * 0.5, 1e-6);
    // The array is unlinked before the union it hangs from, and the unions before the plate and
    // boss they share go out of scope.
    link_RemoveAll(&array, 0, 0);
    link_RemoveAll(&bossed, 0, 0);
    link_RemoveAll(&feature, 0, 0);
}

}  // namespace
}  // namespace torvex::test
