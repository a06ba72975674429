// Symbols on the desktop, as a user meets them: two lines drawn with the
// Tools palette's Line button and box-selected; a real right click on one of
// them and its menu's Make Symbol row make a definition of that line and open
// the Symbol Manager on it, listing it as "name (0)" (read from the screen),
// whose Edit button opens it for editing, with the
// exit button in the drawing's lower right corner;
// a line drawn during the editing joins it, and a real click on the button
// ends the editing. Window > Symbols shows the "Symbols:" palette with its
// two pictures; its Symbol 2 Pt button and two clicks place an instance, seen
// on the screen at the drawing's scale; Edit > Undo by real clicks takes it
// away again. The Select tool's box round the instance shows its handle. The
// documents saved on the way are read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"
#include "tests/desktop/screen_reading.h"

namespace torvex::desktop {
namespace {

constexpr size_t kEditMenu = 1;
// The Window menu's Symbols row (the seventh).
constexpr size_t kSymbolsRow = 6;
constexpr int kSavedSymbol = 21;
// The chooser's question when a right click lands on the selection (text 5709).
const char* const kApplyToWhich = "Apply the menu to which entity? (Cancel: the whole selection)";

// The exit button's blue square (data/Bitmaps/310.bmp).
bool ButtonBlue(QRgb p) {
    return std::abs(qRed(p) - 30) < 12 && std::abs(qGreen(p) - 80) < 12 && std::abs(qBlue(p) - 170) < 12;
}

// A pixel of a drawn line: black, where the grid's lines are grey.
bool Ink(QRgb p) {
    return qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60;
}

struct Box {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1, n = 0;
    void Add(int x, int y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        ++n;
    }
    int W() const { return x1 - x0 + 1; }
    int H() const { return y1 - y0 + 1; }
};

class DesktopSymbols : public DesktopTest {
  protected:
    // The drawing's area on the screen: the frame below its menu bar, above
    // its status line, clear of the palettes that show over it.
    Rect Drawing() {
        const WindowInfo frame = Frame();
        return Rect{frame.rect.x + 45, frame.rect.y + 115, frame.rect.w - 85, frame.rect.h - 185};
    }
    bool Covered(int x, int y) {
        for (const WindowInfo& w : covers_)
            if (w.rect.Contains(x, y))
                return true;
        return false;
    }
    // The pixels of the area that pass the test, palettes left out.
    template <class Test>
    Box BoxOf(const QImage& picture, const Rect& area, Test test) {
        Box box;
        for (int y = std::max(0, area.y); y < std::min(picture.height(), area.y + area.h); ++y)
            for (int x = std::max(0, area.x); x < std::min(picture.width(), area.x + area.w); ++x)
                if (!Covered(x, y) && test(x, y))
                    box.Add(x, y);
        return box;
    }
    // The exit button's square in the lower right quarter of the drawing.
    bool ExitButton(Box* box) {
        const Rect d = Drawing();
        const QImage picture = Still();
        const Rect quarter{d.x + d.w / 2, d.y + d.h / 2, d.w / 2 + 8, d.h / 2 + 40};
        *box = BoxOf(picture, quarter, [&](int x, int y) { return ButtonBlue(picture.pixel(x, y)); });
        return box->n >= 1500;
    }
    void Undo() {
        const WindowInfo edit = OpenMenu(kEditMenu);
        ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
        const std::vector<MenuRow> rows = RowsOf(edit);
        ASSERT_FALSE(rows.empty());
        desktop_->Click(rows[0].rect.x + 40, rows[0].rect.CentreY());
        desktop_->Settle(1500);
    }
    // The live symbols of the document saved now: definitions and instances.
    void Saved(const std::string& name, int* definitions, int* instances) {
        const std::string path = Scratch() + "/" + name;
        ASSERT_TRUE(SaveAs(path)) << "File > Save As saved nothing";
        std::string error;
        std::vector<SavedEntity> saved;
        ASSERT_TRUE(ReadSavedDocument(path, Scratch() + "/reader", &saved, &error)) << error;
        *definitions = *instances = 0;
        for (const SavedEntity& e : saved)
            if (e.type == kSavedSymbol)
                ++(e.subType == 1 ? *definitions : *instances);
    }

