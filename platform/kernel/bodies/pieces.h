// Separating a body into its pieces.
#pragma once

#include <vector>

#include "platform/kernel/bodies/ops.h"

namespace tvk {

struct PiecesResult {
    Outcome outcome;
    std::vector<BodyPtr> pieces;     // one body per piece, in the order of the body's solids
    std::vector<History> histories;  // from the body to each piece
    bool ok() const { return outcome.ok(); }
};

// One independent body per solid of `body` (the pieces of a split, the lumps of a
// union of disjoint solids); faces and edges keep their ids and attributes. A body
// without solids (a sheet, a wire) is one piece, copied whole.
PiecesResult separatePieces(const Body& body);

}  // namespace tvk
