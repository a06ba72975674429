// The palettes that sketch mode hides, as a user meets them on the way back:
// Window > Sketch and Window > Solids shown, sketch mode entered on the work
// plane and left by its badge. The Solids palette shows again where it stood;
// a press held on each of its five group buttons opens that group's flyout
// beside the button, clear of the menu bar; and a click on each group button
// starts that group's own tool, its prompt (or the window it opens) unlike
// every other group's.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/sketch_desktop.h"

namespace torvex::desktop {
namespace {

constexpr size_t kSolidsGroups = 5;
const char* const kGroupNames[kSolidsGroups] = {"Primitives", "Profiles", "Features", "Utils", "Face Opts"};

class PalettesAfterSketch : public SketchDesktopTest {
  protected:
    // Window > Sketch until the constraint palette shows.
    void ShowSketchPalette() {
        WindowInfo palette;
        ASSERT_NO_FATAL_FAILURE(OpenSketchPalette(&palette));
        ASSERT_NE(palette.id, XCB_WINDOW_NONE) << "Window > Sketch showed no constraint palette";
    }

    // The viewable windows that were not there before: the flyout a held
    // press opens.
    std::vector<WindowInfo> NewWindows(const std::set<xcb_window_t>& before) {
        std::vector<WindowInfo> out;
        for (const WindowInfo& w : desktop_->Windows())
            if (before.count(w.id) == 0)
                out.push_back(w);
        return out;
    }

    // A held press on each group button of the Solids palette: the flyout
    // that opens, its rectangle on the screen (empty when none opened). The
    // press is let go where it was made and Escape ends what it chose.
    std::vector<Rect> GroupFlyouts(const WindowInfo& solids, const std::vector<Rect>& cells) {
        std::vector<Rect> out;
        for (size_t g = 0; g < cells.size(); ++g) {
            const int px = solids.rect.x + cells[g].CentreX(), py = solids.rect.y + cells[g].CentreY();
            const std::set<xcb_window_t> before = WindowIds();
            desktop_->Press(px, py);
            std::vector<WindowInfo> opened;
            WaitUntil(
                [&] {
                    opened = NewWindows(before);
                    return !opened.empty();
                },
                5000);
            desktop_->Settle(800);
            opened = NewWindows(before);
            const QImage held = desktop_->Capture();
            desktop_->Release(px, py);
            Park();
            desktop_->Settle(1000);
            desktop_->Key("Escape");
            desktop_->Key("Escape");
            desktop_->Settle(800);
            out.push_back(opened.empty() ? Rect{} : opened.back().rect);
            KeepPicture(held, "solids-flyout-" + std::to_string(shots_) + "-" + std::to_string(g) + ".png");
        }
        ++shots_;
        return out;
    }

    // A click on each group button: the prompt strip its tool shows (or the
    // title of the window it opens, answered), the tool ended with Escape.
    struct Started {
        QImage prompt;
        std::string window;
    };
    std::vector<Started> GroupTools(const std::string& name, const std::vector<Rect>& cells,
                                    const QImage& selectPrompt) {
        std::vector<Started> out;
        const Rect bar = PromptStrip();
        for (size_t g = 0; g < cells.size(); ++g) {
            SCOPED_TRACE(kGroupNames[g]);
            WindowInfo solids;
            EXPECT_TRUE(desktop_->FindWindow(name, false, &solids)) << "the Solids palette went";
            const std::set<xcb_window_t> ids = WindowIds();
            desktop_->Click(solids.rect.x + cells[g].CentreX(), solids.rect.y + cells[g].CentreY());
            Park();
            WindowInfo box;
            const bool came = WaitUntil(
                [&] {
                    for (const WindowInfo& w : desktop_->Windows())
                        if (ids.count(w.id) == 0 && IsDialog(w)) {
                            box = w;
                            return true;
                        }
                    return desktop_->Capture(bar) != selectPrompt;
                },
                5000);
            const QImage shown = desktop_->Settle(1500);
            KeepPicture(shown, "solids-tool-" + std::to_string(shots_) + "-" + std::to_string(g) + ".png");
            EXPECT_TRUE(came) << "the group button started nothing";
            out.push_back({shown.copy(bar.x, bar.y, bar.w, bar.h), box.name});
            AnswerNewWindows(ids);
            desktop_->Key("Escape");
            desktop_->Key("Escape");
            desktop_->Settle(1500);
        }
        ++shots_;
        return out;
    }

    int shots_ = 0;

