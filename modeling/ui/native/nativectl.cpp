// The native control wrappers (see nativectl.h).
#include "modeling/ui/native/nativectl.h"

#include <cstring>

#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/keluserobj.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winops.h"
#include "platform/win/wincontrols.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"

namespace {

// These three bits have the same values as KEL_OBJ_TABSTOP, KEL_OBJ_GROUP and KEL_OBJ_IN_CONTROL
// in keluserobj.h. A change on one side must be made on the other, or the flags kept by an object
// and the style of its window stop agreeing.
constexpr uint32_t kFlagTabStop = 0x10000000;
constexpr uint32_t kFlagGroup = 0x20000000;
constexpr uint32_t kFlagInControl = 0x1000000;

// Translates the toolkit's two keyboard flags into window styles for the creators that leave tab
// stops to the caller. Edit fields and push buttons do not use it: they set WS_TABSTOP themselves
// and take just the group flag from the caller.
uint32_t TabAndGroup(uint32_t flags) {
    return ((flags & kFlagTabStop) ? WS_TABSTOP : 0) | ((flags & kFlagGroup) ? WS_GROUP : 0);
}

// The creators in this file end here, so a control starts as a visible child of its parent. The
// caller's flags travel along unchanged beside the style derived from them, because
// win_CreateObjectWindow takes both.
HWND Create(HWND parent, int16_t kind, const char* className, uint32_t exStyle, uint32_t style, int32_t id,
            const kelRect& rect, const char* text, uint32_t flags) {
    return win_CreateObjectWindow(parent, kind, className, exStyle, WS_CHILD | WS_VISIBLE | style, id, rect,
                                  text, flags);
}

// SendMessage returns after the message has been handled, so pointers to local variables may be
// passed through here as long as the receiver does not keep them.
LRESULT Send(HWND h, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessage(h, message, wParam, lParam);
}

// Goes through uint32_t so that a negative index is not sign-extended: where WPARAM has 64 bits,
// -1 arrives as 0x00000000FFFFFFFF, not as sixteen F digits. Receivers have to read the index as a
// 32-bit value.
WPARAM IndexParam(int32_t index) {
    return static_cast<WPARAM>(static_cast<uint32_t>(index));
}

// The messages of one list-like control; list boxes and drop-down lists
// follow the same rules over them.
struct ListMessages {
    // kList and kCombo below fill these fields by position. A new or moved field needs the same
    // change in both tables, otherwise a helper sends the wrong message without a compile error,
    // since the fields share one type.
    UINT insert, getText, getTextLength, getData, setData, find, remove, count, getSel, setSel, reset;
};

// List boxes and drop-down lists use different message numbers for the same operation, so a helper
// given the wrong table sends messages the window does not understand as list operations.
constexpr ListMessages kList{LB_INSERTSTRING, LB_GETTEXT,         LB_GETTEXTLEN,   LB_GETITEMDATA,
                             LB_SETITEMDATA,  LB_FINDSTRINGEXACT, LB_DELETESTRING, LB_GETCOUNT,
                             LB_GETCURSEL,    LB_SETCURSEL,       LB_RESETCONTENT};
constexpr ListMessages kCombo{CB_INSERTSTRING, CB_GETLBTEXT,       CB_GETLBTEXTLEN, CB_GETITEMDATA,
                              CB_SETITEMDATA,  CB_FINDSTRINGEXACT, CB_DELETESTRING, CB_GETCOUNT,
                              CB_GETCURSEL,    CB_SETCURSEL,       CB_RESETCONTENT};

// LB_ERR and CB_ERR are both -1; LB_ERRSPACE (-2) is the other failure.
bool Failed(LRESULT r) {
    // Fits answers that are counts, indexes or lengths, which are not negative on success. Item
    // values can have their top bit set, which is why GetData does not use this test.
    return r < 0;
}

// A query's answer: 0 on the native failure, else 1 with the answer written to
// out when out is given.
template <class T>
int16_t Answer(LRESULT r, T* out) {
    // On failure out keeps its old value, so a caller may preset a default such as -1 and read it
    // afterwards.
    if (Failed(r))
        return 0;
    // The answer is narrowed to the caller's type, here int16_t for lengths and heights and
    // int32_t for indexes and counts.
    if (out)
        *out = static_cast<T>(r);
    return 1;
}

// Index -1 appends at the end, following the Win32 rule for the insert messages. Both kinds of
// failure, -1 and the out-of-space -2, answer 0.
int16_t Insert(const ListMessages& m, HWND h, int32_t index, const char* text) {
    if (!IsWindow(h) || !text)
        return 0;
    return Failed(Send(h, m.insert, IndexParam(index), reinterpret_cast<LPARAM>(text))) ? 0 : 1;
}

int16_t TextLength(const ListMessages& m, HWND h, int32_t index, int16_t* length) {
    if (!IsWindow(h))
        return 0;
    return Answer(Send(h, m.getTextLength, IndexParam(index)), length);
}

// Asks for the length first because the native get-text message takes no buffer size and would
// write past a short buffer. A text that does not fit is refused whole, not cut.
int16_t GetText(const ListMessages& m, HWND h, int32_t index, char* buffer, int16_t size, int16_t* length) {
    if (!IsWindow(h))
        return 0;
    LRESULT n = Send(h, m.getTextLength, IndexParam(index));
    // The length is reported before the buffer is checked, so a caller can pass a null buffer to
    // learn the size needed. The answer is then 0 even though length is valid; an invalid index
    // gives length -1.
    if (length)
        *length = static_cast<int16_t>(Failed(n) ? -1 : n);
    // The native length leaves out the terminating zero, so n equal to size is already too long.
    // With size 8 a text of 7 characters fits and one of 8 is refused.
    if (Failed(n) || !buffer || n >= size)
        return 0;
    return Failed(Send(h, m.getText, IndexParam(index), reinterpret_cast<LPARAM>(buffer))) ? 0 : 1;
}

int16_t GetData(const ListMessages& m, HWND h, int32_t index, uint32_t* value) {
    if (!IsWindow(h))
        return 0;
    LRESULT r = Send(h, m.getData, IndexParam(index));
    // Compares with -1 exactly because other negative results can be real values. Where LRESULT
    // has 32 bits, a stored 0xFFFFFFFE comes back as -2 and must still be answered as data.
    if (r == -1)
        return 0;
    if (value)
        *value = static_cast<uint32_t>(r);
    return 1;
}

int16_t SetData(const ListMessages& m, HWND h, int32_t index, uint32_t value) {
    if (!IsWindow(h))
        return 0;
    return Failed(Send(h, m.setData, IndexParam(index), static_cast<LPARAM>(value))) ? 0 : 1;
}

// The search start of -1 makes the message look through the whole list from its first entry. The
// match is on the full text, not a prefix, and with duplicate entries the first one found is
// answered.
int16_t Find(const ListMessages& m, HWND h, const char* text, int32_t* index) {
    if (!IsWindow(h) || !text)
        return 0;
    return Answer(Send(h, m.find, IndexParam(-1), reinterpret_cast<LPARAM>(text)), index);
}

int16_t Delete(const ListMessages& m, HWND h, int32_t index) {
    if (!IsWindow(h))
        return 0;
    return Failed(Send(h, m.remove, IndexParam(index))) ? 0 : 1;
}

int16_t Count(const ListMessages& m, HWND h, int32_t* count) {
    if (!IsWindow(h))
        return 0;
    return Answer(Send(h, m.count), count);
}

// With no entry selected the native answer is negative, so this returns 0 and leaves index and
// buffer alone. Index is written before the text is fetched: a buffer that is too small gives 0
// with a valid index.
int16_t GetCurSel(const ListMessages& m, HWND h, int32_t* index, char* buffer, int16_t size,
                  int16_t* length) {
    if (!IsWindow(h))
        return 0;
    LRESULT r = Send(h, m.getSel);
    if (Failed(r))
        return 0;
    if (index)
        *index = static_cast<int32_t>(r);
    // Without a usable buffer the text step is skipped, and length is then not written either. The
    // answer 1 just says that something is selected.
    if (buffer && size > 0)
        return GetText(m, h, static_cast<int32_t>(r), buffer, size, length);
    return 1;
}

int16_t SetCurSel(const ListMessages& m, HWND h, int32_t index) {
    if (!IsWindow(h))
        return 0;
    LRESULT r = Send(h, m.setSel, IndexParam(index));
    // Index -1 clears the selection, and the native message answers that request with its error
    // value even though it worked. So -1 counts as success here, while another index with a
    // negative answer is a failure.
    return !Failed(r) || index == -1 ? 1 : 0;
}

// The reset message has no failure to report, so a live window is enough for 1.
int16_t Reset(const ListMessages& m, HWND h) {
    if (!IsWindow(h))
        return 0;
    Send(h, m.reset);
    return 1;
}

// A tab strip goes under its siblings before it is changed or measured.
void TabToBottom(HWND tabs) {
    // A strip occupies the same area as the controls laid out on its page. Keeping it lowest among
    // its siblings leaves those controls on top, and works together with the WS_CLIPSIBLINGS style
    // given in win_CreateTabSet.
    win_SendToBottom(tabs);
}

}  // namespace

