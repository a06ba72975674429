// Cursor tracking: SCData::Track and its passes over the entities under the
// aperture (stored snap points, curves, origins and tracked points,
// intersections, the grid), the tests every pass applies first, the centre
// acquired from the curve under the cursor and the nearer-to-eye rule. The
// face pass is in snap_face.cpp, the alignment lines in snap_align.cpp.
//
// Distances are squared pixel distances in the current view; a point is
// within the aperture when it lies less than hitRadius pixels from the cursor
// both horizontally and vertically. Of two points, the one whose distance
// from the view's eye is less or equal is nearer to the eye.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curve_geom_entity.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_geom.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_services.h"
#include "modeling/math/facetquery.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/snap/scdata.h"
#include "modeling/snap/snap_candidates.h"
#include "modeling/snap/snap_scope.h"
#include "modeling/snap/snap_track_state.h"

namespace {

// The hiddenState value of an entity that belongs to a group: Qualifies lets it through, and
// GroupsAboveShown then looks at the groups over it.
constexpr uint8_t kGroupMember = 2;
constexpr uint8_t kLineViewEdge = 2;  // a line of a drawing view standing for a model edge
// Bounds the climb through nested groups, so links that form a loop cannot hang tracking; an
// entity still climbing after 64 levels counts as shown.
constexpr int kMaxGroupDepth = 64;
// The point pass starts from a point so far away that any candidate is nearer to the eye.
constexpr double kFarAway = -1000000000.0;
// Snap points farther than this from the active work plane fail its filter.
constexpr double kOnPlane = 0.0001;

bool IsBody(const EntData& entity) {
    return entity.Type() == ENT_SOLID || entity.Type() == ENT_ASURF;
}

bool LayerVisible(const EntData& entity) {
    return ent_Services().LayerIsVisible(entity.GetLayer());
}

// Every group above a group member is shown, live and on a visible layer.
bool GroupsAboveShown(const EntData& entity) {
    const EntData* member = &entity;
    for (int depth = 0; depth < kMaxGroupDepth && member->Flags().hiddenState == kGroupMember; ++depth) {
        EntData* group = nullptr;
        if (!link_FindChild(member->LinkHead(), LINK_GROUP, 1, &group) || group == nullptr)
            return true;
        const FlagData& f = group->Flags();
        if (f.shown == 0 || f.deleteState != ENT_LIVE || !LayerVisible(*group))
            return false;
        // The group may itself be a member of another group, so the climb goes on from it until
        // its hiddenState says otherwise.
        member = group;
    }
    return true;
}

// The squared pixel distance of a world point from the cursor, and whether it
// lies within the aperture.
bool InBox(int16_t x, int16_t y, const Pt3D& point, int r, int32_t* d2) {
    // The aperture is an open square: with r = 12, offsets of 11 pixels on both axes are inside,
    // while 12 on either axis is outside. d2 is filled in for both answers, and GridSnap uses it
    // without the answer.
    int16_t px = 0, py = 0;
    gCurView->PointToScreen(point, &px, &py);
    const int64_t dx = px - x, dy = py - y;
    // Pixels of far points are clamped to 16 bits; their squares still fit once capped.
    *d2 = static_cast<int32_t>(std::min<int64_t>(dx * dx + dy * dy, INT32_MAX));
    return std::abs(dx) < r && std::abs(dy) < r;
}

double EyeDistance(const Pt3D& p) {
    const Pt3D d = p - gCurView->Data().eye;
    return d * d;
}

// Point a is nearer to the eye than b, or as near.
bool NearerToEye(const Pt3D& a, const Pt3D& b) {
    // On equal distances the first argument wins. The callers pass the newer point first, so of
    // two equally near points the later one is taken.
    return EyeDistance(a) <= EyeDistance(b);
}

// The point of an entity nearest to p as seen in the current view: curves by
// their own drawn shape, other entities by their defining points taken as a
// polyline. False when there is none.
bool NearestInView(EntData& entity, const Pt3D& p, Pt3D* out) {
    if (CurveClass* curve = curve_Cast(&entity)) {
        const CurveGeomEntity geom(*curve);
        return GEOM_NearestOnEntity(&geom, p, out);
    }
    // Taking the smaller of the two counts keeps the loop inside the points that are really
    // allocated.
    const int32_t n = std::min(entity.NumDefPts(), entity.AllocatedPts());
    const Pt3D* pts = entity.AccessPts(ENT_PTS_START);
    if (n <= 0 || pts == nullptr)
        return false;
    Pt3D q = p;
    // The cursor point and each segment are flattened to z = 0 in view coordinates, so depth plays
    // no part in which segment is nearest.
    gCurView->WorldToViewPoints(1, &q);
    q.z = 0;
    double best = 1e300;
    bool found = false;
    // A single point is a segment of no length.
    const int32_t segments = std::max<int32_t>(n - 1, 1);
    for (int32_t i = 0; i < segments; ++i) {
        const Pt3D a = pts[i], b = pts[std::min(i + 1, n - 1)];
        Pt3D v[2] = {a, b};
        gCurView->WorldToViewPoints(2, v);
        v[0].z = v[1].z = 0;
        const Pt3D s = v[1] - v[0];
        const double len2 = s * s;
        // The foot of the perpendicular as a fraction of the segment, held to its ends. For a
        // segment from (0, 0) to (10, 0) and q = (4, 3), t is 0.4 and the squared distance 9. The
        // same fraction is then applied to the model segment to give the result. A segment seen
        // end-on has len2 = 0 and uses its first point.
        const double t = len2 > 0 ? std::clamp(((q - v[0]) * s) / len2, 0.0, 1.0) : 0.0;
        const Pt3D f = v[0] + s * t;
        const double d = (f - q) * (f - q);
        if (d < best) {
            best = d;
            found = true;
            *out = a + (b - a) * t;
        }
    }
    return found;
}

}  // namespace

