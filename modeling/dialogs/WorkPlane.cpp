// The "Define Work Plane" dialog (see WorkPlane.h).
#include "modeling/dialogs/WorkPlane.h"

#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/inputsets/inputsets.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Builds a dialog of an optional name row and three rows of numeric fields, and moves values
// between those fields and the public origin, xAxis and yAxis. The opener fills the members after
// construction, the dialog's init event copies them into the controls, and OK goes through
// ReadBack, which tests the typed axes before it writes to a member. A refused OK and Cancel
// therefore leave the members as they were. Label and field ids run in consecutive pairs, and
// AddRow and Pair both rely on that numbering.
constexpr int32_t kDialogId = 100;
// Texts.
constexpr uint32_t kTitleNew = 2517;
constexpr uint32_t kTitleEdit = 5220;
constexpr uint32_t kNameLabel = 2128;
constexpr uint32_t kOriginLabel = 2518;
constexpr uint32_t kXAxisLabel = 2519;
constexpr uint32_t kYAxisLabel = 2520;
constexpr uint32_t kPointY = 135;
constexpr uint32_t kPointZ = 136;
constexpr uint32_t kVectorY = 151;
constexpr uint32_t kVectorZ = 152;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kNoPlane = 9734;
// Shorter axes, or axes closer to parallel, span no plane.
constexpr double kLeastSpan = 1e-9;
// Static texts aligned to the right, beside their fields.
constexpr uint32_t kRightAligned = 0x4;
// Height of the name row in dialog units.
constexpr int16_t kNameRow = 27;
// One row of three numeric fields: its top offset in dialog units.
constexpr int16_t kRowStep = 23;

// A row of three labelled fields at the top offset: ids first, first + 1 (the
// first label and field) and so on in label/field pairs.
void AddRow(kelDialog* dialog, int32_t first, int16_t top, uint32_t label, uint32_t second, uint32_t third) {
    const auto text = [](uint32_t id) { return IString_Text(id); };
    const auto t = static_cast<int16_t>(top);
    // Ids alternate between label and field: from 103 the labels are 103, 105, 107 and the fields
    // 104, 106, 108. Pair must follow the same scheme, or the input sets would bind to the wrong
    // controls.
    dialog->AddControl(new kelTextControl(dialog, first, kRightAligned, text(label).c_str(),
                                          dlg_UnitRect(3, t + 6, 66, t + 19)));
    dialog->AddControl(new kelFloatControl(dialog, first + 1, 0, 0.0, dlg_UnitRect(70, t + 3, 138, t + 24)));
    dialog->AddControl(new kelTextControl(dialog, first + 2, kRightAligned, text(second).c_str(),
                                          dlg_UnitRect(142, t + 6, 163, t + 19)));
    dialog->AddControl(new kelFloatControl(dialog, first + 3, 0, 0.0, dlg_UnitRect(167, t + 3, 234, t + 24)));
    dialog->AddControl(new kelTextControl(dialog, first + 4, kRightAligned, text(third).c_str(),
                                          dlg_UnitRect(238, t + 6, 259, t + 19)));
    dialog->AddControl(new kelFloatControl(dialog, first + 5, 0, 0.0, dlg_UnitRect(263, t + 3, 330, t + 24)));
}

// A typed axis made unit length; one too short to have a direction stays as typed.
void NormalizeTyped(Pt3D* axis) {
    // Works on a copy, so the caller's axis changes only when Normalize succeeds; (0, 3, 4)
    // becomes (0, 0.6, 0.8).
    Pt3D unit = *axis;
    if (unit.Normalize())
        *axis = unit;
}

// The label and field ids of one component of a row: first 109 with index 2 gives {113, 114}, the
// third pair of the X axis row.
kelInputPairIds Pair(int32_t first, int index) {
    return {first + 2 * index, first + 2 * index + 1};
}

}  // namespace

