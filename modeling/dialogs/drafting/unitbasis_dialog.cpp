// The Unit Basis dialog (see unitbasis_dialog.h).
#include "modeling/dialogs/drafting/unitbasis_dialog.h"

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"

namespace {

// Lets the user set the basis of one tolerance through three radio buttons and up to two lengths.
// Edits go to working_: a radio button sets BasisKind, ShowFields brings the controls in line with
// it, and ReadFields takes the typed lengths back and sets the state of OK. ShowFields ends in
// ReadFields, so the button is right after a change of kind as well as after typing. The caller's
// entry is touched at the very end, when OK copies working_ over it.
constexpr int32_t kDialogId = 100;
// Passed to both unit conversions. Showing and reading must use the same value here, or a length
// would change just by being displayed.
constexpr int16_t kDocumentUnit = -1;
constexpr uint32_t kTitle = 3705;
constexpr uint32_t kOkText = 10190;
constexpr uint32_t kCancelText = 129;
constexpr uint32_t kFirstOfGroup = 0x20000000;
constexpr int16_t kLengthDecimals = 8;

}  // namespace

kelUnitBasisDlgC::kelUnitBasisDlgC(kelUserObj* owner, double tolerance, GdtUnitBasis* entry,
                                   int32_t helpValue, uint32_t flags)
    : kelDialog(owner, kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(385, 79), flags, helpValue,
                "Unit Basis"),
      tolerance_(tolerance),
      entry_(entry) {
    // Without an entry the dialog still opens on a default working_, and OK then has nothing to
    // write back to.
    if (entry_ != nullptr)
        working_ = *entry_;
    AddControl(new kelGroupControl(this, 101, 0, IString_Text(3706).c_str(), dlg_UnitRect(4, 4, 320, 36)));
    const uint32_t texts[3] = {3691, 3707, 3708};
    for (int i = 0; i < 3; ++i) {
        // The buttons stand 102 apart and are 98 wide: left edges 10, 112 and 214, the last one
        // ending at 312, inside the frame's right edge of 320.
        const auto left = static_cast<int16_t>(10 + i * 102);
        kinds_[i] =
            new kelRadioBtnControl(this, UNITBASIS_NONE + i, i == 0 ? kFirstOfGroup : 0,
                                   IString_Text(texts[i]).c_str(), dlg_UnitRect(left, 18, left + 98, 30));
        AddControl(kinds_[i]);
    }
    // The text is a placeholder; KEL_DLG_INIT replaces it with tolerance_.
    AddControl(new kelTextControl(this, UNITBASIS_TOLERANCE, 0, "0.001", dlg_UnitRect(4, 48, 80, 60)));
    AddControl(new kelTextControl(this, UNITBASIS_SLASH, 0, "/", dlg_UnitRect(84, 48, 94, 60)));
    length1_ = new kelEditControl(this, UNITBASIS_LENGTH1, 0, "", dlg_UnitRect(98, 46, 180, 60));
    AddControl(length1_);
    AddControl(new kelTextControl(this, UNITBASIS_TIMES, 0, "X", dlg_UnitRect(184, 48, 194, 60)));
    length2_ = new kelEditControl(this, UNITBASIS_LENGTH2, 0, "", dlg_UnitRect(198, 46, 280, 60));
    AddControl(length2_);
    AddControl(new kelPushBtnControl(this, UNITBASIS_OK, 1, IString_Text(kOkText).c_str(),
                                     dlg_UnitRect(328, 8, 380, 26)));
    AddControl(new kelPushBtnControl(this, UNITBASIS_CANCEL, 0, IString_Text(kCancelText).c_str(),
                                     dlg_UnitRect(328, 32, 380, 50)));
}

kelUnitBasisDlgC::~kelUnitBasisDlgC() = default;

