// Small helpers the curve sources share.
#pragma once

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/math/pt3d.h"

// The unit vector along v; (0, 0, 0) for a vector too short to have a direction.
inline Pt3D curve_Unit(const Pt3D& v) {
    Pt3D u;
    v.Normalized(&u);
    return u;
}

// The def points for reading: the const access does not count as a change of
// them, so data derived from the points stays valid.
inline const Pt3D* curve_ReadPts(const EntData& entity) {
    return entity.AccessPts(ENT_PTS_START);
}
