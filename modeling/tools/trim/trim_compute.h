// What a trim pass does to the picked entity: the crossings of the selected
// boundaries with it (with the Relimit stretch of lines and arcs), the cut at
// the crossings that bracket the click, which pieces survive by the trim mode,
// the replacement of the curve by them in the pass's one undo command, and the
// hand-over of its links; a picked kernel surface is cut by the selected
// curves instead.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;

// The crossings of the selected, visible boundaries with the target, at most
// TRIM_MAX_POINTS, with their parameters on it (0 start, 1 end). In Relimit a
// two-point line is stretched towards boundaries beyond its ends, and an arc
// whose boundaries meet only its full circle has its nearer end moved onto the
// crossing nearest the pick (the record is then empty).
void trim_CollectIntersections(EntData* target, int16_t mode, Pt3D* points, int16_t* count,
                               double* parameters, const Pt3D& pick);
// Cuts and replaces a curve by the current trim mode: Simple removes the
// piece at the pick, Relimit keeps only it, Segment keeps all. No crossing in
// Simple offers to delete the curve.
void trim_TrimCurve(EntData* target, const Pt3D& pick, Pt3D* points, int16_t count, double* parameters);
// Cuts a kernel surface by the selected curves; Simple keeps every face but
// the one under the pick, Relimit only it, Segment all; the surface is hidden.
void trim_TrimSurface(EntData* target, const Pt3D& pick, int16_t mode);

// The link check: true when the target may be trimmed. A live first dependent
// or input makes it linked; a constraint (type 39) or sketch-solid dependent
// is allowed only when asking; asking in Segment offers to remove the links
// (string 401), in the other modes to move them to the kept piece (403).
bool trim_LinkCheck(EntData* target, bool ask, int16_t mode);
// Hands the target's links to the piece that replaces it (recorded), after
// its sketch constraints are deleted; nothing when it has none.
void trim_HandOverLinks(EntData* target, EntData* piece);
// Records and applies a curve's deletion (erased, delete state 2).
void trim_DeleteRecorded(EntData* entity);
// Appends a new curve to the model list, records it as added and draws it;
// false (the caller still owns it) when the model refuses it.
bool trim_AddRecorded(EntData* entity);
