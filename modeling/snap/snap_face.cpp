// The face pass of tracking: the faces of solids and kernel surfaces under
// the cursor, found by a ray through the aperture's centre along the view
// (see scdata.h). The ray is as wide as the aperture: the exact ray first,
// then the body's point nearest to it within that width.
#include <algorithm>
#include <cmath>
#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/view/view.h"
#include "modeling/snap/scdata.h"
#include "modeling/snap/snap_candidates.h"
#include "modeling/snap/snap_scope.h"

namespace {

// Depths closer than this along the view are the same depth.
constexpr double kSameDepth = 0.001;
constexpr uint8_t kGroupMember = 2;

// The viewing direction, from the eye towards the reference point.
Pt3D LookDirection() {
    Pt3D d = gCurView->Data().reference - gCurView->Data().eye;
    if (!d.Normalize())
        d = gCurView->ViewDirection() * -1.0;
    return d;
}

double Depth(const Pt3D& p, const Pt3D& look) {
    return (p - gCurView->Data().eye) * look;
}

}  // namespace

int16_t SCData::FacePlaneSnap(int16_t x, int16_t y, EntData* entity) {
    if (entity == nullptr || gCurView == nullptr ||
        (entity->Type() != ENT_SOLID && entity->Type() != ENT_ASURF))
        return 0;
    const int r = hitRadius / 2;
    double ax = 0, ay = 0, az = 0, bx = 0, by = 0, bz = 0;
    gCurView->ScreenToView(static_cast<int16_t>(x - r), static_cast<int16_t>(y - r), &ax, &ay, &az);
    gCurView->ScreenToView(static_cast<int16_t>(x + r), static_cast<int16_t>(y + r), &bx, &by, &bz);
    const double radius = std::hypot(bx - ax, by - ay);
    Pt3D middle;
    gCurView->ViewToWorld((ax + bx) / 2, (ay + by) / 2, (az + bz) / 2, &middle.x, &middle.y, &middle.z);
    const Pt3D look = LookDirection();
    // Back along the view by the eye's distance from the reference point, and
    // farther when the body reaches behind that (a ray begun inside the body
    // would miss the faces nearer to the viewer).
    double back = (gCurView->Data().eye - gCurView->Data().reference).Length();
    if (const ExtentsCache* c = entity->Extents(); c != nullptr && !ExtentsCache::IsEmpty(c->worldMin)) {
        for (int k = 0; k < 8; ++k) {
            const Pt3D corner((k & 1) ? c->worldMax.x : c->worldMin.x,
                              (k & 2) ? c->worldMax.y : c->worldMin.y,
                              (k & 4) ? c->worldMax.z : c->worldMin.z);
            back = std::max(back, -((corner - middle) * look) + 1.0);
        }
    }
    const Pt3D start = middle - look * back;
    Pt3D points[2];
    Pt3D normal;
    double u = 0.0, v = 0.0;
    int32_t id = 0;
    if (GEI_RayPick(entity, GEI_RAY_FACE_WITHIN, look, start, radius, points, &normal, &u, &v, &id) == 0)
        return 0;
    // Of the bodies behind one another under the cursor, the face nearest to
    // the viewer is the one seen.
    if (faceFound_ && Depth(points[0], look) >= Depth(faceHit.point, look))
        return 0;
    faceFound_ = true;
    faceHit.u = u;
    faceHit.v = v;
    faceHit.point = points[0];
    faceHit.normal = normal;
    faceHit.faceId = id;
    faceHit.kind = SNAP_NONE;
    faceHit.onFace = 0;
    if (snapEntity != entity) {
        snapEntity2 = snapEntity;
        snapEntity = entity;
    }
    return SNAP_ON_FACE;
}

int16_t SCData::FaceSnapPass(int16_t x, int16_t y) {
    if (gCurView == nullptr)
        return 0;
    // The kernel's ray tests run without stopping at Escape; the byte is
    // given back on every way out.
    SavedByte interrupt(globals != nullptr ? &globals->KernelInterruptible : nullptr, 0);
    for (EntData* member : snap_Candidates().GroupMembers(ModelList))
        if (member->Flags().shown != 0 && ent_Services().LayerIsVisible(member->GetLayer()))
            member->Flags().redrawMark = 1;
    faceFound_ = false;
    std::vector<EntData*> candidates;
    snap_Candidates().Collect(ModelList, x, y, 2 * hitRadius, candidates);
    for (EntData* entity : candidates) {
        if (entity->Type() != ENT_SOLID && entity->Type() != ENT_ASURF)
            continue;
        if (!Qualifies(*entity, x, y, true))
            continue;
        FacePlaneSnap(x, y, entity);
    }
    if (!faceFound_)
        return 0;
    const Pt3D look = LookDirection();
    bool nearer = false;
    if (snap.kind != SNAP_NONE) {
        const double face = Depth(faceHit.point, look), earlier = Depth(snap.point, look);
        if (std::fabs(face - earlier) >= kSameDepth && face > earlier)
            return 0;
        nearer = earlier - face >= kSameDepth;
    }
    const int16_t cursorX = snap.cursorX, cursorY = snap.cursorY;
    snap = faceHit;
    snap.cursorX = cursorX;
    snap.cursorY = cursorY;
    if (nearer)
        lineCount = 0;
    return 1;
}
