// What a user does first, on the desktop: looks at the start-up window,
// zooms, turns and pans its drawing; right-clicks empty space and a line
// drawn there, and hides the line from its menu; saves, closes and opens
// the file again with no drawing open; names a damaged, empty or missing file
// on the command line; and starts the program again after it crashed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// The menu bar with a drawing open, and with none.
constexpr size_t kTitlesWithDrawing = 13;
constexpr size_t kTitlesWithoutDrawing = 2;
// The rows of the menu a right click on empty space opens.
constexpr size_t kBackgroundRows = 16;

class Scenarios : public DesktopTest {
  protected:
    // The middle of the drawing, away from the palettes on its left.
    Rect Drawing() {
        const WindowInfo frame = Frame();
        return {frame.rect.x + 400, frame.rect.y + 200, frame.rect.w - 600, frame.rect.h - 400};
    }

    // How much of the drawing changed from a picture of the screen.
    int DrawingChange(const QImage& before) {
        Park();
        return DifferingPixels(before, desktop_->Settle(3000), Drawing());
    }

    // The middle of the longest horizontal run of pixels that changed from
    // the picture before, in the rows within 40 pixels of the aim (screen
    // coordinates); false when no run is longer than the span asked.
    static bool HorizontalRunMiddle(const QImage& before, const QImage& after, const Rect& at, int aimY,
                                    int span, int* x, int* y) {
        if (before.size() != after.size())
            return false;
        int best = 0;
        for (int py = std::max(0, aimY - at.y - 40); py <= std::min(after.height() - 1, aimY - at.y + 40);
             ++py)
            for (int px = 0, run = 0; px <= after.width(); ++px) {
                if (px < after.width() && before.pixel(px, py) != after.pixel(px, py)) {
                    ++run;
                    continue;
                }
                if (run > best) {
                    best = run;
                    *x = at.x + px - (run + 1) / 2;
                    *y = at.y + py;
                }
                run = 0;
            }
        return best > span;
    }

    // The palette shown from the Window menu and raised.
    bool ShowPalette(const std::string& name, WindowInfo* palette) {
        if (!ShowPaletteNamed(name, palette))
            return false;
        desktop_->Raise(palette->id);
        desktop_->Settle(1500);
        return desktop_->FindWindow(name, false, palette);
    }
};

TEST_F(Scenarios, TheStartupWindowFitsTheScreenAndIsPainted) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    ASSERT_NE(frame.id, XCB_WINDOW_NONE);
    EXPECT_GE(frame.rect.y, 10) << "the frame's title bar lies above the screen";
    EXPECT_GE(frame.rect.x, 0);
    EXPECT_LE(frame.rect.x + frame.rect.w, kScreenWidth);
    EXPECT_LE(frame.rect.y + frame.rect.h, kScreenHeight);
    EXPECT_EQ(Titles().size(), kTitlesWithDrawing);
    const QImage screen = desktop_->Settle();
    KeepPicture(screen, "startup-window.png");
    EXPECT_EQ(UnpaintedWhy(desktop_->Capture(Drawing())), "");
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(Scenarios, TheStartupDrawingZoomsTurnsAndPans) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const Rect drawing = Drawing();
    // The wheel zooms about the pointer.
    QImage before = desktop_->Settle();
    for (int i = 0; i < 3; ++i)
        desktop_->Click(drawing.CentreX(), drawing.CentreY(), 4);
    EXPECT_GT(DrawingChange(before), 1000) << "the wheel did not zoom the start-up drawing";

    WindowInfo palette;
    ASSERT_TRUE(ShowPalette("View Tools", &palette)) << "the view tools palette cannot be shown";
    const std::vector<Rect> cells = PaletteCells(desktop_->Capture(palette.rect));
    ASSERT_GE(cells.size(), 4u) << "the view tools palette shows too few buttons";
    // Its buttons: zoom, pan, dynamic zoom, dynamic rotation, then the display modes.
    struct Case {
        const char* what;
        size_t button;
        int dx, dy;
    };
    for (const Case& c : {Case{"turn", 3, 160, 90}, Case{"pan", 1, 180, 120},
                          Case{"zoom by a drag to the left", 2, -200, 0}}) {
        SCOPED_TRACE(c.what);
        before = desktop_->Settle();
        desktop_->Click(palette.rect.x + cells[c.button].CentreX(),
                        palette.rect.y + cells[c.button].CentreY());
        desktop_->Settle(1000);
        desktop_->Drag(drawing.CentreX(), drawing.CentreY(), drawing.CentreX() + c.dx,
                       drawing.CentreY() + c.dy);
        EXPECT_GT(DrawingChange(before), 1000) << "the start-up drawing did not " << c.what;
        desktop_->Key("Escape");
    }
    ASSERT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    EXPECT_EQ(program_->Logs().find("Not implemented"), std::string::npos) << program_->Logs();
}

