// Straight sweeps of a circular profile up to a face or a body (see sweep_to.h).
#include "platform/kernel/sweeps/sweep_to.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS_Shell.hxx>

#include <cmath>

#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/bodies/pieces.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"

namespace tvk {
namespace {

// The swept solid before it is stopped.
struct Swept {
    // Holds the failure too: when it is not ok, the fields below may still be at their defaults,
    // so callers test it before reading them.
    OpResult solid;
    Point3 start;
    // The length really swept, shorter than the sweep vector when a cone closes early.
    double length = 0.0;
    double radius = 0.0;  // the larger of the two ends
};

Swept sweepCircle(const Body& profile, const Point3& sweep, double draftRadians) {
    Swept out;
    geom::ArcData arc;
    // The edge count is settled before edge 0 is read. The comparison with 360 is exact, so an arc
    // that falls just short of a full turn is refused.
    if (profile.faceCount() != 0 || profile.edgeCount() != 1 || !geom::arcData(profile, 0, arc) ||
        arc.sweep != 360.0) {
        out.solid = failedOp(Code::invalidArgument, "sweep: the profile is not a whole circle");
        return out;
    }
    const gp_Vec path = toVec(sweep);
    double length = path.Magnitude();
    // Written as a negated test so that a NaN length fails here as well.
    if (!(length > sessionTolerances().linear)) {
        out.solid = failedOp(Code::invalidArgument, Fault::sweepVectorZero, "sweep: the path has no length");
        return out;
    }
    // Taken before the length may be shortened below; dividing by the shortened length would not
    // give a unit vector.
    const gp_Vec along = path / length;
    // The radius changes by the tangent of the draft per unit of length. Radius 2 over length 10
    // with a tangent of -0.5 gives 2 - 5 = -3, so the cone closes and its length becomes 2 / 0.5 =
    // 4.
    double farRadius = arc.radius + length * std::tan(draftRadians);
    if (farRadius <= sessionTolerances().linear) {
        // The cone closes on the way: it ends at its apex.
        length = arc.radius / std::tan(-draftRadians);
        farRadius = 0.0;
    }
    out.start = arc.centre;
    out.length = length;
    out.radius = std::max(arc.radius, farRadius);
    const Point3 end = toPoint3(toPnt(arc.centre).XYZ() + (along * length).XYZ());
    out.solid = makeCylinderCone(arc.centre, end, arc.radius, arc.radius, farRadius, arc.normal);
    return out;
}

// The piece of a split body that holds the start point; null when none does.
BodyPtr pieceAtStart(const Body& split, const Point3& start) {
    // Pieces are ranked by the distance from the start to their faces. The start is the centre of
    // the swept solid's base, so the piece that keeps that spot has a distance of about zero.
    PiecesResult pieces = separatePieces(split);
    if (!pieces.ok())
        return nullptr;
    BodyPtr best;
    double nearest = 0.0;
    for (const BodyPtr& piece : pieces.pieces) {
        ClosestPoint foot;
        if (!closestPointOnFaces(*piece, start, -1, foot).ok())
            continue;
        // The first measured piece is taken whatever its distance, since `nearest` means nothing
        // until then; on a tie the earlier piece stays.
        if (!best || foot.distance < nearest) {
            best = piece;
            nearest = foot.distance;
        }
    }
    return nearest <= 1e-6 ? best : nullptr;
}

// A face on the whole surface of the face, or on its part within `reach` of the point
// where that surface is unbounded.
TopoDS_Face surfaceFace(const TopoDS_Face& face, const gp_Pnt& near, double reach) {
    TopLoc_Location location;
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
    // The surface comes back in the face's local frame, while `near` is in model space, so the
    // location is applied before projecting.
    if (!location.IsIdentity())
        surface = Handle(Geom_Surface)::DownCast(surface->Transformed(location.Transformation()));
    double u0 = 0, v0 = 0;
    GeomAPI_ProjectPointOnSurf projection(near, surface);
    // Without a projection the window stays centred on parameters (0, 0).
    if (projection.NbPoints() > 0)
        projection.LowerDistanceParameters(u0, v0);
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    surface->Bounds(umin, umax, vmin, vmax);
    // `reach` counts in parameter units, which are lengths on a plane. An unbounded range around 3
    // with a reach of 80 becomes -77 to 83; a tighter natural bound is kept.
    auto clip = [reach](double& low, double& high, double at) {
        low = std::max(low, at - reach);
        high = std::min(high, at + reach);
    };
    // A periodic direction keeps its full period, so a cylinder still goes all the way round.
    if (!surface->IsUPeriodic())
        clip(umin, umax, u0);
    if (!surface->IsVPeriodic())
        clip(vmin, vmax, v0);
    return BRepBuilderAPI_MakeFace(surface, umin, umax, vmin, vmax, 1e-7).Face();
}

}  // namespace

OpResult sweepCircleToFace(const Body& profile, const Point3& sweep, double draftRadians, const Body& body,
                           int face) {
    if (face < 0 || face >= body.faceCount())
        return failedOp(Code::invalidArgument, "sweep to face: no such face");
    return guardedOp("sweep to face", Fault::sweepToFace, [&]() -> OpResult {
        const Swept swept = sweepCircle(profile, sweep, draftRadians);
        if (!swept.solid.ok())
            return swept.solid;
        const gp_Pnt start = toPnt(swept.start);
        // Wide enough to cut across the whole swept solid wherever it meets the surface.
        const double reach = 10.0 * (swept.length + swept.radius + 1.0);
        const TopoDS_Face cutter = surfaceFace(faceAt(body, face), start, reach);
        if (cutter.IsNull())
            return failedOp(Code::failed, "sweep to face: the face's surface could not be bounded");
        // With the start on the surface there is no telling which side to keep.
        if (BRepExtrema_DistShapeShape(BRepBuilderAPI_MakeVertex(start).Vertex(), cutter).Value() <=
            sessionTolerances().linear)
            return failedOp(Code::invalidArgument, "sweep to face: the start lies on the face's surface");
        // The cutter goes to the split as a sheet body, so its single face is wrapped in a shell.
        TopoDS_Shell shell;
        BRep_Builder().MakeShell(shell);
        BRep_Builder().Add(shell, cutter);
        const BodyPtr surfaceSheet = makeBody(shell);
        const OpResult split = booleanOp(BooleanKind::split, *swept.solid.body, {surfaceSheet.get()});
        if (!split.ok())
            return split;
        const BodyPtr piece = pieceAtStart(*split.body, swept.start);
        if (!piece)
            return failedOp(Code::failed, "sweep to face: no piece holds the start");
        // A surface that misses leaves the solid whole, so the kept volume equals the full one.
        // The relative slack of 1e-9 absorbs rounding.
        double whole = 0, kept = 0;
        if (!volume(*swept.solid.body, whole).ok() || !volume(*piece, kept).ok() ||
            kept >= whole * (1.0 - 1e-9))
            return failedOp(Code::failed, Fault::sweepMissesFace,
                            "sweep to face: the sweep does not reach the face");
        OpResult r;
        r.body = piece;
        return r;
    });
}

// The target cuts with its own faces, not their extended surfaces, and no volumes are compared, so
// a sweep that misses returns the whole cylinder.
OpResult sweepCircleToBody(const Body& profile, const Point3& sweep, const Body& target) {
    return guardedOp("sweep to body", Fault::sweepToFace, [&]() -> OpResult {
        const Swept swept = sweepCircle(profile, sweep, 0.0);
        if (!swept.solid.ok())
            return swept.solid;
        const OpResult split = booleanOp(BooleanKind::split, *swept.solid.body, {&target});
        if (!split.ok())
            return split;
        const BodyPtr piece = pieceAtStart(*split.body, swept.start);
        if (!piece)
            return failedOp(Code::failed, "sweep to body: no piece holds the start");
        OpResult r;
        r.body = piece;
        return r;
    });
}

}  // namespace tvk
