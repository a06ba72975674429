// The box pick: the inside, crossing and vertex variants and the box test of
// one entity with the cached and the tight view box (see picker.h).
#include <cmath>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/selection/pick/pick_host.h"
#include "modeling/selection/pick/picker.h"
#include "modeling/selection/pickindex/entity_pick_index.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"

namespace {

// For a unit normal, a component above 0.9999 means the view direction is within about 0.8 degrees
// of that axis.
constexpr double kAxisAligned = 0.9999;
constexpr int kConstraintType = ENT_DCM;

// Touching the border counts as inside, and z is ignored because the comparison is made in the
// plane of the view.
bool Inside(const Pt3D& min, const Pt3D& max, const PickBoxRect& box) {
    return min.x >= box.left && max.x <= box.right && min.y >= box.bottom && max.y <= box.top;
}

// The entities a box must look at, in model-list order: those the view's
// pick index finds touching the box, or every entity of the model list.
void BoxCandidates(const PickBoxRect& box, bool useIndex, std::vector<EntData*>& out) {
    // Without the index the list is not narrowed by the box at all, so callers must still test
    // each entity themselves.
    out.clear();
    if (const EntityPickIndex* index = pick_Host().Index(); useIndex && index != nullptr) {
        index->BoxCandidates(ViewBoxQuery{box.left, box.bottom, box.right, box.top},
                             PickIndex::BoxMode::Overlapping, out);
        return;
    }
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        if (EntData* entity = e->GetEntity(); entity != nullptr)
            out.push_back(entity);
    }
}

}  // namespace

void Picker::BoxSelect(const PickBoxRect& box, PickRequest& request) {
    selection_Host().ActivateDrawingWindow();
    if (prefs_Port().EntireExtents())
        BoxInside(box, request);
    else
        BoxCrossing(box, request);
    // The vertex pass comes after the entity pass and skips selected entities, so what was just
    // taken as a whole does not get vertex marks as well.
    if (request.pickVertices != 0 && sel_.GetVertexMode())
        BoxVertices(box, request);
}

void Picker::BoxInside(const PickBoxRect& box, PickRequest& request) {
    std::vector<EntData*> candidates;
    BoxCandidates(box, true, candidates);
    for (EntData* entity : candidates) {
        if (!Qualifies(*entity, request))
            continue;
        // With this selection value, selected entities are passed over; otherwise ApplyHit could
        // take them out of the selection.
        if (request.selectionValue == 2 && entity->Flags().selected == 1)
            continue;
        if (BoxTest(request, entity, box, sel_.HitScratch[0])) {
            // BoxTest sets the hit count to zero and ApplyHit does nothing at zero, so it has to
            // be set between the two calls.
            sel_.hitCount = 1;
            ApplyHit(request, entity, sel_.HitScratch[0], true);
        }
    }
}

void Picker::BoxCrossing(const PickBoxRect& box, PickRequest& request) {
    std::vector<EntData*> candidates;
    BoxCandidates(box, true, candidates);
    double rect[4] = {box.left, box.bottom, box.right, box.top};
    for (EntData* entity : candidates) {
        if (!Qualifies(*entity, request))
            continue;
        PickResult& record = sel_.HitScratch[0];
        record.Clear();
        bool caught = BoxTest(request, entity, box, record);
        if (!caught) {
            // An entity that fails the box test can still be caught by its own pick, for example
            // when part of it runs through the box. A vertex hit does not count here, as
            // BoxVertices handles those.
            caught = entity->Pick(&request, &record, rect) != 0 && record.kind != PICK_KIND_VERTEX;
        }
        if (caught) {
            if (record.entity == nullptr)
                record.entity = entity;
            sel_.hitCount = 1;
            ApplyHit(request, entity, record, false);
        }
    }
}

