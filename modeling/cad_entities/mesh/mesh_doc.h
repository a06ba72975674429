// The mesh kind of the native document: type code 3 read back as a MeshClass.
#pragma once

// Registers and removes the kind with the document's entity factory.
void mesh_RegisterDocumentKind();
void mesh_UnregisterDocumentKind();
