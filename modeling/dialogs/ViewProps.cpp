// The "View Properties" dialog (see ViewProps.h).
#include "modeling/dialogs/ViewProps.h"

#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/field_check.h"
#include "modeling/dialogs/no_fields_set.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_list.h"
#include "modeling/inputsets/inputsets.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/ok_cancel.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/win/winwindow.h"

namespace {

// Edits a view's name, camera and perspective, or creates a view from them, with the camera given
// by points, by angles or by turns. The constructor copies the source view into members, and the
// init event shows them and picks the mode. SetMode, ReadFields and ShowField then move values
// between those members and one set of fields shared by the three modes. OK and Apply both go
// through ApplyEdits, which checks everything before ApplyToView writes to the view.
constexpr int32_t kDialogId = 100;
constexpr int32_t kNoId = -1;
constexpr const char* kSection = "View Properties";
constexpr const char* kCreateByKey = "CreateBy";
// Texts.
constexpr uint32_t kTitleEdit = 2539;
constexpr uint32_t kTitleNew = 2550;
constexpr uint32_t kNameGroup = 2551;
constexpr uint32_t kCameraGroup = 2552;
constexpr uint32_t kModeItems[3] = {2559, 2560, 2561};
// Stored row by row, eye, target and up, so a label is found at 3 * row + column; row 1, column 2
// is entry 5.
constexpr uint32_t kPointLabels[9] = {2553, 2554, 2555, 2556, 2557, 2558, 3228, 3229, 3230};
constexpr uint32_t kAzimuthLabel = 2562;
constexpr uint32_t kElevationLabel = 2563;
constexpr uint32_t kTurnLabels[3] = {2564, 2565, 2566};
constexpr uint32_t kPerspectiveText = 5097;
constexpr uint32_t kDistanceText = 5098;
constexpr uint32_t kCaption = 809;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kApply = 2159;
constexpr uint32_t kRightAligned = 0x4;
// The button and group styles of the toolkit.
constexpr uint32_t kDefaultButton = 1;
constexpr uint32_t kTabStop = 0x10000000;
// A view's name holds at most this many characters.
constexpr int32_t kNameChars = static_cast<int32_t>(VIEWEDIT_NAME_MAX);
// The eye closer than this to the target gives no line of sight.
constexpr double kNoDistance = 1e-9;

// The Apply sequence of any View Properties dialog is running.
bool g_applying = false;

// Fields are two ids apart because each one's label sits just below it. Row 1, column 2 gives
// VIEWPROPS_EYE_X + 10, with its label at + 9.
int32_t FieldId(int row, int column) {
    return VIEWPROPS_EYE_X + 2 * (3 * row + column);
}

std::string SettingsFile(kelDialog& dialog) {
    char path[1024] = {};
    dialog.GetIniFileName(path, sizeof path);
    return path;
}

}  // namespace

