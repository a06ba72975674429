// The rendering kit's render, probed by pixels: what a box, the exact shapes
// and polylines cover, that a sub-image changes only its rectangle, that the
// callbacks run on the calling thread and can stop a render, that renders
// repeat byte for byte, that a primitive destroyed mid-render lives until the
// render ends, and that bad input is refused with a diagnostic.
#include <algorithm>
#include <cmath>
#include <thread>

#include "tests/platform/render/kit_fixture.h"

namespace torvex::test {
namespace {

using Kit = KitTest;

// The pixels of row y (or column x when column is set) that are not the background.
int Covered(LiHandle image, int at, bool column, std::array<int, 3> background = {0, 0, 0}) {
    // Counts pixels that differ from the background in at least one channel, so the colour drawn
    // does not matter. The fixed index is at, and k runs over the height for a column and the
    // width for a row.
    const RenImage* pixels = LiImagePixels(image);
    const int n = column ? pixels->Height() : pixels->Width();
    int count = 0;
    for (int k = 0; k < n; ++k)
        if ((column ? KitTest::Pixel(image, at, k) : KitTest::Pixel(image, k, at)) != background)
            ++count;
    return count;
}

// The pixels of the column that have the colour.
int InColumn(LiHandle image, int column, std::array<int, 3> colour) {
    // Unlike Covered this needs an exact match in all three channels, so a blended or shaded pixel
    // does not count.
    int n = 0;
    for (int y = 0; y < LiImagePixels(image)->Height(); ++y)
        n += KitTest::Pixel(image, column, y) == colour ? 1 : 0;
    return n;
}

TEST_F(Kit, OrthographicBoxShowsItsColourInTheMiddleAndBackgroundInTheCorners) {
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 2.0f, 64, 64), LI_OK);
    LiShader background = LiShaderCreate(0x50007, "plain");
    KitArgValue grey;
    grey.Clear();
    grey.type = KIT_COLOR;
    // Chained so that all three channels get 0.2, which becomes the byte 0.2 x 255 = 51 expected
    // in the corners.
    grey.v.f3[0] = grey.v.f3[1] = grey.v.f3[2] = 0.2f;
    LiShaderSetArg(background, "colour", &grey);
    ASSERT_EQ(LiBackgroundSet(background), LI_OK);
    // Gives up the test's own hold before the render. The grey corners show that the background
    // set above stays in force without it.
    LiShaderDestroy(background);
    const LiHandle box = Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    ASSERT_NE(box, 0u);
    LiPrimitiveSetMaterial(box, Material(0.2f, 0.6f, 0.8f));
    LiHandle image = 0;
    ASSERT_EQ(RenderInto({box}, &image), LI_OK);
    // The material's colour comes through unchanged: 0.2, 0.6 and 0.8 times 255 are 51, 153 and
    // 204.
    EXPECT_EQ(Pixel(image, 32, 32), (std::array<int, 3>{51, 153, 204}));
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
        EXPECT_EQ(Pixel(image, x, y), (std::array<int, 3>{51, 51, 51})) << x << "," << y;
    // The unit box is half the two-unit field: 32 of 64 pixels.
    EXPECT_EQ(Covered(image, 32, false, {51, 51, 51}), 32);
    LiPrimitiveDestroy(box);
}

TEST_F(Kit, PerspectiveSphereCoversItsProjectedSpan) {
    // A unit sphere 5 away under a 45 degree field: its half span is
    // tan(asin(1/5)) / tan(22.5 degrees) of the half width.
    const int width = 200;
    // Width and height are equal, so one expected span serves for both the row and the column.
    ASSERT_EQ(LookDownZ(LI_PROJECTION_PERSPECTIVE, 45.0f, width, width), LI_OK);
    const float centre[3] = {0, 0, 0};
    const LiHandle sphere = LiPrimitiveCreateSphere(centre, 1.0f);
    LiHandle image = 0;
    ASSERT_EQ(RenderInto({sphere}, &image), LI_OK);
    // The arcsine gives the angle of the ray that just touches the sphere. In numbers, 200 x
    // 0.2041 / 0.4142 is 98.6 pixels. Using 1/5 directly, as if the outline were the equator,
    // would give 96.6, which is outside the tolerance of one pixel.
    const double expected = width * std::tan(std::asin(0.2)) / std::tan(22.5 * M_PI / 180.0);
    EXPECT_NEAR(Covered(image, width / 2, false), expected, 1.0);
    EXPECT_NEAR(Covered(image, width / 2, true), expected, 1.0);
    LiPrimitiveDestroy(sphere);
}

