// Matrix3D: construction, element operations, products, inverses, the
// linear-system solver and point transforms. The saved form is in
// matrix3d_io.cpp and the rotation builders in xform_build.cpp.
#include "modeling/math/matrix3d.h"

#include <cmath>
#include <utility>

#include "modeling/math/num.h"

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kMinW = 1e-7;
// An absolute limit, not one relative to the size of the coefficients: the single equation 1e-11 x
// - 1e-11 = 0 is refused although x = 1 solves it. Callers with very small units have to scale
// their rows first.
constexpr double kMinPivot = 1e-10;
constexpr int kMaxEquations = 8;

// Compares whole values, not bits: the codes are powers of two, but a combined value such as 6
// matches none of them.
bool KeepsLeftRecords(int16_t leftKind) {
    return leftKind == MATRIX3D_GENERAL || leftKind == MATRIX3D_ROTATION || leftKind == MATRIX3D_SCALE ||
           leftKind == MATRIX3D_MIRROR;
}

// The determinant of the 3x3 minor of m that leaves out row r and column c.
double Minor(const double m[4][4], int r, int c) {
    // The kept elements are packed into s in order. With r = 1 and c = 2, m[2][3] lands in
    // s[1][2], because row 2 is the second row kept and column 3 the third column kept.
    double s[3][3];
    for (int i = 0, si = 0; i < 4; ++i) {
        if (i == r)
            continue;
        for (int j = 0, sj = 0; j < 4; ++j) {
            if (j == c)
                continue;
            s[si][sj++] = m[i][j];
        }
        // Reached only for rows that are kept, since the continue above skips it; si therefore
        // never passes 2.
        ++si;
    }
    return s[0][0] * (s[1][1] * s[2][2] - s[1][2] * s[2][1]) -
           s[0][1] * (s[1][0] * s[2][2] - s[1][2] * s[2][0]) +
           s[0][2] * (s[1][0] * s[2][1] - s[1][1] * s[2][0]);
}

}  // namespace

Matrix3D::Matrix3D() {
    Reset();
}

Matrix3D::Matrix3D(const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    Reset();
    kind_ = MATRIX3D_GENERAL;
    const Pt3D* cols[3] = {&a, &b, &c};
    // Each vector fills a column, so a row vector p times this matrix gives (p.a, p.b, p.c), its
    // components along the three vectors.
    for (int j = 0; j < 3; ++j) {
        m[0][j] = cols[j]->x;
        m[1][j] = cols[j]->y;
        m[2][j] = cols[j]->z;
    }
}

Matrix3D::Matrix3D(const double row0[4], const double row1[4], const double row2[4], const double row3[4]) {
    Reset();
    kind_ = MATRIX3D_GENERAL;
    const double* rows[4] = {row0, row1, row2, row3};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = rows[r][c];
}

Matrix3D::Matrix3D(int axisCode, double degrees) {
    Reset();
    // Set before the axis code is looked at, so an unknown code yields identity elements with kind
    // 2. The angle record stays 0; the degrees are not stored. Example: axis 3 with 90 degrees has
    // c = 0 and s = 1 up to rounding, and carries (1, 0, 0) to (0, -1, 0).
    kind_ = MATRIX3D_ROTATION;
    const double theta = degrees * kDegToRad;
    const double c = NUM_SafeCos(theta);
    const double s = NUM_SafeSin(theta);
    switch (axisCode) {
        case 1:
            m[1][1] = c;
            m[1][2] = -s;
            m[2][1] = s;
            m[2][2] = c;
            break;
        case 2:
            m[0][0] = c;
            m[0][2] = s;
            m[2][0] = -s;
            m[2][2] = c;
            break;
        case 3:
            m[0][0] = c;
            m[0][1] = -s;
            m[1][0] = s;
            m[1][1] = c;
            break;
        default:
            break;
    }
}

void Matrix3D::Reset() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = (r == c) ? 1.0 : 0.0;
    kind_ = MATRIX3D_IDENTITY;
    scalar_ = 1.0;
    angle_ = 0.0;
    xAxis_.Zero();
    yAxis_.Zero();
    origin_.Zero();
}

// Leaves the sixteen elements alone, so a product can fill them first and take its description
// afterwards.
void Matrix3D::CopyRecords(const Matrix3D& from) {
    kind_ = from.kind_;
    scalar_ = from.scalar_;
    angle_ = from.angle_;
    xAxis_ = from.xAxis_;
    yAxis_ = from.yAxis_;
    origin_ = from.origin_;
}

Matrix3D Matrix3D::SetIdentity() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = (r == c) ? 1.0 : 0.0;
    kind_ = MATRIX3D_IDENTITY;
    return *this;
}