// Without a view the window's current one serves as the source. With neither, the constructor
// leaves before adding controls or input sets and hasSource_ is not set, which the init event uses
// to end the dialog.
kelViewPropsDlgC::kelViewPropsDlgC(ViewClass* view, int16_t newView, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(view != nullptr ? kTitleEdit : kTitleNew).c_str(),
                dlg_UnitBox(426, 200), flags, newView, kSection),
      edited_(view),
      newView_(newView) {
    ViewClass* source = view != nullptr ? view : gWindowView;
    if (source == nullptr)
        return;
    hasSource_ = true;
    // Read without touching the view: a stored distance of 0 reads as off, 100.
    perspectiveOn_ = source->IsPerspective() ? 1 : 0;
    distance_ = source->EyeDistance();
    camera_ = {source->Data().eye, source->Data().reference, source->Data().up};
    // The angles describe the direction from the target to the eye, so the angle mode opens with
    // the line of sight the view already has.
    viewedit_ToAngles(camera_.eye - camera_.target, &azimuth_, &elevation_);
    // A new view starts with a name made unique from its source's, since ApplyEdits refuses a name
    // that is already taken.
    if (IsNewView())
        view_MakeUniqueName(source->GetViewName(), &name_);
    else
        name_ = source->GetViewName();

    const auto text = [](uint32_t id) { return IString_Text(id); };
    AddControl(new kelGroupControl(this, kNoId, 0, text(kNameGroup).c_str(), dlg_UnitRect(3, 3, 321, 46)));
    auto* name = new kelEditControl(this, VIEWPROPS_NAME, 0, "", dlg_UnitRect(10, 17, 314, 38));
    AddControl(name);
    // The same limit sizes the buffer in ApplyEdits, so a full-length name is read back uncut.
    name->SetTextLimit(kNameChars);
    AddControl(
        new kelGroupControl(this, kNoId, 0, text(kCameraGroup).c_str(), dlg_UnitRect(3, 49, 321, 166)));
    AddControl(new kelDropDownControl(this, VIEWPROPS_MODE, kTabStop, dlg_UnitRect(10, 62, 200, 140)));
    const int16_t labelLeft[3] = {8, 105, 203};
    const int16_t fieldLeft[3] = {49, 146, 258};
    const int16_t fieldRight[3] = {103, 200, 312};
    for (int row = 0; row < 3; ++row) {
        // Rows start at 91, 115 and 139; the last has fields from 139 to 160 and labels from 142
        // to 157.
        const auto top = static_cast<int16_t>(91 + 24 * row);
        for (int column = 0; column < 3; ++column) {
            const int32_t field = FieldId(row, column);
            AddControl(new kelTextControl(
                this, field - 1, kRightAligned, text(kPointLabels[3 * row + column]).c_str(),
                dlg_UnitRect(labelLeft[column], static_cast<int16_t>(top + 3),
                             static_cast<int16_t>(fieldLeft[column] - 3), static_cast<int16_t>(top + 18))));
            AddControl(new kelFloatControl(
                this, field, 0, 0.0,
                dlg_UnitRect(fieldLeft[column], top, fieldRight[column], static_cast<int16_t>(top + 21))));
        }
    }
    AddControl(new kelCheckBtnControl(this, VIEWPROPS_PERSPECTIVE, kTabStop, text(kPerspectiveText).c_str(),
                                      dlg_UnitRect(10, 172, 120, 193), nullptr));
    AddControl(new kelTextControl(this, VIEWPROPS_DISTANCE - 1, kRightAligned, text(kDistanceText).c_str(),
                                  dlg_UnitRect(122, 175, 200, 190)));
    AddControl(new kelFloatControl(this, VIEWPROPS_DISTANCE, 0, 0.0, dlg_UnitRect(204, 172, 290, 193)));
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, kDefaultButton, text(kOk).c_str(),
                                     dlg_UnitRect(333, 9, 423, 30)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_CANCEL, 0, text(kCancel).c_str(), dlg_UnitRect(333, 37, 423, 58)));
    AddControl(new kelPushBtnControl(this, VIEWPROPS_APPLY, 0, text(kApply).c_str(),
                                     dlg_UnitRect(333, 80, 423, 101)));
    // SetMode turns a selected index into a mode by adding VIEWPROPS_BY_POINTS, so the items must
    // be added in the order of the mode constants.
    if (auto* modes = dynamic_cast<kelDropDownControl*>(FindControl(VIEWPROPS_MODE)))
        for (uint32_t id : kModeItems)
            modes->AddString(text(id).c_str());

    const auto pair = [](int row, int column) {
        return kelInputPairIds{FieldId(row, column) - 1, FieldId(row, column)};
    };
    eyeSet_ =
        std::make_unique<kelInputSetXYZ>(this, 0, VIEWPROPS_FIRST_LABEL, pair(0, 0), pair(0, 1), pair(0, 2));
    targetSet_ =
        std::make_unique<kelInputSetXYZ>(this, 0, FieldId(1, 0) - 1, pair(1, 0), pair(1, 1), pair(1, 2));
    // The third row is a direction and not a position, hence a vector set where the eye and the
    // target have point sets.
    upSet_ =
        std::make_unique<kelInputSetVector>(this, 0, FieldId(2, 0) - 1, pair(2, 0), pair(2, 1), pair(2, 2));
    // This set takes the place of the three others in the modes that have no points to pick;
    // SetMode switches between them.
    noFieldsSet_ = std::make_unique<dlg_NoFieldsSet>(this);
    // The dialog is given raw pointers; the unique_ptr members own the sets.
    AddInputSet(eyeSet_.get(), false);
    AddInputSet(targetSet_.get(), false);
    AddInputSet(upSet_.get(), false);
    AddInputSet(noFieldsSet_.get(), false);
    // For such a view the name, the mode and the camera fields are locked, while the perspective
    // box and the distance can still be changed. SetMode leaves the sets alone in this case, so
    // they stay off.
    if (ReadOnly()) {
        DisableItem(VIEWPROPS_MODE);
        eyeSet_->enabled = targetSet_->enabled = upSet_->enabled = noFieldsSet_->enabled = 0;
        DisableItem(VIEWPROPS_NAME);
        for (int32_t id = VIEWPROPS_FIRST_LABEL; id <= VIEWPROPS_LAST_FIELD; ++id)
            DisableItem(id);
    }
    LoadPosition(DLG_PLACE_ON_FRAME);
}

