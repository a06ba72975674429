// Faceting, nearest points and wireframe of the kernel interface, each against the
// kernel's own way of doing the same work, in one loop.
//
//   FacetCurvedVsRaw   GEI_FacetEntity of a body of spheres, tori and B-spline faces
//                      (100, 1,000, 10,000 faces) into a face list, against
//                      BRepMesh_IncrementalMesh on a fresh copy of the same shape plus
//                      reading its triangulations (nodes, triangles, and normals from
//                      the surfaces as ours has them). Target: ratio at most 1.2.
//   FacetPlateVsRaw    the 100 x 100 x 10 plate with 1,600 holes. Target: raw at
//                      least 50 times ours ("speedup").
//   FacetManyBodies    10, 100 and 1,000 bodies of 100 faces each (drilled plates),
//                      one entity each: the time per body must not grow (Google
//                      Benchmark's fit: N).
//   ClosestPointVsRaw  GEI_ClosestPoint on a 5,000-face body against
//                      BRepExtrema_DistShapeShape on the whole body, for the same
//                      points. Target: ratio at most 1.5.
//   WireframeDraw      GEI_DrawWire of a 1,000-face body with 3 x 3 isolines and
//                      silhouettes into the entity's display buffer. Target: under 20 ms.
// Before timing, the faceting pairs check that both sides mesh every face and that the
// areas their triangles cover agree within 1% of the exact area ("area_difference"), and
// the nearest points that both give the same distance (1e-7) for every point; a
// difference skips the benchmark. The facet cache is off: every run facets anew.
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <IMeshTools_Parameters.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/acis/draw/wireframe.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"

namespace {

constexpr double kChord = 0.05;  // chord height of the comparisons with the raw mesher
constexpr double kAngleDeg = 20.0;

// A solid or surface entity keeping a face list and a display buffer.
class BenchEntity : public EntData, public KernelBodyHolder {
  public:
    explicit BenchEntity(int32_t type) { SetType(type); }
    KernelObject& KernelField() override { return object; }
    void ClearFacets() override { faces.reset(); }
    FaceListClass* FacetList(bool create) override {
        if (!faces && create)
            faces = std::make_unique<FaceListClass>();
        return faces.get();
    }
    uint8_t SilhouetteSetting() const override { return 1; }
    void IsolineCounts(int16_t* u, int16_t* v) const override {
        *u = 3;
        *v = 3;
    }
    std::vector<float>* DisplayPolylines() override { return &polylines; }

    KernelObject object;
    std::unique_ptr<FaceListClass> faces;
    std::vector<float> polylines;
};

tvk::BodyPtr compoundBody(const std::vector<TopoDS_Shape>& shapes) {
    BRep_Builder b;
    TopoDS_Compound c;
    b.MakeCompound(c);
    for (const TopoDS_Shape& s : shapes)
        b.Add(c, s);
    return tvk::makeBody(c);
}

// n curved faces on a grid: spheres, tori and ellipsoids (B-spline faces) in turn.
const tvk::BodyPtr& curvedBody(int n) {
    static std::map<int, tvk::BodyPtr> cache;
    if (auto it = cache.find(n); it != cache.end())
        return it->second;
    const tvk::BodyPtr ellipsoid = tvk::makeEllipsoid(tvk::Frame{}, 1.0, 0.7, 0.5).body;
    std::vector<TopoDS_Shape> shapes;
    const int side = static_cast<int>(std::ceil(std::sqrt(n)));
    for (int i = 0; i < n; ++i) {
        const gp_Pnt at(3.0 * (i % side), 3.0 * (i / side), 0.0);
        switch (i % 3) {
            case 0:
                shapes.push_back(BRepPrimAPI_MakeSphere(at, 1.0).Shape());
                break;
            case 1:
                shapes.push_back(BRepPrimAPI_MakeTorus(gp_Ax2(at, gp::DZ()), 1.0, 0.3).Shape());
                break;
            default: {
                gp_Trsf move;
                move.SetTranslation(gp_Vec(at.XYZ()));
                shapes.push_back(tvk::shapeOf(*ellipsoid).Moved(TopLoc_Location(move)));
                break;
            }
        }
    }
    return cache.emplace(n, compoundBody(shapes)).first->second;
}

const tvk::BodyPtr& drilledPlate() {
    static tvk::BodyPtr plate = [] {
        const tvk::BodyPtr block = tvk::makeBlock(tvk::Frame{{50.0, 50.0, 5.0}}, 100.0, 100.0, 10.0).body;
        std::vector<tvk::BodyPtr> holes;
        std::vector<const tvk::Body*> tools;
        const int n = 40;
        const double pitch = 100.0 / n, r = pitch / 4;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const double x = pitch * (i + 0.5), y = pitch * (j + 0.5);
                holes.push_back(tvk::makeCylinderCone({x, y, -1.0}, {x, y, 11.0}, r, r, r, {1, 0, 0}).body);
            }
        }
        for (const tvk::BodyPtr& h : holes)
            tools.push_back(h.get());
        return tvk::booleanOp(tvk::BooleanKind::subtract, *block, tools).body;
    }();
    return plate;
}

