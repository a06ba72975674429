// The Feature Tree's contents (see FeatureTreeBuild.h).
#include "modeling/dialogs/modeling/featuretree/FeatureTreeBuild.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/dialogs/modeling/featuretree/DEObjectsCtlPg.h"
#include "modeling/dialogs/modeling/featuretree/FeatureTreeIcons.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/slot_index.h"
#include "modeling/ui/tree/tree.h"
#include "modeling/ui/treectl/treectl.h"

namespace {

constexpr uint8_t kInstanceVariant = 248;
constexpr uint8_t kSplit = 205;
constexpr uint8_t kHolder = 53;
// The connector flags of a chain shown below the row of one of its inputs.
constexpr uint16_t kChildConnector = 0x40;
constexpr uint16_t kParentConnector = 0x8000;

// The rows of the last build, in the order the build placed them; the order
// they show in (depth first, each row before its children); how many of them
// in that order have been made; and the rows of each entity.
std::vector<FeatureTreeRecord> g_records;
std::vector<int32_t> g_order;
size_t g_made = 0;
// The rows of every entity placed more than once, and of entities whose id
// the table below does not hold.
SlotIndex g_recordSlots;
// The first row of each entity in this build, by entity id (ids are handed
// out in sequence and never given twice), with the build it belongs to: most
// entities are placed once, and finding so costs one look into a flat array.
struct FirstRow {
    uint32_t build = 0;
    int32_t row = -1;
};
std::vector<FirstRow> g_firstRows;
// The build under way (never 0, which no entry of a build holds once it is forgotten).
uint32_t g_build = 1;
// Ids up to this are held in the table (a little over 4 MB of it at most).
constexpr int32_t kDirectIds = 1 << 19;

// The entry of the entity's id in the table, or null when the id is not held.
FirstRow* FirstRowOf(int32_t id) {
    if (id <= 0 || id >= kDirectIds)
        return nullptr;
    const auto at = static_cast<size_t>(id);
    if (at >= g_firstRows.size())
        g_firstRows.resize(std::min<size_t>(std::max<size_t>(at + 1, 2 * g_firstRows.size()), kDirectIds));
    return &g_firstRows[at];
}
// The rows to come back to while the order is worked out.
std::vector<int32_t> g_orderStack;
// The first and last top-level rows (linked by their next rows).
int32_t g_firstRoot = -1;
int32_t g_lastRoot = -1;
// Whether each row shows (every row above it expanded), by row, and how many
// of the rows still to be made show, as of the tree layout generation they
// were worked out for: the rows change only by a build or by being made
// here, but a made row may be expanded or collapsed meanwhile.
std::vector<uint8_t> g_shown;
int32_t g_pendingShown = 0;
uint64_t g_shownGeneration = 0;

bool Live(const EntData* e) {
    return e != nullptr && e->Flags().deleteState == ENT_LIVE;
}

bool IsSolid(const EntData* e) {
    return e != nullptr && e->Type() == ENT_SOLID;
}

FeatureTreeRecord* RecordAt(int32_t row) {
    return row >= 0 && static_cast<size_t>(row) < g_records.size() ? &g_records[static_cast<size_t>(row)]
                                                                   : nullptr;
}

// Whether the walk placed another row of the entity than the given one, just
// placed, below the parent in this build: a chain whose history links loop
// comes back to a row it already has beside it.
bool WalkPlacedBelow(const EntData* entity, int32_t parent, int32_t placed) {
    if (g_records[static_cast<size_t>(placed)].firstOfEntity)
        return false;
    std::vector<uint32_t> rows;
    if (!g_recordSlots.Slots(entity, &rows))
        return false;
    for (const uint32_t row : rows) {
        const FeatureTreeRecord& r = g_records[row];
        if (static_cast<int32_t>(row) != placed && r.walkPlaced && r.parent == parent)
            return true;
    }
    return false;
}

// The live entities at the other end of the entity's records of the role and
// type (LINK_ALL: any type), in list order.
std::vector<EntData*> Linked(const EntData* entity, uint8_t role, uint8_t type) {
    std::vector<EntData*> out;
    for (const LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next)
        if (r->role == role && (type == LINK_ALL || r->type == type) && Live(r->other))
            out.push_back(r->other);
    return out;
}

// The row for a chain's holder: the holder itself, or for a chain without
// one its top solid in the holder's place, with the chain below.
int32_t BuildHolderRow(kelDEObjectsCtlPgC* page, EntData* solid, int32_t parent, EntData* context,
                       bool outputs) {
    EntData* holder = FeatureTree_FindHolder(solid);
    if (holder != nullptr)
        return FeatureTree_BuildItems(page, holder, parent, context, outputs);
    EntData* top = Solid_FindTopSolid(solid);
    EntData* owner = Solid_FindFeatureOwner(top, false, true);
    if (top == nullptr || owner == nullptr)
        return FEATURETREE_NO_ROW;
    if (owner == top)
        return FeatureTree_BuildItems(page, top, parent, context, outputs);
    const int32_t row = FeatureTree_AddItem(page, top, parent, nullptr, outputs);
    if (row != FEATURETREE_NO_ROW)
        FeatureTree_BuildItems(page, owner, row, top, outputs);
    return row;
}

// The first row of the entity in the subtree below the row.
int32_t FindBelow(int32_t row, const EntData* entity) {
    const FeatureTreeRecord* r = RecordAt(row);
    if (r == nullptr)
        return FEATURETREE_NO_ROW;
    for (int32_t child = r->firstChild; child != FEATURETREE_NO_ROW;
         child = g_records[static_cast<size_t>(child)].next) {
        if (g_records[static_cast<size_t>(child)].entity == entity)
            return child;
        const int32_t found = FindBelow(child, entity);
        if (found != FEATURETREE_NO_ROW)
            return found;
    }
    return FEATURETREE_NO_ROW;
}

// Appends a row for the entity (null: a link group) last below the parent
// (at the top level without one).
int32_t PlaceRow(EntData* entity, int32_t parent) {
    const auto row = static_cast<int32_t>(g_records.size());
    FeatureTreeRecord& r = g_records.emplace_back();
    r.entity = entity;
    r.entityId = entity != nullptr ? entity->GetId() : 0;
    r.parent = parent;
    int32_t* first = &g_firstRoot;
    int32_t* last = &g_lastRoot;
    if (FeatureTreeRecord* up = RecordAt(parent)) {
        first = &up->firstChild;
        last = &up->lastChild;
    }
    if (*last != FEATURETREE_NO_ROW)
        g_records[static_cast<size_t>(*last)].next = row;
    else
        *first = row;
    *last = row;
    if (entity == nullptr)
        return row;
    const auto slot = static_cast<uint32_t>(row);
    FirstRow* seen = FirstRowOf(r.entityId);
    if (seen != nullptr && seen->build != g_build) {
        // The entity's first row: the index is not needed until a second one.
        *seen = FirstRow{g_build, row};
        r.firstOfEntity = true;
        return row;
    }
    if (seen != nullptr) {
        FeatureTreeRecord& earlier = g_records[static_cast<size_t>(seen->row)];
        if (!earlier.shared && earlier.entity == entity)
            g_recordSlots.AddIfAbsent(entity, static_cast<uint32_t>(seen->row));
        r.firstOfEntity = false;
    } else {
        r.firstOfEntity = g_recordSlots.AddIfAbsent(entity, slot);
        if (r.firstOfEntity)
            return row;
    }
    uint32_t earlier = 0;
    bool more = false;
    if (g_recordSlots.First(entity, &earlier, &more))
        g_records[earlier].shared = true;
    r.shared = true;
    g_recordSlots.Add(entity, slot);
    return row;
}

// Whether the entity has live dependents that its row's link groups show:
// most rows have none, and one walk of the links then spares the groups'
// own walks, one per link type.
struct GroupLinks {
    bool outputs = false;
    bool render = false;
};
// The three counts of a row's suffix: live inputs, live dependents and the
// dependents among them that are history.
struct RowLinks {
    int parents = 0;
    int dependents = 0;
    int history = 0;
};

RowLinks ReadRowLinks(const EntData* entity) {
    RowLinks found;
    for (const LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next) {
        if (!Live(r->other))
            continue;
        if (r->role == LINK_ROLE_CHILD) {
            ++found.parents;
        } else if (r->role == LINK_ROLE_PARENT) {
            ++found.dependents;
            if (r->state == LINK_STATE_HISTORY)
                ++found.history;
        }
    }
    return found;
}

// " [parents/dependents/history]" into the buffer; the text written. Three
// counts of at most 11 characters each and their five marks fit the buffer.
// Written by hand: a row's suffix is made with every row, and the general
// formatter costs more than the rest of a row's text.
std::string_view WriteSuffix(const RowLinks& links, char (&text)[FEATURETREE_SUFFIX_SIZE]) {
    char* out = text;
    char* const end = text + FEATURETREE_SUFFIX_SIZE - 1;
    *out++ = ' ';
    *out++ = '[';
    out = std::to_chars(out, end, links.parents).ptr;
    *out++ = '/';
    out = std::to_chars(out, end, links.dependents).ptr;
    *out++ = '/';
    out = std::to_chars(out, end, links.history).ptr;
    *out++ = ']';
    *out = 0;
    return std::string_view(text, static_cast<size_t>(out - text));
}

// The link groups alone: the records are told apart by role and type before
// the entity at their other end is read, which few of them need.
GroupLinks GroupLinksOf(const EntData* entity) {
    GroupLinks found;
    for (const LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next) {
        if (r->role != LINK_ROLE_PARENT)
            continue;
        switch (r->type) {
            case LINK_CONSTRAINTS:
            case LINK_HATCH:
            case LINK_DIMENSION:
                found.outputs = found.outputs || Live(r->other);
                break;
            case LINK_RENDER_PROPS:
            case LINK_RENDER_DECAL:
                found.render = found.render || Live(r->other);
                break;
            case LINK_SOLID_PIPE:
                found.render = found.render || (entity->Type() == ENT_LIGHT && Live(r->other));
                break;
            default:
                break;
        }
    }
    return found;
}

// A link-group row under the row, not registered and without handlers.
int32_t AddGroupRow(int32_t row, uint8_t kind, int32_t count) {
    const int32_t group = PlaceRow(nullptr, row);
    FeatureTreeRecord& r = g_records[static_cast<size_t>(group)];
    r.group = kind;
    r.groupCount = count;
    return group;
}

void FillFromSelection(kelDEObjectsCtlPgC* page);

// The row's item, made from what its entity holds now and put below its
// parent's item (the parent is made first: rows are made in the order they
// show). A row whose parent could not be made, or that the tree refuses, is
// left without an item.
void MakeRecord(kelDEObjectsCtlPgC* page, int32_t row) {
    FeatureTreeRecord& r = g_records[static_cast<size_t>(row)];
    FeatureTreeRecord* up = RecordAt(r.parent);
    kelDEObjsTreeItem* parent = up != nullptr ? up->item : nullptr;
    if (up != nullptr && parent == nullptr)
        return;
    EntData* entity = r.entity;
    // The name ends where the entity writes its end.
    char name[256];
    name[0] = 0;
    const char* text = r.group != 0 ? FEATURETREE_GROUP_TEXT : name;
    if (entity != nullptr)
        entity->GetName(name, sizeof name);
    auto* item = new kelDEObjsTreeItem(entity, text);
    if (parent != nullptr) {
        if (parent->AddChild(item, true) == nullptr)
            return;
        // The parent's expansion applies once it holds its first child.
        if (up->firstChild == row)
            parent->SetExpanded(up->expanded ? 1 : 0, false, nullptr);
    } else if (page->AddRootItem(item, true) == nullptr) {
        return;
    }
    r.item = item;
    item->SetLogicalParent(parent);
    item->SetItemFlags(r.itemFlags);
    if (r.group != 0) {
        item->SetIcon(FEATURETREE_GROUP_ICON);
        item->SetOpenIcon(FEATURETREE_GROUP_ICON);
        char prefix[48];
        std::snprintf(prefix, sizeof prefix,
                      r.group == FEATURETREE_GROUP_RENDER ? ">>>> [+%d] Render " : ">>>> [+%d] Output ",
                      static_cast<int>(r.groupCount));
        item->SetPrefix(prefix);
        return;
    }
    if (r.prefix != nullptr)
        item->SetPrefix(r.prefix);
    // An entity freed before its row was made: the row names nothing.
    if (entity == nullptr)
        return;
    const uint32_t icon = FeatureTree_IconFor(entity);
    item->SetIcon(icon);
    item->SetOpenIcon(icon);
    item->SetInCycle(r.inCycle);
    item->SetBadge(r.inCycle ? FEATURETREE_BADGE_FAILED : FeatureTree_BadgeFor(entity));
    FeatureTree_RegisterItem(item, entity);
    char suffix[FEATURETREE_SUFFIX_SIZE];
    item->SetSuffix(WriteSuffix(ReadRowLinks(entity), suffix));
    // Measured now, while its text is at hand, rather than by the layout
    // that follows (which measures only rows without a width).
    item->SetLabelWidthCache(item->GetLabelWidth());
}

// Whether the row opens on its children: as its item is, once made with
// them, or as the build placed it.
bool ExpandedNow(const FeatureTreeRecord& r) {
    return r.item != nullptr && r.item->GetChildTree() != nullptr ? r.item->IsExpanded() != 0 : r.expanded;
}

// Works out which rows show, in the order they show (a row shows when its
// parent shows and is expanded), and how many of those still to be made
// show; nothing when the tree did not change since.
void WorkOutShown() {
    if (g_shownGeneration == kelTree_LayoutGeneration() && g_shown.size() == g_records.size())
        return;
    g_shown.assign(g_records.size(), 0);
    g_pendingShown = 0;
    for (size_t i = 0; i < g_order.size(); ++i) {
        const int32_t row = g_order[i];
        const FeatureTreeRecord& r = g_records[static_cast<size_t>(row)];
        const FeatureTreeRecord* up = RecordAt(r.parent);
        const bool shown = up == nullptr || (g_shown[static_cast<size_t>(r.parent)] != 0 && ExpandedNow(*up));
        g_shown[static_cast<size_t>(row)] = shown ? 1 : 0;
        if (shown && i >= g_made)
            ++g_pendingShown;
    }
    g_shownGeneration = kelTree_LayoutGeneration();
}

// The rows still to be made, given to the tree control: they show below the
// made ones, in the order they show, each one row of the base row height.
class RowSource : public kelTreeRowSource {
  public:
    int32_t PendingRows() override {
        if (g_made >= g_order.size())
            return 0;
        WorkOutShown();
        return g_pendingShown;
    }
    int16_t PendingRowHeight() override { return KEL_TREE_ROW_HEIGHT; }
    void MakeRows(int32_t count) override { FeatureTree_MakeRows(count); }
};
RowSource g_source;

}  // namespace

