// Texts on the desktop, as a user meets them: a press held on the Tools
// palette's Text button opens the text palette with its four pictures; the
// pointer let go over Horizontal chooses it; a click in the drawing and "AB"
// typed with real keys show their echo where the click was, Return places the
// text; the saved document holds it. The Select tool picks it, Text > Style >
// Bold by real clicks makes it bold, Edit > Undo makes it plain again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/text_desktop.h"

namespace torvex::desktop {
namespace {

class DesktopText : public TextDesktopTest {};

TEST_F(DesktopText, ATextTypedIntoTheDrawingIsSavedAndMadeBoldFromTheTextMenu) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo tools;
    const std::vector<Rect> cells = ToolsButtons(&tools);
    ASSERT_GT(cells.size(), kTextButton) << "the Tools palette shows no Text button";

    // The held press opens the text palette with its four pictures; letting
    // go over its first button chooses Horizontal.
    QImage face;
    ASSERT_NO_FATAL_FAILURE(ChooseHorizontal(tools, cells, &face));
    KeepPicture(face, "text-flyout.png");
    const std::vector<Rect> items = PaletteCells(face);
    EXPECT_GE(items.size(), 4u) << "Horizontal, Along Curve, At Angle, Box";
    for (size_t i = 0; i < items.size() && i < 4; ++i)
        EXPECT_TRUE(CellHasPicture(face, items[i])) << "button " << i << " shows no picture";

    // A click in the drawing, "AB" typed: the echo stands at the click.
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 100, cy = frame.rect.CentreY();
    desktop_->Click(cx, cy);
    desktop_->Settle(800);
    const QImage blank = desktop_->Capture();
    desktop_->Type("AB");
    const QImage typed = desktop_->Settle(800);
    KeepPicture(typed, "text-typing.png");
    const Rect echo{cx - 4, cy - 40, 120, 46};
    EXPECT_GT(DifferingPixels(blank, typed, echo), 20) << "no echo of the typed text at the click";
    desktop_->Key("Return");
    desktop_->Settle(800);
    desktop_->Key("Escape");
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    std::vector<SavedEntity> texts = SavedTexts("typed.tx");
    ASSERT_EQ(texts.size(), 1u) << Describe(texts);
    EXPECT_EQ(texts[0].text, "AB");
    EXPECT_EQ(texts[0].textStyle, 0);

