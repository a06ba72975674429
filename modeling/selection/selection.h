// Selection: the selection set, the program-wide record of what the user has
// selected. Two things make it: the selected byte of every entity's header
// (what drawing and the tools test) and SelList, one PickResult per selected
// entity or sub-element in the order of selection. Every operation here keeps
// the two in step: adding a record sets the entity's selected byte, removing
// the entity's last record clears it.
//
// The set also carries the selection mask (the PickRequest every tool copies),
// the scratch hit list of one pick, the vertex-selection mode, the faces the
// Design Explorer hands to the transform tools and the nesting count of
// selection updates, whose outermost end refreshes everything that shows the
// selection (SelectionRefresh), once.
//
// Beside the ordered SelList a hash index from entity to its record slots
// answers the duplicate test and finds the records to remove without scanning
// the list; a removed record leaves a hole that the next ordered read (Record,
// SelList) closes in one pass, so removing many records costs linear time.
// Select All appends without touching the index, which is rebuilt in one pass
// by the next operation that needs it.
// The program makes one set at start-up (gSelect) and deletes it at shut-down.
// Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/slot_index.h"

class EntData;
class kelList;

// SelList's capacity at creation; it triples whenever it is nearly full.
inline constexpr int32_t SEL_INITIAL_CAPACITY = 1000;
// Records of the scratch hit list.
inline constexpr int SEL_HIT_SCRATCH = 10;
// Flag-word bit of an entity selected as a whole (by a box or by Select All).
inline constexpr uint32_t FLAG_SELECTED_WHOLE = 0x40000000u;
// Status texts: the set grows; Select All outside a pick.
inline constexpr uint32_t SEL_STR_GROWING = 910;
inline constexpr uint32_t SEL_STR_NOT_PICKING = 911;
// The leave-current-tool value of Select All.
inline constexpr uint8_t SEL_LEAVE_SELECT_ALL = 101;
// Modes of BeginEndUpdate.
inline constexpr int SEL_UPDATE_BEGIN = 1;
inline constexpr int SEL_UPDATE_END = 2;
inline constexpr int SEL_UPDATE_RESET = 3;
// Categories of SelectAll besides 0 (every category).
inline constexpr int32_t SEL_CATEGORY_CURVES = 1;

class Selection {
  public:
    Selection();
    virtual ~Selection();
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

    // ---- SelList ----
    // The number of records and the capacity.
    int32_t Count() const { return live_; }
    int32_t Capacity() const { return capacity_; }
    // Record i in selection order; an index out of range gives an empty record.
    const PickResult& Record(int32_t index);
    // Every record in selection order (exactly Count() of them).
    const std::vector<PickResult>& SelList();
    // Whether a record of entity with this first id is in SelList.
    bool HasRecord(const EntData* entity, int32_t firstId) const;
    // Whether SelList holds any record of entity.
    bool HasAnyRecord(const EntData* entity) const;
    // Whether each record names an entity of its own (no entity has two), as
    // the index knows it; false while a bulk add has left the index behind.
    bool OneRecordPerEntity() const { return !indexStale_ && index_.Size() == static_cast<size_t>(live_); }

    // ---- adding and removing ----
    // Appends a copy of record and gives its entity the selected byte value.
    // False when a record of the same entity and first id is there already
    // (unless noDuplicateCheck), or when the full list could not grow, or the
    // copy could not be stored; the set is then as it was.
    bool AddRecord(const PickResult& record, uint8_t value, bool noDuplicateCheck);
    // Triples the capacity, all or nothing: false (capacity unchanged) when
    // the storage could not be had. Shows text 910 while it works.
    bool Grow();
    // Takes a record of entity out: with id < 0 its first record; with an id,
    // the id leaves each visited record that holds it and the first record
    // left without ids goes. True when a record went. The entity's selected
    // byte is not touched.
    bool RemoveEntity(EntData* entity, int32_t id);
    // Removes the first record of entity (inside an update when bracket).
    void RemoveRecord(EntData* entity, bool bracket);
    // Every record of an entity that is going away leaves the set (nothing drawn).
    void ForgetEntity(const EntData* entity);

    // ---- whole entities (in the current drawing window) ----
    // Adds one entity with value (after clearing the selection when deselectFirst).
    void Select(EntData* entity, bool deselectFirst, uint8_t value, bool bracket);
    // Adds the last entity of the model list when it is visible.
    void SelectLast();
    // Takes one entity out of the selection: its selected byte, point marks
    // (and a group's members' bytes) are cleared, and with removeRecord every
    // record of it goes. Nothing for an entity not selected, without marks and
    // not forced. Redrawn only with a current drawing window, when visible or
    // force is 2.
    void DeselectEntity(EntData* entity, int force, bool removeRecord, bool bracket);
    // Empties SelList and the hit list and deselects every model entity.
    void DeselectAll(bool bracket);
    // Selects every qualifying entity of the model list (mode 0 only while a
    // pick runs, 1 always, 2 also resets CurrentRequest to the mask; category
    // 0 every entity, 1 curves, 4, 15, 33, 39 that category). Sets the
    // leave-current-tool flag to 101. False when it did not run (text 911).
    bool SelectAll(int mode, int32_t category);
    // SelList rebuilt from the entities' selected bytes and point marks.
    void RebuildFromFlags();

