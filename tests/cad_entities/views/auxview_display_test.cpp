// Drawing views on the sheet as the window sees them, through a recording drawing port:
// the frame's pen styles, tab and handles, the label and scale texts, the handle codes,
// the outline of a view seen at an angle, clipping and the opaque fill, and the contents
// swapped in as the model list for the camera's own redraw, with every list, owning-view
// id and flag word back afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/cad_entities/views/auxview_display.h"
#include "modeling/display/view/view.h"

namespace torvex::test {
namespace {

// One record shape serves three kinds of call, so the last field changes meaning: a pen style for
// lines, the background flag (0 or 1) for filled rectangles, and a constant 0 for quads.
struct LineCall {
    int16_t x1, y1, x2, y2, style;
};

// Stands in for the window's drawing port and keeps what it is asked to draw. Tests start a new
// round by assigning a fresh RecordingPort over port_. The address registered with
// auxview_SetDrawPort stays valid that way, but printing, hasPhoto and onRedraw go back to their
// defaults too.
class RecordingPort : public AuxViewDrawPort {
  public:
    bool Printing() const override { return printing; }
    bool HasPort() const override { return true; }
    // The same 400 by 200 pixels that SetUp gives window_ as its screen extents. The two must
    // agree, or the clipping tests would measure against another window than the one the frame is
    // projected into.
    void WindowSize(int16_t* w, int16_t* h) const override {
        *w = 400;
        *h = 200;
    }
    void SetFrameColor(AuxFrameColor c, const EntData&) override { colors.push_back(c); }
    void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t style) override {
        lines.push_back({x1, y1, x2, y2, style});
    }
    void FillRect(int16_t l, int16_t t, int16_t r, int16_t b, bool background) override {
        fills.push_back({l, t, r, b, static_cast<int16_t>(background)});
    }
    // Keeps points 0 and 2, which are opposite corners when the four points run round the quad, so
    // x2 - x1 is the width of a handle.
    void FillQuad(const int16_t* xs, const int16_t* ys) override {
        quads.push_back({xs[0], ys[0], xs[2], ys[2], 0});
    }
    // A fixed 6 pixels per character makes the text positions exact: "View:Front" has 10
    // characters and measures 60, "(2:1)" has 5 and measures 30.
    int16_t TextWidth(const std::string& t) const override { return static_cast<int16_t>(6 * t.size()); }
    void Text(int16_t x, int16_t y, const std::string& t) override { texts.push_back({t, x, y}); }
    // The frame is recorded before the answer is given, so a request that is turned down with
    // hasPhoto false still counts in photos.
    bool DrawPhoto(AuxViewClass&, const AuxScreenRect& frame) override {
        photos.push_back(frame);
        return hasPhoto;
    }
    // The callback runs inside the display code's own call, which lets a test look at the globals
    // while the view's contents are swapped in.
    void RedrawCamera(ViewClass& camera, int16_t mode) override {
        redraws.push_back(mode);
        if (onRedraw)
            onRedraw(camera);
    }
    // The points are copied, since the caller's array need not outlive the call.
    void PolyLine3D(EntData&, const Pt3D* points, int count, int16_t) override {
        polylines.emplace_back(points, points + count);
    }
    void DrawEntity(EntData& e, int) override { drawn.push_back(&e); }

