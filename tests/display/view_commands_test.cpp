// The view commands on a scripted window: zooms, typed values, the ring of
// eight earlier windows, the mouse wheel, fitting, scale, scrolling, the view
// angle and the perspective switch, and what the dispatcher refreshes.
#include <gtest/gtest.h>

#include <cmath>

#include "modeling/display/view/view_commands.h"
#include "modeling/display/view/view_mapping.h"
#include "tests/display/view_fixture.h"

namespace {

using torvex::test::ViewFixture;

class ViewCommands : public ViewFixture {
  protected:
    void SetUp() override {
        ViewFixture::SetUp();
        view_ = AddView(3, "Top", true);  // window (0, 0)-(100, 100) on 400 x 400
    }
    // The window as minimum x, minimum y, maximum x, maximum y.
    std::array<double, 4> Window() const {
        const ViewData& d = view_->Data();
        return {d.viewMin.x, d.viewMin.y, d.viewMax.x, d.viewMax.y};
    }
    void ExpectWindow(std::array<double, 4> expected, const char* what) const {
        const auto w = Window();
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(w[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)], 1e-9) << what;
    }
    ViewClass* view_ = nullptr;
};

TEST_F(ViewCommands, ZoomInAndOutAroundTheCentre) {
    struct Case {
        int16_t command;
        std::array<double, 4> window;
    } cases[] = {
        {VIEW_CMD_ZOOM_IN, {25, 25, 75, 75}},
        {VIEW_CMD_ZOOM_OUT, {-50, -50, 150, 150}},
    };
    for (const Case& c : cases) {
        view_->SetViewWindow(0, 0, 0, 100, 100, 0);
        const int redraws = host_.redraws;
        view_->DoCommand(c.command);
        ExpectWindow(c.window, "zoom");
        EXPECT_EQ(host_.redraws, redraws + 1);
    }
}

TEST_F(ViewCommands, TypedFactorAndScaleShareTheRememberedValue) {
    host_.prompts = {{true, 4.0}};
    view_->DoCommand(VIEW_CMD_TYPED_FACTOR);
    ExpectWindow({37.5, 37.5, 62.5, 62.5}, "a quarter as wide");
    EXPECT_EQ(host_.promptStarts.back(), 2.0);
    host_.prompts = {{false, 0}};  // cancelled: nothing changes
    view_->DoCommand(VIEW_CMD_TYPED_FACTOR);
    EXPECT_EQ(host_.promptStarts.back(), 4.0);
    ExpectWindow({37.5, 37.5, 62.5, 62.5}, "cancelled");

    // Typed scale 2 at 96 pixels per inch: 400 pixels show 400 / 96 / 2 units.
    host_.prompts = {{true, 2.0}};
    view_->DoCommand(VIEW_CMD_TYPED_SCALE);
    const double half = 400.0 / 96.0 / 2.0 / 2.0;
    ExpectWindow({50 - half, 50 - half, 50 + half, 50 + half}, "typed scale");
    EXPECT_EQ(view_RememberedZoom(), 0.5);
    host_.prompts = {{false, 0}};
    view_->DoCommand(VIEW_CMD_TYPED_FACTOR);
    EXPECT_EQ(host_.promptStarts.back(), 0.5);

    // A value of 0 or below counts as 1; the leave-tool flag cancels.
    host_.prompts = {{true, -3.0}};
    view_->Zoom(1, 0);
    EXPECT_EQ(view_RememberedZoom(), 1.0);
    host_.leaveTool = true;
    host_.prompts = {{true, 8.0}};
    const auto before = Window();
    view_->Zoom(1, 0);
    ExpectWindow(before, "leave tool");
}

TEST_F(ViewCommands, PreviousViewWalksTheRingOfEight) {
    // Windows W0 = 0..100, then zooms W1 .. W9 of widths 100 - 10 k.
    std::vector<std::array<double, 4>> shown = {Window()};
    for (int k = 1; k <= 9; ++k) {
        view_->SetViewWindow(0, 0, 0, 100 - 10 * k, 100 - 10 * k, 0);
        shown.push_back(Window());
    }
    // Back through eight windows: W8 .. W1; the ninth step wraps round to W9.
    for (int k = 8; k >= 1; --k) {
        view_->DoCommand(VIEW_CMD_PREVIOUS);
        ExpectWindow(shown[static_cast<std::size_t>(k)], "previous");
    }
    view_->PreviousView(0);
    ExpectWindow(shown[9], "wrapped");

    // Right after a zoom, previous view returns to the window before the zoom;
    // twice returns to the one before last.
    view_->SetViewWindow(0, 0, 0, 100, 100, 0);
    const auto a = Window();
    view_->DoCommand(VIEW_CMD_ZOOM_IN);
    const auto b = Window();
    view_->DoCommand(VIEW_CMD_ZOOM_IN);
    view_->PreviousView(1);
    ExpectWindow(b, "before the zoom");
    view_->PreviousView(1);
    ExpectWindow(a, "before last");
}

