// The toolkit's event records: every user action and window notification that
// a dialog or a control must react to reaches it as one kelEvent.
//
// The window procedures of dialog and owner-drawn windows (dlgproc.h,
// ownerdraw.h) build a record on the stack from a Win32 message, hand it to the
// dialog's event dispatch (kelUserObj::DispatchEvent) and return the record's
// result as the message result; a zero result lets the default processing run.
// Handlers switch on group and code, read the fields of the subclass the group
// implies and write a nonzero result (and for a few codes an answer field).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/ui/rect/kelrect.h"
#include "platform/win/wintypes.h"

class kelUserObj;
class kelTreeItem;

// ---- groups ----
inline constexpr int16_t KEL_GROUP_RAW = 0;
inline constexpr int16_t KEL_GROUP_DIALOG = 1;
inline constexpr int16_t KEL_GROUP_TABSET = 3;
inline constexpr int16_t KEL_GROUP_PUSHBTN = 5;
inline constexpr int16_t KEL_GROUP_CHECKBTN = 6;
inline constexpr int16_t KEL_GROUP_RADIOBTN = 7;
inline constexpr int16_t KEL_GROUP_EDIT = 8;
inline constexpr int16_t KEL_GROUP_SLIDER = 9;
inline constexpr int16_t KEL_GROUP_POPBOX = 10;
inline constexpr int16_t KEL_GROUP_TREE = 11;
inline constexpr int16_t KEL_GROUP_OWNERDRAW = 12;
inline constexpr int16_t KEL_GROUP_TOOLTIP = 13;
inline constexpr int16_t KEL_GROUP_LIST = 14;

// ---- codes ----
// Group 0: raw mouse and key events.
inline constexpr int16_t KEL_RAW_NIL = 0;
inline constexpr int16_t KEL_RAW_MOUSEMOVE = 1;
inline constexpr int16_t KEL_RAW_MOUSEBTN = 2;
inline constexpr int16_t KEL_RAW_KEYDOWN = 3;
inline constexpr int16_t KEL_RAW_WHEEL = 4;
// Group 1: the dialog.
inline constexpr int16_t KEL_DLG_INIT = 257;
inline constexpr int16_t KEL_DLG_CLOSED = 258;
inline constexpr int16_t KEL_DLG_CLOSE_REQUEST = 259;
inline constexpr int16_t KEL_DLG_PAINT = 260;
inline constexpr int16_t KEL_DLG_SIZING = 261;
inline constexpr int16_t KEL_DLG_SIZED = 262;
inline constexpr int16_t KEL_DLG_MOVING = 263;
inline constexpr int16_t KEL_DLG_MOVED = 264;
inline constexpr int16_t KEL_DLG_CLICK_OUTSIDE = 265;
// Group 3: tab strips.
inline constexpr int16_t KEL_TAB_CHANGING = 768;
inline constexpr int16_t KEL_TAB_CHANGED = 769;
// Group 5: push buttons.
inline constexpr int16_t KEL_BTN_PRESSED = 1280;
inline constexpr int16_t KEL_BTN_MEASURE = 1281;
inline constexpr int16_t KEL_BTN_DRAW = 1282;
// Groups 6 and 7.
inline constexpr int16_t KEL_CHECK_CLICKED = 1536;
inline constexpr int16_t KEL_RADIO_CLICKED = 1792;
// Group 8: edit fields.
inline constexpr int16_t KEL_EDIT_TEXTCHANGE = 2048;
inline constexpr int16_t KEL_EDIT_SETFOCUS = 2049;
inline constexpr int16_t KEL_EDIT_KILLFOCUS = 2050;
// Group 9: sliders.
inline constexpr int16_t KEL_SLIDER_VALCHANGE = 2304;
inline constexpr int16_t KEL_SLIDER_VALDRAG = 2305;
inline constexpr int16_t KEL_SLIDER_STEP_LEFTUP = 2306;
inline constexpr int16_t KEL_SLIDER_STEP_RIGHTDN = 2307;
inline constexpr int16_t KEL_SLIDER_PAGE_LEFTUP = 2308;
inline constexpr int16_t KEL_SLIDER_PAGE_RIGHTDN = 2309;
inline constexpr int16_t KEL_SLIDER_PAGE_VALDROP = 2310;
inline constexpr int16_t KEL_SLIDER_VAL_MAX = 2311;
inline constexpr int16_t KEL_SLIDER_VAL_MIN = 2312;
// Groups 11 to 13.
inline constexpr int16_t KEL_TREE_SELCHANGE = 2816;
inline constexpr int16_t KEL_OWNERDRAW_PAINT = 3072;
inline constexpr int16_t KEL_TIP_HELPTEXT = 3328;
inline constexpr int16_t KEL_TIP_OWNTEXT = 3329;
// Group 14: lists and drop-down lists.
inline constexpr int16_t KEL_LIST_DBLCLK = 513;
inline constexpr int16_t KEL_LIST_MEASURE = 514;
inline constexpr int16_t KEL_LIST_DRAW = 515;
inline constexpr int16_t KEL_LIST_DELETE = 516;
inline constexpr int16_t KEL_LIST_KEY = 517;
inline constexpr int16_t KEL_LIST_SELCHANGE = 3584;