// Exact shapes in a parallel view of 32 pixels a unit, counted along row 31
// (0.0156 units above the centre line).
TEST_F(Kit, ExactShapesCoverWhatTheirGeometrySays) {
    // One set of points shared by all the makers below: the centre, the two ends of a vertical
    // axis, and the direction towards the eye.
    const float o[3] = {0, 0, 0}, down[3] = {0, -0.5f, 0}, upper[3] = {0, 0.5f, 0}, z[3] = {0, 0, 1};
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture and get every point as an
        // argument, leaving unnamed the ones they do not use.
        LiHandle (*make)(const float*, const float*, const float*, const float*);
        double pixels;
    } cases[] = {
        {"sphere",
         [](const float* c, const float*, const float*, const float*) {
             // At 0.0156 off the centre the chord is 2 x sqrt(0.25 - 0.00024), nearly 1 unit,
             // hence 32 pixels.
             return LiPrimitiveCreateSphere(c, 0.5f);
         },
         32.0},
        {"cylinder",
         [](const float*, const float* a, const float* b, const float*) {
             // Seen from the side, a cylinder is as wide as its diameter at every height: 1 unit,
             // or 32 pixels.
             return LiPrimitiveCreateCylinder(a, b, 0.5f);
         },
         32.0},
        // Radius 0.5 at the bottom to 0 at the top: 0.242 at the row.
        {"cone",
         [](const float*, const float* a, const float* b, const float*) {
             // The row's half width is 0.5 x (0.5 - 0.0156) = 0.242, so the full width is 0.484
             // units, or 15.5 pixels.
             return LiPrimitiveCreateCone(a, b, 0.5f, 0.0f);
         },
         15.5},
        // A ring of radii 0.25 and 0.5 facing the eye.
        {"disk",
         [](const float* c, const float*, const float*, const float* n) {
             // The row crosses the ring twice: 32 pixels of outer width less 16 of hole leave 16.
             return LiPrimitiveCreateDisk(c, n, 0.25f, 0.5f);
         },
         16.0},
    };
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 2.0f, 64, 64), LI_OK);
    for (const Case& c : cases) {
        const LiHandle shape = c.make(o, down, upper, z);
        ASSERT_NE(shape, 0u) << c.name;
        LiHandle image = 0;
        ASSERT_EQ(RenderInto({shape}, &image), LI_OK) << c.name;
        // One pixel of slack covers pixel centres that fall on either side of an edge.
        EXPECT_NEAR(Covered(image, 31, false), c.pixels, 1.0) << c.name;
        LiPrimitiveDestroy(shape);
        LiImageDestroy(image);
    }
}

