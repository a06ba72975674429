// The popup palette window (see PopupMgr.h).
#include "modeling/dialogs/PopupMgr.h"

#include "modeling/ui/native/kelevent.h"
#include "modeling/windows/winevents.h"
#include "platform/win/winpaint.h"

namespace {

// Runs a modal grid of items and leaves the user's pick behind as the selected flag on one of
// them. The caller adds items, marks the current one with SelectItem, runs the dialog, and reads
// SelectedItem when the result is 1. Painting, hit testing and invalidation all go through ItemAt
// and CellRect, so what is drawn and what is hit stay in step. Mouse moves change just hotId_,
// while releasing the primary button changes the selection and ends the dialog. The items are
// borrowed pointers and must outlive their use by the window.
constexpr int32_t kDialogId = 100;
constexpr int16_t kDefaultRows = 5;
constexpr int16_t kDefaultColumns = 1;

}  // namespace

kelPopupMgrDlg::kelPopupMgrDlg(int16_t left, int16_t top, int16_t rows, int16_t columns, kelUserObj* parent,
                               int32_t helpValue, uint32_t flags)
    : kelDialog(parent, kDialogId, "", kelRect(left, top, left + 70, top + 100), flags | DLG_CLOSE_OUTSIDE,
                helpValue, "PopupMgr"),
      rows_(rows > 0 ? rows : kDefaultRows),
      columns_(columns > 0 ? columns : kDefaultColumns) {
    // Uses the fields, not the parameters, because the defaults are already applied to them: 0
    // rows and 0 columns become 5 by 1, which is row-major.
    rowMajor_ = rows_ >= columns_ ? 1 : 0;
    FitToGrid();
}

kelPopupMgrDlg::~kelPopupMgrDlg() = default;

bool kelPopupMgrDlg::AddItem(kelPopupItem* item) {
    // Id 0 is refused because it stands for "no item" in SelectedItem, hotId_ and InvalidateItem.
    // Unique ids let SelectItem mark one item at most.
    if (item == nullptr || item->GetId() == 0 || FindItem(item->GetId()) != nullptr)
        return false;
    items_.push_back(item);
    return true;
}

kelPopupItem* kelPopupMgrDlg::FindItem(int32_t id) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->GetId() == id)
            return *it;
    return nullptr;
}

// An id that no item has clears every mark, after which SelectedItem answers 0. Before the window
// exists only the flags change, so a caller can prepare the selection ahead of DoModal.
void kelPopupMgrDlg::SelectItem(int32_t id) {
    for (kelPopupItem* item : items_)
        item->SetSelected(item->GetId() == id);
    if (GetHwnd() != nullptr) {
        InvalidateRect(GetHwnd(), nullptr, true);
        UpdateWindow(GetHwnd());
    }
}

int32_t kelPopupMgrDlg::SelectedItem() const {
    for (const kelPopupItem* item : items_)
        if (item->IsSelected())
            return item->GetId();
    return 0;
}

kelPopupItem* kelPopupMgrDlg::ItemAt(int16_t row, int16_t column) const {
    if (row < 0 || column < 0 || row >= rows_ || column >= columns_)
        return nullptr;
    // Turns the cell into an insertion index. In a row-major grid of 3 rows by 2 columns, row 1,
    // column 0 is 0 + 1 * 2 = 2; in a column-major grid of 2 rows by 3 columns, row 1, column 2 is
    // 1 + 2 * 2 = 5. Cells beyond the last item are empty.
    const std::size_t index = rowMajor_ != 0 ? static_cast<std::size_t>(column + row * columns_)
                                             : static_cast<std::size_t>(row + column * rows_);
    return index < items_.size() ? items_[index] : nullptr;
}

kelRect kelPopupMgrDlg::CellRect(int16_t row, int16_t column) const {
    // There is a gap before the first cell as well as between cells. With the default sizes column
    // 2 starts at 1 + 2 * (20 + 1) = 43 and its right edge is 63.
    const auto left = static_cast<int16_t>(horizontalGap_ + column * (cellWidth_ + horizontalGap_));
    const auto top = static_cast<int16_t>(verticalGap_ + row * (cellHeight_ + verticalGap_));
    return kelRect(left, top, static_cast<int16_t>(left + cellWidth_),
                   static_cast<int16_t>(top + cellHeight_));
}

kelPopupItem* kelPopupMgrDlg::HitTest(const kelPoint& point) const {
    for (int16_t row = 0; row < rows_; ++row)
        for (int16_t column = 0; column < columns_; ++column) {
            // Both edges count as inside, so a cell spans one pixel more than its width: at the
            // defaults column 0 covers 1 to 21 and column 1 starts at 22. SetGaps refuses gaps
            // below 1, which keeps neighbouring cells from overlapping.
            const kelRect cell = CellRect(row, column);
            if (point.x >= cell.left && point.x <= cell.right && point.y >= cell.top &&
                point.y <= cell.bottom)
                return ItemAt(row, column);
        }
    return nullptr;
}

