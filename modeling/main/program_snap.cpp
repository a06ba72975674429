// Wires the snap point caches and the cursor tracking to the solids, kernel surfaces and lights (see
// program_snap.h).
#include "modeling/main/program_snap.h"

#include <vector>

#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/display/light/light.h"
#include "modeling/main/program_dimensions.h"
#include "modeling/main/program_drawingviews.h"
#include "modeling/main/program_text.h"
#include "modeling/selection/hittest/handles.h"
#include "modeling/snap/scdata.h"
#include "modeling/snap/snap_cache.h"

namespace {

class ProgramSnapCacheSources : public SnapCacheSources {
  public:
    // A drawing view's line of a circular model edge snaps to the circle's centre.
    bool ViewEdgeCircleCenter(EntData& line, Pt3D* center) override {
        return program_drawingviews::EdgeCircleCenter(line, center);
    }
    // A center mark snaps to its centre and the ends of its four arms.
    bool IsCenterMark(const EntData& dimension) override { return program_DimensionIsCenterMark(dimension); }
    bool CenterMarkPoints(EntData& mark, Pt3D* center, Pt3D arms[4]) override {
        return program_CenterMarkPoints(mark, center, arms);
    }
    // A polygon snaps to the vertices of its outline as drawn (a rectangle's
    // four corners, a star's points), not to the points it was made from.
    std::vector<Pt3D> PolygonVertices(EntData& entity) override {
        std::vector<Pt3D> vertices;
        PolyClass* polygon = poly_Of(&entity);
        if (polygon == nullptr)
            return SnapCacheSources::PolygonVertices(entity);
        if (polygon->NumDPoints() == 0)
            polygon->Tessellate(2, 0, 0);
        const DPt3D* d = polygon->DPoints();
        int32_t n = polygon->NumDPoints();
        // The closing point repeats the first.
        if (n >= 2 && d[0].x == d[n - 1].x && d[0].y == d[n - 1].y && d[0].z == d[n - 1].z)
            --n;
        for (int32_t i = 0; d != nullptr && i < n; ++i)
            vertices.emplace_back(d[i].x, d[i].y, d[i].z);
        return vertices;
    }
    // A text snaps to the corners and middles of its laid-out box.
    bool TextOutline(EntData& text, Pt3D outline[5]) override {
        return program_text::TextOutline(text, outline);
    }
    // A solid's edges as its display made them: their ends and middles are its
    // snap points, and the cursor snaps onto them as onto curves.
    std::vector<EntData*> ChildList(EntData& entity) override {
        std::vector<EntData*> edges;
        if (const auto* solid = dynamic_cast<const SolidClass*>(&entity))
            for (const auto& curve : solid->EdgeCurves())
                edges.push_back(curve.get());
        // A kernel surface's edges likewise, unless its rebuild failed.
        if (ASurfClass* surface = asurf_Of(&entity); surface != nullptr &&
                                                     surface->fields.FailureState != ASURF_FAILED &&
                                                     surface->EnsureWireframe() != 0)
            for (const auto& curve : surface->EdgeCurves())
                edges.push_back(curve.get());
        return edges;
    }
    bool IsPrimitiveSolid(const EntData& solid) override {
        const auto* s = dynamic_cast<const SolidClass*>(&solid);
        return s != nullptr && s->IsPrimitive();
    }
    // The first face of the light's mesh: its vertices and their normals.
    bool AreaLightFace(EntData& light, std::vector<Pt3D>* vertices, std::vector<Pt3D>* normals) override {
        const auto* l = dynamic_cast<const LightClass*>(&light);
        const FaceListClass* mesh = l != nullptr ? l->Mesh() : nullptr;
        if (mesh == nullptr || mesh->GetCount() <= 0)
            return false;
        const DPt3D* v = mesh->GetVerticesAt(0);
        const DPt3D* n = mesh->GetNormalsAt(0);
        const int32_t count = mesh->GetVertexCountAt(0);
        const int32_t normalCount = mesh->GetNormalCountAt(0);
        if (v == nullptr || count <= 0)
            return false;
        vertices->clear();
        normals->clear();
        for (int32_t i = 0; i < count; ++i) {
            vertices->emplace_back(&v[i]);
            normals->push_back(n != nullptr && i < normalCount ? Pt3D(&n[i]) : Pt3D());
        }
        return true;
    }
};

ProgramSnapCacheSources g_sources;

// The selection handles of solids and kernel surfaces are the key points of
// their snap caches (a surface's control points while they are shown); the
// other questions go to the sources installed before.
class SnapHandleSources : public HandleSources {
  public:
    HandleSources* base = nullptr;

    void KeyPoints(EntData& entity, std::vector<Pt3D>* points) override {
        if (points != nullptr)
            *points = SCData::CachePoints(&entity, {SNAP_KEY_POINT});
    }
    int PictureCornerFlag(const EntData& entity) override { return base->PictureCornerFlag(entity); }
};

SnapHandleSources g_handles;

}  // namespace

void program_InstallSnap() {
    snap_SetCacheSources(&g_sources);
    g_handles.base = &hittest_HandleSources();
    hittest_SetHandleSources(&g_handles);
}

void program_RemoveSnap() {
    hittest_SetHandleSources(g_handles.base);
    snap_SetCacheSources(nullptr);
}