// ---- the tests every pass applies first ----------------------------------------

bool SCData::PassesWorkPlaneFilter(const EntData& entity) const {
    if (workPlaneFilter == 0)
        return true;
    // Bodies pass whole, because their members and stored points are held against the plane one by
    // one later on.
    return IsBody(entity) || cp_LiesInActivePlane(entity);
}

// Decides whether a pass may look at an entity at all. Both passes call it before any distance
// work, and every test must hold.
bool SCData::Qualifies(EntData& entity, int16_t x, int16_t y, bool curvePass) const {
    const FlagData& f = entity.Flags();
    if (classFilter != 0) {
        const bool selected = f.selected != 0;
        const bool marked = !entity.PointMarks().empty();
        // Filter 2 admits selected entities and, in the point pass only, entities with marked
        // points. Filter 1 is stricter than its opposite: either property excludes the entity in
        // both passes.
        if (classFilter == 2 && !(selected || (!curvePass && marked)))
            return false;
        if (classFilter == 1 && (selected || marked))
            return false;
    }
    // CurveSnapPass sets redrawMark on shown group members beforehand, since a zero mark would
    // drop them here.
    if (f.redrawMark == 0 || f.deleteState != ENT_LIVE || f.shown == 0)
        return false;
    if (f.hiddenState != 0 && f.hiddenState != kGroupMember)
        return false;
    if (!PassesWorkPlaneFilter(entity) || !LayerVisible(entity))
        return false;
    if (gSelect != nullptr && !gSelect->PassesFilter(&entity, gSelect->SelectionMask, true))
        return false;
    if (!selection_Model().InActiveDrawingView(entity))
        return false;
    // The box test is coarse and uses twice the hit radius, 24 pixels for a radius of 12; the
    // exact aperture test comes later for each point.
    if (!snap_ScreenBoxHit(entity, x, y, 2 * hitRadius))
        return false;
    return GroupsAboveShown(entity);
}

// ---- the point pass ------------------------------------------------------------

