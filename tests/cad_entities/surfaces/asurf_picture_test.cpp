// Pictures of a kernel surface under xvfb-run with Mesa: a B-spline sheet
// drawn by the redraw pipeline through ASurfClass::Draw, shaded with its wire
// over it. Inside, the sheet is lit in its own colour; along its edges the
// wire colour shows. A transparent sheet draws its facets after the wire.
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/asurf_draw.h"
#include "platform/kernel/geometry/geom_fit.h"
#include "tests/display/redraw/redraw_gl_fixture.h"
#include "tests/support/entity_drawing.h"
#include "tests/support/picture_probes.h"

namespace torvex::test {
namespace {

const Color8 kBackground(40, 40, 40);
const Color8 kSheetColor(0, 200, 60);

double Height(double x, double y) {
    return 0.05 * (x * x - y * y);
}

// The display's own drawing, with the order of the shaded facets and the wire noted.
class OrderSpy : public ASurfDrawServices {
  public:
    void DrawShadedFacets(ASurfClass& surface, int mode) override {
        events.push_back("facets");
        ASurfDrawServices::DrawShadedFacets(surface, mode);
    }
    void DrawCurve(CurveClass& curve, int mode) override {
        if (events.empty() || events.back() != "wire")
            events.push_back("wire");
        ASurfDrawServices::DrawCurve(curve, mode);
    }
    std::vector<std::string> events;
};

class SurfacePictures : public RedrawGLFixture {
  protected:
    SurfacePictures() : RedrawGLFixture(kBackground) {}

    void SetUp() override {
        RedrawGLFixture::SetUp();
        if (HasFatalFailure())
            return;
        curve_SetKernel(&acis_CurveKernel());
        acis_RegisterAnalyticCurves();
        acis_RegisterFreeformCurves();
        ent_ = std::make_unique<DrawingLayerServices>(model_->view);
        entScope_ = std::make_unique<EntServicesScope>(ent_.get());
        model_->view.SetEyeAndTarget(Pt3D(20, -30, 40), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        model_->view.SetViewWindow(-4, -3, -100, 4, 3, 100);
        entlist_SetDrawSink(&sink_);
        model_->options.flipNormals = false;
        model_->options.depthBufferedCurves = true;
        auto f = [](double u, double v, tvk::Point3* p) {
            *p = tvk::Point3{u, v, Height(u, v)};
            return true;
        };
        const tvk::OpResult made = tvk::geom::fitSurfaceFunction(f, -2, 2, -2, 2, 1e-4);
        ASSERT_TRUE(made.ok());
        sheet_ = new ASurfClass();
        sheet_->SetSubType(ASURF_FREE);
        sheet_->SetState(0);  // no silhouettes: the picture is the edges' and the facets'
        sheet_->Flags().shown = 1;
        sheet_->Pen().SetColor(kSheetColor);
        ASSERT_EQ(GEI_ReplaceBody(sheet_, KernelObject::OfBody(made.body), true), 1);
        model_->model.Append(sheet_);
        asurf_SetDrawServices(&spy_);
    }

    void TearDown() override {
        asurf_SetDrawServices(nullptr);
        model_.reset();
        entScope_.reset();
        ent_.reset();
        acis_UnregisterFreeformCurves();
        acis_UnregisterAnalyticCurves();
        curve_SetKernel(nullptr);
        RedrawGLFixture::TearDown();
    }

    std::unique_ptr<DrawingLayerServices> ent_;
    std::unique_ptr<EntServicesScope> entScope_;
    DrawEverything sink_;
    OrderSpy spy_;
    ASurfClass* sheet_ = nullptr;
};

TEST_F(SurfacePictures, AShadedSheetIsLitInsideAndShowsItsWireColourAlongTheEdges) {
    const QImage picture = Redraw(RENDER_GOURAUD_EDGES, Qt::black);
    if (std::getenv("SURFACE_PICTURES_DUMP") != nullptr)
        picture.save("/tmp/surface_shaded.png");
    ASSERT_EQ(sheet_->EdgeCurves().size(), 4u);
    ASSERT_TRUE(sheet_->FacetList(false) != nullptr && sheet_->FacetList(false)->GetCount() == 1);
    // Inside: lit, green over red and blue, and not the background.
    const Color8 inside = PixelColor(picture, Pixel(Pt3D(0.3, 0.2, Height(0.3, 0.2))));
    EXPECT_FALSE(NearColor(inside, kBackground, 8));
    EXPECT_GT(inside.green, inside.red + 30);
    EXPECT_GT(inside.green, inside.blue + 20);
    // Along each edge the wire is drawn in the sheet's own colour, unlit.
    const Pt3D middles[4] = {Pt3D(0, -2, Height(0, -2)), Pt3D(0, 2, Height(0, 2)), Pt3D(-2, 0, Height(-2, 0)),
                             Pt3D(2, 0, Height(2, 0))};
    for (const Pt3D& m : middles)
        EXPECT_TRUE(ColorNextTo(picture, Pixel(m), kSheetColor, 12)) << m.x << " " << m.y;
    EXPECT_EQ(PixelColor(picture, {2, 2}), kBackground);
    EXPECT_EQ(spy_.events, (std::vector<std::string>{"facets", "wire"}));
}

TEST_F(SurfacePictures, ATransparentSheetDrawsItsFacetsAfterItsWire) {
    model_->options.useTransparency = true;
    sheet_->SetTransparent(1);
    const QImage picture = Redraw(RENDER_GOURAUD_EDGES, Qt::black);
    EXPECT_EQ(spy_.events, (std::vector<std::string>{"wire", "facets"}));
    // Still drawn: inside the sheet the picture is not the background.
    EXPECT_FALSE(NearColor(PixelColor(picture, Pixel(Pt3D(0.3, 0.2, Height(0.3, 0.2)))), kBackground, 4));
}

}  // namespace
}  // namespace torvex::test
