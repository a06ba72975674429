// The Linear Duplicate dialog (see LinearDup.h).
#include "modeling/tools/duplicate/LinearDup.h"

#include <cmath>
#include <vector>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/inputsets/inputsets.h"
#include "modeling/tools/duplicate/dup_controls.h"
#include "modeling/tools/duplicate/dup_refplane.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/nativectl.h"

namespace {

// Runs the dialog that asks for column and row counts with their offsets and turns the entries
// into one step vector per direction. OnInit fills the controls from the ini file; later edits
// reach HandleEvent, which keeps the counts current and enables OK while CanAccept holds. OnOK
// splits totals into steps, refuses a column vector outside the work plane, and only then updates
// the members and the ini file. Members and ini file hold vectors per step in internal units,
// while the fields show document units and, if chosen, totals.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kGroupStart = 0x20000000;
constexpr uint32_t kRightAligned = 0x4;
// Texts.
constexpr uint32_t kColumnFrame = 2741;
constexpr uint32_t kPositions = 2742;
constexpr uint32_t kVectorX = 2743;
constexpr uint32_t kVectorY = 2163;
constexpr uint32_t kVectorZ = 2547;
constexpr uint32_t kColTotal = 2744;
constexpr uint32_t kColStep = 2745;
constexpr uint32_t kRowFrame = 2746;
constexpr uint32_t kRows = 2747;
constexpr uint32_t kSpacing = 2748;
constexpr uint32_t kRowTotal = 2749;
constexpr uint32_t kRowStep = 2750;
constexpr uint32_t kInstances = 2751;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
// Keys.
constexpr const char* kNumCols = "NumCols";
constexpr const char* kDeltaCol = "DeltaCol";
constexpr const char* kColAsTotal = "ColOffsetAsTotal";
constexpr const char* kNumRows = "NumRows";
constexpr const char* kDeltaRow = "DeltaRow";
constexpr const char* kRowAsTotal = "RowSpaceAsTotal";
constexpr const char* kRowIsNeg = "RowSpaceIsNeg";
// A vector out of the work plane by more than this is refused.
constexpr double kOutOfPlane = 1e-9;
// A column vector shorter than this has no usable direction, so OnOK does not rescale it.
constexpr double kTiny = 1e-14;

// The frame of a group of controls, its caption the text.
class GroupFrame : public kelControl {
  public:
    // Wraps a native group box that already exists, so the frame gets an id like the other
    // controls and can be named by an input set.
    GroupFrame(kelDialog* dialog, int32_t id, HWND window) : kelControl(dialog, KEL_KIND_GROUP, id, 0) {
        SetHwnd(window);
    }
};

void AddFrame(kelDialog* d, int32_t id, uint32_t text, const kelRect& rect) {
    // The group box is created as a child of the dialog's window, so without a window no frame is
    // added.
    if (HWND window = d->GetHwnd())
        d->AddControl(
            new GroupFrame(d, id, win_CreateGroupBox(window, id, rect, IString_Text(text).c_str(), 0)));
}

void AddLabel(kelDialog* d, int32_t id, uint32_t text, const kelRect& rect) {
    d->AddControl(new kelTextControl(d, id, kRightAligned, IString_Text(text).c_str(), rect));
}

Pt3D ToDisplay(const Pt3D& p) {
    Pt3D out;
    UNIT_PointToDisplay(&out, p, UNIT_GetDocumentUnit());
    return out;
}

// The inverse of ToDisplay. OnInit converts one way and OnOK the other, so both must use the same
// unit for a vector to survive the round trip.
Pt3D FromDisplay(const Pt3D& p) {
    Pt3D out;
    UNIT_PointFromDisplay(&out, p, UNIT_GetDocumentUnit());
    return out;
}

// Decides whether the instances box is offered. Null, which stands for no selected entity, answers
// false.
bool IsEntityKind(const EntData* e) {
    return e != nullptr && (e->Type() == ENT_SOLID || e->Type() == ENT_ASURF);
}

}  // namespace

