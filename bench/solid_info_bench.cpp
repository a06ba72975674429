// The interference check of the Information menu among many solids, against
// OpenCASCADE's plain Boolean common of every pair.
//
//   InterferenceVsCommonOfEveryPair/50  50 blocks in pairs along a row, the
//                        second of each pair moved by (0.9, 0.7, 0.6) so that
//                        the two overlap in a corner, the pairs apart: solinfo_FindInterferences
//                        (the boxes of the bodies compared first, only pairs
//                        whose boxes meet intersected, each interference made
//                        as an intersection solid with its volume and
//                        centroid) against BRepAlgoAPI_Common of every pair
//                        (1,225 of them) with each result's volume. Target:
//                        "ratio" (ours over the reference) 0.05 or less.
//   InterferenceAlone/200  the same row of 200 blocks, ours only (19,900
//                        pairs). Target: ours_ms under 2,000.
// Ours and the reference run in turn, which goes first alternating. Before
// timing, both must report the same pairs, else the benchmark is skipped with
// the difference named.
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/tools/info/solinfo_interference.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/core.h"

namespace {

using Pairs = std::vector<std::pair<int, int>>;

struct Session {
    AppSettingsScope app;
    Session() { tvk::startSession(); }
};

void EnsureSession() {
    static Session session;
    benchmark::DoNotOptimize(&session);
}

// Blocks 2 x 2 x 2 on their base centres: solid 2k at x = 10 k, solid 2k + 1
// moved by (0.9, 0.7, 0.6), so each pair shares a corner block and no face of
// one lies in a plane of the other.
std::vector<std::unique_ptr<BlockClass>> Row(int count) {
    std::vector<std::unique_ptr<BlockClass>> solids;
    for (int i = 0; i < count; ++i)
        solids.push_back(std::make_unique<BlockClass>(
            Pt3D(10.0 * (i / 2) + 0.9 * (i % 2), 0.7 * (i % 2), 0.6 * (i % 2)), 2, 2, 2));
    return solids;
}

std::vector<EntData*> Entities(const std::vector<std::unique_ptr<BlockClass>>& solids) {
    std::vector<EntData*> out;
    for (const auto& s : solids)
        out.push_back(s.get());
    return out;
}

Pairs Ours(const std::vector<EntData*>& solids) {
    Pairs pairs;
    for (const SolInfoInterference& found : solinfo_FindInterferences(solids))
        if (!found.failed)
            pairs.emplace_back(found.first, found.second);
    return pairs;
}

Pairs Reference(const std::vector<TopoDS_Shape>& shapes) {
    Pairs pairs;
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j) {
            BRepAlgoAPI_Common common(shapes[i], shapes[j]);
            if (!common.IsDone())
                continue;
            GProp_GProps props;
            BRepGProp::VolumeProperties(common.Shape(), props);
            if (props.Mass() > 1e-9)
                pairs.emplace_back(static_cast<int>(i), static_cast<int>(j));
        }
    return pairs;
}

void InterferenceVsCommonOfEveryPair(benchmark::State& state) {
    EnsureSession();
    const auto solids = Row(static_cast<int>(state.range(0)));
    const std::vector<EntData*> entities = Entities(solids);
    std::vector<TopoDS_Shape> shapes;
    for (const auto& s : solids)
        shapes.push_back(s->Body()->topology().shape);
    const Pairs ours = Ours(entities), reference = Reference(shapes);
    if (!bench::Agree(state, ours == reference && ours.size() == entities.size() / 2,
                      std::to_string(ours.size()) + " pairs against " + std::to_string(reference.size())))
        return;
    const bench::Totals totals = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(Ours(entities)); }); },
        [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(Reference(shapes)); }); });
    bench::ReportRatio(state, totals.ours / state.iterations(), totals.reference / state.iterations());
}
BENCHMARK(InterferenceVsCommonOfEveryPair)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(2);

void InterferenceAlone(benchmark::State& state) {
    EnsureSession();
    const auto solids = Row(static_cast<int>(state.range(0)));
    const std::vector<EntData*> entities = Entities(solids);
    if (!bench::Agree(state, Ours(entities).size() == entities.size() / 2, "not one interference per pair"))
        return;
    double seconds = 0.0;
    for (auto _ : state)
        seconds += bench::TimeOf([&] { benchmark::DoNotOptimize(Ours(entities)); });
    state.counters["ours_ms"] = 1000.0 * seconds / state.iterations();
}
BENCHMARK(InterferenceAlone)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
