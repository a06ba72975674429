// The undo and redo steps of each action type.
//
// Each step exchanges the state it saved with the entity's current state, so
// one action serves undo and redo alike and undo then redo gives back exactly
// the model the command left. Where the current state cannot be kept (memory,
// a class without a way to take its data again) the step answers false and the
// command is not kept for redo. A step that changes a visible entity marks its
// area for redraw while it is visible: before a change that hides it and after
// a change that shows it.
#include <algorithm>
#include <cmath>
#include <new>
#include <unordered_set>
#include <utility>

#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkedit.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/ports/solid_port.h"
#include "modeling/undo/undo_services.h"
#include "modeling/undo/undolist.h"

namespace {

void Trace(const char* direction, int32_t type) {
    LOGGER_Trace("Trace_Undo", direction, __FILE__, __LINE__);
    LOGGER_Trace("Trace_Undo", undo_ActionTypeName(type), __FILE__, __LINE__);
}

void InvalidateIfVisible(EntData* e) {
    if (e != nullptr && e->IsVisible())
        e->DrawAs(5);
}

// Whether the entity is a member of a group (it holds a parent-side group record).
// Layer edits stay outside undo, so a layer an entity is brought back onto
// may have been deleted since: it goes onto the current layer, never onto a
// missing id.
int16_t ExistingLayer(int16_t layer) {
    LayerClass* table = CurrentLayerTable;
    // The members of symbol definitions lie on an index that names no layer
    // on purpose: they stay there.
    if (table == nullptr || layer == LAYER_SYMBOL_MEMBERS || table->HasLayer(layer) != 0)
        return layer;
    return table->GetCurrentIndex();
}

// The same for an entity that comes back to life on a layer gone since.
void KeepOnExistingLayer(EntData* e) {
    if (e->Flags().deleteState == ENT_LIVE && ExistingLayer(e->GetLayer()) != e->GetLayer())
        e->SetLayer(ExistingLayer(e->GetLayer()), e);
}

bool InGroup(EntData* e) {
    EntData* group = nullptr;
    return link_FindChild(e->LinkHead(), LINK_GROUP, 1, &group);
}

bool SamePoints(const std::vector<Pt3D>& saved, const EntData& e) {
    if (static_cast<int32_t>(saved.size()) != e.AllocatedPts())
        return false;
    const Pt3D* cur = e.AccessPts(0);
    // Written as "within", so that a NaN on either side counts as a change: the
    // repair of a NaN coordinate is then undone like any other.
    auto near = [](double a, double b) { return std::fabs(a - b) < 1e-6; };
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (!near(saved[i].x, cur[i].x) || !near(saved[i].y, cur[i].y) || !near(saved[i].z, cur[i].z))
            return false;
    }
    return true;
}

bool SameVertices(const std::vector<DPt3D>& a, const std::vector<DPt3D>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::fabs(a[i].x - b[i].x) >= 1e-6 || std::fabs(a[i].y - b[i].y) >= 1e-6 ||
            std::fabs(a[i].z - b[i].z) >= 1e-6)
            return false;
    }
    return true;
}

// Marks the entity and its dependents for regeneration, also while it is deleted.
void PropagateFrom(EntData* e) {
    FlagData& f = e->Flags();
    const uint8_t state = f.deleteState;
    f.SetDeleteState(ENT_LIVE);
    link_Propagate(1, e);
    f.SetDeleteState(state);
}

}  // namespace

UndoAction::~UndoAction() {
    LOGGER_Trace("Trace_Undo", "DeleteAction", __FILE__, __LINE__);
    ReleaseMisc();
    link_FreeList(&copyLinks);
    link_FreeList(&secondLinks);
}

void UndoAction::ReleaseMisc() {
    if (callbacks.release != nullptr && hasMisc)
        callbacks.release(miscSize == -1 ? solidRecord : static_cast<void*>(miscBlock.data()));
    if (solidRecord != nullptr)
        undo_Services().DestroySolidRecord(solidRecord);
    solidRecord = nullptr;
    std::vector<unsigned char>().swap(miscBlock);
    hasMisc = false;
    miscSize = 0;
}

