// Shaved solids (see shave.h).
#include "modeling/acis/features/shave.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "modeling/acis/booleans/split.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/surfaces/cover.h"
#include "modeling/acis/sweeps/skinned_solids.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/math/lines.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/booleans/splits.h"
#include "platform/kernel/geometry/geom.h"

namespace {

// Trims a solid by one of two routes, chosen in GEI_BuildShave from the cutter's category. Curves,
// plane surfaces and kernel surfaces become a sheet that is subtracted from a copy of the solid; a
// cutting solid goes to GEI_SplitKeepNearest, which divides the solid and picks one piece. Sheets
// made from curves and planes are sized from bounding boxes so that they span the solid. Both
// routes end in GEI_HandOver, and GEI_RebuildShave only looks up the two parents and starts the
// same work again.
double Diagonal(const tvk::Box3& box) {
    const double dx = box.max.x - box.min.x, dy = box.max.y - box.min.y, dz = box.max.z - box.min.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Without a body the answer is a default box, which is why callers test `empty` before they
// measure it.
tvk::Box3 BoxOf(EntData* entity) {
    tvk::BodyPtr body;
    if (entity == nullptr || !GEI_WorkingBody(entity, &body))
        return {};
    return tvk::boundingBox(*body);
}

// A null body and a failed reversal both give null; the kernel's outcome is dropped, so the caller
// can stop but has no message to show.
tvk::BodyPtr Reversed(const tvk::BodyPtr& body) {
    if (!body)
        return nullptr;
    tvk::OpResult r = tvk::reverseBody(*body);
    return r.ok() ? r.body : nullptr;
}

EntData* Parent(EntData* entity, uint8_t link, int n) {
    EntData* p = nullptr;
    if (entity == nullptr || !link_FindParent(entity->LinkHead(), link, n, &p))
        return nullptr;
    return p;
}

}  // namespace

tvk::BodyPtr GEI_MakeCurveCutter(EntData* curve, EntData* solid, const Pt3D& direction) {
    // Made a unit vector so that `reach` below is a true length in model units.
    Pt3D dir;
    direction.Normalized(&dir);
    const tvk::BodyPtr wire = GEI_SectionWire(curve);
    if (!wire)
        return nullptr;
    double reach = GEI_CURVE_CUTTER_REACH;
    const tvk::Box3 solidBox = BoxOf(solid);
    const tvk::Box3 curveBox = tvk::boundingBox(*wire);
    if (!solidBox.empty && !curveBox.empty) {
        // Only one corner pair is measured, and the diagonals back it up. A curve box
        // (0,0,0)-(10,0,0) and a solid box (0,0,0)-(10,10,10) give 17.3 across and diagonals of
        // 17.3 and 10, so the reach is 17.3 and the sheet 34.6 long.
        const tvk::Point3 a = curveBox.min, b = solidBox.max;
        const double across =
            std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
        reach = std::max({across, Diagonal(solidBox), Diagonal(curveBox)});
    }
    // Moving the wire back first and then sweeping it twice the reach puts the curve in the middle
    // of the sheet. Sweeping from the curve itself would cut on one side of it only.
    tvk::OpResult back = tvk::transformRigid(*wire, tvk::translation(Pt3D_ToPosition(dir * -reach)));
    if (!back.ok())
        return nullptr;
    tvk::OpResult sheet = tvk::sheetFromWire(*back.body, Pt3D_ToPosition(dir * (2.0 * reach)));
    return sheet.ok() ? sheet.body : nullptr;
}

tvk::BodyPtr GEI_MakePlaneCutter(EntData* surface, EntData* solid) {
    const tvk::Box3 box = BoxOf(solid);
    // There is no fallback size as there is for a curve cutter: without a measurable solid no disk
    // is made.
    if (box.empty)
        return nullptr;
    // Reaching ten box diagonals from the plane's point, the disk crosses the whole solid
    // wherever the point lies near it.
    return GEI_MakePlaneDisk(surface, GEI_PLANE_CUTTER_SCALE * std::max(Diagonal(box), 1e-6));
}

int16_t GEI_SplitKeepNearest(EntData* solid, EntData* cutter, EntData* feature) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    if (kf == nullptr)
        return 0;
    const FeatureFields f = kf->FeatureFieldRefs();
    const tvk::Point3 keep{f.D3, f.D4, f.D5};
    GEI_PieceList pieces;
    tvk::Outcome outcome;
    GEI_BeginKernelOperation();
    if (!GEI_SplitIntoCells(solid, cutter, 1, &pieces, &outcome)) {
        if (!GEI_WasStopped(outcome))
            GEI_ReportError(outcome, nullptr, nullptr);
        return 0;
    }
    tvk::BodyPtr nearest;
    // Also a ceiling: a piece 1e8 or more away is never chosen. The strict comparison keeps the
    // first of equals, so distances 4, 2, 2 select the second piece. A piece whose distance cannot
    // be found is passed over.
    double best = 1e8;
    for (const tvk::BodyPtr& piece : pieces) {
        tvk::ClosestPoint c;
        if (tvk::closestPointOnFaces(*piece, keep, -1, c).ok() && c.distance < best) {
            best = c.distance;
            nearest = piece;
        }
    }
    if (!nearest) {
        GEI_ReportError(
            GEI_TextRefusal(
                tvk::Code::failed, 6105,
                "The cutting solid leaves nothing of the solid: move it so that part of the solid stays."),
            nullptr, nullptr);
        return 0;
    }
    return GEI_HandOver(feature, nearest);
}

