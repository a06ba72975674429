// Damped Newton, Gauss-Newton and least-change steps over one cluster, on
// dense factorisations for small clusters and Eigen's sparse ones for large
// clusters, and the rank analysis of the result.
#include "platform/solver2d/cluster_solve.h"

#include <Eigen/Dense>
#include <Eigen/OrderingMethods>
#include <Eigen/SparseCore>
#include <Eigen/SparseLU>
#include <Eigen/SparseQR>
#include <algorithm>
#include <cmath>

#include "platform/solver2d/dimension_rows.h"

namespace solver2d::detail {

using Eigen::MatrixXd;
using Eigen::VectorXd;
using sparse = Eigen::SparseMatrix<double>;

// The factorisation of a large cluster: its Jacobian's pattern, where each
// entry of an evaluation lands in it, and the LU whose symbolic analysis is
// done once for that pattern.
struct cluster_cache {
    sparse jac;
    std::vector<int> entry_pos;
    bool pattern = false;
    bool analysed = false;
    Eigen::SparseLU<sparse, Eigen::COLAMDOrdering<int>> lu;
};

void cluster_cache_deleter::operator()(cluster_cache* c) const {
    delete c;
}

namespace {

// Clusters up to this many rows and columns are factored densely.
constexpr int kDenseLimit = 120;
// The rank threshold of the analyses, relative to the largest pivot.
constexpr double kRankThreshold = 1e-9;

double row_weight(const model_data& m, const row_ref& r, double scale) {
    return r.dim >= 0 && angle_row(m.dims[r.dim], r.k) ? scale : 1.0;
}

double col_weight(const model_data& m, int slot, double scale) {
    const slot_kind k = m.kinds[slot];
    return k == slot_kind::angle || k == slot_kind::parameter ? scale : 1.0;
}

// Evaluates the rows of a cluster (residual F and, when asked, the Jacobian
// entries) in the weighted unknowns u = w x.
class cluster_eval {
  public:
    cluster_eval(model_data& m, const structure& st, const std::vector<int>& rows,
                 const std::vector<int>& cols, const solve_options& opt)
        : m_(m), st_(st), rows_(rows), cols_(cols) {
        if (col_of_.size() < m.value.size())
            col_of_.assign(m.value.size(), -1);
        for (size_t j = 0; j < cols.size(); ++j)
            col_of_[cols[j]] = int(j);
        wc_.resize(cols.size());
        for (size_t j = 0; j < cols.size(); ++j)
            wc_[j] = col_weight(m, cols[j], opt.scale) * (opt.weight != nullptr ? opt.weight[j] : 1.0);
        wr_.resize(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const row_ref& r = st.rows[rows[i]];
            wr_[i] = row_weight(m, r, opt.scale);
            const int id = r.dim >= 0 ? r.dim : -1 - r.eq;
            if (owners_.empty() || owners_.back().id != id)
                owners_.push_back({id, {-1, -1, -1, -1, -1}});
            owners_.back().local[r.k] = int(i);
        }
    }
    ~cluster_eval() {
        for (int s : cols_)
            col_of_[s] = -1;
    }

    int rows() const { return int(rows_.size()); }
    int cols() const { return int(cols_.size()); }

    void get(VectorXd& u) const {
        u.resize(cols());
        for (int j = 0; j < cols(); ++j)
            u[j] = wc_[j] * m_.work[cols_[j]];
    }
    void set(const VectorXd& u) {
        for (int j = 0; j < cols(); ++j)
            m_.work[cols_[j]] = u[j] / wc_[j];
    }
    double weight(int j) const { return wc_[j]; }

