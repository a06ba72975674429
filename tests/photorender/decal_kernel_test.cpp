// Render decals on kernel solids under the program's wiring: the wrap chosen
// from the curvature the kernel measures at the decal's face, and the landed
// callers that meet a decal on a real solid (the Booleans' moving and
// dropping of decals, a copy of the solid keeping its face ids, the
// deletion's dependants, a blend rebuilding the solid under its decal, a
// saved decal whose face is gone opened again), and the Edit Object window's
// decal page over a real decal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/render/kelrenderdecal.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/clipboard/del_delete.h"
#include "modeling/dialogs/properties/render/entedit_render_data.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/math/matrix3d.h"
#include "modeling/tools/blends/blend_feature.h"
#include "modeling/tools/blends/blend_state.h"
#include "modeling/tools/booleans/bool_steps.h"
#include "modeling/tools/booleans/booltools.h"
#include "modeling/tools/select/select_drag.h"
#include "modeling/tools/solids/feature_step.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

// The view from above: the line of sight runs down the z axis.
class TopView : public EntServices {
  public:
    bool CurrentViewDirection(Pt3D* direction) const override {
        *direction = Pt3D(0, 0, -100);
        return true;
    }
};

class DecalOnKernelSolids : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        // A model box of diagonal 50: spheres up to that radius wrap as spheres.
        globals->ModelBoxMin = Pt3D(0, 0, 0);
        globals->ModelBoxMax = Pt3D(30, 40, 0);
    }
    template <typename T>
    T* Add(T* entity) {
        entity->Flags().layer = document->layers->GetCurrentIndex();
        entity->Flags().shown = 1;
        EXPECT_TRUE(document->model->Append(entity));
        return entity;
    }
    // A 2 by 3 decal on the solid's face nearest the point, linked to the
    // solid that carries the render data of its history; null when it could
    // not be placed there.
    kelRenderDecal* PlaceOn(SolidClass* solid, const Pt3D& near) {
        Pt3D closest;
        double u = 0, v = 0;
        int32_t face = -1;
        EXPECT_NE(Solid_ClosestPoint(solid, near, &closest, &u, &v, &face), 0);
        auto* decal = Add(new kelRenderDecal());
        decal->SetWidth(2.0);
        decal->SetHeight(3.0);
        decal->SetFace(face, u, v);
        link_Add(Solid_GetRootSolid(solid, true), decal, LINK_RENDER_DECAL, 0, LINK_STATE_NORMAL);
        return decal->Update() == 1 ? decal : nullptr;
    }
    static void ExpectNear(const Pt3D& a, const Pt3D& b) {
        EXPECT_NEAR(a.x, b.x, 1e-6);
        EXPECT_NEAR(a.y, b.y, 1e-6);
        EXPECT_NEAR(a.z, b.z, 1e-6);
    }
};

TEST_F(DecalOnKernelSolids, TheWrapFollowsTheCurvatureOfTheFace) {
    struct Case {
        const char* what;
        SolidClass* solid;
        Pt3D at, normal;
        int wrap;
        double radius;
    };
    const std::vector<Case> cases = {
        {"the top of a block", new BlockClass(Pt3D(0, 0, 0), 10, 10, 10), Pt3D(0.5, 0.5, 10), Pt3D(0, 0, 1),
         DECAL_WRAP_PLANAR, 3.0},
        {"the side of a cylinder of radius 5", new CylinderClass(Pt3D(0, 0, 0), 5, 5, 20), Pt3D(5, 0, 10),
         Pt3D(1, 0, 0), DECAL_WRAP_CYLINDRICAL, 5.0},
        {"a sphere of radius 5", new SphereClass(Pt3D(0, 0, 0), 5), Pt3D(0, 0, 5), Pt3D(0, 0, 1),
         DECAL_WRAP_SPHERICAL, 5.0},
        {"a sphere of radius 100, past the model's diagonal", new SphereClass(Pt3D(0, 0, 0), 100),
         Pt3D(0, 0, 100), Pt3D(0, 0, 1), DECAL_WRAP_PLANAR, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Add(c.solid)->Update(), 1);
        kelRenderDecal* decal = PlaceOn(c.solid, c.at);
        ASSERT_NE(decal, nullptr);
        EXPECT_EQ(decal->GetWrapMode(), c.wrap);
        EXPECT_NEAR(decal->WrapRadius(), c.radius, 1e-6);
        ExpectNear(decal->RefPts(0), c.at);
        ExpectNear(decal->Normal(), c.normal);
        c.solid->Flags().SetDeleteState(ENT_DELETED);
    }
}

