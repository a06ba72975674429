// The outline of a polygon by its subtype (see poly.h): rectangles plain,
// rounded, with conic corners or as their inscribed circle, regular polygons,
// stars, and the points of free polygons and polygons from curves; the
// outline projected into its plane and its nearest point.
//
// Outlines are built into sized containers, so a free polygon or a chain of
// curves of any length keeps every point.
#include <cmath>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/circle_geom.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/polygons/poly.h"

namespace {

// Points of each conic corner (the end point is the next corner's start).
constexpr int kConicPoints = 16;
constexpr int kCirclePoints = 25;
// An arc includes both of its ends, so 8 points make 7 steps of 90 / 7, about 12.86 degrees each.
constexpr int kArcPoints = 8;

Pt3D WithLength(const Pt3D& v, double length) {
    Pt3D out;
    Pt3D_WithLength(&out, v, length);
    return out;
}

// The foot of q on the line through a along d (a itself for a zero d).
Pt3D Foot(const Pt3D& q, const Pt3D& a, const Pt3D& d) {
    // With u of unit length the dot product is the distance along the line. For a at the origin, d
    // = (2, 0, 0) and q = (3, 4, 0) the foot is (3, 0, 0).
    Pt3D u = d;
    if (!u.Normalize())
        return a;
    return a + u * ((q - a) * u);
}

Pt3D Mid(const Pt3D& a, const Pt3D& b) {
    return (a + b) * 0.5;
}

int Count(const PolyClass* polygon) {
    const double c = polygon->Block().countOrShape;
    // The range test has to come before the cast: converting a NaN or a double that int16_t cannot
    // hold is undefined. Such values count as 0, and a value like 5.9 truncates to 5. RectCorners
    // gives 0 and 1 meanings of their own when there are two def points.
    if (!std::isfinite(c) || std::fabs(c) > 32767)
        return 0;
    return static_cast<int16_t>(std::trunc(c));
}

// The order of the axes sets the sense of this normal, and with it the direction in which Regular
// and Star go round.
Pt3D PlaneNormal(const PolyClass* polygon) {
    return Pt3D_Unit(polygon->Block().xAxis ^ polygon->Block().yAxis);
}

// Gives 4 arcs of 8 points and the closing point, 33 in all. The straight sides need no points of
// their own: they are the gaps between the end of one arc and the start of the next.
void Rounded(PolyClass* polygon, std::vector<Pt3D>* out) {
    Pt3D c[5];
    PolyClass::RectCorners(polygon, c);
    const double r = PolyClass::UsedCornerRadius(polygon);
    const Pt3D axis = Pt3D_Unit((c[1] - c[0]) ^ (c[3] - c[0]));
    for (int k = 0; k < 4; ++k) {
        const Pt3D& corner = c[k];
        const Pt3D& next = c[k + 1];
        const Pt3D& prev = c[k == 0 ? 3 : k - 1];
        // For a corner at (0, 0), next at (10, 0), previous at (0, 10) and r = 2, a is (2, 0), b
        // is (0, 2) and the centre (2, 2). The arc then runs from (0, 2) to (2, 0).
        const Pt3D a = Pt3D_Unit(next - corner) * r;
        const Pt3D b = Pt3D_Unit(prev - corner) * r;
        const Pt3D centre = corner + a + b;
        // From the side toward the previous corner round to the side toward the next.
        const Pt3D from = -a, to = -b;
        // The quarter turn must go the short way from one side to the other, so its sign comes
        // from the two radii themselves.
        const double sign = ((from ^ to) * axis) < 0 ? -1.0 : 1.0;
        for (int i = 0; i < kArcPoints; ++i)
            out->push_back(centre + circle_Rotate(from, axis, sign * 90.0 * i / (kArcPoints - 1)));
    }
    out->push_back(out->front());
}

void InscribedCircle(PolyClass* polygon, std::vector<Pt3D>* out) {
    Pt3D c[5];
    PolyClass::RectCorners(polygon, c);
    const Pt3D centre = Mid(c[0], c[2]);
    // Half of each side pair's distance; the smaller one fits inside. A 10 by 4 rectangle gives 2
    // and 5, so the radius is 2.
    const double d1 = Pt3D_Distance(centre, Mid(c[0], c[1]));
    const double d2 = Pt3D_Distance(centre, Mid(c[1], c[2]));
    const double radius = std::min(d1, d2);
    // Building the outline also changes the polygon here: the block's corner radius is overwritten
    // with the radius of the circle.
    polygon->Block().cornerRadius = radius;
    Pt3D normal = (c[2] - c[1]) ^ (c[0] - c[1]);
    if (!normal.Normalize())
        normal = PlaneNormal(polygon);
    // PolarPoints writes through a bare pointer, so the vector must have its full size before the
    // call.
    out->resize(kCirclePoints);
    CircleClass::PolarPoints(centre, normal, radius, kCirclePoints, out->data());
}

// The point at t of the rational quadratic from p0 to p1 with apex a and middle weight w.
Pt3D ConicPoint(const Pt3D& p0, const Pt3D& a, const Pt3D& p1, double w, double t) {
    // At t = 0 only p0 has weight and at t = 1 only p1, so the curve meets both ends exactly. With
    // w = 0 the apex drops out and the points lie on the chord; a larger w pulls them toward the
    // apex.
    const double b0 = (1 - t) * (1 - t), b1 = 2 * w * t * (1 - t), b2 = t * t;
    const double sum = b0 + b1 + b2;
    return (p0 * b0 + a * b1 + p1 * b2) * (1.0 / sum);
}

void ConicCorners(PolyClass* polygon, std::vector<Pt3D>* out) {
    Pt3D c[5];
    PolyClass::RectCorners(polygon, c);
    const Pt3D e[4] = {Mid(c[0], c[1]), Mid(c[1], c[2]), Mid(c[2], c[3]), Mid(c[3], c[0])};
    // For this subtype the shared field holds the conic's shape value, not a count, so it is not
    // truncated by Count.
    const double w = conic_WeightOfRho(polygon->Block().countOrShape);
    // Corner k's curve runs from the middle of the side before it to the middle of the side after
    // it, with the corner as apex. The parameter stops at 15/16, so no joint is doubled; the
    // outline has 64 points and the closing one.
    for (int k = 0; k < 4; ++k) {
        const Pt3D& from = e[k == 0 ? 3 : k - 1];
        const Pt3D& to = e[k];
        for (int i = 0; i < kConicPoints; ++i)
            out->push_back(ConicPoint(from, c[k], to, w, static_cast<double>(i) / kConicPoints));
    }
    out->push_back(out->front());
}

void Regular(PolyClass* polygon, std::vector<Pt3D>* out) {
    const int n = Count(polygon);
    // Returning here leaves the vector empty, which BuildVertices reports as false.
    if (n < POLY_MIN_SIDES || n > POLY_MAX_SIDES || polygon->NumDefPts() < 2)
        return;
    const Pt3D p0 = polygon->RefPts(0);
    const Pt3D axis = PlaneNormal(polygon);
    const double step = 360.0 / n;
    // Def point 0 is the centre. Def point 1 is a vertex of an inscribed polygon, but the middle
    // of a side of a circumscribed one, which is turned by half a step and lengthened to reach a
    // vertex. With 4 sides and (1, 0) that is 45 degrees and a factor of 1.414, giving a vertex at
    // distance 1.414.
    Pt3D first = polygon->RefPts(1) - p0;
    if (polygon->IsSubType() == POLY_CIRCUMSCRIBED)
        first = circle_Rotate(first, axis, step / 2) * (1.0 / std::cos(step / 2 * M_PI / 180.0));
    // Each vertex from its own angle: no drift round the outline.
    for (int i = 0; i < n; ++i)
        out->push_back(i == 0 ? p0 + first : p0 + circle_Rotate(first, axis, step * i));
    out->push_back(out->front());
}

// The first inner vertex of a star: def point 2 itself with a nonzero star
// mode, else at its radius half a step before the outer vertex.
Pt3D StarInner(const PolyClass* polygon, int n) {
    const Pt3D p0 = polygon->RefPts(0);
    const Pt3D p1 = polygon->RefPts(1);
    if (polygon->Block().starMode != 0)
        return polygon->RefPts(2);
    const double inner = Pt3D_Distance(polygon->RefPts(2), p0);
    const double outer = Pt3D_Distance(p1, p0);
    // Only the radius of def point 2 is used here, not its direction. With an outer radius of 10
    // and an inner one of 4 the ratio is 0.4; an outer radius near zero would spoil the division,
    // so the inner point then falls on the centre.
    const double ratio = outer <= 1e-4 ? 0.0 : inner / outer;
    return p0 + circle_Rotate((p1 - p0) * ratio, PlaneNormal(polygon), -180.0 / n);
}

bool StarCount(const PolyClass* polygon, int* n) {
    *n = Count(polygon);
    // Three def points are required because StarInner reads def point 2.
    return *n >= POLY_MIN_SIDES && *n <= POLY_MAX_STAR_POINTS && polygon->NumDefPts() >= 3;
}

void Star(PolyClass* polygon, std::vector<Pt3D>* out) {
    int n = 0;
    if (!StarCount(polygon, &n))
        return;
    const Pt3D p0 = polygon->RefPts(0);
    const Pt3D p1 = polygon->RefPts(1);
    const Pt3D axis = PlaneNormal(polygon);
    const double step = 360.0 / n;
    // In the computed case q lies half a step before the first tip, so the inner point that
    // follows tip j is q turned by j + 1 steps. For 5 points q is at -36 degrees and the one after
    // the first tip at 36. The last turn would be a full 360 degrees, so q itself is used, free of
    // rounding.
    const Pt3D q = StarInner(polygon, n);
    for (int j = 0; j < n; ++j) {
        out->push_back(j == 0 ? p1 : p0 + circle_Rotate(p1 - p0, axis, step * j));
        out->push_back(j == n - 1 ? q : p0 + circle_Rotate(q - p0, axis, step * (j + 1)));
    }
    out->push_back(out->front());
}

// The points are copied as they stand, with no closing point added, unlike the computed outlines.
void DefPoints(const PolyClass* polygon, std::vector<Pt3D>* out) {
    for (int32_t i = 0; i < polygon->NumDefPts(); ++i)
        out->push_back(polygon->RefPts(i));
}

}  // namespace

