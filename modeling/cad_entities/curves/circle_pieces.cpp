// New curves from a circle: the two pieces of a break, the arcs between split
// points, the concentric offset and the projection onto a plane.
#include <cmath>
#include <new>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/circle_construct.h"
#include "modeling/cad_entities/curves/circle_geom.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/math/lines.h"

namespace {

// Within 1e-6 of both points.
bool NearBoth(const Pt3D& p, const Pt3D& a, const Pt3D& b) {
    return Pt3D_Distance(p, a) <= 1e-6 && Pt3D_Distance(p, b) <= 1e-6;
}

}  // namespace

// Leaves two arcs in gBreakFirst and gBreakSecond. Both are cleared first, so a parameter outside
// [0, 1] leaves them null rather than holding pieces of an earlier break.
void CircleClass::BreakAt(int, double t, const Pt3D*) {
    gBreakFirst = nullptr;
    gBreakSecond = nullptr;
    if (t > 1.0 || t < 0.0)
        return;
    double at[5];
    if (IsFull()) {
        // Two half circles meeting at t and opposite it.
        for (int i = 0; i < 4; ++i) {
            // Quarter steps give each half circle its ends and a middle point. For t = 0.9 the
            // parameters are 0.9, 0.15, 0.4, 0.65 and 0.9 again.
            at[i] = t + 0.25 * i;
            if (at[i] > 1.0)
                at[i] -= 1.0;
        }
        at[4] = at[0];
    } else {
        // An open arc breaks at t, with each part's own middle between its ends: t = 0.4 gives 0,
        // 0.2, 0.4, 0.7, 1.
        const double from[5] = {0.0, t / 2.0, t, (t + 1.0) / 2.0, 1.0};
        std::copy(from, from + 5, at);
    }
    Pt3D P[5];
    for (int i = 0; i < 5; ++i)
        Evaluate(1, at[i], &P[i], nullptr);
    EntData** results[2] = {&gBreakFirst, &gBreakSecond};
    for (int k = 0; k < 2; ++k) {
        // The two triples share P[2], the break point, so the pieces meet there exactly.
        const Pt3D three[3] = {P[2 * k], P[2 * k + 1], P[2 * k + 2]};
        KeepBreakPiece(circle_FromThreePoints(three, CIRCLE_MAKE_ARC, nullptr, nullptr), true, results[k]);
    }
}

// Builds an arc on this circle from its centre and two ends. Since from and to are taken in order,
// swapping them gives the complementary arc.
CircleClass* CircleClass::MakeSubArc(const Pt3D& from, const Pt3D& to, kelList* out) const {
    return curve_MakePiece(*this, CIRCLE_ARC_CENTER_ENDS, from, to, out, [&](CircleClass* arc) {
        // A piece runs the way its source does.
        if (data_.angle < 0.0)
            arc->Edit().normal = -data_.normal;
        const Pt3D pts[3] = {data_.center, from, to};
        arc->AssignPts(pts, 3);
    });
}

// The points are used in the order given, with no sorting, so they must follow the curve's
// direction.
void CircleClass::SplitAt(const Pt3D* points, int count, kelList* out) {
    if (points == nullptr || out == nullptr || count < 1)
        return;
    // The sweep can be negative, hence the magnitude. A closed curve has no ends of its own: two
    // points are needed to cut it, points beyond the second are ignored, and one point makes no
    // piece.
    if (std::abs(data_.angle) > 359.999) {
        if (count >= 2) {
            MakeSubArc(points[0], points[1], out);
            MakeSubArc(points[1], points[0], out);
        }
        return;
    }
    // On an open arc the pieces run from the start through each point to the end, so two inner
    // points give three arcs.
    Pt3D S, E;
    Evaluate(1, 0.0, &S, nullptr);
    Evaluate(1, 1.0, &E, nullptr);
    Pt3D prev = S;
    for (int i = 0; i < count; ++i) {
        if (!NearBoth(points[i], prev, E))
            MakeSubArc(prev, points[i], out);
        prev = points[i];
    }
    // A last point lying on the arc's end has already closed the final piece.
    if (Pt3D_Distance(points[count - 1], E) > 1e-6)
        MakeSubArc(points[count - 1], E, out);
}

