// Every palette the Window menu shows, opened by its row, and the "Select:"
// palette torn off the Tools palette's Select button: each has a real
// title, a painted face and a picture on every button; and every button of
// the picture palettes (the line palette torn off the Tools palette's Line
// button) pressed as a user presses it, its tool tried once in the drawing
// and ended with Escape, the program still there and every window it opens
// painted and answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// The Window menu's place in the bar.

class Palettes : public DesktopTest {
  protected:
    // Clicks each enabled row of the Window menu in turn and collects the
    // palettes that appear, each looked at by seen as it appears (seen
    // answers whether to stop); a row that hides a palette is clicked again.
    std::vector<std::string> ShowEveryPalette(const std::function<bool(const std::string&)>& seen) {
        std::vector<std::string> names;
        for (const WindowInfo& w : desktop_->Windows())
            if (IsPalette(w)) {
                names.push_back(w.name);
                if (seen(w.name))
                    return names;
            }
        // The flyouts of the Tools palette are no rows of the Window menu: the
        // "Select:" palette is dragged off the Tools palette's Select button
        // while the Tools palette shows as the program starts.
        const std::string select = TearOffSelectPalette();
        if (!select.empty() && std::find(names.begin(), names.end(), select) == names.end()) {
            names.push_back(select);
            if (seen(select))
                return names;
        }
        const WindowInfo menu = OpenMenu(kWindowMenu);
        EXPECT_NE(menu.id, XCB_WINDOW_NONE) << "the Window menu did not open";
        const std::vector<MenuRow> rows = RowsOf(menu);
        CloseMenus();
        for (size_t row = 0; row < rows.size(); ++row) {
            if (!rows[row].enabled)
                continue;
            const std::vector<std::string> before = PaletteNames();
            const std::set<xcb_window_t> ids = WindowIds();
            const WindowInfo again = OpenMenu(kWindowMenu);
            if (again.id == XCB_WINDOW_NONE)
                continue;
            const std::vector<MenuRow> now = RowsOf(again);
            if (row >= now.size())
                break;
            desktop_->Click(now[row].rect.x + 40, now[row].rect.CentreY());
            Park();
            desktop_->Settle(2000);
            for (const std::string& stuck : AnswerNewWindows(ids))
                ADD_FAILURE() << stuck;
            const std::vector<std::string> after = PaletteNames();
            for (const std::string& name : after)
                if (std::find(before.begin(), before.end(), name) == before.end() &&
                    std::find(names.begin(), names.end(), name) == names.end()) {
                    names.push_back(name);
                    if (seen(name))
                        return names;
                }
            if (after.size() < before.size()) {
                // The row hid a palette: show it again.
                const WindowInfo third = OpenMenu(kWindowMenu);
                if (third.id != XCB_WINDOW_NONE) {
                    const std::vector<MenuRow> last = RowsOf(third);
                    if (row < last.size())
                        desktop_->Click(last[row].rect.x + 40, last[row].rect.CentreY());
                }
                Park();
                desktop_->Settle(2000);
            }
            if (!program_->Running() || Titles().empty())
                break;
        }
        return names;
    }

    // The drawing palettes hang under the Tools palette's buttons (Line,
    // Arc, Circle, Ellipse, Polygon, Spline, Text, Trim): a drag from the button out into the drawing
    // tears it off as a palette of its own, which lands where the button
    // goes up. The Tools button of a torn-off palette, 0 for none.
    static size_t ToolsButtonOf(const std::string& name) {
        static const std::map<std::string, size_t> kButtons = {
            {"Lines", 1},           {"Arc", 2},  {"Circle", 3},    {"Ellipse", 4}, {"Polygon", 5},
            {"Spline", 6},          {"Text", 7}, {"Dimension", 8}, {"Corner", 9},  {"Trim", 10},
            {"Curve Utilities", 11}};
        const auto found = kButtons.find(name);
        return found == kButtons.end() ? 0 : found->second;
    }
    // A machine too busy to show the flyout while the press is held lets
    // the drag end over nothing; the user then drags again, and so does this.
    bool TearOffPalette(const std::string& name, WindowInfo* palette) {
        const size_t button = ToolsButtonOf(name);
        for (int attempt = 0; attempt < 2; ++attempt) {
            WindowInfo tools;
            const std::vector<Rect> cells = ButtonsOfPalette("Tools", &tools, 2);
            if (button == 0 || cells.size() <= button)
                return false;
            if (DragOff(name, tools.rect.x + cells[button].CentreX(), tools.rect.y + cells[button].CentreY(),
                        palette))
                return true;
        }
        return false;
    }
    // Drags from a palette button out into the drawing; true once the
    // palette `name` shows there, else Escape ends what the drag began.
    bool DragOff(const std::string& name, int x, int y, WindowInfo* palette) {
        const WindowInfo frame = Frame();
        return DragOffPalette(name, x, y, frame.rect.CentreX() + 150, frame.rect.CentreY() - 100, palette);
    }

