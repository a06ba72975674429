// The OpenGL layer under Mesa: frames read back and probed pixel by pixel.
// Pixels must land where the view's world-to-screen puts them, in parallel
// and in perspective; backgrounds, clip planes, sub-rectangles, lit facets,
// marker bitmaps, stipple and the overlay composite behave as specified, and
// patterned pens show their dashes at the pattern's scaled lengths.
#include <GL/gl.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <QPainter>

#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/draw/draw_services.h"
#include "modeling/display/gl/gl_geometry.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "tests/display/fixed_view.h"
#include "tests/display/gl_fixture.h"
#include "tests/display/sphere_mesh.h"

namespace torvex::test {
namespace {

constexpr QRgb kWhite = 0xffffff;
constexpr QRgb kBlack = 0x000000;

class GLFrameTest : public GLFixture {};

TEST_F(GLFrameTest, ParallelPolylineHitsTheViewsPixels) {
    // A horizontal and a vertical polyline of many points: every pixel between
    // their ends is lit on the row (column) the view's world-to-screen gives,
    // and nothing beside it.
    FixedView view = FixedView::Plan(0, 0, 32, 32, 64, 64);
    std::vector<Pt3D> across, down;
    for (double t = 3.1; t < 29; t += 0.37) {
        across.emplace_back(t, 9.1, 0.0);
        down.emplace_back(20.1, t, 0.0);
    }
    const QImage frame = Frame(view, 1, [&] {
        gl_SetColor(Color8(255, 255, 255));
        gl_PolyLine(across.data(), static_cast<int>(across.size()));
        gl_PolyLine(down.data(), static_cast<int>(down.size()));
    });
    ASSERT_FALSE(frame.isNull());
    ASSERT_EQ(frame.size(), QSize(64, 64));
    int16_t h0, h1, row, column, v0, v1;
    view.WorldToScreen(across.front(), &h0, &row);
    view.WorldToScreen(across.back(), &h1, &row);
    for (int h = h0 + 1; h < h1; ++h) {
        if (h == 40)
            continue;  // where the vertical line crosses
        EXPECT_EQ(Rgb(frame, h, row), kWhite) << h;
        EXPECT_EQ(Rgb(frame, h, row - 1), kBlack) << h;
        EXPECT_EQ(Rgb(frame, h, row + 1), kBlack) << h;
    }
    view.WorldToScreen(down.front(), &column, &v0);
    view.WorldToScreen(down.back(), &column, &v1);
    ASSERT_EQ(column, 40);
    for (int v = v1 + 1; v < v0; ++v) {
        EXPECT_EQ(Rgb(frame, column, v), kWhite) << v;
        if (v != row) {
            EXPECT_EQ(Rgb(frame, column - 1, v), kBlack) << v;
            EXPECT_EQ(Rgb(frame, column + 1, v), kBlack) << v;
        }
    }
    EXPECT_EQ(Rgb(frame, 60, 3), kBlack);
    EXPECT_EQ(services_.activations, 1);
}

TEST_F(GLFrameTest, PerspectivePixelsAgreeWithWorldToScreen) {
    // An off-centre, perspective camera: what OpenGL draws must be where
    // picking looks for it.
    FixedView view = FixedView::LookAt({40, -70, 55}, {3, 2, -1}, {0, 0, 1}, 20, 64, 64, true);
    std::vector<Pt3D> points;
    for (int i = -3; i <= 3; ++i)
        for (int j = -3; j <= 3; ++j)
            points.emplace_back(5.3 * i + 0.17, 4.9 * j - 0.23, 0.61 * i * j);
    const QImage frame = Frame(view, 1, [&] {
        gl_SetColor(Color8(255, 255, 255));
        for (const Pt3D& p : points)
            gl_Point(1, p);
    });
    ASSERT_FALSE(frame.isNull());
    int inside = 0;
    for (const Pt3D& p : points) {
        int16_t h = 0, v = 0;
        view.WorldToScreen(p, &h, &v);
        if (h < 0 || h >= 64 || v < 0 || v >= 64)
            continue;
        ++inside;
        EXPECT_EQ(Rgb(frame, h, v), kWhite) << p.x << ", " << p.y << ", " << p.z << " at " << h << ", " << v;
    }
    EXPECT_GT(inside, 30);
}

TEST_F(GLFrameTest, SolidAndGradientBackgrounds) {
    FixedView view = FixedView::Plan(0, 0, 32, 32, 64, 64);
    services_.prefs.background = Color8(10, 20, 30);
    QImage frame = Frame(view, 1, [] {});
    EXPECT_EQ(Rgb(frame, 0, 0), 0x0a141eu);
    EXPECT_EQ(Rgb(frame, 63, 63), 0x0a141eu);

    services_.prefs.background = Color8(255, 0, 0);
    services_.prefs.background2 = Color8(0, 0, 255);
    services_.prefs.gradient = true;
    frame = Frame(view, 1, [] {});
    const QColor top(frame.pixel(32, 0)), middle(frame.pixel(32, 32)), bottom(frame.pixel(32, 63));
    EXPECT_GT(top.red(), 245);
    EXPECT_LT(top.blue(), 10);
    EXPECT_GT(bottom.blue(), 245);
    EXPECT_LT(bottom.red(), 10);
    EXPECT_NEAR(middle.red(), 128, 6);
    EXPECT_NEAR(middle.blue(), 128, 6);

    // No colour preferences: white. A drawing view's own frame clears nothing.
    services_.hasPrefs = false;
    frame = Frame(view, 1, [] {});
    EXPECT_EQ(Rgb(frame, 5, 5), kWhite);
    services_.hasPrefs = true;
    services_.prefs.gradient = false;
    services_.prefs.background = Color8(0, 0, 0);
    view.SetDrawingView(true);
    frame = Frame(view, 1, [] {});
    EXPECT_EQ(Rgb(frame, 5, 5), kWhite);
}

TEST_F(GLFrameTest, ClipPlanesActFromTheNextFrameAndOnlyWhenEnabled) {
    FixedView view = FixedView::Plan(0, 0, 32, 32, 64, 64);
    const Pt3D line[2] = {{1.1, 16.1, 0}, {30.9, 16.1, 0}};
    auto draw = [&] {
        gl_SetColor(Color8(255, 255, 255));
        gl_PolyLine(line, 2);
    };
    int16_t hLeft = 0, hRight = 0, v = 0;
    view.WorldToScreen({8, 16.1, 0}, &hLeft, &v);
    view.WorldToScreen({24, 16.1, 0}, &hRight, &v);

    services_.hasOptions = true;
    services_.options.useClipPlanes = true;
    const double keepRight[4] = {1, 0, 0, -16};  // x − 16 ≥ 0 stays
    QImage frame = Frame(view, 1, [&] {
        gl_SetClipPlane(0, keepRight, true);
        draw();
    });
    EXPECT_EQ(Rgb(frame, hLeft, v), kWhite) << "stored, not yet enabled";
    EXPECT_TRUE(gl_ClipPlaneInUse(0, nullptr));

    frame = Frame(view, 1, draw);
    EXPECT_EQ(Rgb(frame, hLeft, v), kBlack);
    EXPECT_EQ(Rgb(frame, hRight, v), kWhite);

    services_.options.useClipPlanes = false;
    frame = Frame(view, 1, draw);
    EXPECT_EQ(Rgb(frame, hLeft, v), kWhite);

    // Plane 6 does not exist; clearing empties every plane.
    gl_SetClipPlane(6, keepRight, true);
    EXPECT_FALSE(gl_ClipPlaneInUse(6, nullptr));
    gl_SetClipPlane(2, keepRight, false);
    EXPECT_FALSE(gl_ClipPlaneInUse(0, nullptr));
    services_.options.useClipPlanes = true;
    frame = Frame(view, 1, draw);
    EXPECT_EQ(Rgb(frame, hLeft, v), kWhite);
}

TEST_F(GLFrameTest, SubRectanglesAreClamped) {
    FixedView view = FixedView::Plan(0, 0, 32, 32, 64, 64);
    const Pt3D quad[4] = {{0, 0, 0}, {32, 0, 0}, {32, 32, 0}, {0, 32, 0}};
    auto fill = [&] {
        gl_SetColor(Color8(255, 0, 0));
        gl_LightingByMode(1);
        gl_Quad(quad[0], quad[1], quad[2], quad[3], nullptr);
    };
    // Hanging over the right and bottom edges: cut at 63, the projection
    // narrowed by the same fractions.
    gl_SetSubRect(32, 32, 80, 80);
    QImage frame = Frame(view, 1, fill);
    EXPECT_EQ(Rgb(frame, 40, 40), 0xff0000u);
    EXPECT_EQ(Rgb(frame, 33, 33), 0xff0000u);
    EXPECT_EQ(Rgb(frame, 20, 40), kBlack);
    EXPECT_EQ(Rgb(frame, 40, 20), kBlack);
    double l, r, b, t;
    gl_GetBackgroundFractions(&l, &r, &b, &t);
    EXPECT_DOUBLE_EQ(l, 0.0);
    EXPECT_DOUBLE_EQ(r, 1.0 - 17.0 / 48.0);
    EXPECT_DOUBLE_EQ(b, 17.0 / 48.0);
    EXPECT_DOUBLE_EQ(t, 1.0);

    // Wholly right of the client, or of zero width: a 1 × 1 viewport.
    for (int16_t left : {int16_t(70), int16_t(20)}) {
        gl_SetSubRect(left, 10, left == 20 ? 20 : 90, 30);
        frame = Frame(view, 1, fill);
        int red = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                red += Rgb(frame, x, y) == 0xff0000u;
        EXPECT_LE(red, 1) << left;
    }
}

TEST_F(GLFrameTest, LitFacetsFollowTheirNormals) {
    FixedView view = FixedView::Plan(0, 0, 32, 32, 64, 64);
    services_.lights = [] {
        gl_LightsOff();
        const Pt3D dir[2] = {{0, 0, 0}, {0, 0, -1}};  // shining straight down
        GLLight light;
        light.kind = 0;
        light.points = dir;
        light.pointCount = 2;
        gl_AddLight(light);
    };
    // Three squares: facing the light, tilted 60°, and with zero corner normals.
    const DPt3D vertices[12] = {{2, 2, 0},   {10, 2, 0},  {10, 10, 0}, {2, 10, 0}, {12, 2, 0},  {20, 2, 0},
                                {20, 10, 0}, {12, 10, 0}, {22, 2, 0},  {30, 2, 0}, {30, 10, 0}, {22, 10, 0}};
    const float c = std::cos(M_PI / 3), s = std::sin(M_PI / 3);
    DPt3D normals[3] = {{0, 0, 1}, {s, 0, c}, {0, 0, 0}};
    const GLFacet facets[3] = {
        {{0, 1, 2, 3}, {0, 0, 0, 0}}, {{4, 5, 6, 7}, {1, 1, 1, 1}}, {{8, 9, 10, -1}, {2, 2, 2, 2}}};
    const QImage frame = Frame(view, 3, [&] {
        gl_SetColor(Color8(200, 200, 200));
        EXPECT_EQ(gl_DrawFacets(facets, 3, vertices, 12, normals, 2, 3, nullptr, 0), 1);
    });
    const QColor facing(frame.pixel(12, 52)), tilted(frame.pixel(32, 52)), repaired(frame.pixel(56, 58));
    EXPECT_GT(facing.red(), 150);
    EXPECT_LT(tilted.red(), facing.red() * 0.6 + 3);
    EXPECT_GT(tilted.red(), facing.red() * 0.4 - 3);
    EXPECT_EQ(repaired.red(), facing.red()) << "a zero normal takes its facet's";
    EXPECT_EQ(repaired.green(), facing.green());
    EXPECT_EQ(normals[2].x, 0.0f);
    EXPECT_EQ(normals[2].z, 0.0f) << "the caller's normals are left as they were";
}

TEST_F(GLFrameTest, MarkerBitmapsAreExact) {
    FixedView view = FixedView::Plan(0, 0, 32, 32, 64, 64);
    struct Marker {
        int16_t style;
        std::vector<uint8_t> rows;  // bottom to top
        int xorig, yorig;
    };
    const Marker markers[] = {{10, {0x10, 0x10, 0x7C, 0x10, 0x10}, 3, 2},
                              {11, {0x44, 0x28, 0x10, 0x28, 0x44}, 3, 2},
                              {12, {0x3C, 0x66, 0x42, 0x42, 0x66, 0x3C}, 3, 3},
                              {13, {0xFE, 0x82, 0x82, 0x82, 0x82, 0x82, 0xFE}, 3, 3}};
    for (const Marker& m : markers) {
        SCOPED_TRACE(m.style);
        const Pt3D at(16.1, 16.1, 0);
        const QImage frame = Frame(view, 1, [&] {
            gl_SetColor(Color8(255, 255, 255));
            gl_PointMarker(m.style, at);
        });
        int16_t h = 0, v = 0;
        view.WorldToScreen(at, &h, &v);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int col = x - (h - m.xorig);
                const int row = (v - y) + m.yorig;  // rows counted upward from the bitmap's bottom
                bool bit = false;
                if (col >= 0 && col < 8 && row >= 0 && row < static_cast<int>(m.rows.size()))
                    bit = (m.rows[row] >> (7 - col)) & 1;
                ASSERT_EQ(Rgb(frame, x, y), bit ? kWhite : kBlack) << x << ", " << y;
            }
    }
    // An unknown style draws nothing.
    const QImage frame = Frame(view, 1, [&] { gl_PointMarker(14, Pt3D(16, 16, 0)); });
    EXPECT_EQ(frame.convertToFormat(QImage::Format_RGB32).pixel(32, 32) & 0xffffff, kBlack);
}

TEST_F(GLFrameTest, StippledLineAlternatesFourPixels) {
    FixedView view = FixedView::Plan(0, 0, 32, 32, 64, 64);
    const Pt3D line[2] = {{0.1, 16.1, 0}, {31.9, 16.1, 0}};
    const QImage frame = Frame(view, 1, [&] {
        gl_SetColor(Color8(255, 255, 255));
        EXPECT_EQ(gl_LineStipple(1), 1);
        gl_PolyLine(line, 2);
        gl_LineStipple(0);
    });
    int16_t h = 0, v = 0;
    view.WorldToScreen(line[0], &h, &v);
    std::vector<int> runs;
    QRgb last = Rgb(frame, 1, v);
    int run = 0;
    for (int x = 1; x < 62; ++x) {
        const QRgb p = Rgb(frame, x, v);
        if (p == last) {
            ++run;
            continue;
        }
        runs.push_back(run);
        run = 1;
        last = p;
    }
    ASSERT_GT(runs.size(), 10u);
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_EQ(runs[i], 4) << i;
}

TEST_F(GLFrameTest, TriangleArraysDrawWhatImmediateModeDraws) {
    // A finely faceted sphere, most of its triangles smaller than a pixel: the
    // triangles left out before drawing are exactly those that show nothing.
    FixedView view = FixedView::LookAt({0, -10, 4}, {0, 0, 0}, {0, 0, 1}, 1.3, 64, 64, true);
    const TriangleArrays sphere = SphereTriangles(90, 60, 0, 0, 0, 1);
    const std::vector<float>& v = sphere.vertices;
    const std::vector<float>& n = sphere.normals;
    const int count = static_cast<int>(v.size() / 3);
    for (int16_t cull : {int16_t(0), int16_t(1)}) {
        SCOPED_TRACE(cull);
        const QImage arrays = Frame(view, 3, [&] {
            gl_SetColor(Color8(180, 120, 60));
            gl_DrawTriangleArrays(count, v.data(), n.data(), nullptr, cull);
        });
        const QImage immediate = Frame(view, 3, [&] {
            gl_SetColor(Color8(180, 120, 60));
            gl_DrawTriangleArrays(0, nullptr, nullptr, nullptr, cull);  // the same state
            glDepthFunc(GL_LESS);
            glEnable(GL_DEPTH_TEST);
            glEnable(GL_LIGHTING);
            glEnable(GL_COLOR_MATERIAL);
            if (cull) {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
                glFrontFace(GL_CCW);
            } else {
                glDisable(GL_CULL_FACE);
            }
            glBegin(GL_TRIANGLES);
            for (int k = 0; k < count; ++k) {
                glNormal3fv(&n[k * 3]);
                glVertex3fv(&v[k * 3]);
            }
            glEnd();
        });
        int lit = 0, differ = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                lit += Rgb(immediate, x, y) != kBlack;
                differ += Rgb(immediate, x, y) != Rgb(arrays, x, y);
            }
        EXPECT_GT(lit, 500);
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(GLFrameTest, TriangleArraysKeepSliversTheRasterizerSnapsOntoAPixelCentre) {
    // Slivers narrower than a pixel whose left edge lies just right of a pixel
    // centre. The rasterizer snaps vertices to its sub-pixel grid (1/256 px
    // under Mesa), which puts an edge less than half a step away on the centre
    // and lights it; the test that leaves triangles out must keep those. A
    // sliver well clear of the centre lights nothing and is left out.
    // The view puts world x at window x = 2x + 0.5 (and y alike).
    FixedView view = FixedView::Plan(0, 0, 32, 32, 64, 64);
    auto world = [](double window) { return static_cast<float>((window - 0.5) / 2); };
    struct Sliver {
        double offset;  // of the left edge from the pixel centre, in pixels
        bool lights;    // whether the rasterizer lights the centre column
    };
    const Sliver slivers[] = {{0.0005, true}, {0.0012, true}, {0.0017, true}, {0.05, false}};
    std::vector<float> v, n;
    for (size_t k = 0; k < std::size(slivers); ++k) {
        const double left = 10.5 + 8.0 * k + slivers[k].offset, right = 10.5 + 8.0 * k + 0.9;
        const double corners[3][2] = {{left, 8.0}, {right, 20.0}, {left, 40.0}};  // counter-clockwise
        for (const auto& c : corners) {
            v.insert(v.end(), {world(c[0]), world(c[1]), 0.0f});
            n.insert(n.end(), {0.0f, 0.0f, 1.0f});
        }
    }
    const int count = static_cast<int>(v.size() / 3);
    std::vector<int> kept;
    const QImage arrays = Frame(view, 3, [&] {
        gl_SetColor(Color8(255, 255, 255));
        gl_TrianglesThatMayShow(count, v.data(), 1, kept);
        gl_DrawTriangleArrays(count, v.data(), n.data(), nullptr, 1);
    });
    const QImage immediate = Frame(view, 1, [&] {
        glDisable(GL_LIGHTING);
        glColor3ub(255, 255, 255);
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < count; ++i)
            glVertex3fv(&v[i * 3]);
        glEnd();
    });
    EXPECT_EQ(kept, (std::vector<int>{0, 1, 2}));
    for (size_t k = 0; k < std::size(slivers); ++k) {
        SCOPED_TRACE(slivers[k].offset);
        const int column = 10 + 8 * static_cast<int>(k);
        int lit = 0, litByArrays = 0;
        for (int y = 0; y < 64; ++y) {
            lit += Rgb(immediate, column, y) != kBlack;
            litByArrays += Rgb(arrays, column, y) != kBlack;
        }
        EXPECT_EQ(lit > 0, slivers[k].lights) << lit;
        EXPECT_EQ(litByArrays > 0, slivers[k].lights) << litByArrays;
    }
}

TEST_F(GLFrameTest, MergedPolylineStaysWithinAPixel) {
    // A curve sampled far below the pixel size: the strip keeps one point per
    // pixel, and what it lights stays next to what the full strip lights.
    FixedView view = FixedView::Plan(0, 0, 32, 32, 64, 64);
    std::vector<Pt3D> curve;
    for (int i = 0; i <= 2000; ++i) {
        const double t = i / 2000.0 * 2 * M_PI;
        curve.emplace_back(16 + 12 * std::cos(t), 16 + 9 * std::sin(3 * t), 0);
    }
    const QImage merged = Frame(view, 1, [&] {
        gl_SetColor(Color8(255, 255, 255));
        gl_PolyLine(curve.data(), static_cast<int>(curve.size()));
    });
    const QImage full = Frame(view, 1, [&] {
        glColor3ub(255, 255, 255);
        glBegin(GL_LINE_STRIP);
        for (const Pt3D& p : curve)
            glVertex3d(p.x, p.y, p.z);
        glEnd();
    });
    auto near = [](const QImage& img, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < 64 && py < 64 && Rgb(img, px, py) != kBlack)
                    return true;
            }
        return false;
    };
    int lit = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            if (Rgb(full, x, y) != kBlack) {
                ++lit;
                EXPECT_TRUE(near(merged, x, y)) << x << ", " << y;
            }
            if (Rgb(merged, x, y) != kBlack) {
                EXPECT_TRUE(near(full, x, y)) << x << ", " << y;
            }
        }
    EXPECT_GT(lit, 100);
}

