// Hole and boss feature builders (see acisgei_holes.h).
#include "modeling/acis/acisgei_holes.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "modeling/acis/acis_services.h"
#include "modeling/acis/acisgei_link.h"
#include "modeling/acis/acisgei_measure.h"
#include "modeling/acis/acisgei_points.h"
#include "modeling/acis/acisgei_query.h"
#include "modeling/acis/acisgei_report.h"
#include "modeling/acis/acisops.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/blend.h"
#include "platform/kernel/booleans.h"
#include "platform/kernel/geom.h"
#include "platform/kernel/primitives.h"
#include "platform/kernel/query.h"
#include "platform/kernel/sweep_to.h"

namespace {

// A taper above this is refused.
constexpr double kMaxTaperDegrees = 89.9999;
// Countersink angles in this range are refused: the cone would have no depth.
constexpr double kCountersinkRefusedLow = 89.9999999;
constexpr double kCountersinkRefusedHigh = 90.11111111111;
// A sweep up to a face runs this many times the depth, then the retry's.
constexpr double kSweepLength = 1.1;
constexpr double kSweepRetryLength = 3.0;
// The up-to-next ray's hits, and the nearest distance that counts.
constexpr int kRayHits = 40;
// Hits closer than this are taken as the ray's own starting place and passed over.
constexpr double kRayMinDistance = 1e-6;
// A boss's foot lies this far below its face.
constexpr double kBossFoot = 0.01;
// The sweep up to a body: added length, the fall-back length and the longest kept.
constexpr double kBodySweepExtra = 30.0;
// Stands in for a path that is not positive or exceeds the longest kept; it is not used as an
// upper limit.
constexpr double kBodySweepDefault = 500.0;
constexpr double kBodySweepMax = 5e5;
// A swept body within this share of the full cylinder's volume was not stopped.
constexpr double kBodySweepStopped = 0.002;
// A tapered end reaches its tip when the depth plus this reaches it.
constexpr double kTipReach = 1e-7;
// Circular edges centred this near a boss's top are its top circle.
constexpr double kTopCentre = 1e-5;
// Features of this format and later store direction mode 4 the other way round.
constexpr double kTurnedDirectionFormat = 83.189999;

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Points into the feature's own data, so writes through it change the feature. Null for an entity
// that is no hole or boss; the public functions test this before the helpers dereference it.
HoleBossRecord* RecordOf(EntData* feature) {
    auto* f = dynamic_cast<HoleBossFeature*>(feature);
    return f != nullptr ? &f->HoleBossData() : nullptr;
}

// A face or an edge object gives null here, so callers need test just one thing.
tvk::BodyPtr BodyOf(const EntData* entity) {
    const KernelObject object = GEI_GetBody(entity);
    return object.IsBody() ? object.body : nullptr;
}

// The first definition point of an entity.
std::optional<Pt3D> FirstPoint(const EntData* entity) {
    if (entity == nullptr || entity->NumDefPts() < 1)
        return std::nullopt;
    Pt3D p;
    entity->GetPts(&p, 0);
    return p;
}

// Grows the point array when the index lies past its end. The old points are copied over first,
// because AssignPts is given the whole new array; the point at the index is then set in either
// case.
void SetDefPoint(EntData* feature, int32_t index, const Pt3D& p) {
    if (feature->NumDefPts() <= index) {
        std::vector<Pt3D> points(static_cast<size_t>(index) + 1);
        for (int32_t i = 0; i < feature->NumDefPts(); ++i)
            feature->GetPts(&points[static_cast<size_t>(i)], i);
        feature->AssignPts(points.data(), index + 1);
    }
    feature->SetPts(index, p.x, p.y, p.z);
}

// The location's place on the current body: its nearest face point, with the face's id
// and surface parameters written into the record.
bool PlaceLocation(const tvk::BodyPtr& current, const Pt3D& location, HoleBossRecord& record, Pt3D* found) {
    double u = 0, v = 0;
    int32_t faceId = -1;
    // The record is written after the search has succeeded, so a miss keeps the earlier face and
    // parameters. MakeHoleEnd and MakeBoss later read these values to find the place again.
    if (GEI_ClosestPointOnBody(current, location, found, &u, &v, &faceId) == 0)
        return false;
    record.faceId = faceId;
    record.u = u;
    record.v = v;
    return true;
}

// Gives the feature back the body it had before a failed location (none when it had none).
void Restore(EntData* feature, const KernelObject& lastGood) {
    // The half-made body is dropped first; with no earlier body the feature is left with none.
    GEI_DropBody(feature);
    if (lastGood)
        GEI_SetBody(feature, lastGood);
}

// A straight cylinder when both radii agree, else a cone from near to far. The outcome is written
// on success too, so callers judge by the returned body.
tvk::BodyPtr Cylinder(const Pt3D& near, const Pt3D& far, double radius, double farRadius, tvk::Outcome* why) {
    const Pt3D along = far - near;
    const tvk::OpResult made = tvk::makeCylinderCone(Pt3D_ToPosition(near), Pt3D_ToPosition(far), radius,
                                                     radius, farRadius, Pt3D_ToPosition(along));
    if (why != nullptr)
        *why = made.outcome;
    return made.ok() ? made.body : nullptr;
}

// One end of a hole: its body, where it starts and which way it runs.
struct HoleEnd {
    tvk::BodyPtr body;
    Pt3D start;
    Pt3D axis;  // the end runs along minus this
    double depth = 0.0;
};

// The sweep of a circular profile up to a face, retried once with the longer path.
tvk::BodyPtr SweepEndToFace(const Pt3D& start, const Pt3D& axis, double radius, double depth, double draft,
                            const KernelObject& face, tvk::Outcome* why) {
    tvk::BodyPtr profile;
    if (GEI_MakeCircleWire(start, axis, radius, &profile) == 0)
        return nullptr;
    tvk::BodyPtr swept;
    // For a depth of 10 the lengths asked for are 11 and then 30. The same profile serves both
    // tries, and the outcome handed back is that of the last one.
    for (double factor : {kSweepLength, kSweepRetryLength}) {
        const tvk::Outcome o = GEI_SweepToFace(start, axis, factor * depth, draft, profile, face, &swept);
        if (why != nullptr)
            *why = o;
        if (o.ok() && swept)
            return swept;
    }
    return nullptr;
}

// Builds one end (the main end, or the back end) of a hole.
std::optional<HoleEnd> MakeHoleEnd(EntData* parent, EntData* feature, const Pt3D& location, bool main) {
    // Reads the face and parameters that PlaceLocation stored, so it must run after it for the
    // same location. An empty result means this end does not exist; GEI_MakeHoleTool can still go
    // on with the other.
    const HoleBossRecord& r = *RecordOf(feature);
    const tvk::BodyPtr body = BodyOf(parent);
    if (!body)
        return std::nullopt;
    Pt3D at, normal;
    if (GEI_EvalFaceAtParams(body, r.faceId, r.u, r.v, &at, &normal) == 0)
        return std::nullopt;
    // In this mode the hole starts from the given point, not from its foot on the face, but the
    // normal still comes from the face.
    if (r.locationMode == 1)
        at = location;
    const Pt3D mainAxis = GEI_FeatureAxis(feature, normal);
    HoleEnd end;
    end.axis = main ? mainAxis : -mainAxis;
    // The offset is measured along the main axis for both ends, not along each end's own, so that
    // they start at the same point and join.
    end.start = r.locationMode == 1 ? at - mainAxis * r.locationOffset : at;
    const uint8_t kind = feature->IsSubType();
    // A plain hole has one radius throughout; in the other kinds the back end takes the second
    // radius.
    const double radius = main || kind == GEI_HOLE_PLAIN ? r.radius : r.secondRadius;
    const int16_t type = main ? r.firstDepthType : r.secondDepthType;
    double depth = main ? r.firstDepth : r.secondDepth;
    const double taper = main ? r.angle : 0.0;
    const Pt3D dir = -end.axis;

    if (type == GEI_DEPTH_UP_TO_NEXT || type == GEI_DEPTH_UP_TO_FACE) {
        int face = -1;
        double length = 0.0;
        if (type == GEI_DEPTH_UP_TO_NEXT) {
            std::vector<tvk::RayHit> hits;
            if (tvk::rayTest(*body, Pt3D_ToPosition(end.start), Pt3D_ToPosition(dir), kRayHits, hits).ok()) {
                // The first hit that fits is taken, so the search relies on the hits coming in
                // order along the ray. The start face is left out by its id, while the value kept
                // is the face's index in the body, which the sweep needs.
                for (const tvk::RayHit& hit : hits) {
                    if (hit.faceId != r.faceId && hit.parameter >= kRayMinDistance) {
                        face = hit.face;
                        break;
                    }
                }
            }
            // The hit's distance is not used: the sweep gets the through depth as its path, and
            // the face stops it.
            length = GEI_THROUGH_DEPTH;
            if (face < 0) {
                // Nothing behind the start: up to the parent's own body, as far as the
                // hole's parent reaches.
                EntData* holeParent = nullptr;
                if (!link_FindParent(feature->LinkHead(), LINK_SOLID_HOLE, 1, &holeParent) ||
                    holeParent == nullptr)
                    return std::nullopt;
                // The box starts inside out, so if the extents call writes nothing, lo.x stays
                // above hi.x and the test below ends the attempt.
                Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
                GEI_GetBodyExtents(holeParent, 0, &lo, &hi);
                if (lo.x > hi.x)
                    return std::nullopt;
                tvk::BodyPtr profile;
                if (GEI_MakeCircleWire(end.start, end.axis, radius, &profile) == 0)
                    return std::nullopt;
                tvk::BodyPtr swept;
                // The path is the diagonal of the parent's box: for a box of 30 by 40 by 0 it is
                // 50, to which GEI_SweepToBody adds its extra length.
                GEI_SweepToBody(end.start, end.axis, profile, body, radius, Pt3D_Distance(lo, hi), &swept);
                if (!swept)
                    return std::nullopt;
                end.body = swept;
                end.depth = GEI_THROUGH_DEPTH;
                return end;
            }
        } else {
            // The two ends have separate target faces. A target equal to the start face would
            // leave the end no length, so it gives no end.
            const int32_t upTo = r.upToFaceIds[main ? 0 : 1];
            if (upTo == r.faceId)
                return std::nullopt;
            face = body->findFace(upTo);
            length = GEI_THROUGH_DEPTH;
        }
        if (face >= 0) {
            // The draft goes in with a negative sign, the opposite of what MakeBoss passes for its
            // own.
            end.body = SweepEndToFace(end.start, end.axis, radius, length, -Radians(taper),
                                      KernelObject::OfFace(body, face), nullptr);
            if (!end.body)
                return std::nullopt;
            end.depth = length;
            return end;
        }
        // An up-to face the parent no longer has: the stored depth.
    } else if (type == GEI_DEPTH_THROUGH) {
        depth = GEI_THROUGH_DEPTH;
    }

    // A plain end.
    double farRadius = radius;
    if (taper != 0.0) {
        // Refused before the tangent is taken, as that grows without bound towards 90 degrees.
        if (taper > kMaxTaperDegrees)
            return std::nullopt;
        const double t = std::tan(Radians(taper));
        // With radius 5 and a taper of 45 degrees the tangent is 1 and the sides meet at depth 5.
        // A depth of 8 is cut to 5 with the tip radius at its end; a depth of 3 leaves a far
        // radius of 2. A negative taper skips this branch and widens the end.
        if (t > 0.0 && depth + kTipReach >= radius / t) {
            depth = radius / t;
            farRadius = GEI_TAPER_TIP_RADIUS;
        } else {
            farRadius = radius - t * depth;
            if (farRadius < kTipReach)
                farRadius = radius;
        }
    }
    const Pt3D far = end.start + dir * depth;
    // The back end is built from its far side to the start, so both cylinders run the same way,
    // along minus the main axis. The back end has no taper, so the swap does not alter its shape.
    end.body = main ? Cylinder(end.start, far, radius, farRadius, nullptr)
                    : Cylinder(far, end.start, radius, farRadius, nullptr);
    if (!end.body)
        return std::nullopt;
    // Holds the depth really built, which a taper that reaches its tip has made shorter than the
    // stored one.
    end.depth = depth;
    return end;
}

// The counterbore or countersink of kinds 213 and 214, from the main end's start.
tvk::BodyPtr MakeCounterPart(EntData* feature, const HoleEnd& mainEnd) {
    const HoleBossRecord& r = *RecordOf(feature);
    const Pt3D dir = -mainEnd.axis;
    tvk::Outcome why;
    tvk::BodyPtr part;
    // The counter value has two meanings: a depth for a counterbore and an angle in degrees for a
    // countersink.
    if (feature->IsSubType() == GEI_HOLE_COUNTERBORE) {
        part = Cylinder(mainEnd.start, mainEnd.start + dir * r.counterValue, r.secondRadius, r.secondRadius,
                        &why);
    } else {
        // This refusal is silent; a part the kernel cannot make is reported below.
        if (r.counterValue > kCountersinkRefusedLow && r.counterValue < kCountersinkRefusedHigh)
            return nullptr;
        // With radii 6 and 4 and 45 degrees the depth is 1 times 2, and the cone narrows from 6 to
        // 4 over it, meeting the hole's own radius.
        const double depth = std::tan(Radians(r.counterValue)) * (r.secondRadius - r.radius);
        part = Cylinder(mainEnd.start, mainEnd.start + dir * depth, r.secondRadius, r.radius, &why);
    }
    if (!part)
        GEI_ReportError(why, feature, nullptr);
    return part;
}

// Unites two bodies; a failure is reported with the feature when `report` is set.
tvk::BodyPtr Unite(const tvk::BodyPtr& a, const tvk::BodyPtr& b, EntData* feature, bool report) {
    // Both bodies are dereferenced without a test, so neither may be null.
    const tvk::OpResult united = tvk::unite(*a, *b);
    if (!united.ok()) {
        if (report)
            GEI_ReportError(united.outcome, feature, nullptr);
        return nullptr;
    }
    return united.body;
}

// The boss of the record's location, united with the parent's body and filleted at its
// foot; it becomes the feature's body.
bool MakeBoss(EntData* parent, EntData* feature) {
    // The record's fields mean something else for a boss: secondRadius is its draft angle in
    // degrees and angle is the radius of the fillet. The union uses the parent's body as it is,
    // without bosses added earlier; GEI_AddBosses brings those in.
    const HoleBossRecord& r = *RecordOf(feature);
    const tvk::BodyPtr body = BodyOf(parent);
    if (!body)
        return false;
    Pt3D at, normal;
    if (GEI_EvalFaceAtParams(body, r.faceId, r.u, r.v, &at, &normal) == 0)
        return false;
    const Pt3D axis = GEI_FeatureAxis(feature, normal);
    const Pt3D top = at + axis * r.firstDepth;
    tvk::BodyPtr boss;
    const int face = body->findFace(r.faceId);
    if (face >= 0) {
        tvk::Outcome why;
        // Swept from the top down to the face, so that the foot follows the face's shape.
        boss = SweepEndToFace(top, axis, r.radius, r.firstDepth, Radians(r.secondRadius),
                              KernelObject::OfFace(body, face), &why);
        if (!boss) {
            GEI_ReportError(why, feature, nullptr);
            return false;
        }
    } else {
        // Without the face the boss is a plain cylinder without draft. Starting a little below the
        // face makes the bodies overlap, not merely touch, when they are united.
        boss = Cylinder(at - axis * kBossFoot, top, r.radius, r.radius, nullptr);
        if (!boss)
            return false;
    }
    // From here on the feature holds the bare boss, so a later failure needs the caller's Restore
    // to bring back the body it had.
    GEI_ReplaceBody(feature, KernelObject::OfBody(boss), false);

    const tvk::OpResult united = tvk::unite(*body, *boss);
    if (!united.ok())
        return false;
    tvk::BodyPtr result = united.body;
    if (r.angle > 0.0) {
        // The edges the union made, but the boss's top circle.
        std::vector<int> foot;
        for (int e = 0; e < result->edgeCount(); ++e) {
            bool fromBody = false;
            // Input 0 is the first body of the union, the parent's. An edge with any source there
            // existed before the boss and must keep its shape.
            for (const tvk::Origin& o : united.history.edgeSources[static_cast<size_t>(e)])
                fromBody = fromBody || o.input == 0;
            if (fromBody)
                continue;
            tvk::geom::ArcData arc;
            if (tvk::geom::arcData(*result, e, arc)) {
                Pt3D centre;
                Pt3D_FromPosition(&centre, arc.centre);
                // The boss's own top circle also has no source in the parent, so it is told apart
                // by its centre. A foot circle on a flat face is centred a full depth away.
                if (Pt3D_Distance(centre, top) <= kTopCentre)
                    continue;
            }
            foot.push_back(e);
        }
        if (!foot.empty()) {
            // The edge indices belong to the united body, which has not changed since they were
            // gathered. When none were found the fillet is skipped and the plain union is kept.
            const tvk::OpResult rounded = tvk::filletEdges(*result, foot, r.angle);
            if (!rounded.ok()) {
                GEI_ReportError(rounded.outcome, feature, nullptr);
                return false;
            }
            result = rounded.body;
        }
    }
    GEI_ReplaceBody(feature, KernelObject::OfBody(result), false);
    return true;
}

}  // namespace