    // The trip: the Sketch and Solids palettes shown, the Solids palette's
    // flyouts and tools tried, sketch mode entered and left, and the same
    // tried again.
    void TripThroughSketchMode();
};

void PalettesAfterSketch::TripThroughSketchMode() {
    // The Select tool's prompt, which every tool's start replaces.
    Park();
    desktop_->Settle(1500);
    const QImage selectPrompt = desktop_->Capture(PromptStrip());
    ASSERT_NO_FATAL_FAILURE(ShowSketchPalette());
    WindowInfo solids;
    ASSERT_TRUE(ShowSolids(&solids)) << "Window > Solids showed no Solids palette";
    const std::string name = solids.name;
    std::vector<Rect> cells = ButtonsOfPalette(name, &solids, kSolidsGroups);
    ASSERT_EQ(cells.size(), kSolidsGroups);
    const Rect placeBefore = solids.rect;
    // The frame's menu bar ends where the prompt strip begins.
    const int menuBarBottom = PromptStrip().y;
    const std::vector<Rect> flyoutsBefore = GroupFlyouts(solids, cells);
    const std::vector<Started> toolsBefore = GroupTools(name, cells, selectPrompt);
    for (size_t a = 0; a < kSolidsGroups; ++a)
        for (size_t b = a + 1; b < kSolidsGroups; ++b)
            EXPECT_FALSE(toolsBefore[a].window == toolsBefore[b].window &&
                         toolsBefore[a].prompt == toolsBefore[b].prompt)
                << kGroupNames[a] << " and " << kGroupNames[b] << " start the same tool";

    const WindowInfo frame = Frame();
    ASSERT_NO_FATAL_FAILURE(SketchOnTheWorkPlane(frame.rect.CentreX() + 200, frame.rect.CentreY() + 150));
    EXPECT_FALSE(desktop_->FindWindow(name, false, nullptr)) << "sketch mode left the Solids palette shown";
    ASSERT_NO_FATAL_FAILURE(LeaveSketchMode());
    Park();
    desktop_->Settle(2000);

    ASSERT_TRUE(WaitUntil([&] { return desktop_->FindWindow(name, false, &solids); }, 8000))
        << "the Solids palette did not show again after sketch mode";
    // The palette as it came back, not raised first: a user presses its
    // buttons as it shows.
    WaitUntil(
        [&] {
            desktop_->FindWindow(name, false, &solids);
            cells = PaletteCells(desktop_->Capture(solids.rect));
            return cells.size() == kSolidsGroups;
        },
        5000);
    ASSERT_EQ(cells.size(), kSolidsGroups) << "the Solids palette came back without its five group buttons";
    EXPECT_LE(std::abs(solids.rect.x - placeBefore.x) + std::abs(solids.rect.y - placeBefore.y), 4)
        << "the Solids palette came back at (" << solids.rect.x << ", " << solids.rect.y << "), not at ("
        << placeBefore.x << ", " << placeBefore.y << ")";
    const std::vector<Started> toolsAfter = GroupTools(name, cells, selectPrompt);
    for (size_t g = 0; g < kSolidsGroups; ++g) {
        SCOPED_TRACE(kGroupNames[g]);
        EXPECT_EQ(toolsAfter[g].window, toolsBefore[g].window) << "the button opens another window";
        EXPECT_TRUE(toolsAfter[g].prompt == toolsBefore[g].prompt)
            << "the button starts another tool than before sketch mode";
    }
    const std::vector<Rect> flyoutsAfter = GroupFlyouts(solids, cells);
    for (size_t g = 0; g < kSolidsGroups; ++g) {
        SCOPED_TRACE(kGroupNames[g]);
        const Rect& f = flyoutsAfter[g];
        const int py = solids.rect.y + cells[g].CentreY();
        ASSERT_FALSE(f.Empty()) << "a held press on the group button opened no flyout";
        EXPECT_GE(f.y, menuBarBottom) << "the flyout opened over the menu bar at y " << f.y;
        EXPECT_TRUE(f.y <= py && f.y + f.h >= py) << "the flyout does not reach the button's row";
        EXPECT_TRUE(f.x >= solids.rect.x + solids.rect.w - 8 && f.x <= solids.rect.x + solids.rect.w + 40)
            << "the flyout at x " << f.x << " is not beside the palette";
        EXPECT_EQ(f, flyoutsBefore[g]) << "the flyout opens elsewhere than before sketch mode";
    }
    ASSERT_TRUE(program_->Running()) << "the program ended";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(PalettesAfterSketch, TheSolidsPaletteKeepsItsPlaceFlyoutsAndToolsAfterSketchMode) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    TripThroughSketchMode();
}

// The same after a start that restores the layout the last run left.
TEST_F(PalettesAfterSketch, AfterARestartTheSolidsPaletteKeepsItsFlyoutsAndToolsAfterSketchMode) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(ShowSketchPalette());
    WindowInfo solids;
    ASSERT_TRUE(ShowSolids(&solids)) << "Window > Solids showed no Solids palette";
    ASSERT_TRUE(QuitFromTheFileMenu()) << "File > Exit did not end the program";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    TripThroughSketchMode();
}

// A window manager frames a window it takes in steps: a frame of its own made
// at the screen's corner, the window put in it, then the frame moved to the
// window's place and both mapped. A program that learns the window's place
// between those steps (it takes the window's configure event while the frame
// is still at the corner) has the corner for it, and a manager that put the
// window where it asked to be tells no other place. Here the window manager
// is held when sketch mode starts and the test takes those steps for the
// Sketch palette made again then, the program left to take each one: the
// palette made again when sketch mode ends stands where it stood, not at the
// corner over the File menu, and the File menu opens.
TEST_F(PalettesAfterSketch, TheSketchPaletteFramedWhileSketchModeStartsKeepsItsPlace) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo palette;
    ASSERT_NO_FATAL_FAILURE(OpenSketchPalette(&palette));
    ASSERT_NE(palette.id, XCB_WINDOW_NONE) << "Window > Sketch showed no constraint palette";
    ASSERT_GE(palette.rect.h, kSketchIdleItems * 24);
    const Rect stood = palette.rect;
    auto off = [&](const Rect& r) { return std::abs(r.x - stood.x) + std::abs(r.y - stood.y); };
    const WindowInfo frame = Frame();
    ClickAt(stood.x + 15, stood.y + stood.h - kSketchIdleItems * 24 + 12, 1500);

