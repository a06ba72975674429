// The interactive hidden line and bodies from facets, each against the kernel's own way of
// doing the same work, in one run.
//
//   HiddenLineVsRaw     the visible and hidden pieces of 10, 100 and 1,000 drilled blocks of
//                       26 faces, and of one body of 10,002 faces, seen along one isometric
//                       direction. Both sides produce the same thing: every piece of every
//                       edge and outline the program sees (seams and degenerate edges left
//                       out), as a world segment with its visibility, in the algorithm's
//                       order. Ours is the kernel layer's computeHiddenLines (its meshed
//                       copies cached, the pieces mapped to edge ids and colours); the
//                       reference is HLRBRep_PolyAlgo used directly on copies meshed with
//                       the same parameters, its pieces taken from each edge's status.
//                       Before timing the two piece lists are compared piece by piece (ends
//                       within 1e-9); a difference skips the benchmark. "ratio" is ours over
//                       the reference (target: at most 1.15); "program_ms" and
//                       "program_ratio" time the program's call GEI_ComputeInteractiveHiddenLine
//                       in mode 8, which also turns the pieces into line entities ("lines"),
//                       against the same reference. The three run in turn in one loop.
//   MeshToBodyVsSewing  GEI_MeshToBody of a closed mesh of about 10,000 and 100,000
//                       triangles (corners shared exactly) into a solid, against
//                       BRepBuilderAPI_Sewing of the same triangles made into faces and the
//                       sewn shell made a solid. Both give a closed solid of one face per
//                       triangle; the face counts and the volumes (within 1e-9) are checked
//                       after the run. Target: at least 10 times faster at 100,000
//                       ("speedup"), growth near linear.
#include <benchmark/benchmark.h>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <HLRAlgo_EdgeStatus.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/drilled_blocks.h"
#include "bench/hidden_line_reference.h"
#include "bench/ours_vs_reference.h"
#include "modeling/acis/features/mesh_bodies.h"
#include "modeling/acis/hidden/interactive.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/kernel_view.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/hlr/hlr.h"
#include "platform/kernel/mesh/faceting.h"
#include "tests/acis/array_mesh.h"