kelViewPropsDlgC::~kelViewPropsDlgC() {
    SavePosition();
}

// A null view counts as new whatever newView_ says. Once ApplyToView has created the view it sets
// both members, and from then on this returns false.
bool kelViewPropsDlgC::IsNewView() const {
    return newView_ != 0 || edited_ == nullptr;
}

// The order of the tests matters: IsNewView is true for a null edited_, so the pointer is followed
// only when there is a view.
bool kelViewPropsDlgC::ReadOnly() const {
    return !IsNewView() && edited_->SubType() != VIEW_SUBTYPE_NAMED;
}

void kelViewPropsDlgC::ShowField(int32_t id, double value) {
    if (auto* field = dynamic_cast<kelFloatControl*>(FindControl(id)))
        field->SetValue(value);
}

// Copies one field into a member and leaves the member as it was if the field is absent, unchanged
// or fails its check.
void kelViewPropsDlgC::ReadField(int32_t id, double* value) {
    auto* field = dynamic_cast<kelFloatControl*>(FindControl(id));
    double typed = 0.0;
    // Only a changed, readable field counts: the shown value is rounded to the
    // document's decimals, and reading it back would move an untouched camera.
    if (field == nullptr || !field->GetChangedValue(&typed) || !dlg_FieldPasses(*this, {id}))
        return;
    *value = typed;
    // Setting the typed number makes it the field's new starting value, so the same edit is not
    // reported again on the next read. cameraEdited_ keeps the fact that something was typed until
    // ApplyToView has used it.
    field->SetValue(typed);
    cameraEdited_ = true;
}

// Reads the fields under the meaning mode_ gives them. The first field of row 0 is the eye's x,
// the azimuth or the turn about x, and the first field of row 1 is the target's x or the
// elevation.
void kelViewPropsDlgC::ReadFields() {
    switch (mode_) {
        case VIEWPROPS_BY_POINTS: {
            Pt3D* points[3] = {&camera_.eye, &camera_.target, &camera_.up};
            for (int row = 0; row < 3; ++row) {
                ReadField(FieldId(row, 0), &points[row]->x);
                ReadField(FieldId(row, 1), &points[row]->y);
                ReadField(FieldId(row, 2), &points[row]->z);
            }
            break;
        }
        case VIEWPROPS_BY_ANGLES:
            ReadField(FieldId(0, 0), &azimuth_);
            ReadField(FieldId(1, 0), &elevation_);
            break;
        case VIEWPROPS_BY_ROTATION:
            ReadField(FieldId(0, 0), &rotation_.x);
            ReadField(FieldId(0, 1), &rotation_.y);
            ReadField(FieldId(0, 2), &rotation_.z);
            break;
        default:
            break;
    }
}

