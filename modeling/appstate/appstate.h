// AppState: the part of the application state that the window and 2D layers
// read and write: the current drawing window, the main loop's window request,
// the keyboard state of the event reader with the hooks through which the
// running tool hears about keys, menu commands, redraws and window events, the
// printing flags, the default text font and the clipboard's list. It is the
// base of AppSettings (modeling/appstate/appsettings.h); both are the one
// object `globals`, which these layers reach as app_State().
//
// The clipboard's list is an entity list, which belongs to the entity layer
// above this library: the program installs how the list is made, freed and
// counted (app_SetClipboardListPort), and the state object holds it through
// that port.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "modeling/appstate/appsettings_textfont.h"
#include "modeling/appstate/pen.h"

class EntListClass;

// Window requests of the main loop.
inline constexpr int16_t APP_REQUEST_NONE = 0;
inline constexpr int16_t APP_REQUEST_CLOSE_WINDOW = 1;
inline constexpr int16_t APP_REQUEST_QUIT = 2;
inline constexpr int16_t APP_REQUEST_HANDLED = -1;

// Entries of the keyboard state array.
enum AppKeyState : int {
    KEY_SPACE_PRESSED = 1,
    KEY_CONTROL_STATE = 2,
    KEY_SHIFT_STATE = 3,
    KEY_CONTROL_SHIFT_STATE = 4,
    KEY_ESCAPE_PRESSED = 5,
    KEY_LAST_CHAR = 6,
    KEY_ENTER_PRESSED = 7,
    KEY_ALT_STATE = 11,
    KEY_STATE_COUNT = 18,
};

// What the state object asks of the user interface.
class AppSettingsServices {
  public:
    virtual ~AppSettingsServices() = default;
    // kelMenuBar::CheckItem on the menu bar.
    virtual void CheckMenuItem(int16_t /*menu*/, int16_t /*item*/, bool /*checked*/) {}
    // The open palette with this id: whether it exists and is shown, its current
    // item, setting it, redrawing it.
    virtual bool PaletteIsShown(int16_t /*paletteId*/) const { return false; }
    virtual int PaletteCurrentItem(int16_t /*paletteId*/) const { return -1; }
    virtual void PaletteSetCurrentItem(int16_t /*paletteId*/, int /*item*/) {}
    virtual void PaletteRedraw(int16_t /*paletteId*/) {}
    // ColorTable::FindRGB: the named-colour entry of a colour, negative when none.
    virtual int ColorTable_FindRGB(const Color8& /*color*/) const { return -1; }
    // The same with each component within the tolerance of the entry's.
    virtual int ColorTable_FindNear(const Color8& color, uint8_t /*tolerance*/) const {
        return ColorTable_FindRGB(color);
    }
    // The font table: the name of an id ("UNDEFINED" when unknown), the id of a
    // name (entry 0 when unknown), and the default font ("Arial").
    virtual std::string font_GetName(int16_t id) const { return id == 0 ? "Arial" : "UNDEFINED"; }
    virtual int16_t font_Find(const std::string& /*name*/) const { return 0; }
    virtual int16_t font_DefaultIndex() const { return 0; }
    // The width of the current view's visible area; false when there is no view.
    virtual bool CurrentViewWidth(double* /*width*/) const { return false; }
    // The preferences file "txPrefs.ini" (FILE_GetFilePath of folder 2, file 0).
    virtual std::string PreferencesPath() const;
};

AppSettingsServices& app_Services();
// The caller keeps ownership; null restores the default.
void app_SetServices(AppSettingsServices* services);

// How the clipboard's entity list is made, freed and counted; the program
// installs the entity layer's (entlist_ClipboardListPort), and a default port
// (all null) puts the stand-in back: no list. make throws std::bad_alloc when
// the list cannot be allocated.
struct ClipboardListPort {
    EntListClass* (*make)() = nullptr;
    void (*destroy)(EntListClass* list) = nullptr;
    int32_t (*count)(const EntListClass* list) = nullptr;
};
void app_SetClipboardListPort(const ClipboardListPort& port);
const ClipboardListPort& app_ClipboardListPort();

// Frees the clipboard's list through the port that made it, which it keeps:
// the list is freed and counted by its maker's functions even when the port
// is removed before the state object goes.
struct ClipboardListDeleter {
    ClipboardListPort port;
    void operator()(EntListClass* list) const;
};