    // The Select tool picks the text; Text > Style > Bold makes it bold.
    SelectPlacedText({tools, cells, cx, cy});
    const WindowInfo style = OpenMenu(kTextMenu, {kStyleRow});
    ASSERT_NE(style.id, XCB_WINDOW_NONE) << "the Style menu did not open";
    ASSERT_NO_FATAL_FAILURE(ChooseRow(style, kBoldRow));
    texts = SavedTexts("bold.tx");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].textStyle, kBold) << "Bold did not reach the text";

    // Edit > Undo, the menu's first row, makes it plain again.
    const WindowInfo edit = OpenMenu(kEditMenu);
    ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
    ASSERT_NO_FATAL_FAILURE(ChooseRow(edit, 0));
    texts = SavedTexts("undone.tx");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].textStyle, 0) << "Undo did not take Bold back";
    EXPECT_EQ(texts[0].text, "AB");
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(DesktopText, OtherSizeAsksInTheTextSizeDialogRefusesWordsAndZeroSayingWhyAndSizesTheSelectedText) {
    PlacedText placed;
    ASSERT_NO_FATAL_FAILURE(PlaceText("Size", &placed));
    std::vector<SavedEntity> texts = SavedTexts("placed.tx");
    ASSERT_EQ(texts.size(), 1u) << Describe(texts);
    const double placedHeight = texts[0].textHeight;
    ASSERT_GT(placedHeight, 0.0);

    // The Select tool picks it; Text > Size > Other Size... (the Size menu's
    // last row) opens the text-size dialog.
    SelectPlacedText(placed);
    const std::set<xcb_window_t> before = WindowIds();
    const WindowInfo size = OpenMenu(kTextMenu, {kSizeRow});
    ASSERT_NE(size.id, XCB_WINDOW_NONE) << "the Size menu did not open";
    const std::vector<MenuRow> rows = RowsOf(size);
    ASSERT_FALSE(rows.empty());
    desktop_->Click(rows.back().rect.x + 40, rows.back().rect.CentreY());
    WindowInfo dialog;
    ASSERT_TRUE(WaitForDialog(before, &dialog)) << "Other Size... opened no dialog";
    EXPECT_EQ(dialog.name, "Set Text Size");
    desktop_->Settle(1500);
    KeepPicture(desktop_->Capture(dialog.rect), "text-size-dialog.png");

    // The size field has the keys as the dialog opens, its text selected, and
    // again after a refusal: typing replaces it without a click.
    auto typeSize = [&](const std::string& typed) {
        desktop_->Type(typed);
        desktop_->Settle(300);
    };
    // Words and 0: a message box says why (OK to it), the dialog stays and
    // the text keeps its size.
    for (const char* refused : {"big", "0"}) {
        const std::set<xcb_window_t> open = WindowIds();
        typeSize(refused);
        desktop_->Key("Return");
        WindowInfo box;
        EXPECT_TRUE(WaitForDialog(open, &box, 5000)) << refused << " was taken without a word";
        desktop_->Settle(500);
        KeepPicture(desktop_->Capture(), std::string("text-size-refused-") + refused + ".png");
        desktop_->Key("Return");
        desktop_->Settle(1000);
        EXPECT_TRUE(desktop_->FindWindow("Set Text Size", false, nullptr)) << refused << " closed the dialog";
    }
    // A length with its unit.
    typeSize("0.5in");
    desktop_->Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Set Text Size", false, nullptr); }, 5000))
        << "OK did not close the dialog";
    desktop_->Settle(1000);
    texts = SavedTexts("sized.tx");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0].textHeight, 0.5, 1e-6) << "the asked size did not reach the text";
    EXPECT_EQ(texts[0].text, "Size");

    // Edit > Undo takes the size back.
    const WindowInfo edit = OpenMenu(kEditMenu);
    ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
    ASSERT_NO_FATAL_FAILURE(ChooseRow(edit, 0));
    texts = SavedTexts("unsized.tx");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0].textHeight, placedHeight, 1e-9) << "Undo did not take the size back";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(DesktopText, TheTextFontDialogFromTheFontMenuStylesTheSelectedTextAndShowsTheMenusMarks) {
    PlacedText placed;
    ASSERT_NO_FATAL_FAILURE(PlaceText("Font", &placed));
    SelectPlacedText(placed);

    // Text > Font's first row opens the dialog, which stays beside the drawing.
    const std::set<xcb_window_t> before = WindowIds();
    const WindowInfo fonts = OpenMenu(kTextMenu, {kFontRow});
    ASSERT_NE(fonts.id, XCB_WINDOW_NONE) << "the Font menu did not open";
    ASSERT_NO_FATAL_FAILURE(ChooseRow(fonts, 0));
    // A modeless window of the program's, as its palettes are.
    WindowInfo dialog;
    ASSERT_TRUE(WaitUntil([&] { return desktop_->FindWindow("Text Font", false, &dialog); }, 10000))
        << "the Font menu's dialog row opened no dialog";
    EXPECT_EQ(before.count(dialog.id), 0u);
    desktop_->Settle(1500);
    const QImage plain = desktop_->Capture(dialog.rect);
    KeepPicture(plain, "text-font-dialog.png");

    // Its Bold box, clicked: the selected text turns bold, and the box shows it.
    // The strip is one row of 392 x 23 units; the Bold box is at (272, 3)-(315, 20).
    const Rect bold{dialog.rect.x + dialog.rect.w * 272 / 392, dialog.rect.y + dialog.rect.h * 3 / 23,
                    dialog.rect.w * 18 / 392, dialog.rect.h * 17 / 23};
    desktop_->Click(bold.CentreX(), bold.CentreY());
    desktop_->Settle(1000);
    const QImage checked = desktop_->Capture(dialog.rect);
    KeepPicture(checked, "text-font-dialog-bold.png");
    const Rect box{bold.x - dialog.rect.x, bold.y - dialog.rect.y, bold.w, bold.h};
    EXPECT_GT(DifferingPixels(plain, checked, box), 4) << "the Bold box does not show its check";
    std::vector<SavedEntity> texts = SavedTexts("bold.tx");
    ASSERT_EQ(texts.size(), 1u) << Describe(texts);
    EXPECT_EQ(texts[0].textStyle, kBold) << "the dialog's Bold did not reach the text";

    // Edit > Undo: the text is plain again and the dialog's box follows the menus.
    const WindowInfo edit = OpenMenu(kEditMenu);
    ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
    ASSERT_NO_FATAL_FAILURE(ChooseRow(edit, 0));
    desktop_->Settle(1000);
    EXPECT_LE(DifferingPixels(plain, desktop_->Capture(dialog.rect), box), 4)
        << "the Bold box kept its check after Undo";
    texts = SavedTexts("plain.tx");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].textStyle, 0);
    EXPECT_TRUE(desktop_->FindWindow("Text Font", false, nullptr)) << "the dialog did not stay";

    // The size list opened by a click, a size chosen in it by keys: the text
    // takes one of the Size menu's heights (points or the inch sizes).
    const double plainHeight = texts[0].textHeight;
    desktop_->Click(dialog.rect.x + dialog.rect.w * 228 / 392, dialog.rect.y + dialog.rect.h * 11 / 23);
    desktop_->Settle(800);
    desktop_->Key("Down");
    desktop_->Key("Return");
    desktop_->Settle(1000);
    texts = SavedTexts("sized.tx");
    ASSERT_EQ(texts.size(), 1u);
    const double heights[] = {6 / 72.0,  9 / 72.0,  10 / 72.0, 12 / 72.0, 14 / 72.0, 18 / 72.0, 24 / 72.0,
                              36 / 72.0, 48 / 72.0, 0.125,     0.140,     0.156,     0.180,     0.250};
    // A height is kept as a float: 24 points is 1/3 inch within a float's precision.
    bool listed = false;
    for (double h : heights)
        listed = listed || std::fabs(texts[0].textHeight - h) < 1e-6;
    EXPECT_TRUE(listed) << "the text's height " << texts[0].textHeight << " is none of the listed sizes";
    EXPECT_NE(texts[0].textHeight, plainHeight) << "the dialog's size did not reach the text";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// A 10 by 10 by 4 inch part opened with Ctrl+O; the Horizontal text tool's
