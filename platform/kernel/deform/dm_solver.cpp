// The deformable-surface solver (see dm_solver.h).
#include "platform/kernel/deform/dm_solver.h"

#include <Eigen/Sparse>
#include <Eigen/SparseCholesky>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tvk::dm {
namespace {

// Sizes the fixed arrays below, ten functions per direction and a hundred per cell. wellFormed
// refuses higher degrees, which keeps basis inside them.
constexpr int kMaxDegree = 9;
// The most solves solveJoint spends on bringing the pins to their targets.
constexpr int kMaxRounds = 30;

// The share of alpha + beta that resists plain movement, so that a face whose boundary is
// free still has a unique rest shape.
constexpr double kDeltaShare = 0.05;

bool finite(const Point3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The knot span holding u: the index i with knots[i] <= u < knots[i + 1], clamped into
// [degree, count - 1].
int findSpan(const std::vector<double>& knots, int degree, int count, double u) {
    // The last span takes the right end in; under the half-open rule alone u = knots[count] would
    // belong to no span.
    if (u >= knots[count])
        return count - 1;
    if (u <= knots[degree])
        return degree;
    int lo = degree, hi = count;
    // Keeps knots[lo] <= u < knots[hi], so the span found has a length above zero. For a cubic
    // with knots 0 0 0 0 1 2 2 2 2 and count 5, u = 1 gives span 4.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (u < knots[mid])
            hi = mid;
        else
            lo = mid;
    }
    return lo;
}

// The degree + 1 non-zero basis functions at u in `span` and their first and second
// derivatives: out[k][r], k the derivative order.
void basis(const std::vector<double>& knots, int degree, int span, double u,
           std::array<std::array<double, kMaxDegree + 1>, 3>& out) {
    const int p = degree;
    // One table for two things: on and above the diagonal the basis functions of rising degree,
    // below it the knot differences. The last column holds the functions of full degree, and the
    // derivatives reuse both halves.
    double ndu[kMaxDegree + 1][kMaxDegree + 1];
    double left[kMaxDegree + 1], right[kMaxDegree + 1];
    ndu[0][0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = u - knots[span + 1 - j];
        right[j] = knots[span + j] - u;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            ndu[j][r] = right[r + 1] + left[j - r];
            // Repeated knots make a difference zero; the quotient then counts as zero, here and in
            // the derivative steps.
            const double t = ndu[j][r] != 0.0 ? ndu[r][j - 1] / ndu[j][r] : 0.0;
            ndu[r][j] = saved + right[r + 1] * t;
            saved = left[j - r] * t;
        }
        ndu[j][j] = saved;
    }
    for (int r = 0; r <= p; ++r)
        out[0][r] = ndu[r][p];
    out[1].fill(0.0);
    out[2].fill(0.0);
    // Two rows of coefficients used in turn: each derivative order is built from the one before,
    // and the swap makes the new row the old one.
    double a[2][kMaxDegree + 1];
    for (int r = 0; r <= p; ++r) {
        int s1 = 0, s2 = 1;
        a[0][0] = 1.0;
        // Orders above the degree are skipped and keep the zeros filled in above, so a degree of 1
        // has no second derivative.
        for (int k = 1; k <= std::min(2, p); ++k) {
            double d = 0.0;
            const int rk = r - k, pk = p - k;
            if (r >= k) {
                a[s2][0] = ndu[pk + 1][rk] != 0.0 ? a[s1][0] / ndu[pk + 1][rk] : 0.0;
                d = a[s2][0] * ndu[rk][pk];
            }
            // The limits cut off coefficients that would refer to lower-degree functions outside
            // the span's range; without them the table would be read out of bounds.
            const int j1 = rk >= -1 ? 1 : -rk;
            const int j2 = (r - 1 <= pk) ? k - 1 : p - r;
            for (int j = j1; j <= j2; ++j) {
                a[s2][j] = ndu[pk + 1][rk + j] != 0.0 ? (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j] : 0.0;
                d += a[s2][j] * ndu[rk + j][pk];
            }
            if (r <= pk) {
                a[s2][k] = ndu[pk + 1][r] != 0.0 ? -a[s1][k - 1] / ndu[pk + 1][r] : 0.0;
                d += a[s2][k] * ndu[r][pk];
            }
            out[k][r] = d;
            std::swap(s1, s2);
        }
    }
    // The loops above leave out the degree factors: p for the first derivative and p * (p - 1) for
    // the second, so 3 and 6 for a cubic.
    int factor = p;
    for (int k = 1; k <= 2; ++k) {
        for (int r = 0; r <= p; ++r)
            out[k][r] *= factor;
        factor *= (p - k);
    }
}

