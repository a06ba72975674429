// The "SelectMaskDlg" window (kelSelectMaskDlgC): a modeless window that
// restricts what picking may take by entity kind, layer and colour. It keeps
// no filter of its own: it edits the type and colour bytes of the selection
// set's mask request and the layers' pickable switches, which the pick test
// (Selection::PassesFilter) reads for every candidate. While the window is
// hidden the main loop's idle pass makes everything pickable again, so the
// restriction holds only while the window is shown. One window exists at
// most; it is made on first use and deleted at the program's end.
//
// Mask edits are settings: they are outside undo and never change the model.
#pragma once

#include <array>
#include <cstdint>

#include "modeling/selection/pick_request.h"
#include "modeling/ui/dialog/dialog.h"

class Selection;
class kelListControl;

// Control ids.
inline constexpr int32_t SELMASK_KINDS = 102;
inline constexpr int32_t SELMASK_LAYERS = 104;
inline constexpr int32_t SELMASK_COLORS = 106;
inline constexpr int32_t SELMASK_USED_ONLY = 107;
inline constexpr int32_t SELMASK_ALL = 108;
inline constexpr int32_t SELMASK_NONE = 109;

// The kind rows and the colour rows (the named colours and one row for every
// colour outside the table).
inline constexpr int SELMASK_KIND_ROWS = 20;
inline constexpr int SELMASK_COLOR_ROWS = PICK_COLOR_ENTRIES;
inline constexpr int SELMASK_OTHER_COLOR_ROW = SELMASK_COLOR_ROWS - 1;
// The kind row that takes every type code without a row of its own.
inline constexpr int SELMASK_OTHER_KIND_ROW = 19;

// Bits of Refresh and CollectShown.
inline constexpr int SELMASK_KINDS_BIT = 1;
inline constexpr int SELMASK_LAYERS_BIT = 2;
inline constexpr int SELMASK_COLORS_BIT = 4;
inline constexpr int SELMASK_FORCE_BIT = 8;
// SelectMask_Show's codes for the saved layout: open at start-up, store.
inline constexpr int SELMASK_SHOW_STARTUP = 0x10;
inline constexpr int SELMASK_SHOW_STORE = 0x20;

// The Window menu's item that toggles the window.
inline constexpr int16_t SELMASK_MENU = 138;
inline constexpr int16_t SELMASK_MENU_ITEM = 17;

// Layer item flags the window keeps beside the pickable switch.
inline constexpr uint32_t SELMASK_LAYER_LISTED = 0x2000000u;
inline constexpr uint32_t SELMASK_LAYER_LISTED_BEFORE = 0x4000000u;

// The "SelectMaskDlg" section and its dividers' defaults (dialog units).
inline constexpr const char* SELMASK_SECTION = "SelectMaskDlg";
inline constexpr int16_t SELMASK_DIV1 = 110;
inline constexpr int16_t SELMASK_DIV2 = 308;

// The kind row of a type code (0..40); every type has exactly one row.
int selmask_KindRow(int type);

// Divider positions read from the settings file, replaced by the defaults
// unless 20 <= div1 < div2 - 20 < width - 40 (dialog units).
void selmask_ValidDividers(int16_t width, int16_t* div1, int16_t* div2);

class kelSelectMaskDlgC : public kelDialog {
  public:
    struct KindRow {
        int16_t shownBefore = 1;
        int16_t shown = 1;
        int16_t selected = 1;
    };
    struct ColorRow {
        int16_t shownBefore = 1;
        int16_t shown = 1;
    };

    explicit kelSelectMaskDlgC(Selection* manager);
    ~kelSelectMaskDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // Refills the lists whose shown rows changed (bits: 1 kinds, 2 layers,
    // 4 colours, 8 force). Without bit 8 nothing happens while the window is
    // hidden, nor while ShowUsedOnly is on and AutoRefresh off.
    virtual void Refresh(int flags);
    // Everything pickable: every type and colour byte 1, every layer pickable.
    virtual void SelectAll();
    // Nothing pickable.
    void SelectNone();
    // Works out which rows, layers and colours are shown (bits as Refresh's):
    // everything, or with ShowUsedOnly what the visible entities use.
    void CollectShown(int flags);

    void FillKindList();
    void ReadKindList();
    void FillLayerList();
    void ReadLayerList();
    void FillColorList();
    void ReadColorList();
    // Places the controls for a client of width by height dialog units.
    void Layout(int16_t width, int16_t height);

    int16_t Div1() const { return div1_; }
    int16_t Div2() const { return div2_; }
    bool AllOn() const { return allOn_ != 0; }
    // Whether a list or the check box could not be made (the window ended itself).
    bool Failed() const { return failed_; }
    const KindRow& Kind(int row) const { return kinds_[static_cast<size_t>(row)]; }
    const ColorRow& ColorState(int row) const { return colors_[static_cast<size_t>(row)]; }
    // The selection set whose mask the window edits.
    Selection* Manager() const { return manager_; }

  private:
    PickRequest* Mask() const;
    kelListControl* List(int32_t id);
    void ReadList(int32_t id);
    void SetAllBytes(uint8_t value);
    // Every layer item: listed now, not listed before.
    void MarkLayersListed();

    Selection* manager_;
    std::array<KindRow, SELMASK_KIND_ROWS> kinds_{};
    std::array<ColorRow, SELMASK_COLOR_ROWS> colors_{};
    int16_t div1_ = SELMASK_DIV1;
    int16_t div2_ = SELMASK_DIV2;
    uint8_t allOn_ = 0;
    // Raised while the window writes the layers' switches itself, whose
    // refreshes come back here and are not taken.
    bool writing_ = false;
    bool failed_ = false;
};

// Settings read each time the window is shown (and ShowUsedOnly written when
// its box is toggled).
bool SelectMask_ShowUsedOnly();
bool SelectMask_AutoRefresh();

// Window menu's item: makes the window on first use, then shows it when it is
// hidden and closes it when it is shown. Null deletes the window.
void SelectMask_Toggle(Selection* manager);
// The notification entry: 0x10 opens the window at start-up when its
// "DisplayAtStartup" says so, 0x20 stores whether it is shown, other flags
// refresh the window (nothing while it does not exist).
void SelectMask_Show(int flags);
// The main loop's pass: while the window exists but is hidden (or with force)
// everything becomes pickable. A mask already all on is left alone.
void SelectMask_Idle(int force);
// The palettes' reset: the window is expanded, then kept on the work area
// (nonzero) or closed (0), its menu check following.
void SelectMask_ResetWindow(int onScreen);
// The window, or null before the first toggle.
kelSelectMaskDlgC* SelectMask_Window();
// Whether the window exists and is shown.
bool SelectMask_Shown();
