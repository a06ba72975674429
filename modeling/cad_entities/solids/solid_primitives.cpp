// The primitive solids' builders, parameter getters and setters.
#include "modeling/cad_entities/solids/solid_primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_ops.h"
#include "modeling/cad_entities/workplane/cp.h"

namespace {

// A vector shorter than 1e-14 is left as it is.
Pt3D Unit(const Pt3D& v) {
    // A vector this short comes back unscaled, so a caller that multiplies the result by a length
    // gets almost no offset rather than a division by zero.
    const double len = std::sqrt(v * v);
    return len < 1e-14 ? v : v * (1.0 / len);
}

double Len(const Pt3D& v) {
    return std::sqrt(v * v);
}

Pt3D Mid(const Pt3D& a, const Pt3D& b) {
    return (a + b) * 0.5;
}

// Distance from p to the line through a along dir.
double LineDistance(const Pt3D& p, const Pt3D& a, const Pt3D& dir) {
    const Pt3D u = Unit(dir);
    // Taking out the part of d along u leaves the perpendicular part. For p = (3, 4, 0), a at the
    // origin and dir = (5, 0, 0), d * u is 3, the rest is (0, 4, 0) and the distance is 4.
    const Pt3D d = p - a;
    return Len(d - u * (d * u));
}

// The extent of b from a along dir: the distance from a to b's foot on the line.
double Extent(const Pt3D& a, const Pt3D& b, const Pt3D& dir) {
    // The projection loses its sign here, so a caller that must know on which side of a the point
    // b lies has to take the dot product itself.
    return std::fabs((b - a) * Unit(dir));
}

// An index past the defining points gives a default Pt3D, so code shared by all forms of a
// primitive can read pt1 and pt2 even where the form does not have them.
Pt3D Pt(const SolidClass& s, int i) {
    return s.NumDefPts() > i ? s.RefPts(i) : Pt3D();
}

// Writes past the defining points are dropped without notice; a setter can move the points of a
// solid but cannot add one.
void SetPt(SolidClass& s, int i, const Pt3D& p) {
    if (s.NumDefPts() > i)
        s.SetPts(i, p.x, p.y, p.z);
}

// The half extents of the rectangle of pt0, pt1 measured from its midpoint:
// along X (to the line through pt0 along Y) and along Y.
void HalfExtents(const SolidClass& s, double* hx, double* hy) {
    // pt0 and pt1 must lie in one base plane, since an offset along the normal would enter both
    // distances. With pt0 = (0, 0, 0), pt1 = (6, 4, 0) and the world axes, the midpoint is (3, 2,
    // 0), hx is 3 and hy is 2.
    const Pt3D m = Mid(Pt(s, 0), Pt(s, 1));
    *hx = LineDistance(m, Pt(s, 0), s.data.YAxis);
    *hy = LineDistance(m, Pt(s, 0), s.data.XAxis);
}

// The signed height of pt2 over the base plane through pt0.
double SignedHeight(const SolidClass& s) {
    // Positive on the side the normal points to, negative below the base; callers that need a size
    // take fabs, those that place a centre keep the sign.
    return (Pt(s, 2) - Pt(s, 0)) * Solid_Normal(s);
}

// X := unit(Y x a), or unit(X x a) when |Y x a| < 0.001; then Y := unit(a x X).
void Reframe(SolidClass& s, const Pt3D& a) {
    // The frame is turned so that its normal, X x Y, runs along a. With X = (1, 0, 0), Y = (0, 1,
    // 0) and a = (0, 0, 5), Y x a is (5, 0, 0), so X and Y stay as they are and the normal is (0,
    // 0, 1).
    Pt3D x = s.data.YAxis ^ a;
    // The cross product vanishes when a is parallel to Y, so the old X takes over. This has to
    // happen before XAxis is overwritten below. As a is not normalised, the limit also depends on
    // its length.
    if (Len(x) < 0.001)
        x = s.data.XAxis ^ a;
    x = Unit(x);
    s.data.XAxis = x;
    s.data.YAxis = Unit(a ^ x);
}

}  // namespace

// The normal is not stored but follows from the two axes at each call, so any change of XAxis or
// YAxis changes heights and centres computed afterwards.
Pt3D Solid_Normal(const SolidClass& solid) {
    return Unit(solid.data.XAxis ^ solid.data.YAxis);
}

// ---- sphere ----------------------------------------------------------------------

