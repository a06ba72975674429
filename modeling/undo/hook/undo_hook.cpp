// The installable undo recorder (see undo.h) and the recording calls that
// forward to it.
#include "modeling/undo/hook/undo.h"

#include <string>
#include <utility>

#include "modeling/base/msglog.h"

namespace {
// Keeps one installed recorder in a file-level pointer and forwards the recording calls to it.
// Each undo_Save call first asks Ready for a usable recorder, then checks its entity pointers
// where it has any, and answers 0 if either test fails. The two undo_Record functions sit on top:
// they turn an action type into one of those calls, so they inherit the same refusals. The
// recorder must therefore be installed and have a command open before a change is recorded.
UndoRecorder* g_recorder = nullptr;

// The recorder when a change can be recorded now: one is installed, a command
// is open and no command is being played back. A change recorded while no
// command is open belongs to no command: it is refused and logged, so that the
// caller's missing bracket shows in the log instead of in a wrong undo.
UndoRecorder* Ready(const char* call) {
    // Playback is tested before IsOpen so that changes made while undoing or redoing are dropped
    // silently and do not reach the warning below.
    if (g_recorder == nullptr || g_recorder->IsUndoRunning())
        return nullptr;
    if (!g_recorder->IsOpen()) {
        LOGGER_Warning((std::string(call) + ": no undo command is open; nothing recorded").c_str(), __FILE__,
                       __LINE__);
        return nullptr;
    }
    return g_recorder;
}
}  // namespace

// The type is the index into kNames, so the table must keep the order of UndoActionType with one
// entry for each value from 0 to 15. Type 5 gives "UNDO_FLAG"; type 16 fails the range check and
// gives "Default" instead of reading past the end.
const char* undo_ActionTypeName(int32_t type) {
    static const char* const kNames[] = {
        "Default",         "UNDO_PTS",         "UNDO_FLAGS",         "UNDO_REMOVE",     "UNDO_XFORM",
        "UNDO_FLAG",       "UNDO_MISC_DATA",   "UNDO_LINKS",         "UNDO_UNGROUP",    "UNDO_REPLACE_LINKS",
        "UNDO_VIEW",       "UNDO_REDO_DELETE", "UNDO_LAYER_VISIBLE", "UNDO_LAYER_WORK", "UNDO_LAYER_REMOVE",
        "UNDO_ACURVE_COPY"};
    // Types 32 and 33 lie outside the table and the valid range, so they are answered before the
    // lookup.
    if (type == UNDO_LIST_ORDER)
        return "UNDO_LIST_ORDER";
    if (type == UNDO_RECORD_CHANGE)
        return "UNDO_RECORD_CHANGE";
    return undo_IsValidActionType(type) ? kNames[type] : kNames[0];
}

UndoRecorder* undo_GetRecorder() {
    return g_recorder;
}
// Stores the pointer without taking ownership: the recorder must outlive its installation, and
// passing null turns recording off.
void undo_SetRecorder(UndoRecorder* recorder) {
    g_recorder = recorder;
}

bool undo_IsOpen() {
    return g_recorder != nullptr && g_recorder->IsOpen();
}
bool undo_IsRunning() {
    return g_recorder != nullptr && g_recorder->IsUndoRunning();
}

void undo_ClearHistory() {
    // A request during playback is ignored, because clearing would delete the commands while one
    // of them is being played back.
    if (g_recorder != nullptr && !g_recorder->IsUndoRunning())
        g_recorder->ClearHistory();
}

