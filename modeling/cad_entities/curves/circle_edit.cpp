// Editing circles: the radius, angle and end setters on the def points, moving an
// end, reversing, transforming and cloning.
#include <cmath>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/circle_geom.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/math/matrix3d.h"

namespace {

// c + (p - c) rescaled to length r (p itself when it lies on c).
Pt3D OnRay(const Pt3D& c, const Pt3D& p, double r) {
    Pt3D v = p - c;
    Pt3D_WithLength(&v, v, r);
    return c + v;
}

}  // namespace

// Carries the whole circle along: each allocated def point gets the same offset as the centre, so
// the radius and the directions between points stay as they were. The offset has to be taken
// before data_.center is overwritten. A move from (1,0,0) to (4,0,0) adds (3,0,0) everywhere.
void CircleClass::MoveCenterTo(const Pt3D& p) {
    const Pt3D d = p - data_.center;
    const int32_t n = AllocatedPts();
    Pt3D* pts = AccessPts(ENT_PTS_START);
    for (int32_t i = 0; i < n; ++i)
        pts[i] += d;
    Edit().center = p;
}

// Stores the radius and moves the def points to match it, so that points and fields tell the same
// story. Which point stays fixed depends on the subtype; SetRadiusConcentric is the variant that
// holds the centre for all of them. Update is not called here.
void CircleClass::SetRadius(double r) {
    const double old = data_.radius;
    Edit().radius = r;
    const int32_t n = AllocatedPts();
    const Pt3D c = data_.center;
    switch (Flags().subType) {
        case CIRCLE_CENTER_POINT:
        case CIRCLE_ARC_CENTER_SWEEP:
        case CIRCLE_ARC_CENTER_ENDS:
        case CIRCLE_ARC_ANGLES:
            // Point 0 is the centre for these kinds, so only point 1 slides along its ray. A third
            // point, where there is one, is left in place.
            if (n >= 2) {
                const Pt3D p = OnRay(RefPts(0), RefPts(1), r);
                SetPts(1, p.x, p.y, p.z);
            }
            break;
        case CIRCLE_THREE_POINTS:
            // All three points slide along their own radii about the stored centre, so the circle
            // through them keeps that centre and has radius r.
            for (int32_t i = 0; i < std::min<int32_t>(n, 3); ++i) {
                const Pt3D p = OnRay(c, RefPts(i), r);
                SetPts(i, p.x, p.y, p.z);
            }
            break;
        case CIRCLE_ARC_THREE_POINTS:
        case CIRCLE_ARC_THREE_POINTS_2: {
            if (n < 3)
                break;
            const Pt3D p0 = RefPts(0), p2 = RefPts(2);
            const double chord = Pt3D_Distance(p0, p2);
            // The diameter is the longest chord a circle can have: with ends 10 apart, r = 4
            // reaches only 8 and is refused. The def points are still untouched here, so putting
            // back the old radius undoes the whole call.
            if (2.0 * r < chord) {
                Edit().radius = old;  // no arc of that radius spans the chord
                break;
            }
            // The middle of the minor arc of radius r over the same chord, on the
            // side of the old arc's middle.
            const Pt3D mid = (p0 + p2) * 0.5;
            // Both ends stay, so only the middle point can absorb the new radius. The direction
            // from the centre to the chord's middle is square to the chord and needs no normal; it
            // vanishes when the chord is a diameter.
            Pt3D side = mid - c;
            if (side.Length() < 1e-9)
                side = RefPts(1) - mid;  // a half circle: towards the point it passed
            // The length given to OnRay is the arc's height over its chord. For a chord of 8 and r
            // = 5 the centre lies sqrt(25 - 16) = 3 from the chord, so the middle point goes 5 - 3
            // = 2 beyond it. The check above keeps the root's argument from going negative.
            const Pt3D p1 = OnRay(Pt3D(), side, r - std::sqrt(r * r - chord * chord / 4.0)) + mid;
            SetPts(1, p1.x, p1.y, p1.z);
            break;
        }
        case CIRCLE_DIAMETER:
            if (n >= 2) {
                // Point 0 is the fixed end of the diameter, so the middle shifts: with ends (0,0)
                // and (4,0), r = 3 puts point 1 at (6,0) and the middle moves from (2,0) to (3,0).
                const Pt3D p = OnRay(RefPts(0), RefPts(1), 2.0 * r);
                SetPts(1, p.x, p.y, p.z);
            }
            break;
        case CIRCLE_ARC_TANGENT:
            if (n >= 3) {
                // Start and end slide along their radii, which leaves their angles alone. The
                // tangent direction at the start is then unchanged too, so the handle keeps its
                // old offset from the start.
                const Pt3D oldStart = RefPts(0), oldHandle = RefPts(1);
                const Pt3D start = OnRay(c, oldStart, r);
                const Pt3D handle = start + (oldHandle - oldStart);
                const Pt3D end = OnRay(c, RefPts(2), r);
                const Pt3D pts[3] = {start, handle, end};
                AssignPts(pts, 3);
            }
            break;
        default:
            break;
    }
}

