// The "Arrow Sizes" dialog (see ArrowSize.h).
#include "modeling/dialogs/drafting/ArrowSize.h"

#include <string>

#include "modeling/base/istring.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/drafting/typed_numbers.h"
#include "modeling/ui/controls/bitmapctl.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Lets the user edit one pen's arrowhead through five linked fields, writing the pen while the
// user types. The start event keeps a copy of the pen and fills the fields from it. Each text
// change then goes through the field reader into a pen setter, and the related fields are shown
// again from the pen's getters. A flag held during that rewriting stops the changes it causes from
// being taken as typing. OK therefore has nothing left to store, while Cancel copies the kept pen
// back.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 2151;
constexpr uint32_t kDotLabel = 2152;
constexpr uint32_t kLengthLabel = 2153;
constexpr uint32_t kWidthLabel = 2154;
constexpr uint32_t kSideLabel = 2155;
constexpr uint32_t kAngleLabel = 2156;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
// Bits tested in the pen's work mask when the fields are first filled; a mask of 3 marks both
// lengths and widths as mixed.
constexpr uint32_t kMixedLengths = 1;
constexpr uint32_t kMixedWidths = 2;
constexpr uint32_t kAngleFormat = 5;
constexpr int16_t kFieldWidth = 16;
// The 46 x 25 pixel pictures, in dialog units.
constexpr int16_t kPictureWidth = 28;
constexpr int16_t kPictureHeight = 16;

// A null or empty prefix gives the title alone; otherwise prefix and title are joined by one
// space.
std::string Title(const char* prefix) {
    std::string title = IString_Text(kTitle);
    if (prefix != nullptr && *prefix != '\0')
        title = std::string(prefix) + " " + title;
    return title;
}

// Relies on the five field ids being consecutive, 101 to 105, as does the loop over the fields in
// HandleEvent.
bool IsField(int32_t id) {
    return id >= ARROWSIZE_DOT && id <= ARROWSIZE_ANGLE;
}

// The right and bottom edges are inclusive, hence the minus one: Picture(10, 84) spans 10 to 37
// across and 84 to 99 down.
kelRect Picture(int16_t left, int16_t top) {
    return dlg_UnitRect(left, top, static_cast<int16_t>(left + kPictureWidth - 1),
                        static_cast<int16_t>(top + kPictureHeight - 1));
}

}  // namespace

// The dialog keeps the pen's pointer and edits through it, so the pen must outlive the dialog. The
// fields start empty and are filled by the start event.
kelArrowSizeDlgC::kelArrowSizeDlgC(LineFont* pen, const char* titlePrefix, int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, Title(titlePrefix).c_str(), dlg_UnitBox(178, 209), flags, helpValue,
                "Arrow Sizes"),
      pen_(pen) {
    // The upper group: the dot size over the dot's picture.
    AddControl(new kelGroupControl(this, -1, 0, "", dlg_UnitRect(4, 2, 174, 44)));
    AddControl(new kelTextControl(this, -1, 0, IString_Text(kDotLabel).c_str(), dlg_UnitRect(10, 9, 84, 21)));
    AddControl(new kelEditControl(this, ARROWSIZE_DOT, 0, "", dlg_UnitRect(88, 6, 166, 20)));
    AddControl(new kelBitmapControl(this, Picture(88, 24), ARROWSIZE_BITMAP_DOT));
    // The lower group: length over its picture with the width beside it,
    // the side length over its picture with the angle beside it.
    AddControl(new kelGroupControl(this, -1, 0, "", dlg_UnitRect(4, 48, 174, 176)));
    AddControl(
        new kelTextControl(this, -1, 0, IString_Text(kLengthLabel).c_str(), dlg_UnitRect(10, 54, 84, 66)));
    AddControl(new kelEditControl(this, ARROWSIZE_LENGTH, 0, "", dlg_UnitRect(10, 66, 84, 80)));
    AddControl(new kelBitmapControl(this, Picture(10, 84), ARROWSIZE_BITMAP_LENGTH));
    AddControl(
        new kelTextControl(this, -1, 0, IString_Text(kWidthLabel).c_str(), dlg_UnitRect(92, 82, 166, 94)));
    AddControl(new kelEditControl(this, ARROWSIZE_WIDTH, 0, "", dlg_UnitRect(92, 96, 166, 110)));
    AddControl(
        new kelTextControl(this, -1, 0, IString_Text(kSideLabel).c_str(), dlg_UnitRect(10, 112, 84, 124)));
    AddControl(new kelEditControl(this, ARROWSIZE_SIDE, 0, "", dlg_UnitRect(10, 124, 84, 138)));
    AddControl(new kelBitmapControl(this, Picture(10, 142), ARROWSIZE_BITMAP_SIDE));
    AddControl(
        new kelTextControl(this, -1, 0, IString_Text(kAngleLabel).c_str(), dlg_UnitRect(92, 140, 166, 152)));
    AddControl(new kelEditControl(this, ARROWSIZE_ANGLE, 0, "", dlg_UnitRect(92, 154, 166, 168)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(), dlg_UnitRect(10, 184, 84, 204)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(94, 184, 168, 204)));
    LoadPosition(DLG_PLACE_ON_FRAME);
}

