// The printed shortcut list through a catalogue of rows made here, on the
// recording printer and into a PDF file.
#include <gtest/gtest.h>

#include <utility>

#include "modeling/printing/key_print.h"
#include "tests/printing/print_fixture.h"

namespace torvex::test {
namespace {

// Rows of a shortcut set, in row order.
class FakeCatalogue : public ShortcutCatalogue {
  public:
    std::string SetName() const override { return "Shortcuts"; }
    int16_t RowCount() const override { return static_cast<int16_t>(rows.size()); }
    std::string DisplayName(int16_t row) const override { return rows[static_cast<std::size_t>(row)].first; }
    std::string KeyText(int16_t row) const override { return rows[static_cast<std::size_t>(row)].second; }
    std::vector<std::pair<std::string, std::string>> rows;
};

// The 15 rows of the default set that carry keys, among rows without keys.
FakeCatalogue DefaultSet() {
    FakeCatalogue c;
    const std::pair<const char*, const char*> keyed[] = {
        {"Layout:Dec Display", "{"},  {"Layout:Inc Display", "}"},  {"Layout:Isolate Layer", "i"},
        {"Snap:HorzConst", "H"},      {"Snap:VertConst", "V"},      {"View:Front View", "s"},
        {"View:Isometric View", "f"}, {"View:Redraw Screen", "r"},  {"View:Right View", "a"},
        {"View:Top View", "d"},       {"View:Trimetric View", "g"}, {"View:Zoom All", "e"},
        {"View:Zoom In", "]"},        {"View:Zoom Out", "["},       {"View:Zoom Window", "w"},
    };
    for (const auto& k : keyed) {
        c.rows.emplace_back(std::string(k.first), std::string(k.second));
        c.rows.emplace_back(std::string(k.first) + " Options", std::string());
    }
    return c;
}

class KeyPrintTest : public PrintTest {
  protected:
    void TearDown() override {
        key_SetPrintCatalogue(nullptr);
        PrintTest::TearDown();
    }
    // Rows whose page images differ from white, per page.
    static int InkedRows(const QImage& page) {
        int rows = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixel(x, y) != 0xFFFFFFFFu) {
                    ++rows;
                    break;
                }
        return rows;
    }
};

TEST_F(KeyPrintTest, CountsTheRowsAndTheFirstLongestName) {
    FakeCatalogue c = DefaultSet();
    key_SetPrintCatalogue(&c);
    int16_t count = 0, index = 0, length = 0;
    KEY_CountPrintRows(false, &count, &index, &length);
    EXPECT_EQ(count, 15);
    EXPECT_EQ(c.rows[static_cast<std::size_t>(index)].first, "Layout:Isolate Layer");
    EXPECT_EQ(length, 20);
    KEY_CountPrintRows(true, &count, &index, &length);
    EXPECT_EQ(count, 30);
    EXPECT_EQ(c.rows[static_cast<std::size_t>(index)].first, "Layout:Isolate Layer Options");

    FakeCatalogue none;
    none.rows = {{"File:New", ""}};
    key_SetPrintCatalogue(&none);
    KEY_CountPrintRows(false, &count, &index, &length);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(length, -1);
}

TEST_F(KeyPrintTest, LayoutFitsColumnsAndRowsAndNeverCountsZeroPages) {
    struct Case {
        int32_t count, width, height, line, key, name;
        float scale;
        KeyPrintLayout expected;
    };
    // L = line x scale, W = (name + key) x scale, C = width / W, R = height / L - 3.
    const Case cases[] = {
        {15, 849, 1099, 16, 56, 160, 1.0f, {16, 216, 3, 65, 1, 283}},
        {195, 849, 1099, 16, 56, 160, 1.0f, {16, 216, 3, 65, 1, 283}},
        {196, 849, 1099, 16, 56, 160, 1.0f, {16, 216, 3, 65, 2, 283}},
        {0, 849, 1099, 16, 56, 160, 1.0f, {16, 216, 3, 65, 1, 283}},
        {10, 2550, 3300, 16, 56, 160, 3.125f, {50, 675, 3, 63, 1, 850}},
        // A name wider than the page still gives one column; a page under four
        // lines high one line per column.
        {4, 100, 40, 16, 56, 900, 1.0f, {16, 956, 1, 1, 4, 100}},
    };
    for (const Case& c : cases) {
        const KeyPrintLayout l = KEY_LayoutList(c.count, c.width, c.height, c.line, c.key, c.name, c.scale);
        EXPECT_EQ(l.lineHeight, c.expected.lineHeight) << c.count;
        EXPECT_EQ(l.columnWidth, c.expected.columnWidth) << c.count;
        EXPECT_EQ(l.columns, c.expected.columns) << c.count;
        EXPECT_EQ(l.linesPerColumn, c.expected.linesPerColumn) << c.count;
        EXPECT_EQ(l.pages, c.expected.pages) << c.count;
        EXPECT_EQ(l.columnSpacing, c.expected.columnSpacing) << c.count;
    }
}

TEST_F(KeyPrintTest, DefaultKeysPrintOnOnePage) {
    FakeCatalogue c = DefaultSet();
    key_SetPrintCatalogue(&c);
    ASSERT_TRUE(KEY_PrintList(false));
    ASSERT_EQ(system_.log.pages.size(), 1u);
    EXPECT_EQ(system_.log.calls.back(), "end document");
    EXPECT_EQ(globals->Printing, 0);
    // The header and 15 lines have ink; the rest of the page is white.
    const QImage& page = system_.log.pages[0];
    EXPECT_GT(InkedRows(page), 15 * 4);
    EXPECT_EQ(page.pixel(page.width() - 1, page.height() - 1), 0xFFFFFFFFu);
}

TEST_F(KeyPrintTest, FullPagesStartNoEmptyPageAndNoKeysGivesOneHeaderPage) {
    // One column of 2 lines a page: a printable area 60 pixels high has
    // 60 / L - 3 lines with L around 12 to 16; find the page size that holds
    // exactly 2 lines, then print 4 keyed rows: two full pages.
    FakeCatalogue c;
    for (int i = 0; i < 4; ++i)
        c.rows.emplace_back("View:Command " + std::to_string(i), "r");
    c.rows.emplace_back("View:Unkeyed", "");
    key_SetPrintCatalogue(&c);
    bool found = false;
    for (int height = 40; height < 200 && !found; ++height) {
        system_.printable = QSize(200, height);
        system_.log = PrintLog();
        ASSERT_TRUE(KEY_PrintList(false));
        if (system_.log.pages.size() == 2u)
            found = true;
    }
    ASSERT_TRUE(found) << "no page height holds two lines";
    EXPECT_EQ(system_.log.calls, (std::vector<std::string>{"start document", "start page", "end page",
                                                           "start page", "end page", "end document"}));

    FakeCatalogue none;
    none.rows = {{"File:New", ""}, {"File:Open", ""}};
    key_SetPrintCatalogue(&none);
    system_.printable = QSize(850, 1100);
    system_.log = PrintLog();
    ASSERT_TRUE(KEY_PrintList(false));
    ASSERT_EQ(system_.log.pages.size(), 1u);
    EXPECT_GT(InkedRows(system_.log.pages[0]), 0);
}

TEST_F(KeyPrintTest, WithoutCatalogueOrPrinterNothingIsPrinted) {
    EXPECT_FALSE(KEY_PrintList(true));
    EXPECT_TRUE(system_.log.calls.empty());
    FakeCatalogue c = DefaultSet();
    key_SetPrintCatalogue(&c);
    system_.hasPrinter = false;
    print_InitDefaultPrinter(true);
    EXPECT_FALSE(KEY_PrintList(true));
    system_.hasPrinter = true;
    print_InitDefaultPrinter(true);
    system_.pagesAllowed = 0;
    EXPECT_FALSE(KEY_PrintList(true));
    EXPECT_EQ(system_.log.calls.back(), "abort document");
}

TEST_F(KeyPrintTest, PrintsIntoAPdfFile) {
    const std::string path = dir_.file("keys.pdf");
    PdfPrintSystem pdf(path);
    print_SetSystem(&pdf);
    print_InitDefaultPrinter(true);
    FakeCatalogue c = DefaultSet();
    key_SetPrintCatalogue(&c);
    ASSERT_TRUE(KEY_PrintList(false));
    const std::string bytes = ReadFileBytes(path);
    ASSERT_EQ(bytes.rfind("%PDF", 0), 0u);
    EXPECT_EQ(PdfPageCount(bytes), 1);
}

}  // namespace
}  // namespace torvex::test