void Solid_GetSphereParams(const SolidClass& s, double* radius, Pt3D* centre) {
    // The stored radius and pt0 are the answer for the plain form; the two other forms replace
    // what their points define.
    double r = s.data.D1;
    Pt3D c = Pt(s, 0);
    switch (s.IsSubType()) {
        case solidsub::sphereAxis:
            r = Len(Pt(s, 1) - Pt(s, 0));
            break;
        case solidsub::sphereBox: {
            double hx, hy;
            HalfExtents(s, &hx, &hy);
            r = std::min(hx, hy);
            // The sphere rests on the base plane and fits the shorter side. For corners (0, 0, 0)
            // and (6, 4, 0) the radius is min(3, 2) = 2 and, with the normal along Z, the centre
            // is (3, 2, 2).
            c = Mid(Pt(s, 0), Pt(s, 1)) + Solid_Normal(s) * r;
            break;
        }
        default:
            break;
    }
    if (radius != nullptr)
        *radius = r;
    if (centre != nullptr)
        *centre = c;
}

int16_t Solid_BuildSphere(SolidClass& s) {
    double r;
    Pt3D c;
    Solid_GetSphereParams(s, &r, &c);
    // The radius measured from the points is written back, so D1 agrees with the sphere that is
    // asked of the kernel.
    s.data.D1 = r;
    return SOLID_OP(ACIS_MakeSphere, &s, &s, c, r);
}

void Solid_SetSphereParams(SolidClass& s, const Pt3D& centre, double radius) {
    // Both points are copied before any SetPt, because the axis form still needs the old direction
    // from pt0 to pt1 after pt0 has moved.
    const Pt3D p0 = Pt(s, 0), p1 = Pt(s, 1);
    s.data.D1 = radius;
    const Pt3D X = Unit(s.data.XAxis), Y = Unit(s.data.YAxis), N = Solid_Normal(s);
    switch (s.IsSubType()) {
        case solidsub::sphere:
            SetPt(s, 0, centre);
            break;
        case solidsub::sphereAxis:
            SetPt(s, 0, centre);
            SetPt(s, 1, centre + Unit(p1 - p0) * radius);
            break;
        case solidsub::sphereBox:
            // Both corners land on the plane one radius below the centre, so the getter finds the
            // same sphere again. Centre (3, 2, 2) with radius 2 gives (1, 0, 0) and (5, 4, 0):
            // half extents 2 and 2, centre (3, 2, 2).
            SetPt(s, 0, centre - (X + Y + N) * radius);
            SetPt(s, 1, centre + (X + Y - N) * radius);
            break;
        default:
            break;
    }
}

// ---- slab --------------------------------------------------------------------------

int16_t Solid_BuildSlab(SolidClass& s) {
    // The defining points form the outline in their stored order, however many there are. YAxis is
    // used without normalising, so D1 is a true length only while YAxis has unit length.
    std::vector<Pt3D> outline;
    for (int32_t i = 0; i < s.NumDefPts(); ++i)
        outline.push_back(s.RefPts(i));
    return SOLID_OP(ACIS_MakeSlab, &s, &s, outline, s.data.YAxis * s.data.D1, s.data.D2);
}

// ---- block ---------------------------------------------------------------------------

void Solid_GetBlockParams(const SolidClass& s, SolidSizes3* sizes, Pt3D* centre) {
    // The sizes are handed out as stored, while the centre is worked out from the present points;
    // for the box and axis forms the fields match the points once Solid_BuildBlock has derived
    // them.
    const Pt3D N = Solid_Normal(s);
    Pt3D c;
    switch (s.IsSubType()) {
        case solidsub::blockAxis:
            c = Mid(Pt(s, 0), Pt(s, 1));
            break;
        case solidsub::blockBox:
            // The signed height puts the centre on the side where pt2 lies. For pt0 = (0, 0, 0),
            // pt1 = (4, 2, 0) and pt2 = (4, 2, -6) with the normal along Z it is (2, 1, -3).
            c = Mid(Pt(s, 0), Pt(s, 1)) + N * (SignedHeight(s) / 2);
            break;
        default:
            // In the plain form pt0 is the centre of the base, so the block's centre is half of D3
            // above it.
            c = Pt(s, 0) + N * (s.data.D3 / 2);
            break;
    }
    if (sizes != nullptr)
        *sizes = {s.data.D1, s.data.D2, s.data.D3};
    if (centre != nullptr)
        *centre = c;
}

