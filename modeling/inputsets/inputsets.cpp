// The numeric input sets: pairs, label and prompt, the pick frame, and each
// kind's reading of its picked points.
#include "modeling/inputsets/inputsets.h"

#include "modeling/base/units.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/input/input_services.h"
#include "modeling/math/angles.h"
#include "modeling/math/geom_context.h"
#include "modeling/math/num.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"

namespace {

// String ids: the prompt's lead and the kinds' names.
constexpr uint32_t kPickPromptString = 5188;
// These names are what a set is labelled with when the dialog has no label control for it.
constexpr uint32_t kPointString = 5189;
constexpr uint32_t kLengthString = 5190;
constexpr uint32_t kDirectionString = 5191;
constexpr uint32_t kAngleString = 5192;
constexpr uint32_t kAngle3PtString = 5193;

// Only numeric edit fields carry this flag.
constexpr uint32_t kNumericFieldFlag = 0x80000000u;
// A label's text is read into this many characters; the "*" must fit too.
constexpr std::size_t kLabelChars = 63;
// Status line slots.
constexpr int16_t kMessageSlot = 4;
// StartPick blanks this slot when a pick is over, whatever its result.
constexpr int16_t kLastSlot = 5;
// Display only: keep the field's stored decimals and width.
constexpr uint8_t kKeepFormat = 255;

// Distances below this count as a coincidence.
bool Coincide(const Pt3D& a, const Pt3D& b) {
    // The distance between the points is tested, not each coordinate, so the limit is the same in
    // every direction.
    return !NUM_Differ8(Pt3D_Distance(a, b), 0.0);
}

}  // namespace

// ---- the base ----

kelInputSetBase::kelInputSetBase(kelDialog* dialog, int16_t tag, int16_t setKind, int pairCount,
                                 int32_t labelId, uint32_t labelStringId, const char* labelText)
    : setKind_(setKind), pairs_(static_cast<std::size_t>(pairCount)), tag_(tag), dialog_(dialog) {
    // The text given by the caller, or else the string resource, is stored first. SetLabelControl
    // then replaces it if the label control exists, so a set without a label still has a prompt.
    advanceWhenDone = 1;
    labelText_ = labelText != nullptr ? std::string(labelText) : app_Text(labelStringId);
    SetLabelControl(labelId);
}

// Takes the prompt text from the dialog's own label. When the control is not found it returns
// false and the text stored earlier stays.
bool kelInputSetBase::SetLabelControl(int32_t id) {
    labelControl_ = (dialog_ != nullptr && id != 0) ? dialog_->FindControl(id) : nullptr;
    if (labelControl_ == nullptr)
        return false;
    char buffer[kLabelChars + 1] = {};
    labelControl_->GetText(buffer, static_cast<int16_t>(sizeof buffer));
    std::string text(buffer);
    // A label that fills the buffer is shortened by one so the star still fits.
    if (text.empty() || text.back() != '*') {
        // A label of 63 characters is cut to 62 and the star makes it 63 again; one of 10 becomes
        // 11, and an empty label becomes just the star.
        if (text.size() >= kLabelChars)
            text.resize(kLabelChars - 1);
        text += '*';
    }
    labelText_ = text;
    return true;
}

void kelInputSetBase::ShowPrompt(const char* text) {
    InputServices& services = input_Services();
    // Null clears both the stored label and the message slot. Any other text is stored as the new
    // label before it is shown.
    if (text == nullptr) {
        labelText_.clear();
        status_Port().ui_ShowStatus(kMessageSlot, 0, "");
        return;
    }
    labelText_ = text;
    const std::string line = app_Text(kPickPromptString) + " " + labelText_;
    status_Port().ui_ShowStatus(kMessageSlot, 0, line.c_str());
}

