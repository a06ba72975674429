// Offset Curve: new curves at a constant distance from picked curves, in the
// plane of each. Method 0 offsets by the distance in the edit bar towards a
// side point, method 1 through a point; the two picture buttons of the
// data-entry bar switch between them and the choice is remembered. Curves
// that join end to end are offset as one chain through the kernel, the corner
// gaps closed by arcs, or by natural extension while Control is held; a single
// curve by its own offset. Method 0 also offsets an edge of a surface along
// the surface. A distance typed after an offset makes it again at that
// distance. Every offset is one undo step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;

void crvutil_OffsetTool();
// The typed distance (Enter when live is 0): 0 or no number beeps; else it
// becomes the offset distance and the last offset is made again at it. That
// offset's own command is taken back first when it is still the latest;
// otherwise the new offset is a command of its own and the later ones stay.
void crvutil_OffsetBarApply(const std::string& text, int16_t live);
int16_t crvutil_OffsetCtrlHook(int16_t down);
int16_t crvutil_OffsetThroughCtrlHook(int16_t down);

// The offset of the curves into the open command: two or more as one chain
// (by the point's distance to the nearest in through-point mode), falling back
// to one by one; the new curves are selected, the first attached to the edit
// bar. The number of curves offset one by one, or 1 for a chain.
int16_t crvutil_Offset(const std::vector<EntData*>& curves, const Pt3D& side, bool distanceMode,
                       EntData* picked, int32_t pickedId);
// The chain offset by d towards the side point (offset again by -d when the
// kernel's first result lies on the other side); 1 when the kernel made it.
int16_t crvutil_OffsetChain(const std::vector<EntData*>& curves, double d, const Pt3D& side);
// The smallest distance from the point to the curves, with the closest point
// (the first of equal distances wins); 1e9 and the point itself for none.
double crvutil_Nearest(const std::vector<EntData*>& curves, const Pt3D& point, Pt3D* closest);
