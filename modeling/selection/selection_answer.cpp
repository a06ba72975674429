// The selection set behind the selection port (see selection_answer.h).
#include "modeling/selection/selection_answer.h"

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"

void SelectionAnswer::DeselectAll(bool bracket) {
    if (gSelect == nullptr) {
        // The qualified name picks the port's own version; an unqualified call would dispatch back
        // to this override and recurse without end.
        SelectionPort::DeselectAll(bracket);
        return;
    }
    gSelect->DeselectAll(bracket);
}

void SelectionAnswer::Select(EntData* entity, bool deselectFirst, int value, bool bracket) {
    if (gSelect == nullptr) {
        // Deselecting comes first, since afterwards it would clear the entity just selected.
        // Without the set, any nonzero value simply means selected.
        if (deselectFirst)
            SelectionPort::DeselectAll(bracket);
        if (entity != nullptr)
            SelectionPort::SetEntitySelected(*entity, value != 0);
        return;
    }
    gSelect->Select(entity, deselectFirst, static_cast<uint8_t>(value), bracket);
}

void SelectionAnswer::SetEntitySelected(EntData& entity, bool selected) {
    if (gSelect == nullptr) {
        SelectionPort::SetEntitySelected(entity, selected);
        return;
    }
    if (!selected) {
        // The records go first, then the byte is cleared explicitly, so it ends at 0 even for an
        // entity that had no record.
        gSelect->ForgetEntity(&entity);
        entity.Flags().SetSelected(0);
        return;
    }
    PickResult record;
    record.entity = &entity;
    record.redraw = 0;
    // AddRecord also answers false for a duplicate, so HasRecord is asked first: an entity already
    // recorded still gets its byte set below, while a record that could not be added leaves the
    // byte as it was.
    if (!gSelect->HasRecord(&entity, -1) && !gSelect->AddRecord(record, 1, false))
        return;
    entity.Flags().SetSelected(1);
}

void SelectionAnswer::ForgetEntity(const EntData& entity) {
    if (gSelect != nullptr)
        gSelect->ForgetEntity(&entity);
}

void SelectionAnswer::BeginEndUpdate(int mode) {
    if (gSelect != nullptr) {
        gSelect->BeginEndUpdate(mode);
        return;
    }
    // Without the set the bracket still nests and refreshes at its outermost end.
    if (mode == SEL_UPDATE_BEGIN) {
        ++depth_;
    } else if (mode == SEL_UPDATE_RESET) {
        depth_ = 0;
    } else if (mode == SEL_UPDATE_END) {
        // Begin, begin, end, end takes depth_ through 1, 2, 1, 0 and refreshes once, at the last
        // end. An end at 0 stays at 0 and refreshes too.
        depth_ = depth_ > 0 ? depth_ - 1 : 0;
        if (depth_ == 0)
            selection_RefreshViews();
    }
}

int32_t SelectionAnswer::CountSelected(bool all) {
    return gSelect != nullptr ? gSelect->CountSelected(all) : SelectionPort::CountSelected(all);
}

void SelectionAnswer::CollectSelected(bool fromSelList, kelList* list) {
    if (gSelect != nullptr) {
        gSelect->CollectSelected(fromSelList, list);
        return;
    }
    // Without the set the selected bytes are the selection, in model-list order.
    if (list == nullptr)
        return;
    // fromSelList has no effect here, as there is no selection order to follow. Entities are
    // appended to whatever the list already holds, and those not ENT_LIVE are skipped even when
    // their byte is set.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && entity->Flags().selected != 0 && entity->Flags().deleteState == ENT_LIVE)
            list->Add(entity);
    }
}

void SelectionAnswer::HighlightEntity(EntData& entity, int mode) {
    selection_Host().HighlightEntity(entity, mode);
}

void SelectionAnswer::Create() {
    selection_Create();
}

void SelectionAnswer::Delete() {
    selection_Delete();
}

bool SelectionAnswer::GetVertexMode() const {
    // False without a set, although a new set starts with the mode on.
    return gSelect != nullptr && gSelect->GetVertexMode();
}

void SelectionAnswer::SetVertexMode(bool on) {
    if (gSelect != nullptr)
        gSelect->SetVertexMode(on);
}

bool SelectionAnswer::SelectAll(int mode, int32_t category) {
    return gSelect != nullptr && gSelect->SelectAll(mode, category);
}

void SelectionAnswer::ResetPickResult() {
    ClearPickBuffer();
}

void SelectionAnswer::RaisePickRestart() {
    if (gSelect != nullptr)
        gSelect->pickRestart = 1;
}

int32_t SelectionAnswer::PickCount() {
    // Counts records, not entities: one entity with two sub-element records gives 2.
    return gSelect != nullptr ? gSelect->Count() : 0;
}

EntData* SelectionAnswer::FirstPicked() {
    return gSelect != nullptr && gSelect->Count() > 0 ? gSelect->Record(0).entity : nullptr;
}

void SelectionAnswer::ClearPickBuffer() {
    if (gSelect == nullptr)
        return;
    // Only the hits of the current pick are emptied; SelList and the selected bytes stay.
    for (PickResult& hit : gSelect->HitScratch)
        hit.Clear();
    gSelect->hitCount = 0;
}

bool SelectionAnswer::PickingFaces() const {
    return gSelect != nullptr && (gSelect->SelectionMask.subElements & PICK_SUB_FACES) != 0;
}

int32_t SelectionAnswer::CollectPickedFaces(EntData& entity, std::vector<int32_t>* faces) {
    // Ids are appended and only positive ones count: records holding 0, 5 and 7 add two ids and
    // return 2.
    return gSelect != nullptr ? gSelect->CollectSelectedIds(&entity, faces) : 0;
}
