// The OpenGL layer's tables that need no context: alphas from percentages,
// the light slots of each light kind, attenuation codes, and the view
// mapping's defaults.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/gl/gl_layer.h"
#include "tests/display/fixed_view.h"

using torvex::test::FixedView;

namespace {

TEST(GLTables, AlphaFromPercent) {
    // The expected values fit 255 * (1 - percent / 100) cut to a whole number: 50 gives 127.5 and
    // so 127. For 80, the double 1 - 0.8 lies just under 0.2, so the product falls just under 51
    // and is cut to 50. Percentages outside 0 to 100 act as the nearer end.
    const struct {
        double percent;
        int alpha;
    } cases[] = {{0, 255}, {20, 204}, {50, 127}, {80, 50}, {100, 0}, {-20, 255}, {150, 0}, {1e9, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(gl_AlphaFromPercent(c.percent), c.alpha) << c.percent;
    // NaN fails every ordered comparison, so a plain range check can let it through; it has to
    // come out opaque.
    EXPECT_EQ(gl_AlphaFromPercent(std::numeric_limits<double>::quiet_NaN()), 255);
}

// Three alphas are stored and the current one is a choice among them. Storing the select alpha
// leaves the current one at 204 until gl_UseSelectAlpha switches to it, and the last switch back
// finds 204 still kept.
TEST(GLTables, StoredAlphasAndTheCurrentOne) {
    gl_SetTransparencyPercent(20);
    EXPECT_EQ(gl_GetCurrentAlpha(), 204);
    gl_SetSelectTransparencyPercent(50);
    EXPECT_EQ(gl_GetCurrentAlpha(), 204);
    EXPECT_EQ(gl_GetSelectAlpha(), 127.0f);
    gl_UseSelectAlpha();
    EXPECT_EQ(gl_GetCurrentAlpha(), 127);
    gl_SetClipPlaneTransparencyPercent(80);
    gl_UseClipPlaneAlpha();
    EXPECT_EQ(gl_GetCurrentAlpha(), 50);
    gl_UseTransparencyAlpha();
    EXPECT_EQ(gl_GetCurrentAlpha(), 204);
}

TEST(GLTables, AttenuationCodes) {
    const struct {
        int16_t code;
        float k0, k1, k2;
    } cases[] = {{1, 1, 0, 0}, {2, 0, 1, 0}, {4, 0, 1, 0}, {3, 0, 0, 1},
                 {5, 0, 0, 1}, {0, 1, 0, 0}, {6, 1, 0, 0}, {-3, 1, 0, 0}};
    for (const auto& c : cases) {
        // No expected coefficient is negative, so a -1 left over shows an output that was not
        // written.
        float k0 = -1, k1 = -1, k2 = -1;
        gl_LightAttenuation(c.code, &k0, &k1, &k2);
        EXPECT_EQ(k0, c.k0) << c.code;
        EXPECT_EQ(k1, c.k1) << c.code;
        EXPECT_EQ(k2, c.k2) << c.code;
    }
}

TEST(GLTables, LightSlotsByKind) {
    // All kinds share these points: 0 is the position, 1 the target, 3 the far end of the line.
    // For the distant light, target to position is (0, 0, 10), which becomes the unit +z checked
    // below.
    const Pt3D points[4] = {{0, 0, 10}, {0, 0, 0}, {4, 0, 10}, {8, 0, 10}};
    GLLight light;
    light.points = points;
    light.pointCount = 4;
    light.coneAngle = 60;
    light.spotExponent = 7;
    light.falloff = 3;
    light.areaNormal = Pt3D(0, 0, -1);
    GLLightSlot slots[2];

    light.kind = 0;  // distant: a direction toward the light, no cone
    ASSERT_EQ(gl_LightSlots(light, slots), 1);
    EXPECT_EQ(slots[0].position[2], 1.0f);
    EXPECT_EQ(slots[0].position[3], 0.0f);
    EXPECT_EQ(slots[0].spotCutoff, 180.0f);
    EXPECT_FALSE(slots[0].attenuated);

    light.kind = 1;  // point
    ASSERT_EQ(gl_LightSlots(light, slots), 1);
    EXPECT_EQ(slots[0].spotCutoff, 180.0f);
    EXPECT_EQ(slots[0].position[3], 1.0f);
    EXPECT_EQ(slots[0].attenuation[2], 1.0f);

    light.kind = 2;  // spot: half the cone
    ASSERT_EQ(gl_LightSlots(light, slots), 1);
    EXPECT_EQ(slots[0].spotCutoff, 30.0f);
    EXPECT_EQ(slots[0].spotExponent, 7.0f);
    EXPECT_EQ(slots[0].spotDirection[2], -1.0f);

    light.kind = 5;  // line: both ends
    ASSERT_EQ(gl_LightSlots(light, slots), 2);
    EXPECT_EQ(slots[1].position[0], 8.0f);

    light.kind = 6;  // area: a spot of 90 at the middle of points 0 and 2
    ASSERT_EQ(gl_LightSlots(light, slots), 1);
    EXPECT_EQ(slots[0].spotCutoff, 90.0f);
    EXPECT_EQ(slots[0].position[0], 2.0f);

    light.kind = 4;  // ambient uses no slot
    EXPECT_EQ(gl_LightSlots(light, slots), 0);
    light.kind = 3;
    EXPECT_EQ(gl_LightSlots(light, slots), 0);
}

TEST(GLTables, InertWithoutOpenGL) {
    AppSettingsScope state;
    FixedView view = FixedView::Plan(0, 0, 10, 10, 100, 100);
    // The zeros below hold only until gl_Startup turns the layer on, so these checks have to come
    // first.
    EXPECT_FALSE(gl_IsOn());
    EXPECT_EQ(gl_Frame(1, &view, 1), 0);
    EXPECT_EQ(gl_Frame(7, &view, 1), 0);
    EXPECT_EQ(gl_SetColor(Color8(1, 2, 3)), 0);
    EXPECT_EQ(gl_LightingByMode(1), 0);
    EXPECT_EQ(gl_AddLight(GLLight()), 0);
    EXPECT_EQ(gl_SetLineWidth(3), 0);
    EXPECT_EQ(gl_SetLineWidth(5), 0);
    EXPECT_EQ(gl_Startup(), 1);
    EXPECT_TRUE(gl_IsOn());
    // Before any context exists a frame has no window to draw into.
    EXPECT_EQ(gl_Frame(1, &view, 1), 0);
    EXPECT_EQ(gl_Frame(4, &view, 1), 1);
    EXPECT_EQ(gl_Frame(5, &view, 1), 1);
}

TEST(ViewMapping, ScreenRoundingAndClamps) {
    // Identity, window (0, 0)–(1000, 1000) on 500 × 500: scale 0.5.
    FixedView view = FixedView::Plan(0, 0, 1000, 1000, 500, 500);
    int16_t h = 0, v = 0;
    view.ViewToScreen({0, 0, 0}, &h, &v);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(v, 499);
    view.ViewToScreen({1000, 1000, 0}, &h, &v);
    EXPECT_EQ(h, 500);
    EXPECT_EQ(v, 0);
    // 40000 * 0.5 is 20000: ViewToScreen cuts that at 16000, while WorldToScreen lets it through
    // and stops at 32735.
    view.ViewToScreen({40000, 0, 0}, &h, &v);
    EXPECT_EQ(h, 16000);
    view.WorldToScreen({40000, 0, 0}, &h, &v);
    EXPECT_EQ(h, 20000);
    view.WorldToScreen({1e9, -1e9, 0}, &h, &v);
    EXPECT_EQ(h, 32735);
    EXPECT_EQ(v, 32735);
    EXPECT_EQ(draw_ClampPixel(std::numeric_limits<double>::quiet_NaN()), -32736);
    EXPECT_EQ(draw_ClampPixel(-1e9), -32736);
    // Fractions are cut toward zero, so this is -1 and not -2.
    EXPECT_EQ(draw_ClampPixel(-1.7), -1);
    const Pt3D back = view.ScreenToView(250, 250);
    EXPECT_DOUBLE_EQ(back.x, 500);
    EXPECT_DOUBLE_EQ(back.y, 500);
}

TEST(ViewMapping, PerspectiveDivideAboutTheWindowCentre) {
    // Eye 100 above the plane: a point 50 toward it lies twice as far out.
    FixedView view = FixedView::LookAt({0, 0, 100}, {0, 0, 0}, {0, 1, 0}, 50, 100, 100, true);
    // The factor is 100 / (100 - z): 2 at z = 50 and 0.5 at z = -100. The point at z = 150 lies
    // behind the eye, where the divide would flip its sign, and keeps its x.
    Pt3D p[3] = {{10, 0, 50}, {10, 0, -100}, {10, 0, 150}};
    view.WorldToViewPoints(p, 3);
    EXPECT_NEAR(p[0].x, 20, 1e-12);
    EXPECT_NEAR(p[1].x, 5, 1e-12);
    EXPECT_NEAR(p[2].x, 10, 1e-12);
    // One pixel is one unit here: column 75 is 25 right of the centre, and row 25 is 25 above it
    // because rows count downward.
    const Pt3D w = view.ScreenToWorld(75, 25);
    EXPECT_NEAR(w.x, 25, 1e-9);
    EXPECT_NEAR(w.y, 25, 1e-9);
    EXPECT_NEAR(w.z, 0, 1e-9);
}

}  // namespace
