// The Symbol Manager's preview as the drawing window shows it (under Xvfb):
// a definition of two lines, an L 2 wide and 1 high with its base point at
// its lower left corner, drawn into a rectangle of the window: the grown
// border cleared and outlined, the rectangle framed in grey, and the L seen
// from the top, centred and fitted with a fifth of its size to spare on each
// side. Without a current definition only the frames draw; the window keeps
// its view.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_system.h"
#include "modeling/display/window/window_table.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/symbols/symtool.h"
#include "platform/win/winpaint.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

constexpr int kLeft = 40, kTop = 40, kRight = 240, kBottom = 160;

QImage Shown() {
    const QImage* image = qwin_WindowImage(win_TableWindow(globals->CurDrawWindow));
    return image != nullptr ? image->copy() : QImage();
}

bool Dark(QRgb p) {
    return qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100;
}

class SymbolPreview : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        // Two lines made the definition's members by New definition and its end.
        for (const auto& [a, b] : {std::pair<Pt3D, Pt3D>{{0, 0, 0}, {2, 0, 0}}, {{2, 0, 0}, {2, 1, 0}}}) {
            auto* line = new LineClass(&a, &b);
            line->Flags().layer = CurrentLayerTable->GetCurrentIndex();
            ASSERT_TRUE(ModelList->Append(line));
            line->Update();
            selection_Port().Select(line, false, 1, true);
        }
        symbol_Tool(SYMBOL_SUBTOOL_NEW);
        ASSERT_TRUE(symbol_EditingOn());
        symbol_EndEdit();
        gLeaveTool = 0;
        symbol_SetCurrentIndex(0);
    }
    // The preview drawn into the drawing window, and what the window shows then.
    QImage Preview(bool framed) {
        QImage shown;
        DrawingSession s = Session();
        s.Wait(200).Do([&] {
            win_System().SetPortWindow(globals->CurDrawWindow, 0);
            symbol_DrawPreview(kLeft, kTop, kRight, kBottom, framed);
            shown = Shown();
        });
        EXPECT_TRUE(Run(s));
        return shown;
    }
};

TEST_F(SymbolPreview, TheDefinitionIsDrawnFittedAndCentredInTheRectangle) {
    ViewClass* view = gCurView;
    const ViewData before = view->Data();
    const QImage shown = Preview(false);
    ASSERT_FALSE(shown.isNull());
    const int midY = (kTop + kBottom) / 2;
    // The frames: the grown rectangle outlined in black, the rectangle in grey,
    // the border between them cleared to the background colour.
    const QRgb background = shown.pixel(kLeft - 5, midY);
    EXPECT_FALSE(Dark(background));
    EXPECT_EQ(shown.pixel(kRight + 5, kTop - 5), background);
    EXPECT_EQ(shown.pixel(kLeft - 10, midY) & 0xffffff, 0u);
    EXPECT_EQ(shown.pixel(kLeft, midY) & 0xffffff, qRgb(128, 128, 128) & 0xffffff);

    // The L 2 x 1 in 200 x 120 pixels: 1.4 times its size fills the width,
    // about 71.4 pixels a unit, centred on (140, 100): the bottom line runs
    // along row 136 from column 69 to 211, the right one up column 211 from
    // row 64.
    const double unit = 200.0 / 2.8;
    const int bottomRow = static_cast<int>(std::lround(100 + 0.5 * unit));
    const int rightColumn = static_cast<int>(std::lround(140 + unit));
    const auto inkNear = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Dark(shown.pixel(x + dx, y + dy)))
                    return true;
        return false;
    };
    for (int x : {90, 140, 190})
        EXPECT_TRUE(inkNear(x, bottomRow)) << "no bottom line at column " << x;
    for (int y : {75, 100, 125})
        EXPECT_TRUE(inkNear(rightColumn, y)) << "no right line at row " << y;
    // Inside the L, past its ends and outside its box nothing is drawn.
    int stray = 0;
    for (int y = kTop + 2; y < kBottom - 1; ++y)
        for (int x = kLeft + 2; x < kRight - 1; ++x) {
            const bool onBottom = std::abs(y - bottomRow) <= 1 && x >= 66 && x <= rightColumn + 1;
            const bool onRight = std::abs(x - rightColumn) <= 1 && y >= 62 && y <= bottomRow + 1;
            // The base mark at the lower left corner.
            const bool onMark = std::abs(x - 69) <= 10 && std::abs(y - bottomRow) <= 10;
            if (!onBottom && !onRight && !onMark && shown.pixel(x, y) != background)
                ++stray;
        }
    EXPECT_EQ(stray, 0) << "pixels drawn off the definition's lines";
    // The window keeps its view.
    EXPECT_EQ(gCurView, view);
    EXPECT_EQ(gCurView->Data().viewMin.x, before.viewMin.x);
    EXPECT_EQ(gCurView->Data().viewMax.y, before.viewMax.y);
    EXPECT_EQ(gCurView->Data().sMaxX, before.sMaxX);
}

TEST_F(SymbolPreview, FramedLeavesTheOutlineOutAndWithoutADefinitionOnlyTheFramesDraw) {
    const QImage framed = Preview(true);
    ASSERT_FALSE(framed.isNull());
    const QRgb background = framed.pixel(kLeft - 5, (kTop + kBottom) / 2);
    EXPECT_EQ(framed.pixel(kLeft - 10, (kTop + kBottom) / 2), background);
    EXPECT_EQ(framed.pixel(kLeft, (kTop + kBottom) / 2) & 0xffffff, qRgb(128, 128, 128) & 0xffffff);

    symbol_SetCurrentIndex(5);
    const QImage empty = Preview(false);
    ASSERT_FALSE(empty.isNull());
    int drawn = 0;
    for (int y = kTop + 2; y < kBottom - 1; ++y)
        for (int x = kLeft + 2; x < kRight - 1; ++x)
            drawn += empty.pixel(x, y) != background ? 1 : 0;
    EXPECT_EQ(drawn, 0) << "something drawn without a current definition";
    EXPECT_EQ(empty.pixel(kLeft, (kTop + kBottom) / 2) & 0xffffff, qRgb(128, 128, 128) & 0xffffff);
}

}  // namespace
}  // namespace torvex::test