Pt3D GEI_FeatureAxis(const EntData* feature, const Pt3D& normal) {
    auto* f = dynamic_cast<HoleBossFeature*>(const_cast<EntData*>(feature));
    // With direction mode 0, or for an entity that is no hole or boss, the face normal itself is
    // the axis.
    if (f == nullptr || f->HoleBossData().directionMode == 0)
        return normal;
    const HoleBossRecord& r = f->HoleBossData();
    Pt3D axis = r.direction;
    const bool turnedForm = feature->FormatVersion() >= kTurnedDirectionFormat && r.directionMode == 4;
    // A hole of the turned form takes its stored direction reversed, whichever side of the face
    // that points to. A boss of the same form goes on to the test against the normal.
    if (turnedForm && feature->IsSubType() != GEI_BOSS)
        return -axis;
    // Keeps the axis on the normal's side: with normal (0, 0, 1), a stored (0, 0, -1) becomes (0,
    // 0, 1). Holes then run along minus the axis into the body, and bosses rise along it.
    if (axis * normal < 0.0)
        axis = -axis;
    return axis;
}

// The profile is made at the start, so the sweep begins where it lies.
tvk::Outcome GEI_SweepToFace(const Pt3D& /*start*/, const Pt3D& direction, double length, double draftRadians,
                             const tvk::BodyPtr& profile, const KernelObject& face, tvk::BodyPtr* out) {
    if (out != nullptr)
        *out = nullptr;
    if (!profile || !face || face.kind != tvk::TopoKind::face)
        return tvk::Outcome::failure(tvk::Code::invalidArgument, "sweep to face: no profile or face");
    // Without draft the path is tripled once more: the lengths 11 and 30 that SweepEndToFace asks
    // for at depth 10 become 33 and 90. With draft they are used as given.
    const double pathLength = draftRadians == 0.0 ? 3.0 * length : length;
    // The sign turns the path round: the profile moves against the direction given, as the hole
    // ends expect.
    const tvk::OpResult swept = tvk::sweepCircleToFace(*profile, Pt3D_ToPosition(direction * -pathLength),
                                                       draftRadians, *face.body, face.index);
    if (swept.ok() && out != nullptr)
        *out = swept.body;
    return swept.outcome;
}