void FeatureTree_ResetBuildState() {
    g_records.clear();
    g_order.clear();
    g_made = 0;
    g_recordSlots.Clear();
    // The first rows of the last build no longer count.
    if (++g_build == 0) {
        g_firstRows.clear();
        g_build = 1;
    }
    g_firstRoot = g_lastRoot = FEATURETREE_NO_ROW;
    g_shown.clear();
    // The rows that were still to be made are gone from the tree.
    kelTree_TouchLayout();
}

const std::vector<FeatureTreeRecord>& FeatureTree_Records() {
    return g_records;
}

kelTreeRowSource& FeatureTree_RowSource() {
    return g_source;
}

void FeatureTree_MakeRows(int32_t count) {
    kelDEObjectsCtlPgC* page = FeatureTree_Page();
    if (page == nullptr || page->GetTreeControl() == nullptr || g_made >= g_order.size())
        return;
    WorkOutShown();
    int32_t shown = 0;
    // A row is made with the first of its children, so that every made row
    // that has children shows its expander.
    while (g_made < g_order.size()) {
        const int32_t row = g_order[g_made];
        if (shown >= count) {
            const FeatureTreeRecord* previous =
                RecordAt(g_made > 0 ? g_order[g_made - 1] : FEATURETREE_NO_ROW);
            if (previous == nullptr || previous->firstChild != row)
                break;
        }
        MakeRecord(page, row);
        ++g_made;
        if (g_shown[static_cast<size_t>(row)] != 0) {
            --g_pendingShown;
            if (shown < std::numeric_limits<int32_t>::max())
                ++shown;
        }
    }
    // Making rows moved the layout but changed what shows only by the rows made.
    g_shownGeneration = kelTree_LayoutGeneration();
}

