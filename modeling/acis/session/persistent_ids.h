// Persistent face and edge ids: the program's calls over the id rules of the kernel
// layer (platform/kernel/bodies/ids.h, body_ids.h).
//
// Every face and edge of a body carries a signed 32-bit id (-1: none) that survives
// every rebuild of its entity, so that features, dimensions and drawing views find
// their faces and edges again. Ids below 100000 are base ids; base + k * 100000
// (k = 1..99) are derived ids, given when one id turns up on several faces or edges of
// a body (a split face). New ids come from one program-wide counter, which the views
// set back to 1 when the last drawing window closes.
//
// Bodies are immutable: a call that changes ids takes the body (or object) by pointer
// and stores the relabelled one there. Lists of ids are kelValueList<int32_t>.
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"
#include "modeling/base/kellist.h"
#include "modeling/math/pt3d.h"

class EntData;

using IdList = kelValueList<int32_t>;

// Kinds of sub-entity the entity calls take.
inline constexpr int GEI_FACES = 1;
inline constexpr int GEI_EDGES = 2;
inline constexpr int GEI_FACES_AND_EDGES = 3;

// The id of a face or edge (or of a body without faces and edges); -1 for none.
tvk::Id GEI_GetId(const KernelObject& object);
// With id -1: the object's id, a new one from the counter when it has none. Otherwise
// the object takes the id. *object is relabelled; -1 for an object that cannot carry
// an id (empty, or naming a position its body does not have).
tvk::Id GEI_GetOrAssignId(KernelObject* object, tvk::Id id);
// Faces first, then edges: those without ids get new ones; with `renumber`, all of
// them. A body with neither gets one id itself. 1; 0 for a null body.
int16_t GEI_AssignIds(tvk::BodyPtr* body, bool renumber);
// Raises the counter above the base of every id of the entity's body; answers the
// counter. Derived ids raise it by their base only, so new ids never become derived
// ids of unrelated faces.
int32_t GEI_SyncIdCounter(const EntData* entity);
// Sets the counter back to 1 (the last drawing window closed; the model is gone).
void GEI_ResetIdCounter();
// Gives repeated ids derived ids: edges first, then faces. An id that cannot fit
// becomes -1 and is logged.
void GEI_UniquifyIds(tvk::BodyPtr* body);
// Carries the old body's ids to the new one: mode 3 by position, any other mode by
// filling (see tvk::transferIds).
void GEI_TransferIds(const tvk::Body& old, tvk::BodyPtr* fresh, int16_t mode);
// The same between two entities' bodies; nothing when either has none.
void GEI_TransferEntityIds(const EntData* old, EntData* fresh, int16_t mode);
// The first face (edge) in kernel order whose id matches, or an empty object.
KernelObject GEI_FindFaceById(const tvk::BodyPtr& body, tvk::Id id, bool loose);
KernelObject GEI_FindEdgeById(const tvk::BodyPtr& body, tvk::Id id, bool loose);
// The vertex at a position of the body's vertex list, or an empty object.
KernelObject GEI_GetVertexAt(const tvk::BodyPtr& body, int position);
// Equal ids match; with `loose`, also ids of one base.
bool GEI_IdsMatch(tvk::Id a, tvk::Id b, bool loose);
// The base of an id, or -1.
tvk::Id GEI_BaseId(tvk::Id id);
// 1 when a face (kind 1), an edge (kind 2) or either (kind 3) of the entity's body
// matches the id.
int16_t GEI_HasSubEntityId(tvk::Id id, const EntData* entity, int kind, bool loose);
// Empties the list and fills it with the ids of the faces (kind 1) or edges (kind 2)
// of the entity's body, in kernel order, skipping those without ids.
void GEI_GetSubEntityIds(const EntData* entity, int kind, IdList* list);
// The face (edge) at position i of the entity's body takes the i-th id of the list,
// for every position both have.
void GEI_ApplyIdsByPosition(EntData* entity, int kind, const IdList& list);
// Appends the ids of all edges at every vertex within 1e-6 of the point (model space)
// to the list: 1; 0 when the entity has no body.
int16_t GEI_GetEdgeIdsAtPoint(const EntData* entity, const Pt3D& point, IdList* list);
// Removes every id of a body.
void GEI_ClearIds(tvk::BodyPtr* body);
// For a solid or surface whose edge records are as many as its body's edges: record i
// takes the id of edge i and of its first and second face (0 where it has fewer).
// Answers 1.
int16_t GEI_StoreEdgeRecordIds(EntData* entity);
