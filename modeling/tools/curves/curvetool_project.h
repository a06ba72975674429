// Project Curve, Explode curve and Curve to spline.
//
// Project Curve flattens picked curves and points onto a plane along its
// normal; the plane is one of five choices on the data-entry bar (XY, XZ, YZ,
// the work plane, the plane of a picked surface), remembered as
// "projectOption", through a point the user gives. The projection replaces the
// source, taking over its links; while Control is held the source stays. Each
// pick is one undo step.
//
// Explode curve makes free-standing curves of picked edges and display curves
// of solids and surfaces, on the current layer with the current pen, selected,
// in one undo step per pick; in sketch mode sketch mode's own Explode runs.
//
// Curve to spline adds a spline within 0.005 of each picked curve, one undo
// step per pick.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;
struct PickResult;

void crvutil_ProjectTool();
void crvutil_ExplodeTool();
void crvutil_CurveToSplineTool();
int16_t crvutil_ProjectCtrlHook(int16_t down);

// The plane of a projection choice (1 XY, 2 XZ, 3 YZ, anything else but 5 the
// work plane): its normal.
Pt3D crvutil_ProjectNormal(double option);
// The projection of the entities (curves, points, groups' curves and points)
// onto the plane in one undo command (string 232); with the keep-source flag
// clear each projection replaces its source. Onto a sketch's axis marker
// (a plane surface of subtype 73) each projection joins the marker's sketch.
// The number of projections made.
int crvutil_Project(const std::vector<EntData*>& entities, const Pt3D& point, const Pt3D& normal,
                    EntData* target = nullptr);
// The curves of the picked edges and display curves, one undo command (string
// 3245); the new curves, selected.
std::vector<EntData*> crvutil_Explode(const std::vector<PickResult>& records);
// A spline within 0.005 of each curve (at most 250 points) added in one undo
// command (string 3241); points and non-curves are skipped. The splines made.
std::vector<EntData*> crvutil_CurveToSpline(const std::vector<EntData*>& curves);
