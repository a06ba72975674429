// The frame window and its MDI client (see winprocs.h).
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "modeling/appstate/appstate.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winhandoff.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/winservices.h"
#include "modeling/windows/wintable.h"
#include "platform/win/wingeometry.h"
#include "platform/win/wininput.h"
#include "platform/win/winmdi.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"

namespace {

// The client's window procedure as it was before win_FrameProc put win_MDIClientProc in its place.
// It is null until that swap has returned, and win_MDIClientProc then falls back on
// qwin_MdiClientProc.
WNDPROC gMdiClientKept = nullptr;

constexpr WPARAM kTileVertical = 35353;
constexpr WPARAM kTileHorizontal = 35354;
constexpr WPARAM kArrangeIcons = 35356;
// Ids of the MDI children count up from here, so command ids from this value on can name a child
// window. Keep it above the frame's own window commands.
constexpr UINT kFirstChildId = 35358;
constexpr uint16_t kRecordCommand = 51723;  // menu 202 item 11
constexpr uint16_t kStopCommand = 51724;    // menu 202 item 12

// Null both when there is no MDI client yet and when no child is active, so callers that use the
// result as a window test it first.
HWND ActiveChild() {
    HWND client = win_MdiClient();
    return client ? reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
}

void HideToolTip() {
    win_ToolTip(0, 0, 0, nullptr);
}

// Arranging commands are carried out here, other ids go to the services, and what those do not
// know ends in DefFrameProc.
void FrameCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    HWND client = win_MdiClient();
    // The mask drops the notification part and also WIN_SHORTCUT_BASE: a built-in shortcut posted
    // as 0x10000 + 33028 comes out as the plain command 33028.
    WPARAM id = wParam & 0xFFFF;
    if (id == kTileVertical || id == kTileHorizontal || id == kArrangeIcons) {
        if (id == kArrangeIcons)
            SendMessage(client, WM_MDIICONARRANGE, 0, 0);
        else
            SendMessage(client, WM_MDITILE, id == kTileVertical ? MDITILE_VERTICAL : MDITILE_HORIZONTAL, 0);
        win_MakeCurrentWindow(ActiveChild());
        return;
    }
    // The command is recorded before it runs: what it does (a modal dialog
    // and the input that dialog takes) follows it in the journal, as it must
    // when played. Record itself is never recorded, and Stop ends the
    // recording, so neither appears in a journal.
    const bool record = Journal::IsRecording() && id != kRecordCommand && id != kStopCommand &&
                        win_Services().HasMenuCommand(static_cast<uint16_t>(id));
    if (record) {
        JournalEvent ev;
        ev.lParam = JOURNAL_MENU_COMMAND;
        ev.message = static_cast<int32_t>(id);
        // The time must not be zero: Playback takes a menu-command record without time for a popup
        // menu's choice and keeps it for the popup instead of running it.
        ev.time = 1;
        Journal::WriteEvent(ev);
    }
    MenuInvokeResult r = win_Services().InvokeMenuCommand(static_cast<uint16_t>(id));
    // A child picked from the window list arrives as an id from kFirstChildId on. DefFrameProc
    // activates that child, so it needs the unmasked parameters and must still be reached for
    // unknown ids.
    if (r == MenuInvokeResult::NotFound)
        DefFrameProc(hwnd, client, WM_COMMAND, wParam, lParam);
}

// A path that cannot be examined counts as no file. stat follows symbolic links, so a link to a
// regular file passes and a directory does not.
bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The hand-off message: a converter's report from the converter's channel, or
// a file another instance hands over, opened only when it is an existing
// regular file named by an absolute path.
void HandOff(WPARAM wParam, LPARAM source) {
    // The message carries ownership of the block: win_PostHandOff allocated it with new, and this
    // function must delete it on every path below, an unknown source included.
    auto* block = reinterpret_cast<WinHandOff*>(wParam);
    if (!block)
        return;
    // Both fields are read as C strings below, so each is ended within its own buffer whatever the
    // sender filled in.
    block->folder[WIN_HANDOFF_FOLDER_SIZE - 1] = 0;
    block->name[WIN_HANDOFF_NAME_SIZE - 1] = 0;
    WinServices& s = win_Services();
    // From the converter, the folder field holds a status word and not a path; the name field is
    // the text handed on. Any other status word is ignored.
    if (source == WIN_HANDOFF_FROM_CONVERTER) {
        if (std::strcmp(block->folder, WIN_CONVERTER_BUSY) == 0)
            s.ConverterProgress(block->name);
        else if (std::strcmp(block->folder, WIN_CONVERTER_DONE) == 0)
            s.ConverterDone(block->name);
    } else if (source == WIN_HANDOFF_FROM_INSTANCE) {
        std::string folder = block->folder;
        std::string name = block->name;
        // An empty folder stays empty and so fails the absolute-path test; adding the slash to it
        // would turn it into the root. "/a/b" with "c" gives "/a/b/c".
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        std::string path = folder + name;
        // A slash in the name is refused so that the file lies directly in the given folder;
        // "../c" does not get through.
        if (!folder.empty() && folder[0] == '/' && !name.empty() && name.find('/') == std::string::npos &&
            IsRegularFile(path))
            s.OpenNamedFile(folder, name, 0);
    }
    delete block;
}

}  // namespace