    // Empty space for the work plane: sketch mode starts and the palette is
    // made again with its sketch tools. The window manager takes a press on
    // a window it manages before the program does, so the program is
    // stopped until the window manager has handed the press on, and the
    // window manager is held before the program takes it.
    const int planeX = frame.rect.CentreX() + 200, planeY = frame.rect.CentreY() + 150;
    kill(program_->Pid(), SIGSTOP);
    desktop_->Press(planeX, planeY);
    const bool handed = desktop_->WaitWindowManagerIdle();
    desktop_->HoldWindowManager(true);
    kill(program_->Pid(), SIGCONT);
    ASSERT_TRUE(handed) << "the window manager did not take the press on the drawing";
    desktop_->Release(planeX, planeY);
    ASSERT_TRUE(desktop_->WaitProgramsIdle()) << "the program did not take the click on the drawing";
    const std::vector<WindowInfo> waiting = desktop_->WaitingWindows("Sketch");
    ASSERT_EQ(waiting.size(), 1u) << "sketch mode made the Sketch palette no new window";
    const WindowInfo made = waiting.front();
    EXPECT_LE(off(made.rect), 4) << "sketch mode made the palette at (" << made.rect.x << ", " << made.rect.y
                                 << "), not where it stood at (" << stood.x << ", " << stood.y << ")";
    const xcb_window_t framing = desktop_->StartFraming(made.id);
    ASSERT_TRUE(desktop_->WaitProgramsIdle()) << "the program did not take the palette's framing";
    desktop_->FinishFraming(framing, made.id, made.rect.x, made.rect.y);
    ASSERT_TRUE(desktop_->WaitProgramsIdle()) << "the program did not take the palette's map";
    desktop_->HoldWindowManager(false);
    Rect badge;
    ASSERT_TRUE(WaitUntil([&] { return Badge(&badge); }, 15000)) << "the click did not enter sketch mode";

    // The badge: sketch mode ends and the palette is made again where the
    // program keeps its place.
    ASSERT_NO_FATAL_FAILURE(LeaveSketchMode());
    desktop_->DropFrame(framing);
    Park();
    desktop_->Settle(2000);
    ASSERT_TRUE(WaitUntil([&] { return desktop_->FindWindow("Sketch", false, &palette); }, 8000))
        << "the Sketch palette did not show after sketch mode";
    KeepPicture(desktop_->Capture(), "sketch-palette-after-framing.png");
    EXPECT_LE(off(palette.rect), 4) << "the Sketch palette shows at (" << palette.rect.x << ", "
                                    << palette.rect.y << "), not where it stood at (" << stood.x << ", "
                                    << stood.y << ")";
    const WindowInfo file = OpenMenu(0);
    EXPECT_FALSE(RowsOf(file).empty()) << "a click on File opened no menu";
    CloseMenus();
    ASSERT_TRUE(program_->Running()) << "the program ended";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
