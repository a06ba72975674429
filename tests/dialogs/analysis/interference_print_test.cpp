// The interference report printed on the recording printer: every page opens
// with its title and rule, and every line reaches a page; without a printer
// nothing is printed and the printing flag stays as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/dialogs/analysis/interference.h"
#include "tests/printing/print_fixture.h"

namespace torvex::test {
namespace {

class InterferencePrint : public PrintTest {
  protected:
    void TearDown() override {
        interference_SetLines(nullptr);
        PrintTest::TearDown();
    }
    // The bands of inked rows of a page, top to bottom: one per text line or rule.
    static int Bands(const QImage& page) {
        int bands = 0;
        bool inBand = false;
        for (int y = 0; y < page.height(); ++y) {
            bool inked = false;
            for (int x = 0; x < page.width() && !inked; ++x)
                inked = page.pixel(x, y) != 0xFFFFFFFFu;
            if (inked && !inBand)
                ++bands;
            inBand = inked;
        }
        return bands;
    }
};

TEST_F(InterferencePrint, EveryPageHasItsHeaderAndNoLineIsLostBelowIt) {
    // Lines without ascenders or descenders, so that each is a band of its own.
    const std::vector<std::string> lines(120, "xxxx xxxx");
    interference_SetLines(&lines);
    system_.printable = QSize(400, 300);
    kelInterferenceDlgDlgC d(0, DLG_MODAL);
    ASSERT_TRUE(d.PrintReport(nullptr));
    ASSERT_GE(system_.log.pages.size(), 2u);
    EXPECT_EQ(system_.log.calls.back(), "end document");
    int printed = 0;
    for (const QImage& page : system_.log.pages) {
        // The texts are missing here: the title's page numbers and the rule.
        const int bands = Bands(page);
        ASSERT_GT(bands, 2);
        printed += bands - 2;
    }
    EXPECT_EQ(printed, 120);
    EXPECT_EQ(globals->Printing, 0);
}

TEST_F(InterferencePrint, WithoutAPrinterNothingIsPrinted) {
    const std::vector<std::string> lines(3, "xxxx");
    interference_SetLines(&lines);
    system_.hasPrinter = false;
    print_InitDefaultPrinter(true);
    kelInterferenceDlgDlgC d(0, DLG_MODAL);
    EXPECT_FALSE(d.PrintReport(nullptr));
    EXPECT_TRUE(system_.log.pages.empty());
    EXPECT_EQ(globals->Printing, 0);
}

}  // namespace
}  // namespace torvex::test
