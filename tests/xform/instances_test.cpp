// Linked instances on the real kernel and undo history: which moves need an
// instance, how transforms compose into an instance's block, the block read
// back from both document encodings, a moved feature solid hidden behind its
// instance and given back by one undo, and an instance rebuilt from its
// source with the transformed source's volume and box, also where a rotation
// was composed with a translation.
#include <gtest/gtest.h>

#include <cmath>

#include "modeling/base/fio.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/links/link_io.h"
#include "modeling/math/xform_build.h"
#include "tests/xform/xform_fixture.h"

namespace torvex::test {
namespace {

class Instances : public XFormFixture {};

Matrix3D Rotation(const Pt3D& point, const Pt3D& axis, double degrees) {
    Matrix3D m;
    Matrix3D_RotationAboutAxis(point, axis, degrees, &m);
    return m;
}

void ExpectSameElements(const Matrix3D& a, const Matrix3D& b, double tolerance = 1e-9) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a.m[r][c], b.m[r][c], tolerance) << "element " << r << ", " << c;
}

void ExpectBox(const tvk::Box3& box, const Pt3D& lo, const Pt3D& hi) {
    ASSERT_FALSE(box.empty);
    EXPECT_NEAR(box.min.x, lo.x, 1e-6);
    EXPECT_NEAR(box.min.y, lo.y, 1e-6);
    EXPECT_NEAR(box.min.z, lo.z, 1e-6);
    EXPECT_NEAR(box.max.x, hi.x, 1e-6);
    EXPECT_NEAR(box.max.y, hi.y, 1e-6);
    EXPECT_NEAR(box.max.z, hi.z, 1e-6);
}

