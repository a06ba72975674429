// The page records of a PDF set-up: the size and margin checks, the unit
// factors and conversions, and the paper sizes read from their file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "modeling/dialogs/pdfsetup/pdf_pages.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// With drawing set the page takes its size from the drawing, and the width and height given here
// are no paper size.
PdfPageSetup Page(double width, double height, bool drawing = false) {
    PdfPageSetup page = PDFOPT_NewPage();
    page.values[PDFOPT_WIDTH] = width;
    page.values[PDFOPT_HEIGHT] = height;
    page.flag2 = drawing;
    return page;
}

// Takes the page by value and returns the changed copy, so calls can be nested and the caller's
// page stays as it was.
PdfPageSetup WithMargins(PdfPageSetup page, double top, double bottom, double left, double right) {
    page.values[PDFOPT_TOP] = top;
    page.values[PDFOPT_BOTTOM] = bottom;
    page.values[PDFOPT_LEFT] = left;
    page.values[PDFOPT_RIGHT] = right;
    return page;
}

TEST(PdfPageSizes, SidesMustLieStrictlyInsideTheRange) {
    // The limits are 3 and 14400 points and do not pass themselves: 3.0 fails and 3.01 passes. The
    // upper limit is the same length in each unit, 14400 / 72 = 200 inches or 200 * 25.4 = 5080
    // mm.
    const struct {
        int32_t units;
        double width;
        double height;
        bool drawing;
        bool passes;
        // Read for failing rows alone. In the passing rows the value has no meaning.
        bool widthFaulty;
        // Null in the rows that pass, where the search for the line is skipped.
        const char* line;
    } cases[] = {
        {PDFOPT_POINTS, 3.0, 100.0, false, false, true, "Page 0 - increase custom page size\n"},
        {PDFOPT_POINTS, 3.01, 100.0, false, true, true, nullptr},
        {PDFOPT_POINTS, 100.0, 3.0, false, false, false, "Page 0 - increase custom page size\n"},
        {PDFOPT_POINTS, 14400.0, 100.0, false, false, true, "Page 0 - reduce custom page size\n"},
        {PDFOPT_POINTS, 14399.9, 100.0, false, true, true, nullptr},
        {PDFOPT_MILLIMETRES, 5080.0, 100.0, false, false, true, "Page 0 - reduce custom page size\n"},
        {PDFOPT_MILLIMETRES, 5079.9, 100.0, false, true, true, nullptr},
        {PDFOPT_INCHES, 100.0, 200.0, false, false, false, "Page 0 - reduce custom page size\n"},
        // A page following the drawing keeps no paper size of its own.
        {PDFOPT_POINTS, 0.0, 99999.0, true, true, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " " << c.width << " x " << c.height);
        std::string message;
        // Neither of the two expected results, -1 and 0, is 7, so the check must write the index
        // whether it passes or fails.
        int32_t first = 7;
        bool width = false;
        EXPECT_EQ(
            PDFOPT_CheckPageSizes({Page(c.width, c.height, c.drawing)}, c.units, &message, &first, &width),
            c.passes);
        EXPECT_EQ(first, c.passes ? -1 : 0);
        // The heading stands at the very start of the message even when no page fails. An empty
        // message is therefore not a sign of success; the return value is.
        EXPECT_EQ(message.rfind("Some pages exceed allowed PDF page size", 0), 0u);
        if (!c.passes) {
            EXPECT_EQ(width, c.widthFaulty);
            EXPECT_NE(message.find(c.line), std::string::npos) << message;
        }
    }
}

TEST(PdfPageSizes, EveryFailingPageIsListedTheFirstIsReported) {
    // Page 0 is too low, page 2 is too wide, page 1 fits, and page 3 follows the drawing, so its 0
    // x 0 is not checked.
    const std::vector<PdfPageSetup> pages = {Page(100, 2), Page(100, 100), Page(20000, 100),
                                             Page(0, 0, true)};
    std::string message;
    int32_t first = -1;
    // Starts as the opposite of the expected answer, so a flag left unwritten would fail the test.
    bool width = true;
    EXPECT_FALSE(PDFOPT_CheckPageSizes(pages, PDFOPT_POINTS, &message, &first, &width));
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(width);
    EXPECT_NE(message.find("Page 0 - increase custom page size\n"), std::string::npos);
    EXPECT_NE(message.find("Page 2 - reduce custom page size\n"), std::string::npos);
    // Pages that pass must not appear in the text at all, neither the good one nor the one that
    // follows the drawing.
    EXPECT_EQ(message.find("Page 1"), std::string::npos);
    EXPECT_EQ(message.find("Page 3"), std::string::npos);
}

