// Transforming marked def points (see xform_marks.h).
#include "modeling/xform/xform_marks.h"

#include <algorithm>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/selection/selection.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/xform/instances/instance_entity.h"
#include "modeling/xform/xform_state.h"

namespace {

// The subtype whose three def points keep the third at the midpoint of the first two.
constexpr uint8_t kMidpointSubtype = 7;
// The removal flags a stretched copy is recorded with.
constexpr int32_t kNewEntityFlags = 18;

Pt3D Mapped(const Pt3D& p, const Matrix3D& m) {
    Pt3D out;
    Matrix3D_TransformPoint(&out, p, m);
    return out;
}

void Set(EntData* entity, int32_t i, const Pt3D& p) {
    entity->SetPts(i, p.x, p.y, p.z);
}

}  // namespace

bool xform_HasPointMarks(const EntData* entity) {
    return entity != nullptr && !entity->PointMarks().empty();
}

void xform_TransformMarkedPoints(EntData* entity, const Matrix3D& matrix) {
    if (entity == nullptr)
        return;
    if (matrix.GetType() == MATRIX3D_TRANSLATION) {
        entity->Transform(1, matrix);
        return;
    }
    // A subtype-7 entity keeps its midpoint as a third def point even where it
    // counts as two points (a line), so the rule goes by the points it holds.
    const bool midpoint = entity->IsSubType(kMidpointSubtype) != 0 && entity->AllocatedPts() >= 3;
    const int32_t n = midpoint ? std::max<int32_t>(entity->NumDefPts(), 3) : entity->NumDefPts();
    const std::vector<PointMark> marks = entity->PointMarks();
    for (const PointMark& mark : marks) {
        const int32_t i = mark.index;
        if (i < 0 || i >= n)
            continue;
        if (!midpoint) {
            Set(entity, i, Mapped(entity->RefPts(i), matrix));
            continue;
        }
        const Pt3D mid = entity->RefPts(2);
        if (i == 0) {
            const Pt3D p0 = Mapped(entity->RefPts(0), matrix);
            Set(entity, 0, p0);
            Set(entity, 1, 2.0 * mid - p0);
        } else if (i == 1) {
            const Pt3D p1 = Mapped(entity->RefPts(1), matrix);
            Set(entity, 1, p1);
            Set(entity, 0, 2.0 * mid - p1);
        } else {
            for (int32_t k = 0; k < 3; ++k)
                Set(entity, k, Mapped(entity->RefPts(k), matrix));
        }
        break;
    }
    if (entity->Type() == ENT_ASURF)
        if (InstanceCarrier* carrier = inst_Carrier(entity))
            carrier->SyncControlPoints();
    entity->Update();
}

void xform_ApplyToMarkedPoints(const Matrix3D& matrix, int16_t copy) {
    const int16_t layer = CurrentLayerTable != nullptr ? CurrentLayerTable->GetCurrentIndex() : 0;
    // The list may hold entities the loop below copies; the copies are not walked.
    const int32_t count = gXForm.targets.GetCount();
    for (int32_t t = 0; t < count; ++t) {
        auto* entity = static_cast<EntData*>(gXForm.targets.GetAt(t));
        if (!xform_HasPointMarks(entity))
            continue;
        if (copy == 0) {
            entity->Undo(UNDO_PTS, 0);
            entity->DrawAs(0);
            xform_TransformMarkedPoints(entity, matrix);
            entity->DrawAs(1);
            continue;
        }
        entity->Undo(UNDO_PTS, 0);
        EntData* made = entity->Clone(Matrix3D());
        if (made == nullptr)
            continue;
        for (const PointMark& mark : entity->PointMarks())
            made->AddPointMark(mark.index, mark.kind);
        made->SetLayer(layer, nullptr);
        // The copy is stretched by the whole matrix (a rotation turns its
        // marked points), as the entity itself would be by the same move.
        xform_TransformMarkedPoints(made, matrix);
        if (ModelList == nullptr || !ModelList->Append(made)) {
            delete made;
            continue;
        }
        if (gSelect != nullptr)
            gSelect->DeselectEntity(entity, 1, true, true);
        made->DrawAs(1);
        made->Undo(UNDO_REMOVE, kNewEntityFlags);
    }
}