namespace {

using bench::BenchSolid;
using bench::IsoView;
using bench::meshedCopies;
using bench::pictureParams;
using bench::Piece;
using bench::rawHiddenLines;
using bench::RawInput;

// n drilled blocks of 26 faces on a grid, each its own body.
std::vector<tvk::BodyPtr> blocks(int n) {
    static const tvk::BodyPtr block = bench::DrilledBlock(bench::kTwentyHoles);
    return bench::DrilledBlocks(*block, bench::kTwentyHoles, n);
}

// One body of 1,667 boxes on a grid: 10,002 faces.
tvk::BodyPtr boxField() {
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (int i = 0; i < 1667; ++i) {
        const double x = 2.0 * (i % 41), y = 2.0 * (i / 41);
        const tvk::BodyPtr box =
            tvk::makeBlock(tvk::Frame{{x, y, 0.5 * (i % 3)}}, 1, 1, 1 + 0.2 * (i % 5)).body;
        builder.Add(compound, tvk::shapeOf(*box));
    }
    return tvk::makeBody(compound);
}

// Where ours and the reference's pieces first disagree (an empty text when they
// agree): the same pieces in the same order, visibility alike, ends within 1e-9.
std::string disagreement(const std::vector<tvk::HlrSegment>& ours, const std::vector<Piece>& reference) {
    if (ours.size() != reference.size())
        return "ours gives " + std::to_string(ours.size()) + " pieces, the reference " +
               std::to_string(reference.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        const tvk::HlrSegment& a = ours[i];
        const Piece& b = reference[i];
        const double d = std::max(gp_XYZ(a.start.x, a.start.y, a.start.z).Subtracted(b.start).Modulus(),
                                  gp_XYZ(a.end.x, a.end.y, a.end.z).Subtracted(b.end).Modulus());
        if (a.visible != b.visible || !(d <= 1e-9))
            return "piece " + std::to_string(i) + " differs";
    }
    return {};
}

void HiddenLineVsRaw(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<tvk::BodyPtr> bodies = n > 0 ? blocks(n) : std::vector<tvk::BodyPtr>{boxField()};
    std::vector<std::unique_ptr<BenchSolid>> solids;
    kelList entities;
    std::vector<tvk::HlrBody> hlrBodies;
    int faces = 0;
    for (const tvk::BodyPtr& b : bodies) {
        solids.push_back(std::make_unique<BenchSolid>());
        GEI_ReplaceBody(solids.back().get(), KernelObject::OfBody(b), false);
        entities.Add(solids.back().get());
        hlrBodies.push_back({b, pictureParams()});
        faces += b->faceCount();
    }
    const RawInput raw = meshedCopies(bodies);
    const IsoView view;
    Pt3D eye, target;
    double nearDistance = 0, farDistance = 0;
    view.GetEyeAndTarget(&eye, &target, &nearDistance, &farDistance, 0);
    const tvk::HlrCamera camera{{eye.x, eye.y, eye.z}, {target.x, target.y, target.z}};
    const gp_Dir toEye(eye.x - target.x, eye.y - target.y, eye.z - target.z);
    kelList output;
    auto clearOutput = [&] {
        for (int32_t i = 0; i < output.GetCount(); ++i)
            delete static_cast<EntData*>(output.GetAt(i));
        output.RemoveAll();
    };
    tvk::setHlrCacheBudget(size_t(1) << 31);
    tvk::clearHlrCache();
    // Both mesh before timing: ours into its cache (the program's call and the
    // kernel layer's share its entries), the reference's copies above.
    GEI_ComputeInteractiveHiddenLine(&view, GEI_IHL_DIMMED, 0, 0, &entities, &output, 0);
    const int lines = output.GetCount();
    clearOutput();
    std::vector<tvk::HlrSegment> ours;
    std::vector<Piece> reference;
    const tvk::Outcome outcome = tvk::computeHiddenLines(hlrBodies, camera, ours);
    if (!outcome.ok()) {
        state.SkipWithError(outcome.message.c_str());
        return;
    }
    if (tvk::hlrCacheEntries() != static_cast<int>(bodies.size())) {
        state.SkipWithError(
            "the program's call and the kernel layer's meshed the bodies with different parameters");
        return;
    }
    rawHiddenLines(raw, toEye, reference);
    if (const std::string d = disagreement(ours, reference); !d.empty()) {
        state.SkipWithError(("ours and the reference disagree: " + d).c_str());
        return;
    }
    long visible = 0;
    for (const tvk::HlrSegment& s : ours)
        visible += s.visible ? 1 : 0;

    // The three in turn, the order rotating from one iteration to the next.
    const std::function<double()> sides[3] = {
        [&] {
            return bench::TimeOf(
                [&] { benchmark::DoNotOptimize(tvk::computeHiddenLines(hlrBodies, camera, ours)); });
        },
        [&] { return bench::TimeOf([&] { rawHiddenLines(raw, toEye, reference); }); },
        [&] {
            const double t = bench::TimeOf([&] {
                benchmark::DoNotOptimize(
                    GEI_ComputeInteractiveHiddenLine(&view, GEI_IHL_DIMMED, 0, 0, &entities, &output, 0));
            });
            clearOutput();
            return t;
        }};
    const std::array<double, 3> seconds = bench::InTurn(state, sides);
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, seconds[0] / runs, seconds[1] / runs);
    state.counters["program_ms"] = 1000.0 * seconds[2] / runs;
    state.counters["program_ratio"] = seconds[2] / seconds[1];
    state.counters["faces"] = faces;
    state.counters["pieces"] = static_cast<double>(ours.size());
    state.counters["visible_pieces"] = static_cast<double>(visible);
    state.counters["lines"] = lines;
}
BENCHMARK(HiddenLineVsRaw)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A closed sphere mesh of about `triangles` triangles, its radius jittered so that no
// two triangles lie in one plane, as a scanned mesh's do not.
class SphereMesh : public torvex::test::ArrayMesh {
  public:
    explicit SphereMesh(int triangles) {
        const int around = static_cast<int>(std::sqrt(triangles));
        const int rings = std::max(3, triangles / (2 * around) + 1);
        auto radius = [](int k) {
            return 10.0 * (1.0 + 0.01 * std::sin(12.9898 * k) * std::cos(78.233 * k));
        };
        points.emplace_back(0.0f, 0.0f, static_cast<float>(radius(0)));
        for (int r = 1; r < rings; ++r) {
            const double phi = std::numbers::pi * r / rings;
            for (int a = 0; a < around; ++a) {
                const double theta = 2 * std::numbers::pi * a / around;
                const double R = radius(static_cast<int>(points.size()));
                points.emplace_back(static_cast<float>(R * std::sin(phi) * std::cos(theta)),
                                    static_cast<float>(R * std::sin(phi) * std::sin(theta)),
                                    static_cast<float>(R * std::cos(phi)));
            }
        }
        points.emplace_back(0.0f, 0.0f, static_cast<float>(-radius(static_cast<int>(points.size()))));
        const int south = static_cast<int>(points.size()) - 1;
        auto at = [&](int ring, int a) { return 1 + (ring - 1) * around + (a % around); };
        auto tri = [&](int p, int q, int s) { Triangle(p, q, s); };
        for (int a = 0; a < around; ++a) {
            tri(0, at(1, a), at(1, a + 1));
            tri(south, at(rings - 1, a + 1), at(rings - 1, a));
            for (int r = 1; r + 1 < rings; ++r) {
                tri(at(r, a), at(r + 1, a), at(r + 1, a + 1));
                tri(at(r, a), at(r + 1, a + 1), at(r, a + 1));
            }
        }
    }
};

