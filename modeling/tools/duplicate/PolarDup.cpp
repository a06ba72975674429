// The Polar Duplicate dialog (see PolarDup.h).
#include "modeling/tools/duplicate/PolarDup.h"

#include <cmath>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/inputsets/inputsets.h"
#include "modeling/tools/duplicate/dup_controls.h"
#include "modeling/tools/duplicate/dup_dialogs.h"
#include "modeling/tools/duplicate/dup_refplane.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/nativectl.h"

namespace {

constexpr int32_t kDialogId = 100;
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kGroupStart = 0x20000000;
constexpr uint32_t kRightAligned = 0x4;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
// Keys.
constexpr const char* kNumCopies = "NumCopies";
constexpr const char* kRotCenter = "RotCenter";
constexpr const char* kRotateDups = "RotateDups";
constexpr const char* kRotRef = "RotRef";
constexpr const char* kAngle = "Angle";
constexpr const char* kAngleAsTotal = "AngleAsTotal";
constexpr const char* kAssocDups = "AssocDups";
constexpr const char* kNumRings = "NumRings";
constexpr const char* kSpacing = "Spacing";
constexpr const char* kDoGrid = "DoGrid";

// Wraps a group box window that already exists, so that the frame has an id in the dialog like the
// other controls. The base gets no flags, and the window is attached afterwards through SetHwnd.
class GroupFrame : public kelControl {
  public:
    GroupFrame(kelDialog* dialog, int32_t id, HWND window) : kelControl(dialog, KEL_KIND_GROUP, id, 0) {
        SetHwnd(window);
    }
};

// Needs the dialog's window as the parent of the group box. Without one no frame is added, while
// the labels and fields of the constructor still are.
void AddFrame(kelDialog* d, int32_t id, uint32_t text, const kelRect& rect) {
    if (HWND window = d->GetHwnd())
        d->AddControl(
            new GroupFrame(d, id, win_CreateGroupBox(window, id, rect, IString_Text(text).c_str(), 0)));
}

void AddLabel(kelDialog* d, int32_t id, uint32_t text, uint32_t flags, const kelRect& rect) {
    d->AddControl(new kelTextControl(d, id, flags, IString_Text(text).c_str(), rect));
}

double Clamp360(double a) {
    // Written as a negation so that NaN, which fails every ordered comparison, ends here as -360.
    // With a < -360.0 instead, NaN would pass both tests and be returned. In numbers: -400 gives
    // -360, 45 stays 45 and 400 gives 360.
    if (!(a >= -360.0))
        return -360.0;
    return a > 360.0 ? 360.0 : a;
}

// Null gives false, so Init can pass on the first selected entity without testing it.
bool IsEntityKind(const EntData* e) {
    return e != nullptr && (e->Type() == ENT_SOLID || e->Type() == ENT_ASURF);
}

}  // namespace