TEST_F(ViewCommands, WheelKeepsThePointUnderTheCursorAndPushesOnce) {
    host_.cursorX = 100;
    host_.cursorY = 300;
    double x0, y0, z0;
    view_->ScreenToWorld(100, 300, &x0, &y0, &z0);
    const auto before = Window();
    const uint8_t ring = view_->Data().ringIndex;
    view_->ZoomAboutPoint(-1, 0, 1.25);
    double x1, y1, z1;
    view_->ScreenToWorld(100, 300, &x1, &y1, &z1);
    EXPECT_NEAR(x1, x0, 1e-9);
    EXPECT_NEAR(y1, y0, 1e-9);
    EXPECT_NEAR(Window()[2] - Window()[0], 80, 1e-9);
    EXPECT_EQ(view_->Data().ringIndex, (ring + 1) % 8);
    view_->PreviousView(0);
    ExpectWindow(before, "one previous view undoes one wheel step");
}

TEST_F(ViewCommands, FitTheModel) {
    AddEntity({Pt3D(0, 0, 0), Pt3D(10, 0, 0)});
    view_->DoCommand(VIEW_CMD_FIT);
    // The box 10 x 0 grows by 5 %: x from -0.5 to 10.5, then square pixels.
    ExpectWindow({-0.5, -5.5, 10.5, 5.5}, "fit");
    EXPECT_EQ(host_.lastRedrawMode, 1);

    // A single point is not fitted: the window gets the model start scale.
    model_.Clear(1);
    AddEntity({Pt3D(3, 3, 0)});
    host_.startScale = 1.0;
    view_->Fit(0, 1);
    const double half = 400.0 / 72.0 / 2.0;
    ExpectWindow({-half, -half, half, half}, "start scale");
    view_->Fit(0, 0);  // without redraw nothing is set
    ExpectWindow({-half, -half, half, half}, "no redraw");

    // In perspective it fits twice and stays in perspective; one push.
    model_.Clear(1);
    AddEntity({Pt3D(0, 0, 0), Pt3D(20, 20, 0)});
    view_->Data().perspectiveDistance = 500;
    const auto shown = Window();
    view_->Fit(0, 1);
    EXPECT_TRUE(view_->IsPerspective());
    EXPECT_NEAR(Window()[0], -1, 1e-9);
    EXPECT_NEAR(Window()[2], 21, 1e-9);
    view_->PreviousView(0);
    ExpectWindow(shown, "fit pushed the window shown before it, once");
}

TEST_F(ViewCommands, ScaleZoomPercentAndViewAngle) {
    view_->SetScale(1.0);  // 72 pixels per unit, centred on the origin
    const double half = 400.0 / 72.0 / 2.0;
    ExpectWindow({-half, -half, half, half}, "scale 1");
    EXPECT_NEAR(view_->GetZoomPercent(), 75.0, 1e-9);  // 72 of 96 pixels per inch
    view_->SetScale(0);                                // no scale: one unit per pixel
    EXPECT_NEAR(Window()[2] - Window()[0], 400, 1e-9);

    ViewData& d = view_->Data();
    d.eye = Pt3D(0, 0, 100);
    d.reference = Pt3D(0, 0, 0);
    view_->SetViewAngle(M_PI / 2);
    EXPECT_NEAR(Window()[2] - Window()[0], 200, 1e-9);
    EXPECT_NEAR(view_->GetViewAngle(0), M_PI / 2, 1e-12);
    d.perspectiveDistance = 50;  // in perspective the eye distance counts
    EXPECT_NEAR(view_->GetViewAngle(0), 2 * std::atan(2.0), 1e-12);
    view_->SetScreenExtents(0, 0, 400, 200);
    view_->SetViewWindow(-100, -50, 0, 100, 50, 0);
    EXPECT_NEAR(view_->GetViewAngle(1), 2 * std::atan(1.0), 1e-12);  // the smaller, vertical
    EXPECT_NEAR(view_->GetViewAngle(0), 2 * std::atan(1.0), 1e-12);
}