SnapKind SCData::NearestCachedPoint(int16_t x, int16_t y, EntData& entity) {
    // Takes the best stored point of one entity into snap. Entities compete through snap.point and
    // trackBest, which carry over from call to call, so PointSnapPass has to move snap.point far
    // away before the first one.
    const SnapCacheBlock* cache = GetSnapCache(&entity, 0);
    if (cache == nullptr)
        return SNAP_NONE;
    const std::vector<Pt3D>& block = cache->entries;
    const int r = hitRadius;
    const CPClass* plane = workPlaneFilter != 0 ? ActivePlane : nullptr;
    bool taken = false;
    Pt3D takenPoint;
    SnapKind takenKind = SNAP_NONE;
    for (size_t i = 0; i < block.size();) {
        const double header = block[i].x;
        // The cache is a run of blocks, each a header entry with the point count in x and the kind
        // in y, followed by that many points. A header of (2, 1) at index 0 covers entries 1 and
        // 2, and the next header is at 3. A count that is negative, not a number or larger than
        // the remaining entries ends the walk.
        if (!(header >= 0.0) || header > static_cast<double>(block.size() - i - 1))
            break;
        const auto n = static_cast<size_t>(header);
        const auto kind = static_cast<SnapKind>(block[i].y);
        // The range test must come first, because kind indexes effectiveFilters here and
        // foundKinds below.
        const bool wanted =
            kind >= 0 && kind < SNAP_FILTER_COUNT && effectiveFilters[static_cast<size_t>(kind)];
        for (size_t k = 0; wanted && k < n; ++k) {
            const Pt3D& p = block[i + 1 + k];
            if (plane != nullptr && std::fabs((p - plane->GetOrigin()) * plane->GetNormal()) > kOnPlane)
                continue;
            int32_t d2 = 0;
            // The slack of 2 lets points at almost the same pixel compete by depth: with trackBest
            // at 9, a point at 11 is still considered and one at 12 is not.
            if (!InBox(x, y, p, r, &d2) || d2 > trackBest + 2)
                continue;
            if (!taken || NearerToEye(p, takenPoint)) {
                taken = true;
                takenPoint = p;
                takenKind = kind;
                // The best distance only ever goes down here. A point accepted through the slack
                // leaves it alone, so a chain of such points cannot widen the limit step by step.
                if (d2 <= trackBest)
                    trackBest = d2;
            }
        }
        i += n + 1;
    }
    // The entity's winner must also be as near to the eye as the point taken from an earlier
    // entity; otherwise snap stays as it was.
    if (!taken || !NearerToEye(takenPoint, snap.point))
        return SNAP_NONE;
    snap.point = takenPoint;
    snap.kind = takenKind;
    AddRecentPoint(takenPoint);
    foundKinds[static_cast<size_t>(takenKind)] = takenKind;
    return takenKind;
}

// Tries the entity's own points first and, for a body without a hit, those of its members. Returns
// 0 for no hit and 1000 for a hit on the body itself; other values mean that snapCurve now names
// the owner of the point.
int16_t SCData::PointSnapEntity(int16_t x, int16_t y, EntData& entity) {
    EntData* candidate = &entity;
    int16_t result = NearestCachedPoint(x, y, entity);
    if (IsBody(entity)) {
        if (result != 0) {
            result = 1000;  // the body itself
        } else {
            for (EntData* member : snap_CacheSources().ChildList(entity)) {
                if (member == nullptr || !PassesWorkPlaneFilter(*member) ||
                    !snap_ScreenBoxHit(*member, x, y, 2 * hitRadius))
                    continue;
                if (NearestCachedPoint(x, y, *member) != 0) {
                    // The loop does not stop at a hit. A later member succeeds only by replacing
                    // snap.point, so the last one to succeed owns the point that is kept.
                    candidate = member;
                    result = 1;
                }
            }
        }
    }
    // A hit on the body itself names no single curve, so snapCurve and snapCurve2 are left as they
    // are.
    if (result != 0 && result != 1000) {
        // The curve whose point was taken is the one under the cursor; the
        // one before it stays as the second.
        if (snapCurve != candidate) {
            snapCurve2 = snapCurve;
            snapCurve = candidate;
        }
    }
    return result;
}

int16_t SCData::PointSnapPass(int16_t x, int16_t y) {
    if (gCurView == nullptr)
        return 0;
    const Pt3D raw = snap.point;
    // Only x is changed. A hit overwrites the whole point, and without one the pointer's point is
    // put back below, so this value does not outlast the pass.
    snap.point.x = kFarAway;
    int16_t found = 0;
    std::vector<EntData*> candidates;
    snap_Candidates().Collect(ModelList, x, y, 2 * hitRadius, candidates);
    for (EntData* entity : candidates) {
        if (!Qualifies(*entity, x, y, false))
            continue;
        if (PointSnapEntity(x, y, *entity) == 0)
            continue;
        found = 1;
        // The entity whose point was taken is the snap entity; the one before
        // it stays as the second.
        if (snapEntity != entity) {
            snapEntity2 = snapEntity;
            snapEntity = entity;
        }
    }
    if (found == 0)
        snap.point = raw;
    return found;
}

// ---- the curve pass ------------------------------------------------------------