// Builds the controls first, then the input sets that refer to them by id, and loads the settings
// last. The fields stay empty until the init event, when Init copies the members into them, so a
// caller can still replace the loaded values with SetValues between construction and the run.
kelPolarDupDlgC::kelPolarDupDlgC(int32_t helpValue, uint32_t flags, bool offerInstances)
    : kelDialog(kDialogId, IString_Text(POLDUP_TEXT_TITLE).c_str(), dlg_UnitBox(284, 325), flags, helpValue,
                POLDUP_NAME),
      offerInstances_(offerInstances) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    AddFrame(this, 101, 2580, dlg_UnitRect(5, 1, 278, 126));
    AddLabel(this, 102, 2581, kRightAligned, dlg_UnitRect(8, 22, 68, 35));
    AddControl(new kelEditControl(this, POLDUP_COPIES, 0, "", dlg_UnitRect(76, 17, 121, 40)));
    AddLabel(this, 104, 2582, kRightAligned, dlg_UnitRect(8, 51, 68, 64));
    AddControl(new kelFloatControl(this, POLDUP_CENTRE_X, 0, 0.0, dlg_UnitRect(76, 48, 140, 71)));
    AddLabel(this, 106, 2163, kRightAligned, dlg_UnitRect(8, 76, 68, 89));
    AddControl(new kelFloatControl(this, POLDUP_CENTRE_Y, 0, 0.0, dlg_UnitRect(76, 72, 140, 95)));
    AddLabel(this, 108, 2547, kRightAligned, dlg_UnitRect(8, 100, 68, 113));
    AddControl(new kelFloatControl(this, POLDUP_CENTRE_Z, 0, 0.0, dlg_UnitRect(76, 97, 140, 119)));
    AddControl(new kelCheckBtnControl(this, POLDUP_KEEP_ORIENTATION, kTabStop, IString_Text(2587).c_str(),
                                      dlg_UnitRect(152, 21, 275, 37)));
    AddLabel(this, 111, 2583, kRightAligned, dlg_UnitRect(152, 51, 198, 64));
    AddControl(new kelFloatControl(this, POLDUP_REF_X, 0, 0.0, dlg_UnitRect(206, 48, 270, 71)));
    AddLabel(this, 113, 2163, kRightAligned, dlg_UnitRect(152, 76, 198, 89));
    AddControl(new kelFloatControl(this, POLDUP_REF_Y, 0, 0.0, dlg_UnitRect(206, 72, 270, 95)));
    AddLabel(this, 115, 2547, kRightAligned, dlg_UnitRect(152, 100, 198, 113));
    AddControl(new kelFloatControl(this, POLDUP_REF_Z, 0, 0.0, dlg_UnitRect(206, 97, 270, 119)));
    AddFrame(this, 117, 2229, dlg_UnitRect(5, 129, 278, 178));
    AddLabel(this, 118, 2160, kRightAligned, dlg_UnitRect(8, 149, 68, 162));
    AddControl(new kelFloatControl(this, POLDUP_ANGLE, 0, 0.0, dlg_UnitRect(76, 145, 158, 168)));
    // The total and step buttons form one group: the first carries the group flag and the second
    // does not. The members keep a single flag for both, angleAsTotal.
    AddControl(new kelRadioBtnControl(this, POLDUP_ANGLE_TOTAL, kGroupStart, IString_Text(2584).c_str(),
                                      dlg_UnitRect(170, 140, 269, 157)));
    AddControl(new kelRadioBtnControl(this, POLDUP_ANGLE_STEP, 0, IString_Text(2585).c_str(),
                                      dlg_UnitRect(170, 157, 269, 173)));
    AddFrame(this, 123, 5592, dlg_UnitRect(5, 184, 278, 255));
    AddLabel(this, 124, 5516, 0, dlg_UnitRect(20, 205, 60, 225));
    AddControl(new kelEditControl(this, POLDUP_RINGS, 0, "", dlg_UnitRect(70, 205, 120, 225)));
    AddLabel(this, 125, 5517, 0, dlg_UnitRect(130, 205, 170, 225));
    AddControl(new kelFloatControl(this, POLDUP_SPACING, 0, 0.0, dlg_UnitRect(180, 205, 230, 225)));
    AddControl(new kelCheckBtnControl(this, POLDUP_GRID, kTabStop | kGroupStart, IString_Text(5518).c_str(),
                                      dlg_UnitRect(80, 235, 213, 250)));
    // Without instances on offer the box stays a hidden widget rather than
    // one moved out of sight.
    AddControl(new kelCheckBtnControl(this, POLDUP_INSTANCES, kTabStop | kGroupStart,
                                      IString_Text(2586).c_str(), dlg_UnitRect(80, 268, 213, 284)));
    // Init decides the visibility again with ShowItem and tests offerInstances_ there too; without
    // that second test the box would reappear when the dialog opens.
    if (!offerInstances_)
        HideItem(POLDUP_INSTANCES);
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, kGroupStart | 0x1, IString_Text(kOk).c_str(),
                                     dlg_UnitRect(55, 292, 130, 315)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(154, 292, 228, 315)));
    // Each pair names a label and its field, so these ids have to match the controls added above.
    // Renumbering a label means changing it here as well.
    centreSet_ = std::make_unique<kelInputSetXYZ>(this, 0, 101, kelInputPairIds{104, POLDUP_CENTRE_X},
                                                  kelInputPairIds{106, POLDUP_CENTRE_Y},
                                                  kelInputPairIds{108, POLDUP_CENTRE_Z});
    referenceSet_ = std::make_unique<kelInputSetXYZ>(this, 0, 111, kelInputPairIds{111, POLDUP_REF_X},
                                                     kelInputPairIds{113, POLDUP_REF_Y},
                                                     kelInputPairIds{115, POLDUP_REF_Z});
    angleSet_ = std::make_unique<kelInputSetAngle>(this, 0, 117, kelInputPairIds{118, POLDUP_ANGLE},
                                                   kelInputPairIds{0, 0}, nullptr);
    // Spacing is a single length, so only the first pair is filled and the other three are left
    // empty.
    spacingSet_ =
        std::make_unique<kelInputSetLength>(this, 0, 123, kelInputPairIds{125, POLDUP_SPACING},
                                            kelInputPairIds{}, kelInputPairIds{}, kelInputPairIds{});
    // The dialog is handed plain pointers while the unique_ptr members keep ownership, so the sets
    // have to stay in place for as long as the dialog can use them.
    AddInputSet(centreSet_.get(), false);
    AddInputSet(referenceSet_.get(), false);
    AddInputSet(angleSet_.get(), false);
    AddInputSet(spacingSet_.get(), false);
    LoadSettings();
}

