// What the page writers' tests of solids, groups, dimensions and drawing
// views share: a camera of the view model looking at the origin over an
// 800 x 600 screen (100 pixels a unit), current for the drawing layer, the
// window and the kernel's hidden lines, the render options whose static mode
// a case sets, and a block solid of the kernel.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/model/extents_view.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/gl/drawview.h"
#include "modeling/display/redraw/view_drawview.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "platform/kernel/features/primitives.h"

namespace torvex::test {

// A camera of the view entity looking from the eye at the origin, its window
// (-4, -3)-(4, 3) on 800 x 600 pixels.
inline std::unique_ptr<ViewClass> PageCamera(const Pt3D& eye) {
    auto camera = std::make_unique<ViewClass>();
    const bool vertical = std::fabs(eye.z) > 0.99 * std::sqrt(eye.x * eye.x + eye.y * eye.y + eye.z * eye.z);
    camera->SetEyeAndTarget(eye, Pt3D(0, 0, 0), vertical ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1));
    camera->SetScreenExtents(0, 0, 800, 600);
    camera->SetViewWindow(-4, -3, -100, 4, 3, 100);
    return camera;
}

class PageScene {
  public:
    explicit PageScene(const Pt3D& eye) : camera_(PageCamera(eye)), drawView_(camera_.get()) {
        savedView_ = CurrentView;
        savedWindowView_ = WindowView;
        savedOptions_ = gRenderOptions;
        CurrentView = WindowView = camera_.get();
        gRenderOptions = &options_;
        scope_ = std::make_unique<DrawViewScope>(&drawView_);
    }
    ~PageScene() {
        scope_.reset();
        CurrentView = savedView_;
        WindowView = savedWindowView_;
        gRenderOptions = savedOptions_;
    }
    PageScene(const PageScene&) = delete;
    PageScene& operator=(const PageScene&) = delete;

    void SetMode(uint8_t mode) { options_.staticMode = mode; }
    // A shown 2 x 1 x 1 block of the kernel in the colour.
    static std::unique_ptr<SolidClass> Block(const Color8& colour) {
        auto solid = std::make_unique<SolidClass>();
        solid->SetSubType(solidsub::plain);
        solid->Flags().shown = 1;
        solid->Pen().SetColor(colour);
        EXPECT_EQ(GEI_ReplaceBody(solid.get(),
                                  KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 2, 1, 1).body), false),
                  1);
        return solid;
    }
    ViewClass& Camera() { return *camera_; }

  private:
    std::unique_ptr<ViewClass> camera_;
    ViewDrawView drawView_;
    std::unique_ptr<DrawViewScope> scope_;
    RenderOptions options_;
    ModelView* savedView_ = nullptr;
    ModelView* savedWindowView_ = nullptr;
    RenderOptions* savedOptions_ = nullptr;
};

}  // namespace torvex::test