TEST(PdfMargins, PrintableAreaMustStayAboveZero) {
    // Margins of 10 on each side leave 80 x 80 of the 100 x 100 page, so this page can stand
    // before or after a faulty one without adding a fault.
    const PdfPageSetup fine = WithMargins(Page(100, 100), 10, 10, 10, 10);
    const struct {
        const char* name;
        std::vector<PdfPageSetup> pages;
        // Used for pages that follow the drawing, with 0 x 0 meaning that no drawing is known.
        // Against 400 x 100, side margins of 150 + 150 leave 100 and pass, while 60 + 60 at top
        // and bottom exceed the height of 100.
        double extentWidth;
        double extentHeight;
        // The index of the first faulty page, or -1 when all pages pass.
        int32_t first;
        // False when the width is at fault, and also when both are: 60 + 40 and 50 + 50 on a page
        // of 100 each leave exactly 0, and the width is the one reported.
        bool heightFaulty;
        const char* line;
    } cases[] = {
        {"fits", {fine, fine}, 0, 0, -1, false, nullptr},
        {"both short: the width line",
         {WithMargins(Page(100, 100), 60, 40, 50, 50)},
         0,
         0,
         0,
         false,
         "Page 0 - the printable width is too small\n"},
        {"first faulty page and its height",
         {fine, WithMargins(Page(100, 100), 50, 50, 0, 0), fine, WithMargins(Page(100, 100), 0, 0, 80, 30)},
         0,
         0,
         1,
         true,
         "Page 1 - the printable height is too small\n"},
        {"negative margin",
         {fine, WithMargins(Page(100, 100), -1, 0, 0, 0)},
         0,
         0,
         1,
         true,
         "Page 1 - the printable height is too small\n"},
        // Following the drawing: the stored 195 x 195 is no paper.
        {"drawing page without extent",
         {WithMargins(Page(195, 195, true), 150, 150, 150, 150)},
         0,
         0,
         -1,
         false,
         nullptr},
        {"drawing page, negative margin",
         {WithMargins(Page(195, 195, true), 0, 0, -2, 0)},
         0,
         0,
         0,
         false,
         "Page 0 - the printable width is too small\n"},
        {"drawing page against its extent",
         {WithMargins(Page(195, 195, true), 10, 10, 150, 150)},
         400,
         100,
         -1,
         false,
         nullptr},
        {"drawing page too small for its margins",
         {WithMargins(Page(195, 195, true), 60, 60, 10, 10)},
         400,
         100,
         0,
         true,
         "Page 0 - the printable height is too small\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        int32_t first = 9;
        // Starts as the reverse of what the row expects, so the function has to set it for the
        // check below to succeed.
        bool height = !c.heightFaulty;
        EXPECT_EQ(PDFOPT_CheckMargins(c.pages, &message, &first, &height, c.extentWidth, c.extentHeight),
                  c.first < 0);
        EXPECT_EQ(first, c.first);
        if (c.first >= 0) {
            EXPECT_EQ(height, c.heightFaulty);
            EXPECT_NE(message.find(c.line), std::string::npos) << message;
            // One line for the page, whichever sides fail.
            EXPECT_EQ(message.find("Page " + std::to_string(c.first), message.find(c.line) + 1),
                      std::string::npos);
        }
    }
}

TEST(PdfUnits, FactorsAndConversionKeepEveryLength) {
    // All factors rest on two relations: 72 points make an inch and 25.4 mm make an inch. The
    // points to millimetres factor is therefore 25.4 / 72.
    EXPECT_DOUBLE_EQ(PDFOPT_UnitFactor(PDFOPT_POINTS, PDFOPT_INCHES), 1.0 / 72.0);
    EXPECT_DOUBLE_EQ(PDFOPT_UnitFactor(PDFOPT_POINTS, PDFOPT_MILLIMETRES), 25.4 / 72.0);
    EXPECT_DOUBLE_EQ(PDFOPT_UnitFactor(PDFOPT_INCHES, PDFOPT_POINTS), 72.0);
    EXPECT_DOUBLE_EQ(PDFOPT_UnitFactor(PDFOPT_INCHES, PDFOPT_MILLIMETRES), 25.4);
    EXPECT_DOUBLE_EQ(PDFOPT_UnitFactor(PDFOPT_MILLIMETRES, PDFOPT_POINTS), 72.0 / 25.4);
    EXPECT_DOUBLE_EQ(PDFOPT_UnitFactor(PDFOPT_MILLIMETRES, PDFOPT_INCHES), 1.0 / 25.4);
    EXPECT_DOUBLE_EQ(PDFOPT_UnitFactor(PDFOPT_MILLIMETRES, PDFOPT_MILLIMETRES), 1.0);
    // An unknown unit on either side gives a factor of 1, which leaves the lengths as they are.
    EXPECT_DOUBLE_EQ(PDFOPT_UnitFactor(7, PDFOPT_INCHES), 1.0);
    EXPECT_DOUBLE_EQ(PDFOPT_UnitFactor(PDFOPT_INCHES, -1), 1.0);

    // The lengths reach from 0 and 0.001 up to 1000, so a loss of small values or of large ones
    // would show after the round trip.
    std::vector<PdfPageSetup> pages = {WithMargins(Page(210, 297), 1.5, 2.25, 3.125, 7.0),
                                       WithMargins(Page(431.8, 0.1), 0, 0.001, 1e3, 12.7)};
    // The flag and the number are set away from the other page's values, so the test can see that
    // a conversion leaves them alone.
    pages[1].flag1 = true;
    pages[1].number = 3;
    const std::vector<PdfPageSetup> start = pages;
    PDFOPT_ConvertPages(&pages, PDFOPT_MILLIMETRES, PDFOPT_INCHES);
    // Checked halfway, because a conversion that did nothing at all would also bring back the
    // starting values.
    EXPECT_NEAR(pages[0].values[PDFOPT_WIDTH], 210 / 25.4, 1e-12);
    PDFOPT_ConvertPages(&pages, PDFOPT_INCHES, PDFOPT_MILLIMETRES);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // The six values are width, height and the four margins. The small tolerance allows for
        // rounding in the two multiplications.
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(pages[p].values[k], start[p].values[k], 1e-9) << p << " " << k;
        EXPECT_EQ(pages[p].flag1, start[p].flag1);
        EXPECT_EQ(pages[p].number, start[p].number);
    }
}

