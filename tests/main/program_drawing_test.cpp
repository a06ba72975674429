// The program's wiring of the drawing layer: the entity base's, the geometry
// routines' and the work planes' drawing calls reach the primitives, which
// draw through the view model's current view into the 2D drawing layer's
// current port; the stand-ins are back after program_RemoveServices.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/display/view/view.h"
#include "modeling/main/program_services.h"
#include "modeling/math/geom_context.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"

namespace {

constexpr QRgb kRed = 0xffff0000u;
constexpr QRgb kWhite = 0xffffffffu;

// A plan view of (0, 0)–(100, 100) on a 200 × 200 image: world (x, y) lands
// on pixel (2x, 199 − 2y) rounded.
class ProgramDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(state.Ok());
        view.SetScreenExtents(0, 0, 200, 200);
        view.SetViewWindow(0, 0, 0, 100, 100, 0);
        program_InstallServices();
        view_SetCurrent(&view);
        image.fill(Qt::white);
        win2d_SetColor(Color8(255, 0, 0));
        win2d_SetPenStyle(1, 1, 1);
    }
    void TearDown() override {
        view_SetViews(nullptr, nullptr);
        program_RemoveServices();
    }

    AppSettingsScope state;
    ViewClass view;
    QImage image{200, 200, QImage::Format_RGB32};
    Win2dImageDC dc{&image};
    win2d_PortGuard port{&dc};
};

TEST_F(ProgramDrawing, PolylinesReachThePort) {
    const Pt3D a[2] = {{10, 50, 0}, {90, 50, 0}};
    const Pt3D b[2] = {{10, 20, 0}, {90, 20, 0}};
    const Pt3D c[2] = {{10, 80, 0}, {90, 80, 0}};
    ent_Services().draw_PolyLine3D(a, 2, LineFont());
    GEOM_Context().draw_PolyLine3D(b, 2, 2);
    cp_Services().draw_PolyLine3D(c, 2);
    EXPECT_EQ(image.pixel(100, 99), kRed);
    EXPECT_EQ(image.pixel(100, 159), kRed);
    EXPECT_EQ(image.pixel(100, 39), kRed);
    EXPECT_EQ(image.pixel(100, 120), kWhite);
    EXPECT_EQ(globals->SegmentCount, 3);
    // A line far beyond the window costs one clip and draws nothing.
    const Pt3D far[2] = {{1e9, 50, 0}, {2e9, 60, 0}};
    ent_Services().draw_PolyLine3D(far, 2, LineFont());
}

TEST_F(ProgramDrawing, MarksPenWidthsAndArrows) {
    // An inverting diamond of half-width 3 about pixel (100, 99).
    ent_Services().draw_Diamond3D({50, 50, 0}, 2, 1);
    EXPECT_EQ(image.pixel(100, 99), 0xff000000u);
    EXPECT_EQ(image.pixel(100, 105), kWhite);
    // The stand-in answered 1 for every weight.
    EXPECT_EQ(ent_Services().draw_PenWidthPixels(-10), 400);
    // The work plane's normal arrow: shaft and head.
    cp_Services().draw_Vector3D({10, 30, 0}, {1, 0, 0}, 50, 1);
    EXPECT_EQ(image.pixel(60, 139), kRed);
    EXPECT_EQ(image.pixel(118, 139), kRed);
}

// Non-white pixels within a square of half-width 1 about a pixel.
int InkNear(const QImage& image, int x, int y) {
    int ink = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            ink += image.pixel(x + dx, y + dy) != kWhite ? 1 : 0;
    return ink;
}

TEST_F(ProgramDrawing, CirclesAndConicConstructionLinesReachThePort) {
    CircleClass circle(Pt3D(50, 50, 0), 30);
    circle.Draw(1);
    EXPECT_GT(InkNear(image, 160, 99), 0);  // world (80, 50)
    EXPECT_GT(InkNear(image, 100, 39), 0);  // world (50, 80)
    EXPECT_EQ(InkNear(image, 100, 99), 0);  // not the centre

    image.fill(Qt::white);
    ConicClass conic;
    conic.SetSubType(CONIC_THREE_POINTS);
    const Pt3D pts[3] = {{10, 10, 0}, {90, 10, 0}, {50, 90, 0}};
    conic.AssignPts(pts, 3);
    conic.SetRhoValue(0.75);
    ASSERT_EQ(conic.Update(), 1);  // through the kernel's conic edge
    conic.Flags().displayOptions = 1;
    conic.Draw(1);
    EXPECT_GT(InkNear(image, 100, 99), 0);  // the shoulder at world (50, 50)
    // The dashed construction line from (10, 10) to the slope control point:
    // some of its pixels are drawn, some are gaps.
    int drawn = 0, gaps = 0;
    for (int i = 5; i < 75; ++i) {
        const double x = 10 + 40 * i / 80.0, y = 10 + 80 * i / 80.0;
        (image.pixel(static_cast<int>(std::lround(2 * x)), static_cast<int>(std::lround(199 - 2 * y))) !=
                 kWhite
             ? drawn
             : gaps) += 1;
    }
    EXPECT_GT(drawn, 5);
    EXPECT_GT(gaps, 5);
}

TEST_F(ProgramDrawing, PointMarkersReachThePort) {
    // A plus at pixel (100, 99): two pixels each way.
    PointClass point(Pt3D(50, 50, 0));
    point.Draw(1);
    EXPECT_NE(image.pixel(98, 99), kWhite);
    EXPECT_NE(image.pixel(100, 101), kWhite);
    EXPECT_EQ(image.pixel(104, 99), kWhite);
    // Three pixels of this view are 1.5 model units.
    Pt3D min(1e12, 1e12, 1e12), max(-1e12, -1e12, -1e12);
    point.GetExtents(EXT_WORLD, &min, &max);
    EXPECT_NEAR(max.x - 50, 1.5, 1e-9);
}

TEST_F(ProgramDrawing, RemovedServicesAreTheStandIns) {
    program_RemoveServices();
    EXPECT_EQ(ent_Services().draw_PenWidthPixels(-10), 1);
    const Pt3D a[2] = {{10, 50, 0}, {90, 50, 0}};
    ent_Services().draw_PolyLine3D(a, 2, LineFont());
    GEOM_Context().draw_PolyLine3D(a, 2, 2);
    EXPECT_EQ(image.pixel(100, 99), kWhite);
}

}  // namespace
