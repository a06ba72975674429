// The entity lists: elements, owning and borrowing lists, the document's list
// pointers, and the model-list tidying after reads.
#include "modeling/cad_entities/entity/entlist.h"

#include <new>
#include <vector>

#include "modeling/appstate/appstate.h"
#include "modeling/base/mem.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlinks_port.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/undo/hook/undo.h"

namespace {
// The source name under which the lists report.
constexpr const char* kSource = "modeling/cad_entities/entity/entlist";

// The clipboard's list, an owning entity list, made, freed and counted for the
// application state (entlist_ClipboardListPort).
EntListClass* MakeClipboardList() {
    return new EntListClass(EntListOwnership::Owning);
}
void DestroyClipboardList(EntListClass* list) {
    delete list;
}
int32_t CountClipboardList(const EntListClass* list) {
    return list->Count();
}
}  // namespace

ClipboardListPort entlist_ClipboardListPort() {
    return {&MakeClipboardList, &DestroyClipboardList, &CountClipboardList};
}

EntListClass* ModelList = nullptr;
EntListClass* ViewList = nullptr;

// ---- elements -------------------------------------------------------------------

EntListElement::EntListElement() {
    LOGGER_Error("EntListElement::EntListElement -- never use the default constructor", kSource, __LINE__);
}

void EntListElement::SetEntity(EntData* entity, bool deleteIt) {
    ent_NoteExtentsChanged();
    EntListClass* list = owner_;
    if (entity != nullptr) {
        if (entity == entity_)
            return;
        if (list != nullptr && list->IsOwning()) {
            if (!list->Adopt(entity))
                return;  // owned elsewhere: refused
            if (entity_ != nullptr)
                list->Release(entity_);
        }
        entity_ = entity;
        return;
    }
    EntData* old = entity_;
    entity_ = nullptr;
    if (old == nullptr)
        return;
    if (list != nullptr && list->IsOwning()) {
        list->Release(old);
        if (deleteIt)
            delete old;
    } else if (deleteIt) {
        LOGGER_Error("EntListElement::SetEntity -- a borrowing list does not delete its entities", kSource,
                     __LINE__);
    }
}

// ---- lists ------------------------------------------------------------------------

EntListClass::~EntListClass() {
    Clear(IsOwning() ? 1 : 0);
}

EntData* EntListClass::HeadEntity() const {
    return head_ ? head_->entity_ : nullptr;
}
EntData* EntListClass::TailEntity() const {
    return tail_ ? tail_->entity_ : nullptr;
}

bool EntListClass::Adopt(EntData* entity) {
    if (!IsOwning())
        return true;
    if (entity->owningList_ != nullptr) {
        LOGGER_Error(entity->owningList_ == this ? "EntListClass::Append -- entity already in this list"
                                                 : "EntListClass::Append -- entity owned by another list",
                     kSource, __LINE__);
        return false;
    }
    entity->owningList_ = this;
    return true;
}

void EntListClass::Release(EntData* entity) {
    if (IsOwning() && entity != nullptr && entity->owningList_ == this)
        entity->owningList_ = nullptr;
}

bool EntListClass::NewElement(EntData* entity, EntListElement** out) {
    *out = nullptr;
    if (entity == nullptr || entity->Type() == ENT_TYPE_NONE)
        return false;
    EntListElement* element = new (std::nothrow) EntListElement(this);
    if (!MEM_CheckAlloc(element, "EntListElement"))
        return false;
    if (!Adopt(entity)) {
        delete element;
        return false;
    }
    element->entity_ = entity;
    *out = element;
    ent_NoteExtentsChanged();
    return true;
}

bool EntListClass::Append(EntData* entity) {
    EntListElement* element = nullptr;
    if (!NewElement(entity, &element))
        return false;
    element->prev_ = tail_;
    if (tail_ != nullptr)
        tail_->next_ = element;
    tail_ = element;
    if (head_ == nullptr)
        head_ = element;
    return true;
}

bool EntListClass::InsertBefore(EntData* existing, EntData* entity) {
    EntListElement* found = head_;
    while (found != nullptr && found->Holds(existing) == nullptr)
        found = found->next_;
    if (found == nullptr)
        return Append(entity);
    EntListElement* element = nullptr;
    if (!NewElement(entity, &element))
        return false;
    element->next_ = found;
    element->prev_ = found->prev_;
    if (found->prev_ != nullptr) {
        found->prev_->next_ = element;
    } else {
        head_ = element;
    }
    found->prev_ = element;
    return true;
}

EntListElement* EntListClass::Remove(EntListElement* element) {
    if (element == nullptr || element->IsOwner(this) == nullptr) {
        LOGGER_Error("EntListClass::Remove -- not (cur && cur->IsOwner(this))", kSource, __LINE__);
        return element;
    }
    EntListElement* prev = element->prev_;
    if (prev != nullptr)
        prev->next_ = element->next_;
    if (element->next_ != nullptr)
        element->next_->prev_ = prev;
    if (head_ == element)
        head_ = element->next_;
    if (tail_ == element)
        tail_ = prev;
    Release(element->entity_);
    delete element;
    ent_NoteExtentsChanged();
    return prev;
}

EntListElement* EntListClass::RemoveEntity(EntData* entity) {
    for (EntListElement* e = head_; e != nullptr; e = e->next_) {
        if (e->Holds(entity) != nullptr)
            return Remove(e);
    }
    return nullptr;
}

