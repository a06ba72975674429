// The "SurfUtls:" palette on the desktop, as a user meets it: a document with
// a blue sheet and a red line across it opened by Ctrl+O, Window > Surfaces,
// the group's Surface Utils button torn off as a palette of its own with a
// picture on each of its eight buttons; then its Trim button, a click on the
// sheet and one on the line: the sheet is cut along the line, so that a click
// with the Select tool on its left edge selects only the left piece; after
// Edit > Undo the same click selects the whole sheet again.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

constexpr size_t kUtilsGroup = 3, kUtilsButtons = 8, kProjectButton = 1, kTrimButton = 6;

bool SheetBlue(QRgb p) {
    return qBlue(p) > qRed(p) + 90 && qBlue(p) > qGreen(p) + 40;
}

bool LineRed(QRgb p) {
    return qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80;
}

class SurfaceUtilsDesktop : public DesktopTest {
  protected:
    // Window > Surfaces until the group shows.
    bool ShowSurfaces() { return ShowGroupPalette(kSurfacesRow, "Surfaces", false, &group_); }
    void ClickAt(int x, int y) {
        desktop_->Move(x, y);
        desktop_->Settle(700);
        desktop_->Click(x, y);
        desktop_->Settle(1500);
    }
    // The suite's writer's document `kind` written to `path`, the program
    // started, the document opened by Ctrl+O and fitted to the window.
    void OpenWritten(const char* kind, const std::string& path) {
        ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, kind, path))
            << "the suite's writer made no document";
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_NO_FATAL_FAILURE(OpenAndFit(path));
    }
    // The program's frame, and the torn Surface Utils palette with its
    // buttons and the picture they were read from.
    struct UtilsPalette {
        WindowInfo frame;
        WindowInfo utils;
        std::vector<Rect> buttons;
        QImage shot;
    };
    // Window > Surfaces, and the group's Surface Utils palette torn off to
    // `below` pixels under the top of the program's frame.
    void TearOffUtils(int below, UtilsPalette* out) {
        ASSERT_TRUE(ShowSurfaces()) << "Window > Surfaces showed no Surfaces palette";
        out->frame = Frame();
        const std::string torn =
            TearOffGroup(&group_, kUtilsGroup, 5, out->frame.rect.CentreX() + 100, out->frame.rect.y + below);
        ASSERT_EQ(torn, "Surface Utils");
        Park();
        desktop_->Settle(1500);
        out->buttons = ButtonsOfPalette(torn, &out->utils, kUtilsButtons, &out->shot);
    }
    // Surface Utils > Trim, then a click on the sheet at (sheetX, y) and one on
    // the cutting curve at (curveX, y). A message instead of the cut is a
    // failure; its picture is kept.
    void Trim(const UtilsPalette& palette, int sheetX, int curveX, int y, const std::string& messagePicture) {
        const Rect& trim = palette.buttons[kTrimButton];
        desktop_->Click(palette.utils.rect.x + trim.CentreX(), palette.utils.rect.y + trim.CentreY());
        Park();
        desktop_->Settle(1500);
        const std::set<xcb_window_t> beforeTrim = WindowIds();
        ClickAt(sheetX, y);
        ClickAt(curveX, y);
        desktop_->Settle(2000);
        if (WindowIds() != beforeTrim) {
            KeepPicture(desktop_->Capture(), messagePicture);
            ADD_FAILURE() << "the trim showed a message instead of cutting the sheet";
        }
        for (const std::string& stuck : AnswerNewWindows(beforeTrim))
            ADD_FAILURE() << stuck;
    }
    // The red line and the sheet's blue outline in the picture, outside the
    // palettes: the middle (*mx, *my) of the line's pixels, and the sheet's
    // leftmost outline pixel on that row (*left), well left of the line.
    // Failures are fatal.
    void FindLineAndSheet(const QImage& before, const UtilsPalette& palette, int* mx, int* my,
                          int* left) const {
        const Rect& frame = palette.frame.rect;
        std::vector<std::pair<int, int>> red;
        for (int y = frame.y + 40; y < frame.y + frame.h - 40; ++y)
            for (int x = frame.x + 150; x < frame.x + frame.w; ++x)
                if (!OnPalette(palette.utils, x, y) && LineRed(before.pixel(x, y)))
                    red.emplace_back(x, y);
        ASSERT_GT(red.size(), 50u) << "the line is not drawn";
        std::tie(*mx, *my) = red[red.size() / 2];
        *left = *mx;
        for (int x = *mx - 20; x > frame.x + 150; --x)
            if (!OnPalette(palette.utils, x, *my) && SheetBlue(before.pixel(x, *my)))
                *left = x;
        ASSERT_LT(*left, *mx - 40) << "the sheet's outline is not drawn left of the line";
    }
    // Whether the point lies on (or within 4 pixels of) the Surfaces group or
    // the torn palette.
    bool OnPalette(const WindowInfo& utils, int x, int y) const {
        for (const Rect& r : {utils.rect, group_.rect})
            if (x >= r.x - 4 && x < r.x + r.w + 4 && y >= r.y - 4 && y < r.y + r.h + 4)
                return true;
        return false;
    }

    WindowInfo group_;
};