bool kelPopupMgrDlg::CellOfItem(int32_t id, kelRect* cell) const {
    for (int16_t row = 0; row < rows_; ++row)
        for (int16_t column = 0; column < columns_; ++column) {
            const kelPopupItem* item = ItemAt(row, column);
            if (item != nullptr && item->GetId() == id) {
                if (cell != nullptr)
                    *cell = CellRect(row, column);
                return true;
            }
        }
    return false;
}

void kelPopupMgrDlg::SetCellSize(int16_t height, int16_t width) {
    bool changed = false;
    if (height > 0 && height != cellHeight_) {
        cellHeight_ = height;
        changed = true;
    }
    if (width > 0 && width != cellWidth_) {
        cellWidth_ = width;
        changed = true;
    }
    if (changed)
        FitToGrid();
}

void kelPopupMgrDlg::SetGaps(int16_t vertical, int16_t horizontal) {
    bool changed = false;
    if (vertical > 0 && vertical != verticalGap_) {
        verticalGap_ = vertical;
        changed = true;
    }
    if (horizontal > 0 && horizontal != horizontalGap_) {
        horizontalGap_ = horizontal;
        changed = true;
    }
    if (changed)
        FitToGrid();
}

void kelPopupMgrDlg::FitToGrid() {
    if (GetHwnd() == nullptr)
        return;
    kelPoint corner{0, 0};
    PointToScreen(&corner);
    // One gap more than there are cells. A single default column needs 1 + 21 = 22 pixels, and the
    // - 1 below turns that size into an inclusive far edge at 21.
    const int width = horizontalGap_ + columns_ * (cellWidth_ + horizontalGap_);
    const int height = verticalGap_ + rows_ * (cellHeight_ + verticalGap_);
    SetRect(kelRect(corner.x, corner.y, static_cast<int16_t>(corner.x + width - 1),
                    static_cast<int16_t>(corner.y + height - 1)),
            0, 1);
}

kelPopupItem* kelPopupMgrDlg::ItemUnder(const kelEvent* event) const {
    kelPoint point{event->x, event->y};
    PointFromScreen(&point);
    return HitTest(point);
}

void kelPopupMgrDlg::InvalidateItem(int32_t id) {
    if (GetHwnd() == nullptr)
        return;
    kelRect cell;
    // Id 0, or an item that has no cell in the grid, repaints the whole window.
    if (id == 0 || !CellOfItem(id, &cell)) {
        InvalidateRect(GetHwnd(), nullptr, true);
        return;
    }
    // Win32 leaves the right and bottom edges of a RECT out, while cell edges are included;
    // without the + 1 the last pixel column and row would stay stale.
    const RECT area{cell.left, cell.top, cell.right + 1, cell.bottom + 1};
    InvalidateRect(GetHwnd(), &area, true);
}

void kelPopupMgrDlg::Paint() {
    for (int16_t row = 0; row < rows_; ++row)
        for (int16_t column = 0; column < columns_; ++column)
            if (const kelPopupItem* item = ItemAt(row, column))
                item->Draw(CellRect(row, column), hotId_, POPUPITEM_OWN_FLAGS);
}

void kelPopupMgrDlg::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr || controlId != GetId()) {
        kelDialog::HandleEvent(controlId, event);
        return;
    }
    if (event->group == KEL_GROUP_RAW && event->code == KEL_RAW_MOUSEMOVE) {
        const kelPopupItem* item = ItemUnder(event);
        // The same move event also serves as the cursor query; then only the cursor is applied and
        // the hot item stays as it is.
        if ((event->flags & KEL_FLAG_SETCURSOR) != 0) {
            win_ApplyCursor(item != nullptr ? item->GetCursorId() : int16_t{0});
        } else {
            const int32_t hot = item != nullptr ? item->GetId() : 0;
            if (hot != hotId_) {
                const int32_t old = hotId_;
                // The new hot id must be stored before the repaint, since Paint reads hotId_ to
                // decide which cell looks marked.
                hotId_ = hot;
                InvalidateItem(old);
                InvalidateItem(hot);
                UpdateWindow(GetHwnd());
            }
        }
        event->result = 1;
        return;
    }
    if (event->group == KEL_GROUP_RAW && event->code == KEL_RAW_MOUSEBTN) {
        if ((event->flags & KEL_FLAG_PRIMARY_UP) != 0) {
            // Cleared before SelectItem, whose immediate repaint would otherwise still show the
            // hot mark, and so that the next run starts without one.
            hotId_ = 0;
            // Released where no item is: the choice stays as it was.
            if (const kelPopupItem* item = ItemUnder(event))
                SelectItem(item->GetId());
            EndDialog(1);
        }
        event->result = 1;
        return;
    }
    if (event->group == KEL_GROUP_DIALOG) {
        switch (event->code) {
            case KEL_DLG_INIT:
                win_KeepWindowOnScreen(this);
                event->result = 1;
                return;
            case KEL_DLG_CLOSED:  // the close request
                hotId_ = 0;
                break;
            case KEL_DLG_CLOSE_REQUEST:  // the close
                // A result of 0 tells the pop-box button to keep its value, whatever is marked.
                EndDialog(0);
                event->result = 1;
                return;
            case KEL_DLG_PAINT:
                Paint();
                event->result = 1;
                return;
            default:
                break;
        }
    }
    kelDialog::HandleEvent(controlId, event);
}
