// The view tools driven by hand-written journals through the real event
// getter: Dyn Zoom steps 5 % per horizontal event and ignores vertical ones,
// Dyn Pan moves the window by the anchor's delta, Zoom Up zooms to a
// rectangle and treats 4 pixels or less as a click, Control reverses it, the
// spin turns the camera -5 degrees about Z through the model's centre each
// time the queue runs empty and stops at a press, the palette's mode items
// set the display mode and switches, and a press on a mode item while a tool
// item runs applies the mode and lets the tool carry on.
#include <cmath>

#include <gtest/gtest.h>

#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/view/view_host.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/xform_build.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_click.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/tools/view/viewtool_services.h"
#include "modeling/tools/view/viewtools.h"
#include "tests/input/input_fixture.h"

namespace torvex::test {
namespace {

// A model entity whose extents are its two points.
class TwoPoints : public EntData {
  public:
    TwoPoints(const Pt3D& a, const Pt3D& b) {
        SetType(ENT_POINT);
        Flags().shown = 1;
        const Pt3D pts[2] = {a, b};
        AssignPts(pts, 2);
    }
};

class ViewToolsTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        gRenderOptions = &options_;
        previousModel_ = ModelList;
        ModelList = &model_;
        viewtool_Reset();
    }
    void TearDown() override {
        model_.Clear(1);
        ModelList = previousModel_;
        gRenderOptions = nullptr;
        InputTest::TearDown();
    }
    ViewWindow Window() const { return view_->CurrentWindow(); }
    double Width() const { return Window().max.x - Window().min.x; }
    double Height() const { return Window().max.y - Window().min.y; }
    Pt3D Centre() const { return (Window().min + Window().max) * 0.5; }
    Pt3D ViewPointAt(int16_t h, int16_t v) const {
        Pt3D p;
        view_->ScreenToView(h, v, &p.x, &p.y, &p.z);
        return p;
    }

    RenderOptions options_;
    EntListClass model_{EntListOwnership::Owning};
    EntListClass* previousModel_ = nullptr;
};

TEST_F(ViewToolsTest, DynZoomStepsFivePercentPerHorizontalEventAndNoneForVertical) {
    const Pt3D centre = Centre();
    const double w = Width(), h = Height();
    // The first record is read by the wait for the buttons to be up.
    Play(JournalBuilder()
             .Move(200, 150)
             .Press(200, 150)
             .Move(190, 150, 1)  // left: zoom in
             .Move(150, 150, 1)  // left again, farther: the same step
             .Move(150, 100, 1)  // straight up: nothing
             .Move(151, 40, 1)   // right by one pixel: zoom out
             .Release(151, 40));
    viewtool_DynZoom(VIEWTOOL_FROM_COMMAND);
    EXPECT_FALSE(script_.RanOut());
    EXPECT_NEAR(Width(), w * 0.95 * 0.95 * 1.05, 1e-9);
    EXPECT_NEAR(Height(), h * 0.95 * 0.95 * 1.05, 1e-9);
    EXPECT_NEAR(Centre().x, centre.x, 1e-9);
    EXPECT_NEAR(Centre().y, centre.y, 1e-9);
}

TEST_F(ViewToolsTest, DynPanMovesTheWindowByTheAnchorsDelta) {
    const ViewWindow before = Window();
    const Pt3D a = ViewPointAt(100, 100), p1 = ViewPointAt(130, 110), p2 = ViewPointAt(120, 90);
    Play(JournalBuilder().Move(100, 100).Press(100, 100).Move(130, 110, 1).Move(120, 90, 1).Release(120, 90));
    viewtool_DynPan(VIEWTOOL_FROM_COMMAND, 0, 0, -1, INPUT_KEY_NONE);
    // The model follows the pointer: the window moves the other way.
    const Pt3D moved = (a - p1) + (p1 - p2);
    EXPECT_NEAR(Window().min.x, before.min.x + moved.x, 1e-9);
    EXPECT_NEAR(Window().min.y, before.min.y + moved.y, 1e-9);
    EXPECT_NEAR(Window().max.x - Window().min.x, before.max.x - before.min.x, 1e-9);
    EXPECT_LT(Window().min.x, before.min.x);  // the pointer went right overall
}

struct ZoomCase {
    const char* name;
    int16_t x0, y0, x1, y1;
    bool click;  // re-centred on the first corner and zoomed by 2
    int16_t cornerX, cornerY;
};

