// The primitive solids: their rebuild through the solid entity, against
// OpenCASCADE's own primitive makers on the same sizes; and a compact document
// of primitives opened with every body rebuilt.
//
//   UpdateVsBRepPrim/<kind>  SolidClass::Update of 1,000 solids of one of the
//                        nine primitive kinds (sphere, block, cylinder, cone,
//                        ellipsoid, prism, pyramid, slab, torus), each of its own
//                        sizes: the builder stage, the kernel's maker with its
//                        checks, the ids carried to the new body by position, the
//                        id lists, the created lists and the history-holder step;
//                        against the plain OpenCASCADE calls that make the same
//                        shape (BRepPrimAPI_MakeBox, MakeCylinder, MakeCone,
//                        MakeSphere, MakeTorus; MakePrism of a polygon face for the
//                        prism and the slab; ThruSections from a polygon to an apex
//                        for the pyramid; a sphere scaled by BRepBuilderAPI_GTransform
//                        for the ellipsoid). Target for every kind: "ratio"
//                        (ours over the reference) 1.3 or less.
//   OpenCompactDocument/nine_kinds, /block_cylinder_sphere  a document of
//                        500 primitives (the nine kinds, or blocks, cylinders
//                        and spheres, in turn) saved with "CompactFile" on, so
//                        that no record carries a body: open (DOC_ImportNative)
//                        and the update of every solid that came without a body;
//                        against making the same 500 shapes with the plain calls
//                        above. Target: ours_ms under 500.
// Ours and the reference run in turn, which goes first alternating. Before
// timing, each side's solids must have the same volumes (relative 1e-6) and face
// counts, else the benchmark is skipped with the difference named.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_GTrsf.hxx>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/temp_path.h"
#include "modeling/acis/documents/kernel_section.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/doc_sections.h"
#include "modeling/files/doc_services.h"
#include "platform/kernel/bodies/core.h"
#include "platform/kernel/bodies/query.h"

namespace {

constexpr int kSolids = 1000;
constexpr int kDocumentSolids = 500;

// The sizes of the i-th solid: ten steps, so that no two neighbours are alike.
double Size(int i) {
    return 1.0 + 0.1 * (i % 10);
}

// A regular polygon of `sides` corners on the circle of `radius` about the
// origin in the plane z = 0, the first corner on the x axis.
std::vector<gp_Pnt> Corners(int sides, double radius) {
    std::vector<gp_Pnt> pts;
    for (int k = 0; k < sides; ++k) {
        const double a = 2.0 * std::numbers::pi * k / sides;
        pts.emplace_back(radius * std::cos(a), radius * std::sin(a), 0.0);
    }
    return pts;
}

TopoDS_Wire Polygon(const std::vector<gp_Pnt>& pts) {
    BRepBuilderAPI_MakePolygon poly;
    for (const gp_Pnt& p : pts)
        poly.Add(p);
    poly.Close();
    return poly.Wire();
}

TopoDS_Shape PolygonPrism(const std::vector<gp_Pnt>& pts, double height) {
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(Polygon(pts), Standard_True).Face();
    return BRepPrimAPI_MakePrism(face, gp_Vec(0, 0, height)).Shape();
}

// One primitive kind: how our solid of the i-th sizes is made, and the plain
// OpenCASCADE calls that make the same shape.
struct Kind {
    const char* name;
    std::function<SolidClass*(int)> ours;
    std::function<TopoDS_Shape(int)> reference;
};

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"sphere", [](int i) { return new SphereClass(Pt3D(), Size(i)); },
         [](int i) { return BRepPrimAPI_MakeSphere(gp_Pnt(), Size(i)).Shape(); }},
        {"block", [](int i) { return new BlockClass(Pt3D(), Size(i), 2.0, 3.0); },
         [](int i) {
             return BRepPrimAPI_MakeBox(gp_Pnt(-Size(i) / 2, -1.0, 0.0), Size(i), 2.0, 3.0).Shape();
         }},
        {"cylinder", [](int i) { return new CylinderClass(Pt3D(), Size(i), Size(i), 2.0); },
         [](int i) { return BRepPrimAPI_MakeCylinder(gp_Ax2(), Size(i), 2.0).Shape(); }},
        {"cone", [](int i) { return new ConeClass(Pt3D(), Size(i), 2.0); },
         [](int i) { return BRepPrimAPI_MakeCone(gp_Ax2(), Size(i), 0.0, 2.0).Shape(); }},
        {"ellipsoid", [](int i) { return new EllipsoidClass(Pt3D(), Size(i), 2.0, 3.0); },
         [](int i) {
             const double r = Size(i);
             gp_GTrsf scale;
             scale.SetValue(2, 2, 2.0 / r);
             scale.SetValue(3, 3, 3.0 / r);
             const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(gp_Pnt(), r).Shape();
             return BRepBuilderAPI_GTransform(sphere, scale, Standard_True).Shape();
         }},
        {"prism", [](int i) { return new PrismClass(Pt3D(), Size(i), 2.0, 6); },
         [](int i) { return PolygonPrism(Corners(6, Size(i)), 2.0); }},
        {"pyramid", [](int i) { return new PyramidClass(Pt3D(), Size(i), 2.0, 4); },
         [](int i) {
             BRepOffsetAPI_ThruSections loft(Standard_True, Standard_True);
             loft.AddWire(Polygon(Corners(4, Size(i))));
             loft.AddVertex(BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 2.0)).Vertex());
             return loft.Shape();
         }},
        {"slab",
         [](int i) {
             const double s = Size(i);
             return new SlabClass({Pt3D(0, 0, 0), Pt3D(s, 0, 0), Pt3D(s, 2, 0), Pt3D(0, 2, 0)}, 1.0, 0.0);
         },
         [](int i) {
             const double s = Size(i);
             return PolygonPrism({gp_Pnt(0, 0, 0), gp_Pnt(s, 0, 0), gp_Pnt(s, 2, 0), gp_Pnt(0, 2, 0)}, -1.0);
         }},
        {"torus", [](int i) { return new TorusClass(Pt3D(), 2.0 + Size(i), 0.5); },
         [](int i) { return BRepPrimAPI_MakeTorus(gp_Ax2(), 2.0 + Size(i), 0.5).Shape(); }},
    };
    return kinds;
}