TEST_F(Kit, PolylinesKeepTheirWidthAndHideBehindNearerSurfaces) {
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 2.0f, 64, 64), LI_OK);
    const LiHandle box = Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    LiPrimitiveSetMaterial(box, Material(0.0f, 0.0f, 1.0f));
    // Red behind the box across its middle, green in front of it higher up.
    const LiHandle behind = Line({-0.9f, 0.0f, -1.0f, 0.9f, 0.0f, -1.0f}, 3);
    LiPrimitiveSetMaterial(behind, Material(1.0f, 0.0f, 0.0f));
    const LiHandle before = Line({-0.9f, 0.25f, 1.0f, 0.9f, 0.25f, 1.0f}, 3);
    LiPrimitiveSetMaterial(before, Material(0.0f, 1.0f, 0.0f));
    LiHandle image = 0;
    ASSERT_EQ(RenderInto({box, behind, before}, &image), LI_OK);
    const std::array<int, 3> red{255, 0, 0}, green{0, 255, 0};
    // The box spans columns 16 to 47, while the lines begin near column 3, since (-0.9 + 1) x 32 =
    // 3.2. Column 5 therefore meets the lines but not the box, and column 32 meets both.
    EXPECT_EQ(InColumn(image, 5, red), 3);     // beside the box: the whole width shows
    EXPECT_EQ(InColumn(image, 32, red), 0);    // across the box: hidden
    EXPECT_EQ(InColumn(image, 32, green), 3);  // in front of the box: over it
    EXPECT_EQ(InColumn(image, 5, green), 3);
    for (LiHandle p : {box, behind, before})
        LiPrimitiveDestroy(p);
}

TEST_F(Kit, VectorStyleDrawsEdgesOverTheLastPictureInItsZeroToOneColour) {
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 2.0f, 64, 64), LI_OK);
    const LiHandle box = Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    LiHandle image = 0;
    ASSERT_EQ(RenderInto({box}, &image), LI_OK);
    const LiHandle behind = Line({-0.9f, 0.0f, -1.0f, 0.9f, 0.0f, -1.0f}, 1);
    const LiShader edges = LiInterfaceCreate("vector");
    ASSERT_NE(edges, nullptr);
    KitArgValue colour;
    colour.Clear();
    colour.type = KIT_COLOR;
    // Blue is not set and stays at the zero left by Clear. The 0.5 of green becomes 127.5, which
    // rounds to the 128 expected below.
    colour.v.f3[0] = 1.0f;
    colour.v.f3[1] = 0.5f;
    ASSERT_EQ(LiShaderSetArg(edges, "line colour", &colour), LI_OK);
    // The line was made 1 pixel wide, so the 2 counted later can only come from this setting.
    ASSERT_EQ(LiDriverLineThickness(0, 2), LI_OK);
    // The box is not in this render's list. What hides the line at column 32 is the depth kept
    // from the render before, so the two renders must run in this order and into the same image.
    ASSERT_EQ(RenderInto({behind}, &image, edges), LI_OK);
    const std::array<int, 3> orange{255, 128, 0};
    EXPECT_EQ(InColumn(image, 5, orange), 2);   // the driver's thickness, in the colour as given
    EXPECT_EQ(InColumn(image, 32, orange), 0);  // hidden by the box of the picture below
    // The box's white still stands at the centre, so the vector pass drew over the picture without
    // clearing it.
    EXPECT_EQ(Pixel(image, 32, 32), (std::array<int, 3>{255, 255, 255}));
    // The thickness belongs to the driver and not to this image, so it is put back to 0.
    LiDriverLineThickness(0, 0);
    LiShaderDestroy(edges);
    LiPrimitiveDestroy(box);
    LiPrimitiveDestroy(behind);
}

TEST_F(Kit, OneSidedFacesShowOnlyTheirFront) {
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 2.0f, 16, 16), LI_OK);
    // These corners run counter-clockwise as seen from the eye on +z, so the face's normal points
    // at the eye. The next array has the same four corners in the opposite order, which turns the
    // normal away.
    const float facing[] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0};
    const float away[] = {-0.5f, -0.5f, 0, -0.5f, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f, -0.5f, 0};
    const float centre[3] = {0, 0, 0};
    struct Case {
        const char* name;
        const float* corners;  // null: a sphere
        int32_t sides;
        bool shows;
    } cases[] = {
        {"front, one-sided", facing, LI_SIDED_ONE, true},
        {"back, one-sided", away, LI_SIDED_ONE, false},
        {"back, two-sided", away, LI_SIDED_TWO, true},
        {"sphere, one-sided", nullptr, LI_SIDED_ONE, true},  // its outside faces the eye
    };
    const int32_t kinds[] = {LI_DATA_POSITION};
    for (const Case& c : cases) {
        // Built before the choice below, so for the sphere it wraps a null pointer that is then
        // not used.
        const KitArgValue values[] = {Floats(c.corners)};
        const LiHandle p = c.corners != nullptr ? LiPrimitiveCreatePolygon(4, 1, kinds, values)
                                                : LiPrimitiveCreateSphere(centre, 0.5f);
        ASSERT_EQ(LiPrimitiveSetSidedness(p, c.sides), LI_OK);
        LiHandle image = 0;
        ASSERT_EQ(RenderInto({p}, &image), LI_OK);
        // Pixel (8, 8) lies at the middle of the 16 x 16 view, which every shape covers, so
        // anything but black there means the face was drawn.
        EXPECT_EQ(Pixel(image, 8, 8) != (std::array<int, 3>{0, 0, 0}), c.shows) << c.name;
        LiPrimitiveDestroy(p);
        LiImageDestroy(image);
    }
}

