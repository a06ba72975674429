// Constraint symbols as the drawing window shows them (OpenGL under Xvfb):
// a level line drawn in sketch mode gets its horizontal constraint, whose H
// stands above its anchor; zoomed in four times about the anchor, the next
// redraw rebuilds the symbol so that it covers the same pixels on screen,
// while the line itself grows fourfold.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_table.h"
#include "modeling/shell/app_menu.h"
#include "modeling/sketch/sketch_mode.h"
#include "modeling/tools/constraints/contool_palette.h"
#include "modeling/tools/draw/line_palette.h"
#include "platform/win/winpaint.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

// The box of the pixels that differ from the background in a window of the
// picture: above the anchor, clear of the line through it.
struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < left; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

Box InkAbove(const QImage* image, int x, int y) {
    Box box;
    if (image == nullptr)
        return box;
    const QRgb background = image->pixel(std::max(0, x - 60), std::max(0, y - 60));
    for (int py = y - 40; py <= y - 2; ++py)
        for (int px = x - 30; px <= x + 30; ++px) {
            if (!image->valid(px, py) || image->pixel(px, py) == background)
                continue;
            box.left = std::min(box.left, px);
            box.right = std::max(box.right, px);
            box.top = std::min(box.top, py);
            box.bottom = std::max(box.bottom, py);
        }
    return box;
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

    Box before, after;
    int16_t ax = 0, ay = 0;
    DrawingSession look = Session();
    look.Menu(MENU_VIEW, 1).Wait(300).Do([&] {
        gCurView->WorldToScreen(anchor.x, anchor.y, anchor.z, &ax, &ay);
        before = InkAbove(qwin_WindowImage(win_TableWindow(globals->CurDrawWindow)), ax, ay);
        // Four times closer about the window's centre, where the line's middle is.
        const ViewData& v = gCurView->Data();
        const double cx = (v.viewMax.x + v.viewMin.x) / 2.0, cy = (v.viewMax.y + v.viewMin.y) / 2.0;
        const double halfX = (v.viewMax.x - v.viewMin.x) / 8.0, halfY = (v.viewMax.y - v.viewMin.y) / 8.0;
        gCurView->SetViewWindow(cx - halfX, cy - halfY, v.viewMin.z, cx + halfX, cy + halfY, v.viewMax.z);
    });
    look.Menu(MENU_VIEW, 1).Wait(300).Do([&] {
        gCurView->WorldToScreen(anchor.x, anchor.y, anchor.z, &ax, &ay);
        after = InkAbove(qwin_WindowImage(win_TableWindow(globals->CurDrawWindow)), ax, ay);
    });
    ASSERT_TRUE(Run(look));
    ASSERT_FALSE(before.Empty()) << "no symbol above the anchor";
    ASSERT_FALSE(after.Empty()) << "no symbol above the anchor after the zoom";
    EXPECT_GE(before.Width(), 4);
    EXPECT_NEAR(after.Width(), before.Width(), 1);
    EXPECT_NEAR(after.Height(), before.Height(), 1);
}

}  // namespace
}  // namespace torvex::test
