// The facet mesh manager: an entity's kernel body turned into the entity's face
// list.
//
// Solids and surfaces are drawn, picked, exported and rendered from facets. A
// faceting run hands every kernel face to the mesh manager, which writes one
// record per face into the entity's face list (FaceListClass), keyed by the
// face's persistent id: float vertices and normals in world space and one facet
// of three vertex indices per triangle. After the run each face's winding is
// made to agree with its normals.
//
// The faceting parameters of a call are attached to the body as its refinement
// (GEI_SetRefinement) for the run. The mesh manager keeps a cache of the
// kernel's facets per body and refinement, so that a body faceted again with
// the same parameters (a second entity sharing it, facets dropped for display
// reasons) is not meshed again; the cache is bounded, forgets bodies that no
// longer exist, and drops a body's facets when the body is deleted or its
// entity's display mode changes (GEI_DeleteBodyFacets).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "platform/kernel/mesh/faceting.h"

class EntData;
class kelList;

// The faceting parameters of one call, as the entities keep them.
struct FacetParams {
    double gridAspectRatio = 0.0;   // A: not used by this kernel's faceter
    double surfaceTolerance = 0.0;  // B: largest chord height, model units
    double normalTolerance = 0.0;   // C: largest angle between neighbouring normals, degrees
    double maxEdgeLength = 0.0;     // D: model units; 0 = no limit
    uint8_t reserved[8] = {};       // kept with the parameters, not read by faceting
};

// Below this many free bytes faceting is skipped.
inline constexpr uint64_t GEI_FACET_MIN_FREE_MEMORY = 100000;

// Kernel start (non-zero) and stop (0): the refinements and the cache start empty.
void GEI_InitFaceting(int16_t flag);

// Facets the entity's body into its face list with the parameters; the fine flag
// is forced on for entities that require fine facets. Count-only runs store
// nothing and leave the entity's facets as they are. Answers the number of facets
// made (0 when nothing was made: low memory, no body, a failed run) and, when
// asked, the number of nodes.
int32_t GEI_FacetEntity(EntData* entity, const FacetParams& params, int16_t countOnly, int16_t fine,
                        int32_t* nodeCount);

// Facets a solid or surface again with the given parameters into its face
// list, which the facet access (Ent_GetFacetMesh, mode 2) then hands out; the
// entity's own display parameters apply again at its next refresh. Answers
// the number of facets made (0 when nothing was made).
int32_t Ent_Refacet(EntData* entity, const FacetParams& params, int16_t countOnly, int16_t fine);

// Attaches the parameters to the body as its refinement (fine: a negative D is 0, a
// D below 0.01 is 0.01, D is taken into body space; coarse: only C counts). A D
// above 0 also refines the body's spline faces. Answers 1.
int16_t GEI_SetRefinement(const tvk::BodyPtr& body, const FacetParams& params, int16_t fine);
// The refinement of the spline faces of a body: their own maximum edge length and
// normal tolerance. A body without faces is left alone. Answers 1.
int16_t GEI_RefineSplineFaces(const tvk::BodyPtr& body, double maxEdgeLength, double normalTolerance,
                              int16_t fine);
// The faceter parameters a refinement amounts to; `placementScale` is the scale
// of the body's placement (the faceter works in the body's own space).
tvk::FacetParams acis_RefinementParams(const FacetParams& params, bool fine, double placementScale);
// The refinement attached to the body now; false when none is.
bool acis_GetRefinement(const tvk::Body& body, tvk::FacetParams* out);

// Facets a body (or one face of it) for the entity with the body's refinement:
// drops the entity's facets (unless count-only), stores the new ones, reports a
// failure with the entity, and fixes the facets' orientation. Answers the number
// of facets and, when asked, of nodes; both 0 after a failure.
int32_t GEI_FacetBody(EntData* entity, const KernelObject& object, int16_t countOnly, int32_t* nodeCount);

// Makes each face's facet winding agree with its normals: a face whose test
// facet winds against the mean of its corner normals has all its facets turned
// over. Zero normals are replaced by the next one first.
void GEI_FixFacetOrientation(EntData* entity);

// Drops the kernel's facets of a solid's or surface's body. Answers 0.
int16_t GEI_DeleteBodyFacets(EntData* entity);

