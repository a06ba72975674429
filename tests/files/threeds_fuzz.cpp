// The 3D Studio reader as a libFuzzer target (configure with clang and
// -DTORVEX_FUZZ=ON): any bytes give meshes whose facets lie inside their
// arrays, or are refused.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/files/threeds/threeds_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::unique_ptr<MeshClass>> meshes;
    std::string diagnostic;
    ThreeDS_ReadBuffer(data, size, {true, true}, &meshes, &diagnostic);
    for (const auto& mesh : meshes) {
        if (!mesh_FacetsFit(mesh->Facets(), mesh->Vertices().size(), mesh->Normals().size()))
            __builtin_trap();
    }
    return 0;
}
