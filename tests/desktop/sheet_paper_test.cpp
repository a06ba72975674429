// A drawing sheet on paper as on the screen: the block's sheet with a section of its front
// view and a detail of its right view, made by real clicks, its isometric view dragged to a
// new place, printed by File > Print and by File > Print to Fit into PDF files; each page,
// rendered by pdftoppm, shows the drawings of every view where the screen shows them on
// the sheet, filling the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/desktop/drawing_sheet_desktop.h"

namespace torvex::desktop {
namespace {

class DesktopSheetPaper : public DrawingSheetTest {
  protected:
    // The sheet made, its front view cut by the Section tool and the section placed right
    // of it, a detail of the right view's top-right corner placed low on the left; the
    // screen's drawings afterwards, one group per view, and the four views as the sheet
    // first showed them (front, top, right, isometric). Failures are fatal.
    void MakeSheetWithSectionAndDetail(std::vector<PixelBox>* onScreen, std::vector<PixelBox>* first) {
        QImage made;
        std::vector<PixelBox>& views = *first;
        ASSERT_NO_FATAL_FAILURE(MakeSheet("paper", &made, &views));
        std::vector<Rect> cells;
        ASSERT_NO_FATAL_FAILURE(ShowSheetTools(&palette_, &cells));
        const WindowInfo& palette = palette_;
        const auto press = [&](size_t button) {
            ClickAfterRest(palette.rect.x + cells[button].CentreX(), palette.rect.y + cells[button].CentreY(),
                           400, 1500);
        };
        std::set<xcb_window_t> ids = WindowIds();

        const PixelBox& front = views[0];
        press(kSectionButton);
        const int cx = (front.x0 + front.x1) / 2, cy = (front.y0 + front.y1) / 2;
        ClickAfterRest(cx, cy, 300, 1500);
        const int cut = cx + (front.x1 - front.x0) / 8;
        ClickAfterRest(cut, cy, 300, 1500);
        const int px = front.x1 + (front.x1 - front.x0) / 2;
        desktop_->Move((cut + px) / 2, cy + 5);
        desktop_->Settle(300);
        ClickAfterRest(px, cy + 5, 800, 2500);
        desktop_->Key("Escape");
        desktop_->Settle(1000);

        const PixelBox& right = views[2];
        press(kDetailButton);
        ClickAfterRest((right.x0 + right.x1) / 2, (right.y0 + right.y1) / 2, 300, 800);
        const int r = std::max(8, (right.y1 - right.y0) / 3);
        ClickAfterRest(right.x1, right.y0, 300, 800);
        desktop_->Move(right.x1 + r / 2, right.y0);
        ClickAfterRest(right.x1 + r, right.y0, 300, 800);
        desktop_->Settle(1000);
        const int dx = views[0].x0, dy = std::min(drawing_.y + drawing_.h - 60, views[0].y1 + 150);
        desktop_->Move((right.x1 + dx) / 2, (right.y0 + dy) / 2);
        ClickAfterRest(dx, dy, 300, 2000);
        // The detail is left active by its tool, as a user leaves it before printing.
        desktop_->Key("Escape");
        desktop_->Settle(1000);
        for (const std::string& stuck : AnswerNewWindows(ids))
            ADD_FAILURE() << "the section or the detail was refused: " << stuck;
        *onScreen = SheetDrawings("paper-sheet.png");
        // The section lies beside the front view, close enough to make one group with it.
        ASSERT_EQ(onScreen->size(), 5u)
            << "the screen does not show four views, a section and a detail:" << Describe(*onScreen);
    }

    // The drawings on the screen now, with the pointer parked, one group per view; the Sheet
    // Tools palette's buttons are no drawing.
    std::vector<PixelBox> SheetDrawings(const std::string& picture) {
        Park();
        const QImage shown = desktop_->Settle(1000);
        KeepPicture(shown, picture);
        std::vector<PixelBox> groups = DrawingGroups(shown, drawing_, 12, 30, drawing_.w / 5, 15);
        const Rect& p = palette_.rect;
        groups.erase(std::remove_if(groups.begin(), groups.end(),
                                    [&](const PixelBox& b) {
                                        return b.x0 < p.x + p.w && b.x1 >= p.x && b.y0 < p.y + p.h &&
                                               b.y1 >= p.y;
                                    }),
                     groups.end());
        return groups;
    }