// Writes the facets of every entity of the list (entity pointers) that has a
// kernel body, faceted with the kernel's default parameters, to the open file in
// the raw-triangle text form (raw_facets.cpp); the number of bodies to
// *bodyCount when at least one was written. Answers the number of triangles.
int32_t GEI_WriteRawFacets(kelList* list, FILE* file, int32_t* bodyCount);

// ---- the cache of the kernel's facets ----
// Forgets the facets kept for a body.
void acis_DropFacetCache(const tvk::Body& body);
// Whether facets of the body are kept.
bool acis_FacetCacheHolds(const tvk::Body& body);
// The most bytes the cache keeps (0 switches it off); answers the previous budget.
size_t acis_SetFacetCacheBudget(size_t bytes);
size_t acis_FacetCacheBytes();

// ---- the facets of any entity (facet_access.cpp) ----
// The facets of an entity as merged arrays: float points, float normals, facet
// records indexing them, and their counts.
struct FacetMeshView {
    int32_t pointCount = 0;
    int32_t normalCount = 0;
    int32_t facetCount = 0;
    const DPt3D* points = nullptr;
    const DPt3D* normals = nullptr;
    const FacetRec* facets = nullptr;
};
// Hands out the facets of an entity; the view is emptied first. A solid or
// surface is faceted again first when `refresh` is 1, with 2 also when its
// facets are stale (FacetsStale), and with any other value only when it has
// no face list or an empty one; its facets-stale code is 1
// for that run and 0 after it, whatever came of it (a failed run leaves no
// facets, and the next call tries again). Its arrays are then the merged
// arrays of its face list, owned by the list and valid until the next call on
// the entity, its next faceting or the end of its face list. Any other kind
// answers through the source registered for its type (a mesh its own arrays)
// and is never faceted here. With a null view only the refresh is done (mode 1
// makes a solid's facets current). True when a facet was handed out.
bool Ent_GetFacetMesh(EntData* entity, FacetMeshView* out, int16_t refresh = 0);
using FacetMeshSource = bool (*)(EntData* entity, FacetMeshView* out);
// Registers the source of an entity type (null removes it); answers the previous one.
FacetMeshSource Ent_SetFacetMeshSource(int32_t type, FacetMeshSource source);

// The point and facet counts of an entity, without faceting anything: a solid
// or surface the sums over its face list's faces (0 and 0 without one), a mesh
// the counts its source hands out, any other kind what the count source
// registered for its type answers (a group the sums over its live members);
// otherwise 0 and 0. Each output given is written.
void Ent_CountFacets(EntData* entity, int32_t* pointCount, int32_t* facetCount);
// Answers the counts of an entity of the registered type; false counts nothing.
using FacetCountSource = bool (*)(EntData* entity, int32_t* pointCount, int32_t* facetCount);
// Registers the count source of an entity type (null removes it); answers the previous one.
FacetCountSource Ent_SetFacetCountSource(int32_t type, FacetCountSource source);

// ---- the mesh facet stream of an entity (facet_stream.cpp) ----
// The flat arrays of the facet stream (facet_stream.h) for entities of any
// kind, as the older solid and surface records hold them.
//
// Writes the entity's facets (Ent_CountFacets, then Ent_GetFacetMesh with
// mode 0): nothing when it has none. Answers 1.
int16_t MESH_WriteFacetArrays(FILE* stream, signed char mode, EntData* entity);
// Reads arrays of the counts the owner's record gave: 1 when all three were
// read, their indices lie in the arrays (facet_IndicesFit) and the stream
// holds them all. 0, the outputs empty, when a count is 0 (nothing is read),
// or, with the reason logged, when the counts do not fit before `blockEnd`
// (the file offset where the owner's block ends; -1: the end of the file),
// memory runs out, an index lies outside its array or the stream ends early.
// With exactly three points every facet's fourth indices are -1; facet ids are 0.
int16_t MESH_ReadFacetArrays(FILE* stream, signed char mode, int32_t pointCount, int32_t normalCount,
                             int32_t facetCount, long blockEnd, std::vector<DPt3D>* points,
                             std::vector<DPt3D>* normals, std::vector<FacetRec>* facets);
