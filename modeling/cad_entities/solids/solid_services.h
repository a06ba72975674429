// The answers the solids give to questions other subsystems ask through their
// ports: the dynamic rotation of the view, the trim arrows of a curve, the
// display values copied between two solids, a solid's edge curves and faces.
// modeling/main installs them into the ports.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class CurveClass;
class EntData;

// solid_BeginDynamic / solid_EndDynamic: while the view turns, the selected
// solids keep the silhouettes they have; when it stops each remakes them once.
void solid_BeginDynamic();
void solid_EndDynamic();
// Whether a dynamic view rotation runs.
bool solid_DynamicRunning();

// solid_DrawTrimArrows: ten arrows at t = i / 9 of the curve, each 0.04 of the
// current view's width long, along direction x unit tangent, turned the other
// way for circles and ellipses while the trim side is 0 and for every other
// curve while it is not.
void solid_DrawTrimArrows(CurveClass& curve, const Pt3D& direction);
// The side the trim tools keep (0 at start).
void solid_SetTrimSide(int16_t side);
int16_t solid_TrimSide();

// The display values of a solid's parts (silhouette setting, isoline counts,
// turned normals) copied to another solid; the target's display is made anew.
void solid_CopyDisplayAttributes(const EntData& from, EntData& to);
// The name of the solid's history holder; false when it has none or no name.
bool solid_RootName(EntData& solid, char* buffer, int size);
// Whether a solid keeps an edge curve with the edge id.
bool solid_HoldsEdgeCurve(EntData* solid, int32_t edgeId);
// The number of faces of a solid's body (its stored face ids without one).
int solid_FaceCount(EntData& solid);