// Changes the radius about the stored centre, whatever the subtype, and then runs Update. Offset
// and OffsetToward rely on this; SetRadius would shift the centre of a diameter circle or of a
// three-point arc.
void CircleClass::SetRadiusConcentric(double r) {
    Edit().radius = r;
    const int32_t n = AllocatedPts();
    const Pt3D c = data_.center;
    switch (Flags().subType) {
        case CIRCLE_CENTER_POINT:
            if (n >= 2) {
                const Pt3D p = OnRay(RefPts(0), RefPts(1), r);
                SetPts(1, p.x, p.y, p.z);
            }
            break;
        case CIRCLE_THREE_POINTS:
        case CIRCLE_ARC_THREE_POINTS:
        case CIRCLE_ARC_THREE_POINTS_2:
            for (int32_t i = 0; i < std::min<int32_t>(n, 3); ++i) {
                const Pt3D p = OnRay(c, RefPts(i), r);
                SetPts(i, p.x, p.y, p.z);
            }
            break;
        case CIRCLE_ARC_CENTER_SWEEP:
        case CIRCLE_ARC_ANGLES:
            if (n >= 2) {
                const Pt3D p = OnRay(c, RefPts(1), r);
                SetPts(1, p.x, p.y, p.z);
            }
            break;
        case CIRCLE_ARC_CENTER_ENDS:
            if (n >= 3) {
                // The directions of both ends are taken from def point 0 but laid off from the
                // stored centre. Moving both by the same rule keeps the angle between them.
                const Pt3D p0 = RefPts(0);
                const Pt3D p1 = OnRay(Pt3D(), RefPts(1) - p0, r) + c;
                const Pt3D p2 = OnRay(Pt3D(), RefPts(2) - p0, r) + c;
                SetPts(1, p1.x, p1.y, p1.z);
                SetPts(2, p2.x, p2.y, p2.z);
            }
            break;
        case CIRCLE_DIAMETER:
            if (n >= 2) {
                // Both ends move, half the growth each: for centre (2,0) and r = 3 along x they
                // become (-1,0) and (5,0). Moving one end alone would drag the centre.
                const Pt3D u = Pt3D_Unit(RefPts(1) - RefPts(0));
                const Pt3D pts[2] = {c - u * r, c + u * r};
                AssignPts(pts, 2);
            }
            break;
        case CIRCLE_ARC_TANGENT:
            if (n >= 3) {
                const Pt3D oldStart = RefPts(0);
                const Pt3D start = OnRay(c, oldStart, r);
                const Pt3D pts[3] = {start, start + (RefPts(1) - oldStart), OnRay(c, RefPts(2), r)};
                AssignPts(pts, 3);
            }
            break;
        default:
            break;
    }
    // Runs last, when the radius and the points already agree.
    Update();
}

// The sign of the product tells whether p lies beyond the curve as seen from the centre; a point
// on the curve gives zero and counts as outside. Radius 5 and d = 2 give 7 outside and 3 inside.
// Going inwards by more than the radius comes out on the other side of the centre, so radius 2 and
// d = 5 give 3.
void CircleClass::OffsetToward(const Pt3D& p, double d) {
    Pt3D q;
    ClosestPoint(0, p, &q, nullptr, nullptr);
    const bool outside = (p - q) * (q - data_.center) >= 0.0;
    SetRadiusConcentric(outside ? data_.radius + d : std::abs(data_.radius - d));
}