// Equals a product with a translation matrix on the right as long as column 3 is (0, 0, 0, 1);
// with another column 3 the two differ, because rows 0 to 2 would change as well. Kind and records
// stay, so a fresh matrix is still kind 32 afterwards.
Matrix3D Matrix3D::Translate(double x, double y, double z) {
    m[3][0] += x;
    m[3][1] += y;
    m[3][2] += z;
    return *this;
}

Matrix3D Matrix3D::Scale(double sx, double sy, double sz) {
    // Row 3 is included, so an earlier translation is scaled too: a move of 10 in x followed by sx
    // = 2 becomes a move of 20. Column 3 is left out, which keeps w unchanged.
    for (int r = 0; r < 4; ++r) {
        m[r][0] *= sx;
        m[r][1] *= sy;
        m[r][2] *= sz;
    }
    scalar_ = sx;
    return *this;
}

Matrix3D Matrix3D::ScaleUniform(double s) {
    return Scale(s, s, s);
}

Matrix3D Matrix3D::Transpose() {
    // Columns start at r + 1 so that each pair is swapped once; starting at 0 would swap it twice
    // and restore the matrix. A translation ends up in column 3, where Matrix3D_TransformPoint
    // does not read it.
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c)
            std::swap(m[r][c], m[c][r]);
    return *this;
}

// Row 1 becomes (a, b) in y and z, so (0, 1, 0) goes to (0, a, b), a turn from Y towards Z. The
// result is a pure rotation only if the other twelve elements are those of the identity.
Matrix3D Matrix3D::SetRotationX(double a, double b) {
    m[1][1] = a;
    m[1][2] = b;
    m[2][1] = -b;
    m[2][2] = a;
    return *this;
}

Matrix3D Matrix3D::SetRotationY(double a, double b) {
    m[0][0] = a;
    m[0][2] = b;
    m[2][0] = -b;
    m[2][2] = a;
    return *this;
}

Matrix3D Matrix3D::SetRotationZ(double a, double b) {
    m[0][0] = a;
    m[0][1] = b;
    m[1][0] = -b;
    m[1][1] = a;
    return *this;
}

// The transpose of what SetRotationX writes, which for a rotation is its inverse; only the two b
// elements change sign.
Matrix3D Matrix3D::SetInverseRotationX(double a, double b) {
    m[1][1] = a;
    m[1][2] = -b;
    m[2][1] = b;
    m[2][2] = a;
    return *this;
}

Matrix3D Matrix3D::SetInverseRotationY(double a, double b) {
    m[0][0] = a;
    m[0][2] = -b;
    m[2][0] = b;
    m[2][2] = a;
    return *this;
}

// Element [3][3] is added like the rest, so two affine matrices give w = 2.
// Matrix3D_TransformPoint then returns the sum of the two images of a point, while
// Matrix3D_TransformPointH halves it to their average.
Matrix3D Matrix3D::operator+(const Matrix3D& b) const {
    Matrix3D r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[i][j] + b.m[i][j];
    return r;
}

Matrix3D Matrix3D::operator-(const Matrix3D& b) const {
    Matrix3D r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[i][j] - b.m[i][j];
    return r;
}

// Unlike operator+, which starts from a fresh matrix, this keeps the kind and records of the left
// operand.
Matrix3D& Matrix3D::operator+=(const Matrix3D& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] += b.m[i][j];
    return *this;
}

Matrix3D& Matrix3D::operator-=(const Matrix3D& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] -= b.m[i][j];
    return *this;
}

double Matrix3D::Determinant() const {
    double det = 0.0;
    for (int c = 0; c < 4; ++c) {
        const double cof = ((c % 2) == 0 ? 1.0 : -1.0) * Minor(m, 0, c);
        det += m[0][c] * cof;
    }
    return det;
}

bool Matrix3D::InvertInto(Matrix3D* out) const {
    const double det = Determinant();
    // Only an exact zero is refused. A small determinant does not mean a singular matrix: a
    // uniform scale of 1e-4 has one of about 1e-12 and inverts well.
    if (det == 0.0)
        return false;
    // All cofactors are read before any element is written, so out may point to this same matrix.
    double inv[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // The inverse is the transposed cofactor matrix over the determinant.
            const double cof = (((r + c) % 2) == 0 ? 1.0 : -1.0) * Minor(m, r, c);
            inv[c][r] = cof / det;
        }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out->m[r][c] = inv[r][c];
    return true;
}

