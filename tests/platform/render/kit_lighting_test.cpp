// The photorealistic render's light transport, probed by pixels: shadows
// and what casts and receives them, transparent shadows, a glossy highlight
// where the light is mirrored into the eye, a mirror showing
// the object, bounce limits changing only reflected pixels, refraction by
// Snell's law, fall-off and spot cones, lights refused with the rest of the
// scene rendered, shadow presets and the sun's position.
#include <cmath>
#include <functional>

#include "tests/platform/render/kit_fixture.h"

namespace torvex::test {
namespace {

constexpr double kPi = 3.14159265358979;

class Lighting : public KitTest {
  protected:
    // A colour with diffuse response only, or a mirror of the factor.
    LiMaterial Surface(std::array<float, 3> colour, float mirror = 0.0f, float diffuse = 1.0f,
                       std::array<float, 3> clear = {0, 0, 0}, float index = 1.0f) {
        LiShader c = LiShaderCreate(0x50001, "plain");
        SetTriple(c, "colour", KIT_COLOR, colour);
        LiShader r = LiShaderCreate(0x50002, "mirror");
        SetFloat(r, "mirror factor", mirror);
        SetFloat(r, "diffuse factor", diffuse);
        SetFloat(r, "specular factor", 0.0f);
        LiShader t = LiShaderCreate(0x50003, "plain");
        SetTriple(t, "colour", KIT_COLOR, clear);
        SetFloat(t, "refractive index", index);
        return MaterialOf({c, r, t});
    }
    LiShader Distant(std::array<float, 3> from, bool shadows, float intensity = 1.0f) {
        LiShader light = MakeLight("distant");
        SetTriple(light, "location", KIT_POINT, from);
        SetTriple(light, "to", KIT_POINT, {0, 0, 0});
        SetWhole(light, "shadows", KIT_BOOLEAN, shadows ? 1 : 0);
        SetFloat(light, "intensity", intensity);
        return light;
    }
    static int Grey(LiHandle image, int x, int y) {
        const auto p = Pixel(image, x, y);
        return p[0] + p[1] + p[2];
    }
};

// Top-down over a floor of 4 units on 64 pixels (16 a unit), a sphere of
// radius 0.5 at height 1 and a light from 45 degrees: the shadow's centre
// falls at x = -1, pixel (16, 32).
struct ShadowCase {
    const char* name;
    bool styleShadows, lightShadows, cast, receive;
    bool darker;
};

TEST_F(Lighting, TheShadowUnderTheSphereNeedsItsCasterReceiverLightAndStyle) {
    const ShadowCase cases[] = {
        {"all on", true, true, true, true, true},
        {"style off", false, true, true, true, false},
        {"light off", true, false, true, true, false},
        {"sphere casts none", true, true, false, true, false},
        {"floor receives none", true, true, true, false, false},
    };
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 4.0f, 64, 64), LI_OK);
    UseLights({Distant({3, 0, 3}, true)});
    const LiHandle floor = Floor(2.0f);
    const float centre[3] = {0, 0, 1};
    const LiHandle sphere = LiPrimitiveCreateSphere(centre, 0.5f);
    LiPrimitiveSetMaterial(floor, Surface({1, 1, 1}));
    for (const ShadowCase& c : cases) {
        UseLights({Distant({3, 0, 3}, c.lightShadows)});
        LiShader style = Style("photorealistic");
        SetWhole(style, "shadows", KIT_BOOLEAN, c.styleShadows ? 1 : 0);
        LiPrimitiveSetShadowCast(sphere, c.cast ? 1 : 0);
        LiPrimitiveSetShadowReceive(floor, c.receive ? 1 : 0);
        LiHandle image = 0;
        ASSERT_EQ(RenderInto({floor, sphere}, &image, style), LI_OK) << c.name;
        const int under = Grey(image, 16, 32), open = Grey(image, 56, 32);
        EXPECT_EQ(under < open - 100, c.darker) << c.name << ": " << under << " against " << open;
        LiImageDestroy(image);
    }
    LiPrimitiveSetShadowCast(sphere, 1);
    LiPrimitiveSetShadowReceive(floor, 1);
    LiPrimitiveDestroy(floor);
    LiPrimitiveDestroy(sphere);
}