// The position is saved however the dialog ended, after Cancel as well as OK. The settings differ:
// only Accept writes them.
kelPolarDupDlgC::~kelPolarDupDlgC() {
    SavePosition();
}

// Gives internal units before the dialog runs and after OK. In between, Init has turned rotCenter,
// rotRef and spacing into display units, and Accept is what converts them back.
PolarDupValues kelPolarDupDlgC::Values() const {
    PolarDupValues v;
    v.numCopies = numCopies;
    v.angle = angle;
    v.angleAsTotal = angleAsTotal != 0;
    v.rotateDups = rotateDups != 0;
    v.assocDups = assocDups != 0;
    v.rotCenter = rotCenter;
    v.rotRef = rotRef;
    v.numRings = numRings;
    v.spacing = spacing;
    v.doGrid = doGrid != 0;
    return v;
}

// Takes effect on screen only if called before the init event, because the fields are not touched
// here. The rings go through SetNumRings, which turns 0 into 1; the other values are stored as
// given.
void kelPolarDupDlgC::SetValues(const PolarDupValues& v) {
    numCopies = v.numCopies;
    angle = v.angle;
    angleAsTotal = v.angleAsTotal ? 1 : 0;
    rotateDups = v.rotateDups ? 1 : 0;
    assocDups = v.assocDups ? 1 : 0;
    rotCenter = v.rotCenter;
    rotRef = v.rotRef;
    SetNumRings(v.numRings);
    spacing = v.spacing;
    doGrid = v.doGrid ? 1 : 0;
}

// The stored angle is a step or a total depending on angleAsTotal, so the flag and the number of
// copies go into the conversion with it. Code that needs one particular meaning should call this
// or GetTotalAngle rather than read angle.
double kelPolarDupDlgC::GetAngleStep() const {
    return dup_AngleStep(angle, angleAsTotal != 0, numCopies);
}

double kelPolarDupDlgC::GetTotalAngle() const {
    return dup_TotalAngle(angle, angleAsTotal != 0, numCopies);
}

void kelPolarDupDlgC::SetAngleStep(double a) {
    angleAsTotal = 0;
    angle = Clamp360(a);
}

void kelPolarDupDlgC::SetTotalAngle(double a) {
    angleAsTotal = 1;
    angle = Clamp360(a);
}

int16_t kelPolarDupDlgC::SetSpacing(double s) {
    // Zero, negative values and NaN are refused with 0, and the previous spacing stays.
    if (!(s > 0.0))
        return 0;
    spacing = s;
    return 1;
}

// Any nonzero flag is stored as 1. The result is the new state, not a success code as in
// SetSpacing, so switching the grid off returns 0.
int16_t kelPolarDupDlgC::SetDoGrid(int16_t flag) {
    doGrid = flag != 0 ? 1 : 0;
    return doGrid;
}

// The flag is remembered because Init has to disable the fields again when the dialog opens.
// Passing true only sets the flag and does not enable fields that are already disabled.
void kelPolarDupDlgC::SetCentreEditable(bool editable) {
    centreEditable = editable ? 1 : 0;
    if (!editable) {
        for (int32_t id : {POLDUP_CENTRE_X, POLDUP_CENTRE_Y, POLDUP_CENTRE_Z})
            DisableItem(id);
        // The centre can no longer be entered, so the angle set takes over as the active one.
        SetActiveInputSet(angleSet_.get());
    }
}

void kelPolarDupDlgC::EnableInstances(bool enable) {
    EnableItem(POLDUP_INSTANCES, enable);
}

