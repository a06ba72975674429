// Pictures under the program's wiring: documents read picture records as
// pictures; the Select tool's services hit a picture inside its rectangle on
// the screen only; the input services read and set a picture's display kind;
// the handles mark the second corner of a world-scaled picture only; pasting
// makes a picture of a clipboard bitmap (none of a bitmap above 2048 pixels a
// side). After program_RemoveServices the defaults answer again. Without
// OpenGL a picture is drawn through the 2D port: its bitmap stretched over
// the screen rectangle of its corners, or at its pixel size from its first
// corner when it is not world-scaled; nothing when seen edge on.
#include <gtest/gtest.h>

#include <QImage>

#include <memory>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/display/view/view.h"
#include "modeling/files/doc_factory.h"
#include "modeling/input/input_services.h"
#include "modeling/main/program_services.h"
#include "modeling/selection/hittest/handles.h"
#include "modeling/tools/select/select_tool_services.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_records.h"
#include "tests/main/program_doc_fixture.h"

namespace torvex::test {
namespace {

class ProgramPictures : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        view_.SetScreenExtents(0, 0, 400, 400);
        view_.SetViewWindow(0, 0, 0, 100, 100, 0);
        view_SetViews(&view_, &view_);
    }
    void TearDown() override {
        view_SetViews(nullptr, nullptr);
        ProgramDocFixture::TearDown();
    }
    ViewClass view_;
};

TEST_F(ProgramPictures, EveryPictureQuestionIsAnsweredByThePicture) {
    EXPECT_TRUE(DOC_KindReadsType(ENT_PICT));

    PictClass picture(10, 20, 30);
    const Pt3D corners[4] = {Pt3D(10, 60, 0), Pt3D(40, 40, 0), Pt3D(10, 40, 0), Pt3D(40, 60, 0)};
    picture.AssignPts(corners, 4);
    int16_t sx = 0, sy = 0;
    view_.PointToScreen(Pt3D(25, 50, 0), &sx, &sy);
    SelectToolServices& select = selecttool_Services();
    EXPECT_TRUE(select.PictureHit(picture, sx, sy));
    view_.PointToScreen(Pt3D(60, 50, 0), &sx, &sy);
    EXPECT_FALSE(select.PictureHit(picture, sx, sy));
    const Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0)};
    LineClass line(&ends[0], &ends[1]);
    EXPECT_FALSE(select.PictureHit(line, sx, sy));

    InputServices& input = input_Services();
    EXPECT_EQ(input.PictureState(&picture), 1);
    input.SetPictureState(&picture, 2);
    EXPECT_EQ(picture.GetDisplayKind(), 2);
    EXPECT_EQ(input.PictureState(&line), 0);

    HandleSources& handles = hittest_HandleSources();
    EXPECT_EQ(handles.PictureCornerFlag(picture), 1);
    picture.SetWorldScaled(0);
    EXPECT_EQ(handles.PictureCornerFlag(picture), 0);
    EXPECT_EQ(handles.PictureCornerFlag(line), 0);

    PasteServices& paste = win_PasteServices();
    QImage image(30, 12, QImage::Format_ARGB32);
    image.fill(qRgb(200, 100, 50));
    int w = 0, h = 0;
    std::unique_ptr<EntData> pasted(paste.MakePicture(win2d_MakeImage(image), &w, &h));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 12);
    const PictClass* made = pict_Of(pasted.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->PixelBuffer()[0], 200);
    EXPECT_EQ(paste.MakePicture(win2d_MakeImage(QImage(2100, 4, QImage::Format_ARGB32)), &w, &h), nullptr);

    program_RemoveServices();
    EXPECT_FALSE(DOC_KindReadsType(ENT_PICT));
    EXPECT_FALSE(selecttool_Services().PictureHit(picture, sx, sy));
    EXPECT_EQ(hittest_HandleSources().PictureCornerFlag(picture), 0);
    program_InstallServices();
}

// A plan view of (0, 0)-(100, 100) on a 200 x 200 port.
class ProgramPicturePort : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(state.Ok());
        view.SetScreenExtents(0, 0, 200, 200);
        view.SetViewWindow(0, 0, 0, 100, 100, 0);
        program_InstallServices();
        view_SetCurrent(&view);
        image.fill(Qt::white);
    }
    void TearDown() override {
        view_SetViews(nullptr, nullptr);
        program_RemoveServices();
    }
    int Coloured() const {
        int n = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                n += (image.pixel(x, y) & 0xffffffu) == 0x0a141eu ? 1 : 0;
        return n;
    }

    AppSettingsScope state;
    ViewClass view;
    QImage image{200, 200, QImage::Format_RGB32};
    Win2dImageDC dc{&image};
    win2d_PortGuard port{&dc};
};

TEST_F(ProgramPicturePort, PicturesDrawTheirBitmapsThroughThePort) {
    PictClass picture(10, 20, 30);
    // Top-left (20, 60), bottom-right (40, 40): 40 x 40 pixels of the port.
    const Pt3D corners[2] = {Pt3D(20, 60, 0), Pt3D(40, 40, 0)};
    picture.AssignPts(corners, 2);
    picture.Draw(1);
    int16_t sx = 0, sy = 0;
    view.PointToScreen(Pt3D(30, 50, 0), &sx, &sy);
    EXPECT_EQ(image.pixel(sx, sy) & 0xffffffu, 0x0a141eu);
    EXPECT_NEAR(Coloured(), 40 * 40, 2 * 40 + 1);

    // At its own size from the first corner: 256 x 256 pixels, cut by the port.
    image.fill(Qt::white);
    picture.SetWorldScaled(0);
    picture.Draw(1);
    EXPECT_NEAR(Coloured(), 160 * 120, 2 * 160 + 1);

    // Seen edge on (its diagonal along the view direction): nothing.
    image.fill(Qt::white);
    picture.SetWorldScaled(1);
    const Pt3D upright[2] = {Pt3D(20, 60, 0), Pt3D(20, 60, -20)};
    picture.AssignPts(upright, 2);
    picture.Draw(1);
    EXPECT_EQ(Coloured(), 0);
}

}  // namespace
}  // namespace torvex::test