TEST_F(Kit, SubImageChangesOnlyItsRectangle) {
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 2.0f, 640, 480), LI_OK);
    // The image is made in advance at the view's size, so the render writes into existing pixels,
    // and those outside the rectangle can be seen to keep their black.
    LiHandle image = LiImageCreate(640, 480);
    ASSERT_EQ(LiImageAllocateData(image), LI_OK);  // opaque black
    LiShader white = LiShaderCreate(0x50007, "plain");
    LiBackgroundSet(white);
    LiShaderDestroy(white);
    // The arguments are first and last column, then first and last row, all inclusive: 10 to 619
    // is 610 columns and 5 to 474 is 470 rows.
    ASSERT_EQ(LiViewSetSubImage(0, 10, 619, 5, 474), LI_OK);
    // With no primitives the render paints only the white background, so every white pixel is one
    // that it wrote.
    ASSERT_EQ(RenderInto({}, &image), LI_OK);
    // Both counts are needed: the total alone would also fit a rectangle of the right size in the
    // wrong place.
    int changed = 0, outside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool inside = x >= 10 && x <= 619 && y >= 5 && y <= 474;
            const bool isWhite = Pixel(image, x, y) == std::array<int, 3>{255, 255, 255};
            changed += isWhite ? 1 : 0;
            outside += !inside && isWhite ? 1 : 0;
        }
    EXPECT_EQ(changed, 610 * 470);
    EXPECT_EQ(outside, 0);
}

// What the callbacks saw.
struct Seen {
    // The test fills this in before rendering; the callbacks compare their own thread with it.
    std::thread::id thread;
    std::vector<int32_t> codes;
    std::vector<double> percents;
    int polls = 0;
    bool otherThread = false;
    // A primitive for OnProgress to destroy at its first call, or 0 for none. It is set back to 0
    // afterwards, which also tells the test that the callback ran.
    LiHandle destroyOnFirst = 0;
};
// The callbacks take no user pointer, so they find the record here. It points at a local of the
// running test, must be set before a render calls them, and is cleared before that local goes
// away.
Seen* g_seen = nullptr;

int32_t OnProgress(int32_t code, void* value) {
    // Or-ed in, so a single call from another thread stays visible after later calls from the
    // right one.
    g_seen->otherThread |= std::this_thread::get_id() != g_seen->thread;
    g_seen->codes.push_back(code);
    // For progress events the untyped value points at a double holding the percentage.
    g_seen->percents.push_back(*static_cast<double*>(value));
    if (g_seen->destroyOnFirst != 0) {
        EXPECT_EQ(LiPrimitiveDestroy(g_seen->destroyOnFirst), LI_OK);
        g_seen->destroyOnFirst = 0;
    }
    return 0;
}

int32_t InterruptOnThird(int32_t, void*) {
    g_seen->otherThread |= std::this_thread::get_id() != g_seen->thread;
    // The increment comes first, so calls one and two return 0 and the third returns the stop
    // code. A count that ends at exactly 3 shows that polling ceased once the stop was asked for.
    return ++g_seen->polls == 3 ? LI_INTERRUPTED : 0;
}

