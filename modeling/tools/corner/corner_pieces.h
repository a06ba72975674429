// The piece bookkeeping the corner constructions share: a curve split into
// new pieces, a cut curve recorded as deleted, a kept piece recorded as new.
#pragma once

#include <vector>

#include "modeling/math/pt3d.h"

class EntData;

// The curve cut at a point into new pieces in no list (owned by the caller).
std::vector<EntData*> corner_SplitAt(EntData* curve, const Pt3D& at);
void corner_DeletePieces(std::vector<EntData*>* pieces);
// Erased and deleted (kept for undo), recorded first.
void corner_DeleteRecorded(EntData* curve);
// Appended to the model list with the source's attributes, recorded as new and
// drawn; false (the caller still owns it) when the model refuses it.
bool corner_AddPiece(EntData* source, EntData* piece);