bool UndoAction::Undo() {
    Trace("UndoAction...", type);
    switch (type) {
        case UNDO_PTS:
            return UndoPoints();
        case UNDO_FLAGS:
            // A held reversal was recorded after the header: it goes back first.
            PlayReversal();
            ExchangeFlags();
            return flagRecord != nullptr;
        case UNDO_REMOVE:
            return UndoRemove();
        case UNDO_XFORM:
            ApplyTransform();
            return true;
        case UNDO_FLAG:
            PlayFlag(true);
            return true;
        case UNDO_MISC_DATA:
            return ExchangeMiscData();
        case UNDO_LINKS:
            ExchangeLinks();
            return true;
        case UNDO_UNGROUP:
            UndoUngroup();
            return true;
        case UNDO_REPLACE_LINKS:
            ExchangeReplace();
            return true;
        case UNDO_VIEW:
            ExchangeView();
            return true;
        case UNDO_REDO_DELETE:
            LOGGER_Trace("Trace_Undo", "UNDO_REDO_DELETE <Ignored>", __FILE__, __LINE__);
            return true;
        case UNDO_LAYER_VISIBLE:
            UndoLayerVisible();
            return true;
        case UNDO_LAYER_WORK:
            UndoLayerWork(true);
            return true;
        case UNDO_LAYER_REMOVE:
            return UndoLayerRemove();
        case UNDO_ACURVE_COPY:
            return ExchangeCurveCopy();
        case UNDO_LIST_ORDER:
            ExchangeListOrder();
            return true;
        case UNDO_RECORD_CHANGE:
            if (recordChange != nullptr)
                recordChange->Undo();
            return recordChange != nullptr;
        default:
            LOGGER_Trace("Trace_Undo", "Default <Ignored>", __FILE__, __LINE__);
            return true;
    }
}

void UndoAction::Redo() {
    Trace("RedoAction...", type);
    switch (type) {
        case UNDO_PTS:
            UndoPoints();
            break;
        case UNDO_FLAGS:
            ExchangeFlags();
            PlayReversal();
            break;
        case UNDO_REMOVE:
            RedoRemove(entity2);
            break;
        case UNDO_XFORM:
            ApplyTransform();
            break;
        case UNDO_FLAG:
            PlayFlag(false);
            break;
        case UNDO_MISC_DATA:
            ExchangeMiscData();
            break;
        case UNDO_LINKS:
            ExchangeLinks();
            break;
        case UNDO_UNGROUP:
            RedoUngroup();
            break;
        case UNDO_REPLACE_LINKS:
            ExchangeReplace();
            break;
        case UNDO_VIEW:
            ExchangeView();
            break;
        case UNDO_REDO_DELETE:
            RedoRemove(entity);
            break;
        case UNDO_LAYER_VISIBLE:
            UndoLayerVisible();
            break;
        case UNDO_LAYER_WORK:
            UndoLayerWork(false);
            break;
        case UNDO_LAYER_REMOVE:
            RedoLayerRemove();
            break;
        case UNDO_ACURVE_COPY:
            ExchangeCurveCopy();
            break;
        case UNDO_LIST_ORDER:
            ExchangeListOrder();
            break;
        case UNDO_RECORD_CHANGE:
            if (recordChange != nullptr)
                recordChange->Redo();
            break;
        default:
            LOGGER_Trace("Trace_Undo", "Default <Ignored>", __FILE__, __LINE__);
            break;
    }
}

// 1 UNDO_PTS: the saved points (and a mesh's vertices) and the current ones change places.
bool UndoAction::UndoPoints() {
    if (entity == nullptr) {
        LOGGER_Error("theEnt", __FILE__, __LINE__);
        return true;
    }
    if (!hasPoints && !hasVertices)
        return false;
    UndoServices& s = undo_Services();
    std::vector<DPt3D> currentVertices;
    const bool haveCurrentVertices = hasVertices && s.GetMeshVertices(*entity, &currentVertices);
    const bool pointsSame = !hasPoints || SamePoints(points, *entity);
    const bool verticesSame =
        !hasVertices || (haveCurrentVertices && SameVertices(vertices, currentVertices));
    if (pointsSame && verticesSame)
        return true;
    if (entity->IsVisible() || InGroup(entity))
        entity->DrawAs(5);
    bool exchanged = true;
    if (hasVertices && !verticesSame) {
        if (haveCurrentVertices && s.SetMeshVertices(*entity, vertices)) {
            vertices.swap(currentVertices);
            PropagateFrom(entity);
        } else {
            exchanged = false;  // the mesh keeps its vertices; they cannot be exchanged
        }
    }
    if (hasPoints && !pointsSame) {
        std::vector<Pt3D> current;
        try {
            const Pt3D* pts = entity->AccessPts(0);
            current.assign(pts, pts + entity->AllocatedPts());
        } catch (const std::bad_alloc&) {
            return false;
        }
        entity->AssignPts(points.empty() ? nullptr : points.data(), static_cast<int32_t>(points.size()));
        points.swap(current);
        if (entity->Type() == ENT_SPLINE)
            s.ResetSplineSegments(*entity);
        if (entity->Type() == ENT_ASURF || entity->Type() == ENT_DIMENSION)
            s.SurfaceAfterChange(*entity);
        PropagateFrom(entity);
    }
    InvalidateIfVisible(entity);
    entity->Flags().redrawMark = 1;
    return exchanged;
}

