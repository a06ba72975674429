// The tree model behind every tree the toolkit shows: kelTree, an ordered
// list of sibling items, and kelTreeItem, one node with its texts, icons,
// user data, expansion, selection and display flags and its own child list.
// kelTreeItemChecked adds a check box whose state follows down the hierarchy.
//
// A tree owns its items: deleting the tree (or DeleteAll) deletes every item
// from the last to the first, and each item deletes its own child list, so a
// whole subtree goes. RemoveItem hands an item back to the caller without
// deleting it. The list order is the display order of the siblings.
//
// Items draw their own rows (tree_draw.cpp): the row is cut into columns and
// each column is drawn by one virtual operation, so subclasses replace or
// extend any column. Mouse, tooltip and editing requests from the tree
// control reach the items through the flags word: the control sets one zone
// bit for the part of the row under the pointer, and the item's handler adds
// request bits that the control carries out afterwards.
//
// Beside the model the trees keep bookkeeping that makes large trees fast to
// show: every change that can move rows bumps one process-wide layout
// generation (tree controls rebuild their row index when it moved); each
// list counts the selected items in it and below it and keeps the range of
// positions that may hold them, so that clearing and finding the selection
// visits only the items that can hold one; and each item remembers its
// position in its list (renumbered after a removal), so that finding an
// item's siblings costs no search of a long list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "modeling/base/block_pool.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/ui/dialog/inputset.h"
#include "modeling/ui/rect/kelrect.h"

class kelTree;
class kelTreeItem;

// ---- the flags word of mouse, tooltip and context requests ----
// Zone bits: exactly one is set by the tree control.
inline constexpr uint32_t KEL_TREE_ZONE_CHECK = 0x2000000;
inline constexpr uint32_t KEL_TREE_ZONE_INDENT = 0x4000000;
inline constexpr uint32_t KEL_TREE_ZONE_EXPANDER = 0x8000000;
inline constexpr uint32_t KEL_TREE_ZONE_ICON = 0x10000000;
inline constexpr uint32_t KEL_TREE_ZONE_LABEL = 0x20000000;
inline constexpr uint32_t KEL_TREE_ZONE_TRAILER = 0x40000000;
inline constexpr uint32_t KEL_TREE_ZONE_MASK = 0x7E000000;
// Request bits added by item handlers.
inline constexpr uint32_t KEL_TREE_REQ_REDRAW_ROW = 0x2;
inline constexpr uint32_t KEL_TREE_REQ_REDRAW_ALL = 0x4;
inline constexpr uint32_t KEL_TREE_REQ_REPAINT_TAGGED = 0x8;
inline constexpr uint32_t KEL_TREE_REQ_DELETE = 0x10;
// The layout changed; also tells later handlers that the click was used to
// expand or collapse.
inline constexpr uint32_t KEL_TREE_REQ_LAYOUT = 0x40;

// ---- item flags (the tree's flags use bit 0x1 alike) ----
inline constexpr uint32_t KEL_TREEITEM_OWN_FLAGS = 0x1;
// Consulted by the control's expander handling: a top-level item without
// children and with this flag has no expander.
inline constexpr uint32_t KEL_TREEITEM_NO_EXPANDER = 0x2;
inline constexpr uint32_t KEL_TREEITEM_BOLD = 0x4;
inline constexpr uint32_t KEL_TREEITEM_ITALIC = 0x8;
// The selection highlight spans the whole label column.
inline constexpr uint32_t KEL_TREEITEM_WIDE_HIGHLIGHT = 0x10;
// Tagged for repaint (set and cleared by the tree control).
inline constexpr uint32_t KEL_TREEITEM_TAGGED = 0x20;
// Draw the connector from the parent's expander.
inline constexpr uint32_t KEL_TREEITEM_PARENT_CONNECTOR = 0x40;
// No right-hand connector while the item is expanded.
inline constexpr uint32_t KEL_TREEITEM_HIDE_RIGHT_EXPANDED = 0x8000;

// ---- the measures of the base item ----
inline constexpr int16_t KEL_TREE_ROW_HEIGHT = 22;
inline constexpr int16_t KEL_TREE_INDENT_WIDTH = 22;
inline constexpr int16_t KEL_TREE_ICON_WIDTH = 22;

// A visitor of tree items with the toolkit's status word: End answers true
// while the status is 0.
class kelTreeIter : public kelIter {
  public:
    int32_t End(void*) override { return status == 0 ? 1 : 0; }
    int16_t status = 0;
};

