// Hole and boss feature builders (see holes.h).
#include "modeling/acis/features/holes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <unordered_map>
#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/session/services.h"
#include "modeling/acis/sweeps/circle_wire.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/blends/blend.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/drill.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/sweeps/sweep_to.h"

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
constexpr double kRayMinDistance = 1e-6;
// A boss's foot lies this far below its face.
constexpr double kBossFoot = 0.01;
// The sweep up to a body: added length, the fall-back length and the longest kept.
constexpr double kBodySweepExtra = 30.0;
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

std::optional<HoleBossFields> RecordOf(EntData* feature) {
    auto* f = dynamic_cast<HoleBossFeature*>(feature);
    if (f == nullptr)
        return std::nullopt;
    return f->HoleBossData();
}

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
bool PlaceLocation(const tvk::BodyPtr& current, const Pt3D& location, const HoleBossFields& record,
                   Pt3D* found) {
    double u = 0, v = 0;
    int32_t faceId = -1;
    if (GEI_ClosestPointOnBody(current, location, found, &u, &v, &faceId) == 0)
        return false;
    record.faceId = faceId;
    record.u = u;
    record.v = v;
    return true;
}

// Gives the feature back the body it had before a failed location (none when it had none).
void Restore(EntData* feature, const KernelObject& lastGood) {
    GEI_DropBody(feature);
    if (lastGood)
        GEI_SetBody(feature, lastGood);
}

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
    bool straight = false;  // a plain cylinder of the hole's radius from start to depth
};

// The sweep of a circular profile up to a face, retried once with the longer path.
tvk::BodyPtr SweepEndToFace(const Pt3D& start, const Pt3D& axis, double radius, double depth, double draft,
                            const KernelObject& face, tvk::Outcome* why) {
    tvk::BodyPtr profile;
    if (GEI_MakeCircleWire(start, axis, radius, &profile) == 0)
        return nullptr;
    tvk::BodyPtr swept;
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
    const HoleBossFields r = *RecordOf(feature);
    const tvk::BodyPtr body = BodyOf(parent);
    if (!body)
        return std::nullopt;
    Pt3D at, normal;
    if (GEI_EvalFaceAtParams(body, r.faceId, r.u, r.v, &at, &normal) == 0)
        return std::nullopt;
    if (r.locationMode == 1)
        at = location;
    const Pt3D mainAxis = GEI_FeatureAxis(feature, normal);
    HoleEnd end;
    end.axis = main ? mainAxis : -mainAxis;
    end.start = r.locationMode == 1 ? at - mainAxis * r.locationOffset : at;
    const uint8_t kind = feature->IsSubType();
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
                for (const tvk::RayHit& hit : hits) {
                    if (hit.faceId != r.faceId && hit.parameter >= kRayMinDistance) {
                        face = hit.face;
                        break;
                    }
                }
            }
            length = GEI_THROUGH_DEPTH;
            if (face < 0) {
                // Nothing behind the start: up to the parent's own body, as far as the
                // hole's parent reaches.
                EntData* holeParent = nullptr;
                if (!link_FindParent(feature->LinkHead(), LINK_SOLID_HOLE, 1, &holeParent) ||
                    holeParent == nullptr)
                    return std::nullopt;
                Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
                GEI_GetBodyExtents(holeParent, 0, &lo, &hi);
                if (lo.x > hi.x)
                    return std::nullopt;
                tvk::BodyPtr profile;
                if (GEI_MakeCircleWire(end.start, end.axis, radius, &profile) == 0)
                    return std::nullopt;
                tvk::BodyPtr swept;
                GEI_SweepToBody(end.start, end.axis, profile, body, radius, Pt3D_Distance(lo, hi), &swept);
                if (!swept)
                    return std::nullopt;
                end.body = swept;
                end.depth = GEI_THROUGH_DEPTH;
                return end;
            }
        } else {
            const int32_t upTo = r.UpToFaceId(main);
            if (upTo == r.faceId)
                return std::nullopt;
            face = body->findFace(upTo);
            length = GEI_THROUGH_DEPTH;
        }
        if (face >= 0) {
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
        if (taper > kMaxTaperDegrees)
            return std::nullopt;
        const double t = std::tan(Radians(taper));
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
    end.body = main ? Cylinder(end.start, far, radius, farRadius, nullptr)
                    : Cylinder(far, end.start, radius, farRadius, nullptr);
    if (!end.body)
        return std::nullopt;
    end.depth = depth;
    end.straight = farRadius == radius;
    return end;
}