    // F, and with `entries` the Jacobian entries (local row, local column, value) in a fixed order.
    bool eval(VectorXd& f, std::vector<Eigen::Triplet<double>>* entries) {
        f.resize(rows());
        if (entries != nullptr)
            entries->clear();
        double r[kMaxRows];
        for (const owner& o : owners_) {
            sink_.entries.clear();
            jac_sink* sink = entries != nullptr ? &sink_ : nullptr;
            const bool ok =
                o.id >= 0 ? eval_dimension(m_, o.id, r, sink) : eval_equation(m_, -1 - o.id, r, sink);
            if (!ok)
                return false;
            for (int k = 0; k < kMaxRows; ++k) {
                const int i = o.local[k];
                if (i < 0)
                    continue;
                if (!std::isfinite(r[k]))
                    return false;
                f[i] = wr_[i] * r[k];
            }
            if (entries == nullptr)
                continue;
            for (const jac_entry& e : sink_.entries) {
                if (e.row >= kMaxRows || e.slot < 0)
                    continue;
                const int i = o.local[e.row];
                const int j = col_of_[e.slot];
                if (i < 0 || j < 0)
                    continue;
                if (!std::isfinite(e.v))
                    return false;
                entries->emplace_back(i, j, e.v * wr_[i] / wc_[j]);
            }
        }
        return true;
    }

  private:
    struct owner {
        int id;  // a dimension, or -1 - equation
        int local[kMaxRows];
    };
    model_data& m_;
    const structure& st_;
    const std::vector<int>& rows_;
    const std::vector<int>& cols_;
    std::vector<double> wc_, wr_;
    std::vector<owner> owners_;
    jac_sink sink_;
    static thread_local std::vector<int> col_of_;
};

thread_local std::vector<int> cluster_eval::col_of_;

// The linear algebra of one Jacobian: Newton steps, minimum-norm least-squares
// steps and null-space projections.
class linear_system {
  public:
    linear_system(cluster& c, int rows, int cols)
        : c_(c), m_(rows), n_(cols), dense_(rows <= kDenseLimit && cols <= kDenseLimit) {}

    void load(const std::vector<Eigen::Triplet<double>>& entries) {
        cod_ready_ = lu_ready_ = qr_ready_ = qrt_ready_ = llt_ready_ = false;
        if (dense_) {
            jd_.setZero(m_, n_);
            for (const auto& t : entries)
                jd_(t.row(), t.col()) += t.value();
            return;
        }
        if (!c_.cache)
            c_.cache.reset(new cluster_cache);
        cluster_cache& k = *c_.cache;
        if (!k.pattern || k.entry_pos.size() != entries.size() || k.jac.rows() != m_ || k.jac.cols() != n_) {
            k.jac.resize(m_, n_);
            k.jac.setFromTriplets(entries.begin(), entries.end());
            k.jac.makeCompressed();
            k.entry_pos.resize(entries.size());
            for (size_t e = 0; e < entries.size(); ++e)
                k.entry_pos[e] = int(&k.jac.coeffRef(entries[e].row(), entries[e].col()) - k.jac.valuePtr());
            k.pattern = true;
            k.analysed = false;
        }
        std::fill(k.jac.valuePtr(), k.jac.valuePtr() + k.jac.nonZeros(), 0.0);
        for (size_t e = 0; e < entries.size(); ++e)
            k.jac.valuePtr()[k.entry_pos[e]] += entries[e].value();
    }

    // J dx = b for a square J; false when J is singular.
    bool newton(const VectorXd& b, VectorXd& dx) {
        if (m_ != n_)
            return false;
        if (dense_) {
            if (!lu_ready_) {
                lu_.compute(jd_);
                lu_.setThreshold(kRankThreshold);
                lu_ready_ = true;
            }
            if (!lu_.isInvertible())
                return false;
            dx = lu_.solve(b);
            return dx.allFinite();
        }
        cluster_cache& k = *c_.cache;
        if (!k.analysed) {
            k.lu.analyzePattern(k.jac);
            k.analysed = true;
        }
        k.lu.factorize(k.jac);
        if (k.lu.info() != Eigen::Success)
            return false;
        dx = k.lu.solve(b);
        return dx.allFinite();
    }

