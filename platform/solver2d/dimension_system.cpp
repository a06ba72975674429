// The dimension_system facade: node bookkeeping with the checks of every
// argument, the callback table, and the hand-over to the evaluations.
#include "platform/solver2d/dimension_system.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "platform/solver2d/block_structure.h"
#include "platform/solver2d/dimension_rows.h"
#include "platform/solver2d/evaluation.h"
#include "platform/solver2d/geometry_views.h"
#include "platform/solver2d/nurbs_eval.h"

namespace solver2d {

namespace detail {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The defaults from here to no_slope fill callback slots the application leaves empty. They need
// no application data, so they can be called with any pointer.
int no_type(void*) {
    return -1;
}
// Leaves the output pair untouched, so what a caller then reads is whatever it put there before
// the call.
void no_pair(double*, void*) {}
double no_value(void*) {
    return kNaN;
}
int no_answer12(double, double, void*) {
    return 0;
}
void nothing_any(void*) {}
// Answering 0 means "no direction", so with this default a distance dimension is undirected and
// the pair it passes is not looked at.
int no_direction(void*, double*) {
    return 0;
}
int zero_any(void*) {
    return 0;
}
void no_transform(const double*, void*) {}
void no_radius(double, void*) {}
int no_range(double*, double*, void*) {
    return 0;
}
double one_value(double) {
    return 1.0;
}
void no_curve(double*, double*, double*, void*, double) {}
void nothing() {}
double no_parameter(void*, void*) {
    return kNaN;
}
void no_set_parameter(double, void*, void*) {}
void no_set_value(double, void*) {}
// Unlike the other value defaults this one has something to answer: the number its third argument
// points to, or NaN when that pointer is null.
double pointed_value(void*, void*, double* value) {
    return value != nullptr ? *value : kNaN;
}
int no_residual(void*, double*) {
    return 1;
}
// Writes a zero before answering 1, so a caller that reads the slope finds a defined number there.
int no_slope(void*, void*, void*, double* out) {
    if (out != nullptr)
        *out = 0.0;
    return 1;
}

}  // namespace

// Fills every slot that register_frustum_functions restores. A callback added to the table needs
// an entry both here and in the list there, or it can stay null and be called through.
frustum_functions default_functions() {
    frustum_functions f{};
    f.geometry_type = no_type;
    f.point_position = no_pair;
    f.line_point = no_pair;
    f.line_direction = no_pair;
    f.circle_centre = no_pair;
    f.circle_radius = no_value;
    f.ellipse_centre = no_pair;
    f.ellipse_axis = no_pair;
    f.ellipse_major_radius = no_value;
    f.ellipse_minor_radius = no_value;
    f.dimension_type = no_type;
    f.dimension_value = no_value;
    f.reserved_12 = no_answer12;
    f.reserved_13 = nothing_any;
    f.measure_direction = no_direction;
    f.reserved_15 = zero_any;
    f.transform = no_transform;
    f.set_circle_radius = no_radius;
    f.set_major_radius = no_radius;
    f.set_minor_radius = no_radius;
    f.curve_parameter_range = no_range;
    f.reserved_27 = one_value;
    f.reserved_28 = no_pair;
    f.curve_evaluate = no_curve;
    f.reserved_32 = nothing;
    f.help_parameter = no_parameter;
    f.set_help_parameter = no_set_parameter;
    f.variable_value = no_value;
    f.reserved_45 = zero_any;
    f.set_variable_value = no_set_value;
    f.reserved_47 = zero_any;
    f.reserved_48 = no_value;
    f.reserved_49 = pointed_value;
    f.equation_residual = no_residual;
    f.reserved_51 = no_slope;
    f.reserved_67 = zero_any;
    f.reserved_68 = nothing;
    return f;
}

// A fresh model already holds the full default table, so nodes can be added before any
// registration without a call through null.
model_data::model_data() : fn(default_functions()) {}
model_data::~model_data() = default;

// Appends `count` slots to six parallel arrays and returns the index of the first. A slot is one
// position in all six, so they must always grow and shrink together; truncate_slots is the
// counterpart. With 7 slots present, adding 3 returns 7 and the new slots are 7, 8 and 9. `geo` is
// -1 for slots that no geometry owns, such as parameters and variables.
int model_data::add_slots(int count, slot_kind kind, int geo) {
    const int first = int(value.size());
    for (int i = 0; i < count; ++i) {
        value.push_back(0.0);
        work.push_back(0.0);
        kinds.push_back(kind);
        slot_geo.push_back(geo);
        slot_fixed.push_back(0);
        slot_dead.push_back(0);
    }
    return first;
}

}  // namespace detail

using namespace detail;

// The state behind the facade: the shared model_data plus the handle checks and the last-result
// bookkeeping. Handles carry a position in one of its tables, so a record whose handle has been
// given out is flagged as not alive and never erased; erasing would make later handles point at
// the wrong record.
struct dimension_system::model : model_data {
    // Drops the slots added after `count` (a failed add gives its slots back).
    void truncate_slots(size_t count) {
        // Works only while the slots to drop are the last ones, which holds because a failed add
        // undoes itself before anything else is added.
        value.resize(count);
        work.resize(count);
        kinds.resize(count);
        slot_geo.resize(count);
        slot_fixed.resize(count);
        slot_dead.resize(count);
    }
    // Drops the block structure, which was built for the nodes as they were. Anything that adds,
    // removes or fixes something the blocks depend on must call this, and block_count answers 0
    // until the structure is built again.
    void changed() { blocks.reset(); }
    // Records the refusal and answers true when an evaluation is running. Methods that change the
    // model ask this first, since adding a node can reallocate the very vectors the evaluation is
    // working on.
    bool refuse_busy() {
        if (busy) {
            last = call_result::busy;
            return true;
        }
        return false;
    }
    // Stores and returns the result in one step. It serves success too: fail(call_result::ok) is
    // how several methods end.
    call_result fail(call_result r) {
        last = r;
        return r;
    }
    // Tests null first, then the owning system, then the position, so a handle of another system
    // is never used as an index here. It does not look at `alive`: callers must test that
    // themselves once this answers ok, because only then is the index within the table.
    template <typename H>
    call_result check(const H& h, size_t count) const {
        if (h.is_null())
            return call_result::null_handle;
        if (handle_system(h) != serial)
            return call_result::foreign_handle;
        if (handle_index(h) >= count)
            return call_result::foreign_handle;
        return call_result::ok;
    }
    // Only declared here, because the bodies need handle_access, which is defined after this
    // struct.
    template <typename H>
    static uint32_t handle_system(const H& h);
    template <typename H>
    static uint32_t handle_index(const H& h);
};

