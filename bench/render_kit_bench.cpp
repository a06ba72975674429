// The rendering kit on a mesh of 100,000 triangles at 640 x 480: a simple
// shaded render and a preview, each against casting the same primary rays
// with bare Embree (rtcIntersect1 over a scene of the same triangles, built
// once beforehand as the kit keeps its own between renders of an unchanged
// list, with the same camera and the same number of threads), hits compared
// first. Target: simple shaded within 1.5x. A photorealistic render with a shadow-casting light
// reports its time against the same render with shadows off.
#include <embree3/rtcore.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/render_kit_scene.h"
#include "platform/render/kit_ops.h"
#include "platform/render/ren_image.h"

namespace {

using bench::kHeight;
using bench::kWidth;
using bench::Workers;
constexpr int kGrid = 224;  // 224 x 224 quads, two triangles each: 100,352 triangles

const bench::HeightField& TheMesh() {
    static const bench::HeightField mesh(kGrid);
    return mesh;
}

const float kEye[3] = {0.3f, -0.4f, 3.0f}, kTarget[3] = {0, 0, 0}, kUp[3] = {0, 1, 0};
constexpr float kField = 45.0f;

struct KitScene : bench::KitScene {
    KitScene() : bench::KitScene(TheMesh(), kEye, kTarget, kUp, kField) {}
};

// Bare Embree: the same triangles, the same camera, the same threads; the
// number of pixels hit.
int BareEmbree(RTCScene scene) {
    float f[3] = {kTarget[0] - kEye[0], kTarget[1] - kEye[1], kTarget[2] - kEye[2]};
    const auto unit = [](float* a) {
        const float l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        a[0] /= l, a[1] /= l, a[2] /= l;
    };
    unit(f);
    float r[3] = {f[1] * kUp[2] - f[2] * kUp[1], f[2] * kUp[0] - f[0] * kUp[2],
                  f[0] * kUp[1] - f[1] * kUp[0]};
    unit(r);
    const float u[3] = {r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2], r[0] * f[1] - r[1] * f[0]};
    const float hw = std::tan(kField * 3.14159265358979f / 360.0f), hh = hw * kHeight / kWidth;
    std::atomic<int> nextRow{0}, hits{0};
    const auto work = [&] {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        int mine = 0;
        for (int y = nextRow++; y < kHeight; y = nextRow++)
            for (int x = 0; x < kWidth; ++x) {
                const float px = ((x + 0.5f) / kWidth * 2.0f - 1.0f) * hw;
                const float py = (1.0f - (y + 0.5f) / kHeight * 2.0f) * hh;
                float d[3] = {f[0] + r[0] * px + u[0] * py, f[1] + r[1] * px + u[1] * py,
                              f[2] + r[2] * px + u[2] * py};
                unit(d);
                RTCRayHit rh{};
                rh.ray.org_x = kEye[0];
                rh.ray.org_y = kEye[1];
                rh.ray.org_z = kEye[2];
                rh.ray.dir_x = d[0];
                rh.ray.dir_y = d[1];
                rh.ray.dir_z = d[2];
                rh.ray.tfar = INFINITY;
                rh.ray.mask = 0xFFFFFFFFu;
                rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
                rtcIntersect1(scene, &context, &rh);
                mine += rh.hit.geomID != RTC_INVALID_GEOMETRY_ID ? 1 : 0;
            }
        hits += mine;
    };
    std::vector<std::thread> pool;
    for (int k = 1; k < Workers(); ++k)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    return hits;
}

void KitAgainstBareEmbree(benchmark::State& state, bool preview) {
    KitScene kit;
    const LiShader style = LiInterfaceCreate("simple shaded");
    const auto ours = [&] { return preview ? LiExecute(LI_EXECUTE_PREVIEW) : LiRenderStyleExecute(style); };
    RTCDevice device = rtcNewDevice(nullptr);
    RTCScene scene = bench::EmbreeScene(device, TheMesh());
    if (ours() != LI_OK) {
        state.SkipWithError("the kit did not render");
        rtcReleaseScene(scene);
        rtcReleaseDevice(device);
        LiShaderDestroy(style);
        return;
    }
    const int covered = kit.Covered(), hit = BareEmbree(scene);
    // Rays through a silhouette's very edge may fall either way with a
    // camera worked out in a different order: a hundredth of a percent.
    if (!bench::Agree(state, std::abs(covered - hit) <= kWidth * kHeight / 10000,
                      "pixels covered " + std::to_string(covered) + ", rays hit " + std::to_string(hit)))
        return;
    const bench::Totals totals = bench::Interleaved(
        state, [&] { return bench::TimeOf(ours); },
        [&] { return bench::TimeOf([&] { BareEmbree(scene); }); });
    bench::ReportRatio(state, totals.ours, totals.reference);
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
    LiShaderDestroy(style);
}

void SimpleShadedAgainstBareEmbree(benchmark::State& state) {
    KitAgainstBareEmbree(state, false);
}
void PreviewAgainstBareEmbree(benchmark::State& state) {
    KitAgainstBareEmbree(state, true);
}

// Photorealistic with a light casting shadows, against the same style with
// shadows off (the counter "ratio": shadowed over unshadowed).
void ShadowsAgainstNone(benchmark::State& state) {
    KitScene kit;
    LiShader sun = LiShaderCreate(0x50008, "distant");
    KitArgValue value;
    value.Clear();
    value.type = KIT_BOOLEAN;
    value.v.i32 = 1;
    LiShaderSetArg(sun, "shadows", &value);
    value.type = KIT_POINT;
    value.v.f3[0] = 1.0f;
    value.v.f3[1] = 1.0f;
    value.v.f3[2] = 2.0f;
    LiShaderSetArg(sun, "location", &value);
    const LiShaderReference lights = LiShaderReferenceCreate(sun);
    LiShaderDestroy(sun);
    LiLightListSet(lights);
    const LiShader shadowed = LiInterfaceCreate("photorealistic");
    const LiShader plain = LiInterfaceCreate("photorealistic");
    KitArgValue off;
    off.Clear();
    off.type = KIT_BOOLEAN;
    LiShaderSetArg(plain, "shadows", &off);
    const bench::Totals totals = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { LiRenderStyleExecute(shadowed); }); },
        [&] { return bench::TimeOf([&] { LiRenderStyleExecute(plain); }); });
    bench::ReportRatio(state, totals.ours, totals.reference);
    LiLightListSet(nullptr);
    LiShaderReferenceDestroy(lights, 1);
    LiShaderDestroy(shadowed);
    LiShaderDestroy(plain);
}

}  // namespace

BENCHMARK(SimpleShadedAgainstBareEmbree)->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewAgainstBareEmbree)->Unit(benchmark::kMillisecond);
BENCHMARK(ShadowsAgainstNone)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
