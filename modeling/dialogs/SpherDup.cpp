// The "Spherical Duplicate" dialog (see SpherDup.h).
#include "modeling/dialogs/SpherDup.h"

#include <cmath>
#include <string>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/field_check.h"
#include "modeling/inputsets/inputsets.h"
#include "modeling/ports/status_port.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Collects the parameters of a spherical duplication, keeps them in the public members of
// kelSpherDupDlgC and remembers them in the settings file. The constructor builds the controls and
// input sets and loads the stored values; the init event then copies the members into the controls
// through Show. From there the two kinds of input differ: counts, mode radios and the check box
// update their members at once, while points and angles live only in their fields until Confirm
// reads them back. Edits to the counts, points and angles re-evaluate the OK button, and Confirm
// checks once more before it stores anything.
constexpr int32_t kDialogId = 100;
constexpr int32_t kNoId = -1;
constexpr const char* kSection = "Spherical Duplicate";
constexpr uint32_t kPointsGroup = 5601;
constexpr uint32_t kHeadings[3] = {5598, 5599, 5600};
constexpr uint32_t kAxisLabels[3] = {2546, 2163, 2547};
constexpr uint32_t kCountText = 2581;
constexpr uint32_t kAngleText = 2160;
constexpr uint32_t kTotalText = 2584;
constexpr uint32_t kStepText = 2585;
constexpr uint32_t kAssocText = 2586;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kRightAligned = 0x4;
constexpr uint32_t kDefaultButton = 1;
constexpr uint32_t kGroupStart = 0x20000000;
constexpr double kFullTurn = 360.0;
// An angle this close to a full turn counts as one.
constexpr double kFullTurnTolerance = 1e-6;
// Replaces the 0 with which the count members start, a value IsValid would reject; 10 by 10 gives
// 100 positions.
constexpr uint32_t kDefaultCount = 10;
// The first field of each point's column.
constexpr int32_t kColumns[3] = {SPHERDUP_CENTRE_X, SPHERDUP_REF_X, SPHERDUP_MER_X};

// The sign is ignored, so -360 counts as a full turn too. The tolerance matters where the angle is
// a product such as 7 * (360.0 / 7), which rounding may leave slightly off 360.
bool IsFullTurn(double angle) {
    return std::fabs(std::fabs(angle) - kFullTurn) <= kFullTurnTolerance;
}

// Clamps to -360 .. 360, so 400 becomes 360 and -500 becomes -360.
double LimitAngle(double angle) {
    // Written as a negated comparison so that NaN, for which every ordered comparison is false,
    // also ends up at the lower limit instead of passing through.
    if (!(angle >= -kFullTurn))
        return -kFullTurn;
    return angle > kFullTurn ? kFullTurn : angle;
}

// ReadSettings and WriteSettings both take the path from here, so they work on the same file.
std::string SettingsFile(kelDialog& dialog) {
    char path[1024] = {};
    dialog.GetIniFileName(path, sizeof path);
    return path;
}

// Relies on the numbering of the controls: the label of a field has the id one below it, so field
// 107 gives {106, 107}. New fields must keep to this.
kelInputPairIds Pair(int32_t field) {
    return {field - 1, field};
}

}  // namespace

double spherdup_StepAngle(double angle, bool asTotal, uint32_t count) {
    if (!asTotal || count < 2)
        return angle;
    // A full turn closes on itself, so the last copy must stop one step short of the first: 360
    // over 10 copies is 36. An open span has a copy at both ends and one gap fewer than copies: 90
    // over 10 copies is 10. The guard above keeps count - 1 from being zero.
    return IsFullTurn(angle) ? angle / count : angle / (count - 1);
}

