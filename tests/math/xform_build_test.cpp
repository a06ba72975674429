// Transform builders: quarter turns exact about every principal axis, opposite
// directions turned by a true half turn (determinant +1, never a mirror),
// frame-to-frame transforms and mirrors.
#include "modeling/math/xform_build.h"
#include "tests/math/expect_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using torvex::test::ExpectPt;

Pt3D Apply(const Matrix3D& m, const Pt3D& p) {
    Pt3D out;
    return Matrix3D_TransformPoint(&out, p, m);
}

// The axis gives a direction only and need not have unit length, as the case with (0, -3, 0)
// shows.
struct QuarterCase {
    Pt3D axis;
    Pt3D in;
    Pt3D out;  // counter-clockwise seen from the axis tip
};

TEST(RotationAboutAxis, QuarterTurnsAreExact) {
    const QuarterCase cases[] = {
        {Pt3D(0, 0, 1), Pt3D(0, 1, 0), Pt3D(-1, 0, 0)},  {Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
        {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)},   {Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0)},
        {Pt3D(0, 0, -1), Pt3D(1, 0, 0), Pt3D(0, -1, 0)}, {Pt3D(-1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, -1)},
        {Pt3D(0, -3, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1)},
    };
    for (const auto& c : cases) {
        Matrix3D m;
        Matrix3D_RotationAboutAxis(Pt3D(0, 0, 0), c.axis, 90.0, &m);
        // The tolerance is zero on purpose: the cosine of pi/2 in doubles is about 6e-17, so a
        // matrix filled from plain sine and cosine calls would fail here.
        ExpectPt(Apply(m, c.in), c.out, "exact quarter turn", 0.0);
        EXPECT_EQ(m.GetType(), MATRIX3D_ROTATION);
    }
    // AxisRotation turns the other way, within rounding.
    Matrix3D a;
    Matrix3D::AxisRotation(&a, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 90.0);
    ExpectPt(Apply(a, Pt3D(0, 1, 0)), Pt3D(1, 0, 0), "AxisRotation is clockwise");
    EXPECT_EQ(a.GetType(), MATRIX3D_ROTATION);
    // An oblique axis away from the origin, where neither builder can rely on a principal
    // direction. Equal images for opposite angles show that the two differ only in their sense of
    // turning.
    Matrix3D::AxisRotation(&a, Pt3D(1, 0, 0), Pt3D(0, 1, 1), 90.0);
    Matrix3D b;
    Matrix3D_RotationAboutAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 1), -90.0, &b);
    for (const Pt3D& p : {Pt3D(3, 1, -2), Pt3D(0, 0, 0), Pt3D(1, 5, 5)})
        ExpectPt(Apply(a, p), Apply(b, p), "general axis: AxisRotation(+a) = RotationAboutAxis(-a)", 1e-12);
}

TEST(RotationAboutAxis, HalfTurnThroughPointWithRecords) {
    Matrix3D m;
    // The axis passes through (1, 1), so a half turn sends x to 2 - x and y to 2 - y: (2, 1)
    // becomes (0, 1).
    Matrix3D_RotationAboutAxis(Pt3D(1, 1, 0), Pt3D(0, 0, 1), 180.0, &m);
    ExpectPt(Apply(m, Pt3D(2, 1, 0)), Pt3D(0, 1, 0), "turned");
    ExpectPt(Apply(m, Pt3D(1, 1, 5)), Pt3D(1, 1, 5), "on the axis");
    EXPECT_EQ(m.GetType(), MATRIX3D_ROTATION);
    // The matrix also remembers how it was built. The origin, the axis (read through GetXAxis) and
    // the angle in degrees must come back exactly, not recomputed from the entries.
    ExpectPt(m.GetOriginPoint(), Pt3D(1, 1, 0), "origin record", 0.0);
    ExpectPt(m.GetXAxis(), Pt3D(0, 0, 1), "axis record", 0.0);
    EXPECT_EQ(m.GetAngle(), 180.0);

    Matrix3D g;
    const Pt3D axis = Pt3D(1, 2, 2) * (1.0 / 3.0);
    // The axis is passed with length 3. If that length leaked into the matrix, the determinant
    // would move away from 1 and the axis point would not stay fixed.
    Matrix3D_RotationAboutAxis(Pt3D(0, 0, 0), axis * 3.0, 37.0, &g);
    ExpectPt(Apply(g, axis), axis, "axis fixed");
    EXPECT_NEAR(g.Determinant(), 1.0, 1e-12);
}