    std::vector<WindowInfo> covers_;
};

TEST_F(DesktopSymbols, MakeSymbolFromTheMenuEditedAndPlacedByClicksAndUndone) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo tools;
    const std::vector<Rect> cells = ToolsButtons(&tools);
    ASSERT_GE(cells.size(), 2u) << "the Tools palette shows no Line button";
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 60;
    const int cy = frame.rect.CentreY();

    // An L of two lines, each by the Line button and two clicks.
    const auto line = [&](int x0, int y0, int x1, int y1) {
        desktop_->Click(tools.rect.x + cells[1].CentreX(), tools.rect.y + cells[1].CentreY());
        desktop_->Settle(1500);
        desktop_->Click(x0, y0);
        desktop_->Settle(700);
        desktop_->Click(x1, y1);
        desktop_->Settle(700);
        desktop_->Key("Escape");
        desktop_->Settle(700);
    };
    line(cx - 90, cy + 50, cx + 90, cy + 50);
    line(cx - 90, cy + 50, cx - 90, cy - 70);
    // The Select tool; a box around both lines selects them.
    desktop_->Click(tools.rect.x + cells[0].CentreX(), tools.rect.y + cells[0].CentreY());
    desktop_->Settle(700);
    desktop_->Click(cx, cy + 250);
    desktop_->Settle(700);
    desktop_->Drag(cx - 130, cy - 110, cx + 130, cy + 90);
    KeepPicture(Still(), "symbols-selected.png");

    // A right click on the horizontal line, which is part of the selection:
    // the chooser asks what the menu applies to, its one row the line under
    // the pointer; that row chosen, the line's own menu opens, where Make
    // Symbol follows Edit Object and Change Type.
    desktop_->Click(cx + 30, cy + 50, 3);
    WindowInfo chooser;
    ASSERT_TRUE(WaitForChooser(&chooser, 10000, kApplyToWhich))
        << "the right click on the selection opened no chooser";
    const QImage list = desktop_->Capture(chooser.rect);
    KeepPicture(list, "symbols-chooser.png");
    const std::vector<std::pair<int, int>> choices = ChooserRows(list);
    ASSERT_EQ(choices.size(), 1u) << "the chooser lists more than the line under the pointer";
    ASSERT_TRUE(ChooseRow(chooser, choices.front())) << "the chooser stayed after its row was clicked";
    const WindowInfo menu = WaitForMenu();
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "no menu opened on the selected line";
    KeepPicture(desktop_->Capture(menu.rect), "symbols-menu.png");
    const std::vector<MenuRow> rows = RowsOf(menu);
    // Hide, Show Only, the display, pen, colour, weight, pattern and layer
    // submenus, Edit Object, Change Type, then Make Symbol.
    constexpr size_t make = 10;
    ASSERT_LT(make, rows.size()) << "no Make Symbol row";
    ASSERT_TRUE(rows[make].enabled) << "Make Symbol is greyed";
    desktop_->Click(rows[make].rect.x + 30, rows[make].rect.CentreY());