bool kelInputSetBase::StartPick() {
    // ShowPrompt assigns to labelText_, so it is given a copy rather than a pointer into the
    // string it is about to overwrite.
    const std::string label = labelText_;
    ShowPrompt(label.c_str());
    InputServices& services = input_Services();
    // The snap state is saved before the selection filter is changed; the other order would save
    // the changed filter.
    services.SaveSnapState();
    services.SetSnapSelectionFilter(0);
    const bool taken = Pick();
    status_Port().ui_ShowStatus(kLastSlot, 0, nullptr);
    return taken;
}

// The pick for a set without a reading of its own: it runs events modally until the tool is left
// or the dialog finishes, and reports that no values were taken.
bool kelInputSetBase::Pick() {
    HWND window = dialog_ != nullptr ? dialog_->GetHwnd() : nullptr;
    // Begin and end must stay paired around the loop with the same window. Without a dialog the
    // loop ends at once, but the pair still runs.
    win_BeginModal(window);
    while (!gLeaveTool && dialog_ != nullptr && !dialog_->IsFinished())
        win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    win_EndModal(window);
    return false;
}

// The tracking must deliver exactly count points. Otherwise the result is false and the caller's
// vector keeps its contents, because it is cleared only after that check.
bool kelInputSetBase::PickPoints(int count, std::vector<Pt3D>* points) {
    InputEvent record(static_cast<int16_t>(count), static_cast<int16_t>(count));
    win_SetCursorShape(INPUT_CURSOR_INPUT_SET);
    record.input_TrackPoints(INPUT_TRACK_MIN);
    // The cursor is put back before the count is tested, so an abandoned pick restores it too.
    win_SetCursorShape(INPUT_CURSOR_DEFAULT);
    if (record.NumPts != count)
        return false;
    points->clear();
    for (int i = 0; i < count; ++i)
        points->push_back(record.RefPts(i));
    return true;
}

void kelInputSetBase::SetPairs(const std::vector<kelInputPairIds>& ids) {
    // Both lengths bound the loop: surplus ids are ignored, and pairs without ids keep what they
    // have.
    for (std::size_t i = 0; i < ids.size() && i < pairs_.size(); ++i) {
        SetPartner(static_cast<int>(i), ids[i].partner);
        SetField(static_cast<int>(i), ids[i].field);
    }
}

void kelInputSetBase::SetPartner(int index, int32_t id) {
    if (index < 0 || index >= PairCount())
        return;
    // Id 0 stands for no control and empties the slot, which is how a dialog leaves out part of a
    // set.
    pairs_[index].partner = (dialog_ != nullptr && id != 0) ? dialog_->FindControl(id) : nullptr;
}

void kelInputSetBase::SetField(int index, int32_t id) {
    SetFieldControl(index, (dialog_ != nullptr && id != 0) ? dialog_->FindControl(id) : nullptr);
}

// Accepts only an edit control that carries the numeric flag and really is a kelFloatControl, so
// the other methods can use a non-null field without checking its type.
void kelInputSetBase::SetFieldControl(int index, kelControl* control) {
    if (index < 0 || index >= PairCount())
        return;
    // The slot is emptied first, so a rejected control leaves no field rather than the previous
    // one.
    pairs_[index].field = nullptr;
    if (control == nullptr)
        return;
    auto* field = dynamic_cast<kelFloatControl*>(control);
    if (control->GetKind() != KEL_KIND_EDIT || control->TestFlags(kNumericFieldFlag) == 0 ||
        field == nullptr) {
        // The beeps are the only sign of a control of the wrong kind; nothing is returned to the
        // caller.
        win_Beep();
        win_Beep();
        return;
    }
    pairs_[index].field = field;
}

const kelInputPair& kelInputSetBase::Pair(int index) const {
    // One shared empty pair answers for every index out of range. Show, Put, Read and FocusField
    // thus need a single null test for both a bad index and a missing control.
    static const kelInputPair none;
    return (index < 0 || index >= PairCount()) ? none : pairs_[index];
}

