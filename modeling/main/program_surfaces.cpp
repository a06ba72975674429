// Wires the kernel surface entities (see program_surfaces.h).
#include "modeling/main/program_surfaces.h"

#include <cmath>
#include <memory>

#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/services.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_ops.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/cad_entities/surfaces/geometry/two_rail_sweep.h"
#include "modeling/display/redraw/shaded.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "modeling/tools/curves/curvetool_state.h"
#include "modeling/tools/info/solinfo_services.h"

namespace {

// The curve utilities' services as installed before, with the surfaces' answers.
class SurfaceCurveUtilServices : public CurveUtilServices {
  public:
    CurveUtilServices* base = nullptr;

    bool group_CollectSortedMembers(EntData* group, kelList* out) override {
        return base->group_CollectSortedMembers(group, out);
    }
    bool poly_GetPoints(const EntData* polygon, std::vector<Pt3D>* out) override {
        return base->poly_GetPoints(polygon, out);
    }
    ProfileSurface* NewSurface() override { return asurf_NewProfileSurface(); }
    ProfileSurface* AsProfileSurface(EntData* entity) override { return asurf_AsProfileSurface(entity); }
    void SpinBusy() override { base->SpinBusy(); }
};

SurfaceCurveUtilServices g_services;
AcisEntityMaker g_makerBefore = nullptr;
// The solid builders' two-rail slot before the sweep of several profiles filled it.
SolidOpTwoRail g_twoRailBefore = nullptr;

// The wire of a surface, made when missing; empty lists for a surface whose
// rebuild failed, so that nothing of the body it lost is handed out.
ASurfClass* WiredSurface(EntData* entity) {
    ASurfClass* surface = asurf_Of(entity);
    if (surface == nullptr || surface->fields.FailureState == ASURF_FAILED || surface->EnsureWireframe() == 0)
        return nullptr;
    return surface;
}

// The silhouette and isoline lists of a solid or surface.
const WireCurves* Silhouettes(EntData* body) {
    if (ASurfClass* surface = WiredSurface(body))
        return &surface->SilhouetteCurves();
    if (SolidClass* solid = solid_Of(body))
        return &solid->SilhouetteCurves();
    return nullptr;
}

const WireCurves* Isolines(EntData* body) {
    if (ASurfClass* surface = WiredSurface(body))
        return &surface->IsoCurves();
    if (SolidClass* solid = solid_Of(body))
        return &solid->IsoCurves();
    return nullptr;
}

EntData* CopyOf(const CurveClass& curve) {
    return curve.Clone(Matrix3D());
}

// The curve tools' questions about the display curves of surfaces and solids.
class SurfaceCurveToolBodies : public CurveToolBodies {
  public:
    CurveClass* SurfaceEdgeCurve(EntData* surface, int32_t edgeId) override {
        if (ASurfClass* s = WiredSurface(surface))
            for (const auto& c : s->EdgeCurves())
                if (c->EdgeId() == edgeId)
                    return c.get();
        return nullptr;
    }
    EntData* DisplayCurveCopy(EntData* body, int32_t index) override {
        const WireCurves* list = Silhouettes(body);
        if (list == nullptr || index < 0 || index >= static_cast<int32_t>(list->size()))
            return nullptr;
        return CopyOf(*(*list)[static_cast<size_t>(index)]);
    }
    // Projection choice 5: the plane of a plane surface.
    bool SurfacePlane(EntData* surface, Pt3D* point, Pt3D* normal) override {
        return surface != nullptr && plane_PointAndNormal(*surface, point, normal);
    }
    EntData* EdgeCurveClone(EntData* body, int32_t entityId) override {
        if (const WireCurves* list = Isolines(body))
            for (const auto& c : *list)
                if (c->GetId() == entityId)
                    return CopyOf(*c);
        return nullptr;
    }
};

SurfaceCurveToolBodies g_curveBodies;

// The Information menu's facet triangles of a kernel surface, when its area
// does not come from the kernel.
class SurfaceInfo : public SolInfoSurfaces {
  public:
    // A plane surface is a plane in its own kind; its point and normal are its centre and normal.
    bool IsPlane(const EntData& surface) override { return surface.IsSubType() == PLANE_SUBTYPE; }
    bool Plane(const EntData& surface, Pt3D* point, Pt3D* normal) override {
        if (plane_Of(&surface) == nullptr)
            return SolInfoSurfaces::Plane(surface, point, normal);
        return plane_PointAndNormal(surface, point, normal);
    }
    bool FacetTriangles(EntData& entity, std::vector<Pt3D>* triangles) override {
        ASurfClass* surface = asurf_Of(&entity);
        if (surface == nullptr || triangles == nullptr)
            return SolInfoSurfaces::FacetTriangles(entity, triangles);
        if (surface->FacetsStale())
            surface->UpdateFacets();
        const FaceListClass* faces = surface->FacetList(false);
        if (faces == nullptr || faces->GetCount() == 0)
            return false;
        triangles->clear();
        std::vector<float> vertices, normals;
        for (int32_t f = 0; f < faces->GetCount(); ++f) {
            const FacetRec* facets = faces->GetFacetsAt(f);
            for (int32_t k = 0; facets != nullptr && k < faces->GetFacetCountAt(f); ++k)
                render_AppendFacetTriangles(facets[k], faces->GetVerticesAt(f), faces->GetVertexCountAt(f),
                                            faces->GetNormalsAt(f), faces->GetNormalCountAt(f), &vertices,
                                            &normals);
        }
        for (size_t i = 0; i + 2 < vertices.size(); i += 3)
            triangles->emplace_back(vertices[i], vertices[i + 1], vertices[i + 2]);
        return !triangles->empty();
    }
};

SurfaceInfo g_info;

// The pick aperture round a world point, as a share of the view's width.
constexpr double kPieceAperture = 0.01;

}  // namespace

