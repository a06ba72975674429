// Linked instances of real solid entities: a copy made as an instance is a
// solid of subtype 220 tied to the solid's root solid, its body the source's
// placed by the transform; moving it composes the move into its transform and
// rebuilds it (one undo takes the move back); a rotation puts a new instance
// in its place; its rebuild follows an edited source.
#include <gtest/gtest.h>

#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_regen.h"
#include "modeling/math/xform_build.h"
#include "modeling/xform/xform_apply.h"
#include "tests/xform/xform_fixture.h"

namespace torvex::test {
namespace {

class SolidInstances : public XFormFixture {
  protected:
    void SetUp() override {
        XFormFixture::SetUp();
        solid_Stages() = solid_DefaultStages();
    }
    // A plain solid (no history) holding a block of the sizes centred at the point.
    SolidClass* ModelSolid(const Pt3D& centre, double x, double y, double z) {
        auto* solid = new SolidClass();
        solid->SetSubType(solidsub::plain);
        tvk::Frame frame;
        frame.origin = {centre.x, centre.y, centre.z};
        const tvk::OpResult made = tvk::makeBlock(frame, x, y, z);
        EXPECT_TRUE(made.ok());
        GEI_ReplaceBody(solid, KernelObject::OfBody(made.body), true);
        model_.Append(solid);
        return solid;
    }
    static void ExpectBox(const EntData* e, const Pt3D& lo, const Pt3D& hi) {
        const tvk::Box3 box = Box(e);
        ASSERT_FALSE(box.empty);
        EXPECT_NEAR(box.min.x, lo.x, 1e-6);
        EXPECT_NEAR(box.min.y, lo.y, 1e-6);
        EXPECT_NEAR(box.min.z, lo.z, 1e-6);
        EXPECT_NEAR(box.max.x, hi.x, 1e-6);
        EXPECT_NEAR(box.max.y, hi.y, 1e-6);
        EXPECT_NEAR(box.max.z, hi.z, 1e-6);
    }
};

TEST_F(SolidInstances, ACopyAsInstanceFollowsItsSourceAndMovesByItsTransform) {
    SolidClass* solid = ModelSolid({0, 0, 0}, 2, 4, 6);
    kelList list = ListOf({solid});
    kelList made;
    ASSERT_EQ(InCommand("Copy", [&] { return xform_Apply(&list, Translation(10, 0, 0), 1, 1, &made); }), 1);
    ASSERT_EQ(made.GetCount(), 1);
    auto* instance = solid_Of(static_cast<EntData*>(made.GetAt(0)));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->IsSubType(), INST_SOLID_SUBTYPE);
    EntData* source = nullptr;
    EXPECT_EQ(Instance_GetTransform(instance, nullptr, &source), MATRIX3D_TRANSLATION);
    // The source is the solid's root solid: its hidden history holder.
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source, Solid_GetRootSolid(solid, false));
    EXPECT_EQ(source->Flags().hiddenState, 1);
    EXPECT_NEAR(VolumeOf(instance), 48.0, 1e-6);
    ExpectBox(instance, {9, -2, -3}, {11, 2, 3});

    // The solid edited: the rebuild of the instance (its update) rebuilds the
    // holder from the solid and places the holder's body anew.
    tvk::Frame frame;
    const tvk::OpResult bigger = tvk::makeBlock(frame, 2, 4, 10);
    ASSERT_TRUE(bigger.ok());
    GEI_ReplaceBody(solid, KernelObject::OfBody(bigger.body), false);
    source->Flags().SetNeedsRegen(1);
    ASSERT_EQ(instance->Update(), 1);
    EXPECT_NEAR(VolumeOf(instance), 80.0, 1e-6);
    ExpectBox(instance, {9, -2, -5}, {11, 2, 5});

    // A translation of the instance is composed into its own transform.
    kelList one = ListOf({instance});
    ASSERT_EQ(InCommand("Move", [&] { return xform_Apply(&one, Translation(0, 5, 0), 0, 0, nullptr); }), 1);
    Matrix3D stored;
    ASSERT_EQ(Instance_GetTransform(instance, &stored, nullptr), MATRIX3D_TRANSLATION);
    ExpectNearPt(stored.GetOriginPoint(), Pt3D(10, 5, 0));
    ExpectBox(instance, {9, 3, -5}, {11, 7, 5});
    EXPECT_EQ(instance->Flags().hiddenState, 0);

    history.PerformUndo(0);
    ASSERT_EQ(Instance_GetTransform(instance, &stored, nullptr), MATRIX3D_TRANSLATION);
    ExpectNearPt(stored.GetOriginPoint(), Pt3D(10, 0, 0));
    ExpectBox(instance, {9, -2, -5}, {11, 2, 5});
}

TEST_F(SolidInstances, ARotatedInstanceIsReplacedByAnInstanceOfIt) {
    SolidClass* solid = ModelSolid({0, 0, 0}, 2, 4, 6);
    kelList list = ListOf({solid});
    kelList made;
    ASSERT_EQ(InCommand("Copy", [&] { return xform_Apply(&list, Translation(10, 0, 0), 1, 1, &made); }), 1);
    ASSERT_EQ(made.GetCount(), 1);
    auto* instance = static_cast<EntData*>(made.GetAt(0));
    gSelect->Select(instance, false, 1, true);

    Matrix3D turn;
    Matrix3D_RotationAboutAxis(Pt3D(10, 0, 0), Pt3D(0, 0, 1), 90, &turn);
    kelList one = ListOf({instance});
    ASSERT_EQ(InCommand("Rotate", [&] { return xform_Apply(&one, turn, 0, 0, nullptr); }), 1);
    EXPECT_EQ(instance->Flags().hiddenState, 1);
    ExpectBox(instance, {9, -2, -3}, {11, 2, 3});
    EntData* replacement = nullptr;
    for (EntListElement* e = EntListClass::GetHead(&model_); e != nullptr; e = e->Next()) {
        EntData* candidate = e->GetEntity();
        EntData* from = nullptr;
        if (candidate != instance && inst_IsInstance(candidate) &&
            Instance_GetTransform(candidate, nullptr, &from) != 0 && from == instance)
            replacement = candidate;
    }
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->Flags().selected, 1);
    ExpectBox(replacement, {8, -1, -3}, {12, 1, 3});

    history.PerformUndo(0);
    EXPECT_EQ(instance->Flags().hiddenState, 0);
    EXPECT_EQ(replacement->Flags().deleteState, ENT_DELETED);
}

}  // namespace
}  // namespace torvex::test