// 2 UNDO_FLAGS: the saved header and the current one change places (the
// selection is never brought back by undo). An action of code
// UNDO_FLAG_REVERSE holds the entity's reversal too (PlayReversal).
void UndoAction::ExchangeFlags() {
    if (entity == nullptr || flagRecord == nullptr)
        return;
    InvalidateIfVisible(entity);
    FlagData current = entity->Flags();
    flagRecord->layer = ExistingLayer(flagRecord->layer);
    entity->SetLayer(flagRecord->layer, entity);
    flagRecord->selected = 0;
    entity->Flags() = *flagRecord;
    *flagRecord = current;
    if (entity->Flags().displayMode != current.displayMode)
        entity->SetDisplayMode(entity->Flags().displayMode);
    if (entity->Type() != ENT_GROUP && entity->Pen().GetColor() != current.pen.GetColor())
        entity->SetColor(entity->Pen().GetColor());
    if (entity->IsVisible() || entity->Flags().ownerSubType != 0)
        entity->DrawAs(5);
    entity->Flags().redrawMark = 1;
}

// 3 UNDO_REMOVE: undo takes the created entity out of the model and, unless the
// flags keep them, the live entities that depend on it; each of those is
// recorded in the command (UNDO_REDO_DELETE) so that redo brings it back. Only
// live dependents are taken: one deleted before stays deleted after redo.
bool UndoAction::UndoRemove() {
    EntData* target = entity2;
    if (target == nullptr)
        return true;
    UndoServices& s = undo_Services();
    target->SetPointMarks(0, nullptr, 0);
    InvalidateIfVisible(target);
    target->Flags().SetDeleteState(ENT_DELETED);
    if (target->Type() == ENT_DIMENSION || target->Type() == ENT_SOLID)
        s.ConstraintEntityState(*target, 2);
    bool ok = true;
    // The place of this action in its command: each dependent recorded below
    // names it, so that redo brings the dependent back together with this
    // creation and before the command's later actions, as the command ran.
    // Known without a search: a command of many creations is undone in linear time.
    const int32_t origin = command->Action(position) == this ? position : -1;
    if ((code & UNDO_REMOVE_KEEP_DEPENDENTS) == 0) {
        std::unordered_set<EntData*> seen{target};
        std::vector<EntData*> stack{target};
        while (!stack.empty()) {
            EntData* e = stack.back();
            stack.pop_back();
            for (LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next) {
                EntData* child = r->other;
                if (r->role != LINK_ROLE_PARENT || child == nullptr ||
                    (r->state != LINK_STATE_NORMAL && r->state != LINK_STATE_HISTORY) ||
                    !seen.insert(child).second)
                    continue;
                stack.push_back(child);
                if (child->Flags().deleteState != ENT_LIVE)
                    continue;
                InvalidateIfVisible(child);
                child->Flags().SetDeleteState(ENT_DELETED);
                if (command->FindAction(UNDO_REDO_DELETE, child) == nullptr) {
                    UndoAction* a = command->AddAction(UNDO_REDO_DELETE);
                    if (a == nullptr) {
                        ok = false;  // the dependent could not be recorded: no redo
                        continue;
                    }
                    a->entity = child;
                    a->value = origin;
                }
            }
        }
    }
    if (target->Type() == ENT_SOLID)
        solid_Port().MarkRootSolidForRegen(*target);
    return ok;
}

void UndoAction::RedoRemove(EntData* target) {
    if (target == nullptr)
        return;
    target->Flags().SetDeleteState(ENT_LIVE);
    InvalidateIfVisible(target);
    if (target->Type() == ENT_DIMENSION || target->Type() == ENT_SOLID)
        undo_Services().ConstraintEntityState(*target, 0);
}

// 4 UNDO_XFORM: the command's transform, which the history inverts between passes.
void UndoAction::ApplyTransform() {
    if (entity == nullptr)
        return;
    InvalidateIfVisible(entity);
    entity->Transform(2, command->Transform());
    entity->Tessellate(1, 0, 0);
    InvalidateIfVisible(entity);
    entity->Flags().redrawMark = 1;
}