tvk::Outcome GEI_SweepToBody(const Pt3D& start, const Pt3D& direction, const tvk::BodyPtr& profile,
                             const tvk::BodyPtr& target, double radius, double length, tvk::BodyPtr* out) {
    if (out != nullptr)
        *out = nullptr;
    double path = length + kBodySweepExtra;
    // Written as a negation so that a length that is not a number also gets the fall-back. A
    // length of 100 gives a path of 130, while one of 600000 gives 500.
    if (!(path > 0.0) || path > kBodySweepMax)
        path = kBodySweepDefault;
    const Pt3D end = start - direction * path;
    // The segment is made just to learn whether the path is valid; the sweep below works from the
    // vector between its ends.
    if (!tvk::geom::makeSegment(Pt3D_ToPosition(start), Pt3D_ToPosition(end)).ok()) {
        message_Port().MessageBox(3, "Can't create wire path!", "Error");
        return tvk::Outcome::failure(tvk::Code::invalidArgument, "sweep to body: no path");
    }
    if (!profile || !target)
        return tvk::Outcome::failure(tvk::Code::invalidArgument, "sweep to body: no profile or target");
    const tvk::Point3 sweep = Pt3D_ToPosition(end - start);
    const tvk::OpResult first = tvk::sweepCircleToBody(*profile, sweep, *target);
    if (!first.ok())
        return first.outcome;
    double swept = -1.0;
    const double full = std::numbers::pi * radius * radius * path;
    const bool measured = GEI_BodyVolume(KernelObject::OfBody(first.body), &swept) == 1;
    tvk::BodyPtr given;
    // With radius 1 and path 100 the full cylinder has a volume of about 314.16. A swept volume of
    // 200 means the target stopped the sweep, and a second one is run against the first result;
    // 314 lies within the share, so a plain cylinder is made. A volume that cannot be measured is
    // treated like the latter.
    if (measured && std::abs(swept - full) >= kBodySweepStopped * swept) {
        const tvk::OpResult again = tvk::sweepCircleToBody(*profile, sweep, *first.body);
        if (!again.ok())
            return again.outcome;
        given = again.body;
    } else {
        given = Cylinder(start, end, radius, radius, nullptr);
    }
    if (out != nullptr)
        *out = given;
    return given ? tvk::Outcome::success()
                 : tvk::Outcome::failure(tvk::Code::failed, "sweep to body: no body was made");
}