// The one place that reads the private parts of the handle classes; the model's two helpers go
// through it for every node type.
struct handle_access {
    template <typename H>
    static uint32_t system(const H& h) {
        return h.system_;
    }
    template <typename H>
    static uint32_t index(const H& h) {
        return h.index_;
    }
};

template <typename H>
uint32_t dimension_system::model::handle_system(const H& h) {
    return handle_access::system(h);
}
template <typename H>
uint32_t dimension_system::model::handle_index(const H& h) {
    return handle_access::index(h);
}

namespace {

// Numbers the systems so that a handle can be matched to the one that made it. It is atomic
// because systems may be constructed on several threads at once; fetch_add returns the old count,
// so the first system gets 1.
std::atomic<uint32_t> next_serial{1};

bool finite2(const double* v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]);
}

}  // namespace

dimension_system::dimension_system(void* application) : model_(std::make_unique<model>()) {
    model_->app = application;
    model_->serial = next_serial.fetch_add(1);
}

dimension_system::~dimension_system() = default;

void* dimension_system::application() const {
    return model_->app;
}

// Copies out the table in force, defaults included. An application can read it, replace a few
// entries and register the result, and so keep the callbacks it did not touch.
void dimension_system::enquire_frustum_functions(frustum_functions* table) const {
    if (table != nullptr)
        *table = model_->fn;
}

// Replaces the whole table at once. With a null table or during an evaluation the present
// callbacks stay in force.
int dimension_system::register_frustum_functions(const frustum_functions* table) {
    if (table == nullptr || model_->refuse_busy())
        return 1;
    // Empty slots fall back to the built-in defaults and not to what was registered before. If a
    // first table sets circle_radius and a second leaves it null, circle_radius is no_value
    // afterwards.
    const frustum_functions defaults = default_functions();
    frustum_functions f = *table;
    // A null slot keeps the default, so the solver never calls through null.
#define TORVEX_SOLVER2D_KEEP(name) \
    if (f.name == nullptr)         \
        f.name = defaults.name;
    // Each member is named once; one left out of this list would keep a null given by the
    // application.
    TORVEX_SOLVER2D_KEEP(geometry_type)
    TORVEX_SOLVER2D_KEEP(point_position)
    TORVEX_SOLVER2D_KEEP(line_point)
    TORVEX_SOLVER2D_KEEP(line_direction)
    TORVEX_SOLVER2D_KEEP(circle_centre)
    TORVEX_SOLVER2D_KEEP(circle_radius)
    TORVEX_SOLVER2D_KEEP(ellipse_centre)
    TORVEX_SOLVER2D_KEEP(ellipse_axis)
    TORVEX_SOLVER2D_KEEP(ellipse_major_radius)
    TORVEX_SOLVER2D_KEEP(ellipse_minor_radius)
    TORVEX_SOLVER2D_KEEP(dimension_type)
    TORVEX_SOLVER2D_KEEP(dimension_value)
    TORVEX_SOLVER2D_KEEP(reserved_12)
    TORVEX_SOLVER2D_KEEP(reserved_13)
    TORVEX_SOLVER2D_KEEP(measure_direction)
    TORVEX_SOLVER2D_KEEP(reserved_15)
    TORVEX_SOLVER2D_KEEP(transform)
    TORVEX_SOLVER2D_KEEP(set_circle_radius)
    TORVEX_SOLVER2D_KEEP(set_major_radius)
    TORVEX_SOLVER2D_KEEP(set_minor_radius)
    TORVEX_SOLVER2D_KEEP(curve_parameter_range)
    TORVEX_SOLVER2D_KEEP(reserved_27)
    TORVEX_SOLVER2D_KEEP(reserved_28)
    TORVEX_SOLVER2D_KEEP(curve_evaluate)
    TORVEX_SOLVER2D_KEEP(reserved_32)
    TORVEX_SOLVER2D_KEEP(help_parameter)
    TORVEX_SOLVER2D_KEEP(set_help_parameter)
    TORVEX_SOLVER2D_KEEP(variable_value)
    TORVEX_SOLVER2D_KEEP(reserved_45)
    TORVEX_SOLVER2D_KEEP(set_variable_value)
    TORVEX_SOLVER2D_KEEP(reserved_47)
    TORVEX_SOLVER2D_KEEP(reserved_48)
    TORVEX_SOLVER2D_KEEP(reserved_49)
    TORVEX_SOLVER2D_KEEP(equation_residual)
    TORVEX_SOLVER2D_KEEP(reserved_51)
    TORVEX_SOLVER2D_KEEP(reserved_67)
    TORVEX_SOLVER2D_KEEP(reserved_68)
#undef TORVEX_SOLVER2D_KEEP
    model_->fn = f;
    return 1;
}

