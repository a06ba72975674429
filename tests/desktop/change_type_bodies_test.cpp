// Change Type on a solid on the desktop, as a user meets it: a block drawn
// from the Solids palette's Primitives flyout and shown shaded, chosen
// by the Select tool and Edit > Select All, then Edit > Change Type... by
// real clicks with Curves
// (the first choice of a solid) and OK: the shaded faces are gone and the
// block's edges are drawn as curves where its outline was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/desktop/change_type_desktop.h"

namespace torvex::desktop {
namespace {

class DesktopChangeTypeBodies : public ChangeTypeDesktopTest {
  protected:
    // The share of a rectangle's pixels that are not paper.
    static double InkShare(const QImage& screen, const Rect& r) { return 1.0 - PaperShare(screen, r); }
};

TEST_F(DesktopChangeTypeBodies, ABlockTurnedIntoCurvesShowsItsEdgesWithoutItsFaces) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() - 50, cy = frame.rect.CentreY() + 50;
    ASSERT_NO_FATAL_FAILURE(DrawBlock(cx, cy));
    desktop_->Settle(700);
    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    desktop_->Settle(1000);
    // Well inside the block's top face.
    const Rect face{cx + 30, cy - 75, 100, 50};
    const QImage shaded = Still();
    KeepPicture(shaded, "change-type-bodies-shaded.png");
    ASSERT_GT(InkShare(shaded, face), 0.7) << "the block's face is not shaded";

    // The Tools palette's Select button leaves the block tool.
    WindowInfo tools;
    const std::vector<Rect> cells = ToolsButtons(&tools);
    ASSERT_FALSE(cells.empty()) << "the Tools palette shows no Select button";
    desktop_->Click(tools.rect.x + cells[0].CentreX(), tools.rect.y + cells[0].CentreY());
    desktop_->Settle(1000);
    // Curves is the first choice of a solid and checked in a fresh program.
    ASSERT_NO_FATAL_FAILURE(ConvertAllWithReturn("change-type-bodies-dialog.png"));
    desktop_->Settle(2000);
    const QImage converted = Still();
    KeepPicture(converted, "change-type-bodies-curves.png");
    EXPECT_LT(InkShare(converted, face), 0.3) << "the shaded faces are still drawn";
    // Halfway up the block, its left and right edges (the corners snap to the
    // grid, so within 20 pixels of where they were clicked) are dark lines.
    auto darkNear = [&](int x) {
        for (int at = x - 20; at <= x + 20; ++at)
            if (converted.valid(at, cy - 50) && qGray(converted.pixel(at, cy - 50)) < 90)
                return true;
        return false;
    };
    EXPECT_TRUE(darkNear(cx)) << "no edge curve where the block's left edge was";
    EXPECT_TRUE(darkNear(cx + 160)) << "no edge curve where the block's right edge was";
    EXPECT_GT(DrawingInkPixels(converted), 200) << "the edge curves are not drawn";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