// Brings D1 to D3, and for the axis form the frame, in line with the points before the kernel
// call. The plain form has nothing to derive and uses its fields as they are.
int16_t Solid_BuildBlock(SolidClass& s) {
    const Pt3D p0 = Pt(s, 0), p1 = Pt(s, 1);
    if (s.IsSubType() == solidsub::blockAxis) {
        s.data.D3 = Len(p1 - p0);
        Reframe(s, p1 - p0);
    } else if (s.IsSubType() == solidsub::blockBox) {
        const Pt3D N = Solid_Normal(s);
        s.data.D1 = Extent(p0, p1, s.data.XAxis);
        // Each degenerate size borrows the one before it, so the order D1, D2, D3 matters. A base
        // of 4 by 0 gets D2 = 4; with no width along X either, D1 and then D2 become 1.
        if (s.data.D1 < 0.0001)
            s.data.D1 = 1.0;
        s.data.D2 = Extent(p0, p1, s.data.YAxis);
        if (s.data.D2 < 0.0001)
            s.data.D2 = s.data.D1;
        const double h = SignedHeight(s);
        s.data.D3 = std::fabs(h);
        if (s.data.D3 < 0.0001)
            s.data.D3 = s.data.D2;
        // pt2 above the base corner at the height; a zero component stays zero.
        const Pt3D along = N * h;
        // pt2 is moved to stand straight over pt1 and keeps its side of the base. With pt1 = (4,
        // 2, 0) and pt2 = (1, 1, -6), h is -6 and pt2 becomes (4, 2, -6).
        SetPt(s, 2, p1 + (Len(along) < 1e-14 ? along : Unit(along) * s.data.D3));
    }
    SolidSizes3 sizes;
    Pt3D c;
    // Has to follow the derivation above, since it reads D1 to D3 and the pt2 just written.
    Solid_GetBlockParams(s, &sizes, &c);
    return SOLID_OP(ACIS_MakeBlock, &s, &s, c, s.data.XAxis, s.data.YAxis, sizes.x, sizes.y, sizes.z);
}

void Solid_SetBlockParams(SolidClass& s, const SolidSizes3& sizes) {
    const Pt3D p0 = Pt(s, 0), p1 = Pt(s, 1), p2 = Pt(s, 2);
    s.data.D1 = sizes.x;
    s.data.D2 = sizes.y;
    s.data.D3 = sizes.z;
    const Pt3D X = Unit(s.data.XAxis), Y = Unit(s.data.YAxis), N = Solid_Normal(s);
    if (s.IsSubType() == solidsub::blockAxis) {
        // pt0 and the direction of the axis stay fixed; only the far end moves to the new height.
        SetPt(s, 1, p0 + Unit(p1 - p0) * sizes.z);
    } else if (s.IsSubType() == solidsub::blockBox) {
        // The signs keep the block in the quadrant it was drawn in, seen from pt0, and zero counts
        // as positive. With pt0 at the origin and pt1 = (-4, 2, 0), new sizes 10 and 6 put pt1 at
        // (-10, 6, 0).
        const double sx = (p1 - p0) * X < 0 ? -1.0 : 1.0;
        const double sy = (p1 - p0) * Y < 0 ? -1.0 : 1.0;
        const double sn = (p2 - p1) * N < 0 ? -1.0 : 1.0;
        const Pt3D n1 = p0 + X * (sx * sizes.x) + Y * (sy * sizes.y);
        SetPt(s, 1, n1);
        SetPt(s, 2, n1 + N * (sn * sizes.z));
    }
}

// ---- pyramid and prism -------------------------------------------------------------

