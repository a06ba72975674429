// Whether an entity lies in the active work plane, and the fading of the
// drawing colour of entities that do not (the dim-off-plane switch). The
// plane's own geometry (placing, local coordinates, constraints, snapping) is
// declared with CPClass in cp.h.
#pragma once

#include "modeling/cad_entities/entity/flagdata.h"

class EntData;

// Points and surfaces by their first definition point, curves by their points at
// t = 0.25, 0.5 and 0.75 (each within 0.0001 of the plane); any other entity,
// or no active plane: false.
bool cp_LiesInActivePlane(const EntData& entity);
// With the dim-off-plane switch of the application state on, moves the colour of a curve or point that
// lies off the active plane 80 % of the way to the background colour.
void cp_DimOffPlaneColor(const EntData& entity, Color8* color);
