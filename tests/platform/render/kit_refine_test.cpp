// The passes after a render, probed by pixels: supersampling (whole and
// feature-following through a screen buffer and the post-process list)
// softening a box's edge while flat pixels keep their bytes, progressive
// refinement lowering a soft shadow's noise, and the edge overlay drawing a
// box's silhouette and its hidden edges only when asked.
#include <cmath>

#include "tests/platform/render/kit_fixture.h"

namespace torvex::test {
namespace {

class Refine : public KitTest {
  protected:
    // A white box seen straight down over black, its edges through pixels.
    void BoxScene() {
        ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 2.0f, 32, 32), LI_OK);
        UseLights({Ambient(1.0f)});
        box_ = Box({-0.53f, -0.47f, -0.5f}, {0.47f, 0.53f, 0.5f});
    }
    void TearDown() override {
        if (box_ != 0)
            LiPrimitiveDestroy(box_);
        KitTest::TearDown();
    }
    // Renders the box through a screen buffer and, with ffaa, the
    // feature-following post-process, into *image.
    void ThroughBuffer(bool ffaa, LiHandle* image) {
        const LiHandle buffer = LiScreenBufferCreate();
        KitArgValue side;
        side.Clear();
        side.type = KIT_UINT32;
        side.v.u32 = 32;
        ASSERT_EQ(LiScreenBufferSetControl(buffer, LI_SCREEN_WIDTH, &side), LI_OK);
        ASSERT_EQ(LiScreenBufferSetControl(buffer, LI_SCREEN_HEIGHT, &side), LI_OK);
        ASSERT_EQ(LiScreenBufferAllocateData(buffer, 0xF), LI_OK);
        ASSERT_EQ(LiScreenBufferSet(buffer), LI_OK);
        const LiHandle list = LiPrimitiveListCreate(1, &box_);
        LiPrimitiveListSet(list);
        UseImage(image);
        ASSERT_EQ(LiRenderStyleExecute(Style("photorealistic")), LI_OK);
        ASSERT_EQ(LiScreenBufferDisplay(buffer), LI_OK);
        if (ffaa) {
            LiShader passes[2] = {LiShaderCreate(KIT_CLASS_POSTPROCESS, "ffaa seed"),
                                  LiShaderCreate(KIT_CLASS_POSTPROCESS, "ffaa propagator")};
            LiShaderReference post = LiShaderListCreate(2, passes);
            ASSERT_NE(post, nullptr);
            ASSERT_EQ(LiPostprocessListSet(post), LI_OK);
            EXPECT_EQ(LiExecute(LI_EXECUTE_POSTPROCESS), LI_OK);
            LiPostprocessListSet(nullptr);
            LiShaderReferenceDestroy(post, 1);
            for (LiShader s : passes)
                LiShaderDestroy(s);
        }
        LiScreenBufferSet(0);
        LiScreenBufferDeallocateData(buffer, 0xF);
        LiScreenBufferDestroy(buffer);
        LiPrimitiveReferenceDestroy(list, 0);
    }
    LiHandle box_ = 0;
};

bool Between(int v) {
    return v > 10 && v < 245;
}

TEST_F(Refine, AntiAliasingSoftensTheBoxEdgeAndLeavesFlatPixelsAlone) {
    BoxScene();
    LiHandle plain = 0, smooth = 0, whole = 0;
    ThroughBuffer(false, &plain);
    ThroughBuffer(true, &smooth);
    LiShader style = Style("photorealistic");
    SetWhole(style, "anti aliasing", KIT_BOOLEAN, 1);
    SetWhole(style, "oversampling level", KIT_UINT32, 4);
    ASSERT_EQ(RenderInto({box_}, &whole, style), LI_OK);
    // The left edge at x = -0.53 runs through column 7 (0.47 of it covered).
    for (LiHandle image : {smooth, whole}) {
        EXPECT_TRUE(Between(Pixel(image, 7, 16)[0])) << Pixel(image, 7, 16)[0];
        EXPECT_EQ(Pixel(image, 16, 16), Pixel(plain, 16, 16));
        EXPECT_EQ(Pixel(image, 2, 2), Pixel(plain, 2, 2));
    }
    EXPECT_FALSE(Between(Pixel(plain, 7, 16)[0]));
    int changed = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            changed += Pixel(smooth, x, y) != Pixel(plain, x, y) ? 1 : 0;
    // Only pixels along the box's outline were sampled again.
    EXPECT_GT(changed, 40);
    EXPECT_LT(changed, 4 * 34);
    for (LiHandle image : {plain, smooth, whole})
        LiImageDestroy(image);
}