namespace {

// The fields both kinds derive before a build; answers the centre.
Pt3D DeriveProfile(SolidClass& s, uint8_t axisForm, uint8_t boxForm) {
    const Pt3D p0 = Pt(s, 0), p1 = Pt(s, 1);
    if (s.IsSubType() == axisForm) {
        s.data.D1 = Len(p1 - p0);
        // Once reframed, the normal runs from pt0 to pt1, so the axis form can share the last
        // return: D1 / 2 along it is the middle of the axis.
        Reframe(s, p1 - p0);
    } else if (s.IsSubType() == boxForm) {
        double hx, hy;
        HalfExtents(s, &hx, &hy);
        s.data.D2 = hx;
        // D3 is the ratio of the Y radius to the X radius, which is why consumers multiply D2 by
        // D3. Half extents 3 and 1.5 give D2 = 3 and D3 = 0.5; a base with almost no width gets
        // ratio 1 to avoid the division.
        s.data.D3 = hx < 1e-6 ? 1.0 : hy / hx;
        const double h = SignedHeight(s);
        // D1 is stored without sign, and a nearly flat box takes the radius as its height. The
        // centre below uses the signed h, so a box drawn downwards has its centre under the base.
        s.data.D1 = std::fabs(h) < 0.001 ? s.data.D2 : std::fabs(h);
        return Mid(p0, p1) + Solid_Normal(s) * (h / 2);
    }
    return p0 + Solid_Normal(s) * (s.data.D1 / 2);
}

// The reading counterpart of DeriveProfile: it changes nothing, so for the axis form it relies on
// the frame and D1 already matching the axis points, as a build leaves them.
Pt3D ProfileCentre(const SolidClass& s, uint8_t boxForm) {
    if (s.IsSubType() == boxForm)
        return Mid(Pt(s, 0), Pt(s, 1)) + Solid_Normal(s) * (SignedHeight(s) / 2);
    return Pt(s, 0) + Solid_Normal(s) * (s.data.D1 / 2);
}

// Must run before the caller stores the new sizes, because the box form finds its fixed corner
// from the old D2 and D3.
void SetProfile(SolidClass& s, const ProfileSizes& sizes, uint8_t axisForm, uint8_t boxForm) {
    const Pt3D p0 = Pt(s, 0), p1 = Pt(s, 1);
    const Pt3D X = Unit(s.data.XAxis), Y = Unit(s.data.YAxis), N = Solid_Normal(s);
    if (s.IsSubType() == axisForm) {
        SetPt(s, 1, p0 + Unit(p1 - p0) * sizes.height);
    } else if (s.IsSubType() == boxForm) {
        // The old corner from the old radius and ratio; the base grows from it.
        const Pt3D m = Mid(p0, p1);
        // This is the corner at the low end of both X and Y, whichever corner pt0 was before. With
        // midpoint (3, 2, 0), D2 = 2 and D3 = 1 it is (1, 0, 0); a new radius of 5 at ratio 1 then
        // puts n1 at (11, 10, 0).
        const Pt3D n0 = m - X * s.data.D2 - Y * (s.data.D2 * s.data.D3);
        const Pt3D n1 = n0 + X * (2 * sizes.radius) + Y * (2 * sizes.radius * sizes.ratio);
        SetPt(s, 0, n0);
        SetPt(s, 1, n1);
        SetPt(s, 2, n1 + N * sizes.height);
    }
}

}  // namespace

void Solid_GetPyramidParams(const SolidClass& s, Pt3D* centre, PyramidParams* params, int* sides) {
    if (centre != nullptr)
        *centre = ProfileCentre(s, solidsub::pyramidBox);
    // The third value is the Y radius, already multiplied out, and not the ratio that
    // Solid_SetPyramidParams takes.
    if (params != nullptr)
        *params = {s.data.D1, s.data.D2, s.data.D2 * s.data.D3, s.data.D4};
    if (sides != nullptr)
        *sides = s.data.S1;
}

void Solid_GetPrismParams(const SolidClass& s, Pt3D* centre, PyramidParams* params, int* sides) {
    if (centre != nullptr)
        *centre = ProfileCentre(s, solidsub::prismBox);
    // A prism has no top radius of its own, so that place is filled with 0 and D4 is not read.
    if (params != nullptr)
        *params = {s.data.D1, s.data.D2, s.data.D2 * s.data.D3, 0.0};
    if (sides != nullptr)
        *sides = s.data.S1;
}

int16_t Solid_BuildPyramid(SolidClass& s) {
    // Kept as a statement of its own because it rewrites D1 to D3 and the axes; C++ does not fix
    // the order in which call arguments are evaluated, so nested in the call it could run after
    // they were read.
    const Pt3D c = DeriveProfile(s, solidsub::pyramidAxis, solidsub::pyramidBox);
    return SOLID_OP(ACIS_MakePyramid, &s, &s, c, s.data.XAxis, s.data.YAxis, s.data.D1, s.data.D2,
                    s.data.D2 * s.data.D3, s.data.D4, s.data.S1);
}

int16_t Solid_BuildPrism(SolidClass& s) {
    const Pt3D c = DeriveProfile(s, solidsub::prismAxis, solidsub::prismBox);
    return SOLID_OP(ACIS_MakePrism, &s, &s, c, s.data.XAxis, s.data.YAxis, s.data.D1, s.data.D2,
                    s.data.D2 * s.data.D3, s.data.S1);
}