// The counterbore or countersink of kinds 213 and 214, from the main end's start.
tvk::BodyPtr MakeCounterPart(EntData* feature, const HoleEnd& mainEnd) {
    const HoleBossFields r = *RecordOf(feature);
    const Pt3D dir = -mainEnd.axis;
    tvk::Outcome why;
    tvk::BodyPtr part;
    if (feature->IsSubType() == GEI_HOLE_COUNTERBORE) {
        part = Cylinder(mainEnd.start, mainEnd.start + dir * r.counterValue, r.secondRadius, r.secondRadius,
                        &why);
    } else {
        if (r.counterValue > kCountersinkRefusedLow && r.counterValue < kCountersinkRefusedHigh)
            return nullptr;
        const double depth = std::tan(Radians(r.counterValue)) * (r.secondRadius - r.radius);
        part = Cylinder(mainEnd.start, mainEnd.start + dir * depth, r.secondRadius, r.radius, &why);
    }
    if (!part)
        GEI_ReportError(why, feature, nullptr);
    return part;
}

// Unites two bodies; a failure is reported with the feature when `report` is set.
tvk::BodyPtr Unite(const tvk::BodyPtr& a, const tvk::BodyPtr& b, EntData* feature, bool report) {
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
    const HoleBossFields r = *RecordOf(feature);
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
        boss = SweepEndToFace(top, axis, r.radius, r.firstDepth, Radians(r.secondRadius),
                              KernelObject::OfFace(body, face), &why);
        if (!boss) {
            GEI_ReportError(why, feature, nullptr);
            return false;
        }
    } else {
        boss = Cylinder(at - axis * kBossFoot, top, r.radius, r.radius, nullptr);
        if (!boss)
            return false;
    }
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
            for (const tvk::Origin& o : united.history.edgeSources[static_cast<size_t>(e)])
                fromBody = fromBody || o.input == 0;
            if (fromBody)
                continue;
            tvk::geom::ArcData arc;
            if (tvk::geom::arcData(*result, e, arc)) {
                Pt3D centre;
                Pt3D_FromPosition(&centre, arc.centre);
                if (Pt3D_Distance(centre, top) <= kTopCentre)
                    continue;
            }
            foot.push_back(e);
        }
        if (!foot.empty()) {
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

// The tool of one hole (its main and back ends, united with the counterbore or
// countersink of kinds 213 and 214), made from the parent's body at the record's face.
int16_t MakeTool(EntData* parent, EntData* feature, const Pt3D& location, tvk::BodyPtr* out,
                 std::optional<tvk::DrillHole>* drill = nullptr) {
    if (drill != nullptr)
        drill->reset();
    if (!RecordOf(feature) || !BodyOf(parent))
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
        if (!mainEnd)
            return 0;
        const tvk::BodyPtr counter = MakeCounterPart(feature, *mainEnd);
        if (!counter)
            return 0;
        tool = Unite(tool, counter, feature, true);
        if (!tool)
            return 0;
    }
    // A plain hole with one straight end is a cylinder that can be drilled directly.
    if (drill != nullptr && mainEnd && !backEnd && kind == GEI_HOLE_PLAIN && mainEnd->straight)
        *drill = tvk::DrillHole{Pt3D_ToPosition(mainEnd->start),
                                Pt3D_ToPosition(mainEnd->start - mainEnd->axis * mainEnd->depth),
                                RecordOf(feature)->radius};
    // The tool's faces and edges are new each time it is made: without ids, the walls
    // it cuts take the ids of the faces they had before when the feature is rebuilt.
    *out = tool->withIds(std::vector<tvk::Id>(static_cast<size_t>(tool->faceCount()), tvk::kNoId),
                         std::vector<tvk::Id>(static_cast<size_t>(tool->edgeCount()), tvk::kNoId));
    return 1;
}