TEST_F(ViewToolsTest, ZoomUpRectangleOrClickByTheFourPixelRule) {
    const ZoomCase cases[] = {
        {"a rectangle", 100, 80, 200, 180, false, 0, 0},
        {"exactly 4 pixels wide", 100, 80, 104, 180, true, 100, 80},
        {"exactly 4 pixels high", 100, 80, 220, 84, true, 100, 80},
        {"5 by 5 pixels", 100, 80, 105, 85, false, 0, 0},
        // A plain click: the pick box's upper left corner (box of 6 pixels).
        {"a click", 100, 80, 100, 80, true, 97, 77},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        view_->SetViewWindow(0, 0, -1000, 400, 300, 1000);
        const double w = Width();
        const Pt3D corner = ViewPointAt(c.cornerX, c.cornerY);
        const Pt3D middle = (ViewPointAt(c.x0, c.y0) + ViewPointAt(c.x1, c.y1)) * 0.5;
        const double boxHeight = std::fabs(ViewPointAt(c.x0, c.y0).y - ViewPointAt(c.x1, c.y1).y);
        JournalBuilder j;
        j.Move(c.x0, c.y0);
        if (c.x0 == c.x1 && c.y0 == c.y1)
            j.Click(c.x0, c.y0);
        else
            j.Press(c.x0, c.y0).Move(c.x1, c.y1, 1).Release(c.x1, c.y1);
        Play(j);
        viewtool_ZoomUp(1);
        if (c.click) {
            EXPECT_NEAR(Width(), w / 2, 1e-6);
            EXPECT_NEAR(Centre().x, corner.x, 1e-6);
            EXPECT_NEAR(Centre().y, corner.y, 1e-6);
        } else {
            EXPECT_NEAR(Centre().x, middle.x, 1e-6);
            EXPECT_NEAR(Centre().y, middle.y, 1e-6);
            EXPECT_NEAR(Height(), boxHeight, 1e-6);
        }
    }
    // Zoom out by a click halves the scale instead.
    view_->SetViewWindow(0, 0, -1000, 400, 300, 1000);
    const double w = Width();
    Play(JournalBuilder().Move(200, 150).Click(200, 150));
    viewtool_ZoomUp(2);
    EXPECT_NEAR(Width(), 2 * w, 1e-6);
}

TEST_F(ViewToolsTest, ControlReversesZoomUpWhileHeld) {
    globals->SetControlKeyHook(viewtool_ZoomUpControlHook);
    // The direction is zoom in at the start of Zoom Up mode 1.
    Play(JournalBuilder()
             .Move(10, 10)
             .KeyDown(VK_CONTROL)
             .Move(20, 20)
             .KeyUp(VK_CONTROL)
             .Move(30, 30)
             .Click(40, 40));
    int16_t h = 0, v = 0, button = 0, window = -1;
    uint8_t key = 0;
    int16_t directions[3] = {-1, -1, -1};
    globals->KeyState(KEY_CONTROL_STATE) = 0;
    viewtool_Reset();
    // Starts in, flips out while Control is down, back in after its release.
    win_GetNextEvent(&h, &v, &key, &button, &window, WIN_WAIT);
    directions[0] = viewtool_ZoomDirection();
    win_GetNextEvent(&h, &v, &key, &button, &window, WIN_WAIT);
    win_GetNextEvent(&h, &v, &key, &button, &window, WIN_WAIT);
    directions[1] = viewtool_ZoomDirection();
    win_GetNextEvent(&h, &v, &key, &button, &window, WIN_WAIT);
    win_GetNextEvent(&h, &v, &key, &button, &window, WIN_WAIT);
    directions[2] = viewtool_ZoomDirection();
    EXPECT_EQ(directions[1], 1 - directions[0]);
    EXPECT_EQ(directions[2], directions[0]);
    globals->SetControlKeyHook(nullptr);
}

