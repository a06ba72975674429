// The records of one 2D constraint model inside the solver.
//
// Every geometry owns a fixed run of value slots (its unknowns when it is not
// fixed); tracked curve parameters and variables own one slot each. Two
// arrays hold every slot: `value`, the committed values (as read through the
// callbacks or last written back), and `work`, the iterate of the running
// evaluation. Residuals read `work`; only a converged evaluation copies it
// into `value` and tells the caller.
//
// Slot layouts, by geometry kind:
//   point       x, y
//   line        angle of its direction, and the signed offset of the line
//               from its base point (the caller's point of the line) along
//               its left normal (-sin, cos), so a change of angle alone turns
//               the line about that point
//   circle      centre x, y, radius
//   ellipse     centre x, y, axis angle, major radius, minor radius
//   parametric  translation x, y and turn about the reference point, from the
//               caller's place of the curve (0 after every read)
//   spline      none: its poles are point geometries
//   offset      none: it follows its base
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/solver2d/dimension_system.h"
#include "platform/solver2d/vec2.h"

namespace solver2d::detail {

enum class geo_kind : uint8_t { point, line, circle, ellipse, parametric, spline, offset };

// How the solver weighs a slot when it asks for the least change.
enum class slot_kind : uint8_t { length, angle, parameter, variable };

struct geo_rec {
    void* app = nullptr;
    geo_kind kind = geo_kind::point;
    bool alive = true;
    bool fixed = false;
    int slot = 0;     // the first value slot
    int nslots = 0;   // 2 point and line, 3 circle and parametric, 5 ellipse, 0 spline and offset
    int base = -1;    // offset: the geometry it copies
    int spline = -1;  // spline: its record
    // line: the base point; parametric: the reference point of its turn.
    vec2 ref;
    // parametric: its parameter range, when it has one.
    bool bounded = false;
    double lo = 0.0, hi = 0.0;
    double offset = 0.0;  // offset: the distance from its base
    int ties = 0;         // control_point ties to this curve so far
    g_status status = g_status::not_evaluated;
};

struct spline_rec {
    int degree = 0;
    bool rational = false;
    std::vector<double> knots;
    std::vector<double> weights;  // one per pole when rational, else empty
    std::vector<int> poles;       // point geometries
};

// The equations a dimension becomes, chosen when it is added by its type and
// the kinds of its geometries; the geometries are stored in the order each
// family names them (P point, L line, C circle, E ellipse, K curve).
enum class family : uint8_t {
    dist_pp,       // |b - a| = v
    dist_pp_zero,  // b = a
    dist_pp_dir,   // (b - a) . w = +-v
    dist_pl,       // point to line
    dist_pl_dir,   // point to line along w
    dist_ll,       // parallel lines at distance v
    dist_pc,       // point to circle
    dist_lc,       // line to circle
    dist_cc,       // circle to circle
    dist_pk,       // point to curve at tracked parameter
    angle_ll,
    concentric,  // two centre-bearing geometries
    radius_c,
    major_e,
    minor_e,
    parallel_ll,
    perp_ll,
    normal_lc,
    normal_cc,
    normal_lk,
    normal_ck,
    normal_kk,
    coinc_pp,
    coinc_pl,
    coinc_pc,
    coinc_pk,
    coinc_ll,
    coinc_cc,
    coinc_ee,
    tangent_lc,
    tangent_cc,
    tangent_lk,
    tangent_ck,
    tangent_kk,
    sym_pp,  // a, b, axis
    sym_ll,
    sym_cc,
    sym_ee,
    eqrad_cc,
    eqrad_ee,
    eqlen,     // a, b, c, d
    midpoint,  // a, b, m
    tie_parametric,
    tie_spline,
};

struct dim_rec {
    void* app = nullptr;
    dimension_type type = dimension_type::distance;
    family fam = family::dist_pp;
    bool alive = true;
    bool radius_node = false;  // added by add_r
    int nnodes = 0;
    int g[4] = {-1, -1, -1, -1};       // geometries in family order
    int user_g[4] = {-1, -1, -1, -1};  // geometries in the caller's order
    int param_slot[2] = {-1, -1};      // tracked parameters on the family's sides 0 and 1
    int pnode[2] = {-1, -1};           // their parameter nodes, when made
    bool params_known = false;         // the tracked parameters hold a solved or placed value
    int var = -1;                      // the variable that gives the value, when there is one
    int nrows = 0;
    double value = 0.0;     // from slot 11
    bool directed = false;  // a distance along `dir` (slot 14)
    vec2 dir;
    // Branches chosen from the configuration at each read: sides, inner or
    // outer contact, the sign of a directed distance.
    double sigma[2] = {1.0, 1.0};
    int mode = 0;
    vec2 anchor;            // tie_parametric: the point's place when read
    int tie_index = 0;      // tie: which control point
    bool excluded = false;  // left out of the solve as inconsistent
    d_status status = d_status::not_evaluated;
};

struct param_rec {
    void* app = nullptr;
    int dim = -1;
    int side = 0;
    bool alive = true;
    bool fixed = false;
};

struct var_rec {
    void* app = nullptr;
    int slot = 0;
    int dim = -1;  // the dimension whose value it is, or -1
    bool alive = true;
};

struct term_rec {
    int var = -1;
    double coefficient = 0.0;
    void* app = nullptr;
};

struct eq_rec {
    void* app = nullptr;
    bool alive = true;
    bool linear = false;
    double constant = 0.0;
    std::vector<term_rec> terms;
    bool excluded = false;
    d_status status = d_status::not_evaluated;
};

// One change an evaluation wrote back, kept so it can be undone.
struct undo_move {
    int geo = -1;
    double before[5] = {0, 0, 0, 0, 0};
    double after[5] = {0, 0, 0, 0, 0};
    vec2 ref_before, ref_after;
    double transform[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // what slot 18 was told
    bool moved = false;                                 // slot 18 was called
};
struct undo_slot {
    int slot = -1;
    double before = 0.0, after = 0.0;
    int dim = -1, side = 0;  // a tracked parameter of this dimension side, or -1
    int var = -1;            // a variable, or -1
};
struct undo_record {
    std::vector<undo_move> moves;
    std::vector<undo_slot> slots;
    std::vector<std::pair<int, g_status>> geo_status;
    std::vector<std::pair<int, d_status>> dim_status;
    std::vector<std::pair<int, d_status>> eq_status;
    void clear() {
        moves.clear();
        slots.clear();
        geo_status.clear();
        dim_status.clear();
        eq_status.clear();
    }
};

struct structure;  // the block decomposition (block_structure.h)

struct model_data {
    model_data();
    ~model_data();