// Returns once the message is queued, before the frame has handled it. True means queued, not that
// a file was opened.
bool win_PostHandOff(const char* folder, const char* name, LPARAM source) {
    HWND frame = win_FrameWindow();
    if (!frame)
        return false;
    auto* block = new WinHandOff;
    if (folder)
        std::strncpy(block->folder, folder, WIN_HANDOFF_FOLDER_SIZE - 1);
    if (name)
        std::strncpy(block->name, name, WIN_HANDOFF_NAME_SIZE - 1);
    // Only a successful post passes the block on to HandOff. After a failed one no receiver will
    // free it, so it is deleted here.
    if (!PostMessage(frame, WIN_MSG_HANDOFF, reinterpret_cast<WPARAM>(block), source)) {
        delete block;
        return false;
    }
    return true;
}

// Cases that return 0 keep the message from DefFrameProc; the others let it do the standard MDI
// work after their own.
LRESULT win_FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WinServices& s = win_Services();
    HWND client = win_MdiClient();
    switch (message) {
        case WM_CREATE: {
            CLIENTCREATESTRUCT ccs;
            ccs.idFirstChild = kFirstChildId;
            constexpr int kDefault = static_cast<int>(0x80000000u);
            HWND c = CreateWindowEx(0, "mdiclient", nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 1,
                                    1, kDefault, kDefault, hwnd, 0, &ccs);
            if (c) {
                // The swap returns the former procedure, which win_MDIClientProc needs for
                // everything it does not finish itself. It is done before the client is first
                // shown.
                gMdiClientKept = reinterpret_cast<WNDPROC>(
                    SetWindowLongPtr(c, GWLP_WNDPROC, reinterpret_cast<intptr_t>(win_MDIClientProc)));
                ShowWindow(c, SW_SHOW);
                // The getter forwards files dropped on the client to the frame, so both kinds of
                // drop end in the WM_DROPFILES case below.
                DragAcceptFiles(c, true);
            }
            win_SetTableWindow(WIN_FRAME_INDEX, hwnd);
            win_SetTableWindow(WIN_MDICLIENT_INDEX, c);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_SIZE:
            // A minimised frame has no useful size, so the two bars keep their places until it is
            // restored.
            if (!IsIconic(hwnd)) {
                int width = LOWORD(static_cast<uintptr_t>(lParam));
                int height = HIWORD(static_cast<uintptr_t>(lParam));
                if (HWND status = win_TableWindow(s.StatusBarIndex()))
                    MoveWindow(status, 0, 0, width, 41, true);
                // With a frame area 800 high the bar starts at 758. The 41 and 42 used here must
                // agree with the 83 that win_MDIClientProc takes off the client's height.
                if (HWND bar = win_TableWindow(s.EditBarWindowIndex()))
                    MoveWindow(bar, 0, height - 42, width, 42, true);
            }
            // DefFrameProc sizes the MDI client to the whole frame area; the client's
            // WM_WINDOWPOSCHANGING then cuts out the room for the bars.
            return DefFrameProc(hwnd, client, message, wParam, lParam);
        case WM_MOVE:
            s.FrameMoved();
            return DefFrameProc(hwnd, client, message, wParam, lParam);
        case WM_ACTIVATE: {
            HideToolTip();
            // The high word tells whether the window is minimised, so only the low word is
            // compared.
            if (LOWORD(wParam) == WA_INACTIVE)
                return 0;
            LRESULT r = DefFrameProc(hwnd, client, message, wParam, lParam);
            // Focus moves on after the default handling, so that typing goes to the drawing window
            // and not to the frame.
            if (HWND child = ActiveChild())
                SetFocus(child);
            return r;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            HideToolTip();
            return 0;
        case WM_CLOSE:
            if (IsIconic(hwnd))
                ShowWindow(hwnd, SW_RESTORE);
            s.CloseHelp();
            // Closing only files a request to quit and leaves the current tool. Returning 0
            // without DefFrameProc matters, since the default handling would destroy the window at
            // once.
            if (app_State())
                app_State()->WindowRequest = APP_REQUEST_QUIT;
            s.LeaveCurrentTool();
            return 0;
        case WM_ACTIVATEAPP:
            if (wParam) {
                if (s.MainMenuBarExists()) {
                    // The menu item is enabled when any one of three sources has something: a
                    // picture, copies, or the program's own clipboard count.
                    bool internal = app_State() && app_State()->ClipboardCount() > 0;
                    s.EnableMainMenuItem(130, 7,
                                         s.ClipboardHasPicture() || s.ClipboardHasCopies() || internal);
                }
                HWND active = GetActiveWindow();
                if (active != hwnd) {
                    SetActiveWindow(hwnd);
                    UpdateWindow(active);
                }
            } else {
                HideToolTip();
            }
            return DefFrameProc(hwnd, client, message, wParam, lParam);
        case WM_DISPLAYCHANGE:
            HideToolTip();
            s.KeepAllDialogsOnScreen();
            return 0;
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            s.HoverWindow(0);
            s.CollapseAllDialogs();
            return 0;
        case WM_MOUSEWHEEL:
            if (HWND child = ActiveChild()) {
                SetFocus(child);
                // Posted and not sent, so the wheel message comes back through the getter and is
                // reported as an event of the child.
                PostMessage(child, WM_MOUSEWHEEL, wParam, lParam);
            }
            return 0;
        case WM_KEYDOWN:
            if (HWND child = ActiveChild()) {
                WinEventState& st = win_EventState();
                // win_MapKeyDown serves only as a test here. The key code and last character are
                // put back afterwards, because the key is posted to the child and must count
                // there, not for the frame as well.
                uint8_t keptCode = st.KeyCode;
                int32_t keptLast = app_State() ? app_State()->KeyState(KEY_LAST_CHAR) : 0;
                if (win_MapKeyDown(wParam, lParam)) {
                    st.KeyCode = keptCode;
                    if (app_State())
                        app_State()->KeyState(KEY_LAST_CHAR) = keptLast;
                    win_MakeCurrentWindow(child);
                    PostMessage(child, WM_KEYDOWN, wParam, lParam);
                }
            }
            return 0;
        case WM_CHAR:
            if (HWND child = ActiveChild()) {
                win_MakeCurrentWindow(child);
                PostMessage(child, WM_CHAR, wParam, lParam);
            }
            return 0;
        case WM_DROPFILES:
            win_DropFiles(reinterpret_cast<HDROP>(wParam), (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 2);
            return 0;
        case WM_COMMAND:
            FrameCommand(hwnd, wParam, lParam);
            return 0;
        case WIN_MSG_HANDOFF:
            HandOff(wParam, lParam);
            return 0;
        default:
            return DefFrameProc(hwnd, client, message, wParam, lParam);
    }
}

// Adds the hover, focus and layout handling, then passes messages on to the kept procedure.
// WM_WINDOWPOSCHANGING alone is finished here.
LRESULT win_MDIClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WinServices& s = win_Services();
    switch (message) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            s.SpaceMouseSetFocusWindow(reinterpret_cast<HWND>(wParam));
            HideToolTip();
            break;
        case WM_WINDOWPOSCHANGING: {
            // Room for the status bar above (41) and the data-entry bar below (42).
            auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
            if (wp) {
                wp->y = 41;
                // For a proposed height of 800 the client gets 717 from y 41, and so ends at 758,
                // where the data-entry bar begins.
                wp->cy -= 83;
            }
            return 0;
        }
        case WM_MOUSEMOVE:
            s.HoverWindow(0);
            s.CollapseAllDialogs();
            break;
        default:
            break;
    }
    return CallWindowProc(gMdiClientKept ? gMdiClientKept : qwin_MdiClientProc, hwnd, message, wParam,
                          lParam);
}

// WM_CREATE runs inside CreateWindowEx, so the MDI client has been set up and both table entries
// made before the frame is shown. The classes must be registered first, or the creation fails and
// null is returned.
HWND win_CreateFrame() {
    win_RegisterWindowClasses();
    RECT wa = qwin_WorkArea();
    HWND frame = CreateWindowEx(0, WIN_CLASS_FRAME, "Torvex", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, wa.left,
                                wa.top, wa.right - wa.left, wa.bottom - wa.top, nullptr, 0, nullptr);
    if (!frame)
        return nullptr;
    DragAcceptFiles(frame, true);
    // Maximised, the window manager fits the frame with its title bar and
    // borders into the work area it gives (panels and docks left free); the
    // rectangle above is the size without one.
    ShowWindow(frame, SW_MAXIMIZE);
    return frame;
}