EntListElement* EntListClass::NextAfter(const EntData* entity) const {
    if (entity == nullptr)
        return head_;
    for (EntListElement* e = head_; e != nullptr; e = e->next_) {
        if (e->Holds(entity) != nullptr)
            return e->next_;
    }
    return nullptr;
}

void EntListClass::Clear(int16_t deleteThem) {
    if (deleteThem != 0 && !IsOwning() && head_ != nullptr) {
        LOGGER_Error("EntListClass::Clear -- a borrowing list does not delete its entities", kSource,
                     __LINE__);
    }
    // The chain is unhooked first and walked through clearing_, so that an
    // entity whose destructor deletes another entity of this list finds that
    // entity's pending element (ForgetDeleted) instead of leaving it to be
    // deleted a second time.
    ent_NoteExtentsChanged();
    // Links go before any entity does, while both ends of each are alive: an
    // entity taken out by undo keeps its own side of a link (for the redo),
    // and deleting its partner first would leave that side pointing at
    // freed memory for the entity's own destructor to follow.
    if (deleteThem != 0 && IsOwning()) {
        for (EntListElement* e = head_; e != nullptr; e = e->next_)
            if (EntData* entity = e->GetEntity(); entity != nullptr && entity->LinkHead() != nullptr)
                ent_LinkPort().RemoveAll(entity, 0, 0);
    }
    clearing_ = head_;
    head_ = tail_ = nullptr;
    while (clearing_ != nullptr) {
        EntListElement* e = clearing_;
        clearing_ = e->next_;
        e->next_ = e->prev_ = nullptr;
        e->SetEntity(nullptr, deleteThem != 0 && IsOwning());
        delete e;
    }
}

void EntListClass::DeleteAll(EntListClass* list) {
    if (list != nullptr)
        list->Clear(1);
}

void EntListClass::Reset() {
    Clear(0);
}

int32_t EntListClass::Count() const {
    int32_t n = 0;
    for (EntListElement* e = head_; e != nullptr; e = e->next_)
        ++n;
    return n;
}

void EntListClass::ForgetDeleted(EntData* entity) {
    for (EntListElement* e = head_; e != nullptr;) {
        EntListElement* next = e->next_;
        if (e->entity_ == entity)
            Remove(e);
        e = next;
    }
    for (EntListElement* e = clearing_; e != nullptr; e = e->next_) {
        if (e->entity_ == entity)
            e->entity_ = nullptr;
    }
    entity->owningList_ = nullptr;
}

// ---- model-list tidying -------------------------------------------------------

int32_t entlist_PurgeTemporary(EntData* after) {
    if (ModelList == nullptr)
        return 0;
    // One walk finds the temporaries; a model without any (the usual case)
    // is not walked again.
    std::vector<EntListElement*> temporaries;
    for (EntListElement* e = ModelList->NextAfter(after); e != nullptr; e = e->Next())
        if (EntData* ent = e->GetEntity(); ent != nullptr && ent->Flags().DeleteState() == ENT_TEMPORARY)
            temporaries.push_back(e);
    if (temporaries.empty())
        return 0;
    SelectionPort& selection = selection_Port();
    selection.BeginEndUpdate(1);
    // Every link of a temporary entity goes before any of them is deleted, so
    // that no record names an entity that is gone.
    for (EntListElement* e : temporaries)
        ent_LinkPort().RemoveAll(e->GetEntity(), 0, 0);
    int32_t count = 0;
    for (EntListElement* e : temporaries) {
        EntData* ent = e->GetEntity();
        ModelList->Remove(e);
        if (ent == nullptr)
            continue;
        selection.ForgetEntity(*ent);
        // Only the owning model list deletes; a temporary list swapped in only drops the entity.
        if (ModelList->IsOwning())
            delete ent;
        ++count;
    }
    selection.BeginEndUpdate(2);
    return count;
}

void entlist_MarkHiddenUnlinked(EntData* after) {
    if (ModelList == nullptr)
        return;
    for (EntListElement* e = ModelList->NextAfter(after); e != nullptr; e = e->Next()) {
        EntData* ent = e->GetEntity();
        if (ent == nullptr || ent->Flags().hiddenState == 0 || ent_LinkPort().Count(ent) != 0)
            continue;
        if (ent->Type() == ENT_SOLID || ent->Type() == ENT_ASURF)
            ent->Flags().SetDeleteState(ENT_TEMPORARY);
    }
}

void entlist_CleanUp(int mode, EntData* after) {
    if (ModelList == nullptr)
        return;
    entlist_MarkHiddenUnlinked(after);
    if (mode == 1) {
        // Entities kept for undo go only once no history can bring them back:
        // deleting them under a live history would leave its records naming
        // freed entities.
        const UndoRecorder* history = undo_GetRecorder();
        const bool keptForUndo = history != nullptr && history->HoldsCommands();
        for (EntListElement* e = ModelList->NextAfter(after); e != nullptr; e = e->Next()) {
            EntData* ent = e->GetEntity();
            if (ent == nullptr)
                continue;
            FlagData& f = ent->Flags();
            if (f.deleteState == ENT_DELETED && !keptForUndo)
                f.SetDeleteState(ENT_TEMPORARY);
            if (ent->Type() == ENT_SOLID && f.subType == 53 && f.deleteState == ENT_LIVE &&
                ent_LinkPort().Count(ent) == 0)
                f.SetDeleteState(ENT_TEMPORARY);
        }
    }
    entlist_PurgeTemporary(after);
}
