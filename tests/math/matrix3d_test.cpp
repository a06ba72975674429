// Matrix3D algebra: the product's kind rule, inversion (a singular matrix
// leaves every input and output exactly as it was), point transforms and the
// small linear solver.
#include "modeling/math/matrix3d.h"
#include "tests/math/expect_point.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using torvex::test::ExpectPt;

// Every field equal, records included (bit-exact for the elements).
bool SameBytes(const Matrix3D& a, const Matrix3D& b) {
    // Comparing bytes is stricter than ==, since it tells 0.0 from -0.0. A failed call that
    // rewrote a value with the opposite zero would be noticed.
    auto same = [](const Pt3D& u, const Pt3D& v) { return std::memcmp(&u, &v, sizeof(Pt3D)) == 0; };
    return std::memcmp(a.m, b.m, sizeof a.m) == 0 && a.GetType() == b.GetType() &&
           a.GetScalar() == b.GetScalar() && a.GetAngle() == b.GetAngle() &&
           same(a.GetXAxis(), b.GetXAxis()) && same(a.GetYAxis(), b.GetYAxis()) &&
           same(a.GetOriginPoint(), b.GetOriginPoint());
}

// Builds a matrix that carries a chosen kind, angle and X axis, so that a test can tell which
// operand a result took its records from.
Matrix3D Described(int16_t kind, double angle, const Pt3D& axis) {
    Matrix3D m;
    m.SetType(kind);
    m.SetAngle(angle);
    m.SetXAxis(axis);
    return m;
}

TEST(Matrix3DBasics, DefaultPrincipalTranslateScale) {
    const Matrix3D id;
    EXPECT_EQ(id.GetType(), MATRIX3D_IDENTITY);
    EXPECT_EQ(id.GetScalar(), 1.0);
    EXPECT_EQ(id.GetAngle(), 0.0);
    ExpectPt(id.GetOriginPoint(), Pt3D(0, 0, 0), "origin");
    Pt3D p;
    ExpectPt(Matrix3D_TransformPoint(&p, Pt3D(1, 2, 3), id), Pt3D(1, 2, 3), "identity", 0.0);

    // Points are row vectors multiplied from the left, which is why code 3 with 90 degrees sends
    // (1, 0, 0) to (0, -1, 0).
    const Matrix3D rz(3, 90.0);
    EXPECT_EQ(rz.GetType(), MATRIX3D_ROTATION);
    ExpectPt(Matrix3D_TransformPoint(&p, Pt3D(1, 0, 0), rz), Pt3D(0, -1, 0), "code 3 turns by -90");
    // A code without an axis still gets the rotation kind, but its elements move nothing.
    const Matrix3D r7(7, 30.0);
    EXPECT_EQ(r7.GetType(), MATRIX3D_ROTATION);
    ExpectPt(Matrix3D_TransformPoint(&p, Pt3D(1, 2, 3), r7), Pt3D(1, 2, 3), "unknown code", 0.0);

    Matrix3D t;
    t.Translate(1, 0, 0);
    t.Translate(1, 0, 0);
    // Translate adds to the translation held in row 3: 1 + 1 = 2.
    EXPECT_EQ(t.m[3][0], 2.0);
    EXPECT_EQ(t.GetType(), MATRIX3D_IDENTITY) << "Translate keeps the kind";
    // Scaling comes after the translation and multiplies it too: x = (1 + 2) * 2 = 6. The scalar
    // record takes the first of the three factors.
    t.Scale(2, 3, 4);
    EXPECT_EQ(t.GetScalar(), 2.0);
    ExpectPt(Matrix3D_TransformPoint(&p, Pt3D(1, 1, 1), t), Pt3D(6, 3, 4), "translate then scale");

    // The three vectors become the columns, so each new coordinate is a dot product with one of
    // them: (0, 1, 0) against the first vector gives x = 1.
    Matrix3D cols(Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1));
    EXPECT_EQ(cols.GetType(), MATRIX3D_GENERAL);
    ExpectPt(Matrix3D_TransformPoint(&p, Pt3D(0, 1, 0), cols), Pt3D(1, 0, 0), "into the frame");
}

struct ProductCase {
    int16_t left;
    int16_t right;
    int16_t kind;  // expected kind of left x right
    // True when the angle and axis records come from the left operand, false when they come from
    // the right.
    bool leftRecords;
};

