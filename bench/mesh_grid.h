// A model of grid meshes for the file-format benchmarks: a wavy grid as a
// mesh and as OpenCASCADE's triangulation of the same triangles, the model
// list of the run with the program's mesh facet source counting each ask.
#pragma once

#include <Poly_Triangulation.hxx>

#include <vector>

#include "modeling/acis/mesh/facets.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/mesh/mesh.h"

namespace bench {

// How many times the facets of an entity were asked for since the last reset.
inline int& FacetAsks() {
    static int asks = 0;
    return asks;
}

inline bool CountedMeshFacets(EntData* entity, FacetMeshView* out) {
    ++FacetAsks();
    const auto* mesh = static_cast<const MeshClass*>(entity);
    *out = {mesh->VertexCount(),     mesh->NormalCount(),    mesh->FacetCount(),
            mesh->Vertices().data(), mesh->Normals().data(), mesh->Facets().data()};
    return mesh->FacetCount() > 0;
}

// A wavy grid of side n points: 2 (n - 1)^2 triangles, as a mesh and as
// OpenCASCADE's triangulation.
struct MeshGrid {
    std::vector<DPt3D> points;
    std::vector<MeshFacet> facets;
    Handle(Poly_Triangulation) triangulation;

    explicit MeshGrid(int n) {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                points.emplace_back(0.01f * i, 0.01f * j, 0.001f * ((i * j) % 17));
        for (int i = 0; i + 1 < n; ++i)
            for (int j = 0; j + 1 < n; ++j) {
                const int a = i * n + j, b = a + 1, c = a + n, d = c + 1;
                MeshFacet f;
                f.point0 = a, f.point1 = b, f.point2 = d, f.point3 = -1;
                f.normal0 = f.normal1 = f.normal2 = 0, f.normal3 = -1;
                facets.push_back(f);
                f.point0 = a, f.point1 = d, f.point2 = c;
                facets.push_back(f);
            }
        triangulation =
            new Poly_Triangulation(static_cast<int>(points.size()), static_cast<int>(facets.size()), false);
        for (std::size_t i = 0; i < points.size(); ++i)
            triangulation->SetNode(static_cast<int>(i) + 1, gp_Pnt(points[i].x, points[i].y, points[i].z));
        for (std::size_t i = 0; i < facets.size(); ++i)
            triangulation->SetTriangle(
                static_cast<int>(i) + 1,
                Poly_Triangle(facets[i].point0 + 1, facets[i].point1 + 1, facets[i].point2 + 1));
    }
    // A shown mesh of the grid, for the caller's model list to own.
    MeshClass* Mesh() const {
        auto* mesh = new MeshClass();
        mesh->TakeArrays(std::vector<DPt3D>(points), {DPt3D(0, 0, 1)}, std::vector<MeshFacet>(facets));
        mesh->Flags().shown = 1;
        return mesh;
    }
};

// The grid of about a million triangles, made once per run.
inline const MeshGrid& BigGrid() {
    static const MeshGrid grid(708);  // 999,698 triangles
    return grid;
}

// The model list of the run, with the counting mesh source in place.
struct GridModel {
    EntListClass list{EntListOwnership::Owning};
    EntListClass* previous = ModelList;
    FacetMeshSource source = Ent_SetFacetMeshSource(ENT_MESH, CountedMeshFacets);
    GridModel() { ModelList = &list; }
    ~GridModel() {
        list.Clear(1);
        ModelList = previous;
        Ent_SetFacetMeshSource(ENT_MESH, source);
    }
};

}  // namespace bench
