// PopUpClass: the program's palette. Every tool palette, every flyout that
// hangs under a tool palette's item, the colour and pattern pickers and the
// list palettes are instances of it.
//
// A palette is a grid of cells: pictures (kinds 0, 3, 4, 6, 7 in different
// drawing styles), text lines (POPUP_STRS), cells its owner draws
// (POPUP_CUSTOM) or nothing at all (kind 5). Each item carries its label,
// tooltip, catalogue name and key, a picture (the line type for text lines),
// a value, the id of the flyout palette it opens and the id of the palette
// attached under it as its child. This file holds the object itself: its
// fields, the three ways of adding items, the flyout hierarchy and the grid
// geometry (size, item positions, hit test, index order).
//
// The rest of the palette layer works on the same object: opening it in a
// window and the table of open palettes (popup_table.h), drawing
// (popup_draw.h), presses and flyouts (popup_click.h) and tooltips
// (popup_tip.h). A palette is built once at start-up by its owner's builder,
// opened, and lives until popup_DeleteAll at shut-down.
//
// Broken preconditions (an item index beyond the count, an add to the wrong
// kind, a parent that is not open) are logged through LOGGER_Error with their
// condition text and the operation goes on; nothing reads or writes outside
// the items.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/display/window/window_services.h"

// Kinds of palette.
inline constexpr int POPUP_PICTURES = 0;  // pictures in outlined cells
inline constexpr int POPUP_STRS = 1;      // a list of text lines
inline constexpr int POPUP_CUSTOM = 2;    // cells drawn by the owner
inline constexpr int POPUP_BEVELLED = 3;  // pictures on bevelled buttons
inline constexpr int POPUP_FRAMED = 4;    // pictures with a dotted highlight frame
inline constexpr int POPUP_UNDRAWN = 5;   // nothing drawn per item
inline constexpr int POPUP_SKINNED = 6;   // skinned buttons
inline constexpr int POPUP_SWITCHES = 7;  // pictures that show their on/off value

// Orientations, which are also the window kinds of the palette's window.
inline constexpr int16_t POPUP_HORIZONTAL = 2;
inline constexpr int16_t POPUP_VERTICAL = 3;
inline constexpr int16_t POPUP_FREE_GRID = 6;

// Line types of POPUP_STRS items (kept in the picture field).
inline constexpr int16_t POPUP_LINE_PLAIN = 1;
inline constexpr int16_t POPUP_LINE_TOGGLE = 2;
inline constexpr int16_t POPUP_LINE_VALUE = 3;

// Picture 1 is no picture; a pressed picture is the picture + 12000.
inline constexpr int16_t POPUP_NO_PICTURE = 1;
inline constexpr int16_t POPUP_PRESSED_PICTURE = 12000;

// Palette ids the layer itself treats specially.
inline constexpr int16_t POPUP_ID_MAIN_TOOLS = 100;
inline constexpr int16_t POPUP_ID_VIEW_TOOLS = 115;
inline constexpr int16_t POPUP_ID_FILL_PATTERN = 252;

// What AddCustomItem and AddStringItem take.
struct PopupCustomItem {
    int picture = POPUP_NO_PICTURE;
    const char* displayName = nullptr;
    const char* tooltip = nullptr;
    const char* commandKey = nullptr;
};
struct PopupStringItem {
    const char* label = nullptr;
    double value = 0.0;
    const char* displayName = nullptr;
    const char* tooltip = nullptr;
    const char* commandKey = nullptr;
};

// One item of a palette.
struct PopupItem {
    std::string label;                   // the text of a POPUP_STRS line
    std::string tooltip;                 // the pointer tooltip
    std::string displayName;             // the name in the shortcut catalogue
    std::string commandKey;              // the key in the shortcut catalogue
    int16_t picture = POPUP_NO_PICTURE;  // picture id; the line type of a text line
    double value = 0.0;                  // toggles 0/1, numbers, on/off of kinds 6 and 7
    int16_t flyoutId = -1;               // the palette it opens; below -2 at once, else after a hold
    int16_t childId = -1;                // the palette attached under it (SetParent)
    bool enabled = true;                 // false: drawn greyed, a press on it does nothing
};

class PopUpClass : public PaletteOwner {
  public:
    using HighlightCallback = std::function<void(PopUpClass* palette, int on)>;
    using PaletteCallback = std::function<void(PopUpClass* palette)>;
    using CloseCallback = std::function<int16_t(PopUpClass* palette)>;

    // A palette of the orientation, kind and skin size class at screen point
    // (x, y); toolPalette 1 makes a choice in it end the running tool. No
    // items, no grid, MenuId 0, no parent, no selection.
    PopUpClass(int16_t orientation, int kind, int skinSizeClass, uint8_t toolPalette, int16_t x, int16_t y);
    // Leaves the table of open palettes and closes its window when it still
    // has them.
    ~PopUpClass() override;
    PopUpClass(const PopUpClass&) = delete;
    PopUpClass& operator=(const PopUpClass&) = delete;