// What a hole can touch: its tool's box together with the ball about the location
// through the point it was placed at (any face a tool changes inside that ball could be
// nearer to the location), widened by kBatchMargin.
constexpr double kBatchMargin = 1e-4;

tvk::Box3 Widened(tvk::Box3 box, double by) {
    box.min = {box.min.x - by, box.min.y - by, box.min.z - by};
    box.max = {box.max.x + by, box.max.y + by, box.max.z + by};
    return box;
}

tvk::Box3 ReachOf(const tvk::Body& tool, const Pt3D& location, const Pt3D& found) {
    tvk::Box3 box = tvk::boundingBox(tool);
    const double r = Pt3D_Distance(location, found);
    box.empty = false;
    box.min = {std::min(box.min.x, location.x - r), std::min(box.min.y, location.y - r),
               std::min(box.min.z, location.z - r)};
    box.max = {std::max(box.max.x, location.x + r), std::max(box.max.y, location.y + r),
               std::max(box.max.z, location.z + r)};
    return Widened(box, kBatchMargin);
}

bool BoxesMeet(const tvk::Box3& a, const tvk::Box3& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// The tools waiting to be cut, with a grid over their boxes so that asking whether a
// new hole meets any of them costs what its neighbourhood holds, not the whole batch.
class CutBatch {
  public:
    bool Meets(const tvk::Box3& box) const {
        for (int i : large_)
            if (BoxesMeet(box, boxes_[static_cast<size_t>(i)]))
                return true;
        if (cells_.empty())
            return false;
        bool met = false;
        ForCells(box, [&](uint64_t key) {
            auto it = cells_.find(key);
            if (it == cells_.end())
                return;
            for (int i : it->second)
                met = met || BoxesMeet(box, boxes_[static_cast<size_t>(i)]);
        });
        return met;
    }
    void Add(const tvk::BodyPtr& tool, const tvk::Box3& box, const std::optional<tvk::DrillHole>& drill) {
        if (drill)
            drills_.push_back(*drill);
        if (tools_.empty()) {
            // The grid's cells are twice the first tool's size along each axis.
            for (int a = 0; a < 3; ++a)
                cell_[a] = std::max(2.0 * (Axis(box.max, a) - Axis(box.min, a)), 1e-3);
        }
        const int i = static_cast<int>(boxes_.size());
        tools_.push_back(tool);
        boxes_.push_back(box);
        if (CellCount(box) > kMaxCells) {
            large_.push_back(i);
            return;
        }
        ForCells(box, [&](uint64_t key) { cells_[key].push_back(i); });
    }
    // Cuts the batch into *current. When the one Boolean fails, the holes are cut one
    // after the other (each failure reported as a hole's own would be); *current then
    // holds the last hole cut. False on a failure.
    bool Flush(EntData* feature, tvk::BodyPtr* current) {
        if (tools_.empty())
            return true;
        bool ok = true;
        // Plain holes that only cross planar faces square to them are drilled directly;
        // the others, or when drilling does not apply, are subtracted.
        tvk::OpResult drilled;
        if (drills_.size() == tools_.size())
            drilled = tvk::drillHoles(**current, drills_);
        if (drilled.ok()) {
            *current = drilled.body;
        } else if (GEI_WasStopped(drilled.outcome)) {
            // A stop asked for while drilling ends the cut; no Boolean runs after it.
            GEI_ReportError(drilled.outcome, feature, nullptr);
            ok = false;
        } else if (tools_.size() == 1) {
            ok = CutOne(feature, current, 0);
        } else {
            std::vector<const tvk::Body*> tools;
            tools.reserve(tools_.size());
            for (const tvk::BodyPtr& t : tools_)
                tools.push_back(t.get());
            const tvk::OpResult cut = tvk::booleanOp(tvk::BooleanKind::subtract, **current, tools);
            if (cut.ok()) {
                *current = cut.body;
            } else if (GEI_WasStopped(cut.outcome)) {
                GEI_ReportError(cut.outcome, feature, nullptr);
                ok = false;
            } else {
                for (size_t i = 0; ok && i < tools_.size(); ++i)
                    ok = CutOne(feature, current, i);
            }
        }
        cut_ = cut_ || ok;
        Clear();
        return ok;
    }
    // Whether any hole has been cut.
    bool CutAny() const { return cut_; }

  private:
    static constexpr int64_t kMaxCells = 512;

    static double Axis(const tvk::Point3& p, int a) { return a == 0 ? p.x : a == 1 ? p.y : p.z; }
    int64_t Cell(double v, int a) const { return static_cast<int64_t>(std::floor(v / cell_[a])); }
    int64_t CellCount(const tvk::Box3& b) const {
        int64_t n = 1;
        for (int a = 0; a < 3; ++a)
            n *= Cell(Axis(b.max, a), a) - Cell(Axis(b.min, a), a) + 1;
        return n;
    }
    template <typename Visit>
    void ForCells(const tvk::Box3& b, Visit visit) const {
        if (CellCount(b) > kMaxCells) {
            // A box this large meets cells the grid cannot list cheaply: every grid entry.
            for (const auto& entry : cells_)
                visit(entry.first);
            return;
        }
        for (int64_t x = Cell(b.min.x, 0); x <= Cell(b.max.x, 0); ++x)
            for (int64_t y = Cell(b.min.y, 1); y <= Cell(b.max.y, 1); ++y)
                for (int64_t z = Cell(b.min.z, 2); z <= Cell(b.max.z, 2); ++z)
                    visit((static_cast<uint64_t>(x & 0x1FFFFF) << 42) |
                          (static_cast<uint64_t>(y & 0x1FFFFF) << 21) | static_cast<uint64_t>(z & 0x1FFFFF));
    }
    bool CutOne(EntData* feature, tvk::BodyPtr* current, size_t i) {
        const tvk::OpResult cut = tvk::subtract(**current, *tools_[i]);
        if (!cut.ok()) {
            GEI_ReportError(cut.outcome, feature, nullptr);
            return false;
        }
        *current = cut.body;
        return true;
    }
    void Clear() {
        tools_.clear();
        drills_.clear();
        boxes_.clear();
        cells_.clear();
        large_.clear();
    }

    double cell_[3] = {1, 1, 1};
    std::vector<tvk::BodyPtr> tools_;
    std::vector<tvk::DrillHole> drills_;
    std::vector<tvk::Box3> boxes_;
    std::unordered_map<uint64_t, std::vector<int>> cells_;
    std::vector<int> large_;
    bool cut_ = false;
};

}  // namespace

