// The Print Layout dialog in the program as the start-up leaves it (under
// xvfb-run), driven by a journal through the real getter on a drawing of
// lines: File > Drawing Size... opens it on the window's sheet; the sheet and
// pages mode chosen, two pages across typed (the sheet list falls back to its
// free item), an overlap of 1 inch cut to 0.75, one page across taking the
// whole printable width, two again; OK marks the document changed and File >
// Save As writes a document whose page setup, read back, is the dialog's. A
// second journal changes the scale, sheet and pages and cancels: the record,
// the changed mark and the undo history are as they were, and with nothing
// selected the selected-only box is disabled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/drafting/drawsize_dialog.h"
#include "modeling/display/window/window_table.h"
#include "modeling/printing/pagelayout/drawsize.h"
#include "modeling/selection/selection.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/undolist.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

constexpr int16_t kFileMenu = 129;
constexpr int16_t kDrawingSize = 17;

// The open Print Layout dialog; null when none is.
kelDrawSizeDlgC* OpenDialog() {
    for (int32_t i = 0; i < gDialogList.GetCount(); ++i)
        if (auto* d = dynamic_cast<kelDrawSizeDlgC*>(gDialogList.GetAt(i)); d != nullptr && d->IsOpen())
            return d;
    return nullptr;
}

// What the user does in the dialog File > Drawing Size... opened; opened
// tells whether one did.
std::function<void()> InDialog(bool* opened, std::function<void(kelDrawSizeDlgC*)> user) {
    return [opened, user] {
        kelDrawSizeDlgC* d = OpenDialog();
        *opened = d != nullptr;
        if (d != nullptr)
            user(d);
    };
}

// What the user does to the open dialog, as its controls receive it.
void Choose(kelDialog& d, int32_t id, int32_t item) {
    if (auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(id));
        list != nullptr && list->SetCurSel(item)) {
        kelEvent chosen(KEL_LIST_SELCHANGE, KEL_GROUP_LIST);
        kelDialog::SendEvent(&d, id, &chosen);
    }
}
void Enter(kelDialog& d, int32_t id, const char* text) {
    d.FindControl(id)->SetText(text);
    kelEvent changed(KEL_EDIT_TEXTCHANGE, KEL_GROUP_EDIT);
    kelDialog::SendEvent(&d, id, &changed);
}
void Push(kelDialog& d, int32_t id) {
    kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
    kelDialog::SendEvent(&d, id, &pushed);
}
int32_t Item(kelDialog& d, int32_t id) {
    auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(id));
    int32_t index = -1;
    return list != nullptr && list->GetCurSel(&index, nullptr, 0) ? index : -1;
}
// The pixels of the dialog's preview in a colour.
int PreviewPixels(kelDrawSizeDlgC& d, QRgb colour) {
    InvalidateRect(d.GetHwnd(), nullptr, true);
    UpdateWindow(d.GetHwnd());
    const QImage* image = qwin_WindowImage(d.GetHwnd());
    if (image == nullptr)
        return -1;
    int n = 0;
    const kelRect& r = d.PreviewRect();
    for (int y = r.top + 1; y < r.bottom; ++y)
        for (int x = r.left + 1; x < r.right; ++x)
            n += image->valid(x, y) && (image->pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    return n;
}
double Shown(kelDialog& d, int32_t id) {
    double value = 0.0;
    return d.GetItemDouble(id, &value) == 1 ? value : -1.0;
}

class DrawSizeSession : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        for (double y : {0.0, 10.0, 20.0}) {
            const Pt3D a(-30, y, 0), b(30, y + 5, 0);
            ASSERT_TRUE(ModelList->Append(new LineClass(&a, &b)));
        }
    }
    // One printable page of the program's printer, less an overlap.
    static double PageWidth(double overlap) {
        double h = 0.0, w = 0.0;
        EXPECT_EQ(DrawSize_GetPrintableSize(&h, &w, overlap, 1.0), 1);
        return w;
    }
};

