// The group functions the rest of the program calls: collecting a group's
// members (about forty places ask for them) and building a group from a list
// of new entities. Main thread only.
#pragma once

#include <cstdint>

class EntData;
class kelList;

// Appends to list every member of the group (whatever its delete state) in
// link order; with recurse nonzero a member that is a group is replaced by its
// own members, to any depth. For every member appended, its immediate group
// goes into owners when given. A group met again inside itself (a LINK_GROUP
// cycle from a damaged file) is not walked again, so the walk always ends.
// False for a null or non-group entity or a null list; otherwise whether the
// list holds anything afterwards (elements there before the call count).
bool group_CollectMembers(EntData* group, kelList* list, int16_t recurse, kelList* owners);

// A new group (subtype 1, empty text) holding every entity of the list
// (EntData pointers) as a member, linked, marked and deselected, then updated.
// The group is in no list and nothing is recorded for undo: the caller does
// both. Null when it cannot be made.
EntData* group_CreateFromList(kelList* list);

// For every group of the model list (only the selected ones when onlySelected
// is nonzero): the selected byte of each member whose hide state is not 0
// becomes the low byte of value, inside member groups too, to any depth.
void group_PropagateSelection(int16_t onlySelected, int16_t value);

// Whether the entity is a member of a live, selected group (through its
// LINK_GROUP links, to any depth of nesting).
bool group_InSelectedGroup(const EntData& entity);
// Whether a group the entity belongs to (to any depth of nesting) is locked.
bool group_LockedByGroup(const EntData& entity);

class Matrix3D;

// Hands every member (whatever its delete state) to the transform machinery's
// xform_ApplyToEntity with the matrix (flag nonzero: as linked instances).
// A member the move replaces (a circle scaled unevenly becomes a free-form
// curve, an entity becomes an instance) keeps its place in the group's link
// order through its replacement, which takes the member's marks.
void group_TransformMembers(EntData* group, const Matrix3D& matrix, int16_t flag);

// Records the header of every live member (UNDO_FLAGS), so that a following
// change of pens or attributes can be undone.
void group_SaveMemberHeaders(EntData* group);
// The group's own pen weight becomes weight; a live member that is a group
// gets the same call; every other live member's weight is multiplied by it.
void group_SetPenWeight(EntData* group, float weight);
// The group's layer, then every live member's.
void group_SetLayer(EntData* group, int16_t layer);
// Clears the selected byte of every live member and redisplays it; 1.
int16_t group_DeselectMembers(EntData* group);

// The live members that are curves (category 1) or points, ordered end to end
// into out by the curve chaining (ends within 1e-4; the unconnected rest kept
// after the run). False for an entity that is not a group or a null list.
bool group_ChainCurves(EntData* group, kelList* out);

// The annotation pass of the view: draws the group's live text members (type
// 5) in the mode, skipping those on hidden layers when the group's
// member-layer flag is set, and marks each drawn through the group; 1.
int16_t group_DrawTextMembers(int16_t mode, EntData* group);
