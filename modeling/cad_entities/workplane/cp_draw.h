// The bounds of the work-plane grid and the check of its settings. The grid's
// spacings and cell counts come from the settings file, where any value can
// stand: a spacing of 0 would divide by zero and a huge count would draw
// without end, so the drawing plans the grid through cp_PlanGrid first.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/workplane/cp_services.h"

// Major cells on each side of the origin are clamped to this many (the
// largest the Grid preferences take; only the cells a view shows are drawn).
inline constexpr int32_t CP_GRID_MAX_SIZE = 9999;
// More minor lines per major cell than this leaves the minor lines out.
inline constexpr int32_t CP_GRID_MAX_MINOR_PER_CELL = 100;
// More minor lines (or dots) in all than this leaves them out.
inline constexpr int64_t CP_GRID_MAX_MINOR_ITEMS = 200000;

struct CPGridPlan {
    bool valid = false;  // the major spacings are positive: a grid can be drawn
    int32_t sizeX = 0;   // major cells on each side, clamped
    int32_t sizeY = 0;
    bool minor = false;  // minor lines (or dots) are drawn when dense enough
    int32_t minorX = 0;  // minor lines per major cell
    int32_t minorY = 0;
};

CPGridPlan cp_PlanGrid(const CPGridPrefs& prefs);
