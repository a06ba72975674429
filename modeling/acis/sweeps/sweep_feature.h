// The bodies of the sweep feature (a planar profile carried along a chain of path
// curves) and the pipe feature (a circle, with an optional bore, swept along a chain).
//
// The path arrives ordered end to end. A sweep with no twist and no draft along a
// planar path is made here; everything else goes to the option-driven sweeps
// (extrude.h). Failures follow session/operations.h.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class EntData;
class kelList;

// The transform that carries a profile to the start of a path: minus the reference
// point (the given one, else the centre of the profile's extents), then (for a planar
// profile) the rotation of its plane normal, turned to the tangent's side, onto the
// tangent, then the start point. With mode 1 or 2 the profile stays where it is.
Matrix3D GEI_ProfilePlacement(int16_t mode, EntData* profile, const Pt3D& start, const Pt3D& tangent,
                              const Pt3D* reference);
// Transformed clones of the profile placed at the path start (one clone; with mode 1 or
// 2 an untransformed one), appended to `clones`, which the caller deletes. Answers 1.
int16_t GEI_PlaceProfileAtPath(int16_t mode, EntData* profile, const Pt3D& start, const Pt3D& tangent,
                               const Pt3D* reference, std::vector<EntData*>* clones);

// The sweep feature (subtype 3): S1 0 moves the profile to the path start; D1 twist and
// D2 draft (degrees) and S2 other than 0 go to the option-driven sweep.
int16_t GEI_BuildSweep(EntData* profile, kelList* path, EntData* solid, const Pt3D* reference, EntData* rail);
// The pipe feature (subtype 217): a circle of radius D1 swept along the path, with a bore
// of radius D2 when D2 > 0. A bore that cannot be made fails the pipe (reported); the
// solid keeps its body.
int16_t GEI_BuildPipe(kelList* path, EntData* solid);

int16_t ACIS_SweepAlongPath(EntData* profile, kelList* path, EntData* solid, const Pt3D* reference,
                            EntData* rail);
int16_t ACIS_Pipe(kelList* path, EntData* solid);