// The non-zero functions of the surface's basis at one point, with their derivatives in
// the unit square's parameters.
struct LocalBasis {
    int spanU = 0, spanV = 0;
    int count = 0;
    // Only the first count entries of these arrays mean anything; later ones may be left over from
    // an earlier call with a higher degree.
    std::array<int, (kMaxDegree + 1) * (kMaxDegree + 1)> index{};
    std::array<double, (kMaxDegree + 1) * (kMaxDegree + 1)> r{}, ru{}, rv{}, ruu{}, ruv{}, rvv{};
};

void localBasis(const SplineSurface& s, double uu, double vv, LocalBasis& out) {
    // Callers work in the unit square whatever the knot range. Each derivative therefore takes a
    // factor of the range by the chain rule, su once for a first and twice for a second derivative
    // in u.
    const double su = s.u1() - s.u0(), sv = s.v1() - s.v0();
    const double u = s.u0() + su * uu, v = s.v0() + sv * vv;
    out.spanU = findSpan(s.knotsU, s.degreeU, s.nu, u);
    out.spanV = findSpan(s.knotsV, s.degreeV, s.nv, v);
    std::array<std::array<double, kMaxDegree + 1>, 3> bu{}, bv{};
    basis(s.knotsU, s.degreeU, out.spanU, u, bu);
    basis(s.knotsV, s.degreeV, out.spanV, v, bv);
    const bool rational = !s.weights.empty();
    double W = 0, Wu = 0, Wv = 0, Wuu = 0, Wuv = 0, Wvv = 0;
    out.count = 0;
    for (int a = 0; a <= s.degreeU; ++a) {
        const int i = out.spanU - s.degreeU + a;
        for (int b = 0; b <= s.degreeV; ++b) {
            const int j = out.spanV - s.degreeV + b;
            const int k = out.count++;
            // Poles are stored with v running fastest: with nv = 5, pole (2, 3) is number 13. The
            // same numbers are used by held poles, pole links and the returned poles.
            const int idx = i * s.nv + j;
            const double w = rational ? s.weights[idx] : 1.0;
            out.index[k] = idx;
            // Derivatives in the unit square's parameters.
            out.r[k] = w * bu[0][a] * bv[0][b];
            out.ru[k] = w * bu[1][a] * bv[0][b] * su;
            out.rv[k] = w * bu[0][a] * bv[1][b] * sv;
            out.ruu[k] = w * bu[2][a] * bv[0][b] * su * su;
            out.ruv[k] = w * bu[1][a] * bv[1][b] * su * sv;
            out.rvv[k] = w * bu[0][a] * bv[2][b] * sv * sv;
            W += out.r[k];
            Wu += out.ru[k];
            Wv += out.rv[k];
            Wuu += out.ruu[k];
            Wuv += out.ruv[k];
            Wvv += out.rvv[k];
        }
    }
    // Without weights the functions already add up to one, and the products above are final.
    if (!rational || W == 0.0)
        return;
    // Rational functions by the quotient rule.
    for (int k = 0; k < out.count; ++k) {
        // The new r, ru and rv are held back until the second derivatives are done, since those
        // need both the old sums and the new quotients.
        const double R = out.r[k] / W;
        const double Ru = (out.ru[k] - R * Wu) / W;
        const double Rv = (out.rv[k] - R * Wv) / W;
        out.ruu[k] = (out.ruu[k] - 2 * Ru * Wu - R * Wuu) / W;
        out.ruv[k] = (out.ruv[k] - Ru * Wv - Rv * Wu - R * Wuv) / W;
        out.rvv[k] = (out.rvv[k] - 2 * Rv * Wv - R * Wvv) / W;
        out.r[k] = R;
        out.ru[k] = Ru;
        out.rv[k] = Rv;
    }
}