void kelPolarDupDlgC::UpdateReferenceState() {
    const bool on = rotateDups == 0;
    // The ids 111 to 116 alternate between labels (111, 113, 115) and fields (112, 114, 116), so
    // one loop switches all three coordinates with their captions. A new control numbered inside
    // this range would be switched along with them.
    for (int32_t id = 111; id <= POLDUP_REF_Z; ++id)
        EnableItem(id, on);
    referenceSet_->enabled = on ? 1 : 0;
}

bool kelPolarDupDlgC::Checked(int32_t id) {
    return dup_IsChecked(*this, id);
}

void kelPolarDupDlgC::SetChecked(int32_t id, bool on) {
    dup_SetChecked(*this, id, on);
}

// Only tests whether the text can be read as a number; the value itself is dropped. A missing
// control counts as unreadable.
bool kelPolarDupDlgC::Readable(int32_t id) {
    double value = 0.0;
    kelControl* c = FindControl(id);
    return c != nullptr && c->GetDouble(&value) != 0;
}

// dynamic_cast yields null both for a missing control and for one that is not a float control, so
// either case returns 0.0. Call Readable first where 0 has to be told apart from no value.
double kelPolarDupDlgC::FieldValue(int32_t id) {
    double value = 0.0;
    if (auto* f = dynamic_cast<kelFloatControl*>(FindControl(id)))
        f->GetChangedValue(&value);
    return value;
}

void kelPolarDupDlgC::SetField(int32_t id, double value) {
    if (auto* f = dynamic_cast<kelFloatControl*>(FindControl(id)))
        f->SetValue(value);
}

// Replaces the member defaults with the stored settings. Lengths are in internal units here,
// because Accept converts before it writes, so a document with another display unit still reads
// the same distances.
void kelPolarDupDlgC::LoadSettings() {
    char name[64] = {};
    IniFile ini(GetIniFileName(nullptr, 0), false);
    const char* section = GetName(name, sizeof name);
    numCopies = ini.GetUINT32(section, kNumCopies, 10);
    numRings = ini.GetUINT32(section, kNumRings, 1);
    ini.GetDFLOAT3(section, kRotCenter, &rotCenter.x, &rotCenter.y, &rotCenter.z);
    ini.GetDFLOAT3(section, kRotRef, &rotRef.x, &rotRef.y, &rotRef.z);
    rotateDups = ini.GetBool(section, kRotateDups, true) ? 1 : 0;
    angleAsTotal = ini.GetBool(section, kAngleAsTotal, true) ? 1 : 0;
    assocDups = ini.GetBool(section, kAssocDups, false) ? 1 : 0;
    doGrid = ini.GetBool(section, kDoGrid, false) ? 1 : 0;
    angle = ini.GetDFLOAT(section, kAngle, 360.0);
    spacing = ini.GetDFLOAT(section, kSpacing, 2.0);
}

void kelPolarDupDlgC::Init() {
    const int16_t unit = UNIT_GetDocumentUnit();
    SetItemULong(POLDUP_COPIES, numCopies);
    // The result goes into the same member that is the source, so a temporary copy is passed as
    // the source and the conversion cannot read coordinates it has already overwritten.
    UNIT_PointToDisplay(&rotCenter, Pt3D(rotCenter), unit);
    SetField(POLDUP_CENTRE_X, rotCenter.x);
    SetField(POLDUP_CENTRE_Y, rotCenter.y);
    SetField(POLDUP_CENTRE_Z, rotCenter.z);
    // The check box means the opposite of the member: a ticked box is rotateDups 0. The same
    // inversion is made when the box is clicked and in Accept.
    SetChecked(POLDUP_KEEP_ORIENTATION, rotateDups == 0);
    UNIT_PointToDisplay(&rotRef, Pt3D(rotRef), unit);
    SetField(POLDUP_REF_X, rotRef.x);
    SetField(POLDUP_REF_Y, rotRef.y);
    SetField(POLDUP_REF_Z, rotRef.z);
    // Angles are in degrees both inside and on screen, so unlike the points and the spacing this
    // one is not converted.
    SetField(POLDUP_ANGLE, angle);
    SetChecked(POLDUP_ANGLE_TOTAL, angleAsTotal != 0);
    SetChecked(POLDUP_ANGLE_STEP, angleAsTotal == 0);
    SetItemULong(POLDUP_RINGS, numRings);
    spacing = UNIT_ToDisplay(spacing, unit);
    SetField(POLDUP_SPACING, spacing);
    SetChecked(POLDUP_GRID, doGrid != 0);
    SetChecked(POLDUP_INSTANCES, assocDups != 0);
    // The box appears only if the opener offers instances and the first selected entity is of a
    // kind that IsEntityKind accepts. The rest of the selection is not looked at.
    ShowItem(POLDUP_INSTANCES, offerInstances_ && IsEntityKind(xform_FirstSelected()));
    if (centreEditable == 0)
        for (int32_t id : {POLDUP_CENTRE_X, POLDUP_CENTRE_Y, POLDUP_CENTRE_Z})
            DisableItem(id);
    UpdateGridState();
    // Comes last because Validate reads the text of the fields, which has to be filled in by then.
    EnableItem(KEL_ID_OK, Validate());
}