double PolyClass::UsedCornerRadius(const PolyClass* polygon) {
    Pt3D c[5];
    RectCorners(polygon, c);
    const double l1 = Pt3D_Distance(c[1], c[0]);
    const double l2 = Pt3D_Distance(c[3], c[0]);
    const double r = polygon->Block().cornerRadius;
    // A radius that fits is used unchanged; one above half of either side is replaced by a quarter
    // of the shorter side. On a 10 by 4 rectangle 2 stays 2, while 2.5 becomes 1. The block keeps
    // its own value.
    return r > l1 / 2 || r > l2 / 2 ? 0.25 * std::min(l1, l2) : r;
}

// Each case finds two opposite corners, out[0] and out[2], and the end of the function derives the
// other two. Without a def point all five corners stay at the default point.
void PolyClass::RectCorners(const PolyClass* polygon, Pt3D out[5]) {
    for (int i = 0; i < 5; ++i)
        out[i] = Pt3D();
    if (polygon == nullptr || polygon->NumDefPts() < 1)
        return;
    const PolyBlock& b = polygon->Block();
    const Pt3D p0 = polygon->RefPts(0);
    const Pt3D normal = b.xAxis ^ b.yAxis;
    Pt3D first = b.xAxis, second = b.yAxis;
    const int points = polygon->NumDefPts();
    const int n = Count(polygon);
    if (points == 2 && n == 0) {
        out[0] = p0;
        out[2] = polygon->RefPts(1);
    } else if (points == 2 && n == 1) {
        // Def point 1 gives only the direction of the width here; the size comes from the block.
        // The rectangle may therefore be turned against the block's axes, so a and c replace them
        // as side directions below.
        const Pt3D a = WithLength(polygon->RefPts(1) - p0, b.width / 2);
        const Pt3D c = WithLength(a ^ normal, b.height / 2);
        out[0] = p0 - a + c;
        out[2] = p0 + a - c;
        first = a;
        second = c;
    } else if (points >= 3) {
        // Def point 0 is the centre, and the other two give the half sides by their feet on the
        // axes. With the centre at the origin, (5, 1) and (2, 3) give halves of 5 and 3, hence
        // corners (-5, 3) and (5, -3).
        const Pt3D a = Foot(polygon->RefPts(1), p0, b.xAxis) - p0;
        const Pt3D c = Foot(polygon->RefPts(2), p0, b.yAxis) - p0;
        out[0] = p0 - a + c;
        out[2] = p0 + a - c;
    } else {
        // Reached with one def point, and also with two when the count is neither 0 nor 1.
        const Pt3D a = WithLength(b.xAxis, b.width / 2);
        const Pt3D c = WithLength(b.yAxis, b.height / 2);
        out[0] = p0 - a + c;
        out[2] = p0 + a - c;
    }
    // With out[0] = (0, 0), out[2] = (10, 4) and the plain X and Y directions, these feet are (10,
    // 0) and (0, 4).
    out[1] = Foot(out[0], out[2], second);
    out[3] = Foot(out[0], out[2], first);
    out[4] = out[0];
}