SnapKind SCData::ClassifyCurvePoint(int16_t x, int16_t y, EntData& entity, const Pt3D& point) {
    CurveClass* curve = curve_Cast(&entity);
    if (curve == nullptr)
        return SNAP_NONE;
    // With a reference point set, the foot of the perpendicular from it is tried first, then the
    // tangent points; the first one inside the aperture is returned. The plain nearest point is
    // used only when none of them is.
    if (referenceSet != 0 && effectiveFilters[11] != 0) {
        Pt3D foot;
        double t = 0.0;
        if (curve->ClosestPoint(0, referencePoint, &foot, nullptr, &t) && InAperture(x, y, foot) != 0) {
            snap.point = foot;
            snap.kind = SNAP_PERPENDICULAR;
            return snap.kind;
        }
        Pt3D touch[10];
        int16_t count = 0;
        curve->TangentPoints(referencePoint, touch, &count);
        // The count is capped at the size of touch, so a larger reported number cannot read past
        // the array.
        for (int16_t i = 0; i < std::min<int16_t>(count, 10); ++i) {
            if (InAperture(x, y, touch[i]) != 0) {
                snap.point = touch[i];
                snap.kind = SNAP_TANGENT;
                return snap.kind;
            }
        }
    }
    Pt3D foot;
    double t = 0.0;
    if (!curve->ClosestPoint(0, point, &foot, nullptr, &t))
        return SNAP_NONE;
    snap.point = foot;
    snap.kind = SNAP_ON_CURVE;
    return snap.kind;
}

// Snaps to one curve, or recursively to the members of a body. On success snap, the curve pair and
// trackBest describe the new curve. Zero can still leave a trace: a curve that is farther off
// becomes the second of the pair.
int16_t SCData::CurveSnap(int16_t x, int16_t y, EntData* entity) {
    if (entity == nullptr || gCurView == nullptr)
        return 0;
    const int32_t category = entity->Category();
    if (category == ENT_SOLID || category == ENT_ASURF) {
        int16_t result = 0;
        EntData* taken = nullptr;
        for (EntData* member : snap_CacheSources().ChildList(*entity)) {
            if (member == nullptr || !PassesWorkPlaneFilter(*member))
                continue;
            if (const int16_t r = CurveSnap(x, y, member); r != 0) {
                result = r;
                taken = member;
            }
        }
        // The member recorded itself as the snap entity. That is replaced by the body, while
        // snapCurve keeps the member, so callers get both the body and the curve under the cursor.
        if (taken != nullptr) {
            if (snapEntity == taken)
                snapEntity = entity;
            if (snapEntity2 == taken)
                snapEntity2 = entity;
        }
        return result;
    }
    if (category != 1)
        return 0;
    Pt3D near;
    // The distance is measured from trackPoint_, the pointer's own point, because snap.point may
    // already hold the result of another curve.
    if (!NearestInView(*entity, trackPoint_, &near))
        return 0;
    int32_t d2 = 0;
    if (!InBox(x, y, near, hitRadius, &d2))
        return 0;
    // This curve loses but lies inside the aperture, so it is kept as the second curve for
    // IntersectionSnap. With trackBest at 4, a curve at 9 ends up here and one at 6 goes on.
    if (d2 > trackBest + 2) {
        snapEntity2 = entity;
        snapCurve2 = entity;
        return 0;
    }
    trackBest = d2;
    foundKinds[SNAP_ON_CURVE] = SNAP_ON_CURVE;
    auto take = [&] {
        snapEntity2 = snapEntity;
        snapCurve2 = snapCurve;
        snapEntity = entity;
        snapCurve = entity;
    };
    // With on-curve snapping off, the curve is still recorded, so AcquireCentre can use it, but
    // snap.point and snap.kind are not touched.
    if (effectiveFilters[3] == 0) {
        take();
        return SNAP_ON_CURVE;
    }
    // ClassifyCurvePoint writes straight into snap, so the previous result is saved for the
    // comparison and put back if the new point is farther from the eye. With no earlier kind there
    // is nothing to compare and the new point is taken.
    const Pt3D keptPoint = snap.point;
    const SnapKind keptKind = snap.kind;
    const SnapKind kind = ClassifyCurvePoint(x, y, *entity, near);
    if (kind != SNAP_NONE && (keptKind == SNAP_NONE || NearerToEye(snap.point, keptPoint))) {
        take();
        return kind;
    }
    snap.point = keptPoint;
    snap.kind = keptKind;
    return 0;
}

