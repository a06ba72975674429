// Solid arrows of the OpenGL layer: the straight arrow from GLU quadrics, and
// the circular arrow built from a tube and a cone.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "modeling/display/gl/gl_geometry.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/math/matrix3d.h"

namespace {

// The length is set on a copy, so the caller's vector keeps its own.
Pt3D WithLength(Pt3D v, double length) {
    Pt3D out;
    v.SetLength(&out, length);
    return out;
}

// A unit vector perpendicular to t: t crossed with the world axis least
// aligned with it, so that a planar curve gets the same choice all along.
Pt3D PerpendicularTo(const Pt3D& t) {
    // On a tie x is preferred to y, and y to z. For t = (0, 0, 1) the x axis is taken, and the
    // cross product gives (0, 1, 0).
    const double ax = std::fabs(t.x), ay = std::fabs(t.y), az = std::fabs(t.z);
    Pt3D axis(0, 0, 1);
    if (ax <= ay && ax <= az)
        axis.Set(1, 0, 0);
    else if (ay <= az)
        axis.Set(0, 1, 0);
    return Pt3D_Unit(t ^ axis);
}

Pt3D Turned(const Matrix3D& m, const Pt3D& p) {
    Pt3D out;
    Matrix3D_TransformPoint(&out, p, m);
    return out;
}

// The three groups saved cover what is changed below: shade model and lighting, blending, and the
// depth mask. The caller must end with glPopAttrib.
void PushSolidAttributes() {
    glPushAttrib(GL_LIGHTING_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glDepthMask(GL_TRUE);
}

}  // namespace

void gl_Arrow(const Pt3D& P, const Pt3D& A, const Pt3D& V, double r) {
    PushSolidAttributes();
    const Pt3D Z = Pt3D_Unit(V);
    const Pt3D X = Pt3D_Unit(A);
    // Y completes a right-handed frame. A has to be perpendicular to V, as X is used without being
    // straightened; otherwise the arrow is skewed.
    const Pt3D Y = Pt3D_Unit(Z ^ X);
    // Local x, y, z onto X, Y, Z; column-major for OpenGL.
    const double frame[16] = {X.x, X.y, X.z, 0, Y.x, Y.y, Y.z, 0, Z.x, Z.y, Z.z, 0, 0, 0, 0, 1};
    GLUquadric* head = gluNewQuadric();
    GLUquadric* base = gluNewQuadric();
    GLUquadric* shaft = gluNewQuadric();

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The head starts where V ends, so the whole arrow is V's length plus 3 * r long: with r = 2
    // and a V of length 10, it is 16.
    const Pt3D tip = P + V;
    glTranslated(tip.x, tip.y, tip.z);
    glMultMatrixd(frame);
    gluCylinder(head, 2 * r, 0, 3 * r, 20, 20);
    // The disk closes the head's base. Its normals are turned to face back along the shaft,
    // otherwise it would be lit from the wrong side.
    gluQuadricOrientation(base, GLU_INSIDE);
    gluDisk(base, 0, 2 * r, 20, 20);
    glPopMatrix();

    glPushMatrix();
    glTranslated(P.x, P.y, P.z);
    glMultMatrixd(frame);
    gluCylinder(shaft, r, r, V.Length(), 20, 20);
    gluDeleteQuadric(head);
    gluDeleteQuadric(base);
    gluDeleteQuadric(shaft);
    glPopMatrix();
    glPopAttrib();
}

// Draws the tube along about the first three quarters of the points, as a ring of 20 flat quads
// per segment. A given tangents array needs an entry for each point reached.
void gl_Tube(const Pt3D* points, int n, double radius, const Pt3D* tangents) {
    if (radius == 0.0 || points == nullptr || n <= 0)
        return;
    const Pt3D chord = Pt3D_Unit(points[n - 1] - points[0]);
    auto tangent = [&](int i) { return tangents != nullptr ? tangents[i] : chord; };
    // For n = 40 this is 30 segments, ending at points[30], where gl_CircularArrow puts its cone.
    // The n - 1 bound matters below 4 points, where n / 4 is 0 and points[s + 1] would run past
    // the end.
    const int segments = std::min(n - n / 4, n - 1);
    for (int s = 0; s < segments; ++s) {
        const Pt3D& ps = points[s];
        const Pt3D& pe = points[s + 1];
        const Pt3D ts = tangent(s);
        const Pt3D te = tangent(s + 1);
        // Each ring starts off the curve at right angles to its own tangent.
        Pt3D u = ps + PerpendicularTo(ts) * radius;
        // The starting point depends on the point and tangent alone, so this ring coincides with
        // the first ring of the next segment and the two join without a gap.
        Pt3D w = pe + PerpendicularTo(te) * radius;
        Matrix3D turnStart, turnEnd;
        // Twenty steps of 18 degrees close the ring.
        Matrix3D::AxisRotation(&turnStart, ps, ts, 18.0);
        Matrix3D::AxisRotation(&turnEnd, pe, te, 18.0);
        for (int k = 0; k < 20; ++k) {
            const Pt3D u2 = Turned(turnStart, u);
            const Pt3D w2 = Turned(turnEnd, w);
            const Pt3D normal = Pt3D_Unit((u + u2) * 0.5 - ps);
            gl_Quad(u, w, w2, u2, &normal);
            if (s == 0) {
                const Pt3D back = Pt3D_Unit(-tangent(0));
                gl_Triangle(u, u2, ps, &back);
            } else if (s == segments - 1) {
                const Pt3D ahead = te;
                gl_Triangle(w, w2, pe, &ahead);
            }
            u = u2;
            w = w2;
        }
    }
}

void gl_Cone(const Pt3D& B, const Pt3D& T, const Pt3D& R, double radius) {
    // R should be perpendicular to the axis from B to T, so that the base is flat and matches its
    // normal. A zero R collapses the base to the point B.
    Pt3D s = R.Length() > 0.0 ? B + WithLength(R, radius) : B;
    Matrix3D turn;
    Matrix3D::AxisRotation(&turn, B, T - B, 18.0);
    const Pt3D down = Pt3D_Unit(B - T);
    for (int k = 0; k < 20; ++k) {
        const Pt3D s2 = Turned(turn, s);
        gl_Triangle(s, s2, B, &down);
        const Pt3D side = Pt3D_Unit((s2 - s) ^ (T - s));
        gl_Triangle(s2, s, T, &side);
        s = s2;
    }
}

void gl_CircularArrow(const Pt3D& C, const Pt3D& N, const Pt3D& R, double a) {
    // Leaves before the attributes are pushed, so there is nothing to pop.
    if (a == 0.0)
        return;
    PushSolidAttributes();
    Pt3D points[41];
    points[0] = R.Length() > 0.0 ? C + Pt3D_Unit(R) * a : C;
    Matrix3D turn;
    // Forty steps of 9 degrees make the full circle, so points[40] falls back on points[0] and
    // gives tangents[39] its following neighbour.
    Matrix3D::AxisRotation(&turn, C, N, 9.0);
    for (int i = 1; i <= 40; ++i)
        points[i] = Turned(turn, points[i - 1]);
    Pt3D tangents[40];
    // The circle is closed: the point before points[0] is points[39].
    tangents[0] = Pt3D_Unit(points[1] - points[39]);
    for (int i = 1; i < 40; ++i)
        tangents[i] = Pt3D_Unit(points[i + 1] - points[i - 1]);
    gl_Tube(points, 40, a / 6.0, tangents);
    // The head sits at 270 degrees, where the tube stops. For a = 6 the tube has radius 1, and the
    // cone has base radius 3 and length 6.
    const Pt3D tip = points[30] + tangents[30] * a;
    gl_Cone(points[30], tip, points[30] - C, a / 2.0);
    glPopAttrib();
}