// Asks the application what the object is, reserves slots for that shape, then lets read_geometry
// fill them from the callbacks. Any failure returns an empty handle, leaves the tables as they
// were and puts the reason in `last`.
g_node dimension_system::add_g(void* application) {
    model& m = *model_;
    if (m.refuse_busy())
        return {};
    geo_rec g;
    g.app = application;
    // The type is asked once, here, and fixes the kind and the number of slots for the node's
    // whole life. A circle, for example, takes 3 slots and an ellipse 5.
    switch (m.fn.geometry_type(application)) {
        case int(geometry_type::point):
            g.kind = geo_kind::point;
            g.nslots = 2;
            break;
        case int(geometry_type::line):
            g.kind = geo_kind::line;
            g.nslots = 2;
            break;
        case int(geometry_type::circle):
            g.kind = geo_kind::circle;
            g.nslots = 3;
            break;
        case int(geometry_type::ellipse):
            g.kind = geo_kind::ellipse;
            g.nslots = 5;
            break;
        case int(geometry_type::parametric):
            g.kind = geo_kind::parametric;
            g.nslots = 3;
            break;
        default:
            // Splines come only through add_spline_g, with their poles.
            m.last = call_result::unknown_type;
            return {};
    }
    // Remembered so that a failed read can give back exactly the slots added below.
    const size_t slots_before = m.value.size();
    const int index = int(m.geos.size());
    // The unit of each slot in slot order, so a line has its angle first and its length second.
    // Points and circles need no table, as all their slots are lengths. The order must match the
    // one in which the geometry's slots are read and written elsewhere.
    static constexpr slot_kind line_kinds[] = {slot_kind::angle, slot_kind::length};
    static constexpr slot_kind ellipse_kinds[] = {slot_kind::length, slot_kind::length, slot_kind::angle,
                                                  slot_kind::length, slot_kind::length};
    static constexpr slot_kind parametric_kinds[] = {slot_kind::length, slot_kind::length, slot_kind::angle};
    g.slot = int(m.value.size());
    for (int i = 0; i < g.nslots; ++i) {
        slot_kind k = slot_kind::length;
        if (g.kind == geo_kind::line)
            k = line_kinds[i];
        else if (g.kind == geo_kind::ellipse)
            k = ellipse_kinds[i];
        else if (g.kind == geo_kind::parametric)
            k = parametric_kinds[i];
        // `index` is the place the record takes at the push_back below, so the slots already name
        // their owner before it is in the table.
        m.add_slots(1, k, index);
    }
    // The record has to be in the table before the read, because read_geometry finds it by index.
    // On failure the record and its slots are taken out again, both from the end.
    m.geos.push_back(g);
    if (!read_geometry(m, index)) {
        m.geos.pop_back();
        m.truncate_slots(slots_before);
        m.last = call_result::not_finite;
        return {};
    }
    m.changed();
    m.last = call_result::ok;
    return g_node(m.serial, uint32_t(index), application);
}

// Checks degree, knots, weights and poles completely before touching the model, so a refused
// spline needs no undoing. The first fault found is the one reported in `last`.
g_node dimension_system::add_spline_g(void* application, const bs_data& data, bs_status* status) {
    model& m = *model_;
    // Set to refused at once, so every early return leaves the right answer; only the end of the
    // method changes it to accepted.
    if (status != nullptr)
        *status = bs_status::refused;
    if (m.refuse_busy())
        return {};
    // A spline of degree p with n poles needs n + p + 1 knots: a cubic with 4 poles has 8. The
    // later checks index the knots by n and p, so they run only while `bad` is still ok.
    const int n = int(data.poles.size());
    const int p = data.degree;
    call_result bad = call_result::ok;
    if (p < 1 || p >= kMaxSplineOrder || n < p + 1 || int(data.knots.size()) != n + p + 1)
        bad = call_result::bad_spline;
    // Knots must be finite and must not decrease. Equal neighbours pass here, and how often one
    // may repeat is tested separately.
    for (size_t i = 0; bad == call_result::ok && i < data.knots.size(); ++i) {
        if (!std::isfinite(data.knots[i]))
            bad = call_result::not_finite;
        else if (i > 0 && data.knots[i] < data.knots[i - 1])
            bad = call_result::bad_spline;
    }
    // The curve runs from knots[p] to knots[n], and this range must not be empty. The repeat test
    // after it skips both ends, so a clamped spline may repeat its end knots p + 1 times. With
    // degree 3, 8 poles and knots 0 0 0 0 1 1 1 1 2 2 2 2 it finds knots[4] equal to knots[7] and
    // refuses, since 1 occurs four times inside.
    if (bad == call_result::ok && !(data.knots[n] > data.knots[p]))
        bad = call_result::bad_spline;
    // No knot may repeat more than the degree allows inside, or the curve breaks apart.
    for (int i = 1; bad == call_result::ok && i + p < n; ++i)
        if (data.knots[i] == data.knots[i + p])
            bad = call_result::bad_spline;
    // A rational spline needs one positive finite weight per pole; with positive weights the
    // denominator of the rational basis cannot vanish on the curve. Weights given with a spline
    // that is not rational are ignored and not stored.
    if (bad == call_result::ok && data.rational) {
        if (int(data.weights.size()) != n)
            bad = call_result::bad_spline;
        for (double w : data.weights)
            if (bad == call_result::ok && !std::isfinite(w))
                bad = call_result::not_finite;
            else if (bad == call_result::ok && !(w > 0.0))
                bad = call_result::bad_spline;
    }
    std::vector<int> poles;
    poles.reserve(n);
    // Poles must be live points of this system, and their order is kept because it is the order of
    // the basis functions. The same point may appear more than once.
    for (const g_node& pole : data.poles) {
        if (bad != call_result::ok)
            break;
        bad = m.check(pole, m.geos.size());
        if (bad == call_result::ok) {
            const geo_rec& g = m.geos[model::handle_index(pole)];
            if (!g.alive)
                bad = call_result::removed_handle;
            else if (g.kind != geo_kind::point)
                bad = call_result::unsupported_geometry;
            poles.push_back(int(model::handle_index(pole)));
        }
    }
    if (bad != call_result::ok) {
        m.last = bad;
        return {};
    }
    // From here nothing can fail, so the records are added without a way back.
    spline_rec s;
    s.degree = p;
    s.rational = data.rational;
    s.knots = data.knots;
    if (data.rational)
        s.weights = data.weights;
    s.poles = std::move(poles);
    geo_rec g;
    g.app = application;
    g.kind = geo_kind::spline;
    // No slots are added for the spline itself: its places are those of its poles, so it moves
    // when they move. This is also why there is no read_geometry call here.
    g.slot = int(m.value.size());
    g.spline = int(m.splines.size());
    m.splines.push_back(std::move(s));
    const int index = int(m.geos.size());
    m.geos.push_back(g);
    m.changed();
    m.last = call_result::ok;
    if (status != nullptr)
        *status = bs_status::accepted;
    return g_node(m.serial, uint32_t(index), application);
}