// ---- flags ----
inline constexpr uint32_t KEL_FLAG_PRIMARY_DOWN = 0x0001;
inline constexpr uint32_t KEL_FLAG_SECONDARY_DOWN = 0x0002;
inline constexpr uint32_t KEL_FLAG_MIDDLE_DOWN = 0x0004;
inline constexpr uint32_t KEL_FLAG_CONTROL = 0x0018;
inline constexpr uint32_t KEL_FLAG_SHIFT = 0x0060;
inline constexpr uint32_t KEL_FLAG_PRIMARY_UP = 0x0080;
inline constexpr uint32_t KEL_FLAG_SECONDARY_UP = 0x0100;
inline constexpr uint32_t KEL_FLAG_MIDDLE_UP = 0x0200;
inline constexpr uint32_t KEL_FLAG_PRIMARY_DBL = 0x0400;
inline constexpr uint32_t KEL_FLAG_SECONDARY_DBL = 0x0800;
inline constexpr uint32_t KEL_FLAG_MIDDLE_DBL = 0x1000;
inline constexpr uint32_t KEL_FLAG_NONCLIENT = 0x2000;
inline constexpr uint32_t KEL_FLAG_WHEEL_AWAY = 0x4000;
inline constexpr uint32_t KEL_FLAG_WHEEL_TOWARD = 0x8000;
inline constexpr uint32_t KEL_FLAG_SETCURSOR = 0x80000000u;
// A key event built from a typed character (not from a pressed key) carries
// this bit, so that the character 5 (Control+E) and the key code 5 (Escape)
// can be told apart.
inline constexpr uint32_t KEL_FLAG_CHARACTER = 0x00010000;

// ---- key codes of key events ----
inline constexpr uint8_t KEL_KEY_ESCAPE = 5;
inline constexpr uint8_t KEL_KEY_RETURN = 7;
inline constexpr uint8_t KEL_KEY_DELETE = 8;
inline constexpr uint8_t KEL_KEY_TAB = 9;
inline constexpr uint8_t KEL_KEY_LEFT = 0x80;
inline constexpr uint8_t KEL_KEY_RIGHT = 0x81;
inline constexpr uint8_t KEL_KEY_UP = 0x82;
inline constexpr uint8_t KEL_KEY_DOWN = 0x83;
inline constexpr uint8_t KEL_KEY_PAGEUP = 0x84;
inline constexpr uint8_t KEL_KEY_PAGEDOWN = 0x85;
inline constexpr uint8_t KEL_KEY_HELP = 0x86;
inline constexpr uint8_t KEL_KEY_HOME = 0x87;
inline constexpr uint8_t KEL_KEY_END = 0x88;
inline constexpr uint8_t KEL_KEY_INSERT = 0x89;