bool FeatureTree_AllRowsMade() {
    return g_made >= g_order.size();
}

void FeatureTree_MakeAllRows() {
    FeatureTree_MakeRows(std::numeric_limits<int32_t>::max());
}

bool FeatureTree_ForgetRecordsOf(const EntData* entity) {
    if (entity == nullptr)
        return false;
    bool found = false;
    // An entity placed once is found by its id alone.
    if (FirstRow* first = FirstRowOf(entity->GetId()); first != nullptr && first->build == g_build &&
                                                       first->row >= 0 &&
                                                       static_cast<size_t>(first->row) < g_records.size()) {
        FeatureTreeRecord& r = g_records[static_cast<size_t>(first->row)];
        if (r.entity == entity && !r.shared) {
            r.entity = nullptr;
            first->build = 0;
            found = true;
        }
    }
    std::vector<uint32_t> rows;
    if (g_recordSlots.Slots(entity, &rows)) {
        for (const uint32_t row : rows) {
            g_records[row].entity = nullptr;
            g_recordSlots.Remove(entity, row);
        }
        found = true;
    }
    return found;
}

EntData* FeatureTree_FindHolder(EntData* solid) {
    if (!IsSolid(solid))
        return nullptr;
    if (solid->IsSubType() == kHolder)
        return solid;
    EntData* top = Solid_FindTopSolid(solid);
    if (top == nullptr)
        return nullptr;
    for (EntData* child : Linked(top, LINK_ROLE_PARENT, LINK_SOLID_HISTORY))
        if (IsSolid(child) && child->IsSubType() == kHolder)
            return child;
    return nullptr;
}