// The grid works with a total angle only, so it forces that choice and locks the step button and
// the copies field. Leaving the grid unlocks them but does not bring back an earlier step choice;
// the total stays selected.
void kelPolarDupDlgC::UpdateGridState() {
    if (doGrid != 0) {
        SetChecked(POLDUP_ANGLE_TOTAL, true);
        angleAsTotal = 1;
        SetChecked(POLDUP_ANGLE_STEP, false);
        DisableItem(POLDUP_ANGLE_STEP);
        DisableItem(POLDUP_COPIES);
    } else {
        EnableItem(POLDUP_ANGLE_STEP, true);
        EnableItem(POLDUP_COPIES, true);
    }
}

bool kelPolarDupDlgC::Validate() {
    // The counts are tested in the members, not in their fields, so CountChanged has to store a
    // new count before it calls this. Ten copies in one ring pass; one copy in five rings does
    // not.
    if (numCopies <= 1 || numRings < 1)
        return false;
    // With the grid on, the text of the centre fields does not hold up OK.
    if (doGrid == 0)
        for (int32_t id : {POLDUP_CENTRE_X, POLDUP_CENTRE_Y, POLDUP_CENTRE_Z})
            if (!Readable(id))
                return false;
    for (int32_t id : {POLDUP_REF_X, POLDUP_REF_Y, POLDUP_REF_Z, POLDUP_ANGLE})
        if (!Readable(id))
            return false;
    return true;
}

void kelPolarDupDlgC::CountChanged(int32_t field, uint32_t* count) {
    kelControl* c = FindControl(field);
    uint32_t read = 0;
    const bool ok = c != nullptr && c->GetULong(&read, 1) != 0;
    if (ok)
        *count = read;
    // An unreadable count leaves the member at its last good value, so Validate alone could still
    // say yes. If the field held 10 and is cleared, numCopies stays 10 and it is ok that turns the
    // button off.
    EnableItem(KEL_ID_OK, ok && Validate());
}

// Reads only the number fields and the orientation box. The counts, angleAsTotal, assocDups and
// doGrid are already current, since their event handlers store each change as it happens.
// Everything is converted to internal units before it is written to the settings.
void kelPolarDupDlgC::Accept(kelEvent* event) {
    const int16_t unit = UNIT_GetDocumentUnit();
    const Pt3D centre(FieldValue(POLDUP_CENTRE_X), FieldValue(POLDUP_CENTRE_Y), FieldValue(POLDUP_CENTRE_Z));
    UNIT_PointFromDisplay(&rotCenter, centre, unit);
    rotateDups = Checked(POLDUP_KEEP_ORIENTATION) ? 0 : 1;
    const Pt3D ref(FieldValue(POLDUP_REF_X), FieldValue(POLDUP_REF_Y), FieldValue(POLDUP_REF_Z));
    UNIT_PointFromDisplay(&rotRef, ref, unit);
    angle = Clamp360(FieldValue(POLDUP_ANGLE));
    spacing = UNIT_FromDisplay(FieldValue(POLDUP_SPACING), unit);
    {
        // The inner block ends the life of the IniFile, opened here for writing, before EndDialog
        // is called.
        char name[64] = {};
        IniFile ini(GetIniFileName(nullptr, 0), true);
        const char* section = GetName(name, sizeof name);
        ini.WriteUINT32(section, kNumCopies, numCopies);
        ini.WriteDFLOAT3(section, kRotCenter, rotCenter.x, rotCenter.y, rotCenter.z);
        ini.WriteBool(section, kRotateDups, rotateDups != 0);
        ini.WriteDFLOAT3(section, kRotRef, rotRef.x, rotRef.y, rotRef.z);
        ini.WriteDFLOAT(section, kAngle, angle);
        ini.WriteBool(section, kAngleAsTotal, angleAsTotal != 0);
        ini.WriteBool(section, kAssocDups, assocDups != 0);
        ini.WriteUINT32(section, kNumRings, numRings);
        ini.WriteDFLOAT(section, kSpacing, spacing);
        ini.WriteBool(section, kDoGrid, doGrid != 0);
    }
    EndDialog(1);
    event->result = 1;
}

