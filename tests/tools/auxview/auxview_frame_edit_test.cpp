// Activation and frame editing of drawing views on a sheet seen from above, with the
// pointer scripted: handle drags, refused zero-size frames, projected views turned by a
// Control drag, activation by click, the tab's menu and the menu's undoable items.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/cad_entities/views/auxview_display.h"
#include "modeling/display/view/view.h"
#include "modeling/ports/message_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/auxview/auxview_frame_edit.h"
#include "modeling/tools/auxview/auxview_input.h"
#include "modeling/tools/auxview/auxview_ops.h"
#include "modeling/tools/auxview/auxview_palette.h"
#include "modeling/tools/auxview/auxview_tools.h"
#include "modeling/tools/auxview/changeview_dialog.h"
#include "modeling/undo/undolist.h"

namespace torvex::test {
namespace {

struct Point {
    int16_t x, y;
};

class ScriptedInput : public AuxViewInputPort {
  public:
    bool ViewsDrawn() const override { return drawn; }
    void SetViewsDrawn() override { drawn = true; }
    bool ControlDown() const override { return control; }
    bool NextDrag(int16_t* x, int16_t* y) override {
        if (next >= drag.size())
            return false;
        *x = drag[next].x;
        *y = drag[next].y;
        ++next;
        return true;
    }
    int32_t TrackMenu(int32_t base, const std::vector<std::string>& items, int16_t, int16_t) override {
        ++menus;
        menuBase = base;
        menuTexts = items;
        return menuItem;
    }
    bool NextHover(int16_t* x, int16_t* y, int16_t* button) override {
        if (nextHover >= hover.size())
            return false;
        const HoverStep& h = hover[nextHover++];
        *x = h.x, *y = h.y, *button = h.button;
        return true;
    }
    bool PointerPosition(int16_t* x, int16_t* y) override {
        if (!pointer)
            return false;
        *x = pointer->x, *y = pointer->y;
        return true;
    }
    void SetCursor(int16_t id) override { cursors.push_back(id); }
    void RestoreCursor() override { ++restores; }
    // The Change View dialog's answer, and the View Properties dialog moving the camera's
    // eye (unset: cancelled).
    bool RunChangeViewDialog(int16_t, int16_t* index) override {
        *index = changeViewAnswer;
        return changeViewAnswer != -1;
    }
    bool RunViewPropertiesDialog(ViewClass& camera) override {
        ++viewPropsRuns;
        if (!viewPropsEye)
            return false;
        // The dialog sets the camera with the up direction it had.
        camera.SetEyeAndTarget(*viewPropsEye, camera.Data().reference, camera.Data().up);
        return true;
    }
    // The properties dialog: the values it was shown, answered with an edit (none: cancel).
    bool RunPropertiesDialog(AuxViewProps* values, uint8_t kind) override {
        shownProps = *values;
        shownKind = kind;
        if (!editProps)
            return false;
        editProps(*values);
        return true;
    }
    void Script(std::vector<Point> points) {
        drag = std::move(points);
        next = 0;
    }
    bool drawn = true;
    bool control = false;
    std::vector<Point> drag;
    size_t next = 0;
    int menus = 0;
    int16_t menuItem = 0;
    int32_t menuBase = 0;
    std::vector<std::string> menuTexts;
    struct HoverStep {
        int16_t x, y, button;
    };
    std::vector<HoverStep> hover;
    size_t nextHover = 0;
    std::vector<int16_t> cursors;
    int restores = 0;
    int16_t changeViewAnswer = -1;
    std::optional<Pt3D> viewPropsEye;
    std::optional<Point> pointer;
    int viewPropsRuns = 0;
    std::function<void(AuxViewProps&)> editProps;
    AuxViewProps shownProps;
    uint8_t shownKind = 0;
};

std::unique_ptr<ViewClass> FrontCamera() {
    auto camera = std::make_unique<ViewClass>();
    camera->SetEyeAndTarget(Pt3D(0, -100, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    return camera;
}

Pt3D Unit(const Pt3D& p) {
    const double l = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    return Pt3D(p.x / l, p.y / l, p.z / l);
}

void ExpectNear(const Pt3D& a, const Pt3D& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
}

class FrameEditing : public ::testing::Test {
  protected:
    void SetUp() override {
        previousInput_ = auxview_SetInput(&input_);
        // The sheet seen from above: world (x, y) lands on screen (2x, 200 - 2y).
        window_.SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        ViewData& d = window_.Data();
        d.viewMin = Pt3D(0, 0, -1000);
        d.viewMax = Pt3D(200, 100, 1000);
        window_.SetScreenExtents(0, 0, 400, 200);
        d.xScale = d.yScale = 2;
        savedWindow_ = gWindowView;
        savedCurrent_ = gCurView;
        view_SetViews(&window_, &window_);
        ModelList = &model_;
        undo_SetCurrent(&history_);
        view_ = new AuxViewClass();
        view_->Flags().entityId = 7;
        view_->SetSubType(AUXVIEW_MODEL);
        view_->SetCamera(FrontCamera());
        view_->SetPtsArray({Pt3D(20, 80, 0), Pt3D(120, 30, 0)});  // screen (40, 40) to (240, 140)
        AuxViewSettings& s = view_->Settings();
        s.frameMinX = -50;
        s.frameMaxX = 50;
        s.frameMinY = -25;
        s.frameMaxY = 25;
        s.sheetNormal = Pt3D(0, 0, 1);
        model_.Append(view_);
    }
    void TearDown() override {
        if (globals != nullptr)
            globals->ActiveDrawingView = nullptr;
        undo_SetCurrent(nullptr);
        history_.Clear();
        model_.Clear(1);
        ModelList = savedList_;
        view_SetViews(savedWindow_, savedCurrent_);
        auxview_SetInput(previousInput_);
    }
    AuxScreenRect Rect(AuxViewClass& v) {
        AuxScreenRect r;
        EXPECT_TRUE(auxview_FrameScreenRect(v, window_, &r));
        return r;
    }

    AppSettingsScope app_;
    ScriptedInput input_;
    AuxViewInputPort* previousInput_ = nullptr;
    UndoList history_;
    ViewClass window_;
    ViewClass* savedWindow_ = nullptr;
    ViewClass* savedCurrent_ = nullptr;
    EntListClass model_{EntListOwnership::Owning};
    EntListClass* savedList_ = ModelList;
    AuxViewClass* view_ = nullptr;
};

TEST(DrawingViewCursors, EachHandleHasItsCursor) {
    const std::pair<int16_t, int16_t> cases[] = {{1, 117}, {3, 117},  {2, 120},  {4, 120},
                                                 {5, 118}, {7, 118},  {6, 119},  {8, 119},
                                                 {9, 115}, {11, 115}, {10, 116}, {12, 116}};
    for (const auto& [handle, cursor] : cases) {
        EXPECT_EQ(auxview_HandleCursor(handle, false), cursor) << handle;
        EXPECT_EQ(auxview_HandleCursor(handle, true), 20) << handle;
    }
}

TEST_F(FrameEditing, TopLeftHandleMovesOnlyTheMinimumCorner) {
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        view_->SetPtsArray({Pt3D(20, 80, 0), Pt3D(120, 30, 0)});
        AuxViewSettings& s = view_->Settings();
        s.scale = scale;
        s.frameMinX = -50, s.frameMaxX = 50, s.frameMinY = -25, s.frameMaxY = 25;
        ASSERT_TRUE(auxview_MoveFrame(*view_, 40, 40, 50, 45, 1));
        const AuxScreenRect r = Rect(*view_);
        EXPECT_EQ(r.left, 50);
        EXPECT_EQ(r.top, 45);
        EXPECT_EQ(r.right, 240);
        EXPECT_EQ(r.bottom, 140);
        // The frame shows 5/100 less across and 2.5/50 less down; the window keeps
        // the scale's relation to the frame.
        EXPECT_NEAR(s.frameMaxX - s.frameMinX, 95, 1e-9);
        EXPECT_NEAR(s.frameMaxY - s.frameMinY, 47.5, 1e-9);
        // What stays in the frame stays where it was on screen: the camera's window
        // still ends where it did on the right and at the bottom.
        const ViewData& camera = view_->Camera()->Data();
        EXPECT_NEAR(camera.viewMax.x, 50 / scale, 1e-9);
        EXPECT_NEAR(camera.viewMin.y, -25 / scale, 1e-9);
        EXPECT_NEAR(camera.viewMin.x, -50 / scale + 10 * (100 / scale) / 200, 1e-9);
        if (scale == 1) {
            EXPECT_NEAR(s.frameMaxX, 50, 1e-9);
            EXPECT_NEAR(s.frameMinY, -25, 1e-9);
        }
    }
}

TEST_F(FrameEditing, EdgesMoveTheViewWithoutChangingItsSize) {
    struct Case {
        int16_t handle;
        int16_t dx, dy;  // of the frame on screen
    };
    const Case cases[] = {{9, 0, 6}, {11, 0, 6}, {10, 8, 0}, {12, 8, 0}, {13, 8, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        const AuxScreenRect before = Rect(*view_);
        const AuxViewSettings window = view_->Settings();
        ASSERT_TRUE(auxview_MoveFrame(*view_, 100, 100, 108, 106, c.handle));
        const AuxScreenRect after = Rect(*view_);
        EXPECT_EQ(after.left - before.left, c.dx);
        EXPECT_EQ(after.top - before.top, c.dy);
        EXPECT_EQ(after.right - after.left, before.right - before.left);
        EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
        EXPECT_EQ(view_->Settings().frameMinX, window.frameMinX);
        EXPECT_EQ(view_->Settings().frameMaxY, window.frameMaxY);
    }
}

TEST_F(FrameEditing, AFrameDraggedToNothingIsRefused) {
    const AuxScreenRect before = Rect(*view_);
    EXPECT_FALSE(auxview_MoveFrame(*view_, 40, 40, 240, 60, 1));
    EXPECT_FALSE(auxview_MoveFrame(*view_, 240, 90, 30, 90, 6));
    const AuxScreenRect after = Rect(*view_);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right, before.right);
    // Through the drag: the refused step leaves the frame and no undo step behind.
    input_.Script({{240, 60}});
    EXPECT_FALSE(auxview_EditFrame(*view_, 40, 40, 1));
    EXPECT_EQ(history_.CountUndo(), 0);
    EXPECT_EQ(Rect(*view_).left, before.left);
}

TEST_F(FrameEditing, ADragIsOneUndoStep) {
    input_.Script({{45, 42}, {50, 45}});
    ASSERT_TRUE(auxview_EditFrame(*view_, 40, 40, 1));
    EXPECT_EQ(Rect(*view_).left, 50);
    ASSERT_EQ(history_.CountUndo(), 1);
    history_.PerformUndo(0);
    EXPECT_EQ(Rect(*view_).left, 40);
    EXPECT_EQ(Rect(*view_).top, 40);
    EXPECT_EQ(view_->Settings().frameMinX, -50);
}

TEST_F(FrameEditing, ControlDragMakesAProjectedViewTurnedTowardsTheDrag) {
    struct Case {
        const char* name;
        Point end;
        Pt3D eyeDirection;
    };
    // The source looks from the front (-y), up +z.
    const Case cases[] = {
        {"right", {300, 92}, Pt3D(1, 0, 0)},
        {"left", {-60, 88}, Pt3D(-1, 0, 0)},
        {"down", {142, 190}, Pt3D(0, 0, -1)},
        {"up", {138, 10}, Pt3D(0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input_.control = true;
        input_.Script({c.end});
        const int32_t before = model_.Count();
        ASSERT_TRUE(auxview_EditFrame(*view_, 140, 90, 13));
        ASSERT_EQ(model_.Count(), before + 1);
        AuxViewClass* copy = auxview_Of(model_.TailEntity());
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy->Camera(), view_->Camera());
        const ViewData& d = copy->Camera()->Data();
        ExpectNear(Unit(d.eye - d.reference), c.eyeDirection);
        EXPECT_EQ(globals->ActiveDrawingView, copy);
        // The source is untouched.
        ExpectNear(Unit(view_->Camera()->Data().eye), Pt3D(0, -1, 0));
        auxview_Activate(nullptr);
    }
    // Other kinds take the click and make nothing.
    view_->SetSubType(AUXVIEW_DETAIL);
    const int32_t before = model_.Count();
    input_.Script({{300, 90}});
    EXPECT_TRUE(auxview_EditFrame(*view_, 140, 90, 13));
    EXPECT_EQ(model_.Count(), before);
}

// The drag of a projected view: a copy made where the drag ends (1), none when the
// user left the tool during the drag (0).
TEST_F(FrameEditing, AProjectedViewIsMadeByItsDragUnlessTheToolIsLeft) {
    input_.Script({{200, 92}, {300, 92}});
    int32_t before = model_.Count();
    EXPECT_EQ(auxview_DragProjectedView(*view_, 140, 90), 1);
    EXPECT_EQ(model_.Count(), before + 1);
    auxview_Activate(nullptr);
    before = model_.Count();
    input_.Script({{300, 92}});
    gLeaveTool = 1;
    EXPECT_EQ(auxview_DragProjectedView(*view_, 140, 90), 0);
    gLeaveTool = 0;
    EXPECT_EQ(model_.Count(), before);
}

TEST_F(FrameEditing, ClicksActivateAndDeactivate) {
    // Not drawn since the last redraw: no click reaches a view.
    input_.drawn = false;
    EXPECT_FALSE(auxview_HandleClick(140, 90, 0, 1));
    input_.drawn = true;
    // Another window's click.
    EXPECT_FALSE(auxview_HandleClick(140, 90, 3, 1));
    // Inside a face-on frame: activated, drawn through its camera.
    EXPECT_TRUE(auxview_HandleClick(140, 90, 0, 1));
    EXPECT_EQ(globals->ActiveDrawingView, view_);
    EXPECT_EQ(view_->Settings().active, 1);
    EXPECT_EQ(gCurView, view_->Camera());
    // The active view's own frame: the click goes on to the running tool.
    EXPECT_FALSE(auxview_HandleClick(140, 90, 0, 1));
    // Outside every frame: deactivated.
    EXPECT_TRUE(auxview_HandleClick(300, 170, 0, 1));
    EXPECT_EQ(globals->ActiveDrawingView, nullptr);
    EXPECT_EQ(view_->Settings().active, 0);
    EXPECT_EQ(gCurView, &window_);
    // A view at an angle to the window is not activated.
    view_->Settings().sheetNormal = Pt3D(0, 1, 0);
    EXPECT_TRUE(auxview_HandleClick(140, 90, 0, 1));
    EXPECT_EQ(globals->ActiveDrawingView, nullptr);
}

TEST_F(FrameEditing, TheTabsFarCornerOpensTheMenuOnePixelFurtherDoesNot) {
    auxview_Activate(view_);
    struct Case {
        int16_t x, y;
        bool opens;
    };
    const Case cases[] = {{40, 40, true}, {60, 50, true}, {61, 50, false}, {60, 51, false}, {100, 90, false}};
    for (const Case& c : cases) {
        input_.menus = 0;
        EXPECT_EQ(auxview_TitleClick(*view_, c.x, c.y), c.opens) << c.x << "," << c.y;
        EXPECT_EQ(input_.menus, c.opens ? 1 : 0);
    }
}

// The operations menu: base 33 and its eight items in order; the chosen item comes
// back, a number outside the eight as 0.
TEST_F(FrameEditing, TheViewMenuOffersItsEightOperationsAndAnswersTheChoice) {
    input_.menuItem = 5;
    EXPECT_EQ(auxview_ViewMenu(*view_, 45, 45), 5);
    EXPECT_EQ(input_.menuBase, 33);
    EXPECT_EQ(input_.menuTexts,
              (std::vector<std::string>{"Properties...", "Delete View and Contents", "Align With View...",
                                        "Centre Contents", "Change Orientation...", "Fit Frame", "Explode",
                                        "Scale To Fit"}));
    input_.menuItem = 9;
    EXPECT_EQ(auxview_ViewMenu(*view_, 45, 45), 0);
}

TEST_F(FrameEditing, ExplodePutsTheCurvesInModelSpaceAndOneUndoRestoresTheView) {
    auto* generated = new LineClass(new Pt3D(0, 0, 0), new Pt3D(10, 0, 0));
    generated->Flags().ownerViewId = view_->GetId();
    model_.Append(generated);
    link_Add(view_, generated, LINK_AUXVIEW_CHILD, 0, LINK_STATE_NORMAL);
    auxview_Activate(view_);
    input_.menuItem = 7;
    ASSERT_TRUE(auxview_TitleClick(*view_, 45, 45));
    EXPECT_NE(view_->Flags().deleteState, 0);
    EXPECT_NE(generated->Flags().deleteState, 0);
    EXPECT_EQ(globals->ActiveDrawingView, nullptr);
    std::vector<EntData*> sheet;
    for (EntListElement* el = model_.GetHead(); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e->Flags().deleteState == 0 && e->Type() == ENT_LINE)
            sheet.push_back(e);
    }
    ASSERT_EQ(sheet.size(), 1u);
    EXPECT_EQ(sheet[0]->Flags().ownerViewId, 0);
    ASSERT_EQ(history_.CountUndo(), 1);
    history_.PerformUndo(0);
    EXPECT_EQ(view_->Flags().deleteState, 0);
    EXPECT_EQ(generated->Flags().deleteState, 0);
    EXPECT_NE(sheet[0]->Flags().deleteState, 0);
}

TEST_F(FrameEditing, TheDrawingToolMakesAFrontViewInTheRectangleAndUndoTakesItAway) {
    const int32_t before = model_.Count();
    AuxViewClass* made = auxview_CreateDrawingView(Pt3D(100, 80, 0), Pt3D(160, 40, 0));
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(model_.Count(), before + 1);
    EXPECT_EQ(model_.TailEntity(), made);
    EXPECT_EQ(made->Flags().subType, AUXVIEW_MODEL);
    EXPECT_EQ(made->Settings().showFrame, 1);
    EXPECT_EQ(made->Settings().active, 0);
    char name[64];
    EXPECT_STREQ(made->GetName(name, sizeof name), "Front");
    ASSERT_NE(made->Camera(), nullptr);
    ExpectNear(Unit(made->Camera()->Data().eye - made->Camera()->Data().reference), Pt3D(0, -1, 0));
    // Face on in the window, its frame on the rectangle: (200, 40) to (320, 120) on screen.
    EXPECT_TRUE(made->SeenFaceOn(window_.Data().normal));
    const AuxScreenRect r = Rect(*made);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right, 320);
    EXPECT_EQ(r.bottom, 120);
    EXPECT_NEAR(made->Settings().frameMaxX - made->Settings().frameMinX, 60, 1e-9);
    ASSERT_EQ(history_.CountUndo(), 1);
    history_.PerformUndo(0);
    EXPECT_NE(made->Flags().deleteState, 0);
}

TEST_F(FrameEditing, RegenViewsRegeneratesTheStaleViewsAndHoldsThem) {
    auto* held = new AuxViewClass();
    held->SetSubType(AUXVIEW_MODEL);
    held->Settings().regenHold = 2.0;  // missed a regeneration while held
    auto* waiting = new AuxViewClass();
    waiting->SetSubType(AUXVIEW_MODEL);
    waiting->Flags().needsRegen = 1;
    auto* current = new AuxViewClass();
    current->SetSubType(AUXVIEW_MODEL);
    current->Settings().regenHold = 1.0;
    for (AuxViewClass* v : {held, waiting, current})
        model_.Append(v);
    EXPECT_EQ(auxview_CountStale(), 2);
    EXPECT_EQ(auxview_RegenerateStale(), 2);
    EXPECT_EQ(held->Settings().regenHold, 1.0);
    EXPECT_EQ(waiting->Settings().regenHold, 1.0);
    EXPECT_EQ(current->Settings().regenHold, 1.0);
    held->Flags().needsRegen = 0;
    waiting->Flags().needsRegen = 0;
    EXPECT_EQ(auxview_CountStale(), 0);
    EXPECT_EQ(auxview_RegenerateStale(), 0);
}

// The properties dialog is shown the frame's corners in the window's own view; corners
// moved there shift the view's window by the same amounts and become its corner points,
// in one undo step that puts them back. Cancel changes and records nothing.
TEST_F(FrameEditing, PropertiesCornersMoveTheFrameInOneUndoStep) {
    const Pt3D first = view_->AccessPts(ENT_PTS_START)[0];
    const Pt3D second = view_->AccessPts(ENT_PTS_START)[1];
    const int16_t before = history_.CountUndo();
    auxview_EditProperties(*view_);
    EXPECT_EQ(history_.CountUndo(), before) << "a cancelled dialog recorded a step";
    EXPECT_EQ(input_.shownKind, AUXVIEW_MODEL);
    ASSERT_TRUE(input_.shownProps.hasFrame);
    Pt3D corners[2] = {first, second};
    window_.WorldToViewPoints(2, corners);
    EXPECT_NEAR(input_.shownProps.frame[0], corners[0].x, 1e-9);
    EXPECT_NEAR(input_.shownProps.frame[1], corners[1].x, 1e-9);
    EXPECT_NEAR(input_.shownProps.frame[2], corners[0].y, 1e-9);
    EXPECT_NEAR(input_.shownProps.frame[3], corners[1].y, 1e-9);

    view_->Settings().autoFrame = 1;
    input_.editProps = [](AuxViewProps& p) {
        p.frame[0] -= 4;  // first corner x
        p.frame[1] += 6;  // second corner x
        p.frame[2] += 3;  // first corner y
        p.frame[3] -= 2;  // second corner y
    };
    auxview_EditProperties(*view_);
    EXPECT_EQ(history_.CountUndo(), before + 1);
    const AuxViewSettings& s = view_->Settings();
    EXPECT_DOUBLE_EQ(s.frameMinX, -54);
    EXPECT_DOUBLE_EQ(s.frameMaxX, 56);
    EXPECT_DOUBLE_EQ(s.frameMinY, -27);
    EXPECT_DOUBLE_EQ(s.frameMaxY, 28);
    EXPECT_EQ(s.autoFrame, 0);
    ExpectNear(view_->AccessPts(ENT_PTS_START)[0], first + Pt3D(-4, 3, 0));
    ExpectNear(view_->AccessPts(ENT_PTS_START)[1], second + Pt3D(6, -2, 0));

    // A corner that is no number leaves the frame alone.
    input_.editProps = [](AuxViewProps& p) { p.frame[0] = std::nan(""); };
    auxview_EditProperties(*view_);
    EXPECT_DOUBLE_EQ(view_->Settings().frameMinX, -54);

    // Back to where it was, corners and window, by undoing both edits.
    history_.PerformUndo(0);
    history_.PerformUndo(0);
    EXPECT_DOUBLE_EQ(view_->Settings().frameMinX, -50);
    EXPECT_DOUBLE_EQ(view_->Settings().frameMaxY, 25);
    ExpectNear(view_->AccessPts(ENT_PTS_START)[0], first);
}

// The pointer resting on the active view's handles: each handle's cursor shows as the
// pointer reaches it, the tool's cursor comes back once it leaves them, and a press on a
// handle drags that handle from where the button went down.
TEST_F(FrameEditing, HoveringOverHandlesShowsTheirCursorsAndAPressDragsTheHandle) {
    auxview_Activate(view_);
    // The frame spans screen (40, 40) to (240, 140).
    ASSERT_EQ(view_->HitFrameHandle(40, 40), 1);
    ASSERT_EQ(view_->HitFrameHandle(140, 40), 5);
    ASSERT_EQ(view_->HitFrameHandle(240, 40), 2);
    ASSERT_EQ(view_->HitFrameHandle(140, 90), 0);

    // Not over a handle: nothing tracked, no cursor.
    EXPECT_FALSE(auxview_HandleClick(140, 90, 0, 0));
    EXPECT_TRUE(input_.cursors.empty());

    // Over the top-left corner, then the top middle, then off every handle.
    input_.hover = {{40, 41, 0}, {140, 40, 0}, {141, 40, 0}, {140, 90, 0}};
    EXPECT_FALSE(auxview_HandleClick(40, 40, 0, 0));
    EXPECT_EQ(input_.cursors, (std::vector<int16_t>{117, 118}));
    EXPECT_EQ(input_.restores, 1);
    EXPECT_EQ(input_.nextHover, 4u);
    EXPECT_EQ(history_.CountUndo(), 0);

    // The tool is left while over a handle: the cursor comes back as well.
    input_.cursors.clear();
    input_.restores = 0;
    input_.hover.clear();
    input_.nextHover = 0;
    EXPECT_FALSE(auxview_HandleClick(240, 40, 0, 0));
    EXPECT_EQ(input_.cursors, (std::vector<int16_t>{120}));
    EXPECT_EQ(input_.restores, 1);

    // A press on the top-right corner after resting on the top middle: that corner is
    // dragged from the press by (+10, +5), in one undo step.
    input_.cursors.clear();
    input_.restores = 0;
    input_.hover = {{240, 40, 0}, {240, 40, 1}};
    input_.nextHover = 0;
    input_.Script({{250, 45}});
    EXPECT_TRUE(auxview_HandleClick(140, 40, 0, 0));
    EXPECT_EQ(input_.cursors, (std::vector<int16_t>{118, 120}));
    EXPECT_EQ(input_.restores, 1);
    const AuxScreenRect r = Rect(*view_);
    EXPECT_EQ(r.right, 250);
    EXPECT_EQ(r.top, 45);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.bottom, 140);
    EXPECT_EQ(history_.CountUndo(), 1);
}

// The Change View dialog's View Properties button: the camera takes the eye given there
// with z as up (y when it then looks along z), in one undo step that turns it back;
// Cancel in either dialog changes and records nothing.
TEST_F(FrameEditing, ViewPropertiesFromChangeViewTurnTheCameraInOneUndoStep) {
    const ViewData before = view_->Camera()->Data();
    struct Case {
        const char* name;
        int16_t changeView;
        std::optional<Pt3D> eye;
        bool turned;
        Pt3D up;
    };
    const Case cases[] = {
        {"Change View cancelled", -1, Pt3D(100, 0, 0), false, Pt3D()},
        {"View Properties cancelled", CHANGEVIEW_RESULT_PROPERTIES, std::nullopt, false, Pt3D()},
        {"from the side", CHANGEVIEW_RESULT_PROPERTIES, Pt3D(100, 0, 0), true, Pt3D(0, 0, 1)},
        {"from above", CHANGEVIEW_RESULT_PROPERTIES, Pt3D(0, 0, 100), true, Pt3D(0, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view_->Camera()->Data() = before;
        input_.changeViewAnswer = c.changeView;
        input_.viewPropsEye = c.eye;
        const int16_t steps = history_.CountUndo();
        auxview_ChangeOrientation(*view_);
        const ViewData& d = view_->Camera()->Data();
        if (!c.turned) {
            EXPECT_EQ(history_.CountUndo(), steps);
            ExpectNear(d.eye, before.eye);
            ExpectNear(d.up, before.up);
            continue;
        }
        ASSERT_EQ(history_.CountUndo(), steps + 1);
        ExpectNear(d.eye, *c.eye);
        ExpectNear(Unit(d.up), c.up);
        history_.PerformUndo(0);
        ExpectNear(view_->Camera()->Data().eye, before.eye);
        ExpectNear(view_->Camera()->Data().up, before.up);
    }
    EXPECT_EQ(input_.viewPropsRuns, 3);
}

// The boxes the palette's tools show: kind, text and caption, answered from a script.
class ScriptedBoxes : public MessagePort {
  public:
    int MessageBox(int kind, const std::string& text, const std::string& caption) override {
        shown.push_back({kind, text, caption});
        return answer;
    }
    struct Box {
        int kind;
        std::string text, caption;
    };
    std::vector<Box> shown;
    int answer = 0;
};

class MessageScope {
  public:
    explicit MessageScope(MessagePort* port) { message_SetPort(port); }
    ~MessageScope() { message_SetPort(nullptr); }
};

TEST(DrawingViewPlacement, ThePointFollowsTheDirectionsCode) {
    struct Case {
        Pt3D direction;
        int16_t x, y;
        int16_t wantX, wantY;
    };
    // Start (100, 100), pointer (130, 70), the point in (150, 140).
    const Case cases[] = {
        {Pt3D(0, 0, 0), 150, 140, 150, 140},    // free: left as it is
        {Pt3D(1, 0, 0), 150, 140, 130, 140},    // the pointer's x
        {Pt3D(0, 1, 0), 150, 140, 150, 70},     // the pointer's y
        {Pt3D(-1, 0, 0), 150, 140, 150, 100},   // along the screen's x through the start
        {Pt3D(0.6, 0.8, 0), 100, 50, 124, 68},  // the foot on the slanted line (y up)
        {Pt3D(0.6, 0.8, 0), 101, 50, 124, 67},  // (124.36, 67.52) truncated
    };
    for (const Case& c : cases) {
        int16_t x = c.x, y = c.y;
        auxview_ConstrainPoint(c.direction, 100, 100, 130, 70, &x, &y);
        EXPECT_EQ(x, c.wantX) << c.direction.x << ", " << c.direction.y;
        EXPECT_EQ(y, c.wantY) << c.direction.x << ", " << c.direction.y;
    }
}

// No stale view: one message and nothing regenerated. Stale views: a question naming
// how many; no (or a box that is not shown) leaves them, yes regenerates and holds them.
TEST_F(FrameEditing, RegenViewsAsksFirstAndRegeneratesOnlyOnYes) {
    ScriptedBoxes boxes;
    MessageScope scope(&boxes);
    view_->Settings().regenHold = 1.0;
    auxview_RegenViewsTool();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, 1);
    EXPECT_EQ(history_.CountUndo(), 0);

    auto* held = new AuxViewClass();
    held->SetSubType(AUXVIEW_MODEL);
    held->Settings().regenHold = 2.0;
    auto* waiting = new AuxViewClass();
    waiting->SetSubType(AUXVIEW_MODEL);
    waiting->Flags().needsRegen = 1;
    model_.Append(held);
    model_.Append(waiting);
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        boxes.shown.clear();
        boxes.answer = answer;
        auxview_RegenViewsTool();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].kind, 2) << "a yes-or-no question";
        EXPECT_EQ(boxes.shown[0].text.rfind("2 ", 0), 0u) << boxes.shown[0].text;
        EXPECT_EQ(held->Settings().regenHold, answer != 0 ? 1.0 : 2.0);
        EXPECT_EQ(waiting->Settings().regenHold, answer != 0 ? 1.0 : 0.0);
    }
}