// Both ends are tried on their own and one is enough. The finished tool is stored as the feature's
// body, where GEI_CutHoles picks it up, so the body held there before is replaced.
int16_t GEI_MakeHoleTool(EntData* parent, EntData* feature, const Pt3D& location) {
    if (RecordOf(feature) == nullptr || !BodyOf(parent))
        return 0;
    const std::optional<HoleEnd> mainEnd = MakeHoleEnd(parent, feature, location, true);
    const std::optional<HoleEnd> backEnd = MakeHoleEnd(parent, feature, location, false);
    tvk::BodyPtr tool;
    if (mainEnd && backEnd)
        tool = Unite(mainEnd->body, backEnd->body, feature, true);
    else if (mainEnd)
        tool = mainEnd->body;
    else if (backEnd)
        tool = backEnd->body;
    if (!tool)
        return 0;
    const uint8_t kind = feature->IsSubType();
    if (kind == GEI_HOLE_COUNTERBORE || kind == GEI_HOLE_COUNTERSINK) {
        // The counter part starts where the main end starts, so a back end alone cannot carry it.
        if (!mainEnd)
            return 0;
        const tvk::BodyPtr counter = MakeCounterPart(feature, *mainEnd);
        if (!counter)
            return 0;
        tool = Unite(tool, counter, feature, true);
        if (!tool)
            return 0;
    }
    return GEI_ReplaceBody(feature, KernelObject::OfBody(tool), false);
}

