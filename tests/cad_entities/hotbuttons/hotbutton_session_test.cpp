// A hot button in the running program (under xvfb-run): the redraw shows it
// as a raised button about its anchor, and a click in the drawing window 59
// pixels right of the anchor (inside a button 101 wide) while a tool waits
// for a point runs its actions through the real getter.
#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/hotbuttons/hotbutton.h"
#include "modeling/display/window/window_table.h"
#include "modeling/shell/app_menu.h"
#include "modeling/tools/draw/circle_palette.h"
#include "platform/win/winpaint.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

class CountedActions : public HotButtonActions {
  public:
    CountedActions() : previous_(&hotbutton_Actions()) { hotbutton_SetActions(this); }
    ~CountedActions() override { hotbutton_SetActions(previous_); }
    void StandardView(int16_t code) override { views.push_back(code); }
    std::vector<int16_t> views;

  private:
    HotButtonActions* previous_;
};

using HotButtonSession = DrawingSessionTest;

TEST_F(HotButtonSession, TheRedrawShowsTheButtonAndAClickInsideRunsItsActions) {
    auto* button = new HotButtonClass(Pt3D(0, 0, 0));
    button->SetWidth(101);
    button->SetActionFlags(HOTBUTTON_STANDARD_VIEW);
    button->SetViewNumber(2);
    ASSERT_TRUE(ModelList->Append(button));
    button->Update();
    CountedActions actions;
    int ax = 0, ay = 0;
    std::vector<QRgb> inside, outside;
    DrawingSession s = Session();
    s.Wait(200)
        .Menu(MENU_VIEW, 1)  // View > Redraw
        .Wait(300)
        .Do([&] {
            const QImage* image = qwin_WindowImage(win_TableWindow(globals->CurDrawWindow));
            ASSERT_NE(image, nullptr);
            DrawingSession::Pixel({0, 0, 0}, &ax, &ay);
            // The face of the button, left and right of the anchor, and the
            // drawing beyond its ends.
            for (int dx : {-40, 40})
                inside.push_back(image->pixel(ax + dx, ay - 5));
            for (int dx : {-70, 70})
                outside.push_back(image->pixel(ax + dx, ay - 5));
        })
        // The Circle tool waits for a point: its clicks are offered to the
        // hot buttons first. 59 pixels right is 7.375 units at eight pixels a
        // unit.
        .Palette(CIRCLE_PALETTE_ID, CIRCLE_ITEM_CENTER)
        .Click({7.375, 0, 0})
        .Wait(300);
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(inside.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NE(inside[i], outside[i]) << "no button face at the anchor";
        EXPECT_EQ(inside[i], inside[0]) << "the face is not one colour";
    }
    // The button took the click: view number 2 selects the standard view of code 4.
    EXPECT_EQ(actions.views, std::vector<int16_t>{4});
}

}  // namespace
}  // namespace torvex::test