// The pick of a drawing view: a click activates the view under it; a view of the kind
// asked for is answered, one of another kind says so and the pick goes on.
TEST_F(FrameEditing, APickedViewMustBeOfTheKindAskedFor) {
    ScriptedBoxes boxes;
    MessageScope scope(&boxes);
    struct Case {
        uint8_t kind;
        int16_t purpose;
        bool taken;
    };
    const Case cases[] = {
        {AUXVIEW_MODEL, AUXVIEW_PICK_ANY, true},          {AUXVIEW_MODEL, AUXVIEW_PICK_SECTION, true},
        {AUXVIEW_DETAIL, AUXVIEW_PICK_SECTION, false},    {AUXVIEW_AUXILIARY, AUXVIEW_PICK_AUXILIARY, true},
        {AUXVIEW_SECTION, AUXVIEW_PICK_AUXILIARY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " for " + std::to_string(c.purpose));
        auxview_Activate(nullptr);
        view_->SetSubType(c.kind);
        boxes.shown.clear();
        input_.hover = {{140, 90, 1}};
        input_.nextHover = 0;
        AuxViewClass* picked = auxview_PickView("Pick a view", c.purpose);
        EXPECT_EQ(picked, c.taken ? view_ : nullptr);
        EXPECT_EQ(boxes.shown.size(), c.taken ? 0u : 1u);
    }
    // Active already and of the kind: no click is asked for.
    view_->SetSubType(AUXVIEW_MODEL);
    input_.hover.clear();
    input_.nextHover = 0;
    EXPECT_EQ(auxview_PickView("Pick a view", AUXVIEW_PICK_SECTION), view_);
    view_->Flags().deleteState = 1;
    EXPECT_FALSE(auxview_IsLive(view_));
    EXPECT_EQ(globals->ActiveDrawingView, nullptr);
    view_->Flags().deleteState = 0;
}

