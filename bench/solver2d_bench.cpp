// The 2D constraint solver (platform/solver2d) on the sketches its speed
// targets name:
//
// - Rectangles/N: N independent rectangles (4 lines with their end help
//   points, 4 corner coincidences, horizontal and vertical against the fixed
//   sketch axes, a width and a height), started 5 % off, built and solved.
//   Targets: 10,000 in under 1 s, and 10,000 at most 12x the time of 1,000.
// - DragStep/N: one dynamic_evaluate of one corner in the solved N-rectangle
//   model. Targets: under 16 ms at 10,000, within 2x of the step at 100.
// - Grid: a 30 x 30 grid of rectangles sharing edges (corner points, each
//   edge a horizontal or vertical point pair, one width per column, one height
//   per row, one corner fixed: one well-defined block), started 2 % off,
//   built and solved; GridDenseNewton solves the same equations from the same
//   start with the same stopping rule by plain Newton on a dense Jacobian
//   (Eigen::PartialPivLU each step, no decomposition). Targets: Grid under
//   100 ms and at least 50x faster than GridDenseNewton.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "platform/solver2d/dimension_system.h"

namespace {

using namespace solver2d;

struct geo {
    int type;
    double p[2];
    double d[2];
};

struct dim {
    int type;
    double value;
    bool directed;
    double dir[2];
};

geo* G(void* g) {
    return static_cast<geo*>(g);
}
dim* D(void* d) {
    return static_cast<dim*>(d);
}

int type_cb(void* g) {
    return G(g)->type;
}
void point_cb(double out[2], void* g) {
    out[0] = G(g)->p[0];
    out[1] = G(g)->p[1];
}
void direction_cb(double out[2], void* g) {
    out[0] = G(g)->d[0];
    out[1] = G(g)->d[1];
}
int dim_type_cb(void* d) {
    return D(d)->type;
}
double dim_value_cb(void* d) {
    return D(d)->value;
}
int measure_cb(void* d, double out[2]) {
    if (!D(d)->directed)
        return 0;
    out[0] = D(d)->dir[0];
    out[1] = D(d)->dir[1];
    return 1;
}
void transform_cb(const double m[9], void* g) {
    geo& r = *G(g);
    const double x = r.p[0], y = r.p[1], dx = r.d[0], dy = r.d[1];
    r.p[0] = m[0] * x + m[1] * y + m[2];
    r.p[1] = m[3] * x + m[4] * y + m[5];
    r.d[0] = m[0] * dx + m[1] * dy;
    r.d[1] = m[3] * dx + m[4] * dy;
}

// A caller of the solver: records with stable addresses and a model on them.
struct sketch {
    std::deque<geo> geos;
    std::deque<dim> dims;
    std::unique_ptr<dimension_system> sys = std::make_unique<dimension_system>();

    sketch() {
        frustum_functions f;
        sys->enquire_frustum_functions(&f);
        f.geometry_type = type_cb;
        f.point_position = point_cb;
        f.line_point = point_cb;
        f.line_direction = direction_cb;
        f.dimension_type = dim_type_cb;
        f.dimension_value = dim_value_cb;
        f.measure_direction = measure_cb;
        f.transform = transform_cb;
        sys->register_frustum_functions(&f);
    }
    g_node point(double x, double y, bool fixed = false) {
        geos.push_back({int(geometry_type::point), {x, y}, {1, 0}});
        const g_node n = sys->add_g(&geos.back());
        if (fixed)
            sys->fix(n);
        return n;
    }
    g_node line(double x, double y, double dx, double dy, bool fixed = false) {
        geos.push_back({int(geometry_type::line), {x, y}, {dx, dy}});
        const g_node n = sys->add_g(&geos.back());
        if (fixed)
            sys->fix(n);
        return n;
    }
    d_node add(dimension_type t, double v, g_node a, g_node b) {
        dims.push_back({int(t), v, false, {0, 0}});
        return sys->add_d(&dims.back(), a, b);
    }
    d_node directed(double v, double dx, double dy, g_node a, g_node b) {
        dims.push_back({int(dimension_type::distance), v, true, {dx, dy}});
        return sys->add_d(&dims.back(), a, b);
    }
};

// A deterministic offset in [-1, 1].
double wobble(unsigned& state) {
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1u << 23) - 1.0;
}

