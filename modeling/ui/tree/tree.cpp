// The tree model: lists, items and checked items (see tree.h). The row
// drawing and the label measure are in tree_draw.cpp.
#include "modeling/ui/tree/tree.h"

#include <algorithm>
#include <utility>

#include "modeling/base/check.h"
#include "modeling/base/txt.h"

namespace {

// One counter serves all trees, so a change in any tree moves it. A caller that remembers a number
// can tell by comparing whether some layout changed since.
uint64_t g_layoutGeneration = 1;
// Raised while an item's double-click handler runs, so that a handler that
// pumps messages cannot be entered a second time.
bool g_doubleClickRunning = false;

}  // namespace

uint64_t kelTree_LayoutGeneration() {
    return g_layoutGeneration;
}

// Called after each change of structure, order, text or expansion in this code; a new method that
// changes one of these must call it too.
void kelTree_TouchLayout() {
    ++g_layoutGeneration;
}

// ---- kelTree ----

kelTree::kelTree(uint32_t defaultOpenIcon, uint32_t defaultIcon)
    : defaultOpenIcon_(defaultOpenIcon), defaultIcon_(defaultIcon) {}

// The items go first, while parentItem_ still leads to the ancestors whose selection counts must
// drop. The parent's pointer is cleared only if it still names this list, as it may have been
// given another one by then.
kelTree::~kelTree() {
    DeleteAll();
    if (parentItem_ != nullptr && parentItem_->children_ == this)
        parentItem_->children_ = nullptr;
}

// Keeps selectedBelow_ right in this list and in the lists above it: each counts the selected
// items it contains at any depth. holder is the item of the current list through which the change
// came, and the climb passes to the parent item at each level.
void kelTree::CountSelected(int32_t delta, const kelTreeItem* holder) {
    if (delta == 0)
        return;
    for (kelTree* t = this; t != nullptr;) {
        t->selectedBelow_ += delta;
        // The held range grows on additions but is not narrowed on removals until the count
        // reaches zero. Selecting positions 3 and 1 gives 1..3; deselecting 3 leaves 1..3, and
        // deselecting 1 as well empties it.
        if (t->selectedBelow_ == 0 || delta > 0)
            t->Hold(delta > 0 ? t->PositionOf(holder) : -1);
        kelTreeItem* parent = t->parentItem_;
        // Below an item that is in no list the climb ends. AddItem adds the whole count of the
        // subtree when that item is listed.
        if (parent == nullptr || !parent->listed_ || parent->parentTree_ == nullptr)
            break;
        holder = parent;
        t = parent->parentTree_;
    }
}

// Keeps heldFirst_..heldLast_ covering every position that is selected or has a selection below
// it. The range may be too wide, but it must not be too narrow, because ClearSelectionIn skips
// what lies outside. Empty is written as 0..-1.
void kelTree::Hold(int32_t position) {
    if (selectedBelow_ <= 0) {
        heldFirst_ = 0;
        heldLast_ = -1;
        return;
    }
    if (position < 0) {  // not known: the whole list may hold some
        heldFirst_ = 0;
        heldLast_ = GetCount() - 1;
        return;
    }
    if (heldLast_ < heldFirst_) {
        heldFirst_ = heldLast_ = position;
        return;
    }
    heldFirst_ = std::min(heldFirst_, position);
    heldLast_ = std::max(heldLast_, position);
}

// Answers from the position stored in the item, so a lookup costs no search while the positions
// are valid. The listed_ test is needed because a removed item keeps its parentTree_.
int32_t kelTree::PositionOf(const kelTreeItem* item) const {
    if (item == nullptr || item->parentTree_ != this || !item->listed_)
        return -1;
    // Removal from the middle only marks the positions stale; the first lookup afterwards
    // renumbers the whole list once.
    if (!positionsValid_) {
        for (std::size_t i = 0; i < items_.size(); ++i)
            items_[i]->position_ = static_cast<int32_t>(i);
        positionsValid_ = true;
    }
    // The stored position is trusted only if the list really has this item there.
    const int32_t at = item->position_;
    if (at >= 0 && at < GetCount() && items_[static_cast<std::size_t>(at)] == item)
        return at;
    return -1;
}

