// The "Cylindrical Duplicate" dialog (see CylinDup.h).
#include "modeling/dialogs/modeling/duplicate/CylinDup.h"

#include <cmath>
#include <string>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/dialogs/SpherDup.h"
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

// Edits the record of a cylindrical duplication and hands it back through public members. The
// constructor builds the controls and fills the record from the settings file; the controls get
// their values later, when the init event reaches InitControls, so a caller can still change the
// record in between. While the dialog is open, HandleEvent writes counts and mode flags straight
// into the record, but centre, angles and spacing stay in their fields until OnOK reads them. OnOK
// converts centre and spacing to the internal unit and saves the settings before the dialog closes
// with 1; Cancel closes it with 0 and saves nothing.
constexpr int32_t kDialogId = 100;
constexpr const char* kSection = "Cylindrical Duplicate";
constexpr uint32_t kTitle = 5505;
constexpr uint32_t kCopiesGroup = 2580, kCopiesText = 2581;
constexpr uint32_t kAxisLabels[3] = {2582, 2163, 2547};
constexpr uint32_t kAngleGroup = 2229, kAngleText = 2160, kTotalText = 2584, kStepText = 2585;
constexpr uint32_t kRingsGroup = 5591, kRingsText = 5516, kSpacingText = 5517;
constexpr uint32_t kAssocText = 2586;
constexpr uint32_t kOk = 128, kCancel = 129;
constexpr uint32_t kRightAligned = 0x4;
constexpr uint32_t kDefaultButton = 1;
constexpr uint32_t kGroupStart = 0x20000000;
constexpr double kFullTurn = 360.0;
// The constructor, InitControls and OnOK pair index 0, 1, 2 with x, y, z, so the order here must
// match the axis labels and the coordinates.
constexpr int32_t kCentre[3] = {CYLINDUP_CENTRE_X, CYLINDUP_CENTRE_Y, CYLINDUP_CENTRE_Z};

// Clamps to -360 .. 360: 400 gives 360 and -500 gives -360.
double LimitAngle(double angle) {
    // Written as a negated comparison so that NaN, which fails every comparison, also ends up at
    // -360 instead of passing through.
    if (!(angle >= -kFullTurn))
        return -kFullTurn;
    return angle > kFullTurn ? kFullTurn : angle;
}

std::string SettingsFile(kelDialog& dialog) {
    char path[1024] = {};
    dialog.GetIniFileName(path, sizeof path);
    return path;
}

// Relies on the numbering of the controls: a label's id is one below its field's, as with label
// 113 and angle field 114. The spacing breaks this rule (label 120, field 122, because 121 is the
// rings field) and needs its pair spelled out.
kelInputPairIds Pair(int32_t field) {
    return {field - 1, field};
}

// Null when the id is missing or belongs to another kind of control, so callers test the result
// before using it.
kelFloatControl* FloatField(kelDialog& dialog, int32_t id) {
    return dynamic_cast<kelFloatControl*>(dialog.FindControl(id));
}

}  // namespace

