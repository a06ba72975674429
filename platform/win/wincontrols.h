// Native controls: window classes whose windows are Qt controls, the messages
// through which the program drives them, and the bridge that turns a
// control's Qt signals into the notifications its parent expects.
//
// The layer registers the classes:
// - "Edit": QLineEdit; ES_MULTILINE gives a QPlainTextEdit.
// - "Button": QPushButton (BS_OWNERDRAW: drawn by the parent through
//   WM_DRAWITEM); BS_CHECKBOX/BS_AUTOCHECKBOX a QCheckBox, BS_3STATE and
//   BS_AUTO3STATE a tristate one; BS_RADIOBUTTON/BS_AUTORADIOBUTTON a
//   QRadioButton; BS_GROUPBOX a QGroupBox.
// - "Static": QLabel (texts, bitmaps, filled rectangles and frames).
// - "ListBox": QListWidget; "ComboBox": a QComboBox without editing.
// - "LineListBox": a QListView of text lines over a ring buffer (winlinelist.cpp).
// - "SysTabControl32": a QTabBar.
// - "ScrollBar": QScrollBar; "msctls_trackbar32": QSlider.
// Further control classes are registered the same way: RegisterClass with a
// widget factory answering native = true, whose signal handlers call
// qwin_NotifyParent.
//
// Notifications: an edit sends EN_UPDATE and
// EN_CHANGE when its text changes (by typing or by WM_SETTEXT), EN_SETFOCUS and
// EN_KILLFOCUS with the focus; a button sends BN_CLICKED; a static with
// SS_NOTIFY STN_CLICKED; a list LBN_SELCHANGE and LBN_DBLCLK, a combo box
// CBN_SELCHANGE, for changes the user makes only; a tab strip notifies
// TCN_SELCHANGING (a nonzero answer keeps the current tab: the strip reverts),
// TCN_SELCHANGE and TCN_KEYDOWN through WM_NOTIFY; scroll bars and trackbars
// send WM_HSCROLL or WM_VSCROLL with the request code. A scroll bar does not
// move itself on line and page requests: its parent sets the position; a
// trackbar moves itself before it reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/winconst.h"
#include "platform/win/wintypes.h"

// ---- edit ----
inline constexpr uint32_t ES_CENTER = 0x0001;
inline constexpr uint32_t ES_RIGHT = 0x0002;
inline constexpr uint32_t ES_MULTILINE = 0x0004;
inline constexpr uint32_t ES_PASSWORD = 0x0020;
inline constexpr uint32_t ES_AUTOVSCROLL = 0x0040;
inline constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
inline constexpr uint32_t ES_READONLY = 0x0800;
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;

// ---- button ----
inline constexpr uint32_t BS_PUSHBUTTON = 0x0000;
inline constexpr uint32_t BS_CHECKBOX = 0x0002;
inline constexpr uint32_t BS_AUTOCHECKBOX = 0x0003;
inline constexpr uint32_t BS_RADIOBUTTON = 0x0004;
inline constexpr uint32_t BS_3STATE = 0x0005;
inline constexpr uint32_t BS_AUTO3STATE = 0x0006;
inline constexpr uint32_t BS_GROUPBOX = 0x0007;
inline constexpr uint32_t BS_AUTORADIOBUTTON = 0x0009;
inline constexpr uint32_t BS_OWNERDRAW = 0x000B;
inline constexpr uint32_t BS_TYPEMASK = 0x000F;
inline constexpr uint32_t BS_BITMAP = 0x0080;
inline constexpr uint32_t BS_NOTIFY = 0x4000;
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_SETSTYLE = 0x00F4;  // wParam the new style (type bits), lParam redraw
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;
inline constexpr WPARAM BST_INDETERMINATE = 2;

// ---- static ----
inline constexpr uint32_t SS_LEFT = 0x0000;
inline constexpr uint32_t SS_CENTER = 0x0001;
inline constexpr uint32_t SS_RIGHT = 0x0002;
inline constexpr uint32_t SS_BLACKRECT = 0x0004;
inline constexpr uint32_t SS_GRAYRECT = 0x0005;
inline constexpr uint32_t SS_WHITERECT = 0x0006;
inline constexpr uint32_t SS_BLACKFRAME = 0x0007;
inline constexpr uint32_t SS_GRAYFRAME = 0x0008;
inline constexpr uint32_t SS_WHITEFRAME = 0x0009;
inline constexpr uint32_t SS_BITMAP = 0x000E;
inline constexpr uint32_t SS_ETCHEDFRAME = 0x0012;
inline constexpr uint32_t SS_TYPEMASK = 0x001F;
inline constexpr uint32_t SS_NOTIFY = 0x0100;
inline constexpr uint32_t SS_CENTERIMAGE = 0x0200;
inline constexpr int STN_CLICKED = 0;
// STM_SETIMAGE: lParam points at a QImage (null clears); the answer is 1 when
// a picture was shown before. STM_GETIMAGE: 1 when a picture is shown.
inline constexpr UINT STM_SETIMAGE = 0x0172;
inline constexpr UINT STM_GETIMAGE = 0x0173;
inline constexpr WPARAM IMAGE_BITMAP = 0;

// ---- list box ----
inline constexpr uint32_t LBS_NOTIFY = 0x0001;
inline constexpr uint32_t LBS_MULTIPLESEL = 0x0008;
inline constexpr uint32_t LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr uint32_t LBS_HASSTRINGS = 0x0040;
inline constexpr uint32_t LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr uint32_t LBS_EXTENDEDSEL = 0x0800;
inline constexpr LRESULT LB_ERR = -1;
inline constexpr LRESULT LB_ERRSPACE = -2;
inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETSEL = 0x0185;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETSEL = 0x0187;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_SETTOPINDEX = 0x0197;
inline constexpr UINT LB_GETITEMRECT = 0x0198;
inline constexpr UINT LB_GETITEMDATA = 0x0199;
inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_GETCARETINDEX = 0x019F;
inline constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
inline constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
inline constexpr UINT LB_ITEMFROMPOINT = 0x01A9;
inline constexpr int LBN_SELCHANGE = 1;
inline constexpr int LBN_DBLCLK = 2;