// Builds the controls blank or at zero; their values arrive with the init event, in OnInit. The
// labels' literal ids (104, 106, 108, 115) are used again by the input sets and by the loops that
// enable controls, so they must be changed together.
kelLinearDupDlgC::kelLinearDupDlgC(uint32_t cols, const Pt3D& colVector, uint32_t rows, const Pt3D& rowVector,
                                   int16_t instanceFlag, int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(LINDUP_TEXT_TITLE).c_str(), dlg_UnitBox(284, 265), flags, helpValue,
                LINDUP_NAME),
      numCols(cols),
      numRows(rows),
      colDelta(colVector),
      rowDelta(rowVector),
      instances(instanceFlag) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    AddFrame(this, 101, kColumnFrame, dlg_UnitRect(5, 1, 278, 131));
    AddLabel(this, 102, kPositions, dlg_UnitRect(11, 29, 101, 42));
    AddControl(new kelEditControl(this, LINDUP_COLS, kTabStop, "", dlg_UnitRect(109, 24, 154, 46)));
    AddLabel(this, 104, kVectorX, dlg_UnitRect(37, 56, 101, 69));
    AddControl(new kelFloatControl(this, LINDUP_COL_X, kTabStop, 0.0, dlg_UnitRect(109, 53, 173, 76)));
    AddLabel(this, 106, kVectorY, dlg_UnitRect(37, 81, 101, 93));
    AddControl(new kelFloatControl(this, LINDUP_COL_Y, kTabStop, 0.0, dlg_UnitRect(109, 77, 173, 100)));
    AddLabel(this, 108, kVectorZ, dlg_UnitRect(37, 105, 101, 118));
    AddControl(new kelFloatControl(this, LINDUP_COL_Z, kTabStop, 0.0, dlg_UnitRect(109, 102, 173, 124)));
    // The total button opens a group and the step button after it carries no group flag, which
    // makes the two a pair.
    AddControl(new kelRadioBtnControl(this, LINDUP_COL_TOTAL, kGroupStart, IString_Text(kColTotal).c_str(),
                                      dlg_UnitRect(181, 50, 269, 66)));
    AddControl(new kelRadioBtnControl(this, LINDUP_COL_STEP, 0, IString_Text(kColStep).c_str(),
                                      dlg_UnitRect(181, 66, 269, 82)));
    AddFrame(this, 112, kRowFrame, dlg_UnitRect(5, 136, 278, 209));
    AddLabel(this, 113, kRows, dlg_UnitRect(11, 153, 101, 166));
    AddControl(new kelEditControl(this, LINDUP_ROWS, kTabStop, "", dlg_UnitRect(109, 149, 154, 171)));
    AddLabel(this, 115, kSpacing, dlg_UnitRect(37, 181, 101, 194));
    AddControl(
        new kelFloatControl(this, LINDUP_ROW_SPACING, kTabStop, 0.0, dlg_UnitRect(109, 178, 173, 200)));
    AddControl(new kelRadioBtnControl(this, LINDUP_ROW_TOTAL, kGroupStart, IString_Text(kRowTotal).c_str(),
                                      dlg_UnitRect(181, 173, 269, 189)));
    AddControl(new kelRadioBtnControl(this, LINDUP_ROW_STEP, 0, IString_Text(kRowStep).c_str(),
                                      dlg_UnitRect(181, 189, 269, 205)));
    AddControl(new kelCheckBtnControl(this, LINDUP_INSTANCES, kTabStop | kGroupStart,
                                      IString_Text(kInstances).c_str(), dlg_UnitRect(80, 213, 213, 230)));
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, kGroupStart | 0x1, IString_Text(kOk).c_str(),
                                     dlg_UnitRect(55, 236, 130, 259)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(154, 236, 228, 259)));
    // The row direction: the row input set's components, never shown.
    AddControl(new kelFloatControl(this, LINDUP_ROW_DIR_X, kTabStop, 0.0, dlg_UnitRect(109, 34, 154, 56)));
    AddControl(new kelFloatControl(this, LINDUP_ROW_DIR_Y, kTabStop, 0.0, dlg_UnitRect(109, 56, 154, 79)));
    AddControl(new kelFloatControl(this, LINDUP_ROW_DIR_Z, kTabStop, 0.0, dlg_UnitRect(109, 81, 154, 103)));
    for (int32_t id : {LINDUP_ROW_DIR_X, LINDUP_ROW_DIR_Y, LINDUP_ROW_DIR_Z})
        HideItem(id);
    // The column set has its three components in visible fields and no length field, hence the
    // pair of zeros. The pairs name controls by id.
    columnSet_ = std::make_unique<kelInputSetLength>(
        this, 0, 101, kelInputPairIds{0, 0}, kelInputPairIds{104, LINDUP_COL_X},
        kelInputPairIds{106, LINDUP_COL_Y}, kelInputPairIds{108, LINDUP_COL_Z});
    // The row set is the opposite: the spacing is its visible length, and the components are the
    // hidden direction fields, which have no labels.
    rowSet_ = std::make_unique<kelInputSetLength>(
        this, 0, 112, kelInputPairIds{115, LINDUP_ROW_SPACING}, kelInputPairIds{0, LINDUP_ROW_DIR_X},
        kelInputPairIds{0, LINDUP_ROW_DIR_Y}, kelInputPairIds{0, LINDUP_ROW_DIR_Z});
    // The dialog base receives bare pointers; the sets themselves are owned by the unique_ptr
    // members.
    AddInputSet(columnSet_.get(), false);
    AddInputSet(rowSet_.get(), false);
}