namespace {

// One entity's flag state and the saved value change places.
void ExchangeFlag(EntData* e, int32_t code, int32_t* saved) {
    if (e == nullptr)
        return;
    int32_t& value = *saved;
    FlagData& f = e->Flags();
    auto exchangeByte = [&](uint8_t& field) {
        const uint8_t current = field;
        field = static_cast<uint8_t>(value);
        value = current;
    };
    auto exchangeBit = [&](uint8_t bit) {
        const int32_t current = f.displayOptions & bit;
        f.displayOptions = static_cast<uint8_t>((f.displayOptions & ~bit) | (value != 0 ? bit : 0));
        value = current;
    };
    if (code == UNDO_FLAG_REVERSE) {
        e->Reverse();
        e->Update();
        e->DrawAs(5);
        return;
    }
    if (code == UNDO_FLAG_DESELECT) {
        const int32_t current = f.selected;
        if (e->IsVisible()) {
            selection_Port().SetEntitySelected(*e, value != 0);
        } else {
            f.SetSelected(static_cast<uint8_t>(value));
        }
        value = current;
        return;
    }
    const bool wasVisible = e->IsVisible();
    if (wasVisible || code == UNDO_FLAG_GROUP_DRAW)
        e->DrawAs(5);
    switch (code) {
        case UNDO_FLAG_DELETE:
            exchangeByte(f.deleteState);
            KeepOnExistingLayer(e);
            break;
        case UNDO_FLAG_HIDE:
        case UNDO_FLAG_SHOW:
            exchangeByte(f.hiddenState);
            break;
        case UNDO_FLAG_SHOWN_OFF:
        case UNDO_FLAG_SHOWN_ON:
            exchangeByte(f.shown);
            break;
        case UNDO_FLAG_DEFPTS_ON:
        case UNDO_FLAG_DEFPTS_OFF:
            exchangeBit(0x01);
            break;
        case UNDO_FLAG_OPTION4_ON:
        case UNDO_FLAG_OPTION4_OFF:
            exchangeBit(0x04);
            break;
        case UNDO_FLAG_OPTION2_ON:
        case UNDO_FLAG_OPTION2_OFF:
            exchangeBit(0x02);
            break;
        case UNDO_FLAG_SUBTYPE:
            exchangeByte(f.subType);
            break;
        case UNDO_FLAG_LAYER: {
            const int16_t current = f.layer;
            e->SetLayer(ExistingLayer(static_cast<int16_t>(value)), e);
            value = current;
            break;
        }
        case UNDO_FLAG_GROUP_DRAW: {
            const int32_t current = e->GroupDraw();
            e->SetGroupDraw(static_cast<uint8_t>(value));
            value = current;
            break;
        }
        case UNDO_FLAG_TRANSPARENT: {
            const int32_t current = e->Transparent();
            e->SetTransparent(static_cast<uint8_t>(value));
            value = current;
            break;
        }
        case UNDO_FLAG_SURFACE_BOOLEAN: {
            int32_t current = 0;
            UndoServices& s = undo_Services();
            if (s.GetSurfaceBoolean(*e, &current)) {
                s.SetSurfaceBoolean(*e, value);
                value = current;
            }
            break;
        }
        default:
            return;
    }
    if (e->IsVisible() || code == UNDO_FLAG_GROUP_DRAW)
        e->DrawAs(5);
    f.redrawMark = 1;
}

}  // namespace

// The reversal an UNDO_FLAGS action holds (code UNDO_FLAG_REVERSE), played
// as the UNDO_FLAG action of that code recorded after the header would be.
void UndoAction::PlayReversal() {
    if (code == UNDO_FLAG_REVERSE)
        ExchangeFlag(entity, code, &value);
}

// 5 UNDO_FLAG: the saved state and the current one change places. A grouped
// action does so for each entry, in the reverse of the recording order on undo
// and in that order on redo, as separate actions would.
void UndoAction::PlayFlag(bool undo) {
    if (!grouped) {
        ExchangeFlag(entity, code, &value);
        return;
    }
    if (undo) {
        for (auto it = flagGroup.rbegin(); it != flagGroup.rend(); ++it)
            ExchangeFlag(it->entity, it->code, &it->value);
    } else {
        for (UndoFlagEntry& entry : flagGroup)
            ExchangeFlag(entry.entity, entry.code, &entry.value);
    }
}

