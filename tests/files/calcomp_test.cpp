// The pen-plotter writer: a small drawing captured through the drawing
// layer's 2D polyline compared with its hand-worked plotter stream, the
// clipper's part in it, and the plot entry's three-byte file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/draw/draw_services.h"
#include "modeling/files/plot/calcomp.h"
#include "tests/display/fixed_view.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// What the program's drawing services do with a plot open.
class PlotCapture : public DrawServices {
  public:
    bool PlotCapturing() const override { return CalComp_Capturing(); }
    void plot_PolyLine(int count, const Pt3D* viewPoints) override {
        CalComp_WritePolyline(count, viewPoints);
    }
};

using Bytes = std::vector<int>;

Bytes BytesOf(const std::string& text) {
    Bytes out;
    for (char c : text)
        out.push_back(static_cast<unsigned char>(c));
    return out;
}

// A plan view of (0, 0)-(10, 10) on 100 x 100 pixels: 10 pixels a unit, y up
// the page from the bottom row 100.
class CalCompPlot : public ::testing::Test {
  protected:
    CalCompPlot() : view_(FixedView::Plan(0, 0, 10, 10, 100, 100)), scope_(&view_), services_(&capture_) {}
    // The plot of the polylines, each drawn through the 2D path while the
    // plot flag is set.
    Bytes Plot(const std::vector<std::vector<Pt3D>>& polylines) {
        const std::string path = dir_.file("plot.calcomp");
        CalComp_OpenPlot(path);
        globals->PlotterOutput = 1;
        for (const auto& line : polylines)
            draw_PolyLineWin(static_cast<int>(line.size()), line.data());
        globals->PlotterOutput = 0;
        EXPECT_EQ(CalComp_Close(1), 1);
        return BytesOf(ReadFileBytes(path));
    }
    TempDir dir_;

  private:
    AppSettingsScope app_;
    FixedView view_;
    DrawViewScope scope_;
    PlotCapture capture_;
    DrawServicesScope services_;
};

TEST_F(CalCompPlot, EachPolylineIsAPenUpAndAMoveAndPenDownPerVisibleSegment) {
    const Bytes opening = {0x02, 0x6F, 0x00};
    struct Case {
        const char* what;
        std::vector<Pt3D> line;
        Bytes codes;  // after the opening
    } cases[] = {
        {"three points inside: (10, 90), (20, 90), (20, 70)",
         {{1, 1, 0}, {2, 1, 0}, {2, 3, 0}},
         {0x00, 0x40, 0x00, 0x0A, 0x00, 0x5A, 0x01, 0x40, 0x00, 0x0A, 0x00, 0x00,  //
          0x40, 0x00, 0x00, 0x00, 0x00, 0x01, 0x40, 0x00, 0x00, 0xFF, 0xEC}},
        {"a segment wholly outside", {{-5, -5, 0}, {-1, -4, 0}}, {0x00}},
        {"one point", {{1, 1, 0}}, {0x00}},
        {"a start the clipper moves to (0, 90)",
         {{-5, 1, 0}, {1, 1, 0}},
         {0x00, 0x40, 0x00, 0x00, 0x00, 0x5A, 0x01, 0x40, 0x00, 0x0A, 0x00, 0x00}},
        {"an end the clipper moves to (100, 90)",
         {{9, 1, 0}, {15, 1, 0}},
         {0x00, 0x40, 0x00, 0x5A, 0x00, 0x5A, 0x01, 0x40, 0x00, 0x0A, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes expected = opening;
        expected.insert(expected.end(), c.codes.begin(), c.codes.end());
        EXPECT_EQ(Plot({c.line}), expected);
    }
    // Two polylines: the second's first move is again from the origin.
    const Bytes two = Plot({{{1, 1, 0}, {2, 1, 0}}, {{1, 1, 0}, {2, 1, 0}}});
    const Bytes one = {0x00, 0x40, 0x00, 0x0A, 0x00, 0x5A, 0x01, 0x40, 0x00, 0x0A, 0x00, 0x00};
    Bytes expected = opening;
    for (int i = 0; i < 2; ++i)
        expected.insert(expected.end(), one.begin(), one.end());
    EXPECT_EQ(two, expected);
}

TEST_F(CalCompPlot, NothingIsTakenWithoutAnOpenPlotOrTheFlag) {
    const Pt3D line[2] = {{1, 1, 0}, {2, 1, 0}};
    EXPECT_FALSE(CalComp_Capturing());
    EXPECT_EQ(CalComp_WritePolyline(2, line), 0);
    CalComp_OpenPlot(dir_.file("flagless.calcomp"));
    EXPECT_EQ(CalComp_WritePolyline(2, line), 0) << "the plot flag is clear";
    EXPECT_EQ(CalComp_Close(1), 1);
    EXPECT_EQ(BytesOf(ReadFileBytes(dir_.file("flagless.calcomp"))), (Bytes{0x02, 0x6F, 0x00}));
    EXPECT_EQ(CalComp_Close(1), 0) << "nothing open";
    CalComp_OpenPlot(dir_.file("no-such-folder/x.calcomp"));
    EXPECT_EQ(CalComp_Close(1), 0) << "a file that cannot be written";
}

TEST_F(CalCompPlot, TheEntryOfMode1LeavesTheOpeningBytesInTheCurrentFolder) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    const int16_t other = CalComp_BeginPlot(0);
    const bool noFile = !std::filesystem::exists("plot.calcomp");
    const int16_t one = CalComp_BeginPlot(1);
    const std::string bytes = ReadFileBytes("plot.calcomp");
    std::filesystem::current_path(before);
    EXPECT_EQ(other, 0);
    EXPECT_TRUE(noFile) << "another mode makes no file";
    EXPECT_EQ(one, 1);
    EXPECT_EQ(BytesOf(bytes), (Bytes{0x02, 0x6F, 0x00}));
    EXPECT_EQ(globals->PlotterOutput, 0);
}

}  // namespace
}  // namespace torvex::test
