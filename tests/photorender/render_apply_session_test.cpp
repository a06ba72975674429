// A journal through the real getter (under xvfb-run): a material item with
// its apply-to-faces flag applied with no picks, as the render library's
// drop starts it, so that the user picks the faces: the top face of a block
// clicked, File > Save As, and the saved document holds one
// render-properties entity under the block whose material has that face
// alone, the pick the watched port saw. A material of the Render Library
// dropped where the pointer stands over a drilled block goes onto the
// block's root solid in one undo step, which one Undo takes away.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/dialogs/render/library/RenderLibraryDlg.h"
#include "modeling/photorender/apply/render_apply.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/holes/hole_state.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/solids/solid_input.h"
#include "modeling/tools/solids/solid_palette.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/undo/undolist.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

// A tool id no palette uses: the drop's apply runs as the current tool.
constexpr int16_t kApplyTool = 990;

class WatchedPick : public RenderApplyPort {
  public:
    bool PickEntities(Selection& list, PickRequest& request) override {
        const bool done = RenderApplyPort::PickEntities(list, request);
        for (int32_t i = 0; i < list.Count(); ++i)
            seen += std::to_string(list.Record(i).entity ? list.Record(i).entity->Type() : -1) + ":" +
                    std::to_string(list.Record(i).FirstId()) + " ";
        seen += done ? "| " : "x ";
        return done;
    }
    std::string seen;
};

class ApplySession : public DrawingSessionTest {
  protected:
    void TearDown() override {
        tool_SetEntry(kApplyTool, TOOL_ANY_SUBTOOL, nullptr);
        DrawingSessionTest::TearDown();
    }
};

TEST_F(ApplySession, TheClickedFaceOfABlockTakesTheMaterialAndIsSaved) {
    FILE_ClearFolderListCache();
    const std::string folder = FILE_GetFolderPathEx(RENDMAT_FOLDER, "");
    std::filesystem::create_directories(folder);
    WriteFileBytes(folder + "chrome.tsm", "[Material]\nCategory=Metal\nName=Chrome\n");
    kelMaterialSpec item((folder + "chrome.tsm").c_str());
    item.applyToFaces = 1;
    int applied = 0;
    WatchedPick watch;
    renderapply_SetPort(&watch);
    tool_SetEntry(kApplyTool, TOOL_ANY_SUBTOOL, [&](int16_t) {
        ++applied;
        gSelect->DeselectAll(true);
        ApplyToPicked(item, gSelect);
        globals->CurrentTool = 100;
    });
    SolidClass* block = nullptr;
    DrawingSession s = Session();
    s.Wait(100)
        .Do([&] {
            session_LookFrom({1.0, -1.0, 1.0}, {0, 0, 1});
            InScene([&] { block = Block({0, 0, 0}, 20, 20, 10); });
            globals->CurrentTool = kApplyTool;
            globals->CurrentSubTool = 0;
            app_LeaveTool();
        })
        .Move({30, 30, 0})
        .Wait(100)
        .Move({30, 29, 0})
        .Wait(500)
        .Click({0, 0, 10})  // the top face
        .Wait(500)
        .SaveAs();
    ASSERT_TRUE(Run(s));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(applied, 1);
    std::vector<int32_t> faces;
    bool linked = false;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities) {
            kelRenderProps* props = rendprops_Of(e);
            if (!props || !props->GetMaterial())
                continue;
            faces = props->GetMaterial()->Faces();
            EntData* owner = nullptr;
            linked = link_FindParent(props->LinkHead(), LINK_RENDER_PROPS, 1, &owner) && owner != nullptr &&
                     owner->Type() == ENT_SOLID;
        }
    }));
    renderapply_SetPort(nullptr);
    ASSERT_EQ(faces.size(), 1u) << watch.seen;
    EXPECT_GE(faces[0], 1);
    EXPECT_EQ(watch.seen, "4:" + std::to_string(faces[0]) + " | ") << "one pick of a solid's face";
    EXPECT_TRUE(linked);
}

