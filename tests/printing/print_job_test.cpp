// The printing layer: the default printer, the dialogs, jobs, pages, page
// ranges, the measuring job, the band size check and a real PDF file.
#include <gtest/gtest.h>

#include "modeling/display/window/page_setup.h"
#include "modeling/printing/print_job.h"
#include "modeling/printing/print_setup.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_shapes.h"
#include "tests/printing/print_fixture.h"

namespace torvex::test {
namespace {

using PrintJobTest = PrintTest;

TEST_F(PrintJobTest, DefaultPrinterSetsTheDialogDefaultsAndNoPrinterClearsTheRecord) {
    EXPECT_TRUE(gPrinterKnown);
    EXPECT_EQ(gPrintSetup.flags, 0x240004u);
    EXPECT_EQ(gPrintSetup.fromPage, 1);
    EXPECT_EQ(gPrintSetup.toPage, 5);
    EXPECT_EQ(gPrintSetup.minPage, 1);
    EXPECT_EQ(gPrintSetup.maxPage, 999);
    ASSERT_TRUE(gPrintSetup.devNames.has_value());
    EXPECT_EQ(gPrintSetup.devNames->device, "Recorder");

    system_.hasPrinter = false;
    // SetUp has already filled the record, so the missing printer shows only after a second read.
    // That read must wipe the old values and not just leave them standing.
    print_InitDefaultPrinter(true);
    EXPECT_FALSE(gPrinterKnown);
    // The size field keeps its 66 in a cleared record, while the flags go to zero and the device
    // mode loses its value.
    EXPECT_EQ(gPrintSetup.size, 66u);
    EXPECT_EQ(gPrintSetup.flags, 0u);
    EXPECT_FALSE(gPrintSetup.devMode.has_value());
    EXPECT_FALSE(print_IsLandscape());
}

// Start-up leaves the default printer to be read when something needs it: the
// record stays empty until then, and the first need reads it as at once.
TEST_F(PrintJobTest, ADeferredDefaultPrinterIsReadWhenFirstNeeded) {
    // SetUp has read the printer already. The record is emptied and the known mark taken back by
    // hand to get the state before any read.
    print_InitDefaultPrinter(false);
    gPrinterKnown = false;
    print_DeferDefaultPrinter();
    EXPECT_FALSE(gPrinterKnown);
    EXPECT_FALSE(gPrintSetup.devNames.has_value());
    // Asking for the orientation is the first need here: gPrinterKnown is false just before this
    // call and true just after it.
    EXPECT_FALSE(print_IsLandscape()) << "a portrait default printer";
    EXPECT_TRUE(gPrinterKnown);
    EXPECT_EQ(gPrintSetup.flags, 0x240004u);
    EXPECT_EQ(gPrintSetup.toPage, 5);
    ASSERT_TRUE(gPrintSetup.devNames.has_value());
    EXPECT_EQ(gPrintSetup.devNames->device, "Recorder");
    // Read once: a later need keeps what was set since.
    gPrintSetup.toPage = 3;
    // A second read would put the last page back to 5, so the 3 set above shows that this call
    // reads nothing.
    print_NeedDefaultPrinter();
    EXPECT_EQ(gPrintSetup.toPage, 3);

    // Forgotten before it was needed: nothing is read later.
    print_DeferDefaultPrinter();
    // Initialising with false also drops the pending read. Without that, the need two lines down
    // would read the recorder and set gPrinterKnown again.
    print_InitDefaultPrinter(false);
    gPrinterKnown = false;
    print_NeedDefaultPrinter();
    EXPECT_FALSE(gPrinterKnown);

    // A print reads a deferred printer before it opens the device.
    print_DeferDefaultPrinter();
    PrintJob* job = print_CreateContext("@");
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(gPrinterKnown);
    print_EndDocument(job, false);
}

// The document name "@" asks for a job that only measures: resolution and rectangles are answered,
// but no document is opened on the printer and a page start is refused.
TEST_F(PrintJobTest, MeasuringJobAnswersTheRectanglesButStartsNoPage) {
    PrintJob* job = print_CreateContext("@");
    ASSERT_NE(job, nullptr);
    int16_t dx = 0, dy = 0;
    ASSERT_TRUE(print_GetResolution(job, &dx, &dy));
    EXPECT_EQ(dx, 96);
    EXPECT_EQ(dy, 96);
    int32_t top = 0, bottom = 0, left = 0, right = 0;
    ASSERT_TRUE(print_GetPrintableRect(job, &top, &bottom, &left, &right));
    // The order is top, bottom, left, right, and the last row and column are included: 1100 rows
    // run from 0 to 1099 and 850 columns from 0 to 849.
    EXPECT_EQ((std::vector<int32_t>{top, bottom, left, right}), (std::vector<int32_t>{0, 1099, 0, 849}));
    ASSERT_TRUE(print_GetPaperRect(job, &top, &bottom, &left, &right));
    // The paper is measured from the corner of the printable area, so its top and left are
    // negative. Margins of 30 and 25 give 1099 + 30 = 1129 and 849 + 25 = 874.
    EXPECT_EQ((std::vector<int32_t>{top, bottom, left, right}), (std::vector<int32_t>{-30, 1129, -25, 874}));
    EXPECT_FALSE(print_StartPage(job));
    EXPECT_TRUE(print_EndDocument(job, true));
    EXPECT_EQ(job, nullptr);
    // No document was started, so none is ended.
    EXPECT_TRUE(system_.log.calls.empty());
}

// Without PD_PAGENUMS the from and to pages are ignored and pages 1 to 32000 pass. With it both
// ends count: from 2 to 4, pages 2 and 4 print while 1 and 5 do not.
TEST_F(PrintJobTest, PageRangeFollowsThePageNumbersOption) {
    struct Case {
        uint32_t flags;
        int16_t page;
        bool printed;
    };
    gPrintSetup.fromPage = 2;
    gPrintSetup.toPage = 4;
    const Case cases[] = {
        {0, 1, true},           {0, 32000, true},        {0, 32001, false},
        {0, 0, false},          {PD_PAGENUMS, 1, false}, {PD_PAGENUMS, 2, true},
        {PD_PAGENUMS, 4, true}, {PD_PAGENUMS, 5, false},
    };
    for (const Case& c : cases) {
        gPrintSetup.flags = PRINT_DEFAULT_FLAGS | c.flags;
        PrintJob* job = print_CreateContext("Range");
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(print_IsPageInRange(job, c.page), c.printed) << c.flags << " page " << c.page;
        print_EndDocument(job, true);
    }
}

TEST_F(PrintJobTest, PagesDrawOnThePortAndEndDocumentClearsTheCallersPointer) {
    QImage screen(10, 10, QImage::Format_ARGB32);
    Win2dImageDC screenDC(&screen);
    // Makes screenDC the current port, so that the test can tell whether ending a page gives back
    // the port that was current before it.
    win2d_PortGuard guard(&screenDC);
    PrintJob* job = print_CreateContext("Pages");
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(system_.log.document, "Pages");
    ASSERT_TRUE(print_StartPage(job));
    EXPECT_EQ(win2d_GetCurrentDC(), job->pageDC.get());
    win2d_SetColor(Color8(0, 0, 0));
    win2d_FillRect(2, 10, 10, 20, 20, 0);
    // A second start ends the open page first.
    ASSERT_TRUE(print_StartPage(job));
    // Ending the page puts the screen's port back. The repeated call below finds no open page and
    // answers false, without adding a second "end page" to the log.
    EXPECT_TRUE(print_EndPage(job, 0));
    EXPECT_EQ(win2d_GetCurrentDC(), &screenDC);
    EXPECT_FALSE(print_EndPage(job, 0));
    // The job is ended through the caller's own pointer, which becomes null. Ending it once more
    // is therefore harmless and answers false.
    EXPECT_TRUE(print_EndDocument(job, true));
    EXPECT_EQ(job, nullptr);
    EXPECT_FALSE(print_EndDocument(job, true));
    EXPECT_EQ(system_.log.calls, (std::vector<std::string>{"start document", "start page", "end page",
                                                           "start page", "end page", "end document"}));
    ASSERT_EQ(system_.log.pages.size(), 2u);
    EXPECT_EQ(system_.log.pages[0].size(), QSize(850, 1100));
    // The rectangle runs from 10 to 20, so pixel 15 is black and pixel 25 still white. The second
    // page stays white at 15 as well: nothing drawn on the first page carries over.
    EXPECT_EQ(system_.log.pages[0].pixel(15, 15), 0xFF000000u);
    EXPECT_EQ(system_.log.pages[0].pixel(25, 25), 0xFFFFFFFFu);
    EXPECT_EQ(system_.log.pages[1].pixel(15, 15), 0xFFFFFFFFu);
}

// A filled outline on a print page gets the same pattern brush as on the
// screen: both colours of the pattern inside, the page untouched outside.
TEST_F(PrintJobTest, PatternFillsReachThePage) {
    QImage screen(10, 10, QImage::Format_ARGB32);
    Win2dImageDC screenDC(&screen);
    win2d_PortGuard guard(&screenDC);
    PrintJob* job = print_CreateContext("Pattern");
    ASSERT_NE(job, nullptr);
    ASSERT_TRUE(print_StartPage(job));
    win2d_SetColor(Color8(0, 0, 0));
    const int16_t xs[4] = {100, 300, 300, 100}, ys[4] = {100, 100, 300, 300};
    win2d_FillPolygon(3, 4, xs, ys, 1);
    EXPECT_TRUE(print_EndPage(job, 0));
    EXPECT_TRUE(print_EndDocument(job, true));
    ASSERT_EQ(system_.log.pages.size(), 1u);
    const QImage& page = system_.log.pages[0];
    int dark = 0, light = 0;
    // Samples 150 to 249 both ways, 50 pixels inside the outline at 100 and 300, so a drawn edge
    // cannot pass for the dark part of the pattern.
    for (int y = 150; y < 250; ++y)
        for (int x = 150; x < 250; ++x)
            (page.pixel(x, y) == 0xFFFFFFFFu ? light : dark) += 1;
    EXPECT_GT(dark, 0);
    EXPECT_GT(light, 0);
    EXPECT_EQ(page.pixel(50, 50), 0xFFFFFFFFu);
    EXPECT_EQ(page.pixel(350, 350), 0xFFFFFFFFu);
}

TEST_F(PrintJobTest, FailedPageAbandonsTheDocument) {
    // The recorder refuses the very first page. The document has been started by then, so it must
    // be closed with an abort and not with a normal end.
    system_.pagesAllowed = 0;
    PrintJob* job = print_CreateContext("Refused");
    ASSERT_NE(job, nullptr);
    EXPECT_FALSE(print_StartPage(job));
    print_EndDocument(job, false);
    EXPECT_EQ(system_.log.calls,
              (std::vector<std::string>{"start document", "page refused", "abort document"}));
}

// A job comes back even with no printer, but its device is null. Callers must go by the answers of
// the calls, not by the job pointer; ending such a job still succeeds and clears the pointer.
TEST_F(PrintJobTest, WithoutPrinterJobHasNoDeviceAndEveryOperationAnswersFalse) {
    system_.hasPrinter = false;
    print_InitDefaultPrinter(true);
    PrintJob* job = print_CreateContext(nullptr);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->device, nullptr);
    int16_t dx = 0, dy = 0;
    int32_t t = 0, b = 0, l = 0, r = 0;
    EXPECT_FALSE(print_GetResolution(job, &dx, &dy));
    EXPECT_FALSE(print_GetPrintableRect(job, &t, &b, &l, &r));
    EXPECT_FALSE(print_StartPage(job));
    EXPECT_FALSE(print_IsPageInRange(job, 1));
    EXPECT_FALSE(print_CanStretch(job));
    EXPECT_TRUE(print_EndDocument(job, true));
    EXPECT_EQ(job, nullptr);
}

TEST_F(PrintJobTest, DefaultDocumentNameIsProductAndDocument) {
    NewWindow();
    PrintJob* job = print_CreateContext(nullptr);
    ASSERT_NE(job, nullptr);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the name begins with "Torvex (".
    EXPECT_EQ(system_.log.document.rfind("Torvex (", 0), 0u) << system_.log.document;
    EXPECT_EQ(system_.log.document.back(), ')');
    print_EndDocument(job, true);
}

TEST_F(PrintJobTest, PrintScaleIsPrinterOverScreenPixelsPerInch) {
    NewWindow();
    // Set before the context is created, since the scale is worked out there: 192 printer dots
    // over 96 screen dots per inch gives 2.
    system_.dpi = 192;
    PrintJob* job = print_CreateContext("Scale");
    ASSERT_NE(job, nullptr);
    EXPECT_FLOAT_EQ(globals->PrintScale, 2.0f);
    print_EndDocument(job, true);
}

TEST_F(PrintJobTest, PrintDialogOffersEveryPageOfTheGrid) {
    NewWindow();
    // Three columns by two rows make 6 pages, which replace both the 5 and the 999 of the default
    // record as last and highest page.
    services_.layout.columns = 3;
    services_.layout.rows = 2;
    EXPECT_TRUE(print_PrintDialog(nullptr));
    EXPECT_FALSE(system_.lastWasSetup);
    EXPECT_EQ(system_.offeredTo, 6);
    EXPECT_EQ(system_.offeredMax, 6);
    EXPECT_EQ(gPrintSetup.fromPage, 1);
    EXPECT_EQ(gPrintSetup.minPage, 1);
    EXPECT_EQ(gPrintSetup.flags & PD_PRINTSETUP, 0u);
}

TEST_F(PrintJobTest, SetupDialogInLandscapeTurnsTheDrawingToLandscape) {
    NewWindow();
    ASSERT_NE(globals->CurrentPageSetup, nullptr);
    ASSERT_EQ(globals->CurrentPageSetup->IsLandscape(), 0);
    // The script plays the user: it edits the set-up while the dialog is open. The command then
    // has to carry the new orientation to the drawing's page setup and refresh once.
    system_.script = [](PrintSetup* setup) { setup->devMode->orientation = DMORIENT_LANDSCAPE; };
    EXPECT_TRUE(print_SetupDialog(nullptr));
    EXPECT_TRUE(system_.lastWasSetup);
    EXPECT_NE(gPrintSetup.flags & PD_PRINTSETUP, 0u);
    EXPECT_EQ(globals->CurrentPageSetup->IsLandscape(), 1);
    EXPECT_TRUE(print_IsLandscape());
    EXPECT_EQ(services_.refreshed, 1);

    // A cancelled dialog changes nothing.
    system_.script = [](PrintSetup* setup) { setup->devMode->orientation = DMORIENT_PORTRAIT; };
    // The script still writes portrait, but the dialog is not confirmed. The drawing must stay
    // landscape and the refresh count must stay at 1.
    system_.confirm = false;
    EXPECT_FALSE(print_SetupDialog(nullptr));
    EXPECT_EQ(globals->CurrentPageSetup->IsLandscape(), 1);
    EXPECT_EQ(services_.refreshed, 1);
}

TEST_F(PrintJobTest, DialogsNeedAPageSetup) {
    // No window was made, so there is no page setup. The print dialog has to give up before it
    // reaches the system, which is why the dialog count stays 0.
    EXPECT_EQ(globals->CurrentPageSetup, nullptr);
    EXPECT_FALSE(print_PrintDialog(nullptr));
    EXPECT_EQ(system_.dialogs, 0);
}

TEST_F(PrintJobTest, BandPictureOf16MegabytesPassesAndOneMoreRowFails) {
    // The limit includes its own value: 1024 by 512 is 524,288 pixels and passes, while row 513
    // adds 1,024 more and fails.
    EXPECT_TRUE(print_BandFits(1024, 512));
    EXPECT_FALSE(print_BandFits(1024, 513));

    TableWindowRecord* window = NewWindow();
    PrintJob* job = print_CreateContext("Band");
    ASSERT_TRUE(print_StartPage(job));
    // The last two sizes, 50 by 50, are the same in both band calls. Only the first pair changes,
    // so that pair decides whether the band is refused.
    EXPECT_TRUE(print_WindowBand(job, 0, 0, 100, 100, window->Id(), 0, 0, 50, 50));
    EXPECT_TRUE(ShownMessages().empty());
    // Too big: said, refused, and still copied.
    EXPECT_FALSE(print_WindowBand(job, 0, 0, 1024, 513, window->Id(), 0, 0, 50, 50));
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].caption, "Print Window");
    EXPECT_EQ(ShownMessages()[0].text, "Memory bitmap cannot exceed 16MB (16 MB");
    print_EndDocument(job, true);
}