// The layout generation: it moves whenever a change to any tree can move,
// add, remove or re-measure rows (items added, removed, moved, expanded or
// collapsed, texts and label flags changed, lists deleted).
uint64_t kelTree_LayoutGeneration();
// Moves the generation; for subclasses whose computed texts or row heights
// change without passing through the tree's operations.
void kelTree_TouchLayout();

class kelTree {
  public:
    kelTree(uint32_t defaultOpenIcon, uint32_t defaultIcon);
    // Deletes every item, last first.
    virtual ~kelTree();
    kelTree(const kelTree&) = delete;
    kelTree& operator=(const kelTree&) = delete;
    // Children lists come and go with their items by the thousand: from a pool.
    static void* operator new(std::size_t size) { return BlockPool<sizeof(kelTree)>::Take(size); }
    static void operator delete(void* pointer, std::size_t size) {
        BlockPool<sizeof(kelTree)>::Give(pointer, size);
    }

    // The list's one-argument hook; nothing here.
    virtual void ListHook(int32_t /*value*/) {}
    // Reached from kelTreeItem::NotifyChanged on the root list; nothing here.
    virtual void OnChanged() {}

    // Appends the item and makes this list its tree; the item, or null (the
    // item deleted when asked) when the list cannot grow. An item already in a
    // list, or one this list sits below, fails a check: null, nothing changed
    // and nothing deleted.
    kelTreeItem* AddItem(kelTreeItem* item, bool deleteOnFailure);
    // Takes the item out of the list without deleting or detaching it; true
    // when it was there.
    bool RemoveItem(kelTreeItem* item);
    // The item at a position; null outside 0 .. count - 1.
    kelTreeItem* GetItem(int32_t index) const;
    // Whether the item is in the list, with its position.
    bool FindItem(const kelTreeItem* item, int32_t* index) const;
    // Swap the item with its previous or next sibling; nothing at the ends.
    void MoveItemUp(kelTreeItem* item);
    void MoveItemDown(kelTreeItem* item);
    int32_t GetCount() const { return static_cast<int32_t>(items_.size()); }
    // The number of items; with visibleDescendants also the rows of every
    // expanded item's children, counted the same way.
    int32_t CountItems(bool visibleDescendants) const;
    // Clears the selected state of every item in order; an item that was
    // selected is appended to collect (when given) and its children are not
    // visited; the children of an unselected item are cleared the same way.
    // With firstOnly the walk ends at the first selected item. True when an
    // item was selected.
    bool ClearSelection(std::vector<kelTreeItem*>* collect, bool firstOnly);
    // Begin with CountItems(recursive), then Walk when Begin agrees; End's answer.
    int32_t ForEach(kelIter& iter, void* argument, bool recursive, bool includeCollapsed);
    // Visits the items in order, depth first (children of an expanded item,
    // or of any item with includeCollapsed, before the next sibling); false
    // when a visit stopped the walk.
    bool Walk(kelIter& iter, void* argument, bool recursive, bool includeCollapsed);
    // The list at the top of the hierarchy.
    kelTree* GetRoot();
    // The first item in walk order whose data equals data; with fromRoot the
    // walk starts at the root list.
    kelTreeItem* FindItemByData(uintptr_t data, bool recursive, bool includeCollapsed, bool fromRoot);
    // Deletes every item, last first, and empties the list.
    void DeleteAll();
    // Deletes the items at the position and after it, last first; nothing
    // when the list ends before it.
    void DeleteFrom(int32_t index);
    // Sets the expanded state of every item that has children; true when
    // anything changed (with recursive, below too).
    bool SetExpandedAll(int16_t state, bool recursive);

    void SetFlags(uint32_t mask) { flags_ |= mask; }
    void ClearFlags(uint32_t mask) { flags_ &= ~mask; }
    // (flags & mask) == mask of this list when ownOnly, when the list has its
    // own flags (bit 0x1) or when it has no parent item in a tree; else the
    // answer of the parent item's list.
    bool TestFlags(uint32_t mask, bool ownOnly) const;
    // The flags word that TestFlags (mask, false) tests.
    uint32_t EffectiveFlags() const;
    uint32_t GetFlags() const { return flags_; }

    kelTreeItem* GetParentItem() const { return parentItem_; }
    uint32_t GetDefaultOpenIcon() const { return defaultOpenIcon_; }
    uint32_t GetDefaultIcon() const { return defaultIcon_; }
    // The selected items of this list and of every list below it.
    int32_t SelectedBelow() const { return selectedBelow_; }