    // ---- queries ----
    // The visible model entities that are selected or carry point marks;
    // with all false the count stops at the first (0 or 1).
    int32_t CountSelected(bool all) const;
    // Appends the selected entities: from SelList in selection order (once
    // per live record), else from the model list in its order.
    void CollectSelected(bool fromSelList, kelList* list);
    // Appends every visible selected curve (and text with includeText);
    // answers whether the last selected visible entity was collected.
    bool CollectSelectedCurves(bool includeText, kelList* list) const;
    bool GetVertexMode() const { return vertexMode_ != 0; }
    void SetVertexMode(bool on) { vertexMode_ = on ? 1 : 0; }

    // ---- updates ----
    // 1 opens an update; 2 closes one (a count at 0 stays 0) and refreshes
    // everything that shows the selection when the count is then 0; 3 resets
    // the count without refreshing.
    void BeginEndUpdate(int mode);
    int32_t UpdateDepth() const { return updateDepth_; }

    // ---- the entity filter ----
    // Whether an entity qualifies for request (and the selection mask).
    bool PassesFilter(const EntData* entity, const PickRequest& request, bool ignoreLock) const;
    // CurrentRequest becomes a copy of request.
    static void SetCurrentRequest(const PickRequest& request);
    // The filter cursor for a request that asks for it.
    static void ShowFilterCursor(const PickRequest& request);

    // ---- sub-element records ----
    // Sub-element records of solids (4), kernel surfaces (15) or groups (22)
    // become records of their component entities. Always true.
    bool ExpandToComponents(int32_t type);
    // Each further id of a multi-id record gets a record of its own. Always true.
    bool SplitSubRecords();
    // Appends each positive id of every record of entity; answers how many.
    int32_t CollectSelectedIds(const EntData* entity, std::vector<int32_t>* list);

    // ---- state the pick code and the tools share ----
    PickRequest SelectionMask;
    std::array<PickResult, SEL_HIT_SCRATCH> HitScratch;
    int16_t hitCount = 0;
    int16_t pickActive = 1;
    // Raised when the model changed under a running pick (its drawing window
    // closed, say): the pick loop starts again at its next event, and clears
    // it when it starts.
    int16_t pickRestart = 0;
    // Faces the Design Explorer hands to the transform tools, and whether it did.
    std::vector<int32_t> DEFeatureFaces;
    int16_t deFeatureFacesInUse = 0;

  protected:
    // Makes room for at least count records; false when the storage could not
    // be had. Tests override it to refuse.
    virtual bool ReserveRecords(size_t count);

  private:
    void Compact();
    void ClearRecords();
    void IndexAdd(const EntData* entity, uint32_t slot);
    void IndexRemove(const EntData* entity, uint32_t slot);
    // Marks a slot removed; the hole is closed by the next ordered read.
    void Kill(uint32_t slot);
    // Appends a record without the checks of AddRecord (indexing it unless
    // the caller has); false when it could not be stored.
    bool Append(const PickResult& record, bool indexed = false);
    // Grows when the count is within two of the capacity (after an append).
    void GrowIfNearlyFull();
    // Select All's add of a whole entity just walked from the model list
    // (which holds each entity once, into a list emptied first): no duplicate
    // test, and the index is rebuilt in one pass when it is next needed.
    bool AddWhole(EntData& entity);
    // The index, rebuilt first when bulk adds left it behind.
    SlotIndex& Index() const;

    std::vector<PickResult> records_;  // in selection order, with holes
    std::vector<uint8_t> dead_;        // 1 for a hole
    mutable SlotIndex index_;
    mutable bool indexStale_ = false;
    int32_t live_ = 0;
    int32_t capacity_ = SEL_INITIAL_CAPACITY;
    int32_t updateDepth_ = 0;
    int16_t vertexMode_ = 1;
};

// The request in force; SelectAll filters with it.
extern PickRequest CurrentRequest;
// The one selection set (null before start-up and after shut-down).
extern Selection* gSelect;
// Makes gSelect (and resets CurrentRequest to its mask); deletes it.
void selection_Create();
void selection_Delete();
// Refreshes everything that shows the selection (the outermost end of an update).
void selection_RefreshViews();
// The entity selected alone was changed by something other than the bar that
// shows it (the Edit Object window's Apply): the bar shows it again as it now is.
void selection_ShowChangedSingle();