// Stores the computed inner point back as def point 2. Its radius is kept, so a repeated call
// finds the same place, and with a nonzero star mode the point does not move.
void PolyClass::PlaceStarInner(PolyClass* polygon) {
    int n = 0;
    if (polygon == nullptr || polygon->IsSubType() != POLY_STAR || !StarCount(polygon, &n))
        return;
    const Pt3D q = StarInner(polygon, n);
    polygon->SetPts(2, q.x, q.y, q.z);
}

bool PolyClass::BuildVertices(PolyClass* polygon, std::vector<Pt3D>* out) {
    if (out == nullptr)
        return false;
    // Cleared before the other tests, so a false result comes with an empty vector. A known
    // subtype also gives false when its def points or count yield no outline.
    out->clear();
    if (polygon == nullptr)
        return false;
    const PolyBlock& b = polygon->Block();
    switch (polygon->IsSubType()) {
        case POLY_RECT: {
            Pt3D c[5];
            RectCorners(polygon, c);
            if (polygon->NumDefPts() >= 1)
                out->assign(c, c + 5);
            break;
        }
        case POLY_RECT_ROUNDED:
            if (polygon->NumDefPts() >= 1)
                Rounded(polygon, out);
            break;
        case POLY_RECT_CIRCLE:
            if (polygon->NumDefPts() >= 1)
                InscribedCircle(polygon, out);
            break;
        case POLY_RECT_CONIC:
            if (polygon->NumDefPts() >= 1)
                ConicCorners(polygon, out);
            break;
        case POLY_FREE:
            DefPoints(polygon, out);
            break;
        case POLY_CURVES:
            // Update gathers the outline from the curves; without it the curves give it now.
            if (!polygon->HasPoints())
                UpdateFromCurves(polygon);
            DefPoints(polygon, out);
            break;
        case POLY_INSCRIBED:
        case POLY_CIRCUMSCRIBED:
            Regular(polygon, out);
            break;
        case POLY_RECT_CENTRE:
        case POLY_RECT_ROT_CENTRE:
            if (polygon->NumDefPts() >= 1) {
                const Pt3D p0 = polygon->RefPts(0);
                const Pt3D a = WithLength(b.xAxis, b.width / 2);
                // Half sizes, since def point 0 is the centre; the corner subtypes below use the
                // full width and height from that point.
                const Pt3D c = WithLength(b.yAxis, b.height / 2);
                *out = {p0 - a - c, p0 - a + c, p0 + a + c, p0 + a - c, p0 - a - c};
            }
            break;
        case POLY_RECT_CORNERS:
        case POLY_RECT_ROT_CORNER:
            if (polygon->NumDefPts() >= 1) {
                const Pt3D p0 = polygon->RefPts(0);
                const Pt3D a = WithLength(b.xAxis, b.width);
                const Pt3D c = WithLength(b.yAxis, b.height);
                *out = {p0, p0 + a, p0 + a + c, p0 + c, p0};
            }
            break;
        case POLY_STAR:
            Star(polygon, out);
            break;
        default:
            return false;
    }
    return !out->empty();
}