// Label ids, field ids and input sets are tied together by arithmetic on the ids, so the numbers
// in the header, the loops here and the range tests in HandleEvent have to change together.
kelSpherDupDlgC::kelSpherDupDlgC(int32_t helpValue, uint32_t flags, bool offerAssoc)
    : kelDialog(kDialogId, "Spherical Duplicate", dlg_UnitBox(324, 350), flags, helpValue, kSection),
      offerAssoc_(offerAssoc) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    const auto text = [](uint32_t id) { return IString_Text(id); };
    AddControl(new kelGroupControl(this, 101, 0, text(kPointsGroup).c_str(), dlg_UnitRect(4, 4, 320, 120)));
    for (int column = 0; column < 3; ++column) {
        const auto left = static_cast<int16_t>(10 + 103 * column);
        AddControl(new kelTextControl(this, kNoId, 0, text(kHeadings[column]).c_str(),
                                      dlg_UnitRect(left, 16, static_cast<int16_t>(left + 95), 30)));
        for (int row = 0; row < 3; ++row) {
            // Fields take every second id and leave the one before for the axis label: the first
            // column has fields 107, 109, 111 and labels 106, 108, 110.
            const int32_t field = kColumns[column] + 2 * row;
            const auto top = static_cast<int16_t>(36 + 26 * row);
            AddControl(new kelTextControl(
                this, field - 1, kRightAligned, text(kAxisLabels[row]).c_str(),
                dlg_UnitRect(left, static_cast<int16_t>(top + 3), static_cast<int16_t>(left + 14),
                             static_cast<int16_t>(top + 18))));
            AddControl(new kelFloatControl(
                this, field, 0, 0.0,
                dlg_UnitRect(static_cast<int16_t>(left + 16), top, static_cast<int16_t>(left + 95),
                             static_cast<int16_t>(top + 21))));
        }
    }
    const char* seriesNames[2] = {"Vertical", "Horizontal"};
    const int32_t groups[2] = {124, 125};
    const int32_t countLabels[2] = {102, 104};
    const int32_t counts[2] = {SPHERDUP_VER_COUNT, SPHERDUP_HOR_COUNT};
    const int32_t angles[2] = {SPHERDUP_VER_ANGLE, SPHERDUP_HOR_ANGLE};
    const int32_t totals[2] = {SPHERDUP_VER_TOTAL, SPHERDUP_HOR_TOTAL};
    // Both series share one layout, the second 76 units lower: the boxes start at 124 and 200. All
    // positions inside go through the lambda, relative to the top of the box.
    for (int s = 0; s < 2; ++s) {
        const auto top = static_cast<int16_t>(124 + 76 * s);
        const auto at = [top](int16_t l, int16_t t, int16_t r, int16_t b) {
            return dlg_UnitRect(l, static_cast<int16_t>(top + t), r, static_cast<int16_t>(top + b));
        };
        AddControl(new kelGroupControl(this, groups[s], 0, seriesNames[s], at(4, 0, 320, 72)));
        AddControl(new kelTextControl(this, countLabels[s], kRightAligned, text(kCountText).c_str(),
                                      at(10, 17, 60, 32)));
        AddControl(new kelEditControl(this, counts[s], 0, "", at(64, 14, 120, 35)));
        AddControl(new kelTextControl(this, angles[s] - 1, kRightAligned, text(kAngleText).c_str(),
                                      at(10, 44, 60, 59)));
        AddControl(new kelFloatControl(this, angles[s], 0, 0.0, at(64, 41, 150, 62)));
        // The total radio comes first and the step radio takes the next id; SeriesMode is chosen
        // from exactly this order.
        AddControl(new kelRadioBtnControl(this, totals[s], kGroupStart, text(kTotalText).c_str(),
                                          at(170, 14, 315, 32)));
        AddControl(
            new kelRadioBtnControl(this, totals[s] + 1, 0, text(kStepText).c_str(), at(170, 41, 315, 59)));
    }
    // Not offered, the box lies outside the visible area.
    AddControl(new kelCheckBtnControl(
        this, SPHERDUP_ASSOC, 0, text(kAssocText).c_str(),
        offerAssoc_ ? dlg_UnitRect(10, 280, 315, 296) : dlg_UnitRect(10, 2000, 315, 2016)));
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, kDefaultButton, text(kOk).c_str(),
                                     dlg_UnitRect(70, 318, 150, 342)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, text(kCancel).c_str(),
                                     dlg_UnitRect(174, 318, 254, 342)));
    // Takes the id of the X field and derives the rest: for 107 the pairs are {106, 107}, {108,
    // 109} and {110, 111}.
    const auto xyz = [this](int32_t first) {
        return std::make_unique<kelInputSetXYZ>(this, 0, first - 1, Pair(first), Pair(first + 2),
                                                Pair(first + 4));
    };
    centreSet_ = xyz(SPHERDUP_CENTRE_X);
    refSet_ = xyz(SPHERDUP_REF_X);
    merSet_ = xyz(SPHERDUP_MER_X);
    verSet_ = std::make_unique<kelInputSetAngle>(this, 0, SPHERDUP_VER_ANGLE - 1, Pair(SPHERDUP_VER_ANGLE),
                                                 kelInputPairIds{}, nullptr);
    horSet_ = std::make_unique<kelInputSetAngle>(this, 0, SPHERDUP_HOR_ANGLE - 1, Pair(SPHERDUP_HOR_ANGLE),
                                                 kelInputPairIds{}, nullptr);
    // The members own the sets and AddInputSet gets plain pointers. The casts give the list a
    // single element type, which the differing classes would not deduce by themselves.
    for (kelInputSet* set :
         {static_cast<kelInputSet*>(centreSet_.get()), static_cast<kelInputSet*>(refSet_.get()),
          static_cast<kelInputSet*>(merSet_.get()), static_cast<kelInputSet*>(verSet_.get()),
          static_cast<kelInputSet*>(horSet_.get())})
        AddInputSet(set, false);
    // Loading now, not at the init event, lets a caller overwrite parameters after construction;
    // Show displays whatever the members hold by then.
    ReadSettings();
}