    // Make Symbol opens the Symbol Manager on the new definition; its Edit button (at 10, 70 to
    // 75, 90 of the dialog's 520 x 310 units) opens the definition for editing.
    WindowInfo manager;
    ASSERT_TRUE(WaitUntil([&] { return desktop_->FindWindow("Symbol Manager", false, &manager); }, 10000))
        << "Make Symbol opened no Symbol Manager";
    desktop_->Settle(1000);
    const QImage listed = desktop_->Capture(manager.rect);
    KeepPicture(listed, "symbols-manager.png");
    // Its list, read from the screen, holds one row, the new definition's
    // "name (count)" with a count of 0. The list fills (90, 40)-(290, 240) of
    // the dialog's 520 x 310 units; the row is selected, its text drawn in
    // the selection's colours.
    {
        const int left = listed.width() * 92 / 520, right = listed.width() * 280 / 520;
        const int top = listed.height() * 41 / 310, bottom = listed.height() * 238 / 310;
        const QRgb selection = listed.pixel(right - 4, top + 4);
        const auto near = [](QRgb a, QRgb b) { return std::abs(qGray(a) - qGray(b)) <= 40; };
        int rowEnd = top + 4;
        while (rowEnd < bottom && near(listed.pixel(right - 4, rowEnd), selection))
            ++rowEnd;
        const Rect row{left, top, right - left, rowEnd - top};
        const InkTest onSelection = [&](QRgb p) { return std::abs(qGray(p) - qGray(selection)) > 80; };
        const std::vector<Rect> glyphs = GlyphBoxes(listed, row, onSelection);
        ASSERT_GE(glyphs.size(), 5u) << "the list shows no row of a name and a count";
        const Rect& count = glyphs[glyphs.size() - 2];
        EXPECT_EQ(
            ShapeOf(listed, count.x, count.x + count.w - 1, count.y, count.y + count.h - 1, onSelection),
            (GlyphShape{2, 1}))
            << "the row's count is not read as 0";
        int below = 0;
        for (int y = rowEnd + 2; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                below += DarkInk(listed.pixel(x, y)) ? 1 : 0;
        EXPECT_EQ(below, 0) << "the list shows more than the one row";
    }
    desktop_->Click(manager.rect.x + manager.rect.w * 42 / 520, manager.rect.y + manager.rect.h * 80 / 310);

    // The new definition is open for editing: the exit button in the
    // drawing's lower right corner, the copy of the line in view.
    Box button;
    ASSERT_TRUE(WaitUntil([&] { return ExitButton(&button); }, 15000))
        << "Make Symbol showed no exit button: the definition is not being edited";
    const QImage editing = Still();
    KeepPicture(editing, "symbols-editing.png");
    const Rect d = Drawing();
    EXPECT_NEAR(button.x1, d.x + d.w + 20, 30) << "not in the drawing's lower right corner";
    EXPECT_GT(button.W(), 40);
    EXPECT_LE(button.W(), 90);
    // The copy's rows: those with a long run of ink (the definition's base
    // mark at the world origin is small).
    std::vector<int> inkInRow(static_cast<size_t>(editing.height()), 0);
    BoxOf(editing, d, [&](int x, int y) {
        if (Ink(editing.pixel(x, y)))
            ++inkInRow[static_cast<size_t>(y)];
        return false;
    });
    const Box copy = BoxOf(editing, d, [&](int x, int y) {
        return inkInRow[static_cast<size_t>(y)] > 100 && Ink(editing.pixel(x, y));
    });
    ASSERT_GT(copy.n, 100) << "the definition's line does not show while it is edited";
    EXPECT_LT(copy.H(), 8) << "the definition shows more than the one horizontal line";

    // A line drawn during the editing, up from the copy's left end, joins the
    // definition; a click on the button's blue square ends the editing.
    line(copy.x0, copy.y0 + copy.H() / 2, copy.x0, std::max(d.y + 20, copy.y0 - 200));
    desktop_->Click(button.x1 - 12, button.y1 - 12);
    ASSERT_TRUE(WaitUntil([&] { return !ExitButton(&button); }, 15000))
        << "the exit button stayed after a click";
    desktop_->Key("Escape");
    int definitions = 0, instances = 0;
    ASSERT_NO_FATAL_FAILURE(Saved("made.tx", &definitions, &instances));
    EXPECT_EQ(definitions, 1);
    EXPECT_EQ(instances, 0);

    // Window > Symbols shows the palette, a picture on each of its buttons.
    WindowInfo palette;
    std::vector<Rect> buttons;
    QImage pictures;
    ASSERT_NO_FATAL_FAILURE(
        ShowPaletteFromWindowMenu(kSymbolsRow, "Symbols", 2, &palette, &buttons, &pictures));
    KeepPicture(pictures, "symbols-palette.png");
    ASSERT_EQ(buttons.size(), 2u) << "Symbol 1 Pt, Symbol 2 Pt";
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_TRUE(CellHasPicture(pictures, buttons[i])) << "button " << i << " shows no picture";

    // Ending the editing fitted the view to the lines: the wheel zooms out,
    // so that a copy of them beside them shows too.
    for (const WindowInfo& w : desktop_->Windows())
        if (w.id != frame.id && !w.overrideRedirect && w.rect.w < frame.rect.w / 2)
            covers_.push_back(w);
    for (int i = 0; i < 4; ++i) {
        desktop_->Click(d.CentreX(), d.CentreY(), 4);
        desktop_->Settle(400);
    }
    const QImage before = Still();
    KeepPicture(before, "symbols-before-placing.png");
    const Box lines = BoxOf(before, d, [&](int x, int y) { return Ink(before.pixel(x, y)); });
    ASSERT_GT(lines.n, 100) << "the two lines do not show";

    // Symbol 2 Pt: the insertion point in the middle of the L, the direction
    // straight to the right (no turn). The prompt shows in the status line.
    const Rect status{frame.rect.x, frame.rect.y + 40, frame.rect.w / 2, 30};
    // One press: the first press after the wheel starts the tool.
    desktop_->Click(palette.rect.x + buttons[1].CentreX(), palette.rect.y + buttons[1].CentreY());
    ASSERT_TRUE(WaitUntil([&] { return DifferingPixels(before, desktop_->Capture(), status) > 0; }, 8000))
        << "the first press on Symbol 2 Pt showed no prompt";
    desktop_->Settle(1000);
    const int px = lines.x0 + lines.W() / 2;
    const int py = lines.y0 + lines.H() / 2;
    desktop_->Move(px, py);
    desktop_->Settle(500);
    desktop_->Click(px, py);
    desktop_->Settle(1000);
    desktop_->Move(px + 100, py);
    desktop_->Move(px + 200, py);
    desktop_->Settle(500);
    desktop_->Click(px + 200, py);
    desktop_->Settle(1500);
    desktop_->Key("Escape");
    desktop_->Settle(800);
    const QImage placed = Still();
    KeepPicture(placed, "symbols-placed.png");
    const Rect body{d.x, d.y, d.w, d.h - 20};
    const Box added = BoxOf(
        placed, body, [&](int x, int y) { return Ink(placed.pixel(x, y)) && !Ink(before.pixel(x, y)); });
    EXPECT_GT(added.n, 100) << "no instance shows where it was placed";
    // The instance is the definition at the drawing's scale: the copy of the
    // horizontal line as long as the drawn one, and the line drawn during
    // the editing standing up from its left end.
    EXPECT_NEAR(added.W(), lines.W(), 12);
    EXPECT_GT(added.H(), 20) << "the line drawn during the editing is not part of the instance";
    ASSERT_NO_FATAL_FAILURE(Saved("placed.tx", &definitions, &instances));
    EXPECT_EQ(definitions, 1);
    EXPECT_EQ(instances, 1);

    // The Select tool's box round the instance: its handle shows at its
    // insertion point, drawn once and not drawn and then inverted away. The
    // pointer rests where the placing's last click left it for each picture,
    // its snap mark away from the handle.
    const std::vector<Rect> tool = ToolsButtons(&tools);
    ASSERT_FALSE(tool.empty()) << "the Tools palette does not show";
    desktop_->Click(tools.rect.x + tool[0].CentreX(), tools.rect.y + tool[0].CentreY());
    desktop_->Settle(800);
    const auto rested = [&] {
        desktop_->Move(px + 200, py);
        desktop_->Settle(1200);
        return desktop_->Capture();
    };
    const QImage unpicked = rested();
    // A box dragged round the instance alone selects it.
    desktop_->Drag(added.x0 - 20, added.y0 - 20, added.x1 + 20, added.y1 + 20);
    desktop_->Settle(1200);
    const QImage picked = rested();
    KeepPicture(picked, "symbols-picked.png");
    EXPECT_TRUE(HasHandleSquare(unpicked, picked, Rect{px - 7, py - 7, 15, 15}, 5))
        << "the picked instance shows no handle at its insertion point";

    // Edit > Undo: the instance goes, the lines stay.
    ASSERT_NO_FATAL_FAILURE(Undo());
    const QImage undone = Still();
    KeepPicture(undone, "symbols-undone.png");
    const Box left = BoxOf(undone, body,
                           [&](int x, int y) { return Ink(undone.pixel(x, y)) && !Ink(before.pixel(x, y)); });
    EXPECT_LT(left.n, std::max(1, added.n / 10)) << "Undo left the instance on the screen";
    const Box kept = BoxOf(undone, d, [&](int x, int y) { return Ink(undone.pixel(x, y)); });
    EXPECT_GE(kept.n, lines.n * 9 / 10) << "Undo took the lines too";
    ASSERT_NO_FATAL_FAILURE(Saved("undone.tx", &definitions, &instances));
    EXPECT_EQ(definitions, 1);
    EXPECT_EQ(instances, 0);
    ASSERT_TRUE(program_->Running()) << "the program ended";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    const std::string logs = program_->Logs();
    EXPECT_EQ(logs.find("no text for string id"), std::string::npos) << logs;
}

// With no symbol definition yet, the Symbols palette's Symbol 1 Pt button on a selected
// line asks whether to make a definition of it; Yes opens the new definition for editing
// (its exit button shows), and the click on the button ends it: the document saved holds
// the one definition.
TEST_F(DesktopSymbols, ThePlaceToolWithNoDefinitionOffersToMakeOneOfTheSelection) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo tools;
    const std::vector<Rect> cells = ToolsButtons(&tools);
    ASSERT_GE(cells.size(), 2u) << "the Tools palette shows no Line button";
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 60;
    const int cy = frame.rect.CentreY();
    desktop_->Click(tools.rect.x + cells[1].CentreX(), tools.rect.y + cells[1].CentreY());
    desktop_->Settle(1500);
    desktop_->Click(cx - 90, cy);
    desktop_->Settle(700);
    desktop_->Click(cx + 90, cy);
    desktop_->Settle(700);
    desktop_->Key("Escape");
    desktop_->Settle(700);
    desktop_->Click(tools.rect.x + cells[0].CentreX(), tools.rect.y + cells[0].CentreY());
    desktop_->Settle(700);
    desktop_->Drag(cx - 130, cy - 60, cx + 130, cy + 60);
    desktop_->Settle(700);