    // ---- building ----
    // Title = name; the key too while the key is empty.
    void SetName(const std::string& name);
    void SetKey(const std::string& key) { key_ = key; }
    // Clears the items; flag 1 a horizontal bar (one row), 0 a vertical bar
    // (one column); the cell size.
    void SetButtonSize(int flag, int16_t width, int16_t height);
    // Clears the items; a fixed grid of columns x rows cells of the size.
    void SetGrid(int16_t columns, int16_t rows, int16_t width, int16_t height);
    void AddCustomItem(const PopupCustomItem& item);
    void AddStringItem(const PopupStringItem& item);
    // An empty cell of a POPUP_CUSTOM palette (picture 1, no command key).
    void AddBlankItem();
    void ClearItems();
    void SetFlyout(int16_t item, int16_t flyoutId);
    // The palette's own id (only for a palette without a parent).
    void SetMenuId(int16_t id);
    // Hangs the palette under item parentItem of the open palette parentId,
    // with its own id; a parent that is not open leaves both unchanged.
    void SetParent(int16_t parentId, int16_t parentItem, int16_t ownId);

    // ---- geometry ----
    int16_t GetNumItems() const { return static_cast<int16_t>(items_.size()); }
    int16_t GetNumCols() const;
    int16_t GetNumRows() const;
    // The palette's size in pixels (the grid plus margins or padding).
    int16_t GetWidth() const;
    int16_t GetHeight() const;
    // The cell's top-left corner in window coordinates.
    void GetItemPos(int16_t item, int16_t* x, int16_t* y) const;
    // The item under a window point: -1 for an empty cell, the selection for
    // a point right of or below the palette.
    int16_t HitTest(int16_t x, int16_t y) const;
    // The colour pickers' fixed colour order against the grid's order.
    int16_t TransposeIndex(int16_t index) const;
    int16_t TransposeIndex(int16_t index, int16_t* out) const;
    int16_t UntransposeIndex(int16_t index) const;

    // ---- fields ----
    int16_t GetMenuId() const { return menuId_; }
    int16_t GetParentId() const { return parentId_; }
    int GetKind() const { return kind_; }
    int16_t GetOrientation() const { return orientation_; }
    int GetSkinSizeClass() const { return skinSizeClass_; }
    bool IsToolPalette() const { return toolPalette_ != 0; }
    const std::string& GetTitle() const { return title_; }
    const std::string& GetKey() const { return key_; }
    int16_t GetSelection() const { return selection_; }
    void SetSelection(int16_t index);
    int16_t GetSelectionValue() const { return selectionValue_; }
    void SetSelectionValue(int16_t value) { selectionValue_ = value; }
    int16_t GetWindowId() const { return windowId_; }
    void SetWindowId(int16_t id) { windowId_ = id; }
    int16_t GetX() const { return x_; }
    int16_t GetY() const { return y_; }
    bool IsShown() const { return shown_ != 0; }
    void SetShownFlag(bool on) {
        shown_ = on ? 1 : 0;
        everShown_ = everShown_ != 0 || on ? 1 : 0;
    }
    // Whether the palette has been on the screen in this run: until then it
    // stands where it was built, not where the user left it.
    bool WasEverShown() const { return everShown_ != 0; }
    bool IsHighlighted() const { return highlighted_ != 0; }
    void SetHighlighted(bool on) { highlighted_ = on ? 1 : 0; }
    bool IsFlyoutTracking() const { return flyoutTracking_ != 0; }
    void SetFlyoutTracking(bool on) { flyoutTracking_ = on ? 1 : 0; }
    int16_t GetButtonWidth() const { return buttonWidth_; }
    int16_t GetButtonHeight() const { return buttonHeight_; }
    int16_t GetPressX() const { return pressX_; }
    int16_t GetPressY() const { return pressY_; }
    void SetPressPoint(int16_t x, int16_t y) {
        pressX_ = x;
        pressY_ = y;
    }
    // The orientation field alone (the fill-pattern palette's hit test), and
    // the column and row counts as stored (-1: derived).
    void SetOrientationField(int16_t orientation) { orientation_ = orientation; }
    int16_t StoredColumns() const { return columns_; }
    int16_t StoredRows() const { return rows_; }
    void SetGridCounts(int16_t columns, int16_t rows) {
        columns_ = columns;
        rows_ = rows;
    }
    void SetButtonCell(int16_t width, int16_t height) {
        buttonWidth_ = width;
        buttonHeight_ = height;
    }

    // ---- items (an index at or beyond the count is logged: empty answers) ----
    const PopupItem* Item(int16_t item) const;
    std::string GetLabel(int16_t item) const;
    std::string GetTooltip(int16_t item) const;
    std::string GetDisplayName(int16_t item) const;
    std::string GetCommandKey(int16_t item) const;
    int16_t GetPicture(int16_t item) const;
    void SetPicture(int16_t item, int16_t picture);
    double GetValue(int16_t item) const;
    void SetValue(int16_t item, double value);
    int16_t GetFlyout(int16_t item) const;
    int16_t GetChildId(int16_t item) const;
    void SetChildId(int16_t item, int16_t childId);
    // A greyed item shows its picture dimmed and takes no press (its tool has
    // nothing behind it yet); the palette's next drawing shows the change.
    bool IsItemEnabled(int16_t item) const;
    void EnableItem(int16_t item, bool enabled);

