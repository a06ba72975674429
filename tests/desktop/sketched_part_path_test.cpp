// A user's whole road from a sketch to a drawing on paper and in files, in one
// session and each step through the program's own palettes, menus and dialogs:
// a rectangle sketched on the work plane, its width and height dimensioned and
// typed, the sketch extruded by a typed depth and shown shaded, everything
// selected and laid on a drawing sheet by Layout > Drawing Sheet..., the
// front view cut by a section from the Sheet Tools palette, the sheet printed
// into the suite's file printer, exported as DXF and saved. The printed page
// (rendered by pdftoppm) shows a drawing where the screen shows each view; the
// DXF file, read by ezdxf, holds the section's hatch lines; the saved document
// holds the solid of the typed sizes and the sheet's views with the section.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/desktop/drawing_sheet_desktop.h"
#include "tests/desktop/saved_document.h"
#include "tests/desktop/sketch_values_desktop.h"
#include "tests/support/ezdxf_check.h"

namespace torvex::desktop {
namespace {

// The sizes the user types: the rectangle's width and height, the extrusion's depth.
constexpr double kWidth = 5, kHeight = 2.5, kDepth = 1.5;
// Edit > Select All; Window > View Tools.
constexpr size_t kSelectAllRow = 6, kViewToolsRow = 4;
// The saved solid's subtype of an extrusion.
constexpr int kExtrusionSubtype = 4;

class SketchedPartPath : public SketchValuesDesktopTest, public DrawingSheetTest {};

TEST_F(SketchedPartPath, ASketchedRectangleBecomesASolidOnAPrintedExportedAndSavedSheetWithASection) {
    if (!test::EzdxfAvailable())
        GTEST_SKIP() << "python3 with ezdxf (python3-ezdxf) is not installed";
    int cx = 0, cy = 0;
    ASSERT_NO_FATAL_FAILURE(StartSketching(&cx, &cy));
    ASSERT_NO_FATAL_FAILURE(DrawRectangle(cx, cy));
    const QImage drawn = Parked();
    KeepPicture(drawn, "part-path-rectangle.png");
    const Sides first = SidesAround(drawn, cx, cy);
    ASSERT_GE(first.left, 0) << "the rectangle does not show";
    ASSERT_GE(first.right, 0) << "the rectangle does not show";

    // Its width and height typed: the rectangle takes their proportions.
    ASSERT_NO_FATAL_FAILURE(DimensionRectangle(cx, cy, "5", "2.5", "part-path"));
    const QImage dimensioned = Parked();
    const Sides sides = SidesAround(dimensioned, (first.left + first.right) / 2, cy);
    ASSERT_TRUE(sides.top >= 0 && sides.bottom >= 0 && sides.left >= 0 && sides.right >= 0)
        << "the dimensioned rectangle does not show";
    EXPECT_NEAR(static_cast<double>(sides.right - sides.left) / (sides.bottom - sides.top), kWidth / kHeight,
                0.1)
        << "the rectangle's sides do not follow the typed width and height";
    ASSERT_NO_FATAL_FAILURE(LeaveSketchMode());
    const QImage sketched = Parked();
    KeepPicture(sketched, "part-path-sketched.png");

    // Extruded by its typed depth from the middle of its left side, and shown
    // shaded from the View Tools palette: the solid's top face fills the
    // rectangle. Window > View Tools then puts the palette away again.
    ASSERT_NO_FATAL_FAILURE(ExtrudeSketch(sides.left, (sides.top + sides.bottom) / 2, "1.5"));
    const Rect inside{sides.left + 10, sides.top + 10, sides.right - sides.left - 20,
                      sides.bottom - sides.top - 20};
    EXPECT_GT(PaperShare(sketched, inside), 0.5) << "the sketch's inside is not empty";
    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    const QImage shaded = Parked();
    KeepPicture(shaded, "part-path-solid.png");
    EXPECT_LT(PaperShare(shaded, inside), 0.5) << "no shaded solid fills the rectangle";
    ASSERT_TRUE(ChooseMenuRow(kWindowMenu, kViewToolsRow)) << "Window > View Tools cannot be chosen";
    ASSERT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("View Tools", false, nullptr); }, 5000))
        << "Window > View Tools left its palette on the screen";

    // Everything selected by Edit > Select All and laid on a sheet: four views.
    ASSERT_NO_FATAL_FAILURE(ChooseSelectTool());
    ASSERT_NO_FATAL_FAILURE(EditRow(kSelectAllRow));
    QImage made;
    std::vector<PixelBox> views;
    ASSERT_NO_FATAL_FAILURE(PutSelectionOnSheet("part-path-sheet", &made, &views));

    // The front view cut through its middle by a vertical line, the section
    // placed in the free space right of it: a fifth drawing on the sheet.
    WindowInfo palette;
    std::vector<Rect> cells;
    ASSERT_NO_FATAL_FAILURE(ShowSheetTools(&palette, &cells));
    const QImage beforeSection = ParkInFrame(frame_);
    const PixelBox& front = views[0];
    const PixelBox& right = views[2];
    const int row = (front.y0 + front.y1) / 2, pick = (front.x0 + front.x1) / 2;
    const int place = (front.x1 + right.x0) / 2;
    ASSERT_NO_FATAL_FAILURE(CutVerticalSection(frame_, palette, cells, beforeSection, pick,
                                               pick + (front.x1 - front.x0) / 8, place, row));
    Park();
    const QImage sectioned = desktop_->Settle(1500);
    KeepPicture(sectioned, "part-path-section.png");
    std::vector<PixelBox> onScreen = DrawingGroups(sectioned, drawing_, 12, 30, drawing_.w / 5, 15);
    const Rect& p = palette.rect;
    onScreen.erase(std::remove_if(onScreen.begin(), onScreen.end(),
                                  [&](const PixelBox& b) {
                                      return b.x0 < p.x + p.w && b.x1 >= p.x && b.y0 < p.y + p.h &&
                                             b.y1 >= p.y;
                                  }),
                   onScreen.end());
    ASSERT_EQ(onScreen.size(), 5u) << "the sheet does not show four views and a section:"
                                   << Describe(onScreen);

    // File > Print: the page shows a drawing where the screen shows each.
    QImage page;
    ASSERT_NO_FATAL_FAILURE(PrintPage([&] { desktop_->Key("ctrl+p"); }, "part-path-print", &page));
    ExpectTheViews(page, onScreen, "File > Print");

    // File > Export as DXF: ezdxf reads it whole, with the section's hatch lines.
    const std::string dxf = Scratch() + "/sheet.dxf";
    const std::set<xcb_window_t> beforeExport = WindowIds();
    ASSERT_TRUE(ExportThroughPicker("*.DX", dxf, "part-path-dxf-picker.png")) << "no DXF file written";
    desktop_->WaitIdle();
    for (const std::string& stuck : AnswerNewWindows(beforeExport))
        ADD_FAILURE() << stuck << " after the export";
    const test::EzdxfListing listing = test::EzdxfRead(dxf);
    ASSERT_TRUE(listing.ran) << listing.output;
    EXPECT_EQ(listing.auditErrors, 0) << listing.output;
    // The hatch lines, at 45 degrees (no edge of the block's views is), fill
    // the section of the block across its width: its height by its depth.
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    int hatch = 0;
    for (const std::string& entity : listing.entities) {
        std::istringstream fields(entity);
        std::string type, layer;
        double a[3], b[3];
        if (!(fields >> type >> layer >> a[0] >> a[1] >> a[2] >> b[0] >> b[1] >> b[2]) || type != "LINE")
            continue;
        const double dx = b[0] - a[0], dy = b[1] - a[1];
        if (std::abs(dx) < 1e-6 || std::abs(std::abs(dx) - std::abs(dy)) > 1e-6)
            continue;
        ++hatch;
        x0 = std::min({x0, a[0], b[0]}), x1 = std::max({x1, a[0], b[0]});
        y0 = std::min({y0, a[1], b[1]}), y1 = std::max({y1, a[1], b[1]});
    }
    ASSERT_GE(hatch, 4) << "the DXF file holds no section's hatch lines:\n" << listing.output;
    EXPECT_NEAR((x1 - x0) / (y1 - y0), kHeight / kDepth, 1e-3)
        << "the hatch does not fill a section " << kHeight << " by " << kDepth << ":\n"
        << listing.output;

    // File > Save As: the extrusion of the typed sizes, the four views and the section.
    const std::vector<SavedEntity> saved = SavedAs("part-path.tx");
    const std::vector<SavedEntity> extrusions = SolidsOf(saved, kExtrusionSubtype);
    ASSERT_EQ(extrusions.size(), 1u) << Describe(saved);
    const SavedEntity& body = extrusions[0];
    EXPECT_NEAR(body.Size(0), kWidth, 1e-6) << Describe(body);
    EXPECT_NEAR(body.Size(1), kHeight, 1e-6) << Describe(body);
    EXPECT_NEAR(body.Size(2), kDepth, 1e-6) << Describe(body);
    EXPECT_NEAR(body.volume, kWidth * kHeight * kDepth, 1e-6) << Describe(body);
    int model = 0, section = 0;
    CountViews(saved, &model, &section);
    EXPECT_EQ(model, 4) << Describe(saved);
    EXPECT_EQ(section, 1) << Describe(saved);
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    EXPECT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace
}  // namespace torvex::desktop