    // The minimum-norm least-squares solution of J dx = b.
    VectorXd min_norm(const VectorXd& b) {
        if (n_ == 0)
            return VectorXd();
        if (m_ == 0)
            return VectorXd::Zero(n_);
        if (dense_) {
            // With independent rows, J^T (J J^T)^-1 b is the minimum-norm
            // solution and far cheaper than a complete orthogonal
            // decomposition; a Cholesky pivot near zero (dependent rows)
            // falls back to the decomposition.
            if (m_ <= n_ && !cod_ready_) {
                if (!llt_ready_) {
                    llt_.compute(jd_ * jd_.transpose());
                    llt_ready_ = true;
                    llt_ok_ = llt_.info() == Eigen::Success;
                    if (llt_ok_) {
                        const auto d = llt_.matrixLLT().diagonal().cwiseAbs2();
                        llt_ok_ =
                            d.minCoeff() > kRankThreshold * kRankThreshold * std::max(1.0, d.maxCoeff()) &&
                            d.minCoeff() > 1e-24;
                    }
                }
                if (llt_ok_)
                    return jd_.transpose() * llt_.solve(b);
            }
            if (!cod_ready_) {
                cod_.setThreshold(kRankThreshold);
                cod_.compute(jd_);
                cod_ready_ = true;
            }
            return cod_.solve(b);
        }
        const sparse& j = c_.cache->jac;
        if (m_ >= n_) {
            if (!qr_ready_) {
                qr_.setPivotThreshold(kRankThreshold);
                qr_.compute(j);
                qr_ready_ = true;
            }
            return qr_.solve(b);
        }
        // J^T P = Q R: the minimum-norm solution is Q [R1^-T P^T b; 0].
        if (!qrt_ready_) {
            jt_ = j.transpose();
            jt_.makeCompressed();
            qrt_.setPivotThreshold(kRankThreshold);
            qrt_.compute(jt_);
            qrt_ready_ = true;
        }
        const int r = int(qrt_.rank());
        const VectorXd pb = qrt_.colsPermutation().transpose() * b;
        const sparse r1 = qrt_.matrixR().topLeftCorner(r, r);
        VectorXd z = VectorXd::Zero(n_);
        z.head(r) = r1.transpose().triangularView<Eigen::Lower>().solve(pb.head(r));
        return qrt_.matrixQ() * z;
    }

    VectorXd times(const VectorXd& x) const {
        if (dense_)
            return jd_ * x;
        return c_.cache->jac * x;
    }

    // Whether the last minimum-norm factorisation, of the Jacobian now
    // loaded, found every row independent.
    bool rows_independent() const {
        return dense_ && ((llt_ready_ && llt_ok_) || (cod_ready_ && int(cod_.rank()) == m_));
    }

    bool dense() const { return dense_; }
    const MatrixXd& dense_matrix() const { return jd_; }
    MatrixXd to_dense() const { return dense_ ? jd_ : MatrixXd(c_.cache->jac); }

