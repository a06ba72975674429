// The photorealistic render on a mesh of 250,000 triangles at 640 x 480:
// shadows from a distant light, mirror reflections to a depth of 2 and 2 x 2
// anti-aliasing, against a bare Embree tracer in the same run casting the
// same rays (a primary ray for each of the four samples of a pixel, a shadow
// ray from every hit, a reflected ray from every hit above the bounce limit,
// rtcIntersect1 and rtcOccluded1 over the same triangles, its scene built
// once beforehand as the kit keeps its own between renders of an unchanged
// list) and shading by Lambert. Target: the counter
// "ratio" at most 1.3.
//
// A soft area light sampled at 32 points against the same light at 16:
// the counter "ratio" at most 1.5. A light of many samples traces the
// shadow rays of its first few alone and lets the others follow when they
// agree, so that doubling the samples costs shadow rays only in the
// penumbrae.
#include <embree3/rtcore.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/render_kit_scene.h"
#include "platform/render/kit_photoreal.h"

namespace {

using bench::kHeight;
using bench::kWidth;
constexpr int kGrid = 354;  // 354 x 354 quads, two triangles each: 250,632 triangles
constexpr int kBounces = 2, kSide = 2;

const bench::HeightField& TheMesh() {
    static const bench::HeightField mesh(kGrid);
    return mesh;
}

const float kEye[3] = {0.3f, -1.6f, 1.6f}, kTarget[3] = {0, 0, 0}, kUp[3] = {0, 0, 1};
const float kToLight[3] = {0.4082f, 0.4082f, 0.8165f};  // (1, 1, 2) made unit
constexpr float kField = 50.0f;

using V = std::array<float, 3>;

V Unit(V a) {
    const float l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    return {a[0] / l, a[1] / l, a[2] / l};
}
float Dot(const V& a, const V& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

KitArgValue Value(int32_t type) {
    KitArgValue v;
    v.Clear();
    v.type = type;
    return v;
}

// The mesh as a half mirror, a distant light casting shadows, and the style.
struct Photoreal : bench::KitScene {
    LiMaterial material = nullptr;
    LiShaderReference lights = nullptr;
    LiShader style = nullptr;
    Photoreal() : bench::KitScene(TheMesh(), kEye, kTarget, kUp, kField) {
        LiShader mirror = LiShaderCreate(0x50002, "mirror");
        KitArgValue half = Value(KIT_SFLOAT);
        half.v.f = 0.5f;
        LiShaderSetArg(mirror, "mirror factor", &half);
        KitArgValue none = Value(KIT_SFLOAT);
        LiShaderSetArg(mirror, "specular factor", &none);
        material = LiMaterialCreate();
        LiMaterialSetShader(material, mirror);
        LiShaderDestroy(mirror);
        LiPrimitiveSetMaterial(mesh, material);
        LiShader light = LiShaderCreate(0x50008, "distant");
        KitArgValue on = Value(KIT_BOOLEAN);
        on.v.i32 = 1;
        LiShaderSetArg(light, "shadows", &on);
        KitArgValue at = Value(KIT_POINT);
        std::copy(kToLight, kToLight + 3, at.v.f3);
        LiShaderSetArg(light, "location", &at);
        lights = LiShaderReferenceCreate(light);
        LiShaderDestroy(light);
        LiLightListSet(lights);
        style = LiInterfaceCreate("photorealistic");
        KitArgValue bounces = Value(KIT_UINT32);
        bounces.v.u32 = kBounces;
        LiShaderSetArg(style, "max ray bounces", &bounces);
        KitArgValue least = Value(KIT_SFLOAT);
        LiShaderSetArg(style, "min ray contribution", &least);
        LiShaderSetArg(style, "anti aliasing", &on);
        KitArgValue side = Value(KIT_UINT32);
        side.v.u32 = kSide;
        LiShaderSetArg(style, "oversampling level", &side);
    }
    ~Photoreal() {
        LiLightListSet(nullptr);
        LiShaderReferenceDestroy(lights, 1);
        LiShaderDestroy(style);
        LiMaterialDestroy(material);
    }
};

// The bare tracer: the same triangles, camera, samples, rays and threads;
// the mean brightness of the picture (to check both traced the same scene).
double BareTracer(RTCScene scene) {
    const V f = Unit({kTarget[0] - kEye[0], kTarget[1] - kEye[1], kTarget[2] - kEye[2]});
    const V r =
        Unit({f[1] * kUp[2] - f[2] * kUp[1], f[2] * kUp[0] - f[0] * kUp[2], f[0] * kUp[1] - f[1] * kUp[0]});
    const V u = {r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2], r[0] * f[1] - r[1] * f[0]};
    const float hw = std::tan(kField * 3.14159265358979f / 360.0f), hh = hw * kHeight / kWidth;
    const V light = {kToLight[0], kToLight[1], kToLight[2]};
    std::atomic<int> nextRow{0};
    std::atomic<long long> total{0};
    const auto work = [&] {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        long long mine = 0;
        for (int y = nextRow++; y < kHeight; y = nextRow++)
            for (int x = 0; x < kWidth; ++x) {
                float pixel = 0.0f;
                for (int s = 0; s < kSide * kSide; ++s) {
                    const float px = ((x + (s % kSide + 0.5f) / kSide) / kWidth * 2.0f - 1.0f) * hw;
                    const float py = (1.0f - (y + (s / kSide + 0.5f) / kSide) / kHeight * 2.0f) * hh;
                    V o = {kEye[0], kEye[1], kEye[2]};
                    V d = Unit({f[0] + r[0] * px + u[0] * py, f[1] + r[1] * px + u[1] * py,
                                f[2] + r[2] * px + u[2] * py});
                    float weight = 1.0f, value = 0.0f;
                    for (int depth = 0; depth <= kBounces; ++depth) {
                        RTCRayHit rh{};
                        rh.ray.org_x = o[0], rh.ray.org_y = o[1], rh.ray.org_z = o[2];
                        rh.ray.dir_x = d[0], rh.ray.dir_y = d[1], rh.ray.dir_z = d[2];
                        rh.ray.tnear = depth == 0 ? 0.0f : 1e-4f;
                        rh.ray.tfar = INFINITY;
                        rh.ray.mask = 0xFFFFFFFFu;
                        rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
                        rtcIntersect1(scene, &context, &rh);
                        if (rh.hit.geomID == RTC_INVALID_GEOMETRY_ID)
                            break;
                        V n = Unit({rh.hit.Ng_x, rh.hit.Ng_y, rh.hit.Ng_z});
                        if (Dot(n, d) > 0)
                            n = {-n[0], -n[1], -n[2]};
                        const V at = {o[0] + d[0] * rh.ray.tfar + n[0] * 1e-4f,
                                      o[1] + d[1] * rh.ray.tfar + n[1] * 1e-4f,
                                      o[2] + d[2] * rh.ray.tfar + n[2] * 1e-4f};
                        float lambert = Dot(n, light);
                        if (lambert > 0) {
                            RTCRay shadow{};
                            shadow.org_x = at[0], shadow.org_y = at[1], shadow.org_z = at[2];
                            shadow.dir_x = light[0], shadow.dir_y = light[1], shadow.dir_z = light[2];
                            shadow.tnear = 1e-3f;
                            shadow.tfar = INFINITY;
                            shadow.mask = 0xFFFFFFFFu;
                            rtcOccluded1(scene, &context, &shadow);
                            if (shadow.tfar < 0)
                                lambert = 0;
                        }
                        const float here = std::max(lambert, 0.0f);
                        value += weight * (depth < kBounces ? 0.5f : 1.0f) * here;
                        if (depth == kBounces)
                            break;
                        weight *= 0.5f;
                        const float c = Dot(d, n);
                        d = {d[0] - 2 * c * n[0], d[1] - 2 * c * n[1], d[2] - 2 * c * n[2]};
                        o = at;
                    }
                    pixel += value;
                }
                mine += std::lround(std::clamp(pixel / (kSide * kSide), 0.0f, 1.0f) * 255.0f);
            }
        total += mine;
    };
    std::vector<std::thread> pool;
    for (int k = 1; k < bench::Workers(); ++k)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    return static_cast<double>(total) / (kWidth * kHeight);
}

// The kit's red channel, which the blue background leaves at 0.
double MeanRed(const bench::KitScene& kit) {
    const std::vector<uint8_t>& px = LiImagePixels(kit.image)->Pixels();
    double sum = 0.0;
    for (size_t k = 0; k < px.size(); k += 4)
        sum += px[k];
    return sum / (kWidth * kHeight);
}

void PhotorealAgainstBareTracer(benchmark::State& state) {
    Photoreal kit;
    RTCDevice device = rtcNewDevice(nullptr);
    RTCScene scene = bench::EmbreeScene(device, TheMesh());
    if (LiRenderStyleExecute(kit.style) != LI_OK) {
        state.SkipWithError("the kit did not render");
        rtcReleaseScene(scene);
        rtcReleaseDevice(device);
        return;
    }
    // Smooth normals against flat ones and a blue backdrop seen in mirrors
    // make the two differ a little: within a tenth.
    const double ours = MeanRed(kit), reference = BareTracer(scene);
    if (!bench::Agree(state, std::fabs(ours - reference) <= 0.1 * std::max(reference, 1.0),
                      "mean brightness " + std::to_string(ours) + " against " + std::to_string(reference))) {
        rtcReleaseScene(scene);
        rtcReleaseDevice(device);
        return;
    }
    const bench::Totals totals = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { LiRenderStyleExecute(kit.style); }); },
        [&] { return bench::TimeOf([&] { BareTracer(scene); }); });
    bench::ReportRatio(state, totals.ours, totals.reference);
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
}