// Stores the angle and puts the start def point at that angle on the circle. The start is point 0
// for three-point and tangent arcs, but point 1 where point 0 is the centre. The sweep in
// data_.angle is not touched and Update is not run.
void CircleClass::SetStartAngle(double a) {
    Edit().startAngle = a;
    const Pt3D P = PointAtAngle(a);
    switch (Flags().subType) {
        case CIRCLE_ARC_THREE_POINTS:
        case CIRCLE_ARC_THREE_POINTS_2:
            if (AllocatedPts() >= 1)
                SetPts(0, P.x, P.y, P.z);
            break;
        case CIRCLE_ARC_CENTER_SWEEP:
        case CIRCLE_ARC_CENTER_ENDS:
        case CIRCLE_ARC_ANGLES:
            if (AllocatedPts() >= 2)
                SetPts(1, P.x, P.y, P.z);
            break;
        case CIRCLE_ARC_TANGENT:
            if (AllocatedPts() >= 2) {
                // A handle of one radius along the arc's direction at the new start.
                const Pt3D h = P + (Pt3D_Unit(data_.normal) ^ (P - data_.center));
                SetPts(0, P.x, P.y, P.z);
                SetPts(1, h.x, h.y, h.z);
            }
            break;
        default:
            break;
    }
}

// Counterpart of SetStartAngle. The end is point 2 in each kind that stores one; an arc given by
// centre and sweep has no such point, so only the angle field changes.
void CircleClass::SetEndAngle(double a) {
    Edit().endAngle = a;
    switch (Flags().subType) {
        case CIRCLE_ARC_THREE_POINTS:
        case CIRCLE_ARC_CENTER_ENDS:
        case CIRCLE_ARC_THREE_POINTS_2:
        case CIRCLE_ARC_ANGLES:
        case CIRCLE_ARC_TANGENT:
            if (AllocatedPts() >= 3) {
                const Pt3D P = PointAtAngle(a);
                SetPts(2, P.x, P.y, P.z);
            }
            break;
        default:
            break;
    }
}

// Writes p as given, without pulling it onto the circle and without touching angles or running
// Update; MoveEndTo does the pulling.
void CircleClass::SetStartPoint(const Pt3D& p) {
    switch (Flags().subType) {
        case CIRCLE_ARC_THREE_POINTS:
        case CIRCLE_ARC_THREE_POINTS_2:
        case CIRCLE_ARC_TANGENT:
            if (AllocatedPts() >= 1)
                SetPts(0, p.x, p.y, p.z);
            break;
        case CIRCLE_ARC_CENTER_SWEEP:
        case CIRCLE_ARC_CENTER_ENDS:
        case CIRCLE_ARC_ANGLES:
            if (AllocatedPts() >= 2)
                SetPts(1, p.x, p.y, p.z);
            break;
        default:
            break;
    }
}

void CircleClass::SetEndPoint(const Pt3D& p) {
    switch (Flags().subType) {
        case CIRCLE_ARC_THREE_POINTS:
        case CIRCLE_ARC_THREE_POINTS_2:
        case CIRCLE_ARC_TANGENT:
            if (AllocatedPts() >= 3)
                SetPts(2, p.x, p.y, p.z);
            break;
        case CIRCLE_ARC_CENTER_SWEEP:
            if (AllocatedPts() >= 2) {
                // This kind stores no end point, so p is turned into a sweep measured from the
                // start. The start direction is first flattened into the circle's plane, because
                // circle_AngleOf expects a unit axis square to the normal. With the start at
                // (1,0), p at (0,-1) and normal +z the sweep is 270.
                const Pt3D n = Pt3D_Unit(data_.normal);
                const Pt3D start = RefPts(1);
                Edit().endAngle = AngleOf(p);
                Pt3D u = start - data_.center;
                Edit().angle = circle_AngleOf(data_.center, Pt3D_Unit(u - n * (u * n)), n, p);
            }
            break;
        case CIRCLE_ARC_CENTER_ENDS:
        case CIRCLE_ARC_ANGLES: {
            if (AllocatedPts() < 3)
                break;
            // The arc keeps its start and its middle and ends at p.
            Pt3D middle;
            // The middle is read from the curve as it stands, so this must come before the points
            // change.
            if (Evaluate(1, 0.5, &middle, nullptr) == 0)
                break;
            Pt3D c;
            if (circle_CenterFromThreePoints(data_.normal, RefPts(1), middle, p, &c, nullptr) == 0)
                break;
            // A new end with the old start and middle means another circle, so the centre moves as
            // well. Start (1,0), middle (0,1) and p = (-3,0) give the centre (-1,-1). When the
            // three points are collinear nothing is written and the arc stays as it was.
            SetPts(0, c.x, c.y, c.z);
            SetPts(2, p.x, p.y, p.z);
            break;
        }
        default:
            break;
    }
}