  private:
    cluster& c_;
    int m_, n_;
    bool dense_;
    MatrixXd jd_;
    Eigen::FullPivLU<MatrixXd> lu_;
    Eigen::CompleteOrthogonalDecomposition<MatrixXd> cod_;
    Eigen::LLT<MatrixXd> llt_;
    bool llt_ready_ = false, llt_ok_ = false;
    Eigen::SparseQR<sparse, Eigen::COLAMDOrdering<int>> qr_, qrt_;
    sparse jt_;
    bool lu_ready_ = false, cod_ready_ = false, qr_ready_ = false, qrt_ready_ = false;
};

double inf_norm(const VectorXd& v) {
    return v.size() == 0 ? 0.0 : v.lpNorm<Eigen::Infinity>();
}

// Steps of Newton (square clusters) or minimum-norm Gauss-Newton until the
// rows hold or stop improving, halving steps that do not reduce |F|.
bool drive_to_rows(cluster_eval& ev, linear_system& ls, bool newton, double tight, double& fnorm, bool& bad,
                   bool& singular, int max_iter = 60) {
    std::vector<Eigen::Triplet<double>> entries;
    VectorXd u, f, ft, dx, ut;
    ev.get(u);
    if (!ev.eval(f, &entries)) {
        bad = true;
        return false;
    }
    fnorm = inf_norm(f);
    for (int it = 0; it < max_iter && fnorm > tight; ++it) {
        ls.load(entries);
        if (!newton || !ls.newton(-f, dx)) {
            singular = singular || newton;
            dx = ls.min_norm(-f);
        }
        if (!dx.allFinite())
            return false;
        const double f2 = f.squaredNorm();
        double alpha = 1.0;
        bool accepted = false;
        for (int h = 0; h < 30; ++h, alpha *= 0.5) {
            ut = u + alpha * dx;
            ev.set(ut);
            if (!ev.eval(ft, nullptr)) {
                bad = true;
                ev.set(u);
                return false;
            }
            if (ft.squaredNorm() < f2 || inf_norm(ft) <= tight) {
                accepted = true;
                break;
            }
        }
        if (!accepted) {
            ev.set(u);
            break;
        }
        u = ut;
        if (!ev.eval(f, &entries)) {
            bad = true;
            return false;
        }
        const double before = fnorm;
        fnorm = inf_norm(f);
        // Round-off reached: a full step that changes nothing.
        if (inf_norm(alpha * dx) <= 1e-16 * (1.0 + inf_norm(u)) && fnorm >= before)
            break;
    }
    ls.load(entries);
    return fnorm <= tight;
}

void analyse(linear_system& ls, int m, int n, bool rows_only, solve_outcome& out) {
    if (m == 0 || n == 0) {
        out.col_free.assign(n, 1);
        out.singular = n > 0;
        return;
    }
    if (m > 2000 || n > 2000)
        return;  // too large to analyse densely; statuses stay structural
    const MatrixXd j = ls.to_dense();
    // Dependent rows: the rank-revealing QR of J^T picks independent rows
    // first; each other row is a combination of them.
    Eigen::ColPivHouseholderQR<MatrixXd> qr(n, m);
    qr.setThreshold(kRankThreshold);
    qr.compute(j.transpose());
    const int r = int(qr.rank());
    const auto& perm = qr.colsPermutation().indices();
    if (r < m) {
        const MatrixXd R = qr.matrixR().template triangularView<Eigen::Upper>();
        const MatrixXd coeff =
            R.topLeftCorner(r, r).triangularView<Eigen::Upper>().solve(R.block(0, r, r, m - r));
        for (int jdep = 0; jdep < m - r; ++jdep) {
            std::vector<int> group{int(perm[r + jdep])};
            for (int i = 0; i < r; ++i)
                if (std::fabs(coeff(i, jdep)) > 1e-7)
                    group.push_back(int(perm[i]));
            std::sort(group.begin(), group.end());
            out.groups.push_back(std::move(group));
        }
        out.singular = true;
    }
    if (r < n && !rows_only) {
        Eigen::FullPivLU<MatrixXd> lu(j);
        lu.setThreshold(kRankThreshold);
        MatrixXd kernel = lu.kernel();
        out.col_free.assign(n, 0);
        if (lu.rank() < n) {
            for (int c = 0; c < kernel.cols(); ++c)
                kernel.col(c).normalize();
            for (int i = 0; i < n; ++i)
                if (kernel.row(i).lpNorm<Eigen::Infinity>() > 1e-7)
                    out.col_free[i] = 1;
            out.singular = true;
        } else {
            out.col_free.clear();
        }
    }
}

}  // namespace

double solved_tolerance(double scale) {
    return 1e-9 * scale;
}

bool max_residual(model_data& m, const structure& st, const std::vector<int>& rows, double scale,
                  double& out) {
    static const std::vector<int> no_cols;
    solve_options opt;
    opt.scale = scale;
    cluster_eval ev(m, st, rows, no_cols, opt);
    VectorXd f;
    if (!ev.eval(f, nullptr))
        return false;
    out = inf_norm(f);
    return true;
}

// A nudge of at most 1 in size, different for every column and attempt and
// never 0, so that no two columns move alike.
static double nudge(size_t column, int attempt) {
    const double phase = 0.7548776662 * double(column + 1) + 0.5698402910 * double(attempt);
    const double f = phase - std::floor(phase);
    return f < 0.5 ? -(0.25 + f) : (f - 0.25);
}

// Rows that hold can meet where their gradients line up without depending on
// one another: a line tangent to an arc that shares an end with it (the ends
// of a fillet, a slot) touches the arc where the line's normal and the
// circle's are parallel, so the tangency and the two incidences of the shared
// point look dependent at every solution, though none of them follows from
// the others. A real dependence holds everywhere: the rows are analysed again
// a little beside the solution, and only rows still dependent there (and
// columns still free) are kept as found.
static void analyse_beside(model_data& m, const structure& st, cluster& c, const solve_options& opt,
                           bool rows_only, solve_outcome& out) {
    std::vector<double> held(c.cols.size());
    for (size_t j = 0; j < c.cols.size(); ++j) {
        const int slot = c.cols[j];
        held[j] = m.work[slot];
        const slot_kind k = m.kinds[slot];
        const double size = k == slot_kind::angle    ? 1e-3
                            : k == slot_kind::length ? 1e-3 * opt.scale
                                                     : 1e-3 * std::max(1.0, std::fabs(held[j]));
        m.work[slot] = held[j] + size * nudge(j, 1);
    }
    cluster_eval ev(m, st, c.rows, c.cols, opt);
    VectorXd f;
    std::vector<Eigen::Triplet<double>> entries;
    const bool ok = ev.eval(f, &entries);
    for (size_t j = 0; j < c.cols.size(); ++j)
        m.work[c.cols[j]] = held[j];
    if (!ok)
        return;
    linear_system beside(c, ev.rows(), ev.cols());
    beside.load(entries);
    solve_outcome again;
    analyse(beside, ev.rows(), ev.cols(), rows_only, again);
    out.groups = std::move(again.groups);
    if (!rows_only)
        out.col_free = std::move(again.col_free);
    out.singular = again.singular;
}

// One solve of the cluster from the values now in m.work.
static solve_outcome solve_from_here(model_data& m, const structure& st, cluster& c,
                                     const solve_options& opt) {
    solve_outcome out;
    cluster_eval ev(m, st, c.rows, c.cols, opt);
    linear_system ls(c, ev.rows(), ev.cols());
    const double tight = 1e-14 * opt.scale;
    const double solved = solved_tolerance(opt.scale);
    double fnorm = 0.0;
    bool bad = false, singular = false;
    if (!opt.least_change && c.kind != part::under) {
        drive_to_rows(ev, ls, c.kind == part::well, tight, fnorm, bad, singular);
        out.bad_value = bad;
        out.converged = !bad && fnorm <= solved;
    } else {
        // The least change: return to the rows, then move in their null space
        // towards the target, then return again, until the move vanishes.
        VectorXd u, u0, step, feasible;
        ev.get(u);
        u0 = u;
        if (opt.target != nullptr)
            for (int j = 0; j < ev.cols(); ++j)
                u0[j] = ev.weight(j) * opt.target[j];
        bool ok = drive_to_rows(ev, ls, false, tight, fnorm, bad, singular);
        double alpha = 1.0, last_move = 0.0;
        for (int outer = 0; outer < 60 && !bad; ++outer) {
            if (!ok && fnorm > solved)
                break;
            ev.get(u);
            feasible = u;
            const VectorXd gap = u0 - u;
            step = gap - ls.min_norm(ls.times(gap));
            if (!step.allFinite())
                break;
            // The move in the caller's units: heavily weighed columns (the
            // dragged geometry) would otherwise never look small, their
            // weighted values carrying round-off of that size.
            double move = 0.0;
            for (int j = 0; j < ev.cols(); ++j)
                move = std::max(move, std::fabs(step[j]) / ev.weight(j));
            if (move <= 1e-12 * opt.scale)
                break;
            // Round-off keeps a vanishing move from shrinking any further.
            if (outer > 3 && move >= 0.9 * last_move)
                break;
            last_move = move;
            // A step the rows cannot follow is halved until they can.
            bool followed = false;
            for (int h = 0; h < 30 && !bad; ++h, alpha *= 0.5) {
                ev.set(feasible + alpha * step);
                if (drive_to_rows(ev, ls, false, tight, fnorm, bad, singular) || (fnorm <= solved && !bad)) {
                    followed = true;
                    break;
                }
                ev.set(feasible);
            }
            if (!followed) {
                ev.set(feasible);
                drive_to_rows(ev, ls, false, tight, fnorm, bad, singular);
                break;
            }
            alpha = std::min(1.0, 2.0 * alpha);
            ok = true;
        }
        out.bad_value = bad;
        out.converged = !bad && fnorm <= solved;
    }
    if (out.bad_value)
        return out;
    // A square cluster whose LU never failed has full rank; the under part is
    // free by its structure, so only its rows are analysed.
    if (!opt.analyse)
        return out;
    if (c.kind == part::well && !singular && out.converged && !opt.least_change)
        return out;
    const bool rows_only = c.kind == part::under || opt.least_change;
    if (rows_only && ls.rows_independent())
        return out;
    analyse(ls, ev.rows(), ev.cols(), rows_only, out);
    const bool anyFree = std::find(out.col_free.begin(), out.col_free.end(), 1) != out.col_free.end();
    if (out.converged && (!out.groups.empty() || anyFree))
        analyse_beside(m, st, c, opt, rows_only, out);
    return out;
}

solve_outcome solve_cluster(model_data& m, const structure& st, cluster& c, const solve_options& opt) {
    std::vector<double> start(c.cols.size());
    for (size_t j = 0; j < c.cols.size(); ++j)
        start[j] = m.work[c.cols[j]];
    solve_outcome out = solve_from_here(m, st, c, opt);
    if (out.converged || out.bad_value || c.cols.empty())
        return out;
    // Rows that can hold give no step where their residual has no slope
    // (perpendicular from exactly parallel lines, a tangent from the angle
    // farthest from it): the same rows are solved again from starts nudged
    // off that place, and the least change still measured from the start.
    // Only rows that fail from every start are reported as conflicting.
    std::vector<double> first(c.cols.size());
    for (size_t j = 0; j < c.cols.size(); ++j)
        first[j] = m.work[c.cols[j]];
    solve_options again = opt;
    if (again.target == nullptr)
        again.target = start.data();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        for (size_t j = 0; j < c.cols.size(); ++j) {
            const slot_kind k = m.kinds[c.cols[j]];
            const double size = k == slot_kind::angle    ? 0.05
                                : k == slot_kind::length ? 0.01 * opt.scale
                                                         : 0.01 * std::max(1.0, std::fabs(start[j]));
            m.work[c.cols[j]] = start[j] + double(attempt) * size * nudge(j, attempt);
        }
        solve_outcome retry = solve_from_here(m, st, c, again);
        if (retry.bad_value)
            break;
        if (retry.converged)
            return retry;
    }
    for (size_t j = 0; j < c.cols.size(); ++j)
        m.work[c.cols[j]] = first[j];
    return out;
}

}  // namespace solver2d::detail
