// The drawing layer's demonstration picture, drawn through the program's own
// wiring (the view model's views, the drawing primitives, the 2D drawing
// layer's port): a shaded cube in perspective and in parallel projection with
// dashed and wide lines ending in every arrowhead and the point markers, drawn
// through OpenGL; below, the same lines through the 2D path while printing, so
// that device widths become bands and the filled heads are filled. The picture
// is written as gl_demo.png into the test's build folder and probed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/draw/arrowheads.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/draw/draw_services.h"
#include "modeling/display/gl/drawview.h"
#include "modeling/display/gl/gl_geometry.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_services.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/main/program_services.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;

struct DemoGLServices : GLServices {
    bool ColorPrefs(GLColorPrefs* out) const override {
        *out = GLColorPrefs{{250, 250, 255}, {205, 215, 235}, true, false};
        return true;
    }
    bool RenderOptions(GLRenderOptions* out) const override {
        *out = GLRenderOptions{true, false};
        return true;
    }
    void CollectLights() override {
        gl_LightsOff();
        const Pt3D key[2] = {{0, 0, 0}, {-0.4, 0.7, -0.6}};
        GLLight light;
        light.points = key;
        light.pointCount = 2;
        gl_AddLight(light);
        GLLight ambient;
        ambient.kind = 4;
        ambient.intensity = 0.25;
        gl_AddLight(ambient);
    }
};

// Dashes, dash-dot and dots, in model units.
struct DemoPatterns : DrawServices {
    void pattern_Scale(int index, double scale, double out[DRAW_PATTERN_SIZE]) const override {
        const double patterns[3][5] = {{2, 0.5, -0.25, 0, 0}, {4, 0.6, -0.2, 0, -0.2}, {2, 0, -0.2, 0, 0}};
        out[0] = 0;
        if (index < 1 || index > 3)
            return;
        const double* p = patterns[index - 1];
        out[0] = p[0];
        for (int i = 1; i <= static_cast<int>(p[0]); ++i)
            out[i] = p[i] * scale;
    }
};

