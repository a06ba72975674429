// Kernel surfaces made by moving curves or faces (see swept_surfaces.h).
#include "modeling/acis/sweeps/swept_surfaces.h"

#include <cmath>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/sweeps/option_sweeps.h"
#include "modeling/acis/sweeps/sweep_feature.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/mesh/facet_body.h"
#include "platform/kernel/sweeps/surface_build.h"
#include "platform/kernel/sweeps/sweeps.h"

namespace {

tvk::Point3 K(const Pt3D& p) {
    return {p.x, p.y, p.z};
}

// Answers 0 so that a caller can report and return in one statement. No entity is named in the
// report.
int16_t Failed(const tvk::Outcome& outcome) {
    GEI_ReportError(outcome, nullptr, nullptr);
    return 0;
}

// Finishes a made sheet, or reports its failure.
int16_t Finish(EntData* surface, const tvk::OpResult& made) {
    if (!made.ok())
        return Failed(made.outcome);
    return GEI_FinishSurface(surface, made.body);
}

// Null stands for a missing curve as well as for one that yields no wire. Nothing is reported
// here, so callers that answer 0 on null stay silent.
tvk::BodyPtr WireOf(EntData* curve) {
    tvk::BodyPtr wire;
    if (curve == nullptr || !GEI_MakeCurveWire(curve, &wire))
        return nullptr;
    return wire;
}

}  // namespace

int16_t GEI_FinishSurface(EntData* surface, tvk::BodyPtr body) {
    if (surface == nullptr || !body)
        return 0;
    // The faces are made single-sided before the body is stored, so the surface receives the
    // finished sheet. `body` is the function's own handle, which the call may change.
    GEI_MakeFacesSingleSided(&body);
    return GEI_ReplaceBody(surface, KernelObject::OfBody(body), false) != 0 ? 1 : 0;
}

int16_t GEI_OffsetSurface(EntData* parent, EntData* surface, const GEI_SurfaceBuild& fields) {
    if (parent == nullptr)
        return 0;
    const KernelObject object = GEI_GetBody(parent);
    if (!object.IsBody() || object.body->faceCount() == 0)
        return 0;
    const double distance = fields.Param[0];
    // A surface parent has all its faces offset, and Param[1] is not read. For other parents
    // Param[1] names the one face to offset.
    if (parent->Type() == ENT_ASURF)
        return Finish(surface, tvk::offsetSheet(*object.body, distance));
    // The id is kept as a double among the parameters and cast back for the lookup. An id the body
    // does not have gives a negative index, and the build then answers 0 without a message.
    const int face = object.body->findFace(static_cast<tvk::Id>(fields.Param[1]));
    if (face < 0)
        return 0;
    return Finish(surface, tvk::offsetFace(*object.body, face, distance));
}

int16_t GEI_ExtrudeCurves(kelList* curves, EntData* surface, const GEI_SurfaceBuild& fields) {
    if (curves == nullptr || curves->GetCount() == 0)
        return 0;
    Pt3D vector = fields.FirstAxis;
    const double length = std::sqrt(vector * vector);
    // Dividing by the length first makes Param[0] the true distance whatever the length of the
    // axis. Axis (0,0,2) with Param[0] 10 is scaled by 5 to (0,0,10), and -10 extrudes the other
    // way to (0,0,-10).
    if (length >= 1e-14)
        vector = vector * (fields.Param[0] / length);
    std::vector<tvk::BodyPtr> wires;
    // Curves without a wire are left out and the rest are still extruded. The build gives up only
    // when no wire remains.
    for (int32_t i = 0; i < curves->GetCount(); ++i)
        if (tvk::BodyPtr wire = WireOf(static_cast<EntData*>(curves->GetAt(i))))
            wires.push_back(wire);
    if (wires.empty())
        return 0;
    // A single wire has nothing to join, so it is wrapped as a successful result and both cases
    // continue alike.
    const tvk::OpResult joined = wires.size() == 1 ? tvk::OpResult{tvk::Outcome::success(), wires.front(), {}}
                                                   : tvk::joinPathWire(wires);
    if (joined.ok())
        return Finish(surface, tvk::extrudeWire(*joined.body, K(vector)));
    // Curves that do not join: each swept on its own, the sheets gathered.
    tvk::BodyPtr all;
    // A wire that cannot be extruded is skipped, and a sheet that cannot be combined leaves the
    // gathered body as it was. The answer is 0 only if no sheet was made or the surface did not
    // take the body.
    for (const tvk::BodyPtr& wire : wires) {
        const tvk::OpResult one = tvk::extrudeWire(*wire, K(vector));
        if (!one.ok())
            continue;
        if (!all) {
            all = one.body;
        } else {
            const tvk::OpResult both = tvk::combineBodies(*all, *one.body);
            if (both.ok())
                all = both.body;
        }
    }
    return all ? GEI_FinishSurface(surface, all) : 0;
}

