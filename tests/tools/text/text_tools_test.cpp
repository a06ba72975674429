// The text palette's tools and the text entry in the running program (under
// xvfb-run), driven as a user drives them: the palette's items pressed,
// clicks and drags at world points of a fixed view, keys typed into the
// drawing window; the saved documents read back (kind, text, font, height,
// angle, def points, links, long text) and the echo read back from the
// drawing window's picture while the user types.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"
#include "modeling/editbar/editbar.h"
#include "modeling/ports/status_port.h"
#include "modeling/tools/select/select_tool.h"
#include "modeling/tools/text/text_entry.h"
#include "modeling/tools/text/text_tools.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_edit.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"
#include "tests/tools/text/text_support.h"

namespace torvex::test {
namespace {

// What the status line is asked to show: each text with its kind (1 the
// tool's prompt, kept; 4 a passing note; 5 the kept prompt again).
class StatusSpy : public StatusPort {
  public:
    void ui_ShowStatus(int16_t kind, int16_t, const char* text) override {
        shown.emplace_back(kind, text != nullptr ? text : "");
    }
    std::vector<std::pair<int16_t, std::string>> shown;
};

class TextTools : public TextToolsTest {
  protected:
    DrawingSession Typed(DrawingSession s, const std::string& keys) {
        for (char c : keys)
            s.Key(c);
        return s;
    }
    double DefaultHeight() const { return globals->DefaultTextFont.GetHeight(); }
    std::string DefaultFontName() const { return font_GetName(globals->DefaultTextFont.GetFontId()); }
};

// Return ends a text and starts the next one directly below, one pixel size
// of the default font lower, without a new click; Escape ends the second.
// Both are kind 1 in a TrueType default font and kind 2 in the stroke font,
// each its own "Create Text" command, with the default height; the default
// height is as it was afterwards.
TEST_F(TextTools, ReturnStartsTheNextHorizontalTextOneLineLower) {
    struct Case {
        const char* font;
        int kind;
    };
    for (const Case& c : {Case{nullptr, TEXT_HORIZONTAL}, Case{"Plotter", TEXT_AT_ANGLE}}) {
        SCOPED_TRACE(c.font != nullptr ? c.font : "the default font");
        if (c.font != nullptr)
            globals->SetDefaultTextFontId(font_Find(c.font));
        const double height = DefaultHeight();
        const std::string font = DefaultFontName();
        const int undoBefore = UndoCount();
        const Pt3D at(-20, 10, 0);
        int16_t x = 0, y = 0;
        PixelOf(at, &x, &y);
        DrawingSession s = Session();
        s.Palette(TEXT_PALETTE_ID, TEXT_ITEM_HORIZONTAL).Click(at);
        s = Typed(s, "AB");
        s.Enter();
        s = Typed(s, "CD");
        s.Escape().Escape().SaveAs();
        int16_t pixels = 0;
        s.Do([&] { pixels = globals->DefaultTextFont.GetPixelSize(); });
        ASSERT_TRUE(Run(s));
        const std::vector<TextRow> rows = ReadTexts(savedPath_);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].text, "AB");
        EXPECT_EQ(rows[1].text, "CD");
        const Pt3D below = gCurView->ScreenToWorld(x, y + pixels);
        for (const TextRow& row : rows) {
            EXPECT_EQ(row.kind, c.kind);
            EXPECT_EQ(row.font, font);
            EXPECT_NEAR(row.height, height, 1e-6);
            ASSERT_EQ(row.points.size(), 1u);
        }
        EXPECT_LT(Pt3D_Distance(rows[0].points[0], at), 1e-9);
        EXPECT_LT(Pt3D_Distance(rows[1].points[0], below), 1e-9);
        EXPECT_LT(rows[1].points[0].y, at.y) << "the second line stands below the first";
        EXPECT_EQ(UndoCount(), undoBefore + 2);
        EXPECT_EQ(UndoNames().back(), "Create Text");
        EXPECT_NEAR(DefaultHeight(), height, 1e-9);
        for (TextClass* text : LiveTexts())
            text->Flags().SetDeleteState(ENT_DELETED);
    }
}