kelCylinDupDlgC::kelCylinDupDlgC(int32_t helpValue, uint32_t flags, bool showAssoc)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(284, 325), flags, helpValue, kSection),
      showAssoc_(showAssoc) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    const auto text = [](uint32_t id) { return IString_Text(id); };
    // Copies and centre.
    AddControl(new kelGroupControl(this, 101, 0, text(kCopiesGroup).c_str(), dlg_UnitRect(4, 4, 280, 128)));
    AddControl(new kelTextControl(this, 102, kRightAligned, text(kCopiesText).c_str(),
                                  dlg_UnitRect(10, 21, 80, 36)));
    AddControl(new kelEditControl(this, CYLINDUP_COPIES, 0, "", dlg_UnitRect(84, 18, 150, 39)));
    for (int row = 0; row < 3; ++row) {
        // Rows start at 45, 71 and 97. Each field is 21 units high and its label sits 3 lower, so
        // the last field ends at 118, inside the group that ends at 128. The casts are needed
        // because int16_t arithmetic yields int.
        const auto top = static_cast<int16_t>(45 + 26 * row);
        AddControl(new kelTextControl(
            this, kCentre[row] - 1, kRightAligned, text(kAxisLabels[row]).c_str(),
            dlg_UnitRect(10, static_cast<int16_t>(top + 3), 80, static_cast<int16_t>(top + 18))));
        AddControl(new kelFloatControl(this, kCentre[row], 0, 0.0,
                                       dlg_UnitRect(84, top, 200, static_cast<int16_t>(top + 21))));
    }
    // Angle.
    AddControl(new kelGroupControl(this, 112, 0, text(kAngleGroup).c_str(), dlg_UnitRect(4, 132, 280, 184)));
    AddControl(new kelTextControl(this, 113, kRightAligned, text(kAngleText).c_str(),
                                  dlg_UnitRect(10, 152, 60, 167)));
    AddControl(new kelFloatControl(this, CYLINDUP_ANGLE, 0, 0.0, dlg_UnitRect(64, 149, 140, 170)));
    // Only the first of the two radio buttons carries the group flag; the step button after it is
    // created with 0.
    AddControl(new kelRadioBtnControl(this, CYLINDUP_TOTAL, kGroupStart, text(kTotalText).c_str(),
                                      dlg_UnitRect(150, 144, 276, 160)));
    AddControl(new kelRadioBtnControl(this, CYLINDUP_STEP, 0, text(kStepText).c_str(),
                                      dlg_UnitRect(150, 162, 276, 178)));
    // Rings: rings and spacing on one row, the turn angle and the hexagon under it.
    AddControl(new kelGroupControl(this, 118, 0, text(kRingsGroup).c_str(), dlg_UnitRect(4, 188, 280, 264)));
    AddControl(new kelTextControl(this, 119, kRightAligned, text(kRingsText).c_str(),
                                  dlg_UnitRect(10, 208, 60, 223)));
    AddControl(new kelEditControl(this, CYLINDUP_RINGS, 0, "", dlg_UnitRect(64, 205, 120, 226)));
    AddControl(new kelTextControl(this, 120, kRightAligned, text(kSpacingText).c_str(),
                                  dlg_UnitRect(126, 208, 186, 223)));
    AddControl(new kelFloatControl(this, CYLINDUP_SPACING, 0, 1.0, dlg_UnitRect(190, 205, 274, 226)));
    AddControl(new kelTextControl(this, 110, kRightAligned, "Turn Angle", dlg_UnitRect(10, 236, 60, 251)));
    AddControl(new kelFloatControl(this, CYLINDUP_TURN, 0, 0.0, dlg_UnitRect(64, 233, 140, 254)));
    AddControl(
        new kelCheckBtnControl(this, CYLINDUP_HEXAGON, 0, "Hexagon", dlg_UnitRect(150, 235, 276, 251)));
    // Not offered, the box lies outside the visible area.
    AddControl(new kelCheckBtnControl(
        this, CYLINDUP_ASSOC, 0, text(kAssocText).c_str(),
        showAssoc_ ? dlg_UnitRect(10, 270, 276, 286) : dlg_UnitRect(10, 2000, 276, 2016)));
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, kDefaultButton, text(kOk).c_str(),
                                     dlg_UnitRect(58, 293, 138, 317)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, text(kCancel).c_str(),
                                     dlg_UnitRect(148, 293, 228, 317)));
    // The sets are owned by the unique_ptr members; AddInputSet gets plain pointers to them. They
    // are built after the controls whose ids they name.
    centreSet_ = std::make_unique<kelInputSetXYZ>(this, 0, 101, Pair(CYLINDUP_CENTRE_X),
                                                  Pair(CYLINDUP_CENTRE_Y), Pair(CYLINDUP_CENTRE_Z));
    angleSet_ =
        std::make_unique<kelInputSetAngle>(this, 0, 113, Pair(CYLINDUP_ANGLE), kelInputPairIds{}, nullptr);
    spacingSet_ =
        std::make_unique<kelInputSetLength>(this, 0, 120, kelInputPairIds{120, CYLINDUP_SPACING},
                                            kelInputPairIds{}, kelInputPairIds{}, kelInputPairIds{});
    AddInputSet(centreSet_.get(), false);
    AddInputSet(angleSet_.get(), false);
    AddInputSet(spacingSet_.get(), false);
    // Fills only the record. No control shows these values until InitControls runs, so whatever a
    // caller sets after construction replaces the stored settings.
    LoadSettings();
}