    struct TextCall {
        std::string text;
        int16_t x, y;
    };
    bool printing = false;
    std::vector<AuxFrameColor> colors;
    std::vector<LineCall> lines, fills, quads;
    std::vector<TextCall> texts;
    std::vector<int16_t> redraws;
    std::vector<AuxScreenRect> photos;
    bool hasPhoto = true;
    std::vector<std::vector<Pt3D>> polylines;
    std::vector<EntData*> drawn;
    std::function<void(ViewClass&)> onRedraw;
};

// The eye sits on the negative y axis with z up, so the camera looks along +y. The view name
// "Front" is the one that turns up in "View:Front" in the naming test.
std::unique_ptr<ViewClass> FrontCamera() {
    auto camera = std::make_unique<ViewClass>();
    camera->SetEyeAndTarget(Pt3D(0, -100, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    camera->SetViewName("Front");
    return camera;
}

// Puts one drawing view on a sheet and points the global model list, the window views and the
// drawing port at its own members. TearDown has to undo all of these, because the members die with
// the fixture while the globals live on into the next test.
class SheetDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        previousPort_ = auxview_SetDrawPort(&port_);
        // The sheet seen from above: world (x, y) lands on screen (2x, 200 - 2y).
        window_.SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        // 200 by 100 sheet units fill 400 by 200 pixels, which gives the 2 pixels per unit set
        // below. The pixel numbers in the tests rest on this ratio: sheet point (20, 80) becomes 2
        // * 20 = 40 across and 200 - 2 * 80 = 40 down.
        ViewData& d = window_.Data();
        d.viewMin = Pt3D(0, 0, -1000);
        d.viewMax = Pt3D(200, 100, 1000);
        window_.SetScreenExtents(0, 0, 400, 200);
        d.xScale = d.yScale = 2;
        // Both globals are read before view_SetViews replaces them; the other way round TearDown
        // would restore pointers to this fixture's window.
        savedWindow_ = gWindowView;
        savedCurrent_ = gCurView;
        view_SetViews(&window_, &window_);
        ModelList = &model_;
        // A nonzero id, so the hidden-line test can tell an owner id that was put back (7) from
        // one still cleared (0).
        view_.Flags().entityId = 7;
        view_.SetSubType(AUXVIEW_MODEL);
        view_.SetCamera(FrontCamera());
        view_.SetPtsArray({Pt3D(20, 80, 0), Pt3D(120, 30, 0)});
        // The camera window is 100 by 50, the same size as the frame between the two sheet
        // corners: 120 - 20 across and 80 - 30 down.
        AuxViewSettings& s = view_.Settings();
        s.frameMinX = -50;
        s.frameMaxX = 50;
        s.frameMinY = -25;
        s.frameMaxY = 25;
        s.sheetNormal = Pt3D(0, 0, 1);
        s.shadeMode = 7;
        s.hiddenLineMode = 0;
        model_.Append(&view_);
    }
    // The list is emptied first, while view_ still exists. Members are destroyed in reverse order,
    // so view_ goes before model_ and the list would otherwise outlast its entity.
    void TearDown() override {
        model_.Reset();
        ModelList = previousList_;
        view_SetViews(savedWindow_, savedCurrent_);
        auxview_SetDrawPort(previousPort_);
    }
    // Ties a line to the view in two ways, by owner id and by link. The link type is the caller's
    // choice, as the tests compare generated, copied and dependent contents.
    void Child(LineClass& line, uint8_t link) {
        line.Flags().ownerViewId = view_.GetId();
        model_.Append(&line);
        link_Add(&view_, &line, link, 0, LINK_STATE_NORMAL);
    }

    AppSettingsScope app_;
    RecordingPort port_;
    AuxViewDrawPort* previousPort_ = nullptr;
    ViewClass window_;
    ViewClass* savedWindow_ = nullptr;
    ViewClass* savedCurrent_ = nullptr;
    EntListClass model_;
    // The initializer runs when the fixture is constructed, before SetUp points ModelList at
    // model_, so this holds the outer list.
    EntListClass* previousList_ = ModelList;
    AuxViewClass view_;
};

TEST(DrawingViewTexts, ScaleTextFollowsTheScale) {
    // From 1 up the scale is the first number; below 1 its reciprocal is the second, so 0.25 gives
    // 1 / 0.25 = 4 and "(1:4)".
    const std::pair<double, const char*> cases[] = {
        {2, "(2:1)"}, {1, "(1:1)"}, {0.5, "(1:2)"}, {0.25, "(1:4)"}, {10, "(10:1)"}};
    for (const auto& [scale, text] : cases)
        EXPECT_EQ(auxview_ScaleText(scale), text) << scale;
}

TEST(DrawingViewTexts, HandleCodesOfAScreenRectangle) {
    const AuxScreenRect r{40, 40, 240, 140};
    struct Case {
        int16_t x, y, code;
    };
    // Codes 1 to 4 are the corners clockwise from top left, 5 to 8 the edge middles from the top,
    // 9 to 12 the rest of the edges in the same order, and 0 a miss. A point 3 pixels off still
    // hits, as (43, 37) and (100, 143) show, while 4 pixels off misses, as at (36, 90). Where a
    // handle lies on an edge the handle wins: (140, 40) is 5, not 9.
    const Case cases[] = {
        {40, 40, 1},    {43, 37, 1},   {240, 40, 2}, {240, 140, 3}, {40, 140, 4},  {140, 40, 5},
        {240, 90, 6},   {140, 140, 7}, {40, 90, 8},  {42, 60, 12},  {238, 60, 10}, {100, 42, 9},
        {100, 143, 11}, {100, 90, 0},  {36, 90, 0},  {244, 90, 0},  {100, 35, 0},  {140, 144, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(auxview_HitRect(r, c.x, c.y), c.code) << c.x << "," << c.y;
}

TEST_F(SheetDisplay, FrameOfAnActiveViewHasDashedEdgesTabAndEightHandles) {
    view_.Settings().active = 1;
    auxview_DrawAll(31);
    // Corners (20, 80) and (120, 30) on screen.
    AuxScreenRect r;
    ASSERT_TRUE(auxview_FrameScreenRect(view_, window_, &r));
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 140);
    // The two vertical edges come first, then the two horizontal ones. The right and bottom edges
    // are drawn one pixel inside the rectangle, at 239 and 139 instead of 240 and 140.
    ASSERT_EQ(port_.lines.size(), 4u);
    EXPECT_EQ(port_.lines[0].style, AUXVIEW_PEN_VERTICAL);
    EXPECT_EQ(port_.lines[0].x1, 40);
    EXPECT_EQ(port_.lines[1].x1, 239);
    EXPECT_EQ(port_.lines[2].style, AUXVIEW_PEN_HORIZONTAL);
    EXPECT_EQ(port_.lines[3].y1, 139);
    EXPECT_EQ(port_.colors.front(), AuxFrameColor::active);
    ASSERT_EQ(port_.fills.size(), 1u);  // the tab
    // The tab starts at the frame's left edge, is 20 pixels wide and ends 10 pixels below the top
    // edge at 40.
    EXPECT_EQ(port_.fills[0].x1, 40);
    EXPECT_EQ(port_.fills[0].x2, 60);
    EXPECT_EQ(port_.fills[0].y2, 50);
    ASSERT_EQ(port_.quads.size(), 8u);
    for (const LineCall& q : port_.quads) {
        // Every handle is a 4-pixel square inside the frame.
        EXPECT_EQ(q.x2 - q.x1, 4);
        EXPECT_GE(q.x1, r.left);
        EXPECT_LE(q.x2, r.right);
        EXPECT_GE(q.y1, r.top);
        EXPECT_LE(q.y2, r.bottom);
    }
    EXPECT_EQ(view_.HitFrameHandle(40, 40), 1);
    EXPECT_EQ(view_.HitFrameHandle(240, 140), 3);
    EXPECT_EQ(view_.HitFrameHandle(140, 90), 0);
}

TEST_F(SheetDisplay, FrameStylesByState) {
    struct Case {
        const char* name;
        int16_t showFrame, active;
        uint8_t selected;
        size_t lines;
        int16_t style;
    };
    // Selection draws the frame even with showFrame off, and with a solid pen in place of the
    // dashed ones. None of the cases is active, which is why no handles are expected in any of
    // them.
    const Case cases[] = {
        {"hidden frame", 0, 0, 0, 0, 0},
        {"shown frame", 1, 0, 0, 4, AUXVIEW_PEN_VERTICAL},
        {"selected", 0, 0, 1, 4, AUXVIEW_PEN_SOLID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port_ = RecordingPort();
        view_.Settings().showFrame = c.showFrame;
        view_.Settings().active = c.active;
        view_.Flags().selected = c.selected;
        auxview_DrawAll(31);
        ASSERT_EQ(port_.lines.size(), c.lines);
        if (c.lines > 0)
            EXPECT_EQ(port_.lines[0].style, c.style);
        EXPECT_TRUE(port_.quads.empty());
    }
    view_.Flags().selected = 0;
}

TEST_F(SheetDisplay, LabelIsCentredAndTheScaleFollowsIt) {
    view_.SetName("View:Front");
    view_.SetScale(2);
    struct Case {
        int16_t label, scale;
        std::vector<std::string> texts;
        std::vector<int16_t> xs;
    };
    // Centre 140; "View:Front" is 60 wide, "(2:1)" 30.
    const Case cases[] = {
        {1, 0, {"View:Front"}, {110}},
        {0, 1, {"(2:1)"}, {125}},
        {1, 1, {"View:Front", "(2:1)"}, {110, 172}},
    };
    for (const Case& c : cases) {
        port_ = RecordingPort();
        view_.SetShowLabel(c.label);
        view_.SetShowScale(c.scale);
        auxview_DrawAll(31);
        ASSERT_EQ(port_.texts.size(), c.texts.size());
        for (size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(port_.texts[i].text, c.texts[i]);
            EXPECT_EQ(port_.texts[i].x, c.xs[i]);
            EXPECT_EQ(port_.texts[i].y, 136);  // 4 pixels above the bottom edge
        }
    }
}

// Counts the hit tests a pick asks for and the points the entity has at that moment.
class CornerHits : public HitTestPort {
  public:
    // Reports a hit every time, so a Pick that returns 0 must have stopped before asking. The
    // point count is taken during the call because the view has fewer points then than before and
    // after.
    int Selection_HitTestEntity(EntData& e, PickRequest*, PickResult*, void*) override {
        points.push_back(e.NumDefPts());
        return 1;
    }
    std::vector<int32_t> points;
};

TEST_F(SheetDisplay, ViewSeenAtAnAngleDrawsOnlyItsOutlineAndIsNotPicked) {
    CornerHits hits;
    HitTestPortScope hitScope(&hits);
    // The window looks down the z axis, so a sheet normal along y is at right angles to the line
    // of sight.
    view_.Settings().sheetNormal = Pt3D(0, 1, 0);
    view_.Settings().showFrame = 1;
    auxview_DrawAll(31);
    EXPECT_TRUE(port_.lines.empty());
    ASSERT_EQ(port_.polylines.size(), 1u);
    // Four corners plus the first one again, which closes the outline.
    ASSERT_EQ(port_.polylines[0].size(), 5u);
    EXPECT_EQ(port_.polylines[0][0], port_.polylines[0][4]);
    EXPECT_EQ(view_.Pick(nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(hits.points.empty());
    // Face on: hit at the frame corners alone, also for a view with more points; the
    // points are all back afterwards.
    view_.Settings().sheetNormal = Pt3D(0, 0, 1);
    // The first two points are the frame corners and the last two are extra. The hit test must see
    // 2 points, and NumDefPts must be 4 again once Pick returns.
    view_.SetPtsArray({Pt3D(20, 80, 0), Pt3D(120, 30, 0), Pt3D(50, 50, 0), Pt3D(55, 50, 0)});
    EXPECT_EQ(view_.Pick(nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(hits.points, (std::vector<int32_t>{2}));
    EXPECT_EQ(view_.NumDefPts(), 4);
}

TEST_F(SheetDisplay, OpaqueViewFillsItsClippedFrameAndDrawsItsChildren) {
    LineClass generated(new Pt3D(0, 0, 0), new Pt3D(1, 0, 0));
    LineClass copied(new Pt3D(0, 0, 0), new Pt3D(0, 0, 1));
    Child(generated, LINK_AUXVIEW_CHILD);
    Child(copied, LINK_AUXVIEW_COPY);
    view_.Settings().opaque = 1;
    // Partly left of and above the window.
    view_.SetPtsArray({Pt3D(-10, 110, 0), Pt3D(50, 60, 0)});
    auxview_DrawAll(31);
    ASSERT_FALSE(port_.fills.empty());
    // The frame's top left corner projects to (-20, -20); the fill is cut to start at 1 across and
    // 0 down.
    EXPECT_EQ(port_.fills[0].x1, 1);
    EXPECT_EQ(port_.fills[0].y1, 0);
    EXPECT_EQ(port_.drawn, (std::vector<EntData*>{&generated, &copied}));
    // Wholly outside the window: nothing at all.
    port_ = RecordingPort();
    // On screen this frame runs from -200 to -100 across, so its right edge is still left of the
    // window.
    view_.SetPtsArray({Pt3D(-100, 110, 0), Pt3D(-50, 60, 0)});
    auxview_DrawAll(31);
    EXPECT_TRUE(port_.drawn.empty());
    EXPECT_TRUE(port_.fills.empty());
    // The two lines are locals that die before TearDown runs, so the list must let go of them
    // here. The view goes back in to leave the list as SetUp made it.
    model_.Reset();
    model_.Append(&view_);
}

TEST_F(SheetDisplay, HiddenLinePassSwapsInTheContentsAndPutsEverythingBack) {
    LineClass generated(new Pt3D(0, 0, 0), new Pt3D(1, 0, 0));
    LineClass dependent(new Pt3D(0, 0, 0), new Pt3D(0, 0, 1));
    Child(generated, LINK_AUXVIEW_CHILD);
    Child(dependent, LINK_AUXVIEW_VIEWDEPEND);
    view_.Settings().hiddenLineMode = 3;
    view_.Settings().opaque = 1;
    std::vector<EntData*> seen;
    std::vector<int32_t> owners;
    ViewClass* drawnThrough = nullptr;
    // Runs while the camera redraws, the one moment when ModelList holds the view's contents and
    // gCurView is its camera. The findings are copied out and checked after the passes, when the
    // globals have been restored.
    port_.onRedraw = [&](ViewClass&) {
        for (EntListElement* el = ModelList->GetHead(); el != nullptr; el = el->Next()) {
            seen.push_back(el->GetEntity());
            owners.push_back(el->GetEntity()->Flags().ownerViewId);
        }
        drawnThrough = gCurView;
    };
    auxview_DrawAll(30);
    auxview_DrawAll(31);
    // Pass 30 does the redraw and hands hiddenLineMode on as the mode. A single entry after both
    // passes shows that pass 31 does not redraw.
    EXPECT_EQ(port_.redraws, (std::vector<int16_t>{3}));
    EXPECT_EQ(seen, (std::vector<EntData*>{&generated, &dependent}));
    // The owner ids read 0 during the redraw and 7 again afterwards.
    EXPECT_EQ(owners, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(drawnThrough, view_.Camera());
    // Afterwards: the real list, the ids, the window's view.
    EXPECT_EQ(ModelList, &model_);
    EXPECT_EQ(generated.Flags().ownerViewId, 7);
    EXPECT_EQ(dependent.Flags().ownerViewId, 7);
    EXPECT_EQ(gCurView, &window_);
    // Pass 31 drew after the hidden-line result: no fill over it.
    EXPECT_TRUE(port_.fills.empty());
    model_.Reset();
    model_.Append(&view_);
}

// A photo mode with a valid picture paints the picture into the frame instead of
// the camera's drawing; without one (or before any render) the camera draws.
TEST_F(SheetDisplay, APhotoModeViewPaintsItsPictureIntoItsFrame) {
    view_.Settings().hiddenLineMode = 17;
    view_.Settings().photoValid = 1;
    auxview_DrawAll(30);
    ASSERT_EQ(port_.photos.size(), 1u);
    EXPECT_LT(port_.photos[0].left, port_.photos[0].right);
    EXPECT_TRUE(port_.redraws.empty()) << "the picture stands for the camera's drawing";
    // The picture is still marked valid, but the port now declines to paint it. The view falls
    // back to the camera redraw, which gets mode 5 and not the view's own 17.
    port_.hasPhoto = false;
    auxview_DrawAll(30);
    EXPECT_EQ(port_.redraws, (std::vector<int16_t>{5}));
    view_.Settings().photoValid = 0;
    auxview_DrawAll(30);
    // Two requests came from the first two passes, the declined one included; the third pass adds
    // none because photoValid is 0.
    EXPECT_EQ(port_.photos.size(), 2u) << "no picture is asked for before a render made one";
}

TEST_F(SheetDisplay, LabelsNameTheViewByItsKind) {
    // The section and auxiliary kinds write the letter twice, a detail once. A model view takes no
    // part of its name from the label and stays "View:Front".
    const std::pair<uint8_t, const char*> cases[] = {{AUXVIEW_DETAIL, "Detail A"},
                                                     {AUXVIEW_SECTION, "Section A-A"},
                                                     {AUXVIEW_ALIGNED_SECTION, "Section A-A"},
                                                     {AUXVIEW_AUXILIARY, "Auxiliary A-A"},
                                                     {AUXVIEW_MODEL, "View:Front"}};
    for (const auto& [kind, name] : cases) {
        view_.SetSubType(kind);
        view_.SetLabel("A");
        char buffer[64];
        EXPECT_STREQ(view_.GetName(buffer, sizeof buffer), name);
        // A mark's label names its view the same way.
        view_.SetName("");
        auxview_SetNameFromLabel(view_, "A");
        EXPECT_STREQ(view_.GetName(buffer, sizeof buffer), name);
    }
    // Only drawing views are named.
    const Pt3D a(0, 0, 0), b(1, 0, 0);
    LineClass line(&a, &b);
    line.SetName("edge");
    auxview_SetNameFromLabel(line, "A");
    char buffer[64];
    EXPECT_STREQ(line.GetName(buffer, sizeof buffer), "edge");
}

TEST_F(SheetDisplay, PrintedPictureSizeFollowsThePagesResolution) {
    // 2 window pixels per sheet unit: 200 pixels are 100 units, at 150 per unit 15000.
    int w = 0, h = 0;
    view_.PrintPixelSize(200, 100, 150, &w, &h);
    EXPECT_EQ(w, 15000);
    // The height follows the same steps: 100 pixels are 50 units, and 50 * 150 = 7500.
    EXPECT_EQ(h, 7500);
    view_.Settings().photoValid = 1;
    view_.Settings().photoResolution = 150;
    EXPECT_TRUE(view_.PhotoIsCurrent(150));
    // A valid picture is current just for the resolution it was made at; asking for 300 when it
    // was made at 150 gives false although photoValid is set.
    EXPECT_FALSE(view_.PhotoIsCurrent(300));
}

}  // namespace
}  // namespace torvex::test