// An event dealt with here gets result 1 and returns at once. Whatever matches no branch,
// including a text change of another field, falls through to the base class at the end.
void kelPolarDupDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        Init();
        event->result = 1;
        return;
    }
    if (event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE) {
        switch (controlId) {
            case POLDUP_COPIES:
                CountChanged(POLDUP_COPIES, &numCopies);
                event->result = 1;
                return;
            case POLDUP_RINGS:
                CountChanged(POLDUP_RINGS, &numRings);
                event->result = 1;
                return;
            case POLDUP_CENTRE_X:
            case POLDUP_CENTRE_Y:
            case POLDUP_CENTRE_Z:
            case POLDUP_REF_X:
            case POLDUP_REF_Y:
            case POLDUP_REF_Z:
            case POLDUP_ANGLE:
            case POLDUP_SPACING:
                // Typing in these fields only rechecks whether they can be read. The numbers are
                // not stored until Accept fetches them, so the members lag behind the screen until
                // then.
                EnableItem(KEL_ID_OK, Validate());
                event->result = 1;
                return;
            default:
                break;
        }
    } else if (event->group == KEL_GROUP_CHECKBTN && event->code == KEL_CHECK_CLICKED) {
        if (controlId == POLDUP_KEEP_ORIENTATION) {
            rotateDups = Checked(POLDUP_KEEP_ORIENTATION) ? 0 : 1;
            event->result = 1;
            return;
        }
        if (controlId == POLDUP_INSTANCES) {
            assocDups = Checked(POLDUP_INSTANCES) ? 1 : 0;
            event->result = 1;
            return;
        }
        if (controlId == POLDUP_GRID) {
            doGrid = Checked(POLDUP_GRID) ? 1 : 0;
            UpdateGridState();
            EnableItem(KEL_ID_OK, Validate());
            event->result = 1;
            return;
        }
    } else if (event->group == KEL_GROUP_RADIOBTN && event->code == KEL_RADIO_CLICKED) {
        // Held as a double so that the products and quotients below are computed in floating
        // point.
        const double n = numCopies;
        if (controlId == POLDUP_ANGLE_TOTAL) {
            // A count below 2 has no steps: the angle stays as typed.
            if (angleAsTotal == 0 && numCopies > 1) {
                const double v = FieldValue(POLDUP_ANGLE);
                // A full circle has as many steps as copies, because the last step leads back to
                // the first; an open arc has one fewer. Ten copies at 36 degrees make 360, while
                // ten at 10 degrees make 9 * 10 = 90. The tolerance lets a rounded step still
                // count as a full circle.
                SetField(POLDUP_ANGLE, std::abs(n * v - 360.0) < 0.0001 ? n * v : (n - 1) * v);
            }
            angleAsTotal = 1;
            SetActiveInputSet(angleSet_.get());
            event->result = 1;
            return;
        }
        if (controlId == POLDUP_ANGLE_STEP) {
            // Testing the old mode keeps a second click on the selected button from converting the
            // angle again. Testing the count avoids a division by n - 1 = 0 for a single copy.
            if (angleAsTotal != 0 && numCopies > 1) {
                const double v = FieldValue(POLDUP_ANGLE);
                // Reverses the conversion above: with ten copies, 360 becomes 360 / 10 = 36, and
                // 90 becomes 90 / 9 = 10.
                SetField(POLDUP_ANGLE, v == 360.0 ? v / n : v / (n - 1));
            }
            angleAsTotal = 0;
            SetActiveInputSet(angleSet_.get());
            event->result = 1;
            return;
        }
    } else if (event->group == KEL_GROUP_PUSHBTN && event->code == KEL_BTN_PRESSED) {
        if (controlId == KEL_ID_OK) {
            // Accept sets the event's result itself, after it has ended the dialog.
            Accept(event);
            return;
        }
        if (controlId == KEL_ID_CANCEL) {
            // The 0 tells the opener that nothing was accepted. The settings are not written.
            EndDialog(0);
            event->result = 1;
            return;
        }
    }
    kelDialog::HandleEvent(controlId, event);
}