    // The group buttons of the Solids palette open sub-palettes of tools: a
    // drag from the group's button out into the drawing tears the sub-palette
    // off. The group of a torn-off sub-palette, -1 for none.
    static int SolidsGroupOf(const std::string& name) {
        if (name == "Utils")
            return 3;
        return -1;
    }
    bool TearOffSolidsGroup(const std::string& name, WindowInfo* palette) {
        WindowInfo solids;
        if (!ShowPalette("Solids", &solids))
            return false;
        const std::vector<Rect> cells = ButtonsOfPalette("Solids", &solids, 2);
        const size_t group = static_cast<size_t>(SolidsGroupOf(name));
        if (cells.size() <= group)
            return false;
        // As for the Tools flyouts, a drag that ended before a busy machine
        // showed the group is dragged again.
        for (int attempt = 0; attempt < 2; ++attempt)
            if (DragOff(name, solids.rect.x + cells[group].CentreX(), solids.rect.y + cells[group].CentreY(),
                        palette))
                return true;
        return false;
    }

    // Drags from the Tools palette's first button out into the drawing, as a
    // user tears its flyout off; the name of the palette that appears there.
    std::string TearOffSelectPalette() {
        WindowInfo tools;
        const std::vector<Rect> cells = ButtonsOfPalette("Tools", &tools, 2);
        if (cells.empty())
            return "";
        const std::vector<std::string> before = PaletteNames();
        const WindowInfo frame = Frame();
        desktop_->HeldDrag(tools.rect.x + cells[0].CentreX(), tools.rect.y + cells[0].CentreY(),
                           frame.rect.CentreX() + 150, frame.rect.CentreY() + 100);
        // The palette lands where the program sees the button go up: the
        // pointer stays at the drop until it shows (a busy machine is late).
        std::string torn;
        WaitUntil(
            [&] {
                for (const WindowInfo& w : desktop_->Windows())
                    if (IsPalette(w) && std::find(before.begin(), before.end(), w.name) == before.end()) {
                        torn = w.name;
                        return true;
                    }
                return false;
            },
            8000);
        Park();
        desktop_->Settle(2000);
        return torn;
    }

    // After a button's tool was tried: the windows it left (not in the ids)
    // answered and counted failures, two Escapes to end it, the program
    // still there with every window sound, and the palette of the button
    // (`name`) shown again when the tool took it away. Failures are fatal.
    void EndTheTool(const std::set<xcb_window_t>& ids, const std::string& name, WindowInfo* palette) {
        for (const std::string& stuck : AnswerNewWindows(ids))
            ADD_FAILURE() << stuck;
        desktop_->Key("Escape");
        desktop_->Key("Escape");
        desktop_->Settle(1500);
        ASSERT_TRUE(program_->Running()) << "the program ended";
        for (const std::string& fault : WindowFaults())
            ADD_FAILURE() << fault;
        if (!desktop_->FindWindow(name, false, palette)) {
            ASSERT_TRUE(ShowPalette(name, palette))
                << "the " << name << " palette went and cannot be shown again";
        }
    }

    // Shows a palette by the Window menu's rows if it is not on the screen.
    bool ShowPalette(const std::string& name, WindowInfo* palette) {
        if (desktop_->FindWindow(name, false, palette))
            return true;
        if (ToolsButtonOf(name) != 0)
            return TearOffPalette(name, palette);
        if (SolidsGroupOf(name) >= 0)
            return TearOffSolidsGroup(name, palette);
        // A busy machine can miss a menu click or show the palette late: the
        // Window menu is gone through once more, as a user would.
        for (int attempt = 0; attempt < 2; ++attempt) {
            ShowEveryPalette([&](const std::string& shown) { return shown == name; });
            if (WaitUntil([&] { return desktop_->FindWindow(name, false, palette); }, 3000))
                return true;
        }
        // What the screen showed instead, for the failure's report.
        KeepPicture(desktop_->Capture(), "cannot-show-" + name + ".png");
        return false;
    }
};

