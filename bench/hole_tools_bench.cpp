// What the hole tool costs where a user waits on it.
//
//   ControlClick/n     the n-th location added to a plain through hole on a 100 x 100 x 10
//                      plate by a Control-click (soltool_AddFeatureLocation: the command
//                      recorded, the anchor made, the hole rebuilt with all n locations and
//                      drawn), n = 10, 100, 400 on a grid. The reference is OpenCASCADE's
//                      one BRepAlgoAPI_Cut of the plate by all n hole cylinders at once
//                      (single-threaded). Target: ratio at most 1.3.
//   AnchorLookup       a point-entity hole of 1,000 locations in a model of 100,000
//                      entities (points and lines) finds the anchor of every location
//                      through the anchor index, made in one walk of the model, against
//                      the walk of the whole model list once per location. Target: ours
//                      under 50 ms.
// Before timing, each pair checks that both sides made the same thing (the volume of the
// drilled plate, the same anchors).
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <TopTools_ListOfShape.hxx>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/acis/features/holes.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/tools/holes/anchor_index.h"
#include "modeling/tools/holes/feature_locations.h"
#include "modeling/tools/holes/hole_state.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/solids/solid_input.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"

namespace {

constexpr double kPi = std::numbers::pi;

class BodyLinks : public LinkServices {
  public:
    bool HasKernelBody(const EntData& entity) override { return static_cast<bool>(GEI_GetBody(&entity)); }
};

struct Session {
    Session() : state(std::make_unique<AppSettingsScope>()), model(EntListOwnership::Borrowing) {
        link_SetServices(&links);
        ModelList = &model;
        undo_SetCurrent(&history);
    }
    std::unique_ptr<AppSettingsScope> state;
    BodyLinks links;
    EntListClass model;
    UndoList history;
};

Session& TheSession() {
    static Session session;
    return session;
}

double VolumeOf(const tvk::BodyPtr& body) {
    double v = 0;
    return body && tvk::volume(*body, v).ok() ? v : -1;
}

// ---- Control-clicks ------------------------------------------------------------------------

constexpr double kSide = 100.0, kThick = 10.0, kRadius = 1.0;

struct DrilledPlate {
    std::unique_ptr<BlockClass> block;
    HoleClass* hole = nullptr;
    std::vector<Pt3D> grid;  // n positions on the top face
    std::vector<tvk::BodyPtr> tools;
};

DrilledPlate& PlateOf(int n) {
    static std::vector<std::unique_ptr<DrilledPlate>> made(512);
    if (made[n])
        return *made[n];
    Session& s = TheSession();
    auto p = std::make_unique<DrilledPlate>();
    p->block = std::make_unique<BlockClass>(Pt3D(kSide / 2, kSide / 2, 0), kSide, kSide, kThick);
    p->hole = new HoleClass(solidsub::holePlain, GEI_DEPTH_THROUGH, GEI_DEPTH_BLIND);
    p->hole->SetDiameter(2 * kRadius, false);
    link_Add(p->block.get(), p->hole, LINK_SOLID_HOLE, 0, LINK_STATE_HISTORY);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const double pitch = kSide / side;
    for (int k = 0; k < n; ++k) {
        const double x = pitch * (k % side + 0.5), y = pitch * (k / side + 0.5);
        p->grid.emplace_back(x, y, kThick);
        p->tools.push_back(tvk::makeCylinderCone({x, y, kThick}, {x, y, kThick - GEI_THROUGH_DEPTH}, kRadius,
                                                 kRadius, kRadius, {1, 0, 0})
                               .body);
    }
    // The first n - 1 locations, each with its point.
    for (int k = 0; k + 1 < n; ++k) {
        auto* point = new PointClass(p->grid[static_cast<size_t>(k)]);
        s.model.Append(point);
        link_Add(point, p->hole, SOLTOOL_LINK_ANCHOR, 0, 2);
    }
    p->hole->AssignPts(p->grid.data(), n - 1);
    s.model.Append(p->hole);
    p->hole->Update();
    made[n] = std::move(p);
    return *made[n];
}

double OcctCut(const DrilledPlate& p, double* volume) {
    TopTools_ListOfShape args, tools;
    args.Append(tvk::shapeOf(*p.block->Body()));
    for (const tvk::BodyPtr& t : p.tools)
        tools.Append(tvk::shapeOf(*t));
    const bench::Clock::time_point start = bench::Clock::now();
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(args);
    cut.SetTools(tools);
    cut.SetRunParallel(false);
    cut.Build();
    const double seconds = bench::Seconds(start);
    if (volume != nullptr)
        *volume = cut.IsDone() ? VolumeOf(tvk::makeBody(cut.Shape())) : -1;
    return seconds;
}

// One Control-click at the n-th grid position, timed; then the command undone and
// discarded (not timed), so every iteration adds the same location to the same hole.
double OurClick(DrilledPlate& p, int n, double* volume) {
    soltool_SetPlacedFeature(p.hole, p.block.get(), -1);
    const double seconds = bench::TimeOf(
        [&] { benchmark::DoNotOptimize(soltool_AddFeatureLocation(p.grid[static_cast<size_t>(n - 1)])); });
    if (volume != nullptr)
        *volume = VolumeOf(p.hole->Body());
    TheSession().history.PerformUndo(UNDO_DISCARD);
    if (p.hole->NumDefPts() != n - 1 || p.hole->Flags().NeedsRegen() != 0)
        p.hole->Update();
    return seconds;
}

void ControlClick(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    DrilledPlate& p = PlateOf(n);
    gHoleLocType = HOLE_AT_CLICK;
    double ours = 0, reference = 0;
    OurClick(p, n, &ours);
    OcctCut(p, &reference);
    const double expected = kSide * kSide * kThick - n * kPi * kRadius * kRadius * kThick;
    if (!bench::Agree(state,
                      std::abs(ours - expected) < 1e-6 * expected &&
                          std::abs(reference - expected) < 1e-6 * expected && p.hole->NumDefPts() == n - 1,
                      "the drilled plate's volume"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return OurClick(p, n, nullptr); }, [&] { return OcctCut(p, nullptr); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
    state.counters["locations"] = n;
    state.counters["target_ratio"] = 1.3;
}

// ---- anchors in a large model --------------------------------------------------------------

constexpr int kEntities = 100000, kLocations = 1000;

struct BigModel {
    EntListClass list{EntListOwnership::Owning};
    std::vector<Pt3D> locations;
    BigModel() {
        // Points on a 0.37 grid and lines between, 1,000 of the points at the locations.
        for (int i = 0; i < kEntities; ++i) {
            const Pt3D at(0.37 * (i % 400), 0.37 * (i / 400), 1.0);
            if (i % 2 == 0) {
                list.Append(new PointClass(at));
                if (locations.size() < kLocations && i % 100 == 0)
                    locations.push_back(at);
            } else {
                const Pt3D b = at + Pt3D(0.1, 0.1, 0);
                list.Append(new LineClass(&at, &b));
            }
        }
    }
};

// The anchor by a walk of the model list, the last match winning.
EntData* Walk(const Pt3D& position) {
    EntData* found = nullptr;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        Pt3D at;
        if (entity == nullptr || !entity->IsVisible() || !soltool_AnchorPosition(entity, &at))
            continue;
        if (Pt3D_Distance(at, position) < SOLTOOL_SAME_ANCHOR)
            found = entity;
    }
    return found;
}

void AnchorLookup(benchmark::State& state) {
    TheSession();
    static BigModel model;
    EntListClass* previous = ModelList;
    ModelList = &model.list;
    std::vector<EntData*> ours(kLocations), walked(kLocations);
    auto indexed = [&] {
        return bench::TimeOf([&] {
            const AnchorIndex index;
            for (size_t i = 0; i < model.locations.size(); ++i)
                ours[i] = index.Find(model.locations[i]);
        });
    };
    auto walk = [&] {
        return bench::TimeOf([&] {
            for (size_t i = 0; i < model.locations.size(); ++i)
                walked[i] = Walk(model.locations[i]);
        });
    };
    indexed();
    walk();
    bool same = model.locations.size() == kLocations;
    for (size_t i = 0; i < model.locations.size(); ++i)
        same = same && ours[i] != nullptr && ours[i] == walked[i];
    if (bench::Agree(state, same, "the anchors found")) {
        const bench::Totals t = bench::Interleaved(state, indexed, walk);
        bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
        state.counters["target_ms"] = 50;
        state.counters["entities"] = kEntities;
        state.counters["locations"] = kLocations;
    }
    ModelList = previous;
}

}  // namespace

BENCHMARK(ControlClick)->Arg(10)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(AnchorLookup)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
