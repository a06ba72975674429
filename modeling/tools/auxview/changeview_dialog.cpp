// The Change View dialog (see changeview_dialog.h).
#include "modeling/tools/auxview/changeview_dialog.h"

#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/display/view/view.h"
#include "modeling/tools/auxview/auxview_input.h"
#include "modeling/tools/auxview/auxview_ops.h"
#include "modeling/tools/auxview/changeview.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/nativectl.h"
#include "platform/win/wincontrols.h"

namespace {

constexpr int32_t kDialogId = 100;
constexpr int32_t kGroupBox = 104;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kViewPropertiesText = 6302;
constexpr uint32_t kApplyText = 6303;

// Gives a group window that already exists a place among the dialog's controls; it only takes the
// handle made by win_CreateGroupBox.
class GroupBox : public kelControl {
  public:
    GroupBox(kelDialog* dialog, int32_t id, HWND window) : kelControl(dialog, KEL_KIND_GROUP, id, 0) {
        SetHwnd(window);
    }
};

// The point (300, 131) goes through the unit conversion as an empty rectangle, and its corner
// shifts the box. The box is a copy, so the caller's stays as it was.
kelRect Placed(kelRect box) {
    const kelRect origin = dlg_UnitRect(300, 131, 300, 131);
    box.Offset(origin.left, origin.top);
    return box;
}

}  // namespace

// result_ starts as the preselected index, which FillList reads when the dialog initialises; no
// entries are added to the list here.
kelChangeViewDlgC::kelChangeViewDlgC(const char* title, int16_t preselect)
    : kelDialog(nullptr, kDialogId, title != nullptr ? title : "<null>", Placed(dlg_UnitBox(270, 106)),
                DLG_MODAL, 0, "Change View"),
      result_(preselect) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    AddControl(new kelDropDownControl(this, CHANGEVIEW_LIST, 0, dlg_UnitRect(13, 12, 167, 235)));
    AddControl(new kelPushBtnControl(this, CHANGEVIEW_PROPERTIES, 0,
                                     IString_Text(kViewPropertiesText, "View Properties...").c_str(),
                                     dlg_UnitRect(32, 43, 148, 63)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(), dlg_UnitRect(185, 11, 260, 34)));
    AddControl(new kelPushBtnControl(this, CHANGEVIEW_APPLY, 0, IString_Text(kApplyText, "Apply").c_str(),
                                     dlg_UnitRect(185, 42, 260, 64)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(185, 73, 260, 94)));
    // The group box is created on the dialog's window, so it is made only when there is one.
    if (HWND window = GetHwnd())
        AddControl(new GroupBox(this, kGroupBox,
                                win_CreateGroupBox(window, kGroupBox, dlg_UnitRect(7, 6, 175, 99), "", 0)));
}

kelChangeViewDlgC::~kelChangeViewDlgC() {
    SavePosition();
}

void kelChangeViewDlgC::FillList() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(CHANGEVIEW_LIST));
    if (list == nullptr)
        return;
    // Strings are appended without clearing the list first, so a second call would add the entries
    // again.
    for (const std::string& text : ChangeView_ListTexts())
        list->AddString(text.c_str());
    // A negative index, or one past the last named view, selects nothing.
    if (result_ >= 0 && result_ < list->GetCount())
        list->SetCurSel(result_);
}

// Answers -1 for a missing list as well as for no selection, so the callers need one test.
int16_t kelChangeViewDlgC::SelectedIndex() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(CHANGEVIEW_LIST));
    int32_t index = -1;
    if (list == nullptr || !list->GetCurSel(&index, nullptr, 0))
        return -1;
    return static_cast<int16_t>(index);
}

// Leaves result_ and the dialog as they are: Cancel afterwards still answers -1 but does not turn
// the view back. Without a selection or an active drawing view nothing happens.
void kelChangeViewDlgC::OnApply() {
    const int16_t index = SelectedIndex();
    AuxViewClass* view = globals != nullptr ? auxview_Of(globals->ActiveDrawingView) : nullptr;
    if (index < 0 || view == nullptr)
        return;
    // Applied in one undo step, so that the view can be turned back.
    auxview_ChangeOrientationTo(*view, index);
    auxview_Input().RedrawWindow();
}

void kelChangeViewDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    // Initialisation goes on to the base handler at the end, once the list is filled; the button
    // and selection branches set the event's result and return.
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        // Without its list the dialog ends at once with 0, which the runner takes as a cancel.
        if (FindControl(CHANGEVIEW_LIST) == nullptr) {
            EndDialog(0);
            return;
        }
        FillList();
    } else if (controlId == CHANGEVIEW_LIST && event->code == KEL_LIST_SELCHANGE) {
        result_ = SelectedIndex();
        event->result = 1;
        return;
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        // Read again from the list, which also replaces a preselection that matched no entry.
        result_ = SelectedIndex();
        EndDialog(1);
        event->result = 1;
        return;
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        result_ = -1;
        EndDialog(0);
        event->result = 1;
        return;
    } else if (kel_ButtonPushed(event, controlId, CHANGEVIEW_PROPERTIES)) {
        // Ends with 1 like OK, so that the runner reads the result; the value -2 tells the two
        // apart.
        result_ = CHANGEVIEW_RESULT_PROPERTIES;
        EndDialog(1);
        event->result = 1;
        return;
    } else if (kel_ButtonPushed(event, controlId, CHANGEVIEW_APPLY)) {
        OnApply();
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

int16_t auxview_RunChangeViewDialog(const char* title, int16_t* code) {
    if (code == nullptr)
        return 0;
    // -1 means no preselection and is passed as it is; the conversion would turn it into -85.
    kelChangeViewDlgC dialog(title, *code == -1 ? static_cast<int16_t>(-1) : ChangeView_CodeToIndex(*code));
    if (dialog.DoModal() != 1)
        return 0;
    // Indices become codes, so 18 gives 102, while -2 and -1 pass through. OK without a selection
    // thus stores -1 and answers 0.
    const int16_t result = dialog.Result();
    *code = result >= 0 ? ChangeView_IndexToCode(result) : result;
    return *code != -1 ? 1 : 0;
}