// The position is saved however the dialog ended, whereas the parameters are written only from
// Confirm.
kelSpherDupDlgC::~kelSpherDupDlgC() {
    SavePosition();
}

// Missing entries fall back to defaults, so a first run without stored values still yields a
// complete set.
void kelSpherDupDlgC::ReadSettings() {
    IniFile ini(SettingsFile(*this), false);
    Pt3D* points[3] = {&rotCenter, &rotRef, &rotMer};
    const char* keys[3] = {"RotCenter", "RotRef", "RotMer"};
    for (int i = 0; i < 3; ++i) {
        // The point is read into a copy and taken over only when the read succeeds and all three
        // coordinates are finite; otherwise the member keeps its default as a whole, never a mix
        // of old and new coordinates.
        Pt3D p = *points[i];
        if (ini.GetDFLOAT3(kSection, keys[i], &p.x, &p.y, &p.z) && std::isfinite(p.x) && std::isfinite(p.y) &&
            std::isfinite(p.z))
            *points[i] = p;
    }
    // Counts are not limited here: a stored value out of range is shown as it is and IsValid keeps
    // OK off. Angles are clamped on reading.
    verNumCopies = ini.GetUINT32(kSection, "VerNumCopies", kDefaultCount);
    horNumCopies = ini.GetUINT32(kSection, "HorNumCopies", kDefaultCount);
    verAngle = LimitAngle(ini.GetDFLOAT(kSection, "VerAngle", kFullTurn));
    horAngle = LimitAngle(ini.GetDFLOAT(kSection, "HorAngle", kFullTurn));
    verAngleAsTotal = ini.GetBool(kSection, "VerAngleAsTotal", true) ? 1 : 0;
    horAngleAsTotal = ini.GetBool(kSection, "HorAngleAsTotal", true) ? 1 : 0;
    assocDups = ini.GetBool(kSection, "AssocDups", false) ? 1 : 0;
}

// Points are written in internal units, as the members hold them, so the stored values do not
// depend on the display unit.
void kelSpherDupDlgC::WriteSettings() {
    IniFile ini(SettingsFile(*this), true);
    ini.WriteUINT32(kSection, "VerNumCopies", verNumCopies);
    ini.WriteUINT32(kSection, "HorNumCopies", horNumCopies);
    ini.WriteDFLOAT3(kSection, "RotCenter", rotCenter.x, rotCenter.y, rotCenter.z);
    ini.WriteDFLOAT3(kSection, "RotRef", rotRef.x, rotRef.y, rotRef.z);
    ini.WriteDFLOAT3(kSection, "RotMer", rotMer.x, rotMer.y, rotMer.z);
    ini.WriteDFLOAT(kSection, "VerAngle", verAngle);
    ini.WriteDFLOAT(kSection, "HorAngle", horAngle);
    ini.WriteBool(kSection, "VerAngleAsTotal", verAngleAsTotal != 0);
    ini.WriteBool(kSection, "HorAngleAsTotal", horAngleAsTotal != 0);
    ini.WriteBool(kSection, "AssocDups", assocDups != 0);
}

// Works on the members, not the fields. While the dialog is open the mode and count may already
// have changed when the angle has not, so the result belongs to the time before the dialog runs or
// after OK.
double kelSpherDupDlgC::GetVerStepAngle() const {
    return spherdup_StepAngle(verAngle, verAngleAsTotal != 0, verNumCopies);
}

double kelSpherDupDlgC::GetHorStepAngle() const {
    return spherdup_StepAngle(horAngle, horAngleAsTotal != 0, horNumCopies);
}

// Changes only the members; the field and radios follow when Show runs, so this belongs before the
// init event.
void kelSpherDupDlgC::SetVerStepAngle(double step) {
    verAngleAsTotal = 0;
    verAngle = LimitAngle(step);
}

void kelSpherDupDlgC::SetHorStepAngle(double step) {
    horAngleAsTotal = 0;
    horAngle = LimitAngle(step);
}

