// The preferences dialog (see prefs_dialog.h).
#include "modeling/dialogs/preferences/prefs_dialog.h"

#include <cstdio>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/display/view/view_services.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Runs the dialog's frame, list and buttons, while the settings themselves stay with the pages.
// The constructor makes the controls only; the pages are added on the init event, when
// _PrefsGroupIter walks the manager's groups, and then the last shown page is chosen. The buttons
// act on the pages through list_, and other controls' events are forwarded to it. What is still
// unhandled after that goes to the base dialog. Storing always runs through StoreAll, which also
// remembers the shown group and redraws the view.
constexpr uint32_t kTitle = 2589;
constexpr uint32_t kListCaption = 2590;
constexpr uint32_t kPageCaption = 2591;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kApplyText = 2159;
constexpr uint32_t kRevertPageText = 2592;
constexpr uint32_t kRevertAllText = 2593;
constexpr uint32_t kFactoryText = 2594;
constexpr uint32_t kEtched = 0x2;
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kDefaultButton = 0x1;
// The longest remembered title read back.
constexpr std::size_t kGroupTitleSize = 64;
constexpr int16_t kListTitleSize = 128;
constexpr const char* kDialogName = "Preferences";

// The client area of 490 by 330 dialog units (its rectangle 50, 50, 540, 380).
kelRect DialogBox() {
    return dlg_UnitBox(490, 330);
}

// A frame with its caption in the frame's top edge.
void AddFrame(kelDialog* dialog, int32_t id, uint32_t text, const char* fallback, int16_t left, int16_t top,
              int16_t right, int16_t bottom) {
    // The box starts 5 units below the caption's top, so its upper edge runs behind the text. With
    // top 3 the edge lies at 8 and the caption covers 3 to 15.
    dialog->AddControl(new kelBoxControl(dialog, id, kEtched, dlg_UnitRect(left, top + 5, right, bottom)));
    dialog->AddControl(new kelTextControl(dialog, -1, 0, IString_Text(text, fallback).c_str(),
                                          dlg_UnitRect(left + 6, top, right - 6, top + 12)));
}

}  // namespace

bool _PrefsGroupIter::Visit(void* item, void*) {
    if (item != nullptr)
        static_cast<kelPrefsGroup*>(item)->AddPage(dialog_, list_);
    return true;
}

kelPrefsDlgC::kelPrefsDlgC(kelPrefsMgr& owner, int32_t helpValue, uint32_t flags)
    : kelDialog(PREFSDLG_ID, IString_Text(kTitle, "Preferences").c_str(), DialogBox(), flags, helpValue,
                kDialogName),
      owner_(owner) {
    // Reads back the place that the destructor saves, whichever button closed the dialog.
    LoadPosition(DLG_PLACE_ON_FRAME);
    AddFrame(this, PREFSDLG_LIST_FRAME, kListCaption, "Groups", 3, 3, 129, 327);
    // The second rectangle is the page area. Its width, 375 - 139 = 236 units, is the W in which
    // the pages lay out their controls, so the two must change together.
    list_ = new kelListPgMgrControl(this, PREFSDLG_LIST, kTabStop, dlg_UnitRect(7, 20, 125, 323),
                                    dlg_UnitRect(139, 19, 375, 324));
    // A list that the dialog did not take is deleted here, and the null pointer makes the init
    // event end the dialog with 0.
    if (!AddControl(list_)) {
        delete list_;
        list_ = nullptr;
    }
    AddFrame(this, PREFSDLG_PAGE_FRAME, kPageCaption, "Settings", 133, 3, 381, 327);
    struct Button {
        int32_t id;
        uint32_t flags;
        uint32_t text;
        const char* fallback;
        int16_t top;
    };
    const Button buttons[] = {
        {KEL_ID_OK, kDefaultButton, kOk, "OK", 11},
        {KEL_ID_CANCEL, 0, kCancel, "Cancel", 42},
        {PREFSDLG_APPLY, 0, kApplyText, "Apply", 83},
        {PREFSDLG_REVERT_PAGE, 0, kRevertPageText, "Revert Page", 242},
        {PREFSDLG_REVERT_ALL, 0, kRevertAllText, "Revert All", 273},
        {PREFSDLG_FACTORY, 0, kFactoryText, "Factory Settings", 304},
    };
    for (const Button& b : buttons)
        AddControl(new kelPushBtnControl(this, b.id, b.flags, IString_Text(b.text, b.fallback).c_str(),
                                         dlg_UnitRect(387, b.top, 487, static_cast<int16_t>(b.top + 23))));
}

kelPrefsDlgC::~kelPrefsDlgC() {
    SavePosition();
}

