// The mesh kind of the native document (see mesh_doc.h).
#include "modeling/cad_entities/mesh/mesh_doc.h"

#include <memory>

#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/files/doc_factory.h"

void mesh_RegisterDocumentKind() {
    DOC_RegisterEntityKind(ENT_MESH, {[](int) { return std::make_unique<MeshClass>(); }, {}});
}

void mesh_UnregisterDocumentKind() {
    DOC_RegisterEntityKind(ENT_MESH, {});
}
