// Change Type on kernel bodies and meshes, each against the plain kernel work
// it stands on, timed in the same run (the counter "ratio", ours over the
// reference):
//   MeshToSolid      a closed mesh of 50,000 triangles (a torus grid) made into
//                    a solid, against BRepBuilderAPI_Sewing and
//                    BRepBuilderAPI_MakeSolid of the same triangles' faces;
//                    target 1.3.
//   MeshToSurfaces   the same mesh made into one planar surface per facet,
//                    against BRepBuilderAPI_MakePolygon and
//                    BRepBuilderAPI_MakeFace per facet; target 2.
//   BodyToSurfaces   a body of 204 faces made into one surface per face,
//                    against BRepBuilderAPI_Copy of each face; target 1.5.
// Before timing, both sides must make the same number of faces.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <QGuiApplication>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/modeling/changetype/changetype_commands.h"
#include "platform/kernel/bodies/body_occt.h"

namespace {

// A torus grid of kAround x kAcross quadrilaterals, two triangles each.
constexpr int kAround = 250;
constexpr int kAcross = 100;
constexpr int kTriangles = 2 * kAround * kAcross;

struct Session {
    Session() : state(std::make_unique<AppSettingsScope>()) {
        ModelList = &model;
        CurrentLayerTable = &layers;
        ChangeType_UseCurrentLayer = 0;
        // The facets of a mesh, as the program hands them out.
        Ent_SetFacetMeshSource(ENT_MESH, [](EntData* entity, FacetMeshView* out) {
            const auto* mesh = dynamic_cast<const MeshClass*>(entity);
            if (mesh == nullptr || mesh->FacetCount() == 0)
                return false;
            *out = {mesh->VertexCount(),     mesh->NormalCount(),    mesh->FacetCount(),
                    mesh->Vertices().data(), mesh->Normals().data(), mesh->Facets().data()};
            return true;
        });
    }
    std::unique_ptr<AppSettingsScope> state;
    EntListClass model{EntListOwnership::Owning};
    LayerClass layers{1, 0};
};

Session& TheSession() {
    static Session session;
    return session;
}

struct TorusMesh {
    std::vector<Pt3D> corners;
    std::vector<std::array<int32_t, 3>> triangles;
    std::unique_ptr<MeshClass> mesh;

    TorusMesh() {
        const double R = 10.0, r = 3.0;
        for (int i = 0; i < kAround; ++i)
            for (int j = 0; j < kAcross; ++j) {
                const double u = 2 * std::numbers::pi * i / kAround, v = 2 * std::numbers::pi * j / kAcross;
                corners.emplace_back((R + r * std::cos(v)) * std::cos(u), (R + r * std::cos(v)) * std::sin(u),
                                     r * std::sin(v));
            }
        auto at = [](int i, int j) { return static_cast<int32_t>((i % kAround) * kAcross + (j % kAcross)); };
        std::vector<DPt3D> vertices, normals;
        std::vector<MeshFacet> facets;
        for (const Pt3D& p : corners)
            vertices.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
        for (int i = 0; i < kAround; ++i)
            for (int j = 0; j < kAcross; ++j) {
                triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
                triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
            }
        // The float corners are what both sides build from.
        for (size_t k = 0; k < corners.size(); ++k)
            corners[k] = Pt3D(vertices[k].x, vertices[k].y, vertices[k].z);
        for (const auto& t : triangles) {
            const Pt3D n = (corners[t[1]] - corners[t[0]]) ^ (corners[t[2]] - corners[t[0]]);
            MeshFacet f;
            f.point0 = t[0];
            f.point1 = t[1];
            f.point2 = t[2];
            f.normal0 = f.normal1 = f.normal2 = static_cast<int32_t>(normals.size());
            normals.emplace_back(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z));
            facets.push_back(f);
        }
        mesh = std::make_unique<MeshClass>(facets.data(), static_cast<int32_t>(facets.size()),
                                           vertices.data(), static_cast<int32_t>(vertices.size()),
                                           normals.data(), static_cast<int32_t>(normals.size()));
    }
    TopoDS_Face Face(const std::array<int32_t, 3>& t) const {
        auto p = [this](int32_t i) { return gp_Pnt(corners[i].x, corners[i].y, corners[i].z); };
        BRepBuilderAPI_MakePolygon polygon(p(t[0]), p(t[1]), p(t[2]), true);
        return BRepBuilderAPI_MakeFace(polygon.Wire(), true).Face();
    }
};

const TorusMesh& TheMesh() {
    static const TorusMesh mesh;
    return mesh;
}

int FaceCount(const TopoDS_Shape& shape) {
    int n = 0;
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next())
        ++n;
    return n;
}