void Solid_SetPyramidParams(SolidClass& s, const ProfileSizes& sizes) {
    // Comes first, while D2 and D3 still hold the old radius and ratio; the other order would
    // shift the fixed corner of a box.
    SetProfile(s, sizes, solidsub::pyramidAxis, solidsub::pyramidBox);
    s.data.D1 = sizes.height;
    s.data.D2 = sizes.radius;
    s.data.D3 = sizes.ratio;
    s.data.D4 = sizes.topRadius;
}

void Solid_SetPrismParams(SolidClass& s, const ProfileSizes& sizes) {
    SetProfile(s, sizes, solidsub::prismAxis, solidsub::prismBox);
    s.data.D1 = sizes.height;
    s.data.D2 = sizes.radius;
    s.data.D3 = sizes.ratio;
}

// ---- cylinder and cone ------------------------------------------------------------

namespace {

bool IsCylinder(const SolidClass& s) {
    // The cylinder's subtypes are consecutive codes, so taking away the first one leaves the form:
    // 1 is the axis form, 2 the box form, the rest is the plain form. The cone is numbered the
    // same way.
    return s.IsSubType() >= solidsub::cylinder && s.IsSubType() <= solidsub::cylinderBox;
}

}  // namespace

void Solid_GetCylinderParams(const SolidClass& s, Pt3D* base, Pt3D* top, CylinderParams* params) {
    const Pt3D N = Solid_Normal(s);
    const uint8_t sub = IsCylinder(s) ? s.IsSubType() - solidsub::cylinder : s.IsSubType() - solidsub::cone;
    Pt3D b = Pt(s, 0), t;
    if (sub == 1) {
        t = Pt(s, 1);
    } else if (sub == 2) {
        b = Mid(Pt(s, 0), Pt(s, 1));
        // A top corner on the base plane gives the fallback height D4 above it.
        const double h = SignedHeight(s);
        // Solid_BuildCylinderCone stores the radius in D4 for a flat box, so both agree: with
        // radius 5 and pt2 on the base plane, the top lies 5 above the base.
        t = b + N * (std::fabs(h) < 0.001 ? s.data.D4 : h);
    } else {
        t = b + N * s.data.D4;
    }
    if (base != nullptr)
        *base = b;
    if (top != nullptr)
        *top = t;
    // The two radii are D1 and D1 times the ratio D2; a radius of 4 with ratio 0.5 gives 4 and 2.
    if (params != nullptr)
        *params = {s.data.D1, s.data.D1 * s.data.D2, s.data.D3, s.data.D4};
}

int16_t Solid_BuildCylinderCone(SolidClass& s) {
    const Pt3D p0 = Pt(s, 0), p1 = Pt(s, 1);
    const uint8_t sub = IsCylinder(s) ? s.IsSubType() - solidsub::cylinder : s.IsSubType() - solidsub::cone;
    if (sub == 1) {
        s.data.D4 = Len(p1 - p0);
        Reframe(s, p1 - p0);
    } else if (sub == 2) {
        double hx, hy;
        HalfExtents(s, &hx, &hy);
        s.data.D1 = hx;
        s.data.D2 = hx < 1e-6 ? 1.0 : hy / hx;
        // A cylinder's top radius follows the newly measured base radius, or it would taper; a
        // cone keeps the D3 it has.
        if (IsCylinder(s))
            s.data.D3 = s.data.D1;
        const double h = std::fabs(SignedHeight(s));
        s.data.D4 = h < 0.001 ? s.data.D1 : h;
    }
    Pt3D base, top;
    CylinderParams p;
    // Read only after the fields and the frame are set. It takes the signed height from the points
    // again, as D4 has lost the sign.
    Solid_GetCylinderParams(s, &base, &top, &p);
    // The last argument is a point one unit from the base centre along X, not a direction.
    return SOLID_OP(ACIS_MakeCylinderCone, &s, &s, base, top, p.radiusX, p.radiusY, p.topRadius,
                    base + Unit(s.data.XAxis));
}

