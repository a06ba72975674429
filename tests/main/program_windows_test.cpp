// The program's wiring of the drawing-window table (Qt offscreen, the real
// frame): the entity model, the view model, the documents, the undo history,
// the 2D drawing layer and the shell answer from the window table, and a
// document saved with its window's page setup, PDF options and analysis
// display opens in another window with the same settings.
#include <gtest/gtest.h>

#include <filesystem>

#include "modeling/base/filetypes.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/window/window_records.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/main/program_services.h"
#include "modeling/shell/shell_services.h"
#include "modeling/undo/undo_services.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_services.h"
#include "tests/main/program_windows_fixture.h"

namespace torvex::test {
namespace {

using ProgramWindows = ProgramWindowsFixture;

TEST_F(ProgramWindows, TheLowerLayersAskTheWindowTable) {
    EXPECT_FALSE(ent_Services().HasDrawWindow());
    const int16_t id = shell_Services().CreateDrawingWindow(1);
    TableWindowRecord* record = Current();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Id(), id);
    EXPECT_TRUE(ent_Services().HasDrawWindow());

    int16_t width = 0, height = 0;
    ASSERT_TRUE(view_Host().GetWindowSize(id, &width, &height));
    EXPECT_EQ(width, record->right - record->left);
    EXPECT_EQ(height, record->bottom - record->top);
    EXPECT_FALSE(view_Host().GetWindowSize(77, &width, &height));
    gRenderOptions->staticMode = RENDER_PHONG;
    EXPECT_EQ(view_Host().StaticMode(), RENDER_PHONG);
    EXPECT_EQ(win_Services().RenderMode(), RENDER_PHONG);

    // The changed mark: through the undo history, answered to the documents, shown in the title.
    EXPECT_FALSE(DOC_Services().documentChanged());
    undo_Services().MarkDocumentChanged();
    EXPECT_EQ(record->changed, 1);
    EXPECT_TRUE(DOC_Services().documentChanged());
    EXPECT_NE(shell_Services().CurrentWindowTitle().value_or("").find("*--"), std::string::npos);
    view_Host().SetDocumentChanged(false);
    EXPECT_FALSE(DOC_Services().documentChanged());

    // The 2D layer activates windows through the table: the window's context becomes the port.
    win2d_SetCurrentDC(nullptr);
    win2d_Services().ActivateWindow(id, 0);
    EXPECT_EQ(win2d_GetCurrentDC(), win2d_WindowDC(win_TableWindow(id)));

    // An import into a document that has entities opens a new window.
    EXPECT_TRUE(DOC_Services().newWindowForImport());
    EXPECT_EQ(win_CountDrawingWindows(), 2);
    EXPECT_NE(Current(), record);
    EXPECT_EQ(shell_Services().FindWindowOfDocument("UNTITLED 1"), id) << "found ignoring case";
    EXPECT_EQ(shell_Services().FindWindowOfDocument("/nowhere/Untitled 1"), -1);

