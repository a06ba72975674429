// What kernel surfaces cost to show, pick, save, open and move, each against
// OpenCASCADE or the bare arrays on the same input in one run.
//
//   WireframeVsOcct  ASurfClass::TessellateWire (silhouettes off) of a
//                    1,000-face B-spline sheet: one curve per edge and 4 x 4
//                    isolines per face, tessellated; against BRepAdaptor_Curve
//                    with GCPnts_TangentialDeflection on the same edges plus
//                    Adaptor3d_IsoCurve isolines at the same parameters, at the
//                    curves' turn of 0.35 and a chord of 0.0005 (still fewer
//                    points than ours: "points" and "reference_points").
//                    Target: "ratio" at most 1.3.
//   WindowPick       a window face pick (first pass, faces) around one face of
//                    that sheet in a parallel view. Target: "pick_ms" under 20.
//   SaveVsRaw, OpenVsRaw  WriteData and ReadData of 1,000 free surfaces, each
//                    with its body in its record, against BinTools::Write and
//                    BinTools::Read of the same shapes. Target: "ratio" at most 1.2.
//   RigidMoveVsArrays  Transform (a rotation and a translation) of a surface
//                    of 100,000 facets, which moves the body and its facets in
//                    place, against transforming its face-list arrays alone.
//                    Target: "ratio" at most 1.1.
// Before timing, both sides of each pair are run once: the wireframes must have
// as many curves, the files must give back the same face counts, the moves the
// same facet count.
#include <benchmark/benchmark.h>

#include <Adaptor3d_IsoCurve.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <BinTools.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/temp_path.h"
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/display/view/view.h"
#include "modeling/math/matrix3d.h"
#include "modeling/selection/hittest/hittest_provider.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/booleans/heal.h"
#include "platform/kernel/geometry/geom_fit.h"

namespace {

constexpr int kColumns = 40, kRows = 25;  // 1,000 faces of 1 x 1
constexpr int kIsolines = 4;
constexpr int kSaved = 1000;
// The reference's tessellation: the turn the curves' flattening allows, and a fine chord.
constexpr double kAngle = 0.35;
constexpr double kChord = 0.0005;

double Height(double x, double y) {
    return 0.4 * std::sin(0.3 * x) * std::cos(0.4 * y);
}

tvk::BodyPtr Patch(double x0, double y0) {
    auto f = [](double u, double v, tvk::Point3* p) {
        *p = tvk::Point3{u, v, Height(u, v)};
        return true;
    };
    return tvk::geom::fitSurfaceFunction(f, x0, x0 + 1, y0, y0 + 1, 1e-3).body;
}

// The sheet of kColumns x kRows patches sewn into one body.
tvk::BodyPtr BigSheet() {
    static const tvk::BodyPtr sheet = [] {
        std::vector<tvk::BodyPtr> patches;
        for (int i = 0; i < kColumns; ++i)
            for (int j = 0; j < kRows; ++j)
                patches.push_back(Patch(i, j));
        bool closed = false;
        return tvk::sewBodies(patches, 1e-3, &closed).body;
    }();
    return sheet;
}

// The program's curve services for kernel curves, as the program installs them.
struct CurveKinds {
    CurveKinds() {
        curve_SetKernel(&acis_CurveKernel());
        acis_RegisterAnalyticCurves();
        acis_RegisterFreeformCurves();
    }
};

std::unique_ptr<ASurfClass> SheetSurface(const tvk::BodyPtr& body) {
    auto s = std::make_unique<ASurfClass>();
    s->SetSubType(ASURF_FREE);
    s->SetState(0);
    s->fields.IsoU = kIsolines;
    s->fields.IsoV = kIsolines;
    GEI_ReplaceBody(s.get(), KernelObject::OfBody(body), true);
    return s;
}

// The reference wireframe: every edge and the isolines of every face, faceted.
size_t ReferenceWireframe(const TopoDS_Shape& shape, size_t* points) {
    size_t curves = 0, count = 0;
    TopTools_IndexedMapOfShape edges, faces;
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& e = TopoDS::Edge(edges(i));
        if (BRep_Tool::Degenerated(e))
            continue;
        BRepAdaptor_Curve c(e);
        GCPnts_TangentialDeflection d(c, kAngle, kChord);
        count += static_cast<size_t>(d.NbPoints());
        ++curves;
    }
    for (int i = 1; i <= faces.Extent(); ++i) {
        Handle(BRepAdaptor_Surface) s = new BRepAdaptor_Surface(TopoDS::Face(faces(i)));
        const double u0 = s->FirstUParameter(), u1 = s->LastUParameter();
        const double v0 = s->FirstVParameter(), v1 = s->LastVParameter();
        for (int k = 1; k <= kIsolines; ++k) {
            for (GeomAbs_IsoType kind : {GeomAbs_IsoU, GeomAbs_IsoV}) {
                const double at = kind == GeomAbs_IsoU ? u0 + (u1 - u0) * k / (kIsolines + 1)
                                                       : v0 + (v1 - v0) * k / (kIsolines + 1);
                Adaptor3d_IsoCurve iso(s, kind, at);
                GCPnts_TangentialDeflection d(iso, kAngle, kChord);
                count += static_cast<size_t>(d.NbPoints());
                ++curves;
            }
        }
    }
    *points = count;
    return curves;
}