TEST_F(SurfaceUtilsDesktop, TheUtilsPaletteShowsItsPicturesAndTrimCutsTheSheet) {
    const std::string path = Scratch() + "/utils-trim.tx";
    ASSERT_NO_FATAL_FAILURE(OpenWritten("trim", path));

    // The group and its Surface Utils palette torn off: eight buttons, each a picture.
    UtilsPalette palette;
    ASSERT_NO_FATAL_FAILURE(TearOffUtils(300, &palette));
    const WindowInfo& frame = palette.frame;
    const WindowInfo& utils = palette.utils;
    const std::vector<Rect>& buttons = palette.buttons;
    const QImage& shot = palette.shot;
    EXPECT_EQ(UnpaintedWhy(shot), "");
    if (buttons.size() != kUtilsButtons)
        KeepPicture(desktop_->Capture(), "utils-trim-palette.png");
    ASSERT_EQ(buttons.size(), kUtilsButtons);
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_TRUE(CellHasPicture(shot, buttons[i])) << "button " << i << " shows no picture";

    // The red line and the sheet's blue outline on the screen, outside the palettes.
    const QImage before = Still();
    KeepPicture(before, "utils-trim-opened.png");
    int mx = 0, my = 0, left = 0;
    ASSERT_NO_FATAL_FAILURE(FindLineAndSheet(before, palette, &mx, &my, &left));

    // Trim: the sheet, then the line.
    Trim(palette, left, mx, my, "utils-trim-message.png");
    // The Tools palette's Select tool ends the trim; a click on the sheet's left
    // edge now selects only the piece left of the line: the right edge keeps its
    // colour.
    WindowInfo tools;
    const std::vector<Rect> toolCells = ToolsButtons(&tools);
    ASSERT_FALSE(toolCells.empty()) << "the Tools palette shows no buttons";
    desktop_->Click(tools.rect.x + toolCells[0].CentreX(), tools.rect.y + toolCells[0].CentreY());
    Park();
    desktop_->Settle(1500);
    int right = mx;
    for (int x = mx + 20; x < frame.rect.x + frame.rect.w - 20; ++x)
        if (!OnPalette(utils, x, my) && SheetBlue(before.pixel(x, my)))
            right = x;
    ASSERT_GT(right, mx + 40) << "the sheet's outline is not drawn right of the line";
    const Rect leftEdge{left - 3, my - 40, 7, 81}, rightEdge{right - 3, my - 40, 7, 81};
    auto selectLeft = [&](const std::string& name) {
        const QImage plain = Still();
        ClickAt(left, my);
        Park();
        desktop_->Settle(1500);
        const QImage picked = Still();
        KeepPicture(picked, name);
        return std::pair{DifferingPixels(plain, picked, leftEdge), DifferingPixels(plain, picked, rightEdge)};
    };
    const auto [cutLeft, cutRight] = selectLeft("utils-trim-cut-picked.png");
    EXPECT_GT(cutLeft, 20) << "the left piece was not selected";
    EXPECT_LT(cutRight, 5) << "the whole sheet was selected: it was not cut";
    desktop_->Key("Escape");
    desktop_->Settle(1000);

    // Edit > Undo: the uncut sheet again, selected whole by the same click.
    ASSERT_NO_FATAL_FAILURE(UndoFromEditMenu());
    const auto [wholeLeft, wholeRight] = selectLeft("utils-trim-undone-picked.png");
    EXPECT_GT(wholeLeft, 20) << "the sheet was not selected after Undo";
    EXPECT_GT(wholeRight, 20) << "Undo left the sheet cut";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// Trim keeps the picked side: a document with a blue sheet 40 across and a red
// circle of radius 8 lying on it, the Surface Utils palette's Trim, a click on
// the sheet's left edge (outside the circle) and one on the circle. The sheet
// now has a hole: the saved document read back holds one shown piece, the
// sheet less the disc, the picked sheet hidden and no disc.
TEST_F(SurfaceUtilsDesktop, TrimKeepsThePickedSide) {
    constexpr int kSavedSurface = 15, kPiece = 225;
    const std::string path = Scratch() + "/utils-trim-disc.tx";
    ASSERT_NO_FATAL_FAILURE(OpenWritten("trimdisc", path));
    UtilsPalette palette;
    ASSERT_NO_FATAL_FAILURE(TearOffUtils(150, &palette));
    const WindowInfo& frame = palette.frame;
    const WindowInfo& utils = palette.utils;
    const std::vector<Rect>& buttons = palette.buttons;
    ASSERT_EQ(buttons.size(), kUtilsButtons);

    // The circle's red pixels, outside the palettes: its middle row and its ends there.
    const QImage before = Still();
    int top = INT_MAX, bottom = -1;
    for (int y = frame.rect.y + 40; y < frame.rect.y + frame.rect.h - 40; ++y)
        for (int x = frame.rect.x + 150; x < frame.rect.x + frame.rect.w; ++x)
            if (!OnPalette(utils, x, y) && LineRed(before.pixel(x, y))) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GT(bottom - top, 40) << "the circle is not drawn";
    const int my = (top + bottom) / 2;
    int circleLeft = INT_MAX, circleRight = -1;
    for (int x = frame.rect.x + 150; x < frame.rect.x + frame.rect.w; ++x)
        if (!OnPalette(utils, x, my) && LineRed(before.pixel(x, my))) {
            circleLeft = std::min(circleLeft, x);
            circleRight = std::max(circleRight, x);
        }
    ASSERT_GT(circleRight - circleLeft, 40);
    int left = circleLeft;
    for (int x = circleLeft - 20; x > frame.rect.x + 150; --x)
        if (!OnPalette(utils, x, my) && SheetBlue(before.pixel(x, my)))
            left = x;
    ASSERT_LT(left, circleLeft - 40) << "the sheet's outline is not drawn left of the circle";

    // Trim: the sheet at its left edge, then the circle.
    Trim(palette, left, circleRight, my, "utils-trim-disc-message.png");
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    KeepPicture(Still(), "utils-trim-disc.png");

    const std::string saved = Scratch() + "/utils-trim-disc-saved.tx";
    ASSERT_TRUE(SaveAs(saved)) << "File > Save As saved nothing";
    std::vector<SavedEntity> entities;
    std::string why;
    ASSERT_TRUE(ReadSavedDocument(saved, Scratch() + "/reader", &entities, &why)) << why;
    std::vector<SavedEntity> shown, hidden;
    for (const SavedEntity& e : entities)
        if (e.type == kSavedSurface && e.HasBody())
            (e.hidden ? hidden : shown).push_back(e);
    const double disc = std::numbers::pi * 8 * 8;
    ASSERT_EQ(shown.size(), 1u) << Describe(entities);
    EXPECT_EQ(shown[0].subType, kPiece) << Describe(shown[0]);
    EXPECT_NEAR(shown[0].volume, 40 * 40 - disc, 0.05)
        << "the piece is not the sheet with a hole: " << Describe(shown[0]);
    for (const SavedEntity& e : hidden)
        EXPECT_GT(e.volume, 40 * 40 - 0.05)
            << "a hidden surface other than the picked sheet: " << Describe(e);
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// Project: the red line clicked, then the sheet, then one point twice: the
// line's closest-point image on the sheet is drawn over it in the default pen; Edit > Undo takes it
// away and the line shows red again.
TEST_F(SurfaceUtilsDesktop, ProjectPutsTheLineOntoTheSheetUntilUndo) {
    const std::string path = Scratch() + "/utils-project.tx";
    ASSERT_NO_FATAL_FAILURE(OpenWritten("trim", path));
    UtilsPalette palette;
    ASSERT_NO_FATAL_FAILURE(TearOffUtils(300, &palette));
    const WindowInfo& utils = palette.utils;
    const std::vector<Rect>& buttons = palette.buttons;
    ASSERT_EQ(buttons.size(), kUtilsButtons);

    const QImage before = Still();
    int mx = 0, my = 0, left = 0;
    ASSERT_NO_FATAL_FAILURE(FindLineAndSheet(before, palette, &mx, &my, &left));
    // Around the middle of the line, well inside the sheet.
    const Rect aroundMiddle{mx - 40, my - 60, 81, 121};

    desktop_->Click(utils.rect.x + buttons[kProjectButton].CentreX(),
                    utils.rect.y + buttons[kProjectButton].CentreY());
    Park();
    desktop_->Settle(1500);
    const std::set<xcb_window_t> beforeProject = WindowIds();
    ClickAt(mx, my);
    ClickAt(left, my);
    // One point twice: no direction, so the closest-point image of the line.
    ClickAt(left + 30, my);
    ClickAt(left + 30, my);
    desktop_->Settle(2000);
    for (const std::string& stuck : AnswerNewWindows(beforeProject))
        ADD_FAILURE() << stuck;
    Park();
    desktop_->Settle(1000);
    const QImage projected = Still();
    KeepPicture(projected, "utils-project-made.png");
    const int shown = DifferingPixels(before, projected, aroundMiddle);
    EXPECT_GT(shown, 30) << "the projected curve does not show over the line";

    ASSERT_NO_FATAL_FAILURE(UndoFromEditMenu());
    const QImage undone = Still();
    KeepPicture(undone, "utils-project-undone.png");
    EXPECT_LT(DifferingPixels(before, undone, aroundMiddle), shown / 3) << "Undo left the projected curve";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