// The key code of a pressed virtual key (the number pad's operators give their
// characters); 0 for a key that makes no key event.
uint8_t kel_KeyCodeOfVirtualKey(int vk);

// ---- standard control ids ----
inline constexpr int32_t KEL_ID_HELP = 90;
inline constexpr int32_t KEL_ID_CLOSE = 91;
inline constexpr int32_t KEL_ID_NO = 92;
inline constexpr int32_t KEL_ID_YES = 93;
inline constexpr int32_t KEL_ID_IGNORE = 94;
inline constexpr int32_t KEL_ID_RETRY = 95;
inline constexpr int32_t KEL_ID_ABORT = 96;
inline constexpr int32_t KEL_ID_OK = 98;
inline constexpr int32_t KEL_ID_CANCEL = 99;

// The toolkit id of a Win32 command id 1..9 (IDOK 1 -> 98, ... IDHELP 9 -> 90);
// other ids stay.
int32_t kel_MapCommandId(int32_t win32Id);

// Whether Describe writes the records of groups other than 0 (on at start).
void kelEvent_SetDescribeAll(bool on);

class kelEvent {
  public:
    // Sets group and code, the live mouse and modifier state
    // (win_GetMouseButtons) and the cursor position (win_GetMousePoint; -1, -1
    // when it cannot be read); result, source and value 0.
    kelEvent(int16_t eventCode, int16_t eventGroup, kelUserObj* eventControl = nullptr);
    virtual ~kelEvent() = default;

    // Writes a one-line trace into the buffer (at most size - 1 characters)
    // and answers it; null, with the buffer untouched, when there is no buffer,
    // size is 0 or enabled is 0, and for group-0 codes above 3. Other groups
    // write only while describing all groups is on.
    virtual const char* Describe(char* buffer, std::size_t size, int16_t enabled = 1) const;

    int16_t group = 0;
    int16_t code = 0;
    int16_t x = -1;
    int16_t y = -1;
    uint8_t key = 0;
    uint32_t flags = 0;
    int16_t result = 0;
    HWND source = nullptr;
    uint32_t value = 0;
    // The target control (a kelControl); null for the dialog itself or while
    // not yet known (the dispatch fills it from the target id).
    kelUserObj* control = nullptr;
};

class kelEventDlg : public kelEvent {
  public:
    explicit kelEventDlg(int16_t eventCode) : kelEvent(eventCode, KEL_GROUP_DIALOG) {}
    int16_t focusDone = 0;
    uint32_t edges = 0;  // 1 left, 2 right, 4 top, 8 bottom
    kelRect sizingRect;  // proposed client rectangle while sizing
    kelRect windowRect;  // window rectangle while and after moving
    int16_t height = 0;
    int16_t width = 0;
};

class kelEventTabSet : public kelEvent {
  public:
    explicit kelEventTabSet(int16_t eventCode) : kelEvent(eventCode, KEL_GROUP_TABSET) {}
    int16_t veto = 0;
};

// Item state bits of owner-drawn buttons and list items.
inline constexpr uint32_t KEL_ITEM_SELECTED = 0x2;
inline constexpr uint32_t KEL_ITEM_GRAYED = 0x4;
inline constexpr uint32_t KEL_ITEM_ENABLED = 0x8;
inline constexpr uint32_t KEL_ITEM_FOCUSED = 0x10;

class kelEventPushBtn : public kelEvent {
  public:
    explicit kelEventPushBtn(int16_t eventCode) : kelEvent(eventCode, KEL_GROUP_PUSHBTN) {}
    kelRect itemRect;
    uint32_t itemState = 0;
};

// Whether the event is a press of push button `id`; `controlId` is the id of
// the control the event came from.
inline bool kel_ButtonPushed(const kelEvent* event, int32_t controlId, int32_t id) {
    return event->group == KEL_GROUP_PUSHBTN && event->code == KEL_BTN_PRESSED && controlId == id;
}

