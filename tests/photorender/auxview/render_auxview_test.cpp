// Drawing views photorendered under the program's wiring: the display-mode
// material table, the backdrop on screen and on paper, the transparency
// setting, the environment fitted about the shown entities only, and real
// renders of an empty view on screen and for printing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"
#include "modeling/photorender/auxview/render_auxview.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/world/envmap_record.h"
#include "modeling/photorender/world/render_image.h"
#include "modeling/photorender/world/render_system.h"
#include "modeling/photorender/world/render_world.h"
#include "tests/main/program_doc_fixture.h"

namespace torvex::test {
namespace {

// Works on the program's own document from ProgramDocFixture and adds a render world that lives as
// long as the test. View and Block supply the two inputs of the functions under test, a drawing
// view with a camera and shown entities in the model.
class AuxViewRender : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        // Created after the base set-up and destroyed before the base tear-down, so the world
        // exists only while the program and its document do. The render system must be running
        // afterwards, or the tests do not start.
        world_ = std::make_unique<RenderWorld>();
        ASSERT_TRUE(ren_SystemRunning());
    }
    void TearDown() override {
        // One test switches printing on, and a failing ASSERT can leave it before its end, so the
        // flag is reset here. The null check covers a base set-up that stopped early.
        if (globals != nullptr)
            globals->Printing = 0;
        world_.reset();
        ProgramDocFixture::TearDown();
    }
    // A drawing view looking down at the origin, 40 x 30 pixels on screen.
    std::unique_ptr<AuxViewClass> View(int16_t mode) {
        auto view = std::make_unique<AuxViewClass>();
        auto camera = std::make_unique<ViewClass>();
        camera->SetEyeAndTarget(Pt3D(0, 0, 50), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        // The extents decide the size of the on-screen picture, which a test later expects to be
        // exactly 40 by 30. The camera is then moved into the view, which owns it from there on.
        camera->SetScreenExtents(0, 0, 40, 30);
        view->SetCamera(std::move(camera));
        view->Settings().drawMode = mode;
        return view;
    }
    BlockClass* Block(const Pt3D& base, double side) {
        // The block passes to the document's model on Append, so callers use the returned pointer
        // without deleting it.
        auto* block = new BlockClass(base, side, side, side);
        // Put on the current layer and marked as shown, because only shown entities are to count
        // when the environment is fitted.
        block->Flags().layer = document->layers->GetCurrentIndex();
        block->Flags().shown = 1;
        EXPECT_TRUE(document->model->Append(block));
        return block;
    }
    static bool AllPixels(const ImgPixels& pixels, int r, int g, int b) {
        // Without this, a picture with no pixels would pass as having the right colour, since the
        // loop would find nothing to reject.
        if (pixels.rgba.empty())
            return false;
        // Walks the bytes four at a time as red, green, blue and alpha. Each colour channel may be
        // off by 1 to allow for rounding, and alpha is not looked at.
        for (size_t i = 0; i + 3 < pixels.rgba.size(); i += 4)
            if (std::abs(pixels.rgba[i] - r) > 1 || std::abs(pixels.rgba[i + 1] - g) > 1 ||
                std::abs(pixels.rgba[i + 2] - b) > 1)
                return false;
        return true;
    }

    std::unique_ptr<RenderWorld> world_;
};

// The file name and the flag are separate answers. Modes 2, 7, 17 and 18 still name the plain
// material file although they do not use a mode material, so a caller has to ask both functions.
TEST_F(AuxViewRender, TheDisplayModesMaterialsBackdropsAndTransparency) {
    struct Row {
        int16_t mode;
        const char* file;
        bool modeMaterial;
    };
    for (const Row& r :
         {Row{3, "MiscPlain.tsm", true}, Row{4, "MiscPlain.tsm", true}, Row{5, "MiscPhong.tsm", true},
          Row{6, "MiscPhong.tsm", true}, Row{19, "MiscPhong.tsm", true}, Row{2, "MiscPlain.tsm", false},
          Row{17, "MiscPlain.tsm", false}, Row{18, "MiscPlain.tsm", false}, Row{7, "MiscPlain.tsm", false}}) {
        EXPECT_STREQ(ren_AuxViewMaterialFile(r.mode), r.file) << r.mode;
        EXPECT_EQ(ren_AuxViewUsesModeMaterial(r.mode), r.modeMaterial) << r.mode;
    }
    EXPECT_EQ(ren_AuxViewBackground(false), Color8(251, 252, 253));
    EXPECT_EQ(ren_AuxViewBackground(true), Color8(255, 255, 255));

    EXPECT_DOUBLE_EQ(ren_AuxViewTransparency(), 0.0);
    {
        // The inner block ends this IniFile's life before the transparency is read again. Until
        // the option is written the answer is 0.
        IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, 7), true);
        ini.WriteBool("RenderOptions", "UseTransparency", true);
    }
    EXPECT_NEAR(ren_AuxViewTransparency(), 0.2, 1e-6);
}

