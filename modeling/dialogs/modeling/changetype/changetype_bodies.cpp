// Solids and surfaces turned into curves and into surfaces, and meshes into
// one planar surface per facet (see changetype_commands.h).
#include <cmath>
#include <memory>
#include <vector>

#include "modeling/acis/draw/body_curves.h"
#include "modeling/acis/draw/wireframe.h"
#include "modeling/acis/features/mesh_bodies.h"
#include "modeling/acis/surfaces/imprint.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/asurf_explode.h"
#include "modeling/dialogs/modeling/changetype/changetype_commands.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

// The surfaces of a solid of this subtype start in state 1.
constexpr uint8_t kSolidOfStateOne = 31;

// Curves the kernel handed out that the model did not take.
void DeleteCurves(kelList* curves) {
    for (int32_t i = 0; i < curves->GetCount(); ++i)
        delete static_cast<EntData*>(curves->GetAt(i));
    // Leaves no pointers to the deleted curves in the list.
    curves->RemoveAll();
}

// The subtype range, both ends included, counts only for solids; a surface whose subtype falls in
// it is not taken for a torus.
bool IsTorus(const EntData* entity) {
    return entity->Type() == ENT_SOLID && entity->IsSubType() >= GEI_TORUS_FIRST &&
           entity->IsSubType() <= GEI_TORUS_LAST;
}

// Does no range check of its own: ChangeType_MeshToSurfaces tests every corner index before it
// calls this.
Pt3D Corner(const FacetMeshView& mesh, int32_t index) {
    const DPt3D& p = mesh.points[index];
    return {p.x, p.y, p.z};
}

