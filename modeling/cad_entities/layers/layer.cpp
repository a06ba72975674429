// The layer table's tree: slots and ids, adding and finding items, generated
// names, the depth-first walk, moving and renaming, and deleting items together
// with what happens to the entities on them.
#include "modeling/cad_entities/layers/layer.h"

#include <new>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/ports/beep_port.h"

// Keeps a document's layers as a tree whose nodes sit in a slot vector, where a node's index is
// the id that entities store. Creation runs from AddItem or AddItemAsRead through NewItem, which
// fills a slot first and links the node under its parent second. Searches, counts and name
// generation all step through GetNext, which holds no state between calls and finds its place
// again from an id. Deletion works from the leaves upward: each item is announced to the installed
// services, hands on the current mark, is unlinked and freed, and then has its entities in
// ModelList deleted or moved. Those services and CurrentLayerTable are shared by all tables.
LayerClass* CurrentLayerTable = nullptr;

namespace {

LayerServices g_defaultLayerServices;
LayerServices* g_layerServices = nullptr;

// The text of a string id; "" when the table lacks it.
std::string Text(uint32_t id) {
    return IString_Text(id);
}

LineFont ApplicationPen() {
    return globals != nullptr ? globals->DefaultPen : LineFont();
}

// The next item after `item` that is not below it: its next sibling, or the
// next sibling of the nearest ancestor that has one, never climbing to walkRoot.
LayerItem* NextNotBelow(const LayerItem* item, const LayerItem* walkRoot) {
    // The stop at walkRoot is tested before its next link is read, so siblings of the walk's root
    // are not visited. With A (child A1) and B under ROOT, starting at A1 climbs to A and gives B;
    // with A as walkRoot it gives null.
    for (const LayerItem* p = item; p != nullptr && p != walkRoot; p = p->parent) {
        if (p->next != nullptr)
            return p->next;
    }
    return nullptr;
}

// Makes b take a's place among their siblings (a->next == b).
void SwapAdjacent(LayerItem* a, LayerItem* b) {
    // Both outer neighbours are read before any link is written, because b->next is overwritten
    // below. For siblings X, a, b, Y the result is X, b, a, Y. When a was the first child, the
    // parent's firstChild has to move to b instead.
    LayerItem* before = a->prev;
    LayerItem* after = b->next;
    if (before != nullptr) {
        before->next = b;
    } else if (a->parent != nullptr) {
        a->parent->firstChild = b;
    }
    b->prev = before;
    b->next = a;
    a->prev = b;
    a->next = after;
    if (after != nullptr)
        after->prev = a;
}

}  // namespace

LayerServices& layer_Services() {
    return g_layerServices != nullptr ? *g_layerServices : g_defaultLayerServices;
}
void layer_SetServices(LayerServices* services) {
    g_layerServices = services;
}

// Null and "" are stored alike, as no name. FindItem tests hasName, so an unnamed item is not
// found by name even though GetName makes up a text for it.
void LayerItem::SetName(const char* text) {
    if (text == nullptr || text[0] == '\0') {
        name.clear();
        hasName = false;
    } else {
        name = text;
        hasName = true;
    }
}

// A field added to LayerItem must be copied here too, or a record made this way loses it. The
// flags are taken whole, including LAYER_CURRENT, which RestoreItem clears when the record goes
// back.
void LayerItem::CopyFieldsFrom(const LayerItem& other) {
    name = other.name;
    hasName = other.hasName;
    color = other.color;
    flags = other.flags;
    text2 = other.text2;
    nextChildNumber = other.nextChildNumber;
    pen = other.pen;
    penFlag = other.penFlag;
    inherited = other.inherited;
}

// ---- construction ---------------------------------------------------------------

LayerClass::LayerClass(int16_t createDefaults, int16_t beep) {
    // CreateDefaults is virtual, but during construction the call inside Init reaches LayerClass's
    // own version, even when a derived object is being built.
    Init(createDefaults, beep);
}

