// The exact hidden line of drawing views against the kernel's own way of doing the same
// work, in one run.
//
//   ExactVsRaw     the visible and hidden intervals of every edge and outline of 1, 10 and
//                  100 drilled blocks (each a block 4 x 3 x 1 with four holes, 14 faces),
//                  and of one blended part of 2,002 faces (77 boxes with every edge
//                  rounded), seen along one isometric direction. Ours is the kernel
//                  layer's computeExactHiddenLines (hiding body by body with the interrupt
//                  check between the steps, every interval mapped back to its model edge,
//                  position and id, or to its outline and face); the reference is
//                  HLRBRep_Algo used directly (Update, Hide) followed by HLRBRep_HLRToShape
//                  extracting the visible and hidden sharp, smooth and outline compounds.
//                  Before timing the projected lengths of both sides are compared per
//                  group (within 1e-6 relative); a difference skips the benchmark.
//                  "ratio" is ours over the reference (target: at most 1.10).
//                  "driver_ms" and "driver_ratio" time the program's hidden-line driver
//                  d3ehl_ComputeHiddenLines on solids of the same bodies with the edge
//                  pens of a view showing visible, hidden, smooth and outline edges (the
//                  scene collected, every interval made a curve entity on its model edge
//                  with its id and pen, "curves" of them) against the same reference
//                  (target: at most 1.3). The three run in turn in one loop.
//   RegenerateAfterMove  a model-to-sheet view of the 100 drilled blocks, its curves made
//                  once; each iteration moves one block (its solid given the moved body)
//                  and regenerates the view: the hidden-line driver over all blocks and
//                  the matched replacement that hands the unchanged curves' links to
//                  their new counterparts. Against one reference computation of the
//                  moved scene; "ratio" (target: at most 1.5).
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRep_Builder.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/drilled_blocks.h"
#include "bench/ours_vs_reference.h"
#include "bench/view_link_services.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/kernel_view.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"
#include "modeling/hlm/d3ehl.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/hlr/hlr_exact.h"

