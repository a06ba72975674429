// Kernel bodies from facets (see mesh_bodies.h).
#include "modeling/acis/features/mesh_bodies.h"

#include <array>
#include <vector>

#include "modeling/acis/booleans/healing.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/session/services.h"
#include "modeling/base/mem.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/booleans/heal.h"
#include "platform/kernel/mesh/facet_body.h"

namespace {

tvk::Point3 ToPoint3(const DPt3D& p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)};
}

}  // namespace

tvk::BodyPtr GEI_MakeTriangleBody(const DPt3D& p0, const DPt3D& p1, const DPt3D& p2) {
    const tvk::OpResult made = tvk::makeTriangleSheet(ToPoint3(p0), ToPoint3(p1), ToPoint3(p2));
    return made.ok() ? made.body : nullptr;
}

tvk::BodyPtr GEI_MakeQuadBody(const DPt3D& p0, const DPt3D& p1, const DPt3D& p2, const DPt3D& p3) {
    const tvk::OpResult made = tvk::makeQuadSheet(ToPoint3(p0), ToPoint3(p1), ToPoint3(p2), ToPoint3(p3));
    return made.ok() ? made.body : nullptr;
}

// The accumulated body is replaced only after the combination has succeeded, so a refused triangle
// or a failed combination leaves the caller's body as it was.
int16_t GEI_AddTriangleToBody(tvk::BodyPtr* body, const DPt3D& p0, const DPt3D& p1, const DPt3D& p2) {
    if (body == nullptr)
        return 0;
    tvk::BodyPtr triangle = GEI_MakeTriangleBody(p0, p1, p2);
    if (!triangle)
        return 0;
    if (!*body) {
        *body = std::move(triangle);
        return 1;
    }
    const tvk::OpResult combined = tvk::combineBodies(**body, *triangle);
    if (!combined.ok())
        return 0;
    *body = combined.body;
    return 1;
}

// Runs from raw facets to a stored body: collect triangles, sew, heal, clean if needed, hand over,
// then judge the volume. The target is changed only by GEI_ReplaceBody near the end, so each
// failure before it leaves the old body in place.
int16_t GEI_MeshToBody(EntData* source, EntData* target) {
    FacetMeshView mesh;
    if (source == nullptr || target == nullptr || !Ent_GetFacetMesh(source, &mesh))
        return 0;
    if (mesh.facetCount <= 0 || mesh.facets == nullptr || mesh.points == nullptr || mesh.normals == nullptr)
        return 0;

    // The triangles of every facet, by the mesh's own vertex indices.
    std::vector<std::array<int32_t, 3>> triangles;
    // A facet gives at most two triangles, so this room is enough without growing.
    triangles.reserve(static_cast<size_t>(mesh.facetCount) * 2);
    auto valid = [&](int32_t i) { return i >= 0 && i < mesh.pointCount; };
    // The indices must be checked before the collinearity test, which reads the points through
    // them. A triangle with a bad index or no area is dropped by itself; the rest of the mesh goes
    // on.
    auto add = [&](int32_t a, int32_t b, int32_t c) {
        if (!valid(a) || !valid(b) || !valid(c))
            return;
        if (!DPt3D_Collinear(mesh.points[a], mesh.points[b], mesh.points[c]))
            triangles.push_back({a, b, c});
    };
    for (int32_t f = 0; f < mesh.facetCount; ++f) {
        const FacetRec& r = mesh.facets[f];
        add(r.point0, r.point1, r.point2);
        // A negative fourth index marks a triangle. Facet 4, 5, 6, 7 gives 4-5-6 and 6-7-4; the
        // two run along the shared diagonal in opposite directions, so both keep the facet's
        // orientation.
        if (r.point3 >= 0)
            add(r.point2, r.point3, r.point0);
    }
    if (triangles.empty())
        return 0;
    // All mesh points are copied, used or not, so the triangles' indices stay valid without
    // renumbering.
    std::vector<tvk::Point3> points(static_cast<size_t>(mesh.pointCount));
    for (int32_t i = 0; i < mesh.pointCount; ++i)
        points[static_cast<size_t>(i)] = ToPoint3(mesh.points[i]);
    tvk::SewStats stats;
    const tvk::OpResult sewn = tvk::sewTriangles(points, triangles, &stats);
    MEM_ShowMemoryStatus();
    if (!sewn.ok())
        return 0;

    // Sewn within a fine tolerance and made a solid; nothing else of the healing runs.
    HealOptions options;
    options.stitchTolerance = 0.001;
    options.makeTolerant = 0;
    options.check = 0;
    std::vector<tvk::BodyPtr> healed;
    // Any healing result other than closed is refused, and only the first healed body is used.
    if (GEI_HealBodies({sewn.body}, &healed, options) != GEI_HEAL_CLOSED || healed.empty())
        return 0;
    // A mesh the sewing pass closed by itself comes through healing as it is: its volume is
    // the one its triangles enclose, and cleaning can only merge triangles on one plane.
    const bool intact = healed.front() == sewn.body;
    tvk::BodyPtr body = healed.front();
    // Cleaning is skipped only when healing handed back the very body that was sewn and the sewing
    // counted no coplanar sides; then there is nothing to merge.
    if (!intact || stats.coplanarSides > 0) {
        const tvk::OpResult clean = tvk::cleanBody(body);
        if (!clean.ok()) {
            GEI_ReportError(clean.outcome, target, nullptr);
            return 0;
        }
        body = clean.body;
    }
    if (GEI_ReplaceBody(target, KernelObject::OfBody(body), false) != 1)
        return 0;
    // The volume found while sewing still holds for a body that healing left alone, as cleaning
    // does not alter the enclosed volume. A body that healing replaced is measured afresh.
    double volume = stats.volume;
    if (!intact)
        GEI_BodyVolume(KernelObject::OfBody(body), &volume);
    // By now the target already has its new body, so GEI_MESH_NO_VOLUME is not a failure that left
    // things unchanged. A volume of -8, for instance, gives that result with the body in place.
    return volume > 0.0 ? GEI_MESH_SOLID : GEI_MESH_NO_VOLUME;
}

// Collinear corners are turned away before the kernel is asked. The state code is reset only once
// the entity has accepted the sheet, so a failure leaves both body and state as they were.
int16_t GEI_SetTriangleBody(EntData* surface, const DPt3D& p0, const DPt3D& p1, const DPt3D& p2) {
    if (surface == nullptr || DPt3D_Collinear(p0, p1, p2))
        return 0;
    tvk::BodyPtr sheet = GEI_MakeTriangleBody(p0, p1, p2);
    if (!sheet || GEI_ReplaceBody(surface, KernelObject::OfBody(std::move(sheet)), false) != 1)
        return 0;
    acis_Services().ASurf_SetState(surface, 0);
    return 1;
}

// Tests the same two triangles into which a mesh quadrilateral is split. Corners (0, 0), (1, 0),
// (1, 1), (0.5, 0.5) pass the first test but fail the second, because the last corner lies on the
// diagonal. Whether the four corners are planar is left to the kernel.
int16_t GEI_SetQuadBody(EntData* entity, const DPt3D& p0, const DPt3D& p1, const DPt3D& p2, const DPt3D& p3) {
    if (entity == nullptr || DPt3D_Collinear(p0, p1, p2) || DPt3D_Collinear(p2, p3, p0))
        return 0;
    tvk::BodyPtr sheet = GEI_MakeQuadBody(p0, p1, p2, p3);
    if (!sheet || GEI_ReplaceBody(entity, KernelObject::OfBody(std::move(sheet)), false) != 1)
        return 0;
    return 1;
}