    uint32_t serial = 0;
    void* app = nullptr;
    frustum_functions fn{};

    std::vector<geo_rec> geos;
    std::vector<spline_rec> splines;
    std::vector<dim_rec> dims;
    std::vector<param_rec> params;
    std::vector<var_rec> vars;
    std::vector<eq_rec> eqs;

    std::vector<double> value;
    std::vector<double> work;
    std::vector<slot_kind> kinds;
    std::vector<int> slot_geo;  // the geometry owning a slot, -1 for parameters and variables
    // Parameters and variables: a fixed parameter, and a slot whose owner was removed.
    std::vector<uint8_t> slot_fixed;
    std::vector<uint8_t> slot_dead;

    bool busy = false;       // inside an evaluation: changes are refused
    bool iterating = false;  // `value` answers the iterate
    call_result last = call_result::ok;

    std::unique_ptr<structure> blocks;  // null when the model changed since it was built
    double scale = 0.0;                 // the sketch's size at the last full evaluation
    std::vector<int> geo_stamp;         // scratch marks of the evaluations, by geometry
    int stamp = 0;
    undo_record undo;

    int add_slots(int count, slot_kind kind, int geo);
};

// The frustum defaults: harmless answers that leave outputs alone.
frustum_functions default_functions();

}  // namespace solver2d::detail
