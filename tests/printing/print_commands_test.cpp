// The File menu's print commands: the sheet tiled over pages at drawing
// scale, and the window's picture enlarged onto one page, on a recording
// printer whose pages are probed.
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_list.h"
#include "modeling/printing/print_commands.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_qt.h"
#include "tests/printing/print_fixture.h"

namespace torvex::test {
namespace {

// Checks the paging and band arithmetic by direct calls, then runs file_PrintWindow and
// file_PrintToFit through a recording printer system and recording services. A test first sets the
// inputs (page layout, sheet box, colours, dialog answer, pages allowed), then runs the command
// and reads what was left behind: one view mapping per redraw, the service calls in order, and the
// printer's pages and call lines. Those records only grow, so a test that runs a command again
// empties the ones it counts first. Expected pixel numbers follow from the recording printer's 850
// x 1100 pixel area, whose last pixel is 849 across and 1099 down.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// Pages of 4 x 5 sheet units at scale 1.
PrintPageLayout Layout(int16_t columns, int16_t rows, double sheetWidth, double sheetHeight) {
    PrintPageLayout l;
    l.columns = columns;
    l.rows = rows;
    l.pageWidth = 4.0;
    l.pageHeight = 5.0;
    l.sheetWidth = sheetWidth;
    l.sheetHeight = sheetHeight;
    // The origin is off zero on both axes, so a page rectangle worked out without it misses the
    // expected corners: page 1 starts at (10, -3), not (0, 0).
    l.originX = 10.0;
    l.originY = -3.0;
    return l;
}

TEST(PrintSheetPageTest, PagesRunRowByRowAndAreCutAtTheSheetsFarEdges) {
    struct Case {
        const char* what;
        PrintPageLayout layout;
        int16_t page;
        double x0, y0, x1, y1;
        int32_t right, bottom;
    };
    // 401 x 501 pixels: 100 pixels a unit both ways.
    const Case cases[] = {
        {"fitting sheet", Layout(1, 1, 4.0, 5.0), 1, 10, -3, 14, 2, 400, 500},
        {"2 x 3, page 2", Layout(2, 3, 8.0, 15.0), 2, 14, -3, 18, 2, 400, 500},
        {"2 x 3, page 3", Layout(2, 3, 8.0, 15.0), 3, 10, 2, 14, 7, 400, 500},
        {"2 x 3, page 6", Layout(2, 3, 8.0, 15.0), 6, 14, 7, 18, 12, 400, 500},
        {"last column cut", Layout(2, 1, 6.0, 5.0), 2, 14, -3, 16, 2, 200, 500},
        {"last row cut", Layout(1, 2, 4.0, 7.5), 2, 10, 2, 14, 4.5, 400, 250},
        {"overhang 0.00005 kept", Layout(2, 1, 7.99995, 5.0), 2, 14, -3, 18, 2, 400, 500},
        {"overhang 0.0002 cut", Layout(2, 1, 7.9998, 5.0), 2, 14, -3, 17.9998, 2, 400, 500},
    };
    for (const Case& c : cases) {
        PrintSheetPage p;
        // The assertion is fatal because the checks below read a page that is filled only on
        // success.
        ASSERT_TRUE(print_SheetPage(c.layout, c.page, 401, 501, &p)) << c.what;
        EXPECT_EQ(p.number, c.page) << c.what;
        EXPECT_NEAR(p.x0, c.x0, 1e-9) << c.what;
        EXPECT_NEAR(p.y0, c.y0, 1e-9) << c.what;
        EXPECT_NEAR(p.x1, c.x1, 1e-9) << c.what;
        EXPECT_NEAR(p.y1, c.y1, 1e-9) << c.what;
        EXPECT_EQ(p.right, c.right) << c.what;
        EXPECT_EQ(p.bottom, c.bottom) << c.what;
        EXPECT_DOUBLE_EQ(p.pixelsPerUnit, 100.0) << c.what;
    }
    PrintSheetPage p;
    // Page numbers start at 1, so a 2 x 3 layout has pages 1 to 6, and both 7 and 0 are refused.
    EXPECT_FALSE(print_SheetPage(Layout(2, 3, 8.0, 15.0), 7, 401, 501, &p));
    EXPECT_FALSE(print_SheetPage(Layout(2, 3, 8.0, 15.0), 0, 401, 501, &p));
}

TEST(PrintBandCountTest, ThirtyBandsOrMoreWhileABandPassesSixteenMegabytes) {
    // Thirty is the floor: a small picture still gets 30 bands, here of 20 rows.
    EXPECT_EQ(print_BandCount(800, 600), 30);
    // 2400 x 6000: 30 bands of 200 rows are 15.4 MB each; 7000 rows need 32 bands.
    EXPECT_EQ(print_BandCount(2400, 6000), 30);
    // 15.4 MB for 2400 x 200 pixels comes to 32 bytes a pixel. With 31 bands of 225 rows a band
    // would take 17.28 million bytes, above 16 MB (16,777,216); 32 bands of 218 rows take 16.74
    // million and fit.
    EXPECT_EQ(print_BandCount(2400, 7000), 32);
    for (int32_t height : {7000, 20000, 65000})
        EXPECT_TRUE(print_BandFits(2400, height / print_BandCount(2400, height))) << height;
}

// Paints every redrawn drawing window: the left half red, the right half blue.
class PaintingViewHost : public ViewHost {
  public:
    // Paints on whatever DC is current at the time of the redraw. Without one, or with one that
    // cannot draw, it leaves quietly, and the counter does not move.
    void Redraw(ViewClass&, int) override {
        Win2dDC* dc = win2d_GetCurrentDC();
        if (dc == nullptr || !dc->CanDraw())
            return;
        QImage* image = win2d_DCImage(*dc);
        {
            // The painter lives in its own block so that it has finished with the image before the
            // DC is told of the change.
            QPainter p(image);
            p.fillRect(0, 0, image->width() / 2, image->height(), QColor(255, 0, 0));
            // The right half takes the odd column: a width of 5 gives 2 red and 3 blue columns.
            p.fillRect(image->width() / 2, 0, image->width() - image->width() / 2, image->height(),
                       QColor(0, 0, 255));
        }
        // The painter wrote straight to the image, past the DC's own drawing calls, so the change
        // has to be reported by hand.
        dc->ChangedAll();
        ++redraws;
    }
    int redraws = 0;
};

class PrintCommandsTest : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        // The host is set before the window is made, so a redraw during creation already reaches
        // it.
        view_SetHost(&host_);
        window_ = NewWindow();
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(gCurView, nullptr);
    }
    void TearDown() override {
        // The view code was given a bare pointer to a member of this fixture, so it is taken back
        // before the base tears down and before the member dies.
        view_SetHost(nullptr);
        PrintTest::TearDown();
    }
    PaintingViewHost host_;
    TableWindowRecord* window_ = nullptr;
};

