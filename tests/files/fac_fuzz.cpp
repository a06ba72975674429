// The facet file reader as a libFuzzer target (configure with clang and
// -DTORVEX_FUZZ=ON): any bytes are read into whole meshes whose facets lie
// inside their arrays, or refused; nothing else is added.
#include <cstddef>
#include <cstdint>
#include <string>

#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/files/fac/facfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EntListClass model(EntListOwnership::Owning);
    std::string error;
    const int32_t made = FAC_ReadBuffer(reinterpret_cast<const char*>(data), size, &model, &error);
    int32_t listed = 0;
    for (EntListElement* e = model.GetHead(); e != nullptr; e = e->Next(), ++listed) {
        const auto* mesh = dynamic_cast<const MeshClass*>(e->GetEntity());
        if (mesh == nullptr ||
            !mesh_FacetsFit(mesh->Facets(), mesh->Vertices().size(), mesh->Normals().size()))
            __builtin_trap();
    }
    if (listed != made)
        __builtin_trap();
    return 0;
}
