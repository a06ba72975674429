// The tree control: its row index, geometry, queries, selection, scrolling,
// painting, request bits and editing hooks (see treectl.h). Input is in
// treectl_input.cpp.
#include "modeling/ui/treectl/treectl.h"

#include <algorithm>
#include <limits>

#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/ownerdraw.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"

namespace {

// Stamps of row indexes: every rebuild of any control takes a new one, so an
// item's remembered row is trusted only by the index that wrote it.
uint64_t g_nextStamp = 1;

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536 and put
// a row far below the view above it.
int16_t Clip16(int32_t v) {
    return static_cast<int16_t>(
        std::clamp<int32_t>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// The first selected item in row order below a list: only expanded branches
// that hold a selection are entered.
kelTreeItem* FirstShownSelected(kelTree* list) {
    // A list without any selection below it is left at once, so the walk costs little in a large
    // tree with one selected item.
    if (list->SelectedBelow() == 0)
        return nullptr;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        kelTreeItem* item = list->GetItem(i);
        if (item->IsSelected() != 0)
            return item;
        // GetChildren reports through the out-parameter whether the branch is open; a selected
        // item inside a closed branch is passed over, so the result is an item that has a row.
        int16_t expanded = 0;
        kelTree* children = item->GetChildren(&expanded);
        if (children != nullptr && expanded != 0)
            if (kelTreeItem* found = FirstShownSelected(children))
                return found;
    }
    return nullptr;
}

// The view's last pixel row: the client rectangle's bottom lies one past it.
int32_t LastLine(const kelRect& view) {
    return view.bottom - 1;
}

}  // namespace

// Each edge is clipped on its own, so a row wholly out of 16-bit range collapses: top 40000 and
// bottom 40016 both become 32767. Use the 32-bit rectangle for scroll arithmetic.
kelRect kelTreeRowRect::Clipped() const {
    return kelRect(Clip16(left), Clip16(top), Clip16(right), Clip16(bottom));
}

kelTreeControl::kelTreeControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect,
                               uint32_t defaultOpenIcon, uint32_t defaultIcon)
    : kelOwnerDrawControl(dialog, id, flags, "", rect), data_(defaultOpenIcon, defaultIcon, this) {
    GetScrollState() |= KEL_OD_VBAR_WHEN_NEEDED | KEL_OD_HBAR_WHEN_NEEDED;
    SetEditDelay(8);
}

kelTreeControl::~kelTreeControl() {
    // The items go before the owner-drawn control ends an open edit, which
    // must not reach them any more.
    EndInPlaceEdit(false);
    data_.DeleteAll();
}

bool kelTreeControl::RemoveItem(kelTreeItem* item) {
    return item != nullptr && item->GetParentTree() != nullptr && item->GetParentTree()->RemoveItem(item);
}

// The edit is ended while the items still exist, because the edit hooks find their item through
// the selection.
void kelTreeControl::DeleteAllItems() {
    EndInPlaceEdit(true);
    data_.DeleteAll();
}

// Callers get the whole tree, so every row the source still holds back is made first.
kelTreeCtrlData* kelTreeControl::GetTreeData() {
    MakeAllRows();
    return &data_;
}

void kelTreeControl::SetRowSource(kelTreeRowSource* source) {
    source_ = source;
    // Zero marks the index as out of date: Layout never accepts it as a built generation, so its
    // next call rebuilds and asks the new source for its pending rows.
    builtGeneration_ = 0;
}

void kelTreeControl::MakeAllRows() {
    if (source_ == nullptr)
        return;
    // Asks for more rows than there can be, which means all of them. The index is only marked
    // stale here; a caller that reads rows_ directly must call Layout afterwards.
    source_->MakeRows(std::numeric_limits<int32_t>::max());
    builtGeneration_ = 0;
}

// The width is part of the canvas width that Layout stores, so a change must drop the index.
// Returns the previous width, which lets a caller restore it.
int16_t kelTreeControl::SetCheckWidth(int16_t width) {
    const int16_t previous = checkWidth_;
    checkWidth_ = width;
    builtGeneration_ = 0;
    return previous;
}