// click beside it and "AB" typed: the saved text is the default size, a
// quarter inch, not a size taken from the view. The Select tool's double
// click on the text opens it where it stands, its caret after the letters;
// "C" typed shows there and Return keeps "ABC" at the same size.
class TextEditing : public DesktopText {};

TEST_F(TextEditing, ANewTextInA4InPartIsTheDefaultSizeAndIsEditedByADoubleClick) {
    const std::string part = Scratch() + "/part.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "block", part))
        << "the suite's writer made no part";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::set<xcb_window_t> ids = WindowIds();
    ASSERT_TRUE(OpenByCtrlO(part, ids)) << "Ctrl+O showed no box";
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    // The view fitted to the part.
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);

    PlacedText placed;
    placed.cells = ToolsButtons(&placed.tools);
    ASSERT_GT(placed.cells.size(), kTextButton) << "the Tools palette shows no Text button";
    QImage face;
    ASSERT_NO_FATAL_FAILURE(ChooseHorizontal(placed.tools, placed.cells, &face));
    const WindowInfo frame = Frame();
    // Beside the fitted part (it reaches about a quarter of the frame's
    // width each side of the centre), so that a click finds the text alone.
    placed.cx = frame.rect.CentreX() + frame.rect.w * 29 / 100;
    placed.cy = frame.rect.CentreY();
    desktop_->Click(placed.cx, placed.cy);
    desktop_->Settle(800);
    desktop_->Type("AB");
    desktop_->Key("Return");
    desktop_->Settle(800);
    desktop_->Key("Escape");
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    std::vector<SavedEntity> texts = SavedTexts("placed.tx");
    ASSERT_EQ(texts.size(), 1u) << Describe(texts);
    EXPECT_EQ(texts[0].text, "AB");
    EXPECT_NEAR(texts[0].textHeight, 0.25, 1e-6) << "a new text is not the default size";

    // The Select tool, a double click on the letters: the text opens for
    // editing in place; "C" typed stands right of "AB".
    desktop_->Click(placed.tools.rect.x + placed.cells[0].CentreX(),
                    placed.tools.rect.y + placed.cells[0].CentreY());
    desktop_->Settle(700);
    desktop_->MultiClick(placed.cx + 6, placed.cy - 5, 2);
    const QImage opened = desktop_->Settle(1200);
    KeepPicture(opened, "text-double-click.png");
    desktop_->Type("C");
    const QImage typed = desktop_->Settle(800);
    KeepPicture(typed, "text-double-click-typed.png");
    EXPECT_GT(DifferingPixels(opened, typed, Rect{placed.cx + 8, placed.cy - 40, 80, 46}), 10)
        << "the typed letter does not show after the text";
    desktop_->Key("Return");
    desktop_->Settle(1000);
    texts = SavedTexts("edited.tx");
    ASSERT_EQ(texts.size(), 1u) << Describe(texts);
    EXPECT_EQ(texts[0].text, "ABC") << "the double click did not open the text for editing";
    EXPECT_NEAR(texts[0].textHeight, 0.25, 1e-6);
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// The text's menu (a right click on it) has Edit Text: it opens the text
// where it stands and "C" typed, Return, gives "ABC". The Text tool's click
// on the text edits it too instead of starting a new one: "D" gives "ABCD"
// and still one text. Edit > Undo takes the last change back.
TEST_F(TextEditing, EditTextFromItsMenuAndAClickWithTheTextToolEditTheText) {
    PlacedText placed;
    ASSERT_NO_FATAL_FAILURE(PlaceText("AB", &placed));
    Park();
    const QImage plain = desktop_->Settle(1000);
    SelectPlacedText(placed);
    Park();
    const QImage selected = desktop_->Settle(1000);
    KeepPicture(selected, "text-selected.png");
    // Its handle: a solid square near its origin (strokes of letters are
    // thinner), new since it was selected.
    EXPECT_TRUE(HasHandleSquare(plain, selected, Rect{placed.cx - 16, placed.cy - 16, 32, 32}, 5))
        << "the selected text shows no handle";
    const WindowInfo menu = RightClickMenu(placed.cx + 6, placed.cy - 5);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "no menu opened on the text";
    const std::vector<MenuRow> rows = RowsOf(menu);
    // Its last rows: Edit Text, Font, Style.
    ASSERT_GE(rows.size(), 3u);
    const MenuRow& edit = rows[rows.size() - 3];
    ASSERT_TRUE(edit.enabled) << "Edit Text is greyed";
    desktop_->Click(edit.rect.x + 30, edit.rect.CentreY());
    desktop_->Settle(1200);
    desktop_->Type("C");
    desktop_->Key("Return");
    desktop_->Settle(1000);
    std::vector<SavedEntity> texts = SavedTexts("menu-edited.tx");
    ASSERT_EQ(texts.size(), 1u) << Describe(texts);
    EXPECT_EQ(texts[0].text, "ABC") << "Edit Text did not open the text for editing";

    // The Text tool's Horizontal, a click on the text, "D" typed.
    QImage face;
    ASSERT_NO_FATAL_FAILURE(ChooseHorizontal(placed.tools, placed.cells, &face));
    desktop_->Click(placed.cx + 6, placed.cy - 5);
    desktop_->Settle(1000);
    desktop_->Type("D");
    desktop_->Key("Return");
    desktop_->Settle(1000);
    desktop_->Key("Escape");
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    texts = SavedTexts("tool-edited.tx");
    ASSERT_EQ(texts.size(), 1u) << "the click on the text started a new one: " << Describe(texts);
    EXPECT_EQ(texts[0].text, "ABCD");

    const WindowInfo editMenu = OpenMenu(kEditMenu);
    ASSERT_NE(editMenu.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
    ASSERT_NO_FATAL_FAILURE(ChooseRow(editMenu, 0));
    texts = SavedTexts("undone.tx");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "ABC") << "Undo did not take the edit back";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// The Edit Object window's text tab: a text placed with real clicks, its
// wording retyped on the tab and Apply clicked; the sheet then shows the new
// wording as the Text tool draws it (a text of that wording placed below it
// is the reference picture), and the saved document holds it.
class DesktopEditObjectAnnotations : public DesktopText {
  protected:
    // Which pixels of the box are ink: the text's black, darker than any grid line.
    static std::vector<bool> Ink(const QImage& screen, const Rect& box) {
        std::vector<bool> ink(static_cast<size_t>(box.w * box.h), false);
        for (int y = 0; y < box.h; ++y)
            for (int x = 0; x < box.w; ++x)
                ink[static_cast<size_t>(y * box.w + x)] = qGray(screen.pixel(box.x + x, box.y + y)) < 100;
        return ink;
    }
    // The ink of the box moved to the top left corner of its bounding box, in
    // a 120 by 50 mask.
    static std::vector<bool> InkFromCorner(const QImage& screen, const Rect& box) {
        const std::vector<bool> ink = Ink(screen, box);
        int left = box.w, top = box.h;
        for (int y = 0; y < box.h; ++y)
            for (int x = 0; x < box.w; ++x)
                if (ink[static_cast<size_t>(y * box.w + x)]) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                }
        constexpr int kW = 120, kH = 50;
        std::vector<bool> out(kW * kH, false);
        for (int y = top; y < box.h && y - top < kH; ++y)
            for (int x = left; x < box.w && x - left < kW; ++x)
                out[static_cast<size_t>((y - top) * kW + x - left)] = ink[static_cast<size_t>(y * box.w + x)];
        return out;
    }
};