// ---- creators ----

HWND win_CreateStatic(HWND dialog, int32_t id, const kelRect& rect, const char* text, uint32_t flags) {
    if (!win_IsDialogWindow(dialog))
        return nullptr;
    // SS_NOTIFY makes the static control report clicks to its dialog, which plain statics do not.
    uint32_t style = SS_NOTIFY;
    if (flags & 0x2)
        style |= SS_CENTER;
    if (flags & 0x4)
        style |= SS_RIGHT;
    if (flags & 0x8)
        style |= SS_CENTERIMAGE;
    return Create(dialog, KEL_KIND_TEXT, "Static", 0, style, id, rect, text, flags);
}

HWND win_CreateEdit(HWND parent, int32_t id, const kelRect& rect, const char* text, uint32_t flags) {
    // An edit field may also live inside an owner-drawn control, for example for editing in place.
    // Both conditions are needed: the flag alone does not admit some other kind of parent window.
    bool inControl = (flags & kFlagInControl) && win_IsOwnerDrawWindow(parent);
    if (!win_IsDialogWindow(parent) && !inControl)
        return nullptr;
    uint32_t style = WS_TABSTOP;
    // A multi-line field scrolls down as text is added, and lacking ES_AUTOHSCROLL it wraps long
    // lines. A single-line field scrolls sideways, since without that style typing would stop at
    // the right edge.
    style |= (flags & 0x1) ? (ES_MULTILINE | ES_AUTOVSCROLL) : ES_AUTOHSCROLL;
    if (flags & 0x2)
        style |= ES_READONLY;
    if (flags & 0x4)
        style |= WS_BORDER;
    if (flags & 0x8)
        style |= ES_PASSWORD;
    if (flags & kFlagGroup)
        style |= WS_GROUP;
    // Flag 0x4 asks for a thin border, so the sunken client edge is dropped in that case;
    // otherwise the field would get two frames.
    uint32_t exStyle = (flags & 0x4) ? 0 : WS_EX_CLIENTEDGE;
    return Create(parent, KEL_KIND_EDIT, "Edit", exStyle, style, id, rect, text, flags);
}