// In an active drawing view a typed text gets the default height divided by
// the view's scale, so that it reads at the default height on the sheet; the
// default height is as it was afterwards.
TEST_F(TextTools, ATextTypedInAScaledDrawingViewReadsAtTheDefaultHeightOnTheSheet) {
    constexpr double kScale = 0.5;
    const double height = DefaultHeight();
    // A drawing view of the top view, at half scale.
    ViewClass top;
    top.SetScreenExtents(0, 0, 640, 480);
    top.SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    top.SetViewWindow(-80, -60, -200, 80, 60, 200);
    AuxViewClass view(top, Pt3D(-60, -40, 0), Pt3D(60, 40, 0));
    view.SetScale(kScale);
    DrawingSession s = Session();
    double during = 0;
    s.Do([&] { globals->ActiveDrawingView = &view; });
    s.Palette(TEXT_PALETTE_ID, TEXT_ITEM_HORIZONTAL).Click(Pt3D(-20, 10, 0));
    s = Typed(s, "AB");
    s.Escape().Escape();
    s.Do([&] {
        during = DefaultHeight();
        globals->ActiveDrawingView = nullptr;
        view_SetCurrent(gWindowView);  // the window's own view again, not the drawing view's
    });
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    globals->ActiveDrawingView = nullptr;
    // The text belongs to the drawing view, which is no entity of the
    // document here: it is read from the model.
    const std::vector<TextClass*> texts = LiveTexts();
    ASSERT_EQ(texts.size(), 1u);
    const TextRow row = RowOf(*texts[0]);
    EXPECT_EQ(row.text, "AB");
    EXPECT_NEAR(row.height, height / kScale, 1e-6) << "not twice the default height";
    EXPECT_NEAR(during, height, 1e-12) << "the default height changed";
    EXPECT_NEAR(DefaultHeight(), height, 1e-12);
    for (TextClass* text : LiveTexts())
        text->Flags().SetDeleteState(ENT_DELETED);
}

// A text typed on a drawing sheet takes the default height as a height on paper: on the
// shipped sheet's scale of ten units to the inch ten times the default, on a sheet drawn
// to paper size the default itself, as in a drawing that shows no sheet.
TEST_F(TextTools, ATextTypedOnADrawingSheetTakesTheDefaultHeightOnPaper) {
    struct Case {
        const char* name;
        double frameWidth;  // the one model-to-sheet view's frame; 0: no view
        double factor;
    };
    const Case cases[] = {
        {"a sheet of 120 units", 120, 10}, {"a sheet of 12 units", 12, 1}, {"no sheet", 0, 1}};
    const double height = DefaultHeight();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewClass front;
        front.SetEyeAndTarget(Pt3D(0, -100, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        AuxViewClass* view = nullptr;
        if (c.frameWidth > 0) {
            view = new AuxViewClass(front, Pt3D(-c.frameWidth / 2, 30, 0), Pt3D(c.frameWidth / 2, 20, 0));
            view->SetSubType(AUXVIEW_MODEL);
            view->Flags().shown = 1;
            ASSERT_TRUE(ModelList->Append(view));
        }
        DrawingSession s = Session();
        s.Palette(TEXT_PALETTE_ID, TEXT_ITEM_HORIZONTAL).Click(Pt3D(-20, 10, 0));
        s = Typed(s, "AB");
        s.Escape().Escape();
        ASSERT_TRUE(Run(s));
        const std::vector<TextClass*> texts = LiveTexts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NEAR(RowOf(*texts[0]).height, height * c.factor, 1e-6);
        EXPECT_NEAR(DefaultHeight(), height, 1e-12) << "the default height changed";
        for (TextClass* text : LiveTexts())
            text->Flags().SetDeleteState(ENT_DELETED);
        if (view != nullptr)
            view->Flags().SetDeleteState(ENT_DELETED);
    }
}

// The entry's keys: Backspace on an empty text and a tab change nothing,
// "~" is typed like any character, Backspace drops the last one.
TEST_F(TextTools, TheEntryTypesTildeAndIgnoresTabAndAnEarlyBackspace) {
    DrawingSession s = Session();
    s.Palette(TEXT_PALETTE_ID, TEXT_ITEM_HORIZONTAL).Click({0, 0, 0});
    s = Typed(s, "\b\tA~B\b");
    s.Escape().Escape();
    ASSERT_TRUE(Run(s));
    const std::vector<TextClass*> texts = LiveTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Text(), "A~");
}

