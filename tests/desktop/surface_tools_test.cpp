// The "Surfaces:" palette and its tools on the desktop, as a user meets them:
// Window > Surfaces shows the group under the Tools bar; each of its five
// buttons torn off as a palette of its own shows a picture on every button.
// Then one case per tool: curves drawn with the Tools palette by real clicks,
// the tool's button pressed on its torn-off palette, the curves clicked; the
// new surface (or plane) shows in the root window's pixels, is saved through
// File > Save As and read back, and Edit > Undo takes it away again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

constexpr size_t kPrimsGroup = 0, kSurfaceGroup = 1;
constexpr size_t kPlaneButton = 0, kCylinderButton = 3, kPrimsButtons = 5;
constexpr size_t kNetButton = 0, kRuledButton = 1, kSkinButton = 2, kNSidedButton = 3, kRevolutionButton = 4;
constexpr size_t kSwept1Button = 5, kSwept2Button = 6, kSwept3Button = 7, kTubeButton = 8;
constexpr size_t kLineButton = 1, kCircleButton = 3;
constexpr size_t kFileMenu = 0, kEditMenu = 1;
constexpr size_t kSaveAsRow = 4;
constexpr int kSavedSurface = 15, kSavedPlane = 2, kSavedGroup = 22;

class SurfaceToolsDesktop : public DesktopTest {
  protected:
    void Begin() {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        grid_ = FindGrid();
        ASSERT_TRUE(grid_.Found()) << "no grid found in the drawing";
        selectPrompt_ = desktop_->Capture(PromptStrip());
    }
    // A palette's button pressed until its tool's prompt shows; a tool
    // that runs already at once counts as started.
    void Press(const std::string& name, size_t button, size_t fewest) {
        PressUntilPrompt(name, button, fewest, selectPrompt_, true);
    }
    // Window > Surfaces until the group shows.
    bool ShowSurfaces() { return ShowGroupPalette(kSurfacesRow, "Surfaces", false, &group_); }
    // The Surface palette (or another group) torn off and one of its buttons pressed.
    void StartTool(size_t group, size_t button, size_t fewest) {
        ASSERT_TRUE(ShowSurfaces()) << "Window > Surfaces showed no Surfaces palette";
        const std::string palette =
            TearOffGroup(&group_, group, 5, Frame().rect.CentreX() + 150, Frame().rect.y + 100);
        ASSERT_FALSE(palette.empty()) << "group " << group << " did not come off as a palette";
        ASSERT_NO_FATAL_FAILURE(Press(palette, button, fewest));
    }
    Grid FindGrid() { return DrawingGrid(Still(), Frame().rect); }
    // A grid-surface file of 5 by 6 points 10 apart, rising gently from
    // one corner, named on the command line of the program started; Ctrl+F
    // fits it to the drawing.
    void StartWithGridFile() {
        const std::string path = Scratch() + "/grid.dat";
        std::string text = "5 6\n";
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 6; ++j)
                text += std::to_string(-20 + 10 * i) + " " + std::to_string(-25 + 10 * j) + " " +
                        std::to_string(0.05 * i * j) + "\n";
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        ASSERT_NO_FATAL_FAILURE(StartProgram({path}));
        desktop_->Key("ctrl+f");
        desktop_->Settle(2000);
    }
    void ClickAt(int x, int y) {
        desktop_->Move(x, y);
        desktop_->Settle(700);
        desktop_->Click(x, y);
        desktop_->Settle(1000);
    }
    void ClickAtGrid(int i, int j, int dx = 0, int dy = 0) { ClickAt(grid_.X(i) + dx, grid_.Y(j) - dy); }
    // Clicks with Shift held, then a click on nothing ends the pick.
    void PickAll(const std::vector<std::pair<int, int>>& at, int dx = 0, int dy = 0) {
        desktop_->KeyDown("Shift_L");
        for (const auto& [i, j] : at)
            ClickAtGrid(i, j, dx, dy);
        desktop_->KeyUp("Shift_L");
        desktop_->Settle(500);
        ClickAtGrid(-5, -4, grid_.Cell() / 3, grid_.Cell() / 3);
    }
    // A line between two grid crossings, drawn with the Tools palette's Line tool.
    void DrawLine(int i0, int j0, int i1, int j1) {
        ASSERT_NO_FATAL_FAILURE(Press("Tools", kLineButton, kCircleButton + 1));
        ClickAtGrid(i0, j0);
        desktop_->Move((grid_.X(i0) + grid_.X(i1)) / 2, (grid_.Y(j0) + grid_.Y(j1)) / 2);
        desktop_->Settle(700);
        ClickAtGrid(i1, j1);
        desktop_->Key("Escape");
        desktop_->Settle(700);
    }
    void ChooseRow(size_t title, size_t row) {
        const WindowInfo menu = OpenMenu(title);
        ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "menu " << title << " did not open";
        const std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_GT(rows.size(), row) << "menu " << title;
        desktop_->Click(rows[row].rect.x + 40, rows[row].rect.CentreY());
        Park();
        desktop_->Settle(2000);
    }
    std::vector<SavedEntity> SaveAndReadBack(const std::string& name) {
        desktop_->Key("Escape");
        desktop_->Settle(1000);
        const std::string path = Scratch() + "/" + name + ".tx";
        std::vector<SavedEntity> saved;
        if (!SaveAs(path)) {
            ADD_FAILURE() << "File > Save As saved nothing";
            return saved;
        }
        std::string why;
        EXPECT_TRUE(ReadSavedDocument(path, Scratch() + "/reader", &saved, &why)) << why;
        return saved;
    }
    static size_t CountOf(const std::vector<SavedEntity>& saved, int type, int subType) {
        return static_cast<size_t>(std::count_if(saved.begin(), saved.end(), [&](const SavedEntity& e) {
            return e.type == type && (subType < 0 || e.subType == subType) && !e.hidden;
        }));
    }
    // The pixels in the rectangle change when the surface comes, and go back with Edit > Undo.
    void ExpectShownThenUndone(const QImage& before, const Rect& where, const std::string& name, int type,
                               int subType) {
        desktop_->Settle(1500);
        const QImage made = Still();
        KeepPicture(made, "surftools-" + name + ".png");
        const int shown = DifferingPixels(before, made, where);
        EXPECT_GT(shown, 30) << "the " << name << " does not show";
        const std::vector<SavedEntity> saved = SaveAndReadBack(name);
        EXPECT_EQ(CountOf(saved, type, subType), 1u) << Describe(saved);
        ASSERT_NO_FATAL_FAILURE(ChooseRow(kEditMenu, 0));
        const QImage undone = Still();
        KeepPicture(undone, "surftools-" + name + "-undone.png");
        // The pointer's snap mark may still show there; the surface's own lines are gone.
        EXPECT_LT(DifferingPixels(before, undone, where), shown / 3) << "the " << name << " still shows";
        const std::vector<SavedEntity> after = SaveAndReadBack(name + "-undone");
        EXPECT_EQ(CountOf(after, type, subType), 0u) << Describe(after);
        EXPECT_TRUE(program_->Running()) << "the program ended";
        for (const std::string& fault : WindowFaults())
            ADD_FAILURE() << fault;
    }
    Rect Around(int i0, int j0, int i1, int j1) {
        const int x0 = std::min(grid_.X(i0), grid_.X(i1)), x1 = std::max(grid_.X(i0), grid_.X(i1));
        const int y0 = std::min(grid_.Y(j0), grid_.Y(j1)), y1 = std::max(grid_.Y(j0), grid_.Y(j1));
        return {x0 - 4, y0 - 4, x1 - x0 + 9, y1 - y0 + 9};
    }

    WindowInfo group_;
    Grid grid_;
    QImage selectPrompt_;
};

