// The 2D dimensional constraint solver that sketches stand on.
//
// A `dimension_system` holds one model: geometry nodes (points, lines,
// circles, ellipses, parametric curves, splines, offset copies), dimension
// nodes between them, radius nodes, tracked curve parameters, and equations
// between variables. Each node carries the caller's application pointer; the
// solver asks its caller about that record, and tells it what was solved,
// through the callback table of frustum_functions.h.
//
// `evaluate` reads the model's current values through the callbacks, splits
// the model into independent blocks (fixed geometry is constant and joins
// nothing), splits each block into its over-, well- and under-determined parts
// and the well-determined part into rigid clusters, solves them in order, and
// only then moves the caller's geometry: one rigid transform per moved
// geometry (slot 18) and new radii (slots 20 to 22). A failed or refused
// evaluation moves nothing. Afterwards `status` tells which geometry is fixed,
// well-, under- or over-defined and which dimensions are satisfied, redundant
// or inconsistent.
//
// Every call that adds to the model checks its input first; a call that fails
// adds nothing, answers a null handle or a failing `call_result`, and leaves
// `last_result()` saying why. The model goes on solving without it.
//
// Not thread-safe: one model is used from one thread. During an evaluation the
// callbacks may ask `value`, `status` and `spline_evaluator`; every call that
// would change the model answers `call_result::busy` instead.
#pragma once

#include <memory>

#include "platform/solver2d/frustum_functions.h"
#include "platform/solver2d/node_handles.h"
#include "platform/solver2d/spline_data.h"

