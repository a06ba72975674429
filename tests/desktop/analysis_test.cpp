// The surface analysis windows on the desktop, as a user meets them: a block
// with two rounded edges opened, shown shaded and selected with Edit > Select
// All; Information > Display Modes > Curvature Plot Settings... opens the
// legend beside the drawing, whose colour bar runs from blue to red; under
// mean curvature the block's planes and rounds take the two ends of the
// scale. The legend's close box ends the plot; Draft Angle Plot
// Settings... colours it again by its slopes. Information > Curvature
// Options... opens the comb settings, where 9 samples are refused (the dialog
// stays) and 40 are taken with OK, and Distance Deltas... opens its window.
// A sphere and a cylinder seen from the isometric view under mean curvature:
// the sphere shows one end of the scale, the cylinder's top the other and
// its side a colour between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/screen_reading.h"

namespace torvex::desktop {
namespace {

// Rows of the menus, separators left out.
constexpr size_t kEditMenu = 1;
constexpr size_t kSelectAllRow = 6;
constexpr size_t kInformationMenu = 8;
constexpr size_t kDistanceDeltasRow = 2;
constexpr size_t kCurvatureOptionsRow = 11;
constexpr size_t kDisplayModesRow = 14;
constexpr size_t kCurvaturePlotRow = 1;
constexpr size_t kDraftAngleRow = 2;
constexpr size_t kViewMenu = 3;
constexpr size_t kIsometricRow = 7;

// The two ends of the plots' colour scale.
bool Blue(QRgb p) {
    return qBlue(p) > 150 && qRed(p) < 70 && qGreen(p) < 110;
}
bool Red(QRgb p) {
    return qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 70;
}
// A colour of the scale between its ends: saturated, neither end.
bool Between(QRgb p) {
    const int top = std::max({qRed(p), qGreen(p), qBlue(p)});
    const int bottom = std::min({qRed(p), qGreen(p), qBlue(p)});
    return top - bottom > 80 && !Red(p) && !Blue(p);
}

int Count(const QImage& picture, const Rect& area, const Rect& apart, bool (*test)(QRgb)) {
    int n = 0;
    for (int y = area.y; y < area.y + area.h && y < picture.height(); ++y)
        for (int x = area.x; x < area.x + area.w && x < picture.width(); ++x)
            n += !apart.Contains(x, y) && test(picture.pixel(x, y)) ? 1 : 0;
    return n;
}

class AnalysisDesktop : public DesktopTest {
  protected:
    // The rounded block (or another document of the suite's writer) opened,
    // fitted (seen from the isometric view when asked), shaded and selected.
    void OpenSelectedBlock(const std::string& kind = "roundedblock", bool isometric = false) {
        const std::string path = Scratch() + "/" + kind + ".tx";
        ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, kind, path))
            << "the suite's writer made no document";
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_TRUE(OpenByCtrlO(path, WindowIds())) << "Ctrl+O showed no box";
        if (isometric) {
            ASSERT_TRUE(ChooseRow(kViewMenu, {}, kIsometricRow)) << "no enabled Isometric row";
            desktop_->Settle(1000);
        }
        desktop_->Key("ctrl+f");
        desktop_->Settle(2000);
        ASSERT_NO_FATAL_FAILURE(ShowShaded());
        ASSERT_TRUE(ChooseRow(kEditMenu, {}, kSelectAllRow)) << "no enabled Select All row";
        desktop_->Settle(1000);
    }
    // A legend window of that title shown after the Display Modes row.
    bool OpenLegend(size_t row, const std::string& title, WindowInfo* legend) {
        if (!ChooseRow(kInformationMenu, {kDisplayModesRow}, row))
            return false;
        const bool shown = WaitUntil([&] { return desktop_->FindWindow(title, false, legend); }, 10000);
        desktop_->Settle(2500);
        return shown;
    }
    // The close box at the right end of the legend's title bar.
    void CloseLegend(const WindowInfo& legend) {
        desktop_->Click(legend.rect.x + legend.rect.w - 10, legend.rect.y - 10);
        desktop_->Settle(1500);
        for (const std::string& stuck : AnswerNewWindows(before_))
            ADD_FAILURE() << stuck;
        EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(legend.name, false, nullptr); }, 5000))
            << "the legend \"" << legend.name << "\" stays";
        desktop_->Settle(1000);
    }
    Rect Drawing() {
        const WindowInfo frame = Frame();
        return Rect{frame.rect.x + 40, frame.rect.y + 70, frame.rect.w - 80, frame.rect.h - 110};
    }
    std::set<xcb_window_t> before_;
};