// Window > Surfaces, then each group button torn off: every palette has its
// title, a painted face and a picture on each button.
TEST_F(SurfaceToolsDesktop, EverySurfacesGroupTearsOffWithItsPictures) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(ShowSurfaces()) << "Window > Surfaces showed no Surfaces palette";
    QImage picture;
    const std::vector<Rect> groups = ButtonsOfPalette("Surfaces", &group_, 5, &picture);
    ASSERT_EQ(groups.size(), 5u);
    for (const Rect& cell : groups)
        EXPECT_TRUE(CellHasPicture(picture, cell));
    struct Group {
        const char* title;
        size_t buttons;
    };
    constexpr Group kGroups[] = {{"Surface Primitives", 5},
                                 {"Surface", 9},
                                 {"Surface Features", 5},
                                 {"Surface Utils", 8},
                                 {"Surface Local", 5}};
    const WindowInfo frame = Frame();
    for (size_t g = 0; g < std::size(kGroups); ++g) {
        SCOPED_TRACE(kGroups[g].title);
        const std::string torn = TearOffGroup(&group_, g, 5, frame.rect.CentreX() + 100,
                                              frame.rect.y + 120 + 60 * static_cast<int>(g));
        ASSERT_EQ(torn, kGroups[g].title);
        Park();
        desktop_->Settle(1500);
        WindowInfo palette;
        QImage shot;
        const std::vector<Rect> tools = ButtonsOfPalette(torn, &palette, kGroups[g].buttons, &shot);
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(UnpaintedWhy(shot), "");
        EXPECT_EQ(tools.size(), kGroups[g].buttons);
        for (size_t i = 0; i < tools.size(); ++i)
            EXPECT_TRUE(CellHasPicture(shot, tools[i])) << "button " << i << " shows no picture";
        if (HasFailure())
            KeepPicture(desktop_->Capture(), "surftools-group-" + std::to_string(g) + ".png");
    }
    EXPECT_TRUE(program_->Running()) << "the program ended";
}

// The Plane tool of "Surface Prims": a click makes a plane there.
TEST_F(SurfaceToolsDesktop, ThePlaneToolPlacesAPlaneWhereTheUserClicks) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    const QImage before = Still();
    ASSERT_NO_FATAL_FAILURE(StartTool(kPrimsGroup, kPlaneButton, 1));
    ClickAtGrid(1, 1);
    desktop_->Key("Escape");
    ExpectShownThenUndone(before, Around(0, 0, 2, 2), "plane", kSavedPlane, -1);
}

class SurfaceEditDesktop : public SurfaceToolsDesktop {};

// A plane placed with the Plane tool (normal to X: seen edge on from the top,
// a line up the screen), selected with a click on it, Window > Edit Object on
// it, its first angle typed on the plane's page and Apply clicked: the plane
// turns about its upright axis and shows face on, as wide as a grid cell or
// more beyond the line it was.
TEST_F(SurfaceEditDesktop, APlaneTurnsOnScreenWhenItsFirstAngleIsTypedAndApplied) {
    constexpr size_t kFirstAngleField = 6;
    constexpr int kApplyX = 91, kApplyY = 381;
    ASSERT_NO_FATAL_FAILURE(Begin());
    const QImage before = Still();
    ASSERT_NO_FATAL_FAILURE(StartTool(kPrimsGroup, kPlaneButton, 1));
    ClickAtGrid(7, 0);
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    const int c = grid_.Cell();
    const int x = grid_.X(7), y = grid_.Y(0);
    const QImage placed = Still();
    KeepPicture(placed, "edit-surface-placed.png");
    // A click on the line away from its centre selects the plane.
    ClickAt(x, y - c / 2);
    desktop_->Settle(1000);

    ASSERT_NO_FATAL_FAILURE(ChooseRow(kWindowMenu, 14));
    WindowInfo window;
    ASSERT_TRUE(WaitUntil([&] { return desktop_->FindWindow("Edit Object", false, &window); }, 10000))
        << "Window > Edit Object opened no window";
    desktop_->Settle(1500);
    // The window moved aside by its title bar, left of the plane.
    const int aside = std::max(Frame().rect.x + 40, x - 3 * c - 20 - window.rect.w);
    desktop_->Drag(window.rect.x + 60, window.rect.y - 10, aside + 60, window.rect.y - 10);
    desktop_->Settle(1500);
    ASSERT_TRUE(desktop_->FindWindow("Edit Object", false, &window));
    const QImage open = desktop_->Capture();
    KeepPicture(open, "edit-surface-page.png");
    // The probe: the drawing about the plane, right of the window and its frame.
    const int left = std::max(x - 3 * c, window.rect.x + window.rect.w + 10);
    ASSERT_LT(left, x - c / 2) << "the window covers the plane";
    const Rect around{left, y - 4 * c, x + 4 * c - left, 8 * c};
    const Rect line = ChangedBox(before, placed, around);
    ASSERT_GT(line.h, c) << "the plane does not show as a line up the screen";
    const std::vector<int> fields = WhiteFieldRows(open, window.rect);
    ASSERT_GT(fields.size(), kFirstAngleField) << "the plane's page shows " << fields.size() << " fields";

    desktop_->Click(window.rect.x + 130, fields[kFirstAngleField] + 6);
    desktop_->Settle(500);
    desktop_->Key("End");
    desktop_->Key("shift+Home");
    desktop_->Type("60");
    desktop_->Settle(500);
    KeepPicture(desktop_->Capture(window.rect), "edit-surface-typed.png");
    desktop_->Click(window.rect.x + kApplyX, window.rect.y + kApplyY);
    desktop_->Settle(2000);
    const QImage turned = Still();
    KeepPicture(turned, "edit-surface-turned.png");
    const Rect face = ChangedBox(before, turned, around);
    EXPECT_GT(face.w, line.w + c) << "the plane did not turn: " << line.w << " wide, then " << face.w;
    EXPECT_GT(DifferingPixels(placed, turned, around), c * c) << "the drawing about the plane did not change";
    EXPECT_TRUE(program_->Running()) << "the program ended";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// "Surface Primitives" torn off the group's first button shows a picture on
// each of its five buttons in one column; its Cylinder button, then two
// clicks, place a cylinder of surfaces (its group saved), which Edit > Undo
// takes away again.
TEST_F(SurfaceToolsDesktop, TheSurfPrimPaletteCylinderByTwoClicks) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    const QImage before = Still();
    ASSERT_TRUE(ShowSurfaces()) << "Window > Surfaces showed no Surfaces palette";
    const std::string torn =
        TearOffGroup(&group_, kPrimsGroup, 5, Frame().rect.CentreX() + 150, Frame().rect.y + 100);
    ASSERT_EQ(torn, "Surface Primitives");
    Park();
    desktop_->Settle(1500);
    WindowInfo palette;
    QImage shot;
    const std::vector<Rect> cells = ButtonsOfPalette(torn, &palette, kPrimsButtons, &shot);
    ASSERT_EQ(cells.size(), kPrimsButtons);
    KeepPicture(shot, "surfprim-palette.png");
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_TRUE(CellHasPicture(shot, cells[i])) << "button " << i << " shows no picture";
        EXPECT_EQ(cells[i].x, cells[0].x) << "one column";
    }
    ASSERT_NO_FATAL_FAILURE(Press(torn, kCylinderButton, kPrimsButtons));
    ClickAtGrid(-1, 0);
    ClickAtGrid(2, 0);
    desktop_->Key("Escape");
    ExpectShownThenUndone(before, Around(-2, -2, 3, 2), "surfprim-cylinder", kSavedGroup, -1);
}