// Works one way only: true returns at once and does not enable anything again.
void kelSpherDupDlgC::SetCenterEditable(bool editable) {
    if (editable)
        return;
    for (int row = 0; row < 3; ++row) {
        DisableItem(SPHERDUP_CENTRE_X + 2 * row);
        DisableItem(SPHERDUP_CENTRE_X + 2 * row - 1);
    }
    // The set is switched off along with its fields, and another set is made active so that the
    // disabled centre does not remain the current input.
    centreSet_->enabled = 0;
    SetActiveInputSet(verSet_.get());
}

// Carries the members into the controls, the counterpart of Confirm.
void kelSpherDupDlgC::Show() {
    const Pt3D* points[3] = {&rotCenter, &rotRef, &rotMer};
    for (int column = 0; column < 3; ++column) {
        Pt3D shown;
        // Only points are converted to display units; angles are shown as stored.
        UNIT_PointToDisplay(&shown, *points[column], -1);
        const double v[3] = {shown.x, shown.y, shown.z};
        for (int row = 0; row < 3; ++row)
            if (auto* field = dynamic_cast<kelFloatControl*>(FindControl(kColumns[column] + 2 * row)))
                field->SetValue(v[row]);
    }
    SetItemULong(SPHERDUP_VER_COUNT, verNumCopies);
    SetItemULong(SPHERDUP_HOR_COUNT, horNumCopies);
    if (auto* field = dynamic_cast<kelFloatControl*>(FindControl(SPHERDUP_VER_ANGLE)))
        field->SetValue(verAngle);
    if (auto* field = dynamic_cast<kelFloatControl*>(FindControl(SPHERDUP_HOR_ANGLE)))
        field->SetValue(horAngle);
    const auto radio = [this](int32_t id, bool on) {
        if (auto* r = dynamic_cast<kelRadioBtnControl*>(FindControl(id)))
            r->SetCheck(on);
    };
    radio(SPHERDUP_VER_TOTAL, verAngleAsTotal != 0);
    radio(SPHERDUP_VER_STEP, verAngleAsTotal == 0);
    radio(SPHERDUP_HOR_TOTAL, horAngleAsTotal != 0);
    radio(SPHERDUP_HOR_STEP, horAngleAsTotal == 0);
    auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(SPHERDUP_ASSOC));
    if (box != nullptr) {
        box->SetCheck(assocDups);
        kelList selected;
        // The type of the first selected entity alone decides whether the box is shown; with an
        // empty selection it is hidden. A hidden box still carries the stored setting, which
        // Confirm reads back.
        selection_Port().CollectSelected(false, &selected);
        const auto* first = selected.GetCount() > 0 ? static_cast<EntData*>(selected.GetAt(0)) : nullptr;
        ShowItem(SPHERDUP_ASSOC, offerAssoc_ && first != nullptr &&
                                     (first->Type() == ENT_SOLID || first->Type() == ENT_ASURF));
    }
    UpdateOk();
}

// Counts are judged by their members, which CountTyped keeps current, but points and angles by the
// text in their fields.
bool kelSpherDupDlgC::IsValid() {
    // The product is formed in 64 bits: in 32 bits 65536 * 65536 would wrap to 0 and slip under
    // the limit.
    if (verNumCopies < 2 || horNumCopies < 1 ||
        static_cast<uint64_t>(verNumCopies) * horNumCopies > SPHERDUP_MAX_POSITIONS)
        return false;
    for (int32_t first : kColumns)
        for (int row = 0; row < 3; ++row)
            if (!dlg_FieldPasses(*this, {first + 2 * row}))
                return false;
    return dlg_FieldPasses(*this, {SPHERDUP_VER_ANGLE}) && dlg_FieldPasses(*this, {SPHERDUP_HOR_ANGLE});
}

// The excess of positions is passed separately from the overall verdict, with its own message id,
// so that it can be told apart from an unreadable field.
void kelSpherDupDlgC::UpdateOk() {
    dlg_ShowOkState(*this, IsValid(),
                    static_cast<uint64_t>(verNumCopies) * horNumCopies > SPHERDUP_MAX_POSITIONS,
                    SPHERDUP_STR_TOO_MANY);
}

// Expects one of the two count ids; anything but the vertical one would be taken as horizontal.
void kelSpherDupDlgC::CountTyped(int32_t id) {
    // An unreadable count turns OK off directly, because IsValid looks at the count members and
    // not at their text.
    if (!dlg_ReadCount(*this, id, id == SPHERDUP_VER_COUNT ? &verNumCopies : &horNumCopies)) {
        EnableItem(KEL_ID_OK, false);
        return;
    }
    UpdateOk();
}