// ---- combo box ----
inline constexpr uint32_t CBS_DROPDOWNLIST = 0x0003;
inline constexpr uint32_t CBS_OWNERDRAWFIXED = 0x0010;
inline constexpr uint32_t CBS_HASSTRINGS = 0x0200;
inline constexpr LRESULT CB_ERR = -1;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_GETITEMDATA = 0x0150;
inline constexpr UINT CB_SETITEMDATA = 0x0151;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
inline constexpr int CBN_SELCHANGE = 1;

// ---- tab control ----
inline constexpr UINT TCM_GETITEMCOUNT = 0x1304;
inline constexpr UINT TCM_GETITEMA = 0x1305;
inline constexpr UINT TCM_INSERTITEMA = 0x1307;
inline constexpr UINT TCM_DELETEITEM = 0x1308;
inline constexpr UINT TCM_GETCURSEL = 0x130B;
inline constexpr UINT TCM_SETCURSEL = 0x130C;
inline constexpr UINT TCM_ADJUSTRECT = 0x1328;
inline constexpr uint32_t TCIF_TEXT = 0x0001;
inline constexpr uint32_t TCIF_IMAGE = 0x0002;
inline constexpr int TCN_KEYDOWN = -550;
inline constexpr int TCN_SELCHANGE = -551;
inline constexpr int TCN_SELCHANGING = -552;

struct TCITEM {
    uint32_t mask = 0;
    uint32_t dwState = 0;
    uint32_t dwStateMask = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    LPARAM lParam = 0;
};

// The header of a WM_NOTIFY (lParam points at it).
struct NMHDR {
    HWND hwndFrom = nullptr;
    uintptr_t idFrom = 0;
    int code = 0;
};

struct NMTCKEYDOWN {
    NMHDR hdr;
    uint16_t wVKey = 0;
    uint32_t flags = 0;
};

// ---- scroll bar and trackbar ----
inline constexpr uint32_t SBS_HORZ = 0x0000;
inline constexpr uint32_t SBS_VERT = 0x0001;
inline constexpr uint32_t SBS_BOTTOMALIGN = 0x0004;
inline constexpr int SB_CTL = 2;
inline constexpr UINT SBM_SETPOS = 0x00E0;  // wParam position, lParam redraw; answers the previous position
inline constexpr UINT SBM_GETPOS = 0x00E1;
inline constexpr UINT SBM_SETRANGE = 0x00E2;  // wParam minimum, lParam maximum
inline constexpr UINT SBM_GETRANGE = 0x00EA;  // wParam and lParam point at int32_t minimum and maximum
inline constexpr uint32_t TBS_AUTOTICKS = 0x0001;
inline constexpr uint32_t TBS_VERT = 0x0002;
inline constexpr uint32_t TBS_TOP = 0x0004;
inline constexpr uint32_t TBS_BOTH = 0x0008;
inline constexpr uint32_t TBS_NOTICKS = 0x0010;
inline constexpr UINT TBM_GETPOS = 0x0400;
inline constexpr UINT TBM_GETRANGEMIN = 0x0401;
inline constexpr UINT TBM_GETRANGEMAX = 0x0402;
inline constexpr UINT TBM_SETPOS = 0x0405;
inline constexpr UINT TBM_SETRANGEMIN = 0x0407;
inline constexpr UINT TBM_SETRANGEMAX = 0x0408;
inline constexpr UINT TBM_SETPAGESIZE = 0x0415;
inline constexpr UINT TBM_GETPAGESIZE = 0x0416;
inline constexpr UINT TBM_SETLINESIZE = 0x0417;
inline constexpr UINT TBM_GETLINESIZE = 0x0418;

// ---- owner drawing ----
inline constexpr UINT ODT_LISTBOX = 2;
inline constexpr UINT ODT_COMBOBOX = 3;
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_GRAYED = 0x0002;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_FOCUS = 0x0010;

// WM_DRAWITEM's lParam: the item to draw into hDC, a memory context over an
// image the size of the control's client area (rcItem in its coordinates).
struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = ODA_DRAWENTIRE;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    RECT rcItem;
    uintptr_t itemData = 0;
};

// WM_MEASUREITEM's lParam: the parent may change itemHeight.
struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    uintptr_t itemData = 0;
};

// WM_DELETEITEM's lParam: an item leaving an owner-drawn list, or one with a value.
struct DELETEITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    HWND hwndItem = nullptr;
    uintptr_t itemData = 0;
};

// Appends entries to a drop-down list in one step: the texts (moved out of
// the vector, which is left empty) with the values beside them (missing
// values are 0). The list is told of the new rows once, and a text is turned
// into the display's form only when the list shows or reads it, so filling a
// long list costs little more than making its texts. The selection stays as
// it was. False (nothing added) when the window is no drop-down list.
bool qwin_ComboAppend(HWND combo, std::vector<std::string>* texts, const std::vector<uint32_t>& values);

// Registers the standard control classes (once).
void qwin_RegisterStandardControls();
// Sends the control's parent WM_COMMAND(MAKEWPARAM(id, code), control).
void qwin_NotifyParent(HWND control, int code);
// Sends the control's parent WM_NOTIFY with the header (hwndFrom and idFrom
// filled in here); answers the parent's result.
LRESULT qwin_NotifyParentOf(HWND control, NMHDR* header);