// Cuts the holes one after another, each from the result of the one before, and leaves the outcome
// on the feature, not on the parent. A failure returns 0 but keeps the holes already cut; an empty
// list returns 1 with nothing done.
int16_t GEI_CutHoles(EntData* parent, EntData* feature, kelList* locations) {
    HoleBossRecord* record = RecordOf(feature);
    tvk::BodyPtr current = BodyOf(parent);
    if (record == nullptr || locations == nullptr || !current)
        return 0;
    auto* holder = dynamic_cast<HoleBossFeature*>(feature);
    for (int32_t i = 0; i < locations->GetCount(); ++i) {
        const std::optional<Pt3D> location = FirstPoint(static_cast<EntData*>(locations->GetAt(i)));
        Pt3D found;
        if (!location || !PlaceLocation(current, *location, *record, &found))
            return 0;
        // The nearest point on the body is stored as the feature's point, but the tool below is
        // built with the location as it was given.
        SetDefPoint(feature, i, found);
        holder->UpdateFeatureRefs();

        const KernelObject lastGood = GEI_GetBody(feature);
        // Held separately because GEI_MakeHoleTool is about to overwrite the feature's body, which
        // from the second hole on is this very body.
        const tvk::BodyPtr blank = current;
        if (GEI_MakeHoleTool(parent, feature, *location) == 0) {
            Restore(feature, lastGood);
            return 0;
        }
        const tvk::BodyPtr tool = BodyOf(feature);
        const tvk::OpResult cut = tvk::subtract(*blank, *tool);
        if (!cut.ok()) {
            GEI_ReportError(cut.outcome, feature, nullptr);
            Restore(feature, lastGood);
            return 0;
        }
        GEI_ReplaceBody(feature, KernelObject::OfBody(cut.body), false);
        // The next location is placed on the body with this hole already in it.
        current = BodyOf(feature);
    }
    return 1;
}