TEST_F(DecalOnKernelSolids, TheBooleansAndTheDeletionCarryARealDecal) {
    SolidClass* block = Add(new BlockClass(Pt3D(0, 0, 0), 10, 10, 10));
    ASSERT_EQ(block->Update(), 1);
    kelRenderDecal* decal = PlaceOn(block, Pt3D(0.5, 0.5, 10));
    ASSERT_NE(decal, nullptr);
    EXPECT_EQ(decal->GetOwnerSolid(), Solid_GetRootSolid(block, false));

    // A drag seen from above carries the decal over the top face.
    {
        TopView view;
        EntServicesScope services(&view);
        kelList moving;
        moving.Add(decal);
        decal->Flags().selected = 1;
        int16_t undo = SELECT_UNDO_MOVE;
        entlist_MoveList(moving, &undo, false, Pt3D(2, 1, 0), Pt3D(0, 0, 0));
        decal->Flags().selected = 0;
    }
    ExpectNear(decal->RefPts(0), Pt3D(2.5, 1.5, 10));
    ExpectNear(decal->Normal(), Pt3D(0, 0, 1));

    // Deleting the block takes its decal along.
    block->Flags().selected = 1;
    kelList dependants;
    EXPECT_EQ(del_SelectLinkedDependants(&dependants), 1);
    EXPECT_EQ(dependants.GetCount(), 1);
    EXPECT_EQ(dependants.GetAt(0), decal);
    EXPECT_NE(decal->Flags().IsSelected(), 0);
    block->Flags().selected = 0;
    decal->Flags().selected = 0;

    // A subtraction that cuts a corner off the block: its result follows the
    // block's history, and the decal stays on the top face by its id.
    Pt3D lo, hi;
    ASSERT_NE(GEI_BodyBox(block, &lo, &hi), 0);
    SolidClass* tool = Add(new CylinderClass(Pt3D(hi.x, hi.y, lo.z - 1), 2, 2, 20));
    ASSERT_EQ(tool->Update(), 1);
    SolidClass* cut =
        booltool::MakeResult(BOOL_SUBTYPE_SUBTRACT, LINK_SOLID_SUBTRACT, block, LINK_STATE_HISTORY, {tool});
    ASSERT_NE(cut, nullptr);
    Add(cut);
    Pt3D point, normal;
    EXPECT_NE(GEI_EvalFaceByIdAt(cut, decal->FaceId(), decal->FaceU(), decal->FaceV(), &point, &normal), 0)
        << "the cut keeps the top face's id";
    ASSERT_EQ(decal->Update(), 1);
    ExpectNear(decal->RefPts(0), Pt3D(2.5, 1.5, 10));
    ExpectNear(decal->Normal(), Pt3D(0, 0, 1));

    // A result of another history takes the decal over.
    SolidClass* result = Add(new BlockClass(Pt3D(20, 0, 0), 10, 10, 10));
    ASSERT_EQ(result->Update(), 1);
    EntData* resultRoot = Solid_GetRootSolid(result, true);
    ASSERT_NE(resultRoot, Solid_GetRootSolid(block, false));
    soltool_MoveDecals(block, result);
    EXPECT_EQ(decal->GetOwnerSolid(), resultRoot);

    // A tool body that a subtraction consumes drops its decals with it.
    soltool_DropDecals(result);
    EXPECT_EQ(decal->Flags().DeleteState(), ENT_TEMPORARY);
}

// A round on an edge of the top face rebuilds the block: the decal, found
// again by its face id on the blended body, stays where it was.
TEST_F(DecalOnKernelSolids, ABlendKeepsTheDecalOnItsFaceId) {
    SolidClass* block = Add(new BlockClass(Pt3D(0, 0, 0), 10, 10, 10));
    ASSERT_EQ(block->Update(), 1);
    kelRenderDecal* decal = PlaceOn(block, Pt3D(2.5, 1.5, 10));
    ASSERT_NE(decal, nullptr);
    const int32_t top = decal->FaceId();

    BlendSolidClass* blend = soltool_NewBlendSolid();
    ASSERT_NE(blend, nullptr);
    IdList edges;
    GEI_GetSubEntityIds(block, 2, &edges);
    bool rounded = false;
    for (const int32_t id : edges) {
        int32_t f1 = -1, f2 = -1;
        soltool_EdgeFaces(block, id, &f1, &f2);
        if (!rounded && (f1 == top || f2 == top)) {
            blend->SetEdgeBlend(id, f1, f2, 1.0, 0);
            rounded = true;
        }
    }
    ASSERT_TRUE(rounded);
    link_Add(block, blend, LINK_SOLID_FILLET, 0, SOLTOOL_LINK_HISTORY_PARENT);
    blend->SetSubType(BLEND_SUB_EDGE);
    blend->data.D1 = 1.0;
    blend->data.S4 = 22;
    Add(blend);
    ASSERT_EQ(blend->Update(), 1);
    ASSERT_EQ(GEI_IsBodyValid(blend), 1);

    Pt3D point, normal;
    EXPECT_NE(GEI_EvalFaceByIdAt(blend, top, decal->FaceU(), decal->FaceV(), &point, &normal), 0)
        << "the blend keeps the top face's id";
    ASSERT_EQ(decal->Update(), 1);
    EXPECT_EQ(decal->FaceId(), top);
    ExpectNear(decal->RefPts(0), Pt3D(2.5, 1.5, 10));
    ExpectNear(decal->Normal(), Pt3D(0, 0, 1));
}

