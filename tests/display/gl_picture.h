// Helpers of the tests that read OpenGL pictures back into an image: a
// presenter that hands the frame to a test's image, and the 2D layer's
// colours sent to OpenGL inside a frame, as the program wires them.
#pragma once

#include <QImage>
#include <QRect>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/win2d/win2d_services.h"

namespace torvex::test {

class ImagePresenter : public GLPresenter {
  public:
    explicit ImagePresenter(QImage* image) : image_(image) {}
    QImage* Target() override { return image_; }
    void Changed(const QRect&) override {}

  private:
    QImage* image_;
};

class ColorsToOpenGL : public Win2dGLServices {
  public:
    bool Drawing() const override { return globals->InGLFrame != 0 && gl_IsOn(); }
    void gl_SetColor(const Color8& color) override { ::gl_SetColor(color); }
};

}  // namespace torvex::test