// Two lines skinned: the sheet's end edges join the lines' ends.
TEST_F(SurfaceToolsDesktop, TwoLinesSkinnedShowTheSheet) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(DrawLine(-3, 1, 3, 1));
    ASSERT_NO_FATAL_FAILURE(DrawLine(-3, -1, 3, -1));
    const QImage before = Still();
    ASSERT_NO_FATAL_FAILURE(StartTool(kSurfaceGroup, kSkinButton, 9));
    PickAll({{0, 1}, {1, -1}}, grid_.Cell() / 3);
    ExpectShownThenUndone(before, Around(-3, 1, -3, -1), "skin", kSavedSurface, 13);
}

// Two parallel lines, the second drawn against the first, joined by the
// Surface palette's Skin tool (both picked at once) or its Net tool (one line
// as each direction's curves): the saved surface is the flat strip between
// the lines, its area their length times their distance.
TEST_F(SurfaceToolsDesktop, TwoParallelLinesSkinnedOrNettedMakeTheStripBetweenThem) {
    const struct {
        const char* name;
        size_t button;
        int subType;
    } cases[] = {{"skin-against", kSkinButton, 13}, {"net-of-two-lines", kNetButton, 251}};
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(DrawLine(-3, 1, 3, 1));
    ASSERT_NO_FATAL_FAILURE(DrawLine(3, -1, -3, -1));
    const std::vector<SavedEntity> lines = SaveAndReadBack("two-lines");
    std::vector<SavedEntity> drawn;
    for (const SavedEntity& e : lines)
        if (e.type == kSavedLine && e.points.size() == 2)
            drawn.push_back(e);
    ASSERT_EQ(drawn.size(), 2u) << Describe(lines);
    const SavedPoint &a = drawn[0].points[0], &b = drawn[0].points[1], &c = drawn[1].points[0];
    const double length = std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
    // The distance of the second line's start from the first line.
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double apart = std::hypot(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx) / length;
    ASSERT_TRUE(ShowSurfaces()) << "Window > Surfaces showed no Surfaces palette";
    const std::string palette =
        TearOffGroup(&group_, kSurfaceGroup, 5, Frame().rect.CentreX() + 150, Frame().rect.y + 100);
    ASSERT_FALSE(palette.empty()) << "the Surface group did not come off as a palette";
    for (const auto& tool : cases) {
        const QImage before = Still();
        ASSERT_NO_FATAL_FAILURE(Press(palette, tool.button, 9));
        if (tool.button == kNetButton) {
            PickAll({{0, 1}}, grid_.Cell() / 3);
            PickAll({{1, -1}}, grid_.Cell() / 3);
        } else {
            PickAll({{0, 1}, {1, -1}}, grid_.Cell() / 3);
        }
        desktop_->Settle(1500);
        KeepPicture(Still(), std::string("surftools-") + tool.name + ".png");
        EXPECT_GT(DifferingPixels(before, Still(), Around(-3, 1, 3, -1)), 30)
            << tool.name << " does not show";
        const std::vector<SavedEntity> saved = SaveAndReadBack(tool.name);
        std::vector<SavedEntity> strips;
        for (const SavedEntity& e : saved)
            if (e.type == kSavedSurface && e.subType == tool.subType && !e.hidden)
                strips.push_back(e);
        ASSERT_EQ(strips.size(), 1u) << tool.name << ": " << Describe(saved);
        EXPECT_NEAR(strips[0].volume, length * apart, 1e-6 * length * apart)
            << tool.name << ": the saved area is not the strip's";
        ASSERT_NO_FATAL_FAILURE(ChooseRow(kEditMenu, 0));
    }
    EXPECT_TRUE(program_->Running()) << "the program ended";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

class SkinEditDesktop : public SurfaceToolsDesktop {};

// Three lines (the middle one short) skinned with the Surface palette's skin
// tool, the skin picked by a click on its curved side, Window > Edit Object
// on it, the Closed box of its page clicked and Apply clicked: the skin runs
// on from the last line back to the first, its closing sides showing beyond
// the lines' left ends; Edit > Undo takes the closing back.
TEST_F(SkinEditDesktop, ASkinClosedOnItsPageIsRedrawnAndUndone) {
    // The Closed box is the page's first row; Apply lies below the page.
    constexpr int kClosedX = 17, kClosedY = 60;
    constexpr int kApplyX = 91, kApplyY = 381;
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(DrawLine(-3, 2, 3, 2));
    ASSERT_NO_FATAL_FAILURE(DrawLine(-1, 0, 1, 0));
    ASSERT_NO_FATAL_FAILURE(DrawLine(-3, -2, 3, -2));
    const QImage lines = Still();
    ASSERT_NO_FATAL_FAILURE(StartTool(kSurfaceGroup, kSkinButton, 9));
    PickAll({{0, 2}, {0, 0}, {0, -2}}, grid_.Cell() / 3);
    desktop_->Key("Escape");
    desktop_->Settle(1500);
    const QImage skinned = Still();
    KeepPicture(skinned, "edit-skin-made.png");
    // The skin's right side, curving in from the first line's end to the
    // short line's: a click on it picks the skin.
    const int c = grid_.Cell();
    const Rect side{grid_.X(1) + 2, grid_.Y(1) - 2, grid_.X(3) - grid_.X(1) - 4, 5};
    const Rect curve = ChangedBox(lines, skinned, side);
    ASSERT_GT(curve.w, 0) << "the skin's side does not show between the lines";
    ClickAt(curve.x + curve.w / 2, grid_.Y(1));
    desktop_->Settle(1000);

    ASSERT_NO_FATAL_FAILURE(ChooseRow(kWindowMenu, 14));
    WindowInfo window;
    ASSERT_TRUE(WaitUntil([&] { return desktop_->FindWindow("Edit Object", false, &window); }, 10000))
        << "Window > Edit Object opened no window";
    desktop_->Settle(1500);
    KeepPicture(desktop_->Capture(window.rect), "edit-skin-page.png");
    // The probe: beyond the lines' left ends, clear of the window.
    const int right = grid_.X(-3) - 4;
    const int left = grid_.X(-3) - 4 * c;
    const Rect beyond{left, grid_.Y(3), right - left, grid_.Y(-3) - grid_.Y(3)};
    ASSERT_TRUE(right < window.rect.x || left > window.rect.x + window.rect.w)
        << "the window covers the drawing left of the lines";
    const QImage open = Still();
    desktop_->Click(window.rect.x + kClosedX, window.rect.y + kClosedY);
    desktop_->Settle(800);
    KeepPicture(desktop_->Capture(window.rect), "edit-skin-clicked.png");
    desktop_->Click(window.rect.x + kApplyX, window.rect.y + kApplyY);
    desktop_->Settle(2500);
    const QImage closed = Still();
    KeepPicture(closed, "edit-skin-closed.png");
    const int shown = DifferingPixels(open, closed, beyond);
    EXPECT_GT(shown, 2 * c) << "the closed skin does not show beyond the lines";

    ASSERT_NO_FATAL_FAILURE(ChooseRow(kEditMenu, 0));
    desktop_->Settle(1500);
    const QImage undone = Still();
    KeepPicture(undone, "edit-skin-undone.png");
    EXPECT_LT(DifferingPixels(open, undone, beyond), shown / 3) << "Edit > Undo left the closing";
    EXPECT_TRUE(program_->Running()) << "the program ended";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// Two lines joined by a ruled surface.
TEST_F(SurfaceToolsDesktop, TwoLinesMakeARuledSheet) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(DrawLine(-3, 1, 3, 1));
    ASSERT_NO_FATAL_FAILURE(DrawLine(-3, -1, 3, -1));
    const QImage before = Still();
    ASSERT_NO_FATAL_FAILURE(StartTool(kSurfaceGroup, kRuledButton, 9));
    PickAll({{0, 1}, {1, -1}}, grid_.Cell() / 3);
    ExpectShownThenUndone(before, Around(3, 1, 3, -1), "ruled", kSavedSurface, 11);
}

// A line turned a full turn about two clicked points: the cylinder's far
// side shows mirrored across the axis.
TEST_F(SurfaceToolsDesktop, ALineRevolvedAboutTwoPointsShowsTheCylinder) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(DrawLine(2, -2, 2, 2));
    const QImage before = Still();
    ASSERT_NO_FATAL_FAILURE(StartTool(kSurfaceGroup, kRevolutionButton, 9));
    ClickAtGrid(2, 0, 0, grid_.Cell() / 3);
    ClickAtGrid(0, -3);
    ClickAtGrid(0, 3);
    ExpectShownThenUndone(before, Around(-2, -2, -2, 2), "revolution", kSavedSurface, 12);
}