// The application state, the kernel's session and the document kinds, made once.
struct Session {
    AppSettingsScope app;
    Session() {
        tvk::startSession();
        DOC_RegisterEntityKind(ENT_SOLID, {&Solid_MakeForDocument, {}});
        DOC_SetSectionHandler(DOC_SECTION_KERNEL_TRAILER, acis_KernelSectionHandler());
    }
};

void EnsureSession() {
    static Session session;
    benchmark::DoNotOptimize(&session);
}

// What a side made: each solid's volume and face count.
struct Made {
    std::vector<double> volumes;
    std::vector<int> faces;
};

void Add(Made& made, const SolidClass& solid) {
    double volume = 0.0;
    if (!solid.Body() || !tvk::preciseVolume(*solid.Body(), volume).ok())
        volume = -1.0;
    made.volumes.push_back(volume);
    made.faces.push_back(solid.Body() ? solid.Body()->faceCount() : -1);
}

void Add(Made& made, const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props, 1e-12);  // as precise as the kernel layer's measure
    made.volumes.push_back(std::abs(props.Mass()));
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    made.faces.push_back(faces.Extent());
}

// Whether both sides made the same solids; false (the benchmark skipped, the
// first difference named) otherwise.
bool SameSolids(benchmark::State& state, const Made& ours, const Made& reference) {
    if (ours.volumes.size() != reference.volumes.size())
        return bench::Agree(state, false,
                            std::to_string(ours.volumes.size()) + " solids against " +
                                std::to_string(reference.volumes.size()));
    for (std::size_t i = 0; i < ours.volumes.size(); ++i) {
        const double a = ours.volumes[i], b = reference.volumes[i];
        if (!(std::abs(a - b) <= 1e-6 * b) || ours.faces[i] != reference.faces[i])
            return bench::Agree(state, false,
                                "solid " + std::to_string(i) + ": volume " + std::to_string(a) + " against " +
                                    std::to_string(b) + ", " + std::to_string(ours.faces[i]) +
                                    " faces against " + std::to_string(reference.faces[i]));
    }
    return true;
}

void UpdateVsBRepPrim(benchmark::State& state, std::size_t kindIndex) {
    EnsureSession();
    const Kind& kind = Kinds()[kindIndex];
    std::vector<std::unique_ptr<SolidClass>> solids;
    for (int i = 0; i < kSolids; ++i)
        solids.emplace_back(kind.ours(i));
    std::vector<TopoDS_Shape> shapes(kSolids);

    auto ours = [&] {
        const bench::Clock::time_point start = bench::Clock::now();
        for (auto& solid : solids) {
            if (solid->Update() != 1)
                std::abort();
        }
        return bench::Seconds(start);
    };
    auto reference = [&] {
        const bench::Clock::time_point start = bench::Clock::now();
        for (int i = 0; i < kSolids; ++i)
            shapes[static_cast<std::size_t>(i)] = kind.reference(i);
        return bench::Seconds(start);
    };
    ours();
    reference();
    Made mine, theirs;
    for (int i = 0; i < kSolids; ++i) {
        Add(mine, *solids[static_cast<std::size_t>(i)]);
        Add(theirs, shapes[static_cast<std::size_t>(i)]);
    }
    if (!SameSolids(state, mine, theirs))
        return;
    const bench::Totals t = bench::Interleaved(state, ours, reference);
    const double n = static_cast<double>(state.iterations());
    bench::ReportRatio(state, t.ours / n, t.reference / n);
    state.counters["solids"] = kSolids;
}

// The kinds a document holds in turn: all nine, or (3) the block, the cylinder
// and the sphere.
std::vector<Kind> DocumentKinds(std::size_t count) {
    if (count == 3)
        return {Kinds()[1], Kinds()[2], Kinds()[0]};
    return Kinds();
}