  private:
    friend class kelTreeItem;
    // Adds delta to the selection counts of this list and of the lists above
    // it, up to an item that no longer belongs to its list; holder is the
    // item of this list whose count changed (its parent item in the list
    // above, and so on), whose position joins the held range on a rise.
    void CountSelected(int32_t delta, const kelTreeItem* holder);
    // Widens the held range to a position (-1: to the whole list); empties
    // it when nothing is held.
    void Hold(int32_t position);
    // Exchanges two places, keeping positions and the held range.
    void Swap(int32_t a, int32_t b);
    bool ClearSelectionIn(std::vector<kelTreeItem*>* collect, bool firstOnly, bool* stop);
    // The item's position in this list, or -1; renumbers the list first when
    // a removal left the remembered positions stale.
    int32_t PositionOf(const kelTreeItem* item) const;

    // Most children lists hold a row or two: their storage comes from a pool.
    std::vector<kelTreeItem*, SmallBlockAllocator<kelTreeItem*, 32>> items_;
    uint32_t defaultOpenIcon_;
    uint32_t defaultIcon_;
    kelTreeItem* parentItem_ = nullptr;
    uint32_t flags_ = 0;
    int32_t selectedBelow_ = 0;
    // Positions outside first .. last hold no selected item and none below.
    int32_t heldFirst_ = 0;
    int32_t heldLast_ = -1;
    mutable bool positionsValid_ = true;
};

class kelTreeItem {
  public:
    // The text (copied when given), the data and the two icons; all states 0.
    kelTreeItem(const char* text, uintptr_t data, uint32_t openIcon, uint32_t icon);
    // Frees the texts and deletes the children; the item is not taken out of
    // its list (the owning list deletes its items itself).
    virtual ~kelTreeItem();
    kelTreeItem(const kelTreeItem&) = delete;
    kelTreeItem& operator=(const kelTreeItem&) = delete;

    // ---- virtual operations ----
    // Drawing steps take a phase (-1 draw, 1 after drawing) and answer 0 (skip
    // the column), 1 (run the base class's step) or 2 (done, advance).
    virtual int16_t OnDoubleClick(uint32_t* flags, const kelPoint& point, const kelRect& zone);
    virtual int16_t OnClick(uint32_t* flags, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3,
                            int16_t y3);
    // After a right click in a zone where HitTest agreed, once the item is selected.
    virtual int16_t OnContextMenu(uint32_t* flags, int16_t screenX, int16_t screenY);
    virtual int16_t DrawLines(int16_t phase, const kelRect& rect, uint32_t lineFlags);
    virtual int16_t DrawRowFrame(int16_t phase, const kelRect& rect);
    virtual int16_t DrawCheck(int16_t phase, const kelRect& rect);
    virtual int16_t DrawIcon(int16_t phase, const kelRect& rect);
    virtual int16_t DrawLabel(int16_t phase, const kelRect& rect);
    virtual int16_t DrawTrailer(int16_t phase, const kelRect& rect);
    virtual int16_t OnKey(uint32_t* flags, uint8_t key, int32_t argument);
    // kelTree::OnChanged of the root list (nothing outside a tree).
    virtual void NotifyChanged();
    virtual int16_t GetRowHeight() const { return KEL_TREE_ROW_HEIGHT; }
    virtual int16_t GetIndentWidth() const { return KEL_TREE_INDENT_WIDTH; }
    virtual int16_t GetIconWidth() const { return KEL_TREE_ICON_WIDTH; }
    // 0 for no text; else the text's width (without prefix and suffix) in the
    // label font plus 11.
    virtual int16_t GetLabelWidth();
    // The same for any text, in this item's label font (tree_draw.cpp).
    int16_t MeasureLabel(const char* text) const;
    // 1 when the zone bit is the icon or the label zone.
    virtual int16_t CanSelectAt(uint32_t* flags, const kelPoint& point, const kelRect& zone);
    // 1 when the point lies in the zone rectangle, edges included.
    virtual int16_t HitTest(uint32_t* flags, const kelPoint& point, const kelRect& zone);
    // Called by SetSelected after the state changed.
    virtual void OnSelectChange() {}
    virtual int16_t OnRightButtonDown(uint32_t* flags, const kelPoint& point, bool shift, bool control,
                                      const kelRect& zone);
    virtual int16_t OnLeftButtonDown(uint32_t* flags, const kelPoint& point, bool shift, bool control,
                                     const kelRect& zone);
    // Replaces the text with a copy (null clears it).
    virtual void SetText(const char* text);
    // Null: the stored text is shown; subclasses answer a computed text.
    virtual const char* GetDisplayText() { return nullptr; }
    // The tooltip text; null lets the control use its own texts.
    virtual const char* GetToolTip(uint32_t* flags, const kelRect& zone, const kelPoint& point);
    // Asked when a selected item is clicked again; non-zero starts in-place editing.
    virtual int16_t CanEditLabel(const kelRect& zone);
    // 0: the editor's default limit.
    virtual int32_t GetEditLimit() { return 0; }
    virtual void OnEditLabel(const char* /*text*/) {}
    virtual void SpareHook1(int32_t /*value*/) {}
    // Sets the text when it differs from the current one ignoring case;
    // answers 1 (accepted) in every case.
    virtual int16_t RenameLabel(const char* text);
    virtual void SpareHook2(int32_t /*value*/) {}
    // The item (accepted); a subclass answers null to refuse a child.
    virtual kelTreeItem* AcceptChild(kelTreeItem* item) { return item; }

