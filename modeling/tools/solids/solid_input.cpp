// The shared solid input steps (see solid_input.h).
#include "modeling/tools/solids/solid_input.h"

#include <cmath>
#include <vector>

#include "modeling/acis/acisgei_query.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/solids/solid_services.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_track.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/undo/hook/undo.h"

namespace {

constexpr double kRayTolerance = 0.001;

// One clicked point; false when the user gave none or left the tool.
bool ReadPoint(Pt3D* point) {
    std::vector<Pt3D> points(1);
    int32_t count = 1;
    int16_t button = 0;
    input_PickPoints(&count, points, 1, &button, 0, nullptr);
    if (gLeaveTool != 0 || count < 1)
        return false;
    *point = points[0];
    return true;
}

bool Snapped() {
    return input_Services().SnapKind() != 0;
}

// A ray from start along direction onto the solid's faces (any face, or the
// hit's face when one is given); fills the hit.
bool CastRay(const EntData* solid, const Pt3D& start, const Pt3D& direction, SolSurfaceHit* hit) {
    Pt3D points[2];
    Pt3D normal;
    double u = 0.0, v = 0.0;
    int32_t id = hit->faceId;
    const int mode = hit->faceId == SOLTOOL_ANY_FACE ? GEI_RAY_FIRST_FACE : 3;
    if (GEI_RayPick(solid, mode, direction, start, kRayTolerance, points, &normal, &u, &v, &id) == 0)
        return false;
    hit->point = points[0];
    hit->u = u;
    hit->v = v;
    hit->faceId = id;
    return true;
}

bool Closest(const EntData* solid, const Pt3D& from, SolSurfaceHit* hit) {
    Pt3D closest;
    double u = 0.0, v = 0.0;
    int32_t id = hit->faceId;
    if (GEI_ClosestPoint(solid, from, &closest, &u, &v, &id) == 0)
        return false;
    hit->point = closest;
    hit->u = u;
    hit->v = v;
    hit->faceId = id;
    return true;
}

Pt3D Axis(int16_t kind) {
    switch (kind) {
        case SOLDIR_X:
            return {1, 0, 0};
        case SOLDIR_Y:
            return {0, 1, 0};
        case SOLDIR_Z:
            return {0, 0, 1};
        default:
            return {0, 0, 0};
    }
}

bool IsZero(const Pt3D& v) {
    return v.Length() < DRAWTOOL_ZERO_VECTOR;
}

}  // namespace

Pt3D soltool_GetDirection(int16_t kind, int16_t promptChoice) {
    if (kind != SOLDIR_TWO_POINTS)
        return Axis(kind);
    drawtool_Status(1, promptChoice != 0 ? SOLTOOL_TEXT_DIRECTION_FROM : SOLTOOL_TEXT_DIRECTION);
    std::vector<Pt3D> points(2);
    int32_t count = 2;
    int16_t button = 0;
    input_PickPoints(&count, points, 1, &button, 0, nullptr);
    if (gLeaveTool != 0 || count < 2)
        return {0, 0, 0};
    Pt3D d = points[1] - points[0];
    if (IsZero(d))
        return {0, 0, 0};
    d.Normalize();
    return d;
}

int32_t soltool_PickFaceOfSolid(EntData* solid, int16_t promptKind) {
    if (gSelect == nullptr || solid == nullptr)
        return 0;
    PickRequest request = gSelect->SelectionMask;
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_ONLY);
    request.subElements = PICK_SUB_FACES;
    request.minimumCount = 1;
    request.maximumCount = 1;
    constexpr uint32_t kPrompts[] = {SOLTOOL_TEXT_PICK_FACE, SOLTOOL_TEXT_PICK_FACE_1,
                                     SOLTOOL_TEXT_PICK_FACE_2};
    if (promptKind >= 0 && promptKind < 3)
        drawtool_Status(1, kPrompts[promptKind]);
    int32_t face = 0;
    while (pick_PickEntities(*gSelect, request, false) && gLeaveTool == 0) {
        const PickResult& first = gSelect->Record(0);
        if (first.entity == solid && first.FirstId() > 0) {
            face = first.FirstId();
            break;
        }
        app_MessageBox(1, drawtool_Text(SOLTOOL_TEXT_OTHER_SOLID),
                       drawtool_Text(SOLTOOL_TEXT_OTHER_SOLID_TITLE));
        gSelect->DeselectAll(true);
    }
    if (face == 0 && gLeaveTool == 0)
        gLeaveTool = 1;
    return face;
}

