// The description of a spline geometry handed to `dimension_system::add_spline_g`.
//
// A spline is a (rational) B-spline of any degree whose control points are
// point geometries of the same system, so constraints on the control points
// reshape the curve and the solver moves the control points, not the curve.
// Every array has the length the curve needs: nothing is truncated.
#pragma once

#include <vector>

#include "platform/solver2d/node_handles.h"

namespace solver2d {

struct bs_data {
    int degree = 0;
    // With rational set, `weights` holds one positive weight per pole;
    // otherwise it is ignored and every weight is 1.
    bool rational = false;
    // poles.size() + degree + 1 knots, never decreasing, with a parameter range
    // [knots[degree], knots[poles.size()]] of positive length.
    std::vector<double> knots;
    std::vector<double> weights;
    // The control points: at least degree + 1 point geometries of the same
    // system (one node may stand for several poles).
    std::vector<g_node> poles;
};

// What add_spline_g did with a spline.
enum class bs_status : int {
    accepted = 0,
    refused = 2,  // the description is invalid; nothing was added
};

}  // namespace solver2d