namespace solver2d {

// What callback 0 answers for a geometry.
enum class geometry_type : int {
    point = 0,
    line = 1,  // an infinite line through a point along a direction
    circle = 2,
    ellipse = 3,  // centre, major axis direction, major and minor radius
    // A curve only the caller can evaluate (slot 29); the solver moves it
    // rigidly, and the points tied to it by `control_point` move with it.
    parametric = 4,
    spline = 5,  // only through add_spline_g
};

// What callback 10 answers for a dimension; the geometry each accepts, in
// either order unless said otherwise. "Curve" is an ellipse, a spline, a
// parametric curve or an offset copy of one of these; a dimension on a curve
// meets it at a tracked parameter (a `p_node` when the caller wants to fix it).
enum class dimension_type : int {
    // point-point (with slot 14: measured along a direction; a value of 0
    // when added makes a plain point-point distance a coincidence),
    // point-line (also along a direction), line-line (parallel at that
    // distance), point-circle, line-circle, circle-circle, point-curve.
    distance = 0,
    angle = 1,       // line-line, in this order: from the first line to the second
    concentric = 2,  // any two of point, circle, ellipse: the centres coincide
    radius = 3,      // add_r of a circle
    parallel = 4,    // line-line
    // line-line; for line-circle, circle-circle, line-curve, circle-curve and
    // curve-curve the same as `normal`.
    perpendicular = 5,
    // point-point, point-line, point-circle, point-curve, line-line
    // (collinear), circle-circle and ellipse-ellipse (the same curve).
    coincident = 6,
    // line-circle, circle-circle (outer or inner, as they lie), line-curve,
    // circle-curve, curve-curve: touching with a common tangent.
    tangent = 7,
    // three nodes, the axis (a line) last: point-point, line-line,
    // circle-circle, ellipse-ellipse mirrored about the axis.
    symmetric = 9,
    major_radius = 10,  // add_r of an ellipse
    minor_radius = 11,  // add_r of an ellipse
    equal_radius = 12,  // circle-circle, ellipse-ellipse (both radii)
    // four points a, b, c, d: |ab| = |cd| (b may be c).
    equal_length = 13,
    // three points a, b, m: m lies on the perpendicular bisector of a and b,
    // so with m on the line through a and b it is their midpoint.
    midpoint = 14,
    // point, then a parametric curve or a spline: the point is the curve's
    // next control point (counted over the ties of that curve in the order
    // they were added). On a parametric curve it moves rigidly with the
    // curve; on a spline it coincides with that pole.
    control_point = 15,
    // line-circle (through the centre), circle-circle (orthogonal),
    // line-curve, circle-curve, curve-curve: crossing at right angles.
    normal = 18,
};

// Status of a geometry node.
enum class g_status : int {
    not_evaluated = 0,  // in no evaluation yet
    fixed = 1,
    over_defined = 3,   // over-defined but consistent: touched by redundant dimensions
    inconsistent = 5,   // touched by dimensions that cannot all hold
    well_defined = 10,  // determined by its dimensions
    under_defined = 11,
};

// Status of a dimension, radius or equation node.
enum class d_status : int {
    not_evaluated = 0,
    satisfied = 2,
    redundant = 3,       // holds, and is implied by the others
    inconsistent = 5,    // contradicts others (or cannot hold): left out of the solve
    under_defined = 11,  // holds, in an under-defined part of the model
};

// The result of evaluate and dynamic_evaluate. 3 and 4 are the failures: then
// nothing was moved.
enum class evaluation_type : int {
    solved = 0,                 // every node holds (redundant ones included)
    solved_with_conflicts = 1,  // inconsistent nodes were left out; the rest was solved and moved
    failed_bad_value = 3,       // a callback answered a value that is not finite
    failed_refused = 4,         // called from a callback, a bad argument, or a refused drag
};

// How dynamic_evaluate reads a dragged node's transform.
enum class dragging_transformation : int {
    general = 0,      // the whole rigid transform
    translation = 1,  // only its translation (m[2], m[5])
};

// What a drag did. Anything but `dragged` moved nothing.
enum class dragging_result : int {
    dragged = 0,     // the dragged nodes moved to, or as far as they can towards, their targets
    held = 1,        // a dragged node is fixed, or its constraints hold it where it is
    unsolvable = 2,  // the dimensions of a dragged block cannot be met
    invalid = 3,     // a bad handle, transform, kind or option
};

// Why a call that changes the model failed (ok when it did not).
enum class call_result : int {
    ok = 0,
    not_finite = 1,  // a value passed or answered by a callback is NaN or infinite
    null_handle = 2,
    foreign_handle = 3,        // a handle of another system
    removed_handle = 4,        // a handle of a node already removed
    same_node_twice = 5,       // a dimension names one node where it needs two
    wrong_node_count = 6,      // a dimension type given too few or too many nodes
    unknown_type = 7,          // a geometry or dimension type this solver does not know
    unsupported_geometry = 8,  // a dimension type that does not apply to these geometries
    bad_spline = 9,            // too few poles, knots out of order, a weight not positive
    not_applicable = 10,       // e.g. a variable for a dimension without a value
    busy = 11,                 // called from inside an evaluation
};

class dimension_system {
  public:
    explicit dimension_system(void* application = nullptr);
    ~dimension_system();
    dimension_system(const dimension_system&) = delete;
    dimension_system& operator=(const dimension_system&) = delete;

    void* application() const;

    // Fills `table` with the table in use (the defaults until one is registered).
    void enquire_frustum_functions(frustum_functions* table) const;
    // Takes `table` as the callbacks; a null slot keeps its default. Answers 1.
    int register_frustum_functions(const frustum_functions* table);

    // Geometry. add_g reads the type (slot 0) and values of the geometry and
    // refuses a spline type, an unknown type or a value that is not finite.
    g_node add_g(void* application);
    // A spline on control-point geometries of this system; `status` (when not
    // null) says whether it was accepted. The solver moves its poles, never
    // the spline itself: slot 18 is called for the pole geometries only.
    // Degrees up to 15 are taken.
    g_node add_spline_g(void* application, const bs_data& data, bs_status* status);
    // A copy of a line, circle, ellipse, spline or parametric curve at the
    // distance slot 11 answers for `application`; it follows its base and has
    // no freedom of its own (nor a slot 18 call: the caller moves it with its
    // base).
    g_node add_offset_g(void* application, g_node base);