TEST_F(GLFrameTest, OpenGLOffMakesEveryCallInert) {
    FixedView view = FixedView::Plan(0, 0, 32, 32, 64, 64);
    const QImage before = Frame(view, 1, [] {});
    globals->OpenGLAvailable = 0;
    EXPECT_EQ(gl_Frame(1, &view, 1), 0);
    EXPECT_EQ(gl_SetColor(Color8(255, 255, 255)), 0);
    EXPECT_EQ(gl_LineStipple(1), 0);
    EXPECT_EQ(gl_LightingByMode(3), 0);
    EXPECT_EQ(gl_SetLineWidth(3), 0);
    const Pt3D line[2] = {{1, 1, 0}, {30, 30, 0}};
    EXPECT_EQ(gl_PolyLine(line, 2), 0);
    EXPECT_EQ(gl_Point(9, line[0]), 0);
    EXPECT_EQ(gl_Translate(line[1], 1), 0);
    const DPt3D vertices[3] = {{1, 1, 0}, {30, 1, 0}, {30, 30, 0}};
    const DPt3D normals[1] = {{0, 0, 1}};
    const GLFacet facet = {{0, 1, 2, -1}, {0, 0, 0, 0}};
    EXPECT_EQ(gl_DrawFacets(&facet, 1, vertices, 3, normals, 2, 3, nullptr, 0), 0);
    EXPECT_EQ(gl_MaxLights(), 0);
    // Nothing reached the frame buffer: reading it again gives the same picture.
    globals->OpenGLAvailable = 1;
    GLSurface* surface = gl_SurfaceOf(window_.get());
    ASSERT_TRUE(surface->MakeCurrent());
    surface->FinishFrame();
    EXPECT_EQ(surface->Frame(), before);
    EXPECT_EQ(gl_SetLineWidth(1), 3) << "the width was remembered while inert";
}