// The items go with the table; the entities stay as they are.
LayerClass::~LayerClass() {
    // Clears the global pointer so that it does not dangle. The items are freed by the vector and
    // not through DeleteItem, so no undo hook runs for them.
    if (CurrentLayerTable == this)
        CurrentLayerTable = nullptr;
}

int16_t LayerClass::Init(int16_t createDefaults, int16_t beep) {
    // On a table already in use the old tree goes through DeleteItem, so removals are announced
    // and entities released. This has to come before the slots are cleared, since clearing alone
    // would free the items without either. A newly constructed table has no slot 0 and skips it.
    if (LayerItem* root = Root())
        DeleteItem(root, nullptr);
    items_.clear();
    current_ = -1;
    dimensionLayer_ = -1;

    std::unique_ptr<LayerItem> root;
    try {
        root = std::make_unique<LayerItem>();
        items_.reserve(8);
    } catch (const std::bad_alloc&) {
        LOGGER_Error("LayerClass::Init -- out of memory for the root item", __FILE__, __LINE__);
        return 0;
    }
    root->SetName("ROOT");
    root->flags = LAYER_KIND_ROOT | LAYER_VISIBLE | LAYER_SELECTABLE;
    root->pen = ApplicationPen();
    // The table is empty here, so the root takes slot 0. Root(), GetFirst and DeleteLayer's
    // refusal all rely on the root having id 0.
    if (StoreItem(std::move(root)) != 0)
        return 0;

    if (createDefaults != 0)
        CreateDefaults(beep);
    Refresh(LAYER_REFRESH_ADDED, 1);
    return 1;
}

void LayerClass::CreateDefaults(int16_t beep) {
    if (beep != 0)
        beep_Port().win_Beep();
    // The order of the three AddLayer calls matters: in a fresh table they receive ids 1, 2 and 3,
    // and GetName falls back to "Construction" and "Dimension" for ids 1 and 2.
    const int16_t construction = AddLayer("Construction", 0, 0);
    if (construction == 0)
        return;
    const int16_t dimension = AddLayer("Dimension", 0, 0);
    if (dimension == 0)
        return;
    const int16_t layer = AddLayer(nullptr, 0, 0);
    if (layer == 0)
        return;
    if (dimension > 0)
        dimensionLayer_ = dimension;
    ChangeCurrent(layer, 20);
    SetCurrent(layer);
    // Visibility is set after ChangeCurrent because that call is declared to leave its layer as
    // the only visible one; setting it earlier would lose the other two.
    SetVisible(layer, 1);
    SetVisible(construction, 1);
    SetVisible(dimension, 1);
}

// ---- slots and tree links ---------------------------------------------------------

LayerItem* LayerClass::GetItem(int16_t id) const {
    if (id < 0 || id >= SlotCount())
        return nullptr;
    return items_[static_cast<std::size_t>(id)].get();
}

// The lowest empty slot wins: with ids 0 to 5 in use and 3 deleted, the next item becomes 3 again.
// Growing the vector moves only the owning pointers, so LayerItem addresses held by callers and by
// the tree links stay valid.
int16_t LayerClass::StoreItem(std::unique_ptr<LayerItem> item) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i]) {
            item->id = static_cast<int16_t>(i);
            items_[i] = std::move(item);
            return static_cast<int16_t>(i);
        }
    }
    // Ids are 16-bit: a table that would need id 32768 is full.
    if (items_.size() > static_cast<std::size_t>(INT16_MAX))
        return -1;
    try {
        items_.push_back(nullptr);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    item->id = static_cast<int16_t>(items_.size() - 1);
    items_.back() = std::move(item);
    return static_cast<int16_t>(items_.size() - 1);
}

// Expects an item that is in no sibling list, since its old links are overwritten and not
// repaired. It leaves firstChild alone and walks the whole sibling list to find the end.
void LayerClass::LinkAsLastChild(LayerItem* item, LayerItem* parent) {
    item->parent = parent;
    item->next = nullptr;
    item->prev = nullptr;
    if (parent->firstChild == nullptr) {
        parent->firstChild = item;
        return;
    }
    LayerItem* last = parent->firstChild;
    while (last->next != nullptr)
        last = last->next;
    last->next = item;
    item->prev = last;
}