    // The geometry, or the tracked parameter, keeps its value (a spline with
    // its poles, an offset copy with its base).
    call_result fix(g_node node);
    call_result fix(p_node node);

    // A dimension whose type slot 10 answers, between two, three or four
    // geometries (see `dimension_type` for the nodes each takes).
    d_node add_d(void* application, g_node a, g_node b);
    d_node add_d(void* application, g_node a, g_node b, g_node c);
    d_node add_d(void* application, g_node a, g_node b, g_node c, g_node d);
    // A radius (radius of a circle, major or minor radius of an ellipse).
    r_node add_r(void* application, g_node node);
    // The parameter at which dimension `d` meets curve `g`, to fix it; answers
    // the existing node when there is one.
    p_node parameter_node(void* application, g_node g, d_node d);

    // An equation. With a constant it is linear: constant + sum of
    // coefficient x variable = 0, and its terms must be added with
    // coefficients. Without one it is general: its residual comes from slot
    // 50, and its terms only name the variables it depends on.
    e_node add_e(void* application);
    e_node add_e(void* application, double constant);
    // A variable, free or standing for the value of a distance, angle or
    // radius (one variable per dimension); its start value comes from slot 44.
    v_node add_v(void* application);
    v_node add_v(void* application, d_node dimension);
    v_node add_v(void* application, r_node radius);
    // A term of an equation: a coefficient, or (for a general equation) the
    // caller's pointer for the term.
    call_result add_v_to_e(double coefficient, e_node equation, v_node variable);
    call_result add_v_to_e(void* application, e_node equation, v_node variable);

    // Removes a node and everything that stands on it (a geometry takes its
    // dimensions, offset copies and splines with it; a dimension its variable
    // and parameter nodes; a variable its terms).
    call_result remove(g_node node);
    call_result remove(d_node node);
    call_result remove(r_node node);
    call_result remove(p_node node);
    call_result remove(e_node node);
    call_result remove(v_node node);

    // Solves the model (count 0 and no nodes) or only the blocks that hold the
    // given geometry. Mode 1 moves the caller's geometry; mode 0 solves and
    // sets the statuses without moving anything.
    evaluation_type evaluate(int count = 0, const g_node* nodes = nullptr, int mode = 1);
    // Drags `count` geometries towards their places under `transforms` (nine
    // doubles each, row order): in the blocks that hold them, the dimensions
    // hold exactly, the dragged geometry gets as near its target as they let
    // it and everything else changes as little as it can. Other blocks are
    // neither solved nor called back. `extra` must be null and `option` and
    // `mode` 0. Answers solved when it dragged, else failed_refused (or
    // failed_bad_value) with `result` saying why.
    evaluation_type dynamic_evaluate(int count, const g_node* nodes, const double* transforms,
                                     const double* extra, const dragging_transformation* kinds,
                                     dragging_result* result, int option = 0, int mode = 0);
    // Moves back what the last evaluation moved (through the same callbacks)
    // and, with mode 1, puts back the statuses it set. Answers the number of
    // nodes moved back: 0 after a failed or refused evaluation, which moved
    // nothing.
    int undo_evaluation(int mode);

    g_status status(g_node node) const;
    d_status status(d_node node) const;
    d_status status(r_node node) const;
    d_status status(e_node node) const;
    // The variable's value: the solved one after an evaluation, the current
    // iterate while the solver runs; NaN for a bad handle.
    double value(v_node node) const;
    // The point of a spline at parameter t and, with derivatives 1 or 2, its
    // derivatives after it: 2 x (derivatives + 1) doubles into `out`. At a
    // knot, side 0 takes the span to the right, side 1 the one to the left.
    call_result spline_evaluator(g_node node, double t, int derivatives, int side, double* out) const;

    // Why the last call that changes the model failed (ok when it did not).
    call_result last_result() const;
    // The number of independent blocks the model fell into at its last
    // evaluation (0 before the first): geometry joined only through fixed
    // geometry lies in separate blocks.
    int block_count() const;

  private:
    struct model;
    std::unique_ptr<model> model_;
};

}  // namespace solver2d
