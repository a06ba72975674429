// Dialog names, the placement memory, placing against a reference window,
// collapsing and keeping windows on screen (see dialog.h and placement.h).
//
// A dialog window is a top-level window, so its geometry is handled in
// screen coordinates. Only the position stored in the settings file is kept,
// for a dialog owned by another dialog, in the owner's client coordinates, so
// that such a dialog comes back at the same place beside its owner.
#include <cstdio>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/dialog_services.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/windows/wintable.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winwindow.h"

namespace {

// The caption's options menu: the two palette kinds (items 1 and 2, which do
// not apply to dialogs), a separator, and the four collapse edges (4 to 7).
constexpr int32_t kOptionsMenuBase = 60;
constexpr uint32_t kOptionStrings[] = {4621, 4622, 0, 4623, 4624, 4625, 4626};

}  // namespace

const char* kelDialog::GetIniFileName(char* buffer, std::size_t size) {
    static const std::string path = FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS);
    if (buffer && path.size() < size)
        STR_CopyN(buffer, path.c_str(), size);
    return path.c_str();
}

const char* kelDialog::GetName(char* buffer, std::size_t size) {
    const char* text = nullptr;
    if (hasName_) {
        text = name_.c_str();
    } else {
        char title[64] = {0};
        win_GetText(GetHwnd(), title, sizeof title);
        if (title[0]) {
            nameBuffer_ = title;
        } else {
            char number[32];
            std::snprintf(number, sizeof number, "Dlg%lu",
                          static_cast<unsigned long>(static_cast<uint32_t>(GetId())));
            nameBuffer_ = number;
        }
        text = nameBuffer_.c_str();
    }
    if (!buffer)
        return text;
    STR_CopyN(buffer, text, size);
    return buffer;
}

const char* kelDialog::NextControlKey(kelControl*, uint32_t* counter, char* buffer, std::size_t size) {
    uint32_t n = counter ? ++*counter : 1;
    char key[32];
    std::snprintf(key, sizeof key, "c%lu", static_cast<unsigned long>(n));
    if (!buffer || size == 0) {
        keyBuffer_ = key;
        return keyBuffer_.c_str();
    }
    STR_CopyN(buffer, key, size);
    return buffer;
}

bool kelDialog::LoadPosition(uint32_t flags, HWND window) {
    HWND hwnd = GetHwnd();
    bool applied = false;
    if (!(flags & DLG_PLACE_NO_RESTORE)) {
        IniFile file(GetIniFileName(nullptr, 0), false);
        DlgPlacement p;
        p.allowCollapse = allowCollapse_ != 0;
        dlg_ReadPlacement(file, GetName(nullptr, 0), &p);
        allowCollapse_ = p.allowCollapse ? 1 : 0;
        lrEdge_ = p.lrEdge;
        tbEdge_ = p.tbEdge;
        if (p.hasPosition) {
            POINT at{p.position.x, p.position.y};
            if (HWND owner = win_GetParentDialog(hwnd))
                ClientToScreen(owner, &at);
            applied = Move(kelPoint{static_cast<int16_t>(at.x), static_cast<int16_t>(at.y)}, 0) != 0;
            kelRect now;
            if (applied && TestFlags(DLG_SIZABLE) && ScreenRect(&now)) {
                kelSize size = p.hasSize ? p.size
                                         : kelSize{static_cast<int16_t>(now.Width()),
                                                   static_cast<int16_t>(now.Height())};
                SetSize(size);
            }
        }
    }
    if (applied)
        return true;
    if (flags == 0)
        return false;
    kelRect now;
    if (TestFlags(DLG_SIZABLE) && ScreenRect(&now))
        SetSize(kelSize{static_cast<int16_t>(now.Width()), static_cast<int16_t>(now.Height())});
    PlaceRelative(flags, window);
    if (!IsModal() && GetParent() == nullptr)
        dlg_Services().PlaceToolWindow(this);
    return false;
}

void kelDialog::SavePosition() {
    if (!dlg_Services().SaveDialogPositions())
        return;
    DlgPlacement p;
    p.allowCollapse = allowCollapse_ != 0;
    p.lrEdge = lrEdge_;
    p.tbEdge = tbEdge_;
    kelRect r;
    bool valid = collapsed_ ? fullRect_.IsValid() : ScreenRect(&r) && r.IsValid();
    if (collapsed_)
        r = fullRect_;
    if (valid) {
        POINT at{r.left, r.top};
        if (HWND owner = win_GetParentDialog(GetHwnd()))
            ScreenToClient(owner, &at);
        p.hasPosition = true;
        p.position = kelPoint{static_cast<int16_t>(at.x), static_cast<int16_t>(at.y)};
        if (TestFlags(DLG_SIZABLE)) {
            p.hasSize = true;
            p.size = kelSize{static_cast<int16_t>(r.Width()), static_cast<int16_t>(r.Height())};
        }
    }
    IniFile file(GetIniFileName(nullptr, 0), true);
    dlg_WritePlacement(file, GetName(nullptr, 0), p);
}