bool FeatureTree_HasRenderLinks(int32_t typeCode) {
    switch (typeCode) {
        case ENT_SURF:
        case ENT_MESH:
        case ENT_SOLID:
        case ENT_ASURF:
        case ENT_GROUP:
        case ENT_LIGHT:
        case ENT_RENDER_DECAL:
            return true;
        default:
            return false;
    }
}

bool FeatureTree_IsOnItemPath(const EntData* entity, int32_t row) {
    const FeatureTreeRecord* r = RecordAt(row);
    for (const FeatureTreeRecord* up = r != nullptr ? RecordAt(r->parent) : nullptr; up != nullptr;
         up = RecordAt(up->parent))
        if (up->entity == entity)
            return true;
    return false;
}

std::string FeatureTree_Suffix(EntData* entity) {
    char text[FEATURETREE_SUFFIX_SIZE];
    return FeatureTree_FormatSuffix(entity, text);
}

const char* FeatureTree_FormatSuffix(EntData* entity, char (&text)[FEATURETREE_SUFFIX_SIZE]) {
    return WriteSuffix(ReadRowLinks(entity), text).data();
}

void FeatureTree_Build(kelDEObjectsCtlPgC* page) {
    if (page == nullptr || page->GetTreeControl() == nullptr)
        return;
    FeatureTree_ResetBuildState();
    FillFromSelection(page);
    // The order the rows show in: depth first, each row before its children
    // and its children before the row after it (the stack holds the rows to
    // come back to, the next one beside each row entered). On the way each
    // entity row with children takes the expansion its entity had, and which
    // rows show is worked out (a row's parent comes before it).
    g_order.reserve(g_records.size());
    g_shown.assign(g_records.size(), 0);
    g_pendingShown = 0;
    std::vector<int32_t>& stack = g_orderStack;
    stack.clear();
    if (g_firstRoot != FEATURETREE_NO_ROW)
        stack.push_back(g_firstRoot);
    while (!stack.empty()) {
        const int32_t row = stack.back();
        stack.pop_back();
        g_order.push_back(row);
        FeatureTreeRecord& r = g_records[static_cast<size_t>(row)];
        if (r.firstChild != FEATURETREE_NO_ROW && r.entity != nullptr)
            r.expanded = FeatureTree_OpensExpanded(r.entityId);
        const FeatureTreeRecord* up = RecordAt(r.parent);
        const bool shown = up == nullptr || (g_shown[static_cast<size_t>(r.parent)] != 0 && up->expanded);
        g_shown[static_cast<size_t>(row)] = shown ? 1 : 0;
        g_pendingShown += shown ? 1 : 0;
        if (r.next != FEATURETREE_NO_ROW)
            stack.push_back(r.next);
        if (r.firstChild != FEATURETREE_NO_ROW)
            stack.push_back(r.firstChild);
    }
    // The rows to be made are rows of the tree: its layout moved.
    kelTree_TouchLayout();
    g_shownGeneration = kelTree_LayoutGeneration();
}