// Makes a copy that follows `base`. Any live geometry but a point will do, another offset
// included. The base always exists before its copy, so chains of offsets cannot close into a loop.
g_node dimension_system::add_offset_g(void* application, g_node base) {
    model& m = *model_;
    if (m.refuse_busy())
        return {};
    call_result r = m.check(base, m.geos.size());
    if (r == call_result::ok && !m.geos[model::handle_index(base)].alive)
        r = call_result::removed_handle;
    if (r == call_result::ok && m.geos[model::handle_index(base)].kind == geo_kind::point)
        r = call_result::unsupported_geometry;
    if (r != call_result::ok) {
        m.last = r;
        return {};
    }
    geo_rec g;
    g.app = application;
    g.kind = geo_kind::offset;
    g.base = int(model::handle_index(base));
    g.slot = int(m.value.size());
    const int index = int(m.geos.size());
    m.geos.push_back(g);
    // Only the record is taken back on failure, because this method added no slots.
    if (!read_geometry(m, index)) {
        m.geos.pop_back();
        m.last = call_result::not_finite;
        return {};
    }
    m.changed();
    m.last = call_result::ok;
    return g_node(m.serial, uint32_t(index), application);
}

// Holds the geometry in place during later evaluations. The blocks are dropped because they were
// built with this geometry free to move.
call_result dimension_system::fix(g_node node) {
    model& m = *model_;
    if (m.refuse_busy())
        return call_result::busy;
    call_result r = m.check(node, m.geos.size());
    if (r == call_result::ok && !m.geos[model::handle_index(node)].alive)
        r = call_result::removed_handle;
    if (r != call_result::ok)
        return m.fail(r);
    // A spline keeps its shape and an offset copy its place only when what
    // they stand on stays: their poles and base are fixed with them.
    std::vector<int> owners;
    geometry_owners(m, int(model::handle_index(node)), owners);
    for (int g : owners)
        m.geos[g].fixed = true;
    m.changed();
    return m.fail(call_result::ok);
}

// Fixes the tracked parameter the node stands for. The mark that counts per slot is slot_fixed,
// found through the node's dimension and side; parameter_node makes nodes only for sides that have
// a parameter slot, so the index is valid.
call_result dimension_system::fix(p_node node) {
    model& m = *model_;
    if (m.refuse_busy())
        return call_result::busy;
    call_result r = m.check(node, m.params.size());
    if (r == call_result::ok && !m.params[model::handle_index(node)].alive)
        r = call_result::removed_handle;
    if (r != call_result::ok)
        return m.fail(r);
    param_rec& p = m.params[model::handle_index(node)];
    p.fixed = true;
    m.slot_fixed[m.dims[p.dim].param_slot[p.side]] = 1;
    m.changed();
    return m.fail(call_result::ok);
}

namespace {

// Adds a dimension of 1 to 4 geometries after checking every argument.
template <typename Model>
int add_dimension(Model& m, void* application, const g_node* nodes, int count, bool radius) {
    // Callers must have refused a busy model already, as this function does not test it. It
    // returns the new index, or -1 with the reason in `last`. All handles are checked before the
    // application is asked anything, so a bad handle causes no callbacks.
    for (int i = 0; i < count; ++i) {
        call_result r = m.check(nodes[i], m.geos.size());
        if (r == call_result::ok && !m.geos[Model::handle_index(nodes[i])].alive)
            r = call_result::removed_handle;
        if (r != call_result::ok) {
            m.last = r;
            return -1;
        }
    }
    dim_rec d;
    d.app = application;
    d.radius_node = radius;
    d.nnodes = count;
    // user_g keeps the nodes in the order the caller gave them, while choose_family puts its own
    // order in `g`. Later code must pick the one it means: remove_geometry goes by user_g,
    // parameter_node by `g`.
    for (int i = 0; i < count; ++i)
        d.user_g[i] = int(Model::handle_index(nodes[i]));
    const int type = m.fn.dimension_type(application);
    d.type = dimension_type(type);
    const bool radius_type = type == int(dimension_type::radius) ||
                             type == int(dimension_type::major_radius) ||
                             type == int(dimension_type::minor_radius);
    // Radii come through add_r, everything else through add_d.
    if (radius != radius_type) {
        m.last = radius ? call_result::unknown_type : call_result::wrong_node_count;
        return -1;
    }
    // One node named twice where the type needs two (equal length may share
    // the middle point: |ab| = |bd|).
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j) {
            // The one pair let through is the second and third node of an equal length, as in a,
            // b, b, d for |ab| = |bd|. An equal length given as a, b, a, d is refused, because
            // there the repeat is at positions 0 and 2.
            if (d.user_g[i] != d.user_g[j])
                continue;
            if (d.type == dimension_type::equal_length && i == 1 && j == 2)
                continue;
            m.last = call_result::same_node_twice;
            return -1;
        }
    // Only a distance has its direction and value read this early, because choose_family expects
    // them to be set when it picks the family.
    if (d.type == dimension_type::distance) {
        // Starts as NaN so that a callback which answers "directed" but does not fill in both
        // numbers is caught by the finite test. A zero vector is refused too, as it gives no
        // direction.
        double w[2] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
        d.directed = m.fn.measure_direction(application, w) != 0;
        if (d.directed && (!finite2(w) || (w[0] == 0.0 && w[1] == 0.0))) {
            m.last = call_result::not_finite;
            return -1;
        }
        d.value = m.fn.dimension_value(application);
        if (!std::isfinite(d.value)) {
            m.last = call_result::not_finite;
            return -1;
        }
    }
    // Must come before the slots are added, since the family decides which sides have a tracked
    // parameter.
    const call_result fam = choose_family(m, d);
    if (fam != call_result::ok) {
        m.last = fam;
        return -1;
    }
    // The count before the parameter slots, so that a failed placing can return them. These slots
    // belong to the dimension, hence the owner -1.
    const size_t slots_before = m.value.size();
    for (int side = 0; side < 2; ++side)
        if (family_param_side(d.fam, side))
            d.param_slot[side] = m.add_slots(1, slot_kind::parameter, -1);
    const int index = int(m.dims.size());
    // place_dimension works on the stored record, found by index, so the push comes first.
    // Afterwards the local `d` is out of date and m.dims[index] has to be used.
    m.dims.push_back(d);
    double scale = 1.0;
    if (!place_dimension(m, index, scale)) {
        m.dims.pop_back();
        m.truncate_slots(slots_before);
        m.last = call_result::not_finite;
        return -1;
    }
    if (m.dims[index].fam == family::tie_parametric || m.dims[index].fam == family::tie_spline)
        ++m.geos[m.dims[index].g[1]].ties;
    m.changed();
    m.last = call_result::ok;
    return index;
}

}  // namespace