int kelInputSetBase::PairOf(const void* control) const {
    // Unfilled slots hold null, so without this test a null control would match the first pair
    // with an empty slot.
    if (control == nullptr)
        return -1;
    for (int i = 0; i < PairCount(); ++i) {
        if (pairs_[i].partner == control || static_cast<const void*>(pairs_[i].field) == control)
            return i;
    }
    return -1;
}

int kelInputSetBase::PairOfId(int32_t id) const {
    for (int i = 0; i < PairCount(); ++i) {
        // Slots may be empty, so each pointer is tested before its id is read. If an id occurs
        // twice, the lower pair wins.
        if ((pairs_[i].partner != nullptr && pairs_[i].partner->GetId() == id) ||
            (pairs_[i].field != nullptr && pairs_[i].field->GetId() == id))
            return i;
    }
    return -1;
}

bool kelInputSetBase::OwnsControl(const void* control) const {
    return PairOf(control) >= 0;
}

bool kelInputSetBase::OwnsControlId(int32_t id) const {
    return PairOfId(id) >= 0;
}

// Returns false when the pair has no field, which the length and angle sets use to fall back to
// their next field.
bool kelInputSetBase::FocusField(int index) {
    kelFloatControl* field = Pair(index).field;
    if (field == nullptr)
        return false;
    field->SetFocus(1);
    field->SelectAll();
    return true;
}

void kelInputSetBase::Activate(bool active) {
    // Deactivating does nothing here; only becoming active moves the focus.
    if (active)
        FocusField(0);
}

bool kelInputSetBase::FocusControl(const kelControl* control) {
    const int pair = PairOf(control);
    if (pair < 0)
        return false;
    // A partner hands the focus on to its numeric field, while a field given directly is left as
    // it is. Both count as belonging to the set, so the result is true either way.
    if (pairs_[pair].partner == control)
        FocusField(pair);
    return true;
}

bool kelInputSetBase::FocusControlId(int32_t id) {
    const int pair = PairOfId(id);
    if (pair < 0)
        return false;
    if (pairs_[pair].partner != nullptr && pairs_[pair].partner->GetId() == id)
        FocusField(pair);
    return true;
}

void kelInputSetBase::Show(int index, double value) {
    // A missing field is skipped silently, so a pick can show all its values without knowing which
    // fields the dialog has.
    if (kelFloatControl* field = Pair(index).field)
        field->SetDisplayValue(value, kKeepFormat, kKeepFormat);
}

void kelInputSetBase::Put(int index, double value, bool asValue) {
    kelFloatControl* field = Pair(index).field;
    if (field == nullptr)
        return;
    // The caller says which form the number has: asValue stores it through SetValue, otherwise it
    // is taken as the number to display and the field's format is kept.
    if (asValue)
        field->SetValue(value);
    else
        field->SetDisplayValue(value, kKeepFormat, kKeepFormat);
}

// True means that the field exists and was asked. Without a field *out is not written, so the
// caller should set a default first.
bool kelInputSetBase::Read(int index, double* out) const {
    kelFloatControl* field = Pair(index).field;
    if (field == nullptr || out == nullptr)
        return false;
    field->GetValue(out);
    return true;
}

void kelInputSetBase::PutTriple(const Pt3D& p, bool asValue) {
    Put(0, p.x, asValue);
    Put(1, p.y, asValue);
    Put(2, p.z, asValue);
}

bool kelInputSetBase::ReadTriple(double* x, double* y, double* z) const {
    // The three reads are separate statements because a || chain of calls would stop at the first
    // success. With only x and y fields the result is true and *z keeps the caller's value.
    const bool a = Read(0, x);
    const bool b = Read(1, y);
    const bool c = Read(2, z);
    return a || b || c;
}

// ---- a point ----

kelInputSetXYZ::kelInputSetXYZ(kelDialog* dialog, int16_t tag, int32_t labelId, kelInputPairIds x,
                               kelInputPairIds y, kelInputPairIds z)
    : kelInputSetBase(dialog, tag, INPUTSET_POINT, 3, labelId, kPointString) {
    SetPairs({x, y, z});
}