int16_t kelTreeControl::SetTrailerWidth(int16_t width) {
    const int16_t previous = trailerWidth_;
    trailerWidth_ = width;
    builtGeneration_ = 0;
    return previous;
}

// ---- the row index ----

bool kelTreeControl::Layout() {
    if (GetDialog() == nullptr || GetHwnd() == nullptr) {
        rows_.clear();
        pending_ = 0;
        canvasWidth_ = canvasHeight_ = 0;
        return false;
    }
    if (builtGeneration_ == kelTree_LayoutGeneration() && builtGeneration_ != 0)
        return true;
    // Noted before the walk, so if the generation moves on while items are measured, the next call
    // rebuilds again.
    builtGeneration_ = kelTree_LayoutGeneration();
    // A fresh stamp disowns the row numbers remembered from earlier builds at one stroke: items
    // that are no longer shown keep their old stamp and RowOf rejects them.
    stamp_ = g_nextStamp++;
    rows_.clear();
    int32_t width = 0;
    int32_t top = 0;
    struct Level {
        kelTree* list;
        int32_t index;
        int32_t indent;  // the indent widths of the ancestors
    };
    // A depth-first walk with its own stack: each item gets its row before its children, and a
    // closed branch adds none. The index is advanced before a child level is pushed, since
    // push_back may move the levels and leave the reference dangling.
    std::vector<Level> stack{{&data_, 0, 0}};
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.index >= level.list->GetCount()) {
            stack.pop_back();
            continue;
        }
        kelTreeItem* item = level.list->GetItem(level.index++);
        const int32_t indent = level.indent;
        // The bottom is inclusive, so a row takes one pixel more than its height: with a height of
        // 16 the first row covers 0 to 16 and the next starts at 17.
        const int32_t bottom = top + item->GetRowHeight();
        item->SetRowCache(static_cast<int32_t>(rows_.size()), stamp_);
        rows_.push_back(Row{item, top, bottom});
        top = bottom + 1;
        // A negative cached width means not measured yet; keeping the result spares measuring each
        // label again on every rebuild.
        int32_t label = item->LabelWidthCache();
        if (label < 0) {
            label = item->GetLabelWidth();
            item->SetLabelWidthCache(label);
        }
        // The widest row decides. With ancestors' indents of 32, an own indent of 16, an icon of
        // 20 and a label of 60, the row needs 128 pixels.
        width = std::max(width, indent + item->GetIndentWidth() + item->GetIconWidth() + label);
        int16_t expanded = 0;
        kelTree* children = item->GetChildren(&expanded);
        if (children != nullptr && expanded != 0)
            stack.push_back(Level{children, 0, indent + item->GetIndentWidth()});
    }
    // The rows still to be made stand below the others, one row each.
    pending_ = source_ != nullptr ? std::max(0, source_->PendingRows()) : 0;
    // Pending rows are counted into the height so that the scroll range covers them before they
    // exist. They use the same extra pixel as real rows: 100 rows of height 16 add 1700.
    if (pending_ > 0)
        top += pending_ * (source_->PendingRowHeight() + 1);
    canvasWidth_ = width + checkWidth_ + trailerWidth_;
    canvasHeight_ = top;
    return true;
}

// Makes pending rows until the given row exists and tells whether it does. The index may be
// rebuilt on the way, so row numbers and rectangles taken before the call must be fetched again.
bool kelTreeControl::MakeRowsTo(int32_t row) {
    if (!Layout())
        return false;
    while (row >= static_cast<int32_t>(rows_.size()) && pending_ > 0) {
        const size_t made = rows_.size();
        const int32_t pending = pending_;
        // Asks just for what is lacking: with 40 rows made and row 59 wanted, 20 more. The source
        // may make fewer, hence the loop.
        source_->MakeRows(row + 1 - static_cast<int32_t>(made));
        builtGeneration_ = 0;
        Layout();
        // Stops when a round brought neither more shown rows nor fewer pending ones; otherwise a
        // source that makes nothing would keep the loop running forever.
        if (rows_.size() == made && pending_ >= pending)
            break;
    }
    return row >= 0 && row < static_cast<int32_t>(rows_.size());
}

