// Every row of both menu bars, run through the program's wiring (the real
// frame and drawing window under xvfb-run) over a document holding two lines,
// a circle and a point: no row may crash, trip an assertion or hang. Rows are
// taken from the bars as built, sub-menus included, each is sent to the frame
// as the command message a click on it sends, and each is followed by a
// pass of the main loop, so the tool it chose runs too. Questions are
// answered yes, every modal dialog a row opens is cancelled, and a tool left
// waiting for input is asked to leave. A watchdog names the row that does not
// return.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/shell/app_main.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/windows/winclasses.h"
#include "platform/win/winmessages.h"
#include "tests/main/program_windows_fixture.h"
#include "tests/main/sweep_watchdog.h"
#include "tests/support/program_texts.h"

namespace torvex::test {
namespace {

// Rows left out, by command id, and why.
const std::map<int32_t, const char*>& Skipped() {
    static const std::map<int32_t, const char*> rows = {
        {kel_CommandId(MENUID_FILE, 2), "Open: the file picker"},
        {kel_CommandId(MENUID_FILE, 5), "Save of a new document: the file picker"},
        {kel_CommandId(MENUID_FILE, 6), "Save As: the file picker"},
        {kel_CommandId(MENUID_FILE, 19), "Print: prints"},
        {kel_CommandId(MENUID_FILE, 20), "Print to fit: prints"},
        {kel_CommandId(MENUID_FILE, 22), "Quit: quits"},
        {kel_CommandId(MENUID_MOVIE, 9), "Open a movie: the file picker, then the movie player"},
        {kel_CommandId(MENUID_MOVIE, 11), "Record Journal: the file picker"},
        {kel_CommandId(MENUID_MOVIE, 13), "Play Journal: the file picker"},
    };
    return rows;
}

struct SweptRow {
    int32_t id;
    std::string path;  // bar / menu title / row text
};

// The command rows of a menu and its sub-menus, in order.
void CollectRows(const kelMenu* menu, const std::string& path, std::vector<SweptRow>* rows) {
    for (int32_t p = 1; p <= menu->GetEntryCount(); ++p) {
        if (const kelMenu* sub = menu->SubMenuAt(p)) {
            CollectRows(sub, path + " / " + sub->GetTitle(), rows);
        } else if (const kelMenuItem* row = menu->ItemAt(p); row != nullptr && row->GetId() != 0) {
            rows->push_back({row->GetId(), path + " / " + row->GetText() + " (" +
                                               std::to_string(kel_CommandMenu(row->GetId())) + " " +
                                               std::to_string(kel_CommandItem(row->GetId())) + ")"});
        }
    }
}

int16_t AnswerFirst(const char*, const char*, uint16_t) {
    return 1;
}
bool AnswerYes(int, const std::string&, const std::string&) {
    return true;
}
int AnswerWindowBox(HWND, const char*, const char*, UINT type) {
    const UINT buttons = type & 0xF;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
}

class ProgramMenuSweep : public ProgramWindowsFixture {
  protected:
    void WriteTexts() override { WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DATA_DIR); }
    void SetUp() override {
        ProgramWindowsFixture::SetUp();
        globals->Quiet = 0;  // questions are asked, and answered by the hooks
        msgbox_SetAnswerHook(AnswerFirst);
        app_SetMessageBoxHandler(AnswerYes);
        win_SetMessageBoxHandler(AnswerWindowBox);
        shell_Services().MenuBarBuild();
        shell_Services().MenuBarAttach();
        ASSERT_NE(gMainMenuBar, nullptr);
        ASSERT_NE(gEmptyMenuBar, nullptr);
    }
    void TearDown() override {
        gLeaveTool = 0;
        msgbox_SetAnswerHook(nullptr);
        app_SetMessageBoxHandler(nullptr);
        win_SetMessageBoxHandler(nullptr);
        globals->Quiet = 1;
        shell_Services().MenuBarDelete();
        ProgramWindowsFixture::TearDown();
    }