// The fallback for polygons that CurveSnap did not take: the entity's own pick finds a point,
// which is then refined to the nearest one in view. It sets snapEntity but not snapCurve.
int16_t SCData::PickCurveSnap(int16_t x, int16_t y, EntData* entity) {
    if (entity == nullptr || entity->Type() != ENT_POLY || gCurView == nullptr)
        return 0;
    // A copy, so the pick works on its own request and not on the selection's mask.
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    // The pick box reaches half the hit radius to each side: with a radius of 12 and the cursor at
    // x = 100 it spans 94 to 106.
    const int half = hitRadius / 2;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, z = 0;
    gCurView->ScreenToView(static_cast<int16_t>(x - half), static_cast<int16_t>(y + half), &x0, &y0, &z);
    gCurView->ScreenToView(static_cast<int16_t>(x + half), static_cast<int16_t>(y - half), &x1, &y1, &z);
    // Sorting the corners gives a proper box whichever way the view's axes run against the
    // screen's.
    double box[4] = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    pickHitCount = 0;
    pickHitWords = {0, 0};
    PickResult hit;
    hit.Clear();
    hit.pointPick = 1;
    if (entity->Pick(&request, &hit, box) == 0)
        return 0;
    pickHitCount = 1;
    Pt3D near;
    if (!NearestInView(*entity, hit.Point(0), &near) || InAperture(x, y, near) == 0)
        return 0;
    foundKinds[SNAP_ON_CURVE] = SNAP_ON_CURVE;
    snapEntity = entity;
    if (effectiveFilters[3] == 0)
        return SNAP_ON_CURVE;
    return ClassifyCurvePoint(x, y, *entity, near);
}

int16_t SCData::CurveSnapPass(int16_t x, int16_t y) {
    if (gCurView == nullptr)
        return 0;
    // Group members count as on screen whenever they are shown on a visible layer.
    for (EntData* member : snap_Candidates().GroupMembers(ModelList))
        if (member->Flags().shown != 0 && LayerVisible(*member))
            member->Flags().redrawMark = 1;
    int16_t found = 0;
    std::vector<EntData*> candidates;
    snap_Candidates().Collect(ModelList, x, y, 2 * hitRadius, candidates);
    for (EntData* entity : candidates) {
        if (!Qualifies(*entity, x, y, true))
            continue;
        int16_t result = 0;
        if (effectiveFilters[3] != 0 || effectiveFilters[4] != 0)
            result = CurveSnap(x, y, entity);
        // Reached when CurveSnap found nothing and also when the on-curve and intersection filters
        // are both off, in which case it was not called.
        if (result == 0)
            result = PickCurveSnap(x, y, entity);
        if (result != 0)
            found = 1;
    }
    return found;
}

// ---- acquired centres, origins and tracked points ------------------------------

int16_t SCData::AcquirePoint(const Pt3D& point) {
    const int n = std::min<int>(acquiredCount, SNAP_ACQUIRED_SLOTS);
    // A point already in the list is neither added nor drawn again; a second drawing of its marker
    // would erase it.
    for (int i = 0; i < n; ++i)
        if (acquiredPoints[static_cast<size_t>(i)] == point)
            return 0;
    if (n == SNAP_ACQUIRED_SLOTS) {
        // The list is full: drawing the oldest marker again removes it from the screen, which must
        // happen before the shift overwrites its point. Entries 1 to 9 then move to 0 to 8, and
        // the new point goes to 9.
        DrawAcquiredMarker(acquiredPoints[0]);
        std::copy(acquiredPoints.begin() + 1, acquiredPoints.end(), acquiredPoints.begin());
        acquiredCount = static_cast<int16_t>(n - 1);
    }
    acquiredPoints[static_cast<size_t>(acquiredCount)] = point;
    ++acquiredCount;
    DrawAcquiredMarker(point);
    return 1;
}

void SCData::AcquireCentre() {
    EntData* entity = snapCurve;
    // PickCurveSnap leaves snapCurve unset, so a snap entity that is itself a curve stands in for
    // it.
    if (entity == nullptr && snapEntity != nullptr && snapEntity->Category() == 1)
        entity = snapEntity;
    if (entity == nullptr)
        return;
    Pt3D centre;
    if (entity->Type() == ENT_CIRCLE) {
        if (const auto* circle = dynamic_cast<const CircleClass*>(entity))
            AcquirePoint(circle->GetCenter());
    } else if (entity->Type() == ENT_LINE && entity->Flags().subType == kLineViewEdge &&
               snap_CacheSources().ViewEdgeCircleCenter(*entity, &centre)) {
        AcquirePoint(centre);
    }
}