// Gauss-Legendre nodes and weights on [0, 1].
void gauss(int n, std::vector<double>& x, std::vector<double>& w) {
    x.assign(n, 0.0);
    w.assign(n, 0.0);
    for (int i = 0; i < n; ++i) {
        // A starting guess near the i-th root of the Legendre polynomial; Newton steps refine it,
        // with p1 the polynomial's value and dp its slope.
        double z = std::cos(M_PI * (i + 0.75) / (n + 0.5));
        double dp = 1.0;
        for (int it = 0; it < 100; ++it) {
            double p1 = 1.0, p2 = 0.0;
            for (int j = 1; j <= n; ++j) {
                const double p3 = p2;
                p2 = p1;
                p1 = ((2.0 * j - 1.0) * z * p2 - (j - 1.0) * p3) / j;
            }
            dp = n * (z * p1 - p2) / (z * z - 1.0);
            const double dz = p1 / dp;
            z -= dz;
            if (std::abs(dz) < 1e-15)
                break;
        }
        // Moves the node from [-1, 1] to [0, 1] and halves its weight to match. One node gives 0.5
        // with weight 1; two give 0.211 and 0.789 with weight 0.5 each.
        x[i] = (1.0 - z) / 2.0;
        w[i] = 1.0 / ((1.0 - z * z) * dp * dp);
    }
}

// The distinct knot values of the parameter box, in the unit square's parameters.
std::vector<double> breaks(const std::vector<double>& knots, int degree, int count) {
    // The parameter box runs from knots[degree] to knots[count]; the knots outside it only shape
    // the end functions and bound no cell.
    const double a = knots[degree], b = knots[count];
    std::vector<double> out{0.0};
    for (int i = degree + 1; i < count; ++i) {
        const double t = (knots[i] - a) / (b - a);
        // Repeated knots collapse into one break, so no cell has a width of zero.
        if (t > out.back() + 1e-12 && t < 1.0 - 1e-12)
            out.push_back(t);
    }
    out.push_back(1.0);
    return out;
}

