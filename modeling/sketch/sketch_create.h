// A new sketch: its frame from a normal, the hidden sketch solid with its
// plane surface and axis lines, its creation as one document command that
// stays open for the whole first session (so that one Undo after leaving
// takes the sketch and everything drawn in it back), its layers, and the
// existing curves it adopts.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;
class kelList;

// String id of the creation command.
inline constexpr uint32_t SKETCH_STR_CREATE = 6137;

// The X and Y axes of a new sketch: without a base body the principal
// planes keep fixed axes (normal +X with X = Y axis; normal +-Y becomes -Y
// with X = world X; normal +-Z becomes +Z with X = world X); otherwise the
// frame of the normal. Y = normal x X. 1.
int16_t sketch_AxesFromNormal(Pt3D* normal, Pt3D* xAxis, Pt3D* yAxis);
// The sketch solid (hidden, subtype 237, origin, unit normal and X, the
// state's plane offset and base face) and its plane surface (subtype 73),
// both in the model list, linked to each other (and to the state's base
// body) and given their axis lines. Null when no model list exists.
EntData* sketch_CreateSolid(const Pt3D& origin, Pt3D normal, Pt3D xAxis, EntData** planeSurface);
// Creates a new sketch on the plane through origin (moved by the state's
// plane offset along the normal) and enters sketch mode. The sketch, or null.
EntData* sketch_Create(const Pt3D& normal, const Pt3D& xAxis, const Pt3D& origin);
// The listed curves and points (and the curves of listed groups) joined to
// the open sketch on its geometry layer.
void sketch_AdoptEntities(const kelList& list);
// The placement entities of the hole features of the base body's history
// that were placed on the face (those not in a sketch yet) joined to the
// open sketch on its geometry layer. 1; 0 when the solid has no history top.
int16_t sketch_AdoptFaceCurves(EntData* baseBody, int32_t faceId);
