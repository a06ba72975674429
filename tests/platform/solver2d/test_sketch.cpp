// The callbacks of the test caller: they read the records, move them as the
// solver says, and log every write-back.
#include "tests/platform/solver2d/test_sketch.h"

#include <limits>

namespace solver2d::testing {

namespace {

// The void pointer is the address finish() passed to add_g, so the cast holds only while geometry
// is registered with a geo_record as its application pointer.
geo_record* G(void* g) {
    return static_cast<geo_record*>(g);
}
dim_record* D(void* d) {
    return static_cast<dim_record*>(d);
}

// With answer_nan set, each point, direction and radius read answers NaN; the type, range and
// curve callbacks don't pass through here.
double maybe(const geo_record* g, double v) {
    return g->answer_nan ? std::numeric_limits<double>::quiet_NaN() : v;
}

void pair_of(double out[2], const geo_record* g, const double* v) {
    out[0] = maybe(g, v[0]);
    out[1] = maybe(g, v[1]);
}

int geometry_type_cb(void* g) {
    return G(g)->type;
}
void point_cb(double out[2], void* g) {
    ++G(g)->owner->reads;
    pair_of(out, G(g), G(g)->p);
}
void direction_cb(double out[2], void* g) {
    ++G(g)->owner->reads;
    pair_of(out, G(g), G(g)->d);
}
double radius_cb(void* g) {
    ++G(g)->owner->reads;
    return maybe(G(g), G(g)->r);
}
double major_cb(void* g) {
    return maybe(G(g), G(g)->a);
}
double minor_cb(void* g) {
    return maybe(G(g), G(g)->b);
}
int dimension_type_cb(void* d) {
    return D(d)->type;
}
double dimension_value_cb(void* d) {
    return D(d)->value;
}
int measure_cb(void* d, double out[2]) {
    // Returning 0 leaves out untouched, so the direction counts only for dimensions whose directed
    // flag is set.
    if (!D(d)->directed)
        return 0;
    out[0] = D(d)->dir[0];
    out[1] = D(d)->dir[1];
    return 1;
}
// The matrix is row-major and its last row is logged but not applied. With m = {0,-1,5, 1,0,0,
// 0,0,1}, a point (2, 3) moves to (2, 2) and a direction (1, 0) turns to (0, 1). Radii stay as
// they are here; they change through the set_ callbacks.
void transform_cb(const double m[9], void* g) {
    geo_record* r = G(g);
    write_event e{g, 18, {}, 0};
    for (int i = 0; i < 9; ++i)
        e.m[i] = m[i];
    r->owner->writes.push_back(e);
    // Both old coordinates are saved first, because the second row still needs the x that the
    // first row overwrites.
    const double x = r->p[0], y = r->p[1];
    r->p[0] = m[0] * x + m[1] * y + m[2];
    r->p[1] = m[3] * x + m[4] * y + m[5];
    // Directions take the linear part only; adding m[2] and m[5] would shift a vector that has no
    // position.
    const double dx = r->d[0], dy = r->d[1];
    r->d[0] = m[0] * dx + m[1] * dy;
    r->d[1] = m[3] * dx + m[4] * dy;
    // q turns like a direction, which keeps p + t d + t^2 q equal to the moved curve at every t.
    const double qx = r->q[0], qy = r->q[1];
    r->q[0] = m[0] * qx + m[1] * qy;
    r->q[1] = m[3] * qx + m[4] * qy;
}
void set_radius_cb(double radius, void* g) {
    G(g)->r = radius;
    G(g)->owner->writes.push_back({g, 20, {}, radius});
}
void set_major_cb(double radius, void* g) {
    G(g)->a = radius;
    G(g)->owner->writes.push_back({g, 21, {}, radius});
}
void set_minor_cb(double radius, void* g) {
    G(g)->b = radius;
    G(g)->owner->writes.push_back({g, 22, {}, radius});
}
// Reads help[1] while set_help_cb writes help[0], so a solved parameter never replaces the one a
// test asked for.
double help_cb(void* d, void*) {
    return d != nullptr ? D(d)->help[1] : std::numeric_limits<double>::quiet_NaN();
}
void set_help_cb(double t, void* d, void*) {
    if (d != nullptr)
        D(d)->help[0] = t;
}
double variable_cb(void* v) {
    return static_cast<var_record*>(v)->value;
}
// Kept apart from value, so variable_cb goes on answering the test's own input after a solve.
void set_variable_cb(double value, void* v) {
    static_cast<var_record*>(v)->solved = value;
}
int range_cb(double* a, double* b, void* g) {
    *a = G(g)->lo;
    *b = G(g)->hi;
    return 1;
}
// Each output may be null and is then skipped. The derivatives are those of the point formula, so
// the three must change together: p = (0, 0), d = (1, 0), q = (0, 1) at t = 2 gives point (2, 4),
// first (1, 4), second (0, 2).
void curve_cb(double point[2], double first[2], double second[2], void* g, double t) {
    const geo_record& r = *G(g);
    for (int k = 0; k < 2; ++k) {
        if (point != nullptr)
            point[k] = r.p[k] + t * r.d[k] + t * t * r.q[k];
        if (first != nullptr)
            first[k] = r.d[k] + 2 * t * r.q[k];
        if (second != nullptr)
            second[k] = 2 * r.q[k];
    }
}
int residual_cb(void* e, double* out) {
    *out = static_cast<eq_record*>(e)->residual();
    return 0;
}

}  // namespace

test_sketch::test_sketch() {
    frustum_functions f;
    // Starting from the enquired table leaves the entries not assigned below as the system
    // supplied them.
    sys.enquire_frustum_functions(&f);
    f.geometry_type = geometry_type_cb;
    // point_cb serves every slot answered from p, and direction_cb those answered from d, so one
    // record layout fits all the geometry types.
    f.point_position = point_cb;
    f.line_point = point_cb;
    f.line_direction = direction_cb;
    f.circle_centre = point_cb;
    f.circle_radius = radius_cb;
    f.ellipse_centre = point_cb;
    f.ellipse_axis = direction_cb;
    f.ellipse_major_radius = major_cb;
    f.ellipse_minor_radius = minor_cb;
    f.dimension_type = dimension_type_cb;
    f.dimension_value = dimension_value_cb;
    f.measure_direction = measure_cb;
    f.transform = transform_cb;
    f.set_circle_radius = set_radius_cb;
    f.set_major_radius = set_major_cb;
    f.set_minor_radius = set_minor_cb;
    f.help_parameter = help_cb;
    f.set_help_parameter = set_help_cb;
    f.variable_value = variable_cb;
    f.set_variable_value = set_variable_cb;
    f.equation_residual = residual_cb;
    f.curve_parameter_range = range_cb;
    f.curve_evaluate = curve_cb;
    sys.register_frustum_functions(&f);
}

geo_record& test_sketch::record(int type) {
    // A deque doesn't move its elements when it grows at the end, so the references returned here
    // and the pointers held by the solver stay valid as more records are added.
    geos.emplace_back();
    geos.back().owner = this;
    geos.back().type = type;
    return geos.back();
}

// Called last by each geometry helper, once the fields are filled, so a callback made from add_g
// onwards reads the final values.
static geo_record& finish(test_sketch& s, geo_record& g, bool fixed) {
    g.node = s.sys.add_g(&g);
    if (fixed)
        s.sys.fix(g.node);
    return g;
}

geo_record& test_sketch::point(double x, double y, bool fixed) {
    geo_record& g = record(int(geometry_type::point));
    g.p[0] = x;
    g.p[1] = y;
    return finish(*this, g, fixed);
}

geo_record& test_sketch::line(double x, double y, double dx, double dy, bool fixed) {
    geo_record& g = record(int(geometry_type::line));
    g.p[0] = x;
    g.p[1] = y;
    g.d[0] = dx;
    g.d[1] = dy;
    return finish(*this, g, fixed);
}

geo_record& test_sketch::circle(double x, double y, double r, bool fixed) {
    geo_record& g = record(int(geometry_type::circle));
    g.p[0] = x;
    g.p[1] = y;
    g.r = r;
    return finish(*this, g, fixed);
}

geo_record& test_sketch::ellipse(double x, double y, double angle, double a, double b, bool fixed) {
    geo_record& g = record(int(geometry_type::ellipse));
    g.p[0] = x;
    g.p[1] = y;
    // The angle is in radians and gives a unit major axis; a is the radius along it, b the one
    // across.
    g.d[0] = std::cos(angle);
    g.d[1] = std::sin(angle);
    g.a = a;
    g.b = b;
    return finish(*this, g, fixed);
}

geo_record& test_sketch::parabola(double x, double y, double dx, double dy, double qx, double qy, double lo,
                                  double hi) {
    geo_record& g = record(int(geometry_type::parametric));
    g.p[0] = x;
    g.p[1] = y;
    g.d[0] = dx;
    g.d[1] = dy;
    g.q[0] = qx;
    g.q[1] = qy;
    g.lo = lo;
    g.hi = hi;
    return finish(*this, g, false);
}

// Only makes the record; the caller can still set fields such as help[1] before passing it to
// add_d.
dim_record& test_sketch::dim(dimension_type type, double value) {
    dims.emplace_back();
    dims.back().owner = this;
    dims.back().type = int(type);
    dims.back().value = value;
    return dims.back();
}

d_node test_sketch::add(dimension_type type, double value, std::initializer_list<g_node> nodes) {
    dim_record& d = dim(type, value);
    const g_node* n = nodes.begin();
    // The node count picks the add_d overload. Any count but 2, 3 or 4 adds nothing to the system,
    // yet the record stays in dims with its default node.
    switch (nodes.size()) {
        case 2:
            d.node = sys.add_d(&d, n[0], n[1]);
            break;
        case 3:
            d.node = sys.add_d(&d, n[0], n[1], n[2]);
            break;
        case 4:
            d.node = sys.add_d(&d, n[0], n[1], n[2], n[3]);
            break;
        default:
            break;
    }
    return d.node;
}

d_node test_sketch::directed(double value, double dx, double dy, g_node a, g_node b) {
    dim_record& d = dim(dimension_type::distance, value);
    // Set before add_d, so measure_cb already answers with this direction if asked during the
    // call.
    d.directed = true;
    d.dir[0] = dx;
    d.dir[1] = dy;
    d.node = sys.add_d(&d, a, b);
    return d.node;
}

r_node test_sketch::radius(dimension_type type, double value, g_node g) {
    dim_record& d = dim(type, value);
    // Radius dimensions get their node from add_r and keep it in rnode; node keeps its default.
    d.rnode = sys.add_r(&d, g);
    return d.rnode;
}

}  // namespace solver2d::testing