kelTreeItem* kelTree::AddItem(kelTreeItem* item, bool deleteOnFailure) {
    if (item == nullptr)
        return nullptr;
    // An item sits in one list and never below itself: the selection counts, the
    // row index and every walk of the tree rely on it, and an item listed twice
    // would be left dangling in one list when the other deletes it. Refused items
    // are not deleted, since they belong to the tree they already sit in.
    if (!TVX_CHECK(!item->listed_ || item->parentTree_ == nullptr, "a tree item is already in a list"))
        return nullptr;
    // Climbs from this list through the owning items to the top. Adding an item to its own child
    // list, or to a list deeper below it, meets the item on the way and is refused.
    for (const kelTree* tree = this; tree != nullptr;) {
        const kelTreeItem* owner = tree->parentItem_;
        if (!TVX_CHECK(owner != item, "a tree item would be added below itself"))
            return nullptr;
        tree = owner != nullptr ? owner->parentTree_ : nullptr;
    }
    try {
        // The list grows before any field of the item is touched, so a failed allocation leaves
        // both as they were.
        items_.push_back(item);
    } catch (const std::bad_alloc&) {
        if (deleteOnFailure)
            delete item;
        return nullptr;
    }
    // These fields must be set before CountSelected, which asks PositionOf for the item's place
    // and would get -1 for an unlisted item.
    item->parentTree_ = this;
    item->listed_ = true;
    item->position_ = GetCount() - 1;
    // The item brings its whole subtree's selection: a selected item with two selected ones below
    // it adds 3.
    int32_t selected = item->selected_ != 0 ? 1 : 0;
    if (item->children_ != nullptr)
        selected += item->children_->selectedBelow_;
    CountSelected(selected, item);
    kelTree_TouchLayout();
    return item;
}

// Takes the item out without deleting it, so the caller has to delete it or list it again. Its own
// selection and its child list stay with it.
bool kelTree::RemoveItem(kelTreeItem* item) {
    const int32_t at = PositionOf(item);
    if (at < 0)
        return false;
    items_.erase(items_.begin() + at);
    positionsValid_ = false;
    int32_t selected = item->selected_ != 0 ? 1 : 0;
    if (item->children_ != nullptr)
        selected += item->children_->selectedBelow_;
    // A negative change does not look up the item's position, so this works although the item has
    // already left items_.
    CountSelected(-selected, item);
    // The items after it moved up by one place.
    if (heldLast_ >= heldFirst_) {
        // With 2..5 held, removing position 1 gives 1..4, while removing position 3 gives 2..4.
        if (heldFirst_ > at)
            --heldFirst_;
        if (heldLast_ >= at)
            --heldLast_;
        if (heldLast_ < heldFirst_)
            Hold(-1);
    }
    item->listed_ = false;
    kelTree_TouchLayout();
    return true;
}

// An index outside the list answers null; NextSibling and PrevSibling rely on this at the two
// ends.
kelTreeItem* kelTree::GetItem(int32_t index) const {
    if (index < 0 || index >= GetCount())
        return nullptr;
    return items_[static_cast<std::size_t>(index)];
}

// The index is written only when the item was found.
bool kelTree::FindItem(const kelTreeItem* item, int32_t* index) const {
    const int32_t at = PositionOf(item);
    if (at < 0)
        return false;
    if (index != nullptr)
        *index = at;
    return true;
}

// Both positions must lie in the list; the two callers check that. The stored positions are
// updated here, so no renumbering is needed.
void kelTree::Swap(int32_t a, int32_t b) {
    std::swap(items_[static_cast<std::size_t>(a)], items_[static_cast<std::size_t>(b)]);
    items_[static_cast<std::size_t>(a)]->position_ = a;
    items_[static_cast<std::size_t>(b)]->position_ = b;
    // Either item may hold a selection, so the range is widened to both places: with 3..3 held,
    // moving that item up gives 2..3.
    if (heldLast_ >= heldFirst_) {
        Hold(a);
        Hold(b);
    }
    kelTree_TouchLayout();
}