// N rectangles in rows of 100, each started `off` of its size away from its place.
struct rectangles {
    sketch s;
    std::vector<g_node> corners;  // the first corner of each rectangle
    explicit rectangles(int n, double off = 0.05) {
        const g_node ax = s.line(0, 0, 1, 0, true);
        const g_node ay = s.line(0, 0, 0, 1, true);
        unsigned state = 7;
        for (int k = 0; k < n; ++k) {
            const double x = 10.0 * (k % 100), y = 10.0 * (k / 100), w = 4, h = 3;
            const double cx[4] = {x, x + w, x + w, x}, cy[4] = {y, y, y + h, y + h};
            g_node lines[4], ends[4][2];
            for (int i = 0; i < 4; ++i) {
                const int j = (i + 1) % 4;
                const double x0 = cx[i] + off * w * wobble(state), y0 = cy[i] + off * h * wobble(state);
                const double x1 = cx[j] + off * w * wobble(state), y1 = cy[j] + off * h * wobble(state);
                lines[i] = s.line(x0, y0, x1 - x0, y1 - y0);
                ends[i][0] = s.point(x0, y0);
                ends[i][1] = s.point(x1, y1);
                s.add(dimension_type::coincident, 0, ends[i][0], lines[i]);
                s.add(dimension_type::coincident, 0, ends[i][1], lines[i]);
            }
            for (int i = 0; i < 4; ++i)
                s.add(dimension_type::coincident, 0, ends[i][1], ends[(i + 1) % 4][0]);
            s.add(dimension_type::parallel, 0, lines[0], ax);
            s.add(dimension_type::parallel, 0, lines[2], ax);
            s.add(dimension_type::parallel, 0, lines[1], ay);
            s.add(dimension_type::parallel, 0, lines[3], ay);
            s.add(dimension_type::distance, w, ends[0][0], ends[0][1]);
            s.add(dimension_type::distance, h, ends[1][0], ends[1][1]);
            corners.push_back(ends[2][0]);
        }
    }
};

void Rectangles(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        rectangles r(n);
        const evaluation_type e = r.s.sys->evaluate(0, nullptr, 1);
        if (e != evaluation_type::solved)
            state.SkipWithError("the rectangles did not solve");
        benchmark::DoNotOptimize(r.s.geos.back().p[0]);
    }
    state.counters["rectangles"] = n;
}
BENCHMARK(Rectangles)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void DragStep(benchmark::State& state) {
    const int n = int(state.range(0));
    rectangles r(n);
    if (r.s.sys->evaluate(0, nullptr, 1) != evaluation_type::solved) {
        state.SkipWithError("the rectangles did not solve");
        return;
    }
    const g_node corner = r.corners[n / 2];
    double step = 0.01;
    for (auto _ : state) {
        const double m[9] = {1, 0, step, 0, 1, 0.5 * step, 0, 0, 1};
        dragging_result res;
        if (r.s.sys->dynamic_evaluate(1, &corner, m, nullptr, nullptr, &res) != evaluation_type::solved)
            state.SkipWithError("the drag was refused");
        step = -step;
    }
    state.counters["rectangles"] = n;
}
BENCHMARK(DragStep)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The grid: corner points (cells + 1)^2, started 2 % of a cell off.
constexpr int kCells = 30;
constexpr double kCell = 10.0;

double grid_width(int j) {
    return kCell + 0.5 * (j % 3);
}
double grid_height(int i) {
    return kCell - 0.5 * (i % 2);
}

struct grid_start {
    std::vector<double> x, y;  // by point index i * (kCells + 1) + j
    grid_start() {
        unsigned state = 11;
        const int n = kCells + 1;
        double yi = 0;
        for (int i = 0; i < n; ++i) {
            double xj = 0;
            for (int j = 0; j < n; ++j) {
                const bool origin = i == 0 && j == 0;
                x.push_back(xj + (origin ? 0 : 0.02 * kCell * wobble(state)));
                y.push_back(yi + (origin ? 0 : 0.02 * kCell * wobble(state)));
                if (j < kCells)
                    xj += grid_width(j);
            }
            if (i < kCells)
                yi += grid_height(i);
        }
    }
};

