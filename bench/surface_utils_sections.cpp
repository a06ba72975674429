// The section holders against OpenCASCADE used raw, ours and the reference in one
// loop on the same inputs, the ratio reported as "ratio":
//   SectionHolderVsSection  a plane-section holder rebuilt over a prism of 9,998
//                           sides (10,000 faces): the kernel section, one curve
//                           entity per section edge and the results put in place,
//                           against BRepAlgoAPI_Section of the same shape and plane
//                           (target: within 1.2x)
//   MeshSectionLine         MESH_PlaneSectionLine across a sheet of 1,002,528
//                           triangles (target: under 50 ms; no reference)
//   MatchCurves/n           the old-to-new matching of a holder with Option1 2, n
//                           old curves against n new ones in another order, n from
//                           1,000 to 16,000, the complexity fitted (target: linear)
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Pln.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/surface_measures.h"
#include "bench/surface_program.h"
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/section_holders.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "platform/kernel/bodies/body_occt.h"

namespace {

// The program's services as it installs them, with a mesh's facets its own arrays.
struct Program : bench::SurfaceProgram {
    Program() {
        Ent_SetFacetMeshSource(ENT_MESH, [](EntData* entity, FacetMeshView* out) {
            const auto* mesh = dynamic_cast<const MeshClass*>(entity);
            if (mesh == nullptr || mesh->FacetCount() == 0)
                return false;
            out->pointCount = mesh->VertexCount();
            out->normalCount = mesh->NormalCount();
            out->facetCount = mesh->FacetCount();
            out->points = mesh->Vertices().data();
            out->normals = mesh->Normals().data();
            out->facets = mesh->Facets().data();
            return true;
        });
    }
};

Program& Services() {
    static Program program;
    return program;
}

constexpr int kPrismSides = 9998;

// A prism over a regular polygon of the given sides, radius 50, height 10.
TopoDS_Shape Prism(int sides) {
    BRepBuilderAPI_MakePolygon polygon;
    for (int i = 0; i < sides; ++i) {
        const double a = 2 * std::numbers::pi * i / sides;
        polygon.Add(gp_Pnt(50 * std::cos(a), 50 * std::sin(a), 0));
    }
    polygon.Close();
    const TopoDS_Face base = BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face();
    return BRepPrimAPI_MakePrism(base, gp_Vec(0, 0, 10)).Shape();
}

int Edges(const TopoDS_Shape& s) {
    int n = 0;
    for (TopExp_Explorer ex(s, TopAbs_EDGE); ex.More(); ex.Next())
        ++n;
    return n;
}

using bench::Faces;

int32_t ChildCount(EntData& holder) {
    EntData* child = nullptr;
    int32_t n = 0;
    while (link_FindChild(holder.LinkHead(), LINK_ISECT_PLNSURF, n + 1, &child))
        ++n;
    return n;
}

// The holder's results unlinked and deleted; the model holds its inputs and the
// holder again.
void DropResults(ASurfClass& holder, EntListClass& model, const std::vector<EntData*>& keep) {
    std::vector<EntData*> results;
    EntData* child = nullptr;
    for (int n = 1; link_FindChild(holder.LinkHead(), LINK_ISECT_PLNSURF, n, &child); ++n)
        results.push_back(child);
    model.Clear(0);
    for (EntData* e : results) {
        link_RemovePair(&holder, link_FindRecordTo(&holder, e));
        delete e;
    }
    for (EntData* e : keep)
        model.Append(e);
}

void SectionHolderVsSection(benchmark::State& state) {
    Services();
    EntListClass model;
    EntListClass* saved = ModelList;
    ModelList = &model;
    const TopoDS_Shape prism = Prism(kPrismSides);
    SolidClass solid;
    GEI_ReplaceBody(&solid, KernelObject::OfBody(tvk::makeBody(prism)), false);
    std::unique_ptr<SurfClass> plane(plane_New({0, 0, 5}, {0, 0, 1}, 0));
    ASurfClass holder;
    holder.SetSubType(SURF_HOLDER_PLANE_SECTION);
    holder.fields.ShortParam1 = SURF_RESULTS_IN_ORDER;
    const std::vector<EntData*> inputs = {plane.get(), &solid, &holder};
    for (EntData* e : inputs)
        model.Append(e);
    link_Add(plane.get(), &holder, LINK_ISECT_PLNSURF, 0, LINK_STATE_NORMAL);
    link_Add(&solid, &holder, LINK_ISECT_PLNSURF, 0, LINK_STATE_NORMAL);
    const gp_Pln cut(gp_Pnt(0, 0, 5), gp_Dir(0, 0, 1));
    auto reference = [&] {
        BRepAlgoAPI_Section section(prism, cut, Standard_False);
        section.Build();
        return section.Shape();
    };
    SURF_BuildPlaneSection(holder);
    const int32_t ours = ChildCount(holder);
    const int theirs = Edges(reference());
    DropResults(holder, model, inputs);
    if (bench::Agree(state, Faces(prism) == 10000 && ours == theirs,
                     "faces " + std::to_string(Faces(prism)) + ", curves " + std::to_string(ours) + " / " +
                         std::to_string(theirs))) {
        const bench::Totals t = bench::Interleaved(
            state,
            [&] {
                const double s = bench::TimeOf([&] { SURF_BuildPlaneSection(holder); });
                DropResults(holder, model, inputs);
                return s;
            },
            [&] { return bench::TimeOf([&] { reference(); }); });
        bench::ReportRatio(state, t.ours, t.reference);
        state.counters["curves"] = ours;
    }
    link_RemoveAll(&holder, 0, 0);
    model.Clear(0);
    ModelList = saved;
}
BENCHMARK(SectionHolderVsSection)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

constexpr int kSheetQuads = 708;

void MeshSectionLine(benchmark::State& state) {
    Services();
    MeshClass mesh;
    for (int i = 0; i < kSheetQuads; ++i)
        for (int j = 0; j < kSheetQuads; ++j) {
            auto at = [](int a, int b) { return Pt3D(a, b, 0.25 * std::sin(0.3 * a) * std::cos(0.2 * b)); };
            mesh.AddTriOrQuad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    // A plane across the sheet between two rows of vertices.
    const Pt3D point(0, kSheetQuads / 2 + 0.5, 0), normal(0.05, 1, 0);
    int32_t points = 0;
    for (auto _ : state) {
        kelList lines;
        MESH_PlaneSectionLine(point, normal, &mesh, &lines);
        state.PauseTiming();
        for (int32_t i = 0; i < lines.GetCount(); ++i) {
            auto* line = static_cast<EntData*>(lines.GetAt(i));
            points = line->NumDefPts();
            delete line;
        }
        state.ResumeTiming();
    }
    state.counters["facets"] = mesh.FacetCount();
    state.counters["points"] = points;
}
BENCHMARK(MeshSectionLine)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void MatchCurves(benchmark::State& state) {
    Services();
    const auto n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<LineClass>> owned;
    std::vector<EntData*> old, fresh;
    for (int i = 0; i < n; ++i) {
        // Segments on a circle, so that no two share a middle.
        const double a = 2 * std::numbers::pi * i / n, b = 2 * std::numbers::pi * (i + 1) / n;
        const Pt3D p(50 * std::cos(a), 50 * std::sin(a), 0), q(50 * std::cos(b), 50 * std::sin(b), 0);
        owned.push_back(std::make_unique<LineClass>(&p, &q));
        old.push_back(owned.back().get());
    }
    for (int i = 0; i < n; ++i) {
        // The same segments reversed, in another order.
        const int k = (i * 7919) % n;
        const double a = 2 * std::numbers::pi * k / n, b = 2 * std::numbers::pi * (k + 1) / n;
        const Pt3D p(50 * std::cos(b), 50 * std::sin(b), 0), q(50 * std::cos(a), 50 * std::sin(a), 0);
        owned.push_back(std::make_unique<LineClass>(&p, &q));
        fresh.push_back(owned.back().get());
    }
    int matched = 0;
    for (auto _ : state) {
        const std::vector<int> match = SURF_MatchCurves(old, fresh);
        matched = 0;
        for (int m : match)
            matched += m >= 0 ? 1 : 0;
        benchmark::DoNotOptimize(match.data());
    }
    if (matched != n)
        state.SkipWithError(("matched " + std::to_string(matched) + " of " + std::to_string(n)).c_str());
    state.SetComplexityN(n);
}
BENCHMARK(MatchCurves)
    ->RangeMultiplier(2)
    ->Range(1000, 16000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
