// Planar covers under the surface-building contract (see cover.h).
#include "modeling/acis/surfaces/cover.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/report.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/math/lines.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/geometry/face_ops.h"
#include "platform/kernel/geometry/geom.h"

namespace {

// Ends of the chain's curves meet within this distance.
constexpr double kCoverJoin = 1e-9;

// The planar cover of the wire body's edges, with its area; a failed outcome when the
// kernel cannot cover them.
tvk::OpResult Cover(const tvk::BodyPtr& wire, double* area) {
    *area = 0.0;
    // The wire is taken apart into one body per edge, because the cover call takes a list of edge
    // bodies. The first edge that cannot be extracted ends the attempt, and its outcome becomes
    // the result.
    std::vector<tvk::BodyPtr> edges;
    for (int e = 0; e < wire->edgeCount(); ++e) {
        tvk::OpResult one = tvk::geom::edgeWire(*wire, e);
        if (!one.ok())
            return one;
        edges.push_back(one.body);
    }
    tvk::OpResult sheet = tvk::coverPlanarEdges(edges, {0, 0, 0}, kCoverJoin);
    // A sheet whose area cannot be measured counts as area 0, so GEI_CoverCurvesToBody treats it
    // like an empty cover and makes its second attempt.
    if (sheet.ok() && !tvk::area(*sheet.body, *area))
        *area = 0.0;
    return sheet;
}

}  // namespace

tvk::BodyPtr GEI_MakePlaneDisk(EntData* entity, double radius) {
    const KernelPlaneSurface* plane = GEI_PlaneSurfaceOf(entity);
    Pt3D point, normal;
    // The tests run in order: the plane pointer is checked before it is used, and SurfacePlane
    // fills point and normal on the way. Writing !(radius > 0.0) also turns away NaN, for which
    // every comparison is false; isfinite turns away infinity.
    if (plane == nullptr || entity->Type() != ENT_SURF || plane->SurfaceSubtype() != GEI_PLANE_SURFACE ||
        !plane->SurfacePlane(&point, &normal) || !(radius > 0.0) || !std::isfinite(radius))
        return nullptr;
    tvk::geom::CircleRecord circle;
    circle.center = Pt3D_ToPosition(point);
    circle.normal = Pt3D_ToPosition(normal);
    Pt3D x, y;
    // The x axis only fixes where the circle starts. With a full sweep the disk is the same
    // whichever axis in the plane is chosen. y is asked for but not used.
    Pt3D_MakeFrameAxes(normal, &x, &y);
    circle.xAxis = Pt3D_ToPosition(x);
    circle.radius = radius;
    circle.sweep = 2.0 * std::numbers::pi;
    const tvk::OpResult edge = tvk::geom::makeCircleEdge(circle);
    if (!edge.ok())
        return nullptr;
    const tvk::OpResult disk = tvk::geom::coverPlanarWire(*edge.body, circle.normal);
    return disk.ok() ? disk.body : nullptr;
}

int16_t GEI_AssignBodyCopy(kelList* /*list1*/, kelList* /*list2*/, EntData* source, EntData* target) {
    tvk::BodyPtr copy;
    // The copy must succeed before the target is touched, so a source that cannot be copied leaves
    // the target's body in place.
    if (source == nullptr || target == nullptr || !GEI_CopyBody(source, &copy))
        return 0;
    return GEI_ReplaceBody(target, KernelObject::OfBody(copy), false) != 0 ? 1 : 0;
}

tvk::BodyPtr GEI_UniteCurveWires(kelList* entities, int16_t rotate) {
    if (entities == nullptr || entities->GetCount() == 0)
        return nullptr;
    const int32_t n = entities->GetCount();
    std::vector<tvk::BodyPtr> wires;
    for (int32_t k = 0; k < n; ++k) {
        // With three entities and rotate set, k = 0, 1, 2 picks entities 1, 2, 0. The remainder
        // brings the last step back to the first entity, and a single entity stays where it is.
        const int32_t i = rotate != 0 ? (k + 1) % n : k;
        tvk::BodyPtr wire;
        if (GEI_MakeCurveWire(static_cast<EntData*>(entities->GetAt(i)), &wire) && wire)
            wires.push_back(wire);
    }
    if (wires.empty())
        return nullptr;
    // A lone wire is handed back as it was made; combineWires runs only for two or more.
    if (wires.size() == 1)
        return wires.front();
    const tvk::OpResult united = tvk::geom::combineWires(wires);
    if (!united.ok()) {
        GEI_ReportError(united.outcome, nullptr, nullptr);
        return nullptr;
    }
    return united.body;
}

int16_t GEI_CoverCurvesToBody(kelList* curves, tvk::BodyPtr* body) {
    if (body == nullptr)
        return 0;
    // A null or empty list yields no wire here, so curves is known to be non-null in the code
    // below.
    tvk::BodyPtr wire = GEI_UniteCurveWires(curves, 0);
    if (!wire)
        return 0;
    double area = 0.0;
    tvk::OpResult sheet = Cover(wire, &area);
    if (!sheet.ok()) {
        // The kernel refused the cover: its words, no second attempt.
        GEI_ReportError(sheet.outcome, nullptr, nullptr);
        return 0;
    }
    if (area < GEI_COVER_MIN_AREA) {
        // A cover without area: once more with the first curve moved to the end.
        wire = GEI_UniteCurveWires(curves, 1);
        if (!wire)
            return 0;
        sheet = Cover(wire, &area);
        if (!sheet.ok()) {
            GEI_ReportError(sheet.outcome, nullptr, nullptr);
            return 0;
        }
        // This limit is strict: an area of exactly 1e-12 passes the first test but is refused
        // after the second attempt.
        if (!(area > GEI_COVER_MIN_AREA)) {
            // Every non-null entry is selected, including entities that gave no wire and took no
            // part in the cover.
            for (int32_t i = 0; i < curves->GetCount(); ++i)
                if (auto* e = static_cast<EntData*>(curves->GetAt(i)))
                    e->Flags().SetSelected(1);
            const std::string text =
                acis_Text(GEI_TEXT_COVER_NO_AREA, "The curves cannot be covered: they enclose no area.");
            // The kernel reported success for this sheet, so there is no failed outcome to pass on
            // and one is made here. The text beside it is the wording looked up for the user.
            GEI_ReportError(tvk::Outcome::failure(tvk::Code::failed, "planar cover: the cover has no area"),
                            nullptr, text.c_str());
            return 0;
        }
    }
    tvk::BodyPtr made = sheet.body;
    // The call works on a local pointer, and *body is written only afterwards. On every failure
    // above, the caller's pointer keeps its old value.
    GEI_MakeFacesSingleSided(&made);
    *body = made;
    return 1;
}

int16_t GEI_CoverCurvesInto(kelList* curves, EntData* target) {
    tvk::BodyPtr body;
    // The target is checked first, so a null target costs no kernel work and brings up no report.
    if (target == nullptr || !GEI_CoverCurvesToBody(curves, &body))
        return 0;
    return GEI_ReplaceBody(target, KernelObject::OfBody(body), false) != 0 ? 1 : 0;
}
