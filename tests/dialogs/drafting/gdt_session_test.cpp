// The Feature Control dialog behind the GD&T frame tool, in the program as the
// start-up leaves it (under xvfb-run), driven by a journal through the real
// getter: the "Dimen:" palette's GD&T item on its frame sub-tool, two clicks,
// then in the dialog two rows chosen and typed, the first row's datum button
// pushed and a datum letter typed in the Datum Reference dialog it opens, OK;
// File > Save As writes a frame whose record, read back, is what was typed.
// Model To Sheet: a block picked by a click, Layout > Drawing Sheet... opens
// the Model To Sheet dialog on the shipped layout, the shaded and wireframe
// methods chosen and a scale typed, OK; the saved sheet's views, read back,
// draw with the chosen methods at the typed scale.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/gdt_frame.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/dialogs/drafting/datumref_dialog.h"
#include "modeling/dialogs/drafting/drawwiz_dialog.h"
#include "modeling/dialogs/drafting/gdt_dialog.h"
#include "modeling/dialogs/drafting/gdt_feature_page.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/auxview/drawing_sheet.h"
#include "modeling/tools/dimensions/dimtool_palette.h"
#include "modeling/tools/dimensions/dimtool_state.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/tabs/tabs.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

// The open dialog of the kind; null when none is.
template <typename Dialog>
Dialog* OpenDialog() {
    for (int32_t i = 0; i < gDialogList.GetCount(); ++i)
        if (auto* d = dynamic_cast<Dialog*>(gDialogList.GetAt(i)); d != nullptr && d->IsOpen())
            return d;
    return nullptr;
}

// What the user does to the open dialog, as its controls receive it.
void Choose(kelDialog& d, int32_t id, int32_t entry) {
    if (auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(id));
        list != nullptr && list->SetCurSel(entry)) {
        kelEvent chosen(KEL_LIST_SELCHANGE, KEL_GROUP_LIST);
        kelDialog::SendEvent(&d, id, &chosen);
    }
}
void Enter(kelDialog& d, int32_t id, const char* text) {
    d.FindControl(id)->SetText(text);
    kelEvent changed(KEL_EDIT_TEXTCHANGE, KEL_GROUP_EDIT);
    kelDialog::SendEvent(&d, id, &changed);
}
void Radio(kelDialog& d, int32_t id) {
    if (auto* radio = dynamic_cast<kelRadioBtnControl*>(d.FindControl(id)))
        radio->SetCheck(1);
    kelEvent clicked(KEL_RADIO_CLICKED, KEL_GROUP_RADIOBTN);
    kelDialog::SendEvent(&d, id, &clicked);
}
void Push(kelDialog& d, int32_t id) {
    kelEventPushBtn pushed(KEL_BTN_PRESSED);
    kelDialog::SendEvent(&d, id, &pushed);
}

class GdtFrameDialogSession : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(dimtool_Palette(), nullptr);
        shell_Services().DataEntryBarCreate();
        gSCData->SetSnapFilter(SNAP_GRID, 0, 0);
        LastGDTSelect = 0;
    }
};

TEST_F(GdtFrameDialogSession, TwoRowsAndADatumTypedAreTheSavedFramesRecord) {
    bool frameOpened = false, datumOpened = false;
    int16_t datumResult = -1, frameResult = -1;
    DrawingSession s = Session();
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_GDT).EntryButton(2).Wait(100);
    s.Click({0, 0, 0}).Click({3, 3, 0}).Wait(300);
    // The rows typed, then the first row's datum button: its dialog stays open for the next step.
    s.Do([&] {
        kelGDTDlgC* d = OpenDialog<kelGDTDlgC>();
        frameOpened = d != nullptr;
        if (d == nullptr)
            return;
        d->Tabs()->SelectPage(GDTDLG_FRAME_PAGE);
        Radio(*d, GDTFRAME_TWO);
        Choose(*d, GDTFRAME_CHARAC, 8);
        Choose(*d, GDTFRAME_SHAPE, 1);
        Enter(*d, GDTFRAME_TOLERANCE, "0.01");
        Choose(*d, GDTFRAME_MATCOND, 1);
        Choose(*d, GDTFRAME_CHARAC + 1, 6);
        Enter(*d, GDTFRAME_TOLERANCE + 1, "0.004");
        Push(*d, GDTFRAME_DATUMS);
    });
    s.Wait(300).Do([&] {
        kelDatumRefDlgC* d = OpenDialog<kelDatumRefDlgC>();
        datumOpened = d != nullptr;
        if (d == nullptr)
            return;
        Radio(*d, DATUMREF_KIND_ONE);
        Enter(*d, DATUMREF_LETTERS1, "A");
        Push(*d, DATUMREF_OK);
        datumResult = d->GetResult();
    });
    // The record after the datum dialog's OK ends its loop; the frame's OK comes after that.
    s.Wait(300).Move({5, 5, 0}).Wait(300).Do([&] {
        if (kelGDTDlgC* d = OpenDialog<kelGDTDlgC>()) {
            Push(*d, GDTDLG_OK);
            frameResult = d->GetResult();
        }
    });
    s.Move({5, 5, 0}).Wait(300).SaveAs().Wait(200);
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(frameOpened) << "the frame tool opened no Feature Control dialog";
    ASSERT_TRUE(datumOpened) << "the datum button opened no Datum Reference dialog";
    EXPECT_EQ(datumResult, 1);
    EXPECT_EQ(frameResult, 1);
    ASSERT_FALSE(savedPath_.empty()) << "File > Save As wrote no document";

    std::vector<GdtFrameRecord> frames;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities)
            if (DimenClass* dim = dim_Of(e); dim != nullptr && dim->GdtFrame != nullptr)
                frames.push_back(*dim->GdtFrame);
    }));
    ASSERT_EQ(frames.size(), 1u);
    const GdtFrameRecord& f = frames[0];
    EXPECT_EQ(f.FrameKind, 2);
    EXPECT_EQ(f.Rows[0].GeomCharac, 8);
    EXPECT_EQ(f.Rows[0].TolShape, 1);
    EXPECT_NEAR(f.Rows[0].Tolerance, 0.01, 1e-12);
    EXPECT_EQ(f.Rows[0].TolModMatCond, 1);
    EXPECT_EQ(f.Rows[0].Datums[0].RefKind, 1);
    EXPECT_STREQ(f.Rows[0].Datums[0].Datum, "A");
    EXPECT_EQ(f.Rows[0].Datums[1].RefKind, -1);
    EXPECT_EQ(f.Rows[1].GeomCharac, 6);
    EXPECT_EQ(f.Rows[1].TolShape, -1);
    EXPECT_NEAR(f.Rows[1].Tolerance, 0.004, 1e-12);
    EXPECT_EQ(f.Rows[1].Datums[0].RefKind, -1);
    EXPECT_EQ(UndoNames().size(), 1u) << "the frame is one undo step";
}