size_t DisplayPoints(const ASurfClass& s) {
    size_t n = 0;
    for (const WireCurves* list : {&s.EdgeCurves(), &s.IsoCurves()})
        for (const auto& c : *list)
            n += static_cast<size_t>(std::max(c->NumDPoints(), c->NumDefPts()));
    return n;
}

void BM_WireframeVsOcct(benchmark::State& state) {
    CurveKinds kinds;
    std::unique_ptr<ASurfClass> s = SheetSurface(BigSheet());
    s->TessellateWire(1);
    size_t refPoints = 0;
    const size_t refCurves = ReferenceWireframe(tvk::shapeOf(*BigSheet()), &refPoints);
    const size_t ours = s->EdgeCurves().size() + s->IsoCurves().size();
    if (!bench::Agree(state, ours == refCurves,
                      std::to_string(ours) + " curves against " + std::to_string(refCurves)))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            s->ClearWireframe();
            return bench::TimeOf([&] { s->TessellateWire(1); });
        },
        [&] {
            size_t points = 0;
            return bench::TimeOf(
                [&] { benchmark::DoNotOptimize(ReferenceWireframe(tvk::shapeOf(*BigSheet()), &points)); });
        });
    state.counters["ratio"] = t.ours / t.reference;
    state.counters["curves"] = static_cast<double>(ours);
    state.counters["points"] = static_cast<double>(DisplayPoints(*s));
    state.counters["reference_points"] = static_cast<double>(refPoints);
}
BENCHMARK(BM_WireframeVsOcct)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

class RequestFields : public PickRequestReader {
  public:
    uint32_t SubElementFlags(const PickRequest* r) const override {
        return r != nullptr ? r->subElements : 32;
    }
};