// Makes the selected item the current mode: keeps what was typed, switches the input sets, then
// relabels, shows and refills the fields. A missing list or an index outside 0 to 2 changes
// nothing.
void kelViewPropsDlgC::SetMode() {
    auto* modes = dynamic_cast<kelDropDownControl*>(FindControl(VIEWPROPS_MODE));
    int32_t index = -1;
    if (modes == nullptr || !modes->GetCurSel(&index, nullptr, 0) || index < 0 || index > 2)
        return;
    // Must come before mode_ changes. Otherwise an azimuth of 45 just typed would be read as an
    // eye coordinate of 45.
    ReadFields();
    mode_ = static_cast<int16_t>(index + VIEWPROPS_BY_POINTS);
    // With points, the three point sets are on and the eye is picked first; in the other modes
    // only the set without fields is on.
    if (!ReadOnly()) {
        eyeSet_->enabled = targetSet_->enabled = upSet_->enabled = mode_ == VIEWPROPS_BY_POINTS ? 1 : 0;
        noFieldsSet_->enabled = mode_ == VIEWPROPS_BY_POINTS ? 0 : 1;
        SetActiveInputSet(mode_ == VIEWPROPS_BY_POINTS ? static_cast<kelInputSet*>(eyeSet_.get())
                                                       : noFieldsSet_.get());
    }
    const auto label = [this](int32_t id, uint32_t text) { SetItemText(id, IString_Text(text).c_str()); };
    // Points show all three rows, turns show the first row, and angles show just the first label
    // and field of rows 0 and 1.
    for (int32_t id = VIEWPROPS_FIRST_LABEL; id <= VIEWPROPS_LAST_FIELD; ++id)
        ShowItem(id, mode_ == VIEWPROPS_BY_POINTS ||
                         (mode_ == VIEWPROPS_BY_ROTATION && id <= FieldId(0, 2)) ||
                         (mode_ == VIEWPROPS_BY_ANGLES &&
                          (id <= FieldId(0, 0) || id == FieldId(1, 0) - 1 || id == FieldId(1, 0))));
    // Each branch writes its own members into the shared fields. This replaces the old mode's
    // numbers and also makes the fields count as unchanged.
    if (mode_ == VIEWPROPS_BY_POINTS) {
        const Pt3D* points[3] = {&camera_.eye, &camera_.target, &camera_.up};
        for (int row = 0; row < 3; ++row) {
            const double v[3] = {points[row]->x, points[row]->y, points[row]->z};
            for (int column = 0; column < 3; ++column) {
                label(FieldId(row, column) - 1, kPointLabels[3 * row + column]);
                ShowField(FieldId(row, column), v[column]);
            }
        }
    } else if (mode_ == VIEWPROPS_BY_ANGLES) {
        label(FieldId(0, 0) - 1, kAzimuthLabel);
        label(FieldId(1, 0) - 1, kElevationLabel);
        ShowField(FieldId(0, 0), azimuth_);
        ShowField(FieldId(1, 0), elevation_);
    } else {
        const double v[3] = {rotation_.x, rotation_.y, rotation_.z};
        for (int column = 0; column < 3; ++column) {
            label(FieldId(0, column) - 1, kTurnLabels[column]);
            ShowField(FieldId(0, column), v[column]);
        }
    }
    // Which fields are checked, and their limits, depend on the mode, so OK and Apply are worked
    // out again after the refill.
    CheckFields();
}

// Checks the fields the current mode uses and enables OK and Apply together to match. The distance
// is checked even for a view whose camera is locked, because it can still be edited there.
bool kelViewPropsDlgC::CheckFields() {
    bool pass = dlg_FieldsPass(*this, {{VIEWPROPS_DISTANCE, 0.0, 1e12, true}});
    if (pass && !ReadOnly()) {
        switch (mode_) {
            case VIEWPROPS_BY_POINTS:
                // Steps by 2 to pass over the labels and stops at the first field that fails.
                for (int32_t id = VIEWPROPS_EYE_X; pass && id <= VIEWPROPS_LAST_FIELD; id += 2)
                    pass = dlg_FieldsPass(*this, {{id}});
                break;
            case VIEWPROPS_BY_ANGLES:
                // Only the elevation has limits here: 95 turns both buttons off, while an azimuth
                // of 400 is not refused for its size.
                pass = dlg_FieldsPass(*this, {{FieldId(0, 0)}, {FieldId(1, 0), -90.0, 90.0}});
                break;
            case VIEWPROPS_BY_ROTATION:
                pass = dlg_FieldsPass(*this, {{FieldId(0, 0)}, {FieldId(0, 1)}, {FieldId(0, 2)}});
                break;
            default:
                break;
        }
    }
    EnableItem(KEL_ID_OK, pass);
    EnableItem(VIEWPROPS_APPLY, pass);
    return pass;
}

