// The redraw dispatcher's routing, under xvfb-run with a real OpenGL window:
// each request is routed by mode, variant, OpenGL and the output pass to the
// OpenGL frame (entities drawn while the frame is open), the 2D window-layer
// passes (drawn outside any frame), the hidden-line pass or the software
// pass, and leaves the pass mode at the mode drawn. Also the clip-plane
// surfaces: at most six become OpenGL clip planes.
#include <gtest/gtest.h>

#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/redraw/redraw.h"
#include "tests/display/gl_fixture.h"
#include "tests/display/redraw/redraw_fixture.h"

namespace torvex::test {
namespace {

class FakeHiddenLines : public HiddenLineSource {
  public:
    std::vector<std::string>* log = nullptr;
    void DrawHiddenLines(ViewClass&, int16_t mode, double tolerance, bool perspective) override {
        log->push_back("hidden lines " + std::to_string(mode) + (tolerance == 0.1 ? " 0.1" : " ?") +
                       (perspective ? " perspective" : ""));
    }
};

class RedrawRouteTest : public GLFixture {
  protected:
    void SetUp() override {
        GLFixture::SetUp();
        model_ = std::make_unique<RedrawModel>();
        hidden_.log = &model_->services.calls;
        redraw_SetHiddenLines(&hidden_);
        model_->Add("line", ENT_LINE);
        model_->Add("solid", ENT_SOLID);
    }
    void TearDown() override {
        redraw_SetHiddenLines(nullptr);
        model_.reset();
        GLFixture::TearDown();
    }
    std::unique_ptr<RedrawModel> model_;
    FakeHiddenLines hidden_;
};

struct Route {
    const char* name;
    int16_t mode;
    int16_t variant;
    bool openGL;
    bool printing;
    int passMode;           // the pass mode the entities see
    bool inFrame;           // the entities were drawn inside an OpenGL frame
    const char* drawn;      // the entities drawn, in order
    const char* call;       // a call the route must make ("" none)
    const char* notCalled;  // a call it must not make
};

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : " ") + n;
    return out;
}

TEST_F(RedrawRouteTest, RoutesByModeVariantOpenGLAndOutputPass) {
    const Route routes[] = {
        {"wireframe with the variant", 1, 1, true, false, 16, true, "line solid line", "", "software 2"},
        {"wireframe", 1, 0, true, false, 1, false, "line solid", "", "software 2"},
        {"selection last", 12, 0, true, false, 12, false, "line solid", "", ""},
        {"Gouraud", 3, 1, true, false, 3, true, "line solid line", "", "software 2"},
        {"Gouraud without OpenGL: two passes", 3, 1, false, false, 3, false, "line solid", "software 2", ""},
        {"the variant without OpenGL: one pass", 1, 1, false, false, 16, false, "line solid", "",
         "software 2"},
        {"hidden while printing", 7, 1, true, true, 7, false, "line", "hidden lines 7 0.1", ""},
        {"hidden through OpenGL", 7, 1, true, false, 7, true, "line solid line", "hidden lines 7 0.1", ""},
        {"photorender drawn shaded", 21, 1, true, false, 21, true, "line solid line", "", ""},
        {"zebra", 33, 1, true, false, 33, false, "", "software 33", ""},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        model_->sink.draws.clear();
        model_->services.calls.clear();
        globals->OpenGLAvailable = r.openGL ? 1 : 0;
        globals->Printing = r.printing ? 1 : 0;
        view_Redraw(&model_->view, r.mode, 1, r.variant, nullptr);
        EXPECT_EQ(Joined(model_->sink.Names()), r.drawn);
        EXPECT_EQ(model_->options.passMode, r.passMode);
        for (const auto& d : model_->sink.draws) {
            EXPECT_EQ(d.passMode, r.passMode) << d.name;
            EXPECT_EQ(d.inFrame, r.inFrame) << d.name;
        }
        if (*r.call != 0) {
            EXPECT_TRUE(model_->services.Called(r.call));
        }
        if (*r.notCalled != 0) {
            EXPECT_FALSE(model_->services.Called(r.notCalled));
        }
        EXPECT_EQ(gCurView, &model_->view);
        EXPECT_EQ(globals->InGLFrame, 0);
    }
    globals->Printing = 0;
}

