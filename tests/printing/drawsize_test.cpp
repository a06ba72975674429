// The sheets in printer pages: page counts, automatic sizes, fitting and
// centring over a fake printer, the named sheets and scales of a settings file
// written in a temp folder, and the metrics of a PDF device of the print system.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/display/window/page_printable.h"
#include "modeling/display/window/page_setup.h"
#include "modeling/printing/pagelayout/drawsize.h"
#include "modeling/printing/pagelayout/printer_metrics.h"
#include "modeling/printing/print_setup.h"
#include "tests/support/log_capture.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::TempDir;

// 100 dpi, a printable page of 8 x 10.5 inches inside a quarter-inch border.
PrinterMetrics FakeMetrics() {
    PrinterMetrics m;
    m.DpiX = 100;
    m.DpiY = 100;
    // The sides stand in the order top, bottom, left, right and both ends belong to the page: 0 to
    // 1049 is 1050 dots, or 10.5 inches at 100 dpi, and 0 to 799 is 8 inches. The paper works out
    // at 11 x 8.5 in the same way.
    m.PrintableRect = PrinterRect{0, 1049, 0, 799};
    m.PaperRect = PrinterRect{-25, 1074, -25, 824};
    return m;
}

// Stands in for the printer. Read counts its calls, failed ones included, and leaves the output
// alone when no printer is available, so tests can tell kept metrics from a fresh read.
class FakeSource : public PrinterMetricsSource {
  public:
    bool Read(PrinterMetrics* out) override {
        ++reads;
        if (!available)
            return false;
        *out = metrics;
        return true;
    }
    PrinterMetrics metrics = FakeMetrics();
    bool available = true;
    int reads = 0;
};

class DrawSizeTest : public ::testing::Test {
  protected:
    // The metrics are cleared before they are read, so that values kept from an earlier test
    // cannot pass for this printer's. The record starts as one printable page with both sides
    // automatic, which a negative size stands for.
    void SetUp() override {
        drawsize_SetMetricsSource(&source_);
        drawsize_Metrics() = PrinterMetrics();
        ASSERT_EQ(DrawSize_InitPrinterMetrics(), 1);
        page_.SetWidth(-8.0);
        page_.SetHeight(-10.5);
        globals->CurrentPageSetup = &page_;
    }
    // The global record and the metrics source point at members of this fixture, so both must be
    // cleared before it is destroyed or they would dangle.
    void TearDown() override {
        globals->CurrentPageSetup = nullptr;
        drawsize_SetMetricsSource(nullptr);
        drawsize_Metrics() = PrinterMetrics();
    }

    AppSettingsScope app_;
    FakeSource source_;
    PageSetup page_;
};