kelCylinDupDlgC::~kelCylinDupDlgC() {
    SavePosition();
}

// Values out of range are taken as stored; the setters and OK limit them,
// and OK stays disabled while a count or the spacing cannot be used.
void kelCylinDupDlgC::LoadSettings() {
    IniFile ini(SettingsFile(*this), false);
    NumCopies = ini.GetUINT32(kSection, "NumCopies", 10);
    // Read into a copy so that the centre changes as a whole or not at all: one coordinate that is
    // infinite or NaN leaves RotCenter as it was.
    Pt3D centre = RotCenter;
    if (ini.GetDFLOAT3(kSection, "RotCenter", &centre.x, &centre.y, &centre.z) && std::isfinite(centre.x) &&
        std::isfinite(centre.y) && std::isfinite(centre.z))
        RotCenter = centre;
    const double angle = ini.GetDFLOAT(kSection, "Angle", kFullTurn);
    // Only values that are not finite are replaced here. A stored angle of 400 is still taken and
    // comes down to 360 when OnOK passes it through LimitAngle.
    Angle = std::isfinite(angle) ? angle : kFullTurn;
    const double turn = ini.GetDFLOAT(kSection, "TurnAngle", 0.0);
    TurnAngle = std::isfinite(turn) ? turn : 0.0;
    AngleAsTotal = ini.GetBool(kSection, "AngleAsTotal", true) ? 1 : 0;
    AssocDups = ini.GetBool(kSection, "AssocDups", false) ? 1 : 0;
    NumRings = ini.GetUINT32(kSection, "NumRings", 1);
    const double spacing = ini.GetDFLOAT(kSection, "Spacing", 2.0);
    Spacing = std::isfinite(spacing) ? spacing : 2.0;
    DoGrid = ini.GetBool(kSection, "DoGrid", false) ? 1 : 0;
}

// Keys must stay the same as in LoadSettings, or a value falls back to its default the next time.
// Centre and spacing are written in the internal unit, so the file does not depend on the
// document's unit.
void kelCylinDupDlgC::SaveSettings() {
    IniFile ini(SettingsFile(*this), true);
    ini.WriteUINT32(kSection, "NumCopies", NumCopies);
    ini.WriteDFLOAT3(kSection, "RotCenter", RotCenter.x, RotCenter.y, RotCenter.z);
    ini.WriteDFLOAT(kSection, "Angle", Angle);
    ini.WriteDFLOAT(kSection, "TurnAngle", TurnAngle);
    ini.WriteBool(kSection, "AngleAsTotal", AngleAsTotal != 0);
    ini.WriteBool(kSection, "AssocDups", AssocDups != 0);
    ini.WriteUINT32(kSection, "NumRings", NumRings);
    ini.WriteDFLOAT(kSection, "Spacing", Spacing);
    ini.WriteBool(kSection, "DoGrid", DoGrid != 0);
}

// The divisor depends on the span: 360 over 4 copies gives 90, since a copy at 360 would land on
// the first one, while 90 over 4 copies gives 90 / 3 = 30 with the last copy at the end of the
// span.
double kelCylinDupDlgC::GetStepAngle() const {
    return spherdup_StepAngle(Angle, AngleAsTotal != 0, NumCopies);
}

// Angle means nothing without AngleAsTotal, so the setters for step and total change both
// together.
void kelCylinDupDlgC::SetStepAngle(double degrees) {
    AngleAsTotal = 0;
    Angle = LimitAngle(degrees);
}