    WindowInfo palette_;
};

TEST_F(DesktopSheetPaper, PrintAndPrintToFitShowEveryViewSectionAndDetailOfTheSheet) {
    std::vector<PixelBox> placed, views;
    ASSERT_NO_FATAL_FAILURE(MakeSheetWithSectionAndDetail(&placed, &views));
    // The isometric view dragged left and down, as a user tidies the sheet before printing:
    // it moves with the pointer, and the page shows it where it now stands.
    const PixelBox iso = views[3];
    const Shift by{-30, 20};
    DragView(iso, by);
    const std::vector<PixelBox> onScreen = SheetDrawings("paper-sheet-dragged.png");
    ASSERT_EQ(onScreen.size(), placed.size())
        << "the drag changed what the sheet shows:" << Describe(onScreen);
    EXPECT_TRUE(std::any_of(onScreen.begin(), onScreen.end(),
                            [&](const PixelBox& g) {
                                return std::abs(g.x0 - (iso.x0 + by.dx)) <= 4 &&
                                       std::abs(g.y0 - (iso.y0 + by.dy)) <= 4 &&
                                       std::abs((g.x1 - g.x0) - (iso.x1 - iso.x0)) <= 6;
                            }))
        << "the isometric view did not move with the pointer:" << Describe(onScreen)
        << "; before:" << Describe(placed);

    QImage printed;
    ASSERT_NO_FATAL_FAILURE(PrintPage([&] { desktop_->Key("ctrl+p"); }, "paper-print", &printed));
    ExpectTheViews(printed, onScreen, "File > Print");

    QImage fitted;
    ASSERT_NO_FATAL_FAILURE(PrintPage([&] { ChoosePrintToFit(); }, "paper-fit", &fitted));
    ExpectTheViews(fitted, onScreen, "File > Print to Fit");
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

// The isometric view's hidden edges are dashed on the screen and on paper: inside the
// view the red of its hidden edges falls into separate dashes, not into the one stroke
// that three solid edges meeting at the hidden corner make.
TEST_F(DesktopSheetPaper, HiddenEdgesAreDashedOnTheScreenAndOnThePrintedPage) {
    constexpr int kFewestDashes = 4;
    QImage made;
    std::vector<PixelBox> views;
    ASSERT_NO_FATAL_FAILURE(MakeSheet("paper-dashes", &made, &views));
    Park();
    const QImage shown = desktop_->Settle(1000);
    KeepPicture(shown, "paper-dashes-sheet.png");
    const PixelBox& iso = views[3];
    const std::vector<PixelBox> onScreen =
        RedGroups(shown, Rect{iso.x0, iso.y0, iso.x1 - iso.x0 + 1, iso.y1 - iso.y0 + 1}, 1, 2);
    EXPECT_GE(onScreen.size(), static_cast<size_t>(kFewestDashes))
        << "the isometric view's hidden edges are not dashed on the screen:" << Describe(onScreen);

    QImage page;
    ASSERT_NO_FATAL_FAILURE(PrintPage([&] { desktop_->Key("ctrl+p"); }, "paper-dashes-page", &page));
    std::vector<PixelBox> printed =
        DrawingGroups(page, Rect{0, 0, page.width(), page.height()}, page.width() / 70, 20, page.width() / 5,
                      page.width() / 40, &PageInk);
    ASSERT_EQ(printed.size(), 4u) << "the page does not show the four views:" << Describe(printed);
    // The isometric view: the right one of the upper two.
    std::sort(printed.begin(), printed.end(),
              [](const PixelBox& a, const PixelBox& b) { return a.y0 < b.y0; });
    const PixelBox& paperIso = printed[0].x0 > printed[1].x0 ? printed[0] : printed[1];
    const auto pink = [](QRgb p) { return qRed(p) - qGreen(p) > 25 && qRed(p) - qBlue(p) > 25; };
    const std::vector<PixelBox> onPaper = RedGroups(
        page, Rect{paperIso.x0, paperIso.y0, paperIso.x1 - paperIso.x0 + 1, paperIso.y1 - paperIso.y0 + 1}, 1,
        2, pink);
    EXPECT_GE(onPaper.size(), static_cast<size_t>(kFewestDashes))
        << "the isometric view's hidden edges are not dashed on paper:" << Describe(onPaper);
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

// The sheet made by Model To Sheet shows no grid of the model: left of the sheet's
// border, by its lower left corner where the work plane's grid lay, the window is blank.
TEST_F(DesktopSheetPaper, TheSheetShowsNoGridOfTheModel) {
    QImage made;
    std::vector<PixelBox> views;
    ASSERT_NO_FATAL_FAILURE(MakeSheet("paper-grid", &made, &views));
    Park();
    const QImage shown = desktop_->Settle(1000);
    KeepPicture(shown, "paper-grid-sheet.png");
    const auto dark = [](QRgb p) { return qGray(p) < 100 && !Red(p); };
    // The sheet's left border: the leftmost column with a dark run over half the window.
    int border = -1;
    for (int x = drawing_.x; x < drawing_.x + drawing_.w && border < 0; ++x) {
        int run = 0, most = 0;
        for (int y = drawing_.y; y < drawing_.y + drawing_.h; ++y) {
            run = dark(shown.pixel(x, y)) ? run + 1 : 0;
            most = std::max(most, run);
        }
        if (most > drawing_.h / 2)
            border = x;
    }
    ASSERT_GT(border, drawing_.x + 20) << "no sheet border in the window";
    // Its top: the highest dark pixel of that column.
    int top = -1;
    for (int y = drawing_.y; y < drawing_.y + drawing_.h && top < 0; ++y)
        top = dark(shown.pixel(border, y)) ? y : -1;
    ASSERT_GT(top, 0) << "no top of the sheet's border";
    // A strip beside the border from its top down, clear of the drawing window's own edges
    // and its scroll bar.
    int ink = 0;
    for (int y = top + 3; y < drawing_.y + drawing_.h - 40; ++y)
        for (int x = std::max(drawing_.x + 20, border - 100); x < border - 3; ++x)
            ink += qGray(shown.pixel(x, y)) < 230 ? 1 : 0;
    EXPECT_LT(ink, 20) << "a grid is drawn by the sheet (left of the border at x " << border << ")";
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace
}  // namespace torvex::desktop
