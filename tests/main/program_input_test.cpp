// The input layer behind the program's stand-ins: the cursor table's pictures
// and shapes come from the program's cursor files, the shell's cursor mode
// and stroke hook are the input layer's, the views' zoom rectangle is its
// rubber band (driven here by a journal through the real getter), and the
// window of an event becomes the drawing port through the window table.
#include <gtest/gtest.h>

#include <QCursor>
#include <QPixmap>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/window/window_system.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_cursor_files.h"
#include "modeling/input/input_services.h"
#include "modeling/main/program_services.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "tests/support/folder_roots.h"
#include "tests/support/harness/journal_builder.h"
#include "tests/support/harness/script_journal.h"
#include "tests/windows/windows_fixture.h"

namespace torvex::test {
namespace {

class ProgramInput : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        program_InstallServices();
        Journal::SetBackend(nullptr);
        input_ForgetCursorTable();
    }
    void TearDown() override {
        program_RemoveServices();
        input_ForgetCursorTable();
        gLeaveTool = 0;
        WindowsTest::TearDown();
    }
};

TEST_F(ProgramInput, CursorResourcesComeFromTheCursorFiles) {
    FolderRoots roots(std::vector<FolderRoots::Setting>{{"TORVEX_DATA_DIR", TORVEX_SOURCE_DATA_DIR}});
    QCursor cursor;
    ASSERT_TRUE(win_Services().CursorResource(316, &cursor));
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(15, 15));
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
    // A tool cursor of the range shares the crosshair.
    ASSERT_TRUE(win_Services().CursorResource(350, &cursor));
    EXPECT_EQ(cursor.hotSpot(), QPoint(15, 15));
    ASSERT_TRUE(win_Services().CursorResource(139, &cursor));
    EXPECT_EQ(cursor.shape(), Qt::OpenHandCursor);
    ASSERT_TRUE(win_Services().CursorResource(142, &cursor));
    EXPECT_EQ(cursor.hotSpot(), QPoint(0, 0));
    EXPECT_FALSE(win_Services().CursorResource(999, &cursor));
    // A picture kept from an earlier use gives the cursor a fresh read gives.
    QCursor first, again;
    ASSERT_TRUE(win_Services().CursorResource(316, &first));
    input_ForgetCursorTable();
    ASSERT_TRUE(win_Services().CursorResource(316, &again));
    EXPECT_EQ(again.hotSpot(), first.hotSpot());
    EXPECT_EQ(again.pixmap().toImage(), first.pixmap().toImage());
}

TEST_F(ProgramInput, TheShellsCursorModeAndStrokeHookAreTheInputLayers) {
    ShellServices& s = shell_Services();
    globals->CurDrawWindow = 0;
    EXPECT_EQ(s.StrokeHook(), &input_StrokeHook);
    win_SetCursorShape(44);
    globals->CursorId = 0;
    s.SetCursorMode(2);
    EXPECT_EQ(globals->CursorId, 44);
    EXPECT_EQ(view_Host().SetCursorMode(60), 44);
    EXPECT_EQ(globals->CursorId, 60);
}

// Logs which window becomes the drawing port.
class PortLog : public WindowSystem {
  public:
    void SetPortWindow(int16_t id, int16_t mode) override { ports.push_back({id, mode}); }
    std::vector<std::pair<int16_t, int16_t>> ports;
};

TEST_F(ProgramInput, TheWindowOfAnEventBecomesTheDrawingPortThroughTheWindowTable) {
    PortLog log;
    win_SetSystem(&log);
    input_Services().ActivateWindow(3);
    input_Services().ActivateWindow(-1);
    win_SetSystem(nullptr);
    EXPECT_EQ(log.ports, (std::vector<std::pair<int16_t, int16_t>>{{3, 0}}));
}

TEST_F(ProgramInput, TheViewsZoomRectangleIsTheRubberBand) {
    AddDrawingWindow(0, 0, 0, 300, 200);
    globals->CurDrawWindow = 0;
    Drain();
    JournalBuilder b;
    b.Click(40, 50);
    gWindowsReady = 1;
    ScriptJournal script;
    Journal::SetBackend(&script);
    script.Start(b.Events());
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    EXPECT_TRUE(view_Host().TrackRectangle(&x0, &y0, &x1, &y1));
    // The click's square is the Select preferences' pick box about the press.
    const int size = prefs_Port().PickBoxSize();
    EXPECT_EQ(x0, 40 - size / 2);
    EXPECT_EQ(y0, 50 - size / 2);
    EXPECT_EQ(x1 - x0, size);
    EXPECT_EQ(y1 - y0, size);
    EXPECT_FALSE(script.RanOut());
    Journal::SetBackend(nullptr);
    gWindowsReady = 0;
}

}  // namespace
}  // namespace torvex::test
