// The answers the solids give through other subsystems' ports (see solid_services.h).
#include "modeling/cad_entities/solids/solid_services.h"

#include <cstring>

#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"

namespace {

bool g_dynamic = false;
int16_t g_trimSide = 0;

// The share of the view's width an arrow is long.
constexpr double kArrowShare = 0.04;
constexpr int kArrows = 10;

}  // namespace

void solid_BeginDynamic() {
    g_dynamic = true;
}

void solid_EndDynamic() {
    // The flag drops before the walk, so solid_DynamicRunning already answers false while the
    // solids are told. Only those selected at this moment are reached, not those that were
    // selected when the rotation began.
    g_dynamic = false;
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        SolidClass* s = solid_Of(el->GetEntity());
        if (s != nullptr && s->Flags().selected != 0)
            s->ForgetViewKind();
    }
}

bool solid_DynamicRunning() {
    return g_dynamic;
}

void solid_SetTrimSide(int16_t side) {
    g_trimSide = side;
}

int16_t solid_TrimSide() {
    return g_trimSide;
}

void solid_DrawTrimArrows(CurveClass& curve, const Pt3D& direction) {
    EntServices& s = ent_Services();
    // Measured against the view and not the curve, so the arrows keep their size on screen at any
    // zoom: a view 250 wide gives a length of 10.
    const double length = kArrowShare * s.ViewWidth();
    const bool round = curve.Type() == ENT_CIRCLE || curve.Type() == ENT_ELLIPSE;
    // Side 0 keeps the outside of a closed round curve (normal x tangent
    // points inwards on one drawn counter-clockwise) and the normal x tangent
    // side of every other curve.
    const bool reversed = round ? g_trimSide == 0 : g_trimSide != 0;
    for (int i = 0; i < kArrows; ++i) {
        Pt3D point, tangent;
        // A point that cannot be evaluated loses its arrow; the others are still drawn.
        if (curve.Evaluate(2, static_cast<double>(i) / (kArrows - 1), &point, &tangent) == 0)
            continue;
        tangent.Normalize();
        // With direction (0,0,1) and tangent (1,0,0) the arrow points along (0,1,0). On a line
        // that holds for trim side 0; any other side turns it to (0,-1,0).
        Pt3D side = direction ^ tangent;
        if (reversed)
            side = side * -1.0;
        s.draw_Vector3D(point, side, length);
    }
}

void solid_CopyDisplayAttributes(const EntData& from, EntData& to) {
    const SolidClass* source = solid_Of(&from);
    SolidClass* target = solid_Of(&to);
    if (source == nullptr || target == nullptr || source == target)
        return;
    target->data.Silhouette = source->data.Silhouette;
    target->data.IsoU = source->data.IsoU;
    target->data.IsoV = source->data.IsoV;
    target->data.FlipNormals = source->data.FlipNormals;
    target->data.BuildState = 0;
    // The facets were made with the old settings, so they are dropped once the new values are in.
    target->ClearFacets();
}

bool solid_RootName(EntData& solid, char* buffer, int size) {
    SolidClass* root = Solid_GetRootSolid(&solid, false);
    // A solid that is its own root has no separate holder and answers false. The buffer is written
    // only when the answer is true.
    if (root == nullptr || root == &solid || !root->HasName() || buffer == nullptr || size <= 0)
        return false;
    root->GetName(buffer, size);
    return true;
}

bool solid_HoldsEdgeCurve(EntData* entity, int32_t edgeId) {
    const SolidClass* solid = solid_Of(entity);
    if (solid == nullptr)
        return false;
    for (const auto& c : solid->EdgeCurves())
        if (c->EdgeId() == edgeId)
            return true;
    return false;
}

int solid_FaceCount(EntData& entity) {
    const SolidClass* solid = solid_Of(&entity);
    if (solid == nullptr)
        return 0;
    // The body's count wins; the stored ids serve only a solid without a body, and an entity that
    // is not a solid gives 0.
    if (solid->Body())
        return solid->Body()->faceCount();
    return static_cast<int>(solid->FaceIds().size());
}
