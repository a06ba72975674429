// The interactive hidden line and bodies from facets, each against the kernel's own way of
// doing the same work, in one run.
//
//   HiddenLineVsRaw     GEI_ComputeInteractiveHiddenLine in mode 8 (visible and hidden
//                       pieces, gathered into line entities) of 10, 100 and 1,000 drilled
//                       blocks of 26 faces, and of one body of 10,002 faces, against
//                       HLRBRep_PolyAlgo plus HLRBRep_PolyHLRToShape (all eight visible and
//                       hidden compounds) on the same shapes meshed with the same
//                       parameters. Both mesh once before timing (ours keeps its meshed
//                       copies). Target: ratio at most 1.15.
//   MeshToBodyVsSewing  GEI_MeshToBody of a closed mesh of about 10,000 and 100,000
//                       triangles (corners shared exactly) into a solid, against
//                       BRepBuilderAPI_Sewing of the same triangles made into faces.
//                       Target: at least 10 times faster at 100,000 ("speedup"), growth
//                       near linear.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <HLRBRep_PolyHLRToShape.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/acis/acisgei_link.h"
#include "modeling/acis/acisihl.h"
#include "modeling/acis/acismesh.h"
#include "modeling/acis/acismesh_body.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/kernel_view.h"
#include "platform/kernel/body_occt.h"
#include "platform/kernel/booleans.h"
#include "platform/kernel/hlr.h"
#include "platform/kernel/mesh.h"
#include "platform/kernel/primitives.h"
#include "platform/kernel/query.h"
#include "platform/kernel/transforms.h"
#include "tests/acis/array_mesh.h"

namespace {

class BenchSolid : public EntData, public KernelBodyHolder {
  public:
    BenchSolid() { SetType(ENT_SOLID); }
    KernelObject& KernelField() override { return object; }
    KernelObject object;
};

// An isometric parallel view of the scene.
class IsoView : public KernelView {
  public:
    void GetEyeAndTarget(Pt3D* eye, Pt3D* target, double* n, double* f, int16_t) const override {
        *eye = Pt3D(200, -200, 200);
        *target = Pt3D(0, 0, 0);
        *n = 0.01;
        *f = 1000;
    }
    void WorldToViewPoints(int32_t, Pt3D*, int) const override {}
    Pt3D ViewToWorld(const Pt3D& v) const override { return v; }
    void GetViewWindow(double* l, double* r, double* t, double* b) const override {
        *l = *b = -100;
        *r = *t = 100;
    }
    Pt3D ViewNormal() const override { return Pt3D(-1, 1, -1) * (1 / std::sqrt(3.0)); }
};

// A block 6 x 5 x 1 with a 4 x 5 grid of holes: 26 faces.
tvk::BodyPtr drilledBlock() {
    static tvk::BodyPtr block = [] {
        const tvk::BodyPtr plain = tvk::makeBlock(tvk::Frame{}, 6, 5, 1).body;
        std::vector<tvk::BodyPtr> holes;
        std::vector<const tvk::Body*> tools;
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 5; ++j) {
                const double x = -2.25 + 1.5 * i, y = -2 + j;
                holes.push_back(tvk::makeCylinderCone({x, y, -1}, {x, y, 1}, 0.3, 0.3, 0.3, {1, 0, 0}).body);
                tools.push_back(holes.back().get());
            }
        }
        return tvk::booleanOp(tvk::BooleanKind::subtract, *plain, tools).body;
    }();
    return block;
}

// n drilled blocks on a grid, each its own body.
std::vector<tvk::BodyPtr> blocks(int n) {
    std::vector<tvk::BodyPtr> out;
    const int side = static_cast<int>(std::ceil(std::sqrt(n)));
    for (int i = 0; i < n; ++i) {
        const tvk::Point3 at{8.0 * (i % side), 7.0 * (i / side), 0.0};
        out.push_back(tvk::transformRigid(*drilledBlock(), tvk::translation(at)).body);
    }
    return out;
}

// One body of 1,667 boxes on a grid: 10,002 faces.
tvk::BodyPtr boxField() {
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (int i = 0; i < 1667; ++i) {
        const double x = 2.0 * (i % 41), y = 2.0 * (i / 41);
        const tvk::BodyPtr box = tvk::makeBlock(tvk::Frame{{x, y, 0.5 * (i % 3)}}, 1, 1, 1 + 0.2 * (i % 5)).body;
        builder.Add(compound, tvk::shapeOf(*box));
    }
    return tvk::makeBody(compound);
}

// The raw algorithm's input: the same shapes meshed with the picture's parameters.
std::vector<TopoDS_Shape> meshedCopies(const std::vector<tvk::BodyPtr>& bodies) {
    std::vector<TopoDS_Shape> out;
    tvk::FacetParams params;
    params.normalTolerance = 20.0;
    params.fine = false;
    for (const tvk::BodyPtr& body : bodies) {
        const tvk::Box3 box = tvk::boundingBox(*body);
        const double diagonal = std::hypot(box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z);
        const tvk::EffectiveFacetParams e = tvk::effectiveFacetParams(params, diagonal);
        TopoDS_Shape copy = BRepBuilderAPI_Copy(tvk::shapeOf(*body), Standard_False, Standard_False).Shape();
        IMeshTools_Parameters mp;
        mp.Deflection = e.chord;
        mp.Angle = e.angleRadians;
        mp.InParallel = false;
        BRepMesh_IncrementalMesh mesher(copy, mp);
        out.push_back(copy);
    }
    return out;
}

