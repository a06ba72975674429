// The Win32 numbers the window layer keeps: messages, notification codes,
// window and class styles, virtual keys, mouse-key flags, show and position
// commands, system metrics. The values are the platform's published ones, so
// that recorded journals and event tables keep their meaning.
#pragma once

#include <cstdint>

#include "platform/win/wintypes.h"

// ---- window messages ----
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_DELETEITEM = 0x002D;
inline constexpr UINT WM_VKEYTOITEM = 0x002E;
inline constexpr UINT WM_CHARTOITEM = 0x002F;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_DISPLAYCHANGE = 0x007E;
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
// Each nonclient mouse message here lies 0x160 below its client-area twin: WM_LBUTTONDOWN 0x0201
// pairs with WM_NCLBUTTONDOWN 0x00A1, and the double click 0x0209 with 0x00A9. The shift holds for
// the whole block, so the order of both blocks must stay the same.
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr UINT WM_NCRBUTTONUP = 0x00A5;
inline constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
inline constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
inline constexpr UINT WM_NCMBUTTONUP = 0x00A8;
inline constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
// The three SYS key messages are the plain ones plus 4, so 0x0100, 0x0101 and 0x0102 become
// 0x0104, 0x0105 and 0x0106.
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
// Each button takes three numbers in the order down, up, double click; left starts at 0x0201,
// right at 0x0204 and middle at 0x0207.
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_PARENTNOTIFY = 0x0210;
inline constexpr UINT WM_SIZING = 0x0214;
inline constexpr UINT WM_MOVING = 0x0216;
inline constexpr UINT WM_MDICREATE = 0x0220;
inline constexpr UINT WM_MDIDESTROY = 0x0221;
inline constexpr UINT WM_MDIACTIVATE = 0x0222;
inline constexpr UINT WM_MDIRESTORE = 0x0223;
inline constexpr UINT WM_MDINEXT = 0x0224;
inline constexpr UINT WM_MDIMAXIMIZE = 0x0225;
inline constexpr UINT WM_MDITILE = 0x0226;
inline constexpr UINT WM_MDICASCADE = 0x0227;
inline constexpr UINT WM_MDIICONARRANGE = 0x0228;
inline constexpr UINT WM_MDIGETACTIVE = 0x0229;
inline constexpr UINT WM_DROPFILES = 0x0233;
// Numbers from here up belong to window classes and the program, so the same number can mean
// different things to different windows.
inline constexpr UINT WM_USER = 0x0400;

// First and last bound a message range, both ends included. The key range 0x0100 to 0x0109 takes
// in the WM_SYS key messages as well as the plain ones.
inline constexpr UINT WM_KEYFIRST = WM_KEYDOWN;
inline constexpr UINT WM_KEYLAST = 0x0109;
// The mouse range covers moves, the three buttons and the wheel. Nonclient mouse messages (0x00A0
// to 0x00A9) lie outside it, so a filter on this range does not see them.
inline constexpr UINT WM_MOUSEFIRST = WM_MOUSEMOVE;
inline constexpr UINT WM_MOUSELAST = WM_MOUSEWHEEL;

// ---- message parameters ----
// WM_ACTIVATE
inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;
inline constexpr WPARAM WA_CLICKACTIVE = 2;
// WM_SIZE
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;
// WM_MOUSEACTIVATE results
inline constexpr LRESULT MA_ACTIVATE = 1;
inline constexpr LRESULT MA_NOACTIVATE = 3;
// Hit-test codes (WM_SETCURSOR's low lParam word)
inline constexpr int HTERROR = -2;
// The codes can be negative, so the low word has to be sign-extended before it is compared:
// HTERROR arrives as 0xFFFE, which reads as 65534 when taken as unsigned.
inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;
inline constexpr int HTSYSMENU = 3;
inline constexpr int HTGROWBOX = 4;
inline constexpr int HTMINBUTTON = 8;
inline constexpr int HTMAXBUTTON = 9;
inline constexpr int HTBORDER = 18;
// WM_SYSCOMMAND
inline constexpr WPARAM SC_CLOSE = 0xF060;
// WM_MDITILE
inline constexpr WPARAM MDITILE_VERTICAL = 0;
inline constexpr WPARAM MDITILE_HORIZONTAL = 1;
// Scroll requests (WM_HSCROLL, WM_VSCROLL low word)
inline constexpr int SB_LINEUP = 0;
// Horizontal and vertical bars share these codes, so "up" also stands for left and "down" for
// right.
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_ENDSCROLL = 8;