// The automatic style lets the system clear the other radio buttons of the group on a click. A
// group runs from one control with WS_GROUP to the next, so the first button of a set needs the
// group flag to separate it from an earlier set.
HWND win_CreateRadioButton(HWND dialog, int32_t id, const kelRect& rect, const char* text, uint32_t flags) {
    return Create(dialog, KEL_KIND_RADIO, "Button", 0, BS_AUTORADIOBUTTON | TabAndGroup(flags), id, rect,
                  text, flags);
}

HWND win_CreateCheckBox(HWND dialog, int32_t id, const kelRect& rect, const char* text, uint32_t flags) {
    if (!win_IsDialogWindow(dialog))
        return nullptr;
    // Flag 0x1 adds the third, indeterminate state that win_CheckBoxSet and win_CheckBoxGet carry
    // as 2. Both styles are automatic, so a click changes the state without help from the dialog.
    uint32_t style = ((flags & 0x1) ? BS_AUTO3STATE : BS_AUTOCHECKBOX) | TabAndGroup(flags);
    return Create(dialog, KEL_KIND_CHECKBOX, "Button", 0, style, id, rect, text, flags);
}

HWND win_CreatePushButton(HWND dialog, int32_t id, const kelRect& rect, const char* text, uint32_t flags) {
    if (!win_IsDialogWindow(dialog))
        return nullptr;
    uint32_t style = WS_TABSTOP;
    // Owner-drawn and default are alternative values of the button's type field, not independent
    // bits, so just one may be set. Flags 0x5 therefore give an owner-drawn button.
    if (flags & 0x4)
        style |= BS_OWNERDRAW;
    else if (flags & 0x1)
        style |= BS_DEFPUSHBUTTON;
    if (flags & 0x2)
        style |= BS_BITMAP;
    if (flags & kFlagGroup)
        style |= WS_GROUP;
    // A bitmap button gets an empty text, so the caller's text is dropped when flag 0x2 is set.
    return Create(dialog, KEL_KIND_PUSHBUTTON, "Button", 0, style, id, rect, (flags & 0x2) ? "" : text,
                  flags);
}

// The tab and group bits of flags are not turned into styles here: the frame is not meant to be a
// keyboard stop.
HWND win_CreateGroupBox(HWND dialog, int32_t id, const kelRect& rect, const char* text, uint32_t flags) {
    if (!win_IsDialogWindow(dialog))
        return nullptr;
    return Create(dialog, KEL_KIND_GROUP, "Button", 0, BS_GROUPBOX | BS_NOTIFY, id, rect, text, flags);
}

HWND win_CreateListBox(HWND dialog, int32_t id, const kelRect& rect, uint32_t flags, int16_t itemHeight) {
    if (!win_IsDialogWindow(dialog))
        return nullptr;
    // LBS_NOINTEGRALHEIGHT keeps the height that rect asks for; without it the system shrinks a
    // list to a whole number of rows.
    uint32_t style = WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | TabAndGroup(flags);
    // The LineListBox variant returns early, so the multi-selection flag 0x1, the owner-draw flag
    // 0x2 and itemHeight have no effect on it.
    if (flags & 0x40)
        return Create(dialog, KEL_KIND_LIST, "LineListBox", WS_EX_CLIENTEDGE, style | LBS_HASSTRINGS, id,
                      rect, "", flags);
    style |= (flags & 0x2) ? LBS_OWNERDRAWFIXED : LBS_HASSTRINGS;
    if (flags & 0x1)
        style |= LBS_EXTENDEDSEL | LBS_MULTIPLESEL;
    HWND h = Create(dialog, KEL_KIND_LIST, "ListBox", WS_EX_CLIENTEDGE, style, id, rect, "", flags);
    // Fixed-height rows share one height, so setting it at index 0 covers the whole list. An
    // itemHeight of 0 keeps the default, and a failure to set the height does not undo the
    // creation.
    if (h && (flags & 0x2) && itemHeight)
        win_ListSetItemHeight(h, itemHeight, 0);
    return h;
}