TEST_F(DesktopEditObjectAnnotations, AWordingRetypedOnTheTextTabShowsOnTheSheet) {
    constexpr int kApplyX = 91, kApplyY = 381, kCloseX = 189;
    constexpr int kBelow = 110;
    PlacedText placed;
    ASSERT_NO_FATAL_FAILURE(PlaceText("AB", &placed));
    // The reference: "XY" placed with the Text tool below it.
    QImage face;
    ASSERT_NO_FATAL_FAILURE(ChooseHorizontal(placed.tools, placed.cells, &face));
    desktop_->Click(placed.cx, placed.cy + kBelow);
    desktop_->Settle(800);
    desktop_->Type("XY");
    desktop_->Key("Return");
    desktop_->Settle(800);
    desktop_->Key("Escape");
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    const Rect first{placed.cx - 4, placed.cy - 40, 120, 46};
    const Rect reference{first.x, first.y + kBelow, first.w, first.h};
    const QImage placedPicture = Still();
    KeepPicture(placedPicture, "edit-object-text-placed.png");

    // The Select tool picks "AB"; Window > Edit Object opens the window on it.
    SelectPlacedText(placed);
    WindowInfo window;
    ASSERT_NO_FATAL_FAILURE(OpenEditObject(&window));
    const QImage open = desktop_->Capture(window.rect);
    KeepPicture(open, "edit-object-text-tab.png");

    // The text field (the tab's large white box) shows "AB": its wording replaced by "XY", then Apply.
    int fieldY = -1;
    for (int y = 30; y < 160 && fieldY < 0; ++y) {
        int white = 0;
        for (int x = 20; x < 180; ++x)
            white += qGray(open.pixel(x, y)) > 245 ? 1 : 0;
        if (white > 150)
            fieldY = y;
    }
    ASSERT_GE(fieldY, 0) << "the text tab shows no text field";
    desktop_->Click(window.rect.x + 100, window.rect.y + fieldY + 40);
    desktop_->Settle(500);
    desktop_->Key("ctrl+a");
    desktop_->Type("XY");
    desktop_->Settle(500);
    KeepPicture(desktop_->Capture(window.rect), "edit-object-text-typed.png");
    desktop_->Click(window.rect.x + kApplyX, window.rect.y + kApplyY);
    desktop_->Settle(2000);
    // The window closed and a click on empty paper: nothing covers the texts
    // and nothing is selected, so both are drawn alike.
    desktop_->Click(window.rect.x + kCloseX, window.rect.y + kApplyY);
    desktop_->Settle(1000);
    const WindowInfo frame = Frame();
    desktop_->Click(frame.rect.CentreX() - 250, frame.rect.CentreY() + 200);
    desktop_->Settle(1000);
    const QImage applied = desktop_->Capture();
    KeepPicture(applied, "edit-object-text-applied.png");

    // The texts' ink, each from the top left of its own box (the second click
    // snapped to the grid, so the reference stands a little off the offset).
    const Rect search{reference.x, reference.y - 30, reference.w, reference.h + 60};
    const std::vector<bool> edited = InkFromCorner(applied, first);
    const std::vector<bool> wanted = InkFromCorner(applied, search);
    const std::vector<bool> old = InkFromCorner(placedPicture, first);
    int inkWanted = 0, inkEdited = 0, mismatched = 0, changed = 0;
    for (size_t i = 0; i < wanted.size(); ++i) {
        inkWanted += wanted[i] ? 1 : 0;
        inkEdited += edited[i] ? 1 : 0;
        mismatched += edited[i] != wanted[i] ? 1 : 0;
        changed += edited[i] != old[i] ? 1 : 0;
    }
    ASSERT_GT(inkWanted, 20) << "the reference text does not show";
    EXPECT_GT(changed, inkWanted / 4) << "the sheet still shows the old wording";
    EXPECT_NEAR(inkEdited, inkWanted, inkWanted / 10);
    EXPECT_LT(mismatched, inkWanted / 5) << "the edited text does not look like the reference";

    const std::vector<SavedEntity> texts = SavedTexts("retyped.tx");
    ASSERT_EQ(texts.size(), 2u) << Describe(texts);
    EXPECT_EQ(texts[0].text, "XY");
    EXPECT_EQ(texts[1].text, "XY");
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