TEST_F(Kit, ProgressArrivesOnTheCallingThreadAndInterruptStopsTheRender) {
    Seen seen;
    seen.thread = std::this_thread::get_id();
    g_seen = &seen;
    ASSERT_EQ(LookDownZ(LI_PROJECTION_PERSPECTIVE, 45.0f, 640, 480), LI_OK);
    const float centre[3] = {0, 0, 0};
    const LiHandle sphere = LiPrimitiveCreateSphere(centre, 1.0f);
    LiCallBackSet(LI_CALLBACK_PROGRESS, OnProgress);
    LiHandle image = 0;
    ASSERT_EQ(RenderInto({sphere}, &image), LI_OK);
    // Three events mean at least one between the start and the end.
    ASSERT_GE(seen.codes.size(), 3u);
    for (int32_t code : seen.codes) {
        // An event code is packed: the module sits above bit 16, the process in bits 8 to 15, and
        // the low byte holds the main flag and the phase, which is read with 0x7F.
        EXPECT_EQ(code >> 16, LI_MODULE_RENDER);
        EXPECT_EQ((code >> 8) & 0xFF, LI_PROCESS_TRACE);
        EXPECT_NE(code & LI_PROGRESS_MAIN, 0);
    }
    EXPECT_EQ(seen.codes.front() & 0x7F, LI_PROGRESS_START);
    EXPECT_EQ(seen.codes.back() & 0x7F, LI_PROGRESS_END);
    EXPECT_DOUBLE_EQ(seen.percents.back(), 100.0);
    // Equal neighbours pass as sorted, so the percentage may repeat but never fall.
    EXPECT_TRUE(std::is_sorted(seen.percents.begin(), seen.percents.end()));
    EXPECT_STREQ(LiProgressGetProcessString(seen.codes.front()), "tracing");
    EXPECT_STREQ(LiModuleString(seen.codes.front()), "renderer");

    // Emptied so that the last percentage checked below is from the interrupted render and not the
    // 100 of the full one. The otherThread flag is left alone and so covers both renders.
    seen.codes.clear();
    seen.percents.clear();
    LiCallBackSet(LI_CALLBACK_INTERRUPT, InterruptOnThird);
    EXPECT_EQ(RenderInto({sphere}, &image), LI_INTERRUPTED);
    EXPECT_EQ(seen.polls, 3);
    EXPECT_FALSE(seen.percents.empty());
    // Progress had begun, but a stopped render must not report itself complete.
    EXPECT_LT(seen.percents.back(), 100.0);
    EXPECT_FALSE(seen.otherThread);
    LiPrimitiveDestroy(sphere);
    g_seen = nullptr;
}