TEST_F(ViewToolsTest, SpinTurnsAboutTheModelsCentreUntilAPress) {
    model_.Append(new TwoPoints(Pt3D(10, 0, 0), Pt3D(30, 20, 0)));
    options_.dynamicMode = RENDER_WIREFRAME;
    const Pt3D centre(20, 10, 0);
    const Pt3D eye = view_->Data().eye;
    // Three idle passes, then a press.
    Play(JournalBuilder().Move(5, 5).Empty().Empty().Empty().Press(5, 5).Release(5, 5));
    viewtool_Spin();
    Matrix3D turn;
    Matrix3D_RotationAboutAxis(centre, Pt3D(0, 0, 1), -15.0, &turn);
    Pt3D expected;
    Matrix3D_TransformPoint(&expected, eye, turn);
    EXPECT_NEAR(view_->Data().eye.x, expected.x, 1e-6);
    EXPECT_NEAR(view_->Data().eye.y, expected.y, 1e-6);
    EXPECT_NEAR(view_->Data().eye.z, expected.z, 1e-6);
    // The user's dynamic mode is back.
    EXPECT_EQ(options_.dynamicMode, RENDER_WIREFRAME);
    EXPECT_FALSE(script_.RanOut());
}

TEST_F(ViewToolsTest, ModeItemsSetTheDisplayModeAndSwitches) {
    options_.shadedStaticMode = RENDER_GOURAUD_EDGES;
    options_.useEnvironmentMap = true;
    struct Step {
        int16_t item;
        uint8_t mode;
        bool envMap;
    } steps[] = {
        {VIEWTOOL_SHADED, RENDER_GOURAUD_EDGES, true},   // shaded keeps the environment map
        {VIEWTOOL_ENVMAP, RENDER_GOURAUD_EDGES, false},  // inverts it in a shaded mode
        {VIEWTOOL_ENVMAP, RENDER_GOURAUD_EDGES, true},
        {VIEWTOOL_HIDDEN, RENDER_HIDDEN, false},  // the others clear it
        {VIEWTOOL_ENVMAP, RENDER_HIDDEN, false},  // not shaded: cleared, not inverted
        {VIEWTOOL_HIDDEN_DIMMED, RENDER_HIDDEN_DIMMED, false},
        {VIEWTOOL_WIREFRAME, RENDER_WIREFRAME, false},
    };
    for (const Step& s : steps) {
        viewtool_PaletteLoop(static_cast<int16_t>(-s.item));
        EXPECT_EQ(options_.staticMode, s.mode) << s.item;
        EXPECT_EQ(options_.useEnvironmentMap, s.envMap) << s.item;
    }
    EXPECT_EQ(viewtool_ItemValue(VIEWTOOL_WIREFRAME), 1.0);
    EXPECT_EQ(viewtool_ItemValue(VIEWTOOL_SHADED), 0.0);
    EXPECT_EQ(viewtool_ItemValue(VIEWTOOL_ENVMAP), 0.0);
    // Perspective switches the window's view, and the item shows it.
    viewtool_PaletteLoop(-VIEWTOOL_PERSPECTIVE);
    EXPECT_TRUE(view_->IsPerspective());
    EXPECT_EQ(viewtool_ItemValue(VIEWTOOL_PERSPECTIVE), 1.0);
    viewtool_PaletteLoop(-VIEWTOOL_PERSPECTIVE);
    EXPECT_FALSE(view_->IsPerspective());
    // With Control held the item opens its options, the perspective distance,
    // and leaves the switch alone.
    struct OptionsHost : ViewHost {
        int asked = 0;
        int RunPerspectiveDistance() override { return ++asked; }
    } host;
    ViewHostScope scope(&host);
    globals->KeyState(KEY_CONTROL_STATE) = 1;
    viewtool_PaletteLoop(-VIEWTOOL_PERSPECTIVE);
    globals->KeyState(KEY_CONTROL_STATE) = 0;
    EXPECT_EQ(host.asked, 1);
    EXPECT_FALSE(view_->IsPerspective());
}

// Presses the event wait does not take itself go to the palettes, as the
// program wires them.
class PalettePresses : public FakeInputServices {
  public:
    bool PaletteHandleClick(int16_t window, int16_t h, int16_t v) override {
        return popup_HandleClickInWindow(window, h, v) != 0;
    }
};

// View commands 52 to 54 run the view tools, as the program wires them.
class ToolCommands : public ViewHost {
  public:
    void RunViewTool(int16_t command) override {
        if (command == VIEW_CMD_DYN_ZOOM)
            viewtool_DynZoom(VIEWTOOL_FROM_COMMAND);
        else if (command == VIEW_CMD_ZOOM_UP_IN || command == VIEW_CMD_ZOOM_UP_OUT)
            viewtool_ZoomUp(command == VIEW_CMD_ZOOM_UP_IN ? 1 : 2);
    }
};

