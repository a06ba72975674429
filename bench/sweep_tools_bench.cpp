// The pipe tool's pass against OpenCASCADE's pipe shell on the same circle and
// the same wire, in one run, timed in turn in one loop (ours / ref in "ratio"):
//   PipeAlongChain/n  pipetool_MakePipes over n lines of a gentle spiral given
//                     shuffled, every other one reversed: the chain sorted and
//                     turned one way, the pipe solid made, linked to its n
//                     curves and updated (wire, circle section, sweep, volume
//                     test, hand-over with ids), then its display data and
//                     facets made as its first draw makes them; against
//                     BRepOffsetAPI_MakePipeShell of the circle along the
//                     ordered wire, made solid. n = 200. Target: ratio at
//                     most 1.3.
// Before timing both sides must give the same volume.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <GProp_GProps.hxx>
#include <gp_Circ.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/tools/sweeps/sweep_tools.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/query.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Solids are rebuilt before their dependents when they have no body, as the
// program's link services answer.
class BodyLinks : public LinkServices {
  public:
    bool HasKernelBody(const EntData& entity) override { return static_cast<bool>(GEI_GetBody(&entity)); }
};

struct Session {
    Session() : state(std::make_unique<AppSettingsScope>()), model(EntListOwnership::Borrowing) {
        link_SetServices(&links);
        ModelList = &model;
    }
    std::unique_ptr<AppSettingsScope> state;
    BodyLinks links;
    EntListClass model;
};

double VolumeOf(const TopoDS_Shape& s) {
    GProp_GProps p;
    BRepGProp::VolumeProperties(s, p);
    return p.Mass();
}

double VolumeOf(const EntData* e) {
    const KernelObject o = GEI_GetBody(e);
    double v = 0;
    return o.IsBody() && tvk::volume(*o.body, v) ? v : -1;
}

void PipeAlongChain(benchmark::State& state) {
    static Session session;
    const int n = static_cast<int>(state.range(0));
    // A gentle spiral of n straight curves, each turning by 4 degrees.
    std::vector<Pt3D> corners;
    for (int i = 0; i <= n; ++i) {
        const double a = 4.0 * kPi / 180.0 * i;
        corners.emplace_back(30 * std::cos(a), 30 * std::sin(a), 0.5 * i);
    }
    std::vector<std::unique_ptr<LineClass>> curves;
    BRepBuilderAPI_MakeWire spine;
    for (int i = 0; i < n; ++i) {
        // Every other curve runs backwards: the pass turns it.
        const Pt3D ends[2] = {corners[i % 2 == 0 ? i : i + 1], corners[i % 2 == 0 ? i + 1 : i]};
        curves.push_back(std::make_unique<LineClass>(&ends[0], &ends[1]));
        spine.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(corners[i].x, corners[i].y, corners[i].z),
                                          gp_Pnt(corners[i + 1].x, corners[i + 1].y, corners[i + 1].z))
                      .Edge());
    }
    std::vector<LineClass*> shuffled;
    for (auto& c : curves)
        shuffled.push_back(c.get());
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(78));

    sweeptool_ResetValues();
    sweeptool_Values().pipeRadius = 1.0;
    const gp_Vec t0(corners[1].x - corners[0].x, corners[1].y - corners[0].y, corners[1].z - corners[0].z);
    auto reference = [&] {
        const gp_Circ circle(gp_Ax2(gp_Pnt(corners[0].x, corners[0].y, corners[0].z), gp_Dir(t0)), 1.0);
        BRepOffsetAPI_MakePipeShell shell(spine.Wire());
        shell.SetTransitionMode(BRepBuilderAPI_RightCorner);
        shell.Add(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle).Edge()).Wire());
        shell.Build();
        shell.MakeSolid();
        return shell.Shape();
    };
    // One pass: the pipe made and drawn; its removal is left out of the time.
    SolidClass* last = nullptr;
    auto ours = [&] {
        for (LineClass* c : shuffled)
            c->Flags().SetNeedsRegen(0);
        kelList picked;
        for (LineClass* c : shuffled)
            picked.Add(c);
        const double seconds = bench::TimeOf([&] {
            if (pipetool_MakePipes(&picked, &last) == 1 && last != nullptr) {
                last->PrepareDisplay();
                last->UpdateFacets();
            }
        });
        return seconds;
    };
    auto discard = [&] {
        if (last == nullptr)
            return;
        link_RemoveAll(last, 0, 0);
        ModelList->RemoveEntity(last);
        delete last;
        last = nullptr;
    };
    ours();
    const double made = last != nullptr ? VolumeOf(last) : -1;
    const double expected = VolumeOf(reference());
    const bool agree = std::abs(made - expected) <= 1e-6 * std::max(1.0, expected);
    discard();
    if (!bench::Agree(state, agree, "volumes"))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            const double s = ours();
            discard();
            return s;
        },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(PipeAlongChain)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
