// The kinds of change an undo command records, and the codes that go with them.
//
// Entity classes name these in their EntData::Undo overrides and the history
// plays them back; both sides include this header, which carries no code.
#pragma once

#include <cstdint>

// One recorded change. The names are also the trace texts of the history.
enum UndoActionType : int32_t {
    UNDO_MIN_ACTION_TYPE = 0,
    UNDO_PTS = 1,             // def points (and a mesh's vertices)
    UNDO_FLAGS = 2,           // the whole FlagData header
    UNDO_REMOVE = 3,          // an entity created by the command: undo removes it
    UNDO_XFORM = 4,           // a surface transformed by the command's transform
    UNDO_FLAG = 5,            // one state of the header (a flag code below)
    UNDO_MISC_DATA = 6,       // a block of a class's own data
    UNDO_LINKS = 7,           // the entity's link list
    UNDO_UNGROUP = 8,         // a member taken out of a group
    UNDO_REPLACE_LINKS = 9,   // links moved from one entity to another
    UNDO_VIEW = 10,           // the standard view of the current window
    UNDO_REDO_DELETE = 11,    // a dependent removed by undoing an UNDO_REMOVE
    UNDO_LAYER_VISIBLE = 12,  // a layer's visibility
    UNDO_LAYER_WORK = 13,     // the current layer
    UNDO_LAYER_REMOVE = 14,   // a layer created by the command: undo deletes it
    UNDO_ACURVE_COPY = 15,    // the geometry of a curve that carries a kernel edge
    UNDO_MAX_ACTION_TYPE = 16,
    // Recorded by the history itself (UndoRecorder::SaveListOrder), never
    // asked of an entity class through EntData::Undo, so outside their range.
    UNDO_LIST_ORDER = 32,  // the order of the model list (the drawing order)
    // Recorded through UndoList::SaveRecordChange by code that keeps records
    // outside the model's entities (the drawing's equations).
    UNDO_RECORD_CHANGE = 33,  // a change to such a record, taken back and made again by its owner
};

// The types an entity class may be asked to record.
inline constexpr bool undo_IsValidActionType(int32_t type) {
    return UNDO_MIN_ACTION_TYPE < type && type < UNDO_MAX_ACTION_TYPE;
}

// The trace name of an action type ("Default" for any other value).
const char* undo_ActionTypeName(int32_t type);

// Flag codes of UNDO_FLAG.
enum UndoFlagCode : int32_t {
    UNDO_FLAG_DELETE = 1,            // delete state 2
    UNDO_FLAG_HIDE = 2,              // hidden state 1
    UNDO_FLAG_SHOWN_OFF = 3,         // shown 0
    UNDO_FLAG_SHOWN_ON = 4,          // shown 1
    UNDO_FLAG_SHOW = 5,              // hidden state 0
    UNDO_FLAG_DESELECT = 6,          // selected 0
    UNDO_FLAG_DEFPTS_ON = 7,         // display options bit 0x01 set
    UNDO_FLAG_DEFPTS_OFF = 8,        // display options bit 0x01 cleared
    UNDO_FLAG_REVERSE = 9,           // the caller reverses the entity
    UNDO_FLAG_SUBTYPE = 10,          // the caller changes the subtype
    UNDO_FLAG_LAYER = 11,            // the caller changes the layer
    UNDO_FLAG_OPTION4_ON = 12,       // display options bit 0x04 set
    UNDO_FLAG_OPTION4_OFF = 13,      // display options bit 0x04 cleared
    UNDO_FLAG_GROUP_DRAW = 14,       // the caller changes the group-draw byte
    UNDO_FLAG_SURFACE_BOOLEAN = 15,  // the caller changes a clipping surface's switch
    UNDO_FLAG_OPTION2_ON = 16,       // display options bit 0x02 set
    UNDO_FLAG_OPTION2_OFF = 17,      // display options bit 0x02 cleared
    UNDO_FLAG_TRANSPARENT = 18,      // the caller changes the transparency byte
};

// Removal flags of UNDO_REMOVE: any of 0x13 keeps the dependents alone on undo;
// any of 0x12 skips scaling the pen to the active drawing view.
inline constexpr int32_t UNDO_REMOVE_KEEP_DEPENDENTS = 0x13;
inline constexpr int32_t UNDO_REMOVE_NO_PEN_SCALE = 0x12;

// The bit of the flags of PerformUndo and undo_Undo that discards the command.
inline constexpr int UNDO_DISCARD = 1;