void program_InstallSurfaces() {
    asurf_RegisterDocumentKind();
    surfgeom_InstallBuilders();
    // The solid two-rail sweep is the surfaces' sweep of several profiles made a
    // closed solid: the solids lie below the surface geometry and cannot name it.
    g_twoRailBefore = solid_Ops().SURF_TwoRailSweepSolid;
    solid_Ops().SURF_TwoRailSweepSolid = SURF_TwoRailSweepSolid;
    g_makerBefore = acis_SetEntityMaker(AcisEntityKind::surface, &asurf_NewEntity);
    g_services.base = &curveutil_Services();
    curveutil_SetServices(&g_services);
    crvutil_SetBodies(&g_curveBodies);
    solinfo_SetSurfaces(&g_info);
}

// The trim tool's test of a surface piece under the pick: the piece's own pick
// (faces, then wire and facets) in a small box round the point's image, else the
// nearest point of its body in that box.
bool program_SurfacePieceAtPick(EntData* piece, const Pt3D& pick, bool* found) {
    if (asurf_Of(piece) == nullptr)
        return false;
    EntServices& s = ent_Services();
    const Pt3D at = s.WorldToView(pick);
    double half = kPieceAperture * s.ViewWidth();
    if (!(half > 0.0) || !std::isfinite(half))
        half = 0.05;
    double box[4] = {at.x - half, at.y - half, at.x + half, at.y + half};
    PickRequest request;
    request.subElements = PICK_SUB_FACES;
    PickResult hit;
    hit.pointPick = 1;
    // The test leaves the piece's marks as they were.
    const std::vector<PointMark> marks = piece->PointMarks();
    *found = piece->Pick(&request, &hit, box) != 0;
    piece->SetPointMarks(0, nullptr, 0);
    for (const PointMark& mark : marks)
        piece->AddPointMark(mark.index, mark.kind);
    // A piece that was never drawn may have nothing to pick by yet: the point of its body
    // nearest the pick, seen in the same box, answers instead.
    if (!*found) {
        const KernelObject body = GEI_GetBody(piece);
        Pt3D foot;
        if (body.IsBody() && GEI_ClosestPointOnBody(body.body, pick, &foot, nullptr, nullptr, nullptr) == 1) {
            const Pt3D seen = s.WorldToView(foot);
            *found = std::fabs(seen.x - at.x) <= half && std::fabs(seen.y - at.y) <= half;
        }
    }
    return true;
}

void program_SurfaceSetState(EntData* surface, int16_t state) {
    if (ASurfClass* s = asurf_Of(surface))
        s->SetState(state);
}

void program_RemoveSurfaces() {
    solinfo_SetSurfaces(nullptr);
    crvutil_SetBodies(nullptr);
    curveutil_SetServices(g_services.base);
    acis_SetEntityMaker(AcisEntityKind::surface, g_makerBefore);
    surfgeom_RemoveBuilders();
    solid_Ops().SURF_TwoRailSweepSolid = g_twoRailBefore;
    asurf_UnregisterDocumentKind();
}
