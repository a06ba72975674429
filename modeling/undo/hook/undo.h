// The undo history's recording entry points that code below the history calls.
//
// A change must be recorded before it is made. While no history is installed,
// or no command is open, the recording calls record nothing and answer 0, so the
// callers work unchanged in tests and before a document exists. The history
// itself (UndoList with its commands and actions, undolist.h) is provided by the
// undo module, which installs itself here for the current document.
//
// Entity classes record through these calls from their EntData::Undo overrides;
// undo_RecordEntity gives the usual mapping of an action type to a call.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/undo/hook/undo_types.h"

class EntData;
class Matrix3D;

// How a class gives a saved block of its own data back to an entity
// (UNDO_MISC_DATA): restore puts the block's content into the entity; release,
// when given, frees what the block refers to before the block itself goes;
// capture, when given, fills `out` with the entity's current data in the same
// form, so that the action can serve redo as well. A command that records a
// block without a capture callback cannot be redone. solidRecord says that the
// block is a solid's snapshot record (solid_undo.h), which the history copies,
// captures again and destroys through its services whatever the size says;
// every other block is `size` bytes copied as they are, also for a solid.
using UndoRestoreFn = void (*)(EntData* entity, void* block, int32_t size);
using UndoReleaseFn = void (*)(void* block);
using UndoCaptureFn = bool (*)(EntData* entity, std::vector<unsigned char>* out);

struct UndoMiscCallbacks {
    UndoRestoreFn restore = nullptr;
    UndoReleaseFn release = nullptr;
    UndoCaptureFn capture = nullptr;
    bool solidRecord = false;
};

// What the history offers to code below it. Every call but the first two has a
// default that records nothing, so small test doubles stay small.
class UndoRecorder {
  public:
    virtual ~UndoRecorder() = default;
    // Whether a command is open.
    virtual bool IsOpen() const = 0;
    // Records the entity's def points (UNDO_PTS); 1 when recorded.
    virtual int16_t SavePoints(EntData* entity) = 0;
    // Whether a command is being undone or redone (recording is then ignored).
    virtual bool IsUndoRunning() const { return false; }
    // Whether the history holds a command (open, to undo or to redo) whose
    // records may name entities kept for undo.
    virtual bool HoldsCommands() const { return false; }

    virtual int16_t SaveHeader(EntData* /*entity*/) { return 0; }
    // The header and a reversal the caller is about to make, in one action:
    // what SaveHeader and then SaveFlag (UNDO_FLAG_REVERSE) record in two.
    virtual int16_t SaveReversal(EntData* /*entity*/) { return 0; }
    virtual int16_t SaveRemove(EntData* /*entity*/, int32_t /*removalFlags*/) { return 0; }
    virtual int16_t SaveXform(EntData* /*surface*/) { return 0; }
    virtual int16_t SaveXformMatrix(const Matrix3D& /*transform*/) { return 0; }
    virtual int16_t SaveFlag(EntData* /*entity*/, int32_t /*code*/) { return 0; }
    virtual int16_t SaveMiscData(EntData* /*entity*/, const void* /*block*/, int32_t /*size*/,
                                 const UndoMiscCallbacks& /*callbacks*/) {
        return 0;
    }
    virtual int16_t SaveLinks(EntData* /*entity*/) { return 0; }
    virtual int16_t SaveUngroup(EntData* /*group*/, EntData* /*member*/) { return 0; }
    virtual int16_t SaveReplace(EntData* /*oldEntity*/, EntData* /*newEntity*/) { return 0; }
    virtual int16_t SaveView() { return 0; }
    virtual int16_t SaveLayerVisible(int16_t /*layer*/) { return 0; }
    virtual int16_t SaveLayerWork(int16_t /*layer*/) { return 0; }
    virtual int16_t SaveLayerRemove(int16_t /*layer*/) { return 0; }
    virtual int16_t SaveLayerState() { return 0; }
    virtual int16_t SaveACurveCopy(EntData* /*curve*/) { return 0; }
    // Records the order of the model list (UNDO_LIST_ORDER) before a command
    // rearranges it: the entities in list order, which the caller has just
    // walked (empty: the recorder walks the model list itself).
    virtual int16_t SaveListOrder(std::vector<EntData*>&& /*order*/) { return 0; }
    // Deletes every command of the history (an operation that cannot be undone).
    virtual void ClearHistory() {}
};

