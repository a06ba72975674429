// The Surface palette's section tools against OpenCASCADE on the same inputs:
//
//   SkinJournalVsThruSections  the Skin tool's pass through 50 circle sections
//                              as the tool runs it after the picks: the pick
//                              records in the selection, the section checks,
//                              the commit (the surface's update through the skin
//                              builder, the model list) and the faceting a
//                              redraw asks for; against BRepOffsetAPI_ThruSections
//                              plus BRepMesh_IncrementalMesh of its result
//                              (target: 1.3)
//   CollectFiftyBSplineSections the section collector on 50 closed B-spline
//                              sections (the coplanarity test of neighbours and
//                              the kernel edge check of each; target: under 5 ms)
//
// "ratio" is ours over the reference. Before timing, both sides must make shapes
// of the same face count and area (within 1e-3 relatively), else the benchmark
// is skipped with the difference named.
#include <benchmark/benchmark.h>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/surface_measures.h"
#include "bench/surface_program.h"
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/selection/selection.h"
#include "modeling/tools/surfaces/surftools.h"
#include "platform/kernel/bodies/query.h"

namespace {

bench::SurfaceProgram& Services() {
    static bench::SurfaceProgram program;
    return program;
}

using bench::Area;
using bench::AreaOf;
using bench::Faces;
using bench::kSections;
using bench::Near;
using bench::SectionRadius;

// The selection holds the entities as the pick loop leaves them.
void Pick(Selection& selection, const std::vector<EntData*>& entities) {
    selection.DeselectAll(false);
    for (EntData* e : entities) {
        PickResult record;
        record.entity = e;
        selection.AddRecord(record, 1, false);
    }
}

// The section tool's pass after the picks: the checks, a skin of the tool's
// fields linked in pick order, the commit and the faceting.
ASurfClass* SkinPass(Selection& selection, const std::vector<EntData*>& circles) {
    Pick(selection, circles);
    std::vector<EntData*> sections, made;
    if (surftool_CollectSections(&sections, 0, &made) == 0)
        return nullptr;
    auto* skin = new ASurfClass();
    skin->SetSubType(SURF_SKINNED);
    surftool_WriteSkinFields(*skin, 0, sections.size(), false);
    for (EntData* s : sections)
        link_Add(s, skin, LINK_SURFACE_SKIN, 0, 1);
    if (!surftool_Commit(skin, &made, 3828))
        return nullptr;
    skin->UpdateFacets();
    return skin;
}

void Remove(EntListClass& model, ASurfClass* skin) {
    if (skin == nullptr)
        return;
    model.RemoveEntity(skin);
    link_RemoveAll(skin, 0, 0);
    delete skin;
}

void SkinJournalVsThruSections(benchmark::State& state) {
    Services();
    EntListClass model;
    EntListClass* savedModel = ModelList;
    ModelList = &model;
    Selection selection;
    Selection* savedSelection = gSelect;
    gSelect = &selection;
    std::vector<std::unique_ptr<CircleClass>> circles;
    std::vector<EntData*> picks;
    std::vector<TopoDS_Wire> wires;
    for (int k = 0; k < kSections; ++k) {
        circles.push_back(std::make_unique<CircleClass>(Pt3D(0, 0, k), SectionRadius(k), Pt3D(0, 0, 1)));
        circles.back()->Update();
        picks.push_back(circles.back().get());
        wires.push_back(bench::SectionWire(k));
    }
    auto reference = [&] { return bench::MeshedThruSections(wires); };
    ASurfClass* skin = SkinPass(selection, picks);
    const TopoDS_Shape made = reference();
    const bool agree =
        skin != nullptr && skin->body.body->faceCount() == Faces(made) && Near(AreaOf(*skin), Area(made));
    const std::string difference =
        skin == nullptr
            ? "no skin"
            : "faces " + std::to_string(skin->body.body->faceCount()) + " / " + std::to_string(Faces(made)) +
                  ", area " + std::to_string(AreaOf(*skin)) + " / " + std::to_string(Area(made));
    Remove(model, skin);
    if (bench::Agree(state, agree, difference)) {
        const bench::Totals t = bench::Interleaved(
            state,
            [&] {
                ASurfClass* s = nullptr;
                const double seconds = bench::TimeOf([&] { s = SkinPass(selection, picks); });
                Remove(model, s);
                return seconds;
            },
            [&] { return bench::TimeOf([&] { reference(); }); });
        bench::ReportRatio(state, t.ours, t.reference);
    }
    selection.DeselectAll(false);
    gSelect = savedSelection;
    model.Clear(0);
    ModelList = savedModel;
}
BENCHMARK(SkinJournalVsThruSections)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

void CollectFiftyBSplineSections(benchmark::State& state) {
    Services();
    Selection selection;
    Selection* savedSelection = gSelect;
    gSelect = &selection;
    std::vector<std::unique_ptr<BSplClass>> splines;
    std::vector<EntData*> picks;
    for (int k = 0; k < kSections; ++k) {
        // A closed, wavy loop at height k: its first control point repeated last.
        std::vector<Pt3D> poles;
        for (int i = 0; i < 8; ++i) {
            const double a = 2 * M_PI * i / 8, r = SectionRadius(k) + 0.3 * (i % 2);
            poles.emplace_back(r * std::cos(a), r * std::sin(a), k);
        }
        poles.push_back(poles.front());
        splines.push_back(std::make_unique<BSplClass>(poles.data(), static_cast<int32_t>(poles.size()), 3));
        splines.back()->Update();
        picks.push_back(splines.back().get());
    }
    Pick(selection, picks);
    std::vector<EntData*> sections, made;
    if (surftool_CollectSections(&sections, 0, &made) == 0 || sections.size() != kSections) {
        state.SkipWithError("the sections were refused");
    } else {
        double total = 0;
        for (auto _ : state) {
            sections.clear();
            total += bench::TimeOf([&] { surftool_CollectSections(&sections, 0, &made); });
        }
        state.counters["ms_per_collect"] = 1000.0 * total / static_cast<double>(state.iterations());
    }
    selection.DeselectAll(false);
    gSelect = savedSelection;
}
BENCHMARK(CollectFiftyBSplineSections)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