TEST_F(RedrawRouteTest, NothingIsDrawnWhileADocumentIsRead) {
    model_->options.passMode = 3;
    globals->RedrawEnabled = 0;
    view_Redraw(&model_->view, 1, 1, 1, nullptr);
    EXPECT_TRUE(model_->sink.draws.empty());
    EXPECT_TRUE(model_->services.calls.empty());
    EXPECT_EQ(model_->options.passMode, 3);
    globals->RedrawEnabled = 1;
}

TEST_F(RedrawRouteTest, AnotherViewIsDrawnThroughAndTheCurrentViewComesBack) {
    ViewClass other;
    other.SetEyeAndTarget(Pt3D(0, 0, 50), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    other.SetScreenExtents(0, 0, 63, 63);
    other.SetViewWindow(-8, -8, -100, 8, 8, 100);
    ViewClass* seen = nullptr;
    static_cast<TestEntity*>(model_->model.HeadEntity())->draw = [&](TestEntity&, int) { seen = gCurView; };
    view_Redraw(&other, 3, 1, 1, nullptr);
    EXPECT_EQ(seen, &other);
    EXPECT_EQ(gCurView, &model_->view);
    EXPECT_EQ(gWindowView, &model_->view);
    // The culling switch is back after the clip planes changed it.
    globals->BackFaceCulling = 5;
    model_->options.useClipPlanes = true;
    view_Redraw(&model_->view, 3, 1, 1, nullptr);
    EXPECT_EQ(globals->BackFaceCulling, 5);
}

TEST_F(RedrawRouteTest, SevenClipPlaneSurfacesGiveSixPlanes) {
    std::vector<TestEntity*> surfaces;
    for (int i = 0; i < 7; ++i) {
        TestEntity* s = model_->Add("clip " + std::to_string(i), ENT_SURF, 10);
        s->clipSwitch = true;
        s->clipPoint = Pt3D(i, 0, 0);
        s->clipDirection = Pt3D(2, 0, 0);
        surfaces.push_back(s);
    }
    surfaces[6]->clipIndex = 42;
    TestEntity* off = model_->Add("switched off", ENT_SURF, 10);
    TestEntity* hiddenPlane = model_->Add("hidden", ENT_SURF, 10);
    hiddenPlane->clipSwitch = true;
    hiddenPlane->Flags().hiddenState = 1;
    model_->model.RemoveEntity(off);
    model_->model.InsertBefore(surfaces[0], off);
    model_->model.RemoveEntity(hiddenPlane);
    model_->model.InsertBefore(surfaces[0], hiddenPlane);
    EXPECT_EQ(view_ApplyClipPlanes(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(surfaces[static_cast<size_t>(i)]->clipIndex, i);
        double equation[4];
        ASSERT_TRUE(gl_ClipPlaneInUse(i, equation));
        // Through the surface's point, normal against its direction.
        EXPECT_DOUBLE_EQ(equation[0], -1.0);
        EXPECT_DOUBLE_EQ(equation[3], static_cast<double>(i));
    }
    EXPECT_EQ(surfaces[6]->clipIndex, 42);
    EXPECT_EQ(off->clipIndex, -1);
    EXPECT_EQ(hiddenPlane->clipIndex, -1);
    // A surface that clips drawing views only is left out of a model view.
    surfaces[0]->Flags().flags |= 0x8000000u;
    EXPECT_EQ(view_ApplyClipPlanes(), 6);
    EXPECT_EQ(surfaces[1]->clipIndex, 0);
    EXPECT_EQ(surfaces[6]->clipIndex, 5);
}

}  // namespace
}  // namespace torvex::test