// The installed recorder; null when none.
UndoRecorder* undo_GetRecorder();
void undo_SetRecorder(UndoRecorder* recorder);

// Whether a command is open in the installed recorder.
bool undo_IsOpen();
// Whether the installed history is undoing or redoing a command.
bool undo_IsRunning();

// Clears the installed history: every undo and redo command goes (for
// operations that cannot be undone). Nothing without a history.
void undo_ClearHistory();

// The recording calls: each records in the open command and answers 1, or
// records nothing and answers 0 (no recorder, no open command, a null entity).
int16_t undo_SavePoints(EntData* entity);
int16_t undo_SaveHeader(EntData* entity);
int16_t undo_SaveReversal(EntData* entity);
int16_t undo_SaveRemove(EntData* entity, int32_t removalFlags);
int16_t undo_SaveXform(EntData* surface);
int16_t undo_SaveXformMatrix(const Matrix3D& transform);
int16_t undo_SaveFlag(EntData* entity, int32_t code);
int16_t undo_SaveMiscData(EntData* entity, const void* block, int32_t size,
                          const UndoMiscCallbacks& callbacks);
int16_t undo_SaveLinks(EntData* entity);

// Logs an undo action outside the known types under the entity kind `owner`.
void undo_LogBadAction(const char* owner);

// The Undo of an entity kind that records every action alike but its own data:
// an action outside the known types is logged under `owner` and refused; the
// points, the header, a removal and one flag go to the calls above; the kind's
// own data (UNDO_MISC_DATA) is saved by `saveOwnData` (answering as
// undo_SaveMiscData does), its points after it. 1 when anything was saved.
template <class SaveOwnData>
int16_t undo_SaveEntityAction(EntData* entity, int action, int32_t value, const char* owner,
                              SaveOwnData&& saveOwnData) {
    if (!undo_IsValidActionType(action)) {
        undo_LogBadAction(owner);
        return 0;
    }
    switch (action) {
        case UNDO_PTS:
            return undo_SavePoints(entity);
        case UNDO_FLAGS:
            return undo_SaveHeader(entity);
        case UNDO_REMOVE:
            return undo_SaveRemove(entity, value);
        case UNDO_FLAG:
            return undo_SaveFlag(entity, value);
        case UNDO_MISC_DATA: {
            const int16_t own = saveOwnData();
            const int16_t points = undo_SavePoints(entity);
            return static_cast<int16_t>(own != 0 || points != 0);
        }
        default:
            return 0;
    }
}
int16_t undo_SaveUngroup(EntData* group, EntData* member);
int16_t undo_SaveReplace(EntData* oldEntity, EntData* newEntity);
int16_t undo_SaveView();
int16_t undo_SaveLayerVisible(int16_t layer);
int16_t undo_SaveLayerWork(int16_t layer);
int16_t undo_SaveLayerRemove(int16_t layer);
int16_t undo_SaveLayerState();
int16_t undo_SaveACurveCopy(EntData* curve);
int16_t undo_SaveListOrder(std::vector<EntData*>&& order = {});

// The usual mapping of an EntData::Undo request to a recording call: UNDO_PTS
// SavePoints, UNDO_FLAGS SaveHeader, UNDO_REMOVE SaveRemove (value: removal
// flags), UNDO_XFORM SaveXform, UNDO_FLAG SaveFlag (value: flag code),
// UNDO_LINKS SaveLinks, UNDO_ACURVE_COPY SaveACurveCopy. A type outside the
// valid range is reported; other types need arguments a class must give and
// answer 0 here.
int16_t undo_RecordEntity(EntData* entity, int32_t type, int32_t value);

// The mapping of classes whose state is their def points and header (curves,
// work planes): UNDO_PTS and UNDO_MISC_DATA SavePoints, UNDO_FLAGS SaveHeader,
// UNDO_REMOVE SaveRemove, UNDO_FLAG SaveFlag; every other valid type records
// nothing. A type outside the valid range is reported under the class's source
// file and line, and records nothing.
int16_t undo_RecordPointsEntity(EntData* entity, int32_t type, int32_t value, const char* source, int line);