class kelEventCheckBtn : public kelEvent {
  public:
    explicit kelEventCheckBtn(int16_t eventCode) : kelEvent(eventCode, KEL_GROUP_CHECKBTN) {}
};

class kelEventRadioBtn : public kelEvent {
  public:
    explicit kelEventRadioBtn(int16_t eventCode) : kelEvent(eventCode, KEL_GROUP_RADIOBTN) {}
};

class kelEventEdit : public kelEvent {
  public:
    explicit kelEventEdit(int16_t eventCode) : kelEvent(eventCode, KEL_GROUP_EDIT) {}
    // "kelEventEdit:%s" with TEXTCHANGE, SETFOCUS or KILLFOCUS; the buffer is
    // left alone for other codes. Answers the buffer.
    const char* Describe(char* buffer, std::size_t size, int16_t enabled = 1) const override;
};

class kelEventSlider : public kelEvent {
  public:
    explicit kelEventSlider(int16_t eventCode) : kelEvent(eventCode, KEL_GROUP_SLIDER) {}
    // "kelEventSlider:%s" with the code's name; as kelEventEdit's.
    const char* Describe(char* buffer, std::size_t size, int16_t enabled = 1) const override;
    uint16_t position = 0;
    double value = 0.0;
};

class kelEventPopBox : public kelEvent {
  public:
    kelEventPopBox(int16_t eventCode, int32_t chosenValue)
        : kelEvent(eventCode, KEL_GROUP_POPBOX), popValue(chosenValue) {}
    int32_t popValue = 0;
};

class kelEventTree : public kelEvent {
  public:
    explicit kelEventTree(int16_t eventCode) : kelEvent(eventCode, KEL_GROUP_TREE) {}
};

class kelEventTreeSelChange : public kelEventTree {
  public:
    kelEventTreeSelChange(int16_t eventCode, kelTreeItem* treeItem)
        : kelEventTree(eventCode), item(treeItem) {}
    kelTreeItem* item = nullptr;
};

class kelEventOwnerDraw : public kelEvent {
  public:
    explicit kelEventOwnerDraw(int16_t eventCode) : kelEvent(eventCode, KEL_GROUP_OWNERDRAW) {}
    int16_t erase = 0;
    Color8 color;  // black
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    // The part of the window a paint must cover (client coordinates, edges
    // included); empty means the whole client area. Controls may draw less
    // work outside it.
    kelRect area;
};

class kelEventToolTip : public kelEvent {
  public:
    kelEventToolTip(int16_t eventCode, kelUserObj* tipControl)
        : kelEvent(eventCode, KEL_GROUP_TOOLTIP, tipControl) {}
    // Keeps a copy of a non-empty text; an empty or missing text leaves none.
    void SetText(const char* text);
    // The text (null when none).
    const char* GetText() const { return hasText_ ? text_.c_str() : nullptr; }

  private:
    std::string text_;
    bool hasText_ = false;
};

class kelEventBaseList : public kelEvent {
  public:
    // With a list or drop-down control, reads its current selection and, when
    // the list keeps values (flag 4), that entry's 32-bit value.
    kelEventBaseList(int16_t eventCode, kelUserObj* listControl);
    int16_t selValid = 0;
    int32_t selIndex = -1;
    int16_t dataValid = 0;
    int32_t selData = -1;
};

class kelEventList : public kelEventBaseList {
  public:
    kelEventList(int16_t eventCode, kelUserObj* listControl = nullptr)
        : kelEventBaseList(eventCode, listControl) {}
    int32_t itemHeight = 0;
    int32_t itemData = 0;
    int32_t itemIndex = -1;
    kelRect itemRect;
    uint32_t itemState = 0;
};

class kelEventDropDown : public kelEventBaseList {
  public:
    kelEventDropDown(int16_t eventCode, kelUserObj* listControl = nullptr)
        : kelEventBaseList(eventCode, listControl) {}
};