Matrix3D Matrix3D::Invert(int* ok) {
    // Work on copies so that a singular matrix leaves this one exactly as it
    // was: callers that ignore the flag must not go on with half-reduced elements.
    double a[4][4];
    double c[4][4];
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) {
            a[r][k] = m[r][k];
            c[r][k] = (r == k) ? 1.0 : 0.0;
        }
    bool singular = false;
    // Forward elimination. Row operations are applied to a and c alike, so up to rounding c times
    // the original matrix equals a throughout; c turns into the inverse as a is reduced to the
    // identity.
    for (int p = 0; p < 4; ++p) {
        // Taking the largest remaining element of the column keeps each factor f at magnitude 1 or
        // less, which limits the growth of rounding errors.
        int pivot = p;
        for (int r = p + 1; r < 4; ++r)
            if (std::fabs(a[r][p]) > std::fabs(a[pivot][p]))
                pivot = r;
        if (pivot != p) {
            std::swap(a[p], a[pivot]);
            std::swap(c[p], c[pivot]);
        }
        // A zero (or NaN) pivot: no multiples of its row can be subtracted.
        if (a[p][p] == 0.0 || std::isnan(a[p][p]))
            continue;
        for (int s = p + 1; s < 4; ++s) {
            const double f = a[s][p] / a[p][p];
            for (int k = 0; k < 4; ++k) {
                a[s][k] -= f * a[p][k];
                c[s][k] -= f * c[p][k];
            }
        }
    }
    // A column skipped above is detected here: row p is not changed by later forward steps, so its
    // bad pivot is still on the diagonal. The order from 3 down matters, because row p of c must
    // be finished before it is subtracted from the rows above.
    for (int p = 3; p >= 0 && !singular; --p) {
        if (a[p][p] == 0.0 || std::isnan(a[p][p])) {
            singular = true;
            break;
        }
        // Only c is updated. Clearing column p would change nothing else in a, so the elements
        // still to be read and the diagonal needed for the final division remain valid.
        for (int s = 0; s < p; ++s) {
            const double f = a[s][p] / a[p][p];
            for (int k = 0; k < 4; ++k)
                c[s][k] -= f * c[p][k];
        }
    }
    if (singular) {
        if (ok != nullptr)
            *ok = 0;
        return *this;
    }
    // The first write to this matrix, made once all four pivots have passed. The pivots were not
    // scaled to 1 earlier, so each row is divided here.
    for (int p = 0; p < 4; ++p)
        for (int k = 0; k < 4; ++k)
            m[p][k] = c[p][k] / a[p][p];
    origin_.Negate();
    scalar_ = 1.0;
    angle_ = 0.0;
    xAxis_.Zero();
    yAxis_.Zero();
    if (ok != nullptr)
        *ok = 1;
    return *this;
}

Matrix3D Matrix3D_Multiply(const Matrix3D& a, const Matrix3D& b) {
    // The product is built in a separate matrix, so a and b may be the same object.
    Matrix3D p;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[r][k] * b.m[k][c];
            p.m[r][c] = sum;
        }
    const bool bPlain = b.kind_ == MATRIX3D_IDENTITY || b.kind_ == MATRIX3D_TRANSLATION;
    // A rotation (2) times a translation (1) keeps the rotation's records; a translation times a
    // rotation takes them from b, so both orders end as kind 2.
    p.CopyRecords(bPlain && KeepsLeftRecords(a.kind_) ? a : b);
    return p;
}

int Matrix3D_Inverse(const Matrix3D& src, Matrix3D* dst) {
    // Working on a copy lets src and dst be the same matrix.
    Matrix3D copy(src);
    int ok = 0;
    copy.Invert(&ok);
    if (ok != 0)
        *dst = copy;
    return ok;
}

int NUM_SolveLinear(int n, double** rows, double* x) {
    if (n > kMaxEquations || n <= 0 || rows == nullptr || x == nullptr)
        return 0;
    // Runs before anything is modified, so a refusal here leaves the rows as they came, while a
    // later pivot failure leaves them partly reduced. The constant term in column n is not
    // examined.
    for (int i = 0; i < n; ++i) {
        double biggest = 0.0;
        for (int j = 0; j < n; ++j)
            biggest = std::fmax(biggest, std::fabs(rows[i][j]));
        if (biggest < kMinPivot)
            return 0;
    }
    for (int s = 0; s < n; ++s) {
        int q = s;
        for (int r = s + 1; r < n; ++r)
            if (std::fabs(rows[r][s]) > std::fabs(rows[q][s]))
                q = r;
        // Swaps the caller's row pointers, not the numbers, so the order of rows may differ on
        // return. Columns are not exchanged, hence x[s] still belongs to column s.
        std::swap(rows[s], rows[q]);
        // Kept in a local because the division below overwrites rows[s][s] first; f is held for
        // the same reason.
        const double pivot = rows[s][s];
        // Written as a negated comparison so that a NaN pivot is refused too.
        if (!(std::fabs(pivot) >= kMinPivot))
            return 0;
        for (int k = s; k <= n; ++k)
            rows[s][k] /= pivot;
        for (int r = s + 1; r < n; ++r) {
            const double f = rows[r][s];
            for (int k = s; k <= n; ++k)
                rows[r][k] -= f * rows[s][k];
        }
    }
    // Back substitution from the last unknown, each row using the x values already found. The
    // constant is on the left side of the equation, hence the minus sign: 2x - 6 = 0 reduces to
    // the row (1, -3), sum is -3 and x is 3.
    for (int s = n - 1; s >= 0; --s) {
        double sum = rows[s][n];
        for (int q = s + 1; q < n; ++q)
            sum += rows[s][q] * x[q];
        x[s] = -sum;
    }
    return 1;
}

