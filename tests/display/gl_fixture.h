// The OpenGL tests' fixture: a QApplication, a drawing window of a given size
// with its surface and context, OpenGL switched on, fixed services (black
// background unless a test sets others), and a helper that renders one frame
// and answers the picture read back.
#pragma once

#include <functional>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/gl/drawview.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_services.h"
#include "modeling/display/gl/gl_surface.h"

namespace torvex::test {

struct FakeGLServices : GLServices {
    bool hasPrefs = true;
    GLColorPrefs prefs{{0, 0, 0}, {0, 0, 0}, false, false};
    bool hasOptions = false;
    GLRenderOptions options;
    bool startingUp = false;
    std::function<void()> lights;
    int activations = 0;

    bool ColorPrefs(GLColorPrefs* out) const override {
        if (hasPrefs)
            *out = prefs;
        return hasPrefs;
    }
    bool RenderOptions(GLRenderOptions* out) const override {
        if (hasOptions)
            *out = options;
        return hasOptions;
    }
    bool StartingUp() const override { return startingUp; }
    void CollectLights() override {
        if (lights)
            lights();
        else
            GLServices::CollectLights();
    }
    void ActivateCurrentDrawWindow() override { ++activations; }
};

inline void EnsureApplication() {
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "torvex_gl_test";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

class GLFixture : public ::testing::Test {
  protected:
    explicit GLFixture(int width = 64, int height = 64) : width_(width), height_(height) {}

    void SetUp() override {
        EnsureApplication();
        window_ = std::make_unique<QWidget>();
        window_->resize(width_, height_);
        gl_Startup();
        ASSERT_TRUE(SYS_3DLibInit(window_.get())) << "no OpenGL context: run under xvfb-run";
    }

    void TearDown() override {
        gl_SetSubRect(-1, 0, 0, 0);
        const double none[4] = {0, 0, 0, 0};
        if (window_ && gl_SurfaceOf(window_.get()) != nullptr)
            gl_SetClipPlane(0, none, false);
        gl_DeleteContext(window_.get());
        window_.reset();
    }

    // Begins a frame of the view, draws, ends it; answers the picture read
    // back (a null image when the frame was refused).
    QImage Frame(DrawView& view, int16_t mode, const std::function<void()>& draw) {
        DrawViewScope current(&view);
        if (gl_Frame(1, &view, mode) == 0)
            return QImage();
        globals->InGLFrame = 1;
        draw();
        gl_Frame(2, &view, mode);
        globals->InGLFrame = 0;
        return gl_SurfaceOf(window_.get())->Frame();
    }

    static QRgb Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xffffffu; }

    AppSettingsScope state_;
    FakeGLServices services_;
    GLServicesScope servicesScope_{&services_};
    int width_, height_;
    std::unique_ptr<QWidget> window_;
};

}  // namespace torvex::test
