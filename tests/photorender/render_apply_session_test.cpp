// A journal through the real getter (under xvfb-run): a material item with
// its apply-to-faces flag applied with no picks, as the render library's
// drop starts it, so that the user picks the faces: the top face of a block
// clicked, File > Save As, and the saved document holds one
// render-properties entity under the block whose material has that face
// alone, the pick the watched port saw.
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
#include "modeling/photorender/apply/render_apply.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/tool_dispatch.h"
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

}  // namespace
}  // namespace torvex::test