size_t rawHiddenLines(const std::vector<TopoDS_Shape>& shapes) {
    Handle(HLRBRep_PolyAlgo) algo = new HLRBRep_PolyAlgo();
    for (const TopoDS_Shape& s : shapes)
        algo->Load(s);
    algo->Projector(HLRAlgo_Projector(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(1, -1, 1))));
    algo->Update();
    HLRBRep_PolyHLRToShape shapesOut;
    shapesOut.Update(algo);
    size_t n = 0;
    for (const TopoDS_Shape& c :
         {shapesOut.VCompound(), shapesOut.Rg1LineVCompound(), shapesOut.RgNLineVCompound(),
          shapesOut.OutLineVCompound(), shapesOut.HCompound(), shapesOut.Rg1LineHCompound(),
          shapesOut.RgNLineHCompound(), shapesOut.OutLineHCompound()})
        n += c.IsNull() ? 0 : 1;
    return n;
}

void HiddenLineVsRaw(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<tvk::BodyPtr> bodies = n > 0 ? blocks(n) : std::vector<tvk::BodyPtr>{boxField()};
    std::vector<std::unique_ptr<BenchSolid>> solids;
    kelList entities;
    int faces = 0;
    for (const tvk::BodyPtr& b : bodies) {
        solids.push_back(std::make_unique<BenchSolid>());
        GEI_ReplaceBody(solids.back().get(), KernelObject::OfBody(b), false);
        entities.Add(solids.back().get());
        faces += b->faceCount();
    }
    const std::vector<TopoDS_Shape> meshed = meshedCopies(bodies);
    const IsoView view;
    kelList output;
    auto clearOutput = [&] {
        for (int32_t i = 0; i < output.GetCount(); ++i)
            delete static_cast<EntData*>(output.GetAt(i));
        output.RemoveAll();
    };
    tvk::setHlrCacheBudget(size_t(1) << 31);
    // Both mesh before timing: ours into its cache, the raw copies above.
    GEI_ComputeInteractiveHiddenLine(&view, GEI_IHL_DIMMED, 0, 0, &entities, &output, 0);
    const int lines = output.GetCount();
    clearOutput();

    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            const double seconds = bench::TimeOf([&] {
                benchmark::DoNotOptimize(
                    GEI_ComputeInteractiveHiddenLine(&view, GEI_IHL_DIMMED, 0, 0, &entities, &output, 0));
            });
            clearOutput();
            return seconds;
        },
        [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(rawHiddenLines(meshed)); }); });
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1000.0 * t.ours / runs;
    state.counters["raw_ms"] = 1000.0 * t.reference / runs;
    state.counters["ratio"] = t.ours / t.reference;
    state.counters["faces"] = faces;
    state.counters["lines"] = lines;
}
BENCHMARK(HiddenLineVsRaw)->Arg(10)->Arg(100)->Arg(1000)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// A closed sphere mesh of about `triangles` triangles, its radius jittered so that no
// two triangles lie in one plane, as a scanned mesh's do not.
class SphereMesh : public torvex::test::ArrayMesh {
  public:
    explicit SphereMesh(int triangles) {
        const int around = static_cast<int>(std::sqrt(triangles));
        const int rings = std::max(3, triangles / (2 * around) + 1);
        auto radius = [](int k) { return 10.0 * (1.0 + 0.01 * std::sin(12.9898 * k) * std::cos(78.233 * k)); };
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

// The triangles as faces, sewn by OpenCASCADE within the same tolerance.
size_t rawSewing(const SphereMesh& mesh) {
    BRepBuilderAPI_Sewing sewing(0.001);
    auto point = [&](int32_t i) {
        const DPt3D& p = mesh.points[static_cast<size_t>(i)];
        return gp_Pnt(p.x, p.y, p.z);
    };
    for (const FacetRec& f : mesh.facets) {
        const TopoDS_Wire wire =
            BRepBuilderAPI_MakePolygon(point(f.point0), point(f.point1), point(f.point2), Standard_True).Wire();
        sewing.Add(BRepBuilderAPI_MakeFace(wire, Standard_True).Face());
    }
    sewing.Perform();
    return sewing.SewedShape().IsNull() ? 0 : 1;
}

void MeshToBodyVsSewing(benchmark::State& state) {
    Ent_SetFacetMeshSource(ENT_MESH, torvex::test::ArrayMeshSource);
    const SphereMesh mesh(static_cast<int>(state.range(0)));
    double oursTotal = 0.0, rawTotal = 0.0;
    int16_t result = 0;
    for (auto _ : state) {
        BenchSolid target;
        oursTotal += bench::TimeOf([&] { result = GEI_MeshToBody(const_cast<SphereMesh*>(&mesh), &target); });
        rawTotal += bench::TimeOf([&] { benchmark::DoNotOptimize(rawSewing(mesh)); });
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1000.0 * oursTotal / runs;
    state.counters["raw_ms"] = 1000.0 * rawTotal / runs;
    state.counters["speedup"] = rawTotal / oursTotal;
    state.counters["triangles"] = static_cast<double>(mesh.facets.size());
    state.counters["result"] = result;
}
BENCHMARK(MeshToBodyVsSewing)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
