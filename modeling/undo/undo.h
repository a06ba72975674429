// The undo history's recording entry points that code below the history calls.
//
// A change must be recorded before it is made. While no history is installed,
// or no command is open, the recording calls record nothing and answer 0, so the
// callers work unchanged in tests and before a document exists. The history
// itself (UndoList with its commands and actions) is provided by the undo module,
// which installs itself here.
#pragma once

#include <cstdint>

class EntData;

// What the history offers to code below it.
class UndoRecorder {
  public:
    virtual ~UndoRecorder() = default;
    // Whether a command is open.
    virtual bool IsOpen() const = 0;
    // Records the entity's def points (UNDO_PTS); 1 when recorded.
    virtual int16_t SavePoints(EntData* entity) = 0;
};

// The installed recorder; null when none.
UndoRecorder* undo_GetRecorder();
void undo_SetRecorder(UndoRecorder* recorder);

// Records the entity's def points in the open command; 0 when nothing was recorded.
int16_t undo_SavePoints(EntData* entity);
