// The "Input String" dialog and the number prompt (see InputString.h).
#include "modeling/dialogs/InputString.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "modeling/base/calc.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/nativectl.h"
#include "modeling/windows/winclasses.h"
#include "platform/win/wincontrols.h"
#include "platform/win/winmessages.h"

namespace {

// Runs one edit field over a text buffer that belongs to the caller: the initialise event copies
// the buffer into the field and OK copies the field back. The number prompts are built on this.
// They print the value into a local buffer, run the dialog modally over it and read the text
// again, as a calculation in prompt_Value and as a plain integer in prompt_Short. The caller's
// number is written last, once the text has been read successfully.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 3536;
constexpr uint32_t kGroupCaption = 5070;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kGroupStart = 0x20000000;
// The number's text: 32 characters with the terminator.
constexpr int16_t kNumberBuffer = 32;

// The group box that frames the field, its caption the prompt.
class GroupBox : public kelControl {
  public:
    // Wraps an existing native window as a dialog control, so that the prompt can be set on it by
    // id like any other item text.
    GroupBox(kelDialog* dialog, int32_t id, HWND window) : kelControl(dialog, KEL_KIND_GROUP, id, 0) {
        SetHwnd(window);
    }
};

}  // namespace

kelInputStrDlgC::kelInputStrDlgC(kelUserObj* parent, const char* prompt, char* buffer, int16_t bufferSize,
                                 int32_t helpValue, uint32_t flags)
    : kelDialog(parent, kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(160, 81), flags, helpValue,
                "Input String"),
      prompt_(prompt),
      buffer_(buffer),
      bufferSize_(bufferSize),
      hasParent_(parent != nullptr) {
    if (HWND window = GetHwnd())
        AddControl(new GroupBox(this, INPUTSTR_GROUP,
                                win_CreateGroupBox(window, INPUTSTR_GROUP, dlg_UnitRect(4, 4, 156, 46),
                                                   IString_Text(kGroupCaption).c_str(), 0)));
    AddControl(new kelEditControl(this, INPUTSTR_FIELD, kGroupStart, "", dlg_UnitRect(8, 20, 152, 41)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(), dlg_UnitRect(4, 54, 76, 77)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, kGroupStart, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(85, 54, 157, 77)));
    LoadPosition(hasParent_ ? DLG_PLACE_ON_PARENT | 0x4 : DLG_PLACE_ON_FRAME);
}

// Saving must stay paired with the constructor's choice: a dialog placed on its parent would
// otherwise overwrite the placement used by the parentless one.
kelInputStrDlgC::~kelInputStrDlgC() {
    if (!hasParent_)
        SavePosition();
}

void kelInputStrDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        if (prompt_ != nullptr)
            SetItemText(INPUTSTR_GROUP, prompt_);
        SetItemText(INPUTSTR_FIELD, buffer_ != nullptr ? buffer_ : "");
        // Focus and a full selection let the first key typed replace the old text.
        if (kelControl* field = FindControl(INPUTSTR_FIELD)) {
            field->SetFocus(1);
            SendMessage(field->GetHwnd(), EM_SETSEL, 0, -1);
        }
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        // With no buffer or a size of 0 nothing is copied, but the dialog still ends with 1.
        if (buffer_ != nullptr && bufferSize_ > 0)
            GetItemText(INPUTSTR_FIELD, buffer_, bufferSize_);
        EndDialog(1);
        event->result = 1;
        return;
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(0);
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

namespace {

// Runs the dialog over the number's text: whether OK was pressed.
bool AskNumberText(const char* prompt, char (&text)[kNumberBuffer]) {
    // The array reference fixes the size at compile time, so kNumberBuffer is the true length of
    // the text that the dialog edits in place.
    kelInputStrDlgC dialog(nullptr, prompt, text, kNumberBuffer, 0, DLG_MODAL);
    return dialog.DoModal() == 1;
}

}  // namespace

// The answer is what the text evaluates to, even if it was not edited: a value of 1.23456 shown as
// 1.23 comes back as 1.23.
int16_t prompt_Value(const char* prompt, double* value) {
    if (value == nullptr)
        return 0;
    char text[kNumberBuffer] = {};
    TXT_FormatNumber(*value, text, sizeof text, true, 0);
    if (!AskNumberText(prompt, text))
        return 0;
    // Evaluating into a local keeps *value intact when the text is refused.
    double evaluated = 0.0;
    const char* end = nullptr;
    if (calc_Evaluate(text, &end, &evaluated, false) == 0)
        return 0;
    *value = evaluated;
    return 1;
}

bool prompt_ParseShort(const char* text, int16_t* value) {
    if (text == nullptr || value == nullptr)
        return false;
    // strtol rather than a scan into a short: a number out of the short's
    // range is refused instead of being undefined.
    errno = 0;
    char* end = nullptr;
    const long read = std::strtol(text, &end, 10);
    // Each test catches a different refusal: "abc" leaves end at the start, a number too long for
    // a long sets ERANGE, and 40000 fits a long but not a short. errno is cleared beforehand
    // because strtol does not reset it on success.
    if (end == text || errno == ERANGE || read < SHRT_MIN || read > SHRT_MAX)
        return false;
    *value = static_cast<int16_t>(read);
    return true;
}

int16_t prompt_Short(const char* prompt, int16_t* value) {
    if (value == nullptr)
        return 0;
    char text[kNumberBuffer] = {};
    std::snprintf(text, sizeof text, "%d", static_cast<int>(*value));
    if (!AskNumberText(prompt, text))
        return 0;
    // prompt_ParseShort writes *value itself, and only on success, so a refused answer keeps the
    // starting number.
    return prompt_ParseShort(text, value) ? 1 : 0;
}