// The three add_d forms differ only in the number of nodes. Whether that number suits the type is
// left to the checks in add_dimension.
d_node dimension_system::add_d(void* application, g_node a, g_node b) {
    if (model_->refuse_busy())
        return {};
    const g_node nodes[] = {a, b};
    const int i = add_dimension(*model_, application, nodes, 2, false);
    return i < 0 ? d_node() : d_node(model_->serial, uint32_t(i), application);
}

d_node dimension_system::add_d(void* application, g_node a, g_node b, g_node c) {
    if (model_->refuse_busy())
        return {};
    const g_node nodes[] = {a, b, c};
    const int i = add_dimension(*model_, application, nodes, 3, false);
    return i < 0 ? d_node() : d_node(model_->serial, uint32_t(i), application);
}

d_node dimension_system::add_d(void* application, g_node a, g_node b, g_node c, g_node d) {
    if (model_->refuse_busy())
        return {};
    const g_node nodes[] = {a, b, c, d};
    const int i = add_dimension(*model_, application, nodes, 4, false);
    return i < 0 ? d_node() : d_node(model_->serial, uint32_t(i), application);
}

// Radius dimensions live in the same table as the others and share its numbering; radius_node in
// the record tells them apart. That is why the r_node methods below look into m.dims.
r_node dimension_system::add_r(void* application, g_node node) {
    if (model_->refuse_busy())
        return {};
    const int i = add_dimension(*model_, application, &node, 1, true);
    return i < 0 ? r_node() : r_node(model_->serial, uint32_t(i), application);
}

// Gives a handle to a parameter the dimension already tracks where it meets curve `g`. No slot or
// row is added, so the blocks stay valid; they are dropped only once the parameter is fixed.
p_node dimension_system::parameter_node(void* application, g_node g, d_node d) {
    model& m = *model_;
    if (m.refuse_busy())
        return {};
    call_result r = m.check(g, m.geos.size());
    if (r == call_result::ok)
        r = m.check(d, m.dims.size());
    if (r == call_result::ok &&
        (!m.geos[model::handle_index(g)].alive || !m.dims[model::handle_index(d)].alive))
        r = call_result::removed_handle;
    if (r != call_result::ok) {
        m.last = r;
        return {};
    }
    const int gi = int(model::handle_index(g));
    const int di = int(model::handle_index(d));
    dim_rec& dr = m.dims[di];
    // Looks for the side where `g` stands in the family's own order and that has a parameter slot.
    // If neither side matches, for instance because `g` is a point of the dimension, the answer is
    // not_applicable.
    int side = -1;
    for (int s = 0; s < 2; ++s)
        if (dr.param_slot[s] >= 0 && dr.g[s] == gi)
            side = s;
    if (side < 0) {
        m.last = call_result::not_applicable;
        return {};
    }
    // Each side has at most one live node. A second request returns the first node again, with the
    // application pointer given then; the new pointer is not used.
    if (dr.pnode[side] >= 0) {
        m.last = call_result::ok;
        const int pi = dr.pnode[side];
        return p_node(m.serial, uint32_t(pi), m.params[pi].app);
    }
    param_rec p;
    p.app = application;
    p.dim = di;
    p.side = side;
    // The index is taken before the push_back, so it is the place the new record gets.
    dr.pnode[side] = int(m.params.size());
    m.params.push_back(p);
    m.last = call_result::ok;
    return p_node(m.serial, uint32_t(dr.pnode[side]), application);
}

// An equation whose residual comes from the application's callback. Its variables are attached
// afterwards with add_v_to_e.
e_node dimension_system::add_e(void* application) {
    model& m = *model_;
    if (m.refuse_busy())
        return {};
    eq_rec e;
    e.app = application;
    m.eqs.push_back(e);
    m.changed();
    m.last = call_result::ok;
    return e_node(m.serial, uint32_t(m.eqs.size() - 1), application);
}

// A linear equation, made of this constant and the coefficient terms added later. It refuses terms
// that come with an application pointer in place of a coefficient.
e_node dimension_system::add_e(void* application, double constant) {
    model& m = *model_;
    if (m.refuse_busy())
        return {};
    if (!std::isfinite(constant)) {
        m.last = call_result::not_finite;
        return {};
    }
    eq_rec e;
    e.app = application;
    e.linear = true;
    e.constant = constant;
    m.eqs.push_back(e);
    m.changed();
    m.last = call_result::ok;
    return e_node(m.serial, uint32_t(m.eqs.size() - 1), application);
}

namespace {

template <typename Model>
int add_variable(Model& m, void* application, int dim) {
    // Asks for the start value before adding anything, so a value that is not finite leaves
    // nothing to undo. `dim` is -1 for a variable that belongs to no dimension.
    const double start = m.fn.variable_value(application);
    if (!std::isfinite(start)) {
        m.last = call_result::not_finite;
        return -1;
    }
    var_rec v;
    v.app = application;
    v.dim = dim;
    v.slot = m.add_slots(1, slot_kind::variable, -1);
    // Both arrays get the start value, so value() answers it whether it reads the committed or the
    // working numbers.
    m.value[v.slot] = m.work[v.slot] = start;
    const int index = int(m.vars.size());
    m.vars.push_back(v);
    // The link is kept both ways, v.dim here and var in the dimension, and remove_variable has to
    // clear it again.
    if (dim >= 0)
        m.dims[dim].var = index;
    m.changed();
    m.last = call_result::ok;
    return index;
}

}  // namespace