TEST_F(Lighting, ATransparentSphereCastsALighterShadowOnlyWithTransparentShadowsOn) {
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 4.0f, 64, 64), LI_OK);
    UseLights({Distant({3, 0, 3}, true)});
    const LiHandle floor = Floor(2.0f);
    LiPrimitiveSetMaterial(floor, Surface({1, 1, 1}));
    const float centre[3] = {0, 0, 1};
    const LiHandle sphere = LiPrimitiveCreateSphere(centre, 0.5f);
    const auto shadow = [&](bool clear, bool transparentShadows) {
        LiPrimitiveSetMaterial(
            sphere, Surface({1, 1, 1}, 0.0f, 1.0f,
                            clear ? std::array<float, 3>{0.6f, 0.6f, 0.6f} : std::array<float, 3>{0, 0, 0}));
        KitArgValue on;
        on.Clear();
        on.type = KIT_BITFIELD;
        on.v.u32 = transparentShadows ? 1 : 0;
        LiControlSet(LI_CONTROL_TRANSPARENT_SHADOWS, &on);
        LiHandle image = 0;
        EXPECT_EQ(RenderInto({floor, sphere}, &image, Style("photorealistic")), LI_OK);
        const int value = Grey(image, 16, 32);
        LiImageDestroy(image);
        return value;
    };
    const int opaque = shadow(false, true);
    EXPECT_GT(shadow(true, true), opaque + 100);  // through two surfaces of 0.6 each
    EXPECT_EQ(shadow(true, false), opaque);
    EXPECT_EQ(shadow(false, false), opaque);
    KitArgValue off;
    off.Clear();
    off.type = KIT_BITFIELD;
    LiControlSet(LI_CONTROL_TRANSPARENT_SHADOWS, &off);
    LiPrimitiveDestroy(floor);
    LiPrimitiveDestroy(sphere);
}

// Seen from straight above, a glossy sphere lit from 45 degrees shows its
// highlight where the normal halves the light and the eye: 22.5 degrees
// towards the light, sin 22.5 = 0.38 of the radius from the centre (pixel 38
// on 16 pixels a unit). A matt sphere has none, and the side away from the
// light is the same in both.
TEST_F(Lighting, AGlossySphereShowsItsHighlightWhereTheLightAndTheEyeAreMirrored) {
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 4.0f, 64, 64), LI_OK);
    PlainBackground(0, 0, 0);
    UseLights({Distant({3, 0, 3}, false)});
    const float centre[3] = {0, 0, 0};
    const LiHandle sphere = LiPrimitiveCreateSphere(centre, 1.0f);
    const auto render = [&](float specular, LiHandle* image) {
        LiShader c = LiShaderCreate(0x50001, "plain");
        SetTriple(c, "colour", KIT_COLOR, {0.3f, 0.3f, 0.3f});
        LiShader r = LiShaderCreate(0x50002, "mirror");
        SetFloat(r, "specular factor", specular);
        SetFloat(r, "roughness", 0.15f);
        LiShader t = LiShaderCreate(0x50003, "plain");
        LiPrimitiveSetMaterial(sphere, MaterialOf({c, r, t}));
        ASSERT_EQ(RenderInto({sphere}, image, Style("photorealistic")), LI_OK);
    };
    LiHandle matt = 0, glossy = 0;
    ASSERT_NO_FATAL_FAILURE(render(0.0f, &matt));
    ASSERT_NO_FATAL_FAILURE(render(1.0f, &glossy));
    int brightest = -1, bx = 0, by = 0;
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x)
            if (Grey(glossy, x, y) > brightest) {
                brightest = Grey(glossy, x, y);
                bx = x;
                by = y;
            }
    EXPECT_NEAR(bx, 38, 2) << "the highlight is not where the light is mirrored into the eye";
    EXPECT_NEAR(by, 32, 2);
    EXPECT_GT(Grey(glossy, 38, 32), Grey(matt, 38, 32) + 300) << "no highlight on the glossy sphere";
    EXPECT_LT(Grey(matt, 38, 32), 600);
    EXPECT_NEAR(Grey(glossy, 24, 32), Grey(matt, 24, 32), 6)
        << "the highlight spreads to the side away from the light";
    LiImageDestroy(matt);
    LiImageDestroy(glossy);
    LiPrimitiveDestroy(sphere);
}

