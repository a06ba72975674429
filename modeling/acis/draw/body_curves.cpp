// Edge and silhouette curves of bodies (see body_curves.h).
#include "modeling/acis/draw/body_curves.h"

#include <utility>
#include <vector>

#include "modeling/acis/curves/edge_curves.h"
#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/draw/wireframe.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/geometry/geom.h"

namespace {

// Conversion modes of GEI_EdgeToCurve: a kernel-curve entity, or a B-spline.
constexpr int kModeKernelCurve = 4;
constexpr int kModeBSpline = 6;

// The sample counts of silhouettes (the counts of a B-spline edge in the display mode).
tvk::geom::SampleCounts CountsFor(uint8_t displayMode) {
    // The counts follow GEI_EdgeSampleCountForMode, so silhouettes are as fine as the edges beside
    // them: display mode 3 gives 2 for lines, 64 for ellipses and 84 for splines.
    tvk::geom::SampleCounts counts;
    counts.straight = GEI_EdgeSampleCountForMode(GEI_CURVE_STRAIGHT, displayMode);
    counts.ellipse = GEI_EdgeSampleCountForMode(GEI_CURVE_ELLIPSE, displayMode);
    counts.spline = GEI_EdgeSampleCountForMode(GEI_CURVE_SPLINE, displayMode);
    return counts;
}

// Mode 0 is not tested here and would be treated like the curved mode; GEI_MakeBodyCurves rules it
// out before it asks. A face on a surface other than the three kinds is taken only in the mode for
// all faces.
bool TakesSilhouettes(const tvk::Body& body, int face, uint8_t mode) {
    if (mode == GEI_SILHOUETTE_ALL)
        return true;
    const tvk::geom::SurfaceKind kind = tvk::geom::faceSurfaceKind(body, face);
    return kind == tvk::geom::SurfaceKind::cone || kind == tvk::geom::SurfaceKind::sphere ||
           kind == tvk::geom::SurfaceKind::torus;
}

// The silhouettes of one face as polyline curves appended to the list; the
// face id goes on each when asked. A failing face only adds nothing.
void AppendFaceSilhouettes(const tvk::Body& body, int face, const Pt3D& direction, uint8_t displayMode,
                           bool withFaceId, kelList* list) {
    std::vector<tvk::geom::FaceCurve> pieces;
    if (!tvk::geom::faceSilhouettes(body, face, {direction.x, direction.y, direction.z},
                                    CountsFor(displayMode), pieces)
             .ok())
        return;
    for (const tvk::geom::FaceCurve& piece : pieces) {
        // A single point makes no polyline.
        if (piece.points.size() < 2)
            continue;
        std::vector<Pt3D> points(piece.points.size());
        for (size_t i = 0; i < points.size(); ++i)
            points[i].Set(piece.points[i].x, piece.points[i].y, piece.points[i].z);
        auto* curve = new LineClass(points.data(), static_cast<int>(points.size()));
        curve->Flags().displayMode = displayMode;
        // A silhouette lies on one face, so the second id stays 0.
        if (withFaceId)
            curve->SetFaceIds(body.faceId(face), 0);
        // The list's owner takes the curve only when Add succeeds; a refused curve is still ours
        // to delete.
        if (!list->Add(curve))
            delete curve;
    }
}

// Raises the step to the number of entries expected, so that a long run of Add calls enlarges the
// list few times. A step that is already larger is kept.
void RaiseGrowStep(kelList* list, int count) {
    if (list != nullptr && list->GetGrowStep() < count)
        list->SetGrowStep(count);
}

}  // namespace

void GEI_MakeEdgeCurveWithIds(const KernelObject& edge, int mode, uint8_t displayMode, kelList* list) {
    if (list == nullptr || !edge || edge.kind != tvk::TopoKind::edge)
        return;
    EntData* made = nullptr;
    if (GEI_EdgeToCurve(edge, nullptr, mode, displayMode, &made) == 0 || made == nullptr)
        return;
    // Add comes before the ids are set: on refusal the entity is deleted and must not be touched
    // again, hence the return.
    if (!list->Add(made)) {
        delete made;
        return;
    }
    // An entity that is not a CurveClass stays in the list, but without ids.
    if (CurveClass* curve = curve_Cast(made)) {
        const tvk::Body& body = *edge.body;
        const std::vector<int> faces = body.edgeFaces(edge.index);
        // An edge between faces with ids 7 and 9 gets (7, 9), a border edge of an open surface (7,
        // 0) and a wire edge without faces (0, 0). If more than two faces meet at the edge, the
        // ones after the second are not recorded.
        curve->SetFaceIds(faces.size() > 0 ? body.faceId(faces[0]) : 0,
                          faces.size() > 1 ? body.faceId(faces[1]) : 0);
        curve->SetEdgeId(body.edgeId(edge.index));
    }
}