const char* kelPrefsDlgC::NextControlKey(kelControl* control, uint32_t* counter, char* buffer,
                                         std::size_t size) {
    int32_t position = 0;
    const kelCtlPage* page = list_ != nullptr && control != nullptr
                                 ? list_->PageManager().FindPageOfControl(control, &position)
                                 : nullptr;
    // The base numbering, with its counter, serves only controls outside the pages. A page's
    // control is numbered by its position there, and the counter stays as it is.
    if (page == nullptr)
        return kelDialog::NextControlKey(control, counter, buffer, size);
    key_ = std::string(page->GetTitle()) + " c" + std::to_string(position);
    if (buffer == nullptr || size == 0)
        return key_.c_str();
    // A short buffer gets a cut but terminated key: with size 8, "Display c12" becomes "Display".
    std::snprintf(buffer, size, "%s", key_.c_str());
    return buffer;
}

void kelPrefsDlgC::RememberGroup() {
    char title[kListTitleSize] = {};
    // Without a selected title the entry already stored stays as it is.
    if (list_ == nullptr || !list_->GetSelText(title, kListTitleSize) || title[0] == '\0')
        return;
    char name[kGroupTitleSize] = {};
    IniFile ini(GetIniFileName(nullptr, 0), true);
    ini.WriteString(GetName(name, sizeof name), PREFSDLG_LAST_GROUP, title);
}

// Needs a list, which HandleEvent has checked. The pages are saved before the redraw so that the
// view is drawn with the new settings.
void kelPrefsDlgC::StoreAll() {
    list_->Save();
    RememberGroup();
    view_RedrawCurrentView();
}

void kelPrefsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        if (list_ == nullptr) {
            EndDialog(0);
            return;
        }
        // The pages must exist before the remembered title is looked up, because it is searched
        // for among them.
        _PrefsGroupIter pages(this, list_);
        owner_.ForEachGroup(pages, nullptr);
        char name[kGroupTitleSize] = {};
        const std::string remembered = IniFile(GetIniFileName(nullptr, 0), false)
                                           .GetText(GetName(name, sizeof name), PREFSDLG_LAST_GROUP, "")
                                           .substr(0, kGroupTitleSize - 1);
        // With nothing remembered, or a title that no page has, the first page is shown; a list
        // without pages selects nothing.
        if (remembered.empty() || !list_->SelectPageByTitle(remembered.c_str())) {
            const kelCtlPage* first = list_->PageManager().PageAt(0);
            if (first != nullptr)
                list_->SelectPage(first->GetPageId());
        }
        list_->Restore();
    } else if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_PAINT) {
        // The active page paints its swatches on this event, so the dialog's own paint is passed
        // on although its other events are not.
        if (list_ != nullptr)
            list_->HandleListEvent(controlId, event);
    } else if (list_ != nullptr && event->group == KEL_GROUP_PUSHBTN && event->code == KEL_BTN_PRESSED &&
               (controlId == KEL_ID_OK || controlId == PREFSDLG_APPLY || controlId == KEL_ID_CANCEL ||
                controlId == PREFSDLG_REVERT_PAGE || controlId == PREFSDLG_REVERT_ALL ||
                controlId == PREFSDLG_FACTORY)) {
        event->result = 1;
        switch (controlId) {
            case KEL_ID_OK:
                StoreAll();
                EndDialog(1);
                return;
            case PREFSDLG_APPLY:
                StoreAll();
                return;
            case KEL_ID_CANCEL:
                // Every page goes back to its group's values before closing; this also undoes what
                // a page has already applied to the display.
                list_->Revert(true);
                EndDialog(0);
                return;
            case PREFSDLG_REVERT_PAGE:
                list_->Revert(false);
                return;
            case PREFSDLG_REVERT_ALL:
                list_->Revert(true);
                return;
            default:
                // The order matters: the factory values go into the groups, Revert copies them
                // into the pages, and StoreAll saves them. Without the Revert the pages would
                // write their old values over the factory ones.
                owner_.Load(2, PREFS_FILE_FACTORY);
                list_->Revert(true);
                StoreAll();
                return;
        }
    } else if (list_ != nullptr && controlId != GetId()) {
        list_->HandleListEvent(controlId, event);
    }
    // A page that has dealt with an event sets its result, which keeps the base dialog from
    // handling it again.
    if (event->result == 0)
        kelDialog::HandleEvent(controlId, event);
}

int16_t prefsdlg_Run(kelPrefsMgr& manager) {
    kelPrefsDlgC dialog(manager, 0, DLG_MODAL);
    // Closing with Cancel gives 0 even if Apply has stored settings before.
    return dialog.DoModal() == 1 ? 1 : 0;
}