int16_t undo_SavePoints(EntData* entity) {
    UndoRecorder* r = Ready("undo_SavePoints");
    // Ready runs before the null test, so a call without an open command is logged even when the
    // entity is null. The same order holds in the calls below.
    return r != nullptr && entity != nullptr ? r->SavePoints(entity) : 0;
}
int16_t undo_SaveHeader(EntData* entity) {
    UndoRecorder* r = Ready("undo_SaveHeader");
    return r != nullptr && entity != nullptr ? r->SaveHeader(entity) : 0;
}
int16_t undo_SaveReversal(EntData* entity) {
    UndoRecorder* r = Ready("undo_SaveReversal");
    return r != nullptr && entity != nullptr ? r->SaveReversal(entity) : 0;
}
int16_t undo_SaveRemove(EntData* entity, int32_t removalFlags) {
    UndoRecorder* r = Ready("undo_SaveRemove");
    return r != nullptr && entity != nullptr ? r->SaveRemove(entity, removalFlags) : 0;
}
int16_t undo_SaveXform(EntData* surface) {
    UndoRecorder* r = Ready("undo_SaveXform");
    return r != nullptr && surface != nullptr ? r->SaveXform(surface) : 0;
}
int16_t undo_SaveXformMatrix(const Matrix3D& transform) {
    UndoRecorder* r = Ready("undo_SaveXformMatrix");
    return r != nullptr ? r->SaveXformMatrix(transform) : 0;
}
int16_t undo_SaveFlag(EntData* entity, int32_t code) {
    UndoRecorder* r = Ready("undo_SaveFlag");
    return r != nullptr && entity != nullptr ? r->SaveFlag(entity, code) : 0;
}
int16_t undo_SaveMiscData(EntData* entity, const void* block, int32_t size,
                          const UndoMiscCallbacks& callbacks) {
    UndoRecorder* r = Ready("undo_SaveMiscData");
    return r != nullptr && entity != nullptr ? r->SaveMiscData(entity, block, size, callbacks) : 0;
}
int16_t undo_SaveLinks(EntData* entity) {
    UndoRecorder* r = Ready("undo_SaveLinks");
    return r != nullptr && entity != nullptr ? r->SaveLinks(entity) : 0;
}
int16_t undo_SaveUngroup(EntData* group, EntData* member) {
    UndoRecorder* r = Ready("undo_SaveUngroup");
    // Both entities are needed to describe this change, so a null on either side records nothing.
    return r != nullptr && group != nullptr && member != nullptr ? r->SaveUngroup(group, member) : 0;
}
int16_t undo_SaveReplace(EntData* oldEntity, EntData* newEntity) {
    UndoRecorder* r = Ready("undo_SaveReplace");
    return r != nullptr && oldEntity != nullptr && newEntity != nullptr ? r->SaveReplace(oldEntity, newEntity)
                                                                        : 0;
}
int16_t undo_SaveView() {
    UndoRecorder* r = Ready("undo_SaveView");
    return r != nullptr ? r->SaveView() : 0;
}
int16_t undo_SaveLayerVisible(int16_t layer) {
    UndoRecorder* r = Ready("undo_SaveLayerVisible");
    return r != nullptr ? r->SaveLayerVisible(layer) : 0;
}
int16_t undo_SaveLayerWork(int16_t layer) {
    UndoRecorder* r = Ready("undo_SaveLayerWork");
    return r != nullptr ? r->SaveLayerWork(layer) : 0;
}
int16_t undo_SaveLayerRemove(int16_t layer) {
    UndoRecorder* r = Ready("undo_SaveLayerRemove");
    return r != nullptr ? r->SaveLayerRemove(layer) : 0;
}
int16_t undo_SaveLayerState() {
    UndoRecorder* r = Ready("undo_SaveLayerState");
    return r != nullptr ? r->SaveLayerState() : 0;
}
int16_t undo_SaveACurveCopy(EntData* curve) {
    UndoRecorder* r = Ready("undo_SaveACurveCopy");
    return r != nullptr && curve != nullptr ? r->SaveACurveCopy(curve) : 0;
}

// An empty order is passed on, since it asks the recorder to walk the model list itself. When
// Ready refuses, nothing is moved and the caller's vector keeps its content.
int16_t undo_SaveListOrder(std::vector<EntData*>&& order) {
    UndoRecorder* r = Ready("undo_SaveListOrder");
    return r != nullptr ? r->SaveListOrder(std::move(order)) : 0;
}

// A valid type without a case, such as UNDO_MISC_DATA (6), answers 0 without a log entry.
// UNDO_LIST_ORDER (32) fails the range check instead and is logged as an error.
int16_t undo_RecordEntity(EntData* entity, int32_t type, int32_t value) {
    if (!undo_IsValidActionType(type)) {
        LOGGER_Error("UNDO_MIN_ACTION_TYPE < type && type < UNDO_MAX_ACTION_TYPE", __FILE__, __LINE__);
        return 0;
    }
    switch (type) {
        case UNDO_PTS:
            return undo_SavePoints(entity);
        case UNDO_FLAGS:
            return undo_SaveHeader(entity);
        case UNDO_REMOVE:
            return undo_SaveRemove(entity, value);
        case UNDO_XFORM:
            return undo_SaveXform(entity);
        case UNDO_FLAG:
            return undo_SaveFlag(entity, value);
        case UNDO_LINKS:
            return undo_SaveLinks(entity);
        case UNDO_ACURVE_COPY:
            return undo_SaveACurveCopy(entity);
        default:
            return 0;
    }
}

// UNDO_MISC_DATA shares the points case because these classes have no separate data block to save.
// UNDO_XFORM (4) is valid but falls to the default and answers 0 silently.
int16_t undo_RecordPointsEntity(EntData* entity, int32_t type, int32_t value, const char* source, int line) {
    if (!undo_IsValidActionType(type)) {
        LOGGER_Error("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE", source, line);
        return 0;
    }
    switch (type) {
        case UNDO_PTS:
        case UNDO_MISC_DATA:
            return undo_SavePoints(entity);
        case UNDO_FLAGS:
            return undo_SaveHeader(entity);
        case UNDO_REMOVE:
            return undo_SaveRemove(entity, value);
        case UNDO_FLAG:
            return undo_SaveFlag(entity, value);
        default:
            return 0;
    }
}

// The owner takes the place of the source file name in the log entry, so the entry names the
// entity kind while the line number is the one here.
void undo_LogBadAction(const char* owner) {
    LOGGER_Error("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE", owner, __LINE__);
}