void BM_WindowPick(benchmark::State& state) {
    CurveKinds kinds;
    std::unique_ptr<ASurfClass> s = SheetSurface(BigSheet());
    ViewClass view;
    view.SetScreenExtents(0, 0, 800, 800);
    view.SetEyeAndTarget(Pt3D(30, -20, 40), Pt3D(20, 12, 0), Pt3D(0, 0, 1));
    view.SetViewWindow(-40, -40, -1000, 40, 40, 1000);
    RequestFields fields;
    HitTestProvider hits;
    hits.SetView(&view);
    hits.SetRequestReader(&fields);
    HitTestPortScope scope(&hits);
    s->EnsureWireframe();
    // The window around the patch over (10..11, 10..11).
    double box[4] = {1e300, 1e300, -1e300, -1e300};
    for (double x : {10.0, 11.0})
        for (double y : {10.0, 11.0}) {
            Pt3D v(x, y, Height(x, y));
            view.WorldToViewPoints(1, &v);
            box[0] = std::min(box[0], v.x - 0.02);
            box[1] = std::min(box[1], v.y - 0.02);
            box[2] = std::max(box[2], v.x + 0.02);
            box[3] = std::max(box[3], v.y + 0.02);
        }
    PickRequest request;
    request.subElements = PICK_SUB_FACES;
    PickResult hit;
    hit.pointPick = 0;
    s->Pick(&request, &hit, box);
    if (!bench::Agree(state, hit.Count() == 1 && hit.kind == PICK_KIND_FACE,
                      "the window picked " + std::to_string(hit.Count()) + " faces"))
        return;
    double total = 0.0;
    for (auto _ : state) {
        hit.Clear();
        hit.pointPick = 0;
        s->SetPointMarks(0, nullptr, 0);
        total += bench::TimeOf([&] { s->Pick(&request, &hit, box); });
    }
    state.counters["pick_ms"] = 1000.0 * total / state.iterations();
}
BENCHMARK(BM_WindowPick)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();

// ---- save and open ----

struct Saved {
    std::vector<std::unique_ptr<ASurfClass>> surfaces;
    Saved() {
        for (int i = 0; i < kSaved; ++i) {
            surfaces.push_back(SheetSurface(Patch(i % 40, i / 40)));
            surfaces.back()->SetState(2);
        }
    }
};

Saved& TheSaved() {
    static Saved saved;
    return saved;
}

double SaveOurs(const std::string& path) {
    return bench::TimeOf([&] {
        FILE* file = FIO_Open(FIO_MODE_BINARY, FIO_OP_WRITE, path.c_str());
        for (auto& s : TheSaved().surfaces)
            if (s->WriteData(file, FIO_MODE_BINARY, 10) == 0)
                std::abort();
        if (!FIO_Close(file, FIO_MODE_BINARY))
            std::abort();
    });
}

double SaveRaw(const std::string& path) {
    return bench::TimeOf([&] {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (auto& s : TheSaved().surfaces)
            BinTools::Write(tvk::shapeOf(*s->body.body), out, Standard_False, Standard_False,
                            BinTools_FormatVersion_VERSION_3);
        out.close();
        if (!out)
            std::abort();
    });
}

// The faces of every surface read back; empty entries where a read failed.
std::vector<int> OpenOurs(const std::string& path, double* seconds) {
    std::vector<std::unique_ptr<ASurfClass>> read(kSaved);
    *seconds = bench::TimeOf([&] {
        FILE* file = FIO_Open(FIO_MODE_BINARY, FIO_OP_READ, path.c_str());
        for (auto& s : read) {
            s = std::make_unique<ASurfClass>();
            s->ReadData(file, FIO_MODE_BINARY);
        }
        FIO_Close(file, FIO_MODE_BINARY);
    });
    std::vector<int> faces;
    for (auto& s : read)
        faces.push_back(s->body.IsBody() ? s->body.body->faceCount() : 0);
    return faces;
}

std::vector<int> OpenRaw(const std::string& path, double* seconds) {
    std::vector<TopoDS_Shape> read(kSaved);
    *seconds = bench::TimeOf([&] {
        std::ifstream in(path, std::ios::binary);
        for (TopoDS_Shape& shape : read)
            BinTools::Read(shape, in);
    });
    std::vector<int> faces;
    for (const TopoDS_Shape& shape : read) {
        TopTools_IndexedMapOfShape map;
        if (!shape.IsNull())
            TopExp::MapShapes(shape, TopAbs_FACE, map);
        faces.push_back(map.Extent());
    }
    return faces;
}

void BM_SaveVsRaw(benchmark::State& state) {
    const std::string ours = bench::TempPath("surface_entity_bench", "_ours"),
                      raw = bench::TempPath("surface_entity_bench", "_raw");
    SaveOurs(ours);
    SaveRaw(raw);
    double unused = 0.0;
    if (!bench::Agree(state, OpenOurs(ours, &unused) == OpenRaw(raw, &unused), "the files give other faces"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return SaveOurs(ours); }, [&] { return SaveRaw(raw); });
    state.counters["ratio"] = t.ours / t.reference;
    std::remove(ours.c_str());
    std::remove(raw.c_str());
}
BENCHMARK(BM_SaveVsRaw)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