// ---- control notifications (WM_COMMAND high word) ----
inline constexpr int BN_CLICKED = 0;
// An edit's code shares wParam with the control id: EN_CHANGE from control 5 is 0x03000005.
// BN_CLICKED is 0, so its wParam is just the id.
inline constexpr int EN_SETFOCUS = 0x0100;
inline constexpr int EN_KILLFOCUS = 0x0200;
inline constexpr int EN_CHANGE = 0x0300;
inline constexpr int EN_UPDATE = 0x0400;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// ---- window styles ----
inline constexpr uint32_t WS_OVERLAPPED = 0x00000000;
// WS_OVERLAPPED is 0 and cannot be tested with a mask; an overlapped window is one with neither
// this bit nor WS_CHILD. This is the top bit of 32, so styles are kept unsigned.
inline constexpr uint32_t WS_POPUP = 0x80000000;
inline constexpr uint32_t WS_CHILD = 0x40000000;
// CreateWindowEx's x (and cx): no position (size) of the caller's; the layer chooses.
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);
inline constexpr uint32_t WS_MINIMIZE = 0x20000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_DISABLED = 0x08000000;
inline constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr uint32_t WS_MAXIMIZE = 0x01000000;
// The caption is two bits, WS_BORDER 0x00800000 and WS_DLGFRAME 0x00400000 together. A test must
// compare the masked value with WS_CAPTION itself, as a plain nonzero test also accepts a window
// that has only a border.
inline constexpr uint32_t WS_CAPTION = 0x00C00000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
inline constexpr uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr uint32_t WS_VSCROLL = 0x00200000;
inline constexpr uint32_t WS_HSCROLL = 0x00100000;
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
inline constexpr uint32_t WS_THICKFRAME = 0x00040000;
// This bit and the next have a second meaning on top-level windows, where Win32 reads them as the
// minimize and maximize boxes. That is why WS_OVERLAPPEDWINDOW, 0x00CF0000, contains both.
inline constexpr uint32_t WS_GROUP = 0x00020000;
inline constexpr uint32_t WS_TABSTOP = 0x00010000;
inline constexpr uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;

// Extended styles live in a word of their own (GWL_EXSTYLE) and reuse the bits of the plain ones:
// WS_EX_CONTROLPARENT equals WS_TABSTOP and WS_EX_NOACTIVATE equals WS_DISABLED. Both are
// uint32_t, so the compiler does not notice a mix-up.
inline constexpr uint32_t WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr uint32_t WS_EX_TOPMOST = 0x00000008;
inline constexpr uint32_t WS_EX_ACCEPTFILES = 0x00000010;
inline constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr uint32_t WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr uint32_t WS_EX_CONTROLPARENT = 0x00010000;
inline constexpr uint32_t WS_EX_NOACTIVATE = 0x08000000;

// Button styles the layer looks at.
inline constexpr uint32_t BS_DEFPUSHBUTTON = 0x00000001;

// ---- class styles ----
inline constexpr uint32_t CS_VREDRAW = 0x0001;
inline constexpr uint32_t CS_HREDRAW = 0x0002;
// Without this style, the second press of a double click arrives as another plain button-down
// message.
inline constexpr uint32_t CS_DBLCLKS = 0x0008;
inline constexpr uint32_t CS_OWNDC = 0x0020;
inline constexpr uint32_t CS_SAVEBITS = 0x0800;

// ---- GetWindowLongPtr indices ----
inline constexpr int GWLP_WNDPROC = -4;
// Indices of the system's own fields are negative because Win32 uses zero and up for byte offsets
// into a window's extra memory.
inline constexpr int GWLP_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_USERDATA = -21;

// ---- ShowWindow commands ----
inline constexpr int SW_HIDE = 0;
// These are single commands, not flags: 3 is not 1 combined with 2. Some come in pairs that differ
// in activation: 1 with 4, 2 with 7, and 5 with 8.
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// ---- SetWindowPos ----
inline const HWND HWND_TOP = nullptr;
// A marker for the z-order argument, not a window, so it must not be used as a handle elsewhere.
// It is const and not constexpr because a reinterpret_cast is not allowed in a constant
// expression.
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
// The SWP_NO flags switch things off, so flags of 0 mean move, resize, restack and activate at
// once. To change only the stacking order, pass SWP_NOSIZE, SWP_NOMOVE and SWP_NOACTIVATE, 0x0013.
inline constexpr uint32_t SWP_NOSIZE = 0x0001;
inline constexpr uint32_t SWP_NOMOVE = 0x0002;
inline constexpr uint32_t SWP_NOZORDER = 0x0004;
inline constexpr uint32_t SWP_NOREDRAW = 0x0008;
inline constexpr uint32_t SWP_NOACTIVATE = 0x0010;
inline constexpr uint32_t SWP_SHOWWINDOW = 0x0040;
inline constexpr uint32_t SWP_HIDEWINDOW = 0x0080;

