// A journal through the real getter (under xvfb-run): a block made with its
// palette tool and a light beside it, View > Render Now in a ray-traced mode
// with an Esc recorded behind it, which the render's first interrupt poll
// takes, then a full render. The stopped render leaves the model and the undo
// history as they were; the document saved then holds the model, and the
// full render leaves its picture as the window's last render, drawn again on
// request.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <filesystem>

#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/light/light.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/photorender/scene/render_execute.h"
#include "modeling/photorender/scene/render_pipeline.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/world/envmap_record.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/ports/render_dialog_port.h"
#include "platform/render/image_files.h"
#include "platform/render/kit_state.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_steps.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

int LiveEntities() {
    int count = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        count += e->GetEntity() != nullptr && e->GetEntity()->Flags().DeleteState() == ENT_LIVE ? 1 : 0;
    return count;
}

class RenderSession : public DrawingSessionTest {};

TEST_F(RenderSession, AnEscStopsTheRenderAndLeavesTheModelThenAFullRenderShowsThePicture) {
    LogCapture log;
    int entitiesBefore = -1, entitiesAfterStop = -2;
    std::vector<std::string> undoBefore, undoAfterStop;
    bool pictureAfterRender = false;
    int16_t refreshed = 0;
    bool stoppedLogged = false;
    DrawingSession s = Session();
    s.Do([] { ren2_Init(true); });
    BlockAtOrigin(s)
        .Do([&] {
            auto* light = new LightClass(LIGHT_POINT, Pt3D(0, 0, 50), Pt3D(0, 0, -1), 0.8);
            light->Flags().shown = 1;
            ModelList->Append(light);
            gRenderOptions->nowMode = 23;  // Auto Full, Sh Off
            REN2_pRenderWorld->SetLastPicture(nullptr);
            entitiesBefore = LiveEntities();
            undoBefore = UndoNames();
        })
        .Menu(MENUID_VIEW, 34)
        .Escape()
        .Wait(300)
        .Do([&] {
            entitiesAfterStop = LiveEntities();
            undoAfterStop = UndoNames();
            stoppedLogged = log.Contains("The render was stopped.");
        })
        .SaveAs()
        // The last record: the full render's polls find nothing after it.
        .Menu(MENUID_VIEW, 34);
    ASSERT_TRUE(Run(s));
    pictureAfterRender = REN2_pRenderWorld->LastPicture() != nullptr;
    refreshed = REN2_pRenderWorld->RefreshLastRender();
    EXPECT_TRUE(stoppedLogged) << log.Text();
    EXPECT_EQ(entitiesAfterStop, entitiesBefore);
    EXPECT_EQ(undoAfterStop, undoBefore);
    EXPECT_TRUE(pictureAfterRender);
    EXPECT_EQ(refreshed, 1) << "the last render is drawn again";
    EXPECT_TRUE(log.Contains("Render time")) << log.Text();
    int solids = 0, lights = 0;
    for (const EntityRow& row : Saved()) {
        solids += row.type == ENT_SOLID ? 1 : 0;
        lights += row.type == ENT_LIGHT ? 1 : 0;
    }
    EXPECT_GE(solids, 1);
    EXPECT_EQ(lights, 1);
    ren2_Init(false);
}