void kelUnitBasisDlgC::ShowFields() {
    // Kind 1 uses the first length and kind 2 uses both. Any other value, such as the -1 of the
    // first radio button, uses neither.
    const bool used = working_.BasisKind == 1 || working_.BasisKind == 2;
    const bool area = working_.BasisKind == 2;
    EnableItem(UNITBASIS_SLASH, used);
    length1_->Enable(used ? 1 : 0);
    EnableItem(UNITBASIS_TIMES, area);
    length2_->Enable(area ? 1 : 0);
    // An unused field is blanked on screen, but its length stays in working_. Going from area to
    // none and back therefore shows the earlier lengths again.
    if (used)
        length1_->SetDouble(UNIT_ToDisplay(working_.BasisLength, kDocumentUnit), kLengthDecimals, 16);
    else
        length1_->SetText("");
    if (area)
        length2_->SetDouble(UNIT_ToDisplay(working_.BasisWidth, kDocumentUnit), kLengthDecimals, 16);
    else
        length2_->SetText("");
    // Must come after the texts are set, because it reads them back to decide whether OK is
    // enabled for the new kind.
    ReadFields();
}

void kelUnitBasisDlgC::ReadFields() {
    bool valid = true;
    double value = 0;
    if (working_.BasisKind == 1 || working_.BasisKind == 2) {
        // A text that does not read leaves the previous length in working_. That stale value
        // cannot be committed by the button, since OK is disabled below until the field reads
        // again.
        if (length1_->GetDouble(&value) != 0)
            working_.BasisLength = UNIT_FromDisplay(value, kDocumentUnit);
        else
            valid = false;
    }
    if (working_.BasisKind == 2) {
        if (length2_->GetDouble(&value) != 0)
            working_.BasisWidth = UNIT_FromDisplay(value, kDocumentUnit);
        else
            valid = false;
    }
    EnableItem(UNITBASIS_OK, valid);
}

void kelUnitBasisDlgC::FocusField(kelEditControl* field) {
    field->SetFocus(1);
    field->SelectAll();
}

void kelUnitBasisDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG) {
        if (event->code == KEL_DLG_INIT) {
            SetItemDouble(UNITBASIS_TOLERANCE, tolerance_, 0, 16);
            // Button 0 stands for kind -1, while buttons 1 and 2 stand for the kinds of the same
            // number. The click branch below uses the same mapping the other way round.
            for (int i = 0; i < 3; ++i)
                kinds_[i]->SetCheck(working_.BasisKind == (i == 0 ? -1 : i));
            ShowFields();
            if (kinds_[0]->IsChecked())
                kinds_[0]->SetFocus(1);
            else if (kinds_[1]->IsChecked())
                FocusField(length1_);
            else if (kinds_[2]->IsChecked())
                FocusField(length2_);
            if (auto* start = dynamic_cast<kelEventDlg*>(event))
                start->focusDone = 1;
            event->result = 1;
            return;
        }
        if (event->code == KEL_DLG_CLOSE_REQUEST) {
            EndDialog(0);
            event->result = 1;
            return;
        }
    }
    // A click counts when it leaves the button checked, so the kind is not taken from a button
    // that has just lost its mark.
    if (event->code == KEL_RADIO_CLICKED && controlId >= UNITBASIS_NONE && controlId <= UNITBASIS_AREA &&
        kinds_[controlId - UNITBASIS_NONE]->IsChecked()) {
        const int i = controlId - UNITBASIS_NONE;
        working_.BasisKind = static_cast<int16_t>(i == 0 ? -1 : i);
        ShowFields();
        if (i == 1)
            FocusField(length1_);
        else if (i == 2)
            FocusField(length2_);
        event->result = 1;
        return;
    }
    if (event->code == KEL_EDIT_TEXTCHANGE &&
        (controlId == UNITBASIS_LENGTH1 || controlId == UNITBASIS_LENGTH2)) {
        // ShowFields fills the fields one after the other. Without this test its own SetDouble or
        // SetText could trigger a read while the second field still holds its old text.
        if ((controlId == UNITBASIS_LENGTH1 ? length1_ : length2_)->IsSettingText() == 0)
            ReadFields();
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, UNITBASIS_OK)) {
        if (entry_ != nullptr)
            *entry_ = working_;
        EndDialog(1);
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, UNITBASIS_CANCEL)) {
        // Leaves entry_ as it was; the edits vanish with working_. A close request ends the same
        // way.
        EndDialog(0);
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}