TEST_F(PrintCommandsTest, SheetOfTwoByThreePagesPrintsSixPagesRowByRowCutAtTheEdges) {
    // Pages of 8 x 10 sheet units at scale 2 (4 x 5 drawing units), the sheet
    // 1.5 pages wide and 2.5 pages high.
    PrintPageLayout& l = services_.layout;
    // This assignment replaces the whole layout the services hand out, so the page size and scale
    // must be set after it.
    l = Layout(2, 3, 12.0, 25.0);
    l.pageWidth = 8.0;
    l.pageHeight = 10.0;
    // The scale divides sheet units into drawing units: the 12 x 25 sheet covers 6 x 12.5, so it
    // ends at x = 10 + 6 = 16 and y = -3 + 12.5 = 9.5.
    l.scale = 2.0;
    // A copy, not a reference: printing remaps the current view, and the end of the test compares
    // against the state from before.
    const ViewData before = gCurView->Data();

    file_PrintWindow();

    ASSERT_EQ(system_.dialogs, 1);
    ASSERT_EQ(services_.mappings.size(), 6u);
    ASSERT_EQ(system_.log.pages.size(), 6u);
    // 849 x 1099 pixels for 4 x 5 units: 212.25 pixels a unit.
    for (int i = 0; i < 6; ++i) {
        const ViewData& v = services_.mappings[static_cast<std::size_t>(i)];
        const int column = i % 2;
        const int row = i / 2;
        EXPECT_NEAR(v.viewMin.x, 10.0 + 4.0 * column, 1e-9) << i;
        EXPECT_NEAR(v.viewMin.y, -3.0 + 5.0 * row, 1e-9) << i;
        EXPECT_NEAR(v.viewMax.x, column == 1 ? 16.0 : 14.0, 1e-9) << i;
        EXPECT_NEAR(v.viewMax.y, row == 2 ? 9.5 : -3.0 + 5.0 * (row + 1), 1e-9) << i;
        // The width decides the scale: 849 / 4 = 212.25 is smaller than 1099 / 5 = 219.8, and the
        // larger one would push the page past the right edge.
        EXPECT_DOUBLE_EQ(v.xScale, 212.25) << i;
        // Edges are rounded to whole pixels: 2 units give 424.5, so 425, and below, 2.5 units give
        // 530.625, so 531, while a full 5 units give 1061.25, so 1061.
        EXPECT_EQ(v.sMaxX, column == 1 ? 425 : 849) << i;
        EXPECT_EQ(v.sMaxY, row == 2 ? 531 : 1061) << i;
    }
    // The cut page holds sheet only up to the edge.
    const QImage& cut = system_.log.pages[5];
    // The recording services fill the mapped rectangle in black at each redraw, so black marks
    // sheet and white marks bare paper. The probes stand one pixel inside the edges at 425 and 531
    // and two pixels outside, clear of the boundary itself.
    EXPECT_EQ(cut.pixel(424, 530), kBlack);
    EXPECT_EQ(cut.pixel(427, 530), kWhite);
    EXPECT_EQ(cut.pixel(424, 533), kWhite);
    EXPECT_EQ(system_.log.calls.back(), "end document");
    EXPECT_EQ(globals->Printing, 0);
    // The view shows what it showed before.
    EXPECT_EQ(gCurView->Data().viewMin, before.viewMin);
    EXPECT_EQ(gCurView->Data().viewMax, before.viewMax);
    EXPECT_EQ(gCurView->Data().sMaxX, before.sMaxX);
}