// A saved decal whose face the solid has lost opens with the document and,
// regenerated, keeps its last place and names the face in the log.
TEST_F(DecalOnKernelSolids, AnOpenedDecalKeepsItsPlaceWhenItsFaceIsGone) {
    SolidClass* block = Add(new BlockClass(Pt3D(0, 0, 0), 10, 10, 10));
    ASSERT_EQ(block->Update(), 1);
    kelRenderDecal* lost = PlaceOn(block, Pt3D(2.5, 1.5, 10));
    ASSERT_NE(lost, nullptr);
    lost->SetFace(9999, 0.5, 0.5);

    for (const short type : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
        SCOPED_TRACE(type);
        const std::string path = dir.file(type == FILETYPE_NATIVE ? "gone.tx" : "gone.txt");
        ASSERT_EQ(DOC_SaveNative(SpecOf(path), type, DOC_SAVE_AS), 1);
        DocModel opened;
        DOC_BindDocument(&opened);
        LogCapture log;
        EXPECT_EQ(DOC_ImportNative(SpecOf(path), type, DOC_READ_OPEN), 1);
        std::vector<Pt3D> places;
        for (EntListElement* e = EntListClass::GetHead(opened.model.get()); e; e = e->Next())
            if (kelRenderDecal* decal = decal_Of(e->GetEntity()); decal && decal->AllocatedPts() > 0) {
                EXPECT_NE(decal->GetOwnerSolid(), nullptr);
                EXPECT_EQ(decal->Update(), 0);
                places.push_back(decal->RefPts(0));
            }
        DOC_BindDocument(document.get());
        ASSERT_EQ(places.size(), 1u) << log.Text();
        ExpectNear(places[0], Pt3D(2.5, 1.5, 10));
        EXPECT_TRUE(log.Contains("face 9999 is not on its solid")) << log.Text();
    }
}

// The Edit Object window's decal page reads a decal's values and writes them
// back through the program's render data: each mode with its argument, and
// an argument of a mode not chosen left alone.
TEST_F(DecalOnKernelSolids, TheDecalPageReadsAndWritesTheDecalsValues) {
    EntEditRenderData& data = entedit_RenderData();
    RendDecal none;
    EXPECT_FALSE(data.ReadDecal(nullptr, &none));
    auto* decal = Add(new kelRenderDecal());
    RendDecal d;
    ASSERT_TRUE(data.ReadDecal(decal, &d));
    d.autoWrap = 1;
    d.lockNormal = 1;
    d.wrapMode = DECAL_WRAP_CYLINDRICAL;
    d.rotation = 30.0;
    d.width = 2.5;
    d.height = 4.0;
    d.maskMode = DECAL_MASK_FACTOR;
    d.maskFactor = 0.25;
    d.logoMode = DECAL_LOGO_COLOR;
    d.logoColor = Color8(10, 200, 30);
    d.logoImage = "never.png";
    data.WriteDecal(decal, d);

    RendDecal back;
    ASSERT_TRUE(data.ReadDecal(decal, &back));
    EXPECT_EQ(back.autoWrap, 1);
    EXPECT_EQ(back.lockNormal, 1);
    EXPECT_EQ(back.wrapMode, DECAL_WRAP_CYLINDRICAL);
    EXPECT_DOUBLE_EQ(back.rotation, 30.0);
    EXPECT_DOUBLE_EQ(back.width, 2.5);
    EXPECT_DOUBLE_EQ(back.height, 4.0);
    EXPECT_EQ(back.maskMode, DECAL_MASK_FACTOR);
    EXPECT_NEAR(back.maskFactor, 0.25, 1e-6);
    EXPECT_EQ(back.logoMode, DECAL_LOGO_COLOR);
    EXPECT_EQ(back.logoColor.red, 10);
    EXPECT_EQ(back.logoColor.green, 200);
    EXPECT_EQ(back.logoColor.blue, 30);
    EXPECT_EQ(back.logoImage, "") << "the image of a colour logo is not set";
}

}  // namespace
}  // namespace torvex::test