// Tries the model origin, the work plane's origin and the tracked points in that order and stops
// at the first that beats trackBest, so a later point is not considered even if it is closer.
int16_t SCData::OriginAndTrackedSnap(int16_t x, int16_t y) {
    if (gCurView == nullptr)
        return 0;
    auto take = [&](const Pt3D& p, SnapKind kind, int32_t d2) {
        trackBest = d2;
        foundKinds[static_cast<size_t>(kind)] = kind;
        snap.point = p;
        snap.kind = kind;
        return kind;
    };
    int32_t d2 = 0;
    if (redraw_Services().AxesShown()) {
        const Pt3D origin(0, 0, 0);
        // The comparison is strict: at an equal distance the snap found by the point or curve pass
        // stays.
        if (InBox(x, y, origin, hitRadius, &d2) && d2 < trackBest) {
            AddRecentPoint(origin);
            return take(origin, SNAP_ORIGIN, d2);
        }
    }
    if (ActivePlane != nullptr && ActivePlane->GetFlag() != 0) {
        const Pt3D origin = ActivePlane->GetOrigin();
        if (InBox(x, y, origin, hitRadius, &d2) && d2 < trackBest) {
            AddRecentPoint(origin);
            return take(origin, SNAP_ORIGIN, d2);
        }
    }
    const int n = std::min<int32_t>(trackedCount, SNAP_TRACKED_SLOTS);
    for (int i = 0; i < n; ++i) {
        const Pt3D& p = trackedPoints[static_cast<size_t>(i)];
        if (InBox(x, y, p, hitRadius, &d2) && d2 < trackBest)
            return take(p, SNAP_TRACKED, d2);
    }
    return 0;
}

// ---- intersections and the grid ------------------------------------------------

int16_t SCData::IntersectionSnap(int16_t x, int16_t y) {
    if (snapCurve == nullptr || snapCurve2 == nullptr || gCurView == nullptr)
        return 0;
    // Polygons and curves can be intersected, except lines that stand for a model edge in a
    // drawing view.
    auto usable = [](const EntData& e) {
        return (e.Type() == ENT_POLY || e.Category() == 1) &&
               !(e.Type() == ENT_LINE && e.Flags().subType == kLineViewEdge);
    };
    if (!usable(*snapCurve) || !usable(*snapCurve2))
        return 0;
    Pt3D crossings[CURVE_INTERSECT_CAPACITY];
    int count = 0;
    curve_Intersect(snapCurve, snapCurve2, 0, crossings, &count, CURVE_INTERSECT_CAPACITY);
    for (int i = 0; i < std::min(count, CURVE_INTERSECT_CAPACITY); ++i) {
        int32_t d2 = 0;
        if (!InBox(x, y, crossings[i], hitRadius, &d2))
            continue;
        // A crossing replaces an on-curve snap even when it is farther from the cursor: a curve
        // point at 1 gives way to a crossing at 25. The first crossing that fits is taken, not the
        // nearest.
        if (d2 < trackBest || snap.kind == SNAP_ON_CURVE) {
            trackBest = d2;
            snap.point = crossings[i];
            snap.kind = SNAP_INTERSECTION;
            foundKinds[SNAP_INTERSECTION] = SNAP_INTERSECTION;
            return SNAP_INTERSECTION;
        }
    }
    return 0;
}

int16_t SCData::GridSnap(int16_t found, int16_t x, int16_t y) {
    if (gCurView == nullptr || ActivePlane == nullptr)
        return 0;
    Pt3D grid = input_PointerToModel(x, y);
    if (!ActivePlane->SnapToGrid(&grid))
        return 0;
    int32_t d2 = 0;
    // Only the distance is used here, so the grid's reach is a circle. With a radius of 12 the
    // limit is 144: an offset of (10, 10) gives 200 and is refused, while (12, 0) gives exactly
    // 144 and is accepted.
    InBox(x, y, grid, hitRadius, &d2);
    if (d2 > static_cast<int32_t>(hitRadius) * hitRadius)
        return 0;
    // An earlier snap stays only if it is strictly closer than the grid point; an alignment snap
    // gives way at any distance.
    if (found != 0 && snap.kind != SNAP_ALIGNMENT && trackBest < d2)
        return 0;
    snap.point = grid;
    snap.kind = SNAP_GRID;
    // The alignment lines led to the point that was just replaced, so they are dropped with it.
    lineCount = 0;
    return SNAP_GRID;
}