// Moves one end along the existing circle and runs Update. An end of 1 means the start, any other
// value the end. Returns 0 for a null point or when Update fails, else 1.
int16_t CircleClass::MoveEndTo(const Pt3D* point, int16_t end) {
    if (point == nullptr)
        return 0;
    const Pt3D P = OnRay(data_.center, *point, data_.radius);
    const int32_t n = AllocatedPts();
    const bool start = end == 1;
    switch (Flags().subType) {
        case CIRCLE_ARC_THREE_POINTS:
        case CIRCLE_ARC_THREE_POINTS_2:
        case CIRCLE_ARC_ANGLES:
            if (n >= 3) {
                // An arc by angles has its centre in point 0 and its ends in 1 and 2; three-point
                // arcs have their ends in 0 and 2, with the middle point left alone.
                const int32_t i = Flags().subType == CIRCLE_ARC_ANGLES ? (start ? 1 : 2) : (start ? 0 : 2);
                SetPts(i, P.x, P.y, P.z);
            }
            break;
        case CIRCLE_ARC_CENTER_SWEEP:
            if (start && n >= 2)
                SetPts(1, P.x, P.y, P.z);  // the end follows the sweep
            break;
        case CIRCLE_ARC_CENTER_ENDS:
            if (n >= 3) {
                if (start) {
                    SetPts(1, P.x, P.y, P.z);
                } else {
                    SetPts(2, point->x, point->y, point->z);  // Update pulls it onto the circle
                }
            }
            break;
        case CIRCLE_ARC_TANGENT:
            if (n >= 3) {
                if (start) {
                    // The handle keeps its length and follows the tangent at the new start.
                    const double h = Pt3D_Distance(RefPts(0), RefPts(1));
                    // The normal crossed with the radius gives the counterclockwise tangent: about
                    // +z, P = (5,0) yields (0,5), which is then cut to the old handle length. That
                    // length has to be measured before the points are overwritten.
                    Pt3D handle = Pt3D_Unit(data_.normal) ^ (P - data_.center);
                    Pt3D_WithLength(&handle, handle, h);
                    handle += P;
                    SetPts(0, P.x, P.y, P.z);
                    SetPts(1, handle.x, handle.y, handle.z);
                } else {
                    // The start and its tangent stay: the arc keeps its circle.
                    SetPts(2, P.x, P.y, P.z);
                }
            }
            break;
        default:
            break;
    }
    return Update() != 0 ? 1 : 0;
}