// Follows the same course as GEI_CutHoles: each location is placed on the running result, and a
// failure restores the last good body and returns 0.
int16_t GEI_AddBosses(EntData* parent, EntData* feature, kelList* locations) {
    HoleBossRecord* record = RecordOf(feature);
    tvk::BodyPtr current = BodyOf(parent);
    if (record == nullptr || locations == nullptr || !current)
        return 0;
    for (int32_t i = 0; i < locations->GetCount(); ++i) {
        const std::optional<Pt3D> location = FirstPoint(static_cast<EntData*>(locations->GetAt(i)));
        Pt3D found;
        if (!location || !PlaceLocation(current, *location, *record, &found))
            return 0;
        const KernelObject lastGood = GEI_GetBody(feature);
        const tvk::BodyPtr blank = current;
        if (!MakeBoss(parent, feature)) {
            Restore(feature, lastGood);
            return 0;
        }
        // MakeBoss has united the boss with the parent alone. Uniting that with the running body
        // adds the earlier bosses back, so after the second pass the feature holds the parent with
        // both.
        const tvk::BodyPtr united = Unite(blank, BodyOf(feature), feature, true);
        if (!united) {
            Restore(feature, lastGood);
            return 0;
        }
        GEI_ReplaceBody(feature, KernelObject::OfBody(united), false);
        current = BodyOf(feature);
    }
    return 1;
}