// Neighbouring pages share one overlap, so n pages cover n x usable + overlap, and the count is
// (side - overlap) / usable rounded up. For 15.5 inches that is 15 / 7.5 = 2; for 15.5011 it is
// just over 2 and becomes 3.
TEST_F(DrawSizeTest, PageCountsCoverTheSheetLessOneOverlap) {
    struct Case {
        const char* what;
        double width, height, overlap;
        int16_t ok;
        int32_t across, down;
    };
    // With an overlap of 0.5 a page gives 7.5 x 10 usable inches.
    const Case cases[] = {
        {"exactly two usable pages across", 15.5, 10.5, 0.5, 1, 2, 1},
        {"a thousandth more takes a third", 15.5011, 10.5, 0.5, 1, 3, 1},
        {"two pages down", 7.0, 20.5, 0.5, 1, 1, 2},
        {"a sheet smaller than the overlap", 0.3, 10.5, 0.5, 0, 1, 1},
        {"past the page cap", 7.5 * 200 + 0.5, 10.0 * 60 + 0.5, 0.5, 0, 200, 60},
    };
    for (const Case& c : cases) {
        // The counts start at -1 to show that they are written even in the rows that answer 0: 1 x
        // 1 for the sheet smaller than the overlap, 200 x 60 for the one past the cap.
        int32_t down = -1;
        int32_t across = -1;
        double ph = 0.0;
        double pw = 0.0;
        EXPECT_EQ(DrawSize_GetPageCount(&down, &across, &ph, &pw, c.width, c.height, c.overlap, 2.0), c.ok)
            << c.what;
        EXPECT_EQ(across, c.across) << c.what;
        EXPECT_EQ(down, c.down) << c.what;
        // The last argument is the scale, and the page size is given in drawing units: 7.5 usable
        // inches at scale 2 cover 3.75 units. Rows that fail get it too.
        EXPECT_DOUBLE_EQ(pw, 7.5 / 2.0) << c.what;
        EXPECT_DOUBLE_EQ(ph, 10.0 / 2.0) << c.what;
    }
    // A huge sheet gives counts within the cap, never a count that overflows.
    int32_t down = 0;
    int32_t across = 0;
    // 1e15 / 8 is far beyond a 32-bit integer, so the limit has to apply before the quotient
    // becomes a count. The two page size outputs may be null.
    EXPECT_EQ(DrawSize_GetPageCount(&down, &across, nullptr, nullptr, 1e15, 1e15, 0.0, 1.0), 0);
    EXPECT_EQ(across, DRAWSIZE_PAGE_CAP);
    EXPECT_EQ(down, DRAWSIZE_PAGE_CAP);
}

TEST_F(DrawSizeTest, PageCountFailsWithoutRecordOrPrinter) {
    int32_t down = -1;
    int32_t across = -1;
    // Unlike a sheet that cannot be counted, a missing record or printer leaves the outputs
    // untouched.
    globals->CurrentPageSetup = nullptr;
    EXPECT_EQ(DrawSize_GetPageCount(&down, &across, nullptr, nullptr, 10, 10, 0, 1), 0);
    EXPECT_EQ(across, -1) << "nothing written without a current record";
    globals->CurrentPageSetup = &page_;
    // Both steps are needed: with metrics still held from SetUp, the count would work without
    // asking the source at all.
    drawsize_Metrics() = PrinterMetrics();
    source_.available = false;
    EXPECT_EQ(DrawSize_GetPageCount(&down, &across, nullptr, nullptr, 10, 10, 0, 1), 0);
    EXPECT_EQ(across, -1) << "nothing written without metrics";
    double h = 7.0;
    EXPECT_EQ(DrawSize_GetPrintableSize(&h, nullptr, 0, 1), 0);
    EXPECT_EQ(h, 7.0);
    // Metrics not read yet are read from the printer when first asked.
    source_.available = true;
    // Earlier reads, the failed one included, have been counted, so the counter restarts before
    // the read that matters.
    source_.reads = 0;
    EXPECT_EQ(DrawSize_GetPrintableSize(&h, nullptr, 0, 1), 1);
    EXPECT_DOUBLE_EQ(h, 10.5);
    EXPECT_EQ(source_.reads, 1);
}

TEST_F(DrawSizeTest, PrintableSizePaperAndMargins) {
    double h = 0.0;
    double w = 0.0;
    EXPECT_EQ(DrawSize_GetPrintableSize(&h, &w, 0.5, 2.0), 1);
    // The overlap comes off before the scale divides: (8 - 0.5) / 2 = 3.75 and (10.5 - 0.5) / 2 =
    // 5.
    EXPECT_DOUBLE_EQ(w, 3.75);
    EXPECT_DOUBLE_EQ(h, 5.0);
    // The record's margin serves as the overlap: (8 - 1) / 0.5 = 14 and (10.5 - 1) / 0.5 = 19.
    page_.margin = 1.0;
    page_.SetScale(0.5);
    EXPECT_EQ(DrawSize_GetPrintableSize(&h, &w, -1.0, 0.0), 1) << "unset overlap and scale are the record's";
    EXPECT_DOUBLE_EQ(w, 14.0);
    EXPECT_DOUBLE_EQ(h, 19.0);
    // The record still has scale 0.5, but a scale passed in takes precedence, so the paper is 8.5
    // inches wide and not 17.
    EXPECT_EQ(DrawSize_GetPaperSize(&h, &w, 1.0), 1);
    EXPECT_DOUBLE_EQ(w, 8.5);
    EXPECT_DOUBLE_EQ(h, 11.0);
    double m[4] = {};
    EXPECT_EQ(DrawSize_GetPaperMargins(&m[0], &m[1], &m[2], &m[3], 1.0), 1);
    // The paper reaches 25 dots beyond the printable page on each side, and 25 / 100 dpi is a
    // quarter inch.
    for (double margin : m)
        EXPECT_DOUBLE_EQ(margin, 0.25);
}

