// The hit-test port answered by the hit tests (see hittest_provider.h).
#include "modeling/selection/hittest/hittest_provider.h"

#include <algorithm>

#include "modeling/display/view/view.h"
#include "modeling/selection/hittest/hittest.h"
#include "modeling/selection/pick_result.h"

namespace {

// Answers pick requests by passing them to a PickRequestReader and running the geometric tests of
// HitTests on the caller's opaque box. The six entity tests share one path: Prepare settles the
// view and decodes the box, a HitTests is built on that view for the one call, and its bool goes
// back as 1 or 0. Hits gather in the caller's PickResult, which the accessors at the end read,
// alter or clear. The default reader below serves while no other is installed.
const PickRequestReader g_maskAtStartUp;

// The box a pick operation hands over: four doubles (left, bottom, right, top).
bool BoxOf(const void* box, PickBox* out) {
    if (box == nullptr)
        return false;
    // The pointer carries no type or length, so the caller must supply four doubles in PickBox's
    // member order.
    const auto* v = static_cast<const double*>(box);
    *out = PickBox{v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace

const PickRequestReader& HitTestProvider::Reader() const {
    return reader_ != nullptr ? *reader_ : g_maskAtStartUp;
}

// Looked up afresh on each call, so without a view of its own the provider follows gCurView, and
// the result may be null.
const ViewClass* HitTestProvider::View() const {
    return view_ != nullptr ? view_ : gCurView;
}

bool HitTestProvider::PickWantsDefPoints(const PickRequest* request) const {
    return Reader().PickVertices(request);
}

bool HitTestProvider::PickWantsDisplayPoints(const PickRequest* request) const {
    return Reader().PickOutline(request);
}

// Reads the same outline setting as PickWantsDisplayPoints, so the two agree for a given request.
bool HitTestProvider::PickWantsCurveHits(const PickRequest* request) const {
    return Reader().PickOutline(request);
}

uint32_t HitTestProvider::PickRequestKinds(const PickRequest* request) const {
    return Reader().SubElementFlags(request);
}

bool HitTestProvider::PickRectangle(const PickRequest* request, double rect[4]) const {
    return Reader().Rectangle(request, rect);
}

bool HitTestProvider::PickRay(const void* box, Pt3D* origin, Pt3D* direction, bool* fromEye) const {
    PickBox pickBox;
    const ViewClass* view = View();
    if (view == nullptr || !BoxOf(box, &pickBox) || origin == nullptr || direction == nullptr)
        return false;
    // Only the centre of the box steers the ray: left 2 and right 6 give x = 4. The direction is
    // not normalised; in perspective, origin plus direction is the pick point itself.
    const Pt3D pick(0.5 * (pickBox.left + pickBox.right), 0.5 * (pickBox.bottom + pickBox.top), 0.0);
    const ViewData& vd = view->Data();
    const bool perspective = view->IsPerspective();
    if (perspective) {
        *origin = vd.eye;
        *direction = view->PerspectiveToWorld(pick) - vd.eye;
    } else {
        *origin = view->ViewToWorld(pick);
        *direction = vd.normal;
    }
    if (fromEye != nullptr)
        *fromEye = perspective;
    return true;
}

bool HitTestProvider::PointsInBox(const Pt3D* points, int count, const void* box) const {
    PickBox pickBox;
    const ViewClass* view = View();
    // An empty point set answers false, not true.
    if (view == nullptr || points == nullptr || count <= 0 || !BoxOf(box, &pickBox))
        return false;
    const HitTests tests(*view);
    for (int i = 0; i < count; ++i) {
        const Pt3D p = tests.ToViewPlane(points[i]);
        // The edges count as inside here, unlike in HitTestPoints: with right = 10, a point at x =
        // 10 passes this test but is no hit there.
        if (p.x < pickBox.left || p.x > pickBox.right || p.y < pickBox.bottom || p.y > pickBox.top)
            return false;
    }
    return true;
}

bool HitTestProvider::Prepare(const PickResult* hit, const void* box, PickBox* pickBox,
                              const ViewClass** view) const {
    *view = View();
    // Callers dereference both hit and view after a true answer, so both are checked here. The box
    // is decoded last and stays at its defaults on failure.
    return hit != nullptr && *view != nullptr && BoxOf(box, pickBox);
}

int HitTestProvider::Selection_HitTestEntity(EntData& e, PickRequest* req, PickResult* hit, void* box) {
    PickBox pickBox;
    const ViewClass* view = nullptr;
    if (!Prepare(hit, box, &pickBox, &view))
        return 0;
    const HitTests tests(*view);
    return tests.HitTestEntity(e, Reader().KeepAndCollect(req), pickBox, *hit) ? 1 : 0;
}

int HitTestProvider::Selection_HitTestPoints(EntData& e, const Pt3D* points, int count, PickRequest* req,
                                             PickResult* hit, void* box) {
    PickBox pickBox;
    const ViewClass* view = nullptr;
    if (!Prepare(hit, box, &pickBox, &view))
        return 0;
    const HitTests tests(*view);
    return tests.HitTestPoints(e, points, count, PICK_KIND_VERTEX, Reader().KeepAndCollect(req), pickBox,
                               *hit)
               ? 1
               : 0;
}

// The ids recorded are indexes into the caller's points, not into the entity's own display points.
int HitTestProvider::Selection_HitTestDisplayPoints(EntData& e, const Pt3D* points, int count,
                                                    PickRequest* req, PickResult* hit, void* box) {
    PickBox pickBox;
    const ViewClass* view = nullptr;
    if (!Prepare(hit, box, &pickBox, &view))
        return 0;
    const HitTests tests(*view);
    const uint8_t kind = e.Flags().typeCode == ENT_MESH ? PICK_KIND_VERTEX : PICK_KIND_SEGMENT;
    return tests.HitTestPoints(e, points, count, kind, Reader().KeepAndCollect(req), pickBox, *hit) ? 1 : 0;
}

int HitTestProvider::Selection_HitTestPolyline(EntData& e, PickRequest* req, PickResult* hit, void* box) {
    PickBox pickBox;
    const ViewClass* view = nullptr;
    if (!Prepare(hit, box, &pickBox, &view))
        return 0;
    const HitTests tests(*view);
    return tests.HitTestPolyline(e, Reader().KeepAndCollect(req), pickBox, *hit) ? 1 : 0;
}

// A step below 1 is raised to 1. With count 5 and step 2 the segments 0-1 and 2-3 are tested and
// the fifth point is left out.
int HitTestProvider::Selection_HitTestCurve(EntData& e, const Pt3D* points, int count, int step,
                                            PickRequest* req, PickResult* hit, void* box) {
    PickBox pickBox;
    const ViewClass* view = nullptr;
    if (!Prepare(hit, box, &pickBox, &view))
        return 0;
    const HitTests tests(*view);
    return tests.HitTestSegments(e, points, count, step, Reader().KeepAndCollect(req), pickBox, *hit) ? 1 : 0;
}

// The request goes unused: the facet test does not stop at its first hit, since it has to order
// the faces by distance from the eye.
int HitTestProvider::Selection_HitTestFacets(EntData& e, PickRequest*, PickResult* hit, void* box) {
    PickBox pickBox;
    const ViewClass* view = nullptr;
    if (!Prepare(hit, box, &pickBox, &view))
        return 0;
    const HitTests tests(*view);
    return tests.HitTestFacets(e, pickBox, *hit) ? 1 : 0;
}

int HitTestProvider::PickResultCount(const PickResult* hit) const {
    return hit != nullptr ? hit->Count() : 0;
}

int HitTestProvider::PickResultLastKind(const PickResult* hit) const {
    return hit != nullptr ? hit->kind : 0;
}

// An answer of -1 does not prove the result empty, because segment hits are stored with id -1 too.
// After a facet test the last id need not be the nearest face.
int HitTestProvider::PickResultLastIndex(const PickResult* hit) const {
    return hit != nullptr && !hit->ids.empty() ? hit->ids.back() : -1;
}

void HitTestProvider::PickResultSetLastIndex(PickResult* hit, int index) {
    if (hit != nullptr && !hit->ids.empty())
        hit->ids.back() = index;
}

void HitTestProvider::PickResultClear(PickResult* hit) {
    if (hit != nullptr)
        hit->Clear();
}

// The kind is one value for the whole result, so this relabels the hits already held; the ids and
// points stay.
void HitTestProvider::Selection_SetHitKind(PickResult* hit, int kind) {
    if (hit != nullptr)
        hit->kind = static_cast<uint8_t>(kind);
}

void HitTestProvider::Selection_StoreEntityHit(PickResult* hit, EntData& e, int kind, const Pt3D& point) {
    if (hit == nullptr)
        return;
    // Clearing first makes this the sole hit, with its point in slot 0.
    hit->Clear();
    pickresult_AddHit(*hit, &e, 0, point, nullptr, static_cast<uint8_t>(kind));
}

// Appends to what the result already holds, so a caller wanting only these faces must clear it
// first.
void HitTestProvider::Selection_StoreFaceHits(PickResult* hit, EntData& e, double u, double v,
                                              const Pt3D* points, int pointCount, const int32_t* ids,
                                              int idCount) {
    if (hit == nullptr || ids == nullptr)
        return;
    const double params[2] = {u, v};
    for (int i = 0; i < idCount; ++i) {
        // Ids beyond the supplied points get a default point: with 1 point and 3 ids, the second
        // and third do.
        const Pt3D at = points != nullptr && i < pointCount ? points[i] : Pt3D();
        // The first id that cannot be stored ends the loop; those added before it remain.
        if (!pickresult_AddHit(*hit, &e, ids[i], at, params, PICK_KIND_FACE))
            break;
    }
}
