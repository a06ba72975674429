// Bends, twists and stretches on the kernel's deformation (see warp.h).
#include "modeling/acis/features/warp.h"

#include <algorithm>
#include <cmath>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/holder.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/report.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/deform/deform.h"

namespace {

tvk::Point3 P(const Pt3D& p) {
    return {p.x, p.y, p.z};
}

Pt3D Def(const EntData* e, int i) {
    Pt3D p;
    e->GetPts(&p, i);
    return p;
}

// The stored value is the continuity plus one, so 3.0 gives 2 and 1.0 gives 0. The cast drops a
// fraction first, so 2.9 gives 1, and the clamp keeps 0 and negative values from becoming a
// negative order.
int Continuity(double value3) {
    return std::max(0, static_cast<int>(value3) - 1);
}

// The common ending: the deformed copy handed over, or the failure reported.
int16_t Deform(const tvk::BodyPtr& body, const tvk::SpaceMap& map, EntData* target, bool report) {
    // An empty map is caught before the kernel is asked to deform anything. The caller gets 0
    // either way; the report flag only decides whether the refusal is shown.
    if (!map) {
        if (report)
            GEI_ReportError(
                GEI_TextRefusal(tvk::Code::invalidArgument, 6112, "The deformation is not defined"), target,
                nullptr);
        return 0;
    }
    const tvk::OpResult r = tvk::deformBody(*body, map, GEI_DEFORM_TOLERANCE);
    if (!r.ok()) {
        // An operation that was stopped answers 0 like a failure but is not reported, whatever the
        // report flag says.
        if (report && !GEI_WasStopped(r.outcome))
            GEI_ReportError(r.outcome, target, nullptr);
        return 0;
    }
    return GEI_HandOver(target, r.body);
}

}  // namespace

namespace {

// A copy of the parent's body bent by the values, handed to the target. Without
// the centre bend the side at the axis is found from the parent point nearest the
// root; a bend that fails with that region point is tried once more without it, and
// only that failure is reported.
int16_t BendAbout(EntData* parent, EntData* target, const GEI_BendValues& v) {
    tvk::BodyPtr copy;
    if (parent == nullptr || target == nullptr || !GEI_WorkingBody(parent, &copy))
        return 0;
    GEI_BeginKernelOperation();
    tvk::BendParams p;
    p.root = P(v.root);
    p.neutralAxis = P(v.neutralAxis);
    p.bendDirection = P(v.bendDirection);
    p.radius = v.radius;
    p.angleRadians = v.angleDegrees * GEI_DEG_TO_RAD;
    // Mode 1 sets the centre bend and mode 0 the region point below, so the two are not set
    // together. A mode with another value sets neither.
    p.centreBend = v.mode == 1;
    if (v.mode == 0) {
        // The search starts from the root, and the root stays the region point when no closest
        // point is found. Mode 0 therefore has a region point in either case.
        Pt3D closest = v.root;
        Pt3D found;
        double u = 0, w = 0;
        int32_t anyFace = -1;
        if (GEI_ClosestPoint(parent, closest, &found, &u, &w, &anyFace) == 1)
            closest = found;
        p.hasRegionPoint = true;
        p.regionPoint = P(closest);
    }
    // With a region point the first try stays silent, because the second may still succeed.
    // Without one this is the only try, so it reports its own failure.
    if (Deform(copy, tvk::bendMap(p), target, !p.hasRegionPoint) == 1)
        return 1;
    // A stopped kernel ends the bend here; trying again would carry on with work that was just
    // stopped.
    if (!p.hasRegionPoint || GEI_KernelStopped())
        return 0;
    // The map is built again from the changed parameters. The source copy can serve twice because
    // the deformed body comes back as a separate result.
    p.hasRegionPoint = false;
    return Deform(copy, tvk::bendMap(p), target, true);
}

}  // namespace

int16_t GEI_BuildBend(EntData* parent, EntData* bend) {
    KernelFeatureSolid* kf = GEI_FeatureOf(bend);
    if (kf == nullptr)
        return 0;
    const FeatureFields f = kf->FeatureFieldRefs();
    GEI_BendValues v;
    v.root = Def(bend, 0);
    v.neutralAxis = f.XAxis;
    v.bendDirection = f.YAxis;
    v.radius = f.D1;
    v.angleDegrees = f.D2;
    v.mode = f.S1;
    return BendAbout(parent, bend, v);
}

// Takes the same path as the bend feature, but the values come from the caller, so the target
// needs no feature of its own.
int16_t GEI_BendAboutAxis(EntData* parent, EntData* target, const GEI_BendValues& values) {
    return BendAbout(parent, target, values);
}

int16_t GEI_BuildBendToCurve(EntData* parent, EntData* curve, EntData* bend) {
    tvk::BodyPtr source;
    if (parent == nullptr || bend == nullptr)
        return 0;
    // A parent of category 1 is turned into a wire body first; other parents must supply a working
    // body.
    if (parent->Category() == 1) {
        if (GEI_MakeCurveWire(parent, &source) != 1 || !source)
            return 0;
    } else if (!GEI_WorkingBody(parent, &source)) {
        return 0;
    }
    KernelObject target;
    if (curve == nullptr || GEI_MakeCurveBody(curve, &target) != 1 || !target)
        return 0;
    GEI_BeginKernelOperation();
    const Pt3D a = Def(bend, 0), b = Def(bend, 1), c = Def(bend, 2), d = Def(bend, 3);
    // Only the difference of points 2 and 3 counts, not where they lie: (1,1,0) and (1,1,2) give
    // (0,0,2). The vector is passed on without being scaled to unit length.
    const tvk::Point3 up{d.x - c.x, d.y - c.y, d.z - c.z};
    return Deform(source, tvk::bendToCurveMap(*target.body, P(a), P(b), up), bend, true);
}

int16_t GEI_BuildTwist(EntData* parent, EntData* twist) {
    KernelFeatureSolid* kf = GEI_FeatureOf(twist);
    tvk::BodyPtr copy;
    if (kf == nullptr || !GEI_WorkingBody(parent, &copy))
        return 0;
    GEI_BeginKernelOperation();
    const FeatureFields f = kf->FeatureFieldRefs();
    return Deform(copy,
                  tvk::twistMap(P(Def(twist, 0)), P(Def(twist, 1)), f.D1 * GEI_DEG_TO_RAD,
                                f.D2 * GEI_DEG_TO_RAD, Continuity(f.D3)),
                  twist, true);
}

int16_t GEI_BuildStretch(EntData* parent, EntData* stretch) {
    KernelFeatureSolid* kf = GEI_FeatureOf(stretch);
    tvk::BodyPtr copy;
    if (kf == nullptr || !GEI_WorkingBody(parent, &copy))
        return 0;
    GEI_BeginKernelOperation();
    const FeatureFields f = kf->FeatureFieldRefs();
    // The displacement at the first point is fixed at 0.0, so that end of the stretch stays in
    // place.
    return Deform(copy, tvk::stretchMap(P(Def(stretch, 0)), P(Def(stretch, 1)), 0.0, f.D2, Continuity(f.D3)),
                  stretch, true);
}
