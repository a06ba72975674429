// The native menu layer and the accelerator table (see nativemenu.h).
#include "modeling/ui/native/nativemenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "modeling/ui/native/dlgproc.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintable.h"
#include "platform/win/wininput.h"
#include "platform/win/winmessages.h"
#include "platform/win/wintext.h"
#include "platform/win/winwindow.h"

// Keeps menus as handles over QMenu objects and sends each chosen row either to the frame or to
// the caller of a popup. One shared MenuState holds the live handles, the installed bar and the
// accelerators, and a handle is looked up in the live set before it is read. Rows are QActions
// that carry their command id and state bits as dynamic properties, which the getters and the
// accelerator match read back. Accelerators are registered as rows are appended but take effect
// only when win_SetMenuBar copies them into the table that win_TranslateAccelerator searches.
struct HMENU__ {
    std::unique_ptr<QMenu> menu;  // the rows; a bar's are shown in the frame's menu bar
};

// A row takes its own pixmap copy of the image, so the bitmap may be deleted once the row is
// appended.
struct WinBitmap {
    QImage image;
};

namespace {

constexpr const char* kIdProperty = "winMenuId";
constexpr const char* kStateProperty = "winMenuState";

struct MenuState {
    std::set<HMENU> live;
    HMENU installed = nullptr;
    std::vector<ACCEL> accelerators;  // registered, in order; never emptied
    std::vector<ACCEL> table;         // made at the last installation of a bar
    int tracking = 0;                 // popups being shown
    int32_t tracked = 0;              // the command chosen in the popup shown
};

MenuState& M() {
    static MenuState m;
    return m;
}

// The live check comes before the dereference, so a destroyed handle gives null instead of a read
// of freed memory.
QMenu* Q(HMENU menu) {
    return IsMenu(menu) ? menu->menu.get() : nullptr;
}

// With three rows, position 1 reads index 0 and position 3 reads index 2; 0 and 4 give null, as
// does a dead menu.
QAction* RowAt(HMENU menu, int16_t position) {
    QMenu* q = Q(menu);
    if (!q || position < 1 || position > q->actions().size())
        return nullptr;
    return q->actions()[position - 1];
}

// Null in gives null out, because each live handle owns a QMenu. Callers therefore pass a->menu()
// directly, even for a row without a sub-menu.
HMENU MenuOf(const QMenu* q) {
    for (HMENU h : M().live)
        if (h->menu.get() == q)
            return h;
    return nullptr;
}

QMainWindow* FrameMainWindow() {
    return qobject_cast<QMainWindow*>(qwin_OuterWidget(win_FrameWindow()));
}

// A row was chosen: a popup being shown answers it, anything else is a
// command for the frame.
void Chosen(int32_t id) {
    // Qt triggers the row from inside RunPopup's event loop, so the count is still above 0 when a
    // popup's choice arrives here.
    if (M().tracking > 0) {
        M().tracked = id;
        return;
    }
    // Only the low 16 bits travel: id 0x12345 arrives as 0x2345. The high word stays 0, while an
    // accelerator sends 1 there.
    if (HWND frame = win_FrameWindow())
        PostMessage(frame, WM_COMMAND, static_cast<WPARAM>(id & 0xFFFF), 0);
}

// The QMenu is the action's parent, so the row dies with its menu, and win_DeleteMenuItem uses
// that parent to tell owned rows. The id is captured by value; changing the property later would
// not change the command sent.
QAction* NewRow(HMENU menu, int32_t id, const QString& text) {
    auto* a = new QAction(text, menu->menu.get());
    a->setProperty(kIdProperty, id);
    a->setProperty(kStateProperty, 0u);
    QObject::connect(a, &QAction::triggered, [id]() { Chosen(id); });
    menu->menu->addAction(a);
    return a;
}

// Registers the accelerator of a row and appends its key text to the row's text.
void RegisterAccelerator(int32_t id, std::string* text, int8_t key, uint8_t modifiers) {
    if (key == 0)
        return;
    ACCEL a;
    a.cmd = static_cast<uint16_t>(id);
    auto k = static_cast<uint8_t>(key);
    a.key = k;
    bool modifier = true;
    // The first bit that matches wins: modifiers 3 gives Ctrl alone.
    if (modifiers & 1) {
        a.fVirt = FCONTROL;
        *text += "\tCtrl+";
        // Ctrl with a letter is typed as a control character: 'S' is 83, so the key becomes 19,
        // while the row's text still shows S.
        if (k >= 'A' && k <= 'Z')
            a.key = static_cast<uint16_t>(k - 64);
    } else if (modifiers & 2) {
        a.fVirt = FALT;
        *text += "\tAlt+";
    } else if (modifiers & 4) {
        a.fVirt = FSHIFT;
        *text += "\tShift+";
    } else {
        modifier = false;
    }
    if (!modifier)
        *text += "\t";
    // Compares the signed value, since k holds the same key as 243. The virtual-key flag is added
    // to the modifier already set, so Alt with F4 keeps both.
    if (key == WIN_MENU_KEY_F4) {
        a.key = VK_F4;
        a.fVirt |= FVIRTKEY;
        *text += "F4";
    } else {
        *text += static_cast<char>(k);
    }
    M().accelerators.push_back(a);
}

void Destroy(HMENU menu) {
    if (!IsMenu(menu))
        return;
    // Sub-menus go first, depth first. actions() returns a copy of the list, so destroying a
    // sub-menu, which removes its row, does not disturb the loop.
    for (QAction* a : menu->menu->actions())
        if (HMENU sub = MenuOf(a->menu()))
            Destroy(sub);
    if (M().installed == menu) {
        if (QMainWindow* mw = FrameMainWindow())
            mw->menuBar()->clear();
        M().installed = nullptr;
    }
    // The handle leaves the live set before it is freed, so later calls with it are refused.
    M().live.erase(menu);
    delete menu;
}

// The row of the installed bar or its sub-menus with the command id.
QAction* FindCommand(QMenu* q, int32_t id) {
    if (!q)
        return nullptr;
    for (QAction* a : q->actions()) {
        // A row that opens a sub-menu is searched through, and its own id is not compared.
        // Separators are skipped because they carry id 0.
        if (a->menu()) {
            if (QAction* found = FindCommand(a->menu(), id))
                return found;
        } else if (!a->isSeparator() && a->property(kIdProperty).toInt() == id) {
            return a;
        }
    }
    return nullptr;
}

bool Held(int vk) {
    return (GetKeyState(vk) & 0x8000) != 0;
}

bool Matches(const ACCEL& a, const MSG& msg) {
    if (a.fVirt & FVIRTKEY) {
        // Windows reports a key pressed with Alt as WM_SYSKEYDOWN, so both messages must be
        // accepted for Alt+F4 to match.
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
            return false;
        // Modifiers must agree exactly: Ctrl+Shift+F4 does not match an entry for Ctrl+F4.
        return msg.wParam == a.key && Held(VK_CONTROL) == ((a.fVirt & FCONTROL) != 0) &&
               Held(VK_SHIFT) == ((a.fVirt & FSHIFT) != 0) && Held(VK_MENU) == ((a.fVirt & FALT) != 0);
    }
    bool alt = (a.fVirt & FALT) != 0;
    UINT want = alt ? WM_SYSCHAR : WM_CHAR;
    // Ctrl and Shift are not tested here, because the typed character already reflects them; only
    // Alt shows, through the kind of message.
    return msg.message == want && (msg.wParam & 0xFF) == a.key;
}

int32_t RunPopup(HWND owner, QMenu* q, int16_t x, int16_t y) {
    // The popup takes its own input while it is open; the program's queue
    // waits, so that nothing else is recorded between the input that opened
    // the popup and its choice.
    ++M().tracking;
    // Cleared first, so a popup closed without a choice answers 0.
    M().tracked = 0;
    // Events handled in the loop may destroy the menu; the guarded pointer then turns null and the
    // loop ends.
    QPointer<QMenu> menu = q;
    if (QWidget* o = qwin_OuterWidget(owner ? owner : win_FrameWindow()))
        o->activateWindow();
    // popup() returns at once; the loop below makes the call wait until the menu is hidden.
    menu->popup(QPoint(x, y));
    while (menu && menu->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    --M().tracking;
    return M().tracked;
}

}  // namespace

bool IsMenu(HMENU menu) {
    return menu && M().live.count(menu) > 0;
}

// The QMenu has no parent, so the handle lives until win_DestroyMenu, or until a menu that holds
// it as a sub-menu is destroyed.
HMENU win_CreateMenu() {
    auto* h = new HMENU__;
    h->menu = std::make_unique<QMenu>();
    M().live.insert(h);
    return h;
}

HMENU win_CreatePopupMenu(const char*) {
    return win_CreateMenu();
}

int16_t win_DestroyMenu(HMENU menu) {
    if (!IsMenu(menu))
        return 0;
    Destroy(menu);
    return 1;
}

int16_t win_AppendMenuItem(HMENU menu, int32_t id, const char* text, int8_t key, uint8_t modifiers) {
    if (!IsMenu(menu) || !text)
        return 0;
    // The text with its key text, whatever their length.
    std::string label = text;
    // Must run before NewRow because it extends the label: "Save" with key 'S' and modifiers 1
    // becomes "Save\tCtrl+S".
    RegisterAccelerator(id, &label, key, modifiers);
    NewRow(menu, id, qwin_FromCp1252(label));
    return 1;
}

int16_t win_AppendSubMenu(HMENU menu, HMENU sub, int32_t id, const char* text) {
    // A menu inside itself is refused, as Destroy and FindCommand would recurse without end.
    if (!IsMenu(menu) || !IsMenu(sub) || !text || sub == menu)
        return 0;
    // This action belongs to the sub-menu's QMenu, not to the menu it is added to. It is not
    // connected to Chosen, so opening the sub-menu sends no command.
    QAction* a = sub->menu->menuAction();
    a->setText(qwin_FromCp1252(text));
    a->setProperty(kIdProperty, id);
    a->setProperty(kStateProperty, 0u);
    menu->menu->addAction(a);
    return 1;
}

int16_t win_AppendBitmapItem(HMENU menu, int32_t id, WinBitmap* bitmap) {
    if (!IsMenu(menu) || !bitmap)
        return 0;
    QAction* a = NewRow(menu, id, QString());
    a->setIcon(QIcon(QPixmap::fromImage(bitmap->image)));
    // Set on the row itself, so the icon shows even where the application hides menu icons.
    a->setIconVisibleInMenu(true);
    return 1;
}

int16_t win_AppendSeparator(HMENU menu) {
    if (!IsMenu(menu))
        return 0;
    QAction* a = menu->menu->addSeparator();
    a->setProperty(kIdProperty, 0);
    a->setProperty(kStateProperty, 0u);
    return 1;
}

int16_t win_DeleteMenuItem(HMENU menu, int16_t position) {
    QAction* a = RowAt(menu, position);
    if (!a)
        return 0;
    // The row is taken out before anything is freed. A sub-menu's action goes with its own QMenu;
    // otherwise the action is deleted only if this menu owns it.
    menu->menu->removeAction(a);
    if (HMENU sub = MenuOf(a->menu()))
        Destroy(sub);
    else if (a->parent() == menu->menu.get())
        delete a;
    return 1;
}

int16_t win_SetMenuItemState(HMENU menu, int16_t position, int16_t on, uint32_t bits) {
    QAction* a = RowAt(menu, position);
    if (!a)
        return 0;
    // The property holds the full state and Qt's flags are derived from it: 0x8 with 0x3 set gives
    // 0xB, checked and greyed; clearing 0x3 leaves 0x8.
    uint32_t state = a->property(kStateProperty).toUInt();
    state = on ? (state | bits) : (state & ~bits);
    a->setProperty(kStateProperty, state);
    a->setEnabled((state & MFS_GRAYED) == 0);
    if (!a->menu()) {
        // Checkable has to be set first, because Qt ignores setChecked(true) on an action that is
        // not checkable.
        a->setCheckable((state & MFS_CHECKED) != 0);
        a->setChecked((state & MFS_CHECKED) != 0);
    }
    return 1;
}

int16_t win_CheckMenuItem(HMENU menu, int16_t position, int16_t checked) {
    return win_SetMenuItemState(menu, position, checked, MFS_CHECKED);
}

int16_t win_EnableMenuItem(HMENU menu, int16_t position, int16_t enabled) {
    // The sense is inverted: enabled 0 sets the grey bits, any other value clears them.
    return win_SetMenuItemState(menu, position, enabled == 0, MFS_GRAYED);
}

int16_t win_GetMenuItemText(HMENU menu, int16_t position, char* buffer, int16_t size) {
    if (!buffer || size <= 0)
        return 0;
    QAction* a = RowAt(menu, position);
    if (!a) {
        buffer[0] = 0;
        return 0;
    }
    std::string text = qwin_ToCp1252(a->text());
    // One byte is kept for the terminator: size 5 cuts "Save\tCtrl+S" to "Save".
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    text.copy(buffer, n);
    buffer[n] = 0;
    buffer[size - 1] = 0;
    return 1;
}

int16_t win_SetMenuItemText(HMENU menu, int16_t position, const char* text) {
    QAction* a = RowAt(menu, position);
    if (!a || !text)
        return 0;
    // Replaces the whole text, key text included; the registered accelerator and the command id
    // stay as they were.
    a->setText(qwin_FromCp1252(text));
    return 1;
}

int16_t win_GetMenuItemCount(HMENU menu) {
    QMenu* q = Q(menu);
    return q ? static_cast<int16_t>(q->actions().size()) : 0;
}

int32_t win_GetMenuItemId(HMENU menu, int16_t position) {
    QAction* a = RowAt(menu, position);
    return a ? a->property(kIdProperty).toInt() : -1;
}

uint32_t win_GetMenuItemState(HMENU menu, int16_t position) {
    QAction* a = RowAt(menu, position);
    return a ? a->property(kStateProperty).toUInt() : 0;
}

int16_t win_SetMenuBar(HMENU menu) {
    QMainWindow* mw = FrameMainWindow();
    if (!mw || !IsMenu(menu))
        return 0;
    // Set before drawing, because win_DrawMenuBar takes its rows from the installed menu.
    M().installed = menu;
    win_DrawMenuBar();
    // A copy, so accelerators registered later wait for the next installation. It covers the rows
    // of all menus, not just this bar's.
    M().table = M().accelerators;
    return 1;
}

int16_t win_DrawMenuBar() {
    QMainWindow* mw = FrameMainWindow();
    if (!mw)
        return 0;
    QMenuBar* bar = mw->menuBar();
    bar->clear();  // removes the rows; they belong to their menus
    if (QMenu* q = Q(M().installed))
        bar->addActions(q->actions());
    return 1;
}

HMENU win_InstalledMenuBar() {
    return IsMenu(M().installed) ? M().installed : nullptr;
}

int16_t win_TrackPopupMenu(HWND owner, HMENU menu, int16_t x, int16_t y, int32_t, int16_t* menuId) {
    int32_t chosen = -1;
    if (Journal::IsPlaying()) {
        int32_t recorded = 0;
        JournalEvent ev;
        // A choice already taken by the player is used first; only without one is the next journal
        // event read, and it counts only if it is a menu command.
        if (win_TakePlayedPopupChoice(&recorded))
            chosen = recorded;
        else if (Journal::ReadEvent(&ev) && ev.lParam == JOURNAL_MENU_COMMAND)
            chosen = ev.message;
        win_SetDialogButtonHeld(false);
    } else if (QMenu* q = Q(menu)) {
        chosen = RunPopup(owner, q, x, y);
        win_SetDialogButtonHeld(false);
        // The popup took the release of the button that opened it: the press is
        // over. Left standing, the getter would report it with the next message of
        // the drawing window (a repaint once a dialog run from the menu closes) as a
        // new press, and the same menu would open again.
        win_EventState().ButtonState = 0;
    }
    // Nothing chosen (no menu, or no record to play) reads as a cancelled popup.
    if (chosen < 0)
        chosen = 0;
    // Id 0x0305 answers 5 and puts 3 in menuId; higher bits are dropped.
    if (menuId)
        *menuId = static_cast<int16_t>((chosen >> 8) & 0xFF);
    // A cancelled popup is written too, as 0, so that playback finds a record for it.
    if (Journal::IsRecording()) {
        JournalEvent ev;
        ev.lParam = JOURNAL_MENU_COMMAND;
        ev.message = chosen;
        Journal::WriteEvent(ev);
    }
    return static_cast<int16_t>(chosen & 0xFF);
}

int16_t win_ReleaseMenuHandle(void*) {
    return 0;
}

WinBitmap* win_LoadBitmap(int16_t resourceId) {
    QImage image = win2d_QImage(win_LoadBitmapResource(resourceId));
    if (image.isNull())
        return nullptr;
    auto* b = new WinBitmap;
    b->image = image;
    return b;
}

void win_DeleteGdiObject(WinBitmap* bitmap) {
    delete bitmap;
}

size_t win_AcceleratorCount() {
    return M().accelerators.size();
}

ACCEL win_AcceleratorAt(size_t index) {
    return index < M().accelerators.size() ? M().accelerators[index] : ACCEL{};
}

size_t win_AcceleratorTableSize() {
    return M().table.size();
}

int16_t win_TranslateAccelerator(HWND frame, const MSG* msg) {
    if (!frame || !msg)
        return 0;
    for (const ACCEL& a : M().table) {
        if (!Matches(a, *msg))
            continue;
        // A command whose row is greyed is not given; the key is taken all the same.
        QAction* row = FindCommand(Q(win_InstalledMenuBar()), a.cmd);
        // A command with no row in the installed bar, such as one from a popup menu, is still
        // sent. SendMessage has it handled before this returns, unlike a clicked row, which is
        // posted.
        if (!row || !(row->property(kStateProperty).toUInt() & MFS_GRAYED))
            SendMessage(frame, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