bool PolyClass::GetPlanarPoints(PolyClass* polygon, const Pt3D* normal, std::vector<Pt3D>* out) {
    if (polygon == nullptr || out == nullptr)
        return false;
    // May tessellate the polygon, so the call can change it although only points are asked for.
    if (polygon->NumDPoints() == 0)
        polygon->Tessellate(2, 0, 0);
    out->clear();
    if (const DPt3D* d = polygon->DPoints()) {
        for (int32_t i = 0; i < polygon->NumDPoints(); ++i)
            out->emplace_back(d[i].x, d[i].y, d[i].z);
    } else {
        DefPoints(polygon, out);
    }
    if (out->empty())
        return true;
    // An empty outline or a zero normal still returns true; in the latter case the points are left
    // unprojected.
    Pt3D n = normal != nullptr ? *normal : polygon->GetNormal();
    if (!n.Normalize())
        return true;
    // The plane passes through the first point, which therefore stays where it is. With normal Z
    // and a first point at z = 5, a point at z = 7 moves to z = 5.
    const Pt3D origin = out->front();
    for (Pt3D& p : *out)
        p = p - n * ((p - origin) * n);
    return true;
}

int PolyClass::NearestOnOutline(const PolyClass* polygon, const Pt3D& q, Pt3D* foot, Pt3D* direction,
                                double* t) {
    // These starting values are what the caller gets, with a result of 1, when there are no
    // tessellated points or no foot lies within a segment.
    double best = 1e12;
    Pt3D bestFoot, bestDirection(1, 0, 0);
    double bestT = 0;
    const DPt3D* d = polygon != nullptr ? polygon->DPoints() : nullptr;
    const int32_t n = d != nullptr ? polygon->NumDPoints() : 0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const Pt3D a(d[i].x, d[i].y, d[i].z), b(d[i + 1].x, d[i + 1].y, d[i + 1].z);
        const Pt3D ab = b - a;
        const double length2 = ab * ab;
        // A repeated point makes a segment of zero length, which would divide by zero below.
        if (length2 <= 0)
            continue;
        // The parameter runs from 0 to 1 within this one segment, not along the outline. For a =
        // (0, 0), b = (10, 0) and q = (4, 3) it is 40 / 100 = 0.4, with the foot at (4, 0) and a
        // distance of 3.
        const double s = ((q - a) * ab) / length2;
        if (s < 0 || s > 1)
            continue;
        const Pt3D f = a + ab * s;
        const double distance = Pt3D_Distance(f, q);
        // The strict comparison keeps the earlier segment when two are equally near.
        if (distance < best) {
            best = distance;
            bestFoot = f;
            bestDirection = Pt3D_Unit(ab);
            bestT = s;
        }
    }
    if (foot != nullptr)
        *foot = bestFoot;
    if (direction != nullptr)
        *direction = bestDirection;
    if (t != nullptr)
        *t = bestT;
    return 1;
}
