// The program's wiring over the real frame (Qt offscreen): the language
// texts of the window table, the shipped factory preferences, the application
// state, every service installed, the drawing-window table and the render
// settings; no message box waits for an answer and closing windows saves nothing.
#pragma once

#include <gtest/gtest.h>

#include "modeling/main/program_services.h"
#include "tests/display/window_fixture.h"
#include "tests/support/folder_roots.h"

namespace torvex::test {

class ProgramWindowsFixture : public ::testing::Test {
  protected:
    // The texts of the test's installation: the window table's by default.
    virtual void WriteTexts() { WriteEnglishTexts(dir_.file("share"), WindowLanguageFile()); }

    void SetUp() override {
        WriteTexts();
        InstallFactoryPrefs(dir_.file("share"));
        ASSERT_EQ(IString_Init(), 1);
        ASSERT_TRUE(state_.Ok());
        globals->Quiet = 1;  // no message box waits for an answer
        QtApp();
        qwin_Init();
        ASSERT_TRUE(win_RegisterWindowClasses());
        frame_ = win_CreateFrame();
        ASSERT_NE(frame_, nullptr);
        program_InstallServices();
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

    TableWindowRecord* Current() {
        TableWindowRecord* record = nullptr;
        win_GetCurrentWindow(&record);
        return record;
    }

    TempDir dir_;
    FolderRoots roots_{dir_.path().string()};
    AppSettingsScope state_;
    HWND frame_ = nullptr;
};

}  // namespace torvex::test
