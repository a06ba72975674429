// The Print Layout dialog typed into and clicked as its user would, over a
// printer of 8 x 10.5 printable inches and a written sheet file: the layout
// modes, pages typed, the overlap cut to its limit and ignored on one page,
// metric sheets, entries that cannot be read (kept in the dialog, named, OK
// disabled, the record untouched), the page cap, Cancel restoring the record
// and the selected-only box with nothing selected.
#include <QtTest/QTest>
#include <cstdio>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/drafting/drawsize_dialog.h"
#include "modeling/ports/message_port.h"
#include "modeling/printing/pagelayout/drawsize.h"
#include "modeling/printing/print_setup.h"
#include "modeling/printing/print_system.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "tests/tools/auxview/dialog_user.h"

namespace torvex::test {
namespace {

// 8 x 10.5 printable inches at 100 dpi inside a half-inch border.
class FakePrinter : public PrinterMetricsSource {
  public:
    // The edges are inclusive dots, vertical pair first: 0 to 1049 is 1050 dots, 10.5 inches at
    // 100 dpi, and 0 to 799 is 800 dots, 8 inches.
    bool Read(PrinterMetrics* out) override {
        if (!answers)
            return false;
        out->DpiX = 100;
        out->DpiY = 100;
        out->PrintableRect = PrinterRect{0, 1049, 0, 799};
        out->PaperRect = PrinterRect{-50, 1099, -50, 849};
        return true;
    }
    // Set to false, Read fails and leaves its output untouched, which is how a test gets a printer
    // without a page.
    bool answers = true;
};

// Stands in for the message box: it keeps each text and returns at once, so a test can count the
// messages and read them without anyone to close a box.
class Messages : public MessagePort {
  public:
    int MessageBox(int, const std::string& text, const std::string&) override {
        shown.push_back(text);
        return 1;
    }
    std::vector<std::string> shown;
};

// A Print Setup the user confirms after turning the paper to landscape.
class LandscapeSetup : public PrintSystem {
  public:
    // Only runs in setup mode are counted. The device mode is replaced by a fresh one holding just
    // the orientation, and true reports the run as confirmed.
    bool RunDialog(PrintSetup* setup, bool setupDialog, HWND) override {
        runs += setupDialog ? 1 : 0;
        setup->devMode = PrintDevMode{};
        setup->devMode->orientation = DMORIENT_LANDSCAPE;
        return true;
    }
    int runs = 0;
};

// The sheet file path, printer source, message port and current page setup are program-wide. SetUp
// points them at members of this fixture, so TearDown has to detach them before those members are
// destroyed.
class DrawSizeDialogTest : public DialogUserFixture {
  protected:
    void SetUp() override {
        DialogUserFixture::SetUp();
        const std::string path = dir_.file("DrawSize.ini");
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The file's order gives the list positions the tests choose by. Item 0 is the free size,
        // so Letter is 1 and Tabloid 2, or A4 is 1 and A3 is 2 in metric; among the scales 1:2 is
        // item 2 and 2:1 is item 3.
        std::fputs(
            "[_EnglishDrawingSizes]\nLetter=1\nTabloid=3\n"
            "[_MetricDrawingSizes]\nA4=9\nA3=10\n"
            "[Letter]\nWidth=8.5\nHeight=11\n[Tabloid]\nWidth=11\nHeight=17\n"
            "[A4]\nWidth=210\nHeight=297\n[A3]\nWidth=297\nHeight=420\n"
            "[_DrawingScales]\n1:1=1\n1:2=0.5\n2:1=2\n",
            f);
        // Closing flushes the buffered text, so the file is complete before its path is handed
        // over.
        std::fclose(f);
        drawsize_SetIniPath(path);
        drawsize_SetMetricsSource(&printer_);
        // Metrics left by an earlier test are cleared, so sizes can only come from this fixture's
        // printer.
        drawsize_Metrics() = PrinterMetrics();
        message_SetPort(&messages_);
        // A negative size marks it as automatic: GetWidth(false) returns -8, GetWidth(true)
        // returns 8.
        page_.SetWidth(-8.0);
        page_.SetHeight(-10.5);
        globals->CurrentPageSetup = &page_;
    }
    void TearDown() override {
        globals->CurrentPageSetup = nullptr;
        message_SetPort(nullptr);
        drawsize_SetMetricsSource(nullptr);
        drawsize_Metrics() = PrinterMetrics();
        drawsize_SetIniPath("");
        TXT_SetDisplayPrefsProvider({});
        DialogUserFixture::TearDown();
    }
    static void Metric(bool on) {
        TXT_DisplayPrefs prefs;
        prefs.UnitType = on ? UNIT_MM : UNIT_INCH;
        // The lambda holds its own copy of prefs, because it is called after this function has
        // returned.
        TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
    }
    static void Choose(kelDialog& d, int32_t id, int32_t item) {
        auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(id));
        // A failed assertion here ends only this helper; the calling test goes on and fails at its
        // own checks.
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->SetCurSel(item));
        // The change a list reports: its new selection read from the list.
        kelEventBaseList chosen(KEL_LIST_SELCHANGE, list);
        kelDialog::SendEvent(&d, id, &chosen);
    }
    // A text pasted over the field's: one change, as a user's paste makes.
    static void Paste(kelDialog& d, int32_t id, const char* text) {
        d.FindControl(id)->SetText(text);
        kelEvent changed(KEL_EDIT_TEXTCHANGE, KEL_GROUP_EDIT);
        kelDialog::SendEvent(&d, id, &changed);
    }
    static int32_t Item(kelDialog& d, int32_t id) {
        auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(id));
        // Item 0 is a real choice, the free size in the sheet list, so a missing list or an absent
        // selection is told apart by -1.
        int32_t index = -1;
        return list != nullptr && list->GetCurSel(&index, nullptr, 0) ? index : -1;
    }
    static std::string Shown(kelDialog& d, int32_t id) {
        char text[128] = "";
        d.GetItemText(id, text, sizeof text);
        return text;
    }

    FakePrinter printer_;
    Messages messages_;
    PageSetup page_;
};

