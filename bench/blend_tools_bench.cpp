// The blend tools' loop orientation on the top face of an n-sided prism (n edges in one loop):
//   OrientLoop/n        soltool_OrientEdgeLoops of the face's n edges (edge ends read, the
//                       nearest-end order through the grid of end points, the orientation);
//                       target: under 20 ms at 2,000 edges, close to linear (Complexity)
//   OrderVsFullSearch/n the nearest-end order alone against the full search of every open
//                       edge at every step (the quadratic reference) on the same records,
//                       in turn in one loop; both must give the same order
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/cad_entities/blendtools/edge_loops.h"
#include "platform/kernel/body.h"
#include "platform/kernel/fingerprint.h"
#include "platform/kernel/ids.h"
#include "platform/kernel/primitives.h"

namespace {

struct Prism {
    tvk::BodyPtr body;
    EdgeIdSet top;
};

Prism MakePrism(int sides) {
    Prism p;
    tvk::OpResult r = tvk::makePrism(tvk::Frame{}, 2, 50, 50, sides);
    if (!r.ok())
        return p;
    std::vector<tvk::Id> faces(static_cast<size_t>(r.body->faceCount()), tvk::kNoId);
    std::vector<tvk::Id> edges(static_cast<size_t>(r.body->edgeCount()), tvk::kNoId);
    tvk::assignIds(faces, true, tvk::globalIdCounter());
    tvk::assignIds(edges, true, tvk::globalIdCounter());
    p.body = r.body->withIds(faces, edges);
    for (int f = 0; f < p.body->faceCount(); ++f)
        if (static_cast<int>(p.body->faceEdges(f).size()) == sides) {
            for (int e : p.body->faceEdges(f))
                p.top.insert(p.body->edgeId(e));
            break;
        }
    return p;
}

// The full search: at every step every open edge is measured against the last one.
std::vector<int32_t> FullSearchOrder(const std::vector<int32_t>& raw, const EdgeEndMap& records) {
    std::vector<int32_t> ordered{raw[0]};
    std::vector<char> visited(raw.size(), 0);
    visited[0] = 1;
    size_t last = 0;
    for (size_t step = 1; step < raw.size(); ++step) {
        double best = 1e12;
        size_t chosen = raw.size();
        for (size_t i = 1; i < raw.size(); ++i) {
            if (visited[i] != 0)
                continue;
            const double gap = soltool_EdgeEndGap(records.at(raw[last]), records.at(raw[i]));
            if (gap < best) {
                best = gap;
                chosen = i;
            }
        }
        if (chosen == raw.size())
            break;
        visited[chosen] = 1;
        ordered.push_back(raw[chosen]);
        last = chosen;
    }
    return ordered;
}

void OrientLoop(benchmark::State& state) {
    const Prism p = MakePrism(static_cast<int>(state.range(0)));
    if (!p.body || p.top.size() != static_cast<size_t>(state.range(0))) {
        state.SkipWithError("no prism");
        return;
    }
    for (auto _ : state) {
        EdgeReversedMap flags;
        benchmark::DoNotOptimize(soltool_OrientEdgeLoops(*p.body, p.top, &flags));
    }
    state.SetComplexityN(state.range(0));
}

void OrderVsFullSearch(benchmark::State& state) {
    const Prism p = MakePrism(static_cast<int>(state.range(0)));
    if (!p.body) {
        state.SkipWithError("no prism");
        return;
    }
    // The records in the kernel's order, as the orientation reads them.
    EdgeEndMap records;
    std::vector<int32_t> raw;
    for (int32_t id : p.top) {
        tvk::EdgeEnds ends;
        tvk::edgeEnds(*p.body, p.body->findEdge(id), ends);
        EdgeEndInfo info;
        info.start = Pt3D(ends.start.x, ends.start.y, ends.start.z);
        info.end = Pt3D(ends.end.x, ends.end.y, ends.end.z);
        records[id] = info;
        raw.push_back(id);
    }
    if (!bench::Agree(state, soltool_OrderLoop(raw, records) == FullSearchOrder(raw, records),
                      "the loop orders differ"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(soltool_OrderLoop(raw, records)); }); },
        [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(FullSearchOrder(raw, records)); }); });
    const double n = static_cast<double>(state.iterations());
    bench::ReportRatio(state, t.ours / n, t.reference / n);
}

}  // namespace

BENCHMARK(OrientLoop)
    ->RangeMultiplier(2)
    ->Range(250, 4000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(OrderVsFullSearch)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(4);

BENCHMARK_MAIN();
