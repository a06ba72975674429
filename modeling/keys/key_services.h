// What the keyboard shortcuts need of the subsystems that sit above them:
// the open palettes whose items become catalogue rows, the palette selection
// a tool key makes, the General preference that switches shortcuts on, the
// shortcut manager dialog, and the cursor-state toggles, line tools, page fit
// and render modes that the keyboard-only commands call.
//
// They are reached through one installable interface. Its defaults keep the
// shortcuts whole on their own: no palette is open, shortcuts are on (the
// preference's default), the manager dialog is absent, and the toggles do
// nothing. The program installs the real services as their subsystems land;
// tests install fakes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PageSetup;

// One item of an open palette, as the catalogue files it.
struct KeyPaletteItem {
    std::string displayName;
    // The language-independent command key (empty: the palette key alone names it).
    std::string commandKey;
    std::string tooltip;
};

// One open palette: its title and key (both normally ending with ':'), its
// ids (parentId -1 unless it is a flyout of another palette's item) and its items in index order.
struct KeyPalette {
    int16_t menuId = 0;
    int16_t parentId = -1;
    int16_t toolPalette = 0;
    std::string title;
    std::string key;
    std::vector<KeyPaletteItem> items;
};

class KeyServices {
  public:
    virtual ~KeyServices() = default;

    // ---- palettes ----
    // The palettes of the open-palette table, slot by slot.
    virtual std::vector<KeyPalette> OpenPalettes() { return {}; }
    // The index of the item of palette parentId that carries the flyout
    // palette menuId; -1 when none does.
    virtual int16_t FindItemByFlyout(int16_t /*parentId*/, int16_t /*menuId*/) { return -1; }
    // Selects item `option` in the flyout carried by item `item` of palette `menu`.
    virtual void SelectInFlyout(int16_t /*menu*/, int16_t /*item*/, int16_t /*option*/) {}
    // Selects and redraws the item of the open palette with that MenuId.
    virtual void SelectById(int16_t /*menu*/, int16_t /*item*/) {}

    // ---- preferences and dialogs ----
    // Whether the preferences are loaded and the General preference
    // "ShortCutKeys" is on (true, its default, until preferences exist).
    virtual bool ShortcutKeysOn() { return true; }
    // Runs the shortcut manager dialog; true when it ended with OK.
    virtual bool RunShortcutManager() { return false; }

    // ---- the keyboard-only commands (menu 166) ----
    // The cursor state: invert a snap filter, a cursor option, the work-plane snap mode.
    virtual void ToggleSnapFilter(int16_t /*filter*/) {}
    virtual void ToggleCursorOption(int16_t /*option*/) {}
    virtual int16_t WorkPlaneSnap() { return 0; }
    virtual void SetWorkPlaneSnap(int16_t /*mode*/) {}
    // The horizontal (2) or vertical (3) line tool; runs its own input loop.
    virtual int16_t AxisLineTool(int16_t /*command*/) { return 0; }
    // The area-shadow render mode (1..6).
    virtual int16_t SetAreaShadows(int16_t /*mode*/, int16_t /*flag*/) { return 0; }
    // The printable width and height of one sheet of the default printer in
    // inches, at drawing scale 1 and no margin; false when there is none.
    virtual bool FitSingleSheet(double* /*width*/, double* /*height*/) { return false; }
    // The drawing scale at which the model fits the page's sheet, starting
    // from the page's scale; false when no scale could be found.
    virtual bool FitScale(const PageSetup& /*page*/, double* /*scale*/) { return false; }
    // The view-tools palette's marks after a display-mode change.
    virtual void RefreshViewTools() {}
};

// The installed services (a default instance when none is installed). The
// caller keeps ownership; null restores the default.
KeyServices& key_Services();
void key_SetServices(KeyServices* services);
