// The Change Type dialog (see changetype_dialog.h).
#include "modeling/dialogs/modeling/changetype/changetype_dialog.h"

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/selection.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/win/winwindow.h"

namespace {

// Builds the dialog, fills it for the current selection and hands the chosen conversion to
// ChangeType_RunCommand. The constructor creates all five radio buttons with provisional labels,
// and OnInit then fixes the kind of source, relabels the buttons that have a target and hides the
// rest. OnOK depends on what OnInit left in the members: the kind to look up the target, the
// entities to convert and the summary for the closing message. The value given to EndDialog tells
// ChangeType_Run how it went: 0 means that nothing convertible was selected, 1 covers both OK and
// Cancel.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kTextTitle = 2164;
constexpr uint32_t kTextDeleteSources = 2165;
constexpr uint32_t kTextCurrentLayer = 2166;
constexpr uint32_t kTextGroup = 3560;
constexpr uint32_t kTextNothingSelected = 696;
constexpr uint32_t kTextNothingConvertible = 2939;
constexpr uint32_t kTextConverted = 10041;  // "%s converted."
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kGroupStart = 0x30000000;
constexpr uint32_t kTabStop = 0x10000000;
// The labels of construction; initialisation sets the shown ones.
constexpr uint32_t kConstructionLabels[] = {2167, 2174, 2175, 2177, 2177};
// Counts a terminating null, so a stored label is cut to 63 characters both when written and when
// read.
constexpr std::size_t kChoiceSize = 64;

// Null when the id has no control or one of another class, so callers test the result before using
// it.
kelCheckBtnControl* Box(kelDialog* dialog, int32_t id) {
    return dynamic_cast<kelCheckBtnControl*>(dialog->FindControl(id));
}

kelRadioBtnControl* Radio(kelDialog* dialog, int32_t id) {
    return dynamic_cast<kelRadioBtnControl*>(dialog->FindControl(id));
}

// Also passed as a function to changetype_Summary, which is why it takes nothing but the id.
std::string Text(uint32_t id) {
    return IString_Text(id);
}

}  // namespace

kelConvertDlgC::kelConvertDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, Text(kTextTitle).c_str(), dlg_UnitBox(230, 145), flags, helpValue, "Change Type") {
    AddControl(new kelGroupControl(this, CHANGETYPE_SUMMARY, 0, Text(kTextGroup).c_str(),
                                   dlg_UnitRect(6, 4, 162, 106)));
    // Rows are 16 units apart and 14 high: the last one, i = 4, runs from 82 to 96 and so stays
    // inside the group box that ends at 106. Only the first button carries kGroupStart.
    for (int32_t i = 0; i < 5; ++i) {
        const int16_t top = static_cast<int16_t>(18 + 16 * i);
        AddControl(new kelRadioBtnControl(this, CHANGETYPE_FIRST_TARGET + i, i == 0 ? kGroupStart : 0,
                                          Text(kConstructionLabels[i]).c_str(),
                                          dlg_UnitRect(14, top, 156, static_cast<int16_t>(top + 14))));
    }
    AddControl(new kelCheckBtnControl(this, CHANGETYPE_DELETE_SOURCES, kTabStop,
                                      Text(kTextDeleteSources).c_str(), dlg_UnitRect(8, 110, 226, 124)));
    AddControl(new kelCheckBtnControl(this, CHANGETYPE_CURRENT_LAYER, kTabStop,
                                      Text(kTextCurrentLayer).c_str(), dlg_UnitRect(8, 126, 226, 140)));
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, Text(kOk).c_str(), dlg_UnitRect(168, 8, 224, 26)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_CANCEL, 0, Text(kCancel).c_str(), dlg_UnitRect(168, 30, 224, 48)));
    LoadPosition(DLG_PLACE_ON_FRAME);
}

// Runs after Cancel and after an empty selection too, so the tree is refreshed even when nothing
// was converted.
kelConvertDlgC::~kelConvertDlgC() {
    SavePosition();
    designexplorer_Port().RefreshTree(0);
}

void kelConvertDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    // Initialisation arrives under the dialog's own id, not under that of a control. Whatever is
    // not handled here goes on to the base class.
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        OnInit(event);
        return;
    }
    if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        OnOK(event);
        return;
    }
    if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        OnCancel(event);
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