TEST_F(DrawSizeTest, AutomaticSizesFollowThePrinter) {
    // Mode 0: one printable page whatever the sides were.
    page_.layoutNumber = 0;
    // Positive sides count as explicit in the other modes; mode 0 replaces them all the same.
    page_.SetWidth(30.0);
    page_.SetHeight(40.0);
    DrawSize_UpdateAutoSize(page_);
    // The sizes are written back negative, so the sides remain automatic and can follow the next
    // printer too.
    EXPECT_DOUBLE_EQ(page_.GetWidth(false), -8.0);
    EXPECT_DOUBLE_EQ(page_.GetHeight(false), -10.5);
    // Other modes: an automatic side becomes whole usable pages, an explicit one stays.
    page_.layoutNumber = 2;
    // With an overlap of 0.5 a usable page is 7.5 wide. (9 - 0.5) / 7.5 rounds up to 2 pages, and
    // 2 x 7.5 = 15 is stored without adding the overlap back.
    page_.margin = 0.5;
    page_.SetWidth(-9.0);
    page_.SetHeight(25.0);
    DrawSize_UpdateAutoSize(page_);
    EXPECT_DOUBLE_EQ(page_.GetWidth(false), -15.0);
    EXPECT_DOUBLE_EQ(page_.GetHeight(false), 25.0);
    // A sheet smaller than the overlap fails the count: nothing changes.
    page_.SetWidth(-0.2);
    DrawSize_UpdateAutoSize(page_);
    EXPECT_DOUBLE_EQ(page_.GetWidth(false), -0.2);
    // No printer: nothing changes either.
    source_.available = false;
    drawsize_Metrics() = PrinterMetrics();
    // Mode 0 would store -10.5 as the height if metrics were at hand, so the 25 left from above
    // shows that nothing was written.
    page_.layoutNumber = 0;
    DrawSize_UpdateAutoSize(page_);
    EXPECT_DOUBLE_EQ(page_.GetHeight(false), 25.0);
}