HWND win_CreateBox(HWND dialog, int32_t id, const kelRect& rect, uint32_t flags) {
    if (!win_IsDialogWindow(dialog))
        return nullptr;
    // Picks one shape, as the SS_ frame and rectangle styles are alternatives. The etched frame
    // wins over the rest; otherwise 0x1 chooses filled or outline, and 0x8 (white) is tested
    // before 0x10 (gray), with black as the default. So 0x11 gives SS_GRAYRECT and 0x18 gives
    // SS_WHITEFRAME.
    uint32_t shape = 0;
    if (flags & 0x2)
        shape = SS_ETCHEDFRAME;
    else if (flags & 0x1)
        shape = (flags & 0x8) ? SS_WHITERECT : (flags & 0x10) ? SS_GRAYRECT : SS_BLACKRECT;
    else
        shape = (flags & 0x8) ? SS_WHITEFRAME : (flags & 0x10) ? SS_GRAYFRAME : SS_BLACKFRAME;
    return Create(dialog, KEL_KIND_BOX, "Static", 0, SS_NOTIFY | shape, id, rect, "", flags);
}

HWND win_CreateBitmapStatic(HWND dialog, int32_t id, const kelRect& rect, uint32_t flags, int16_t bitmapId) {
    if (!win_IsDialogWindow(dialog))
        return nullptr;
    uint32_t style = SS_NOTIFY | SS_BITMAP | ((flags & 0x1) ? WS_BORDER : 0);
    HWND h = Create(dialog, KEL_KIND_BITMAP, "Static", 0, style, id, rect, "", flags);
    // The answer is not looked at: if the bitmap cannot be loaded, the caller still gets a working
    // static control without a picture.
    if (h)
        win_StaticSetBitmap(h, bitmapId);
    return h;
}

HWND win_CreateTabSet(HWND dialog, int32_t id, const kelRect& rect, uint32_t flags) {
    if (!win_IsDialogWindow(dialog))
        return nullptr;
    // WS_CLIPSIBLINGS keeps the strip from painting over overlapping controls that lie above it.
    return Create(dialog, KEL_KIND_TABSET, "SysTabControl32", 0, WS_CLIPSIBLINGS | TabAndGroup(flags), id,
                  rect, "", flags);
}

HWND win_CreateComboBox(HWND dialog, int32_t id, const kelRect& rect, uint32_t flags) {
    if (!win_IsDialogWindow(dialog))
        return nullptr;
    // CBS_DROPDOWNLIST allows choosing an entry but not typing one, so the current text is that of
    // the selected entry.
    uint32_t style = WS_VSCROLL | CBS_DROPDOWNLIST | TabAndGroup(flags);
    style |= (flags & 0x2) ? CBS_OWNERDRAWFIXED : CBS_HASSTRINGS;
    return Create(dialog, KEL_KIND_DROPDOWN, "ComboBox", 0, style, id, rect, "", flags);
}

HWND win_CreateSlider(HWND dialog, int32_t id, const kelRect& rect, uint32_t flags) {
    if (!win_IsDialogWindow(dialog))
        return nullptr;
    uint32_t style = TabAndGroup(flags);
    // Flag 0x1 selects between two native classes with different messages. The class chosen here
    // is what win_SliderIsScrollBar later recognizes, and the range, step and position functions
    // branch on it.
    if (flags & 0x1) {
        // The bottom-align and right-align styles share one value in Win32, so the same bit also
        // serves a vertical bar.
        style |= SBS_BOTTOMALIGN | ((flags & 0x2) ? SBS_VERT : 0);
        return Create(dialog, KEL_KIND_SLIDER, "ScrollBar", 0, style, id, rect, "", flags);
    }
    bool below = flags & 0x4;
    bool above = flags & 0x8;
    if (below && above)
        style |= TBS_BOTH | TBS_AUTOTICKS;
    else if (below)
        style |= TBS_AUTOTICKS;
    else if (above)
        style |= TBS_TOP | TBS_AUTOTICKS;
    else
        style |= TBS_NOTICKS;
    if (flags & 0x2)
        style |= TBS_VERT;
    return Create(dialog, KEL_KIND_SLIDER, "msctls_trackbar32", 0, style, id, rect, "", flags);
}

// ---- edit fields ----

int16_t win_EditSetLimit(HWND edit, int16_t limit) {
    if (!IsWindow(edit) || limit < 0)
        return 0;
    // By the Win32 rule a limit of 0 means the largest size the control supports, not an empty
    // field. The limit restrains typing and does not shorten text that is already there.
    Send(edit, EM_LIMITTEXT, static_cast<WPARAM>(limit));
    return 1;
}

int16_t win_EditGetLimit(HWND edit, int32_t* limit) {
    if (!IsWindow(edit))
        return 0;
    LRESULT r = Send(edit, EM_GETLIMITTEXT);
    if (limit)
        *limit = static_cast<int32_t>(r);
    return 1;
}

// Positions count characters from 0 and end is one past the last selected character. Start 0 with
// end -1 selects the whole text; end is sign-extended by its cast, so -1 stays -1.
int16_t win_EditSetSel(HWND edit, int32_t start, int32_t end) {
    if (!IsWindow(edit))
        return 0;
    Send(edit, EM_SETSEL, IndexParam(start), static_cast<LPARAM>(end));
    return 1;
}

