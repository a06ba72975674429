// The "Input XYZ" dialog and the point prompt (see InputXYZ.h).
#include "modeling/dialogs/InputXYZ.h"

#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Edits up to three coordinates through pointers supplied by the caller. The initialise event
// fills the fields from them and OK writes back each one that evaluates; Cancel ends the dialog
// without touching them. Until OK, edits live in the fields alone, so the pointers must stay valid
// for as long as the dialog runs.
constexpr int32_t kDialogId = 100;
// Texts.
constexpr uint32_t kTitle = 9725;
constexpr uint32_t kGroup = 9724;
constexpr uint32_t kInputXyzLabels[3] = {9721, 9722, 9723};
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kGroupStart = 0x20000000;
constexpr uint32_t kCentred = 0x2;
constexpr uint32_t kEtchedFrame = 0x2;

// Index 0, 1 or 2 means X, Y or Z here, in kInputXyzLabels, in the constructor's layout arrays and
// in values_; these orders must change together.
constexpr int32_t kFields[3] = {INPUTXYZ_X, INPUTXYZ_Y, INPUTXYZ_Z};

}  // namespace

kelInputXYZDlgC::kelInputXYZDlgC(const char* prompt, double* x, double* y, double* z, int32_t helpValue,
                                 uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(173, 126), flags, helpValue,
                "Input XYZ"),
      values_{x, y, z} {
    AddControl(new kelGroupControl(this, 101, 0, IString_Text(kGroup).c_str(), dlg_UnitRect(4, 4, 107, 93)));
    const int16_t labelTops[3] = {24, 46, 69};
    const int16_t fieldTops[3][2] = {{21, 40}, {43, 63}, {66, 85}};
    // Each pass makes a label and its field side by side; for Y the label starts at 46 and the
    // field spans 43 to 63. The labels get id -1 because nothing looks them up later.
    for (int i = 0; i < 3; ++i) {
        AddControl(
            new kelTextControl(this, -1, 0, IString_Text(kInputXyzLabels[i]).c_str(),
                               dlg_UnitRect(13, labelTops[i], 31, static_cast<int16_t>(labelTops[i] + 13))));
        AddControl(new kelEditControl(this, kFields[i], 0, "",
                                      dlg_UnitRect(40, fieldTops[i][0], 98, fieldTops[i][1])));
    }
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(), dlg_UnitRect(115, 11, 169, 34)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, kGroupStart, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(115, 38, 169, 61)));
    AddControl(new kelTextControl(this, INPUTXYZ_PROMPT, kCentred, prompt != nullptr ? prompt : "",
                                  dlg_UnitRect(10, 103, 163, 116)));
    AddControl(new kelBoxControl(this, -1, kEtchedFrame, dlg_UnitRect(4, 97, 169, 121)));
    LoadPosition(DLG_PLACE_ON_FRAME);
}

kelInputXYZDlgC::~kelInputXYZDlgC() {
    SavePosition();
}

void kelInputXYZDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        // A null pointer leaves its field empty, and OK then ignores whatever is typed there.
        for (int i = 0; i < 3; ++i)
            if (values_[i] != nullptr)
                SetItemDouble(kFields[i], *values_[i], 0, 16);
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        // A field that does not evaluate keeps its coordinate.
        for (int i = 0; i < 3; ++i) {
            double value = 0.0;
            if (values_[i] != nullptr && GetItemDouble(kFields[i], &value) == 1)
                *values_[i] = value;
        }
        EndDialog(1);
        // The button is marked as handled, and the return keeps the event from the base class.
        event->result = 1;
        return;
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(0);
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

// The result of DoModal is passed on as it is: 1 tells that OK was pressed, not that any
// coordinate changed.
int16_t prompt_XYZ(const char* prompt, double* x, double* y, double* z) {
    kelInputXYZDlgC dialog(prompt, x, y, z, 0, DLG_MODAL);
    return dialog.DoModal();
}