// Four lines of a square covered by NSided; shaded, the cover fills it.
TEST_F(SurfaceToolsDesktop, FourLinesCoveredByNSidedFillTheSquareShaded) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(DrawLine(0, 0, 3, 0));
    ASSERT_NO_FATAL_FAILURE(DrawLine(3, 0, 3, 3));
    ASSERT_NO_FATAL_FAILURE(DrawLine(3, 3, 0, 3));
    ASSERT_NO_FATAL_FAILURE(DrawLine(0, 3, 0, 0));
    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    const QImage before = Still();
    ASSERT_NO_FATAL_FAILURE(StartTool(kSurfaceGroup, kNSidedButton, 9));
    const int third = grid_.Cell() / 3;
    // Along each side, a third of a cell off the grid's crossings.
    desktop_->KeyDown("Shift_L");
    ClickAtGrid(1, 0, third, 0);
    ClickAtGrid(3, 1, 0, third);
    ClickAtGrid(2, 3, third, 0);
    ClickAtGrid(0, 2, 0, third);
    desktop_->KeyUp("Shift_L");
    desktop_->Settle(500);
    ClickAtGrid(-5, -4, third, third);
    ExpectShownThenUndone(before, {grid_.X(1), grid_.Y(2), grid_.X(2) - grid_.X(1), grid_.Y(1) - grid_.Y(2)},
                          "nsided", kSavedSurface, 14);
}

bool IsRed(QRgb p) {
    return qRed(p) > 160 && qGreen(p) < 90 && qBlue(p) < 90;
}

int RedPixels(const QImage& shot, int x, int y, int reach) {
    int n = 0;
    for (int py = y - reach; py <= y + reach; ++py)
        for (int px = x - reach; px <= x + reach; ++px)
            if (shot.valid(px, py) && IsRed(shot.pixel(px, py)))
                ++n;
    return n;
}

// Two lines of an open corner picked for NSided: the question whether to
// show the open ends answered Yes, then its explanation; a red marker shows
// at each open end and no cover is made; the markers are saved, and Edit >
// Undo takes them away again.
TEST_F(SurfaceToolsDesktop, AnOpenChainForNSidedGetsItsOpenEndsMarked) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(DrawLine(0, 0, 3, 0));
    ASSERT_NO_FATAL_FAILURE(DrawLine(3, 0, 3, 3));
    const QImage before = Still();
    const int reach = 6;
    EXPECT_EQ(RedPixels(before, grid_.X(0), grid_.Y(0), reach), 0);
    ASSERT_NO_FATAL_FAILURE(StartTool(kSurfaceGroup, kNSidedButton, 9));
    std::set<xcb_window_t> windows = WindowIds();
    const int third = grid_.Cell() / 3;
    desktop_->KeyDown("Shift_L");
    ClickAtGrid(1, 0, third, 0);
    ClickAtGrid(3, 1, 0, third);
    desktop_->KeyUp("Shift_L");
    desktop_->Settle(500);
    ClickAtGrid(-5, -4, third, third);
    WindowInfo question;
    ASSERT_TRUE(WaitForDialog(windows, &question)) << "no question whether to show the open ends";
    desktop_->Settle(1500);
    desktop_->Key("Return");
    windows.insert(question.id);
    WindowInfo explanation;
    ASSERT_TRUE(WaitForDialog(windows, &explanation)) << "Yes showed no explanation";
    desktop_->Settle(1500);
    desktop_->Key("Return");
    desktop_->Settle(2000);
    const QImage marked = Still();
    KeepPicture(marked, "surftools-nsided-open.png");
    EXPECT_GT(RedPixels(marked, grid_.X(0), grid_.Y(0), reach), 3) << "no marker at the first open end";
    EXPECT_GT(RedPixels(marked, grid_.X(3), grid_.Y(3), reach), 3) << "no marker at the second open end";
    EXPECT_EQ(RedPixels(marked, grid_.X(3), grid_.Y(0), reach), 0) << "a marker where the lines meet";
    const std::vector<SavedEntity> saved = SaveAndReadBack("nsided-open");
    EXPECT_EQ(CountOf(saved, 8, -1), 2u) << Describe(saved);
    EXPECT_EQ(CountOf(saved, kSavedSurface, -1), 0u) << Describe(saved);
    ASSERT_NO_FATAL_FAILURE(ChooseRow(kEditMenu, 0));
    const QImage undone = Still();
    KeepPicture(undone, "surftools-nsided-open-undone.png");
    EXPECT_EQ(RedPixels(undone, grid_.X(0), grid_.Y(0), reach), 0) << "the marker still shows";
    const std::vector<SavedEntity> after = SaveAndReadBack("nsided-open-undone");
    EXPECT_EQ(CountOf(after, 8, -1), 0u) << Describe(after);
    EXPECT_EQ(CountOf(after, 9, -1), 2u) << Describe(after);
    EXPECT_TRUE(program_->Running()) << "the program ended";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// A net of two lines each way; shaded, the sheet fills between them.
