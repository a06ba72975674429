// The bodies of the cutout and add-on features (see cutouts.h).
#include "modeling/acis/features/cutouts.h"

#include <cmath>
#include <vector>

#include "modeling/acis/booleans/healing.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/sweeps/extrude.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/sweeps/sweeps.h"

namespace {

tvk::Point3 P(const Pt3D& p) {
    return {p.x, p.y, p.z};
}

Pt3D WithLength(const Pt3D& v, double length) {
    const double l = std::sqrt(v * v);
    return l < 1e-14 ? Pt3D() : v * (length / l);
}

void Report(const tvk::Outcome& outcome, EntData* solid) {
    if (!GEI_WasStopped(outcome))
        GEI_ReportError(outcome, solid, nullptr);
}

// The direction of the feature, by the mode rewrite: modes 1 to 3 take the profile's
// plane normal (negated for 2), store it and become 0 (1, 2) or 4 (3).
bool FeatureDirection(EntData* profile, FeatureFields& f, Pt3D* direction) {
    if (f.S1 >= 1 && f.S1 <= 3) {
        Pt3D n;
        if (GEI_ProfileNormal(profile, &n) == 0)
            return false;
        if (f.S1 == 2)
            n = n * -1.0;
        f.SetDirection(n);
        f.S1 = f.S1 == 3 ? 4 : 0;
    }
    *direction = f.Direction();
    return (*direction * *direction) > 1e-28;
}

// The tool's profile: the face of a face profile, or the profile's wires covered by a
// face turned to the direction; started behind when asked. False (no message) when
// either step fails.
bool ToolProfile(EntData* profile, const Pt3D& direction, EntData* feature, tvk::BodyPtr* sheet) {
    if (profile != nullptr && (profile->Type() == ENT_SOLID || profile->Type() == ENT_ASURF)) {
        // A face profile (a planar region or a face copy): its face is the sheet.
        tvk::BodyPtr body;
        if (GEI_CopyBody(profile, &body) == 0 || body->faceCount() == 0)
            return false;
        GEI_StartProfileBehind(&body, direction, feature);
        *sheet = body;
        return true;
    }
    std::vector<tvk::BodyPtr> wires;
    if (!GEI_ProfileWires(profile, &wires))
        return false;
    for (tvk::BodyPtr& wire : wires)
        GEI_StartProfileBehind(&wire, direction, feature);
    return GEI_CoverProfileWires(wires, direction, sheet) != 0;
}

// The swept tool, turned positive, without ids when the feature already has a body (so
// the ids the result takes over come from the feature's old body).
bool Tool(const tvk::BodyPtr& sheet, const Pt3D& vector, double draft, EntData* feature, tvk::BodyPtr* tool,
          tvk::Outcome* outcome) {
    tvk::OpResult swept = tvk::sweepFaceAlongVector(*sheet, 0, P(vector), draft);
    if (!swept.ok()) {
        *outcome = swept.outcome;
        return false;
    }
    *tool = swept.body;
    GEI_ZeroVolumeTest(tool);
    if (GEI_GetBody(feature))
        GEI_ClearIds(tool);
    return true;
}

}  // namespace

int16_t GEI_StartProfileBehind(tvk::BodyPtr* wire, const Pt3D& direction, EntData* feature) {
    KernelFeatureSolid* f = GEI_FeatureOf(feature);
    if (f == nullptr || wire == nullptr || !*wire)
        return 1;
    FeatureFields fields = f->FeatureFieldRefs();
    if (fields.RefFace1 > 0 || fields.S1 != 4)
        return 1;
    const tvk::OpResult moved =
        tvk::transformRigid(**wire, tvk::translation(P(WithLength(direction, -fields.D1))));
    if (moved.ok())
        *wire = moved.body;
    return 1;
}

int16_t GEI_BuildCutout(EntData* target, EntData* profile, EntData* feature) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    if (target == nullptr || profile == nullptr || kf == nullptr)
        return 0;
    GEI_BeginKernelOperation();
    FeatureFields f = kf->FeatureFieldRefs();
    const double draft = f.D2 * GEI_DEG_TO_RAD;
    tvk::BodyPtr blank;
    if (!GEI_CopyBody(target, &blank))
        return 0;
    if (!GEI_CheckPolygonProfile(profile, feature))
        return 0;
    Pt3D direction;
    if (!FeatureDirection(profile, f, &direction))
        return 0;
    tvk::BodyPtr sheet;
    if (!ToolProfile(profile, direction, feature, &sheet))
        return 0;
    tvk::BodyPtr tool;
    tvk::Outcome o;
    if (!Tool(sheet, WithLength(direction, f.D1), draft, feature, &tool, &o)) {
        Report(o, feature);
        return 0;
    }
    const tvk::OpResult cut = tvk::subtract(*blank, *tool);
    if (!cut.ok()) {
        Report(cut.outcome, feature);
        return 0;
    }
    return GEI_HandOver(feature, cut.body);
}

int16_t GEI_BuildAddon(EntData* target, EntData* profile, EntData* feature) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    if (target == nullptr || profile == nullptr || kf == nullptr)
        return 0;
    GEI_BeginKernelOperation();
    FeatureFields f = kf->FeatureFieldRefs();
    const double draft = f.D2 * GEI_DEG_TO_RAD;
    tvk::BodyPtr blank;
    if (!GEI_CopyBody(target, &blank))
        return 0;
    if (!GEI_CheckPolygonProfile(profile, feature))
        return 0;
    Pt3D direction;
    if (!FeatureDirection(profile, f, &direction))
        return 0;
    tvk::BodyPtr sheet;
    if (!ToolProfile(profile, direction, feature, &sheet) || sheet->edgeCount() == 0)
        return 0;
    tvk::BodyPtr tool;
    if (f.RefFace1 > 0) {
        // Up to a face of the target: gone from the target, nothing is built (no message).
        const int stop = blank->findFace(f.RefFace1);
        if (stop < 0)
            return 0;
        const tvk::OpResult swept = tvk::sweepFaceToFace(*sheet, 0, P(direction), *blank, stop);
        if (!swept.ok()) {
            Report(swept.outcome, feature);
            return 0;
        }
        tool = swept.body;
        GEI_ZeroVolumeTest(&tool);
        if (GEI_GetBody(feature))
            GEI_ClearIds(&tool);
    } else {
        tvk::Outcome o;
        if (!Tool(sheet, WithLength(direction, f.D1), draft, feature, &tool, &o)) {
            Report(o, feature);
            return 0;
        }
    }
    const tvk::OpResult united = tvk::unite(*blank, *tool);
    if (!united.ok()) {
        Report(united.outcome, feature);
        return 0;
    }
    tvk::BodyPtr body = united.body;
    if (f.S1 == 4 && !GEI_IsEntityValid(KernelObject::OfBody(body))) {
        tvk::BodyPtr healed;
        if (GEI_HealSolidBody(body, &healed))
            body = healed;
    }
    return GEI_HandOver(feature, body);
}

int16_t ACIS_Cutout(EntData* target, EntData* profile, EntData* feature) {
    return GEI_BuildCutout(target, profile, feature);
}

int16_t ACIS_AddOn(EntData* target, EntData* profile, EntData* feature) {
    return GEI_BuildAddon(target, profile, feature);
}
