// The rendering kit on a mesh of 100,000 triangles at 640 x 480: a simple
// shaded render and a preview, each against casting the same primary rays
// with bare Embree (rtcIntersect1 over a scene of the same triangles, built
// and committed in the timed part, with the same camera and the same number
// of threads), hits compared first. Target: simple shaded within 1.5x,
// scene commit included. A photorealistic render with a shadow-casting light
// reports its time against the same render with shadows off.
#include <embree3/rtcore.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "platform/render/kit_ops.h"
#include "platform/render/ren_image.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kGrid = 224;  // 224 x 224 quads, two triangles each: 100,352 triangles

// A wavy height field over [-1, 1]^2 facing the eye.
struct Mesh {
    std::vector<float> positions, normals;
    std::vector<int32_t> indices;
    int32_t triangles = 0;
};

const Mesh& TheMesh() {
    static const Mesh mesh = [] {
        Mesh m;
        for (int j = 0; j <= kGrid; ++j)
            for (int i = 0; i <= kGrid; ++i) {
                const float x = -1.0f + 2.0f * static_cast<float>(i) / kGrid;
                const float y = -1.0f + 2.0f * static_cast<float>(j) / kGrid;
                const float z = 0.1f * std::sin(6.0f * x) * std::cos(6.0f * y);
                m.positions.insert(m.positions.end(), {x, y, z});
                const float nx = -0.6f * std::cos(6.0f * x) * std::cos(6.0f * y);
                const float ny = 0.6f * std::sin(6.0f * x) * std::sin(6.0f * y);
                const float length = std::sqrt(nx * nx + ny * ny + 1.0f);
                m.normals.insert(m.normals.end(), {nx / length, ny / length, 1.0f / length});
            }
        for (int j = 0; j < kGrid; ++j)
            for (int i = 0; i < kGrid; ++i) {
                const int32_t a = j * (kGrid + 1) + i, b = a + 1, c = a + kGrid + 1, d = c + 1;
                m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
            }
        m.triangles = static_cast<int32_t>(m.indices.size() / 3);
        return m;
    }();
    return mesh;
}

const float kEye[3] = {0.3f, -0.4f, 3.0f}, kTarget[3] = {0, 0, 0}, kUp[3] = {0, 1, 0};
constexpr float kField = 45.0f;

int Workers() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
}

// The kit with the mesh as the current list and an image as the target.
struct KitScene {
    LiHandle mesh = 0, list = 0, image = 0;
    KitScene() {
        LiSystemInitialise();
        LiSystemStart();
        const Mesh& m = TheMesh();
        const std::vector<int32_t> sizes(static_cast<size_t>(m.triangles), 3);
        const int32_t kinds[] = {LI_DATA_POSITION, LI_DATA_NORMAL};
        KitArgValue values[2];
        for (KitArgValue& v : values) {
            v.Clear();
            v.type = KIT_pSFLOAT;
        }
        values[0].v.ptr = const_cast<float*>(m.positions.data());
        values[1].v.ptr = const_cast<float*>(m.normals.data());
        mesh = LiPrimitiveCreateMesh(m.triangles, static_cast<int32_t>(m.positions.size() / 3), sizes.data(),
                                     m.indices.data(), 2, kinds, values);
        list = LiPrimitiveListCreate(1, &mesh);
        LiPrimitiveListSet(list);
        LiViewSetPinhole(0, kEye, kTarget, kUp, LI_PROJECTION_PERSPECTIVE, kField);
        LiViewSetResolution(0, kWidth, kHeight, 1.0f);
        image = LiImageCreate(kWidth, kHeight);
        LiImageAllocateData(image);
        const LiHandle driver = LiDriverFindFromName("lidrvimg");
        KitArgValue target;
        target.Clear();
        target.type = KIT_UINT32;
        target.v.u32 = image;
        LiDriverSetControl(driver, LI_CONTROL_IMAGE, &target);
        LiDriverSet(driver);
        // A blue background: no shade of the white mesh is blue.
        LiShader blue = LiShaderCreate(0x50007, "plain");
        KitArgValue colour;
        colour.Clear();
        colour.type = KIT_COLOR;
        colour.v.f3[2] = 1.0f;
        LiShaderSetArg(blue, "colour", &colour);
        LiBackgroundSet(blue);
        LiShaderDestroy(blue);
    }
    ~KitScene() { LiSystemTerminate(); }
    int Covered() const {
        const std::vector<uint8_t>& px = LiImagePixels(image)->Pixels();
        int n = 0;
        for (size_t k = 0; k < px.size(); k += 4)
            n += px[k] != 0 || px[k + 1] != 0 || px[k + 2] != 255 ? 1 : 0;
        return n;
    }
};

// Bare Embree: the same triangles, the same camera, the same threads; the
// number of pixels hit.
int BareEmbree(RTCDevice device) {
    const Mesh& m = TheMesh();
    RTCScene scene = rtcNewScene(device);
    RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    float* v = static_cast<float*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                           3 * sizeof(float), m.positions.size() / 3));
    std::copy(m.positions.begin(), m.positions.end(), v);
    unsigned* ix = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
        g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), m.indices.size() / 3));
    std::copy(m.indices.begin(), m.indices.end(), ix);
    rtcCommitGeometry(g);
    rtcAttachGeometry(scene, g);
    rtcReleaseGeometry(g);
    rtcCommitScene(scene);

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
    rtcReleaseScene(scene);
    return hits;
}

void KitAgainstBareEmbree(benchmark::State& state, bool preview) {
    KitScene kit;
    const LiShader style = LiInterfaceCreate("simple shaded");
    const auto ours = [&] { return preview ? LiExecute(LI_EXECUTE_PREVIEW) : LiRenderStyleExecute(style); };
    RTCDevice device = rtcNewDevice(nullptr);
    if (ours() != LI_OK) {
        state.SkipWithError("the kit did not render");
        rtcReleaseDevice(device);
        LiShaderDestroy(style);
        return;
    }
    const int covered = kit.Covered(), hit = BareEmbree(device);
    // Rays through a silhouette's very edge may fall either way with a
    // camera worked out in a different order: a hundredth of a percent.
    if (!bench::Agree(state, std::abs(covered - hit) <= kWidth * kHeight / 10000,
                      "pixels covered " + std::to_string(covered) + ", rays hit " + std::to_string(hit)))
        return;
    const bench::Totals totals = bench::Interleaved(
        state, [&] { return bench::TimeOf(ours); },
        [&] { return bench::TimeOf([&] { BareEmbree(device); }); });
    bench::ReportRatio(state, totals.ours, totals.reference);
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