int16_t win_EditGetSel(HWND edit, int32_t* start, int32_t* end) {
    if (!IsWindow(edit) || (!start && !end))
        return 0;
    LRESULT r = Send(edit, EM_GETSEL);
    // The message packs both positions into one value, 16 bits apiece, and answers -1 when they do
    // not fit. Otherwise 0x00050002 unpacks to start 2 and end 5.
    if (r == -1)
        return 0;
    if (start)
        *start = LOWORD(static_cast<uintptr_t>(r));
    if (end)
        *end = HIWORD(static_cast<uintptr_t>(r));
    return 1;
}

// ---- buttons ----

int16_t win_ButtonSetCheck(HWND button, bool on) {
    if (!IsWindow(button))
        return 0;
    Send(button, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED);
    return 1;
}

// Any nonzero state counts as checked, including the indeterminate one, and a dead window reads as
// unchecked. Use win_CheckBoxGet where the third state matters.
int16_t win_ButtonGetCheck(HWND button) {
    return IsWindow(button) && Send(button, BM_GETCHECK) != 0 ? 1 : 0;
}

int16_t win_CheckBoxSet(HWND box, int16_t state) {
    if (!IsWindow(box))
        return 0;
    // State 2 is indeterminate and other nonzero values mean checked, so 5 is set as checked and
    // reads back as 1.
    Send(box, BM_SETCHECK, state == 2 ? BST_INDETERMINATE : state ? BST_CHECKED : BST_UNCHECKED);
    return 1;
}

int16_t win_CheckBoxGet(HWND box) {
    if (!IsWindow(box))
        return 0;
    LRESULT r = Send(box, BM_GETCHECK);
    return r == BST_INDETERMINATE ? 2 : r == BST_CHECKED ? 1 : 0;
}

// ---- list boxes ----

int16_t win_ListInsert(HWND list, int32_t index, const char* text) {
    return Insert(kList, list, index, text);
}

int16_t win_ListGetText(HWND list, int32_t index, char* buffer, int16_t size, int16_t* length) {
    return GetText(kList, list, index, buffer, size, length);
}

int16_t win_ListGetData(HWND list, int32_t index, uint32_t* value) {
    return GetData(kList, list, index, value);
}

int16_t win_ListSetData(HWND list, int32_t index, uint32_t value) {
    return SetData(kList, list, index, value);
}

int16_t win_ListFind(HWND list, const char* text, int32_t* index) {
    return Find(kList, list, text, index);
}

int16_t win_ListTextLength(HWND list, int32_t index, int16_t* length) {
    return TextLength(kList, list, index, length);
}

int16_t win_ListDelete(HWND list, int32_t index) {
    return Delete(kList, list, index);
}

int16_t win_ListCount(HWND list, int32_t* count) {
    return Count(kList, list, count);
}

int16_t win_ListGetCurSel(HWND list, int32_t* index, char* buffer, int16_t size, int16_t* length) {
    return GetCurSel(kList, list, index, buffer, size, length);
}

int16_t win_ListSetCurSel(HWND list, int32_t index) {
    return SetCurSel(kList, list, index);
}

int16_t win_ListSelectText(HWND list, const char* text) {
    int32_t index = -1;
    // When the text is not found the current selection is left as it was.
    return win_ListFind(list, text, &index) ? win_ListSetCurSel(list, index) : 0;
}

int16_t win_ListSetSel(HWND list, int32_t index, bool on) {
    if (!IsWindow(list))
        return 0;
    // This message takes its parameters the other way round, the on flag first and the index
    // second. The index is sign-extended here, so -1 keeps its Win32 meaning of applying the
    // change to every entry. It is for multi-selection lists; single-selection lists use
    // win_ListSetCurSel.
    return Failed(Send(list, LB_SETSEL, on ? 1 : 0, static_cast<LPARAM>(index))) ? 0 : 1;
}

int16_t win_ListSelectTextMulti(HWND list, const char* text, bool on) {
    int32_t index = -1;
    return win_ListFind(list, text, &index) ? win_ListSetSel(list, index, on) : 0;
}

int16_t win_ListGetSel(HWND list, int32_t index, int16_t* selected) {
    if (!IsWindow(list))
        return 0;
    LRESULT r = Send(list, LB_GETSEL, IndexParam(index));
    if (r == -1)
        return 0;
    if (selected)
        *selected = r > 0 ? 1 : 0;
    return 1;
}

int16_t win_ListGetSelText(HWND list, const char* text, int16_t* selected) {
    int32_t index = -1;
    return win_ListFind(list, text, &index) ? win_ListGetSel(list, index, selected) : 0;
}

int16_t win_ListSetTop(HWND list, int32_t index) {
    if (!IsWindow(list))
        return 0;
    return Failed(Send(list, LB_SETTOPINDEX, IndexParam(index))) ? 0 : 1;
}

int16_t win_ListGetTop(HWND list, int32_t* index) {
    if (!IsWindow(list))
        return 0;
    return Answer(Send(list, LB_GETTOPINDEX), index);
}