TEST(Matrix3DMultiply, KindRuleTable) {
    // The left kind survives when it is rotation, general, scale or mirror and the right one is
    // identity or translation. In the other rows the right operand supplies both kind and records,
    // so rotation x scale is a scale, and combined x identity drops to identity.
    const ProductCase cases[] = {
        {MATRIX3D_ROTATION, MATRIX3D_IDENTITY, MATRIX3D_ROTATION, true},
        {MATRIX3D_ROTATION, MATRIX3D_TRANSLATION, MATRIX3D_ROTATION, true},
        {MATRIX3D_GENERAL, MATRIX3D_IDENTITY, MATRIX3D_GENERAL, true},
        {MATRIX3D_SCALE, MATRIX3D_TRANSLATION, MATRIX3D_SCALE, true},
        {MATRIX3D_MIRROR, MATRIX3D_IDENTITY, MATRIX3D_MIRROR, true},
        {MATRIX3D_IDENTITY, MATRIX3D_ROTATION, MATRIX3D_ROTATION, false},
        {MATRIX3D_COMBINED, MATRIX3D_IDENTITY, MATRIX3D_IDENTITY, false},
        {MATRIX3D_TRANSLATION, MATRIX3D_IDENTITY, MATRIX3D_IDENTITY, false},
        {MATRIX3D_ROTATION, MATRIX3D_SCALE, MATRIX3D_SCALE, false},
        {MATRIX3D_ROTATION, MATRIX3D_MIRROR, MATRIX3D_MIRROR, false},
    };
    for (const auto& c : cases) {
        // Angles 11 and 22 and axes X and Y differ on purpose, so the records of the product
        // reveal their source.
        const Matrix3D a = Described(c.left, 11.0, Pt3D(1, 0, 0));
        const Matrix3D b = Described(c.right, 22.0, Pt3D(0, 1, 0));
        const Matrix3D p = Matrix3D_Multiply(a, b);
        EXPECT_EQ(p.GetType(), c.kind) << c.left << " x " << c.right;
        EXPECT_EQ(p.GetAngle(), c.leftRecords ? 11.0 : 22.0) << c.left << " x " << c.right;
        ExpectPt(p.GetXAxis(), c.leftRecords ? Pt3D(1, 0, 0) : Pt3D(0, 1, 0), "axis record");
    }

    // Apply A first, then B.
    Matrix3D move;
    // The origin moves to (1, 0, 0) and is then turned to (0, 1, 0). In the opposite order the
    // turn would leave the origin alone and the result would be (1, 0, 0).
    move.Translate(1, 0, 0);
    const Matrix3D turn(3, -90.0);  // +90 about Z for row vectors
    Pt3D p;
    Matrix3D_TransformPoint(&p, Pt3D(0, 0, 0), Matrix3D_Multiply(move, turn));
    ExpectPt(p, Pt3D(0, 1, 0), "move then turn");
}

TEST(Matrix3DInverse, SuccessAndFailureLeaveNoPartialResults) {
    Matrix3D t;
    t.Translate(1, 2, 3);
    t.SetOriginPoint(Pt3D(4, 5, 6));
    t.SetAngle(30.0);
    // -1 is neither success nor failure, so it shows whether the flag was written.
    int ok = -1;
    Matrix3D inv(t);
    inv.Invert(&ok);
    EXPECT_EQ(ok, 1);
    ExpectPt(Pt3D(inv.m[3][0], inv.m[3][1], inv.m[3][2]), Pt3D(-1, -2, -3), "inverse translation");
    // The origin record was set apart from the translation and is negated by itself, while the
    // angle record falls back to 0.
    ExpectPt(inv.GetOriginPoint(), Pt3D(-4, -5, -6), "origin negated");
    EXPECT_EQ(inv.GetAngle(), 0.0);

    // A general matrix times its inverse is the identity.
    const double r0[4] = {2, 1, 0, 0}, r1[4] = {0, 3, 1, 0}, r2[4] = {1, 0, 4, 0}, r3[4] = {5, 6, 7, 1};
    const Matrix3D g(r0, r1, r2, r3);
    Matrix3D gi;
    ASSERT_EQ(Matrix3D_Inverse(g, &gi), 1);
    Matrix3D into;
    ASSERT_TRUE(g.InvertInto(&into));
    // g has translation, unequal rows and no symmetry, so a transposed or partly filled inverse
    // would not multiply back to the identity.
    const Matrix3D prod = Matrix3D_Multiply(g, gi);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(prod.m[r][c], r == c ? 1.0 : 0.0, 1e-12);
            EXPECT_NEAR(into.m[r][c], gi.m[r][c], 1e-12);
        }
    // The translation row adds nothing: 2 * (3*4 - 1*0) - 1 * (0*4 - 1*1) = 24 + 1 = 25.
    EXPECT_NEAR(g.Determinant(), 25.0, 1e-12);

    // Singular: a zero row, and a matrix whose zero pivot shows only late.
    const double z1[4] = {0, 0, 0, 0};
    const double d0[4] = {1, 2, 3, 0}, d1[4] = {2, 4, 6, 0}, d2[4] = {0, 1, 1, 0};
    // In the second matrix d1 is twice d0. The first pivot is sound and elimination then leaves a
    // zero row, so code working in place would already have overwritten elements when it finds the
    // matrix singular.
    const Matrix3D singulars[] = {Matrix3D(r0, z1, r2, r3), Matrix3D(d0, d1, d2, r3)};
    for (const Matrix3D& s : singulars) {
        Matrix3D m = s;
        // A nonzero origin record is needed here, because negating a zero one would be hard to
        // tell from leaving it alone.
        m.SetOriginPoint(Pt3D(1, 1, 1));
        const Matrix3D before = m;
        ok = -1;
        const Matrix3D result = m.Invert(&ok);
        EXPECT_EQ(ok, 0);
        EXPECT_TRUE(SameBytes(m, before)) << "the matrix itself is untouched";
        EXPECT_TRUE(SameBytes(result, before)) << "the copy returned is the unchanged matrix";

        // The destination gets its own kind, angle, axis and translation, so that a write of
        // whichever part shows up in the comparison.
        Matrix3D dst = Described(MATRIX3D_MIRROR, 5.0, Pt3D(0, 0, 1));
        dst.Translate(7, 8, 9);
        const Matrix3D dstBefore = dst;
        EXPECT_EQ(Matrix3D_Inverse(m, &dst), 0);
        EXPECT_TRUE(SameBytes(dst, dstBefore));
        EXPECT_FALSE(m.InvertInto(&dst));
        EXPECT_TRUE(SameBytes(dst, dstBefore));
        EXPECT_TRUE(SameBytes(m, before));
    }
}

