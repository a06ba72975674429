// A journal through the real getter (under xvfb-run): a block made with its
// palette tool and given a material in code, the sun set in code, a hole
// drilled through it with the hole tool, File > Save As, then one Undo. The
// material stays on the block's root solid through the drill and its undo,
// and the saved document holds the material on the drilled block's root and
// the sun as it was set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/photorender/utils/render_utils.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"
#include "tests/support/harness/solid_steps.h"

namespace torvex::test {
namespace {

// The name of the root solid's whole-entity material, "" when none.
std::string RootMaterial(SolidClass* solid) {
    kelRenderProps* props = nullptr;
    kelRenderMaterial* material = nullptr;
    SolidClass* root = solid ? Solid_GetRootSolid(solid, false) : nullptr;
    return root && RENU_GetEntityMaterial(root, &props, &material) ? material->GetName() : "";
}

class RenderDataSession : public DrawingSessionTest {};

TEST_F(RenderDataSession, ADrilledBlockKeepsItsMaterialAndTheSunIsSaved) {
    FILE_ClearFolderListCache();
    const std::string folder = FILE_GetFolderPathEx(RENDMAT_FOLDER, "");
    std::filesystem::create_directories(folder);
    WriteFileBytes(folder + "oak.tsm", "[Material]\nCategory=Wood\nName=Oak\n");
    SolidClass* block = nullptr;
    std::string afterDrill, afterUndo;
    size_t holesDrilled = 0, holesAfterUndo = 1;
    DrawingSession s = Session();
    BlockAtOrigin(s).Do([&] {
        std::vector<SolidClass*> blocks = LiveSolids(solidsub::block);
        if (blocks.size() != 1)
            return;
        block = blocks[0];
        const kelMaterialSpec oak((folder + "oak.tsm").c_str());
        kelRenderProps* props = nullptr;
        RENU_SetMaterialSpec(Solid_GetRootSolid(block, true), oak, &props);
        // The document keeps the render properties' name, not the library item's.
        if (props)
            props->SetName("Oak finish");
        SunSkyRecord* sun = rend_GetModelSunSky(true);
        sun->isOn = 1;
        sun->latitude = 47.5;
        sun->SetStart({2024, 6, 21, 9, 0, 0});
    });
    PlainHoleAtOrigin(s)
        .Do([&] {
            std::vector<SolidClass*> holes = LiveSolids(solidsub::holePlain);
            holesDrilled = holes.size();
            afterDrill = RootMaterial(holes.empty() ? nullptr : holes[0]);
        })
        .SaveAs()
        .Undo()
        .Do([&] {
            holesAfterUndo = LiveSolids(solidsub::holePlain).size();
            afterUndo = RootMaterial(block);
        })
        .Escape();
    ASSERT_TRUE(Run(s));
    ASSERT_NE(block, nullptr) << "the block tool made no block";
    ASSERT_EQ(holesDrilled, 1u) << "the hole tool drilled no hole";
    EXPECT_EQ(afterDrill, "Oak") << "the drilled block's root holds the material";
    EXPECT_EQ(holesAfterUndo, 0u);
    EXPECT_EQ(afterUndo, "Oak") << "undoing the drill keeps the material";

    std::string saved;
    bool onSolid = false, hole = false;
    double latitude = 0;
    int16_t sunOn = 0;
    SunDateTime start;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities) {
            hole = hole || (e->Type() == ENT_SOLID && e->IsSubType() == solidsub::holePlain);
            if (auto* model = dynamic_cast<kelModelRenderProps*>(e); model && model->HasBackgroundRecord()) {
                latitude = model->GetBackgroundRecord()->latitude;
                sunOn = model->GetBackgroundRecord()->isOn;
                start = model->GetBackgroundRecord()->Start();
                continue;
            }
            kelRenderProps* props = rendprops_Of(e);
            if (!props || !props->GetMaterial() || e->Type() != ENT_RENDER_PROPS)
                continue;
            if (!props->GetMaterial()->IsWholeEntity() || !e->Name())
                continue;
            saved = e->Name();
            EntData* owner = nullptr;
            onSolid = link_FindParent(props->LinkHead(), LINK_RENDER_PROPS, 1, &owner) && owner &&
                      owner->Type() == ENT_SOLID;
        }
    }));
    EXPECT_TRUE(hole) << "the saved document holds the drilled block";
    EXPECT_EQ(saved, "Oak finish");
    EXPECT_TRUE(onSolid);
    EXPECT_EQ(latitude, 47.5);
    EXPECT_EQ(sunOn, 1);
    EXPECT_EQ(start, (SunDateTime{2024, 6, 21, 9, 0, 0}));
}

}  // namespace
}  // namespace torvex::test