// ---- Track ---------------------------------------------------------------------

void SCData::Track(int16_t* x, int16_t* y, int16_t flag, uint8_t key) {
    if (ModelList == nullptr || x == nullptr || y == nullptr)
        return;
    // Repeated motion at the same pixel keeps the last result; a set flag or another key forces a
    // new evaluation.
    if (flag == 0 && *x == snap_LastTrackedX() && *y == snap_LastTrackedY() && key == SNAP_KEY_MOTION)
        return;
    // A negative x is mirrored, so -5 becomes 5, and the caller's variable is changed with it.
    // -32768 has no positive counterpart in 16 bits and becomes 32767.
    if (*x < 0)
        *x = *x == INT16_MIN ? INT16_MAX : static_cast<int16_t>(-*x);
    const int16_t cx = *x, cy = *y;
    trackBest = flag != 0 ? SNAP_BEST_START_FLAGGED : SNAP_BEST_START;
    snap.kind = SNAP_NONE;
    snap.point = input_PointerToModel(cx, cy);
    snap.cursorX = cx;
    snap.cursorY = cy;
    snapEntity = snapEntity2 = snapCurve = snapCurve2 = nullptr;
    // With snapping off, the caller still gets the pointer's model point, with no kind and no
    // entities.
    if (!SnappingOn() || gCurView == nullptr)
        return;

    // Kernel-calling code clears this byte around its work; tracking does so
    // for the whole evaluation and gives it back however the evaluation ends.
    SavedByte busy(globals != nullptr ? &globals->BusyIndicator : nullptr, 0);
    if (globals != nullptr && globals->ExtentsStale != 0)
        entlist_RefreshExtents(0);

    // Stored only once an evaluation really runs, so a call made while snapping was off does not
    // suppress the next one at the same pixel.
    snap_SetLastTracked(cx, cy);
    lineCount = 0;
    foundKinds.fill(0);
    // Keeps the pointer's point for CurveSnap while the passes overwrite snap.point.
    trackPoint_ = snap.point;

    const int16_t pointFound = PointSnapPass(cx, cy);
    // Stored points take precedence over curves: the curve pass runs only when the point pass
    // found nothing.
    const int16_t curveFound = pointFound != 0 ? 0 : CurveSnapPass(cx, cy);
    if (pointFound != 0 || curveFound != 0)
        AcquireCentre();
    if (effectiveFilters[7] != 0)
        OriginAndTrackedSnap(cx, cy);
    // Read from foundKinds and not from the passes' results, so that an origin or tracked point
    // counts too.
    int16_t found =
        std::any_of(foundKinds.begin(), foundKinds.end(), [](int16_t k) { return k != 0; }) ? 1 : 0;
    // An on-curve snap without a usable crossing sets found back to 0, so the alignment lines get
    // their turn next.
    if (found != 0 && effectiveFilters[4] != 0 && snap.kind == SNAP_ON_CURVE)
        found = IntersectionSnap(cx, cy);
    if (found == 0)
        found = AlignmentSnap(cx, cy, trackBest);
    if (GetSnapFilter(9) != 0)
        GridSnap(found, cx, cy);
    snap.onFace = 0;
    if (effectiveFilters[5] != 0)
        snap.onFace = FaceSnapPass(cx, cy);
    if (projectToPlane != 0 && snap.kind != SNAP_NONE && snap.kind != SNAP_GRID && ActivePlane != nullptr) {
        // Removes the part of the point along the plane's normal, which relies on a normal of unit
        // length. With the origin at zero and the normal (0, 0, 1), (3, 4, 5) becomes (3, 4, 0).
        const Pt3D n = ActivePlane->GetNormal();
        snap.point = snap.point - n * ((snap.point - ActivePlane->GetOrigin()) * n);
    }
    // Computed after the projection, so the screen position belongs to the final point and is
    // ready before the feedback calls.
    gCurView->PointToScreen(snap.point, &snap.screenX, &snap.screenY);
    EraseOrDrawFeedback(0);
    EraseOrDrawFeedback(1);
    // The face's kind comes after the feedback, so the drawn record keeps the
    // face record's own kind (the on-face hint without a marker).
    if (snap.onFace != 0)
        snap.kind = SNAP_ON_FACE;
}