void BM_OpenVsRaw(benchmark::State& state) {
    const std::string ours = bench::TempPath("surface_entity_bench", "_ours"),
                      raw = bench::TempPath("surface_entity_bench", "_raw");
    SaveOurs(ours);
    SaveRaw(raw);
    double unused = 0.0;
    if (!bench::Agree(state, OpenOurs(ours, &unused) == OpenRaw(raw, &unused), "the files give other faces"))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            double s = 0.0;
            OpenOurs(ours, &s);
            return s;
        },
        [&] {
            double s = 0.0;
            OpenRaw(raw, &s);
            return s;
        });
    state.counters["ratio"] = t.ours / t.reference;
    std::remove(ours.c_str());
    std::remove(raw.c_str());
}
BENCHMARK(BM_OpenVsRaw)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

// ---- rigid moves ----

// A surface of one patch whose face list holds 100,000 facets (a grid of
// triangles over the patch), as if faceted finely.
std::unique_ptr<ASurfClass> FacetedSurface() {
    std::unique_ptr<ASurfClass> s = SheetSurface(Patch(0, 0));
    FaceListClass* list = s->FacetList(true);
    list->ClearFaces();
    constexpr int kSide = 224;  // 2 x 224 x 224 = 100,352 triangles
    const int32_t face = s->body.body->faceId(0);
    list->AddFace(face, (kSide + 1) * (kSide + 1), (kSide + 1) * (kSide + 1), 2 * kSide * kSide);
    for (int j = 0; j <= kSide; ++j)
        for (int i = 0; i <= kSide; ++i) {
            const double x = static_cast<double>(i) / kSide, y = static_cast<double>(j) / kSide;
            list->AddVertex(face, x, y, Height(x, y));
            const DPt3D up(0, 0, 1);
            list->AddNormal(face, &up);
        }
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i) {
            const int32_t a = j * (kSide + 1) + i, b = a + 1, c = a + kSide + 1, d = c + 1;
            list->AddFacet(face, a, b, d, -1, a, b, d, -1);
            list->AddFacet(face, a, d, c, -1, a, d, c, -1);
        }
    s->fields.FacetState = 0;
    return s;
}

int32_t Facets(const FaceListClass* list) {
    int32_t n = 0;
    for (int32_t f = 0; list != nullptr && f < list->GetCount(); ++f)
        n += list->GetFacetCountAt(f);
    return n;
}

void BM_RigidMoveVsArrays(benchmark::State& state) {
    std::unique_ptr<ASurfClass> s = FacetedSurface();
    std::unique_ptr<FaceListClass> arrays = std::make_unique<FaceListClass>(*s->FacetList(false));
    Matrix3D m;
    Matrix3D::AxisRotation(&m, Pt3D(0.5, 0.5, 0), Pt3D(0, 0, 1), 0.5);
    s->Transform(2, m);
    if (!bench::Agree(state, s->FacetRuns() == 0 && Facets(s->FacetList(false)) == Facets(arrays.get()),
                      "the move re-faceted or lost facets"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { s->Transform(2, m); }); },
        [&] {
            return bench::TimeOf([&] {
                for (int32_t f = 0; f < arrays->GetCount(); ++f) {
                    PerFaceInfo* face = arrays->FaceAt(f);
                    for (DPt3D& p : face->points->Items())
                        DPt3D_TransformPoint(&p, m, p);
                    DPt3D_TransformDirections(face->normals->Count(), face->normals->Data(), m);
                }
            });
        });
    state.counters["ratio"] = t.ours / t.reference;
    state.counters["facets"] = Facets(s->FacetList(false));
}
BENCHMARK(BM_RigidMoveVsArrays)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    AppSettings::CreateGlobals();
    tvk::startSession();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
