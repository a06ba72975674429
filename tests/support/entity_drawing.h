// Entities drawn in a test's OpenGL frame as the program draws them: entity
// services that send lines and colours through the drawing layer and answer
// the view's camera from one view, and a model drawing sink that lets every
// entity draw itself.
#pragma once

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/model/drawpass.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/win2d/win2d_port.h"

namespace torvex::test {

// Entities draw as the program draws them: through the drawing layer, in OpenGL.
class DrawingLayerServices : public EntServices {
  public:
    explicit DrawingLayerServices(const ViewClass& view) : view_(view) {}
    bool HasLayerTable() const override { return true; }
    bool HasDrawWindow() const override { return true; }
    bool OpenGLDraws() const override { return globals->InGLFrame != 0 && gl_IsOn(); }
    int RenderMode() const override { return render_DrawnMode(gRenderOptions->passMode); }
    void win2d_SetColor(const Color8& color) override { ::win2d_SetColor(color); }
    void gl_SetLineWidth(int width) override { ::gl_SetLineWidth(static_cast<int16_t>(width)); }
    void draw_PolyLine3D(const Pt3D* points, int count, const LineFont& pen) override {
        ::draw_PolyLine3D(count, points, &pen, 2);
    }
    Pt3D WorldToView(const Pt3D& p) const override {
        Pt3D q = p;
        view_.WorldToViewPoints(1, &q);
        return q;
    }
    double ViewWidth() const override { return view_.Data().viewMax.x - view_.Data().viewMin.x; }
    bool CurrentViewCamera(Pt3D* eye, Pt3D* reference, double* depth) const override {
        *eye = view_.Data().eye;
        *reference = view_.Data().reference;
        *depth = 1.0;
        return true;
    }

  private:
    const ViewClass& view_;
};

// Every entity of the model draws itself.
class DrawEverything : public ModelDrawSink {
  public:
    void DrawEntity(EntData& entity, int mode) override { entity.Draw(mode); }
};

}  // namespace torvex::test