void Solid_SetCylinderParams(SolidClass& s, const ProfileSizes& sizes) {
    // The fields are stored first here, so the box corners below come from the new radius and the
    // box grows evenly about its midpoint. Solid_SetConeParams stores them last and holds one
    // corner instead.
    s.data.D4 = sizes.height;
    s.data.D1 = sizes.radius;
    s.data.D2 = sizes.ratio;
    s.data.D3 = sizes.topRadius;
    const Pt3D p0 = Pt(s, 0), p1 = Pt(s, 1);
    const Pt3D X = Unit(s.data.XAxis), Y = Unit(s.data.YAxis);
    const uint8_t sub = IsCylinder(s) ? s.IsSubType() - solidsub::cylinder : s.IsSubType() - solidsub::cone;
    if (sub == 1) {
        SetPt(s, 1, p0 + Unit(p1 - p0) * s.data.D4);
    } else if (sub == 2) {
        const Pt3D m = Mid(p0, p1);
        const Pt3D ex = X * (2 * s.data.D1), ey = Y * (2 * s.data.D1 * s.data.D2);
        // With midpoint (3, 2, 0), a new radius of 5 and ratio 1, the corners become (-2, -3, 0)
        // and (8, 7, 0).
        const Pt3D n0 = m - X * s.data.D1 - Y * (s.data.D1 * s.data.D2);
        const Pt3D n1 = n0 + ex + ey;
        SetPt(s, 0, n0);
        SetPt(s, 1, n1);
        // ex ^ ey points along the normal only while radius and ratio are positive; if either is
        // zero the product is zero and pt2 falls on pt1.
        SetPt(s, 2, n1 + Unit(ex ^ ey) * s.data.D4);
    }
}

void Solid_SetConeParams(SolidClass& s, const ProfileSizes& sizes) {
    const Pt3D p0 = Pt(s, 0), p1 = Pt(s, 1);
    const Pt3D X = Unit(s.data.XAxis), Y = Unit(s.data.YAxis), N = Solid_Normal(s);
    const uint8_t sub = s.IsSubType() - solidsub::cone;
    if (sub == 1) {
        SetPt(s, 1, p0 + Unit(p1 - p0) * sizes.height);
    } else if (sub == 2) {
        // The old corner from the old radius and ratio; the base grows from it.
        const Pt3D m = Mid(p0, p1);
        // Needs D1 and D2 from before the change, which is why all four fields are stored at the
        // end of the function.
        const Pt3D n0 = m - X * s.data.D1 - Y * (s.data.D1 * s.data.D2);
        const Pt3D n1 = n0 + X * (2 * sizes.radius) + Y * (2 * sizes.radius * sizes.ratio);
        SetPt(s, 0, n0);
        SetPt(s, 1, n1);
        SetPt(s, 2, n1 + N * sizes.height);
    }
    s.data.D4 = sizes.height;
    s.data.D1 = sizes.radius;
    s.data.D2 = sizes.ratio;
    s.data.D3 = sizes.topRadius;
}

// ---- torus ------------------------------------------------------------------------------

void Solid_GetTorusParams(const SolidClass& s, Pt3D* centre, double* major, double* minor) {
    Pt3D c = Pt(s, 0);
    // Only the box form has its centre away from pt0: over the middle of the base, halfway up to
    // pt2.
    if (s.IsSubType() == solidsub::torusBox)
        c = Mid(Pt(s, 0), Pt(s, 1)) + Solid_Normal(s) * (SignedHeight(s) / 2);
    if (centre != nullptr)
        *centre = c;
    if (major != nullptr)
        *major = s.data.D1;
    if (minor != nullptr)
        *minor = s.data.D2;
}

int16_t Solid_BuildTorus(SolidClass& s) {
    const Pt3D p0 = Pt(s, 0), p1 = Pt(s, 1);
    if (s.IsSubType() == solidsub::torusAxis) {
        // The line from pt0 to pt1 is a radius of the ring, not its axis of rotation, so it
        // becomes X and its length the major radius. D2 is left as set.
        s.data.D1 = Len(p1 - p0);
        const Pt3D x = Unit(p1 - p0);
        Pt3D z(0, 0, 1);
        // World Z cannot span a frame with an x parallel to it, in either direction, so world Y
        // steps in. For x = (1, 0, 0) Y becomes (0, 1, 0); for x = (0, 0, 1) it becomes (1, 0, 0).
        if (Len(x - z) < 0.0001 || Len(x + z) < 0.0001)
            z = Pt3D(0, 1, 0);
        s.data.XAxis = x;
        s.data.YAxis = Unit(z ^ x);
    } else if (s.IsSubType() == solidsub::torusBox) {
        double hx, hy;
        HalfExtents(s, &hx, &hy);
        const double o = std::min(hx, hy);
        double t = std::fabs(SignedHeight(s));
        if (t < 0.001) {
            t = o / 2;
            // A flat box gets half the outer radius as height, and pt2 is moved to match, because
            // the centre is worked out from pt2 below.
            SetPt(s, 2, p1 + Solid_Normal(s) * t);
        }
        s.data.D2 = t / 2;
        // Keeps the minor radius from exceeding the major one. Outer radius 8 and height 4 give D2
        // = 2 and D1 = 6; height 12 would give D2 = 6, which is over 4, so D2 becomes 2 and D1 is
        // 6 again.
        if (o / 2 < s.data.D2)
            s.data.D2 = o / 4;
        s.data.D1 = o - s.data.D2;
    }
    Pt3D c;
    Solid_GetTorusParams(s, &c, nullptr, nullptr);
    return SOLID_OP(ACIS_MakeTorus, &s, &s, c, s.data.XAxis, s.data.YAxis, s.data.D1, s.data.D2);
}

