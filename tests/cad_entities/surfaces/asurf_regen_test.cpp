// A kernel surface rebuilds through its kind's slot of the regeneration table:
// built bodies clear the facets and mark the dependents; an empty slot, a missing
// parent or a kernel refusal keeps the old body with failure state 3 and one log
// line; the reversal goes onto freshly built bodies only; a failed parent leaves
// the running regeneration's phase alone. Also: kind names, reversal, and which
// undo actions record what.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/asurf_regen.h"
#include "modeling/math/matrix3d.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

// Hits may overlap, because the search resumes one character after each hit: "aa" is found twice
// in "aaa". The log tests rely on the exact number, so a message logged twice counts as 2 and does
// not pass as merely present.
int CountOf(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

// The normal of the body's first face at the middle of its parameter box.
tvk::Point3 FirstNormal(const tvk::Body& body) {
    double u0, u1, v0, v1;
    tvk::Point3 p, n;
    // The box has to be read first, since the face is evaluated at its midpoint. The tests compare
    // two such normals by their dot product: 1 means the same side, -1 the opposite side, which
    // holds only for unit normals.
    tvk::faceParamRange(body, 0, u0, u1, v0, v1);
    tvk::evalFace(body, 0, 0.5 * (u0 + u1), 0.5 * (v0 + v1), p, n);
    return n;
}

// Three surfaces that each test links as it needs: the source owns a block and has no parent, the
// copy is built from it, and the child serves as a dependent. The links are not made in the
// set-up, so a test can also run without them.
class SurfaceRegen : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(GEI_ReplaceBody(&source_, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 2, 2, 2).body),
                                  false),
                  1);
    }
    // The links join members of the fixture, so they are taken off while all three surfaces still
    // exist. This also runs after a failed ASSERT in a test.
    void TearDown() override {
        for (ASurfClass* s : {&copy_, &child_})
            link_RemoveAll(s, 0, 0);
    }
    // A face copy of the source's first face.
    void LinkCopy() {
        // The kind and the source face are set before the link and the first Update. With -1
        // stored as the face, the rebuilt copy has one face although the block has six.
        copy_.SetSubType(ASURF_FACE_COPY);
        copy_.SetSourceFace(-1);
        link_Add(&source_, &copy_, LINK_COPY, 0, 1);
    }
    ASurfClass source_, copy_, child_;
};

TEST_F(SurfaceRegen, ABuiltBodyClearsFacetsAndMarksTheDependents) {
    LinkCopy();
    link_Add(&copy_, &child_, LINK_COPY, 0, 1);
    // Both fields start at the opposite of what is expected below, so the checks pass only if
    // Update itself writes them: facets 0 to 1 (stale), failure to 0.
    copy_.fields.FacetState = 0;
    copy_.fields.FailureState = ASURF_FAILED;
    ASSERT_EQ(copy_.Update(), 1);
    ASSERT_TRUE(copy_.body.IsBody());
    EXPECT_EQ(copy_.body.body->faceCount(), 1);
    EXPECT_EQ(copy_.fields.FacetState, 1);
    EXPECT_EQ(copy_.fields.FailureState, 0);
    // The dependent is only marked here; nothing in this test calls its own Update.
    EXPECT_EQ(child_.Flags().NeedsRegen(), 1);
}

TEST_F(SurfaceRegen, FailedRebuildsKeepTheBodyWithStateThreeAndOneLogLine) {
    const tvk::BodyPtr kept = tvk::makeSphere({0, 0, 0}, 1).body;
    // Each row is one way to fail. sourceHasBody is read only when linkSource is true, so it has
    // no effect in the first two rows. kindAfter shows that only the missing parent changes the
    // kind, to the orphan form; a refusal by the kernel leaves it alone.
    struct Case {
        const char* name;
        uint8_t kind;
        bool linkSource;
        bool sourceHasBody;
        uint8_t kindAfter;
    } cases[] = {
        {"empty slot", 14, false, true, 14},
        {"missing parent", ASURF_FACE_COPY, false, true, ASURF_FACE_COPY_ORPHAN},
        {"kernel refusal", ASURF_FACE_COPY, true, false, ASURF_FACE_COPY},
    };
    for (const Case& c : cases) {
        ASurfClass surface, emptySource;
        ASSERT_EQ(GEI_ReplaceBody(&surface, KernelObject::OfBody(kept), false), 1);
        // Taken from the surface after the replacement, so the later comparison is of pointers:
        // the very same body object must remain, not just an equal sphere.
        const tvk::BodyPtr before = surface.body.body;
        surface.SetSubType(c.kind);
        surface.SetSourceFace(-1);
        if (c.linkSource)
            link_Add(c.sourceHasBody ? static_cast<EntData*>(&source_) : &emptySource, &surface, LINK_COPY, 0,
                     1);
        // Capturing starts after the set-up, so the count of one covers what Update logs and
        // nothing from linking or replacing the body.
        LogCapture log;
        EXPECT_EQ(surface.Update(), 0) << c.name;
        EXPECT_EQ(surface.body.body, before) << c.name;
        EXPECT_EQ(surface.fields.FailureState, ASURF_FAILED) << c.name;
        EXPECT_EQ(surface.IsSubType(), c.kindAfter) << c.name;
        EXPECT_EQ(CountOf(log.Text(), "was not rebuilt"), 1) << c.name;
        // The surface and the empty source are locals of this round, so their link has to go
        // before both are destroyed.
        link_RemoveAll(&surface, 0, 0);
    }
}

