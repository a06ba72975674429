// The Render menu's display rows on the desktop, as a user meets them: a
// block drawn from the Solids palette's Primitives flyout, then Render >
// Smooth Shaded fills its face, Render > Wireframe shows the grid through it
// again, Render > Hidden Line draws it as lines; the photorealistic row stays
// greyed. The drawing saved while shaded, closed and opened again shows the
// block shaded at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// The menu bar's Render menu and its rows, separators left out.
constexpr size_t kRenderMenu = 10;
constexpr size_t kWireframeRow = 0;
constexpr size_t kHiddenLineRow = 1;
constexpr size_t kSmoothShadedRow = 3;
constexpr size_t kPhotorealisticRow = 5;

class RenderMenu : public DesktopTest {
  protected:
    // Chooses a row of the Render menu; false when the menu or the row is missing.
    bool ChooseRow(size_t row) {
        const WindowInfo menu = OpenMenu(kRenderMenu);
        if (menu.id == XCB_WINDOW_NONE)
            return false;
        const std::vector<MenuRow> rows = RowsOf(menu);
        if (row >= rows.size())
            return false;
        EXPECT_TRUE(rows[row].enabled) << "Render row " << row << " is greyed";
        desktop_->Click(rows[row].rect.x + 40, rows[row].rect.CentreY());
        return true;
    }
};

TEST_F(RenderMenu, ItsDisplayRowsDrawTheWindowAndTheDocumentKeepsTheMode) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() - 50, cy = frame.rect.CentreY() + 50;
    ASSERT_NO_FATAL_FAILURE(DrawBlock(cx, cy));
    // Well inside the block's top face, as the top view shows it.
    const Rect face{cx + 30, cy - 75, 100, 50};
    const QImage wireframe = Still();
    ASSERT_GT(PaperShare(wireframe, face), 0.7) << "the wireframe block should show the paper through it";

    struct Step {
        const char* what;
        size_t row;
        bool shaded;
    };
    for (const Step& step :
         {Step{"Smooth Shaded", kSmoothShadedRow, true}, Step{"Wireframe", kWireframeRow, false},
          Step{"Hidden Line", kHiddenLineRow, false}}) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(ChooseRow(step.row)) << "the Render menu has no such row";
        const QImage shown = Still();
        KeepPicture(shown, std::string("render-") + step.what + ".png");
        if (step.shaded)
            EXPECT_LT(PaperShare(shown, face), 0.3) << "the block's face is not shaded";
        else
            EXPECT_GT(PaperShare(shown, face), 0.7) << "the block is still drawn shaded";
    }
    {
        const WindowInfo menu = OpenMenu(kRenderMenu);
        ASSERT_NE(menu.id, XCB_WINDOW_NONE);
        const std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_GT(rows.size(), kPhotorealisticRow);
        EXPECT_FALSE(rows[kPhotorealisticRow].enabled) << "Photorealistic needs the photorender engine";
        CloseMenus();
    }

    // Smooth Shaded again, File > Save As, the drawing closed and opened again.
    ASSERT_TRUE(ChooseRow(kSmoothShadedRow));
    Still();
    const std::string path = Scratch() + "/shaded.tx";
    const std::set<xcb_window_t> ids = WindowIds();
    const WindowInfo fileMenu = OpenMenu(0);
    ASSERT_NE(fileMenu.id, XCB_WINDOW_NONE) << "the File menu did not open";
    const std::vector<MenuRow> fileRows = RowsOf(fileMenu);
    ASSERT_GE(fileRows.size(), 5u);
    desktop_->Click(fileRows[4].rect.x + 40, fileRows[4].rect.CentreY());
    WindowInfo box;
    ASSERT_TRUE(WaitForDialog(ids, &box)) << "File > Save As showed no box";
    desktop_->Settle(2000);
    desktop_->Type(path);
    desktop_->Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(path); }, 10000)) << "nothing was saved";
    desktop_->Settle(2000);
    // Wireframe before the drawing closes: the mode the reopened drawing shows is its own.
    ASSERT_TRUE(ChooseRow(kWireframeRow));
    Still();
    desktop_->Key("ctrl+F4");
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    desktop_->Settle(2000);
    desktop_->Key("ctrl+o");
    ASSERT_TRUE(WaitForDialog(ids, &box)) << "Ctrl+O showed no box";
    desktop_->Settle(2000);
    desktop_->Type(path);
    desktop_->Key("Return");
    desktop_->Settle(3000);
    const QImage reopened = Still();
    KeepPicture(reopened, "render-reopened.png");
    EXPECT_LT(PaperShare(reopened, face), 0.3) << "the drawing saved shaded opened in another mode";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
