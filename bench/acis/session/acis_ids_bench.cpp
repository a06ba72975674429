// GEI_ReplaceBody on patterned plates after a Boolean: a 100 x 100 x 10 plate cut by an
// n x n grid of square through-holes in one subtraction, whose faces plus edges number
// about 10,000 (n = 25) and 50,000 (n = 56).
//
// The entity holds the plate as numbered by its previous build; the new body is the
// Boolean's result with the id table a rebuild gives it: a third of its faces and
// edges carried through the operation with their ids, a third without ids (filled
// from the old body by position), a third repeating carried ids (as split faces do),
// which the repair turns into derived ids.
//
// What it shows:
//   ReplaceBody   GEI_ReplaceBody on that entity: transfer, repair, and the new body
//   CopyIdArrays  copying the same face and edge id arrays into new vectors: the floor
//                 that any id transfer has to touch
// Both report the faces plus edges as the complexity argument, so Google Benchmark fits
// the growth (the target: linear, under 20 ms at 50,000). Manual timing leaves out
// putting the old body back into the entity between runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/bodies/body_ids.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"

namespace {

class PlateSolid : public EntData, public KernelBodyHolder {
  public:
    PlateSolid() { SetType(ENT_SOLID); }
    KernelObject& KernelField() override { return object; }
    KernelObject object;
};

struct PlateCase {
    tvk::BodyPtr old;    // the previous build, every face and edge numbered
    tvk::BodyPtr fresh;  // the new build with a rebuild's id table
    int count = 0;       // faces plus edges
};

// The id table of a rebuild: entry i carries the old id (i % 3 == 0), none (1), or
// repeats the id carried two entries before (2).
std::vector<tvk::Id> RebuildIds(const std::vector<tvk::Id>& old) {
    std::vector<tvk::Id> ids(old.size(), tvk::kNoId);
    for (size_t i = 0; i < old.size(); ++i) {
        if (i % 3 == 0)
            ids[i] = old[i];
        else if (i % 3 == 2)
            ids[i] = old[i - 2];
    }
    return ids;
}

const PlateCase& Plate(int n) {
    static std::map<int, PlateCase> cache;
    auto it = cache.find(n);
    if (it != cache.end())
        return it->second;
    const tvk::BodyPtr plate = tvk::makeBlock(tvk::Frame{{50.0, 50.0, 5.0}}, 100.0, 100.0, 10.0).body;
    std::vector<tvk::BodyPtr> holes;
    std::vector<const tvk::Body*> tools;
    const double pitch = 100.0 / n;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            holes.push_back(tvk::makeBlock(tvk::Frame{{pitch * (i + 0.5), pitch * (j + 0.5), 5.0}}, pitch / 2,
                                           pitch / 2, 12.0)
                                .body);
            tools.push_back(holes.back().get());
        }
    }
    tvk::BooleanOptions options;
    options.mergeFaces = false;
    const tvk::BodyPtr drilled = tvk::booleanOp(tvk::BooleanKind::subtract, *plate, tools, options).body;
    PlateCase c;
    tvk::IdCounter counter;
    c.old = tvk::assignIds(*drilled, true, counter);
    c.fresh = drilled->withIds(RebuildIds(c.old->faceIds()), RebuildIds(c.old->edgeIds()));
    c.count = drilled->faceCount() + drilled->edgeCount();
    return cache.emplace(n, std::move(c)).first->second;
}

void ReplaceBody(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const PlateCase& c = Plate(static_cast<int>(state.range(0)));
    PlateSolid solid;
    for (auto _ : state) {
        solid.object = KernelObject::OfBody(c.old);
        GEI_ResetIdCounter();
        const auto start = Clock::now();
        GEI_ReplaceBody(&solid, KernelObject::OfBody(c.fresh), false);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        benchmark::DoNotOptimize(solid.object.body);
    }
    state.SetComplexityN(c.count);
    state.counters["faces+edges"] = c.count;
}

void CopyIdArrays(benchmark::State& state) {
    const PlateCase& c = Plate(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<tvk::Id> faces = c.old->faceIds();
        std::vector<tvk::Id> edges = c.old->edgeIds();
        benchmark::DoNotOptimize(faces.data());
        benchmark::DoNotOptimize(edges.data());
    }
    state.SetComplexityN(c.count);
    state.counters["faces+edges"] = c.count;
}

BENCHMARK(ReplaceBody)->Arg(25)->Arg(56)->UseManualTime()->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(CopyIdArrays)->Arg(25)->Arg(56)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
