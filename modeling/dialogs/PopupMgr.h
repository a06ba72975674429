// The popup palette window (kelPopupMgrDlg): a grid of cells, each holding
// one item (a picture or a short text), from which the user picks one with
// the mouse. Its client is the pop-box button (kelPopBoxControl), which marks
// the current value, runs the window at the mouse and reads the choice back.
//
// The items belong to the window's owner; the window keeps them in
// insertion order and lays them out by rows or by columns.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/dialogs/PopupItem.h"
#include "modeling/ui/dialog/dialog.h"

class kelPopupMgrDlg : public kelDialog {
  public:
    // A grid of rows x columns at the screen point (rows 5 and columns 1
    // when not positive), cells of 20 x 20 with gaps of 1; row-major when
    // there are at least as many rows as columns.
    kelPopupMgrDlg(int16_t left, int16_t top, int16_t rows, int16_t columns, kelUserObj* parent,
                   int32_t helpValue, uint32_t flags);
    ~kelPopupMgrDlg() override;

    // Refuses a null item, id 0 and an id already present; whether it was added.
    bool AddItem(kelPopupItem* item);
    // The item with the id, searched from the last; null when none.
    kelPopupItem* FindItem(int32_t id) const;
    // Marks the item of the id as the only selected one and repaints.
    void SelectItem(int32_t id);
    // The first selected item's id; 0 when none.
    int32_t SelectedItem() const;
    // The item in the cell; null past the end.
    kelPopupItem* ItemAt(int16_t row, int16_t column) const;
    // The cell's client rectangle, edges included.
    kelRect CellRect(int16_t row, int16_t column) const;
    // The item of the first cell (rows, then columns) holding the client point.
    kelPopupItem* HitTest(const kelPoint& point) const;
    // The rectangle of the item's cell; false when no cell holds it.
    bool CellOfItem(int32_t id, kelRect* cell) const;
    // A value that is not positive leaves its field; a change fits the window.
    void SetCellSize(int16_t height, int16_t width);
    void SetCellHeight(int16_t height) { SetCellSize(height, 0); }
    void SetCellWidth(int16_t width) { SetCellSize(0, width); }
    void SetGaps(int16_t vertical, int16_t horizontal);
    void SetVerticalGap(int16_t gap) { SetGaps(gap, 0); }
    void SetHorizontalGap(int16_t gap) { SetGaps(0, gap); }
    int16_t GetCellHeight() const { return cellHeight_; }
    int16_t GetCellWidth() const { return cellWidth_; }
    bool IsRowMajor() const { return rowMajor_ != 0; }
    void SetRowMajor(bool on) { rowMajor_ = on ? 1 : 0; }
    int32_t HotId() const { return hotId_; }
    // The window keeps its top-left corner; its client area takes the grid's size.
    void FitToGrid();

    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    // The item under an event's screen point.
    kelPopupItem* ItemUnder(const kelEvent* event) const;
    void InvalidateItem(int32_t id);
    void Paint();

    std::vector<kelPopupItem*> items_;
    int16_t rows_;
    int16_t columns_;
    int16_t cellHeight_ = 20;
    int16_t cellWidth_ = 20;
    int16_t verticalGap_ = 1;
    int16_t horizontalGap_ = 1;
    int16_t rowMajor_ = 0;
    int32_t hotId_ = 0;
};