// Finds the entry under a point, given in client coordinates or, with screen, in screen
// coordinates. Empty space is a success with index -1 when no buffer is passed; with a buffer the
// text lookup for -1 fails and the answer is 0. The index is written in either case.
int16_t win_ListHitTest(HWND list, WinPoint point, int32_t* index, bool screen, char* buffer, int16_t size) {
    if (!IsWindow(list))
        return 0;
    POINT p{point.x, point.y};
    if (screen)
        ScreenToClient(list, &p);
    int32_t item = -1;
    int16_t result = 1;
    LRESULT hit = Send(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y));
    // The high word is nonzero when the point lies outside the client area, and item then stays
    // -1.
    if (HIWORD(static_cast<uintptr_t>(hit)) == 0) {
        int32_t candidate = LOWORD(static_cast<uintptr_t>(hit));
        RECT r;
        // The message answers the nearest entry, even for a point below the last one, so the
        // entry's own rectangle decides. With three rows of 16 pixels and y at 60, the nearest is
        // entry 2, which covers 32 to 47, and item stays -1.
        if (!win_GetListItemRect(list, candidate, &r))
            result = 0;
        else if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
            item = candidate;
    }
    if (index)
        *index = item;
    if (result && buffer && size > 0)
        return win_ListGetText(list, item, buffer, size, nullptr);
    return result;
}

int16_t win_ListItemRect(HWND list, kelRect* rect, int32_t index) {
    RECT r;
    if (!rect || !win_GetListItemRect(list, index, &r))
        return 0;
    // The edges are passed on as the system reports them, so right and bottom lie one past the
    // last pixel, and they are narrowed to 16 bits.
    rect->Set(static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right),
              static_cast<int16_t>(r.bottom));
    return 1;
}

int16_t win_ListSetItemHeight(HWND list, int16_t height, int32_t index) {
    if (!IsWindow(list))
        return 0;
    if (Failed(Send(list, LB_SETITEMHEIGHT, IndexParam(index), MAKELPARAM(height, 0))))
        return 0;
    // Changing the height does not repaint the rows already shown, so a visible list is redrawn. A
    // hidden one is painted when it appears.
    if (IsWindowVisible(list))
        win_Redraw(list, true);
    return 1;
}

int16_t win_ListGetItemHeight(HWND list, int16_t* height, int32_t index) {
    if (!IsWindow(list))
        return 0;
    return Answer(Send(list, LB_GETITEMHEIGHT, IndexParam(index)), height);
}

int16_t win_ListReset(HWND list) {
    return Reset(kList, list);
}

// ---- drop-down lists ----

int16_t win_ComboInsert(HWND combo, int32_t index, const char* text) {
    return Insert(kCombo, combo, index, text);
}

int16_t win_ComboAppend(HWND combo, std::vector<std::string>* texts, const std::vector<uint32_t>& values) {
    // Bulk insertion goes through the Qt layer instead of one message per entry. The texts are
    // handed over by a non-const pointer, so the caller should not count on them being unchanged
    // afterwards.
    return qwin_ComboAppend(combo, texts, values) ? 1 : 0;
}

int16_t win_ComboGetText(HWND combo, int32_t index, char* buffer, int16_t size, int16_t* length) {
    return GetText(kCombo, combo, index, buffer, size, length);
}

int16_t win_ComboGetData(HWND combo, int32_t index, uint32_t* value) {
    return GetData(kCombo, combo, index, value);
}

int16_t win_ComboSetData(HWND combo, int32_t index, uint32_t value) {
    return SetData(kCombo, combo, index, value);
}

int16_t win_ComboFind(HWND combo, const char* text, int32_t* index) {
    return Find(kCombo, combo, text, index);
}

int16_t win_ComboTextLength(HWND combo, int32_t index, int16_t* length) {
    return TextLength(kCombo, combo, index, length);
}

int16_t win_ComboDelete(HWND combo, int32_t index) {
    return Delete(kCombo, combo, index);
}

int16_t win_ComboCount(HWND combo, int32_t* count) {
    return Count(kCombo, combo, count);
}

int16_t win_ComboGetCurSel(HWND combo, int32_t* index, char* buffer, int16_t size, int16_t* length) {
    return GetCurSel(kCombo, combo, index, buffer, size, length);
}

int16_t win_ComboGetCurText(HWND combo, char* buffer, int16_t size) {
    // With a null buffer or a size of 0 this answers just whether an entry is selected.
    return GetCurSel(kCombo, combo, nullptr, buffer, size, nullptr);
}

int16_t win_ComboSetCurSel(HWND combo, int32_t index) {
    return SetCurSel(kCombo, combo, index);
}

int16_t win_ComboReset(HWND combo) {
    return Reset(kCombo, combo);
}

int16_t win_ComboSelectText(HWND combo, const char* text) {
    // A null text clears the selection and succeeds on a live window, unlike win_ListSelectText,
    // where a null text fails.
    if (!text)
        return win_ComboSetCurSel(combo, -1);
    int32_t index = -1;
    return win_ComboFind(combo, text, &index) ? win_ComboSetCurSel(combo, index) : 0;
}

int16_t win_ComboIsCurText(HWND combo, const char* text) {
    // A current text of more than 255 characters does not fit and is answered as different. The
    // comparison is exact, including upper and lower case.
    char current[256] = {};
    if (!text || !win_ComboGetCurText(combo, current, sizeof current))
        return 0;
    return std::strcmp(current, text) == 0 ? 1 : 0;
}

// ---- static bitmaps ----

