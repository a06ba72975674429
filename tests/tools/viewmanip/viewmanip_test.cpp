// Rotation of the view with the mouse and by typed angles: the trackball's
// sphere points, the set-up's pivot and radius, the camera after scripted
// drags played through the real event getter, the jitter rule, typed angles,
// and what the tool installs and restores.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view_host.h"
#include "modeling/ports/status_port.h"
#include "modeling/tools/viewmanip/viewmanip.h"
#include "tests/input/input_fixture.h"

namespace torvex::test {
namespace {

constexpr double kEps = 1e-9;

void ExpectNear(const Pt3D& a, const Pt3D& b, double eps = 1e-6) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// v turned about the unit axis through the origin by the angle (right-handed).
Pt3D Turn(const Pt3D& v, Pt3D axis, double radians) {
    axis.Normalize();
    const double c = std::cos(radians), s = std::sin(radians);
    return v * c + (axis ^ v) * s + axis * ((axis * v) * (1 - c));
}

TEST(Trackball, SpherePointsOfPixels) {
    struct Case {
        ScreenPoint p;
        Pt3D expected;
    };
    const ScreenPoint c{400, 300};
    const double half = std::sqrt(0.75);
    const Case cases[] = {
        {{400, 200}, {0, 1, 0}},
        {{400, 300}, {0, 0, 1}},
        {{600, 300}, {1, 0, 0}},
        {{400, 400}, {0, -1, 0}},
        {{350, 300}, {-0.5, 0, half}},
        {{400, 250}, {0, 0.5, half}},
        {{500, 200}, {std::sqrt(0.5), std::sqrt(0.5), 0}},
    };
    for (const Case& k : cases)
        ExpectNear(view_TrackballPoint(k.p, c, 100), k.expected);
}

TEST(Trackball, ArcballTurnsAboutThePivot) {
    const ScreenPoint c{400, 300};
    const Pt3D pivot(10, 20, 30);
    const Matrix3D m = view_ArcballRotation({450, 300}, {400, 300}, c, 100, pivot);
    // The pivot stays; the sphere point of a lands on that of b.
    Pt3D p;
    Matrix3D_TransformPoint(&p, pivot, m);
    ExpectNear(p, pivot);
    Matrix3D_TransformPoint(&p, pivot + view_TrackballPoint({450, 300}, c, 100), m);
    ExpectNear(p, pivot + Pt3D(0, 0, 1));
    // The same pixel twice, or nearly parallel sphere points: no rotation.
    const Matrix3D same = view_ArcballRotation({450, 300}, {450, 300}, c, 100, pivot);
    Matrix3D_TransformPoint(&p, Pt3D(1, 2, 3), same);
    ExpectNear(p, Pt3D(1, 2, 3), kEps);
}

// What the tool asks of the views' host, logged.
class LoggingHost : public ViewHost, public StatusPort {
  public:
    struct Redrawn {
        int mode;
        Pt3D eye;
        uint8_t dynamicNow;
    };
    void Redraw(ViewClass& view, int mode) override {
        redraws.push_back({mode, view.Data().eye,
                           static_cast<uint8_t>(gRenderOptions != nullptr ? gRenderOptions->dynamicNow : 9)});
    }
    int StaticMode() const override { return 3; }
    void ui_ShowStatus(int16_t kind, int16_t, const char* text) override {
        status.push_back(std::to_string(kind) + (text ? std::string(" ") + text : ""));
    }
    void RepaintTrackball() override { ++trackballRepaints; }
    int Dynamic() const {
        int n = 0;
        for (const Redrawn& r : redraws)
            n += r.mode == 1;
        return n;
    }
    int Static() const { return static_cast<int>(redraws.size()) - Dynamic(); }