int16_t GEI_TubeAlongPath(EntData* path, EntData* surface, const GEI_SurfaceBuild& fields) {
    const tvk::BodyPtr wire = WireOf(path);
    // Written as a negated comparison so that a NaN radius is refused along with zero and negative
    // ones.
    if (!wire || !(fields.Param[0] > 0.0))
        return 0;
    return Finish(surface, tvk::tubeAlongPath(*wire, fields.Param[0]));
}

int16_t GEI_TubeAlongSmoothPath(EntData* path, double radius, EntData* surface) {
    const tvk::BodyPtr wire = WireOf(path);
    // Smoothness is tested before the kernel sweep, so an unsuitable path ends here silently and
    // only a real sweep failure reaches the report in Finish.
    if (!wire || !(radius > 0.0) || !tvk::isSmoothPath(*wire))
        return 0;
    return Finish(surface, tvk::tubeAlongPath(*wire, radius));
}

int16_t GEI_SweepProfileSurface(EntData* profile, EntData* path, EntData* surface,
                                const GEI_SurfaceBuild& fields, const Pt3D* reference, EntData* rail) {
    const tvk::BodyPtr pathWire = WireOf(path);
    if (!pathWire || profile == nullptr)
        return 0;
    tvk::Point3 s, t;
    if (!tvk::wireStart(*pathWire, s, t))
        return 0;
    std::vector<EntData*> placed;
    GEI_PlaceProfileAtPath(fields.ShortParam1, profile, Pt3D(s.x, s.y, s.z), Pt3D(t.x, t.y, t.z), reference,
                           &placed);
    const tvk::BodyPtr profileWire = placed.empty() ? nullptr : WireOf(placed.front());
    // The clones belong to this function and are needed only to build the profile wire. Deleting
    // them before the null test covers the failure return too.
    for (EntData* clone : placed)
        delete clone;
    if (!profileWire)
        return 0;
    // The options apply only when a placement or rail mode asks for them; a plain
    // sweep keeps its section square to the path without twist or draft.
    GEI_SweepParams params;
    EntData* target = nullptr;
    // With both modes 0 the parameters keep their defaults, so a Param[0] of 90 causes no twist.
    // Once either mode is set, twist and draft are both read.
    if (fields.ShortParam1 != 0 || fields.ShortParam2 != 0) {
        params.twistDegrees = fields.Param[0];
        params.draftDegrees = fields.Param[1];
        params.rigidMode = fields.ShortParam1;
        params.extentMode = fields.ShortParam2;
        // The swept portion is set only when both of its end points exist; one point alone is
        // ignored.
        if (fields.points.size() >= 2) {
            params.portionStart = fields.points[0];
            params.portionEnd = fields.points[1];
        }
        target = fields.ShortParam2 == GEI_SWEEP_RAIL_PARENT ? rail : nullptr;
    }
    // The sweep receives the surface and stores the sheet itself, so Finish is not used and only
    // the outcome is left to handle.
    const tvk::Outcome o = GEI_SweepSurface(profileWire, pathWire, surface, params, target);
    return o ? 1 : Failed(o);
}

int16_t GEI_RevolveCurve(EntData* profile, EntData* surface, const GEI_SurfaceBuild& fields) {
    if (fields.points.size() < 2)
        return 0;
    const Pt3D p0 = fields.points[0], p1 = fields.points[1];
    const tvk::BodyPtr wire = WireOf(profile);
    if (!wire)
        return 0;
    // The axis is checked before the kernel is called, so a refused profile ends here and no
    // kernel failure is reported on top of the message box.
    if (!GEI_CheckRevolveAxis(profile, p0, p1))
        return 0;
    // The kernel takes an axis point and a direction, hence p1 - p0, and an angle in radians: 180
    // degrees is passed as pi.
    return Finish(surface, tvk::revolveWire(*wire, K(p0), K(p1 - p0), fields.Param[0] * GEI_DEG_TO_RAD));
}

int16_t GEI_CheckRevolveAxis(EntData* profile, const Pt3D& p0, const Pt3D& p1) {
    if (profile == nullptr)
        return 0;
    // A group passes untested, before any attempt to make a wire from it.
    if (profile->Type() == ENT_GROUP)
        return 1;
    const tvk::BodyPtr wire = WireOf(profile);
    if (!wire)
        return 1;  // nothing to test: the revolution itself finds no wire
    if (!tvk::profileCrossesAxis(*wire, K(p0), K(p1)))
        return 1;
    if (profile->Category() == 1)
        message_Port().MessageBox(
            1,
            acis_Text(GEI_TEXT_REVOLVE_CROSSES,
                      "The profile crosses the axis of revolution: move the axis or the "
                      "profile so that they meet at most at the profile's ends."),
            acis_Text(GEI_TEXT_REVOLVE_CROSSES_TITLE, "Surface of Revolution"));
    return 0;
}
