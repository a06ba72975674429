// A mesh entity of plain facet arrays (points, normals, facet records) and the
// facet-mesh source that answers them for the mesh type: what the kernel tests
// and benchmarks stand in for the mesh kind with.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/acis/mesh/facets.h"
#include "modeling/cad_entities/entity/entdata.h"

namespace torvex::test {

class ArrayMesh : public EntData {
  public:
    ArrayMesh() { SetType(ENT_MESH); }
    std::vector<DPt3D> points;
    std::vector<DPt3D> normals{DPt3D(0, 0, 1)};
    std::vector<FacetRec> facets;

    void Triangle(int32_t a, int32_t b, int32_t c) {
        FacetRec r;
        r.point0 = a;
        r.point1 = b;
        r.point2 = c;
        facets.push_back(r);
    }
    void Quad(int32_t a, int32_t b, int32_t c, int32_t d) {
        Triangle(a, b, c);
        facets.back().point3 = d;
    }
};

// Register with Ent_SetFacetMeshSource(ENT_MESH, ...). False for an entity of
// another class or a mesh without facets; null normals when there are none.
inline bool ArrayMeshSource(EntData* entity, FacetMeshView* out) {
    auto* mesh = dynamic_cast<ArrayMesh*>(entity);
    if (mesh == nullptr || mesh->facets.empty())
        return false;
    out->pointCount = static_cast<int32_t>(mesh->points.size());
    out->normalCount = static_cast<int32_t>(mesh->normals.size());
    out->facetCount = static_cast<int32_t>(mesh->facets.size());
    out->points = mesh->points.data();
    out->normals = mesh->normals.empty() ? nullptr : mesh->normals.data();
    out->facets = mesh->facets.data();
    return true;
}

}  // namespace torvex::test
