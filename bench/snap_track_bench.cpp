// Snap point caches: RebuildAllSnapCaches over a view list of 10,000 mixed
// lines and arcs with division points every 1 % of each curve's length
// (about 100 points per curve; target: under 50 ms for the whole list).
// Before timing, the run checks that every curve got its 99 division points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/snap/scdata.h"

namespace {

constexpr int kCurves = 10000;

void RebuildAllSnapCaches(benchmark::State& state) {
    AppSettingsScope app;
    std::vector<std::unique_ptr<EntData>> curves;
    EntListClass views;
    for (int i = 0; i < kCurves; ++i) {
        const double x = (i % 100) * 10.0, y = (i / 100) * 10.0;
        if (i % 2 == 0) {
            const Pt3D a(x, y, 0), b(x + 7, y + 3, 0);
            curves.push_back(std::make_unique<LineClass>(&a, &b));
        } else {
            CircleArcRecord arc;
            arc.center = Pt3D(x, y, 0);
            arc.radius = 2 + (i % 7) * 0.5;
            arc.startAngle = (i % 36) * 10.0;
            arc.endAngle = arc.startAngle + 120.0;
            curves.push_back(std::make_unique<CircleClass>(arc));
        }
        views.Append(curves.back().get());
    }
    SCData snap;
    snap.percentPoint = 0.01;
    SCData* savedState = gSCData;
    EntListClass* savedViews = ViewList;
    gSCData = &snap;
    ViewList = &views;

    SCData::RebuildAllSnapCaches();
    for (const auto& c : curves) {
        int32_t count = 0;
        if (SCData::SnapPointGroup(snap_CacheOf(*c), SNAP_DIVISION, nullptr, &count) == nullptr ||
            count != 99) {
            state.SkipWithError("a curve did not get its 99 division points");
            break;
        }
    }
    for (auto _ : state)
        SCData::RebuildAllSnapCaches();
    state.counters["curves"] = kCurves;

    ViewList = savedViews;
    gSCData = savedState;
    views.Clear(0);
}
BENCHMARK(RebuildAllSnapCaches)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
