// kelUserObj: the base of every window object of the toolkit, dialogs
// (kelDialog) and controls (kelControl and its kinds).
//
// It binds one native window to one toolkit object with a kind, an id and
// style flags, and offers what every window object shares: its text, numbers
// written as text and read back (with expression evaluation), geometry,
// visibility, enabling, focus and fonts. The native work is done by the window
// operations (winops.h) on the object's window; this class adds the object's
// state, the number conversions and the hooks through which a subclass can
// adjust a geometry change before it reaches the window and react after it.
//
// The window procedures of dialog and owner-drawn windows reach the toolkit's
// objects only through this class: a dialog's object answers DispatchEvent,
// FindControl and FindControlByHwnd (kelDialog overrides them), and a slider
// control lends its position mapping through SliderRange. So the window layer
// needs nothing of the classes built on it.
//
// An object exists before its window: every operation on a missing window does
// nothing and answers 0 (the SetSize and SetRect hooks still run). Destroying
// the object deletes the font it owns, never its window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "modeling/ui/rect/kelrect.h"
#include "platform/win/wintypes.h"

class kelEvent;
class kelSliderRange;

// Object kinds.
inline constexpr int16_t KEL_KIND_DIALOG = 1;
inline constexpr int16_t KEL_KIND_TEXT = 2;
inline constexpr int16_t KEL_KIND_EDIT = 3;
inline constexpr int16_t KEL_KIND_RADIO = 4;
inline constexpr int16_t KEL_KIND_CHECKBOX = 5;
inline constexpr int16_t KEL_KIND_PUSHBUTTON = 6;
inline constexpr int16_t KEL_KIND_GROUP = 7;
inline constexpr int16_t KEL_KIND_LIST = 8;
inline constexpr int16_t KEL_KIND_BOX = 9;
inline constexpr int16_t KEL_KIND_BITMAP = 10;
inline constexpr int16_t KEL_KIND_TABSET = 11;
inline constexpr int16_t KEL_KIND_DROPDOWN = 12;
inline constexpr int16_t KEL_KIND_SLIDER = 15;
inline constexpr int16_t KEL_KIND_OWNERDRAW = 17;

// Flag bits the window layer reads.
inline constexpr uint32_t KEL_OBJ_MULTIPLE = 0x1;   // modal dialog, scroll-bar slider, multi-selection list
inline constexpr uint32_t KEL_OBJ_ITEM_DATA = 0x4;  // a list keeps a 32-bit value per entry
inline constexpr uint32_t KEL_OBJ_SIZABLE = 0x8;    // resizable dialog
inline constexpr uint32_t KEL_OBJ_CLOSE_OUTSIDE = 0x10;    // dialog closes on a click outside it
inline constexpr uint32_t KEL_OBJ_IN_CONTROL = 0x1000000;  // a control inside another control's window
inline constexpr uint32_t KEL_OBJ_FIXED_FONT = 0x2000000;  // the fixed font at window creation
inline constexpr uint32_t KEL_OBJ_TABSTOP = 0x10000000;
inline constexpr uint32_t KEL_OBJ_GROUP = 0x20000000;

class kelUserObj {
  public:
    // Stores the five values; the setting-text flag is lowered and no font is owned.
    kelUserObj(kelUserObj* parent, int16_t kind, int32_t id, uint32_t flags, HWND window);
    kelUserObj(const kelUserObj&) = delete;
    kelUserObj& operator=(const kelUserObj&) = delete;

    // ---- hooks: a before-hook gets a copy of the value it may change; the
    // operation uses the copy and the after-hook gets it as used ----
    virtual int16_t OnGetRect(kelRect* rect, int16_t mapped);
    virtual int16_t OnBeforeSetRect(kelRect* rect, int16_t mode, int16_t dialogClient);
    virtual void OnSetRect(const kelRect& rect, int16_t mode, int16_t dialogClient);
    virtual int16_t OnBeforeSetSize(kelSize* size);
    virtual void OnSetSize(const kelSize& size);
    virtual int16_t OnBeforeMove(kelPoint* point, int16_t flag);
    virtual void OnMove(const kelPoint& point, int16_t flag);
    virtual void OnShow(int16_t shown);
    virtual void OnEnable(int16_t enabled);

    // Deletes the owned font.
    virtual ~kelUserObj();

    // ---- values ----
    // GetValueWithUnits narrowed to float.
    virtual int16_t GetFloatWithUnits(float* out, double* degrees, double* minutes, double* seconds);
    // The text (at most 64 characters) read as degrees, minutes and seconds or
    // as an expression (TXT_ParseDMS); fails on an empty text.
    virtual int16_t GetValueWithUnits(double* out, double* degrees, double* minutes, double* seconds);
    // Before-hook; the window is sized (without moving or restacking) only when
    // both width and height are positive; the after-hook runs in every case.
    virtual int16_t SetSize(const kelSize& size);
    virtual int16_t SetFloat(float value, int16_t precision, int16_t width);
    // TXT_FormatNumber with trailing zeros trimmed; precision 0 is the
    // document's setting. Width is not used here.
    virtual int16_t SetDouble(double value, int16_t precision, int16_t width);
    virtual int16_t SetFloatLength(float value, uint32_t format);
    // A decimal number when the unit preference shows decimal angles (format
    // flag 4 trims zeros), else degrees, minutes and seconds (TXT_FormatAngleDMS).
    virtual int16_t SetLength(double value, uint32_t format);
    virtual int16_t GetFloat(float* out);
    // The text (at most 64 characters) evaluated as an expression; fails on an
    // empty or unreadable text and leaves out unchanged.
    virtual int16_t GetDouble(double* out);