    WindowInfo palette;
    std::vector<Rect> buttons;
    ASSERT_NO_FATAL_FAILURE(ShowPaletteFromWindowMenu(kSymbolsRow, "Symbols", 2, &palette, &buttons));
    ASSERT_EQ(buttons.size(), 2u) << "Symbol 1 Pt, Symbol 2 Pt";
    const std::set<xcb_window_t> ids = WindowIds();
    desktop_->Move(palette.rect.x + buttons[0].CentreX(), palette.rect.y + buttons[0].CentreY());
    desktop_->Settle(500);
    desktop_->Click(palette.rect.x + buttons[0].CentreX(), palette.rect.y + buttons[0].CentreY());
    WindowInfo question;
    ASSERT_TRUE(WaitForDialog(ids, &question)) << "the place tool with no definition asked nothing";
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(question.rect), "symbols-offer.png");
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    desktop_->Key("Return");
    Box button;
    ASSERT_TRUE(WaitUntil([&] { return ExitButton(&button); }, 15000))
        << "Yes opened no definition for editing";
    desktop_->Click(button.x1 - 12, button.y1 - 12);
    ASSERT_TRUE(WaitUntil([&] { return !ExitButton(&button); }, 15000))
        << "the exit button stayed after a click";
    desktop_->Key("Escape");
    desktop_->Settle(800);
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    int definitions = 0, instances = 0;
    ASSERT_NO_FATAL_FAILURE(Saved("offered.tx", &definitions, &instances));
    EXPECT_EQ(definitions, 1) << "no definition was made of the selected line";
    EXPECT_EQ(instances, 0);
    const std::string logs = program_->Logs();
    EXPECT_EQ(logs.find("no text for string id"), std::string::npos) << logs;
}

}  // namespace
}  // namespace torvex::desktop