Pt3D GEI_FeatureAxis(const EntData* feature, const Pt3D& normal) {
    auto* f = dynamic_cast<HoleBossFeature*>(const_cast<EntData*>(feature));
    if (f == nullptr)
        return normal;
    const HoleBossFields r = f->HoleBossData();
    if (r.directionMode == 0)
        return normal;
    Pt3D axis = r.direction;
    const bool turnedForm = feature->FormatVersion() >= kTurnedDirectionFormat && r.directionMode == 4;
    if (turnedForm && feature->IsSubType() != GEI_BOSS)
        return -axis;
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
        return tvk::Outcome::failure(tvk::Code::invalidArgument, tvk::Fault::holes,
                                     "sweep to face: no profile or face");
    const double pathLength = draftRadians == 0.0 ? 3.0 * length : length;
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
    if (!(path > 0.0) || path > kBodySweepMax)
        path = kBodySweepDefault;
    const Pt3D end = start - direction * path;
    if (!tvk::geom::makeSegment(Pt3D_ToPosition(start), Pt3D_ToPosition(end)).ok()) {
        message_Port().MessageBox(3, "Can't create wire path!", "Error");
        return tvk::Outcome::failure(tvk::Code::invalidArgument, tvk::Fault::holes, "sweep to body: no path");
    }
    if (!profile || !target)
        return tvk::Outcome::failure(tvk::Code::invalidArgument, tvk::Fault::holes,
                                     "sweep to body: no profile or target");
    const tvk::Point3 sweep = Pt3D_ToPosition(end - start);
    const tvk::OpResult first = tvk::sweepCircleToBody(*profile, sweep, *target);
    if (!first.ok())
        return first.outcome;
    double swept = -1.0;
    const double full = std::numbers::pi * radius * radius * path;
    const bool measured = GEI_BodyVolume(KernelObject::OfBody(first.body), &swept) == 1;
    tvk::BodyPtr given;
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
                 : tvk::Outcome::failure(tvk::Code::failed, tvk::Fault::holes,
                                         "sweep to body: no body was made");
}