TEST_F(Palettes, EveryPaletteHasATitleAPaintedFaceAndAPictureOnEachButton) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::vector<std::string> names = ShowEveryPalette([&](const std::string& name) {
        SCOPED_TRACE("palette \"" + name + "\"");
        EXPECT_FALSE(HasBareStringId(name)) << "a palette is titled by a bare string id";
        WindowInfo palette;
        QImage picture;
        const std::vector<Rect> cells = ButtonsOfPalette(name, &palette, 2, &picture);
        EXPECT_FALSE(picture.isNull()) << "the palette is not on the screen";
        EXPECT_EQ(UnpaintedWhy(picture), "");
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_TRUE(CellHasPicture(picture, cells[i])) << "button " << i << " shows no picture";
        if (name == "View Tools") {
            EXPECT_GE(cells.size(), 8u) << "the view tools palette shows too few buttons";
            const Rect around{palette.rect.x - 60, palette.rect.y - 40, palette.rect.w + 120,
                              palette.rect.h + 80};
            KeepPicture(desktop_->Capture(around), "view-tools-palette.png");
        }
        for (const std::string& fault : WindowFaults())
            ADD_FAILURE() << fault;
        return false;
    });
    for (const char* expected : {"Tools", "View Tools", "Lights", "Show", "Trackball", "Mesh", "Select"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end())
            << "neither the Window menu nor the Tools palette reaches the palette \"" << expected << "\"";
    const std::string logs = program_->Logs();
    EXPECT_EQ(logs.find("no text for string id"), std::string::npos) << logs;
}

// A palette button's tooltip shows once the pointer rests on it, and goes
// when the pointer moves on into the drawing (it stayed there before, over
// whatever lay below it, the menu bar's titles among them).
// The Window menu's Show row shows the "Show:" palette where it hides none of
// the drawing window's title bar, the blue bar with the window's name and its
// buttons (found down the frame's middle, where no palette lies).
TEST_F(Palettes, TheShowPaletteOpensClearOfTheDrawingWindowsTitleBar) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const QImage screen = desktop_->Settle();
    const Rect bar = DrawingTitleBar(screen, frame.rect);
    ASSERT_GE(bar.y, 0) << "no drawing window's title bar down the frame's middle";
    const int top = bar.y, bottom = bar.y + bar.h;
    WindowInfo show;
    ASSERT_TRUE(ShowPalette("Show", &show)) << "the Window menu does not show the Show palette";
    KeepPicture(desktop_->Settle(), "show-palette.png");
    EXPECT_GE(show.rect.y, bottom) << "the palette's top at " << show.rect.y << " lies on the title bar from "
                                   << top << " to " << bottom;
    EXPECT_TRUE(program_->Running());
}

