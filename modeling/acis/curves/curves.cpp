// Elliptical and circular kernel curves, reversal, distance and snapshot hooks
// (see curves.h).
#include "modeling/acis/curves/curves.h"

#include <cmath>

#include "modeling/acis/curves/control_data.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/edge_curves.h"
#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/session/services.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"

namespace {

// Makes ellipse, arc and circle curves from kernel edges, reverses kernel bodies and measures the
// distance between entities. The makers share one path: arguments are checked, a kernel edge is
// built, and CurveOfEdge turns it into a program entity; a circle is an arc over a full turn.
// Reversal and distance work on the kernel object linked to an entity. Kernel bodies are never
// edited in place: a changed one is a new body that takes the old one's place in its holder.
constexpr double kFullTurn = 6.283185307179586;
// Conversion mode of the curves made here.
constexpr int kCurveMode = 3;

// Keeps the busy indicator off for a scope and restores it.
class NoBusyIndicator {
  public:
    // Saves the indicator's value rather than assuming it was on, so nested scopes unwind
    // correctly: an inner one saves 0 and puts 0 back.
    NoBusyIndicator() {
        if (globals != nullptr) {
            previous_ = globals->BusyIndicator;
            globals->BusyIndicator = 0;
        }
    }
    ~NoBusyIndicator() {
        if (globals != nullptr)
            globals->BusyIndicator = previous_;
    }
    // A copy would restore the saved value a second time, at the end of its own scope, so copying
    // is ruled out.
    NoBusyIndicator(const NoBusyIndicator&) = delete;
    NoBusyIndicator& operator=(const NoBusyIndicator&) = delete;

  private:
    uint8_t previous_ = 1;
};

// Takes the kernel result as it came, so callers can pass a failed one; the answer is then 0 and
// the out pointer keeps the null they stored.
int16_t CurveOfEdge(const tvk::OpResult& made, EntData** out) {
    if (!made.ok())
        return 0;
    return GEI_EdgeToCurve(KernelObject::OfEdge(made.body, 0), nullptr, kCurveMode,
                           acis_Services().CurveDisplaySetting(), out);
}

// The edge an object names, for distances: an edge by position, else the whole body.
int EdgeOf(const KernelObject& object) {
    // The index -1 stands for the whole body in the distance and nearest-point calls.
    return object.kind == tvk::TopoKind::edge ? object.index : -1;
}

}  // namespace

// Derives two unit axes square to a normal, so that equal normals always give the same pair. The
// first is the cross product of the world Z axis with the normal, or of world Y when the normal
// lies so close to Z that the first product would nearly vanish. The second is normal cross first,
// which makes the three right-handed. For (0, 0, 1) the result is (1, 0, 0) and (0, 1, 0). Either
// output may be null.
void GEI_ArbitraryAxes(double nx, double ny, double nz, Pt3D* first, Pt3D* second) {
    Pt3D n(nx, ny, nz);
    n.Normalize();
    Pt3D a = std::abs(n.x) >= GEI_ARBITRARY_AXIS_LIMIT || std::abs(n.y) >= GEI_ARBITRARY_AXIS_LIMIT
                 ? Pt3D(-n.y, n.x, 0.0)
                 : Pt3D(n.z, 0.0, -n.x);
    a.Normalize();
    Pt3D b(n.y * a.z - n.z * a.y, n.z * a.x - n.x * a.z, n.x * a.y - n.y * a.x);
    b.Normalize();
    if (first != nullptr)
        *first = a;
    if (second != nullptr)
        *second = b;
}

