// kelTreeControl: the toolkit's tree view, an owner-drawn control that shows a
// tree of kelTreeItem nodes as rows, one row per visible item (an item whose
// ancestors are all expanded). Each row is drawn by its item (tree_draw.cpp);
// the control scrolls with the owner-drawn control's bars, keeps the
// selection in the items' selected states, tells its dialog when the
// selection changes (a kelEventTreeSelChange, group 11 code 2816) and edits
// labels in place through the owner-drawn control's editor.
//
// Rows are stacked from the top: each is its item's row height (22 for the
// base item) plus one pixel high, and as wide as the view or the widest row
// (the canvas), whichever is wider. The control keeps an index of its visible
// rows with their 32-bit tops, rebuilt when the trees' layout generation
// moved (tree.h), so hit tests, queries, selection and painting cost a
// binary search instead of a walk from the first row, and trees taller than
// 16-bit coordinates reach stay whole: every row can be scrolled to.
//
// A control can be given a row source: the rows it is still to make follow
// every row the tree holds, so the control counts them in its height and
// scroll bars and has them made only when they are reached (painted, hit,
// stepped to or walked). A tree of thousands of rows is shown by making the
// rows the view shows.
//
// Input (treectl_input.cpp): clicks select, open and close branches or start
// label editing; the expander column has a menu to expand and collapse;
// arrows and paging keys move the selection, + and - expand and collapse;
// the wheel scrolls by rows; tooltips name what a click would do.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/ui/controls/ownerdrawctl.h"
#include "modeling/ui/tree/tree.h"

class kelTreeControl;

// The root list of a tree control; it knows its control.
class kelTreeCtrlData : public kelTree {
  public:
    kelTreeCtrlData(uint32_t defaultOpenIcon, uint32_t defaultIcon, kelTreeControl* control)
        : kelTree(defaultOpenIcon, defaultIcon), control_(control) {}
    ~kelTreeCtrlData() override = default;
    kelTreeControl* GetControl() const { return control_; }

  private:
    kelTreeControl* control_;
};

// The rows a tree is still to make. They come after every row the tree holds,
// in row order, and are each one row of the source's height; the source makes
// them (adds their items to the tree) when the control asks.
class kelTreeRowSource {
  public:
    virtual ~kelTreeRowSource() = default;
    // The rows still to be made that will show (none inside a collapsed row).
    virtual int32_t PendingRows() = 0;
    virtual int16_t PendingRowHeight() = 0;
    // Makes rows until at least count more of them show, or none is left.
    virtual void MakeRows(int32_t count) = 0;
};

// A row's rectangle in the control's client coordinates, 32-bit so that rows
// far from the view can still be described.
struct kelTreeRowRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = -1;
    int32_t bottom = -1;
    // The same rectangle with each coordinate held inside 16 bits.
    kelRect Clipped() const;
};

// The six column zones of a row, in the order of the flags word's zone bits.
enum kelTreeZone : int {
    KEL_TREE_ZONE_INDEX_CHECK = 0,
    KEL_TREE_ZONE_INDEX_INDENT,
    KEL_TREE_ZONE_INDEX_EXPANDER,
    KEL_TREE_ZONE_INDEX_ICON,
    KEL_TREE_ZONE_INDEX_LABEL,
    KEL_TREE_ZONE_INDEX_TRAILER,
    KEL_TREE_ZONE_COUNT
};

// The texts of the expander menu and the tooltips.
inline constexpr uint32_t KEL_TREE_TEXT_SELECT = 3218;
inline constexpr uint32_t KEL_TREE_TEXT_MENU = 3219;
inline constexpr uint32_t KEL_TREE_TEXT_COLLAPSE = 3220;
inline constexpr uint32_t KEL_TREE_TEXT_EXPAND = 3221;
inline constexpr uint32_t KEL_TREE_TEXT_MENU_EXPAND = 4057;
inline constexpr uint32_t KEL_TREE_TEXT_MENU_COLLAPSE = 4058;
inline constexpr uint32_t KEL_TREE_TEXT_MENU_EXPAND_ALL_BELOW = 4059;
inline constexpr uint32_t KEL_TREE_TEXT_MENU_COLLAPSE_ALL_BELOW = 4060;
inline constexpr uint32_t KEL_TREE_TEXT_MENU_EXPAND_TREE = 5196;
inline constexpr uint32_t KEL_TREE_TEXT_MENU_COLLAPSE_TREE = 5197;
// The menu number of the expander menu (its choices are journaled as
// commands of this menu).
inline constexpr int32_t KEL_TREE_EXPAND_MENU = 251;

