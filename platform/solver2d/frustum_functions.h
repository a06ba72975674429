// The callback table through which a 2D constraint model asks its caller about
// geometry and tells it what was solved.
//
// The solver knows nothing of the caller's records: every node carries an
// application pointer, and the solver hands that pointer back to these
// functions. The caller fetches the table with
// `dimension_system::enquire_frustum_functions` (every slot then holds the
// solver's own harmless default), overwrites the slots it answers and hands the
// table back with `register_frustum_functions`. `frustum_slot` keeps the
// position of each slot in the caller's table of callbacks, so the two can be
// matched one for one; slots named reserved_N are kept for those positions but
// never called by this solver.
//
// Geometry is exchanged in the solver's plane: a position or direction is a
// pair of doubles (x, y). Angles are in radians, lengths in the caller's units.
#pragma once

namespace solver2d {

// The positions of the slots in the caller's table of callbacks.
enum class frustum_slot : int {
    geometry_type = 0,
    point_position = 1,
    line_point = 2,
    line_direction = 3,
    circle_centre = 4,
    circle_radius = 5,
    ellipse_centre = 6,
    ellipse_axis = 7,
    ellipse_major_radius = 8,
    ellipse_minor_radius = 9,
    dimension_type = 10,
    dimension_value = 11,
    reserved_12 = 12,
    reserved_13 = 13,
    measure_direction = 14,
    reserved_15 = 15,
    transform = 18,
    set_circle_radius = 20,
    set_major_radius = 21,
    set_minor_radius = 22,
    curve_parameter_range = 26,
    reserved_27 = 27,
    reserved_28 = 28,
    curve_evaluate = 29,
    reserved_32 = 32,
    help_parameter = 33,
    set_help_parameter = 35,
    variable_value = 44,
    reserved_45 = 45,
    set_variable_value = 46,
    reserved_47 = 47,
    reserved_48 = 48,
    reserved_49 = 49,
    equation_residual = 50,
    reserved_51 = 51,
    reserved_67 = 67,
    reserved_68 = 68,
};

// Every position of the table, in order.
inline constexpr frustum_slot frustum_slots[] = {
    frustum_slot::geometry_type,        frustum_slot::point_position,   frustum_slot::line_point,
    frustum_slot::line_direction,       frustum_slot::circle_centre,    frustum_slot::circle_radius,
    frustum_slot::ellipse_centre,       frustum_slot::ellipse_axis,     frustum_slot::ellipse_major_radius,
    frustum_slot::ellipse_minor_radius, frustum_slot::dimension_type,   frustum_slot::dimension_value,
    frustum_slot::reserved_12,          frustum_slot::reserved_13,      frustum_slot::measure_direction,
    frustum_slot::reserved_15,          frustum_slot::transform,        frustum_slot::set_circle_radius,
    frustum_slot::set_major_radius,     frustum_slot::set_minor_radius, frustum_slot::curve_parameter_range,
    frustum_slot::reserved_27,          frustum_slot::reserved_28,      frustum_slot::curve_evaluate,
    frustum_slot::reserved_32,          frustum_slot::help_parameter,   frustum_slot::set_help_parameter,
    frustum_slot::variable_value,       frustum_slot::reserved_45,      frustum_slot::set_variable_value,
    frustum_slot::reserved_47,          frustum_slot::reserved_48,      frustum_slot::reserved_49,
    frustum_slot::equation_residual,    frustum_slot::reserved_51,      frustum_slot::reserved_67,
    frustum_slot::reserved_68,
};

// The callbacks, one named slot per position above. `g` is a geometry's
// application pointer, `d` a dimension's (or radius's), `v` a variable's and
// `e` an equation's. Outputs are written only when the callback has an answer;
// a value the solver needs and does not get reads as not a number and makes
// the call that asked fail.
struct frustum_functions {
    // 0: the geometry's type, a `geometry_type` (add_spline_g and add_offset_g
    // do not ask).
    int (*geometry_type)(void* g);
    // 1: a point's position.
    void (*point_position)(double out[2], void* g);
    // 2 and 3: a line's point and its direction (any length but zero).
    void (*line_point)(double out[2], void* g);
    void (*line_direction)(double out[2], void* g);
    // 4 and 5: a circle's centre and radius.
    void (*circle_centre)(double out[2], void* g);
    double (*circle_radius)(void* g);
    // 6 to 9: an ellipse's centre, the direction of its major (X) axis and its
    // major (X) and minor (Y) radii.
    void (*ellipse_centre)(double out[2], void* g);
    void (*ellipse_axis)(double out[2], void* g);
    double (*ellipse_major_radius)(void* g);
    double (*ellipse_minor_radius)(void* g);
    // 10: a dimension's type, a `dimension_type`.
    int (*dimension_type)(void* d);
    // 11: a dimension's value (a distance, an angle in radians, a radius), and
    // the distance of an offset geometry from its base (positive to the left
    // of a line's or curve's direction, outwards from a circle).
    double (*dimension_value)(void* d);
    int (*reserved_12)(double a, double b, void* g);
    void (*reserved_13)(void* any);
    // 14: for a distance, 1 when it is measured along a direction, written to
    // `out`; 0 when it is the plain distance.
    int (*measure_direction)(void* d, double out[2]);
    int (*reserved_15)(void* any);
    // 18: the geometry moved rigidly: x' = m[0]x + m[1]y + m[2],
    // y' = m[3]x + m[4]y + m[5] (a 3 x 3 matrix in row order, last row 0 0 1).
    void (*transform)(const double m[9], void* g);
    // 20 to 22: a circle's new radius, an ellipse's new major and minor radius.
    void (*set_circle_radius)(double radius, void* g);
    void (*set_major_radius)(double radius, void* g);
    void (*set_minor_radius)(double radius, void* g);
    // 26: a parametric curve's parameter range, its two ends in either order;
    // 1 when the curve has one, 0 when its parameter is unbounded.
    int (*curve_parameter_range)(double* a, double* b, void* g);
    double (*reserved_27)(double value);
    void (*reserved_28)(double out[2], void* g);
    // 29: a parametric curve's point and first and second derivatives at
    // parameter t, each written when its pointer is not null.
    void (*curve_evaluate)(double point[2], double first[2], double second[2], void* g, double t);
    void (*reserved_32)();
    // 33: where a dimension meets a spline or parametric curve the first time
    // it is solved: a parameter of the curve (not a number when unknown).
    double (*help_parameter)(void* d, void* g);
    // 35: the solved parameter at which a dimension meets a spline or
    // parametric curve.
    void (*set_help_parameter)(double t, void* d, void* g);
    // 44: a variable's value.
    double (*variable_value)(void* v);
    int (*reserved_45)(void* any);
    // 46: a variable's solved value.
    void (*set_variable_value)(double value, void* v);
    int (*reserved_47)(void* v);
    double (*reserved_48)(void* v);
    double (*reserved_49)(void* any, void* v, double* value);
    // 50: a general equation's residual with the variables' current values
    // (`dimension_system::value` answers them while the solver iterates);
    // answers 0 when it wrote the residual, nonzero when it cannot.
    int (*equation_residual)(void* e, double* out);
    // General equations are differentiated numerically from 50, so the
    // derivative slot is never asked.
    int (*reserved_51)(void* e, void* v, void* term, double* out);
    int (*reserved_67)(void* any);
    void (*reserved_68)();
};

}  // namespace solver2d