void kelTreeControl::MakeShownRows() {
    kelRect view;
    if (!Layout() || pending_ == 0 || !win_GetClientRect16(GetHwnd(), &view))
        return;
    // The view's last line plus the scroll position is a canvas coordinate, whose row may still be
    // pending.
    MakeRowsTo(RowIndexAt(LastLine(view) + GetVScrollPos()));
}

// Takes a canvas coordinate, not a view one. The result may lie past the made rows, so it is a
// target for MakeRowsTo and not a subscript for rows_.
int32_t kelTreeControl::RowIndexAt(int32_t content) const {
    const int32_t made = rows_.empty() ? 0 : rows_.back().bottom + 1;
    if (content < made || pending_ == 0 || source_ == nullptr) {
        // Bottoms rise from row to row, so the binary search finds the first row that ends at or
        // after the coordinate.
        auto it = std::lower_bound(rows_.begin(), rows_.end(), content,
                                   [](const Row& r, int32_t value) { return r.bottom < value; });
        return static_cast<int32_t>(it - rows_.begin());
    }
    // Pending rows are placed by their uniform height: with 40 rows made over 680 pixels and a
    // pending height of 16, coordinate 1000 gives 40 + 320 / 17 = row 58.
    return static_cast<int32_t>(rows_.size()) + (content - made) / (source_->PendingRowHeight() + 1);
}

// Finds the row without a search, from the number the item remembers. Gives -1 for null, for items
// in closed branches and for items of another control. The item is read here, so it must still
// exist.
int32_t kelTreeControl::RowOf(const kelTreeItem* item) {
    if (item == nullptr || !Layout())
        return -1;
    const int32_t row = item->RowIndexCache();
    // The stamp shows that the number was written by the current index; the range and pointer
    // tests confirm that the slot still holds this item.
    if (item->RowStampCache() != stamp_ || row < 0 || row >= static_cast<int32_t>(rows_.size()) ||
        rows_[static_cast<std::size_t>(row)].item != item)
        return -1;
    return row;
}

int32_t kelTreeControl::GetRowCount() {
    Layout();
    return static_cast<int32_t>(rows_.size()) + pending_;
}

// Converts a row from canvas to view coordinates; the caller must pass a valid index of a current
// layout, as neither is checked. Row top 1717 at scroll position 1700 gives 17 in a view that
// starts at 0.
kelTreeRowRect kelTreeControl::RowRect(int32_t row) const {
    kelRect view;
    win_GetClientRect16(GetHwnd(), &view);
    const Row& r = rows_[static_cast<std::size_t>(row)];
    kelTreeRowRect out;
    out.left = view.left - GetHScrollPos();
    out.right = view.right - GetHScrollPos();
    // When the canvas is wider than the view, the row spans the whole canvas, so the trailer at
    // its right end scrolls along with it.
    if (view.right - view.left + 1 < canvasWidth_)
        out.right = out.left + canvasWidth_;
    out.top = view.top + r.top - GetVScrollPos();
    out.bottom = view.top + r.bottom - GetVScrollPos();
    return out;
}

// Takes a view coordinate. By bottom, a row cut by y counts; by top, the row must start at or
// after y. With 17-pixel rows, y 0 and scroll position 20, that is row 1 or row 2. Returns the row
// count if none qualifies.
int32_t kelTreeControl::FirstRowFrom(int32_t y, bool byBottom) const {
    const int32_t content = y + GetVScrollPos();
    auto it = std::lower_bound(rows_.begin(), rows_.end(), content, [byBottom](const Row& r, int32_t value) {
        return (byBottom ? r.bottom : r.top) < value;
    });
    return static_cast<int32_t>(it - rows_.begin());
}