namespace {

void FillFromSelection(kelDEObjectsCtlPgC* page) {
    if (gSelect == nullptr || gSelect->Count() == 0)
        return;
    // The selected entities from the selection set, not from a walk of the
    // whole model; in creation order (entity ids only grow), each once.
    std::vector<EntData*> chosen;
    for (const PickResult& record : gSelect->SelList()) {
        EntData* entity = record.entity;
        if (entity != nullptr && entity->Flags().selected != 0 && Live(entity) && entity->Flags().shown != 0)
            chosen.push_back(entity);
    }
    // An entity selected twice sits beside itself once sorted by id.
    std::sort(chosen.begin(), chosen.end(), [](const EntData* a, const EntData* b) {
        return a->GetId() != b->GetId() ? a->GetId() < b->GetId() : a < b;
    });
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    // The most recently created first.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
        FeatureTree_AddTopLevel(page, *it);
}

}  // namespace

void FeatureTree_AddTopLevel(kelDEObjectsCtlPgC* page, EntData* entity) {
    if (!Live(entity) || entity->Flags().shown == 0)
        return;
    if (IsSolid(entity)) {
        if (EntData* owner = Solid_FindFeatureOwner(entity, false, true))
            FeatureTree_AddSolidHistory(page, owner);
        return;
    }
    FeatureTree_BuildItems(page, entity, FEATURETREE_NO_ROW, nullptr, true);
}