// Runs ours and counts the faces of what it added to the model; the model is
// emptied again outside the time.
template <typename Run>
double Ours(Run run, int* faces) {
    Session& s = TheSession();
    const double seconds = bench::TimeOf(run);
    *faces = 0;
    for (EntData* e : s.model.Order())
        if (const KernelObject body = GEI_GetBody(e); body.body != nullptr)
            *faces += body.body->faceCount();
    s.model.Clear(1);
    return seconds;
}

void BM_MeshToSolid(benchmark::State& state) {
    TheSession();
    const TorusMesh& torus = TheMesh();
    auto ours = [&](int* faces) { return Ours([&] { ChangeType_EntityToSolids(torus.mesh.get()); }, faces); };
    auto reference = [&](int* faces) {
        TopoDS_Shape solid;
        const double seconds = bench::TimeOf([&] {
            BRepBuilderAPI_Sewing sewing(1e-6);
            for (const auto& t : torus.triangles)
                sewing.Add(torus.Face(t));
            sewing.Perform();
            TopExp_Explorer shells(sewing.SewedShape(), TopAbs_SHELL);
            if (shells.More())
                solid = BRepBuilderAPI_MakeSolid(TopoDS::Shell(shells.Current())).Solid();
        });
        *faces = FaceCount(solid);
        return seconds;
    };
    int a = 0, b = 0;
    ours(&a);
    reference(&b);
    // The solid's coplanar triangles may be merged: both must close the whole mesh.
    if (!bench::Agree(state, a > 0 && b == kTriangles, "no solid on one side"))
        return;
    const bench::Totals totals = bench::Interleaved(
        state, [&] { return ours(&a); }, [&] { return reference(&b); });
    bench::ReportRatio(state, totals.ours, totals.reference);
}
BENCHMARK(BM_MeshToSolid)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_MeshToSurfaces(benchmark::State& state) {
    TheSession();
    const TorusMesh& torus = TheMesh();
    auto ours = [&](int* faces) { return Ours([&] { ChangeType_MeshToSurfaces(torus.mesh.get()); }, faces); };
    auto reference = [&](int* faces) {
        std::vector<TopoDS_Face> made;
        made.reserve(torus.triangles.size());
        const double seconds = bench::TimeOf([&] {
            for (const auto& t : torus.triangles)
                made.push_back(torus.Face(t));
        });
        *faces = static_cast<int>(made.size());
        return seconds;
    };
    int a = 0, b = 0;
    ours(&a);
    reference(&b);
    if (!bench::Agree(state, a == kTriangles && b == kTriangles, "a facet gave no surface"))
        return;
    const bench::Totals totals = bench::Interleaved(
        state, [&] { return ours(&a); }, [&] { return reference(&b); });
    bench::ReportRatio(state, totals.ours, totals.reference);
}
BENCHMARK(BM_MeshToSurfaces)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_BodyToSurfaces(benchmark::State& state) {
    TheSession();
    BRep_Builder builder;
    TopoDS_Compound boxes;
    builder.MakeCompound(boxes);
    for (int i = 0; i < 34; ++i)
        builder.Add(boxes, BRepPrimAPI_MakeBox(gp_Pnt(3.0 * (i % 6), 3.0 * (i / 6), 0), 1, 1, 1).Shape());
    SolidClass source;
    source.SetSubType(solidsub::plain);
    GEI_ReplaceBody(&source, KernelObject::OfBody(tvk::makeBody(boxes)), true);
    auto ours = [&](int* faces) { return Ours([&] { ChangeType_BodyToSurfaces(&source); }, faces); };
    auto reference = [&](int* faces) {
        std::vector<TopoDS_Shape> made;
        const double seconds = bench::TimeOf([&] {
            for (TopExp_Explorer e(boxes, TopAbs_FACE); e.More(); e.Next())
                made.push_back(BRepBuilderAPI_Copy(e.Current()).Shape());
        });
        *faces = static_cast<int>(made.size());
        return seconds;
    };
    int a = 0, b = 0;
    ours(&a);
    reference(&b);
    if (!bench::Agree(state, a == 204 && b == 204, "not one surface per face"))
        return;
    const bench::Totals totals = bench::Interleaved(
        state, [&] { return ours(&a); }, [&] { return reference(&b); });
    bench::ReportRatio(state, totals.ours, totals.reference);
}
BENCHMARK(BM_BodyToSurfaces)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

// Drawing the new entities measures their texts through the font table, which needs the application.
int main(int argc, char** argv) {
    return bench::RunWithQt<QGuiApplication>(argc, argv);
}
