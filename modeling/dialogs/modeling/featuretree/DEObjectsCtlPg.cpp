// The Feature Tree page, its item table and its refresh requests (see DEObjectsCtlPg.h).
#include "modeling/dialogs/modeling/featuretree/DEObjectsCtlPg.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/dialogs/modeling/DesignExplorer.h"
#include "modeling/dialogs/modeling/featuretree/FeatureTreeBuild.h"
#include "modeling/dialogs/modeling/featuretree/FeatureTreeMenu.h"
#include "modeling/dialogs/modeling/featuretree/FeatureTreeSelect.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/slot_index.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/treectl/treectl.h"
#include "platform/win/winpaint.h"

namespace {

kelDEObjectsCtlPgC* g_page = nullptr;
constexpr uint32_t kTreeStyle = 0x10000000;
// Bit 31 of a mouse event's button word: the move is the tree's own.
constexpr uint32_t kOwnMove = 0x80000000u;

// The rows in the order they were made, each with its entity; a forgotten
// entity leaves empty entries that are dropped once they are half the table
// (or the table is read), so freeing many shown entities stays linear.
std::vector<std::pair<EntData*, kelDEObjsTreeItem*>> g_table;
size_t g_dead = 0;
// The entries of each entity in the table: one open-addressing table that
// keeps its storage from rebuild to rebuild, no allocation per entity.
SlotIndex g_slots;
// The answer of FeatureTree_ItemsOf, and the slots read for it.
std::vector<kelDEObjsTreeItem*> g_rowsOf;
std::vector<uint32_t> g_slotsOf;

void DropDeadEntries() {
    if (g_dead == 0)
        return;
    std::erase_if(g_table, [](const auto& entry) { return entry.second == nullptr; });
    g_dead = 0;
    g_slots.Clear();
    for (size_t i = 0; i < g_table.size(); ++i)
        g_slots.Add(g_table[i].first, static_cast<uint32_t>(i));
}

// The expanded state of every entity a rebuild has seen, by entity id (an id
// is never given twice, unlike an address), with the save that last set it.
struct ExpandState {
    bool expanded = false;
    uint32_t save = 0;
};

// The states in one open-addressing table with linear probing, kept from
// rebuild to rebuild: a save and a restore read one entry per row in a flat
// array, with no node to allocate or chase. Entries are only added (an
// entity's state is kept while the program runs) or all cleared.
class ExpandStore {
  public:
    // The state of the id, added unexpanded when it has none.
    ExpandState& operator[](int32_t id) {
        if (2 * (size_ + 1) > slots_.size())
            Grow();
        Slot& slot = slots_[Locate(id)];
        if (!slot.used) {
            slot = Slot{id, true, {}};
            ++size_;
        }
        return slot.state;
    }
    // The state of the id, or null when it has none.
    const ExpandState* Find(int32_t id) const {
        if (slots_.empty())
            return nullptr;
        const Slot& slot = slots_[Locate(id)];
        return slot.used ? &slot.state : nullptr;
    }
    void Clear() {
        slots_.assign(slots_.size(), Slot{});
        size_ = 0;
    }