// Escape before any key leaves no text and no undo record; a click on a
// palette during the entry places the text typed so far.
TEST_F(TextTools, EscapeBeforeAnyKeyPlacesNothingAndAPaletteClickPlacesWhatWasTyped) {
    const int undoBefore = UndoCount();
    DrawingSession none = Session();
    none.Palette(TEXT_PALETTE_ID, TEXT_ITEM_HORIZONTAL).Click({0, 0, 0}).Escape().Escape();
    ASSERT_TRUE(Run(none));
    EXPECT_TRUE(LiveTexts().empty());
    EXPECT_EQ(UndoCount(), undoBefore);

    DrawingSession s = Session();
    s.Palette(TEXT_PALETTE_ID, TEXT_ITEM_HORIZONTAL).Click({5, 5, 0});
    s = Typed(s, "AB");
    s.Palette(TOOL_MAIN, 0);
    ASSERT_TRUE(Run(s));
    const std::vector<TextClass*> texts = LiveTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Text(), "AB");
    EXPECT_EQ(UndoCount(), undoBefore + 1);
    EXPECT_EQ(globals->CurrentSubTool, 0) << "the click reached the Tools palette";
}

// Keys past the 255 characters of a text beep and are refused.
TEST_F(TextTools, KeysPastTheFieldBeepAndAreRefused) {
    BeepCounter beeps;
    DrawingSession s = Session();
    s.Palette(TEXT_PALETTE_ID, TEXT_ITEM_HORIZONTAL).Click({-40, 0, 0});
    s = Typed(s, std::string(258, 'x'));
    s.Escape().Escape();
    ASSERT_TRUE(Run(s));
    const std::vector<TextClass*> texts = LiveTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Text(), std::string(255, 'x'));
    EXPECT_EQ(beeps.beeps, 3);
}

// The at-angle tool: 400 typed into the angle field turns the last text to
// 40 and shows 40; words or a value out of range beep and keep 40.
TEST_F(TextTools, AnAngleTypedIntoTheBarTurnsTheLastTextAndBadValuesAreRefused) {
    BeepCounter beeps;
    DrawingSession s = Session();
    s.Palette(TEXT_PALETTE_ID, TEXT_ITEM_AT_ANGLE).Click({0, 0, 0});
    s = Typed(s, "AB");
    s.Enter().Type(0, "400");
    double shown = -1;
    s.Do([&] { shown = EditBar_GetFieldValue(0); });
    s.Type(0, "north").Type(0, "1e9");
    double kept = -1;
    s.Do([&] { kept = EditBar_GetFieldValue(0); });
    s.Escape().SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_NEAR(shown, 40, 1e-9);
    EXPECT_NEAR(kept, 40, 1e-9);
    EXPECT_EQ(beeps.beeps, 2);
    const std::vector<TextRow> rows = ReadTexts(savedPath_);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].kind, TEXT_AT_ANGLE);
    EXPECT_NEAR(rows[0].angle, 40, 1e-6);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Create Text", "Change Text Angle"}));
    EXPECT_NEAR(text_RememberedAngle(), 40, 1e-9);
}

// Along a curve: the text keeps a link of type 9 to its curve and three def
// points, the curve's start and the two points of the drag.
TEST_F(TextTools, ATextAlongACurveIsLinkedToItWithThreeDefPoints) {
    const Pt3D a(-30, -10, 0), b(30, -10, 0);
    auto* line = new LineClass(&a, &b);
    ASSERT_TRUE(ModelList->Append(line));
    line->Update();
    DrawingSession s = Session();
    s.Palette(TEXT_PALETTE_ID, TEXT_ITEM_ALONG_CURVE).Click({0, -10, 0});
    s.Drag({0, -10, 0}, {0, 0, 0});
    s = Typed(s, "AB");
    s.Enter().Escape().SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> saved = Saved();
    const auto text =
        std::find_if(saved.begin(), saved.end(), [](const EntityRow& r) { return r.type == ENT_TEXT; });
    ASSERT_NE(text, saved.end());
    EXPECT_EQ(text->subType, TEXT_ALONG_CURVE);
    ASSERT_EQ(text->points.size(), 3u);
    EXPECT_LT(Pt3D_Distance(text->points[0], a), 1e-9);
    ASSERT_EQ(text->links.size(), 1u);
    EXPECT_EQ(text->links[0].substr(0, 2), std::to_string(LINK_TEXT_CURVE) + " ");
    const std::vector<TextRow> rows = ReadTexts(savedPath_);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "AB");
}

