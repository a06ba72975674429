// Select Connected, the list pick, the curve pick and the drag pick (see
// select_commands.h).
#include "modeling/tools/select/select_commands.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/math/dpt3d.h"
#include "modeling/selection/pick/pick_host.h"
#include "modeling/selection/pick/pick_loop_input.h"
#include "modeling/selection/pick/picker.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pickindex/endpoint_hash.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"

namespace {

// Display layouts: a run list, separate segments (any other: one polyline).
constexpr int16_t kLayoutRuns = 5;
constexpr int16_t kLayoutSegments = 6;
// Line subtype of separate segments between definition points.
constexpr uint8_t kLineSegmentsSubtype = 2;
// Select Connected adds with this selected value.
constexpr uint8_t kConnectedValue = 1;

CurveClass* AsCurve(EntData* entity) {
    return entity != nullptr && entity->Category() == 1 ? dynamic_cast<CurveClass*>(entity) : nullptr;
}

// The start (parameter 0) and end (parameter 1) of a curve; false when the
// curve cannot be evaluated.
bool Ends(CurveClass& curve, Pt3D* start, Pt3D* end) {
    return curve.Evaluate(1, 0.0, start, nullptr) != 0 && curve.Evaluate(1, 1.0, end, nullptr) != 0;
}

double PlaneDistance(const Pt3D& a, const Pt3D& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The nearest point so far of a polyline seen in the view plane.
struct Nearest {
    Pt3D target;  // the point, in view-plane coordinates
    double best = std::numeric_limits<double>::infinity();
    Pt3D world;

    void Point(const Pt3D& p) {
        const double d = PlaneDistance(pick_Host().WorldToView(p), target);
        if (d < best) {
            best = d;
            world = p;
        }
    }
    // The segment's point nearest the target in the view plane, carried back
    // into the world at the same fraction of the segment.
    void Segment(const Pt3D& a, const Pt3D& b) {
        const PickHost& host = pick_Host();
        const Pt3D va = host.WorldToView(a), vb = host.WorldToView(b);
        const double dx = vb.x - va.x, dy = vb.y - va.y;
        const double length2 = dx * dx + dy * dy;
        double t = 0.0;
        if (length2 > 0.0)
            t = std::clamp(((target.x - va.x) * dx + (target.y - va.y) * dy) / length2, 0.0, 1.0);
        const Pt3D onView(va.x + dx * t, va.y + dy * t, 0.0);
        const double d = PlaneDistance(onView, target);
        if (d < best) {
            best = d;
            world = Pt3D(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
        }
    }
    template <typename PointAt>
    void Polyline(int32_t first, int32_t count, PointAt at) {
        if (count == 1)
            Point(at(first));
        for (int32_t i = first; i + 1 < first + count; ++i)
            Segment(at(i), at(i + 1));
    }
    template <typename PointAt>
    void Pairs(int32_t count, PointAt at) {
        for (int32_t i = 0; i + 1 < count; i += 2)
            Segment(at(i), at(i + 1));
    }
};

// Whether a curve may be listed by the curve pick: shown (or the request
// takes unshown ones), not hidden, live, through the entity filter, on a
// visible layer and with an extents cache.
bool CurvePickable(Selection& selection, const EntData& entity, const PickRequest& request) {
    const FlagData& f = entity.Flags();
    if (f.shown == 0 && request.includeUnshown == 0)
        return false;
    if (f.hiddenState != 0 || f.deleteState != ENT_LIVE || entity.Extents() == nullptr)
        return false;
    return selection.PassesFilter(&entity, request, request.includeLocked != 0) &&
           ent_Services().LayerIsVisible(entity.GetLayer());
}

// The curve pick's Shift handler: letting Shift go stops the pick; a new press
// goes on.
bool g_curvePickStopped = false;
int32_t g_curvePickLastShift = -2;

int16_t CurvePickShiftHandler(int16_t) {
    PickLoopInput& in = pick_LoopInput();
    const int32_t value = in.ShiftValue();
    if (value == -1 || value == 0) {
        in.ShowStatus(5, "");
        g_curvePickStopped = true;
        return 0;
    }
    if (value != g_curvePickLastShift) {
        g_curvePickLastShift = value;
        g_curvePickStopped = false;
        return 2;
    }
    return 0;
}

// The view-plane box of a screen rectangle: left, bottom, right, top.
void ViewBox(int16_t left, int16_t top, int16_t right, int16_t bottom, double box[4]) {
    const PickLoopInput& in = pick_LoopInput();
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    in.ScreenToView(left, top, &x0, &y0);
    in.ScreenToView(right, bottom, &x1, &y1);
    box[0] = std::min(x0, x1);
    box[1] = std::min(y0, y1);
    box[2] = std::max(x0, x1);
    box[3] = std::max(y0, y1);
}

}  // namespace

bool select_SelectConnected(Selection& selection) {
    selection.BeginEndUpdate(SEL_UPDATE_BEGIN);
    selection_Host().ActivateDrawingWindow();
    // The curves that may join the selection, keyed by their rank in the
    // model list, with their ends hashed: each look-up finds the curves that
    // meet an end among a few cells, and the ascending keys give the first
    // such curve of the model, as a walk of the list would.
    std::vector<CurveClass*> curves;
    EndpointHash ends(SELECT_CONNECT_TOLERANCE);
    const SelectionModel& model = selection_Model();
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        CurveClass* curve = AsCurve(e->GetEntity());
        if (curve == nullptr || !curve->IsVisible() ||
            !selection.PassesFilter(curve, CurrentRequest, false) || !model.InActiveDrawingView(*curve))
            continue;
        Pt3D start, end;
        if (!Ends(*curve, &start, &end))
            continue;
        const auto key = static_cast<uint32_t>(curves.size());
        curves.push_back(curve);
        ends.Add(key, start, end);
    }
    std::vector<uint32_t> near;
    // Records added during the walk are walked in turn.
    for (int32_t i = 0; i < selection.Count(); ++i) {
        CurveClass* curve = AsCurve(selection.Record(i).entity);
        Pt3D start, end;
        if (curve == nullptr || !Ends(*curve, &start, &end))
            continue;
        ends.Connected(start, end, near);
        for (uint32_t key : near) {
            CurveClass* other = curves[key];
            if (other == curve || selection.HasAnyRecord(other))
                continue;
            PickResult record;
            record.entity = other;
            selection.AddRecord(record, kConnectedValue, false);
            break;
        }
    }
    selection.BeginEndUpdate(SEL_UPDATE_END);
    return true;
}

bool select_PickIntoList(Selection& selection, PickRequest& request, int16_t left, int16_t top, int16_t right,
                         int16_t bottom, std::vector<PickedEntity>* list) {
    pick_LoopInput().RefreshExtentsIfAsked();
    double box[4];
    ViewBox(left, top, right, bottom, box);
    const int half = prefs_Port().PickBoxSize() / 2;
    selection.hitCount = 0;
    Picker picker(selection);
    std::vector<EntData*> candidates;
    Picker::ClickCandidates(left, top, half, candidates);
    // Every candidate is tried into the first scratch record; the hit count
    // stays 0, so no entity is left out for lack of room.
    PickResult& record = selection.HitScratch[0];
    for (EntData* entity : candidates) {
        if (entity->Extents() == nullptr || !picker.Qualifies(*entity, request))
            continue;
        record.Clear();
        record.pointPick = 1;
        if (entity->Pick(&request, &record, box) != 0 && list != nullptr)
            list->push_back(PickedEntity{entity, record.FirstId()});
    }
    record.Clear();
    return true;
}

bool select_ClosestPointInView(EntData& entity, const Pt3D& point, Pt3D* nearest) {
    Nearest n;
    n.target = pick_Host().WorldToView(point);
    const DPt3D* d = entity.DPoints();
    const int32_t count = entity.NumDPoints();
    auto drawn = [d](int32_t i) { return Pt3D(d[i].x, d[i].y, d[i].z); };
    if (count > 0 && entity.DisplayKind() == kLayoutRuns) {
        // The run count, then each run's own count before its points.
        const auto runs = static_cast<int32_t>(d[0].x);
        int32_t at = 1;
        for (int32_t r = 0; r < runs && at < count; ++r) {
            const int32_t points = std::min(static_cast<int32_t>(d[at].x), count - at - 1);
            if (points < 0)
                break;
            n.Polyline(at + 1, points, drawn);
            at += 1 + points;
        }
    } else if (count > 0 && entity.DisplayKind() == kLayoutSegments) {
        n.Pairs(count, drawn);
    } else if (count > 0) {
        n.Polyline(0, count, drawn);
    } else {
        auto defined = [&entity](int32_t i) { return entity.RefPts(i); };
        const int32_t points = entity.NumDefPts();
        if (entity.Type() == ENT_LINE && entity.IsSubType() == kLineSegmentsSubtype)
            n.Pairs(points, defined);
        else
            n.Polyline(0, points, defined);
    }
    if (!std::isfinite(n.best))
        return false;
    if (nearest != nullptr)
        *nearest = n.world;
    return true;
}

bool select_PickCurvesAtPoint(Selection& selection, PickRequest& request, std::vector<CurveAtPoint>* curves) {
    PickLoopInput& in = pick_LoopInput();
    std::vector<CurveAtPoint> found;
    g_curvePickStopped = false;
    g_curvePickLastShift = -2;
    in.SetShiftHook(&CurvePickShiftHandler);
    Pt3D picked;
    bool taken = false;
    while (!taken && in.LeaveTool() == 0 && !g_curvePickStopped)
        taken = in.PickPoint(&picked);
    if (taken && in.LeaveTool() == 0 && !g_curvePickStopped) {
        in.RefreshExtentsIfAsked();
        const PickHost& host = pick_Host();
        const Pt3D at = host.WorldToView(picked);
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity == nullptr || entity->Category() != 1 || !CurvePickable(selection, *entity, request))
                continue;
            CurveAtPoint hit;
            hit.curve = entity;
            if (!select_ClosestPointInView(*entity, picked, &hit.point)) {
                // Without points to measure, the nearer of the curve's ends.
                CurveClass* curve = AsCurve(entity);
                Pt3D start, end;
                if (curve == nullptr || !Ends(*curve, &start, &end))
                    continue;
                hit.point =
                    PlaneDistance(host.WorldToView(start), at) <= PlaneDistance(host.WorldToView(end), at)
                        ? start
                        : end;
            }
            hit.distance = PlaneDistance(host.WorldToView(hit.point), at);
            found.push_back(hit);
        }
        // Nearest first; curves at the same distance keep their model order.
        std::stable_sort(found.begin(), found.end(), [](const CurveAtPoint& a, const CurveAtPoint& b) {
            return a.distance < b.distance;
        });
    }
    in.SetShiftHook(nullptr);
    in.WaitForButtonsUp();
    if (in.LeaveTool() == SEL_LEAVE_SELECT_ALL)
        in.SetLeaveTool(0);
    in.ResetPen();
    const bool ok = !found.empty() && in.LeaveTool() == 0 && !g_curvePickStopped;
    if (curves != nullptr)
        *curves = std::move(found);
    return ok;
}

