/*
 * Solves small dense least-squares and linear systems whose storage is a plain row-major array
 * viewed through Eigen. The callers' order is allocate, triangularise, back-substitute: the
 * reduction overwrites both matrix and right-hand sides, and the substitution reads only the upper
 * triangle it leaves. The two-vector fit stands apart and solves its normal equations directly.
 */
#include "modeling/math/nurbs/lsq_kit.h"

#include <Eigen/Core>

#include <cmath>
#include <new>

namespace {

using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// The map shares the matrix's storage, so writes go straight through and it must not outlive a
// reallocation of data.
Eigen::Map<RowMajor> view(LsqMatrix& m) {
    return Eigen::Map<RowMajor>(m.data.data(), m.rows, m.cols);
}

Eigen::Map<const RowMajor> view(const LsqMatrix& m) {
    return Eigen::Map<const RowMajor>(m.data.data(), m.rows, m.cols);
}

bool allocate(LsqMatrix& m, int rows, int cols) {
    try {
        m.rows = rows;
        m.cols = cols;
        m.data.assign(static_cast<size_t>(rows) * cols, 0.0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

int LSQ_AllocMatrices(int rows, int cols, int rhsCols, LsqMatrix& matrix, LsqMatrix& rhs, LsqMatrix& result) {
    if (!allocate(matrix, rows, cols) || !allocate(rhs, rows, rhsCols) || !allocate(result, cols, rhsCols))
        return 1;
    return 0;
}

void LSQ_HouseholderQR(int rows, int cols, LsqMatrix& matrix, LsqMatrix& rhs, int rhsCols) {
    auto a = view(matrix);
    auto b = view(rhs);
    for (int i = 0; i < cols && i < rows; ++i) {
        double sigma2 = 0.0;
        for (int j = i; j < rows; ++j)
            if (std::fabs(a(j, i)) > 0.0000005)
                sigma2 += a(j, i) * a(j, i);
        const double root = std::sqrt(sigma2);
        // Taking the sign opposite to the pivot avoids cancellation. For the column (3, 4), sigma2
        // = 25, d = -5, f = 40 and v = (8, 4); the reflection turns the column into (-5, 0).
        const double d = a(i, i) >= 0.0 ? -root : root;
        double f = sigma2 - d * a(i, i);
        if (std::fabs(f) < 0.000005)
            f = 0.000005;
        a(i, i) -= d;
        const int len = rows - i;
        auto v = a.col(i).segment(i, len);
        for (int j = i + 1; j < cols; ++j) {
            const double s = v.dot(a.col(j).segment(i, len));
            a.col(j).segment(i, len) -= v * (s / f);
        }
        for (int j = 0; j < rhsCols; ++j) {
            const double s = v.dot(b.col(j).segment(i, len));
            b.col(j).segment(i, len) -= v * (s / f);
        }
        // v is a view of this column, so the pivot and the zeros may be written only after all
        // reflections have used it. An all-zero column ends with a zero pivot, which
        // LSQ_BackSubstitute rejects.
        a(i, i) = d;
        for (int j = i + 1; j < rows; ++j)
            a(j, i) = 0.0;
    }
}

int LSQ_BackSubstitute(int n, const LsqMatrix& matrix, const LsqMatrix& rhs, LsqMatrix& result, int rhsCols) {
    auto a = view(matrix);
    auto b = view(rhs);
    // Every pivot is tested, not only the last: a tiny earlier pivot would blow the
    // solution up into inf or NaN poles.
    for (int j = 0; j < n; ++j)
        if (!(std::fabs(a(j, j)) >= NURBS_EPSILON))
            return 1;
    // Works on a copy, which also brings the dimensions along, so result must already be allocated
    // and stays untouched on failure.
    LsqMatrix x = result;
    auto xs = view(x);
    for (int c = 0; c < rhsCols; ++c) {
        for (int j = n - 1; j >= 0; --j) {
            double s = b(j, c);
            for (int k = j + 1; k < n; ++k)
                s -= a(j, k) * xs(k, c);
            xs(j, c) = s / a(j, j);
            if (!std::isfinite(xs(j, c)))
                return 1;
        }
    }
    result = std::move(x);
    return 0;
}

void LSQ_Fit2(const HPoint& a, const HPoint& b, const HPoint& c, double& alpha, double& beta,
              HPoint& projection) {
    auto dot = [](const HPoint& p, const HPoint& q) { return p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w; };
    const double aa = dot(a, a), ab = dot(a, b), ac = dot(a, c), bb = dot(b, b), bc = dot(b, c);
    double det = aa * bb - ab * ab;
    // For parallel a and b the numerators vanish as well in exact arithmetic, so the floor yields
    // zero coefficients instead of 0 / 0.
    if (std::fabs(det) < NURBS_EPSILON)
        det = NURBS_EPSILON;
    alpha = (ac * bb - ab * bc) / det;
    beta = (bc * aa - ac * ab) / det;
    projection = HPoint{alpha * a.x + beta * b.x, alpha * a.y + beta * b.y, alpha * a.z + beta * b.z,
                        alpha * a.w + beta * b.w};
}
