// Replacing entities in the link graph: one entity by another, a generation of
// children by a new one, one link's input by another (see linkedit.h).
#include "modeling/cad_entities/links/linkedit.h"

#include <unordered_set>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"

namespace {

bool IsVisible(const EntData* e) {
    return e != nullptr && e->IsVisible();
}

void Invalidate(EntData* e) {
    if (IsVisible(e))
        e->DrawAs(5);
}

EntData* EntityAt(const kelList* list, int32_t i) {
    return static_cast<EntData*>(list->GetAt(i));
}

// Points every record of `holder` that names old at new; true when any changed.
bool RetargetRecords(EntData* holder, EntData* oldEntity, EntData* newEntity) {
    bool changed = false;
    for (LinkRecord* r = holder->LinkHead(); r != nullptr; r = r->next) {
        if (r->other == oldEntity) {
            link_SetRecordTarget(newEntity, r);
            changed = true;
        }
    }
    return changed;
}

// An entity that already sits in a list is left there, so the callers below can pass one that is
// in the model without listing it twice.
void AppendToModel(EntData* e) {
    if (ModelList != nullptr && e != nullptr && e->OwningList() == nullptr)
        ModelList->Append(e);
}

}  // namespace

// The new entity takes over old's record list itself, not a copy, and old ends without records.
// When no other entity names old, nothing changes at all: the new entity even keeps its own links.
void link_ReplaceEntity(EntData* oldEntity, EntData* newEntity) {
    if (oldEntity == nullptr || newEntity == nullptr || oldEntity == newEntity)
        return;

    // Everyone that names old: its partners (through old's own list) and any
    // model entity with a one-sided record naming it.
    std::vector<EntData*> holders;
    std::unordered_set<EntData*> seen;
    // The same entity can turn up in the model walk and again, once per record, through old's
    // list; `seen` keeps it in `holders` once.
    auto consider = [&](EntData* e) {
        if (e == nullptr || e == oldEntity || seen.count(e) != 0)
            return;
        for (LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next) {
            if (r->other == oldEntity) {
                seen.insert(e);
                holders.push_back(e);
                return;
            }
        }
    };
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next())
        consider(el->GetEntity());
    // Reaches partners that are not in the model list, which the walk above cannot find.
    for (LinkRecord* r = oldEntity->LinkHead(); r != nullptr; r = r->next)
        consider(r->other);
    if (holders.empty())
        return;

    // The replacement's own links go first, both records of every pair, so no
    // partner is left naming it through a record it no longer answers.
    if (newEntity->LinkHead() != nullptr) {
        link_ShowStatus(LINK_TEXT_REPLACED_HAS_LINKS);
        // The head is read afresh each round because removing the pair takes that record out of
        // the list.
        while (LinkRecord* r = newEntity->LinkHead())
            link_RemovePair(newEntity, r);
    }

    // `holders` was filled before the new entity lost its links. If it named old itself it is
    // still in there, but with no records left to retarget, so it does not get into `changed`.
    std::vector<EntData*> changed;
    for (EntData* h : holders) {
        if (RetargetRecords(h, oldEntity, newEntity))
            changed.push_back(h);
    }
    link_ForgetRunEnds();
    newEntity->LinkHead() = oldEntity->LinkHead();
    // Both entities would otherwise hold the same records, and removing one through old would
    // damage the new entity's list.
    oldEntity->LinkHead() = nullptr;
    // Records of old that named new (the two were linked) would now name their holder.
    for (LinkRecord* r = newEntity->LinkHead(); r != nullptr;) {
        // Read before the removal, after which r can no longer be followed.
        LinkRecord* next = r->next;
        if (r->other == newEntity)
            link_RemoveRecord(newEntity, r);
        r = next;
    }
    // Propagation waits until the partners' records and the moved list both name the new entity.
    for (EntData* h : changed)
        link_Propagate(0, h);
    link_Propagate(0, newEntity);
}

// Replaces one link only, the first record of holder that names old. The new link has newEntity as
// parent and holder as child, and keeps the type, id and state of the former one.
void link_Retarget(EntData* oldEntity, EntData* newEntity, EntData* holder) {
    if (holder == nullptr || oldEntity == nullptr || newEntity == nullptr || oldEntity == newEntity)
        return;
    LinkRecord* r = link_FindRecordTo(holder, oldEntity);
    if (r == nullptr)
        return;
    // Copied out first, since r does not outlive the unlinking.
    const uint8_t type = r->type;
    const int16_t id = r->id;
    const uint8_t state = r->state;
    link_Unlink(holder, oldEntity);
    link_Add(newEntity, holder, type, id, state);
    link_Propagate(0, newEntity);
}