v_node dimension_system::add_v(void* application) {
    if (model_->refuse_busy())
        return {};
    const int i = add_variable(*model_, application, -1);
    return i < 0 ? v_node() : v_node(model_->serial, uint32_t(i), application);
}

// Makes the dimension's value an unknown that equations can refer to. The dimension must have a
// value in its residual and no variable yet; a tangency-like family without a value has nothing to
// attach to and is refused.
v_node dimension_system::add_v(void* application, d_node dimension) {
    model& m = *model_;
    if (m.refuse_busy())
        return {};
    call_result r = m.check(dimension, m.dims.size());
    if (r == call_result::ok) {
        const dim_rec& d = m.dims[model::handle_index(dimension)];
        if (!d.alive)
            r = call_result::removed_handle;
        else if (d.radius_node || !family_valued(d.fam) || d.var >= 0)
            r = call_result::not_applicable;
    }
    if (r != call_result::ok) {
        m.last = r;
        return {};
    }
    const int i = add_variable(m, application, int(model::handle_index(dimension)));
    return i < 0 ? v_node() : v_node(m.serial, uint32_t(i), application);
}

// Like the form for dimensions, but without the family_valued test; the record must be a radius
// node without a variable.
v_node dimension_system::add_v(void* application, r_node radius) {
    model& m = *model_;
    if (m.refuse_busy())
        return {};
    call_result r = m.check(radius, m.dims.size());
    if (r == call_result::ok) {
        const dim_rec& d = m.dims[model::handle_index(radius)];
        if (!d.alive)
            r = call_result::removed_handle;
        else if (!d.radius_node || d.var >= 0)
            r = call_result::not_applicable;
    }
    if (r != call_result::ok) {
        m.last = r;
        return {};
    }
    const int i = add_variable(m, application, int(model::handle_index(radius)));
    return i < 0 ? v_node() : v_node(m.serial, uint32_t(i), application);
}

namespace {

// Shared by both add_v_to_e forms: `by_pointer` tells whether the term is described by an
// application pointer or by a number. Naming the same variable twice appends two terms, and in a
// linear equation 2 and 3 for one variable act together as 5.
template <typename Model>
call_result add_term(Model& m, double coefficient, void* application, bool by_pointer, e_node equation,
                     v_node variable) {
    if (m.busy)
        return m.fail(call_result::busy);
    call_result r = m.check(equation, m.eqs.size());
    if (r == call_result::ok)
        r = m.check(variable, m.vars.size());
    if (r != call_result::ok)
        return m.fail(r);
    eq_rec& e = m.eqs[Model::handle_index(equation)];
    const var_rec& v = m.vars[Model::handle_index(variable)];
    if (!e.alive || !v.alive)
        return m.fail(call_result::removed_handle);
    if (!std::isfinite(coefficient))
        return m.fail(call_result::not_finite);
    // A linear equation is a sum of coefficient x variable.
    if (e.linear && by_pointer)
        return m.fail(call_result::not_applicable);
    e.terms.push_back({int(Model::handle_index(variable)), coefficient, application});
    m.changed();
    return m.fail(call_result::ok);
}

}  // namespace

// The only form a linear equation takes; other equations accept it as well.
call_result dimension_system::add_v_to_e(double coefficient, e_node equation, v_node variable) {
    return add_term(*model_, coefficient, nullptr, false, equation, variable);
}

// The stored coefficient is 0.0 here because the pointer describes the term.
call_result dimension_system::add_v_to_e(void* application, e_node equation, v_node variable) {
    return add_term(*model_, 0.0, application, true, equation, variable);
}

namespace {

void remove_dimension(model_data& m, int di);

// Marks the slot dead rather than erasing it, since other records hold slot numbers that would
// shift. The dimension the variable belonged to stays and is free to get a new one. Every equation
// loses its terms in this variable but remains in the model.
void remove_variable(model_data& m, int vi) {
    var_rec& v = m.vars[vi];
    if (!v.alive)
        return;
    v.alive = false;
    m.slot_dead[v.slot] = 1;
    if (v.dim >= 0)
        m.dims[v.dim].var = -1;
    for (eq_rec& e : m.eqs)
        e.terms.erase(
            std::remove_if(e.terms.begin(), e.terms.end(), [&](const term_rec& t) { return t.var == vi; }),
            e.terms.end());
}

// Takes the tracked parameters, their nodes and the attached variable along. With the variable go
// its terms in the equations.
void remove_dimension(model_data& m, int di) {
    dim_rec& d = m.dims[di];
    if (!d.alive)
        return;
    d.alive = false;
    for (int side = 0; side < 2; ++side) {
        if (d.param_slot[side] >= 0)
            m.slot_dead[d.param_slot[side]] = 1;
        if (d.pnode[side] >= 0)
            m.params[d.pnode[side]].alive = false;
    }
    // The index is passed by value, which matters because remove_variable sets this same d.var to
    // -1 on its way.
    if (d.var >= 0)
        remove_variable(m, d.var);
}

// Removes a geometry and, step by step, all that depends on it. If point P is a pole of spline S
// and O is an offset of S, removing P removes S, which in turn removes O, each with its own
// dimensions.
void remove_geometry(model_data& m, int gi) {
    if (!m.geos[gi].alive)
        return;
    // Cleared before the search, so a geometry reached again by another path returns at once.
    m.geos[gi].alive = false;
    // Everything that stands on it goes with it.
    for (int di = 0; di < int(m.dims.size()); ++di) {
        const dim_rec& d = m.dims[di];
        if (!d.alive)
            continue;
        // Goes through the nodes as the caller named them. The break matters for an equal length
        // that names the point twice: one match is enough.
        for (int k = 0; k < d.nnodes; ++k)
            if (d.user_g[k] == gi) {
                remove_dimension(m, di);
                break;
            }
    }
    for (int g = 0; g < int(m.geos.size()); ++g) {
        const geo_rec& o = m.geos[g];
        if (!o.alive)
            continue;
        bool on = o.kind == geo_kind::offset && o.base == gi;
        if (o.kind == geo_kind::spline)
            for (int p : m.splines[o.spline].poles)
                on = on || p == gi;
        if (on)
            remove_geometry(m, g);
    }
}

}  // namespace