    // A drawing window whose document holds two lines, a circle and a point.
    void OpenDocument() {
        ASSERT_GE(shell_Services().CreateDrawingWindow(0), 0);
        ASSERT_NE(ModelList, nullptr);
        const Pt3D a(-20, -10, 0), b(20, -10, 0), c(-20, 10, 0), d(20, 15, 0), centre(0, 0, 0), spot(5, 5, 0);
        ASSERT_TRUE(ModelList->Append(new LineClass(&a, &b)));
        ASSERT_TRUE(ModelList->Append(new LineClass(&c, &d)));
        ASSERT_TRUE(ModelList->Append(new CircleClass(centre, 8.0)));
        ASSERT_TRUE(ModelList->Append(new PointClass(spot)));
    }

    // Runs one row as a click on it does, through the frame's command message
    // to the active bar: every modal dialog it opens is cancelled and every
    // tool it starts is asked to leave once the row has run a moment.
    void RunRow(const SweptRow& row, SweepWatchdog& watchdog) {
        gLeaveTool = 0;
        watchdog.Begin("the row \"" + row.path + "\"");
        const auto started = std::chrono::steady_clock::now();
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [started] {
            for (int32_t i = gDialogList.GetCount() - 1; i >= 0; --i)
                if (kelDialog* dialog = gDialogList.GetAt(i);
                    dialog != nullptr && dialog->IsOpen() && dialog->IsModal())
                    dialog->EndDialog(0);
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            if (std::chrono::steady_clock::now() - started > std::chrono::milliseconds(100)) {
                gLeaveTool = 1;
                PostMessage(nullptr, WM_NULL, 0, 0);
            }
        });
        closer.start(20);
        SendMessage(frame_, WM_COMMAND, static_cast<WPARAM>(row.id), 0);
        // One pass of the main loop: the tool the row chose runs, and a
        // request to close the window is carried out.
        ShellServices& shell = shell_Services();
        shell.LinkUpdateAll();
        gLeaveTool = 0;
        shell.RunTool(globals->CurrentTool, globals->CurrentSubTool);
        app_HandleWindowRequest();
        shell.KernelEndRound();
        qwin_FlushDeletes();
        closer.stop();
        watchdog.End();
        gLeaveTool = 0;
        EXPECT_EQ(win_ModalDepth(), 0u) << row.path << " left a modal dialog running";
    }
};

TEST_F(ProgramMenuSweep, NoRowOfEitherBarCrashesOrHangs) {
    SweepWatchdog watchdog(std::chrono::seconds(60));
    std::vector<SweptRow> rows;
    CollectRows(gMainMenuBar->GetMenu(), "main", &rows);
    const size_t mainRows = rows.size();
    CollectRows(gEmptyMenuBar->GetMenu(), "empty", &rows);
    ASSERT_GT(mainRows, 100u);
    ASSERT_GT(rows.size(), mainRows);

    size_t run = 0, skipped = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const SweptRow& row = rows[i];
        if (Skipped().count(row.id) != 0) {
            ++skipped;
            continue;
        }
        const bool onMain = i < mainRows;
        // Main-bar rows run over the open document, the empty bar's with no window open.
        if (onMain && (!gMainMenuBar->IsActive() || ModelList == nullptr))
            OpenDocument();
        if (!onMain)
            while (gMainMenuBar->IsActive() && shell_Services().CloseCurrentDrawingWindow()) {
            }
        std::fprintf(stderr, "row %s\n", row.path.c_str());
        ASSERT_TRUE((onMain ? gMainMenuBar : gEmptyMenuBar)->IsActive()) << row.path;
        RunRow(row, watchdog);
        ++run;
    }
    EXPECT_LE(skipped, 2 * Skipped().size()) << "only the listed rows, on either bar";
    EXPECT_GT(run, mainRows - Skipped().size());
    // The program is still whole: a document opens again on the main bar.
    OpenDocument();
    EXPECT_TRUE(gMainMenuBar->IsActive());
}

}  // namespace
}  // namespace torvex::test