// A box: a dragged rectangle and two typed lines make a text of kind 4 whose
// long text holds both lines, its short text the same; the stroke-font
// default gives way to "Arial" for good.
TEST_F(TextTools, ABoxKeepsItsTypedLinesAndTurnsAStrokeDefaultIntoArial) {
    globals->SetDefaultTextFontId(TEXT_STROKE_FONT);
    DrawingSession s = Session();
    s.Palette(TEXT_PALETTE_ID, TEXT_ITEM_BOX).Drag({-20, 20, 0}, {20, 0, 0});
    s.Move({0, 10, 0}).Do([] {
        const HWND field = GetDlgItem(win_TableWindow(globals->CurDrawWindow), WIN2D_EDIT_FIELD_ID);
        ASSERT_NE(field, nullptr) << "no box editor";
        SetWindowText(field, "first line\r\nsecond line");
    });
    s.Click({40, -30, 0}).Escape().SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<TextRow> rows = ReadTexts(savedPath_);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].kind, TEXT_BOX);
    ASSERT_TRUE(rows[0].longText.has_value());
    EXPECT_EQ(*rows[0].longText, "first line\r\nsecond line");
    EXPECT_EQ(rows[0].text, "first line\r\nsecond line");
    ASSERT_EQ(rows[0].points.size(), 2u);
    EXPECT_LT(Pt3D_Distance(rows[0].points[0], Pt3D(-20, 20, 0)), 1e-9) << "top-left first";
    // "Arial" as the font table has it (its substitute).
    const std::string arial = font_GetName(font_Find("Arial"));
    EXPECT_NE(arial, "Plotter");
    EXPECT_EQ(rows[0].font, arial);
    EXPECT_EQ(font_GetName(globals->DefaultTextFont.GetFontId()), arial);
}

// A key pressed while a text box is the only selected entity opens it for
// editing in place; the accepted edit is one undo command that keeps the
// short text in step with the long one, and Undo brings both back.
TEST_F(TextTools, AKeyOnASelectedBoxEditsItAsOneUndoCommand) {
    auto* box = new TextClass();
    const Pt3D corners[2] = {Pt3D(-20, 20, 0), Pt3D(20, 0, 0)};
    box->SetSubType(TEXT_BOX);
    box->AssignPts(corners, 2);
    box->SetLongText(std::string("old"));
    box->SetText("old");
    ASSERT_TRUE(ModelList->Append(box));
    box->Update();
    selection_Port().Select(box, true, 125, true);
    const int undoBefore = UndoCount();
    DrawingSession s = Session();
    s.Palette(TOOL_MAIN, 0).Key('x').Move({0, 10, 0}).Do([] {
        const HWND field = GetDlgItem(win_TableWindow(globals->CurDrawWindow), WIN2D_EDIT_FIELD_ID);
        ASSERT_NE(field, nullptr) << "no box editor";
        SetWindowText(field, "new text");
    });
    s.Click({40, -30, 0});
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(box->LongText().has_value());
    EXPECT_EQ(*box->LongText(), "new text");
    EXPECT_EQ(box->Text(), "new text");
    EXPECT_EQ(UndoCount(), undoBefore + 1);
    undo_GetCurrent()->PerformUndo(0);
    EXPECT_EQ(*box->LongText(), "old");
    EXPECT_EQ(box->Text(), "old");
}