namespace {

// Removes a live node of `table` by `take` (given its position): refused while an
// evaluation runs, for a handle of another system and for one already removed.
template <class Model, class Node, class Table, class Take>
call_result remove_node(Model& m, Node node, const Table& table, Take take) {
    // `table` is only read here; `take` does the change through the model. The blocks are dropped
    // after it for every node type, so a `take` need not do so.
    if (m.busy)
        return m.fail(call_result::busy);
    call_result r = m.check(node, table.size());
    if (r == call_result::ok && !table[Model::handle_index(node)].alive)
        r = call_result::removed_handle;
    if (r != call_result::ok)
        return m.fail(r);
    take(int(Model::handle_index(node)));
    m.changed();
    return m.fail(call_result::ok);
}

}  // namespace

call_result dimension_system::remove(g_node node) {
    model& m = *model_;
    return remove_node(m, node, m.geos, [&m](int at) { remove_geometry(m, at); });
}

call_result dimension_system::remove(d_node node) {
    model& m = *model_;
    return remove_node(m, node, m.dims, [&m](int at) { remove_dimension(m, at); });
}

call_result dimension_system::remove(r_node node) {
    model& m = *model_;
    return remove_node(m, node, m.dims, [&m](int at) { remove_dimension(m, at); });
}

// Removes the node only, not the parameter. Resetting pnode lets parameter_node make a new node
// for that side later.
call_result dimension_system::remove(p_node node) {
    model& m = *model_;
    return remove_node(m, node, m.params, [&m](int at) {
        param_rec& p = m.params[at];
        p.alive = false;
        // The parameter stays tracked by its dimension; it is only no longer fixed.
        m.slot_fixed[m.dims[p.dim].param_slot[p.side]] = 0;
        m.dims[p.dim].pnode[p.side] = -1;
    });
}

// The variables of the equation stay in the model, even when no other equation uses them.
call_result dimension_system::remove(e_node node) {
    model& m = *model_;
    return remove_node(m, node, m.eqs, [&m](int at) { m.eqs[at].alive = false; });
}

call_result dimension_system::remove(v_node node) {
    model& m = *model_;
    return remove_node(m, node, m.vars, [&m](int at) { remove_variable(m, at); });
}

// Checks the arguments and turns the handles into indices for run_evaluate. No nodes at all is
// accepted and passes an empty list; one bad handle refuses the whole call before anything is
// computed.
evaluation_type dimension_system::evaluate(int count, const g_node* nodes, int mode) {
    model& m = *model_;
    if (m.busy) {
        m.last = call_result::busy;
        return evaluation_type::failed_refused;
    }
    if (count < 0 || (count > 0 && nodes == nullptr) || (mode != 0 && mode != 1)) {
        m.last = call_result::not_applicable;
        return evaluation_type::failed_refused;
    }
    std::vector<int> geos;
    for (int i = 0; i < count; ++i) {
        call_result r = m.check(nodes[i], m.geos.size());
        if (r == call_result::ok && !m.geos[model::handle_index(nodes[i])].alive)
            r = call_result::removed_handle;
        if (r != call_result::ok) {
            m.last = r;
            return evaluation_type::failed_refused;
        }
        geos.push_back(int(model::handle_index(nodes[i])));
    }
    // Set before the run and not after it, so that it cannot overwrite a result the run itself
    // records.
    m.last = call_result::ok;
    return run_evaluate(m, geos, mode == 1);
}

// Checks and normalises one transform per dragged node, then hands them to run_drag. As with
// evaluate, a single bad entry refuses the whole call.
evaluation_type dimension_system::dynamic_evaluate(int count, const g_node* nodes, const double* transforms,
                                                   const double* extra, const dragging_transformation* kinds,
                                                   dragging_result* result, int option, int mode) {
    model& m = *model_;
    // Stands in when the caller wants no result, so the code below can always write to `res`. It
    // is set to invalid first, which is what a refused call leaves behind.
    dragging_result local = dragging_result::invalid;
    dragging_result& res = result != nullptr ? *result : local;
    res = dragging_result::invalid;
    if (m.busy) {
        m.last = call_result::busy;
        return evaluation_type::failed_refused;
    }
    // Unlike evaluate, at least one node is needed. `extra`, `option` and `mode` are accepted only
    // as null and 0.
    if (count <= 0 || nodes == nullptr || transforms == nullptr || extra != nullptr || option != 0 ||
        mode != 0) {
        m.last = call_result::not_applicable;
        return evaluation_type::failed_refused;
    }
    std::vector<drag_target> targets;
    for (int i = 0; i < count; ++i) {
        call_result r = m.check(nodes[i], m.geos.size());
        if (r == call_result::ok && !m.geos[model::handle_index(nodes[i])].alive)
            r = call_result::removed_handle;
        // Without a `kinds` array every node has kind 0.
        const int kind = kinds != nullptr ? int(kinds[i]) : 0;
        if (r == call_result::ok && kind != 0 && kind != 1)
            r = call_result::not_applicable;
        drag_target t;
        // Nine numbers per node, one after the other: entry 4 of the third node is transforms[22].
        // All nine must be finite, even those a translation replaces afterwards.
        for (int k = 0; k < 9; ++k) {
            t.m[k] = transforms[9 * i + k];
            if (!std::isfinite(t.m[k]))
                r = call_result::not_finite;
        }
        if (r != call_result::ok) {
            m.last = r;
            return evaluation_type::failed_refused;
        }
        // A translation ignores whatever rotation part came in and puts the identity there; the
        // other entries stay as given.
        if (kind == int(dragging_transformation::translation)) {
            t.m[0] = t.m[4] = 1.0;
            t.m[1] = t.m[3] = 0.0;
        } else {
            // Only rigid transforms: the rotation part must be orthonormal.
            const double det = t.m[0] * t.m[4] - t.m[1] * t.m[3];
            // The three tests together allow rotations only. A mirror diag(1, -1) fails with
            // determinant -1, and a uniform scale of 2 with 4. Diag(2, 0.5) has determinant 1 but
            // its diagonal differs by 1.5, and a shear with a single off-diagonal 0.5 fails the
            // last test.
            if (std::fabs(det - 1.0) > 1e-9 || std::fabs(t.m[0] - t.m[4]) > 1e-9 ||
                std::fabs(t.m[1] + t.m[3]) > 1e-9) {
                m.last = call_result::not_applicable;
                return evaluation_type::failed_refused;
            }
        }
        t.geo = int(model::handle_index(nodes[i]));
        targets.push_back(t);
    }
    m.last = call_result::ok;
    return run_drag(m, targets, res);
}

