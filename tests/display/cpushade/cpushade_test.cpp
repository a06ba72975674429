// The CPU shading of the views: the lighting model, the scanline renderer
// drawing into an image port, the zebra stripes and the shaded vector output.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/display/cpushade/render_shade.h"
#include "modeling/display/cpushade/scanline.h"
#include "modeling/display/cpushade/vector_output.h"
#include "modeling/display/cpushade/zebra.h"
#include "modeling/display/cpushade/zebra_command.h"
#include "modeling/display/light/light.h"
#include "modeling/display/light/light_table.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/shell/app_state.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_shapes.h"
#include "platform/win/winmessages.h"
#include "tests/display/sphere_mesh.h"
#include "tests/support/qt_app.h"

namespace torvex::test {
namespace {

constexpr QRgb kWhite = 0xffffffffu;

// A top view of (0, 0)-(100, 100) on a 101 x 101 image port, a model list and
// a layer table; one distant light shining down and to the side.
class CpuShade : public ::testing::Test {
  protected:
    void SetUp() override {
        QtApp();
        ASSERT_TRUE(state.Ok());
        savedTable = CurrentLayerTable;
        CurrentLayerTable = &table;
        savedModel = ModelList;
        ModelList = &model;
        gRenderOptions = &options;
        ASSERT_TRUE(view.SetStandardView(3, 0));  // top
        view.SetScreenExtents(0, 0, 100, 100);
        view.SetViewWindow(0, 0, 0, 100, 100, 0);
        view_SetViews(&view, &view);
        image.fill(Qt::white);
    }
    void TearDown() override {
        view_SetViews(nullptr, nullptr);
        model.Clear(1);
        ModelList = savedModel;
        CurrentLayerTable = savedTable;
        gRenderOptions = nullptr;
        light_FreeDefaultLights();
    }
    // A flat square facing up at height z.
    MeshClass* Square(double x0, double y0, double x1, double y1, double z, const Color8& colour) {
        const Pt3D corners[4] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
        auto* mesh = new MeshClass(corners, 4, Pt3D(0, 0, 1));
        mesh->SetColor(colour);
        model.Append(mesh);
        return mesh;
    }
    void SideLight() { model.Append(new LightClass(LIGHT_DISTANT, Pt3D(0, 0, 100), Pt3D(1, 0, -1), 1.0)); }
    QRgb At(int x, int y) const { return image.pixel(x, y); }