    // ---- what the window procedures ask of the toolkit's objects ----
    // The dialog's event dispatch: offers the event to its control and the
    // dialog's handlers and answers the event's result. The base takes nothing.
    virtual int16_t DispatchEvent(int32_t targetId, kelEvent* event);
    // The dialog's control with the id or the window, searching from the last
    // added; null when none (and always null in the base).
    virtual kelUserObj* FindControl(int32_t id);
    virtual kelUserObj* FindControlByHwnd(HWND window);
    // A slider's position and value mapping; null for every other object.
    virtual kelSliderRange* SliderRange();

    // ---- identity ----
    kelUserObj* GetParent() const { return parent_; }
    int16_t GetKind() const { return kind_; }
    int32_t GetId() const { return id_; }
    HWND GetHwnd() const { return window_; }
    uint32_t TestFlags(uint32_t mask) const { return flags_ & mask; }
    // The window made after construction (null forgets it).
    void SetHwnd(HWND window) { window_ = window; }

    // ---- text ----
    // Sets the window text with the setting-text flag raised, so that the
    // text-change event the change causes (dispatched before the window call
    // returns) is taken as the program's; the flag is lowered again before this
    // answers, whether or not a change event came. 0 on failure (no window, no text).
    int16_t PutText(const char* text);
    // Copies the current text into oldText first when a buffer is given.
    int16_t SetText(const char* text, char* oldText = nullptr, int16_t oldSize = 0);
    int16_t GetText(char* buffer, int16_t size);
    int16_t GetTextLength();
    // The whole text, however long: its length is never carried in a 16-bit
    // count. Empty without a window.
    std::string GetWholeText();
    int16_t IsSettingText() const { return settingText_; }

    // ---- numbers as text ----
    int16_t SetULong(uint32_t value);
    int16_t SetLong(int32_t value);
    int16_t SetUShort(uint16_t value);
    int16_t SetShort(int16_t value);
    int16_t SetUChar(uint32_t value);
    // Reads through GetDouble: a value >= 0 truncated; a negative one fails
    // unless allowNegative, which gives its truncated magnitude and raises
    // negative. negative (when given) is always written.
    int16_t GetULong(uint32_t* out, int16_t allowNegative = 0, int16_t* negative = nullptr);
    int16_t GetLong(int32_t* out);
    int16_t GetUShort(uint16_t* out, int16_t allowNegative = 0, int16_t* negative = nullptr);
    int16_t GetUChar(uint8_t* out, int16_t allowNegative = 0, int16_t* negative = nullptr);
    int16_t GetShort(int16_t* out);
    // 1 when the text reads as a number; else, with emptyIsValid, 1 when the
    // text is empty.
    int16_t HasValue(int16_t emptyIsValid);

    // ---- geometry ----
    // The window rectangle on the screen, or with mapped in the client
    // coordinates of the parent dialog window; right and bottom as the system
    // reports them (one past the last pixel). Then OnGetRect.
    int16_t GetRect(kelRect* rect, int16_t mapped);
    // Moves and sizes the window to the inclusive rectangle (with
    // dialogClient a dialog window's client rectangle); the hooks around it.
    int16_t SetRect(const kelRect& rect, int16_t mode, int16_t dialogClient);
    int16_t Move(const kelPoint& point, int16_t flag);
    int16_t MoveBy(const kelPoint& delta);
    int16_t MapPointFrom(kelPoint* point, const kelUserObj* other) const;
    int16_t MapRectFrom(kelRect* rect, const kelUserObj* other) const;
    int16_t PointFromScreen(kelPoint* point) const;
    int16_t PointToScreen(kelPoint* point) const;
    int16_t RectFromScreen(kelRect* rect) const;
    int16_t RectToScreen(kelRect* rect) const;
    // 0 on top of the siblings, 1 at the bottom; other values do nothing.
    int16_t SetZOrder(int16_t where);

    // ---- state ----
    // Whether the window was visible before; then OnShow.
    int16_t Show(int16_t shown);
    int16_t IsVisible() const;
    // Whether the window was disabled before; then OnEnable.
    int16_t Enable(int16_t enabled);
    int16_t Disable() { return Enable(0); }
    int16_t SetFocus(int8_t take);
    int16_t HasFocus() const;
    int16_t SetRedraw(int16_t on);

    // ---- fonts ----
    // Keeps a new font (deleting the owned one); 1 when a font was given. The
    // font is not sent to the window.
    int16_t SetFont(HFONT font);
    // Makes the font, sends it to the window and keeps it; 0 for a missing
    // window, name or size, an index outside the font table, or a dialog window.
    int16_t SetFontByName(const char* face, int16_t size, int16_t style);
    int16_t SetFontByIndex(int16_t index, int16_t size, int16_t style);
    HFONT GetFont() const { return font_; }

  private:
    kelUserObj* parent_;
    int16_t kind_;
    int32_t id_;
    uint32_t flags_;
    HWND window_;
    int16_t settingText_ = 0;
    HFONT font_ = nullptr;
};

// The dialog object of a dialog window (null for other windows and before the
// object is stored). Dialog classes store their object with
// win_SetDialogUserObj so that the window procedures find it as a kelUserObj.
kelUserObj* win_DialogUserObj(HWND dialog);
int16_t win_SetDialogUserObj(HWND dialog, kelUserObj* object);