kelLinearDupDlgC::~kelLinearDupDlgC() {
    // Pairs with LoadPosition in the constructor, so the place is saved however the dialog was
    // closed.
    SavePosition();
}

void kelLinearDupDlgC::EnableInstances(bool enable) {
    EnableItem(LINDUP_INSTANCES, enable);
}

bool kelLinearDupDlgC::Checked(int32_t id) {
    return dup_IsChecked(*this, id);
}

void kelLinearDupDlgC::SetChecked(int32_t id, bool on) {
    dup_SetChecked(*this, id, on);
}

bool kelLinearDupDlgC::CanAccept() {
    // Both counts must be at least 1 and one of them at least 2: 1 by 3 is accepted, while 1 by 1
    // would duplicate nothing.
    if (numCols < 1 || numRows < 1 || (numCols < 2 && numRows < 2))
        return false;
    // The value read here is thrown away; the test is whether both count fields hold a number. The
    // counts themselves are kept by CountChanged.
    uint32_t count = 0;
    kelControl* cols = FindControl(LINDUP_COLS);
    kelControl* rows = FindControl(LINDUP_ROWS);
    if (cols == nullptr || rows == nullptr || cols->GetULong(&count) == 0 || rows->GetULong(&count) == 0)
        return false;
    // All four fields must read as numbers, even those disabled because their count is 1.
    for (int32_t id : {LINDUP_COL_X, LINDUP_COL_Y, LINDUP_COL_Z, LINDUP_ROW_SPACING}) {
        double value = 0.0;
        kelControl* field = FindControl(id);
        if (field == nullptr || field->GetDouble(&value) == 0)
            return false;
    }
    return true;
}

void kelLinearDupDlgC::UpdateOk() {
    EnableItem(KEL_ID_OK, CanAccept());
}

