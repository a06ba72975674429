// Writing STL files: the visible meshes, solids and surfaces of the model (or
// of the selection) as their facets, in the document's display unit.
//
// Each facet record gives one triangle, a four-cornered one two (corners 0 1 2
// and 2 3 0). A triangle with two corners within 1e-6 of each other, or with
// collinear corners, is left out. A triangle's corners are written so that the
// normal of their order agrees with the mean of its corner normals. When
// solids or surfaces are among the entities, the user is asked once for the
// faceting parameters (the Mesh Parameters dialog) and they are faceted again
// with them. The file is written beside the target and renamed over it when
// whole: a cancel, an empty scope or a failed write leave the target as it was.
#pragma once

#include <cstdint>

class EntData;
class FileSpec;
struct FacetParams;

// Every entity, or the selected ones.
inline constexpr int16_t STL_SCOPE_ALL = 2;
inline constexpr int16_t STL_SCOPE_SELECTION = 3;

// 1 when the file was written; 0 after a cancel, with nothing to write, or
// when the file cannot be written (each but the cancel named in a message).
int16_t STL_ExportAscii(const FileSpec& spec, int16_t scope);
int16_t STL_ExportBinary(const FileSpec& spec, int16_t scope);

// A visible mesh, kernel surface or solid (in scope 3, also selected).
bool STL_IsExportable(EntData* entity, int16_t scope);

// Restore 0: remembers every entity's shown flag and hides the entities the
// export does not take; restore 1: puts the remembered flags back.
void STL_ShowOnlyExportable(int16_t restore, int16_t scope);

// Shows only what the export takes, asks for the faceting parameters of the
// entity (a solid or surface) and puts every shown flag back, whatever the
// answer. On confirmation every solid and surface the export takes is faceted
// again with them. True when confirmed.
bool STL_AskFacetParams(EntData* entity, int16_t scope);

// The Mesh Parameters dialog as the export reaches it.
class MeshParamsPort {
  public:
    virtual ~MeshParamsPort() = default;
    // Runs the dialog for the entity with its parameters fixed as an export
    // needs them; params holds the entity's current parameters and receives
    // the user's. True when confirmed. The default confirms with the
    // parameters as they are.
    virtual bool Ask(EntData& entity, FacetParams* params);
};
MeshParamsPort& stl_MeshParamsPort();
// Installs the dialog (null: the default).
void stl_SetMeshParamsPort(MeshParamsPort* port);