// Old and new children are paired by position. With three old children and five new ones, entries
// 0 to 2 replace their predecessors and 3 and 4 are linked to the parent as additional children;
// with three old and two new, the old child at index 2 is surplus and goes.
void link_ReplaceChildren(EntData* parent, kelList* newList, uint8_t type) {
    if (parent == nullptr || newList == nullptr)
        return;
    // Collected before anything is replaced, because link_FindChild counts through the parent's
    // records and the replacements below change what those name.
    std::vector<EntData*> oldChildren;
    EntData* child = nullptr;
    for (int n = 1; link_FindChild(parent->LinkHead(), type, n, &child); ++n)
        oldChildren.push_back(child);

    const int32_t count = newList->GetCount();
    EntData* lastReplaced = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        EntData* fresh = EntityAt(newList, i);
        if (fresh == nullptr)
            continue;
        AppendToModel(fresh);
        if (static_cast<std::size_t>(i) < oldChildren.size()) {
            EntData* old = oldChildren[static_cast<std::size_t>(i)];
            link_ReplaceEntity(old, fresh);
            // Must come before old is marked deleted further down, or the new child would inherit
            // that state.
            fresh->Flags().SetDeleteState(old->Flags().deleteState);
            fresh->Flags().hiddenState = old->Flags().hiddenState;
            EntData::CopyAttributes(old, fresh);
            if (IsVisible(old)) {
                old->DrawAs(5);
                Invalidate(fresh);
            }
            old->Flags().SetDeleteState(ENT_DELETED);
            lastReplaced = old;
        } else {
            link_Add(parent, fresh, type, 0, LINK_STATE_NORMAL);
            // An additional child has no predecessor, so it takes the attributes of the last child
            // replaced; if none was, it keeps its own.
            if (lastReplaced != nullptr)
                EntData::CopyAttributes(lastReplaced, fresh);
            fresh->Flags().shown = 1;
            Invalidate(fresh);
        }
    }

    std::vector<EntData*> surplus;
    // A negative count is taken as zero, which makes every old child surplus; cast directly it
    // would become a huge index and skip them all.
    for (std::size_t i = static_cast<std::size_t>(count < 0 ? 0 : count); i < oldChildren.size(); ++i) {
        EntData* old = oldChildren[i];
        Invalidate(old);
        old->Flags().SetDeleteState(ENT_TEMPORARY);
        link_DeleteLinked(old, 0, 1);
        surplus.push_back(old);
    }
    // Records go in a second loop, so that link_DeleteLinked has run for the whole surplus while
    // the links were still in place.
    for (EntData* old : surplus)
        link_RemoveAll(old, 0, 0);
}

// Works in two passes: old curves are matched first, then new curves still unmarked are linked to
// owner. If A matches X while B has no counterpart, X takes over A's links, B loses its own unless
// the view keeps unmatched curves, and a remaining Y is linked as a new child. Mode 1 copies all
// attributes to a match, mode 2 only the layer, any other value neither.
void link_ReplaceCurves(kelList* oldList, kelList* newList, EntData* owner, int attributeMode, uint8_t type) {
    if (oldList == nullptr || newList == nullptr)
        return;
    LinkServices& s = link_Services();
    LinkRegenPhaseScope phase(2);
    // The current-point word of a new curve marks it matched.
    for (int32_t i = 0; i < newList->GetCount(); ++i) {
        if (EntData* fresh = EntityAt(newList, i))
            fresh->Flags().currentPoint = 0;
    }
    // Only an owner of type ENT_AUXVIEW can ask for this; old curves without a counterpart then
    // stay as they are, links included.
    const bool keepUnmatched =
        owner != nullptr && owner->Type() == ENT_AUXVIEW && s.AuxViewKeepsUnmatched(*owner);
    int16_t layer = 0;
    for (int32_t i = 0; i < oldList->GetCount(); ++i) {
        EntData* old = EntityAt(oldList, i);
        if (old == nullptr || !s.IsCurve(*old))
            continue;
        if (EntData* match = s.curve_FindCounterpart(*old, *newList)) {
            link_ReplaceEntity(old, match);
            if (attributeMode == 1)
                EntData::CopyAttributes(old, match);
            else if (attributeMode == 2)
                match->SetLayer(old->GetLayer(), match);
            Invalidate(old);
            Invalidate(match);
            old->Flags().SetDeleteState(ENT_TEMPORARY);
            match->Flags().currentPoint = 1;
            AppendToModel(match);
        } else if (!keepUnmatched) {
            link_RemoveAll(old, 0, 0);
            old->Flags().SetDeleteState(ENT_TEMPORARY);
        }
        // Ends as the layer of the last curve in oldList, matched or not. Unmatched new curves are
        // put on it below, unless it is zero or less.
        layer = old->GetLayer();
    }
    for (int32_t i = 0; i < newList->GetCount(); ++i) {
        EntData* fresh = EntityAt(newList, i);
        if (fresh == nullptr || fresh->Flags().currentPoint != 0)
            continue;
        link_Add(owner, fresh, type, 0, LINK_STATE_NORMAL);
        AppendToModel(fresh);
        if (layer > 0)
            fresh->SetLayer(layer, fresh);
    }
}
