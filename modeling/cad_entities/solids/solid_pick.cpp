// How a solid answers a pick: faces and edges by a window over its edge
// curves (the first pass of a pick), then a body vertex, a display curve, its
// facets under the pick point and the kernel's ray (the second pass), and the
// defining points of a primitive.
//
// A window picks a face when every edge curve that bounds it crosses the
// window; faces and edges picked so become point marks of the solid, so that
// the drawing highlights them. The facet test casts the pick ray against each
// triangle of the facets (facelist_display.h), the nearest hit of every face.
#include <algorithm>
#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/facelist_display.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/selection/hittest/hittest.h"
#include "modeling/selection/hittest/wire_curves.h"
#include "modeling/selection/pick_result.h"

namespace {

// Request kind bits a solid reads.
constexpr uint32_t kVertices = 1;
constexpr uint32_t kEdges = 2;
constexpr uint32_t kFaces = 4;
constexpr uint32_t kFacesNoMarks = 8;
constexpr uint32_t kBodyParts = 16;
constexpr uint32_t kAny = 32;
// Hit kinds a solid answers.
constexpr uint8_t kHitIsoline = 2;
constexpr uint8_t kHitBodyVertex = 4;
constexpr uint8_t kHitSilhouette = 7;
// A window collects at most this many faces or edges.
constexpr size_t kWindowLimit = 1000;

}  // namespace

// The pieces of a solid's pick; friends of the class for its display data.
struct SolidDisplayAccess {
    static bool FacesByWindow(SolidClass& solid, PickRequest* request, PickResult* hit, void* box) {
        const std::vector<int32_t> faces = wire_FacesInWindow(
            solid.edgeCurves_, request, box, solid.FaceIds(), kWindowLimit, &solid.edgeHits_);
        for (int32_t face : faces) {
            pickresult_AddHit(*hit, &solid, face, Pt3D(), nullptr, PICK_KIND_FACE);
            solid.AddPointMark(face, PICK_KIND_FACE);
        }
        return !faces.empty();
    }

    static bool EdgesByWindow(SolidClass& solid, PickRequest* request, PickResult* hit, void* box) {
        solid.edgeHits_.assign(solid.edgeCurves_.size(), 0);
        size_t picked = 0;
        for (size_t i = 0; i < solid.edgeCurves_.size() && picked < kWindowLimit; ++i) {
            CurveClass& c = *solid.edgeCurves_[i];
            if (!wire_CurveInWindow(c, request, box))
                continue;
            solid.edgeHits_[i] = 1;
            pickresult_AddHit(*hit, &solid, c.EdgeId(), Pt3D(), nullptr, PICK_KIND_EDGE);
            solid.AddPointMark(c.EdgeId(), PICK_KIND_EDGE);
            ++picked;
        }
        return picked > 0;
    }

    static bool DisplayCurve(SolidClass& solid, PickRequest* request, PickResult* hit, void* box,
                             uint32_t kinds) {
        for (const auto& c : solid.edgeCurves_) {
            if (wire_CurveHit(*c, request, box)) {
                pickresult_AddHit(*hit, &solid, c->EdgeId(), Pt3D(), nullptr, PICK_KIND_EDGE);
                return true;
            }
        }
        if ((kinds & (kBodyParts | kAny)) != 0) {
            for (const auto& c : solid.isoCurves_) {
                if (wire_CurveHit(*c, request, box)) {
                    c->SetEdgeId(c->GetId());
                    pickresult_AddHit(*hit, &solid, c->GetId(), Pt3D(), nullptr, kHitIsoline);
                    return true;
                }
            }
        }
        if ((kinds & kAny) != 0) {
            for (size_t i = 0; i < solid.silhouetteCurves_.size(); ++i) {
                if (wire_CurveHit(*solid.silhouetteCurves_[i], request, box)) {
                    pickresult_AddHit(*hit, &solid, static_cast<int32_t>(i), Pt3D(), nullptr, kHitSilhouette);
                    return true;
                }
            }
        }
        return false;
    }

    static bool Facets(SolidClass& solid, PickResult* hit, void* box) {
        return facelist_PickByRay(solid, solid.faces_.get(), hit, box);
    }
};

int SolidClass::Pick(PickRequest* request, PickResult* hit, void* hitData) {
    if (hit == nullptr)
        return 0;
    if (SuppressState() != SOLID_FAILED && !PrepareDisplay())
        return 0;
    HitTestPort& s = hittest_Port();
    const uint32_t kinds = s.PickRequestKinds(request);
    bool found = false;
    if (kinds != 0 && data.Body) {
        if (hit->pointPick == 0) {
            if ((kinds & kFaces) != 0)
                found = SolidDisplayAccess::FacesByWindow(*this, request, hit, hitData);
            else if ((kinds & kEdges) != 0)
                found = SolidDisplayAccess::EdgesByWindow(*this, request, hit, hitData);
        } else {
            if ((kinds & kVertices) != 0) {
                // The body's vertices stand in for the defining points of the point test.
                std::vector<Pt3D> vertices(static_cast<size_t>(std::max(0, Body()->vertexCount())));
                int count = 0;
                if (!vertices.empty() &&
                    GEI_GetVertexPositions(this, vertices.data(), static_cast<int>(vertices.size()),
                                           &count) != 0 &&
                    s.Selection_HitTestPoints(*this, vertices.data(), count, request, hit, hitData) != 0) {
                    s.Selection_SetHitKind(hit, kHitBodyVertex);
                    found = true;
                }
            }
            if (!found && (kinds & (kAny | kBodyParts | kEdges)) != 0)
                found = SolidDisplayAccess::DisplayCurve(*this, request, hit, hitData, kinds);
            if (!found && (kinds & (kFaces | kBodyParts | kFacesNoMarks | kAny)) != 0)
                found = SolidDisplayAccess::Facets(*this, hit, hitData);
            const bool noFacets = faces_ == nullptr || faces_->GetCount() == 0;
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
        }
        if (found && (kinds & (kAny | kFacesNoMarks)) == 0 &&
            (hit->kind == PICK_KIND_FACE || hit->kind == PICK_KIND_EDGE)) {
            for (int32_t id : hit->ids)
                AddPointMark(id, hit->kind);
        }
    }
    if (!found && s.PickWantsDefPoints(request) && (kinds & (kEdges | kFaces)) == 0 && IsPrimitive())
        found = s.Selection_HitTestEntity(*this, request, hit, hitData) != 0;
    return found ? 1 : 0;
}