int16_t win_StaticSetBitmap(HWND stat, int16_t bitmapId) {
    if (!IsWindow(stat))
        return 0;
    // The old picture is removed first, so a failure further down leaves the control empty, not
    // showing the previous bitmap. An id of 0 or less therefore clears the picture too, but
    // answers 0; win_StaticFreeBitmap does the same clearing and answers 1.
    Send(stat, STM_SETIMAGE, IMAGE_BITMAP, 0);
    if (bitmapId <= 0)
        return 0;
    QImage image = win2d_QImage(win_LoadBitmapResource(bitmapId));
    if (image.isNull())
        return 0;
    // What is passed is the address of a local QImage, not a native bitmap handle. It is valid
    // until this function returns, so the receiver has to take its own copy while handling the
    // message.
    Send(stat, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(&image));
    return 1;
}

int16_t win_StaticFreeBitmap(HWND stat) {
    if (!IsWindow(stat))
        return 0;
    Send(stat, STM_SETIMAGE, IMAGE_BITMAP, 0);
    return 1;
}

// ---- tab sets ----

int16_t win_TabInsert(HWND tabs, int32_t position, const char* text) {
    if (!IsWindow(tabs) || !text)
        return 0;
    TabToBottom(tabs);
    int32_t at = position;
    // Position -1 means append: the tab count is the index just after the last tab, so with three
    // tabs the new one goes to index 3.
    if (at == -1)
        at = static_cast<int32_t>(Send(tabs, TCM_GETITEMCOUNT));
    TCITEM item;
    // With just TCIF_TEXT in the mask the image index is ignored, and the text is read but not
    // written, which is what makes the const_cast below acceptable.
    item.mask = TCIF_TEXT;
    item.iImage = -1;
    item.pszText = const_cast<char*>(text);
    return Send(tabs, TCM_INSERTITEMA, IndexParam(at), reinterpret_cast<LPARAM>(&item)) == -1 ? 0 : 1;
}

int16_t win_TabDelete(HWND tabs, int32_t index) {
    if (!IsWindow(tabs))
        return 0;
    return Send(tabs, TCM_DELETEITEM, IndexParam(index)) ? 1 : 0;
}

int16_t win_TabGetText(HWND tabs, int32_t index, char* buffer, int16_t size) {
    if (!IsWindow(tabs) || !buffer || size <= 1)
        return 0;
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    // The size given to the control includes the terminating zero. A size of 1 would leave no room
    // for a character and is refused above.
    item.cchTextMax = size;
    return Send(tabs, TCM_GETITEMA, IndexParam(index), reinterpret_cast<LPARAM>(&item)) ? 1 : 0;
}

int16_t win_TabGetCurSel(HWND tabs, int32_t* index, char* buffer, int16_t size) {
    if (!IsWindow(tabs))
        return 0;
    TabToBottom(tabs);
    LRESULT r = Send(tabs, TCM_GETCURSEL);
    // No selected tab is answered as 0, with index and buffer untouched.
    if (r == -1)
        return 0;
    if (index)
        *index = static_cast<int32_t>(r);
    if (buffer && size > 1)
        return win_TabGetText(tabs, static_cast<int32_t>(r), buffer, size);
    return 1;
}

int16_t win_TabGetCurText(HWND tabs, char* buffer, int16_t size) {
    return win_TabGetCurSel(tabs, nullptr, buffer, size);
}

int16_t win_TabSetCurSel(HWND tabs, int32_t index) {
    if (!IsWindow(tabs))
        return 0;
    TabToBottom(tabs);
    // The message answers the previously selected tab, so 0 is a success and -1 is the value to
    // test for.
    return Send(tabs, TCM_SETCURSEL, IndexParam(index)) == -1 ? 0 : 1;
}

int16_t win_TabFind(HWND tabs, const char* text, int32_t* index) {
    if (!IsWindow(tabs) || !text)
        return 0;
    char name[128];
    // The loop needs no count: fetching the text fails for the index after the last tab and ends
    // it. With equal names the leftmost tab is answered. The buffer holds names of up to 127
    // characters.
    for (int32_t i = 0; win_TabGetText(tabs, i, name, sizeof name); ++i) {
        if (std::strcmp(name, text) == 0) {
            if (index)
                *index = i;
            return 1;
        }
    }
    return 0;
}

int16_t win_TabSelectText(HWND tabs, const char* text) {
    int32_t index = -1;
    return win_TabFind(tabs, text, &index) ? win_TabSetCurSel(tabs, index) : 0;
}

int16_t win_TabCount(HWND tabs, int32_t* count) {
    if (!IsWindow(tabs))
        return 0;
    TabToBottom(tabs);
    LRESULT r = Send(tabs, TCM_GETITEMCOUNT);
    if (count)
        *count = static_cast<int32_t>(r);
    return 1;
}