// A secondary click on empty space of the start-up drawing opens the
// background menu at the pointer: its sixteen rows (the separators aside),
// each painted with its text; Escape closes it and the program goes on.
TEST_F(Scenarios, ASecondaryClickOnTheStartupDrawingOpensTheBackgroundMenu) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const Rect drawing = Drawing();
    desktop_->Settle(1000);
    const int x = drawing.x + 30, y = drawing.y + 30;
    const WindowInfo menu = RightClickMenu(x, y);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "no menu opened";
    EXPECT_LE(std::abs(menu.rect.x - x), 40) << "the menu opens at the pointer";
    EXPECT_LE(std::abs(menu.rect.y - y), 40);
    const QImage picture = desktop_->Capture(menu.rect);
    KeepPicture(picture, "background_menu.png");
    EXPECT_EQ(UnpaintedWhy(picture), "");
    const std::vector<MenuRow> rows = RowsOf(menu);
    EXPECT_EQ(rows.size(), kBackgroundRows);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_TRUE(rows[i].enabled) << "row " << i << " shows no text";
    CloseMenus();
    ASSERT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(Scenarios, ASecondaryClickOnADrawnLineOpensTheMenuOfThatLine) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const Rect drawing = Drawing();
    desktop_->Settle(1000);
    // The Tools palette's Line button draws single lines, as it does when the
    // program starts.
    WindowInfo tools;
    ASSERT_TRUE(desktop_->FindWindow("Tools", false, &tools)) << "no Tools palette";
    desktop_->Raise(tools.id);
    desktop_->Settle(1500);
    std::vector<Rect> cells;
    WaitUntil(
        [&] {
            desktop_->FindWindow("Tools", false, &tools);
            cells = PaletteCells(desktop_->Capture(tools.rect));
            return cells.size() >= 3;
        },
        4000);
    ASSERT_GE(cells.size(), 3u) << "the Tools palette shows no buttons";
    // The buttons stand one pitch apart; the Line button is the second.
    const int pitch = cells[2].y - cells[1].y;
    ASSERT_GT(pitch, 0);
    desktop_->Click(tools.rect.x + cells[0].CentreX(), tools.rect.y + cells[0].CentreY() + pitch);
    Park();
    desktop_->Settle(1500);

    // A line across: its ends land on the grid points nearest the clicks,
    // both in one row.
    const int aimX = drawing.x + 200, aimY = drawing.y + 150;
    constexpr int kLength = 160;
    const QImage empty = desktop_->Capture(drawing);
    desktop_->Click(aimX, aimY);
    desktop_->Settle(1000);
    desktop_->Click(aimX + kLength, aimY);
    desktop_->Settle(1000);
    // Escape ends the tool (the first one clears a selection).
    desktop_->Key("Escape");
    desktop_->Key("Escape");
    Park();
    int x = 0, y = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            return HorizontalRunMiddle(empty, desktop_->Capture(drawing), drawing, aimY, kLength / 2, &x, &y);
        },
        10000))
        << "the clicks drew no line";

    const WindowInfo menu = RightClickMenu(x, y);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "no menu opened";
    EXPECT_LE(std::abs(menu.rect.x - x), 40) << "the menu opens at the pointer";
    EXPECT_LE(std::abs(menu.rect.y - y), 40);
    const QImage picture = desktop_->Capture(menu.rect);
    KeepPicture(picture, "line_menu.png");
    EXPECT_EQ(UnpaintedWhy(picture), "");
    // Hide, Show Only, the display, pen, colour, weight, pattern and layer
    // submenus, Edit Object, Change Type, Make Symbol, the line's name and
    // its length.
    const std::vector<bool> enabled = {true, true, true, true, true, true, true,
                                       true, true, true, true, true, true};
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_EQ(rows.size(), enabled.size()) << "not the menu of one line";
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].enabled, enabled[i]) << "row " << i;

    // The Layer row opens the drawing's layers, New Layer last.
    constexpr size_t kLayerRow = 7;
    desktop_->Click(rows[kLayerRow].rect.x + 40, rows[kLayerRow].rect.CentreY());
    WindowInfo layers;
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (const WindowInfo& w : desktop_->Windows())
                if (IsMenu(w) && w.id != menu.id) {
                    layers = w;
                    return true;
                }
            return false;
        },
        5000))
        << "the Layer row opened no layers";
    if (layers.id != XCB_WINDOW_NONE) {
        desktop_->Settle(800);
        KeepPicture(desktop_->Capture(layers.rect), "line_menu_layers.png");
        const std::vector<MenuRow> layerRows = RowsOf(layers);
        ASSERT_GE(layerRows.size(), 2u) << "no layer listed above New Layer";
        EXPECT_TRUE(layerRows.back().enabled) << "New Layer is greyed";
    }
    CloseMenus();
    desktop_->Settle(800);
    const WindowInfo reopened = RightClickMenu(x, y);
    ASSERT_NE(reopened.id, XCB_WINDOW_NONE) << "no menu opened again";
    const std::vector<MenuRow> again = RowsOf(reopened);
    ASSERT_EQ(again.size(), enabled.size());

    // Hide: the line goes, and a right click there finds empty space.
    desktop_->Click(again[0].rect.x + 40, again[0].rect.CentreY());
    Park();
    desktop_->Settle(1500);
    const WindowInfo background = RightClickMenu(x, y);
    ASSERT_NE(background.id, XCB_WINDOW_NONE) << "no menu opened";
    EXPECT_EQ(RowsOf(background).size(), kBackgroundRows) << "the hidden line still answers";
    CloseMenus();
    ASSERT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(Scenarios, SavedClosedAndOpenedAgainWithNoDrawingOpen) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::string path = Scratch() + "/first.tx";
    // File > Save As..., the fifth row of the File menu: its box comes.
    const std::set<xcb_window_t> ids = WindowIds();
    const WindowInfo menu = OpenMenu(0);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the File menu did not open";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GE(rows.size(), 5u);
    desktop_->Click(rows[4].rect.x + 40, rows[4].rect.CentreY());
    WindowInfo box;
    ASSERT_TRUE(WaitForDialog(ids, &box)) << "File > Save As showed no box";
    EXPECT_EQ(box.name, "Save As");
    desktop_->Settle(2000);
    desktop_->Type(path);
    desktop_->Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(path); }, 10000)) << "nothing was saved";
    desktop_->Settle(2000);

    // Ctrl+F4 closes the drawing: the bar keeps File and Help.
    desktop_->Key("ctrl+F4");
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    ASSERT_TRUE(WaitUntil([&] { return Titles().size() == kTitlesWithoutDrawing; }, 10000))
        << "the drawing did not close";
    KeepPicture(desktop_->Settle(), "no-drawing.png");

    // Ctrl+O with nothing open shows the picker, and the file opens in a window of its own.
    desktop_->Key("ctrl+o");
    ASSERT_TRUE(WaitForDialog(ids, &box)) << "Ctrl+O with no drawing open showed no box";
    EXPECT_EQ(box.name, "Open");
    desktop_->Settle(2000);
    desktop_->Type(path);
    desktop_->Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return Titles().size() == kTitlesWithDrawing; }, 15000))
        << "the saved file did not open";
    EXPECT_EQ(UnpaintedWhy(desktop_->Capture(Drawing())), "");
    EXPECT_TRUE(desktop_->FindWindow("Tools", false, nullptr)) << "the Tools palette did not come back";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;

    // Ctrl+N and Ctrl+Q with no drawing open.
    desktop_->Key("ctrl+F4");
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    ASSERT_TRUE(WaitUntil([&] { return Titles().size() == kTitlesWithoutDrawing; }, 10000));
    desktop_->Key("ctrl+n");
    EXPECT_TRUE(WaitUntil([&] { return Titles().size() == kTitlesWithDrawing; }, 10000))
        << "Ctrl+N with no drawing open made no drawing";
    desktop_->Key("ctrl+F4");
    AnswerNewWindows(ids);
    WaitUntil([&] { return Titles().size() == kTitlesWithoutDrawing; }, 10000);
    desktop_->Key("ctrl+q");
    EXPECT_NE(program_->WaitExit(10000), -1) << "Ctrl+Q with no drawing open did not end the program";
}