// Answers 0 without touching the model while an evaluation runs. Any mode other than 1 is treated
// like 0.
int dimension_system::undo_evaluation(int mode) {
    model& m = *model_;
    if (m.busy) {
        m.last = call_result::busy;
        return 0;
    }
    return run_undo(m, mode == 1);
}

// The status queries are const and leave `last` alone: a null, foreign or removed handle simply
// reads as not_evaluated. For a geometry the status is worked out on request, while dimensions and
// equations return the one stored in their record.
g_status dimension_system::status(g_node node) const {
    const model& m = *model_;
    if (m.check(node, m.geos.size()) != call_result::ok || !m.geos[model::handle_index(node)].alive)
        return g_status::not_evaluated;
    return geometry_status(m, int(model::handle_index(node)));
}

d_status dimension_system::status(d_node node) const {
    const model& m = *model_;
    if (m.check(node, m.dims.size()) != call_result::ok || !m.dims[model::handle_index(node)].alive)
        return d_status::not_evaluated;
    return m.dims[model::handle_index(node)].status;
}

d_status dimension_system::status(r_node node) const {
    const model& m = *model_;
    if (m.check(node, m.dims.size()) != call_result::ok || !m.dims[model::handle_index(node)].alive)
        return d_status::not_evaluated;
    return m.dims[model::handle_index(node)].status;
}

d_status dimension_system::status(e_node node) const {
    const model& m = *model_;
    if (m.check(node, m.eqs.size()) != call_result::ok || !m.eqs[model::handle_index(node)].alive)
        return d_status::not_evaluated;
    return m.eqs[model::handle_index(node)].status;
}

// During an evaluation this answers the current iterate, so a callback that computes a residual
// from its variables sees the numbers being tried. At other times it gives the committed value,
// and NaN for a handle that is not valid.
double dimension_system::value(v_node node) const {
    const model& m = *model_;
    if (m.check(node, m.vars.size()) != call_result::ok || !m.vars[model::handle_index(node)].alive)
        return std::numeric_limits<double>::quiet_NaN();
    const int slot = m.vars[model::handle_index(node)].slot;
    return m.iterating ? m.work[slot] : m.value[slot];
}

// Gives the point of a spline at t and, if asked, its first and second derivative. It may be
// called during an evaluation, and it returns its result without changing `last`.
call_result dimension_system::spline_evaluator(g_node node, double t, int derivatives, int side,
                                               double* out) const {
    const model& m = *model_;
    call_result r = m.check(node, m.geos.size());
    if (r == call_result::ok && !m.geos[model::handle_index(node)].alive)
        r = call_result::removed_handle;
    if (r != call_result::ok)
        return r;
    const geo_rec& g = m.geos[model::handle_index(node)];
    if (g.kind != geo_kind::spline)
        return call_result::unsupported_geometry;
    // `out` must have room for 2 * (derivatives + 1) numbers: 2 for the point alone, 6 with both
    // derivatives.
    if (out == nullptr || derivatives < 0 || derivatives > 2 || (side != 0 && side != 1))
        return call_result::not_applicable;
    if (!std::isfinite(t))
        return call_result::not_finite;
    const spline_rec& s = m.splines[g.spline];
    // Receives the basis functions that matter at t: `count` of them, the first belonging to pole
    // `first`. The weights go into rational_basis, so no division is needed afterwards.
    span_basis basis;
    rational_basis(int(s.poles.size()), s.degree, s.knots.data(), s.rational ? s.weights.data() : nullptr, t,
                   side, basis);
    // The committed pole places, or the iterate while the solver runs.
    const std::vector<double>& values = m.iterating ? m.work : m.value;
    // Row k sums the k-th derivative as x and y. All three rows are always computed and
    // `derivatives` only limits how many are copied out.
    double acc[3][2] = {{0, 0}, {0, 0}, {0, 0}};
    for (int k = 0; k < basis.count; ++k) {
        // Pole places are looked up through their point's slots each time, so the curve follows
        // the points without a copy that could go stale.
        const geo_rec& p = m.geos[s.poles[basis.first + k]];
        const double x = values[p.slot], y = values[p.slot + 1];
        acc[0][0] += basis.r[k] * x;
        acc[0][1] += basis.r[k] * y;
        acc[1][0] += basis.r1[k] * x;
        acc[1][1] += basis.r1[k] * y;
        acc[2][0] += basis.r2[k] * x;
        acc[2][1] += basis.r2[k] * y;
    }
    for (int k = 0; k <= derivatives; ++k) {
        out[2 * k] = acc[k][0];
        out[2 * k + 1] = acc[k][1];
    }
    return call_result::ok;
}

// The result most recently recorded, which explains an empty handle from an add method. Read it
// before the next call that changes the model, as that call overwrites it.
call_result dimension_system::last_result() const {
    return model_->last;
}

// Answers 0 when there is no block structure, which is the case after any change to the model
// until it is built again.
int dimension_system::block_count() const {
    return model_->blocks ? int(model_->blocks->blocks.size()) : 0;
}

}  // namespace solver2d
