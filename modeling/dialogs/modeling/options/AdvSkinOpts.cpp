// The "Advanced Skin Options" dialog (see AdvSkinOpts.h).
#include "modeling/dialogs/modeling/options/AdvSkinOpts.h"

#include <cmath>
#include <cstdio>

#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Lays out a column of check boxes and two angle fields, and moves their states to and from public
// members. Init fills the controls from the members when the dialog starts, and Confirm reads them
// back on OK. Clicks on Draft and Closed also write members while the dialog is open, so after
// Cancel the members may differ from what was handed in, and a caller should take them only when
// the dialog ended with 1.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 3554, kFrameText = 2146;
constexpr uint32_t kStartText = 2117, kEndText = 2118;
constexpr uint32_t kOk = 128, kCancel = 129;
constexpr uint32_t kDefaultButton = 1;
constexpr uint32_t kRightAligned = 0x4;
// The distance between two box rows, and also the height the form loses when the Closed row is
// left out.
constexpr int16_t kRow = 15;

struct BoxRow {
    int32_t id;
    uint32_t text;
};
// The boxes top to bottom; Closed only in the first method's form.
constexpr BoxRow kBoxes[] = {{ADVSKIN_CLOSED, 3555},     {ADVSKIN_SIMPLIFY, 3556}, {ADVSKIN_ALIGN, 3557},
                             {ADVSKIN_ARC_LENGTH, 3558}, {ADVSKIN_NO_TWIST, 3559}, {ADVSKIN_NORMALS, 4701},
                             {ADVSKIN_DRAFT, 3980}};

// An angle as the field shows it: whole degrees with one decimal, others
// with the digits they need.
std::string AngleText(double degrees) {
    char text[64];
    // 30 shows as 30.0 and 12.25 as 12.25. The second form gives at most ten significant digits.
    if (degrees == std::trunc(degrees))
        std::snprintf(text, sizeof text, "%.1f", degrees);
    else
        std::snprintf(text, sizeof text, "%.10g", degrees);
    return text;
}

}  // namespace

kelAdvSkinOptsDlgC::kelAdvSkinOptsDlgC(int16_t mode_, int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(218, mode_ == 0 ? 225 : 210), flags,
                helpValue, "Advanced Skin Options"),
      mode(mode_) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    // With mode 0 the seven boxes start at 16 and run to 121, the fields stand at 125 and 146, the
    // frame ends at 190 and the buttons start at 196. In the other form everything below the boxes
    // moves up by 15: fields at 110 and 131, frame end 175, buttons 181. A new row must be added
    // to these heights and to the dialog's box as well.
    const int16_t shift = mode == 0 ? 0 : kRow;
    const auto text = [](uint32_t id) { return IString_Text(id); };
    AddControl(new kelGroupControl(this, 101, 0, text(kFrameText).c_str(),
                                   dlg_UnitRect(4, 4, 214, static_cast<int16_t>(190 - shift))));
    int16_t top = 16;
    for (const BoxRow& row : kBoxes) {
        // Skipped before top moves on, so the remaining boxes close up without a gap.
        if (row.id == ADVSKIN_CLOSED && mode != 0)
            continue;
        AddControl(new kelCheckBtnControl(this, row.id, 0, text(row.text).c_str(),
                                          dlg_UnitRect(12, top, 208, static_cast<int16_t>(top + 13))));
        top = static_cast<int16_t>(top + kRow);
    }
    top = static_cast<int16_t>(top + 4);
    AddControl(new kelTextControl(
        this, 110, kRightAligned, text(kStartText).c_str(),
        dlg_UnitRect(12, static_cast<int16_t>(top + 3), 100, static_cast<int16_t>(top + 17))));
    startField_ = new kelEditControl(this, ADVSKIN_START_ANGLE, 0, "0.0",
                                     dlg_UnitRect(106, top, 200, static_cast<int16_t>(top + 19)));
    AddControl(startField_);
    top = static_cast<int16_t>(top + 21);
    AddControl(new kelTextControl(
        this, 112, kRightAligned, text(kEndText).c_str(),
        dlg_UnitRect(12, static_cast<int16_t>(top + 3), 100, static_cast<int16_t>(top + 17))));
    endField_ = new kelEditControl(this, ADVSKIN_END_ANGLE, 0, "0.0",
                                   dlg_UnitRect(106, top, 200, static_cast<int16_t>(top + 19)));
    AddControl(endField_);
    const auto buttons = static_cast<int16_t>(196 - shift);
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, kDefaultButton, text(kOk).c_str(),
                                     dlg_UnitRect(24, buttons, 104, static_cast<int16_t>(buttons + 24))));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, text(kCancel).c_str(),
                                     dlg_UnitRect(114, buttons, 194, static_cast<int16_t>(buttons + 24))));
}

kelAdvSkinOptsDlgC::~kelAdvSkinOptsDlgC() {
    SavePosition();
}

