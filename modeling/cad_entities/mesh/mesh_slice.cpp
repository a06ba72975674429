// The section of a mesh by a plane (see mesh_slice.h).
#include "modeling/cad_entities/mesh/mesh_slice.h"

#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/base/mem.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/math/facetquery.h"
#include "modeling/math/triangulate.h"

int32_t mesh_PlanarSlice(const MeshClass& mesh, const Pt3D& point, const Pt3D& normal, kelList* out) {
    if (out == nullptr || mesh.FacetCount() == 0 || mesh.VertexCount() == 0)
        return 0;
    // The facet query reads the triangulator's records; the mesh keeps the face list's.
    std::vector<FacetRecord> facets(static_cast<size_t>(mesh.FacetCount()));
    for (size_t i = 0; i < facets.size(); ++i) {
        const MeshFacet& f = mesh.Facets()[i];
        FacetRecord& r = facets[i];
        r = FacetRecord{};
        r.k1 = f.point0, r.k2 = f.point1, r.k3 = f.point2, r.k4 = f.point3;
        r.m1 = f.normal0, r.m2 = f.normal1, r.m3 = f.normal2, r.m4 = f.normal3;
    }
    Pt3D* segments = nullptr;
    int count = 0;
    if (!GEOM_PlaneSectionOfFacets(facets.data(), mesh.Vertices().data(), mesh.VertexCount(),
                                   mesh.FacetCount(), point, normal, &segments, &count))
        return 0;
    int32_t made = 0;
    for (int i = 0; i + 1 < count; i += 2) {
        // A facet that only touches the plane at a corner gives no line.
        if (segments[i] == segments[i + 1])
            continue;
        auto* line = new LineClass(&segments[i], &segments[i + 1]);
        line->Update();
        out->Add(line);
        ++made;
    }
    MEM_Free(segments);
    return made;
}
