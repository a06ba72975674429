// The small dialogs reached from the menu bar. View > Zoom by Factor...
// opens the "Input String" dialog, "2" is typed and OK taken; the drawing
// zooms in. The same row answered "0.5" zooms it back out: the screen shows
// what it showed before the first zoom, so the factor was applied as typed.
// Information > the three-point angle row opens its window, which takes
// three clicks in the drawing and shows the angle they make. Work Plane >
// Name Work Plane... opens "Define Work Plane"; an origin typed and OK add
// the plane to the Work Planes list. The Stitch tool, reached from the
// Solids palette's Utils group, opens "Stitching Options" at a tap of
// Control. Information > Area with a rectangle selected shows its area in
// the Area window, a figure and a unit name on each of three lines. In the
// eye dropper, from the Select palette torn off the Tools palette, a Control
// press shows the filter window; with Colour unchecked a drop keeps the
// target's colour, with it checked again the next target takes the source's,
// as the document saved and read back shows.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

constexpr size_t kViewMenu = 3;
// View > Zoom by Factor..., separators left out.
constexpr size_t kZoomByFactorRow = 23;
// Information > the three-point angle, separators left out.
constexpr size_t kInformationMenu = 8;
constexpr size_t kAngleRow = 1;
constexpr size_t kAreaRow = 5;
// The Solids palette's Utils group and its Stitch button.
constexpr size_t kUtilsGroup = 3;
constexpr size_t kUtilsButtons = 10;
constexpr size_t kStitchButton = 5;
// Work Plane > Name Work Plane... and the Work Planes list below it.
constexpr size_t kWorkPlaneMenu = 4;
constexpr size_t kNamePlaneRow = 9;
constexpr size_t kPlaneListRow = 10;

class SmallDialogs : public DesktopTest {
  protected:
    // View > Zoom by Factor... by real clicks, the factor typed into the
    // prompt and OK taken with Return; the prompt's window, or an empty one.
    WindowInfo ZoomByFactor(const std::string& factor) {
        const WindowInfo menu = OpenMenu(kViewMenu);
        if (menu.id == XCB_WINDOW_NONE) {
            ADD_FAILURE() << "the View menu did not open";
            return {};
        }
        const std::vector<MenuRow> rows = RowsOf(menu);
        if (rows.size() <= kZoomByFactorRow || !rows[kZoomByFactorRow].enabled) {
            ADD_FAILURE() << "no enabled Zoom by Factor row";
            CloseMenus();
            return {};
        }
        const std::set<xcb_window_t> before = WindowIds();
        desktop_->Click(rows[kZoomByFactorRow].rect.x + 40, rows[kZoomByFactorRow].rect.CentreY());
        WindowInfo prompt;
        if (!WaitForDialog(before, &prompt)) {
            ADD_FAILURE() << "the row opened no prompt";
            return {};
        }
        desktop_->Settle(800);
        KeepPicture(desktop_->Capture(prompt.rect), "small-dialogs-zoom-" + factor + ".png");
        // The field's text is selected when the prompt opens: typing replaces it.
        desktop_->Type(factor);
        desktop_->Key("Return");
        EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(prompt.name, false, nullptr); }, 5000))
            << "OK did not end the prompt";
        for (const std::string& stuck : AnswerNewWindows(before))
            ADD_FAILURE() << stuck;
        return prompt;
    }
};

TEST_F(SmallDialogs, ZoomByFactorAsksForTheFactorInTheValuePrompt) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const Rect drawing{frame.rect.x + 60, frame.rect.y + 100, frame.rect.w - 120, frame.rect.h - 180};
    const QImage start = Still();

    const WindowInfo prompt = ZoomByFactor("2");
    EXPECT_EQ(prompt.name, "Input String");
    const QImage zoomed = Still();
    KeepPicture(zoomed, "small-dialogs-zoomed.png");
    EXPECT_GT(DifferingPixels(start, zoomed, drawing), 0) << "the drawing did not change";

    ZoomByFactor("0.5");
    const QImage back = Still();
    KeepPicture(back, "small-dialogs-back.png");
    EXPECT_LT(DifferingPixels(start, back, drawing), DifferingPixels(start, zoomed, drawing) / 10 + 1)
        << "a factor of 0.5 did not undo a factor of 2";
    EXPECT_TRUE(program_->Running()) << "the program ended";
}