std::vector<SolidClass*> LiveSolids(uint8_t subtype) {
    std::vector<SolidClass*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity && entity->Type() == ENT_SOLID && entity->IsSubType() == subtype &&
            entity->Flags().DeleteState() == 0)
            out.push_back(static_cast<SolidClass*>(entity));
    }
    return out;
}

// The name of the whole-entity material the entity itself carries, "" when none.
std::string OwnMaterial(EntData* entity) {
    kelRenderProps* props = nullptr;
    kelRenderMaterial* material = nullptr;
    return entity && RENU_GetEntityMaterial(entity, &props, &material) && material ? material->GetName() : "";
}

TEST_F(ApplySession, ALibraryMaterialDroppedOnAFeatureSolidGoesOnItsRootInOneUndoStep) {
    FILE_ClearFolderListCache();
    const std::string folder = FILE_GetFolderPathEx(RENDMAT_FOLDER, "");
    std::filesystem::create_directories(folder);
    WriteFileBytes(folder + "oak.tsm", "[Material]\nCategory=Wood\nName=Oak\n");
    EntData* dropped = nullptr;
    EntData* root = nullptr;
    int changed = -1;
    int16_t stepsBefore = 0, stepsAfter = 0;
    std::string onRoot, onFeature, afterUndo = "?";
    DrawingSession s = Session();
    s.Do([] { LastBlockSelect = 0; })
        .Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_PRIMITIVES)
        .Move({-40, -30, 0})
        .Palette(SOLPRIM_PALETTE_ID, SOLPRIM_BLOCK)
        .Click({0, 0, 0})
        .Wait(200)
        .Escape()
        .Wait(200)
        .Do([] {
            soltool_SetHoleDefaults();
            LastHoleSelect = HOLE_KIND_PLAIN;
            gHoleThruType = 1;
            gHoleDirType = SOLDIR_CLOSEST;
            gHoleLocType = HOLE_AT_CLICK;
        })
        .Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_FEATURES)
        .Move({-40, -30, 0})
        .Palette(SOLFEAT_PALETTE_ID, SOLFEAT_HOLE)
        .Move({-40, -30, 0})
        .Click({0, 0, 0})
        .Wait(500)
        .Move({1, 0, 0})
        .Wait(300)
        .Click({0, 0, 0})
        .Wait(300)
        .Escape()
        .Wait(200)
        .Move({0.05, 0.05, 0})  // the block's corner, beside the hole
        .Wait(300)
        .Do([&] {
            ASSERT_EQ(renderlib_Show(0, false), 1);
            kelRenderLibraryDlgC* w = renderlib_Window();
            ASSERT_NE(w, nullptr);
            kelRenderSpec* oak = w->Materials().FindSpec("Wood", "Oak");
            ASSERT_NE(oak, nullptr);
            RenderLibDrop drop;
            ASSERT_TRUE(renderlib_Port().DropTarget(0, 0, false, &drop)) << "the pointer is over no drawing";
            dropped = drop.entity;
            root = dropped && dropped->Type() == ENT_SOLID ? Solid_GetRootSolid(dropped, false) : nullptr;
            stepsBefore = undo_GetCurrent()->CountUndo();
            changed = w->DropSpec(*oak, drop);
            stepsAfter = undo_GetCurrent()->CountUndo();
            onRoot = OwnMaterial(root);
            onFeature = OwnMaterial(dropped);
            renderlib_Close(false);
        })
        .Undo()
        .Do([&] { afterUndo = OwnMaterial(root); })
        .Escape();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(LiveSolids(solidsub::holePlain).size(), 1u) << "the Undo took the material, not the hole";
    ASSERT_NE(dropped, nullptr) << "the drop found nothing under the pointer";
    EXPECT_EQ(dropped->IsSubType(), solidsub::holePlain) << "the drop's entity is the drilled block";
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root, dropped);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(onRoot, "Oak") << "the root solid carries the material";
    EXPECT_EQ(stepsAfter, stepsBefore + 1) << "one undo step";
    EXPECT_EQ(afterUndo, "") << "one Undo removes the material";
}

}  // namespace
}  // namespace torvex::test
