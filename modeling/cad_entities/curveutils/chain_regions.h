// Planar regions from curves: the closed chains of a curve set covered by planar
// faces and combined (holes subtracted, overlaps united) into one surface entity;
// a profile surface rebuilt from the curves it is linked to; a surface trimmed by
// curves projected onto it.
//
// Surfaces are reached through ProfileSurface (curveutils_services.h); the faces
// made on the way stay in the model list as deleted entities, so that undo of the
// region command can bring them back.
#pragma once

#include <cstdint>

class ProfileSurface;
class kelList;

// Builds the planar region bounded by the closed chains of the curves (the selected
// curves when null) into the target, whose subtype becomes 36: true on success. A
// target of profile kind 10 is first covered directly from the curves' edges.
// *status (when given) is set to 0 when chains were found.
bool curve_ChainJoin(kelList* curves, ProfileSurface* target, int* status, bool closeGaps);
// Rebuilds a profile surface from its LINK_PROFILE parents: a surface following a
// face moves its curves with that face first; one that lost every parent is marked
// deleted (true); kind 11 is never rebuilt (true).
bool chain_RegenerateProfileSurface(ProfileSurface* surface);
// Trims a surface by curves: the curves mapped onto it into `projected` when that is
// empty; a planar surface becomes the region of the projections, any other is
// trimmed by the kernel (copies of both curve lists go into the model list).
bool chain_TrimSurface(ProfileSurface* surface, kelList* curves, kelList* projected, ProfileSurface* target,
                       bool closeGaps);