    shell_Services().CloseAllDrawingWindows();
    EXPECT_EQ(win_CountDrawingWindows(), 0);
    EXPECT_FALSE(ent_Services().HasDrawWindow());
}

TEST_F(ProgramWindows, ADocumentReopensWithItsWindowSettings) {
    for (short fileType : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
        win_CreateDrawingWindow(1);
        TableWindowRecord* a = Current();
        a->pageSetup.SetWidth(11);
        a->pageSetup.SetHeight(17);
        a->pageSetup.SetScale(2);
        a->pageSetup.SetLandscape(1);
        a->pageSetup.layoutFlags = {1, 1, 0, 1};
        a->pdf.pageLayerMaps = {{1, 2}, {5}};
        a->pdf.pages = {PdfPageSetup{}};
        a->pdf.units = 1;
        analysis_SetRange(&a->analysis, 0, -2, 3);
        analysis_SetRange(&a->analysis, 3, 8, 9);
        analysis_SetKind(&a->analysis, 2);
        a->analysis.envMap.shaderType = ENVMAP_SHADER_COLOR;
        a->analysis.envMap.green = 200;
        win_SetDocumentChanged(1);

        FileSpec spec;
        spec.SetPath(dir_.file(fileType == FILETYPE_NATIVE ? "settings.tx" : "settings.asc"));
        ASSERT_EQ(DOC_SaveNative(spec, fileType, DOC_SAVE_AS), 1);
        EXPECT_EQ(a->changed, 0) << "the save clears the changed mark";
        EXPECT_EQ(win_WindowTitle(*a).rfind(spec.name + "--", 0), 0u)
            << "and the window is named after its file";

        win_CreateDrawingWindow(0);
        TableWindowRecord* b = Current();
        ASSERT_NE(a, b);
        analysis_SetRange(&b->analysis, 3, 4, 5);
        ASSERT_EQ(DOC_ImportNative(spec, fileType, DOC_READ_OPEN), 1);
        EXPECT_EQ(b->pageSetup, a->pageSetup);
        EXPECT_EQ(b->pdf.pageLayerMaps, a->pdf.pageLayerMaps);
        EXPECT_EQ(b->pdf.pages.size(), 1u);
        EXPECT_EQ(b->pdf.units, 1);
        EXPECT_EQ(b->analysis.ranges[0], (std::pair<double, double>{-2, 3}));
        EXPECT_EQ(b->analysis.ranges[3], (std::pair<double, double>{4, 5})) << "range 3 is not stored";
        EXPECT_EQ(b->analysis.curvatureKind, 2);
        EXPECT_EQ(b->analysis.envMap.shaderType, ENVMAP_SHADER_COLOR);
        ASSERT_NE(b->analysis.envMap.picture, nullptr);
        EXPECT_EQ(b->analysis.envMap.picture->rgba[1], 200);
        EXPECT_EQ(b->document->spec.name, spec.name);
        win_CloseAllDrawingWindows();
    }
}

// Opening the document's file over it replaces every entity, so the window's
// history, which names the replaced ones, goes with them: an Undo afterwards
// has nothing left to play on entities that no longer exist.
TEST_F(ProgramWindows, AFileOpenedOverTheDocumentClearsItsWindowsHistory) {
    win_CreateDrawingWindow(1);
    TableWindowRecord* w = Current();
    ASSERT_NE(w->undo, nullptr);
    const Pt3D a(0, 0, 0), b(10, 0, 0);
    auto* line = new LineClass(&a, &b);
    ASSERT_TRUE(w->document->model->Append(line));
    FileSpec spec;
    spec.SetPath(dir_.file("history.tx"));
    ASSERT_EQ(DOC_SaveNative(spec, FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    ASSERT_EQ(w->undo->InitList("Change", 1), 1);
    ASSERT_EQ(w->undo->SaveHeader(line), 1);
    w->undo->CloseList();
    ASSERT_TRUE(w->undo->HoldsCommands());

    ASSERT_EQ(DOC_Reopen(), 1);
    EXPECT_FALSE(w->undo->HoldsCommands());
    EXPECT_EQ(w->document->model->Count(), 1);
    win_CloseAllDrawingWindows();
}

TEST_F(ProgramWindows, ADamagedWindowRecordLeavesTheWindowAsItWas) {
    win_CreateDrawingWindow(1);
    FileSpec spec;
    spec.SetPath(dir_.file("newer.tx"));
    // A page setup of a version this program does not know.
    const DocSectionHandler ours = DOC_SectionHandler(DOC_SECTION_WINDOW_SETTINGS);
    DocSectionHandler newer = ours;
    newer.write = [](DocWriteContext& ctx) {
        FIO_WriteShort(ctx.stream, ctx.mode, 2);
        FIO_WriteDouble(ctx.stream, ctx.mode, 1.0);
        return true;
    };
    DOC_SetSectionHandler(DOC_SECTION_WINDOW_SETTINGS, newer);
    ASSERT_EQ(DOC_SaveNative(spec, FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    DOC_SetSectionHandler(DOC_SECTION_WINDOW_SETTINGS, ours);

    win_CreateDrawingWindow(0);
    TableWindowRecord* b = Current();
    b->pageSetup.SetScale(7);
    b->pdf.units = 2;
    const std::string name = b->document->spec.name;
    std::vector<std::string> messages;
    DocServices doc = DOC_Services();
    doc.messageBox = [&](const std::string& text, const std::string&) { messages.push_back(text); };
    DOC_SetServices(doc);
    EXPECT_EQ(DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Page setup: a record of version 2"), std::string::npos) << messages[0];
    EXPECT_EQ(b->pageSetup.GetScale(), 7);
    EXPECT_EQ(b->pdf.units, 2) << "no record of the failed read is kept";
    EXPECT_EQ(b->document->spec.name, name);
}

}  // namespace
}  // namespace torvex::test