// 6 UNDO_MISC_DATA: the class's block goes back into the entity; the entity's
// current data, taken just before, becomes the block for the other direction.
bool UndoAction::ExchangeMiscData() {
    LOGGER_Trace("Trace_Undo", "RestoreMiscData", __FILE__, __LINE__);
    if (entity == nullptr) {
        LOGGER_Error("saveEnt", __FILE__, __LINE__);
        return true;
    }
    InvalidateIfVisible(entity);
    if (!hasMisc || callbacks.restore == nullptr) {
        InvalidateIfVisible(entity);
        entity->Flags().redrawMark = 1;
        return false;
    }
    UndoServices& s = undo_Services();
    bool keep = false;
    std::vector<unsigned char> captured;
    void* capturedRecord = nullptr;
    if (miscSize == -1) {
        capturedRecord = s.CaptureSolidRecord(*entity);
        keep = capturedRecord != nullptr;
    } else if (callbacks.capture != nullptr) {
        try {
            keep = callbacks.capture(entity, &captured);
        } catch (const std::bad_alloc&) {
            keep = false;
        }
    }
    callbacks.restore(entity, miscSize == -1 ? solidRecord : static_cast<void*>(miscBlock.data()), miscSize);
    const int32_t size = miscSize;
    ReleaseMisc();
    if (keep) {
        if (size == -1) {
            solidRecord = capturedRecord;
        } else {
            miscBlock.swap(captured);
        }
        miscSize = size == -1 ? -1 : static_cast<int32_t>(miscBlock.size());
        hasMisc = true;
    }
    InvalidateIfVisible(entity);
    entity->Flags().redrawMark = 1;
    return keep;
}

// 7 UNDO_LINKS: the saved list and the entity's list change places. Only the
// entity's own records move; its partners keep theirs (they are recorded
// themselves when they change).
void UndoAction::ExchangeLinks() {
    if (entity == nullptr || !linksSaved)
        return;
    LinkRecord* current = entity->LinkHead();
    entity->LinkHead() = copyLinks;
    copyLinks = current;
    entity->Flags().redrawMark = 1;
}

// 8 UNDO_UNGROUP: undo puts the member back into the group; redo takes it out
// again with the state it had before the undo.
void UndoAction::UndoUngroup() {
    EntData* group = entity;
    EntData* member = entity2;
    if (group == nullptr || member == nullptr)
        return;
    FlagData& f = member->Flags();
    redoOwnerSubType = f.ownerSubType;
    redoHiddenState = f.hiddenState;
    link_Add(member, group, LINK_GROUP, 0, LINK_STATE_NORMAL);
    f.ownerSubType = static_cast<int8_t>(group->IsSubType());
    selection_Port().SetEntitySelected(*member, false);
    f.hiddenState = 2;
}

void UndoAction::RedoUngroup() {
    EntData* group = entity;
    EntData* member = entity2;
    if (group == nullptr || member == nullptr)
        return;
    // The pair undo added is the newest group record between the two.
    LinkRecord* onMember = nullptr;
    for (LinkRecord* r = member->LinkHead(); r != nullptr; r = r->next) {
        if (r->type == LINK_GROUP && r->role == LINK_ROLE_PARENT && r->other == group)
            onMember = r;
    }
    if (onMember != nullptr) {
        const int16_t id = onMember->id;
        for (LinkRecord* r = group->LinkHead(); r != nullptr; r = r->next) {
            if (r->type == LINK_GROUP && r->role == LINK_ROLE_CHILD && r->other == member && r->id == id) {
                link_RemoveRecord(group, r);
                break;
            }
        }
        link_RemoveRecord(member, onMember);
    }
    FlagData& f = member->Flags();
    f.ownerSubType = redoOwnerSubType;
    f.hiddenState = redoHiddenState;
    InvalidateIfVisible(member);
}

// 9 UNDO_REPLACE_LINKS: the links move back from the replacement to the
// replaced entity; the two change places for the other direction.
void UndoAction::ExchangeReplace() {
    if (entity == nullptr || entity2 == nullptr)
        return;
    link_ReplaceEntity(entity2, entity);
    std::swap(entity, entity2);
}

// 10 UNDO_VIEW: the saved standard view and the current one change places.
void UndoAction::ExchangeView() {
    UndoServices& s = undo_Services();
    command->List()->repaint_ = true;
    EntData* view = nullptr;
    int32_t kind = 0;
    const bool haveView = s.CurrentView(&view, &kind);
    s.ApplyViewKind(value);
    if (haveView) {
        value = kind;
        entity = view;
    }
}

