// Transform builders: rotations between directions and about axes, frame to
// frame transforms, mirrors. Each is composed from Matrix3D products so that
// the kind and records follow the product rule unless a step sets them.
#include "modeling/math/xform_build.h"

#include <cmath>

#include "modeling/math/lines.h"
#include "modeling/math/num.h"

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kParallel = 1e-6;
constexpr double kSameDirection = 0.99999;
constexpr double kOppositeFrame = -0.9999;
constexpr double kAlignSkip = 1e-4;
constexpr double kPrincipal = 1e-5;
constexpr double kMinMirrorNormal = 0.0001;

Matrix3D TranslationBy(double x, double y, double z) {
    Matrix3D t;
    t.Translate(x, y, z);
    return t;
}

}  // namespace

Matrix3D Matrix3D::RotationBetween(Pt3D from, Pt3D to) {
    Reset();
    kind_ = MATRIX3D_ROTATION;
    const bool fromOk = from.Normalize();
    const bool toOk = to.Normalize();
    // No rotation carries a zero direction anywhere: stay the identity.
    if (!fromOk || !toOk)
        return *this;

    Pt3D u = from ^ to;
    const double s = u.Length();
    if (s < kParallel) {
        if (from * to > kSameDirection)
            return *this;
        // Opposite directions: a half turn about an axis perpendicular to
        // `from`. A mirror would also send `from` onto `to`, but it flips
        // handedness, which turns solids inside out and reverses outlines.
        // The axis is the frame X axis of `from`: (0, 0, 1) x from, or world X
        // when `from` is vertical, so the choice is the same on every call.
        Pt3D axis;
        Pt3D unused;
        if (!Pt3D_MakeFrameAxes(from, &axis, &unused))
            return *this;  // `from` is unit length here, so this does not happen
        const double a[3] = {axis.x, axis.y, axis.z};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m[r][c] = 2.0 * a[r] * a[c] - (r == c ? 1.0 : 0.0);
        xAxis_ = axis;
        angle_ = 180.0;
        origin_.Zero();
        return *this;
    }
    const double c = from * to;
    const double t = 1.0 - c;
    if (t < kParallel)
        return *this;
    u *= 1.0 / s;
    m[0][0] = t * u.x * u.x + c;
    m[0][1] = t * u.x * u.y + s * u.z;
    m[0][2] = t * u.x * u.z - s * u.y;
    m[1][0] = t * u.x * u.y - s * u.z;
    m[1][1] = t * u.y * u.y + c;
    m[1][2] = t * u.y * u.z + s * u.x;
    m[2][0] = t * u.x * u.z + s * u.y;
    m[2][1] = t * u.y * u.z - s * u.x;
    m[2][2] = t * u.z * u.z + c;
    return *this;
}

void Matrix3D::AxisRotation(Matrix3D* out, const Pt3D& point, const Pt3D& axis, double degrees) {
    Pt3D u;
    axis.Normalized(&u);
    const Matrix3D t1 = TranslationBy(-point.x, -point.y, -point.z);
    Matrix3D t2;
    t1.InvertInto(&t2);
    const double d = std::sqrt(u.y * u.y + u.z * u.z);

    // Along a principal axis one principal rotation does it.
    const double ax = std::fabs(u.x), ay = std::fabs(u.y), az = std::fabs(u.z);
    int code = 0;
    double angle = degrees;
    if (ax - 1.0 < kPrincipal && ay < kPrincipal && az < kPrincipal) {
        code = 1;
        if (u.x < 0.0)
            angle = -degrees;
    } else if (ax < kPrincipal && ay - 1.0 < kPrincipal && az < kPrincipal) {
        code = 2;
        if (u.y < 0.0)
            angle = -degrees;
    } else if (ax < kPrincipal && ay < kPrincipal && az - 1.0 < kPrincipal) {
        code = 3;
        if (u.z < 0.0)
            angle = -degrees;
    }
    if (code != 0) {
        *out = Matrix3D_Multiply(Matrix3D_Multiply(t1, Matrix3D(code, angle)), t2);
        return;
    }
    const double rx0[4] = {1, 0, 0, 0}, rx1[4] = {0, u.z / d, u.y / d, 0}, rx2[4] = {0, -u.y / d, u.z / d, 0};
    const double ry0[4] = {d, 0, u.x, 0}, ry1[4] = {0, 1, 0, 0}, ry2[4] = {-u.x, 0, d, 0};
    const double last[4] = {0, 0, 0, 1};
    const Matrix3D rx(rx0, rx1, rx2, last);
    const Matrix3D ry(ry0, ry1, ry2, last);
    Matrix3D ryi;
    Matrix3D rxi;
    ry.InvertInto(&ryi);
    rx.InvertInto(&rxi);
    Matrix3D r = Matrix3D_Multiply(t1, rx);
    r = Matrix3D_Multiply(r, ry);
    r = Matrix3D_Multiply(r, Matrix3D(3, degrees));
    r = Matrix3D_Multiply(r, ryi);
    r = Matrix3D_Multiply(r, rxi);
    *out = Matrix3D_Multiply(r, t2);
}