TEST_F(Kit, TwoRendersOfOneSceneAreByteEqualAndShadowsDarkenTheFloor) {
    ASSERT_EQ(LookDownZ(LI_PROJECTION_PERSPECTIVE, 50.0f, 96, 64), LI_OK);
    const float centre[3] = {0, 0, 0.5f};
    const LiHandle sphere = LiPrimitiveCreateSphere(centre, 0.5f);
    // The floor's top is at z = 0, where the sphere of radius 0.5 centred at height 0.5 just
    // touches it.
    const LiHandle floor = Box({-3, -3, -0.1f}, {3, 3, 0});
    // Light travelling along (-1, 0, -1): the sphere's shadow falls on the
    // floor from x = -1.2 to 0.2, left of the sphere as the eye sees it.
    LiShader sun = LiShaderCreate(0x50008, "distant");
    KitArgValue value;
    value.Clear();
    value.type = KIT_BOOLEAN;
    value.v.i32 = 1;
    LiShaderSetArg(sun, "shadows", &value);
    value.type = KIT_POINT;
    // For a distant light the location gives the direction towards the light, so (1, 0, 1) sends
    // the light along (-1, 0, -1).
    value.v.f3[0] = 1.0f;
    value.v.f3[1] = 0.0f;
    value.v.f3[2] = 1.0f;
    LiShaderSetArg(sun, "location", &value);
    const LiShaderReference lights = LiShaderReferenceCreate(sun);
    // The reference made above keeps the light alive, so the test can drop its own hold before the
    // light is used.
    LiShaderDestroy(sun);
    ASSERT_EQ(LiLightListSet(lights), LI_OK);
    const LiShader style = LiInterfaceCreate("photorealistic");
    ASSERT_NE(style, nullptr);
    LiHandle first = 0, second = 0;
    ASSERT_EQ(RenderInto({sphere, floor}, &first, style), LI_OK);
    ASSERT_EQ(RenderInto({sphere, floor}, &second, style), LI_OK);
    // Compares the complete pixel data of both images, so one differing byte fails.
    EXPECT_EQ(LiImagePixels(first)->Pixels(), LiImagePixels(second)->Pixels());
    // Floor at x = -0.9 lies in the shadow; at x = 1.5 it is lit (N.L = 0.71).
    EXPECT_EQ(Pixel(first, 29, 31)[0], 0);
    // The light meets the floor at 45 degrees: 0.7071 x 255 = 180.3, stored as 180.
    EXPECT_EQ(Pixel(first, 78, 31)[0], 180);
    // Clear leaves the number at zero, which read as a boolean means off, so no value is filled
    // in.
    KitArgValue off;
    off.Clear();
    off.type = KIT_BOOLEAN;
    ASSERT_EQ(LiShaderSetArg(style, "shadows", &off), LI_OK);
    LiHandle unshadowed = 0;
    ASSERT_EQ(RenderInto({sphere, floor}, &unshadowed, style), LI_OK);
    // The pixel that was black in shadow now has the full 180. The light's own shadow flag is
    // still on, so the style's switch is enough to turn shadows off.
    EXPECT_EQ(Pixel(unshadowed, 29, 31)[0], 180);
    LiShaderDestroy(style);
    // The light list is unset before its reference is destroyed, so the current list does not name
    // something already released.
    LiLightListSet(nullptr);
    LiShaderReferenceDestroy(lights, 1);
    LiPrimitiveDestroy(sphere);
    LiPrimitiveDestroy(floor);
}

TEST_F(Kit, PrimitiveDestroyedDuringARenderGoesWhenTheRenderEnds) {
    Seen seen;
    seen.thread = std::this_thread::get_id();
    g_seen = &seen;
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 2.0f, 128, 128), LI_OK);
    const float centre[3] = {0, 0, 0};
    const LiHandle sphere = LiPrimitiveCreateSphere(centre, 0.5f);
    // The list is built by hand, not by RenderInto, so that the test decides when the last hold on
    // the sphere is given up.
    const LiHandle list = LiPrimitiveListCreate(1, &sphere);
    LiPrimitiveListSet(list);
    // Counted with the sphere alive and already in the list, so later counts compare directly:
    // equal while the list holds it, one less once the list is gone.
    const int64_t before = LiPrimitiveLiveCount();
    seen.destroyOnFirst = sphere;
    LiCallBackSet(LI_CALLBACK_PROGRESS, OnProgress);
    LiHandle image = 0;
    UseImage(&image);
    ASSERT_EQ(LiExecute(LI_EXECUTE_PREVIEW), LI_OK);
    // Zero proves that the callback ran and destroyed the sphere; without this the checks below
    // could pass with nothing destroyed.
    EXPECT_EQ(seen.destroyOnFirst, 0u);
    // Drawn in full although destroyed at the first progress event; the list
    // still holds it, so it goes with the list.
    EXPECT_EQ(Pixel(image, 64, 64), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(LiPrimitiveLiveCount(), before);
    EXPECT_EQ(LiPrimitiveReferenceDestroy(list, 0), LI_OK);
    EXPECT_EQ(LiPrimitiveLiveCount(), before - 1);
    // The handle no longer names a primitive, so using it is refused.
    EXPECT_NE(LiPrimitiveSetShadowCast(sphere, 1), LI_OK);
    g_seen = nullptr;
}