// Every palette the Window menu shows opens in a tidy place: none lies over
// another, and none over the drawing window's title bar (the blue bar down the
// frame's middle); its tool windows open clear of the palettes.
TEST_F(Palettes, PalettesFromTheWindowMenuOpenClearOfEachOtherAndOfTheTitleBar) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const QImage screen = desktop_->Settle();
    const Rect titleBar = DrawingTitleBar(screen, frame.rect);
    ASSERT_GE(titleBar.y, 0) << "no drawing window's title bar down the frame's middle";
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    // A press held on the Tools palette's Dimension button opens its flyout
    // over the palettes of the row: every button of it shows.
    auto dimensionFlyoutShows = [&] {
        WindowInfo tools;
        const std::vector<Rect> toolCells = ButtonsOfPalette("Tools", &tools, 2);
        if (toolCells.size() <= ToolsButtonOf("Dimension")) {
            ADD_FAILURE() << "the Tools palette shows no Dimension button";
            return;
        }
        const Rect& dimension = toolCells[ToolsButtonOf("Dimension")];
        const std::set<xcb_window_t> before = WindowIds();
        desktop_->Press(tools.rect.x + dimension.CentreX(), tools.rect.y + dimension.CentreY());
        WindowInfo flyout;
        const bool opened = WaitUntil(
            [&] {
                for (const WindowInfo& w : desktop_->Windows())
                    if (!before.count(w.id) && w.name.empty() &&
                        w.type.find("TOOLTIP") == std::string::npos && w.rect.w >= 40 && w.rect.h >= 16) {
                        flyout = w;
                        return true;
                    }
                return false;
            },
            5000);
        desktop_->Settle(1500);
        const QImage shown = desktop_->Capture(flyout.rect);
        KeepPicture(desktop_->Capture(), "palettes-dimension-flyout.png");
        desktop_->Release(tools.rect.x + dimension.CentreX(), tools.rect.y + dimension.CentreY());
        desktop_->Key("Escape");
        if (!opened) {
            ADD_FAILURE() << "a held press on the Dimension button opened no flyout";
            return;
        }
        const std::vector<Rect> flyoutCells = PaletteCells(shown);
        EXPECT_GE(flyoutCells.size(), 10u) << "the Dimension flyout lies under another palette";
        for (size_t i = 0; i < flyoutCells.size(); ++i)
            EXPECT_TRUE(CellHasPicture(shown, flyoutCells[i])) << "flyout button " << i << " is hidden";
    };
    // Each palette as it opens, against the title bar and the palettes shown then.
    const std::vector<std::string> names = ShowEveryPalette([&](const std::string& name) {
        std::vector<WindowInfo> shown;
        WindowInfo opened;
        for (const WindowInfo& w : desktop_->Windows())
            if (IsPalette(w))
                (w.name == name ? opened : shown.emplace_back(w)) = w;
        EXPECT_FALSE(overlap(opened.rect, titleBar))
            << "\"" << name << "\" opens over the drawing window's title bar";
        // Tool windows may lie over each other once the screen is full of
        // them; over a palette never.
        const auto isToolWindow = [](const std::string& n) {
            static const std::set<std::string> kToolWindows = {
                "Edit Object", "Design Explorer", "Bill of Materials", "Selection Mask",
                "Equations",   "Cross Hatch",     "Snap Filters",      "Render Library"};
            return kToolWindows.count(n) != 0;
        };
        for (const WindowInfo& other : shown)
            if (!isToolWindow(name) || !isToolWindow(other.name))
                EXPECT_FALSE(overlap(opened.rect, other.rect))
                    << "\"" << name << "\" opens over \"" << other.name << "\"";
        if (HasFailure())
            KeepPicture(desktop_->Capture(), "palettes-over-" + name + ".png");
        if (name == "Assembly")
            dimensionFlyoutShows();
        return false;
    });
    EXPECT_GE(names.size(), 5u);

    EXPECT_TRUE(program_->Running());
}

TEST_F(Palettes, AButtonsTooltipGoesWhenThePointerMovesIntoTheDrawing) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo tools;
    const std::vector<Rect> cells = ButtonsOfPalette("Tools", &tools, 2);
    ASSERT_GE(cells.size(), 2u) << "the Tools palette shows no buttons";
    auto tooltip = [&](WindowInfo* tip) {
        for (const WindowInfo& w : desktop_->Windows())
            if (w.overrideRedirect && w.rect.h < 40) {
                *tip = w;
                return true;
            }
        return false;
    };
    // The Line button, reached by moves over it as a hand reaches it: the
    // first names the item, a further one starts the delay. A busy program
    // takes two quick moves as one, so the hand moves on it a while.
    const int x = tools.rect.x + cells[1].CentreX(), y = tools.rect.y + cells[1].CentreY();
    WindowInfo tip;
    bool shown = false;
    for (int attempt = 0; attempt < 4 && !shown; ++attempt) {
        desktop_->Move(x - 3 + attempt, y);
        // The program has taken the first move before the second comes.
        desktop_->WaitIdle();
        desktop_->Move(x + attempt, y + 1);
        shown = WaitUntil([&] { return tooltip(&tip); }, 3000);
    }
    ASSERT_TRUE(shown) << "the Line button shows no tooltip";
    EXPECT_LE(std::abs(tip.rect.y - y), 40) << "the tooltip shows beside the pointer";
    const WindowInfo frame = Frame();
    desktop_->Move(frame.rect.CentreX(), frame.rect.CentreY());
    desktop_->Move(frame.rect.CentreX() + 10, frame.rect.CentreY());
    EXPECT_TRUE(WaitUntil([&] { return !tooltip(&tip); }, 5000))
        << "the tooltip stays after the pointer moved into the drawing";
    desktop_->Settle(1500);
    EXPECT_FALSE(tooltip(&tip)) << "the tooltip came back with the pointer in the drawing";
}