// File > Open (Ctrl+O) with a drawing open: the file picker, then the
// program's question whether the chosen file takes the drawing's place. The
// question has the keyboard as soon as it shows, names the program in its
// title, and Escape answers it: the drawing stays open.
TEST_F(Scenarios, AFilePickedWithADrawingOpenAsksAQuestionThatHasTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::string path = Scratch() + "/other.tx";
    std::ofstream(path, std::ios::binary) << "not a drawing\n";
    const std::set<xcb_window_t> ids = WindowIds();
    desktop_->Key("ctrl+o");
    WindowInfo picker;
    ASSERT_TRUE(WaitForDialog(ids, &picker)) << "Ctrl+O showed no picker";
    EXPECT_EQ(picker.name, "Open");
    desktop_->Settle(2000);
    desktop_->Type(path);
    desktop_->Key("Return");
    std::set<xcb_window_t> withPicker = ids;
    withPicker.insert(picker.id);
    WindowInfo question;
    ASSERT_TRUE(WaitForDialog(withPicker, &question)) << "no question after the picker";
    desktop_->Settle(1500);
    KeepPicture(desktop_->Capture(question.rect), "open-question.png");
    EXPECT_EQ(question.name, "Torvex");
    EXPECT_TRUE(WaitUntil([&] { return desktop_->HasFocus(question.id); }, 3000))
        << "the question does not have the keyboard";
    desktop_->Key("Escape");
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::vector<WindowInfo> windows = desktop_->Windows();
            return std::none_of(windows.begin(), windows.end(),
                                [&](const WindowInfo& w) { return w.id == question.id; });
        },
        5000))
        << "Escape did not answer the question";
    desktop_->Settle(1500);
    EXPECT_EQ(Titles().size(), kTitlesWithDrawing) << "the drawing is still open";
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck << " after the question";
    EXPECT_TRUE(program_->Running());
}

