// What the benchmarks that draw into an image port through one view share: the
// 2D path's lines and fills through the 2D drawing layer's current port, entity
// services that draw polylines through the drawing layer in their pen's colour,
// and a 1000 x 800 image port seen through one view with both installed.
#pragma once

#include <QApplication>
#include <QImage>

#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/display/draw/draw_port.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/gl/drawview.h"
#include "modeling/display/redraw/view_drawview.h"
#include "modeling/display/view/view.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_shapes.h"

namespace bench {

class Win2dPort final : public Draw2DPort {
  public:
    void MoveTo(int16_t h, int16_t v) override { win2d_MoveTo(h, v); }
    void LineTo(int16_t h, int16_t v) override { win2d_LineTo(h, v); }
    void DrawLine(int16_t h1, int16_t v1, int16_t h2, int16_t v2) override { win2d_DrawLine(h1, v1, h2, v2); }
    void FillPolygon(int pattern, int count, const int16_t* h, const int16_t* v, int mode) override {
        win2d_FillPolygon(static_cast<int16_t>(pattern), static_cast<int16_t>(count), h, v,
                          static_cast<int16_t>(mode));
    }
    void SetColor(const Color8& color) override { win2d_SetColor(color); }
};

class DrawingServices final : public EntServices {
  public:
    void draw_PolyLine3D(const Pt3D* points, int count, const LineFont& pen) override {
        ::draw_PolyLine3D(count, points, &pen, 2);
    }
    void win2d_SetColor(const Color8& color) override { ::win2d_SetColor(color); }
};

// A white 1000 x 800 image, the 2D drawing layer's current DC, seen from above
// through one view (a unit a pixel, the origin at the bottom left) that is the
// current view and the drawing layer's; the port and the services above
// installed. It makes the Qt application, named `program`, unless one exists.
struct ImagePortView {
    explicit ImagePortView(const char* program) {
        static int argc = 1;
        static char* argv[] = {const_cast<char*>(program), nullptr};
        if (QCoreApplication::instance() == nullptr)
            new QApplication(argc, argv);
        AppSettings::CreateGlobals();
        image = QImage(1000, 800, QImage::Format_ARGB32);
        image.fill(0xFFFFFFFFu);
        dc = std::make_unique<Win2dImageDC>(&image);
        win2d_SetCurrentDC(dc.get());
        view.SetScreenExtents(0, 0, 1000, 800);
        view.SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        view.SetViewWindow(0, 0, -1000, 1000, 800, 1000);
        gCurView = &view;
        drawView.SetView(&view);
        draw_SetViewSource([this]() -> DrawView* { return &drawView; });
        draw_SetPort(&port);
        ent_SetServices(&services);
    }
    // The drawing layer keeps the view's and the port's addresses.
    ImagePortView(const ImagePortView&) = delete;
    ImagePortView& operator=(const ImagePortView&) = delete;

    QImage image;
    std::unique_ptr<Win2dImageDC> dc;
    ViewClass view;
    ViewDrawView drawView;
    Win2dPort port;
    DrawingServices services;
};

}  // namespace bench