// Children are not touched, so DeleteItem removes them before it calls this. The parent link is
// cleared as well, so a caller that needs the parent must read it first.
void LayerClass::Unlink(LayerItem* item) {
    if (item->prev != nullptr) {
        item->prev->next = item->next;
    } else if (item->parent != nullptr) {
        item->parent->firstChild = item->next;
    }
    if (item->next != nullptr)
        item->next->prev = item->prev;
    item->parent = item->prev = item->next = nullptr;
}

int16_t LayerClass::RestoreItem(std::unique_ptr<LayerItem> item, int16_t slot, int16_t parent,
                                int16_t prevSibling) {
    LayerItem* parentItem = GetItem(parent);
    LayerItem* prev = prevSibling == -1 ? nullptr : GetItem(prevSibling);
    // All refusals, and the resize that may throw, come before the first link is changed, so a
    // failed restore leaves the tree as it was. Slot 0 is refused because it belongs to the root.
    if (!item || slot <= 0 || parentItem == nullptr || GetItem(slot) != nullptr)
        return -1;
    if (prevSibling != -1 && (prev == nullptr || prev->parent != parentItem))
        return -1;
    if (item->Kind() == LAYER_KIND_ROOT)
        return -1;
    try {
        if (static_cast<std::size_t>(slot) >= items_.size())
            items_.resize(static_cast<std::size_t>(slot) + 1);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    LayerItem* raw = item.get();
    raw->id = slot;
    raw->flags &= ~LAYER_CURRENT;
    raw->parent = parentItem;
    raw->prev = prev;
    raw->next = prev != nullptr ? prev->next : parentItem->firstChild;
    // The item comes back without children, and each child needs its own call afterwards. As the
    // parent must already exist, a removed subtree is put back in the reverse of the order in
    // which DeleteItem announced it.
    raw->firstChild = nullptr;
    if (raw->next != nullptr)
        raw->next->prev = raw;
    if (prev != nullptr) {
        prev->next = raw;
    } else {
        parentItem->firstChild = raw;
    }
    items_[static_cast<std::size_t>(slot)] = std::move(item);
    return slot;
}

// ---- adding and finding ---------------------------------------------------------------

int16_t LayerClass::AddItem(uint32_t kind, const char* name, int16_t parent, int16_t refresh, int16_t penFlag,
                            const LineFont* pen, uint8_t inherited) {
    // The root is made by Init only; a second item of kind 0 would break the tree's invariants.
    if (kind != LAYER_KIND_SYSTEM && kind != LAYER_KIND_LAYER && kind != LAYER_KIND_OTHER)
        return -1;
    LayerItem* parentItem = GetItem(parent);
    if (parentItem == nullptr)
        return -1;

    std::string generated;
    if (name == nullptr) {
        // Under a parent "A" whose counter is 1, the base is "A-" and the first try is "A-1". If a
        // direct child of the same kind has that name, "A-2" is taken and the counter becomes 3.
        // Directly under the root the base is the text of LAYER_STR_NAME_BASE.
        const std::string base =
            parentItem->Kind() == LAYER_KIND_ROOT ? Text(LAYER_STR_NAME_BASE) : GetName(parent) + "-";
        int32_t next = 0;
        generated = MakeUniqueName(parentItem->nextChildNumber, base.c_str(), kind, 0, parent, &next);
        parentItem->nextChildNumber = static_cast<int16_t>(next);
        name = generated.c_str();
    }

    // Only direct children of the same kind count as a match, so the same name may occur under
    // another parent or as another kind. An empty name matches nothing, so each such call adds a
    // further unnamed item.
    const int16_t existing = FindItem(name, static_cast<int>(kind), 0, parent);
    if (existing != -1)
        return existing;

    const int16_t id = NewItem(kind, name, parentItem, penFlag, pen, inherited);
    if (id >= 0 && refresh != 0)
        Refresh(LAYER_REFRESH_ADDED, 1);
    return id;
}

int16_t LayerClass::AddItemAsRead(uint32_t kind, const char* name, int16_t parent, int16_t penFlag,
                                  const LineFont* pen, uint8_t inherited) {
    if (kind != LAYER_KIND_SYSTEM && kind != LAYER_KIND_LAYER && kind != LAYER_KIND_OTHER)
        return -1;
    LayerItem* parentItem = GetItem(parent);
    if (parentItem == nullptr)
        return -1;
    return NewItem(kind, name, parentItem, penFlag, pen, inherited);
}

int16_t LayerClass::NewItem(uint32_t kind, const char* name, LayerItem* parentItem, int16_t penFlag,
                            const LineFont* pen, uint8_t inherited) {
    std::unique_ptr<LayerItem> item;
    try {
        item = std::make_unique<LayerItem>();
        item->SetName(name);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    item->flags = kind | LAYER_VISIBLE | LAYER_SELECTABLE;
    item->penFlag = penFlag;
    item->pen = pen != nullptr ? *pen : ApplicationPen();
    // The parent's bits are merged in once, at creation; a later change to the parent's value does
    // not reach this item.
    item->inherited = static_cast<uint8_t>(inherited | parentItem->inherited);
    // The plain pointer is taken first because the move empties item. Linking waits until a slot
    // is secured, so a full table cannot leave the parent pointing at a freed item.
    LayerItem* raw = item.get();
    const int16_t id = StoreItem(std::move(item));
    if (id < 0)
        return -1;
    LinkAsLastChild(raw, parentItem);
    return id;
}

int16_t LayerClass::AddLayer(const char* name, int16_t parent, int16_t refresh) {
    return AddItem(LAYER_KIND_LAYER, name, parent, refresh, 0, nullptr, 0);
}

int16_t LayerClass::AddSystemLayer(const char* name, int16_t parent, int16_t refresh) {
    return AddItem(LAYER_KIND_SYSTEM, name, parent, refresh, 0, nullptr, 0);
}

// The comparison is exact, including case. If several items share the name, the first in walk
// order is returned. The item given as root is not itself tested.
int16_t LayerClass::FindItem(const char* name, int kindMask, int16_t descend, int16_t root) const {
    if (name == nullptr)
        return -1;
    for (int16_t id = GetFirst(kindMask, descend, root); id != -1;
         id = GetNext(id, kindMask, descend, root)) {
        const LayerItem* item = GetItem(id);
        if (item->hasName && item->name == name)
            return id;
    }
    return -1;
}

int16_t LayerClass::FindByName(const char* name, int16_t descend, int16_t root) const {
    return FindItem(name, LAYER_KIND_LAYER, descend, root);
}
int16_t LayerClass::FindSystemByName(const char* name, int16_t descend, int16_t root) const {
    return FindItem(name, LAYER_KIND_SYSTEM, descend, root);
}
int16_t LayerClass::FindOtherByName(const char* name, int16_t descend, int16_t root) const {
    return FindItem(name, LAYER_KIND_OTHER, descend, root);
}

std::string LayerClass::MakeUniqueName(int32_t start, const char* base, uint32_t kind, int16_t descend,
                                       int16_t parent, int32_t* next) const {
    const std::string stem = base != nullptr ? std::string(base) : Text(LAYER_STR_NAME_BASE);
    // Start -1 tries the bare base first: with base "Part" and "Part" taken, the next tries are
    // "Part0" and "Part1". If "Part0" is free, *next becomes 1. Uniqueness holds only for the
    // given kind and the range set by parent and descend.
    for (int32_t n = start;; ++n) {
        // Number -1 stands for the base alone.
        const std::string candidate = n == -1 ? stem : stem + std::to_string(n);
        if (FindItem(candidate.c_str(), static_cast<int>(kind), descend, parent) == -1) {
            if (next != nullptr)
                *next = n + 1;
            return candidate;
        }
    }
}

// ---- the walk ------------------------------------------------------------------------

LayerItem* LayerClass::Advance(const LayerItem* item, bool descend, const LayerItem* walkRoot) {
    if (descend && item->firstChild != nullptr)
        return item->firstChild;
    return NextNotBelow(item, walkRoot);
}

// The position is found again from id on each call, so an id that no longer exists ends the walk
// with -1. Code that deletes items while walking should gather the ids first with CollectIds.
int16_t LayerClass::GetNext(int16_t id, int kindMask, int16_t descend, int16_t root) const {
    const LayerItem* item = GetItem(id);
    if (item == nullptr)
        return -1;
    const LayerItem* walkRoot = nullptr;
    if (root != -1) {
        walkRoot = GetItem(root);
        if (walkRoot == nullptr)
            return -1;
    }
    const uint32_t mask = static_cast<uint32_t>(kindMask) & LAYER_KIND_MASK;

    // The walk's root always opens its children, even without descend; otherwise a flat walk could
    // not start. For other items descend decides whether their children come next.
    const LayerItem* candidate = (item == walkRoot || descend != 0) ? item->firstChild : nullptr;
    if (candidate == nullptr) {
        if (item == walkRoot)
            return -1;
        candidate = NextNotBelow(item, walkRoot);
    }
    while (candidate != nullptr) {
        // The root's kind is 0 and shares no bit with a mask, so it is not returned even for
        // LAYER_ALL_KINDS. An item of an unwanted kind is passed over, but with descend its
        // children are still visited. The subtree test rejects items reached from a start outside
        // root.
        if ((candidate->Kind() & mask) != 0 && IsInSubtree(candidate->id, root, 0) != 0)
            return candidate->id;
        candidate = Advance(candidate, descend != 0, walkRoot);
    }
    return -1;
}

int16_t LayerClass::GetFirst(int kindMask, int16_t descend, int16_t root) const {
    // Passing the root's own id as the start makes GetNext begin with its first child.
    const int16_t r = root == -1 ? 0 : root;
    return GetNext(r, kindMask, descend, r);
}

int32_t LayerClass::CollectIds(kelValueList<int16_t>* list, int kindMask, int16_t descend,
                               int16_t root) const {
    if (list == nullptr)
        return 0;
    int32_t added = 0;
    for (int16_t id = GetFirst(kindMask, descend, root); id != -1;
         id = GetNext(id, kindMask, descend, root)) {
        // A failed Add ends the walk early, and the smaller count is the only sign of it. Ids
        // already in the list are kept.
        if (!list->Add(id))
            break;
        ++added;
    }
    return added;
}

std::vector<int16_t> LayerClass::CollectIds(int kindMask, int16_t descend, int16_t root) const {
    std::vector<int16_t> ids;
    for (int16_t id = GetFirst(kindMask, descend, root); id != -1; id = GetNext(id, kindMask, descend, root))
        ids.push_back(id);
    return ids;
}

int32_t LayerClass::Count(int kindMask, int16_t descend, int16_t root) const {
    int32_t n = 0;
    for (int16_t id = GetFirst(kindMask, descend, root); id != -1; id = GetNext(id, kindMask, descend, root))
        ++n;
    return n;
}

int16_t LayerClass::GetParent(int16_t id) const {
    const LayerItem* item = GetItem(id);
    return item != nullptr && item->parent != nullptr ? item->parent->id : -1;
}

// The climb starts at the parent, so an item is not in its own subtree. For ROOT > A > B, asking
// about B gives level 1 for A and 2 for ROOT; with depthLimit 1 only A would match. An unknown id
// gives 0 even when ancestor is -1.
int16_t LayerClass::IsInSubtree(int16_t id, int16_t ancestor, int16_t depthLimit, int16_t* depth) const {
    if (depth != nullptr)
        *depth = 0;
    const LayerItem* item = GetItem(id);
    if (item == nullptr)
        return 0;
    if (ancestor == -1)
        return 1;
    int16_t level = 1;
    for (const LayerItem* p = item->parent; p != nullptr; p = p->parent, ++level) {
        if (p->id == ancestor) {
            if (depth != nullptr)
                *depth = level;
            return 1;
        }
        if (depthLimit > 0 && level >= depthLimit)
            break;
    }
    return 0;
}

int16_t LayerClass::IsAncestorOrSelf(int16_t ancestor, int16_t id) const {
    // Without this test an unknown id compared with itself would count as a match.
    if (GetItem(id) == nullptr)
        return 0;
    return id == ancestor || IsInSubtree(id, ancestor, 0) != 0 ? 1 : 0;
}

int16_t LayerClass::MoveUp(int16_t id) {
    LayerItem* item = GetItem(id);
    if (item == nullptr || item->prev == nullptr)
        return 0;
    // Only sibling links change. Ids stay the same, so entities remain on their layers and just
    // the walk order differs.
    SwapAdjacent(item->prev, item);
    return 1;
}

int16_t LayerClass::MoveDown(int16_t id) {
    LayerItem* item = GetItem(id);
    if (item == nullptr || item->next == nullptr)
        return 0;
    SwapAdjacent(item, item->next);
    return 1;
}

// ---- names -----------------------------------------------------------------------------

int16_t LayerClass::Rename(int16_t id, const char* name) {
    LayerItem* item = GetItem(id);
    if (item == nullptr)
        return 0;
    item->SetName(name);
    return 1;
}

std::string LayerClass::GetName(int16_t id) const {
    const LayerItem* item = GetItem(id);
    if (item == nullptr)
        return std::string();
    if (item->hasName)
        return item->name;
    if (id == 1)
        return "Construction";
    if (id == 2)
        return "Dimension";
    // Ids 1 and 2 are taken by the names above, so numbering starts at id 3, which gets the base
    // followed by 1; id 4 gets 2.
    return Text(LAYER_STR_NAME_BASE) + std::to_string(id - 2);
}

const char* LayerClass::GetName(int16_t id, char* buffer, int size) const {
    // The table's own text is rewritten even when a buffer is given, so a pointer returned by an
    // earlier call without one must not be kept across this call.
    nameBuffer_ = GetName(id);
    if (buffer == nullptr)
        return nameBuffer_.c_str();
    if (size <= 0)
        return "";
    // One byte is held back for the terminator: "Dimension" with size 5 becomes "Dime".
    const std::size_t n = std::min(nameBuffer_.size(), static_cast<std::size_t>(size - 1));
    nameBuffer_.copy(buffer, n);
    buffer[n] = '\0';
    return buffer;
}

std::string LayerClass::GetPath(int16_t id, char separator) const {
    std::string path;
    // Names are put in front while climbing, and the loop stops at the item without a parent. A
    // layer B under A gives "A\B", and the root itself gives an empty path.
    for (const LayerItem* p = GetItem(id); p != nullptr && p->parent != nullptr; p = p->parent) {
        path = path.empty() ? GetName(p->id) : GetName(p->id) + separator + path;
    }
    return path;
}

// ---- entities on layers ---------------------------------------------------------------------

int16_t LayerClass::IsUsed(int16_t id, int16_t* directlyUsed) const {
    int32_t direct = 0;
    const int32_t all = CountEntities(id, &direct);
    if (directlyUsed != nullptr)
        *directlyUsed = direct > 0 ? 1 : 0;
    return all > 0 ? 1 : 0;
}

int32_t LayerClass::CountEntities(int16_t id, int32_t* directly) const {
    int32_t all = 0, direct = 0;
    if (GetItem(id) != nullptr) {
        // Each entity is tested by climbing from its own layer, so one pass covers the whole
        // subtree. Entities on an id the table does not hold, such as LAYER_SYMBOL_MEMBERS in a
        // table without that slot, are not counted.
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            const EntData* ent = e->GetEntity();
            if (ent == nullptr || ent->Flags().hiddenState != 0 || ent->Flags().deleteState != ENT_LIVE)
                continue;
            const int16_t layer = ent->GetLayer();
            if (layer == id) {
                ++direct;
                ++all;
            } else if (IsInSubtree(layer, id, 0) != 0) {
                ++all;
            }
        }
    }
    if (directly != nullptr)
        *directly = direct;
    return all;
}

// ---- deleting --------------------------------------------------------------------------

int16_t LayerClass::DeleteLayer(int16_t id, int16_t refresh, int16_t ask, int32_t* deletedEntities) {
    if (deletedEntities != nullptr)
        *deletedEntities = 0;
    LayerItem* item = GetItem(id);
    // Only the current layer itself is refused. A layer with the current one somewhere below it
    // may be deleted, and DeleteItem then passes the current mark upward.
    if (item == nullptr || id == 0 || id == current_)
        return 0;
    // IsUsed counts shown entities only, so a layer that holds nothing but hidden ones is deleted
    // without the question.
    if (ask != 0 && IsUsed(id) != 0) {
        const std::string text = Text(LAYER_STR_DELETE_TEXT) + "\n" + Text(LAYER_STR_DELETE_TEXT2);
        if (!layer_Services().AskOkCancel(text, Text(LAYER_STR_DELETE_CAPTION)))
            return 0;
    }
    int32_t deleted = 0;
    DeleteItem(item, &deleted);
    if (deleted > 0) {
        const std::string message = "LayerClass::DeleteLayer -- " + std::to_string(deleted) +
                                    " entities deleted with layer " + std::to_string(id);
        LOGGER_Info(message.c_str(), __FILE__, __LINE__);
    }
    if (deletedEntities != nullptr)
        *deletedEntities = deleted;
    if (refresh != 0) {
        Refresh(LAYER_REFRESH_DELETED, 1);
        layer_Services().auxview_DeactivateAll();
    }
    return 1;
}

void LayerClass::DeleteItem(LayerItem* item, int32_t* deletedEntities) {
    // The loop ends because each recursive call unlinks the child, which moves firstChild on to
    // the next sibling.
    while (item->firstChild != nullptr)
        DeleteItem(item->firstChild, deletedEntities);

    // The id is copied because item is freed before ReleaseEntities needs it. The hook runs while
    // the parent and sibling links are still intact, so it can read the item's place in the tree.
    const int16_t id = item->id;
    layer_Services().RecordLayerRemove(*this, id);
    // A current item (or one a current child passed the mark up to) hands it to
    // its parent; the root cannot be current, so below the root none is.
    if ((item->flags & LAYER_CURRENT) != 0 || id == current_) {
        item->flags &= ~LAYER_CURRENT;
        LayerItem* parent = item->parent;
        if (parent != nullptr && parent->Kind() != LAYER_KIND_ROOT) {
            parent->flags |= LAYER_CURRENT | LAYER_VISIBLE;
            current_ = parent->id;
        } else {
            current_ = -1;
        }
    }
    if (dimensionLayer_ == id)
        dimensionLayer_ = -1;
    Unlink(item);
    items_[static_cast<std::size_t>(id)].reset();
    // Entities are released after the current mark has moved on, so current_ no longer names this
    // layer and can serve as the target for hidden entities that are kept.
    ReleaseEntities(id, deletedEntities);
}

// The entities of a deleted layer are never dropped silently: each change is
// announced to the undo hooks before it is made, and the deleted ones are counted.
void LayerClass::ReleaseEntities(int16_t id, int32_t* deletedEntities) {
    LayerServices& services = layer_Services();
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* ent = e->GetEntity();
        if (ent == nullptr || ent->GetLayer() != id || ent->Flags().deleteState != ENT_LIVE)
            continue;
        if (ent->Flags().hiddenState != 0 && ent->LinkHead() != nullptr) {
            // A hidden entity that others depend on stays, on the current layer.
            const LayerClass* table = CurrentLayerTable != nullptr ? CurrentLayerTable : this;
            const int16_t target = table->GetCurrentIndex();
            // With layer 5 deleted and 3 current, a hidden linked entity moves to 3. With no
            // current layer the target is -1, and the entity is deleted like the rest. If the
            // target is a parent that is itself about to be deleted, the entity is handled again
            // when that parent's turn comes.
            if (target > 0 && target != id && table->GetItem(target) != nullptr) {
                services.RecordEntityLayer(*ent);
                ent->SetLayer(target, nullptr);
                continue;
            }
        }
        services.RecordEntityDelete(*ent);
        ent->Flags().SetDeleteState(ENT_DELETED);
        ent->Flags().SetSelected(0);
        if (deletedEntities != nullptr)
            ++*deletedEntities;
    }
}