TEST_F(SmallDialogs, TheThreePointAngleWindowShowsTheAngleOfThreeClicks) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const WindowInfo menu = OpenMenu(kInformationMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the Information menu did not open";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GT(rows.size(), kAngleRow);
    EXPECT_TRUE(rows[kAngleRow].enabled) << "the angle row is greyed";
    const std::set<xcb_window_t> before = WindowIds();
    desktop_->Click(rows[kAngleRow].rect.x + 40, rows[kAngleRow].rect.CentreY());
    WindowInfo window;
    ASSERT_TRUE(WaitForDialog(before, &window)) << "the row opened no window";
    EXPECT_EQ(window.name, "Angle");
    desktop_->Settle(1000);
    const QImage opened = desktop_->Capture(window.rect);
    // The centre, then a point on each arm, in the drawing clear of the window.
    const int cx = frame.rect.x + frame.rect.w / 3, cy = frame.rect.CentreY();
    for (const auto& [x, y] : {std::pair{cx, cy}, std::pair{cx + 120, cy}, std::pair{cx, cy - 120}}) {
        desktop_->Click(x, y);
        desktop_->Settle(700);
    }
    desktop_->Settle(800);
    const QImage measured = desktop_->Capture(window.rect);
    KeepPicture(measured, "small-dialogs-angle.png");
    EXPECT_GT(DifferingPixels(opened, measured), 0) << "three clicks showed no angle";
    for (const std::string& stuck : AnswerNewWindows(before))
        ADD_FAILURE() << stuck;
    EXPECT_TRUE(program_->Running()) << "the program ended";
}

// The runs of rows inside the rectangle that hold dark text pixels: the
// lines of text a column of a window shows.
int TextLines(const QImage& picture, const Rect& within) {
    int lines = 0;
    bool inLine = false;
    for (int y = within.y; y < within.y + within.h; ++y) {
        bool ink = false;
        for (int x = within.x; x < within.x + within.w && !ink; ++x)
            ink = qGray(picture.pixel(x, y)) < 100;
        lines += ink && !inLine ? 1 : 0;
        inLine = ink;
    }
    return lines;
}

TEST_F(SmallDialogs, InformationAreaOfASelectedRectangleShowsItInThreeUnits) {
    const std::string path = Scratch() + "/rectangle.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "polygon", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenAndFit(path));
    // The rectangle's red outline: its left edge along the frame's middle row.
    const WindowInfo frame = Frame();
    const QImage shown = Still();
    const int y = frame.rect.CentreY();
    int x = -1;
    for (int column = frame.rect.x + 60; column < frame.rect.x + frame.rect.w && x < 0; ++column) {
        const QRgb p = shown.pixel(column, y);
        if (qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80)
            x = column;
    }
    ASSERT_GE(x, 0) << "the rectangle's outline is not in the window";
    desktop_->Click(x, y);
    desktop_->Settle(1000);

    const WindowInfo menu = OpenMenu(kInformationMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the Information menu did not open";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GT(rows.size(), kAreaRow);
    ASSERT_TRUE(rows[kAreaRow].enabled) << "the Area row is greyed with the rectangle selected";
    const std::set<xcb_window_t> before = WindowIds();
    desktop_->Click(rows[kAreaRow].rect.x + 40, rows[kAreaRow].rect.CentreY());
    WindowInfo window;
    ASSERT_TRUE(WaitForDialog(before, &window)) << "the row opened no window";
    EXPECT_EQ(window.name, "Area");
    desktop_->Settle(1000);
    const QImage area = desktop_->Capture(window.rect);
    KeepPicture(area, "small-dialogs-area.png");
    // Inside the group box: the figures right-aligned in the left half, the
    // unit names beside them, one line for each of the three units.
    const Rect& r = window.rect;
    const Rect figures{r.w * 15 / 100, r.h * 20 / 100, r.w * 40 / 100, r.h * 45 / 100};
    const Rect units{r.w * 62 / 100, r.h * 20 / 100, r.w * 28 / 100, r.h * 45 / 100};
    EXPECT_EQ(TextLines(area, figures), 3) << "the window does not show three figures";
    EXPECT_EQ(TextLines(area, units), 3) << "the window does not show three unit names";
    desktop_->Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(window.name, false, nullptr); }, 5000))
        << "OK did not end the Area window";
    for (const std::string& stuck : AnswerNewWindows(before))
        ADD_FAILURE() << stuck;
    EXPECT_TRUE(program_->Running()) << "the program ended";
}

