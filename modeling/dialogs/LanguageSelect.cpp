// The language chooser (see LanguageSelect.h).
#include "modeling/dialogs/LanguageSelect.h"

#include <string>
#include <vector>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/istring_files.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr int32_t kDialogId = 100;
constexpr const char* kTitle = "Select language";
constexpr const char* kSection = "IString";
constexpr const char* kAuto = "Auto";
constexpr uint32_t kOk = 128;
// The stored choice is read with room for 255 characters, the chosen row for 63.
constexpr std::size_t kStoredSize = 256;
constexpr int16_t kChosenSize = 64;

}  // namespace

// The choice is read from the ini file after the rows are added, since a row can be selected only
// once it exists.
kelLanguageSelectDlgC::kelLanguageSelectDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(nullptr, kDialogId, kTitle, dlg_UnitBox(200, 80), flags, helpValue, kTitle) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    list_ = new kelDropDownControl(this, LANGUAGE_LIST, 0x10000000, dlg_UnitRect(20, 20, 180, 200));
    AddControl(list_);
    // Kept in a local string so that the pointer handed to the button stays valid during the call.
    // An empty text falls back to the literal "OK".
    std::string ok = IString_Text(kOk);
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, ok.empty() ? "OK" : ok.c_str(),
                                     dlg_UnitRect(50, 50, 150, 70)));
    list_->AddString(kAuto);
    std::vector<std::string> languages;
    IStringTable::ListLanguages(&languages, false);
    for (const std::string& language : languages)
        list_->AddString(language.c_str());
    char stored[kStoredSize] = {};
    {
        // "Auto" is also the default of this read, so an ini file without the key preselects the
        // "Auto" row.
        IniFile strings(istr_StringsIniPath(), false);
        strings.GetString(kSection, IString_GetLanguageKey(), kAuto, stored, sizeof stored);
    }
    // A stored name no longer listed leaves the list without a selection.
    if (!list_->SelectString(stored) || stored[0] == 0)
        list_->SetCurSel(-1);
}

void kelLanguageSelectDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        char chosen[kChosenSize] = {};
        // Set before the selection is checked, so that OK without a chosen row still counts as
        // handled. The early return then leaves the dialog open and the ini file untouched.
        event->result = 1;
        if (!list_->GetSelText(chosen, sizeof chosen) || chosen[0] == 0)
            return;
        {
            IniFile strings(istr_StringsIniPath(), true);
            strings.WriteString(kSection, IString_GetLanguageKey(), chosen);
        }
        // The choice is written before the dialog ends, so an ending of 1 means that the write has
        // been made.
        EndDialog(1);
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

bool LanguageSelect_Run() {
    kelLanguageSelectDlgC dialog(0, DLG_MODAL);
    return dialog.DoModal() == 1;
}