  private:
    struct Slot {
        int32_t id = 0;
        bool used = false;
        ExpandState state;
    };
    size_t Locate(int32_t id) const {
        const size_t mask = slots_.size() - 1;
        // Ids are handed out in sequence; the multiply spreads neighbours apart.
        size_t at = (static_cast<uint32_t>(id) * 0x9E3779B1u) & mask;
        while (slots_[at].used && slots_[at].id != id)
            at = (at + 1) & mask;
        return at;
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
        for (const Slot& slot : old)
            if (slot.used)
                slots_[Locate(slot.id)] = slot;
    }
    std::vector<Slot> slots_;
    size_t size_ = 0;
};

ExpandStore g_expanded;
uint32_t g_save = 0;

// Carries each row's expansion into its entity's state, by the id each row
// keeps; the build gives it back to the rows it places
// (FeatureTree_OpensExpanded). A save visits every row of the last build
// once, made or still to be made: the first row of an entity in this save
// sets its state, the others can only add their expansion to it, so an
// entity shown in several places is expanded when any of its rows was. A
// row without children keeps no expanded state.
class DEOSaveRestoreTreeIter : public kelTreeIter {
  public:
    DEOSaveRestoreTreeIter() { ++g_save; }
    // The element is a row of the build (a FeatureTreeRecord).
    bool Visit(void* element, void*) override {
        const auto& r = *static_cast<const FeatureTreeRecord*>(element);
        if (r.entity == nullptr || r.entityId == 0 || r.firstChild == FEATURETREE_NO_ROW)
            return true;
        // A row not made yet opens as its entity's state says (it was
        // placed from it): only beside other rows of its entity does it add
        // to the state.
        if (r.item == nullptr || r.item->GetChildTree() == nullptr) {
            if (r.shared)
                Save(r.entityId, r.expanded);
            return true;
        }
        Save(r.entityId, r.item->IsExpanded() != 0);
        return true;
    }

  private:
    static void Save(int32_t id, bool expanded) {
        ExpandState& state = g_expanded[id];
        state.expanded = (state.save == g_save && state.expanded) || expanded;
        state.save = g_save;
    }
};

// Every row of the last build, in the order the build placed them: a rebuild
// of thousands of rows walks neither the tree nor the entities themselves.
void SaveExpansion() {
    DEOSaveRestoreTreeIter save;
    for (const FeatureTreeRecord& r : FeatureTree_Records())
        save.Visit(const_cast<FeatureTreeRecord*>(&r), nullptr);
}

// While the tree is built the members of a selected group are not selected
// themselves, so that they show below their group and not as top-level items.
// The members that were selected are remembered and selected again afterwards;
// members that were not stay so (a group's members are not selected with it).
std::vector<EntData*> ClearGroupMembersSelected() {
    std::vector<EntData*> cleared;
    if (ModelList == nullptr)
        return cleared;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* group = e->GetEntity();
        if (group == nullptr || group->Type() != ENT_GROUP || group->Flags().selected == 0 ||
            group->Flags().deleteState != ENT_LIVE)
            continue;
        for (LinkRecord* r = group->LinkHead(); r != nullptr; r = r->next)
            if (r->type == LINK_GROUP && r->role == LINK_ROLE_CHILD && r->other != nullptr &&
                r->other->Flags().selected != 0) {
                r->other->Flags().SetSelected(0);
                cleared.push_back(r->other);
            }
    }
    return cleared;
}

}  // namespace

kelDEObjectsCtlPgC* FeatureTree_Page() {
    return g_page;
}

kelDesignExplCtlPg* FeatureTree_MakePage(kelDialog* dialog, const kelRect& rect) {
    return new kelDEObjectsCtlPgC(dialog, rect, 0);
}

// ---- kelDEObjectsCtlPgC ----

kelDEObjectsCtlPgC::kelDEObjectsCtlPgC(kelDialog* dialog, const kelRect& rect, uint32_t flags)
    : kelDesignExplCtlPg(dialog, DE_FEATURE_PAGE_ID, FEATURETREE_TITLE_TEXT, flags) {
    if (g_page == nullptr)
        g_page = this;
    Layout(rect);
}

kelDEObjectsCtlPgC::~kelDEObjectsCtlPgC() {
    if (g_page == this) {
        g_page = nullptr;
        // The rows go with the control; the table must not name them.
        FeatureTree_ResetItemTable();
    }
}

void kelDEObjectsCtlPgC::Layout(const kelRect& rect) {
    kelDialog* dialog = GetDialog();
    if (dialog == nullptr || !rect.IsValid())
        return;
    if (tree_ == nullptr) {
        tree_ = new kelTreeControl(dialog, FEATURETREE_CONTROL_ID, kTreeStyle, rect, 0, 0);
        tree_->SetRowSource(&FeatureTree_RowSource());
        AddControl(tree_, IsActive());
        return;
    }
    tree_->SetRect(rect, 1, 0);
}

