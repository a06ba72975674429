// How a kernel surface answers a pick (see asurf.h): its control points, then
// its faces by a window over its edge curves (a box pick), or its wire curves,
// its facets under the pick point and the kernel's ray (a point pick).
//
// A window takes a face when every edge curve bounding it lies in the window;
// faces and edges picked so become point marks of the surface, so that its
// drawing shows them. A surface whose rebuild failed answers picks from the
// wire it kept; one without a body answers nothing.
#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/cad_entities/entity/facelist_display.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/selection/hittest/hittest.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"

namespace {

// Request kind bits a surface reads.
constexpr uint32_t kEdges = 2;
constexpr uint32_t kFaces = 4;
constexpr uint32_t kFacesNoMarks = 8;
constexpr uint32_t kBodyParts = 16;
constexpr uint32_t kAny = 32;
// Hit kinds a surface answers besides edges and faces.
constexpr uint8_t kHitIsoline = 2;
constexpr uint8_t kHitSilhouette = 7;
// A window takes at most this many faces.
constexpr size_t kWindowFaces = 100;

std::vector<int32_t> BodyFaceIds(const ASurfClass& surface) {
    if (!surface.body.IsBody())
        return {};
    const auto& ids = surface.body.body->faceIds();
    return std::vector<int32_t>(ids.begin(), ids.end());
}

// A line is tested with the caller's request, any other curve with the copy
// that stops at the first hit.
// The point where the box met the curve goes to *at: the place on the surface
// the user clicked (the trim keeps the piece there).
bool WireHit(CurveClass& curve, PickRequest* request, PickRequest* single, void* box, Pt3D* at) {
    return wire_CurveHit(curve, curve.Type() == ENT_LINE ? request : single, box, at);
}

}  // namespace

int ASurfClass::PickWire(PickRequest* request, PickResult* hit, void* box) {
    const uint32_t kinds = hittest_Port().PickRequestKinds(request);
    if ((kinds & (kEdges | kAny)) == 0)
        return 0;
    PickRequest single;
    if (request != nullptr)
        single = *request;
    single.keepAndCollect = 0;
    PickRequest* copy = request != nullptr ? &single : nullptr;
    Pt3D at;
    for (const auto& c : edgeCurves_) {
        if (WireHit(*c, request, copy, box, &at)) {
            pickresult_AddHit(*hit, this, c->EdgeId(), at, nullptr, PICK_KIND_EDGE);
            return 1;
        }
    }
    if ((kinds & (kBodyParts | kAny)) != 0) {
        for (const auto& c : isoCurves_) {
            if (WireHit(*c, request, copy, box, &at)) {
                c->SetEdgeId(c->GetId());
                pickresult_AddHit(*hit, this, c->GetId(), at, nullptr, kHitIsoline);
                return 1;
            }
        }
    }
    if ((kinds & kAny) != 0) {
        for (size_t i = 0; i < silhouetteCurves_.size(); ++i) {
            if (WireHit(*silhouetteCurves_[i], request, copy, box, &at)) {
                pickresult_AddHit(*hit, this, static_cast<int32_t>(i), at, nullptr, kHitSilhouette);
                return 1;
            }
        }
    }
    return 0;
}

int ASurfClass::PickFacesInWindow(PickRequest* request, PickResult* hit, void* box) {
    const std::vector<int32_t> taken =
        wire_FacesInWindow(edgeCurves_, request, box, BodyFaceIds(*this), kWindowFaces, &edgeHits_);
    if (taken.empty())
        return 0;
    hit->ids.clear();
    for (int32_t face : taken) {
        pickresult_AddHit(*hit, this, face, Pt3D(), nullptr, PICK_KIND_FACE);
        AddPointMark(face, PICK_KIND_FACE);
    }
    return 1;
}

int ASurfClass::Pick(PickRequest* request, PickResult* hit, void* hitData) {
    if (hit == nullptr)
        return 0;
    HitTestPort& s = hittest_Port();
    if (fields.FailureState != ASURF_FAILED && EnsureWireframe() == 0)
        return 0;
    const uint32_t kinds = s.PickRequestKinds(request);
    bool found = false;
    if (s.PickWantsDefPoints(request) && IsSubType() == ASURF_FREE &&
        (Flags().displayOptions & ASURF_SHOW_CONTROL) != 0) {
        // The control points are the def points once the net is read.
        UpdateControlNet();
        found = s.Selection_HitTestEntity(*this, request, hit, hitData) != 0;
    }
    if (!found && hit->pointPick == 0) {
        if ((kinds & kFaces) != 0)
            found = PickFacesInWindow(request, hit, hitData) != 0;
    } else if (!found && body) {
        found = PickWire(request, hit, hitData) != 0;
        if (!found && (kinds & (kFaces | kFacesNoMarks | kAny)) != 0)
            found = facelist_PickByRay(*this, faces.get(), hit, hitData);
        const bool noFacets = !faces || faces->GetCount() == 0;
        if (!found && noFacets && (kinds & (kFaces | kFacesNoMarks | kAny)) != 0) {
            double rect[4] = {0, 0, 0, 0};
            if (hitData != nullptr) {
                const auto* b = static_cast<const double*>(hitData);
                rect[0] = b[0];  // left
                rect[1] = b[3];  // top
                rect[2] = b[2];  // right
                rect[3] = b[1];  // bottom
            }
            found = GEI_PickBody(this, request, rect, hit, 0.0) != 0;
        }
        if (found && hit->kind == PICK_KIND_EDGE)
            for (int32_t id : hit->ids)
                AddPointMark(id, PICK_KIND_EDGE);
        // A face pick that hit the wire answers the surface's first face.
        if (found && (kinds & kFaces) != 0 && hit->kind != PICK_KIND_FACE) {
            const std::vector<int32_t> ids = BodyFaceIds(*this);
            if (!ids.empty()) {
                if (hit->ids.empty())
                    hit->ids.push_back(ids.front());
                else
                    hit->ids.front() = ids.front();
            }
        }
    }
    return found ? 1 : 0;
}
