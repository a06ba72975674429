// The selection set: SelList with its hash index, adding and removing
// records, whole-entity selection, Select All, the queries and the update
// bracket (see selection.h).
#include "modeling/selection/selection.h"

#include <algorithm>
#include <limits>
#include <new>

#include "modeling/base/check.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/selection_hooks.h"

// Selected records are kept in the order they were added, beside a parallel array of dead marks
// and an index from entity to slot numbers. A removal only marks its slot dead, so the other slot
// numbers stay valid until a compaction closes the holes, which the ordered reads do first. Each
// entity also carries a selected byte and point marks, so the paths that add or deselect must
// change the records and the entity's own state together. Changes are wrapped in a counted
// bracket, and the views are refreshed when the outermost one closes, which in turn reads the list
// again.
PickRequest CurrentRequest;
Selection* gSelect = nullptr;

namespace {

// Holes left by removals are closed at the next ordered read; beyond this
// many (and more holes than records) they are closed at the next add too, so
// the storage stays within a small multiple of the records in use.
constexpr size_t kCompactSlack = 4096;

// Handed out by reference for an index outside the list, so it has to outlive the callers' use of
// it.
const PickResult kEmptyRecord;

// Walks the model list in order, skipping elements without an entity, until the callback answers
// false. The next element is read after the callback has run, so a callback must not take the
// current element out of the list.
template <typename F>
void ForEachModelEntity(F&& f) {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && !f(*entity))
            break;
    }
}

// An entity with only some of its points picked counts as selected too, even while its selected
// byte is 0.
bool Selected(const EntData& entity) {
    return entity.Flags().selected != 0 || !entity.PointMarks().empty();
}

void ShowBriefly(uint32_t textId) {
    status_Port().ui_ShowStatus(4, 0, IString_GetString(textId));
    status_Port().ui_ShowStatus(5, 0, "");
}

}  // namespace

// The result of the reservation is not needed: the vectors still grow on demand in Append if it
// fails. The global pick request is reset to this set's mask as a side effect of construction.
Selection::Selection() {
    ReserveRecords(static_cast<size_t>(capacity_));
    CurrentRequest = SelectionMask;
}

Selection::~Selection() = default;

// ---- SelList and its index ---------------------------------------------------

