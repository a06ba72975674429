// What the benchmarks that draw a shaded model into an OpenGL drawing window
// share (under Mesa, run under xvfb-run): the window as the program's shows its
// frames, a picture the frames are read back into, painted whenever the window
// is painted (or grabbed); the window made with its context, the render options,
// an owning model list and one view; and the faceted solids of one bumpy face
// the scenes fill the model with.
#pragma once

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRect>
#include <QWidget>

#include <cmath>
#include <memory>

#include "bench/faceted_solid.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/gl/drawview.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/redraw/view_drawview.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"

namespace bench {

class PictureWindow : public QWidget {
  public:
    PictureWindow(int width, int height) : image(width, height, QImage::Format_RGB32) {
        resize(width, height);
    }
    QImage image;
    int frames = 0;  // the frames presented

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, image); }
};

class WindowPresenter : public GLPresenter {
  public:
    explicit WindowPresenter(PictureWindow* window) : window_(window) {}
    QImage* Target() override { return &window_->image; }
    void Changed(const QRect&) override { ++window_->frames; }

  private:
    PictureWindow* window_;
};

// The window, the render options and the model the program's redraw reads, and
// the view a benchmark sets up and makes current. It needs the Qt application:
// Open runs on first use and Close while the application still exists.
struct ShadedWindow {
    // ok tells whether the window has its OpenGL context.
    void Open(int width, int height) {
        window = std::make_unique<PictureWindow>(width, height);
        gl_Startup();
        ok = SYS_3DLibInit(window.get(), std::make_unique<WindowPresenter>(window.get()));
        gRenderOptions = &options;
        previousModel = ModelList;
        ModelList = &model;
        draw_SetViewSource(redraw_CurrentDrawView);
        globals->CurDrawWindow = 0;
    }
    void Close() {
        view_SetViews(nullptr, nullptr);
        view_SetHost(nullptr);
        draw_SetViewSource(nullptr);
        model.Clear(1);
        ModelList = previousModel;
        gRenderOptions = nullptr;
        if (window)
            gl_DeleteContext(window.get());
        window.reset();
    }

    std::unique_ptr<PictureWindow> window;
    RenderOptions options;
    EntListClass model{EntListOwnership::Owning};
    EntListClass* previousModel = nullptr;
    ViewClass view;
    bool ok = false;
};

// A faceted solid of one face over the cell of side `cell` at (x0, y0): a grid of
// 20 x 20 quads (800 triangles) over nine tenths of it, heights
// height * sin(3u + phase) * cos(3v), with their normals.
inline FacetedSolid* BumpySolid(double x0, double y0, double cell, double height, double phase) {
    constexpr int kGrid = 20;
    auto* solid = new FacetedSolid();
    FaceListClass* faces = solid->FacetList(true);
    const int side = kGrid + 1;
    faces->AddFace(1, side * side, side * side, kGrid * kGrid * 2);
    const double slope = 3.0 * height;
    for (int i = 0; i <= kGrid; ++i)
        for (int j = 0; j <= kGrid; ++j) {
            const double u = static_cast<double>(i) / kGrid, v = static_cast<double>(j) / kGrid;
            const double z = height * std::sin(3.0 * u + phase) * std::cos(3.0 * v);
            const DPt3D point(float(x0 + u * cell * 0.9), float(y0 + v * cell * 0.9), float(z));
            const double nx = -slope * std::cos(3.0 * u + phase) * std::cos(3.0 * v) / cell;
            const double ny = slope * std::sin(3.0 * u + phase) * std::sin(3.0 * v) / cell;
            const double length = std::sqrt(nx * nx + ny * ny + 1.0);
            const DPt3D normal(float(nx / length), float(ny / length), float(1.0 / length));
            faces->AddVertex(1, &point);
            faces->AddNormal(1, &normal);
        }
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            const int a = i * side + j, b = a + side, c = b + 1, d = a + 1;
            faces->AddFacet(1, a, b, c, -1, a, b, c, -1);
            faces->AddFacet(1, a, c, d, -1, a, c, d, -1);
        }
    return solid;
}

}  // namespace bench
