// The render world's facet meshes: a surface of 100,352 facets added through
// AddTriFacetMesh with normals indexed apart (one a position, as a smooth
// surface gives them) and with normals indexed like positions, each followed
// by one simple-shaded render at 640 x 480, against the same facets given to
// the kit as one mesh and rendered the same way, in the same run. Target: each path at most 1.2x the
// reference (the counters "ratio_apart" and "ratio_indexed"), scene building included.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/photorender/world/render_world.h"
#include "platform/render/kit_ops.h"
#include "platform/render/ren_image.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kGrid = 224;  // 224 x 224 quads, two facets each

struct Surface {
    std::vector<float> positions, normals;
    std::vector<RenderFacet> facets;
    std::vector<int32_t> indices;
};

const Surface& TheSurface() {
    static const Surface surface = [] {
        Surface s;
        for (int j = 0; j <= kGrid; ++j)
            for (int i = 0; i <= kGrid; ++i) {
                const float x = -1.0f + 2.0f * static_cast<float>(i) / kGrid;
                const float y = -1.0f + 2.0f * static_cast<float>(j) / kGrid;
                s.positions.insert(s.positions.end(), {x, y, 0.1f * std::sin(6.0f * x) * std::cos(6.0f * y)});
                s.normals.insert(s.normals.end(), {0.0f, 0.0f, 1.0f});
            }
        for (int j = 0; j < kGrid; ++j)
            for (int i = 0; i < kGrid; ++i) {
                const int32_t a = j * (kGrid + 1) + i, b = a + 1, c = a + kGrid + 1, d = c + 1;
                for (const auto& t : {std::array<int32_t, 3>{a, b, d}, std::array<int32_t, 3>{a, d, c}}) {
                    RenderFacet f;
                    for (int k = 0; k < 3; ++k)
                        f.corner[k] = f.normal[k] = t[k];
                    s.facets.push_back(f);
                    s.indices.insert(s.indices.end(), t.begin(), t.end());
                }
            }
        return s;
    }();
    return surface;
}

const float kEye[3] = {0.3f, -0.4f, 3.0f}, kTarget[3] = {0, 0, 0}, kUp[3] = {0, 1, 0};

// Renders the primitives into the image; the pixels that are not background.
int RenderList(const std::vector<LiHandle>& primitives, LiHandle image, LiShader style) {
    const LiHandle list = LiPrimitiveListCreate(static_cast<uint32_t>(primitives.size()), primitives.data());
    LiPrimitiveListSet(list);
    LiRenderStyleExecute(style);
    LiPrimitiveListSet(0);
    LiPrimitiveReferenceDestroy(list, 0);
    const std::vector<uint8_t>& px = LiImagePixels(image)->Pixels();
    int covered = 0;
    for (size_t k = 0; k < px.size(); k += 4)
        covered += px[k] != 0 || px[k + 1] != 0 || px[k + 2] != 0 ? 1 : 0;
    return covered;
}

void FacetMeshesAgainstOneKitMesh(benchmark::State& state) {
    RenderWorld world;
    const Surface& s = TheSurface();
    const int32_t facets = static_cast<int32_t>(s.facets.size());
    const int32_t vertices = static_cast<int32_t>(s.positions.size() / 3);
    LiViewSetPinhole(0, kEye, kTarget, kUp, LI_PROJECTION_PERSPECTIVE, 45.0f);
    LiViewSetResolution(0, kWidth, kHeight, 1.0f);
    const LiHandle image = LiImageCreate(kWidth, kHeight);
    LiImageAllocateData(image);
    const LiHandle driver = LiDriverFindFromName("lidrvimg");
    KitArgValue target;
    target.Clear();
    target.type = KIT_UINT32;
    target.v.u32 = image;
    LiDriverSetControl(driver, LI_CONTROL_IMAGE, &target);
    LiDriverSet(driver);
    const LiShader style = LiInterfaceCreate("simple shaded");

    int covered[3] = {};
    // Normals apart: as many normals as positions would make the path indexed
    // alike, so the world is given one spare normal more.
    std::vector<float> spare = s.normals;
    spare.insert(spare.end(), {0.0f, 0.0f, 1.0f});
    const auto apart = [&](int* hits) {
        world.ResetWorldPrimitives();
        world.AddTriFacetMesh(s.facets.data(), facets, s.positions.data(), vertices, spare.data(),
                              vertices + 1, nullptr, {});
        *hits = RenderList(world.Primitives(), image, style);
    };
    const auto indexed = [&](int* hits) {
        world.ResetWorldPrimitives();
        world.AddTriFacetMesh(s.facets.data(), facets, s.positions.data(), vertices, s.normals.data(),
                              vertices, nullptr, {});
        *hits = RenderList(world.Primitives(), image, style);
    };
    const auto reference = [&](int* hits) {
        const std::vector<int32_t> sizes(static_cast<size_t>(facets), 3);
        const int32_t kinds[] = {LI_DATA_POSITION, LI_DATA_NORMAL};
        KitArgValue values[2];
        for (KitArgValue& v : values) {
            v.Clear();
            v.type = KIT_pSFLOAT;
        }
        values[0].v.ptr = const_cast<float*>(s.positions.data());
        values[1].v.ptr = const_cast<float*>(s.normals.data());
        const LiHandle mesh =
            LiPrimitiveCreateMesh(facets, vertices, sizes.data(), s.indices.data(), 2, kinds, values);
        *hits = RenderList({mesh}, image, style);
        LiPrimitiveDestroy(mesh);
    };
    apart(&covered[0]);
    indexed(&covered[1]);
    reference(&covered[2]);
    if (bench::Agree(state, covered[0] == covered[2] && covered[1] == covered[2] && covered[2] > 0,
                     "pixels covered " + std::to_string(covered[0]) + ", " + std::to_string(covered[1]) +
                         " and " + std::to_string(covered[2]))) {
        int hits = 0;
        const std::function<double()> sides[3] = {
            [&] { return bench::TimeOf([&] { apart(&hits); }); },
            [&] { return bench::TimeOf([&] { indexed(&hits); }); },
            [&] { return bench::TimeOf([&] { reference(&hits); }); },
        };
        const std::array<double, 3> seconds = bench::InTurn(state, sides);
        state.counters["apart_ms"] = 1000.0 * seconds[0];
        state.counters["indexed_ms"] = 1000.0 * seconds[1];
        state.counters["ref_ms"] = 1000.0 * seconds[2];
        state.counters["ratio_apart"] = seconds[0] / seconds[2];
        state.counters["ratio_indexed"] = seconds[1] / seconds[2];
    }
    world.ResetWorldPrimitives();
    LiShaderDestroy(style);
    LiImageDestroy(image);
}

}  // namespace

BENCHMARK(FacetMeshesAgainstOneKitMesh)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
