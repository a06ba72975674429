// The program's wiring of the redraw pipeline: once installed, the redraw
// requests of the link code, the undo history and the views reach the
// dispatcher, which draws the model into the current port in the static mode;
// the entity model's box pass draws through the primitives and the entity
// services' drawing half answers. The stand-ins are back after
// program_RemoveServices.
#include <gtest/gtest.h>

#include <QImage>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/model/drawpass.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/main/program_services.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/undo/undo_services.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"

namespace {

constexpr QRgb kWhite = 0xffffffffu;

// A plan view of (0, 0)-(100, 100) on a 200 x 200 image with one line across
// it at y = 50 (pixel row 99), the model list holding it.
class ProgramRedraw : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(state.Ok());
        globals->CurDrawWindow = 0;
        gRenderOptions = &options;
        options.staticMode = RENDER_WIREFRAME;
        previousModel = ModelList;
        ModelList = &model;
        const Pt3D a(10, 50, 0), b(90, 50, 0);
        model.Append(new LineClass(&a, &b));
        view.SetScreenExtents(0, 0, 200, 200);
        view.SetViewWindow(0, 0, 0, 100, 100, 0);
        view_SetCurrent(&view);
        image.fill(Qt::white);
        win2d_SetColor(Color8(255, 0, 0));
        win2d_SetPenStyle(1, 1, 1);
    }
    void TearDown() override {
        view_SetViews(nullptr, nullptr);
        model.Clear(1);
        ModelList = previousModel;
        gRenderOptions = nullptr;
    }
    bool LineDrawn() const { return image.pixel(100, 99) != kWhite; }

    AppSettingsScope state;
    RenderOptions options;
    EntListClass model{EntListOwnership::Owning};
    EntListClass* previousModel = nullptr;
    ViewClass view;
    QImage image{200, 200, QImage::Format_RGB32};
    Win2dImageDC dc{&image};
    win2d_PortGuard port{&dc};
};

TEST_F(ProgramRedraw, RedrawRequestsReachTheDispatcher) {
    // The stand-ins draw nothing.
    refresh_Port().RedrawCurrentView();
    refresh_Port().RedrawCurrentView();
    view_Host().Redraw(view, RENDER_WIREFRAME);
    EXPECT_FALSE(LineDrawn());

    program_InstallServices();
    options.passMode = RENDER_GOURAUD;
    refresh_Port().RedrawCurrentView();
    EXPECT_TRUE(LineDrawn());
    // Views redraw with the variant: the wireframe is drawn as mode 16.
    EXPECT_EQ(options.passMode, 16);

    image.fill(Qt::white);
    refresh_Port().RedrawCurrentView();
    EXPECT_TRUE(LineDrawn());

    // Without OpenGL a shaded request draws the wireframe first.
    image.fill(Qt::white);
    view_Host().Redraw(view, RENDER_GOURAUD);
    EXPECT_TRUE(LineDrawn());
    EXPECT_EQ(options.passMode, RENDER_GOURAUD);
    program_RemoveServices();

    image.fill(Qt::white);
    view_Host().Redraw(view, RENDER_WIREFRAME);
    EXPECT_FALSE(LineDrawn());
}

TEST_F(ProgramRedraw, BoxesAndTheEntityServicesDrawingHalf) {
    program_InstallServices();
    // The box pass draws each entity's extents box through the primitives.
    entlist_DrawModel(DRAWMODEL_BOXES);
    EXPECT_NE(image.pixel(20, 99), kWhite);
    EntServices& s = ent_Services();
    EXPECT_FALSE(s.OpenGLDraws());
    s.win2d_SetColor(Color8(0, 0, 255));
    EXPECT_EQ(win2d_GetRecordedColor(), Color8(0, 0, 255));
    globals->DrewSomething = 0;
    s.SetDrewSomething();
    EXPECT_EQ(globals->DrewSomething, 1);
    // The hidden-line modes draw the kernel's picture.
    EXPECT_NE(redraw_HiddenLines(), nullptr);
    program_RemoveServices();
    EXPECT_EQ(redraw_HiddenLines(), nullptr);

    image.fill(Qt::white);
    entlist_DrawModel(DRAWMODEL_BOXES);
    EXPECT_EQ(image.pixel(20, 99), kWhite);
}

}  // namespace