FacetParams ourParams() {
    FacetParams p;
    p.surfaceTolerance = kChord;
    p.normalTolerance = kAngleDeg;
    return p;
}

// What the faceting comparisons produce: every face of the body as triangles
// (with normals) within the same chord and angle. The check before timing
// asks both sides for the faces they meshed and the area their triangles
// cover; `covered`, when given, receives them.
struct Coverage {
    int faces = 0;
    double area = 0.0;
};

double triangleArea(const gp_XYZ& a, const gp_XYZ& b, const gp_XYZ& c) {
    return 0.5 * (b - a).Crossed(c - a).Modulus();
}

int32_t facetOurs(const tvk::BodyPtr& body, Coverage* covered = nullptr) {
    BenchEntity e(ENT_SOLID);
    e.object = KernelObject::OfBody(body);
    const int32_t facets = GEI_FacetEntity(&e, ourParams(), 0, 1, nullptr);
    if (covered != nullptr && e.faces) {
        const FaceListClass& list = *e.faces;
        for (int32_t f = 0; f < list.GetCount(); ++f) {
            const DPt3D* v = list.GetVerticesAt(f);
            auto at = [&](int32_t i) { return gp_XYZ(v[i].x, v[i].y, v[i].z); };
            covered->faces += list.GetFacetCountAt(f) > 0 ? 1 : 0;
            for (int32_t k = 0; k < list.GetFacetCountAt(f); ++k) {
                const FacetRec& r = list.GetFacetsAt(f)[k];
                covered->area += triangleArea(at(r.point0), at(r.point1), at(r.point2));
                if (r.point3 >= 0)
                    covered->area += triangleArea(at(r.point2), at(r.point3), at(r.point0));
            }
        }
    }
    return facets;
}

// BRepMesh on a fresh copy, then every face's nodes, triangles and surface normals read out.
size_t facetRaw(const TopoDS_Shape& shape, Coverage* covered = nullptr) {
    const TopoDS_Shape copy = BRepBuilderAPI_Copy(shape, Standard_False, Standard_False).Shape();
    IMeshTools_Parameters mp;
    mp.Deflection = kChord;
    mp.Angle = kAngleDeg * std::numbers::pi / 180.0;
    mp.InParallel = false;
    BRepMesh_IncrementalMesh mesher(copy, mp);
    size_t triangles = 0;
    std::vector<float> points, normals;
    std::vector<int32_t> indices;
    for (TopExp_Explorer ex(copy, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
        if (tri.IsNull())
            continue;
        const gp_Trsf t = loc.Transformation();
        BRepAdaptor_Surface surface(face, Standard_False);
        points.clear();
        normals.clear();
        indices.clear();
        for (int i = 1; i <= tri->NbNodes(); ++i) {
            const gp_Pnt p = tri->Node(i).Transformed(t);
            points.insert(points.end(), {float(p.X()), float(p.Y()), float(p.Z())});
            if (tri->HasUVNodes()) {
                gp_Pnt q;
                gp_Vec du, dv;
                surface.D1(tri->UVNode(i).X(), tri->UVNode(i).Y(), q, du, dv);
                gp_Vec n = du.Crossed(dv);
                if (n.Magnitude() > 1e-12)
                    n.Normalize();
                normals.insert(normals.end(), {float(n.X()), float(n.Y()), float(n.Z())});
            }
        }
        for (int k = 1; k <= tri->NbTriangles(); ++k) {
            int a, b, c;
            tri->Triangle(k).Get(a, b, c);
            indices.insert(indices.end(), {a - 1, b - 1, c - 1});
        }
        triangles += static_cast<size_t>(tri->NbTriangles());
        benchmark::DoNotOptimize(indices.data());
        if (covered != nullptr) {
            covered->faces += tri->NbTriangles() > 0 ? 1 : 0;
            auto at = [&](int32_t i) { return gp_XYZ(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]); };
            for (size_t k = 0; k < indices.size(); k += 3)
                covered->area += triangleArea(at(indices[k]), at(indices[k + 1]), at(indices[k + 2]));
        }
    }
    return triangles;
}