int Matrix3D_Mirror(Pt3D n, Matrix3D* m) {
    // A unit normal along a principal axis only negates that axis. Only an
    // exactly principal normal qualifies: (1, 1, 0) has |x| = 1 too but is not
    // the YZ plane's normal.
    if (std::fabs(n.x) == 1.0 && n.y == 0.0 && n.z == 0.0) {
        m->m[0][0] = -m->m[0][0];
        return 1;
    }
    if (std::fabs(n.y) == 1.0 && n.x == 0.0 && n.z == 0.0) {
        m->m[1][1] = -m->m[1][1];
        return 1;
    }
    if (std::fabs(n.z) == 1.0 && n.x == 0.0 && n.y == 0.0) {
        m->m[2][2] = -m->m[2][2];
        return 1;
    }
    const double L = n * n;
    const Pt3D basis[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    double rows[3][4];
    for (int i = 0; i < 3; ++i) {
        Pt3D e;
        if (L > kMinMirrorNormal)
            e = basis[i] - n * (2.0 * (basis[i] * n) / L);
        rows[i][0] = e.x;
        rows[i][1] = e.y;
        rows[i][2] = e.z;
        rows[i][3] = 0.0;
    }
    const double last[4] = {0, 0, 0, 1};
    *m = Matrix3D(rows[0], rows[1], rows[2], last);
    return 1;
}

Matrix3D& Matrix3D_RotationAboutAxis(const Pt3D& point, Pt3D axis, double degrees, Matrix3D* out) {
    axis.Normalize();
    const Pt3D u = axis;
    const double theta = degrees * kDegToRad;
    const double d = NUM_Sqrt(u.y * u.y + u.z * u.z);

    // Rx and Ry carry u onto +Z, Rz turns about it, the inverses carry it back.
    const Matrix3D t1 = TranslationBy(-point.x, -point.y, -point.z);
    Matrix3D rx;
    Matrix3D rxi;
    if (d > kAlignSkip) {
        rx.SetRotationX(u.z / d, u.y / d);
        rxi.SetInverseRotationX(u.z / d, u.y / d);
    }
    Matrix3D ry;
    ry.SetRotationY(d, u.x);
    Matrix3D ryi;
    ryi.SetInverseRotationY(d, u.x);
    Matrix3D rz;
    if (degrees == 90.0) {
        rz.SetRotationZ(0.0, 1.0);  // exact quarter turn, no rounding of cos/sin
    } else {
        rz.SetRotationZ(NUM_SafeCos(theta), NUM_SafeSin(theta));
    }
    const Matrix3D t2 = TranslationBy(point.x, point.y, point.z);

    Matrix3D r = Matrix3D_Multiply(t1, rx);
    r = Matrix3D_Multiply(r, ry);
    r = Matrix3D_Multiply(r, rz);
    r = Matrix3D_Multiply(r, ryi);
    r = Matrix3D_Multiply(r, rxi);
    *out = Matrix3D_Multiply(r, t2);
    out->SetType(MATRIX3D_ROTATION);
    out->SetOriginPoint(point);
    out->SetXAxis(u);
    out->SetAngle(degrees);
    return *out;
}

int Matrix3D_FrameToFrame(const Pt3D& o1, const Pt3D axes1[3], const Pt3D& o2, const Pt3D axes2[3],
                          Matrix3D* out) {
    const Pt3D origin;
    const Matrix3D t = TranslationBy(-o1.x, -o1.y, -o1.z);
    Matrix3D r1;
    r1.RotationBetween(axes1[2], axes2[2]);
    if (axes1[2] * axes2[2] < kOppositeFrame)
        Matrix3D_RotationAboutAxis(origin, axes1[0], 180.0, &r1);
    Pt3D x;
    Matrix3D_TransformPoint(&x, axes1[0], r1);
    Matrix3D r2;
    r2.RotationBetween(x, axes2[0]);
    if (x * axes2[0] < kOppositeFrame) {
        Pt3D z;
        Matrix3D_TransformPoint(&z, axes1[2], r1);
        Matrix3D_RotationAboutAxis(origin, z, 180.0, &r2);
    }
    *out = Matrix3D_Multiply(Matrix3D_Multiply(t, r1), r2);
    out->Translate(o2.x, o2.y, o2.z);
    return 1;
}

int Matrix3D_FrameFromDirection(Pt3D dir, Pt3D* axis1, Pt3D* axis2, Matrix3D* m, int transpose) {
    if (!Pt3D_MakeFrameAxes(dir, axis1, axis2)) {
        // A zero direction has no frame: zero axes and no rotation.
        axis1->Zero();
        axis2->Zero();
        if (m != nullptr)
            m->Reset();
        return 0;
    }
    if (m != nullptr) {
        const Pt3D origin;
        const Pt3D from[3] = {*axis1, *axis2, dir};
        const Pt3D world[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
        Matrix3D_FrameToFrame(origin, from, origin, world, m);
        if (transpose != 0)
            m->Transpose();
    }
    return 0;
}

Matrix3D& Matrix3D_MirrorInPlane(Matrix3D* out, const Pt3D& point, Pt3D direction, const Pt3D& normal) {
    // Turn the plane onto the world XZ plane (normal onto Z, direction onto X),
    // flip y there, and turn back.
    Matrix3D r1;
    r1.RotationBetween(normal, Pt3D(0, 0, 1));
    Matrix3D r1i(r1);
    int ok = 0;
    r1i.Invert(&ok);
    Pt3D x;
    Matrix3D_TransformPoint(&x, direction, r1);
    Matrix3D r2;
    r2.RotationBetween(x, Pt3D(1, 0, 0));
    Matrix3D r2i(r2);
    r2i.Invert(&ok);
    Matrix3D f;
    f.m[1][1] = -1.0;
    const Matrix3D g = TranslationBy(-point.x, -point.y, -point.z);
    Matrix3D r = Matrix3D_Multiply(g, r1);
    r = Matrix3D_Multiply(r, r2);
    r = Matrix3D_Multiply(r, f);
    r = Matrix3D_Multiply(r, r2i);
    *out = Matrix3D_Multiply(r, r1i);
    out->Translate(point.x, point.y, point.z);
    return *out;
}
