// Constraint symbols as the drawing window shows them (OpenGL under Xvfb):
// a level line drawn in sketch mode gets its horizontal constraint, whose H
// stands above its anchor; zoomed in four times, the next redraw rebuilds the
// symbol so that it covers as many pixels on screen as before.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_table.h"
#include "modeling/shell/app_menu.h"
#include "modeling/sketch/sketch_mode.h"
#include "modeling/sketch/sketch_state.h"
#include "modeling/tools/constraints/contool_palette.h"
#include "modeling/tools/draw/line_palette.h"
#include "platform/win/winpaint.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

// The box of the pixels where two pictures differ near a point.
struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < left; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

Box Differing(const QImage& a, const QImage& b, int x, int y) {
    Box box;
    for (int py = y - 40; py <= y + 40; ++py)
        for (int px = x - 40; px <= x + 40; ++px) {
            if (!a.valid(px, py) || !b.valid(px, py) || a.pixel(px, py) == b.pixel(px, py))
                continue;
            box.left = std::min(box.left, px);
            box.right = std::max(box.right, px);
            box.top = std::min(box.top, py);
            box.bottom = std::max(box.bottom, py);
        }
    return box;
}

QImage Shown() {
    const QImage* image = qwin_WindowImage(win_TableWindow(globals->CurDrawWindow));
    return image != nullptr ? image->copy() : QImage();
}

class ConstraintSymbolPictures : public DrawingSessionTest {};

TEST_F(ConstraintSymbolPictures, AfterAFourfoldZoomTheRedrawnSymbolKeepsItsPixelSize) {
    DrawingSession start = Session();
    start.Palette(CONTOOL_PALETTE_ID, CONTOOL_SKETCH_MODE).Wait(200).Move({40, 30, 0}).Click({40, 30, 0});
    start.Wait(200);
    ASSERT_TRUE(Run(start));
    ASSERT_EQ(sketch_ModeOn(), 1);
    DrawingSession draw = Session();
    draw.Palette(LINE_PALETTE_ID, LINE_ITEM_SINGLE).Click({-8, 0, 0}).Click({8, 0, 0}).Wait(300).Escape();
    ASSERT_TRUE(Run(draw));
    DCMClass* horizontal = nullptr;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (DCMClass* c = dcm_Of(e->GetEntity()); c != nullptr && c->Kind() == dcmkind::horizontal)
            horizontal = c;
    ASSERT_NE(horizontal, nullptr) << "the level line got no horizontal constraint";
    ASSERT_TRUE(horizontal->HasPoints());
    const Pt3D anchor = *horizontal->AccessPts(0);

    // The symbol's pixels: the picture with the constraint against the
    // picture with it hidden, before and after the zoom.
    Box before, after;
    QImage with;
    int16_t ax = 0, ay = 0;
    DrawingSession look = Session();
    const auto shown = [&] {
        gCurView->WorldToScreen(anchor.x, anchor.y, anchor.z, &ax, &ay);
        with = Shown();
        horizontal->Flags().hiddenState = 1;
    };
    const auto hidden = [&](Box* box) {
        *box = Differing(with, Shown(), ax, ay);
        horizontal->Flags().hiddenState = 0;
    };
    look.Menu(MENU_VIEW, 1).Wait(300).Do(shown).Menu(MENU_VIEW, 1).Wait(300).Do([&] {
        hidden(&before);
        // Four times closer about the window's centre, where the line's middle is.
        const ViewData& v = gCurView->Data();
        const double cx = (v.viewMax.x + v.viewMin.x) / 2.0, cy = (v.viewMax.y + v.viewMin.y) / 2.0;
        const double halfX = (v.viewMax.x - v.viewMin.x) / 8.0, halfY = (v.viewMax.y - v.viewMin.y) / 8.0;
        gCurView->SetViewWindow(cx - halfX, cy - halfY, v.viewMin.z, cx + halfX, cy + halfY, v.viewMax.z);
    });
    look.Menu(MENU_VIEW, 1).Wait(300).Do(shown).Menu(MENU_VIEW, 1).Wait(300).Do([&] { hidden(&after); });
    ASSERT_TRUE(Run(look));
    ASSERT_FALSE(before.Empty()) << "no symbol by the anchor";
    ASSERT_FALSE(after.Empty()) << "no symbol by the anchor after the zoom";
    // The H stands above the anchor.
    EXPECT_LT(before.bottom, ay + 1);
    EXPECT_GE(before.Width(), 4);
    EXPECT_NEAR(after.Width(), before.Width(), 1);
    EXPECT_NEAR(after.Height(), before.Height(), 1);
}

}  // namespace
}  // namespace torvex::test
