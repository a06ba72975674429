// The program's wiring of printing (Qt offscreen, the real frame): the window
// layer's start reads the default printer, the File menu's print items print
// the drawing window on a recording printer, and bitmaps drawn while printing
// reach the page.
#include <gtest/gtest.h>

#include <filesystem>

#include "modeling/main/program_services.h"
#include "modeling/printing/print_job.h"
#include "modeling/printing/print_setup.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/shell_services.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/windows/winservices.h"
#include "tests/display/window_fixture.h"
#include "tests/printing/print_fakes.h"

namespace torvex::test {
namespace {

class ProgramOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string strings = dir_.file("share") + "/Strings/";
        std::filesystem::create_directories(strings + "win");
        WriteFileBytes(strings + "Strings.ini", "[IString]\nLanguage_new=English USA\n");
        WriteFileBytes(strings + "StrSysIds.ini", "");
        WriteFileBytes(strings + "win/Strings_English USA.lng", WindowLanguageFile());
        ASSERT_EQ(IString_Init(), 1);
        ASSERT_TRUE(state_.Ok());
        globals->Quiet = 1;
        QtApp();
        qwin_Init();
        ASSERT_TRUE(win_RegisterWindowClasses());
        frame_ = win_CreateFrame();
        ASSERT_NE(frame_, nullptr);
        program_InstallServices();
        print_SetSystem(&printers_);
        win_InitWindowTable();
        render_CreateOptions();
        DocServices doc = DOC_Services();
        doc.askSaveChanges = [](const FileSpec&) { return DocSaveAnswer::No; };
        DOC_SetServices(doc);
    }
    void TearDown() override {
        win_CloseAllDrawingWindows();
        win_DeleteAllWindows();
        render_DestroyOptions();
        win_Services().DefaultPrinter(false);
        gPrinterKnown = false;
        print_SetSystem(nullptr);
        program_RemoveServices();
        DOC_SetServices(DocServices{});
        if (IsWindow(frame_))
            DestroyWindow(frame_);
        qwin_FlushDeletes();
        for (int16_t i = 0; i < WIN_TABLE_SIZE; ++i)
            win_SetTableWindow(i, nullptr);
        gEditBarWindow = -1;
        IString_Term();
    }

    TempDir dir_;
    FolderRoots roots_{dir_.path().string()};
    AppSettingsScope state_;
    HWND frame_ = nullptr;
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

    // File item 20: the window's picture, on a white background without a question.
    printers_.log = PrintLog();
    app_DoMenuCommand(MENU_FILE, 20);
    EXPECT_EQ(printers_.log.pages.size(), 1u);

    // File item 18: the printer-setup dialog.
    app_DoMenuCommand(MENU_FILE, 18);
    EXPECT_EQ(printers_.dialogs, 2);
    EXPECT_TRUE(printers_.lastWasSetup);
}

TEST_F(ProgramOutput, BitmapsDrawnWhilePrintingReachThePage) {
    win_Services().DefaultPrinter(true);
    PrintJob* job = print_CreateContext("Bitmap");
    ASSERT_TRUE(print_StartPage(job));
    QImage bitmap(10, 10, QImage::Format_RGB32);
    bitmap.fill(0xFF00FF00u);
    globals->Printing = 1;
    win2d_DrawBitmap(2, 100, 100, 140, 120, &bitmap, 0);
    globals->Printing = 0;
    print_EndDocument(job, true);
    ASSERT_EQ(printers_.log.pages.size(), 1u);
    EXPECT_EQ(printers_.log.pages[0].pixel(138, 118), 0xFF00FF00u);
    EXPECT_EQ(printers_.log.pages[0].pixel(141, 118), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace torvex::test
