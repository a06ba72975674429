// Enumerating and reading every argument of the five shaders of 1,000
// materials through the shader wrapper, with the shipped "RenderFix.ini"
// hiding what it hides, against reading the same arguments straight from the
// kit (LiShaderGetArg in a plain loop over each shader's argument names, no
// filtering), in one loop on the same shaders.
// Targets: ratio within 2, ours_ms under 50.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/photorender/kelshader.h"
#include "modeling/photorender/renderfix.h"
#include "platform/render/kit_shaders.h"

#ifndef TORVEX_SOURCE_ROOT
#error "TORVEX_SOURCE_ROOT must name the source tree"
#endif

namespace {

struct Materials {
    std::vector<LiMaterial> kit;
    std::vector<kelShader> shaders;  // five per material

    explicit Materials(int count) {
        const struct {
            ShaderClassId id;
            const char* prototype;
        } slots[] = {
            {1, "wrapped image"}, {2, "mirror"}, {3, "wrapped square"}, {4, "rough"}, {5, "cylindrical"}};
        shaders.reserve(static_cast<std::size_t>(count) * 5);
        for (int m = 0; m < count; ++m) {
            LiMaterial material = LiMaterialCreate();
            for (const auto& slot : slots) {
                shaders.emplace_back(slot.id, slot.prototype);
                shaders.back().SetArgDouble(slot.id == 2 ? "mirror factor" : "scale", 0.001 * m);
                LiMaterialSetShader(material, shaders.back().GetShPtr());
            }
            kit.push_back(material);
        }
    }
    ~Materials() {
        for (LiMaterial material : kit) {
            LiMaterialDestroy(material);
        }
    }
};

// Every argument the settings let through, each read once through its path.
double Ours(std::vector<kelShader>& shaders, long long& reads, double& sum) {
    return bench::TimeOf([&] {
        char name[64];
        for (kelShader& shader : shaders) {
            for (bool more = shader.FirstArg(name, sizeof(name)); more;
                 more = shader.NextArg(name, sizeof(name))) {
                double value = 0.0;
                if (shader.GetArgDouble(name, &value)) {
                    sum += value;
                }
                ++reads;
            }
        }
    });
}

// Every argument of each shader straight from the kit.
double Reference(const std::vector<kelShader>& shaders, long long& reads, double& sum) {
    return bench::TimeOf([&] {
        for (const kelShader& shader : shaders) {
            uint32_t count = 0;
            const char* const* names = nullptr;
            if (LiShaderEnquire(shader.GetShPtr(), nullptr, nullptr, &count, &names) != LI_OK) {
                continue;
            }
            for (uint32_t i = 0; i < count; ++i) {
                KitArgValue value;
                value.Clear();
                if (LiShaderGetArg(shader.GetShPtr(), names[i], &value) == LI_OK &&
                    value.type == KIT_SFLOAT) {
                    sum += value.v.f;
                }
                ++reads;
            }
        }
    });
}

void BM_ShaderArguments(benchmark::State& state) {
    renderfix_Use(RenderFixSettings::Load(std::string(TORVEX_SOURCE_ROOT) + "/data/Environ/RenderFix.ini"));
    Materials materials(static_cast<int>(state.range(0)));
    long long oursReads = 0;
    long long referenceReads = 0;
    double oursSum = 0.0;
    double referenceSum = 0.0;
    Ours(materials.shaders, oursReads, oursSum);
    Reference(materials.shaders, referenceReads, referenceSum);
    if (!bench::Agree(
            state, oursReads == referenceReads && oursSum > 0.0,
            std::to_string(oursReads) + " arguments read against " + std::to_string(referenceReads))) {
        return;
    }
    const bench::Totals totals = bench::Interleaved(
        state, [&] { return Ours(materials.shaders, oursReads, oursSum); },
        [&] { return Reference(materials.shaders, referenceReads, referenceSum); });
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, totals.ours / runs, totals.reference / runs);
    state.counters["arguments"] = static_cast<double>(oursReads) / (runs + 1.0);
    benchmark::DoNotOptimize(oursSum + referenceSum);
    renderfix_Use(nullptr);
}

}  // namespace

BENCHMARK(BM_ShaderArguments)->Arg(1'000)->ArgName("materials")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