Pt3D& Matrix3D_TransformPoint(Pt3D* out, const Pt3D& p, const Matrix3D& M) {
    // Copied before out is written, which the in-place array forms depend on, as they pass the
    // same point as input and output.
    const double x = p.x, y = p.y, z = p.z;
    const auto& m = M.m;
    return out->Set(x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0],
                    x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1],
                    x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2]);
}

Pt3D& Matrix3D_TransformPoint2(Pt3D* out, const Matrix3D& M, const Pt3D& p) {
    return Matrix3D_TransformPoint(out, p, M);
}

DPt3D& DPt3D_TransformPoint(DPt3D* out, const Matrix3D& M, const DPt3D& p) {
    // The arithmetic is done on the wide copy and goes back to the narrower type once, at the end.
    Pt3D wide(&p);
    Matrix3D_TransformPoint(&wide, wide, M);
    return out->FromPt3D(wide);
}

DPt3D& DPt3D_TransformPoint2(DPt3D* out, const DPt3D& p, const Matrix3D& M) {
    return DPt3D_TransformPoint(out, M, p);
}

Pt3D& Matrix3D_TransformPointH(Pt3D* out, const Pt3D& p, const Matrix3D& M) {
    const auto& m = M.m;
    // An affine matrix has column 3 = (0, 0, 0, 1), so w is exactly 1 and the result equals that
    // of Matrix3D_TransformPoint. With w = 2, an undivided (4, 6, 8) becomes (2, 3, 4).
    const double w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
    Pt3D r;
    Matrix3D_TransformPoint(&r, p, M);
    if (w != 1.0 && std::fabs(w) >= kMinW)
        r *= 1.0 / w;
    return out->Copy(r);
}

int Pt3D_TransformArray(int count, Pt3D* points, const Matrix3D& M) {
    if (points == nullptr)
        return 0;
    for (int i = 0; i < count; ++i)
        Matrix3D_TransformPoint(&points[i], points[i], M);
    return count;
}

void Pt3D_TransformArrayH(int count, Pt3D* points, const Matrix3D& M) {
    if (points == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        Matrix3D_TransformPointH(&points[i], points[i], M);
}

void DPt3D_TransformArray(int count, DPt3D* points, const Matrix3D& M) {
    if (points == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        DPt3D_TransformPoint(&points[i], M, points[i]);
}

// Row 3 is left out because a translation does not change a direction. M itself is applied, not
// its inverse transpose, so surface normals do not stay perpendicular under unequal scales: with
// scale (2, 1, 1) the normal (1, 1, 0) and the tangent (1, -1, 0) become parallel to (2, 1, 0) and
// (2, -1, 0).
void Pt3D_TransformDirections(int count, Pt3D* vectors, const Matrix3D& M) {
    if (vectors == nullptr)
        return;
    const auto& m = M.m;
    for (int i = 0; i < count; ++i) {
        const Pt3D v = vectors[i];
        vectors[i].Set(v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],
                       v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
                       v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]);
        vectors[i].Normalize();
    }
}

void DPt3D_TransformDirections(int count, DPt3D* vectors, const Matrix3D& M) {
    if (vectors == nullptr)
        return;
    const auto& m = M.m;
    for (int i = 0; i < count; ++i) {
        const double x = vectors[i].x, y = vectors[i].y, z = vectors[i].z;
        // Rounded to float before Normalize, so the length is taken from the rounded components.
        vectors[i].Set(static_cast<float>(x * m[0][0] + y * m[1][0] + z * m[2][0]),
                       static_cast<float>(x * m[0][1] + y * m[1][1] + z * m[2][1]),
                       static_cast<float>(x * m[0][2] + y * m[1][2] + z * m[2][2]));
        vectors[i].Normalize();
    }
}
