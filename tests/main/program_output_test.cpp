// The program's wiring of printing, help, the crash handler and the 3D mouse
// (Qt offscreen, the real frame): the window layer's start reads the default
// printer, the File menu's print items print the drawing window on a
// recording printer, bitmaps drawn while printing reach the page, the Help
// menu's rows open their entries, a fault writes the crash report, and the
// 3D mouse stands behind the window layer's device hook.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "modeling/base/filemgr.h"
#include "modeling/crash/crash_report.h"
#include "modeling/main/program_output.h"
#include "modeling/main/program_services.h"
#include "modeling/printing/print_job.h"
#include "modeling/printing/print_setup.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/shell_services.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_system.h"
#include "modeling/windows/winservices.h"
#include "modeling/winfiles/spacemouse.h"
#include "tests/main/program_windows_fixture.h"
#include "tests/printing/print_fakes.h"
#include "tests/support/real_fault.h"

namespace torvex::test {
namespace {

class ProgramOutput : public ProgramWindowsFixture {
  protected:
    void SetUp() override {
        ProgramWindowsFixture::SetUp();
        print_SetSystem(&printers_);
    }
    void TearDown() override {
        win_Services().DefaultPrinter(false);
        gPrinterKnown = false;
        print_SetSystem(nullptr);
        ProgramWindowsFixture::TearDown();
    }
    RecordingPrintSystem printers_;
};

TEST_F(ProgramOutput, FileMenuPrintsTheDrawingWindowOnTheDefaultPrinter) {
    win_Services().DefaultPrinter(true);
    ASSERT_TRUE(gPrinterKnown);
    ASSERT_GE(shell_Services().CreateDrawingWindow(1), 0);

    // File item 19: the sheet at drawing scale, one page for the default sheet.
    app_DoMenuCommand(MENU_FILE, 19);
    EXPECT_EQ(printers_.dialogs, 1);
    EXPECT_EQ(printers_.log.pages.size(), 1u);
    EXPECT_EQ(printers_.log.calls.back(), "end document");

    // File item 20: the print dialog first (it names the file of a file printer), then
    // the window's picture, on a white background without a question.
    printers_.log = PrintLog();
    app_DoMenuCommand(MENU_FILE, 20);
    EXPECT_EQ(printers_.dialogs, 2);
    EXPECT_EQ(printers_.log.pages.size(), 1u);

    // File item 18: the printer-setup dialog.
    app_DoMenuCommand(MENU_FILE, 18);
    EXPECT_EQ(printers_.dialogs, 3);
    EXPECT_TRUE(printers_.lastWasSetup);
}

TEST_F(ProgramOutput, BitmapsDrawnWhilePrintingReachThePage) {
    win_Services().DefaultPrinter(true);
    PrintJob* job = print_CreateContext("Bitmap");
    ASSERT_TRUE(print_StartPage(job));
    QImage bitmap(10, 10, QImage::Format_RGB32);
    bitmap.fill(0xFF00FF00u);
    globals->Printing = 1;
    const Win2dImage handle = win2d_MakeImage(bitmap);
    win2d_DrawBitmap(2, 100, 100, 140, 120, &handle, 0);
    globals->Printing = 0;
    print_EndDocument(job, true);
    ASSERT_EQ(printers_.log.pages.size(), 1u);
    EXPECT_EQ(printers_.log.pages[0].pixel(138, 118), 0xFF00FF00u);
    EXPECT_EQ(printers_.log.pages[0].pixel(141, 118), 0xFFFFFFFFu);
}

TEST_F(ProgramOutput, HelpRowsAndTheShellsEntryRunTheirEntries) {
    std::filesystem::create_directories(dir_.file("share") + "/Help");
    std::ofstream(dir_.file("share") + "/Help/help.ini")
        << "[MenuText]\nSite=Web site\n[Site]\nType=www\nwww=https://example.org/torvex\n"
           "[Updater]\nType=url\nurl=https://example.org/update/%CURRENT%\n";
    OpenSpy spy;
    win_SetLauncher(&spy);
    app_DoMenuCommand(142, 1);
    shell_Services().HelpRunEntry("Updater");
    win_SetLauncher(nullptr);
    EXPECT_EQ(spy.opened, (std::vector<std::string>{"open https://example.org/torvex",
                                                    "open https://example.org/update/txv8_2_841"}));
}

TEST_F(ProgramOutput, AFaultWritesTheCrashReportIntoTheTemporaryFolder) {
    EXPECT_TRUE(crash_Installed());
    ASSERT_GE(shell_Services().CreateDrawingWindow(1), 0);
    const std::string report = FILE_GetTempFolder() + CRASH_REPORT_NAME;
    const pid_t child = ::fork();
    if (child == 0) {
        // A real fault (a raised signal is one the program sent itself).
        StoreThroughNull();
        ::_exit(99);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string text = ReadFileBytes(report);
    EXPECT_NE(text.find(" caused an Access Violation (0xc0000005)"), std::string::npos) << text;
    EXPECT_NE(text.find("===== [end of ERRORLOG.TXT] ====="), std::string::npos);
    // No problem-report program is configured: the next start tells the user
    // where the report is, once.
    const std::string notice = program_LastSessionNotice();
    EXPECT_NE(notice.find("ended abnormally"), std::string::npos) << notice;
    EXPECT_NE(notice.find(report), std::string::npos) << notice;
    EXPECT_EQ(program_LastSessionNotice(), "");
}

TEST_F(ProgramOutput, TheThreeDMouseStandsBehindTheDeviceHookAndIsOffByDefault) {
    ASSERT_NE(spacemouse_Manager(), nullptr);
    EXPECT_FALSE(shell_Services().SpaceMouseEnabled());
    ASSERT_GE(shell_Services().CreateDrawingWindow(1), 0);
    // Without a daemon: absent, silently.
    EXPECT_FALSE(shell_Services().SpaceMouseStart());
    MSG msg{};
    msg.message = SPACEMOUSE_MSG;
    EXPECT_FALSE(win_Services().SpaceMouseHandleMessage(msg));
    program_RemoveServices();
    EXPECT_EQ(spacemouse_Manager(), nullptr);
    EXPECT_FALSE(crash_Installed());
    program_InstallServices();
}

}  // namespace
}  // namespace torvex::test