    // ---- texts ----
    void SetPrefix(const char* text);
    void SetSuffix(const char* text);
    // The same for a text of known length (never none).
    void SetSuffix(std::string_view text);
    // GetDisplayText or else the stored text; copied into the buffer (always
    // terminated) when one is given, which is answered; without a buffer, or
    // for a missing text, the text itself.
    const char* GetText(char* buffer, int32_t size);
    // The stored texts (null when none).
    const char* GetStoredText() const { return hasText_ ? text_.c_str() : nullptr; }
    const char* GetPrefix() const { return hasPrefix_ ? prefix_.c_str() : nullptr; }
    const char* GetSuffix() const { return hasSuffix_ ? suffix_.c_str() : nullptr; }

    // ---- data, icons, badge, flags, colours, tooltip ----
    // Answers the previous value.
    uintptr_t SetData(uintptr_t value);
    uintptr_t GetData() const { return data_; }
    void SetOpenIcon(uint32_t id) { openIcon_ = id; }
    void SetIcon(uint32_t id) { icon_ = id; }
    // The own icon unless it is 0 and inherit is set: then the list's default,
    // else the parent item's inherited icon, else 0.
    uint32_t GetOpenIcon(bool inherit) const;
    uint32_t GetIcon(bool inherit) const;
    void SetBadge(int16_t kind) { badge_ = kind; }
    int16_t GetBadge() const { return badge_; }
    void SetItemFlags(uint32_t mask);
    void ClearItemFlags(uint32_t mask);
    // (flags & mask) == mask of the item when ownOnly or when its word has
    // bit 0x1 or 0x8; else the answer of its list (false in no list).
    bool TestFlags(uint32_t mask, bool ownOnly) const;
    // The flags word that TestFlags (mask, false) tests for a non-zero mask
    // (0 outside a list): one walk up for several bits.
    uint32_t EffectiveFlags() const;
    uint32_t GetItemFlags() const { return flags_; }
    void SetColor(const Color8& color) { color_ = color; }
    const Color8& GetColor() const { return color_; }
    void SetTextColor(const Color8& color) { textColor_ = color; }
    const Color8& GetTextColor() const { return textColor_; }
    // A copy of a non-empty text (none otherwise) with its number.
    void SetToolTip(const char* text, int32_t number);
    const char* GetToolTipText() const { return hasToolTip_ ? toolTip_.c_str() : nullptr; }
    int32_t GetToolTipNumber() const { return toolTipNumber_; }

    // ---- structure ----
    kelTree* GetParentTree() const { return parentTree_; }
    // The parent item of the list; null at the top or outside a tree.
    kelTreeItem* GetParent() const;
    // 0 for an item of a root list, one more per parent item above.
    int16_t GetDepth() const;
    kelTree* GetRootTree() const;
    kelTreeItem* NextSibling() const;
    kelTreeItem* PrevSibling() const;
    // The children list when it holds an item, else null; expanded (when
    // given) is the expanded state, or 0 without children.
    kelTree* GetChildren(int16_t* expanded) const;
    // The children list even when empty (null until the first child).
    kelTree* GetChildTree() const { return children_; }
    int32_t CountChildren() const;
    // Puts a new children list in place and answers the old one (no longer
    // tied to this item, not deleted).
    kelTree* SetChildren(kelTree* tree, int16_t expanded);
    // Adds a child, creating the children list when needed; see the cpp.
    kelTreeItem* AddChild(kelTreeItem* item, bool deleteOnFailure);
    // With children: stores the state (and with recursive the state of every
    // item below). Answers the previous state, or for an item without
    // children the requested state; changed tells whether anything changed.
    int16_t SetExpanded(int16_t state, bool recursive, bool* changed);
    int16_t IsExpanded() const { return expanded_; }
    // Stores a new state and calls OnSelectChange; answers the previous state.
    int16_t SetSelected(int16_t state);
    int16_t IsSelected() const { return selected_; }
    kelTreeItem* FindItemByData(uintptr_t data, bool recursive, bool includeCollapsed, bool fromRoot);