int16_t win_TabDisplayRect(HWND tabs, kelRect* rect) {
    if (!IsWindow(tabs) || !rect)
        return 0;
    TabToBottom(tabs);
    WinRect w;
    if (!win_GetWindowRectIn(tabs, &w, true))
        return 0;
    RECT r{w.left, w.top, w.right, w.bottom};
    // With 0 as its first parameter the message turns the strip's window rectangle into the area
    // left for the page, below or beside the tabs.
    Send(tabs, TCM_ADJUSTRECT, 0, reinterpret_cast<LPARAM>(&r));
    // Pulls the page area in a little from the native result, by 1 at the top and 3 at the right
    // and bottom. An adjusted area of (4, 24, 204, 154) becomes (4, 25, 201, 151).
    rect->Set(static_cast<int16_t>(r.left), static_cast<int16_t>(r.top + 1),
              static_cast<int16_t>(r.right - 3), static_cast<int16_t>(r.bottom - 3));
    return 1;
}

// ---- sliders ----

bool win_SliderIsScrollBar(HWND slider) {
    char name[8] = {};
    // Tells apart the two classes win_CreateSlider uses, "ScrollBar" and "msctls_trackbar32", by
    // the first letter, so the short buffer that cuts the name is enough. It is meant for sliders:
    // another class starting with S, such as "Static", would pass as well.
    return GetClassName(slider, name, sizeof name) > 0 && name[0] == 'S';
}

int16_t win_SliderSetRange(HWND slider, uint16_t minimum, uint16_t maximum) {
    if (!IsWindow(slider))
        return 0;
    if (win_SliderIsScrollBar(slider)) {
        Send(slider, SBM_SETRANGE, minimum, maximum);
        return 1;
    }
    // The first parameter is the redraw flag. The minimum is set without repainting and the
    // maximum with it, so the trackbar is painted once, with both ends in place.
    Send(slider, TBM_SETRANGEMIN, 0, minimum);
    Send(slider, TBM_SETRANGEMAX, 1, maximum);
    return 1;
}

int16_t win_SliderGetRange(HWND slider, uint16_t* minimum, uint16_t* maximum) {
    if (!IsWindow(slider))
        return 0;
    int32_t lo = 0;
    int32_t hi = 0;
    if (win_SliderIsScrollBar(slider)) {
        // A scroll bar writes its range through the two pointers, while a trackbar answers the
        // ends with separate messages.
        Send(slider, SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
    } else {
        lo = static_cast<int32_t>(Send(slider, TBM_GETRANGEMIN));
        hi = static_cast<int32_t>(Send(slider, TBM_GETRANGEMAX));
    }
    if (minimum)
        *minimum = static_cast<uint16_t>(lo);
    if (maximum)
        *maximum = static_cast<uint16_t>(hi);
    return 1;
}

int16_t win_SliderSetSteps(HWND slider, uint16_t line, uint16_t page) {
    if (!IsWindow(slider))
        return 0;
    if (win_SliderIsScrollBar(slider)) {
        // A scroll bar keeps no steps: its user word holds them, line low, page high.
        auto steps = static_cast<uint32_t>(GetWindowLongPtr(slider, GWLP_USERDATA));
        if (line != 0xFFFF)
            steps = (steps & 0xFFFF0000u) | line;
        if (page != 0xFFFF)
            steps = (steps & 0x0000FFFFu) | (uint32_t{page} << 16);
        // The whole user word of a scroll-bar slider belongs to the steps. Storing something else
        // there would change the values win_SliderGetSteps unpacks.
        SetWindowLongPtr(slider, GWLP_USERDATA, static_cast<intptr_t>(steps));
        return 1;
    }
    if (line != 0xFFFF)
        Send(slider, TBM_SETLINESIZE, 0, line);
    if (page != 0xFFFF)
        Send(slider, TBM_SETPAGESIZE, 0, page);
    return 1;
}

int16_t win_SliderGetSteps(HWND slider, uint16_t* line, uint16_t* page) {
    if (!IsWindow(slider))
        return 0;
    // A scroll bar whose steps were not set has a user word of 0, so both steps read as 0; code
    // that scrolls by them has to expect that.
    uint32_t l = 0;
    uint32_t p = 0;
    if (win_SliderIsScrollBar(slider)) {
        auto steps = static_cast<uint32_t>(GetWindowLongPtr(slider, GWLP_USERDATA));
        l = steps & 0xFFFF;
        p = steps >> 16;
    } else {
        l = static_cast<uint32_t>(Send(slider, TBM_GETLINESIZE));
        p = static_cast<uint32_t>(Send(slider, TBM_GETPAGESIZE));
    }
    if (line)
        *line = static_cast<uint16_t>(l);
    if (page)
        *page = static_cast<uint16_t>(p);
    return 1;
}

int16_t win_SliderSetPos(HWND slider, uint16_t position) {
    if (!IsWindow(slider))
        return 0;
    // The two classes take position and redraw flag in opposite order: the scroll bar has the
    // position first, the trackbar the flag. Both calls ask for a repaint.
    if (win_SliderIsScrollBar(slider))
        Send(slider, SBM_SETPOS, position, 1);
    else
        Send(slider, TBM_SETPOS, 1, position);
    return 1;
}

int16_t win_SliderGetPos(HWND slider, uint16_t* position) {
    if (!IsWindow(slider))
        return 0;
    LRESULT r = Send(slider, win_SliderIsScrollBar(slider) ? SBM_GETPOS : TBM_GETPOS);
    // Positions are kept to 16 bits, like the range, so the answer is narrowed to the type
    // win_SliderSetPos accepts.
    if (position)
        *position = static_cast<uint16_t>(r);
    return 1;
}