TEST_F(PrintCommandsTest, PageRangePrintsOnlyItsPages) {
    services_.layout = Layout(2, 3, 8.0, 15.0);
    // The script plays the user: it changes the setup while the dialog is up, before the dialog
    // returns its answer. Both ends of the range count, so 2 to 4 is three pages.
    system_.script = [](PrintSetup* setup) {
        setup->flags |= PD_PAGENUMS;
        setup->fromPage = 2;
        setup->toPage = 4;
    };
    file_PrintWindow();
    ASSERT_EQ(services_.mappings.size(), 3u);
    EXPECT_NEAR(services_.mappings[0].viewMin.x, 14.0, 1e-9);  // page 2
    EXPECT_NEAR(services_.mappings[1].viewMin.y, 2.0, 1e-9);   // page 3
    EXPECT_NEAR(services_.mappings[2].viewMin.x, 14.0, 1e-9);  // page 4
    EXPECT_NEAR(services_.mappings[2].viewMin.y, 2.0, 1e-9);
}

TEST_F(PrintCommandsTest, FittingSheetPrintsOnePageAndAFailedPageAbandonsTheJob) {
    services_.layout = Layout(1, 1, 4.0, 5.0);
    file_PrintWindow();
    EXPECT_EQ(system_.log.pages.size(), 1u);

    system_.log = PrintLog();
    services_.layout = Layout(2, 1, 8.0, 5.0);
    // The device counts the pages it has started and refuses the next one at this limit, so page 1
    // goes through and page 2 fails. The job must then be aborted and never ended.
    system_.pagesAllowed = 1;
    file_PrintWindow();
    EXPECT_EQ(system_.log.calls, (std::vector<std::string>{"start document", "start page", "end page",
                                                           "page refused", "abort document"}));

    // A cancelled dialog prints nothing.
    system_.log = PrintLog();
    system_.confirm = false;
    file_PrintWindow();
    EXPECT_TRUE(system_.log.calls.empty());
}

