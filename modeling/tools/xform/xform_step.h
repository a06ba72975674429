// One operation of the turning and mirroring tools and the memory that lets a
// typed value redo it: the operation is one undo command (in faces mode with
// its carrier and face-transform feature), and a typed value replaces it only
// while that command is still the top of the history, so Edit > Undo or any
// other command of the user is never undone by a typed value. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/math/matrix3d.h"

class kelList;
class UndoList;

// Opens an undo command with the name, makes the carrier in faces mode,
// refills gXForm.targets when collect is set, applies the matrix to them with
// xform_Apply (copies with copy, instances in faces mode, new entities into
// newEntities when given) and, in faces mode, builds the face-transform
// feature. The command is closed; a failed face operation leaves nothing
// behind. 1 when done, 0 when it failed.
int16_t xform_RunOperation(const std::string& undoName, const Matrix3D& matrix, int16_t copy, bool collect,
                           kelList* newEntities);
// After an operation: the command it closed becomes the one a typed value may
// redo (lastOpKind 3), or, when it failed or recorded nothing, nothing is to
// be redone (lastOpKind 0). counterBefore is the history's counter before it.
void xform_RememberOperation(UndoList* history, uint32_t counterBefore, bool succeeded);
// Whether the remembered operation's command is still the top of the current
// history (and none is open).
bool xform_LastOperationOnTop();
// The current history's counter (0 without a history).
uint32_t xform_HistoryCounter();
// Takes back the remembered operation when it is still the top of the
// history, and refills the targets; true when it was undone.
bool xform_UndoLastOperation();