Point3 sub(const Point3& a, const Point3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Point3 add(const Point3& a, const Point3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Point3 mul(const Point3& a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double dot(const Point3& a, const Point3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Point3 cross(const Point3& a, const Point3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double norm(const Point3& a) {
    return std::sqrt(dot(a, a));
}

}  // namespace

bool SplineSurface::wellFormed() const {
    // basis and localBasis index by degree and count without checks of their own, so solveJoint
    // calls this before using a surface. Comparisons are written as negations where a NaN has to
    // fail them.
    if (degreeU < 1 || degreeV < 1 || degreeU > kMaxDegree || degreeV > kMaxDegree)
        return false;
    if (nu <= degreeU || nv <= degreeV)
        return false;
    if (static_cast<int>(knotsU.size()) != nu + degreeU + 1 ||
        static_cast<int>(knotsV.size()) != nv + degreeV + 1)
        return false;
    if (static_cast<int>(poles.size()) != nu * nv)
        return false;
    if (!weights.empty() && weights.size() != poles.size())
        return false;
    for (size_t i = 1; i < knotsU.size(); ++i)
        if (!(knotsU[i] >= knotsU[i - 1]))
            return false;
    for (size_t i = 1; i < knotsV.size(); ++i)
        if (!(knotsV[i] >= knotsV[i - 1]))
            return false;
    if (!(u1() > u0()) || !(v1() > v0()))
        return false;
    // Positive weights keep the denominator of the rational functions above zero.
    for (double w : weights)
        if (!(w > 0.0) || !std::isfinite(w))
            return false;
    for (const Point3& p : poles)
        if (!finite(p))
            return false;
    return true;
}

SurfacePoint evaluate(const SplineSurface& s, double u, double v) {
    LocalBasis b;
    // Expects a well-formed surface and does not test for it. The derivatives returned are those
    // of the unit square's parameters, not of the knots.
    localBasis(s, u, v, b);
    SurfacePoint out;
    for (int k = 0; k < b.count; ++k) {
        const Point3& p = s.poles[b.index[k]];
        out.point = add(out.point, mul(p, b.r[k]));
        out.du = add(out.du, mul(p, b.ru[k]));
        out.dv = add(out.dv, mul(p, b.rv[k]));
    }
    return out;
}

int spanCount(const std::vector<double>& knots, int degree, int count) {
    // Too few knots or poles leave no parameter box to read, which counts as no spans. For degree
    // 2, count 5 and knots 0 0 0 1 1 2 2 2 the answer is 2, as the double knot counts once.
    if (static_cast<int>(knots.size()) < count + 1 || count <= degree)
        return 0;
    return static_cast<int>(breaks(knots, degree, count).size()) - 1;
}

namespace {

// Disjoint sets over the poles of all patches: linked poles share one root.
struct PoleSets {
    std::vector<int> parent;
    explicit PoleSets(int n) : parent(n) {
        for (int i = 0; i < n; ++i)
            parent[i] = i;
    }
    int root(int i) {
        while (parent[i] != i) {
            // Each step hooks a pole onto its grandparent, which keeps later searches short.
            parent[i] = parent[parent[i]];
            i = parent[i];
        }
        return i;
    }
    void join(int a, int b) {
        a = root(a);
        b = root(b);
        // The lower number becomes the root, so a set's root is its smallest member whatever the
        // order of the links. Joining 5 with 2 and then 2 with 7 leaves all three under 2.
        if (a != b)
            parent[std::max(a, b)] = std::min(a, b);
    }
};

}  // namespace

// Solves for how far each pole moves, not for where it ends up. Stretching and bending are charged
// to the movement alone, so without loads, springs or pins the surfaces keep their shape. The
// steps depend on their order: poles are numbered, stiffness and loads assembled, springs added,
// the pin penalty scaled to that matrix, the sum factored once, and the pins then corrected by
// repeated solves.
JointResult solveJoint(const std::vector<SplineSurface>& surfaces, const std::vector<Problem>& problems,
                       const std::vector<PoleLink>& links, double pinTolerance) {
    JointResult out;
    const int patches = static_cast<int>(surfaces.size());
    if (patches == 0 || problems.size() != surfaces.size()) {
        out.message = "the surfaces to deform and their problems do not match";
        return out;
    }
    for (int p = 0; p < patches; ++p) {
        const SplineSurface& s = surfaces[p];
        const Problem& pr = problems[p];
        if (!s.wellFormed()) {
            out.message = "the surface to deform is not a well-formed spline";
            return out;
        }
        if (!std::isfinite(pr.alpha) || !std::isfinite(pr.beta) || pr.alpha < 0 || pr.beta < 0 ||
            !std::isfinite(pr.pressure) || !std::isfinite(pr.scale)) {
            out.message = "the stiffness or the load is not a finite number";
            return out;
        }
        for (const auto* list : {&pr.pins, &pr.springs})
            for (const Target& t : *list)
                if (!finite(t.target) || !std::isfinite(t.u) || !std::isfinite(t.v) ||
                    !std::isfinite(t.gain)) {
                    out.message = "a target point is not finite";
                    return out;
                }
    }
    // Every pole of every patch by one global number; linked poles share a variable, and a
    // group holding a held pole is held as a whole.
    std::vector<int> offset(patches + 1, 0);
    // Patches of 16 and 20 poles give offsets 0, 16 and 36, so pole 3 of the second patch is
    // number 19.
    for (int p = 0; p < patches; ++p)
        offset[p + 1] = offset[p] + surfaces[p].nu * surfaces[p].nv;
    const int all = offset[patches];
    PoleSets sets(all);
    for (const PoleLink& l : links) {
        // Both ends are tested before joining: an index past its patch would quietly name a pole
        // of the next one.
        if (l.patchA < 0 || l.patchA >= patches || l.patchB < 0 || l.patchB >= patches || l.poleA < 0 ||
            l.poleB < 0 || l.poleA >= offset[l.patchA + 1] - offset[l.patchA] ||
            l.poleB >= offset[l.patchB + 1] - offset[l.patchB]) {
            out.message = "a pole link names a pole that is not there";
            return out;
        }
        // Linked poles share their movement, not their position. Poles that coincide stay
        // together; poles that start apart keep their distance.
        sets.join(offset[l.patchA] + l.poleA, offset[l.patchB] + l.poleB);
    }
    // Runs after all joins, because a later join could change the root that carries the mark. Held
    // numbers outside the patch are passed over, whereas a bad link is an error.
    std::vector<char> heldRoot(all, 0);
    for (int p = 0; p < patches; ++p)
        for (int h : problems[p].heldPoles)
            if (h >= 0 && h < offset[p + 1] - offset[p])
                heldRoot[sets.root(offset[p] + h)] = 1;
    // Here -2 means that the root has no variable yet; in the columns, -1 marks a held pole. The
    // other poles get their variable when their root is first met, so linked poles land in the
    // same column.
    std::vector<int> rootColumn(all, -2);
    std::vector<std::vector<int>> columns(patches);
    int free = 0;
    for (int p = 0; p < patches; ++p) {
        columns[p].resize(offset[p + 1] - offset[p]);
        for (int i = 0; i < offset[p + 1] - offset[p]; ++i) {
            const int r = sets.root(offset[p] + i);
            if (heldRoot[r]) {
                columns[p][i] = -1;
                continue;
            }
            if (rootColumn[r] == -2)
                rootColumn[r] = free++;
            columns[p][i] = rootColumn[r];
        }
    }
    // The result starts as the input poles and is changed only at the very end, so a failure after
    // this point still returns the undeformed poles.
    out.poles.resize(patches);
    for (int p = 0; p < patches; ++p)
        out.poles[p] = surfaces[p].poles;
    out.ok = true;
    // With every pole held there is no system to build, and Eigen is not called with an empty
    // matrix.
    if (free == 0)
        return out;

    std::vector<Eigen::Triplet<double>> triplets;
    // One column each for x, y and z. The stiffness is the same for all three, so they share one
    // matrix and one factorization.
    Eigen::MatrixXd rhs = Eigen::MatrixXd::Zero(free, 3);
    LocalBasis b;
    for (int p = 0; p < patches; ++p) {
        const SplineSurface& s = surfaces[p];
        const Problem& pr = problems[p];
        const std::vector<int>& column = columns[p];
        // Charges movement itself. The other two terms are zero for a plain shift, so a surface
        // with nothing held would otherwise leave the matrix singular.
        const double delta = kDeltaShare * (pr.alpha + pr.beta);
        const std::vector<double> bu = breaks(s.knotsU, s.degreeU, s.nu),
                                  bv = breaks(s.knotsV, s.degreeV, s.nv);
        std::vector<double> gx, gw;
        // One node more than the higher degree integrates the products of basis functions exactly
        // when there are no weights; a bicubic cell takes 4 by 4 nodes. Rational functions are
        // only approximated.
        gauss(std::max(s.degreeU, s.degreeV) + 1, gx, gw);
        triplets.reserve(triplets.size() + static_cast<size_t>(bu.size() * bv.size()) * (s.degreeU + 1) *
                                               (s.degreeV + 1) * (s.degreeU + 1) * (s.degreeV + 1));
        const int local = (s.degreeU + 1) * (s.degreeV + 1);
        std::vector<double> element(static_cast<size_t>(local) * local);
        for (size_t a = 0; a + 1 < bu.size(); ++a) {
            for (size_t c = 0; c + 1 < bv.size(); ++c) {
                std::fill(element.begin(), element.end(), 0.0);
                // The nodes lie strictly inside the cell, so all of them fall in the same knot
                // spans and give the same indices. The last set copied therefore serves for the
                // whole cell when its matrix is spread out below.
                std::array<int, (kMaxDegree + 1) * (kMaxDegree + 1)> index{};
                const double du = bu[a + 1] - bu[a], dv = bv[c + 1] - bv[c];
                for (size_t qi = 0; qi < gx.size(); ++qi) {
                    for (size_t qj = 0; qj < gx.size(); ++qj) {
                        const double u = bu[a] + du * gx[qi], v = bv[c] + dv * gx[qj];
                        const double w = gw[qi] * gw[qj] * du * dv;
                        localBasis(s, u, v, b);
                        index = b.index;
                        // Integrated over the unit square, not over the surface's area: alpha
                        // weighs the first derivatives of the movement and beta the second. The
                        // mixed derivative counts twice because it stands for both uv and vu.
                        for (int k = 0; k < b.count; ++k)
                            for (int l = 0; l < b.count; ++l)
                                element[k * local + l] +=
                                    w * (pr.alpha * (b.ru[k] * b.ru[l] + b.rv[k] * b.rv[l]) +
                                         pr.beta * (b.ruu[k] * b.ruu[l] + 2.0 * b.ruv[k] * b.ruv[l] +
                                                    b.rvv[k] * b.rvv[l]) +
                                         delta * b.r[k] * b.r[l]);
                        if (pr.pressure != 0.0) {
                            // The normal comes from the undeformed poles, so the load keeps its
                            // direction while the surface moves. Dividing by its length makes it a
                            // load per unit of parameter area.
                            Point3 su, sv;
                            for (int k = 0; k < b.count; ++k) {
                                su = add(su, mul(s.poles[b.index[k]], b.ru[k]));
                                sv = add(sv, mul(s.poles[b.index[k]], b.rv[k]));
                            }
                            Point3 normal = cross(su, sv);
                            const double len = norm(normal);
                            // Where the surface is pinched to a point there is no normal, and that
                            // node adds no load.
                            if (len > 0) {
                                normal = mul(normal,
                                             (pr.flipNormal ? -1.0 : 1.0) * pr.pressure * pr.scale * w / len);
                                for (int k = 0; k < b.count; ++k) {
                                    const int col = column[b.index[k]];
                                    if (col < 0)
                                        continue;
                                    rhs(col, 0) += normal.x * b.r[k];
                                    rhs(col, 1) += normal.y * b.r[k];
                                    rhs(col, 2) += normal.z * b.r[k];
                                }
                            }
                        }
                    }
                }
                for (int k = 0; k < local; ++k) {
                    // Rows and columns of held poles are left out, as their movement is zero.
                    // Entries that meet in one place, from neighbouring cells or linked poles, are
                    // summed by setFromTriplets.
                    const int ck = column[index[k]];
                    if (ck < 0)
                        continue;
                    for (int l = 0; l < local; ++l) {
                        const int cl = column[index[l]];
                        if (cl >= 0 && element[k * local + l] != 0.0)
                            triplets.emplace_back(ck, cl, element[k * local + l]);
                    }
                }
            }
        }
    }
    // Springs: gain * |S + d - target|^2 at their points.
    auto pointTerm = [&](int p, const Target& t, double weight, Eigen::MatrixXd* into, bool matrix) {
        const SplineSurface& s = surfaces[p];
        const std::vector<int>& column = columns[p];
        localBasis(s, std::clamp(t.u, 0.0, 1.0), std::clamp(t.v, 0.0, 1.0), b);
        Point3 at;
        for (int k = 0; k < b.count; ++k)
            at = add(at, mul(s.poles[b.index[k]], b.r[k]));
        // Measured from the undeformed surface, since the unknowns are movements from there.
        const Point3 gap = sub(t.target, at);
        for (int k = 0; k < b.count; ++k) {
            const int ck = column[b.index[k]];
            if (ck < 0)
                continue;
            if (matrix)
                for (int l = 0; l < b.count; ++l) {
                    const int cl = column[b.index[l]];
                    if (cl >= 0)
                        triplets.emplace_back(ck, cl, weight * b.r[k] * b.r[l]);
                }
            (*into)(ck, 0) += weight * b.r[k] * gap.x;
            (*into)(ck, 1) += weight * b.r[k] * gap.y;
            (*into)(ck, 2) += weight * b.r[k] * gap.z;
        }
    };
    for (int p = 0; p < patches; ++p)
        for (const Target& t : problems[p].springs)
            pointTerm(p, t, t.gain, &rhs, true);
    // Pins: a penalty far above the stiffness, corrected by multipliers.
    Eigen::SparseMatrix<double> K(free, free);
    // Has to come before the pins are added: the penalty below is taken from the largest diagonal
    // entry of stiffness and springs alone. An entry of 50 gives 5e7; anything below 1 gives 1e6.
    K.setFromTriplets(triplets.begin(), triplets.end());
    double biggest = 0.0;
    for (int i = 0; i < free; ++i)
        biggest = std::max(biggest, std::abs(K.coeff(i, i)));
    const double rho = std::max(biggest, 1.0) * 1e6;
    bool pinned = false;
    for (const Problem& pr : problems)
        pinned = pinned || !pr.pins.empty();
    if (pinned) {
        // The old triplets are already in K; left here they would be added a second time along
        // with the pins.
        triplets.clear();
        Eigen::MatrixXd dummy = Eigen::MatrixXd::Zero(free, 3);
        for (int p = 0; p < patches; ++p)
            for (const Target& t : problems[p].pins)
                pointTerm(p, t, rho, &dummy, true);
        Eigen::SparseMatrix<double> P(free, free);
        P.setFromTriplets(triplets.begin(), triplets.end());
        K += P;
    }
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> ldlt;
    // Factored once for all rounds, as the corrections change only the right-hand side.
    ldlt.compute(K);
    // With alpha and beta both zero the matrix holds nothing but springs and pins, and poles out
    // of their reach leave it singular.
    if (ldlt.info() != Eigen::Success) {
        out.ok = false;
        out.message = "the deformation does not converge: its system cannot be solved";
        return out;
    }
    // The multipliers' part of the right-hand side.
    Eigen::MatrixXd lambda = Eigen::MatrixXd::Zero(free, 3);
    Eigen::MatrixXd D;
    // Evaluates a pin's point on the moved surface with the current D, so a solve must have run
    // first. It leaves the basis at that point in b, which the correction step reads.
    auto displaced = [&](int p, const Target& t) {
        const SplineSurface& s = surfaces[p];
        const std::vector<int>& column = columns[p];
        localBasis(s, std::clamp(t.u, 0.0, 1.0), std::clamp(t.v, 0.0, 1.0), b);
        Point3 at;
        for (int k = 0; k < b.count; ++k) {
            Point3 q = s.poles[b.index[k]];
            const int ck = column[b.index[k]];
            if (ck >= 0)
                q = add(q, Point3{D(ck, 0), D(ck, 1), D(ck, 2)});
            at = add(at, mul(q, b.r[k]));
        }
        return at;
    };
    Eigen::MatrixXd pinRhs = Eigen::MatrixXd::Zero(free, 3);
    for (int p = 0; p < patches; ++p)
        for (const Target& t : problems[p].pins)
            pointTerm(p, t, rho, &pinRhs, false);
    // The first round is the plain penalty solution, in which the pins stop slightly short of
    // their targets. Each correction adds the remaining gap as extra force, so the targets are met
    // without a larger penalty, which would harm the accuracy of the solve.
    for (int round = 0;; ++round) {
        D = ldlt.solve(rhs + pinRhs + lambda);
        if (ldlt.info() != Eigen::Success || !D.allFinite()) {
            out.ok = false;
            out.message = "the deformation does not converge: its solution is not finite";
            return out;
        }
        out.rounds = round + 1;
        double worst = 0.0;
        for (int p = 0; p < patches; ++p)
            for (const Target& t : problems[p].pins)
                worst = std::max(worst, norm(sub(displaced(p, t), t.target)));
        out.pinError = worst;
        // Without pins the error is zero and one solve is enough. Leaving before the correction
        // keeps lambda as it was when D was solved, which the residual test below needs.
        if (worst <= pinTolerance)
            break;
        // A pin in an area where all the poles are held cannot move, so unless it already lies on
        // its target it ends here. pinError then tells how far off the worst pin is.
        if (round + 1 >= kMaxRounds) {
            out.ok = false;
            out.message = "the deformation does not converge: a target point is not reached";
            return out;
        }
        // lambda += rho * A^T (target - A (S + D)) for every pin.
        for (int p = 0; p < patches; ++p)
            for (const Target& t : problems[p].pins) {
                // The call also fills b with this pin's basis, which the loop below reads; another
                // evaluation in between would spread the force over the wrong poles.
                const Point3 gap = sub(t.target, displaced(p, t));
                for (int k = 0; k < b.count; ++k) {
                    const int ck = columns[p][b.index[k]];
                    if (ck < 0)
                        continue;
                    lambda(ck, 0) += rho * b.r[k] * gap.x;
                    lambda(ck, 1) += rho * b.r[k] * gap.y;
                    lambda(ck, 2) += rho * b.r[k] * gap.z;
                }
            }
    }
    // A solution far larger than the loads can explain is a system that did not settle.
    const Eigen::MatrixXd residual = K * D - (rhs + pinRhs + lambda);
    const double scale = std::max((rhs + pinRhs + lambda).norm(), 1e-300);
    if (residual.norm() > 1e-6 * scale) {
        out.ok = false;
        out.message = "the deformation does not converge: its system is singular";
        return out;
    }
    // Linked poles read the same row of D and move alike; held poles keep their input position.
    // Weights and knots are not changed, so the result belongs with those of the input.
    for (int p = 0; p < patches; ++p)
        for (size_t i = 0; i < columns[p].size(); ++i)
            if (const int c = columns[p][i]; c >= 0)
                out.poles[p][i] = add(surfaces[p].poles[i], Point3{D(c, 0), D(c, 1), D(c, 2)});
    return out;
}

Result solve(const SplineSurface& s, const Problem& pr, double pinTolerance) {
    // One patch without links is the joint problem in its smallest form.
    JointResult joint = solveJoint({s}, {pr}, {}, pinTolerance);
    Result out;
    out.ok = joint.ok;
    out.message = std::move(joint.message);
    // Input refused early leaves no patch in the joint result, so there may be nothing to move.
    if (!joint.poles.empty())
        out.poles = std::move(joint.poles[0]);
    out.pinError = joint.pinError;
    out.rounds = joint.rounds;
    return out;
}

std::vector<Point3> fairBridgeG2(const Point3& p0, const Point3& t0, const Point3& k0, const Point3& p1,
                                 const Point3& t1, const Point3& k1) {
    const double l0 = norm(t0), l1 = norm(t1);
    const double chord = norm(sub(p1, p0));
    // Coinciding ends or a vanishing tangent leave no curve to shape; callers get an empty list
    // and have to test for it.
    if (l0 < 1e-300 || l1 < 1e-300 || !(chord > 0.0))
        return {};
    // Only the directions of the tangents count, and both point the way the curve runs, the end
    // one onwards out of it. Their lengths are replaced by the speeds searched for below.
    const Point3 e0 = mul(t0, 1.0 / l0), e1 = mul(t1, 1.0 / l1);
    // The curvature vectors square to their tangents.
    const Point3 c0 = sub(k0, mul(e0, dot(k0, e0))), c1 = sub(k1, mul(e1, dot(k1, e1)));
    // A quintic: C'(0) = 5 (P1 - P0), C''(0) = 20 (P2 - 2 P1 + P0); with |C'(0)| = m the
    // curvature vector is C''(0) / m^2 when C''(0) is square to the tangent.
    auto poles = [&](double m0, double m1) {
        // With m0 = 5 the second pole lies 1 along the tangent, and the third 2 along it plus 1.25
        // times the curvature vector. The far end mirrors this, so both ends keep position,
        // tangent direction and curvature for any speeds.
        std::vector<Point3> p(6);
        p[0] = p0;
        p[1] = add(p0, mul(e0, m0 / 5.0));
        p[2] = add(sub(mul(p[1], 2.0), p0), mul(c0, m0 * m0 / 20.0));
        p[5] = p1;
        p[4] = sub(p1, mul(e1, m1 / 5.0));
        p[3] = add(sub(mul(p[4], 2.0), p1), mul(c1, m1 * m1 / 20.0));
        return p;
    };
    // Bending energy: the integral of |C''|^2, by Simpson's rule on the Bezier form.
    auto energy = [&](const std::vector<Point3>& p) {
        // The second derivative of a quintic is a cubic whose four poles are 20 times the second
        // differences of the curve's poles.
        std::array<Point3, 4> d2;
        for (int i = 0; i < 4; ++i)
            d2[i] = mul(add(sub(p[i + 2], mul(p[i + 1], 2.0)), p[i]), 20.0);
        double e = 0.0;
        constexpr int kSteps = 32;
        for (int k = 0; k <= kSteps; ++k) {
            const double t = static_cast<double>(k) / kSteps, s = 1.0 - t;
            const double bern[4] = {s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t};
            Point3 c;
            for (int i = 0; i < 4; ++i)
                c = add(c, mul(d2[i], bern[i]));
            // Simpson's weights without the common step factor, since the sums are only compared
            // with each other.
            const double wgt = (k == 0 || k == kSteps) ? 1.0 : (k % 2 ? 4.0 : 2.0);
            e += wgt * dot(c, c);
        }
        return e;
    };
    // Equal speeds of one chord length stay in place should no candidate yield a finite energy.
    double best = std::numeric_limits<double>::infinity(), m0 = chord, m1 = chord;
    // Tries 55 speeds for each end, from 0.3 to 3 chord lengths, so the outcome does not depend on
    // the size of the model. The bound lies slightly above 3 so that rounding in the sum does not
    // drop the last step.
    for (double a = 0.3; a <= 3.0001; a += 0.05)
        for (double c = 0.3; c <= 3.0001; c += 0.05) {
            const double e = energy(poles(a * chord, c * chord));
            if (e < best) {
                best = e;
                m0 = a * chord;
                m1 = c * chord;
            }
        }
    return poles(m0, m1);
}

}  // namespace tvk::dm