void kelDEObjectsCtlPgC::Activate(bool active, bool setFocus) {
    kelCtlPage::Activate(active, setFocus);
    if (active && needsRebuild_ != 0 && g_page == this)
        DesignExplorer_UpdateTree(FEATURETREE_REBUILD);
}

void kelDEObjectsCtlPgC::Manage() {
    kelCtlPage::Manage();
    if (IsActive() && needsRebuild_ != 0 && g_page == this)
        DesignExplorer_UpdateTree(FEATURETREE_REBUILD);
}

void kelDEObjectsCtlPgC::Notify(int32_t controlId, kelEvent* event) {
    if (event == nullptr || controlId != FEATURETREE_CONTROL_ID || event->group != KEL_GROUP_RAW)
        return;
    if (event->code == KEL_RAW_MOUSEMOVE && (event->flags & kOwnMove) == 0)
        event->result = 1;
    else if (event->code == KEL_RAW_MOUSEBTN &&
             (event->flags & (KEL_FLAG_PRIMARY_DOWN | KEL_FLAG_SECONDARY_DOWN)) != 0)
        event->result = 1;
}

void kelDEObjectsCtlPgC::Rebuild(int mode) {
    if (tree_ == nullptr)
        return;
    switch (mode) {
        case FEATURETREE_BADGES:
            FeatureTree_UpdateBadges();
            tree_->Redraw(true);
            return;
        case FEATURETREE_EMPTY:
            tree_->DeleteAllItems();
            FeatureTree_ResetItemTable();
            return;
        default:
            break;
    }
    SaveExpansion();
    // A full rebuild deletes every row and places the tree again; the items
    // of the rows the view shows are made now, the others when the tree
    // reaches them.
    tree_->DeleteAllItems();
    FeatureTree_ResetItemTable();
    FeatureTree_Build(this);
    needsRebuild_ = 0;
    ++rebuilds_;
    tree_->MakeShownRows();
    tree_->UpdateScrollBars(true);
    // The rows are painted in the next paint pass, not here: a command
    // often asks for several refreshes in a row, and each would otherwise
    // paint the whole view again at once.
    InvalidateRect(tree_->GetHwnd(), nullptr, true);
}

kelDEObjsTreeItem* kelDEObjectsCtlPgC::AddRootItem(kelDEObjsTreeItem* item, bool deleteOnFailure) {
    if (item == nullptr)
        return nullptr;
    if (tree_ == nullptr) {
        if (deleteOnFailure)
            delete item;
        return nullptr;
    }
    return tree_->AddItem(item, deleteOnFailure) != nullptr ? item : nullptr;
}

// ---- the item table ----

bool FeatureTree_RegisterItem(kelDEObjsTreeItem* item, EntData* entity) {
    if (item == nullptr || entity == nullptr)
        return false;
    item->SetHandlers(FeatureTree_OnItemSelected, FeatureTree_OnContextClick);
    const auto slot = static_cast<uint32_t>(g_table.size());
    if (!g_slots.AddIfAbsent(entity, slot))
        g_slots.Add(entity, slot);
    g_table.emplace_back(entity, item);
    return true;
}

void FeatureTree_ForgetEntity(const EntData* entity) {
    const bool placed = FeatureTree_ForgetRecordsOf(entity);
    g_slotsOf.clear();
    if (entity == nullptr || !g_slots.Slots(entity, &g_slotsOf)) {
        if (placed && g_page != nullptr)
            g_page->MarkForRebuild();
        return;
    }
    for (const uint32_t slot : g_slotsOf) {
        auto& entry = g_table[slot];
        entry.second->SetData(0);
        entry.second->SetHandlers(nullptr, nullptr);
        entry = {nullptr, nullptr};
        g_slots.Remove(entity, slot);
        ++g_dead;
    }
    if (g_dead * 2 >= g_table.size())
        DropDeadEntries();
    if (g_page != nullptr)
        g_page->MarkForRebuild();
}

void FeatureTree_ResetItemTable() {
    g_table.clear();
    g_dead = 0;
    g_slots.Clear();
    FeatureTree_ResetBuildState();
}