double kelCylinDupDlgC::GetTotalAngle() const {
    // The test for 0 copies matters because NumCopies is unsigned: 0 - 1 would wrap to 4294967295.
    // With 10 copies and a step of 36 the span is 9 x 36 = 324.
    if (AngleAsTotal == 0 && NumCopies > 0)
        return (NumCopies - 1) * Angle;
    return Angle;
}

void kelCylinDupDlgC::SetTotalAngle(double degrees) {
    AngleAsTotal = 1;
    Angle = LimitAngle(degrees);
}

void kelCylinDupDlgC::SetTurnAngle(double degrees) {
    TurnAngle = LimitAngle(degrees);
}

void kelCylinDupDlgC::SetNumRings(uint32_t rings) {
    NumRings = rings == 0 ? 1 : rings;
}

bool kelCylinDupDlgC::SetSpacing(double length) {
    // The negated comparison refuses NaN along with 0 and negative lengths; infinity passes it and
    // is caught by the second test.
    if (!(length > 0.0) || !std::isfinite(length))
        return false;
    Spacing = length;
    return true;
}

void kelCylinDupDlgC::SetCenterEditable(bool editable) {
    // Works one way only: true does not enable the fields again after an earlier false.
    if (editable)
        return;
    for (int32_t id : kCentre) {
        DisableItem(id);
        // The label, one id below its field, is disabled with it.
        DisableItem(id - 1);
    }
    centreSet_->enabled = 0;
    SetActiveInputSet(angleSet_.get());
}

void kelCylinDupDlgC::InitControls() {
    SetItemULong(CYLINDUP_COPIES, NumCopies);
    SetItemULong(CYLINDUP_RINGS, NumRings);
    Pt3D shown;
    // The record keeps the internal unit, so the centre is converted into a separate point and
    // RotCenter itself stays untouched. OnOK makes the opposite conversion.
    UNIT_PointToDisplay(&shown, RotCenter, -1);
    const double v[3] = {shown.x, shown.y, shown.z};
    for (int i = 0; i < 3; ++i)
        if (kelFloatControl* field = FloatField(*this, kCentre[i]))
            field->SetValue(v[i]);
    if (kelFloatControl* field = FloatField(*this, CYLINDUP_ANGLE))
        field->SetValue(Angle);
    if (kelFloatControl* field = FloatField(*this, CYLINDUP_TURN))
        field->SetValue(TurnAngle);
    const auto radio = [this](int32_t id, bool on) {
        if (auto* r = dynamic_cast<kelRadioBtnControl*>(FindControl(id)))
            r->SetCheck(on);
    };
    radio(CYLINDUP_TOTAL, AngleAsTotal != 0);
    radio(CYLINDUP_STEP, AngleAsTotal == 0);
    if (kelFloatControl* field = FloatField(*this, CYLINDUP_SPACING))
        field->SetValue(UNIT_ToDisplay(Spacing, -1));
    const auto box = [this](int32_t id, bool on) {
        if (auto* b = dynamic_cast<kelCheckBtnControl*>(FindControl(id)))
            b->SetCheck(on ? 1 : 0);
    };
    box(CYLINDUP_HEXAGON, DoGrid != 0);
    box(CYLINDUP_ASSOC, AssocDups != 0);
    kelList selected;
    selection_Port().CollectSelected(false, &selected);
    // Only the first selected entity decides whether the associative box is shown; an empty
    // selection hides it. The count is tested before the first item is fetched.
    const auto* first = selected.GetCount() > 0 ? static_cast<EntData*>(selected.GetAt(0)) : nullptr;
    ShowItem(CYLINDUP_ASSOC,
             showAssoc_ && first != nullptr && (first->Type() == ENT_SOLID || first->Type() == ENT_ASURF));
    // The hexagon pattern works with a total angle only, so a record loaded or set with DoGrid and
    // step mode is switched to total here, both in the buttons and in AngleAsTotal.
    if (DoGrid != 0) {
        radio(CYLINDUP_TOTAL, true);
        radio(CYLINDUP_STEP, false);
        AngleAsTotal = 1;
        DisableItem(CYLINDUP_STEP);
        DisableItem(CYLINDUP_TURN);
    } else {
        EnableItem(CYLINDUP_STEP, true);
    }
    // Has to come last, since CanAccept reads the texts of the fields filled above.
    UpdateOk();
}