TEST_F(SurfaceRegen, AFilledSlotRebuildsAndKindsWithoutASlotKeepTheirBody) {
    // Three situations are told apart: a filled slot (planar region, face copy), an empty slot
    // (14) and no slot at all (225 and the others in the loop). The last two both give a null
    // regenerator, but Update fails for the empty slot and succeeds without one.
    EXPECT_TRUE(asurf_HasRegenerationSlot(ASURF_PLANAR_REGION));
    EXPECT_TRUE(asurf_HasRegenerationSlot(ASURF_FACE_COPY));
    EXPECT_NE(asurf_Regenerator(ASURF_PLANAR_REGION), nullptr);
    EXPECT_NE(asurf_Regenerator(ASURF_FACE_COPY), nullptr);
    EXPECT_EQ(asurf_Regenerator(14), nullptr);
    for (uint8_t kind : {uint8_t{10}, uint8_t{29}, uint8_t{225}, uint8_t{227}, uint8_t{250}})
        EXPECT_FALSE(asurf_HasRegenerationSlot(kind)) << int(kind);
    // The null returned here would also fit a successful first installation, so the next line
    // reads the entry back to show that nothing was stored.
    EXPECT_EQ(asurf_SetRegenerator(225, [](ASurfClass&) { return 1; }), nullptr);
    EXPECT_EQ(asurf_Regenerator(225), nullptr) << "a kind without a slot keeps none";

    // A static can be used in a lambda without a capture. It is set to 0 again below because its
    // initialiser runs only once per process, even if the test is repeated.
    static int calls = 0;
    calls = 0;
    const ASurfRegenerator old = asurf_SetRegenerator(14, [](ASurfClass&) {
        ++calls;
        return 1;
    });
    EXPECT_EQ(old, nullptr);
    ASurfClass coons;
    coons.SetSubType(14);
    EXPECT_EQ(coons.Update(), 1);
    EXPECT_EQ(calls, 1);
    // Puts the empty slot back and checks that the stub was still in it. The table outlives the
    // test, and the empty slot case above needs kind 14 without a regenerator.
    EXPECT_EQ(asurf_SetRegenerator(14, old) != nullptr, true);

    ASurfClass free;
    free.SetSubType(225);
    ASSERT_EQ(GEI_ReplaceBody(&free, KernelObject::OfBody(tvk::makeSphere({0, 0, 0}, 1).body), false), 1);
    const tvk::BodyPtr before = free.body.body;
    // Success without a rebuild: the kind has no slot, so Update returns 1 and the body pointer
    // stays the same.
    EXPECT_EQ(free.Update(), 1);
    EXPECT_EQ(free.body.body, before);
}

