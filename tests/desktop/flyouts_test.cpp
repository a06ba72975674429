// The Solids palette's group flyouts as a user meets them: a press held on a
// group button opens its flyout beside it, showing that group's own pictures
// at once (every flyout is shown in one shared window, which still held the
// pictures of the flyout shown before); while the button stays held, the
// item under the pointer shows highlighted and its tooltip shows.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

struct Group {
    const char* title;
    size_t buttons;
};
constexpr Group kGroups[] = {
    {"Primitives", 9}, {"Profiles", 8}, {"Features", 7}, {"Utils", 10}, {"Face Opts", 9}};

class Flyouts : public DesktopTest {
  protected:
    // The Solids palette raised, and its group buttons on the screen.
    std::vector<Rect> Groups(WindowInfo* solids) {
        if (!desktop_->FindWindow("Solids", true, solids))
            return {};
        desktop_->Raise(solids->id);
        desktop_->Settle(1500);
        std::vector<Rect> cells;
        WaitUntil(
            [&] {
                desktop_->FindWindow("Solids", true, solids);
                cells = PaletteCells(desktop_->Capture(solids->rect));
                return cells.size() >= std::size(kGroups);
            },
            5000);
        return cells;
    }
    // The flyout that a held press opened: a window without a title, no
    // tooltip, that was not on the screen before the press.
    bool OpenedFlyout(const std::set<xcb_window_t>& before, WindowInfo* flyout) {
        return WaitUntil(
            [&] {
                for (const WindowInfo& w : desktop_->Windows())
                    if (!before.count(w.id) && w.name.empty() &&
                        w.type.find("TOOLTIP") == std::string::npos && w.rect.w >= 40 && w.rect.h >= 16) {
                        *flyout = w;
                        return true;
                    }
                return false;
            },
            5000);
    }
    // A tooltip on the screen.
    bool Tooltip(WindowInfo* tip) {
        for (const WindowInfo& w : desktop_->Windows())
            if (w.overrideRedirect && w.type.find("TOOLTIP") != std::string::npos) {
                *tip = w;
                return true;
            }
        return false;
    }
};

// The inside of a cell, clear of its bevel and its flyout mark.
Rect Inside(const Rect& cell) {
    return {cell.x + 3, cell.y + 3, cell.w - 6, cell.h - 8};
}

// Each group twice over, so that every flyout follows another one: the cells
// shown before the pointer reaches the flyout are the cells each item shows
// once the pointer has passed over it (its own picture), the item under the
// pointer shows changed while the button is held, and resting on an item
// shows its tooltip before the button goes up.
TEST_F(Flyouts, EachSolidsFlyoutShowsItsOwnPicturesAtOnceAndTheItemUnderThePointer) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo solids;
    ASSERT_TRUE(ShowSolids(&solids)) << "Window > Solids showed no Solids palette";
    for (int round = 0; round < 2; ++round)
        for (size_t g = 0; g < std::size(kGroups); ++g) {
            SCOPED_TRACE(std::string(kGroups[g].title) + ", round " + std::to_string(round));
            const std::vector<Rect> groups = Groups(&solids);
            ASSERT_GE(groups.size(), std::size(kGroups)) << "the Solids palette shows no five group buttons";
            const int px = solids.rect.x + groups[g].CentreX(), py = solids.rect.y + groups[g].CentreY();
            const std::set<xcb_window_t> before = WindowIds();
            desktop_->Press(px, py);
            WindowInfo flyout;
            if (!OpenedFlyout(before, &flyout)) {
                desktop_->Release(px, py);
                KeepPicture(desktop_->Capture(), "flyout-missing-" + std::to_string(g) + ".png");
                FAIL() << "a held press on the group button opened no flyout";
            }
            const QImage atOnce = desktop_->Settle(1500);
            const std::vector<Rect> cells = PaletteCells(desktop_->Capture(flyout.rect));
            EXPECT_EQ(cells.size(), kGroups[g].buttons) << "the flyout shows another group's buttons";
            const QImage shown = desktop_->Capture(flyout.rect);
            for (size_t i = 0; i < cells.size(); ++i)
                EXPECT_TRUE(CellHasPicture(shown, cells[i])) << "button " << i << " shows no picture";

            // Along the flyout's row, item by item, with the button held.
            std::vector<QImage> passed(cells.size());
            for (size_t i = 0; i < cells.size(); ++i) {
                const int x = flyout.rect.x + cells[i].CentreX(), y = flyout.rect.y + cells[i].CentreY();
                desktop_->Move(x - 2, y);
                desktop_->Move(x, y);
                const Rect inside = Inside(cells[i]);
                const bool changed = WaitUntil(
                    [&] { return DifferingPixels(shown, desktop_->Capture(flyout.rect), inside) > 0; }, 3000);
                EXPECT_TRUE(changed) << "button " << i << " under the pointer shows no highlight";
                if (i > 0)
                    passed[i - 1] = desktop_->Capture(flyout.rect);
            }
            // Resting on the last item: its tooltip shows while the button is held.
            const Rect last = cells.back();
            const int lx = flyout.rect.x + last.CentreX(), ly = flyout.rect.y + last.CentreY();
            WindowInfo tip;
            bool tipShown = false;
            for (int attempt = 0; attempt < 4 && !tipShown; ++attempt) {
                desktop_->Move(lx - 1 + attempt, ly);
                // The program has taken the first move before the second comes.
                desktop_->WaitIdle();
                desktop_->Move(lx + attempt, ly + 1);
                tipShown = WaitUntil([&] { return Tooltip(&tip); }, 3000);
            }
            EXPECT_TRUE(tipShown) << "the item under the held pointer shows no tooltip";
            if (tipShown) {
                EXPECT_LE(std::abs(tip.rect.y - ly), 40) << "the tooltip shows beside the pointer";
            }

            // Each item passed shows what the flyout showed for it at once.
            for (size_t i = 0; i + 1 < cells.size(); ++i)
                EXPECT_EQ(DifferingPixels(shown, passed[i], Inside(cells[i])), 0)
                    << "button " << i << " showed another picture before the pointer reached it";
            if (HasFailure()) {
                KeepPicture(atOnce, "flyout-" + std::to_string(g) + "-at-once.png");
                KeepPicture(desktop_->Capture(), "flyout-" + std::to_string(g) + "-held.png");
            }
            // Let go over the group button again: the flyout closes.
            desktop_->Move(px, py);
            desktop_->Release(px, py);
            desktop_->Settle(1000);
            desktop_->Key("Escape");
            desktop_->Key("Escape");
            EXPECT_TRUE(WaitUntil([&] { return WindowIds().count(flyout.id) == 0; }, 3000))
                << "the flyout stayed after the button went up";
            ASSERT_TRUE(program_->Running()) << "the program ended";
        }
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