bool kelCylinDupDlgC::CanAccept() {
    // Counts come from the record, which CountTyped keeps up to date, not from the texts. The
    // product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass. The limit
    // itself is allowed, so 1000 copies in 100 rings are accepted.
    if (NumCopies < 2 || NumRings < 1 || static_cast<uint64_t>(NumCopies) * NumRings > CYLINDUP_MAX_POSITIONS)
        return false;
    // The turn field is checked in hexagon mode too, although it is disabled then.
    for (int32_t id :
         {CYLINDUP_CENTRE_X, CYLINDUP_CENTRE_Y, CYLINDUP_CENTRE_Z, CYLINDUP_TURN, CYLINDUP_ANGLE})
        if (!dlg_FieldPasses(*this, {id}))
            return false;
    // The spacing's own text decides: a 0 or a text that is no number never
    // reaches the record.
    FieldRule spacing{CYLINDUP_SPACING};
    spacing.min = 0.0;
    spacing.aboveMin = true;
    return dlg_FieldPasses(*this, spacing);
}

void kelCylinDupDlgC::UpdateOk() {
    // The limit is worked out again apart from CanAccept, whose single false cannot tell too many
    // positions from a field that does not read.
    dlg_ShowOkState(*this, CanAccept(), static_cast<uint64_t>(NumCopies) * NumRings > CYLINDUP_MAX_POSITIONS,
                    SPHERDUP_STR_TOO_MANY);
}

// A count reads as its magnitude with any fraction cut off; a text that is
// no number keeps the count and disables OK.
void kelCylinDupDlgC::CountTyped(int32_t id) {
    if (!dlg_ReadCount(*this, id, id == CYLINDUP_COPIES ? &NumCopies : &NumRings)) {
        EnableItem(KEL_ID_OK, false);
        return;
    }
    UpdateOk();
}

// The shown angle converted between a step and a total; a full turn (either
// way round) is shared by all the copies, another span by one less. Below 2
// copies there is no step to convert and the field stays.
void kelCylinDupDlgC::AngleMode(bool total) {
    kelFloatControl* field = FloatField(*this, CYLINDUP_ANGLE);
    const uint32_t n = NumCopies;
    double shown = 0.0;
    // Converts only on a real change of mode. Clicking the button that is already on would
    // otherwise convert the same number a second time.
    if ((AngleAsTotal != 0) != total && field != nullptr && n >= 2 &&
        dlg_FieldPasses(*this, {CYLINDUP_ANGLE}, &shown)) {
        const double full = n * shown;
        // With 10 copies a step of 36 makes 360, a full turn, and the total becomes 360. With 4
        // copies a step of 30 makes 120, no full turn, so the total is 3 x 30 = 90, which converts
        // back to 30. The tolerance accepts rounded steps: 7 x 51.42857 = 359.99999 still counts
        // as a full turn.
        const double converted =
            total ? (std::fabs(std::fabs(full) - kFullTurn) < 0.0001 ? full : (n - 1) * shown)
                  : spherdup_StepAngle(shown, true, n);
        field->SetValue(converted);
    }
    AngleAsTotal = total ? 1 : 0;
    SetActiveInputSet(angleSet_.get());
}