TEST_F(SurfaceRegen, TheReversalGoesOntoFreshlyBuiltBodiesOnly) {
    // A free surface that was reversed keeps its side however often it updates.
    ASurfClass free;
    free.SetSubType(225);
    ASSERT_EQ(GEI_ReplaceBody(&free, KernelObject::OfBody(tvk::makeSphere({0, 0, 0}, 1).body), false), 1);
    free.Reverse();
    ASSERT_EQ(free.fields.Reversed, 1);
    // Recorded after the reversal. If Update turned the body again each time, the dot product
    // would be -1 in rounds 0 and 2 and 1 in round 1.
    const tvk::Point3 turned = FirstNormal(*free.body.body);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(free.Update(), 1);
        const tvk::Point3 n = FirstNormal(*free.body.body);
        EXPECT_NEAR(n.x * turned.x + n.y * turned.y + n.z * turned.z, 1.0, 1e-9) << i;
    }
    // A reversed face copy gets each freshly built sheet reversed, every time.
    LinkCopy();
    ASSERT_EQ(copy_.Update(), 1);
    const tvk::Point3 plain = FirstNormal(*copy_.body.body);
    // The field is set directly instead of through Reverse, so the present body stays unturned and
    // the next Update has to apply the reversal to the new sheet.
    copy_.fields.Reversed = 1;
    // Two rounds, both compared with the unreversed sheet: a reversal that toggled from one build
    // to the next would give -1 first and then 1.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(copy_.Update(), 1);
        const tvk::Point3 n = FirstNormal(*copy_.body.body);
        EXPECT_NEAR(n.x * plain.x + n.y * plain.y + n.z * plain.z, -1.0, 1e-9) << i;
    }
}

TEST_F(SurfaceRegen, AFailedParentLeavesTheRunningRegenerationsPhase) {
    // The parent is a face copy without a source, marked for rebuilding.
    ASurfClass parent;
    parent.SetSubType(ASURF_FACE_COPY);
    parent.Flags().SetNeedsRegen(1);
    child_.SetSubType(ASURF_FACE_COPY);
    link_Add(&parent, &child_, LINK_COPY, 0, 1);
    // Stands for a regeneration already under way. Updating the child meets the parent's failure,
    // and the phase must still read 1 afterwards.
    link_SetRegenPhase(1);
    EXPECT_EQ(child_.Update(), 0);
    EXPECT_EQ(link_GetRegenPhase(), 1);
    EXPECT_EQ(child_.fields.FailureState, ASURF_FAILED);
    // The phase is not held by the fixture, so it is set back to 0 for the tests that follow.
    link_SetRegenPhase(0);
    // The parent is a local and is destroyed when this body ends, before TearDown runs, so the
    // child's link to it must be removed here.
    link_RemoveAll(&child_, 0, 0);
}

TEST_F(SurfaceRegen, ReversingTwiceGivesTheSameSide) {
    ASurfClass s;
    ASSERT_EQ(GEI_ReplaceBody(&s, KernelObject::OfBody(tvk::makeSphere({0, 0, 0}, 1).body), false), 1);
    const tvk::Point3 n0 = FirstNormal(*s.body.body);
    s.fields.FacetState = 0;
    s.Reverse();
    EXPECT_EQ(s.fields.Reversed, 1);
    // UpdateFacets was never called on this surface, so there are no facets from it to turn over
    // and the state becomes stale. Compare the facet test below, where existing facets stay
    // current through Reverse.
    EXPECT_EQ(s.fields.FacetState, 1);
    const tvk::Point3 n1 = FirstNormal(*s.body.body);
    EXPECT_NEAR(n0.x * n1.x + n0.y * n1.y + n0.z * n1.z, -1.0, 1e-9);
    s.Reverse();
    EXPECT_EQ(s.fields.Reversed, 0);
    const tvk::Point3 n2 = FirstNormal(*s.body.body);
    EXPECT_NEAR(n0.x * n2.x + n0.y * n2.y + n0.z * n2.z, 1.0, 1e-9);
}

// A copy is a free surface with a body of its own, moved by the matrix, and no
// links to its source's parents.
TEST_F(SurfaceRegen, AClonedSurfaceIsAFreeSurfaceWithItsOwnBody) {
    LinkCopy();
    ASSERT_EQ(copy_.Update(), 1);
    copy_.fields.IntParam1 = 8;
    Matrix3D shift;
    shift.SetIdentity();
    // The translation sits in the fourth row, so this moves points by 4 along z. The matrix type
    // is set separately, after the entries.
    shift.m[3][2] = 4;
    shift.SetType(MATRIX3D_TRANSLATION);
    std::unique_ptr<EntData> made(copy_.Clone(shift));
    ASurfClass* clone = asurf_Of(made.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->IsSubType(), 225);
    EXPECT_EQ(clone->LinkHead(), nullptr);
    EXPECT_EQ(clone->fields.IntParam1, 8);
    EXPECT_EQ(clone->fields.FacetState, 1);
    ASSERT_TRUE(clone->body.IsBody());
    tvk::Point3 a, b, n;
    double u0, u1, v0, v1;
    // The source's parameter box serves both evaluations. The same (u0, v0) then names matching
    // points on the two bodies, and their z values differ by exactly the shift of 4.
    tvk::faceParamRange(*copy_.body.body, 0, u0, u1, v0, v1);
    tvk::evalFace(*copy_.body.body, 0, u0, v0, a, n);
    tvk::evalFace(*clone->body.body, 0, u0, v0, b, n);
    EXPECT_NEAR(b.z - a.z, 4.0, 1e-9);
    // Turning the copy over leaves the source as it was.
    const tvk::Point3 before = FirstNormal(*copy_.body.body);
    clone->Reverse();
    const tvk::Point3 after = FirstNormal(*copy_.body.body);
    EXPECT_NEAR(before.x * after.x + before.y * after.y + before.z * after.z, 1.0, 1e-12);
}