// Ours and the raw way in turn (which goes first alternates); reports both totals and
// their ratio.
template <typename Ours, typename Raw>
void interleaved(benchmark::State& state, Ours ours, Raw raw) {
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf(ours); }, [&] { return bench::TimeOf(raw); });
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1000.0 * t.ours / n;
    state.counters["raw_ms"] = 1000.0 * t.reference / n;
    state.counters["ratio"] = t.ours / t.reference;
    state.counters["speedup"] = t.reference / t.ours;
}

// Both sides mesh every face, and the areas their triangles cover agree with
// each other within 1% of the body's exact area (each lies within the chord
// of the surfaces, on its own points).
bool sameCoverage(benchmark::State& state, const tvk::BodyPtr& body) {
    Coverage ours, raw;
    facetOurs(body, &ours);
    facetRaw(tvk::shapeOf(*body), &raw);
    GProp_GProps props;
    BRepGProp::SurfaceProperties(tvk::shapeOf(*body), props);
    state.counters["area"] = props.Mass();
    state.counters["area_difference"] = std::abs(ours.area - raw.area) / props.Mass();
    return bench::Agree(state, ours.faces == body->faceCount() && raw.faces == body->faceCount(),
                        "faces meshed: ours " + std::to_string(ours.faces) + ", the reference " +
                            std::to_string(raw.faces) + " of " + std::to_string(body->faceCount())) &&
           bench::Agree(state, std::abs(ours.area - raw.area) <= 0.01 * props.Mass(),
                        "areas covered: ours " + std::to_string(ours.area) + ", the reference " +
                            std::to_string(raw.area));
}

void FacetCurvedVsRaw(benchmark::State& state) {
    acis_SetFacetCacheBudget(0);
    const tvk::BodyPtr& body = curvedBody(static_cast<int>(state.range(0)));
    if (!sameCoverage(state, body))
        return;
    int32_t facets = 0;
    interleaved(
        state, [&] { facets = facetOurs(body); },
        [&] { benchmark::DoNotOptimize(facetRaw(tvk::shapeOf(*body))); });
    state.counters["faces"] = body->faceCount();
    state.counters["facets"] = facets;
}
BENCHMARK(FacetCurvedVsRaw)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void FacetPlateVsRaw(benchmark::State& state) {
    acis_SetFacetCacheBudget(0);
    const tvk::BodyPtr& plate = drilledPlate();
    if (!sameCoverage(state, plate))
        return;
    interleaved(
        state, [&] { benchmark::DoNotOptimize(facetOurs(plate)); },
        [&] { benchmark::DoNotOptimize(facetRaw(tvk::shapeOf(*plate))); });
    state.counters["faces"] = plate->faceCount();
}
BENCHMARK(FacetPlateVsRaw)->Unit(benchmark::kMillisecond)->Iterations(2);

// A body of 100 faces: a plate's 6 faces and the walls of 94 holes drilled through it.
const tvk::BodyPtr& hundredFaceBody() {
    static tvk::BodyPtr plate = [] {
        const tvk::BodyPtr block = tvk::makeBlock(tvk::Frame{{5.0, 5.0, 0.5}}, 10.0, 10.0, 1.0).body;
        std::vector<tvk::BodyPtr> holes;
        std::vector<const tvk::Body*> tools;
        for (int i = 0; i < 94; ++i) {
            const double x = 0.5 + (i % 10), y = 0.5 + (i / 10);
            holes.push_back(tvk::makeCylinderCone({x, y, -1.0}, {x, y, 2.0}, 0.3, 0.3, 0.3, {1, 0, 0}).body);
        }
        for (const tvk::BodyPtr& h : holes)
            tools.push_back(h.get());
        return tvk::booleanOp(tvk::BooleanKind::subtract, *block, tools).body;
    }();
    return plate;
}