class AppState {
  public:
    using KeyHook = int16_t (*)(int16_t);
    using MenuCommandHook = int16_t (*)(int16_t menu, int16_t item, int16_t flag);
    using WindowEventHook = int16_t (*)(int32_t value);
    using KeyEventHook = int16_t (*)(int32_t keyCode);

    AppState() = default;
    virtual ~AppState() = default;
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // ---- hooks: a caller answers 0 when no hook is installed ----
    void SetShiftKeyHook(KeyHook hook) { shiftKeyHook_ = hook; }
    void SetControlKeyHook(KeyHook hook) { controlKeyHook_ = hook; }
    void SetControlShiftKeyHook(KeyHook hook) { controlShiftKeyHook_ = hook; }
    void SetMenuCommandHook(MenuCommandHook hook) { menuCommandHook_ = hook; }
    void SetRedrawDoneHook(KeyHook hook) { redrawDoneHook_ = hook; }
    void SetWindowEventHook(WindowEventHook hook) { windowEventHook_ = hook; }
    void SetKeyEventHook(KeyEventHook hook) { keyEventHook_ = hook; }
    KeyHook GetShiftKeyHook() const { return shiftKeyHook_; }
    KeyHook GetControlKeyHook() const { return controlKeyHook_; }
    KeyHook GetControlShiftKeyHook() const { return controlShiftKeyHook_; }
    MenuCommandHook GetMenuCommandHook() const { return menuCommandHook_; }
    KeyHook GetRedrawDoneHook() const { return redrawDoneHook_; }
    WindowEventHook GetWindowEventHook() const { return windowEventHook_; }
    KeyEventHook GetKeyEventHook() const { return keyEventHook_; }
    int16_t CallShiftKeyHook(int16_t v) const { return shiftKeyHook_ ? shiftKeyHook_(v) : 0; }
    int16_t CallControlKeyHook(int16_t v) const { return controlKeyHook_ ? controlKeyHook_(v) : 0; }
    int16_t CallControlShiftKeyHook(int16_t v) const {
        return controlShiftKeyHook_ ? controlShiftKeyHook_(v) : 0;
    }
    int16_t CallMenuCommandHook(int16_t menu, int16_t item, int16_t flag) const {
        return menuCommandHook_ ? menuCommandHook_(menu, item, flag) : 0;
    }
    int16_t CallRedrawDoneHook(int16_t v) const { return redrawDoneHook_ ? redrawDoneHook_(v) : 0; }
    int16_t CallWindowEventHook(int32_t v) const { return windowEventHook_ ? windowEventHook_(v) : 0; }
    int16_t CallKeyEventHook(int32_t v) const { return keyEventHook_ ? keyEventHook_(v) : 0; }

    // ---- keyboard state ----
    int32_t& KeyState(AppKeyState entry) { return keyState_[entry]; }
    int32_t KeyState(AppKeyState entry) const { return keyState_[entry]; }
    int32_t& EscapePressed() { return keyState_[KEY_ESCAPE_PRESSED]; }

    // The entities on the clipboard; 0 without a list.
    int32_t ClipboardCount() const;

    // ---- fields ----
    uint8_t EventReady = 0;
    uint8_t PenStyle2D = 1;
    float PrintScale = 1.0f;
    int16_t CurDrawWindow = -1;
    TextFontSpec DefaultTextFont{12, 0, 0, 5.0f};
    // The clipboard's copies; an owning list, so its entities go with it.
    std::unique_ptr<EntListClass, ClipboardListDeleter> ClipboardList;
    uint8_t Printing = 0;
    uint8_t RenderKitBusy = 0;
    int16_t WindowRequest = APP_REQUEST_NONE;

  private:
    std::array<int32_t, KEY_STATE_COUNT> keyState_{};
    KeyHook shiftKeyHook_ = nullptr;
    KeyHook controlKeyHook_ = nullptr;
    KeyHook controlShiftKeyHook_ = nullptr;
    MenuCommandHook menuCommandHook_ = nullptr;
    KeyHook redrawDoneHook_ = nullptr;
    WindowEventHook windowEventHook_ = nullptr;
    KeyEventHook keyEventHook_ = nullptr;
};

// The one application state object (`globals`); null before start-up and after shut-down.
AppState* app_State();