// The position is saved however the dialog was closed, after Cancel as well as after OK.
kelArrowSizeDlgC::~kelArrowSizeDlgC() {
    SavePosition();
}

// The value is written only when a number was read, so on false the caller's variable is
// unchanged. The angle is taken as read, while the other fields are converted from the document's
// display units. An id outside the five fields fails.
bool kelArrowSizeDlgC::ArrowSize_ReadField(int32_t id, double* value) {
    if (id == 0)
        return true;
    double typed = 0.0;
    if (id == ARROWSIZE_ANGLE) {
        if (GetItemAngle(id, &typed) != 1)
            return false;
        *value = typed;
        return true;
    }
    if (!IsField(id) || GetItemDouble(id, &typed) != 1)
        return false;
    *value = UNIT_FromDisplay(typed, UNIT_DOCUMENT);
    return true;
}

// Takes the pen's internal value and converts it for display, the reverse of the conversion in
// ArrowSize_ReadField.
void kelArrowSizeDlgC::ShowLength(int32_t id, double inches) {
    SetItemDouble(id, UNIT_ToDisplay(inches, UNIT_DOCUMENT), TXT_GetDisplayPrefs().DisplayDecimalDigits,
                  kFieldWidth);
}

void kelArrowSizeDlgC::ShowAngle(double degrees) {
    SetItemAngle(ARROWSIZE_ANGLE, degrees, kAngleFormat);
}