TEST_F(SurfaceToolsDesktop, ANetOfTwoFamiliesFillsShaded) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(DrawLine(0, 0, 3, 0));
    ASSERT_NO_FATAL_FAILURE(DrawLine(0, 3, 3, 3));
    ASSERT_NO_FATAL_FAILURE(DrawLine(0, 0, 0, 3));
    ASSERT_NO_FATAL_FAILURE(DrawLine(3, 0, 3, 3));
    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    const QImage before = Still();
    ASSERT_NO_FATAL_FAILURE(StartTool(kSurfaceGroup, kNetButton, 9));
    const int third = grid_.Cell() / 3;
    PickAll({{1, 0}, {1, 3}}, third, 0);
    PickAll({{0, 1}, {3, 1}}, 0, third);
    ExpectShownThenUndone(before, {grid_.X(1), grid_.Y(2), grid_.X(2) - grid_.X(1), grid_.Y(1) - grid_.Y(2)},
                          "net", kSavedSurface, 251);
}

// Swept1: a line swept along two clicked points; its far end shows.
TEST_F(SurfaceToolsDesktop, ALineSweptAlongTwoPointsShowsItsEnds) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(DrawLine(-3, 1, 3, 1));
    const QImage before = Still();
    ASSERT_NO_FATAL_FAILURE(StartTool(kSurfaceGroup, kSwept1Button, 9));
    ClickAtGrid(0, 1, grid_.Cell() / 3);
    ClickAtGrid(-5, 0);
    ClickAtGrid(-5, -2);
    ExpectShownThenUndone(before, Around(3, 1, 3, -1), "swept1", kSavedSurface, 28);
}

// Swept2: a line swept along a line at right angles to it.
TEST_F(SurfaceToolsDesktop, ALineSweptAlongAPathShowsItsFarEnd) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(DrawLine(-3, -1, -3, 1));
    ASSERT_NO_FATAL_FAILURE(DrawLine(-3, -1, 3, -1));
    const QImage before = Still();
    ASSERT_NO_FATAL_FAILURE(StartTool(kSurfaceGroup, kSwept2Button, 9));
    ClickAtGrid(-3, 0, 0, grid_.Cell() / 3);
    ClickAtGrid(0, -1, grid_.Cell() / 3);
    ExpectShownThenUndone(before, Around(3, 1, 3, 0), "swept2", kSavedSurface, 21);
}

// Swept3: a line between two rails swept along them.
TEST_F(SurfaceToolsDesktop, ALineSweptBetweenTwoRailsShowsItsFarEnd) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(DrawLine(-3, 1, 3, 1));
    ASSERT_NO_FATAL_FAILURE(DrawLine(-3, -1, 3, -1));
    ASSERT_NO_FATAL_FAILURE(DrawLine(-3, -1, -3, 1));
    const QImage before = Still();
    ASSERT_NO_FATAL_FAILURE(StartTool(kSurfaceGroup, kSwept3Button, 9));
    ClickAtGrid(-3, 0, 0, grid_.Cell() / 3);
    ClickAtGrid(0, 1, grid_.Cell() / 3);
    ClickAtGrid(0, -1, grid_.Cell() / 3);
    ExpectShownThenUndone(before, Around(3, 1, 3, -1), "swept3", kSavedSurface, 23);
}

// Tube: a diameter typed first, then a circle picked: the tube's outer
// wall shows outside the circle.
TEST_F(SurfaceToolsDesktop, ATubeAboutACircleShowsOutsideIt) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(Press("Tools", kCircleButton, kCircleButton + 1));
    ClickAtGrid(0, 0);
    desktop_->Move(grid_.X(0) + grid_.Cell() / 2, grid_.Y(0));
    desktop_->Settle(700);
    ClickAtGrid(2, 0);
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    const QImage before = Still();
    ASSERT_NO_FATAL_FAILURE(StartTool(kSurfaceGroup, kTubeButton, 9));
    desktop_->Move(grid_.X(-4), grid_.Y(-4));
    desktop_->Settle(700);
    desktop_->Type("1");
    desktop_->Key("Return");
    desktop_->Settle(1500);
    ClickAtGrid(2, 0);
    const int c = grid_.Cell();
    ExpectShownThenUndone(before, {grid_.X(2) + c / 6, grid_.Y(0) - c, c / 2, 2 * c}, "tube", kSavedSurface,
                          20);
}

// Rebuild from the Local palette on a surface read from a grid file named on the
// command line: a click on its outline rebuilds it from its isolines and the
// deviation shows in a message box.
TEST_F(SurfaceToolsDesktop, RebuildOnTheLocalPaletteShowsTheDeviation) {
    ASSERT_NO_FATAL_FAILURE(StartWithGridFile());
    selectPrompt_ = desktop_->Capture(PromptStrip());
    const QImage wire = Still();
    KeepPicture(wire, "surflocal-rebuild-start.png");
    // The surface's left outline: the first dark pixel along the middle row.
    const WindowInfo frame = Frame();
    const int y = frame.rect.CentreY();
    int x0 = -1;
    for (int x = frame.rect.x + 60; x < frame.rect.CentreX() && x0 < 0; ++x)
        if (IsInk(wire.pixel(x, y)))
            x0 = x;
    ASSERT_GT(x0, 0) << "the surface's outline is not drawn";
    ASSERT_NO_FATAL_FAILURE(StartTool(4, 1, 5));
    const std::set<xcb_window_t> before = WindowIds();
    desktop_->Click(x0, y);
    WindowInfo box;
    EXPECT_TRUE(WaitForDialog(before, &box, 20000)) << "no deviation message";
    KeepPicture(Still(), "surflocal-rebuild.png");
    for (const std::string& stuck : AnswerNewWindows(before))
        ADD_FAILURE() << stuck;
    EXPECT_TRUE(program_->Running());
}

// A grid-surface file named on the command line opens as one surface: shaded from
// the View Tools palette it fills the middle of the drawing, and File > Save As writes it.
TEST_F(SurfaceToolsDesktop, AGridFileOnTheCommandLineOpensAsOneSurface) {
    ASSERT_NO_FATAL_FAILURE(StartWithGridFile());
    const QImage wire = Still();
    KeepPicture(wire, "surflocal-grid-wire.png");
    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    const QImage shaded = Still();
    KeepPicture(shaded, "surflocal-grid.png");
    const WindowInfo frame = Frame();
    const Rect middle{frame.rect.CentreX() - 60, frame.rect.CentreY() - 40, 120, 80};
    EXPECT_GT(DifferingPixels(wire, shaded, middle), 2000) << "no surface fills the middle of the drawing";
    const std::vector<SavedEntity> saved = SaveAndReadBack("grid");
    EXPECT_EQ(CountOf(saved, kSavedSurface, 225), 1u) << Describe(saved);
    EXPECT_TRUE(program_->Running());
}

