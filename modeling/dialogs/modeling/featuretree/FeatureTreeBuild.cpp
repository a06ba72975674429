// The Feature Tree's contents (see FeatureTreeBuild.h).
#include "modeling/dialogs/modeling/featuretree/FeatureTreeBuild.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/dialogs/modeling/featuretree/DEObjectsCtlPg.h"
#include "modeling/dialogs/modeling/featuretree/FeatureTreeIcons.h"
#include "modeling/selection/selection.h"
#include "modeling/ui/tree/tree.h"
#include "modeling/ui/treectl/treectl.h"

namespace {

constexpr uint8_t kInstanceVariant = 248;
constexpr uint8_t kSplit = 205;
constexpr uint8_t kHolder = 53;
// The connector flags of a chain shown below the row of one of its inputs.
constexpr uint32_t kChildConnector = 0x40;
constexpr uint32_t kParentConnector = 0x8000;

// The rows placed at the top level so far in this build, and the link-group
// rows placed (the entity rows are in the item table).
int32_t g_rootPlaced = 0;
std::vector<kelDEObjsTreeItem*> g_groupRows;

void FillFromSelection(kelDEObjectsCtlPgC* page);

// Whether the walk placed another row of the entity than the given one, just
// made, below the parent in this build: a chain whose history links loop
// comes back to a row it already has beside it. The rows of an entity come
// from the item table's index, which for an entity shown once answers with
// the look-up its row was just registered with.
bool WalkPlacedBelow(const EntData* entity, const kelDEObjsTreeItem* parent, const kelDEObjsTreeItem* made) {
    if (!FeatureTree_HasOtherItems(entity, made))
        return false;
    if (const std::vector<kelDEObjsTreeItem*>* rows = FeatureTree_ItemsOf(entity))
        for (const kelDEObjsTreeItem* row : *rows)
            if (row != made && row->WalkPlaced() && row->LogicalParent() == parent)
                return true;
    return false;
}

bool Live(const EntData* e) {
    return e != nullptr && e->Flags().deleteState == ENT_LIVE;
}

bool IsSolid(const EntData* e) {
    return e != nullptr && e->Type() == ENT_SOLID;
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
kelDEObjsTreeItem* BuildHolderRow(kelDEObjectsCtlPgC* page, EntData* solid, kelDEObjsTreeItem* parent,
                                  EntData* context, bool outputs) {
    EntData* holder = FeatureTree_FindHolder(solid);
    if (holder != nullptr)
        return FeatureTree_BuildItems(page, holder, parent, context, outputs);
    EntData* top = Solid_FindTopSolid(solid);
    EntData* owner = Solid_FindFeatureOwner(top, false, true);
    if (top == nullptr || owner == nullptr)
        return nullptr;
    if (owner == top)
        return FeatureTree_BuildItems(page, top, parent, context, outputs);
    kelDEObjsTreeItem* row = FeatureTree_AddItem(page, top, parent, nullptr, outputs);
    if (row != nullptr)
        FeatureTree_BuildItems(page, owner, row, top, outputs);
    return row;
}

// The first row of the entity in the subtree below the row, among the rows
// this build placed (a kept list holds the rows not placed again after them).
kelDEObjsTreeItem* FindBelow(kelDEObjsTreeItem* row, const EntData* entity) {
    kelTree* children = row != nullptr ? row->GetChildTree() : nullptr;
    if (children == nullptr)
        return nullptr;
    const int32_t placed = std::min(children->GetCount(), row->PlacedChildren());
    for (int32_t i = 0; i < placed; ++i) {
        auto* child = dynamic_cast<kelDEObjsTreeItem*>(children->GetItem(i));
        if (child == nullptr)
            continue;
        if (child->Entity() == entity)
            return child;
        if (kelDEObjsTreeItem* found = FindBelow(child, entity))
            return found;
    }
    return nullptr;
}

bool SameText(const char* a, const char* b) {
    return a == nullptr || b == nullptr ? a == b : std::strcmp(a, b) == 0;
}

// The row the build places next below the parent (at the top level without
// one) for the entity, or for a link group when the entity is null. A rebuild
// keeps the rows that still stand where they stood: the row in that place is
// taken again when it stands for the same entity (or is a link group in a
// group's place); otherwise it and the rows after it in that list are deleted
// and a new row is appended. Keeping the rows keeps their allocations, their
// children lists, their measured widths and the control's row index, which
// thousands of deleted and remade rows would all cost again. Null when refused.
kelDEObjsTreeItem* PlaceRow(kelDEObjectsCtlPgC* page, EntData* entity, kelDEObjsTreeItem* parent,
                            const char* name) {
    kelTree* list = parent != nullptr ? parent->GetChildTree() : page->GetTreeControl()->GetTreeData();
    const int32_t at = parent != nullptr ? parent->PlacedChildren() : g_rootPlaced;
    if (list != nullptr && at < list->GetCount()) {
        // Only the builder puts rows into the page's tree.
        auto* old = static_cast<kelDEObjsTreeItem*>(list->GetItem(at));
        const bool same = entity != nullptr ? old->Entity() == entity && old->EntityId() == entity->GetId()
                                            : old->EntityId() == 0 && old->Entity() == nullptr;
        if (same) {
            old->Remake(name);
            old->ClearItemFlags(kChildConnector | kParentConnector);
            if (parent != nullptr)
                parent->CountPlacedChild();
            else
                ++g_rootPlaced;
            return old;
        }
        list->DeleteFrom(at);
    }
    auto* item = new kelDEObjsTreeItem(entity, name);
    if (parent != nullptr) {
        if (parent->AddChild(item, true) == nullptr)
            return nullptr;
        parent->CountPlacedChild();
    } else {
        if (page->AddRootItem(item, true) == nullptr)
            return nullptr;
        ++g_rootPlaced;
    }
    return item;
}

// Whether the entity has live dependents that its row's link groups show:
// most rows have none, and one walk of the links then spares the groups'
// own walks, one per link type.
struct GroupLinks {
    bool outputs = false;
    bool render = false;
};
// What a row reads from its entity's links: the three counts of its suffix
// and its link groups, in one walk of the links (each live check reads the
// entity at the other end, the larger part of a row's cost).
// The same walk folds every record into the links' part of the row's
// signature (see FeatureTree_RowSignature), so a row reads its links once.
struct RowLinks {
    int parents = 0;
    int dependents = 0;
    int history = 0;
    GroupLinks groups;
    uint64_t signature = 0;
};
// One link record folded into the links' part of a row's signature.
inline uint64_t FoldRecord(uint64_t h, const LinkRecord* r, bool live) {
    const EntData* other = r->other;
    h = FeatureTree_Fold(h, reinterpret_cast<uintptr_t>(other));
    uint64_t kind = static_cast<uint64_t>(r->role) | static_cast<uint64_t>(r->type) << 8 |
                    static_cast<uint64_t>(static_cast<uint32_t>(r->state)) << 16;
    if (other != nullptr)
        kind |= static_cast<uint64_t>(live) << 48 | static_cast<uint64_t>(other->Type()) << 49 |
                static_cast<uint64_t>(other->IsSubType()) << 56;
    return FeatureTree_Fold(h, kind);
}

// The links' part of the row's signature alone.
uint64_t LinksSignature(const EntData* entity) {
    uint64_t h = 0;
    for (const LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next)
        h = FoldRecord(h, r, Live(r->other));
    return h;
}

// Signed: with the signature (the suffix alone needs none).
template <bool Signed>
RowLinks ReadRowLinks(const EntData* entity) {
    RowLinks found;
    uint64_t h = 0;
    for (const LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next) {
        const bool live = Live(r->other);
        if constexpr (Signed)
            h = FoldRecord(h, r, live);
        if (!live)
            continue;
        if (r->role == LINK_ROLE_CHILD) {
            ++found.parents;
            continue;
        }
        if (r->role != LINK_ROLE_PARENT)
            continue;
        ++found.dependents;
        if (r->state == LINK_STATE_HISTORY)
            ++found.history;
        switch (r->type) {
            case LINK_CONSTRAINTS:
            case LINK_HATCH:
            case LINK_DIMENSION:
                found.groups.outputs = true;
                break;
            case LINK_RENDER_PROPS:
            case LINK_RENDER_DECAL:
                found.groups.render = true;
                break;
            case LINK_SOLID_PIPE:
                found.groups.render = found.groups.render || entity->Type() == ENT_LIGHT;
                break;
            default:
                break;
        }
    }
    found.signature = h;
    return found;
}
RowLinks RowLinksOf(const EntData* entity) {
    return ReadRowLinks<true>(entity);
}

// A row's signature from what its row was made with: the entity, its name
// (of the given length), picture, badge and the links' part.
uint64_t RowSignatureOf(const EntData* entity, const char* name, size_t length, uint32_t icon, int16_t badge,
                        uint64_t links) {
    uint64_t h = FeatureTree_Fold(0, reinterpret_cast<uintptr_t>(entity));
    h = FeatureTree_Fold(h, static_cast<uint32_t>(entity->GetId()));
    h = FeatureTree_Fold(h, static_cast<uint64_t>(entity->Type()) << 8 | entity->IsSubType());
    const auto& f = entity->Flags();
    h = FeatureTree_Fold(h, static_cast<uint64_t>(f.deleteState) | static_cast<uint64_t>(f.shown) << 8 |
                                static_cast<uint64_t>(f.selected) << 16 |
                                static_cast<uint64_t>(f.needsRegen) << 24 |
                                static_cast<uint64_t>(f.hiddenState) << 32);
    h = FeatureTree_Fold(h, static_cast<uint64_t>(icon) << 16 | static_cast<uint16_t>(badge));
    h = FeatureTree_Fold(h, std::hash<std::string_view>{}(std::string_view(name, length)));
    return FeatureTree_Fold(h, links);
}

// " [parents/dependents/history]" into the buffer; the text written. Three
// counts of at most 11 characters each and their five marks fit the buffer.
// Written by hand: a rebuild makes one suffix per row, and the general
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

// Sets a text of the row only when it differs: every change moves the layout.
void SetPrefixOf(kelDEObjsTreeItem* row, const char* prefix) {
    if (!SameText(row->GetPrefix(), prefix))
        row->SetPrefix(prefix);
}

void SetSuffixOf(kelDEObjsTreeItem* row, std::string_view suffix) {
    const char* current = row->GetSuffix();
    if (current == nullptr || suffix != current)
        row->SetSuffix(suffix);
}

// Deletes the rows a rebuild did not place again: those after the last row
// placed in each list, and every children list left empty, so that a kept row
// ends as a new one would.
void DeleteUnplaced(kelDEObjectsCtlPgC* page) {
    const auto trim = [](kelDEObjsTreeItem* row) {
        kelTree* children = row->GetChildTree();
        if (children == nullptr)
            return;
        if (row->PlacedChildren() == 0)
            delete row->SetChildren(nullptr, 0);
        else
            children->DeleteFrom(row->PlacedChildren());
    };
    page->GetTreeControl()->GetTreeData()->DeleteFrom(g_rootPlaced);
    for (const auto& entry : FeatureTree_ItemTable())
        trim(entry.second);
    for (kelDEObjsTreeItem* group : g_groupRows)
        trim(group);
}

// A link-group row under the item, not registered and without handlers.
kelDEObjsTreeItem* AddGroupRow(kelDEObjectsCtlPgC* page, kelDEObjsTreeItem* item, const char* format,
                               int32_t count) {
    kelDEObjsTreeItem* group = PlaceRow(page, nullptr, item, FEATURETREE_GROUP_TEXT);
    if (group == nullptr)
        return nullptr;
    g_groupRows.push_back(group);
    group->SetIcon(FEATURETREE_GROUP_ICON);
    group->SetOpenIcon(FEATURETREE_GROUP_ICON);
    char prefix[48];
    std::snprintf(prefix, sizeof prefix, format, static_cast<int>(count));
    SetPrefixOf(group, prefix);
    group->SetLogicalParent(item);
    group->SetExpanded(1, false, nullptr);
    return group;
}

}  // namespace

uint64_t FeatureTree_RowSignature(EntData* entity, const char* name) {
    if (entity == nullptr)
        return 0;
    const char* text = name != nullptr ? name : "";
    return RowSignatureOf(entity, text, std::strlen(text), FeatureTree_IconFor(entity),
                          FeatureTree_BadgeFor(entity), LinksSignature(entity));
}

uint64_t FeatureTree_SelectionSignature() {
    uint64_t h = 0;
    if (gSelect == nullptr)
        return h;
    for (const PickResult& record : gSelect->SelList()) {
        const EntData* e = record.entity;
        h = FeatureTree_Fold(h, reinterpret_cast<uintptr_t>(e));
        if (e != nullptr)
            h = FeatureTree_Fold(h, static_cast<uint64_t>(e->Flags().selected) |
                                        static_cast<uint64_t>(Live(e)) << 8 |
                                        static_cast<uint64_t>(e->Flags().shown) << 16 |
                                        static_cast<uint64_t>(static_cast<uint32_t>(e->GetId())) << 24);
    }
    return h;
}

void FeatureTree_ResetBuildState() {
    g_rootPlaced = 0;
    g_groupRows.clear();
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

bool FeatureTree_IsOnItemPath(const EntData* entity, const kelDEObjsTreeItem* item) {
    for (const kelDEObjsTreeItem* up = item != nullptr ? item->LogicalParent() : nullptr; up != nullptr;
         up = up->LogicalParent())
        if (up->Entity() == entity)
            return true;
    return false;
}

std::string FeatureTree_Suffix(EntData* entity) {
    char text[FEATURETREE_SUFFIX_SIZE];
    return FeatureTree_FormatSuffix(entity, text);
}

const char* FeatureTree_FormatSuffix(EntData* entity, char (&text)[FEATURETREE_SUFFIX_SIZE]) {
    return WriteSuffix(ReadRowLinks<false>(entity), text).data();
}

void FeatureTree_Build(kelDEObjectsCtlPgC* page) {
    if (page == nullptr || page->GetTreeControl() == nullptr)
        return;
    FeatureTree_ResetBuildState();
    FillFromSelection(page);
    DeleteUnplaced(page);
}

namespace {

void FillFromSelection(kelDEObjectsCtlPgC* page) {
    if (gSelect == nullptr || gSelect->Count() == 0)
        return;
    // The selected entities from the selection set, not from a walk of the
    // whole model; in creation order (entity ids only grow), each once.
    std::vector<EntData*> chosen;
    std::unordered_set<const EntData*> seen;
    for (const PickResult& record : gSelect->SelList()) {
        EntData* entity = record.entity;
        if (entity != nullptr && entity->Flags().selected != 0 && Live(entity) &&
            entity->Flags().shown != 0 && seen.insert(entity).second)
            chosen.push_back(entity);
    }
    std::sort(chosen.begin(), chosen.end(),
              [](const EntData* a, const EntData* b) { return a->GetId() < b->GetId(); });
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
    FeatureTree_BuildItems(page, entity, nullptr, nullptr, true);
}

kelDEObjsTreeItem* FeatureTree_AddSolidHistory(kelDEObjectsCtlPgC* page, EntData* solid) {
    EntData* owner = Solid_FindFeatureOwner(solid, false, true);
    if (owner == nullptr)
        return nullptr;
    EntData* holder = FeatureTree_FindHolder(owner);
    // A chain without its holder is shown from its top solid; the model is not changed.
    if (holder == nullptr)
        holder = Solid_FindTopSolid(owner);
    kelDEObjsTreeItem* item = FeatureTree_BuildItems(page, owner, nullptr, holder, true);
    if (item != nullptr)
        item->SetExpanded(1, false, nullptr);
    return item;
}

namespace {

// Places the walked row of the entity last under the parent; null when
// refused. A row that repeats an entity above it or beside it in a flat chain
// ends its branch (ends): a link cycle shows once more, marked.
kelDEObjsTreeItem* PlaceWalkedRow(kelDEObjectsCtlPgC* page, EntData* entity, kelDEObjsTreeItem* parent,
                                  bool outputs, bool& ends) {
    ends = true;
    kelDEObjsTreeItem* item = FeatureTree_AddItem(page, entity, parent, nullptr, outputs);
    if (item == nullptr)
        return nullptr;
    // The rows made for the entity's own link groups stand below its row, never beside it.
    const bool again = WalkPlacedBelow(entity, parent, item);
    item->SetWalkPlaced();
    if (again || FeatureTree_IsOnItemPath(entity, parent)) {
        item->SetInCycle(true);
        FeatureTree_UpdateItemBadge(entity, item);
        return item;
    }
    ends = false;
    return item;
}

// The first live history input at or after the record.
const LinkRecord* NextHistoryInput(const LinkRecord* r) {
    while (r != nullptr && !(r->role == LINK_ROLE_CHILD && r->state == LINK_STATE_HISTORY && Live(r->other)))
        r = r->next;
    return r;
}

// The inputs of every feature whose rows are being built, gathered while its
// links are still in the cache (a feature's row is made long before its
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
void PlaceInputRows(kelDEObjectsCtlPgC* page, EntData* entity, kelDEObjsTreeItem* item, bool outputs,
                    size_t at) {
    for (size_t n = g_inputs.size(); n-- > at;) {
        EntData* input = g_inputs[n];
        if (!outputs && FeatureTree_IsOnItemPath(input, item))
            continue;
        if (IsSolid(input) && input->IsSubType() != kInstanceVariant && input->IsSubType() != kSplit) {
            EntData* holder = FeatureTree_FindHolder(input);
            EntData* shown = holder != nullptr ? holder : Solid_FindTopSolid(input);
            if (shown == nullptr || FeatureTree_IsOnItemPath(shown, item))
                continue;
            kelDEObjsTreeItem* holderRow = BuildHolderRow(page, input, item, entity, outputs);
            kelDEObjsTreeItem* inputRow = FindBelow(holderRow, input);
            if (inputRow != nullptr && inputRow->LogicalParent() == holderRow) {
                inputRow->SetItemFlags(kChildConnector);
                holderRow->SetItemFlags(kParentConnector);
            }
            continue;
        }
        FeatureTree_BuildItems(page, input, item, entity, outputs);
    }
    g_inputs.resize(at);
}

// The other inputs below the feature's row, the last linked first.
void AddInputRows(kelDEObjectsCtlPgC* page, EntData* entity, kelDEObjsTreeItem* item, bool outputs) {
    PlaceInputRows(page, entity, item, outputs, GatherInputs(entity));
}

// The chain of a holder below the holder's row, from its top solid's owner.
void AddHolderChain(kelDEObjectsCtlPgC* page, EntData* holder, kelDEObjsTreeItem* item, bool outputs) {
    EntData* top = nullptr;
    for (const LinkRecord* r = holder->LinkHead(); r != nullptr && top == nullptr; r = r->next)
        if (r->role == LINK_ROLE_CHILD && r->type == LINK_SOLID_HISTORY && Live(r->other))
            top = r->other;
    if (top != nullptr && !IsSolid(top))
        LOGGER_Error("pCur->IsType() == KEL_SOLID", __FILE__, __LINE__);
    else if (top != nullptr)
        if (EntData* owner = Solid_FindFeatureOwner(top, false, true))
            FeatureTree_BuildItems(page, owner, item, holder, outputs);
}

// A feature whose chain is still being walked: its row, and its next history
// input to walk (null once all are walked; then its other inputs follow).
struct ChainStep {
    EntData* entity;
    kelDEObjsTreeItem* item;
    const LinkRecord* next;
    // Where its other inputs begin in the gathered inputs.
    size_t inputs;
};
std::vector<ChainStep> g_chainSteps;

}  // namespace

kelDEObjsTreeItem* FeatureTree_BuildItems(kelDEObjectsCtlPgC* page, EntData* entity,
                                          kelDEObjsTreeItem* parent, EntData* context, bool outputs) {
    if (page == nullptr || entity == nullptr)
        return nullptr;
    kelDEObjsTreeItem* item = nullptr;
    if (parent == nullptr) {
        if (context == nullptr || context == entity) {
            item = FeatureTree_AddItem(page, entity, nullptr, nullptr, outputs);
            parent = item;
        } else {
            parent = FeatureTree_AddItem(page, context, nullptr, nullptr, outputs);
        }
        if (parent == nullptr)
            return nullptr;
    }
    // A solid inside a group shows through its chain's holder.
    if (item == nullptr && context != nullptr && context->Type() == ENT_GROUP && IsSolid(entity)) {
        BuildHolderRow(page, entity, parent, entity, outputs);
        return parent;
    }
    if (item == nullptr) {
        bool ends = true;
        item = PlaceWalkedRow(page, entity, parent, outputs, ends);
        if (item == nullptr)
            return nullptr;
        if (ends)
            return parent;
    }
    if (IsSolid(entity) && entity->IsSubType() == kInstanceVariant)
        return item;
    if (IsSolid(entity) && entity->IsSubType() == kHolder) {
        AddHolderChain(page, entity, item, outputs);
        return item;
    }
    // The chain before this feature: siblings under the same row, newest
    // first, each with its own chain walked before its other inputs. A chain
    // can hold many thousands of features, so it is walked with a stack of its
    // own, in the order a walk feature by feature makes the rows.
    // The steps of every chain being walked share one stack that keeps its
    // storage: a chain reached from an input of another stands above it, and
    // each walk ends where its own steps began.
    const LinkRecord* first = NextHistoryInput(entity->LinkHead());
    if (first == nullptr) {
        AddInputRows(page, entity, item, outputs);
        return item;
    }
    std::vector<ChainStep>& chain = g_chainSteps;
    const size_t base = chain.size();
    chain.push_back({entity, item, first, GatherInputs(entity)});
    while (chain.size() > base) {
        ChainStep& step = chain.back();
        if (step.next == nullptr) {
            const ChainStep done = step;
            chain.pop_back();
            PlaceInputRows(page, done.entity, done.item, outputs, done.inputs);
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
        kelDEObjsTreeItem* row = PlaceWalkedRow(page, input, parent, outputs, ends);
        if (row == nullptr || ends || (IsSolid(input) && input->IsSubType() == kInstanceVariant))
            continue;
        if (IsSolid(input) && input->IsSubType() == kHolder) {
            AddHolderChain(page, input, row, outputs);
            continue;
        }
        chain.push_back({input, row, NextHistoryInput(input->LinkHead()), GatherInputs(input)});
    }
    return item;
}

kelDEObjsTreeItem* FeatureTree_AddItem(kelDEObjectsCtlPgC* page, EntData* entity, kelDEObjsTreeItem* parent,
                                       const char* prefix, bool outputs) {
    if (page == nullptr || entity == nullptr)
        return nullptr;
    if (page->GetTreeControl() == nullptr)
        return nullptr;
    // The name ends where the entity writes its end.
    char name[256];
    name[0] = 0;
    entity->GetName(name, sizeof name);
    kelDEObjsTreeItem* item = PlaceRow(page, entity, parent, name);
    if (item == nullptr)
        return nullptr;
    const uint32_t icon = FeatureTree_IconFor(entity);
    item->SetIcon(icon);
    item->SetOpenIcon(icon);
    item->SetLogicalParent(parent);
    SetPrefixOf(item, prefix);
    // The badge and the links are read once for the row and its signature.
    const int16_t badge = FeatureTree_BadgeFor(entity);
    item->SetBadge(item->InCycle() ? FEATURETREE_BADGE_FAILED : badge);
    const RowLinks links = RowLinksOf(entity);
    if (FeatureTree_RegisterItem(item, entity))
        FeatureTree_NoteRowSignature(
            RowSignatureOf(entity, name, std::strlen(name), icon, badge, links.signature));
    item->SetExpanded(1, false, nullptr);
    char suffix[FEATURETREE_SUFFIX_SIZE];
    SetSuffixOf(item, WriteSuffix(links, suffix));
    // Measured now, while its text is at hand, rather than by the layout
    // that follows the build (which measures only rows without a width).
    if (item->LabelWidthCache() < 0)
        item->SetLabelWidthCache(item->GetLabelWidth());
    const GroupLinks& groups = links.groups;
    if (outputs && groups.outputs)
        FeatureTree_AddOutputLinks(page, entity, item);
    if (groups.render && FeatureTree_HasRenderLinks(entity->Type()))
        FeatureTree_AddRenderLinks(page, entity, item);
    return item;
}

int32_t FeatureTree_AddRenderLinks(kelDEObjectsCtlPgC* page, EntData* entity, kelDEObjsTreeItem* item) {
    if (entity == nullptr)
        return 0;
    std::vector<EntData*> props = Linked(entity, LINK_ROLE_PARENT, LINK_RENDER_PROPS);
    std::vector<EntData*> decals = Linked(entity, LINK_ROLE_PARENT, LINK_RENDER_DECAL);
    std::vector<EntData*> pipes;
    if (entity->Type() == ENT_LIGHT)
        pipes = Linked(entity, LINK_ROLE_PARENT, LINK_SOLID_PIPE);
    const int32_t total = static_cast<int32_t>(props.size() + decals.size() + pipes.size());
    if (total == 0 || item == nullptr)
        return total;
    kelDEObjsTreeItem* under = item;
    if (!decals.empty() || !pipes.empty() || props.size() > 1)
        if (kelDEObjsTreeItem* group = AddGroupRow(page, item, ">>>> [+%d] Render ", total))
            under = group;
    for (const std::vector<EntData*>* list : {&props, &decals, &pipes})
        for (EntData* linked : *list)
            FeatureTree_AddItem(page, linked, under, " ", false);
    under->SetExpanded(1, false, nullptr);
    return total;
}

int32_t FeatureTree_AddOutputLinks(kelDEObjectsCtlPgC* page, EntData* entity, kelDEObjsTreeItem* item) {
    if (entity == nullptr)
        return 0;
    std::vector<EntData*> outputs;
    for (uint8_t type : {LINK_CONSTRAINTS, LINK_HATCH, LINK_DIMENSION})
        for (EntData* linked : Linked(entity, LINK_ROLE_PARENT, type))
            outputs.push_back(linked);
    if (outputs.empty() || item == nullptr)
        return static_cast<int32_t>(outputs.size());
    kelDEObjsTreeItem* group =
        AddGroupRow(page, item, ">>>> [+%d] Output ", static_cast<int32_t>(outputs.size()));
    for (EntData* linked : outputs)
        FeatureTree_BuildItems(page, linked, group != nullptr ? group : item, entity, false);
    if (group != nullptr)
        group->SetExpanded(1, false, nullptr);
    return static_cast<int32_t>(outputs.size());
}
