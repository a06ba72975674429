// A section view through an assembly of 50 drilled plates (each 20 x 18 x 1 with a 10 x 9
// grid of holes, 96 faces: 4,800 faces in all), seen from above and cut by the plane
// x = 0 between two columns of holes: every plate gives one cut region.
//
//   SectionRegenerate  ours: the section view regenerated (its hidden-line pass in mode 7):
//                      the section curves of every plate (GEI_PlanarSlice, made native
//                      curves), the material behind the plane (GEI_SplitByPlane), the
//                      hidden-line driver over the 50 kept pieces making curve entities,
//                      their hand-over to the view and the 50 section hatches (reused by
//                      position, their lines made again). The reference, in the same loop
//                      on the same bodies: BRepAlgoAPI_Section of each plate with the plane,
//                      BRepAlgoAPI_Cut of each by the half-space in front of it, and
//                      HLRBRep_Algo with HLRBRep_HLRToShape on the kept pieces.
//                      "ratio" is ours over the reference (target: at most 1.3).
//                      "hatch_share" is the part of our time that the hatches take: the
//                      regeneration's hatch step (the 50 hatches reused, their boundaries
//                      handed over, their lines made again) timed once more on the same
//                      groups, over the whole regeneration (target: at most 0.10).
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeHalfSpace.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pln.hxx>

#include <memory>
#include <vector>

#include "bench/drilled_blocks.h"
#include "bench/ours_vs_reference.h"
#include "bench/view_link_services.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/cad_entities/views/auxview_section.h"
#include "modeling/display/view/view.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/transforms.h"

namespace {

using bench::BenchSolid;

// 20 x 18 x 1 with holes at x = +-0.9, +-2.7, ...: the plane x = 0 runs between two columns.
constexpr bench::DrilledBlockShape kPlate{20, 18, 10, 9, 1.8, 1.8, 0.4, 0, 0};
constexpr int kPlates = 50;

std::vector<tvk::BodyPtr> Plates() {
    const tvk::BodyPtr plate = bench::DrilledBlock(kPlate);
    std::vector<tvk::BodyPtr> out;
    // In one row along y, so that the plane crosses all of them.
    for (int i = 0; i < kPlates; ++i)
        out.push_back(tvk::transformRigid(*plate, tvk::translation(tvk::Point3{0, 20.0 * i, 0})).body);
    return out;
}

void Reference(const std::vector<tvk::BodyPtr>& bodies) {
    const gp_Pln plane(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0));
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(plane).Face();
    // The material in front of the plane (x > 0) is what goes.
    const TopoDS_Solid front = BRepPrimAPI_MakeHalfSpace(face, gp_Pnt(1, 0, 0)).Solid();
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
    for (const tvk::BodyPtr& b : bodies) {
        BRepAlgoAPI_Section section(tvk::shapeOf(*b), plane, true);
        benchmark::DoNotOptimize(section.Shape());
        BRepAlgoAPI_Cut cut(tvk::shapeOf(*b), front);
        algo->Add(cut.Shape());
    }
    // The section view's camera: from +x towards the origin, up z.
    algo->Projector(HLRAlgo_Projector(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0), gp_Dir(0, 1, 0))));
    algo->Update();
    algo->Hide();
    HLRBRep_HLRToShape extract(algo);
    benchmark::DoNotOptimize(extract.VCompound());
    benchmark::DoNotOptimize(extract.HCompound());
    benchmark::DoNotOptimize(extract.Rg1LineVCompound());
    benchmark::DoNotOptimize(extract.OutLineVCompound());
}

void DropRetired(EntListClass& model) {
    std::vector<EntData*> gone;
    for (EntListElement* at = model.GetHead(); at != nullptr; at = EntListClass::Next(at))
        if (at->GetEntity()->Flags().deleteState != 0)
            gone.push_back(at->GetEntity());
    for (EntData* e : gone) {
        model.RemoveEntity(e);
        link_RemoveAll(e, 0, 0);
        delete e;
    }
}

