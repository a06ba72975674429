// The palettes and the tool dispatcher behind the program's stand-ins: the
// shell's palette build, tool turns, window-event hook, palette toggles and
// tool switch; the application state's palette questions; the window table's
// popup operations and tooltip; the drawing layer's bevelled button and
// outline snapping; the input layer's palette presses; the tooltip placement.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "modeling/appstate/appsettings.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_wait.h"
#include "modeling/keys/keyset.h"
#include "modeling/main/program_services.h"
#include "modeling/palettes/caption.h"
#include "modeling/palettes/popup_tip.h"
#include "modeling/shell/shell_services.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/tools/view/viewtool_services.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/windows/wintablewin.h"
#include "tests/palettes/palette_fixture.h"

namespace torvex::test {
namespace {

class ProgramPalettes : public PaletteTest {
  protected:
    void SetUp() override {
        PaletteTest::SetUp();
        globals->Quiet = 1;
        program_InstallServices();
        Journal::SetBackend(nullptr);
        app_ResetState();
    }
    void TearDown() override {
        popup_DeleteAll();
        tool_SetEntry(TOOL_MAIN, 2, nullptr);
        program_RemoveServices();
        app_ResetState();
        PaletteTest::TearDown();
    }
};

TEST_F(ProgramPalettes, TheShellBuildsTheViewToolsPaletteThreePixelsBelowTheTools) {
    shell_Services().PaletteBuild();
    PopUpClass* view = nullptr;
    ASSERT_TRUE(popup_FindById(TOOL_VIEW, &view));
    EXPECT_EQ(view->GetKey(), "ViewTools:");
    EXPECT_EQ(view->GetNumItems(), VIEWTOOL_ITEM_COUNT);
    EXPECT_EQ(view->GetX(), 90);
    EXPECT_EQ(view->GetY(), gToolPaletteBottom + 3);
    EXPECT_EQ(globals->GetPaletteId(5), view->GetWindowId());
    EXPECT_NE(viewtool_Palette(), nullptr) << "the view tools answer through it";
}

// A window manager frames the window some time after it is shown and moves it
// down by its title bar, possibly after the palettes were built: the Tools
// palette follows while it is where it was built, and stays where the user put it.
TEST_F(ProgramPalettes, TheToolsPaletteFollowsTheStatusWindowDownUntilTheUserMovesIt) {
    ShellServices& shell = shell_Services();
    shell.StatusBarCreateUpper();
    ASSERT_NE(gStatusWindow, -1);
    shell.PaletteBuild();
    PopUpClass* tools = tool_ToolsPalette();
    ASSERT_NE(tools, nullptr);
    struct Place {
        int16_t left = 0, top = 0, right = 0, bottom = 0;
    };
    const auto placeOf = [](int16_t index) {
        Place p;
        win_GetWindowRect(index, &p.left, &p.top, &p.right, &p.bottom);
        return p;
    };
    const auto pushFrameDown = [&](int by) {
        ShowWindow(frame_, SW_RESTORE);
        RECT r{};
        GetWindowRect(frame_, &r);
        MoveWindow(frame_, r.left, r.top + by, r.right - r.left, r.bottom - r.top, true);
        QCoreApplication::processEvents();
    };
    const int16_t built = placeOf(tools->GetWindowId()).top;
    ASSERT_EQ(built, tool_ToolsPaletteTop());

    pushFrameDown(60);
    const int16_t statusBottom = placeOf(gStatusWindow).bottom;
    const int16_t below = static_cast<int16_t>(statusBottom + ib_CaptionSize() + 1);
    ASSERT_GT(below, built) << "the status window did not move down with the frame";
    EXPECT_EQ(placeOf(tools->GetWindowId()).left, TOOLS_PALETTE_X);
    EXPECT_EQ(placeOf(tools->GetWindowId()).top, below);
    EXPECT_EQ(gToolPaletteBottom, below + tools->GetHeight());

    win_MoveWindow(tools->GetWindowId(), 200, 300, false);
    QCoreApplication::processEvents();
    pushFrameDown(300);
    EXPECT_EQ(placeOf(tools->GetWindowId()).left, 200);
    EXPECT_EQ(placeOf(tools->GetWindowId()).top, 300) << "a palette the user placed stays there";
}

TEST_F(ProgramPalettes, TheShellBuildsThePalettesAndRunsToolsThroughTheDispatcher) {
    ShellServices& shell = shell_Services();
    shell.PaletteBuild();
    PopUpClass* tools = tool_ToolsPalette();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(shell.WindowEventHook(), &popup_WindowEventHook);

    // Its window carries the small caption, which the program's palette
    // procedure answers for, outside the client area.
    HWND toolsWindow = win_TableWindow(tools->GetWindowId());
    RECT caption, outer;
    ASSERT_TRUE(ib_GetCaptionRect(toolsWindow, &caption));
    EXPECT_EQ(SendMessage(toolsWindow, WM_NCHITTEST, 0, MAKELPARAM(caption.left + 5, caption.bottom - 3)),
              HTSYSMENU);
    EXPECT_EQ(SendMessage(toolsWindow, WM_NCHITTEST, 0, MAKELPARAM(caption.right - 1, caption.bottom - 1)),
              HTCAPTION);
    GetWindowRect(toolsWindow, &outer);
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    win_GetWindowRect(tools->GetWindowId(), &left, &top, &right, &bottom);
    EXPECT_EQ((outer.right - outer.left) + (outer.bottom - outer.top) - (right - left) - (bottom - top),
              2 + 2 + ib_CaptionSize())
        << "a one-pixel border and the strip on one side";

    // A press on the Tools palette through the input layer makes item 2 current.
    gWindowsReady = 1;
    int16_t x = 15, y = 2 * 24 + 10;
    EXPECT_TRUE(input_Services().PaletteHandleClick(tools->GetWindowId(), x, y));
    EXPECT_EQ(globals->CurrentTool, 100);
    EXPECT_EQ(globals->CurrentSubTool, 2);
    EXPECT_EQ(gLeaveTool, 1);

    int turns = 0;
    tool_SetEntry(TOOL_MAIN, 2, [&](int16_t) {
        ++turns;
        globals->CurrentTool = 0;
        gLeaveTool = 1;
    });
    gLeaveTool = 0;
    shell.RunTool(TOOL_MAIN, 2);
    EXPECT_EQ(turns, 1);

    // The File menu's tool switch is the palettes'.
    shell.SetCurrentTool(TOOL_MAIN, 4);
    EXPECT_EQ(tools->GetSelection(), 4);
    EXPECT_EQ(globals->CurrentSubTool, 4);

    // Window menu toggles and the temporary hide.
    shell.PaletteShow(tools->GetWindowId(), false);
    EXPECT_FALSE(tools->IsShown());
    shell.PaletteShow(tools->GetWindowId(), true);
    EXPECT_TRUE(tools->IsShown());
    shell.PopupsHideAll();
    EXPECT_FALSE(IsWindowVisible(win_TableWindow(tools->GetWindowId())));
    win_WindowServices().ManagePopups(5);
    EXPECT_TRUE(IsWindowVisible(win_TableWindow(tools->GetWindowId())));

    shell.PopupDeleteAll();
    EXPECT_EQ(tool_ToolsPalette(), nullptr);
}

// The user clicks the Line button of the Tools palette: the press goes from
// the window through the getter and the input layer's wait to the palette,
// which shows the button pressed and makes the line tool current; the
// dispatcher's next turn runs it.
TEST_F(ProgramPalettes, AClickOnTheToolsPalettesLineButtonRunsTheLineTool) {
    WritePicture(400, QColor(255, 0, 0));
    WritePicture(400 + POPUP_PRESSED_PICTURE, QColor(0, 0, 255));
    shell_Services().PaletteBuild();
    PopUpClass* tools = tool_ToolsPalette();
    ASSERT_NE(tools, nullptr);
    HWND window = win_TableWindow(tools->GetWindowId());
    gWindowsReady = 1;
    // Cells start 2 in; the 20 x 20 picture sits in the middle of the 30 x 24 button.
    const QPoint line(17, 24 + 14);
    EXPECT_EQ(QColor(qwin_WindowImage(window)->pixel(line)), QColor(255, 0, 0));
    QTest::mouseClick(qwin_Widget(window), Qt::LeftButton, Qt::NoModifier, line);
    gLeaveTool = 0;
    for (int i = 0; i < 20 && qwin_QueueLength() != 0; ++i)
        input_GetEvent(nullptr, nullptr, nullptr, nullptr, INPUT_WAIT_PASS, nullptr);
    EXPECT_EQ(globals->CurrentTool, TOOL_MAIN);
    EXPECT_EQ(globals->CurrentSubTool, 1);
    EXPECT_EQ(gLeaveTool, 1) << "the running tool is left";
    EXPECT_EQ(tools->GetSelection(), 1);
    EXPECT_EQ(QColor(qwin_WindowImage(window)->pixel(line)), QColor(0, 0, 255)) << "the pressed picture";

    std::vector<int16_t> ran;
    tool_SetEntry(TOOL_MAIN, 1, [&](int16_t sub) {
        ran.push_back(sub);
        globals->CurrentTool = 0;
        gLeaveTool = 1;
    });
    gLeaveTool = 0;
    shell_Services().RunTool(globals->CurrentTool, globals->CurrentSubTool);
    EXPECT_EQ(ran, std::vector<int16_t>{1});
    tool_SetEntry(TOOL_MAIN, 1, nullptr);
}

TEST_F(ProgramPalettes, ShortcutKeysSelectPaletteItemsAndShowInTheirTooltips) {
    ShellServices& shell = shell_Services();
    shell.PaletteBuild();
    shell.KeyInit();
    ASSERT_NE(KEY_CurrentSet(), nullptr);
    int16_t row = -1;
    ASSERT_TRUE(KEY_CurrentSet()->FindRow("Tools:Line", &row))
        << "the Tools palette's rows are in the catalogue";
    ASSERT_TRUE(KEY_CurrentSet()->SetRowKey(row, 'L'));

    PopUpClass* tools = tool_ToolsPalette();
    tools->ShowItemTip(15, 72 + 24 + 10);
    tools->ShowItemTip(16, 72 + 24 + 10);
    EXPECT_EQ(tip_State().text, "Draw lines[L]");

    gLeaveTool = 0;
    EXPECT_TRUE(input_Services().RunShortcut('L'));
    EXPECT_EQ(globals->CurrentTool, 100);
    EXPECT_EQ(globals->CurrentSubTool, 1);
    EXPECT_EQ(tools->GetSelection(), 1);
    EXPECT_EQ(gLeaveTool, 1);
    shell.KeyExit();
}

TEST_F(ProgramPalettes, TheApplicationStateAsksTheOpenPalettes) {
    AppSettingsServices& app = app_Services();
    EXPECT_FALSE(app.PaletteIsShown(100));
    EXPECT_EQ(app.PaletteCurrentItem(100), -1);
    palette_BuildAll();
    EXPECT_TRUE(app.PaletteIsShown(100));
    EXPECT_EQ(app.PaletteCurrentItem(100), 0);
    app.PaletteSetCurrentItem(100, 6);
    EXPECT_EQ(tool_ToolsPalette()->GetSelection(), 6);
    app.PaletteRedraw(100);
}

TEST_F(ProgramPalettes, TheDrawingLayerDrawsBevelsAndSnapsOutlines) {
    QImage canvas(40, 30, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    Win2dImageDC memory(&canvas);
    {
        win2d_PortGuard guard(&memory);
        win2d_Services().DrawBevelButton(0, 0, 40, 30, 10);
    }
    EXPECT_EQ(QColor(canvas.pixel(20, 15)), QColor(128, 128, 128)) << "a pressed face";

    int32_t left = 5, top = 300;
    win2d_Services().SnapOutline(-1, &left, &top, 40, 50);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 300);
}

TEST_F(ProgramPalettes, TheTooltipStandsBesideThePointerInsideTheWorkArea) {
    const RECT near = win_Services().PlaceNearPoint(100, 20, 400, 300);
    EXPECT_EQ(near.left, 406);
    EXPECT_EQ(near.top, 316);
    const RECT edge = win_Services().PlaceNearPoint(100, 20, 1279 - 20, 300);
    EXPECT_EQ(edge.left, 1279 - 20 - 100 - 1) << "left of the pointer at the right edge";
    EXPECT_EQ(edge.right - edge.left, 100);
}

}  // namespace
}  // namespace torvex::test
