// What the benchmarks that draw into an image port through one view share: the
// 2D path's lines and fills through the 2D drawing layer's current port, and
// entity services that draw polylines through the drawing layer in their pen's
// colour.
#pragma once

#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/display/draw/draw_port.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/win2d/win2d_port.h"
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

}  // namespace bench
