// The "Text Size" dialog and the text-size prompt (see TextSize.h).
#include "modeling/dialogs/TextSize.h"

#include <cmath>

#include "modeling/base/calc.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/nativectl.h"
#include "modeling/windows/winclasses.h"
#include "platform/win/wincontrols.h"
#include "platform/win/winmessages.h"

namespace {

// Turns typed text into the signed size that callers exchange, and runs the dialog around that
// conversion. prompt_TextSizeStr gives the dialog a copy of the caller's size; on OK the field
// goes through ReadField to textsize_Check, which yields either a size or the reason for refusing
// it. A refusal keeps the dialog open with a message, while an accepted size is written through
// the dialog's pointer and then copied to the caller. textsize_Format goes the other way, from
// signed size to field text.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 722;
constexpr uint32_t kGroupCaption = 723;
constexpr uint32_t kPoints = 724;
constexpr uint32_t kNotANumber = 733;
constexpr uint32_t kNotAboveZero = 734;
constexpr uint32_t kTooLarge = 735;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kGroupStart = 0x20000000;
constexpr int16_t kFieldBuffer = 64;

// Wraps a group box window that has already been created, taking over its handle instead of making
// one.
class GroupBox : public kelControl {
  public:
    GroupBox(kelDialog* dialog, int32_t id, HWND window) : kelControl(dialog, KEL_KIND_GROUP, id, 0) {
        SetHwnd(window);
    }
};

// The cast is unchecked, so the id must be that of a radio button. A control that is not there
// reads as off.
bool Checked(kelDialog& dialog, int32_t id) {
    kelControl* c = dialog.FindControl(id);
    return c != nullptr && static_cast<kelRadioBtnControl*>(c)->IsChecked();
}

void SetChecked(kelDialog& dialog, int32_t id, bool on) {
    if (kelControl* c = dialog.FindControl(id))
        static_cast<kelRadioBtnControl*>(c)->SetCheck(on);
}

}  // namespace

TextSizeVerdict textsize_Check(const char* text, bool points, double* size) {
    if (text == nullptr || size == nullptr)
        return TextSizeVerdict::NotANumber;
    double number = 0.0;
    const char* end = nullptr;
    // NaN needs its own test: it would fail the comparison below and be reported as not above zero
    // instead of not a number.
    if (calc_Evaluate(text, &end, &number, false) == 0 || std::isnan(number))
        return TextSizeVerdict::NotANumber;
    if (!(number > 0.0))
        return TextSizeVerdict::NotAboveZero;
    // Points are stored as typed, so 12 gives 12. The limit itself is allowed: 7200 passes, 7200.5
    // is too large, and so is infinity, which gets past the zero test.
    if (points) {
        if (!std::isfinite(number) || number > TEXTSIZE_MAX_POINTS)
            return TextSizeVerdict::TooLarge;
        *size = number;
        return TextSizeVerdict::Size;
    }
    // The limit applies to the converted inches, not to the typed number. In a millimetre document
    // 25.4 becomes 1 inch and is stored as -1; 2540 is exactly 100 inches and passes, 2550 is too
    // large.
    const double inches = UNIT_FromDisplay(number, UNIT_GetDocumentUnit());
    // Tested again because converting a tiny positive number can round it down to 0, and a stored
    // zero would no longer be a usable height.
    if (!(inches > 0.0))
        return TextSizeVerdict::NotAboveZero;
    if (!std::isfinite(inches) || inches > TEXTSIZE_MAX_INCHES)
        return TextSizeVerdict::TooLarge;
    *size = -inches;
    return TextSizeVerdict::Size;
}

bool textsize_Parse(const char* text, bool points, double* size) {
    return textsize_Check(text, points, size) == TextSizeVerdict::Size;
}

std::string textsize_RefusalText(TextSizeVerdict verdict) {
    switch (verdict) {
        case TextSizeVerdict::NotANumber:
            return IString_Text(kNotANumber);
        case TextSizeVerdict::NotAboveZero:
            return IString_Text(kNotAboveZero);
        case TextSizeVerdict::TooLarge:
            return IString_Text(kTooLarge);
        default:
            return std::string();
    }
}

std::string textsize_Format(double size) {
    char text[kFieldBuffer] = {};
    // Zero takes the length branch, matching the init event, which also selects the length button
    // for it. A size of -1 is shown as one inch expressed in the document's unit.
    const double shown = size > 0.0 ? size : UNIT_ToDisplay(-size, UNIT_GetDocumentUnit());
    TXT_FormatNumber(shown, text, sizeof text, true, 0);
    return text;
}

