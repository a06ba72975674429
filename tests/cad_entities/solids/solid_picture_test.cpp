// Pictures of real solids under xvfb-run with Mesa: a block and a cylinder
// built by the kernel, drawn by the redraw pipeline through SolidClass::Draw,
// shaded and as wireframe, and compared with reference pictures drawn in the
// same context by bare OpenGL from the same geometry (the solids' own facets
// for the shaded picture, the body's edges and the cylinder's silhouettes for
// the wireframe).
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/display/redraw/shaded.h"
#include "tests/display/redraw/redraw_gl_fixture.h"
#include "tests/support/entity_drawing.h"
#include "tests/support/picture_probes.h"

namespace torvex::test {
namespace {

const Color8 kBackground(40, 40, 40);
const Color8 kBlockColor(220, 60, 0);
const Color8 kCylinderColor(0, 90, 230);

class SolidPictures : public RedrawGLFixture {
  protected:
    SolidPictures() : RedrawGLFixture(kBackground) {}

    void SetUp() override {
        RedrawGLFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Curves reach the kernel as the program wires them: circular edges are
        // circles, faceted by the kernel.
        curve_SetKernel(&acis_CurveKernel());
        acis_RegisterAnalyticCurves();
        ent_ = std::make_unique<DrawingLayerServices>(model_->view);
        entScope_ = std::make_unique<EntServicesScope>(ent_.get());
        model_->view.SetEyeAndTarget(Pt3D(30, -40, 25), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        model_->view.SetViewWindow(-4, -3, -100, 4, 3, 100);
        entlist_SetDrawSink(&sink_);
        model_->options.flipNormals = false;
        model_->options.depthBufferedCurves = true;
        block_ = new BlockClass(Pt3D(-1.8, 0, -1), 2, 2, 2);
        block_->Pen().SetColor(kBlockColor);
        cylinder_ = new CylinderClass(Pt3D(1.6, 0, -1), 1, 1, 2);
        cylinder_->Pen().SetColor(kCylinderColor);
        for (SolidClass* s : std::initializer_list<SolidClass*>{block_, cylinder_}) {
            s->Flags().shown = 1;
            ASSERT_TRUE(s->Body());
            model_->model.Append(s);
        }
    }

    void TearDown() override {
        model_.reset();
        entScope_.reset();
        ent_.reset();
        acis_UnregisterAnalyticCurves();
        curve_SetKernel(nullptr);
        RedrawGLFixture::TearDown();
    }

    QImage Picture(int16_t mode) { return RedrawGLFixture::Redraw(mode, Qt::black); }
    static int NotBackground(const QImage& a) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += NearColor(PixelColor(a, {x, y}), kBackground, 2) ? 0 : 1;
        return n;
    }

    // The solid's own facets as bare lit triangles in one colour.
    static void DrawFacetsBare(SolidClass& solid, const Color8& color) {
        std::vector<float> v, n;
        const FaceListClass* list = solid.FacetList(false);
        for (int32_t f = 0; f < list->GetCount(); ++f)
            for (int32_t k = 0; k < list->GetFacetCountAt(f); ++k)
                render_AppendFacetTriangles(list->GetFacetsAt(f)[k], list->GetVerticesAt(f),
                                            list->GetVertexCountAt(f), list->GetNormalsAt(f),
                                            list->GetNormalCountAt(f), &v, &n);
        DrawLitTrianglesBare(v, n, color);
    }
    // Polylines bare, unlit, one pixel wide.
    static void DrawLinesBare(const std::vector<std::vector<Pt3D>>& lines, const Color8& color) {
        glDisable(GL_LIGHTING);
        glLineWidth(1.0f);
        glColor4ub(color.red, color.green, color.blue, 255);
        for (const auto& line : lines) {
            glBegin(GL_LINE_STRIP);
            for (const Pt3D& p : line)
                glVertex3d(p.x, p.y, p.z);
            glEnd();
        }
    }