// A drawing sheet is printed whole on one page of its orientation, fitted and centred,
// by File > Print and by Print to Fit alike; both ask the print dialog (which names the
// file of a file printer), and Print to Fit shows the palettes again afterwards.
TEST_F(PrintCommandsTest, ADrawingSheetPrintsWholeOnOnePageOfItsOrientation) {
    struct Case {
        const char* what;
        // Left, bottom, right and top in drawing units, in the order the mapping's viewMin and
        // viewMax are checked.
        double sheet[4];
        bool fit;
        bool landscape;
    };
    const Case cases[] = {
        {"wide sheet, Print", {0, 0, 110, 80}, false, true},
        {"tall sheet, Print", {-5, -5, 15, 35}, false, false},
        {"wide sheet, Print to Fit", {0, 0, 110, 80}, true, true},
    };
    for (const Case& c : cases) {
        services_.hasSheet = true;
        std::copy(c.sheet, c.sheet + 4, services_.sheet);
        services_.mappings.clear();
        services_.calls.clear();
        system_.log = PrintLog();
        // The dialog counter runs on across the cases, so each case compares with its own starting
        // value.
        const int dialogs = system_.dialogs;
        const ViewData before = gCurView->Data();
        if (c.fit)
            file_PrintToFit(-1);
        else
            file_PrintWindow();
        EXPECT_EQ(system_.dialogs, dialogs + 1) << c.what;
        ASSERT_EQ(system_.log.pages.size(), 1u) << c.what;
        const QImage& page = system_.log.pages[0];
        // The recording printer swaps its width and height only when the setup asks for landscape,
        // so the shape of the page shows which orientation the command requested.
        EXPECT_EQ(page.width() > page.height(), c.landscape) << c.what;
        ASSERT_EQ(services_.mappings.size(), 1u) << c.what;
        const ViewData& v = services_.mappings[0];
        EXPECT_NEAR(v.viewMin.x, c.sheet[0], 1e-9) << c.what;
        EXPECT_NEAR(v.viewMin.y, c.sheet[1], 1e-9) << c.what;
        EXPECT_NEAR(v.viewMax.x, c.sheet[2], 1e-9) << c.what;
        EXPECT_NEAR(v.viewMax.y, c.sheet[3], 1e-9) << c.what;
        // One scale both ways, the sheet filling the page one way and centred the other.
        EXPECT_DOUBLE_EQ(v.xScale, v.yScale) << c.what;
        const int w = v.sMaxX - v.sMinX, h = v.sMaxY - v.sMinY;
        // The 110 x 80 sheet on landscape paper is limited by its width: 1099 / 110 is about 9.99
        // pixels a unit against 849 / 80, about 10.61. It fills the width and leaves some 25
        // pixels above and below. The slack here and in the margin checks absorbs rounding.
        EXPECT_TRUE(w >= page.width() - 3 || h >= page.height() - 3) << c.what;
        EXPECT_NEAR(v.sMinX, page.width() - 1 - v.sMaxX, 2) << c.what;
        EXPECT_NEAR(v.sMinY, page.height() - 1 - v.sMaxY, 2) << c.what;
        EXPECT_EQ(gCurView->Data().viewMin, before.viewMin) << c.what;
        EXPECT_EQ(system_.log.calls.back(), "end document") << c.what;
    }
    services_.hasSheet = false;
}

TEST_F(PrintCommandsTest, PrintToFitAsksItsPrinterAndShowsThePalettesAgain) {
    const int dialogs = system_.dialogs;
    file_PrintToFit(-1);
    EXPECT_EQ(system_.dialogs, dialogs + 1);
    EXPECT_EQ(system_.log.pages.size(), 1u);
    EXPECT_NE(std::find(services_.calls.begin(), services_.calls.end(), "show popups"),
              services_.calls.end());
    // A cancelled dialog prints nothing and hides nothing.
    system_.log = PrintLog();
    services_.calls.clear();
    system_.confirm = false;
    file_PrintToFit(-1);
    EXPECT_TRUE(system_.log.calls.empty());
    // The dialog comes before anything is hidden, so a cancel has nothing to put back.
    EXPECT_TRUE(services_.calls.empty());
}

// The page picture at the window's picture's place: left half red, right half blue.
void ExpectWindowPicture(const QImage& page, int windowWidth, int windowHeight) {
    // The enlargement is a whole number, the smaller of the two quotients. A 200 x 150 window
    // gives min(4, 7) = 4, so a picture of 800 x 600 with its corner at (24, 249). A window wider
    // than 849 would give 0, which the next check stops.
    const int factor = std::min(849 / windowWidth, 1099 / windowHeight);
    ASSERT_GE(factor, 1);
    const int left = (849 - windowWidth * factor) / 2;
    const int top = (1099 - windowHeight * factor) / 2;
    const int w = windowWidth * factor;
    const int h = windowHeight * factor;
    // The probes sit a few pixels inside the picture's edges, where one pixel of rounding cannot
    // change the colour.
    EXPECT_EQ(page.pixel(left + 2, top + 2), kRed);
    EXPECT_EQ(page.pixel(left + w / 4, top + h - 3), kRed);
    EXPECT_EQ(page.pixel(left + w - 3, top + h / 2), kBlue);
    EXPECT_EQ(page.pixel(left + w - 3, top + h - 3), kBlue);
    // With a margin of 0 or 1 the probe two pixels further out would fall off the image, so it is
    // skipped.
    if (left > 1) {
        EXPECT_EQ(page.pixel(left - 2, top + h / 2), kWhite);
    }
    if (top > 1) {
        EXPECT_EQ(page.pixel(left + w / 2, top - 2), kWhite);
    }
}