// Whether a move of an entity must go through a new instance, by kind of entity.
TEST_F(Instances, WhichEntitiesNeedAnInstanceForAMove) {
    FakeBodySolid* primitive = ModelBlock({0, 0, 0}, 1, 1, 1);
    primitive->primitive = true;
    FakeBodySolid* plain = ModelBlock({0, 0, 0}, 1, 1, 1);
    plain->SetSubType(SOLID_PLAIN);
    FakeBodySolid* feature = ModelBlock({0, 0, 0}, 1, 1, 1);
    feature->SetSubType(1);
    EntData* byTranslation = nullptr;
    ASSERT_EQ(inst_Create(plain, &byTranslation, Translation(1, 0, 0), LINK_STATE_NORMAL, true), 1);
    auto* loose = new FakeBodySolid(nullptr, ENT_ASURF);
    model_.Append(loose);
    auto* derived = new FakeBodySolid(nullptr, ENT_ASURF);
    model_.Append(derived);
    link_Add(plain, derived, 61, 0, LINK_STATE_NORMAL);
    LineClass* line = ModelLine({0, 0, 0}, {1, 0, 0});
    const Matrix3D rotation = Rotation({0, 0, 0}, {0, 0, 1}, 30);

    const struct {
        const char* what;
        EntData* entity;
        Matrix3D transform;
        bool needs;
    } cases[] = {
        {"a primitive block", primitive, Translation(1, 2, 3), false},
        {"a plain solid (subtype 16)", plain, rotation, false},
        {"a solid with a feature history", feature, Translation(1, 2, 3), true},
        {"an instance by a translation, moved again", byTranslation, Translation(0, 5, 0), false},
        {"an instance by a translation, rotated", byTranslation, rotation, true},
        {"a surface of its own", loose, rotation, false},
        {"a surface made from another entity", derived, Translation(1, 0, 0), true},
        {"a line", line, rotation, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inst_NeedsInstance(c.entity, c.transform), c.needs) << c.what;
}

// Composing a transform into an instance's block, by the kinds of both.
TEST_F(Instances, ComposedTransformsTakeTheKindAndRecordsOfTheProductRule) {
    FakeBodySolid* source = ModelBlock({0, 0, 0}, 1, 1, 1);
    Matrix3D general;
    general.m[0][1] = 0.5;
    general.SetType(MATRIX3D_GENERAL);
    const struct {
        const char* what;
        Matrix3D stored;
        Matrix3D applied;
        int16_t kind;
        Pt3D origin;
    } cases[] = {
        {"a translation into the identity",
         Matrix3D(),
         Translation(1, 2, 3),
         MATRIX3D_TRANSLATION,
         {1, 2, 3}},
        {"a translation into a translation",
         Translation(1, 0, 0),
         Translation(0, 2, 0),
         MATRIX3D_TRANSLATION,
         {1, 2, 0}},
        {"a scale into a translation", Translation(1, 0, 0), Scaling(2, 2, 2), MATRIX3D_SCALE, {0, 0, 0}},
        {"a general matrix into a translation", Translation(1, 0, 0), general, INST_KIND_GENERAL, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        EntData* instance = nullptr;
        ASSERT_EQ(inst_Create(source, &instance, c.stored, LINK_STATE_NORMAL, true), 1) << c.what;
        ASSERT_EQ(Instance_ApplyTransform(instance, c.applied), 1) << c.what;
        Matrix3D got;
        EXPECT_EQ(Instance_GetTransform(instance, &got, nullptr), c.kind) << c.what;
        if (c.kind != INST_KIND_GENERAL && c.kind != MATRIX3D_SCALE)
            ExpectNearPt(got.GetOriginPoint(), c.origin);
        ExpectSameElements(got, Matrix3D_Multiply(c.stored, c.applied));
    }
}

TEST_F(Instances, AnEntityThatIsNoInstanceHasNoKindAndTheIdentityName) {
    LineClass* line = ModelLine({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(inst_GetKind(line), -1);
    EXPECT_EQ(Instance_GetTransform(line, nullptr, nullptr), 0);
    EXPECT_EQ(inst_GetMatrix(line).GetType(), MATRIX3D_IDENTITY);
    std::string name = "untouched";
    inst_GetKindName(line, &name);
    EXPECT_EQ(name, std::string(IString_GetString(INST_TEXT_IDENTITY)));
    inst_GetKindName(nullptr, &name);
    EXPECT_EQ(name, std::string(IString_GetString(INST_TEXT_IDENTITY))) << "a null entity changes nothing";
}

// The instance's own LINK_COPY record carries the block: the link layer's
// kind query reads it, and both document encodings give it back byte for
// byte, the padding between the kind and the scalar zero.
TEST_F(Instances, AnInstanceBlockRoundTripsInBothEncodings) {
    FakeBodySolid* source = ModelBlock({0, 0, 0}, 1, 1, 1);
    Matrix3D transform = Rotation({1, 2, 3}, {0, 1, 1}, 37.5);
    transform.SetYAxis(Pt3D(0.25, 0.5, 0.75));
    EntData* instance = nullptr;
    ASSERT_EQ(inst_Create(source, &instance, transform, LINK_STATE_HISTORY, true), 1);
    EXPECT_EQ(Instance_GetTransformKind(instance), MATRIX3D_ROTATION);
    const LinkRecord* record = inst_FindTransformRecord(instance, nullptr);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->ExtraLen(), LINK_COPY_EXTRA_SIZE);
    for (int i = 130; i < 136; ++i)
        EXPECT_EQ(record->extra[static_cast<std::size_t>(i)], 0) << "padding byte " << i;

    for (const signed char mode : {FIO_MODE_BINARY_DOC, FIO_MODE_TEXT_DOC}) {
        SCOPED_TRACE(mode == FIO_MODE_BINARY_DOC ? "binary" : "text");
        const int16_t count = link_WriteCount(*instance);
        FakeBodySolid readBack;
        RoundTrip(
            mode, [&](FILE* out) { ASSERT_TRUE(link_WriteEntity(out, mode, *instance, 10)); },
            [&](FILE* in) {
                LinkReadReport report;
                ASSERT_TRUE(link_ReadRecords(in, mode, &readBack, count, 1, &report)) << report.error;
            });
        const LinkRecord* read = nullptr;
        for (const LinkRecord* r = readBack.LinkHead(); r != nullptr; r = r->next)
            if (r->type == LINK_COPY && r->role == LINK_ROLE_CHILD)
                read = r;
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->extra, record->extra);
        Matrix3D got;
        ASSERT_TRUE(link_GetCopyTransform(read, &got));
        ExpectSameElements(got, transform, 0.0);
        EXPECT_EQ(got.GetType(), MATRIX3D_ROTATION);
        EXPECT_EQ(got.GetAngle(), 37.5);
        ExpectNearPt(got.GetOriginPoint(), Pt3D(1, 2, 3), 0.0);
        ExpectNearPt(got.GetYAxis(), Pt3D(0.25, 0.5, 0.75), 0.0);
        link_FreeList(&readBack.LinkHead());
    }
}

// Moving a solid with a feature history: the solid is hidden behind a new
// instance in the same command; one undo shows it again and takes the
// instance away.
TEST_F(Instances, AMovedFeatureSolidIsHiddenBehindItsInstanceUntilUndo) {
    FakeBodySolid* solid = ModelBlock({0, 0, 0}, 2, 2, 2);
    solid->SetSubType(1);
    solid->Flags().SetSelected(1);
    EntData* made = nullptr;
    const int16_t replaced =
        InCommand("Move", [&] { return inst_MakeTransformed(solid, &made, Matrix3D(), true, true, 0); });
    ASSERT_EQ(replaced, 1);
    ASSERT_NE(made, solid);
    EXPECT_TRUE(inst_IsInstance(made));
    EXPECT_EQ(solid->Flags().hiddenState, 1);
    EXPECT_EQ(solid->Flags().selected, 0);
    EXPECT_EQ(made->Flags().selected, 1);
    EXPECT_EQ(made->Flags().deleteState, ENT_LIVE);
    EXPECT_EQ(history.CountUndo(), 1);

    history.PerformUndo(0);
    EXPECT_EQ(solid->Flags().hiddenState, 0);
    EXPECT_TRUE(solid->IsVisible());
    EXPECT_EQ(made->Flags().deleteState, ENT_DELETED);
}

// A primitive solid is moved in place; a selected parent leaves the move to it.
TEST_F(Instances, APrimitiveOrACarriedSolidGetsNoInstance) {
    FakeBodySolid* block = ModelBlock({0, 0, 0}, 2, 2, 2);
    block->primitive = true;
    EntData* out = nullptr;
    EXPECT_EQ(inst_MakeTransformed(block, &out, Matrix3D(), true, true, 0), 0);
    EXPECT_EQ(out, block);
    FakeBodySolid* parent = ModelBlock({0, 0, 0}, 1, 1, 1);
    FakeBodySolid* child = ModelBlock({0, 0, 0}, 1, 1, 1);
    child->SetSubType(1);
    link_Add(parent, child, 49, 0, LINK_STATE_HISTORY);
    parent->Flags().SetSelected(1);
    EXPECT_EQ(inst_HasSelectedParent(child), 1);
    EXPECT_EQ(inst_MakeTransformed(child, &out, Matrix3D(), true, true, 0), 0);
    EXPECT_EQ(out, child);
}

// A regenerated instance has the volume and box of its source under its
// transform, before and after the source changed.
TEST_F(Instances, ARegeneratedInstanceHasTheTransformedSourcesVolumeAndBox) {
    FakeBodySolid* source = ModelBlock({0, 0, 0}, 2, 4, 6);
    EntData* instance = nullptr;
    ASSERT_EQ(inst_Create(source, &instance, Rotation({10, 0, 0}, {0, 0, 1}, 90), LINK_STATE_NORMAL, true),
              1);
    ASSERT_NE(inst_Regenerate(instance), 0);
    EXPECT_NEAR(VolumeOf(instance), 48.0, 1e-6);
    // Turned a quarter about the vertical line through (10, 0, 0).
    ExpectBox(Box(instance), {8, -11, -3}, {12, -9, 3});

    // The source edited: the instance follows on its next regeneration.
    tvk::Frame frame;
    const tvk::OpResult bigger = tvk::makeBlock(frame, 2, 4, 10);
    ASSERT_TRUE(bigger.ok());
    GEI_ReplaceBody(source, KernelObject::OfBody(bigger.body), false);
    ASSERT_NE(inst_Regenerate(instance), 0);
    EXPECT_NEAR(VolumeOf(instance), 80.0, 1e-6);
    ExpectBox(Box(instance), {8, -11, -5}, {12, -9, 5});

    // A mirror and a non-uniform scale rebuild through their own records.
    EntData* mirrored = nullptr;
    Matrix3D mirror;
    Matrix3D_MirrorInPlane(&mirror, Pt3D(5, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
    mirror.SetType(MATRIX3D_MIRROR);
    mirror.SetOriginPoint(Pt3D(5, 0, 0));
    mirror.SetXAxis(Pt3D(1, 0, 0));
    ASSERT_EQ(inst_Create(source, &mirrored, mirror, LINK_STATE_NORMAL, true), 1);
    ASSERT_NE(inst_Regenerate(mirrored), 0);
    EXPECT_NEAR(VolumeOf(mirrored), 80.0, 1e-6);
    ExpectBox(Box(mirrored), {9, -2, -5}, {11, 2, 5});
    EntData* scaled = nullptr;
    ASSERT_EQ(inst_Create(source, &scaled, Scaling(2, 1, 1), LINK_STATE_NORMAL, true), 1);
    ASSERT_NE(inst_Regenerate(scaled), 0);
    EXPECT_NEAR(VolumeOf(scaled), 160.0, 1e-4);
    ExpectBox(Box(scaled), {-2, -2, -5}, {2, 2, 5});
}

// A rotation composed with a translation keeps the rotation's kind and shifts
// its axis point in the block (as stored); the rebuilt body still lies where
// the rotation followed by the translation puts it.
TEST_F(Instances, ARotationThenATranslationRebuildsWhereBothPutIt) {
    FakeBodySolid* source = ModelBlock({5, 0, 0}, 2, 2, 2);
    EntData* instance = nullptr;
    ASSERT_EQ(inst_Create(source, &instance, Rotation({0, 0, 0}, {0, 0, 1}, 90), LINK_STATE_NORMAL, true), 1);
    ASSERT_EQ(Instance_ApplyTransform(instance, Translation(10, 0, 0)), 1);
    Matrix3D stored;
    ASSERT_EQ(Instance_GetTransform(instance, &stored, nullptr), MATRIX3D_ROTATION);
    ExpectNearPt(stored.GetOriginPoint(), Pt3D(10, 0, 0));
    ASSERT_NE(inst_Regenerate(instance), 0);
    // The block at (5, 0, 0) turned to (0, 5, 0), then moved to (10, 5, 0).
    ExpectBox(Box(instance), {9, 4, -1}, {11, 6, 1});
    EXPECT_NEAR(VolumeOf(instance), 8.0, 1e-6);
}

// A copy made as an instance of a solid is tied to the solid's root solid.
TEST_F(Instances, ACopyInstanceOfASolidIsLinkedToItsRootSolid) {
    FakeBodySolid* root = ModelBlock({0, 0, 0}, 1, 1, 1);
    root->Flags().hiddenState = 1;
    FakeBodySolid* solid = ModelBlock({0, 0, 0}, 1, 1, 1);
    solid->root = root;
    EntData* made = nullptr;
    ASSERT_EQ(inst_MakeInstance(solid, &made, Translation(3, 0, 0)), 1);
    std::unique_ptr<EntData> owned(made);
    EntData* source = nullptr;
    EXPECT_EQ(Instance_GetTransform(made, nullptr, &source), MATRIX3D_TRANSLATION);
    EXPECT_EQ(source, root);
    EXPECT_EQ(made->Flags().hiddenState, 0) << "the root is hidden, its instance is shown";
    link_RemoveAll(made, 0, 0);
    LineClass* line = ModelLine({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(inst_MakeInstance(line, &made, Translation(1, 0, 0)), 0);
    EXPECT_EQ(made, line);
}

// A group member replaced by its instance leaves the group's byte; the
// instance keeps the byte it had after cloning and is a hidden member.
TEST_F(Instances, AGroupMemberReplacedByItsInstance) {
    FakeBodySolid* member = ModelBlock({0, 0, 0}, 1, 1, 1);
    member->SetSubType(1);
    member->Flags().ownerSubType = 3;
    FakeGroup group;
    group.members = {member};
    InCommand("Group move", [&] {
        inst_MakeMemberInstances(&group, Translation(1, 0, 0), false);
        return 0;
    });
    EXPECT_EQ(member->Flags().ownerSubType, 0);
    EntData* made = nullptr;
    ASSERT_TRUE(link_FindChild(member->LinkHead(), LINK_COPY, 1, &made));
    EXPECT_EQ(made->Flags().ownerSubType, 3);
    EXPECT_EQ(made->Flags().hiddenState, 2);
    EXPECT_EQ(made->Flags().deleteState, ENT_LIVE);
}

}  // namespace
}  // namespace torvex::test
