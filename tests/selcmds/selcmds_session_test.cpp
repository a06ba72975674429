// The commands on the selection in the running program, chosen from its own
// menus through the real getter (under xvfb-run):
//   - Order > Bring to Front: the crossing pixel of two wide lines takes the
//     front line's colour; Edit > Undo gives the old order (and picture)
//     back; the order is saved and read back;
//   - Edit > Reverse: the line's points reversed in the saved document, one
//     command;
//   - Edit > Show Defining Points switches the selected line and the check
//     mark of the Edit menu's row;
//   - the "Select:" palette's eye dropper copies a source line's pen onto a
//     clicked line as one command, and a source text's font onto a clicked
//     text (Undo gives the old font back).
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/display/window/window_table.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/select/select_palette.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_fonts.h"
#include "platform/win/winpaint.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

const Color8 kRed(255, 0, 0), kBlue(0, 0, 255);

class SelCmdsSession : public DrawingSessionTest {
  protected:
    LineClass* AddLine(const Pt3D& a, const Pt3D& b, const Color8& colour) {
        auto* line = new LineClass(&a, &b);
        line->Pen().SetColor(colour);
        line->Pen().SetWeight(4.0f);
        EXPECT_TRUE(ModelList->Append(line));
        return line;
    }
    static QRgb Shown(const Pt3D& at) {
        const QImage* image = qwin_WindowImage(win_TableWindow(globals->CurDrawWindow));
        int x = 0, y = 0;
        DrawingSession::Pixel(at, &x, &y);
        return image != nullptr && image->valid(x, y) ? image->pixel(x, y) : 0;
    }
    static bool IsRed(QRgb c) { return qRed(c) > 200 && qBlue(c) < 60; }
    static bool IsBlue(QRgb c) { return qBlue(c) > 200 && qRed(c) < 60; }
    static bool Checked(int16_t menu, int16_t item) {
        kelMenuItem* row = gMainMenuBar->GetMenu()->FindItem(kel_CommandId(menu, item));
        return row != nullptr && row->IsChecked();
    }
};

TEST_F(SelCmdsSession, BringToFrontDrawsTheLineOverTheOtherAndUndoGivesTheOrderBack) {
    LineClass* red = AddLine({-20, 0, 0}, {20, 0, 0}, kRed);
    LineClass* blue = AddLine({0, -20, 0}, {0, 20, 0}, kBlue);
    gSelect->Select(red, false, 1, true);
    QRgb before = 0, front = 0, undone = 0;
    DrawingSession s = Session();
    s.Menu(MENU_VIEW, 1)  // View > Redraw shows the two lines as they were added
        .Wait(300)
        .Do([&] {
            before = Shown({0, 0, 0});
        })
        .Menu(MENU_183, 1)
        .Wait(300)
        .Do([&] {
            front = Shown({0, 0, 0});
        })
        .Undo()
        .Wait(300)
        .Do([&] {
            undone = Shown({0, 0, 0});
            EXPECT_EQ(ModelList->Order(), (std::vector<EntData*>{red, blue}));
        })
        .Redo()
        .SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_TRUE(IsBlue(before)) << std::hex << before;
    EXPECT_TRUE(IsRed(front)) << std::hex << front;
    EXPECT_TRUE(IsBlue(undone)) << std::hex << undone;
    EXPECT_EQ(UndoNames(), std::vector<std::string>{app_Text(1850)});
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].colour, kBlue);
    EXPECT_EQ(rows[1].colour, kRed) << "the saved order puts the red line in front";
}

TEST_F(SelCmdsSession, ReverseAndDefiningPointsFromTheEditMenu) {
    LineClass* line = AddLine({-20, 5, 0}, {20, 5, 0}, kRed);
    gSelect->Select(line, false, 1, true);
    DrawingSession s = Session();
    s.Wait(200)
        .Menu(MENU_EDIT, 13)
        .Wait(200)
        .Menu(MENU_EDIT, 19)
        .Wait(200)
        .Do([&] {
            EXPECT_NE(line->Flags().displayOptions & 0x01, 0);
            EXPECT_TRUE(Checked(MENU_EDIT, 19));
        })
        .SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{app_Text(900), app_Text(3237)}));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].points.size(), 2u);
    EXPECT_EQ(rows[0].points[0], Pt3D(20, 5, 0));
    EXPECT_EQ(rows[0].points[1], Pt3D(-20, 5, 0));
}

// The "Select:" palette's eye dropper: a click on the source, one on a
// destination (one command), a click on nothing ends the picks.
TEST_F(SelCmdsSession, TheEyeDropperOfTheSelectPaletteCopiesTheSourcesPen) {
    LineClass* source = AddLine({-20, 10, 0}, {20, 10, 0}, kRed);
    source->Pen().SetPattern(3);
    LineClass* destination = AddLine({-20, -10, 0}, {20, -10, 0}, kBlue);
    DrawingSession s = Session();
    s.Palette(SELECT_PALETTE_ID, SELECT_ITEM_EYEDROP)
        .Move({-5, 10, 0})
        .Wait(300)
        .Click({-5, 10, 0})
        .Wait(500)
        .Click({5, -10, 0})
        .Wait(500)
        .Click({30, 30, 0})
        .Wait(300)
        .Escape()
        .SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(destination->Pen().GetColor(), kRed);
    EXPECT_EQ(destination->Pen().GetPattern(), 3);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{app_Text(3102)});
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].colour, kRed);
}

TEST_F(SelCmdsSession, TheEyeDropperCopiesATextsFontInOneCommand) {
    const auto addText = [](const Pt3D& at, int16_t font, double height) {
        auto* text = new TextClass(at);
        text->SetText("Copy");
        text->Font().SetFontId(font);
        text->SetHeight(height);
        text->SetSubType(TEXT_AT_ANGLE);
        text->Update();
        EXPECT_TRUE(ModelList->Append(text));
        return text;
    };
    TextClass* source = addText({-20, 10, 0}, TEXT_STROKE_FONT, 3.0);
    const int16_t sans = font_IndexByName("Liberation Sans");
    TextClass* destination = addText({-20, -10, 0}, sans, 2.0);
    DrawingSession s = Session();
    s.Palette(SELECT_PALETTE_ID, SELECT_ITEM_EYEDROP)
        .Move({-20, 10, 0})
        .Wait(300)
        .Click(source->RefPts(0))
        .Wait(500)
        .Click(destination->RefPts(0))
        .Wait(500)
        .Click({30, 30, 0})
        .Wait(300)
        .Escape();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(destination->Font().GetFontId(), TEXT_STROKE_FONT);
    EXPECT_FLOAT_EQ(destination->Font().GetHeight(), 3.0f);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{app_Text(3102)});
    undo_Undo(0);
    EXPECT_EQ(destination->Font().GetFontId(), sans);
    EXPECT_FLOAT_EQ(destination->Font().GetHeight(), 2.0f);
}

}  // namespace
}  // namespace torvex::test