TEST_F(SmallDialogs, TheStitchToolsControlTapOpensStitchingOptions) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo solids;
    ASSERT_TRUE(ShowSolids(&solids)) << "Window > Solids showed no Solids palette";
    const std::string utilsName =
        TearOffGroup(&solids, kUtilsGroup, 2, Frame().rect.CentreX() + 250, Frame().rect.CentreY() - 150);
    ASSERT_FALSE(utilsName.empty()) << "the Utils group did not come off as a palette";
    WindowInfo utils;
    const std::vector<Rect> tools = ButtonsOfPalette(utilsName, &utils, kUtilsButtons);
    ASSERT_EQ(tools.size(), kUtilsButtons);
    desktop_->Click(utils.rect.x + tools[kStitchButton].CentreX(),
                    utils.rect.y + tools[kStitchButton].CentreY());
    Park();
    desktop_->Settle(1500);
    // Two taps: the options window opens again once the first has been cancelled.
    for (int tap = 0; tap < 2; ++tap) {
        SCOPED_TRACE(tap);
        const std::set<xcb_window_t> before = WindowIds();
        desktop_->KeyDown("ctrl");
        desktop_->KeyUp("ctrl");
        WindowInfo dialog;
        ASSERT_TRUE(WaitForDialog(before, &dialog)) << "the Control tap opened no window";
        EXPECT_EQ(dialog.name, "Stitching Options");
        desktop_->Settle(1000);
        KeepPicture(desktop_->Capture(dialog.rect), "small-dialogs-stitch-options.png");
        desktop_->Key("Escape");
        EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(dialog.name, false, nullptr); }, 5000))
            << "Escape did not cancel Stitching Options";
        for (const std::string& stuck : AnswerNewWindows(before))
            ADD_FAILURE() << stuck;
        desktop_->Settle(800);
    }
    EXPECT_TRUE(program_->Running()) << "the program ended";
}