    std::unique_ptr<DrawingLayerServices> ent_;
    std::unique_ptr<EntServicesScope> entScope_;
    DrawEverything sink_;
    BlockClass* block_ = nullptr;
    CylinderClass* cylinder_ = nullptr;
};

// The block's twelve edges, and the cylinder's two circles and two
// silhouette lines for the view, as the reference draws them.
std::vector<std::vector<Pt3D>> BlockEdges(const Pt3D& min, const Pt3D& max) {
    std::vector<std::vector<Pt3D>> lines;
    const double xs[2] = {min.x, max.x}, ys[2] = {min.y, max.y}, zs[2] = {min.z, max.z};
    for (double y : ys)
        for (double z : zs)
            lines.push_back({Pt3D(xs[0], y, z), Pt3D(xs[1], y, z)});
    for (double x : xs)
        for (double z : zs)
            lines.push_back({Pt3D(x, ys[0], z), Pt3D(x, ys[1], z)});
    for (double x : xs)
        for (double y : ys)
            lines.push_back({Pt3D(x, y, zs[0]), Pt3D(x, y, zs[1])});
    return lines;
}

TEST_F(SolidPictures, ShadedSolidsEqualTheirFacetsDrawnBare) {
    const QImage shaded = Picture(RENDER_GOURAUD);
    ASSERT_TRUE(block_->FacetList(false) != nullptr && block_->FacetList(false)->GetCount() == 6);
    ASSERT_TRUE(cylinder_->FacetList(false) != nullptr && cylinder_->FacetList(false)->GetCount() == 3);
    const QImage reference = Reference(RENDER_GOURAUD, [&] {
        DrawFacetsBare(*block_, kBlockColor);
        DrawFacetsBare(*cylinder_, kCylinderColor);
    });
    EXPECT_LE(PixelsNotNear(shaded, reference, 2), kWidth * kHeight / 500);
    EXPECT_GT(NotBackground(shaded), kWidth * kHeight / 10);
    // The top faces are lit in the solids' own colours.
    const Color8 blockTop = PixelColor(shaded, Pixel(Pt3D(-1.8, 0, 1)));
    EXPECT_GT(blockTop.red, 60);
    EXPECT_LT(blockTop.blue, 30);
    const Color8 cylinderSide = PixelColor(shaded, Pixel(Pt3D(1.6, -1, 0)));
    EXPECT_GT(cylinderSide.blue, 100);
    EXPECT_LT(cylinderSide.red, 30);
    EXPECT_EQ(PixelColor(shaded, {2, 2}), kBackground);
}

// A block marked transparent while transparency is in use is drawn in the
// transparent sweep: its faces blend over what lies behind them. With back
// faces culled the top face lies over the background alone, so its pixel is
// the opaque face's colour mixed with the background by the transparency
// alpha.
TEST_F(SolidPictures, TransparentBlockBlendsItsFacesOverTheBackground) {
    const int16_t culling = globals->BackFaceCulling;
    globals->BackFaceCulling = 1;
    const QPoint top = Pixel(Pt3D(-1.8, 0.2, 1));
    const Color8 opaque = PixelColor(Picture(RENDER_GOURAUD), top);
    ASSERT_GT(opaque.red, 60);
    model_->options.useTransparency = true;
    gl_SetTransparencyPercent(50);
    block_->SetTransparent(1);
    const QImage picture = Picture(RENDER_GOURAUD);
    globals->BackFaceCulling = culling;
    const Color8 blended = PixelColor(picture, top);
    const double a = gl_AlphaFromPercent(50) / 255.0;
    auto mix = [&](int over, int under) { return static_cast<int>(std::lround(a * over + (1 - a) * under)); };
    EXPECT_NEAR(blended.red, mix(opaque.red, kBackground.red), 3);
    EXPECT_NEAR(blended.green, mix(opaque.green, kBackground.green), 3);
    EXPECT_NEAR(blended.blue, mix(opaque.blue, kBackground.blue), 3);
    // The cylinder, not transparent, keeps its colour.
    const QPoint side = Pixel(Pt3D(1.6, -1, 0));
    EXPECT_GT(PixelColor(picture, side).blue, 100);
}

TEST_F(SolidPictures, WireframesEqualTheEdgesAndSilhouettesDrawnBare) {
    const QImage wire = Picture(RENDER_WIREFRAME);
    Pt3D min(-2.8, -1, -1), max(-0.8, 1, 1);
    // The cylinder's silhouettes for this view: the generators where the view
    // direction is tangent to the side.
    const Pt3D d = model_->view.Data().reference - model_->view.Data().eye;
    Pt3D side(-d.y, d.x, 0);
    side.Normalize();
    const Pt3D axis(1.6, 0, 0);
    std::vector<std::vector<Pt3D>> cylinderLines;
    for (double z : {-1.0, 1.0}) {
        std::vector<Pt3D> circle;
        for (int i = 0; i <= 96; ++i) {
            const double a = 2 * M_PI * i / 96;
            circle.push_back(Pt3D(1.6 + std::cos(a), std::sin(a), z));
        }
        cylinderLines.push_back(circle);
    }
    for (double s : {-1.0, 1.0}) {
        const Pt3D at = axis + side * s;
        cylinderLines.push_back({Pt3D(at.x, at.y, -1), Pt3D(at.x, at.y, 1)});
    }
    const QImage reference = Reference(RENDER_WIREFRAME, [&] {
        DrawLinesBare(BlockEdges(min, max), kBlockColor);
        DrawLinesBare(cylinderLines, kCylinderColor);
    });
    if (std::getenv("SOLID_PICTURES_DUMP") != nullptr) {
        wire.save("/tmp/solid_wire.png");
        reference.save("/tmp/solid_wire_ref.png");
    }
    const int lit = NotBackground(reference);
    ASSERT_GT(lit, 200);
    // The same lines within a pixel: few pixels differ, and every edge's middle is drawn.
    EXPECT_LE(PixelsNotNear(wire, reference, 2), lit / 4);
    for (const auto& edge : BlockEdges(min, max)) {
        const Pt3D middle = (edge[0] + edge[1]) * 0.5;
        const QPoint p = Pixel(middle);
        EXPECT_TRUE(ColorNextTo(wire, p, kBlockColor, 8)) << middle.x << " " << middle.y << " " << middle.z;
    }
    // Inside the faces nothing is drawn in wireframe.
    EXPECT_EQ(PixelColor(wire, Pixel(Pt3D(-1.8, -1, 0))), kBackground);
    EXPECT_FALSE(cylinder_->SilhouetteCurves().empty());
}

}  // namespace
}  // namespace torvex::test