// Restores the mode used last. It is stored as the item's text, so a missing, empty or unmatched
// text falls back to the first item.
void kelViewPropsDlgC::LoadCreateBy() {
    auto* modes = dynamic_cast<kelDropDownControl*>(FindControl(VIEWPROPS_MODE));
    if (modes == nullptr)
        return;
    IniFile ini(SettingsFile(*this), true);
    char saved[64] = {};
    const bool found = ini.GetString(kSection, kCreateByKey, "", saved, sizeof saved) > 0;
    if (!found || saved[0] == '\0' || !modes->SelectString(saved))
        modes->SetCurSel(0);
    // Called directly, so the fields are filled whether or not selecting an item raises a change
    // event.
    SetMode();
}

// Runs only after a successful apply, so a mode that was merely looked at is not remembered.
void kelViewPropsDlgC::SaveCreateBy() {
    auto* modes = dynamic_cast<kelDropDownControl*>(FindControl(VIEWPROPS_MODE));
    char text[64] = {};
    if (modes == nullptr || !modes->GetSelText(text, sizeof text))
        return;
    IniFile ini(SettingsFile(*this), true);
    ini.WriteString(kSection, kCreateByKey, text);
}

// Does its checks first and returns false with the members untouched if one fails. Only then does
// it take over the name, perspective, distance and camera fields, apply them and mark the document
// changed.
bool kelViewPropsDlgC::ApplyEdits() {
    if (g_applying || !hasSource_)
        return false;
    // Set only after the test above, so a refused nested call leaves without creating the guard
    // below and cannot clear the flag of the call still running.
    g_applying = true;
    // Clears the flag on every way out, including the early returns after a message.
    struct Clear {
        ~Clear() { g_applying = false; }
    } clear;
    if (!CheckFields())
        return false;
    // One character longer than the longest name, for the terminating zero.
    char typed[VIEWEDIT_NAME_MAX + 1] = {};
    GetItemText(VIEWPROPS_NAME, typed, static_cast<int16_t>(sizeof typed));
    const std::string caption = IString_Text(kCaption);
    if (typed[0] == '\0') {
        msgbox_Run(IString_Text(VIEWPROPS_STR_NO_NAME).c_str(), caption.c_str(), 1);
        return false;
    }
    // The view's own name, in any case, may stay; any other view's may not.
    ViewClass* holder = viewedit_FindByName(typed);
    // A new view may not share a name with any view found; an edited one may find only itself.
    if (holder != nullptr && (IsNewView() || holder != edited_)) {
        msgbox_Run(IString_Text(VIEWPROPS_STR_NAME_USED).c_str(), caption.c_str(), 1);
        return false;
    }
    if (mode_ == VIEWPROPS_BY_POINTS) {
        // Works on copies, so a refused camera leaves camera_ as it was and the typed numbers
        // still count as changed.
        Pt3D eye = camera_.eye, target = camera_.target, up = camera_.up;
        double* coordinates[9] = {&eye.x,    &eye.y, &eye.z, &target.x, &target.y,
                                  &target.z, &up.x,  &up.y,  &up.z};
        // The pointers follow the order of the field ids: i = 5 is the field at VIEWPROPS_EYE_X +
        // 10 and the target's z.
        for (int i = 0; i < 9; ++i) {
            double v = 0.0;
            auto* field = dynamic_cast<kelFloatControl*>(FindControl(VIEWPROPS_EYE_X + 2 * i));
            if (field != nullptr && field->GetChangedValue(&v))
                *coordinates[i] = v;
        }
        // Eye on the target, or up along the line of sight, make no camera.
        if (!ReadOnly() &&
            ((target - eye).Length() < kNoDistance || ((target - eye) ^ up).Length() < kNoDistance)) {
            // With the eye at (0, 0, 10), the target at the origin and up (0, 0, 1), the cross
            // product has length 0 and this message appears. Up (0, 1, 0) gives length 10 and
            // passes.
            msgbox_Run(IString_Text(FIELDCHECK_STR_OUT_OF_RANGE).c_str(), caption.c_str(), 1);
            return false;
        }
    }
    name_ = typed;
    if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(VIEWPROPS_PERSPECTIVE)))
        perspectiveOn_ = box->IsChecked() ? 1 : 0;
    // An untouched field keeps the exact distance it was opened with.
    if (auto* field = dynamic_cast<kelFloatControl*>(FindControl(VIEWPROPS_DISTANCE))) {
        double v = 0.0;
        // A value that is not finite or not above zero leaves distance_ as it was.
        if (field->GetChangedValue(&v) && std::isfinite(v) && v > 0.0) {
            distance_ = v;
            field->SetValue(v);
        }
    }
    // Left until the checks have passed, because reading marks the fields as unchanged and sets
    // cameraEdited_.
    ReadFields();
    if (!ApplyToView())
        return false;
    SaveCreateBy();
    // A drawing view being worked in shows the model through its own camera:
    // it is regenerated, so its curves follow what was just applied.
    if (globals != nullptr && globals->ActiveDrawingView != nullptr)
        globals->ActiveDrawingView->Update();
    view_Host().SetDocumentChanged(true);
    return true;
}