int16_t GEI_MakeEllipseCurve(EntData** out, const Pt3D* centre, const double normal[3],
                             const double majorAxis[3], double ratio, double startAngle, double endAngle) {
    if (out != nullptr)
        *out = nullptr;
    // Written as a negated comparison so that a NaN ratio is refused along with zero and negative
    // ones. The out pointer is cleared before this test, so a refused call still leaves null
    // there.
    if (out == nullptr || centre == nullptr || normal == nullptr || majorAxis == nullptr || !(ratio > 0.0))
        return 0;
    const tvk::OpResult edge =
        tvk::geom::makeEllipseEdge(Pt3D_ToPosition(*centre), {normal[0], normal[1], normal[2]},
                                   {majorAxis[0], majorAxis[1], majorAxis[2]}, ratio, startAngle, endAngle);
    return CurveOfEdge(edge, out);
}

int16_t GEI_MakeArcCurve(EntData** out, const Pt3D* centre, const double normal[3], double radius,
                         double startAngle, double endAngle) {
    if (out != nullptr)
        *out = nullptr;
    if (out == nullptr || centre == nullptr || normal == nullptr || !(radius > 0.0))
        return 0;
    Pt3D n(normal[0], normal[1], normal[2]);
    n.Normalize();
    Pt3D axis;
    GEI_ArbitraryAxes(n.x, n.y, n.z, &axis, nullptr);
    // A circle is passed as an ellipse of ratio 1 whose major axis carries the radius: normal (0,
    // 0, 1) and radius 5 give the major axis (5, 0, 0).
    const tvk::OpResult edge = tvk::geom::makeEllipseEdge(Pt3D_ToPosition(*centre), Pt3D_ToPosition(n),
                                                          {axis.x * radius, axis.y * radius, axis.z * radius},
                                                          1.0, startAngle, endAngle);
    // A refused arc is reported to the user here, unlike a refused ellipse, which only answers 0.
    if (!edge.ok()) {
        GEI_ReportError(edge.outcome, nullptr, nullptr);
        return 0;
    }
    return CurveOfEdge(edge, out);
}

int16_t GEI_MakeCircleCurve(EntData** out, const Pt3D* centre, const double normal[3], double radius) {
    return GEI_MakeArcCurve(out, centre, normal, radius, 0.0, kFullTurn);
}

int16_t GEI_ReverseBody(KernelObject* body) {
    if (body == nullptr || !body->IsBody())
        return 0;
    const tvk::OpResult reversed = tvk::reverseBody(*body->body);
    if (!reversed.ok()) {
        GEI_ReportError(reversed.outcome, nullptr, nullptr);
        return 0;
    }
    // Only the caller's object is switched to the new body; other holders of the old one keep it
    // unchanged. On failure the object is not touched.
    body->body = reversed.body;
    return 1;
}

// Handles two cases: a body with faces is reversed whole, and a single spline edge is rebuilt in
// the other direction. Edges of another kind, and wires of several edges, are left as they are.
// The entity is given its new object as the last step, so an earlier failure keeps the old one.
void GEI_ReverseEntityBody(EntData* entity) {
    KernelObject object = GEI_GetBody(entity);
    if (!object)
        return;
    if (object.IsBody() && object.body->faceCount() > 0) {
        if (GEI_ReverseBody(&object))
            GEI_ReplaceBody(entity, object, false);
        return;
    }
    KernelObject edge = object;
    // A body with exactly one edge is treated as that edge, so a curve stored as a wire is handled
    // too.
    if (edge.kind == tvk::TopoKind::body && edge.body->edgeCount() == 1)
        edge = KernelObject::OfEdge(edge.body, 0);
    if (edge.kind != tvk::TopoKind::edge ||
        tvk::edgeCurveKind(*edge.body, edge.index) != tvk::EdgeCurveKind::spline)
        return;
    const auto curve = tvk::geom::CurveEdge::make(edge.body, edge.index);
    tvk::geom::BSplineRecord spline;
    double first = 0.0, last = 0.0;
    if (!curve || !curve->bsplineData(spline, &first, &last))
        return;
    tvk::geom::BSplineRecord trimmed, reversed;
    // The edge may cover only the part from first to last of its spline, so the spline is cut to
    // that range before it is turned round; otherwise the new edge would span the whole spline.
    if (!GEI_TrimSplineToRange(edge, spline, first, last, &trimmed) ||
        !tvk::geom::reverseBSpline(trimmed, reversed))
        return;
    const tvk::OpResult made = tvk::geom::makeBSplineEdge(reversed);
    if (!made.ok())
        return;
    // The new edge continues the old one: it keeps its id.
    const tvk::BodyPtr labelled = made.body->withIds({}, {edge.body->edgeId(edge.index)});
    GEI_SetBody(entity, KernelObject::OfEdge(labelled, 0));
}

