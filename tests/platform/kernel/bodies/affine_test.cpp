// General affine maps: the classification of a matrix, and bodies that follow any
// invertible map to the right place with the right volume, keeping their ids and,
// for rigid motions and uniform scales, the kind of their surfaces.
#include "platform/kernel/bodies/affine.h"

#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>

#include <cmath>

#include "platform/kernel/features/primitives.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

// Takes the nine linear entries row by row; t fills the fourth column, and leaving it out gives a
// map that keeps the origin in place.
Matrix34 linear(double a, double b, double c, double d, double e, double f, double g, double h, double i,
                Point3 t = {}) {
    return Matrix34{{{a, b, c, t.x}, {d, e, f, t.y}, {g, h, i, t.z}}};
}

TEST(ClassifyMatrix, Kinds) {
    // The sine and cosine of 45 degrees, so each row of the turned case has length s*s + s*s = 1
    // and the matrix counts as rigid.
    const double s = std::sqrt(0.5);
    struct Case {
        const char* name;
        Matrix34 m;
        MatrixKind kind;
        // Expected to be positive even for a mirror: the diagonal -3, 3, 3 has determinant -27,
        // yet gives scale 3 with reflection set. Kinds without a single factor, other and
        // singular, expect 0.
        double scale;
        bool reflection;
    };
    // Two cases bracket the tolerance: a factor off by 4e-7 still counts as rigid, while 2.00001
    // beside 2, a relative difference of 5e-6, is no longer uniform.
    const Case cases[] = {
        {"identity", Matrix34{}, MatrixKind::rigid, 1, false},
        {"rotation and move", linear(s, -s, 0, s, s, 0, 0, 0, 1, {4, 5, 6}), MatrixKind::rigid, 1, false},
        {"axis reflection", linear(1, 0, 0, 0, -1, 0, 0, 0, 1), MatrixKind::rigid, 1, true},
        {"nearly rigid", linear(1, 0, 0, 0, 1, 0, 0, 0, 1.0000004), MatrixKind::rigid, 1, false},
        {"uniform 2", linear(2, 0, 0, 0, 2, 0, 0, 0, 2), MatrixKind::uniformScale, 2, false},
        {"turned and halved", linear(0, -0.5, 0, 0.5, 0, 0, 0, 0, 0.5), MatrixKind::uniformScale, 0.5, false},
        {"mirrored uniform 3", linear(-3, 0, 0, 0, 3, 0, 0, 0, 3), MatrixKind::uniformScale, 3, true},
        {"factors 2, 2, 2.00001", linear(2, 0, 0, 0, 2, 0, 0, 0, 2.00001), MatrixKind::other, 0, false},
        {"shear", linear(1, 0.5, 0, 0, 1, 0, 0, 0, 1), MatrixKind::other, 0, false},
        {"flat", linear(1, 0, 0, 0, 1, 0, 0, 0, 0), MatrixKind::singular, 0, false},
        {"not a number", linear(NAN, 0, 0, 0, 1, 0, 0, 0, 1), MatrixKind::singular, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MatrixClass k = classifyMatrix(c.m);
        EXPECT_EQ(k.kind, c.kind);
        // Tight enough that the nearly rigid case must report 1 itself: the cube root of its
        // determinant, about 1.00000013, would fail.
        EXPECT_NEAR(k.scale, c.scale, 1e-9);
        EXPECT_EQ(k.reflection, c.reflection);
    }
}

int countSurfaces(const Body& body, GeomAbs_SurfaceType type) {
    int n = 0;
    for (int f = 0; f < body.faceCount(); ++f)
        n += BRepAdaptor_Surface(faceAt(body, f)).GetType() == type ? 1 : 0;
    return n;
}

bool hasVertexNear(const Body& body, Point3 p) {
    for (int v = 0; v < body.vertexCount(); ++v) {
        if (test::near(body.vertexPoint(v), p, 1e-7))
            return true;
    }
    return false;
}

TEST(TransformAffine, BodiesFollowEveryInvertibleMap) {
    struct Case {
        const char* name;
        Matrix34 m;
        // The absolute determinant of the linear part: 2 * -1 * 1 gives 2 for the stretched
        // mirror, and a shear gives 1.
        double volumeFactor;
        // Equals the first matrix column plus the translation, so doubling and moving by (0, 0, 1)
        // gives (2, 0, 1).
        Point3 to;           // where the seam vertex (1, 0, 0) of the base goes
        // Follows the kind of map, not the resulting shape: stretching along the axis leaves a
        // round cylinder, yet the surface is expected to change type.
        bool keepsCylinder;  // the curved face stays a cylinder
    };
    // A cylinder of radius 1 from (0, 0, 0) to (0, 0, 2) (volume 2 pi); its seam vertex
    // on the base lies at (1, 0, 0).
    const Case cases[] = {
        {"move", linear(1, 0, 0, 0, 1, 0, 0, 0, 1, {1, 2, 3}), 1, {2, 2, 3}, true},
        {"mirror in x", linear(-1, 0, 0, 0, 1, 0, 0, 0, 1), 1, {-1, 0, 0}, true},
        {"uniform 2 and move", linear(2, 0, 0, 0, 2, 0, 0, 0, 2, {0, 0, 1}), 8, {2, 0, 1}, true},
        {"mirrored uniform 3", linear(-3, 0, 0, 0, 3, 0, 0, 0, 3), 27, {-3, 0, 0}, true},
        {"stretched in z", linear(1, 0, 0, 0, 1, 0, 0, 0, 3), 3, {1, 0, 0}, false},
        {"sheared", linear(1, 0, 0.5, 0, 1, 0, 0, 0, 1), 1, {1, 0, 0}, false},
        {"stretched and mirrored", linear(2, 0, 0, 0, -1, 0, 0, 0, 1), 2, {2, 0, 0}, false},
    };
    IdCounter counter;
    const BodyPtr cylinder =
        test::numbered(makeCylinderCone({0, 0, 0}, {0, 0, 2}, 1, 1, 1, {1, 0, 0}), counter);
    ASSERT_TRUE(cylinder);
    // Checks the starting point first, since the expected positions below are all derived from it.
    ASSERT_TRUE(hasVertexNear(*cylinder, {1, 0, 0}));
    const double volume = test::volumeOf(*cylinder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OpResult r = transformAffine(*cylinder, c.m);
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        EXPECT_TRUE(test::isValid(*r.body));
        // The tolerance grows with the expected volume, so every case is held to the same relative
        // error of 1e-6.
        EXPECT_NEAR(test::volumeOf(*r.body), volume * c.volumeFactor, 1e-6 * volume * c.volumeFactor);
        EXPECT_TRUE(hasVertexNear(*r.body, c.to));
        EXPECT_EQ(countSurfaces(*r.body, GeomAbs_Cylinder), c.keepsCylinder ? 1 : 0);
        // Compares whole lists, so the ids must also keep their order by position.
        EXPECT_EQ(r.body->faceIds(), cylinder->faceIds());
        EXPECT_EQ(r.body->edgeIds(), cylinder->edgeIds());
    }
}

TEST(TransformAffine, SingularMatrixIsRefused) {
    IdCounter counter;
    const BodyPtr block = test::numbered(makeBlock(Frame{}, 1, 1, 1), counter);
    // The zero middle row flattens y, which makes the determinant 0 and leaves no inverse.
    const OpResult r = transformAffine(*block, linear(1, 0, 0, 0, 0, 0, 0, 0, 1));
    EXPECT_EQ(r.body, nullptr);
    EXPECT_EQ(r.outcome.code, Code::invalidArgument);
    EXPECT_FALSE(r.outcome.message.empty());
}

}  // namespace
}  // namespace tvk