bool kelInputSetXYZ::Pick() {
    std::vector<Pt3D> points;
    if (!PickPoints(1, &points))
        return false;
    Pt3D p = points[0];
    // The plane's origin is in world units: the point is mapped into the plane
    // first and only then converted for display.
    if (planeRelative_ != 0 && ActivePlane != nullptr)
        p = ActivePlane->WorldToLocal(ActivePlane->WorldToPlane(p));
    Pt3D shown;
    UNIT_PointToDisplay(&shown, p, UNIT_DOCUMENT);
    // The point has already been converted to display units, hence false for asValue.
    SetXYZ(shown, false);
    return true;
}

void kelInputSetXYZ::SetXYZ(const Pt3D& point, bool asValue) {
    PutTriple(point, asValue);
}

bool kelInputSetXYZ::GetXYZ(double* x, double* y, double* z) const {
    return ReadTriple(x, y, z);
}

// ---- a length ----

kelInputSetLength::kelInputSetLength(kelDialog* dialog, int16_t tag, int32_t labelId, kelInputPairIds length,
                                     kelInputPairIds dx, kelInputPairIds dy, kelInputPairIds dz)
    : kelInputSetBase(dialog, tag, INPUTSET_LENGTH_TOTAL, 4, labelId, kLengthString) {
    SetPairs({length, dx, dy, dz});
}

bool kelInputSetLength::Pick() {
    std::vector<Pt3D> points;
    if (!PickPoints(2, &points))
        return false;
    Pt3D a;
    Pt3D b;
    // Both points are converted before anything is measured, so length_ and the three components
    // share the display unit. From (1, 2, 3) to (4, 6, 3) the fields show 5, 3, 4 and 0.
    UNIT_PointToDisplay(&a, points[0], UNIT_DOCUMENT);
    UNIT_PointToDisplay(&b, points[1], UNIT_DOCUMENT);
    length_ = Pt3D_Distance(a, b);
    Show(0, length_);
    Show(1, b.x - a.x);
    Show(2, b.y - a.y);
    Show(3, b.z - a.z);
    return true;
}

void kelInputSetLength::Activate(bool active) {
    // A dialog may offer only the components; the focus then goes to the first of them.
    if (active && !FocusField(0))
        FocusField(1);
}

void kelInputSetLength::KindOfPair(int pair) {
    // Focus decides how the length is given: pair 0 selects the total, pairs 1 to 3 the
    // components. A control outside the set gives -1 and leaves the kind alone.
    if (pair >= 0)
        setKind_ = pair == 0 ? INPUTSET_LENGTH_TOTAL : INPUTSET_LENGTH_COMPONENTS;
}

bool kelInputSetLength::FocusControl(const kelControl* control) {
    // The kind is updated before the focus moves, and this also happens when the field itself was
    // clicked and the base has no focus to move.
    KindOfPair(PairOf(control));
    return kelInputSetBase::FocusControl(control);
}

bool kelInputSetLength::FocusControlId(int32_t id) {
    KindOfPair(PairOfId(id));
    return kelInputSetBase::FocusControlId(id);
}

// ---- a direction ----

kelInputSetVector::kelInputSetVector(kelDialog* dialog, int16_t tag, int32_t labelId, kelInputPairIds x,
                                     kelInputPairIds y, kelInputPairIds z)
    : kelInputSetBase(dialog, tag, INPUTSET_DIRECTION, 3, labelId, kDirectionString) {
    SetPairs({x, y, z});
}

bool kelInputSetVector::Pick() {
    std::vector<Pt3D> points;
    if (!PickPoints(2, &points))
        return false;
    Pt3D direction = points[1] - points[0];
    // Only the direction from the first point to the second is kept, so no unit conversion is
    // needed: from (0, 0, 0) to (0, 3, 4) the fields show 0, 0.6 and 0.8.
    direction.Normalize();
    SetVector(direction, false);
    return true;
}

