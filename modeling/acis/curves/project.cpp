// Projection support and sheet placement (see project.h).
#include "modeling/acis/curves/project.h"

#include <algorithm>
#include <cmath>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curves_internal.h"
#include "modeling/acis/session/report.h"
#include "modeling/cad_entities/curves/curve.h"
#include "platform/kernel/bodies/affine.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/geometry/geom_slice.h"

namespace {

constexpr double kNoExtentsDistance = 500.0;
constexpr double kAboveFactor = 3.0;
constexpr double kAcrossFactor = 50.0;
constexpr int kSamples = 8;

// A plain dot product, positive on the side the normal points to. It is a true distance only for a
// unit normal; a normal of length 2 doubles every value.
double Signed(const Pt3D& p, const Pt3D& origin, const Pt3D& normal) {
    const Pt3D d = p - origin;
    return d.x * normal.x + d.y * normal.y + d.z * normal.z;
}

}  // namespace

int16_t GEI_CurveLiesInPlane(EntData* curve) {
    if (curve == nullptr)
        return 0;
    const int32_t type = curve->Type();
    // These types are answered without building a kernel edge.
    if (type == ENT_LINE || type == ENT_CIRCLE || type == ENT_ELLIPSE)
        return 1;
    const auto edge = acis_PreparedEdge(curve);
    return edge && tvk::geom::curveLiesInPlane(*edge) ? 1 : 0;
}

double GEI_ProjectionDistance(CurveClass* curve, const Pt3D& point, const Pt3D& normal) {
    if (curve == nullptr)
        return kNoExtentsDistance;
    // Extents that are absent or empty are made on demand, so this query can change the curve.
    // They are fetched again afterwards because the earlier pointer may have been null.
    if (curve->Extents() == nullptr || ExtentsCache::IsEmpty(curve->Extents()->worldMin)) {
        curve->Tessellate(1, 0, 0);
        curve->ComputeExtents(17);
    }
    const ExtentsCache* extents = curve->Extents();
    if (extents == nullptr || ExtentsCache::IsEmpty(extents->worldMin))
        return kNoExtentsDistance;
    // The extents' corners count as samples: a box reaching below the plane counts.
    const double a = Signed(extents->worldMin, point, normal), b = Signed(extents->worldMax, point, normal);
    double low = std::min(a, b), high = std::max(a, b);
    for (int i = 0; i < kSamples; ++i) {
        Pt3D p;
        // A parameter that cannot be evaluated is skipped; low and high still hold the values from
        // the box corners.
        if (curve->Evaluate(1, static_cast<double>(i) / (kSamples - 1), &p, nullptr) == 0)
            continue;
        const double d = Signed(p, point, normal);
        low = std::min(low, d);
        high = std::max(high, d);
    }
    double result = 0.0;
    // With low 2 and high 10 the result is 3 x 10 = 30. With low -4 and high 10 it is 50 x 10 =
    // 500. With low -0.004 and high 0.01 the product 0.5 is below 1, so 50 is used.
    if (low > 0.0 && high > 0.0) {
        result = kAboveFactor * high;
    } else {
        result = kAcrossFactor * std::max(std::abs(low), std::abs(high));
        if (result < 1.0)
            result = kAcrossFactor;
    }
    // Reached below 1 only by a curve close above the plane: a high of 0.2 gives 0.6, which is
    // raised to 3.
    return result < 1.0 ? kAboveFactor : result;
}

KernelObject GEI_FindProjectedEdge(const tvk::BodyPtr& body) {
    if (!body)
        return {};
    for (int i = 0; i < body->edgeCount(); ++i) {
        // An edge for which no curve can be made is passed over, not treated as a failure.
        const auto edge = tvk::geom::CurveEdge::make(body, i);
        if (edge && edge->totalLength() < GEI_PROJECTED_EDGE_LIMIT)
            return KernelObject::OfEdge(body, i);
    }
    return {};
}

int16_t GEI_CentreSheetAt(tvk::BodyPtr* sheet, double x, double y, double z) {
    if (sheet == nullptr || !*sheet || (*sheet)->vertexCount() != 4)
        return 0;
    const tvk::Point3 a = (*sheet)->vertexPoint(0), c = (*sheet)->vertexPoint(2);
    // The shift from the present centre to the wanted one: corners (0,0,0) and (10,10,0) have
    // their midpoint at (5,5,0), so a target of (20,5,0) moves the sheet by (15,0,0).
    const tvk::Point3 by{x - (a.x + c.x) / 2, y - (a.y + c.y) / 2, z - (a.z + c.z) / 2};
    const tvk::OpResult moved = tvk::transformAffine(**sheet, tvk::translation(by));
    if (!moved.ok()) {
        GEI_ReportError(moved.outcome, nullptr, nullptr);
        return 0;
    }
    *sheet = moved.body;
    return 1;
}