    AppSettingsScope state;
    LayerClass table{1, 0};
    LayerClass* savedTable = nullptr;
    EntListClass model{EntListOwnership::Owning};
    EntListClass* savedModel = nullptr;
    RenderOptions options;
    ViewClass view;
    QImage image{101, 101, QImage::Format_RGB32};
    Win2dImageDC dc{&image};
    win2d_PortGuard port{&dc};
};

TEST_F(CpuShade, ShadePointSaturatesWhiteToGrey) {
    model.Append(new LightClass(LIGHT_DISTANT, Pt3D(0, 0, 100), Pt3D(0, 0, -1), 1.0));
    light_CollectLights(0);
    const ShadeColour white = render_ShadePoint(Pt3D(), Pt3D(0, 0, 1), Pt3D(0, 0, 1), ShadeColour{1, 1, 1});
    EXPECT_EQ(white.r, 0.9);
    EXPECT_EQ(white.b, 0.9);
    // Facing away: only the ambient share of the base colour.
    const ShadeColour away = render_ShadePoint(Pt3D(), Pt3D(0, 0, -1), Pt3D(0, 0, -1), ShadeColour{1, 0, 0});
    EXPECT_NEAR(away.r, 0.3 + 0.2, 1e-12);
    EXPECT_EQ(away.g, 0.0);
}

TEST_F(CpuShade, NearerFacetWinsAndEqualDepthsGoToTheLaterOne) {
    SideLight();
    Square(10, 10, 60, 60, 0, Color8(255, 0, 0));
    Square(40, 40, 90, 90, 5, Color8(0, 0, 255));
    Square(10, 70, 30, 90, 1, Color8(255, 0, 0));
    Square(10, 70, 30, 90, 1, Color8(0, 255, 0));
    render_SoftwareRender(RENDER_PHONG);
    EXPECT_GT(qRed(At(20, 80)), qBlue(At(20, 80)));   // red alone (y up: row 80 is world y 20)
    EXPECT_GT(qBlue(At(50, 50)), qRed(At(50, 50)));   // the blue square lies above the red one
    EXPECT_GT(qGreen(At(20, 20)), qRed(At(20, 20)));  // equal heights: the later square
    EXPECT_EQ(At(95, 95), kWhite);
    EXPECT_EQ(options.rowDepthBuffer.size(), 101u);
}

TEST_F(CpuShade, WhiteLitHeadOnIsShownGrey) {
    model.Append(new LightClass(LIGHT_DISTANT, Pt3D(0, 0, 100), Pt3D(0, 0, -1), 1.0));
    Square(10, 10, 90, 90, 0, Color8(255, 255, 255));
    render_SoftwareRender(RENDER_PHONG);
    EXPECT_EQ(At(50, 50), qRgb(229, 229, 229));
}

TEST_F(CpuShade, AFacetOnOneRowDrawsThatRowAlone) {
    SideLight();
    const Pt3D nodes[3] = {{10, 50, 0}, {80, 50.1, 0}, {40, 50.2, 0}};
    model.Append(new MeshClass(nodes, 3, Pt3D(0, 0, 1)));
    render_SoftwareRender(RENDER_PHONG);
    int rows = 0;
    for (int y = 0; y <= 100; ++y)
        rows += At(40, y) != kWhite ? 1 : 0;
    EXPECT_EQ(rows, 1);
    EXPECT_NE(At(40, 49), kWhite);  // world y 50 lies on pixel row 49
}

TEST_F(CpuShade, EscapeStopsTheRenderAndEmptyModelsDrawNothing) {
    render_SoftwareRender(RENDER_PHONG);
    EXPECT_TRUE(options.rowDepthBuffer.empty());

    SideLight();
    Square(0, 0, 100, 100, 0, Color8(255, 0, 0));
    PostMessage(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
    render_SoftwareRender(RENDER_PHONG);
    EXPECT_TRUE(render_LastRenderAborted());
    EXPECT_NE(At(50, 0), kWhite);   // the first rows were drawn
    EXPECT_EQ(At(50, 10), kWhite);  // then it stopped
    image.fill(Qt::white);
    render_SoftwareRender(RENDER_PHONG);
    EXPECT_FALSE(render_LastRenderAborted());
    EXPECT_NE(At(50, 99), kWhite);
}

TEST_F(CpuShade, SpanningFacetsGiveTheSamePixelsAsEveryFacetOnEveryRow) {
    SideLight();
    const TriangleArrays sphere = SphereTriangles(24, 12, 50, 50, 0, 35);
    std::vector<MeshFacet> facets;
    std::vector<DPt3D> vertices, normals;
    for (int i = 0; i < sphere.VertexCount(); ++i) {
        vertices.emplace_back(sphere.vertices[3 * i], sphere.vertices[3 * i + 1], sphere.vertices[3 * i + 2]);
        normals.emplace_back(sphere.normals[3 * i], sphere.normals[3 * i + 1], sphere.normals[3 * i + 2]);
    }
    for (int i = 0; i + 2 < sphere.VertexCount(); i += 3)
        facets.push_back(MeshFacet{i, i + 1, i + 2, -1, i, i + 1, i + 2, -1, 0});
    model.Append(new MeshClass(facets.data(), static_cast<int32_t>(facets.size()), vertices.data(),
                               static_cast<int32_t>(vertices.size()), normals.data(),
                               static_cast<int32_t>(normals.size())));
    Square(0, 0, 60, 40, 10, Color8(0, 255, 0));
    Square(30, 30, 100, 100, -40, Color8(0, 0, 255));
    render_SoftwareRender(RENDER_PHONG);
    const QImage spanning = image.copy();
    image.fill(Qt::white);
    render_SoftwareRenderEveryFacet(RENDER_PHONG);
    EXPECT_TRUE(spanning == image);
    EXPECT_NE(At(50, 50), kWhite);
}

TEST(Zebra, StripesHitsAndSetterLimits) {
    ZebraAnalysis z;
    z.axis = 2;
    zebra_Prepare(z);
    // 25 stripes: a period of 14.4 degrees, the first 40 % of it dark.
    auto at = [&](double degrees) {
        const double a = degrees * M_PI / 180;
        return zebra_StripeColour(z, Pt3D(), Pt3D(std::cos(a), std::sin(a), 0), false);
    };
    EXPECT_EQ(at(5), z.darkColour);
    EXPECT_EQ(at(7), z.lightColour);
    EXPECT_EQ(at(14.4 + 5), z.darkColour);
    // Along the axis the ray never meets the wall.
    EXPECT_EQ(zebra_HitCylinder(z, Pt3D(), Pt3D(0, 0, 1)), 0);
    EXPECT_EQ(zebra_StripeColour(z, Pt3D(), Pt3D(0, 0, 1), false), z.lightColour);
    // From inside the one hit ahead is taken, on the wall whatever the ray's length.
    EXPECT_EQ(zebra_HitCylinder(z, Pt3D(10, 0, 0), Pt3D(3, 0, 0)), -2);
    EXPECT_NEAR(z.firstHit.x, 50, 1e-9);
    // From outside, looking away: both hits lie behind, so there is none.
    EXPECT_EQ(zebra_HitCylinder(z, Pt3D(80, 0, 0), Pt3D(1, 0, 0)), 0);
    EXPECT_EQ(zebra_HitCylinder(z, Pt3D(80, 0, 0), Pt3D(-2, 0, 0)), 2);
    EXPECT_NEAR(z.firstHit.x, 50, 1e-9);

    zebra_SetStripeCount(z, 1);
    zebra_SetDarkFraction(z, 1.0);
    zebra_SetRadius(z, 0);
    zebra_SetAxis(z, 3);
    EXPECT_EQ(z.stripeCount, 25);
    EXPECT_EQ(z.darkFraction, 0.4);
    EXPECT_EQ(z.radius, 50.0);
    EXPECT_EQ(z.axis, 2);
}

TEST_F(CpuShade, ZebraRenderPaintsDarkAndLightBands) {
    model.Append(new LightClass(LIGHT_AMBIENT, Pt3D(), Pt3D(0, 0, -1), 1.0));
    Square(0, 0, 100, 100, 0, Color8(255, 255, 255));
    gZebraAnalysis = ZebraAnalysis();
    gZebraAnalysis.axis = 0;
    gZebraAnalysis.origin = Pt3D(50, 50, 0);
    render_SoftwareRender(ZEBRA_MODE_NORMAL);
    // Every normal points straight up and meets the wall of the x-axis
    // cylinder above its own y: the bands run along x and alternate along y.
    int changes = 0;
    for (int y = 1; y <= 99; ++y) {
        EXPECT_EQ(At(10, y), At(90, y)) << y;
        changes += At(50, y) != At(50, y - 1) ? 1 : 0;
    }
    EXPECT_GE(changes, 4);
    EXPECT_NE(At(50, 50), kWhite);
}

// A view host that records the menu items switched.
class MenuHost : public ViewHost {
  public:
    std::vector<std::pair<int, bool>> items;
    void EnableMenuItem(int16_t menu, int16_t item, bool enabled) override {
        items.emplace_back(menu * 256 + item, enabled);
    }
};

TEST_F(CpuShade, ZebraCommandSwitchesTheModesUntilTheToolIsLeft) {
    MenuHost host;
    view_SetHost(&host);
    gLeaveTool = 1;
    render_ZebraCommand(ZEBRA_MODE_REFLECTION);
    gLeaveTool = 0;
    view_SetHost(nullptr);
    EXPECT_EQ(options.staticMode, ZEBRA_MODE_REFLECTION);
    EXPECT_EQ(options.passMode, ZEBRA_MODE_REFLECTION);
    EXPECT_EQ(options.dynamicMode, RENDER_PHONG);
    EXPECT_FALSE(options.doubleBuffer);
    // "Render now" is off while the analysis runs and on again after.
    ASSERT_EQ(host.items.size(), 2u);
    EXPECT_EQ(host.items[0], std::make_pair(132 * 256 + 34, false));
    EXPECT_EQ(host.items[1], std::make_pair(132 * 256 + 34, true));
}

TEST_F(CpuShade, VectorFacetsAreSplitSortedAndGrey) {
    const double s = 12, h = 12 * std::sqrt(3.0) / 2;
    const Pt3D triangle[3] = {{10, 10, 0}, {10 + s, 10, 0}, {10 + s / 2, 10 + h, 0}};
    auto* near = new MeshClass(triangle, 3, Pt3D(0, 0, 1));
    near->SetColor(Color8(0, 0, 0));
    model.Append(near);
    const std::vector<VectorFacet>* facets = nullptr;
    int32_t count = 0;
    ASSERT_TRUE(render_CollectEntityFacets(near, 1, &facets, &count));
    EXPECT_EQ(count, 16);  // edges of 12 % of the window: split twice
    EXPECT_EQ((*facets)[0].colour[0], 128);

    // A triangle with a corner outside the window keeps the part inside.
    const Pt3D cut[3] = {{-3, 10, 0}, {2, 10, 0}, {0, 13, 0}};
    auto* edge = new MeshClass(cut, 3, Pt3D(0, 0, 1));
    model.Append(edge);
    ASSERT_TRUE(render_CollectEntityFacets(edge, 1, &facets, &count));
    ASSERT_GT(count, 0);
    for (const VectorFacet& f : *facets)
        for (int k = 0; k < 3; ++k)
            EXPECT_GE(f.corners[2 * k], -1e-9);
}

TEST_F(CpuShade, VectorOutputPaintsFarFirstAndFillsToTheWindowEdge) {
    SideLight();
    Square(-30, 20, 60, 80, 5, Color8(0, 0, 255));
    Square(20, 0, 100, 100, 0, Color8(255, 0, 0));
    render_VectorOutput(RENDER_PHONG);
    EXPECT_GT(qBlue(At(40, 50)), qRed(At(40, 50)));  // the nearer blue square over the red one
    EXPECT_GT(qRed(At(80, 50)), qBlue(At(80, 50)));
    // The blue square runs past the left edge: painted right up to it.
    for (int y = 25; y <= 75; y += 5)
        EXPECT_NE(At(0, y), kWhite) << y;

    // Through a painter (a PDF writer's or a printer's) the same picture.
    QImage painted(101, 101, QImage::Format_RGB32);
    painted.fill(Qt::white);
    {
        QPainter painter(&painted);
        render_SetOutputPainter(&painter);
        render_VectorOutput(RENDER_PHONG);
        render_SetOutputPainter(nullptr);
    }
    EXPECT_GT(qBlue(painted.pixel(40, 50)), qRed(painted.pixel(40, 50)));
    EXPECT_NE(painted.pixel(0, 50), kWhite);
}

}  // namespace
}  // namespace torvex::test