int32_t FeatureTree_AddSolidHistory(kelDEObjectsCtlPgC* page, EntData* solid) {
    EntData* owner = Solid_FindFeatureOwner(solid, false, true);
    if (owner == nullptr)
        return FEATURETREE_NO_ROW;
    EntData* holder = FeatureTree_FindHolder(owner);
    // A chain without its holder is shown from its top solid; the model is not changed.
    if (holder == nullptr)
        holder = Solid_FindTopSolid(owner);
    return FeatureTree_BuildItems(page, owner, FEATURETREE_NO_ROW, holder, true);
}

namespace {

// Places the walked row of the entity last under the parent. A row that
// repeats an entity above it or beside it in a flat chain ends its branch
// (ends): a link cycle shows once more, marked.
int32_t PlaceWalkedRow(kelDEObjectsCtlPgC* page, EntData* entity, int32_t parent, bool outputs, bool& ends) {
    ends = true;
    const int32_t row = FeatureTree_AddItem(page, entity, parent, nullptr, outputs);
    if (row == FEATURETREE_NO_ROW)
        return row;
    // The rows made for the entity's own link groups stand below its row, never beside it.
    const bool again = WalkPlacedBelow(entity, parent, row);
    FeatureTreeRecord& r = g_records[static_cast<size_t>(row)];
    r.walkPlaced = true;
    if (again || FeatureTree_IsOnItemPath(entity, parent)) {
        r.inCycle = true;
        return row;
    }
    ends = false;
    return row;
}

// The first live history input at or after the record.
const LinkRecord* NextHistoryInput(const LinkRecord* r) {
    while (r != nullptr && !(r->role == LINK_ROLE_CHILD && r->state == LINK_STATE_HISTORY && Live(r->other)))
        r = r->next;
    return r;
}

// The inputs of every feature whose rows are being built, gathered while its
// links are still in the cache (a feature's row is placed long before its
// inputs' rows when its chain is walked first). Each feature's inputs follow
// those of the features whose inputs are still to be placed before it, and
// are dropped once placed, so the list keeps its storage and never grows
// past the deepest walk.
std::vector<EntData*> g_inputs;

// Appends the feature's other inputs (live, not history) in link order;
// answers where they begin.
size_t GatherInputs(const EntData* entity) {
    const size_t at = g_inputs.size();
    for (const LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next)
        if (r->role == LINK_ROLE_CHILD && r->state != LINK_STATE_HISTORY && Live(r->other))
            g_inputs.push_back(r->other);
    return at;
}

// The gathered inputs from at on below the feature's row, the last linked
// first; then they are dropped. They are read by place: building an input's
// rows gathers the inputs of its own features after them.
void PlaceInputRows(kelDEObjectsCtlPgC* page, EntData* entity, int32_t row, bool outputs, size_t at) {
    for (size_t n = g_inputs.size(); n-- > at;) {
        EntData* input = g_inputs[n];
        if (!outputs && FeatureTree_IsOnItemPath(input, row))
            continue;
        if (IsSolid(input) && input->IsSubType() != kInstanceVariant && input->IsSubType() != kSplit) {
            EntData* holder = FeatureTree_FindHolder(input);
            EntData* shown = holder != nullptr ? holder : Solid_FindTopSolid(input);
            if (shown == nullptr || FeatureTree_IsOnItemPath(shown, row))
                continue;
            const int32_t holderRow = BuildHolderRow(page, input, row, entity, outputs);
            const int32_t inputRow = FindBelow(holderRow, input);
            if (inputRow != FEATURETREE_NO_ROW &&
                g_records[static_cast<size_t>(inputRow)].parent == holderRow) {
                g_records[static_cast<size_t>(inputRow)].itemFlags |= kChildConnector;
                g_records[static_cast<size_t>(holderRow)].itemFlags |= kParentConnector;
            }
            continue;
        }
        FeatureTree_BuildItems(page, input, row, entity, outputs);
    }
    g_inputs.resize(at);
}

// The other inputs below the feature's row, the last linked first.
void AddInputRows(kelDEObjectsCtlPgC* page, EntData* entity, int32_t row, bool outputs) {
    PlaceInputRows(page, entity, row, outputs, GatherInputs(entity));
}

// The chain of a holder below the holder's row, from its top solid's owner.
void AddHolderChain(kelDEObjectsCtlPgC* page, EntData* holder, int32_t row, bool outputs) {
    EntData* top = nullptr;
    for (const LinkRecord* r = holder->LinkHead(); r != nullptr && top == nullptr; r = r->next)
        if (r->role == LINK_ROLE_CHILD && r->type == LINK_SOLID_HISTORY && Live(r->other))
            top = r->other;
    if (top != nullptr && !IsSolid(top))
        LOGGER_Error("pCur->IsType() == KEL_SOLID", __FILE__, __LINE__);
    else if (top != nullptr)
        if (EntData* owner = Solid_FindFeatureOwner(top, false, true))
            FeatureTree_BuildItems(page, owner, row, holder, outputs);
}

// A feature whose chain is still being walked: its row, and its next history
// input to walk (null once all are walked; then its other inputs follow).
struct ChainStep {
    EntData* entity;
    int32_t row;
    const LinkRecord* next;
    // Where its other inputs begin in the gathered inputs.
    size_t inputs;
};
std::vector<ChainStep> g_chainSteps;

}  // namespace