TEST_F(DrawSizeDialogTest, PagesTypedMakeTheSheetAndTheOverlapIsCutAndLeftOffOnePage) {
    page_.layoutNumber = 2;
    kelDrawSizeDlgC dialog(&page_, 0, DLG_MODAL);
    Start(dialog);
    EXPECT_EQ(Item(dialog, DRAWSIZE_MODE), 2);
    EXPECT_EQ(Shown(dialog, DRAWSIZE_ACROSS), "1");
    EXPECT_NE(Shown(dialog, DRAWSIZE_RES_LINE).find("100 dpi"), std::string::npos);

    // The limit for inches is 0.75, so 1 is accepted and cut, in the field and in the record
    // alike, not refused as a bad entry.
    Type(dialog, DRAWSIZE_OVERLAP, "1");
    EXPECT_DOUBLE_EQ(std::stod(Shown(dialog, DRAWSIZE_OVERLAP)), 0.75)
        << "an overlap above the limit is cut to it";
    EXPECT_DOUBLE_EQ(page_.margin, 0.75);
    struct Case {
        const char* across;
        double width;  // what the record holds: automatic, so negative
    };
    // Each page after the overlap gives 7.25 inches, so two make -14.5 and three -21.75. One page
    // stands between them to show that the overlap is only passed over there: the three-page case
    // still uses 0.75.
    const Case cases[] = {
        {"2", -2 * (8.0 - 0.75)},
        {"1", -8.0},  // one page prints whole: no overlap taken
        {"3", -3 * (8.0 - 0.75)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.across);
        Type(dialog, DRAWSIZE_ACROSS, c.across);
        EXPECT_NEAR(page_.GetWidth(false), c.width, 1e-9);
        EXPECT_EQ(Item(dialog, DRAWSIZE_SHEET), 0) << "pages typed: the sheet is a free size";
    }
    EXPECT_EQ(page_.layoutFlags[DRAWSIZE_MULTI_PAGE], 1);
    Push(dialog, KEL_ID_OK);
    EXPECT_EQ(dialog.GetResult(), 1);
}

