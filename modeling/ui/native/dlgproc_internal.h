// Inside the toolkit's window procedures: what the dialog procedure shares
// with its keyboard filter and with the owner-drawn window.
#pragma once

#include <QFont>
#include <cstdint>
#include <vector>

#include "modeling/win2d/win2d_dc.h"
#include "platform/win/wintypes.h"

class kelUserObj;

// The sizing (261) and moving (263) events of a proposed window rectangle; a
// nonzero result writes the handler's rectangle back into it.
LRESULT dlg_Sizing(HWND hwnd, kelUserObj* dialog, WPARAM edge, RECT* proposed);
LRESULT dlg_Moving(HWND hwnd, kelUserObj* dialog, RECT* proposed);
// The dialog window list, entries in order (null for an empty entry).
std::vector<HWND> dlg_DialogWindows();
// The dialog's WM_COMMAND translation and its edit-focus delivery.
LRESULT dlg_Command(HWND dialogWindow, kelUserObj* dialog, WPARAM wParam, LPARAM lParam);
LRESULT dlg_EditFocus(kelUserObj* dialog, WPARAM wParam, LPARAM lParam);
// The toolkit's flags of a mouse message's key-state word, and the
// transition bit (down, up, double) of a mouse button message.
uint32_t dlg_KeyStateFlags(WPARAM keys);
uint32_t dlg_TransitionOf(UINT message);
void dlg_SetArrowCursor();

// The paint protocol: the context becomes the drawing port with the stock
// black pen and the system font; Restore (after the dispatch) makes it current
// again should the handler have made another one current and puts its pen,
// font and background colour back; the end of the session restores the port
// that was current before.
class dlg_PortSession {
  public:
    explicit dlg_PortSession(HDC dc);
    void Restore();
    ~dlg_PortSession();
    dlg_PortSession(const dlg_PortSession&) = delete;
    dlg_PortSession& operator=(const dlg_PortSession&) = delete;

  private:
    Win2dDC* context_;
    Win2dDC* kept_;
    Win2dPen pen_;
    QFont font_;
    bool hasFont_ = false;
    uint32_t bkColor_ = 0;
};
