// The Boolean tools of the Utils group: Solid Union, Solid Subtract and Solid
// Intersect. Each asks for a target solid (or a group standing for its member
// solids) and tool bodies, makes a Boolean feature solid linked to all of
// them in pick order, and lets the feature build the combined body. On
// success the inputs are hidden, their render decals follow the result, and
// the whole operation is one undo command; a result that fails is destroyed
// and leaves the model and the undo history as they were.
//
// Each tool does one operation per call and returns; the Utils group loop
// calls it again while its palette item stays selected.
#pragma once

#include <cstdint>

class EntData;
class kelList;

// Subtypes of the result solids.
inline constexpr uint8_t BOOL_SUBTYPE_UNION = 200;
inline constexpr uint8_t BOOL_SUBTYPE_SUBTRACT = 201;
inline constexpr uint8_t BOOL_SUBTYPE_INTERSECT = 202;

// String ids: prompts, the question asked when the solids do not touch,
// message titles and undo names.
inline constexpr uint32_t BOOL_TEXT_UNION_TARGET = 1145;
inline constexpr uint32_t BOOL_TEXT_NOT_TOUCHING = 1146;
inline constexpr uint32_t BOOL_TEXT_UNION_TITLE = 1147;
inline constexpr uint32_t BOOL_TEXT_UNION_UNDO = 1148;
inline constexpr uint32_t BOOL_TEXT_SUBTRACT_TARGET = 1149;
inline constexpr uint32_t BOOL_TEXT_SUBTRACT_TITLE = 1150;
inline constexpr uint32_t BOOL_TEXT_SUBTRACT_UNDO = 1151;
inline constexpr uint32_t BOOL_TEXT_INTERSECT_PICK = 1152;
inline constexpr uint32_t BOOL_TEXT_INTERSECT_TITLE = 1153;
inline constexpr uint32_t BOOL_TEXT_INTERSECT_UNDO = 1154;
inline constexpr uint32_t BOOL_TEXT_UNION_TOOLS = 3053;
// The Subtract tool's second prompt, also shown while Control is held.
inline constexpr uint32_t BOOL_TEXT_SUBTRACT_TOOLS = 3054;
inline constexpr uint32_t BOOL_TEXT_TWO_SOLIDS_ONLY = 5322;
// Said when no tool body of a subtraction meets its target.
inline constexpr uint32_t BOOL_TEXT_NOTHING_TO_SUBTRACT = 5653;

// The three tools: one operation each.
void soltool_RunUnion();
void soltool_RunSubtract();
void soltool_RunIntersect();

// The Control-key handler of the Subtract tool: a press (a new press stamp
// in the application state) sets the keep flag and shows text 3054; the
// release (stamp -1) clears it. Answers 1.
int16_t soltool_SubtractControlKey(int16_t key);
// Whether the Subtract tool keeps its tool bodies (Control held).
bool soltool_SubtractKeepsTools();

// Appends every solid and kernel surface that is a member of the group,
// descending into member groups; the number appended.
int32_t soltool_CollectGroupBodies(EntData* group, kelList* list);

// Moves the render decals of the history of `from` to the history of `to`
// (both histories' link lists and each decal's recorded for undo first).
// Missing entities or roots are logged and nothing moves.
void soltool_MoveDecals(EntData* from, EntData* to);
// Marks the render decals of a consumed tool body's history as temporary
// (delete state 1, purged with the model), each header recorded for undo.
void soltool_DropDecals(EntData* toolBody);

// Forgets the tools' state between runs (the keep flag, the Control stamp)
// and takes the Subtract handler down if it is still installed.
void soltool_ResetBoolTools();