void kelTree::MoveItemUp(kelTreeItem* item) {
    int32_t i = 0;
    if (!FindItem(item, &i) || i == 0)
        return;
    Swap(i, i - 1);
}

void kelTree::MoveItemDown(kelTreeItem* item) {
    int32_t i = 0;
    if (!FindItem(item, &i) || i + 1 >= GetCount())
        return;
    Swap(i, i + 1);
}

// With visibleDescendants the items below expanded ones are counted at every level, but not those
// below a collapsed one.
int32_t kelTree::CountItems(bool visibleDescendants) const {
    int32_t count = GetCount();
    if (!visibleDescendants)
        return count;
    for (const kelTreeItem* item : items_) {
        int16_t expanded = 0;
        const kelTree* children = item->GetChildren(&expanded);
        if (children != nullptr && expanded != 0)
            count += children->CountItems(true);
    }
    return count;
}

// Returns whether anything was deselected. With firstOnly the first hit sets *stop, which ends the
// callers up the recursion as well. Items are appended to collect in the order in which they were
// cleared.
bool kelTree::ClearSelectionIn(std::vector<kelTreeItem*>* collect, bool firstOnly, bool* stop) {
    bool any = false;
    // The count is taken once: a handler that changes the list meanwhile does
    // not make the walk run past its end.
    // Items outside the held range hold nothing: clearing them would change
    // nothing, so the walk starts and ends with the range.
    const std::size_t count = items_.size();
    // heldLast_ is read again at each turn, because SetSelected below updates the counts and may
    // empty the range during the walk.
    for (std::size_t i = static_cast<std::size_t>(std::max(heldFirst_, 0));
         i < count && i < items_.size() && static_cast<int32_t>(i) <= heldLast_; ++i) {
        // Nothing selected is left in this list or below it.
        if (selectedBelow_ == 0)
            break;
        kelTreeItem* item = items_[i];
        // SetSelected answers the previous state, so a non-zero answer means that this call did
        // the deselecting.
        if (item->SetSelected(0) != 0) {
            if (collect != nullptr)
                collect->push_back(item);
            any = true;
            if (firstOnly) {
                *stop = true;
                return true;
            }
        } else {
            kelTree* children = item->GetChildren(nullptr);
            // A child list with a count of zero is not entered, so the cost follows the selection
            // and not the size of the tree.
            if (children != nullptr && children->selectedBelow_ > 0) {
                any = children->ClearSelectionIn(collect, firstOnly, stop) || any;
                if (*stop)
                    return true;
            }
        }
    }
    return any;
}

bool kelTree::ClearSelection(std::vector<kelTreeItem*>* collect, bool firstOnly) {
    bool stop = false;
    return ClearSelectionIn(collect, firstOnly, &stop);
}

// When Begin refuses, no item is visited, but End is still called and its answer is the result. A
// walk that stopped early is not reported by ForEach itself; the iterator has to remember it.
int32_t kelTree::ForEach(kelIter& iter, void* argument, bool recursive, bool includeCollapsed) {
    if (iter.Begin(CountItems(recursive), argument))
        Walk(iter, argument, recursive, includeCollapsed);
    return iter.End(argument);
}

// Visits an item before its children. One false from Visit ends the walk at all levels. In a
// recursive walk Visit must leave the item alive, since its children are read afterwards.
bool kelTree::Walk(kelIter& iter, void* argument, bool recursive, bool includeCollapsed) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        kelTreeItem* item = items_[i];
        if (item == nullptr || !iter.Visit(item, argument))
            return false;
        if (!recursive)
            continue;
        int16_t expanded = 0;
        kelTree* children = item->GetChildren(&expanded);
        if (children != nullptr && (expanded != 0 || includeCollapsed) &&
            !children->Walk(iter, argument, recursive, includeCollapsed))
            return false;
    }
    return true;
}