    std::vector<Redrawn> redraws;
    std::vector<std::string> status;
    int trackballRepaints = 0;
};

class FakeManip : public ViewManipServices {
  public:
    bool TrackballModelOrigin(Pt3D* origin) const override {
        if (hasOrigin)
            *origin = origin_;
        return hasOrigin;
    }
    bool PrepareFacets() override {
        ++prepares;
        return facetsReady;
    }
    void ShowAngleFields(const std::vector<std::string>& labels, ViewAngleHandler h) override {
        shownLabels = labels;
        handler = std::move(h);
    }
    void ClearEditBar() override { handler = nullptr; }
    bool hasOrigin = false;
    Pt3D origin_;
    bool facetsReady = true;
    int prepares = 0;
    std::vector<std::string> shownLabels;
    ViewAngleHandler handler;
};

// A kernel-backed entity that counts how often it was told its view-dependent data is stale.
class StaleCounter : public EntData, public KernelBodyHolder {
  public:
    explicit StaleCounter(int32_t type) {
        SetType(type);
        Flags().shown = 1;
    }
    KernelObject& KernelField() override { return object_; }
    void ForgetViewKind() override { ++forgotten; }
    int forgotten = 0;

  private:
    KernelObject object_;
};

// The input layer's drawing window (400 x 300 pixels, one model unit a pixel,
// looking down -z at the origin) with a model list, render options whose
// static mode differs from the dynamic one, and logging services.
class RotateTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        layers_ = std::make_unique<LayerClass>(1, 0);
        previousLayers_ = CurrentLayerTable;
        CurrentLayerTable = layers_.get();
        previousModel_ = ModelList;
        ModelList = &model_;
        options_.staticMode = RENDER_GOURAUD;
        options_.dynamicMode = RENDER_WIREFRAME;
        previousOptions_ = gRenderOptions;
        gRenderOptions = &options_;
        view_SetHost(&host_);
        status_SetPort(&host_);
        viewmanip_SetServices(&manip_);
        globals->RepeatWord = 0;
    }
    void TearDown() override {
        viewmanip_SetServices(nullptr);
        view_SetHost(nullptr);
        status_SetPort(nullptr);
        gRenderOptions = previousOptions_;
        model_.Clear(1);
        ModelList = previousModel_;
        CurrentLayerTable = previousLayers_;
        InputTest::TearDown();
    }
    // A shown entity spanning the box, its extents computed through the view.
    EntData* AddBox(const Pt3D& a, const Pt3D& b) {
        auto* e = new StaleCounter(ENT_LINE);
        Pt3D points[2] = {a, b};
        e->AssignPts(points, 2);
        e->ComputeExtents(EXT_ALL);
        EXPECT_TRUE(model_.Append(e));
        return e;
    }

    std::unique_ptr<LayerClass> layers_;
    LayerClass* previousLayers_ = nullptr;
    EntListClass model_{EntListOwnership::Owning};
    EntListClass* previousModel_ = nullptr;
    RenderOptions options_;
    RenderOptions* previousOptions_ = nullptr;
    LoggingHost host_;
    FakeManip manip_;
};

TEST_F(RotateTest, SetupTakesThePivotFromTheModelOrTheTrackball) {
    AddBox(Pt3D(150, 100, -10), Pt3D(250, 200, 10));
    Pt3D pivot;
    ScreenPoint centre;
    int16_t radius = 0;
    ASSERT_EQ(view_RotateSetup(&pivot, &centre, &radius), 1);
    ExpectNear(pivot, Pt3D(200, 150, 0));
    EXPECT_EQ(centre.h, 200);
    EXPECT_EQ(centre.v, 149);
    EXPECT_EQ(radius, 180);         // 0.45 of the 400 units on 399 pixels, each end rounded
    EXPECT_EQ(manip_.prepares, 0);  // wireframe needs no facets

    manip_.hasOrigin = true;
    manip_.origin_ = Pt3D(40, 30, 0);
    ASSERT_EQ(view_RotateSetup(&pivot, &centre, &radius), 1);
    ExpectNear(pivot, Pt3D(40, 30, 0));
    EXPECT_EQ(centre.h, 40);

    // A window 100 units wide: the pixel length of 45 units, whatever the zoom.
    view_->SetViewWindow(-50, -37.5, -1000, 50, 37.5, 1000);
    ASSERT_EQ(view_RotateSetup(&pivot, &centre, &radius), 1);
    EXPECT_EQ(radius, 179);
    EXPECT_EQ(centre.h, 359);  // the trackball's origin, 90 units from the left edge

    // A shaded dynamic mode prepares facets; an interrupted preparation cancels.
    options_.dynamicMode = RENDER_GOURAUD;
    manip_.facetsReady = false;
    EXPECT_EQ(view_RotateSetup(&pivot, &centre, &radius), 0);
    EXPECT_EQ(manip_.prepares, 1);
}

