// The tool edit bar's work-plane side and its drawing (editbar.h): the
// work-plane menu behind the coordinate-mode picture left of the fields, the
// coordinate mode that the work-plane code sets, and the row drawn into the
// bottom strip.
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/display/view/view_services.h"
#include "modeling/display/window/window_table.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_cursor.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/windows/wintable.h"
#include "modeling/windows/wintablewin.h"
#include "platform/win/winpaint.h"

namespace {

// Texts of the menu: the world and current planes, saving the active plane
// as a new one, and showing or hiding the work plane.
constexpr uint32_t kTextSavePlane = 4662;
constexpr uint32_t kTextShowPlane = 1781;
constexpr uint32_t kTextHidePlane = 1782;
// The menu's number; its items are numbered from 1 in the order added.
constexpr int32_t kPlaneMenu = 249;
// The work-plane menu command that shows or hides the work plane.
constexpr int16_t kShowPlaneCommand = 18;
// The coordinate-mode pictures: world and work plane.
constexpr int32_t kWorldPicture = -6315;
constexpr int32_t kPlanePicture = -6316;
// System colours of the etched line under the row.
constexpr int kButtonShadow = 0;
constexpr int kWindowColour = 1;

bool IsActivePlane(CPClass* plane) {
    if (ActivePlane == nullptr || plane == nullptr)
        return false;
    const uint8_t sub = plane->IsSubType(ENT_QUERY_VALUE);
    return ActivePlane->GetId() == plane->GetId() ||
           (sub == CP_SUBTYPE_WORLD && ActivePlane->IsSubType(ENT_QUERY_VALUE) == CP_SUBTYPE_WORLD);
}

std::string PlaneName(CPClass* plane) {
    char name[256] = {};
    plane->GetName(name, sizeof name);
    return name;
}

void PortToCurrentWindow() {
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
}

}  // namespace

bool EditBar::OnClick(int16_t x, int16_t y) {
    if (y <= top_ || y >= top_ + height_)
        return false;
    if (x < 23 || x >= left_)
        return false;
    WorkPlaneMenu(x, y);
    // The press belongs to the menu: wait until the button is up.
    while (input_StillDown() != 0) {
    }
    return true;
}

void EditBar::WorkPlaneMenu(int16_t x, int16_t y) {
    std::vector<CPClass*> planes = {cp_GetGlobalPlane(true), cp_GetCurrentPlane(true)};
    PopupMenu menu(kPlaneMenu);
    int32_t number = 0;
    auto add = [&](const std::string& text, bool checked) {
        menu.AddItem(++number, text.c_str());
        if (checked)
            if (kelMenuItem* item = menu.GetMenu()->FindItem(kel_CommandId(kPlaneMenu, number)))
                item->Check(true);
    };
    for (CPClass* plane : planes)
        if (plane != nullptr)
            add(PlaneName(plane), IsActivePlane(plane));
    menu.AddSeparator();
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        auto* plane = dynamic_cast<CPClass*>(e->GetEntity());
        if (plane == nullptr || plane->Flags().deleteState != ENT_LIVE ||
            plane->IsSubType(ENT_QUERY_VALUE) != CP_SUBTYPE_NAMED)
            continue;
        planes.push_back(plane);
        add(PlaneName(plane), IsActivePlane(plane));
    }
    // Planes that could not be made hold no item.
    std::vector<CPClass*> byItem;
    for (CPClass* plane : planes)
        if (plane != nullptr)
            byItem.push_back(plane);
    menu.AddSeparator();
    const int32_t saveItem = number + 1;
    add(app_Text(kTextSavePlane), false);
    menu.AddSeparator();
    const int32_t showItem = number + 1;
    const bool shown = ActivePlane != nullptr && ActivePlane->GetFlag() != 0;
    add(app_Text(shown ? kTextHidePlane : kTextShowPlane), false);

    int16_t sx = x, sy = y;
    win_ClientToScreen(hostWindow_, &sx, &sy);
    const int32_t chosen = menu.TrackInWindow(hostWindow_, sx, sy, 0, nullptr);
    if (chosen == saveItem) {
        CPClass* plane = cp_FindPlane(cp_DefaultName().c_str(), CP_SUBTYPE_NAMED, 0, true);
        if (plane != nullptr && ActivePlane != nullptr)
            plane->CopyPlane(*ActivePlane);
    } else if (chosen == showItem) {
        app_DoMenuCommand(CP_MENU, kShowPlaneCommand);
    } else if (chosen >= 1 && static_cast<std::size_t>(chosen) <= byItem.size()) {
        cp_SetActive(byItem[static_cast<std::size_t>(chosen - 1)], true);
    }
}

uint8_t EditBar::SetCoordMode(int16_t mode, bool redraw) {
    const uint8_t previous = coordMode_;
    if (ActivePlane == nullptr)
        return previous;
    coordMode_ = mode == 0 || mode == 2 ? EDITBAR_PLANE : EDITBAR_WORLD;
    if (mode == 0) {
        // The active plane becomes the stored current plane.
        if (CPClass* current = cp_GetCurrentPlane(true)) {
            current->CopyPlane(*ActivePlane);
            ActivePlane->Flags().entityId = current->GetId();
            ActivePlane->SetSubType(CP_SUBTYPE_CURRENT);
        }
    }
    ActivePlane->UpdateDisplayAxes();
    win_ActivateWindow(hostWindow_, 0);
    if (redraw)
        view_RedrawCurrentView();
    cp_UpdateMenu(nullptr);
    // The shown coordinates follow the new plane.
    Setup(callback_, autoApply_);
    return previous;
}

void EditBar::Draw(bool full) {
    if (!win_IsValidWindow(hostWindow_))
        return;
    win_ActivateWindow(hostWindow_, 0);
    const auto bottom = static_cast<int16_t>(top_ + height_ + 2);
    win2d_FillRect(1, 0, top_, static_cast<int16_t>(full ? left_ + width_ : left_), bottom, 0);
    if (full) {
        for (int i = 0; i < EDITBAR_FIELDS; ++i) {
            if (!shown_[i])
                continue;
            InvalidateRect(labelWindow_[i], nullptr, true);
            InvalidateRect(editWindow_[i], nullptr, true);
        }
        if (ButtonsInUse()) {
            InvalidateRect(leftButton_, nullptr, true);
            InvalidateRect(rightButton_, nullptr, true);
        }
    }
    win2d_DrawBitmap(16, 22, static_cast<int16_t>(top_ + 1), static_cast<int16_t>(left_ - 1),
                     static_cast<int16_t>(top_ + height_ - 1),
                     coordMode_ == EDITBAR_WORLD ? kWorldPicture : kPlanePicture, 0);
    const auto right = static_cast<int16_t>(left_ + width_);
    win2d_SetColor(win2d_GetSystemColor(kButtonShadow, nullptr));
    win2d_DrawLine(300, bottom, right, bottom);
    win2d_SetColor(win2d_GetSystemColor(kWindowColour, nullptr));
    win2d_DrawLine(300, static_cast<int16_t>(bottom + 1), right, static_cast<int16_t>(bottom + 1));
    PortToCurrentWindow();
}