// Keeps the pointer itself, so *value must outlive the dialog; it is written only by an accepted
// OK. A null pointer is allowed and starts from size 0.
kelTextSizeDlgC::kelTextSizeDlgC(double* value, const char* unitLabel, const char* initialText,
                                 uint32_t flags)
    : kelDialog(nullptr, kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(180, 122), flags, 0,
                "Text Size"),
      value_(value) {
    const double start = value != nullptr ? *value : 0.0;
    shown_ =
        initialText != nullptr && initialText[0] != '\0' ? std::string(initialText) : textsize_Format(start);
    // The group box is created directly as a child window, so it needs the dialog's window to
    // exist; without one it is left out.
    if (HWND window = GetHwnd())
        AddControl(new GroupBox(this, TEXTSIZE_GROUP,
                                win_CreateGroupBox(window, TEXTSIZE_GROUP, dlg_UnitRect(4, 4, 176, 64),
                                                   IString_Text(kGroupCaption).c_str(), 0)));
    AddControl(
        new kelEditControl(this, TEXTSIZE_FIELD, kTabStop | kGroupStart, "", dlg_UnitRect(10, 22, 92, 43)));
    AddControl(new kelRadioBtnControl(this, TEXTSIZE_POINTS, kTabStop | kGroupStart,
                                      IString_Text(kPoints).c_str(), dlg_UnitRect(100, 16, 172, 32)));
    AddControl(new kelRadioBtnControl(this, TEXTSIZE_LENGTH, 0, unitLabel != nullptr ? unitLabel : "",
                                      dlg_UnitRect(100, 36, 172, 52)));
    // Why a typed size was refused; empty until then.
    AddControl(new kelTextControl(this, TEXTSIZE_MESSAGE, 0, "", dlg_UnitRect(6, 67, 176, 91)));
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, kGroupStart | 0x1, IString_Text(kOk).c_str(),
                                     dlg_UnitRect(4, 95, 86, 118)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(94, 95, 176, 118)));
    LoadPosition(DLG_PLACE_ON_FRAME);
}

TextSizeVerdict kelTextSizeDlgC::ReadField(double* size) {
    char text[kFieldBuffer] = {};
    GetItemText(TEXTSIZE_FIELD, text, kFieldBuffer);
    return textsize_Check(text, Checked(*this, TEXTSIZE_POINTS), size);
}

void kelTextSizeDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        const bool points = value_ != nullptr && *value_ > 0.0;
        SetChecked(*this, TEXTSIZE_POINTS, points);
        SetChecked(*this, TEXTSIZE_LENGTH, !points);
        SetItemText(TEXTSIZE_FIELD, shown_.c_str());
        if (kelControl* field = FindControl(TEXTSIZE_FIELD)) {
            field->SetFocus(1);
            // Selects the whole text, so the first key typed replaces it.
            SendMessage(field->GetHwnd(), EM_SETSEL, 0, -1);
        }
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        // A local receives the result, so a refused entry never reaches *value_.
        double size = 0.0;
        const TextSizeVerdict verdict = ReadField(&size);
        if (verdict != TextSizeVerdict::Size) {
            // Words, 0, a negative size or one out of range: the dialog says
            // why, stays open and shows the old value again, selected, so
            // that typing replaces it.
            beep_Port().win_Beep();
            SetItemText(TEXTSIZE_MESSAGE, textsize_RefusalText(verdict).c_str());
            // The text put back is the one the dialog opened with, since shown_ is set only in the
            // constructor. The points or length choice stays as the user left it.
            SetItemText(TEXTSIZE_FIELD, shown_.c_str());
            if (kelControl* field = FindControl(TEXTSIZE_FIELD)) {
                field->SetFocus(1);
                SendMessage(field->GetHwnd(), EM_SETSEL, 0, -1);
            }
            event->result = 1;
            return;
        }
        if (value_ != nullptr)
            *value_ = size;
        EndDialog(1);
        event->result = 1;
        return;
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(0);
        event->result = 1;
        return;
    }
    // Init and unhandled events reach the base class; both buttons return before this.
    kelDialog::HandleEvent(controlId, event);
}

bool prompt_TextSizeStr(double* value, const char* unitLabel, const char* initialText) {
    if (value == nullptr)
        return false;
    // The dialog works on this copy, which is declared outside the block below so that it outlives
    // the dialog holding its address.
    double chosen = *value;
    int16_t answer = 0;
    {
        kelTextSizeDlgC dialog(&chosen, unitLabel, initialText, DLG_MODAL);
        answer = dialog.DoModal();
    }
    // Any answer but the 1 that OK passes to EndDialog counts as no choice, and the caller's size
    // stays untouched.
    if (answer != 1)
        return false;
    *value = chosen;
    return true;
}