// The top is the list that has no parent item, or whose parent item has no list of its own.
kelTree* kelTree::GetRoot() {
    kelTree* tree = this;
    while (tree->parentItem_ != nullptr && tree->parentItem_->parentTree_ != nullptr)
        tree = tree->parentItem_->parentTree_;
    return tree;
}

// Returning false stops the walk at the first match; status 2 is what FindItemByData tests to know
// that item was set.
bool _FindItemByDataIter::Visit(void* element, void* data) {
    auto* candidate = static_cast<kelTreeItem*>(element);
    if (candidate->GetData() != *static_cast<const uintptr_t*>(data))
        return true;
    item = candidate;
    status = 2;
    return false;
}

kelTreeItem* kelTree::FindItemByData(uintptr_t data, bool recursive, bool includeCollapsed, bool fromRoot) {
    // fromRoot searches the whole tree this list belongs to, otherwise the search starts with this
    // list.
    kelTree* start = fromRoot ? GetRoot() : this;
    _FindItemByDataIter iter;
    start->ForEach(iter, &data, recursive, includeCollapsed);
    return iter.status == 2 ? iter.item : nullptr;
}

void kelTree::DeleteAll() {
    if (items_.empty())
        return;
    // The whole count is taken off this list and its ancestors in one step, before the items go.
    CountSelected(-selectedBelow_, nullptr);
    positionsValid_ = true;
    while (!items_.empty()) {
        kelTreeItem* item = items_.back();
        items_.pop_back();
        // Clearing listed_ before the delete matters: the item's child list deletes its own items
        // and lowers its counts, and the climb has to end at this item or the selections would be
        // subtracted twice.
        item->listed_ = false;
        delete item;
    }
    kelTree_TouchLayout();
}

// Deletes from the end backwards, so the remaining items keep their positions: with five items and
// index 3, items 4 and 3 go and 0 to 2 stay. An index of 0 or less empties the list; one at or
// past the end does nothing.
void kelTree::DeleteFrom(int32_t index) {
    if (index <= 0) {
        DeleteAll();
        return;
    }
    if (index >= GetCount())
        return;
    while (GetCount() > index) {
        kelTreeItem* item = items_.back();
        int32_t selected = item->selected_ != 0 ? 1 : 0;
        if (item->children_ != nullptr)
            selected += item->children_->selectedBelow_;
        // Counts are adjusted item by item here, since part of the list remains and keeps its own
        // selection.
        if (selected != 0)
            CountSelected(-selected, item);
        items_.pop_back();
        item->listed_ = false;
        delete item;
    }
    // The held range may name positions past the end now; the walks that use
    // it stop at the list's end.
    kelTree_TouchLayout();
}

// Returns whether any item reported a change. Items without children are passed over.
bool kelTree::SetExpandedAll(int16_t state, bool recursive) {
    bool any = false;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        kelTreeItem* item = items_[i];
        if (item->GetChildren(nullptr) == nullptr)
            continue;
        bool changed = false;
        // Called before the result is combined, so every item gets the state even after a change
        // has been found.
        item->SetExpanded(state, recursive, &changed);
        any = any || changed;
    }
    return any;
}

// Bit 0x1 makes a list use its own flags; without it the question goes up to the list holding the
// parent item. All bits of the mask must be set: mask 0x6 against flags 0x2 is false.
bool kelTree::TestFlags(uint32_t mask, bool ownOnly) const {
    if (ownOnly || (flags_ & 0x1) != 0 || parentItem_ == nullptr || parentItem_->parentTree_ == nullptr)
        return (flags_ & mask) == mask;
    return parentItem_->parentTree_->TestFlags(mask, false);
}

// Finds the deciding list by the same rule as TestFlags and returns all its flags; the two have to
// stay in step.
uint32_t kelTree::EffectiveFlags() const {
    const kelTree* list = this;
    while ((list->flags_ & 0x1) == 0 && list->parentItem_ != nullptr &&
           list->parentItem_->parentTree_ != nullptr)
        list = list->parentItem_->parentTree_;
    return list->flags_;
}