// Buttons whose press and first click show nothing on the start-up
// drawing, by palette and place, with what a user meets there.
struct QuietButton {
    const char* palette;
    size_t button;
    const char* why;
};
constexpr QuietButton kQuietButtons[] = {
    {"Lights", 1,
     "the light kinds: the press shows no prompt and moves no mark; the click places no visible light"},
    {"Lights", 2, "as button 1"},
    {"Lights", 3, "as button 1"},
    {"Lights", 4, "as button 1"},
    {"Lights", 6, "as button 1"},
    // The drag tools wait for a drag: a click moves nothing. The start-up
    // drawing test drags with each of them.
    {"View Tools", 1, "Pan: a click without a drag"},
    {"View Tools", 2, "Dyn Zoom: a click without a drag"},
    {"View Tools", 3, "Dyn Rotate: a click without a drag"},
    // Nothing is selected on the start-up drawing: Model To Sheet says so in the status
    // line alone. Auxiliary, Section and Detail ask for a view in the status line.
    {"Sheet Tools", 0, "Model To Sheet: the status line asks for a selection"},
    {"Sheet Tools", 3, "Section: asks for a drawing view to cut; the bare sheet gives none"},
};

bool QuietButtonOf(const std::string& palette, size_t button) {
    return std::any_of(std::begin(kQuietButtons), std::end(kQuietButtons),
                       [&](const QuietButton& q) { return palette == q.palette && button == q.button; });
}

class PaletteButtons : public Palettes, public ::testing::WithParamInterface<const char*> {};

