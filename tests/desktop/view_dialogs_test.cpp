// The view dialogs reached from the program's menus and panels. View > New
// View... opens View Properties for a new named view: a name is typed, the
// camera is given by angles (azimuth 30, elevation 20) and OK taken; the
// View menu's named-view lists come alive and the drawing shows the model
// from the new side. The trackball panel, switched to its full face, opens
// View Rotation Options from its options corner; a step of 15 degrees typed
// there is what one arrow of the pad then turns the view by: the drawing
// changes, and two opposite steps bring it back. A rounded block shown
// shaded and selected, Information > Display Modes > Zebra Stripes opens the
// stripe settings beside the drawing window; a count of 10 typed there
// redraws the stripes a second later.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

constexpr size_t kViewMenu = 3;
// View > New View... and the named-view list below it, separators left out.
constexpr size_t kNewViewRow = 13;
constexpr size_t kNamedViewsRow = 14;
// The trackball panel's corners (content pixels): the options button at the
// top left, the face toggle at the top right.
constexpr int kOptionsX = 7, kOptionsY = 7;
constexpr int kFaceX = 92, kFaceY = 7;
// Edit > Select All, and Information > Display Modes > Zebra Stripes.
constexpr size_t kEditMenu = 1, kSelectAllRow = 6;
constexpr size_t kInformationMenu = 8, kDisplayModesRow = 14, kZebraRow = 4;

class ViewDialogs : public DesktopTest {
  protected:
    Rect Drawing() {
        const WindowInfo frame = Frame();
        return Rect{frame.rect.x + 60, frame.rect.y + 100, frame.rect.w - 120, frame.rect.h - 180};
    }
    // A dialog window opened by the action; an empty one when none opened.
    WindowInfo DialogOf(const std::function<void()>& action) {
        const std::set<xcb_window_t> before = WindowIds();
        action();
        WindowInfo box;
        if (!WaitForDialog(before, &box))
            return {};
        desktop_->Settle(800);
        return box;
    }
};

TEST_F(ViewDialogs, NewViewByAnglesIsListedAndShown) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const QImage start = Still();

    WindowInfo menu = OpenMenu(kViewMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the View menu did not open";
    std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GT(rows.size(), kNamedViewsRow);
    EXPECT_FALSE(rows[kNamedViewsRow].enabled) << "a named-view list is alive before any view is named";
    const WindowInfo dialog =
        DialogOf([&] { desktop_->Click(rows[kNewViewRow].rect.x + 40, rows[kNewViewRow].rect.CentreY()); });
    ASSERT_NE(dialog.id, XCB_WINDOW_NONE) << "New View opened no dialog";
    EXPECT_EQ(dialog.name, "New View");
    KeepPicture(desktop_->Capture(), "view-dialogs-opened.png");
    // The camera mode first (by angles: no field group then waits for picks
    // in the drawing), then the name and the two angles, each clicked and typed.
    const auto at = [&](int du, int dv) {
        desktop_->Click(dialog.rect.x + du * 7 / 4, dialog.rect.y + dv * 13 / 8);
        desktop_->Settle(400);
    };
    at(100, 70);
    desktop_->Key("Down");
    desktop_->Key("Return");
    desktop_->Settle(600);
    for (const auto& [du, dv, text] :
         {std::tuple{160, 27, "Tilted"}, std::tuple{76, 101, "30"}, std::tuple{76, 125, "20"}}) {
        at(du, dv);
        desktop_->Key("ctrl+a");
        desktop_->Type(text);
    }
    desktop_->Settle(500);
    KeepPicture(desktop_->Capture(dialog.rect), "view-dialogs-new-view.png");
    desktop_->Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(dialog.name, false, nullptr); }, 5000))
        << "OK did not end View Properties";
    desktop_->Settle(1500);
    const QImage shown = Still();
    KeepPicture(shown, "view-dialogs-tilted.png");
    EXPECT_GT(DifferingPixels(start, shown, Drawing()), 500) << "the drawing does not show the new view";

    menu = OpenMenu(kViewMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE);
    rows = RowsOf(menu);
    ASSERT_GT(rows.size(), kNamedViewsRow);
    EXPECT_TRUE(rows[kNamedViewsRow].enabled) << "the View menu lists no named view";
    CloseMenus();
    EXPECT_TRUE(program_->Running()) << "the program ended";
}