class kelTreeControl : public kelOwnerDrawControl {
  public:
    // An owner-drawn control with empty text; both column widths 0; the root
    // list built with the two default icons. Both bars appear only when
    // needed; the in-place edit starts 8 tenths of a second after its click.
    kelTreeControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect,
                   uint32_t defaultOpenIcon, uint32_t defaultIcon);
    // The root list (with every item) goes first, then the owner-drawn control.
    ~kelTreeControl() override;

    // ---- structure ----
    kelTreeItem* AddItem(kelTreeItem* item, bool deleteOnFailure) {
        return data_.AddItem(item, deleteOnFailure);
    }
    // Out of its own list (not deleted); false for null or an item in no list.
    bool RemoveItem(kelTreeItem* item);
    // Ends in-place editing (keeping the text) and deletes every item.
    void DeleteAllItems();
    // The root list, every pending row made first (its caller walks it).
    kelTreeCtrlData* GetTreeData();
    // The rows still to be made come from the source (null: none); the
    // source outlives the control or is cleared first.
    void SetRowSource(kelTreeRowSource* source);
    // Has the source make every row it still holds.
    void MakeAllRows();
    // Has the source make the rows down to the view's last line.
    void MakeShownRows();
    void SetTreeFlags(uint32_t mask) { data_.SetFlags(mask); }
    void ClearTreeFlags(uint32_t mask) { data_.ClearFlags(mask); }
    bool TestTreeFlags(uint32_t mask) const { return data_.TestFlags(mask, false); }
    // Store the width and answer the previous one.
    int16_t SetCheckWidth(int16_t width);
    int16_t SetTrailerWidth(int16_t width);
    int16_t GetCheckWidth() const { return checkWidth_; }
    int16_t GetTrailerWidth() const { return trailerWidth_; }

    // ---- geometry and queries ("rows" are the visible items; the rows
    // still to be made count as rows and are made when one is asked for) ----
    // The item whose row holds the point (screen coordinates when screen is
    // set); the row rectangle is written only when one is found.
    kelTreeItem* ItemAt(kelPoint point, kelRect* rowRect, bool screen);
    kelTreeItem* ItemAt(int16_t x, int16_t y, kelRect* rowRect, bool screen) {
        return ItemAt(kelPoint{x, y}, rowRect, screen);
    }
    // True and the row's rectangle when the item has a row.
    bool GetItemRect(const kelTreeItem* item, kelRect* rect);
    bool GetItemRect32(const kelTreeItem* item, kelTreeRowRect* rect);
    // The six zones of an item's row (kelTreeZone order).
    void GetZoneRects(const kelTreeItem* item, const kelRect& row, kelRect zones[KEL_TREE_ZONE_COUNT]) const;
    bool GetItemZoneRects(const kelTreeItem* item, kelRect zones[KEL_TREE_ZONE_COUNT]);
    // Width, height and average row height of the rows (0 without rows).
    void GetCanvasMetrics(int32_t* width, int32_t* height, int32_t* averageRowHeight);
    bool GetContentSize(kelContentSize* size) override;
    // The first selected item in row order; null when no row is selected
    // (a selected item inside a collapsed branch is not found).
    kelTreeItem* GetSelection();
    // Whether the row lies wholly in the view, or partly with partial.
    bool IsItemVisible(const kelTreeItem* item, bool partial);
    kelTreeItem* GetTopItem(bool partial);
    kelTreeItem* GetBottomItem(bool partial);
    // The row at position n, or the last row for n past the end (-1 too);
    // index counts the rows passed: n, or the number of rows past the end.
    kelTreeItem* GetNthItem(int32_t n, int32_t* index);
    // The row position, -1 without a row.
    int32_t GetItemIndex(const kelTreeItem* item);
    kelTreeItem* GetPrevItem(const kelTreeItem* item);
    kelTreeItem* GetNextItem(const kelTreeItem* item);
    int32_t GetRowCount();
    // The same after finding the item by its data (collapsed branches included).
    bool SelectItemByData(uintptr_t data, bool exclusive);
    bool IsItemVisibleByData(uintptr_t data, bool partial);
    bool ScrollItemToTopByData(uintptr_t data);
    bool ScrollItemToBottomByData(uintptr_t data);
    int32_t GetItemIndexByData(uintptr_t data);
    kelTreeItem* GetPrevItemByData(uintptr_t data);
    kelTreeItem* GetNextItemByData(uintptr_t data);

    // ---- selection and scrolling ----
    // DoSelect with the item's own row and notification.
    bool SelectItem(kelTreeItem* item, bool exclusive);
    // Refused for no item, an item without a row or one already selected;
    // else ends editing, clears the others when exclusive, selects the item,
    // tells the dialog and repaints the row. True when the selection changed.
    bool DoSelect(kelTreeItem* item, bool exclusive, const kelRect& rowRect, bool notify);
    // Clears every selection and repaints the rows of the items that were selected.
    void DeselectAll();
    bool ScrollItemToTop(const kelTreeItem* item);
    bool ScrollItemToBottom(const kelTreeItem* item);
    // Carries out the request bits an item's handler added; true when
    // anything was done. Request 0x10 deletes the item and clears the reference.
    bool ApplyRequests(kelTreeItem*& item, uint32_t flags, const kelRect& rowRect);

    // ---- owner-drawn control operations ----
    void OnPaint(kelDialog* dialog, kelEvent* event) override;
    void OnMouseMove(kelDialog* dialog, kelEvent* event) override;
    void OnMouseButton(kelDialog* dialog, kelEvent* event) override;
    void OnKey(kelDialog* dialog, kelEvent* event) override;
    void OnWheel(kelDialog* dialog, kelEvent* event) override;
    const char* GetHelpTextAt(int16_t x, int16_t y) override;
    bool GetEditRect(kelRect* rect) override;
    int32_t GetEditTextSize() override;
    const char* GetEditText(char* buffer, int32_t size) override;
    void OnBeginEdit() override;
    int16_t ApplyEditText(const char* text) override;
    void OnEndEdit() override {}

    // The expander menu at a screen point: the chosen item number (0 none).
    int32_t BuildExpandMenu(kelTreeItem* item, int16_t screenX, int16_t screenY);

  private:
    struct Row {
        kelTreeItem* item;
        int32_t top;  // in content coordinates
        int32_t bottom;
    };
    // The item under a point with its row, depth, zones and the point in
    // client coordinates; false when there is no item or the point cannot be
    // converted.
    struct Hit {
        kelTreeItem* item = nullptr;
        kelRect row;
        kelRect zones[KEL_TREE_ZONE_COUNT];
        kelPoint client{0, 0};
        uint32_t zone = 0;
        kelRect zoneRect;
    };
    bool HitZones(kelPoint screen, Hit* hit, bool tooltip);

    // Rebuilds the row index when the trees changed since it was built;
    // false (no rows) without a dialog or window.
    bool Layout();
    // Has the source make rows until the row at the index is made or none is
    // left; false when it is not made.
    bool MakeRowsTo(int32_t row);
    // The index the row holding the content line would have, counting the
    // rows still to be made (the row count past the last one).
    int32_t RowIndexAt(int32_t content) const;
    // The row of an item in the index, or -1.
    int32_t RowOf(const kelTreeItem* item);
    kelTreeRowRect RowRect(int32_t row) const;
    // The first row whose bottom (partial) or top is at or below y (client).
    int32_t FirstRowFrom(int32_t y, bool byBottom) const;
    // Repaints a row at once on a fresh background: the selection's
    // highlight is inverted, so a row is never drawn over its old picture.
    // Everything a row draws lies inside its rectangle (but the line up to
    // its parent, which the paint takes care of), so its neighbours are
    // left alone.
    void RepaintRow(const kelRect& row);
    // The selection of the expander menu carried out; true when it changed anything.
    bool RunExpandChoice(kelTreeItem* item, int32_t choice);
    // An expand (state 1) or collapse of the selection by key; true when it changed.
    bool ExpandByKey(kelTreeItem* item, int16_t state, bool recursive);

    int16_t checkWidth_ = 0;
    int16_t trailerWidth_ = 0;
    kelTreeCtrlData data_;
    std::vector<Row> rows_;
    kelTreeRowSource* source_ = nullptr;
    // The rows still to be made, as of the last layout.
    int32_t pending_ = 0;
    int32_t canvasWidth_ = 0;
    int32_t canvasHeight_ = 0;
    uint64_t builtGeneration_ = 0;
    uint64_t stamp_ = 0;
    std::string helpBuffer_;
};