constexpr int16_t kLayoutMenu = 131;
constexpr int16_t kDrawingSheetRow = 12;

class ModelToSheetDialogSession : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        // The session's layouts folder holds the layout the program ships.
        const std::filesystem::path layouts =
            std::filesystem::path(FILE_GetFolderPathEx(1, "probe")).parent_path();
        std::filesystem::create_directories(layouts);
        const std::filesystem::path shipped =
            std::filesystem::path(TORVEX_SOURCE_DATA_DIR) / "Layouts" / DRAWINGSHEET_TEMPLATE_NAME;
        if (!std::filesystem::exists(layouts / DRAWINGSHEET_TEMPLATE_NAME))
            std::filesystem::copy_file(shipped, layouts / DRAWINGSHEET_TEMPLATE_NAME);
    }
};

TEST_F(ModelToSheetDialogSession, TheSavedSheetsViewsUseTheChosenMethodsAndScale) {
    SolidClass* block = nullptr;
    bool opened = false;
    int16_t result = -1;
    std::string layout;
    DrawingSession s = Session();
    s.Do([&] { InScene([&] { block = Block(Pt3D(0, 0, 0), 10, 10, 4); }); });
    s.Wait(300).Click({5, 1, 0}).Wait(300).Do([&] {
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->Flags().selected, 1) << "the click did not pick the block";
    });
    s.Menu(kLayoutMenu, kDrawingSheetRow).Wait(300).Do([&] {
        kelDrawWizDlgC* d = OpenDialog<kelDrawWizDlgC>();
        opened = d != nullptr;
        if (d == nullptr)
            return;
        if (!d->Layouts().empty())
            layout = d->Layouts()[static_cast<size_t>(d->LayoutIndex())];
        Choose(*d, DRAWWIZ_SHADED, 2);     // code 3
        Choose(*d, DRAWWIZ_WIREFRAME, 2);  // code 20
        Enter(*d, DRAWWIZ_SCALE, "2");
        Push(*d, KEL_ID_OK);
        result = d->GetResult();
    });
    s.Move({-30, -20, 0}).Wait(500).SaveAs().Wait(200);
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(opened) << "Layout > Drawing Sheet... opened no Model To Sheet dialog";
    EXPECT_EQ(layout, DRAWINGSHEET_TEMPLATE_NAME);
    EXPECT_EQ(result, 1);
    ASSERT_FALSE(savedPath_.empty()) << "File > Save As wrote no document";

    struct Saved {
        int16_t hiddenLineMode, shadeMode;
        double scale;
    };
    std::vector<Saved> views;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities)
            if (AuxViewClass* v = auxview_Of(e)) {
                const AuxViewSettings& a = v->Settings();
                views.push_back({a.hiddenLineMode, a.shadeMode, v->GetScale()});
            }
    }));
    ASSERT_EQ(views.size(), 4u);
    for (const Saved& v : views) {
        EXPECT_EQ(v.hiddenLineMode, 3);
        EXPECT_EQ(v.shadeMode, 20);
        EXPECT_DOUBLE_EQ(v.scale, 2.0);
    }
}

}  // namespace
}  // namespace torvex::test
