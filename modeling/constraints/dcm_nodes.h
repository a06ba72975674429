// The solver nodes of constraints and driving dimensions: for each constraint
// kind, which geometry nodes it binds, which auxiliary records it makes and in
// which order the solver is told.
#pragma once

#include <cstdint>

#include "platform/solver2d/node_handles.h"

class EntData;
struct Pt3D;

// Adds the nodes of a constraint entity (anything else, and a constraint
// already built in this model, is skipped). A constraint whose geometry is
// missing, deleted or cannot be resolved adds nothing and stays unbuilt.
void dcm_AddConstraintNodes(EntData* constraint);
// Adds the node of the driving dimension a kind-24 constraint ties in.
void dcm_AddDimensionNodes(EntData* constraint);
// The geometry a dimension measures on side 1 or 2: a curve, point or
// surface itself; a solid's edge curve by the dimension's edge key (then
// *onSolid is set); null for anything else.
EntData* dcm_ResolveDimensionGeometry(EntData* dimension, EntData* geometry, int which, bool* onSolid);
// The node of a point of a geometry (point selector codes), made as a help
// point on the curve at t when the geometry has none; *out receives the
// point where it is known.
solver2d::g_node dcm_PointNode(EntData* geometry, int32_t edgeId, int32_t selector, double t, Pt3D* out);
// The child of a circle's node record that stands for a point selector (0,
// 1, 2, start, end, centre) by the circle's construction subtype, as the
// geometry build lays the children out; DCM_NO_CHILD when none does.
inline constexpr int DCM_NO_CHILD = -100;
int dcm_CircleChildIndex(uint8_t subType, int32_t selector);
// The angle of an angular dimension in degrees, turned into the quadrant
// its flag bits name.
double dcm_DimensionAngle(double degrees, uint32_t flags);