void SectionRegenerate(benchmark::State& state) {
    const std::vector<tvk::BodyPtr> bodies = Plates();
    EntListClass model;
    EntListClass* previousModel = ModelList;
    ModelList = &model;
    bench::ViewLinkServices links;
    LinkServicesScope linkScope(&links);
    {
        AuxViewClass parent;
        parent.SetSubType(AUXVIEW_MODEL);
        auto top = std::make_unique<ViewClass>();
        top->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        parent.SetCamera(std::move(top));
        parent.SetPtsArray({Pt3D(0, 10, 0), Pt3D(10, 0, 0)});
        model.Append(&parent);
        AuxViewClass view;
        view.SetSubType(AUXVIEW_SECTION);
        view.SetCamera(std::make_unique<ViewClass>());
        view.Settings().shadeMode = 7;
        view.Settings().hiddenLineMode = 0;
        view.Settings().sectionOptionA = 1;
        view.Settings().sectionOptionB = 0;
        view.Settings().edgePens = {255, 255, 0, 0, 0};
        view.SetPtsArray({Pt3D(50, 10, 0), Pt3D(60, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 1, 0)});
        model.Append(&view);
        link_Add(&parent, &view, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
        std::vector<std::unique_ptr<BenchSolid>> solids;
        for (const tvk::BodyPtr& b : bodies) {
            solids.push_back(std::make_unique<BenchSolid>());
            GEI_ReplaceBody(solids.back().get(), KernelObject::OfBody(b), false);
            model.Append(solids.back().get());
            link_Add(solids.back().get(), &parent, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
        }
        if (!view.Regenerate(false)) {
            state.SkipWithError("the view did not regenerate");
            ModelList = previousModel;
            return;
        }
        kelList hatches;
        view.CollectChildren(LINK_AUXVIEW_VIEWDEPEND, &hatches);
        if (!bench::Agree(state, hatches.GetCount() == kPlates, "not one hatch per plate")) {
            ModelList = previousModel;
            return;
        }
        DropRetired(model);
        double ours = 0, reference = 0, hatching = 0;
        for (auto _ : state) {
            ours += bench::TimeOf([&] { benchmark::DoNotOptimize(view.Regenerate(false)); });
            reference += bench::TimeOf([&] { Reference(bodies); });
            // The hatch step of that regeneration once more on the same groups: each hatch
            // reused, its boundaries handed over and its lines made again.
            kelList made;
            view.CollectChildren(LINK_AUXVIEW_VIEWDEPEND, &made);
            AuxSectionGroups groups;
            for (int32_t i = 0; i < made.GetCount(); ++i) {
                std::vector<EntData*> group;
                if (auto* h = dynamic_cast<HatchClass*>(static_cast<EntData*>(made.GetAt(i))))
                    h->CollectBoundaries(&group);
                groups.push_back(std::move(group));
            }
            hatching += bench::TimeOf([&] { auxview_UpdateSectionHatches(view, groups); });
            state.PauseTiming();
            DropRetired(model);
            state.ResumeTiming();
        }
        const double n = static_cast<double>(state.iterations());
        bench::ReportRatio(state, ours / n, reference / n);
        state.counters["hatch_share"] = ours > 0 ? hatching / ours : 0;
        kelList children;
        view.CollectChildren(LINK_AUXVIEW_CHILD, &children);
        state.counters["curves"] = static_cast<double>(children.GetCount());
        view.CollectChildren(LINK_AUXVIEW_VIEWDEPEND, &children);
        for (int32_t i = 0; i < children.GetCount(); ++i) {
            auto* e = static_cast<EntData*>(children.GetAt(i));
            model.RemoveEntity(e);
            link_RemoveAll(e, 0, 0);
            delete e;
        }
        DropRetired(model);
        for (auto& solid : solids)
            link_RemoveAll(solid.get(), 0, 0);
        link_RemoveAll(&view, 0, 0);
        model.Reset();
    }
    ModelList = previousModel;
}
BENCHMARK(SectionRegenerate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
