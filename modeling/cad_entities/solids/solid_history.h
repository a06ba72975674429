// Feature histories of solids and the services other subsystems call on solids.
//
// A feature does not replace the solid it changes: the feature solid is linked
// to it as its dependent in the suspended link state (4) and the changed solid
// is hidden. The chain of suspended links from the first solid (the top) to the
// last feature (the end) is the history; one hidden holder solid (subtype 53),
// linked to the top as its LINK_SOLID_HISTORY child, stands for the whole
// history: it carries the history's name, render properties, material and
// density and keeps a copy of the end's body.
//
// The walks here are the program's one answer to "top", "end" and "holder";
// the link code's services forward to them in the program. Walks end at
// missing links and never loop: a chain that comes back on itself stops where
// it started over.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/acis/mesh/facets.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class EntData;
class MeshClass;
class SolidClass;

// ---- history walks ----
// Non-solids answer themselves; a solid answers the top of its chain (the
// first suspended parent that is a solid, again and again).
EntData* Solid_FindTopSolid(EntData* entity);
// Null for null; non-solids answer themselves; a solid answers the end of its
// feature chain (first suspended children, looking through a live split
// holder). Deleted (unless allowed) and hidden (unless allowed) children are
// passed over on the way: the walk goes on below them.
EntData* Solid_FindFeatureOwner(EntData* entity, bool allowDeleted, bool allowHidden);
// Like the end of the chain, but where a solid has no suspended child the walk
// goes on through its first live child of any link type.
EntData* Solid_FindChainEnd(EntData* entity);
// The history holder: a sketch (237) or a holder (53) is its own; else the
// LINK_SOLID_HISTORY child of the top, revived when it was deleted. Without
// one and with `create`, a new hidden holder is made, linked to the top,
// named after it, appended to the model list, given the render properties and
// decals of the history and updated. Null for non-solids and when none is had.
SolidClass* Solid_GetRootSolid(EntData* entity, bool create);

// ---- names, render properties, attributes ----
// Flag bits: 8 render properties, 1 name, 2 material index, 4 density; from
// the source's root (not made) to the target's (made when missing). Nothing
// between sketches. Answers 0.
int Solid_PassRenderProps(EntData* source, EntData* target, int flags);
// The target's history holder follows its chain first when the source is a
// solid; then the base attribute copy. Answers 1.
int Ent_CopyAttributes(EntData* from, EntData* to);
// The root (made when missing) takes the body of the end of the chain; its
// dependents are marked.
void Solid_RefreshHistoryHolder(EntData* solid);

// ---- identifiers ----
// The first solid of the history, from the top down the first suspended
// children, whose face ids (kind 1) or edge ids (kind 2) hold the id.
bool Solid_FindIdInChain(int32_t id, EntData* solid, EntData** out, int kind);
// Clears *out, then Solid_FindIdInChain.
bool Solid_FindFeatureLink(EntData* solid, int32_t id, EntData** out, int kind);
// The solid of the history that owns the face or edge the feature refers to,
// by the feature's subtype; whether one was found.
bool Solid_FindReferenceOwner(EntData* solid, EntData** out);
// The face ids the solid added over its first parent (a deform: its first
// referenced face; without a parent: all of them). Answers 1.
int Solid_CollectOwnFaceIds(EntData* solid, std::vector<int32_t>* out);

// ---- the body of an intermediate solid placed where its chain puts it ----
// The transform by which a member of a chain places what follows it (an
// instance's transform, a group's matrix); false when it places nothing. The
// instance and group code install it; without one nothing is moved.
using SolidPlacementSource = bool (*)(EntData* member, Matrix3D* out);
SolidPlacementSource solid_SetPlacementSource(SolidPlacementSource source);
// The solid's own body waits aside (SavedBody) while a copy placed by the
// members of its chain is shown; saves, copies, snapshots and mass
// properties keep using the own body. Restore gives it back.
void Solid_SwapInPlacedBody(SolidClass& solid);
void Solid_RestoreOwnBody(SolidClass& solid);
// Both for every solid of the model list that is selected and shows its final body.
void Solid_SwapInPlacedBodies();
void Solid_RestoreOwnBodies();

// ---- editing ----
// Mode 1 sets defining point `index` to the point, mode 2 moves it by the
// point as an offset; a hole placed at that point is moved on its placement
// face instead. The solid is redrawn and updated. Answers 1.
int Solid_MoveDefPoint(EntData* solid, int mode, int32_t index, const Pt3D& point);
// Whether a shell's faces have differing non-zero thicknesses.
bool Solid_HasVaryingShellThickness(const SolidClass& shell);

// ---- faceting and conversions ----
// The faceting parameters of an entity's display resolution code, the
// refinement switch and whether fine faceting is used.
struct SolidFacetParams {
    FacetParams params;
    double refinement = 0.0;
    bool fine = false;
};
// Code 1..3: normal tolerance 20, 16, 12; 4: grid aspect 6, normal tolerance 5,
// longest edge diagonal / 45; 5: grid aspect 7, normal tolerance 7, longest
// edge diagonal / 10; the longest edge only counts with fine faceting (a
// surface kept locked, a solid marked for fine facets). Answers 1.
int Ent_GetFacetParams(EntData* entity, SolidFacetParams* out);
// What a solid's next faceting uses: the parameters of its resolution, the
// second tolerance off (-1) in facet state 2, the refinement switch and fine
// faceting in state 3.
SolidFacetParams solid_FacetParamsForState(SolidClass& solid);
// A mesh of the facets of a solid or kernel surface; false (nothing handed
// out) without facets or memory.
bool Solid_MakeMeshFromFacets(EntData* entity, MeshClass** out);
// A new solid without a history (16) whose body is made from the entity's
// facets; the result of its update, 0 when the body cannot be made.
int Solid_NewFromFacets(EntData* entity, SolidClass** out);

// ---- forwarders to the kernel interface, for subsystems that ask solids ----
// GEI_ClosestPoint.
int16_t Solid_ClosestPoint(const EntData* solid, const Pt3D& point, Pt3D* closest, double* u, double* v,
                           int32_t* faceId);
// GEI_HighlightSubEntity in the selection colour.
int16_t Solid_HighlightSubEntity(int32_t id, EntData* solid);
// The application's drawn-something flag set, then GEI_DrawBody.
int16_t Solid_DrawBody(EntData* solid);
// GEI_FacetEntity (the facet count; the node count when asked).
int32_t Solid_FacetEntity(EntData* solid, const FacetParams& params, int16_t fine,
                          int32_t* nodeCount = nullptr);
// The volume of the solid's own body; false without one.
bool Solid_GetVolume(const EntData* solid, double* volume);
// EntData::CopyAttributes.
void Ent_CopyBaseAttributes(const EntData* from, EntData* to);