TEST_F(DrawSizeSession, PagesAndOverlapTypedAreKeptOnOkAndSavedWithTheDocument) {
    bool opened = false;
    int32_t sheetItem = -1;
    double cutOverlap = 0.0, twoPages = 0.0, onePage = 0.0;
    int16_t result = -1;
    int changedAfterOk = -1;
    int sheetInk = -1;
    PageSetup chosen;
    TableWindowRecord* record = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
         if (win_GetCurrentWindow(&record))
             record->changed = 0;
     })
        .Menu(kFileMenu, kDrawingSize)
        .Wait(200)
        .Do(InDialog(&opened,
                     [&](kelDrawSizeDlgC* d) {
                         sheetInk = PreviewPixels(*d, qRgb(100, 100, 100));
                         Choose(*d, DRAWSIZE_MODE, 3);
                         Enter(*d, DRAWSIZE_ACROSS, "2");
                         sheetItem = Item(*d, DRAWSIZE_SHEET);
                         Enter(*d, DRAWSIZE_OVERLAP, "1");
                         cutOverlap = Shown(*d, DRAWSIZE_OVERLAP);
                         twoPages = globals->CurrentPageSetup->GetWidth(true);
                         Enter(*d, DRAWSIZE_ACROSS, "1");
                         onePage = globals->CurrentPageSetup->GetWidth(true);
                         Enter(*d, DRAWSIZE_ACROSS, "2");
                         Push(*d, KEL_ID_OK);
                         result = d->GetResult();
                     }))
        // The record the dialog's loop ends on, before the menu takes commands again.
        .Move({0, 0, 0})
        .Wait(200)
        .Do([&] {
            chosen = *globals->CurrentPageSetup;
            changedAfterOk = record != nullptr ? record->changed : -1;
        })
        .SaveAs()
        .Wait(200);
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(opened) << "File > Drawing Size... opened no Print Layout dialog";
    EXPECT_EQ(result, 1);
    EXPECT_EQ(changedAfterOk, 1) << "OK left the document unchanged";
    EXPECT_GT(sheetInk, 50) << "the preview shows no sheet";
    EXPECT_EQ(sheetItem, 0) << "pages typed: the sheet list shows its free item";
    EXPECT_DOUBLE_EQ(cutOverlap, 0.75);
    EXPECT_NEAR(twoPages, 2 * PageWidth(0.75), 1e-9);
    EXPECT_NEAR(onePage, PageWidth(0.0), 1e-9) << "one page across takes no overlap";
    EXPECT_EQ(chosen.layoutNumber, 3);
    EXPECT_DOUBLE_EQ(chosen.margin, 0.75);
    EXPECT_TRUE(chosen.IsWidthAutomatic()) << "the width follows the pages";
    EXPECT_EQ(chosen.layoutFlags[DRAWSIZE_MULTI_PAGE], 1);
    ASSERT_NE(record, nullptr);
    ASSERT_FALSE(savedPath_.empty()) << "File > Save As wrote no document";

    // The document read back gives the window the dialog's page setup.
    *globals->CurrentPageSetup = PageSetup();
    ASSERT_TRUE(session_VisitDocument(savedPath_, [](const std::vector<EntData*>&) {}));
    EXPECT_TRUE(*globals->CurrentPageSetup == chosen);
}

TEST_F(DrawSizeSession, CancelLeavesTheSheetTheChangedMarkAndTheHistoryAsTheyWere) {
    bool opened = false, selectedEnabled = true, selectedChecked = true;
    bool followed = false;
    int16_t result = -1;
    TableWindowRecord* record = nullptr;
    PageSetup before;
    int16_t undoBefore = -1;
    DrawingSession s = Session();
    s.Do([&] {
         gSelect->DeselectAll(false);
         globals->CurrentPageSetup->layoutFlags[DRAWSIZE_SELECTED_ONLY] = 1;
         if (win_GetCurrentWindow(&record))
             record->changed = 0;
         before = *globals->CurrentPageSetup;
         undoBefore = undo_GetCurrent() != nullptr ? undo_GetCurrent()->CountUndo() : -1;
     })
        .Menu(kFileMenu, kDrawingSize)
        .Wait(200)
        .Do(InDialog(&opened,
                     [&](kelDrawSizeDlgC* d) {
                         selectedEnabled = IsWindowEnabled(d->FindControl(DRAWSIZE_SELECTED)->GetHwnd());
                         auto* box = dynamic_cast<kelCheckBtnControl*>(d->FindControl(DRAWSIZE_SELECTED));
                         selectedChecked = box != nullptr && box->IsChecked();
                         Choose(*d, DRAWSIZE_MODE, 3);
                         Enter(*d, DRAWSIZE_SCALE, "2.5");
                         Enter(*d, DRAWSIZE_DOWN, "3");
                         Enter(*d, DRAWSIZE_WIDTH, "30");
                         followed = globals->CurrentPageSetup->GetScale() == 2.5;
                         Push(*d, KEL_ID_CANCEL);
                         result = d->GetResult();
                     }))
        .Wait(200);
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(opened) << "File > Drawing Size... opened no Print Layout dialog";
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(followed) << "the window did not follow the dialog while it was open";
    EXPECT_FALSE(selectedEnabled) << "nothing is selected, yet the selected-only box is enabled";
    EXPECT_FALSE(selectedChecked);
    EXPECT_TRUE(*globals->CurrentPageSetup == before) << "Cancel left the sheet changed";
    EXPECT_EQ(globals->CurrentPageSetup->layoutFlags, before.layoutFlags);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->changed, 0) << "Cancel marked the document changed";
    EXPECT_EQ(undo_GetCurrent() != nullptr ? undo_GetCurrent()->CountUndo() : -1, undoBefore);
}

