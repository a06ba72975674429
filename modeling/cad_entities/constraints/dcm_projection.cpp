// The update of a projected edge: the source edge projected onto the sketch
// plane again and its curves swapped in (see DCMClass::UpdateProjection).
#include <cmath>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_frame.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curveutils/curve_fit.h"
#include "modeling/cad_entities/curveutils/curve_planes.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkedit.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

// The edge id of a curve projected into a sketch.
constexpr int32_t kProjectedEdge = -10;
constexpr int32_t kCategoryCurve = 1;

EntData* ParentOf(EntData* e, uint8_t type, int n) {
    EntData* out = nullptr;
    return link_FindParent(e->LinkHead(), type, n, &out) ? out : nullptr;
}

// The curve projected onto the plane: a planar curve parallel to the plane
// is carried onto it whole (a circle stays a circle), any other is fitted.
CurveClass* ProjectOntoPlane(CurveClass* curve, const Pt3D& point, const Pt3D& normal) {
    Pt3D own, on;
    if (curve_GetPlane(curve, &own, &on) == 1 && std::fabs(std::fabs(own * normal) - 1.0) < 1e-9) {
        Matrix3D move;
        const Pt3D shift = normal * ((point - on) * normal);
        move.Translate(shift.x, shift.y, shift.z);
        move.SetType(MATRIX3D_TRANSLATION);
        EntData* copy = curve->Clone(move);
        if (copy != nullptr && copy->Category() == kCategoryCurve)
            return static_cast<CurveClass*>(copy);
        delete copy;
    }
    CurveClass* fitted = nullptr;
    if (!curve_ProjectToPlane(curve, point, normal, &fitted))
        return nullptr;
    return fitted;
}

int16_t ParentLayer(int16_t layer) {
    return CurrentLayerTable != nullptr ? CurrentLayerTable->GetParent(layer) : -1;
}

}  // namespace

int DCMClass::UpdateProjection() {
    EntData* plane = ParentOf(this, LINK_SKETCH_PROJECT, 1);
    EntData* source = ParentOf(this, LINK_SKETCH_PROJECT, 2);
    EntData* sketch = nullptr;
    if (plane != nullptr)
        link_FindChild(plane->LinkHead(), LINK_SKETCH, 1, &sketch);
    if (plane == nullptr || source == nullptr || sketch == nullptr || plane->Type() != ENT_SURF ||
        sketch->Type() != ENT_SOLID)
        return 0;
    if (sketch->Flags().NeedsRegen() != 0)
        return -1;
    link_RegenerateParents(this);
    EntData* edge = dcm_ResolveGeometry(source, EdgeIds[0]);
    if (edge == nullptr || edge->Category() != kCategoryCurve || !plane->HasPoints())
        return 0;
    SketchFrame frame;
    sketch_GetFrame(sketch, &frame);
    Pt3D normal = frame.normal;
    if (!normal.Normalize())
        return 0;
    CurveClass* projected = ProjectOntoPlane(static_cast<CurveClass*>(edge), plane->RefPts(0), normal);
    if (projected == nullptr)
        return 0;
    // A copy of a solid's edge curve comes without the solid's links.
    link_RemoveAll(projected, 0, 0);
    projected->SetEdgeId(kProjectedEdge);

    // Everything the swap changes is recorded when a command is open, so that
    // undo takes the new curves away and brings the old ones back.
    std::vector<EntData*> old;
    EntData* child = nullptr;
    for (int n = 1; link_FindChild(LinkHead(), LINK_SKETCH_PROJECT, n, &child); ++n)
        old.push_back(child);
    if (undo_IsOpen()) {
        undo_SaveLinks(this);
        undo_SaveLinks(sketch);
        for (EntData* o : old) {
            undo_SaveHeader(o);
            undo_SaveLinks(o);
        }
    }
    kelList fresh;
    fresh.Add(projected);
    link_ReplaceChildren(this, &fresh, LINK_SKETCH_PROJECT);
    if (undo_IsOpen())
        undo_SaveRemove(projected, UNDO_REMOVE_KEEP_DEPENDENTS);
    const int16_t geometry = sketch_LayerId(sketch, SketchLayer::geometry);
    if (geometry > 0 && ParentLayer(projected->GetLayer()) != ParentLayer(geometry))
        projected->SetLayer(geometry, nullptr);
    EntData* member = nullptr;
    if (!link_FindChild(projected->LinkHead(), LINK_SKETCH, 1, &member))
        link_Add(projected, sketch, LINK_SKETCH, 0, 2);
    if (projected->IsVisible()) {
        projected->DrawAs(5);
        projected->DrawAs(1);
    }
    return 1;
}
