// The entity lists: elements, owning and borrowing lists, the document's list
// pointers, and the model-list tidying after reads.
#include "modeling/cad_entities/entity/entlist.h"

#include <new>
#include <unordered_map>
#include <unordered_set>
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

void EntListClass::TakeAll(EntListClass& other) {
    if (&other == this || other.ownership_ != ownership_ || other.head_ == nullptr)
        return;
    for (EntListElement* e = other.head_; e != nullptr; e = e->next_) {
        e->owner_ = this;
        if (IsOwning() && e->entity_ != nullptr)
            e->entity_->owningList_ = this;
    }
    other.head_->prev_ = tail_;
    if (tail_ != nullptr)
        tail_->next_ = other.head_;
    else
        head_ = other.head_;
    tail_ = other.tail_;
    other.head_ = other.tail_ = nullptr;
    ent_NoteExtentsChanged();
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

void EntListClass::Unlink(EntListElement* element) {
    if (element->prev_ != nullptr)
        element->prev_->next_ = element->next_;
    else
        head_ = element->next_;
    if (element->next_ != nullptr)
        element->next_->prev_ = element->prev_;
    else
        tail_ = element->prev_;
    element->prev_ = nullptr;
    element->next_ = nullptr;
}

void EntListClass::MoveToHead(EntListElement* element) {
    if (element == nullptr || element->owner_ != this || head_ == element)
        return;
    Unlink(element);
    element->next_ = head_;
    if (head_ != nullptr)
        head_->prev_ = element;
    head_ = element;
    if (tail_ == nullptr)
        tail_ = element;
}

void EntListClass::MoveToTail(EntListElement* element) {
    if (element == nullptr || element->owner_ != this || tail_ == element)
        return;
    Unlink(element);
    element->prev_ = tail_;
    if (tail_ != nullptr)
        tail_->next_ = element;
    tail_ = element;
    if (head_ == nullptr)
        head_ = element;
}

void EntListClass::SwapWithNext(EntListElement* element) {
    if (element == nullptr || element->owner_ != this || element->next_ == nullptr)
        return;
    EntListElement* b = element->next_;
    EntListElement* before = element->prev_;
    EntListElement* after = b->next_;
    if (before != nullptr)
        before->next_ = b;
    else
        head_ = b;
    if (after != nullptr)
        after->prev_ = element;
    else
        tail_ = element;
    b->prev_ = before;
    b->next_ = element;
    element->prev_ = b;
    element->next_ = after;
}

std::vector<EntData*> EntListClass::Order() const {
    std::vector<EntData*> out;
    for (EntListElement* e = head_; e != nullptr; e = e->next_)
        out.push_back(e->entity_);
    return out;
}

void EntListClass::Reorder(const std::vector<EntData*>& order) {
    // A borrowing list may hold an entity twice: only its first element is
    // placed by `order`, the others keep their turn among the rest.
    std::unordered_map<const EntData*, EntListElement*> byEntity;
    std::vector<EntListElement*> elements;
    for (EntListElement* e = head_; e != nullptr; e = e->next_) {
        elements.push_back(e);
        byEntity.emplace(e->entity_, e);
    }
    std::vector<EntListElement*> chain;
    chain.reserve(elements.size());
    std::unordered_set<const EntListElement*> placed;
    for (EntData* entity : order) {
        auto it = byEntity.find(entity);
        if (it == byEntity.end() || !placed.insert(it->second).second)
            continue;  // not held, or named a second time
        chain.push_back(it->second);
    }
    for (EntListElement* e : elements)
        if (placed.count(e) == 0)
            chain.push_back(e);
    EntListElement* prev = nullptr;
    for (EntListElement* e : chain) {
        e->prev_ = prev;
        if (prev != nullptr)
            prev->next_ = e;
        prev = e;
    }
    if (prev != nullptr)
        prev->next_ = nullptr;
    head_ = chain.empty() ? nullptr : chain.front();
    tail_ = prev;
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
        // A deleted entity is left to the deleted-state rule of the clean-up,
        // which waits while a history could bring it back: an emptied sketch
        // is hidden, unlinked and deleted, and the command that emptied it
        // still names it.
        if (ent == nullptr || ent->Flags().hiddenState == 0 || ent->Flags().deleteState == ENT_DELETED ||
            ent_LinkPort().Count(ent) != 0)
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