TEST_F(DrawSizeTest, FitAndCentre) {
    const Pt3D lo(0, 0, 0);
    const Pt3D hi(1, 1, 0);
    struct Case {
        const char* what;
        double width, height, scale, x, y;
    };
    const Case cases[] = {
        {"wide sheet: the box fills the height and is centred across", 10.4, 5.2, 5.0, -0.54, -0.02},
        {"tall sheet: the box fills the width and is centred down", 5.2, 10.4, 5.0, -0.02, -0.54},
    };
    for (const Case& c : cases) {
        double scale = 0.0;
        // The 7 in z is a marker that has to survive, and the nines must be overwritten.
        Pt3D origin(9, 9, 7);
        ASSERT_EQ(DrawSize_FitScale(&scale, &origin, c.width, c.height, lo, hi), 1) << c.what;
        EXPECT_NEAR(scale, c.scale, 1e-12) << c.what;
        EXPECT_NEAR(origin.x, c.x, 1e-12) << c.what;
        EXPECT_NEAR(origin.y, c.y, 1e-12) << c.what;
        EXPECT_EQ(origin.z, 7) << "only x and y are written";
    }
    // The current record's sheet when none is given: 8 x 10.5, so the box fills the width.
    double scale = 0.0;
    Pt3D origin;
    ASSERT_EQ(DrawSize_FitScale(&scale, &origin, 0, 0, lo, hi), 1);
    // The smaller of the two scales is taken, since 10.5 / 1.04 would push the box over the sides
    // of the sheet.
    EXPECT_NEAR(scale, 8.0 / 1.04, 1e-12);

    Pt3D centred;
    // At scale 2 a sheet of 10 spans 5 units; the unit box leaves 4 over, and half of that on each
    // side gives an origin of -2.
    ASSERT_EQ(DrawSize_CenterOnSheet(&centred, 2.0, 10.0, 10.0, lo, hi), 1);
    EXPECT_NEAR(centred.x, -2.0, 1e-12);
    EXPECT_NEAR(centred.y, -2.0, 1e-12);

    struct Bad {
        const char* what;
        Pt3D min, max;
    };
    // A box flat in one direction is refused even though its other side could still give a scale.
    // The last row has its minimum above its maximum, as extents that never took in a point do.
    const Bad bad[] = {
        {"no height", Pt3D(0, 0, 0), Pt3D(3, 0, 0)},
        {"no width", Pt3D(2, 0, 0), Pt3D(2, 5, 0)},
        {"empty extents", Pt3D(1e12, 1e12, 1e12), Pt3D(-1e12, -1e12, -1e12)},
    };
    for (const Bad& b : bad) {
        // Scale and origin begin with odd values to prove that a refused call writes neither.
        double s = 3.0;
        Pt3D o(4, 5, 6);
        EXPECT_EQ(DrawSize_FitScale(&s, &o, 10, 10, b.min, b.max), 0) << b.what;
        EXPECT_EQ(DrawSize_CenterOnSheet(&o, 1.0, 10, 10, b.min, b.max), 0) << b.what;
        EXPECT_EQ(s, 3.0) << b.what;
        EXPECT_EQ(o, Pt3D(4, 5, 6)) << b.what;
    }
    Pt3D o(4, 5, 6);
    EXPECT_EQ(DrawSize_CenterOnSheet(&o, 0.0, 10, 10, lo, hi), 0) << "no scale";
    EXPECT_EQ(o, Pt3D(4, 5, 6));
}

TEST_F(DrawSizeTest, RefreshReadsTheMetricsOnce) {
    // SetUp has already read the metrics, so the single read counted from here shows that a
    // refresh asks the printer again instead of relying on the kept values.
    source_.reads = 0;
    DrawSize_RefreshAllWindows();
    EXPECT_EQ(source_.reads, 1);
}

// The page setups' printable page comes from the metrics once the hook is in.
TEST_F(DrawSizeTest, PageSetupsAskTheMetrics) {
    // 1000 x 700 dots make 10 x 7 inches, unlike the fixture's usual page, so the sizes below can
    // come only from this source.
    source_.metrics.PrintableRect = PrinterRect{0, 999, 0, 699};
    drawsize_InstallPageHook();
    // Without clearing, the 8 x 10.5 page read in SetUp would still be in use.
    drawsize_Metrics() = PrinterMetrics();
    double w = 0.0;
    double h = 0.0;
    EXPECT_TRUE(page_PrintableSizeFor(0, &w, &h));
    EXPECT_DOUBLE_EQ(w, 7.0);
    EXPECT_DOUBLE_EQ(h, 10.0);
    EXPECT_TRUE(page_PrintableSizeFor(1, &w, &h));
    EXPECT_DOUBLE_EQ(w, 10.0) << "the other orientation turns the page";
    PageSetup fresh;
    // A new setup gets its page through the same hook.
    fresh.FollowPrinter();
    EXPECT_DOUBLE_EQ(fresh.GetWidth(true), 7.0);
    // The hook is global and TearDown does not remove it, so it would stay in place for later
    // tests.
    page_SetPrintableSizeHook(nullptr);
}

