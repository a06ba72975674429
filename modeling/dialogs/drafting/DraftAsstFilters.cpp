// The "Snap Filters" tool window (see DraftAsstFilters.h).
#include "modeling/dialogs/drafting/DraftAsstFilters.h"

#include <memory>
#include <string>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/snap/scdata.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/dialog/dialog_services.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Shows the snap settings held in gSCData as a column of check boxes in one modeless window. The
// table kBoxes drives everything: it gives the order of the boxes and says which setting each one
// reads and writes. Refresh copies the settings into the boxes and HandleEvent copies a click
// back, so code that changes a setting elsewhere has to call DraftAsstFilters_Refresh. The single
// window object lives behind Window(), and DraftAsstFilters_Show creates, opens, closes and
// destroys it according to the mode.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 2567;
constexpr uint32_t kModeless = 0x8000000;
constexpr int16_t kWindowMenu = 138;
constexpr int16_t kWindowMenuItem = 14;
// Names both the dialog for its base class and the section that holds the start-up flag.
constexpr const char* kSection = "SnapFiltersDlg";
constexpr const char* kStartupKey = "DisplayAtStartup";

// What a box mirrors.
enum class Mirror { Switch, Filter, Project, WorkPlaneOnly };

struct Box {
    // For a Filter box the id also selects the filter, see FilterOf, so it cannot be renumbered
    // freely.
    int32_t id;
    uint32_t text;
    Mirror mirror;
};

// Top to bottom, in creation order.
constexpr Box kBoxes[] = {
    {SNAPFILTERS_SWITCH, 2568, Mirror::Switch},
    {103, 2569, Mirror::Filter},
    {102, 2570, Mirror::Filter},
    {105, 2571, Mirror::Filter},
    {112, 2572, Mirror::Filter},
    {119, 2573, Mirror::Filter},
    {104, 2574, Mirror::Filter},
    {121, 2575, Mirror::Filter},
    {106, 2576, Mirror::Filter},
    {SNAPFILTERS_PROJECT, 2577, Mirror::Project},
    {110, 4444, Mirror::Filter},
    {SNAPFILTERS_WORKPLANE_ONLY, 5216, Mirror::WorkPlaneOnly},
};

// The filter number is the distance of the box's id from the switch's id, and is meaningful only
// for boxes marked Mirror::Filter.
int16_t FilterOf(int32_t id) {
    return static_cast<int16_t>(id - SNAPFILTERS_SWITCH);
}

// Null for an id that is not in the table; HandleEvent uses that to leave foreign controls to the
// base class.
const Box* BoxOf(int32_t id) {
    for (const Box& b : kBoxes)
        if (b.id == id)
            return &b;
    return nullptr;
}

// The holder is made on the first call and never freed, so no destructor runs for it at program
// exit. The window itself goes away only through SNAPFILTERS_DELETE or a failed creation.
std::unique_ptr<kelDraftAsstFiltersDlgC>& Window() {
    static auto* window = new std::unique_ptr<kelDraftAsstFiltersDlgC>;
    return *window;
}

// A window that was closed but not deleted still exists and counts as not shown.
bool Shown() {
    return Window() != nullptr && Window()->IsOpen();
}

std::string SettingsPath() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS);
}

// The box's value in the state (the switch itself excluded).
int16_t StateOf(const Box& b) {
    switch (b.mirror) {
        case Mirror::Switch:
            return gSCData->GetOption(1);
        case Mirror::Filter:
            return gSCData->GetSnapFilter(FilterOf(b.id));
        case Mirror::Project:
            // An argument of -1 reads the option; HandleEvent passes 0 or 1 to set it.
            return gSCData->ProjectToPlaneOption(-1);
        case Mirror::WorkPlaneOnly:
            return gSCData->WorkPlaneFilterOption(-1);
    }
    return 0;
}

}  // namespace

kelDraftAsstFiltersDlgC::kelDraftAsstFiltersDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(106, 182), flags, helpValue, kSection) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    SetMenuCommand(kWindowMenu, kWindowMenuItem);
    // Twelve boxes at a pitch of 14 start at 4, so the last runs from 158 to 171 in a dialog 182
    // high. A thirteenth would end at 185 and needs a taller dialog.
    int16_t top = 4;
    for (const Box& b : kBoxes) {
        AddControl(new kelCheckBtnControl(this, b.id, 0, IString_Text(b.text).c_str(),
                                          dlg_UnitRect(6, top, 102, static_cast<int16_t>(top + 13))));
        top = static_cast<int16_t>(top + 14);
    }
}

kelDraftAsstFiltersDlgC::~kelDraftAsstFiltersDlgC() {
    SavePosition();
    // Closing takes the menu's check mark away.
    Close();
}