TEST_F(RotateTest, OneDragTurnsTheCameraAboutThePivot) {
    AddBox(Pt3D(150, 100, -10), Pt3D(250, 200, 10));
    const ViewData before = view_->Data();
    Play(JournalBuilder().Press(200, 149).Move(210, 149, 1).Release(210, 149).Empty());
    view_DynamicRotate(2);

    // The move of 10 pixels counts five-fold: the sphere point 50 pixels right
    // of the centre (radius 180) is carried back onto the sphere's pole, so the
    // camera turns about the pivot's vertical by the angle between them.
    const double x = 50.0 / 180.0;
    const double angle = std::acos(std::sqrt(1 - x * x));
    const Pt3D pivot(200, 150, 0);
    const ViewData& after = view_->Data();
    ExpectNear(after.eye, pivot + Turn(before.eye - pivot, Pt3D(0, -1, 0), angle));
    ExpectNear(after.reference, pivot + Turn(before.reference - pivot, Pt3D(0, -1, 0), angle));
    ExpectNear(after.up, Pt3D(0, 1, 0));
    EXPECT_LT(after.eye.x, before.eye.x);  // the camera moves left: the model follows the pointer right

    // One dynamic frame for the move, the static redraw at the release and at the end.
    EXPECT_EQ(host_.Dynamic(), 1);
    EXPECT_EQ(host_.Static(), 2);
    EXPECT_EQ(host_.redraws.front().dynamicNow, 1);
    EXPECT_EQ(options_.dynamicNow, 0);
    EXPECT_EQ(host_.trackballRepaints, 1);
    EXPECT_FALSE(script_.RanOut());
    ASSERT_GE(host_.status.size(), 2u);
    EXPECT_EQ(host_.status.front().substr(0, 1), "4");
    EXPECT_EQ(host_.status.back(), "5");
    EXPECT_EQ(globals->GetMenuCommandHook(), nullptr);
    EXPECT_EQ(manip_.handler, nullptr);
    EXPECT_EQ(manip_.shownLabels.size(), 3u);
}

TEST_F(RotateTest, MovesOfTwoPixelsAcrossAreJitter) {
    struct Case {
        int16_t h, v;
        bool turns;
    };
    AddBox(Pt3D(150, 100, -10), Pt3D(250, 200, 10));
    const Case cases[] = {{201, 150, false}, {202, 150, false}, {203, 150, true},
                          {200, 151, true},  {198, 150, false}, {197, 150, true}};
    for (const Case& c : cases) {
        host_.redraws.clear();
        view_->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        Play(JournalBuilder().Press(200, 150).Move(c.h, c.v, 1).Release(c.h, c.v).Empty());
        view_DynamicRotate(2);
        EXPECT_EQ(host_.Dynamic(), c.turns ? 1 : 0) << c.h << "," << c.v;
        EXPECT_EQ(view_->Data().eye != Pt3D(0, 0, 100), c.turns) << c.h << "," << c.v;
    }
}

TEST_F(RotateTest, EqualModesNeedNoStaticRedrawAndTheRepeatWordAsksForMore) {
    options_.staticMode = RENDER_WIREFRAME;
    globals->RepeatWord = 1;
    // Two drags; the script running out then ends the tool.
    Play(JournalBuilder()
             .Press(100, 100)
             .Move(120, 100, 1)
             .Release(120, 100)
             .Wait(1000)
             .Press(200, 200)
             .Move(200, 230, 1)
             .Release(200, 230));
    view_DynamicRotate(2);
    EXPECT_EQ(host_.Dynamic(), 2);
    EXPECT_EQ(host_.Static(), 0);
    EXPECT_TRUE(script_.RanOut());
}