    // ---- the window (popup_table.cpp) ----
    // Opens the palette's window at its position and enters the table; 1 when
    // open and registered. A full table shows "Popup Array FULL!", closes the
    // new window again and answers 0.
    int16_t Open(int16_t selection);
    // Closes the window, frees its record and leaves the table.
    void Close();
    void Reopen();
    // Turns a bar horizontal (2) or vertical (3) in a new window.
    void SetOrientation(int16_t orientation);
    // The window's option command (1025).
    void NotifyOption();

    // ---- drawing (popup_draw.cpp) ----
    // The whole palette; x != -1 first moves the window's client corner to
    // the screen point (x, y). Port mode 2 also shows the window.
    void Draw(int16_t portMode, int16_t x, int16_t y);
    void DrawItem(int16_t highlight, int16_t item);
    // Mode 1 or 2 the whole palette; 3 one item (and its open flyout's
    // selection when highlighted).
    void RedrawItem(int16_t mode, int16_t highlight, int16_t item);
    // The text a POPUP_STRS line shows: its label, then "on"/"off" for a
    // toggle or the value formatted "%7.3f" for a value line.
    std::string LineText(int16_t item) const;

    // ---- presses (popup_click.cpp) ----
    // A press at window point (x, y); 1 when an item was hit. The selection
    // goes to the output in every case.
    int16_t HandleClick(int16_t* selection, int16_t x, int16_t y);
    void SelectItem(int16_t item, int16_t value);
    // After a pass of a palette loop: clears gLeaveTool again when the new
    // current tool still belongs to this palette.
    void ContinueToolLoop();
    void TrackFlyout(int16_t orientation, int16_t parentWindow, int16_t flyoutId, int16_t x0, int16_t y0);

    // ---- tooltips (popup_tip.cpp) ----
    void ShowItemTip(int16_t screenX, int16_t screenY);

    // ---- PaletteOwner: what the window table asks of the palette in a window ----
    int16_t Code() const override { return menuId_; }
    int16_t WindowKind() const override { return orientation_; }
    void SetWindowKind(int16_t kind) override { SetOrientation(kind); }
    bool Shown() const override { return shown_ != 0; }
    void SetShown(bool shown) override;
    void Draw() override { Draw(0, -1, -1); }
    int16_t X() const override { return x_; }
    int16_t Y() const override { return y_; }
    void SetPosition(int16_t x, int16_t y) override {
        x_ = x;
        y_ = y;
    }
    std::string Title() const override { return title_; }
    std::string Key() const override { return key_; }
    void Open(int16_t x, int16_t y) override;
    void PointerOver(int16_t x, int16_t y) override;
    // The window's option command (1025, the caption's extra button).
    void Relayout() override { NotifyOption(); }

    // ---- fields the owner writes directly ----
    int16_t leftMargin = 0;
    int16_t topMargin = 0;
    int16_t rightMargin = 0;
    int16_t bottomMargin = 0;
    Color8 background{255, 255, 255};
    HighlightCallback highlightCallback;
    PaletteCallback afterDrawCallback;
    CloseCallback closeCallback;
    PaletteCallback optionCallback;

  private:
    // Logs the condition when item is at or beyond the count; whether it is in range.
    bool CheckItem(int16_t item, int line) const;
    PopupItem* MutableItem(int16_t item, int line);

    int skinSizeClass_;
    int16_t columns_ = 0;
    int16_t rows_ = 0;
    int kind_;
    int16_t windowId_ = 0;
    int16_t orientation_;
    int16_t menuId_ = 0;
    int16_t parentId_ = -1;
    std::string title_;
    std::string key_;
    uint8_t toolPalette_;
    std::vector<PopupItem> items_;
    int16_t pressX_ = 0;
    int16_t pressY_ = 0;
    int16_t selection_ = -1;
    int16_t x_;
    int16_t y_;
    int16_t selectionValue_ = 0;
    uint8_t highlighted_ = 0;
    uint8_t shown_ = 0;
    uint8_t everShown_ = 0;
    uint8_t flyoutTracking_ = 0;
    int16_t buttonWidth_ = 0;
    int16_t buttonHeight_ = 0;
};

// The value of item `item` of the open palette with that id into *value;
// nothing when no open palette has the id.
void popup_GetItemValue(int16_t id, int16_t item, double* value);

// The unit name the palette layer logs its broken preconditions under.
inline constexpr const char* POPUP_LOG_UNIT = "popup";
// Logs a broken precondition's condition text; the caller goes on.
void popup_Report(const char* condition, int line);