void DrawScene(bool gl) {
    // The cube: six quads around the origin, two units each way.
    static const DPt3D v[8] = {{-2, -2, -2}, {2, -2, -2}, {2, 2, -2}, {-2, 2, -2},
                               {-2, -2, 2},  {2, -2, 2},  {2, 2, 2},  {-2, 2, 2}};
    static const DPt3D n[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    static const GLFacet faces[6] = {{{0, 3, 2, 1}, {0, 0, 0, 0}}, {{4, 5, 6, 7}, {1, 1, 1, 1}},
                                     {{0, 1, 5, 4}, {2, 2, 2, 2}}, {{1, 2, 6, 5}, {3, 3, 3, 3}},
                                     {{2, 3, 7, 6}, {4, 4, 4, 4}}, {{3, 0, 4, 7}, {5, 5, 5, 5}}};
    if (gl) {
        gl_SetColor(Color8(70, 130, 200));
        gl_DrawFacets(faces, 6, v, 8, n, 2, 3, nullptr, 1);
    }
    // Eleven lines, each ending in one arrowhead style, patterned and wide in turn.
    for (int style = 1; style <= 11; ++style) {
        LineFont pen;
        pen.SetPattern(static_cast<uint8_t>(style % 4));
        pen.SetWeight(style % 2 == 0 ? -0.02f : 0.05f);
        pen.SetArrowEndShow(true);
        pen.SetArrowEndStyle(style);
        pen.SetArrowLength(0.6f);
        pen.SetArrowWidth(0.35f);
        const Color8 color(static_cast<uint8_t>(40 + 18 * style), 40, static_cast<uint8_t>(200 - 15 * style));
        if (gl) {
            gl_SetColor(color);
            gl_SetLineWidth(static_cast<int16_t>(1 + style % 3));
        } else {
            win2d_SetColor(color);
            win2d_SetPenStyle(1, 1, 1);
        }
        const double y = -5.0 + style * 0.85;
        const Pt3D line[3] = {{3, y, 0}, {5, y + 0.2, 0}, {7.5, y, 0}};
        draw_PolyLine3D(3, line, &pen, 2);
    }
    if (gl)
        gl_SetLineWidth(1);
    // The point markers and marks.
    if (gl) {
        gl_SetColor(Color8(0, 0, 0));
        for (int16_t style = 10; style <= 13; ++style)
            gl_PointMarker(style, Pt3D(-6, -3.0 + (style - 10) * 1.5, 0));
    } else {
        win2d_SetColor(Color8(0, 0, 0));
    }
    draw_Marker3D(Pt3D(-7, -3, 0), 1);
    draw_Diamond3D(Pt3D(-7, -1.5, 0), 1);
    draw_Point3D(Pt3D(-7, 0, 0));
    draw_Vector3D(Pt3D(-7.5, 2, 0), Pt3D(1, 0, 0), 3, 1);
}

class ProgramDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        if (QApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "torvex_demo";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        ASSERT_TRUE(state.Ok());
        program_InstallServices();
        // The program draws in colour once its render settings exist.
        render_CreateOptions();
        gl_SetServices(&glServices);
        draw_SetServices(&patterns);
        gl_Startup();
        globals->ModelBoxMin = Pt3D(-8, -6, -3);
        globals->ModelBoxMax = Pt3D(8, 6, 3);
        globals->ModelBoxValid = 1;
        view.SetScreenExtents(0, 0, kWidth, kHeight);
        view.SetEyeAndTarget(Pt3D(24, -34, 22), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        view.SetViewWindow(-9, -6.75, 0, 9, 6.75, 0);
        view.SetPerspectiveDistance((Pt3D(24, -34, 22)).Length());
        view_SetCurrent(&view);
        window = std::make_unique<QWidget>();
        window->resize(kWidth, kHeight);
    }
    void TearDown() override {
        gl_DeleteContext(window.get());
        window.reset();
        view_SetViews(nullptr, nullptr);
        draw_SetServices(nullptr);
        gl_SetServices(nullptr);
        render_DestroyOptions();
        program_RemoveServices();
    }

    QImage FrameOf(bool perspective) {
        view.SetPerspective(perspective ? 1 : 0);
        DrawView* current = draw_CurrentView();
        if (current == nullptr || gl_Frame(1, current, 3) == 0)
            return QImage();
        globals->InGLFrame = 1;
        DrawScene(true);
        gl_Frame(2, current, 3);
        globals->InGLFrame = 0;
        return gl_SurfaceOf(window.get())->Frame();
    }

    AppSettingsScope state;
    DemoGLServices glServices;
    DemoPatterns patterns;
    ViewClass view;
    std::unique_ptr<QWidget> window;
};

int DistinctColors(const QImage& image, const QRect& area) {
    QSet<QRgb> colors;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colors.insert(image.pixel(x, y));
    return colors.size();
}

TEST_F(ProgramDemo, DashedWideLinesArrowheadsMarkersAndAShadedCube) {
    ASSERT_TRUE(SYS_3DLibInit(window.get())) << "no OpenGL context: run under xvfb-run";
    const QImage perspective = FrameOf(true);
    const QImage parallel = FrameOf(false);
    ASSERT_FALSE(perspective.isNull());
    ASSERT_FALSE(parallel.isNull());

    // The 2D path while printing: device widths as bands, filled heads filled.
    auto drawn2D = [&](bool printing) {
        QImage image(kWidth, kHeight, QImage::Format_ARGB32);
        image.fill(Qt::white);
        Win2dImageDC dc(&image);
        win2d_PortGuard port(&dc);
        globals->Printing = printing ? 1 : 0;
        globals->DrawMode = 1;
        DrawScene(false);
        globals->Printing = 0;
        return image;
    };
    const QImage printed = drawn2D(true);
    const QImage onScreen = drawn2D(false);

    QImage demo(2 * kWidth, 2 * kHeight, QImage::Format_RGB32);
    demo.fill(Qt::white);
    {
        QPainter painter(&demo);
        painter.drawImage(0, 0, perspective);
        painter.drawImage(kWidth, 0, parallel);
        painter.drawImage(0, kHeight, printed);
        painter.drawImage(kWidth, kHeight, onScreen);
        painter.setPen(Qt::gray);
        painter.drawRect(0, 0, 2 * kWidth - 1, 2 * kHeight - 1);
        painter.drawLine(kWidth, 0, kWidth, 2 * kHeight);
        painter.drawLine(0, kHeight, 2 * kWidth, kHeight);
    }
    EXPECT_TRUE(demo.save(QStringLiteral(TORVEX_DEMO_DIR "/gl_demo.png")));

    // The cube is shaded: its faces differ, and perspective changes its outline.
    int16_t h = 0, v = 0;
    draw_CurrentView()->WorldToScreen(Pt3D(0, 0, 0), &h, &v);
    const QRect cube(h - 30, v - 30, 60, 60);
    EXPECT_GE(DistinctColors(parallel, cube), 3);
    EXPECT_NE(perspective.copy(cube), parallel.copy(cube));
    // The patterned lines are drawn on both 2D forms; printed, the device
    // widths are bands and so cover more pixels.
    int16_t h0 = 0, v0 = 0, h1 = 0, v1 = 0;
    draw_CurrentView()->WorldToScreen(Pt3D(3, -5.0 + 2 * 0.85, 0), &h0, &v0);
    draw_CurrentView()->WorldToScreen(Pt3D(7.5, -5.0 + 2 * 0.85, 0), &h1, &v1);
    const QRect line =
        QRect(QPoint(std::min(h0, h1), std::min(v0, v1)), QPoint(std::max(h0, h1), std::max(v0, v1)))
            .adjusted(-2, -2, 2, 2);
    auto inked = [&](const QImage& image) {
        int count = 0;
        for (int y = line.top(); y <= line.bottom(); ++y)
            for (int x = line.left(); x <= line.right(); ++x)
                count += (image.pixel(x, y) & 0xffffff) != 0xffffff;
        return count;
    };
    EXPECT_GT(inked(onScreen), 20);
    EXPECT_GT(inked(printed), inked(onScreen));
    EXPECT_GT(DistinctColors(printed, printed.rect()), 8);
}

}  // namespace
