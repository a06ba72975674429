// The solids behind the program's wiring: once installed, the questions that
// lower layers ask of solids are answered by real ones: the history walks and
// the feature copy of the link code, the entity model's root names and display
// values, the kernel interface's feature lookup and facet parameters, the
// undo history's solid records, the mouse gestures' edge curves, the Pen
// menu's face count and undo record, the root regeneration after an undo,
// the trim arrows and the selected solids kept while the view turns.
#include <gtest/gtest.h>

#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/services.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_services.h"
#include "modeling/cad_entities/solids/solid_undo.h"
#include "modeling/penui/penui_services.h"
#include "modeling/ports/solid_port.h"
#include "modeling/tools/gesture/gesture.h"
#include "modeling/undo/undo_services.h"
#include "tests/main/program_doc_fixture.h"

namespace torvex::test {
namespace {

class ProgramSolids : public ProgramDocFixture {
  protected:
    template <typename T>
    T* Add(T* solid) {
        solid->Flags().shown = 1;
        EXPECT_TRUE(document->model->Append(solid));
        return solid;
    }
};

TEST_F(ProgramSolids, TheLinkCodeWalksAndCopiesRealHistories) {
    BlockClass* block = Add(new BlockClass(Pt3D(), 1, 1, 1));
    block->SetName("Bracket");
    auto* feature = Add(new SolidClass());
    feature->SetSubType(211);
    GEI_CopyBodyTo(block, feature, false);
    link_Add(block, feature, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
    LinkServices& links = link_Services();
    EXPECT_EQ(links.Solid_FindTopSolid(feature), block);
    EXPECT_EQ(links.Solid_FindFeatureOwner(block, false, false), feature);
    bool created = false;
    EntData* holder = links.Solid_GetRootSolid(feature, true, &created);
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(created);
    EXPECT_EQ(links.Solid_GetRootSolid(block, true, &created), holder);
    EXPECT_FALSE(created);
    // The entity model's questions.
    char name[32];
    EXPECT_TRUE(ent_Services().Solid_GetRootName(*feature, name, 32));
    EXPECT_STREQ(name, "Bracket");
    EXPECT_EQ(ent_Services().Solid_FindTopSolid(feature), block);
    // A feature copy is the field-for-field copy: the subtype and the body stay.
    block->data.D9 = 9;
    std::unique_ptr<EntData> copy(links.Solid_Copy(*block));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(solid_Of(copy.get())->data.D9, 9);
    EXPECT_EQ(copy->IsSubType(), 120);
    // The kernel interface finds the feature of an edge along the history.
    const int32_t edge = block->Body()->edgeId(0);
    EXPECT_EQ(acis_Services().Solid_FindFeatureLink(feature, edge), block);
    // The root of a solid whose undo ran is marked for its next regeneration.
    holder->Flags().SetNeedsRegen(0);
    solid_Port().MarkRootSolidForRegen(*feature);
    EXPECT_NE(holder->Flags().needsRegen, 0);
    link_RemoveAll(feature, 0, 0);
}

TEST_F(ProgramSolids, PortsAnswerWithTheSolidsOwnData) {
    BlockClass* block = Add(new BlockClass(Pt3D(), 2, 2, 2));
    ASSERT_TRUE(block->PrepareDisplay());
    // The faceting parameters of its resolution.
    block->Flags().displayMode = 3;
    FacetParams params;
    bool fine = true;
    ASSERT_TRUE(solid_Port().Ent_GetFacetParams(block, &params, &fine));
    EXPECT_EQ(params.normalTolerance, 12.0);
    EXPECT_FALSE(fine);
    // The gestures and the Pen menu.
    const int32_t edge = block->EdgeCurves().front()->EdgeId();
    EXPECT_TRUE(gesture_Services().HoldsEdgeCurve(block, edge));
    EXPECT_FALSE(gesture_Services().HoldsEdgeCurve(block, edge + 1000));
    EXPECT_EQ(penui_Services().SolidFaceCount(*block), 6);
    // The undo history's records are snapshots of the solid.
    void* record = undo_Services().CaptureSolidRecord(*block);
    ASSERT_NE(record, nullptr);
    void* copy = undo_Services().CloneSolidRecord(record);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<SolidSnapshot*>(copy)->data.D1, 2);
    undo_Services().DestroySolidRecord(copy);
    undo_Services().DestroySolidRecord(record);
    // Display values go from one solid to another.
    BlockClass* other = Add(new BlockClass(Pt3D(5, 0, 0), 1, 1, 1));
    block->data.IsoU = 3;
    EntData::CopyAttributes(block, other);
    EXPECT_EQ(other->data.IsoU, 3);
}

TEST_F(ProgramSolids, SelectedSolidsKeepTheirSilhouettesWhileTheViewTurns) {
    CylinderClass* cylinder = Add(new CylinderClass(Pt3D(), 1, 1, 3));
    cylinder->Flags().selected = 1;
    ASSERT_TRUE(cylinder->PrepareDisplay());
    cylinder->data.SilhouetteView = 1;
    solid_Port().SolidsRotating(true);
    EXPECT_TRUE(solid_DynamicRunning());
    solid_Port().SolidsRotating(false);
    EXPECT_FALSE(solid_DynamicRunning());
    // Once the turn ends the solid makes them again for the new view.
    EXPECT_EQ(cylinder->data.SilhouetteView, 255);
}

}  // namespace
}  // namespace torvex::test
