// What the user reads in the program as the start-up leaves it (under
// xvfb-run): the memory readout of the status area keeps its face and figures
// when a solid is faceted inside an OpenGL redraw, and the Edit menu's Undo
// and Redo rows name the command a tool made, as "Undo Circle".
#include <gtest/gtest.h>

#include <QImage>

#include <string>

#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/display/window/window_status.h"
#include "modeling/display/window/window_table.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/tools/draw/circle_palette.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winpaint.h"
#include "tests/main/program_session_fixture.h"

namespace torvex::test {
namespace {

class ProgramWords : public ProgramSessionFixture {
  protected:
    void SetUp() override {
        ProgramSessionFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Fixed figures, so that two readouts draw the same pixels.
        win_SetMemorySource([](uint64_t* physical, uint64_t* all) {
            *physical = 300ull << 20;
            *all = 1000ull << 20;
            return true;
        });
    }
    void TearDown() override {
        win_SetMemorySource(nullptr);
        ProgramSessionFixture::TearDown();
    }

    // The memory readout's box as the edit-bar window shows it.
    static QImage Readout() {
        const QImage* image = qwin_WindowImage(win_TableWindow(gEditBarWindow));
        if (image == nullptr)
            return {};
        const WinStatusRect& r = win_StatusArea().memory;
        return image->copy(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    // A press and release on a palette's item, as a user clicks it.
    bool PressItem(int16_t paletteId, int16_t item, int32_t at) {
        PopUpClass* palette = nullptr;
        if (!popup_FindById(paletteId, &palette))
            return false;
        popup_ManageWindows(paletteId, -1, -1, POPUP_OP_SHOW);
        int x = 0, y = 0;
        if (!ItemPoint(palette, item, &x, &y))
            return false;
        JournalBuilder press(palette->GetWindowId());
        press.At(at).Press(x, y).Release(x, y).Empty();
        return Play(press);
    }
    // The text of a row of the menu bar's menus.
    static std::string RowText(int16_t menu, int16_t item) {
        kelMenuItem* row = gMainMenuBar->GetMenu()->FindItem(kel_CommandId(menu, item));
        return row != nullptr ? row->GetText() : std::string();
    }
    static int DarkPixels(const QImage& picture) {
        int dark = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                dark += qGray(picture.pixel(x, y)) < 40 ? 1 : 0;
        return dark;
    }
};

// A solid faceted while the drawing window redraws shows the memory figures
// from inside the OpenGL pass; the box keeps the face and the figures it has
// outside a pass, instead of turning black.
TEST_F(ProgramWords, TheMemoryReadoutKeepsItsFaceWhenASolidIsFacetedInARedraw) {
    // The View Tools palette's Shaded item: solids are faceted when they are drawn.
    ASSERT_TRUE(PressItem(VIEWTOOL_TOOL_ID, VIEWTOOL_SHADED, 1000));
    win_DrawStatusArea();
    const QImage plain = Readout();
    ASSERT_FALSE(plain.isNull());
    ASSERT_LT(DarkPixels(plain), plain.width() * plain.height() / 3)
        << "the figures are dark on a light face";

    auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
    block->Flags().shown = 1;
    ASSERT_TRUE(ModelList->Append(block));
    win_RedrawAllWindows(1);
    EXPECT_FALSE(block->FacetsStale()) << "the redraw faceted the block";
    const QImage afterRedraw = Readout();
    EXPECT_EQ(afterRedraw, plain) << DarkPixels(afterRedraw) << " dark pixels of "
                                  << afterRedraw.width() * afterRedraw.height();
}

// A circle drawn with the Circle flyout's centre tool: the Edit menu's Undo
// row reads "Undo Circle", and after Undo the Redo row "Redo Circle", with no
// number after the name.
TEST_F(ProgramWords, TheUndoAndRedoRowsNameTheCommandAToolMade) {
    ASSERT_TRUE(PressItem(CIRCLE_PALETTE_ID, CIRCLE_ITEM_CENTER, 1000));
    JournalBuilder draw(window_);
    draw.At(2000).Click(200, 150).Wait(300).Click(260, 150).Wait(300).Escape().Empty();
    ASSERT_TRUE(Play(draw));
    EXPECT_EQ(RowText(130, 1), "Undo Circle\tCtrl+Z");
    JournalBuilder undo(window_);
    undo.At(4000).MenuCommand(130, 1).Empty();
    ASSERT_TRUE(Play(undo));
    EXPECT_EQ(RowText(130, 2), "Redo Circle\tCtrl+Y");
    EXPECT_EQ(RowText(130, 1), "Can't Undo\tCtrl+Z");
}

}  // namespace
}  // namespace torvex::test