void kelCylinDupDlgC::OnHexagonCheck() {
    auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(CYLINDUP_HEXAGON));
    DoGrid = box != nullptr && box->IsChecked() ? 1 : 0;
    auto* total = dynamic_cast<kelRadioBtnControl*>(FindControl(CYLINDUP_TOTAL));
    auto* step = dynamic_cast<kelRadioBtnControl*>(FindControl(CYLINDUP_STEP));
    kelFloatControl* turn = FloatField(*this, CYLINDUP_TURN);
    if (DoGrid != 0) {
        if (total != nullptr)
            total->SetCheck(true);
        if (step != nullptr)
            step->SetCheck(false);
        // Must be set before GetStepAngle is called below, which reads Angle as a step or a total
        // according to this flag.
        AngleAsTotal = 1;
        DisableItem(CYLINDUP_STEP);
        if (turn != nullptr)
            turn->SetDisplayValue(GetStepAngle() / 2.0, 255, 255);
        DisableItem(CYLINDUP_TURN);
    } else {
        // Switching the pattern off leaves total mode on and puts the turn back to 0; the earlier
        // mode and turn are not remembered.
        EnableItem(CYLINDUP_STEP, true);
        EnableItem(CYLINDUP_TURN, true);
        if (turn != nullptr)
            turn->SetDisplayValue(0.0, 255, 255);
    }
}

bool kelCylinDupDlgC::OnOK() {
    // Tests again instead of relying on the state of the button. From here on the fields have
    // passed their checks, so the reads below find usable numbers.
    if (!CanAccept())
        return false;
    Pt3D shown;
    double* v[3] = {&shown.x, &shown.y, &shown.z};
    for (int i = 0; i < 3; ++i)
        dlg_FieldPasses(*this, {kCentre[i]}, v[i]);
    UNIT_PointFromDisplay(&RotCenter, shown, -1);
    double value = 0.0;
    if (dlg_FieldPasses(*this, {CYLINDUP_ANGLE}, &value))
        Angle = LimitAngle(value);
    if (dlg_FieldPasses(*this, {CYLINDUP_TURN}, &value))
        TurnAngle = LimitAngle(value);
    if (dlg_FieldPasses(*this, {CYLINDUP_SPACING}, &value))
        Spacing = UNIT_FromDisplay(value, -1);
    // Comes after all fields are taken in, so that the file holds the confirmed values in the
    // internal unit.
    SaveSettings();
    return true;
}

void kelCylinDupDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    bool handled = true;
    // Group and code are tested together, here and in the branches below, so that a code is only
    // read within the group it belongs to.
    const bool textChanged = event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        InitControls();
    } else if (textChanged && (controlId == CYLINDUP_COPIES || controlId == CYLINDUP_RINGS)) {
        // Counts go into the record on each change, before OK is judged, because CanAccept uses
        // the record's counts.
        CountTyped(controlId);
    } else if (textChanged && (controlId == CYLINDUP_CENTRE_X || controlId == CYLINDUP_CENTRE_Y ||
                               controlId == CYLINDUP_CENTRE_Z || controlId == CYLINDUP_ANGLE ||
                               controlId == CYLINDUP_TURN || controlId == CYLINDUP_SPACING)) {
        // The turn angle too: a text that is no number there disables OK at once.
        UpdateOk();
    } else if (event->group == KEL_GROUP_RADIOBTN && event->code == KEL_RADIO_CLICKED &&
               (controlId == CYLINDUP_TOTAL || controlId == CYLINDUP_STEP)) {
        AngleMode(controlId == CYLINDUP_TOTAL);
    } else if (controlId == CYLINDUP_ASSOC && event->group == KEL_GROUP_CHECKBTN &&
               event->code == KEL_CHECK_CLICKED) {
        if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(CYLINDUP_ASSOC)))
            AssocDups = box->IsChecked() ? 1 : 0;
        // Both check boxes update the record and then still pass the event on to the base class;
        // the other branches end it here with result 1.
        handled = false;
    } else if (controlId == CYLINDUP_HEXAGON && event->group == KEL_GROUP_CHECKBTN &&
               event->code == KEL_CHECK_CLICKED) {
        OnHexagonCheck();
        handled = false;
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        // When OnOK refuses, the dialog stays open, yet the event still counts as handled.
        if (OnOK())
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
