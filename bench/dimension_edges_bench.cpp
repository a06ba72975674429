// Finding a dimension's solid edges again after the body changed.
//
// What it shows:
//   ReMatchAfterCut   a plate of 400 pockets (about 4,800 edges); 2,000 edge
//                     descriptions taken as dimensions take them, the plate
//                     cut again and every id renumbered, then each description
//                     matched to its edge of the new body as a dimension's
//                     update matches it (GEI_FindMatchingEdge, then the edge
//                     turned round); "matched" must be 2,000 but for the
//                     edges the cut itself changes (2), "reversed" counts
//                     the edges the cut turned round, "edges" the body's edge
//                     count; the time per iteration (2,000 re-matches) must
//                     stay under 0.2 s
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "modeling/acis/curves/kernel_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/dimensions/dim_edgerefs.h"
#include "modeling/cad_entities/entity/edgeref.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_fakes.h"

namespace {

using torvex::test::FakeBodyEntity;
constexpr int kReferences = 2000;

tvk::BodyPtr Block(double x, double y, double z, double sx, double sy, double sz) {
    tvk::Frame f;
    f.origin = {x, y, z};
    return tvk::makeBlock(f, sx, sy, sz).body;
}

tvk::BodyPtr Renumbered(const tvk::BodyPtr& body, tvk::Id first) {
    std::vector<tvk::Id> faces, edges;
    for (int i = 0; i < body->faceCount(); ++i)
        faces.push_back(first + static_cast<tvk::Id>(i));
    for (int i = 0; i < body->edgeCount(); ++i)
        edges.push_back(first + 100000 + static_cast<tvk::Id>(i));
    return std::const_pointer_cast<tvk::Body>(body->withIds(faces, edges));
}

struct Plate {
    FakeBodyEntity solid{ENT_SOLID};
    std::vector<EdgeRef> references;
    int edges = 0;
    bool ok = false;
};

Plate& ThePlate() {
    static Plate plate;
    if (!plate.references.empty() || plate.ok)
        return plate;
    const tvk::BodyPtr blank = Block(0, 0, 0, 210, 210, 10);
    std::vector<tvk::BodyPtr> pockets;
    std::vector<const tvk::Body*> tools;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            pockets.push_back(Block(-95 + 10 * i, -95 + 10 * j, 5, 4, 4, 4));
            tools.push_back(pockets.back().get());
        }
    const tvk::OpResult made = tvk::booleanOp(tvk::BooleanKind::subtract, *blank, tools);
    if (!made.ok())
        return plate;
    const tvk::BodyPtr numbered = Renumbered(made.body, 1);
    GEI_SetBody(&plate.solid, KernelObject::OfBody(numbered));
    for (int k = 0; k < kReferences; ++k) {
        EdgeEnds e;
        const tvk::Id id = numbered->edgeId(k * numbered->edgeCount() / kReferences);
        if (GEI_GetEdgeEnds(&plate.solid, static_cast<int32_t>(id), &e) <= 0)
            continue;
        EdgeRef r;
        r.StartPoint = e.start;
        r.EndPoint = e.end;
        r.StartTangent = e.startTangent;
        r.EndTangent = e.endTangent;
        r.CurveType = e.kind;
        r.Length = e.length;
        plate.references.push_back(r);
    }
    // Cut again through a corner away from the pockets, every id new.
    const tvk::OpResult cut = tvk::subtract(*numbered, *Block(105, 105, 0, 4, 4, 20));
    if (!cut.ok())
        return plate;
    const tvk::BodyPtr after = Renumbered(cut.body, 5000000);
    GEI_SetBody(&plate.solid, KernelObject::OfBody(after));
    plate.edges = after->edgeCount();
    plate.ok = true;
    return plate;
}

void ReMatchAfterCut(benchmark::State& state) {
    Plate& plate = ThePlate();
    if (!plate.ok) {
        state.SkipWithError("the plate could not be made");
        return;
    }
    long matched = 0;
    for (auto _ : state) {
        matched = 0;
        for (const EdgeRef& r : plate.references) {
            bool turned = false;
            matched += dim_MatchEdge(&plate.solid, r, &turned) > 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(matched);
    }
    long reversed = 0;
    for (const EdgeRef& r : plate.references) {
        bool turned = false;
        dim_MatchEdge(&plate.solid, r, &turned);
        reversed += turned ? 1 : 0;
    }
    state.counters["reversed"] = static_cast<double>(reversed);
    state.counters["references"] = static_cast<double>(plate.references.size());
    state.counters["matched"] = static_cast<double>(matched);
    state.counters["edges"] = plate.edges;
}
BENCHMARK(ReMatchAfterCut)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