TEST_F(RotateTest, AnInterruptedSetupEndsAtOnce) {
    options_.dynamicMode = RENDER_GOURAUD;
    manip_.facetsReady = false;
    Play(JournalBuilder().Press(100, 100).Move(150, 100, 1).Release(150, 100).Empty());
    view_DynamicRotate(2);
    EXPECT_TRUE(host_.redraws.empty());
    EXPECT_EQ(script_.Left(), 4u);
    EXPECT_EQ(globals->GetMenuCommandHook(), nullptr);
}

TEST_F(RotateTest, ViewDependentDataOfSolidsAndSurfacesGoesStale) {
    auto* solid = new StaleCounter(ENT_SOLID);
    auto* surface = new StaleCounter(ENT_ASURF);
    auto* curve = new StaleCounter(ENT_ACURVE);
    for (EntData* e :
         {static_cast<EntData*>(solid), static_cast<EntData*>(surface), static_cast<EntData*>(curve)})
        ASSERT_TRUE(model_.Append(e));
    Play(JournalBuilder().Press(100, 100).Release(100, 100).Empty());
    view_DynamicRotate(2);
    EXPECT_EQ(solid->forgotten, 1);
    EXPECT_EQ(surface->forgotten, 1);
    EXPECT_EQ(curve->forgotten, 0);
}

TEST_F(RotateTest, TypedAnglesComposeAboutTheTarget) {
    const std::string x90[3] = {"90", "", "0"};
    view_->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    EXPECT_EQ(view_RotateByAngles(x90, 0), 1);
    ExpectNear(view_->Data().eye, Pt3D(0, -100, 0));
    ExpectNear(view_->Data().up, Pt3D(0, 0, 1));
    EXPECT_EQ(host_.Dynamic(), 1);

    // X, then Y, then Z: each angle counts, in that order.
    const std::string xyz[3] = {"90", "90", "90"};
    view_->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    view_RotateByAngles(xyz, 0);
    Pt3D eye(0, 0, 100), up(0, 1, 0);
    for (const Pt3D& axis : {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)}) {
        eye = Turn(eye, axis, M_PI / 2);
        up = Turn(up, axis, M_PI / 2);
    }
    ExpectNear(view_->Data().eye, eye);
    ExpectNear(view_->Data().up, up);

    // About a target away from the origin the up stays a direction.
    const std::string y90[3] = {"0", "90.0", "junk"};
    view_->SetEyeAndTarget(Pt3D(50, 50, 100), Pt3D(50, 50, 0), Pt3D(0, 1, 0));
    view_RotateByAngles(y90, 0);
    ExpectNear(view_->Data().eye, Pt3D(150, 50, 0));
    ExpectNear(view_->Data().reference, Pt3D(50, 50, 0));
    ExpectNear(view_->Data().up, Pt3D(0, 1, 0));

    // An automatic apply changes nothing.
    host_.redraws.clear();
    EXPECT_EQ(view_RotateByAngles(xyz, 1), 1);
    ExpectNear(view_->Data().eye, Pt3D(150, 50, 0));
    EXPECT_TRUE(host_.redraws.empty());
}

TEST_F(RotateTest, TheAngleBarRotatesWhileTheToolRuns) {
    // The handler the bar is given is the typed-angle rotation.
    view_ShowAngleBar();
    ASSERT_NE(manip_.handler, nullptr);
    const std::string z90[3] = {"0", "0", "90"};
    view_->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    manip_.handler(z90, 0);
    ExpectNear(view_->Data().up, Pt3D(-1, 0, 0));
    // The menu hook answers 1 and keeps the working view current.
    EXPECT_EQ(view_RotateMenuHook(129, 1, 0), 1);
    EXPECT_EQ(gCurView, view_.get());
}

}  // namespace
}  // namespace torvex::test
