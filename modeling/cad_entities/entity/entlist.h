// EntListClass: the doubly linked list of entity references on which the entity
// model runs, and the document's lists ModelList and ViewList.
//
// Ownership is explicit. A list is made either owning (the document's model
// list, its view list and the clipboard) or borrowing (every other list: a
// selection copy, a list of entities to write, a list handed to a dialog).
//   - An owning list deletes what it still holds when it is cleared with
//     deletion or destroyed. It refuses an entity that it or another owning
//     list already holds, so no entity is ever deleted twice. Removing an
//     entity from it hands the entity back to the caller.
//   - A borrowing list never deletes an entity: its destructor and Clear only
//     free its elements; a request to delete through it is reported and refused.
//     It may hold one entity several times.
// An entity deleted while an owning list still holds it leaves that list first.
//
// Walking: from GetHead along Next, skipping null entities. A walk that removes
// the current entity continues from the element RemoveEntity returns (its Next),
// or from the head when that is null. Appending during a walk is allowed.
#pragma once

#include <cstdint>
#include <vector>

class EntData;
class EntListClass;
struct ClipboardListPort;

class EntListElement {
  public:
    explicit EntListElement(EntListClass* owner) : owner_(owner) {}
    // Must not be used: reports and leaves every field null.
    EntListElement();
    EntListElement(const EntListElement&) = delete;
    EntListElement& operator=(const EntListElement&) = delete;

    EntListElement* Next() const { return next_; }
    EntListElement* Prev() const { return prev_; }
    EntData* GetEntity() const { return entity_; }
    // A non-null entity replaces the held one (the old one is not deleted; an
    // owning list hands it back). Null empties the element and, when deleteIt is
    // set and the element's list owns the entity, deletes it.
    void SetEntity(EntData* entity, bool deleteIt);
    // The held entity when entity is non-null and the same, else null.
    EntData* Holds(const EntData* entity) const {
        return entity != nullptr && entity == entity_ ? entity_ : nullptr;
    }
    // The owner when list is null or the owner, else null.
    EntListClass* IsOwner(const EntListClass* list) const {
        return list == nullptr || list == owner_ ? owner_ : nullptr;
    }

  private:
    friend class EntListClass;
    EntListClass* owner_ = nullptr;
    EntData* entity_ = nullptr;
    EntListElement* next_ = nullptr;
    EntListElement* prev_ = nullptr;
};

enum class EntListOwnership { Borrowing, Owning };

class EntListClass {
  public:
    explicit EntListClass(EntListOwnership ownership = EntListOwnership::Borrowing) : ownership_(ownership) {}
    // An owning list deletes the entities it still holds; a borrowing one only frees its elements.
    ~EntListClass();
    EntListClass(const EntListClass&) = delete;
    EntListClass& operator=(const EntListClass&) = delete;

    bool IsOwning() const { return ownership_ == EntListOwnership::Owning; }

    // Null for an empty list and for a null list.
    static EntListElement* GetHead(const EntListClass* list) { return list ? list->head_ : nullptr; }
    static EntListElement* GetTail(const EntListClass* list) { return list ? list->tail_ : nullptr; }
    EntListElement* GetHead() const { return head_; }
    EntListElement* GetTail() const { return tail_; }
    EntData* HeadEntity() const;
    EntData* TailEntity() const;
    static EntListElement* Next(const EntListElement* e) { return e ? e->next_ : nullptr; }
    static EntListElement* Prev(const EntListElement* e) { return e ? e->prev_ : nullptr; }

    // Adds at the tail. Refuses (false) a null entity, an entity of type 0, a
    // failed allocation, and for an owning list an entity already owned by a list.
    bool Append(EntData* entity);
    // Moves every element of another list of the same ownership to this
    // list's tail, in order, without making or freeing any (an owning list
    // takes over the entities); the other list is left empty. Nothing happens
    // for this list itself or a list of the other ownership.
    void TakeAll(EntListClass& other);
    // Adds in front of the first element holding `existing`; appends when none does.
    bool InsertBefore(EntData* existing, EntData* entity);
    // Unlinks and frees the element (never deletes the entity); gives the
    // element before it (null for the head). An element of another list (or null)
    // is reported and returned unchanged.
    EntListElement* Remove(EntListElement* element);
    // Remove of the first element holding the entity; null when none does.
    EntListElement* RemoveEntity(EntData* entity);
    // The element after the first one holding entity; the head for null.
    EntListElement* NextAfter(const EntData* entity) const;
    // Frees every element; with deleteThem an owning list deletes the entities
    // (a borrowing list reports the request and deletes nothing).
    void Clear(int16_t deleteThem);
    // Null-safe Clear with deletion.
    static void DeleteAll(EntListClass* list);
    // Forgets every element without touching the entities (the elements are
    // still freed; an owning list hands its entities back).
    void Reset();
    // Number of elements (walks the list).
    int32_t Count() const;

    // ---- draw order: elements relinked in place, none made or freed ----
    // An element of this list becomes the head / the tail (nothing when it is
    // already there or belongs to another list).
    void MoveToHead(EntListElement* element);
    void MoveToTail(EntListElement* element);
    // The element and the one after it change places (nothing at the tail).
    void SwapWithNext(EntListElement* element);
    // The entities in list order.
    std::vector<EntData*> Order() const;
    // Relinks the elements so that the entities of `order` that the list holds
    // come first, in that order; elements of entities `order` does not name
    // follow in their present order. Nothing is made, freed or lost.
    void Reorder(const std::vector<EntData*>& order);

  private:
    friend class EntListElement;
    void Unlink(EntListElement* element);
    bool NewElement(EntData* entity, EntListElement** out);
    bool Adopt(EntData* entity);
    void Release(EntData* entity);
    friend class EntData;
    // Called by an entity's destructor while this owning list still holds it.
    void ForgetDeleted(EntData* entity);

    EntListElement* head_ = nullptr;
    EntListElement* tail_ = nullptr;
    EntListElement* clearing_ = nullptr;  // the rest of the chain while Clear runs
    EntListOwnership ownership_;
};

// The lists of the current drawing window's document; null when there is none.
// A walk may point ModelList at a temporary list and restore it afterwards.
extern EntListClass* ModelList;
extern EntListClass* ViewList;

// How the application state makes, frees and counts the clipboard's list (an
// owning entity list); the program installs it (app_SetClipboardListPort)
// before the state object is made.
ClipboardListPort entlist_ClipboardListPort();

// Removes from the model list, out of the selection, and deletes every
// entity in delete state 1 after `after` (all when null), their links removed
// first. Gives the number deleted.
int32_t entlist_PurgeTemporary(EntData* after = nullptr);
// Every solid or kernel surface after `after` (all when null) that is hidden
// (hidden state not 0), not in the deleted state and has no links becomes
// temporary.
void entlist_MarkHiddenUnlinked(EntData* after);
// The one clean-up of document reading and writing: entlist_MarkHiddenUnlinked,
// then with mode 1 every entity in the deleted state (only while no history
// holds commands that could bring it back) and every history holder (solid of
// subtype 53) without links become temporary; then the temporaries after
// `after` are purged.
void entlist_CleanUp(int mode, EntData* after);
