// The shared solid input steps (see solid_input.h).
#include "modeling/tools/solids/solid_input.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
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
#include "modeling/snap/scdata.h"
#include "modeling/snap/snap_kinds.h"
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

// A snap onto something the user aimed at on purpose (a point, an end, a
// middle, a centre, a curve, an intersection, a face), unlike no snap at
// all, the grid's or an alignment line's, which only move the pointer about
// the work plane.
bool SnappedOnPurpose() {
    const int16_t kind = input_Services().SnapKind();
    return kind != SNAP_NONE && kind != SNAP_GRID && kind != SNAP_ALIGNMENT;
}

// A ray from start along direction onto the solid's faces: the first face
// hit, or, when the hit names a face, the hit on it that faceMode asks for
// (3 the last, GEI_RAY_FIRST_ON_FACE the first); fills the hit.
bool CastRay(const EntData* solid, const Pt3D& start, const Pt3D& direction, SolSurfaceHit* hit,
             int faceMode = 3) {
    Pt3D points[2];
    Pt3D normal;
    double u = 0.0, v = 0.0;
    int32_t id = hit->faceId;
    const int mode = hit->faceId == SOLTOOL_ANY_FACE ? GEI_RAY_FIRST_FACE : faceMode;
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

// The line of sight through a model point, from in front of the solid: from
// the eye in a perspective view, else along the viewing direction from
// farther back than the eye and every corner of the solid's box (a ray begun
// inside the body would miss the faces nearer to the viewer).
bool SightLine(const EntData* solid, const Pt3D& through, Pt3D* start, Pt3D* direction) {
    if (gCurView == nullptr)
        return false;
    const ViewData& view = gCurView->Data();
    if (gCurView->IsPerspective()) {
        *start = view.eye;
        *direction = through - view.eye;
        return direction->Normalize();
    }
    Pt3D look = view.reference - view.eye;
    if (!look.Normalize())
        look = gCurView->ViewDirection() * -1.0;
    double back = (view.eye - view.reference).Length() + 1.0;
    Pt3D low, high;
    if (GEI_BodyBox(solid, &low, &high) != 0) {
        for (int k = 0; k < 8; ++k) {
            const Pt3D corner((k & 1) ? high.x : low.x, (k & 2) ? high.y : low.y, (k & 4) ? high.z : low.z);
            back = std::max(back, -((corner - through) * look) + 1.0);
        }
    }
    *start = through - look * back;
    *direction = look;
    return true;
}

// The first point of the hit's face (or of any face) on the line of sight
// through a model point. For the pointer carried onto the work plane that
// line runs through the pixel under the cursor, so the point is the one the
// user sees there, whatever the view.
bool OnSightLine(const EntData* solid, const Pt3D& through, SolSurfaceHit* hit) {
    Pt3D start, direction;
    return SightLine(solid, through, &start, &direction) &&
           CastRay(solid, start, direction, hit, GEI_RAY_FIRST_ON_FACE);
}

// The point of the solid's surface the user clicked: a snapped point that
// lies on the surface (on the hit's face when it names one) as it is, else
// the point on the line of sight through the snapped point; without such a
// snap, the point on the line of sight through the pointer's own pixel.
bool UnderClick(const EntData* solid, const Pt3D& clicked, SolSurfaceHit* hit) {
    if (SnappedOnPurpose()) {
        SolSurfaceHit on = *hit;
        if (Closest(solid, clicked, &on) && Pt3D_Distance(on.point, clicked) <= SOLTOOL_ON_SURFACE) {
            on.point = clicked;
            *hit = on;
            return true;
        }
        return OnSightLine(solid, clicked, hit);
    }
    const Pt3D pointer =
        gSCData != nullptr ? input_PointerToModel(gSCData->snap.cursorX, gSCData->snap.cursorY) : clicked;
    return OnSightLine(solid, pointer, hit);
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
        app_MessageBox(1, IString_Text(SOLTOOL_TEXT_OTHER_SOLID),
                       IString_Text(SOLTOOL_TEXT_OTHER_SOLID_TITLE));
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
    hit->clicked = hit->onSurface = false;
    if (!ReadPoint(&hit->point))
        return false;
    hit->clicked = true;
    if (kind < SOLDIR_CLOSEST || kind > SOLDIR_TWO_POINTS)
        return false;
    // The location is the surface point under the click, found before the
    // direction is asked for: neither the closest point to the clicked point
    // on the work plane nor a ray along an axis from it lies under the cursor
    // unless the view looks straight down that axis.
    if (!UnderClick(solid, hit->point, hit))
        return false;
    hit->onSurface = true;
    if (kind == SOLDIR_CLOSEST)
        return true;
    const Pt3D d = soltool_GetDirection(kind, promptChoice);
    if (direction != nullptr)
        *direction = d;
    return gLeaveTool == 0 && !IsZero(d);
}

bool soltool_SurfaceUnderClick(const EntData* solid, const Pt3D& clicked, SolSurfaceHit* hit) {
    return solid != nullptr && hit != nullptr && UnderClick(solid, clicked, hit);
}

void soltool_ReportClickOffSolid(int32_t faceId, uint32_t title) {
    app_MessageBox(
        1, IString_Text(faceId == SOLTOOL_ANY_FACE ? SOLTOOL_TEXT_NOT_ON_SOLID : SOLTOOL_TEXT_NOT_ON_FACE),
        IString_Text(title));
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
            app_MessageBox(2, IString_Text(SOLTOOL_TEXT_USE_CLOSEST),
                           IString_Text(SOLTOOL_TEXT_USE_CLOSEST_TITLE))) {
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
    // The view ray: the line of sight through the clicked point.
    SolSurfaceHit viewHit = *hit;
    viewHit.faceId = wanted;
    if (!OnSightLine(solid, clicked, &viewHit))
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