const std::vector<std::pair<EntData*, kelDEObjsTreeItem*>>& FeatureTree_ItemTable() {
    FeatureTree_MakeAllRows();
    DropDeadEntries();
    return g_table;
}

const std::vector<kelDEObjsTreeItem*>* FeatureTree_ItemsOf(const EntData* entity) {
    FeatureTree_MakeAllRows();
    g_slotsOf.clear();
    if (entity == nullptr || !g_slots.Slots(entity, &g_slotsOf))
        return nullptr;
    g_rowsOf.clear();
    for (const uint32_t slot : g_slotsOf)
        g_rowsOf.push_back(g_table[slot].second);
    return &g_rowsOf;
}

// ---- badges ----

int16_t FeatureTree_BadgeFor(EntData* entity) {
    if (entity == nullptr)
        return FEATURETREE_BADGE_NONE;
    int16_t badge = FEATURETREE_BADGE_NONE;
    if (entity->Flags().needsRegen != 0)
        badge = FEATURETREE_BADGE_REGEN;
    // Every solid is a SolidClass; the type is read first since a cast
    // checked at run time costs more than the rest of a row's badge.
    if (entity->Type() == ENT_SOLID) {
        const uint8_t state = static_cast<const SolidClass*>(entity)->SuppressState();
        if (state == 1 || state == 2)
            badge = FEATURETREE_BADGE_SUPPRESSED;
        else if (state == SOLID_FAILED)
            badge = FEATURETREE_BADGE_FAILED;
    } else if (entity->Type() == ENT_ASURF) {
        const auto* surface = dynamic_cast<const ASurfClass*>(entity);
        if (surface != nullptr && surface->fields.FailureState == ASURF_FAILED)
            badge = FEATURETREE_BADGE_FAILED;
    }
    return badge;
}

void FeatureTree_UpdateItemBadge(EntData* entity, kelDEObjsTreeItem* item) {
    if (entity == nullptr || item == nullptr)
        return;
    item->SetBadge(item->InCycle() ? FEATURETREE_BADGE_FAILED : FeatureTree_BadgeFor(entity));
}

void FeatureTree_UpdateBadges() {
    for (const auto& [entity, item] : g_table)
        FeatureTree_UpdateItemBadge(entity, item);
}

// ---- expanded state ----

bool FeatureTree_OpensExpanded(int32_t entityId) {
    // An entity no rebuild has seen shows expanded.
    const ExpandState* known = g_expanded.Find(entityId);
    return known == nullptr || known->expanded;
}

bool FeatureTree_IsExpandedEntity(const EntData* entity) {
    if (entity == nullptr)
        return false;
    const ExpandState* found = g_expanded.Find(entity->GetId());
    return found != nullptr && found->expanded;
}

void FeatureTree_ForgetExpansion() {
    g_expanded.Clear();
}

// ---- requests ----

void DesignExplorer_UpdateTree(int mode) {
    if (gSelect != nullptr)
        gSelect->deFeatureFacesInUse = 0;
    kelDEObjectsCtlPgC* page = g_page;
    if (page == nullptr)
        return;
    page->MarkForRebuild();
    // Emptying is never put off: the model it names is about to go.
    if (mode == FEATURETREE_EMPTY) {
        page->Rebuild(FEATURETREE_EMPTY);
        return;
    }
    if (globals == nullptr || globals->ExplorerRefreshEnabled == 0)
        return;
    if (DesignExplorer_Show(-3, 0) != 1 || !page->IsActive())
        return;
    if (gSelect != nullptr && gSelect->Count() == 0)
        gSelect->RebuildFromFlags();
    if (globals->CurDrawWindow == -1)
        return;
    page->Rebuild(mode);
}

void DesignExplorer_RefreshTree(int mode) {
    const std::vector<EntData*> members = ClearGroupMembersSelected();
    DesignExplorer_UpdateTree(mode);
    FeatureTree_ClearSolidHighlights(true);
    // The update frees no entity: the members are still those of the model.
    for (EntData* member : members)
        member->Flags().SetSelected(1);
}