namespace {

using bench::BenchSolid;
using bench::IsoView;

const tvk::BodyPtr& drilledBlock() {
    static const tvk::BodyPtr block = bench::DrilledBlock(bench::kFourHoles);
    return block;
}

// n drilled blocks of 14 faces on a grid, each its own body.
std::vector<tvk::BodyPtr> blocks(int n) {
    return bench::DrilledBlocks(*drilledBlock(), bench::kFourHoles, n);
}

// One body of 77 boxes with every edge rounded (26 faces each): 2,002 faces.
tvk::BodyPtr blendedPart() {
    const TopoDS_Shape box = tvk::shapeOf(*tvk::makeBlock(tvk::Frame{}, 2, 2, 2).body);
    BRepFilletAPI_MakeFillet fillet(box);
    for (TopExp_Explorer it(box, TopAbs_EDGE); it.More(); it.Next())
        fillet.Add(0.3, TopoDS::Edge(it.Current()));
    const TopoDS_Shape rounded = fillet.Shape();
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (int i = 0; i < 77; ++i) {
        gp_Trsf move;
        move.SetTranslation(gp_Vec(3.0 * (i % 11), 3.0 * (i / 11), 0.4 * (i % 3)));
        builder.Add(compound, rounded.Moved(TopLoc_Location(move)));
    }
    return tvk::makeBody(compound);
}

const tvk::HlrExactView& isoView() {
    static const tvk::HlrExactView view = [] {
        tvk::HlrExactView v;
        v.eye = {200, -200, 200};
        v.target = {0, 0, 0};
        return v;
    }();
    return view;
}

double compoundLength(const TopoDS_Shape& compound) {
    double length = 0;
    if (compound.IsNull())
        return 0;
    for (TopExp_Explorer it(compound, TopAbs_EDGE); it.More(); it.Next()) {
        BRepAdaptor_Curve curve(TopoDS::Edge(it.Current()));
        length += GCPnts_AbscissaPoint::Length(curve, 1e-10);
    }
    return length;
}

// The reference: the kernel's exact algorithm and its extraction of the six compounds.
struct RawResult {
    TopoDS_Shape compounds[6];  // visible / hidden sharp, smooth, outline
};
RawResult rawCompute(const std::vector<tvk::BodyPtr>& bodies) {
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
    for (const tvk::BodyPtr& b : bodies)
        algo->Add(tvk::shapeOf(*b));
    const tvk::HlrExactView& view = isoView();
    const gp_Vec toEye(tvk::toPnt(view.target), tvk::toPnt(view.eye));
    algo->Projector(HLRAlgo_Projector(gp_Ax2(tvk::toPnt(view.target), gp_Dir(toEye))));
    algo->Update();
    algo->Hide();
    HLRBRep_HLRToShape extract(algo);
    RawResult r;
    r.compounds[0] = extract.VCompound();
    r.compounds[1] = extract.HCompound();
    r.compounds[2] = extract.Rg1LineVCompound();
    r.compounds[3] = extract.Rg1LineHCompound();
    r.compounds[4] = extract.OutLineVCompound();
    r.compounds[5] = extract.OutLineHCompound();
    return r;
}

// Whether both sides give the same projected lengths per group; the difference named.
bool sameLengths(const std::vector<tvk::BodyPtr>& bodies, const std::vector<tvk::HlrExactPiece>& pieces,
                 const RawResult& raw, std::string* difference) {
    double ours[6] = {};
    for (const tvk::HlrExactPiece& p : pieces) {
        const int group = (p.outline ? 4 : p.smooth ? 2 : 0) + (p.kind == tvk::HlrExactKind::hidden ? 1 : 0);
        ours[group] += tvk::projectedPieceLength(bodies, isoView(), p);
    }
    for (int g = 0; g < 6; ++g) {
        const double theirs = compoundLength(raw.compounds[g]);
        if (std::abs(ours[g] - theirs) > 1e-6 * std::max(1.0, theirs)) {
            *difference = "group " + std::to_string(g) + ": " + std::to_string(ours[g]) + " against " +
                          std::to_string(theirs);
            return false;
        }
    }
    return true;
}

void run(benchmark::State& state, const std::vector<tvk::BodyPtr>& bodies) {
    std::vector<tvk::HlrExactPiece> pieces;
    if (!tvk::computeExactHiddenLines(bodies, isoView(), {}, pieces).ok()) {
        state.SkipWithError("ours failed");
        return;
    }
    std::string difference;
    if (!bench::Agree(state, sameLengths(bodies, pieces, rawCompute(bodies), &difference), difference))
        return;

    std::vector<std::unique_ptr<BenchSolid>> solids;
    kelList entities;
    for (const tvk::BodyPtr& b : bodies) {
        solids.push_back(std::make_unique<BenchSolid>());
        GEI_ReplaceBody(solids.back().get(), KernelObject::OfBody(b), false);
        entities.Add(solids.back().get());
    }
    const IsoView view;
    const D3ehlCamera camera{&view, 1};
    const uint8_t pens[5] = {255, 255, 255, 3, 255};
    kelList output;
    auto clearOutput = [&] {
        for (int32_t i = 0; i < output.GetCount(); ++i)
            delete static_cast<EntData*>(output.GetAt(i));
        output.RemoveAll();
    };
    if (d3ehl_ComputeHiddenLines(camera, 1.0, 0, &entities, &output, pens) != 1) {
        state.SkipWithError("the driver failed");
        return;
    }
    const int curves = output.GetCount();
    clearOutput();

    const std::function<double()> sides[3] = {
        [&] {
            return bench::TimeOf([&] { (void)tvk::computeExactHiddenLines(bodies, isoView(), {}, pieces); });
        },
        [&] {
            return bench::TimeOf([&] {
                const RawResult r = rawCompute(bodies);
                benchmark::DoNotOptimize(r.compounds[0]);
            });
        },
        [&] {
            const double t = bench::TimeOf([&] {
                benchmark::DoNotOptimize(d3ehl_ComputeHiddenLines(camera, 1.0, 0, &entities, &output, pens));
            });
            clearOutput();
            return t;
        }};
    const std::array<double, 3> seconds = bench::InTurn(state, sides);
    const double n = static_cast<double>(state.iterations());
    bench::ReportRatio(state, seconds[0] / n, seconds[1] / n);
    state.counters["driver_ms"] = 1000.0 * seconds[2] / n;
    state.counters["driver_ratio"] = seconds[1] > 0 ? seconds[2] / seconds[1] : 0.0;
    state.counters["pieces"] = static_cast<double>(pieces.size());
    state.counters["curves"] = static_cast<double>(curves);
}

void ExactVsRaw_Blocks(benchmark::State& state) {
    run(state, blocks(static_cast<int>(state.range(0))));
}
BENCHMARK(ExactVsRaw_Blocks)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

void ExactVsRaw_BlendedPart(benchmark::State& state) {
    run(state, {blendedPart()});
}
BENCHMARK(ExactVsRaw_BlendedPart)->Unit(benchmark::kMillisecond)->UseRealTime();

using bench::ViewLinkServices;

void RegenerateAfterMove(benchmark::State& state) {
    std::vector<tvk::BodyPtr> bodies = blocks(100);
    const std::vector<tvk::BodyPtr> original = bodies;
    EntListClass model;
    EntListClass* previousModel = ModelList;
    ModelList = &model;
    ViewLinkServices links;
    LinkServicesScope linkScope(&links);
    {
        AuxViewClass view;
        view.SetSubType(AUXVIEW_MODEL);
        auto camera = std::make_unique<ViewClass>();
        camera->SetEyeAndTarget(Pt3D(200, -200, 200), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        view.SetCamera(std::move(camera));
        view.Settings().shadeMode = 7;
        view.Settings().hiddenLineMode = 0;
        view.Settings().edgePens = {255, 255, 0, 0, 0};
        model.Append(&view);
        std::vector<std::unique_ptr<BenchSolid>> solids;
        for (const tvk::BodyPtr& b : bodies) {
            solids.push_back(std::make_unique<BenchSolid>());
            GEI_ReplaceBody(solids.back().get(), KernelObject::OfBody(b), false);
            model.Append(solids.back().get());
            link_Add(solids.back().get(), &view, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
        }
        // The curves the old generations left behind go between iterations.
        auto dropReplaced = [&] {
            std::vector<EntData*> gone;
            for (EntListElement* at = model.GetHead(); at != nullptr; at = EntListClass::Next(at)) {
                if (at->GetEntity()->Flags().deleteState != 0)
                    gone.push_back(at->GetEntity());
            }
            for (EntData* e : gone) {
                model.RemoveEntity(e);
                link_RemoveAll(e, 0, 0);
                delete e;
            }
        };
        if (!view.Regenerate(false)) {
            state.SkipWithError("the view did not regenerate");
            ModelList = previousModel;
            return;
        }
        double ours = 0, reference = 0;
        int moved = 0;
        for (auto _ : state) {
            const int which = moved % 100;
            const tvk::Point3 shift{0.5 * ((moved / 100) % 2 == 0 ? 1 : -1), 0, 0};
            bodies[which] = tvk::transformRigid(*original[which], tvk::translation(shift)).body;
            GEI_ReplaceBody(solids[which].get(), KernelObject::OfBody(bodies[which]), false);
            ++moved;
            ours += bench::TimeOf([&] { benchmark::DoNotOptimize(view.Regenerate(false)); });
            reference += bench::TimeOf([&] {
                const RawResult r = rawCompute(bodies);
                benchmark::DoNotOptimize(r.compounds[0]);
            });
            state.PauseTiming();
            dropReplaced();
            state.ResumeTiming();
        }
        const double n = static_cast<double>(state.iterations());
        bench::ReportRatio(state, ours / n, reference / n);
        kelList children;
        view.CollectChildren(LINK_AUXVIEW_CHILD, &children);
        state.counters["curves"] = static_cast<double>(children.GetCount());
        for (int32_t i = 0; i < children.GetCount(); ++i) {
            auto* e = static_cast<EntData*>(children.GetAt(i));
            model.RemoveEntity(e);
            link_RemoveAll(e, 0, 0);
            delete e;
        }
        dropReplaced();
        for (auto& solid : solids)
            link_RemoveAll(solid.get(), 0, 0);
        model.Reset();
    }
    ModelList = previousModel;
}
BENCHMARK(RegenerateAfterMove)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