TEST_F(Kit, BadInputIsRefusedWithAnErrorAndADiagnostic) {
    // In this 8 x 8 view the last column is 7, so the sub-image case below that ends at column 8
    // is one too wide.
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 2.0f, 8, 8), LI_OK);
    const float p[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // The triangle has corners 0, 1 and 2, so index 3 is the first that does not exist.
    const int32_t three[] = {3}, pastEnd[] = {0, 1, 3}, kinds[] = {LI_DATA_POSITION};
    const KitArgValue values[] = {Floats(p)};
    const LiHandle gone = LiPrimitiveCreateSphere(p, 1.0f);
    // Leaves a handle that was once valid, which is a different case from handle 0.
    LiPrimitiveDestroy(gone);
    struct Case {
        const char* name;
        // Each call takes the dead handle as an argument because a lambda with captures would not
        // convert to this pointer. Calls that return a handle turn 0 into an error status, so one
        // check fits all cases.
        int32_t (*call)(LiHandle gone);
    } cases[] = {
        {"resolution past the most pixels",
         [](LiHandle) { return LiViewSetResolution(0, 1 << 15, 1 << 14, 1.0f); }},
        {"zero width", [](LiHandle) { return LiViewSetResolution(0, 0, 10, 1.0f); }},
        {"negative height", [](LiHandle) { return LiViewSetResolution(0, 10, -4, 1.0f); }},
        {"image past the most pixels",
         [](LiHandle) { return LiImageCreate(1 << 15, 1 << 14) == 0 ? LI_SEVERITY_ERROR : LI_OK; }},
        {"unknown driver",
         [](LiHandle) { return LiDriverFindFromName("lidrvgif") == 0 ? LI_SEVERITY_ERROR : LI_OK; }},
        {"handle 0", [](LiHandle) { return LiPrimitiveSetSidedness(0, 1); }},
        {"destroyed handle", [](LiHandle g) { return LiPrimitiveSetShadowCast(g, 0); }},
        {"list of a destroyed handle",
         [](LiHandle g) { return LiPrimitiveListCreate(1, &g) == 0 ? LI_SEVERITY_ERROR : LI_OK; }},
        {"destroyed image",
         [](LiHandle) {
             // Creates and destroys its own image, since the shared handle is that of a primitive.
             const LiHandle image = LiImageCreate(2, 2);
             LiImageDestroy(image);
             return LiImageAllocateData(image);
         }},
        {"no driver current", [](LiHandle) { return LiExecute(LI_EXECUTE_PREVIEW); }},
        {"sub-image outside", [](LiHandle) { return LiViewSetSubImage(0, 0, 8, 0, 7); }},
    };
    for (const Case& c : cases) {
        const int before = diagnostics;
        // None of these cases makes a driver current, which the preview case depends on.
        const int32_t status = c.call(gone);
        // Only the severity bit is tested, so each case may carry its own error code beside it.
        EXPECT_NE(status & LI_SEVERITY_ERROR, 0) << c.name;
        EXPECT_GT(diagnostics, before) << c.name;
    }
    const int before = diagnostics;
    EXPECT_EQ(LiPrimitiveCreateMesh(1, 3, three, pastEnd, 1, kinds, values), 0u);
    EXPECT_GT(diagnostics, before);
    // Five corners are asked of a mesh with three vertices, so the face size itself is bad here.
    const int32_t four[] = {5};
    EXPECT_EQ(LiPrimitiveCreateMesh(1, 3, four, pastEnd, 1, kinds, values), 0u);

    // Stopped, every render entry says there is no renderer.
    LiSystemTerminate();
    // Tested as a bit, since the status may carry others as well. It comes last because no later
    // check in this test could use the renderer.
    EXPECT_NE(LiExecute(LI_EXECUTE_PREVIEW) & LI_NO_RENDERER, 0);
}

}  // namespace
}  // namespace torvex::test