TEST_F(DrawSizeDialogTest, LayoutModesAndSheetsSetTheSizesInEitherUnit) {
    struct Case {
        const char* name;
        bool metric;
        int32_t mode;
        int32_t sheet;  // -1: none chosen
        double width, height;
        bool automatic;
    };
    // The sheet index counts in the list of the case's unit, and the record is in inches whichever
    // unit is shown: A4's 210 mm becomes about 8.27. The free item leaves 8 x 10.5 as it is but
    // makes the size fixed, no longer automatic.
    const Case cases[] = {
        {"one printer page", false, 0, -1, 8.0, 10.5, true},
        {"a named inch sheet", false, 1, 2, 11.0, 17.0, false},
        {"a named metric sheet, read in mm", true, 1, 1, 210.0 / 25.4, 297.0 / 25.4, false},
        {"the free item keeps the size", true, 1, 0, 8.0, 10.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Metric(c.metric);
        // OK in the previous case kept its sizes in the record, so each case starts again from the
        // automatic page. Mode 3 is used by none of the cases, so choosing c.mode is always a
        // change.
        page_ = PageSetup();
        page_.SetWidth(-8.0);
        page_.SetHeight(-10.5);
        page_.layoutNumber = 3;
        kelDrawSizeDlgC dialog(&page_, 0, DLG_MODAL);
        Start(dialog);
        Choose(dialog, DRAWSIZE_MODE, c.mode);
        if (c.sheet >= 0)
            Choose(dialog, DRAWSIZE_SHEET, c.sheet);
        EXPECT_EQ(page_.layoutNumber, c.mode);
        EXPECT_NEAR(page_.GetWidth(true), c.width, 1e-9);
        EXPECT_NEAR(page_.GetHeight(true), c.height, 1e-9);
        EXPECT_EQ(page_.IsWidthAutomatic(), c.automatic);
        Push(dialog, KEL_ID_OK);
    }
    // The metric limit is a round 20 mm, not 0.75 inch converted (19.05 mm), so the record holds
    // about 0.787 inch.
    Metric(true);
    kelDrawSizeDlgC dialog(&page_, 0, DLG_MODAL);
    Start(dialog);
    Choose(dialog, DRAWSIZE_MODE, 3);
    Type(dialog, DRAWSIZE_OVERLAP, "25");
    EXPECT_DOUBLE_EQ(std::stod(Shown(dialog, DRAWSIZE_OVERLAP)), 20.0) << "25 mm is cut to 20 mm";
    EXPECT_NEAR(page_.margin, 20.0 / 25.4, 1e-12);
    EXPECT_EQ(Shown(dialog, DRAWSIZE_WIDTH_UNIT), UNIT_GetName(UNIT_MM, 2));
}

TEST_F(DrawSizeDialogTest, AnEntryThatCannotBeReadIsNamedAndNeverReachesTheRecord) {
    struct Case {
        int32_t field;
        const char* text;
        const char* named;  // a word of the message line
    };
    // The last entry is a valid positive number, yet at 8 inches a page it would need about 12500
    // pages across, so the message names the pages and not the width.
    const Case cases[] = {
        {DRAWSIZE_OVERLAP, "abc", "overlap"}, {DRAWSIZE_SCALE, "x", "scale"},
        {DRAWSIZE_SCALE, "0", "scale"},       {DRAWSIZE_ACROSS, "0", "across"},
        {DRAWSIZE_DOWN, "-2", "down"},        {DRAWSIZE_WIDTH, "-1", "width"},
        {DRAWSIZE_HEIGHT, "tall", "height"},  {DRAWSIZE_WIDTH, "100000", "pages"},
    };
    page_.layoutNumber = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        messages_.shown.clear();
        kelDrawSizeDlgC dialog(&page_, 0, DLG_MODAL);
        Start(dialog);
        // Copied after the dialog has opened, so only what the pasted entry does to the record is
        // compared.
        const PageSetup before = page_;
        Paste(dialog, c.field, c.text);
        EXPECT_TRUE(page_ == before) << "the record took an entry it cannot use";
        EXPECT_NE(dialog.Problem().find(c.named), std::string::npos) << dialog.Problem();
        EXPECT_EQ(Shown(dialog, DRAWSIZE_MESSAGE), dialog.Problem());
        EXPECT_FALSE(Enabled(dialog, KEL_ID_OK));
        // OK is pushed although it is disabled: the dialog must stay open and give exactly one
        // message, counted from the list cleared at the top of the case.
        Push(dialog, KEL_ID_OK);
        EXPECT_NE(dialog.GetResult(), 1) << "OK closed on a bad entry";
        EXPECT_EQ(messages_.shown.size(), 1u);
        // Mended, the entry is taken and OK comes back.
        Paste(dialog, c.field, c.field == DRAWSIZE_WIDTH || c.field == DRAWSIZE_HEIGHT ? "9" : "1");
        // For the overlap the mending text is 1, above the limit; it counts as readable, since it
        // is cut and leaves no problem behind.
        EXPECT_TRUE(dialog.Problem().empty()) << dialog.Problem();
        EXPECT_TRUE(Enabled(dialog, KEL_ID_OK));
        // Cancel undoes the mended entry, so the next case meets the same record; the loop never
        // resets page_ itself.
        Push(dialog, KEL_ID_CANCEL);
    }
}

