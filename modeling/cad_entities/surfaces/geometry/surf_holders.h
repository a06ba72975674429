// The construction holders of the trim and projection tools, and the plain
// surfaces made from kernel bodies.
//
// A holder is a hidden kernel surface without a body: its parents are a
// tool's inputs and its children are the tool's results, so that a change of
// an input rebuilds the results through the holder's slot of the surface
// regeneration table.
//
//   50 projection holder  LINK_ISECT_CRVSURFPROJ: parent 1 the curve, 2 the
//                         target; def point 1 minus def point 0 the
//                         direction, IntParam2 the face id, Param1 the method
//   55 trim holder        LINK_TRIM_SURF: parent 1 the trimmed surface, 2, 3
//                         ... the tools; children the pieces (kind 225), each
//                         with its index among the split's sheets in IntParam2;
//                         with a def point 0, the side the user picked: only
//                         the sheet nearest it is kept, as the one piece
//
// Results a rebuild adds or takes away are recorded in the open undo command
// when there is one. A rebuild never deletes an entity outright: a projected
// curve that is replaced is unlinked and marked deleted, a trim piece whose
// sheet has gone is hidden, and shown again when its sheet comes back, so that
// an undone move leaves the pieces as they were.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"
#include "platform/kernel/bodies/body.h"

class ASurfClass;
class EntData;

inline constexpr uint8_t SURF_HOLDER_PROJECTION = 50;
inline constexpr uint8_t SURF_HOLDER_TRIM = 55;

// The projection holder's rebuild: 1 when the projection was made again (also
// with no curves as the answer), 0 without its curve or target.
int16_t SURF_BuildProjection(ASurfClass& holder);
// The trim holder's rebuild: the surface split again by the tools; each piece
// takes the sheet of its index, pieces without one are hidden and sheets
// beyond the pieces become new pieces. 1 when split, 0 without the surface or
// a tool, or when the split failed (the pieces then keep their bodies).
int16_t SURF_BuildTrimPieces(ASurfClass& holder);
// The position of the sheet nearest the point (the first of equally near
// ones), or -1 for no sheets.
int SURF_NearestSheet(const std::vector<tvk::BodyPtr>& sheets, const Pt3D& at);

// The imprinted surface (kind 60): LINK_BODY_IMPRINT parent 1's body with the
// further parents (curves) imprinted along def point 1 minus def point 0 by the
// method in Param1 (IntParam2 the face of method 3). 1 when imprinted.
inline constexpr uint8_t SURF_IMPRINTED = 60;
int16_t SURF_BuildImprint(ASurfClass& surface);

// One plain surface (kind 225) per body, in order, each with its index in
// IntParam2 and the source's display attributes (none: the defaults), updated
// but not in the model list: the caller adds them in its undo command. 1 when
// all were made; 0 otherwise, and then *out is left as it was (what was made
// is deleted).
int16_t SURF_SurfacesFromBodies(const ASurfClass* source, const std::vector<tvk::BodyPtr>& bodies,
                                std::vector<ASurfClass*>* out);
// The display mode, pen, layer, state code (with the locked offset), reversed
// flag and isoline counts; nothing when either is null.
void SURF_CopyDisplayAttributes(const ASurfClass* from, ASurfClass* to);

// Runs each new curve like the source curve: reversed when its start runs
// against the source's direction at the nearest source point.
void SURF_OrientLike(EntData* source, EntData* curve);
