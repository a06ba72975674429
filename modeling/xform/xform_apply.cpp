// Applying a transform to entities (see xform_apply.h).
#include "modeling/xform/xform_apply.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <unordered_set>

#include "modeling/acis/curves/control_data.h"
#include "modeling/acis/curves/freeform.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/lasterror.h"
#include "modeling/base/msglog.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/features/feature_services.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkedit.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/selection/selection.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "modeling/xform/instances/instance_entity.h"
#include "modeling/xform/instances/instances.h"
#include "modeling/xform/xform_marks.h"
#include "modeling/xform/xform_services.h"
#include "modeling/xform/xform_state.h"

namespace {

// The render dependent link type without a name in the link table.
constexpr uint8_t kRenderDependentLink = 127;
// The palette items of Rotate, Scale and Mirror, whose moves never ask.
constexpr int16_t kRotateItem = 1;
constexpr int16_t kMirrorItem = 3;
// The removal flags a copy is recorded with: its dependents stay on undo, and
// its pen is not scaled to the active drawing view.
constexpr int32_t kNewEntityFlags = 18;
// The removal flags of the free-form curve that replaces a scaled circle.
constexpr int32_t kReplacementCurveFlags = 19;

// Set while xform_Apply walks its list: the entities are not erased and drawn
// one by one, the drawing window is repainted once after the step instead.
bool g_batch = false;

// Erases (mode 0) or draws an entity, unless a batch will repaint it.
void Show(EntData* entity, int mode) {
    if (!g_batch)
        entity->DrawAs(mode);
}

bool IsBodyEntity(const EntData* e) {
    return e != nullptr && (e->Type() == ENT_SOLID || e->Type() == ENT_ASURF);
}

int16_t CurrentLayer() {
    return CurrentLayerTable != nullptr ? CurrentLayerTable->GetCurrentIndex() : 0;
}

bool IsIdentity(const Matrix3D& m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m.m[r][c] != (r == c ? 1.0 : 0.0))
                return false;
    return true;
}

// A new free-form curve (subtype 20) of the curve's kernel edge, with the
// curve's attributes, updated; null when it cannot be made.
ACurveClass* FreeformOf(const EntData* curve) {
    NurbDataClass record;
    if (GEI_EdgeToSplineArray(const_cast<EntData*>(curve), &record, true) == 0)
        return nullptr;
    auto* made = new (std::nothrow) ACurveClass(record);
    if (made == nullptr)
        return nullptr;
    EntData::CopyAttributes(curve, made);
    if (made->Update() == 0) {
        delete made;
        return nullptr;
    }
    return made;
}

// The open command of the current history; null when none is open.
UndoList* OpenHistory() {
    UndoList* history = undo_GetCurrent();
    return history != nullptr && history->IsOpen() ? history : nullptr;
}

// Takes back everything the open command recorded, with the kernel's Escape
// polling off meanwhile. Only the caller's own open command is abandoned: a
// closed command (perhaps the user's) is never undone here.
void RollBack() {
    SYS_SetLastError(0);
    UndoList* history = OpenHistory();
    if (history == nullptr)
        return;
    const uint8_t interruptible = globals != nullptr ? globals->KernelInterruptible : 1;
    if (globals != nullptr)
        globals->KernelInterruptible = 0;
    history->AbortOpen();
    if (globals != nullptr)
        globals->KernelInterruptible = interruptible;
}

// A parent that carries the entity when it moves (see xform_FollowsSelectedParent).
bool CarriedBy(EntData* entity, std::unordered_set<const EntData*>* seen) {
    if (!seen->insert(entity).second)
        return false;
    for (LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next) {
        EntData* parent = r->other;
        if (r->role != LINK_ROLE_CHILD || parent == nullptr || parent == entity)
            continue;
        if (parent->Type() == ENT_ASURF && parent->IsSubType() == ASURF_SKETCH_REGION) {
            for (LinkRecord* q = parent->LinkHead(); q != nullptr; q = q->next) {
                EntData* grand = q->other;
                if (q->role != LINK_ROLE_CHILD || grand == nullptr)
                    continue;
                if (grand->Flags().IsSelected() != 0)
                    return true;
                // A group member's parent: its group (the member's LINK_GROUP child) selected.
                if (grand->Flags().ownerSubType != 0) {
                    EntData* member = nullptr;
                    for (int k = 1; link_FindChild(grand->LinkHead(), LINK_GROUP, k, &member); ++k)
                        if (member != nullptr && member->Flags().IsSelected() != 0)
                            return true;
                }
            }
        }
        if (parent->IsVisible() && parent->Flags().IsSelected() != 0)
            return true;
        if (CarriedBy(parent, seen))
            return true;
    }
    return false;
}

}  // namespace