// A placed view follows the pointer from where it is, only along its direction, until
// the click that puts it down.
TEST_F(FrameEditing, APlacedViewMovesOnlyAlongItsDirection) {
    struct Case {
        Pt3D direction;
        int16_t left, top;
    };
    // The frame's centre (140, 90) starts under the pointer; it moves to (160, 120).
    const Case cases[] = {
        {Pt3D(0, 0, 0), 60, 70},
        {Pt3D(1, 0, 0), 40, 70},
        {Pt3D(0, 1, 0), 60, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.direction.x) + ", " + std::to_string(c.direction.y));
        view_->SetPtsArray({Pt3D(20, 80, 0), Pt3D(120, 30, 0)});
        view_->Settings().frameMinX = -50, view_->Settings().frameMaxX = 50;
        view_->Settings().frameMinY = -25, view_->Settings().frameMaxY = 25;
        input_.pointer = Point{140, 90};
        input_.hover = {{150, 100, 0}, {150, 100, 0}, {160, 120, 0}, {160, 120, 1}};
        input_.nextHover = 0;
        EXPECT_TRUE(auxview_PlaceView(*view_, c.direction));
        const AuxScreenRect r = Rect(*view_);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.right - r.left, 200) << "the frame keeps its size";
    }
    // Without a pointer position nothing moves.
    input_.pointer.reset();
    EXPECT_FALSE(auxview_PlaceView(*view_, Pt3D(0, 0, 0)));
}

}  // namespace
}  // namespace torvex::test
