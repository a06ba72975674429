// New curves from a curve's kernel edge (split pieces, offsets, projections) and
// changed edges (non-uniform scaling, reversal).
#include <cmath>
#include <vector>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curves_internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/report.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"

// Cuts the curve's kernel edge at the point and appends one new program curve per piece to `out`.
// The source curve goes into GEI_CurveFromEdgeBody with each piece and keeps its own body here.
int16_t GEI_SplitCurveAtPoint(EntData* curve, const Pt3D& at, kelList* out) {
    if (out == nullptr)
        return 0;
    const auto edge = acis_PreparedEdge(curve);
    if (!edge)
        return 0;
    // NaN or an infinity in one coordinate is enough to refuse the point, with a report, before
    // the kernel sees it.
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) {
        GEI_ReportError(tvk::Outcome::failure(tvk::Code::invalidArgument, tvk::Fault::curve,
                                              "split: the point is not a number"),
                        curve, nullptr);
        return 0;
    }
    std::vector<tvk::BodyPtr> pieces;
    const tvk::Outcome split = tvk::geom::splitCurve(*edge, Pt3D_ToPosition(at), pieces);
    if (!split.ok()) {
        GEI_ReportError(split, curve, nullptr);
        return 0;
    }
    // A point at an end splits nothing: no pieces, and the list stays as it was.
    if (pieces.empty())
        return 0;
    for (const tvk::BodyPtr& piece : pieces) {
        CurveClass* made = GEI_CurveFromEdgeBody(piece, curve);
        // The list holds a piece only once Add accepts it; a refused one still belongs to this
        // loop and would leak without the delete.
        if (made != nullptr && !out->Add(made))
            delete made;
    }
    return 1;
}

// `*out` is nulled before the first step that can fail, so a caller that gets 0 never reads a
// stale pointer. A kernel refusal is not reported here, unlike in the split.
int16_t GEI_OffsetCurve(EntData* curve, const Pt3D& normal, double distance, double, CurveClass** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    const auto edge = acis_PreparedEdge(curve);
    if (!edge)
        return 0;
    const tvk::OpResult offset = tvk::geom::offsetCurve(*edge, Pt3D_ToPosition(normal), distance);
    if (!offset.ok())
        return 0;
    *out = GEI_CurveFromEdgeBody(offset.body, curve);
    return *out != nullptr ? 1 : 0;
}

int16_t GEI_ProjectCurveToPlane(EntData* curve, const Pt3D& point, const Pt3D& direction, int16_t report,
                                CurveClass** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    const auto edge = acis_PreparedEdge(curve);
    if (!edge)
        return 0;
    const tvk::OpResult projected =
        tvk::geom::projectCurveToPlane(*edge, Pt3D_ToPosition(point), Pt3D_ToPosition(direction));
    if (!projected.ok()) {
        // `report` governs only the kernel's refusal; a curve without an edge answers 0 before
        // this test.
        if (report != 0)
            GEI_ReportError(projected.outcome, curve, nullptr);
        return 0;
    }
    *out = GEI_CurveFromEdgeBody(projected.body, curve);
    return *out != nullptr ? 1 : 0;
}

int16_t GEI_TransformSplineControlPoints(EntData* curve, const Matrix3D& matrix) {
    const auto edge = acis_PreparedEdge(curve);
    if (!edge)
        return 0;
    // All entries are checked before the kernel call, so a NaN or infinite one answers 0 with the
    // curve's body untouched.
    for (const auto& row : matrix.m)
        for (double v : row)
            if (!std::isfinite(v))
                return 0;
    const tvk::OpResult scaled = tvk::geom::transformCurve(*edge, Matrix3D_ToKernel(matrix));
    if (!scaled.ok())
        return 0;
    // The scaled wire's first edge, index 0, becomes the curve's body, and success depends on the
    // replacement too.
    return GEI_ReplaceBody(curve, KernelObject::OfEdge(scaled.body, 0), false) != 0 ? 1 : 0;
}

int16_t GEI_ReverseCurve(EntData* curve) {
    const auto edge = acis_PreparedEdge(curve);
    if (!edge)
        return 0;
    const tvk::OpResult reversed = tvk::geom::reverseCurve(*edge);
    if (!reversed.ok())
        return 0;
    // The curve changes only here, after the kernel has succeeded, so a failed reversal leaves it
    // with the body it had.
    GEI_SetBody(curve, KernelObject::OfEdge(reversed.body, 0));
    return 1;
}