// ---- geometry and queries ----

kelTreeItem* kelTreeControl::ItemAt(kelPoint point, kelRect* rowRect, bool screen) {
    if (screen && !PointFromScreen(&point))
        return nullptr;
    if (!Layout())
        return nullptr;
    // The row under the point may still be pending, so it is made before the search.
    if (pending_ > 0)
        MakeRowsTo(RowIndexAt(point.y + GetVScrollPos()));
    const int32_t row = FirstRowFrom(point.y, true);
    if (row >= static_cast<int32_t>(rows_.size()))
        return nullptr;
    const kelTreeRowRect r = RowRect(row);
    // The search gives the first row even for a point above it, and does not look at x, so the hit
    // is checked against the real rectangle.
    if (point.x < r.left || point.x > r.right || point.y < r.top || point.y > r.bottom)
        return nullptr;
    if (rowRect != nullptr)
        *rowRect = r.Clipped();
    return rows_[static_cast<std::size_t>(row)].item;
}

bool kelTreeControl::GetItemRect32(const kelTreeItem* item, kelTreeRowRect* rect) {
    const int32_t row = RowOf(item);
    if (row < 0)
        return false;
    if (rect != nullptr)
        *rect = RowRect(row);
    return true;
}

// The 16-bit form for painting and hit zones. Success means that the item has a row, not that the
// row lies within the view.
bool kelTreeControl::GetItemRect(const kelTreeItem* item, kelRect* rect) {
    kelTreeRowRect r;
    if (!GetItemRect32(item, &r))
        return false;
    if (rect != nullptr)
        *rect = r.Clipped();
    return true;
}

// Splits a row from left to right into zones with inclusive edges. For a row from 0 to 199, check
// width 16, indent 16, depth 1, icon 20 and trailer 30: check 0 to 15, indent 16 to 31, expander
// 32 to 47, icon 48 to 67, label 68 to 169, trailer 170 to 199. A zone of no width ends one before
// it starts.
void kelTreeControl::GetZoneRects(const kelTreeItem* item, const kelRect& row,
                                  kelRect zones[KEL_TREE_ZONE_COUNT]) const {
    const int32_t depth = item->GetDepth();
    const int32_t indent = item->GetIndentWidth();
    const int32_t icon = item->GetIconWidth();
    const int32_t check = checkWidth_;
    const int32_t trailer = trailerWidth_;
    const auto zone = [&row](int32_t left, int32_t right) {
        return kelRect(Clip16(left), row.top, Clip16(right), row.bottom);
    };
    const int32_t l = row.left;
    zones[KEL_TREE_ZONE_INDEX_CHECK] = zone(l, l + check - 1);
    zones[KEL_TREE_ZONE_INDEX_INDENT] = zone(l + check, l + check + indent * depth - 1);
    const int32_t expanderRight = l + check + indent * (depth + 1) - 1;
    zones[KEL_TREE_ZONE_INDEX_EXPANDER] = zone(l + check + indent * depth, expanderRight);
    zones[KEL_TREE_ZONE_INDEX_ICON] = zone(expanderRight + 1, expanderRight + icon);
    // The trailer is placed from the right edge and the label takes what is left between icon and
    // trailer.
    const int32_t trailerLeft = row.right - trailer + 1;
    zones[KEL_TREE_ZONE_INDEX_LABEL] = zone(expanderRight + icon + 1, trailerLeft - 1);
    zones[KEL_TREE_ZONE_INDEX_TRAILER] = zone(trailerLeft, row.right);
}

bool kelTreeControl::GetItemZoneRects(const kelTreeItem* item, kelRect zones[KEL_TREE_ZONE_COUNT]) {
    kelRect row;
    if (!GetItemRect(item, &row))
        return false;
    GetZoneRects(item, row, zones);
    return true;
}

