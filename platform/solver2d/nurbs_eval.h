// Evaluation of (rational) B-spline curves for the solver: the basis functions
// of one knot span with their first and second derivatives, so that the
// solver can write a point of a spline, its derivatives, and their partial
// derivatives with respect to every pole.
//
// Outside the parameter range the first or last span's polynomial is used, so
// a tracked parameter that steps past an end still has smooth derivatives.
#pragma once

namespace solver2d::detail {

// The largest number of basis functions of one span the solver handles in
// fixed arrays (degree + 1); higher degrees are refused when a spline is added.
inline constexpr int kMaxSplineOrder = 16;

// The knot span of parameter t for a spline with `poles` poles: the index s in
// [degree, poles - 1] with knots[s] <= t < knots[s + 1] (side 0) or
// knots[s] < t <= knots[s + 1] (side 1); spans of zero length are passed over.
int find_span(int poles, int degree, const double* knots, double t, int side);

// The degree + 1 rational basis functions that are nonzero on span s (for
// poles s - degree ... s) and their first and second derivatives at t.
// `weights` may be null (every weight 1).
struct span_basis {
    int first = 0;  // the index of the first pole of the span
    int count = 0;  // degree + 1
    double r[kMaxSplineOrder];
    double r1[kMaxSplineOrder];
    double r2[kMaxSplineOrder];
};
void rational_basis(int poles, int degree, const double* knots, const double* weights, double t, int side,
                    span_basis& out);

}  // namespace solver2d::detail
