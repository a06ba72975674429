// Rounds between two faces, and fillets between two sheets.
//
// The kernel rounds edges, not pairs of faces: a round between two faces is made on the
// edges the faces share, and a fillet between two sheets first joins the sheets along
// the line where they cross. A sheet's front is the side its normals point to; of each
// sheet, the part in front of the other sheet is kept, and the two parts, joined along
// their crossing, bound the wedge in which the fillet rolls.
#pragma once

#include <vector>

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// Rounds the edges that faces `face1` and `face2` share with `radius`. Fails when they
// share none (two faces that meet along no edge have no round in this kernel) and as
// filletEdges does.
OpResult filletFacePair(const Body& body, int face1, int face2, double radius);

// The positions of the result's edges that continue no edge of the inputs: the edges
// an operation made (where a Boolean's inputs meet, say).
std::vector<int> newEdges(const OpResult& result);

// The part of sheet `a` in front of sheet `b` and the part of `b` in front of `a`,
// joined into one sheet along the line where they cross; `seam` receives the positions
// of the joining edges. Fails when the sheets do not meet or no part lies in front.
OpResult joinSheetsAtCrossing(const Body& a, const Body& b, std::vector<int>& seam);

// The fillet of radius `radius` between sheets `a` and `b` (joined as above): with
// `keepInputs`, the joined, trimmed sheets with the fillet between them; otherwise the
// fillet's own faces alone, sewn into one sheet.
OpResult filletSheets(const Body& a, const Body& b, double radius, bool keepInputs);

// The faces at the given positions sewn into one sheet (all of them, connected or not).
OpResult sheetOfFaces(const Body& body, const std::vector<int>& faces);

}  // namespace tvk
