// The redraw pipeline drawn into a real OpenGL frame (xvfb-run with Mesa):
// a context on a hidden 160 x 120 widget whose frames are read back into
// image_, a redraw model over the rectangle (-4, -3)-(4, 3) of the XY plane
// seen from above, with the views' source and the 2D layer's colours wired as
// the program wires them; the faceted shapes the picture tests draw (a box of
// one face per side, a sphere of one face on a grid of shared vertices); and
// the reference pictures they are compared with, drawn by bare OpenGL calls
// in the same frame.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QWidget>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/redraw/view_drawview.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_services.h"
#include "tests/display/gl_fixture.h"
#include "tests/display/gl_picture.h"
#include "tests/display/redraw/redraw_fixture.h"

namespace torvex::test {

// ---- faceted shapes ----

inline DPt3D FacePoint(const Pt3D& p) {
    return DPt3D(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

// A quadrilateral with a normal at each corner.
struct Quad {
    Pt3D corner[4];
    Pt3D normal[4];
};

// The six sides of the box of half side 1 around c, each counter-clockwise
// seen from outside.
inline std::vector<Quad> BoxQuads(const Pt3D& c) {
    auto p = [&](double x, double y, double z) { return Pt3D(c.x + x, c.y + y, c.z + z); };
    struct Side {
        Pt3D n;
        Pt3D a, b, cc, d;
    } sides[6] = {
        {{0, 0, 1}, p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1)},
        {{0, 0, -1}, p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1)},
        {{1, 0, 0}, p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1)},
        {{-1, 0, 0}, p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1)},
        {{0, 1, 0}, p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1)},
        {{0, -1, 0}, p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1)},
    };
    std::vector<Quad> quads;
    for (const Side& s : sides)
        quads.push_back({{s.a, s.b, s.cc, s.d}, {s.n, s.n, s.n, s.n}});
    return quads;
}

// One face per quadrilateral, ids from 1.
inline void FillQuadFaces(FaceListClass* list, const std::vector<Quad>& quads) {
    int32_t id = 1;
    for (const Quad& q : quads) {
        list->AddFace(id, 4, 4, 1);
        for (int k = 0; k < 4; ++k) {
            const DPt3D v = FacePoint(q.corner[k]), n = FacePoint(q.normal[k]);
            list->AddVertex(id, &v);
            list->AddNormal(id, &n);
        }
        list->AddFacet(id, 0, 1, 2, 3, 0, 1, 2, 3);
        ++id;
    }
}

// The point of the sphere grid at latitude step i of nv and longitude step j
// of nu, with its normal.
inline Pt3D SpherePoint(const Pt3D& c, double r, int nu, int nv, int i, int j, Pt3D* normal) {
    const double th = M_PI * i / nv, ph = 2 * M_PI * j / nu;
    *normal = Pt3D(std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th));
    return c + *normal * r;
}

// The sphere as one face: (nv + 1) x (nu + 1) shared grid vertices and
// nv x nu quadrilateral facets.
inline void FillSphereFace(FaceListClass* list, const Pt3D& c, double r, int nu, int nv) {
    list->AddFace(1, 0, 0, 0);
    for (int i = 0; i <= nv; ++i)
        for (int j = 0; j <= nu; ++j) {
            Pt3D n;
            const DPt3D v = FacePoint(SpherePoint(c, r, nu, nv, i, j, &n)), fn = FacePoint(n);
            list->AddVertex(1, &v);
            list->AddNormal(1, &fn);
        }
    auto at = [nu](int i, int j) { return i * (nu + 1) + j; };
    for (int i = 0; i < nv; ++i)
        for (int j = 0; j < nu; ++j) {
            const int a = at(i, j), b = at(i + 1, j), cc = at(i + 1, j + 1), d = at(i, j + 1);
            list->AddFacet(1, a, b, cc, d, a, b, cc, d);
        }
}

// ---- reference drawing ----

// Triangles given as arrays of vertices and normals (three floats each),
// drawn bare: depth-tested, lit, in one colour.
inline void DrawLitTrianglesBare(const std::vector<float>& vertices, const std::vector<float>& normals,
                                 const Color8& color) {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glColor4ub(color.red, color.green, color.blue, 255);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices.data());
    glNormalPointer(GL_FLOAT, 0, normals.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(vertices.size() / 3));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
}

// ---- the fixture ----

class RedrawGLFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    explicit RedrawGLFixture(const Color8& background) : background_(background) {}

    void SetUp() override {
        EnsureApplication();
        glServices_.prefs.background = background_;
        window_ = std::make_unique<QWidget>();
        window_->resize(kWidth, kHeight);
        gl_Startup();
        ASSERT_TRUE(SYS_3DLibInit(window_.get(), std::make_unique<ImagePresenter>(&image_)))
            << "no OpenGL context: run under xvfb-run";
        model_ = std::make_unique<RedrawModel>();
        model_->services.background = background_;
        model_->view.SetScreenExtents(0, 0, kWidth - 1, kHeight - 1);
        model_->view.SetViewWindow(-4, -3, -100, 4, 3, 100);
        draw_SetViewSource(redraw_CurrentDrawView);
        win2d_SetGLServices(&colors_);
    }
    void TearDown() override {
        win2d_SetGLServices(nullptr);
        draw_SetViewSource(nullptr);
        model_.reset();
        gl_DeleteContext(window_.get());
        window_.reset();
    }

    // The picture of a redraw in the mode, over an image first filled with fill.
    QImage Redraw(int16_t mode, const QColor& fill) {
        image_.fill(fill);
        view_Redraw(&model_->view, mode, 0, 1, nullptr);
        return image_.copy();
    }
    // The picture of one frame of the view in the mode in which draw alone
    // draws, over an image first filled black: the reference a redraw's
    // picture is compared with.
    QImage Reference(int16_t mode, const std::function<void()>& draw) {
        image_.fill(Qt::black);
        ViewDrawView view(&model_->view);
        EXPECT_NE(gl_Frame(1, &view, mode), 0);
        globals->InGLFrame = 1;
        draw();
        globals->InGLFrame = 0;
        gl_Frame(2, &view, mode);
        return image_.copy();
    }
    QPoint Pixel(const Pt3D& world) const {
        int16_t x = 0, y = 0;
        model_->view.PointToScreen(world, &x, &y);
        return QPoint(x, y);
    }

    Color8 background_;
    FakeGLServices glServices_;
    GLServicesScope glScope_{&glServices_};
    AppSettingsScope state_;
    std::unique_ptr<QWidget> window_;
    QImage image_{kWidth, kHeight, QImage::Format_RGB32};
    Win2dImageDC dc_{&image_};
    win2d_PortGuard port_{&dc_};
    std::unique_ptr<RedrawModel> model_;
    ColorsToOpenGL colors_;
};

}  // namespace torvex::test