// Keys typed into View Properties as soon as it opens, before any field is
// clicked, are the dialog's: "fdsa" (the drawing window's keys for the
// isometric, top, front and right views) typed there and the dialog
// cancelled leave the drawing as it was.
TEST_F(ViewDialogs, KeysTypedIntoViewPropertiesBeforeAnyClickStayInTheDialog) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    ASSERT_NO_FATAL_FAILURE(DrawBlock(frame.rect.CentreX() - 80, frame.rect.CentreY() + 40));
    Park();
    desktop_->Settle(1000);
    const QImage before = Still();
    const WindowInfo menu = OpenMenu(kViewMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the View menu did not open";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GT(rows.size(), kNewViewRow);
    const WindowInfo dialog =
        DialogOf([&] { desktop_->Click(rows[kNewViewRow].rect.x + 40, rows[kNewViewRow].rect.CentreY()); });
    ASSERT_NE(dialog.id, XCB_WINDOW_NONE) << "New View opened no dialog";
    desktop_->Type("fdsa");
    desktop_->Settle(800);
    KeepPicture(desktop_->Capture(dialog.rect), "view-dialogs-typed-at-once.png");
    desktop_->Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(dialog.name, false, nullptr); }, 5000))
        << "Escape did not end View Properties";
    Park();
    desktop_->Settle(1500);
    const QImage after = Still();
    KeepPicture(after, "view-dialogs-typed-at-once-after.png");
    EXPECT_LT(DifferingPixels(before, after, Drawing()), 50) << "the typed keys changed the drawing's view";
    EXPECT_TRUE(program_->Running()) << "the program ended";
}

TEST_F(ViewDialogs, TheTrackballsOptionsSetTheStepOfItsArrows) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    ASSERT_NO_FATAL_FAILURE(DrawBlock(frame.rect.CentreX() - 80, frame.rect.CentreY() + 40));
    WindowInfo panel;
    ASSERT_TRUE(ShowPaletteNamed("Trackball", &panel)) << "the Window menu shows no trackball";
    desktop_->Raise(panel.id);
    desktop_->Settle(1000);
    // The panel's content (100 x 120) fills the window below its small caption.
    const int left = panel.rect.x + panel.rect.w - 100, top = panel.rect.y + panel.rect.h - 120;
    desktop_->Click(left + kFaceX, top + kFaceY);
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(panel.rect), "view-dialogs-trackball.png");
    const WindowInfo options = DialogOf([&] { desktop_->Click(left + kOptionsX, top + kOptionsY); });
    ASSERT_NE(options.id, XCB_WINDOW_NONE) << "the options corner opened no dialog";
    EXPECT_EQ(options.name, "View Rotation Options");
    // The angle field at the top right of the dialog (178..240 x 18..39 of 253 x 154 units).
    desktop_->Click(options.rect.x + options.rect.w * 209 / 253, options.rect.y + options.rect.h * 28 / 154);
    desktop_->Key("ctrl+a");
    desktop_->Type("15");
    desktop_->Settle(500);
    KeepPicture(desktop_->Capture(options.rect), "view-dialogs-rotation-options.png");
    desktop_->Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(options.name, false, nullptr); }, 5000))
        << "OK did not end View Rotation Options";
    desktop_->Settle(1500);
    const QImage before = Still();
    // The pad's top and bottom arrows turn the view one step each way.
    desktop_->Click(left + 50, top + 22);
    desktop_->Settle(1500);
    const QImage turned = Still();
    KeepPicture(turned, "view-dialogs-turned.png");
    EXPECT_GT(DifferingPixels(before, turned, Drawing()), 500) << "the arrow did not turn the view";
    desktop_->Click(left + 50, top + 84);
    desktop_->Settle(1500);
    const QImage back = Still();
    EXPECT_LT(DifferingPixels(before, back, Drawing()), DifferingPixels(before, turned, Drawing()) / 10 + 1)
        << "the opposite arrow did not turn the view back";
    EXPECT_TRUE(program_->Running()) << "the program ended";
}

TEST_F(ViewDialogs, ZebraStripesRedrawWithATypedCount) {
    ASSERT_NO_FATAL_FAILURE(StartWithWrittenScene("roundedblock", "roundedblock.tx"));
    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    ASSERT_TRUE(ChooseMenuRow(kEditMenu, kSelectAllRow)) << "no enabled Select All row";
    Park();
    desktop_->Settle(1000);
    const WindowInfo modes = OpenMenu(kInformationMenu, {kDisplayModesRow});
    ASSERT_NE(modes.id, XCB_WINDOW_NONE) << "the Display Modes menu did not open";
    const std::vector<MenuRow> rows = RowsOf(modes);
    ASSERT_GT(rows.size(), kZebraRow);
    desktop_->Click(rows[kZebraRow].rect.x + 40, rows[kZebraRow].rect.CentreY());
    Park();
    WindowInfo settings;
    ASSERT_TRUE(WaitUntil(
        [&] { return desktop_->FindWindow("Zebra Stripes (Reflections)", false, &settings); }, 10000))
        << "Zebra Stripes opened no settings window";
    desktop_->Settle(3000);
    const QImage striped = Still();
    KeepPicture(striped, "view-dialogs-zebra.png");
    // The count field at the top (120..150 x 4..27 of 230 x 215 units).
    desktop_->Click(settings.rect.x + settings.rect.w * 135 / 230,
                    settings.rect.y + settings.rect.h * 15 / 215);
    desktop_->Key("ctrl+a");
    desktop_->Type("10");
    Park();
    desktop_->Settle(3000);
    const QImage fewer = Still();
    KeepPicture(fewer, "view-dialogs-zebra-10.png");
    EXPECT_GT(DifferingPixels(striped, fewer, Drawing()), 300) << "a count of 10 did not redraw the stripes";
    EXPECT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace
}  // namespace torvex::desktop
