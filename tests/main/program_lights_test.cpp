// The program's wiring of the lights: native documents keep light entities,
// and every OpenGL frame lights the view from the light table (an empty model
// gets the default ambient and head lights) instead of the layer's own single
// head light; without OpenGL a shaded view is drawn by the scanline renderer.
#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/display/gl/gl_services.h"
#include "modeling/display/light/light.h"
#include "modeling/display/light/light_table.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/main/program_services.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "tests/files/doc_test_support.h"

namespace torvex::test {
namespace {

class ProgramLights : public DocFixture {
  protected:
    void SetUp() override {
        DocFixture::SetUp();
        ASSERT_TRUE(state_.Ok());
        program_InstallServices();
        DocServices scripted = DOC_Services();
        scripted.errorBox = [this](const std::string& text) { messages.push_back(text); };
        scripted.messageBox = [this](const std::string& text, const std::string&) {
            messages.push_back(text);
        };
        DOC_SetServices(scripted);
    }
    void TearDown() override {
        program_RemoveServices();
        DocFixture::TearDown();
    }

    AppSettingsScope state_;
};

TEST_F(ProgramLights, DocumentsKeepLightsAndFramesUseTheLightTable) {
    for (short type : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
        SCOPED_TRACE(type);
        document->model->Clear(1);
        auto* spot = new LightClass(LIGHT_SPOT, Pt3D(1, 2, 3), Pt3D(0, 1, 0), 0.4);
        spot->Flags().layer = document->layers->GetCurrentIndex();
        spot->Data().coneAngle = 20;
        ASSERT_TRUE(document->model->Append(spot));
        ASSERT_EQ(DOC_SaveNative(Spec("lights.tx"), type, DOC_SAVE), 1)
            << (messages.empty() ? "" : messages[0]);
        document->model->Clear(1);
        ASSERT_EQ(DOC_ImportNative(Spec("lights.tx"), type, DOC_READ_OPEN), 1)
            << (messages.empty() ? "" : messages[0]);
        auto* read = dynamic_cast<LightClass*>(document->model->HeadEntity());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Kind(), LIGHT_SPOT);
        EXPECT_EQ(read->Data().coneAngle, 20);
        EXPECT_EQ(read->Data().intensity, 0.4);
    }

    gLightTable.count = 0;
    document->model->Clear(1);
    EntListClass* saved = ModelList;
    ModelList = document->model.get();
    gl_Services().CollectLights();
    ModelList = saved;
    ASSERT_EQ(gLightTable.count, 2);
    EXPECT_EQ(gLightTable.lights[0]->Kind(), LIGHT_AMBIENT);
    EXPECT_EQ(gLightTable.lights[1]->Kind(), LIGHT_DISTANT);
}

TEST_F(ProgramLights, ShadedViewsWithoutOpenGLAreRenderedOnTheCpu) {
    RenderOptions options;
    RenderOptions* savedOptions = gRenderOptions;
    gRenderOptions = &options;
    EntListClass* saved = ModelList;
    ModelList = document->model.get();
    const Pt3D corners[4] = {{20, 20, 0}, {80, 20, 0}, {80, 80, 0}, {20, 80, 0}};
    auto* square = new MeshClass(corners, 4, Pt3D(0, 0, 1));
    square->Flags().layer = document->layers->GetCurrentIndex();
    square->SetColor(Color8(255, 0, 0));
    document->model->Append(square);
    ViewClass view;
    ASSERT_TRUE(view.SetStandardView(3, 0));
    view.SetScreenExtents(0, 0, 100, 100);
    view.SetViewWindow(0, 0, 0, 100, 100, 0);
    view_SetCurrent(&view);
    QImage image(101, 101, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        Win2dImageDC dc(&image);
        win2d_PortGuard port(&dc);
        view_Host().Redraw(view, RENDER_GOURAUD);
    }
    const QRgb inside = image.pixel(50, 50);
    EXPECT_GT(qRed(inside), 100);
    EXPECT_LT(qGreen(inside), qRed(inside));
    view_SetViews(nullptr, nullptr);
    ModelList = saved;
    gRenderOptions = savedOptions;
}

}  // namespace
}  // namespace torvex::test
