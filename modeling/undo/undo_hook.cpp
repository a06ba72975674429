// The installable undo recorder (see undo.h).
#include "modeling/undo/undo.h"

namespace {
// Forwards def-point recording to one installed recorder, answering 0 when the recorder or entity
// is null or no command is open.
UndoRecorder* g_recorder = nullptr;
}  // namespace

UndoRecorder* undo_GetRecorder() {
    return g_recorder;
}
void undo_SetRecorder(UndoRecorder* recorder) {
    g_recorder = recorder;
}

int16_t undo_SavePoints(EntData* entity) {
    if (g_recorder == nullptr || entity == nullptr || !g_recorder->IsOpen())
        return 0;
    return g_recorder->SavePoints(entity);
}