TEST_F(DrawSizeSession, FittingAndCentringWorkOnTheDrawingsLines) {
    bool opened = false;
    double fitted = 0.0, centreX = 1e9, centreY = 1e9, sheetWidth = 0.0, sheetHeight = 0.0;
    bool fitsDrawing = false;
    int boxOnly = -1, withLines = -1;
    DrawingSession s = Session();
    s.Menu(kFileMenu, kDrawingSize)
        .Wait(200)
        .Do(InDialog(&opened,
                     [&](kelDrawSizeDlgC* d) {
                         PageSetup& page = *globals->CurrentPageSetup;
                         // The preview draws the lines themselves once its box is ticked.
                         const QRgb ink = qRgb(0, 0, 0);
                         boxOnly = PreviewPixels(*d, ink);
                         if (auto* box =
                                 dynamic_cast<kelCheckBtnControl*>(d->FindControl(DRAWSIZE_PREVIEW_DRAWS))) {
                             box->SetCheck(1);
                             kelEvent clicked(KEL_CHECK_CLICKED, KEL_GROUP_CHECKBTN);
                             kelDialog::SendEvent(d, DRAWSIZE_PREVIEW_DRAWS, &clicked);
                         }
                         withLines = PreviewPixels(*d, ink);
                         Push(*d, DRAWSIZE_FIT_SCALE);
                         fitted = page.GetScale();
                         sheetWidth = page.GetWidth(true);
                         sheetHeight = page.GetHeight(true);
                         Enter(*d, DRAWSIZE_SCALE, "0.1");
                         Push(*d, DRAWSIZE_CENTER);
                         centreX = page.origin.x + page.GetWidth(true) / page.GetScale() / 2.0;
                         centreY = page.origin.y + page.GetHeight(true) / page.GetScale() / 2.0;
                         // The sheet fitted to the drawing: the drawing's box, 2 % wider a side, at the
                         // scale.
                         Choose(*d, DRAWSIZE_MODE, 3);
                         Push(*d, DRAWSIZE_FIT_SHEET);
                         fitsDrawing = std::abs(page.GetWidth(false) - 60.0 * 1.04 * 0.1) < 1e-9 &&
                                       std::abs(page.GetHeight(false) - 25.0 * 1.04 * 0.1) < 1e-9 &&
                                       std::abs(page.origin.x + 30.0 * 1.04) < 1e-9;
                         Push(*d, KEL_ID_OK);
                     }))
        .Move({0, 0, 0})
        .Wait(200);
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(opened) << "File > Drawing Size... opened no Print Layout dialog";
    // The lines span 60 x 25 units; enlarged by 2 % a side they fill the sheet's
    // tighter side.
    EXPECT_NEAR(fitted, std::min(sheetWidth / (60.0 * 1.04), sheetHeight / (25.0 * 1.04)), 1e-9);
    EXPECT_NEAR(centreX, 0.0, 1e-9) << "the sheet is not centred on the drawing";
    EXPECT_NEAR(centreY, 12.5, 1e-9);
    EXPECT_TRUE(fitsDrawing) << "Fit Sheet to Drawing did not size the sheet to the drawing";
    EXPECT_GT(withLines, boxOnly + 50) << "the preview does not draw the drawing's lines";
}

}  // namespace
}  // namespace torvex::test