// Writes the members to the edited view, or creates a view when there is none, and then brings
// camera_ in line with the result. A mode outside the three or a missing source returns false
// before anything is changed.
bool kelViewPropsDlgC::ApplyToView() {
    if (mode_ < VIEWPROPS_BY_POINTS || mode_ > VIEWPROPS_BY_ROTATION)
        return false;
    ViewClass* source = edited_ != nullptr ? edited_ : gWindowView;
    if (source == nullptr)
        return false;
    // Read afresh from the view and not taken from camera_, because the angle and rotation modes
    // work from the camera the view has now.
    const ViewCamera was{source->Data().eye, source->Data().reference, source->Data().up};
    ViewCamera camera = was;
    // A standard view keeps its camera; another keeps it unless a camera
    // field was typed (a rename or a perspective switch moves nothing).
    const bool moveCamera = !ReadOnly() && cameraEdited_;
    if (moveCamera) {
        if (mode_ == VIEWPROPS_BY_POINTS)
            camera = camera_;
        else if (mode_ == VIEWPROPS_BY_ANGLES)
            camera = viewedit_ByAngles(was, azimuth_, elevation_);
        else
            camera = viewedit_ByRotation(was, rotation_);
    }
    // Comes after the camera is computed, which still needs the entered turn. With 30 typed, a
    // second Apply without a new entry does not turn the view by another 30.
    if (mode_ == VIEWPROPS_BY_ROTATION) {
        // A turn applies once per entry.
        rotation_ = Pt3D(0, 0, 0);
        for (int column = 0; column < 3; ++column)
            ShowField(FieldId(0, column), 0.0);
    }
    ViewHost& host = view_Host();
    bool redrawn = false;
    if (edited_ != nullptr) {
        // A standard view keeps its name as well as its camera; only its perspective and distance
        // are written.
        if (!ReadOnly())
            edited_->SetViewName(name_.c_str());
        if (moveCamera)
            edited_->SetEyeAndTarget(camera.eye, camera.target, camera.up);
        // Comes after the rename, so the menu is not rebuilt while the view still has its old
        // name.
        view_BuildViewMenu();
        edited_->SetPerspectiveDistance(distance_);
        if (edited_ == gCurView) {
            view_SetCurrentPerspective(perspectiveOn_);
        } else {
            edited_->SetPerspective(perspectiveOn_);
        }
        // Only the view shown in the window needs drawing. For any other, redrawn stays false and
        // the document state and extents are not refreshed below.
        if (edited_ == gWindowView) {
            view_ApplyViewObject(edited_, VIEW_APPLY_NAME);
            host.Redraw(*gWindowView, host.StaticMode());
            redrawn = true;
        }
    } else {
        // Taken before the view is created, so the new view gets the window that was showing even
        // if creating it changes gWindowView.
        const ViewWindow window = gWindowView->CurrentWindow();
        ViewClass* created =
            view_CreateViewFromEye(camera.eye, camera.target, camera.up, VIEW_SUBTYPE_NAMED, name_.c_str());
        if (created == nullptr)
            return false;
        created->SetViewWindow(window.min.x, window.min.y, 0.0, window.max.x, window.max.y, 0.0);
        created->SetPerspectiveDistance(distance_);
        if (created == gCurView)
            view_SetCurrentPerspective(perspectiveOn_);
        else
            created->SetPerspective(perspectiveOn_);
        host.Redraw(*created, host.StaticMode());
        host.RefreshViewPalette();
        redrawn = true;
        // From here on the dialog edits the view it has just made, so another Apply changes that
        // view and does not create a second one.
        edited_ = created;
        newView_ = 0;
        SetTitle(IString_Text(kTitleEdit).c_str());
    }
    // Holds the applied camera, so switching to points shows where angles or a turn have put the
    // eye. With the flag cleared, the next Apply moves the camera only after a new entry.
    camera_ = camera;
    cameraEdited_ = false;
    if (redrawn) {
        host.StoreDocumentState();
        entlist_RefreshExtents(1);
    }
    return true;
}

void kelViewPropsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        // The constructor added no controls in this case, so the dialog ends with 0 before any are
        // used.
        if (!hasSource_) {
            EndDialog(0);
            event->result = 1;
            return;
        }
        SetItemText(VIEWPROPS_NAME, name_.c_str());
        if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(VIEWPROPS_PERSPECTIVE)))
            box->SetCheck(perspectiveOn_);
        ShowField(VIEWPROPS_DISTANCE, distance_);
        // Comes after the distance is shown, because it ends in CheckFields, which looks at that
        // field. The event then goes on to the base dialog.
        LoadCreateBy();
    } else if (controlId == VIEWPROPS_MODE && event->group == KEL_GROUP_LIST &&
               event->code == KEL_LIST_SELCHANGE) {
        SetMode();
        event->result = 1;
        return;
    } else if (event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE &&
               (controlId == VIEWPROPS_DISTANCE ||
                (controlId >= VIEWPROPS_EYE_X && controlId <= VIEWPROPS_LAST_FIELD))) {
        // The name field is not among the ids tested, so an empty or taken name is found only on
        // OK or Apply.
        CheckFields();
        event->result = 1;
        return;
    } else if (kel_ButtonPushed(event, controlId, VIEWPROPS_APPLY)) {
        // The result is not needed here: Apply does not end the dialog itself, whether or not the
        // edits were accepted.
        ApplyEdits();
        event->result = 1;
        return;
    } else if (dlg_HandleOkCancel(*this, controlId, event, [this] { return ApplyEdits(); })) {
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

void kelViewPropsDlgC::OnShow(int16_t shown) {
    kelDialog::OnShow(shown);
    // A running tool's input dialog leaves its keys with the drawing window;
    // this one is opened from the menus and its values are typed into it.
    if (shown != 0 && IsModal())
        SetActiveWindow(GetHwnd());
}

// Takes the flag first and the view second, the reverse of the constructor. A result other than 1
// becomes 0, which does not prove that nothing changed, since Apply writes to the view while the
// dialog is still open.
int16_t viewprops_Open(int16_t newView, ViewClass* view) {
    kelViewPropsDlgC dialog(view, newView, DLG_MODAL);
    return dialog.DoModal() == 1 ? 1 : 0;
}
