// The section of a mesh by a plane, as the section views cut meshes: one line per facet
// the plane crosses, each a new line entity for the caller.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class MeshClass;
class kelList;

// The lines where the plane (point, normal) crosses the mesh's facets, appended to *out
// as new line entities (the caller owns them). The number appended; 0 for a zero normal,
// a mesh the plane misses or a facet-less mesh.
int32_t mesh_PlanarSlice(const MeshClass& mesh, const Pt3D& point, const Pt3D& normal, kelList* out);