// The two box heights differ by the 27 units of the name row (178 against 151), and everything
// below that row shifts by the same amount. The controls are created before the input sets that
// refer to them by id.
kelWorkPlnDlgC::kelWorkPlnDlgC(int16_t mode, uint32_t flags)
    : kelDialog(kDialogId, IString_Text((mode & WORKPLN_EDIT) != 0 ? kTitleEdit : kTitleNew).c_str(),
                dlg_UnitBox(384 - 50, ((mode & WORKPLN_HAS_NAME) != 0 ? 178 : 151) - 50), flags, mode,
                "Define Work Plane"),
      hasName_((mode & WORKPLN_HAS_NAME) != 0 ? 1 : 0),
      nameLocked_((mode & WORKPLN_NAME_LOCKED) != 0 ? 1 : 0) {
    // With a name the rows start at 27, 50 and 73 and the buttons at 103; without one they start
    // at 0, 23, 46 and 76.
    const int16_t a = hasName_ != 0 ? kNameRow : 0;
    if (hasName_ != 0) {
        AddControl(new kelTextControl(this, WORKPLN_NAME_LABEL, kRightAligned,
                                      IString_Text(kNameLabel).c_str(), dlg_UnitRect(3, 6, 66, 19)));
        AddControl(new kelEditControl(this, WORKPLN_NAME, 0, "", dlg_UnitRect(70, 3, 234, 24)));
    }
    AddRow(this, WORKPLN_ORIGIN_LABEL, a, kOriginLabel, kPointY, kPointZ);
    AddRow(this, WORKPLN_XAXIS_LABEL, static_cast<int16_t>(a + kRowStep), kXAxisLabel, kVectorY, kVectorZ);
    AddRow(this, WORKPLN_YAXIS_LABEL, static_cast<int16_t>(a + 2 * kRowStep), kYAxisLabel, kVectorY,
           kVectorZ);
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(),
                                     dlg_UnitRect(74, a + 76, 149, a + 98)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(186, a + 76, 261, a + 98)));
    // Each set joins the three fields of one row, so that a point or vector is written and read as
    // a unit. The members own the sets; AddInputSet gets plain pointers.
    originSet_ =
        std::make_unique<kelInputSetXYZ>(this, 0, WORKPLN_ORIGIN_LABEL, Pair(WORKPLN_ORIGIN_LABEL, 0),
                                         Pair(WORKPLN_ORIGIN_LABEL, 1), Pair(WORKPLN_ORIGIN_LABEL, 2));
    xAxisSet_ =
        std::make_unique<kelInputSetVector>(this, 0, WORKPLN_XAXIS_LABEL, Pair(WORKPLN_XAXIS_LABEL, 0),
                                            Pair(WORKPLN_XAXIS_LABEL, 1), Pair(WORKPLN_XAXIS_LABEL, 2));
    yAxisSet_ =
        std::make_unique<kelInputSetVector>(this, 0, WORKPLN_YAXIS_LABEL, Pair(WORKPLN_YAXIS_LABEL, 0),
                                            Pair(WORKPLN_YAXIS_LABEL, 1), Pair(WORKPLN_YAXIS_LABEL, 2));
    AddInputSet(originSet_.get(), false);
    AddInputSet(xAxisSet_.get(), false);
    AddInputSet(yAxisSet_.get(), false);
    LoadPosition(DLG_PLACE_ON_FRAME);
}

kelWorkPlnDlgC::~kelWorkPlnDlgC() {
    SavePosition();
}

// A null text gives an empty name. The field is filled from name_ at the init event and not here,
// so a later call does not show.
void kelWorkPlnDlgC::SetPlaneName(const char* text) {
    STR_CopyN(name_, text != nullptr ? text : "", sizeof name_);
}

const char* kelWorkPlnDlgC::GetPlaneName(char* buffer, std::size_t size) const {
    // This pointer is name_ itself: it holds only while the dialog exists, and its text changes
    // with the next SetPlaneName or accepted OK.
    if (buffer == nullptr || size == 0)
        return name_;
    STR_CopyN(buffer, name_, size);
    return buffer;
}

// The cross product is as long as both lengths times the sine of the angle between them, so it
// vanishes for parallel and opposite axes: (1, 0, 0) and (-2, 0, 0) give 0 and are refused, (1, 0,
// 0) and (1, 1, 0) give 1 and pass. It also scales with the lengths, so perpendicular axes of 1e-5
// each (product 1e-10) are refused.
bool workpln_AxesSpanPlane(const Pt3D& xAxis, const Pt3D& yAxis) {
    return xAxis.Length() >= kLeastSpan && yAxis.Length() >= kLeastSpan &&
           (xAxis ^ yAxis).Length() >= kLeastSpan;
}

bool kelWorkPlnDlgC::ReadBack() {
    // The locals start from the current axes, so a component that GetVector does not write keeps
    // its old value.
    Pt3D typedX = xAxis;
    Pt3D typedY = yAxis;
    xAxisSet_->GetVector(&typedX.x, &typedX.y, &typedX.z);
    yAxisSet_->GetVector(&typedY.x, &typedY.y, &typedY.z);
    // Zero or parallel axes would give the opener a zero normal and a plane
    // of no numbers: refused before anything is read back.
    if (!workpln_AxesSpanPlane(typedX, typedY)) {
        msgbox_Run(IString_Text(kNoPlane).c_str(), IString_Text(kTitleNew).c_str(), 1);
        return false;
    }
    if (hasName_ != 0) {
        // As large as name_, so the copy into name_ cuts nothing further off.
        char typed[WORKPLN_NAME_MAX + 1] = {};
        GetItemText(WORKPLN_NAME, typed, static_cast<int16_t>(sizeof typed));
        STR_CopyN(name_, typed, sizeof name_);
    }
    originSet_->GetXYZ(&origin.x, &origin.y, &origin.z);
    // Only the lengths are changed, not the angle: (1, 0, 0) and (1, 1, 0) keep their 45 degrees,
    // so the reader must not assume perpendicular axes.
    xAxis = typedX;
    NormalizeTyped(&xAxis);
    yAxis = typedY;
    NormalizeTyped(&yAxis);
    return true;
}

void kelWorkPlnDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        // This branch does not return, because the base class is to get the init event as well.
        if (hasName_ != 0) {
            SetItemText(WORKPLN_NAME, name_);
            if (nameLocked_ != 0)
                DisableItem(WORKPLN_NAME);
        }
        originSet_->SetXYZ(origin, true);
        xAxisSet_->SetVector(xAxis, true);
        yAxisSet_->SetVector(yAxis, true);
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        // After a refusal the push still counts as handled, so the base class does not see it and
        // the user can correct the axes.
        if (ReadBack())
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