bool kelDialog::PlaceRelative(uint32_t flags, HWND window) {
    HWND reference = window;
    switch (flags & DLG_PLACE_REFERENCE) {
        case DLG_PLACE_ON_FRAME:
            reference = win_FrameWindow();
            break;
        case DLG_PLACE_ON_DRAWING:
            reference = globals ? win_TableWindow(globals->CurDrawWindow) : nullptr;
            break;
        case DLG_PLACE_ON_PARENT:
            reference = GetParent() && GetParent()->GetHwnd() ? GetParent()->GetHwnd() : win_FrameWindow();
            break;
        default:
            break;
    }
    kelRect ref;
    kelRect own;
    if (!reference || !dlg_WindowScreenRect(reference, &ref) || !ScreenRect(&own) || !ref.IsValid() ||
        !own.IsValid())
        return false;
    Move(dlg_PlaceAgainst(flags, ref, own), 0);
    return true;
}

bool kelDialog::Collapse() {
    if (!open_ || !allowCollapse_ || collapsed_ || (!lrEdge_ && !tbEdge_) || IsModal())
        return false;
    kelRect full;
    kelRect strip;
    if (!ScreenRect(&full) || !dlg_CollapseStrip(full, lrEdge_, tbEdge_, &strip))
        return false;
    fullRect_ = full;
    collapsed_ = 1;
    return SetRect(strip, 0, 0) != 0;
}

bool kelDialog::Expand() {
    if (!open_ || !collapsed_ || IsModal() || !fullRect_.IsValid())
        return false;
    if (!SetRect(fullRect_, 0, 0))
        return false;
    SetZOrder(0);
    collapsed_ = 0;
    fullRect_.SetEmpty();
    return true;
}

void kelDialog::TrackCollapseMenu(int16_t x, int16_t y) {
    PopupMenu menu(kOptionsMenuBase);
    for (int32_t item = 1; item <= 7; ++item) {
        uint32_t id = kOptionStrings[item - 1];
        if (!id) {
            menu.AddSeparator();
            continue;
        }
        menu.AddItem(item, IString_GetString(id));
        IString_ReleaseString(id);
    }
    menu.EnableItem(1, false);
    menu.EnableItem(2, false);
    const bool checked[8] = {false,
                             false,
                             false,
                             false,
                             tbEdge_ == DLG_EDGE_TOP,
                             lrEdge_ == DLG_EDGE_RIGHT,
                             tbEdge_ == DLG_EDGE_BOTTOM,
                             lrEdge_ == DLG_EDGE_LEFT};
    for (int32_t item = 4; item <= 7; ++item)
        menu.CheckItem(item, checked[item]);
    int32_t menuNumber = 0;
    int32_t item = menu.TrackAt(this, x, y, 0, &menuNumber);
    if (item < 4 || item > 7)
        return;
    // The chosen edge toggles; choosing the opposite edge replaces the one set.
    const bool on = !checked[item];
    switch (item) {
        case 4:
            tbEdge_ = on ? DLG_EDGE_TOP : DLG_EDGE_NONE;
            break;
        case 5:
            lrEdge_ = on ? DLG_EDGE_RIGHT : DLG_EDGE_NONE;
            break;
        case 6:
            tbEdge_ = on ? DLG_EDGE_BOTTOM : DLG_EDGE_NONE;
            break;
        case 7:
            lrEdge_ = on ? DLG_EDGE_LEFT : DLG_EDGE_NONE;
            break;
        default:
            break;
    }
}

void DLG_CollapseAllExcept(kelDialog* dialog) {
    for (int32_t i = gDialogList.GetCount(); i-- > 0;)
        if (kelDialog* d = gDialogList.GetAt(i); d && d != dialog)
            d->Collapse();
}

void DLG_CollapseOthers(kelUserObj* except) {
    DLG_CollapseAllExcept(dynamic_cast<kelDialog*>(except));
}

void win_KeepWindowOnScreen(kelUserObj* object) {
    kelRect window;
    if (!object || !dlg_WindowScreenRect(object->GetHwnd(), &window) || !window.IsValid())
        return;
    DlgScreenFit fit = dlg_FitIntoWorkArea(dlg_WorkArea(), window);
    if (fit.dx || fit.dy) {
        if (object->GetKind() == KEL_KIND_DIALOG)
            object->Move(kelPoint{static_cast<int16_t>(window.left + fit.dx),
                                  static_cast<int16_t>(window.top + fit.dy)},
                         0);
        else
            object->MoveBy(kelPoint{fit.dx, fit.dy});
    }
    if (fit.resized)
        object->SetSize(fit.size);
}

void DLG_KeepAllOnScreen() {
    for (int32_t i = 0; i < gDialogList.GetCount(); ++i)
        if (kelDialog* d = gDialogList.GetAt(i))
            win_KeepWindowOnScreen(d);
}