// The nearest point of a sphere and its outward normal; nothing without a body.
TEST(ASurfClosest, TheNearestPointAndItsNormal) {
    ASurfClass s;
    ASSERT_EQ(GEI_ReplaceBody(&s, KernelObject::OfBody(tvk::makeSphere({1, 2, 3}, 2).body), false), 1);
    Pt3D at, n;
    // The query point lies 7 above the centre (1, 2, 3) of a sphere of radius 2, so the nearest
    // point is at z = 3 + 2 = 5 and the outward normal is +z.
    ASSERT_EQ(s.ClosestPointAndNormal(Pt3D(1, 2, 10), &at, &n), 1);
    EXPECT_NEAR(at.x, 1.0, 1e-7);
    EXPECT_NEAR(at.y, 2.0, 1e-7);
    EXPECT_NEAR(at.z, 5.0, 1e-7);
    EXPECT_NEAR(n.z, 1.0, 1e-7);
    ASurfClass empty;
    EXPECT_EQ(empty.ClosestPointAndNormal(Pt3D(0, 0, 0), &at, &n), 0);
}

TEST(ASurfNames, KindsAreNamedByTheirTextOrByNumber) {
    // A text id of 0 marks a kind without a text, as for 22 and 99. Kinds may share an id, as 63
    // and 64 do.
    const struct {
        uint8_t kind;
        uint32_t text;
    } cases[] = {{10, 3864}, {36, 3878},  {57, 3859},  {60, 4380}, {63, 4384}, {64, 4384},
                 {66, 38},   {225, 3884}, {251, 3861}, {22, 0},    {29, 3874}, {99, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(asurf_KindTextId(c.kind), c.text) << int(c.kind);
    ASurfClass s;
    s.SetSubType(99);
    char buffer[8];
    // The result is copied into a string at once, so the later DefaultName calls cannot affect the
    // value compared below.
    const std::string full = s.DefaultName(nullptr, 0, 0);
    EXPECT_EQ(full.substr(full.size() - 3), " 99");
    // A buffer of 8 holds 7 characters and the terminator, so a longer name is cut to its first 7.
    EXPECT_EQ(std::string(s.DefaultName(buffer, sizeof buffer, 0)), full.substr(0, 7));
    const std::string withId = s.DefaultName(nullptr, 0, 1);
    EXPECT_EQ(withId, full + "_" + std::to_string(s.GetId()));
    s.SetSubType(22);
    // The name source is held outside the surface, so the earlier one is kept here and put back at
    // the end of the test.
    const ASurfNameSource old =
        asurf_SetInstanceNameSource([](const ASurfClass&) { return std::string("Bolt"); });
    EXPECT_EQ(std::string(s.DefaultName(nullptr, 0, 0)), "Bolt");
    asurf_SetInstanceNameSource(old);
}

// Records which undo calls a surface makes.
class CallRecorder : public UndoRecorder {
  public:
    bool IsOpen() const override { return true; }
    int16_t SavePoints(EntData*) override { return Note("points"); }
    int16_t SaveHeader(EntData*) override { return Note("header"); }
    int16_t SaveRemove(EntData*, int32_t) override { return Note("remove"); }
    int16_t SaveXform(EntData*) override { return Note("xform"); }
    int16_t SaveFlag(EntData*, int32_t) override { return Note("flag"); }
    int16_t SaveLinks(EntData*) override { return Note("links"); }
    int16_t SaveMiscData(EntData*, const void* block, int32_t size, const UndoMiscCallbacks&) override {
        // The block is read as surface fields only once its size matches; otherwise intParam1
        // keeps its earlier value.
        const auto* fields = static_cast<const ASurfFields*>(block);
        if (size == static_cast<int32_t>(sizeof(ASurfFields)))
            intParam1 = fields->IntParam1;
        return Note("misc");
    }
    // Joins the names with single spaces, so one string comparison checks which calls came, how
    // often and in what order: "misc" followed by "points" gives "misc points". The 1 returned
    // reports success to the surface.
    int16_t Note(const char* what) {
        calls += (calls.empty() ? "" : " ") + std::string(what);
        return 1;
    }
    std::string calls;
    int32_t intParam1 = 0;
};

TEST(ASurfUndo, EachActionRecordsItsOwnState) {
    // Saving the miscellaneous data depends on the kind: an instance adds its links and a free
    // surface its transform. Several actions record nothing, but only 16 lies outside the valid
    // range and also logs the range check.
    const struct {
        uint8_t kind;
        int action;
        const char* calls;
    } cases[] = {
        {36, UNDO_PTS, "points"},
        {36, UNDO_FLAGS, "header"},
        {36, UNDO_REMOVE, "remove"},
        {36, UNDO_XFORM, ""},
        {36, UNDO_FLAG, "flag"},
        {36, UNDO_MISC_DATA, "misc points"},
        {ASURF_INSTANCE, UNDO_MISC_DATA, "misc links points"},
        {225, UNDO_MISC_DATA, "misc points xform"},
        {36, UNDO_LINKS, ""},
        {36, UNDO_ACURVE_COPY, ""},
        {36, 16, ""},
    };
    for (const auto& c : cases) {
        CallRecorder recorder;
        UndoRecorder* old = undo_GetRecorder();
        undo_SetRecorder(&recorder);
        ASurfClass s;
        s.SetSubType(c.kind);
        s.fields.IntParam1 = 42;
        LogCapture log;
        s.Undo(c.action, 0);
        // The recorder is a local of this round, so the previous one goes back before it is
        // destroyed.
        undo_SetRecorder(old);
        EXPECT_EQ(recorder.calls, c.calls) << c.action << " kind " << int(c.kind);
        if (c.action == UNDO_MISC_DATA)
            EXPECT_EQ(recorder.intParam1, 42) << "the snapshot keeps IntParam1";
        // Compares two truth values, so a logged range check for a valid action fails the test
        // just as a missing one for 16 does.
        EXPECT_EQ(log.Contains("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE"), c.action == 16)
            << c.action;
    }
}

}  // namespace
}  // namespace torvex::test

