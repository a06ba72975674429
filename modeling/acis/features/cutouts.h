// The bodies of the cutout and add-on features: a planar profile (curves, a polygon, or
// the face of a planar region or face copy) swept into a tool that is subtracted from (cutout) or united with
// (add-on) a copy of the target solid's body.
//
// The direction comes from S1 (mode): 1 the profile's plane normal, 2 its opposite, 3
// the normal with the profile started one distance behind its plane; the first build
// stores the direction in D5..D7 and rewrites S1 to 0 (for 1 and 2) or 4 (for 3), so
// later builds keep it even when the profile turns. S1 0 and 4 use the stored direction.
// D1 is the distance, D2 the draft (degrees); an add-on with RefFace1 above 0 sweeps up
// to that face of the target. Failures follow session/operations.h.
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"
#include "modeling/math/pt3d.h"

class EntData;

// Moves the profile's wire back by D1 along the direction when S1 is 4 and there is no
// up-to face. Answers 1.
int16_t GEI_StartProfileBehind(tvk::BodyPtr* wire, const Pt3D& direction, EntData* feature);

int16_t GEI_BuildCutout(EntData* target, EntData* profile, EntData* feature);
int16_t GEI_BuildAddon(EntData* target, EntData* profile, EntData* feature);

int16_t ACIS_Cutout(EntData* target, EntData* profile, EntData* feature);
int16_t ACIS_AddOn(EntData* target, EntData* profile, EntData* feature);