bool Selection::ReserveRecords(size_t count) {
    try {
        // The two arrays always have one element per slot, so both get the same room. If the
        // second reservation fails, the first merely keeps spare storage; the contents are
        // unchanged either way.
        records_.reserve(count);
        dead_.reserve(count);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

// Every lookup goes through here, because whole-entity adds skip the index and only mark it stale.
// The rebuild then costs one pass over the live slots, however many adds went before it.
SlotIndex& Selection::Index() const {
    if (indexStale_) {
        index_.Clear();
        for (size_t slot = 0; slot < records_.size(); ++slot) {
            if (dead_[slot] == 0)
                index_.Add(records_[slot].entity, static_cast<uint32_t>(slot));
        }
        // Cleared only after the loop: if an add throws halfway, the index stays marked stale and
        // the next call starts over instead of trusting a partial one.
        indexStale_ = false;
    }
    return index_;
}

void Selection::IndexAdd(const EntData* entity, uint32_t slot) {
    index_.Add(entity, slot);
}

// Works on the index as it is, without refreshing it, so the caller must have called Index()
// first; a record absent from the index fails the check.
void Selection::IndexRemove(const EntData* entity, uint32_t slot) {
    const bool removed = index_.Remove(entity, slot);
    TVX_CHECK(removed, "a selection record is missing from the index");
}

// The index is brought up to date first, as a stale one might not hold this slot. The entity is
// read for the index removal before the record is overwritten with an empty one. The slot itself
// remains, so the numbers held by the index for other records stay right.
void Selection::Kill(uint32_t slot) {
    Index();
    IndexRemove(records_[slot].entity, slot);
    dead_[slot] = 1;
    records_[slot] = PickResult();
    --live_;
}

// Closes the holes while keeping the order of the records. With slots A, dead, C, dead and live_
// at 2, C moves to slot 1 and the arrays shrink to 2. Slot numbers and references taken before the
// call no longer hold afterwards.
void Selection::Compact() {
    if (records_.size() == static_cast<size_t>(live_))
        return;
    size_t to = 0;
    for (size_t from = 0; from < records_.size(); ++from) {
        if (dead_[from] != 0)
            continue;
        // A record already in its place is left alone, which avoids moving it onto itself.
        if (to != from)
            records_[to] = std::move(records_[from]);
        ++to;
    }
    records_.resize(to);
    dead_.assign(to, 0);
    indexStale_ = false;
    // Records have moved, so each old slot number in the index may be wrong; it is filled again
    // from the new positions. This also settles an index that was stale before.
    index_.Clear();
    for (size_t slot = 0; slot < records_.size(); ++slot)
        IndexAdd(records_[slot].entity, static_cast<uint32_t>(slot));
}

// Touches no entity: selected bytes and point marks stay set, so the callers have to clear or
// reuse them. The index is emptied together with the records, hence it is not stale.
void Selection::ClearRecords() {
    records_.clear();
    dead_.clear();
    indexStale_ = false;
    index_.Clear();
    live_ = 0;
}

// The index counts live records, not slots, which is why the holes go first. The reference holds
// only until the list is next changed or compacted.
const PickResult& Selection::Record(int32_t index) {
    Compact();
    if (index < 0 || index >= live_)
        return kEmptyRecord;
    return records_[static_cast<size_t>(index)];
}

const std::vector<PickResult>& Selection::SelList() {
    Compact();
    return records_;
}

bool Selection::HasAnyRecord(const EntData* entity) const {
    return entity != nullptr && Index().Contains(entity);
}

// Most entities have a single record, so the first one is compared without building a slot list;
// the vector is filled only when the index reports more.
bool Selection::HasRecord(const EntData* entity, int32_t firstId) const {
    uint32_t first = 0;
    bool more = false;
    if (!Index().First(entity, &first, &more))
        return false;
    if (records_[first].FirstId() == firstId)
        return true;
    if (!more)
        return false;
    std::vector<uint32_t> slots;
    Index().Slots(entity, &slots);
    for (uint32_t slot : slots) {
        if (records_[slot].FirstId() == firstId)
            return true;
    }
    return false;
}

// Stores the record in a new last slot, or leaves the list as it was and answers false. With
// `indexed` true the index is not touched: the caller has either entered the slot already or marks
// the index stale afterwards.
bool Selection::Append(const PickResult& record, bool indexed) {
    if (!indexed)
        Index();  // brought up to date before the new slot exists
    try {
        records_.emplace_back();
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The arrays must stay equally long, so a failure here takes back the record slot just made.
    try {
        dead_.push_back(0);
    } catch (const std::bad_alloc&) {
        records_.pop_back();
        return false;
    }
    const auto slot = static_cast<uint32_t>(records_.size() - 1);
    bool stored = record.CopyTo(records_.back());
    if (stored && !indexed) {
        try {
            IndexAdd(record.entity, slot);
        } catch (const std::bad_alloc&) {
            stored = false;
        }
    }
    // Reached when the copy or the index entry failed. Both arrays drop the new slot, and live_
    // has not been raised yet, so no count needs correcting.
    if (!stored) {
        records_.pop_back();
        dead_.pop_back();
        return false;
    }
    ++live_;
    return true;
}

// Keeps at least two places free after an add. With a capacity of 100 it does nothing at 98
// records and grows at 99. A failed growth is not reported here; the next add tries again once the
// list is really full.
void Selection::GrowIfNearlyFull() {
    if (live_ > capacity_ - 2)
        Grow();
}

// ---- adding and removing -------------------------------------------------------

bool Selection::AddRecord(const PickResult& record, uint8_t value, bool noDuplicateCheck) {
    // Both conditions must hold. With 5000 live records, 10001 slots mean 5001 holes and more than
    // twice the live count, so the list is compacted; 9500 slots mean 4500 holes but stay below
    // 10000, so it is left. This has to come before the slot number is taken, since compacting
    // renumbers the slots.
    if (records_.size() - static_cast<size_t>(live_) > kCompactSlack &&
        records_.size() > 2 * static_cast<size_t>(live_))
        Compact();
    // A full list grows first; the record goes in only once there is room.
    if (live_ >= capacity_ && !Grow())
        return false;
    // One lookup for the usual case, an entity not selected yet: it is
    // indexed at once; an entity with records is checked for a duplicate.
    const auto slot = static_cast<uint32_t>(records_.size());
    // True once the index holds the slot that Append is about to fill. That number is right only
    // because nothing between here and Append adds or removes a slot.
    bool indexed = false;
    if (!noDuplicateCheck) {
        try {
            indexed = Index().AddIfAbsent(record.entity, slot);
        } catch (const std::bad_alloc&) {
            return false;
        }
        // An entity may have several records as long as their first ids differ; the same entity
        // with the same first id is refused.
        if (!indexed && HasRecord(record.entity, record.FirstId()))
            return false;
    }
    if (!Append(record, indexed)) {
        // The index entry was made ahead of the record, so it must be withdrawn when the record
        // could not be stored; otherwise it would name a slot that does not exist.
        if (indexed)
            index_.Remove(record.entity, slot);
        return false;
    }
    EntData* entity = record.entity;
    if (entity != nullptr) {
        FlagData& flags = entity->Flags();
        const uint8_t kind = record.kind;
        // Vertex, edge and face picks leave existing point marks alone. The test for a clear
        // selected byte limits the replacement to entities selected by their points only.
        if (kind != PICK_KIND_VERTEX && kind != PICK_KIND_EDGE && kind != PICK_KIND_FACE &&
            flags.selected == 0 && !entity->PointMarks().empty()) {
            // The entity's vertex selection gives way to the whole entity: its
            // older record goes (never the one just added) with its marks.
            uint32_t first = 0;
            // The new record is in the index by now, so an older one exists only if `more` is set.
            bool more = false;
            if (Index().First(entity, &first, &more) && more)
                Kill(first);
            entity->SetPointMarks(0, nullptr, 0);
        }
        flags.SetSelected(value);
        flags.ClearBits(FLAG_SELECTED_WHOLE);
        if (record.redraw != 0) {
            if (value != 0)
                selection_Host().RedrawEntity(*entity, 5);
            else
                EntData::DrawPointMarks(entity, 10);
        }
    }
    GrowIfNearlyFull();
    return true;
}

// The cheap path for adding many entities in a row: no duplicate check and no index work. The
// caller must make sure the entity has no record yet, as Select All does by emptying the list and
// visiting the model once.
bool Selection::AddWhole(EntData& entity) {
    if (live_ >= capacity_ && !Grow())
        return false;
    PickResult record;
    record.entity = &entity;
    if (!Append(record, true))
        return false;
    // Set only after the append succeeded; a failed one leaves the list, and so the index, as they
    // were.
    indexStale_ = true;
    entity.Flags().SetSelected(1);
    entity.Flags().ClearBits(FLAG_SELECTED_WHOLE);
    selection_Host().RedrawEntity(entity, 5);
    GrowIfNearlyFull();
    return true;
}

bool Selection::Grow() {
    status_Port().ui_ShowStatus(4, 0, IString_GetString(SEL_STR_GROWING));
    bool grown = false;
    // Tested before multiplying so that the product cannot overflow: the largest capacity let
    // through is 715827882, which triples to 2147483646, just within int32_t.
    if (capacity_ <= std::numeric_limits<int32_t>::max() / 3) {
        const int32_t tripled = capacity_ * 3;
        // All or nothing: the capacity changes only once the storage is there.
        if (ReserveRecords(static_cast<size_t>(tripled))) {
            capacity_ = tripled;
            grown = true;
        }
    }
    status_Port().ui_ShowStatus(5, 0, "");
    return grown;
}

// A negative id removes the first record of the entity whatever its ids, one record per call.
// Otherwise the id is taken out of the entity's records, and a record goes once it has no ids
// left. True means that a record was removed: taking an id out of a record that keeps others
// answers false.
bool Selection::RemoveEntity(EntData* entity, int32_t id) {
    if (entity == nullptr)
        return false;
    uint32_t first = 0;
    bool more = false;
    if (!Index().First(entity, &first, &more))
        return false;
    if (id < 0) {
        Kill(first);
        return true;
    }
    std::vector<uint32_t> slots;
    Index().Slots(entity, &slots);
    for (uint32_t slot : slots) {
        PickResult& record = records_[slot];
        if (record.RemoveId(id) && record.Count() == 0) {
            Kill(slot);
            return true;
        }
    }
    return false;
}

void Selection::RemoveRecord(EntData* entity, bool bracket) {
    if (bracket)
        BeginEndUpdate(SEL_UPDATE_BEGIN);
    RemoveEntity(entity, -1);
    if (bracket)
        BeginEndUpdate(SEL_UPDATE_END);
}

// Drops every record of the entity but leaves its selected byte and point marks alone, and opens
// no update bracket, so the views are not refreshed from here.
void Selection::ForgetEntity(const EntData* entity) {
    uint32_t first = 0;
    bool more = false;
    while (Index().First(entity, &first, &more))
        Kill(first);
}

// ---- whole entities --------------------------------------------------------------

void Selection::Select(EntData* entity, bool deselectFirst, uint8_t value, bool bracket) {
    selection_Host().ActivateDrawingWindow();
    if (bracket)
        BeginEndUpdate(SEL_UPDATE_BEGIN);
    if (deselectFirst)
        DeselectAll(true);
    if (entity != nullptr) {
        PickResult record;
        record.entity = entity;
        AddRecord(record, value, false);
    }
    if (bracket)
        BeginEndUpdate(SEL_UPDATE_END);
}

void Selection::SelectLast() {
    EntListElement* tail = EntListClass::GetTail(ModelList);
    EntData* entity = tail != nullptr ? tail->GetEntity() : nullptr;
    if (entity != nullptr && entity->IsVisible())
        Select(entity, false, 1, true);
}

// Takes one entity out of the selection. Nothing for an entity that is not
// selected, has no point marks and is not forced. With removeRecord every
// record of the entity goes (so no record outlives the selected byte). The
// selected byte, the point marks and (for a group) the members' selected bytes
// are cleared. With a current drawing window the entity is redrawn when it is
// visible or force is 2: in the select-colour mode by drawing it again,
// otherwise by erasing its handles; without one nothing is drawn.
void Selection::DeselectEntity(EntData* entity, int force, bool removeRecord, bool bracket) {
    if (entity == nullptr)
        return;
    if (entity->Flags().selected == 0 && force == 0 && entity->PointMarks().empty())
        return;
    SelectionHost& host = selection_Host();
    if (removeRecord) {
        if (bracket)
            BeginEndUpdate(SEL_UPDATE_BEGIN);
        // Each call removes one record, so the loop runs until the entity has none left.
        while (RemoveEntity(entity, -1)) {
        }
        if (bracket)
            BeginEndUpdate(SEL_UPDATE_END);
    }
    const bool window = host.DrawingWindowCurrent();
    const bool redrawn = window && (entity->IsVisible() || force == 2);
    if (window)
        host.ResetSnap(1);
    // The marks are needed for this drawing, so it has to come before they are cleared below.
    if (redrawn && !entity->PointMarks().empty())
        EntData::DrawPointMarks(entity, 0);
    entity->SetPointMarks(0, nullptr, 0);
    entity->Flags().SetSelected(0);
    if (entity->Type() == ENT_GROUP) {
        std::vector<EntData*> members;
        selection_Model().GroupMembers(*entity, &members);
        for (EntData* member : members) {
            // Members that are missing or no longer live are passed over, neither changed nor
            // redrawn.
            if (member == nullptr || member->Flags().deleteState != ENT_LIVE)
                continue;
            member->Flags().SetSelected(0);
            if (window)
                host.RedrawEntity(*member, 0);
        }
    }
    if (redrawn) {
        if (prefs_Port().SelectMode() == 1)
            host.RedrawEntity(*entity, 5);
        else
            host.HighlightEntity(*entity, -2);
    }
}

// The records go all at once, so the entities are then deselected without a record search each.
// The records and the pick hits are cleared even when there is no model list; that early return
// comes before the bracket opens, which keeps the begin and end calls paired.
void Selection::DeselectAll(bool bracket) {
    ClearRecords();
    for (PickResult& hit : HitScratch)
        hit.Clear();
    hitCount = 0;
    selection_Host().ActivateDrawingWindow();
    if (ModelList == nullptr)
        return;
    if (bracket)
        BeginEndUpdate(SEL_UPDATE_BEGIN);
    ForEachModelEntity([&](EntData& entity) {
        DeselectEntity(&entity, 0, false, bracket);
        return true;
    });
    if (bracket)
        BeginEndUpdate(SEL_UPDATE_END);
}

namespace {

// Category 0 accepts every entity; a category outside the listed ones accepts none, even if an
// entity has that very value.
bool CategoryMatches(int32_t category, const EntData& entity) {
    switch (category) {
        case 0:
            return true;
        case 1:
        case 4:
        case 15:
        case 33:
        case 39:
            return entity.Category() == category;
        default:
            return false;
    }
}

}  // namespace

// Refused with a status message when there is no model list, or when no pick is active, unless the
// mode is 1. Mode 2 first resets the current request to the selection mask; the other modes filter
// by the request as it stands. True means that the pass was made, even if nothing qualified or the
// room ran out.
bool Selection::SelectAll(int mode, int32_t category) {
    if (ModelList == nullptr || (pickActive == 0 && mode != 1)) {
        ShowBriefly(SEL_STR_NOT_PICKING);
        return false;
    }
    BeginEndUpdate(SEL_UPDATE_BEGIN);
    if (mode == 2)
        CurrentRequest = SelectionMask;
    SelectionHost& host = selection_Host();
    const SelectionModel& model = selection_Model();
    host.ActivateDrawingWindow();
    ClearRecords();
    bool adding = true;
    ForEachModelEntity([&](EntData& entity) {
        if (!model.InActiveDrawingView(entity))
            return true;
        const bool qualifies = PassesFilter(&entity, CurrentRequest, false) && entity.IsVisible() &&
                               CategoryMatches(category, entity);
        if (qualifies && adding) {
            // Cleared before adding because the whole entity is taken now, and AddWhole, unlike
            // AddRecord, does not deal with point marks.
            entity.SetPointMarks(0, nullptr, 0);
            if (AddWhole(entity)) {
                // Must follow AddWhole, which clears this same bit.
                entity.Flags().SetBits(FLAG_SELECTED_WHOLE);
                return true;
            }
            // Out of room: the rest is deselected, so that no entity stays
            // selected without its record.
            adding = false;
        }
        // SelList was emptied: an entity that is not selected again must not
        // keep its selected byte.
        DeselectEntity(&entity, 0, false, true);
        return true;
    });
    host.SetLeaveTool(SEL_LEAVE_SELECT_ALL);
    BeginEndUpdate(SEL_UPDATE_END);
    return true;
}

// Makes the records anew from the state on the entities, in model-list order, so the earlier order
// of selection is lost. Hidden entities get no record. An entity that had only point marks becomes
// selected as a whole.
void Selection::RebuildFromFlags() {
    if (ModelList == nullptr)
        return;
    ClearRecords();
    ForEachModelEntity([&](EntData& entity) {
        if (entity.IsVisible() && Selected(entity)) {
            // The marks are dropped after they were tested and before AddRecord runs, so that its
            // step replacing a vertex selection has nothing to do. The duplicate check is skipped
            // because the list starts empty.
            entity.SetPointMarks(0, nullptr, 0);
            PickResult record;
            record.entity = &entity;
            AddRecord(record, 1, true);
        }
        return true;
    });
}

// ---- queries ---------------------------------------------------------------------

int32_t Selection::CountSelected(bool all) const {
    int32_t count = 0;
    ForEachModelEntity([&](EntData& entity) {
        if (entity.IsVisible() && Selected(entity)) {
            ++count;
            return all;
        }
        return true;
    });
    return count;
}

// From the records, entities come in selection order, once for each record they have, and deleted
// ones are left out. From the model they come in model-list order, once each, and hidden ones are
// left out.
void Selection::CollectSelected(bool fromSelList, kelList* list) {
    if (list == nullptr || ModelList == nullptr)
        return;
    if (fromSelList) {
        for (const PickResult& record : SelList()) {
            if (record.entity != nullptr && record.entity->Flags().deleteState == ENT_LIVE)
                list->Add(record.entity);
        }
        return;
    }
    ForEachModelEntity([&](EntData& entity) {
        if (entity.IsVisible() && Selected(entity))
            list->Add(&entity);
        return true;
    });
}

bool Selection::CollectSelectedCurves(bool includeText, kelList* list) const {
    bool collected = false;
    ForEachModelEntity([&](EntData& entity) {
        if (entity.IsVisible() && entity.Flags().selected != 0) {
            collected = entity.Category() == 1 || (includeText && entity.Type() == ENT_TEXT);
            if (collected && list != nullptr)
                list->Add(&entity);
        }
        return true;
    });
    return collected;
}

// ---- the update bracket ---------------------------------------------------------

void Selection::BeginEndUpdate(int mode) {
    if (mode == SEL_UPDATE_BEGIN) {
        ++updateDepth_;
        return;
    }
    if (mode == SEL_UPDATE_RESET) {
        updateDepth_ = 0;
        return;
    }
    if (mode != SEL_UPDATE_END)
        return;
    // The depth stays at 0 when an end comes without its begin, for instance after a reset; such
    // an end still refreshes the views.
    updateDepth_ = updateDepth_ > 0 ? updateDepth_ - 1 : 0;
    if (updateDepth_ == 0)
        selection_RefreshViews();
}

void selection_RefreshViews() {
    const bool window = selection_Host().DrawingWindowCurrent();
    SelectionRefresh& refresh = selection_Refresh();
    if (window)
        refresh.Menus();
    refresh.DesignExplorer();
    editobject_Port().Refresh(0);
    // The pen menus and palettes follow the selection whether or not a drawing
    // window is current (without one they show the default pen).
    refresh.AttributePalettes();
    refresh.BillOfMaterials();
    refresh.EquationsWindow(2);
    if (window)
        refresh.CrossHatch();
    // The set may not exist yet or any more, while the refreshes above do not need it. The single
    // entity is announced only if its selected byte is set too, so a lone record with just point
    // marks does not count.
    if (gSelect != nullptr) {
        const std::vector<PickResult>& records = gSelect->SelList();
        if (records.size() == 1 && records.front().entity != nullptr &&
            records.front().entity->Flags().selected != 0)
            refresh.SingleSelection(*records.front().entity);
    }
}

void selection_ShowChangedSingle() {
    if (gSelect == nullptr)
        return;
    const std::vector<PickResult>& records = gSelect->SelList();
    if (records.size() == 1 && records.front().entity != nullptr &&
        records.front().entity->Flags().selected != 0)
        selection_Refresh().SingleSelectionChanged(*records.front().entity);
}

// ---- the one set -------------------------------------------------------------------

void selection_Create() {
    if (gSelect == nullptr)
        gSelect = new (std::nothrow) Selection();
    if (gSelect != nullptr)
        CurrentRequest = gSelect->SelectionMask;
}

void selection_Delete() {
    delete gSelect;
    // Nulled so that the refresh functions' tests see that the set is gone and a later create
    // makes a new one.
    gSelect = nullptr;
}