bool soltool_PickPointOnSolid(EntData* solid, int32_t faceId, int16_t kind, SolSurfaceHit* hit,
                              int16_t promptChoice, Pt3D* direction) {
    if (solid == nullptr || hit == nullptr)
        return false;
    hit->faceId = faceId;
    if (!ReadPoint(&hit->point))
        return false;
    if (kind < SOLDIR_CLOSEST || kind > SOLDIR_TWO_POINTS || !Snapped())
        return false;
    const Pt3D clicked = hit->point;
    if (kind == SOLDIR_CLOSEST)
        return Closest(solid, clicked, hit);
    const Pt3D d = soltool_GetDirection(kind, promptChoice);
    if (direction != nullptr)
        *direction = d;
    if (gLeaveTool != 0 || IsZero(d))
        return false;
    return CastRay(solid, clicked, d, hit) || CastRay(solid, clicked, d * -1.0, hit);
}

bool soltool_PickPointOnSolidAsk(EntData* solid, int16_t kind, SolSurfaceHit* hit) {
    if (solid == nullptr || hit == nullptr)
        return false;
    if (!ReadPoint(&hit->point))
        return false;
    const Pt3D clicked = hit->point;
    const int32_t wanted = hit->faceId;
    if (kind >= SOLDIR_CLOSEST && kind <= SOLDIR_TWO_POINTS && Snapped()) {
        SolSurfaceHit closest = *hit;
        if (Closest(solid, clicked, &closest) && Pt3D_Distance(closest.point, clicked) > SOLTOOL_ON_SURFACE &&
            app_MessageBox(2, drawtool_Text(SOLTOOL_TEXT_USE_CLOSEST),
                           drawtool_Text(SOLTOOL_TEXT_USE_CLOSEST_TITLE))) {
            if (kind == SOLDIR_CLOSEST) {
                *hit = closest;
                return true;
            }
            // Kind 4 has no axis: a ray along a zero vector finds nothing
            // meaningful, so it goes straight to the view ray.
            const Pt3D a = Axis(kind);
            if (!IsZero(a)) {
                SolSurfaceHit along = *hit;
                along.faceId = wanted;
                if (CastRay(solid, clicked - a, a, &along) || CastRay(solid, clicked + a, a * -1.0, &along)) {
                    *hit = along;
                    return true;
                }
            }
        }
    }
    // The view ray through the clicked point, from one eye distance before it.
    if (gCurView == nullptr)
        return false;
    Pt3D eye, target;
    double nearDistance = 0.0, farDistance = 0.0;
    gCurView->GetEyeAndTarget(&eye, &target, &nearDistance, &farDistance, 0);
    const Pt3D view = target - eye;
    if (IsZero(view))
        return false;
    SolSurfaceHit viewHit = *hit;
    viewHit.faceId = wanted;
    if (!CastRay(solid, clicked - view, view, &viewHit))
        return false;
    *hit = viewHit;
    return true;
}

bool soltool_FindOrMakeAnchorPoint(EntData* solid, EntData** anchor, int32_t pointIndex) {
    if (anchor != nullptr)
        *anchor = nullptr;
    if (solid == nullptr || anchor == nullptr || pointIndex < 0 || pointIndex >= solid->AllocatedPts())
        return false;
    const Pt3D position = solid->RefPts(pointIndex);
    EntData* found = nullptr;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity == solid || !entity->IsVisible())
            continue;
        Pt3D at;
        if (entity->Type() == ENT_POINT && entity->AllocatedPts() > 0)
            at = entity->RefPts(0);
        else if (entity->Type() == ENT_CIRCLE)
            at = static_cast<CircleClass*>(entity)->GetCenter();
        else
            continue;
        // The last match in list order wins.
        if (Pt3D_Distance(at, position) < SOLTOOL_SAME_ANCHOR)
            found = entity;
    }
    bool made = false;
    if (found == nullptr) {
        auto* point = new PointClass(position);
        if (ModelList == nullptr || !ModelList->Append(point)) {
            delete point;
            return false;
        }
        // Recorded in the calling tool's command, so that undoing it takes the point too.
        if (undo_IsOpen())
            point->Undo(UNDO_REMOVE, 0);
        point->DrawAs(1);
        found = point;
        made = true;
    }
    *anchor = found;
    link_Add(found, solid, SOLTOOL_LINK_ANCHOR, 0, 2);
    return made;
}

int16_t soltool_TrimSide() {
    return solid_TrimSide();
}

void soltool_SetTrimSide(int16_t side) {
    solid_SetTrimSide(side);
}

void soltool_DrawSideArrows(CurveClass& curve, const Pt3D& normal) {
    solid_DrawTrimArrows(curve, normal);
}