// A click of the Select tool on a text's letters, away from its origin,
// selects the text (its outlines are tested against the click's box), which
// then shows its handle.
TEST_F(TextTools, AClickOnATextsLettersSelectsItAndShowsItsHandle) {
    auto* text = new TextClass(Pt3D(-30, 0, 0));
    text->SetText("WWWWWW");
    text->SetHeight(5.0);
    text->SetSystemFontDrawn(false);
    ASSERT_TRUE(ModelList->Append(text));
    text->Update();
    ASSERT_TRUE(text->HasGlyphs());
    ASSERT_GT(text->GetTextWidth(), 10.0);
    // A point on the third letter's outline, far from the origin.
    Pt3D onLetter;
    double best = 1e9;
    for (const TextClass::WalkedContour& c : text->Walked())
        for (const Pt3D& p : c.points)
            if (std::fabs(p.x - (-30 + 0.4 * text->GetTextWidth())) < best) {
                best = std::fabs(p.x - (-30 + 0.4 * text->GetTextWidth()));
                onLetter = p;
            }
    ASSERT_GT(Pt3D_Distance(onLetter, text->RefPts(0)), 5.0);
    QImage shown;
    DrawingSession s = Session();
    s.Palette(TOOL_MAIN, 0).Click(onLetter).Move({onLetter.x, onLetter.y + 20, 0}).Do([&] {
        shown = qwin_ShownImage(win_TableWindow(globals->CurDrawWindow));
    });
    ASSERT_TRUE(Run(s));
    EXPECT_NE(text->Flags().IsSelected(), 0) << "the click on the letters did not select the text";
    // The selected text shows its handle: a solid square on its origin.
    int16_t x = 0, y = 0;
    PixelOf(text->RefPts(0), &x, &y);
    ASSERT_FALSE(shown.isNull());
    int dark = 0;
    for (int j = y - 2; j <= y + 2; ++j)
        for (int i = x - 2; i <= x + 2; ++i)
            dark +=
                i >= 0 && j >= 0 && i < shown.width() && j < shown.height() && qGray(shown.pixel(i, j)) < 100;
    EXPECT_EQ(dark, 25) << "no handle on the selected text's origin";
}