void FacetManyBodies(benchmark::State& state) {
    acis_SetFacetCacheBudget(0);
    const int bodies = static_cast<int>(state.range(0));
    const tvk::BodyPtr& one = hundredFaceBody();
    // Separate bodies, one entity each.
    std::vector<std::unique_ptr<BenchEntity>> entities;
    for (int i = 0; i < bodies; ++i) {
        auto e = std::make_unique<BenchEntity>(ENT_SOLID);
        e->object = KernelObject::OfBody(tvk::makeBody(tvk::shapeOf(*one)));
        entities.push_back(std::move(e));
    }
    for (auto _ : state) {
        for (auto& e : entities)
            benchmark::DoNotOptimize(GEI_FacetEntity(e.get(), ourParams(), 0, 1, nullptr));
    }
    state.SetComplexityN(bodies);
    state.counters["faces_per_body"] = one->faceCount();
    state.counters["ms_per_body"] =
        benchmark::Counter(static_cast<double>(bodies),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FacetManyBodies)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A body of 5,000 faces: 834 separate blocks on a grid (6 faces each, 5,004 in all).
const tvk::BodyPtr& manyFaceBody() {
    static tvk::BodyPtr body = [] {
        std::vector<TopoDS_Shape> shapes;
        const tvk::BodyPtr block = tvk::makeBlock(tvk::Frame{}, 1.0, 1.0, 1.0).body;
        for (int i = 0; i < 834; ++i) {
            gp_Trsf move;
            move.SetTranslation(gp_Vec(2.0 * (i % 29), 2.0 * (i / 29), 0.0));
            shapes.push_back(tvk::shapeOf(*block).Moved(TopLoc_Location(move)));
        }
        return compoundBody(shapes);
    }();
    return body;
}

void ClosestPointVsRaw(benchmark::State& state) {
    BenchEntity e(ENT_SOLID);
    e.object = KernelObject::OfBody(manyFaceBody());
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(-2.0, 58.0), z(-3.0, 3.0);
    std::vector<Pt3D> points;
    for (int i = 0; i < 20; ++i)
        points.emplace_back(x(random), x(random), z(random));
    // The face boxes are made on first use, once per body: not part of a query.
    int32_t face = -1;
    GEI_ClosestPoint(&e, points[0], nullptr, nullptr, nullptr, &face);
    const TopoDS_Shape& shape = tvk::shapeOf(*e.object.body);
    // Both give the distance to the nearest point of the body, point by point.
    for (const Pt3D& p : points) {
        Pt3D closest;
        GEI_ClosestPoint(&e, p, &closest, nullptr, nullptr, &face);
        BRepExtrema_DistShapeShape dss(BRepBuilderAPI_MakeVertex(gp_Pnt(p.x, p.y, p.z)).Vertex(), shape);
        const double ours = Pt3D_Distance(p, closest);
        if (!bench::Agree(state, dss.IsDone() && std::abs(ours - dss.Value()) <= 1e-7,
                          "distance " + std::to_string(ours) + " against " + std::to_string(dss.Value())))
            return;
    }
    double worst = 0.0;
    interleaved(
        state,
        [&] {
            for (const Pt3D& p : points) {
                Pt3D closest;
                int32_t id = -1;
                GEI_ClosestPoint(&e, p, &closest, nullptr, nullptr, &id);
                benchmark::DoNotOptimize(closest);
            }
        },
        [&] {
            for (const Pt3D& p : points) {
                BRepExtrema_DistShapeShape dss(BRepBuilderAPI_MakeVertex(gp_Pnt(p.x, p.y, p.z)).Vertex(),
                                               shape);
                worst = std::max(worst, dss.Value());
                benchmark::DoNotOptimize(worst);
            }
        });
    state.counters["faces"] = e.object.body->faceCount();
}
BENCHMARK(ClosestPointVsRaw)->Unit(benchmark::kMillisecond)->Iterations(5);

// 1,000 faces: 250 cylinders (three faces each) and 250 spheres.
const tvk::BodyPtr& wireBody() {
    static tvk::BodyPtr body = [] {
        std::vector<TopoDS_Shape> shapes;
        for (int i = 0; i < 250; ++i) {
            const gp_Pnt at(3.0 * (i % 16), 3.0 * (i / 16), 0.0);
            shapes.push_back(BRepPrimAPI_MakeCylinder(gp_Ax2(at, gp::DZ()), 1.0, 2.0).Shape());
            shapes.push_back(BRepPrimAPI_MakeSphere(at.Translated(gp_Vec(0, 0, 4)), 1.0).Shape());
        }
        return compoundBody(shapes);
    }();
    return body;
}

// A view looking at the model from the side and above.
class SideView : public EntServices {
  public:
    bool CurrentViewCamera(Pt3D* eye, Pt3D* reference, double* depth) const override {
        *eye = Pt3D(-50, -80, 60);
        *reference = Pt3D(24, 24, 0);
        *depth = 100;
        return true;
    }
};

void WireframeDraw(benchmark::State& state) {
    SideView view;
    ent_SetServices(&view);
    BenchEntity e(ENT_ASURF);
    e.object = KernelObject::OfBody(wireBody());
    size_t floats = 0;
    for (auto _ : state) {
        e.polylines.clear();
        GEI_DrawWire(e.object, nullptr, &e);
        floats = e.polylines.size();
    }
    ent_SetServices(nullptr);
    state.counters["faces"] = e.object.body->faceCount();
    state.counters["polylines"] = e.polylines.empty() ? 0 : e.polylines[0];
    state.counters["floats"] = static_cast<double>(floats);
}
BENCHMARK(WireframeDraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