// The Local palette's tools on surfaces of a document opened with Ctrl+O into the
// empty drawing the program starts with: the surface is clicked at its outline (for
// Match the rising patch at the shared edge, then the level patch at its far edge),
// and the saved document read back shows what the tool made of it.
struct OpenedCase {
    const char* name;
    const char* scene;
    size_t button;
};

class LocalToolsOnAnOpenedDocument : public SurfaceToolsDesktop,
                                     public ::testing::WithParamInterface<OpenedCase> {
  protected:
    static bool SheetBlue(QRgb p) { return qBlue(p) > qRed(p) + 90 && qBlue(p) > qGreen(p) + 40; }
    // The opened document's surfaces as written, then the document opened and fitted;
    // the blue pixels' span along the drawing's middle row.
    void OpenScene(const std::string& scene, std::vector<SavedEntity>* source, int* x0, int* x1, int* y) {
        const std::string path = Scratch() + "/" + scene + ".tx";
        ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, scene, path))
            << "the writer made no document";
        std::string why;
        ASSERT_TRUE(ReadSavedDocument(path, Scratch() + "/reader", source, &why)) << why;
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_NO_FATAL_FAILURE(OpenAndFit(path));
        selectPrompt_ = desktop_->Capture(PromptStrip());
        const QImage wire = Still();
        KeepPicture(wire, "surflocal-opened-" + scene + ".png");
        const WindowInfo frame = Frame();
        *y = frame.rect.CentreY();
        *x0 = -1;
        *x1 = -1;
        for (int x = frame.rect.x + 60; x < frame.rect.x + frame.rect.w - 60; ++x)
            if (SheetBlue(wire.pixel(x, *y))) {
                if (*x0 < 0)
                    *x0 = x;
                *x1 = x;
            }
        ASSERT_GT(*x1 - *x0, 100) << "the opened surface's outline is not drawn";
    }
    // A click that may be asked which of two surfaces it meant: the chooser's
    // first row is clicked.
    void ClickTakingTheFirst(int x, int y) {
        desktop_->Click(x, y);
        desktop_->Settle(1500);
        WindowInfo chooser;
        if (WaitForChooser(&chooser, 1500)) {
            const std::vector<std::pair<int, int>> rows = ChooserRows(desktop_->Capture(chooser.rect));
            ASSERT_FALSE(rows.empty()) << "the chooser shows no row";
            ASSERT_TRUE(DesktopTest::ChooseRow(chooser, rows.front()))
                << "the chooser stayed after its row was clicked";
        }
    }
};

TEST_P(LocalToolsOnAnOpenedDocument, AClickOnTheOpenedSurfaceRunsTheTool) {
    const OpenedCase& c = GetParam();
    std::vector<SavedEntity> source;
    int x0 = 0, x1 = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(OpenScene(c.scene, &source, &x0, &x1, &y));
    ASSERT_FALSE(source.empty());
    const SavedEntity first = source.front();
    ASSERT_NO_FATAL_FAILURE(StartTool(4, c.button, 5));
    const std::set<xcb_window_t> windows = WindowIds();
    if (c.button == 0) {
        ASSERT_NO_FATAL_FAILURE(ClickTakingTheFirst((x0 + x1) / 2, y));
        ASSERT_NO_FATAL_FAILURE(ClickTakingTheFirst(x0, y));
    } else {
        ASSERT_NO_FATAL_FAILURE(ClickTakingTheFirst(x0, y));
    }
    desktop_->Settle(1500);
    KeepPicture(Still(), std::string("surflocal-opened-") + c.name + ".png");
    for (const std::string& stuck : AnswerNewWindows(windows))
        ADD_FAILURE() << stuck;
    const std::vector<SavedEntity> saved = SaveAndReadBack(std::string("opened-") + c.name);
    const std::string what = Describe(saved);
    const std::string button = c.name;
    if (button == "match") {
        ASSERT_EQ(saved.size(), 3u) << what;
        EXPECT_EQ(CountOf(saved, kSavedSurface, 62), 1u) << what;
        EXPECT_TRUE(saved[0].hidden) << "the rising patch still shows: " << what;
        EXPECT_FALSE(saved[1].hidden) << what;
    } else {
        ASSERT_EQ(saved.size(), 1u) << what;
        const SavedEntity& made = saved.front();
        EXPECT_EQ(made.type, kSavedSurface);
        EXPECT_FALSE(made.hidden);
        if (button == "untrim") {
            EXPECT_NEAR(first.volume, 1600.0 - 64.0, 1.0) << Describe(first);
            EXPECT_NEAR(made.volume, 1600.0, 1.0) << "the hole is still there: " << Describe(made);
        } else if (button == "elevate") {
            EXPECT_EQ(made.d[0], first.d[0] + 1) << Describe(first) << " -> " << Describe(made);
            EXPECT_EQ(made.d[1], first.d[1] + 1) << Describe(first) << " -> " << Describe(made);
        } else {
            EXPECT_GT(made.d[2], first.d[2]) << Describe(first) << " -> " << Describe(made);
            EXPECT_GT(made.d[3], first.d[3]) << Describe(first) << " -> " << Describe(made);
            EXPECT_NEAR(made.volume, first.volume, 1e-3 * first.volume) << "the shape changed";
        }
    }
    EXPECT_TRUE(program_->Running()) << "the program ended";
}

INSTANTIATE_TEST_SUITE_P(Local, LocalToolsOnAnOpenedDocument,
                         ::testing::Values(OpenedCase{"match", "crease", 0}, OpenedCase{"untrim", "holed", 2},
                                           OpenedCase{"elevate", "sheet", 3},
                                           OpenedCase{"addknot", "sheet", 4}),
                         [](const ::testing::TestParamInfo<OpenedCase>& run) {
                             return std::string(run.param.name);
                         });

// The sectioning tools of "SurfUtls:" on a document opened with Ctrl+O (a green
// block, a tilted plane through it, a cylinder across its side and a line falling
// through it; the two solids' intersection without the plane, which would cover
// both picks): the tool's button, then real clicks on its inputs found through the
// block's outline on the screen; the sections show in the root window's pixels and
// Edit > Undo takes them away again.
struct SectionCase {
    const char* name;
    const char* scene;
    size_t button;
    std::vector<std::pair<double, double>> clicks;  // scene x, y
    double x0, y0, x1, y1;                          // where the result shows
};

class UtilsSectioningOnAnOpenedDocument : public SurfaceToolsDesktop,
                                          public ::testing::WithParamInterface<SectionCase> {
  protected:
    static bool BlockGreen(QRgb p) { return qGreen(p) > qRed(p) + 80 && qGreen(p) > qBlue(p) + 80; }
    // The screen pixel of a scene point, from the block's outline (x and y over -5 .. 5).
    std::pair<int, int> At(double x, double y) const {
        return {static_cast<int>(std::lround(left_ + (x + 5) / 10 * (right_ - left_))),
                static_cast<int>(std::lround(bottom_ - (y + 5) / 10 * (bottom_ - top_)))};
    }
    Rect Between(double x0, double y0, double x1, double y1) const {
        const auto [ax, ay] = At(x0, y0);
        const auto [bx, by] = At(x1, y1);
        return {std::min(ax, bx), std::min(ay, by), std::abs(bx - ax) + 1, std::abs(by - ay) + 1};
    }
    int left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
};