void kelTreeControl::GetCanvasMetrics(int32_t* width, int32_t* height, int32_t* averageRowHeight) {
    Layout();
    // Pending rows count here as well, since the canvas height includes them; otherwise the
    // average row height would come out too large.
    const int32_t rows = static_cast<int32_t>(rows_.size()) + pending_;
    if (width != nullptr)
        *width = rows > 0 ? canvasWidth_ : checkWidth_ + trailerWidth_;
    if (height != nullptr)
        *height = canvasHeight_;
    if (averageRowHeight != nullptr)
        *averageRowHeight = rows > 0 ? canvasHeight_ / rows : 0;
}

bool kelTreeControl::GetContentSize(kelContentSize* size) {
    if (size == nullptr)
        return false;
    int32_t width = 0, height = 0, average = 0;
    GetCanvasMetrics(&width, &height, &average);
    size->width = width;
    size->height = height;
    // The step has 16 bits, so the average is capped. One line step scrolls by about one row, and
    // the horizontal step is the same size.
    size->vLineStep = static_cast<int16_t>(std::min<int32_t>(average, std::numeric_limits<int16_t>::max()));
    size->hLineStep = size->vLineStep;
    return true;
}

// With several items selected this gives the topmost shown one. The edit hooks below all pick
// their item this way.
kelTreeItem* kelTreeControl::GetSelection() {
    if (!Layout())
        return nullptr;
    return FirstShownSelected(&data_);
}

bool kelTreeControl::IsItemVisible(const kelTreeItem* item, bool partial) {
    kelTreeRowRect r;
    kelRect view;
    if (!GetItemRect32(item, &r) || !win_GetClientRect16(GetHwnd(), &view))
        return false;
    if (r.top >= view.top && r.bottom <= LastLine(view))
        return true;
    // What remains after the two tests is a row cut by an edge of the view, or one taller than the
    // view; for those the caller's choice decides.
    if (r.bottom < view.top || r.top >= view.bottom)
        return false;
    return partial;
}

kelTreeItem* kelTreeControl::GetTopItem(bool partial) {
    if (!Layout())
        return nullptr;
    kelRect view;
    win_GetClientRect16(GetHwnd(), &view);
    if (pending_ > 0)
        MakeRowsTo(RowIndexAt(view.top + GetVScrollPos()));
    // The partial flag selects the search by bottom, which accepts a row cut by the view's top
    // edge; without it the first row that starts inside is taken.
    const int32_t row = FirstRowFrom(view.top, partial);
    return row < static_cast<int32_t>(rows_.size()) ? rows_[static_cast<std::size_t>(row)].item : nullptr;
}

kelTreeItem* kelTreeControl::GetBottomItem(bool partial) {
    if (!Layout())
        return nullptr;
    kelRect view;
    win_GetClientRect16(GetHwnd(), &view);
    if (pending_ > 0)
        MakeRowsTo(RowIndexAt(LastLine(view) + 1 + GetVScrollPos()));
    if (rows_.empty())
        return nullptr;
    // The first row reaching below the view's last pixel row.
    const int32_t below = FirstRowFrom(LastLine(view) + 1, true);
    if (below >= static_cast<int32_t>(rows_.size()))
        return rows_.back().item;
    if (partial)
        return rows_[static_cast<std::size_t>(below)].item;
    // Zero means that the first row already reaches below the view, so no row before it can be
    // given.
    return below > 0 ? rows_[static_cast<std::size_t>(below - 1)].item : nullptr;
}

// An index out of range, negative ones included, gives the last item and sets the index to the row
// count: with 12 rows, -1 returns row 11 and reports 12. All pending rows must be made for that,
// or the last item would not be known.
kelTreeItem* kelTreeControl::GetNthItem(int32_t n, int32_t* index) {
    Layout();
    if (pending_ > 0 && (n < 0 || !MakeRowsTo(n)))
        MakeAllRows();
    Layout();
    const auto count = static_cast<int32_t>(rows_.size());
    if (n < 0 || n >= count) {
        if (index != nullptr)
            *index = count;
        return count > 0 ? rows_.back().item : nullptr;
    }
    if (index != nullptr)
        *index = n;
    return rows_[static_cast<std::size_t>(n)].item;
}

