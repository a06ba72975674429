// Lights and the CPU renderer against the OpenGL route, under xvfb-run with
// Mesa: a spot light from the light table lights a disc on a plane drawn
// through the redraw pipeline; and a box and a sphere rendered by the
// scanline renderer cover the same pixels as the OpenGL picture of them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "modeling/cad_entities/layers/layer.h"
#include "modeling/display/cpushade/scanline.h"
#include "modeling/display/gl/drawview.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/display/light/light.h"
#include "modeling/display/light/light_table.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/redraw/shaded.h"
#include "modeling/display/redraw/view_drawview.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_services.h"
#include "tests/display/redraw/redraw_gl_fixture.h"

namespace torvex::test {
namespace {

const Color8 kBackground(60, 60, 60);

// A grid of n x n quadrilaterals over the square of half side h at height z,
// facing up: fine enough for per-vertex lighting to show a spot's disc.
void FillPlane(FaceListClass* list, int n, double h, double z) {
    list->AddFace(1, 0, 0, 0);
    const DPt3D up(0, 0, 1);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const DPt3D v = FacePoint(Pt3D(-h + 2 * h * i / n, -h + 2 * h * j / n, z));
            list->AddVertex(1, &v);
            list->AddNormal(1, &up);
        }
    auto at = [n](int i, int j) { return j * (n + 1) + i; };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            list->AddFacet(1, a, b, c, d, a, b, c, d);
        }
}

// Draws every entity of the model, lights among them.
class PlainSink : public ModelDrawSink {
  public:
    void DrawEntity(EntData& entity, int drawMode) override { entity.Draw(drawMode); }
};

// The entity's box as its two def points, so that the view's depth range
// (taken from the model's extents) holds it as it holds a real solid.
void BoxExtents(TestEntity& e, const Pt3D& lo, const Pt3D& hi) {
    const Pt3D corners[2] = {lo, hi};
    e.AssignPts(corners, 2);
    e.ComputeExtents(17);
}

void DrawShaded(TestEntity& e, int) {
    render_DrawShadedEntity(&e, static_cast<int16_t>(render_DrawnMode(gRenderOptions->passMode)));
}

class LightPictures : public RedrawGLFixture {
  protected:
    LightPictures() : RedrawGLFixture(kBackground) {}

    void SetUp() override {
        savedTable_ = CurrentLayerTable;
        CurrentLayerTable = &table_;
        // Every frame is lit from the light table, as the program wires it.
        glServices_.lights = [] { light_CollectLights(1); };
        RedrawGLFixture::SetUp();
        if (HasFatalFailure())
            return;
        entlist_SetDrawSink(&sink_);
    }
    void TearDown() override {
        RedrawGLFixture::TearDown();
        light_FreeDefaultLights();
        CurrentLayerTable = savedTable_;
    }
    QImage Redraw(int16_t mode) {
        return RedrawGLFixture::Redraw(mode, QColor(kBackground.red, kBackground.green, kBackground.blue));
    }
    static int Brightness(const QImage& image, QPoint p) {
        const QRgb c = image.pixel(p);
        return qRed(c) + qGreen(c) + qBlue(c);
    }

    PlainSink sink_;
    LayerClass table_{1, 0};
    LayerClass* savedTable_ = nullptr;
};

TEST_F(LightPictures, ASpotLightsADiscOnAPlane) {
    TestEntity* plane = model_->Add("plane", ENT_SOLID);
    plane->Pen().SetColor(Color8(255, 255, 255));
    FillPlane(plane->FacetList(true), 60, 4, 0);
    BoxExtents(*plane, Pt3D(-4, -4, 0), Pt3D(4, 4, 0));
    plane->draw = DrawShaded;
    auto* spot = new LightClass(LIGHT_SPOT, Pt3D(0, 0, 10), Pt3D(0, 0, -1), 1.0);
    spot->Data().coneAngle = 20;  // a disc of radius 10 tan 10 deg = 1.76 on the plane
    model_->model.Append(spot);
    const QImage picture = Redraw(RENDER_GOURAUD);
    const int inside = Brightness(picture, Pixel(Pt3D(0.3, 0.2, 0)));
    const int rim = Brightness(picture, Pixel(Pt3D(1.2, 0, 0)));
    const int outside = Brightness(picture, Pixel(Pt3D(3, 2, 0)));
    const int farOut = Brightness(picture, Pixel(Pt3D(-2.5, -2.5, 0)));
    EXPECT_GT(inside, outside + 200);
    EXPECT_GT(rim, outside + 100);
    // Outside the cone only the ambient light is left, the same everywhere.
    EXPECT_NEAR(outside, farOut, 6);
}

TEST_F(LightPictures, TheScanlineRendererCoversWhatOpenGLCovers) {
    TestEntity* box = model_->Add("box", ENT_SOLID);
    box->Pen().SetColor(Color8(200, 0, 0));
    FillQuadFaces(box->FacetList(true), BoxQuads(Pt3D(-1.5, 0, 0)));
    BoxExtents(*box, Pt3D(-2.5, -1, -1), Pt3D(-0.5, 1, 1));
    box->draw = DrawShaded;
    TestEntity* sphere = model_->Add("sphere", ENT_ASURF);
    sphere->Pen().SetColor(Color8(0, 160, 0));
    FillSphereFace(sphere->FacetList(true), Pt3D(1.8, 0, 0), 1.2, 24, 12);
    BoxExtents(*sphere, Pt3D(0.6, -1.2, -1.2), Pt3D(3, 1.2, 1.2));
    sphere->draw = DrawShaded;
    model_->model.Append(new LightClass(LIGHT_DISTANT, Pt3D(0, 0, 10), Pt3D(0.2, 0.3, -1), 1.0));
    // A turned view, so that three faces of the box show.
    model_->view.SetEyeAndTarget(Pt3D(20, -30, 40), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    model_->view.SetViewWindow(-4, -3, -100, 4, 3, 100);
    const QImage gl = Redraw(RENDER_GOURAUD);

    image_.fill(QColor(kBackground.red, kBackground.green, kBackground.blue));
    const bool glWasOn = globals->OpenGLAvailable != 0;
    render_SoftwareRender(RENDER_PHONG);
    const QImage cpu = image_.copy();
    ASSERT_TRUE(glWasOn);

    const QRgb background = qRgb(kBackground.red, kBackground.green, kBackground.blue);
    int agree = 0, covered = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool a = (gl.pixel(x, y) & 0xffffff) != (background & 0xffffff);
            const bool b = (cpu.pixel(x, y) & 0xffffff) != (background & 0xffffff);
            agree += a == b ? 1 : 0;
            covered += a ? 1 : 0;
        }
    EXPECT_GT(covered, kWidth * kHeight / 10);
    EXPECT_GE(agree, kWidth * kHeight * 99 / 100);
    // Each body keeps its own colour in the CPU picture.
    const QRgb boxPixel = cpu.pixel(Pixel(Pt3D(-1.5, 0, 1)));
    const QRgb spherePixel = cpu.pixel(Pixel(Pt3D(1.8, 0, 1.2)));
    EXPECT_GT(qRed(boxPixel), qGreen(boxPixel));
    EXPECT_GT(qGreen(spherePixel), qRed(spherePixel));
}

}  // namespace
}  // namespace torvex::test