// Reads an edited count into the member it belongs to and enables the controls with ids first to
// last, which make sense only for a count above 1.
void kelLinearDupDlgC::CountChanged(int32_t field, uint32_t* count, int32_t first, int32_t last) {
    // A change made by the program, not the user, is ignored, so filling the field does not write
    // back to the count.
    kelControl* c = FindControl(field);
    if (c == nullptr || c->IsSettingText() != 0)
        return;
    uint32_t read = 0;
    const bool ok = c->GetULong(&read) != 0;
    // A field that does not read as a whole number leaves no count: OK stays off.
    *count = ok ? read : 0;
    // The count has to be stored before this line, because CanAccept judges the member and not the
    // field.
    EnableItem(KEL_ID_OK, ok && CanAccept());
    const bool several = ok && *count > 1;
    for (int32_t id = first; id <= last; ++id)
        EnableItem(id, several);
}

// Loads the last accepted values, shows them in the chosen form, and then sets which controls are
// enabled. The counts default to 5 columns and 3 rows.
void kelLinearDupDlgC::OnInit() {
    char name[64] = {};
    IniFile ini(GetIniFileName(nullptr, 0), true);
    const char* section = GetName(name, sizeof name);
    const bool colTotal = ini.GetBool(section, kColAsTotal, true);
    numCols = ini.GetUINT32(section, kNumCols, 5);
    // The vector is stored per step. With 5 columns a stored step of 10 shows as 40 when totals
    // are chosen, and as 10 otherwise.
    ini.GetDFLOAT3(section, kDeltaCol, &colDelta.x, &colDelta.y, &colDelta.z);
    SetItemULong(LINDUP_COLS, numCols);
    Pt3D shown = colDelta;
    // A count below 2 has no steps to total; the vector shows per step.
    if (colTotal && numCols > 1)
        shown = shown * static_cast<double>(numCols - 1);
    shown = ToDisplay(shown);
    // The cast skips the field if it is missing or is not a float control; the other fields are
    // filled the same way.
    if (auto* x = dynamic_cast<kelFloatControl*>(FindControl(LINDUP_COL_X)))
        x->SetValue(shown.x);
    if (auto* y = dynamic_cast<kelFloatControl*>(FindControl(LINDUP_COL_Y)))
        y->SetValue(shown.y);
    if (auto* z = dynamic_cast<kelFloatControl*>(FindControl(LINDUP_COL_Z)))
        z->SetValue(shown.z);
    SetChecked(LINDUP_COL_TOTAL, colTotal);
    SetChecked(LINDUP_COL_STEP, !colTotal);

    const bool rowTotal = ini.GetBool(section, kRowAsTotal, true);
    const bool rowNeg = ini.GetBool(section, kRowIsNeg, false);
    numRows = ini.GetUINT32(section, kNumRows, 3);
    ini.GetDFLOAT3(section, kDeltaRow, &rowDelta.x, &rowDelta.y, &rowDelta.z);
    SetItemULong(LINDUP_ROWS, numRows);
    Pt3D row = rowDelta;
    if (rowTotal && numRows > 1)
        row = row * static_cast<double>(numRows - 1);
    row = ToDisplay(row);
    // The spacing field carries the sign that a vector's length cannot. The ini file keeps it as a
    // separate flag.
    const double spacing = rowNeg ? -row.Length() : row.Length();
    if (auto* s = dynamic_cast<kelFloatControl*>(FindControl(LINDUP_ROW_SPACING)))
        s->SetValue(spacing);
    // Flipping the direction balances the negative spacing, so that direction times spacing gives
    // the stored vector again. A stored step of (0,-4,0) with the flag set shows the spacing -4
    // and keeps the direction (0,4,0).
    if (rowNeg)
        row = -row;
    if (auto* x = dynamic_cast<kelFloatControl*>(FindControl(LINDUP_ROW_DIR_X)))
        x->SetValue(row.x);
    if (auto* y = dynamic_cast<kelFloatControl*>(FindControl(LINDUP_ROW_DIR_Y)))
        y->SetValue(row.y);
    if (auto* z = dynamic_cast<kelFloatControl*>(FindControl(LINDUP_ROW_DIR_Z)))
        z->SetValue(row.z);
    SetChecked(LINDUP_ROW_TOTAL, rowTotal);
    SetChecked(LINDUP_ROW_STEP, !rowTotal);

    // Instances are offered only if the first selected entity is of a suitable kind. Otherwise the
    // box is hidden and the flag cleared, so an earlier choice cannot slip through unseen.
    if (IsEntityKind(xform_FirstSelected())) {
        SetChecked(LINDUP_INSTANCES, instances != 0);
        ShowItem(LINDUP_INSTANCES, true);
    } else {
        SetChecked(LINDUP_INSTANCES, false);
        instances = 0;
        ShowItem(LINDUP_INSTANCES, false);
    }
    // With a single column there is no offset to enter, so the range from the X label to the step
    // button is disabled.
    for (int32_t id = 104; id <= LINDUP_COL_STEP; ++id)
        EnableItem(id, numCols > 1);
    for (int32_t id : {115, LINDUP_ROW_SPACING, LINDUP_ROW_TOTAL, LINDUP_ROW_STEP})
        EnableItem(id, numRows > 1);
    // Comes last because CanAccept reads the counts and fields filled above.
    UpdateOk();
}

