// The interference check between solids: for each pair of solids in list
// order, the part they share, made as a new intersection solid (subtype 202).
//
// A pair is intersected only when the boxes of the two bodies overlap in a
// part of positive volume, since solids whose boxes are apart or only touch
// share no volume; among many solids of which only a few touch, this leaves the
// kernel a handful of Booleans in place of one per pair.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;
class SolidClass;

struct SolInfoInterference {
    int first = 0;   // the index of the first solid of the pair
    int second = 0;  // the index of the second (second > first)
    // True when the kernel could not intersect the pair (no solid then).
    bool failed = false;
    // The shared part, owned here until the caller takes it.
    std::unique_ptr<SolidClass> solid;
    double volume = 0.0;
    Pt3D centroid;
};

// The pairs (i, j), i < j in list order, that share a part of non-zero
// volume or that the kernel could not intersect. `progress` (when given) is
// called with i before the pairs of solid i are looked at.
std::vector<SolInfoInterference> solinfo_FindInterferences(const std::vector<EntData*>& solids,
                                                           const std::function<void(int)>& progress = {});
// Whether the boxes of two solids' bodies overlap in a part of positive volume;
// false for a solid without a body.
bool solinfo_BoxesMeet(EntData* first, EntData* second);

// Item 10 of the Information menu on the visible selected solids: the
// interference solids are added to the model in one undo command (text
// 3469) and the report lists them; dismissing the report with 0 takes the
// command back.
void solinfo_InterferenceCheck();