// A zero axis doubles as the mark of an ordinary turn; a non-zero one makes the test also expect a
// recorded angle of 180 and a fixed axis.
struct BetweenCase {
    const char* name;
    Pt3D from, to;
    Pt3D axis;  // recorded axis of a half turn; zero otherwise
};

// A half turn reverses a direction only if its axis is perpendicular to it, as (-1, 1, 0) is to
// (1, 1, 1). The two directions may differ in length, as in the case from (0, 0, -2) to (0, 0, 5).
TEST(RotationBetween, TurnsFromOntoToAndNeverMirrors) {
    const BetweenCase cases[] = {
        {"x to y", Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D()},
        {"general", Pt3D(1, 2, 3), Pt3D(-2, 0.5, 1), Pt3D()},
        // Opposite directions: half turn about the frame X axis of `from`.
        {"+x to -x", Pt3D(1, 0, 0), Pt3D(-1, 0, 0), Pt3D(0, 1, 0)},
        {"+z to -z", Pt3D(0, 0, 1), Pt3D(0, 0, -1), Pt3D(1, 0, 0)},
        {"-z to +z", Pt3D(0, 0, -2), Pt3D(0, 0, 5), Pt3D(1, 0, 0)},
        {"+y to -y", Pt3D(0, 1, 0), Pt3D(0, -1, 0), Pt3D(-1, 0, 0)},
        {"oblique", Pt3D(1, 1, 1), Pt3D(-1, -1, -1), Pt3D(-1, 1, 0) * (1.0 / std::sqrt(2.0))},
    };
    for (const auto& c : cases) {
        Matrix3D m;
        // Without a reset this offset would shift the images below by (5, 5, 5).
        m.Translate(5, 5, 5);  // must be reset
        m.RotationBetween(c.from, c.to);
        EXPECT_EQ(m.GetType(), MATRIX3D_ROTATION) << c.name;
        // Negating all coordinates would also carry a direction onto its opposite, but with
        // determinant -1, so the point check alone cannot rule it out.
        EXPECT_NEAR(m.Determinant(), 1.0, 1e-12) << c.name << ": a rotation, not a mirror";
        Pt3D f = c.from, t = c.to;
        // A rotation keeps lengths, so only the unit vectors can be expected to map onto each
        // other.
        f.Normalize();
        t.Normalize();
        ExpectPt(Apply(m, f), t, c.name);
        ExpectPt(m.GetXAxis(), c.axis, c.name);
        if (c.axis.Length() > 0) {
            EXPECT_EQ(m.GetAngle(), 180.0) << c.name;
            ExpectPt(Apply(m, c.axis), c.axis, std::string(c.name) + ": axis fixed");
        }
    }
    Matrix3D m;
    m.RotationBetween(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    // Many rotations take x to y; following a second direction pins this one down as the quarter
    // turn about z.
    ExpectPt(Apply(m, Pt3D(0, 1, 0)), Pt3D(-1, 0, 0), "y goes to -x");
    // Principal half turns come out exact.
    m.RotationBetween(Pt3D(0, 0, 1), Pt3D(0, 0, -1));
    ExpectPt(Apply(m, Pt3D(1, 2, 3)), Pt3D(1, -2, -3), "half turn about X", 0.0);

    // No turn can be derived from equal or zero directions. The result leaves points alone, yet
    // its kind is still ROTATION. Since m holds the half turn from before, the identity must
    // really be written.
    for (const auto& pair : {std::pair{Pt3D(2, 3, 4), Pt3D(2, 3, 4)}, std::pair{Pt3D(0, 0, 0), Pt3D(1, 0, 0)},
                             std::pair{Pt3D(1, 0, 0), Pt3D(0, 0, 0)}}) {
        m.RotationBetween(pair.first, pair.second);
        EXPECT_EQ(m.GetType(), MATRIX3D_ROTATION);
        ExpectPt(Apply(m, Pt3D(1, 2, 3)), Pt3D(1, 2, 3), "same or zero direction: identity", 0.0);
    }
}

TEST(Mirror, PrincipalAndGeneralNormals) {
    Matrix3D m;
    // The normal has length 2, so the plain result also shows that its length does not scale the
    // reflection.
    EXPECT_EQ(Matrix3D_Mirror(Pt3D(0, 0, 2), &m), 1);
    EXPECT_EQ(m.GetType(), MATRIX3D_GENERAL) << "general branch";
    ExpectPt(Apply(m, Pt3D(1, 2, 3)), Pt3D(1, 2, -3), "XY plane", 0.0);

    Matrix3D p;
    Matrix3D_Mirror(Pt3D(0, -1, 0), &p);
    EXPECT_EQ(p.GetType(), MATRIX3D_IDENTITY) << "principal branch keeps the kind";
    ExpectPt(Apply(p, Pt3D(1, 2, 3)), Pt3D(1, -2, 3), "XZ plane", 0.0);

    // |n.x| is 1 but the normal is not principal: a true reflection in the
    // plane normal to (1, 1, 0), not in the YZ plane.
    Matrix3D d;
    Matrix3D_Mirror(Pt3D(1, 1, 0), &d);
    // Reflection is v - 2(v.n)n / |n|^2. Here v.n and |n|^2 are both 2, which gives -v; a mirror
    // in the YZ plane would give (-1, 1, 0).
    ExpectPt(Apply(d, Pt3D(1, 1, 0)), Pt3D(-1, -1, 0), "normal reversed");
    ExpectPt(Apply(d, Pt3D(1, -1, 7)), Pt3D(1, -1, 7), "in-plane fixed");

    Matrix3D z;
    Matrix3D_Mirror(Pt3D(0.001, 0, 0.001), &z);
    ExpectPt(Apply(z, Pt3D(1, 2, 3)), Pt3D(0, 0, 0), "too short a normal: zero 3x3 part");

    Matrix3D mp;
    Matrix3D_MirrorInPlane(&mp, Pt3D(0, 0, 2), Pt3D(1, 0, 0), Pt3D(0, 0, 1));
    // The mirror is recorded as ROTATION; it is the determinant at the end of the test that shows
    // a reflection.
    EXPECT_EQ(mp.GetType(), MATRIX3D_ROTATION);
    ExpectPt(Apply(mp, Pt3D(3, 4, 5)), Pt3D(3, -4, 5), "plane through x and z");
    // The mirror plane's own normal is the cross product of the two vectors, (1, 1, 0). The point
    // (0, 0, 3) has x + y - 2 = -2, so it moves by (2, 2, 0).
    Matrix3D_MirrorInPlane(&mp, Pt3D(1, 1, 0), Pt3D(0, 0, 1), Pt3D(1, -1, 0));
    // The mirror plane holds both the direction and the normal: here x + y = 2.
    ExpectPt(Apply(mp, Pt3D(0, 0, 3)), Pt3D(2, 2, 3), "plane x + y = 2");
    ExpectPt(Apply(mp, Pt3D(2, 0, -1)), Pt3D(2, 0, -1), "in the plane");
    EXPECT_NEAR(mp.Determinant(), -1.0, 1e-12);
}

TEST(FrameToFrame, TranslationAndTurnedFrames) {
    const Pt3D world[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    Matrix3D m;
    // A point keeps its coordinates while the frame changes, so the source origin (1, 2, 3) lands
    // on (0, 0, 0) and everything else shifts by the same amount.
    EXPECT_EQ(Matrix3D_FrameToFrame(Pt3D(1, 2, 3), world, Pt3D(0, 0, 0), world, &m), 1);
    ExpectPt(Apply(m, Pt3D(0, 0, 0)), Pt3D(-1, -2, -3), "pure translation");
    ExpectPt(Apply(m, Pt3D(1, 1, 1)), Pt3D(0, -1, -2), "pure translation");

    struct FrameCase {
        const char* name;
        Pt3D x, z;
    };
    const FrameCase targets[] = {
        {"turned about z", Pt3D(0, 1, 0), Pt3D(0, 0, 1)},
        {"upside down", Pt3D(1, 0, 0), Pt3D(0, 0, -1)},
        {"x reversed", Pt3D(-1, 0, 0), Pt3D(0, 0, 1)},
        {"oblique", Pt3D(0, 0, 1), Pt3D(1, 0, 0)},
    };
    for (const auto& t : targets) {
        // The axes are ordered x, y, z, with y formed as z ^ x to keep the frame right-handed. For
        // the oblique case that is (0, -1, 0).
        const Pt3D target[3] = {t.x, t.z ^ t.x, t.z};
        // m is reused from one target to the next, so each call has to overwrite the whole matrix.
        Matrix3D_FrameToFrame(Pt3D(1, 2, 3), world, Pt3D(-4, 0, 1), target, &m);
        ExpectPt(Apply(m, Pt3D(1, 2, 3)), Pt3D(-4, 0, 1), std::string(t.name) + ": origin");
        ExpectPt(Apply(m, Pt3D(2, 2, 3)), Pt3D(-4, 0, 1) + t.x, std::string(t.name) + ": x axis");
        ExpectPt(Apply(m, Pt3D(1, 2, 4)), Pt3D(-4, 0, 1) + t.z, std::string(t.name) + ": z axis");
        // The three points fix the origin, x and z only; the determinant then settles the sign of
        // y.
        EXPECT_NEAR(m.Determinant(), 1.0, 1e-12) << t.name;
    }

    Pt3D a1, a2;
    Matrix3D f;
    const Pt3D dir = Pt3D(1, 2, 2) * (1.0 / 3.0);
    // Returns 0 on success, unlike Matrix3D_FrameToFrame and Matrix3D_Mirror, which return 1 in
    // these tests.
    EXPECT_EQ(Matrix3D_FrameFromDirection(dir, &a1, &a2, &f, 0), 0);
    ExpectPt(Apply(f, dir), Pt3D(0, 0, 1), "direction onto world z");
    ExpectPt(Apply(f, a1), Pt3D(1, 0, 0), "axis 1 onto world x");
    Matrix3D ft;
    Matrix3D_FrameFromDirection(dir, &a1, &a2, &ft, 1);
    // The transpose of a rotation is its inverse, so the last argument selects the opposite
    // mapping.
    ExpectPt(Apply(ft, Pt3D(0, 0, 1)), dir, "transposed: world z onto the direction");
    // The matrix is optional; a caller that needs just the two axes may pass null.
    EXPECT_EQ(Matrix3D_FrameFromDirection(dir, &a1, &a2, nullptr, 0), 0);

    // A zero direction has no frame: zero axes, no rotation.
    Matrix3D fz(3, 30.0);
    // The return value is 0 here too, so it cannot tell a zero direction from a good one; the zero
    // axes do.
    EXPECT_EQ(Matrix3D_FrameFromDirection(Pt3D(0, 0, 0), &a1, &a2, &fz, 1), 0);
    ExpectPt(a1, Pt3D(0, 0, 0), "zero direction: axis 1");
    ExpectPt(a2, Pt3D(0, 0, 0), "zero direction: axis 2");
    ExpectPt(Apply(fz, Pt3D(1, 2, 3)), Pt3D(1, 2, 3), "zero direction: identity");
}

}  // namespace