TEST_F(ViewCommands, ScrollCodes) {
    AddEntity({Pt3D(0, 0, 0), Pt3D(1000, 1000, 0)});
    struct Case {
        int16_t vertical;
        double value;
        double answer;
        std::array<double, 4> window;
    } cases[] = {
        {1, 200, 200, {0, 10, 100, 110}},    // page
        {1, -202, -202, {0, -2, 100, 98}},   // line
        {0, 200, 200, {-10, 0, 90, 100}},    // horizontal steps move the other way
        {0, 1050, 0.5, {0, 0, 100, 100}},    // the thumb is dragged: nothing changes
        {0, 1.7, 1.0, {900, 0, 1000, 100}},  // clamped: to the end
        {0, 0, 0, {0, 0, 100, 100}},        {1, 0, 0, {0, 900, 100, 1000}},  // vertical 0 is the top
    };
    for (const Case& c : cases) {
        view_->SetViewWindow(0, 0, 0, 100, 100, 0);
        EXPECT_DOUBLE_EQ(view_->Scroll(c.vertical, c.value), c.answer) << c.value;
        ExpectWindow(c.window, "scroll");
    }
    // The bars follow: at the top of the model the vertical bar is 0.
    EXPECT_EQ(host_.verticalBar, 0);
}

TEST_F(ViewCommands, ZoomToRectangles) {
    host_.rectangleOk = true;
    host_.rect[0] = 100;
    host_.rect[1] = 300;
    host_.rect[2] = 300;
    host_.rect[3] = 100;
    view_->DoCommand(VIEW_CMD_ZOOM_RECTANGLE);
    ExpectWindow({25, 25, 75, 75}, "dragged");
    EXPECT_EQ(host_.statusTexts.back(), "5:");  // the prompt line is ended

    host_.rectangleOk = false;  // cancelled
    view_->DoCommand(VIEW_CMD_ZOOM_RECTANGLE);
    ExpectWindow({25, 25, 75, 75}, "cancelled");

    view_->SetViewWindow(0, 0, 0, 100, 100, 0);
    view_->ZoomWindow(3, 300, 100, 100, 300);
    ExpectWindow({25, 25, 75, 75}, "given");
    // Reverse: the rectangle's corners mirrored at the window's edges.
    view_->SetViewWindow(0, 0, 0, 100, 100, 0);
    view_->ZoomWindow(5, 100, 100, 300, 300);
    ExpectWindow({-25, -25, 125, 125}, "reverse");
}

TEST_F(ViewCommands, DispatcherRefreshesByCommand) {
    struct Case {
        int16_t command;
        bool scrollBars;
        bool title;
    } cases[] = {
        {VIEW_CMD_REDRAW, false, false},      {VIEW_CMD_ZOOM_IN, true, true},
        {VIEW_CMD_PREVIOUS, false, true},     {VIEW_CMD_REFIT_ALL, true, false},
        {VIEW_CMD_REDRAW_MENU, false, false}, {VIEW_CMD_FIT_SELECTION, false, true},
        {VIEW_CMD_DYN_PAN, true, true},       {VIEW_CMD_REDRAW_STATIC, false, true},
    };
    for (const Case& c : cases) {
        host_.horizontalBar = -1;
        const int titles = host_.titles;
        view_->DoCommand(c.command);
        EXPECT_EQ(host_.horizontalBar != -1, c.scrollBars) << c.command;
        EXPECT_EQ(host_.titles > titles, c.title) << c.command;
    }
    EXPECT_EQ(host_.tools, std::vector<int16_t>{VIEW_CMD_DYN_PAN});
    view_->DoCommand(VIEW_CMD_REDRAW_MENU);
    EXPECT_EQ(host_.lastRedrawMode, 12);  // wireframe redraws in mode 12 from the menu
}

TEST_F(ViewCommands, PerspectiveSwitchKeepsTheWindowAndDistance) {
    view_->Data().perspectiveDistance = -250;
    EXPECT_EQ(view_SetCurrentPerspective(1), 1);
    EXPECT_TRUE(view_->IsPerspective());
    EXPECT_EQ(view_->GetPerspectiveDistance(), 250);
    ExpectWindow({0, 0, 100, 100}, "perspective on");
    view_SetCurrentPerspective(0);
    EXPECT_FALSE(view_->IsPerspective());
    EXPECT_EQ(view_->GetPerspectiveDistance(), 250);

    view_SetScreenRect(0, 200, 0, 400);
    EXPECT_EQ(view_->Data().sMaxX, 200);
    ExpectWindow({0, -50, 100, 150}, "the scales follow the new rectangle");
}

}  // namespace