TEST_P(UtilsSectioningOnAnOpenedDocument, TheResultShowsAndUndoTakesItAway) {
    const SectionCase& c = GetParam();
    const std::string path = Scratch() + "/" + c.scene + ".tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, c.scene, path))
        << "the writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenAndFit(path));
    selectPrompt_ = desktop_->Capture(PromptStrip());
    const QImage before = Still();
    KeepPicture(before, std::string("surfutils-") + c.name + "-opened.png");
    const WindowInfo frame = Frame();
    const Rect block =
        InkBox(before, Rect{frame.rect.x + 60, frame.rect.y + 60, frame.rect.w - 80, frame.rect.h - 100},
               BlockGreen);
    left_ = block.x;
    right_ = block.x + block.w - 1;
    top_ = block.y;
    bottom_ = block.y + block.h - 1;
    ASSERT_GT(right_ - left_, 60) << "the block's outline is not drawn";
    ASSERT_GT(bottom_ - top_, 60) << "the block's outline is not drawn";

    ASSERT_TRUE(ShowSurfaces()) << "Window > Surfaces showed no Surfaces palette";
    const std::string palette =
        TearOffGroup(&group_, 3, 5, Frame().rect.CentreX() + 150, Frame().rect.y + 100);
    ASSERT_EQ(palette, "Surface Utils");
    ASSERT_NO_FATAL_FAILURE(Press(palette, c.button, 8));
    const std::set<xcb_window_t> windows = WindowIds();
    for (const auto& [x, y] : c.clicks) {
        const auto [px, py] = At(x, y);
        desktop_->Move(px, py);
        desktop_->Settle(700);
        desktop_->Click(px, py);
        desktop_->Settle(1500);
        WindowInfo chooser;
        if (WaitForDialog(windows, &chooser, 1500)) {
            desktop_->Key("Return");
            desktop_->Settle(1500);
        }
    }
    desktop_->Settle(2000);
    Park();
    desktop_->Settle(1000);
    const QImage made = Still();
    KeepPicture(made, std::string("surfutils-") + c.name + ".png");
    const Rect where = Between(c.x0, c.y0, c.x1, c.y1);
    const int shown = DifferingPixels(before, made, where);
    EXPECT_GT(shown, 4) << "the " << c.name << " result does not show";
    for (const std::string& stuck : AnswerNewWindows(windows))
        ADD_FAILURE() << stuck;

    desktop_->Key("Escape");
    desktop_->Settle(1000);
    ASSERT_NO_FATAL_FAILURE(ChooseRow(kEditMenu, 0));
    Park();
    desktop_->Settle(1000);
    const QImage undone = Still();
    KeepPicture(undone, std::string("surfutils-") + c.name + "-undone.png");
    EXPECT_LT(DifferingPixels(before, undone, where), std::max(shown / 3, 1))
        << "the " << c.name << " result still shows";
    EXPECT_TRUE(program_->Running()) << "the program ended";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(
    Sections, UtilsSectioningOnAnOpenedDocument,
    ::testing::Values(
        // The plane at its middle, then the block: the section's side at x = 2.
        SectionCase{"cut", "sections", 0, {{0.0, 0.0}, {1.0, -4.0}}, 1.7, -4.0, 2.3, 4.0},
        // Without the plane over them: the block, then the cylinder outside it; the
        // loop on the block's top face.
        SectionCase{"surfsurf", "intersect", 2, {{1.0, -4.0}, {-5.6, 0.0}}, -4.9, -1.2, -3.8, 1.2},
        // The line, then the block: its two points where it meets the top and bottom faces.
        SectionCase{"curvesurf", "sections", 3, {{3.5, -2.5}, {1.0, -4.0}}, 3.2, -1.4, 3.8, 1.4}),
    [](const ::testing::TestParamInfo<SectionCase>& run) { return std::string(run.param.name); });

// The tools that combine whole surfaces, each on a document opened with
// Ctrl+O: the tool's button pressed on its torn-off palette, the inputs
// clicked; the result shows in the root window's pixels, is saved and read
// back, and Edit > Undo takes it away again.
class CombineToolsDesktop : public LocalToolsOnAnOpenedDocument {
  protected:
    static constexpr size_t kFeaturesGroup = 2, kUtilsGroup = 3;
    static constexpr size_t kBooleanButton = 4, kJoinButton = 5, kSilhouetteButton = 7, kOffsetButton = 0;
    void Open(const std::string& scene) {
        std::vector<SavedEntity> source;
        ASSERT_NO_FATAL_FAILURE(OpenScene(scene, &source, &x0_, &x1_, &y_));
        ASSERT_FALSE(source.empty());
        before_ = Still();
    }
    Rect Band(int left, int right) const { return {left, y_ - 40, right - left, 80}; }
    int x0_ = 0, x1_ = 0, y_ = 0;
    QImage before_;
};

// Two overlapping squares, the left one clicked first: the left one less
// the right one replaces both.
TEST_F(CombineToolsDesktop, TwoOpenedSquaresMakeADifference) {
    ASSERT_NO_FATAL_FAILURE(Open("overlap"));
    ASSERT_NO_FATAL_FAILURE(StartTool(kUtilsGroup, kBooleanButton, 8));
    const int tenth = (x1_ - x0_) / 10;
    ClickTakingTheFirst(x0_ + tenth, y_);
    ClickTakingTheFirst(x1_ - tenth, y_);
    ExpectShownThenUndone(before_, Band(x0_, x1_), "boolean", kSavedSurface, 34);
}

// A blue and a red square sharing an edge joined: the joined sheet takes the
// first one's blue, the red one goes.
TEST_F(CombineToolsDesktop, TwoOpenedSquaresJoin) {
    ASSERT_NO_FATAL_FAILURE(Open("adjacent"));
    ASSERT_NO_FATAL_FAILURE(StartTool(kUtilsGroup, kJoinButton, 8));
    const int width = x1_ - x0_;
    ClickTakingTheFirst(x0_ + width / 2, y_);
    ClickTakingTheFirst(x1_ + width / 2, y_);
    // The red square's far edge, now blue, lies at x1_ + width.
    ExpectShownThenUndone(before_, Band(x0_, x1_ + width + 10), "join", kSavedSurface, 66);
}

// The sphere clicked on its outline, then an eye point up and left of its
// centre and the centre: the silhouette circle shows across it, seen edge on.
TEST_F(CombineToolsDesktop, AnOpenedSphereGivesItsSilhouette) {
    ASSERT_NO_FATAL_FAILURE(Open("sphere"));
    ASSERT_NO_FATAL_FAILURE(StartTool(kUtilsGroup, kSilhouetteButton, 8));
    const int half = (x1_ - x0_) / 2;
    ClickTakingTheFirst(x0_, y_);
    ClickAt(x0_ + half / 3, y_ - half / 3);
    ClickAt(x0_ + half, y_);
    ExpectShownThenUndone(before_, {x0_ + half / 2, y_ - half / 2, half, half}, "silhouette", kSavedLine, -1);
}

// "SurfFeature:" torn off shows a picture on each of its five buttons; its
// Offset button and a click on the sheet make an offset surface of it.
TEST_F(CombineToolsDesktop, TheFeaturePaletteOffsetsAnOpenedSheet) {
    ASSERT_NO_FATAL_FAILURE(Open("sheet"));
    ASSERT_TRUE(ShowSurfaces()) << "Window > Surfaces showed no Surfaces palette";
    const std::string torn =
        TearOffGroup(&group_, kFeaturesGroup, 5, Frame().rect.CentreX() + 150, Frame().rect.y + 100);
    ASSERT_EQ(torn, "Surface Features");
    Park();
    desktop_->Settle(1500);
    WindowInfo palette;
    QImage shot;
    const std::vector<Rect> cells = ButtonsOfPalette(torn, &palette, 5, &shot);
    ASSERT_EQ(cells.size(), 5u);
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_TRUE(CellHasPicture(shot, cells[i])) << "button " << i << " shows no picture";
    ASSERT_NO_FATAL_FAILURE(Press(torn, kOffsetButton, 5));
    ClickTakingTheFirst((x0_ + x1_) / 2, y_);
    ExpectShownThenUndone(before_, Band(x0_, x1_), "offset", kSavedSurface, 223);
}

// ---- the Surface Features palette ----

namespace features {

constexpr size_t kFeatureGroup = 2, kFeatureButtons = 5;
constexpr size_t kBlendButton = 1, kDraftButton = 2, kFilletButton = 3, kTangentCoverButton = 4;

}  // namespace features

// Two drawn lines picked on "Surface Features" with its Blend button: the
// blend between them shows, is saved, and Edit > Undo takes it away.
TEST_F(SurfaceToolsDesktop, FeaturesTwoLinesBlended) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(DrawLine(-3, 1, 3, 1));
    ASSERT_NO_FATAL_FAILURE(DrawLine(-3, -1, 3, -1));
    const QImage before = Still();
    ASSERT_NO_FATAL_FAILURE(
        StartTool(features::kFeatureGroup, features::kBlendButton, features::kFeatureButtons));
    ClickAtGrid(0, 1, grid_.Cell() / 3);
    ClickAtGrid(1, -1, grid_.Cell() / 3);
    ExpectShownThenUndone(before, Around(3, 1, 3, -1), "blend", kSavedSurface, 25);
}