// The tools started from the real "ViewTools:" palette, whose presses come
// through the event wait.
class ViewToolsOnPalette : public ViewToolsTest {
  protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        input_SetServices(&presses_);
        view_SetHost(&commands_);
        ASSERT_GT(viewtool_BuildPalette(), 0);
        ASSERT_TRUE(popup_FindById(VIEWTOOL_TOOL_ID, &palette_));
        palette_->SetShown(true);
    }
    void TearDown() override {
        popup_DeleteAll();
        viewtool_ReleasePalette();
        view_SetHost(nullptr);
        ViewToolsTest::TearDown();
    }
    // A press and release in the middle of a palette item.
    void PressItem(JournalBuilder& j, int16_t item) const {
        int16_t x = 0, y = 0;
        palette_->GetItemPos(item, &x, &y);
        x = static_cast<int16_t>(x + 15);
        y = static_cast<int16_t>(y + 12);
        j.Wait(1000).Window(palette_->GetWindowId()).Press(x, y).Release(x, y);
    }

    PalettePresses presses_;
    ToolCommands commands_;
    PopUpClass* palette_ = nullptr;
};

TEST_F(ViewToolsOnPalette, AModeItemPressedWhileAToolRunsAppliesAndTheToolCarriesOn) {
    struct Case {
        const char* name;
        int16_t tool;
        bool shift;  // held from the start: the tool repeats by itself
        int16_t modeItem;
        uint8_t mode;
    } cases[] = {
        {"Dyn Zoom, repeated by the palette", VIEWTOOL_DYN_ZOOM, false, VIEWTOOL_HIDDEN, RENDER_HIDDEN},
        {"Zoom Up, repeated with Shift held", VIEWTOOL_ZOOM_UP, true, VIEWTOOL_HIDDEN_DIMMED,
         RENDER_HIDDEN_DIMMED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options_.staticMode = RENDER_WIREFRAME;
        view_->SetViewWindow(0, 0, -1000, 400, 300, 1000);
        const double w = Width();
        // One operation before the press on the mode item and one after.
        JournalBuilder j;
        if (c.shift)
            j.KeyDown(VK_SHIFT);
        for (int pass = 0; pass < 2; ++pass) {
            // A second apart, so that no two presses pair into a double click.
            j.Wait(1000).Window(0).Move(200, 150).Move(200, 150);
            if (c.tool == VIEWTOOL_DYN_ZOOM)
                j.Press(200, 150).Move(190, 150, 1).Release(190, 150);  // one zoom-in step
            else
                j.Click(200, 150);  // re-centred there and zoomed by 2
            // The tool's next wait for the buttons to be up reads this move.
            j.Move(200, 150);
            if (pass == 0)
                PressItem(j, c.modeItem);
        }
        // Choosing another tool leaves the running one.
        PressItem(j, VIEWTOOL_DYN_ROTATE);
        if (c.shift)
            j.KeyUp(VK_SHIFT);
        Play(j);
        if (c.shift) {
            win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_IDLE);
            ASSERT_GT(globals->KeyState(KEY_SHIFT_STATE), 0);
        }
        // As the tool dispatcher runs the palette's chosen item.
        palette_->SelectItem(c.tool, 0);
        viewtool_PaletteLoop(0);
        EXPECT_EQ(options_.staticMode, c.mode);
        EXPECT_EQ(viewtool_ItemValue(c.modeItem), 1.0);
        EXPECT_NEAR(Width(), c.tool == VIEWTOOL_DYN_ZOOM ? w * 0.95 * 0.95 : w / 4, 1e-6)
            << "the operation after the press on the mode item is applied too";
        EXPECT_FALSE(script_.RanOut()) << "the tool ends at the press on another tool";
        EXPECT_EQ(viewtool_RunningItem(), -1);
    }
}

TEST_F(ViewToolsTest, TypedScaleRefusesTinyValues) {
    const double w = Width();
    viewtool_ZoomUpTypedScale("0.0000001");
    viewtool_ZoomUpTypedScale("not a number");
    EXPECT_NEAR(Width(), w, 1e-9);
    viewtool_ZoomUpTypedScale("-2");
    EXPECT_NE(Width(), w);
}

}  // namespace
}  // namespace torvex::test