void kelConvertDlgC::OnInit(kelEvent* event) {
    event->result = 1;
    // Sets kind_ as well as the list; the summary, the labels and the lookup in OnOK all rest on
    // that kind.
    taken_ = changetype_Take(ModelList, &kind_);
    if (taken_.empty()) {
        EndDialog(0);
        return;
    }
    summary_ = changetype_Summary(kind_, static_cast<int64_t>(taken_.size()), Text);
    SetItemText(CHANGETYPE_SUMMARY, summary_.c_str());
    for (int32_t id = CHANGETYPE_FIRST_TARGET; id <= CHANGETYPE_LAST_TARGET; ++id) {
        if (const ChangeTypeTarget* target = changetype_Target(kind_, id))
            SetItemText(id, Text(target->label).c_str());
        else
            HideItem(id);
    }
    // Both boxes start checked each time the dialog opens, since only the choice of target is kept
    // in the settings file.
    for (int32_t id : {CHANGETYPE_DELETE_SOURCES, CHANGETYPE_CURRENT_LAYER})
        if (kelCheckBtnControl* box = Box(this, id))
            box->SetCheck(1);
    std::string stored;
    {
        IniFile ini(GetIniFileName(nullptr, 0), true);
        stored = ini.GetText(GetName(nullptr, 0), CHANGETYPE_KEY_CHOICE, "");
    }
    if (stored.size() >= kChoiceSize)
        stored.resize(kChoiceSize - 1);
    // The last choice by its label among the shown buttons, else the first shown.
    int32_t chosen = 0;
    // The first target is the fallback and a match overrides it. With buttons 102, 103 and 104 and
    // a stored label equal to that of 103, chosen goes from 0 to 102 and then to 103, where the
    // loop stops. A label stored for another kind of source matches nothing and leaves 102.
    for (const ChangeTypeTarget* target : changetype_KindTargets(kind_)) {
        if (chosen == 0)
            chosen = target->button;
        if (!stored.empty() && STR_EqualNoCase(Text(target->label).c_str(), stored.c_str(), -1)) {
            chosen = target->button;
            break;
        }
    }
    // With no targets chosen is still 0, no control is found and no button is checked.
    if (kelRadioBtnControl* radio = Radio(this, chosen))
        radio->SetCheck(true);
}

void kelConvertDlgC::OnOK(kelEvent* event) {
    event->result = 1;
    const ChangeTypeTarget* target = nullptr;
    // Stops at the first checked button that has a target for this kind; the loop condition ends
    // the search as soon as target is set.
    for (int32_t id = CHANGETYPE_FIRST_TARGET; id <= CHANGETYPE_LAST_TARGET && target == nullptr; ++id) {
        kelRadioBtnControl* radio = Radio(this, id);
        if (radio != nullptr && radio->IsChecked())
            target = changetype_Target(kind_, id);
    }
    if (target == nullptr) {
        EndDialog(1);
        return;
    }
    // Hidden but not yet ended: the command runs while this object still holds the entities, and
    // it may open dialogs of its own, such as Mesh Parameters.
    ShowWindow(GetHwnd(), SW_HIDE);
    kelCheckBtnControl* remove = Box(this, CHANGETYPE_DELETE_SOURCES);
    kelCheckBtnControl* current = Box(this, CHANGETYPE_CURRENT_LAYER);
    const int16_t deleteSources = remove != nullptr && remove->IsChecked() ? 1 : 0;
    // Must be set before the command runs, because the layer of each new entity is decided during
    // the run.
    ChangeType_UseCurrentLayer = current != nullptr && current->IsChecked() ? 1 : 0;
    {
        std::string label = Text(target->label);
        if (label.size() >= kChoiceSize)
            label.resize(kChoiceSize - 1);
        // Written before the run, so the choice is remembered even if a conversion fails or the
        // link question is answered no.
        IniFile ini(GetIniFileName(nullptr, 0), true);
        ini.WriteString(GetName(nullptr, 0), CHANGETYPE_KEY_CHOICE, label.c_str());
    }
    outcome_ = ChangeType_RunCommand(target->command, target->mode, taken_, deleteSources);
    // A failure has named its source on the status line already.
    if (outcome_.ran && outcome_.failed == 0) {
        // The summary is put in by plain replacement of the two characters "%s", not through a
        // format call, so a percent sign inside it stays as text. A translation without "%s" is
        // shown unchanged.
        std::string text = IString_Text(kTextConverted, "%s converted.");
        const std::size_t at = text.find("%s");
        if (at != std::string::npos)
            text.replace(at, 2, summary_);
        status_Port().ui_ShowStatus(1, 0, text.c_str());
    }
    EndDialog(1);
}

void kelConvertDlgC::OnCancel(kelEvent* event) {
    event->result = 1;
    EndDialog(1);
}

// Tests for an empty selection before building the dialog. A selection that holds only
// unconvertible entities is found out later, in OnInit, and comes back as 0 from DoModal.
void ChangeType_Run() {
    if (gSelect == nullptr || gSelect->CountSelected(false) == 0) {
        status_Port().ui_ShowStatus(1, 2, Text(kTextNothingSelected).c_str());
        return;
    }
    kelConvertDlgC dialog(0, DLG_MODAL);
    if (dialog.DoModal() == 0)
        status_Port().ui_ShowStatus(1, 2, Text(kTextNothingConvertible).c_str());
}