namespace torvex::test {
namespace {

int g_rebuilds = 0;

// A rigid move or a uniform scaling keeps the facets and rebuilds nothing; a
// mirror rebuilds (counted through the kind's slot) and leaves the facets stale.
TEST(ASurfTransform, RigidMovesKeepTheFacetsAndMirrorsRebuild) {
    // The stub counts and builds nothing, so after the mirror the surface still has a body to
    // check. The earlier entry is put back at the end.
    const ASurfRegenerator old = asurf_SetRegenerator(11, [](ASurfClass&) {
        ++g_rebuilds;
        return 1;
    });
    Matrix3D shift, turn, scale, mirror;
    shift.SetIdentity();
    shift.m[3][0] = 5;
    shift.SetType(MATRIX3D_TRANSLATION);
    turn.SetIdentity();
    // A quarter turn about z with points as row vectors: (1, 0, 0) becomes (0, 1, 0) and (0, 1, 0)
    // becomes (-1, 0, 0). The axis checks at the end of the test use these values.
    turn.m[0][0] = 0, turn.m[0][1] = 1, turn.m[1][0] = -1, turn.m[1][1] = 0;
    turn.SetType(MATRIX3D_ROTATION);
    scale.SetIdentity();
    scale.m[0][0] = scale.m[1][1] = scale.m[2][2] = 2;
    scale.SetType(MATRIX3D_SCALE);
    mirror.SetIdentity();
    mirror.m[0][0] = -1;
    mirror.SetType(MATRIX3D_MIRROR);
    const struct {
        const char* name;
        Matrix3D matrix;
        int rebuilds;
        uint8_t facetState;
    } cases[] = {
        {"shift", shift, 0, 0}, {"turn", turn, 0, 0}, {"scale", scale, 0, 0}, {"mirror", mirror, 1, 1}};
    for (const auto& c : cases) {
        ASurfClass s;
        s.SetSubType(11);
        ASSERT_EQ(GEI_ReplaceBody(&s, KernelObject::OfBody(tvk::makeSphere({1, 0, 0}, 1).body), false), 1);
        // Set after the body is replaced, so a stale state afterwards can come only from
        // Transform.
        s.fields.FacetState = 0;
        g_rebuilds = 0;
        s.Transform(2, c.matrix);
        EXPECT_EQ(g_rebuilds, c.rebuilds) << c.name;
        EXPECT_EQ(s.fields.FacetState, c.facetState) << c.name;
        ASSERT_TRUE(s.body.IsBody());
    }
    // The frame turns with the surface.
    ASurfClass s;
    s.SetSubType(11);
    // This surface has no body; its axes turn all the same.
    s.Transform(2, turn);
    EXPECT_NEAR(s.fields.FirstAxis.y, 1.0, 1e-12);
    EXPECT_NEAR(s.fields.SecondAxis.x, -1.0, 1e-12);
    asurf_SetRegenerator(11, old);
}

}  // namespace
}  // namespace torvex::test

