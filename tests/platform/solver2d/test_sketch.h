// A small caller of the 2D constraint solver for its tests: geometry,
// dimension, variable and equation records that the callbacks read and move,
// a log of every transform and radius the solver wrote back, and helpers to
// add them to a dimension_system.
#pragma once

#include <cmath>
#include <deque>
#include <functional>
#include <vector>

#include "platform/solver2d/dimension_system.h"

namespace solver2d::testing {

struct test_sketch;

struct geo_record {
    test_sketch* owner = nullptr;
    int type = 0;                // a geometry_type
    double p[2] = {0, 0};        // point; line point; centre of circle and ellipse
    double d[2] = {1, 0};        // line direction; ellipse major axis
    double r = 0, a = 0, b = 0;  // circle radius; ellipse radii
    // A parametric curve: p + t d + t^2 q over [lo, hi].
    double q[2] = {0, 0};
    double lo = 0, hi = 1;
    bool answer_nan = false;  // the callbacks answer NaN
    g_node node;
};

struct dim_record {
    test_sketch* owner = nullptr;
    int type = 0;  // a dimension_type
    double value = 0;
    bool directed = false;
    double dir[2] = {1, 0};
    // help[0]: the last solved parameter (slot 35); help[1]: the parameter
    // slot 33 answers (NaN: none).
    double help[2] = {NAN, NAN};
    d_node node;
    r_node rnode;
};

struct var_record {
    double value = 0;
    double solved = NAN;  // what slot 46 wrote
};

struct eq_record {
    std::function<double()> residual;
};

// One callback that wrote back.
struct write_event {
    void* app;
    int slot;  // 18, 20, 21, 22
    double m[9];
    double radius;
};

struct test_sketch {
    test_sketch();

    dimension_system sys;
    std::deque<geo_record> geos;
    std::deque<dim_record> dims;
    std::deque<var_record> vars;
    std::deque<eq_record> eqs;
    std::vector<write_event> writes;
    int reads = 0;  // geometry reads (slots 1 to 9)

    geo_record& point(double x, double y, bool fixed = false);
    geo_record& line(double x, double y, double dx, double dy, bool fixed = false);
    geo_record& circle(double x, double y, double r, bool fixed = false);
    geo_record& ellipse(double x, double y, double angle, double a, double b, bool fixed = false);
    // The parabola (x, y) + t (dx, dy) + t^2 (qx, qy) for t in [lo, hi].
    geo_record& parabola(double x, double y, double dx, double dy, double qx, double qy, double lo,
                         double hi);
    // A record without a node (to add by hand).
    geo_record& record(int type);

    dim_record& dim(dimension_type type, double value = 0);
    d_node add(dimension_type type, double value, std::initializer_list<g_node> nodes);
    d_node directed(double value, double dx, double dy, g_node a, g_node b);
    r_node radius(dimension_type type, double value, g_node g);

    // The record's current point (line point, centre).
    static double dist(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }
};

}  // namespace solver2d::testing