// What both sides produce: a closed solid with one planar face per triangle.
// The reference: the triangles as faces, sewn by OpenCASCADE within the same
// tolerance, and the sewn shell made a solid.
TopoDS_Shape rawSewing(const SphereMesh& mesh) {
    BRepBuilderAPI_Sewing sewing(0.001);
    auto point = [&](int32_t i) {
        const DPt3D& p = mesh.points[static_cast<size_t>(i)];
        return gp_Pnt(p.x, p.y, p.z);
    };
    for (const FacetRec& f : mesh.facets) {
        const TopoDS_Wire wire =
            BRepBuilderAPI_MakePolygon(point(f.point0), point(f.point1), point(f.point2), Standard_True)
                .Wire();
        sewing.Add(BRepBuilderAPI_MakeFace(wire, Standard_True).Face());
    }
    sewing.Perform();
    const TopoDS_Shape sewn = sewing.SewedShape();
    if (sewn.IsNull() || sewn.ShapeType() != TopAbs_SHELL)
        return {};
    BRepBuilderAPI_MakeSolid solid(TopoDS::Shell(sewn));
    return solid.IsDone() ? solid.Shape() : TopoDS_Shape();
}

int faceCount(const TopoDS_Shape& shape) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    return faces.Extent();
}

void MeshToBodyVsSewing(benchmark::State& state) {
    Ent_SetFacetMeshSource(ENT_MESH, torvex::test::ArrayMeshSource);
    const SphereMesh mesh(static_cast<int>(state.range(0)));
    double oursTotal = 0.0, rawTotal = 0.0;
    int16_t result = 0;
    BenchSolid target;
    TopoDS_Shape reference;
    bool oursFirst = true;
    for (auto _ : state) {
        auto runOurs = [&] {
            BenchSolid made;
            oursTotal +=
                bench::TimeOf([&] { result = GEI_MeshToBody(const_cast<SphereMesh*>(&mesh), &made); });
            target.object = made.object;
        };
        auto runReference = [&] { rawTotal += bench::TimeOf([&] { reference = rawSewing(mesh); }); };
        if (oursFirst) {
            runOurs();
            runReference();
        } else {
            runReference();
            runOurs();
        }
        oursFirst = !oursFirst;
    }
    // Both must have made the same solid: a face per triangle, the same volume.
    const KernelObject body = GEI_GetBody(&target);
    double oursVolume = 0.0;
    GProp_GProps props;
    if (!reference.IsNull())
        BRepGProp::VolumeProperties(reference, props);
    const double referenceVolume = reference.IsNull() ? 0.0 : props.Mass();
    const int triangles = static_cast<int>(mesh.facets.size());
    if (result != GEI_MESH_SOLID || !body.IsBody() || GEI_BodyVolume(body, &oursVolume) != 1) {
        state.SkipWithError("ours made no solid");
        return;
    }
    if (reference.IsNull() || faceCount(reference) != triangles || body.body->faceCount() != triangles) {
        state.SkipWithError("the two sides' solids do not have a face per triangle");
        return;
    }
    if (!(std::abs(oursVolume - referenceVolume) <= 1e-9 * std::abs(referenceVolume))) {
        state.SkipWithError("the two sides' solids enclose different volumes");
        return;
    }
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, oursTotal / runs, rawTotal / runs);
    state.counters["speedup"] = rawTotal / oursTotal;
    state.counters["triangles"] = triangles;
    state.counters["volume"] = oursVolume;
}
BENCHMARK(MeshToBodyVsSewing)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