// ---- the step ----

int16_t xform_Apply(kelList* entities, const Matrix3D& matrix, int16_t copy, int16_t instance,
                    kelList* newEntities) {
    UndoList* history = undo_GetCurrent();
    // Without its command nothing could be taken back: refuse rather than
    // change entities that no undo can restore.
    if (history != nullptr && !TVX_CHECK(history->IsOpen(), "xform_Apply runs without an open undo command"))
        return 0;
    static kelList none;
    kelList& list = entities != nullptr ? *entities : none;
    if (gSelect != nullptr)
        gSelect->BeginEndUpdate(SEL_UPDATE_BEGIN);
    const Pt3D offset(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
    if (!xform_ConfirmLargeMove(offset, list)) {
        if (gSelect != nullptr)
            gSelect->BeginEndUpdate(SEL_UPDATE_END);
        return 1;
    }
    undo_SaveXformMatrix(matrix);
    SYS_SetLastError(0);
    bool failed = false;
    g_batch = true;
    for (int32_t i = 0; i < list.GetCount() && !failed; ++i) {
        auto* entity = static_cast<EntData*>(list.GetAt(i));
        EntData* replacement = nullptr;
        if (xform_ApplyToEntity(entity, matrix, copy, instance, &replacement, newEntities) == 0)
            failed = true;
        if (SYS_GetLastError() == XFORM_ERROR_INTERRUPTED)
            failed = true;
    }
    g_batch = false;
    refresh_Port().win_InvalidateRect(nullptr);
    int16_t status = failed ? 0 : 1;
    if (status != 0) {
        xform_ApplyToMarkedPoints(matrix, copy);
        gXForm.currentMatrix = matrix;
        status = xform_RegenerateDependents(&list, copy) ? 1 : 0;
        gXForm.currentMatrix.Reset();
    }
    if (status == 0)
        RollBack();
    if (gSelect != nullptr)
        gSelect->BeginEndUpdate(SEL_UPDATE_END);
    return status;
}

int16_t xform_ApplyToEntity(EntData* entity, const Matrix3D& matrix, int16_t copy, int16_t instance,
                            EntData** replacement, kelList* newEntities) {
    if (replacement != nullptr)
        *replacement = nullptr;
    if (entity == nullptr)
        return 1;
    if (xform_HasPointMarks(entity) || xform_FollowsSelectedParent(entity, copy))
        return 1;

    if (copy != 0) {
        entity->Undo(UNDO_FLAG, UNDO_FLAG_DESELECT);
        EntData* made = nullptr;
        if (instance != 0) {
            if (!inst_MakeInstance(entity, &made, matrix))
                made = nullptr;
        } else if (EntData* freeform = xform_FreeformCopyForScale(entity, matrix)) {
            // Only the copy becomes a free-form curve; the user's curve stays as it is.
            freeform->Transform(3, matrix);
            made = freeform;
        } else {
            made = entity->Clone(matrix);
        }
        if (made == nullptr)
            return 1;
        made->SetLayer(CurrentLayer(), nullptr);
        if (ModelList == nullptr || !ModelList->Append(made)) {
            delete made;
            return 0;
        }
        if (newEntities != nullptr)
            newEntities->Add(made);
        if (InstanceCarrier* carrier = inst_Carrier(entity))
            carrier->PassRenderProps(*made, 15);
        xform_Services().CopyBomAttributes(*entity, *made);
        if (gSelect != nullptr) {
            gSelect->DeselectEntity(entity, 1, true, false);
            gSelect->Select(made, false, 1, false);
        }
        Show(made, 1);
        made->Undo(UNDO_REMOVE, kNewEntityFlags);
        return 1;
    }

    const bool nonUniform = matrix.GetType() == MATRIX3D_SCALE &&
                            !(matrix.m[0][0] == matrix.m[1][1] && matrix.m[1][1] == matrix.m[2][2]);
    Show(entity, 0);
    entity->Undo(UNDO_MISC_DATA, 0);
    EntData* moved = entity;
    // The instance is made untransformed and then moved; whether one is needed
    // goes by the move itself, so that an instance translated by a translation
    // composes the move instead of being hidden behind an instance of itself.
    if (!inst_IsInstance(entity) || inst_NeedsInstance(entity, matrix))
        inst_MakeTransformed(entity, &moved, Matrix3D(), true, true, nonUniform ? 1 : 0);
    if (moved != entity && moved != nullptr) {
        entity->Undo(UNDO_FLAG, UNDO_FLAG_DESELECT);
        if (gSelect != nullptr) {
            gSelect->DeselectEntity(entity, 1, true, false);
            gSelect->Select(moved, false, 1, false);
        }
        if (replacement != nullptr)
            *replacement = moved;
        if (entity->Type() == ENT_ASURF)
            xform_MoveRenderLinks(entity, moved);
    } else {
        moved = entity;
        if (entity->Type() == ENT_ASURF)
            undo_SaveXform(entity);
    }
    EntData* target = xform_CurveForScale(moved, matrix);
    const KernelObject before = IsBodyEntity(target) ? GEI_GetBody(target) : KernelObject{};
    target->Transform(2, matrix);
    Show(target, 1);
    // A body the kernel could not transform stays as it was: the entity did
    // not move, and the step fails instead of counting it as moved.
    if (IsBodyEntity(target) && before && !IsIdentity(matrix) && GEI_GetBody(target) == before) {
        LOGGER_Error("the kernel body of a transformed entity did not move", __FILE__, __LINE__);
        return 0;
    }
    // The instance and the free-form curve that replace an entity were recorded
    // as new where they were made.
    return 1;
}

// ---- free-form curves for uneven scales ----

bool xform_NeedsFreeformForScale(const EntData* entity, const Matrix3D& matrix) {
    if (entity == nullptr || (entity->Type() != ENT_CIRCLE && entity->Type() != ENT_ELLIPSE))
        return false;
    if (matrix.GetType() != MATRIX3D_SCALE)
        return false;
    return !(matrix.GetScalar() == matrix.m[1][1] && matrix.m[1][1] == matrix.m[2][2]);
}

EntData* xform_CurveForScale(EntData* entity, const Matrix3D& matrix) {
    if (!xform_NeedsFreeformForScale(entity, matrix) || ModelList == nullptr)
        return entity;
    ACurveClass* made = FreeformOf(entity);
    if (made == nullptr)
        return entity;
    entity->Undo(UNDO_FLAG, UNDO_FLAG_DELETE);
    made->Undo(UNDO_REMOVE, kReplacementCurveFlags);
    undo_SaveReplace(entity, made);
    link_ReplaceEntity(entity, made);
    entity->Flags().SetSelected(0);
    made->Flags().SetSelected(1);
    if (!ModelList->Append(made)) {
        delete made;
        return entity;
    }
    return made;
}

EntData* xform_FreeformCopyForScale(const EntData* entity, const Matrix3D& matrix) {
    if (!xform_NeedsFreeformForScale(entity, matrix))
        return nullptr;
    return FreeformOf(entity);
}

// ---- dependents ----

bool xform_FollowsSelectedParent(EntData* entity, int16_t copy) {
    if (copy != 0 || !IsBodyEntity(entity))
        return false;
    std::unordered_set<const EntData*> seen;
    return CarriedBy(entity, &seen);
}

bool xform_RegenerateDependents(kelList* entities, int16_t copy) {
    if (copy != 0)
        return true;
    bool follows = feat_Services().AutoRegen();
    for (int32_t i = 0; entities != nullptr && i < entities->GetCount() && !follows; ++i) {
        auto* entity = static_cast<EntData*>(entities->GetAt(i));
        follows = entity != nullptr && !xform_HasPointMarks(entity) && xform_FollowsSelectedParent(entity, 0);
    }
    if (follows && !link_RegenerateDirty(0))
        return false;
    return true;
}

// ---- the long-move question ----

bool xform_ConfirmLargeMove(Pt3D offset, const kelList& entities) {
    // A duplicate run asked once for all its steps.
    if (gXForm.moveConfirmed)
        return true;
    const double distance = offset.Length();
    const double size = xform_ListDiagonal(entities);
    const PrefsPort& prefs = prefs_Port();
    const int16_t unit = UNIT_GetDocumentUnit();
    double minimum = prefs.MinLength();
    if (unit != 1)
        minimum = UNIT_FromDisplay(minimum, unit);
    const int16_t item = gXForm.currentItem;
    const bool exempt = item >= kRotateItem && item <= kMirrorItem;
    if (!prefs.ConfirmMove() || !(prefs.MovePercent() / 100.0 * size < distance) || !(distance > minimum) ||
        exempt)
        return true;
    return msgbox_Run(IString_Text(XFORM_TEXT_CONFIRM_MOVE).c_str(),
                      IString_Text(XFORM_TEXT_CONFIRM_TITLE).c_str(), MSGBOX_YES_NO) != 0;
}

double xform_ListDiagonal(const kelList& entities) {
    bool any = false;
    Pt3D lo, hi;
    for (int32_t i = 0; i < entities.GetCount(); ++i) {
        auto* entity = static_cast<EntData*>(entities.GetAt(i));
        if (entity == nullptr || !EntData::EnsureExtents(entity))
            continue;
        const ExtentsCache* box = entity->Extents();
        if (ExtentsCache::IsEmpty(box->worldMin))
            continue;
        if (!any) {
            lo = box->worldMin;
            hi = box->worldMax;
            any = true;
            continue;
        }
        lo.x = std::min(lo.x, box->worldMin.x);
        lo.y = std::min(lo.y, box->worldMin.y);
        lo.z = std::min(lo.z, box->worldMin.z);
        hi.x = std::max(hi.x, box->worldMax.x);
        hi.y = std::max(hi.y, box->worldMax.y);
        hi.z = std::max(hi.z, box->worldMax.z);
    }
    return any ? (hi - lo).Length() : 0.0;
}

// ---- render dependents ----

void xform_MoveRenderLinks(EntData* from, EntData* to) {
    if (to == from) {
        LOGGER_Error("to != from", __FILE__, __LINE__);
        return;
    }
    if (to == nullptr) {
        LOGGER_Error("to", __FILE__, __LINE__);
        return;
    }
    if (from == nullptr) {
        LOGGER_Error("from", __FILE__, __LINE__);
        return;
    }
    kelList dependents, decals, props;
    link_CollectOfType(&dependents, from, LINK_ROLE_PARENT, kRenderDependentLink);
    link_CollectOfType(&decals, from, LINK_ROLE_PARENT, LINK_RENDER_DECAL);
    link_CollectOfType(&props, from, LINK_ROLE_PARENT, LINK_RENDER_PROPS);
    if (dependents.GetCount() + decals.GetCount() + props.GetCount() == 0)
        return;
    undo_SaveLinks(from);
    undo_SaveLinks(to);
    const struct {
        kelList* list;
        uint8_t type;
        uint8_t state;
    } moves[3] = {{&dependents, kRenderDependentLink, LINK_STATE_REFERENCE},
                  {&decals, LINK_RENDER_DECAL, LINK_STATE_ATTACHED},
                  {&props, LINK_RENDER_PROPS, LINK_STATE_ATTACHED}};
    for (const auto& move : moves) {
        for (int32_t i = 0; i < move.list->GetCount(); ++i) {
            auto* child = static_cast<EntData*>(move.list->GetAt(i));
            if (child == nullptr)
                continue;
            undo_SaveLinks(child);
            link_Unlink(from, child);
            link_Add(to, child, move.type, 0, move.state);
        }
    }
}