// Works on local copies until the plane test has passed, so a refused entry changes neither the
// members nor the ini file.
void kelLinearDupDlgC::OnOK(kelEvent* event) {
    const bool colTotal = Checked(LINDUP_COL_TOTAL);
    const bool rowTotal = Checked(LINDUP_ROW_TOTAL);
    // A field that is missing or of another type counts as 0.
    const auto value = [this](int32_t id) {
        double v = 0.0;
        if (auto* f = dynamic_cast<kelFloatControl*>(FindControl(id)))
            f->GetChangedValue(&v);
        return v;
    };
    Pt3D col = FromDisplay(Pt3D(value(LINDUP_COL_X), value(LINDUP_COL_Y), value(LINDUP_COL_Z)));
    // A count above 1 is required before dividing by count - 1; a count of 1 would divide by zero.
    // A total of 40 over 5 columns becomes a step of 10.
    if (colTotal && numCols > 1 && col.Length() >= kTiny) {
        Pt3D scaled;
        col.SetLength(&scaled, col.Length() / (numCols - 1));
        col = scaled;
    }
    // The hidden fields supply the direction of the rows. Their length does not matter here,
    // because the spacing sets it below.
    Pt3D row = FromDisplay(Pt3D(value(LINDUP_ROW_DIR_X), value(LINDUP_ROW_DIR_Y), value(LINDUP_ROW_DIR_Z)));
    const double spacing = UNIT_FromDisplay(value(LINDUP_ROW_SPACING), UNIT_GetDocumentUnit());
    // The sign of the spacing is kept: a total of -20 over 3 rows gives -10 per step.
    const double length = rowTotal && numRows > 1 ? spacing / (numRows - 1) : spacing;
    Pt3D scaledRow;
    row.SetLength(&scaledRow, length);
    row = scaledRow;

    // The column vector lies in the work plane.
    Pt3D cn = col;
    // Normalizing changes the copy only; col keeps the length that is stored later.
    cn.Normalize();
    const Pt3D n = dup_PlaneNormal();
    // The cross product of two vectors in the plane is parallel to the plane's normal, so a column
    // vector that leaves the plane tilts the product away from it.
    Pt3D a = dup_PlaneXAxis() ^ cn;
    Pt3D b = dup_PlaneYAxis() ^ cn;
    const bool hasA = a.Normalize();
    const bool hasB = b.Normalize();
    // Stays false when neither product can be normalized, as with a zero column vector, so such a
    // vector is not refused here.
    bool out = false;
    // The Y axis takes over when the column vector runs along X and the first product vanishes.
    // With the normal (0,0,1), the column (0,1,0) gives a product of (0,0,1) and passes, while
    // (0,0,1) gives (0,-1,0), whose dot product is 0, and is refused. Taking the absolute value
    // lets the column point to either side of the axis.
    if (hasA)
        out = 1.0 - std::abs(a * n) > kOutOfPlane;
    else if (hasB)
        out = 1.0 - std::abs(b * n) > kOutOfPlane;
    // Returns without EndDialog, so the dialog stays open with the entries as they were.
    if (out) {
        MessageBox(1, IString_Text(LINDUP_TEXT_OUT_OF_PLANE).c_str(),
                   IString_Text(LINDUP_TEXT_TITLE).c_str());
        event->result = 1;
        return;
    }
    colDelta = col;
    rowDelta = row;
    {
        char name[64] = {};
        IniFile ini(GetIniFileName(nullptr, 0), true);
        const char* section = GetName(name, sizeof name);
        ini.WriteUINT32(section, kNumCols, numCols);
        ini.WriteDFLOAT3(section, kDeltaCol, colDelta.x, colDelta.y, colDelta.z);
        ini.WriteBool(section, kColAsTotal, colTotal);
        ini.WriteUINT32(section, kNumRows, numRows);
        ini.WriteDFLOAT3(section, kDeltaRow, rowDelta.x, rowDelta.y, rowDelta.z);
        ini.WriteBool(section, kRowAsTotal, rowTotal);
        // The sign is written separately, because OnInit rebuilds the spacing from the vector's
        // length, which is never negative.
        ini.WriteBool(section, kRowIsNeg, spacing < 0.0);
    }
    EndDialog(1);
    event->result = 1;
}