TEST_P(PaletteButtons, EachButtonRunsItsToolAndTheProgramAnswersAfter) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::string name = GetParam();
    WindowInfo palette;
    ASSERT_TRUE(ShowPalette(name, &palette)) << "the palette \"" << name << "\" cannot be shown";
    QImage first;
    const std::vector<Rect> atStart = ButtonsOfPalette(name, &palette, 2, &first);
    const size_t count = atStart.size();
    ASSERT_GE(count, 2u) << "the palette shows no buttons";
    if (name == "Lines") {
        EXPECT_EQ(count, 5u) << "Single Line, MidPoint Lines, Connected Line, Parallel, Point";
        KeepPicture(first, "line-palette.png");
    }
    if (name == "Trim") {
        EXPECT_EQ(count, 7u)
            << "Simple Trim, Relimit Trim, Segment, Divide, Corner Trim, Break Location, Join Curve";
        KeepPicture(first, "trim-palette.png");
    }
    if (name == "Curve Utilities")
        EXPECT_EQ(count, 5u) << "Offset Curve, Extrude Curve, Revolve Curve, Project Curve, Explode curve";
    if (name == "Circle")
        EXPECT_EQ(count, 4u) << "Center Point, Opposite Point, 3-Point, Tangent Point";
    if (name == "Spline") {
        EXPECT_EQ(count, 10u)
            << "BSpline, Vector, Bezier, Sketch, Helix, Add Point, Remove Point, Set Slope, "
               "Elevate Curve, Fair Spline";
        KeepPicture(first, "spline-palette.png");
    }
    if (name == "Arc")
        EXPECT_EQ(count, 3u) << "Center Point, 3-Point, Tangent Point";
    if (name == "Text") {
        EXPECT_EQ(count, 4u) << "Horizontal, Along Curve, At Angle, Box";
        for (size_t i = 0; i < atStart.size(); ++i)
            EXPECT_TRUE(CellHasPicture(first, atStart[i])) << "button " << i << " shows no picture";
        KeepPicture(first, "text-palette.png");
    }
    if (name == "Polygon")
        EXPECT_EQ(count, 6u) << "Rectangle, Inscribed, Circumscribed, Star, Arbitrary Points, From Curves";
    if (name == "Ellipse")
        EXPECT_EQ(count, 7u) << "Center, Diag, 3-Pts, Major, Conic-2:Pts, Conic-3:Pts, Conic-4:Pts";
    if (name == "Sheet Tools") {
        EXPECT_EQ(count, 6u) << "Model To Sheet, Drawing, Auxiliary, Section, Detail, Regen Views";
        // The greyed buttons show their pictures under a light grey stipple.
        std::vector<size_t> greyed;
        for (size_t i = 0; i < atStart.size(); ++i) {
            EXPECT_TRUE(CellHasPicture(first, atStart[i])) << "button " << i << " shows no picture";
            int stipple = 0;
            for (int y = atStart[i].y; y < atStart[i].y + atStart[i].h; ++y)
                for (int x = atStart[i].x; x < atStart[i].x + atStart[i].w; ++x)
                    stipple += first.pixel(x, y) == qRgb(212, 212, 212) ? 1 : 0;
            if (stipple > 60)
                greyed.push_back(i);
        }
        EXPECT_TRUE(greyed.empty()) << "no button is greyed";
        KeepPicture(first, "sheet-tools-palette.png");
    }
    if (name == "Dimension") {
        EXPECT_EQ(count, 14u)
            << "Smart Dimension, Horizontal, Vertical, Oblique, Ordinates, Radial in, Radial "
               "Out, Diameter Out, Diameter In, Angular, CenterMark, Balloon, Length, GDT Callout";
        for (size_t i = 0; i < atStart.size(); ++i)
            EXPECT_TRUE(CellHasPicture(first, atStart[i])) << "button " << i << " shows no picture";
        KeepPicture(first, "dimen-palette.png");
    }
    if (name == "Corner") {
        EXPECT_EQ(count, 4u) << "Fillet 2, Fillet 3, Chamfer, Chamfer Ang";
        for (size_t i = 0; i < atStart.size(); ++i)
            EXPECT_TRUE(CellHasPicture(first, atStart[i])) << "button " << i << " shows no picture";
        KeepPicture(first, "corner-palette.png");
    }
    if (name == "Symbols") {
        EXPECT_EQ(count, 2u) << "Symbol 1 Pt, Symbol 2 Pt";
        for (size_t i = 0; i < atStart.size(); ++i)
            EXPECT_TRUE(CellHasPicture(first, atStart[i])) << "button " << i << " shows no picture";
        KeepPicture(first, "symbols-palette.png");
    }
    if (name == "Utils")
        EXPECT_EQ(count, 10u) << "Union, Subtract, Intersect, Trim, Split, Stitch, Thicken, Loft, Rib, Lip";
    // The button of the running tool shows pressed (a face unlike the
    // others'): pressing it again changes nothing.
    auto faceOf = [&](const Rect& cell) { return first.pixel(cell.x + 4, cell.y + 4); };
    std::map<QRgb, int> faces;
    for (const Rect& cell : atStart)
        ++faces[faceOf(cell)];
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE("button " + std::to_string(i) + " of \"" + name + "\"");
        const std::vector<Rect> cells = ButtonsOfPalette(name, &palette, 2);
        ASSERT_EQ(cells.size(), count) << "the palette changed its buttons";
        const WindowInfo frame = Frame();
        const Rect compared{frame.rect.x, frame.rect.y, frame.rect.w, frame.rect.h - 40};
        Park();
        const QImage before = desktop_->Settle(1500);
        const std::set<xcb_window_t> ids = WindowIds();
        desktop_->Click(palette.rect.x + cells[i].CentreX(), palette.rect.y + cells[i].CentreY());
        Park();
        const bool running = faces[faceOf(atStart[i])] == 1 && faces.size() > 1;
        const bool quiet = running || QuietButtonOf(name, i);
        // A busy program answers the press late, and can rest a moment
        // before it: the screen is given time to change first.
        if (!quiet)
            WaitUntil([&] { return DifferingPixels(before, desktop_->Capture(), compared) > 0; }, 4000);
        const QImage pressed = desktop_->Settle(2000);
        const bool opened = WindowIds() != ids;
        for (const std::string& fault : WindowFaults())
            ADD_FAILURE() << fault;
        for (const std::string& stuck : AnswerNewWindows(ids))
            ADD_FAILURE() << stuck;
        // The tool's first click in the drawing, then Escape ends it. The
        // press or the click shows something: a prompt, a pressed button,
        // a mark in the drawing, a window.
        desktop_->Click(frame.rect.CentreX() + 200, frame.rect.CentreY());
        Park();
        if (!quiet && !opened && DifferingPixels(before, pressed, compared) == 0)
            WaitUntil([&] { return DifferingPixels(pressed, desktop_->Capture(), compared) > 0; }, 4000);
        const QImage clicked = desktop_->Settle(1500);
        EXPECT_TRUE(opened || quiet || WindowIds() != ids || DifferingPixels(before, pressed, compared) > 0 ||
                    DifferingPixels(pressed, clicked, compared) > 0)
            << "the button and a click in the drawing changed nothing on the screen";
        if (HasFailure())
            KeepPicture(clicked, "button-" + std::to_string(i) + "-of-" + name + ".png");
        ASSERT_NO_FATAL_FAILURE(EndTheTool(ids, name, &palette));
    }
    const std::string logs = program_->Logs();
    EXPECT_EQ(logs.find("no text for string id"), std::string::npos) << logs;
}

