// A group's answers to the facet access of any entity (modeling/acis/mesh/facets.h): the
// program registers them for type 22, so that meshes, solids, surfaces and
// groups are all reached through Ent_GetFacetMesh and Ent_CountFacets.
#pragma once

#include <cstdint>

class EntData;
struct FacetMeshView;

// The merged arrays of the group's combined member faces (GroupClass::
// MergedFaces), valid until the next call on the group. False for an entity
// that is not a group or a group without facets.
bool group_FacetMesh(EntData* entity, FacetMeshView* out);
// The point and facet sums over the live members (Ent_CountFacets of each,
// nothing faceted); a group met again inside itself counts nothing. False
// (both 0) for an entity that is not a group.
bool group_CountFacets(EntData* entity, int32_t* pointCount, int32_t* facetCount);