TEST_F(AnalysisDesktop, CurvatureAndDraftAnglePlotsColourTheSelectedSolid) {
    ASSERT_NO_FATAL_FAILURE(OpenSelectedBlock());
    const Rect drawing = Drawing();
    const QImage shaded = Still();
    KeepPicture(shaded, "analysis-shaded.png");
    before_ = WindowIds();

    WindowInfo legend;
    ASSERT_TRUE(OpenLegend(kCurvaturePlotRow, "Curvature Plot Settings", &legend))
        << "Curvature Plot Settings... opened no legend";
    SCOPED_TRACE("the legend at " + std::to_string(legend.rect.x) + ", " + std::to_string(legend.rect.y) +
                 ", " + std::to_string(legend.rect.w) + " x " + std::to_string(legend.rect.h));
    // Mean curvature, the second of the four quantities at the top.
    desktop_->Click(legend.rect.x + legend.rect.w / 4, legend.rect.y + legend.rect.h * 16 / 100);
    desktop_->Settle(1500);
    KeepPicture(desktop_->Capture(legend.rect), "analysis-legend-mean.png");
    Park();
    desktop_->Settle(1000);
    const QImage curvature = desktop_->Capture();
    KeepPicture(curvature, "analysis-curvature.png");
    // The legend's colour bar shows both ends of the scale.
    const QImage window = desktop_->Capture(legend.rect);
    const Rect whole{0, 0, window.width(), window.height()};
    EXPECT_GT(Count(window, whole, {}, Blue), 20) << "the legend shows no blue end";
    EXPECT_GT(Count(window, whole, {}, Red), 20) << "the legend shows no red end";
    // The flat top and the rounds lie at the two ends of the data range.
    const int blue = Count(curvature, drawing, legend.rect, Blue);
    const int red = Count(curvature, drawing, legend.rect, Red);
    EXPECT_GT(blue, 300) << "no face of the block is coloured blue";
    EXPECT_GT(red, 300) << "no face of the block is coloured red";
    EXPECT_LT(Count(shaded, drawing, legend.rect, Blue) + Count(shaded, drawing, legend.rect, Red), 100)
        << "the shaded block showed the scale's colours before the plot";
    CloseLegend(legend);

    ASSERT_TRUE(OpenLegend(kDraftAngleRow, "Draft Angle", &legend))
        << "Draft Angle Plot Settings... opened no legend";
    const QImage draft = desktop_->Capture();
    KeepPicture(draft, "analysis-draft.png");
    // The top faces the pull direction: blue in the reversed scale, the
    // rounds with it, so the red of the curvature plot is gone.
    EXPECT_GT(Count(draft, drawing, legend.rect, Blue), 300) << "the draft plot colours no face blue";
    EXPECT_LT(Count(draft, drawing, legend.rect, Red), red / 2)
        << "the draft plot did not recolour the block";
    CloseLegend(legend);
    EXPECT_TRUE(program_->Running()) << "the program ended";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(AnalysisDesktop, UnderMeanCurvatureASphereIsOneColourAndACylindersSideAndTopTheirOwn) {
    ASSERT_NO_FATAL_FAILURE(OpenSelectedBlock("spherecylinder", true));
    const Rect drawing = Drawing();
    before_ = WindowIds();
    WindowInfo legend;
    ASSERT_TRUE(OpenLegend(kCurvaturePlotRow, "Curvature Plot Settings", &legend))
        << "Curvature Plot Settings... opened no legend";
    // Mean curvature, the second of the four quantities at the top.
    desktop_->Click(legend.rect.x + legend.rect.w / 4, legend.rect.y + legend.rect.h * 16 / 100);
    desktop_->Settle(1500);
    Park();
    desktop_->Settle(1000);
    const QImage plot = desktop_->Capture();
    KeepPicture(plot, "analysis-sphere-cylinder.png");
    // The sphere lies left of the drawing's middle, the cylinder right of it.
    const Rect left{drawing.x, drawing.y, drawing.w / 2, drawing.h};
    const Rect right{drawing.x + drawing.w / 2, drawing.y, drawing.w - drawing.w / 2, drawing.h};
    const int leftRed = Count(plot, left, legend.rect, Red), leftBlue = Count(plot, left, legend.rect, Blue);
    // The sphere's |H| = 1/5 is one end of the data range; the cylinder's top (0) the other and its
    // side (1/8) between them.
    const bool sphereRed = leftRed >= leftBlue;
    EXPECT_GT(std::max(leftRed, leftBlue), 300) << "the sphere is not coloured by an end of the scale";
    // The middle half of the box round the sphere lies inside its disc: one colour there. The box
    // holds the rows and columns with many pixels of the end's colour (icons have a few).
    std::vector<int> rows(static_cast<size_t>(left.h)), cols(static_cast<size_t>(left.w));
    for (int y = left.y; y < left.y + left.h; ++y)
        for (int x = left.x; x < left.x + left.w; ++x)
            if (!legend.rect.Contains(x, y) && (sphereRed ? Red : Blue)(plot.pixel(x, y))) {
                ++rows[static_cast<size_t>(y - left.y)];
                ++cols[static_cast<size_t>(x - left.x)];
            }
    const auto span = [](const std::vector<int>& counts, int* first, int* last) {
        *first = -1;
        for (int i = 0; i < static_cast<int>(counts.size()); ++i)
            if (counts[static_cast<size_t>(i)] > 40) {
                *first = *first < 0 ? i : *first;
                *last = i;
            }
        return *first >= 0;
    };
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    ASSERT_TRUE(span(cols, &x0, &x1) && span(rows, &y0, &y1)) << "no sphere on the screen";
    const Rect inside{left.x + x0 + (x1 - x0) / 4, left.y + y0 + (y1 - y0) / 4, (x1 - x0) / 2, (y1 - y0) / 2};
    ASSERT_GT(inside.w, 20) << "the sphere is too small to probe";
    const int area = inside.w * inside.h;
    EXPECT_GT(Count(plot, inside, {}, sphereRed ? Red : Blue), area * 9 / 10)
        << "the sphere shows more than one colour";
    EXPECT_GT(Count(plot, right, legend.rect, sphereRed ? Blue : Red), 300)
        << "the cylinder's top does not show the other end of the scale";
    EXPECT_GT(Count(plot, right, legend.rect, Between), 300)
        << "the cylinder's side shows no colour between the ends";
    CloseLegend(legend);
    EXPECT_TRUE(program_->Running()) << "the program ended";
}

TEST_F(AnalysisDesktop, CurvatureOptionsRefuseNineSamplesAndDistanceDeltasOpen) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    std::set<xcb_window_t> before = WindowIds();
    ASSERT_TRUE(ChooseRow(kInformationMenu, {}, kCurvatureOptionsRow))
        << "no enabled Curvature Options... row";
    WindowInfo dialog;
    ASSERT_TRUE(WaitForDialog(before, &dialog)) << "Curvature Options... opened no dialog";
    EXPECT_EQ(dialog.name, "Curvature Settings");
    desktop_->Settle(1000);
    const QImage open = desktop_->Capture();
    KeepPicture(open, "analysis-curvature-settings.png");
    // The samples field is the first white field, left of the middle.
    const int left = dialog.rect.w * 52 / 100;
    const std::vector<int> fields = WhiteFieldRows(open, dialog.rect, left - 20);
    ASSERT_FALSE(fields.empty()) << "the dialog shows no fields";
    desktop_->Click(dialog.rect.x + left, fields[0] + 6);
    desktop_->Settle(500);
    desktop_->Key("End");
    desktop_->Key("shift+Home");
    desktop_->Type("9");
    desktop_->Settle(500);
    desktop_->Key("Return");
    desktop_->Settle(1500);
    KeepPicture(desktop_->Capture(dialog.rect), "analysis-curvature-settings-9.png");
    EXPECT_TRUE(desktop_->FindWindow(dialog.name, false, nullptr))
        << "9 samples were taken: the dialog closed";
    // 40 samples are taken: OK (top right) closes the dialog.
    desktop_->Click(dialog.rect.x + left, fields[0] + 6);
    desktop_->Key("End");
    desktop_->Key("shift+Home");
    desktop_->Type("40");
    desktop_->Settle(500);
    desktop_->Click(dialog.rect.x + dialog.rect.w * 84 / 100, dialog.rect.y + dialog.rect.h * 23 / 100);
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(dialog.name, false, nullptr); }, 5000))
        << "OK did not end the dialog with 40 samples";
    for (const std::string& stuck : AnswerNewWindows(before))
        ADD_FAILURE() << stuck;
    desktop_->Settle(1000);

    before = WindowIds();
    ASSERT_TRUE(ChooseRow(kInformationMenu, {}, kDistanceDeltasRow)) << "no enabled Distance Deltas... row";
    ASSERT_TRUE(WaitForDialog(before, &dialog)) << "Distance Deltas... opened no dialog";
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(dialog.rect), "analysis-distance-deltas.png");
    EXPECT_EQ(dialog.name.rfind("Distance", 0), 0u) << "the window is titled \"" << dialog.name << "\"";
    for (const std::string& stuck : AnswerNewWindows(before))
        ADD_FAILURE() << stuck;
    EXPECT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace
}  // namespace torvex::desktop