kelCheckBtnControl* kelAdvSkinOptsDlgC::Box(int32_t id) const {
    // Gives null when the form has no control with this id or when it is not a check box, as for
    // Closed in the second form. Callers test for that.
    return dynamic_cast<kelCheckBtnControl*>(const_cast<kelAdvSkinOptsDlgC*>(this)->FindControl(id));
}

void kelAdvSkinOptsDlgC::ShowDraft() {
    // Follows the member and not the box, so draft must be up to date before the call.
    EnableItem(ADVSKIN_START_ANGLE, draft != 0);
    EnableItem(ADVSKIN_END_ANGLE, draft != 0);
}

// The angles handed in are shown, so that OK with Draft on keeps them.
void kelAdvSkinOptsDlgC::Init() {
    const struct {
        int32_t id;
        int16_t value;
    } boxes[] = {{ADVSKIN_CLOSED, closed}, {ADVSKIN_NORMALS, normals},      {ADVSKIN_SIMPLIFY, simplify},
                 {ADVSKIN_ALIGN, align},   {ADVSKIN_ARC_LENGTH, arcLength}, {ADVSKIN_NO_TWIST, noTwist},
                 {ADVSKIN_DRAFT, draft}};
    for (const auto& b : boxes)
        if (kelCheckBtnControl* box = Box(b.id))
            box->SetCheck(b.value != 0 ? 1 : 0);
    startField_->SetText(AngleText(startAngle).c_str());
    endField_->SetText(AngleText(endAngle).c_str());
    ShowDraft();
}

void kelAdvSkinOptsDlgC::ClosedToggled() {
    kelCheckBtnControl* closedBox = Box(ADVSKIN_CLOSED);
    kelCheckBtnControl* arc = Box(ADVSKIN_ARC_LENGTH);
    kelCheckBtnControl* twist = Box(ADVSKIN_NO_TWIST);
    // The box is read in its state after the click. Without a Closed box the skin counts as open.
    const bool open = mode != 0 || closedBox == nullptr || !closedBox->IsChecked();
    // Ticking Closed saves the two boxes before they are shown off below. With arc length on and
    // no twist off, the members become 1 and 0 and both boxes go blank; unticking shows 1 and 0
    // again. Saving on unticking too would overwrite the members with the blank boxes.
    if (!open) {
        arcLength = arc != nullptr && arc->IsChecked() ? 1 : 0;
        noTwist = twist != nullptr && twist->IsChecked() ? 1 : 0;
    }
    if (arc != nullptr)
        arc->SetCheck(open && arcLength != 0 ? 1 : 0);
    if (twist != nullptr)
        twist->SetCheck(open && noTwist != 0 ? 1 : 0);
    EnableItem(ADVSKIN_ARC_LENGTH, open);
    EnableItem(ADVSKIN_NO_TWIST, open);
}

void kelAdvSkinOptsDlgC::Confirm() {
    const auto checked = [this](int32_t id) -> int16_t {
        const kelCheckBtnControl* box = Box(id);
        return box != nullptr && box->IsChecked() ? 1 : 0;
    };
    closed = mode == 0 ? checked(ADVSKIN_CLOSED) : 0;
    simplify = checked(ADVSKIN_SIMPLIFY);
    normals = checked(ADVSKIN_NORMALS);
    align = checked(ADVSKIN_ALIGN);
    draft = checked(ADVSKIN_DRAFT);
    // With Draft off the angles keep their values, whatever the disabled fields show. Each field
    // is judged by itself, so one that does not read as a finite number does not hold back the
    // other.
    if (draft != 0) {
        double value = 0.0;
        if (startField_->GetDouble(&value) == 1 && std::isfinite(value))
            startAngle = value;
        if (endField_->GetDouble(&value) == 1 && std::isfinite(value))
            endAngle = value;
    }
    // With Closed on the two boxes are blank only for show, so reading them here would lose the
    // remembered states.
    if (closed == 0) {
        arcLength = checked(ADVSKIN_ARC_LENGTH);
        noTwist = checked(ADVSKIN_NO_TWIST);
    }
}

void kelAdvSkinOptsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    bool handled = true;
    const bool boxClicked = event->group == KEL_GROUP_CHECKBTN && event->code == KEL_CHECK_CLICKED;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        Init();
    } else if (boxClicked && controlId == ADVSKIN_DRAFT) {
        const kelCheckBtnControl* box = Box(ADVSKIN_DRAFT);
        draft = box != nullptr && box->IsChecked() ? 1 : 0;
        ShowDraft();
        // The click still goes to the base class after the fields have followed it, and the result
        // is not set here. The same holds for Closed.
        handled = false;
    } else if (boxClicked && controlId == ADVSKIN_CLOSED) {
        ClosedToggled();
        handled = false;
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        Confirm();
        EndDialog(1);
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(0);
    } else {
        handled = false;
    }
    if (handled) {
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}
