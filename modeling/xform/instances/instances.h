// Linked instances: a solid (subtype 220) or kernel surface (subtype 22) that
// is a transformed copy of another entity, its source, and stays tied to it. A
// LINK_COPY link runs from the source (parent) to the instance (child); the
// instance's own record of it carries the transform from the source onto the
// instance as its 224-byte data block. The instance's body is the source's
// body placed by that transform, rebuilt whenever the instance regenerates, so
// that edits of the source reach every instance.
//
// The transform tools make instances in two ways: copies made as instances
// (inst_MakeInstance, of a solid's root solid), and moves of entities whose
// body cannot simply move (a solid with a feature history, a surface built
// from other entities), which hide the entity and put a transformed instance
// in its place (inst_MakeTransformed; inst_MakeForGroup for group members).
//
// Every change these functions make to entities in the model is recorded in
// the open undo command first. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/math/matrix3d.h"

class EntData;
struct LinkRecord;

// Subtypes of instances.
inline constexpr uint8_t INST_SOLID_SUBTYPE = 220;
inline constexpr uint8_t INST_SURFACE_SUBTYPE = 22;
// The kind of a general transform as instances store it.
inline constexpr int16_t INST_KIND_GENERAL = 16;
// Names of the transform kinds (string ids).
inline constexpr uint32_t INST_TEXT_TRANSLATION = 3970;
inline constexpr uint32_t INST_TEXT_SCALE = 3971;
inline constexpr uint32_t INST_TEXT_ROTATION = 3972;
inline constexpr uint32_t INST_TEXT_MIRROR = 3973;
inline constexpr uint32_t INST_TEXT_GENERAL = 3974;
inline constexpr uint32_t INST_TEXT_IDENTITY = 3975;

// Whether the entity is an instance (a solid of subtype 220, a surface of 22).
bool inst_IsInstance(const EntData* entity);

// ---- the transform block ----
// Stores the transform as the record's data block, field by field into 224
// zeroed bytes (the padding is never left undefined).
void inst_WriteTransformBlock(LinkRecord* record, const Matrix3D& transform);
// The instance's own LINK_COPY record naming its source (its first LINK_COPY
// parent); null when it has none.
LinkRecord* inst_FindTransformRecord(EntData* instance, EntData** source);

// ---- making instances ----
// A clone of the source under the transform, its def points released, its
// subtype 220 (solid) or 22 (surface), appended to the model list when asked,
// linked from the source (LINK_COPY with the link state for a solid, and then
// for state 4 carrying the source's attributes; state 1 for others) with the
// transform as the block. 1 and *out the instance; 0 (*out null) when the
// source is null or makes no clone.
int16_t inst_Create(EntData* source, EntData** out, const Matrix3D& transform, uint8_t linkState,
                    bool addToModel);
// An instance for a copy or duplicate: of a solid's root solid (made when
// missing; the solid itself when it has none), shown, not in the model list
// (the caller appends it and records it for undo); of a surface itself. 1 when
// made; 0 with *out = entity for any other entity.
int16_t inst_MakeInstance(EntData* entity, EntData** out, const Matrix3D& transform);
// Whether a transform of the entity must go through a new instance: an
// instance unless its transform and the new one are both translations; a
// solid unless it is primitive or of subtype 16; a surface that has a parent.
bool inst_NeedsInstance(EntData* entity, const Matrix3D& transform);
// 1 when any parent of the entity, through any link type, is selected.
int16_t inst_HasSelectedParent(EntData* entity);
// Replaces a moved solid or surface by a transformed instance of it when it
// needs one: 1 with *out the instance (in the model list, recorded as new,
// selected, its code set; the entity hidden and deselected through undo when
// hideEntity is set); 0 with *out = entity otherwise. A group hands its
// members to inst_MakeForGroup and answers 0.
int16_t inst_MakeTransformed(EntData* entity, EntData** out, const Matrix3D& transform, bool testParents,
                             bool hideEntity, int16_t code);
// The instance of a group member that the group's transform replaces (forced
// when force is non-zero, which also becomes its code): 1 with *out the
// instance, a hidden member (hidden byte 2) whose recorded header is hidden and
// temporary, so that undo takes it away; the member's group byte is cleared.
// 0 with *out = entity otherwise.
int16_t inst_MakeForGroup(EntData* entity, EntData** out, const Matrix3D& transform, int16_t ignored,
                          int16_t force);
// group_MakeMemberInstances: every member of the group to inst_MakeForGroup.
void inst_MakeMemberInstances(EntData* group, const Matrix3D& transform, bool testParents);

// ---- the transform of an instance ----
// The kind of the instance's transform (0 when it has none); a copy of it and
// its source when asked (null when none).
int16_t Instance_GetTransform(EntData* instance, Matrix3D* out, EntData** source);
// The transform, the identity when it has none.
Matrix3D inst_GetMatrix(EntData* instance);
// The kind, -1 for null, no source or a record without data.
int16_t inst_GetKind(EntData* instance);
// The text of the kind's name (identity for any other kind or no instance);
// nothing for null arguments.
void inst_GetKindName(EntData* instance, std::string* out);
// Composes the transform after the stored one (M x T, with the kind and
// records of the product rule, a translation summing the origin records) and
// stores it; a solid's root solid is marked for regeneration. 1 when the
// instance has its transform, else 0.
int16_t Instance_ApplyTransform(EntData* instance, const Matrix3D& transform);
// Rebuilds the instance's body from its source's body and its transform: by
// the kind's records where they give the stored matrix, else by the whole
// matrix. Non-zero on success; 0 without a source, a transform or a body (the
// instance keeps the body it had).
int16_t inst_Regenerate(EntData* instance);