void Solid_SetTorusParams(SolidClass& s, const Pt3D& centre, double major, double minor) {
    const Pt3D p0 = Pt(s, 0), p1 = Pt(s, 1);
    s.data.D1 = major;
    s.data.D2 = minor;
    const Pt3D X = Unit(s.data.XAxis), Y = Unit(s.data.YAxis), N = Solid_Normal(s);
    switch (s.IsSubType()) {
        case solidsub::torus:
            SetPt(s, 0, centre);
            break;
        case solidsub::torusAxis:
            SetPt(s, 0, centre);
            SetPt(s, 1, centre + Unit(p1 - p0) * major);
            break;
        case solidsub::torusBox: {
            // The ring reaches major + minor from its centre. With 6 and 2 around the origin the
            // corners are (-8, -8, -2), (8, 8, -2) and (8, 8, 2), from which a build derives 6 and
            // 2 again; this holds while minor is not larger than major.
            const double a = major + minor;
            SetPt(s, 0, centre - X * a - Y * a - N * minor);
            SetPt(s, 1, centre + X * a + Y * a - N * minor);
            SetPt(s, 2, centre + X * a + Y * a + N * minor);
            break;
        }
        default:
            break;
    }
}

// ---- ellipsoid ------------------------------------------------------------------------

int16_t Solid_BuildEllipsoid(SolidClass& s) {
    const Pt3D p0 = Pt(s, 0), p1 = Pt(s, 1), p2 = Pt(s, 2);
    if (s.IsSubType() == solidsub::ellipsoidAxis) {
        s.data.D1 = Len(p1 - p0);
        // Radii not given yet take the length of the axis, so a new axis form starts as a sphere.
        if (s.data.D2 < 1e-6)
            s.data.D2 = s.data.D1;
        if (s.data.D3 < 1e-6)
            s.data.D3 = s.data.D1;
        EllipsoidClass::AlignToAxis(s);
    } else if (s.IsSubType() == solidsub::ellipsoidBox) {
        const Pt3D X = Unit(s.data.XAxis), N = Solid_Normal(s);
        // f is the foot of pt1 on the X line through pt0, which splits the base into its two
        // sides. For (0, 0, 0) and (6, 4, 0) it is (6, 0, 0), so D1 is 3 and D2 is 2.
        const Pt3D f = p0 + X * ((p1 - p0) * X);
        s.data.D1 = Len(f - p0) / 2;
        s.data.D2 = Len(p1 - f) / 2;
        // Only the part of pt2 along the normal counts, so a pt2 off to the side does not lengthen
        // the radius. Without any height D3 keeps its earlier value.
        const Pt3D g = p1 + N * ((p2 - p1) * N);
        if (Len(g - p1) > 1e-6)
            s.data.D3 = Len(g - p1) / 2;
    }
    return SOLID_OP(ACIS_MakeEllipsoid, &s, &s, EllipsoidClass::GetCenter(s), s.data.XAxis, s.data.YAxis,
                    s.data.D1, s.data.D2, s.data.D3);
}

void Solid_GetEllipsoidParams(const SolidClass& s, SolidSizes3* radii, Pt3D* centre) {
    // The stored radii are a starting point; whatever the form defines by its points is measured
    // afresh, so the answer follows a moved point before the next build.
    SolidSizes3 r{s.data.D1, s.data.D2, s.data.D3};
    Pt3D c = Pt(s, 0);
    if (s.IsSubType() == solidsub::ellipsoidAxis) {
        r.x = Len(Pt(s, 1) - Pt(s, 0));
    } else if (s.IsSubType() == solidsub::ellipsoidBox) {
        const Pt3D X = Unit(s.data.XAxis);
        const Pt3D f = Pt(s, 0) + X * ((Pt(s, 1) - Pt(s, 0)) * X);
        r.x = Len(f - Pt(s, 0)) / 2;
        r.y = Len(Pt(s, 1) - f) / 2;
        r.z = Len(Pt(s, 1) - Pt(s, 2)) / 2;
        c = EllipsoidClass::GetCenter(s);
    }
    if (radii != nullptr)
        *radii = r;
    if (centre != nullptr)
        *centre = c;
}

