// Tangent lines and fillets of curves (see tangent.h).
#include "modeling/acis/curves/tangent.h"

#include <cmath>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curves_internal.h"
#include "modeling/acis/curves/edge_curves.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/report.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/geometry/geom_tangent.h"

namespace {

// Conversion mode of the fillet arc.
constexpr int kFilletMode = 6;

bool Finite(const Pt3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

int16_t GEI_TangentLineThroughPoint(EntData* curve, const Pt3D& pickPoint, const Pt3D& /*pickDirection*/,
                                    const Pt3D& through, Pt3D out[2]) {
    if (out == nullptr)
        return 0;
    // Both points are zeroed before anything can fail, so each later return of 0 leaves them
    // zeroed.
    out[0] = out[1] = Pt3D();
    const auto edge = acis_PreparedEdge(curve);
    if (!edge)
        return 0;
    // This comes after the edge lookup, so a curve without an edge returns quietly while bad
    // coordinates are reported against the curve.
    if (!Finite(pickPoint) || !Finite(through)) {
        GEI_ReportError(tvk::Outcome::failure(tvk::Code::invalidArgument, tvk::Fault::curve,
                                              "tangent line: a point is not a number"),
                        curve, nullptr);
        return 0;
    }
    // The kernel fills a local pair, and the caller's points are written only after success;
    // whatever a failed call leaves in the pair never reaches them.
    tvk::Point3 line[2];
    const tvk::Outcome found =
        tvk::geom::tangentLineThroughPoint(*edge, Pt3D_ToPosition(pickPoint), Pt3D_ToPosition(through), line);
    if (!found.ok()) {
        GEI_ReportError(found, curve, nullptr);
        return 0;
    }
    Pt3D_FromPosition(&out[0], line[0]);
    Pt3D_FromPosition(&out[1], line[1]);
    return 1;
}

int16_t GEI_FilletCurves(EntData* first, EntData* second, double radius, const Pt3D& firstPick,
                         const Pt3D& secondPick, EntData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    const auto a = acis_PreparedEdge(first);
    const auto b = acis_PreparedEdge(second);
    // The radius is not tested here. It goes to filletCurves as it is, and a failed outcome from
    // there ends in 0 with a null output and no report.
    if (!a || !b || !Finite(firstPick) || !Finite(secondPick))
        return 0;
    const tvk::OpResult arc =
        tvk::geom::filletCurves(*a, *b, radius, Pt3D_ToPosition(firstPick), Pt3D_ToPosition(secondPick));
    if (!arc.ok())
        return 0;
    // The display mode comes from the first curve alone, so swapping the two curves can change how
    // the new arc is displayed.
    return GEI_EdgeToCurve(KernelObject::OfEdge(arc.body, 0), nullptr, kFilletMode,
                           first->Flags().displayMode, out);
}