// Looking down at 30 degrees over a floor at a red sphere resting above it,
// lit by ambient light alone: the floor shows red only as a mirror.
TEST_F(Lighting, AMirrorFloorShowsTheSphereWhereItsReflectionFalls) {
    const float eye[3] = {0, -6, 3}, target[3] = {0, 0, 0.5f}, up[3] = {0, 0, 1};
    ASSERT_EQ(LiViewSetPinhole(0, eye, target, up, LI_PROJECTION_PERSPECTIVE, 40.0f), LI_OK);
    ASSERT_EQ(LiViewSetResolution(0, 64, 64, 1.0f), LI_OK);
    PlainBackground(0, 0, 1);
    UseLights({Ambient(1.0f)});
    const LiHandle floor = Floor(4.0f);
    const float centre[3] = {0, 0, 1.2f};
    const LiHandle sphere = LiPrimitiveCreateSphere(centre, 0.6f);
    LiPrimitiveSetMaterial(sphere, Surface({1, 0, 0}));
    const auto red = [&](float mirror) {
        LiPrimitiveSetMaterial(floor, Surface({0.5f, 0.5f, 0.5f}, mirror));
        LiHandle image = 0;
        EXPECT_EQ(RenderInto({floor, sphere}, &image, Style("photorealistic")), LI_OK);
        int count = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const auto p = Pixel(image, x, y);
                count += p[0] > 150 && p[1] < 60 && p[2] < 60 ? 1 : 0;
            }
        LiImageDestroy(image);
        return count;
    };
    const int sphereOnly = red(0.0f);
    EXPECT_GT(sphereOnly, 50);
    EXPECT_GT(red(1.0f), sphereOnly + 20);
    LiPrimitiveDestroy(floor);
    LiPrimitiveDestroy(sphere);
}

TEST_F(Lighting, RaisingTheBounceLimitChangesOnlyPixelsWhereRaysBounce) {
    const float eye[3] = {0, -6, 3}, target[3] = {0, 0, 0.5f}, up[3] = {0, 0, 1};
    ASSERT_EQ(LiViewSetPinhole(0, eye, target, up, LI_PROJECTION_PERSPECTIVE, 50.0f), LI_OK);
    ASSERT_EQ(LiViewSetResolution(0, 48, 48, 1.0f), LI_OK);
    PlainBackground(0.2f, 0.2f, 0.6f);
    UseLights({Ambient(0.3f), Distant({2, -3, 6}, false, 0.7f)});
    const LiHandle floor = Floor(4.0f);
    LiPrimitiveSetMaterial(floor, Surface({0.4f, 0.4f, 0.4f}, 0.8f));
    const float c1[3] = {-0.8f, 0, 1};
    const LiHandle ball = LiPrimitiveCreateSphere(c1, 0.6f);
    LiPrimitiveSetMaterial(ball, Surface({0.9f, 0.9f, 0.9f}, 0.8f));
    const LiHandle box = Box({0.3f, -0.5f, 0.5f}, {1.3f, 0.5f, 1.5f});
    LiPrimitiveSetMaterial(box, Surface({0, 0.8f, 0}));
    const auto render = [&](int bounces, bool reflections) {
        LiShader style = Style("photorealistic");
        SetWhole(style, "max ray bounces", KIT_UINT32, bounces);
        SetWhole(style, "reflections", KIT_BOOLEAN, reflections ? 1 : 0);
        SetFloat(style, "min ray contribution", 0.0f);
        LiHandle image = 0;
        EXPECT_EQ(RenderInto({floor, ball, box}, &image, style), LI_OK);
        return image;
    };
    const LiHandle flat = render(4, false), once = render(1, true), often = render(4, true);
    int changed = 0, outsideMirrors = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            if (Pixel(once, x, y) == Pixel(often, x, y))
                continue;
            ++changed;
            outsideMirrors += Pixel(flat, x, y) == Pixel(often, x, y) ? 1 : 0;
        }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(outsideMirrors, 0);
    for (LiHandle image : {flat, once, often})
        LiImageDestroy(image);
    for (LiHandle p : {floor, ball, box})
        LiPrimitiveDestroy(p);
}