TEST_F(GLFrameTest, RefusedFrames) {
    FixedView view = FixedView::Plan(0, 0, 32, 32, 64, 64);
    services_.startingUp = true;
    EXPECT_EQ(gl_Frame(1, &view, 1), 0);
    services_.startingUp = false;
    window_->setEnabled(false);
    EXPECT_EQ(gl_Frame(1, &view, 1), 0);
    window_->setEnabled(true);
    EXPECT_EQ(gl_Frame(1, nullptr, 1), 0);
    EXPECT_EQ(gl_Frame(7, &view, 1), 1);
    EXPECT_EQ(gl_Frame(1, &view, 1), 1);
    gl_Frame(2, &view, 1);
}

TEST_F(GLFrameTest, XorOverlayInvertsAndRestores) {
    FixedView view = FixedView::Plan(0, 0, 32, 32, 64, 64);
    services_.prefs.background = Color8(30, 90, 150);
    const Pt3D line[2] = {{2.1, 2.1, 0}, {30.1, 29.1, 0}};
    const QImage frame = Frame(view, 1, [&] {
        gl_SetColor(Color8(250, 200, 10));
        gl_PolyLine(line, 2);
    });
    GLSurface* surface = gl_SurfaceOf(window_.get());
    window_->show();
    auto band = [&] {
        QPainter painter(&surface->Overlay());
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.setPen(Qt::white);
        painter.drawRect(10, 12, 30, 25);
        painter.end();
        surface->update();
    };
    band();
    const QImage inverted = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(inverted.size(), frame.size());
    int changed = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool onBand =
                ((x == 10 || x == 40) && y >= 12 && y <= 37) || ((y == 12 || y == 37) && x >= 10 && x <= 40);
            const QRgb expected = onBand ? (~frame.pixel(x, y) & 0xffffffu) : (frame.pixel(x, y) & 0xffffffu);
            ASSERT_EQ(Rgb(inverted, x, y), expected) << x << ", " << y;
            changed += onBand;
        }
    EXPECT_GT(changed, 100);
    band();
    const QImage restored = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(restored, frame.convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace torvex::test

namespace torvex::test {
namespace {

struct ImagePresenter : GLPresenter {
    QImage* image;
    int changes = 0;
    explicit ImagePresenter(QImage* target) : image(target) {}
    QImage* Target() override { return image; }
    void Changed(const QRect&) override { ++changes; }
};

TEST_F(GLFrameTest, APresenterReceivesEveryFrame) {
    // A window that shows its own backing image: the frame lands in it, and
    // the surface widget stays hidden.
    QWidget host;
    host.resize(40, 30);
    QImage backing(40, 30, QImage::Format_ARGB32);
    backing.fill(Qt::green);
    auto presenter = std::make_unique<ImagePresenter>(&backing);
    ImagePresenter* seen = presenter.get();
    ASSERT_TRUE(SYS_3DLibInit(&host, std::move(presenter)));
    EXPECT_FALSE(gl_SurfaceOf(&host)->isVisibleTo(&host));
    FixedView view = FixedView::Plan(0, 0, 40, 30, 40, 30);
    services_.prefs.background = Color8(0, 0, 200);
    DrawViewScope current(&view);
    ASSERT_EQ(gl_Frame(1, &view, 1), 1);
    gl_Frame(2, &view, 1);
    EXPECT_EQ(seen->changes, 1);
    EXPECT_EQ(backing.pixel(0, 0), 0xff0000c8u);
    EXPECT_EQ(backing.pixel(39, 29), 0xff0000c8u);
    gl_DeleteContext(&host);
    EXPECT_EQ(gl_SurfaceOf(&host), nullptr);
}

}  // namespace
}  // namespace torvex::test

namespace torvex::test {
namespace {

bool Lit(const QImage& frame, const DrawView& view, const Pt3D& p) {
    int16_t h = 0, v = 0;
    view.WorldToScreen(p, &h, &v);
    return (frame.pixel(h, v) & 0xffffff) != 0;
}

TEST_F(GLFrameTest, SolidArrowsHaveTheirSizes) {
    // Shaft of radius 0.5 from x = 4 to 14, head of radius 1 from 14 to 15.5.
    FixedView view = FixedView::Plan(0, 0, 32, 32, 64, 64);
    const QImage frame = Frame(view, 3, [] {
        gl_SetColor(Color8(255, 255, 255));
        gl_Arrow({4, 16, 0}, {0, 0, 1}, {10, 0, 0}, 0.5);
    });
    EXPECT_TRUE(Lit(frame, view, {9, 16.1, 0}));
    EXPECT_TRUE(Lit(frame, view, {13, 16.2, 0}));
    EXPECT_FALSE(Lit(frame, view, {9, 16.9, 0}));
    EXPECT_FALSE(Lit(frame, view, {3.5, 16.1, 0}));
    EXPECT_TRUE(Lit(frame, view, {14.3, 16.6, 0}));
    EXPECT_FALSE(Lit(frame, view, {14.3, 17.4, 0}));
    EXPECT_FALSE(Lit(frame, view, {16, 16.1, 0}));
}

TEST_F(GLFrameTest, TubesAlongLinesThroughTheOrigin) {
    // A tube along the z axis, seen from the side: its rings start at right
    // angles to the axis, so it shows as a band two units wide over the first
    // 16 of its 20 segments.
    FixedView view = FixedView::LookAt({0, -50, 0}, {0, 0, 0}, {0, 0, 1}, 16, 64, 64, false);
    std::vector<Pt3D> axis;
    for (int i = 0; i <= 20; ++i)
        axis.emplace_back(0, 0, -10 + i);
    const QImage frame = Frame(view, 3, [&] {
        gl_SetColor(Color8(255, 255, 255));
        gl_Tube(axis.data(), static_cast<int>(axis.size()), 1.0, nullptr);
    });
    EXPECT_TRUE(Lit(frame, view, {0.1, 0, 0}));
    EXPECT_TRUE(Lit(frame, view, {-0.4, 0, -8}));
    EXPECT_FALSE(Lit(frame, view, {1.6, 0, 0}));
    EXPECT_FALSE(Lit(frame, view, {0.1, 0, 8}));
}

}  // namespace
}  // namespace torvex::test

namespace torvex::test {
namespace {

struct DashDot : DrawServices {
    void pattern_Scale(int, double scale, double out[DRAW_PATTERN_SIZE]) const override {
        out[0] = 4;
        out[1] = 3 * scale;
        out[2] = -1 * scale;
        out[3] = 0;
        out[4] = -1 * scale;
    }
};

TEST_F(GLFrameTest, PatternedPensDashOnOpenGL) {
    // Dash 3, gap 1, dot, gap 1 (P = 5) along 28 units: 5 whole periods and 3
    // more, so the line starts and ends with a whole dash.
    FixedView view = FixedView::Plan(0, 0, 32, 32, 64, 64);
    DashDot patterns;
    DrawServicesScope services(&patterns);
    LineFont pen;
    pen.SetPattern(1);
    pen.SetArrowEndShow(false);
    pen.SetArrowStartShow(false);
    const Pt3D line[2] = {{2, 16.1, 0}, {30, 16.1, 0}};
    globals->SegmentCount = 0;
    const QImage frame = Frame(view, 1, [&] {
        gl_SetColor(Color8(255, 255, 255));
        draw_PolyLine3D(2, line, &pen, 2);
    });
    EXPECT_EQ(globals->SegmentCount, 1 + 6);
    for (int k = 0; k < 6; ++k) {
        const double start = 2 + 5 * k;
        EXPECT_TRUE(Lit(frame, view, {start + 1.5, 16.1, 0})) << k;
        if (k < 5) {
            EXPECT_FALSE(Lit(frame, view, {start + 3.5, 16.1, 0})) << k;
            EXPECT_TRUE(Lit(frame, view, {start + 4.0, 16.1, 0})) << k << " dot";
        }
    }
}

// The shipped pattern table answers the pens' patterns, as in the program.
struct TablePatterns : DrawServices {
    void pattern_Scale(int index, double scale, double out[DRAW_PATTERN_SIZE]) const override {
        ::pattern_Scale(index, scale, out);
    }
};

// The lit and dark runs of pixels along row y from column x0 to x1, both included.
std::vector<std::pair<bool, int>> RunsAlongRow(const QImage& frame, int y, int x0, int x1) {
    std::vector<std::pair<bool, int>> runs;
    for (int x = x0; x <= x1; ++x) {
        const bool lit = (frame.pixel(x, y) & 0xffffff) != 0;
        if (runs.empty() || runs.back().first != lit)
            runs.emplace_back(lit, 0);
        ++runs.back().second;
    }
    return runs;
}

// A frame wide enough for several periods of a pattern at a measurable size.
class GLWideFrameTest : public GLFixture {
  protected:
    GLWideFrameTest() : GLFixture(512, 128) {}
};

TEST_F(GLWideFrameTest, PatternFourShowsItsDashesAtTheScaledLengths) {
    // Pattern 4 of the shipped table at pattern scale 4, drawn at 8 pixels a
    // unit along two whole periods and one more first dash: the runs of lit
    // and dark pixels along the line are the scaled dashes and gaps, each
    // within two pixels.
    pattern_InitTableFrom(std::string(TORVEX_SOURCE_DATA_DIR) + "/Environ/voda.lin");
    // The table is process-wide: freed however the test ends.
    struct TableLoaded {
        ~TableLoaded() { pattern_FreeTable(); }
    } loaded;
    ASSERT_TRUE(pattern_HasTable());
    constexpr double kScale = 4;
    constexpr double kPixelsPerUnit = 8;
    double values[DRAW_PATTERN_SIZE] = {};
    ::pattern_Scale(4, kScale, values);
    const int count = static_cast<int>(values[0]);
    ASSERT_GE(count, 2);
    double period = 0;
    for (int i = 1; i <= count; ++i) {
        ASSERT_NE(values[i], 0) << "a dot cannot be measured as a run";
        period += std::fabs(values[i]);
    }
    ASSERT_GT(values[1], 0);

    FixedView view = FixedView::Plan(0, 0, 64, 16, 512, 128);
    TablePatterns patterns;
    DrawServicesScope services(&patterns);
    LineFont pen;
    pen.SetPattern(4);
    pen.SetPatScale(static_cast<float>(kScale));
    pen.SetArrowEndShow(false);
    pen.SetArrowStartShow(false);
    const Pt3D line[2] = {{2, 8.05, 0}, {2 + 2 * period + values[1], 8.05, 0}};
    ASSERT_LT(line[1].x, 62);
    const QImage frame = Frame(view, 1, [&] {
        gl_SetColor(Color8(255, 255, 255));
        draw_PolyLine3D(2, line, &pen, 2);
    });
    int16_t h0 = 0, v0 = 0, h1 = 0, v1 = 0;
    view.WorldToScreen(line[0], &h0, &v0);
    view.WorldToScreen(line[1], &h1, &v1);
    ASSERT_EQ(v0, v1);
    // The end point's own pixel is left out, as OpenGL leaves a line's last pixel undrawn.
    const std::vector<std::pair<bool, int>> runs = RunsAlongRow(frame, v0, h0, h1 - 1);
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(2 * count + 1));
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const double value = values[1 + r % static_cast<std::size_t>(count)];
        EXPECT_EQ(runs[r].first, value > 0) << r;
        EXPECT_NEAR(runs[r].second, std::fabs(value) * kPixelsPerUnit, 2) << r;
    }
}

}  // namespace
}  // namespace torvex::test