// With no printer the page is made up at 600 dpi, with 150 dots, a quarter inch, of border on each
// side. The landscape argument decides which side is the longer one.
TEST(PrinterMetricsTest, VirtualPageWithoutPrinter) {
    for (int16_t landscape : {0, 1}) {
        const PrinterMetrics m = print_VirtualPageMetrics(landscape);
        EXPECT_EQ(m.DpiX, 600);
        EXPECT_EQ(m.PaperRect.top, -150);
        EXPECT_EQ(m.PaperRect.left, -150);
        EXPECT_EQ(m.PaperRect.bottom - m.PrintableRect.bottom, 150);
        EXPECT_EQ(m.PaperRect.right - m.PrintableRect.right, 150);
        const bool wide = m.PrintableRect.right > m.PrintableRect.bottom;
        EXPECT_EQ(wide, landscape != 0);
    }
}

// What the device reports depends on the print system, so only relations are checked: a positive
// resolution, and paper that encloses the printable area. Equality is allowed because a device may
// print up to the edge.
TEST(PrinterMetricsTest, PdfDeviceOfThePrintSystem) {
    torvex::test::QtApp();
    TempDir dir;
    PrintSetup setup;
    setup.devNames = PrintDevNames{"", "PDF", dir.file("metrics.pdf")};
    setup.devMode = PrintDevMode();
    PrinterMetrics m;
    ASSERT_TRUE(print_ReadMetrics(setup, &m));
    EXPECT_GT(m.DpiX, 0);
    EXPECT_GT(m.DpiY, 0);
    EXPECT_GT(m.PrintableRect.bottom, 0);
    EXPECT_LE(m.PaperRect.top, m.PrintableRect.top);
    EXPECT_LE(m.PaperRect.left, m.PrintableRect.left);
    EXPECT_GE(m.PaperRect.bottom, m.PrintableRect.bottom);
    EXPECT_GE(m.PaperRect.right, m.PrintableRect.right);
}

class DrawSizeIniTest : public ::testing::Test {
  protected:
    void SetUp() override { Write(kGood); }
    // The path of the settings file and the unit preference are held outside the fixture and would
    // carry over into later tests.
    void TearDown() override {
        drawsize_SetIniPath("");
        TXT_SetDisplayPrefsProvider({});
    }
    // Tests call this again to replace the file. A failed open returns from here alone, before the
    // path is set, and leaves the test marked as failed.
    void Write(const char* text) {
        const std::string path = dir_.file("DrawSize.ini");
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
        drawsize_SetIniPath(path);
    }
    // The lambda holds its own copy of the preferences, since the local is gone by the time the
    // provider is asked.
    static void Metric(bool on) {
        TXT_DisplayPrefs prefs;
        prefs.UnitType = on ? UNIT_MM : UNIT_INCH;
        TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
    }

    // Two lists name the sheets with a code, and each sheet has its sides in a section of its own,
    // in millimetres for the metric list. Values may be expressions, such as 1/2 or 8.5*25.4.
    // "Same" is Letter's size in the metric list, and "bad" is an expression that cannot be
    // evaluated.
    static constexpr const char* kGood =
        "[_EnglishDrawingSizes]\nLetter=1\nTabloid=3\n"
        "[_MetricDrawingSizes]\nA4=9\nSame=5\n"
        "[Letter]\nWidth=8.5\nHeight=11\n[Tabloid]\nWidth=11\nHeight=17\n"
        "[A4]\nWidth=210\nHeight=297\n[Same]\nWidth=8.5*25.4\nHeight=11*25.4\n"
        "[_DrawingScales]\n1:1=1\n1:2=1/2\nHalf=0.5\nbad=x+\n";
    TempDir dir_;
};

