// The program's page answers come from the printer's metrics: the first page
// question reads them (the start-up step does not while no drawing window is
// open), and the redraw's page tiling and margins, the print page
// layout and grid, the single-sheet key, the drawing scale and a new window's
// sheet all agree on one page.
#include <gtest/gtest.h>

#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/draw/draw_services.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/window/page_setup.h"
#include "modeling/keys/key_services.h"
#include "modeling/main/program_services.h"
#include "modeling/printing/pagelayout/drawsize.h"
#include "modeling/printing/print_services.h"
#include "modeling/shell/shell_services.h"
#include "tests/support/folder_roots.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// 8 x 10.5 printable inches at 100 dpi inside a half-inch border.
class FakePrinter : public PrinterMetricsSource {
  public:
    bool Read(PrinterMetrics* out) override {
        ++reads;
        out->DpiX = 100;
        out->DpiY = 100;
        out->PrintableRect = PrinterRect{0, 1049, 0, 799};
        out->PaperRect = PrinterRect{-50, 1099, -50, 849};
        out->landscape = 0;
        return true;
    }
    int reads = 0;
};

class ProgramPageLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        QtApp();
        roots_ = std::make_unique<FolderRoots>(dir_.path().string());
        drawsize_SetMetricsSource(&printer_);
        drawsize_Metrics() = PrinterMetrics();
        program_InstallServices();
        globals->CurrentPageSetup = &page_;
    }
    void TearDown() override {
        globals->CurrentPageSetup = nullptr;
        program_RemoveServices();
        drawsize_SetMetricsSource(nullptr);
        drawsize_Metrics() = PrinterMetrics();
        roots_.reset();
    }
    TempDir dir_;
    std::unique_ptr<FolderRoots> roots_;
    AppSettingsScope app_;
    FakePrinter printer_;
    PageSetup page_;
};

TEST_F(ProgramPageLayout, EveryPageQuestionAnswersFromTheMetrics) {
    // The start's step, before any drawing window is open, leaves the
    // printer unasked; the first page question reads it, once.
    shell_Services().PrinterMetricsInit();
    EXPECT_EQ(printer_.reads, 0);

    PageSetup fresh;
    fresh.FollowPrinter();
    EXPECT_DOUBLE_EQ(fresh.GetWidth(true), 8.0) << "a new window's sheet is one printable page";
    EXPECT_DOUBLE_EQ(fresh.GetHeight(true), 10.5);
    EXPECT_EQ(printer_.reads, 1);
    ASSERT_EQ(drawsize_Metrics().DpiX, 100);

    page_.SetWidth(16.0);
    page_.SetHeight(21.0);
    page_.SetScale(2.0);
    page_.origin = Pt3D(1, 2, 0);
    RedrawPageTiling tiling;
    ASSERT_TRUE(redraw_Services().PageTiling(page_, &tiling));
    EXPECT_EQ(tiling.across, 2);
    EXPECT_EQ(tiling.down, 2);
    EXPECT_DOUBLE_EQ(tiling.pageWidth, 4.0) << "a page in drawing units at scale 2";
    double margins[4] = {};
    ASSERT_TRUE(redraw_Services().PrinterMargins(page_, margins));
    EXPECT_DOUBLE_EQ(margins[0], 0.25) << "half an inch at scale 2";

    PrintPageLayout layout;
    ASSERT_TRUE(print_Services().PageLayout(&layout));
    EXPECT_EQ(layout.columns, 2);
    EXPECT_EQ(layout.rows, 2);
    EXPECT_DOUBLE_EQ(layout.pageWidth, 8.0) << "a page in inches on paper";
    EXPECT_DOUBLE_EQ(layout.scale, 2.0);
    EXPECT_DOUBLE_EQ(layout.originY, 2.0);
    int16_t across = 0;
    int16_t down = 0;
    ASSERT_TRUE(print_Services().PageGrid(&across, &down));
    EXPECT_EQ(across * down, 4);
    EXPECT_DOUBLE_EQ(draw_Services().DrawingScale(), 2.0);

    double width = 0.0;
    double height = 0.0;
    ASSERT_TRUE(key_Services().FitSingleSheet(&width, &height));
    EXPECT_DOUBLE_EQ(width, 8.0);
    EXPECT_DOUBLE_EQ(height, 10.5);

    // A sheet past the page cap is neither tiled nor printed.
    page_.SetWidth(8.0 * 200);
    page_.SetHeight(10.5 * 100);
    EXPECT_FALSE(redraw_Services().PageTiling(page_, &tiling));
    EXPECT_FALSE(print_Services().PageLayout(&layout));
    EXPECT_EQ(printer_.reads, 1) << "every answer came from the one reading";
}

// The margins asked first, before any page size, read the printer too.
TEST_F(ProgramPageLayout, TheMarginsAskedFirstReadThePrinter) {
    shell_Services().PrinterMetricsInit();
    page_.SetScale(2.0);
    double margins[4] = {};
    ASSERT_TRUE(redraw_Services().PrinterMargins(page_, margins));
    EXPECT_DOUBLE_EQ(margins[0], 0.25) << "half an inch at scale 2";
    EXPECT_EQ(printer_.reads, 1);
}

}  // namespace
}  // namespace torvex::test