// Mode 0 reverses the curve, mode 1 only draws arrows for its direction, and other modes do
// nothing.
void CircleClass::Reverse(int16_t mode) {
    if (mode == 1) {
        DrawTravelArrows(data_.normal, 1.5);
        return;
    }
    if (mode != 0)
        return;
    const int32_t n = AllocatedPts();
    Pt3D oldEnd, endTangent;
    // The old end and its tangent are needed below and must be read before any point or the normal
    // changes.
    Evaluate(2, 1.0, &oldEnd, &endTangent);
    switch (Flags().subType) {
        case CIRCLE_CENTER_RADIUS:
        case CIRCLE_CENTER_POINT:
            Edit().normal = -data_.normal;
            break;
        case CIRCLE_THREE_POINTS:
        case CIRCLE_ARC_THREE_POINTS:
        case CIRCLE_ARC_THREE_POINTS_2:
            if (n >= 3) {
                // The ends trade places around the middle point, so the same points are run in the
                // opposite order. Unlike the other kinds, the normal is not negated here.
                const Pt3D pts[3] = {RefPts(2), RefPts(1), RefPts(0)};
                AssignPts(pts, 3);
            }
            break;
        case CIRCLE_ARC_CENTER_SWEEP:
            if (n >= 2)
                SetPts(1, oldEnd.x, oldEnd.y, oldEnd.z);
            // The sweep keeps its value; the flipped normal turns it the other way. An arc from 0
            // to 90 degrees now starts at 90 and turns 90 about the opposite axis, back to 0.
            Edit().normal = -data_.normal;
            break;
        case CIRCLE_ARC_CENTER_ENDS:
        case CIRCLE_ARC_ANGLES:
            if (n >= 3) {
                const Pt3D oldStart = RefPts(1);
                SetPts(2, oldStart.x, oldStart.y, oldStart.z);
                // The new start is the evaluated end rather than def point 2, which may lie off
                // the circle.
                SetPts(1, oldEnd.x, oldEnd.y, oldEnd.z);
            }
            Edit().normal = -data_.normal;
            break;
        case CIRCLE_ARC_TANGENT:
            if (n >= 3) {
                const double h = Pt3D_Distance(RefPts(0), RefPts(1));
                Pt3D back;
                Pt3D_WithLength(&back, endTangent, h);
                // The reversed arc leaves the old end against its old tangent. With the end (0,1),
                // its tangent (-1,0) and a handle of length 2, the new handle is (2,1).
                const Pt3D pts[3] = {oldEnd, oldEnd - back, RefPts(0)};
                AssignPts(pts, 3);
            }
            Edit().normal = -data_.normal;
            break;
        default:
            break;
    }
    Update();
}

void CircleClass::Transform(int kind, Matrix3D matrix) {
    // The kind handed back may differ from the one passed in, and the rest of the method goes by
    // the returned one.
    kind = TransformDefPoints(kind, matrix);
    if (kind == 1) {
        bool startMarked = false, handleMarked = false;
        for (const PointMark& mark : PointMarks()) {
            startMarked = startMarked || mark.index == 0;
            handleMarked = handleMarked || mark.index == 1;
        }
        // A tangent arc whose handle is not shown drags it along with its start.
        if (Flags().subType == CIRCLE_ARC_TANGENT && (Flags().displayOptions & 1) == 0 && startMarked &&
            !handleMarked && AllocatedPts() >= 2)
            AccessPts(ENT_PTS_START)[1] += Pt3D(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
    } else if (kind == 2 || kind == 3) {
        // The fields that are not def points have to follow the transform too. Normal and x axis
        // are directions, so they go through the direction transform, while the centre goes
        // through as a point.
        Pt3D axes[2] = {data_.normal, data_.xAxis};
        Pt3D_TransformDirections(2, axes, matrix);
        Edit().normal = axes[0];
        Edit().xAxis = axes[1];
        Matrix3D_TransformPoint(&Edit().center, data_.center, matrix);
        // Mirrored across the yz plane, a quarter arc from (1,0) to (0,1) about +z runs from
        // (-1,0) to (0,1) while its normal is still +z. Counterclockwise that would be 270
        // degrees; about -z it is the 90 of the image.
        const uint8_t subType = Flags().subType;
        // A mirror turns the arc's sense: the arc keeps covering the image.
        if (matrix.GetType() == MATRIX3D_MIRROR &&
            (subType == CIRCLE_ARC_CENTER_SWEEP || subType == CIRCLE_ARC_CENTER_ENDS ||
             subType == CIRCLE_ARC_THREE_POINTS_2 || subType == CIRCLE_ARC_ANGLES ||
             subType == CIRCLE_ARC_TANGENT))
            Edit().normal = -data_.normal;
        // Of the matrix types, only a scale changes the stored radius here.
        if (matrix.GetType() == MATRIX3D_SCALE)
            Edit().radius *= matrix.GetScalar();
    }
    FinishTransform(kind);
}

EntData* CircleClass::Clone(const Matrix3D& matrix) const {
    return curve_CloneWithFields(*this, matrix, true);
}