    // ---- drawing (tree_draw.cpp) ----
    // Draws the row into the current port; 1 when the row was not empty and
    // the closing DrawRowFrame(1) answered non-zero.
    int16_t DrawRow(int16_t checkWidth, int16_t trailerWidth, const kelRect& rect);
    // The label (text null: the item's own) into the given column.
    void DrawLabelText(int16_t left, int16_t top, int16_t right, int16_t bottom, const char* text);
    // The centre of the item's own tree-line column, as last drawn.
    int32_t ConnectorX() const { return connectorX_; }
    int32_t ConnectorY() const { return connectorY_; }

    // OnDoubleClick unless a double-click handler runs anywhere in the
    // program (one guard); 0 when refused.
    int16_t DoubleClick(uint32_t* flags, const kelPoint& point, const kelRect& zone);

    // The tree control's row index keeps where it last put the item.
    int32_t RowIndexCache() const { return rowIndex_; }
    uint64_t RowStampCache() const { return rowStamp_; }
    void SetRowCache(int32_t index, uint64_t stamp) {
        rowIndex_ = index;
        rowStamp_ = stamp;
    }
    // The label width measured last (-1 when it must be measured again).
    int32_t LabelWidthCache() const { return labelWidth_; }
    void SetLabelWidthCache(int32_t width) { labelWidth_ = width; }

  private:
    friend class kelTree;
    // The text changed: widths are measured again and rows laid out again.
    void TextChanged();

    kelTree* parentTree_ = nullptr;
    std::string text_;
    std::string prefix_;
    std::string suffix_;
    bool hasText_ = false;
    bool hasPrefix_ = false;
    bool hasSuffix_ = false;
    // Still in its list (RemoveItem keeps the tree pointer but not the membership).
    bool listed_ = false;
    int16_t expanded_ = 0;
    kelTree* children_ = nullptr;
    uintptr_t data_;
    uint32_t openIcon_;
    uint32_t icon_;
    Color8 color_;
    int16_t selected_ = 0;
    int16_t badge_ = 0;
    uint32_t flags_ = 0;
    int32_t toolTipNumber_ = 0;
    std::string toolTip_;
    bool hasToolTip_ = false;
    int32_t connectorX_ = 0;
    int32_t connectorY_ = 0;
    Color8 textColor_;
    int32_t rowIndex_ = -1;
    uint64_t rowStamp_ = 0;
    // The position in the list, while the list's positions are valid.
    mutable int32_t position_ = -1;
    int32_t labelWidth_ = -1;
};

// An item with a check box; checked at construction.
class kelTreeItemChecked : public kelTreeItem {
  public:
    kelTreeItemChecked(const char* text, uintptr_t data) : kelTreeItem(text, data, 0, 0) {}

    bool IsChecked() const { return checked_ != 0; }
    // Stores the state; unless stopAtExpanded and the item is expanded, every
    // direct child follows with SetChecked(state, false), so the whole subtree does.
    void SetChecked(bool state, bool stopAtExpanded);
    void Check(bool state) { SetChecked(state, true); }
    // Whether a child's state differs from this item's or a child has mixed
    // descendants; false without children, or when expanded and onlyWhenCollapsed.
    bool HasMixedDescendants(bool onlyWhenCollapsed) const;
    // Whether an item on the parent chain is unchecked.
    bool HasUncheckedAncestor() const;

    // The check box: a raised column, a filled square, a bow tie for mixed
    // descendants, grey under an unchecked ancestor, else an empty sunken box.
    int16_t DrawCheck(int16_t phase, const kelRect& rect) override;
    // A click outside the expander toggles the check (Check) and asks for a
    // full redraw; a click already used for expanding is left alone.
    int16_t OnLeftButtonDown(uint32_t* flags, const kelPoint& point, bool shift, bool control,
                             const kelRect& zone) override;

  private:
    uint8_t checked_ = 1;
};

// The visitor that finds an item by its data: status 2 when found.
class _FindItemByDataIter : public kelTreeIter {
  public:
    bool Begin(int32_t, void*) override {
        item = nullptr;
        return true;
    }
    bool Visit(void* element, void* data) override;
    int32_t End(void*) override { return status == 2 ? 1 : 0; }
    kelTreeItem* item = nullptr;
};