// The "XForm:" palette hangs under the Tools palette's XForm button (its
// thirteenth): a press held there opens it beside the button, and letting go
// over one of its buttons chooses that tool. Each of its ten buttons chosen
// so shows a picture, its tool is tried once in the drawing and ended with
// Escape, and the program answers after each.
TEST_F(Palettes, EveryButtonOfTheXFormPaletteUnderTheToolsPaletteRunsItsTool) {
    constexpr size_t kXFormButton = 12;
    constexpr size_t kXFormItems = 10;
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo tools;
    ASSERT_TRUE(ShowPalette("Tools", &tools)) << "the Tools palette cannot be shown";
    for (size_t i = 0; i < kXFormItems; ++i) {
        SCOPED_TRACE("button " + std::to_string(i) + " of the XForm palette");
        QImage toolsPicture;
        const std::vector<Rect> buttons = ButtonsOfPalette("Tools", &tools, 2, &toolsPicture);
        ASSERT_GE(buttons.size(), kXFormButton) << "the Tools palette shows too few buttons";
        // The XForm button is the palette's last. The button of the running
        // tool shows pressed, which the cells leave out: when that is the
        // XForm button, it lies one pitch below the lowest cell seen.
        Rect xform = buttons.back();
        const int pitch = buttons[buttons.size() - 1].y - buttons[buttons.size() - 2].y;
        if (toolsPicture.height() - (xform.y + xform.h) > pitch / 2)
            xform.y += pitch;
        const WindowInfo frame = Frame();
        Park();
        const QImage before = desktop_->Settle(1500);
        const std::set<xcb_window_t> ids = WindowIds();
        const int pressX = tools.rect.x + xform.CentreX();
        const int pressY = tools.rect.y + xform.CentreY();
        desktop_->Press(pressX, pressY);
        // The palette opens right of the button, on its row.
        const Rect beside{tools.rect.x + tools.rect.w - 2, pressY - 40, 420, 80};
        QImage flyout;
        std::vector<Rect> cells;
        WaitUntil(
            [&] {
                flyout = desktop_->Capture(beside);
                cells = PaletteCells(flyout);
                return cells.size() >= kXFormItems;
            },
            4000);
        if (cells.size() < kXFormItems) {
            desktop_->Release(pressX, pressY);
            KeepPicture(desktop_->Capture(), "xform-palette-missing.png");
            FAIL() << "a held press on the Tools palette's XForm button opened no palette of " << kXFormItems
                   << " buttons (" << cells.size() << " seen)";
        }
        for (size_t k = 0; k < cells.size(); ++k)
            EXPECT_TRUE(CellHasPicture(flyout, cells[k])) << "XForm button " << k << " shows no picture";
        // Along the palette's row to the button, and let go there.
        const int toX = beside.x + cells[i].CentreX();
        const int toY = beside.y + cells[i].CentreY();
        desktop_->Move(toX, pressY);
        desktop_->Move(toX, toY);
        // The palette follows the held button, not the queue: the pointer
        // rests on the button until the palette has shown it chosen.
        WaitUntil(
            [&] {
                const QImage now = desktop_->Capture(beside);
                return !now.isNull() && DifferingPixels(now, flyout) > 0;
            },
            3000);
        desktop_->Release(toX, toY);
        Park();
        // A busy program shows the chosen tool's prompt late, and can rest
        // a moment before it: the screen is given time to change first.
        WaitUntil([&] { return DifferingPixels(before, desktop_->Capture()) > 0; }, 5000);
        const QImage chosen = desktop_->Settle(2000);
        for (const std::string& stuck : AnswerNewWindows(ids))
            ADD_FAILURE() << stuck;
        desktop_->Click(frame.rect.CentreX() + 200, frame.rect.CentreY());
        Park();
        if (DifferingPixels(before, chosen) == 0)
            WaitUntil([&] { return DifferingPixels(chosen, desktop_->Capture()) > 0; }, 5000);
        const QImage clicked = desktop_->Settle(1500);
        EXPECT_TRUE(DifferingPixels(before, chosen) > 0 || DifferingPixels(chosen, clicked) > 0)
            << "the choice and a click in the drawing changed nothing on the screen";
        if (HasFailure())
            KeepPicture(clicked, "xform-button-" + std::to_string(i) + ".png");
        ASSERT_NO_FATAL_FAILURE(EndTheTool(ids, "Tools", &tools));
    }
    const std::string logs = program_->Logs();
    EXPECT_EQ(logs.find("no text for string id"), std::string::npos) << logs;
}

