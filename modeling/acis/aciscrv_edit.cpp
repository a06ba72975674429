// New curves from a curve's kernel edge (split pieces, offsets, projections) and
// changed edges (non-uniform scaling, reversal).
#include <vector>

#include "modeling/acis/aciscrv.h"
#include "modeling/acis/aciscrv_internal.h"
#include "modeling/acis/acisgei_link.h"
#include "modeling/acis/acisgei_report.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"

namespace {

tvk::Point3 ToPoint3(const Pt3D& p) {
    return {p.x, p.y, p.z};
}

// The program's matrices act on row vectors with the translation in row 4.
tvk::Matrix34 ToMatrix34(const Matrix3D& m) {
    tvk::Matrix34 out;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            out.m[r][c] = m.m[c][r];
        // The translation goes from row 4 to the fourth column: a shift by (5, 0, 0) stands in
        // m.m[3][0] and arrives in out.m[0][3]. With the indices swapped above, the result acts on
        // column vectors.
        out.m[r][3] = m.m[3][r];
    }
    return out;
}

}  // namespace

// Adds one new curve to the list for each piece that can be made into one. Without an edge, a list
// or a successful kernel split, nothing is added and no error is reported here.
void GEI_SplitCurve(EntData* curve, const Pt3D& at, kelList* out) {
    const auto edge = acis_PreparedEdge(curve);
    if (!edge || out == nullptr)
        return;
    std::vector<tvk::BodyPtr> pieces;
    if (!tvk::geom::splitCurve(*edge, ToPoint3(at), pieces).ok())
        return;
    for (const tvk::BodyPtr& piece : pieces) {
        CurveClass* made = GEI_CurveFromEdgeBody(piece, curve);
        // A piece the list refuses has no other owner, so it is freed here.
        if (made != nullptr && !out->Add(made))
            delete made;
    }
}

int16_t GEI_OffsetCurve(EntData* curve, const Pt3D& normal, double distance, double, CurveClass** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    const auto edge = acis_PreparedEdge(curve);
    if (!edge)
        return 0;
    const tvk::OpResult offset = tvk::geom::offsetCurve(*edge, ToPoint3(normal), distance);
    if (!offset.ok())
        return 0;
    *out = GEI_CurveFromEdgeBody(offset.body, curve);
    return *out != nullptr ? 1 : 0;
}

CurveClass* GEI_ProjectCurveToPlane(EntData* curve, const Pt3D& normal, const Pt3D& point, int16_t report) {
    const auto edge = acis_PreparedEdge(curve);
    if (!edge)
        return nullptr;
    // The kernel call takes the point before the normal, the reverse of this function's own order.
    // Both have the same type, so a swap would still compile.
    const tvk::OpResult projected = tvk::geom::projectCurveToPlane(*edge, ToPoint3(point), ToPoint3(normal));
    if (!projected.ok()) {
        // The flag covers a failed projection; a curve without an edge has already returned null
        // with no message.
        if (report != 0)
            GEI_ReportError(projected.outcome, nullptr, nullptr);
        return nullptr;
    }
    return GEI_CurveFromEdgeBody(projected.body, curve);
}

int16_t GEI_ScaleCurveNonUniform(EntData* curve, const Matrix3D& matrix) {
    const auto edge = acis_PreparedEdge(curve);
    if (!edge)
        return 0;
    const tvk::OpResult scaled = tvk::geom::transformCurve(*edge, ToMatrix34(matrix));
    if (!scaled.ok())
        return 0;
    // Unlike the offset and the projection, which make a new curve, the scaled edge takes the
    // place of the curve's own.
    return GEI_ReplaceBody(curve, KernelObject::OfEdge(scaled.body, 0), false) != 0 ? 1 : 0;
}

int16_t GEI_ReverseCurve(EntData* curve) {
    const auto edge = acis_PreparedEdge(curve);
    if (!edge)
        return 0;
    const tvk::OpResult reversed = tvk::geom::reverseCurve(*edge);
    if (!reversed.ok())
        return 0;
    GEI_SetBody(curve, KernelObject::OfEdge(reversed.body, 0));
    return 1;
}