// Each coordinate passes through float, so the facet bodies are built from corners of single
// precision at most.
DPt3D Exact(const Pt3D& p) {
    return DPt3D(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

// The distance of d from the plane through a, b and c (0 when they lie on a line).
double OffPlane(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& d) {
    // The cross product of two edges is the plane's normal, and the dot product with d - a,
    // divided by its length, is a signed distance. For a (0,0,0), b (1,0,0), c (0,1,0) and d
    // (1,1,0.5) the normal is (0,0,1) and the result 0.5. The sign tells the side, so a caller
    // that wants only the size takes the absolute value.
    const Pt3D n = (b - a) ^ (c - a);
    const double length = n.Length();
    return length > 0.0 ? (n * (d - a)) / length : 0.0;
}

// One facet's surface into the model, given the mesh's look; false (the
// surface deleted) when its corners make no face.
bool PlaceFacetSurface(EntData* mesh, const Pt3D* corners, int count) {
    auto surface = std::make_unique<ASurfClass>();
    surface->SetSubType(ASURF_FREE);
    // Any count other than 3 reads four corners, so the array must hold that many.
    const int16_t made = count == 3 ? GEI_SetTriangleBody(surface.get(), Exact(corners[0]), Exact(corners[1]),
                                                          Exact(corners[2]))
                                    : GEI_SetQuadBody(surface.get(), Exact(corners[0]), Exact(corners[1]),
                                                      Exact(corners[2]), Exact(corners[3]));
    if (made == 0)
        return false;
    surface->Update();
    // Ownership leaves the smart pointer only once the body exists; the early return above still
    // deletes the surface.
    EntData* s = surface.release();
    // The copy comes before placing, because ChangeType_PlaceResult sets the layer and the
    // selection itself and a later copy could overwrite them.
    EntData::CopyAttributes(mesh, s);
    ChangeType_PlaceResult(mesh, s, false, true);
    return true;
}

}  // namespace

// ---- curves ----

int16_t ChangeType_EntityToCurves(EntData* entity) {
    if (entity == nullptr)
        return 0;
    switch (entity->Type()) {
        case ENT_SOLID:
        case ENT_ASURF:
            return ChangeType_BodyToCurves(entity);
        case ENT_TEXT:
            // The text routine's result is cut down to the 1 or 0 the other conversions return;
            // zero and negative values count as failure.
            return ChangeType_TextToCurves(entity) > 0 ? 1 : 0;
        default:
            return 0;
    }
}

// Works in two passes: isolines, if the body has any set, then edges and silhouettes. Only the
// second pass decides the return value. The source itself is left alone; ChangeType_RunCommand
// disposes of it after a success.
int16_t ChangeType_BodyToCurves(EntData* entity) {
    int16_t u = 0;
    int16_t v = 0;
    uint8_t mode = GEI_SILHOUETTE_CURVED;
    if (const ASurfClass* surface = asurf_Of(entity)) {
        u = surface->fields.IsoU;
        v = surface->fields.IsoV;
        if (surface->IsLocked())
            mode = GEI_SILHOUETTE_ALL;
    } else if (const SolidClass* solid = solid_Of(entity)) {
        u = solid->data.IsoU;
        v = solid->data.IsoV;
        if (solid->data.Silhouette >= 100)
            mode = GEI_SILHOUETTE_ALL;
    } else {
        return 0;
    }
    // With both isoline counts at 0 there is nothing to ask the kernel for.
    if (u != 0 || v != 0) {
        kelList isolines;
        if (GEI_MakeIsolineCurves(entity, u, v, &isolines) != 0)
            ChangeType_AddCurves(entity, &isolines);
        else
            DeleteCurves(&isolines);
    }
    Pt3D eye;
    Pt3D reference;
    double depth = 0.0;
    // Without a current view the camera points are not filled, so null pointers are passed on
    // below in place of the unset values.
    const bool view = ent_Services().CurrentViewCamera(&eye, &reference, &depth);
    kelList edges;
    kelList silhouettes;
    if (GEI_MakeEdgeCurves(entity, 1, mode, view ? &eye : nullptr, view ? &reference : nullptr, &edges,
                           &silhouettes) == 0) {
        // A failed call may already have put curves into either list, and they belong to nobody
        // yet, so both lists are deleted.
        DeleteCurves(&edges);
        DeleteCurves(&silhouettes);
        return 0;
    }
    ChangeType_AddCurves(entity, &edges);
    ChangeType_AddCurves(entity, &silhouettes);
    return 1;
}

// Hands the curves over to the model: each one gets the source's attributes and is placed selected
// and drawn. The list is emptied without deleting them, since the model now uses them. Null
// entries are skipped.
void ChangeType_AddCurves(const EntData* source, kelList* curves) {
    if (source == nullptr || curves == nullptr)
        return;
    for (int32_t i = 0; i < curves->GetCount(); ++i)
        if (auto* curve = static_cast<EntData*>(curves->GetAt(i)))
            ChangeType_AdoptResult(source, curve);
    curves->RemoveAll();
}

// ---- surfaces ----

int16_t ChangeType_EntityToSurfaces(EntData* entity) {
    if (entity == nullptr)
        return 0;
    switch (entity->Type()) {
        case ENT_MESH:
            return ChangeType_MeshToSurfaces(entity);
        case ENT_SOLID:
        case ENT_ASURF:
            return ChangeType_BodyToSurfaces(entity);
        default:
            return 0;
    }
}

int16_t ChangeType_BodyToSurfaces(EntData* entity) {
    if (entity == nullptr)
        return 0;
    // Toruses must be caught before the general path, as they are split into sheets by a routine
    // of their own.
    if (IsTorus(entity))
        return ChangeType_TorusToSurfaces(entity);
    const SolidClass* solid = solid_Of(entity);
    // Answers false, with the colour untouched, when the face has no entry of its own or the
    // source is a surface and not a solid. It reads the solid's colour map in place, so the source
    // must still be there while the explode call runs.
    auto faceColor = [solid](int32_t faceId, Color8* color) {
        if (solid == nullptr)
            return false;
        const auto it = solid->data.FaceColors.find(faceId);
        if (it == solid->data.FaceColors.end())
            return false;
        *color = it->second;
        return true;
    };
    return GEI_ExplodeToSurfaces(entity, ChangeType_UseCurrentLayer, faceColor);
}

int16_t ChangeType_TorusToSurfaces(EntData* torus) {
    std::vector<tvk::BodyPtr> sheets;
    if (torus == nullptr || GEI_ExplodeToSheets(torus, &sheets) == 0 || sheets.empty())
        return 0;
    std::vector<ASurfClass*> made;
    if (Surf_FromSheetBodies(sheets, &made) == 0)
        return 0;
    const bool stateOne = torus->IsSubType() == kSolidOfStateOne;
    for (ASurfClass* surface : made) {
        EntData::CopyAttributes(torus, surface);
        // Set after the copy, so the layer chosen by the option wins over the one copied from the
        // torus.
        surface->Flags().layer = ChangeType_ResultLayer(torus);
        if (stateOne) {
            // The state has to be in place before the update and the drawing below, so that both
            // work with it.
            surface->SetState(1);
            surface->Update();
        }
        surface->Undo(UNDO_REMOVE, 0);
        // The sheets of a torus end up selected, unlike the facet surfaces of a mesh.
        surface->Flags().selected = 1;
        surface->DrawAs(1);
    }
    return 1;
}

int16_t ChangeType_MeshToSurfaces(EntData* mesh) {
    FacetMeshView view;
    if (mesh == nullptr || !Ent_GetFacetMesh(mesh, &view) || view.facetCount <= 0 || view.points == nullptr ||
        view.facets == nullptr)
        return 0;
    // Guards the point array: an index below 0 or at pointCount and beyond would read outside it.
    auto fits = [&view](int32_t i) { return i >= 0 && i < view.pointCount; };
    int16_t any = 0;
    for (int32_t f = 0; f < view.facetCount; ++f) {
        const FacetRec& r = view.facets[f];
        // A fourth index of -1 marks a triangle, so it must not go through the range check as if
        // it were a corner.
        const bool quad = r.point3 != -1;
        // A facet with a bad index is left out and the remaining facets are still converted.
        if (!fits(r.point0) || !fits(r.point1) || !fits(r.point2) || (quad && !fits(r.point3)))
            continue;
        const Pt3D p[4] = {Corner(view, r.point0), Corner(view, r.point1), Corner(view, r.point2),
                           quad ? Corner(view, r.point3) : Pt3D()};
        if (!quad) {
            // The bitwise or evaluates both sides, so the facet is placed even when an earlier one
            // has already set the result; a short-circuiting || would skip it.
            any = static_cast<int16_t>(any | (PlaceFacetSurface(mesh, p, 3) ? 1 : 0));
        } else if (std::fabs(OffPlane(p[0], p[1], p[2], p[3])) > CHANGETYPE_QUAD_PLANAR) {
            // Not planar: the triangles 0-1-2 and 2-3-0.
            const Pt3D second[3] = {p[2], p[3], p[0]};
            // The second triangle is tried only after the first was made. Both halves share the
            // edge between corners 0 and 2, and the second keeps the facet's direction of travel.
            if (PlaceFacetSurface(mesh, p, 3)) {
                any = 1;
                any = static_cast<int16_t>(any | (PlaceFacetSurface(mesh, second, 3) ? 1 : 0));
            }
        } else {
            // Quads whose first three corners lie on one line also arrive here, because OffPlane
            // answers 0 for them.
            any = static_cast<int16_t>(any | (PlaceFacetSurface(mesh, p, 4) ? 1 : 0));
        }
    }
    // One placed surface is enough for 1, so a mesh with some facets left out still counts as
    // converted.
    return any;
}