// A ruled sheet between two lines, then on "Surface Features" the Draft
// button, an angle of 90 typed, and the sheet's free end edge clicked: the
// draft runs on in the sheet's plane, is saved, and Edit > Undo takes it away.
TEST_F(SurfaceToolsDesktop, FeaturesASheetEdgeDrafted) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(DrawLine(-3, 1, 3, 1));
    ASSERT_NO_FATAL_FAILURE(DrawLine(-3, -1, 3, -1));
    ASSERT_NO_FATAL_FAILURE(StartTool(kSurfaceGroup, kRuledButton, 9));
    PickAll({{0, 1}, {1, -1}}, grid_.Cell() / 3);
    desktop_->Settle(1500);
    const QImage before = Still();
    ASSERT_NO_FATAL_FAILURE(
        StartTool(features::kFeatureGroup, features::kDraftButton, features::kFeatureButtons));
    desktop_->Type("90");
    desktop_->Key("Return");
    desktop_->Settle(1000);
    ClickAtGrid(3, 0, 0, grid_.Cell() / 3);
    ExpectShownThenUndone(before, Around(1, 1, 5, -1), "draft", kSavedSurface, 27);
}

// A ruled sheet and three lines closing a square on its free end edge,
// shaded; on "Surface Features" the Tangent Cover button and the four edges
// picked with Shift: the cover fills the square, is saved, and Edit > Undo
// takes it away.
TEST_F(SurfaceToolsDesktop, FeaturesATangentCoverClosesASquare) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(DrawLine(-3, 1, 1, 1));
    ASSERT_NO_FATAL_FAILURE(DrawLine(-3, -1, 1, -1));
    ASSERT_NO_FATAL_FAILURE(DrawLine(1, 1, 3, 1));
    ASSERT_NO_FATAL_FAILURE(DrawLine(3, 1, 3, -1));
    ASSERT_NO_FATAL_FAILURE(DrawLine(3, -1, 1, -1));
    ASSERT_NO_FATAL_FAILURE(StartTool(kSurfaceGroup, kRuledButton, 9));
    PickAll({{-1, 1}, {-2, -1}}, grid_.Cell() / 3);
    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    desktop_->Settle(1500);
    const QImage before = Still();
    ASSERT_NO_FATAL_FAILURE(
        StartTool(features::kFeatureGroup, features::kTangentCoverButton, features::kFeatureButtons));
    // Along each side, a third of a cell off the grid's crossings.
    const int third = grid_.Cell() / 3;
    desktop_->KeyDown("Shift_L");
    ClickAtGrid(1, 0, 0, third);
    ClickAtGrid(2, 1, third, 0);
    ClickAtGrid(3, 0, 0, third);
    ClickAtGrid(2, -1, third, 0);
    desktop_->KeyUp("Shift_L");
    desktop_->Settle(500);
    ClickAtGrid(-5, -4, third, third);
    ExpectShownThenUndone(
        before, {grid_.X(1) + 6, grid_.Y(1) + 6, grid_.X(3) - grid_.X(1) - 12, grid_.Y(-1) - grid_.Y(1) - 12},
        "tangent-cover", kSavedSurface, 63);
}

// A document of two patches crossing at right angles along the y axis, opened and
// fitted: on "Surface Features" the Fillet button and a click on each patch away
// from the other; the fillet shows along the crossing, is saved, and Edit > Undo
// takes it away.
class SurfaceFeaturesOpened : public LocalToolsOnAnOpenedDocument {};

TEST_F(SurfaceFeaturesOpened, AFilletBetweenTwoCrossingPatches) {
    std::vector<SavedEntity> source;
    int x0 = 0, x1 = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(OpenScene("crossing", &source, &x0, &x1, &y));
    ASSERT_EQ(source.size(), 2u);
    // The blue span runs from x = -20 to x = 20.
    auto at = [&](double x) { return x0 + static_cast<int>((x + 20.0) / 40.0 * (x1 - x0)); };
    const QImage before = Still();
    ASSERT_NO_FATAL_FAILURE(
        StartTool(features::kFeatureGroup, features::kFilletButton, features::kFeatureButtons));
    ClickTakingTheFirst(at(-16), y);
    ClickTakingTheFirst(at(16), y);
    const WindowInfo frame = Frame();
    // Below the drawing window's title, which Save As renames.
    ExpectShownThenUndone(before, {at(-3), frame.rect.y + 150, at(3) - at(-3), frame.rect.h - 300}, "fillet",
                          kSavedSurface, 30);
}

}  // namespace
}  // namespace torvex::desktop