void Grid(benchmark::State& state) {
    const grid_start start;
    const int n = kCells + 1;
    for (auto _ : state) {
        sketch s;
        std::vector<g_node> p;
        for (int k = 0; k < n * n; ++k)
            p.push_back(s.point(start.x[k], start.y[k], k == 0));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                if (j < kCells)
                    s.directed(0, 0, 1, p[i * n + j], p[i * n + j + 1]);
                if (i < kCells)
                    s.directed(0, 1, 0, p[i * n + j], p[(i + 1) * n + j]);
            }
        for (int j = 0; j < kCells; ++j)
            s.add(dimension_type::distance, grid_width(j), p[j], p[j + 1]);
        for (int i = 0; i < kCells; ++i)
            s.add(dimension_type::distance, grid_height(i), p[i * n], p[(i + 1) * n]);
        if (s.sys->evaluate(0, nullptr, 1) != evaluation_type::solved || s.sys->block_count() != 1 ||
            s.sys->status(p.back()) != g_status::well_defined)
            state.SkipWithError("the grid did not solve as one well-defined block");
        benchmark::DoNotOptimize(s.geos.back().p[0]);
    }
}
BENCHMARK(Grid)->Unit(benchmark::kMillisecond);

// The same equations as Grid (directed point pairs with value 0 along the
// other axis, distances for widths and heights, the first point fixed) solved
// by Newton on the dense Jacobian of every unknown at once.
void GridDenseNewton(benchmark::State& state) {
    const grid_start start;
    const int n = kCells + 1;
    const int unknowns = 2 * (n * n - 1);
    struct row {
        int kind;  // 0 along y, 1 along x, 2 distance
        int a, b;
        double v;
    };
    std::vector<row> rows;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (j < kCells)
                rows.push_back({0, i * n + j, i * n + j + 1, 0});
            if (i < kCells)
                rows.push_back({1, i * n + j, (i + 1) * n + j, 0});
        }
    for (int j = 0; j < kCells; ++j)
        rows.push_back({2, j, j + 1, grid_width(j)});
    for (int i = 0; i < kCells; ++i)
        rows.push_back({2, i * n, (i + 1) * n, grid_height(i)});
    // Unknown k of point q: 2 (q - 1) + k; the fixed first point has none.
    const auto col = [](int q, int k) { return q == 0 ? -1 : 2 * (q - 1) + k; };
    const double scale = kCells * kCell;
    for (auto _ : state) {
        Eigen::VectorXd x(2 * n * n);
        for (int q = 0; q < n * n; ++q) {
            x[2 * q] = start.x[q];
            x[2 * q + 1] = start.y[q];
        }
        Eigen::VectorXd f(rows.size()), dx;
        Eigen::MatrixXd jac(rows.size(), unknowns);
        int iterations = 0;
        for (; iterations < 60; ++iterations) {
            jac.setZero();
            for (size_t r = 0; r < rows.size(); ++r) {
                const row& w = rows[r];
                const double ex = x[2 * w.b] - x[2 * w.a], ey = x[2 * w.b + 1] - x[2 * w.a + 1];
                double ga[2] = {0, 0};
                if (w.kind == 0) {
                    f[r] = ey;
                    ga[1] = 1;
                } else if (w.kind == 1) {
                    f[r] = ex;
                    ga[0] = 1;
                } else {
                    const double len = std::hypot(ex, ey);
                    f[r] = len - w.v;
                    ga[0] = ex / len;
                    ga[1] = ey / len;
                }
                for (int k = 0; k < 2; ++k) {
                    if (col(w.b, k) >= 0)
                        jac(r, col(w.b, k)) += ga[k];
                    if (col(w.a, k) >= 0)
                        jac(r, col(w.a, k)) -= ga[k];
                }
            }
            if (f.lpNorm<Eigen::Infinity>() <= 1e-14 * scale)
                break;
            dx = Eigen::PartialPivLU<Eigen::MatrixXd>(jac).solve(-f);
            for (int q = 1; q < n * n; ++q) {
                x[2 * q] += dx[col(q, 0)];
                x[2 * q + 1] += dx[col(q, 1)];
            }
            if (dx.lpNorm<Eigen::Infinity>() <= 1e-16 * scale)
                break;
        }
        if (f.lpNorm<Eigen::Infinity>() > 1e-9 * scale)
            state.SkipWithError("dense Newton did not converge");
        state.counters["iterations"] = iterations;
        benchmark::DoNotOptimize(x[2]);
    }
}
BENCHMARK(GridDenseNewton)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
