// The evaluations of a 2D constraint model: the full solve, the drag, going
// back, and the statuses they leave. dimension_system.cpp checks the caller's
// arguments and hands over to these.
#pragma once

#include <vector>

#include "platform/solver2d/solver_model.h"

namespace solver2d::detail {

// Solves every block (or only the blocks holding `geos` when it is not empty)
// and, with `move`, writes the converged result back through the callbacks.
evaluation_type run_evaluate(model_data& m, const std::vector<int>& geos, bool move);

// One dragged geometry and where its transform takes it.
struct drag_target {
    int geo = -1;
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};
evaluation_type run_drag(model_data& m, const std::vector<drag_target>& targets, dragging_result& result);

// Moves back what the last evaluation wrote; with `statuses`, puts back the
// statuses it set. Answers the number of nodes moved back.
int run_undo(model_data& m, bool statuses);

// The status of a geometry as the last evaluation left it (splines and
// offset copies from the geometry they stand on).
g_status geometry_status(const model_data& m, int geo);

}  // namespace solver2d::detail
