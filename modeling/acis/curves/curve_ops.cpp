// Plane slices and contact of curve entities (see curve_ops.h).
#include "modeling/acis/curves/curve_ops.h"

#include <cstdlib>
#include <vector>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curves_internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/points.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "platform/kernel/geometry/geom_slice.h"

// Answers plane crossings and contact by walking the curve's prepared edges one at a time. Both
// functions give 0 when the curve yields no edge or a kernel call fails. The slice gathers its
// points in a local list first, so a failure on a later edge leaves the count at 0 and the output
// array unwritten.
int16_t GEI_SlicePointsByPlane(EntData* curve, const Pt3D& point, const Pt3D& normal, Pt3D* out,
                               int16_t* count) {
    if (count == nullptr)
        return 0;
    // Read before the count is cleared, since the one variable carries the capacity in and the
    // number out: -20 on entry allows 19 points, 0 or more allows 9.
    const int capacity = *count < 0 ? -static_cast<int>(*count) : GEI_SLICE_CAPACITY;
    *count = 0;
    const auto edges = acis_PreparedEdges(curve);
    if (edges.empty() || out == nullptr)
        return 0;
    // Edge by edge along the curve; a vertex two edges share is met once.
    std::vector<tvk::Point3> met;
    for (const auto& edge : edges) {
        std::vector<tvk::Point3> onEdge;
        if (!tvk::geom::slicePlane(*edge, Pt3D_ToPosition(point), Pt3D_ToPosition(normal), onEdge).ok())
            return 0;
        for (const tvk::Point3& p : onEdge)
            acis_AddDistinct(met, p);
    }
    for (const tvk::Point3& p : met) {
        // Surplus points are dropped from the end, so those met first along the curve are kept.
        if (*count >= capacity - 1)
            break;
        Pt3D_FromPosition(&out[(*count)++], p);
    }
    return *count > 0 ? 1 : 0;
}

int16_t GEI_CurveTouches(EntData* curve, EntData* other) {
    const auto edges = acis_PreparedEdges(curve);
    if (edges.empty() || other == nullptr)
        return 0;
    KernelObject object = GEI_GetBody(other);
    // Only a curve (category 1) gets its edge built here, and it is stored on that curve; another
    // entity must already hold a kernel object.
    if (!object && other->Category() == 1)
        object = GEI_GetOrMakeCurveBody(other);
    if (!object)
        return 0;
    for (const auto& edge : edges) {
        bool touches = false;
        if (!tvk::geom::curveTouches(*edge, *object.body, GEI_CONTACT_TOLERANCE, touches).ok())
            return 0;
        // One touching edge settles the answer, so later edges are not queried.
        if (touches)
            return 1;
    }
    return 0;
}
