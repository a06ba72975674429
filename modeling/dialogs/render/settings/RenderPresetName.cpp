// The preset name dialog (see RenderPresetName.h).
#include "modeling/dialogs/render/settings/RenderPresetName.h"

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/photorender/settings/render_settings.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Lets the user type a preset name and ends with 1 on OK or 0 on Cancel. Each text change copies
// the field into typed_, puts the reason for a refusal or the plain caption above the field, and
// sets OK again. The test of the characters is a free function, so the caption and the OK test
// share one rule. A proposed name must be set before the dialog starts, because it is read at the
// init event.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 12580;
constexpr uint32_t kCaption = 12581;
constexpr uint32_t kReplaceQuestion = 12582;
constexpr uint32_t kReplaceTitle = 12583;
constexpr uint32_t kRefusedName = 12584;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr int16_t kYesNo = 4;
constexpr int16_t kYes = 93;
constexpr const char* kDefaultPreset = "Default";

// Compares whole names with case, so "Gold" does not count as present when the file holds "gold".
bool HasSection(const std::string& name) {
    IniFile ini(renderpreset_FilePath(), false);
    for (const std::string& section : renderpreset_SectionNames(ini))
        if (section == name)
            return true;
    return false;
}

}  // namespace

uint32_t renpreset_NameProblem(const std::string& name) {
    if (name.size() > RENDERPRESET_NAME_MAX || (!name.empty() && name.front() == ';'))
        return kRefusedName;
    // The characters are read as unsigned: as signed values, bytes above 0x7F would be negative on
    // many platforms, fall below 0x20 and refuse accented letters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '[' || c == ']' || c == '=')
            return kRefusedName;
    return 0;
}

bool renpreset_NameAllowed(const std::string& name) {
    // The test for empty must stay first, because front() and back() are undefined on an empty
    // string.
    return !name.empty() && name.front() != ' ' && name.back() != ' ' && name != kDefaultPreset &&
           name != rensettings_CustomPresetName() && renpreset_NameProblem(name) == 0;
}

std::string renpreset_Trimmed(const std::string& name) {
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = name.find_last_not_of(' ');
    // Blanks go before the cut, so they take none of the allowed length: ten blanks and 250
    // letters keep all 250 letters.
    return name.substr(first, last - first + 1).substr(0, RENDERPRESET_NAME_MAX);
}

kelSaveRenderPresetDlgC::kelSaveRenderPresetDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(480, 37), flags, helpValue,
                "RenderPresetDlg") {
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(), dlg_UnitRect(400, 3, 475, 17)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(400, 20, 475, 34)));
    AddControl(new kelTextControl(this, RENPRESET_CAPTION, 0, IString_Text(kCaption).c_str(),
                                  dlg_UnitRect(5, 3, 395, 15)));
    AddControl(new kelEditControl(this, RENPRESET_NAME, 0, "", dlg_UnitRect(5, 18, 395, 32)));
    LoadPosition(DLG_PLACE_ON_FRAME);
}

kelSaveRenderPresetDlgC::~kelSaveRenderPresetDlgC() {
    SavePosition();
}

bool kelSaveRenderPresetDlgC::IsNameValid() {
    kelControl* field = FindControl(RENPRESET_NAME);
    return field != nullptr && renpreset_NameAllowed(field->GetWholeText());
}

void kelSaveRenderPresetDlgC::ShowProblem() {
    kelControl* field = FindControl(RENPRESET_NAME);
    const uint32_t problem = field != nullptr ? renpreset_NameProblem(field->GetWholeText()) : 0;
    SetItemText(RENPRESET_CAPTION, IString_Text(problem != 0 ? problem : kCaption).c_str());
}

void kelSaveRenderPresetDlgC::Accept() {
    // Tested again here, so a press that arrives while OK is grey ends nothing.
    if (!IsNameValid())
        return;
    // Replacing a preset is asked first; No leaves the dialog open.
    if (HasSection(typed_) && MessageBox(kYesNo, IString_Text(kReplaceQuestion).c_str(),
                                         IString_Text(kReplaceTitle).c_str()) != kYes)
        return;
    EndDialog(1);
}

void kelSaveRenderPresetDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        auto* field = dynamic_cast<kelEditControl*>(FindControl(RENPRESET_NAME));
        if (field != nullptr) {
            // One character more than a name may have, so that a name that is too long can be
            // typed and its reason shown.
            field->SetTextLimit(256);
            if (!proposed_.empty()) {
                field->SetText(proposed_.c_str());
                typed_ = proposed_;
            }
            if (typed_.empty())
                field->SetFocus(1);
        }
        if (auto* start = dynamic_cast<kelEventDlg*>(event))
            start->focusDone = 1;
        // The init and text branches run on to the last line, which sets OK for the name now in
        // the field.
        event->result = 1;
    } else if (controlId == RENPRESET_NAME && event->group == KEL_GROUP_EDIT &&
               event->code == KEL_EDIT_TEXTCHANGE) {
        if (kelControl* field = FindControl(RENPRESET_NAME))
            typed_ = field->GetWholeText().substr(0, 256);
        ShowProblem();
        event->result = 1;
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        Accept();
        // After a refused name or a No to the replace question the dialog is still open, and the
        // event result stays as it came.
        if (IsFinished())
            event->result = 1;
        return;
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(0);
        event->result = 1;
        return;
    } else {
        kelDialog::HandleEvent(controlId, event);
        return;
    }
    EnableItem(KEL_ID_OK, IsNameValid());
}