class PaperSizesFile : public ::testing::Test {
  protected:
    // Binary mode writes the bytes exactly as given, so the line ends are the same on each
    // platform. The temporary stream closes the file before the path is returned.
    std::string Write(const std::string& bytes) {
        const std::string path = dir_.file("PageSizes.ini");
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    TempDir dir_;
};

TEST_F(PaperSizesFile, SectionsInFileOrderWithDefaultsPerKey) {
    // The sections are not in alphabetical order, so a reader that sorted them would fail. Each
    // one tests a different gap in the keys.
    const auto sizes = PDFOPT_ReadPageSizes(
        Write("[Letter]\nwidth=215.9\nheight=279.4\n[Empty]\n[A3]\nwidth=297\nheight=420\n"
              "[Bad]\nwidth=-5\nheight=abc\n[Zero]\nwidth=0\nheight=100\n"));
    // The loop below indexes expected with the same counter, so the sizes must agree before it
    // runs.
    ASSERT_EQ(sizes.size(), 5u);
    const struct {
        const char* name;
        double width;
        // The fallback works for each side by itself: "Zero" gets the default width of 210 but
        // keeps its own height of 100. A section without keys still makes an entry, 210 x 297.
        double height;
    } expected[] = {{"Letter", 215.9, 279.4},
                    {"Empty", 210, 297},
                    {"A3", 297, 420},
                    {"Bad", 210, 297},
                    {"Zero", 210, 100}};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(sizes[i].name, expected[i].name);
        EXPECT_DOUBLE_EQ(sizes[i].width, expected[i].width) << i;
        EXPECT_DOUBLE_EQ(sizes[i].height, expected[i].height) << i;
    }
}

TEST_F(PaperSizesFile, MissingOrDamagedFilesGiveTheDefaultSize) {
    std::string binary = "[A4]\nwidth=210\n";
    for (int i = 0; i < 256; ++i)
        binary += static_cast<char>(i);
    binary += "\n[\x01\x02\xff]\nwidth=3\n";
    const struct {
        const char* name;
        std::string path;
        // The number of error lines the read must log. A missing file is an ordinary case and logs
        // none.
        std::size_t errors;
    } cases[] = {
        {"missing", dir_.file("none.ini"), 0},
        {"binary bytes", Write(binary), 1},
        {"one megabyte line", Write("[" + std::string(1 << 20, 'x') + "]\nwidth=100\n"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created inside the loop, so each case counts the lines of its own read.
        ErrorCapture errors;
        const auto sizes = PDFOPT_ReadPageSizes(c.path);
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_DOUBLE_EQ(sizes[0].width, 210.0);
        EXPECT_DOUBLE_EQ(sizes[0].height, 297.0);
        EXPECT_EQ(errors.ErrorLines().size(), c.errors);
    }
}

TEST(PdfPaperSize, AppliedInTheSetUpsUnitUnlessASideIsNotPositive) {
    PdfPageSetup page = PDFOPT_NewPage();
    PDFOPT_ApplyPaperSize(&page, {"A4", 210, 297}, 2, PDFOPT_POINTS);
    // 210 mm is 210 / 25.4 * 72 = 595.2756 points, and 297 mm is 841.8898. The paper size comes in
    // millimetres whatever unit the set-up uses.
    EXPECT_NEAR(page.values[PDFOPT_WIDTH], 595.2756, 1e-3);
    EXPECT_NEAR(page.values[PDFOPT_HEIGHT], 841.8898, 1e-3);
    EXPECT_EQ(page.number, 2);
    const PdfPageSetup before = page;
    // One side of 0 makes the whole size unusable. The page keeps its width and also its number 2,
    // so 5 is not taken over.
    PDFOPT_ApplyPaperSize(&page, {"Bad", 0, 297}, 5, PDFOPT_POINTS);
    EXPECT_DOUBLE_EQ(page.values[PDFOPT_WIDTH], before.values[PDFOPT_WIDTH]);
    EXPECT_EQ(page.number, 2);
}

}  // namespace
}  // namespace torvex::test