int32_t FeatureTree_BuildItems(kelDEObjectsCtlPgC* page, EntData* entity, int32_t parent, EntData* context,
                               bool outputs) {
    if (page == nullptr || entity == nullptr)
        return FEATURETREE_NO_ROW;
    int32_t row = FEATURETREE_NO_ROW;
    if (parent == FEATURETREE_NO_ROW) {
        if (context == nullptr || context == entity) {
            row = FeatureTree_AddItem(page, entity, FEATURETREE_NO_ROW, nullptr, outputs);
            parent = row;
        } else {
            parent = FeatureTree_AddItem(page, context, FEATURETREE_NO_ROW, nullptr, outputs);
        }
        if (parent == FEATURETREE_NO_ROW)
            return FEATURETREE_NO_ROW;
    }
    // A solid inside a group shows through its chain's holder.
    if (row == FEATURETREE_NO_ROW && context != nullptr && context->Type() == ENT_GROUP && IsSolid(entity)) {
        BuildHolderRow(page, entity, parent, entity, outputs);
        return parent;
    }
    if (row == FEATURETREE_NO_ROW) {
        bool ends = true;
        row = PlaceWalkedRow(page, entity, parent, outputs, ends);
        if (row == FEATURETREE_NO_ROW)
            return FEATURETREE_NO_ROW;
        if (ends)
            return parent;
    }
    if (IsSolid(entity) && entity->IsSubType() == kInstanceVariant)
        return row;
    if (IsSolid(entity) && entity->IsSubType() == kHolder) {
        AddHolderChain(page, entity, row, outputs);
        return row;
    }
    // The chain before this feature: siblings under the same row, newest
    // first, each with its own chain walked before its other inputs. A chain
    // can hold many thousands of features, so it is walked with a stack of its
    // own, in the order a walk feature by feature places the rows.
    // The steps of every chain being walked share one stack that keeps its
    // storage: a chain reached from an input of another stands above it, and
    // each walk ends where its own steps began.
    const LinkRecord* first = NextHistoryInput(entity->LinkHead());
    if (first == nullptr) {
        AddInputRows(page, entity, row, outputs);
        return row;
    }
    std::vector<ChainStep>& chain = g_chainSteps;
    const size_t base = chain.size();
    chain.push_back({entity, row, first, GatherInputs(entity)});
    while (chain.size() > base) {
        ChainStep& step = chain.back();
        if (step.next == nullptr) {
            const ChainStep done = step;
            chain.pop_back();
            PlaceInputRows(page, done.entity, done.row, outputs, done.inputs);
            continue;
        }
        EntData* input = step.next->other;
        EntData* feature = step.entity;
        step.next = NextHistoryInput(step.next->next);
        if (feature->Type() == ENT_GROUP && IsSolid(input)) {
            BuildHolderRow(page, input, parent, input, outputs);
            continue;
        }
        bool ends = true;
        const int32_t placed = PlaceWalkedRow(page, input, parent, outputs, ends);
        if (placed == FEATURETREE_NO_ROW || ends ||
            (IsSolid(input) && input->IsSubType() == kInstanceVariant))
            continue;
        if (IsSolid(input) && input->IsSubType() == kHolder) {
            AddHolderChain(page, input, placed, outputs);
            continue;
        }
        chain.push_back({input, placed, NextHistoryInput(input->LinkHead()), GatherInputs(input)});
    }
    return row;
}