int16_t GEI_MakeBodyCurves(const KernelObject& body, int16_t bspline, uint8_t displayMode,
                           uint8_t silhouetteMode, const Pt3D* eye, const Pt3D* target, kelList* edgeCurves,
                           kelList* silhouetteCurves) {
    // An object that is only a face, edge or vertex is refused too, before either list is touched.
    if (!body.IsBody())
        return 0;
    const int mode = bspline != 0 ? kModeBSpline : kModeKernelCurve;
    const tvk::Body& b = *body.body;
    // Edges and faces are in model space: the body carries its placement.
    if (edgeCurves != nullptr) {
        RaiseGrowStep(edgeCurves, b.edgeCount());
        for (int e = 0; e < b.edgeCount(); ++e)
            GEI_MakeEdgeCurveWithIds(KernelObject::OfEdge(body.body, e), mode, displayMode, edgeCurves);
    }
    if (silhouetteCurves != nullptr && silhouetteMode != GEI_SILHOUETTE_NONE) {
        RaiseGrowStep(silhouetteCurves, b.faceCount());
        // A missing eye or target only drops the silhouettes; the edge curves stand and the result
        // is still 1.
        if (eye != nullptr && target != nullptr) {
            // Only the direction reaches the kernel, not the eye's position: an eye at (0, 0, 10)
            // and a target at the origin give (0, 0, -10).
            const Pt3D direction = *target - *eye;
            for (int f = 0; f < b.faceCount(); ++f) {
                if (TakesSilhouettes(b, f, silhouetteMode))
                    AppendFaceSilhouettes(b, f, direction, displayMode, true, silhouetteCurves);
            }
        }
    }
    return 1;
}

int16_t GEI_MakeEdgeCurves(EntData* entity, int16_t bspline, uint8_t silhouetteMode, const Pt3D* eye,
                           const Pt3D* target, kelList* edgeCurves, kelList* silhouetteCurves) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object)
        return 0;
    // The curves the lists held before belong to their makers: only the new ones
    // take this entity's attributes.
    const int32_t edgesBefore = edgeCurves != nullptr ? edgeCurves->GetCount() : 0;
    // Both counts must be taken before the curves are made, since they mark where the new ones
    // begin: a list that held 12 curves and receives 8 has its entries 12 to 19 changed below.
    const int32_t silhouettesBefore = silhouetteCurves != nullptr ? silhouetteCurves->GetCount() : 0;
    const int16_t made = GEI_MakeBodyCurves(object, bspline, entity->Flags().displayMode, silhouetteMode, eye,
                                            target, edgeCurves, silhouetteCurves);
    for (const auto& [list, before] :
         {std::pair{edgeCurves, edgesBefore}, std::pair{silhouetteCurves, silhouettesBefore}}) {
        if (list == nullptr)
            continue;
        for (int32_t i = before; i < list->GetCount(); ++i)
            EntData::CopyAttributes(entity, static_cast<EntData*>(list->GetAt(i)));
    }
    return made;
}

int16_t GEI_MakeSilhouetteCurves(EntData* entity, const Pt3D& eye, const Pt3D& target, kelList* list) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object.IsBody())
        return 0;
    // The result tells whether there is a body, not whether curves were made, so a missing list
    // still answers 1.
    if (list == nullptr)
        return 1;
    const tvk::Body& b = *object.body;
    RaiseGrowStep(list, b.faceCount());
    // Each face goes to the kernel without the TakesSilhouettes filter, sampled with the counts of
    // display mode 2 (2, 32 and 42). The curves carry no face ids.
    for (int f = 0; f < b.faceCount(); ++f)
        AppendFaceSilhouettes(b, f, target - eye, 2, false, list);
    return 1;
}

int16_t GEI_AssignEdgeCurveIds(EntData* entity, kelList* curves) {
    const KernelObject object = GEI_GetBody(entity);
    // Curves and edges are matched by position alone, so the list must be in the kernel's edge
    // order, as GEI_MakeBodyCurves appends it. Equal counts are required because a skipped edge
    // would shift the ids after it: a body of 12 edges with 11 curves is refused and no id is
    // changed.
    if (!object.IsBody() || curves == nullptr || object.body->edgeCount() != curves->GetCount())
        return 0;
    const tvk::Body& b = *object.body;
    for (int32_t i = 0; i < curves->GetCount(); ++i) {
        CurveClass* curve = curve_Cast(static_cast<EntData*>(curves->GetAt(i)));
        // An entry that is not a curve still uses up its edge index, which keeps the later pairs
        // aligned.
        if (curve == nullptr)
            continue;
        const std::vector<int> faces = b.edgeFaces(i);
        curve->SetEdgeId(b.edgeId(i));
        curve->SetFaceIds(faces.size() > 0 ? b.faceId(faces[0]) : 0,
                          faces.size() > 1 ? b.faceId(faces[1]) : 0);
    }
    return 1;
}