// The Solids palette shown by the Window menu's row, and each of its five
// group buttons torn off as the user tears a sub-palette off it: every
// sub-palette has its title, a painted face and a picture on each of its
// tools' buttons.
TEST_F(Palettes, EverySolidsGroupTearsOffAsItsOwnPaletteOfTools) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo solids;
    ASSERT_TRUE(ShowPalette("Solids", &solids)) << "the Window menu does not show the Solids palette";
    struct Group {
        const char* title;
        size_t buttons;
    };
    constexpr Group kGroups[] = {
        {"Primitives", 9}, {"Profiles", 8}, {"Features", 7}, {"Utils", 10}, {"Face Opts", 9}};
    const WindowInfo frame = Frame();
    for (size_t g = 0; g < std::size(kGroups); ++g) {
        SCOPED_TRACE(kGroups[g].title);
        const std::vector<Rect> cells = ButtonsOfPalette("Solids", &solids, 2);
        ASSERT_EQ(cells.size(), std::size(kGroups)) << "the Solids palette shows no five group buttons";
        desktop_->HeldDrag(solids.rect.x + cells[g].CentreX(), solids.rect.y + cells[g].CentreY(),
                           frame.rect.CentreX() + 100, frame.rect.y + 120 + 60 * static_cast<int>(g));
        WindowInfo torn;
        EXPECT_TRUE(WaitUntil([&] { return desktop_->FindWindow(kGroups[g].title, false, &torn); }, 8000))
            << "the group did not tear off";
        Park();
        desktop_->Settle(1500);
        QImage picture;
        const std::vector<Rect> tools = ButtonsOfPalette(kGroups[g].title, &torn, 2, &picture);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(UnpaintedWhy(picture), "");
        EXPECT_EQ(tools.size(), kGroups[g].buttons);
        for (size_t i = 0; i < tools.size(); ++i)
            EXPECT_TRUE(CellHasPicture(picture, tools[i])) << "button " << i << " shows no picture";
        if (HasFailure())
            KeepPicture(desktop_->Capture(), std::string("solids-group-") + std::to_string(g) + ".png");
    }
    ASSERT_TRUE(program_->Running()) << "the program ended";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Pictures, PaletteButtons,
                         ::testing::Values("Tools", "View Tools", "Lights", "Mesh", "Lines", "Circle", "Arc",
                                           "Ellipse", "Trim", "Curve Utilities", "Spline", "Text", "Polygon"),
                         [](const ::testing::TestParamInfo<const char*>& testInfo) {
                             std::string name = testInfo.param;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

// The "Assembly:" palette, shown by the Window menu's Assembly row: each of
// its four buttons runs its tool, whose first pick prompt shows.
// The Solids palette's Utils group torn off: each of its ten tools (Union,
// Subtract, Intersect, Trim, Split, Stitch, Thicken, Loft, Rib, Lip) shows its
// first prompt.
INSTANTIATE_TEST_SUITE_P(SolidsGroups, PaletteButtons, ::testing::Values("Utils"),
                         [](const ::testing::TestParamInfo<const char*>& testInfo) {
                             return std::string(testInfo.param);
                         });

// The "Sheet Tools" palette of drawing views, shown by the Window menu's row of that
// name: Drawing, Auxiliary, Section, Detail and Regen Views run.
INSTANTIATE_TEST_SUITE_P(AuxView, PaletteButtons, ::testing::Values("Sheet Tools"),
                         [](const ::testing::TestParamInfo<const char*>&) { return std::string("AuxView"); });

// The "Dimen:" palette torn off the Tools palette's Dimension button.
INSTANTIATE_TEST_SUITE_P(Dimen, PaletteButtons, ::testing::Values("Dimension"),
                         [](const ::testing::TestParamInfo<const char*>&) { return std::string("Dimen"); });

// The "Corner:" palette torn off the Tools palette's Fillet button.
INSTANTIATE_TEST_SUITE_P(Corner, PaletteButtons, ::testing::Values("Corner"),
                         [](const ::testing::TestParamInfo<const char*>&) { return std::string("Corner"); });

// The "Symbols:" palette from the Window menu: with no definition yet, each
// placement button's click in the drawing says so in a message box.
INSTANTIATE_TEST_SUITE_P(Symbols, PaletteButtons, ::testing::Values("Symbols"),
                         [](const ::testing::TestParamInfo<const char*>& testInfo) {
                             return std::string(testInfo.param);
                         });

INSTANTIATE_TEST_SUITE_P(Assembly, PaletteButtons, ::testing::Values("Assembly"),
                         [](const ::testing::TestParamInfo<const char*>& testInfo) {
                             return std::string(testInfo.param);
                         });

}  // namespace
}  // namespace torvex::desktop
