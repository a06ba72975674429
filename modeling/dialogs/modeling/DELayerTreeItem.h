// One row of the Layer Manager's tree (kelDELayerTreeItem): it stands for one
// layer of the current layer table, whose id it keeps as its data, and reads
// everything it shows from the table each time: the name as its label, the
// current and visibility marks in the left margin, and the lock, colour box
// and entity count in the column area. Clicks, double clicks and right
// clicks in those zones change the layer; the four popup menus (visibility,
// lock, colour and the label's context menu) are built when opened. None of
// these edits is recorded for undo.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/dialogs/modeling/DesignExplCtlPg.h"

class LayerClass;
class kelDELayerMgrCtlPgC;

// The tree's left margin and column area widths, and the row measures.
inline constexpr int16_t DELAYER_MARGIN_WIDTH = 44;
inline constexpr int16_t DELAYER_COLUMNS_WIDTH = 84;
inline constexpr int16_t DELAYER_ROW_HEIGHT = 21;
inline constexpr int16_t DELAYER_LABEL_WIDTH = 80;
// The row style bit that marks the current layer's row.
inline constexpr uint32_t DELAYER_STYLE_CURRENT = 0x1;
// The popup menus' numbers.
inline constexpr int32_t DELAYER_MENU_VISIBILITY = 241;
inline constexpr int32_t DELAYER_MENU_LOCK = 242;
inline constexpr int32_t DELAYER_MENU_COLOR = 243;
inline constexpr int32_t DELAYER_MENU_CONTEXT = 244;
// The state pictures of the margin and the lock column.
inline constexpr int32_t DELAYER_BMP_LOCKED = 154;
inline constexpr int32_t DELAYER_BMP_CURRENT = 155;
inline constexpr int32_t DELAYER_BMP_VISIBLE = 156;
inline constexpr int32_t DELAYER_BMP_PARENT_LOCKED = 1541;
inline constexpr int32_t DELAYER_BMP_PARENT_HIDDEN = 1542;
inline constexpr int32_t DELAYER_BMP_CURRENT_BELOW = 1543;

class kelDELayerTreeItem : public kelDETreeItem {
  public:
    explicit kelDELayerTreeItem(int16_t layerId);
    ~kelDELayerTreeItem() override = default;

    int16_t LayerId() const { return static_cast<int16_t>(GetData()); }

    // ---- clicks (part flags in *flags, the part's rectangle in zone) ----
    int16_t OnLeftButtonDown(uint32_t* flags, const kelPoint& point, bool shift, bool control,
                             const kelRect& zone) override;
    int16_t OnDoubleClick(uint32_t* flags, const kelPoint& point, const kelRect& zone) override;
    int16_t OnRightButtonDown(uint32_t* flags, const kelPoint& point, bool shift, bool control,
                              const kelRect& zone) override;
    // The right click: the visibility, lock or colour menu at once (answering
    // 0); 1 for the label, whose context menu follows once the row is selected.
    int16_t HitTest(uint32_t* flags, const kelPoint& point, const kelRect& zone) override;
    int16_t OnContextMenu(uint32_t* flags, int16_t screenX, int16_t screenY) override;
    // Only the label selects the row.
    int16_t CanSelectAt(uint32_t* flags, const kelPoint& point, const kelRect& zone) override;

    // ---- drawing ----
    int16_t DrawCheck(int16_t phase, const kelRect& rect) override;
    int16_t DrawTrailer(int16_t phase, const kelRect& rect) override;
    int16_t DrawRowFrame(int16_t /*phase*/, const kelRect& /*rect*/) override { return 2; }
    int16_t GetRowHeight() const override { return DELAYER_ROW_HEIGHT; }
    int16_t GetIndentWidth() const override { return DELAYER_ROW_HEIGHT; }
    int16_t GetIconWidth() const override { return 0; }
    int16_t GetLabelWidth() override { return DELAYER_LABEL_WIDTH; }

    // ---- texts ----
    // The layer's name from the table.
    const char* GetDisplayText() override;
    const char* GetToolTip(uint32_t* flags, const kelRect& zone, const kelPoint& point) override;
    // Renames the layer and tells the layer views.
    void SetText(const char* text) override;
    int16_t CanEditLabel(const kelRect&) override { return 1; }
    int32_t GetEditLimit() override { return 256; }
    // The end of in-place editing: refused (0, the old name kept) for an empty
    // name or a sibling's name, with a message; else renamed (1).
    int16_t RenameLabel(const char* text) override;

    // The colour chooser's answer, replaceable by tests: true with the colour
    // when the user confirmed.
    using ColorChooser = bool (*)(Color8* color, kelDialog* owner);
    static void SetColorChooser(ColorChooser chooser);

    // The four menus' actions, by item number (0 dismissed: nothing).
    void RunVisibilityItem(int32_t item, uint32_t* flags);
    void RunLockItem(int32_t item, uint32_t* flags);
    void RunColorItem(int32_t item, uint32_t* flags);
    void RunContextItem(int32_t item, uint32_t* flags);

  private:
    // Repaint flags by the rule: the whole tree when the layer has sub-items.
    uint32_t RepaintByRule() const;
    int32_t Track(class PopupMenu& menu, int16_t x, int16_t y);
    void VisibilityMenu(uint32_t* flags, int16_t x, int16_t y);
    void LockMenu(uint32_t* flags, int16_t x, int16_t y);
    void LayerColorPopup(uint32_t* flags, int16_t x, int16_t y);
    void ContextMenu(uint32_t* flags, int16_t x, int16_t y);
    void ToggleLock(uint32_t* flags);

    std::string name_;
    std::string tip_;
};

// Re-activates the current drawing window and draws its view again.
void LayerTree_RefreshDrawing();
// Styles the rows: the current row bold with the whole-label highlight (and
// italic when its layer has a pen of its own), the plain row without them
// (italic with the whole-label highlight for an own pen); either may be
// null. Asks for a full repaint.
void LayerTree_SetRowStyle(kelTreeItem* current, kelTreeItem* plain, uint32_t* repaintFlags);
// Makes the row's layer current (and visible) and restyles the rows; true
// when the current layer changed.
bool LayerTree_MakeCurrent(kelDELayerTreeItem* row, uint32_t* repaintFlags);