// Rewrites the shown angle so that the spacing of the copies stays the same when its meaning
// changes. A click on the radio already in force converts nothing, as a second conversion would
// distort the value.
void kelSpherDupDlgC::SeriesMode(bool vertical, bool total) {
    int16_t& asTotal = vertical ? verAngleAsTotal : horAngleAsTotal;
    const uint32_t n = vertical ? verNumCopies : horNumCopies;
    auto* field =
        dynamic_cast<kelFloatControl*>(FindControl(vertical ? SPHERDUP_VER_ANGLE : SPHERDUP_HOR_ANGLE));
    double shown = 0.0;
    // Fewer than two copies have no step to convert: the field stays.
    if ((asTotal != 0) != total && field != nullptr && n >= 2 &&
        dlg_FieldPasses(*this, {field->GetId()}, &shown)) {
        // The inverse of spherdup_StepAngle needs the closed span to recognise a full turn. With
        // 10 copies a step of 36 gives 360 and is shown as 360, while a step of 10 gives 100 and
        // is shown as 90. The other way, 360 becomes 36 and 90 becomes 10.
        const double full = n * shown;
        const double converted = total ? (IsFullTurn(full) ? full : (n - 1) * shown)
                                       : (IsFullTurn(shown) ? shown / n : shown / (n - 1));
        field->SetValue(converted);
    }
    // Set after the comparison above, which needs the old mode, and also when nothing was
    // converted, so that the member agrees with the radio.
    asTotal = total ? 1 : 0;
    SetActiveInputSet(vertical ? verSet_.get() : horSet_.get());
}

// Returns false without touching a member when the input is invalid, and the dialog then stays
// open.
bool kelSpherDupDlgC::Confirm() {
    if (!IsValid())
        return false;
    Pt3D* points[3] = {&rotCenter, &rotRef, &rotMer};
    for (int column = 0; column < 3; ++column) {
        Pt3D shown;
        double* v[3] = {&shown.x, &shown.y, &shown.z};
        for (int row = 0; row < 3; ++row)
            dlg_FieldPasses(*this, {kColumns[column] + 2 * row}, v[row]);
        // Undoes the conversion made in Show. The reads above need no check of their own, since
        // IsValid has just passed the same fields.
        UNIT_PointFromDisplay(points[column], shown, -1);
    }
    if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(SPHERDUP_ASSOC)))
        assocDups = box->IsChecked() ? 1 : 0;
    double angle = 0.0;
    if (dlg_FieldPasses(*this, {SPHERDUP_VER_ANGLE}, &angle))
        verAngle = LimitAngle(angle);
    if (dlg_FieldPasses(*this, {SPHERDUP_HOR_ANGLE}, &angle))
        horAngle = LimitAngle(angle);
    // Comes last, because it writes the members and these must first have taken over the fields.
    WriteSettings();
    return true;
}

// Handled events get result 1 and stop here; the others go on to the base class.
void kelSpherDupDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    bool handled = true;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        Show();
    } else if (event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE &&
               (controlId == SPHERDUP_VER_COUNT || controlId == SPHERDUP_HOR_COUNT)) {
        CountTyped(controlId);
    } else if (event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE &&
               ((controlId >= SPHERDUP_CENTRE_X && controlId <= SPHERDUP_MER_X + 4) ||
                controlId == SPHERDUP_VER_ANGLE || controlId == SPHERDUP_HOR_ANGLE)) {
        UpdateOk();
    } else if (event->group == KEL_GROUP_RADIOBTN && event->code == KEL_RADIO_CLICKED &&
               controlId >= SPHERDUP_VER_TOTAL && controlId <= SPHERDUP_HOR_STEP) {
        // The four radio ids run from 130 to 133, so 130 and 131 are vertical: 132 gives the
        // horizontal series in total mode.
        SeriesMode(controlId <= SPHERDUP_VER_STEP,
                   controlId == SPHERDUP_VER_TOTAL || controlId == SPHERDUP_HOR_TOTAL);
    } else if (controlId == SPHERDUP_ASSOC && event->group == KEL_GROUP_CHECKBTN &&
               event->code == KEL_CHECK_CLICKED) {
        if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(SPHERDUP_ASSOC)))
            assocDups = box->IsChecked() ? 1 : 0;
        // The click is noted but still passed on to the base class.
        handled = false;
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        if (Confirm())
            EndDialog(1);
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        // Leaves without Confirm, so the stored parameters stay as they were.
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