TEST(Matrix3DTransform, HomogeneousArraysAndDirections) {
    Matrix3D h;
    // This element adds x to w: for x = 1, w = 1 + 1 = 2 and the point is halved; for x = 0, w
    // stays 1.
    h.m[0][3] = 1.0;
    Pt3D p;
    ExpectPt(Matrix3D_TransformPointH(&p, Pt3D(1, 0, 0), h), Pt3D(0.5, 0, 0), "w = 2");
    ExpectPt(Matrix3D_TransformPointH(&p, Pt3D(0, 3, 0), h), Pt3D(0, 3, 0), "w exactly 1");
    // With x = 0, w is now 5e-8. Dividing by it would throw y = 3 out to 6e7, so the point is
    // returned undivided.
    h.m[3][3] = 5e-8;
    ExpectPt(Matrix3D_TransformPointH(&p, Pt3D(0, 3, 0), h), Pt3D(0, 3, 0), "|w| below 1e-7");

    Matrix3D t;
    t.Translate(1, 2, 3);
    t.ScaleUniform(2);
    Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(1, 1, 1)};
    // The return value is the number of points handled, which is 0 for a null array. The second
    // point becomes (1 + 1, 1 + 2, 1 + 3) * 2.
    EXPECT_EQ(Pt3D_TransformArray(2, pts, t), 2);
    ExpectPt(pts[1], Pt3D(4, 6, 8), "array");
    EXPECT_EQ(Pt3D_TransformArray(2, nullptr, t), 0);
    DPt3D fpts[1] = {DPt3D(1, 1, 1)};
    DPt3D_TransformArray(1, fpts, t);
    EXPECT_FLOAT_EQ(fpts[0].z, 8.0f);

    // The translation is ignored and the factor 2 disappears in the normalisation. The zero vector
    // has to skip that division or it would turn into NaN.
    Pt3D dirs[2] = {Pt3D(1, 0, 0), Pt3D(0, 0, 0)};
    Pt3D_TransformDirections(2, dirs, t);
    ExpectPt(dirs[0], Pt3D(1, 0, 0), "no translation, normalised");
    ExpectPt(dirs[1], Pt3D(0, 0, 0), "zero stays zero");
    DPt3D fdirs[1] = {DPt3D(0, 3, 0)};
    DPt3D_TransformDirections(1, fdirs, Matrix3D(3, 90.0));
    EXPECT_NEAR(fdirs[0].x, 1.0f, 1e-6f);
}

TEST(NumSolveLinear, SolvesRefusesAndLimits) {
    // A row holds the coefficients and then the constant on the same side: 2z - 6 = 0, x - 1 = 0
    // and 4y - 8 = 0 give 1, 2, 3.
    double a0[4] = {0, 0, 2, -6}, a1[4] = {1, 0, 0, -1}, a2[4] = {0, 4, 0, -8};
    double* rows[3] = {a0, a1, a2};
    double x[3] = {0, 0, 0};
    ASSERT_EQ(NUM_SolveLinear(3, rows, x), 1);  // needs pivoting: a0 starts with 0
    EXPECT_NEAR(x[0], 1.0, 1e-12);
    EXPECT_NEAR(x[1], 2.0, 1e-12);
    EXPECT_NEAR(x[2], 3.0, 1e-12);

    double z0[3] = {1e-11, 0, 1}, z1[3] = {0, 1, 1};
    double* zrows[2] = {z0, z1};
    EXPECT_EQ(NUM_SolveLinear(2, zrows, x), 0) << "row of tiny coefficients";
    double s0[3] = {1, 2, 1}, s1[3] = {2, 4, 1};
    double* srows[2] = {s0, s1};
    EXPECT_EQ(NUM_SolveLinear(2, srows, x), 0) << "dependent rows";
    // The array has three rows, so the count must be refused before a row is read.
    EXPECT_EQ(NUM_SolveLinear(9, rows, x), 0) << "more than eight equations";
}

}  // namespace