// The document of 500 primitives, saved once with "CompactFile" on (the kernel
// interface's default), and what its solids were when saved.
struct CompactDocument {
    std::unique_ptr<DocModel> document = std::make_unique<DocModel>();
    std::unique_ptr<CPClass> plane = std::make_unique<CPClass>(CP_SUBTYPE_WORLD);
    FileSpec spec;
    Made saved;
    std::string error;

    std::vector<Kind> kinds;

    explicit CompactDocument(std::vector<Kind> used) : kinds(std::move(used)) {
        DOC_BindDocument(document.get());
        ActivePlane = plane.get();
        DocServices services;
        services.errorBox = [this](const std::string& text) { error = text; };
        services.messageBox = [this](const std::string& text, const std::string&) { error = text; };
        DOC_SetServices(services);
        for (int i = 0; i < kDocumentSolids; ++i) {
            SolidClass* solid = kinds[static_cast<std::size_t>(i) % kinds.size()].ours(i);
            solid->Flags().layer = document->layers->GetCurrentIndex();
            Add(saved, *solid);
            document->model->Append(solid);
        }
        spec.SetPath(bench::TempPath("solid_primitives_bench", ".tx"));
        if (DOC_SaveNative(spec, FILETYPE_NATIVE, DOC_SAVE_AS) != 1 && error.empty())
            error = "the save failed";
    }
    ~CompactDocument() {
        std::remove(spec.FullPath().c_str());
        ActivePlane = nullptr;
        DOC_BindDocument(nullptr);
    }

    // Opens the document and updates every solid that came without its body;
    // the seconds of the open alone go to `read`.
    double Open(double* read, int* rebuilt) {
        const bench::Clock::time_point start = bench::Clock::now();
        if (DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN) != 1)
            return -1.0;
        *read = bench::Seconds(start);
        *rebuilt = 0;
        for (EntListElement* e = EntListClass::GetHead(document->model.get()); e != nullptr; e = e->Next()) {
            SolidClass* solid = solid_Of(e->GetEntity());
            if (solid == nullptr || solid->Body())
                continue;
            if (solid->Update() != 1)
                return -1.0;
            ++*rebuilt;
        }
        return bench::Seconds(start);
    }

    Made Solids() const {
        Made made;
        for (EntListElement* e = EntListClass::GetHead(document->model.get()); e != nullptr; e = e->Next())
            if (const SolidClass* solid = solid_Of(e->GetEntity()))
                Add(made, *solid);
        return made;
    }
};

void OpenCompactDocument(benchmark::State& state, std::size_t kindCount) {
    EnsureSession();
    CompactDocument doc(DocumentKinds(kindCount));
    if (!doc.error.empty()) {
        state.SkipWithError(doc.error.c_str());
        return;
    }
    double read = 0.0;
    int rebuilt = 0;
    if (doc.Open(&read, &rebuilt) < 0.0) {
        state.SkipWithError(("the open failed: " + doc.error).c_str());
        return;
    }
    // Every body was rebuilt (none travelled in the file) and came out as saved.
    if (!bench::Agree(
            state, rebuilt == kDocumentSolids,
            std::to_string(rebuilt) + " of " + std::to_string(kDocumentSolids) + " bodies rebuilt") ||
        !SameSolids(state, doc.Solids(), doc.saved))
        return;
    std::vector<TopoDS_Shape> shapes(kDocumentSolids);
    auto reference = [&] {
        const bench::Clock::time_point start = bench::Clock::now();
        for (int i = 0; i < kDocumentSolids; ++i)
            shapes[static_cast<std::size_t>(i)] =
                doc.kinds[static_cast<std::size_t>(i) % doc.kinds.size()].reference(i);
        return bench::Seconds(start);
    };
    double readTotal = 0.0;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            double r = 0.0;
            int n = 0;
            const double seconds = doc.Open(&r, &n);
            if (seconds < 0.0 || n != kDocumentSolids)
                std::abort();
            readTotal += r;
            return seconds;
        },
        reference);
    const double n = static_cast<double>(state.iterations());
    bench::ReportRatio(state, t.ours / n, t.reference / n);
    state.counters["read_ms"] = 1000.0 * readTotal / n;
    state.counters["rebuild_ms"] = 1000.0 * (t.ours - readTotal) / n;
    state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(doc.spec.FullPath())) / 1000.0;
}

}  // namespace

BENCHMARK_CAPTURE(UpdateVsBRepPrim, sphere, 0)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK_CAPTURE(UpdateVsBRepPrim, block, 1)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK_CAPTURE(UpdateVsBRepPrim, cylinder, 2)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK_CAPTURE(UpdateVsBRepPrim, cone, 3)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK_CAPTURE(UpdateVsBRepPrim, ellipsoid, 4)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK_CAPTURE(UpdateVsBRepPrim, prism, 5)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK_CAPTURE(UpdateVsBRepPrim, pyramid, 6)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK_CAPTURE(UpdateVsBRepPrim, slab, 7)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK_CAPTURE(UpdateVsBRepPrim, torus, 8)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK_CAPTURE(OpenCompactDocument, nine_kinds, 9)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK_CAPTURE(OpenCompactDocument, block_cylinder_sphere, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

BENCHMARK_MAIN();