// A clear slab 2 thick tilted 30 degrees about y over a floor red for x < 0
// and blue beyond, seen straight down at 32 pixels a unit: through the slab
// the red-blue edge moves by h sin(i - r) / cos(r), r = asin(sin(i) / n).
TEST_F(Lighting, AGlassSlabShiftsTheStripeEdgeBySnellsLaw) {
    const double index = 1.5, tilt = 30.0 * kPi / 180.0, thickness = 2.0;
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 4.0f, 128, 128), LI_OK);
    UseLights({Ambient(1.0f)});
    const LiHandle red = Quad({{{-2, -2, 0}, {0, -2, 0}, {0, 2, 0}, {-2, 2, 0}}});
    const LiHandle blue = Quad({{{0, -2, 0}, {2, -2, 0}, {2, 2, 0}, {0, 2, 0}}});
    LiPrimitiveSetMaterial(red, Material(1, 0, 0));
    LiPrimitiveSetMaterial(blue, Material(0, 0, 1));
    // The slab covers y from 0 to 2 only: rows above the middle look through it.
    std::vector<float> p;
    for (int k = 0; k < 8; ++k) {
        const double x = (k & 1) ? 3.0 : -3.0, y = (k & 2) ? 2.0 : 0.0,
                     z = (k & 4) ? thickness / 2 : -thickness / 2;
        p.insert(p.end(), {static_cast<float>(x * std::cos(tilt) + z * std::sin(tilt)), static_cast<float>(y),
                           static_cast<float>(2.0 - x * std::sin(tilt) + z * std::cos(tilt))});
    }
    const std::vector<int32_t> indices = {0, 2, 3, 1, 4, 5, 7, 6, 0, 1, 5, 4,
                                          2, 6, 7, 3, 0, 4, 6, 2, 1, 3, 7, 5};
    const std::vector<int32_t> sizes(6, 4);
    const int32_t kinds[] = {LI_DATA_POSITION};
    const KitArgValue values[] = {Floats(p.data())};
    const LiHandle slab = LiPrimitiveCreateMesh(6, 8, sizes.data(), indices.data(), 1, kinds, values);
    ASSERT_NE(slab, 0u);
    LiPrimitiveSetMaterial(slab, Surface({0, 0, 0}, 0.0f, 0.0f, {1, 1, 1}, static_cast<float>(index)));
    LiHandle image = 0;
    ASSERT_EQ(RenderInto({red, blue, slab}, &image, Style("photorealistic")), LI_OK);
    const auto edge = [&](int row) {
        for (int x = 1; x < 128; ++x)
            if (Pixel(image, x - 1, row)[0] > 128 && Pixel(image, x, row)[2] > 128)
                return x;
        return -1;
    };
    const double r = std::asin(std::sin(tilt) / index);
    const double shift = thickness * std::sin(tilt - r) / std::cos(r) * 32.0;
    const int direct = edge(100), through = edge(30);
    ASSERT_GE(direct, 0);
    ASSERT_GE(through, 0);
    EXPECT_NEAR(std::abs(through - direct), shift, 1.0);
    LiImageDestroy(image);
    for (LiHandle h : {red, blue, slab})
        LiPrimitiveDestroy(h);
}

// A point light straight above a floor at distance 1 and 2: the ratio of the
// two lit values is the fall-off code's; codes outside 1 to 5 act as none.
TEST_F(Lighting, FallOffCodesDimByDistanceAsTheirTableSays) {
    const struct {
        int32_t code;
        double ratio;
    } cases[] = {{1, 1.0}, {2, 0.5}, {3, 0.25}, {4, 0.125}, {5, std::exp(-1.0)},
                 {0, 1.0}, {6, 1.0}, {-7, 1.0}};
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 2.0f, 16, 16), LI_OK);
    const LiHandle floor = Floor(2.0f);
    for (const auto& c : cases) {
        double lit[2] = {};
        for (int d = 1; d <= 2; ++d) {
            LiShader light = MakeLight("point");
            SetTriple(light, "location", KIT_POINT, {0, 0, static_cast<float>(d)});
            SetFloat(light, "intensity", 0.9f);
            EXPECT_EQ(SetWhole(light, "fall off", KIT_ENUM, c.code), LI_OK);
            UseLights({light});
            LiHandle image = 0;
            ASSERT_EQ(RenderInto({floor}, &image, Style("photorealistic")), LI_OK);
            lit[d - 1] = Pixel(image, 8, 8)[0];
            LiImageDestroy(image);
        }
        EXPECT_NEAR(lit[1] / lit[0], c.ratio, 0.01) << c.code;
        EXPECT_NEAR(li_FallOff(c.code, 2.0f) / li_FallOff(c.code, 1.0f), c.ratio, 1e-4) << c.code;
    }
    LiPrimitiveDestroy(floor);
}