namespace torvex::test {
namespace {

// Faceting runs once for current facets; a rigid move carries them along with
// the body (no new faceting, the points moved), a mirror makes them stale.
TEST(ASurfFacets, ARigidMoveRefacetsNothingAndAMirrorDoes) {
    ASurfClass s;
    s.SetSubType(225);
    ASSERT_EQ(GEI_ReplaceBody(&s, KernelObject::OfBody(tvk::makeSphere({0, 0, 0}, 1).body), false), 1);
    ASSERT_TRUE(s.UpdateFacets());
    EXPECT_EQ(s.fields.FacetState, 0);
    ASSERT_TRUE(s.faces);
    ASSERT_GT(s.faces->GetCount(), 0);
    // False has two meanings: the facets were already current, as here, or faceting failed, as for
    // the empty surface below. FacetState tells them apart, 0 for current and 1 for stale.
    EXPECT_FALSE(s.UpdateFacets()) << "current facets are kept";
    EXPECT_EQ(s.FacetRuns(), 1);
    // Held by value, so the move cannot change it before the comparison.
    const DPt3D first = s.faces->FaceAt(0)->points->Items().front();

    Matrix3D shift;
    shift.SetIdentity();
    shift.m[3][0] = 5;
    shift.SetType(MATRIX3D_TRANSLATION);
    s.Transform(2, shift);
    EXPECT_EQ(s.fields.FacetState, 0);
    EXPECT_FALSE(s.UpdateFacets());
    EXPECT_EQ(s.FacetRuns(), 1);
    ASSERT_TRUE(s.faces && s.faces->GetCount() > 0);
    const DPt3D after = s.faces->FaceAt(0)->points->Items().front();
    EXPECT_NEAR(after.x - first.x, 5.0, 1e-5);
    EXPECT_NEAR(after.y, first.y, 1e-5);

    Matrix3D mirror;
    mirror.SetIdentity();
    mirror.m[0][0] = -1;
    mirror.SetType(MATRIX3D_MIRROR);
    s.Transform(2, mirror);
    EXPECT_EQ(s.fields.FacetState, 1);
    EXPECT_TRUE(s.UpdateFacets());
    // The second run is the one after the mirror; the calls that found current facets added
    // nothing to the count.
    EXPECT_EQ(s.FacetRuns(), 2);

    // Reversing turns the facets over in place: normals negated, none made anew.
    const DPt3D normal = s.faces->FaceAt(0)->normals->Items().front();
    const FacetRec facet = s.faces->FaceAt(0)->facets->Items().front();
    s.Reverse();
    EXPECT_EQ(s.fields.FacetState, 0);
    EXPECT_FALSE(s.UpdateFacets());
    EXPECT_EQ(s.FacetRuns(), 2);
    const DPt3D turned = s.faces->FaceAt(0)->normals->Items().front();
    EXPECT_FLOAT_EQ(turned.x, -normal.x);
    EXPECT_FLOAT_EQ(turned.z, -normal.z);
    // The corner order is turned as well as the normals: the first corner is now the former third,
    // so the facet's winding agrees with its negated normal.
    EXPECT_EQ(s.faces->FaceAt(0)->facets->Items().front().point0, facet.point2);

    // A surface without a body fails its faceting and stays stale.
    ASurfClass empty;
    EXPECT_FALSE(empty.UpdateFacets());
    EXPECT_EQ(empty.fields.FacetState, 1);
}

}  // namespace
}  // namespace torvex::test