TEST_F(SmallDialogs, TheEyeDroppersColourFilterDecidesWhetherADropTakesTheColour) {
    const std::string path = Scratch() + "/lines.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "eyedrop", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    WindowInfo select;
    ASSERT_NO_FATAL_FAILURE(TearOffSelectPalette(&select));
    ASSERT_NO_FATAL_FAILURE(OpenAndFit(path));

    // The three lines' rows down the drawing's middle column: red, blue, blue.
    const QImage shown = Still();
    const int x = frame.rect.CentreX();
    std::vector<std::pair<int, bool>> lines;  // row, red
    for (int y = frame.rect.y + 60; y < frame.rect.y + frame.rect.h - 20; ++y) {
        const QRgb p = shown.pixel(x, y);
        const bool red = qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80;
        const bool blue = qBlue(p) > 180 && qRed(p) < 80 && qGreen(p) < 80;
        if ((red || blue) && (lines.empty() || y - lines.back().first > 4))
            lines.emplace_back(y, red);
    }
    ASSERT_EQ(lines.size(), 3u) << "the three lines do not cross the drawing's middle column";
    ASSERT_TRUE(lines[0].second && !lines[1].second && !lines[2].second) << "not a red line above two blue";

    ASSERT_NO_FATAL_FAILURE(ChooseEyeDropper(&select));
    const std::set<xcb_window_t> before = WindowIds();
    desktop_->KeyDown("ctrl");
    desktop_->KeyUp("ctrl");
    // The filter window floats beside the drawing as a tool window does.
    WindowInfo filters;
    const bool opened =
        WaitUntil([&] { return desktop_->FindWindow("Eye Dropper Filter", false, &filters); }, 8000);
    if (!opened)
        KeepPicture(desktop_->Capture(), "small-dialogs-eyedrop-no-filters.png");
    ASSERT_TRUE(opened) << "the Control press showed no filter window";
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(filters.rect), "small-dialogs-eyedrop-filters.png");
    // The Colour box: the second of the four rows down the window.
    const auto colourBox = [&] {
        desktop_->Click(filters.rect.x + filters.rect.w / 4, filters.rect.y + filters.rect.h * 37 / 100);
        desktop_->Settle(600);
    };
    colourBox();
    KeepPicture(desktop_->Capture(filters.rect), "small-dialogs-eyedrop-no-colour.png");
    // The source, then the first blue line as the target.
    desktop_->Click(x, lines[0].first);
    desktop_->Settle(1200);
    desktop_->Click(x, lines[1].first);
    desktop_->Settle(1200);
    // Colour checked again, and the second blue line as the next target.
    colourBox();
    desktop_->Click(x, lines[2].first);
    desktop_->Settle(1200);
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    KeepPicture(Still(), "small-dialogs-eyedrop-dropped.png");
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(filters.name, false, nullptr); }, 5000))
        << "the filter window stayed after the tool ended";

    const std::string saved = Scratch() + "/dropped.tx";
    ASSERT_TRUE(SaveAs(saved)) << "File > Save As did not save";
    std::vector<SavedEntity> entities;
    std::string why;
    ASSERT_TRUE(ReadSavedDocument(saved, Scratch() + "/reader", &entities, &why)) << why;
    struct Expected {
        double y;
        int red, blue;
        const char* what;
    };
    for (const Expected& line :
         {Expected{10, 255, 0, "the source"}, Expected{0, 0, 255, "the Colour-less drop"},
          Expected{-10, 255, 0, "the drop with Colour"}}) {
        SCOPED_TRACE(line.what);
        const SavedEntity* found = nullptr;
        for (const SavedEntity& e : entities)
            if (e.type == kSavedLine && !e.points.empty() && std::abs(e.points[0].y - line.y) < 1e-6)
                found = &e;
        ASSERT_NE(found, nullptr) << "no line at y = " << line.y;
        EXPECT_EQ(found->colour[0], line.red);
        EXPECT_EQ(found->colour[2], line.blue);
    }
    EXPECT_TRUE(program_->Running()) << "the program ended";
}

TEST_F(SmallDialogs, DefineWorkPlaneAddsTheNamedPlaneToTheList) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const auto listed = [&] {
        const WindowInfo list = OpenMenu(kWorkPlaneMenu, {kPlaneListRow});
        const size_t count = list.id == XCB_WINDOW_NONE ? 0 : RowsOf(list).size();
        CloseMenus();
        desktop_->Settle(600);
        return count;
    };
    const size_t first = listed();
    const WindowInfo menu = OpenMenu(kWorkPlaneMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the Work Plane menu did not open";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GT(rows.size(), kNamePlaneRow);
    const std::set<xcb_window_t> before = WindowIds();
    desktop_->Click(rows[kNamePlaneRow].rect.x + 40, rows[kNamePlaneRow].rect.CentreY());
    WindowInfo dialog;
    ASSERT_TRUE(WaitForDialog(before, &dialog)) << "the row opened no window";
    EXPECT_EQ(dialog.name, "Define Work Plane");
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(dialog.rect), "small-dialogs-work-plane.png");
    // The origin's X field (the second row's first field) typed, then OK
    // (the left button of the bottom row), by where they stand in the window.
    const auto at = [&](double fx, double fy) {
        desktop_->Click(dialog.rect.x + static_cast<int>(fx * dialog.rect.w),
                        dialog.rect.y + static_cast<int>(fy * dialog.rect.h));
        desktop_->Settle(400);
    };
    at(0.31, 0.31);
    desktop_->Key("ctrl+a");
    desktop_->Type("2");
    desktop_->Settle(400);
    at(0.33, 0.89);
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(dialog.name, false, nullptr); }, 5000))
        << "OK did not end the dialog";
    for (const std::string& stuck : AnswerNewWindows(before))
        ADD_FAILURE() << stuck;
    EXPECT_EQ(listed(), first + 1) << "the new plane is not in the Work Planes list";
    EXPECT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace
}  // namespace torvex::desktop