TEST_F(Lighting, ASpotLightsItsConeToTheConeAngle) {
    // A 60 degree cone 2 above the floor reaches 2 tan 30 = 1.155 units, at
    // 32 pixels a unit 36.95 pixels from the centre.
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 4.0f, 128, 128), LI_OK);
    const LiHandle floor = Floor(2.0f);
    LiShader spot = MakeLight("spot");
    SetTriple(spot, "location", KIT_POINT, {0, 0, 2});
    SetFloat(spot, "cone angle", 60.0f);
    SetFloat(spot, "cone delta angle", 0.0f);
    SetFloat(spot, "beam distribution", 0.0f);
    UseLights({spot});
    LiHandle image = 0;
    ASSERT_EQ(RenderInto({floor}, &image, Style("photorealistic")), LI_OK);
    int lastLit = -1;
    for (int x = 64; x < 128; ++x)
        if (Pixel(image, x, 64)[0] > 0)
            lastLit = x;
    EXPECT_NEAR(lastLit + 0.5 - 64.0, 2.0 * std::tan(30.0 * kPi / 180.0) * 32.0, 1.0);
    LiImageDestroy(image);
    LiPrimitiveDestroy(floor);
}

// A light that makes no light is refused with a diagnostic and left out;
// the others light the scene.
TEST_F(Lighting, LightsThatMakeNoLightAreLeftOutAndTheSceneRenders) {
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 2.0f, 16, 16), LI_OK);
    const LiHandle floor = Floor(2.0f);
    const float flat[9] = {0, 0, 1, 1, 0, 1, 2, 0, 1};  // three points on one line
    const int32_t sizes[] = {3}, indices[] = {0, 1, 2}, kinds[] = {LI_DATA_POSITION};
    const KitArgValue values[] = {Floats(flat)};
    const LiHandle degenerate = LiPrimitiveCreateMesh(1, 3, sizes, indices, 1, kinds, values);
    ASSERT_NE(degenerate, 0u);
    const struct {
        const char* name;
        std::function<LiShader()> make;
    } cases[] = {
        {"cone of 0",
         [&] {
             LiShader s = MakeLight("spot");
             SetFloat(s, "cone angle", 0.0f);
             return s;
         }},
        {"cone past 180",
         [&] {
             LiShader s = MakeLight("spot");
             SetFloat(s, "cone angle", 190.0f);
             return s;
         }},
        {"area of no area",
         [&] {
             LiShader area = MakeLight("area goniometric");
             LiShader surface = MakeLight("area");
             SetHandle(surface, "primitive", degenerate);
             SetSub(area, "area shader", surface);
             return area;
         }},
        {"area without its mesh",
         [&] {
             LiShader area = MakeLight("area goniometric");
             LiShader surface = MakeLight("area");
             SetHandle(surface, "primitive", 999999);
             SetSub(area, "area shader", surface);
             return area;
         }},
    };
    for (const auto& c : cases) {
        UseLights({c.make(), Ambient(0.5f)});
        const int before = diagnostics;
        LiHandle image = 0;
        ASSERT_EQ(RenderInto({floor}, &image, Style("photorealistic")), LI_OK) << c.name;
        EXPECT_GT(diagnostics, before) << c.name;
        EXPECT_EQ(Pixel(image, 8, 8), (std::array<int, 3>{128, 128, 128})) << c.name;
        LiImageDestroy(image);
    }
    const float angles[2] = {0, 360}, intensities[4] = {1, 1, 1, 1};
    const int before = diagnostics;
    EXPECT_EQ(LiEmissionSetCreate(0, angles, 2, angles, intensities), 0u);
    EXPECT_EQ(LiEmissionSetCreate(2, angles, 0, angles, intensities), 0u);
    EXPECT_EQ(LiEmissionSetCreate(2, nullptr, 2, angles, intensities), 0u);
    EXPECT_EQ(diagnostics, before + 3);
    const LiHandle uniform = LiEmissionSetCreate(2, angles, 2, angles, intensities);
    EXPECT_NE(uniform, 0u);
    EXPECT_EQ(LiEmissionSetDestroy(uniform), LI_OK);
    EXPECT_NE(LiEmissionSetDestroy(uniform), LI_OK);
    LiPrimitiveDestroy(floor);
    LiPrimitiveDestroy(degenerate);
}