// The model's environment map reaches the render of the window: placed by
// itself, it is fitted around the model box (its centre, 1.5 times half the
// box's diagonal plus 1); the model's own record is left as it was.
TEST_F(RenderSession, TheModelsEnvironmentMapIsFittedAroundTheModelBox) {
    ImgPixels sky;
    sky.width = 8;
    sky.height = 6;
    for (int k = 0; k < 8 * 6; ++k)
        sky.rgba.insert(sky.rgba.end(), {90, 160, 250, 255});
    // The record names its picture; the render finds it among the textures.
    const std::string textures = FILE_GetFolderPathEx(12, "");
    std::filesystem::create_directories(textures);
    const std::string picture = "sky.bmp";
    std::string message;
    ASSERT_TRUE(img_Write((std::filesystem::path(textures) / picture).string(), IMG_BMP, sky, &message))
        << message;
    LogCapture log;
    bool fixed = false, kept = false;
    float centre[3] = {0, 0, 0}, size = 0;
    Pt3D low(1e9, 1e9, 1e9), high(-1e9, -1e9, -1e9);
    DrawingSession s = Session();
    s.Do([] { ren2_Init(true); });
    BlockAtOrigin(s).Do([&] {
        EnvironmentMapRecord map;
        map.use = 1;
        map.mapType = 3;  // a fixed cross: placed by its centre and size
        map.images[0] = picture;
        map.autoFit = 1;
        ASSERT_TRUE(rend_GetModelRenderProps(true) != nullptr);
        ASSERT_EQ(rend_SetModelEnvironment(map, 0), 1);
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity == nullptr || entity->Type() != ENT_SOLID || entity->Flags().DeleteState() != ENT_LIVE)
                continue;
            Pt3D a, b;
            entity->ComputeExtents(2);
            entity->GetExtents(2, &a, &b);
            low = Pt3D(std::min(low.x, a.x), std::min(low.y, a.y), std::min(low.z, a.z));
            high = Pt3D(std::max(high.x, b.x), std::max(high.y, b.y), std::max(high.z, b.z));
        }
        ren2_MenuRender(3, 0, 0);
        const auto environment = kit::S().environment;
        fixed = environment != nullptr && environment->fixed;
        if (environment != nullptr) {
            for (int k = 0; k < 3; ++k)
                centre[k] = environment->centre[k];
            size = environment->size;
        }
        EnvironmentMapRecord after;
        kept = rend_GetModelEnvironment(false, &after) && after.autoFit == 1 && after.size == 0.0 &&
               after.centre.x == 0.0;
    });
    ASSERT_TRUE(Run(s));
    ASSERT_LT(low.x, high.x) << "no block was made";
    EXPECT_TRUE(fixed) << "the render has no environment: " << log.Text();
    EXPECT_NEAR(centre[0], (low.x + high.x) / 2, 1e-3);
    EXPECT_NEAR(centre[1], (low.y + high.y) / 2, 1e-3);
    EXPECT_NEAR(centre[2], (low.z + high.z) / 2, 1e-3);
    const Pt3D d = high - low;
    EXPECT_NEAR(size, 1.5 * (d.Length() / 2) + 1.0, 1e-3);
    EXPECT_TRUE(kept) << "the model's record was changed";
    ren2_Init(false);
}

// A window render with ShowProgress off (into an image, then drawn) and on
// (painted by the kit while it renders) leaves the picture as the window's
// last render, which is drawn again on request; the user's clipboard is not
// touched. Render to File through its dialog writes the chosen file; a
// cancelled dialog renders nothing.
TEST_F(RenderSession, WindowRendersKeepTheClipboardAndFileRendersFollowTheirDialog) {
    struct ToFile : RenderDialogPort {
        std::string path;
        bool RunRenderToFile(RenderToFileChoice* choice) override {
            if (path.empty())
                return false;
            choice->path = path;
            choice->renderMode = 3;
            choice->imageType = 19;
            choice->width = 80;
            choice->height = 60;
            return true;
        }
    } dialog;
    renderdialog_SetPort(&dialog);
    const std::string target = dir_.file("render.bmp");
    bool pictures[2] = {false, false};
    int16_t refreshed[2] = {0, 0};
    bool cancelledWrote = true, chosenWrote = false;
    bool unknownRendered = true, unknownPicture = true;
    QGuiApplication::clipboard()->setText("the user's text");
    DrawingSession s = Session();
    s.Do([] { ren2_Init(true); });
    BlockAtOrigin(s).Do([&] {
        // An unknown mode is refused before anything is set up.
        REN2_pRenderWorld->SetLastPicture(nullptr);
        unknownRendered = ren2_MenuRender(99, 0, 0);
        unknownPicture = REN2_pRenderWorld->LastPicture() != nullptr;
        for (int on = 0; on < 2; ++on) {
            ren_SetShowProgress(on != 0);
            REN2_pRenderWorld->SetLastPicture(nullptr);
            ren2_MenuRender(3, 0, 0);
            pictures[on] = REN2_pRenderWorld->LastPicture() != nullptr;
            refreshed[on] = REN2_pRenderWorld->RefreshLastRender();
        }
        ren_SetShowProgress(false);
        ren2_MenuRender(0, 1, 0);  // the dialog cancelled
        cancelledWrote = std::filesystem::exists(target);
        dialog.path = target;
        ren2_MenuRender(0, 1, 0);
        chosenWrote = std::filesystem::exists(target);
    });
    ASSERT_TRUE(Run(s));
    renderdialog_SetPort(nullptr);
    EXPECT_TRUE(pictures[0]) << "ShowProgress off";
    EXPECT_TRUE(pictures[1]) << "ShowProgress on";
    EXPECT_EQ(refreshed[0], 1);
    EXPECT_EQ(refreshed[1], 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "the user's text");
    EXPECT_FALSE(unknownRendered);
    EXPECT_FALSE(unknownPicture);
    EXPECT_FALSE(cancelledWrote);
    EXPECT_TRUE(chosenWrote);
    ren2_Init(false);
}

}  // namespace
}  // namespace torvex::test
