// How a solid answers a pick: faces and edges by a window over its edge
// curves (the first pass of a pick), then a body vertex, a display curve, its
// facets under the pick point and the kernel's ray (the second pass), and the
// defining points of a primitive.
//
// A window picks a face when every edge curve that bounds it crosses the
// window; faces and edges picked so become point marks of the solid, so that
// the drawing highlights them. The facet test casts the pick ray against each
// triangle (modeling/math/raytri.h) and keeps the nearest hit of every face.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "modeling/acis/acisgei_query.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/math/raytri.h"
#include "modeling/selection/hittest/hittest.h"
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
// The facet test answers at most this many faces.
constexpr size_t kFacetFaces = 98;

Pt3D ToPt(const DPt3D& p) {
    return Pt3D(p.x, p.y, p.z);
}

bool CurveHit(CurveClass& curve, PickRequest* request, void* box);

// Whether a window takes a display curve: it lies wholly inside the window
// when the box selection takes only what it encloses, else it crosses it.
bool CurveInWindow(CurveClass& curve, PickRequest* request, void* box) {
    if (!prefs_Port().EntireExtents())
        return CurveHit(curve, request, box);
    if (curve.Type() == ENT_LINE)
        return hittest_Port().PointsInBox(curve.AccessPts(ENT_PTS_START), curve.NumDefPts(), box);
    std::vector<Pt3D> shown(static_cast<size_t>(curve.NumDPoints()));
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i] = ToPt(curve.DPoints()[i]);
    return hittest_Port().PointsInBox(shown.data(), static_cast<int>(shown.size()), box);
}

// Whether a display curve crosses the box (its def points for lines, its display points otherwise).
bool CurveHit(CurveClass& curve, PickRequest* request, void* box) {
    HitTestPort& s = hittest_Port();
    PickResult scratch;
    if (curve.Type() == ENT_LINE) {
        const int32_t n = curve.NumDefPts();
        if (n < 2)
            return false;
        return s.Selection_HitTestCurve(curve, curve.AccessPts(ENT_PTS_START), n, 1, request, &scratch,
                                        box) != 0;
    }
    return s.Selection_HitTestPolyline(curve, request, &scratch, box) != 0;
}

}  // namespace

// The pieces of a solid's pick; friends of the class for its display data.
struct SolidDisplayAccess {
    static bool FacesByWindow(SolidClass& solid, PickRequest* request, PickResult* hit, void* box) {
        std::vector<uint8_t>& hits = solid.edgeHits_;
        hits.assign(solid.edgeCurves_.size(), 0);
        bool any = false;
        // Per face: the edge curves bounding it and how many of them were hit.
        std::unordered_map<int32_t, std::pair<int32_t, int32_t>> bounding;
        for (size_t i = 0; i < solid.edgeCurves_.size(); ++i) {
            CurveClass& c = *solid.edgeCurves_[i];
            hits[i] = CurveInWindow(c, request, box) ? 1 : 0;
            any = any || hits[i] != 0;
            for (int32_t face : {c.FirstFaceId(), c.SecondFaceId()}) {
                if (face == 0)
                    continue;
                auto& counts = bounding[face];
                ++counts.first;
                counts.second += hits[i];
            }
        }
        if (!any)
            return false;
        size_t picked = 0;
        for (int32_t face : solid.FaceIds()) {
            if (picked >= kWindowLimit)
                break;
            const auto it = bounding.find(face);
            if (it == bounding.end() || it->second.first == 0 || it->second.first != it->second.second)
                continue;
            pickresult_AddHit(*hit, &solid, face, Pt3D(), nullptr, PICK_KIND_FACE);
            solid.AddPointMark(face, PICK_KIND_FACE);
            ++picked;
        }
        return picked > 0;
    }

    static bool EdgesByWindow(SolidClass& solid, PickRequest* request, PickResult* hit, void* box) {
        solid.edgeHits_.assign(solid.edgeCurves_.size(), 0);
        size_t picked = 0;
        for (size_t i = 0; i < solid.edgeCurves_.size() && picked < kWindowLimit; ++i) {
            CurveClass& c = *solid.edgeCurves_[i];
            if (!CurveInWindow(c, request, box))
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
            if (CurveHit(*c, request, box)) {
                pickresult_AddHit(*hit, &solid, c->EdgeId(), Pt3D(), nullptr, PICK_KIND_EDGE);
                return true;
            }
        }
        if ((kinds & (kBodyParts | kAny)) != 0) {
            for (const auto& c : solid.isoCurves_) {
                if (CurveHit(*c, request, box)) {
                    c->SetEdgeId(c->GetId());
                    pickresult_AddHit(*hit, &solid, c->GetId(), Pt3D(), nullptr, kHitIsoline);
                    return true;
                }
            }
        }
        if ((kinds & kAny) != 0) {
            for (size_t i = 0; i < solid.silhouetteCurves_.size(); ++i) {
                if (CurveHit(*solid.silhouetteCurves_[i], request, box)) {
                    pickresult_AddHit(*hit, &solid, static_cast<int32_t>(i), Pt3D(), nullptr, kHitSilhouette);
                    return true;
                }
            }
        }
        return false;
    }