// Area and line lights over a floor light it through their emission set;
// shadow presets outside 0 to 3 are preset 0.
TEST_F(Lighting, AreaAndLineLightsEmitFromTheirShapesAndShadowPresetsStayInTheirTable) {
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 2.0f, 16, 16), LI_OK);
    const LiHandle floor = Floor(2.0f);
    const LiHandle panel = Floor(0.5f, 1.0f);
    const float h[2] = {0, 360}, v[2] = {0, 180}, ones[4] = {1, 1, 1, 1};
    const LiHandle uniform = LiEmissionSetCreate(2, h, 2, v, ones);
    LiShader area = MakeLight("area goniometric");
    LiShader surface = MakeLight("area");
    LiShader emitter = MakeLight("goniometric");
    SetHandle(surface, "primitive", panel);
    SetHandle(emitter, "data", uniform);
    SetFloat(emitter, "intensity", 0.8f);
    SetSub(area, "area shader", surface);
    SetSub(area, "goniometric shader", emitter);
    UseLights({area});
    LiHandle image = 0;
    ASSERT_EQ(RenderInto({floor}, &image, Style("photorealistic")), LI_OK);
    EXPECT_GT(Pixel(image, 8, 8)[0], 150);
    // A line light along x at height 1 lights the floor under it more than
    // beside it.
    const float along[6] = {-1, 0, 1, 1, 0, 1};
    const int32_t kinds[] = {LI_DATA_POSITION};
    const KitArgValue values[] = {Floats(along)};
    const LiHandle tube = LiPrimitiveCreatePolyLine(2, 1, kinds, values);
    LiShader line = MakeLight("line goniometric");
    SetHandle(line, "primitive", tube);
    SetSub(line, "goniometric shader", emitter);
    UseLights({line});
    ASSERT_EQ(RenderInto({floor}, &image, Style("photorealistic")), LI_OK);
    EXPECT_GT(Pixel(image, 8, 8)[0], Pixel(image, 8, 0)[0] + 20);
    EXPECT_GT(Pixel(image, 8, 0)[0], 0);
    LiImageDestroy(image);
    LiPrimitiveDestroy(tube);
    LiEmissionSetDestroy(uniform);

    const struct {
        int32_t preset, samples;
    } presets[] = {{-1, 1}, {0, 1}, {1, 4}, {2, 9}, {3, 16}, {4, 1}, {1000, 1}};
    LiShader distant = MakeLight("distant");
    for (const auto& p : presets) {
        EXPECT_EQ(li_ShadowPresetSamples(p.preset), p.samples) << p.preset;
        ASSERT_EQ(LiLightSetShadowPreset(distant, p.preset), LI_OK);
        KitArgValue quality;
        quality.Clear();
        LiShaderGetArg(distant, "shadow quality", &quality);
        EXPECT_EQ(quality.v.i32, p.samples) << p.preset;
    }
    EXPECT_NE(LiLightSetShadowPreset(nullptr, 1), LI_OK);
    LiPrimitiveDestroy(floor);
    LiPrimitiveDestroy(panel);
}