TEST_F(DrawSizeDialogTest, CancelPutsTheRecordBackFieldForField) {
    page_.layoutNumber = 1;
    page_.SetWidth(11.0);
    page_.SetHeight(17.0);
    page_.SetScale(0.5);
    page_.layoutFlags = {1, 0, 1, 0};
    page_.origin = Pt3D(-1, -2, 0);
    // Copied before the dialog exists, so anything that opening it writes to the record must be
    // undone as well.
    const PageSetup before = page_;
    {
        kelDrawSizeDlgC dialog(&page_, 0, DLG_MODAL);
        Start(dialog);
        EXPECT_EQ(Item(dialog, DRAWSIZE_SHEET), 2) << "the sheet of the record's size is chosen";
        EXPECT_EQ(Item(dialog, DRAWSIZE_SCALE_LIST), 2) << "and the scale of its value";
        Choose(dialog, DRAWSIZE_SCALE_LIST, 3);
        Choose(dialog, DRAWSIZE_SHEET, 1);
        Click(dialog, DRAWSIZE_SHOW_PAGES_BOX);
        EXPECT_DOUBLE_EQ(page_.GetScale(), 2.0) << "the window follows the dialog live";
        EXPECT_DOUBLE_EQ(page_.GetWidth(true), 8.5);
        Push(dialog, KEL_ID_CANCEL);
        EXPECT_EQ(dialog.GetResult(), 0);
    }
    EXPECT_TRUE(page_ == before);
    // Origin and flags are also compared directly, so the test does not depend on what the
    // record's equality covers.
    EXPECT_EQ(page_.origin.x, before.origin.x);
    EXPECT_EQ(page_.layoutFlags, before.layoutFlags);
    // Closed another way than by its buttons, the dialog restores the record too.
    {
        kelDrawSizeDlgC dialog(&page_, 0, DLG_MODAL);
        Start(dialog);
        Type(dialog, DRAWSIZE_SCALE, "4");
        // Ends the dialog with no button event, so the restoring cannot rest on the Cancel handler
        // alone. The record is compared after the block, when the dialog has been destroyed too.
        dialog.EndDialog(0);
    }
    EXPECT_TRUE(page_ == before);
}

TEST_F(DrawSizeDialogTest, ThePrinterChoicesOutliveCancel) {
    LandscapeSetup system;
    print_SetSystem(&system);
    // The setup is global and the fake Print Setup changes it, so a copy is kept and put back
    // before the checks.
    const PrintSetup keptSetup = gPrintSetup;
    // Starting from 0 makes the single click below turn the box on, so a 1 after Cancel can only
    // come from that click.
    drawsize_SetUsePrinterResolution(0);
    const PageSetup before = page_;
    {
        kelDrawSizeDlgC dialog(&page_, 0, DLG_MODAL);
        Start(dialog);
        Click(dialog, DRAWSIZE_PRINTER_RES);
        Type(dialog, DRAWSIZE_SCALE, "3");
        Push(dialog, DRAWSIZE_PRINT_SETUP);
        Push(dialog, KEL_ID_CANCEL);
    }
    // Detached here because system is a local of this test and must not stay registered after it
    // ends.
    print_SetSystem(nullptr);
    gPrintSetup = keptSetup;
    EXPECT_EQ(system.runs, 1);
    EXPECT_EQ(drawsize_UsePrinterResolution(), 1) << "the printer-resolution box is undone by Cancel";
    EXPECT_EQ(page_.IsLandscape(), 1) << "the paper turned in Print Setup is undone by Cancel";
    EXPECT_DOUBLE_EQ(page_.GetScale(), before.GetScale()) << "the rest of the sheet is put back";
    drawsize_SetUsePrinterResolution(0);
}

TEST_F(DrawSizeDialogTest, NothingSelectedLeavesTheSelectedOnlyBoxClearAndDisabled) {
    // The record asks for selected only, so a clear box shows that the empty selection overrides
    // the stored flag.
    page_.layoutFlags[DRAWSIZE_SELECTED_ONLY] = 1;
    kelDrawSizeDlgC dialog(&page_, 0, DLG_MODAL);
    Start(dialog);
    auto* box = dynamic_cast<kelCheckBtnControl*>(dialog.FindControl(DRAWSIZE_SELECTED));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_FALSE(Enabled(dialog, DRAWSIZE_SELECTED));
    // No drawing: nothing to fit or centre.
    for (int32_t id : {DRAWSIZE_FIT_SCALE, DRAWSIZE_FIT_SHEET, DRAWSIZE_CENTER})
        EXPECT_FALSE(Enabled(dialog, id)) << id;
}

TEST_F(DrawSizeDialogTest, WithoutAnyPageTheDialogSaysWhyAndCloses) {
    // With no printer answer and the metrics cleared in SetUp there is no page to lay out, so the
    // dialog ends with 0 during Start, before any button is pushed.
    printer_.answers = false;
    const PageSetup before = page_;
    kelDrawSizeDlgC dialog(&page_, 0, DLG_MODAL);
    Start(dialog);
    EXPECT_EQ(dialog.GetResult(), 0);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_TRUE(page_ == before);
}

}  // namespace
}  // namespace torvex::test
