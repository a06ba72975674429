// An area light's emitter as a light without a source keeps it: a face list of
// a square (id 6, colour 7, 8, 9) and a triangle (id 11), whose facets index
// their own face's points and normals.
#pragma once

#include <memory>

#include "modeling/cad_entities/entity/facelist.h"

namespace torvex::test {

inline std::unique_ptr<FaceListClass> TwoFaceEmitter() {
    auto mesh = std::make_unique<FaceListClass>();
    PerFaceInfo* square = mesh->FaceAt(mesh->AddFaceRecord(6, 4, 4, 1));
    square->color = Color8(7, 8, 9);
    for (int k = 0; k < 4; ++k) {
        square->AddVertex(DPt3D(k == 1 || k == 2 ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f, 2.0f));
        square->AddNormal(DPt3D(0, 0, 1));
    }
    square->AddFacet(FacetRec{0, 1, 2, 3, 0, 1, 2, 3, 6});
    PerFaceInfo* triangle = mesh->FaceAt(mesh->AddFaceRecord(11, 3, 1, 1));
    for (int k = 0; k < 3; ++k)
        triangle->AddVertex(DPt3D(static_cast<float>(k), 5.0f, 2.0f));
    triangle->AddNormal(DPt3D(0, 0, 1));
    triangle->AddFacet(FacetRec{0, 1, 2, -1, 0, 0, 0, -1, 11});
    return mesh;
}

}  // namespace torvex::test