TEST_F(PrintJobTest, PrintsPagesIntoAPdfFile) {
    const std::string path = dir_.file("pages.pdf");
    PdfPrintSystem pdf(path);
    print_SetSystem(&pdf);
    // The record still describes the recorder, so the printer has to be read again after the
    // system is changed.
    print_InitDefaultPrinter(true);
    PrintJob* job = print_CreateContext("Three pages");
    ASSERT_NE(job, nullptr);
    ASSERT_NE(job->device, nullptr);
    int16_t dx = 0, dy = 0;
    ASSERT_TRUE(print_GetResolution(job, &dx, &dy));
    EXPECT_EQ(dx, 150);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(print_StartPage(job));
        win2d_SetColor(Color8(0, 0, 0));
        // One edge moves from 100 to 150 to 200, so each page has its own drawing. The cast is
        // needed because the sum is an int and the coordinate an int16_t.
        win2d_FillRect(2, 10, 10, static_cast<int16_t>(100 + 50 * i), 100, 0);
        ASSERT_TRUE(print_EndPage(job, 0));
    }
    ASSERT_TRUE(print_EndDocument(job, true));
    // The file is read only after the document has ended. It must start with the PDF mark and hold
    // one page for each pass of the loop.
    const std::string bytes = ReadFileBytes(path);
    ASSERT_EQ(bytes.rfind("%PDF", 0), 0u);
    EXPECT_EQ(PdfPageCount(bytes), 3);
}

}  // namespace
}  // namespace torvex::test