// ---- kelTreeItem ----

kelTreeItem::kelTreeItem(const char* text, uintptr_t data, uint32_t openIcon, uint32_t icon)
    : data_(data), openIcon_(openIcon), icon_(icon) {
    if (text != nullptr)
        SetText(text);
}

// Deletes the child list with everything below it. The item does not take itself out of its parent
// list, so a listed item must go through RemoveItem before it is deleted directly.
kelTreeItem::~kelTreeItem() {
    delete children_;
    children_ = nullptr;
}

void kelTreeItem::TextChanged() {
    // -1 marks the label width as not measured.
    labelWidth_ = -1;
    kelTree_TouchLayout();
}

// Like the other default mouse and key handlers below, it answers 0 and leaves the flags alone; a
// derived item replaces those it needs.
int16_t kelTreeItem::OnDoubleClick(uint32_t*, const kelPoint&, const kelRect&) {
    return 0;
}

int16_t kelTreeItem::OnClick(uint32_t*, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {
    return 0;
}

int16_t kelTreeItem::OnContextMenu(uint32_t*, int16_t, int16_t) {
    return 0;
}

int16_t kelTreeItem::OnKey(uint32_t*, uint8_t, int32_t) {
    return 0;
}

void kelTreeItem::NotifyChanged() {
    // The notice goes to the topmost list, whatever the item's depth; an item that has no list
    // notifies nobody.
    if (kelTree* root = GetRootTree())
        root->OnChanged();
}

int16_t kelTreeItem::CanSelectAt(uint32_t* flags, const kelPoint&, const kelRect&) {
    if (flags == nullptr)
        return 0;
    // The flags word carries request bits besides the zone, so the zone is masked out before it is
    // compared.
    const uint32_t zone = *flags & KEL_TREE_ZONE_MASK;
    return zone == KEL_TREE_ZONE_ICON || zone == KEL_TREE_ZONE_LABEL ? 1 : 0;
}

// All four edges belong to the zone: with left 10 and right 20, x = 20 hits and x = 21 misses.
int16_t kelTreeItem::HitTest(uint32_t*, const kelPoint& point, const kelRect& zone) {
    return point.x >= zone.left && point.x <= zone.right && point.y >= zone.top && point.y <= zone.bottom ? 1
                                                                                                          : 0;
}

int16_t kelTreeItem::OnRightButtonDown(uint32_t*, const kelPoint&, bool, bool, const kelRect&) {
    return 0;
}

int16_t kelTreeItem::OnLeftButtonDown(uint32_t*, const kelPoint&, bool, bool, const kelRect&) {
    return 0;
}

void kelTreeItem::SetText(const char* text) {
    // The flag keeps a missing text apart from an empty one, which text_ alone could not show.
    // Prefix and suffix work the same way.
    hasText_ = text != nullptr;
    text_ = text != nullptr ? text : "";
    TextChanged();
}

const char* kelTreeItem::GetToolTip(uint32_t*, const kelRect&, const kelPoint&) {
    return nullptr;
}

int16_t kelTreeItem::CanEditLabel(const kelRect&) {
    return 0;
}

// The comparison ignores letter case, so renaming "Gear" to "gear" keeps the stored text. Two
// missing texts are equal; a missing and a present one differ. The answer is 1 whether or not the
// text changed.
int16_t kelTreeItem::RenameLabel(const char* text) {
    const char* current = GetStoredText();
    const bool same = text != nullptr && current != nullptr ? STR_EqualNoCase(text, current, -1)
                                                            : (text == nullptr) == (current == nullptr);
    if (!same)
        SetText(text);
    return 1;
}

void kelTreeItem::SetPrefix(const char* text) {
    hasPrefix_ = text != nullptr;
    prefix_ = text != nullptr ? text : "";
    TextChanged();
}

void kelTreeItem::SetSuffix(const char* text) {
    hasSuffix_ = text != nullptr;
    suffix_ = text != nullptr ? text : "";
    TextChanged();
}

// A view cannot be null, so this form always marks the suffix as present, even when it is empty.
void kelTreeItem::SetSuffix(std::string_view text) {
    hasSuffix_ = true;
    suffix_.assign(text);
    TextChanged();
}

// The display text has priority over the stored one. Without a buffer the source pointer itself is
// returned; without a source the answer is null and the buffer stays untouched, as it also does
// for a size of 0 or less.
const char* kelTreeItem::GetText(char* buffer, int32_t size) {
    const char* source = GetDisplayText();
    if (source == nullptr)
        source = GetStoredText();
    if (buffer == nullptr || source == nullptr)
        return source;
    if (size > 0)
        STR_CopyN(buffer, source, static_cast<std::size_t>(size));
    return buffer;
}

// Returns the value that was replaced.
uintptr_t kelTreeItem::SetData(uintptr_t value) {
    return std::exchange(data_, value);
}

// 0 means no icon of its own. The search then takes the default of the item's list, and after that
// repeats with the parent item, so the nearest setting wins.
uint32_t kelTreeItem::GetOpenIcon(bool inherit) const {
    if (openIcon_ != 0 || !inherit)
        return openIcon_;
    if (parentTree_ == nullptr)
        return 0;
    if (parentTree_->defaultOpenIcon_ != 0)
        return parentTree_->defaultOpenIcon_;
    return parentTree_->parentItem_ != nullptr ? parentTree_->parentItem_->GetOpenIcon(true) : 0;
}

// The same order as GetOpenIcon, but with the other icon and the other list default.
uint32_t kelTreeItem::GetIcon(bool inherit) const {
    if (icon_ != 0 || !inherit)
        return icon_;
    if (parentTree_ == nullptr)
        return 0;
    if (parentTree_->defaultIcon_ != 0)
        return parentTree_->defaultIcon_;
    return parentTree_->parentItem_ != nullptr ? parentTree_->parentItem_->GetIcon(true) : 0;
}

void kelTreeItem::SetItemFlags(uint32_t mask) {
    flags_ |= mask;
    // These bits affect the label's look or decide whose flags apply, so the measured width is
    // dropped. Other bits leave the layout alone.
    if (mask & (KEL_TREEITEM_BOLD | KEL_TREEITEM_ITALIC | KEL_TREEITEM_OWN_FLAGS))
        TextChanged();
}

void kelTreeItem::ClearItemFlags(uint32_t mask) {
    flags_ &= ~mask;
    if (mask & (KEL_TREEITEM_BOLD | KEL_TREEITEM_ITALIC | KEL_TREEITEM_OWN_FLAGS))
        TextChanged();
}

// The own-flags bit or the italic bit makes the item answer for itself; otherwise its list
// decides, and that may pass the question further up. An item without a list answers false then.
bool kelTreeItem::TestFlags(uint32_t mask, bool ownOnly) const {
    if (ownOnly || (flags_ & (KEL_TREEITEM_OWN_FLAGS | KEL_TREEITEM_ITALIC)) != 0)
        return (flags_ & mask) == mask;
    return parentTree_ != nullptr && parentTree_->TestFlags(mask, false);
}

uint32_t kelTreeItem::EffectiveFlags() const {
    if ((flags_ & (KEL_TREEITEM_OWN_FLAGS | KEL_TREEITEM_ITALIC)) != 0)
        return flags_;
    return parentTree_ != nullptr ? parentTree_->EffectiveFlags() : 0;
}

void kelTreeItem::SetToolTip(const char* text, int32_t number) {
    // An empty text counts as no tool tip; the number is stored in either case.
    hasToolTip_ = text != nullptr && text[0] != 0;
    toolTip_ = hasToolTip_ ? text : "";
    toolTipNumber_ = number;
}

kelTreeItem* kelTreeItem::GetParent() const {
    return parentTree_ != nullptr ? parentTree_->parentItem_ : nullptr;
}

// Counts the parent items, so an item of the topmost list has depth 0 and a child of its child has
// depth 2.
int16_t kelTreeItem::GetDepth() const {
    int16_t depth = 0;
    for (const kelTreeItem* p = GetParent(); p != nullptr; p = p->GetParent())
        ++depth;
    return depth;
}

kelTree* kelTreeItem::GetRootTree() const {
    return parentTree_ != nullptr ? parentTree_->GetRoot() : nullptr;
}

kelTreeItem* kelTreeItem::NextSibling() const {
    int32_t i = 0;
    if (parentTree_ == nullptr || !parentTree_->FindItem(this, &i))
        return nullptr;
    return parentTree_->GetItem(i + 1);
}

kelTreeItem* kelTreeItem::PrevSibling() const {
    int32_t i = 0;
    if (parentTree_ == nullptr || !parentTree_->FindItem(this, &i))
        return nullptr;
    return parentTree_->GetItem(i - 1);
}

// An empty child list is reported as no children and not expanded, whatever expanded_ holds, so
// callers need not test for an empty list.
kelTree* kelTreeItem::GetChildren(int16_t* expanded) const {
    const bool has = children_ != nullptr && children_->GetCount() > 0;
    if (expanded != nullptr)
        *expanded = has ? expanded_ : 0;
    return has ? children_ : nullptr;
}

int32_t kelTreeItem::CountChildren() const {
    return children_ != nullptr ? children_->GetCount() : 0;
}

// Swaps the child list and returns the old one, which is not deleted: the caller has to delete or
// reuse it.
kelTree* kelTreeItem::SetChildren(kelTree* tree, int16_t expanded) {
    kelTree* old = children_;
    const int32_t before = old != nullptr ? old->selectedBelow_ : 0;
    // Cutting the old list's link keeps its later deletion from lowering the ancestors' counts,
    // which are corrected below.
    if (old != nullptr)
        old->parentItem_ = nullptr;
    children_ = tree;
    if (tree != nullptr)
        tree->parentItem_ = this;
    expanded_ = expanded;
    const int32_t after = tree != nullptr ? tree->selectedBelow_ : 0;
    // Only the difference goes up: replacing a list with 2 selected items by one with 5 adds 3 to
    // each list above.
    if (listed_ && parentTree_ != nullptr)
        parentTree_->CountSelected(after - before, this);
    kelTree_TouchLayout();
    return old;
}

// A non-null answer is not proof of success: with deleteOnFailure false a refused item is handed
// back as well. With deleteOnFailure true a refusal by AcceptChild deletes the item and answers
// null.
kelTreeItem* kelTreeItem::AddChild(kelTreeItem* item, bool deleteOnFailure) {
    bool created = false;
    if (item != nullptr && children_ == nullptr) {
        // A new child list has no default icons, so its items inherit those found further up.
        SetChildren(new kelTree(0, 0), expanded_);
        created = true;
    }
    if (item == nullptr)
        return nullptr;
    if (AcceptChild(item) != nullptr) {
        // AddItem deletes the item itself when it cannot take it.
        if (children_->AddItem(item, deleteOnFailure) != nullptr)
            return item;
        // A list made just for this item is detached and deleted again, so a failed add leaves no
        // empty list behind.
        if (created)
            delete SetChildren(nullptr, expanded_);
        return deleteOnFailure ? nullptr : item;
    }
    if (created)
        delete SetChildren(nullptr, expanded_);
    if (!deleteOnFailure)
        return item;
    delete item;
    return nullptr;
}

// Answers the previous state if there is a child list; without one nothing is stored and the given
// state is answered. With recursive the lists below are set too, and a change anywhere among them
// counts as a change here.
int16_t kelTreeItem::SetExpanded(int16_t state, bool recursive, bool* changed) {
    bool anyChange = state != expanded_;
    int16_t answer = state;
    if (children_ != nullptr) {
        answer = expanded_;
        expanded_ = state;
        if (recursive && children_->SetExpandedAll(state, true))
            anyChange = true;
        if (anyChange)
            kelTree_TouchLayout();
    }
    if (changed != nullptr)
        *changed = anyChange;
    return answer;
}

int16_t kelTreeItem::SetSelected(int16_t state) {
    const int16_t previous = selected_;
    // States are compared as selected or not: setting 2 on an item holding 1 changes nothing and
    // sends no notice.
    if ((state != 0) == (previous != 0))
        return previous;
    selected_ = state;
    // The counts are updated before OnSelectChange, so a handler that asks the tree or clears the
    // selection finds them right.
    if (listed_ && parentTree_ != nullptr)
        parentTree_->CountSelected(state != 0 ? 1 : -1, this);
    OnSelectChange();
    return previous;
}

kelTreeItem* kelTreeItem::FindItemByData(uintptr_t data, bool recursive, bool includeCollapsed,
                                         bool fromRoot) {
    return parentTree_ != nullptr ? parentTree_->FindItemByData(data, recursive, includeCollapsed, fromRoot)
                                  : nullptr;
}

int16_t kelTreeItem::DoubleClick(uint32_t* flags, const kelPoint& point, const kelRect& zone) {
    // The flag is shared by all items, so a double click on any other item during a handler is
    // answered with 0 as well.
    if (g_doubleClickRunning)
        return 0;
    g_doubleClickRunning = true;
    const int16_t answer = OnDoubleClick(flags, point, zone);
    g_doubleClickRunning = false;
    return answer;
}

// ---- kelTreeItemChecked ----

void kelTreeItemChecked::SetChecked(bool state, bool stopAtExpanded) {
    checked_ = state ? 1 : 0;
    // With stopAtExpanded an item whose children are showing changes alone, while a collapsed one
    // passes the state on to what it hides.
    if (stopAtExpanded && IsExpanded() != 0 && GetChildren(nullptr) != nullptr)
        return;
    kelTree* children = GetChildTree();
    // The recursion passes false, so below this point expanded items no longer stop it. Children
    // of another type are skipped together with what lies below them.
    for (int32_t i = 0; children != nullptr && i < children->GetCount(); ++i)
        if (auto* child = dynamic_cast<kelTreeItemChecked*>(children->GetItem(i)))
            child->SetChecked(state, false);
}

// True when some checked-type item below differs from this one. Each level compares children with
// their own parent, which is enough: if every pair agrees, the whole branch does. An item and
// child checked with an unchecked grandchild give true through the child's call.
bool kelTreeItemChecked::HasMixedDescendants(bool onlyWhenCollapsed) const {
    int16_t expanded = 0;
    const kelTree* children = GetChildren(&expanded);
    if (children == nullptr || (expanded != 0 && onlyWhenCollapsed))
        return false;
    for (int32_t i = 0; i < children->GetCount(); ++i) {
        const auto* child = dynamic_cast<const kelTreeItemChecked*>(children->GetItem(i));
        if (child == nullptr)
            continue;
        if (child->checked_ != checked_ || child->HasMixedDescendants(false))
            return true;
    }
    return false;
}

// Looks at every ancestor up to the top; items of another type in between are passed over and do
// not end the search.
bool kelTreeItemChecked::HasUncheckedAncestor() const {
    for (const kelTreeItem* p = GetParent(); p != nullptr; p = p->GetParent()) {
        const auto* checked = dynamic_cast<const kelTreeItemChecked*>(p);
        if (checked != nullptr && !checked->IsChecked())
            return true;
    }
    return false;
}

int16_t kelTreeItemChecked::OnLeftButtonDown(uint32_t* flags, const kelPoint&, bool, bool, const kelRect&) {
    // The null test has to come first, as the others read through the pointer. Layout requests and
    // clicks on the expander must not toggle the check.
    if (flags == nullptr || (*flags & KEL_TREE_REQ_LAYOUT) != 0 ||
        (*flags & KEL_TREE_ZONE_MASK) == KEL_TREE_ZONE_EXPANDER)
        return 0;
    // The toggle can alter what HasMixedDescendants and HasUncheckedAncestor answer for other
    // rows, so a redraw of everything is requested rather than of this row alone.
    Check(!IsChecked());
    *flags |= KEL_TREE_REQ_REDRAW_ALL;
    return 1;
}