TEST_F(PrintCommandsTest, WindowPictureIsEnlargedAndCentredWithAndWithoutStretching) {
    int16_t x = 0, y = 0, width = 0, height = 0;
    view_GetWindowSize(window_->Id(), &x, &y, &width, &height);
    // The size must be known to be positive before it is divided by, and wide enough for the
    // probes at a quarter and near the right edge to fall in different halves.
    ASSERT_GT(width, 20);
    ASSERT_GT(height, 20);
    for (bool stretch : {true, false}) {
        system_.log = PrintLog();
        // The printer reports whether it can stretch; the picture on the page has to come out the
        // same either way.
        system_.stretch = stretch;
        file_PrintToFit(-1);
        ASSERT_EQ(system_.log.pages.size(), 1u) << stretch;
        ExpectWindowPicture(system_.log.pages[0], width, height);
        EXPECT_EQ(system_.log.calls.back(), "end document");
    }
    // White background: no question.
    EXPECT_TRUE(ShownMessages().empty());
    // The calls of both runs are in one list: the first two entries come from the first run, the
    // last from the second.
    EXPECT_EQ(services_.calls.front(), "hide popups");
    EXPECT_EQ(services_.calls[1], "hide dialogs");
    EXPECT_EQ(services_.calls.back(), "show dialogs");
}

TEST_F(PrintCommandsTest, BackgroundQuestionKeepsWhitensOrCancelsAndPutsBothColoursAndThePictureBack) {
    const Color8 grey(40, 40, 40), blue(0, 64, 128), white(255, 255, 255);
    struct Case {
        const char* what;
        Color8 top, bottom;
        bool image;
        // As the rows show, -1 asks when the background is not plain white, 0 whitens without
        // asking and 1 keeps the colours without asking.
        int16_t mode;
        int answer;
        bool asked, printed, whitened;
    };
    const Case cases[] = {
        {"asked, cancelled", grey, blue, true, -1, IDCANCEL, true, false, false},
        {"asked, kept", grey, blue, true, -1, IDYES, true, true, false},
        {"asked, whitened", grey, blue, true, -1, IDNO, true, true, true},
        {"white by mode", grey, blue, true, 0, IDOK, false, true, true},
        {"kept by mode", grey, blue, true, 1, IDOK, false, true, false},
        {"gradient to white", grey, white, false, 0, IDOK, false, true, true},
        {"plain white", white, white, false, -1, IDNO, false, true, false},
    };
    for (const Case& c : cases) {
        ShownMessages().clear();
        MessageAnswer() = c.answer;
        services_.calls.clear();
        // The fields are set directly, since the setter would add a "background" line to the calls
        // examined below.
        services_.background = c.top;
        services_.background2 = c.bottom;
        services_.imageOn = c.image;
        system_.log = PrintLog();
        file_PrintToFit(c.mode);
        EXPECT_EQ(!ShownMessages().empty(), c.asked) << c.what;
        if (c.asked) {
            // The low four bits of a message box type hold its button set; icon and default button
            // flags lie above them and are masked off.
            EXPECT_EQ(ShownMessages()[0].type & 0xF, static_cast<UINT>(MB_YESNOCANCEL)) << c.what;
        }
        EXPECT_EQ(system_.log.pages.size(), c.printed ? 1u : 0u) << c.what;
        // Gives the position of the first such call, or the list's size when there is none, which
        // is the value of none below.
        const auto at = [&](const char* call) {
            return std::find(services_.calls.begin(), services_.calls.end(), call) - services_.calls.begin();
        };
        const auto none = static_cast<std::ptrdiff_t>(services_.calls.size());
        // Whitening makes both colours white and hides the picture before the
        // window is drawn for the page.
        EXPECT_EQ(at("background 255 255") != none, c.whitened) << c.what;
        if (c.whitened) {
            EXPECT_LT(at("background 255 255"), at("hide popups")) << c.what;
            if (c.image) {
                EXPECT_LT(at("image off"), at("hide popups")) << c.what;
            }
        }
        // What the user chose is back afterwards: both colours and the picture.
        EXPECT_EQ(services_.background.red, c.top.red) << c.what;
        EXPECT_EQ(services_.background2.blue, c.bottom.blue) << c.what;
        EXPECT_EQ(services_.imageOn, c.image) << c.what;
    }
}

}  // namespace
}  // namespace torvex::test