TEST_F(AuxViewRender, TheEnvironmentIsFittedAboutTheShownEntitiesOnlyAndNotWithoutThem) {
    EnvironmentMapRecord map;
    // Starts from the model's current record and changes only the two switches, so the other
    // fields keep valid values.
    ASSERT_TRUE(rend_GetModelEnvironment(true, &map));
    map.use = 1;
    map.autoFit = 1;
    ASSERT_EQ(rend_SetModelEnvironment(map, 0), 1);

    kelList none;
    EnvironmentMapRecord fitted;
    // With automatic fitting there must be something to fit about; an empty list gives false even
    // though the environment is in use.
    EXPECT_FALSE(ren_AuxViewEnvironment(none, &fitted));

    kelList entities;
    // Blocks stand on their base's middle: together they fill (10,10,10)-(12,12,12).
    entities.Add(Block(Pt3D(10.5, 10.5, 10), 1));
    entities.Add(Block(Pt3D(11.5, 11.5, 11), 1));
    Pt3D min, max;
    ASSERT_TRUE(ren_AuxViewBox(entities, &min, &max));
    EXPECT_NEAR(min.x, 10, 1e-6);
    EXPECT_NEAR(max.z, 12, 1e-6);
    ASSERT_TRUE(ren_AuxViewEnvironment(entities, &fitted));
    // The middle of the box on each axis: (10 + 12) / 2 = 11.
    EXPECT_NEAR(fitted.centre.x, 11, 1e-6);
    EXPECT_NEAR(fitted.centre.y, 11, 1e-6);
    EXPECT_NEAR(fitted.centre.z, 11, 1e-6);
    // The box has sides of 2, so its diagonal is 2 * sqrt(3) and half of that is sqrt(3), about
    // 1.732. The fitted size is one and a half times that half diagonal plus 1, about 3.598.
    EXPECT_NEAR(fitted.size, 1.5 * std::sqrt(3.0) + 1.0, 1e-6);

    // The view's render world is handed the fitted map; without entities it
    // holds none.
    {
        RenderWorld world(RenderWorld::Kind::preview);
        EXPECT_TRUE(ren_AuxViewSetEnvironment(world, entities));
        EXPECT_NE(world.Environment(), 0u);
        // Run on the world that has just received an environment, so that clearing an old one is
        // tested and not merely the absence of a new one.
        EXPECT_FALSE(ren_AuxViewSetEnvironment(world, none));
        EXPECT_EQ(world.Environment(), 0u) << "an earlier environment should be cleared";
    }

    // Not used: nothing fitted, and the world holds no environment.
    map.use = 0;
    // The entities are the same as before and only the use flag differs, so the refusals below
    // come from the flag and not from a missing box.
    rend_SetModelEnvironment(map, 0);
    EXPECT_FALSE(ren_AuxViewEnvironment(entities, &fitted));
    RenderWorld world(RenderWorld::Kind::preview);
    EXPECT_FALSE(ren_AuxViewSetEnvironment(world, entities));
    EXPECT_EQ(world.Environment(), 0u);
}

TEST_F(AuxViewRender, AnEmptyViewShowsTheNearWhiteBackdropOnScreenAndWhiteOnPaper) {
    std::unique_ptr<AuxViewClass> view = View(5);
    ASSERT_TRUE(RND2_RenderAuxView(*view));
    PictClass* picture = ren_AuxViewPicture(*view);
    ASSERT_NE(picture, nullptr);
    const ImgPixels shown = picture->GetPixels();
    EXPECT_EQ(shown.width, 40);
    EXPECT_EQ(shown.height, 30);
    EXPECT_TRUE(AllPixels(shown, 251, 252, 253));
    // Rendering for the screen leaves a picture and no kept image; the kept image appears only
    // after the render made while printing.
    EXPECT_EQ(ren_AuxViewKeptImage(*view), nullptr);
    // The picture paints into a frame (no device here: nothing is drawn, nothing fails).
    EXPECT_TRUE(ren_PaintAuxViewPhoto(*view, 0, 0, 40, 30));
    // The right and bottom edges lie before the left and top ones, so the frame is empty and
    // painting must report failure.
    EXPECT_FALSE(ren_PaintAuxViewPhoto(*view, 10, 10, 5, 5));

    // Both the printing flag and the resolution have to be set before the second render, which
    // reads them to choose the white backdrop and the kept image.
    globals->Printing = 1;
    view->Settings().photoResolution = 150;
    ASSERT_TRUE(RND2_RenderAuxView(*view));
    RenderImage* kept = ren_AuxViewKeptImage(*view);
    ASSERT_NE(kept, nullptr);
    int16_t r = 0, g = 0, b = 0;
    // Samples the middle pixel only, and takes the size from the image itself because a printed
    // view is not bound to 40 by 30.
    ASSERT_TRUE(kept->GetPixelRGB(kept->GetWidth() / 2, kept->GetHeight() / 2, &r, &g, &b));
    EXPECT_EQ(Color8(r, g, b), Color8(255, 255, 255));
    EXPECT_TRUE(ren_PaintAuxViewPhoto(*view, 0, 0, 40, 30)) << "the page paints the kept image";
    ren_DrawViewImage(nullptr);
    // Drops what was stored for the view. The view itself lives on, but it has no picture and
    // cannot be painted until it is rendered again.
    ren_AuxViewForget(*view);
    EXPECT_EQ(ren_AuxViewPicture(*view), nullptr);
    EXPECT_FALSE(ren_PaintAuxViewPhoto(*view, 0, 0, 40, 30));
    // Without a kept image nothing is painted (and nothing fails).
    ren_DrawViewImage(view.get());
}

TEST_F(AuxViewRender, AViewWithoutACameraOrScreenMakesNoPicture) {
    // A view straight from its constructor, with no camera set. The render must refuse it and
    // leave no picture entry behind.
    AuxViewClass bare;
    EXPECT_FALSE(RND2_RenderAuxView(bare));
    EXPECT_EQ(ren_AuxViewPicture(bare), nullptr);
}

}  // namespace
}  // namespace torvex::test