// 12 UNDO_LAYER_VISIBLE: the saved visibility and the current one change places.
void UndoAction::UndoLayerVisible() {
    LayerClass* table = CurrentLayerTable;
    if (layerId == 0 || table == nullptr || table->GetItem(layerId) == nullptr)
        return;
    const int32_t current = table->TestFlags(layerId, LAYER_VISIBLE) != 0 ? 1 : 0;
    table->SetVisible(layerId, static_cast<int16_t>(value));
    value = current;
}

// 13 UNDO_LAYER_WORK: undo makes the saved layer current and keeps the one it
// replaces for redo.
void UndoAction::UndoLayerWork(bool undo) {
    LayerClass* table = CurrentLayerTable;
    if (layerId == 0 || table == nullptr)
        return;
    if (undo) {
        redoLayerId = table->GetCurrentIndex();
        table->SetCurrent(layerId);
    } else {
        table->SetCurrent(redoLayerId);
    }
}

// 14 UNDO_LAYER_REMOVE: undo deletes the layer the command created, after
// keeping what redo needs to make it again (its record and the entities the
// deletion changes).
bool UndoAction::UndoLayerRemove() {
    LayerClass* table = CurrentLayerTable;
    if (layerId == 0 || table == nullptr)
        return true;
    const LayerItem* item = table->GetItem(layerId);
    if (item == nullptr)
        return true;
    try {
        layer = std::make_unique<UndoLayerSnapshot>();
        layer->id = layerId;
        layer->parent = table->GetParent(layerId);
        layer->flags = item->flags & ~LAYER_CURRENT;
        layer->hasName = item->HasName();
        if (layer->hasName)
            layer->name = item->name;
        layer->color = item->color;
        layer->pen = item->pen;
        layer->penFlag = item->penFlag;
        layer->inherited = item->inherited;
        layer->wasCurrent = table->GetCurrentIndex() == layerId;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* ent = e->GetEntity();
            if (ent != nullptr && ent->GetLayer() == layerId && ent->Flags().deleteState == ENT_LIVE)
                layer->entities.push_back({ent, ent->GetLayer(), ent->Flags().deleteState});
        }
    } catch (const std::bad_alloc&) {
        layer.reset();
    }
    // The table never deletes its current layer; a command without a recorded
    // current layer leaves none current, as before the layer existed.
    if (table->GetCurrentIndex() == layerId)
        table->SetCurrent(-1);
    table->DeleteLayer(layerId, 0, 0);
    return layer != nullptr;
}

void UndoAction::RedoLayerRemove() {
    LayerClass* table = CurrentLayerTable;
    if (layer == nullptr || table == nullptr)
        return;
    const int16_t id =
        table->AddItem(layer->flags & LAYER_KIND_MASK, layer->hasName ? layer->name.c_str() : nullptr,
                       layer->parent, 0, layer->penFlag, &layer->pen, layer->inherited);
    if (id != layer->id) {
        LOGGER_Error("RedoLayerRemove: the layer came back under another id", __FILE__, __LINE__);
        return;
    }
    LayerItem* item = table->GetItem(id);
    item->flags = layer->flags;
    item->color = layer->color;
    for (const UndoLayerSnapshot::Entity& e : layer->entities) {
        e.entity->Flags().layer = e.layer;
        e.entity->Flags().SetDeleteState(e.deleteState);
    }
    if (layer->wasCurrent)
        table->SetCurrent(id);
    layer.reset();
}

// 15 UNDO_ACURVE_COPY: the curve takes the saved copy's geometry; a copy of its
// current geometry becomes the saved copy for the other direction.
bool UndoAction::ExchangeCurveCopy() {
    if (entity == nullptr || curveCopy == nullptr)
        return false;
    std::unique_ptr<EntData> current(entity->Clone(Matrix3D()));
    InvalidateIfVisible(entity);
    entity->Assign(curveCopy.get());
    InvalidateIfVisible(entity);
    entity->Flags().redrawMark = 1;
    curveCopy = std::move(current);
    return curveCopy != nullptr;
}

// 16 UNDO_LIST_ORDER: the saved order of the model list and its present one
// change places; entities the list no longer holds are passed over.
void UndoAction::ExchangeListOrder() {
    if (ModelList == nullptr)
        return;
    std::vector<EntData*> present = ModelList->Order();
    ModelList->Reorder(listOrder);
    listOrder.swap(present);
    // The drawing order changed: the view is drawn again after the pass.
    command->List()->repaint_ = true;
}