TEST_F(Refine, ThePostProcessRefusesWithoutABufferAndTakesPostProcessShadersOnly) {
    EXPECT_NE(LiExecute(LI_EXECUTE_POSTPROCESS), LI_OK);
    LiShader light = LiShaderCreate(0x50008, "ambient");
    LiShaderReference wrong = LiShaderListCreate(1, &light);
    EXPECT_NE(LiPostprocessListSet(wrong), LI_OK);
    LiShaderReferenceDestroy(wrong, 1);
    LiShaderDestroy(light);
    LiMaterial m = LiMaterialCreate();
    LiShader seed = LiShaderCreate(KIT_CLASS_POSTPROCESS, "ffaa seed");
    EXPECT_NE(LiMaterialSetShader(m, seed), LI_OK);
    LiShaderDestroy(seed);
    LiMaterialDestroy(m);
}

// A floor under a large area light behind a post: the noise of the soft
// light (each pixel against its neighbours' mean) falls as passes add up.
TEST_F(Refine, RefinementPassesLowerTheNoiseOfASoftShadow) {
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 2.0f, 32, 32), LI_OK);
    const LiHandle floor = Floor(1.0f);
    const LiHandle panel = Floor(2.0f, 1.0f);
    const LiHandle post = Box({-0.1f, -0.1f, 0.0f}, {0.1f, 0.1f, 0.6f});
    LiShader area = MakeLight("area goniometric");
    LiShader surface = MakeLight("area");
    SetHandle(surface, "primitive", panel);
    SetFloat(surface, "intensity", 0.8f);
    SetSub(area, "area shader", surface);
    SetWhole(area, "shadows", KIT_BOOLEAN, 1);
    SetWhole(area, "shadow quality", KIT_INT32, 2);
    UseLights({area});
    const auto noise = [](LiHandle image) {
        double sum = 0.0;
        for (int y = 1; y < 31; ++y)
            for (int x = 1; x < 31; ++x) {
                const double mean =
                    (KitTest::Pixel(image, x - 1, y)[0] + KitTest::Pixel(image, x + 1, y)[0] +
                     KitTest::Pixel(image, x, y - 1)[0] + KitTest::Pixel(image, x, y + 1)[0]) /
                    4.0;
                sum += std::pow(KitTest::Pixel(image, x, y)[0] - mean, 2);
            }
        return sum;
    };
    const LiHandle refinement = LiIIRObjectCreate();
    ASSERT_EQ(LiIIRObjectSet(refinement), LI_OK);
    EXPECT_NE(LiIIRObjectRegenerate(refinement), LI_OK);  // nothing to refine yet
    LiHandle image = 0;
    ASSERT_EQ(RenderInto({floor, post}, &image, Style("IIR")), LI_OK);
    const double first = noise(image);
    const LiHandle list = LiPrimitiveListCreate(2, std::array<LiHandle, 2>{floor, post}.data());
    LiPrimitiveListSet(list);
    UseImage(&image);
    ASSERT_EQ(LiIIRObjectRegenerate(refinement), LI_OK);
    ASSERT_EQ(LiIIRObjectRegenerate(refinement), LI_OK);
    EXPECT_LT(noise(image), first * 0.7) << first;
    LiPrimitiveReferenceDestroy(list, 0);
    EXPECT_EQ(LiIIRObjectDestroy(refinement), LI_OK);
    EXPECT_NE(LiIIRObjectRegenerate(refinement), LI_OK);
    LiImageDestroy(image);
    for (LiHandle h : {floor, panel, post})
        LiPrimitiveDestroy(h);
}

// A box seen from above and aside, rendered grey; the overlay draws its
// edges in red over the picture.
TEST_F(Refine, TheEdgeOverlayDrawsSilhouettesAndHiddenEdgesOnlyWhenAsked) {
    const float eye[3] = {3, -4, 5}, target[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    ASSERT_EQ(LiViewSetPinhole(0, eye, target, up, LI_PROJECTION_PERSPECTIVE, 30.0f), LI_OK);
    ASSERT_EQ(LiViewSetResolution(0, 64, 64, 1.0f), LI_OK);
    UseLights({Ambient(0.5f)});
    const LiHandle box = Box({-1, -1, -1}, {1, 1, 1});
    LiHandle image = 0;
    const auto overlay = [&](uint32_t visible) {
        EXPECT_EQ(RenderInto({box}, &image, Style("photorealistic")), LI_OK);
        LiShader lines = Style("vector");
        SetTriple(lines, "line colour", KIT_COLOR, {1, 0, 0});
        SetWhole(lines, "visible edges", KIT_BITFIELD, static_cast<int32_t>(visible));
        EXPECT_EQ(RenderInto({box}, &image, lines), LI_OK);
        int red = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                red += Pixel(image, x, y) == std::array<int, 3>{255, 0, 0} ? 1 : 0;
        return red;
    };
    const int silhouette = overlay(4), visible = overlay(12), all = overlay(13);
    EXPECT_GT(silhouette, 100);
    EXPECT_GT(visible, silhouette + 20);  // the three front edges inside the outline
    EXPECT_GT(all, visible + 20);         // and the three hidden ones
    EXPECT_EQ(Pixel(image, 0, 0), (std::array<int, 3>{0, 0, 0}));
    LiImageDestroy(image);
    LiPrimitiveDestroy(box);
}

}  // namespace
}  // namespace torvex::test