int32_t kelTreeControl::GetItemIndex(const kelTreeItem* item) {
    return RowOf(item);
}

kelTreeItem* kelTreeControl::GetPrevItem(const kelTreeItem* item) {
    const int32_t row = RowOf(item);
    return row > 0 ? rows_[static_cast<std::size_t>(row - 1)].item : nullptr;
}

kelTreeItem* kelTreeControl::GetNextItem(const kelTreeItem* item) {
    int32_t row = RowOf(item);
    if (row >= 0 && pending_ > 0) {
        MakeRowsTo(row + 1);
        // Making rows may have rebuilt the index, so the item's row is looked up afresh.
        row = RowOf(item);
    }
    if (row < 0 || row + 1 >= static_cast<int32_t>(rows_.size()))
        return nullptr;
    return rows_[static_cast<std::size_t>(row + 1)].item;
}

bool kelTreeControl::SelectItemByData(uintptr_t data, bool exclusive) {
    // The search by data walks the items that exist, so pending rows are made first; the other
    // lookups by data do the same.
    MakeAllRows();
    return SelectItem(data_.FindItemByData(data, true, true, true), exclusive);
}

bool kelTreeControl::IsItemVisibleByData(uintptr_t data, bool partial) {
    MakeAllRows();
    return IsItemVisible(data_.FindItemByData(data, true, true, true), partial);
}

bool kelTreeControl::ScrollItemToTopByData(uintptr_t data) {
    MakeAllRows();
    return ScrollItemToTop(data_.FindItemByData(data, true, true, true));
}

bool kelTreeControl::ScrollItemToBottomByData(uintptr_t data) {
    MakeAllRows();
    return ScrollItemToBottom(data_.FindItemByData(data, true, true, true));
}

int32_t kelTreeControl::GetItemIndexByData(uintptr_t data) {
    MakeAllRows();
    return GetItemIndex(data_.FindItemByData(data, true, true, true));
}

kelTreeItem* kelTreeControl::GetPrevItemByData(uintptr_t data) {
    MakeAllRows();
    return GetPrevItem(data_.FindItemByData(data, true, true, true));
}

kelTreeItem* kelTreeControl::GetNextItemByData(uintptr_t data) {
    MakeAllRows();
    return GetNextItem(data_.FindItemByData(data, true, true, true));
}

// ---- selection and scrolling ----

bool kelTreeControl::SelectItem(kelTreeItem* item, bool exclusive) {
    return DoSelect(item, exclusive, kelRect(), true);
}

// Selects an item that has a row and is not selected yet. For one already selected it returns
// false before anything changes, so exclusive then leaves other selections alone. A caller without
// the row's rectangle passes an invalid one and it is looked up.
bool kelTreeControl::DoSelect(kelTreeItem* item, bool exclusive, const kelRect& rowRect, bool notify) {
    kelRect row = rowRect;
    if (!row.IsValid() && !GetItemRect(item, &row))
        return false;
    // A valid rectangle from the caller skips the lookup above, so the item itself must still be
    // checked for null and for a row.
    if (item == nullptr || RowOf(item) < 0 || item->IsSelected() != 0)
        return false;
    // Must come before the selection changes: the edit hooks work on the selected item, and text
    // applied later could rename the wrong one.
    EndInPlaceEdit(true);
    if (exclusive)
        DeselectAll();
    item->SetSelected(1);
    if (notify) {
        if (kelDialog* dialog = GetDialog()) {
            // Sent after the item is marked, so a handler that asks for the selection sees the new
            // state. Afterwards only the copied rectangle is used, not the item.
            kelEventTreeSelChange event(KEL_TREE_SELCHANGE, item);
            event.source = GetHwnd();
            event.control = this;
            dialog->HandleEvent(GetId(), &event);
        }
    }
    RepaintRow(row);
    return true;
}