TEST_F(Scenarios, AFileThatCannotBeReadOnTheCommandLineIsReported) {
    struct Case {
        const char* name;
        const char* bytes;  // nullptr: no such file
    };
    bool kept = false;
    for (const Case& c :
         {Case{"damaged.tx", "this is not a drawing\n"}, Case{"empty.tx", ""}, Case{"missing.tx", nullptr}}) {
        SCOPED_TRACE(c.name);
        const std::string path = Scratch() + "/" + c.name;
        if (c.bytes)
            std::ofstream(path, std::ios::binary) << c.bytes;
        const std::set<xcb_window_t> ids = WindowIds();
        // Each case in an account of its own, so no box of an earlier start comes between.
        program_ = std::make_unique<ProgramRun>(*desktop_, Scratch() + "/home-" + c.name);
        ASSERT_TRUE(program_->Start({path})) << program_->Output();
        WindowInfo box;
        ASSERT_TRUE(WaitForDialog(ids, &box)) << "no message about the file";
        const QImage screen = desktop_->Settle();
        EXPECT_FALSE(HasBareStringId(box.name)) << box.name;
        EXPECT_EQ(UnpaintedWhy(desktop_->Capture(box.rect)), "");
        for (const std::string& fault : WindowFaults())
            ADD_FAILURE() << fault;
        if (!kept) {
            const Rect around{box.rect.x - 120, box.rect.y - 80, box.rect.w + 240, box.rect.h + 160};
            KeepPicture(screen.copy(around.x, around.y, around.w, around.h), "message-box.png");
            kept = true;
        }
        for (const std::string& stuck : AnswerNewWindows(ids))
            ADD_FAILURE() << stuck;
        EXPECT_TRUE(program_->Running()) << "the program ended after the message";
        program_->Kill();
    }
    EXPECT_EQ(program_->Logs().find("no text for string id"), std::string::npos) << program_->Logs();
}

TEST_F(Scenarios, TheStartAfterACrashTellsTheUser) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    program_->Signal(SIGSEGV);
    int status = program_->WaitExit(20000);
    if (status == -1) {
        // A box the crash showed is answered as a user answers it.
        AnswerNewWindows({});
        status = program_->WaitExit(10000);
    }
    ASSERT_NE(status, -1) << "the program did not end after the fault";
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the crash ended like a normal quit";

    const std::set<xcb_window_t> ids = WindowIds();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo box;
    ASSERT_TRUE(WaitForDialog(ids, &box)) << "the start after the crash said nothing";
    EXPECT_EQ(UnpaintedWhy(desktop_->Capture(box.rect)), "");
    EXPECT_NE(program_->Logs().find("ended abnormally"), std::string::npos) << program_->Logs();
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    EXPECT_TRUE(program_->Running());
}

}  // namespace
}  // namespace torvex::desktop