// A sphere beside a square area light of 32 shadow samples, looked down on
// (8 pixels a unit, 4 samples a pixel side): the floor where the sphere
// hides the whole panel is dark, the floor beyond its shadow sees the whole
// panel, and the floor between grades from the one to the other.
// Where the panel is seen whole, the samples that trace no shadow ray of
// their own light the floor exactly as a render without shadows does.
TEST_F(Lighting, AnAreaLightsSoftShadowIsWholeWhereTheLightIsSeenWholeAndGradesBetween) {
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 6.0f, 48, 48), LI_OK);
    const LiHandle floor = Floor(3.0f);
    const float centre[3] = {0.0f, 0.0f, 0.35f};
    const LiHandle sphere = LiPrimitiveCreateSphere(centre, 0.25f);
    const LiHandle panel =
        Quad({{{0.5f, -0.5f, 1.0f}, {1.5f, -0.5f, 1.0f}, {1.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 1.0f}}});
    const float h[2] = {0, 360}, v[2] = {0, 180}, ones[4] = {1, 1, 1, 1};
    const LiHandle uniform = LiEmissionSetCreate(2, h, 2, v, ones);
    LiShader area = MakeLight("area goniometric");
    LiShader surface = MakeLight("area");
    LiShader emitter = MakeLight("goniometric");
    SetHandle(surface, "primitive", panel);
    SetHandle(emitter, "data", uniform);
    SetFloat(emitter, "intensity", 0.9f);
    SetSub(area, "area shader", surface);
    SetSub(area, "goniometric shader", emitter);
    SetWhole(area, "shadow quality", KIT_INT32, 32);
    UseLights({area});
    LiShader style = Style("photorealistic");
    SetWhole(style, "anti aliasing", KIT_BOOLEAN, 1);
    SetWhole(style, "oversampling level", KIT_UINT32, 4);
    LiHandle shadowed = 0, open = 0;
    SetWhole(area, "shadows", KIT_BOOLEAN, 1);
    ASSERT_EQ(RenderInto({floor, sphere}, &shadowed, style), LI_OK);
    SetWhole(area, "shadows", KIT_BOOLEAN, 0);
    ASSERT_EQ(RenderInto({floor, sphere}, &open, style), LI_OK);
    // Along the row through the sphere: the floor far to the left and right
    // of it sees the whole panel.
    for (int x : {0, 2, 4, 30, 40, 47})
        EXPECT_EQ(Pixel(shadowed, x, 24), Pixel(open, x, 24)) << x;
    EXPECT_LT(Grey(shadowed, 20, 24), 15) << "the floor where the sphere hides the panel is lit";
    // Between, the share of the panel's light that reaches the floor falls
    // towards the sphere.
    const auto share = [&](int x) { return static_cast<double>(Grey(shadowed, x, 24)) / Grey(open, x, 24); };
    double last = 1.0;
    for (int x : {8, 11, 14, 17}) {
        EXPECT_LT(share(x), last) << x;
        EXPECT_GT(share(x), 0.03) << x;
        last = share(x);
    }
    LiImageDestroy(shadowed);
    LiImageDestroy(open);
    LiEmissionSetDestroy(uniform);
    LiPrimitiveDestroy(floor);
    LiPrimitiveDestroy(sphere);
    LiPrimitiveDestroy(panel);
}

TEST_F(Lighting, TheSunStandsAtItsPublishedNoonAltitudeAndLightsFromThere) {
    // 21 June, 12:00 at Greenwich, 45 degrees north: 90 - 45 + 23.44, less
    // the few minutes the equation of time puts noon off.
    const LiHandle when = LiTimeDateCreate();
    ASSERT_EQ(LiTimeDateSetDate(when, 2027, 6, 21), LI_OK);
    ASSERT_EQ(LiTimeDateSetTime(when, 12, 0, 0, 0), LI_OK);
    float altitude = 0, azimuth = 0;
    ASSERT_EQ(LiSunPosition(45.0f, 0.0f, when, &altitude, &azimuth), LI_OK);
    EXPECT_NEAR(altitude, 68.43, 0.5);
    EXPECT_NEAR(azimuth, 180.0, 2.0);
    float intensity = 0, colour[3] = {};
    ASSERT_EQ(LiSunIntensity(90.0f, when, 0, 6, &intensity, colour), LI_OK);
    EXPECT_NEAR(std::sqrt(intensity / 100.0f), 1.0, 0.01);
    EXPECT_NE(LiTimeDateSetDate(when, 2027, 2, 30), LI_OK);
    EXPECT_EQ(LiTimeDateDestroy(when), LI_OK);
    EXPECT_NE(LiSunPosition(45.0f, 0.0f, when, &altitude, &azimuth), LI_OK);

    // A sun overhead lights the floor; one below the horizon does not.
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 2.0f, 16, 16), LI_OK);
    const LiHandle floor = Floor(2.0f);
    for (const auto& [height, lit] : {std::pair{90.0f, true}, {-10.0f, false}}) {
        LiShader sun = MakeLight("sun");
        SetFloat(sun, "altitude", height);
        UseLights({sun});
        LiHandle image = 0;
        ASSERT_EQ(RenderInto({floor}, &image, Style("photorealistic")), LI_OK);
        EXPECT_EQ(Pixel(image, 8, 8)[0] > 200, lit) << height;
        LiImageDestroy(image);
    }
    LiPrimitiveDestroy(floor);
}

}  // namespace
}  // namespace torvex::test