    // The pick ray against every triangle of the facets; the nearest hit of each
    // face, nearest face first.
    static bool Facets(SolidClass& solid, PickResult* hit, void* box) {
        const FaceListClass* faces = solid.faces_.get();
        if (faces == nullptr || faces->GetCount() == 0)
            return false;
        Pt3D origin, direction;
        bool fromEye = false;
        if (!hittest_Port().PickRay(box, &origin, &direction, &fromEye))
            return false;
        const double length = direction.Length();
        if (length == 0.0)
            return false;
        if (!fromEye) {
            // A parallel view sees what lies in front of the view plane too: the
            // ray starts behind everything the solid holds.
            Pt3D min, max;
            bool any = false;
            for (int32_t f = 0; f < faces->GetCount(); ++f) {
                const DPt3D* v = faces->GetVerticesAt(f);
                for (int32_t k = 0; v != nullptr && k < faces->GetVertexCountAt(f); ++k) {
                    const Pt3D p = ToPt(v[k]);
                    if (!any) {
                        min = max = p;
                        any = true;
                    }
                    min.Set(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
                    max.Set(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
                }
            }
            if (!any)
                return false;
            const Pt3D centre = (min + max) * 0.5;
            const double reach = Pt3D_Distance(min, max) + 1.0;
            const double along = ((centre - origin) * direction) / (length * length);
            origin = origin + direction * (along - reach / length);
        }
        struct FaceHit {
            int32_t id;
            double t;
        };
        std::vector<FaceHit> found;
        for (int32_t f = 0; f < faces->GetCount(); ++f) {
            const DPt3D* v = faces->GetVerticesAt(f);
            const DPt3D* n = faces->GetNormalsAt(f);
            const FacetRec* facets = faces->GetFacetsAt(f);
            const int32_t nv = faces->GetVertexCountAt(f), nn = faces->GetNormalCountAt(f);
            if (v == nullptr || facets == nullptr)
                continue;
            double best = -1.0;
            auto valid = [nv](int32_t i) { return i >= 0 && i < nv; };
            auto normalAt = [&](int32_t i) {
                return n != nullptr && i >= 0 && i < nn ? ToPt(n[i]) : Pt3D(0, 0, 1);
            };
            for (int32_t k = 0; k < faces->GetFacetCountAt(f); ++k) {
                const FacetRec& r = facets[k];
                if (!valid(r.point0) || !valid(r.point1) || !valid(r.point2))
                    continue;
                const bool quad = r.point3 != -1 && valid(r.point3);
                const Pt3D tri[2][3] = {
                    {ToPt(v[r.point0]), ToPt(v[r.point1]), ToPt(v[r.point2])},
                    {ToPt(v[r.point2]), quad ? ToPt(v[r.point3]) : Pt3D(), ToPt(v[r.point0])}};
                const Pt3D nor[2][3] = {{normalAt(r.normal0), normalAt(r.normal1), normalAt(r.normal2)},
                                        {normalAt(r.normal2), normalAt(r.normal3), normalAt(r.normal0)}};
                for (int piece = 0; piece < (quad ? 2 : 1); ++piece) {
                    const double t =
                        GEOM_RayTriangleHit(origin, direction, tri[piece], nor[piece], nullptr, nullptr);
                    if (t != GEOM_NO_HIT && (best < 0.0 || t < best))
                        best = t;
                }
            }
            if (best >= 0.0)
                found.push_back({faces->GetFaceId(f), best});
        }
        if (found.empty())
            return false;
        std::sort(found.begin(), found.end(), [](const FaceHit& a, const FaceHit& b) { return a.t < b.t; });
        if (found.size() > kFacetFaces)
            found.resize(kFacetFaces);
        std::vector<Pt3D> points;
        std::vector<int32_t> ids;
        for (const FaceHit& h : found) {
            points.push_back(origin + direction * h.t);
            ids.push_back(h.id);
        }
        hittest_Port().Selection_StoreFaceHits(hit, solid, 0.5, 0.5, points.data(),
                                               static_cast<int>(points.size()), ids.data(),
                                               static_cast<int>(ids.size()));
        return true;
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
