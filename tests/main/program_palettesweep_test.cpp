// Every item of every palette the program builds at start-up, pressed as a
// user would in a drawing window holding lines, a circle, a point and a
// light (under xvfb-run, since the view tools draw with OpenGL): a press and
// release played through the real getter at the item's place, then a click
// and a short drag in the drawing window for a tool that waits for them, then
// Escape; the main loop's passes run the tool the press made current. Each
// press must leave its tool loop, leave no modal loop running, and leave the
// program answering a press on the Tools palette's selection item. The mode
// items of the "ViewTools:" palette are also double-clicked, and the dialog
// each opens is closed with Escape. A watchdog names the press that hangs.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "modeling/acis/session/session.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/light/light.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_table.h"
#include "modeling/editbar/editbar.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/shell/app_main.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winmsgrec.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winapp.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"
#include "tests/main/program_session_fixture.h"
#include "tests/main/sweep_watchdog.h"
#include "tests/support/harness/journal_builder.h"
#include "tests/support/harness/script_journal.h"
#include "tests/support/program_texts.h"

namespace torvex::test {
namespace {

// A press that has not come back from its tool within this time hangs.
constexpr std::chrono::seconds kPressLimit(60);

class ProgramPaletteSweep : public ProgramSessionFixture {
  protected:
    void SetUp() override {
        ProgramSessionFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(gCurView, nullptr);
        ASSERT_NE(ModelList, nullptr);
        for (double x : {-20.0, 20.0}) {
            const Pt3D a(x, -20, 0), b(x, 20, 0);
            ASSERT_TRUE(ModelList->Append(new LineClass(&a, &b)));
        }
        ASSERT_TRUE(ModelList->Append(new CircleClass(Pt3D(0, 0, 0), 10)));
        ASSERT_TRUE(ModelList->Append(new PointClass(Pt3D(5, 5, 0))));
        ASSERT_TRUE(ModelList->Append(new LightClass(LIGHT_POINT, Pt3D(0, 0, 30), Pt3D(0, 0, -1), 0.5)));
        gCurView->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        gCurView->SetViewWindow(-50, -50, -100, 50, 50, 100);
        win_RedrawAllWindows(1);
    }

    // After each press: no modal loop is left running, and a press on the
    // Tools palette's selection item makes the selection tool current.
    void ExpectAnswering(const std::string& what) {
        EXPECT_EQ(win_ModalDepth(), 0u) << what;
        PopUpClass* tools = nullptr;
        ASSERT_TRUE(popup_FindById(TOOL_MAIN, &tools)) << what << ": the Tools palette is gone";
        int x = 0, y = 0;
        ASSERT_TRUE(ItemPoint(tools, 0, &x, &y));
        JournalBuilder select(tools->GetWindowId());
        // The pointer goes back to the drawing window after the press.
        select.At(900000).Press(x, y).Release(x, y).Window(window_).Move(200, 150).Empty();
        script_.Start(select.Events());
        gLeaveTool = 0;
        shell_Services().RunTool(globals->CurrentTool, globals->CurrentSubTool);
        globals->WindowRequest = APP_REQUEST_NONE;
        qwin_FlushDeletes();
        script_.Stop();
        gLeaveTool = 0;
        EXPECT_EQ(globals->CurrentTool, TOOL_MAIN) << what << ": the program no longer answers the palette";
        EXPECT_EQ(globals->CurrentSubTool, 0) << what;
        globals->CurrentTool = TOOL_MAIN;
        globals->CurrentSubTool = 0;
    }

    std::string Name(const PopUpClass* palette, int16_t item) const {
        return "palette " + std::to_string(palette->GetMenuId()) + " \"" + palette->GetKey() + "\" item " +
               std::to_string(item);
    }
};

TEST_F(ProgramPaletteSweep, EveryPaletteItemPressedInTurnEndsItsToolAndLeavesTheProgramAnswering) {
    SweepWatchdog watchdog(kPressLimit);
    int pressed = 0, palettes = 0;
    // The palettes the build made (a press may open more: those are not swept).
    std::vector<int16_t> ids;
    for (int slot = 0; slot < POPUP_TABLE_SIZE; ++slot)
        if (PopUpClass* p = popup_Slot(slot))
            ids.push_back(p->GetMenuId());
    for (int16_t id : ids) {
        PopUpClass* palette = nullptr;
        if (!popup_FindById(id, &palette))
            continue;
        ++palettes;
        const int16_t count = palette->GetNumItems();
        for (int16_t item = 0; item < count; ++item) {
            if (!popup_FindById(id, &palette))
                break;
            popup_ManageWindows(id, -1, -1, POPUP_OP_SHOW);
            int x = 0, y = 0;
            if (!ItemPoint(palette, item, &x, &y))
                continue;  // a blank cell
            const std::string what = Name(palette, item);
            SCOPED_TRACE(what);
            JournalBuilder journal(palette->GetWindowId());
            journal.At(1000 + 10000 * pressed).Press(x, y).Release(x, y).Empty();
            journal.Window(window_).Wait(300).Click(200, 150).Wait(300).Drag(250, 200, 300, 240, 200);
            journal.Wait(300).Escape().Wait(100).Escape().Empty();
            watchdog.Begin(what);
            EXPECT_TRUE(Play(journal)) << what << ": the main loop's passes did not read the press";
            watchdog.End();
            ++pressed;
            ExpectAnswering(what);
            if (HasFatalFailure())
                return;
        }
    }
    EXPECT_GE(palettes, 8) << "the Tools, view, \"Show:\", \"Light:\", colour, pattern and point palettes";
    EXPECT_GE(pressed, 500) << "the items of the eight palettes";

    // A double click on each mode item of "ViewTools:" opens its dialog; Escape closes it.
    PopUpClass* view = nullptr;
    ASSERT_TRUE(popup_FindById(TOOL_VIEW, &view));
    for (int16_t item = VIEWTOOL_WIREFRAME; item < VIEWTOOL_ITEM_COUNT; ++item) {
        int x = 0, y = 0;
        ASSERT_TRUE(popup_FindById(TOOL_VIEW, &view));
        if (!ItemPoint(view, item, &x, &y))
            continue;
        const std::string what = "a double click on " + Name(view, item);
        SCOPED_TRACE(what);
        JournalBuilder journal(view->GetWindowId());
        journal.At(5000000 + 10000 * item)
            .Press(x, y)
            .Release(x, y)
            .Wait(50)
            .Press(x, y)
            .Release(x, y)
            .Empty();
        journal.Wait(500).Escape().Wait(100).Escape().Empty();
        watchdog.Begin(what);
        EXPECT_TRUE(Play(journal)) << what;
        watchdog.End();
        ExpectAnswering(what);
        if (HasFatalFailure())
            return;
    }
}

}  // namespace
}  // namespace torvex::test