void Picker::BoxVertices(const PickBoxRect& box, const PickRequest& request) {
    // The outline is switched off in a copy, so the caller's request stays as it was.
    PickRequest copy = request;
    copy.pickOutline = 0;
    double rect[4] = {box.left, box.bottom, box.right, box.top};
    // Definition points can lie outside an entity's cached box (the control
    // points of a spline), so every entity is looked at.
    std::vector<EntData*> candidates;
    BoxCandidates(box, false, candidates);
    for (EntData* entity : candidates) {
        if (entity->Type() == ENT_POINT || entity->Flags().selected != 0 || !Qualifies(*entity, copy))
            continue;
        PickResult& record = sel_.HitScratch[0];
        record.Clear();
        if (entity->Pick(&copy, &record, rect) == 0 || record.kind != PICK_KIND_VERTEX)
            continue;
        if (record.entity == nullptr)
            record.entity = entity;
        const int32_t defPoints = entity->NumDefPts();
        // An entity with all its def points in the box is skipped, unless it has just one. With
        // four def points, three caught ids are toggled but four are not.
        if (record.Count() == defPoints && defPoints != 1)
            continue;
        // If the box only removed marks, the toggle returns false and no record is added.
        if (TogglePointMarks(entity, record.Count(), record.ids.data(), record.redraw != 0)) {
            sel_.hitCount = 1;
            sel_.AddRecord(record, 0, false);
        }
    }
}

// Tests run from cheap to costly: the entity's own pick for certain types, then the cached view
// box, then a recomputed one. The record is filled in first, so an entity found inside by its box
// needs nothing more, and a false return still leaves the record filled.
bool Picker::BoxTest(PickRequest& request, EntData* entity, const PickBoxRect& box, PickResult& record) {
    record.Clear();
    record.kind = PICK_KIND_IN_BOX;
    record.entity = entity;
    sel_.hitCount = 0;
    if (entity == nullptr)
        return false;
    double rect[4] = {box.left, box.bottom, box.right, box.top};
    const int32_t type = entity->Type();
    const bool pointDisplay = (entity->Flags().displayOptions & 1u) != 0;
    const bool faces = (request.subElements & PICK_SUB_FACES) != 0;
    const bool edges = (request.subElements & PICK_SUB_EDGES) != 0;
    if (type == ENT_POINT || type == kConstraintType ||
        (type == ENT_SURF && !(entity->NumDefPts() == 3 && pointDisplay))) {
        return entity->Pick(&request, &record, rect) != 0;
    }
    if (type == ENT_SOLID && (faces || edges)) {
        if (faces)
            record.pointPick = 0;
        return entity->Pick(&request, &record, rect) != 0;
    }
    // This must succeed before the cache is dereferenced below.
    if (!EntData::EnsureExtents(entity))
        return false;
    ExtentsCache& cache = *entity->Extents();
    if (Inside(cache.viewMin, cache.viewMax, box))
        return true;
    // In a view along an axis the cached box is final, so failing the inside test ends it here. A
    // boxTolerance of 1 goes on, because it has one more test at the end.
    if (request.boxTolerance != 1) {
        const Pt3D normal = pick_Host().ViewNormal();
        if (std::fabs(normal.x) > kAxisAligned || std::fabs(normal.y) > kAxisAligned ||
            std::fabs(normal.z) > kAxisAligned)
            return false;
    }
    // Boxes that do not overlap are rejected before the costly recomputation; boxes that merely
    // touch go on.
    if (box.right < cache.viewMin.x || box.left > cache.viewMax.x || box.top < cache.viewMin.y ||
        box.bottom > cache.viewMax.y)
        return false;
    // The cached box of a curved entity in a view not along an axis is loose:
    // the tight one is computed into the cache and tested again.
    cache.viewMin = Pt3D{ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT};
    cache.viewMax = Pt3D{-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT};
    // The result is written straight into the entity's cache, so later picks see the tight box
    // too, and the host is told of the change.
    entity->GetExtents(EXT_VIEW, &cache.viewMin, &cache.viewMax);
    pick_Host().ExtentsChanged(*entity);
    if (Inside(cache.viewMin, cache.viewMax, box))
        return true;
    // Here the box, shrunk by the aperture on each side, must lie within the entity's box. With a
    // box from 10 to 20 in x and an aperture of 2, the entity must reach from 12 or less to 18 or
    // more.
    if (request.boxTolerance == 1) {
        const double aperture = pick_Host().SnapAperture();
        return box.left + aperture >= cache.viewMin.x && box.right - aperture <= cache.viewMax.x &&
               box.bottom + aperture >= cache.viewMin.y && box.top - aperture <= cache.viewMax.y;
    }
    return false;
}
