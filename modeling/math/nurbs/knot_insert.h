// Knot insertion (Boehm's algorithm in the reduced knot form) for curves and
// surfaces, and clamping a surface on one side of its domain.
#pragma once

#include "modeling/math/nurbs/nurbs_records.h"

// Inserts t once. 0; 1 t outside the domain; 3 t already at multiplicity >= degree;
// 4 out of memory.
int NurbsCurve_InsertKnot(NurbsCurve& curve, double t);

// Inserts t once in direction 0 (u: each column gains a point) or 1 (v: each row).
// 0; 1 out of memory or a line's insertion failed; 2 t outside the domain or at full
// multiplicity (the surface is unchanged). When context has an active knot log, a
// successful insertion appends t to it.
int NurbsSurface_InsertKnot(int direction, NurbsSurface& surface, double t, NurbsContext* context = nullptr);

// Raises the multiplicity of the boundary knot of side to the degree across it.
// 0; 2 the boundary knot's group cannot be found; 1 an insertion failed.
int NurbsSurface_ClampSide(int side, NurbsSurface& surface, NurbsContext* context = nullptr);
