// Geometry as the residual code sees it: values read from the working slots,
// with the slots each value depends on, so that every residual can write its
// Jacobian entries by slot. Also reading a geometry's values through the
// callbacks, and evaluating any curve (ellipse, spline, parametric curve,
// offset of one) at a parameter with its partial derivatives.
#pragma once

#include <vector>

#include "platform/solver2d/solver_model.h"

namespace solver2d::detail {

// Reads the geometry's values through the callbacks into its committed and
// working slots (a parametric curve's turn and translation become 0, an
// offset copy's distance is read again); false when an answer is not finite
// or a direction has no length.
bool read_geometry(model_data& m, int geo);

// A position that depends on two slots (a point, or the centre of a circle or
// ellipse).
struct point_view {
    vec2 p;
    int sx = -1, sy = -1;
};
// An infinite line: angle, distance c from the origin along n = (-sin, cos),
// and the base point near which it is measured. Residuals are written against
// c; eval_dimension carries them to the line's slots (angle, offset from the
// base point), where c also turns with the angle.
struct line_view {
    double th = 0.0, c = 0.0;
    vec2 n, d, base;
    int sth = -1, sc = -1;
};
struct circle_view {
    vec2 cc;
    double r = 0.0;
    int sx = -1, sy = -1, sr = -1;
};
struct ellipse_view {
    vec2 cc;
    double th = 0.0, a = 0.0, b = 0.0;
    int s[5] = {-1, -1, -1, -1, -1};
};

// What a geometry offers to a dimension, seen through offset copies: a line
// or a circle copied at an offset is still a line or a circle.
enum class shape : uint8_t { point, line, circle, ellipse, curve, none };
// The shape of a geometry as a dimension uses it.
shape shape_of(const model_data& m, int geo);
// Whether the geometry has a centre (point, circle, ellipse, offset circle).
bool has_centre(const model_data& m, int geo);

point_view point_of(const model_data& m, int geo);
point_view centre_of(const model_data& m, int geo);
line_view line_of(const model_data& m, int geo);
circle_view circle_of(const model_data& m, int geo);
ellipse_view ellipse_of(const model_data& m, int geo);

// A point of a curve with its first and second derivatives along the
// parameter, and the partial derivatives of the point and of the first
// derivative with respect to the slots the curve depends on. An offset copy
// of a curve has no partials (`numeric` is set): residuals on it are
// differentiated numerically.
struct curve_partial {
    int slot;
    vec2 dp, dd1;
};
struct curve_point {
    vec2 p, d1, d2;
    bool numeric = false;
    bool bad = false;  // a callback answered a value that is not finite
    std::vector<curve_partial> partials;
};
void eval_curve(const model_data& m, int geo, double t, curve_point& out, bool partials);

// The parameter range of a curve; false when it is unbounded (ellipses, and
// parametric curves without a range).
bool curve_range(const model_data& m, int geo, double& lo, double& hi);

// Every slot the geometry's values depend on (spline poles, an offset's base).
void geometry_slots(const model_data& m, int geo, std::vector<int>& out);

// The geometries a geometry stands on, itself included (a spline's poles, an
// offset's base chain).
void geometry_owners(const model_data& m, int geo, std::vector<int>& out);

}  // namespace solver2d::detail