// ---- PeekMessage ----
inline constexpr UINT PM_NOREMOVE = 0;
inline constexpr UINT PM_REMOVE = 1;

// ---- GetQueueStatus flags ----
inline constexpr UINT QS_KEY = 0x0001;
// The flags combine into a mask: moves and buttons together are 0x0006, and adding QS_KEY gives
// 0x0007.
inline constexpr UINT QS_MOUSEMOVE = 0x0002;
inline constexpr UINT QS_MOUSEBUTTON = 0x0004;
inline constexpr UINT QS_POSTMESSAGE = 0x0008;
inline constexpr UINT QS_TIMER = 0x0010;
inline constexpr UINT QS_PAINT = 0x0020;
inline constexpr UINT QS_SENDMESSAGE = 0x0040;
inline constexpr UINT QS_HOTKEY = 0x0080;

// ---- mouse-key flags (wParam of mouse messages) ----
inline constexpr WPARAM MK_LBUTTON = 0x0001;
// These bits are not virtual keys, though the numbers overlap: MK_MBUTTON is 0x10, which is
// VK_SHIFT as a key code, while MK_SHIFT is 0x04, which is VK_MBUTTON.
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// ---- virtual keys ----
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_PAUSE = 0x13;
inline constexpr int VK_CAPITAL = 0x14;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
// Key codes from here to VK_DELETE share numbers with printable characters: VK_LEFT 0x25 is '%'
// and VK_DELETE 0x2E is '.'. A WM_KEYDOWN wParam must therefore not be read as the character of a
// WM_CHAR.
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
// The ten keypad digits are consecutive, so digit n is VK_NUMPAD0 + n; 7 is 0x67, and 9 ends just
// below VK_MULTIPLY.
inline constexpr int VK_NUMPAD0 = 0x60;
inline constexpr int VK_MULTIPLY = 0x6A;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SUBTRACT = 0x6D;
inline constexpr int VK_DECIMAL = 0x6E;
inline constexpr int VK_DIVIDE = 0x6F;
// Function keys are consecutive, so Fn is VK_F1 + n - 1: F10 is 0x79 and F24 is 0x70 + 23 = 0x87.
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F4 = 0x73;
inline constexpr int VK_F5 = 0x74;
inline constexpr int VK_F6 = 0x75;
inline constexpr int VK_F10 = 0x79;
inline constexpr int VK_F15 = 0x7E;
inline constexpr int VK_F24 = 0x87;
// The characters shown beside the OEM keys are those of a US keyboard; other layouts can put other
// characters on the same codes.
inline constexpr int VK_OEM_1 = 0xBA;       // ;:
inline constexpr int VK_OEM_PLUS = 0xBB;    // =+
inline constexpr int VK_OEM_COMMA = 0xBC;   // ,<
inline constexpr int VK_OEM_MINUS = 0xBD;   // -_
inline constexpr int VK_OEM_PERIOD = 0xBE;  // .>
inline constexpr int VK_OEM_2 = 0xBF;       // /?
inline constexpr int VK_OEM_3 = 0xC0;       // `~
inline constexpr int VK_OEM_4 = 0xDB;       // [{
inline constexpr int VK_OEM_5 = 0xDC;       // \|
inline constexpr int VK_OEM_6 = 0xDD;       // ]}
inline constexpr int VK_OEM_7 = 0xDE;       // '"

// Key-message lParam bits.
inline constexpr LPARAM KF_REPEAT_BIT = LPARAM(1) << 30;  // the key was already down (auto-repeat)
// The shift is made in LPARAM and not in int, where bit 31 would be the sign bit.
inline constexpr LPARAM KF_UP_BIT = LPARAM(1) << 31;      // a release
inline constexpr LPARAM KF_ALTDOWN_BIT = LPARAM(1) << 29;

// ---- system metrics ----
inline constexpr int SM_CXSCREEN = 0;
// These are indices to ask a metric by, not sizes in pixels.
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
inline constexpr int SM_SWAPBUTTON = 23;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CYSMCAPTION = 51;

// ---- message box ----
inline constexpr UINT MB_OK = 0x00000000;
// The low hex digit is one choice of buttons and not a set of flags, and the next digit is one
// icon: MB_ICONEXCLAMATION 0x30 has the bits of both MB_ICONHAND and MB_ICONQUESTION. Mask the
// digit, then compare. MB_YESNO with MB_ICONQUESTION gives 0x24.
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONINFORMATION = 0x00000040;
inline constexpr UINT MB_TASKMODAL = 0x00002000;  // every window of the program waits for the box
inline constexpr UINT MB_TOPMOST = 0x00040000;    // the box stays above all windows
