// The numerical solve of one cluster: its rows are driven to zero over its
// columns, every other slot held at its working value.
//
// A well-determined cluster takes damped Newton steps (LU: dense for small
// clusters, sparse with its symbolic analysis kept in the cluster for large
// ones), falling back to minimum-norm least-squares steps where the Jacobian
// is singular. An over-determined cluster takes damped Gauss-Newton steps on
// a rank-revealing factorisation. An under-determined cluster, and every drag,
// finds the least change: minimum-norm steps until the rows hold, then steps
// in the null space of the Jacobian towards the target (the start, or the
// dragged places), each followed by a return to the rows, so unconstrained
// geometry stays where it was. Angle rows and angle columns are weighed by the
// size of the sketch so lengths and angles are compared in one unit.
//
// Afterwards, when asked or when the Jacobian is singular, the cluster's rank
// is analysed at the result: which rows depend on which (redundant when the
// rows hold, inconsistent when they cannot), and which columns are left free.
#pragma once

#include <vector>

#include "platform/solver2d/block_structure.h"

namespace solver2d::detail {

struct solve_options {
    part kind = part::well;
    // Pull towards `target` (one value per cluster column, or null for the
    // start) with the least change, whatever the kind.
    bool least_change = false;
    const double* target = nullptr;
    // A weight per cluster column by which a change of it counts more (the
    // dragged geometry), or null.
    const double* weight = nullptr;
    double scale = 1.0;
    bool analyse = false;
};

struct solve_outcome {
    bool converged = false;
    bool bad_value = false;  // a callback answered a value that is not finite
    bool singular = false;   // the rank analysis found dependent rows or free columns
    // Groups of rows (positions in cluster::rows) that depend on one another.
    std::vector<std::vector<int>> groups;
    // Per cluster column: 1 when the rows leave it free (empty when none is).
    std::vector<unsigned char> col_free;
};

// Solves the cluster in m.work; the caller keeps the start to go back to.
solve_outcome solve_cluster(model_data& m, const structure& st, cluster& c, const solve_options& opt);

// The largest residual of the rows (weighted as the solver weighs them); false
// when a callback answered a value that is not finite.
bool max_residual(model_data& m, const structure& st, const std::vector<int>& rows, double scale,
                  double& out);

// The residual below which a cluster counts as solved, for a sketch of size `scale`.
double solved_tolerance(double scale);

}  // namespace solver2d::detail
