// The program's wiring of the hit tests: after program_InstallServices a real
// line, arc and mesh answer a box pick in the current view through the
// hit-test port, the selection port draws an entity's handles into the 2D
// drawing layer's current port, and the stand-ins are back after
// program_RemoveServices.
#include <gtest/gtest.h>

#include <QImage>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/display/view/view.h"
#include "modeling/main/program_services.h"
#include "modeling/selection/pick_result.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"

namespace {

constexpr QRgb kRed = 0xffff0000u;
constexpr QRgb kWhite = 0xffffffffu;

// A plan view of (0, 0)-(100, 100) on a 200 x 200 image.
class ProgramHitTests : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(state.Ok());
        view.SetScreenExtents(0, 0, 200, 200);
        view.SetViewWindow(0, 0, 0, 100, 100, 0);
        program_InstallServices();
        view_SetCurrent(&view);
        image.fill(Qt::white);
        win2d_SetColor(Color8(255, 0, 0));
    }
    void TearDown() override {
        view_SetViews(nullptr, nullptr);
        program_RemoveServices();
    }
    int Pick(EntData& e, double l, double b, double r, double t) {
        double box[4] = {l, b, r, t};
        result.Clear();
        return e.Pick(nullptr, &result, box);
    }

    AppSettingsScope state;
    ViewClass view;
    QImage image{200, 200, QImage::Format_RGB32};
    Win2dImageDC dc{&image};
    win2d_PortGuard port{&dc};
    PickResult result;
};

TEST_F(ProgramHitTests, ALineAnArcAndAMeshAnswerBoxPicks) {
    const Pt3D a(0, 15, 0), b(30, 15, 0);
    LineClass line(&a, &b);
    EXPECT_EQ(Pick(line, 10, 10, 20, 20), 1);
    EXPECT_EQ(result.kind, PICK_KIND_SEGMENT);
    EXPECT_EQ(Pick(line, 10, 20, 20, 30), 0);

    CircleClass arc;
    arc.SetSubType(CIRCLE_ARC_ANGLES);
    const Pt3D pts[3] = {{50, 50, 0}, {58.660254037844386, 55, 0}, {55, 58.660254037844386, 0}};
    arc.AssignPts(pts, 3);
    ASSERT_EQ(arc.Update(), 1);
    EXPECT_EQ(Pick(arc, 56.5, 56.5, 57.5, 57.5), 1);
    EXPECT_EQ(Pick(arc, 49, 49, 51, 51), 0);

    const Pt3D nodes[3] = {{30, 30, 0}, {60, 30, 0}, {30, 60, 0}};
    MeshClass mesh(nodes, 3);
    EXPECT_EQ(Pick(mesh, 39, 39, 41, 41), 1);
    EXPECT_EQ(result.kind, PICK_KIND_FACE);
    EXPECT_EQ(Pick(mesh, 80, 80, 82, 82), 0);
}

TEST_F(ProgramHitTests, TheSelectionPortDrawsHandlesAndRemovingRestoresTheStandIns) {
    const Pt3D a(20, 20, 0), b(80, 20, 0);
    LineClass line(&a, &b);
    selection_Port().HighlightEntity(line, 1);
    int16_t x = 0, y = 0;
    view.PointToScreen(a, &x, &y);
    EXPECT_EQ(image.pixel(x, y), kRed);
    EXPECT_EQ(image.pixel(x + 2, y + 2), kRed);
    EXPECT_EQ(image.pixel(x + 3, y), kWhite);
    view.PointToScreen(b, &x, &y);
    EXPECT_EQ(image.pixel(x, y), kRed);
    view.PointToScreen(Pt3D(50, 20, 0), &x, &y);
    EXPECT_EQ(image.pixel(x, y), kWhite);  // handles only, not the line

    EXPECT_TRUE(hittest_PortInstalled());
    program_RemoveServices();
    EXPECT_FALSE(hittest_PortInstalled());
    EXPECT_EQ(Pick(line, 10, 10, 30, 30), 0);
    program_InstallServices();
}

}  // namespace