void kelTreeControl::DeselectAll() {
    std::vector<kelTreeItem*> cleared;
    if (!data_.ClearSelection(&cleared, false))
        return;
    for (kelTreeItem* item : cleared) {
        kelRect row;
        // Items in closed branches are cleared too but have no row, so there is nothing to repaint
        // for them.
        if (GetItemRect(item, &row))
            RepaintRow(row);
    }
}

void kelTreeControl::RepaintRow(const kelRect& row) {
    InvalidateRect(row, true);
}

bool kelTreeControl::ScrollItemToTop(const kelTreeItem* item) {
    kelTreeRowRect r;
    kelRect view;
    if (!GetItemRect32(item, &r) || !win_GetClientRect16(GetHwnd(), &view))
        return false;
    // The row's top is relative to the view, so its distance from the view's top is added:
    // position 340 with the row at 51 asks for 391.
    SetVScrollPos(GetVScrollPos() + r.top - view.top);
    return true;
}

bool kelTreeControl::ScrollItemToBottom(const kelTreeItem* item) {
    kelTreeRowRect r;
    kelRect view;
    if (!GetItemRect32(item, &r) || !win_GetClientRect16(GetHwnd(), &view))
        return false;
    SetVScrollPos(GetVScrollPos() + r.bottom - LastLine(view));
    return true;
}

// Carries out the request bits in a fixed order and returns whether there was one to handle. The
// item is passed by reference because a delete request sets the caller's pointer to null.
bool kelTreeControl::ApplyRequests(kelTreeItem*& item, uint32_t flags, const kelRect& rowRect) {
    bool done = false;
    if (flags & KEL_TREE_REQ_LAYOUT) {
        UpdateScrollBars(true);
        done = true;
    }
    if (flags & KEL_TREE_REQ_REPAINT_TAGGED) {
        Layout();
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            kelTreeItem* tagged = rows_[i].item;
            if (!tagged->TestFlags(KEL_TREEITEM_TAGGED, true))
                continue;
            RepaintRow(RowRect(static_cast<int32_t>(i)).Clipped());
            // The tag is cleared once its row is invalidated, so the next request does not repaint
            // it again. Tagged items without a row keep their tag.
            tagged->ClearItemFlags(KEL_TREEITEM_TAGGED);
        }
        done = true;
    }
    if (flags & KEL_TREE_REQ_REDRAW_ROW) {
        RepaintRow(rowRect);
        done = true;
    }
    if (flags & KEL_TREE_REQ_REDRAW_ALL) {
        Redraw(true);
        done = true;
    }
    if (flags & KEL_TREE_REQ_DELETE) {
        // RemoveItem only detaches the item from its list; it is deleted here, and only if the
        // detaching succeeded.
        if (item != nullptr && RemoveItem(item)) {
            delete item;
            item = nullptr;
        }
        Redraw(true);
        UpdateScrollBars(true);
        done = true;
    }
    return done;
}

// ---- painting ----