void Solid_SetEllipsoidParams(SolidClass& s, const Pt3D& centre, double rx, double ry, double rn) {
    const Pt3D p0 = Pt(s, 0), p1 = Pt(s, 1);
    const Pt3D X = Unit(s.data.XAxis), Y = Unit(s.data.YAxis), N = Solid_Normal(s);
    switch (s.IsSubType()) {
        case solidsub::ellipsoid:
            s.data.D1 = rx, s.data.D2 = ry, s.data.D3 = rn;
            SetPt(s, 0, centre);
            break;
        case solidsub::ellipsoidAxis:
            SetPt(s, 0, centre);
            SetPt(s, 1, centre + Unit(p1 - p0) * rx);
            // D1 is not written, since the build measures it from pt0 to pt1.
            s.data.D2 = ry, s.data.D3 = rn;
            break;
        case solidsub::ellipsoidBox:
            // The box form stores the radii in its points alone, and D1 to D3 follow at the next
            // build. Radii 3, 2 and 5 give sides of 6, 4 and 10, which the build halves.
            SetPt(s, 0, centre - X * rx - Y * ry - N * rn);
            SetPt(s, 1, centre + X * rx + Y * ry - N * rn);
            SetPt(s, 2, centre + X * rx + Y * ry + N * rn);
            break;
        default:
            break;
    }
}

// ---- the stage ---------------------------------------------------------------------------

int16_t Solid_BuildPrimitive(SolidClass& s) {
    const uint8_t sub = s.IsSubType();
    // The literals are the solidsub codes of each primitive and must change together with them;
    // the builder then tells the forms within a range apart.
    if (sub >= 100 && sub <= 102)
        return Solid_BuildSphere(s);
    if (sub == 110)
        return Solid_BuildSlab(s);
    if (sub >= 120 && sub <= 122)
        return Solid_BuildBlock(s);
    if (sub >= 130 && sub <= 132)
        return Solid_BuildPyramid(s);
    if (sub >= 135 && sub <= 137)
        return Solid_BuildPrism(s);
    // Cylinder and cone have separate ranges but share one builder, which tells them apart through
    // IsCylinder.
    if ((sub >= 140 && sub <= 142) || (sub >= 160 && sub <= 162))
        return Solid_BuildCylinderCone(s);
    if (sub >= 150 && sub <= 152)
        return Solid_BuildTorus(s);
    if (sub >= 163 && sub <= 165)
        return Solid_BuildEllipsoid(s);
    // Tells the caller that the subtype belongs to no primitive here, as distinct from the result
    // of a build that was tried.
    return SOLID_STAGE_NOT_MINE;
}

// ---- the kernel interface's names ---------------------------------------------------

namespace {

// Gives 0 without building when solid_Of finds no solid. The subtype is not checked against the
// builder, unlike in Solid_BuildPrimitive, so the caller has to choose the right one.
int16_t BuildAs(EntData* entity, int16_t (*build)(SolidClass&)) {
    SolidClass* solid = solid_Of(entity);
    return solid != nullptr ? build(*solid) : 0;
}

}  // namespace

int16_t GEI_BuildSphere(EntData* solid) {
    return BuildAs(solid, Solid_BuildSphere);
}
int16_t GEI_BuildEllipsoid(EntData* solid) {
    return BuildAs(solid, Solid_BuildEllipsoid);
}
int16_t GEI_BuildBlock(EntData* solid) {
    return BuildAs(solid, Solid_BuildBlock);
}
int16_t GEI_BuildCylinderCone(EntData* solid) {
    return BuildAs(solid, Solid_BuildCylinderCone);
}
int16_t GEI_BuildPyramid(EntData* solid) {
    return BuildAs(solid, Solid_BuildPyramid);
}
int16_t GEI_BuildPrism(EntData* solid) {
    return BuildAs(solid, Solid_BuildPrism);
}
int16_t GEI_BuildTorus(EntData* solid) {
    return BuildAs(solid, Solid_BuildTorus);
}
int16_t GEI_BuildSlab(EntData* solid) {
    return BuildAs(solid, Solid_BuildSlab);
}