int16_t GEI_MakeHoleTool(EntData* parent, EntData* feature, const Pt3D& location) {
    tvk::BodyPtr tool;
    if (MakeTool(parent, feature, location, &tool) == 0)
        return 0;
    return GEI_ReplaceBody(feature, KernelObject::OfBody(tool), false);
}

int16_t GEI_CutHoles(EntData* parent, EntData* feature, kelList* locations) {
    const std::optional<HoleBossFields> record = RecordOf(feature);
    tvk::BodyPtr current = BodyOf(parent);
    if (!record || locations == nullptr || !current)
        return 0;
    auto* holder = dynamic_cast<HoleBossFeature*>(feature);
    const int32_t count = locations->GetCount();

    // Holes whose tools cannot meet, and whose locations are placed on faces their
    // neighbours' tools do not reach, are cut by one Boolean: each location lands on
    // the same face at the same point, and the body comes out the same, as when the
    // holes are cut one after the other. A location that could meet a tool of the batch
    // first has the batch cut, then is placed on the result.
    //
    // The feature receives the result once, at the end (or, after a failure, the body of
    // the last hole cut): its faces and edges then take the ids of the body the feature
    // had before, position by position, so a rebuild gives the walls the ids they had.
    CutBatch batch;
    auto finish = [&](bool ok) -> int16_t {
        ok = batch.Flush(feature, &current) && ok;
        if (batch.CutAny())
            GEI_ReplaceBody(feature, KernelObject::OfBody(current), false);
        return ok ? 1 : 0;
    };
    for (int32_t i = 0; i < count; ++i) {
        const std::optional<Pt3D> location = FirstPoint(static_cast<EntData*>(locations->GetAt(i)));
        if (!location)
            return finish(false);
        for (int attempt = 0;; ++attempt) {
            Pt3D found;
            if (!PlaceLocation(current, *location, *record, &found))
                return finish(false);
            tvk::BodyPtr tool;
            std::optional<tvk::DrillHole> drill;
            if (MakeTool(parent, feature, *location, &tool, &drill) == 0)
                return finish(false);
            const tvk::Box3 reach = ReachOf(*tool, *location, found);
            if (attempt == 0 && batch.Meets(reach)) {
                // The location may see a face a batched tool changes: cut the batch and
                // place the location again on what is left.
                if (!batch.Flush(feature, &current))
                    return finish(false);
                continue;
            }
            SetDefPoint(feature, i, found);
            holder->UpdateFeatureRefs();
            batch.Add(tool, tvk::boundingBox(*tool), drill);
            break;
        }
    }
    return finish(true);
}

int16_t GEI_AddBosses(EntData* parent, EntData* feature, kelList* locations) {
    const std::optional<HoleBossFields> record = RecordOf(feature);
    tvk::BodyPtr current = BodyOf(parent);
    if (!record || locations == nullptr || !current)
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
