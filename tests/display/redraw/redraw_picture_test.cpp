// Pictures of the redraw pipeline under xvfb-run with Mesa: a faceted box and
// a faceted sphere (face lists built here) drawn through view_Redraw in
// wireframe, Gouraud, Gouraud with edges, hidden (lines from a fake kernel)
// and analysis modes, read back from the frame. The shaded pictures are
// compared with a reference that the test draws of the same geometry through
// bare OpenGL arrays in the same context, and probed: background, lit faces,
// the selected colour, a transparent sweep's blend, a clip plane removing half
// the box, edges in front of faces, the corner triad and a 2D overlay entity
// at its pixel place.
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/redraw/shaded.h"
#include "modeling/display/redraw/view_drawview.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/win2d/win2d_shapes.h"
#include "tests/display/redraw/redraw_gl_fixture.h"
#include "tests/support/picture_probes.h"

namespace torvex::test {
namespace {

const Color8 kBackground(60, 60, 60);
const Color8 kBoxColor(200, 0, 0);
const Color8 kSphereColor(0, 160, 0);
const Color8 kEdgeColor(255, 255, 0);
const Pt3D kBoxCentre(-1.5, 0, 0);
const Pt3D kSphereCentre(1.8, 0, 0);
constexpr double kSphereRadius = 1.2;
constexpr int kSphereU = 24, kSphereV = 12;

// ---- geometry, as triangles and as face lists ----

std::vector<Quad> SphereQuads() {
    std::vector<Quad> quads;
    for (int i = 0; i < kSphereV; ++i)
        for (int j = 0; j < kSphereU; ++j) {
            Quad q;
            const int ij[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
            for (int k = 0; k < 4; ++k)
                q.corner[k] = SpherePoint(kSphereCentre, kSphereRadius, kSphereU, kSphereV, ij[k][0],
                                          ij[k][1], &q.normal[k]);
            quads.push_back(q);
        }
    return quads;
}

// The reference: the quads as triangle arrays drawn bare, lit, in one colour.
void DrawBare(const std::vector<Quad>& quads, const Color8& color) {
    std::vector<float> v, n;
    for (const Quad& q : quads)
        for (int k : {0, 1, 2, 2, 3, 0}) {
            v.insert(v.end(), {float(q.corner[k].x), float(q.corner[k].y), float(q.corner[k].z)});
            n.insert(n.end(), {float(q.normal[k].x), float(q.normal[k].y), float(q.normal[k].z)});
        }
    DrawLitTrianglesBare(v, n, color);
}

// A solid's drawing: shaded faces, then, in the modes with edges and in
// wireframe, its twelve edges moved towards the eye.
void DrawLikeASolid(TestEntity& e, int) {
    const int16_t mode = render_DrawnMode(gRenderOptions->passMode);
    render_DrawShadedEntity(&e, mode);
    if (mode == RENDER_GOURAUD || mode == RENDER_HIDDEN || mode == RENDER_HIDDEN_DIMMED ||
        e.Type() != ENT_SOLID)
        return;
    gl_EdgeOffset(0, mode);
    win2d_SetColor(kEdgeColor);
    for (const Quad& q : BoxQuads(kBoxCentre)) {
        const Pt3D loop[5] = {q.corner[0], q.corner[1], q.corner[2], q.corner[3], q.corner[0]};
        draw_PolyLine3D(5, loop, nullptr, 2);
    }
    gl_EdgeOffset(1, mode);
}

class HiddenLinesAcrossTheBox : public HiddenLineSource {
  public:
    int calls = 0;
    void DrawHiddenLines(ViewClass&, int16_t, double, bool) override {
        ++calls;
        win2d_SetColor(Color8(0, 255, 0));
        const Pt3D line[2] = {kBoxCentre + Pt3D(-1, 0, 1), kBoxCentre + Pt3D(1, 0, 1)};
        draw_PolyLine3D(2, line, nullptr, 2);
    }
};

class RedrawPictureTest : public RedrawGLFixture {
  protected:
    RedrawPictureTest() : RedrawGLFixture(kBackground) {}

    void SetUp() override {
        RedrawGLFixture::SetUp();
        if (HasFatalFailure())
            return;
        box_ = model_->Add("box", ENT_SOLID);
        box_->Pen().SetColor(kBoxColor);
        FillQuadFaces(box_->FacetList(true), BoxQuads(kBoxCentre));
        box_->draw = DrawLikeASolid;
        sphere_ = model_->Add("sphere", ENT_ASURF);
        sphere_->Pen().SetColor(kSphereColor);
        FillSphereFace(sphere_->FacetList(true), kSphereCentre, kSphereRadius, kSphereU, kSphereV);
        sphere_->draw = DrawLikeASolid;
        model_->options.flipNormals = false;
        model_->options.depthBufferedCurves = true;
        redraw_SetHiddenLines(&hidden_);
    }
    void TearDown() override {
        redraw_SetHiddenLines(nullptr);
        const double off[4] = {0, 0, 0, 0};
        gl_SetClipPlane(0, off, false);
        RedrawGLFixture::TearDown();
    }

    QImage Redraw(int16_t mode) { return RedrawGLFixture::Redraw(mode, Qt::black); }

    TestEntity* box_ = nullptr;
    TestEntity* sphere_ = nullptr;
    HiddenLinesAcrossTheBox hidden_;
};

TEST_F(RedrawPictureTest, GouraudEqualsBareArraysOfTheSameGeometry) {
    const QImage shaded = Redraw(RENDER_GOURAUD);
    const QImage reference = Reference(RENDER_GOURAUD, [] {
        DrawBare(BoxQuads(kBoxCentre), kBoxColor);
        DrawBare(SphereQuads(), kSphereColor);
    });
    EXPECT_LE(PixelsNotNear(shaded, reference, 2), kWidth * kHeight / 500);
    EXPECT_EQ(PixelColor(shaded, {3, 3}), kBackground);
    // The top face and the sphere's pole face the light along the view.
    const Color8 top = PixelColor(shaded, Pixel(kBoxCentre + Pt3D(0.3, 0.3, 1)));
    EXPECT_GT(top.red, 150);
    EXPECT_EQ(top.green, 0);
    EXPECT_TRUE(NearColor(top, PixelColor(reference, Pixel(kBoxCentre + Pt3D(0.3, 0.3, 1))), 2));
    EXPECT_GT(PixelColor(shaded, Pixel(kSphereCentre)).green, 120);
    // Drawing again from the kept arrays gives the same picture.
    EXPECT_EQ(PixelsNotNear(Redraw(RENDER_GOURAUD), shaded, 2), 0);
}

TEST_F(RedrawPictureTest, SelectedSolidDrawsInHalfItsColour) {
    box_->Flags().selected = 1;
    const QImage shaded = Redraw(RENDER_GOURAUD);
    const QImage reference =
        Reference(RENDER_GOURAUD, [] { DrawBare(BoxQuads(kBoxCentre), Color8(100, 0, 0)); });
    const QPoint p = Pixel(kBoxCentre + Pt3D(0.3, -0.4, 1));
    EXPECT_TRUE(NearColor(PixelColor(shaded, p), PixelColor(reference, p), 2));
    EXPECT_LT(PixelColor(shaded, p).red, 110);
}

TEST_F(RedrawPictureTest, TransparentSweepBlendsOverTheBackground) {
    const QPoint p = Pixel(kBoxCentre + Pt3D(0.2, 0.1, 1));
    const Color8 opaque = PixelColor(Redraw(RENDER_GOURAUD), p);
    // Culling leaves the top face alone over the background.
    globals->BackFaceCulling = 1;
    const Color8 opaqueCulled = PixelColor(Redraw(RENDER_GOURAUD), p);
    EXPECT_EQ(opaqueCulled, opaque);
    model_->options.useTransparency = true;
    gl_SetTransparencyPercent(50);
    box_->SetTransparent(1);
    const Color8 blended = PixelColor(Redraw(RENDER_GOURAUD), p);
    const double a = gl_AlphaFromPercent(50) / 255.0;
    auto mix = [&](int over, int under) { return static_cast<int>(std::lround(a * over + (1 - a) * under)); };
    EXPECT_NEAR(blended.red, mix(opaque.red, kBackground.red), 3);
    EXPECT_NEAR(blended.green, mix(opaque.green, kBackground.green), 3);
    EXPECT_NEAR(blended.blue, mix(opaque.blue, kBackground.blue), 3);
}

TEST_F(RedrawPictureTest, ClipPlaneSurfaceRemovesHalfTheBox) {
    TestEntity* plane = model_->Add("clip plane", ENT_SURF, 10);
    plane->clipSwitch = true;
    plane->clipPoint = kBoxCentre;
    plane->clipDirection = Pt3D(1, 0, 0);
    model_->options.useClipPlanes = true;
    glServices_.hasOptions = true;
    glServices_.options.useClipPlanes = true;
    const QImage clipped = Redraw(RENDER_GOURAUD);
    EXPECT_EQ(plane->clipIndex, 0);
    EXPECT_GT(PixelColor(clipped, Pixel(kBoxCentre + Pt3D(-0.5, 0, 1))).red, 150);
    EXPECT_EQ(PixelColor(clipped, Pixel(kBoxCentre + Pt3D(0.5, 0, 1))), kBackground);
    // The sphere lies wholly on the removed side.
    EXPECT_EQ(PixelColor(clipped, Pixel(kSphereCentre)), kBackground);
}

TEST_F(RedrawPictureTest, EdgesDrawInFrontOfTheFacesAlongAKnownEdge) {
    const QImage edged = Redraw(RENDER_GOURAUD_EDGES);
    // The top face's edge at y = -1 (box coordinates) from x = -0.8 to 0.8: in
    // every column the edge's row shows the edge colour, not the face.
    const QPoint left = Pixel(kBoxCentre + Pt3D(-0.8, -1, 1));
    const QPoint right = Pixel(kBoxCentre + Pt3D(0.8, -1, 1));
    int shown = 0;
    for (int x = left.x(); x <= right.x(); ++x) {
        bool edge = false;
        for (int dy = -1; dy <= 1; ++dy)
            edge = edge || PixelColor(edged, {x, left.y() + dy}) == kEdgeColor;
        shown += edge ? 1 : 0;
    }
    EXPECT_EQ(shown, right.x() - left.x() + 1);
    // The face inside stays shaded.
    EXPECT_GT(PixelColor(edged, Pixel(kBoxCentre + Pt3D(0, 0, 1))).red, 150);
}

// Curves over a shaded solid, as the program draws them (curves not
// depth-buffered: drawn again over the shaded picture): a line under the box
// is hidden where the box covers it and shows beside it, a line lying on the
// box's top face shows along all its length, a line above the box shows over
// it.
TEST_F(RedrawPictureTest, CurvesBehindAShadedSolidAreHiddenAndCurvesOnItShow) {
    const Color8 kCurveColor(0, 200, 255);
    model_->options.depthBufferedCurves = false;
    struct Line {
        const char* what;
        Pt3D from, to;
    };
    const Line lines[] = {
        {"under the box", Pt3D(-4, 0.5, -2), Pt3D(4, 0.5, -2)},
        {"on the top face", kBoxCentre + Pt3D(-0.8, -0.5, 1), kBoxCentre + Pt3D(0.8, -0.5, 1)},
        {"above the box", kBoxCentre + Pt3D(-0.5, -2.5, 2), kBoxCentre + Pt3D(-0.5, 2.5, 2)},
    };
    TestEntity* curve = model_->Add("curves", ENT_CIRCLE);
    curve->draw = [&](TestEntity&, int) {
        win2d_SetColor(kCurveColor);
        for (const Line& l : lines) {
            const Pt3D points[2] = {l.from, l.to};
            draw_PolyLine3D(2, points, nullptr, 2);
        }
    };
    const QImage shaded = Redraw(RENDER_GOURAUD);
    // Whether the curve colour shows at the point, within a pixel of it.
    auto curveAt = [&](const Pt3D& world) { return ColorNextTo(shaded, Pixel(world), kCurveColor, 0); };
    struct Probe {
        const char* what;
        Pt3D at;
        bool curve;
    };
    const Probe probes[] = {
        {"the line under the box, inside the box", kBoxCentre + Pt3D(0.3, 0.5, 1), false},
        {"the line under the box, inside the box near its edge", kBoxCentre + Pt3D(-0.7, 0.5, 1), false},
        {"the line under the box, between box and sphere", Pt3D(0.05, 0.5, -2), true},
        {"the line under the box, left of the box", Pt3D(-3.5, 0.5, -2), true},
        {"the line above the box, over the top face", kBoxCentre + Pt3D(-0.5, 0.7, 2), true},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(curveAt(p.at), p.curve) << p.what;
    // The line on the top face, in every column from one end to the other
    // (OpenGL leaves out a line's last pixel).
    const QPoint left = Pixel(lines[1].from), right = Pixel(lines[1].to);
    int shown = 0;
    for (int x = left.x(); x < right.x(); ++x) {
        bool seen = false;
        for (int dy = -1; dy <= 1; ++dy)
            seen = seen || PixelColor(shaded, {x, left.y() + dy}) == kCurveColor;
        shown += seen ? 1 : 0;
    }
    EXPECT_EQ(shown, right.x() - left.x()) << "the line on the top face shows whole";
    // The box around the hidden line stays shaded.
    EXPECT_GT(PixelColor(shaded, Pixel(kBoxCentre + Pt3D(0.3, 0.5, 1))).red, 150);
}

TEST_F(RedrawPictureTest, WireframeHiddenAndAnalysisModes) {
    const QPoint inside = Pixel(kBoxCentre + Pt3D(0.3, 0.4, 1));
    // Wireframe (the variant): the edges without faces.
    const QImage wire = Redraw(RENDER_WIREFRAME);
    EXPECT_EQ(PixelColor(wire, inside), kBackground);
    EXPECT_EQ(PixelColor(wire, Pixel(kBoxCentre + Pt3D(0, -1, 1))), kEdgeColor);
    // Hidden: no shaded faces, the kernel's lines over the frame.
    const QImage hiddenPicture = Redraw(RENDER_HIDDEN);
    EXPECT_EQ(hidden_.calls, 1);
    EXPECT_EQ(PixelColor(hiddenPicture, inside), kBackground);
    EXPECT_EQ(PixelColor(hiddenPicture, Pixel(kBoxCentre + Pt3D(0, 0, 1))), Color8(0, 255, 0));
    // Analysis: the curvature colours computed for the box, opaque at 100 %.
    box_->facetDisplay.analysis.showCurvature = true;
    model_->services.computeColors = [](EntData& e, AnalysisKind kind) {
        FacetAnalysis& a = static_cast<TestEntity&>(e).facetDisplay.analysis;
        if (kind == AnalysisKind::curvature)
            a.curvatureColors.assign(static_cast<size_t>(a.vertexCount) * 3, 0);
        for (size_t i = 2; i < a.curvatureColors.size(); i += 3)
            a.curvatureColors[i] = 255;
    };
    const QImage analysed = Redraw(RENDER_ANALYSIS_COLORS);
    EXPECT_TRUE(NearColor(PixelColor(analysed, inside), Color8(0, 0, 255), 2));
    EXPECT_EQ(PixelColor(analysed, Pixel(kSphereCentre)), kBackground);
    EXPECT_EQ(box_->facetDisplay.analysis.vertexCount, 24);
}

TEST_F(RedrawPictureTest, TriadAtItsCornerAndOverlayEntityAtItsPixel) {
    model_->services.triad = true;
    box_->Flags().shown = 0;
    sphere_->Flags().shown = 0;
    TestEntity* text = model_->Add("text", ENT_TEXT);
    text->fontId = 3;
    const Pt3D at(3, -2.5, 0);
    text->draw = [at](TestEntity&, int) {
        int16_t x = 0, y = 0;
        gCurView->PointToScreen(at, &x, &y);
        win2d_SetColor(Color8(255, 255, 255));
        win2d_FillRect(2, static_cast<int16_t>(x - 2), static_cast<int16_t>(y - 2),
                       static_cast<int16_t>(x + 2), static_cast<int16_t>(y + 2), 0);
    };
    const QImage picture = Redraw(RENDER_GOURAUD);
    // The text is drawn after the frame, over it, where the view puts its point.
    EXPECT_EQ(PixelColor(picture, Pixel(at)), Color8(255, 255, 255));
    EXPECT_EQ(model_->sink.draws.back().name, "text");
    EXPECT_FALSE(model_->sink.draws.back().inFrame);
    // The triad's X arm runs 40 pixels right of (45, 70), its Y arm up.
    auto inked = [&](int x, int y) {
        for (int d = -1; d <= 1; ++d)
            if (PixelColor(picture, {x, y + d}) != kBackground ||
                PixelColor(picture, {x + d, y}) != kBackground)
                return true;
        return false;
    };
    EXPECT_TRUE(inked(65, 70));
    EXPECT_TRUE(inked(45, 50));
    EXPECT_FALSE(inked(65, 50));
}

}  // namespace
}  // namespace torvex::test