// The Horizontal tool's click on a text opens that text where it stands
// instead of starting a new one: the keys add to its end and Backspace takes
// its last letter; Return keeps the change as one "Change Text" step, which
// Undo takes back; Escape leaves the text as it was and records nothing.
TEST_F(TextTools, TheTextToolsClickOnATextEditsIt) {
    struct Case {
        const char* name;
        const char* keys;
        bool keep;
        const char* result;
    };
    const Case cases[] = {{"Return keeps", "C\bDE", true, "ABDE"}, {"Escape leaves", "XY", false, "AB"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* text = new TextClass(Pt3D(-30, 0, 0));
        text->SetText("AB");
        text->SetHeight(5.0);
        ASSERT_TRUE(ModelList->Append(text));
        text->Update();
        const int undoBefore = UndoCount();
        // A point inside its box, right of its origin.
        Pt3D box[5];
        text->Layout(0, text->RefPts(0), box);
        const Pt3D inside = (box[0] + box[2]) * 0.5;
        DrawingSession s = Session();
        s.Palette(TEXT_PALETTE_ID, TEXT_ITEM_HORIZONTAL).Click(inside);
        for (const char* k = c.keys; *k != '\0'; ++k)
            s.Key(*k == '\b' ? static_cast<char>(TEXT_KEY_BACKSPACE) : *k);
        if (c.keep)
            s.Enter();
        s.Escape().Escape();
        ASSERT_TRUE(Run(s));
        ASSERT_EQ(LiveTexts().size(), 1u) << "the click made a new text";
        EXPECT_EQ(text->Text(), c.result);
        EXPECT_TRUE(text->IsVisible()) << "the text stayed hidden after its editing";
        if (c.keep) {
            ASSERT_EQ(UndoCount(), undoBefore + 1);
            EXPECT_EQ(UndoNames().back(), "Change Text");
            undo_GetCurrent()->PerformUndo(0);
            EXPECT_EQ(text->Text(), "AB");
        } else {
            EXPECT_EQ(UndoCount(), undoBefore);
        }
        text->Flags().SetDeleteState(ENT_DELETED);
    }
}

// Under the X server: while "AB" is typed its echo stands at the click in
// the drawing window with the caret right of it, the echo follows a zoom
// about another point, and after the entry no caret is left.
TEST_F(TextTools, TheEchoAndCaretShowWhileTypingAndFollowAZoom) {
    // A default height chosen large enough to read in this wide view.
    ASSERT_TRUE(globals->SetDefaultTextHeight(5.0, 1.0));
    const Pt3D at(-30, 0, 0);
    int16_t x = 0, y = 0;
    PixelOf(at, &x, &y);
    // What the window shows: its picture with the echo's overlay over it.
    const auto picture = [] { return qwin_ShownImage(win_TableWindow(globals->CurDrawWindow)); };
    const auto inkIn = [](const QImage& image, int left, int top, int right, int bottom) {
        const QRgb background = image.pixel(std::max(0, left - 40), std::max(0, top - 40));
        int ink = 0;
        for (int j = std::max(0, top); j <= bottom && j < image.height(); ++j)
            for (int i = std::max(0, left); i <= right && i < image.width(); ++i)
                ink += image.pixel(i, j) != background ? 1 : 0;
        return ink;
    };
    int pixels = 0, width = 0;
    QImage typing, zoomed, after;
    Pt3D zoomAnchor;
    DrawingSession s = Session();
    s.Palette(TEXT_PALETTE_ID, TEXT_ITEM_HORIZONTAL).Click(at);
    s = Typed(s, "AB");
    s.Move({0, 30, 0}).Do([&] {
        pixels = globals->DefaultTextFont.GetPixelSize();
        int16_t h = 0;
        width = win2d_TextWidth("AB", &h);
        typing = picture();
        // The view zoomed to twice its scale about the origin and drawn again.
        gCurView->SetViewWindow(-25, -25, -100, 25, 25, 100);
        win_RedrawAllWindows(1);
    });
    int zoomedPixels = 0, zoomedWidth = 0;
    s.Move({0, 31, 0}).Do([&] {
        zoomed = picture();
        PixelOf(at, &x, &y);
        zoomedPixels = globals->DefaultTextFont.GetPixelSize();
        int16_t h = 0;
        zoomedWidth = win2d_TextWidth("AB", &h);
    });
    s.Escape().Escape().Move({0, 32, 0}).Do([&] { after = picture(); });
    int16_t x0 = 0, y0 = 0;
    PixelOf(at, &x0, &y0);
    ASSERT_TRUE(Run(s));
    ASSERT_FALSE(typing.isNull());
    EXPECT_GT(pixels, 4);
    EXPECT_GT(width, 4);
    EXPECT_GT(inkIn(typing, x0, y0 - pixels, x0 + width, y0), 10) << "no echo at the click";
    EXPECT_GT(inkIn(typing, x0 + width + 1, y0 - pixels / 2, x0 + width + 1, y0 - 2), 2) << "no caret";
    EXPECT_NE(text_LastEntryCounts().echoes, 0);
    // After the zoom the anchor moved; the echo stands there now.
    EXPECT_NE(x, x0);
    EXPECT_GT(inkIn(zoomed, x, y - pixels, x + 2 * width, y), 10) << "the echo did not follow the zoom";
    // The caret's column: a line while typing, gone after the entry.
    const int column = x + zoomedWidth + 1;
    const int caretInk = inkIn(zoomed, column, y - zoomedPixels + 2, column, y - 2);
    EXPECT_GT(caretInk, zoomedPixels / 2) << "no caret after the zoom";
    EXPECT_LT(inkIn(after, column, y - zoomedPixels + 2, column, y - 2), caretInk / 3) << "a caret is left";
}

// A double click of the Select tool on a text edits it where it stands; once
// Return has kept the change, the status line keeps the Select tool's prompt
// again, not the editing's.
TEST_F(TextTools, AfterEditingATextTheSelectToolsPromptShowsAgain) {
    auto* text = new TextClass(Pt3D(-30, 0, 0));
    text->SetText("AB");
    text->SetHeight(5.0);
    ASSERT_TRUE(ModelList->Append(text));
    text->Update();
    Pt3D box[5];
    text->Layout(0, text->RefPts(0), box);
    const Pt3D inside = (box[0] + box[2]) * 0.5;
    StatusSpy spy;
    DrawingSession s = Session();
    s.Palette(TOOL_MAIN, 0).Move({20, 20, 0}).Do([&] { status_SetPort(&spy); });
    s.Click(inside).Click(inside).Key('C').Enter().Move({25, 25, 0}).Do([&] { status_SetPort(nullptr); });
    ASSERT_TRUE(Run(s));
    status_SetPort(nullptr);
    EXPECT_EQ(text->Text(), "ABC");
    std::string kept;
    for (const auto& [kind, line] : spy.shown)
        if (kind == 1)
            kept = line;
    EXPECT_EQ(kept, IString_Text(SELECT_TEXT_PROMPT));
}

}  // namespace
}  // namespace torvex::test
