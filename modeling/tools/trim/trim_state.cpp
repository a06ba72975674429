// The trim tools' shared state (see trim_state.h).
#include "modeling/tools/trim/trim_state.h"

#include <string>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/undo/undolist.h"

namespace {

// Holds the one set of trim settings that the tools share and brackets their changes in undo
// commands. A pass opens its command lazily through trim_OpenUndo and ends it with trim_ClosePass,
// which reads undoOpened and passChanged to keep or abort it. The body port and corner tool are
// plain pointers that callers plug in.
TrimState g_state;
TrimBodyPort g_defaultBodies;
TrimBodyPort* g_bodies = nullptr;
TrimCornerTool g_corner = nullptr;

}  // namespace

TrimState& trim_State() {
    return g_state;
}

void trim_ResetState() {
    g_state = TrimState();
}

bool trim_OpenUndo() {
    UndoList* history = undo_GetCurrent();
    if (history == nullptr)
        return false;
    // If InitList fails the flag stays false, so the next change of the pass tries again.
    if (!g_state.undoOpened) {
        const std::string name = IString_Text(TRIM_TEXT_UNDO);
        g_state.undoOpened = history->InitList(name.c_str(), 1) != 0;
    }
    return g_state.undoOpened;
}

void trim_ClosePass() {
    UndoList* history = undo_GetCurrent();
    if (g_state.undoOpened && history != nullptr && history->IsOpen()) {
        if (g_state.passChanged)
            history->CloseList();
        else
            history->AbortOpen();
    }
    // Cleared even when nothing was open, so no flag carries into the next pass.
    g_state.undoOpened = false;
    g_state.passChanged = false;
}

void trim_OneCommand(uint32_t nameId, const TrimCommandBody& fn) {
    UndoList* history = undo_GetCurrent();
    const std::string name = IString_Text(nameId);
    const bool open = history != nullptr && history->InitList(name.c_str(), 1) != 0;
    const bool changed = fn();
    // When InitList fails, fn has still run, but no list is closed or aborted here.
    if (!open)
        return;
    if (changed)
        history->CloseList();
    else
        history->AbortOpen();
}

TrimBodyPort& trim_BodyPort() {
    return g_bodies != nullptr ? *g_bodies : g_defaultBodies;
}

void trim_SetBodyPort(TrimBodyPort* port) {
    g_bodies = port;
}

void trim_SetCornerTool(TrimCornerTool tool) {
    g_corner = tool;
}

TrimCornerTool trim_CornerTool() {
    return g_corner;
}