int16_t GEI_BuildShave(EntData* solid, EntData* cutter, EntData* feature) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    tvk::BodyPtr blank;
    if (kf == nullptr || cutter == nullptr || !GEI_CopyBody(solid, &blank))
        return 0;
    const FeatureFields f = kf->FeatureFieldRefs();
    GEI_BeginKernelOperation();
    // The cutter as a sheet whose normal points to the material to remove.
    tvk::BodyPtr sheet;
    switch (cutter->Category()) {
        case 1:
        case ENT_GROUP:
            sheet = GEI_MakeCurveCutter(cutter, solid, f.YAxis);
            break;
        case ENT_SURF:
            sheet = GEI_MakePlaneCutter(cutter, solid);
            break;
        case ENT_ASURF:
            // The surface's sheet is used at its own size, without the fitting to the solid's box
            // that the other two sheets get.
            if (!GEI_CopyBody(cutter, &sheet))
                return 0;
            break;
        case ENT_SOLID:
            // Leaves before the side switch below, so S1 has no effect on a cutting solid; the
            // keep point decides instead.
            return GEI_SplitKeepNearest(solid, cutter, feature);
        default:
            return 0;
    }
    if (!sheet)
        return 0;
    // The subtraction removes what lies behind a sheet: turned, the sheet removes the
    // side its normal points to; `mode` keeps it as it is and removes the other side.
    if (f.S1 == 0) {
        // A failed turn must end the build, since the unturned sheet would remove the opposite
        // side.
        sheet = Reversed(sheet);
        if (!sheet)
            return 0;
    }
    tvk::OpResult cut = tvk::subtractBehindSheets(*blank, {sheet.get()});
    if (!cut.ok()) {
        if (!GEI_WasStopped(cut.outcome))
            GEI_ReportError(cut.outcome, feature, nullptr);
        return 0;
    }
    return GEI_HandOver(feature, cut.body);
}

int16_t GEI_RebuildShave(EntData* feature) {
    // The parent number carries the role: swapping 1 and 2 would trim the cutter by the solid.
    EntData* solid = Parent(feature, LINK_SOLID_SHAVE, 1);
    EntData* cutter = Parent(feature, LINK_SOLID_SHAVE, 2);
    if (solid == nullptr || cutter == nullptr)
        return 0;
    return GEI_BuildShave(solid, cutter, feature);
}