int16_t GEI_EntityDistance(EntData* first, EntData* second, Pt3D* onFirst, Pt3D* onSecond, double* distance) {
    // A curve without a kernel object gets one built and stored on it; any other entity has to
    // hold one already.
    auto objectOf = [](EntData* e) {
        KernelObject object = GEI_GetBody(e);
        if (!object && e != nullptr && e->Category() == 1)
            object = GEI_GetOrMakeCurveBody(e);
        return object;
    };
    const KernelObject a = objectOf(first);
    const KernelObject b = objectOf(second);
    if (!a || !b)
        return 0;
    NoBusyIndicator quiet;
    tvk::DistanceResult r;
    if (!tvk::distance(*a.body, EdgeOf(a), *b.body, EdgeOf(b), r).ok())
        return 0;
    Pt3D p1(r.onFirst.x, r.onFirst.y, r.onFirst.z), p2(r.onSecond.x, r.onSecond.y, r.onSecond.z);
    double d = r.distance;
    // Only curve pairs are refined. The result is ignored because a refinement that does not take
    // place leaves the points and distance as the kernel gave them.
    if (first->Category() == 1 && second->Category() == 1)
        GEI_RefineCurveDistance(a, b, &p1, &p2, &d);
    if (onFirst != nullptr)
        *onFirst = p1;
    if (onSecond != nullptr)
        *onSecond = p2;
    if (distance != nullptr)
        *distance = d;
    return 1;
}

int16_t GEI_RefineCurveDistance(const KernelObject& a, const KernelObject& b, Pt3D* onFirst, Pt3D* onSecond,
                                double* distance) {
    if (!a || !b || onFirst == nullptr || onSecond == nullptr || distance == nullptr)
        return 0;
    tvk::Point3 q1, q2;
    double dq = 0.0;
    // Projects the second point back onto the first curve as a check. If that distance agrees with
    // the given one within the tolerance, or the projection fails, the answer is 0 and the inputs
    // stay unchanged. Otherwise q1 becomes the starting point of the iteration.
    if (!tvk::nearestPoint(*a.body, EdgeOf(a), Pt3D_ToPosition(*onSecond), q1, dq).ok() ||
        !(std::abs(dq - *distance) > GEI_DISTANCE_REFINE_TOLERANCE))
        return 0;
    // Five alternating projections, ending on the second curve; their outcomes are not checked.
    tvk::nearestPoint(*b.body, EdgeOf(b), q1, q2, dq);
    tvk::nearestPoint(*a.body, EdgeOf(a), q2, q1, dq);
    tvk::nearestPoint(*b.body, EdgeOf(b), q1, q2, dq);
    tvk::nearestPoint(*a.body, EdgeOf(a), q2, q1, dq);
    tvk::nearestPoint(*b.body, EdgeOf(b), q1, q2, dq);
    // The last projection went from q1 onto the second curve, so q1, q2 and dq belong together.
    onFirst->Set(q1.x, q1.y, q1.z);
    onSecond->Set(q2.x, q2.y, q2.z);
    *distance = dq;
    return 1;
}

// These three hooks have empty bodies: calling them writes nothing and ignores the arguments.
void ACIS_DebugSaveSat(const char*, const KernelObject&, int) {}
void ACIS_DebugSaveSatList(const char*, const kelList*, int) {}
void ACIS_DebugSaveEntitySat(const char*, const EntData*, int) {}