// Makes a concentric copy that the caller owns. Mode 1 passes it through the side point, mode 3
// moves it by the distance towards that point, and otherwise the copy keeps its radius.
CurveClass* CircleClass::Offset(int16_t mode, double distance, const Pt3D*, const Pt3D* side) {
    auto* copy = dynamic_cast<CircleClass*>(Clone(Matrix3D()));
    if (copy == nullptr)
        return nullptr;
    // The copy is a new drawing: it takes the current pen, layer and display options.
    EntServices& s = ent_Services();
    copy->Pen() = s.DefaultPen();
    copy->Flags().layer = s.CurrentLayer();
    copy->Flags().displayOptions = s.DefaultDisplayOptions();
    if (mode == 1 && side != nullptr) {
        copy->SetRadiusConcentric(Pt3D_Distance(data_.center, *side));
    } else if (mode == 3 && side != nullptr) {
        copy->OffsetToward(*side, distance);
    }
    // An inward offset equal to the radius shrinks the circle to a point; that copy is deleted and
    // null is returned.
    if (copy->data_.radius < 1e-7) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Tries the simple results first, a moved circle or a line, and leaves the general case to the
// kernel.
CurveClass* CircleClass::ProjectToPlane(const Pt3D* planePoint, const Pt3D* planeNormal, int16_t option) {
    if (planePoint == nullptr || planeNormal == nullptr)
        return nullptr;
    const Pt3D n = Pt3D_Unit(data_.normal);
    const Pt3D m = Pt3D_Unit(*planeNormal);
    const double d = n * m;
    // The magnitude is tested because opposite normals describe parallel planes too.
    if (std::abs(d) > 0.999999) {
        // Parallel planes: the same circle, moved onto the plane.
        auto* copy = dynamic_cast<CircleClass*>(Clone(Matrix3D()));
        if (copy == nullptr)
            return nullptr;
        // The def points and the stored centre must all land on the plane before Update runs, or
        // they would describe different circles.
        Pt3D* pts = copy->AccessPts(ENT_PTS_START);
        for (int32_t i = 0; i < copy->AllocatedPts(); ++i)
            Pt3D_ProjectOnPlane(&pts[i], pts[i], m, *planePoint);
        Pt3D_ProjectOnPlane(&copy->Edit().center, copy->data_.center, m, *planePoint);
        // The planes are parallel only within a tolerance, so near-axis directions are made exact.
        circle_SnapToAxis(&copy->Edit().normal, copy->data_.normal);
        circle_SnapToAxis(&copy->Edit().xAxis, copy->data_.xAxis);
        copy->Update();
        return copy;
    }
    if (std::abs(d) < 1e-7 && data_.angle > 359.9999999) {
        // A full circle seen edge-on is a line across its diameter.
        const Pt3D t = Pt3D_Unit(n ^ m);
        // n ^ m lies in both planes, so this diameter is parallel to the target plane and keeps
        // its full length: radius 3 gives a line of 6.
        Pt3D ends[2] = {data_.center + t * data_.radius, data_.center - t * data_.radius};
        for (Pt3D& p : ends)
            Pt3D_ProjectOnPlane(&p, p, m, *planePoint);
        auto* line = new (std::nothrow) LineClass(&ends[0], &ends[1]);
        if (line != nullptr)
            EntData::CopyAttributes(this, line);
        return line;
    }
    // The curve service is the fallback when the kernel returns no curve.
    if (CurveClass* made = curve_Kernel().ProjectCurveToPlane(*this, m, *planePoint, option))
        return made;
    return curve_Services().curve_ProjectToPlane(*this, *planePoint, m);
}