int32_t FeatureTree_AddItem(kelDEObjectsCtlPgC* page, EntData* entity, int32_t parent, const char* prefix,
                            bool outputs) {
    if (page == nullptr || entity == nullptr || page->GetTreeControl() == nullptr)
        return FEATURETREE_NO_ROW;
    const int32_t row = PlaceRow(entity, parent);
    g_records[static_cast<size_t>(row)].prefix = prefix;
    // The groups are placed now; what the row shows is read when it is made.
    const GroupLinks groups = GroupLinksOf(entity);
    if (outputs && groups.outputs)
        FeatureTree_AddOutputLinks(page, entity, row);
    if (groups.render && FeatureTree_HasRenderLinks(entity->Type()))
        FeatureTree_AddRenderLinks(page, entity, row);
    return row;
}

int32_t FeatureTree_AddRenderLinks(kelDEObjectsCtlPgC* page, EntData* entity, int32_t row) {
    if (entity == nullptr)
        return 0;
    std::vector<EntData*> props = Linked(entity, LINK_ROLE_PARENT, LINK_RENDER_PROPS);
    std::vector<EntData*> decals = Linked(entity, LINK_ROLE_PARENT, LINK_RENDER_DECAL);
    std::vector<EntData*> pipes;
    if (entity->Type() == ENT_LIGHT)
        pipes = Linked(entity, LINK_ROLE_PARENT, LINK_SOLID_PIPE);
    const int32_t total = static_cast<int32_t>(props.size() + decals.size() + pipes.size());
    if (total == 0 || row == FEATURETREE_NO_ROW)
        return total;
    int32_t under = row;
    if (!decals.empty() || !pipes.empty() || props.size() > 1)
        under = AddGroupRow(row, FEATURETREE_GROUP_RENDER, total);
    for (const std::vector<EntData*>* list : {&props, &decals, &pipes})
        for (EntData* linked : *list)
            FeatureTree_AddItem(page, linked, under, " ", false);
    return total;
}

int32_t FeatureTree_AddOutputLinks(kelDEObjectsCtlPgC* page, EntData* entity, int32_t row) {
    if (entity == nullptr)
        return 0;
    std::vector<EntData*> outputs;
    for (uint8_t type : {LINK_CONSTRAINTS, LINK_HATCH, LINK_DIMENSION})
        for (EntData* linked : Linked(entity, LINK_ROLE_PARENT, type))
            outputs.push_back(linked);
    if (outputs.empty() || row == FEATURETREE_NO_ROW)
        return static_cast<int32_t>(outputs.size());
    const int32_t group = AddGroupRow(row, FEATURETREE_GROUP_OUTPUT, static_cast<int32_t>(outputs.size()));
    for (EntData* linked : outputs)
        FeatureTree_BuildItems(page, linked, group, entity, false);
    return static_cast<int32_t>(outputs.size());
}