void kelTreeControl::OnPaint(kelDialog*, kelEvent* event) {
    event->result = 1;
    kelRect view;
    if (!Layout() || !win_GetClientRect16(GetHwnd(), &view))
        return;
    // The rows down to the view's last line are made before they are drawn.
    MakeShownRows();
    // Only the rows that reach into the part to paint are drawn, whole; when
    // erasing, the background goes under every row drawn, so no row is drawn
    // over its old picture (an inverted highlight would stay).
    const auto* paint = static_cast<kelEventOwnerDraw*>(event);
    int32_t top = view.top;
    int32_t bottom = LastLine(view);
    // Without a valid area the whole view is painted.
    if (paint->area.IsValid()) {
        top = std::max<int32_t>(top, paint->area.top);
        bottom = std::min<int32_t>(bottom, paint->area.bottom);
    }
    const int32_t first = FirstRowFrom(top, true);
    const auto count = static_cast<int32_t>(rows_.size());
    // One past the last row to draw, so first equal to last means no rows.
    int32_t last = first;
    while (last < count && RowRect(last).top <= bottom)
        ++last;
    // A row below that draws the line up from its parent's expander draws it
    // through the rows painted here: it is painted again too, with the rows
    // between.
    for (int32_t i = last; i < count && RowRect(i).top <= LastLine(view); ++i) {
        kelTreeItem* item = rows_[static_cast<std::size_t>(i)].item;
        kelTreeItem* parent = item->GetParent();
        // If rows 3 to 5 are to be painted and row 8 hangs from row 4, the range grows to rows 3
        // to 8. Later rows are compared with the grown range.
        if (parent != nullptr && item->TestFlags(KEL_TREEITEM_PARENT_CONNECTOR, true) && RowOf(parent) < last)
            last = i + 1;
    }
    Color8 previous;
    win2d_SetBackColor(&previous, GetBackColor());
    if (paint->erase != 0 && top <= bottom) {
        int32_t fillTop = top;
        int32_t fillBottom = bottom;
        // Rows are drawn whole, so the fill is widened to their edges within the view: an area
        // from 40 to 60 over 17-pixel rows is filled from 34 to 67.
        if (last > first) {
            fillTop = std::max<int32_t>(view.top, std::min(fillTop, RowRect(first).top));
            fillBottom = std::min<int32_t>(LastLine(view), std::max(fillBottom, RowRect(last - 1).bottom));
        }
        // The fill's right and bottom edges lie one past its last pixels.
        win2d_FillRect(1, view.left, Clip16(fillTop), view.right, Clip16(fillBottom + 1), 0);
    }
    // Top to bottom, so a connector that a lower row draws upwards lands on rows already drawn and
    // is not covered by them.
    for (int32_t i = first; i < last; ++i) {
        // Each row starts from a solid one-pixel pen in copy mode (a badge
        // leaves a wider pen behind).
        win2d_SetPenStyle(1, 1, 1);
        rows_[static_cast<std::size_t>(i)].item->DrawRow(checkWidth_, trailerWidth_, RowRect(i).Clipped());
    }
    win2d_SetBackColor(nullptr, previous);
}

// ---- in-place editing ----

bool kelTreeControl::GetEditRect(kelRect* rect) {
    kelTreeItem* item = GetSelection();
    kelRect zones[KEL_TREE_ZONE_COUNT];
    kelRect view;
    if (item == nullptr || rect == nullptr || !GetItemZoneRects(item, zones) ||
        !win_GetClientRect16(GetHwnd(), &view))
        return false;
    kelRect r = zones[KEL_TREE_ZONE_INDEX_LABEL];
    r.Inset(1, 2, true);
    // A row can be as wide as the canvas, so the edit field is cut off at the view's right edge.
    if (r.right >= view.right)
        r.right = static_cast<int16_t>(view.right - 1);
    *rect = r;
    // The rectangle has been written even when this is false, so callers must go by the result.
    return r.IsValid();
}

int32_t kelTreeControl::GetEditTextSize() {
    kelTreeItem* item = GetSelection();
    return item != nullptr ? item->GetEditLimit() : 0;
}

const char* kelTreeControl::GetEditText(char* buffer, int32_t size) {
    kelTreeItem* item = GetSelection();
    if (item == nullptr || buffer == nullptr)
        return nullptr;
    // Leaves an empty string in the buffer should the item write no text.
    if (size > 0)
        buffer[0] = 0;
    item->GetText(buffer, size);
    item->OnEditLabel(buffer);
    return buffer;
}

void kelTreeControl::OnBeginEdit() {
    if (kelTreeItem* item = GetSelection())
        item->OnEditLabel(item->GetText(nullptr, 0));
}

int16_t kelTreeControl::ApplyEditText(const char* text) {
    kelTreeItem* item = GetSelection();
    // Gives 1 only if an item is selected and accepts the new label; no selection counts as a
    // refusal.
    return item != nullptr && item->RenameLabel(text) != 0 ? 1 : 0;
}