// Routes the dialog's events. Those handled completely here set a result and return; the others
// also go on to the base class at the end.
void kelLinearDupDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    // The init event carries the dialog's own id, not that of a control.
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        OnInit();
        event->result = 1;
        return;
    }
    if (event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE) {
        switch (controlId) {
            case LINDUP_COLS:
                CountChanged(LINDUP_COLS, &numCols, 104, LINDUP_COL_STEP);
                event->result = 1;
                return;
            case LINDUP_ROWS:
                CountChanged(LINDUP_ROWS, &numRows, 115, LINDUP_ROW_SPACING);
                // The two row buttons lie outside the id range given to CountChanged. numRows is
                // up to date by now, and is 0 if the field could not be read, which disables them
                // too.
                for (int32_t id : {LINDUP_ROW_TOTAL, LINDUP_ROW_STEP})
                    EnableItem(id, numRows > 1);
                event->result = 1;
                return;
            case LINDUP_COL_X:
            case LINDUP_COL_Y:
            case LINDUP_COL_Z:
            case LINDUP_ROW_SPACING:
                // A vector or spacing edit changes no member; it can only make a field readable or
                // unreadable. The event then continues to the base class.
                UpdateOk();
                break;
            default:
                break;
        }
    } else if (event->group == KEL_GROUP_RADIOBTN && event->code == KEL_RADIO_CLICKED) {
        // A click on either button of a pair makes that group's input set the active one.
        if (controlId == LINDUP_COL_TOTAL || controlId == LINDUP_COL_STEP)
            SetActiveInputSet(columnSet_.get());
        else if (controlId == LINDUP_ROW_TOTAL || controlId == LINDUP_ROW_STEP)
            SetActiveInputSet(rowSet_.get());
    } else if (event->group == KEL_GROUP_CHECKBTN && event->code == KEL_CHECK_CLICKED &&
               controlId == LINDUP_INSTANCES) {
        // The flag follows each click, so OnOK does not need to read the box.
        instances = Checked(LINDUP_INSTANCES) ? 1 : 0;
    } else if (event->group == KEL_GROUP_PUSHBTN && event->code == KEL_BTN_PRESSED &&
               controlId == KEL_ID_OK) {
        // OnOK decides whether the dialog closes, so the press must not reach the base class, even
        // after a refusal.
        OnOK(event);
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}