EntData* select_DragPickAt(Selection& selection, int16_t h, int16_t v, int16_t aperture) {
    // The selection mask narrowed to bodies: solids, surfaces, meshes, groups
    // and render decals, any number of them, by their outlines.
    PickRequest request = selection.SelectionMask;
    request.minimumCount = 0;
    request.maximumCount = 100;
    request.pickVertices = 0;
    request.pickOutline = 1;
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_ONLY);
    for (int type : {ENT_ASURF, ENT_SURF, ENT_MESH, ENT_GROUP, ENT_RENDER_DECAL})
        SelectFilter::Set(request, type, SELFILTER_SET);
    const auto half = static_cast<int16_t>(std::max<int16_t>(aperture, 1) / 2);
    pick_LoopInput().RefreshExtentsIfAsked();
    double box[4];
    ViewBox(static_cast<int16_t>(h - half), static_cast<int16_t>(v - half), static_cast<int16_t>(h + half),
            static_cast<int16_t>(v + half), box);
    Picker picker(selection);
    std::vector<EntData*> candidates;
    Picker::ClickCandidates(h, v, half, candidates);
    selection.hitCount = 0;
    for (EntData* entity : candidates) {
        if (entity->Extents() == nullptr || !picker.Qualifies(*entity, request))
            continue;
        PickResult& record = selection.HitScratch[0];
        record.Clear();
        record.pointPick = 1;
        if (entity->Pick(&request, &record, box) != 0) {
            if (record.entity == nullptr)
                record.entity = entity;
            selection.hitCount = 1;
            return entity;
        }
    }
    return nullptr;
}