// With the switch off, the other boxes are shown cleared and disabled, but their settings are not
// changed; they reappear when it is turned on again.
void kelDraftAsstFiltersDlgC::Refresh() {
    if (gSCData == nullptr)
        return;
    const bool on = gSCData->GetOption(1) != 0;
    for (const Box& b : kBoxes) {
        auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(b.id));
        if (box == nullptr)
            continue;
        if (b.mirror == Mirror::Switch) {
            box->SetCheck(on ? 1 : 0);
            continue;
        }
        box->SetCheck(on && StateOf(b) != 0 ? 1 : 0);
        box->Enable(on ? 1 : 0);
    }
}

void kelDraftAsstFiltersDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        // Showing the window (DoModal) puts the check mark on its menu row.
        Refresh();
        event->result = 1;
        return;
    }
    const Box* b = BoxOf(controlId);
    if (b != nullptr && event->group == KEL_GROUP_CHECKBTN && event->code == KEL_CHECK_CLICKED) {
        auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(controlId));
        if (gSCData != nullptr && box != nullptr) {
            const int16_t checked = box->IsChecked() ? 1 : 0;
            switch (b->mirror) {
                case Mirror::Switch:
                    gSCData->SetOption(1, checked);
                    // The switch decides whether the other boxes are enabled and what they show,
                    // so all of them are redrawn from the settings.
                    Refresh();
                    break;
                case Mirror::Filter:
                    gSCData->SetSnapFilter(FilterOf(controlId), checked, 1);
                    break;
                case Mirror::Project:
                    gSCData->ProjectToPlaneOption(checked);
                    break;
                case Mirror::WorkPlaneOnly:
                    gSCData->WorkPlaneFilterOption(checked);
                    // Of all the boxes, only this one follows its change with a reset of the snap
                    // data.
                    gSCData->Reset(2);
                    break;
            }
        }
        // The click counts as handled even when there is no snap data to write to.
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

void DraftAsstFilters_Show(int16_t mode) {
    std::unique_ptr<kelDraftAsstFiltersDlgC>& window = Window();
    // Resolved to show or close first, so the switch below needs no case for it.
    if (mode == SNAPFILTERS_TOGGLE)
        mode = Shown() ? SNAPFILTERS_CLOSE : SNAPFILTERS_SHOW;
    switch (mode) {
        case SNAPFILTERS_STARTUP: {
            IniFile settings(SettingsPath(), true);
            // Without a stored flag the window stays closed at start-up.
            if (!settings.GetBool(kSection, kStartupKey, false))
                return;
            dlg_Services().SetLeaveToolFlag(1);
            DraftAsstFilters_Show(SNAPFILTERS_SHOW);
            return;
        }
        case SNAPFILTERS_STORE: {
            IniFile settings(SettingsPath(), true);
            // Records whether the window is open at this moment, so storing has to come before
            // closing or deleting; afterwards it would write false.
            settings.WriteBool(kSection, kStartupKey, Shown());
            return;
        }
        case SNAPFILTERS_CLOSE:
            // Only closes the window; the object stays and the next show reuses it.
            if (window != nullptr)
                window->Close();
            return;
        case SNAPFILTERS_DELETE:
            window.reset();
            return;
        case SNAPFILTERS_SHOW:
            if (window == nullptr) {
                window = std::make_unique<kelDraftAsstFiltersDlgC>(0, kModeless);
                // If no native window came up, the object is dropped, so the next call tries again
                // from the start.
                if (window->GetHwnd() == nullptr) {
                    window.reset();
                    return;
                }
            }
            // A second show of an open window does nothing.
            if (!window->IsOpen())
                window->DoModal();
            return;
        default:
            return;
    }
}

void DraftAsstFilters_Hide(bool keepOnScreen) {
    std::unique_ptr<kelDraftAsstFiltersDlgC>& window = Window();
    if (window == nullptr)
        return;
    // Any collapsed state is undone first, so the window has its full size whether it then stays
    // or closes.
    window->SetCollapseEdges(DLG_EDGE_NONE, DLG_EDGE_NONE);
    window->Expand();
    if (keepOnScreen)
        win_KeepWindowOnScreen(window.get());
    else
        window->Close();
}

// Does nothing before the first show or after a delete. A closed window is refreshed too.
void DraftAsstFilters_Refresh() {
    if (Window() != nullptr)
        Window()->Refresh();
}

// Null while no window exists. Window() keeps ownership, so callers must not delete the pointer or
// hold it past SNAPFILTERS_DELETE.
kelDraftAsstFiltersDlgC* DraftAsstFilters_Window() {
    return Window().get();
}