// Control ids double as the choice of setter; id 0 skips all setters, because it matches no case,
// and goes straight to filling the fields.
void kelArrowSizeDlgC::ArrowSize_UpdateFields(int32_t id) {
    // Rewriting a field can report a text change that leads back here. Without this test such a
    // change would write a rounded display value into the pen.
    if (updating_ != 0 || pen_ == nullptr)
        return;
    double value = 0.0;
    // Text that is empty or half typed leaves the pen and the other fields at the last readable
    // value.
    if (!ArrowSize_ReadField(id, &value))
        return;
    // All early returns lie above this line, so once the flag is set the code runs on to the line
    // that clears it.
    updating_ = 1;
    switch (id) {
        case ARROWSIZE_DOT:
        case ARROWSIZE_LENGTH:
            // The dot's size is the arrowhead's length.
            pen_->SetArrowLength(static_cast<float>(value));
            break;
        case ARROWSIZE_WIDTH:
            pen_->SetArrowWidth(static_cast<float>(value));
            break;
        case ARROWSIZE_SIDE:
            pen_->SetArrowSideLength(value);
            break;
        case ARROWSIZE_ANGLE:
            pen_->SetArrowAngle(value);
            break;
        default:
            break;
    }
    // Read after the setter, so that the fields show what the pen now holds and not the typed
    // number.
    const double length = pen_->GetArrowLength();
    const double width = pen_->GetArrowWidth();
    if (id == 0) {
        const uint32_t mixed = pen_->GetWorkMask();
        const bool lengthsMixed = (mixed & kMixedLengths) != 0;
        const bool widthsMixed = (mixed & kMixedWidths) != 0;
        for (int32_t field : {ARROWSIZE_DOT, ARROWSIZE_LENGTH}) {
            if (lengthsMixed)
                SetItemText(field, "");
            else
                ShowLength(field, length);
        }
        // Side and angle depend on both length and width, so one mixed value is enough to empty
        // them, even though the other still shows its own number.
        if (lengthsMixed || widthsMixed) {
            SetItemText(ARROWSIZE_SIDE, "");
            SetItemText(ARROWSIZE_ANGLE, "");
        } else {
            ShowLength(ARROWSIZE_SIDE, pen_->GetArrowSideLength());
            ShowAngle(pen_->GetArrowAngle());
        }
        if (widthsMixed)
            SetItemText(ARROWSIZE_WIDTH, "");
        else
            ShowLength(ARROWSIZE_WIDTH, width);
        // The first field gets the focus with its text selected, so typing replaces the value at
        // once.
        if (auto* dot = dynamic_cast<kelEditControl*>(FindControl(ARROWSIZE_DOT))) {
            dot->SetFocus(1);
            dot->SelectAll();
        }
    } else {
        // The field being typed in is never rewritten.
        if (id != ARROWSIZE_DOT)
            ShowLength(ARROWSIZE_DOT, length);
        // After a typed side or angle, the length and width are refreshed; after a typed dot,
        // length or width, the side and angle are. A typed dot size also refreshes the length,
        // which it shares.
        if (id != ARROWSIZE_DOT && id != ARROWSIZE_LENGTH && id != ARROWSIZE_WIDTH) {
            ShowLength(ARROWSIZE_LENGTH, length);
            ShowLength(ARROWSIZE_WIDTH, width);
        } else {
            if (id == ARROWSIZE_DOT) {
                ShowLength(ARROWSIZE_LENGTH, length);
                ShowLength(ARROWSIZE_WIDTH, width);
            }
            ShowLength(ARROWSIZE_SIDE, pen_->GetArrowSideLength());
            ShowAngle(pen_->GetArrowAngle());
        }
    }
    updating_ = 0;
}

void kelArrowSizeDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    // The copy for Cancel must be taken before any typing can reach the pen. The focus was already
    // set while filling the fields, which focusDone reports.
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        if (pen_ != nullptr)
            kept_ = *pen_;
        ArrowSize_UpdateFields(0);
        event->result = 1;
        static_cast<kelEventDlg*>(event)->focusDone = 1;
        return;
    }
    if (IsField(controlId) && event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE) {
        ArrowSize_UpdateFields(controlId);
        // A field left without a number (empty ones are mixed values) keeps OK off.
        bool readable = true;
        // The fields are all checked again on each change, because an edit in one also rewrites
        // others.
        for (int32_t id = ARROWSIZE_DOT; id <= ARROWSIZE_ANGLE; ++id)
            readable = readable && drafting_FieldReadable(*this, id, id == ARROWSIZE_ANGLE, true);
        drafting_GateOnNumbers(*this, KEL_ID_OK, readable);
        kelDialog::HandleEvent(controlId, event);
        return;
    }
    if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        // The pen already carries the typed values, so closing with 1 is enough.
        EndDialog(1);
        event->result = 1;
        return;
    }
    // The whole record is restored, not just the arrow sizes.
    if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        if (pen_ != nullptr)
            *pen_ = kept_;
        EndDialog(0);
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

// A null pen returns false without opening a dialog. Otherwise the result is true only for the
// code 1 that OK passes to EndDialog.
bool ArrowSize_Run(LineFont* pen, const char* titlePrefix) {
    if (pen == nullptr)
        return false;
    kelArrowSizeDlgC dialog(pen, titlePrefix, 0, DLG_MODAL);
    return dialog.DoModal() == 1;
}
