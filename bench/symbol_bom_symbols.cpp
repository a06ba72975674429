// Symbols: drawing and measuring many instances of one definition against
// the same geometry drawn as plain entities, and the Symbol Manager's rows,
// in one run (Qt's offscreen platform or Xvfb, a 1000 x 800 image port seen
// through one view).
//
// What it shows:
//   InstancesVsPlainDraw    a redraw of 1,000 instances of a definition of
//                           200 lines against the 200,000 lines placed where
//                           the instances show them, drawn one by one, on
//                           the same port and view ("ratio" = instances /
//                           plain, target: at most 1.5)
//   InstancesVsPlainExtents the extents of the 1,000 instances (each carries
//                           its definition's box into place) against the
//                           extents of the 200,000 lines (target: at most 1.5)
//   ManagerRows             the rows of 200 definitions in a model of
//                           200,000 members from one walk of the model list
//                           against a lookup by index per row, which walks
//                           the list for every row ("ratio" = one walk / per
//                           row, well under 1)
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/image_port.h"
#include "bench/ours_vs_reference.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/symbols/symbol.h"

namespace {

constexpr int kMembers = 200;
constexpr int kInstances = 1000;

struct Scene {
    Scene() {
        ModelList = &model;
        // The definition: a fan of 200 short lines in a 20 x 20 square.
        SymbolClass* definition = nullptr;
        symbol_NewDefinition(&definition, Pt3D(0, 0, 0), "fan");
        std::vector<std::pair<Pt3D, Pt3D>> segments;
        for (int i = 0; i < kMembers; ++i) {
            const Pt3D a(0.1 * (i % 20), 0.1 * (i / 20), 0);
            const Pt3D b(20 - a.y, 20 - a.x, 0);
            segments.emplace_back(a, b);
            auto* line = new LineClass(&a, &b);
            model.Append(line);
            line->Update();
            link_Add(line, definition, LINK_SYMBOL, 0, LINK_STATE_ATTACHED);
        }
        // 1,000 instances in a grid of 40 x 25, and the same lines placed plainly.
        for (int k = 0; k < kInstances; ++k) {
            const Pt3D at(25.0 * (k % 40), 32.0 * (k / 40), 0);
            SymbolClass* s = symbol_NewInstance(definition, 1, &at, 0, Pt3D(1, 1, 1), Pt3D(0, 0, 0));
            model.Append(s);
            s->Update();
            instances.push_back(s);
            for (const auto& [a, b] : segments) {
                const Pt3D pa = a + at, pb = b + at;
                plain.push_back(std::make_unique<LineClass>(&pa, &pb));
                plain.back()->Update();
            }
        }
        // 199 more definitions, each with 1,000 members, for the manager's rows.
        for (int d = 1; d < 200; ++d) {
            SymbolClass* other = nullptr;
            symbol_NewDefinition(&other, Pt3D(0, 0, 0), ("definition " + std::to_string(d)).c_str());
            for (int i = 0; i < 1000; ++i) {
                const Pt3D a(i, d, 0), b(i + 1, d, 0);
                auto* line = new LineClass(&a, &b);
                model.Append(line);
                link_Add(line, other, LINK_SYMBOL, 0, LINK_STATE_ATTACHED);
            }
        }
    }
    bench::ImagePortView shown{"symbol_bom_symbols_bench"};
    EntListClass model;
    std::vector<SymbolClass*> instances;
    std::vector<std::unique_ptr<LineClass>> plain;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_InstancesVsPlainDraw(benchmark::State& state) {
    Scene& s = TheScene();
    const bench::Totals totals = bench::Interleaved(
        state,
        [&] {
            return bench::TimeOf([&] {
                for (SymbolClass* i : s.instances)
                    i->Draw(1);
            });
        },
        [&] {
            return bench::TimeOf([&] {
                for (const auto& l : s.plain)
                    l->Draw(1);
            });
        });
    const double n = static_cast<double>(state.iterations());
    bench::ReportRatio(state, totals.ours / n, totals.reference / n);
}
BENCHMARK(BM_InstancesVsPlainDraw)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_InstancesVsPlainExtents(benchmark::State& state) {
    Scene& s = TheScene();
    const bench::Totals totals = bench::Interleaved(
        state,
        [&] {
            return bench::TimeOf([&] {
                for (SymbolClass* i : s.instances)
                    i->ComputeExtents(17);
            });
        },
        [&] {
            return bench::TimeOf([&] {
                for (const auto& l : s.plain)
                    l->ComputeExtents(17);
            });
        });
    const double n = static_cast<double>(state.iterations());
    bench::ReportRatio(state, totals.ours / n, totals.reference / n);
}
BENCHMARK(BM_InstancesVsPlainExtents)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ManagerRows(benchmark::State& state) {
    TheScene();
    const bench::Totals totals = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(symbol_DefinitionRows()); }); },
        [&] {
            return bench::TimeOf([&] {
                std::string name, count;
                const int32_t n = symbol_CountDefinitions();
                for (int32_t i = 0; i < n; ++i)
                    benchmark::DoNotOptimize(symbol_GetDefinitionInfo(i, &name, &count));
            });
        });
    const double n = static_cast<double>(state.iterations());
    bench::ReportRatio(state, totals.ours / n, totals.reference / n);
}
BENCHMARK(BM_ManagerRows)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