void kelInputSetVector::SetVector(const Pt3D& vector, bool asValue) {
    PutTriple(vector, asValue);
}

bool kelInputSetVector::GetVector(double* x, double* y, double* z) const {
    return ReadTriple(x, y, z);
}

// ---- angles ----

kelInputSetAngle::kelInputSetAngle(kelDialog* dialog, int16_t tag, int32_t labelId, kelInputPairIds angle,
                                   kelInputPairIds complement, const char* labelText)
    : kelInputSetBase(dialog, tag, INPUTSET_ANGLE, 2, labelId, kAngleString, labelText) {
    // Pair 0 is the angle and pair 1 its complement; the focus methods and both picks rely on this
    // order.
    SetPairs({angle, complement});
}

kelInputSetAngle::kelInputSetAngle(kelDialog* dialog, int16_t tag, int32_t labelId, kelInputPairIds angle,
                                   kelInputPairIds complement, uint32_t labelStringId)
    : kelInputSetBase(dialog, tag, INPUTSET_ANGLE, 2, labelId, labelStringId) {
    SetPairs({angle, complement});
}

bool kelInputSetAngle::Pick() {
    std::vector<Pt3D> points;
    if (!PickPoints(2, &points))
        return false;
    // Two clicks on one point measure the direction from the origin to it.
    if (Coincide(points[0], points[1]))
        points[0] = Pt3D(0, 0, 0);
    // The second test catches two clicks on the origin itself, which have no direction and give 0.
    // Otherwise the measured angle is turned round: 30 from GEOM_WorkPlaneAngle is shown as 330.
    angle_ = Coincide(points[0], points[1]) ? 0.0 : 360.0 - GEOM_WorkPlaneAngle(points[0], points[1]);
    Show(0, angle_);
    return true;
}

void kelInputSetAngle::Activate(bool active) {
    // The complement gets the focus only when the dialog has no angle field.
    if (active && !FocusField(0))
        FocusField(1);
}

bool kelInputSetAngle::FocusControl(const kelControl* control) {
    // Only the angle pair answers. The complement's controls are refused just like foreign ones,
    // although PairOf finds them.
    if (PairOf(control) != 0)
        return false;
    return kelInputSetBase::FocusControl(control);
}

bool kelInputSetAngle::FocusControlId(int32_t id) {
    // The same rule as in FocusControl, applied to a control id.
    if (PairOfId(id) != 0)
        return false;
    return kelInputSetBase::FocusControlId(id);
}

kelInputSetAngle3Pt::kelInputSetAngle3Pt(kelDialog* dialog, int16_t tag, int32_t labelId,
                                         kelInputPairIds angle, kelInputPairIds complement)
    : kelInputSetAngle(dialog, tag, labelId, angle, complement, kAngle3PtString) {}

bool kelInputSetAngle3Pt::Pick() {
    std::vector<Pt3D> points;
    if (!PickPoints(3, &points))
        return false;
    // The order of the clicks matters: the vertex comes first, then a point on each arm.
    const Pt3D& centre = points[0];
    const Pt3D& first = points[1];
    const Pt3D& second = points[2];
    // Arms of no length give no angle; the pick still counts as taken.
    if (Coincide(centre, first) || Coincide(centre, second) || Coincide(first, second))
        return true;
    // Measured about the work plane's normal and turned round as in the two-point pick. When two
    // of the points coincide this line is not reached, and angle_ and both fields keep their
    // earlier values.
    angle_ = 360.0 - GEOM_AngleAbout(first, centre, second, GEOM_Context().WorkPlaneNormal());
    Show(0, angle_);
    // The two fields add up to 360: a measured 90 gives 270 in the first and 90 in the second.
    Show(1, 360.0 - angle_);
    return true;
}