TEST_F(DrawSizeIniTest, SheetsAndScalesInFileOrder) {
    const std::vector<DrawSizeSheet> inch = DrawSize_ReadSheets(false);
    ASSERT_EQ(inch.size(), 2u);
    EXPECT_EQ(inch[1].name, "Tabloid");
    EXPECT_EQ(inch[1].code, 3);
    const std::vector<DrawSizeSheet> metric = DrawSize_ReadSheets(true);
    ASSERT_EQ(metric.size(), 2u);
    EXPECT_NEAR(metric[0].width, 210.0 / 25.4, 1e-12) << "millimetres become inches";
    EXPECT_NEAR(metric[0].height, 297.0 / 25.4, 1e-12);
    const std::vector<DrawSizeScale> scales = DrawSize_ReadScales();
    // The unreadable entry keeps its place in the list instead of being dropped, so all four lines
    // are there.
    ASSERT_EQ(scales.size(), 4u);
    EXPECT_DOUBLE_EQ(scales[1].value, 0.5);
    EXPECT_DOUBLE_EQ(scales[3].value, 1.0) << "an unreadable scale is 1";
}

TEST_F(DrawSizeIniTest, FindsSheetsOfTheCurrentUnitAndScales) {
    struct Case {
        bool metric;
        double width, height;
        int16_t found;
        const char* name;
    };
    // The match has a tolerance: half a thousandth of an inch off is still Tabloid, two
    // thousandths is not. A size of 8.5 x 11 is in both lists under different names, which shows
    // which one was searched.
    const Case cases[] = {
        {false, 11.0, 17.0005, 1, "Tabloid"},
        {false, 11.0, 17.002, 0, ""},
        {true, 8.5, 11.0, 1, "Same"},  // the metric list, not the inch one
        {true, 210.0 / 25.4, 297.0 / 25.4, 1, "A4"},
    };
    for (const Case& c : cases) {
        Metric(c.metric);
        char name[32] = "";
        EXPECT_EQ(DrawSize_FindSheetName(c.width, c.height, name, sizeof name), c.found) << c.name;
        EXPECT_STREQ(name, c.name);
    }
    // Room for four characters leaves three for the name; the cut does not turn the answer into
    // "not found".
    char small[4] = "";
    Metric(false);
    EXPECT_EQ(DrawSize_FindSheetName(11.0, 17.0, small, sizeof small), 1);
    EXPECT_STREQ(small, "Tab") << "cut to the capacity with its terminator";

    // Positions count from 1, so that 0 can mean no match. "1:2" at 2 and "Half" at 3 are both
    // 0.5.
    EXPECT_EQ(DrawSize_FindScaleIndex(0.5), 2) << "the first of two equal scales";
    // The unreadable fourth scale also reads as 1, but the first match wins.
    EXPECT_EQ(DrawSize_FindScaleIndex(1.0), 1);
    EXPECT_EQ(DrawSize_FindScaleIndex(0.3), 0);
}

TEST_F(DrawSizeIniTest, DamagedFileListsWhatItCanAndLogsOnce) {
    // "Gone" is listed without a section and the width of "Broken" cannot be evaluated. Such
    // sheets are left out, unlike a bad scale, and Letter is still returned.
    Write(
        "[_EnglishDrawingSizes]\nLetter=1\nGone=2\nBroken=3\n[Letter]\nWidth=8.5\nHeight=11\n"
        "[Broken]\nWidth=(\nHeight=5\n");
    torvex::test::LogCapture log;
    const std::vector<DrawSizeSheet> sheets = DrawSize_ReadSheets(false);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].name, "Letter");
    // The second read meets the same damage, and must not log it again.
    DrawSize_ReadSheets(false);
    std::size_t lines = 0;
    for (std::size_t at = log.Text().find("the rest of the lists"); at != std::string::npos;
         at = log.Text().find("the rest of the lists", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log.Text();

    drawsize_SetIniPath(dir_.file("missing.ini"));
    EXPECT_TRUE(DrawSize_ReadSheets(false).empty());
    // Without a file there are no scales at all, so even 1.0, the first entry of the good file, is
    // not found.
    EXPECT_EQ(DrawSize_FindScaleIndex(1.0), 0);
}

}  // namespace