// The mesh under a square area light over it, shadows on, no reflections.
void AreaLightSamples(benchmark::State& state) {
    bench::KitScene kit(TheMesh(), kEye, kTarget, kUp, kField);
    const float panel[12] = {-0.5f, -0.5f, 1.5f, 0.5f, -0.5f, 1.5f, 0.5f, 0.5f, 1.5f, -0.5f, 0.5f, 1.5f};
    const int32_t kinds[] = {LI_DATA_POSITION};
    KitArgValue data = Value(KIT_pSFLOAT);
    data.v.ptr = const_cast<float*>(panel);
    const LiHandle emitter = LiPrimitiveCreatePolygon(4, 1, kinds, &data);
    LiShader area = LiShaderCreate(0x50008, "area goniometric");
    LiShader surface = LiShaderCreate(0x50008, "area");
    KitArgValue handle = Value(KIT_POINTER);
    handle.v.ptr = reinterpret_cast<void*>(static_cast<uintptr_t>(emitter));
    LiShaderSetArg(surface, "primitive", &handle);
    KitArgValue sub = Value(KIT_SHADER);
    sub.v.shader = surface;
    LiShaderSetArg(area, "area shader", &sub);
    LiShaderDestroy(surface);
    KitArgValue on = Value(KIT_BOOLEAN);
    on.v.i32 = 1;
    LiShaderSetArg(area, "shadows", &on);
    const auto samples = [&](int32_t n) {
        KitArgValue count = Value(KIT_INT32);
        count.v.i32 = n;
        LiShaderSetArg(area, "shadow quality", &count);
    };
    LiShaderReference lights = LiShaderReferenceCreate(area);
    LiLightListSet(lights);
    const LiShader style = LiInterfaceCreate("photorealistic");
    const bench::Totals totals = bench::Interleaved(
        state,
        [&] {
            samples(32);
            return bench::TimeOf([&] { LiRenderStyleExecute(style); });
        },
        [&] {
            samples(16);
            return bench::TimeOf([&] { LiRenderStyleExecute(style); });
        });
    bench::ReportRatio(state, totals.ours, totals.reference);
    LiLightListSet(nullptr);
    LiShaderReferenceDestroy(lights, 1);
    LiShaderDestroy(area);
    LiShaderDestroy(style);
    LiPrimitiveDestroy(emitter);
}

}  // namespace

BENCHMARK(PhotorealAgainstBareTracer)->Unit(benchmark::kMillisecond);
BENCHMARK(AreaLightSamples)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
